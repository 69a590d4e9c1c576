#pragma once
// What the main window's tests share: the main window shown on the offscreen screen, a scripted
// prompt, a recording log, settings and session store of the test's own, and the bus recorder.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/process.h"
#include "published_records.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WorkspaceCalls.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/ProcessEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/BoardPanel.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"

namespace mainwindow_testing {

class RecordingSettings : public refdata::SettingSource {
public:
    bool Enabled(refdata::Market) override { return false; }
    int32_t Company() override { return session::Session().Edition; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return officeId; }
    void WriteLog(int32_t, int32_t, const QString& text) override { lines << text; }
    QStringList lines;
    QString officeId = QStringLiteral("OFF1");
};

class FakeStore : public web::SessionStore {
public:
    QString WebAddress() override { return webAddress; }
    int32_t WebPort() override { return webPort; }
    QString SessionContext() override { return context; }
    QString UniqueUserId() override { return userId; }
    int32_t PriceQueryFlag() override { return priceFlag; }
    int32_t QueryType() override { return queryType; }
    int32_t PollTime() override { return pollTime; }
    QString EditionText(int32_t n) override {
        return n == 6 ? text6 : n == 7 ? text7 : QStringLiteral(" ");
    }
    bool MFEnabled() override { return true; }

    QString webAddress = QStringLiteral("bo.example.org");
    int32_t webPort = 8443;
    QString context = QStringLiteral("CTX+1/=&2");
    QString userId = QStringLiteral(" DEALER01 ");
    int32_t priceFlag = 0;
    int32_t queryType = 1;
    int32_t pollTime = 0;
    QString text6 = QStringLiteral("https://broker.example.org/disclaimer.html");
    QString text7 = QStringLiteral(" ");
};

// The workspace's calls, recorded by their names ("mdlGenericCodes.fnLoadWorkSpace 3") while
// it is installed; CheckWSMWCount answers `watches`.
class RecordedWorkspace final : public modules::WorkspaceCalls {
public:
    RecordedWorkspace() : previous_(modules::AreaCalls<modules::WorkspaceCalls>::Install(this)) {}
    ~RecordedWorkspace() override {
        modules::AreaCalls<modules::WorkspaceCalls>::Install(previous_);
    }
    RecordedWorkspace(const RecordedWorkspace&) = delete;
    RecordedWorkspace& operator=(const RecordedWorkspace&) = delete;

    bool fnSaveWorkSpace(int n) override { return Record("fnSaveWorkSpace", n), true; }
    void fngetLastWorkSpace() override { Record("fngetLastWorkSpace"); }
    void fnSetLastWorkSpace() override { Record("fnSetLastWorkSpace"); }
    void fnLoadWorkSpace(int n) override { Record("fnLoadWorkSpace", n); }
    void fnSetFormPosition(int n) override { Record("fnSetFormPosition", n); }
    void fnHideWSForms() override { Record("fnHideWSForms"); }
    void fnShowWSForms(int n) override { Record("fnShowWSForms", n); }
    int CheckWSMWCount(int) override { return watches; }
    void CheckWorkSpaceWatchState() override { Record("CheckWorkSpaceWatchState"); }
    void RepositionForms() override { Record("RepositionForms"); }

    int Count(const QString& call) const { return static_cast<int>(calls.count(call)); }

    QStringList calls;
    int watches = 0;
    // Run at each call, after it is recorded (what else had happened by then).
    std::function<void(const QString& call)> onCall;

private:
    void Record(const char* name, int n = 0) {
        const QString call = QStringLiteral("mdlGenericCodes.") + QLatin1String(name);
        calls << (n == 0 ? call : call + QLatin1Char(' ') + QString::number(n));
        if (onCall) {
            onCall(calls.back());
        }
    }
    modules::WorkspaceCalls* previous_;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests put recorders in place of the program's procedures or take them out; the next
        // test of the process gets the program's own back.
        procedures_ = mdlMainGenericCode::Procedures::SaveForTests();
        previousSettings_ = refdata::InstallSettings(&settings_);
        previousStore_ = web::InstallStore(&store_);
        mdlMainGenericCode::State() = {};
        // The session's flags as at start, and no board open: a stand-in board window, unlike
        // the real one, does not clear its mark when it goes.
        session::Flags() = {};
        // A log-off of the last test locked the menus; the new main window starts unlocked.
        mdlMain::MenusLocked() = false;
        notification::ResetReplyRoutes();
        for (int board = 0; board < 4; ++board) {
            board::BoardWindowOpen(board) = false;
        }
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        session::Session().Logon = {};
        session::Session().Logon.ParticipantId = QStringLiteral("PELKBRK01");
        mdlMainGenericCode::SetEndProcessHook([this] { ++ended_; });
        mdlMainGenericCode::SetLogoffLeftCheck([] { return true; });
        platform::SetOpenUrlHook([this](std::string_view url) {
            opened_ << QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()));
            return true;
        });
        main_ = &forms::FormRegistry::Get<frmMainRix>();
        main_->Show();
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::SetEndProcessHook({});
        mdlMainGenericCode::SetLogoffLeftCheck({});
        platform::SetOpenUrlHook({});
        web::InstallStore(previousStore_);
        refdata::InstallSettings(previousSettings_);
        mdlMainGenericCode::State() = {};
        startup::State() = {};
        mdlMainGenericCode::Procedures::RestoreForTests(std::move(procedures_));
    }

    // The lines logged since the last call.
    QStringList TakeLog() {
        QStringList lines = settings_.lines;
        settings_.lines.clear();
        return lines;
    }
    static logingate_testing::Recorder& Bus() { return logingate_testing::Recorder::Instance(); }

    std::map<QString, mdlMainGenericCode::Procedures::Procedure> procedures_;
    RecordingSettings settings_;
    FakeStore store_;
    uitest::ScriptedPrompt prompt_;
    frmMainRix* main_ = nullptr;
    int ended_ = 0;
    QStringList opened_;

private:
    refdata::SettingSource* previousSettings_ = nullptr;
    web::SessionStore* previousStore_ = nullptr;
};

// The main window of a logged-on dealer, whose session can end.
class SessionEndTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // A log-off saves the workspace: a folder it can be written to, or the dealer is told.
        session::Session().ConfigFolder = config_.path() + QLatin1Char('/');
        session::Session().Logon.UserName = QStringLiteral("DEALER01");
        session::KeepLogonPassword(QStringLiteral("Abc@123"));
        mdlMain::OrderEntryDefaults() = {};
        mdlMain::OrderEntryContext() = {};
    }
    void TearDown() override {
        session::ForgetLogonPassword();
        MainWindowTest::TearDown();
    }
    QTemporaryDir config_;
};

// One market watch of one instrument, open and focused, on a feed that counts its price
// requests in place of the program's; it goes with the scope.
class OpenWatch final : public watch::WatchFeed {
public:
    OpenWatch() : previous_(watch::InstallFeed(this)) {
        session::Session().ConfigFolder = dir_.path() + QLatin1Char('/');
        EXPECT_TRUE(frmMW::CheckMaximumWatches(QStringLiteral("LIST1")));
        frmMW::CallMyWatch({QString(), QStringLiteral("1-22"), QString()});
        window = frmMW::Window(frmMW::CurrentWatch());
        if (window != nullptr) {
            window->raiseStep();
        }
    }
    ~OpenWatch() override {
        frmMW::ResetForTests();
        watch::InstallFeed(previous_);
    }
    int32_t Pull(int32_t, pelk::records::PriceUpdateRec&, int32_t& status) override {
        status = -1;
        return 0;
    }
    void NameClient(int32_t) override {}
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override {
        ++snapshots;
        return 0;
    }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }
    int32_t MaxInstruments() override { return 30; }
    int32_t MaxWatches() override { return 5; }

    frmMW* window = nullptr;
    int snapshots = 0;

private:
    QTemporaryDir dir_;
    watch::WatchFeed* previous_;
};

}  // namespace mainwindow_testing
