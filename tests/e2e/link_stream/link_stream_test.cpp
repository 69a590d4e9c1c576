#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/platform/library.h"
#include "pelk/sim/simulator.h"

namespace {

using pelk::sim::BuildMessage;
using pelk::sim::Channel;
using pelk::sim::MessageCode;
using pelk::sim::ReplyFields;
using pelk::testing::CallbackRecorder;

CallbackRecorder gReplies;
constexpr LinkCallback OnReply = pelk::testing::Record<gReplies>;

std::vector<uint8_t> Message(const std::string& code, size_t bodySize) {
    ReplyFields f;
    f.code = code;
    return BuildMessage(f, std::vector<uint8_t>(bodySize, 'b'));
}

class LinkStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReplies.Clear();
        const uint32_t id = platform::LoadLibrary("PriceStream.dll");
        init_ = platform::BindProc<int(const char*, short, void*, LinkCallback)>(
            id, "InitializePriceStream");
        send_ = platform::BindProc<int(unsigned char*, short, LinkCallback)>(id, "SendRequest");
        ASSERT_NE(init_, nullptr);
        ASSERT_NE(send_, nullptr);
        pelk::sim::Options o;
        sim_ = std::make_unique<pelk::sim::Simulator>(o);
        sim_->Handle("PRICQRYQ", [](pelk::sim::Request& r) {
            r.Reply(r.BuildReply("PRICQRYP", std::vector<uint8_t>(300, 'p')));
        });
        ASSERT_TRUE(sim_->Start());
    }
    void Connect() {
        ASSERT_EQ(init_("127.0.0.1", static_cast<short>(sim_->ports().stream), nullptr, OnReply),
                  0);
        auto req = Message("PRICQRYQ", 40);
        ASSERT_EQ(send_(req.data(), static_cast<short>(req.size()), OnReply), 1);
        ASSERT_TRUE(sim_->WaitConnections(Channel::Stream, 1, 3000));
    }

    void TearDown() override {
        // The stream's close is reported; wait for it so that no receive thread outlives us.
        const size_t closes = gReplies.Count(-2000);
        sim_->Stop();
        for (int i = 0; i < 100 && gReplies.Count(-2000) == closes && live_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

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
    EXPECT_TRUE(sim_->WaitRequests("PRICQRYQ", 1, 2000));

    EXPECT_EQ(sim_->Command("set stream.split chunk"), "ok");
    sim_->StreamSend({Message("ODDTCKP", 500)}, false);
    EXPECT_EQ(sim_->Command("set stream.split business"), "ok");
    sim_->StreamSend({Message("PRICQRYP", 1000)}, false);
    EXPECT_EQ(sim_->Command("set stream.split none"), "ok");
    sim_->StreamSend({Message("PRICQRYP", 100), Message("ODDTCKP", 200), Message("PRICQRYP", 300)},
                     true);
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
    EXPECT_FALSE(gReplies.WaitCount(3, 100));
    EXPECT_EQ(gReplies.All()[1].length, -2000);
    live_ = false;
}

TEST_F(LinkStreamTest, AStatusOtherThan200IsAConnectionFailure) {
    EXPECT_EQ(sim_->Command("set stream.status 500"), "ok");
    ASSERT_EQ(init_("127.0.0.1", static_cast<short>(sim_->ports().stream), nullptr, OnReply), 0);
    auto req = Message("PRICQRYQ", 40);
    send_(req.data(), static_cast<short>(req.size()), OnReply);
    ASSERT_TRUE(gReplies.WaitCount(1));
    EXPECT_EQ(gReplies.All()[0].length, -2000);
    EXPECT_EQ(sim_->RequestCount("PRICQRYQ"), 0u);
    live_ = false;
}

}  // namespace
