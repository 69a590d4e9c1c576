// A dealer logs on through the real bus, LoginGate, RequestGate, ReplyRouter and the link to
// pelksim; the risk alerts and private news pelksim pushes reach the main program's topics
// through NoticeRouter, RiskAlerts and PriceAlerts.
#include <gtest/gtest.h>

#include <string>

#include "logon_host.h"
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
        logon_road::LogonHost::LogOn("DEALER01", host_.password());
        ASSERT_TRUE(r.WaitFor("UILOGONP", 1));
        CallExport("ScripMaster.dll", "InitialiseScripMaster");
        ASSERT_EQ(CallExport<long>("LinkAdapter.dll", "InitialiseNotify"), 0);
        ASSERT_EQ(CallExport("NoticeRouter.dll", "InitialiseNoticeRouter"), 0);
        ASSERT_EQ(CallExport("RiskAlerts.dll", "InitialiseRiskAlerts"), 0);
        ASSERT_EQ(CallExport("PriceAlerts.dll", "InitialiseAlerts"), 0);
    }
    static std::vector<std::string> Texts(const char* topic) {
        std::vector<std::string> out;
        for (const auto& p : Recorder::Instance().Of(topic)) {
            out.push_back(p.texts.at(0));
        }
        return out;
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
    EXPECT_EQ(Texts("UIALERTDWN").at(2),
              "For stock settlement on 20240118 on scrip RELIANCE for 200, Investor INV0042 is "
              "falling short by 20");

    ASSERT_EQ(host_.sim().Command("inject privatenews 40 2"), "ok");
    ASSERT_TRUE(r.WaitFor("UINEWS", 1));
    const auto news = r.Of("UINEWS").at(0);
    EXPECT_EQ(news.As<rec::NewsRec>().Exchange, 5);
    EXPECT_EQ(news.As<rec::NewsRec>().Priority, 2);
    EXPECT_EQ(news.texts.at(0).substr(0, 19), "Circular on margins");
    EXPECT_EQ(news.texts.at(1), "Margin rates for the next settlement are");

    EXPECT_EQ(host_.sim().Command("inject riskalert 9 INV0042").rfind("error: usage", 0), 0u);
}

}  // namespace
