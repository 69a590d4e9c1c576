// Arbitrary price-server bytes, in arbitrary pieces, through the stream parser.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "stream_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelk::pricestream::StreamParser parser;
    size_t delivered = 0;
    parser.onMessage = [&delivered](std::span<const uint8_t> m) { delivered += m.size(); };
    // The first input byte also sets the piece length, from 1 to 97: a value of 100 gives 4. Empty
    // input must not read data[0].
    const size_t piece = size > 0 ? 1 + data[0] % 97 : 1;
    for (size_t at = 0; at < size; at += piece) {
        if (parser.Feed({data + at, std::min(piece, size - at)}) ==
            pelk::pricestream::StreamParser::Status::Failed) {
            // Failed is final, so later pieces would be refused unread.
            break;
        }
    }
    return delivered > size * 64 ? 1 : 0;
}
