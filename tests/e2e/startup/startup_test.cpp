// The whole way from an empty main window to a completed log-on, with the real components
// against pelksim: the start-up, the log-on window, the after-log-on work and the completion
// on the "Subscribe Request" answer.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>

#include <stdlib.h>

#include <algorithm>
#include <iterator>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/session/SessionState.h"
#include "logon_host.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/seed/seed.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/OrderEntry.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ProcessEnd.h"
#include "startup/Startup.h"
#include "startup/frmLogOn.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

// Tests done() before the clock, so a condition already true returns without handling events, and
// one that came true in the last slice still counts. Between tests it hands over to
// ProcessEventsFor(20), because the answers reach the windows through the event loop and a plain
// sleep would hold them up. The limit can be overrun by about one slice: with 3000 a last slice
// may begin at 3000 ms and end near 3020.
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

// Renders the widget into a picture. The results of mkpath and save are not looked at, so a
// screenshot that cannot be written does not fail a test.
void Save(QWidget* window, const char* name) {
    QDir().mkpath(QStringLiteral(PELK_SHOT_DIR));
    window->grab().save(QStringLiteral(PELK_SHOT_DIR "/") + QLatin1String(name));
}

// GoogleTest builds a new fixture for each test, but the form registry, the start-up state and the
// subscriptions belong to the process. SetUp therefore resets what an earlier test left, and
// TearDown takes the process-wide parts down again.
class StartupRoad : public ::testing::Test {
protected:
    void SetUp() override {
        pelk::seed::Options seed;
        seed.root = host_.root();
        seed.serverPort = host_.sim().ports().primary;
        // A failed assertion here leaves SetUp at once; GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(pelk::seed::SeedInstallation(seed));
        // Read again after the seeding, since the settings have just been written under this
        // test's own root.
        platform::ReloadRegistry();
        // The last argument 1 replaces a value that is already set, so a later test in the same
        // process points at its own root and not at the previous one.
        setenv("XDG_RUNTIME_DIR", host_.root().c_str(), 1);
        // The pump and the installs come before any window exists, because showing the main window
        // already runs the start-up.
        notification::NotifyPump::Install();
        notification::InstallRoad();
        messagecentre::InstallMessageCentre();
        startup::InstallStartup();
        // Both states are global. A LogonCompleted left true by an earlier test would end the
        // log-on waits before anything was sent.
        startup::State() = {};
        mdlMainGenericCode::State() = {};
        // Counts requests to end the process instead of letting one end the test program; the
        // tests expect the count to stay 0.
        mdlMainGenericCode::SetEndProcessHook([this] { ++ended_; });
    }
    void TearDown() override {
        // The windows go first, while the notify window and the pump are still there; the pump,
        // installed before the other parts, is removed last.
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
        // The hook holds this fixture's address, so it is dropped before the fixture is destroyed.
        mdlMainGenericCode::SetEndProcessHook({});
        notification::MainSubscriptions::ForgetForTests();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    frmLogOn* LogonWindow() {
        // The cast gives null both when no such form is registered and when the form is of another
        // type, so callers check one value.
        return dynamic_cast<frmLogOn*>(forms::FormRegistry::FindByName(QStringLiteral("frmLogOn")));
    }
    // Tab 4, the default, is where the log lines are looked for; the news check passes 3. Without
    // a message window the text is empty, so a polling caller just sees "not there yet".
    QString LogTab(int tab = 4) {
        auto* messages = dynamic_cast<frmMessageWindow*>(
            forms::FormRegistry::FindByName(QStringLiteral("frmMessageWindow")));
        return messages != nullptr ? messages->Log_txt(tab)->toPlainText() : QString();
    }

    // Joins the recorded prompts for failure messages: two boxes "A" and "B" read "A | B".
    QString Boxes() const {
        QStringList texts;
        for (const auto& call : prompt_.calls()) {
            texts << call.text;
        }
        return texts.join(QStringLiteral(" | "));
    }

    // Declared first and so destroyed last: the simulator's host outlives the prompt and whatever
    // TearDown still has to close.
    logon_road::LogonHost host_;
    uitest::ScriptedPrompt prompt_;
    int ended_ = 0;
};

// One window goes through a refused and then an accepted log-on. What is planted in the quick
// ticket before the log-on is looked for again afterwards, so the order of the blocks matters.
TEST_F(StartupRoad, TheDealerLogsOnAndTheSubscribeAnswerOpensTheMenus) {
    QElapsedTimer started;
    started.start();
    frmMainRix& main = forms::FormRegistry::Get<frmMainRix>();
    // The start-up has run by the time Show returns: the next line looks for the log-on window
    // without waiting.
    main.Show();
    frmLogOn* logon = LogonWindow();
    ASSERT_NE(logon, nullptr) << "the start-up ended with "
                              << mdlMainGenericCode::State().StartupResult << ": "
                              << Boxes().toStdString();
    ASSERT_TRUE(logon->Visible());
    ASSERT_TRUE(WaitUntil([&] { return logon->cmdLogin()->isEnabled(); }, 3000));
    // Taken before the checks and the screenshot, so that their time is not counted as start-up.
    const qint64 startupMs = started.elapsed();
    EXPECT_EQ(logon->lblStatus()->text(), QStringLiteral("Ready..."));
    EXPECT_FALSE(main.Menu(QStringLiteral("mnuTrading"))->menuAction()->isEnabled());
    Save(logon, "frmLogOn-ready.png");
    // The quick ticket exists, hidden; turned to a sale here so that the log-on's defaults are
    // seen to set it back.
    forms::FormBase* quick = forms::FormRegistry::FindByName(QStringLiteral("frmQOrderEntry"));
    ASSERT_NE(quick, nullptr);
    EXPECT_FALSE(quick->Visible());
    // A cast across to the ticket interface, decided by the object's real type; null would mean
    // that the quick entry does not implement it.
    auto* ticket = dynamic_cast<mdlMain::OrderTicket*>(quick);
    ASSERT_NE(ticket, nullptr);
    ticket->SetasSell();
    auto* symbol = quick->widget()->findChild<QLineEdit*>(QStringLiteral("edtSymbol"));
    ASSERT_NE(symbol, nullptr);
    // A marker: the check for "SYMBOL" after the log-on shows that this text was replaced.
    symbol->setText(QStringLiteral("LEFTOVER"));

    // A wrong password first: the window says so and gives the buttons back.
    logon->edtUsername()->setText(QStringLiteral("DEALER01"));
    logon->edtPassword()->setText(QStringLiteral("wrong-one"));
    logon->cmdLogin_Click();
    // An enabled button stands for a finished attempt. The status check below backs this up, since
    // the wait text would mean that the request is still under way.
    ASSERT_TRUE(WaitUntil([&] { return logon->cmdLogin()->isEnabled(); }, 10000));
    EXPECT_TRUE(logon->Visible());
    EXPECT_NE(logon->lblStatus()->text(), QStringLiteral("Please Wait !!!"));
    Save(logon, "frmLogOn-refused.png");

    // Restarted so that the refused attempt does not count in the log-on time.
    started.restart();
    logon->edtPassword()->setText(QString::fromStdString(host_.password()));
    logon->cmdLogin_Click();
    // Directly after the click, before events are handled, either an emptied password box or a
    // disabled button shows that the entry was taken.
    EXPECT_TRUE(logon->edtPassword()->text().isEmpty() || !logon->cmdLogin()->isEnabled());
    ASSERT_TRUE(WaitUntil([] { return startup::State().LogonCompleted; }, 20000))
        << "boxes: " << Boxes().toStdString() << "\n"
        << host_.SimLog();
    const qint64 logonMs = started.elapsed();
    EXPECT_FALSE(logon->Visible());
    // Just the start is compared; what follows the bracket is left open.
    EXPECT_TRUE(main.Caption().startsWith(QStringLiteral("Pelk Kvo  [")));
    EXPECT_TRUE(main.Menu(QStringLiteral("mnuTrading"))->menuAction()->isEnabled());
    EXPECT_TRUE(main.Action(QStringLiteral("mniLogoff"))->isEnabled());
    EXPECT_FALSE(main.Action(QStringLiteral("mniLogOn"))->isEnabled());
    // Every item is open after the log-on but the kept ones, the log-on itself and the two
    // back-office pages.
    const QStringList closed = {
        "mniDealerRisk", "mniOnlineFund",   "mniReconnect", "mniTransTracker", "mniDP",
        "mniReturn",     "mniTaxStatement", "mniAccStmt",   "mniCommMargins",  "mniLogOn",
        "mniLedger",     "mniContract",     "mniCTOD",      "mniFundOrders"};
    // The submenu's own items are not in the list above, so they are skipped through the menu's
    // actions. If there is no such menu the test falls away. The const_cast below is needed only
    // because the list holds non-const pointers; nothing is changed through it.
    const QMenu* funds = main.Menu(QStringLiteral("mniFundOrders"));
    // findChildren searches the whole tree below the main window, so actions deep in submenus are
    // covered too. Separators, unnamed and hidden actions have no state worth checking.
    for (const QAction* action : main.findChildren<QAction*>()) {
        if (action->isSeparator() || action->objectName().isEmpty() || !action->isVisible() ||
            closed.contains(action->objectName()) ||
            (funds != nullptr && funds->actions().contains(const_cast<QAction*>(action)))) {
            continue;
        }
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }
    // The loop skips the listed items without checking them, so the closed state of this one is
    // asserted by itself.
    EXPECT_FALSE(main.Action(QStringLiteral("mniLedger"))->isEnabled());
    // The clock and the market phase panel live inside the main window; the quick ticket is
    // shown on the buying side.
    const std::pair<const char*, QWidget*> panels[] = {{"frmClock", main.MenuTB()},
                                                       {"frmMktPhase", main.widget()}};
    for (const auto& [panel, parent] : panels) {
        forms::FormBase* w = forms::FormRegistry::FindByName(QLatin1String(panel));
        ASSERT_NE(w, nullptr) << panel;
        // Compares the parent's identity: the clock must sit in the menu toolbar and the phase
        // panel directly in the main window's widget, not merely somewhere inside.
        EXPECT_EQ(w->widget()->parentWidget(), parent) << panel;
    }
    EXPECT_TRUE(forms::FormRegistry::FindByName(QStringLiteral("frmClock"))->Visible());
    EXPECT_TRUE(quick->Visible());
    {
        // Docked as a strip across the workspace, its foot on the message window's top: the
        // message window's tabs stay free.
        forms::FormBase* messages =
            forms::FormRegistry::FindByName(QStringLiteral("frmMessageWindow"));
        ASSERT_NE(messages, nullptr);
        ASSERT_NE(quick->subWindow(), nullptr) << "the quick entry is a window of its own";
        const QRect strip = quick->subWindow()->geometry();
        // QRect::bottom() is y + height - 1, so 1 is added to get the first row below the strip. A
        // strip at y 500 with height 100 has bottom 599, and 600 is where the message window
        // should begin; two pixels either way are allowed.
        EXPECT_LE(std::abs(strip.bottom() + 1 - messages->container()->y()), 2);
        EXPECT_EQ(strip.x(), 0);
        EXPECT_EQ(strip.width(), main.mdiArea()->viewport()->width());
    }
    EXPECT_EQ(symbol->text(), QStringLiteral("SYMBOL"));  // prepared again for the session
    // The colour stands for the side. The ticket was turned to a sale before the log-on, so blue
    // here shows that it was set back to buying.
    EXPECT_EQ(quick->widget()->palette().color(QPalette::Window), QColor(0, 0, 192));
    Save(quick->container(), "frmQOrderEntry-logged-on.png");
    const QString log = LogTab();
    EXPECT_TRUE(log.contains(QStringLiteral("Logged in as -> DEALER01"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Subscribe Request"))) << log.toStdString();
    // The start-of-day downloads show their progress (in the order the road's rows take their
    // mailboxes, not always the order they were sent in).
    const char* const downloads[] = {"Order Download Started ....", "Order Download Completed",
                                     "Trade Download Started ...", "Trade Download Completed ..."};
    // They may still be arriving when the log-on completes.
    WaitUntil(
        [&] {
            // Read once per poll, so that the four texts are looked for in the same state of the
            // tab.
            const QString now = LogTab();
            return std::all_of(std::begin(downloads), std::end(downloads),
                               [&](const char* text) { return now.contains(QLatin1String(text)); });
        },
        20000);
    // Read again because the result of the wait is not checked: if a text did not come, the loop
    // below names it.
    const QString downloaded = LogTab();
    for (const char* text : downloads) {
        EXPECT_TRUE(downloaded.contains(QLatin1String(text))) << text << "\n"
                                                              << downloaded.toStdString();
    }
    // The news comes with the start-of-day downloads, which may still be arriving.
    EXPECT_TRUE(WaitUntil([&] { return !LogTab(3).trimmed().isEmpty(); }, 20000))
        << "no news in the news tab";
    // The password box may be empty by now; the session must still recognise the password that was
    // accepted in the second attempt.
    EXPECT_TRUE(session::IsLogonPassword(QString::fromStdString(host_.password())));
    EXPECT_EQ(ended_, 0);
    Save(main.container(), "frmMainRix-logged-on.png");
    // The times are printed for the reader and not asserted; the only limits are those of the
    // waits. The casts match %lld.
    std::printf("start-up to the ready log-on window: %lld ms; log-on to completion: %lld ms\n",
                static_cast<long long>(startupMs), static_cast<long long>(logonMs));
}

// The log-on window of a started program, ready for the user.
frmLogOn* ReadyLogonWindow() {
    // Get hands out the registered main window, and showing it runs the start-up, as in the first
    // test.
    forms::FormRegistry::Get<frmMainRix>().Show();
    auto* logon =
        dynamic_cast<frmLogOn*>(forms::FormRegistry::FindByName(QStringLiteral("frmLogOn")));
    // The null test stands first, so the wait's lambda never touches an absent window. No window
    // and a window not ready within 3 seconds both give null, which the callers assert on.
    if (logon == nullptr || !WaitUntil([&] { return logon->cmdLogin()->isEnabled(); }, 3000)) {
        return nullptr;
    }
    return logon;
}

// Types and clicks; true once the log-on completed, false once the buttons came back.
bool LogOnAs(frmLogOn& logon, const QString& user, const QString& password) {
    logon.edtUsername()->setText(user);
    logon.edtPassword()->setText(password);
    logon.cmdLogin_Click();
    // Either outcome ends the wait. A timeout also returns false, so a caller that expects a
    // refusal has to check the button itself. LogonCompleted must be false on entry, else this
    // returns true at once.
    WaitUntil([&] { return startup::State().LogonCompleted || logon.cmdLogin()->isEnabled(); },
              20000);
    return startup::State().LogonCompleted;
}

// The two items found enabled at the end, mniTransTracker and mniOnlineFund, are among those the
// dealer's test lists as closed, which sets the investor's menus apart.
TEST_F(StartupRoad, TheInvestorGetsTheInvestorSession) {
    frmLogOn* logon = ReadyLogonWindow();
    ASSERT_NE(logon, nullptr) << Boxes().toStdString();
    ASSERT_TRUE(LogOnAs(*logon, "INV0001", QString::fromStdString(host_.password())))
        << logon->lblStatus()->text().toStdString() << " | " << Boxes().toStdString();
    frmMainRix& main = forms::FormRegistry::Get<frmMainRix>();
    EXPECT_TRUE(main.Caption().startsWith(QStringLiteral("Pelk Investor Workstation  [ ")))
        << main.Caption().toStdString();
    EXPECT_TRUE(session::Session().InvestorLogin);
    // Hidden, not just disabled: the investor does not see these items.
    EXPECT_FALSE(main.Action(QStringLiteral("mniBulkOrder"))->isVisible());
    EXPECT_FALSE(main.Action(QStringLiteral("mniInvestorSearch"))->isVisible());
    EXPECT_TRUE(main.Action(QStringLiteral("mniTransTracker"))->isEnabled());
    EXPECT_TRUE(main.Action(QStringLiteral("mniOnlineFund"))->isEnabled());
    EXPECT_FALSE(logon->Visible());
    EXPECT_EQ(ended_, 0);
}

TEST_F(StartupRoad, TheRixDealerReadsTheReferenceFilesAndLosesTheTransferItems) {
    frmLogOn* logon = ReadyLogonWindow();
    ASSERT_NE(logon, nullptr) << Boxes().toStdString();
    ASSERT_TRUE(LogOnAs(*logon, "RIXDLR01", QString::fromStdString(host_.password())))
        << logon->lblStatus()->text().toStdString() << " | " << Boxes().toStdString();
    frmMainRix& main = forms::FormRegistry::Get<frmMainRix>();
    // Here the transfer items are gone from the menu, which is more than being disabled.
    EXPECT_FALSE(main.Action(QStringLiteral("mniOnlineFund"))->isVisible());
    EXPECT_FALSE(main.Action(QStringLiteral("mniDP"))->isVisible());
    EXPECT_FALSE(main.Action(QStringLiteral("mnifnoPosition"))->isVisible());
    EXPECT_TRUE(main.Caption().startsWith(QStringLiteral("Pelk Kvo  [ ")));
    EXPECT_EQ(ended_, 0);
}

// The cases share one window and run in turn, so each one also shows that the refusal before it
// left the window usable.
TEST_F(StartupRoad, EveryRefusalGivesTheButtonsBackAndStartsNoSession) {
    frmLogOn* logon = ReadyLogonWindow();
    ASSERT_NE(logon, nullptr) << Boxes().toStdString();
    const QString password = QString::fromStdString(host_.password());
    // A null status is for a user whose refusal text is not fixed here: it need only be non-empty
    // and differ from the wait text.
    const struct {
        const char* user;
        bool rightPassword;
        const char* status;  // null: any text but the wait text
    } cases[] = {
        {"NOBODY", true, "User Not Recognised"},
        {"LOCKED01", true, nullptr},
        {"NOSEG01", true, "USER NOT REGISTERED TO ANY PRODUCT"},
        {"DEALER01", false, "Password Incorrect"},
    };
    for (const auto& c : cases) {
        // Adds the user's name to failures inside this pass of the loop.
        SCOPED_TRACE(c.user);
        // Three users send the right password, so it is the user that is refused; DEALER01 sends
        // "wrong-one", so there it is the password.
        EXPECT_FALSE(LogOnAs(*logon, QString::fromLatin1(c.user),
                             c.rightPassword ? password : QStringLiteral("wrong-one")));
        EXPECT_TRUE(logon->cmdLogin()->isEnabled());
        EXPECT_TRUE(logon->Visible());
        const QString status = logon->lblStatus()->text();
        if (c.status != nullptr) {
            EXPECT_EQ(status, QLatin1String(c.status));
        } else {
            EXPECT_FALSE(status.isEmpty() || status == QLatin1String("Please Wait !!!"));
        }
    }
    // Checked once after the four refusals: had one of them begun a session, the flag would no
    // longer be set.
    EXPECT_TRUE(mdlMainGenericCode::State().LoggedOff);
}

TEST_F(StartupRoad, AnExpiredPasswordGoesToThePasswordChangeAndNoFurther) {
    frmLogOn* logon = ReadyLogonWindow();
    ASSERT_NE(logon, nullptr) << Boxes().toStdString();
    // The password window comes up modal; the user closes it.
    QString modal;
    // Set before the log-on, because the password window opens while the log-on's events are being
    // handled. Hiding the form plays the user closing it and lets the modal call return.
    prompt_.onModal([&](forms::FormBase& form) {
        modal = form.name();
        form.Hide();
    });
    // The result is not used: the call may return as soon as the button is enabled, which can be
    // before the message box, so the message gets its own wait.
    LogOnAs(*logon, "EXPIRED01", QString::fromStdString(host_.password()));
    WaitUntil(
        [&] {
            return prompt_.messageTexts().contains(
                "Password Expired. Change your password to activate your login.");
        },
        10000);
    EXPECT_TRUE(prompt_.messageTexts().contains(
        "Password Expired. Change your password to activate your login."))
        << Boxes().toStdString();
    EXPECT_EQ(modal, QStringLiteral("frmChangePassword"));
    EXPECT_FALSE(startup::State().LogonCompleted);
    EXPECT_TRUE(mdlMainGenericCode::State().LoggedOff);
    // No session was set up: the caption is the start-up's.
    EXPECT_FALSE(
        forms::FormRegistry::Get<frmMainRix>().Caption().startsWith(QStringLiteral("Pelk Kvo")));
}

TEST_F(StartupRoad, ASecondLogOnStartsNothingTwice) {
    frmLogOn* logon = ReadyLogonWindow();
    ASSERT_NE(logon, nullptr) << Boxes().toStdString();
    const QString password = QString::fromStdString(host_.password());
    ASSERT_TRUE(LogOnAs(*logon, "DEALER01", password)) << Boxes().toStdString();
    // The first completed log-on must have cleared this flag, so that the second one is not
    // treated as a first.
    EXPECT_FALSE(startup::State().IsFirstLogon);
    // The log-off as the session end drives it: the request out, the session values back.
    const int32_t none = 0;
    // The body is a single four-byte zero.
    mdlMainGenericCode::Send(mdlMainGenericCode::MainHandle(), "LOGOFFQ", &none, sizeof none);
    // The simulator's log is searched only if the request count was not reached in time; either
    // one proves that the log-off went out.
    ASSERT_TRUE(host_.sim().WaitRequests("LOGOFFQ", 1, 60000) ||
                host_.SimLog().find("LOGOFF") != std::string::npos);
    // The session's end is taken before the next log-on, else its answer ends that one.
    WaitUntil([&] { return prompt_.messageTexts().contains("You have been logged off "); }, 20000);
    // contains() on the list compares whole texts, so the space at the end belongs to the message.
    ASSERT_TRUE(prompt_.messageTexts().contains("You have been logged off "))
        << Boxes().toStdString();
    // Lets the rest of the log-off run, so that it cannot overwrite the values set by hand below.
    uitest::ProcessEventsFor(200);
    // Without this LogOnAs would see the first log-on's flag and report success with nothing done.
    startup::State().LogonCompleted = false;
    mdlMainGenericCode::State().LoggedOff = true;
    // The first log-on hid the window and the start-up does not run again, so the window is made
    // ready by hand.
    logon->Show();
    logon->cmdLogin()->setEnabled(true);
    logon->edtUsername()->setEnabled(true);
    logon->edtPassword()->setEnabled(true);
    ASSERT_TRUE(LogOnAs(*logon, "DEALER01", password))
        << logon->lblStatus()->text().toStdString() << " | " << Boxes().toStdString();
    // The session topics were subscribed once: asking again is refused.
    EXPECT_FALSE(notification::MainSubscriptions::Subscribe(mdlMainGenericCode::ClientHandle(),
                                                            QStringLiteral("UISTATS")));
    // Neither the log-off nor the second log-on may have asked for the process to end.
    EXPECT_EQ(ended_, 0);
}

}  // namespace
