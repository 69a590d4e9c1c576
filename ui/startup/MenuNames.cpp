// The main window's menu items the start-up shows, hides, greys and renames, by the names of the
// menu table (mainwindow/MenuTree.cpp): the by-name tables hold them, so that a renamed item
// fails the tables' test instead of a log-on.

#include <QString>
#include <QStringList>

#include "shell/modules/ByNameTables.h"

namespace startup {

void DeclareMenuNames() {
    const QStringList edition = {QStringLiteral("mniOnlineTradingSupport"),
                                 QStringLiteral("mniBackOffice"), QStringLiteral("mniResearch")};
    modules::DeclareNames(modules::MemberKind::Control, QStringLiteral("startup.ApplyEditionMenus"),
                          QStringLiteral("frmMainRix"), edition);
    const QStringList session = {
        QStringLiteral("mniDealerRisk"),      QStringLiteral("mniipoorderentry"),
        QStringLiteral("mniFundOrders"),      QStringLiteral("mniMfipo"),
        QStringLiteral("mniOnlineFund"),      QStringLiteral("mniDP"),
        QStringLiteral("mniServerTime"),      QStringLiteral("mniOrderBook"),
        QStringLiteral("mniEQTradeBook"),     QStringLiteral("mniSpdOrderBook"),
        QStringLiteral("mniBulkOrder"),       QStringLiteral("mniTransTracker"),
        QStringLiteral("mniMFInvOrderEntry"), QStringLiteral("mniReturn"),
        QStringLiteral("mniTaxStatement"),    QStringLiteral("mniAccStmt"),
        QStringLiteral("mnuFundOrders"),      QStringLiteral("mniInvestorSearch"),
        QStringLiteral("mniTraderLimit"),     QStringLiteral("mniReconnect"),
        QStringLiteral("mnuTrading"),         QStringLiteral("miAddScrip"),
        QStringLiteral("mniQuickAdd"),        QStringLiteral("mnuContract"),
        QStringLiteral("mniScripDetail"),     QStringLiteral("mniCustomiseTicker"),
        QStringLiteral("mniReports"),         QStringLiteral("mniPayInPayOut"),
        QStringLiteral("mniLogOn"),           QStringLiteral("mniMarginDeatils"),
        QStringLiteral("miExcercise"),        QStringLiteral("mniCommMargins"),
        QStringLiteral("mniMFUNDS")};
    modules::DeclareNames(modules::MemberKind::Control, QStringLiteral("startup.SessionMenus"),
                          QStringLiteral("frmMainRix"), session);
}

}  // namespace startup
