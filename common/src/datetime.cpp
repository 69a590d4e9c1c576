#include "pelk/common/datetime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "pelk/common/strings.h"
#include "pelk/platform/exchange_clock.h"

namespace pelk::common {
namespace {

template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return n > 0 ? std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1))
                 : std::string();
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits of a date number cut at 1-4, 5-6 and 7-8; false unless there are eight.
bool SplitDate(int32_t date, std::string& year, std::string& month, std::string& day) {
    if (date < 10000000 || date > 99999999) {
        return false;
    }
    const std::string digits = std::to_string(date);
    year = digits.substr(0, 4);
    month = digits.substr(4, 2);
    day = digits.substr(6, 2);
    return true;
}

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::tm LocalCalendar(std::time_t seconds) {
    static std::mutex mutex;
    static std::time_t cachedSeconds = 0;
    static std::tm cached{};
    static bool filled = false;
    {
        // Callers that find it busy work the calendar out themselves rather than wait.
        const std::unique_lock lock(mutex, std::try_to_lock);
        if (lock.owns_lock() && filled && cachedSeconds == seconds) {
            return cached;
        }
    }
    std::tm tm{};
    localtime_r(&seconds, &tm);
    const std::unique_lock lock(mutex, std::try_to_lock);
    if (lock.owns_lock()) {
        cachedSeconds = seconds;
        cached = tm;
        filled = true;
    }
    return tm;
}

int32_t ClockDateNumber(const LocalClock& now) {
    // The text's shape holds only for four-digit years and two-digit fields; anything else
    // goes the way of the text.
    if (now.year < 1000 || now.year > 9999 || now.month < 0 || now.month > 99 || now.day < 0 ||
        now.day > 99) {
        return DateTextToNumber(GetDateText(now));
    }
    return now.year * 10000 + now.month * 100 + now.day;
}

int32_t ClockTimeStampNumber(const LocalClock& now) {
    if (now.hour < 0 || now.hour > 99 || now.minute < 0 || now.minute > 99 || now.second < 0 ||
        now.second > 99 || now.millisecond < 0 || now.millisecond > 999) {
        return TimeTextToNumber(GetTimeStampText(now));
    }
    return ((now.hour * 100 + now.minute) * 100 + now.second) * 1000 + now.millisecond;
}

namespace {

LocalClock ClockAt(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const std::tm tm = LocalCalendar(seconds);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,          tm.tm_hour,
            tm.tm_min,         tm.tm_sec,     static_cast<int>(ms)};
}

}  // namespace

LocalClock LocalNow() {
    return ClockAt(std::chrono::system_clock::now());
}

LocalClock ExchangeNow() {
    return ClockAt(platform::ExchangeNow());
}

LocalClock ClockAtTimeOfDay(const LocalClock& day, int32_t time) {
    const int hour = time / 10000000;
    const int minute = time / 100000 % 100;
    const int second = time / 1000 % 100;
    if (time <= 0 || hour > 23 || minute > 59 || second > 59) {
        return day;
    }
    LocalClock at = day;
    at.hour = hour;
    at.minute = minute;
    at.second = second;
    at.millisecond = time % 1000;
    return at;
}

std::string GetTimeStampText(const LocalClock& now) {
    return Format("%02d:%02d:%02d:%03d", now.hour, now.minute, now.second, now.millisecond);
}

std::string GetTimeStampDigits(const LocalClock& now) {
    return Format("%02d%02d%02d%03d", now.hour, now.minute, now.second, now.millisecond);
}

std::string GetTimeText(const LocalClock& now) {
    return Format("%02d:%02d:%02d", now.hour, now.minute, now.second);
}

std::string GetDateText(const LocalClock& now) {
    return Format("%04d/%02d/%02d", now.year, now.month, now.day);
}

std::string GetDateTextDMY(const LocalClock& now) {
    return Format("%02d/%02d/%04d", now.day, now.month, now.year);
}

std::string SubString(std::string_view src, int start, int len) {
    if (start < 1 || len <= 0 || static_cast<size_t>(start) > src.size()) {
        return {};
    }
    return std::string(src.substr(static_cast<size_t>(start) - 1, static_cast<size_t>(len)));
}

int32_t DateTextToNumber(std::string_view text) {
    const std::string digits =
        SubString(text, 1, 4) + SubString(text, 6, 2) + SubString(text, 9, 2);
    return digits.size() == 8 && AllDigits(digits) ? LeadingNumber(digits) : 0;
}

int32_t TimeTextToNumber(std::string_view text) {
    const std::string digits = SubString(text, 1, 2) + SubString(text, 4, 2) +
                               SubString(text, 7, 2) + SubString(text, 10, 3);
    return digits.size() == 9 && AllDigits(digits) ? LeadingNumber(digits) : 0;
}

std::string DateNumberToSlashText(int32_t date) {
    std::string y, m, d;
    return SplitDate(date, y, m, d) ? y + "/" + m + "/" + d : std::string();
}

std::string DateNumberToDashText(int32_t date) {
    std::string y, m, d;
    return SplitDate(date, y, m, d) ? y + "-" + m + "-" + d : std::string();
}

std::string DateNumberToMonthDay(int32_t date) {
    std::string y, m, d;
    return SplitDate(date, y, m, d) ? m + d : std::string();
}

std::string DateTextToDMY(std::string_view text) {
    if (text.size() < 10) {
        return {};
    }
    return SubString(text, 9, 2) + "/" + SubString(text, 6, 2) + "/" + SubString(text, 1, 4);
}

std::string TimeNumberToText(int64_t time) {
    const std::string digits = std::to_string(time);
    const size_t n = digits.size();
    size_t h = 0;
    if (n == 9 || n == 12) {
        h = 2;
    } else if (n == 8 || n == 11) {
        h = 1;
    } else {
        return "00:00:00:000";
    }
    return digits.substr(0, h) + ":" + digits.substr(h, 2) + ":" + digits.substr(h + 2, 2) + ":" +
           digits.substr(h + 4, 3);
}

std::string FormatExpiryDate(std::string& date) {
    if (date.find('/') != std::string::npos) {
        std::replace(date.begin(), date.end(), '/', '-');
        return date;
    }
    const std::string digits = date.substr(0, 8);
    if (digits.size() != 8 || !AllDigits(digits)) {
        return {};
    }
    const int month = LeadingNumber(digits.substr(4, 2));
    if (month < 1 || month > 12) {
        return {};
    }
    return digits.substr(6, 2) + kMonthNames[month - 1] + digits.substr(0, 4);
}

}  // namespace pelk::common
