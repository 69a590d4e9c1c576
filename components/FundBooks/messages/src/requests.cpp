// The book query request, its reply head, the systematic plan requests and the order rejection.
#include <algorithm>
#include <cstring>
#include <ostream>

#include "pelk/common/wire.h"
#include "pelk/fundbooks/book_requests.h"

namespace pelk::fundbooks {

using namespace common;

namespace {

using R = OrderLookupRequestFields;
using T = SystmaticTxnRequestFields;

// The rows from the description flag to the zero-holding flag of a class with those members.
template <typename F>
constexpr auto QueryRows() {
    return std::array<FieldDesc, 19>{
        Char<&F::m_DescriptionFlag>("m_DescriptionFlag"),
        Text<&F::m_OrderCode>("m_OrderCode"),
        Text<&F::m_UserCode>("m_UserCode"),
        Labelled(Code<&F::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"), " m_CIFCode-"),
        Text<&F::m_PelkUniqueSymbol>("m_PelkUniqueSymbol"),
        Labelled(CountedText<&F::m_IssueNameLength, &F::m_IssueName>("m_IssueName"),
                 "  Dump of Class --> m_IssueName"),
        Labelled(CountedText<&F::m_SchemeNameLength, &F::m_SchemeName>("m_SchemeName"),
                 "  Dump of Class --> m_SchemeName"),
        Long<&F::m_StartDate>("m_StartDate"),
        Long<&F::m_EndDate>("m_EndDate"),
        CodeChar<&F::m_IPOStatus>(kIPOOrderStatus, "m_IPOStatus"),
        Text<&F::m_DPID>("m_DPID"),
        Text<&F::m_DPAccountNo>("m_DPAccountNo"),
        Long<&F::m_MkiNo>("m_MkiNo"),
        Long<&F::m_LastTransactionDate>("m_LastTransactionDate"),
        NoDump(Int64<&F::m_LastTxnTime>("m_LastTxnTime")),
        Labelled(Text<&F::m_ExchangeRefNo>("m_ExchangeRefNo"), " m_ExchangeRefNo "),
        CodeChar<&F::m_IpoMfModel>(kOneToFiveN, "m_IpoMfModel"),
        CodeChar<&F::m_ClientType>(kOneTwoNB, "m_ClientType"),
        Char<&F::m_ZeroHoldFlag>("m_ZeroHoldFlag"),
    };
}

constexpr auto kOrderLookupRows = JoinFields(
    std::array<FieldDesc, 1>{CodeChar<&R::m_IPOQueryType>(kFundQueryType, "m_IPOQueryType")},
    QueryRows<R>(),
    std::array<FieldDesc, 2>{Code<&R::m_ExDestination>(kBookExchange, 4, "m_ExDestination"),
                             NoDump(CodeChar<&R::m_DelMode>(kPd, "m_DelMode"))});

constexpr auto kSystematicTxnRows = JoinFields(
    std::array<FieldDesc, 1>{CodeChar<&T::m_SysQueryType>(kSysQueryType, "m_SysQueryType")},
    QueryRows<T>());

using D = SystmaticDetailRequestFields;
constexpr FieldDesc kSystematicDetailRows[] = {
    CodeChar<&D::m_SysQueryType>(kSysQueryType, "m_SysQueryType"),
    Text<&D::m_UserName>("m_UserName"),
    Text<&D::m_CIFCode>("m_CIFCode"),
    Text<&D::m_PelkOrderID>("m_PelkOrderID"),
    Long<&D::m_StartDate>("m_StartDate"),
    Long<&D::m_EndDate>("m_EndDate"),
    Long<&D::m_TxnDate>("m_TxnDate"),
    NoDump(Int64<&D::m_TxnTime>("m_TxnTime")),
};

using C = SystmaticCancelRequestFields;
constexpr FieldDesc kSystematicCancelRows[] = {
    CodeChar<&C::m_SysQueryType>(kFundQueryType, "m_SysQueryType"),
    Text<&C::m_UserName>("m_UserName"),
    Text<&C::m_CIFCode>("m_CIFCode"),
    Text<&C::m_OrderCode>("m_OrderCode"),
};

constexpr FieldDesc kQueryTypeRows[] = {
    CodeChar<&QueryTypeFields::m_AcctQueryType>(kFundQueryType, "m_AcctQueryType"),
};

using J = MFOrderRejectFields;
constexpr FieldDesc kRejectHeadRows[] = {
    Char<&J::m_AllFileds>("m_AllFileds"),
    Labelled(Text<&J::m_CIFCode>("m_CIFCode"), " m_CIFCode "),
    CodeChar<&J::m_Action>(kSide, "m_Action"),
    Text<&J::m_OrderCode>("m_OrderCode"),
    NoDump(Int64<&J::m_ReferenceNumber>("m_ReferenceNumber")),
    Text<&J::m_ClientName>("m_ClientName"),
    Text<&J::m_InVestorStatus>("m_InVestorStatus"),
    Text<&J::m_DPID>("m_DPID"),
    Text<&J::m_DPAccountNo>("m_DPAccountNo"),
    Short<&J::m_NoOfLegs>("m_NoOfLegs"),
};
constexpr FieldDesc kRejectTailRows[] = {
    Text<&J::m_RejectRemarks>("m_RejectRemarks"),
    Code<&J::m_ExchangeID>(kBookExchange, 4, "m_ExchangeID"),
};
constexpr auto kRejectDumpRows =
    JoinFields(std::to_array(kRejectHeadRows), std::to_array(kRejectTailRows));

size_t LegCount(int16_t n) {
    return n > 0 ? static_cast<size_t>(n) : 0;
}

}  // namespace

// The engine's Dump, except that a counted text prints its label alone.
void DumpBookFields(const MessageLayout& layout, const void* fields, std::ostream& out) {
    out << " Dump of " << DumpName(layout) << "--> " << std::endl;
    for (const FieldDesc& f : layout.fields) {
        if (!f.dump) {
            continue;
        }
        if (f.kind == FieldKind::CountedText) {
            out << f.label << std::endl;
        } else {
            DumpField(f, fields, out);
        }
    }
}

const MessageLayout kOrderLookupRequestLayout{"TOrderLookupRequest", kOrderLookupRows};
const MessageLayout kQueryTypeLayout{"TQueryType", kQueryTypeRows};
const MessageLayout kSystmaticDetailRequestLayout{"TSystmaticDetailRequest", kSystematicDetailRows};
const MessageLayout kSystmaticCancelRequestLayout{"TSystmaticCancelRequest", kSystematicCancelRows};
const MessageLayout kSystmaticTxnRequestLayout{
    "TSystmaticTxnRequest", kSystematicTxnRows, {}, "OrderLookupRequest"};
const MessageLayout kMFOrderRejectHeadLayout{"TMFOrderReject", kRejectHeadRows};
const MessageLayout kMFOrderRejectTailLayout{"TMFOrderReject", kRejectTailRows};
const MessageLayout kMFOrderRejectDumpLayout{"TMFOrderReject", kRejectDumpRows};

int TOrderLookupRequest::Pack(MutableBytes out) const {
    const int n = PackFields(kOrderLookupRequestLayout, static_cast<const R*>(this), out);
    if (n <= 0) {
        return n;
    }
    // The tail is the four exchange bytes and the delivery mode.
    uint8_t* tail = out.data() + n - 5;
    if (m_ExDestination == kAllExchanges || m_ExDestination < 0 || m_ExDestination > 7) {
        std::memcpy(tail, "ALL", 4);
    }
    if (m_DelMode < 0 || m_DelMode > 2) {
        tail[4] = ' ';
    }
    return n;
}

void TOrderLookupRequest::Dump(std::ostream& out) const {
    DumpBookFields(kOrderLookupRequestLayout, static_cast<const R*>(this), out);
}

void TSystmaticTxnRequest::Dump(std::ostream& out) const {
    DumpBookFields(kSystmaticTxnRequestLayout, static_cast<const T*>(this), out);
}

TMFOrderReject& TMFOrderReject::operator=(const TMFOrderReject& other) {
    if (this != &other) {
        static_cast<MFOrderRejectFields&>(*this) = other;
    }
    return *this;
}

size_t TMFOrderReject::PackedSize() const {
    return 185 + kReqLegRecordBytes * LegCount(m_NoOfLegs);
}

int TMFOrderReject::Pack(MutableBytes out) const {
    const size_t size = PackedSize();
    if (size > out.size()) {
        return 0;
    }
    const auto* fields = static_cast<const MFOrderRejectFields*>(this);
    size_t at = static_cast<size_t>(PackFields(kMFOrderRejectHeadLayout, fields, out));
    for (size_t i = 0; i < LegCount(m_NoOfLegs); ++i) {
        at += static_cast<size_t>(leg_.Pack(out.subspan(at)));
    }
    at += static_cast<size_t>(PackFields(kMFOrderRejectTailLayout, fields, out.subspan(at)));
    return static_cast<int>(at);
}

int TMFOrderReject::Unpack(ConstBytes in, int* offset) {
    int at = offset ? *offset : 0;
    MFOrderRejectFields fields = *this;
    TReqLegRecord leg = leg_;
    if (UnpackFields(kMFOrderRejectHeadLayout, &fields, in, &at) < 0) {
        return -1;
    }
    // The count is checked against the bytes before any leg is read.
    const size_t legs = LegCount(fields.m_NoOfLegs);
    if (static_cast<size_t>(at) > in.size() || legs * kReqLegRecordBytes > in.size() - at) {
        return -1;
    }
    for (size_t i = 0; i < legs; ++i) {
        if (leg.Unpack(in, &at) < 0) {
            return -1;
        }
    }
    if (UnpackFields(kMFOrderRejectTailLayout, &fields, in, &at) < 0) {
        return -1;
    }
    static_cast<MFOrderRejectFields&>(*this) = fields;
    leg_ = leg;
    if (offset) {
        *offset = at;
    }
    return at;
}

void TMFOrderReject::GetClassName(std::span<char> out) const {
    CopyClassName("TMFOrderReject", out);
}

void TMFOrderReject::Dump(std::ostream& out) const {
    DumpFields(kMFOrderRejectDumpLayout, static_cast<const MFOrderRejectFields*>(this), out);
}

}  // namespace pelk::fundbooks
