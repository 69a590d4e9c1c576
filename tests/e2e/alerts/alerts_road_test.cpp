// A dealer logs on through the real bus, LoginGate, RequestGate, ReplyRouter and the link to
// pelksim; the risk alerts and private news pelksim pushes reach the main program's topics
// through NoticeRouter, RiskAlerts and PriceAlerts; the day's alerts come through DownLoads; the
// server's instrumentation notice is acknowledged to pelksim.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "inst_messages.h"
#include "logon_host.h"
#include "pelk/gen/masters.h"
#include "pelk/platform/library.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/link.h"

namespace {

namespace rec = pelk::records;
using logingate_testing::Recorder;
using logon_road::CallExport;

class AlertsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder& r = Recorder::Instance();
        r.Record("UIALERTDWN", {offsetof(rec::UserMessageRec, Text)});
        r.Record("UINEWS",
                 {offsetof(rec::NewsRec, Subject), offsetof(rec::NewsRec, Text),
                  offsetof(rec::NewsRec, ClientId), offsetof(rec::NewsRec, ParticipantId)});
        host_.sim().SetPushNotifications(true);
        host_.Start();
        BeforeLogOn();
        logon_road::LogonHost::LogOn("DEALER01", host_.password());
        ASSERT_TRUE(r.WaitFor("UILOGONP", 1));
        CallExport("ScripMaster.dll", "InitialiseScripMaster");
        ASSERT_EQ(CallExport<long>("LinkAdapter.dll", "InitialiseNotify"), 0);
        ASSERT_EQ(CallExport("NoticeRouter.dll", "InitialiseNoticeRouter"), 0);
        ASSERT_EQ(CallExport("PriceAlerts.dll", "InitialiseAlerts"), 0);
    }
    virtual void BeforeLogOn() {
        ASSERT_EQ(CallExport("RiskAlerts.dll", "InitialiseRiskAlerts"), 0);
    }
    static std::vector<std::string> Texts(const char* topic) {
        std::vector<std::string> out;
        for (const auto& p : Recorder::Instance().Of(topic)) {
            out.push_back(p.texts.at(0));
        }
        return out;
    }
    // The scrip pelksim's alerts name: the first NSE equity of its masters.
    std::string FirstEquity() {
        for (const auto& i : pelk::gen::BuildUniverse(host_.sim().options().seed,
                                                      pelk::gen::Size::Small, host_.sim().Date())
                                 .instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity) {
                return i.symbol;
            }
        }
        return {};
    }
    static size_t AlertLines(const std::string& prefix) {
        size_t n = 0;
        for (const std::string& t : Texts("UIORDADDRSP")) {
            n += t.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    logon_road::LogonHost host_;
};

TEST_F(AlertsRoad, InjectedRiskAlertsAndPrivateNewsReachTheMainProgram) {
    Recorder& r = Recorder::Instance();
    // The dealer of role 1 reads the dealer's wording, naming the alert's client.
    ASSERT_EQ(host_.sim().Command("inject riskalert 1 INV0042 3 1550"), "ok");
    ASSERT_TRUE(r.WaitFor("UIALERTDWN", 1));
    EXPECT_EQ(Texts("UIALERTDWN").at(0),
              "Investor INV0042 has reached level 3 and MTM loss is at 15.50 %");
    EXPECT_EQ(AlertLines("Investor INV0042 has reached level 3"), 1u);

    ASSERT_EQ(host_.sim().Command("inject riskalert 3 INV0042 2 100 10 20240117 200 20 20240118"),
              "ok");
    ASSERT_TRUE(r.WaitFor("UIALERTDWN", 3));
    EXPECT_EQ(Texts("UIALERTDWN").at(2), "For stock settlement on 20240118 on scrip " +
                                             FirstEquity() +
                                             " for 200, Investor INV0042 is falling short by 20");

    ASSERT_EQ(host_.sim().Command("inject privatenews 40 2"), "ok");
    ASSERT_TRUE(r.WaitFor("UINEWS", 1));
    const auto news = r.Of("UINEWS").at(0);
    EXPECT_EQ(news.As<rec::NewsRec>().Exchange, 5);
    EXPECT_EQ(news.As<rec::NewsRec>().Priority, 2);
    EXPECT_EQ(news.texts.at(0).substr(0, 19), "Circular on margins");
    EXPECT_EQ(news.texts.at(1), "Margin rates for the next settlement are");

    EXPECT_EQ(host_.sim().Command("inject riskalert 9 INV0042").rfind("error: usage", 0), 0u);
}

// The day's alerts come with the start-of-day download, so DownLoads and RiskAlerts are ready
// before the log-on starts it.
class DownloadedAlertsRoad : public AlertsRoad {
protected:
    void BeforeLogOn() override {
        Recorder::Instance().Record("ALTDWNLD");
        Recorder::Instance().Record("DWLDEND");
        CallExport("DownLoads.dll", "InitialiseDownLoads");
        AlertsRoad::BeforeLogOn();
    }
};

TEST_F(DownloadedAlertsRoad, TheDaysAlertsReachTheMessageWindowOnly) {
    Recorder& r = Recorder::Instance();
    // A live alert for one investor first: the downloaded ones, which carry no client, must not
    // name that investor.
    ASSERT_EQ(host_.sim().Command("inject riskalert 1 INV0042 3 1550"), "ok");
    ASSERT_TRUE(r.WaitFor("UIALERTDWN", 1));
    // The main program tells LoginGate the masters are read, which lets the download go on.
    r.Publish("FILEUPADTED", "FileUpdated", 12);
    // Two of each of the eight kinds the servers send, every body whole.
    ASSERT_TRUE(r.WaitFor("ALTDWNLD", 16, std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The dealer of role 1 reads the dealer's wording; no live client has been named yet.
    EXPECT_EQ(AlertLines("An investor has reached level 2 and MTM loss is at 62.50 %\r\n"), 1u);
    EXPECT_EQ(AlertLines("An investor has reached level 3 and MTM loss is at 75.00 %\r\n"), 1u);
    // Nothing a body of another kind, or of no text, could make: no shortfall below nothing,
    // and the interest alerts name their instrument.
    size_t interest = 0;
    for (const std::string& t : Texts("UIORDADDRSP")) {
        EXPECT_EQ(t.find("short by Rs. -"), std::string::npos) << t;
        EXPECT_EQ(t.find("short by -"), std::string::npos) << t;
        if (t.rfind("MarketInterestAlert-", 0) == 0) {
            ++interest;
            EXPECT_EQ(t.find(" for   "), std::string::npos) << t;
        }
    }
    EXPECT_EQ(interest, 2u);
    size_t cash = 0;
    for (const std::string& t : Texts("UIORDADDRSP")) {
        cash += t.rfind("For cash settlement on ", 0) == 0 &&
                        t.find(
                            " worth Rs. 2500000.00, an investor is falling short by Rs. "
                            "125000.00") != std::string::npos
                    ? 1
                    : 0;
    }
    EXPECT_EQ(cash, 1u);
    EXPECT_EQ(AlertLines("Investor INV0042"), 1u);  // the live one only
    // A downloaded alert is not shown on the alert display.
    EXPECT_EQ(r.Count("UIALERTDWN"), 1u);
}

TEST_F(AlertsRoad, TheServersInstrumentationNoticeIsAcknowledged) {
    const uint32_t lib = platform::LoadLibrary("Instrumentation.dll");
    ASSERT_NE(lib, 0u);
    platform::BindProc<int32_t()>(lib, "InitialiseInstrumentation")();
    auto* read = platform::BindProc<int32_t(char*, int32_t*)>(lib, "ProcessInstMsg");
    ASSERT_NE(read, nullptr);

    instrumentation::TInstheader nt;
    pelk::common::SetText(nt.m_InstrType, "NT");
    nt.m_MsgDataLength = 16;
    nt.m_CurrentSeqNo = 7;
    std::vector<uint8_t> notice(instrumentation::kMaxHeaderSize);
    notice.resize(static_cast<size_t>(nt.Pack(notice)));
    int32_t length = static_cast<int32_t>(notice.size());
    EXPECT_EQ(read(reinterpret_cast<char*>(notice.data()), &length), 1);

    // The acknowledgement goes out on the dealer's own link.
    ASSERT_TRUE(host_.sim().WaitRequests("NOTACK", 1, 60000));
    EXPECT_EQ(host_.sim().Command("state dump notack"), "NOTACK DEALER01 persistent\nok");

    // A header that does not read is not acknowledged.
    length = 10;
    read(reinterpret_cast<char*>(notice.data()), &length);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(host_.sim().RequestCount("NOTACK"), 1u);
}

}  // namespace
