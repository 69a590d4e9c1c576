// ConversionStore through its exports and the real bus: positions from trades, the conversions
// of the day as pushed deltas, snapshots, and the mark-to-market road.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/message.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/row_sink.h"
#include "pelk/platform/registry.h"
#include "pelk/records/caches.h"
#include "pelk/records/instruments.h"
#include "pelk/testsupport/log_files.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::RowSink;
using pelk::orders::testing::Texts;

// The fields the tests check, with the client as an own string, since the row's text belongs to
// the store and ends with the callback.
struct Pushed {
    int32_t kind;
    int32_t quantity;
    int32_t flag;
    int32_t price;
    std::string client;
};

// Global because the store calls a plain function pointer that carries no context; SetUp empties
// it for each test.
RowSink<Pushed> gRows;

// Receives snapshot rows and pushed changes alike; in a pushed change quantity is the difference,
// not the total.
void OnRow(int32_t, void* row) {
    const auto* r = static_cast<const rec::CTODRowRec*>(row);
    gRows.Push({r->PositionKind, r->Quantity, r->UpdateFlag, r->Price,
                platform::NarrowLowBytes(r->st_ClientID)});
}

// Looks at the rows without removing them, unlike TakeRows in the fixture.
std::vector<Pushed> Rows() {
    return gRows.Rows();
}

class ConversionStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        gRows.Clear();
        host_.bus().Record("GETMTMDATA");
        host_.bus().Record("UIMTMRESMSG");
        // The journal first, so that the store keeps its lines.
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "2");
        ASSERT_TRUE(host_.Start("EventJournal", "InitialiseLog"));
        ASSERT_TRUE(host_.Start("ConversionStore", "InitialiseConversionStore"));
        // A real instrument's unique symbol, so that the store's series and product lookups have
        // something to find.
        unique_ = host_.Unique(host_.Pick(Segment::NseEquity, 2));
    }

    // One record type serves trades and conversions. The defaults describe a product 2 trade of
    // INV001 on side 0; tests change just the fields that should keep a conversion from matching.
    rec::ConversionTradeRec Record(int32_t kind, int32_t quantity, int32_t price,
                                   const char* client = "INV001", int32_t product = 2,
                                   int32_t side = 0) {
        rec::ConversionTradeRec r{};
        r.ProductType = product;
        r.Exchange = 0;
        r.PositionKind = kind;
        r.Quantity = quantity;
        r.Side = side;
        r.Price = price;
        pc::SetText(r.UniqueSymbol, unique_);
        pc::SetText(r.Symbol, "SYMBOL");
        pc::SetText(r.ClientId, client);
        return r;
    }
    void Send(const char* topic, const rec::ConversionTradeRec& r) {
        host_.Publish(topic, &r, sizeof r);
    }
    // Besides delivering the rows, it makes OnRow the receiver of later pushes, so tests that
    // check pushes call it first.
    void Snapshot() {
        Texts& t = texts_;
        rec::TradeFilterRec f{5, 3, 6, t("ALL"), t("ALL")};
        host_.Snapshot("CTODSNAP", &f, sizeof f, &OnRow);
    }
    // Rows arrive on another thread, so tests wait for a count before reading; false means fewer
    // than n had come when the wait ended.
    static bool WaitRows(size_t n) { return gRows.WaitFor(n).size() >= n; }
    // Empties the sink, so the next WaitRows counts from zero.
    static std::vector<Pushed> TakeRows() { return gRows.Take(); }

    OrderHost host_;
    Texts texts_;  // the snapshot's thread reads them after GetSnapshot returned
    std::string unique_;
};

// The worked example: 150 converted against intraday rows of 100 (older) and 100 (newer).
TEST_F(ConversionStoreTest, AConversionMovesIntradayQuantityNewestFirst) {
    Send("CTODTRD", Record(1, 100, 1000000));
    Send("CTODTRD", Record(1, 100, 1100000));
    Snapshot();
    ASSERT_TRUE(WaitRows(2));
    // Drops the two snapshot rows, so that the four expected next are the conversion's alone.
    TakeRows();

    // Sent with price 0, so the prices checked below can come only from the intraday rows.
    Send("CTODCONF", Record(0, 150, 0));
    ASSERT_TRUE(WaitRows(4));
    const auto pushed = TakeRows();
    ASSERT_EQ(pushed.size(), 4u);
    // Newest first: the row of 100 goes whole, then 50 of the older one, and each step pushes the
    // source before the target.
    EXPECT_EQ(pushed[0].quantity, -100);  // the newer intraday row
    EXPECT_EQ(pushed[0].kind, 1);
    EXPECT_EQ(pushed[1].quantity, 100);  // the record as the new delivery row
    EXPECT_EQ(pushed[1].kind, 0);
    EXPECT_EQ(pushed[1].flag, 0);
    EXPECT_EQ(pushed[1].price, 1100000);
    EXPECT_EQ(pushed[2].quantity, -50);  // the older intraday row
    EXPECT_EQ(pushed[3].quantity, 50);   // added to the delivery row
    EXPECT_EQ(pushed[3].flag, 1);
    // The second step replaces the price of the first with that of the older row.
    EXPECT_EQ(pushed[3].price, 1000000);

    Snapshot();
    ASSERT_TRUE(WaitRows(3));
    const auto rows = TakeRows();
    // The second snapshot shows totals: 100 - 50 is left on the older row, 0 on the newer, which
    // stays in the list, and 100 + 50 on the delivery row.
    EXPECT_EQ(rows[0].quantity, 50);
    EXPECT_EQ(rows[1].quantity, 0);
    EXPECT_EQ(rows[2].quantity, 150);
    // One notice per delivered row: two from the first snapshot, four pushes and three from the
    // second.
    ASSERT_TRUE(host_.WaitNotifies(1003, 2 + 4 + 3));
}

TEST_F(ConversionStoreTest, ConversionsThatFindNoIntradayRowChangeNothing) {
    Send("CTODTRD", Record(1, 100, 1000000));
    Snapshot();
    ASSERT_TRUE(WaitRows(1));
    TakeRows();
    // A different client, then the other side: each forms a group without rows, so there is
    // nothing to move.
    Send("CTODDLDR", Record(0, 50, 0, "OTHER"));
    Send("CTODDLDR", Record(0, 50, 0, "INV001", 2, 1));
    Send("CTODCONF", Record(1, 50, 0));  // a rejected conversion stays intraday
    // A negative quantity is turned away before any row is looked at.
    Send("CTODCONF", Record(0, -5, 0));
    host_.Publish("CTODDLD", "x", 1);
    // Nothing should arrive, so there is no count to wait for; the pause gives a wrong push time
    // to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(TakeRows().empty());
}

TEST_F(ConversionStoreTest, ADerivativeConversionTargetsCarryForward) {
    // Product 5 instead of 2, which makes kind 2 the target.
    Send("CTODTRD", Record(1, 10, 10000, "INV001", 5));
    Snapshot();
    ASSERT_TRUE(WaitRows(1));
    TakeRows();
    Send("CTODCONF", Record(2, 10, 0, "INV001", 5));
    ASSERT_TRUE(WaitRows(2));
    const auto pushed = TakeRows();
    ASSERT_EQ(pushed.size(), 2u);
    // pushed[0] is the intraday row's change; the new carry-forward row follows it.
    EXPECT_EQ(pushed[1].kind, 2);
    EXPECT_EQ(pushed[1].quantity, 10);
}

// A delivery row that would pass the 32-bit top stays there and the journal says so.
TEST_F(ConversionStoreTest, AConvertedQuantityPastTheTopIsHeldThereAndJournalled) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    Send("CTODTRD", Record(1, kMax, 1000000));
    Send("CTODTRD", Record(1, kMax, 1100000));
    // The first conversion empties the newer row and creates a delivery row of kMax. The second
    // skips the emptied row, takes kMax from the older one and would double the delivery row,
    // which stays at kMax instead.
    Send("CTODCONF", Record(0, kMax, 0));
    Send("CTODCONF", Record(0, kMax, 0));
    Snapshot();
    // The snapshot comes after the conversions, so these three rows are totals, not changes.
    ASSERT_TRUE(WaitRows(3));
    const auto rows = TakeRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].quantity, 0);
    EXPECT_EQ(rows[1].quantity, 0);
    EXPECT_EQ(rows[2].kind, 0);
    EXPECT_EQ(rows[2].quantity, kMax);
    EXPECT_NE(pelk::testing::ReadLogFiles(host_.root())
                  .find("ConversionStore: conversion of " + unique_ +
                        " for INV001 applied; a total reached its limit"),
              std::string::npos);
}

TEST_F(ConversionStoreTest, MarkToMarketAsksOncePerNewSymbolAndPassesPricesOn) {
    // Marks the store ready while it is still empty, so this reply asks for nothing itself.
    host_.Publish("SUBSCRRP", "x", 1);
    Send("CTODTRD", Record(1, 100, 1000000));
    Send("CTODTRD", Record(1, 100, 1000000));
    // Two trades of one symbol, one ask: only the first finds the symbol not yet held.
    ASSERT_EQ(host_.bus().Received("GETMTMDATA").size(), 1u);
    const auto ask = host_.bus().Received("GETMTMDATA")[0];
    // The size is checked before the bytes are copied into a record of that type.
    ASSERT_EQ(ask.size(), sizeof(rec::MarkToMarketRequestRec));
    rec::MarkToMarketRequestRec r{};
    std::memcpy(&r, ask.data(), sizeof r);
    EXPECT_STREQ(r.Key, ("0-5-" + unique_).c_str());

    // Another subscription reply asks for every position, one per row.
    host_.Publish("SUBSCRRP", "x", 1);
    // The one ask from before plus one for each of the two rows, although both name the same
    // symbol.
    EXPECT_EQ(host_.bus().Received("GETMTMDATA").size(), 3u);

    rec::PriceChangeRec change{2, 1234500, 0, {}};
    pc::SetText(change.Instrument, unique_);
    host_.Publish("PRCHNG", &change, sizeof change);
    // The same held symbol with a kind other than 2 must not be passed on.
    change.Kind = 0;
    host_.Publish("PRCHNG", &change, sizeof change);
    // The right kind for a symbol without a row, which must not be passed on either.
    rec::PriceChangeRec other{2, 1, 0, {}};
    pc::SetText(other.Instrument, "NOTHELD");
    host_.Publish("PRCHNG", &other, sizeof other);
    // One price of the held symbol; its texts were the publisher's for the delivery only.
    const auto prices = host_.bus().Received("UIMTMRESMSG");
    ASSERT_EQ(prices.size(), 1u);
    rec::MarkToMarketRec m{};
    std::memcpy(&m, prices[0].data(), sizeof m);
    EXPECT_EQ(m.st_Price, 1234500);
    EXPECT_EQ(m.st_PriceType, 2);
    // The one price passed on brings one notice with code 0.
    EXPECT_TRUE(host_.WaitNotifies(0, 1));
}

TEST_F(ConversionStoreTest, ASnapshotStopsTheAsksAndEditionFourNeverAsks) {
    host_.Publish("SUBSCRRP", "x", 1);
    Send("CTODTRD", Record(1, 100, 1000000));
    // Clears the ready mark that the subscription reply had set.
    Snapshot();
    ASSERT_TRUE(WaitRows(1));
    host_.bus().Clear();
    // A symbol not yet held, because a second trade of the first one would not ask in any case.
    unique_ = host_.Unique(host_.Pick(Segment::NseEquity, 3));
    Send("CTODTRD", Record(1, 100, 1000000));
    EXPECT_TRUE(host_.bus().Received("GETMTMDATA").empty());
    host_.SetSetting("SetCompany", "<ULVAN>");
    // The reply makes the store ready again with two rows held, so the missing asks are due to the
    // edition alone.
    host_.Publish("SUBSCRRP", "x", 1);
    EXPECT_TRUE(host_.bus().Received("GETMTMDATA").empty());
}

TEST_F(ConversionStoreTest, UnInitialiseEmptiesThePositionsAndTradesStillBuildRows) {
    Send("CTODTRD", Record(1, 100, 1000000));
    // Clears the store without taking it off the bus, which the trade further down depends on.
    ASSERT_TRUE(host_.Start("ConversionStore", "UnInitialiseConversionStore"));
    // The emptied store holds the symbol no longer: its prices are not passed on.
    rec::PriceChangeRec change{2, 1234500, 0, {}};
    // A kind 2 price of the symbol traded above, which would be passed on if the symbol index had
    // kept it.
    pc::SetText(change.Instrument, unique_);
    host_.Publish("PRCHNG", &change, sizeof change);
    EXPECT_TRUE(host_.bus().Received("UIMTMRESMSG").empty());
    Snapshot();
    Send("CTODTRD", Record(1, 30, 1000000));
    ASSERT_TRUE(WaitRows(1));
    EXPECT_EQ(Rows().size(), 1u);
    // 30 and not 130: the row starts anew, with nothing left of the first trade.
    EXPECT_EQ(Rows()[0].quantity, 30);
}

}  // namespace
