// TickReplay on the real bus, fed with pelksim's recovery answers and board ticks (the odd-lot
// ticks through FeedReceiver's relay), for the three kinds of user.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pelk/broadcast/recovery.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/dispatcher/client.h"
#include "pelk/platform/library.h"
#include "pelk/platform/timer.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/link.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::broadcast::TBookRecoveryRequest;
using pelk::broadcast::TStreamRecoveryRequest;
using pelk::common::testing::BusRecorder;
using pelk::records::OddLotOrderRec;
using pelk::records::TickerTickRec;
using Bytes = std::vector<uint8_t>;

// A steady clock that stands still until a test moves it, so timer-driven behaviour can be stepped
// a second at a time. The mutex is there because timer threads may read the time while the test
// thread advances it.
class FakeClock final : public platform::Clock {
public:
    std::chrono::steady_clock::time_point Now() override {
        const std::lock_guard lock(mutex_);
        return now_;
    }
    // The order matters: callbacks of the previous step finish first, so none of them sees time
    // jump under it. The lock is released before ClockAdvanced, because anything that reads Now()
    // in answer to it takes the same non-recursive mutex.
    void Advance(std::chrono::milliseconds by) {
        platform::WaitForTimerCallbacks();
        {
            const std::lock_guard lock(mutex_);
            now_ += by;
        }
        platform::ClockAdvanced();
    }

private:
    std::mutex mutex_;
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::now();
};

// One "PELKRETQ" record taken apart by Requests(); the body stays packed until a test unpacks it
// as the request type its code calls for.
struct Request {
    std::string code;
    std::string client;
    Bytes body;
};

// The two settings that decide how a user gets live changes. In these tests {'N','Y'} takes them
// from the broadcast, {'S','Y'} from a stream, and {'Y','Y'} and {'S','N'} by polling.
struct User {
    char flag;
    char queryType;
};

class TickReplayTest : public ::testing::Test {
protected:
    // Brings up the components for one kind of user. The clock and all settings are in place
    // before TickReplay is initialised, so it starts with this user's values and not with
    // defaults.
    void Start(User user) {
        platform::SetClock(&clock_);
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        ASSERT_NE(store, 0u);
        platform::BindProc<int32_t(const char*)>(store, "SetUniqueUserID")("USER01");
        platform::BindProc<int32_t(char)>(store, "SetPriceQryFlag")(user.flag);
        platform::BindProc<void(char)>(store, "SetQuerytype")(user.queryType);
        platform::BindProc<int32_t(int32_t)>(store, "SetSYP_Date")(20240115);
        // The recorders are attached before the components start, so nothing published during
        // initialisation is missed and the request counts begin at zero.
        for (const char* topic : {"PELKRETQ", "ODDORDCACHE", "GETTIKMSG"}) {
            ASSERT_TRUE(bus_.Record(topic));
        }
        // FeedReceiver is needed because Tick() publishes raw "GOTBCAST" blocks, which reach
        // TickReplay through its relay.
        const uint32_t feed = platform::LoadLibrary("FeedReceiver.dll");
        ASSERT_EQ(platform::BindProc<int32_t()>(feed, "InitialiseFeedReceiver")(), 0);
        const uint32_t replay = platform::LoadLibrary("TickReplay.dll");
        ASSERT_EQ(platform::BindProc<int32_t()>(replay, "InitialiseTickReplay")(), 0);
    }
    void TearDown() override {
        // Timers stop before the clock is taken away, and the clock is taken away before the
        // fixture destroys clock_; otherwise the platform would be left with a pointer to a dead
        // object.
        platform::StopAllTimers();
        platform::SetClock(nullptr);
    }

    void Publish(const char* topic, const Bytes& data) {
        bus_.Publish(topic, data.data(), static_cast<int32_t>(data.size()));
    }
    void Open(int32_t subject) {
        pelk::records::RecoveryRequestRec r{0, 0, subject, 0};
        bus_.Publish("RECREQUE", &r, sizeof r);
    }
    void Close(int32_t subject) {
        pelk::records::BoardRemovalRec r{subject, 1};
        bus_.Publish("UIODDLOTREM", &r, sizeof r);
    }
    // A reply record: the response code, then the response.
    void Reply(const char* topic, const Bytes& response) {
        // Four zero bytes are response code 0.
        Bytes data(4, 0);
        data.insert(data.end(), response.begin(), response.end());
        Publish(topic, data);
    }

    // Each record starts with a 32-bit length that does not count itself, then 8 bytes of code and
    // 12 of client, so the body runs from byte 24 to byte 4 + length. A length of 60 gives a body
    // of bytes 24 to 63, 40 bytes in all.
    std::vector<Request> Requests() const {
        std::vector<Request> out;
        for (const Bytes& b : bus_.Received("PELKRETQ")) {
            int32_t length = 0;
            std::memcpy(&length, b.data(), 4);
            Request r;
            // The length is bounded by the field, since a code that fills all 8 bytes has no
            // terminating zero.
            r.code.assign(reinterpret_cast<const char*>(b.data() + 4),
                          strnlen(reinterpret_cast<const char*>(b.data() + 4), 8));
            r.client.assign(reinterpret_cast<const char*>(b.data() + 12),
                            strnlen(reinterpret_cast<const char*>(b.data() + 12), 12));
            r.body.assign(b.begin() + 24, b.begin() + 4 + length);
            out.push_back(r);
        }
        return out;
    }
    // Gives a default-constructed request when nothing was sent or when the last request has
    // another code, such as "ODDTCKM". Tests therefore check the number or code of the requests as
    // well as these fields.
    TBookRecoveryRequest LastRecoveryRequest() const {
        TBookRecoveryRequest req;
        const auto all = Requests();
        if (!all.empty() && all.back().code == "RECREQ") {
            int offset = 0;
            req.Unpack(all.back().body, &offset);
        }
        return req;
    }
    // Sequence numbers in the order of delivery with repeats kept, so a test can check both the
    // order and that no change was passed on twice.
    std::vector<int32_t> BoardSequences() const {
        std::vector<int32_t> out;
        for (const Bytes& b : bus_.Received("ODDORDCACHE")) {
            OddLotOrderRec r{};
            std::memcpy(&r, b.data(), sizeof r);
            out.push_back(r.SequenceNo);
        }
        return out;
    }
    // The server's answer to the last RECREQ.
    Bytes Answer(size_t partSize = 50) {
        return feed_.boards().Answer(LastRecoveryRequest(), false, partSize);
    }
    void Tick(int32_t subject) { Publish("GOTBCAST", SentBoardChange(subject)); }
    // Makes the next change of the board and wraps it as a broadcast block without publishing it.
    // Each call moves the simulated board on by one sequence number, so blocks have to be
    // published in the order they were made to look like an unbroken feed.
    Bytes SentBoardChange(int32_t subject) {
        const pelk::sim::BoardChange c = feed_.SendBoardChange(subject);
        const Bytes record = pelk::sim::EncodeBoardChange(c, false);
        return pelk::sim::RecoveryBroadcastBlock("ODDTCKM", static_cast<int16_t>(subject), c.seq,
                                                 Bytes(record.begin() + 4, record.end()), false);
    }
    // The wait after the step lets the callbacks set off by this second finish, so a test can also
    // check that the timer asked for nothing.
    void AdvanceOneSecond() {
        clock_.Advance(std::chrono::milliseconds(1000));
        platform::WaitForTimerCallbacks();
    }

    // Members are built in this order: feed_ takes sim_ and universe_ in its constructor and must
    // stay below both.
    pelk::testing::TempRoot root_;
    FakeClock clock_;
    BusRecorder bus_;
    pelk::gen::Universe universe_ = pelk::gen::BuildUniverse(4, pelk::gen::Size::Small, 20240115);
    pelk::sim::Simulator sim_{pelk::sim::Options{}};
    pelk::sim::BroadcastFeed feed_{sim_, universe_, 4, {}};
};

// Walks a snapshot through parts of two changes: each 'N' part triggers a request that continues
// from the part's last sequence number, and the 'Y' part ends the download. After that, ticks are
// passed on directly.
TEST_F(TickReplayTest, BoardSnapshotInTwoPartsThenLiveChangesFromTheBroadcast) {
    Start({'N', 'Y'});
    for (int i = 0; i < 12; ++i) {
        feed_.boards().NextChange(2);
    }
    Open(2);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].code, "RECREQ");
    EXPECT_EQ(Requests()[0].client, "USER01");
    TBookRecoveryRequest first = LastRecoveryRequest();
    EXPECT_EQ(first.m_BookType, 2);
    EXPECT_EQ(first.m_Mode, 'S');
    EXPECT_EQ(first.m_FromSeqNo, 0);
    EXPECT_EQ(first.m_SYPDate, 20240115);
    // A second window of the same board asks for nothing while the snapshot runs.
    Open(2);
    EXPECT_EQ(Requests().size(), 1u);

    // An answer is 10 bytes followed by 63 for each change, so 325 bytes hold (325 - 10) / 63 = 5
    // changes. A part size of 100 is above the twelve changes made, which keeps the whole snapshot
    // in one part. At least three are needed for a part size of 2 to leave a second part.
    const size_t live = (feed_.boards().Answer(first, false, 100).size() - 10) / 63;
    ASSERT_GE(live, 3u);
    Reply("RECREP", Answer(2));  // part one, 'N': the next part is asked for
    ASSERT_EQ(Requests().size(), 2u);
    EXPECT_EQ(LastRecoveryRequest().m_Mode, 'S');
    const std::vector<int32_t> partOne = BoardSequences();
    ASSERT_EQ(partOne.size(), 2u);
    EXPECT_EQ(LastRecoveryRequest().m_FromSeqNo, partOne.back());
    // The bound keeps the test from running forever if parts went on asking. Part one took two of
    // at most twelve changes, so five more parts of two are enough.
    for (int part = 0; part < 10; ++part) {
        const size_t before = Requests().size();
        Reply("RECREP", Answer(2));
        if (Requests().size() == before) {
            break;  // the last part ('Y') asks for nothing more
        }
    }
    const size_t snapshot = BoardSequences().size();
    // Equal counts show that the joins between parts neither lost a change nor repeated one.
    EXPECT_EQ(snapshot, live);
    OddLotOrderRec rec{};
    std::memcpy(&rec, bus_.Received("ODDORDCACHE").back().data(), sizeof rec);
    EXPECT_EQ(rec.SendToUI, 1);
    EXPECT_EQ(rec.EntryType, 0);
    EXPECT_EQ(std::string(rec.ReferenceKey).substr(0, 2), "0-");

    // Live changes arrive as odd-lot ticks on the broadcast, through FeedReceiver's relay.
    Tick(2);
    Tick(2);
    const std::vector<int32_t> all = BoardSequences();
    ASSERT_EQ(all.size(), snapshot + 2);
    // Each tick raises the board's sequence number by one, so the two newest rows carry the last
    // number and the one before it.
    EXPECT_EQ(all[all.size() - 1], feed_.boards().LastSeq(2));
    EXPECT_EQ(all[all.size() - 2], feed_.boards().LastSeq(2) - 1);
    EXPECT_EQ(Requests().back().code, "RECREQ");
}

// Shows the two reasons for holding a response back, a snapshot still running and a gap in the
// sequence, and that the held ones are passed on later without a new request.
TEST_F(TickReplayTest, DeliberateGapIsAskedAgainAndTheQueuedResponsesReplayed) {
    Start({'N', 'Y'});
    for (int i = 0; i < 3; ++i) {
        feed_.boards().NextChange(5);
    }
    Open(5);
    // The answer is fixed here but delivered after the tick: if it ends at sequence 3, the tick
    // made next is 4 and can come only from the replay.
    const Bytes snapshot = Answer();
    // A live tick that comes while the snapshot runs is held back, then replayed once the
    // snapshot (which ends before it) is complete.
    Tick(5);
    EXPECT_TRUE(BoardSequences().empty());
    Reply("RECREP", snapshot);
    std::vector<int32_t> seqs = BoardSequences();
    ASSERT_FALSE(seqs.empty());
    const int32_t last = feed_.boards().LastSeq(5);
    EXPECT_EQ(seqs.back(), last);

    // In real time: one change is missed, the two after it arrive.
    const size_t before = Requests().size();
    // Moving the board on without publishing is the missed change. With last = 10, change 11 is
    // lost and 12 and 13 arrive, so the requests ask for 11 to 12 and for 11 to 13. Each range
    // starts at the first missing number and ends at the tick that showed the gap.
    feed_.boards().NextChange(5);
    Tick(5);
    Tick(5);
    EXPECT_EQ(BoardSequences().size(), seqs.size());
    const std::vector<Request> requests = Requests();
    ASSERT_EQ(requests.size(), before + 2);
    TBookRecoveryRequest r1;
    TBookRecoveryRequest r2;
    int offset = 0;
    r1.Unpack(requests[before].body, &offset);
    offset = 0;
    r2.Unpack(requests[before + 1].body, &offset);
    EXPECT_EQ(r1.m_Mode, 'R');
    EXPECT_EQ(r1.m_FromSeqNo, last + 1);
    EXPECT_EQ(r1.m_ToSeqNo, last + 2);
    EXPECT_EQ(r2.m_FromSeqNo, last + 1);
    EXPECT_EQ(r2.m_ToSeqNo, last + 3);
    // Both retransmissions answered: every change passed on once, in order, and the held
    // responses replayed without asking again.
    Reply("RECREP", feed_.boards().Answer(r1, false, 50));
    Reply("RECREP", feed_.boards().Answer(r2, false, 50));
    seqs = BoardSequences();
    ASSERT_GE(seqs.size(), 3u);
    EXPECT_EQ(std::vector<int32_t>(seqs.end() - 3, seqs.end()),
              (std::vector<int32_t>{last + 1, last + 2, last + 3}));
    EXPECT_EQ(std::count(seqs.begin(), seqs.end(), last + 3), 1);
    EXPECT_EQ(Requests().size(), before + 2);
}

// Subject 3 is the ticker, which for this user has no download: opening it sends nothing, and a
// tick passes only if its sequence number is above the last one passed.
TEST_F(TickReplayTest, TickerOfAMulticastUserAsksNothingAndPassesOnlyNewerTicks) {
    Start({'N', 'Y'});
    Open(3);
    EXPECT_TRUE(Requests().empty());
    std::vector<uint8_t> records;
    // Sequence 6 comes after 7 and is dropped, so two of the three ticks are delivered. A net
    // change of 40 gives direction 1 and -40 gives direction 2.
    for (const auto& [seq, change] : {std::pair{5, 40}, std::pair{7, -40}, std::pair{6, 0}}) {
        pelk::sim::TickerChange t;
        t.seq = seq;
        t.symbol = "TKR";
        t.netChange = change;
        t.price = 1000000;
        const Bytes bytes = pelk::sim::EncodeTickerChange(t, false);
        records.insert(records.end(), bytes.begin(), bytes.end());
    }
    // The arguments after the subject are the mode, the end mark, the highest sequence number in
    // the response (7) and the number of records (3).
    Reply("RECREP", pelk::sim::RecoveryResponse(3, 'R', 'Y', 7, 3, records));
    const auto ticks = bus_.Received("GETTIKMSG");
    ASSERT_EQ(ticks.size(), 2u);
    TickerTickRec a{};
    TickerTickRec b{};
    std::memcpy(&a, ticks[0].data(), sizeof a);
    std::memcpy(&b, ticks[1].data(), sizeof b);
    EXPECT_EQ(a.TickDirection, 1);
    EXPECT_EQ(b.TickDirection, 2);
    EXPECT_STREQ(a.Symbol, "TKR");
    EXPECT_EQ(a.Price, 1000000);
    EXPECT_TRUE(Requests().empty());
    // A tick of no change has no direction.
    pelk::sim::TickerChange flat;
    flat.seq = 8;
    flat.symbol = "TKR";
    // Sequence 8 is above the 7 passed last, so this tick is delivered and its direction can be
    // checked.
    Reply("RECREP", pelk::sim::RecoveryResponse(3, 'R', 'Y', 8, 1,
                                                pelk::sim::EncodeTickerChange(flat, false)));
    TickerTickRec c{};
    std::memcpy(&c, bus_.Received("GETTIKMSG").back().data(), sizeof c);
    EXPECT_EQ(c.TickDirection, 0);
}

class PollingUserTest : public TickReplayTest, public ::testing::WithParamInterface<User> {};

// Follows the poll cycle: the finished snapshot enables it, the timer sends one request, and the
// next goes out only after that one is answered.
TEST_P(PollingUserTest, CompletedSnapshotStartsThePollOnTheTimer) {
    Start(GetParam());
    feed_.boards().NextChange(2);
    Open(2);
    Reply("RECREP", Answer());
    const size_t afterSnapshot = Requests().size();
    AdvanceOneSecond();
    // The poll is sent from a timer callback and not from the test's own call, hence the wait for
    // the expected count.
    ASSERT_TRUE(bus_.WaitFor("PELKRETQ", afterSnapshot + 1));
    TBookRecoveryRequest poll = LastRecoveryRequest();
    EXPECT_EQ(poll.m_Mode, 'R');
    // A poll starts at the last sequence number already held, unlike a gap request, which starts
    // at the one after it.
    EXPECT_EQ(poll.m_FromSeqNo, feed_.boards().LastSeq(2));
    // An unanswered poll is not asked again; an answered one is asked the next second.
    AdvanceOneSecond();
    EXPECT_EQ(Requests().size(), afterSnapshot + 1);
    feed_.boards().NextChange(2);
    // Answer() is built from the outstanding poll, because that is the last "RECREQ" recorded.
    Reply("RECREP", Answer());
    EXPECT_EQ(BoardSequences().back(), feed_.boards().LastSeq(2));
    AdvanceOneSecond();
    ASSERT_TRUE(bus_.WaitFor("PELKRETQ", afterSnapshot + 2));
    // After a log-off the books have no subscriber and nothing more is asked.
    bus_.Publish("LOGOFFQ", nullptr, 0);
    AdvanceOneSecond();
    EXPECT_EQ(Requests().size(), afterSnapshot + 2);
}

// The second user has the same flag as the streaming test's user; query type 'N' in place of 'Y'
// is what makes it poll.
INSTANTIATE_TEST_SUITE_P(Kinds, PollingUserTest, ::testing::Values(User{'Y', 'Y'}, User{'S', 'N'}));

// The board is opened twice to show that windows are counted: there is one subscription after the
// download, and it ends only when the second window closes.
TEST_F(TickReplayTest, StreamingUserSubscribesAfterTheDownloadAndUnsubscribesAtTheLastClose) {
    Start({'S', 'Y'});
    feed_.boards().NextChange(4);
    Open(4);
    Open(4);
    Reply("RECREP", Answer());
    auto requests = Requests();
    ASSERT_EQ(requests.back().code, "ODDTCKM");
    TStreamRecoveryRequest subscribe;
    int offset = 0;
    ASSERT_GT(subscribe.Unpack(requests.back().body, &offset), 0);
    EXPECT_EQ(subscribe.m_RequestType, pelk::broadcast::kStreamSubscribe);
    EXPECT_EQ(subscribe.m_RecoverySubId, 4);
    // The raw byte is checked besides the unpacked value, because it pins the place of the request
    // type on the wire: '7' subscribes, and '8' unsubscribes at the last close.
    EXPECT_EQ(requests.back().body[3], '7');

    // Streamed changes come in network order.
    const pelk::sim::BoardChange change = feed_.boards().NextChange(4);
    // The true here has the change written in network order; the broadcast and recovery tests pass
    // false.
    Reply("ODDTCKP", pelk::sim::RecoveryResponse(4, 'R', 'Y', change.seq, 1,
                                                 pelk::sim::EncodeBoardChange(change, true)));
    EXPECT_EQ(BoardSequences().back(), change.seq);

    const size_t before = Requests().size();
    Close(4);
    // One window is still open, so the stream has to go on.
    EXPECT_EQ(Requests().size(), before);
    Close(4);
    requests = Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().code, "ODDTCKM");
    EXPECT_EQ(requests.back().body[3], '8');
}

TEST_F(TickReplayTest, LogoffHoldsResponsesUntilStopLogoffAndErrorsRequestAllBooks) {
    Start({'N', 'Y'});
    Open(6);
    // Board 6 has had no change yet, so this snapshot brings no rows and the check for an empty
    // board below looks at the held response alone.
    Reply("RECREP", Answer());
    bus_.Publish("LOGOFFQ", nullptr, 0);
    const pelk::sim::BoardChange change = feed_.boards().NextChange(6);
    // A complete one-change snapshot, delivered twice with the same bytes: first during the
    // log-off, where it must not reach the board, then in the reopened book, where it must.
    const Bytes response = pelk::sim::RecoveryResponse(6, 'S', 'Y', change.seq, 1,
                                                       pelk::sim::EncodeBoardChange(change, false));
    Reply("RECREP", response);
    EXPECT_TRUE(BoardSequences().empty());
    bus_.Publish("STOPLOGOFF", nullptr, 0);
    // The book lost its windows at the log-off: opening it again starts a new snapshot.
    Open(6);
    EXPECT_EQ(LastRecoveryRequest().m_Mode, 'S');
    Reply("RECREP", response);
    EXPECT_EQ(BoardSequences().size(), 1u);
    const size_t before = Requests().size();
    pelk::records::AppErrorRec error{};
    bus_.Publish("APPLERR", &error, sizeof error);
    // The error asks again for the books in use, and 6 is the only one open, so exactly one
    // request follows.
    ASSERT_EQ(Requests().size(), before + 1);
    EXPECT_EQ(LastRecoveryRequest().m_BookType, 6);
    // Subjects without a book are ignored.
    Open(9);
    Close(9);
    EXPECT_EQ(Requests().size(), before + 1);
}

// The server's log-off answer may be handled on the reply thread before the log-off itself
// reaches TickReplay: the held responses must flow again in the next session.
TEST_F(TickReplayTest, LogoffAnsweredBeforeItsRequestDoesNotHoldTheNextSession) {
    Start({'N', 'Y'});
    Open(6);
    Reply("RECREP", Answer());
    // With the two topics in this order the log-off is still pending when both are handled; the
    // log-on answer has to clear it.
    bus_.Publish("STOPLOGOFF", nullptr, 0);
    bus_.Publish("LOGOFFQ", nullptr, 0);
    const pelk::sim::BoardChange change = feed_.boards().NextChange(6);
    const Bytes response = pelk::sim::RecoveryResponse(6, 'S', 'Y', change.seq, 1,
                                                       pelk::sim::EncodeBoardChange(change, false));
    // As in Reply(), the first four bytes are the response code, here 0.
    const Bytes logOn(8, 0);
    Publish("LOGONP", logOn);
    Open(6);
    EXPECT_EQ(LastRecoveryRequest().m_Mode, 'S');
    Reply("RECREP", response);
    EXPECT_EQ(BoardSequences().size(), 1u);
}

// A board subscriber that, on the thread of the recovery road, waits inside its delivery for
// another thread to close and open a board, as the main program may while rows come in: that
// thread publishes to TickReplay, so TickReplay must hold no lock of its own while it delivers.
std::atomic<bool> gStalled{false};
std::atomic<int> gDeliveries{0};
// Set before the other threads start and not changed after that, so it is read without a lock.
// Until it is set it matches no running thread, and the subscriber returns at once.
std::thread::id gRecoveryThread;
int32_t WaitForAnotherThread(const char16_t*, const char16_t*, void*, intptr_t) {
    // The order of the tests matters: deliveries on other threads are not counted. fetch_add gives
    // the count before the addition, so deliveries 0, 25, 50 and so on wait, the first one
    // included.
    if (std::this_thread::get_id() != gRecoveryThread || gDeliveries.fetch_add(1) % 25 != 0) {
        return 0;
    }
    // Shared ownership, because a detached thread may set the flag after this call has returned.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread gui([done] {
        pelk::bus::Client client;
        pelk::records::BoardRemovalRec r{2, 9};
        client.Send(0x4242, "UIODDLOTREM", "UIODDLOTREM", &r, sizeof r);
        pelk::records::RecoveryRequestRec open{0, 0, 2, 0};
        client.Send(0x4242, "RECREQUE", "RECREQUE", &open, sizeof open);
        *done = true;
    });
    // Real time and not the fixture's clock, which nobody advances here. The limit turns a
    // deadlock into a failed test instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!*done && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    if (*done) {
        gui.join();
    } else {
        // Joining could block for good, as the thread may be waiting for a lock held around this
        // very delivery. It is let go, and the test reports the stall.
        gStalled = true;
        gui.detach();
    }
    return 0;
}

// Three threads publish at once: this one the ticks, one the recovery responses, one the opening
// and closing of windows.
TEST_F(TickReplayTest, OpeningAndClosingBoardsWhileRecoveryFlowsDoesNotDeadlock) {
    Start({'N', 'Y'});
    pelk::bus::Client client;
    ASSERT_EQ(client.Subscribe(0x5151, "ODDORDCACHE", "ODDORDCACHE", WaitForAnotherThread), 0);
    for (int i = 0; i < 40; ++i) {
        feed_.boards().NextChange(2);
    }
    Open(2);
    Reply("RECREP", Answer());
    // Ticks and the answer below are made before the threads start, so feed_ is used by this
    // thread alone.
    std::vector<Bytes> ticks;
    for (int i = 0; i < 200; ++i) {
        ticks.push_back(SentBoardChange(2));
    }
    gRecoveryThread = std::this_thread::get_id();
    std::atomic<bool> stop{false};
    // Windows open and close at a user's pace, if a quick one.
    std::thread windows([&] {
        while (!stop) {
            Open(2);
            Close(2);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    TBookRecoveryRequest recovery;
    recovery.m_BookType = 2;
    recovery.m_Mode = 'R';
    const Bytes answer = feed_.boards().Answer(recovery, false, 10);
    std::thread responses([&] {
        for (int i = 0; i < 50; ++i) {
            Reply("RECREP", answer);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    for (const Bytes& t : ticks) {
        Publish("GOTBCAST", t);
    }
    // The responses end by themselves, the windows thread only on stop. Both are joined before the
    // assertion, which leaves the test on failure: destroying a joinable std::thread would
    // terminate the program.
    responses.join();
    stop = true;
    windows.join();
    ASSERT_FALSE(gStalled);
    // Guards against an empty pass: a count above zero means that at least the first delivery
    // really waited for the other thread.
    EXPECT_GT(gDeliveries.load(), 0);
    client.UnSubscribe(0x5151, "ODDORDCACHE", "ODDORDCACHE");
}

}  // namespace
