// The log-on road end to end: a headless main program (the "Client" window and recorders of the
// "UI" topics) publishes "LOGONQ"; LoginGate, RequestGate, LinkAdapter, ReplyRouter and ScripFiles
// (loaded by name) carry it to an in-process pelksim with the generated users and day's files,
// through the system parameters, the reconnection and the master-file download, to "UILOGONP".

#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <thread>

#include "logon_host.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/testsupport/eventually.h"
#include "pelk/testsupport/recording_msgbox.h"

namespace {

namespace fs = std::filesystem;
using logingate_testing::Publication;

using logingate_testing::Recorder;
using pelk::records::LogonResultRec;

class LogonRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(host_.password().size(), 12u);
        logon_ = pelk::sim::LogonOf(host_.sim());
        ASSERT_NE(logon_, nullptr);
        // The recorder lives for the process: the results are counted from this test's first.
        recorder().Clear();
        host_.Start();
        day_ = pelk::gen::SessionDate(pelk::gen::Options{});
    }

    void LogOn(const std::string& user, const std::string& password) {
        logon_road::LogonHost::LogOn(user, password);
    }
    // Logs on and waits for the n-th log-on result.
    LogonResultRec LogOnAndWait(const std::string& user, const std::string& password, size_t n) {
        LogOn(user, password);
        EXPECT_TRUE(recorder().WaitFor("UILOGONP", n)) << user;
        const auto results = recorder().Of("UILOGONP");
        return results.size() >= n ? results[n - 1].As<LogonResultRec>() : LogonResultRec{};
    }
    void PublishInt(const std::string& topic, int32_t value) {
        recorder().Publish(topic, &value, sizeof value);
    }
    std::string Text(const char* getter) const {
        const char* text = store().Call<const char*()>(getter);
        return text != nullptr ? text : "";
    }
    int32_t Int(const char* getter) const { return store().Call<int32_t()>(getter); }
    std::string Day(const std::string& kind, const char* extension = ".dat") const {
        char md[8];
        std::snprintf(md, sizeof md, "%04d", day_ % 10000);
        return kind + md + extension;
    }
    fs::path Data() const { return host_.Data(); }
    std::vector<std::string> UserMessages() const {
        std::vector<std::string> texts;
        for (const Publication& p : Recorder::Instance().Of("UIORDADDRSP")) {
            texts.push_back(p.texts[0]);
        }
        return texts;
    }
    const pelk::common::testing::SettingStoreCalls& store() const { return host_.store(); }
    static Recorder& recorder() { return Recorder::Instance(); }

    logon_road::LogonHost host_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    pelk::common::testing::ClientWindow client_;
    std::shared_ptr<pelk::sim::LogonServer> logon_;
    int32_t day_ = 0;
};

TEST_F(LogonRoad, TheWholeRoadEndsInALogonWithTheSessionInTheStore) {
    const auto start = std::chrono::steady_clock::now();
    const LogonResultRec result = LogOnAndWait("dealer01", host_.password(), 1);
    const auto took = std::chrono::steady_clock::now() - start;
    std::cout << "log-on end to end: "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
    ASSERT_EQ(result.ResultCode, 0);
    EXPECT_EQ(result.LogUserStatus, 0);
    EXPECT_EQ(result.ValidAttemptsLeft, 3);
    EXPECT_EQ(recorder().Of("UILOGONP")[0].texts,
              (std::vector<std::string>{"FF", "FF", "FF", "CTCLU0000001",
                                        "Pelk Demo Broking Limited", "PELKBRK01"}));

    // The session values, server addresses, segment switches and file names.
    std::string context;
    for (const auto& session : host_.sim().Sessions()) {
        context = session->context;
    }
    ASSERT_EQ(context.size(), 18u);
    EXPECT_EQ(Text("GetUniqueUserID"), "U0000001");
    EXPECT_EQ(Text("GetParticipantID"), "PELKBRK01");
    EXPECT_EQ(Int("GetPrimaryIPPort"), host_.sim().ports().primary);
    EXPECT_EQ(Int("GetDownLoadIPPort"), host_.sim().ports().web);
    EXPECT_EQ(Int("GetMulticastIPPort"), host_.sim().ports().broadcast);
    for (const char* on : {"GetNseEQEnabled", "GetNseFnoEnabled", "GetBseEnabled", "GetMFEnabled",
                           "GetIPOEnabled", "GetCUREnabled", "GetMCXEnabled", "GetNCDEnabled",
                           "GetMCDEnabled", "GetFNOProductEnable"}) {
        EXPECT_EQ(Int(on), 1) << on;
    }
    EXPECT_EQ(Int("GetRixSLEnabled"), 0);
    EXPECT_EQ(Text("GetNSE_EQPathName"), Day("INSE"));
    EXPECT_EQ(Text("GetBSE_EQPathName"), Day("INSE"));
    EXPECT_EQ(Text("GetNSE_FNOPathName"), Day("INSF"));
    EXPECT_EQ(Text("GetCurrncyPathName"), Day("INSCU"));
    EXPECT_EQ(Text("GetCommodityPathName"), Day("INSCO"));
    EXPECT_EQ(store().Copy("GetIPO_PathName"), Day("IPO"));
    EXPECT_EQ(store().Copy("GetInvestorFileName"), Day("INV"));
    EXPECT_EQ(Text("GetSettlorFileName"), Day("SETL"));
    EXPECT_EQ(Int("GetSystemDate"), day_);
    EXPECT_STREQ(store().Call<const char*(int32_t, int32_t)>("GetDisplayExch", 0, 2), "NSE");
    // MCX currency is filed as product 8.
    EXPECT_STREQ(store().Call<const char*(int32_t, int32_t)>("GetDisplayExch", 2, 8), "MCX-SX");
    for (const std::string& file :
         {Day("INSE"), Day("INSF"), Day("INSCU"), Day("INSCO"), Day("IPO"), Day("INV"), Day("SETL"),
          Day("ROLE"), Day("MF"), Day("PMF"), Day("NAV"), std::string("MFEXH.dat"),
          std::string("KvoMFSCRIPFILES.dat")}) {
        EXPECT_TRUE(fs::exists(Data() / file)) << file;
    }
    // Every instrument file is announced: four equity markets, F&O, two currency, two
    // commodity markets and the funds; the IPO file is not.
    EXPECT_EQ(recorder().Count("UISYSINFO"), 10u);
    EXPECT_EQ(recorder().Count("UIROLEMAP"), 1u);
    EXPECT_TRUE(UserMessages().empty());

    // After the main program has read the masters: margin groups, then the day's orders.
    recorder().Publish("FILEUPADTED", "FileUpdated", 12);
    ASSERT_TRUE(host_.sim().WaitRequests("ORBDLDRQ", 1, 60000));
    EXPECT_EQ(recorder().Count("MRGGRP"), 14u);  // 7 pairs, each announced with its twin

    // A user-name query and the log-off.
    const platform::Bstr code("inv0002");
    const platform::Bstr client("");
    const pelk::records::NameQueryRec query{0, 0, code.get(), client.get()};
    recorder().Publish("UINAMERQ", &query, sizeof query);
    ASSERT_TRUE(recorder().WaitFor("UIUSRRESP", 1));
    EXPECT_EQ(recorder().Of("UIUSRRESP")[0].texts[0], "INV0002");
    EXPECT_EQ(recorder().Of("UIUSRRESP")[0].texts[1], "AC0002");
    const pelk::records::LogOffRequestRec logoff{nullptr};
    recorder().Publish("LOGOFFQ", &logoff, sizeof logoff);
    ASSERT_TRUE(recorder().WaitFor("UILOGOFP", 1));
    EXPECT_EQ(recorder().Of("UILOGOFP")[0].As<LogonResultRec>().ResultCode, 0);

    // Neither the password nor a session context reaches any log or file.
    const std::string simLog = host_.SimLog();
    EXPECT_EQ(simLog.find(host_.password()), std::string::npos);
    EXPECT_EQ(simLog.find(context), std::string::npos);
    EXPECT_NE(simLog.find("LOGONQ"), std::string::npos);
    size_t scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(host_.root())) {
        if (!entry.is_regular_file() || entry.path().filename() == "demo-password") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.find(host_.password()), std::string::npos) << entry.path();
        EXPECT_EQ(text.find(context), std::string::npos) << entry.path();
        ++scanned;
    }
    EXPECT_GT(scanned, 20u);
}

TEST_F(LogonRoad, RefusedLogonsReachTheLogonWindow) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string user;
        bool rightPassword;
        int32_t code;
        int32_t status;
        int32_t attempts;
    };
    const std::vector<Case> cases = {
        {"unknown user", [] {}, "NOBODY", true, 0, 2, 0},
        {"wrong password", [] {}, "DEALER01", false, 0, 3, 2},
        {"wrong again", [] {}, "DEALER01", false, 0, 3, 1},
        {"locked at the last attempt", [] {}, "DEALER01", false, 1503, 1, 0},
        {"locked even with the password", [] {}, "DEALER01", true, 1503, 1, 0},
        {"locked user", [] {}, "LOCKED01", true, 1503, 1, 0},
        {"no segment", [] {}, "NOSEG01", true, 124, 0, 3},
        // A refusing code is a refusal: never "Logged In" beside it.
        {"server error", [this] { logon_->SetLogonResponseCode(40); }, "INV0001", true, 40, 1, 3},
    };
    size_t n = 0;
    for (const Case& c : cases) {
        c.arrange();
        const LogonResultRec r =
            LogOnAndWait(c.user, c.rightPassword ? host_.password() : "wrong", ++n);
        EXPECT_EQ(r.ResultCode, c.code) << c.name;
        EXPECT_EQ(r.LogUserStatus, c.status) << c.name;
        EXPECT_EQ(r.ValidAttemptsLeft, c.attempts) << c.name;
    }
    // Each refusal status the server may give.
    logon_->SetLogonResponseCode(0);
    for (int32_t status = 1; status <= 5; ++status) {
        logon_->SetUserStatus(status);
        const LogonResultRec r = LogOnAndWait("INV0001", host_.password(), ++n);
        EXPECT_EQ(r.ResultCode, 0) << status;
        EXPECT_EQ(r.LogUserStatus, status);
    }
    EXPECT_EQ(host_.sim().RequestCount("SYSPRMRQ"), 0u);
}

// The server refuses a step of the log-on's chain (pelksim's switches, as the control port and
// scenario files set them): the refusal reaches LoginGate through ReplyRouter, and the log-on
// window is told the code instead of waiting; the next log-on starts afresh.
TEST_F(LogonRoad, ARefusalMidwayEndsTheLogonWithItsCode) {
    struct Case {
        std::string name;
        std::vector<std::string> commands;  // or a scenario file, when the name ends in .pks
        int32_t code;
        const char* lastRequest;  // the chain's last request pelksim received
    };
    const std::vector<Case> cases = {
        {"logon_sysprm_refused.pks", {}, 5, "SYSPRMRQ"},
        {"logon_instapi_refused.pks", {}, 6, "INSTAPIQ"},
        {"sysinfo", {"set sysinfo.rc 12"}, 12, "SYSINFOQ"},
        {"logon", {"set logon.rc 40"}, 40, "LOGONQ"},
    };
    size_t n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        if (c.name.ends_with(".pks")) {
            ASSERT_TRUE(host_.sim().RunScenario(fs::path(PELKSIM_SCENARIOS) / c.name, &why)) << why;
        }
        for (const std::string& command : c.commands) {
            ASSERT_EQ(host_.sim().Command(command), "ok") << command;
        }
        const size_t sysinfo = host_.sim().RequestCount("SYSINFOQ");
        const LogonResultRec r = LogOnAndWait("DEALER01", host_.password(), ++n);
        EXPECT_EQ(r.ResultCode, c.code) << host_.SimLog();
        if (c.lastRequest != std::string("LOGONQ")) {
            EXPECT_EQ(r.LogUserStatus, 1);  // "Not Logged In"
        }
        EXPECT_EQ(store().Call<uint8_t()>("GetLoginStatus"), 0);
        // pelksim counts a request once it has answered it: the refusal may arrive first.
        EXPECT_TRUE(host_.sim().WaitRequests(c.lastRequest, 1, 5000));
        if (c.code == 12) {
            EXPECT_TRUE(host_.sim().WaitRequests("SYSINFOQ", sysinfo + 1, 5000));
        }
        EXPECT_EQ(host_.sim().RequestCount("SYSINFOQ"), sysinfo + (c.code == 12 ? 1 : 0));
        // The session the log-on opened is gone, and its log-off is not the user's.
        EXPECT_TRUE(pelk::testing::Eventually([&] { return host_.sim().Sessions().empty(); }));
        ASSERT_TRUE(host_.sim().RunScenario(fs::path(PELKSIM_SCENARIOS) / "logon_normal.pks", &why))
            << why;
    }
    EXPECT_TRUE(host_.sim().WaitRequests("LOGOFFQ", 3, 5000));  // one for each session opened
    EXPECT_EQ(recorder().Count("UILOGOFP"), 0u);
    EXPECT_EQ(host_.sim().web().Requests().size(), 0u);  // no master file fetched
    // Back to normal, the log-on goes through.
    EXPECT_EQ(LogOnAndWait("DEALER01", host_.password(), ++n).ResultCode, 0);
}

// Each user's installation receives his own investor file: an investor's holds himself alone,
// a dealer's his clients, and each header names the user logging on.
TEST_F(LogonRoad, EachUserReceivesHisOwnInvestorFile) {
    const auto lines = [this](const std::string& file) {
        std::ifstream in(Data() / file);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) {
            all.push_back(line);
        }
        return all;
    };
    struct Case {
        const char* user;
        size_t investors;
    };
    size_t n = 0;
    for (const Case c : {Case{"INV0001", 1}, Case{"DEALER01", 50}, Case{"RIXDLR01", 50}}) {
        SCOPED_TRACE(c.user);
        ASSERT_EQ(LogOnAndWait(c.user, host_.password(), ++n).ResultCode, 0) << host_.SimLog();
        const std::vector<std::string> investors = lines(Day("INV"));
        ASSERT_EQ(investors.size(), c.investors + 1);
        // The header's seven user ids, the banner's.
        EXPECT_NE(investors[0].find(std::string("|F|") + c.user + "|"), std::string::npos)
            << investors[0];
        if (c.user != std::string("DEALER01")) {
            EXPECT_EQ(investors[0].find("DEALER01"), std::string::npos) << investors[0];
        }
        const std::vector<std::string> settlors = lines(Day("SETL"));
        ASSERT_GE(settlors.size(), 2u);
        for (size_t i = 1; i < settlors.size() && c.investors == 1; ++i) {
            EXPECT_EQ(settlors[i].rfind("INV0001|", 0), 0u) << settlors[i];
        }
        if (c.investors == 1) {
            EXPECT_EQ(investors[1].rfind("INV0001|", 0), 0u) << investors[1];
        }
        const pelk::records::LogOffRequestRec logoff{nullptr};
        recorder().Publish("LOGOFFQ", &logoff, sizeof logoff);
        ASSERT_TRUE(recorder().WaitFor("UILOGOFP", n));
    }
    // The other files of the day come from the day's folder through each user's own.
    EXPECT_GE(host_.sim().web().RequestCount("/master/RIXDLR01/" + Day("INV", ".zip")), 1u);
    EXPECT_GE(host_.sim().web().RequestCount("/master/" + Day("INSE", ".zip")), 1u);
    EXPECT_EQ(host_.sim().web().RequestCount("/master/" + Day("INV", ".zip")), 0u);
}

// pelksim ends the session of a log-on it refused midway by itself, without the workstation's
// log-off; and a log-on again on the connection of an earlier session ends that one without a
// forced log-off down the connection logging on, while a session elsewhere is told.
TEST_F(LogonRoad, ASessionEndsWithItsRefusedLogonAndALogOnAgainIsNotForcedOff) {
    host_.sim().SetPushNotifications(true);
    ASSERT_EQ(host_.sim().Command("set drop LOGOFFQ on"), "ok");
    ASSERT_EQ(host_.sim().Command("set sysprm.rc 5"), "ok");
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 1).ResultCode, 5);
    EXPECT_TRUE(host_.sim().WaitRequests("LOGOFFQ", 1, 5000));
    EXPECT_TRUE(host_.sim().Sessions().empty());
    ASSERT_EQ(host_.sim().Command("set sysprm.rc 0"), "ok");
    ASSERT_EQ(host_.sim().Command("set drop LOGOFFQ off"), "ok");

    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 2).ResultCode, 0);
    ASSERT_EQ(logon_road::CallExport<long>("LinkAdapter.dll", "InitialiseNotify"), 0);
    ASSERT_EQ(logon_road::CallExport("NoticeRouter.dll", "InitialiseNoticeRouter"), 0);
    const auto elsewhere = host_.sim().CreateSession("DEALER01");
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 3).ResultCode, 0) << host_.SimLog();
    const auto sessions = host_.sim().Sessions();
    EXPECT_TRUE(elsewhere->endAfterNotices) << "the session elsewhere was not told";
    EXPECT_EQ(std::count_if(sessions.begin(), sessions.end(),
                            [&](const auto& s) { return s != elsewhere; }),
              1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(recorder().Count("UILOGOFP"), 0u) << host_.SimLog();
}

// A log-on or log-off answer refused without a body: the window is told its code.
TEST_F(LogonRoad, ARefusalWithoutABodyReachesTheWindow) {
    ASSERT_EQ(host_.sim().Command("set drop LOGONQ on"), "ok");
    LogOn("DEALER01", host_.password());
    ASSERT_TRUE(host_.sim().WaitRequests("LOGONQ", 1, 10000));
    ASSERT_EQ(host_.sim().Command("send LOGONP rc=1510"), "ok");
    ASSERT_TRUE(recorder().WaitFor("UILOGONP", 1)) << host_.SimLog();
    EXPECT_EQ(recorder().Of("UILOGONP")[0].As<LogonResultRec>().ResultCode, 1510);
    EXPECT_EQ(store().Call<uint8_t()>("GetLoginStatus"), 0);

    ASSERT_EQ(host_.sim().Command("set drop LOGONQ off"), "ok");
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 2).ResultCode, 0);
    ASSERT_EQ(host_.sim().Command("set drop LOGOFFQ on"), "ok");
    const pelk::records::LogOffRequestRec logoff{nullptr};
    recorder().Publish("LOGOFFQ", &logoff, sizeof logoff);
    ASSERT_TRUE(host_.sim().WaitRequests("LOGOFFQ", 1, 10000));
    ASSERT_EQ(host_.sim().Command("send LOGOFFP rc=7"), "ok");
    ASSERT_TRUE(recorder().WaitFor("UILOGONP", 3)) << host_.SimLog();
    EXPECT_EQ(recorder().Of("UILOGONP")[2].As<LogonResultRec>().ResultCode, 7);
}

// Refused margin groups end nothing: the day's orders are asked for all the same.
TEST_F(LogonRoad, RefusedMarginGroupsStillAskForTheDaysOrders) {
    std::string why;
    ASSERT_TRUE(
        host_.sim().RunScenario(fs::path(PELKSIM_SCENARIOS) / "logon_margin_refused.pks", &why))
        << why;
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 1).ResultCode, 0);
    recorder().Publish("FILEUPADTED", "FileUpdated", 12);
    ASSERT_TRUE(host_.sim().WaitRequests("MRNGRPQ", 1, 10000));
    EXPECT_TRUE(host_.sim().WaitRequests("ORBDLDRQ", 1, 10000)) << host_.SimLog();
    EXPECT_EQ(recorder().Count("MRGGRP"), 0u);
}

TEST_F(LogonRoad, AnExpiredPasswordIsChangedAndTheUserLogsOn) {
    ASSERT_EQ(LogOnAndWait("EXPIRED01", host_.password(), 1).LogUserStatus, 5);
    const std::string fresh = "Fresh2Pass9";
    const platform::Bstr oldPassword(host_.password());
    const platform::Bstr newPassword(fresh);
    const pelk::records::ChangePasswordRec change{nullptr, oldPassword.get(), newPassword.get()};
    recorder().Publish("CHGPWDQ", &change, sizeof change);
    ASSERT_TRUE(recorder().WaitFor("UICHPWDP", 1));
    EXPECT_EQ(recorder().Of("UICHPWDP")[0].As<LogonResultRec>().LogUserStatus, 4);
    EXPECT_EQ(LogOnAndWait("EXPIRED01", host_.password(), 2).LogUserStatus,
              3);  // the old one is gone
    const LogonResultRec changed = LogOnAndWait("EXPIRED01", fresh, 3);
    EXPECT_EQ(changed.ResultCode, 0);
    // The new password's days start again.
    EXPECT_EQ(changed.PasswordExpiry, pelk::gen::kPasswordLifeDays);
    // The demo's password file keeps the first password only, and says so.
    std::ifstream demo(pelk::sim::DemoPasswordFile(host_.root()));
    const std::string kept((std::istreambuf_iterator<char>(demo)), {});
    EXPECT_EQ(kept.find(fresh), std::string::npos);
    EXPECT_EQ(kept.rfind(host_.password() + "\n", 0), 0u);
    EXPECT_NE(kept.find(pelk::gen::kDemoPasswordNote), std::string::npos);

    // The users file holds the change for the server's next start, and nothing else changed.
    const fs::path file = pelk::sim::UsersFile(host_.root());
    const auto users = pelk::gen::ReadUsersFile(file);
    ASSERT_TRUE(users.has_value());
    size_t unchanged = 0;
    for (const pelk::gen::UserRecord& u : *users) {
        if (u.id == "EXPIRED01") {
            EXPECT_TRUE(pelk::gen::CheckPassword(fresh, u.hash));
            EXPECT_EQ(u.state, pelk::gen::UserState::Active);
        } else {
            unchanged += pelk::gen::CheckPassword(host_.password(), u.hash) ? 1 : 0;
        }
    }
    EXPECT_EQ(unchanged, users->size() - 1);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A changed password's days count down from the day of the change; at none left the log-on
// asks for a new one. A password never changed keeps the days the users file gives it.
TEST_F(LogonRoad, APasswordsDaysCountFromItsChange) {
    const fs::path file = pelk::sim::UsersFile(host_.root());
    auto users = pelk::gen::ReadUsersFile(file);
    ASSERT_TRUE(users.has_value());
    for (pelk::gen::UserRecord& u : *users) {
        if (u.id == "DEALER01") {
            u.changedOn = pelk::gen::AddDays(host_.sim().Date(), -10);
        } else if (u.id == "INV0001") {
            u.changedOn = pelk::gen::AddDays(host_.sim().Date(), -40);
        }
    }
    ASSERT_TRUE(pelk::gen::WriteUsersFile(file, *users));
    const LogonResultRec dealer = LogOnAndWait("DEALER01", host_.password(), 1);
    EXPECT_EQ(dealer.ResultCode, 0);
    EXPECT_EQ(dealer.PasswordExpiry, pelk::gen::kPasswordLifeDays - 10);
    EXPECT_EQ(LogOnAndWait("INV0001", host_.password(), 2).LogUserStatus, 5);
    EXPECT_EQ(LogOnAndWait("RIXDLR01", host_.password(), 3).PasswordExpiry, 30);
}

TEST_F(LogonRoad, CodeEightThousandUsesTheLocalMasterFiles) {
    for (const std::string& file : {Day("INSE"), Day("INSF"), Day("INV")}) {
        fs::copy_file(host_.root() / "sim" / "files" / file, Data() / file);
    }
    logon_->SetSystemInfoResponseCode(8000);
    const LogonResultRec r = LogOnAndWait("DEALER01", host_.password(), 1);
    EXPECT_EQ(r.ResultCode, 0);
    EXPECT_EQ(Text("GetNSE_FNOPathName"), Day("INSF"));
    EXPECT_EQ(store().Copy("GetInvestorFileName"), Day("INV"));
    EXPECT_EQ(Int("GetNseEQEnabled"), 1);
    EXPECT_EQ(Int("GetCUREnabled"), 0);  // no currency file here
    EXPECT_EQ(Int("GetMFEnabled"), 0);
    EXPECT_EQ(recorder().Count("UISYSP"), 1u);
    EXPECT_EQ(recorder().Count("UISYSINFO"), 11u);  // every entry, nothing downloaded
    EXPECT_EQ(host_.sim().web().Requests().size(), 0u);
}

TEST_F(LogonRoad, AMissingMasterFileSwitchesItsSegmentOff) {
    host_.sim().web().SetAnswer("/master/" + Day("INSF", ".zip"),
                                pelk::sim::HttpFileServer::Answer::NotFound);
    logon_->SetSystemInfoEntryName(9, "../../IPO.zip");  // an unsafe name: never fetched
    const LogonResultRec r = LogOnAndWait("DEALER01", host_.password(), 1);
    EXPECT_EQ(r.ResultCode, 0);
    EXPECT_EQ(Int("GetNseFnoEnabled"), 0);
    EXPECT_EQ(Int("GetIPOEnabled"), 0);
    EXPECT_EQ(Int("GetNseEQEnabled"), 1);
    EXPECT_EQ(UserMessages(),
              (std::vector<std::string>{
                  "   F&O Derivative File not Found/Corrupt. Hence Product is Disabled ",
                  "   IPO File not Found/Corrupt. Hence Product is Disabled "}));
    for (const auto& request : host_.sim().web().Requests()) {
        EXPECT_EQ(request.path.find(".."), std::string::npos) << request.path;
    }
    EXPECT_FALSE(fs::exists(host_.root() / "Corvane" / "IPO.zip"));
    EXPECT_FALSE(fs::exists(host_.root() / "IPO.zip"));
}

TEST_F(LogonRoad, TheServerEndsTheSessionWithAForcedLogoff) {
    // Notices are pushed to the connection that registers for them.
    host_.sim().SetPushNotifications(true);
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 1).ResultCode, 0);
    // The main program's steps after the log-on: the notification road.
    ASSERT_EQ(logon_road::CallExport<long>("LinkAdapter.dll", "InitialiseNotify"), 0);
    ASSERT_EQ(logon_road::CallExport("NoticeRouter.dll", "InitialiseNoticeRouter"), 0);
    ASSERT_TRUE(logon_->ForceLogoff("DEALER01"));
    ASSERT_TRUE(recorder().WaitFor("UILOGOFP", 1));
    EXPECT_EQ(recorder().Of("UILOGOFP")[0].As<LogonResultRec>().ResultCode, 1002);
}

// The servers stop and start again while the dealer is logged on: the link comes back, the new
// server does not hold the session, and the dealer is told and logged off (not ended as for
// another log-on of the same user), so that a new log-on starts a session the server knows.
TEST_F(LogonRoad, AfterAServerRestartTheDealerIsLoggedOffAndLogsOnAfresh) {
    host_.sim().SetPushNotifications(true);
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 1).ResultCode, 0);
    ASSERT_EQ(logon_road::CallExport<long>("LinkAdapter.dll", "InitialiseNotify"), 0);
    ASSERT_EQ(logon_road::CallExport("NoticeRouter.dll", "InitialiseNoticeRouter"), 0);
    ASSERT_EQ(host_.sim().Sessions().size(), 1u);
    const std::string oldContext = host_.sim().Sessions()[0]->context;

    ASSERT_EQ(host_.sim().Command("inject restart"), "ok");
    // The link is back at once and subscribes the session again; the server does not hold it.
    ASSERT_TRUE(recorder().WaitFor("UILOGOFP", 1)) << host_.SimLog();
    // The ordinary log-off road, not the forced one that ends the program.
    EXPECT_EQ(recorder().Of("UILOGOFP")[0].As<LogonResultRec>().ResultCode, 0);
    const auto told = [this](const std::string& text) {
        const auto lines = UserMessages();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    EXPECT_EQ(told("The server no longer holds this session - Please LogOn again"), 1);
    // Each link's recovery tells the dealer on its own thread, which may come after the other
    // link's answer ended the session.
    const auto eventually = [](const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    };
    EXPECT_TRUE(eventually([&] { return told("Reconnected Successfully") >= 1; }));
    EXPECT_EQ(told("Reconnection Failed"), 0);  // the servers were back at the first attempt

    // The dealer logs on again: a new session, known to the server.
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 2).ResultCode, 0);
    ASSERT_EQ(host_.sim().Sessions().size(), 1u);
    EXPECT_NE(host_.sim().Sessions()[0]->context, oldContext);
    EXPECT_EQ(recorder().Count("UILOGOFP"), 1u);
}

// Only the broadcast drops: the dealer is told as for a lost channel (the message window turns
// the light red on this text), and the link joins it again and says so.
TEST_F(LogonRoad, ALostBroadcastIsToldAndJoinedAgain) {
    using pelk::records::RequestStatusRec;
    recorder().Record("UIREQUEST", {offsetof(RequestStatusRec, ErrorText),
                                    offsetof(RequestStatusRec, MessageCode),
                                    offsetof(RequestStatusRec, Description)});
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 1).ResultCode, 0);
    const auto joined = [this] {
        return host_.sim().Command("state dump connections").find("broadcast") != std::string::npos;
    };
    for (int i = 0; i < 3000 && !joined(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(joined());
    const size_t before = recorder().Count("UIREQUEST");
    ASSERT_EQ(host_.sim().Command("inject drop broadcast"), "ok 1");
    ASSERT_TRUE(recorder().WaitFor("UIREQUEST", before + 1));
    const Publication told = recorder().Of("UIREQUEST")[before];
    EXPECT_EQ(told.As<RequestStatusRec>().ResponseCode, -2000);
    EXPECT_EQ(told.texts[2], " Broadcast Channel Disconnected- Please Reconnect");
    ASSERT_TRUE(recorder().WaitFor("UIORDADDRSP", 1));
    for (int i = 0;
         i < 3000 && UserMessages().back().find("Reconnected Successfully") == std::string::npos;
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(UserMessages().back().find("Reconnected Successfully"), std::string::npos);
    EXPECT_TRUE(joined());
    EXPECT_EQ(recorder().Count("UILOGOFP"), 0u);
}

TEST_F(LogonRoad, AConnectionDroppedDuringTheLogonIsReported) {
    host_.sim().Command("set delay SYSINFOQ 3000");
    LogOn("DEALER01", host_.password());
    ASSERT_TRUE(host_.sim().WaitRequests("SYSINFOQ", 1, 60000));
    EXPECT_EQ(host_.sim().Command("inject drop persistent").rfind("ok", 0), 0u);
    ASSERT_TRUE(recorder().WaitFor("UIDISCON", 1));
    EXPECT_EQ(store().Call<uint8_t()>("GetLoginStatus"), 0);
    EXPECT_EQ(UserMessages().back(), " Please Restart the application !!!");
    EXPECT_EQ(recorder().Count("UILOGONP"), 0u);
}

TEST_F(LogonRoad, TheMenuFetchesTheMasterFilesAgain) {
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 1).ResultCode, 0);
    const std::string equity = "/master/" + Day("INSE", ".zip");
    const size_t fetched = host_.sim().web().RequestCount(equity);
    const uint8_t any = 0;
    recorder().Publish("MNUSYSINFOQ", &any, sizeof any);
    ASSERT_TRUE(recorder().WaitFor("UIMNUSYSEND", 1));
    EXPECT_GT(host_.sim().web().RequestCount(equity), fetched);
    EXPECT_EQ(recorder().Count("UILOGONP"), 1u);
}

TEST_F(LogonRoad, OnlyTheAnswerToTheLastUserNameQueryReachesTheWindow) {
    ASSERT_EQ(LogOnAndWait("DEALER01", host_.password(), 1).ResultCode, 0);
    host_.sim().Command("set delay USERNAMQ 200");
    for (const char* investor : {"INV0003", "INV0004"}) {
        const platform::Bstr code(investor);
        const platform::Bstr client("");
        const pelk::records::NameQueryRec query{0, 0, code.get(), client.get()};
        recorder().Publish("UINAMERQ", &query, sizeof query);
    }
    ASSERT_TRUE(host_.sim().WaitRequests("USERNAMQ", 2, 60000));
    ASSERT_TRUE(recorder().WaitFor("UIUSRRESP", 1));
    // A third query's answer comes after the second's on the same connection.
    const platform::Bstr code("INV0005");
    const platform::Bstr client("");
    const pelk::records::NameQueryRec query{0, 0, code.get(), client.get()};
    recorder().Publish("UINAMERQ", &query, sizeof query);
    ASSERT_TRUE(recorder().WaitFor("UIUSRRESP", 2));
    std::vector<std::string> codes;
    for (const Publication& p : recorder().Of("UIUSRRESP")) {
        codes.push_back(p.texts[0]);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"INV0004", "INV0005"}));
}

// The main program's start-up opens the link itself, not through the host: the host still ends
// it before the server goes, so that no reconnection is left running on a reader thread.
TEST(LogonHostEnd, ALinkOpenedByTheProgramIsEndedBeforeTheServerStops) {
    {
        const logon_road::LogonHost host;
        host.store().Call<int32_t()>("InitialiseSettingStore");
        ASSERT_EQ(logon_road::CallExport<long>("LinkAdapter.dll", "InitialiseCPHandler"), 0);
    }
    auto* inFlight = platform::BindProc<int()>(platform::LoadLibrary("LinkCore.dll"),
                                               "LinkCoreCallbacksInFlight");
    ASSERT_NE(inFlight, nullptr);
    EXPECT_EQ(inFlight(), 0);
}

}  // namespace
