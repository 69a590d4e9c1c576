#pragma once
// Records of the instrument master (ScripMaster): the watch, depth, ticker, option-chain and
// chart requests of the windows, the records the windows pull with MarketWatchCallBack, and the
// byte-exact price record "STKINF" with the price and index change notices. Header-only, no Qt.
//
// The pulled records carry char* members that point to buffers the caller owns and sizes with
// the capacities below; the provider copies into them, bounded by those capacities.

#include <cstddef>
#include <cstdint>

namespace pelk::records {

// "GETMWINFO", "GETMWDATA", "GETMWDELT", "GetSnapShotMktWTpoic".
struct MWInfoRequestRec {
    char16_t* SymbolList;  // unique symbols joined by "|", ending in ";"
    char16_t* FlagText;    // "1"; not read
};

// "GETTICK", "TICKER".
struct TickerFilterRec {
    char16_t* InstrumentList;  // "ALL;" for every instrument
    char16_t* Filter;          // "ALL"
};
using TickRequestRec = TickerFilterRec;

// "GETOPTCHN".
struct OptionChainRequestRec {
    char16_t* ExpiryChoice;  // a month text, "EQUITY" or "NONE"
    char16_t* Symbol;        // the underlying's symbol
};

// "STKQT", "SPSTKQT", "IPOSTKQT", "NSEBSESTKQT".
struct DepthRequestRec {
    int32_t st_ServiceID;  // the window's handle
    int32_t st_Refresh;    // 0 a new symbol, 1 a refresh
    char16_t* st_UniqSymbol;
    char16_t* st_Filter;  // "ALL"
};

// "PGPRAPH".
struct PriceGraphSnapRec {
    int32_t WindowId;
    int32_t Reserved;  // 0
    char16_t* UniqueSymbol;
    char16_t* ExchangeCode;  // "0".."8"
};

// "GRPHREQ", "GRPHEND": the graph name "<process id>.<entry>".
struct GraphRequestRec {
    char16_t* GraphName;
};

// "STPRCQRYREQ", "OPTCHAINQ", "DEPTHREQ": ScripMaster -> QuotePoll, PriceSnapshot.
struct PriceQueryRec {
    int32_t Reserved0[3];  // 0
    int32_t QueryKind;     // 0 watch requests, 3 depth requests
    int32_t Reserved16;    // 0
    char* InstrumentList;  // the sender's copy, up to its first ';'; valid during the call
    uint8_t Reserved32[16];
    char UniqueUserId[16];  // terminated
    int32_t RefreshMode;    // 0, 1 or 2
    uint8_t Remove;         // 1 to remove the instruments
    uint8_t Reserved69[3];
};
using PriceWatchRequestRec = PriceQueryRec;

// "PRCQRYREQ", 72 bytes: a start-of-day price download to follow; every byte not named is 0.
// PriceSnapshot writes the request type and the last symbol for a continuation.
struct PriceDownloadRequestRec {
    int32_t Reserved0[3];
    int32_t RequestType;  // 2
    uint8_t Reserved16[2];
    char Symbol[30];        // terminated
    char UniqueUserId[24];  // terminated
};
static_assert(sizeof(PriceDownloadRequestRec) == 72);
static_assert(offsetof(PriceDownloadRequestRec, Symbol) == 18);
static_assert(offsetof(PriceDownloadRequestRec, UniqueUserId) == 48);

// A bid and an offer value of one depth level, as the market-watch record interleaves them.
struct BidOfferPair {
    int32_t Bid;
    int32_t Offer;
};

// Pulled by the market watch and the IPO watch (codes 9999, 9995). Prices in 1/10000.
struct PriceUpdateRec {
    // Group flags: 1 when the record carries new values of the group.
    int32_t BidUpdated;
    int32_t OfferUpdated;
    int32_t TradeUpdated;
    int32_t VolumeUpdated;
    int32_t HighUpdated;
    int32_t LowUpdated;
    int32_t AvgPriceUpdated;
    int32_t OpenUpdated;
    int32_t CloseUpdated;
    int32_t Reserved36;
    int32_t OpenInterestUpdated;
    int32_t Reserved44;
    int32_t IpoBidUpdated;  // the buy form: not 0 when the buy quantity is the text IpoQty
    int32_t EverOpenInterestUpdated;
    int32_t DayTradeUpdated;
    int32_t ForeignTradeUpdated;
    int32_t SellAvgUpdated;
    int32_t BuyAvgUpdated;
    int32_t Exchange;
    int32_t BestBidQty;
    int32_t BestOfferQty;
    BidOfferPair LevelQty[5];
    int32_t LastTradeQty;
    int32_t NetChangePct;  // hundredths of a percent
    int32_t NetChangeValue;
    int32_t BestBidPrice;
    int32_t BestOfferPrice;
    BidOfferPair LevelPrice[5];
    int32_t LastTradedPrice;
    int32_t LastTradedPrice2;
    int32_t ClosePrice;
    int32_t PrevClosePrice;
    int32_t HighPrice;
    int32_t LowPrice;
    int32_t OpenInterest;
    int32_t HighOpenInterest;
    int32_t LowOpenInterest;
    int32_t EverOpenInterestHigh;  // the underlying's last price for derivatives
    int32_t EverOpenInterestLow;
    int32_t OpenPrice;
    int32_t AvgPrice;  // volume-weighted
    int32_t TotalTradedQty;
    int32_t TotalBuyQty;
    int32_t TotalSellQty;
    int32_t TotalTrades;
    int32_t LastTradeTime;
    int32_t LastUpdatedTime;
    int32_t ForeignBuy;
    int32_t ForeignSell;
    BidOfferPair LevelOrders[5];
    int32_t FirstMasterValue;
    int32_t Reserved312;
    int32_t SellAvgPrice;
    int32_t BuyAvgPrice;
    // Caller buffers; capacities in characters before the terminator.
    char* Series;            // 3
    char* DisplayName;       // 47
    char* UniqueSymbol;      // 13
    char* DerivMark;         // 2
    char* IpoQty;            // 18
    char* TotalTradedValue;  // 18
    char* ContractText;      // 50
    char* SymbolStatus;      // 3
    char* SectorCode;        // 5
    char* BoardCode;         // 3
    char* Spare;             // 19
};
inline constexpr size_t kPriceUpdateTextCapacity[11] = {3, 47, 13, 2, 18, 18, 50, 3, 5, 3, 19};

// Pulled by the depth windows and the quick watch (codes 9998, 9996; the spread depth takes the
// integers up to st_NetChangePct only).
struct DepthUpdateRec {
    int32_t st_Exchange;
    int32_t st_SellPrice[5];
    int32_t st_BuyPrice[5];
    int32_t st_SellQty[5];
    int32_t st_BuyQty[5];
    int32_t st_BuyOrders[5];
    int32_t st_SellOrders[5];
    int32_t st_TotBuyQty;
    int32_t st_TotSellQty;
    int32_t st_LTP;
    int32_t st_LTQ;
    int32_t st_Open;
    int32_t st_High;
    int32_t st_Low;
    int32_t st_PrevClose;
    int32_t st_ATP;
    int32_t st_LTT;
    int32_t st_High52;
    int32_t st_Low52;
    int32_t st_CircuitLow;
    int32_t st_CircuitHigh;
    int32_t st_Volume;
    int32_t st_NetChange;
    int32_t st_NetChangePct;
    int32_t st_BuyLevels;
    int32_t st_SellLevels;
    int32_t st_SellVWAP;
    int32_t st_BuyVWAP;
    int32_t st_NoOfTrades;
    // Caller buffers of kDepthListCapacity characters: every level's value followed by "|".
    char* st_BuyPriceList;
    char* st_BuyQtyList;
    char* st_BuyOrdersList;
    char* st_SellPriceList;
    char* st_SellQtyList;
    char* st_SellOrdersList;
};
using DepthRec = DepthUpdateRec;
inline constexpr size_t kDepthListCapacity = 1800;

// Pulled by the IPO depth window (code 9995).
struct IpoQuoteRec {
    int32_t Exchange;
    int32_t BidPrice[5];
    int32_t BidCount[5];
    int32_t TotalBuyQty;
    char* BidQty[5];  // caller buffers of 18 characters: 64-bit quantities in decimal
};
using IpoDepthRec = IpoQuoteRec;
inline constexpr size_t kIpoQtyCapacity = 18;

// Pulled by the ticker windows (code 9992).
struct TickerRec {
    int32_t TickTime;
    int32_t TickPrice;
    int32_t TickQty;
    int32_t NetChange;
    int32_t TickDirection;
    char* UniqueSymbol;  // caller buffer of 13 characters
};
using TickRec = TickerRec;
inline constexpr size_t kTickerSymbolCapacity = 13;

// Pulled by the option chain (code 9997): one row per strike, call and put together.
struct OptionChainRec {
    int32_t st_EqLtp;
    int32_t st_EqBuy;
    int32_t st_EqSell;
    int32_t st_EqTtrdvolume;
    int32_t st_FutLtp;
    int32_t st_FutBuy;
    int32_t st_FutSell;
    int32_t st_FutTtrdvolume;
    int32_t st_COI;
    int32_t st_CVolume;
    int32_t st_CNetChange;
    int32_t st_CLast;
    int32_t st_CSell;
    int32_t st_CBuy;
    int32_t st_CPStrikePrice;  // 0 marks the underlying's own record
    int32_t st_POI;
    int32_t st_PVolume;
    int32_t st_PNetChange;
    int32_t st_PLast;
    int32_t st_PSell;
    int32_t st_PBuy;
    int32_t st_UndlKind;
    // Caller buffers: 9 characters for months, 13 for symbols.
    char* st_UndlMonth1;
    char* st_UndlMonth2;
    char* st_UndlMonth3;
    char* st_EquitySymbol;
    char* st_ChainMonth;
    char* st_CUniqueSymbol;
    char* st_PUniqueSymbol;
};
inline constexpr size_t kOptionMonthCapacity = 9;
inline constexpr size_t kOptionSymbolCapacity = 13;

// ---- Byte-exact records ----

// One bid or offer level of StockInfoRec.
struct DepthLevelSlot {
    int16_t LevelCount;  // the fragment's number of levels, the same in every filled slot
    uint8_t Reserved2[2];
    int32_t Price;
    int32_t Quantity;
    int16_t Orders;
    uint8_t Reserved14[2];
};
static_assert(sizeof(DepthLevelSlot) == 16);
static_assert(offsetof(DepthLevelSlot, LevelCount) == 0);
static_assert(offsetof(DepthLevelSlot, Price) == 4);
static_assert(offsetof(DepthLevelSlot, Quantity) == 8);
static_assert(offsetof(DepthLevelSlot, Orders) == 12);

// One IPO bid position of StockInfoRec.
struct IpoLevelSlot {
    int16_t LevelCount;
    uint8_t Reserved2[2];
    int32_t Price;
    int64_t Quantity;
    int32_t BidCount;
    uint8_t Reserved20[4];
};
static_assert(sizeof(IpoLevelSlot) == 24);
static_assert(offsetof(IpoLevelSlot, Price) == 4);
static_assert(offsetof(IpoLevelSlot, Quantity) == 8);
static_assert(offsetof(IpoLevelSlot, BidCount) == 16);

inline constexpr size_t kStockInfoLevels = 100;
inline constexpr size_t kStockInfoIpoLevels = 5;

// "STKINF", 3712 bytes: one price record of the broadcast, the price poll or the price snapshot.
// Every byte not named is zero.
struct StockInfoRec {
    int32_t BidLevelCount;  // the IPO bid position count when the IPO fragment is present
    int32_t OfferLevelCount;
    // 1 when the fragment is present.
    uint8_t HasBid;
    uint8_t HasIpoBid;
    uint8_t HasOffer;
    uint8_t HasVolume;
    uint8_t HasTrade;
    uint8_t HasVwap;
    uint8_t HasOpenInterest;
    uint8_t HasOpenPrice;
    uint8_t HasClosePrice;
    uint8_t HasHighPrice;
    uint8_t HasLowPrice;
    uint8_t Has52WeekRange;
    uint8_t HasCircuitFilter;
    uint8_t HasIndex;
    uint8_t HasIndexStats;
    uint8_t HasEverOpenInterest;
    uint8_t HasDayTrade;
    uint8_t HasForeignTrade;
    uint8_t HasSellVwap;
    uint8_t HasBuyVwap;
    uint8_t HasTicker;
    char Symbol[13];  // the instrument's token, terminated
    uint8_t Reserved42[2];
    int32_t SequenceNo;
    int32_t Exchange;
    int32_t Product;  // product index; product 1 on exchange 2 is published as 8
    int32_t LastUpdatedTime;
    DepthLevelSlot Bid[kStockInfoLevels];
    int32_t Reserved1660;
    IpoLevelSlot IpoBid[kStockInfoIpoLevels];
    DepthLevelSlot Offer[kStockInfoLevels];
    int32_t TotalTradedQty;
    int32_t TotalBuyQty;
    int32_t TotalSellQty;
    int32_t TradeQty;
    int32_t TradePrice;
    int32_t TradeTime;
    int32_t NetChangeValue;
    int32_t NetChangePct;
    int32_t Vwap;
    int32_t OpenInterest;
    int32_t HighOpenInterest;
    int32_t LowOpenInterest;
    int32_t OpenPrice;
    int32_t ClosePrice;
    int32_t PrevClosePrice;
    int32_t HighPrice;
    int32_t LowPrice;
    int32_t High52Week;
    int32_t Low52Week;
    int32_t LowerCircuit;
    int32_t UpperCircuit;
    uint8_t Reserved3468[180];
    int32_t EverOpenInterestHigh;
    int32_t EverOpenInterestLow;
    int32_t TotalTrades;
    int32_t Reserved3660;
    int64_t TotalTradedValue;
    int32_t ForeignBuy;
    int32_t ForeignSell;
    int32_t TickerQty;
    int32_t TickerPrice;
    int32_t TickerTime;
    int32_t TickerNetChange;
    int32_t TickerDirection;
    int32_t SellVwap;
    int32_t BuyVwap;
    int32_t Reserved3708;
};
static_assert(sizeof(StockInfoRec) == 3712);
static_assert(offsetof(StockInfoRec, BidLevelCount) == 0);
static_assert(offsetof(StockInfoRec, OfferLevelCount) == 4);
static_assert(offsetof(StockInfoRec, HasBid) == 8);
static_assert(offsetof(StockInfoRec, HasIpoBid) == 9);
static_assert(offsetof(StockInfoRec, HasOffer) == 10);
static_assert(offsetof(StockInfoRec, HasVolume) == 11);
static_assert(offsetof(StockInfoRec, HasTrade) == 12);
static_assert(offsetof(StockInfoRec, HasVwap) == 13);
static_assert(offsetof(StockInfoRec, HasOpenInterest) == 14);
static_assert(offsetof(StockInfoRec, HasOpenPrice) == 15);
static_assert(offsetof(StockInfoRec, HasClosePrice) == 16);
static_assert(offsetof(StockInfoRec, HasHighPrice) == 17);
static_assert(offsetof(StockInfoRec, HasLowPrice) == 18);
static_assert(offsetof(StockInfoRec, Has52WeekRange) == 19);
static_assert(offsetof(StockInfoRec, HasCircuitFilter) == 20);
static_assert(offsetof(StockInfoRec, HasIndex) == 21);
static_assert(offsetof(StockInfoRec, HasIndexStats) == 22);
static_assert(offsetof(StockInfoRec, HasEverOpenInterest) == 23);
static_assert(offsetof(StockInfoRec, HasDayTrade) == 24);
static_assert(offsetof(StockInfoRec, HasForeignTrade) == 25);
static_assert(offsetof(StockInfoRec, HasSellVwap) == 26);
static_assert(offsetof(StockInfoRec, HasBuyVwap) == 27);
static_assert(offsetof(StockInfoRec, HasTicker) == 28);
static_assert(offsetof(StockInfoRec, Symbol) == 29);
static_assert(offsetof(StockInfoRec, SequenceNo) == 44);
static_assert(offsetof(StockInfoRec, Exchange) == 48);
static_assert(offsetof(StockInfoRec, Product) == 52);
static_assert(offsetof(StockInfoRec, LastUpdatedTime) == 56);
static_assert(offsetof(StockInfoRec, Bid) == 60);
static_assert(offsetof(StockInfoRec, IpoBid) == 1664);
static_assert(offsetof(StockInfoRec, Offer) == 1784);
static_assert(offsetof(StockInfoRec, TotalTradedQty) == 3384);
static_assert(offsetof(StockInfoRec, TotalBuyQty) == 3388);
static_assert(offsetof(StockInfoRec, TotalSellQty) == 3392);
static_assert(offsetof(StockInfoRec, TradeQty) == 3396);
static_assert(offsetof(StockInfoRec, TradePrice) == 3400);
static_assert(offsetof(StockInfoRec, TradeTime) == 3404);
static_assert(offsetof(StockInfoRec, NetChangeValue) == 3408);
static_assert(offsetof(StockInfoRec, NetChangePct) == 3412);
static_assert(offsetof(StockInfoRec, Vwap) == 3416);
static_assert(offsetof(StockInfoRec, OpenInterest) == 3420);
static_assert(offsetof(StockInfoRec, HighOpenInterest) == 3424);
static_assert(offsetof(StockInfoRec, LowOpenInterest) == 3428);
static_assert(offsetof(StockInfoRec, OpenPrice) == 3432);
static_assert(offsetof(StockInfoRec, ClosePrice) == 3436);
static_assert(offsetof(StockInfoRec, PrevClosePrice) == 3440);
static_assert(offsetof(StockInfoRec, HighPrice) == 3444);
static_assert(offsetof(StockInfoRec, LowPrice) == 3448);
static_assert(offsetof(StockInfoRec, High52Week) == 3452);
static_assert(offsetof(StockInfoRec, Low52Week) == 3456);
static_assert(offsetof(StockInfoRec, LowerCircuit) == 3460);
static_assert(offsetof(StockInfoRec, UpperCircuit) == 3464);
static_assert(offsetof(StockInfoRec, EverOpenInterestHigh) == 3648);
static_assert(offsetof(StockInfoRec, EverOpenInterestLow) == 3652);
static_assert(offsetof(StockInfoRec, TotalTrades) == 3656);
static_assert(offsetof(StockInfoRec, TotalTradedValue) == 3664);
static_assert(offsetof(StockInfoRec, ForeignBuy) == 3672);
static_assert(offsetof(StockInfoRec, ForeignSell) == 3676);
static_assert(offsetof(StockInfoRec, TickerQty) == 3680);
static_assert(offsetof(StockInfoRec, TickerPrice) == 3684);
static_assert(offsetof(StockInfoRec, TickerTime) == 3688);
static_assert(offsetof(StockInfoRec, TickerNetChange) == 3692);
static_assert(offsetof(StockInfoRec, TickerDirection) == 3696);
static_assert(offsetof(StockInfoRec, SellVwap) == 3700);
static_assert(offsetof(StockInfoRec, BuyVwap) == 3704);

// "PRCHNG", "PRCHNGA", 28 bytes.
struct PriceChangeRec {
    int32_t Kind;  // 0 best bid, 1 best offer, 2 last traded price
    int32_t Price;
    int32_t Reserved;     // 0
    char Instrument[16];  // terminated: the token, or "<exchange>-<code>-<symbol>"
};
static_assert(sizeof(PriceChangeRec) == 28);
static_assert(offsetof(PriceChangeRec, Kind) == 0);
static_assert(offsetof(PriceChangeRec, Price) == 4);
static_assert(offsetof(PriceChangeRec, Instrument) == 12);

// "INCHNG", 28 bytes: the value of NIFTY or SENSEX for the price alerts.
struct IndexChangeRec {
    int32_t Reserved;  // 0
    int32_t IndexValue;
    int32_t One;         // 1
    char IndexName[16];  // terminated, at most 15 characters
};
static_assert(sizeof(IndexChangeRec) == 28);
static_assert(offsetof(IndexChangeRec, IndexValue) == 4);
static_assert(offsetof(IndexChangeRec, One) == 8);
static_assert(offsetof(IndexChangeRec, IndexName) == 12);

// "ALERTQ" (a new or changed alert), "ALCANCEL" (its cancellation): the market alerts window's
// alert, valid during the delivery.
struct AlertRequestRec {
    int32_t Exchange;           // 0 NSE, 1 BSE, 2 MCX, 3 NCD, 4 MCD, 7 and 8
    int32_t st_FactorType;      // 0 last traded price, 1 sell, 2 buy, 3 none
    int32_t st_AlertType;       // 1 price, 2 index
    int32_t st_AlertCondition;  // 0 equals, 1 greater than, 2 lesser than, 3 none
    int32_t st_Price;           // 1/10000 for a price, 1/100 for an index value
    int32_t Segment;            // 2 equity, 5 equity derivatives, 1 currency
    char16_t* Symbol;           // the index name for an index alert
};
static_assert(offsetof(AlertRequestRec, Segment) == 20);
static_assert(offsetof(AlertRequestRec, Symbol) == 24);

}  // namespace pelk::records
