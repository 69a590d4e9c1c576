#pragma once
// The order queries: the request "ORBQRYRQ" (46 bytes; instrument class "SP" asks for spread
// orders), the order reply "ORBQRYRP" (5-byte head, 263 bytes per order), the spread order reply
// "SPORQYRP" (3-byte head, 311 bytes per spread order), and the circuit filter price query
// "CFTPRICQ" (10 bytes) with its reply "CFTPRICP" (7-byte head, 24 bytes per instrument). Shared
// by OrderLookup and pelksim.

#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common {

struct OrderLookupRequestFields {
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_StartDate = 0;
    int32_t m_EndDate = 0;
    int32_t m_OrderQryStatus = -1;
    char m_Symbol[13]{};
    int32_t m_ExDestination = -1;
    int32_t m_CashMargin = -1;
    int32_t m_BoardID = -1;
    int32_t m_Date = 0;
    int64_t m_Time = 0;
};
inline constexpr FieldDesc kOrderLookupRequestFields[] = {
    Code<&OrderLookupRequestFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&OrderLookupRequestFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Long<&OrderLookupRequestFields::m_StartDate>("m_StartDate"),
    Long<&OrderLookupRequestFields::m_EndDate>("m_EndDate"),
    Code<&OrderLookupRequestFields::m_OrderQryStatus>(kOrderQryStatus, 2, "m_OrderQryStatus"),
    Text<&OrderLookupRequestFields::m_Symbol>("m_Symbol"),
    Code<&OrderLookupRequestFields::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    CodeChar<&OrderLookupRequestFields::m_CashMargin>(kCashMargin, "m_CashMargin"),
    Code<&OrderLookupRequestFields::m_BoardID>(kBoard, 2, "m_BoardID"),
    Long<&OrderLookupRequestFields::m_Date>("m_Date"),
    NoDump(Int64<&OrderLookupRequestFields::m_Time>("m_Time")),
};
inline constexpr MessageLayout kOrderLookupRequestLayout{"TOrderLookupRequest",
                                                         kOrderLookupRequestFields};
static_assert(FixedWireSize(kOrderLookupRequestFields) == 46);
class TOrderLookupRequest final
    : public MessageOf<OrderLookupRequestFields, kOrderLookupRequestLayout> {};

struct OrderRecFields {
    char m_OrderID[19]{};
    char m_ClOrdID[21]{};
    char m_ExchRefNo[31]{};
    int16_t m_LegNo = 0;
    int16_t m_OrderLegNo = 0;
    char m_OnbehalfOfUser[13]{};
    char m_LastModifyUserId[13]{};
    char m_Symbol[13]{};
    char m_DispSymbol[22]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExDestination = -1;
    int32_t m_CashMargin = -1;
    int32_t m_OrderType = -1;
    int32_t m_OrderVerb = -1;
    int32_t m_Price = 0;
    int32_t m_StopPx = 0;
    int32_t m_MktPercentage = 0;
    int32_t m_TotalQty = 0;
    int32_t m_RemainQty = 0;
    int32_t m_DispQty = 0;
    int32_t m_DispRemain = 0;
    int32_t m_ExecutedQty = 0;
    int32_t m_AvgPrice = 0;
    int32_t m_MinQty = 0;
    int32_t m_TimeInForce = -1;
    int32_t m_ExpiryDate = 0;
    int32_t m_RejectionCode = 0;
    int32_t m_OrderQryStatus = -1;
    int32_t m_SubOrderStatus = -1;
    char m_AccountNo[13]{};
    int32_t m_SettlementNo = 0;
    char m_SettlorId[13]{};
    int32_t m_BrokerType = -1;
    char m_Referenceid[21]{};
    int32_t m_ExchLmDate = 0;
    int32_t m_ExchLmTime = 0;
    int32_t m_LastModifiedDate = 0;
    int64_t m_LastModifiedTime = 0;
};
inline constexpr FieldDesc kOrderRecFields[] = {
    Text<&OrderRecFields::m_OrderID>("m_OrderID"),
    Text<&OrderRecFields::m_ClOrdID>("m_ClOrdID"),
    Text<&OrderRecFields::m_ExchRefNo>("m_ExchRefNo"),
    Short<&OrderRecFields::m_LegNo>("m_LegNo"),
    Short<&OrderRecFields::m_OrderLegNo>("m_OrderLegNo"),
    Text<&OrderRecFields::m_OnbehalfOfUser>("m_OnbehalfOfUser"),
    Text<&OrderRecFields::m_LastModifyUserId>("m_LastModifyUserId"),
    Text<&OrderRecFields::m_Symbol>("m_Symbol"),
    Text<&OrderRecFields::m_DispSymbol>("m_DispSymbol"),
    Code<&OrderRecFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&OrderRecFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Code<&OrderRecFields::m_ExDestination>(kExchange, 4, "m_ExDestination"),
    CodeChar<&OrderRecFields::m_CashMargin>(kCashMargin, "m_CashMargin"),
    CodeChar<&OrderRecFields::m_OrderType>(kOrderType, "m_OrderType"),
    CodeChar<&OrderRecFields::m_OrderVerb>(kOrderVerb, "m_OrderVerb"),
    Long<&OrderRecFields::m_Price>("m_Price"),
    Long<&OrderRecFields::m_StopPx>("m_StopPx"),
    Long<&OrderRecFields::m_MktPercentage>("m_MktPercentage"),
    Long<&OrderRecFields::m_TotalQty>("m_TotalQty"),
    Long<&OrderRecFields::m_RemainQty>("m_RemainQty"),
    Long<&OrderRecFields::m_DispQty>("m_DispQty"),
    Long<&OrderRecFields::m_DispRemain>("m_DispRemain"),
    Long<&OrderRecFields::m_ExecutedQty>("m_ExecutedQty"),
    Long<&OrderRecFields::m_AvgPrice>("m_AvgPrice"),
    Long<&OrderRecFields::m_MinQty>("m_MinQty"),
    CodeChar<&OrderRecFields::m_TimeInForce>(kTimeInForce, "m_TimeInForce"),
    Long<&OrderRecFields::m_ExpiryDate>("m_ExpiryDate"),
    Long<&OrderRecFields::m_RejectionCode>("m_RejectionCode"),
    Code<&OrderRecFields::m_OrderQryStatus>(kOrderStatus, 2, "m_OrderQryStatus"),
    Code<&OrderRecFields::m_SubOrderStatus>(kOrderStatus, 2, "m_SubOrderStatus"),
    Text<&OrderRecFields::m_AccountNo>("m_AccountNo"),
    Long<&OrderRecFields::m_SettlementNo>("m_SettlementNo"),
    Text<&OrderRecFields::m_SettlorId>("m_SettlorId"),
    CodeChar<&OrderRecFields::m_BrokerType>(kBrokerType, "m_BrokerType"),
    Labelled(Text<&OrderRecFields::m_Referenceid>("m_Referenceid"), " m_Referenceid "),
    Long<&OrderRecFields::m_ExchLmDate>("m_ExchLmDate"),
    Long<&OrderRecFields::m_ExchLmTime>("m_ExchLmTime"),
    Long<&OrderRecFields::m_LastModifiedDate>("m_LastModifiedDate"),
    Int64<&OrderRecFields::m_LastModifiedTime>("m_LastModifiedTime"),
};
// Dump order: the wire order without the settlor and the stamp, the broker type last.
inline constexpr uint8_t kOrderRecDumpOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                                 26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 33};
inline constexpr MessageLayout kOrderRecLayout{"TOrderRec", kOrderRecFields, kOrderRecDumpOrder};
inline constexpr size_t kOrderRecSize = FixedWireSize(kOrderRecFields);
static_assert(kOrderRecSize == 263);
class TOrderRec final : public InPlaceMessageOf<OrderRecFields, kOrderRecLayout> {};

struct OrderLookupResponseFields {
    int32_t m_BoardID = -1;
    char m_EndOfDld = 0;  // 'N': more rows follow
    int16_t m_NoOfRecords = 0;
};
inline constexpr FieldDesc kOrderLookupResponseFields[] = {
    Code<&OrderLookupResponseFields::m_BoardID>(kBoard, 2, "m_BoardID"),
    Char<&OrderLookupResponseFields::m_EndOfDld>("m_EndOfDld"),
    Short<&OrderLookupResponseFields::m_NoOfRecords>("m_NoOfRecords"),
};
inline constexpr MessageLayout kOrderLookupResponseLayout{"TOrderLookupResponse",
                                                          kOrderLookupResponseFields};
inline constexpr std::string_view kOrderRecRowLabel = "m_OrderRec";
class TOrderLookupResponse final
    : public ListMessage<InPlaceMessageOf<OrderLookupResponseFields, kOrderLookupResponseLayout>,
                         TOrderRec, &OrderLookupResponseFields::m_NoOfRecords, PackEntries::Held,
                         true, 100, &kOrderRecRowLabel> {};

struct SpreadorderrecFields {
    char m_OrderID[19]{};
    char m_ClOrdID[21]{};
    char m_ExchOrderID[21]{};
    int16_t m_NoofLegNo = 0;
    int16_t m_OrderLegNo = 0;
    char m_InvestorID[13]{};
    char m_LastModifyUserId[13]{};
    char m_ContractId[46]{};
    char m_BuySymbol[13]{};
    char m_SellSymbol[13]{};
    char m_BuyDisplaySymbol[22]{};
    char m_SellDisplaySymbol[22]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    int32_t m_ExchangeID = -1;
    int32_t m_CashMargin = -1;
    int32_t m_OrderType = -1;
    int32_t m_OrderSide = -1;
    int32_t m_Price = 0;
    int32_t m_StopPrice = 0;
    int32_t m_priceProt = 0;
    int32_t m_OrderQty = 0;
    int32_t m_LeavesQty = 0;
    int32_t m_DisclosedQty = 0;
    int32_t m_DisplayRemaining = 0;
    int32_t m_ExecutedQty = 0;
    int32_t m_AvgPrice = 0;
    int32_t m_MinQty = 0;
    int32_t m_TimeInForce = -1;
    int32_t m_ExpDate = 0;
    int32_t m_RejectCode = 0;
    int32_t m_Status = -1;
    int32_t m_OrderSubstatus = -1;
    char m_AccountNo[13]{};
    int32_t m_settlNo = 0;
    char m_SettlorId[13]{};
    int32_t m_BrokerType = -1;
    int32_t m_ExchgLMTSDate = 0;
    int32_t m_ExchgLMTSTime = 0;
    int32_t m_PelkLmDate = 0;
    int64_t m_PelkLmTime = 0;
};
inline constexpr FieldDesc kSpreadorderrecFields[] = {
    Text<&SpreadorderrecFields::m_OrderID>("m_OrderID"),
    Text<&SpreadorderrecFields::m_ClOrdID>("m_ClOrdID"),
    Text<&SpreadorderrecFields::m_ExchOrderID>("m_ExchOrderID"),
    Short<&SpreadorderrecFields::m_NoofLegNo>("m_NoofLegNo"),
    Short<&SpreadorderrecFields::m_OrderLegNo>("m_OrderLegNo"),
    Text<&SpreadorderrecFields::m_InvestorID>("m_InvestorID"),
    Text<&SpreadorderrecFields::m_LastModifyUserId>("m_LastModifyUserId"),
    Labelled(Text<&SpreadorderrecFields::m_ContractId>("m_ContractId"), " m_ContractId -"),
    Text<&SpreadorderrecFields::m_BuySymbol>("m_BuySymbol"),
    Text<&SpreadorderrecFields::m_SellSymbol>("m_SellSymbol"),
    Text<&SpreadorderrecFields::m_BuyDisplaySymbol>("m_BuyDisplaySymbol"),
    Text<&SpreadorderrecFields::m_SellDisplaySymbol>("m_SellDisplaySymbol"),
    Labelled(Code<&SpreadorderrecFields::m_Product>(kProduct, 2, "m_Product"), " m_Product-"),
    Labelled(Code<&SpreadorderrecFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
             " m_CIFCode-"),
    Labelled(Code<&SpreadorderrecFields::m_ExchangeID>(kExchange, 4, "m_ExchangeID"),
             " m_ExchangeID-"),
    CodeChar<&SpreadorderrecFields::m_CashMargin>(kCashMargin, "m_CashMargin"),
    CodeChar<&SpreadorderrecFields::m_OrderType>(kOrderType, "m_OrderType"),
    CodeChar<&SpreadorderrecFields::m_OrderSide>(kOrderVerb, "m_OrderSide"),
    Long<&SpreadorderrecFields::m_Price>("m_Price"),
    Long<&SpreadorderrecFields::m_StopPrice>("m_StopPrice"),
    Long<&SpreadorderrecFields::m_priceProt>("m_priceProt"),
    Long<&SpreadorderrecFields::m_OrderQty>("m_OrderQty"),
    Long<&SpreadorderrecFields::m_LeavesQty>("m_LeavesQty"),
    Long<&SpreadorderrecFields::m_DisclosedQty>("m_DisclosedQty"),
    Long<&SpreadorderrecFields::m_DisplayRemaining>("m_DisplayRemaining"),
    Long<&SpreadorderrecFields::m_ExecutedQty>("m_ExecutedQty"),
    Long<&SpreadorderrecFields::m_AvgPrice>("m_AvgPrice"),
    Long<&SpreadorderrecFields::m_MinQty>("m_MinQty"),
    CodeChar<&SpreadorderrecFields::m_TimeInForce>(kTimeInForce, "m_TimeInForce"),
    Long<&SpreadorderrecFields::m_ExpDate>("m_ExpDate"),
    Long<&SpreadorderrecFields::m_RejectCode>("m_RejectCode"),
    Code<&SpreadorderrecFields::m_Status>(kOrderStatus, 2, "m_Status"),
    Code<&SpreadorderrecFields::m_OrderSubstatus>(kOrderStatus, 2, "m_OrderSubstatus"),
    Text<&SpreadorderrecFields::m_AccountNo>("m_AccountNo"),
    Long<&SpreadorderrecFields::m_settlNo>("m_settlNo"),
    Labelled(Text<&SpreadorderrecFields::m_SettlorId>("m_SettlorId"), " m_SettlorId "),
    CodeChar<&SpreadorderrecFields::m_BrokerType>(kBrokerType, "m_BrokerType"),
    Long<&SpreadorderrecFields::m_ExchgLMTSDate>("m_ExchgLMTSDate"),
    Long<&SpreadorderrecFields::m_ExchgLMTSTime>("m_ExchgLMTSTime"),
    Long<&SpreadorderrecFields::m_PelkLmDate>("m_PelkLmDate"),
    NoDump(Int64<&SpreadorderrecFields::m_PelkLmTime>("m_PelkLmTime")),
};
inline constexpr MessageLayout kSpreadorderrecLayout{"TSpreadorderrec", kSpreadorderrecFields};
inline constexpr size_t kSpreadorderrecSize = FixedWireSize(kSpreadorderrecFields);
static_assert(kSpreadorderrecSize == 311);
class TSpreadorderrec final : public InPlaceMessageOf<SpreadorderrecFields, kSpreadorderrecLayout> {
};

struct SpreadOrderResponseFields {
    char m_EndOfDld = 0;
    int16_t m_NoOfRecords = 0;
};
inline constexpr FieldDesc kSpreadOrderResponseFields[] = {
    NoDump(Char<&SpreadOrderResponseFields::m_EndOfDld>("m_EndOfDld")),
    NoDump(Short<&SpreadOrderResponseFields::m_NoOfRecords>("m_NoOfRecords")),
};
inline constexpr MessageLayout kSpreadOrderResponseLayout{"TSpreadOrderResponse",
                                                          kSpreadOrderResponseFields};
// The spread reply's Dump is its head line alone.
class TSpreadOrderResponse final
    : public ListMessage<InPlaceMessageOf<SpreadOrderResponseFields, kSpreadOrderResponseLayout>,
                         TSpreadorderrec, &SpreadOrderResponseFields::m_NoOfRecords,
                         PackEntries::Held, false, 100> {};

struct CftPriceReqFields {
    int32_t m_ExchangeID = -1;
    int32_t m_ProductType = -1;
    int32_t m_MktInstrNo = 0;
};
inline constexpr FieldDesc kCftPriceReqFields[] = {
    Labelled(Code<&CftPriceReqFields::m_ExchangeID>(kExchange, 4, "m_ExchangeID"),
             " m_ExchangeID-"),
    Labelled(Code<&CftPriceReqFields::m_ProductType>(kProduct, 2, "m_ProductType"),
             " m_ProductType-"),
    Long<&CftPriceReqFields::m_MktInstrNo>("m_MktInstrNo"),
};
inline constexpr MessageLayout kCftPriceReqLayout{"TCftPriceReqClass", kCftPriceReqFields};
static_assert(FixedWireSize(kCftPriceReqFields) == 10);
class TCftPriceReqClass final : public InPlaceMessageOf<CftPriceReqFields, kCftPriceReqLayout> {};

struct FilterPriceInfoFields {
    char m_Symbol[13]{};
    int32_t m_PriceFilterHigh = 0;
    int32_t m_PriceFilterLow = 0;
    int32_t m_LTP = 0;
};
inline constexpr FieldDesc kFilterPriceInfoFields[] = {
    Text<&FilterPriceInfoFields::m_Symbol>("m_Symbol"),
    Long<&FilterPriceInfoFields::m_PriceFilterHigh>("m_PriceFilterHigh"),
    Long<&FilterPriceInfoFields::m_PriceFilterLow>("m_PriceFilterLow"),
    Long<&FilterPriceInfoFields::m_LTP>("m_LTP"),
};
inline constexpr MessageLayout kFilterPriceInfoLayout{"TFilterPriceInfo", kFilterPriceInfoFields};
static_assert(FixedWireSize(kFilterPriceInfoFields) == 24);
class TFilterPriceInfo final
    : public InPlaceMessageOf<FilterPriceInfoFields, kFilterPriceInfoLayout> {};

struct CftPriceRespFields {
    int32_t m_LastMkiNo = 0;
    char m_EndOfBlock = 0;
    int16_t m_CountOfRsp = 0;
};
inline constexpr FieldDesc kCftPriceRespFields[] = {
    Long<&CftPriceRespFields::m_LastMkiNo>("m_LastMkiNo"),
    Char<&CftPriceRespFields::m_EndOfBlock>("m_EndOfBlock"),
    Short<&CftPriceRespFields::m_CountOfRsp>("m_CountOfRsp"),
};
inline constexpr MessageLayout kCftPriceRespLayout{"TCftPriceRespClass", kCftPriceRespFields};
class TCftPriceRespClass final
    : public ListMessage<InPlaceMessageOf<CftPriceRespFields, kCftPriceRespLayout>,
                         TFilterPriceInfo, &CftPriceRespFields::m_CountOfRsp, PackEntries::Held,
                         false, 100> {};

}  // namespace pelk::common
