/*
 * Drives the price stream through two library entry points looked up by name and checks what its
 * callback reports, while an in-process simulator plays the server. A test opens the stream with
 * init_, sends with send_ and reads the outcome from gReplies, where an answer shows up as bytes
 * and a lost or failed connection as a length of -2000. The fixture clears that shared recorder
 * and starts a fresh simulator before each test. A derived fixture does the same over TLS when
 * PELK_WITH_TLS is defined.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/linkcore/testing/test_ca.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::sim::BuildMessage;
using pelk::sim::Channel;
using pelk::sim::MessageCode;
using pelk::sim::ReplyFields;
using pelk::testing::CallbackRecorder;

// The recorder is a template argument of the callback, which needs an object with static storage,
// so the tests share this one and StartWith has to clear it.
CallbackRecorder gReplies;
constexpr LinkCallback OnReply = pelk::testing::Record<gReplies>;

// A message arrives 82 bytes longer than its body: a body of 100 is reported as 182.
std::vector<uint8_t> Message(const std::string& code, size_t bodySize) {
    ReplyFields f;
    f.code = code;
    return BuildMessage(f, std::vector<uint8_t>(bodySize, 'b'));
}

class LinkStreamTest : public ::testing::Test {
protected:
    void SetUp() override { StartWith({}); }
    void StartWith(const pelk::sim::Options& o) {
        gReplies.Clear();
        const uint32_t id = platform::LoadLibrary("PriceStream.dll");
        init_ = platform::BindProc<int(const char*, short, void*, LinkCallback)>(
            id, "InitializePriceStream");
        send_ = platform::BindProc<int(unsigned char*, short, LinkCallback)>(id, "SendRequest");
        ASSERT_NE(init_, nullptr);
        ASSERT_NE(send_, nullptr);
        sim_ = std::make_unique<pelk::sim::Simulator>(o);
        // The 300-byte body gives the 382-byte answer that the first test expects at index 0.
        sim_->Handle("PRICQRYQ", [](pelk::sim::Request& r) {
            r.Reply(r.BuildReply("PRICQRYP", std::vector<uint8_t>(300, 'p')));
        });
        std::string error;
        ASSERT_TRUE(sim_->Start(&error)) << error;
    }
    int Open(const pelk::sim::Simulator& sim) {
        // The cast keeps the low 16 bits, so a port such as 40000 is passed as -25536.
        return init_("127.0.0.1", static_cast<short>(sim.ports().stream), nullptr, OnReply);
    }
    // The handler from StartWith answers the request sent here, so a test must count that answer
    // as its first report before it looks for its own.
    void Connect() {
        ASSERT_EQ(Open(*sim_), 0);
        auto req = Message("PRICQRYQ", 40);
        ASSERT_EQ(send_(req.data(), static_cast<short>(req.size()), OnReply), 1);
        ASSERT_TRUE(sim_->WaitConnections(Channel::Stream, 1, 3000));
    }

    void TearDown() override {
        // The stream's close is reported; wait for it so that no receive thread outlives us.
        const size_t closes = gReplies.Count(-2000);
        // The closes were counted before Stop, so one reported while Stop runs already differs
        // from that count and ends the wait. The loop gives up after 100 rounds of 10 ms, about a
        // second.
        sim_->Stop();
        for (int i = 0; i < 100 && gReplies.Count(-2000) == closes && live_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A test sets this to false once its -2000 has come, or when no stream was opened; TearDown
    // would otherwise wait its full second for a close that is not coming.
    bool live_ = true;
    int (*init_)(const char*, short, void*, LinkCallback) = nullptr;
    int (*send_)(unsigned char*, short, LinkCallback) = nullptr;
    std::unique_ptr<pelk::sim::Simulator> sim_;
};

TEST_F(LinkStreamTest, RequestsAreChunksAndAnswersComeBackWholeHoweverTheyAreCut) {
    Connect();
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(MessageCode(gReplies.All()[0].bytes), "PRICQRYP");
    EXPECT_EQ(gReplies.All()[0].bytes.size(), 382u);
    EXPECT_TRUE(sim_->WaitRequests("PRICQRYQ", 1, 60000));

    EXPECT_EQ(sim_->Command("set stream.split chunk"), "ok");
    sim_->StreamSend({Message("ODDTCKP", 500)}, false);
    EXPECT_EQ(sim_->Command("set stream.split business"), "ok");
    sim_->StreamSend({Message("PRICQRYP", 1000)}, false);
    EXPECT_EQ(sim_->Command("set stream.split none"), "ok");
    sim_->StreamSend({Message("PRICQRYP", 100), Message("ODDTCKP", 200), Message("PRICQRYP", 300)},
                     true);
    // Six reports are due: Connect's answer, one message for each of the first two split settings,
    // and three from the single call. A message cut in pieces or merged with its neighbour would
    // change the sizes below.
    ASSERT_TRUE(gReplies.WaitCount(6));
    const auto all = gReplies.All();
    const std::vector<std::pair<std::string, size_t>> expected = {
        {"PRICQRYP", 382}, {"ODDTCKP", 582}, {"PRICQRYP", 1082},
        {"PRICQRYP", 182}, {"ODDTCKP", 282}, {"PRICQRYP", 382}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(MessageCode(all[i].bytes), expected[i].first) << i;
        EXPECT_EQ(all[i].bytes.size(), expected[i].second) << i;
    }
}

TEST_F(LinkStreamTest, AServerCloseGivesOneMinus2000) {
    Connect();
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(sim_->Command("inject drop stream"), "ok 1");
    ASSERT_TRUE(gReplies.WaitCount(2));
    // A second -2000 would be the third report, so this wait of 100 ms has to run out.
    EXPECT_FALSE(gReplies.WaitCount(3, 100));
    EXPECT_EQ(gReplies.All()[1].length, -2000);
    live_ = false;
}

TEST_F(LinkStreamTest, AStatusOtherThan200IsAConnectionFailure) {
    EXPECT_EQ(sim_->Command("set stream.status 500"), "ok");
    // Opening still returns 0 here; the bad status is reported through the callback.
    ASSERT_EQ(init_("127.0.0.1", static_cast<short>(sim_->ports().stream), nullptr, OnReply), 0);
    auto req = Message("PRICQRYQ", 40);
    send_(req.data(), static_cast<short>(req.size()), OnReply);
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(gReplies.All()[0].length, -2000);
    EXPECT_EQ(sim_->RequestCount("PRICQRYQ"), 0u);
    live_ = false;
}

#ifdef PELK_WITH_TLS
// The stream under SSLEnableFlag "Y", against pelksim's stream listener speaking TLS with the
// test CA's certificate.
class LinkStreamTlsTest : public LinkStreamTest {
protected:
    // Runs once after the suite's last test, because the tests share the certificate files.
    static void TearDownTestSuite() {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }
    void SetUp() override {
        // One set of certificates for the process: the stream keeps its first TLS context.
        if (folder_.empty()) {
            folder_ = std::filesystem::temp_directory_path() /
                      ("pelk-stream-tls-" + std::to_string(::getpid()));
            std::filesystem::create_directories(folder_);
            std::string error;
            ASSERT_TRUE(pelk::testing::MakeTestCertificates(folder_, certs_, &error)) << error;
        }
        ::setenv("PELK_CA_FILE", certs_.caFile.c_str(), 1);
        // The flag and the CA path are set before StartWith, so both are in place before a test
        // opens the stream.
        SetFlag("Y");
        pelk::sim::Options o;
        o.tlsCertFile = certs_.certFile;
        o.tlsKeyFile = certs_.keyFile;
        StartWith(o);
    }
    void TearDown() override {
        LinkStreamTest::TearDown();
        ::unsetenv("PELK_CA_FILE");
    }
    static void SetFlag(const char* value) {
        ASSERT_TRUE(platform::WriteRegistryText(
            platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore", "SSLEnableFlag", value));
    }

    static inline std::filesystem::path folder_;
    static inline pelk::testing::TestCertificates certs_;
    // Built with the fixture, so it exists before SetUp writes the registry value.
    const pelk::testing::TempRoot root_;
};

TEST_F(LinkStreamTlsTest, RequestsAndAnswersGoOverTlsAndPlainTextIsNeverServed) {
    Connect();
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(MessageCode(gReplies.All()[0].bytes), "PRICQRYP");
    sim_->StreamSend({Message("PRICQRYP", 100), Message("ODDTCKP", 200)}, true);
    ASSERT_TRUE(gReplies.WaitCount(3));
    EXPECT_EQ(gReplies.All()[2].bytes.size(), 282u);

    // With the flag off the same listener takes nothing: the plain request is no handshake.
    SetFlag("N");
    ASSERT_EQ(Open(*sim_), 0);
    auto req = Message("PRICQRYQ", 40);
    send_(req.data(), static_cast<short>(req.size()), OnReply);
    ASSERT_TRUE(gReplies.WaitCount(4));
    EXPECT_EQ(gReplies.All()[3].length, -2000);
    // Still the one request from Connect; the plain one was not counted.
    EXPECT_EQ(sim_->RequestCount("PRICQRYQ"), 1u);
    live_ = false;
}

TEST_F(LinkStreamTlsTest, UnderTheFlagAPlainListenerIsNeverSentTo) {
    pelk::sim::Simulator plain{pelk::sim::Options{}};
    // With this handler a request that got through would be answered and counted, so the count of
    // 0 below means something.
    plain.Handle("PRICQRYQ", [](pelk::sim::Request& r) { r.Reply(r.BuildReply("PRICQRYP", {})); });
    ASSERT_TRUE(plain.Start());
    EXPECT_EQ(Open(plain), linkcore::kTlsFailed);
    auto req = Message("PRICQRYQ", 40);
    EXPECT_EQ(send_(req.data(), static_cast<short>(req.size()), OnReply), 0);
    EXPECT_EQ(plain.RequestCount("PRICQRYQ"), 0u);
    live_ = false;
}
#endif

}  // namespace
