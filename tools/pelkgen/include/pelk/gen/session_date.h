#pragma once

#include <cstdint>

#include "pelk/gen/options.h"

namespace pelk::gen {

// The session date of the generated day (yyyymmdd): the option's, else today's.
int32_t SessionDate(const Options& options);

// Day arithmetic on yyyymmdd numbers through the calendar: month and year ends carried.
int32_t AddDays(int32_t yyyymmdd, int days);
// The days from the first date to the second (negative when the second is earlier).
int DaysBetween(int32_t from, int32_t to);
// The weekday n trading days after the date (before it for a negative n); Saturdays and Sundays
// are no trading days.
int32_t AddTradingDays(int32_t yyyymmdd, int n);

}  // namespace pelk::gen
