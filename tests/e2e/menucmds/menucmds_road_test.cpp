// The menu's session commands logged on through the real road against pelksim.

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>

#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "logon_host.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/private_registry.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MessageSink.h"
#include "shell/notification/ProcessEnd.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "testsupport/WithoutStartUp.h"

namespace {

using logingate_testing::Recorder;

// Logs DEALER01 on through LogonHost against the simulator, then clicks the main window's session
// items: reconnect, masters download and quit. SetUp builds the receiving side first (pump, notify
// window, subscriptions, main window) and logs on last, so that the answers find their
// subscribers. The tests read the outcome from what the fixture collects: status texts in
// messages_, message boxes in prompt_, ends of the process in ended_, and the simulator's log and
// request counts. TearDown undoes the process-wide parts, because the next test installs them
// again.
class MenuCommandsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        for (const char* topic : {"UISYSP", "UILOGOFP"}) {
            notification::MainSubscriptions::Subscribe(client_, topic);
        }
        main_ = &forms::FormRegistry::Get<frmMainRix>();
        // The tab number is glued in front of the text, so "   Pelk :     Reconnection Failed" on
        // tab 4 is stored as "4   Pelk :     Reconnection Failed", the form the tests compare.
        notification::MessageSink::Install(
            [this](const QString& text, int tab) { messages_ << QString::number(tab) + text; });
        // The state is shared by the whole process; the reset keeps flags of an earlier test, such
        // as MenuSysInfoRequested, out of this one.
        mdlMainGenericCode::State() = {};
        mdlMainGenericCode::SetEndProcessHook([this] { ++ended_; });
        main_->Show();
        // The main window's own topics, subscribed as the start-up subscribes them.
        ASSERT_NE(main_->hWnd(), 0);
        notification::MainSubscriptions::SubscribeAll(
            main_->hWnd(), notification::MainSubscriptions::kMainWindowTopics);
        host_.Start();
        // A UILOGONP recorded by an earlier test would end the wait below at once, before this
        // log-on is answered.
        Recorder::Instance().Clear();
        logon_road::LogonHost::LogOn("DEALER01", host_.password());
        // The main window takes its notices on this thread: the wait keeps the loop running.
        QElapsedTimer waited;
        waited.start();
        // Ends at the first UILOGONP or after 20 seconds; the assertion that follows tells the two
        // apart and prints the simulator's log.
        while (Recorder::Instance().Count("UILOGONP") == 0 && waited.elapsed() < 20000) {
            uitest::ProcessEventsFor(20);
        }
        ASSERT_GE(Recorder::Instance().Count("UILOGONP"), 1u) << host_.SimLog();
        mdlMainGenericCode::State().LoggedOff = false;
    }
    void TearDown() override {
        // The sink and the end-process hook both capture this fixture, so they are emptied before
        // it goes; left in place they would write into a destroyed object.
        notification::MessageSink::Install({});
        forms::FormRegistry::DestroyAll();
        // The flag is process-wide and would otherwise carry over from the quit test.
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::SetEndProcessHook({});
        notification::MainSubscriptions::ForgetForTests();
        notification::NotifyPump::SetDispatcher({});
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    // The main window here is built without the start-up main() installs.
    uitest::WithoutStartUp withoutStartUp_;
    // Destroyed with the fixture, after TearDown, so the host still exists while the windows and
    // subscriptions are taken down.
    logon_road::LogonHost host_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    uitest::ScriptedPrompt prompt_;
    frmMainRix* main_ = nullptr;
    int32_t client_ = 0;
    int ended_ = 0;
    QStringList messages_;
};

TEST_F(MenuCommandsRoad, ReconnectAfterADroppedLink) {
    // Compares only the start of the reply, because a count may follow the "ok", as in "ok 1".
    ASSERT_EQ(host_.sim().Command("inject drop persistent").rfind("ok", 0), 0u);
    uitest::ProcessEventsFor(300);
    main_->Click("mniReconnect");
    ASSERT_FALSE(messages_.isEmpty());
    EXPECT_EQ(messages_.last(), "4   Pelk :     Reconnected Successfully");
    EXPECT_FALSE(main_->Action("mniReconnect")->isEnabled());
}

TEST_F(MenuCommandsRoad, ReconnectAgainstRefusingPortsFailsAndKeepsTheItem) {
    // The standing link is not dropped here, so no automatic reconnection competes with the menu's
    // own attempt.
    ASSERT_EQ(host_.sim().Command("set port.primary refuse"), "ok");
    ASSERT_EQ(host_.sim().Command("set port.backup refuse"), "ok");
    // The second round shows that a failed attempt leaves the command usable again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        main_->Click("mniReconnect");
        ASSERT_FALSE(messages_.isEmpty());
        EXPECT_EQ(messages_.last(), "4   Pelk :     Reconnection Failed");
        EXPECT_TRUE(main_->Action("mniReconnect")->isEnabled());
    }
}

// The link lost and reconnecting on its own (the servers refuse it for now): the menu's
// Reconnect does not run beside it and says so, instead of reporting a failure.
TEST_F(MenuCommandsRoad, ReconnectWhileTheLinkReconnectsItselfSaysSo) {
    // The ports refuse before the link is dropped; in the other order the link could be back
    // before the click.
    ASSERT_EQ(host_.sim().Command("set port.primary refuse"), "ok");
    ASSERT_EQ(host_.sim().Command("set port.backup refuse"), "ok");
    ASSERT_EQ(host_.sim().Command("inject drop persistent").rfind("ok", 0), 0u);
    uitest::ProcessEventsFor(300);
    main_->Click("mniReconnect");
    ASSERT_FALSE(messages_.isEmpty());
    EXPECT_EQ(messages_.last(), "4   Pelk :     Reconnection already in progress");
    EXPECT_TRUE(main_->Action("mniReconnect")->isEnabled());
}

// The answer reaches the main window's own subscription, as the start-up makes it.
TEST_F(MenuCommandsRoad, MastersDownloadHidesItsWaitWindowOnTheAnswer) {
    // Taken before the click, since the log-on may already have sent such requests; only the
    // growth counts.
    const size_t asked = host_.sim().RequestCount("SYSINFOQ");
    bool shown = false;
    prompt_.onModal([&shown](forms::FormBase& form) { shown = form.Visible(); });
    // The checks follow without a further wait, so they also require that Click returns only once
    // the answer has been handled.
    main_->Click("mniDownload");
    EXPECT_TRUE(shown);
    EXPECT_GT(host_.sim().RequestCount("SYSINFOQ"), asked) << host_.SimLog();
    EXPECT_FALSE(mdlMainGenericCode::State().MenuSysInfoRequested);
    EXPECT_FALSE(forms::FormRegistry::FindByName(QStringLiteral("frmLoading"))->Visible());
    ASSERT_FALSE(prompt_.messageTexts().isEmpty());
    EXPECT_EQ(prompt_.messageTexts().last(),
              "Master file is successfully downloaded , It will be effective only on next "
              "successfull logon");
    EXPECT_EQ(prompt_.calls().back().title, "Pelk");
}

TEST_F(MenuCommandsRoad, MastersDownloadWithoutAnAnswerIsReleasedAfterTheTimeout) {
    // The short timeout stays in this process: the tests beside it share the registry.
    const pelk::testing::PrivateRegistry privateRegistry;
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                "QueryTimeoutSec", "1");
    ASSERT_EQ(host_.sim().Command("set drop SYSINFOQ"), "ok");
    prompt_.onModal({});
    QElapsedTimer waited;
    waited.start();
    main_->Click("mniDownload");
    // The timeout is set to 1 second; 900 ms leaves some room for coarse timers while still
    // proving that the click waited.
    EXPECT_GE(waited.elapsed(), 900);
    EXPECT_FALSE(mdlMainGenericCode::State().MenuSysInfoRequested);
    EXPECT_FALSE(forms::FormRegistry::FindByName(QStringLiteral("frmLoading"))->Visible());
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

// Last: the link adapter stops for good once the quit is announced.
TEST_F(MenuCommandsRoad, QuitSendsTheLogOffBeforeTheEnd) {
    // No comes first: the log must still be free of LOGOFFQ, so that the one found after Yes can
    // only come from the confirmed quit.
    prompt_.answerMessage(prompt::vbNo);
    main_->Click("mniExit1");
    EXPECT_EQ(ended_, 0);
    EXPECT_EQ(host_.SimLog().find("LOGOFFQ"), std::string::npos);

    prompt_.answerMessage(prompt::vbYes);
    main_->Click("mniExit1");
    EXPECT_EQ(ended_, 1);
    EXPECT_NE(host_.SimLog().find("LOGOFFQ"), std::string::npos);
}

}  // namespace
