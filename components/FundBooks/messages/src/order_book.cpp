// The order book reply and its order record.
#include "pelk/fundbooks/order_book.h"

namespace pelk::fundbooks {

using namespace common;

namespace {

using O = OrderRecordFields;
constexpr FieldDesc kOrderRecordRows[] = {
    Text<&O::m_PelkUniqueSymbol>("m_PelkUniqueSymbol"),
    NoDump(CountedText<&O::m_BidderCategoryLength, &O::m_BidderCategory>("m_BidderCategory")),
    NoDump(CountedText<&O::m_SchemeNameLength, &O::m_SchemeName>("m_SchemeName")),
    NoDump(Text<&O::m_SwitchUniqueSymbol>("m_SwitchUniqueSymbol")),
    NoDump(CountedText<&O::m_SwitchSchemeNameLength, &O::m_SwitchSchemeName>("m_SwitchSchemeName")),
    NoDump(Int64<&O::m_Units>("m_Units")),
    NoDump(Int64<&O::m_SecondValue>("m_SecondValue")),
    NoDump(Text<&O::m_PelkOrderNo>("m_PelkOrderNo")),
    NoDump(Text<&O::m_ClientID>("m_ClientID")),
    NoDump(Text<&O::m_Symbol>("m_Symbol")),
    NoDump(Text<&O::m_Series>("m_Series")),
    NoDump(Text<&O::m_Exchange>("m_Exchange")),
    NoDump(Text<&O::m_AppNoPrefix>("m_AppNoPrefix")),
    NoDump(Int64<&O::m_AppNo>("m_AppNo")),
    NoDump(Int64<&O::m_Amount>("m_Amount")),
    NoDump(Text<&O::m_DPID>("m_DPID")),
    NoDump(Text<&O::m_DPAccountNo>("m_DPAccountNo")),
    NoDump(CodeChar<&O::m_TxnType>(kSide, "m_TxnType")),
    NoDump(
        CodeChar<&O::m_BidTypeorDividentReinvestFlag>(kBidType, "m_BidTypeorDividentReinvestFlag")),
    NoDump(Text<&O::m_BidderType>("m_BidderType")),
    NoDump(CodeChar<&O::m_PaymentMode>(kPaymentMode, "m_PaymentMode")),
    NoDump(Text<&O::m_InvestorTaxStatus>("m_InvestorTaxStatus")),
    NoDump(CodeChar<&O::m_Status>(kIPOOrderStatus, "m_Status")),
    NoDump(Long<&O::m_LastTxnDate>("m_LastTxnDate")),
    NoDump(Int64<&O::m_LastTxnTime>("m_LastTxnTime")),
    NoDump(Long<&O::m_BidPrice>("m_BidPrice")),
    NoDump(Int64<&O::m_BidQty>("m_BidQty")),
    NoDump(Text<&O::m_RejectRemarks>("m_RejectRemarks")),
    NoDump(Char<&O::m_ExtraFlag>("m_ExtraFlag")),
    NoDump(CodeChar<&O::m_OrderMode>(kOneToFiveN, "m_OrderMode")),
    NoDump(Text<&O::m_SenderUser>("m_SenderUser")),
    NoDump(Text<&O::m_FolioNo>("m_FolioNo")),
    NoDump(Char<&O::m_PartPaymentFlag>("m_PartPaymentFlag")),
    NoDump(Int64<&O::m_PartPaymentAmount>("m_PartPaymentAmount")),
    NoDump(Int64<&O::m_AllotedQty>("m_AllotedQty")),
    NoDump(CodeChar<&O::m_DeliveryMode>(kPd, "m_DeliveryMode")),
    NoDump(Long<&O::m_OrderDate>("m_OrderDate")),
    NoDump(Text<&O::m_ExchangeRefNo>("m_ExchangeRefNo")),
    NoDump(Text<&O::m_RTGSCode>("m_RTGSCode")),
};

using H = OrderLookupSummaryResponseFields;
constexpr FieldDesc kSummaryRows[] = {
    CodeChar<&H::m_QueryType>(kFundQueryType, "m_QueryType"),
    Code<&H::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Char<&H::m_DescriptionFlag>("m_DescriptionFlag"),
    Char<&H::m_EndOfBlock>("m_EndOfBlock"),
    Short<&H::m_NoOfRecords>("m_NoOfRecords"),
};

using B = BidDetRecFields;
constexpr FieldDesc kBidDetRows[] = {
    Long<&B::m_Price>("m_Price"),
    NoDump(Int64<&B::m_BidQty>("m_BidQty")),
    Labelled(Text<&B::m_BidStatus>("m_BidStatus"), "m_BidStatus-->"),
    Text<&B::m_RejectRemarks>("m_RejectRemarks"),
    Text<&B::m_UserCode>("m_UserCode"),
    Long<&B::m_Date>("m_Date"),
    NoDump(Int64<&B::m_Time>("m_Time")),
};
static_assert(FixedWireSize(kBidDetRows) == 138);

using Q = BidHistoryResFields;
constexpr FieldDesc kBidHistoryRows[] = {
    CodeChar<&Q::m_QueryType>(kFundQueryType, "m_QueryType"),
    Text<&Q::m_CIFCode>("m_CIFCode"),
    Text<&Q::m_OrderId>("m_OrderId"),
    Short<&Q::m_Count>("m_Count"),
};

}  // namespace

const MessageLayout kBidDetRecLayout{"TBidDetRec", kBidDetRows};
const MessageLayout kBidHistoryResLayout{"TBidHistoryRes", kBidHistoryRows};
const MessageLayout kOrderRecordLayout{"TOrderRecord", kOrderRecordRows};
// The Dump heading is spelt as the servers' logs have it.
const MessageLayout kOrderLookupSummaryResponseLayout{
    "TOrderLookupSummaryResponse", kSummaryRows, {}, "OrderLookupSummaryResposne"};

}  // namespace pelk::fundbooks
