// pelksim's broadcast and recovery family seen from the client's side of the wire: recovery
// requests answered in parts and as retransmissions, stream subscriptions, the moving market on
// the broadcast channel, and sequence numbers that survive a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "pelk/broadcast/headers.h"
#include "pelk/broadcast/recovery.h"
#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::broadcast::TBookRecoveryRequest;
using pelk::broadcast::TOddLotRecoveryResponse;
using pelk::testing::CallbackRecorder;
using Bytes = std::vector<uint8_t>;

// Drives the simulator through a LinkCore client and through its feed object, with no other
// libraries in between. Replies and broadcast blocks land in two global recorders, which SetUp
// clears before each test. Open makes the request connection, Ask sends one request and waits for
// its answer, and Read unpacks the body; broadcast tests look at the recorded blocks or at the
// bytes the feed returns. Start can be called again within a test to replace the simulator over
// the same folder.
CallbackRecorder gReplies;
CallbackRecorder gBcasts;
// The recorder is a template argument, which the language allows only for an object with static
// storage; that is why the recorders are globals and not fixture members.
constexpr LinkCallback OnReply = pelk::testing::Record<gReplies>;
constexpr LinkCallback OnBcast = pelk::testing::Record<gBcasts>;

class PelksimFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReplies.Clear();
        gBcasts.Clear();
        Start();
    }
    // Stops the ticker even when a failed ASSERT left the test early. The feed is null when Start
    // did not get that far.
    void TearDown() override {
        if (feed_) {
            feed_->StopTicker();
        }
    }
    // Lets go of the feed and the old simulator before building the new one, so two never run on
    // the same folder. Root and seed stay the same, so whatever was kept there is found again.
    void Start() {
        feed_.reset();
        sim_.reset();
        pelk::sim::Options o;
        o.root = root_.path();
        o.seed = 3;
        sim_ = std::make_unique<pelk::sim::Simulator>(o);
        ASSERT_TRUE(sim_->Start());
        feed_ = pelk::sim::BroadcastFeedOf(*sim_);
        ASSERT_NE(feed_, nullptr);
    }
    void* Open() {
        void* ctx = nullptr;
        EXPECT_EQ(link_.InitializeAppContext("127.0.0.1", static_cast<short>(sim_->ports().primary),
                                             "", 0, true, &ctx, "/", OnReply, false),
                  0);
        return ctx;
    }
    // Sends one request and gives the body of its answer.
    Bytes Ask(void* ctx, const std::string& code, const pelk::broadcast::TBaseMessage& body) {
        pelk::sim::ReplyFields f;
        f.code = code;
        Bytes message = pelk::sim::BuildMessage(f, pelk::sim::Packed(body));
        // Taken before the send, so that earlier replies do not satisfy the wait. The last
        // recorded reply is then taken as the answer, which holds only while requests are made one
        // at a time.
        const size_t before = gReplies.All().size();
        EXPECT_EQ(link_.SendMessageA(ctx, 'N', 'N', message.data(),
                                     static_cast<short>(message.size()), OnReply),
                  0);
        if (!gReplies.WaitCount(before + 1)) {
            ADD_FAILURE() << code << " was not answered";
            return {};
        }
        const Bytes reply = gReplies.All().back().bytes;
        if (reply.size() < pelk::sim::hdr::kSize) {
            ADD_FAILURE() << code << " was answered with " << reply.size() << " bytes";
            return {};
        }
        // Cuts off the message header; a reply of exactly kSize bytes gives an empty body.
        return Bytes(reply.begin() + pelk::sim::hdr::kSize, reply.end());
    }
    static TOddLotRecoveryResponse Read(const Bytes& body) {
        TOddLotRecoveryResponse r;
        int offset = 0;
        EXPECT_GT(r.UnpackHostAlso(body, &offset), 0);
        return r;
    }
    static int32_t SequenceOf(const Bytes& block) {
        pelk::broadcast::TBCastRecoveryHeader h;
        int offset = 0;
        h.Unpack(block, &offset);
        return h.m_MsgSeqNum;
    }

    pelk::testing::TempRoot root_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    std::shared_ptr<pelk::sim::BroadcastFeed> feed_;
    LinkCore link_;
};

TEST_F(PelksimFeedTest, RecoveryRequestsAreAnsweredInPartsAndAsRetransmissions) {
    // With at most two records in a part, a snapshot of the six changes below would take up to
    // three parts.
    feed_->SetPartSize(2);
    for (int i = 0; i < 6; ++i) {
        feed_->SendBoardChange(5);
    }
    void* ctx = Open();
    TBookRecoveryRequest req;
    req.m_BookType = 5;
    req.m_Mode = 'S';
    std::vector<int32_t> snapshot;
    // The loop ends at the part marked 'Y'; the limit of ten only guards against a snapshot that
    // never completes.
    for (int part = 0; part < 10; ++part) {
        const TOddLotRecoveryResponse r = Read(Ask(ctx, "RECREQ", req));
        EXPECT_EQ(pelk::sim::MessageCode(gReplies.All().back().bytes), "RECREP");
        EXPECT_EQ(r.m_SubjectID, 5);
        EXPECT_EQ(r.m_Mode, 'S');
        EXPECT_EQ(r.m_LastSeqNo_Out, 6);
        EXPECT_LE(r.m_Records.size(), 2u);
        for (const auto& rec : r.m_Records) {
            snapshot.push_back(rec.m_LastSeqNo);
            EXPECT_EQ(rec.m_MDEntryType, pelk::broadcast::kEntryBulk);
        }
        if (r.m_Completed == 'Y') {
            break;
        }
        ASSERT_EQ(r.m_Completed, 'N');
        // The next request continues from the last number received: after a part that ended at 2,
        // it asks from 2.
        req.m_FromSeqNo = r.m_LastSeqNo;
    }
    // An empty list counts as sorted, so the order check below would prove nothing without this
    // one.
    ASSERT_FALSE(snapshot.empty());
    EXPECT_TRUE(std::is_sorted(snapshot.begin(), snapshot.end()));

    TBookRecoveryRequest retrans;
    retrans.m_BookType = 5;
    retrans.m_Mode = 'R';
    // Both ends of the range are included: 3 to 4 brings back two records, which fit in one part,
    // so the answer is already complete.
    retrans.m_FromSeqNo = 3;
    retrans.m_ToSeqNo = 4;
    const TOddLotRecoveryResponse r = Read(Ask(ctx, "RECREQ", retrans));
    ASSERT_EQ(r.m_Records.size(), 2u);
    EXPECT_EQ(r.m_Records[0].m_LastSeqNo, 3);
    EXPECT_EQ(r.m_Records[1].m_LastSeqNo, 4);
    EXPECT_EQ(r.m_Completed, 'Y');
}

TEST_F(PelksimFeedTest, StreamRequestsSubscribeAndUnsubscribeASubject) {
    void* ctx = Open();
    pelk::broadcast::TStreamRecoveryRequest s;
    s.m_CIFCode = 0;
    s.m_RequestType = pelk::broadcast::kStreamSubscribe;
    s.m_RecoverySubId = 3;
    s.m_NoofProd = 1;
    s.m_Product = 2;
    s.m_ExDestination = 8;
    EXPECT_EQ(Read(Ask(ctx, "ODDTCKM", s)).m_SubjectID, 3);
    EXPECT_EQ(pelk::sim::MessageCode(gReplies.All().back().bytes), "ODDTCKP");
    EXPECT_EQ(feed_->StreamedSubjects(), (std::set<int32_t>{3}));
    s.m_RequestType = pelk::broadcast::kStreamUnsubscribe;
    // The same request with only its type changed. Ask returns after the answer has come, so the
    // subject list is read once the simulator has dealt with it.
    Ask(ctx, "ODDTCKM", s);
    EXPECT_TRUE(feed_->StreamedSubjects().empty());
}

TEST_F(PelksimFeedTest, TheTickerMovesTheMarketOnTheBroadcastChannel) {
    ASSERT_EQ(link_.InitBroadcast(nullptr, "", "", static_cast<short>(sim_->ports().broadcast),
                                  OnBcast, false),
              0);
    const auto joined = [&] {
        return sim_->Command("state dump connections").find("broadcast") != std::string::npos;
    };
    // The wait on the recorder serves as a short pause between checks, so its result is ignored.
    // The ticker starts after this, so that its first blocks find the client joined.
    for (int i = 0; i < 100 && !joined(); ++i) {
        gBcasts.WaitCount(1, 10);
    }
    feed_->StartTicker(std::chrono::milliseconds(5));
    // The ticker draws a market for each trade, so a run of blocks may come from one market:
    // both kinds are waited for, not a count.
    const auto seen = [&](const char* code) {
        for (const auto& d : gBcasts.All()) {
            if (pelk::broadcast::BlockMessageCode(d.bytes) == code) {
                return true;
            }
        }
        return false;
    };
    // Looks again after every eight blocks, 8, 16 and so on up to 392, and stops early once both
    // kinds have been seen.
    for (size_t n = 8; n < 400 && !(seen("NSTKINF") && seen("ODDTCKM")); n += 8) {
        ASSERT_TRUE(gBcasts.WaitCount(n));
    }
    feed_->StopTicker();
    EXPECT_TRUE(seen("NSTKINF"));
    EXPECT_TRUE(seen("ODDTCKM"));
}

TEST_F(PelksimFeedTest, SequenceNumbersContinueAfterARestart) {
    const int32_t first = SequenceOf(feed_->SendMarketStatus("NSE", "OP"));
    const int32_t second = SequenceOf(feed_->SendMarketNews("PELK", 1, "s", "t"));
    // Two different kinds of message take consecutive numbers, so they share one counter.
    EXPECT_EQ(second, first + 1);
    Start();
    // Asks only for a higher number than before the restart, so a gap is allowed but a reused
    // number is not.
    EXPECT_GT(SequenceOf(feed_->SendMarketStatus("NSE", "CL")), second);
}

}  // namespace
