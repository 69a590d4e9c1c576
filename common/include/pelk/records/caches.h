#pragma once
// Records of the order, trade and position caches: the books' snapshot filters, the rows the
// caches hand to the books' row callbacks, and the conversion store's records. Strings are
// platform BSTRs owned by the cache for one callback. Prices in 1/10000. Header-only, no Qt.

#include <cstddef>
#include <cstdint>

namespace pelk::records {

// "ODDORDSNAP": a board watch asks OtherMarketOrders for its rows.
struct BoardSnapshotFilterRec {
    int32_t EntryType;     // 0 odd lot, 1 bulk, 2 foreign, 4 auction
    int32_t Status;        // 11
    int32_t Exchange;      // 8
    int32_t Product;       // 6: every product
    int32_t PositionKind;  // 3
    char16_t* Investor;    // "ALL"
    char16_t* Condition;   // "ALL"
    char16_t* Symbol;      // "ALL": every symbol
};
using BoardOrderFilterRec = BoardSnapshotFilterRec;

// A row of a board watch.
struct OddLotRowRec {
    int32_t SequenceNo;
    int32_t EntryType;
    int32_t ExDestination;
    int32_t Product;
    int32_t Side;
    int32_t Quantity;
    int32_t Price;
    int32_t Action;  // 0 add, 1 modify, 2 delete
    char16_t* UniqueSymbol;
    char16_t* ExchangeRefNo;
    char16_t* Symbol;
    char16_t* Series;
};
using BoardOrderRowRec = OddLotRowRec;

// "ORDSNAP", "FOORDSNAP", "FOSPORDSNAP": an order book asks an order cache for its rows.
struct SnapshotFilterRec {
    int32_t StatusFilter;          // 11: any
    int32_t ExchangeFilter;        // 5: any
    int32_t InstrumentKindFilter;  // 6: any
    int32_t PositionKindFilter;    // 3: any
    char16_t* InvestorFilter;      // "ALL": any
    char16_t* OrderFilter;         // "ALL": any, and the asker stays registered
    char16_t* SymbolFilter;        // "ALL": any
};

// "TRDSNAP", "FOTRDSNAP", "CTODSNAP": a trade book or the position view asks for its rows.
struct TradeFilterRec {
    int32_t ExchangeFilter;      // 5: any
    int32_t PositionKindFilter;  // 3: any
    int32_t ProductFilter;       // 6: any
    char16_t* InvestorFilter;    // "ALL": any
    char16_t* SymbolFilter;      // "ALL": any
};

// A row of a trade book (trade row callback, TradeBookDownloadData).
struct TradeRowRec {
    int32_t Exchange;
    int32_t Side;  // 0 buy, 1 sell, 2 short sell
    int32_t TradeQuantity;
    int32_t TradePrice;
    int32_t PositionKind;
    int32_t TransDate;
    int32_t Brokerage;
    int32_t SettlementNo;
    int32_t TradeDate;
    int32_t TradeTime;  // hhmmssmmm
    int32_t DisplayProduct;
    int32_t QtyNum;  // the instrument factors of GetNum_demByProdExch
    int32_t QtyDem;
    int32_t PriNum;
    int32_t PriDem;
    int32_t TrdLot;
    int32_t BrokerType;
    char16_t* ReferenceNo;
    char16_t* ClientId;
    char16_t* Symbol;
    char16_t* TradeNo;
    char16_t* OrderNo;
    char16_t* ExchangeOrderNo;
    char16_t* ExchangeTradeNo;
    char16_t* Series;
    char16_t* UniqueSymbol;
    char16_t* Settlor;
    char16_t* ContractorId;
    char16_t* ProductKey;
    char16_t* ShortSellId;
};

// A row of the local positions from ConversionStore.
struct CTODRowRec {
    int32_t DisplayProduct;
    int32_t CIFCode;
    int32_t Exchange;
    int32_t PositionKind;
    int32_t Quantity;  // a delta or a new row's quantity
    int32_t Side;
    int32_t Price;
    int32_t UpdateFlag;
    int32_t st_QtyNum;
    int32_t st_QtyDem;
    int32_t st_PriNum;
    int32_t st_PriDem;
    int32_t st_TrdLot;
    char16_t* Series;
    char16_t* UniqueSymbol;
    char16_t* Symbol;
    char16_t* st_ClientID;
};

// "UIMTMRESMSG": a price change of a held symbol.
struct MarkToMarketRec {
    int32_t st_Price;
    int32_t st_PriceType;  // 2
    int32_t st_QtyNum;
    int32_t st_QtyDem;
    int32_t st_PriNum;
    int32_t st_PriDem;
    int32_t st_TrdLot;
    char16_t* st_UniqSymb;
    char16_t* Symbol;
};
using MTMPriceRec = MarkToMarketRec;

// A row of the spread order book.
struct SpreadOrderRowRec {
    int32_t Verb;
    int32_t Exchange;
    int32_t Quantity;
    int32_t PendingQty;
    int32_t ExecutedQty;
    int32_t Price;
    int32_t AvgPrice;
    int32_t Reserved28;
    int32_t Status;
    int32_t SubStatus;
    int32_t DisclosedQty;
    int32_t MinQty;
    int32_t StopPrice;
    int32_t MktProtection;
    int32_t OrderType;
    int32_t TimeInForce;
    int32_t PositionKind;
    int32_t LastTransDate;
    int32_t DisplayProduct;
    int32_t ExchangeTime;
    int32_t ExchangeDate;
    int32_t RejectCode;
    int32_t ExpiryDate;
    char16_t* OrderRef;
    char16_t* Client;
    char16_t* BuyLegSymbol;
    char16_t* SellLegSymbol;
    char16_t* SpreadSymbol;
    char16_t* ExchangeOrderRef;
    char16_t* LastTransTime;
    char16_t* Blank120;  // "  "
    char16_t* Settlor;
    char16_t* Reserved128;
    int32_t Reserved132;
};

// A row of an order book (order row callback, DownloadData).
struct OrderRowRec {
    int32_t Side;
    int32_t Exchange;
    int32_t TotalQty;
    int32_t PendingQty;
    int32_t ExecutedQty;
    int32_t Price;  // 0 for a market order
    int32_t AvgPrice;
    int32_t Reserved28;
    int32_t Status;
    int32_t SubStatus;
    int32_t DisclosedQty;
    int32_t MinFillQty;
    int32_t TriggerPrice;
    int32_t Percentage;
    int32_t OrderType;
    int32_t FillType;
    int32_t Segment;
    int32_t LastChangeDate;
    int32_t DisplayProduct;
    int32_t ExchangeTime;
    int32_t ExchangeDate;
    int32_t RejectCode;
    int32_t ValidityDate;
    int32_t BrokerType;
    char16_t* OrderRef;
    char16_t* InvestorId;
    char16_t* Symbol;
    char16_t* ExchangeOrderNo;
    char16_t* Timestamp;  // 64-bit count in decimal
    char16_t* Series;
    char16_t* Settlor;
    char16_t* BoardCode;
    char16_t* ReferenceId;
};

// "FOPOSSNAP", "CARRYFWDSNAP": a position window asks for its rows.
struct PositionFilterRec {
    int32_t ExchangeIndex;    // 5: all
    int32_t ProductIndex;     // 6: all
    int32_t CashMarginIndex;  // 3: all
    int32_t WindowHandle;     // receives NOTIFY
    char16_t* Symbol;         // or "ALL"
    char16_t* ClientId;       // or "ALL"
};

// A row of the derivative positions (DerivHoldings). The values are decimal texts.
struct PositionRowRec {
    int32_t Exchange;
    int32_t TradeDate;
    int32_t BuyOrderQty;
    int32_t SellOrderQty;
    int32_t BuyTradedQty;
    int32_t SellTradedQty;
    int32_t NetQty;
    int32_t NetAvgPrice;
    int32_t BuyOrderPrice;
    int32_t SellOrderPrice;
    int32_t LastPrice;
    int32_t MarketValue;
    int32_t SquaredQty;
    int32_t BoughtLessSold;
    int32_t ShortQty;
    char16_t* BuyOrderValue;
    char16_t* SellOrderValue;
    char16_t* BuyTradedValue;
    char16_t* SellTradedValue;
    char16_t* NetValue;
    char16_t* DisplaySymbol;
    char16_t* ClientId;
    char16_t* SquaredBuyValue;  // negative
    char16_t* SquaredSellValue;
    char16_t* RealisedProfit;
    char16_t* ShortValue;
};

// A row of the carried-over positions (CarryOverStore). The values are decimal texts.
struct CarryPositionRowRec {
    int32_t Exchange;
    int32_t BuyTradedQty;
    int32_t SellTradedQty;
    int32_t NetQty;
    int32_t SquaredQty;
    int32_t LastPrice;
    char16_t* NetAvgPrice;
    char16_t* BuyPremium;
    char16_t* SellPremium;
    char16_t* MarkValue;
    char16_t* CarryMarkValue;
    char16_t* BuyTradedValue;
    char16_t* SellTradedValue;
    char16_t* NetValue;
    char16_t* SquaredBuyValue;  // negative
    char16_t* SquaredSellValue;
    char16_t* RealisedProfit;
    char16_t* DisplaySymbol;
    char16_t* ClientId;
};

// ---- Byte-exact records of the conversion store ----

// "CTODTRD", "CTODDLDR", "CTODCONF", 104 bytes.
struct ConversionTradeRec {
    int32_t ProductType;  // 2 equity
    int32_t CIFCode;
    int32_t Exchange;
    int32_t PositionKind;  // 0 delivery, 1 intraday, 2 carry-forward
    int32_t Quantity;
    int32_t Side;
    int32_t Price;
    int32_t Reserved28;
    char UniqueSymbol[13];  // terminated
    char Symbol[46];
    char ClientId[13];
};
static_assert(sizeof(ConversionTradeRec) == 104);
static_assert(offsetof(ConversionTradeRec, ProductType) == 0);
static_assert(offsetof(ConversionTradeRec, CIFCode) == 4);
static_assert(offsetof(ConversionTradeRec, Exchange) == 8);
static_assert(offsetof(ConversionTradeRec, PositionKind) == 12);
static_assert(offsetof(ConversionTradeRec, Quantity) == 16);
static_assert(offsetof(ConversionTradeRec, Side) == 20);
static_assert(offsetof(ConversionTradeRec, Price) == 24);
static_assert(offsetof(ConversionTradeRec, UniqueSymbol) == 32);
static_assert(offsetof(ConversionTradeRec, Symbol) == 45);
static_assert(offsetof(ConversionTradeRec, ClientId) == 91);
// The record of "CTODDLDR" as the download publishes it.
using ConversionCacheRec = ConversionTradeRec;

// "GETMTMDATA", 44 bytes: ConversionStore asks ScripMaster to watch a held instrument. The key
// "<exchange>-<product code>-<unique symbol>" has room for 35 characters and its terminator, so
// it is never cut short.
struct MarkToMarketRequestRec {
    int32_t Reserved0;
    int32_t Reserved4;
    char Key[36];
};
static_assert(sizeof(MarkToMarketRequestRec) == 44);
static_assert(offsetof(MarkToMarketRequestRec, Key) == 8);

}  // namespace pelk::records
