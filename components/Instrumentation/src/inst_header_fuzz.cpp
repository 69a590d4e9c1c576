// The instrumentation header reads arbitrary bytes: it either fails or ends inside them with at
// most 20 nested records, and what it read packs and reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "inst_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    instrumentation::TInstheader h;
    int offset = 0;
    const int end = h.Unpack({data, size}, &offset);
    if (end < 0) {
        return 0;
    }
    if (end > static_cast<int>(size) || h.m_InstLastheader.size() > 20) {
        __builtin_trap();
    }
    // A type text stops at its first NUL, so bytes after one do not come back; what was read
    // must pack to the same length and read back to the same bytes.
    std::vector<uint8_t> out(instrumentation::kMaxHeaderSize);
    if (h.Pack(out) != end) {
        __builtin_trap();
    }
    instrumentation::TInstheader again;
    int at = 0;
    std::vector<uint8_t> second(instrumentation::kMaxHeaderSize);
    if (again.Unpack({out.data(), static_cast<size_t>(end)}, &at) != end ||
        again.Pack(second) != end ||
        std::memcmp(out.data(), second.data(), static_cast<size_t>(end)) != 0) {
        __builtin_trap();
    }
    std::ostringstream dump;
    h.Dump(dump);
    return 0;
}
