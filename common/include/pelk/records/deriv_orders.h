#pragma once
// Byte-exact records that the derivative order components publish for the derivative and spread
// order caches, the derivative trade book and the position caches: one layout per topic (the
// DerivEntry layouts; StockOrders and MatchOrders convert to them before they publish on these
// topics). Texts are zero-terminated within their fields; coded fields carry the code-table index.
// Prices in 1/10000. Header-only, no Qt.

#include <cstddef>
#include <cstdint>

namespace pelk::records {

// "DRORDADDCHE", "DRSPORDADDCHE", 224 bytes: an order added (or its add rejected).
struct DerivOrderCacheRec {
    char m_PelkOrderID[19];
    char m_SecondaryOrderID[21];
    char m_ClOrdID[21];
    char m_ClientID[13];
    int16_t m_LegNo;
    int16_t m_OrderLegNo;
    char m_Symbol[14];
    int32_t m_Product;
    int32_t m_CIFCode;
    int32_t m_ExDestination;
    int32_t m_CashMargin;
    int32_t m_OrderType;
    int32_t m_OrderVerb;
    int32_t m_Price;
    int32_t m_StopPx;
    int32_t m_MktProtection;
    int32_t m_OrderQty;
    int32_t m_LeavesQty;
    int32_t m_CumQty;
    int32_t m_MaxFloor;
    int32_t m_MinQty;
    int32_t m_ExecInst;
    int32_t m_Capacity;
    int32_t m_TimeInForce;
    int32_t m_ExpiryDate;
    int32_t m_ExchSubDate;
    int32_t m_RejectCode;
    int32_t m_OrderStatus;
    int32_t m_SubOrderStatus;
    int32_t m_ExchgLMDate;
    int32_t m_ExchgLMTime;
    int32_t m_LastTransDate;
    int64_t m_TimeStamp;
    char m_Text12[24];  // the settlor
};
static_assert(sizeof(DerivOrderCacheRec) == 224);
static_assert(offsetof(DerivOrderCacheRec, m_SecondaryOrderID) == 19);
static_assert(offsetof(DerivOrderCacheRec, m_ClOrdID) == 40);
static_assert(offsetof(DerivOrderCacheRec, m_ClientID) == 61);
static_assert(offsetof(DerivOrderCacheRec, m_LegNo) == 74);
static_assert(offsetof(DerivOrderCacheRec, m_OrderLegNo) == 76);
static_assert(offsetof(DerivOrderCacheRec, m_Symbol) == 78);
static_assert(offsetof(DerivOrderCacheRec, m_Product) == 92);
static_assert(offsetof(DerivOrderCacheRec, m_CIFCode) == 96);
static_assert(offsetof(DerivOrderCacheRec, m_ExDestination) == 100);
static_assert(offsetof(DerivOrderCacheRec, m_CashMargin) == 104);
static_assert(offsetof(DerivOrderCacheRec, m_OrderType) == 108);
static_assert(offsetof(DerivOrderCacheRec, m_OrderVerb) == 112);
static_assert(offsetof(DerivOrderCacheRec, m_Price) == 116);
static_assert(offsetof(DerivOrderCacheRec, m_StopPx) == 120);
static_assert(offsetof(DerivOrderCacheRec, m_MktProtection) == 124);
static_assert(offsetof(DerivOrderCacheRec, m_OrderQty) == 128);
static_assert(offsetof(DerivOrderCacheRec, m_LeavesQty) == 132);
static_assert(offsetof(DerivOrderCacheRec, m_CumQty) == 136);
static_assert(offsetof(DerivOrderCacheRec, m_MaxFloor) == 140);
static_assert(offsetof(DerivOrderCacheRec, m_MinQty) == 144);
static_assert(offsetof(DerivOrderCacheRec, m_ExecInst) == 148);
static_assert(offsetof(DerivOrderCacheRec, m_Capacity) == 152);
static_assert(offsetof(DerivOrderCacheRec, m_TimeInForce) == 156);
static_assert(offsetof(DerivOrderCacheRec, m_ExpiryDate) == 160);
static_assert(offsetof(DerivOrderCacheRec, m_ExchSubDate) == 164);
static_assert(offsetof(DerivOrderCacheRec, m_RejectCode) == 168);
static_assert(offsetof(DerivOrderCacheRec, m_OrderStatus) == 172);
static_assert(offsetof(DerivOrderCacheRec, m_SubOrderStatus) == 176);
static_assert(offsetof(DerivOrderCacheRec, m_ExchgLMDate) == 180);
static_assert(offsetof(DerivOrderCacheRec, m_ExchgLMTime) == 184);
static_assert(offsetof(DerivOrderCacheRec, m_LastTransDate) == 188);
static_assert(offsetof(DerivOrderCacheRec, m_TimeStamp) == 192);
static_assert(offsetof(DerivOrderCacheRec, m_Text12) == 200);

// "DRMODACPCHE", "DRSPMODACPCHE", 208 bytes: a modification accepted.
struct DerivModifyCacheRec {
    char m_PelkOrderID[19];
    char m_SecondaryOrderID[21];
    char m_ClOrdID[21];
    char m_ClientID[13];
    int16_t m_LegNo;
    int16_t m_OrderLegNumber;
    char m_Symbol[14];
    int32_t m_Product;
    int32_t m_CIFCode;
    int32_t m_ExDestination;
    int32_t m_CashMargin;
    int32_t m_OrderType;
    int32_t m_OrderVerb;
    int32_t m_Price;
    int32_t m_StopPx;
    int32_t m_OrderQty;
    int32_t m_LeavesQty;
    int32_t m_CumQty;
    int32_t m_MaxFloor;
    int32_t m_MinQty;
    int32_t m_ExecInst;
    int32_t m_Capacity;
    int32_t m_TimeInForce;
    int32_t m_ExpiryDate;
    int32_t m_ExchSubmitDate;
    int32_t m_OrderStatus;
    int32_t m_SubOrderStatus;
    int32_t m_ExchgLMDate;
    int32_t m_ExchgLMTime;
    int32_t m_Date;
    int64_t m_TimeStamp;
    char m_Settlor[16];  // a single blank
};
static_assert(sizeof(DerivModifyCacheRec) == 208);
static_assert(offsetof(DerivModifyCacheRec, m_OrderLegNumber) == 76);
static_assert(offsetof(DerivModifyCacheRec, m_Symbol) == 78);
static_assert(offsetof(DerivModifyCacheRec, m_Product) == 92);
static_assert(offsetof(DerivModifyCacheRec, m_StopPx) == 120);
static_assert(offsetof(DerivModifyCacheRec, m_OrderQty) == 124);
static_assert(offsetof(DerivModifyCacheRec, m_LeavesQty) == 128);
static_assert(offsetof(DerivModifyCacheRec, m_CumQty) == 132);
static_assert(offsetof(DerivModifyCacheRec, m_MaxFloor) == 136);
static_assert(offsetof(DerivModifyCacheRec, m_MinQty) == 140);
static_assert(offsetof(DerivModifyCacheRec, m_ExecInst) == 144);
static_assert(offsetof(DerivModifyCacheRec, m_TimeInForce) == 152);
static_assert(offsetof(DerivModifyCacheRec, m_ExpiryDate) == 156);
static_assert(offsetof(DerivModifyCacheRec, m_ExchSubmitDate) == 160);
static_assert(offsetof(DerivModifyCacheRec, m_OrderStatus) == 164);
static_assert(offsetof(DerivModifyCacheRec, m_SubOrderStatus) == 168);
static_assert(offsetof(DerivModifyCacheRec, m_ExchgLMDate) == 172);
static_assert(offsetof(DerivModifyCacheRec, m_ExchgLMTime) == 176);
static_assert(offsetof(DerivModifyCacheRec, m_Date) == 180);
static_assert(offsetof(DerivModifyCacheRec, m_TimeStamp) == 184);
static_assert(offsetof(DerivModifyCacheRec, m_Settlor) == 192);

// "DRCANACPCHE", "DRSPCANACPCHE", "FOCHEOWN", "FOSPCHEOWN", 208 bytes: a cancellation accepted,
// or the ownership of an order changed.
struct DerivCancelCacheRec {
    char m_PelkOrderID[19];
    char m_SecondaryOrderID[21];
    char m_ClOrdID[21];
    char m_ClientID[13];
    int16_t m_LegNo;
    int16_t m_OrderLegNumber;
    char m_Symbol[14];
    int32_t m_Product;
    int32_t m_CIFCode;
    int32_t m_ExDestination;
    int32_t m_CashMargin;
    int32_t m_OrderType;
    int32_t m_OrderVerb;
    int32_t m_Price;
    int32_t m_StopPx;
    int32_t m_OrderQty;
    int32_t m_LeavesQty;
    int32_t m_CumQty;
    int32_t m_MaxFloor;
    int32_t m_MinQty;
    int32_t m_ExecInst;
    int32_t m_Capacity;
    int32_t m_TimeInForce;
    int32_t m_ExpiryDate;
    int32_t m_OrderStatus;
    int32_t m_SubOrderStatus;
    int32_t m_ExchgLMDate;
    int32_t m_ExchgLMTime;
    int32_t m_Date;
    int32_t m_BrokerType;  // the ownership changes only; 0 on a cancellation
    int64_t m_TimeStamp;
    char m_Settlor[16];  // a single blank
};
static_assert(sizeof(DerivCancelCacheRec) == 208);
static_assert(offsetof(DerivCancelCacheRec, m_Product) == 92);
static_assert(offsetof(DerivCancelCacheRec, m_OrderQty) == 124);
static_assert(offsetof(DerivCancelCacheRec, m_ExpiryDate) == 156);
static_assert(offsetof(DerivCancelCacheRec, m_OrderStatus) == 160);
static_assert(offsetof(DerivCancelCacheRec, m_SubOrderStatus) == 164);
static_assert(offsetof(DerivCancelCacheRec, m_ExchgLMDate) == 168);
static_assert(offsetof(DerivCancelCacheRec, m_ExchgLMTime) == 172);
static_assert(offsetof(DerivCancelCacheRec, m_Date) == 176);
static_assert(offsetof(DerivCancelCacheRec, m_BrokerType) == 180);
static_assert(offsetof(DerivCancelCacheRec, m_TimeStamp) == 184);
static_assert(offsetof(DerivCancelCacheRec, m_Settlor) == 192);

// "DRMODREJCHE", "DRCANREJCHE", "DRSPMODREJCHE", "DRSPCANREJCHE", 112 bytes: a modification or
// a cancellation rejected.
struct DerivRejectCacheRec {
    char m_PelkOrderID[19];
    char m_SecondaryOrderID[21];
    char m_ClOrdID[21];
    char m_ClientID[13];
    int16_t m_LegNo;
    int16_t m_OrderLegNumber;
    int16_t Reserved78;
    int32_t m_RejectCode;
    int32_t m_RejectResponse;
    int32_t m_OrderStatus;
    int32_t m_Date;
    int64_t m_TimeStamp;
    int32_t m_ExchDate;
    int32_t m_ExchTime;
};
static_assert(sizeof(DerivRejectCacheRec) == 112);
static_assert(offsetof(DerivRejectCacheRec, m_ClientID) == 61);
static_assert(offsetof(DerivRejectCacheRec, m_LegNo) == 74);
static_assert(offsetof(DerivRejectCacheRec, m_OrderLegNumber) == 76);
static_assert(offsetof(DerivRejectCacheRec, m_RejectCode) == 80);
static_assert(offsetof(DerivRejectCacheRec, m_RejectResponse) == 84);
static_assert(offsetof(DerivRejectCacheRec, m_OrderStatus) == 88);
static_assert(offsetof(DerivRejectCacheRec, m_Date) == 92);
static_assert(offsetof(DerivRejectCacheRec, m_TimeStamp) == 96);
static_assert(offsetof(DerivRejectCacheRec, m_ExchDate) == 104);
static_assert(offsetof(DerivRejectCacheRec, m_ExchTime) == 108);

// "DRORDTRDNOTF", "SPORDTRDNOTF", 248 bytes: one trade on an order.
struct DerivTradeCacheRec {
    char m_PelkOrderID[19];
    char m_SecondaryOrderID[21];
    char m_ClOrdID[21];
    char m_TradeID[19];
    char m_ExchTrdRefNO[21];
    char m_ClientID[13];
    char m_Symbol[14];
    int32_t m_Product;
    int32_t m_CIFCode;
    int32_t m_ExDestination;
    int32_t m_CashMargin;
    int32_t m_TradePrice;
    int32_t m_AvgTrdPrice;
    int32_t m_TradeQuantity;
    int32_t m_RemainingQty;
    int32_t m_TotalTradedToday;
    int32_t m_OrderType;
    int32_t m_OrderVerb;
    int32_t m_Capacity;
    int32_t m_TimeInForce;
    int32_t m_OrderStatus;
    int32_t m_SettlementNo;
    int32_t m_LastTransDate;
    int64_t m_TimeStamp;
    int32_t m_ExchLMDate;
    int32_t m_ExchLMTime;
    char Reserved208[40];
};
static_assert(sizeof(DerivTradeCacheRec) == 248);
static_assert(offsetof(DerivTradeCacheRec, m_TradeID) == 61);
static_assert(offsetof(DerivTradeCacheRec, m_ExchTrdRefNO) == 80);
static_assert(offsetof(DerivTradeCacheRec, m_ClientID) == 101);
static_assert(offsetof(DerivTradeCacheRec, m_Symbol) == 114);
static_assert(offsetof(DerivTradeCacheRec, m_Product) == 128);
static_assert(offsetof(DerivTradeCacheRec, m_CashMargin) == 140);
static_assert(offsetof(DerivTradeCacheRec, m_TradePrice) == 144);
static_assert(offsetof(DerivTradeCacheRec, m_AvgTrdPrice) == 148);
static_assert(offsetof(DerivTradeCacheRec, m_TradeQuantity) == 152);
static_assert(offsetof(DerivTradeCacheRec, m_RemainingQty) == 156);
static_assert(offsetof(DerivTradeCacheRec, m_TotalTradedToday) == 160);
static_assert(offsetof(DerivTradeCacheRec, m_OrderVerb) == 168);
static_assert(offsetof(DerivTradeCacheRec, m_OrderStatus) == 180);
static_assert(offsetof(DerivTradeCacheRec, m_SettlementNo) == 184);
static_assert(offsetof(DerivTradeCacheRec, m_LastTransDate) == 188);
static_assert(offsetof(DerivTradeCacheRec, m_TimeStamp) == 192);
static_assert(offsetof(DerivTradeCacheRec, m_ExchLMDate) == 200);
static_assert(offsetof(DerivTradeCacheRec, m_ExchLMTime) == 204);

}  // namespace pelk::records
