#pragma once
// The hex dump of a received block, as the broadcast components log it: a line with the length
// in decimal, then one line per 16 bytes: "[offset]   hex column  character column".

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "pelk/broadcast/io.h"

namespace pelk::broadcast {

// The text of one dump line of up to 16 bytes at `offset`, terminated, into out (96 bytes).
void FormatHexDumpLine(ConstBytes row, size_t offset, char (&out)[96]);

// Calls emit(text) for the length line and each row.
template <typename Emit>
void HexDump(ConstBytes data, Emit&& emit) {
    char line[96];
    std::snprintf(line, sizeof line, "%zu", data.size());
    emit(static_cast<const char*>(line));
    for (size_t at = 0; at < data.size(); at += 16) {
        FormatHexDumpLine(data.subspan(at, std::min<size_t>(16, data.size() - at)), at, line);
        emit(static_cast<const char*>(line));
    }
}

}  // namespace pelk::broadcast
