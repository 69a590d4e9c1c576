/*
 * Defines two fixed-layout structs, one for an order and one for a trade, and pins their layout
 * with compile-time checks. Each groups its leading texts first and its numbers after them, so
 * that every number falls on its natural alignment and the compiler inserts no hidden padding. The
 * static_asserts after each struct fix its size and the offset of nearly every field, so
 * inserting, resizing or reordering a field stops the build instead of shifting the data. The
 * structs have no methods and no initialisers: a plain local variable starts with indeterminate
 * bytes, and value-initialising it with {} zeroes the fields.
 */
#pragma once
// Byte-exact records of the start-of-day download for the order and trade caches: one order of
// "ORDCACHE", "DRORDCACHE" or "SPORDCACHE", one trade of "TRDCACHE" or "DRTRDDWLDCACHE". Texts
// are zero-terminated within their fields; coded fields carry the code-table index. Prices in
// 1/10000. Header-only, no Qt.

#include <cstddef>
#include <cstdint>

namespace pelk::records {

// 328 bytes.
struct OrderCacheRec {
    // The terminator takes one byte of the array, so 19 bytes hold at most 18 characters. The same
    // holds for each text below: a symbol has 12 usable characters.
    char m_OrderID[19];
    char m_ClOrdID[21];
    char m_ExchRefNo[32];
    // The three texts above fill 19 + 21 + 32 = 72 bytes, so the two 16-bit numbers start on an
    // even offset.
    int16_t m_LegNo;
    int16_t m_OrderLegNo;
    char m_OnbehalfOfUser[13];
    char m_LastModifyUserId[13];
    char m_Symbol[13];
    char m_DispSymbol[25];
    // The four texts before this end at 76 + 13 + 13 + 13 + 25 = 140, a multiple of four, so the
    // 32-bit numbers follow without a gap.
    int32_t m_Product;
    int32_t m_CIFCode;
    int32_t m_ExDestination;
    int32_t m_CashMargin;
    int32_t m_OrderType;
    int32_t m_OrderVerb;
    // With four implied decimals, 123.45 is stored as 1234500, and the largest price an int32_t
    // can hold is 214748.3647.
    int32_t m_Price;
    int32_t m_StopPx;
    int32_t m_MktPercentage;
    int32_t m_TotalQty;
    int32_t m_RemainQty;
    int32_t m_DispQty;
    int32_t m_DispRemain;
    int32_t m_ExecutedQty;
    int32_t m_AvgPrice;
    int32_t m_MinQty;
    int32_t m_TimeInForce;
    int32_t m_ExpiryDate;
    int32_t m_RejectionCode;
    int32_t m_OrderStatus;
    int32_t m_SubOrderStatus;
    char m_AccountNo[16];
    int32_t m_SettlementNo;
    char m_Referenceid[24];
    int32_t m_ExchLmDate;
    int32_t m_ExchLmTime;
    int32_t m_LastModifiedDate;
    // Offset 280 is a multiple of eight, as a 64-bit number needs. Adding a single 32-bit field
    // above would make a typical 64-bit compiler insert four bytes of padding here.
    int64_t m_EightByteValue;  // the order's time stamp, from which a download resumes
    char m_ExtraText[16];      // the settlor; a single blank when empty
    int32_t m_BrokerType;
    // Room for 19 characters: a one-digit index, the dash and a full 12-character symbol take 14.
    char m_Key[20];  // "<product index>-<symbol>"
};
// The fields add up to exactly 328 bytes, itself a multiple of eight, so there is no padding at
// the end either.
static_assert(sizeof(OrderCacheRec) == 328);
static_assert(offsetof(OrderCacheRec, m_ClOrdID) == 19);
static_assert(offsetof(OrderCacheRec, m_ExchRefNo) == 40);
static_assert(offsetof(OrderCacheRec, m_LegNo) == 72);
static_assert(offsetof(OrderCacheRec, m_OrderLegNo) == 74);
static_assert(offsetof(OrderCacheRec, m_OnbehalfOfUser) == 76);
static_assert(offsetof(OrderCacheRec, m_LastModifyUserId) == 89);
static_assert(offsetof(OrderCacheRec, m_Symbol) == 102);
static_assert(offsetof(OrderCacheRec, m_DispSymbol) == 115);
static_assert(offsetof(OrderCacheRec, m_Product) == 140);
static_assert(offsetof(OrderCacheRec, m_CIFCode) == 144);
static_assert(offsetof(OrderCacheRec, m_ExDestination) == 148);
static_assert(offsetof(OrderCacheRec, m_CashMargin) == 152);
static_assert(offsetof(OrderCacheRec, m_OrderType) == 156);
static_assert(offsetof(OrderCacheRec, m_OrderVerb) == 160);
static_assert(offsetof(OrderCacheRec, m_Price) == 164);
static_assert(offsetof(OrderCacheRec, m_StopPx) == 168);
static_assert(offsetof(OrderCacheRec, m_MktPercentage) == 172);
static_assert(offsetof(OrderCacheRec, m_TotalQty) == 176);
static_assert(offsetof(OrderCacheRec, m_RemainQty) == 180);
static_assert(offsetof(OrderCacheRec, m_DispQty) == 184);
static_assert(offsetof(OrderCacheRec, m_DispRemain) == 188);
static_assert(offsetof(OrderCacheRec, m_ExecutedQty) == 192);
static_assert(offsetof(OrderCacheRec, m_AvgPrice) == 196);
static_assert(offsetof(OrderCacheRec, m_MinQty) == 200);
static_assert(offsetof(OrderCacheRec, m_TimeInForce) == 204);
static_assert(offsetof(OrderCacheRec, m_ExpiryDate) == 208);
static_assert(offsetof(OrderCacheRec, m_RejectionCode) == 212);
static_assert(offsetof(OrderCacheRec, m_OrderStatus) == 216);
static_assert(offsetof(OrderCacheRec, m_SubOrderStatus) == 220);
static_assert(offsetof(OrderCacheRec, m_AccountNo) == 224);
static_assert(offsetof(OrderCacheRec, m_SettlementNo) == 240);
static_assert(offsetof(OrderCacheRec, m_Referenceid) == 244);
static_assert(offsetof(OrderCacheRec, m_ExchLmDate) == 268);
static_assert(offsetof(OrderCacheRec, m_ExchLmTime) == 272);
static_assert(offsetof(OrderCacheRec, m_LastModifiedDate) == 276);
static_assert(offsetof(OrderCacheRec, m_EightByteValue) == 280);
static_assert(offsetof(OrderCacheRec, m_ExtraText) == 288);
static_assert(offsetof(OrderCacheRec, m_BrokerType) == 304);
static_assert(offsetof(OrderCacheRec, m_Key) == 308);

// 280 bytes.
struct TradeCacheRec {
    char m_OrderID[19];
    char m_TradeId[19];
    // One byte shorter than the field of the same name in OrderCacheRec, so a text that fills the
    // order's field does not fit here with its terminator.
    char m_ExchRefNo[31];
    char m_ExchTradeRefNo[31];
    char m_OnbehalfOfUser[13];
    char m_LastModifyUserId[13];
    char m_Symbol[13];
    char m_DispSymbol[25];
    int32_t m_Product;
    int32_t m_CIFCode;
    int32_t m_ExDestination;
    int32_t m_OrderVerb;
    int32_t m_TradeQty;
    int32_t m_TradePrice;
    int32_t m_TotalTradedToday;
    int32_t m_CashMargin;
    int32_t m_settlNo;
    int32_t m_Brokerage;
    int32_t m_ExchLmDate;
    int32_t m_ExchLmTime;
    int32_t m_LastModifiedDate;
    // Lies at offset 216, again a multiple of eight; the eight texts above take 164 bytes and the
    // thirteen 32-bit numbers 52.
    int64_t m_EightByteValue;
    char m_ExtraText[13];
    char m_ContractorId[13];
    // Takes up offsets 250 and 251 explicitly. The two 13-byte texts before it end at 250, and the
    // next 32-bit number has to start at 252, so the compiler would otherwise add these two bytes
    // unseen.
    char Reserved250[2];
    int32_t m_BrokerType;
    char m_Referenceid[24];
};
// The last text starts at 256 and is 24 bytes long, which gives 280, a multiple of eight, with
// nothing added at the end.
static_assert(sizeof(TradeCacheRec) == 280);
static_assert(offsetof(TradeCacheRec, m_TradeId) == 19);
static_assert(offsetof(TradeCacheRec, m_ExchRefNo) == 38);
static_assert(offsetof(TradeCacheRec, m_ExchTradeRefNo) == 69);
static_assert(offsetof(TradeCacheRec, m_OnbehalfOfUser) == 100);
static_assert(offsetof(TradeCacheRec, m_LastModifyUserId) == 113);
static_assert(offsetof(TradeCacheRec, m_Symbol) == 126);
static_assert(offsetof(TradeCacheRec, m_DispSymbol) == 139);
static_assert(offsetof(TradeCacheRec, m_Product) == 164);
static_assert(offsetof(TradeCacheRec, m_CIFCode) == 168);
static_assert(offsetof(TradeCacheRec, m_ExDestination) == 172);
static_assert(offsetof(TradeCacheRec, m_OrderVerb) == 176);
static_assert(offsetof(TradeCacheRec, m_TradeQty) == 180);
static_assert(offsetof(TradeCacheRec, m_TradePrice) == 184);
static_assert(offsetof(TradeCacheRec, m_TotalTradedToday) == 188);
static_assert(offsetof(TradeCacheRec, m_CashMargin) == 192);
static_assert(offsetof(TradeCacheRec, m_settlNo) == 196);
static_assert(offsetof(TradeCacheRec, m_Brokerage) == 200);
static_assert(offsetof(TradeCacheRec, m_ExchLmDate) == 204);
static_assert(offsetof(TradeCacheRec, m_ExchLmTime) == 208);
static_assert(offsetof(TradeCacheRec, m_LastModifiedDate) == 212);
static_assert(offsetof(TradeCacheRec, m_EightByteValue) == 216);
static_assert(offsetof(TradeCacheRec, m_ExtraText) == 224);
static_assert(offsetof(TradeCacheRec, m_ContractorId) == 237);
static_assert(offsetof(TradeCacheRec, m_BrokerType) == 252);
static_assert(offsetof(TradeCacheRec, m_Referenceid) == 256);

}  // namespace pelk::records
