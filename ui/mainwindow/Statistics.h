#pragma once
// The market statistics strip of the main window's status bar and the board statistics rows,
// each from one record of the road. GUI thread.

#include "shell/notification/Items.h"

namespace mdlMainGenericCode {

// Edition 4 only; the strip keeps its turnover when the record brings none.
void UpdateMarketStatistics(const notification::MarketStatsItem& item);
// The row of the record's board in the board statistics window, while that window is open.
void UpdateBoardStatistics(const notification::BoardStatsItem& item);

}  // namespace mdlMainGenericCode
