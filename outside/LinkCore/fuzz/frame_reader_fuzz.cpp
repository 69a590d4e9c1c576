// Feeds arbitrary server bytes, in arbitrary pieces, to the frame reader.
#include <cstddef>
#include <cstdint>

#include "pelk/linkcore/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelk::wire::FrameReader reader;
    pelk::wire::Frame f;
    size_t at = 0;
    // The first byte chooses the piece size, so splits are explored too.
    const size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
    while (at < size) {
        const size_t n = std::min(piece, size - at);
        reader.Feed({data + at, n});
        at += n;
        while (reader.Next(f) == pelk::wire::FrameReader::Result::Frame) {
            pelk::wire::Hello h;
            int16_t code = 0;
            pelk::wire::ParseHello(f.payload, h);
            pelk::wire::ParseStatus(f.payload, code);
        }
        if (reader.failed()) {
            break;
        }
    }
    return 0;
}
