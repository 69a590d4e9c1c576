/*
 * Exercises the PriceStream library end to end over a loopback socket: the tests play the price
 * server by hand and check both the bytes the client sends and the records its callback leaves.
 * The fixture clears the shared recorder and binds the exports, then a test calls init before
 * Accept, as the connection waits in the listener's queue. A connection that ends is reported
 * through the same callback with length -2000. Tests that still hold a live connection finish with
 * EndStream, so a late report cannot land in the next test's records.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/socket.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/platform/library.h"
#include "stream_test_util.h"

namespace pelk::pricestream {
namespace {

using namespace testing;
using pelk::testing::CallbackRecorder;

// The recorder is a template argument of Record, so it must be an object with static storage; all
// tests share it and SetUp has to clear it.
CallbackRecorder gReplies;
constexpr LinkCallback OnReply = pelk::testing::Record<gReplies>;

struct Api {
    int (*init)(const char*, short, void*, LinkCallback) = nullptr;
    int (*send)(unsigned char*, short, LinkCallback) = nullptr;
    int (*disconnect)() = nullptr;
};

Api Bind() {
    const uint32_t id = platform::LoadLibrary("PriceStream.dll");
    Api api;
    api.init = platform::BindProc<int(const char*, short, void*, LinkCallback)>(
        id, "InitializePriceStream");
    api.send = platform::BindProc<int(unsigned char*, short, LinkCallback)>(id, "SendRequest");
    api.disconnect = platform::BindProc<int()>(id, "DisconnectPriceStream");
    return api;
}

// A price server that accepts connections and lets the test read and write raw bytes.
class RawServer {
public:
    // Port 0 lets the system pick a free port; port() reads back which one it was.
    RawServer() : listener_(wire::ListenLoopback(0)) {}
    uint16_t port() const { return wire::LocalPort(listener_.fd()); }
    wire::Socket Accept() { return wire::Accept(listener_.fd()); }

private:
    wire::Socket listener_;
};

// May return more than n bytes when one read brings more, and fewer when the peer closes or 3
// seconds pass without data.
std::string ReadAtLeast(int fd, size_t n) {
    std::string got;
    char buf[4096];
    while (got.size() < n && wire::WaitReadable(fd, 3000)) {
        const long r = wire::ReadSome(fd, buf, sizeof buf);
        if (r <= 0) {
            break;
        }
        got.append(buf, static_cast<size_t>(r));
    }
    return got;
}

void Write(int fd, const Bytes& bytes) {
    wire::WriteAll(fd, bytes.data(), bytes.size());
}

class PriceStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReplies.Clear();
        api_ = Bind();
        ASSERT_NE(api_.init, nullptr);
        ASSERT_NE(api_.send, nullptr);
        ASSERT_NE(api_.disconnect, nullptr);
    }
    // Closes a live connection and waits for its report, so that no receive thread outlives
    // the test.
    void EndStream() {
        // Counted before the disconnect, so that a -2000 already recorded is not taken for this
        // one. The wait is bounded at 100 times 10 ms, about one second.
        const size_t closes = gReplies.Count(-2000);
        api_.disconnect();
        for (int i = 0; i < 100 && gReplies.Count(-2000) == closes; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    Api api_;
    RawServer server_;
};

TEST_F(PriceStreamTest, FirstRequestOpensThePostAndEveryRequestIsOneChunk) {
    // A port above 32767 turns negative in the short, for example 50000 becomes -15536; the 16
    // bits stay the same and init has to read them as unsigned.
    ASSERT_EQ(api_.init("127.0.0.1", static_cast<short>(server_.port()), nullptr, OnReply), 0);
    wire::Socket s = server_.Accept();
    Bytes req(26, 'r');
    EXPECT_EQ(api_.send(req.data(), 26, OnReply), 1);
    EXPECT_EQ(api_.send(req.data(), 26, OnReply), 1);
    const std::string head =
        "POST /kvoRequest HTTP/1.1\r\nHost: localhost\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n"
        "Connection: Keep-Alive\r\n\r\n";
    // 26 bytes are 1A in hexadecimal, which tells a hex size line from a decimal one. The head is
    // expected once, ahead of both chunks.
    const std::string chunk = "1A\r\n" + std::string(26, 'r') + "\r\n";
    EXPECT_EQ(ReadAtLeast(s.fd(), head.size() + 2 * chunk.size()), head + chunk + chunk);
    EndStream();
}

TEST_F(PriceStreamTest, AnswersReachTheReplyCallbackOnTheReceiveThread) {
    ASSERT_EQ(api_.init("127.0.0.1", static_cast<short>(server_.port()), nullptr, OnReply), 0);
    wire::Socket s = server_.Accept();
    const Bytes a = AppMessage("PRICQRYP", 150);
    const Bytes b = AppMessage("ODDTCKP", 100);
    Write(s.fd(), Head() + Chunk(Business(a, false)));
    // The second answer holds three messages in one compressed body, so four callbacks come in the
    // order a, a, b, a, and index 2 is b.
    Write(s.fd(), Chunk(Business(Compress(a + b + a), true)));
    ASSERT_TRUE(gReplies.WaitCount(4));
    const auto all = gReplies.All();
    EXPECT_EQ(all[0].bytes, a);
    EXPECT_EQ(all[2].bytes, b);
    EXPECT_NE(all[0].thread, std::this_thread::get_id());
    EXPECT_NE(all[0].context, nullptr);
    EndStream();
}

// The inner scope destroys the server's socket after the head, which ends the stream without an
// end chunk. The 50 ms pause gives a wrongly repeated report time to show up before the count is
// checked.
TEST_F(PriceStreamTest, ServerCloseGivesOneMinus2000AndSendsStop) {
    ASSERT_EQ(api_.init("127.0.0.1", static_cast<short>(server_.port()), nullptr, OnReply), 0);
    {
        wire::Socket s = server_.Accept();
        Write(s.fd(), Head());
    }
    ASSERT_TRUE(gReplies.WaitCount(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(gReplies.All().size(), 1u);
    EXPECT_EQ(gReplies.All()[0].length, -2000);
    Bytes req(10, 'r');
    EXPECT_EQ(api_.send(req.data(), 10, OnReply), 0);
}

TEST_F(PriceStreamTest, BadAnswersAreConnectionFailures) {
    const std::vector<Bytes> answers = {
        Text("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"),
        Head() + Chunk(Business(AppMessage("X", 100), false, 5)),  // business length below 12
        Head() + Text("0\r\n\r\n"),
    };
    // The server's socket stays open until the iteration ends, so the -2000 comes from the
    // client's own verdict on the answer. Each round also shows that init works again after a
    // failure.
    for (const auto& answer : answers) {
        gReplies.Clear();
        ASSERT_EQ(api_.init("127.0.0.1", static_cast<short>(server_.port()), nullptr, OnReply), 0);
        wire::Socket s = server_.Accept();
        Write(s.fd(), answer);
        ASSERT_TRUE(gReplies.WaitCount(1));
        EXPECT_EQ(gReplies.All()[0].length, -2000);
        EXPECT_EQ(gReplies.All().size(), 1u);
    }
}

TEST_F(PriceStreamTest, DisconnectClosesAndReportsTheCloseOnce) {
    ASSERT_EQ(api_.init("127.0.0.1", static_cast<short>(server_.port()), nullptr, OnReply), 0);
    wire::Socket s = server_.Accept();
    EXPECT_EQ(api_.disconnect(), 0);
    EXPECT_EQ(ReadAtLeast(s.fd(), 1), "");  // the server sees the end of the stream
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(gReplies.All()[0].length, -2000);
    EXPECT_EQ(api_.disconnect(), 0);
}

// Replacing a live connection must leave no -2000, unlike a disconnect or a loss: the recorder is
// still empty at the end.
TEST_F(PriceStreamTest, ASecondConnectionClosesTheFirstSilentlyAndStartsAFreshPost) {
    ASSERT_EQ(api_.init("127.0.0.1", static_cast<short>(server_.port()), nullptr, OnReply), 0);
    wire::Socket first = server_.Accept();
    Bytes req(4, 'q');
    api_.send(req.data(), 4, OnReply);
    ASSERT_EQ(api_.init("127.0.0.1", static_cast<short>(server_.port()), nullptr, OnReply), 0);
    wire::Socket second = server_.Accept();
    // 1000 bytes are far more than the head and one small chunk, so the read goes on until the
    // library closes the first socket.
    const std::string firstGot = ReadAtLeast(first.fd(), 1000);  // ends when it is closed
    EXPECT_NE(firstGot.find("4\r\nqqqq\r\n"), std::string::npos);
    api_.send(req.data(), 4, OnReply);
    // rfind with position 0 is a prefix test: the new connection has to begin with its own POST
    // head, not with a bare chunk.
    EXPECT_EQ(ReadAtLeast(second.fd(), 20).rfind("POST /kvoRequest", 0), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(gReplies.All().empty());
    EndStream();
}

// A callback still running when the process ends is waited for, and nothing follows it.
std::atomic<bool> gInSlowCallback{false};
// Writes to stderr because the death test matches the child's stderr. A positive length is a
// message; the other branch would reveal a loss report made during shutdown.
int SlowReply(void*, unsigned char*, short length) {
    if (length > 0) {
        gInSlowCallback = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::fprintf(stderr, "callback done\n");
    } else {
        std::fprintf(stderr, "loss reported\n");
    }
    return 0;
}

TEST_F(PriceStreamTest, AtTheEndOfTheProcessARunningCallbackIsWaitedFor) {
    // The threadsafe style runs the test binary again for the child instead of only forking, which
    // matters as the library has a receive thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            api_.init("127.0.0.1", static_cast<short>(server_.port()), nullptr, SlowReply);
            wire::Socket s = server_.Accept();
            Write(s.fd(), Head() + Chunk(Business(AppMessage("PRICQRYP", 150), false)));
            while (!gInSlowCallback) {
                // Exit must start while the callback is inside its 300 ms sleep. The pattern is
                // anchored at both ends, so a missing "callback done" or an added "loss reported"
                // fails the test.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^callback done\n$");
}

TEST_F(PriceStreamTest, UnreachableServerIsNonZeroAndNotConnected) {
    uint16_t closed = 0;
    {
        RawServer gone;
        closed = gone.port();
    }
    EXPECT_NE(api_.init("127.0.0.1", static_cast<short>(closed), nullptr, OnReply), 0);
    // The .invalid domain is reserved and never resolves, so this covers a failed name lookup,
    // while the released port above covers a refused connection.
    EXPECT_NE(api_.init("no-such-host.invalid", 80, nullptr, OnReply), 0);
    Bytes req(4, 'q');
    EXPECT_EQ(api_.send(req.data(), 4, OnReply), 0);
}

}  // namespace
}  // namespace pelk::pricestream
