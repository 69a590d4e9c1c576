#pragma once
// Records of the start-of-day download. Byte-exact for the order and trade caches: one order
// of "ORDCACHE", "DRORDCACHE" or "SPORDCACHE", one trade of "TRDCACHE" or "DRTRDDWLDCACHE". Texts
// are zero-terminated within their fields; coded fields carry the code-table index. Prices in
// 1/10000. Header-only, no Qt.

#include <cstddef>
#include <cstdint>

#include "pelk/records/info_request.h"

namespace pelk::records {

// 328 bytes.
struct OrderCacheRec {
    char m_OrderID[19];
    char m_ClOrdID[21];
    char m_ExchRefNo[32];
    int16_t m_LegNo;
    int16_t m_OrderLegNo;
    char m_OnbehalfOfUser[13];
    char m_LastModifyUserId[13];
    char m_Symbol[13];
    char m_DispSymbol[25];
    int32_t m_Product;
    int32_t m_CIFCode;
    int32_t m_ExDestination;
    int32_t m_CashMargin;
    int32_t m_OrderType;
    int32_t m_OrderVerb;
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
    int64_t m_EightByteValue;  // the order's time stamp, from which a download resumes
    char m_ExtraText[16];      // the settlor; a single blank when empty
    int32_t m_BrokerType;
    char m_Key[20];  // "<product index>-<symbol>"
};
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
    int64_t m_EightByteValue;
    char m_ExtraText[13];
    char m_ContractorId[13];
    char Reserved250[2];
    int32_t m_BrokerType;
    char m_Referenceid[24];
};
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

// ---- The download chain and the instrument information relay ----
//
// Refused blocks. ReplyRouter hands DownLoads every download answer, refused or not, so that
// each stage ends and the chain reaches "SUBSCRIB": a refused "ORBDLDRP", "TRDDLDRP",
// "PRNEWDRP" or "ALTDLDRP" goes out on its own topic as a reply record of the response code
// alone (4 bytes, the code not 0); a refused "CTODDWNP" becomes "CTODFAIL" (4 bytes 0).

// "ORBDLDRQ" and every further order or trade request: 48 bytes.
struct DownloadTriggerRec {
    int32_t QueryType;  // 0 orders, 1 trades
    int32_t Date;       // the date to resume from; 0 to start
    int64_t Value;      // the value to resume from; 0 to start
    char UserText[13];  // not sent
    char ClientId[13];  // the request header's client id
    char Reserved42[6];
};
static_assert(sizeof(DownloadTriggerRec) == 48);
static_assert(offsetof(DownloadTriggerRec, Date) == 4);
static_assert(offsetof(DownloadTriggerRec, Value) == 8);
static_assert(offsetof(DownloadTriggerRec, UserText) == 16);
static_assert(offsetof(DownloadTriggerRec, ClientId) == 29);
static_assert(offsetof(DownloadTriggerRec, Reserved42) == 42);

// "ALTDWNLD": one downloaded alert, 1032 bytes. The message is the alert's packed text of at
// most 1023 bytes; the bytes after it are zero.
struct AlertMessageRec {
    int32_t AlertType;  // the alert type table's index
    char Message[1028];
};
static_assert(sizeof(AlertMessageRec) == 1032);
static_assert(offsetof(AlertMessageRec, Message) == 4);

// "UIINSINFREP": 37 integers (17 of the instrument, 20 of the statistics), then 15 texts.
struct InstrumentInfoReplyRec {
    int32_t ExchToken, FaceValue, TickSize, LotSize, PriceFilterHigh, PriceFilterLow, BCStartDate,
        BCEndDate, ExDate, NDStartDate, NDEndDate, Recdate, CeilingQty, IssuedQty, ListDate,
        ForeignPct, IssuedPrice;
    int32_t WToDHPrice, WToDLPrice, WToDNoTrds, WToDVolume, MToDHPrice, MToDLPrice, MToDNoTrds,
        MToDVolume, YToDHPrice, YToDLPrice, YToDNoTrds, YToDVolume, twleMHPrice, twleMDdLPrice,
        twleMNoTrds, twleMVolume, allTimeHPrice, allTimeDdLPrice, allTimeNoTrds, allTimeVolume;
    char16_t* SecurityName;
    char16_t* Purpose;
    char16_t* Series;
    char16_t* ISINCode;
    char16_t* ExchInsStat;
    char16_t* InsRemark1;
    char16_t* InsRemark2;
    char16_t* InsRemark3;
    char16_t* ParValue;  // number texts from here on
    char16_t* ForeignHolding;
    char16_t* WToDTurnover;
    char16_t* MToDTurnover;
    char16_t* YToDTurnover;
    char16_t* twleMTurnover;
    char16_t* allTimeTurnover;
};
using InstrumentInfoRec = InstrumentInfoReplyRec;
static_assert(offsetof(InstrumentInfoReplyRec, IssuedPrice) == 64);
static_assert(offsetof(InstrumentInfoReplyRec, allTimeVolume) == 144);
static_assert(offsetof(InstrumentInfoReplyRec, SecurityName) == 152);
static_assert(sizeof(InstrumentInfoReplyRec) == 272);

// "UIINSFOREP": 16 integers, then 18 texts.
struct ContractDetailsReplyRec {
    int32_t ExpiryDate, StrikePrice, ExchTokenNo, TickSize, PriceFilterHigh, PriceFilterLow,
        PriceQuotationUnits, CarryFrwdMrgnPct, IntraDayMrgnPct, GrossExpMrgnPct, TenderStartDate,
        TenderEndDate, AdditionalBuyMargin, AdditionalSellMargin, TenderBuyMargin, TenderSellMargin;
    char16_t* ExchID;
    char16_t* UnderlyngSymbol;
    char16_t* InstrumentType;
    char16_t* OptionType;
    char16_t* LotQty;  // number text
    char16_t* QtyMultiplier;
    char16_t* PriceQuotationMetric;
    char16_t* MaxOrderSize;
    char16_t* MaxOrderValue;
    char16_t* SpecialBuyMargin;
    char16_t* SpecialSellMargin;
    char16_t* TotalMargin;
    char16_t* PriceMultiplier;
    char16_t* PriceUnit;
    char16_t* QtyUnit;
    char16_t* DeliveryUnit;
    char16_t* ImSpreadBenefitFlag;  // one character
    char16_t* CostPerTick;
};
using ContractInfoRec = ContractDetailsReplyRec;
static_assert(offsetof(ContractDetailsReplyRec, ExchID) == 64);
static_assert(sizeof(ContractDetailsReplyRec) == 208);

// "UIFOSPRES": 4 integers, then 4 texts.
struct SpreadContractReplyRec {
    int32_t ExchangeID;
    int32_t ReferencePrice;
    int32_t LowRange;
    int32_t HighRange;
    char16_t* Status;  // one character, a blank for none
    char16_t* FirstLeg;
    char16_t* SecondLeg;
    char16_t* UnderLyingCode;
};
using SpreadContractInfoRec = SpreadContractReplyRec;
static_assert(sizeof(SpreadContractReplyRec) == 48);

}  // namespace pelk::records
