// The detail replies of a fund order and of an IPO application, with their payment records.
#include "pelk/fundbooks/order_detail.h"

#include <ostream>

#include "pelk/common/list_message.h"

namespace pelk::fundbooks {

using namespace common;

namespace {

using BI = BankInstrumentTransferRecFields;
constexpr FieldDesc kBankInstrumentRows[] = {
    Text<&BI::m_BankName>("m_BankName"),
    Text<&BI::m_BranchName>("m_BranchName"),
    Text<&BI::m_ChequeorDDNo>("m_ChequeorDDNo"),
    Long<&BI::m_CheckOrDDdate>("m_CheckOrDDdate"),
    NoDump(Int64<&BI::m_Amount>("m_Amount")),
    Code<&BI::m_CashInstrumentType>(kDdChCo, 2, "m_CashInstrumentType"),
};
static_assert(FixedWireSize(kBankInstrumentRows) == 154);

using OT = OnlineBankTransferRecFields;
constexpr FieldDesc kOnlineTransferRows[] = {
    Text<&OT::m_BankID>("m_BankID"),
    Text<&OT::m_BankAccNo>("m_BankAccNo"),
    Text<&OT::m_InvBankAccNo>("m_InvBankAccNo"),
    NoDump(Int64<&OT::m_Amount>("m_Amount")),
    Text<&OT::m_BankTransactionID>("m_BankTransactionID"),
    Text<&OT::m_UniqBnkTxnNoGenByBnk>("m_UniqBnkTxnNoGenByBnk"),
    Text<&OT::m_PayeeID>("m_PayeeID"),
    CodeChar<&OT::m_IPOOrderStatus>(kIPOOrderStatus, "m_IPOOrderStatus"),
};
static_assert(FixedWireSize(kOnlineTransferRows) == 141);

using AI = MFAddInfoRecFields;
constexpr FieldDesc kMFAddInfoRows[] = {
    Text<&AI::m_MFBankName>("m_MFBankName"),
    Text<&AI::m_MFBranchName>("m_MFBranchName"),
    Text<&AI::m_BankCity>("m_BankCity"),
    Text<&AI::m_AddressLine2>("m_AddressLine2"),
    Text<&AI::m_MFBankAccountType>("m_MFBankAccountType"),
    Text<&AI::m_BankAccountNo>("m_BankAccountNo"),
    Long<&AI::m_MFApplicantDOB>("m_MFApplicantDOB"),
    CodeChar<&AI::m_AccountHoldingType>(kAccountHoldingType, "m_AccountHoldingType"),
};
static_assert(FixedWireSize(kMFAddInfoRows) == 267);

using L = MFLegRecordFields;
constexpr FieldDesc kMFLegRows[] = {
    Short<&L::m_OrdLegNo>("m_OrdLegNo"),
    Text<&L::m_TxnSubType>("m_TxnSubType"),
    NoDump(Int64<&L::m_Units>("m_Units")),
    NoDump(Int64<&L::m_Amount>("m_Amount")),
    Char<&L::m_Indicator>("m_Indicator"),
    CodeChar<&L::m_MFLegStatus>(kMFLegStatus, "m_MFLegStatus"),
    NoDump(CountedText<&L::m_LegTextLength, &L::m_LegText>("m_LegText")),
    Labelled(Text<&L::m_RegProdCode>("m_RegProdCode"), " m_RegProdCode  "),
};

using M = OrderLookupMFDetailHeadFields;
constexpr FieldDesc kMFDetailHeadRows[] = {
    CodeChar<&M::m_QueryType>(kFundQueryType, "m_QueryType"),
    Code<&M::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Text<&M::m_OrderCode>("m_OrderCode"),
    Labelled(Text<&M::m_ExchordID>("m_ExchordID"), "m_ExchordID-"),
    Text<&M::m_ClientName>("m_ClientName"),
    Labelled(Long<&M::m_TxnDate>("m_TxnDate"), " m_TxnDate-"),
    Text<&M::m_UsrTxnNo>("m_UsrTxnNo"),
    Labelled(Short<&M::m_NoOfLegs>("m_NoOfLegs"), " m_NoOfLegs-"),
    CodeChar<&M::m_PaymentMode>(kPaymentMode, "m_PaymentMode"),
};
static_assert(FixedWireSize(kMFDetailHeadRows) == 128);
constexpr FieldDesc kMFDetailCountRows[] = {Short<&M::m_NoOfPaymentRecs>("m_NoOfPaymentRecs")};
constexpr FieldDesc kMFDetailTailRows[] = {
    Long<&M::m_PelkLMDate>("m_PelkLMDate"),
    Int64<&M::m_TrailerValue>("m_TrailerValue"),
};

using G = OrderLegFields;
constexpr FieldDesc kOrderLegRows[] = {
    Short<&G::m_OrdLegNo>("m_OrdLegNo"),
    Long<&G::m_BidPrice>("m_BidPrice"),
    NoDump(Int64<&G::m_BidQty>("m_BidQty")),
    Text<&G::m_ExchangeRefNo>("m_ExchangeRefNo"),
    Long<&G::m_RejectCode>("m_RejectCode"),
    CodeChar<&G::m_IpoOrdStatus>(kIpoLegStatus, "m_IpoOrdStatus"),
    CodeChar<&G::m_IpoOrdSubStatus>(kIpoOrdSubStatus, "m_IpoOrdSubStatus"),
};
static_assert(FixedWireSize(kOrderLegRows) == 40);

using D = IpoDPDetailsFields;
constexpr FieldDesc kIpoDPDetailsRows[] = {
    Text<&D::m_ApplicantName2>("m_ApplicantName2"),
    Text<&D::m_ApplicantPan2>("m_ApplicantPan2"),
    Text<&D::m_ApplicantCircle2>("m_ApplicantCircle2"),
    Text<&D::m_ApplicantName3>("m_ApplicantName3"),
    Text<&D::m_ApplicantPan3>("m_ApplicantPan3"),
    Text<&D::m_ApplicantCircle3>("m_ApplicantCircle3"),
    Text<&D::m_ApplicantCircle1>("m_ApplicantCircle1"),
    Text<&D::m_AddressLine1>("m_AddressLine1"),
    Text<&D::m_AddressLine2>("m_AddressLine2"),
    Text<&D::m_AddressLine3>("m_AddressLine3"),
    Text<&D::m_ApplicantSalutation1>("m_ApplicantSalutation1"),
    Text<&D::m_ApplicantSalutation2>("m_ApplicantSalutation2"),
    Text<&D::m_ApplicantSalutation3>("m_ApplicantSalutation3"),
    Text<&D::m_ApplicantPan>("m_ApplicantPan"),
    Labelled(Text<&D::m_CutoffFlag>("m_CutoffFlag"), " m_CutoffFlag "),
};
static_assert(FixedWireSize(kIpoDPDetailsRows) == 333);

using I = IPOOrderLookupHeadFields;
constexpr FieldDesc kIpoDetailHeadRows[] = {
    CodeChar<&I::m_QueryType>(kFundQueryType, "m_QueryType"),
    Labelled(Code<&I::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"), " m_CIFCode-"),
    Text<&I::m_PelkOrderNo>("m_PelkOrderNo"),
    Text<&I::m_ClientName>("m_ClientName"),
    Short<&I::m_NoOfOrdLegs>("m_NoOfOrdLegs"),
    NoDump(Int64<&I::m_OrderValue>("m_OrderValue")),
    CodeChar<&I::m_PaymentMode>(kPaymentMode, "m_PaymentMode"),
    NoDump(Text<&I::m_DPID>("m_DPID")),
    NoDump(Text<&I::m_DPAccountNo>("m_DPAccountNo")),
};
static_assert(FixedWireSize(kIpoDetailHeadRows) == 127);
constexpr FieldDesc kIpoDetailCountRows[] = {Short<&I::m_NoOfPaymentRecs>("m_NoOfPaymentRecs")};
constexpr FieldDesc kIpoDetailTailRows[] = {
    Long<&I::m_PelkLMDate>("m_PelkLMDate"),
    NoDump(Int64<&I::m_TrailerValue>("m_TrailerValue")),
};

const MessageLayout kMFDetailHeadLayout{
    "TOrderLookupMFDetailResponse", kMFDetailHeadRows, {}, "OrderLookupDetailResponse"};
const MessageLayout kMFDetailCountLayout{"TOrderLookupMFDetailResponse", kMFDetailCountRows};
const MessageLayout kMFDetailTailLayout{"TOrderLookupMFDetailResponse", kMFDetailTailRows};
const MessageLayout kIpoDetailHeadLayout{"TIPOOrderLookupRespo", kIpoDetailHeadRows};
const MessageLayout kIpoDetailCountLayout{"TIPOOrderLookupRespo", kIpoDetailCountRows};
const MessageLayout kIpoDetailTailLayout{"TIPOOrderLookupRespo", kIpoDetailTailRows};

// Reads `count` entries at *at, appending them; false at the first that does not read.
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

// The payment records the mode selects: online transfers for 0 and 4, bank instruments for 2
// and 3, none for any other mode whatever the count says.
template <typename Lists>
bool ReadPayments(Lists& lists, int32_t mode, int count, ConstBytes in, int* at) {
    if (PaysOnline(mode)) {
        return ReadEntries(lists.onlineTransfers, count, in, at);
    }
    if (PaysByInstrument(mode)) {
        return ReadEntries(lists.bankInstruments, count, in, at);
    }
    return true;
}

// A detail reply read in steps into copies, stored only when every step read: a reply that
// does not fit its body changes nothing.
template <typename Reply, typename Head, typename Extra>
int UnpackDetail(Reply& reply, Head& head, Extra& extra, ConstBytes in, int* offset,
                 const MessageLayout& headLayout, const MessageLayout& countLayout,
                 const MessageLayout& tailLayout, int16_t Head::*legCount) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    int at = *offset;
    Head h = head;
    auto lists = static_cast<const DetailLists<typename decltype(reply.legs)::value_type>&>(reply);
    Extra e = extra;
    if (UnpackFields(headLayout, &h, in, &at) < 0 ||
        !ReadEntries(lists.legs, h.*legCount, in, &at) ||
        UnpackFields(countLayout, &h, in, &at) < 0 ||
        !ReadPayments(lists, h.m_PaymentMode, h.m_NoOfPaymentRecs, in, &at) ||
        e.Unpack(in, &at) < 0 || UnpackFields(tailLayout, &h, in, &at) < 0) {
        return -1;
    }
    head = h;
    static_cast<DetailLists<typename decltype(reply.legs)::value_type>&>(reply) = std::move(lists);
    extra = e;
    *offset = at;
    return at;
}

// Packs the parts in order into out; nothing when they do not all fit.
template <typename Reply, typename Head, typename Extra>
int PackDetail(const Reply& reply, const Head& head, const Extra& extra, MutableBytes out,
               const MessageLayout& headLayout, const MessageLayout& countLayout,
               const MessageLayout& tailLayout) {
    size_t size = PackedSize(headLayout, &head) + PackedSize(countLayout, &head) +
                  extra.PackedSize() + PackedSize(tailLayout, &head);
    for (const auto& leg : reply.legs) {
        size += leg.PackedSize();
    }
    const bool online = PaysOnline(head.m_PaymentMode);
    const bool instrument = PaysByInstrument(head.m_PaymentMode);
    for (const auto& p : reply.onlineTransfers) {
        size += online ? p.PackedSize() : 0;
    }
    for (const auto& p : reply.bankInstruments) {
        size += instrument ? p.PackedSize() : 0;
    }
    if (size > out.size()) {
        return 0;
    }
    size_t at = 0;
    const auto put = [&](int written) { at += static_cast<size_t>(written); };
    put(PackFields(headLayout, &head, out.subspan(at)));
    for (const auto& leg : reply.legs) {
        put(leg.Pack(out.subspan(at)));
    }
    put(PackFields(countLayout, &head, out.subspan(at)));
    if (online) {
        for (const auto& p : reply.onlineTransfers) {
            put(p.Pack(out.subspan(at)));
        }
    }
    if (instrument) {
        for (const auto& p : reply.bankInstruments) {
            put(p.Pack(out.subspan(at)));
        }
    }
    put(extra.Pack(out.subspan(at)));
    put(PackFields(tailLayout, &head, out.subspan(at)));
    return static_cast<int>(at);
}

}  // namespace

const MessageLayout kBankInstrumentTransferRecLayout{"TBankInstrumentTransferRec",
                                                     kBankInstrumentRows};
const MessageLayout kOnlineBankTransferRecLayout{"TOnlineBankTransferRec", kOnlineTransferRows};
const MessageLayout kMFAddInfoRecLayout{"TMFAddInfoRec", kMFAddInfoRows};
const MessageLayout kMFLegRecordLayout{"TMFLegRecord", kMFLegRows};
const MessageLayout kOrderLegLayout{"TOrderLeg", kOrderLegRows};
const MessageLayout kIpoDPDetailsLayout{"TIpoDPDetails", kIpoDPDetailsRows};

int TOrderLookupMFDetailResponse::Unpack(ConstBytes in, int* offset) {
    return UnpackDetail(*this, static_cast<OrderLookupMFDetailHeadFields&>(*this), m_MFAddInfo, in,
                        offset, kMFDetailHeadLayout, kMFDetailCountLayout, kMFDetailTailLayout,
                        &OrderLookupMFDetailHeadFields::m_NoOfLegs);
}

int TOrderLookupMFDetailResponse::Pack(MutableBytes out) const {
    return PackDetail(*this, static_cast<const OrderLookupMFDetailHeadFields&>(*this), m_MFAddInfo,
                      out, kMFDetailHeadLayout, kMFDetailCountLayout, kMFDetailTailLayout);
}

void TOrderLookupMFDetailResponse::GetClassName(std::span<char> out) const {
    CopyClassName("TOrderLookupMFDetailResponse", out);
}

void TOrderLookupMFDetailResponse::Dump(std::ostream& out) const {
    DumpFields(kMFDetailHeadLayout, static_cast<const OrderLookupMFDetailHeadFields*>(this), out);
}

int TIPOOrderLookupRespo::Unpack(ConstBytes in, int* offset) {
    return UnpackDetail(*this, static_cast<IPOOrderLookupHeadFields&>(*this), m_DPDetails, in,
                        offset, kIpoDetailHeadLayout, kIpoDetailCountLayout, kIpoDetailTailLayout,
                        &IPOOrderLookupHeadFields::m_NoOfOrdLegs);
}

int TIPOOrderLookupRespo::Pack(MutableBytes out) const {
    return PackDetail(*this, static_cast<const IPOOrderLookupHeadFields&>(*this), m_DPDetails, out,
                      kIpoDetailHeadLayout, kIpoDetailCountLayout, kIpoDetailTailLayout);
}

void TIPOOrderLookupRespo::GetClassName(std::span<char> out) const {
    CopyClassName("TIPOOrderLookupRespo", out);
}

// The head as the servers' logs show it, with the two held-only fields and the count and date
// that follow the lists.
void TIPOOrderLookupRespo::Dump(std::ostream& out) const {
    const auto& h = static_cast<const IPOOrderLookupHeadFields&>(*this);
    out << " Dump of IPOOrderLookupRespo--> " << std::endl;
    out << " m_QueryType " << h.m_QueryType << std::endl;
    out << " m_CIFCode-" << h.m_CIFCode << std::endl;
    out << " m_PelkOrderNo-" << h.GetPelkOrderNo() << std::endl;
    out << " m_ClientName-" << h.GetClientName() << std::endl;
    out << " m_TxnDate-" << h.m_TxnDate << std::endl;
    out << " m_UsrTxnNo-" << h.GetUsrTxnNo() << std::endl;
    out << " m_NoOfOrdLegs " << h.m_NoOfOrdLegs << std::endl;
    out << " m_PaymentMode " << h.m_PaymentMode << std::endl;
    out << " m_NoOfPaymentRecs " << h.m_NoOfPaymentRecs << std::endl;
    out << " m_PelkLMDate " << h.m_PelkLMDate << std::endl;
}

}  // namespace pelk::fundbooks
