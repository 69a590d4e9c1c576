#include "pelk/platform/exchange_clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The machine's local time of day moved by `by`, as hhmmss.
int32_t TimeOfDayIn(seconds by) {
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + by);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
}

TEST(ExchangeClock, OffsetFollowsEachServerTimeAndEndsWithTheSession) {
    platform::ClearExchangeTime();
    EXPECT_EQ(platform::ExchangeOffset(), milliseconds(0));

    // Ahead, behind, and across midnight either way: the nearest offset, never a day's worth.
    for (const seconds by : {seconds(2 * 3600), seconds(-3 * 3600), seconds(11 * 3600),
                             seconds(-11 * 3600), seconds(0)}) {
        platform::SetExchangeTimeOfDay(TimeOfDayIn(by));
        EXPECT_NEAR(static_cast<double>(platform::ExchangeOffset().count()),
                    static_cast<double>(milliseconds(by).count()), 1500.0)
            << by.count();
        const auto shown = platform::ExchangeNow() - std::chrono::system_clock::now();
        EXPECT_NEAR(static_cast<double>(std::chrono::duration_cast<milliseconds>(shown).count()),
                    static_cast<double>(milliseconds(by).count()), 1500.0);
    }

    // What is no time of day changes nothing.
    platform::SetExchangeTimeOfDay(TimeOfDayIn(seconds(3600)));
    const milliseconds kept = platform::ExchangeOffset();
    for (const int32_t bad : {0, -1, 240000, 126000, 123060, 99999999}) {
        platform::SetExchangeTimeOfDay(bad);
        EXPECT_EQ(platform::ExchangeOffset(), kept) << bad;
    }

    platform::ClearExchangeTime();
    EXPECT_EQ(platform::ExchangeOffset(), milliseconds(0));
}

}  // namespace
