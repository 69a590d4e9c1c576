#pragma once
// Records of the query, statement, margin and market-data answers the components publish for
// the main program, and the query records the windows publish for the query components. Strings are
// platform BSTRs owned by the sender for the length of the call. Header-only, no Qt.

#include <cstdint>

namespace pelk::records {

// "UIORDHIS": one event of an order's history, OrderTrail -> order history window.
struct HistoryEventRec {
    int32_t Int0;
    int32_t Int4;
    int32_t OrderType;
    int32_t Side;
    int32_t Price;            // 1/10000
    int32_t TriggerPrice;     // 1/10000
    int32_t PricePercentage;  // 1/100
    int32_t TotalQty;
    int32_t PendingQty;
    int32_t ExecutedQty;
    int32_t AvgPrice;  // 1/10000
    int32_t RejectCode;
    int32_t RejectedQty;
    int32_t OrderEvent;
    int32_t SystemTime;
    int32_t ExchangeDate;
    int32_t ExchangeTime;
    int32_t Int68;
    int32_t ReplenishQty;
    int32_t MinFillQty;
    int32_t ValidityDate;
    char16_t* Text84;
    char16_t* Symbol1;
    char16_t* Symbol2;  // empty for a plain order
    char16_t* Text96;
    char16_t* Text100;
    char16_t* LastModifiedBy;
    char16_t* SystemDate;
    char16_t* Settlor;
    char16_t* ReferenceId;
};
static_assert(sizeof(HistoryEventRec) == 160);
using OrderTrailRowRec = HistoryEventRec;

// "EQPOSQRYQ", "FOPOSQRYQ": a position query of a window, position windows -> PositionMargins.
// Windows zero the whole record before they fill it.
struct PositionQueryRec {
    int32_t Product;           // 2 equities; 5, 1, 0 derivative families
    int32_t LastInstrumentNo;  // 0 for a new query
    int32_t Segment;           // 1 from the windows
    int32_t Board;             // board index; derivative queries always ask board 0
    char16_t* InvestorId;
};
static_assert(sizeof(PositionQueryRec) == 24);

// "EQMARQRYQ": the equity margin-detail query, equity margins -> PositionMargins.
struct EquityMarginRequestRec {
    int32_t MarginType;  // 3
    int32_t LastInstrumentNo;
    int32_t LastMarginType;  // 3
    int32_t TradeType;       // 3
    int32_t Product;         // 2
    char16_t* InvestorId;
};
static_assert(sizeof(EquityMarginRequestRec) == 32);

// "FOMRGNDQ": the derivative margin-detail query, derivative margins -> PositionMargins.
struct FnoMarginRequestRec {
    int32_t MarginType;  // 8
    int32_t InstrumentNo;
    int32_t LastSection;  // 9
    int32_t Product;      // 5, 1 or 0
    char16_t* InvestorId;
};
static_assert(sizeof(FnoMarginRequestRec) == 24);

// "UIEQMARPOSQRY": one equity position row, PositionMargins -> equity positions. Amounts are
// number texts in 1/10000.
struct EquityPositionRec {
    int32_t Exchange;
    int32_t PositionKind;
    int32_t BuyQty;
    int32_t SellQty;
    int32_t Int16;
    int32_t ShortSellQty;
    int32_t NetQty;
    int32_t BuyOrderQty;
    int32_t SellOrderQty;
    int32_t CarriedQty;
    int32_t BuyPrice;    // 1/10000
    int32_t OtherPrice;  // 1/10000
    int32_t SellPrice;   // 1/10000
    int32_t Int52;
    char16_t* Board;
    char16_t* Series;
    char16_t* Symbol;
    char16_t* BuyValue;
    char16_t* SellValue;
    char16_t* NetValue;
    char16_t* NetProfitLoss;
    char16_t* MtmProfitLoss;
    char16_t* BuyOrderValue;
    char16_t* SellOrderValue;
    char16_t* CarryBuy;
    char16_t* CarrySell;
    char16_t* MarginHeld;
    char16_t* Text108;
};
static_assert(sizeof(EquityPositionRec) == 168);
using PositionReplyRec = EquityPositionRec;

// "UIFOMARPOSQRY": one derivative position row, PositionMargins -> derivative positions.
struct DerivPositionRec {
    int32_t Exchange;
    int32_t PositionKind;
    int32_t BuyQty;
    int32_t SellQty;
    int32_t NetQty;
    int32_t BuyOrderQty;
    int32_t SellOrderQty;
    int32_t CarriedQty;
    int32_t Int32;
    int32_t BuyPrice;   // 1/10000
    int32_t SellPrice;  // 1/10000
    int32_t AvgPrice;   // 1/10000
    int32_t BroughtForwardQty;
    int32_t StrikePrice;  // 1/10000
    int32_t Segment;      // 1 currency; 5 equity derivatives; else commodity
    char16_t* Symbol;
    char16_t* Text64;  // number text
    char16_t* Text68;
    char16_t* BuyValue;
    char16_t* SellValue;
    char16_t* NetValue;
    char16_t* PremiumPaid;
    char16_t* PremiumReceived;
    char16_t* MarginHeld;
    char16_t* NetProfitLoss;
    char16_t* SpotMargin;
    char16_t* DerivMargin;
    char16_t* BuyOrderValue;
    char16_t* SellOrderValue;
    char16_t* CarryBuyValue;
    char16_t* CarrySellValue;
    char16_t* Text124;
};
static_assert(sizeof(DerivPositionRec) == 200);

// "UICTDQRYP": one conversion row, ConversionLookup -> conversion query.
struct ConversionQueryRowRec {
    int32_t Int0;
    int32_t Int4;
    int32_t Int8;
    int32_t SettlementNo;
    int32_t Int16;
    int32_t Int20;
    int32_t Int24;
    int32_t Int28;
    char16_t* Text32;
    char16_t* Text36;
    char16_t* Text40;
    char16_t* SenderUser;
    char16_t* Text48;
};
static_assert(sizeof(ConversionQueryRowRec) == 72);
using ConversionReplyRec = ConversionQueryRowRec;

// "UIORDQRYP": one order of an investor order book query, OrderLookup -> investor books.
struct OrderLookupRecord {
    int32_t Exchange;
    int32_t Side;
    int32_t TotalQty;
    int32_t PendingQty;
    int32_t Price;  // 1/10000
    int32_t ExecutedQty;
    int32_t AvgPrice;  // 1/10000
    int32_t Segment;
    int32_t Status;
    int32_t SubStatus;
    int32_t OrderType;
    int32_t TriggerPrice;  // 1/10000
    int32_t DisclosedQty;
    int32_t FillType;
    int32_t Product;
    int32_t Int60;
    int32_t BrokerType;
    int32_t Int68;
    int32_t Int72;
    int32_t PriceProtection;  // 1/100
    int32_t ExchangeTime;
    int32_t ExchangeDate;
    int32_t SystemDateTime;
    int32_t ValidityDate;
    char16_t* OrderRef;
    char16_t* ExchangeOrderNo;
    char16_t* InvestorId;
    char16_t* Symbol;
    char16_t* Timestamp;
    char16_t* Series;
    char16_t* Text120;
    char16_t* Text124;
    char16_t* Amount1;  // number text in 1/10000
    char16_t* Amount2;  // number text in 1/10000
    char16_t* NumberText136;
    char16_t* Settlor;
    char16_t* Text144;
    char16_t* Text148;
};
static_assert(sizeof(OrderLookupRecord) == 208);
using QueriedOrderRec = OrderLookupRecord;

// "UISPORDQRYP": one spread order of an investor query, OrderLookup -> investor spread book.
struct SpreadOrderLookupRecord {
    int32_t Exchange;
    int32_t Side;
    int32_t TotalQty;
    int32_t PendingQty;
    int32_t Price;  // 1/10000; negative for a spread
    int32_t ExecutedQty;
    int32_t Int24;
    int32_t Segment;
    int32_t Status;
    int32_t SubStatus;
    int32_t OrderType;
    int32_t Int44;
    int32_t DisclosedQty;
    int32_t FillType;
    int32_t Product;
    int32_t Int60;
    int32_t PriceProtection;  // 1/100
    int32_t Int68;
    int32_t Int72;
    int32_t Int76;
    int32_t ValidityDate;
    char16_t* OrderRef;
    char16_t* ExchangeOrderNo;
    char16_t* InvestorId;
    char16_t* Symbol1;
    char16_t* Symbol2;
    char16_t* Text104;
    char16_t* Series;
    char16_t* Text112;
    char16_t* Text116;
    char16_t* Amount1;
    char16_t* Amount2;
    char16_t* NumberText128;
    char16_t* Settlor;
    char16_t* ContractId;  // contains "-SPD" for a spread contract
};
static_assert(sizeof(SpreadOrderLookupRecord) == 200);
using SpreadQueryRowRec = SpreadOrderLookupRecord;

// "UITRDLMIT": the trader limits, OrderTrail -> trader limit view.
struct TraderLimitRowRec {
    int32_t Int0;
    int32_t OrderQtyLimit;
    int32_t DayQtyLimit;
    int32_t CumOrderQty;  // 1/10000
    char16_t* MaxOrderValue;
    char16_t* MaxDayValue;
    char16_t* MaxBuyValue;
    char16_t* MaxSellValue;
    char16_t* NetValue;
    char16_t* GrossValue;
    char16_t* CumOrderValue;
    char16_t* CumBuyValue;
    char16_t* CumSellValue;
    char16_t* CumNetValue;
    char16_t* CumGrossValue;
};
static_assert(sizeof(TraderLimitRowRec) == 104);

// "UITRDQRYP": one trade of an investor trade book query, TradeLookup -> investor trade books.
struct ExecutionRowRec {
    int32_t Exchange;
    int32_t Side;
    int32_t ExecutedQty;
    int32_t TradePrice;  // 1/10000
    int32_t Board;       // the board asked for
    int32_t Segment;
    int32_t Brokerage;
    int32_t SystemDate;  // yyyymmdd of the system's last change
    int32_t ExchangeDate;
    int32_t ExchangeTime;
    int32_t SettlementNo;
    int32_t BrokerType;
    char16_t* TradeValue;  // number text in 1/10000
    char16_t* Timestamp;
    char16_t* InvestorId;
    char16_t* Symbol;
    char16_t* TradeRef;
    char16_t* OrderRef;
    char16_t* ExchangeOrderNo;
    char16_t* ExchangeTradeNo;
    char16_t* Series;
    char16_t* SenderId;
    char16_t* Number88;  // 1 when absent
    char16_t* Number92;  // 1 when absent
    char16_t* Amount96;
    char16_t* Amount100;
    char16_t* Number104;
    char16_t* SettlorId;
    char16_t* ContractId;
    char16_t* InstrumentKey;  // product and symbol
    char16_t* ReferenceId;
};
static_assert(sizeof(ExecutionRowRec) == 200);

// "UICFTCP": one symbol of the circuit filter answer, OrderLookup -> circuit tracker.
struct CircuitPriceRec {
    int32_t High;  // 1/10000
    int32_t Low;
    int32_t LastPrice;
    char16_t* Symbol;
};
static_assert(sizeof(CircuitPriceRec) == 24);

// "UIEXORDQRYRP": one exercise order, ExerciseOrders -> exercise window.
struct ExerciseOrderRowRec {
    int32_t Int0;
    int32_t Int4;
    int32_t Exchange;
    int32_t Int12;
    int32_t ExerciseQty;
    int32_t RejectedQty;
    int32_t RejectCode;
    int32_t Int28;
    int32_t ModifiedDate;
    int32_t ModifiedTime;
    int32_t RequestDate;
    char16_t* OrderId;
    char16_t* ExchangeRef;
    char16_t* InvestorId;
    char16_t* Text56;
    char16_t* Symbol;
    char16_t* Text64;
    char16_t* ModifiedAt;
};
static_assert(sizeof(ExerciseOrderRowRec) == 104);

// "UIEXTRDQRYRP": one exercise or assignment, ExerciseTrades -> exercise window.
struct ExerciseTradeRowRec {
    int32_t Int0;
    int32_t Product;
    int32_t Int8;
    int32_t Exchange;
    int32_t ExerciseFlag;
    int32_t Quantity;
    int32_t Date;
    char16_t* Text28;
    char16_t* InvestorId;
    char16_t* Amount;  // number text in 1/10000
    char16_t* Symbol;
};
static_assert(sizeof(ExerciseTradeRowRec) == 64);

// "UIFOCONHDRSP": the consolidated derivative margin header, PositionMargins -> derivative
// margins. Amounts are number texts in 1/10000.
struct ConsolidatedHeaderRec {
    int32_t Int0;
    int32_t Int4;
    int32_t LastPrice;  // 1/10000
    int32_t Int12;
    char16_t* Underlying;
    char16_t* MarginSubtotal;
    char16_t* HedgeMargin;
    char16_t* TotalMargin;
    char16_t* FurtherMargin;
    char16_t* GrossExposure;
    char16_t* Text40;
    char16_t* SpecialMargin;
    char16_t* AdditionalMargin;
    char16_t* MiscMargin;
    char16_t* Amount56;
};
static_assert(sizeof(ConsolidatedHeaderRec) == 104);

// "UIFOCONSRSP": one consolidated derivative margin row, PositionMargins -> derivative margins.
struct ConsolidatedRowRec {
    int32_t PositionKind;
    int32_t Int4;
    int32_t Int8;
    int32_t Int12;
    int32_t Int16;
    int32_t Int20;
    char16_t* InstrumentType;  // chooses the window instance
    char16_t* Amount28;
    char16_t* Amount32;
    char16_t* Amount36;
    char16_t* Amount40;
    char16_t* Amount44;
    char16_t* Amount48;
};
static_assert(sizeof(ConsolidatedRowRec) == 80);

// "UIEQMARDETP": one equity margin row, PositionMargins -> equity margins.
struct EquityMarginRowRec {
    int32_t Exchange;
    int32_t Segment;
    int32_t BuyQty;
    int32_t SellQty;
    int32_t ShortSellQty;
    int32_t BuyOrderQty;
    int32_t SellOrderQty;
    int32_t ShortSellOrderQty;
    int32_t UnsettledQty;
    int32_t AuctionQty;
    char16_t* UniqueKey;
    char16_t* Series;
    char16_t* Symbol;
    char16_t* BuyValue;
    char16_t* SellValue;
    char16_t* MarginHeld;
    char16_t* MarginCredits;
    char16_t* BuyOrderValue;
    char16_t* SellOrderValue;
    char16_t* UnsettledValue;
    char16_t* UnsettledMargin;
    char16_t* AuctionValue;
    char16_t* AuctionMargin;
    char16_t* ShortSellMarginHeld;
};
static_assert(sizeof(EquityMarginRowRec) == 152);

// MarginLookup's rows by margin type (amounts are number texts in 1/10000).
// "MRGNDQ": a margin lookup, any client -> MarginLookup.
struct MarginLookupRequestRec {
    int32_t MarginType;  // 0..9
    int32_t InstrumentNo;
    int32_t LastSection;  // 0..9
    char16_t* InvestorId;
};
// "UIEQMGINTRAP"
struct EquityIntradayMarginRec {
    int32_t Exchange;
    int32_t Qty[5];  // open buy, open sell, net, outstanding buy, outstanding sell
    char16_t* Symbol;
    char16_t* Values[6];
};
// "UIEQMGDELIVP"
struct EquityDeliveryMarginRec {
    int32_t Exchange;
    int32_t Qty[8];
    char16_t* Symbol;
    char16_t* Values[7];
};
// "UIEQMGSSELLP"
struct EquityShortSellMarginRec {
    int32_t Exchange;
    int32_t Qty[3];
    char16_t* Symbol;
    char16_t* Values[7];
};
// "UIFNOMGINTRAP", and "UIFNOMGCFWDP" with the underlying's three values after the row's.
struct DerivIntradayMarginRec {
    int32_t Exchange;
    int32_t Qty[5];
    char16_t* Underlying;
    char16_t* Contract;
    char16_t* Values[6];
};
struct DerivCarryForwardMarginRec {
    int32_t Exchange;
    int32_t Qty[5];
    char16_t* Underlying;
    char16_t* Contract;
    char16_t* Values[9];
};
// "UIFOCONHDRP"
struct LookupConsolidatedHeaderRec {
    int32_t Exchange;
    int32_t NetQty;
    int32_t Price;  // 1/10000
    int32_t Date;
    char16_t* Underlying;
    char16_t* Values[6];
};
// "UIFOCONSRP"
struct LookupConsolidatedRowRec {
    int32_t PositionKind;
    int32_t Qty[5];
    char16_t* Contract;
    char16_t* Values[6];
};

// "UICASHSMRY": the cash statement summary, Accounting -> cash statement.
struct CashSummaryRec {
    int32_t PrevSypDate;  // date of the pre-settlement balance
    int32_t CurrSypDate;  // date of the opening and closing cleared cash
    char16_t* Amount1;    // pre-settlement balance
    char16_t* Amount3;    // net cash settled
    char16_t* Amount4;
    char16_t* Amount5;  // opening cleared cash
    char16_t* Amount6;  // transfers
    char16_t* Amount7;  // withdrawals
    char16_t* Amount8;  // uncleared deposits
    char16_t* Amount9;
    char16_t* Amount10;
    char16_t* Amount11;
    char16_t* Amount13;  // free cash for transfer or withdrawal
};
static_assert(sizeof(CashSummaryRec) == 96);

// "UICASHDETL": one cash statement line, Accounting -> cash statement.
struct CashDetailRec {
    int32_t Section;  // 1 settled, 2 under way
    int32_t Exchange;
    int32_t SettlementType;  // 0 to 18
    int32_t SettlementNo;
    int32_t SettlementDate;
    char16_t* Receivable;
    char16_t* Payable;
    char16_t* NetPayRecv;
};
static_assert(sizeof(CashDetailRec) == 48);

// "UINETCASH": the net cash-settled line, Accounting -> cash statement.
struct NetCashRec {
    int32_t Section;  // 1 closes the settled section, 2 the last
    char16_t* NetCash;
};
static_assert(sizeof(NetCashRec) == 16);

// "UIPAYSTMTRP": one pay-in/pay-out row, Accounting -> pay-in/pay-out.
struct PayInOutRec {
    int32_t Ordinal;   // the settlement's place within its exchange
    int32_t Exchange;  // 0 and 7 one layout; 1 the other
    int32_t SettlementDate;
    int32_t SettlementNo;
    int32_t Quantity;
    char16_t* Symbol;
    char16_t* Series;
};
static_assert(sizeof(PayInOutRec) == 40);

// "UISTKVIEWP": one stock statement holding, Accounting -> stock statement. The first column
// set holds the stock's NSE figures of the current settlement, the second its BSE figures.
struct StockStatementRec {
    int32_t BalPOA;
    int32_t BalMrgn;
    int32_t BalUnderStlBought;
    int32_t BalUnderStlSold;
    int32_t BalUnderStlShortSold;
    int32_t Set1CurrStlBought;
    int32_t Set1CurrStlSold;
    int32_t Set1CurrStlShortSold;
    int32_t Set2CurrStlBought;
    int32_t Set2CurrStlSold;
    int32_t Set2CurrStlShortSold;
    int32_t BalNetQty;
    int32_t DPQty;
    int32_t LmtNetAvailOrBlkUnderStl;
    int32_t Set1NetAvailOrBlkCurrStl;
    int32_t Set2NetAvailOrBlkCurrStl;
    int32_t Set1MaxAvailForSale;
    int32_t Set2MaxAvailForSale;
    int32_t LmtFreeStkPOA;
    int32_t LmtFreeStkMrgn;
    int32_t ShortSellFlag;  // 0 "Y", 1 "N", 2 "S", 3 other
    char16_t* MarketValue;  // number text in 1/10000
    char16_t* Symbol;
    char16_t* Group;
    char16_t* UsrDPAcctNo;
};
using StockViewRec = StockStatementRec;
static_assert(sizeof(StockViewRec) == 120);

// "UISTACRP": one auction row, Accounting -> stock statement.
struct StockAuctionRec {
    int32_t Exchange;
    int32_t SettlementNo;
    int32_t SettlementDate;
    int32_t Bs;
    int32_t Ss;
    int32_t AuctionDate;
    char16_t* Symbol;
};
static_assert(sizeof(StockAuctionRec) == 32);
// "UIAUCVIEWP": one auction detail of the auction query, the same layout.
using AuctionDetailRec = StockAuctionRec;
using StockAuctionDetailRec = StockAuctionRec;

// "UIMARVIEWP": the margin statement, Accounting -> margin statement (amounts in 1/10000).
struct MarginStatementRec {
    char16_t* ClosingBalance;
    char16_t* OtherBalance;
    char16_t* EquitySalesProceeds;
    char16_t* OptionPremiumReceived;
    char16_t* StockSale;
    char16_t* Credits;
    char16_t* CreditAgainstStk;
    char16_t* MarginFundingAgainststock;
    char16_t* EquityPurchase;
    char16_t* OptionPremiumsPaid;
    char16_t* MTMNotationalLosses;
};
static_assert(sizeof(MarginStatementRec) == 88);
using MarginViewRec = MarginStatementRec;

// "UIMARLIMITS": the margin limits, Accounting -> margin statement.
struct MarginLimitsRec {
    int32_t st_Product;     // 0 "2", 1 "4", 2 "5", 5 "13", 6 other
    int32_t st_LastRecord;  // -1 on the last segment
    char16_t* st_IntraDayLimit;
    char16_t* st_DlvyCarryFwdLimit;
    char16_t* st_IntraDayFlag;
    char16_t* st_DlvyCarryFwdFlag;
    char16_t* st_BaseMarginSources;
    char16_t* st_Gains;
    char16_t* st_Losses;
    char16_t* st_MarginHeld;
    char16_t* st_CashReceivables;
    char16_t* st_CashPayables;
    char16_t* st_MarginUsage;
};
static_assert(sizeof(MarginLimitsRec) == 96);

// "STKMFRSP": one depository fund holding, Accounting -> fund DP holdings.
struct FundHoldingRec {
    int32_t Nav;  // 1/10000
    int32_t NavDate;
    int32_t Int8;
    char16_t* Value1;
    char16_t* Value2;
    char16_t* Value3;
    char16_t* Value4;
    char16_t* Value5;
    char16_t* Symbol;
    char16_t* SchemeName;
};
static_assert(sizeof(FundHoldingRec) == 72);

// "UICASHQRYP": the cash transfer balances, ReportLookup -> cash transfer.
struct CashBalanceRec {
    char16_t* Text0;
    char16_t* Text4;
    char16_t* Text8;
    char16_t* Text12;
    char16_t* Text16;
    char16_t* Text20;
};
static_assert(sizeof(CashBalanceRec) == 48);

// "UIDPACCP": one depository account, ReportLookup -> stock transfer.
struct DepositoryAccountRec {
    int32_t Int0;
    char16_t* DepositoryId;
    char16_t* DepositoryAccount;
    char16_t* Text12;
};
static_assert(sizeof(DepositoryAccountRec) == 32);

// "UISKTINFOP": one stock holding, ReportLookup -> stock transfer.
struct StockHoldingRec {
    int32_t Balance;
    int32_t DInTrans;
    int32_t DWith;
    int32_t DAvail;
    int32_t DBSale;
    int32_t COBal;
    int32_t CInTrans;
    int32_t CWith;
    int32_t CAvail;
    int32_t CBSale;
    char16_t* Symbol;
};
static_assert(sizeof(StockHoldingRec) == 48);

// "UITOPTENQ": the market statistics window's top-ten query, market statistics -> PriceSnapshot.
struct TopTenQueryRec {
    int32_t Product;     // 2 equity, 5 futures and options, 0 commodity futures, 1 other
    int32_t Exchange;    // exchange index
    int32_t Kind;        // 0 all, 1 gainers, 2 losers, 3 volume, 4 value, 5 trades
    int32_t IndexGroup;  // 1 SENSEX, 2 NIFTY, 3 other
};
static_assert(sizeof(TopTenQueryRec) == 16);
using TopTenRequestRec = TopTenQueryRec;

// "UITOPGLP": one top gainer or loser, PriceSnapshot -> market statistics.
struct GainersLosersRec {
    int32_t ClosePrice;  // 1/10000
    int32_t NetChangePct;
    int32_t LastPrice;
    int32_t Int12;
    int32_t ComputeTime;
    char16_t* Symbol;
    char16_t* Series;
};
static_assert(sizeof(GainersLosersRec) == 40);
using TopGainLossRec = GainersLosersRec;

// "UITOPQVALP": one top row by quantity or value, PriceSnapshot -> market statistics.
struct QuantityValueRec {
    int32_t Volume;
    int32_t LastPrice;  // 1/10000
    int32_t Int8;
    int32_t ComputeTime;
    int32_t TotalTrades;
    char16_t* TradeValue;  // number text in 1/10000
    char16_t* Symbol;
    char16_t* Series;
};
static_assert(sizeof(QuantityValueRec) == 48);
using TopQtyValueRec = QuantityValueRec;

// "MSGDLDRQ": the market news window's query, market news -> NewsLookup.
struct NewsQueryRec {
    int32_t Kind;  // the routing: 0 market news, 1 broker news
    int32_t StartDate;
    int32_t EndDate;
    int32_t EndTime;  // HHMMSS followed by "000"
};
static_assert(sizeof(NewsQueryRec) == 16);

// "UINEWSQRYP": one news row of a news query, NewsLookup -> market news.
struct NewsRowRec {
    int32_t Int0;
    int32_t Int4;
    int32_t Source;
    int32_t Priority;
    char16_t* Subject;
    char16_t* Time;
    char16_t* Text;
};
static_assert(sizeof(NewsRowRec) == 40);

// "INDXSNAP": an index panel's snapshot request, kept in its filter and selecting nothing.
struct IndexSnapRequestRec {
    int32_t Int0;  // the panels send 0
    int32_t Int4;  // and 2
    char16_t* IndexId;
};

// "INDXSNAP": one index update, IndexBoard -> the asker's row callback.
struct IndexRowRec {
    int32_t Marker1;
    int32_t Marker2;
    int32_t Exchange;
    int32_t Int12;
    int32_t Value;
    int32_t NetChange;
    int32_t NetChangePct;
    int32_t High;
    int32_t Low;
    int32_t Open;
    int32_t Int40;
    int32_t PrevClose;
    int32_t Int48;
    int32_t YearHigh;
    int32_t YearLow;
    int32_t Int60;
    int32_t Int64;
    int32_t Int68;
    int32_t Int72;
    int32_t Int76;
    int32_t Time;
    int32_t Trades;
    int32_t Volume;
    char16_t* IndexId;
    char16_t* Turnover;  // number text in 1/10000
};
static_assert(sizeof(IndexRowRec) == 112);

// "UIINSINFREP": instrument information, DownLoads -> instrument details.
struct InstrumentInfoReplyRec {
    int32_t Token;
    int32_t FaceValue;
    int32_t Tick;
    int32_t Lot;
    int32_t FilterHigh;
    int32_t FilterLow;
    int32_t BookClosureStart;
    int32_t BookClosureEnd;
    int32_t ExDate;
    int32_t NoDeliveryStart;
    int32_t NoDeliveryEnd;
    int32_t RecordDate;
    int32_t CeilingQty;
    int32_t IssuedQty;
    int32_t ListedDate;
    int32_t ForeignPct;
    int32_t IssuedPrice;
    int32_t Int68;
    int32_t Int72;
    int32_t Int76;
    int32_t Int80;
    int32_t Int84;
    int32_t Int88;
    int32_t Int92;
    int32_t Int96;
    int32_t Int100;
    int32_t Int104;
    int32_t Int108;
    int32_t Int112;
    int32_t Int116;
    int32_t Int120;
    int32_t Int124;
    int32_t Int128;
    int32_t Int132;
    int32_t Int136;
    int32_t Int140;
    int32_t Int144;
    char16_t* SecurityName;
    char16_t* Purpose;
    char16_t* Series;
    char16_t* Isin;
    char16_t* SymbolStatus;
    char16_t* Remark1;
    char16_t* Remark2;
    char16_t* Remark3;
    char16_t* ParValue;
    char16_t* ForeignHolding;
    char16_t* Turnover1;
    char16_t* Turnover2;
    char16_t* Turnover3;
    char16_t* Turnover4;
    char16_t* Turnover5;
};
static_assert(sizeof(InstrumentInfoReplyRec) == 272);

// "UIINSFOREP": contract information, DownLoads -> contract details.
struct ContractDetailsReplyRec {
    int32_t ExpiryDate;
    int32_t StrikePrice;
    int32_t Token;
    int32_t TickSize;
    int32_t RangeHigh;
    int32_t RangeLow;
    int32_t Int24;
    int32_t st_CarryFwdMarPct;
    int32_t st_IntraDayMarPct;
    int32_t GrossExposure;
    int32_t TenderStart;
    int32_t TenderEnd;
    int32_t AddBuyMargin;
    int32_t AddSellMargin;
    int32_t TenderBuyMargin;
    int32_t TenderSellMargin;
    char16_t* ExchangeId;
    char16_t* Symbol;
    char16_t* Instrument;
    char16_t* OptionType;
    char16_t* Lot;
    char16_t* Multiplier;
    char16_t* PriceMetric;
    char16_t* MaxOrderSize;
    char16_t* MaxOrderValue;
    char16_t* st_SpeBMar;
    char16_t* st_SpeSMar;
    char16_t* st_TotMargin;
    char16_t* Multiplier2;
    char16_t* Unit1;
    char16_t* Unit2;
    char16_t* Unit3;
    char16_t* Flag;
    char16_t* TickText;
};
static_assert(sizeof(ContractDetailsReplyRec) == 208);

// "UIFOSPRES": spread contract information, DownLoads -> spread contract details.
struct SpreadContractReplyRec {
    int32_t Int0;
    int32_t RefPrice;
    int32_t LowRange;
    int32_t HighRange;
    char16_t* Status;
    char16_t* Symbol1;
    char16_t* Symbol2;
    char16_t* Underlying;
};
static_assert(sizeof(SpreadContractReplyRec) == 48);

// ---- The windows' query records and the end of a query ----------------------------------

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
    kQueryEndInstrumentDetails = 16,  // the instrument details window's wait
    kQueryEndStockStatement = 17,
    kQueryEndHoldingsFailed = 18,
    kQueryEndFundHoldings = 19,
    kQueryEndIpoOrders = 20,
    kQueryEndSpreadOrders = 21,
    kQueryEndFundDpHoldings = 22,
    kQueryEndOrderHistory = 23,
};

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

// "UICIRSYMQ": the circuit filter window's query.
struct CircuitQueryRec {
    int32_t Product;     // not read
    int32_t StartAfter;  // market instrument number, 0 first
    int32_t Exchange;
};
static_assert(sizeof(CircuitQueryRec) == 12);

// "ORDHISRQ", "SPORDHISRQ": the order books' history query.
struct HistoryRequestRec {
    int32_t Product;
    char16_t* OrderNo;
    char16_t* ExchangeOrderNo;
    char16_t* InvestorId;
};
using OrderTrailQueryRec = HistoryRequestRec;

// "UITRDLMTREQ": the trader limit view's query (a single blank).
struct TraderLimitQueryRec {
    char16_t* Unused;
};

// "EQPOSIRQ" on the bus.
struct PositionLookupQueryRec {
    int32_t PositionType;  // position type index
    int32_t MarketInstrumentNo;
    int32_t LastSection;  // position type index
    char16_t* InvestorId;
};

// "UIEQINTRAP": one equity intraday position, Position -> its host.
struct EquityIntradayRowRec {
    int32_t Exchange;
    int32_t ClosedQty;
    int32_t OpenBuyQty;
    int32_t OpenSellQty;
    int32_t NetQty;
    int32_t OutstandingBuyQty;
    int32_t MarketPrice;
    int32_t OutstandingSellQty;
    char16_t* Symbol;
    char16_t* Values[9];  // decimal texts
    char16_t* Series;
};

// "UIEQDELIVP": one equity delivery position.
struct EquityDeliveryRowRec {
    int32_t Exchange;
    int32_t OpenBuyQty;
    int32_t OpenSellQty;
    int32_t HoldingsQty;
    int32_t ShortQty;
    int32_t NetQty;
    int32_t OutstandingBuyQty;
    int32_t OutstandingSellQty;
    int32_t OutstandingShortQty;
    char16_t* Symbol;
    char16_t* Values[7];
    char16_t* Series;
};

// "UIFNOINTRAP": one futures and options intraday position.
struct DerivIntradayRowRec {
    int32_t Exchange;
    int32_t ClosedQty;
    int32_t OpenBuyQty;
    int32_t OpenSellQty;
    int32_t NetQty;
    int32_t MarketPrice;
    int32_t OutstandingBuyQty;
    int32_t OutstandingSellQty;
    char16_t* Underlying;
    char16_t* Contract;
    char16_t* Values[10];
};

// "UIFOCARHDDP": the head of an underlying's carried-forward positions.
struct CarryForwardHeadRec {
    int32_t Exchange;
    char16_t* Underlying;
    char16_t* Values[3];
};

// "UIFNOPOSCFWDP": one carried-forward contract.
struct CarryForwardRowRec {
    int32_t ClosedQty;
    int32_t OpenBuyQty;
    int32_t OpenSellQty;
    int32_t NetQty;
    int32_t OutstandingBuyQty;
    int32_t OutstandingSellQty;
    char16_t* Contract;
    char16_t* Values[13];
    char16_t* ExerciseFlag;
};

// "UIFOCARFGDP": the end of an underlying's group.
struct CarryForwardMarkRec {
    int32_t Mark;  // always 1
};
static_assert(sizeof(CarryForwardMarkRec) == 4);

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

}  // namespace pelk::records
