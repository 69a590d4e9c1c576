#pragma once
// The hex dump of a received block, as the broadcast components log it: a line with the length
// in decimal, then the common dump's line per 16 bytes.

#include <cstdio>
#include <cstring>
#include <string_view>

#include "pelk/broadcast/io.h"
#include "pelk/common/hex_dump.h"

namespace pelk::broadcast {

// Calls emit(text) for the length line and each row, every text terminated.
template <typename Emit>
void HexDump(ConstBytes data, Emit&& emit) {
    char line[common::kHexDumpLineRoom + 1];
    std::snprintf(line, sizeof line, "%zu", data.size());
    emit(static_cast<const char*>(line));
    common::ForEachHexDumpLine(data, [&](std::string_view row) {
        std::memcpy(line, row.data(), row.size());
        line[row.size()] = '\0';
        emit(static_cast<const char*>(line));
    });
}

}  // namespace pelk::broadcast
