#pragma once
// The order history and trader limit queries: the history request "ORDHISRQ" (65 bytes; class
// "SP" for a spread order), the order history reply "ORDHISRP" (106-byte head, 145 bytes per
// event), the spread history reply "SPORHSRP" (128-byte head, 126 bytes per event), and the
// trader limit reply "TRDLIMRP" (10-byte head, 102 bytes per product) to the header-only request
// "TRDLIMRQ". Shared by OrderTrail and pelksim.

#include <array>
#include <cstdint>
#include <string_view>

#include "pelk/common/code_tables.h"
#include "pelk/common/list_message.h"
#include "pelk/common/message.h"

namespace pelk::common {

struct OrderTrailRequestFields {
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    char m_OrderID[19]{};
    char m_ExchRefNo[31]{};
    int32_t m_TransactionDate = 0;
    int64_t m_TransactionTime = 0;
};
inline constexpr FieldDesc kOrderTrailRequestFields[] = {
    Code<&OrderTrailRequestFields::m_Product>(kProduct, 2, "m_Product"),
    Code<&OrderTrailRequestFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
    Text<&OrderTrailRequestFields::m_OrderID>("m_OrderID"),
    Text<&OrderTrailRequestFields::m_ExchRefNo>("m_ExchRefNo"),
    Long<&OrderTrailRequestFields::m_TransactionDate>("m_TransactionDate"),
    NoDump(Int64<&OrderTrailRequestFields::m_TransactionTime>("m_TransactionTime")),
};
inline constexpr MessageLayout kOrderTrailRequestLayout{"TOrderTrailRequest",
                                                        kOrderTrailRequestFields};
static_assert(FixedWireSize(kOrderTrailRequestFields) == 65);
class TOrderTrailRequest final
    : public MessageOf<OrderTrailRequestFields, kOrderTrailRequestLayout> {};

// The values of an order's state after an event, as both history rows carry them.
struct TrailStateFields {
    char m_OrderID[21]{};
    char m_LastModifyUserId[13]{};
    int32_t m_CashMargin = -1;
    int32_t m_OrderType = -1;
    int32_t m_TimeInForce = -1;
    int32_t m_Price = 0;
    int32_t m_StopPrice = 0;
    int32_t m_priceProt = 0;
    int32_t m_OrderQty = 0;
    int32_t m_LeavesQty = 0;
    int32_t m_DisclosedQty = 0;
    int32_t m_ExecutedQty = 0;
    int32_t m_TotalExecutedQty = 0;
    int32_t m_AvgPrice = 0;
    int32_t m_MinQty = 0;
    int32_t m_RejectCode = 0;
    int32_t m_RejectQty = 0;
    int32_t m_OrderEvent = -1;
    char m_ReferenceId[21]{};
    char m_SettlorId[13]{};
    int32_t m_settlNo = 0;
    int32_t m_ExpiryDate = 0;  // the spread row's m_OrdExpDate
    int32_t m_ExchgLMTSDate = 0;
    int32_t m_ExchgLMTSTime = 0;
    int32_t m_PelkLmDate = 0;
    int64_t m_PelkLmTime = 0;
    int32_t m_OrderSide = -1;  // spread rows only
};

// The rows both history rows open with, in wire order.
using TS = TrailStateFields;
inline constexpr std::array<FieldDesc, 18> kTrailStateHeadFields{{
    Text<&TS::m_OrderID>("m_OrderID"),
    Text<&TS::m_LastModifyUserId>("m_LastModifyUserId"),
    CodeChar<&TS::m_CashMargin>(kCashMargin, "m_CashMargin"),
    CodeChar<&TS::m_OrderType>(kOrderType, "m_OrderType"),
    CodeChar<&TS::m_TimeInForce>(kTimeInForce, "m_TimeInForce"),
    Long<&TS::m_Price>("m_Price"),
    Long<&TS::m_StopPrice>("m_StopPrice"),
    Long<&TS::m_priceProt>("m_priceProt"),
    Long<&TS::m_OrderQty>("m_OrderQty"),
    Long<&TS::m_LeavesQty>("m_LeavesQty"),
    Long<&TS::m_DisclosedQty>("m_DisclosedQty"),
    Long<&TS::m_ExecutedQty>("m_ExecutedQty"),
    Long<&TS::m_TotalExecutedQty>("m_TotalExecutedQty"),
    Long<&TS::m_AvgPrice>("m_AvgPrice"),
    Long<&TS::m_MinQty>("m_MinQty"),
    Long<&TS::m_RejectCode>("m_RejectCode"),
    Long<&TS::m_RejectQty>("m_RejectQty"),
    Code<&TS::m_OrderEvent>(kOrderEvent, 2, "m_OrderEvent"),
}};

inline constexpr auto kOrderTrailRecFields = JoinFields(
    kTrailStateHeadFields,
    std::array<FieldDesc, 8>{{
        Labelled(Text<&TrailStateFields::m_ReferenceId>("m_ReferenceId"), " m_ReferenceId "),
        NoDump(Text<&TrailStateFields::m_SettlorId>("m_SettlorId")),
        Long<&TrailStateFields::m_settlNo>("m_settlNo"),
        Long<&TrailStateFields::m_ExpiryDate>("m_ExpiryDate"),
        Long<&TrailStateFields::m_ExchgLMTSDate>("m_ExchgLMTSDate"),
        Long<&TrailStateFields::m_ExchgLMTSTime>("m_ExchgLMTSTime"),
        Long<&TrailStateFields::m_PelkLmDate>("m_PelkLmDate"),
        NoDump(Int64<&TrailStateFields::m_PelkLmTime>("m_PelkLmTime")),
    }});
// Dump order: the validity date after the stamps.
inline constexpr uint8_t kOrderTrailRecDumpOrder[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 23, 24, 21};
inline constexpr MessageLayout kOrderTrailRecLayout{"TOrderTrailRec", kOrderTrailRecFields,
                                                    kOrderTrailRecDumpOrder};
static_assert(FixedWireSize(kOrderTrailRecFields) == 145);
class TOrderTrailRec final : public InPlaceMessageOf<TrailStateFields, kOrderTrailRecLayout> {};

inline constexpr auto kSpreadOrderTrailRecFields =
    JoinFields(kTrailStateHeadFields,
               std::array<FieldDesc, 8>{{
                   Labelled(Text<&TrailStateFields::m_SettlorId>("m_SettlorId"), " m_SettlorId "),
                   Long<&TrailStateFields::m_settlNo>("m_settlNo"),
                   Long<&TrailStateFields::m_ExpiryDate>("m_OrdExpDate"),
                   Long<&TrailStateFields::m_ExchgLMTSDate>("m_ExchgLMTSDate"),
                   Long<&TrailStateFields::m_ExchgLMTSTime>("m_ExchgLMTSTime"),
                   Long<&TrailStateFields::m_PelkLmDate>("m_PelkLmDate"),
                   NoDump(Int64<&TrailStateFields::m_PelkLmTime>("m_PelkLmTime")),
                   CodeChar<&TrailStateFields::m_OrderSide>(kOrderVerb, "m_OrderSide"),
               }});
inline constexpr MessageLayout kSpreadOrderTrailRecLayout{"TOrderTrailRec",
                                                          kSpreadOrderTrailRecFields};
inline constexpr size_t kSpreadOrderTrailRecSize = FixedWireSize(kSpreadOrderTrailRecFields);
static_assert(kSpreadOrderTrailRecSize == 126);
inline constexpr size_t kSpreadTrailEventOffset = 83;

// A spread event: the spread codes "SP", "SM", "SC" and "QA" read as "EN", "MQ", "CQ" and "DQ".
class TSpreadOrderTrailRec final
    : public InPlaceMessageOf<TrailStateFields, kSpreadOrderTrailRecLayout> {
public:
    int Unpack(ConstBytes in, int* offset) override;
    void GetClassName(std::span<char> out) const override {
        CopyClassName("TSpreadOrderTrailRec", out);
    }
};

struct OrderTrailResponseFields {
    char m_OrderID[19]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    char m_Symbol[13]{};
    char m_DisplaySymbol[22]{};
    char m_InvestorID[13]{};
    char m_ExchOrderID[31]{};
    char m_ExchangeID[5]{};
    int32_t m_OrderSide = -1;
    char m_EndOfBlock = 0;
    int16_t m_NoofRecords = 0;
};
inline constexpr FieldDesc kOrderTrailResponseFields[] = {
    Text<&OrderTrailResponseFields::m_OrderID>("m_OrderID"),
    Labelled(Code<&OrderTrailResponseFields::m_Product>(kProduct, 2, "m_Product"), " m_Product-"),
    Labelled(Code<&OrderTrailResponseFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
             " m_CIFCode-"),
    Text<&OrderTrailResponseFields::m_Symbol>("m_Symbol"),
    Text<&OrderTrailResponseFields::m_DisplaySymbol>("m_DisplaySymbol"),
    Text<&OrderTrailResponseFields::m_InvestorID>("m_InvestorID"),
    Text<&OrderTrailResponseFields::m_ExchOrderID>("m_ExchOrderID"),
    Text<&OrderTrailResponseFields::m_ExchangeID>("m_ExchangeID"),
    CodeChar<&OrderTrailResponseFields::m_OrderSide>(kOrderVerb, "m_OrderSide"),
    Char<&OrderTrailResponseFields::m_EndOfBlock>("m_EndOfBlock"),
    Short<&OrderTrailResponseFields::m_NoofRecords>("m_NoofRecords"),
};
inline constexpr MessageLayout kOrderTrailResponseLayout{"Tordertrailresponse",
                                                         kOrderTrailResponseFields};
static_assert(FixedWireSize(kOrderTrailResponseFields) == 106);
class Tordertrailresponse final
    : public ListMessage<InPlaceMessageOf<OrderTrailResponseFields, kOrderTrailResponseLayout>,
                         TOrderTrailRec, &OrderTrailResponseFields::m_NoofRecords,
                         PackEntries::Held, false, 100> {};

struct SpreadOrderTrailRspFields {
    char m_OrderID[19]{};
    int32_t m_Product = -1;
    int32_t m_CIFCode = -1;
    char m_BuySymbol[13]{};
    char m_SellSymbol[13]{};
    char m_BuyDisplaySymbol[22]{};
    char m_SellDisplaySymbol[22]{};
    char m_InvestorID[13]{};
    char m_ExchOrderID[21]{};
    char m_ExchangeID[5]{};
    char m_EndOfBlock = 0;
    int16_t m_NoofRecords = 0;
};
inline constexpr FieldDesc kSpreadOrderTrailRspFields[] = {
    Text<&SpreadOrderTrailRspFields::m_OrderID>("m_OrderID"),
    Labelled(Code<&SpreadOrderTrailRspFields::m_Product>(kProduct, 2, "m_Product"), " m_Product-"),
    Labelled(Code<&SpreadOrderTrailRspFields::m_CIFCode>(kInstrumentClass, 3, "m_CIFCode"),
             " m_CIFCode-"),
    Text<&SpreadOrderTrailRspFields::m_BuySymbol>("m_BuySymbol"),
    Text<&SpreadOrderTrailRspFields::m_SellSymbol>("m_SellSymbol"),
    Text<&SpreadOrderTrailRspFields::m_BuyDisplaySymbol>("m_BuyDisplaySymbol"),
    Text<&SpreadOrderTrailRspFields::m_SellDisplaySymbol>("m_SellDisplaySymbol"),
    Text<&SpreadOrderTrailRspFields::m_InvestorID>("m_InvestorID"),
    Text<&SpreadOrderTrailRspFields::m_ExchOrderID>("m_ExchOrderID"),
    Text<&SpreadOrderTrailRspFields::m_ExchangeID>("m_ExchangeID"),
    Char<&SpreadOrderTrailRspFields::m_EndOfBlock>("m_EndOfBlock"),
    Short<&SpreadOrderTrailRspFields::m_NoofRecords>("m_NoofRecords"),
};
inline constexpr MessageLayout kSpreadOrderTrailRspLayout{"TSpreadOrderTrailRsp",
                                                          kSpreadOrderTrailRspFields};
static_assert(FixedWireSize(kSpreadOrderTrailRspFields) == 128);
class TSpreadOrderTrailRsp final
    : public ListMessage<InPlaceMessageOf<SpreadOrderTrailRspFields, kSpreadOrderTrailRspLayout>,
                         TSpreadOrderTrailRec, &SpreadOrderTrailRspFields::m_NoofRecords,
                         PackEntries::Held, false, 100> {};

struct TraderLimitRequestFields {
    int32_t m_ReportType = -1;
    int32_t m_ReqDate = 0;
    int32_t m_ReqTime = 0;
};
inline constexpr FieldDesc kTraderLimitRequestFields[] = {
    CodeChar<&TraderLimitRequestFields::m_ReportType>(kReportType, "m_ReportType"),
    Long<&TraderLimitRequestFields::m_ReqDate>("m_ReqDate"),
    Long<&TraderLimitRequestFields::m_ReqTime>("m_ReqTime"),
};
inline constexpr MessageLayout kTraderLimitRequestLayout{"TTraderLimitRequest",
                                                         kTraderLimitRequestFields};
static_assert(FixedWireSize(kTraderLimitRequestFields) == 9);
class TTraderLimitRequest final
    : public MessageOf<TraderLimitRequestFields, kTraderLimitRequestLayout> {};

struct TraderLimitResponseRecFields {
    int32_t m_Product = -1;
    int32_t m_MaxQtyPerOrder = 0;
    int32_t m_MaxQtyPerDay = 0;
    int64_t m_MaxOrderValuePerOrder = 0;
    int64_t m_MaxOrderValuePerDay = 0;
    int64_t m_MaxBuyTradeValuePerDay = 0;
    int64_t m_MaxSellTradeValuePerDay = 0;
    int64_t m_MaxNetTradeValuePerDay = 0;
    int64_t m_MaxGrossTradeValuePerDay = 0;
    int32_t m_CumOrderQty = 0;
    int64_t m_CumOrderValue = 0;
    int64_t m_CumBuyTradeValue = 0;
    int64_t m_CumSellTradeValue = 0;
    int64_t m_CumNetTradeValue = 0;
    int64_t m_CumGrossTradeValue = 0;
};
inline constexpr FieldDesc kTraderLimitResponseRecFields[] = {
    Code<&TraderLimitResponseRecFields::m_Product>(kProduct, 2, "m_Product"),
    Long<&TraderLimitResponseRecFields::m_MaxQtyPerOrder>("m_MaxQtyPerOrder"),
    Long<&TraderLimitResponseRecFields::m_MaxQtyPerDay>("m_MaxQtyPerDay"),
    NoDump(
        Int64<&TraderLimitResponseRecFields::m_MaxOrderValuePerOrder>("m_MaxOrderValuePerOrder")),
    NoDump(Int64<&TraderLimitResponseRecFields::m_MaxOrderValuePerDay>("m_MaxOrderValuePerDay")),
    NoDump(
        Int64<&TraderLimitResponseRecFields::m_MaxBuyTradeValuePerDay>("m_MaxBuyTradeValuePerDay")),
    NoDump(Int64<&TraderLimitResponseRecFields::m_MaxSellTradeValuePerDay>(
        "m_MaxSellTradeValuePerDay")),
    NoDump(
        Int64<&TraderLimitResponseRecFields::m_MaxNetTradeValuePerDay>("m_MaxNetTradeValuePerDay")),
    NoDump(Int64<&TraderLimitResponseRecFields::m_MaxGrossTradeValuePerDay>(
        "m_MaxGrossTradeValuePerDay")),
    NoDump(Long<&TraderLimitResponseRecFields::m_CumOrderQty>("m_CumOrderQty")),
    NoDump(Int64<&TraderLimitResponseRecFields::m_CumOrderValue>("m_CumOrderValue")),
    NoDump(Int64<&TraderLimitResponseRecFields::m_CumBuyTradeValue>("m_CumBuyTradeValue")),
    NoDump(Int64<&TraderLimitResponseRecFields::m_CumSellTradeValue>("m_CumSellTradeValue")),
    NoDump(Int64<&TraderLimitResponseRecFields::m_CumNetTradeValue>("m_CumNetTradeValue")),
    NoDump(Int64<&TraderLimitResponseRecFields::m_CumGrossTradeValue>("m_CumGrossTradeValue")),
};
inline constexpr MessageLayout kTraderLimitResponseRecLayout{"TTraderLimitResponseRec",
                                                             kTraderLimitResponseRecFields};
static_assert(FixedWireSize(kTraderLimitResponseRecFields) == 102);
class TTraderLimitResponseRec final
    : public MessageOf<TraderLimitResponseRecFields, kTraderLimitResponseRecLayout> {};

struct TraderLimitResponseFields {
    int16_t m_NoOfProducts = 0;
    int32_t m_LmDate = 0;
    int32_t m_LmTime = 0;
};
inline constexpr FieldDesc kTraderLimitResponseFields[] = {
    Short<&TraderLimitResponseFields::m_NoOfProducts>("m_NoOfProducts"),
    Long<&TraderLimitResponseFields::m_LmDate>("m_LmDate"),
    Long<&TraderLimitResponseFields::m_LmTime>("m_LmTime"),
};
inline constexpr MessageLayout kTraderLimitResponseLayout{"TTraderLimitResponse",
                                                          kTraderLimitResponseFields};
class TTraderLimitResponse final
    : public ListMessage<MessageOf<TraderLimitResponseFields, kTraderLimitResponseLayout>,
                         TTraderLimitResponseRec, &TraderLimitResponseFields::m_NoOfProducts,
                         PackEntries::Held, false, 100> {};

}  // namespace pelk::common
