// FeedReceiver loaded by name on the real bus: pelksim's blocks on "GOTBCAST" come out as the
// price, index, news, status and statistics records.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "pelk/common/testing/bus_recorder.h"
#include "pelk/dispatcher/client.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::broadcast::FragmentKind;
using pelk::broadcast::TPriceRec;
using pelk::common::testing::BusRecorder;
using pelk::records::IndexStatsRec;
using pelk::records::IndexValueRec;
using pelk::records::StockInfoRec;
using Bytes = std::vector<uint8_t>;

// The texts of the string-bearing records, copied during the delivery.
std::mutex gTextsMutex;
// Each entry holds the topic first, then the record's strings in the order OnTextRecord adds them,
// so a test compares one whole vector per delivery.
std::vector<std::vector<std::string>> gTexts;
// Runs parallel to gTexts: index i in both belongs to the same delivery. The value is the record's
// first four bytes, except for UISTATS, where it is TradSesStatus.
std::vector<int32_t> gFirstField;

std::string Narrow(const char16_t* s) {
    return platform::NarrowLowBytes(s);
}

// The record reaches its texts through pointers, so they are turned into std::string here, inside
// the callback, and the tests never touch the record's own memory afterwards.
int32_t OnTextRecord(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const std::string t = platform::NarrowLowBytes(topic);
    std::vector<std::string> texts{t};
    int32_t first = 0;
    // This runs before the topic is examined, so a record on each subscribed topic has to be at
    // least four bytes long. memcpy avoids assuming how data is aligned.
    std::memcpy(&first, data, sizeof first);
    // A news record shorter than NewsRec is still logged, but with its topic alone, so the
    // comparison of texts fails instead of the callback reading past the data.
    if (t == "UINEWS" && length >= static_cast<intptr_t>(sizeof(pelk::records::NewsRec))) {
        const auto* r = static_cast<const pelk::records::NewsRec*>(data);
        texts.insert(texts.end(), {Narrow(r->Subject), Narrow(r->Text), Narrow(r->ClientId),
                                   Narrow(r->ParticipantId)});
    } else if (t == "UISTATS") {
        const auto* r = static_cast<const pelk::records::MarketStatusRec*>(data);
        texts.insert(texts.end(), {Narrow(r->Exchange), Narrow(r->StatusId)});
        first = r->TradSesStatus;
    } else if (t == "UIBOARDWISE") {
        const auto* r = static_cast<const pelk::records::BoardStatsRec*>(data);
        texts.insert(texts.end(), {Narrow(r->TotalValue), Narrow(r->BoardId)});
    } else if (t == "UIMKTWISE") {
        const auto* r = static_cast<const pelk::records::MarketStatsRec*>(data);
        // A missing turnover is logged as the word null, which keeps a null pointer out of Narrow
        // and makes the case visible in a failed comparison.
        texts.push_back(r->TotalTurnover != nullptr ? Narrow(r->TotalTurnover) : "null");
    }
    // Both vectors grow under one lock, so their indexes cannot drift apart. The conversions above
    // are done before it is taken.
    const std::lock_guard lock(gTextsMutex);
    gTexts.push_back(texts);
    gFirstField.push_back(first);
    return 0;
}

class FeedReceiverTest : public ::testing::Test {
protected:
    // Results of the previous test are dropped first, then the recorder and the text subscribers
    // are put in place, and the feed receiver is started last, so nothing it publishes can be
    // missed.
    void SetUp() override {
        {
            const std::lock_guard lock(gTextsMutex);
            gTexts.clear();
            gFirstField.clear();
        }
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        ASSERT_NE(store, 0u);
        // The news test addresses its public news to this participant, so the two texts must stay
        // the same.
        platform::BindProc<int32_t(const char*)>(store, "SetParticipantID")("PART01");
        ASSERT_TRUE(bus_.bound());
        // Topics() can list only what is recorded here. MCRECREP is expected by no test, so a
        // record on it breaks the exact topic lists of the price cases. UINEWS, UISTATS and
        // UIBOARDWISE are left to the text subscriber.
        for (const char* topic : {"STKINF", "MKTINDX", "INDXSTAT", "UIMKTWISE", "MCRECREP"}) {
            ASSERT_TRUE(bus_.Record(topic));
        }
        for (const char* topic : {"UINEWS", "UISTATS", "UIBOARDWISE", "UIMKTWISE"}) {
            ASSERT_EQ(client_.Subscribe(kTextSubscriber, topic, topic, OnTextRecord), 0);
        }
        const uint32_t feed = platform::LoadLibrary("FeedReceiver.dll");
        ASSERT_NE(feed, 0u);
        auto* init = platform::BindProc<int32_t()>(feed, "InitialiseFeedReceiver");
        ASSERT_NE(init, nullptr);
        // TearDown does not uninitialise the receiver, so this call can meet one that an earlier
        // test in the same process has started. It must return 0 then too.
        EXPECT_EQ(init(), 0);
    }

    void TearDown() override {
        for (const char* topic : {"UINEWS", "UISTATS", "UIBOARDWISE"}) {
            client_.UnSubscribe(kTextSubscriber, topic, topic);
        }
    }

    // The tests look at the results right after this call, so they depend on the delivery being
    // finished when Publish returns.
    void Broadcast(const Bytes& block) {
        bus_.Publish("GOTBCAST", block.data(), static_cast<int32_t>(block.size()));
    }
    // Each payload is copied into a real StockInfoRec rather than cast, since a byte vector gives
    // no typed object. A payload must be at least as long as the record.
    std::vector<StockInfoRec> Prices() const {
        std::vector<StockInfoRec> out;
        for (const Bytes& b : bus_.Received("STKINF")) {
            StockInfoRec r{};
            std::memcpy(&r, b.data(), sizeof r);
            out.push_back(r);
        }
        return out;
    }
    // With nothing recorded on the topic the result is an all-zero record, so a missing message
    // shows up as failed field checks, for example an empty Symbol where CASE is expected.
    template <typename Rec>
    Rec Last(std::string_view topic) const {
        const auto all = bus_.Received(topic);
        Rec r{};
        if (!all.empty()) {
            std::memcpy(&r, all.back().data(), sizeof r);
        }
        return r;
    }
    std::vector<std::string> Topics() const {
        std::vector<std::string> out;
        for (const auto& m : bus_.Messages()) {
            out.push_back(m.topic);
        }
        return out;
    }

    static constexpr int32_t kTextSubscriber = 0x7777;
    // Members are destroyed in reverse order, so the client and the recorder go before the
    // temporary root.
    pelk::testing::TempRoot root_;
    BusRecorder bus_;
    pelk::bus::Client client_;
};

// Expected values are not written down but read from the simulator's own state after the block has
// been delivered, so they hold as long as that state is the one the records were built from.
TEST_F(FeedReceiverTest, MovingMarketPricesMatchTheSimulatorState) {
    const pelk::gen::Universe universe =
        pelk::gen::BuildUniverse(5, pelk::gen::Size::Small, 20240115);
    pelk::sim::Simulator sim(pelk::sim::Options{});
    pelk::sim::BroadcastFeed feed(sim, universe, 5, {});
    // The same feed serves both rounds, so the second one checks compression on a market that has
    // already sent ten prices.
    for (const bool compress : {false, true}) {
        feed.SetCompress(compress);
        // Without this the second round would count twenty prices instead of ten.
        bus_.Clear();
        Broadcast(feed.SendPrices(10));
        const std::vector<StockInfoRec> prices = Prices();
        ASSERT_EQ(prices.size(), 10u) << compress;
        for (const StockInfoRec& p : prices) {
            const pelk::sim::InstrumentState* s = feed.market().Find(p.Symbol, p.Exchange);
            ASSERT_NE(s, nullptr) << p.Symbol;
            EXPECT_EQ(p.TradePrice, s->lastPrice) << p.Symbol;
            EXPECT_EQ(p.TradeQty, s->lastQuantity);
            EXPECT_EQ(p.TotalTradedQty, s->totalQuantity);
            EXPECT_EQ(p.HighPrice, s->highPrice);
            EXPECT_EQ(p.LowPrice, s->lowPrice);
            EXPECT_EQ(p.PrevClosePrice, s->prevClosePrice);
            EXPECT_EQ(p.TotalTradedValue, s->totalValue);
            EXPECT_EQ(p.LastUpdatedTime, s->lastTime);
            // Product 1 on exchange 2 is published as 8; other pairs keep their product. Exchange
            // 2 with product 3 stays 3.
            EXPECT_EQ(p.Product, s->exchange == 2 && s->product == 1 ? 8 : s->product);
            ASSERT_EQ(p.OfferLevelCount, static_cast<int32_t>(s->offers.size()));
            if (!s->offers.empty()) {
                EXPECT_EQ(p.Offer[0].Price, s->offers[0].price);
                EXPECT_EQ(p.Offer[0].Quantity, s->offers[0].quantity);
                // A level entry carries the number of levels on its whole side, not its own
                // position: with five offers, Offer[0].LevelCount is 5.
                EXPECT_EQ(p.Offer[0].LevelCount, static_cast<int16_t>(s->offers.size()));
            }
            EXPECT_EQ(p.HasForeignTrade, 0);
            EXPECT_EQ(p.SequenceNo, 0);
        }
    }
}

// One price record built for the case, sent through a pelksim price block.
struct PriceCase {
    // The name also selects the extra checks in PriceRecordEdgeCases by string comparison.
    // Renaming a case without changing its branch there silently drops those checks.
    const char* name;
    TPriceRec rec;
    std::vector<std::string> topics;  // in publication order
};

// The result has no fragment marked present, so a case starts from a bare record and adds what it
// needs. The symbol and the stamp 101500 are checked for every case.
TPriceRec Base(int32_t exchange, int32_t product) {
    TPriceRec r;
    r.SetSymbol("CASE");
    r.m_CurrentTS = 101500;
    r.m_ExchangeID = exchange;
    r.m_ProductID = product;
    return r;
}
// Level i gets price 1000 - i, quantity 10 + i and i + 1 orders, so each level differs from the
// next. With three levels the last is price 998, quantity 12, 3 orders.
void AddBid(TPriceRec& r, int levels) {
    for (int i = 0; i < levels; ++i) {
        pelk::broadcast::TMktInfoAttr level;
        level.m_Price = 1000 - i;
        level.m_Quantity = 10 + i;
        level.m_NoOfOrders = static_cast<int16_t>(i + 1);
        r.m_BidFragment.AddLevel(level);
    }
    // The position count is a field of its own beside the level list, and the presence mark is a
    // third piece of state; all three are set to agree here.
    r.m_BidFragment.m_NoOfPosition = static_cast<int16_t>(levels);
    r.SetPresent(FragmentKind::Bid);
}

TEST_F(FeedReceiverTest, PriceRecordEdgeCases) {
    std::vector<PriceCase> cases;
    {
        TPriceRec r = Base(0, 2);
        AddBid(r, 3);
        cases.push_back({"bid of 3 levels", r, {"STKINF"}});
    }
    {
        // Four ordinary bid levels meet an IPO bid of two positions. The counts differ on purpose,
        // so that the check on BidLevelCount shows which one wins.
        TPriceRec r = Base(0, 7);
        AddBid(r, 4);
        r.m_IPOBidFragment.m_NoOfPosition = 2;
        r.m_IPOBidFragment.m_Price[1] = 555;
        // Seven billion does not fit in 32 bits, so a narrowed quantity would fail the check.
        r.m_IPOBidFragment.m_EightByteValue[1] = 7000000000LL;
        r.SetPresent(FragmentKind::IpoBid);
        cases.push_back({"bid and IPO bid", r, {"STKINF"}});
    }
    cases.push_back({"exchange 2 product 1", Base(2, 1), {"STKINF"}});
    cases.push_back({"exchange 2 product 3", Base(2, 3), {"STKINF"}});
    {
        // The index time 101501 differs by one from the record's stamp 101500, which tells the two
        // sources apart when IndexTime is checked.
        TPriceRec r = Base(0, 2);
        r.m_IndexFragment.m_IndexValue = 2150000;
        r.m_IndexFragment.m_IndexTime = 101501;
        r.SetPresent(FragmentKind::Index);
        r.m_IndexStatsFragment.m_HighIndexValue = 2160000;
        r.m_IndexStatsFragment.m_NetchangeIndicator = '-';
        r.SetPresent(FragmentKind::IndexStats);
        // Index value, then index statistics, then the price record: the order of publication is
        // part of the expectation.
        cases.push_back({"both index fragments", r, {"MKTINDX", "INDXSTAT", "STKINF"}});
    }
    {
        TPriceRec r = Base(0, 2);
        r.m_IndexStatsFragment.m_NoOfUps = 31;
        r.SetPresent(FragmentKind::IndexStats);
        cases.push_back({"index statistics alone", r, {"INDXSTAT", "STKINF"}});
    }
    for (const PriceCase& c : cases) {
        bus_.Clear();
        Broadcast(pelk::sim::BroadcastBlock("NSTKINF", pelk::sim::PriceBody({&c.rec, 1}), false));
        EXPECT_EQ(Topics(), c.topics) << c.name;
        const StockInfoRec p = Last<StockInfoRec>("STKINF");
        EXPECT_STREQ(p.Symbol, "CASE") << c.name;
        EXPECT_EQ(p.LastUpdatedTime, 101500) << c.name;
        const std::string name = c.name;
        if (name == "bid of 3 levels") {
            EXPECT_EQ(p.BidLevelCount, 3);
            EXPECT_EQ(p.HasBid, 1);
            // The last of the three levels reports the side's count, 3, just as the first one
            // would.
            EXPECT_EQ(p.Bid[2].LevelCount, 3);
            EXPECT_EQ(p.Bid[2].Price, 998);
            EXPECT_EQ(p.Bid[2].Orders, 3);
            // The slot behind the last level has to be zero.
            EXPECT_EQ(p.Bid[3].Price, 0);
            const auto* bytes = reinterpret_cast<const uint8_t*>(&p);
            // The flags are read as raw bytes by offset. Only the bid is present, so bytes 9 to 28
            // must be 0, and HasBid, which is 1, lies outside them. A change to the record's
            // layout ahead of these bytes needs a new range.
            for (size_t flag = 9; flag <= 28; ++flag) {
                EXPECT_EQ(bytes[flag], 0) << "presence byte " << flag;
            }
            EXPECT_EQ(p.TradePrice, 0);
        } else if (name == "bid and IPO bid") {
            // The IPO bid's two positions replace the four ordinary levels in the published count.
            EXPECT_EQ(p.BidLevelCount, 2);
            EXPECT_EQ(p.HasIpoBid, 1);
            EXPECT_EQ(p.IpoBid[1].Price, 555);
            EXPECT_EQ(p.IpoBid[1].Quantity, 7000000000LL);
            EXPECT_EQ(p.IpoBid[1].LevelCount, 2);
        } else if (name == "exchange 2 product 1") {
            EXPECT_EQ(p.Product, 8);
        } else if (name == "exchange 2 product 3") {
            EXPECT_EQ(p.Product, 3);
        } else if (name == "both index fragments") {
            const IndexValueRec index = Last<IndexValueRec>("MKTINDX");
            EXPECT_STREQ(index.Symbol, "CASE");
            EXPECT_EQ(index.IndexValue, 2150000);
            const IndexStatsRec stats = Last<IndexStatsRec>("INDXSTAT");
            // The statistics take their time from the index fragment of the same record, not from
            // the record's stamp.
            EXPECT_EQ(stats.IndexTime, 101501);
            EXPECT_EQ(stats.HighIndexValue, 2160000);
            EXPECT_EQ(stats.NetChangeIndicator, '-');
            EXPECT_EQ(p.HasIndex, 1);
            EXPECT_EQ(p.HasIndexStats, 1);
        } else if (name == "index statistics alone") {
            const IndexStatsRec stats = Last<IndexStatsRec>("INDXSTAT");
            // With no index fragment the time is 0; it does not fall back to the stamp 101500.
            EXPECT_EQ(stats.IndexTime, 0);
            EXPECT_EQ(stats.NoOfUps, 31);
        }
    }
    bus_.Clear();
    // A price block with no records is accepted and publishes nothing on the recorded topics.
    Broadcast(pelk::sim::BroadcastBlock("BSTKINF", pelk::sim::PriceBody({}), true));
    EXPECT_TRUE(bus_.Messages().empty());
}

// The record is reused from one price to the next: a deep book followed by a shallow one, in
// one block, leaves no level of the first in the second.
TEST_F(FeedReceiverTest, APriceRecordCarriesNothingOfTheOneBefore) {
    // The first record fills as much as possible: 40 bids, 30 offers and a trade. The second has
    // two bids alone, so leftovers would show in bid slots, offers or the trade price.
    TPriceRec deep = Base(0, 2);
    AddBid(deep, 40);
    for (int i = 0; i < 30; ++i) {
        pelk::broadcast::TMktInfoAttr level;
        level.m_Price = 2000 + i;
        level.m_Quantity = 5;
        deep.m_OfferFragment.AddLevel(level);
    }
    deep.m_OfferFragment.m_NoOfPosition = 30;
    deep.SetPresent(FragmentKind::Offer);
    deep.m_TradeFragment.m_TradePrice = 1234;
    deep.SetPresent(FragmentKind::Trade);
    TPriceRec shallow = Base(0, 2);
    AddBid(shallow, 2);
    // The deep record must come first, because Last() then returns the shallow one.
    const TPriceRec both[] = {deep, shallow};
    Broadcast(pelk::sim::BroadcastBlock("NSTKINF", pelk::sim::PriceBody(both), false));

    ASSERT_EQ(bus_.Received("STKINF").size(), 2u);
    // The whole record is compared with memcmp, so every byte not set below, such as the offers,
    // the trade and the bid slots from index 2 on, has to be zero in the delivery.
    StockInfoRec expected{};
    // Four characters are copied without a terminator; the zeroed record supplies it.
    std::memcpy(expected.Symbol, "CASE", 4);
    expected.LastUpdatedTime = 101500;
    expected.Product = 2;
    expected.HasBid = 1;
    expected.BidLevelCount = 2;
    for (int i = 0; i < 2; ++i) {
        // These are AddBid's values for two levels: 1000, 10, 1 and 999, 11, 2, each with the
        // side's count of 2. The empty braces zero members that memcmp compares as well.
        expected.Bid[i] = {2, {}, 1000 - i, 10 + i, static_cast<int16_t>(i + 1), {}};
    }
    const StockInfoRec got = Last<StockInfoRec>("STKINF");
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0);
}

// Six broadcasts give five records, because news for the participant ELSEWHERE is dropped while
// PELK and PART01 pass.
TEST_F(FeedReceiverTest, NewsStatusAndStatisticsReachTheirTopicsWithTheirStrings) {
    pelk::gen::Universe universe;
    pelk::sim::Simulator sim(pelk::sim::Options{});
    pelk::sim::BroadcastFeed feed(sim, universe, 1, {});
    feed.SetCompress(true);
    Broadcast(feed.SendMarketNews("PELK", 2, "Circular", "Settlement holiday", "MCD"));
    Broadcast(feed.SendMarketNews("ELSEWHERE", 2, "Not ours", "x"));
    // The bytes C2 97 between the two words must arrive as two hyphens.
    Broadcast(feed.SendPublicNews("PART01", 0, "Rates\xC2\x97up"));
    Broadcast(feed.SendMarketStatus("BSE", "OP"));
    // Five billion exceeds 32 bits; the record carries it as decimal text.
    Broadcast(feed.SendBoardWise("AU", 10, 20, 5000000000LL));
    Broadcast(feed.SendMarketWise(1000, 250000, 12, 7, 3, 9876543210LL));
    std::vector<std::vector<std::string>> texts;
    std::vector<int32_t> first;
    {
        // The logs are copied under the lock, so the checks below run without holding it.
        const std::lock_guard lock(gTextsMutex);
        texts = gTexts;
        first = gFirstField;
    }
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], (std::vector<std::string>{"UINEWS", "Circular", "Settlement holiday",
                                                  "CLIENT1", "PELK"}));
    EXPECT_EQ(first[0], 4);  // MCD
    // Public news has neither subject nor client, and these arrive as runs of 51 and 13 blanks,
    // not as empty strings.
    EXPECT_EQ(texts[1], (std::vector<std::string>{"UINEWS", std::string(51, ' '), "Rates--up",
                                                  std::string(13, ' '), "PART01"}));
    EXPECT_EQ(first[1], 5);
    EXPECT_EQ(texts[2], (std::vector<std::string>{"UISTATS", "BSE", "MKT"}));
    EXPECT_EQ(first[2], 2);  // "OP"
    EXPECT_EQ(texts[3], (std::vector<std::string>{"UIBOARDWISE", "5000000000", "AU"}));
    // The day's turnover comes with the broadcast's statistics.
    EXPECT_EQ(texts[4], (std::vector<std::string>{"UIMKTWISE", "9876543210"}));
    // The recorder and the text subscriber each receive UIMKTWISE, but the recorder must see one
    // record for one broadcast.
    ASSERT_EQ(bus_.Count("UIMKTWISE"), 1u);
    const auto wise = Last<pelk::records::MarketStatsRec>("UIMKTWISE");
    EXPECT_EQ(wise.TotalTrades, 1000);
    EXPECT_EQ(wise.Losers, 7);
}

TEST_F(FeedReceiverTest, UnInitialiseStopsTheDeliveriesAndInitialiseResumesThem) {
    pelk::gen::Universe universe = pelk::gen::BuildUniverse(2, pelk::gen::Size::Small, 20240115);
    pelk::sim::Simulator sim(pelk::sim::Options{});
    pelk::sim::BroadcastFeed feed(sim, universe, 2, {});
    const uint32_t lib = platform::LoadLibrary("FeedReceiver.dll");
    Broadcast(feed.SendPrices(1));
    EXPECT_EQ(platform::BindProc<int32_t()>(lib, "UnInitialiseFeedReceiver")(), 0);
    // The block is kept so that the same bytes are sent while stopped and again after the restart;
    // a different count can then come only from the receiver's state.
    const Bytes block = feed.SendPrices(1);
    Broadcast(block);
    EXPECT_EQ(bus_.Count("STKINF"), 1u);
    EXPECT_EQ(platform::BindProc<int32_t()>(lib, "InitialiseFeedReceiver")(), 0);
    // A second initialise must succeed without subscribing again. If it did subscribe twice, the
    // next broadcast would take the count from 1 to 3 instead of 2.
    EXPECT_EQ(platform::BindProc<int32_t()>(lib, "InitialiseFeedReceiver")(), 0);
    Broadcast(block);
    EXPECT_EQ(bus_.Count("STKINF"), 2u);
    // An empty delivery is ignored.
    bus_.Publish("GOTBCAST", nullptr, 0);
    EXPECT_EQ(bus_.Count("STKINF"), 2u);
}

}  // namespace
