// IPO bids in the broadcast: only an issue within its bidding days takes bids, at tick prices
// inside its band or at cut-off, in whole lots, with a growing total; and the IPO file's
// instrument numbers are the broadcast's tokens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/simulator.h"

namespace {

using namespace pelk::sim;
namespace gen = pelk::gen;

// The token comparison in the first test holds only while this universe has the same issues as the
// one a Simulator with default Options broadcasts, so the seed and size here must keep matching
// those defaults.
gen::Universe Universe() {
    return gen::BuildUniverse(1, gen::Size::Small, gen::SessionDate(gen::Options{}));
}

TEST(IpoBids, TheIssueFileNumbersTheBroadcastTokens) {
    const gen::Universe universe = Universe();
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("pelk_ipo_bids_" + std::to_string(::getpid()));
    ASSERT_TRUE(gen::WriteMasterFiles(universe, folder));
    std::ifstream file(folder / gen::MasterNames(universe.sessionDate).ipo);
    std::string line;
    std::getline(file, line);  // the header
    std::set<std::string> numbers;
    while (std::getline(file, line)) {
        std::stringstream fields(line);
        std::string field;
        // The empty body is enough: each pass overwrites field, so after the reads for i = 0 to 26
        // it holds the 27th column, the instrument number.
        for (int i = 0; i <= 26 && std::getline(fields, field, '|'); ++i) {
        }
        numbers.insert(field);
    }
    std::filesystem::remove_all(folder);

    Simulator sim(Options{});
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    const auto feed = BroadcastFeedOf(sim);
    ASSERT_TRUE(feed);
    std::set<std::string> tokens;
    for (size_t i = 0; i < feed->market().size(); ++i) {
        const InstrumentState& s = feed->market().State(i);
        if (s.isIpo) {
            EXPECT_EQ(s.product, 7) << s.symbol;  // "7-<token>" at the instrument master
            tokens.insert(s.symbol);
        }
    }
    sim.Stop();
    // Two empty sets would compare equal, so this keeps the next check from passing with no issue
    // on either side.
    EXPECT_FALSE(tokens.empty());
    EXPECT_EQ(numbers, tokens);
}

TEST(IpoBids, OnlyAnOpenIssueTakesBidsInsideItsBand) {
    const gen::Universe universe = Universe();
    MarketFeed market(universe, 1);
    std::set<IpoPhase> phases;
    for (size_t i = 0; i < market.size(); ++i) {
        // A copy, not a reference: the ticks below change the state, and the cases compare it with
        // what it was.
        const InstrumentState before = market.State(i);
        if (!before.isIpo) {
            continue;
        }
        phases.insert(before.ipoPhase);
        for (int tick = 0; tick < 60; ++tick) {
            market.Tick(i, 100000 + tick);
        }
        const InstrumentState& after = market.State(i);
        switch (before.ipoPhase) {
            case IpoPhase::Future:
                EXPECT_TRUE(after.bids.empty()) << after.symbol;
                EXPECT_EQ(after.totalBuyQuantity, 0);
                break;
            case IpoPhase::Closed:
                // Still: the book it ended with, nothing more.
                EXPECT_FALSE(after.bids.empty());
                EXPECT_EQ(after.totalBuyQuantity, before.totalBuyQuantity);
                EXPECT_EQ(after.ipoBook.size(), before.ipoBook.size());
                break;
            case IpoPhase::Open: {
                EXPECT_GT(after.totalBuyQuantity, before.totalBuyQuantity);
                ASSERT_FALSE(after.bids.empty());
                EXPECT_LE(after.bids.size(), 5u);
                int64_t booked = 0;
                bool cutOff = false;
                for (size_t k = 0; k < after.ipoBook.size(); ++k) {
                    const DepthLevel& l = after.ipoBook[k];
                    // The sum is taken over the whole ipoBook, since bids shows five levels at
                    // most and could fall short of the total.
                    booked += l.quantity;
                    EXPECT_EQ(l.quantity % after.ipoLot, 0);
                    EXPECT_GT(l.orders, 0);
                    // Price 0 marks the cut-off level. It must skip the band checks, as 0 would
                    // fail the floor, and allowing it only at index 0 also means there is at most
                    // one.
                    if (l.price == 0) {
                        cutOff = true;
                        EXPECT_EQ(k, 0u);  // cut-off bids head the book
                        continue;
                    }
                    EXPECT_GE(l.price, after.ipoFloor);
                    EXPECT_LE(l.price, after.ipoCap);
                    // Ticks count from the floor: with a floor of 1000 and a tick of 5, 1010
                    // leaves 0 and passes, while 1012 leaves 2 and fails.
                    EXPECT_EQ((l.price - after.ipoFloor) % after.tick, 0);
                    // Prices fall strictly, so no price has two levels. The first level after
                    // cut-off is exempt, because 0 is not above it.
                    if (k > 0 && after.ipoBook[k - 1].price != 0) {
                        EXPECT_GT(after.ipoBook[k - 1].price, l.price);
                    }
                }
                EXPECT_EQ(booked, after.totalBuyQuantity);
                EXPECT_TRUE(cutOff) << "sixty bids and none at cut-off: " << after.symbol;
                break;
            }
            case IpoPhase::None:
                ADD_FAILURE();
                break;
        }
    }
    // Without this, a market lacking one of the phases would pass with that case never run.
    EXPECT_EQ(phases, (std::set<IpoPhase>{IpoPhase::Future, IpoPhase::Open, IpoPhase::Closed}));
}

}  // namespace
