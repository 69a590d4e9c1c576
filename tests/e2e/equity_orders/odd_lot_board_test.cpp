// The odd-lot board road: a board watch asks OtherMarketOrders for its rows and for recovery;
// TickReplay asks the server, replays pelksim's recovery answer and the live board ticks of the
// broadcast (through FeedReceiver's relay) to OtherMarketOrders, which hands every change to the
// window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pelk/broadcast/recovery.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/row_sink.h"
#include "pelk/platform/timer.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/caches.h"
#include "pelk/sim/broadcast_feed.h"

namespace {

namespace rec = pelk::records;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::RowSink;
using pelk::orders::testing::Texts;
using Bytes = std::vector<uint8_t>;

struct SeenRow {
    int32_t sequence;
    int32_t action;
    std::string reference;
};

RowSink<SeenRow> gRows;

void OnRow(int32_t, void* row) {
    const auto* r = static_cast<const rec::OddLotRowRec*>(row);
    gRows.Push({r->SequenceNo, r->Action, platform::NarrowLowBytes(r->ExchangeRefNo)});
}

std::vector<SeenRow> Rows() {
    return gRows.Rows();
}

bool WaitRows(size_t n) {
    return gRows.WaitFor(n, std::chrono::seconds(2)).size() >= n;
}

class OddLotBoardEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        gRows.Clear();
        if (auto* flag = host_.Bind<int32_t(char)>("SettingStore", "SetPriceQryFlag")) {
            flag('N');  // a multicast user
        }
        host_.bus().Record("PELKRETQ");
        for (const auto& [library, start] : std::vector<std::pair<const char*, const char*>>{
                 {"FeedReceiver", "InitialiseFeedReceiver"},
                 {"TickReplay", "InitialiseTickReplay"},
                 {"OtherMarketOrders", "InitialiseOtherMktOrderCache"}}) {
            ASSERT_TRUE(host_.Start(library, start)) << library;
        }
    }
    void TearDown() override { platform::StopAllTimers(); }

    // The board window opens: its snapshot request, then its recovery request.
    void OpenWindow(int32_t window) {
        rec::BoardSnapshotFilterRec f{0, 11, 8, 6, 3, texts_("ALL"), texts_("ALL"), texts_("ALL")};
        const pelk::bus::Client bus;
        bus.Snapshot(window, "ODDORDSNAP", "ODDORDSNAP", &f, sizeof f,
                     reinterpret_cast<intptr_t>(&OnRow));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the snapshot's thread
        rec::RecoveryRequestRec r{0, 0, 2, 0};
        host_.Publish("UIRECREQ", &r, sizeof r);
    }
    // The last "RECREQ" TickReplay sent, answered as the server answers it.
    bool AnswerRecovery() {
        const auto requests = host_.bus().Received("PELKRETQ");
        if (requests.empty()) {
            return false;
        }
        const Bytes& block = requests.back();
        if (std::string(reinterpret_cast<const char*>(block.data() + 4), 6) != "RECREQ") {
            return false;
        }
        uint32_t length = 0;
        std::memcpy(&length, block.data(), 4);
        pelk::broadcast::TBookRecoveryRequest request;
        int offset = 0;
        request.Unpack(pelk::common::ConstBytes(block.data() + 24, length - 20), &offset);
        const Bytes answer = feed_.boards().Answer(request, false, 100);
        Bytes reply(4, 0);
        reply.insert(reply.end(), answer.begin(), answer.end());
        host_.Publish("RECREP", reply.data(), static_cast<int32_t>(reply.size()));
        return true;
    }
    void Tick() {
        const pelk::sim::BoardChange c = feed_.SendBoardChange(2);
        const Bytes record = pelk::sim::EncodeBoardChange(c, false);
        const Bytes block = pelk::sim::RecoveryBroadcastBlock(
            "ODDTCKM", 2, c.seq, Bytes(record.begin() + 4, record.end()), false);
        host_.Publish("GOTBCAST", block.data(), static_cast<int32_t>(block.size()));
    }

    OrderHost host_;
    Texts texts_;
    pelk::sim::Simulator sim_{pelk::sim::Options{}};
    pelk::sim::BroadcastFeed feed_{sim_, host_.universe(), 7, {}};
};

TEST_F(OddLotBoardEndToEnd, TheBoardAnswersItsSnapshotAndFollowsTheReplayedChanges) {
    for (int i = 0; i < 5; ++i) {
        feed_.boards().NextChange(2);
    }
    OpenWindow(0x00100001);
    ASSERT_TRUE(AnswerRecovery());
    ASSERT_TRUE(WaitRows(1));
    const size_t recovered = Rows().size();
    ASSERT_GT(recovered, 0u);
    for (const SeenRow& r : Rows()) {
        EXPECT_EQ(r.reference.substr(0, 2), "0-") << r.reference;
    }

    // Live changes of the board, through the broadcast relay.
    Tick();
    Tick();
    ASSERT_TRUE(WaitRows(recovered + 2));
    EXPECT_EQ(Rows().back().sequence, feed_.boards().LastSeq(2));

    // A window that opens now gets the board as it stands, one row per live order.
    gRows.Clear();
    rec::BoardSnapshotFilterRec f{0, 11, 8, 6, 3, texts_("ALL"), texts_("ALL"), texts_("ALL")};
    const pelk::bus::Client bus;
    bus.Snapshot(0x00100002, "ODDORDSNAP", "ODDORDSNAP", &f, sizeof f,
                 reinterpret_cast<intptr_t>(&OnRow));
    ASSERT_TRUE(WaitRows(1));
    for (const SeenRow& r : Rows()) {
        EXPECT_NE(r.action, 2) << "deleted orders are not in the book";
    }
}

}  // namespace
