// The session's road through the dealer's day: the menus after a modify and while nobody is
// logged on, and an investor logging on where a dealer worked before.

#include <QMap>

#include "DealersDay.h"
#include "core/err/HuntERR31.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace {

using namespace dealersday;

// The enabled state of every item under the main window's menus, by name.
QMap<QString, bool> MenuItems(frmMainRix& main, std::initializer_list<const char*> menus) {
    QMap<QString, bool> items;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (!a->objectName().isEmpty() && !a->isSeparator()) {
                items[a->objectName()] = a->isEnabled();
            }
            if (a->menu() != nullptr) {
                walk(a->menu());
            }
        }
    };
    for (const char* name : menus) {
        walk(main.Menu(QString::fromLatin1(name)));
    }
    return items;
}

TEST_F(DealersDay, AfterAModifyEveryTradingAndStatementsItemIsBackAndTheBooksOpenByTheirKeys) {
    const auto menus = {"mnuTrading", "mnuStatements", "mniMfipo"};
    const QMap<QString, bool> before = MenuItems(road_.Main(), menus);
    for (const char* item : {"mniOrderBookMenu", "mniTradeBookMenu", "mniPositionQuery",
                             "mniMarginDeatils", "mniMFUNDS", "mniipoorderentry"}) {
        ASSERT_TRUE(before.value(QString::fromLatin1(item))) << item << " greyed at log-on";
    }
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    OpenBookAt(placed);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("7"));
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("EQORMORQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    if (!uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, 2000)) {
        CloseTicket();
    }
    hands::KeyTo(Form("frmEQOrdBook")->widget(), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrdBook"); }, kAnswerMs));

    EXPECT_EQ(MenuItems(road_.Main(), menus), before);
    // The books by their keys, with the watch no longer in front.
    AwayFromTheWatch();
    hands::Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs))
        << "Ctrl+E opened no trade book";
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs))
        << "Ctrl+B opened no order book";
}

TEST_F(DealersDay, WhileLoggedOffOnlyLogOnQuitLinksAndHelpAreOffered) {
    prompt_.answerMessage(prompt::vbYes);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    frmMainRix& main = road_.Main();
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return main.Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs));
    EXPECT_FALSE(main.findChild<QWidget*>(QStringLiteral("MenuTB"))->isEnabled());
    for (const char* off :
         {"miLockWS", "mniChangePassword", "mniReconnect", "mniDownload", "miBackupTrades",
          "mniInvestorDetails", "mniInvestorSearch", "mnuWorkSpace1", "mnuWorkSpace3",
          "mnuWorkSpace5", "mniLogoff", "mnuTrading", "mnuMarkets", "mnuStatements",
          "mniEQBuyOrder", "mniOrderBook", "mniShortcut"}) {
        QAction* a = main.Action(QString::fromLatin1(off));
        if (a == nullptr && main.Menu(QString::fromLatin1(off)) != nullptr) {
            a = main.Menu(QString::fromLatin1(off))->menuAction();
        }
        ASSERT_NE(a, nullptr) << off;
        EXPECT_FALSE(a->isEnabled()) << off << " is offered while logged off";
    }
    for (const char* on : {"mniLogOn", "mniExit1", "mni_TermsandCondition", "mni_Disclaimer",
                           "miContents", "miAbout"}) {
        EXPECT_TRUE(main.Action(QString::fromLatin1(on))->isEnabled()) << on;
    }
    for (const char* menu : {"mnuFile", "mnuHelp", "mni_links"}) {
        EXPECT_TRUE(main.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled()) << menu;
    }
    // Its key locks nothing: no lock window that no password opens.
    hands::Key(Qt::Key_R, Qt::ControlModifier);
    uitest::ProcessEventsFor(200);
    EXPECT_FALSE(Showing("frmLock"));

    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("mniLogOn"))));
    LogOn();
    ExpectMenusUsable();
    EXPECT_TRUE(main.Action(QStringLiteral("miLockWS"))->isEnabled());
    EXPECT_FALSE(main.Action(QStringLiteral("mniLogOn"))->isEnabled());
}

// The dealer's windows and his last ticket stay his: the investor logging on after him on the
// same machine works on his own account, in his own workspace, without an error box.
TEST_F(DealersDay, AnInvestorLoggingOnAfterTheDealerRunsAsHimself) {
    // The dealer's last opening of the ticket was a depth level's.
    DepthFromWatchTakesF2("frmStkQt");
    CloseTicket();
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));

    prompt_.answerMessage(prompt::vbYes);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    const int reportsBefore = static_cast<int>(prompt_.calls().size());
    std::string why;
    ASSERT_TRUE(
        road_.LogOn(QStringLiteral("INV0001"), QString::fromStdString(road_.password()), &why))
        << why;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return road_.Main().stBarRix().panel(QStringLiteral("User"))->text() ==
                   QLatin1String("INV0001");
        },
        kAnswerMs))
        << road_.Main().stBarRix().panel(QStringLiteral("User"))->text().toStdString();
    uitest::ProcessEventsFor(500);
    EXPECT_FALSE(err::ReportText().contains(QLatin1String("Order Entry Default Settings")))
        << err::ReportText().toStdString();
    for (size_t n = static_cast<size_t>(reportsBefore); n < prompt_.calls().size(); ++n) {
        EXPECT_FALSE(prompt_.calls()[n].text.contains(QLatin1String("438")))
            << prompt_.calls()[n].text.toStdString();
    }
    // Not the dealer's workspace: his order book stays closed.
    EXPECT_FALSE(Showing("frmEQOrdBook"));
    // His own id in the locked investor box of the quick entry and of the ticket.
    auto* quick = Control<QLineEdit>("frmQOrderEntry", "edtInvestorid");
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->text(), QStringLiteral("INV0001"));
    EXPECT_FALSE(quick->isEnabled());
    road_.Main().activateWindow();
    QApplication::setActiveWindow(&road_.Main());
    AwayFromTheWatch();
    hands::Key(Qt::Key_F2);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    EXPECT_EQ(Text("frmEQOrderEntry", "edtInvestorID"), QStringLiteral("INV0001"));
    EXPECT_FALSE(Control("frmEQOrderEntry", "edtInvestorID")->isEnabled());
}

}  // namespace

namespace {

using namespace dealersday;

// The message centre and the quick entry belong to the main window, not to a workspace.
TEST_F(DealersDay, AnotherWorkspaceKeepsTheMessageCentreAndTheQuickEntry) {
    ASSERT_TRUE(Showing("frmMessageWindow"));
    ASSERT_TRUE(Showing("frmQOrderEntry"));
    AwayFromTheWatch();
    hands::Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return mdlMainGenericCode::State().CurrentWorkSpace == 2; },
                                kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    uitest::ProcessEventsFor(300);
    EXPECT_TRUE(Showing("frmMessageWindow"));
    EXPECT_TRUE(Showing("frmQOrderEntry"));
}

}  // namespace
