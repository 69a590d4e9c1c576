// The named broadcast indices: every one moves, its value is in hundredths (ten-thousandths for
// a currency pair) and its net change in ten-thousandths, and the generated sector list names
// each of them.
#include <gtest/gtest.h>

#include <set>

#include "pelk/gen/indices.h"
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
    std::set<std::string> moved;
    for (int step = 0; step < 40; ++step) {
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
    EXPECT_EQ(moved.size(), named.size());
    EXPECT_TRUE(pelk::gen::IsCurrencyPair("JPYINR"));
    EXPECT_EQ(pelk::gen::SectorIndexName("Software"), "IDXSOFTWARE");
}

}  // namespace
