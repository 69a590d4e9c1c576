/*
 * Works out the session date and does calendar arithmetic on dates held as yyyymmdd integers. Such
 * integers can't be added or subtracted directly, so the helpers turn them into a day count and
 * back.
 */
#include "pelk/gen/session_date.h"

#include <chrono>
#include <ctime>

namespace pelk::gen {

int32_t SessionDate(const Options& options) {
    // Zero or a negative value means today in the machine's local time zone.
    if (options.sessionDate > 0) {
        return options.sessionDate;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

namespace {

std::chrono::sys_days Days(int32_t yyyymmdd) {
    using namespace std::chrono;
    return sys_days{year_month_day{year{yyyymmdd / 10000},
                                   month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                                   day{static_cast<unsigned>(yyyymmdd % 100)}}};
}

int32_t Number(std::chrono::sys_days d) {
    const std::chrono::year_month_day ymd{d};
    return static_cast<int32_t>(int(ymd.year()) * 10000 + unsigned(ymd.month()) * 100 +
                                unsigned(ymd.day()));
}

}  // namespace

// Month ends and leap years come out right: 20240228 plus 2 is 20240301.
int32_t AddDays(int32_t yyyymmdd, int days) {
    return Number(Days(yyyymmdd) + std::chrono::days{days});
}

int DaysBetween(int32_t from, int32_t to) {
    return static_cast<int>((Days(to) - Days(from)).count());
}

// The start day is not counted, and n of 0 returns it even on a weekend. From Friday 20240105, 1
// gives Monday 20240108.
int32_t AddTradingDays(int32_t yyyymmdd, int n) {
    using namespace std::chrono;
    sys_days day = Days(yyyymmdd);
    const days step{n < 0 ? -1 : 1};
    for (int left = n < 0 ? -n : n; left > 0;) {
        day += step;
        const weekday w{day};
        if (w != Saturday && w != Sunday) {
            --left;
        }
    }
    return Number(day);
}

}  // namespace pelk::gen
