#pragma once
// Network helpers: host addresses and byte order.

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/platform/export.h"

namespace platform {

// The last IPv4 address of the host name's address list (the "last address" the link settings
// take).
PELK_API std::string LocalIPv4Last();
// The first IPv4 address of a name; on any failure the text unchanged.
PELK_API std::string ResolveIPv4(std::string_view name);
// A canonical dotted quad only ("10.0.0.1", not "010.0.0.1" or "1.2.3").
PELK_API bool IsDottedQuad(std::string_view text);

constexpr uint16_t ByteSwap16(uint16_t v) {
    return __builtin_bswap16(v);
}
constexpr uint32_t ByteSwap32(uint32_t v) {
    return __builtin_bswap32(v);
}
constexpr uint64_t ByteSwap64(uint64_t v) {
    return __builtin_bswap64(v);
}

constexpr uint16_t HostToNet16(uint16_t v) {
    return ByteSwap16(v);
}
constexpr uint32_t HostToNet32(uint32_t v) {
    return ByteSwap32(v);
}
constexpr uint64_t HostToNet64(uint64_t v) {
    return ByteSwap64(v);
}
constexpr uint16_t NetToHost16(uint16_t v) {
    return ByteSwap16(v);
}
constexpr uint32_t NetToHost32(uint32_t v) {
    return ByteSwap32(v);
}
constexpr uint64_t NetToHost64(uint64_t v) {
    return ByteSwap64(v);
}

}  // namespace platform
