// The main window logged on through the real road: LoginGate, RequestGate, ReplyRouter,
// LinkAdapter and LinkCore against pelksim, with FeedReceiver, OtherMarketOrders, TickReplay and
// StockTradeBook on the bus and the main program's callbacks, mailboxes and dispatcher.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <fstream>

#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/session/SessionState.h"
#include "logon_host.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/records/broadcast.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ProcessEnd.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "testsupport/WithoutStartUp.h"
#include "widgets/StatusPanels.h"
#include "widgets/button/isButton.h"

namespace {

using logingate_testing::Recorder;

class MainWindowRoad : public ::testing::Test {
protected:
    void SetUp() override {
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        for (const char* topic : {"UISYSP", "UIMKTWISE", "UIBOARDWISE", "UILOGOFP"}) {
            notification::MainSubscriptions::Subscribe(client_, topic);
        }
        for (const char* topic : {"UIRECREQ", "UIODDLOTREM", "REMOFCHE", "RECREQUE"}) {
            Recorder::Instance().Record(topic);
        }
        mdlMainGenericCode::State() = {};
        mdlMainGenericCode::SetEndProcessHook([this] { ++ended_; });
        main_ = &forms::FormRegistry::Get<frmMainRix>();
        main_->Show();
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::SetEndProcessHook({});
        notification::MainSubscriptions::ForgetForTests();
        notification::NotifyPump::SetDispatcher({});
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    void StartRoad() {
        host_.Start();
        for (const auto& [library, entry] :
             {std::pair{"FeedReceiver.dll", "InitialiseFeedReceiver"},
              std::pair{"TickReplay.dll", "InitialiseTickReplay"},
              std::pair{"OtherMarketOrders.dll", "InitialiseOtherMktOrderCache"},
              std::pair{"StockTradeBook.dll", "InitialiseTradeCache"}}) {
            logon_road::CallExport(library, entry);
        }
    }
    void LogOn() {
        logon_road::LogonHost::LogOn("DEALER01", host_.password());
        ASSERT_TRUE(Recorder::Instance().WaitFor("UILOGONP", 1));
        mdlMainGenericCode::State().LoggedOff = false;
        main_->Action("mniLogoff")->setEnabled(true);
    }
    QString Panel(const char* key) {
        return main_->stBarRix().panel(QString::fromLatin1(key))->text();
    }

    // The main window here is built without the start-up main() installs.
    uitest::WithoutStartUp withoutStartUp_;
    logon_road::LogonHost host_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    uitest::ScriptedPrompt prompt_;
    frmMainRix* main_ = nullptr;
    int32_t client_ = 0;
    int ended_ = 0;
};

TEST_F(MainWindowRoad, StatisticsBackupAndQuitOverTheLink) {
    StartRoad();
    LogOn();
    int32_t reconnect = 0;
    Recorder::Instance().Publish("RECONN", &reconnect, sizeof reconnect);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return host_.sim().Command("state dump connections").find("broadcast") !=
                   std::string::npos;
        },
        10000));

    // Edition-4 statistics from the broadcast: a short record carries no turnover, so the
    // turnover panel keeps what it showed.
    session::Session().Edition = 4;
    main_->stBarRix().setText("Trn", "Turnover : 1,790,597,331");
    ASSERT_EQ(host_.sim().Command("inject marketwise 123456 9876543 41 17 9"), "ok");
    ASSERT_TRUE(uitest::WaitFor([&] { return Panel("Vol") == "Vol: 9876543"; }, 10000));
    EXPECT_EQ(Panel("Trn"), "Turnover : 1,790,597,331");
    EXPECT_EQ(Panel("TotalTrades"), "123456");
    EXPECT_EQ(Panel("Gain"), "Gainer: 41");
    EXPECT_EQ(Panel("Lose"), "Loser: 17");
    EXPECT_EQ(Panel("Unchange"), "Unchanged: 9");
    // A broadcast with the day's turnover moves the panel, as the volume moves.
    ASSERT_EQ(host_.sim().Command("inject marketwise 123457 9876600 41 17 9 18005973310000"), "ok");
    ASSERT_TRUE(uitest::WaitFor([&] { return Panel("Vol") == "Vol: 9876600"; }, 10000));
    EXPECT_EQ(Panel("Trn"), "Turnover : 1,800,597,331");
    main_->stBarRix().setText("BrkID", "PELKBRK01");
    main_->stBarRix().setText("User", "DEALER01");
    main_->stBarRix().setText("UserStatus", "Logged In");
    main_->cmdMode()->setText("B");
    main_->cmdMode()->setStyleSheet("background-color: rgb(0,255,255);");
    for (int n = 1; n <= 5; ++n) {
        main_->cmdWS(n)->setEnabled(true);
    }
    main_->tckStatusbar()->put_Caption(
        "Welcome DEALER01   NSE Capital Market: member   BSE Equity: member      ");
    uitest::ProcessEventsFor(200);
    const char* build = std::getenv("PELK_BUILD_DIR");
    const QString shot = QString::fromLocal8Bit(build != nullptr ? build : ".") +
                         "/screenshot-frmMainRix-logged-on.png";
    EXPECT_TRUE(main_->grab().save(shot, "PNG"));

    // A board row for a board no grid holds yet changes nothing and nothing fails.
    ASSERT_EQ(host_.sim().Command("inject boardwise ZZ 3 4 50000"), "ok");
    uitest::ProcessEventsFor(200);

    // The day's trades into a file the dialog names; an unwritable place reports.
    QTemporaryDir dir;
    const QString file = dir.filePath("day.csv");
    prompt_.answerSaveFile(file);
    main_->Click("miBackupTrades");
    EXPECT_EQ(prompt_.calls().back().text, "File Saved in " + file);
    EXPECT_TRUE(QFile::exists(file));
    const QString bad = dir.filePath("missing/folder/day.csv");
    prompt_.answerSaveFile(bad);
    main_->Click("miBackupTrades");
    EXPECT_EQ(prompt_.calls().back().text, "Trades could not be saved in " + bad);

    // Quit: the log-off reaches the server before the process ends.
    prompt_.answerMessage(prompt::vbYes);
    main_->close();
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(Recorder::Instance().WaitFor("UILOGOFP", 1));
    EXPECT_NE(host_.SimLog().find("LOGOFFQ"), std::string::npos);

    // No log line holds the session context.
    QDirIterator logs(QString::fromStdString(host_.root().string()), QDir::Files,
                      QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        const QString path = logs.next();
        if (!path.endsWith(".log") && !path.endsWith(".txt")) {
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        const int at = text.indexOf("sessioncontext=");
        EXPECT_TRUE(at < 0 || text.mid(at + 15, 3) == "***") << path.toStdString();
    }
}

TEST_F(MainWindowRoad, TheTickerAsksAndStopsItsStream) {
    // A user whose prices come by query asks the ticker's records from the server.
    pelk::sim::LogonOf(host_.sim())->SetPriceQueryFlag('Y');
    StartRoad();
    LogOn();
    // Ticker on asks the recovery of stream 3 from the server; off stops it there and leaves
    // the board filters alone.
    main_->Click("mniMarketTicker");
    EXPECT_EQ(Recorder::Instance().Count("UIRECREQ"), 1u);
    EXPECT_EQ(Recorder::Instance().Count("RECREQUE"), 1u);
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return host_.SimLog().find("send REPLY RECREP") != std::string::npos; }, 10000));
    EXPECT_NE(host_.SimLog().find("recv REQUEST RECREQ"), std::string::npos);
    main_->Click("mniMarketTicker");
    ASSERT_EQ(Recorder::Instance().Count("UIODDLOTREM"), 1u);
    EXPECT_EQ(
        Recorder::Instance().Of("UIODDLOTREM")[0].As<pelk::records::BoardRemovalRec>().EntryType,
        3);
    EXPECT_EQ(Recorder::Instance().Count("REMOFCHE"), 0u);
}

TEST_F(MainWindowRoad, ARestrictedLogInRefusedClosesWithoutAsking) {
    pelk::sim::LogonOf(host_.sim())->SetSystemInfoResponseCode(8000);
    StartRoad();
    prompt_.answerMessage(prompt::vbNo);
    // The request goes out as the log-on window sends it: its road waits for the replies.
    session::Flags().Awaited.LogonResult = true;
    session::Flags().Awaited.SystemInfo = true;
    logon_road::LogonHost::LogOn("DEALER01", host_.password());
    ASSERT_TRUE(uitest::WaitFor([&] { return ended_ == 1; }, 20000));
    ASSERT_EQ(prompt_.calls().size(), 1u);
    EXPECT_TRUE(
        prompt_.calls()[0].text.startsWith("System is currently in a Restricted Login Mode"));
    EXPECT_EQ(mdlMainGenericCode::State().StartupResult, 111);
}

}  // namespace
