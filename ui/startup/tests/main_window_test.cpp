// The start-up's parts of the main window: the log-on window's timer when the dealer declines to
// quit, the password activation's answer, and the message centre placed at the workspace's foot
// as the log-on places it.

#include <QTimer>

#include "MainWindowFixture.h"
#include "core/forms/FormRegistry.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/StartupValues.h"
#include "startup/Startup.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLogOn.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

using mainwindow_testing::MainWindowTest;
using mainwindow_testing::SessionEndTest;
using mdlMainGenericCode::State;
using QuitTest = MainWindowTest;

TEST_F(QuitTest, NoRestartsTheLogOnTimerOnlyBeforeALogOnWasTried) {
    auto& logon = forms::FormRegistry::Get<frmLogOn>();
    logon.Show();
    auto* status = logon.findChild<QTimer*>(QStringLiteral("tmrStatus"));
    ASSERT_NE(status, nullptr);
    status->start(100);
    prompt_.answerMessage(prompt::vbNo);
    EXPECT_TRUE(mdlMainGenericCode::fnMDIFormQryUnload());
    EXPECT_TRUE(status->isActive());
    EXPECT_FALSE(State().WatchSaveOnClose);

    // Set by the first press of its log-on button.
    startup::State().Check1 = true;
    prompt_.answerMessage(prompt::vbNo);
    EXPECT_TRUE(mdlMainGenericCode::fnMDIFormQryUnload());
    EXPECT_FALSE(status->isActive());
}

TEST_F(SessionEndTest, ThePasswordAnswerEndsTheProgramOnlyOnSuccess) {
    struct Case {
        int32_t code;
        int32_t status;
        bool ends;
    };
    for (const Case c : {Case{0, 3, true}, Case{5, 4, true}, Case{5, 3, false}}) {
        prompt_.answerMessage(prompt::vbOK);
        session::Session().Logon.ResponseCode = c.code;
        session::Flags().PasswordStatus = c.status;
        const int before = ended_;
        State().StartupResult = 0;
        mdlMainGenericCode::fnPasswordActivation();
        EXPECT_EQ(ended_ - before, c.ends ? 1 : 0) << c.code << " " << c.status;
        if (c.ends) {
            EXPECT_EQ(State().StartupResult, 111);
            EXPECT_EQ(prompt_.calls().back().title, QStringLiteral("Kvo - Password Activation"));
            forms::FormRegistry::SetQuitting(false);
            main_ = &forms::FormRegistry::Get<frmMainRix>();
            main_->Show();
        }
    }
}

// A row shown beside the workspace by any code takes height from it: the docked message centre
// moves with the foot; placed elsewhere, or enlarged over the workspace, it stays.
TEST_F(SessionEndTest, TheMessageCentreFollowsTheWorkspaceFootOnlyWhenDockedThere) {
    auto* messages =
        dynamic_cast<frmMessageWindow*>(mdlMainGenericCode::Window("frmMessageWindow"));
    ASSERT_NE(messages, nullptr);
    messages->Show();
    const auto top = [&] { return messages->container()->y(); };
    const auto bottom = [&] { return top() + messages->container()->height(); };
    auto* strip = new QWidget;
    strip->setFixedHeight(40);
    strip->hide();
    main_->DockBelowToolBar(strip);
    const auto showStrip = [&](bool on) {
        const int was = main_->mdiArea()->height();
        strip->setVisible(on);
        // Laid out at the next pass, as a plain show leaves it.
        return uitest::WaitFor([&] { return main_->mdiArea()->height() != was; });
    };
    startup::PlaceMessageWindow();
    ASSERT_EQ(bottom(), main_->mdiArea()->height());
    ASSERT_TRUE(showStrip(true));
    EXPECT_EQ(bottom(), main_->mdiArea()->height());
    ASSERT_TRUE(showStrip(false));
    EXPECT_EQ(bottom(), main_->mdiArea()->height());
    // Not at the foot: kept where it is.
    messages->Move(messages->Left(), 300);
    const int placed = top();
    ASSERT_TRUE(showStrip(true));
    EXPECT_EQ(top(), placed);
    // Enlarged: kept at the workspace's top.
    ASSERT_TRUE(showStrip(false));
    messages->EnlargeMsgWindow();
    ASSERT_TRUE(messages->ALTT);
    ASSERT_TRUE(showStrip(true));
    EXPECT_EQ(top(), 0);
}

}  // namespace
