#pragma once
// Strike prices of the master files as integers in 1/10000 of the currency unit. Every reader of
// a strike text uses this one routine, so that the instrument master and the main program agree.

#include <cstdint>
#include <string_view>

namespace pelk::common {

// "12.5" gives 125000 and "0.57" gives 5700: the decimal text is rounded to the nearest 1/10000
// (a half away from zero), never cut toward zero through floating point. Leading blanks and tabs
// are skipped; reading stops at the first character that cannot continue the number; a text
// without a number gives 0; values beyond 32 bits are clamped.
int32_t ParseStrike1e4(std::string_view text);

}  // namespace pelk::common
