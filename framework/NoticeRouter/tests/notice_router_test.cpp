// NoticeRouter on the bus: the continuity of confirmation keys, recovery and its timeout, the
// notification records, and the notification message classes.

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <set>
#include <sstream>
#include <thread>

#include "pelk/common/notify_messages.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/common/testing/fake_clock.h"
#include "pelk/common/testing/link_messages.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/platform/exchange_clock.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/timer.h"
#include "pelk/records/link.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::common::testing::AppMessage;
using pelk::common::testing::AsText;
using pelk::common::testing::NotificationBody;
using pelk::common::testing::NotificationRecord;
using pelk::common::testing::ServerMessage;

TEST(NotifyMessagesTest, PackUnpackAndDumpAsTheirLayouts) {
    pelk::common::TNotifyResponse response;
    response.SetPendigFlag('P');
    response.SetStartConfKey("A");
    response.SetEndConfKey("B");
    response.SetNumOfRec(3);
    std::vector<uint8_t> packed(55);
    ASSERT_EQ(response.Pack(packed), 55);
    std::vector<uint8_t> expected(55, 0);
    expected[0] = 'P';
    expected[1] = 'A';
    expected[27] = 'B';
    expected[54] = 3;
    EXPECT_EQ(packed, expected);

    pelk::common::TNotifyEntries entries;
    EXPECT_EQ(entries.GetRecord(0), nullptr);
    const uint8_t head[12] = {'T', 'R', 'D', 'E', 'X', 'C', 'N', 'O', 0x00, 0x00, 0x01, 0x00};
    int offset = 0;
    ASSERT_EQ(entries.UnpackInPlace(pelk::common::ConstBytes(head, 12), &offset), 12);
    EXPECT_EQ(entries.GetRecordSize(), 256);
    EXPECT_EQ(entries.GetAppMsgType(), "TRDEXCNO");

    response.AddRecord(&entries);
    EXPECT_EQ(response.GetRecord(0), &entries);
    EXPECT_EQ(response.GetRecord(-1), nullptr);
    pelk::common::TNotifyResponse copy;
    copy = response;
    EXPECT_EQ(copy.GetNumOfRec(), 3);
    EXPECT_EQ(copy.GetRecord(0), nullptr);  // a copy takes the fields only
    std::ostringstream dump;
    response.Dump(dump);
    EXPECT_EQ(dump.str(),
              " Dump of NotifyResponse--> \n m_PendigFlag P\n m_StartConfKey-A\n m_EndConfKey-B\n"
              " m_NumOfRec 3\n Dump of NotifyEntries--> \n m_AppMsgType------->TRDEXCNO\n"
              " m_RecordSize 256\n");

    pelk::common::TNotifyRequest request;
    request.SetEndConfKey("K2");
    std::vector<uint8_t> body(26);
    EXPECT_EQ(request.Pack(body), 26);
    EXPECT_EQ(AsText(body, 0, 2), "K2");
}

constexpr const char* kTopics[] = {"SINKTIME", "PELKTMRETQ", "PELKRETQ", "TRDEXCNO",
                                   "EQORADNO", "PRVTNEWS",   "RMSALTMSG"};

class NoticeRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus_.bound());
        for (const char* topic : kTopics) {
            bus_.Record(topic);
        }
        const uint32_t router = platform::LoadLibrary("NoticeRouter.dll");
        auto* init = platform::BindProc<int32_t()>(router, "InitialiseNoticeRouter");
        ASSERT_NE(init, nullptr);
        EXPECT_EQ(init(), 0);
        uninit_ = platform::BindProc<int32_t()>(router, "UnInitialiseNoticeRouter");
        init_ = init;
    }

    static std::vector<uint8_t> Notification(std::string_view start, std::string_view end,
                                             const std::vector<NotificationRecord>& records,
                                             int32_t responseCode = 0,
                                             int32_t sendingTime = 93015123) {
        ServerMessage m;
        m.code = "NOTIFREP";
        m.responseCode = responseCode;
        m.sendingTime = sendingTime;
        m.onBehalfOf = "CLIENT7";
        return AppMessage(m, NotificationBody(start, end, records));
    }
    // One trade notification, its body naming the reply.
    void Send(std::string_view start, std::string_view end, std::string_view topic = "NTFRSP",
              int32_t sendingTime = 93015123) {
        const auto message =
            Notification(start, end, {{"TRDEXCNO", std::string(start) + ">" + std::string(end)}}, 0,
                         sendingTime);
        bus_.Publish(topic, message.data(), static_cast<int32_t>(message.size()));
    }
    // The recovery reply resends from the given key, one record naming it.
    void Recovered(std::string_view start, std::string_view end, int32_t sendingTime = 93015123) {
        ServerMessage m;
        m.code = "NOTIFRCP";
        m.sendingTime = sendingTime;
        const auto message = AppMessage(
            m, NotificationBody(start, end,
                                {{"TRDEXCNO", std::string(start) + ">" + std::string(end)}}));
        bus_.Publish("NOTIFRCP", message.data(), static_cast<int32_t>(message.size()));
    }
    // The bodies of the trade notifications published so far, as "start>end".
    std::vector<std::string> Taken() const {
        std::vector<std::string> taken;
        for (const auto& record : bus_.Received("TRDEXCNO")) {
            EXPECT_EQ(record.size(), 1028u);
            taken.push_back(AsText(record, 4, 1024).c_str());
        }
        return taken;
    }
    std::vector<std::string> RecoveryKeys() const {
        std::vector<std::string> keys;
        for (const auto& block : bus_.Received("PELKTMRETQ")) {
            EXPECT_EQ(block.size(), 50u);
            EXPECT_EQ(AsText(block, 4, 8), "NOTIFRCQ");
            EXPECT_EQ(AsText(block, 12, 7), "CLIENT7");
            keys.push_back(AsText(block, 24, 26).c_str());
        }
        return keys;
    }

    const pelk::testing::TempRoot root_;
    pelk::common::testing::BusRecorder bus_;
    pelk::common::testing::ClientWindow client_;
    int32_t (*init_)() = nullptr;
    int32_t (*uninit_)() = nullptr;
};

TEST_F(NoticeRouterTest, RepliesInSequenceAreTakenAndAGapIsHeldAndRecoveredOnce) {
    Send("K1", "K2");
    Send("K2", "K3");
    Send("K5", "K6");  // K3 to K5 missing
    EXPECT_EQ(Taken(), (std::vector<std::string>{"K1>K2", "K2>K3"}));
    EXPECT_EQ(RecoveryKeys(), std::vector<std::string>{"K3"});

    // While the recovery is outstanding: in sequence with an end key is dropped (it comes
    // again), a further gap is held and taken, and no second request goes out.
    Send("K3", "K4");
    Send("K7", "K8");
    EXPECT_EQ(Taken(), (std::vector<std::string>{"K1>K2", "K2>K3", "K7>K8"}));
    EXPECT_EQ(RecoveryKeys().size(), 1u);

    // The recovery reply resends from K3 and is taken; then the held replies in the order they
    // came: K5 now continues the chain, K7 still breaks it and is taken again.
    Recovered("K3", "K5");
    EXPECT_EQ(Taken(),
              (std::vector<std::string>{"K1>K2", "K2>K3", "K7>K8", "K3>K5", "K5>K6", "K7>K8"}));
    // The recovery is over: the next gap asks again, from the last key taken in sequence.
    Send("K9", "K10");
    EXPECT_EQ(RecoveryKeys(), (std::vector<std::string>{"K3", "K8"}));
    // Every message carried the server time as it came, with NOTIFY after it; the two
    // replayed had given theirs already.
    EXPECT_EQ(bus_.Count("SINKTIME"), 7u);
    EXPECT_EQ(client_.Codes().size(), 7u);
}

// The clock follows the server's time as each reply comes. A held reply gave its time when it
// came: replayed after the recovery it does not set the clock back.
TEST_F(NoticeRouterTest, AHeldReplyDoesNotSetTheClockBackWhenItIsReplayed) {
    Send("K1", "K2", "NTFRSP", 100000123);
    Send("K5", "K6", "NTFRSP", 100005000);  // a gap: held
    Recovered("K2", "K5", 100010000);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"K1>K2", "K2>K5", "K5>K6"}));
    std::vector<int32_t> times;
    for (const auto& record : bus_.Received("SINKTIME")) {
        int32_t time = 0;
        std::memcpy(&time, record.data(), sizeof time);
        times.push_back(time);
    }
    EXPECT_EQ(times, (std::vector<int32_t>{100000, 100005, 100010}));
    const auto offset = platform::ExchangeOffset();
    platform::SetExchangeTimeOfDay(100010);
    EXPECT_NEAR(static_cast<double>(offset.count()),
                static_cast<double>(platform::ExchangeOffset().count()), 1000.0);
    platform::ClearExchangeTime();
}

TEST_F(NoticeRouterTest, AfterLogOffAnyStartBeginsANewSequence) {
    Send("K1", "K2");
    const int32_t zero[4] = {};
    bus_.Publish("STOPLOGOFF", zero, sizeof zero);
    Send("Q7", "Q8");
    Send("Q8", "Q9");
    EXPECT_EQ(Taken(), (std::vector<std::string>{"K1>K2", "Q7>Q8", "Q8>Q9"}));
    EXPECT_TRUE(RecoveryKeys().empty());
}

using pelk::common::testing::FakeClock;

class RecoveryTimeoutTest : public NoticeRouterTest {
protected:
    void SetUp() override {
        platform::SetClock(&clock_);
        NoticeRouterTest::SetUp();
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                    "NotifyRecoveryTimeoutSec", "5");
    }
    void TearDown() override {
        platform::StopAllTimers();
        platform::SetClock(nullptr);
    }
    FakeClock clock_;
};

TEST_F(RecoveryTimeoutTest, WithoutARecoveryReplyTheHeldRepliesAreReplayedInTime) {
    Send("K1", "K2");
    Send("K5", "K6");
    Send("K2", "K3");  // dropped while the recovery is outstanding
    clock_.Advance(4999);
    EXPECT_EQ(Taken(), std::vector<std::string>{"K1>K2"});
    clock_.Advance(1);
    ASSERT_TRUE(bus_.WaitFor("TRDEXCNO", 2));
    EXPECT_EQ(Taken(), (std::vector<std::string>{"K1>K2", "K5>K6"}));
    // The recovery is over and the chain goes on from the replayed reply: a new gap asks again.
    Send("K9", "K10");
    EXPECT_EQ(RecoveryKeys(), (std::vector<std::string>{"K2", "K6"}));
}

TEST_F(NoticeRouterTest, AFrameThatIsNoNotificationReplyLeavesTheChainAsItWas) {
    for (const char* code : {"GARBAGE!", "NOTIFRCP"}) {
        SCOPED_TRACE(code);
        ServerMessage m;
        m.code = code;
        const auto bad = AppMessage(m, NotificationBody("X1", "X2", {{"TRDEXCNO", "bad"}}));
        bus_.Publish("NTFRSP", bad.data(), static_cast<int32_t>(bad.size()));
    }
    Send("K1", "K2");
    Send("K2", "K3");
    Send("K3", "K4");
    EXPECT_EQ(Taken(), (std::vector<std::string>{"K1>K2", "K2>K3", "K3>K4"}));
    EXPECT_TRUE(RecoveryKeys().empty());
}

TEST_F(NoticeRouterTest, AfterARecoveryThatBridgesNothingTheChainGoesOnFromTheReplay) {
    Send("K1", "K2");
    Send("K5", "K6");
    Send("K7", "K8");  // held and taken at once while the recovery is outstanding
    EXPECT_EQ(RecoveryKeys(), std::vector<std::string>{"K2"});
    // The server answers without notifications: the gap stays, the held replies are replayed.
    ServerMessage m;
    m.code = "NOTIFRCP";
    const auto empty = AppMessage(m, NotificationBody("", "", {}));
    bus_.Publish("NOTIFRCP", empty.data(), static_cast<int32_t>(empty.size()));
    Send("K8", "K9");
    Send("K9", "K10");
    EXPECT_EQ(Taken(),
              (std::vector<std::string>{"K1>K2", "K7>K8", "K5>K6", "K7>K8", "K8>K9", "K9>K10"}));
    EXPECT_EQ(RecoveryKeys(), std::vector<std::string>{"K2"});
}

TEST_F(NoticeRouterTest, RecordsArePublishedWhole1028BytesUnderTheirTopics) {
    const std::vector<NotificationRecord> records = {
        {"EQORADNO", "order"},
        {"EMPTYREC", ""},
        {"PUBNEWNO", "news"},
        {"ALTMSGNO", "alert"},
        {"TRDEXCNO", std::string(1024, 't')},
        {"EQORADNO", std::string(1025, 'x')},  // above the room: dropped, the rest goes on
        {"EQORADNO", "last"},
    };
    const auto message = Notification("K1", "K2", records);
    bus_.Publish("NTFRSP", message.data(), static_cast<int32_t>(message.size()));
    const auto orders = bus_.Received("EQORADNO");
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(AsText(orders[0], 4, 1024).c_str(), std::string("order"));
    EXPECT_EQ(AsText(orders[1], 4, 1024).c_str(), std::string("last"));
    EXPECT_EQ(orders[0], [] {
        std::vector<uint8_t> r(1028, 0);
        std::memcpy(r.data() + 4, "order", 5);
        return r;
    }());
    EXPECT_EQ(AsText(bus_.Received("PRVTNEWS").at(0), 4, 4), "news");
    EXPECT_EQ(AsText(bus_.Received("RMSALTMSG").at(0), 4, 5), "alert");
    EXPECT_EQ(AsText(bus_.Received("TRDEXCNO").at(0), 4), std::string(1024, 't'));
}

TEST_F(NoticeRouterTest, CountsAndSizesThatRunPastTheReplyDropTheRest) {
    struct Case {
        const char* name;
        std::vector<NotificationRecord> records;
        int16_t statedCount;
        size_t orders;
    };
    const Case cases[] = {
        {"count above the records", {{"EQORADNO", "one"}}, 3, 1},
        {"size past the end", {{"EQORADNO", "one"}, {"EQORADNO", "two", 500}}, -1, 1},
        {"negative size", {{"EQORADNO", "one"}, {"EQORADNO", "two", INT32_MIN}}, -1, 1},
    };
    size_t total = 0;
    int key = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerMessage m;
        m.code = "NOTIFREP";
        const std::string start = "K" + std::to_string(key);
        const std::string end = "K" + std::to_string(++key);
        const auto message = AppMessage(m, NotificationBody(start, end, c.records, c.statedCount));
        bus_.Publish("NTFRSP", message.data(), static_cast<int32_t>(message.size()));
        total += c.orders;
        EXPECT_EQ(bus_.Count("EQORADNO"), total);
    }
    // Failed, or too short for a record head: only the server time.
    const size_t times = bus_.Count("SINKTIME");
    const auto failed = Notification("K4", "K5", {{"EQORADNO", "x"}}, 1503);
    bus_.Publish("NTFRSP", failed.data(), static_cast<int32_t>(failed.size()));
    ServerMessage bare;
    bare.code = "NOTIFREP";
    const auto headerOnly = AppMessage(bare, std::string(12, '\0'));
    bus_.Publish("NTFRSP", headerOnly.data(), static_cast<int32_t>(headerOnly.size()));
    EXPECT_EQ(bus_.Count("SINKTIME"), times + 2);
    EXPECT_EQ(bus_.Count("EQORADNO"), total);
    EXPECT_TRUE(RecoveryKeys().empty());
}

TEST_F(NoticeRouterTest, AReplyTooLongToHoldStillAsksForRecovery) {
    Send("K1", "K2");
    const auto big = Notification("K5", "K6",
                                  {{"EQORADNO", std::string(1000, 'a')},
                                   {"EQORADNO", std::string(1000, 'b')},
                                   {"EQORADNO", std::string(1000, 'c')},
                                   {"EQORADNO", std::string(1000, 'd')},
                                   {"EQORADNO", std::string(1000, 'e')},
                                   {"EQORADNO", std::string(1000, 'f')},
                                   {"EQORADNO", std::string(1000, 'g')}});
    ASSERT_GT(big.size(), 6144u);
    bus_.Publish("NTFRSP", big.data(), static_cast<int32_t>(big.size()));
    EXPECT_EQ(RecoveryKeys(), std::vector<std::string>{"K2"});
    // Nothing is held: the recovery reply alone ends the recovery.
    Recovered("K2", "K6");
    EXPECT_EQ(bus_.Count("EQORADNO"), 0u);
    EXPECT_EQ(Taken(), (std::vector<std::string>{"K1>K2", "K2>K6"}));
    Send("K6", "K7");
    Send("K9", "K10");
    EXPECT_EQ(RecoveryKeys(), (std::vector<std::string>{"K2", "K7"}));
}

// Whether notifications are pushed (interval 0) or ride on replies, the reopened context is
// subscribed at once: the subscription is also what finds out that a restarted server no longer
// holds the session.
TEST_F(NoticeRouterTest, AnApplicationErrorOfANotificationRequestSubscribes) {
    pelk::common::testing::SettingStoreCalls store;
    pelk::records::AppErrorRec error{};
    error.ErrorCode = 202;
    std::memcpy(error.MessageCode, "NOTIFREQ", 8);
    store.Call<int32_t(int32_t)>("SetNotifyInterval", 30);
    bus_.Publish("APPLERR", &error, sizeof error);
    EXPECT_EQ(bus_.Count("PELKRETQ"), 1u);
    store.Call<int32_t(int32_t)>("SetNotifyInterval", 0);
    bus_.Publish("APPLERR", &error, sizeof error);
    ASSERT_EQ(bus_.Count("PELKRETQ"), 2u);
    const auto block = bus_.Received("PELKRETQ")[1];
    ASSERT_EQ(block.size(), 24u);
    int32_t length = 0;
    std::memcpy(&length, block.data(), 4);
    EXPECT_EQ(length, 20);
    EXPECT_EQ(AsText(block, 4, 8), "SUBSCRIB");
    EXPECT_EQ(AsText(block, 12, 2), std::string(" ") + '\0');
    std::memcpy(error.MessageCode, "EQORADRQ", 8);
    bus_.Publish("APPLERR", &error, sizeof error);
    bus_.Publish("APPLERR", &error, 100);  // short: dropped
    EXPECT_EQ(bus_.Count("PELKRETQ"), 2u);
}

TEST_F(NoticeRouterTest, ALogOffAndANewLogOnKeepNotificationsFlowing) {
    Send("K1", "K2");
    ASSERT_NE(uninit_, nullptr);
    EXPECT_EQ(uninit_(), 0);
    Send("K2", "K3");
    EXPECT_EQ(init_(), 0);
    Send("K2", "K3");
    EXPECT_EQ(Taken(), (std::vector<std::string>{"K1>K2", "K2>K3"}));
}

TEST_F(NoticeRouterTest, TwoDeliveringThreadsAndRecoveriesLeaveTheRouterConsistent) {
    // Two sources deliver one chain between them, so that replies overtake each other and
    // recoveries start and end while both deliver.
    constexpr int kReplies = 300;
    std::atomic<int> next{0};
    auto deliver = [&] {
        for (;;) {
            const int i = next.fetch_add(1);
            if (i >= kReplies) {
                return;
            }
            const std::string start = "S" + std::to_string(i);
            const std::string end = "S" + std::to_string(i + 1);
            const auto message = Notification(start, end, {{"EQORADNO", start}});
            bus_.Publish("NTFRSP", message.data(), static_cast<int32_t>(message.size()));
            if (i % 50 == 0) {
                Recovered("S" + std::to_string(i), "S" + std::to_string(i));
            }
        }
    };
    std::thread a(deliver);
    std::thread b(deliver);
    a.join();
    b.join();
    EXPECT_GE(bus_.Count("SINKTIME"), static_cast<size_t>(kReplies));
    for (const auto& record : bus_.Received("EQORADNO")) {
        ASSERT_EQ(record.size(), 1028u);
        const std::string body = AsText(record, 4, 1024).c_str();
        ASSERT_EQ(body[0], 'S') << body;
        EXPECT_LT(std::stoi(body.substr(1)), kReplies);
    }
    // After the last recovery and a log-off a new chain is taken from its start.
    Recovered("", "");
    const int32_t zero[4] = {};
    bus_.Publish("STOPLOGOFF", zero, sizeof zero);
    const size_t before = bus_.Count("TRDEXCNO");
    Send("X1", "X2");
    Send("X2", "X3");
    EXPECT_EQ(bus_.Count("TRDEXCNO"), before + 2);
}

}  // namespace
