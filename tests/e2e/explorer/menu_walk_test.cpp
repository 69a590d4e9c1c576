// The explorer's menu walk: every item a user can pick from the menus as they stand.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "MenuWalk.h"

namespace {

QAction* Item(QMenu& menu, const char* name) {
    QAction* a = menu.addAction(QString::fromLatin1(name));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu* Sub(QMenu& menu, const char* name) {
    QMenu* sub = menu.addMenu(QString::fromLatin1(name));
    sub->setObjectName(QString::fromLatin1(name));
    sub->menuAction()->setObjectName(QString::fromLatin1(name));
    return sub;
}

TEST(ExplorerMenuWalk, PicksEveryItemShownAndEnabledHoweverNamedOrDeep) {
    QMenuBar bar;
    QMenu* markets = bar.addMenu(QStringLiteral("&Markets"));
    Item(*markets, "mnuBoardStatus");
    Item(*markets, "minQuickWatch");
    markets->addSeparator()->setObjectName(QStringLiteral("mnidash5"));
    Item(*markets, "miAlertSetting");
    Item(*markets, "mniInstruments")->setVisible(false);
    Item(*markets, "mniLedger")->setEnabled(false);
    markets->addAction(QStringLiteral("unnamed"));
    QMenu* funds = Sub(*Sub(*markets, "mniMfipo"), "mniFundOrders");
    Item(*funds, "mniMFInvOrderEntry");
    // The items of a menu the session hides or greys are not there to pick.
    Item(*Sub(*markets, "mniHidden"), "mniUnderHidden");
    markets->findChild<QMenu*>(QStringLiteral("mniHidden"))->menuAction()->setVisible(false);
    QMenu* greyed = Sub(*markets, "mniGreyed");
    Item(*greyed, "mniUnderGreyed");
    greyed->setEnabled(false);
    QMenu* trading = bar.addMenu(QStringLiteral("&Trading"));
    Item(*trading, "mniEQBuyOrder");
    trading->menuAction()->setVisible(false);
    EXPECT_EQ(explorer::PickableItems(bar),
              (std::vector<std::string>{"mnuBoardStatus", "minQuickWatch", "miAlertSetting",
                                        "mniMFInvOrderEntry"}));
    // A pop-up menu no bar shows, walked by itself.
    QMenu popup;
    Item(popup, "mniQuickAdd");
    Item(*Sub(popup, "miColumns"), "mniCustomize");
    EXPECT_EQ(explorer::PickableItems(popup),
              (std::vector<std::string>{"mniQuickAdd", "mniCustomize"}));
}

}  // namespace
