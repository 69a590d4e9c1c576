#include <QAction>
#include <QTimer>
#include <QToolBar>

#include "MainWindowFixture.h"
#include "core/err/HuntERR31.h"
#include "core/forms/VbForm.h"
#include "core/vb/VbError.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/notification/ProcessEnd.h"
#include "workspace/frmThemeEditor.h"

namespace {

using mainwindow_testing::MainWindowTest;
using mdlMainGenericCode::State;
namespace Procedures = mdlMainGenericCode::Procedures;

class frmFailingChild : public forms::VbForm {
public:
    frmFailingChild() : VbForm(QStringLiteral("frmFailingChild")) {
        setMdiChild(true);
        setCaption(QStringLiteral("Failing"));
    }
    int error = 0;

protected:
    void Unload(bool&) override {
        if (error != 0) {
            err::Raise(error);
        }
    }
};

// A log-on window whose status timer raises an error.
class FailingLogOn final : public modules::LogOnCalls {
public:
    void KeepStatusTimer(bool) override { err::Raise(5); }
    void ShowLogOn() override {}
    void ShowChangePassword() override {}
    void AwaitLogOffAnswer() override {}
};

class QuitTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Bus().Record("LOGOFFQ");
        Bus().Record("UIAPPQUIT");
        Bus().Clear();
        TakeLog();
    }
    void TearDown() override { MainWindowTest::TearDown(); }
    QStringList Published() const {
        QStringList topics;
        for (const std::string& t : Bus().Topics()) {
            if (t == "LOGOFFQ" || t == "UIAPPQUIT") {
                topics << QString::fromStdString(t);
            }
        }
        return topics;
    }
    mainwindow_testing::RecordedWorkspace workspace_;
};

struct QuitCase {
    const char* name;
    bool secondInstance;
    int32_t responseCode;
    int32_t startup;
    int answer;  // 0: not asked
    bool cancel;
    QStringList log;
    QStringList published;
};

TEST_F(QuitTest, TheCloseDecisionByStartUpResultAndAnswer) {
    const QStringList both = {"LOGOFFQ", "UIAPPQUIT"};
    const std::vector<QuitCase> cases = {
        {"second instance", true, 0, 0, 0, false, {}, {}},
        {"forced log-off", false, 1002, 0, 0, false, {"Query Unload Application....."}, both},
        {"quit command", false, 0, 111, 0, false, {}, {}},
        {"version 200", false, 0, 200, 0, false, {"Query Unload start .....  200"}, {}},
        {"version 201", false, 0, 201, 0, false, {"Query Unload start .....  201"}, {}},
        {"no server", false, 0, -1, 0, false, {"Query Unload start .....  -1"}, {}},
        {"yes",
         false,
         0,
         0,
         prompt::vbYes,
         false,
         {"Query Unload start .....  0", "Query Unload Application....."},
         both},
        {"no",
         false,
         0,
         0,
         prompt::vbNo,
         true,
         {"Query Unload start .....  0", "Query Unload Application....."},
         {}},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.name);
        State() = {};
        State().SecondInstance = c.secondInstance;
        State().StartupResult = c.startup;
        session::Session().Logon.ResponseCode = c.responseCode;
        Bus().Clear();
        const size_t asked = prompt_.calls().size();
        if (c.answer != 0) {
            prompt_.answerMessage(static_cast<prompt::VbMsgBoxResult>(c.answer));
        }
        EXPECT_EQ(mdlMainGenericCode::fnMDIFormQryUnload(), c.cancel);
        EXPECT_EQ(prompt_.calls().size() - asked, c.answer != 0 ? 1u : 0u);
        if (c.answer != 0) {
            const auto& box = prompt_.calls().back();
            EXPECT_EQ(box.text, "Are you sure you want to close Pelk?");
            EXPECT_EQ(box.title, "Pelk Workstation");
            EXPECT_EQ(box.icon, prompt::Icon::Question);
        }
        EXPECT_EQ(TakeLog().filter(QStringLiteral("Query Unload")), c.log);
        EXPECT_EQ(Published(), c.published);
        if (!c.published.isEmpty()) {
            ASSERT_EQ(Bus().Of("LOGOFFQ").size(), 1u);
            EXPECT_EQ(Bus().Of("LOGOFFQ")[0].bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
            EXPECT_EQ(Bus().Of("UIAPPQUIT")[0].bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
        }
        EXPECT_EQ(State().WatchSaveOnClose, !c.published.isEmpty());
        forms::FormRegistry::SetQuitting(false);
    }
}

TEST_F(QuitTest, YesSavesTheWorkspaceOnlyWhileLoggedOnAndUnloadsEveryOtherWindow) {
    auto& child = forms::FormRegistry::Get<frmFailingChild>();
    child.Show();
    State().WorkSpaceLoaded[2] = true;
    main_->Action("mniLogoff")->setEnabled(false);
    prompt_.answerMessage(prompt::vbYes);
    EXPECT_FALSE(mdlMainGenericCode::fnMDIFormQryUnload());
    EXPECT_EQ(workspace_.Count("mdlGenericCodes.fnSetLastWorkSpace"), 0);
    EXPECT_FALSE(forms::FormRegistry::Exists<frmFailingChild>());
    EXPECT_FALSE(mdlMainGenericCode::IsAnyWorkSpaceLoaded());
    EXPECT_TRUE(State().Closing);
    EXPECT_FALSE(main_->MenuTB()->isEnabled());

    State() = {};
    forms::FormRegistry::SetQuitting(false);
    main_->Action("mniLogoff")->setEnabled(true);
    prompt_.answerMessage(prompt::vbYes);
    mdlMainGenericCode::fnMDIFormQryUnload();
    EXPECT_EQ(workspace_.Count("mdlGenericCodes.fnSetLastWorkSpace"), 1);
}

TEST_F(QuitTest, AWindowGoneMeanwhileIsPassedOverAnyOtherErrorKeepsTheProgramOpen) {
    auto& child = forms::FormRegistry::Get<frmFailingChild>();
    child.Show();
    child.error = 364;
    prompt_.answerMessage(prompt::vbYes);
    EXPECT_FALSE(mdlMainGenericCode::fnMDIFormQryUnload());

    EXPECT_FALSE(forms::FormRegistry::Exists<frmFailingChild>());

    // Any other error on the way fails the decision: the program stays open.
    State() = {};
    forms::FormRegistry::SetQuitting(false);
    FailingLogOn logOn;
    const modules::ScopedAreaCalls<modules::LogOnCalls> failingLogOn(logOn);
    EXPECT_TRUE(mdlMainGenericCode::fnMDIFormQryUnload());
    EXPECT_TRUE(err::ReportText().contains("mdlMainGenericCode.fnMDIFormQryUnload"));
    EXPECT_FALSE(forms::FormRegistry::Quitting());
    EXPECT_TRUE(main_->isVisible());
}

TEST_F(QuitTest, AnOpenThemeEditorIsCancelledBeforeTheQuestion) {
    auto& editor = forms::FormRegistry::Get<frmThemeEditor>();
    editor.Show();
    ASSERT_TRUE(editor.Visible());
    prompt_.answerMessage(prompt::vbNo);
    EXPECT_TRUE(mdlMainGenericCode::fnMDIFormQryUnload());
    EXPECT_FALSE(editor.Visible());
    EXPECT_TRUE(main_->isVisible());
}

TEST_F(QuitTest, TheCloseBoxEndsTheProcessAfterTheLogOffLeft) {
    bool left = false;
    mdlMainGenericCode::SetLogoffLeftCheck([&] { return left; });
    QTimer::singleShot(50, [&] { left = true; });
    State().LoggedOff = false;
    prompt_.answerMessage(prompt::vbYes);
    main_->close();
    EXPECT_TRUE(left);
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(forms::FormRegistry::Exists<frmMainRix>());
    EXPECT_EQ(Published(), (QStringList{"LOGOFFQ", "UIAPPQUIT"}));
}

TEST_F(QuitTest, DecliningTheRestrictedLogInClosesWithoutAsking) {
    prompt_.answerMessage(prompt::vbNo);
    main_->CallResponse();
    ASSERT_EQ(prompt_.calls().size(), 1u);
    EXPECT_EQ(prompt_.calls()[0].text,
              "System is currently in a Restricted Login Mode... Master Data \r\nSynchronization "
              "will be skipped during this mode. Please contact help desk \r\nif you need further "
              "assistance.  Do you want to continue?");
    EXPECT_EQ(ended_, 1);
    // The server is told the session is over.
    EXPECT_EQ(Published(), (QStringList{"LOGOFFQ", "UIAPPQUIT"}));
}

TEST_F(QuitTest, TheRestrictedNoticeOfMastersDownloadOnlyInforms) {
    State().MenuSysInfoRequested = true;
    main_->CallResponse();
    ASSERT_EQ(prompt_.calls().size(), 1u);
    EXPECT_EQ(prompt_.calls()[0].text,
              "System is currently in a Restricted Login Mode... Master Data \r\nSynchronization "
              "will be skipped during this mode. Please contact help desk\r\nif you need further "
              "assistance.");
    EXPECT_EQ(prompt_.calls()[0].buttons, prompt::Buttons::OK);
    EXPECT_FALSE(State().MenuSysInfoRequested);
    EXPECT_EQ(ended_, 0);
    prompt_.answerMessage(prompt::vbYes);
    main_->CallResponse();
    EXPECT_EQ(ended_, 0);
}

}  // namespace
