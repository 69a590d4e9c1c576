// The main window's menu items the start-up shows, hides, greys and renames, by the names of the
// menu table (mainwindow/MenuTree.cpp): the by-name tables hold them, so that a renamed item
// fails the tables' test instead of a log-on.

#include <QString>
#include <QStringList>

#include "shell/modules/ByNameTables.h"
#include "shell/modules/MenuNames.h"

namespace startup {

void DeclareMenuItemsByName() {
    const QStringList edition = {menus::mniOnlineTradingSupport, menus::mniBackOffice,
                                 menus::mniResearch};
    modules::DeclareNames(modules::MemberKind::Control, QStringLiteral("startup.ApplyEditionMenus"),
                          QStringLiteral("frmMainRix"), edition);
    const QStringList session = {
        menus::mniDealerRisk,      menus::mniipoorderentry,   menus::mniFundOrders,
        menus::mniMfipo,           menus::mniOnlineFund,      menus::mniDP,
        menus::mniServerTime,      menus::mniOrderBook,       menus::mniEQTradeBook,
        menus::mniSpdOrderBook,    menus::mniBulkOrder,       menus::mniTransTracker,
        menus::mniMFInvOrderEntry, menus::mniReturn,          menus::mniTaxStatement,
        menus::mniAccStmt,         menus::mnuFundOrders,      menus::mniInvestorSearch,
        menus::mniTraderLimit,     menus::mniReconnect,       menus::mnuTrading,
        menus::miAddScrip,         menus::mniQuickAdd,        menus::mnuContract,
        menus::mniScripDetail,     menus::mniCustomiseTicker, menus::mniReports,
        menus::mniPayInPayOut,     menus::mniLogOn,           menus::mniMarginDeatils,
        menus::miExcercise,        menus::mniCommMargins,     menus::mniMFUNDS};
    modules::DeclareNames(modules::MemberKind::Control, QStringLiteral("startup.SessionMenus"),
                          QStringLiteral("frmMainRix"), session);
}

}  // namespace startup
