// QuotePoll in streaming mode against pelksim through the real link: the watched instruments
// are named to the stream, whose answers and pushes reach the watch as STKINF; a failed price
// query resends them, a block that does not inflate is passed over, and when the stream is lost
// and cannot be opened again the prices are polled.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/strings.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/records/instruments.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/simulator.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::sim::Channel;
using namespace pelk::orders::testing;

template <typename Pred>
bool Eventually(Pred done) {
    for (int i = 0; i < 500 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

class MarketStreamEndToEnd : public ::testing::Test {
protected:
    MarketStreamEndToEnd() : road_(host_) {}

    void SetUp() override {
        host_.bus().Record("STKINF");
        host_.bus().Record("STRMDIS");
        road_.AddComponent("QuotePoll", "InitialiseQuotePoll");
        road_.SetPriceQueryFlag('S');
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        store_.Call<int32_t(char)>("SetPriceQryFlag", 'S');
        store_.Call<void(char)>("SetQuerytype", 'Y');
        host_.SetSetting("SetStramQryIP", "127.0.0.1");
        host_.SetSetting("SetStramQryPort", road_.sim().ports().stream);
        host_.SetSetting("SetPriceQryInterval", 300);
        host_.SetSetting("SetPollStartCount", 1);
        host_.SetSetting("SetPollEndCount", 60);
        host_.SetSetting("SetPriceIndexRatio", 1);
        ASSERT_EQ(road_.sim().Command("set marketdata streamperiod 0"), "ok");
        feed_ = pelk::sim::BroadcastFeedOf(road_.sim());
        ASSERT_NE(feed_, nullptr);
    }

    std::vector<pelk::sim::InstrumentState> Pick(int32_t exchange, size_t n) {
        std::vector<pelk::sim::InstrumentState> out;
        for (size_t i = 0; i < feed_->market().size() && out.size() < n; ++i) {
            const auto& s = feed_->market().State(i);
            if (!s.isIndex && !s.isDerivative && s.exchange == exchange) {
                out.push_back(s);
            }
        }
        return out;
    }

    void Watch(const std::vector<pelk::sim::InstrumentState>& list, bool remove = false) {
        std::string text;
        for (const auto& s : list) {
            text += (text.empty() ? "" : "|") + std::to_string(s.exchange) + "-5-" + s.symbol;
        }
        text += ";";
        rec::PriceWatchRequestRec r{};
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

    // Every price arrived names an instrument of the list, with the market's last price.
    void ExpectPricesOf(const std::vector<pelk::sim::InstrumentState>& list) {
        for (const auto& r : Stocks()) {
            const std::string symbol(pc::TrimPad(r.Symbol, ' '));
            const auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) {
                return s.symbol == symbol && s.exchange == r.Exchange;
            });
            ASSERT_NE(it, list.end()) << symbol;
            EXPECT_EQ(r.TradePrice, feed_->market().Find(symbol, r.Exchange)->lastPrice) << symbol;
        }
    }

    std::string Streamed() { return road_.sim().Command("state dump marketdata"); }

    OrderHost host_;
    OrderRoad road_;
    pc::testing::SettingStoreCalls store_;
    std::shared_ptr<pelk::sim::BroadcastFeed> feed_;
};

TEST_F(MarketStreamEndToEnd, WatchedPricesComeOverTheStreamAndFallBackToPollingWhenItIsLost) {
    // The stream is opened on the link's request; the component hears of it and subscribes.
    const char zero = 0;
    host_.Publish("STRMCONN", &zero, 1);
    ASSERT_TRUE(host_.bus().WaitFor("STRMDIS", 1));
    host_.Publish("SUBSCRRP", "", 0);

    const auto nse = Pick(0, 2);
    const auto bse = Pick(1, 1);
    ASSERT_EQ(nse.size() + bse.size(), 3U);
    auto watched = nse;
    watched.push_back(bse[0]);
    Watch(watched);
    // The addition goes over the stream and is answered with the prices in the stream's form.
    ASSERT_TRUE(host_.bus().WaitFor("STKINF", 3));
    EXPECT_EQ(road_.sim().ConnectionCount(Channel::Stream), 1U);
    EXPECT_EQ(road_.sim().ConnectionCount(Channel::NonPersistent), 0U);
    ExpectPricesOf(watched);
    for (const auto& s : watched) {
        EXPECT_NE(Streamed().find(std::to_string(s.exchange) + " " + s.symbol), std::string::npos);
    }

    // Pushed changes arrive the same way; a block that does not inflate is passed over.
    host_.bus().Clear();
    ASSERT_EQ(road_.sim().Command("inject marketdata corruptzlib"), "ok");
    ASSERT_EQ(road_.sim().Command("inject marketdata streamprices"), "ok 3");
    ASSERT_TRUE(host_.bus().WaitFor("STKINF", 3));
    ExpectPricesOf(watched);

    // On its own the stream pushes what changed: the first watched instrument trades.
    ASSERT_EQ(road_.sim().Command("set marketdata streamperiod 50"), "ok");
    const int32_t trades = feed_->market().Find(nse[0].symbol, 0)->totalTrades;
    for (int i = 0; i < 1000 && feed_->market().Find(nse[0].symbol, 0)->totalTrades == trades;
         ++i) {
        feed_->SendPrices(1);
    }
    const int32_t moved = feed_->market().Find(nse[0].symbol, 0)->lastPrice;
    ASSERT_TRUE(Eventually([&] {
        const auto stocks = Stocks();
        return std::any_of(stocks.begin(), stocks.end(), [&](const auto& r) {
            return pc::TrimPad(r.Symbol, ' ') == nse[0].symbol && r.TradePrice == moved;
        });
    }));
    ASSERT_EQ(road_.sim().Command("set marketdata streamperiod 0"), "ok");

    // A removed instrument is no longer streamed.
    Watch({bse[0]}, true);
    ASSERT_TRUE(road_.sim().WaitRequests("PRICQRYQ", 2, 60000));
    for (int i = 0; i < 100 && Streamed().find(bse[0].symbol) != std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(Streamed().find(bse[0].symbol), std::string::npos);
    EXPECT_EQ(road_.sim().Command("inject marketdata streamprices"), "ok 2");

    // A failed price query (status -300, APPLERR 300) names the watch to the stream again.
    const size_t asked = road_.sim().RequestCount("PRICQRYQ");
    host_.bus().Clear();
    ASSERT_EQ(road_.sim().Command("inject status -300"), "ok");
    ASSERT_TRUE(road_.sim().WaitRequests("PRICQRYQ", asked + 1, 60000));
    ASSERT_TRUE(host_.bus().WaitFor("STKINF", 2));
    ExpectPricesOf(nse);

    // The stream lost for good, its server gone (nothing listens where the link looks for it
    // now): after its reconnection attempts the prices are polled on the price-query connection.
    host_.bus().Clear();
    host_.SetSetting("SetStramQryPort", 1);
    std::string error;
    ASSERT_TRUE(
        road_.sim().RunScenario(std::filesystem::path(PELK_SCENARIOS) / "stream_loss.pks", &error))
        << error;
    ASSERT_TRUE(road_.sim().WaitConnections(Channel::NonPersistent, 1, 15000));
    const size_t polled = road_.sim().RequestCount("PRICQRYQ");
    ASSERT_TRUE(road_.sim().WaitRequests("PRICQRYQ", polled + 2, 60000));
    ASSERT_TRUE(host_.bus().WaitFor("STKINF", 2));
    ExpectPricesOf(nse);

    // Log-off stops the polling, so that no timer outlives the component.
    host_.Publish("LOGOFFQ", "", 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const size_t atLogoff = road_.sim().RequestCount("PRICQRYQ");
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_EQ(road_.sim().RequestCount("PRICQRYQ"), atLogoff);
}

}  // namespace
