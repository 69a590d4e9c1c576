// The holdings replies: holdings with their holders, and one holding's detail with its
// transactions.
#include "pelk/fundbooks/holdings.h"

#include <ostream>

#include "pelk/common/list_message.h"

namespace pelk::fundbooks {

using namespace common;

namespace {

using HD = HoldingDetFields;
constexpr FieldDesc kHoldingDetRows[] = {
    CodeChar<&HD::m_HoldingType>(kAccountHoldingType, "m_HoldingType"),
    Text<&HD::m_AppPan1>("m_AppPan1"),
    Text<&HD::m_AppPan2>("m_AppPan2"),
    Text<&HD::m_AppPan3>("m_AppPan3"),
    Text<&HD::m_FirstName>("m_FirstName"),
    Text<&HD::m_JointName1>("m_JointName1"),
    Text<&HD::m_JointName2>("m_JointName2"),
};
static_assert(FixedWireSize(kHoldingDetRows) == 271);

using H = HoldingsRecFields;
constexpr FieldDesc kHoldingsRecHeadRows[] = {
    NoDump(Text<&H::m_ClientID>("m_ClientID")),
    NoDump(CountedText<&H::m_SchemeNameLength, &H::m_SchemeName>("m_SchemeName")),
    Text<&H::m_PelkUniqueSymbol>("m_PelkUniqueSymbol"),
    NoDump(Int64<&H::m_UnitsHeld>("m_UnitsHeld")),
    Long<&H::m_NAV>("m_NAV"),
    Long<&H::m_NAVDate>("m_NAVDate"),
    Text<&H::m_BankName>("m_BankName"),
    Text<&H::m_AccountNo>("m_AccountNo"),
    Labelled(Text<&H::m_MFBankAcNo>("m_MFBankAcNo"), " m_MFBankAcNo- "),
    CodeChar<&H::m_QueryType>(kFundQueryType, "m_QueryType"),
};
constexpr FieldDesc kHoldingsRecTailRows[] = {
    NoDump(Int64<&H::m_ROI>("m_ROI")),
    NoDump(Int64<&H::m_AnnualisedROI>("m_AnnualisedROI")),
    Labelled(Text<&H::m_ProdAccCode>("m_ProdAccCode"), " m_ProdAccCode "),
    NoDump(Int64<&H::m_Cost>("m_Cost")),
    Char<&H::m_DivPType>("m_DivPType"),
};

using R = MFHoldingsResponseFields;
constexpr FieldDesc kHoldingsHeadRows[] = {
    CodeChar<&R::m_QueryType>(kFundQueryType, "m_QueryType"),
    Code<&R::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Char<&R::m_EndOfBlock>("m_EndOfBlock"),
    Char<&R::m_DescriptionRequiredFlag>("m_DescriptionRequiredFlag"),
    Long<&R::m_MkiNo>("m_MkiNo"),
    NoDump(Int64<&R::m_GrandTotal>("m_GrandTotal")),
    Short<&R::m_NoOfRecords>("m_NoOfRecords"),
};
static_assert(FixedWireSize(kHoldingsHeadRows) == 20);
constexpr FieldDesc kHoldingsTailRows[] = {
    Long<&R::m_LastTransactionDate>("m_LastTransactionDate"),
    Int64<&R::m_LastTxnTime>("m_LastTxnTime"),
};

using S = SubscriptionRecFields;
constexpr FieldDesc kSubscriptionRows[] = {
    Long<&S::m_Date>("m_Date"),
    Long<&S::m_NAV>("m_NAV"),
    NoDump(Int64<&S::m_Units>("m_Units")),
    NoDump(Int64<&S::m_Amount>("m_Amount")),
    Char<&S::m_TxnType>("m_TxnType"),
    NoDump(CountedText<&S::m_DescriptionLength, &S::m_Description>("m_Description")),
    NoDump(Int64<&S::m_BalanceUnits>("m_BalanceUnits")),
    NoDump(Char<&S::m_Pair>("m_Pair")),
};

using A = AccountingResponseFields;
constexpr FieldDesc kAccountingHeadRows[] = {
    Text<&A::m_PelkUniqueSymbol>("m_PelkUniqueSymbol"),
    CountedText<&A::m_OtherNameLength, &A::m_OtherName>("m_OtherName"),
    CountedText<&A::m_SchemeNameLength, &A::m_SchemeName>("m_SchemeName"),
    Int64<&A::m_UnitsHeld>("m_UnitsHeld"),
    Long<&A::m_CurrentNAV>("m_CurrentNAV"),
    Int64<&A::m_HoldingValue>("m_HoldingValue"),
    Int64<&A::m_ROI>("m_ROI"),
    Int64<&A::m_AnnualisedROI>("m_AnnualisedROI"),
    Int64<&A::m_UnitsSubscribed>("m_UnitsSubscribed"),
    Int64<&A::m_OtherValue1>("m_OtherValue1"),
    Int64<&A::m_UnitsRedeemed>("m_UnitsRedeemed"),
    Int64<&A::m_OtherValue2>("m_OtherValue2"),
    Int64<&A::m_DividendReceived>("m_DividendReceived"),
};
constexpr FieldDesc kAccountingCountRows[] = {Short<&A::m_Count>("m_Count")};
constexpr FieldDesc kAccountingTailRows[] = {
    Long<&A::m_Date>("m_Date"),
    Int64<&A::m_Time>("m_Time"),
};

using M = MFAccountingResponseFields;
constexpr FieldDesc kAccountingReplyRows[] = {
    CodeChar<&M::m_QueryType>(kFundQueryType, "m_QueryType"),
    Code<&M::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Char<&M::m_EndOfBlock>("m_EndOfBlock"),
    Char<&M::m_DescriptionRequiredFlag>("m_DescriptionRequiredFlag"),
    Long<&M::m_MkiNo>("m_MkiNo"),
    Short<&M::m_NoOfRecords>("m_NoOfRecords"),
};
static_assert(FixedWireSize(kAccountingReplyRows) == 12);

const MessageLayout kHoldingsRecHeadLayout{"THoldingsRec", kHoldingsRecHeadRows};
const MessageLayout kHoldingsRecTailLayout{"THoldingsRec", kHoldingsRecTailRows};
const MessageLayout kHoldingsHeadLayout{"TMFHoldingsResponse", kHoldingsHeadRows};
const MessageLayout kHoldingsTailLayout{"TMFHoldingsResponse", kHoldingsTailRows};
const MessageLayout kAccountingHeadLayout{"TAccountingResponse", kAccountingHeadRows};
const MessageLayout kAccountingCountLayout{"TAccountingResponse", kAccountingCountRows};
const MessageLayout kAccountingTailLayout{"TAccountingResponse", kAccountingTailRows};
const MessageLayout kAccountingReplyLayout{"TMFAccountingResponse", kAccountingReplyRows};

// `count` entries read at *at and appended; false at the first that does not read.
template <typename Entry>
bool ReadEntries(std::vector<Entry>& list, int count, ConstBytes in, int* at) {
    for (int i = 0; i < count; ++i) {
        Entry entry;
        if (entry.Unpack(in, at) < 0) {
            return false;
        }
        list.push_back(std::move(entry));
    }
    return true;
}

// Packs the parts one after another; each part gives the bytes it wrote.
class PackCursor {
public:
    explicit PackCursor(MutableBytes out) : out_(out) {}
    void Fields(const MessageLayout& layout, const void* fields) {
        at_ += static_cast<size_t>(PackFields(layout, fields, out_.subspan(at_)));
    }
    template <typename M>
    void Message(const M& m) {
        at_ += static_cast<size_t>(m.Pack(out_.subspan(at_)));
    }
    int Done() const { return static_cast<int>(at_); }

private:
    MutableBytes out_;
    size_t at_ = 0;
};

}  // namespace

const MessageLayout kHoldingDetLayout{"THoldingDet", kHoldingDetRows};
const MessageLayout kSubscriptionRecLayout{"TSubscriptionRec", kSubscriptionRows};

// ---- THoldingsRec ----

int THoldingsRec::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    int at = *offset;
    HoldingsRecFields f = *this;
    std::vector<THoldingDet> holders = m_HoldingDetails;
    if (UnpackFields(kHoldingsRecHeadLayout, &f, in, &at) < 0 ||
        !ReadEntries(holders, CarriesHolders(f.m_QueryType) ? 1 : 0, in, &at) ||
        UnpackFields(kHoldingsRecTailLayout, &f, in, &at) < 0) {
        return -1;
    }
    static_cast<HoldingsRecFields&>(*this) = f;
    m_HoldingDetails = std::move(holders);
    *offset = at;
    return at;
}

size_t THoldingsRec::PackedSize() const {
    return common::PackedSize(kHoldingsRecHeadLayout, static_cast<const HoldingsRecFields*>(this)) +
           (CarriesHolders(m_QueryType) ? FixedWireSize(kHoldingDetRows) : 0) +
           common::PackedSize(kHoldingsRecTailLayout, static_cast<const HoldingsRecFields*>(this));
}

int THoldingsRec::Pack(MutableBytes out) const {
    const bool holders = CarriesHolders(m_QueryType);
    if (PackedSize() > out.size() || (holders && m_HoldingDetails.empty())) {
        return 0;
    }
    PackCursor c(out);
    c.Fields(kHoldingsRecHeadLayout, static_cast<const HoldingsRecFields*>(this));
    if (holders) {
        c.Message(m_HoldingDetails.front());
    }
    c.Fields(kHoldingsRecTailLayout, static_cast<const HoldingsRecFields*>(this));
    return c.Done();
}

void THoldingsRec::GetClassName(std::span<char> out) const {
    CopyClassName("THoldingsRec", out);
}

void THoldingsRec::Dump(std::ostream& out) const {
    out << " Dump of HoldingsRec--> " << std::endl;
    for (const auto* layout : {&kHoldingsRecHeadLayout, &kHoldingsRecTailLayout}) {
        for (const FieldDesc& f : layout->fields) {
            if (f.dump) {
                DumpField(f, static_cast<const HoldingsRecFields*>(this), out);
            }
        }
    }
}

// ---- TMFHoldingsResponse ----

int TMFHoldingsResponse::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    int at = *offset;
    MFHoldingsResponseFields f = *this;
    std::vector<THoldingsRec> records = records_;
    if (UnpackFields(kHoldingsHeadLayout, &f, in, &at) < 0 ||
        !ReadEntries(records, f.m_NoOfRecords, in, &at) ||
        UnpackFields(kHoldingsTailLayout, &f, in, &at) < 0) {
        return -1;
    }
    static_cast<MFHoldingsResponseFields&>(*this) = f;
    records_ = std::move(records);
    *offset = at;
    return at;
}

int TMFHoldingsResponse::Pack(MutableBytes out) const {
    const auto* f = static_cast<const MFHoldingsResponseFields*>(this);
    size_t size =
        common::PackedSize(kHoldingsHeadLayout, f) + common::PackedSize(kHoldingsTailLayout, f);
    for (const THoldingsRec& r : records_) {
        size += r.PackedSize();
    }
    if (size > out.size()) {
        return 0;
    }
    PackCursor c(out);
    c.Fields(kHoldingsHeadLayout, f);
    for (const THoldingsRec& r : records_) {
        c.Message(r);
    }
    c.Fields(kHoldingsTailLayout, f);
    return c.Done();
}

void TMFHoldingsResponse::GetClassName(std::span<char> out) const {
    CopyClassName("TMFHoldingsResponse", out);
}

void TMFHoldingsResponse::Dump(std::ostream& out) const {
    DumpFields(kHoldingsHeadLayout, static_cast<const MFHoldingsResponseFields*>(this), out);
}

// ---- TAccountingResponse ----

int TAccountingResponse::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    int at = *offset;
    AccountingResponseFields f = *this;
    std::vector<THoldingDet> holders = m_HoldingDetails;
    std::vector<TSubscriptionRec> subscriptions = m_Subscriptions;
    if (UnpackFields(kAccountingHeadLayout, &f, in, &at) < 0 || !ReadEntries(holders, 1, in, &at) ||
        UnpackFields(kAccountingCountLayout, &f, in, &at) < 0 ||
        !ReadEntries(subscriptions, f.m_Count, in, &at) ||
        UnpackFields(kAccountingTailLayout, &f, in, &at) < 0) {
        return -1;
    }
    static_cast<AccountingResponseFields&>(*this) = f;
    m_HoldingDetails = std::move(holders);
    m_Subscriptions = std::move(subscriptions);
    *offset = at;
    return at;
}

size_t TAccountingResponse::PackedSize() const {
    const auto* f = static_cast<const AccountingResponseFields*>(this);
    size_t size = common::PackedSize(kAccountingHeadLayout, f) + FixedWireSize(kHoldingDetRows) +
                  common::PackedSize(kAccountingCountLayout, f) +
                  common::PackedSize(kAccountingTailLayout, f);
    for (const TSubscriptionRec& s : m_Subscriptions) {
        size += s.PackedSize();
    }
    return size;
}

int TAccountingResponse::Pack(MutableBytes out) const {
    if (PackedSize() > out.size() || m_HoldingDetails.empty()) {
        return 0;
    }
    const auto* f = static_cast<const AccountingResponseFields*>(this);
    PackCursor c(out);
    c.Fields(kAccountingHeadLayout, f);
    c.Message(m_HoldingDetails.front());
    c.Fields(kAccountingCountLayout, f);
    for (const TSubscriptionRec& s : m_Subscriptions) {
        c.Message(s);
    }
    c.Fields(kAccountingTailLayout, f);
    return c.Done();
}

void TAccountingResponse::GetClassName(std::span<char> out) const {
    CopyClassName("TAccountingResponse", out);
}

void TAccountingResponse::Dump(std::ostream& out) const {
    out << " Dump of AccountingResponse--> " << std::endl;
    out << " m_PelkUniqueSymbol-" << GetPelkUniqueSymbol() << std::endl;
    out << " m_CurrentNAV " << m_CurrentNAV << std::endl;
    out << " m_Count " << m_Count << std::endl;
    out << " m_Date " << m_Date << std::endl;
}

// ---- TMFAccountingResponse ----

int TMFAccountingResponse::Unpack(ConstBytes in, int* offset) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    int at = *offset;
    MFAccountingResponseFields f = *this;
    std::vector<TAccountingResponse> records = records_;
    if (UnpackFields(kAccountingReplyLayout, &f, in, &at) < 0 ||
        !ReadEntries(records, f.m_NoOfRecords, in, &at)) {
        return -1;
    }
    static_cast<MFAccountingResponseFields&>(*this) = f;
    records_ = std::move(records);
    *offset = at;
    return at;
}

int TMFAccountingResponse::Pack(MutableBytes out) const {
    const auto* f = static_cast<const MFAccountingResponseFields*>(this);
    size_t size = common::PackedSize(kAccountingReplyLayout, f);
    for (const TAccountingResponse& r : records_) {
        size += r.PackedSize();
    }
    if (size > out.size()) {
        return 0;
    }
    PackCursor c(out);
    c.Fields(kAccountingReplyLayout, f);
    for (const TAccountingResponse& r : records_) {
        c.Message(r);
    }
    return c.Done();
}

void TMFAccountingResponse::GetClassName(std::span<char> out) const {
    CopyClassName("TMFAccountingResponse", out);
}

void TMFAccountingResponse::Dump(std::ostream& out) const {
    DumpFields(kAccountingReplyLayout, static_cast<const MFAccountingResponseFields*>(this), out);
}

}  // namespace pelk::fundbooks
