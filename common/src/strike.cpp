/*
 * Reads a decimal strike as a whole number of 1/10000 units in one pass over blanks, sign, whole
 * digits and fraction; text without digits gives 0 and whatever follows the number is ignored.
 */
#include "pelk/common/strike.h"

#include <algorithm>
#include <limits>

namespace pelk::common {

// Works on the magnitude first: "-12.34567" gives 120000, then 3000 + 400 + 50 + 6 make 123456,
// the 7 rounds it to 123457, and the sign comes last, so halves round away from zero.
int32_t ParseStrike1e4(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr int64_t kLimit = int64_t{1} << 40;  // far beyond 32 bits, far below overflow
    int64_t units = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        units = std::min(units * 10 + (text[i] - '0'), kLimit);
    }
    int64_t value = units * 10000;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int64_t scale = 1000;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (scale > 0) {
                value += (text[i] - '0') * scale;
                scale /= 10;
            } else {
                // The first digit beyond 1/10000 decides the rounding; the rest cannot change it.
                value += text[i] >= '5' ? 1 : 0;
                break;
            }
        }
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace pelk::common
