#pragma once
// The market statistics strip of the main window's status bar and the board statistics rows,
// each from one record of the road. GUI thread.

#include "shell/notification/Items.h"

namespace mdlMainGenericCode {

// Edition 4 only; the strip keeps its turnover when the record brings none.
// While nobody is logged on the strip stays empty and the last record is kept.
void UpdateMarketStatistics(const notification::MarketStatsItem& item);
// A log-on starts: what came before it belongs to no session of its own.
void ForgetKeptMarketStatistics();
// The log-on has completed: the record kept while it was under way is shown.
void ShowKeptMarketStatistics();
// The row of the record's board in the board statistics window, while that window is open.
void UpdateBoardStatistics(const notification::BoardStatsItem& item);

}  // namespace mdlMainGenericCode
