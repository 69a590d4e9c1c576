#pragma once
// The pending-query table and the two ways a wait ends: the end of one query ("UIQURYEND",
// which names the asking window's kind) and the end of every wait ("ENBLREFSH"). A window that
// sends its query marks its kind; ending gives the window its refresh and close buttons back.
// A query that never ends is released by the window's own timeout through ReleaseQueryKind.
// GUI thread.

#include <cstdint>

namespace notification {

// The kinds of querying windows (the numbers of "UIQURYEND").
enum QueryKind : int32_t {
    kCashStatement = 1,
    kCashTransfer = 2,
    kConversionQuery = 3,
    kFundOrderBook = 4,
    kPositions = 5,
    kExercise = 6,
    kMargins = 7,
    kSystematicBook = 8,
    kInvestorOrderBook = 9,
    kInvestorTradeBook = 10,
    kMarginStatement = 11,
    kMarketNews = 12,
    kMarketStatistics = 13,
    kOptionChain = 14,
    kPayInPayOut = 15,
    kInstrumentDetails = 16,
    kStockStatement = 17,
    kStockTransfer = 18,
    kFundBooks = 19,
    kIpoOrderBook = 20,
    kInvestorSpreadBook = 21,
    kFundDpHoldings = 22,
    kOrderHistory = 23,
};

inline constexpr int kPendingEntries = 31;

// The table: entry n holds n while a window of kind n waits, else 0.
int16_t PendingQuery(int32_t kind);
void MarkQueryPending(int32_t kind);

// "UIQURYEND": the kind's windows get their buttons back and only that kind's mark is cleared.
void QueryEnd(int32_t kind);
// "ENBLREFSH": every marked kind, in increasing order, then every mark cleared.
void RefreshAll();
// A window's timeout: what ENBLREFSH does for that kind, with a log line.
void ReleaseQueryKind(int32_t kind);

}  // namespace notification
