// A component's request on "PELKRETQ" through RequestGate, LinkAdapter and LinkCore to pelksim,
// and back through ReplyRouter as a reply record on the component's own code; notifications
// piggy-backed on a reply and pushed; a gap in the chain recovered and the held reply replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/common/testing/link_messages.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/sim/notifications.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::common::testing::AsText;
using pelk::common::testing::TransportBlock;

int32_t Initialise(const char* library, const char* entry) {
    const uint32_t id = platform::LoadLibrary(library);
    auto* fn = platform::BindProc<int32_t()>(id, entry);
    EXPECT_NE(fn, nullptr) << entry;
    return fn != nullptr ? fn() : -1;
}

class LinkGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto cfg = root_.path() / "Corvane" / "Pelk" / "CFG";
        std::ofstream(cfg / "TuxErrorCode.csv") << "97,Invalid response from server\r\n";
        std::ofstream(cfg / "AppMsgType.csv") << "ORBQRYRQ,Order Book Query\n";

        pelk::sim::Options options;
        options.controlPort = false;
        sim_ = std::make_unique<pelk::sim::Simulator>(options);
        sim_->Handle("LOGONQ", [this](pelk::sim::Request& r) {
            session_ = sim_->CreateSession("DEALER01");
            r.Bind(session_);
            r.Reply(r.BuildReply("LOGONP", std::vector<uint8_t>(249, 'l')));
        });
        sim_->Handle("ORBQRYRQ", [](pelk::sim::Request& r) {
            r.Reply(r.BuildReply("ORBQRYRP", std::vector<uint8_t>(300, 'o')));
        });
        ASSERT_TRUE(sim_->Start());

        const auto& p = sim_->ports();
        store_.Call<int32_t()>("InitialiseSettingStore");
        store_.Call<int32_t(const char*)>("SetUniqueUserID", "DEALER01");
        store_.Call<int32_t(const char*)>("SetOfficeID", "OFF001");
        store_.Call<int32_t(const char*)>("SetPrimaryIPAddress", "127.0.0.1");
        store_.Call<int32_t(int32_t)>("SetPrimaryIPPort", p.primary);
        store_.Call<int32_t(const char*)>("SetBackUpIPAddress", "127.0.0.1");
        store_.Call<int32_t(int32_t)>("SetBackUpIPPort", p.backup);
        store_.Call<int32_t(const char*)>("SetPriceQryIPAddress", "127.0.0.1");
        store_.Call<int32_t(int32_t)>("SetPriceQryIPPort", p.nonPersistent);
        store_.Call<int32_t(const char*)>("SetMulticastIPAddress", "");
        store_.Call<int32_t(int32_t)>("SetMulticastIPPort", p.broadcast);
        store_.Call<int32_t(int32_t)>("SetReconnAttempts", 3);
        store_.Call<int32_t(int32_t)>("SetReconnAttemptsInterval", 100);
        store_.Call<int32_t(int32_t)>("SetConnStatus", 1);
        store_.Call<int32_t(char)>("SetPriceQryFlag", 'N');
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                    "ConvPORT", std::to_string(p.primary));

        ASSERT_TRUE(bus_.bound());
        for (const char* topic : {"LOGONP", "ORBQRYRP", "TRDEXCNO", "NTFRSP", "NOTIFRCP",
                                  "PELKTMRETQ", "NPNOTMSG", "RECONNSUC"}) {
            bus_.Record(topic);
        }
        EXPECT_EQ(Initialise("RequestGate.dll", "InitialiseRequestGate"), 0);
        EXPECT_EQ(Initialise("ReplyRouter.dll", "InitialiseReplyRouter"), 0);
        ASSERT_EQ(Initialise("LinkAdapter.dll", "InitialiseCPHandler"), 0);
    }

    void TearDown() override {
        Initialise("LinkAdapter.dll", "UnInitialiseCPHandler");
        const std::vector<uint8_t> zeros(72, 0);
        bus_.Publish("UILOGOFP", zeros.data(), static_cast<int32_t>(zeros.size()));
        bus_.Publish("UIAPPQUIT", zeros.data(), 4);
        sim_->Stop();
    }

    void Request(std::string_view code, std::string_view body = {}) {
        const auto block = TransportBlock(code, "CLIENT1", body);
        bus_.Publish("PELKRETQ", block.data(), static_cast<int32_t>(block.size()));
    }
    void Trade(const std::string& text) {
        sim_notes_->Send(session_, {{"TRDEXCNO", std::vector<uint8_t>(text.begin(), text.end())}});
    }
    std::vector<std::string> Trades() const {
        std::vector<std::string> trades;
        for (const auto& record : bus_.Received("TRDEXCNO")) {
            EXPECT_EQ(record.size(), 1028u);
            trades.push_back(AsText(record, 4, 1024).c_str());
        }
        return trades;
    }

    const pelk::testing::TempRoot root_;
    pelk::testing::RecordingMessageBoxHook boxes_;
    pelk::common::testing::SettingStoreCalls store_;
    pelk::common::testing::BusRecorder bus_;
    pelk::common::testing::ClientWindow client_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    std::shared_ptr<pelk::sim::NotificationChain> sim_notes_;
    std::shared_ptr<pelk::sim::Session> session_;
};

TEST_F(LinkGateTest, RepliesComeBackOnTheirCodeAndNotificationsArriveWholeAndInOrder) {
    sim_notes_ = pelk::sim::NotificationsOf(*sim_);
    ASSERT_NE(sim_notes_, nullptr);

    // Log-on: compressed on its way out, answered with a reply record.
    Request("LOGONQ", "USER01      PASSWD01    " + std::string(459, ' '));
    ASSERT_TRUE(bus_.WaitFor("LOGONP", 1));
    const auto logon = bus_.Received("LOGONP")[0];
    EXPECT_EQ(logon.size(), 4u + 249);
    EXPECT_EQ(AsText(logon, 4), std::string(249, 'l'));

    // As LoginGate does after a log-on: both contexts reopened, notifications registered.
    const int32_t reconnect = 0;
    bus_.Publish("RECONN", &reconnect, sizeof reconnect);
    ASSERT_EQ(bus_.Count("RECONNSUC"), 1u);
    ASSERT_EQ(Initialise("NoticeRouter.dll", "InitialiseNoticeRouter"), 0);
    store_.Call<int32_t(int32_t)>("SetNotifyInterval", 5);
    Request("SYSINFOQ");  // after NSYSINFOQ replies may carry notifications

    // A query's answer reaches the asker under its own code; the notification waiting for the
    // session rides back behind it.
    Trade("trade-1");
    Request("ORBQRYRQ", "query");
    ASSERT_TRUE(bus_.WaitFor("ORBQRYRP", 1));
    const auto answer = bus_.Received("ORBQRYRP")[0];
    EXPECT_EQ(answer.size(), 4u + 300);
    EXPECT_EQ(AsText(answer, 0, 4), std::string(4, '\0'));
    ASSERT_TRUE(bus_.WaitFor("TRDEXCNO", 1));
    EXPECT_EQ(Trades(), std::vector<std::string>{"trade-1"});

    // Pushed on the notification registration.
    sim_->SetPushNotifications(true);
    Trade("trade-2");
    ASSERT_TRUE(bus_.WaitFor("TRDEXCNO", 2));

    // Two replies never arrive: the next one is held, recovery asked for on the timed road and
    // the non-persistent context, and the recovered and held notifications follow in order.
    sim_notes_->Withhold(2);
    Trade("trade-3");
    Trade("trade-4");
    Trade("trade-5");
    ASSERT_TRUE(bus_.WaitFor("TRDEXCNO", 5));
    EXPECT_EQ(Trades(),
              (std::vector<std::string>{"trade-1", "trade-2", "trade-3", "trade-4", "trade-5"}));
    EXPECT_EQ(bus_.Count("PELKTMRETQ"), 1u);
    EXPECT_EQ(bus_.Count("NPNOTMSG"), 1u);
    // The simulator counts a request once its handler is done, which may be after its answer
    // has arrived here.
    ASSERT_TRUE(sim_->WaitRequests("NOTIFRCQ", 1, 60000));
    EXPECT_EQ(sim_->RequestCount("NOTIFRCQ"), 1u);
    EXPECT_EQ(bus_.Count("NOTIFRCP"), 1u);
    EXPECT_EQ(bus_.Count("NTFRSP"), 3u);  // one piggy-backed, two pushed

    // The chain goes on after the recovery.
    Trade("trade-6");
    ASSERT_TRUE(bus_.WaitFor("TRDEXCNO", 6));
    EXPECT_EQ(bus_.Count("PELKTMRETQ"), 1u);
}

// A server that stops reading: order entry's sends give up after the (here short) send
// time-out instead of holding the bus, the loss is reported, the link comes back and the next
// order is answered.
class StalledServerTest : public LinkGateTest {
protected:
    void SetUp() override {
        setenv("PELK_SEND_TIMEOUT_MS", "300", 1);
        LinkGateTest::SetUp();
    }
    void TearDown() override {
        Release();
        LinkGateTest::TearDown();
        unsetenv("PELK_SEND_TIMEOUT_MS");
    }
    void Release() {
        const std::lock_guard lock(stallMutex_);
        stalled_ = false;
        stallCv_.notify_all();
    }

    std::mutex stallMutex_;
    std::condition_variable stallCv_;
    bool stalled_ = true;
};

TEST_F(StalledServerTest, OrderEntryGoesOnAfterASendTimesOut) {
    Request("LOGONQ", "USER01      PASSWD01    " + std::string(459, ' '));
    ASSERT_TRUE(bus_.WaitFor("LOGONP", 1));
    // Shared with the server's thread, which can still be answering when the test body ends.
    const auto orders = std::make_shared<std::atomic<int>>(0);
    // The first order holds the server's reader: it reads nothing more from that connection.
    sim_->Handle("EQORADRQ", [this, orders](pelk::sim::Request& r) {
        if ((*orders)++ == 0) {
            std::unique_lock lock(stallMutex_);
            stallCv_.wait(lock, [this] { return !stalled_; });
            return;
        }
        r.Reply(r.BuildReply("EQORADRP", std::vector<uint8_t>(40, 'r')));
    });
    bus_.Record("MIDWARERR");
    bus_.Record("EQORADRP");

    using Clock = std::chrono::steady_clock;
    const std::string body(900, 'o');
    Clock::duration longest{};
    for (int i = 0; i < 50000 && bus_.Count("MIDWARERR") == 0; ++i) {
        const auto start = Clock::now();
        Request("EQORADRQ", body);
        longest = std::max(longest, Clock::now() - start);
    }
    ASSERT_TRUE(bus_.WaitFor("MIDWARERR", 1));
    EXPECT_LT(longest, std::chrono::seconds(2));

    // The link is opened again; the next order goes out on it and is answered (the reconnection
    // takes a few seconds under the thread checker, so the wait is generous).
    Release();
    for (int i = 0; i < 200 && bus_.Count("EQORADRP") == 0; ++i) {
        Request("EQORADRQ", "next");
        bus_.WaitFor("EQORADRP", 1, std::chrono::milliseconds(100));
    }
    EXPECT_GE(bus_.Count("EQORADRP"), 1u);
}

}  // namespace
