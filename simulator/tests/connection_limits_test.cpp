// pelksim's ports against unlucky and hostile clients: a failed accept (no descriptor left) is
// logged once and the port accepts again; a connection that stalls before its first frame or
// request, or in the middle of one, is closed after a few seconds, while a quiet one that has
// greeted stays; and a port holds a bounded number of connections.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../src/core/listen.h"
#include "pelk/linkcore/frame.h"
#include "pelk/linkcore/socket.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/http_get.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/eventually.h"

namespace pelk::sim {
namespace {

using namespace std::chrono_literals;

// pelksim's log lines as the test reads them. A plain type of its own: one test runs the process
// out of descriptors, and the undefined-behaviour checker's look at a polymorphic object (the
// fixture) then needs a descriptor it cannot get and reports a false fault.
struct LogLines {
    std::mutex mutex;
    std::vector<std::string> lines;

    void Add(std::string_view line) {
        const std::lock_guard lock(mutex);
        lines.emplace_back(line);
    }
    size_t With(const std::string& text) {
        const std::lock_guard lock(mutex);
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.find(text) != std::string::npos;
        }));
    }
};

class SimulatorConnections : public ::testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.seed = 7;
        o.log = [log = &log_](std::string_view line) { log->Add(line); };
        sim_ = std::make_unique<Simulator>(o);
        sim_->Handle("TESTREQQ", [](Request& r) {
            r.Reply(r.BuildReply("TESTREQP", r.message().subspan(hdr::kSize)));
        });
        std::string error;
        ASSERT_TRUE(sim_->Start(&error)) << error;
    }

    void TearDown() override {
        if (HasFailure()) {
            const std::lock_guard lock(log_.mutex);
            for (const auto& line : log_.lines) {
                std::fprintf(stderr, "pelksim: %s\n", line.c_str());
            }
        }
    }

    size_t LoggedWith(const std::string& text) { return log_.With(text); }

    static wire::Socket Connect(uint16_t port) { return wire::ConnectTcp("127.0.0.1", port, 2000); }
    static bool Write(const wire::Socket& s, const std::vector<uint8_t>& bytes) {
        return wire::WriteAll(s.fd(), bytes.data(), bytes.size());
    }
    // The next frame the server sends on the connection; kind 0 when none comes in time.
    static wire::Frame NextFrame(const wire::Socket& s, int timeoutMs = 3000) {
        wire::FrameReader reader;
        wire::Frame f{};
        uint8_t byte = 0;
        while (wire::WaitReadable(s.fd(), timeoutMs) && wire::ReadSome(s.fd(), &byte, 1) == 1) {
            reader.Feed({&byte, 1});
            if (reader.Next(f) == wire::FrameReader::Result::Frame) {
                return f;
            }
        }
        return wire::Frame{};
    }
    // A connection that has greeted as the kind of context and been welcomed.
    static wire::Socket Greeted(uint16_t port, char kind) {
        wire::Socket s = Connect(port);
        EXPECT_TRUE(
            Write(s, wire::EncodeFrame(wire::FrameKind::Hello, wire::HelloPayload(kind, "/"))));
        EXPECT_EQ(NextFrame(s).kind, wire::FrameKind::Welcome);
        return s;
    }
    static std::vector<uint8_t> TestRequest() {
        ReplyFields f;
        f.code = "TESTREQQ";
        f.senderSubId = "USER1";
        const std::string body = "quiet";
        return wire::EncodeFrame(wire::FrameKind::Request,
                                 BuildMessage(f, std::vector<uint8_t>(body.begin(), body.end())));
    }
    // Whether the server ends the connection within the time (what it sends first is passed over).
    static bool Closed(const wire::Socket& s, std::chrono::milliseconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        char buf[512];
        while (std::chrono::steady_clock::now() < until) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (!wire::WaitReadable(s.fd(), static_cast<int>(std::max<int64_t>(1, left.count())))) {
                return false;
            }
            if (wire::ReadSome(s.fd(), buf, sizeof buf) <= 0) {
                return true;
            }
        }
        return false;
    }
    // A control client's answer to its token line.
    std::string ControlAnswer() const {
        wire::Socket s = Connect(sim_->ports().control);
        const std::string token = sim_->ControlToken() + "\n";
        EXPECT_TRUE(wire::WriteAll(s.fd(), token.data(), token.size()));
        std::string got;
        char c = 0;
        while (got.find('\n') == std::string::npos && wire::WaitReadable(s.fd(), 3000) &&
               wire::ReadSome(s.fd(), &c, 1) == 1) {
            got += c;
        }
        return got;
    }

    LogLines log_;
    std::unique_ptr<Simulator> sim_;
};

// The highest descriptor number open now, plus one.
int DescriptorsInUse() {
    int top = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        return -1;
    }
    while (const dirent* e = ::readdir(dir)) {
        top = std::max(top, std::atoi(e->d_name) + 1);
    }
    ::closedir(dir);
    return top;
}

// With every descriptor of the process taken, each port's accept fails: that is logged once
// with the port and the reason, and once descriptors are free again every port accepts again,
// the connections that waited meanwhile and new ones.
TEST_F(SimulatorConnections, AFailedAcceptIsLoggedOnceAndThePortAcceptsAgain) {
    const Ports& p = sim_->ports();
    const std::vector<std::pair<std::string, uint16_t>> ports = {
        {"primary", p.primary}, {"broadcast", p.broadcast}, {"web", p.web}, {"control", p.control}};
    // Every port is up and accepting first.
    ASSERT_EQ(ControlAnswer(), "ok\n");
    Greeted(p.primary, wire::kPersistent);
    Greeted(p.broadcast, wire::kBroadcast);
    ASSERT_NE(HttpGet(p.web, "/").status, 0);
    // The clients' sockets are made before the descriptors run out; connecting takes none. Two
    // to each port: an accept already waiting holds a descriptor for the first.
    std::vector<wire::Socket> waiting;
    for (size_t i = 0; i < 2 * ports.size(); ++i) {
        waiting.emplace_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        ASSERT_TRUE(waiting.back().valid());
    }
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const int inUse = DescriptorsInUse();
    ASSERT_GT(inUse, 0);
    rlimit low = before;
    low.rlim_cur = static_cast<rlim_t>(inUse + 8);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> filler;
    for (int fd = ::dup(waiting[0].fd()); fd >= 0; fd = ::dup(waiting[0].fd())) {
        filler.push_back(fd);
    }
    const int filled = errno;
    const auto freeAgain = [&] {
        for (const int fd : filler) {
            ::close(fd);
        }
        filler.clear();
        return ::setrlimit(RLIMIT_NOFILE, &before) == 0;
    };
    if (filled != EMFILE) {
        freeAgain();
        FAIL() << "the descriptors did not run out: " << std::strerror(filled);
    }
    for (size_t i = 0; i < waiting.size(); ++i) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(ports[i / 2].second);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(waiting[i].fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to), 0)
            << ports[i / 2].first;
    }
    LogLines& log = log_;
    const bool failed = pelk::testing::Eventually(
        [&] {
            return std::all_of(ports.begin(), ports.end(), [&](const auto& port) {
                return log.With("port " + std::to_string(port.second) + ": accept failed: ") > 0;
            });
        },
        5s);
    std::this_thread::sleep_for(400ms);  // several retries fail meanwhile
    ASSERT_TRUE(freeAgain());
    ASSERT_TRUE(failed) << "no accept failed";

    for (const auto& [name, port] : ports) {
        const std::string where = name + " port " + std::to_string(port);
        EXPECT_EQ(LoggedWith(where + ": accept failed: Too many open files"), 1u) << where;
        EXPECT_TRUE(pelk::testing::Eventually(
            [&] { return LoggedWith(where + ": accepting again") == 1; }, 5s))
            << where;
    }
    // The connection that waited on the trading port is served, and so is a new one of each port.
    ASSERT_TRUE(Write(waiting[1], wire::EncodeFrame(wire::FrameKind::Hello,
                                                    wire::HelloPayload(wire::kPersistent, "/"))));
    EXPECT_EQ(NextFrame(waiting[1]).kind, wire::FrameKind::Welcome);
    wire::Socket trading = Greeted(p.primary, wire::kPersistent);
    ASSERT_TRUE(Write(trading, TestRequest()));
    EXPECT_EQ(NextFrame(trading).kind, wire::FrameKind::Reply);
    Greeted(p.broadcast, wire::kBroadcast);
    EXPECT_NE(HttpGet(p.web, "/").status, 0);
    EXPECT_EQ(ControlAnswer(), "ok\n");
}

// A connection that sends nothing whole within the wait is closed: silent from the start, two
// bytes of a frame's header, half a request after its greeting, half a web request's head. A
// greeted connection that is merely quiet stays and is answered after the wait, and so is a web
// connection kept alive after a whole request.
TEST_F(SimulatorConnections, AConnectionThatStallsIsClosedAndAQuietOneStays) {
    const Ports& p = sim_->ports();
    std::vector<std::pair<std::string, wire::Socket>> stalled;
    stalled.emplace_back("silent on the trading port", Connect(p.primary));
    stalled.emplace_back("silent on the broadcast port", Connect(p.broadcast));
    stalled.emplace_back("silent on the stream port", Connect(p.stream));
    stalled.emplace_back("silent on the web port", Connect(p.web));
    stalled.emplace_back("two bytes of a header", Connect(p.nonPersistent));
    ASSERT_TRUE(Write(stalled.back().second, {0x00, 0x00}));
    stalled.emplace_back("half a request", Greeted(p.primary, wire::kPersistent));
    const std::vector<uint8_t> request = TestRequest();
    ASSERT_TRUE(Write(stalled.back().second, {request.begin(), request.begin() + 20}));
    stalled.emplace_back("half a web request's head", Connect(p.web));
    const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ASSERT_TRUE(wire::WriteAll(stalled.back().second.fd(), head.data(), head.size()));

    wire::Socket quiet = Greeted(p.primary, wire::kPersistent);
    wire::Socket listening = Greeted(p.broadcast, wire::kBroadcast);
    wire::Socket kept = Connect(p.web);
    const std::string whole = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ASSERT_TRUE(wire::WriteAll(kept.fd(), whole.data(), whole.size()));
    char answer[4096];
    ASSERT_TRUE(wire::WaitReadable(kept.fd(), 3000));
    ASSERT_GT(wire::ReadSome(kept.fd(), answer, sizeof answer), 0);

    const auto since = std::chrono::steady_clock::now();
    for (const auto& [what, s] : stalled) {
        EXPECT_TRUE(Closed(s, kWholeWait + 3s)) << what << " was not closed";
    }
    EXPECT_GE(std::chrono::steady_clock::now() - since, kWholeWait - 500ms)
        << "closed before the wait";
    std::this_thread::sleep_for(1s);

    ASSERT_TRUE(Write(quiet, request));
    EXPECT_EQ(NextFrame(quiet).kind, wire::FrameKind::Reply) << "a quiet session was closed";
    EXPECT_FALSE(Closed(listening, 100ms)) << "a quiet broadcast connection was closed";
    ASSERT_TRUE(wire::WriteAll(kept.fd(), whole.data(), whole.size()));
    ASSERT_TRUE(wire::WaitReadable(kept.fd(), 3000));
    EXPECT_GT(wire::ReadSome(kept.fd(), answer, sizeof answer), 0)
        << "a kept-alive web connection was closed";
}

// A port holds at most so many connections: one more is closed at once, saying so once in the
// log, and when one of them ends the port takes a new one again.
TEST_F(SimulatorConnections, APortHoldsABoundedNumberOfConnections) {
    const Ports& p = sim_->ports();
    const std::string whole = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // A connection the port serves and keeps: greeted, or kept alive after a whole request.
    const auto held = [&](uint16_t port) {
        if (port != p.web) {
            return Greeted(port, wire::kPersistent);
        }
        wire::Socket s = Connect(port);
        char answer[4096];
        EXPECT_TRUE(wire::WriteAll(s.fd(), whole.data(), whole.size()));
        EXPECT_TRUE(wire::WaitReadable(s.fd(), 3000));
        EXPECT_GT(wire::ReadSome(s.fd(), answer, sizeof answer), 0);
        return s;
    };
    for (const auto& [name, port] : {std::pair<std::string, uint16_t>{"primary", p.primary},
                                     std::pair<std::string, uint16_t>{"web", p.web}}) {
        std::vector<wire::Socket> all;
        for (size_t i = 0; i < kMostConnections; ++i) {
            all.push_back(held(port));
            ASSERT_TRUE(all.back().valid());
        }
        // Reset at once, it may even fail to connect.
        wire::Socket more = Connect(port);
        EXPECT_TRUE(!more.valid() || Closed(more, 10s))
            << name << ": one connection too many was held";
        EXPECT_FALSE(Closed(all.back(), 100ms)) << name;
        all.front().Close();
        // Once the server has seen it go, the port takes one again.
        EXPECT_TRUE(pelk::testing::Eventually(
            [&] {
                wire::Socket again = Connect(port);
                if (port == p.web) {
                    return wire::WriteAll(again.fd(), whole.data(), whole.size()) &&
                           !Closed(again, 200ms);
                }
                return Write(again,
                             wire::EncodeFrame(wire::FrameKind::Hello,
                                               wire::HelloPayload(wire::kPersistent, "/"))) &&
                       NextFrame(again, 1000).kind == wire::FrameKind::Welcome;
            },
            10s))
            << name << " took no connection again";
        const std::string where = name + " port " + std::to_string(port);
        EXPECT_EQ(LoggedWith(where + ": " + std::to_string(kMostConnections) +
                             " connections held; further ones closed until one ends"),
                  1u);
    }
}

}  // namespace
}  // namespace pelk::sim
