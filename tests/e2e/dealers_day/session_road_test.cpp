// The session's road through the dealer's day: the menus after a modify and while nobody is
// logged on, and an investor logging on where a dealer worked before.

#include <QDateTime>
#include <QMap>

#include <cstdlib>
#include <functional>

#include "DealersDay.h"
#include "core/err/HuntERR31.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace {

using namespace dealersday;

// The seconds of the day of the first "hh:mm:ss" or "h:mm:ss" after `from` in the line; -1 when
// none.
int SecondsAfter(const QString& line, const QString& from) {
    const qsizetype at = line.indexOf(from);
    if (at < 0) {
        return -1;
    }
    static const QRegularExpression time(QStringLiteral("(\\d{1,2}):(\\d{2}):(\\d{2})"));
    const QRegularExpressionMatch m = time.match(line, at + from.size());
    return m.hasMatch()
               ? (m.captured(1).toInt() * 60 + m.captured(2).toInt()) * 60 + m.captured(3).toInt()
               : -1;
}

// How far apart two times of day are, the shorter way round the clock.
int Apart(int a, int b) {
    const int d = std::abs(a - b) % 86400;
    return std::min(d, 86400 - d);
}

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

// Logged off from the trade book he was working in, the dealer answers the box and presses F8
// at once: the log-on window comes, as File > LogOn brings it.
TEST_F(DealersDay, FEightRightAfterTheLogOffBoxOpensTheLogOn) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs));
    // The log-off box is a window of its own that takes the activation while it shows;
    // answered, it hands the activation to no window where no window manager does.
    std::function<bool()> leaveNoneActive = [&] {
        if (Told("You have been logged off")) {
            QWidget box;
            box.show();
            box.activateWindow();
            uitest::WaitFor([&] { return QApplication::activeWindow() == &box; }, kAnswerMs);
            box.hide();
        } else {
            prompt_.holdNextMessage(leaveNoneActive);
        }
        return true;
    };
    prompt_.holdNextMessage(leaveNoneActive);
    prompt_.answerMessage(prompt::vbYes);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("You have been logged off"); }, kAnswerMs));
    // The main window takes the activation back itself, for the keys to reach its menus.
    EXPECT_TRUE(
        uitest::WaitFor([&] { return QApplication::activeWindow() == &road_.Main(); }, kAnswerMs))
        << "the active window is "
        << (QApplication::activeWindow() != nullptr
                ? QApplication::activeWindow()->objectName().toStdString()
                : std::string("none"));
    hands::Key(Qt::Key_F8);
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmLogOn"); }, kAnswerMs))
        << "F8 went to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
    LogOn();
    ExpectMenusUsable();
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

// Over a maximised main window the investor's password prompt is modal: nothing else takes
// the keyboard until it is answered.
TEST_F(DealersDay, OverAMaximisedMainWindowTheInvestorsPasswordPromptIsModal) {
    LogOff();
    road_.Main().OpenFillingScreen();
    ASSERT_TRUE(uitest::WaitFor([&] { return road_.Main().window()->isMaximized(); }, kAnswerMs));
    bool modal = false;
    prompt_.onModal([&](forms::FormBase& prompt) {
        modal = prompt.name() == QLatin1String("frmAuthentication") &&
                QApplication::activeModalWidget() != nullptr;
        hands::Click(prompt.widget()->findChild<QPushButton*>(QStringLiteral("cmdCancel")));
    });
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    std::string why;
    ASSERT_TRUE(road_.LogOn(QStringLiteral("INV0001"), QString::fromStdString(road_.password()),
                            &why, uitest::WorkstationRoad::PasswordBox::Leave))
        << why;
    EXPECT_TRUE(modal) << "the password prompt was not modal";
    EXPECT_FALSE(Showing("frmAuthentication"));
    ExpectMenusUsable();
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

// pelksim's clock runs ahead of this machine's: the order's confirmation, its line's stamp and
// its trade all carry the exchange's time, as the status bar's clock does.
TEST_F(DealersDay, AConfirmationItsStampAndItsTradeCarryTheExchangesClock) {
    // Ahead by up to two hours, staying within the day.
    const QTime now = QTime::currentTime();
    const int untilLate = now.secsTo(QTime(23, 50));
    const int ahead = std::min(2 * 3600, untilLate);
    if (ahead < 120) {
        GTEST_SKIP() << "too near midnight to move the exchange's clock within the day";
    }
    ASSERT_EQ(road_.sim().Command("clock advance " + std::to_string(ahead * 1000)), "ok");
    ASSERT_NO_FATAL_FAILURE(BuyThatTrades(4));
    const QString exchangeNo = QString::fromStdString(Received()[0].exchangeOrderNo);

    QString confirmation, trade;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (const auto* log :
                 Form("frmMessageWindow")->widget()->findChildren<QPlainTextEdit*>()) {
                for (const QString& line : log->toPlainText().split(QLatin1Char('\n'))) {
                    if (line.contains(exchangeNo) &&
                        line.contains(QLatin1String("Order Confirmed"))) {
                        confirmation = line;
                    }
                    if (line.contains(exchangeNo) && line.contains(QLatin1String("TRADE"))) {
                        trade = line;
                    }
                }
            }
            return !confirmation.isEmpty() && !trade.isEmpty();
        },
        kAnswerMs))
        << "confirmation: " << confirmation.toStdString() << "\ntrade: " << trade.toStdString();

    const int stamp = SecondsAfter(confirmation, QString());
    const int confirmed = SecondsAfter(confirmation, QStringLiteral("Time ["));
    const int traded = SecondsAfter(trade, QStringLiteral("Exchange Time ["));
    ASSERT_GE(stamp, 0) << confirmation.toStdString();
    ASSERT_GE(confirmed, 0) << confirmation.toStdString();
    ASSERT_GE(traded, 0) << trade.toStdString();
    EXPECT_LE(Apart(stamp, traded), 5) << confirmation.toStdString() << "\n" << trade.toStdString();
    EXPECT_LE(Apart(confirmed, traded), 5) << confirmation.toStdString() << "\n"
                                           << trade.toStdString();
    // And that is the exchange's clock, not this machine's.
    EXPECT_GE(Apart(traded, QTime::currentTime().msecsSinceStartOfDay() / 1000), ahead - 5);
}

}  // namespace
