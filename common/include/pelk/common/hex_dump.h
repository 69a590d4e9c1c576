#pragma once
// The log's hex dump of a byte range: 16 bytes a line, "[oooo]   HH HH ...  chars". Callers
// mask what must not reach the log (session contexts) before they dump.

#include <cstddef>
#include <span>
#include <string_view>

#include "pelk/common/wire.h"

namespace pelk::common {

// Room for one formatted line, its line feed included.
inline constexpr size_t kHexDumpLineRoom = 96;

// Formats the line of the up to 16 bytes of data from lineOffset in the form
// "[%4.4s]   %-50.50s  %s\n": the offset as four lower-case hexadecimal digits, each byte as two
// upper-case digits and a blank (two more blanks after the eighth), then each byte itself when
// it is a letter or a digit and "." otherwise (a blank after the eighth). Returns its length.
size_t FormatHexDumpLine(ConstBytes data, size_t lineOffset, std::span<char, kHexDumpLineRoom> out);

// Calls emit(std::string_view) with each line of the dump of data.
template <typename Emit>
void ForEachHexDumpLine(ConstBytes data, Emit&& emit) {
    char line[kHexDumpLineRoom];
    for (size_t at = 0; at < data.size(); at += 16) {
        const size_t n = FormatHexDumpLine(data, at, line);
        emit(std::string_view(line, n));
    }
}

}  // namespace pelk::common
