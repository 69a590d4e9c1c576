#include "families.h"

#include "day_disk.h"

#include "pelk/sim/accounts.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/chart_pages.h"
#include "pelk/sim/downloads.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/logon.h"
#include "pelk/sim/market_data.h"
#include "pelk/sim/notifications.h"
#include "pelk/sim/order_families.h"
#include "pelk/sim/position_margins.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

// One line per family, in the order the workstation meets them at log-on:
//   RegisterLogonFamily(simulator);   (log-on, session and start of day)
//   RegisterOrderFamily(simulator);   ...
void RegisterAllFamilies(Simulator& simulator) {
    RegisterDayDisk(simulator);  // before any family keeps its day
    RegisterBroadcastFamily(simulator);
    RegisterNotificationFamily(simulator);
    RegisterLogonFamily(simulator);
    RegisterEquityOrderFamily(simulator);
    RegisterBookQueryFamily(simulator);
    RegisterPositionMarginFamily(simulator);
    RegisterDerivativeOrderFamily(simulator);
    RegisterSpecialBoardOrderFamily(simulator);
    RegisterExerciseFamily(simulator);
    RegisterDownloadFamily(simulator);
    RegisterMarketStatisticsControls(simulator);
    RegisterBoardChangeControls(simulator);
    RegisterAlertNoticeControls(simulator);
    RegisterInstrumentationAckFamily(simulator);
    RegisterFundOrderFamily(simulator);
    RegisterMarketDataFamily(simulator);
    RegisterAccountsFamily(simulator);
    RegisterChartPages(simulator);
    RegisterInvestorPages(simulator);
}

}  // namespace pelk::sim
