// OtherMarketOrders through its exports and the real bus: the board book, the board windows'
// registrations and their rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/message.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/row_sink.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/caches.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::RowSink;
using pelk::orders::testing::Texts;

// A copy of the fields the tests compare. The texts are owned strings because those in the
// delivered row are valid only during the callback.
struct SeenRow {
    int32_t asker;
    int32_t action;
    int32_t quantity;
    int32_t exchange;
    std::string reference;
    std::string symbol;
};

// Global because OnRow is a plain function whose address travels over the bus, so it has no
// fixture to write to.
RowSink<SeenRow> gRows;

void OnRow(int32_t asker, void* row) {
    const auto* r = static_cast<const rec::OddLotRowRec*>(row);
    gRows.Push({asker, r->Action, r->Quantity, r->ExDestination,
                platform::NarrowLowBytes(r->ExchangeRefNo), platform::NarrowLowBytes(r->Symbol)});
}

// Board plays the replay side and Open plays a window. A test usually publishes orders, opens
// windows and then reads what reached the row sink.
class OtherMarketOrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink outlives each test, so rows left by the one before must go first.
        gRows.Clear();
        host_.bus().Record("RECREQUE");
        ASSERT_TRUE(host_.Start("OtherMarketOrders", "InitialiseOtherMktOrderCache"));
        unique_ = host_.Unique(host_.Pick(Segment::NseEquity, 4));
    }

    // Publishes one board record. The open flag becomes SendToUI: true pushes the change to
    // matching windows, false only changes the book.
    void Board(int32_t action, const char* ref, int32_t quantity, bool open, int32_t entryType = 0,
               int32_t exchange = 0) {
        rec::OddLotOrderRec r{};
        r.SequenceNo = ++sequence_;
        r.EntryType = entryType;
        r.Exchange = exchange;
        r.Product = 2;
        r.Side = 0;
        r.Quantity = quantity;
        r.Price = 100000;
        r.Action = action;
        pc::SetText(r.Symbol, unique_);
        // The reference is padded on both sides on purpose. The tests expect it back without
        // blanks, which checks the trimming.
        pc::SetText(r.ReferenceKey, std::string("  ") + ref + " ");
        r.SendToUI = open ? 1 : 0;
        host_.Publish("ODDORDCACHE", &r, sizeof r);
    }
    // A board window's snapshot request under its own window identifier.
    void Open(int32_t window, int32_t entryType = 0, int32_t exchange = 8,
              const char* condition = "ALL") {
        // Product 6 and symbol "ALL" match anything, so the board and the exchange decide what a
        // window sees.
        rec::BoardSnapshotFilterRec f{
            entryType, 11, exchange, 6, 3, texts_("ALL"), texts_(condition), texts_("ALL")};
        const pelk::bus::Client bus;
        // The callback takes the place of a length as an integer, which is how OnSnapshot expects
        // it.
        bus.Snapshot(window, "ODDORDSNAP", "ODDORDSNAP", &f, sizeof f,
                     reinterpret_cast<intptr_t>(&OnRow));
    }
    static std::vector<SeenRow> Rows(size_t wait) { return gRows.WaitFor(wait); }
    // Also empties the sink, so that the next expectation counts new rows only. Rows leaves them
    // in place.
    static std::vector<SeenRow> TakeRows(size_t wait) {
        gRows.WaitFor(wait);
        return gRows.Take();
    }
    // Waits until a snapshot that delivers nothing has surely registered.
    static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

    OrderHost host_;
    Texts texts_;
    std::string unique_;
    int32_t sequence_ = 0;
};

// The board does not exist yet when the window opens, so nothing is replayed, but the registration
// must stay for the first order to arrive.
TEST_F(OtherMarketOrdersTest, AnEmptyBoardRegistersAndPushesItsFirstOrder) {
    Open(0x00100001);
    Settle();
    EXPECT_TRUE(Rows(0).empty());
    Board(0, "0-1-X1", 10, true, 0, 8);
    const auto rows = TakeRows(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].asker, 0x00100001);
    EXPECT_EQ(rows[0].reference, "0-1-X1");
    EXPECT_EQ(rows[0].symbol, host_.scrip().GetEquitySymbol(unique_));
}

TEST_F(OtherMarketOrdersTest, TwoWindowsOfOneBoardBothReceiveEveryChange) {
    Open(0x00100001);
    Open(0x00100002);
    Settle();
    Board(0, "0-1-X1", 10, true, 0, 8);
    const auto rows = TakeRows(2);
    ASSERT_EQ(rows.size(), 2u);
    // Which window is served first is left open; the test asks only that they differ.
    EXPECT_NE(rows[0].asker, rows[1].asker);
}

// The replay ignores the destination and gives both A on 0 and B on 8, while C belongs to board 1
// and stays out. Later pushes go through the filter, so D on 0 is dropped and E on 8 arrives.
TEST_F(OtherMarketOrdersTest, ARegistrationGetsItsWholeBoardButLaterOnlyItsDestination) {
    Board(0, "0-1-A", 10, false, 0, 0);
    Board(0, "0-1-B", 20, false, 0, 8);
    Board(0, "1-1-C", 30, false, 1, 8);  // another board
    Open(0x00100001, 0, 8);
    EXPECT_EQ(TakeRows(2).size(), 2u);
    Board(0, "0-1-D", 40, true, 0, 0);
    Board(0, "0-1-E", 50, true, 0, 8);
    const auto rows = TakeRows(1);
    ASSERT_EQ(rows.size(), 1u);
    // D was published before E, so had it been delivered it would be the first row and this check
    // would fail.
    EXPECT_EQ(rows[0].reference, "0-1-E");
}

TEST_F(OtherMarketOrdersTest, AModifyOfAnOpenBoardArrivesAsADeleteThenTheNewOrder) {
    Board(0, "0-1-X1", 10, false, 0, 8);
    Open(0x00100001);
    ASSERT_EQ(TakeRows(1).size(), 1u);
    Board(1, "0-1-X1", 15, true, 0, 8);
    const auto rows = TakeRows(2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].action, 2);
    // The delete carries the new quantity 15, not the old 10, because it is copied from the order
    // after the overwrite.
    EXPECT_EQ(rows[0].quantity, 15);
    EXPECT_EQ(rows[1].action, 1);
    EXPECT_EQ(rows[1].quantity, 15);
}

// Of the seven records three orders remain: X1 with its modified quantity, X4 added by a modify,
// and the X1 of the other side. X2 was deleted again and X3 was never stored. They arrive sorted
// by reference text, not in the order they were published.
TEST_F(OtherMarketOrdersTest, AClosedBoardKeepsEveryChangeSilently) {
    Board(0, "0-1-X1", 10, false);
    Board(0, "0-2-X1", 10, false);  // the same order on the other side: a row of its own
    Board(1, "0-1-X1", 99, false);  // a modify while closed is kept
    Board(0, "0-1-X2", 10, false);
    Board(2, "0-1-X2", 10, false);  // a delete while closed removes
    Board(2, "0-1-X3", 10, false);  // a delete of an unknown order stores nothing
    Board(1, "0-1-X4", 5, false);   // a modify of an unknown order adds it
    Open(0x00100001);
    const auto rows = TakeRows(3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].reference, "0-1-X1");
    EXPECT_EQ(rows[0].quantity, 99);
    EXPECT_EQ(rows[1].reference, "0-1-X4");
    EXPECT_EQ(rows[1].action, 1);
    EXPECT_EQ(rows[2].reference, "0-2-X1");
}

// The second window opens after the logoff and gets no replay, which shows the empty book. The new
// order then reaches both windows, so the first registration survived.
TEST_F(OtherMarketOrdersTest, LogOffEmptiesTheBookAndKeepsTheWindows) {
    Board(0, "0-1-X1", 10, false);
    Open(0x00100001);
    ASSERT_EQ(TakeRows(1).size(), 1u);
    host_.Publish("LOGOFFQ", "x", 1);
    Open(0x00100002);
    Settle();
    EXPECT_TRUE(TakeRows(0).empty());
    Board(0, "0-1-X2", 10, true, 0, 8);
    EXPECT_EQ(TakeRows(2).size(), 2u) << "both windows are still registered";
}

TEST_F(OtherMarketOrdersTest, OnlyAnAllConditionRegistersAndRemovalEndsTheWindow) {
    Board(0, "0-1-X1", 10, false);
    Open(0x00100001, 0, 8, "SOME");
    Settle();
    EXPECT_TRUE(TakeRows(0).empty());
    Open(0x00100002);
    ASSERT_EQ(TakeRows(1).size(), 1u);
    // Removing a window that never registered must leave the others alone and do no harm.
    rec::BoardRemoveRec unknown{0, 0x00100009};
    host_.Publish("REMOFCHE", &unknown, sizeof unknown);
    rec::BoardRemoveRec remove{0, 0x00100002};
    host_.Publish("REMOFCHE", &remove, sizeof remove);
    Board(0, "0-1-X2", 10, true, 0, 8);
    // Gives a row sent by mistake time to arrive before the sink is checked for being empty.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(TakeRows(0).empty());
}

// The first request delivers only 12 bytes and must still go on as 16. The full one must arrive
// unchanged.
TEST_F(OtherMarketOrdersTest, RecoveryRequestsGoOnAsSixteenBytes) {
    const int32_t request[4] = {0, 0, 2, 0};
    host_.Publish("UIRECREQ", request, 12);
    host_.Publish("UIRECREQ", request, sizeof request);
    const auto sent = host_.bus().Received("RECREQUE");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 16u);
    EXPECT_EQ(sent[1].size(), 16u);
    EXPECT_EQ(std::memcmp(sent[1].data(), request, 16), 0);
}

// The order and the window both come after the uninitialise call, so the one row shows that the
// subscriptions still work.
TEST_F(OtherMarketOrdersTest, GetOrderTimeIsZeroAndUnInitialiseKeepsTheBook) {
    auto* time = host_.Bind<int32_t(const char*)>("OtherMarketOrders", "GetOrderTime");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time("0-1-X1"), 0);
    ASSERT_TRUE(host_.Start("OtherMarketOrders", "UnInitialiseOtherMktOrderCache"));
    Board(0, "0-1-X1", 10, false);
    Open(0x00100001);
    EXPECT_EQ(TakeRows(1).size(), 1u);
}

}  // namespace
