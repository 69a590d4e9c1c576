#pragma once
// Date and time texts: the local clock as text, and the date numbers (yyyymmdd) and time numbers
// (hhmmssmmm, no leading zero) of the wire formats to and from text. A value of the wrong shape
// gives an empty text or 0, never a read outside the text.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace pelk::common {

struct LocalClock {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The operating system's local date and time with milliseconds. The calendar is worked out
// once a second (LocalCalendar).
LocalClock LocalNow();
// The exchange's date and time: the local clock moved by the session's offset
// (platform::ExchangeNow). For what is shown as an exchange event; the journal keeps LocalNow.
LocalClock ExchangeNow();
// The clock's date at a time of that day (hhmmssmmm): the moment an event the exchange timed
// took place. The clock as it is for a number that is no time of day.
LocalClock ClockAtTimeOfDay(const LocalClock& day, int32_t time);
// localtime_r of seconds, the last second's answer kept: the time zone lock and the calendar
// cost more than the rest of a request's stamps.
std::tm LocalCalendar(std::time_t seconds);

// The numbers of the texts, without the texts: DateTextToNumber(GetDateText(now)) and
// TimeTextToNumber(GetTimeStampText(now)).
int32_t ClockDateNumber(const LocalClock& now);
int32_t ClockTimeStampNumber(const LocalClock& now);

// "09:30:15:007"
std::string GetTimeStampText(const LocalClock& now = LocalNow());
// "093015007"
std::string GetTimeStampDigits(const LocalClock& now = LocalNow());
// "09:30:15"
std::string GetTimeText(const LocalClock& now = LocalNow());
// "2007/01/25"
std::string GetDateText(const LocalClock& now = LocalNow());
// "25/01/2007"
std::string GetDateTextDMY(const LocalClock& now = LocalNow());

// len characters from the 1-based position start; stops at the end of src.
std::string SubString(std::string_view src, int start, int len);

// "2007/01/25" -> 20070125; 0 for another shape.
int32_t DateTextToNumber(std::string_view text);
// "09:30:15:007" -> 93015007; 0 for another shape.
int32_t TimeTextToNumber(std::string_view text);
// 20070125 -> "2007/01/25", "2007-01-25", "0125"; empty unless the number has eight digits.
std::string DateNumberToSlashText(int32_t date);
std::string DateNumberToDashText(int32_t date);
std::string DateNumberToMonthDay(int32_t date);
// "2007/01/25" -> "25/01/2007"; empty for a shorter text.
std::string DateTextToDMY(std::string_view text);
// 93015123 -> "9:30:15:123"; hhmmss followed by six digits is accepted as well; any other
// length gives "00:00:00:000".
std::string TimeNumberToText(int64_t time);
// A date with "/" has them replaced by "-" in place and is returned as changed; a yyyymmdd date
// gives "25Jan2007". Empty for another shape or a month outside 01 to 12.
std::string FormatExpiryDate(std::string& date);

}  // namespace pelk::common
