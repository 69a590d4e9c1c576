/*
 * Builds answers from the inside out: application messages are joined, optionally compressed,
 * wrapped in a business header, framed as an HTTP chunk and appended to a head.
 */
#pragma once
// Building the price server's answer bytes for the PriceStream tests.

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pelk::pricestream::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes Text(const std::string& s) {
    return {s.begin(), s.end()};
}

// Bytes is an alias of a std::vector, so argument-dependent lookup does not find this operator;
// tests need the using directive for this namespace.
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An application message of n bytes whose m_MsgLength is n and whose code is the text.
inline Bytes AppMessage(const std::string& code, size_t n) {
    Bytes m(n, static_cast<uint8_t>('a' + code.size() % 26));
    std::copy(code.begin(), code.end(), m.begin());
    // Big-endian length at offsets 8 to 11, so n must be at least 12.
    m[8] = static_cast<uint8_t>(n >> 24);
    m[9] = static_cast<uint8_t>(n >> 16);
    m[10] = static_cast<uint8_t>(n >> 8);
    m[11] = static_cast<uint8_t>(n);
    return m;
}

inline Bytes Business(const Bytes& body, bool compressed, long lengthOverride = -1) {
    Bytes m(12, 0);
    // The length counts the header too: a 300-byte body gives 312, stored as 00 00 01 38. An
    // override falsifies only this field, the body stays whole.
    const auto len = static_cast<uint32_t>(lengthOverride >= 0 ? lengthOverride : 12 + body.size());
    m[6] = static_cast<uint8_t>(len >> 24);
    m[7] = static_cast<uint8_t>(len >> 16);
    m[8] = static_cast<uint8_t>(len >> 8);
    m[9] = static_cast<uint8_t>(len);
    m[11] = compressed ? 'Y' : 'N';
    return m + body;
}

inline Bytes Compress(const Bytes& plain) {
    uLongf n = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(n);
    compress(out.data(), &n, plain.data(), static_cast<uLong>(plain.size()));
    out.resize(n);
    return out;
}

inline Bytes Chunk(const Bytes& data) {
    char head[16];
    // The size leaves out both line ends; empty data would produce the end chunk.
    std::snprintf(head, sizeof head, "%zX\r\n", data.size());
    return Text(head) + data + Text("\r\n");
}

inline Bytes Head(int status = 200) {
    return Text("HTTP/1.1 " + std::to_string(status) +
                " OK\r\nTransfer-Encoding: chunked\r\nContent-Type: x\r\n\r\n");
}

}  // namespace pelk::pricestream::testing
