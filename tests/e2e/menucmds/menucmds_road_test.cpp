// The menu's session commands logged on through the real road against pelksim.

#include <gtest/gtest.h>

#include <QAction>

#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/DispatchNotify.h"
#include "core/notification/MainSubscriptions.h"
#include "core/notification/MessageSink.h"
#include "core/notification/NotifyPump.h"
#include "logon_host.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

using logingate_testing::Recorder;

class MenuCommandsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        for (const char* topic : {"UISYSP", "UILOGOFP"}) {
            notification::MainSubscriptions::Subscribe(client_, topic);
        }
        notification::MessageSink::Install(
            [this](const QString& text, int tab) { messages_ << QString::number(tab) + text; });
        mdlMainGenericCode::State() = {};
        mdlMainGenericCode::SetEndProcessHook([this] { ++ended_; });
        main_ = &forms::FormRegistry::Get<frmMainRix>();
        main_->Show();
        host_.Start();
        logon_road::LogonHost::LogOn("DEALER01", host_.password());
        ASSERT_TRUE(Recorder::Instance().WaitFor("UILOGONP", 1));
        mdlMainGenericCode::State().LoggedOff = false;
    }
    void TearDown() override {
        notification::MessageSink::Install({});
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::SetEndProcessHook({});
        notification::MainSubscriptions::ForgetForTests();
        notification::NotifyPump::SetDispatcher({});
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    logon_road::LogonHost host_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    uitest::ScriptedPrompt prompt_;
    frmMainRix* main_ = nullptr;
    int32_t client_ = 0;
    int ended_ = 0;
    QStringList messages_;
};

TEST_F(MenuCommandsRoad, QuitSendsTheLogOffBeforeTheEnd) {
    prompt_.answerMessage(prompt::vbNo);
    main_->Click("mniExit1");
    EXPECT_EQ(ended_, 0);
    EXPECT_EQ(host_.SimLog().find("LOGOFFQ"), std::string::npos);

    prompt_.answerMessage(prompt::vbYes);
    main_->Click("mniExit1");
    EXPECT_EQ(ended_, 1);
    EXPECT_NE(host_.SimLog().find("LOGOFFQ"), std::string::npos);
}

TEST_F(MenuCommandsRoad, ReconnectAfterADroppedLink) {
    ASSERT_EQ(host_.sim().Command("inject drop persistent").rfind("ok", 0), 0u);
    uitest::ProcessEventsFor(300);
    main_->Click("mniReconnect");
    ASSERT_FALSE(messages_.isEmpty());
    EXPECT_EQ(messages_.last(), "4   Pelk :     Reconnected Successfully");
    EXPECT_FALSE(main_->Action("mniReconnect")->isEnabled());
}

}  // namespace
