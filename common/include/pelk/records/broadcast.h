#pragma once
// Records of the market broadcast and the market data components (FeedReceiver, TickReplay,
// QuotePoll): news, market status and statistics for the main program, and the byte-exact index,
// ticker and board records. Header-only, no Qt.

#include <cstddef>
#include <cstdint>

namespace pelk::records {

// "UINEWS".
struct NewsRec {
    int32_t Exchange;
    int32_t NewsTime;
    int32_t Priority;
    char16_t* Subject;
    char16_t* Text;
    char16_t* ClientId;
    char16_t* ParticipantId;
};
using NewsItemRec = NewsRec;

// "UISTATS".
struct MarketStatusRec {
    int32_t StatusType;
    int32_t Product;
    int32_t CIFCode;
    int32_t TradSesStatus;
    int32_t TradSesStartTime;
    int32_t TradSesEndTime;
    int32_t OrigTime;
    char16_t* Exchange;  // the message's exchange text
    char16_t* StatusId;
};
using MarketPhaseRec = MarketStatusRec;

// "UIBOARDWISE".
struct BoardStatsRec {
    int32_t TotalTrades;
    int32_t TotalVolume;
    char16_t* TotalValue;  // 64-bit value in signed decimal
    char16_t* BoardId;
};
using BoardStatisticsRec = BoardStatsRec;
using BoardSummaryRec = BoardStatsRec;

// "UIMKTWISE". FeedReceiver publishes the turnover of a broadcast that carries it, else null.
struct MarketStatsRec {
    int32_t TotalTrades;
    int32_t TotalVolume;
    int32_t Gainers;
    int32_t Losers;
    int32_t Unchanged;
    char16_t* TotalTurnover;  // decimal text, or null
};
using MarketSummaryRec = MarketStatsRec;

// ---- Byte-exact records ----

// "MKTINDX", 52 bytes.
struct IndexValueRec {
    char Symbol[28];  // terminated
    int32_t Exchange;
    int32_t Reserved;  // 0
    int32_t IndexValue;
    int32_t NetChangeValue;
    int32_t NetChangePct;
    int32_t IndexTime;
};
static_assert(sizeof(IndexValueRec) == 52);
static_assert(offsetof(IndexValueRec, Exchange) == 28);
static_assert(offsetof(IndexValueRec, IndexValue) == 36);
static_assert(offsetof(IndexValueRec, NetChangeValue) == 40);
static_assert(offsetof(IndexValueRec, NetChangePct) == 44);
static_assert(offsetof(IndexValueRec, IndexTime) == 48);

// "INDXSTAT", 128 bytes.
struct IndexStatsRec {
    char Symbol[28];  // terminated
    int32_t Exchange;
    int32_t IndexValue;
    int32_t NetChangeValue;
    int32_t NetChangePct;
    int32_t HighIndexValue;
    int32_t LowIndexValue;
    int32_t OpenIndex;
    int32_t CloseIndex;
    int32_t PrevCloseIndex;
    int32_t PercentageChange;
    int32_t YearlyHigh;
    int32_t YearlyLow;
    int32_t NoOfUps;
    int32_t NoOfLows;
    int32_t Reserved84;
    int64_t EightByteValue;
    int32_t Reserved96;
    int32_t NetChangeIndicator;  // the character widened with its sign
    int32_t IndexTime;
    int32_t TotalTrades;
    int32_t TotalVolume;
    int32_t Reserved116;
    int64_t LastEightByteValue;
};
static_assert(sizeof(IndexStatsRec) == 128);
static_assert(offsetof(IndexStatsRec, Exchange) == 28);
static_assert(offsetof(IndexStatsRec, IndexValue) == 32);
static_assert(offsetof(IndexStatsRec, NetChangeValue) == 36);
static_assert(offsetof(IndexStatsRec, NetChangePct) == 40);
static_assert(offsetof(IndexStatsRec, HighIndexValue) == 44);
static_assert(offsetof(IndexStatsRec, LowIndexValue) == 48);
static_assert(offsetof(IndexStatsRec, OpenIndex) == 52);
static_assert(offsetof(IndexStatsRec, CloseIndex) == 56);
static_assert(offsetof(IndexStatsRec, PrevCloseIndex) == 60);
static_assert(offsetof(IndexStatsRec, PercentageChange) == 64);
static_assert(offsetof(IndexStatsRec, YearlyHigh) == 68);
static_assert(offsetof(IndexStatsRec, YearlyLow) == 72);
static_assert(offsetof(IndexStatsRec, NoOfUps) == 76);
static_assert(offsetof(IndexStatsRec, NoOfLows) == 80);
static_assert(offsetof(IndexStatsRec, EightByteValue) == 88);
static_assert(offsetof(IndexStatsRec, NetChangeIndicator) == 100);
static_assert(offsetof(IndexStatsRec, IndexTime) == 104);
static_assert(offsetof(IndexStatsRec, TotalTrades) == 108);
static_assert(offsetof(IndexStatsRec, TotalVolume) == 112);
static_assert(offsetof(IndexStatsRec, LastEightByteValue) == 120);

// "GETTIKMSG", 48 bytes: one ticker record forwarded by TickReplay.
struct TickerTickRec {
    int32_t EntryType;
    int32_t Exchange;
    int32_t Product;
    int32_t Quantity;
    int32_t Price;
    int32_t NetChange;
    int32_t TradeTime;
    char Symbol[16];        // terminated
    int32_t TickDirection;  // 1 up, 2 down, 0 unchanged
};
static_assert(sizeof(TickerTickRec) == 48);
static_assert(offsetof(TickerTickRec, TradeTime) == 24);
static_assert(offsetof(TickerTickRec, Symbol) == 28);
static_assert(offsetof(TickerTickRec, TickDirection) == 44);

// "ODDORDCACHE", 148 bytes: one board record forwarded by TickReplay.
struct OddLotOrderRec {
    int32_t SequenceNo;
    int32_t EntryType;  // 0 odd lot, 1 bulk, 2 foreign, 4 auction
    int32_t Exchange;
    int32_t Product;
    int32_t Side;
    int32_t Quantity;
    int32_t Price;
    int32_t Action;          // 0 add, 1 update, 2 delete, 3 none
    char Symbol[13];         // terminated
    char ReferenceKey[100];  // "<entry type>-<side>-<exchange order ref>", terminated
    uint8_t SendToUI;
    uint8_t Reserved146[2];
};
static_assert(sizeof(OddLotOrderRec) == 148);
static_assert(offsetof(OddLotOrderRec, Action) == 28);
static_assert(offsetof(OddLotOrderRec, Symbol) == 32);
static_assert(offsetof(OddLotOrderRec, ReferenceKey) == 45);
static_assert(offsetof(OddLotOrderRec, SendToUI) == 145);

// "UIRECREQ", republished unchanged as "RECREQUE", 16 bytes: {0, 0, subject, 0}, the subject
// 2 odd lot, 5 bulk, 6 foreign, 4 auction, 3 the ticker.
struct RecoveryRequestRec {
    int32_t Reserved0;
    int32_t Reserved4;
    int32_t Subject;
    int32_t Reserved12;
};
static_assert(sizeof(RecoveryRequestRec) == 16);
static_assert(offsetof(RecoveryRequestRec, Subject) == 8);
using TickerRequestRec = RecoveryRequestRec;
using BoardRecoveryRec = RecoveryRequestRec;
using BoardRecoveryRequestRec = RecoveryRequestRec;

// "UIODDLOTREM", "REMOFCHE", 8 bytes: a board or ticker window closes.
struct BoardRemovalRec {
    int32_t EntryType;  // the board (the subject for UIODDLOTREM)
    int32_t WindowId;   // the identifier of the window's snapshot request
};
static_assert(sizeof(BoardRemovalRec) == 8);
static_assert(offsetof(BoardRemovalRec, WindowId) == 4);
using BoardBookCloseRec = BoardRemovalRec;
using BoardFilterRemoveRec = BoardRemovalRec;
using BoardRemoveRec = BoardRemovalRec;

}  // namespace pelk::records
