#include "pelk/platform/exchange_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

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

int64_t SecondsOfDay(int32_t hhmmss) {
    return (hhmmss / 10000 * 60LL + hhmmss / 100 % 100) * 60 + hhmmss % 100;
}

TEST(ExchangeClock, OffsetFollowsEachServerTimeAndEndsWithTheSession) {
    platform::ClearExchangeTime();
    EXPECT_EQ(platform::ExchangeOffset(), milliseconds(0));

    // Ahead and behind by hours on the machine's day, and by minutes across midnight either
    // way: never a day's worth. Hours across midnight read as the same day's time.
    for (const seconds by :
         {seconds(2 * 3600), seconds(-3 * 3600), seconds(15 * 3600), seconds(-15 * 3600),
          seconds(40 * 60), seconds(-40 * 60), seconds(0)}) {
        const int32_t at = TimeOfDayIn(by);
        const seconds sameDay(SecondsOfDay(at) - SecondsOfDay(TimeOfDayIn(seconds(0))));
        const seconds expected = std::abs(by.count()) < 3600 ? by : sameDay;
        platform::SetExchangeTimeOfDay(at);
        EXPECT_NEAR(static_cast<double>(platform::ExchangeOffset().count()),
                    static_cast<double>(milliseconds(expected).count()), 1500.0)
            << by.count();
        const auto shown = platform::ExchangeNow() - std::chrono::system_clock::now();
        EXPECT_NEAR(static_cast<double>(std::chrono::duration_cast<milliseconds>(shown).count()),
                    static_cast<double>(milliseconds(expected).count()), 1500.0);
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

// A server a steady twenty minutes and 300 ms ahead (well inside the hour the day rule allows
// across midnight, so the test means the same at any time of day), telling its whole seconds every
// 100 ms: the clock settles within the second the server tells and stays there, where taking the
// middle of each second would move it back and forth by up to a second between two answers.
TEST(ExchangeClock, SteadyServerTimesKeepTheClockSteady) {
    platform::ClearExchangeTime();
    const auto start = std::chrono::system_clock::now();
    const milliseconds ahead(1200 * 1000 + 300);
    std::vector<int64_t> offsets;
    for (int k = 0; k < 40; ++k) {
        const auto at = start + milliseconds(100 * k);
        const std::time_t t = std::chrono::system_clock::to_time_t(at + ahead);
        std::tm tm{};
        localtime_r(&t, &tm);
        platform::SetExchangeTimeOfDay(tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec, at);
        offsets.push_back(platform::ExchangeOffset().count());
        // Never more than a second from the server's true time.
        EXPECT_NEAR(static_cast<double>(offsets.back()), static_cast<double>(ahead.count()), 1000.0)
            << k;
    }
    // Settled after its first seconds: the rest moves by less than a tenth of a second.
    const auto [low, high] = std::minmax_element(offsets.begin() + 20, offsets.end());
    EXPECT_LT(*high - *low, 100) << *low << " to " << *high;
    platform::ClearExchangeTime();
}

// A server exactly twenty minutes ahead, told first at several points of its second, then a
// request line before each answer and a confirmation line after it (the answer 60 ms on the way):
// the lines' seconds never go back, and no line reads later than the server's own clock.
TEST(ExchangeClock, ALineAfterAnAnswerIsNeverStampedBeforeTheLineAboveIt) {
    std::tm noon{};
    noon.tm_year = 126;
    noon.tm_mon = 5;
    noon.tm_mday = 15;
    noon.tm_hour = 11;
    noon.tm_isdst = -1;
    const auto base = std::chrono::system_clock::from_time_t(std::mktime(&noon));
    const milliseconds ahead(1200 * 1000);
    const auto told = [&](std::chrono::system_clock::time_point at) {
        const std::time_t t = std::chrono::system_clock::to_time_t(at + ahead);
        std::tm tm{};
        localtime_r(&t, &tm);
        return tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec;
    };
    for (const int phase : {0, 300, 700, 999}) {
        platform::ClearExchangeTime();
        platform::SetExchangeTimeOfDay(told(base + milliseconds(phase)),
                                       base + milliseconds(phase));
        int64_t lastSecond = 0;
        const auto line = [&](std::chrono::system_clock::time_point at, const char* what) {
            const auto stamp = at + platform::ExchangeOffset();
            EXPECT_LE(std::chrono::duration_cast<milliseconds>(stamp - (at + ahead)).count(), 0)
                << what << " ahead of the server, phase " << phase;
            const int64_t second =
                std::chrono::duration_cast<seconds>(stamp.time_since_epoch()).count();
            EXPECT_GE(second, lastSecond) << what << " went back, phase " << phase;
            lastSecond = second;
        };
        for (const int request : {1100, 1700, 2450, 2940, 3990, 5500}) {
            const auto sent = base + milliseconds(phase + request);
            line(sent, "request");
            const auto answered = sent + milliseconds(60);
            platform::SetExchangeTimeOfDay(told(answered - milliseconds(30)), answered);
            line(answered, "confirmation");
        }
    }
    platform::ClearExchangeTime();
}

// A server time that moves the clock back by a second or two (the machine's clock ran ahead of
// the server's): the clock stands until it has caught up rather than run back; a new session
// starts afresh.
TEST(ExchangeClock, ReadingsNeverRunBackWithinASession) {
    platform::ClearExchangeTime();
    platform::SetExchangeTimeOfDay(TimeOfDayIn(seconds(600)));
    const auto first = platform::ExchangeNow();
    platform::SetExchangeTimeOfDay(TimeOfDayIn(seconds(598)));
    EXPECT_LT(platform::ExchangeOffset(), milliseconds(599 * 1000));
    EXPECT_GE(platform::ExchangeNow(), first);
    platform::ClearExchangeTime();
    EXPECT_LT(platform::ExchangeNow(), first);
    platform::SetExchangeTimeOfDay(TimeOfDayIn(seconds(-600)));
    EXPECT_LT(platform::ExchangeNow(), first - seconds(1000));
    platform::ClearExchangeTime();
}

}  // namespace
