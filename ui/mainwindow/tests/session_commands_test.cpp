/*
 * Drives the main window's session commands through their menu items or their module call and
 * checks what comes out: the topics on the bus, the prompts, the message lines and the saved
 * workspace. The fixture swaps the registry, the workspace calls and the message sink for its own
 * before a test and puts them back afterwards. Answers to prompts are queued before the click that
 * needs them, because the click runs the whole command, modal parts included. Bus, counters and
 * flags outlive a single pass, so the table tests clear them at the top of their loops.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include "../../mainwindow/tests/MainWindowFixture.h"
#include "core/files/IniFile.h"
#include "core/keyfilters/KeyFilters.h"
#include "mainwindow/SessionCommands.h"
#include "pelk/platform/registry.h"
#include "pelk/records/link.h"
#include "pelk/testsupport/private_registry.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WorkspaceCalls.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MessageSink.h"
#include "shell/notification/ProcessEnd.h"
#include "shell/notification/SessionRows.h"
#include "testsupport/QtTestEnvironment.h"
#include "web/frmLoading.h"
#include "widgets/frmClock.h"

namespace {

using mainwindow_testing::MainWindowTest;

// Collects what a session command leaves behind: workspace saves in saved_, message lines in
// messages_, and published rows through the bus.
class SessionCommandsTest : public MainWindowTest {
protected:
    // The registry file is redirected before the base fixture starts, so whatever that start reads
    // or writes in the registry already goes to the temporary folder.
    void SetUp() override {
        platform::SetRegistryFileOverride(dir_.filePath("registry.reg").toStdString());
        MainWindowTest::SetUp();
        // Each recording subscribes once more: once per program.
        static const bool recorded = [] {
            for (const char* topic : {"LOGOFFQ", "UIAPPQUIT", "MNUSYSINFOQ"}) {
                Bus().Record(topic);
            }
            return true;
        }();
        (void)recorded;
        // The recordings last for the whole program, so rows from an earlier test may still be
        // held; a test has to start from an empty bus.
        Bus().Clear();
        previousWorkspace_ = modules::AreaCalls<modules::WorkspaceCalls>::Install(&workspace_);
        // The sink puts the tab number straight in front of the text, so a line for tab 4 that
        // begins with blanks is stored as "4   Pelk : ...".
        notification::MessageSink::Install(
            [this](const QString& text, int tab) { messages_ << QString::number(tab) + text; });
        TakeLog();
    }
    // The sink captures this fixture and the installed workspace is one of its members, so both
    // are taken out here, before the fixture is destroyed.
    void TearDown() override {
        startup::State().IsSessionReady = false;
        notification::MessageSink::Install({});
        web::SetReconnectHook({});
        modules::AreaCalls<modules::WorkspaceCalls>::Install(previousWorkspace_);
        MainWindowTest::TearDown();
        platform::SetRegistryFileOverride({});
    }
    // The last workspace saved, whether the window areas or the main window asks.
    struct SavedWorkspace final : modules::NotLoaded<modules::WorkspaceCalls> {
        // Counts into the fixture's saved_ by reference, so a test resets the count by setting
        // saved_ to 0 without touching the installed object.
        explicit SavedWorkspace(int& saved) : saved_(saved) {}
        void fnSetLastWorkSpace() override { ++saved_; }
        int& saved_;
    };
    QTemporaryDir dir_;
    int saved_ = 0;
    SavedWorkspace workspace_{saved_};
    modules::WorkspaceCalls* previousWorkspace_ = nullptr;
    QStringList messages_;
};

// A refusal must leave no trace: no row on the bus, no saved workspace, no end of the process, and
// the window still showing.
TEST_F(SessionCommandsTest, QuitAnsweredNoPublishesNothing) {
    prompt_.answerMessage(prompt::vbNo);
    main_->Click("mniExit1");
    EXPECT_TRUE(Bus().Topics().empty());
    EXPECT_EQ(saved_, 0);
    EXPECT_EQ(ended_, 0);
    EXPECT_EQ(prompt_.messageTexts(), QStringList{"Are you sure you want to close Pelk?"});
    EXPECT_TRUE(main_->isVisible());
}

TEST_F(SessionCommandsTest, QuitAnsweredYesSavesAnnouncesAndEnds) {
    // A session whose start has not opened its workspace yet keeps none.
    struct Case {
        bool loggedOn;
        bool ready;
        int saves;
    } cases[] = {{true, true, 1}, {true, false, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loggedOn);
        SCOPED_TRACE(c.ready);
        // A pass through the quit can take the main window with it, so the next case makes a new
        // one and points main_ at it before anything uses the pointer.
        if (!forms::FormRegistry::Exists<frmMainRix>()) {
            main_ = &forms::FormRegistry::Get<frmMainRix>();
            main_->Show();
        }
        Bus().Clear();
        saved_ = 0;
        ended_ = 0;
        mdlMainGenericCode::State() = {};
        mdlMainGenericCode::State().LoggedOff = !c.loggedOn;
        startup::State().IsSessionReady = c.ready;
        int checks = 0;
        // Answers true from the third call on: the counter gives 1 and 2, which are not above 2,
        // then 3. The quit therefore has to ask repeatedly before it sees the log-off as gone.
        mdlMainGenericCode::SetLogoffLeftCheck([&checks] { return ++checks > 2; });
        prompt_.answerMessage(prompt::vbYes);
        mdlMainGenericCode::QuitApplication();
        EXPECT_EQ(saved_, c.saves);
        ASSERT_EQ(Bus().Of("LOGOFFQ").size(), 1u);
        EXPECT_EQ(Bus().Of("LOGOFFQ")[0].bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
        ASSERT_EQ(Bus().Of("UIAPPQUIT").size(), 1u);
        EXPECT_EQ(Bus().Of("UIAPPQUIT")[0].bytes, (std::vector<uint8_t>{0, 0, 0, 0}));
        EXPECT_TRUE(session::Flags().MWClosed);
        // A session's log-off was waited for; none without a session.
        EXPECT_EQ(checks > 0, c.loggedOn);
        EXPECT_EQ(ended_, 1);
        EXPECT_EQ(mdlMainGenericCode::State().StartupResult, 111);
        // No second question on the way out: one per case so far.
        EXPECT_EQ(prompt_.messageTexts().count("Are you sure you want to close Pelk?"),
                  &c - cases + 1);
        // Lowered by hand, or the next case would find the flag already up and its check would
        // prove nothing.
        session::Flags().MWClosed = false;
    }
}

TEST_F(SessionCommandsTest, ReconnectReportsEachResult) {
    QAction* item = main_->Action("mniReconnect");
    std::vector<int32_t> results = {-1, 7, pelk::records::kReconnectBusy, 0};
    // Gives the prepared results out from the front, one per click. There are four results for
    // four clicks; a further call would read the front of an empty vector.
    web::SetReconnectHook([&results] {
        const int32_t r = results.front();
        results.erase(results.begin());
        return r;
    });
    main_->Click("mniReconnect");
    EXPECT_TRUE(item->isEnabled());
    main_->Click("mniReconnect");
    EXPECT_TRUE(item->isEnabled());
    main_->Click("mniReconnect");  // the link is reconnecting on its own: not a failure
    EXPECT_TRUE(item->isEnabled());
    main_->Click("mniReconnect");
    EXPECT_FALSE(item->isEnabled());
    // Both -1 and 7 are reported as failures, the busy code has a text of its own, and 0 is the
    // success that also disables the item. The 4 in front is the tab number added by the sink.
    EXPECT_EQ(messages_, (QStringList{"4   Pelk :     Reconnection Failed",
                                      "4   Pelk :     Reconnection Failed",
                                      "4   Pelk :     Reconnection already in progress",
                                      "4   Pelk :     Reconnected Successfully"}));
}

TEST_F(SessionCommandsTest, MastersDownloadWaitsForTheAnswerOrTheTimeout) {
    struct Case {
        bool answered;
        bool failed;
        const char* names;
        const char* message;
    } cases[] = {
        {true, false, "",
         "Master file is successfully downloaded , It will be effective only on next successfull "
         "logon"},
        {true, true, "", "Master file Down error"},
        {true, true, "INSE0312.zip, SECT0312.dat",
         "Master file Down error\n\nNot downloaded: INSE0312.zip, SECT0312.dat"},
        {false, false, "", nullptr},
    };
    // The short timeout stays in this process: the tests beside it share the registry.
    const pelk::testing::PrivateRegistry privateRegistry;
    // One second, so that the unanswered case below runs into the timeout quickly.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                "QueryTimeoutSec", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered);
        Bus().Clear();
        TakeLog();
        // Remembers how many boxes came before this case; taking the texts from that position on
        // leaves those of this case alone.
        const size_t boxes = prompt_.messageTexts().size();
        bool shownWhileWaiting = false;
        // Runs while the waiting window is modal, inside the click below. The answer must be sent
        // from here, since the click does not return until the wait is over.
        prompt_.onModal([&](forms::FormBase& form) {
            shownWhileWaiting = form.Visible() && form.name() == "frmLoading";
            if (c.answered) {
                session::Flags().MasterDataDownloadFailed = c.failed;
                emit notification::SessionRows().masterFileResult(c.failed,
                                                                  QString::fromLatin1(c.names));
            } else {
                // Keeps events running for 1500 ms, longer than the 1 second timeout, so the wait
                // ends by itself without an answer.
                uitest::ProcessEventsFor(1500);
            }
        });
        main_->Click("mniDownload");
        EXPECT_TRUE(shownWhileWaiting);
        ASSERT_EQ(Bus().Of("MNUSYSINFOQ").size(), 1u);
        EXPECT_EQ(Bus().Of("MNUSYSINFOQ")[0].bytes.size(), 1u);
        EXPECT_FALSE(forms::FormRegistry::Get<frmLoading>().Visible());
        // The request mark has to be down after a timeout as well as after an answer.
        EXPECT_FALSE(mdlMainGenericCode::State().MenuSysInfoRequested);
        const QStringList texts = prompt_.messageTexts().mid(static_cast<int>(boxes));
        if (c.message != nullptr) {
            EXPECT_EQ(texts, QStringList{c.message});
        } else {
            // A timeout opens no box; its trace is the line in the log.
            EXPECT_TRUE(texts.isEmpty());
            EXPECT_TRUE(TakeLog().join("\n").contains("no answer in time"));
        }
    }
}

// Two clicks go through both states: the caption names what the next click will do, so it reads
// Hide while the clock shows.
TEST_F(SessionCommandsTest, SystemTimeTogglesTheClockByItsCaption) {
    QAction* item = main_->Action("mniServerTime");
    main_->Click("mniServerTime");
    EXPECT_EQ(item->text(), "Hide System Time");
    EXPECT_TRUE(forms::FormRegistry::Get<frmClock>().Visible());
    main_->Click("mniServerTime");
    EXPECT_EQ(item->text(), "Show System Time");
    EXPECT_FALSE(forms::FormRegistry::Get<frmClock>().Visible());
}

TEST_F(SessionCommandsTest, SaveAsRefusesBadNamesAndAsksAgainForALongOne) {
    // The list stored here as MYLIST is what the typed "mylist" collides with below, which shows
    // that the comparison ignores case.
    mdlMain::WatchListIni() = files::IniFile(dir_.filePath("MW.INI"));
    ASSERT_TRUE(mdlMain::WatchListIni().write("MYLIST(DEFAULT)", "THEME", "Pelk CLASSIC"));
    const struct {
        std::vector<std::optional<QString>> typed;
        const char* box;  // null: none
    } cases[] = {
        {{std::nullopt}, nullptr},
        {{QStringLiteral("   ")}, nullptr},
        {{QStringLiteral("ELEVENCHARS"), std::nullopt},
         "Type a Watch Name(less than 10 characters) to Save."},
        {{QStringLiteral("A.B")}, "Special characters not allowed"},
        {{QStringLiteral("in ner")}, "Special characters not allowed"},
        {{QStringLiteral("mylist")}, "Watch list already exists. Select different name."},
        // Trimmed before it is compared: the blank does not make another list.
        {{QStringLiteral(" mylist ")}, "Watch list already exists. Select different name."},
    };
    // ELEVENCHARS has 11 characters, so it brings the box and then a second question, for which
    // the empty answer is queued. The other cases end after one question.
    for (const auto& c : cases) {
        const size_t before = prompt_.calls().size();
        for (const auto& answer : c.typed) {
            prompt_.answerInput(answer);
        }
        main_->Click("mniSaveAs");
        QStringList boxes;
        size_t inputs = 0;
        for (size_t i = before; i < prompt_.calls().size(); ++i) {
            const auto& call = prompt_.calls()[i];
            if (call.kind == uitest::ScriptedPrompt::Kind::Input) {
                ++inputs;
                EXPECT_EQ(call.text, "Enter Watch Name to Save ");
                EXPECT_EQ(call.title, "KVO");
            } else {
                boxes << call.text;
            }
        }
        // As many questions as queued answers: a smaller number would leave an answer over for the
        // next case.
        EXPECT_EQ(inputs, c.typed.size());
        EXPECT_EQ(boxes, c.box != nullptr ? QStringList{c.box} : QStringList{});
        EXPECT_FALSE(funds::NameEntryMode());
    }
    // A new name joins the Watch menu, trimmed, even without a current watch to save.
    prompt_.answerInput(QStringLiteral(" fresh1"));
    main_->Click("mniSaveAs");
    bool listed = false;
    // The Watch menu's entries share one object name, so the new one has to be found by its text,
    // which is the typed name trimmed and in capitals.
    for (QAction* a : main_->findChildren<QAction*>("mniWatch")) {
        listed = listed || a->text() == "FRESH1";
    }
    EXPECT_TRUE(listed);
    // The global list file must not keep pointing into dir_, which is removed together with the
    // fixture.
    mdlMain::WatchListIni() = files::IniFile(QString());
}

}  // namespace
