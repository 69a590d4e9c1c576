#pragma once
// The pending-query table and the two ways a wait ends: the end of one query ("UIQURYEND",
// which names the asking window's kind) and the end of every wait ("ENBLREFSH"). A window that
// sends its query marks its kind; ending hands the kind to the windows (QueryRowRoad::queryEnded),
// which give their refresh and close buttons back. A query that never ends is released by the
// window's own timeout through ReleaseQueryKind. GUI thread.
//
// The kinds where one of several windows takes the end come in steps:
//   kPositions  step 0 the equity positions window, steps 1 to 3 the derivative positions window
//               of equity derivatives, currency and commodity (refresh-all: step 1 only); the
//               first that waits takes it and the steps stop.
//   kMargins    step 0 the equity margins window; steps 1 to 3 the derivative margin window
//               of equity derivatives, currency and commodity: on refresh-all each that waits is
//               released, else the first that waits takes it and the steps stop.

#include <cstdint>

#include "pelk/records/queries.h"

namespace notification {

// The kinds of querying windows: the numbers of "UIQURYEND" from the records' one list, under
// the names of the windows that wait for them.
namespace rec = pelk::records;
enum QueryKind : int32_t {
    kCashStatement = rec::kQueryEndCashStatement,
    kCashTransfer = rec::kQueryEndCashBalanceFailed,
    kConversionQuery = rec::kQueryEndConversions,
    kFundOrderBook = rec::kQueryEndFundOrders,
    kPositions = rec::kQueryEndPositions,
    kExercise = rec::kQueryEndExercises,
    kMargins = rec::kQueryEndMarginDetail,
    kSystematicBook = rec::kQueryEndSystematicPlans,
    kInvestorOrderBook = rec::kQueryEndOrders,
    kInvestorTradeBook = rec::kQueryEndTrades,
    kMarginStatement = rec::kQueryEndMarginStatement,
    kMarketNews = rec::kQueryEndMarketNews,
    kMarketStatistics = rec::kQueryEndTopTen,
    kOptionChain = rec::kQueryEndOptionChain,
    kPayInPayOut = rec::kQueryEndPayInOut,
    kInstrumentDetails = rec::kQueryEndInstrumentDetails,
    kStockStatement = rec::kQueryEndStockStatement,
    kStockTransfer = rec::kQueryEndHoldingsFailed,
    kFundBooks = rec::kQueryEndFundHoldings,
    kIpoOrderBook = rec::kQueryEndIpoOrders,
    kInvestorSpreadBook = rec::kQueryEndSpreadOrders,
    kFundDpHoldings = rec::kQueryEndFundDpHoldings,
    kOrderHistory = rec::kQueryEndOrderHistory,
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
