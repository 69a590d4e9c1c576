// QuotePoll against pelksim through the real link: a watch's instruments are polled by exchange
// and product and their prices come back as STKINF; the index and news poll brings NIFTY and
// SENSEX, and the news a page at a time; log-off stops it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/strings.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"
#include "pelk/records/queries.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/simulator.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using namespace pelk::orders::testing;

class MarketDataEndToEnd : public ::testing::Test {
protected:
    MarketDataEndToEnd() : road_(host_) {}

    void SetUp() override {
        for (const char* topic : {"STKINF", "MKTINDX", "INDXSTAT"}) {
            host_.bus().Record(topic);
        }
        host_.bus().RecordRows("UINEWS", 3, 4);
        host_.bus().RecordRows("UIMKTWISE", 5, 1);
        host_.bus().RecordRows("UITOPGLP", 5, 2);
        host_.bus().RecordRows("UITOPQVALP", 5, 3);
        host_.bus().RecordRows("UINEWSQRYP", 4, 3);
        host_.bus().Record("UIQURYEND");
        road_.AddComponent("QuotePoll", "InitialiseQuotePoll");
        road_.AddComponent("PriceSnapshot", "InitialisePriceSnapshot");
        road_.AddComponent("NewsLookup", "InitialiseNewsLookup");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        // After the log-on, whose answer sets the price settings of its own; the subscription
        // reply reads them again.
        store_.Call<int32_t(char)>("SetPriceQryFlag", 'Y');
        store_.Call<void(char)>("SetQuerytype", 'Y');
        host_.SetSetting("SetPriceQryInterval", 300);
        host_.SetSetting("SetPollStartCount", 1);
        host_.SetSetting("SetPollEndCount", 60);
        host_.SetSetting("SetPriceIndexRatio", 1);
        host_.SetSetting("SetParticipantID", "PART01");
        // The program's log-on ends with RECONN 0, which opens the non-persistent context the
        // polls go on; this road logs on by itself, so it asks for the same.
        const int32_t afterLogOn = 0;
        host_.Publish("RECONN", &afterLogOn, sizeof afterLogOn);
        ASSERT_TRUE(road_.sim().WaitConnections(pelk::sim::Channel::NonPersistent, 1, 10000));
        feed_ = pelk::sim::BroadcastFeedOf(road_.sim());
        ASSERT_NE(feed_, nullptr);
    }

    // The first n instruments of the market of an exchange and product, not indices.
    std::vector<pelk::sim::InstrumentState> Pick(int32_t exchange, int32_t product, size_t n) {
        std::vector<pelk::sim::InstrumentState> out;
        for (size_t i = 0; i < feed_->market().size() && out.size() < n; ++i) {
            const auto& s = feed_->market().State(i);
            if (!s.isIndex && s.exchange == exchange && s.product == product) {
                out.push_back(s);
            }
        }
        return out;
    }

    void Watch(const std::string& list, bool remove = false) {
        rec::PriceWatchRequestRec r{};
        std::string text = list + ";";
        r.InstrumentList = text.data();
        r.Remove = remove ? 1 : 0;
        host_.Publish("STPRCQRYREQ", &r, sizeof r);
    }

    std::vector<rec::StockInfoRec> Stocks() {
        std::vector<rec::StockInfoRec> out;
        for (const auto& data : host_.bus().Received("STKINF")) {
            rec::StockInfoRec s{};
            std::memcpy(&s, data.data(), std::min(data.size(), sizeof s));
            out.push_back(s);
        }
        return out;
    }

    OrderHost host_;
    OrderRoad road_;
    pc::testing::SettingStoreCalls store_;
    std::shared_ptr<pelk::sim::BroadcastFeed> feed_;
};

TEST_F(MarketDataEndToEnd, WatchedPricesIndicesAndNewsArriveAndLogOffStopsThem) {
    const auto nse = Pick(0, 2, 3);
    const auto bse = Pick(1, 2, 1);
    ASSERT_EQ(nse.size(), 3U);
    ASSERT_EQ(bse.size(), 1U);
    host_.Publish("SUBSCRRP", "", 0);
    std::string list;
    for (const auto& s : nse) {
        list += "0-5-" + s.symbol + "|";
    }
    list += "1-5-" + bse[0].symbol;
    Watch(list);
    ASSERT_TRUE(host_.bus().WaitFor("STKINF", 4));
    const auto stocks = Stocks();
    for (const auto& s : nse) {
        const auto it = std::find_if(stocks.begin(), stocks.end(), [&](const auto& r) {
            return pc::TrimPad(r.Symbol, ' ') == s.symbol && r.Exchange == 0;
        });
        ASSERT_NE(it, stocks.end()) << s.symbol;
        EXPECT_EQ(it->Product, 2);
        EXPECT_EQ(it->HasBid, 1);
        EXPECT_GT(it->BidLevelCount, 0);
    }
    // The index and news poll at the subscription reply brings both benchmark indices.
    ASSERT_TRUE(host_.bus().WaitFor("INDXSTAT", 2));
    bool nifty = false;
    bool sensex = false;
    for (const auto& data : host_.bus().Received("MKTINDX")) {
        rec::IndexValueRec v{};
        std::memcpy(&v, data.data(), std::min(data.size(), sizeof v));
        nifty = nifty || (std::string(v.Symbol) == "NIFTY" && v.Exchange == 0);
        sensex = sensex || (std::string(v.Symbol) == "SENSEX" && v.Exchange == 1);
    }
    EXPECT_TRUE(nifty);
    EXPECT_TRUE(sensex);
    EXPECT_TRUE(host_.bus().WaitFor("UIMKTWISE", 1));

    // The poll timer asks again every 300 ms after its first second.
    const size_t before = road_.sim().RequestCount("PRICQRYQ");
    EXPECT_TRUE(road_.sim().WaitRequests("PRICQRYQ", before + 2, 60000));

    // Log-off: no request leaves any more.
    host_.Publish("LOGOFFQ", "", 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const size_t atLogoff = road_.sim().RequestCount("PRICQRYQ");
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    EXPECT_EQ(road_.sim().RequestCount("PRICQRYQ"), atLogoff);
}

TEST_F(MarketDataEndToEnd, NewsComesPageByPageAndAFailedAnswerPublishesNothing) {
    ASSERT_EQ(road_.sim().Command("set marketdata newspage 1"), "ok");
    // The news stamp starts at the log-on time: the archive's items after it arrive one a
    // block, each block asking for the next.
    host_.SetSetting("SetSystemDate", 20000101);
    host_.Publish("SUBSCRRP", "", 0);
    ASSERT_TRUE(host_.bus().WaitFor("UINEWS", 6));
    // One news and one market news a block: three blocks, each asked for by the one before.
    EXPECT_TRUE(road_.sim().WaitRequests("IDXNEWSQ", 3, 60000));
    for (const auto& row : host_.bus().Rows("UINEWS")) {
        EXPECT_EQ(row.ints[0], 5);
        EXPECT_EQ(row.texts[1].find('\x97'), std::string::npos);
        EXPECT_LE(row.texts[1].size(), 1023U);
    }

    ASSERT_EQ(road_.sim().Command("set marketdata rc 7"), "ok");
    host_.bus().Clear();
    const auto nse = Pick(0, 2, 1);
    Watch("0-5-" + nse[0].symbol);
    EXPECT_TRUE(road_.sim().WaitRequests("PRICQRYQ", 1, 60000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(host_.bus().Count("STKINF"), 0U);
}

std::vector<int32_t> Ends(OrderHost& host) {
    std::vector<int32_t> out;
    for (const auto& data : host.bus().Received("UIQURYEND")) {
        int32_t n = 0;
        std::memcpy(&n, data.data(), std::min<size_t>(4, data.size()));
        out.push_back(n);
    }
    return out;
}

TEST_F(MarketDataEndToEnd, TopTenOfEachKindAndTheNewsDownloadReachTheirEnds) {
    // Gainers, losers, volume, value and trades of NSE: two blocks each, ten rows at most.
    for (int32_t kind = 1; kind <= 5; ++kind) {
        rec::TopTenQueryRec q{2, 0, kind, 0};
        host_.Publish("UITOPTENQ", &q, sizeof q);
        ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", static_cast<size_t>(kind))) << kind;
    }
    EXPECT_EQ(Ends(host_), std::vector<int32_t>(5, rec::kQueryEndTopTen));
    EXPECT_TRUE(road_.sim().WaitRequests("TOPTENRQ", 10, 60000));
    const auto gainers = host_.bus().Rows("UITOPGLP");
    EXPECT_GT(gainers.size(), 5U);
    EXPECT_LE(gainers.size(), 20U);
    EXPECT_GT(host_.bus().Rows("UITOPQVALP").size(), 5U);

    // An index group ranks its members only: NIFTY's fifty NSE equities, SENSEX's thirty of
    // BSE. The market moves first, so that the whole market's top ten differs.
    for (size_t moved = 0; moved < 2 * feed_->market().size(); moved += 5) {
        feed_->SendPrices(5);
    }
    struct Group {
        int32_t exchange;
        int32_t group;
        const char* index;
    };
    for (const Group g : {Group{0, 2, "NIFTY"}, Group{1, 1, "SENSEX"}}) {
        const auto names = feed_->market().MembersOf(g.index);
        const std::set<std::string> members(names.begin(), names.end());
        ASSERT_FALSE(members.empty()) << g.index;
        std::vector<std::pair<int32_t, int32_t>> want;  // change percentage, last price
        for (size_t i = 0; i < feed_->market().size(); ++i) {
            const auto& st = feed_->market().State(i);
            if (st.exchange == g.exchange && members.contains(st.symbol)) {
                want.emplace_back(st.netChangePct * 100, st.lastPrice);
            }
        }
        std::stable_sort(want.begin(), want.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        want.resize(std::min<size_t>(want.size(), 10));
        host_.bus().Clear();
        rec::TopTenQueryRec q{2, g.exchange, 1, g.group};
        host_.Publish("UITOPTENQ", &q, sizeof q);
        ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1)) << g.exchange;
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const auto& row : host_.bus().Rows("UITOPGLP")) {
            got.emplace_back(row.ints[1], row.ints[2]);
        }
        EXPECT_EQ(got, want) << g.exchange;
    }

    // The day's news, five a block, to the end record of the news query.
    host_.bus().Clear();
    rec::NewsQueryRec n{0, 0, 0, 235959000};
    host_.Publish("MSGDLDRQ", &n, sizeof n);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(Ends(host_), std::vector<int32_t>{rec::kQueryEndMarketNews});
    const auto rows = host_.bus().Rows("UINEWSQRYP");
    EXPECT_EQ(rows.size(), 40U);
    EXPECT_TRUE(road_.sim().WaitRequests("MSGDLDRQ", 8, 60000));
    for (const auto& row : rows) {
        EXPECT_EQ(row.texts[1].find('\x97'), std::string::npos);
    }

    // A block of another participant is not shown, and the query still ends.
    ASSERT_EQ(road_.sim().Command("set marketdata foreignnews 1"), "ok");
    host_.bus().Clear();
    host_.Publish("MSGDLDRQ", &n, sizeof n);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(Ends(host_), std::vector<int32_t>{rec::kQueryEndMarketNews});
    EXPECT_EQ(host_.bus().Count("UINEWSQRYP"), 0U);

    // Refused answers: the link ends each query with its own end record and no row is shown.
    ASSERT_EQ(road_.sim().Command("set marketdata rc 7"), "ok");
    host_.bus().Clear();
    rec::TopTenQueryRec top{2, 0, 3, 0};
    host_.Publish("UITOPTENQ", &top, sizeof top);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    host_.Publish("MSGDLDRQ", &n, sizeof n);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 2));
    EXPECT_EQ(Ends(host_), (std::vector<int32_t>{rec::kQueryEndTopTen, rec::kQueryEndMarketNews}));
    EXPECT_EQ(host_.bus().Count("UITOPQVALP") + host_.bus().Count("UINEWSQRYP"), 0U);
}

}  // namespace
