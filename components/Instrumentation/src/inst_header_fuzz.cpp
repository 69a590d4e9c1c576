// The instrumentation header reads arbitrary bytes: it either fails or ends inside them with at
// most 20 nested records, and what it read packs to the same bytes.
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
    std::vector<uint8_t> out(instrumentation::kMaxHeaderSize);
    if (h.Pack(out) != end || std::memcmp(out.data(), data, static_cast<size_t>(end)) != 0) {
        __builtin_trap();
    }
    std::ostringstream dump;
    h.Dump(dump);
    return 0;
}
