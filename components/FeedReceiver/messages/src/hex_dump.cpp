/*
 * Formats up to sixteen bytes as one line of offset, hex column and text column in the caller's
 * buffer.
 */
#include "pelk/broadcast/hex_dump.h"

#include <cctype>
#include <cstdio>

namespace pelk::broadcast {

void FormatHexDumpLine(ConstBytes row, size_t offset, char (&out)[96]) {
    char hex[64] = {};
    char text[24] = {};
    size_t h = 0;
    size_t t = 0;
    for (size_t i = 0; i < row.size() && i < 16; ++i) {
        h += static_cast<size_t>(std::snprintf(hex + h, sizeof hex - h, "%02X ", row[i]));
        text[t++] = std::isalnum(row[i]) ? static_cast<char>(row[i]) : '.';
        if (i == 7) {
            hex[h++] = ' ';
            hex[h++] = ' ';
            text[t++] = ' ';
        }
    }
    char where[16];
    std::snprintf(where, sizeof where, "%.4zx", offset);
    // Sixteen bytes fill the hex column exactly, 16 * 3 + 2 = 50; shorter rows are padded to it.
    std::snprintf(out, sizeof out, "[%4.4s]   %-50.50s  %s\n", where, hex, text);
}

}  // namespace pelk::broadcast
