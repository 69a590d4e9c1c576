// The named broadcast indices: each moves as its members do, its value is in hundredths
// (ten-thousandths for a currency pair) and its net change in ten-thousandths, and the generated
// sector list names each of them; the price blocks carry them one by one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pelk/gen/indices.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/simulator.h"

namespace {

using namespace pelk::sim;

TEST(BroadcastIndices, NamedIndicesMoveInTheirUnits) {
    Simulator sim(Options{});
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    const auto feed = BroadcastFeedOf(sim);
    ASSERT_TRUE(feed);
    const auto named = pelk::gen::BroadcastIndices();
    ASSERT_EQ(named.size(), 14u);  // NIFTY, SENSEX, UVO, ZET, four pairs, six sectors
    // The market moves; the indices move with their members. A pair the small universe lists
    // no contract of (GBPINR, JPYINR) stays at its level.
    std::set<std::string> moved;
    for (int step = 0; step < 200; ++step) {
        feed->SendPrices(20);
        feed->MoveBenchmarks();
        for (const auto& r : feed->Snapshot([](const InstrumentState& s) { return s.isIndex; })) {
            const std::string name(r.GetSymbol());
            for (const auto& index : named) {
                if (index.name != name) {
                    continue;
                }
                const int32_t value = r.m_IndexFragment.m_IndexValue;
                // Within a few percent of the opening level, in the same unit.
                EXPECT_NEAR(value, index.level, index.level / 10) << name;
                const int32_t change = value - r.m_IndexStatsFragment.m_PrevCloseIndex;
                EXPECT_EQ(r.m_IndexFragment.m_NetChangeValue, change * (index.currency ? 1 : 100))
                    << name;
                if (change != 0) {
                    moved.insert(name);
                }
            }
        }
    }
    EXPECT_EQ(moved.size(), named.size() - 2);
    EXPECT_FALSE(moved.contains("GBPINR"));
    EXPECT_FALSE(moved.contains("JPYINR"));
    EXPECT_TRUE(pelk::gen::IsCurrencyPair("JPYINR"));
    EXPECT_EQ(pelk::gen::SectorIndexName("Software"), "IDXSOFTWARE");
}

// The broadcast itself carries the named indices: the ticker's rounds move and send them one by
// one, so the strip, the chart files and the graphs follow them without a query.
TEST(BroadcastIndices, PriceBlocksCarryEveryNamedIndexInTurn) {
    const auto universe = pelk::gen::BuildUniverse(7, pelk::gen::Size::Small, 20240115);
    MarketFeed market(universe, 7);
    const auto named = pelk::gen::BroadcastIndices();
    ASSERT_EQ(market.benchmarkCount(), named.size());
    for (size_t n = 0; n < named.size(); ++n) {
        const int32_t time = 100000 + static_cast<int32_t>(n);
        const std::vector<uint8_t> block = market.NextBenchmarkBlock(false, time);
        const std::string text(block.begin(), block.end());
        EXPECT_NE(text.find(named[n].name), std::string::npos) << named[n].name;
        EXPECT_EQ(market.Benchmark(n).lastTime, time) << named[n].name;
    }
}

}  // namespace
