/*
 * Runs a whole simulator inside the test process and checks what a real client link, raw sockets
 * and text commands get back from it. The fixture starts the simulator with a handler that echoes
 * request bodies, and the link's callbacks add to global recorders that the tests wait on by
 * running total. Order therefore matters: a test waits for one step's total before it takes the
 * next, because later checks index into the same record. Grace periods and notify intervals are
 * passed by advancing the simulator's clock by command, not by waiting. A second fixture sends
 * commands through a scenario file and through the control port, while standalone tests build
 * simulators with options of their own.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "pelk/broadcast/headers.h"
#include "pelk/common/notify_messages.h"
#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/socket.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/sim/notifications.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/eventually.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::sim {
namespace {

using pelk::testing::CallbackRecorder;

// Record takes the recorder as a template argument, which has to name an object with static
// storage, so these are globals. Tests in the process share them, and what one test recorded stays
// until the next Clear.
CallbackRecorder gReplies;
// Kept apart from gReplies so that a test can tell a notice pushed on the notification connection
// from one that came back along with a reply.
CallbackRecorder gNotes;
CallbackRecorder gBcasts;
constexpr LinkCallback OnReply = pelk::testing::Record<gReplies>;
constexpr LinkCallback OnNote = pelk::testing::Record<gNotes>;
constexpr LinkCallback OnBcast = pelk::testing::Record<gBcasts>;

// A request message: header with the code and the session context, then the body.
std::vector<uint8_t> Message(std::string_view code, std::string_view context = {},
                             std::string_view body = "body") {
    // The request is built with the same BuildMessage and header fields as a reply. The user is
    // fixed to USER1, the name the fixture's tests give to CreateSession, and the default body is
    // four bytes, which is where the later kSize + 4 comes from.
    ReplyFields f;
    f.code = std::string(code);
    f.sessionContext = std::string(context);
    f.senderSubId = "USER1";
    return BuildMessage(f, std::vector<uint8_t>(body.begin(), body.end()));
}

// Members are destroyed in reverse order: link_ first, then sim_, then the log and its mutex. Keep
// log_ and logMutex_ declared before sim_, because the simulator's log callback writes to them for
// as long as it exists.
class SimulatorTest : public ::testing::Test {
protected:
    // Clears the recorders before a new connection can call back, and registers the handler before
    // Start so that the first request finds it. A fatal failure in here makes the test framework
    // skip the test's body.
    void SetUp() override {
        gReplies.Clear();
        gNotes.Clear();
        gBcasts.Clear();
        Options o;
        // A fixed seed makes the generated market the same on each run; session contexts do not
        // depend on it.
        o.seed = 7;
        o.log = [this](std::string_view line) {
            // Lines can arrive from the simulator's own threads while the test reads the log, so
            // both sides take the mutex.
            const std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        };
        sim_ = std::make_unique<Simulator>(o);
        // TESTREQQ answers TESTREQP with the request's body.
        sim_->Handle("TESTREQQ", [](Request& r) {
            // Cuts the header off and lets BuildReply make a new one. A served request thus comes
            // back as kSize plus its body, 'body' as kSize + 4 bytes, while a refused one comes
            // back as kSize alone. Several tests tell the two apart by that size.
            r.Reply(r.BuildReply("TESTREQP", r.message().subspan(hdr::kSize)));
        });
        std::string error;
        ASSERT_TRUE(sim_->Start(&error)) << error;
    }

    // Connects a client context and returns it. Port 0 stands for the primary port, for a
    // non-persistent context too. The check inside is non-fatal, since a fatal one cannot be used
    // in a function that returns a value, so after a failed connect the caller still gets ctx as
    // it stands.
    void* Open(bool persistent = true, uint16_t port = 0) {
        void* ctx = nullptr;
        // The link takes the port as a short. A port above 32767 turns negative but keeps its 16
        // bits: 47100 is passed as -18436.
        const auto p = static_cast<short>(port != 0 ? port : sim_->ports().primary);
        const int rc = persistent ? link_.InitializeAppContext("127.0.0.1", p, "", 0, true, &ctx,
                                                               "/", OnReply, false)
                                  : link_.InitializeNPAppContext("127.0.0.1", p, "", 0, true, &ctx,
                                                                 "/", OnReply, false, 0);
        EXPECT_EQ(rc, 0);
        return ctx;
    }
    // With mode1 'Y' the answer may bring along notices held for the session; with 'N' they stay
    // held. The fatal check leaves this function but not the calling test, which then fails at its
    // next wait.
    void Send(void* ctx, const std::vector<uint8_t>& m, char mode1 = 'N') {
        // SendMessageA takes a pointer to bytes it may write to, so the caller's const message is
        // copied first. The length goes as a short, which limits a message to 32767 bytes.
        auto copy = m;
        ASSERT_EQ(link_.SendMessageA(ctx, mode1, 'N', copy.data(), static_cast<short>(copy.size()),
                                     OnReply),
                  0);
    }
    std::string Cmd(std::string_view line) { return sim_->Command(line); }

    // Lines of the simulator's log that contain the text.
    size_t LoggedWith(const std::string& text) {
        // Counts matching lines, not matches within a line, over everything logged since SetUp.
        // The total never goes back, so a test waiting for a second closed connection compares it
        // with 2.
        const std::lock_guard lock(logMutex_);
        return static_cast<size_t>(std::count_if(log_.begin(), log_.end(), [&](const auto& l) {
            return l.find(text) != std::string::npos;
        }));
    }

    std::mutex logMutex_;
    std::vector<std::string> log_;
    std::unique_ptr<Simulator> sim_;
    LinkCore link_;
};

TEST_F(SimulatorTest, ListensOnDistinctLoopbackPortsAndAnswersARequest) {
    const Ports& p = sim_->ports();
    const std::vector<uint16_t> all = {p.primary, p.backup, p.nonPersistent, p.broadcast,
                                       p.stream,  p.web,    p.control};
    // Compares each port with those before it, which covers all 21 pairs of the seven ports.
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_NE(all[i], 0);
        for (size_t j = 0; j < i; ++j) {
            EXPECT_NE(all[i], all[j]);
        }
    }
    void* ctx = Open();
    Send(ctx, Message("TESTREQQ", "", "hello"));
    ASSERT_TRUE(gReplies.WaitCount(1));
    const auto reply = gReplies.All()[0].bytes;
    EXPECT_EQ(MessageCode(reply), "TESTREQP");
    // The length field counts header and body together, here kSize + 5 for "hello".
    EXPECT_EQ(ReadI32(reply, hdr::kMsgLength), static_cast<int32_t>(reply.size()));
    // The handler hands BuildReply no user, so this shows that the reply takes it over from the
    // request.
    EXPECT_EQ(ReadText(reply, hdr::kSenderSubId, 12), "USER1");
    EXPECT_EQ(std::string(reply.begin() + hdr::kSize, reply.end()), "hello");
    EXPECT_TRUE(sim_->WaitRequests("TESTREQQ", 1, 2000));
}

// The primary port serves two protocols and has to tell them apart by a connection's first bytes.
// This test sends so few at first that the choice cannot be made on the first read.
TEST_F(SimulatorTest, TheStartUpPortAnswersARequestLineAsTheWebServer) {
    wire::Socket s = wire::ConnectTcp("127.0.0.1", sim_->ports().primary, 2000);
    ASSERT_TRUE(s.valid());
    // The request line split before its fourth byte.
    wire::WriteAll(s.fd(), "GE", 2);
    // Without the pause TCP could deliver both writes as one, and the split request line would go
    // untested.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string rest =
        "T /kvobin/ModuleEntries2.txt HTTP/1.1\r\nHost: x\r\n"
        "Connection: close\r\n\r\n";
    wire::WriteAll(s.fd(), rest.data(), rest.size());
    std::string got;
    char buf[512];
    // The request asks for the connection to be closed, so the loop normally ends with a read of
    // 0; three seconds of silence end it as well.
    while (wire::WaitReadable(s.fd(), 3000)) {
        const long n = wire::ReadSome(s.fd(), buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        got.append(buf, static_cast<size_t>(n));
    }
    // The fixture supplies no such file, hence 404. The request is counted all the same, which
    // shows that it got as far as the web server.
    EXPECT_TRUE(got.starts_with("HTTP/1.1 404")) << got;
    EXPECT_EQ(sim_->web().RequestCount("/kvobin/ModuleEntries2.txt"), 1u);
    // Frames still work on the same port.
    void* ctx = Open();
    // The choice of protocol holds for one connection, not for the port: a framed request on a new
    // connection is still answered.
    Send(ctx, Message("TESTREQQ", "", "x"));
    EXPECT_TRUE(gReplies.WaitCount(1));
}

TEST_F(SimulatorTest, ASessionSurvivesReconnectionAndNotificationsFollowTheNewestConnection) {
    // Made directly in the simulator, with no log-on over the link. It has no connection until a
    // request arrives that names its context.
    const auto session = sim_->CreateSession("USER1");
    EXPECT_EQ(session->context.size(), hdr::kSessionContextSize);
    void* first = Open();
    ASSERT_EQ(link_.CallNotification(first, OnNote), 0);
    // Bound by the first request naming the session; the reply carries its context.
    Send(first, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(SessionContextOf(gReplies.All()[0].bytes), session->context);

    // Piggy-backed: held until a request with mode1 'Y'.
    sim_->Notify(session, Message("NOTIFREP", session->context, "n1"));
    Send(first, Message("TESTREQQ", session->context), 'N');
    // The second reply must come without the notice. Had 'N' released it, the record would read
    // reply, reply, notice, reply, and the check of index 3 below would find TESTREQP.
    ASSERT_TRUE(gReplies.WaitCount(2));
    Send(first, Message("TESTREQQ", session->context), 'Y');
    // Four entries: three replies and, after the third, the notice it released.
    ASSERT_TRUE(gReplies.WaitCount(4));
    EXPECT_EQ(MessageCode(gReplies.All()[3].bytes), "NOTIFREP");

    // Reconnect: the new connection binds to the same session and gets the pushed ones.
    EXPECT_EQ(Cmd("inject drop persistent"), "ok 1");
    ASSERT_TRUE(gReplies.WaitCount(5));
    // Loss of a persistent connection reaches the reply callback as a status in the length, -1000,
    // and takes a place in the record like a reply. Later totals have to count it.
    EXPECT_EQ(gReplies.All()[4].length, -1000);
    void* second = Open();
    ASSERT_EQ(link_.CallNotification(second, OnNote), 0);
    // Opening a connection does not yet tie it to the session; this request does. The reply is
    // awaited before the notice is made, so that the notice finds the new connection.
    Send(second, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(6));
    EXPECT_EQ(Cmd("set notify push"), "ok");
    sim_->Notify(session, Message("NOTIFREP", session->context, "n2"));
    ASSERT_TRUE(gNotes.WaitCount(1));
    const auto pushed = gNotes.All()[0];
    // The context shows which connection got the notice: the second one, not the one that was
    // dropped.
    EXPECT_EQ(pushed.context, second);
    EXPECT_EQ(std::string(pushed.bytes.end() - 2, pushed.bytes.end()), "n2");
    EXPECT_EQ(sim_->Sessions().size(), 1u);
    // Frames are logged by code and session number, never with the session's context.
    EXPECT_GT(LoggedWith("session 1"), 0u);
    // The context is what a request presents to act for the session, so it must not turn up in the
    // log; the short session number stands in for it.
    EXPECT_EQ(LoggedWith(session->context), 0u);
}

// A notice pushed while the session's link is down waits for it: the reconnected link's
// notification connection gets it once a request binds it, with no request to carry it.
TEST_F(SimulatorTest, ANoticeMadeWhileTheLinkIsDownReachesTheReconnectedLink) {
    const auto session = sim_->CreateSession("USER1");
    // Pushing is on from the start, so the one thing holding the notice back is the missing
    // connection.
    EXPECT_EQ(Cmd("set notify push"), "ok");
    void* first = Open();
    ASSERT_EQ(link_.CallNotification(first, OnNote), 0);
    Send(first, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(Cmd("inject drop persistent"), "ok 1");
    ASSERT_TRUE(gReplies.WaitCount(2));
    // Made once the server has seen the connection go.
    for (int n = 0; n < 200 && LoggedWith(" closed") == 0; ++n) {
        // Polls for up to two seconds. A notice made before the simulator saw the loss would be
        // pushed into the old connection, which is the case of the next test.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(LoggedWith(" closed"), 0u);
    sim_->Notify(session, Message("NOTIFREP", session->context, "n1"));

    void* second = Open();
    ASSERT_EQ(link_.CallNotification(second, OnNote), 0);
    // Mode 'N' rules out that this reply carries the notice, so it has to come through the
    // notification connection.
    Send(second, Message("TESTREQQ", session->context), 'N');
    const auto arrived = [&] {
        for (const auto& note : gNotes.All()) {
            // The first connection's entries are in the same recorder, hence the check of the
            // context. The size is checked before stepping back two bytes from the end, which an
            // entry without bytes could not bear.
            if (note.context == second && note.bytes.size() >= 2 &&
                std::string(note.bytes.end() - 2, note.bytes.end()) == "n1") {
                return true;
            }
        }
        return false;
    };
    for (int n = 0; n < 300 && !arrived(); ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(arrived()) << "the notice waits for nobody";
}

// A reply pushed into the old connection before the server saw it go is lost to the workstation,
// and nothing after it may show the gap: the reconnected link gets a reply with no records that
// starts where the chain stands, and a recovery from the workstation's last key resends it.
TEST_F(SimulatorTest, AReplyPushedIntoADeadLinkIsRecoveredOnceTheLinkIsBack) {
    const auto session = sim_->CreateSession("USER1");
    // The chain numbers and links a session's notification replies: each one names the key where
    // it starts and the key where it ends, so a reader can compare a start with the last end it
    // saw.
    const auto chain = NotificationsOf(*sim_);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(Cmd("set notify push"), "ok");
    void* first = Open();
    ASSERT_EQ(link_.CallNotification(first, OnNote), 0);
    Send(first, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(1));
    // Send returns the key of the reply it made. The two keys kept here are the workstation's last
    // known position and the chain's true one.
    const std::string seen = chain->Send(session, {{"ORDCONF", {1}}});
    // The workstation never read this one: the link was already gone on its side.
    const std::string lost = chain->Send(session, {{"TRADCONF", {2}}});
    // Both replies do reach this recorder. The loss is played by the recovery request further
    // down, which asks from the first key as if the second reply had never been read.
    ASSERT_TRUE(gNotes.WaitCount(2));
    EXPECT_EQ(Cmd("inject drop persistent"), "ok 1");
    ASSERT_TRUE(gReplies.WaitCount(2));

    void* second = Open();
    ASSERT_EQ(link_.CallNotification(second, OnNote), 0);
    Send(second, Message("TESTREQQ", session->context), 'N');
    // Collects the notification heads that came on the second connection. Unpack starts behind the
    // message header and returns a positive value when it succeeds, so entries that hold no such
    // head are passed over.
    const auto heads = [&] {
        std::vector<common::TNotifyResponse> found;
        for (const auto& note : gNotes.All()) {
            common::TNotifyResponse head;
            int offset = static_cast<int>(hdr::kSize);
            if (note.context == second && head.Unpack(note.bytes, &offset) > 0) {
                found.push_back(head);
            }
        }
        return found;
    };
    for (int n = 0; n < 300 && heads().empty(); ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto probes = heads();
    // Exactly one: none would leave the gap hidden, and a second would mean that something else
    // was pushed on reconnecting.
    ASSERT_EQ(probes.size(), 1u) << "nothing shows the workstation its gap";
    // The start key is that of the lost reply. A workstation still at the earlier key sees the
    // mismatch and knows that it has to recover.
    EXPECT_EQ(probes[0].GetStartConfKey(), lost);
    EXPECT_EQ(probes[0].GetEndConfKey(), "");
    EXPECT_EQ(probes[0].GetNumOfRec(), 0);

    common::TNotifyRequest asked;
    // The request names the last key the workstation has; what follows that key is what it wants
    // back.
    asked.SetEndConfKey(seen);
    std::vector<uint8_t> body(common::kNotifyRequestSize);
    ASSERT_GT(asked.Pack(body), 0);
    ReplyFields f;
    f.code = "NOTIFRCQ";
    f.sessionContext = session->context;
    f.senderSubId = "USER1";
    Send(second, BuildMessage(f, body));
    // The fourth entry after the first reply, the loss and the second connection's reply, so the
    // answer stands at index 3.
    ASSERT_TRUE(gReplies.WaitCount(4));
    const auto answer = gReplies.All()[3].bytes;
    ASSERT_EQ(MessageCode(answer), "NOTIFRCP");
    common::TNotifyResponse resent;
    int offset = static_cast<int>(hdr::kSize);
    ASSERT_GT(resent.Unpack(answer, &offset), 0);
    // The resent part closes the gap exactly: it starts at the key the workstation has, ends at
    // the lost one and holds that reply's single record.
    EXPECT_EQ(resent.GetStartConfKey(), seen);
    EXPECT_EQ(resent.GetEndConfKey(), lost);
    ASSERT_EQ(resent.GetNumOfRec(), 1);
    common::TNotifyEntries entry;
    // Unpacking the head moved offset to the first record, so the entry is read from there; the
    // two calls must stay in this order.
    ASSERT_GT(entry.Unpack(answer, &offset), 0);
    EXPECT_EQ(entry.GetAppMsgType(), "TRADCONF");
}

// A notice no request carries (the request that made it went with mode1 'N', as board and
// spread orders go) reaches the workstation within one notify interval all the same; one a
// request carries is not sent again.
TEST_F(SimulatorTest, ANoticeNoRequestCarriesIsPushedAtTheNotifyInterval) {
    // Pushing is not switched on here, so notices are held for a request until the notify interval
    // has passed.
    const auto session = sim_->CreateSession("USER1");
    void* ctx = Open();
    ASSERT_EQ(link_.CallNotification(ctx, OnNote), 0);
    Send(ctx, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(1));

    // Each notice is stamped as it is made.
    const auto made = [&](std::string_view body) {
        std::vector<uint8_t> m = Message("NOTIFREP", session->context, body);
        // Overwrites the sending time in the finished message. The checks below can then tell the
        // time a notice was made from the time it left.
        WriteI32(m, hdr::kSendingTime, sim_->Time());
        return m;
    };
    // Read before the notices are made, so it is no later than either stamp and can serve as the
    // lower bound below.
    const int32_t madeAt = sim_->Time();
    sim_->Notify(session, made("n1"));
    sim_->Notify(session, made("n2"));
    // A tenth of a second is far below the interval, which is counted in whole seconds, so nothing
    // may have been pushed yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(gNotes.All().size(), 0u) << "before the interval a request may still carry them";
    // The clock command takes milliseconds, the constant holds seconds.
    EXPECT_EQ(Cmd("clock advance " + std::to_string(kNotifyIntervalSeconds * 1000)), "ok");
    ASSERT_TRUE(gNotes.WaitCount(2));
    const auto notes = gNotes.All();
    EXPECT_EQ(std::string(notes[0].bytes.end() - 2, notes[0].bytes.end()), "n1");
    EXPECT_EQ(std::string(notes[1].bytes.end() - 2, notes[1].bytes.end()), "n2");
    // Held for the interval, they go stamped with the time they leave: a workstation's clock
    // set from them stays with the server's.
    const auto msOfDay = [](int32_t hhmmssmmm) {
        // Splits a time packed as HHMMSSmmm, since packed times cannot be subtracted as plain
        // numbers. For 93005250: hours 9, minutes 930 % 100 = 30, seconds 93005 % 100 = 5 and 250
        // ms, which make 34205250 ms since midnight.
        return ((hhmmssmmm / 10000000 * 60 + hhmmssmmm / 100000 % 100) * 60 +
                hhmmssmmm / 1000 % 100) *
                   1000 +
               hhmmssmmm % 1000;
    };
    for (const auto& note : notes) {
        EXPECT_GE(msOfDay(ReadI32(note.bytes, hdr::kSendingTime)),
                  msOfDay(madeAt) + kNotifyIntervalSeconds * 1000);
        EXPECT_EQ(ReadI32(note.bytes, hdr::kSendingDate), sim_->Date());
    }

    sim_->Notify(session, Message("NOTIFREP", session->context, "n3"));
    Send(ctx, Message("TESTREQQ", session->context), 'Y');
    // Reply and notice together bring the total from one to three, so the request has carried n3.
    ASSERT_TRUE(gReplies.WaitCount(3));
    EXPECT_EQ(Cmd("clock advance " + std::to_string(kNotifyIntervalSeconds * 1000)), "ok");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Still the two from before: a notice that has been carried is no longer held when the next
    // interval ends.
    EXPECT_EQ(gNotes.All().size(), 2u);
}

TEST_F(SimulatorTest, ForcedLogoffIsSentOnceAndEndsTheSession) {
    const auto session = sim_->CreateSession("USER1");
    void* ctx = Open();
    Send(ctx, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(1));
    // The command just marks the session. The log-off goes out in answer to the next request,
    // which is why two requests follow.
    EXPECT_EQ(Cmd("inject forcelogoff"), "ok");
    Send(ctx, Message("TESTREQQ", session->context, "order"));
    Send(ctx, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(3));
    const auto all = gReplies.All();
    EXPECT_EQ(ReadI32(all[1].bytes, hdr::kResponseCode), 1002);
    // The request the forced log-off answers is refused, not served: its answer echoes nothing.
    EXPECT_EQ(all[1].bytes.size(), hdr::kSize);
    // The last request still names the old context, but is served as one from before a log-on:
    // code 0 and no context in the reply. A session ended by its grace period or by a restart
    // gives 1002 instead.
    EXPECT_EQ(ReadI32(all[2].bytes, hdr::kResponseCode), 0);
    EXPECT_EQ(SessionContextOf(all[2].bytes), "");
    EXPECT_TRUE(sim_->Sessions().empty());
}

// A session outlives a lost connection by the grace period: a reconnection within it keeps the
// session, a longer silence ends it and its context is then refused with 1002.
TEST_F(SimulatorTest, ASessionWithoutAConnectionEndsAfterTheGracePeriod) {
    // In milliseconds of the simulator's clock, so the clock commands below can run it out at
    // once.
    EXPECT_EQ(Cmd("set session.grace 60000"), "ok");
    const auto session = sim_->CreateSession("USER1");
    void* first = Open();
    Send(first, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(Cmd("inject drop persistent"), "ok 1");
    ASSERT_TRUE(gReplies.WaitCount(2));  // the loss
    // The clock moves only once the simulator has seen the loss and started the grace period.
    ASSERT_TRUE(pelk::testing::Eventually([&] { return LoggedWith(" closed") == 1; }));
    void* second = Open();
    Send(second, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(3));
    // Longer than the grace period. The session survives because the reconnection stopped the
    // countdown; had it gone on, the session would end here.
    EXPECT_EQ(Cmd("clock advance 61000"), "ok");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sim_->Sessions().size(), 1u) << "reconnected within the grace period";

    EXPECT_EQ(Cmd("inject drop persistent"), "ok 1");
    ASSERT_TRUE(gReplies.WaitCount(4));
    // The log keeps the first loss too, so the second one shows as a total of 2.
    ASSERT_TRUE(pelk::testing::Eventually([&] { return LoggedWith(" closed") == 2; }));
    // The advances add up: 59000 ms stays inside the 60000 ms, and the 2000 ms that follow bring
    // the total to 61000.
    EXPECT_EQ(Cmd("clock advance 59000"), "ok");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sim_->Sessions().size(), 1u) << "still within the grace period";
    EXPECT_EQ(Cmd("clock advance 2000"), "ok");
    ASSERT_TRUE(pelk::testing::Eventually([&] { return sim_->Sessions().empty(); }));
    void* late = Open();
    Send(late, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(5));
    // The fifth entry: reply, loss, reply, loss and now the refusal.
    EXPECT_EQ(ReadI32(gReplies.All()[4].bytes, hdr::kResponseCode), 1002);
    EXPECT_EQ(LoggedWith(session->context), 0u);
}

// A session superseded by its user's log-on elsewhere hands its workstation the notice waiting
// for it in answer to its next request, whatever that asked, and ends.
TEST_F(SimulatorTest, ASupersededSessionGetsItsNoticeAndEnds) {
    const auto session = sim_->CreateSession("USER1");
    void* ctx = Open();
    Send(ctx, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(1));
    sim_->Notify(session, Message("NOTIFREP", session->context, "gone"));
    // Marks the session to end without ending it yet; at once would lose the notice that tells the
    // workstation why.
    sim_->EndAfterNotices(session);
    EXPECT_EQ(sim_->Sessions().size(), 1u) << "kept until the notice is out";
    // Sent with mode1 'N', which would leave an ordinary notice held. Here the notice goes out
    // even so, in place of the reply, and the session ends with it. The second request then finds
    // no session and gets 1002.
    Send(ctx, Message("TESTREQQ", session->context));
    Send(ctx, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(3));
    const auto all = gReplies.All();
    EXPECT_EQ(MessageCode(all[1].bytes), "NOTIFREP");
    EXPECT_EQ(std::string(all[1].bytes.end() - 4, all[1].bytes.end()), "gone");
    EXPECT_EQ(ReadI32(all[2].bytes, hdr::kResponseCode), 1002);
    EXPECT_TRUE(sim_->Sessions().empty());
    EXPECT_EQ(all.size(), 3u) << "the superseded request itself is not answered";
}

TEST_F(SimulatorTest, HelpListsEveryCommand) {
    const std::string help = Cmd("help");
    EXPECT_TRUE(help.ends_with("\nok")) << help;
    // Each text starts and ends with a line break, so it has to match a whole line of the help and
    // not just the beginning of a longer one.
    for (const char* line : {"\nscenario load <file>\n", "\nset session.grace <ms>\n",
                             "\ninject drop persistent|nonpersistent|broadcast|stream|all\n",
                             "\nstate dump orders\n", "\nstate dump sessions\n"}) {
        EXPECT_NE(help.find(line), std::string::npos) << line;
    }
}

TEST_F(SimulatorTest, AfterARestartARequestOnAnOldSessionIsRefusedWith1002) {
    const auto session = sim_->CreateSession("USER1");
    void* ctx = Open();
    Send(ctx, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(Cmd("inject restart"), "ok");
    ASSERT_TRUE(gReplies.WaitCount(2));
    EXPECT_EQ(gReplies.All()[1].length, -1000);
    EXPECT_TRUE(sim_->Sessions().empty());

    // The old context: refused under the reply's code and not handled. No context (before any
    // log-on) and a session of the new run are answered as before.
    void* again = Open();
    // The same user gets a new session with another context, which shows that the refusal depends
    // on the context and not on the user.
    const auto fresh = sim_->CreateSession("USER1");
    Send(again, Message("TESTREQQ", session->context));
    Send(again, Message("TESTREQQ"));
    Send(again, Message("TESTREQQ", fresh->context));
    ASSERT_TRUE(gReplies.WaitCount(5));
    // Index 0 is the first reply and 1 the loss at the restart; the answers to the three requests
    // follow in the order they were sent.
    const auto all = gReplies.All();
    EXPECT_EQ(MessageCode(all[2].bytes), "TESTREQP");
    EXPECT_EQ(ReadI32(all[2].bytes, hdr::kResponseCode), 1002);
    EXPECT_EQ(all[2].bytes.size(), hdr::kSize);
    for (size_t i : {3u, 4u}) {
        EXPECT_EQ(ReadI32(all[i].bytes, hdr::kResponseCode), 0);
        EXPECT_EQ(all[i].bytes.size(), hdr::kSize + 4);  // the body echoed
    }
    EXPECT_EQ(SessionContextOf(all[4].bytes), fresh->context);
    EXPECT_EQ(LoggedWith(session->context), 0u);
}

TEST_F(SimulatorTest, RefusedPortsAreUnreachableUntilAcceptedAgain) {
    EXPECT_EQ(Cmd("set port.primary refuse"), "ok");
    void* ctx = nullptr;
    // Called directly because Open expects 0. A refused connection makes the link return 100.
    EXPECT_EQ(link_.InitializeAppContext("127.0.0.1", static_cast<short>(sim_->ports().primary), "",
                                         0, true, &ctx, "/", OnReply, false),
              100);
    Open(true, sim_->ports().backup);  // the backup still takes contexts
    EXPECT_EQ(Cmd("set port.primary accept"), "ok");
    Open();
    // Two persistent connections: the one on the backup port and the one made after accepting
    // again. The refused attempt does not count.
    EXPECT_TRUE(sim_->WaitConnections(Channel::Persistent, 2, 2000));
    // rfind with position 0 looks at the start of the text alone. It returns 0 if the answer
    // begins with "error" and npos otherwise, a test for a prefix that is used throughout below.
    EXPECT_EQ(Cmd("set port.nosuch refuse").rfind("error", 0), 0u);
}

TEST_F(SimulatorTest, InjectedStatusesOversizeAndDropsReachTheClient) {
    void* p = Open(true);
    void* n = Open(false, sim_->ports().nonPersistent);
    ASSERT_EQ(link_.CallNotification(p, OnNote), 0);
    EXPECT_EQ(Cmd("inject status -101"), "ok");
    EXPECT_EQ(Cmd("inject status -202 notify"), "ok");
    EXPECT_EQ(Cmd("inject status -300 nonpersistent"), "ok");
    EXPECT_EQ(Cmd("inject oversize"), "ok");
    // Three statuses go to the reply callback: -101, -300 and the oversize reply's -202. They
    // belong to two connections and may arrive in either order, so they are counted by value and
    // not read by index.
    ASSERT_TRUE(gReplies.WaitCount(3));
    ASSERT_TRUE(gNotes.WaitCount(1));
    EXPECT_EQ(gNotes.All()[0].length, -202);
    EXPECT_EQ(gReplies.Count(-101), 1u);
    EXPECT_EQ(gReplies.Count(-300), 1u);
    EXPECT_EQ(gReplies.Count(-202), 1u);  // the oversize reply
    EXPECT_EQ(Cmd("inject drop nonpersistent"), "ok 1");
    ASSERT_TRUE(gReplies.WaitCount(4));
    // A lost non-persistent connection is reported as -2000, where a persistent one gives -1000.
    EXPECT_EQ(gReplies.All()[3].length, -2000);
    EXPECT_EQ(gReplies.All()[3].context, n);
}

TEST_F(SimulatorTest, DelayedAndDroppedRequests) {
    void* ctx = Open();
    EXPECT_EQ(Cmd("set drop TESTREQQ"), "ok");
    Send(ctx, Message("TESTREQQ"));
    // A dropped request is still counted as received. Waiting for that first makes the silence
    // checked next mean dropped, and not merely late.
    ASSERT_TRUE(sim_->WaitRequests("TESTREQQ", 1, 2000));
    EXPECT_FALSE(gReplies.WaitCount(1, 100));
    EXPECT_EQ(Cmd("set drop TESTREQQ off"), "ok");
    EXPECT_EQ(Cmd("set delay TESTREQQ 300"), "ok");
    const auto start = std::chrono::steady_clock::now();
    Send(ctx, Message("TESTREQQ"));
    ASSERT_TRUE(gReplies.WaitCount(1));
    // The lower bound leaves 50 ms of slack below the 300 ms set.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    // The simulator's clock brings delayed work forward.
    EXPECT_EQ(Cmd("set delay TESTREQQ 60000"), "ok");
    Send(ctx, Message("TESTREQQ"));
    // The third request counting the dropped one. It has to have arrived before the clock moves,
    // so that its reply is among the work brought forward.
    ASSERT_TRUE(sim_->WaitRequests("TESTREQQ", 3, 2000));
    EXPECT_EQ(Cmd("clock advance 60000"), "ok");
    EXPECT_TRUE(gReplies.WaitCount(2));
}

TEST_F(SimulatorTest, BroadcastBlocksReachEveryJoinedClient) {
    ASSERT_EQ(link_.InitBroadcast(nullptr, "", "", static_cast<short>(sim_->ports().broadcast),
                                  OnBcast, false),
              0);
    // Two hex digits make a byte, so the seven pairs give the seven letters compared below; 'g' is
    // no hex digit, so the last command is refused.
    EXPECT_EQ(Cmd("inject bcast 4e53544b494e46"), "ok");
    ASSERT_TRUE(gBcasts.WaitCount(1));
    const auto block = gBcasts.All()[0].bytes;
    EXPECT_EQ(std::string(block.begin(), block.end()), "NSTKINF");
    EXPECT_EQ(Cmd("inject bcast 4g").rfind("error", 0), 0u);
}

// Everything the control port sends until it closes the connection (or 3 s of silence).
std::string ReadUntilClosed(int fd) {
    std::string got;
    char buf[512];
    // A closed connection also counts as readable: ReadSome then returns 0 and the loop ends. A
    // read error ends it the same way, and what came before is returned.
    while (wire::WaitReadable(fd, 3000)) {
        const long n = wire::ReadSome(fd, buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

TEST_F(SimulatorTest, ControlPortSpeaksTheSameCommands) {
    void* ctx = Open();
    Send(ctx, Message("TESTREQQ"));
    ASSERT_TRUE(gReplies.WaitCount(1));
    wire::Socket s = wire::ConnectTcp("127.0.0.1", sim_->ports().control, 2000);
    ASSERT_TRUE(s.valid());
    // Sent in one write, so the port has to split the lines itself and answer them in order. The
    // token takes the first "ok", the dump gives its line and an "ok", and the unknown command
    // gives an error.
    const std::string cmd =
        sim_->ControlToken() + "\nexpect TESTREQQ 1000\nstate dump counters\nbogus\n";
    ASSERT_TRUE(wire::WriteAll(s.fd(), cmd.data(), cmd.size()));
    std::string got;
    char buf[512];
    while (got.find("unknown command") == std::string::npos) {
        ASSERT_TRUE(wire::WaitReadable(s.fd(), 3000));
        const long n = wire::ReadSome(s.fd(), buf, sizeof buf);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, "ok\nok\nrequests TESTREQQ 1\nok\nerror: unknown command bogus\n");
}

TEST_F(SimulatorTest, ControlPortRefusesAClientWithoutTheToken) {
    ASSERT_EQ(sim_->ControlToken().size(), 64u);
    std::string wrong = sim_->ControlToken();
    // Changes the last character alone, so the comparison has to reach the end of the token to
    // refuse it.
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    const std::string refused = "error: the first line must be the control token\n";
    // The first lines tried are a command, an empty line, a token with one wrong character, the
    // right token with a space after it, and a line far longer than a token.
    for (const std::string& first : {std::string("inject forcelogoff"), std::string(), wrong,
                                     sim_->ControlToken() + " ", std::string(300, 'a')}) {
        // A new session in each round is the witness: if the line after the refused one were
        // carried out, its forced log-off would be pending.
        const auto session = sim_->CreateSession("USER1");
        wire::Socket s = wire::ConnectTcp("127.0.0.1", sim_->ports().control, 2000);
        ASSERT_TRUE(s.valid());
        const std::string lines = first + "\ninject forcelogoff\nstate dump sessions\n";
        ASSERT_TRUE(wire::WriteAll(s.fd(), lines.data(), lines.size()));
        // The answer is the refusal and nothing more, so neither of the two commands behind it was
        // answered, and the connection was closed.
        EXPECT_EQ(ReadUntilClosed(s.fd()), refused) << first;
        EXPECT_FALSE(session->forceLogoffPending) << first;
        sim_->EndSession(session);
    }
    // A long first line without its end is refused before it ends.
    wire::Socket s = wire::ConnectTcp("127.0.0.1", sim_->ports().control, 2000);
    // No line break at all. A port that waited for the end of the line would keep the bytes and
    // stay silent until its time limit.
    const std::string endless(4000, 'x');
    ASSERT_TRUE(wire::WriteAll(s.fd(), endless.data(), endless.size()));
    EXPECT_EQ(ReadUntilClosed(s.fd()), refused);
}

// The threads of this process now.
int ThreadCount() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Threads:", 0) == 0) {
            return std::stoi(line.substr(8));
        }
    }
    return -1;
}

// A connection that never sends the token is closed after a few seconds; idle connections hold
// no thread each. They do not count against the bound, which is for clients with the token: with
// forty of them silent a controller is still served, and only a seventeenth with the token is
// refused. One whose command waits does not hold up another's.
TEST_F(SimulatorTest, ControlPortClosesSilentConnectionsAndBoundsOnlyThoseWithTheToken) {
    const int threads = ThreadCount();
    // Taken before the first connection is made, so the time measured below cannot come out
    // shorter than that connection's wait.
    const auto since = std::chrono::steady_clock::now();
    std::vector<wire::Socket> idle;
    // The sockets are kept in the vector because a Socket closes its connection when it is
    // destroyed.
    for (int i = 0; i < 40; ++i) {
        idle.push_back(wire::ConnectTcp("127.0.0.1", sim_->ports().control, 2000));
        ASSERT_TRUE(idle.back().valid());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Compares with the count from before the connections: one thread for each would add forty,
    // and fewer than four are allowed.
    EXPECT_LT(ThreadCount() - threads, 4) << "no thread for an idle connection";

    // The first line's answer on a connection that sent the token.
    const auto logOn = [&] {
        // Reads one byte at a time up to the first line break and leaves what follows in the
        // socket for the caller. The socket is moved out with the answer, so the connection stays
        // open.
        wire::Socket s = wire::ConnectTcp("127.0.0.1", sim_->ports().control, 2000);
        const std::string token = sim_->ControlToken() + "\n";
        EXPECT_TRUE(wire::WriteAll(s.fd(), token.data(), token.size()));
        std::string got;
        char c = 0;
        while (got.find('\n') == std::string::npos && wire::WaitReadable(s.fd(), 2000) &&
               wire::ReadSome(s.fd(), &c, 1) == 1) {
            got += c;
        }
        return std::make_pair(std::move(s), got);
    };
    // Holding these sixteen fills the bound; the next client with the token is the seventeenth.
    std::vector<wire::Socket> served;
    for (int i = 0; i < 16; ++i) {
        auto [s, answer] = logOn();
        ASSERT_EQ(answer, "ok\n") << "controller " << i + 1 << " beside 40 silent connections";
        served.push_back(std::move(s));
    }
    const std::string tooMany = "error: the control port serves 16 connections at most\n";
    {
        auto [s, answer] = logOn();
        // The first line was already read by logOn, so it is joined to whatever is left. The sum
        // equals the message alone, which shows that nothing follows it and that the port closed
        // the connection.
        EXPECT_EQ(answer + ReadUntilClosed(s.fd()), tooMany);
    }

    // The silent ones are closed after their few seconds.
    EXPECT_EQ(ReadUntilClosed(idle.front().fd()), "error: no control token within 3000 ms\n");
    // The limit is 3000 ms; 100 ms are allowed for differences in timing.
    EXPECT_GE(std::chrono::steady_clock::now() - since, std::chrono::milliseconds(2900));
    // A waiting command on one connection while another is answered, once the others went.
    served.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    wire::Socket waiting = wire::ConnectTcp("127.0.0.1", sim_->ports().control, 2000);
    wire::Socket asking = wire::ConnectTcp("127.0.0.1", sim_->ports().control, 2000);
    // No request has this code, so the command holds its connection for the full 1500 ms.
    const std::string wait = sim_->ControlToken() + "\nexpect NEVERRQ 1500\n";
    const std::string ask = sim_->ControlToken() + "\nstate dump counters\n";
    ASSERT_TRUE(wire::WriteAll(waiting.fd(), wait.data(), wait.size()));
    ASSERT_TRUE(wire::WriteAll(asking.fd(), ask.data(), ask.size()));
    std::string got;
    char buf[512];
    // The token's own "ok" stands at the very start with no line break before it, so this text
    // matches the end of the dump's answer and not the first line.
    while (got.find("\nok\n") == std::string::npos && wire::WaitReadable(asking.fd(), 2000)) {
        const long n = wire::ReadSome(asking.fd(), buf, sizeof buf);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(got.rfind("ok\n", 0), 0u) << got;
    EXPECT_NE(got.find("\nok\n"), std::string::npos) << "answered while the other waits: " << got;
    // One line for each silent connection and none for those that sent the token.
    EXPECT_EQ(LoggedWith("no control token within"), 40u);
}

TEST(SimulatorControlToken, MadeOnceOwnerOnlyAndRenewedWhenOthersCouldReadIt) {
    const pelk::testing::TempRoot root;
    Options o;
    o.root = root.path();
    const auto file = ControlTokenFile(root.path());
    std::string first;
    {
        // The inner block destroys this simulator before the next one starts on the same root.
        Simulator sim(o);
        ASSERT_TRUE(sim.Start());
        first = sim.ControlToken();
        sim.Stop();
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits: 0600 lets the owner alone read
    // and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(file);
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, first);
    {
        Simulator sim(o);
        ASSERT_TRUE(sim.Start());
        EXPECT_EQ(sim.ControlToken(), first) << "the same token at the next start";
        sim.Stop();
    }
    ::chmod(file.c_str(), 0644);
    // At 0644 others could have read the token, so a start does not keep it: it writes a new one
    // and sets the mode back to 0600.
    Simulator sim(o);
    ASSERT_TRUE(sim.Start());
    EXPECT_NE(sim.ControlToken(), first);
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SimulatorScenarioLoad, ReadsOnlyTheScenariosFolderAndNeverQuotesAFile) {
    const pelk::testing::TempRoot root;
    const auto scenarios = root.path() / "sim" / "scenarios";
    std::filesystem::create_directories(scenarios / "more");
    // Read as a command, its first word is an unknown name. Finding SECRET in an answer would mean
    // that the file's content had been passed on.
    const std::string secret = "SECRETLINE hash$6$abc";
    std::ofstream(root.path() / "sim" / "users.dat") << secret << "\n";
    std::ofstream(scenarios / "good.pks") << "set delay TESTREQQ 0\n";
    std::ofstream(scenarios / "more" / "also.pks") << "after 1\n";
    std::ofstream(scenarios / "quotes.pks") << "# the next line is not a command\n"
                                            << secret << "\n";
    // The link lies inside the folder while its target lies outside, so a check of the path's text
    // alone would let it through.
    std::filesystem::create_symlink(root.path() / "sim" / "users.dat", scenarios / "link.pks");
    // Declared before the simulator, so that the log callback, which refers to both by reference,
    // has them until the simulator is gone.
    std::vector<std::string> log;
    std::mutex logMutex;
    Options o;
    o.root = root.path();
    o.log = [&](std::string_view line) {
        const std::lock_guard lock(logMutex);
        log.emplace_back(line);
    };
    Simulator sim(o);
    ASSERT_TRUE(sim.Start());
    EXPECT_EQ(sim.Command("scenario load good.pks"), "ok");
    EXPECT_EQ(sim.Command("scenario load more/also.pks"), "ok");
    // Ways out of the folder by a parent path, an absolute path, a climb through a subfolder and a
    // link, and then a missing file, a file with a failing line and a folder. The answer has to be
    // an error that quotes nothing.
    for (const std::string& name :
         {std::string("../users.dat"), (root.path() / "sim" / "users.dat").string(),
          std::string("more/../../users.dat"), std::string("link.pks"), std::string("none.pks"),
          std::string("quotes.pks"), std::string("more")}) {
        const std::string answer = sim.Command("scenario load " + name);
        EXPECT_EQ(answer.rfind("error: ", 0), 0u) << name << " -> " << answer;
        EXPECT_EQ(answer.find("SECRET"), std::string::npos) << name << " -> " << answer;
    }
    // The caller learns the file and line number, 2 because a comment comes first, while the
    // failed command's own answer goes to the log.
    EXPECT_EQ(sim.Command("scenario load quotes.pks"),
              "error: quotes.pks:2: the command failed (its answer is in the log)");
    sim.Stop();
    const std::lock_guard lock(logMutex);
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "scenario quotes.pks:2: error: unknown command SECRETLINE"),
              log.end());
}

TEST_F(SimulatorTest, ScenarioFilesStopAtTheFirstErrorAndNameIt) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("pelksim-scenario-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is run. The last line would fail if it were reached, which shows that "end" stops the
        // scenario.
        std::ofstream(dir / "good.pks") << "# a comment\nset delay TESTREQQ 0\nafter 1\nend\n"
                                           "bogus after end\n";
        std::ofstream(dir / "bad.pks") << "set drop X\nexpect NEVERQQQ 10\nset drop Y\n";
    }
    std::string error;
    EXPECT_TRUE(sim_->RunScenario(dir / "good.pks", &error)) << error;
    EXPECT_FALSE(sim_->RunScenario(dir / "bad.pks", &error));
    EXPECT_NE(error.find("bad.pks:2"), std::string::npos) << error;
    EXPECT_EQ(Cmd("scenario load " + (dir / "missing.pks").string()).rfind("error", 0), 0u);
    std::filesystem::remove_all(dir);
}

TEST(SimulatorConfig, ReadsPortsSeedAndRefusesBadLines) {
    const auto file =
        std::filesystem::temp_directory_path() / ("pelksim-config-" + std::to_string(::getpid()));
    // Covers a comment line, spaces around the equals sign or none, and a comment after a value.
    std::ofstream(file) << "# demo\nport.primary = 47100\nport.web=47105 # web\nseed = 42\n";
    Options o;
    std::string error;
    ASSERT_TRUE(ReadConfigFile(file, o, &error)) << error;
    EXPECT_EQ(o.ports.primary, 47100);
    EXPECT_EQ(o.ports.web, 47105);
    EXPECT_EQ(o.seed, 42u);
    // Opening the file again empties it, so the bad line stands alone. 70000 is beyond 65535, the
    // highest port.
    std::ofstream(file) << "port.primary = 70000\n";
    EXPECT_FALSE(ReadConfigFile(file, o, &error));
    std::ofstream(file) << "colour = blue\n";
    EXPECT_FALSE(ReadConfigFile(file, o, &error));
    std::filesystem::remove(file);
}

// Contexts come from the secure random source: the seed that repeats the market does not
// repeat them.
TEST(SimulatorSeed, SessionContextsDoNotFollowTheSeed) {
    Options o;
    o.seed = 99;
    // Same seed and same user in both, so equal contexts could come from nothing but the seed.
    // Neither simulator is started; CreateSession does not need it.
    Simulator a(o);
    Simulator b(o);
    const auto ca = a.CreateSession("u")->context;
    const auto cb = b.CreateSession("u")->context;
    EXPECT_NE(ca, cb);
    EXPECT_NE(ca, a.CreateSession("u")->context);
    for (const std::string& c : {ca, cb}) {
        ASSERT_EQ(c.size(), hdr::kSessionContextSize);
        EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](char ch) { return std::isalnum(ch); }));
    }
}

}  // namespace
}  // namespace pelk::sim

namespace pelk::sim {
namespace {

TEST(SimulatorUdp, BroadcastBlocksAlsoGoToTheUdpGroupWhereTheHostAllowsIt) {
    Options o;
    o.controlPort = false;
    // The process id spreads the ports from 40000 to 59999, so runs at the same time seldom share
    // one: process 12345 gets 52345.
    o.udpGroup = "239.255.71.1:" + std::to_string(40000 + ::getpid() % 20000);
    Simulator sim(o);
    ASSERT_TRUE(sim.Start());
    ::setenv("PELK_BCAST", "udp", 1);
    LinkCore link;
    const auto port = static_cast<short>(std::stoi(o.udpGroup.substr(o.udpGroup.find(':') + 1)));
    // PELK_BCAST selects UDP while the link is made and joins. It is unset right after, so later
    // tests in this process go back to the default.
    const int rc = link.InitBroadcast(nullptr, "127.0.0.1", "239.255.71.1", port, OnBcast, true);
    ::unsetenv("PELK_BCAST");
    if (rc != 0) {
        GTEST_SKIP() << "this host does not join multicast groups";
    }
    // This test has no fixture to clear the recorder, which may still hold blocks from earlier
    // tests.
    gBcasts.Clear();
    // A datagram can be lost, so the block is sent up to twenty times with waits of 50 ms, about a
    // second in all. Several copies may arrive; the first is the one checked.
    for (int i = 0; i < 20 && !gBcasts.WaitCount(1, 50); ++i) {
        sim.SendBroadcast(std::vector<uint8_t>{'B', 'S', 'T', 'K'});
    }
    if (gBcasts.All().empty()) {
        GTEST_SKIP() << "multicast datagrams do not loop back on this host";
    }
    const auto block = gBcasts.All()[0].bytes;
    EXPECT_EQ(std::string(block.begin(), block.end()), "BSTK");
    EXPECT_EQ(link.UNInitBroadcast(nullptr, "", "", 0, OnBcast, false), 0);
}

}  // namespace
}  // namespace pelk::sim

namespace pelk::sim {
namespace {

// A command's answer over the control port: every line up to the one that starts with "ok" or
// "error".
std::string AskControlPort(int fd, const std::string& line) {
    const std::string out = line + "\n";
    if (!wire::WriteAll(fd, out.data(), out.size())) {
        return "write failed";
    }
    std::string got;
    char c = 0;
    size_t lineStart = 0;
    // Reads byte by byte, so that nothing of a later answer is taken from the socket and the
    // connection can serve the next command.
    while (wire::WaitReadable(fd, 3000) && wire::ReadSome(fd, &c, 1) == 1) {
        if (c != '\n') {
            got += c;
            continue;
        }
        // Looks at the line just finished. A dump thus comes back as its lines followed by "ok",
        // without the final line break. The prefix test also accepts longer endings such as "ok,
        // but ...".
        const std::string last = got.substr(lineStart);
        if (last.rfind("ok", 0) == 0 || last.rfind("error", 0) == 0) {
            return got;
        }
        got += c;
        lineStart = got.size();
    }
    return "no answer: " + got;
}

// The sequence numbers of the broadcast blocks received with the code and subject.
std::vector<int32_t> SequencesOf(std::string_view code, int16_t subject) {
    std::vector<int32_t> seqs;
    for (const auto& b : gBcasts.All()) {
        broadcast::TBCastRecoveryHeader h;
        int offset = 0;
        // Blocks whose header does not unpack are passed over. The numbers keep the order of
        // arrival, so a gap shows as a jump.
        if (h.Unpack(b.bytes, &offset) > 0 && h.GetMsgCode() == code && h.m_SubjectID == subject) {
            seqs.push_back(h.m_MsgSeqNum);
        }
    }
    return seqs;
}

enum class Via { ScenarioFile, ControlPort };

// Runs the same commands over either transport, as chosen by the test parameter. One control
// connection is opened, given the token once and then used for every command of the test.
class FamilyControlTest : public SimulatorTest, public ::testing::WithParamInterface<Via> {
protected:
    void SetUp() override {
        // The base SetUp has to come first: it clears the recorders and starts the simulator whose
        // ports are used below.
        SimulatorTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("pelksim-controls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        control_ = wire::ConnectTcp("127.0.0.1", sim_->ports().control, 2000);
        ASSERT_TRUE(control_.valid());
        ASSERT_EQ(AskControlPort(control_.fd(), sim_->ControlToken()), "ok");
        // Joined before a test sends anything, so the blocks a command causes can be counted from
        // zero.
        ASSERT_EQ(link_.InitBroadcast(nullptr, "", "", static_cast<short>(sim_->ports().broadcast),
                                      OnBcast, false),
                  0);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The command through the transport under test: "ok" or the error (a scenario's failed
    // line gives its answer to the log only).
    std::string Run(const std::string& line) {
        if (GetParam() == Via::ControlPort) {
            return AskControlPort(control_.fd(), line);
        }
        const auto file = dir_ / "case.pks";
        std::ofstream(file) << "# one case\n" << line << "\nend\n";
        std::string error;
        if (sim_->RunScenario(file, &error)) {
            return "ok";
        }
        const std::string where = "scenario case.pks:2: ";
        const std::lock_guard lock(logMutex_);
        // Searches from the newest line, since earlier failures in the same test were logged under
        // the same file and line.
        for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
            if (it->rfind(where, 0) == 0) {
                return it->substr(where.size());
            }
        }
        return error;
    }
    bool Shows(const std::string& area, const std::string& line) {
        // A line break put in front lets the first line match like the others. Matching whole
        // lines keeps "subject 5 last 4" from being found in "subject 5 last 40".
        const std::string dump = "\n" + Cmd("state dump " + area);
        return dump.find("\n" + line + "\n") != std::string::npos;
    }

    std::filesystem::path dir_;
    wire::Socket control_;
};

TEST_P(FamilyControlTest, EachFamilyCommandTakesEffect) {
    // The in-process simulator never moves the market unless asked.
    EXPECT_TRUE(Shows("broadcast", "ticker off"));
    struct Case {
        const char* command;
        const char* area;
        const char* shows;  // a line of the area's dump afterwards
        size_t blocks;      // broadcast blocks it sends
    };
    // The order matters because each command acts on the state the earlier ones left. The prices
    // go out while compression is on, and each gap is set before the changes it swallows: of four
    // changes on board 5 the second and third are left out, so two blocks go out.
    const Case cases[] = {
        {"set compress on", "broadcast", "compress on", 0},
        {"inject prices 3", "broadcast", "compress on", 1},
        {"set compress off", "broadcast", "compress off", 0},
        {"inject gap board 5 2 3", "broadcast", "gap 5 2-3", 0},
        {"inject board 5 4", "broadcast", "subject 5 last 4", 2},
        {"inject gap board 3 1 1", "broadcast", "gap 3 1-1", 0},
        {"inject board 3 2", "broadcast", "subject 3 last 2", 1},
        {"inject badblock countbeyonddata", "broadcast", "compress off", 1},
        {"inject gap notif 2 3", "notifications", "gap 2-3", 0},
        {"set notifrcp off", "notifications", "notifrcp off", 0},
    };
    size_t blocks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Run(c.command), "ok");
        EXPECT_TRUE(Shows(c.area, c.shows)) << Cmd(std::string("state dump ") + c.area);
        blocks += c.blocks;
        // The count is cumulative, reaching five at the end. Waiting after each command keeps the
        // blocks in the order of the table, so that the first one recorded is the price block.
        EXPECT_TRUE(gBcasts.WaitCount(blocks));
    }
    EXPECT_EQ(gBcasts.All().size(), blocks);

    // The price block went compressed; the gaps left out board 5's changes 2 and 3 and the
    // ticker's first trade.
    broadcast::TBCastHeader prices;
    int offset = 0;
    ASSERT_GT(prices.Unpack(gBcasts.All()[0].bytes, &offset), 0);
    EXPECT_EQ(prices.GetMsgCode(), "NSTKINF");
    // A positive compressed length is the sign that the block went out compressed.
    EXPECT_GT(prices.m_CompBodyLen, 0);
    // The numbers of the withheld changes are used up, not given to later ones, so a receiver can
    // notice that 2 and 3 are missing.
    EXPECT_EQ(SequencesOf("ODDTCKM", 5), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(SequencesOf("ODDTCKM", 3), (std::vector<int32_t>{2}));

    // Every session's second and third replies are held back for recovery.
    const auto session = sim_->CreateSession("USER1");
    const auto chain = NotificationsOf(*sim_);
    for (int i = 0; i < 4; ++i) {
        chain->Send(session, {{"ORDCONF", {1, 2, 3}}});
    }
    EXPECT_TRUE(Shows("notifications", "session 1 replies 4 withheld 2"));

    // The ticker moves the market on its own until switched off.
    EXPECT_EQ(Run("set ticker on 5"), "ok");
    EXPECT_TRUE(Shows("broadcast", "ticker on 5"));
    // Three blocks beyond the five already counted, with no command asking for them.
    EXPECT_TRUE(gBcasts.WaitCount(blocks + 3));
    EXPECT_EQ(Run("set ticker off"), "ok");
    EXPECT_TRUE(Shows("broadcast", "ticker off"));
    // Blocks already sent may still be on their way: counted once none came for 100 ms.
    size_t stopped = gBcasts.All().size();
    // Looks every 20 ms. Five looks in a row without a new block make the 100 ms; a new block
    // starts the count again, and fifty looks, about a second, end the loop in any case.
    for (int quiet = 0, tries = 0; quiet < 5 && tries < 50; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const size_t now = gBcasts.All().size();
        quiet = now == stopped ? quiet + 1 : 0;
        stopped = now;
    }
    // Twelve times the 5 ms interval, so a ticker still running would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(gBcasts.All().size(), stopped);

    const std::string error = Run("inject badblock nosuch");
    EXPECT_NE(error.find("error: usage: inject badblock wronglength|"), std::string::npos) << error;
}

TEST_P(FamilyControlTest, PhasesNewsAndUserStatusesForTheMessageCentre) {
    const struct {
        const char* command;
        const char* code;  // the block it broadcasts, none when empty
    } cases[] = {
        {"set phase Vey 2 OP NR", "NMKTSTS"},
        {"set phase BSE 2 3", "BMKTSTS"},
        {"inject news PELKBRK01 1 House research on banks", "PUBNEWNO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Earlier cases leave their blocks in the recorder, so one more than before is awaited and
        // the last one is read.
        const size_t before = gBcasts.All().size();
        EXPECT_EQ(Run(c.command), "ok");
        ASSERT_TRUE(gBcasts.WaitCount(before + 1));
        broadcast::TBCastRecoveryHeader h;
        int offset = 0;
        ASSERT_GT(h.Unpack(gBcasts.All().back().bytes, &offset), 0);
        EXPECT_EQ(h.GetMsgCode(), c.code);
    }
    // Limited to the control port because a scenario that succeeds gives back a bare "ok", which
    // would hide the longer answer.
    if (GetParam() == Via::ControlPort) {
        // News for a participant no session has still goes out; the answer says it reaches no
        // one.
        EXPECT_EQ(Run("inject news PELK 2 Results week"),
                  "ok, but no session has participant PELK: the sessions' participant is "
                  "PELKBRK01");
        for (const char* wrong : {"set phase Vey x OP", "set phase Vey 2 ZZ", "set phase Vey 2 12",
                                  "inject news PELK high text", "inject userstatus USER1 1"}) {
            EXPECT_EQ(Run(wrong).rfind("error: usage:", 0), 0u) << wrong;
        }
        // The arguments are well formed here, so the answer is about the user and not the usage
        // line.
        EXPECT_EQ(Run("inject userstatus NOBODY 1 0"), "error: user NOBODY has no session");
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, FamilyControlTest,
                         ::testing::Values(Via::ScenarioFile, Via::ControlPort));

// A burst sends prices from its own thread and stops with the simulator; fixed books take the
// levels set.
TEST_F(SimulatorTest, ABurstRunsAndEndsWithTheSimulatorAndBooksTakeTheLevelsSet) {
    EXPECT_EQ(Cmd("set depth 30"), "ok");
    EXPECT_EQ(Cmd("set burst 2000 5"), "ok");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Cmd("set burst 500 1"), "ok");  // replaces the one running
    // The second burst is meant to last a second and is still running when the test ends, so the
    // fixture destroys the simulator in the middle of it. A thread left behind would show there.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(Cmd("set depth random"), "ok");
}

TEST_F(SimulatorTest, UnknownNamesAndBadArgumentsAnswerWithAnErrorLine) {
    const struct {
        const char* command;
        const char* answer;  // how the answer starts
    } cases[] = {
        {"set nosuch 1",
         "error: unknown switch nosuch; known: accounts.pagesize, accounts.rc, burst, chgpwd.rc, "
         "compress, ctod.rc, delay, depth, "},
        {"inject gap nosuch 1 2",
         "error: unknown injection gap; known: badblock, badblock download, bcast, board, "},
        {"state dump nosuch", "error: unknown area nosuch; known: broadcast, connections, "},
        {"inject", "error: unknown injection (none); known: "},
        {"set compress maybe", "error: usage: set compress on|off"},
        {"set ticker off 5", "error: usage: set ticker on [<interval ms>]|off"},
        {"set ticker on 0", "error: usage: set ticker "},
        {"set depth 102", "error: usage: set depth <levels 1..101>|random"},
        {"set depth 0", "error: usage: set depth "},
        {"set burst 0 1", "error: usage: set burst <records/s> <seconds>"},
        {"set burst 1000", "error: usage: set burst "},
        {"inject gap board 7 1 2", "error: usage: inject gap board <subject 2-6> <from> <to>"},
        {"inject gap board 5 3 2", "error: usage: inject gap board "},
        {"inject gap board 5 3", "error: usage: inject gap board "},
        {"inject board 5 0", "error: usage: inject board <subject 2-6> [<count>]"},
        {"inject prices x", "error: usage: inject prices [<count>]"},
        {"inject gap notif 0 1", "error: usage: inject gap notif <from> <to>"},
        {"set notifrcp", "error: usage: set notifrcp on|off"},
        {"set delay TESTREQQ", "error: usage: set delay <code> <ms>"},
        {"state dump sessions extra", "error: usage: state dump sessions"},
        {"inject forcelogoff now", "error: usage: inject forcelogoff"},
    };
    for (const auto& c : cases) {
        // The texts in the table are prefixes, so the rest of a long list of names may change. The
        // command in the message runs again just when the check fails.
        EXPECT_EQ(Cmd(c.command).rfind(c.answer, 0), 0u) << c.command << " -> " << Cmd(c.command);
    }
    // A gap must lie ahead of what went out.
    EXPECT_EQ(Cmd("inject board 5 2"), "ok");
    // The gap would begin at 2, which has gone out and can no longer be withheld. That the count
    // stands at 2 also shows that the refused "inject board 5 0" above sent nothing.
    EXPECT_EQ(Cmd("inject gap board 5 2 4"), "error: subject 5 has sent up to 2");
    const auto session = sim_->CreateSession("USER1");
    NotificationsOf(*sim_)->Send(session, {{"ORDCONF", {1}}});
    // The session's one reply has number 1, so a gap starting there comes too late.
    EXPECT_EQ(Cmd("inject gap notif 1 2"), "error: reply 1 already sent");
}

TEST_F(SimulatorTest, AFamilyCommandGetsItsArgumentsAndTheLongestNameWins) {
    std::vector<std::string> calls;
    const auto probe = [&calls](std::string tag) {
        // The tag is copied into the handler, which outlives the call that made it, while calls is
        // taken by reference so that the handlers add to one list.
        return [&calls, tag](ControlArgs args) -> std::optional<std::string> {
            std::string call = tag;
            for (const auto& a : args) {
                call += " " + a;
            }
            calls.push_back(call);
            return "ok";
        };
    };
    sim_->AddControl(ControlVerb::Inject, "probe", "<words>", probe("short"));
    sim_->AddControl(ControlVerb::Inject, "probe deep", "<words>", probe("long"));
    // Both names fit this line. The longer one is taken, so the arguments are "a b" and not "deep
    // a b".
    EXPECT_EQ(Cmd("inject probe deep a b"), "ok");
    EXPECT_EQ(Cmd("inject probe a"), "ok");
    // Adding a command under a name already in use replaces its handler; the first one is not
    // called again.
    sim_->AddControl(ControlVerb::Inject, "probe", "<words>", probe("replaced"));
    EXPECT_EQ(Cmd("inject probe"), "ok");
    EXPECT_EQ(calls, (std::vector<std::string>{"long a b", "short a", "replaced"}));

    // Stop actions run again when the simulator goes, after this body: the count outlives it.
    const auto stops = std::make_shared<int>(0);
    sim_->AtStop([stops] { ++*stops; });
    sim_->Stop();
    // Checked right after the explicit stop, before the fixture's teardown runs the action once
    // more.
    EXPECT_EQ(*stops, 1);
}

}  // namespace
}  // namespace pelk::sim

namespace {

// Whatever the hour it starts at, the market clock reads no earlier than the day's close of
// 15:30, so what happens now comes after the generated day's book; it keeps the wall date and
// runs on with the wall clock.
TEST(SimulatorMarketClock, StartsNoEarlierThanTheCloseAndRunsOn) {
    const auto wall = [] {
        const std::time_t now = std::time(nullptr);
        tm t{};
        localtime_r(&now, &t);
        return t;
    };
    // Readings before and after enclose the simulator's, so a minute or day that changes in
    // between can be recognised.
    const tm before = wall();
    pelk::sim::Options o;
    pelk::sim::Simulator sim(o);
    const int32_t first = sim.Time();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const int32_t second = sim.Time();
    const tm after = wall();
    // Skipped if the day changed during the test, and for the whole last hour of the day.
    if (before.tm_mday != after.tm_mday || after.tm_hour == 23) {
        GTEST_SKIP() << "too close to midnight";
    }
    // Times are packed as HHMMSSmmm, so this is 15:30:00.000.
    EXPECT_GE(first, 153000000);
    // The packed form keeps the order within a day, and the pause of 30 ms is well above its step
    // of 1 ms.
    EXPECT_GT(second, first);
    // tm counts years from 1900 and months from 0; the sum packs year, month and day into one
    // number.
    EXPECT_EQ(sim.Date(),
              (after.tm_year + 1900) * 10000 + (after.tm_mon + 1) * 100 + after.tm_mday);
    // Compared from 15:31 on, a minute after the close, where the lower bound no longer decides
    // what the clock shows.
    if (before.tm_hour * 100 + before.tm_min >= 1531) {
        // Later in the day it is the wall clock.
        const int32_t minute = first / 100000;
        EXPECT_TRUE(minute == before.tm_hour * 100 + before.tm_min ||
                    minute == after.tm_hour * 100 + after.tm_min)
            << first;
    }
}

}  // namespace
