#pragma once
// Records of the order road: the entry windows' add, modify, cancel, convert and bulk delete
// requests to the order components, the investor books' old-order record, and the byte-exact
// records that StockOrders publishes for the order caches. Coded fields carry the position of
// the chosen name in the main program's code tables. Prices in 1/10000. Header-only, no Qt.

#include <cstddef>
#include <cstdint>

namespace pelk::records {

// "EQORADRQ", "DRORADRQ", "PMORADRQ".
struct OrderAddRec {
    int32_t Quantity;
    int32_t SegmentNo;       // 2 equity, 5 equity derivatives, 1/8 currency, 0/9 commodity, 7 IPO
    int32_t InstrumentKind;  // always 8
    int32_t DisclosedQty;
    int32_t MinFillQty;
    int32_t Price;
    int32_t TriggerPrice;
    int32_t ProtectionPct;  // hundredths of a percent
    int32_t OrderType;
    int32_t FillType;
    int32_t Exchange;
    int32_t Settlement;
    int32_t Side;
    int32_t PriceConfirmed;  // 1 normally, 0 when re-sent after the price warning
    int32_t BulkFlag;        // 1 from the bulk order window
    int32_t ValidityDate;    // yyyymmdd of a GTD order, else 0
    char16_t* InvestorId;
    char16_t* Symbol;
    char16_t* SettlorOrClass;
    char16_t* ShortSellRef;
};

// "EQORMORQ", "DRORMORQ", "PMORMORQ".
struct OrderModifyRec {
    int32_t Settlement;
    int32_t OrderType;
    int32_t Side;
    int32_t Price;
    int32_t TriggerPrice;
    int32_t ProtectionPct;
    int32_t Quantity;
    int32_t PendingQty;
    int32_t ExecutedQty;
    int32_t DisclosedQty;
    int32_t MinFillQty;
    int32_t Exchange;
    int32_t FillType;
    int32_t Reserved;  // always 0
    int32_t SegmentNo;
    int32_t ExchangeCode;
    int32_t LastModDate;
    int32_t PriceConfirmed;
    int32_t ValidityDate;
    char16_t* OrderTimestamp;  // decimal text of a 64-bit number
    char16_t* ReferenceId;
    char16_t* OrderRef;
    char16_t* InvestorId;
    char16_t* Symbol;
};

// "EQORCARQ", "DRORCARQ", "PMORCARQ".
struct OrderCancelRec {
    int32_t OrderDate;  // yyyymmdd of the order's last change
    int32_t SegmentNo;
    int32_t SpreadFlag;  // 1 from the spread order books
    char16_t* InvestorID;
    char16_t* OrderRefNo;
    char16_t* LastModTime;  // decimal digits hhmmss, empty reads as 0
};

// "CONVDELV": the conversion window -> StockOrders.
struct ConvertDeliveryRec {
    int32_t SegmentNo;
    int32_t KindNo;  // 0 equity, 8 otherwise
    int32_t ExchangeNo;
    int32_t VerbNo;  // 0 buy, 1 sell
    int32_t ConvertQty;
    int32_t ForcedFlag;  // always 0
    char16_t* SymbolText;
    char16_t* ClientCode;
    char16_t* SpareText;  // null; not read
};
using ConvertRequestRec = ConvertDeliveryRec;

// "BULKDLRQ": positions and the bulk delete window -> StockOrders.
struct BulkDeleteRec {
    int32_t ExchangeIndex;  // 5 and 6: all exchanges
    int32_t Action;         // 1 cancel pending orders, 2 square off
    int32_t PositionKind;   // 3: all
    int32_t ProductIndex;
    int32_t BoardIndex;  // 6: all
    int32_t SideIndex;   // 5 and 6: no side
    char16_t* InvestorID;
    char16_t* SymbolKey;  // empty: every instrument of the investor
};

// "DRBULKDLRQ": a derivative bulk deletion -> DerivEntry. No window writes it yet; the fields
// DerivEntry reads are named, the others reserved.
struct DerivBulkDeleteRec {
    int32_t ExchangeIndex;
    int32_t Reserved4;
    int32_t Reserved8;
    int32_t SideIndex;
    int32_t PositionKind;
    int32_t CollectFlag;  // order collect flag: 0 "Y", 1 "N"
    int32_t Action;       // bulk delete action index
    char16_t* InvestorID;
    char16_t* DealerID;
    char16_t* Reserved36;
    char16_t* SymbolText;  // sent as given, no unique-symbol lookup
};
static_assert(sizeof(DerivBulkDeleteRec) == 64);

// "EXORDERRQ": the exercise window -> ExerciseDesk.
struct ExerciseRequestRec {
    int32_t Action;  // 0 new, 1 change of a pending request, 2 cancellation
    int32_t ProductIndex;
    int32_t CodeNumber;  // not read
    int32_t ExchangeIndex;
    int32_t ExerciseType;  // 1 exercise, 2 do not exercise
    int32_t Quantity;
    int32_t PendingNumber1;  // not read
    int32_t PendingNumber2;  // not read
    char16_t* ClientOrderRef;
    char16_t* OrderId;  // a blank for a new request
    char16_t* ClientId;
    char16_t* ContractCode;
};
using ExerciseOrderRec = ExerciseRequestRec;
static_assert(sizeof(ExerciseRequestRec) == 64);

// "BACKUPTRD": the main window -> StockTradeBook, DerivTradeBook.
struct TradeBackupRec {
    char16_t* FilePath;
    char16_t* Delimiter;
};

// "EQORMOINVRQ", "DRINVORMORQ", "DRSPINVORMORQ": an order queried from the server, sent from
// the investor books before a modify or cancel of it.
struct InvestorOrderRec {
    int16_t rec_Word0;
    int16_t rec_Word2;
    int32_t rec_InstrumentType;  // the order's market segment number
    int32_t rec_InstrumentKind;
    int32_t rec_Exchange;
    int32_t rec_Product;
    int32_t rec_OrderType;
    int32_t rec_BuySell;
    int32_t rec_Price;
    int32_t rec_TriggerPrice;
    int32_t rec_Percentage;
    int32_t rec_TotalQty;
    int32_t rec_PendingQty;
    int32_t rec_ExecutedQty;
    int32_t rec_DisclosedQty;
    int32_t rec_MinQty;
    int32_t rec_BrokerType;
    int32_t rec_Long64;
    int32_t rec_Long68;
    int32_t rec_FillType;
    int32_t rec_ValidityDate;
    int32_t rec_Long80;
    int32_t rec_RejectCode;
    int32_t rec_Status;
    int32_t rec_SubStatus;
    int32_t rec_OrderDate;
    char16_t* rec_OrderTime;  // digits of a 64-bit number
    char16_t* rec_OrderRefNo;
    char16_t* rec_ExchRefNo;
    char16_t* rec_Text112;
    char16_t* rec_ReferenceId;
    char16_t* rec_InvestorId;
    char16_t* rec_Symbol;
    char16_t* rec_Settlor;
};

// ---- Byte-exact records of StockOrders for the order caches ----

// "ORDADDCHE" (and, converted, "DRORDADDCHE"), 272 bytes.
struct OrderAddCacheRec {
    char m_PelkOrderID[19];
    char m_SecondaryOrderID[31];
    char m_OrderID[21];
    char m_Referenceid[21];
    char m_ClientID[14];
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
    int32_t m_ExchSubmitDate;
    int32_t m_RejectCode;
    int32_t m_OrderStatus;
    int32_t m_SubOrderStatus;
    int32_t m_ExchgLMDate;
    int32_t m_ExchgLMTime;
    int32_t m_LastTransDate;
    int64_t m_Timestamp;
    char m_Settid[16];
    int32_t m_BrokerType;
    char m_ProductKey[20];  // "%s-%s" of the product and the unique symbol; empty for a rejection
};
static_assert(sizeof(OrderAddCacheRec) == 272);
static_assert(offsetof(OrderAddCacheRec, m_SecondaryOrderID) == 19);
static_assert(offsetof(OrderAddCacheRec, m_OrderID) == 50);
static_assert(offsetof(OrderAddCacheRec, m_Referenceid) == 71);
static_assert(offsetof(OrderAddCacheRec, m_ClientID) == 92);
static_assert(offsetof(OrderAddCacheRec, m_LegNo) == 106);
static_assert(offsetof(OrderAddCacheRec, m_OrderLegNo) == 108);
static_assert(offsetof(OrderAddCacheRec, m_Symbol) == 110);
static_assert(offsetof(OrderAddCacheRec, m_Product) == 124);
static_assert(offsetof(OrderAddCacheRec, m_CIFCode) == 128);
static_assert(offsetof(OrderAddCacheRec, m_ExDestination) == 132);
static_assert(offsetof(OrderAddCacheRec, m_CashMargin) == 136);
static_assert(offsetof(OrderAddCacheRec, m_OrderType) == 140);
static_assert(offsetof(OrderAddCacheRec, m_OrderVerb) == 144);
static_assert(offsetof(OrderAddCacheRec, m_Price) == 148);
static_assert(offsetof(OrderAddCacheRec, m_StopPx) == 152);
static_assert(offsetof(OrderAddCacheRec, m_MktProtection) == 156);
static_assert(offsetof(OrderAddCacheRec, m_OrderQty) == 160);
static_assert(offsetof(OrderAddCacheRec, m_LeavesQty) == 164);
static_assert(offsetof(OrderAddCacheRec, m_CumQty) == 168);
static_assert(offsetof(OrderAddCacheRec, m_MaxFloor) == 172);
static_assert(offsetof(OrderAddCacheRec, m_MinQty) == 176);
static_assert(offsetof(OrderAddCacheRec, m_ExecInst) == 180);
static_assert(offsetof(OrderAddCacheRec, m_Capacity) == 184);
static_assert(offsetof(OrderAddCacheRec, m_TimeInForce) == 188);
static_assert(offsetof(OrderAddCacheRec, m_ExpiryDate) == 192);
static_assert(offsetof(OrderAddCacheRec, m_ExchSubmitDate) == 196);
static_assert(offsetof(OrderAddCacheRec, m_RejectCode) == 200);
static_assert(offsetof(OrderAddCacheRec, m_OrderStatus) == 204);
static_assert(offsetof(OrderAddCacheRec, m_SubOrderStatus) == 208);
static_assert(offsetof(OrderAddCacheRec, m_ExchgLMDate) == 212);
static_assert(offsetof(OrderAddCacheRec, m_ExchgLMTime) == 216);
static_assert(offsetof(OrderAddCacheRec, m_LastTransDate) == 220);
static_assert(offsetof(OrderAddCacheRec, m_Timestamp) == 224);
static_assert(offsetof(OrderAddCacheRec, m_Settid) == 232);
static_assert(offsetof(OrderAddCacheRec, m_BrokerType) == 248);
static_assert(offsetof(OrderAddCacheRec, m_ProductKey) == 252);

// "ORDACPCHE" (and, converted, "DRMODACPCHE"), 256 bytes.
struct OrderModifyCacheRec {
    char m_PelkOrderID[19];
    char m_SecondaryOrderID[31];
    char m_ClOrdID[21];
    char m_ClientID[13];
    int16_t m_LegNo;
    int16_t m_OrderLegNumber;
    char m_Symbol[16];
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
    char m_Referenceid[24];
    int32_t m_Date;
    int32_t Reserved220;
    int64_t m_Timestamp;
    char Reserved232[24];
};
static_assert(sizeof(OrderModifyCacheRec) == 256);
static_assert(offsetof(OrderModifyCacheRec, m_ClOrdID) == 50);
static_assert(offsetof(OrderModifyCacheRec, m_ClientID) == 71);
static_assert(offsetof(OrderModifyCacheRec, m_LegNo) == 84);
static_assert(offsetof(OrderModifyCacheRec, m_OrderLegNumber) == 86);
static_assert(offsetof(OrderModifyCacheRec, m_Symbol) == 88);
static_assert(offsetof(OrderModifyCacheRec, m_Product) == 104);
static_assert(offsetof(OrderModifyCacheRec, m_SubOrderStatus) == 180);
static_assert(offsetof(OrderModifyCacheRec, m_ExchgLMDate) == 184);
static_assert(offsetof(OrderModifyCacheRec, m_ExchgLMTime) == 188);
static_assert(offsetof(OrderModifyCacheRec, m_Referenceid) == 192);
static_assert(offsetof(OrderModifyCacheRec, m_Date) == 216);
static_assert(offsetof(OrderModifyCacheRec, m_Timestamp) == 224);
static_assert(offsetof(OrderModifyCacheRec, Reserved232) == 232);

// "ORDCANCACHE", "ORDCHEOW" (and, converted, "DRCANACPCHE", "FOCHEOWN"), 248 bytes.
struct OrderCancelCacheRec {
    char m_PelkOrderID[19];
    char m_SecondaryOrderID[31];
    char m_ClOrdID[21];
    char m_ClientID[13];
    int16_t m_LegNo;
    int16_t m_OrderLegNumber;
    char m_Symbol[16];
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
    int32_t m_OrderStatus;  // always 12 for an ownership change
    int32_t m_SubOrderStatus;
    char m_Referenceid[24];
    int32_t m_ExchgLMDate;
    int32_t m_ExchgLMTime;
    int32_t m_Date;
    int64_t m_Timestamp;
    char Blank224[16];  // " "
    int32_t m_BrokerType;
    int32_t Reserved244;
};
static_assert(sizeof(OrderCancelCacheRec) == 248);
static_assert(offsetof(OrderCancelCacheRec, m_Symbol) == 88);
static_assert(offsetof(OrderCancelCacheRec, m_Product) == 104);
static_assert(offsetof(OrderCancelCacheRec, m_SubOrderStatus) == 176);
static_assert(offsetof(OrderCancelCacheRec, m_Referenceid) == 180);
static_assert(offsetof(OrderCancelCacheRec, m_ExchgLMDate) == 204);
static_assert(offsetof(OrderCancelCacheRec, m_ExchgLMTime) == 208);
static_assert(offsetof(OrderCancelCacheRec, m_Date) == 212);
static_assert(offsetof(OrderCancelCacheRec, m_Timestamp) == 216);
static_assert(offsetof(OrderCancelCacheRec, Blank224) == 224);
static_assert(offsetof(OrderCancelCacheRec, m_BrokerType) == 240);

// "ORDREJCHE" (and, converted, "DRMODREJCHE"), 152 bytes.
struct OrderRejectCacheRec {
    char m_PelkOrderID[19];
    char m_SecondaryOrderID[21];
    char m_ClOrdID[21];
    char m_ClientID[13];
    int16_t m_LegNo;
    int16_t m_OrderLegNumber;
    int16_t Reserved78;
    int32_t m_RejectCode;
    int32_t m_RejectResponse;  // 1 a modification was rejected, otherwise a cancellation
    int32_t m_OrderStatus;
    int32_t m_Date;
    int64_t m_Timestamp;
    char Reserved104[24];
    int32_t m_ExchDate;
    int32_t m_ExchTime;
    char m_Settid[16];
};
static_assert(sizeof(OrderRejectCacheRec) == 152);
static_assert(offsetof(OrderRejectCacheRec, m_SecondaryOrderID) == 19);
static_assert(offsetof(OrderRejectCacheRec, m_ClOrdID) == 40);
static_assert(offsetof(OrderRejectCacheRec, m_ClientID) == 61);
static_assert(offsetof(OrderRejectCacheRec, m_LegNo) == 74);
static_assert(offsetof(OrderRejectCacheRec, m_OrderLegNumber) == 76);
static_assert(offsetof(OrderRejectCacheRec, m_RejectCode) == 80);
static_assert(offsetof(OrderRejectCacheRec, m_RejectResponse) == 84);
static_assert(offsetof(OrderRejectCacheRec, m_OrderStatus) == 88);
static_assert(offsetof(OrderRejectCacheRec, m_Date) == 92);
static_assert(offsetof(OrderRejectCacheRec, m_Timestamp) == 96);
static_assert(offsetof(OrderRejectCacheRec, m_ExchDate) == 128);
static_assert(offsetof(OrderRejectCacheRec, m_ExchTime) == 132);
static_assert(offsetof(OrderRejectCacheRec, m_Settid) == 136);

// "ORDTRDNOTF" (and, converted, "DRORDTRDNOTF", "SPORDTRDNOTF"), 272 bytes: one trade.
struct TradeNoticeRec {
    char m_PelkOrderCode[19];
    char m_ExchangeOrderNo[31];
    char m_ClOrdID[21];
    char m_PelkTradeNo[19];
    char m_ExchangeTradeNo[31];
    char m_OnBehalfOfUser[13];
    char m_Symbol[14];
    int32_t m_Product;
    int32_t m_CIFCode;
    int32_t m_Exchange;
    int32_t m_CashMargin;
    int32_t m_TradePrice;
    int32_t m_AvgPrice;
    int32_t m_TradeQuantity;
    int32_t m_LeavesQty;
    int32_t m_CumQty;
    int32_t m_OrderType;
    int32_t m_OrderVerb;
    int32_t m_Capacity;
    int32_t m_TimeInForce;
    int32_t m_OrderStatus;
    int32_t m_SettlementNo;
    int32_t m_TransDate;
    int32_t Reserved212;
    int64_t m_Timestamp;  // the reference number
    int32_t m_ExchgLMDate;
    int32_t m_ExchgLMTime;
    char m_Settid[16];
    int32_t m_BrokerType;
    char m_ContractorId[20];
};
static_assert(sizeof(TradeNoticeRec) == 272);
static_assert(offsetof(TradeNoticeRec, m_ExchangeOrderNo) == 19);
static_assert(offsetof(TradeNoticeRec, m_ClOrdID) == 50);
static_assert(offsetof(TradeNoticeRec, m_PelkTradeNo) == 71);
static_assert(offsetof(TradeNoticeRec, m_ExchangeTradeNo) == 90);
static_assert(offsetof(TradeNoticeRec, m_OnBehalfOfUser) == 121);
static_assert(offsetof(TradeNoticeRec, m_Symbol) == 134);
static_assert(offsetof(TradeNoticeRec, m_Product) == 148);
static_assert(offsetof(TradeNoticeRec, m_CIFCode) == 152);
static_assert(offsetof(TradeNoticeRec, m_Exchange) == 156);
static_assert(offsetof(TradeNoticeRec, m_CashMargin) == 160);
static_assert(offsetof(TradeNoticeRec, m_TradePrice) == 164);
static_assert(offsetof(TradeNoticeRec, m_AvgPrice) == 168);
static_assert(offsetof(TradeNoticeRec, m_TradeQuantity) == 172);
static_assert(offsetof(TradeNoticeRec, m_LeavesQty) == 176);
static_assert(offsetof(TradeNoticeRec, m_CumQty) == 180);
static_assert(offsetof(TradeNoticeRec, m_OrderType) == 184);
static_assert(offsetof(TradeNoticeRec, m_OrderVerb) == 188);
static_assert(offsetof(TradeNoticeRec, m_Capacity) == 192);
static_assert(offsetof(TradeNoticeRec, m_TimeInForce) == 196);
static_assert(offsetof(TradeNoticeRec, m_OrderStatus) == 200);
static_assert(offsetof(TradeNoticeRec, m_SettlementNo) == 204);
static_assert(offsetof(TradeNoticeRec, m_TransDate) == 208);
static_assert(offsetof(TradeNoticeRec, m_Timestamp) == 216);
static_assert(offsetof(TradeNoticeRec, m_ExchgLMDate) == 224);
static_assert(offsetof(TradeNoticeRec, m_ExchgLMTime) == 228);
static_assert(offsetof(TradeNoticeRec, m_Settid) == 232);
static_assert(offsetof(TradeNoticeRec, m_BrokerType) == 248);
static_assert(offsetof(TradeNoticeRec, m_ContractorId) == 252);

}  // namespace pelk::records
