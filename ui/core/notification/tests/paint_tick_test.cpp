// The beat of the live windows: asks coalesce into one run at the next whole interval, what a
// beat's work asks of others runs in the same beat, and nothing runs for a client that
// withdrew or ended.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <memory>
#include <vector>

#include "core/notification/PaintTick.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

using notification::PaintTick;

int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST(PaintTick, AsksCoalesceIntoOneRunAtTheNextWholeInterval) {
    int runs = 0;
    int64_t ranAt = 0;
    PaintTick::Client client([&] {
        ++runs;
        ranAt = SteadyMs();
    });
    EXPECT_EQ(PaintTick::DueInMs(), 0);
    const int64_t askedAt = SteadyMs();
    client.request();
    client.request();
    client.request();
    EXPECT_TRUE(client.requested());
    EXPECT_GT(PaintTick::DueInMs(), 0);
    EXPECT_LE(PaintTick::DueInMs(), 100);
    ASSERT_TRUE(uitest::WaitFor([&] { return runs > 0; }, 1000));
    uitest::ProcessEventsFor(250);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(client.requested());
    // Within one interval of the ask, near a whole multiple of it (a busy machine may be late).
    EXPECT_LE(ranAt - askedAt, 100 + 30);
    EXPECT_LT(ranAt % 100, 30);
    EXPECT_EQ(PaintTick::DueInMs(), 0);  // nothing asked: no beat waits
}

TEST(PaintTick, WhatABeatAsksOfOthersRunsInItAndAClientAskingItselfRunsInTheNext) {
    std::vector<const char*> order;
    PaintTick::Client grid([&] { order.push_back("grid"); });
    int windowRuns = 0;
    std::unique_ptr<PaintTick::Client> window;
    window = std::make_unique<PaintTick::Client>([&] {
        order.push_back("window");
        grid.request();
        if (++windowRuns == 1) {
            window->request();
        }
    });
    window->request();
    PaintTick::BeatNow();
    EXPECT_EQ(order, (std::vector<const char*>{"window", "grid"}));
    EXPECT_TRUE(window->requested());
    EXPECT_FALSE(grid.requested());
    PaintTick::BeatNow();
    EXPECT_EQ(order, (std::vector<const char*>{"window", "grid", "window", "grid"}));
    EXPECT_FALSE(window->requested());
}

TEST(PaintTick, AWithdrawnOrEndedClientDoesNotRun) {
    int runs = 0;
    PaintTick::Client kept([&] { ++runs; });
    auto ended = std::make_unique<PaintTick::Client>([&] { runs += 10; });
    // One that ends another in the same beat before its turn.
    PaintTick::Client ender([&] { ended.reset(); });
    kept.request();
    kept.cancel();
    ender.request();
    ended->request();
    PaintTick::BeatNow();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(ended, nullptr);
    auto later = std::make_unique<PaintTick::Client>([&] { ++runs; });
    later->request();
    later.reset();
    uitest::ProcessEventsFor(150);
    EXPECT_EQ(runs, 0);
}

}  // namespace
