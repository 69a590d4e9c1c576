// The injection of given board changes and the board scenario: every change is numbered in
// turn, the board keeps the orders that stand, and bad words are refused with the usage.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/simulator.h"

namespace {

using namespace pelk::sim;

TEST(BoardChanges, TheScenarioLeavesTheOrdersThatStandAndNumbersEveryChange) {
    Simulator sim(Options{});
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    const auto scenario = std::filesystem::path(PELKSIM_SCENARIOS) / "board_changes.pks";
    ASSERT_TRUE(sim.RunScenario(scenario, &error)) << error;
    const auto feed = BroadcastFeedOf(sim);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->boards().LastSeq(2), 10);
    pelk::broadcast::TBookRecoveryRequest snapshot;
    snapshot.m_BookType = 2;
    snapshot.m_Mode = 'S';
    const auto answer = feed->boards().Answer(snapshot, false, 100);
    ASSERT_GE(answer.size(), 10u);
    int16_t records = 0;
    std::memcpy(&records, answer.data() + 8, 2);
    records = static_cast<int16_t>((records & 0xff) << 8 | ((records >> 8) & 0xff));
    EXPECT_EQ(records, 2) << "OD-S-1 and OD-B-2 stand; trades and the reference price do not";

    for (const char* bad :
         {"inject boardchange 3 0 1 1 R A", "inject boardchange 2 4 1 1 R A",
          "inject boardchange 2 0 -1 1 R A", "inject boardchange 2 0 1 1 R X",
          "inject boardchange 2 0 1 1 R", "inject boardchange 2 0 1 1 R A NOSUCH"}) {
        EXPECT_EQ(sim.Command(bad).rfind("error: ", 0), 0u) << bad << " -> " << sim.Command(bad);
    }
    EXPECT_EQ(sim.Command("inject boardchange 5 1 1000 990000 BK-1 A"), "ok 1");
    sim.Stop();
}

}  // namespace
