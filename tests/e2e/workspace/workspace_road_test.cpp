// Workspaces with the real components against pelksim: a dealer arranges a watch, a depth
// window with three tabs, the message centre, a book and a statement, logs off and on again and
// finds them where they were; the workspace buttons switch between two saved workspaces.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>

#include <stdlib.h>

#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/session/SessionState.h"
#include "depth/frmStkQt.h"
#include "logon_host.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/seed/seed.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ProcessEnd.h"
#include "startup/Startup.h"
#include "startup/frmLogOn.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/frmMW.h"
#include "widgets/button/isButton.h"
#include "workspace/WorkSpaceFiles.h"

namespace {

// Runs the real main window's log-on, log-off and workspace switch against a simulated server and
// compares the windows before and after. The fixture seeds an installation under the host's root,
// installs the notification and start-up parts, and resets the process-wide state afterwards.
// WaitUntil pumps Qt events in 20 ms slices until a condition holds, so the windows and the
// simulator's replies make progress while a step waits. It tests the condition before the clock,
// so one already true returns at once. The test reads each window's place back after moving it and
// looks the windows up again by name or key after the second log-on.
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

// The order is top, then left, the reverse of the arguments to Move, so a brace initialiser must
// give Top() first.
struct Place {
    int top = 0, left = 0;
};

class WorkSpaceRoad : public ::testing::Test {
protected:
    void SetUp() override {
        pelk::seed::Options seed;
        seed.root = host_.root();
        seed.serverPort = host_.sim().ports().primary;
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with a partly finished set-up.
        ASSERT_TRUE(pelk::seed::SeedInstallation(seed));
        // Comes after the seeding, so that the reload sees the installation just written.
        platform::ReloadRegistry();
        setenv("XDG_RUNTIME_DIR", host_.root().c_str(), 1);
        notification::NotifyPump::Install();
        notification::InstallRoad();
        messagecentre::InstallMessageCentre();
        startup::InstallStartup();
        mdlMainGenericCode::SetEndProcessHook([] {});
        mdlMainGenericCode::SetLogoffLeftCheck([] { return true; });
        host_.sim().SetPushNotifications(true);
    }
    // The forms go first, while the pump and the notification window still exist, and the pump is
    // removed last. The state structs are process-wide and would otherwise carry into the next
    // test.
    void TearDown() override {
        frmStkQt::ResetForTests();
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::SetEndProcessHook({});
        mdlMainGenericCode::SetLogoffLeftCheck({});
        mdlMainGenericCode::State() = {};
        session::WorkSpace() = {};
        startup::State() = {};
        notification::MainSubscriptions::ForgetForTests();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    frmLogOn* LogonWindow() {
        // The cast passes a null through, so a single null check covers both a missing form and
        // one of another type.
        return dynamic_cast<frmLogOn*>(forms::FormRegistry::FindByName(QStringLiteral("frmLogOn")));
    }
    frmMainRix& Main() { return forms::FormRegistry::Get<frmMainRix>(); }

    void LogOn() {
        // At the first log-on, showing the main window has to bring up the log-on window. After
        // LogOff the window is expected to be there already, and this step is skipped.
        if (LogonWindow() == nullptr) {
            Main().showMaximized();
            Main().Show();
        }
        frmLogOn* logon = LogonWindow();
        ASSERT_NE(logon, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return logon->cmdLogin()->isEnabled(); }, 5000));
        // Cleared before the click: at the second log-on a true left from the first would end the
        // wait below at once.
        startup::State().LogonCompleted = false;
        logon->edtUsername()->setText(QStringLiteral("DEALER01"));
        logon->edtPassword()->setText(QString::fromStdString(host_.password()));
        logon->cmdLogin_Click();
        ASSERT_TRUE(WaitUntil([] { return startup::State().LogonCompleted; }, 20000))
            << host_.SimLog();
        uitest::ProcessEventsFor(200);
    }
    void LogOff() {
        Main().Click(QStringLiteral("mniLogoff"));
        ASSERT_TRUE(WaitUntil(
            [&] {
                return prompt_.messageTexts().contains(QStringLiteral("You have been logged off "));
            },
            10000))
            << host_.SimLog();
        Main().Click(QStringLiteral("mniLogOn"));
    }
    // A form that is loaded but hidden gives null just like one that isn't loaded, which is what
    // the workspace checks rely on.
    static forms::FormBase* Visible(const QString& name) {
        for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
            if (form->name() == name && form->Visible()) {
                return form;
            }
        }
        return nullptr;
    }
    // Looks the window up at each call, so after the second log-on it finds the restored window
    // and not a pointer from before.
    frmStkQt* Depth() const { return frmStkQt::FindByDepthName(depthKey_); }

    // Declared first and so destroyed last: the simulator outlives the prompt and everything
    // TearDown takes down.
    logon_road::LogonHost host_;
    uitest::ScriptedPrompt prompt_;
    QString depthKey_;
};

TEST_F(WorkSpaceRoad, AWorkspaceComesBackAfterLogOnAndTheButtonsSwitch) {
    LogOn();
    // This reference is used to the end of the test, so the main window must survive the log-off.
    frmMainRix& main = Main();
    ASSERT_TRUE(main.cmdWS(1)->Enabled());
    forms::FormBase* watch = Visible(QStringLiteral("frmMW"));
    ASSERT_NE(watch, nullptr) << "the default watch opens at the first log-on";
    // Keeps the caption up to and including the first bracket: "[A] x" gives "[A]". Whatever
    // follows it is not compared after the restore.
    const QString watchCaption = watch->Caption().left(watch->Caption().indexOf(u']') + 1);
    watch->Move(watch->Left(), 1500, 8000, 3000);
    const Place watchAt{watch->Top(), watch->Left()};

    // The depth of the default watch's first instrument ("symbol/exchange").
    const files::IniFile lists(session::ConfigFilePath(QStringLiteral("MW.INI")));
    // value(0) yields an empty name when no section matches, where indexing would be out of range.
    const QString list = lists.sections().filter(QStringLiteral("(DEFAULT)")).value(0);
    depthKey_ = lists.read(list, QStringLiteral("USymbol1"));
    // An entry such as "ABC/NR" splits into "ABC" and "NR"; the size check below guards the two
    // indexed reads.
    const QStringList first = lists.read(list, QStringLiteral("S1")).split(u'/');
    ASSERT_FALSE(depthKey_.isEmpty());
    ASSERT_EQ(first.size(), 2);
    QString board;
    frmStkQt* depth = frmStkQt::GETSYMBOLCODE(first[0], depthKey_, 0, first[1], QString(),
                                              QStringLiteral("EQUITY"), board);
    ASSERT_NE(depth, nullptr);
    depth->GenerateTab(QStringLiteral("XYZ"), QStringLiteral("NR"));
    depth->GenerateTab(QStringLiteral("PQR"), QStringLiteral("NR"));
    // One tab comes from opening the window and two from GenerateTab, so PQR stands at index 2,
    // where it is looked for after the restore.
    ASSERT_EQ(depth->tabStkQt().count(), 3);
    // A place past the room the workspace gives is taken back inside it at once; the place
    // saved is where the window then stands.
    depth->Move(6000, 2400);
    uitest::ProcessEventsFor(30);
    const Place depthAt{depth->Top(), depth->Left()};

    main.Click(QStringLiteral("mniOrderBook"));
    forms::FormBase* book = Visible(QStringLiteral("frmEQOrdBook"));
    // The order book may open under either of two names; the one found is kept so that the same
    // form is expected back.
    if (book == nullptr) {
        book = Visible(QStringLiteral("frmEQOrdBook_Split"));
    }
    ASSERT_NE(book, nullptr);
    const QString bookName = book->name();
    book->Move(1200, 900);
    uitest::ProcessEventsFor(30);
    const Place bookAt{book->Top(), book->Left()};
    main.Click(QStringLiteral("mniCashStatement"));
    forms::FormBase* statement = Visible(QStringLiteral("frmCashStatement"));
    ASSERT_NE(statement, nullptr);
    statement->Move(450, 3000);
    uitest::ProcessEventsFor(30);
    const Place statementAt{statement->Top(), statement->Left()};
    ASSERT_NE(Visible(QStringLiteral("frmMessageWindow")), nullptr);

    LogOff();
    // Another workspace lists the bulk board watch: its menu item stays off after the log-on.
    {
        // The inner scope closes the file, which flushes it to disk before the next log-on.
        QFile other(workspace::WorkSpaceFilePath(3));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("3, frmMwBoardTemplate, 0, 0,Bulk Watch,,\r\n");
    }
    const auto saved = workspace::ReadWorkSpaceLines(1);
    ASSERT_TRUE(saved.has_value());
    // Five windows were left open: watch, depth, book, statement and message centre. More lines
    // are accepted.
    EXPECT_GE(saved->size(), 5) << saved->join("\n").toStdString();
    LogOn();

    forms::FormBase* watchBack = Visible(QStringLiteral("frmMW"));
    ASSERT_NE(watchBack, nullptr);
    EXPECT_TRUE(watchBack->Caption().startsWith(watchCaption));
    EXPECT_EQ(watchBack->Top(), watchAt.top);
    EXPECT_EQ(watchBack->Left(), watchAt.left);
    ASSERT_NE(Depth(), nullptr);
    EXPECT_TRUE(Depth()->Visible());
    EXPECT_EQ(Depth()->tabStkQt().count(), 3);
    EXPECT_EQ(Depth()->tabStkQt().tabText(2), "PQR");
    EXPECT_EQ(Depth()->Top(), depthAt.top);
    EXPECT_EQ(Depth()->Left(), depthAt.left);
    forms::FormBase* bookBack = Visible(bookName);
    ASSERT_NE(bookBack, nullptr);
    EXPECT_EQ(bookBack->Top(), bookAt.top);
    EXPECT_EQ(bookBack->Left(), bookAt.left);
    forms::FormBase* statementBack = Visible(QStringLiteral("frmCashStatement"));
    ASSERT_NE(statementBack, nullptr);
    EXPECT_EQ(statementBack->Top(), statementAt.top);
    EXPECT_EQ(statementBack->Left(), statementAt.left);
    EXPECT_NE(Visible(QStringLiteral("frmMessageWindow")), nullptr);
    EXPECT_TRUE(main.Action(QStringLiteral("miMsgCenter"))->isChecked());
    EXPECT_FALSE(main.Action(QStringLiteral("mniBulkWatch"))->isEnabled());
    // The counterpart to the check above: an item that no workspace file written here mentions
    // stays enabled.
    EXPECT_TRUE(main.Action(QStringLiteral("mniAuctionWatch"))->isEnabled());
    uitest::ProcessEventsFor(300);
#ifdef PELK_SHOT_DIR
    // Saving an image does not create missing directories.
    QDir().mkpath(QStringLiteral(PELK_SHOT_DIR));
    main.grab().save(QStringLiteral(PELK_SHOT_DIR "/workspace_restored.png"));
#endif

    // Workspace 2 starts empty; a window opened there stays with it.
    main.cmdWS_Click(2);
    EXPECT_EQ(session::WorkSpace().CurrentWorkSpace, 2);
    EXPECT_EQ(Visible(QStringLiteral("frmMW")), nullptr);
    // The depth window is still found by its key here, so switching hides it and does not destroy
    // it.
    EXPECT_FALSE(Depth()->Visible());
    EXPECT_EQ(Visible(QStringLiteral("frmCashStatement")), nullptr);
    main.Click(QStringLiteral("mniShortcut"));
    ASSERT_NE(Visible(QStringLiteral("frmShortCutHelp")), nullptr);

    main.cmdWS_Click(1);
    EXPECT_NE(Visible(QStringLiteral("frmMW")), nullptr);
    EXPECT_TRUE(Depth()->Visible());
    EXPECT_NE(Visible(QStringLiteral("frmCashStatement")), nullptr);
    // The help window opened in workspace 2 must not follow into workspace 1; the next switch
    // shows that it was kept.
    EXPECT_EQ(Visible(QStringLiteral("frmShortCutHelp")), nullptr);

    main.cmdWS_Click(2);
    EXPECT_NE(Visible(QStringLiteral("frmShortCutHelp")), nullptr);
    EXPECT_FALSE(Depth()->Visible());
    // The flag must be down again once the last switch has returned.
    EXPECT_FALSE(session::WorkSpace().WorkSpaceSwitching);
}

}  // namespace
