// The end of a session with the real components against pelksim: the Logoff command empties
// every window and a second log-on works; the server's forced log-off; a password change the
// server accepts (the program ends, the new password logs on next time) and one it refuses;
// the workstation lock against the log-on password. And what the log-on sets up for the day:
// the quick entry sending order after order within the supervisor's limits, the main window's
// activation, and the first watch of the run.

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <stdlib.h>

#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "entry/frmQOrderEntry.h"
#include "logon_host.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "margins/MarginSubscriptions.h"
#include "pelk/gen/logon_files.h"
#include "pelk/records/logon.h"
#include "pelk/seed/seed.h"
#include "pelk/sim/logon.h"
#include "published_records.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmShowLog.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ProcessEnd.h"
#include "startup/Startup.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLock.h"
#include "startup/frmLogOn.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace {

bool WaitUntil(const std::function<bool()>& done, int maxMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > maxMs) {
            return false;
        }
        uitest::ProcessEventsFor(20);
    }
    return true;
}

class SessionRoad : public ::testing::Test {
protected:
    void SetUp() override {
        pelk::seed::Options seed;
        seed.root = host_.root();
        seed.serverPort = host_.sim().ports().primary;
        ASSERT_TRUE(pelk::seed::SeedInstallation(seed));
        platform::ReloadRegistry();
        setenv("XDG_RUNTIME_DIR", host_.root().c_str(), 1);
        notification::NotifyPump::Install();
        notification::InstallRoad();
        messagecentre::InstallMessageCentre();
        startup::InstallStartup();
        mdlMainGenericCode::SetEndProcessHook([this] {
            ++ended_;
            endResult_ = mdlMainGenericCode::State().StartupResult;
        });
        mdlMainGenericCode::SetLogoffLeftCheck([] { return true; });
        // The server's notices are pushed to the connection that registers for them.
        host_.sim().SetPushNotifications(true);
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::SetEndProcessHook({});
        mdlMainGenericCode::SetLogoffLeftCheck({});
        mdlMainGenericCode::State() = {};
        startup::State() = {};
        err::SetErrorReportMode(false);
        notification::MainSubscriptions::ForgetForTests();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    frmLogOn* LogonWindow() {
        return dynamic_cast<frmLogOn*>(forms::FormRegistry::FindByName(QStringLiteral("frmLogOn")));
    }
    frmMainRix& Main() { return forms::FormRegistry::Get<frmMainRix>(); }
    QString LogTab() {
        auto* messages = dynamic_cast<frmMessageWindow*>(
            forms::FormRegistry::FindByName(QStringLiteral("frmMessageWindow")));
        return messages != nullptr ? messages->Log_txt(4)->toPlainText() : QString();
    }
    bool Boxed(const QString& text) { return prompt_.messageTexts().contains(text); }

    // Starts the program (first time only) and logs on through the log-on window.
    void LogOn(const QString& password) {
        if (LogonWindow() == nullptr) {
            Main().Show();
        }
        frmLogOn* logon = LogonWindow();
        ASSERT_NE(logon, nullptr);
        ASSERT_TRUE(logon->Visible());
        ASSERT_TRUE(WaitUntil([&] { return logon->cmdLogin()->isEnabled(); }, 5000));
        startup::State().LogonCompleted = false;
        logon->edtUsername()->setText(QStringLiteral("DEALER01"));
        logon->edtPassword()->setText(password);
        logon->cmdLogin_Click();
        ASSERT_TRUE(WaitUntil([] { return startup::State().LogonCompleted; }, 20000))
            << "status: " << logon->lblStatus()->text().toStdString() << "\n"
            << host_.SimLog();
        ASSERT_FALSE(logon->Visible());
    }

    // The password window as the user fills it.
    void ChangePassword(const QString& newPassword) {
        prompt_.onModal([this, newPassword](forms::FormBase& form) {
            auto& window = dynamic_cast<frmChangePassword&>(form);
            window.edtoldpassword()->setText(QString::fromStdString(host_.password()));
            window.edtnewpassword()->setText(newPassword);
            window.edtconfirmpassword()->setText(newPassword);
            window.cmdok_Click();
        });
        Main().Click(QStringLiteral("mniChangePassword"));
    }

    logon_road::LogonHost host_;
    uitest::ScriptedPrompt prompt_;
    int ended_ = 0;
    int32_t endResult_ = 0;  // the close code the program ended with
};

TEST_F(SessionRoad, LogOffEmptiesEveryWindowAndASecondLogOnWorks) {
    LogOn(QString::fromStdString(host_.password()));
    frmMainRix& main = Main();
    // The first session's margin windows subscribe when they open.
    EXPECT_TRUE(margins::SubscribeMarksOf(modules::MarginWindow::Statement).atLogon);
    EXPECT_TRUE(margins::SubscribeMarksOf(modules::MarginWindow::EquityMargins).atLogon);
    // A window of the session, open when the user logs off.
    auto& viewer = forms::FormRegistry::Get<frmShowLog>();
    viewer.Show();
    main.Click(QStringLiteral("mniLogoff"));
    EXPECT_TRUE(LogTab().contains(QStringLiteral("   DEALER01 -> Logged Off")));
    ASSERT_TRUE(
        WaitUntil([&] { return Boxed(QStringLiteral("You have been logged off ")); }, 10000))
        << host_.SimLog();
    EXPECT_FALSE(forms::FormRegistry::Exists<frmShowLog>());
    EXPECT_TRUE(main.Action(QStringLiteral("mniLogOn"))->isEnabled());
    EXPECT_FALSE(main.Menu(QStringLiteral("mnuTrading"))->menuAction()->isEnabled());
    EXPECT_FALSE(main.tmrLockTimer().isActive());
    EXPECT_FALSE(session::IsLogonPassword(QString::fromStdString(host_.password())));
    EXPECT_FALSE(startup::State().LogonCompleted);
    EXPECT_TRUE(LogonWindow()->cmdLogin()->isEnabled());

    main.Click(QStringLiteral("mniLogOn"));
    LogOn(QString::fromStdString(host_.password()));
    EXPECT_TRUE(main.Menu(QStringLiteral("mnuTrading"))->menuAction()->isEnabled());
    // A log-on from the menu keeps the first session's margin subscriptions, and the restore
    // step of the session's start has used the mark.
    EXPECT_FALSE(margins::SubscribeMarksOf(modules::MarginWindow::Statement).atLogon);
    EXPECT_FALSE(margins::SubscribeMarksOf(modules::MarginWindow::EquityMargins).atLogon);
    EXPECT_FALSE(startup::State().IsLogonFromMenu);
    EXPECT_TRUE(main.Action(QStringLiteral("mniLogoff"))->isEnabled());
    EXPECT_EQ(ended_, 0);
}

TEST_F(SessionRoad, AForcedLogOffLogsShowsItsBoxAndEnds) {
    LogOn(QString::fromStdString(host_.password()));
    EXPECT_EQ(host_.sim().Command("inject frlogfno DEALER01"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return ended_ == 1; }, 10000)) << host_.SimLog();
    EXPECT_TRUE(LogTab().contains(QStringLiteral("   DEALER01 -> Force Logged Off")));
    EXPECT_TRUE(Boxed(QStringLiteral("The Same user have logged on from other system")));
    EXPECT_FALSE(Boxed(QStringLiteral("You have been logged off ")));
}

TEST_F(SessionRoad, AnAcceptedPasswordChangeEndsTheProgramAsAQuitAndTheServerKeepsIt) {
    LogOn(QString::fromStdString(host_.password()));
    const QString fresh = QStringLiteral("Nw#pass42");
    ChangePassword(fresh);
    ASSERT_TRUE(WaitUntil([&] { return ended_ == 1; }, 10000)) << host_.SimLog();
    EXPECT_TRUE(Boxed(QStringLiteral(
        "Your password has been changed and activated. Please restart the application.")));
    EXPECT_EQ(endResult_, 111);
    // It ends as a quit does: the session is logged off at the server.
    EXPECT_TRUE(host_.sim().WaitRequests("LOGOFFQ", 1, 10000));

    // Next time: the server, started again, takes the new password and refuses the old one.
    const auto users = pelk::gen::ReadUsersFile(pelk::sim::UsersFile(host_.root()));
    ASSERT_TRUE(users.has_value());
    for (const pelk::gen::UserRecord& u : *users) {
        if (u.id == "DEALER01") {
            EXPECT_TRUE(pelk::gen::CheckPassword(fresh.toStdString(), u.hash));
            EXPECT_FALSE(pelk::gen::CheckPassword(host_.password(), u.hash));
        }
    }
}

TEST_F(SessionRoad, AnExpiredPasswordIsChangedAtTheLogOn) {
    pelk::sim::LogonOf(host_.sim())->SetUserStatus(5);
    Main().Show();
    frmLogOn* logon = LogonWindow();
    ASSERT_NE(logon, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return logon->cmdLogin()->isEnabled(); }, 5000));
    logon->edtUsername()->setText(QStringLiteral("DEALER01"));
    logon->edtPassword()->setText(QString::fromStdString(host_.password()));
    // The password window comes up modal; the user fills it in and the program ends.
    bool shown = false;
    prompt_.onModal([&](forms::FormBase& form) {
        auto& window = dynamic_cast<frmChangePassword&>(form);
        shown = window.Visible();
        window.edtoldpassword()->setText(QString::fromStdString(host_.password()));
        window.edtnewpassword()->setText(QStringLiteral("Nw#pass42"));
        window.edtconfirmpassword()->setText(QStringLiteral("Nw#pass42"));
        window.cmdok_Click();
        // The program's end unloads the windows, and a dialog goes with the window it belongs to.
        const QPointer<QWidget> alive = window.widget();
        WaitUntil([&] { return ended_ == 1; }, 10000);
        if (alive) {
            window.Hide();
        }
    });
    logon->cmdLogin_Click();
    ASSERT_TRUE(WaitUntil([&] { return ended_ == 1; }, 20000)) << host_.SimLog();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(
        Boxed(QStringLiteral("Password Expired. Change your password to activate your login.")));
    EXPECT_TRUE(Boxed(QStringLiteral(
        "Your password has been changed and activated. Please restart the application.")));
}

TEST_F(SessionRoad, ARefusedPasswordChangeIsToldInABoxTitledPassword) {
    LogOn(QString::fromStdString(host_.password()));
    EXPECT_EQ(host_.sim().Command("set chgpwd.rc 1503"), "ok");
    ChangePassword(QStringLiteral("Nw#pass42"));
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const auto& call : prompt_.calls()) {
                if (call.title == QLatin1String("Password")) {
                    return true;
                }
            }
            return false;
        },
        10000))
        << prompt_.messageTexts().join(" | ").toStdString() << "\n"
        << LogTab().toStdString();
    EXPECT_EQ(ended_, 0);
    EXPECT_FALSE(LogonWindow()->Visible());
    EXPECT_TRUE(session::IsLogonPassword(QString::fromStdString(host_.password())));
}

TEST_F(SessionRoad, TheLockOpensOnlyWithTheLogOnPassword) {
    LogOn(QString::fromStdString(host_.password()));
    QStringList texts;
    for (const QString& typed :
         {QStringLiteral("not-it"), QString::fromStdString(host_.password())}) {
        prompt_.onModal([&texts, typed](forms::FormBase& form) {
            auto& lock = dynamic_cast<frmLock&>(form);
            texts << lock.Label1()->text();
            lock.txtPassword()->setText(typed);
            lock.cmdOK_Click();
        });
    }
    Main().Click(QStringLiteral("miLockWS"));
    EXPECT_EQ(texts, (QStringList{startup::kLockedText, startup::kRetryText}));
    EXPECT_FALSE(startup::LockActive());
    EXPECT_EQ(ended_, 0);
}

// The quick entry as the dealer fills it: exchange and product chosen, the symbol picked from
// its own list with Enter, quantity and investor typed, a market order sent with the button.
class QuickEntrySession : public SessionRoad {
protected:
    frmQOrderEntry& Quick() {
        auto* q = dynamic_cast<frmQOrderEntry*>(
            forms::FormRegistry::FindByName(QStringLiteral("frmQOrderEntry")));
        EXPECT_NE(q, nullptr);
        return *q;
    }
    static void Focus(QWidget& w) {
        QApplication::setActiveWindow(w.window());
        w.setFocus();
        WaitUntil([&] { return w.hasFocus(); }, 2000);
    }
    // Picks the list's selected row for the typed text; the symbol picked.
    QString Pick(const QString& exchange, const QString& product, const QString& typed) {
        frmQOrderEntry& q = Quick();
        q.cmbexcode().setText(exchange);
        q.cmbProduct().setText(product);
        Focus(q.edtSymbol());
        QTest::keyClicks(&q.edtSymbol(), typed);
        EXPECT_TRUE(q.lstDisp().isVisible()) << typed.toStdString();
        QTest::keyClick(&q.edtSymbol(), Qt::Key_Return);
        return q.edtSymbol().text();
    }
    void Type(QLineEdit& box, const QString& text) {
        Focus(box);
        box.selectAll();
        QTest::keyClicks(&box, text);
    }
    void Order(const QString& quantity, const QString& price) {
        frmQOrderEntry& q = Quick();
        Type(q.edtQty(), quantity);
        Type(q.edtprice(), price);
        Type(q.edtInvestorid(), QStringLiteral("INV0001"));
        QTest::mouseClick(&q.cmd_Order(), Qt::LeftButton);
    }
    QStringList Questions() const {
        QStringList asked;
        for (const QString& text : prompt_.messageTexts()) {
            if (text.contains(QLatin1String("Supervisor")) || text == u"Invalid Symbol.") {
                asked << text;
            }
        }
        return asked;
    }
};

TEST_F(QuickEntrySession, OrderAfterOrderGoesOutAndOnlyOrdersBeyondTheLimitsAsk) {
    LogOn(QString::fromStdString(host_.password()));
    frmQOrderEntry& q = Quick();
    ASSERT_TRUE(q.Visible());
    const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
    // Two equity orders from one opening: the button comes back with the first one's answer.
    for (size_t n = 1; n <= 2; ++n) {
        const QString symbol = Pick(names.NseEquity, QStringLiteral("EQUITY"), QStringLiteral("A"));
        ASSERT_FALSE(symbol.isEmpty());
        ASSERT_TRUE(q.cmd_Order().isEnabled()) << "order " << n;
        Order(QStringLiteral("10"), QString());
        ASSERT_TRUE(host_.sim().WaitRequests("EQORADRQ", n, 10000))
            << prompt_.messageTexts().join(" | ").toStdString();
        EXPECT_TRUE(WaitUntil([&] { return q.cmd_Order().isEnabled(); }, 10000))
            << LogTab().toStdString();
    }
    EXPECT_EQ(Questions(), QStringList());

    // Beyond the limits the system information set, the dealer is asked; No sends nothing.
    const struct {
        const char* quantity;
        const char* price;
        const char* question;
    } beyond[] = {
        {"100001", "", "Quantity Violates the limit set by Supervisor. Continue?"},
        {"100000", "600", "Value Violates the limit set by Supervisor. Continue?"},
    };
    for (const auto& c : beyond) {
        Pick(names.NseEquity, QStringLiteral("EQUITY"), QStringLiteral("A"));
        const qsizetype before = Questions().size();
        prompt_.answerMessage(prompt::vbNo);
        Order(QString::fromLatin1(c.quantity), QString::fromLatin1(c.price));
        EXPECT_EQ(Questions().mid(before), QStringList{QString::fromLatin1(c.question)});
    }
    EXPECT_FALSE(host_.sim().WaitRequests("EQORADRQ", 3, 200));
}

TEST_F(QuickEntrySession, AFuturesContractPickedFromTheListIsSent) {
    LogOn(QString::fromStdString(host_.password()));
    frmQOrderEntry& q = Quick();
    const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
    // The product's template is in the box when it gets the focus; the letters after it move
    // in the product's contracts.
    // NSE's markets are one entry of the exchange list, under its equity name.
    q.cmbexcode().setText(names.NseEquity);
    q.cmbProduct().setText(QStringLiteral("FUTSTK"));
    Focus(q.edtSymbol());
    EXPECT_EQ(q.edtSymbol().text(), QStringLiteral("FUTSTK-"));
    ASSERT_TRUE(q.lstDisp().isVisible());
    ASSERT_GT(q.lstDisp().ListCount(), 1);
    const QString second = q.lstDisp().ItemText(q.lstDisp().ListCount());
    QTest::keyClicks(&q.edtSymbol(), second.mid(7, 4));
    const int item = q.lstDisp().SelectedItem();
    ASSERT_GT(item, 0);
    EXPECT_TRUE(q.lstDisp().ItemText(item).startsWith(second.left(11)));
    // The whole contract name, expiry included, is readable in the list.
    EXPECT_GE(q.lstDisp().width(), q.lstDisp().fontMetrics().horizontalAdvance(second));
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Return);
    const QString contract = q.edtSymbol().text();
    ASSERT_TRUE(contract.startsWith(second.left(11))) << contract.toStdString();
    const int32_t lot = mdlLineReader::GetLotSize(contract, names.NseEquity, QStringLiteral("FX"));
    Order(QString::number(std::max(1, lot)), QString());
    ASSERT_TRUE(host_.sim().WaitRequests("DRORADRQ", 1, 10000))
        << prompt_.messageTexts().join(" | ").toStdString() << "\n"
        << LogTab().toStdString();
    EXPECT_EQ(Questions(), QStringList());
}

TEST_F(SessionRoad, TheDaysFirstWatchAndTheMainWindowsActivationSetTheirFlags) {
    EXPECT_FALSE(err::ErrorReportMode());
    LogOn(QString::fromStdString(host_.password()));
    // The default watch of the session opened: alerts may bring up their pop-up from now on.
    EXPECT_TRUE(messagecentre::State().WatchOpened);
    // The dealer's role map came with the log-on: every activation enables Admin Functions.
    QAction* admin = Main().Action(QStringLiteral("mniDealerRisk"));
    ASSERT_NE(admin, nullptr);
    admin->setEnabled(false);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(Main().widget()->window());
    EXPECT_TRUE(WaitUntil([&] { return admin->isEnabled(); }, 5000));
    EXPECT_TRUE(err::ErrorReportMode());
}

}  // namespace
