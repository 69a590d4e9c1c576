/*
 * Formats one row of a hex dump: offset, up to sixteen bytes in hex, then the same bytes as text.
 * The caller steps lineOffset and uses the returned length, as no terminating zero is written.
 */
#include "pelk/common/hex_dump.h"

#include <algorithm>
#include <cstring>

namespace pelk::common {
namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr char kLowerDigits[] = "0123456789abcdef";
// Sixteen bytes at three characters plus the two-space gap make 50. A row of five bytes uses 15
// and is padded with 35, which keeps the text column aligned.
constexpr size_t kHexColumn = 50;

bool IsLetterOrDigit(uint8_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

size_t FormatHexDumpLine(ConstBytes data, size_t lineOffset,
                         std::span<char, kHexDumpLineRoom> out) {
    char* p = out.data();
    *p++ = '[';
    // Shows the low 16 bits, so offset 0x12340 prints as 2340.
    for (int shift = 12; shift >= 0; shift -= 4) {
        *p++ = kLowerDigits[(lineOffset >> shift) & 0xF];
    }
    *p++ = ']';
    p = std::fill_n(p, 3, ' ');

    const size_t count =
        lineOffset < data.size() ? std::min<size_t>(16, data.size() - lineOffset) : 0;
    char* const hex = p;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = data[lineOffset + i];
        *p++ = kUpperDigits[b >> 4];
        *p++ = kUpperDigits[b & 0xF];
        *p++ = ' ';
        if (i == 7) {
            p = std::fill_n(p, 2, ' ');
        }
    }
    p = std::fill_n(p, kHexColumn - static_cast<size_t>(p - hex), ' ');
    p = std::fill_n(p, 2, ' ');
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = data[lineOffset + i];
        *p++ = IsLetterOrDigit(b) ? static_cast<char>(b) : '.';
        if (i == 7) {
            *p++ = ' ';
        }
    }
    *p++ = '\n';
    return static_cast<size_t>(p - out.data());
}

}  // namespace pelk::common
