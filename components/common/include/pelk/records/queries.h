#pragma once
// Records between the main program's query windows and the query components: the request
// records the windows publish, the row records the components publish on their "UI" topics, and
// the end record on "UIQURYEND" with the query numbers of every query that ends with one. Coded
// fields carry indexes of the shared code tables; prices in 1/10000; dates yyyymmdd. The strings
// of a request belong to the window, those of a row to the component, valid only during the
// delivery. Header-only, no Qt.

#include <cstddef>
#include <cstdint>

namespace pelk::records {

// ---- End of a query -------------------------------------------------------------------------

// "UIQURYEND": which query ended.
struct QueryEndRec {
    int32_t QueryNo;
};
static_assert(sizeof(QueryEndRec) == 4);

// The query numbers of "UIQURYEND", one list for every sender.
enum QueryEnd : int32_t {
    kQueryEndCashStatement = 1,
    kQueryEndCashBalanceFailed = 2,
    kQueryEndConversions = 3,
    kQueryEndFundOrders = 4,
    kQueryEndPositions = 5,
    kQueryEndExercises = 6,
    kQueryEndMarginDetail = 7,
    kQueryEndSystematicPlans = 8,  // also the combined position query of Position
    kQueryEndOrders = 9,
    kQueryEndTrades = 10,
    kQueryEndMarginStatement = 11,
    kQueryEndMarketNews = 12,
    kQueryEndTopTen = 13,
    kQueryEndOptionChain = 14,
    kQueryEndPayInOut = 15,
    kQueryEndStockStatement = 17,
    kQueryEndHoldingsFailed = 18,
    kQueryEndFundHoldings = 19,
    kQueryEndIpoOrders = 20,
    kQueryEndSpreadOrders = 21,
    kQueryEndFundDpHoldings = 22,
    kQueryEndOrderHistory = 23,
};

// ---- Trades (TradeLookup) -------------------------------------------------------------------

// "TRDQRYRQ": the investor trade books' query.
struct ExecutionQueryRec {
    int32_t Product;
    int32_t InstrumentClass;
    int32_t StartDate;
    int32_t EndDate;
    int32_t Exchange;
    int32_t CashMargin;  // the windows send 3
    int32_t Board;
    int32_t ResumeDate;    // 0 on a first query
    char16_t* ResumeTime;  // decimal text of a 64-bit stamp, "0" on a first query
    char16_t* Symbol;      // the windows send an empty text
    char16_t* InvestorId;
};

// "UITRDQRYP": one trade.
struct ExecutionRowRec {
    int32_t Exchange;
    int32_t Side;
    int32_t TradeQty;
    int32_t TradePrice;
    int32_t Board;
    int32_t CashMargin;
    int32_t Brokerage;
    int32_t LastModifiedDate;
    int32_t ExchLmDate;
    int32_t ExchLmTime;
    int32_t SettlementNo;
    int32_t BrokerType;
    char16_t* TradeValue;        // quantity times price, 64-bit, decimal
    char16_t* LastModifiedTime;  // decimal
    char16_t* OnBehalfOfUser;
    char16_t* Symbol;
    char16_t* TradeId;
    char16_t* OrderId;
    char16_t* ExchRefNo;
    char16_t* ExchTradeRefNo;
    char16_t* Series;
    char16_t* LastModifyUserId;
    char16_t* QtyNumerator;  // the five contract values, decimal; "0" for equity rows
    char16_t* QtyDenominator;
    char16_t* PriceNumerator;
    char16_t* PriceDenominator;
    char16_t* TradeLot;
    char16_t* SettlorId;
    char16_t* ContractorId;
    char16_t* ProductSymbol;  // equity rows: "<product>-<symbol>"
    char16_t* ReferenceId;
};

// ---- Orders and spread orders (OrderLookup) -------------------------------------------------

// "ORBQRYRQ": the investor order books' query.
struct OrderBookQueryRec {
    int32_t Product;
    int32_t InstrumentClass;
    int32_t StartDate;
    int32_t EndDate;
    int32_t QueryStatus;  // 0 to 5; 0 starts from the beginning of the book
    int32_t Exchange;
    int32_t CashMargin;
    int32_t Board;
    int32_t ResumeDate;
    char16_t* ResumeTime;  // decimal text
    char16_t* InvestorId;
    char16_t* Symbol;  // not sent
};

// "SPORBQRYRQ": the investor spread order book's query, built all zero for each query.
struct SpreadQueryRequestRec {
    int32_t Product;
    int32_t InstrumentClass;
    int32_t StartDate;
    int32_t EndDate;
    int32_t QueryStatus;
    int32_t Exchange;
    int32_t CashMargin;
    int32_t Board;
    int32_t ResumeDate;
    int32_t ResumeTime;
    char16_t* InvestorId;
    char16_t* Reserved;  // empty
};

// "UIORDQRYP": one order.
struct OrderLookupRecord {
    int32_t Exchange;
    int32_t Side;
    int32_t TotalQty;
    int32_t RemainQty;
    int32_t Price;
    int32_t ExecutedQty;
    int32_t AvgPrice;
    int32_t CashMargin;
    int32_t QueryStatus;
    int32_t SubStatus;
    int32_t OrderType;
    int32_t StopPrice;
    int32_t DisclosedQty;
    int32_t Validity;
    int32_t ContractProduct;  // 1 FUTSTK ... 10 OPTCUR; 0 for equity rows
    int32_t InstrumentClass;
    int32_t BrokerType;
    int32_t Board;
    int32_t MinQty;
    int32_t MarketProtection;  // hundredths of a percent
    int32_t ExchLmDate;
    int32_t ExchLmTime;
    int32_t LastModifiedDate;
    int32_t ExpiryDate;
    char16_t* OrderId;
    char16_t* ExchRefNo;
    char16_t* OnBehalfOfUser;
    char16_t* Symbol;
    char16_t* LastModifiedTime;
    char16_t* Series;
    char16_t* QtyNumerator;
    char16_t* QtyDenominator;  // 1 when the master gives 0
    char16_t* PriceNumerator;
    char16_t* PriceDenominator;  // 1 when the master gives 0
    char16_t* TradeLot;
    char16_t* SettlorId;      // trimmed; " " when empty
    char16_t* ProductSymbol;  // equity rows: "<product>-<symbol>"
    char16_t* ReferenceId;
};
using QueriedOrderRec = OrderLookupRecord;

// "UISPORDQRYP": one spread order.
struct SpreadOrderLookupRecord {
    int32_t Exchange;
    int32_t Side;
    int32_t OrderQty;
    int32_t LeavesQty;
    int32_t Price;
    int32_t ExecutedQty;
    int32_t AvgPrice;
    int32_t CashMargin;
    int32_t Status;
    int32_t SubStatus;
    int32_t OrderType;
    int32_t StopPrice;
    int32_t DisclosedQty;
    int32_t Validity;
    int32_t ContractProduct;
    int32_t InstrumentClass;
    int32_t PriceProtection;
    int32_t ExchLmDate;
    int32_t ExchLmTime;
    int32_t LastModifiedDate;
    int32_t ExpiryDate;
    char16_t* OrderId;
    char16_t* ExchOrderId;
    char16_t* InvestorId;
    char16_t* BuyContract;
    char16_t* SellContract;
    char16_t* LastModifiedTime;
    char16_t* Series;
    char16_t* QtyNumerator;  // the buy leg's contract values
    char16_t* QtyDenominator;
    char16_t* PriceNumerator;
    char16_t* PriceDenominator;
    char16_t* TradeLot;
    char16_t* SettlorId;
    char16_t* ContractId;
};
using SpreadQueryRowRec = SpreadOrderLookupRecord;

// "UICIRSYMQ": the circuit filter window's query.
struct CircuitQueryRec {
    int32_t Product;     // not read
    int32_t StartAfter;  // market instrument number, 0 first
    int32_t Exchange;
};
static_assert(sizeof(CircuitQueryRec) == 12);

// "UICFTCP": one instrument's price band.
struct CircuitPriceRec {
    int32_t UpperLimit;
    int32_t LowerLimit;
    int32_t LastPrice;
    char16_t* Symbol;
};

// ---- Order history and trader limits (OrderTrail) -------------------------------------------

// "ORDHISRQ", "SPORDHISRQ": the order books' history query.
struct HistoryRequestRec {
    int32_t Product;
    char16_t* OrderNo;
    char16_t* ExchangeOrderNo;
    char16_t* InvestorId;
};
using OrderTrailQueryRec = HistoryRequestRec;

// "UIORDHIS": one event of an order's life with the order's state after it.
struct HistoryEventRec {
    int32_t Exchange;
    int32_t CashMargin;
    int32_t OrderType;
    int32_t Side;
    int32_t Price;
    int32_t StopPrice;
    int32_t PriceProtection;
    int32_t OrderQty;
    int32_t LeavesQty;
    int32_t ExecutedQty;
    int32_t AvgPrice;
    int32_t RejectCode;
    int32_t RejectQty;
    int32_t Event;  // order event index
    int32_t LastModifiedDate;
    int32_t ExchLmDate;
    int32_t ExchLmTime;
    int32_t SettlementNo;
    int32_t DisclosedQty;
    int32_t MinQty;
    int32_t ExpiryDate;
    char16_t* OrderId;
    char16_t* Symbol;      // the buy leg of a spread
    char16_t* SellSymbol;  // " " for an order
    char16_t* InvestorId;
    char16_t* ExchOrderId;
    char16_t* LastModifyUserId;
    char16_t* LastModifiedTime;
    char16_t* SettlorId;
    char16_t* ReferenceId;  // empty for a spread
};
using OrderTrailRowRec = HistoryEventRec;

// "UITRDLMTREQ": the trader limit view's query (a single blank).
struct TraderLimitQueryRec {
    char16_t* Unused;
};

// "UITRDLMIT": one product's limits, the 64-bit values as decimal texts.
struct TraderLimitRowRec {
    int32_t Product;
    int32_t MaxQtyPerOrder;
    int32_t MaxQtyPerDay;
    int32_t CumOrderQty;
    char16_t* MaxOrderValuePerOrder;
    char16_t* MaxOrderValuePerDay;
    char16_t* MaxBuyTradeValuePerDay;
    char16_t* MaxSellTradeValuePerDay;
    char16_t* MaxNetTradeValuePerDay;
    char16_t* MaxGrossTradeValuePerDay;
    char16_t* CumOrderValue;
    char16_t* CumBuyTradeValue;
    char16_t* CumSellTradeValue;
    char16_t* CumNetTradeValue;
    char16_t* CumGrossTradeValue;
};

// ---- Positions (Position, loaded by nothing) ------------------------------------------------

// "EQPOSIRQ" on the bus.
struct PositionLookupQueryRec {
    int32_t Product;
    int32_t Exchange;
    int32_t QueryKind;
    char16_t* InvestorId;
};

// ---- Exercises (ExerciseOrders, ExerciseTrades) ---------------------------------------------

// "EXRQRYRQ", "EXRASQRQ": the exercise window's query.
struct ExerciseQueryRec {
    int32_t Product;
    int32_t InstrumentClass;
    int32_t StartDate;
    int32_t EndDate;
    int32_t Exchange;
    int32_t LastTradeDate;  // 0 on a first query
    char16_t* ResumeTime;   // decimal text, "0" on a first query
    char16_t* InvestorId;
};

// "UIEXORDQRYRP": one exercise order.
struct ExerciseOrderRowRec {
    int32_t Product;
    int32_t InstrumentClass;
    int32_t Exchange;
    int32_t ExerciseFlag;  // 1, 2, or 0 for 'N'
    int32_t Quantity;
    int32_t RejectedQty;
    int32_t RejectCode;
    int32_t Status;  // 0 to 7 for '1' to '7' and ' '
    int32_t ExchLmDate;
    int32_t ExchLmTime;
    int32_t LastModifiedDate;
    char16_t* OrderId;
    char16_t* ExchangeOrderId;
    char16_t* InvestorId;
    char16_t* LastModifyUserId;
    char16_t* Symbol;
    char16_t* DisplaySymbol;
    char16_t* LastModifiedTime;
};

// "UIEXTRDQRYRP": one exercise or assignment.
struct ExerciseTradeRowRec {
    int32_t Date;
    int32_t DisplayProduct;
    int32_t InstrumentClass;
    int32_t Exchange;
    int32_t AssignmentFlag;  // 1 exercised, 2 assigned, 0 for 'N'
    int32_t Quantity;
    int32_t LastModifiedDate;
    char16_t* LastModifiedTime;
    char16_t* InvestorId;
    char16_t* Amount;  // 1/10000, decimal
    char16_t* Symbol;
};

// ---- Conversions (ConversionLookup) ---------------------------------------------------------

// "CTODQRYQ": the conversion query window's query.
struct ConversionQueryRec {
    int32_t Product;
    int32_t InstrumentClass;
    int32_t Exchange;
    int32_t StartDate;
    int32_t EndDate;
    int32_t TransactDate;  // 0 on a first query
    char16_t* ResumeTime;  // decimal text, "0" on a first query
    char16_t* Symbol;      // as typed; may be empty
    char16_t* InvestorId;
};

// "UICTDQRYP": one conversion.
struct ConversionQueryRowRec {
    int32_t Exchange;
    int32_t ConvertQty;
    int32_t Status;
    int32_t SettlementNo;
    int32_t TradeDate;
    int32_t TransactDate;
    int32_t ResponseCode;
    int32_t Side;
    char16_t* Symbol;
    char16_t* Series;
    char16_t* LastModifiedTime;
    char16_t* SenderUser;  // " " when empty
    char16_t* Remarks;
};
using ConversionReplyRec = ConversionQueryRowRec;

}  // namespace pelk::records
