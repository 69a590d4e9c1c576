#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/socket.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

using pelk::testing::CallbackRecorder;

CallbackRecorder gReplies;
CallbackRecorder gNotes;
CallbackRecorder gBcasts;
constexpr LinkCallback OnReply = pelk::testing::Record<gReplies>;
constexpr LinkCallback OnNote = pelk::testing::Record<gNotes>;
constexpr LinkCallback OnBcast = pelk::testing::Record<gBcasts>;

// A request message: header with the code and the session context, then the body.
std::vector<uint8_t> Message(std::string_view code, std::string_view context = {},
                             std::string_view body = "body") {
    ReplyFields f;
    f.code = std::string(code);
    f.sessionContext = std::string(context);
    f.senderSubId = "USER1";
    return BuildMessage(f, std::vector<uint8_t>(body.begin(), body.end()));
}

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReplies.Clear();
        gNotes.Clear();
        gBcasts.Clear();
        Options o;
        o.seed = 7;
        o.log = [this](std::string_view line) {
            const std::lock_guard lock(logMutex_);
            log_.emplace_back(line);
        };
        sim_ = std::make_unique<Simulator>(o);
        // TESTREQQ answers TESTREQP with the request's body.
        sim_->Handle("TESTREQQ", [](Request& r) {
            r.Reply(r.BuildReply("TESTREQP", r.message().subspan(hdr::kSize)));
        });
        std::string error;
        ASSERT_TRUE(sim_->Start(&error)) << error;
    }

    void* Open(bool persistent = true, uint16_t port = 0) {
        void* ctx = nullptr;
        const auto p = static_cast<short>(port != 0 ? port : sim_->ports().primary);
        const int rc = persistent ? link_.InitializeAppContext("127.0.0.1", p, "", 0, true, &ctx,
                                                               "/", OnReply, false)
                                  : link_.InitializeNPAppContext("127.0.0.1", p, "", 0, true, &ctx,
                                                                 "/", OnReply, false, 0);
        EXPECT_EQ(rc, 0);
        return ctx;
    }
    void Send(void* ctx, const std::vector<uint8_t>& m, char mode1 = 'N') {
        auto copy = m;
        ASSERT_EQ(link_.SendMessageA(ctx, mode1, 'N', copy.data(), static_cast<short>(copy.size()),
                                     OnReply),
                  0);
    }
    std::string Cmd(std::string_view line) { return sim_->Command(line); }

    // Lines of the simulator's log that contain the text.
    size_t LoggedWith(const std::string& text) {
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
    EXPECT_EQ(ReadI32(reply, hdr::kMsgLength), static_cast<int32_t>(reply.size()));
    EXPECT_EQ(ReadText(reply, hdr::kSenderSubId, 12), "USER1");
    EXPECT_EQ(std::string(reply.begin() + hdr::kSize, reply.end()), "hello");
    EXPECT_TRUE(sim_->WaitRequests("TESTREQQ", 1, 2000));
}

TEST_F(SimulatorTest, ASessionSurvivesReconnectionAndNotificationsFollowTheNewestConnection) {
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
    ASSERT_TRUE(gReplies.WaitCount(2));
    Send(first, Message("TESTREQQ", session->context), 'Y');
    ASSERT_TRUE(gReplies.WaitCount(4));
    EXPECT_EQ(MessageCode(gReplies.All()[3].bytes), "NOTIFREP");

    // Reconnect: the new connection binds to the same session and gets the pushed ones.
    EXPECT_EQ(Cmd("inject drop persistent"), "ok 1");
    ASSERT_TRUE(gReplies.WaitCount(5));
    EXPECT_EQ(gReplies.All()[4].length, -1000);
    void* second = Open();
    ASSERT_EQ(link_.CallNotification(second, OnNote), 0);
    Send(second, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(6));
    EXPECT_EQ(Cmd("set notify push"), "ok");
    sim_->Notify(session, Message("NOTIFREP", session->context, "n2"));
    ASSERT_TRUE(gNotes.WaitCount(1));
    const auto pushed = gNotes.All()[0];
    EXPECT_EQ(pushed.context, second);
    EXPECT_EQ(std::string(pushed.bytes.end() - 2, pushed.bytes.end()), "n2");
    EXPECT_EQ(sim_->Sessions().size(), 1u);
    // Frames are logged by code and session number, never with the session's context.
    EXPECT_GT(LoggedWith("session 1"), 0u);
    EXPECT_EQ(LoggedWith(session->context), 0u);
}

TEST_F(SimulatorTest, ForcedLogoffIsSentOnceAndEndsTheSession) {
    const auto session = sim_->CreateSession("USER1");
    void* ctx = Open();
    Send(ctx, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(Cmd("inject forcelogoff"), "ok");
    Send(ctx, Message("TESTREQQ", session->context));
    Send(ctx, Message("TESTREQQ", session->context));
    ASSERT_TRUE(gReplies.WaitCount(3));
    const auto all = gReplies.All();
    EXPECT_EQ(ReadI32(all[1].bytes, hdr::kResponseCode), 1002);
    EXPECT_EQ(ReadI32(all[2].bytes, hdr::kResponseCode), 0);
    EXPECT_EQ(SessionContextOf(all[2].bytes), "");
    EXPECT_TRUE(sim_->Sessions().empty());
}

TEST_F(SimulatorTest, RefusedPortsAreUnreachableUntilAcceptedAgain) {
    EXPECT_EQ(Cmd("set port.primary refuse"), "ok");
    void* ctx = nullptr;
    EXPECT_EQ(link_.InitializeAppContext("127.0.0.1", static_cast<short>(sim_->ports().primary), "",
                                         0, true, &ctx, "/", OnReply, false),
              100);
    Open(true, sim_->ports().backup);  // the backup still takes contexts
    EXPECT_EQ(Cmd("set port.primary accept"), "ok");
    Open();
    EXPECT_TRUE(sim_->WaitConnections(Channel::Persistent, 2, 2000));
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
    ASSERT_TRUE(gReplies.WaitCount(3));
    ASSERT_TRUE(gNotes.WaitCount(1));
    EXPECT_EQ(gNotes.All()[0].length, -202);
    EXPECT_EQ(gReplies.Count(-101), 1u);
    EXPECT_EQ(gReplies.Count(-300), 1u);
    EXPECT_EQ(gReplies.Count(-202), 1u);  // the oversize reply
    EXPECT_EQ(Cmd("inject drop nonpersistent"), "ok 1");
    ASSERT_TRUE(gReplies.WaitCount(4));
    EXPECT_EQ(gReplies.All()[3].length, -2000);
    EXPECT_EQ(gReplies.All()[3].context, n);
}

TEST_F(SimulatorTest, DelayedAndDroppedRequests) {
    void* ctx = Open();
    EXPECT_EQ(Cmd("set drop TESTREQQ"), "ok");
    Send(ctx, Message("TESTREQQ"));
    ASSERT_TRUE(sim_->WaitRequests("TESTREQQ", 1, 2000));
    EXPECT_FALSE(gReplies.WaitCount(1, 100));
    EXPECT_EQ(Cmd("set drop TESTREQQ off"), "ok");
    EXPECT_EQ(Cmd("set delay TESTREQQ 300"), "ok");
    const auto start = std::chrono::steady_clock::now();
    Send(ctx, Message("TESTREQQ"));
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    // The simulator's clock brings delayed work forward.
    EXPECT_EQ(Cmd("set delay TESTREQQ 60000"), "ok");
    Send(ctx, Message("TESTREQQ"));
    ASSERT_TRUE(sim_->WaitRequests("TESTREQQ", 3, 2000));
    EXPECT_EQ(Cmd("clock advance 60000"), "ok");
    EXPECT_TRUE(gReplies.WaitCount(2));
}

TEST_F(SimulatorTest, BroadcastBlocksReachEveryJoinedClient) {
    ASSERT_EQ(link_.InitBroadcast(nullptr, "", "", static_cast<short>(sim_->ports().broadcast),
                                  OnBcast, false),
              0);
    EXPECT_EQ(Cmd("inject bcast 4e53544b494e46"), "ok");
    ASSERT_TRUE(gBcasts.WaitCount(1));
    const auto block = gBcasts.All()[0].bytes;
    EXPECT_EQ(std::string(block.begin(), block.end()), "NSTKINF");
    EXPECT_EQ(Cmd("inject bcast 4g").rfind("error", 0), 0u);
}

TEST_F(SimulatorTest, ControlPortSpeaksTheSameCommands) {
    void* ctx = Open();
    Send(ctx, Message("TESTREQQ"));
    ASSERT_TRUE(gReplies.WaitCount(1));
    wire::Socket s = wire::ConnectTcp("127.0.0.1", sim_->ports().control, 2000);
    ASSERT_TRUE(s.valid());
    const std::string cmd = "expect TESTREQQ 1000\nstate dump counters\nbogus\n";
    ASSERT_TRUE(wire::WriteAll(s.fd(), cmd.data(), cmd.size()));
    std::string got;
    char buf[512];
    while (got.find("unknown command") == std::string::npos) {
        ASSERT_TRUE(wire::WaitReadable(s.fd(), 3000));
        const long n = wire::ReadSome(s.fd(), buf, sizeof buf);
        ASSERT_GT(n, 0);
        got.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, "ok\nrequests TESTREQQ 1\nok\nerror: unknown command bogus\n");
}

TEST_F(SimulatorTest, ScenarioFilesStopAtTheFirstErrorAndNameIt) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("pelksim-scenario-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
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
    std::ofstream(file) << "# demo\nport.primary = 47100\nport.web=47105 # web\nseed = 42\n";
    Options o;
    std::string error;
    ASSERT_TRUE(ReadConfigFile(file, o, &error)) << error;
    EXPECT_EQ(o.ports.primary, 47100);
    EXPECT_EQ(o.ports.web, 47105);
    EXPECT_EQ(o.seed, 42u);
    std::ofstream(file) << "port.primary = 70000\n";
    EXPECT_FALSE(ReadConfigFile(file, o, &error));
    std::ofstream(file) << "colour = blue\n";
    EXPECT_FALSE(ReadConfigFile(file, o, &error));
    std::filesystem::remove(file);
}

TEST(SimulatorSeed, SameSeedSameSessionContexts) {
    Options o;
    o.seed = 99;
    Simulator a(o);
    Simulator b(o);
    o.seed = 100;
    Simulator c(o);
    const auto ca = a.CreateSession("u")->context;
    EXPECT_EQ(ca, b.CreateSession("u")->context);
    EXPECT_NE(ca, c.CreateSession("u")->context);
}

}  // namespace
}  // namespace pelk::sim

namespace pelk::sim {
namespace {

TEST(SimulatorUdp, BroadcastBlocksAlsoGoToTheUdpGroupWhereTheHostAllowsIt) {
    Options o;
    o.controlPort = false;
    o.udpGroup = "239.255.71.1:" + std::to_string(40000 + ::getpid() % 20000);
    Simulator sim(o);
    ASSERT_TRUE(sim.Start());
    ::setenv("PELK_BCAST", "udp", 1);
    LinkCore link;
    const auto port = static_cast<short>(std::stoi(o.udpGroup.substr(o.udpGroup.find(':') + 1)));
    const int rc = link.InitBroadcast(nullptr, "127.0.0.1", "239.255.71.1", port, OnBcast, true);
    ::unsetenv("PELK_BCAST");
    if (rc != 0) {
        GTEST_SKIP() << "this host does not join multicast groups";
    }
    gBcasts.Clear();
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
