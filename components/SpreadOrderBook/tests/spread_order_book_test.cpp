// SpreadOrderBook through its exports and the real bus: the merge rules of each message, the
// snapshots and the two order queries.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "pelk/common/message.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/row_sink.h"
#include "pelk/records/caches.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::RowSink;
using pelk::orders::testing::Texts;

// One received row, with its texts copied into strings, since the row's own pointers are good only
// during the callback.
struct SeenRow {
    int32_t asker;
    std::string orderRef;
    int32_t status;
    int32_t subStatus;
    int32_t executed;
    int32_t exchangeTime;
    std::string exchangeRef;
    std::string settlor;
    std::string lastTime;
};

// Global because OnRow is a plain function that gets no test object. SetUp clears it, so rows of
// one test are not counted in the next.
RowSink<SeenRow> gRows;

void OnRow(int32_t asker, void* row) {
    const auto* r = static_cast<const rec::SpreadOrderRowRec*>(row);
    gRows.Push({asker, platform::NarrowLowBytes(r->OrderRef), r->Status, r->SubStatus,
                r->ExecutedQty, r->ExchangeTime, platform::NarrowLowBytes(r->ExchangeOrderRef),
                platform::NarrowLowBytes(r->Settlor), platform::NarrowLowBytes(r->LastTransTime)});
}

class SpreadOrderBookTest : public ::testing::Test {
protected:
    using QueryFn = int32_t(const char*);

    void SetUp() override {
        gRows.Clear();
        ASSERT_TRUE(host_.Start("SpreadOrderBook", "InitialiseSPDerivOrderBook"));
        time_ = host_.Bind<QueryFn>("SpreadOrderBook", "GetSPOrderTime");
        cached_ = host_.Bind<QueryFn>("SpreadOrderBook", "IsSPOrderCached");
        ASSERT_TRUE(time_ && cached_);
        // Takes the first NSE derivative instrument that has a buy leg, so the leg lookups work on
        // a real spread of the generated universe. The pointer refers into the host's universe,
        // and host_ lives as long as the test.
        for (const auto& i : host_.universe().instruments) {
            if (i.segment == Segment::NseFo && i.spreadBuyToken != 0) {
                spread_ = &i;
                break;
            }
        }
        ASSERT_NE(spread_, nullptr);
    }

    // The tests vary only reference, status and exchange time. Each message gets its own exchange
    // time, so the time read back tells which message was applied last.
    rec::DerivOrderCacheRec Add(const char* ref, int32_t status, int32_t exchangeTime) {
        rec::DerivOrderCacheRec r{};
        pc::SetText(r.m_PelkOrderID, ref);
        pc::SetText(r.m_SecondaryOrderID, "EXS1");
        pc::SetText(r.m_ClientID, "INV001");
        // The instrument's token as text serves as the unique symbol.
        pc::SetText(r.m_Symbol, std::to_string(spread_->token));
        r.m_Product = 5;
        r.m_OrderQty = 100;
        r.m_OrderStatus = status;
        r.m_ExchgLMTime = exchangeTime;
        r.m_TimeStamp = 123456;
        return r;
    }
    template <typename Rec>
    void Send(const char* topic, const Rec& r) {
        // The record goes out as raw bytes with its own size, so the type passed must be the one
        // OnCache expects for the topic.
        host_.Publish(topic, &r, sizeof r);
    }
    void Snapshot(const char* orderRef = "ALL", const char* client = "ALL") {
        rec::SnapshotFilterRec f{11, 5, 6, 3, texts_(client), texts_(orderRef), texts_("ALL")};
        host_.Snapshot("FOSPORDSNAP", &f, sizeof f, &OnRow);
    }
    // Waits for the given number of rows; with 0 it returns what has arrived so far.
    static std::vector<SeenRow> Rows(size_t wait = 0) { return gRows.WaitFor(wait); }
    int32_t Time(const char* ref) { return time_(ref); }

    OrderHost host_;
    // Holds the texts that records and filters point to. It is a member because a snapshot may
    // read them after the function that made them has returned.
    Texts texts_;
    QueryFn* time_ = nullptr;
    QueryFn* cached_ = nullptr;
    const pelk::gen::Instrument* spread_ = nullptr;
};

TEST_F(SpreadOrderBookTest, AddAcceptancesFollowTheRankOfTheFirstEntry) {
    Send("DRSPORDADDCHE", Add("S1", 7, 100));  // requested: rank 1
    Send("DRSPORDADDCHE", Add("S1", 0, 200));  // pending: rank 3, applied
    EXPECT_EQ(Time("S1"), 200);
    Send("DRSPORDADDCHE", Add("S1", 1, 300));  // partially executed: rank 4, applied
    // If the stored rank had risen to 4 with the message before, this one of rank 3 would be a
    // step back.
    Send("DRSPORDADDCHE", Add("S1", 0, 400));  // the stored rank is still 1: applied
    EXPECT_EQ(Time("S1"), 400);
    Send("DRSPORDADDCHE", Add("S1", 5, 500));  // rejected: rank 8, refused
    EXPECT_EQ(Time("S1"), 400);
}

TEST_F(SpreadOrderBookTest, AFullyExecutedOrderTakesNoAddButTakesTheDownload) {
    Send("DRSPORDADDCHE", Add("S2", 2, 100));  // rank 5
    Send("DRSPORDADDCHE", Add("S2", 0, 200));
    EXPECT_EQ(Time("S2"), 100);
    rec::OrderCacheRec d{};
    pc::SetText(d.m_OrderID, "S2");
    // Status 2 has rank 5, equal to the stored rank, and equal is enough for a download. The same
    // order refused an add just before.
    d.m_OrderStatus = 2;
    d.m_ExchLmTime = 300;
    Send("SPORDCACHE", d);
    EXPECT_EQ(Time("S2"), 300);
    d.m_OrderStatus = 7;  // rank 1, below the stored 5: refused
    d.m_ExchLmTime = 400;
    Send("SPORDCACHE", d);
    EXPECT_EQ(Time("S2"), 300);
}

TEST_F(SpreadOrderBookTest, RejectionsLeaveTheExchangeTimeAndMarkTheSubStatus) {
    Send("DRSPORDADDCHE", Add("S3", 0, 100));
    // A snapshot for all orders stays registered, so later changes arrive as further rows. Its
    // first row is awaited before the rejection is sent; otherwise the snapshot could already show
    // the rejected state.
    Snapshot();
    ASSERT_EQ(Rows(1).size(), 1u);
    rec::DerivRejectCacheRec r{};
    // The cancel rejection's reference spans 19 characters.
    std::memset(r.m_PelkOrderID, ' ', sizeof r.m_PelkOrderID);
    // The reference sits at offsets 16 and 17 behind 16 blanks. Trimming the first 19 characters
    // leaves "S3", the key the add stored.
    std::memcpy(r.m_PelkOrderID + 16, "S3", 2);
    r.m_PelkOrderID[18] = ' ';
    r.m_OrderStatus = 5;
    // This time must not reach the book; 100 from the add has to remain.
    r.m_ExchTime = 999;
    Send("DRSPCANREJCHE", r);
    EXPECT_EQ(Time("S3"), 100);
    const auto rows = Rows(2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].orderRef, "S3");
    EXPECT_EQ(rows[1].status, 5);
    EXPECT_EQ(rows[1].subStatus, 11);
    EXPECT_EQ(rows[1].exchangeTime, 100);
    EXPECT_EQ(rows[1].exchangeRef, " ") << "the rejection carries no exchange reference";
    EXPECT_EQ(rows[1].settlor, " ");
    // Two notifications for two rows: the snapshot's and the rejection's.
    EXPECT_TRUE(host_.WaitNotifies(100, 2));
}

TEST_F(SpreadOrderBookTest, TradesOwnershipAndCancellations) {
    Send("DRSPORDADDCHE", Add("S4", 0, 100));
    Snapshot();
    ASSERT_EQ(Rows(1).size(), 1u);
    rec::DerivTradeCacheRec t{};
    pc::SetText(t.m_PelkOrderID, "S4");
    t.m_TotalTradedToday = 40;
    t.m_OrderStatus = 1;
    t.m_ExchLMTime = 150;
    t.m_TimeStamp = 777;
    // The trade gives the second row. Its own time 777 replaces the 123456 of the add.
    Send("SPORDTRDNOTF", t);
    rec::DerivCancelCacheRec c{};
    pc::SetText(c.m_PelkOrderID, "S4");
    // Status 3 is sent on purpose, to show that the ownership topic overrides it with 12.
    c.m_OrderStatus = 3;
    c.m_ExchgLMTime = 200;
    Send("FOSPCHEOWN", c);
    const auto rows = Rows(3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].executed, 40);
    EXPECT_EQ(rows[1].lastTime, "777");
    EXPECT_EQ(rows[2].status, 12) << "an ownership change whatever the record says";
    EXPECT_EQ(Time("S4"), 200);
}

TEST_F(SpreadOrderBookTest, AnOneOrderSnapshotLeavesNoRegistrationAndBlankFiltersMatchNothing) {
    Send("DRSPORDADDCHE", Add("S5", 0, 100));
    Send("DRSPORDADDCHE", Add("S6", 0, 100));
    Snapshot("S6");
    auto rows = Rows(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].orderRef, "S6");
    // Had the one-order snapshot stayed registered, this change would bring a second row.
    Send("DRSPORDADDCHE", Add("S6", 1, 200));
    Snapshot("ALL", "");  // an empty client text becomes two blanks
    // A row that should not come cannot be waited for, so a stray one gets some time to arrive
    // before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The book's lock, which the snapshot's thread held after it read the texts, orders that
    // read before the texts go at the end of the test.
    EXPECT_EQ(Time("S6"), 200);
    // Still the single row of the first snapshot: neither the update nor the blank client filter
    // added one.
    EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(SpreadOrderBookTest, TheOrderQueries) {
    EXPECT_EQ(Time("NONE"), 0);
    EXPECT_EQ(cached_("NONE"), 0);
    // Known only from the investor book's record: cached, without an exchange time.
    rec::InvestorOrderRec inv{};
    inv.rec_InstrumentType = 5;
    // The blanks on both sides check that the key is trimmed before it is stored.
    inv.rec_OrderRefNo = texts_(" S7 ");
    inv.rec_InvestorId = texts_("INV001");
    // An order time is given, yet the exchange time stays 0: the two are not the same field.
    inv.rec_OrderTime = texts_("123");
    Send("DRSPINVORMORQ", inv);
    EXPECT_EQ(Time("S7"), 0);
    EXPECT_EQ(cached_("S7"), 1);
    EXPECT_EQ(cached_("S7 "), 0) << "callers pass the reference without blanks";
    // The exit function is started through the host like the initialisation. The order cached a
    // moment ago must then be gone.
    ASSERT_TRUE(host_.Start("SpreadOrderBook", "UnInitialiseSPDerivOrderBook"));
    EXPECT_EQ(cached_("S7"), 0);
}

}  // namespace
