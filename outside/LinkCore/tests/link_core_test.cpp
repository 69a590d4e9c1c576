/*
 * Drives LinkCore through its public calls against a FakeServer on loopback and checks both ends:
 * the frames the server received, and what the callbacks recorded. Most tests open a context, wait
 * until the server has registered it, trigger one event and then wait on a recorder. Where
 * something must not happen a second time, a short sleep gives the unwanted event time to show.
 * The last tests cover the read spin, partly by calling the wire functions directly.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_server.h"
#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/linkcore/tls.h"
#include "pelk/platform/log.h"

namespace {

using pelk::testing::FakeServer;
using pelk::wire::Frame;
using pelk::wire::FrameKind;

using pelk::testing::CallbackRecorder;

// Callbacks are plain functions with no user pointer, so the recorders have to be globals. SetUp
// clears them because they outlive each test.
CallbackRecorder gReplies;
CallbackRecorder gNotes;
CallbackRecorder gBcasts;

// Each recorder is a template argument, which gives every one its own function address to pass as
// a callback.
constexpr LinkCallback OnReply = pelk::testing::Record<gReplies>;
constexpr LinkCallback OnNote = pelk::testing::Record<gNotes>;
constexpr LinkCallback OnBcast = pelk::testing::Record<gBcasts>;

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

class LinkCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReplies.Clear();
        gNotes.Clear();
        gBcasts.Clear();
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        platform::SetLogSink([this](platform::LogLevel level, std::string_view text) {
            const std::lock_guard lock(logMutex_);
            log_.push_back({level, std::string(text)});
        });
    }
    void TearDown() override { platform::SetLogSink({}); }

    // The interface takes the port as a short, so a port above 32767 arrives negative: 40000
    // becomes -25536. These tests use whatever port the system hands out, so the link has to turn
    // it back into an unsigned value. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    void* Open(LinkCore& link, FakeServer& server, bool persistent = true) {
        void* ctx = nullptr;
        const int rc =
            persistent ? link.InitializeAppContext("127.0.0.1", static_cast<short>(server.port()),
                                                   "", 0, true, &ctx, "/", OnReply, false)
                       : link.InitializeNPAppContext("127.0.0.1", static_cast<short>(server.port()),
                                                     "", 0, true, &ctx, "/", OnReply, false, 0);
        EXPECT_EQ(rc, 0);
        EXPECT_NE(ctx, nullptr);
        return ctx;
    }
    bool Logged(platform::LogLevel level, std::string_view part) {
        // Shares the mutex with the sink, which may be adding a line from another thread at this
        // moment.
        const std::lock_guard lock(logMutex_);
        for (const auto& [l, t] : log_) {
            if (l == level && t.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::mutex logMutex_;
    std::vector<std::pair<platform::LogLevel, std::string>> log_;
};

TEST_F(LinkCoreTest, OpenSaysHelloWithKindAndUrlAndSendsRequestsWithModes) {
    FakeServer server;
    LinkCore link;
    void* ctx = Open(link, server);
    // Opening can return before the server has registered the connection, and Send(0) below needs
    // the index to exist.
    ASSERT_TRUE(server.WaitConnections(1));

    auto msg = Bytes("EQORADRQ-body");
    EXPECT_EQ(link.SendMessageA(ctx, 'Y', 'N', msg.data(), static_cast<short>(msg.size()), OnReply),
              0);
    Frame f;
    ASSERT_TRUE(server.WaitFrame(FrameKind::Request, f));
    EXPECT_EQ(f.mode1, 'Y');
    EXPECT_EQ(f.mode2, 'N');
    EXPECT_EQ(f.payload, msg);

    auto logon = Bytes("LOGONQ");
    // This call takes the mode before the length, the reverse of the end of SendMessageA.
    EXPECT_EQ(link.SendLogonMessage(ctx, logon.data(), 'N', 6, OnReply), 0);
    ASSERT_TRUE(server.WaitFrame(FrameKind::Logon, f));
    EXPECT_EQ(f.payload, logon);

    server.Send(0, FrameKind::Reply, Bytes("EQORADRP"));
    ASSERT_TRUE(gReplies.WaitCount(1));
    const auto d = gReplies.All().front();
    EXPECT_EQ(d.context, ctx);
    EXPECT_EQ(d.bytes, Bytes("EQORADRP"));
    // Replies are delivered on a thread other than the one that opened the context, so callbacks
    // must not count on the caller's thread.
    EXPECT_NE(d.thread, std::this_thread::get_id());
}

TEST_F(LinkCoreTest, FailedOpensGiveTheirCodesAndNoHandle) {
    struct Case {
        const char* name;
        FakeServer::HelloAnswer answer;
        int expected;
    };
    const Case cases[] = {
        {"server closes during the handshake", FakeServer::HelloAnswer::Close, 100},
        {"server answers with a status", FakeServer::HelloAnswer::Status, 111},
    };
    for (const auto& c : cases) {
        FakeServer server;
        server.SetHelloAnswer(c.answer);
        LinkCore link;
        // Starts as a non-null value so that the check below proves the failed open wrote null.
        void* ctx = reinterpret_cast<void*>(1);
        EXPECT_EQ(link.InitializeAppContext("127.0.0.1", static_cast<short>(server.port()), "", 0,
                                            true, &ctx, "/", OnReply, false),
                  c.expected)
            << c.name;
        EXPECT_EQ(ctx, nullptr) << c.name;
    }
    // A port nobody listens on.
    uint16_t closedPort = 0;
    {
        // Borrows a free port and gives it up at the end of the scope, so the connection attempt
        // that follows is refused.
        FakeServer gone;
        closedPort = gone.port();
    }
    LinkCore link;
    void* ctx = nullptr;
    EXPECT_EQ(link.InitializeAppContext("127.0.0.1", static_cast<short>(closedPort), "", 0, true,
                                        &ctx, "/", OnReply, false),
              100);
    EXPECT_EQ(ctx, nullptr);
}

TEST_F(LinkCoreTest, NoWelcomeWithinTwoSecondsIsUnreachable) {
    FakeServer server;
    // The server reads the HELLO and counts the connection but sends nothing back, so the open can
    // end only by its own time-out.
    server.SetHelloAnswer(FakeServer::HelloAnswer::Silent);
    LinkCore link;
    void* ctx = nullptr;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.InitializeNPAppContext("127.0.0.1", static_cast<short>(server.port()), "", 0,
                                          true, &ctx, "/", OnReply, false, 0),
              100);
    // Leaves room above the two seconds for a slow machine while still catching an open that
    // hangs.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(ctx, nullptr);
}

TEST_F(LinkCoreTest, SslNeverFallsBackToPlainText) {
    // The server speaks plain frames: with TLS built in the handshake fails, without it the
    // open is refused at once; either way no HELLO goes out in the clear.
    FakeServer server;
    LinkCore link;
    void* ctx = nullptr;
    const int rc = link.InitializeAppContext("127.0.0.1", static_cast<short>(server.port()), "", 0,
                                             true, &ctx, "/", OnReply, true);
    EXPECT_EQ(ctx, nullptr);
    if (pelk::wire::TlsAvailable()) {
        EXPECT_EQ(rc, linkcore::kTlsFailed);
        EXPECT_TRUE(Logged(platform::LogLevel::Err, "TLS with 127.0.0.1"));
    } else {
        EXPECT_EQ(rc, linkcore::kTlsUnavailable);
        EXPECT_TRUE(Logged(platform::LogLevel::Err, "no TLS"));
    }
    // With TLS built in, the server reads the start of a TLS record as a frame length: 0x16 0x03
    // 0x01 in front gives about 369 million, far above 1 MiB, so the reader fails and the server
    // closes. No connection is counted, because no HELLO was decoded.
    EXPECT_FALSE(server.WaitConnections(1, 200));
}

TEST_F(LinkCoreTest, NullOrDeadContextsSendNothingAndDoNotCrash) {
    FakeServer server;
    LinkCore link;
    auto msg = Bytes("REQ");
    EXPECT_NE(link.SendLogonMessage(nullptr, msg.data(), 'N', 3, OnReply), 0);
    EXPECT_NE(link.SendMessageA(nullptr, 'N', 'N', msg.data(), 3, OnReply), 0);
    EXPECT_NE(link.CallNotification(nullptr, OnNote), 0);
    void* ctx = Open(link, server);
    // On a live context, a null buffer and a zero length are each refused as well.
    EXPECT_NE(link.SendMessageA(ctx, 'N', 'N', nullptr, 3, OnReply), 0);
    EXPECT_NE(link.SendMessageA(ctx, 'N', 'N', msg.data(), 0, OnReply), 0);
    EXPECT_EQ(link.ShutdownAppContext(ctx, 1), 0);
    // The handle value is still held by the caller after the shutdown; the link must recognise it
    // as dead, for a send and for a second shutdown alike.
    EXPECT_NE(link.SendMessageA(ctx, 'N', 'N', msg.data(), 3, OnReply), 0);
    EXPECT_NE(link.ShutdownAppContext(ctx, 1), 0);
}

TEST_F(LinkCoreTest, ALostContextIsReportedOnceWithItsKindsCode) {
    FakeServer server;
    LinkCore link;
    void* p = Open(link, server, true);
    void* n = Open(link, server, false);
    // Both connections must be registered before the drops, because Drop throws for an unknown
    // index.
    ASSERT_TRUE(server.WaitConnections(2));
    server.Drop(0);
    server.Drop(1);
    ASSERT_TRUE(gReplies.WaitCount(2));
    // Gives a wrong second report time to arrive before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto all = gReplies.All();
    ASSERT_EQ(all.size(), 2u);
    for (const auto& d : all) {
        // The length argument carries the loss code: -1000 for the persistent context and -2000
        // for the other one. The two reports may come in either order, so each is matched by its
        // context.
        EXPECT_EQ(d.length, d.context == p ? -1000 : -2000);
        EXPECT_TRUE(d.context == p || d.context == n);
    }
    auto msg = Bytes("REQ");
    EXPECT_NE(link.SendMessageA(p, 'N', 'N', msg.data(), 3, OnReply), 0);
}

TEST_F(LinkCoreTest, ShutdownIsNotALossAndTheServerSeesBye) {
    FakeServer server;
    {
        // The inner scope destroys the link while its second context is still open, which tests
        // the closing done by the destructor.
        LinkCore link;
        void* ctx = Open(link, server);
        ASSERT_TRUE(server.WaitConnections(1));
        EXPECT_EQ(link.ShutdownAppContext(ctx, 1), 0);
        Frame f;
        EXPECT_TRUE(server.WaitFrame(FrameKind::Bye, f));
        EXPECT_TRUE(server.WaitClosed(0));
        // A context still open when the object goes is closed the same way.
        Open(link, server, false);
        ASSERT_TRUE(server.WaitConnections(2));
    }
    EXPECT_TRUE(server.WaitClosed(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Neither the explicit shutdown nor the destructor may be reported to the reply callback as a
    // lost connection.
    EXPECT_TRUE(gReplies.All().empty());
}

// From inside a reply callback: shut the own context down, open a new one and send on it before
// the callback returns, as the reconnection after log-on does.
LinkCore* gLink = nullptr;
uint16_t gPort = 0;
std::atomic<void*> gReopened{nullptr};
std::atomic<int> gReopenSend{-1};
int ReconnectInsideCallback(void* ctx, unsigned char* data, short len) {
    gReplies.Add(ctx, data, len);
    // Reacts once, and only to data: loss codes arrive with a negative length, and gReopened is
    // set after the first successful run.
    if (len > 0 && gReopened == nullptr) {
        gLink->ShutdownAppContext(ctx, 1);
        void* fresh = nullptr;
        if (gLink->InitializeAppContext("127.0.0.1", static_cast<short>(gPort), "", 0, true, &fresh,
                                        "/", OnReply, false) == 0) {
            unsigned char msg[] = "AFTER";
            gReopenSend = gLink->SendMessageA(fresh, 'N', 'N', msg, 5, OnReply);
            // Stored last, because the test waits for this value and then reads gReopenSend; the
            // other order would let it read the initial -1.
            gReopened = fresh;
        }
    }
    return 0;
}

TEST_F(LinkCoreTest, ShutdownAndReopenFromInsideACallbackNeitherDeadlocksNorReportsALoss) {
    FakeServer server;
    LinkCore link;
    gLink = &link;
    gPort = server.port();
    gReopened = nullptr;
    void* ctx = nullptr;
    // Only this first context uses the reconnecting callback. The one opened inside it uses
    // OnReply, so its replies are recorded without another reconnect.
    ASSERT_EQ(link.InitializeAppContext("127.0.0.1", static_cast<short>(server.port()), "", 0, true,
                                        &ctx, "/", ReconnectInsideCallback, false),
              0);
    ASSERT_TRUE(server.WaitConnections(1));
    server.Send(0, FrameKind::Reply, Bytes("SYSPRMRP"));
    Frame f;
    ASSERT_TRUE(server.WaitFrame(FrameKind::Request, f));
    EXPECT_EQ(f.payload, Bytes("AFTER"));
    // The frame can arrive before the callback has stored what the send returned.
    for (int i = 0; i < 300 && gReopened == nullptr; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(gReopenSend, 0);
    // The old connection is index 0 and the one opened in the callback is index 1, in the order of
    // their greetings.
    EXPECT_TRUE(server.WaitClosed(0));
    server.Send(1, FrameKind::Reply, Bytes("NEW"));
    ASSERT_TRUE(gReplies.WaitCount(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Closing a context from its own callback must count as a deliberate shutdown, not as a loss.
    EXPECT_EQ(gReplies.Count(-1000), 0u);
    EXPECT_EQ(gReplies.All().back().context, gReopened);
    gLink = nullptr;
}

// From inside a callback of its own context the ACK can only be read once the callback returns.
std::atomic<int> gOwnNotifyRc{-1};
std::atomic<long> gOwnNotifyMs{-1};
int NotifyInsideCallback(void* ctx, unsigned char* data, short len) {
    gReplies.Add(ctx, data, len);
    if (len > 0) {
        const auto start = std::chrono::steady_clock::now();
        gOwnNotifyRc = gLink->CallNotification(ctx, OnNote);
        // Written after gOwnNotifyRc, so a value of 0 or more tells the test that both results are
        // ready.
        gOwnNotifyMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count());
    }
    return 0;
}

TEST_F(LinkCoreTest, CallNotificationFromItsOwnCallbackDoesNotWaitForTheAck) {
    FakeServer server;
    LinkCore link;
    gLink = &link;
    void* ctx = nullptr;
    ASSERT_EQ(link.InitializeAppContext("127.0.0.1", static_cast<short>(server.port()), "", 0, true,
                                        &ctx, "/", NotifyInsideCallback, false),
              0);
    ASSERT_TRUE(server.WaitConnections(1));
    server.Send(0, FrameKind::Reply, Bytes("SYSPRMRP"));
    Frame f;
    ASSERT_TRUE(server.WaitFrame(FrameKind::NotifyOn, f));
    ASSERT_TRUE(gReplies.WaitCount(1));
    // The recorder counts the callback on entry, before CallNotification has returned, so
    // WaitCount alone is not enough here.
    for (int i = 0; i < 100 && gOwnNotifyMs < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(gOwnNotifyRc, 0);
    // The callback occupies the thread that would read the ACK, so a call that waited for it would
    // run into its time-out instead of returning quickly.
    EXPECT_LT(gOwnNotifyMs, 1000);
    gLink = nullptr;
}

// A callback that is still running when its LinkCore is destroyed, and that then tries to
// reopen, as a recovery would. It holds on for longer than any fixed grace period.
std::atomic<bool> gInCallback{false};
std::atomic<bool> gCallbackDone{false};
std::atomic<int> gLateOpen{-1};
int SlowCallback(void* ctx, unsigned char* data, short len) {
    gReplies.Add(ctx, data, len);
    if (len > 0) {
        gInCallback = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        void* fresh = nullptr;
        // Runs while the destructor is already waiting in the main thread. gLink is still usable
        // here because the object may not go away before this callback returns.
        gLateOpen = gLink->InitializeAppContext("127.0.0.1", static_cast<short>(gPort), "", 0, true,
                                                &fresh, "/", OnReply, false);
        gCallbackDone = true;
    }
    return 0;
}

TEST_F(LinkCoreTest, TheDestructorWaitsForRunningCallbacksAndOpensNothingMeanwhile) {
    FakeServer server;
    auto link = std::make_unique<LinkCore>();
    gLink = link.get();
    gPort = server.port();
    void* ctx = nullptr;
    ASSERT_EQ(link->InitializeAppContext("127.0.0.1", static_cast<short>(server.port()), "", 0,
                                         true, &ctx, "/", SlowCallback, false),
              0);
    ASSERT_TRUE(server.WaitConnections(1));
    server.Send(0, FrameKind::Reply, Bytes("SYSPRMRP"));
    for (int i = 0; i < 300 && !gInCallback; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Makes sure the callback is in its sleep before the link is destroyed; otherwise the test
    // would prove nothing about waiting.
    ASSERT_TRUE(gInCallback);
    // Has to block until SlowCallback returns, and the check that follows sees whether it did.
    link.reset();
    EXPECT_TRUE(gCallbackDone);
    // The initial -1 would pass as well, but gCallbackDone is set after the late open, so the
    // value checked here is that call's result.
    EXPECT_NE(gLateOpen, 0);
    // The count stays at one greeting, which shows that the late open did not reach the server.
    EXPECT_FALSE(server.WaitConnections(2, 200));
    EXPECT_EQ(gReplies.Count(-1000), 0u);
    gLink = nullptr;
}

TEST_F(LinkCoreTest, OversizeReplyBecomesMinus202AndTheContextStays) {
    FakeServer server;
    LinkCore link;
    Open(link, server);
    ASSERT_TRUE(server.WaitConnections(1));
    // The callback takes the length as a short, so 32767 bytes is the most it can describe. A
    // reply of 40000 is replaced by the code -202 with no data, and the next one, exactly at the
    // limit, shows that the connection is still in use.
    server.Send(0, FrameKind::Reply, std::vector<uint8_t>(40000, 'x'));
    server.Send(0, FrameKind::Reply, std::vector<uint8_t>(32767, 'y'));
    ASSERT_TRUE(gReplies.WaitCount(2));
    const auto all = gReplies.All();
    EXPECT_EQ(all[0].length, -202);
    EXPECT_TRUE(all[0].bytes.empty());
    EXPECT_EQ(all[1].length, 32767);
    EXPECT_TRUE(Logged(platform::LogLevel::Err, "40000 bytes dropped"));
}

TEST_F(LinkCoreTest, GarbledFramesCloseTheConnectionAsALoss) {
    const std::vector<std::vector<uint8_t>> garbage = {
        {0, 0, 0, 1, 0x82},              // length below 4
        {0x7F, 0xFF, 0xFF, 0xFF, 0x82},  // length above 1 MiB
    };
    for (const auto& bytes : garbage) {
        // The recorder is shared by both rounds, so a report from the first would otherwise
        // satisfy the wait in the second.
        gReplies.Clear();
        FakeServer server;
        LinkCore link;
        Open(link, server);
        ASSERT_TRUE(server.WaitConnections(1));
        server.SendRaw(0, bytes);
        ASSERT_TRUE(gReplies.WaitCount(1));
        // A broken stream cannot be brought back into step, so the link gives it up and reports
        // the code for a lost persistent context.
        EXPECT_EQ(gReplies.All()[0].length, -1000);
        EXPECT_TRUE(server.WaitClosed(0));
    }
}

TEST_F(LinkCoreTest, StatusInjectionReachesTheChosenCallback) {
    FakeServer server;
    LinkCore link;
    void* ctx = Open(link, server);
    ASSERT_TRUE(server.WaitConnections(1));
    // Registers OnNote, which the flagged status and the notification below depend on.
    ASSERT_EQ(link.CallNotification(ctx, OnNote), 0);
    Frame f;
    ASSERT_TRUE(server.WaitFrame(FrameKind::NotifyOn, f));
    // Without the flag a status goes to the reply callback; with kStatusToNotify it goes to the
    // notification callback, where it keeps its place ahead of the notification sent after it.
    server.Send(0, FrameKind::Status, pelk::wire::StatusPayload(-101));
    server.Send(0, FrameKind::Status, pelk::wire::StatusPayload(-202), pelk::wire::kStatusToNotify);
    server.Send(0, FrameKind::Notification, Bytes("NOTIFREP"));
    ASSERT_TRUE(gReplies.WaitCount(1));
    ASSERT_TRUE(gNotes.WaitCount(2));
    EXPECT_EQ(gReplies.All()[0].length, -101);
    const auto notes = gNotes.All();
    EXPECT_EQ(notes[0].length, -202);
    EXPECT_EQ(notes[1].bytes, Bytes("NOTIFREP"));
}

TEST_F(LinkCoreTest, CallNotificationWithoutAckFails) {
    FakeServer server;
    server.SetAutoAck(false);
    LinkCore link;
    void* ctx = Open(link, server);
    // The server receives the request but holds back its ACK, so the call gives up and returns
    // 100.
    EXPECT_EQ(link.CallNotification(ctx, OnNote), 100);
}

TEST_F(LinkCoreTest, BroadcastJoinDeliversBlocksAndLeaveCloses) {
    FakeServer server;
    LinkCore link;
    ASSERT_EQ(link.InitBroadcast(nullptr, "127.0.0.1", "", static_cast<short>(server.port()),
                                 OnBcast, false),
              0);
    ASSERT_TRUE(server.WaitConnections(1));
    server.Send(0, FrameKind::Bcast, Bytes("NSTKINF-block"));
    // A reply has no place on a broadcast connection. Two blocks are awaited, and the second must
    // be the one sent after this frame.
    server.Send(0, FrameKind::Reply, Bytes("ignored"));
    server.Send(0, FrameKind::Bcast, Bytes("second"));
    ASSERT_TRUE(gBcasts.WaitCount(2));
    EXPECT_EQ(gBcasts.All()[0].bytes, Bytes("NSTKINF-block"));
    EXPECT_EQ(gBcasts.All()[1].bytes, Bytes("second"));
    EXPECT_EQ(link.UNInitBroadcast(nullptr, "", "", 0, OnBcast, false), 0);
    EXPECT_TRUE(server.WaitClosed(0));
    // Leaving when nothing is joined also succeeds, so a caller may leave twice.
    EXPECT_EQ(link.UNInitBroadcast(nullptr, "", "", 0, OnBcast, false), 0);
    uint16_t closedPort = 0;
    {
        FakeServer gone;
        closedPort = gone.port();
    }
    EXPECT_EQ(link.InitBroadcast(nullptr, "", "", static_cast<short>(closedPort), OnBcast, false),
              100);
}

// A block still being handed over when the broadcast is left: the leave returns once it is
// done, and nothing more is handed over (the program's end takes down what the callback uses).
std::atomic<bool> gBlockInHand{false};
std::atomic<bool> gBlockDone{false};
std::atomic<int> gBlocksAfterLeave{0};
std::atomic<bool> gLeft{false};
int SlowBcast(void* ctx, unsigned char* data, short len) {
    // The test sets gLeft after the leave has returned, so a call that gets here later was handed
    // over too late.
    if (gLeft) {
        ++gBlocksAfterLeave;
    }
    // The exchange lets just the first block sleep; the ones after it pass straight through.
    if (len > 0 && !gBlockInHand.exchange(true)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        gBlockDone = true;
    }
    return OnBcast(ctx, data, len);
}

TEST_F(LinkCoreTest, LeavingTheBroadcastWaitsForTheBlockInHandAndHandsOverNoMore) {
    FakeServer server;
    LinkCore link;
    ASSERT_EQ(link.InitBroadcast(nullptr, "127.0.0.1", "", static_cast<short>(server.port()),
                                 SlowBcast, false),
              0);
    ASSERT_TRUE(server.WaitConnections(1));
    // With the first block held for 300 ms, the others pile up behind it, so a link that went on
    // delivering after the leave would show up in the counter.
    for (int i = 0; i < 20; ++i) {
        server.Send(0, FrameKind::Bcast, Bytes("block"));
    }
    for (int i = 0; i < 300 && !gBlockInHand; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(gBlockInHand);
    EXPECT_EQ(link.UNInitBroadcast(nullptr, "", "", 0, SlowBcast, false), 0);
    EXPECT_TRUE(gBlockDone) << "the leave returned while a block was still being handed over";
    gLeft = true;
    // Time for a block that wrongly follows the leave to reach the callback.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(gBlocksAfterLeave, 0);
}

TEST_F(LinkCoreTest, ALostBroadcastIsReportedOnceAsMinus2000AndALeaveIsNot) {
    FakeServer server;
    LinkCore link;
    // The second join comes without a leave, so it has to replace the first connection, which the
    // server sees as index 0 closing.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(link.InitBroadcast(nullptr, "127.0.0.1", "", static_cast<short>(server.port()),
                                     OnBcast, false),
                  0);
    }
    ASSERT_TRUE(server.WaitConnections(2));
    // The second join replaced the first: that is no loss.
    ASSERT_TRUE(server.WaitClosed(0));
    server.Drop(1);
    ASSERT_TRUE(gBcasts.WaitCount(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // One report in all covers both events: the replaced connection gave none, and the dropped one
    // gave -2000.
    ASSERT_EQ(gBcasts.All().size(), 1u);
    EXPECT_EQ(gBcasts.All()[0].length, -2000);
    EXPECT_TRUE(gBcasts.All()[0].bytes.empty());

    // Joined again and left: nothing more is told.
    ASSERT_EQ(link.InitBroadcast(nullptr, "127.0.0.1", "", static_cast<short>(server.port()),
                                 OnBcast, false),
              0);
    // The server counts greetings from its start, so this third join is number 3 and has index 2.
    ASSERT_TRUE(server.WaitConnections(3));
    EXPECT_EQ(link.UNInitBroadcast(nullptr, "", "", 0, OnBcast, false), 0);
    EXPECT_TRUE(server.WaitClosed(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(gBcasts.All().size(), 1u);
}

TEST_F(LinkCoreTest, ConcurrentSendersNeverInterleaveFrames) {
    FakeServer server;
    LinkCore link;
    void* ctx = Open(link, server);
    ASSERT_TRUE(server.WaitConnections(1));
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread has its own length and letter: thread 2 sends 1002 times 'c'. A frame
            // that mixes two senders then fails the size or the letter check.
            std::vector<uint8_t> msg(1000 + t, static_cast<uint8_t>('a' + t));
            for (int i = 0; i < kEach; ++i) {
                link.SendMessageA(ctx, 'N', 'N', msg.data(), static_cast<short>(msg.size()),
                                  OnReply);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // All 800 frames must arrive. They may come in any order across threads, so the sender is
    // worked out from the first byte.
    for (int i = 0; i < kThreads * kEach; ++i) {
        Frame f;
        ASSERT_TRUE(server.WaitFrame(FrameKind::Request, f));
        ASSERT_GE(f.payload.size(), 1000u);
        const int t = f.payload[0] - 'a';
        ASSERT_EQ(f.payload.size(), 1000u + t);
        EXPECT_EQ(std::count(f.payload.begin(), f.payload.end(), f.payload[0]),
                  static_cast<long>(f.payload.size()));
    }
}

TEST_F(LinkCoreTest, ASendToAServerThatStopsReadingTimesOutAndIsReportedAsALoss) {
    // The variable is needed only around Open: the 300 ms still apply to the sends after it is
    // unset again.
    setenv("PELK_SEND_TIMEOUT_MS", "300", 1);
    FakeServer server;
    // Has to come before Open, since it shrinks the receive buffer that new connections inherit.
    server.SetStallAfterHello(true);
    LinkCore link;
    void* ctx = Open(link, server);
    unsetenv("PELK_SEND_TIMEOUT_MS");
    ASSERT_TRUE(server.WaitConnections(1));

    // Order entry fills the connection until a send gives up; a second order on another thread
    // is never held beyond that.
    using Clock = std::chrono::steady_clock;
    // The atomic flag lets the main loop see the end of the filling. rc and failedSend are plain
    // because they are read only after the join.
    std::atomic<bool> filling{true};
    int rc = linkcore::kOk;
    Clock::duration failedSend{};
    std::thread filler([&] {
        std::vector<uint8_t> big(32000, 'o');
        // Up to 4000 messages of 32000 bytes make 128 MB, far more than the socket buffers take
        // while the server is not reading.
        for (int i = 0; i < 4000 && rc == linkcore::kOk; ++i) {
            const auto start = Clock::now();
            rc = link.SendMessageA(ctx, 'N', 'N', big.data(), static_cast<short>(big.size()),
                                   OnReply);
            // Overwritten by each send, so after the loop it holds the time of the one that
            // failed.
            failedSend = Clock::now() - start;
        }
        filling = false;
    });
    auto msg = Bytes("EQORADRQ");
    Clock::duration longestOrder{};
    while (filling) {
        const auto start = Clock::now();
        // The result is not checked, because orders start to fail once the filler's time-out has
        // ended the connection. Only the time spent matters here.
        link.SendMessageA(ctx, 'N', 'N', msg.data(), 8, OnReply);
        longestOrder = std::max(longestOrder, Clock::now() - start);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    filler.join();

    EXPECT_EQ(rc, linkcore::kSendFailed);
    // A little below the 300 ms set above, to allow for imprecise timing; it still proves that the
    // send waited instead of failing at once.
    EXPECT_GE(failedSend, std::chrono::milliseconds(250));
    EXPECT_LT(failedSend, std::chrono::seconds(3));
    EXPECT_LT(longestOrder, std::chrono::seconds(3));
    EXPECT_TRUE(Logged(platform::LogLevel::Err, "timed out after 300 ms"));
    ASSERT_TRUE(gReplies.WaitCount(1));
    // Two threads were sending, yet the loss may be reported just once.
    EXPECT_EQ(gReplies.Count(linkcore::kPersistentLost), 1u);
    EXPECT_NE(link.SendMessageA(ctx, 'N', 'N', msg.data(), 8, OnReply), 0);

    // The link itself stays usable: a new context to a server that reads works at once.
    FakeServer other;
    void* next = Open(link, other);
    EXPECT_EQ(link.SendMessageA(next, 'N', 'N', msg.data(), 8, OnReply), 0);
    Frame f;
    EXPECT_TRUE(other.WaitFrame(FrameKind::Request, f));
}

}  // namespace

TEST(ReadSpin, OnByDefaultForLoopbackOnlyAndSetByTheEnvironment) {
    // Serves only as a loopback peer for the client socket; no frames are exchanged.
    FakeServer server;
    auto client = pelk::wire::ConnectTcp("127.0.0.1", server.port(), 2000);
    ASSERT_TRUE(client.valid());
    unsetenv("PELK_READ_SPIN_US");
    EXPECT_EQ(pelk::wire::ReadSpinMicros(client.fd()), pelk::wire::kLoopbackSpinMicros);
    EXPECT_EQ(pelk::wire::ReadSpinMicros(-1), 0);  // no peer known: never
    EXPECT_EQ(pelk::wire::ReadSpinMicros(client.fd(), 300), 300) << "a server's own length";
    EXPECT_EQ(pelk::wire::ReadSpinMicros(-1, 300), 0);
    // Whole numbers from 0 to 1000 are taken as they are. 1001, a negative value or trailing
    // letters give 0, which turns the spin off.
    const std::pair<const char*, int> cases[] = {{"0", 0},    {"200", 200}, {"1000", 1000},
                                                 {"1001", 0}, {"-5", 0},    {"20us", 0}};
    for (const auto& [text, micros] : cases) {
        setenv("PELK_READ_SPIN_US", text, 1);
        EXPECT_EQ(pelk::wire::ReadSpinMicros(client.fd()), micros) << text;
        // The variable also wins over the length passed by the caller: with "0" set, the 300 asked
        // for here becomes 0.
        EXPECT_EQ(pelk::wire::ReadSpinMicros(client.fd(), 300), micros) << "set for every peer";
    }
    unsetenv("PELK_READ_SPIN_US");
}

// A read spin on a core another thread wants ends at the first yield that comes back late and
// keeps the next spins off for a while (the bytes then wake a sleeping reader at once); bytes
// that wait and the end of the stream end a spin at once.
TEST(ReadSpin, ACoreWantedByAnotherThreadEndsTheSpinAndPausesTheNext) {
    using Clock = std::chrono::steady_clock;
    // Gives steady-clock time in nanoseconds, the unit and clock in which noSpinUntil is kept.
    const auto nowNs = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count();
    };
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    constexpr long kNothing = pelk::wire::SharedSocket::kReadTimedOut;
    int64_t noSpinUntil = 0;
    char byte = 0;
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    // The spin length is in microseconds, so 2'000'000 allows two seconds. A waiting byte is
    // returned without a pause being set, so noSpinUntil stays 0.
    EXPECT_EQ(pelk::wire::SpinRead(fds[0], &byte, 1, 2'000'000, noSpinUntil), 1);
    EXPECT_EQ(byte, 'x');
    EXPECT_EQ(noSpinUntil, 0);

    // This thread and a busy one on this thread's core: every yield hands the core over.
    cpu_set_t saved;
    // Kept so that the thread can go back to its former cores; later tests in this process would
    // otherwise stay pinned to one.
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    std::thread busy([&] {
        sched_setaffinity(0, sizeof one, &one);
        // Set after the thread has pinned itself, so the spin below starts with the competitor
        // already on this core.
        running = true;
        while (!stop) {
        }
    });
    while (!running) {
        std::this_thread::yield();
    }
    const int64_t startNs = nowNs();
    const auto start = Clock::now();
    const long got = pelk::wire::SpinRead(fds[0], &byte, 1, 2'000'000, noSpinUntil);
    const auto took = Clock::now() - start;
    stop = true;
    busy.join();
    sched_setaffinity(0, sizeof saved, &saved);
    EXPECT_EQ(got, kNothing);
    EXPECT_LT(took, std::chrono::seconds(1)) << "the 2 s spin ran on";
    // The spin ended because of the competing thread, so it must have moved the pause to a time
    // after its start.
    EXPECT_GT(noSpinUntil, startNs);

    // Paused: a spin does not start, whatever it was asked for.
    noSpinUntil = nowNs() + 60'000'000'000;
    const auto again = Clock::now();
    // The pause set above lies 60 seconds ahead, so this must return without spinning although two
    // seconds were asked for.
    EXPECT_EQ(pelk::wire::SpinRead(fds[0], &byte, 1, 2'000'000, noSpinUntil), kNothing);
    EXPECT_LT(Clock::now() - again, std::chrono::milliseconds(500));

    // The end of the stream ends a spin at once.
    close(fds[1]);
    // Lifts the pause; with it in force the spin would not start and the end of the stream would
    // go unseen.
    noSpinUntil = 0;
    EXPECT_EQ(pelk::wire::SpinRead(fds[0], &byte, 1, 2'000'000, noSpinUntil), 0);
    close(fds[0]);
}

// The reader polls only briefly before each sleep while an answer is owed: a request that is
// never answered, with frames waking the reader meanwhile, costs no more than a spin per wake.
TEST_F(LinkCoreTest, AnUnansweredRequestCostsAtMostOneShortSpinPerWake) {
    // Sets 1000 microseconds, the longest spin the variable accepts, so that the cost per wake is
    // as high as it can be.
    setenv("PELK_READ_SPIN_US", "1000", 1);
    FakeServer server;
    LinkCore link;
    void* ctx = Open(link, server);
    unsetenv("PELK_READ_SPIN_US");
    ASSERT_TRUE(server.WaitConnections(1));
    // Notifications serve as the wake-ups below, so their callback must be registered first.
    ASSERT_EQ(link.CallNotification(ctx, OnNote), 0);
    auto msg = Bytes("EQORADRQ-body");
    ASSERT_EQ(link.SendMessageA(ctx, 'N', 'N', msg.data(), static_cast<short>(msg.size()), OnReply),
              0);
    Frame f;
    ASSERT_TRUE(server.WaitFrame(FrameKind::Request, f));

    // Measures the CPU time of the whole process, the fake server's threads included, so sleeping
    // costs nothing and a spinning reader shows.
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    constexpr int kWakes = 10;
    const auto cpuBefore = cpuNow();
    for (int i = 0; i < kWakes; ++i) {
        server.Send(0, FrameKind::Notification, Bytes("NOTE"));
        // The gap is far longer than one spin, so the reader is asleep again before the next frame
        // wakes it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ASSERT_TRUE(gNotes.WaitCount(kWakes));
    const auto spent = cpuNow() - cpuBefore;
    // A reader that kept spinning would spend the whole 300 ms; ten spins are 10 ms at most.
    EXPECT_LT(spent, std::chrono::milliseconds(150));
}
