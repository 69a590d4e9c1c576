// Whole-buffer inflation against zlib's uncompress: the same code, length and bytes for good
// streams, damaged, cut and oversized ones.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "pelk/common/inflate.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Deflated(const Bytes& plain, int level) {
    // compressBound gives the largest size zlib can need, so the room is always enough. The size
    // goes into compress2 as the room and comes back as the length written, to which the buffer is
    // then cut.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(size);
    compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), level);
    out.resize(size);
    return out;
}

// Text that compresses with matches and literals both, as a price block does.
Bytes Sample(size_t size) {
    Bytes plain;
    // The text starts "SYM0:0SYM1:919SYM2:838". Whole fields are added until there is enough, then
    // the last one is cut to give the exact size.
    for (uint32_t i = 0; plain.size() < size; ++i) {
        const std::string field =
            "SYM" + std::to_string(i % 37) + ":" + std::to_string(i * 7919 % 1000);
        plain.insert(plain.end(), field.begin(), field.end());
    }
    plain.resize(size);
    return plain;
}

// Checks one stream into a room of the given size; the name says which.
void ExpectAsZlib(const Bytes& stream, size_t room, const std::string& name) {
    Bytes expected(room);
    // uncompress takes the room in this variable and leaves the number of bytes written in it, for
    // failed streams as well.
    uLongf expectedLength = room;
    const int expectedCode =
        uncompress(expected.data(), &expectedLength, stream.data(), stream.size());
    Bytes out(room);
    const pelk::common::Inflated got = pelk::common::InflateWhole(stream, out);
    ASSERT_EQ(got.code, expectedCode) << name;
    ASSERT_EQ(got.length, expectedLength) << name;
    // Only the first got.length bytes are compared. The two lengths were found equal just above,
    // so the range fits both buffers.
    ASSERT_TRUE(
        std::equal(out.begin(), out.begin() + static_cast<long>(got.length), expected.begin()))
        << name;
}

TEST(InflateWhole, GivesZlibsResultForEveryKindOfStream) {
    const Bytes plain = Sample(5676);
    const Bytes dynamic = Deflated(plain, 6);
    const Bytes stored = Deflated(Sample(300), 0);
    Bytes trailing = dynamic;
    trailing.insert(trailing.end(), {1, 2, 3});
    // A zlib stream ends with a checksum of the plain bytes. One flipped bit there leaves the data
    // whole and makes only the final check fail.
    Bytes badSum = dynamic;
    badSum.back() ^= 0x40;
    // The two odd headers are built to fail for their own reason. 78 BB and 88 1C, taken as 16-bit
    // numbers, are both multiples of 31, so they pass the header's check; the first then has the
    // dictionary bit set, and the second asks for a window of 64K.
    const struct {
        const char* name;
        Bytes stream;
        size_t room;
    } cases[] = {
        {"whole", dynamic, 6144},
        {"exact room", dynamic, plain.size()},
        {"one byte short", dynamic, plain.size() - 1},
        {"room of 0", dynamic, 0},
        {"bytes after the end", trailing, 6144},
        {"wrong checksum", badSum, 6144},
        {"stored", stored, 6144},
        {"empty", {}, 6144},
        {"one byte", {0x78}, 6144},
        {"not zlib", {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}, 6144},
        {"preset dictionary", {0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00}, 6144},
        {"window above 32K", {0x88, 0x1C, 0x03, 0x00, 0, 0, 0, 1}, 6144},
        {"beyond the room", Deflated(Bytes(50000, 0), 9), 40000},
    };
    for (const auto& c : cases) {
        ExpectAsZlib(c.stream, c.room, c.name);
    }
}

TEST(InflateWhole, GivesZlibsResultForEveryCutAndFlippedBit) {
    const Bytes plain = Sample(700);
    for (const Bytes& stream : {Deflated(plain, 6), Deflated(plain, 0)}) {
        for (size_t n = 0; n < stream.size(); ++n) {
            ExpectAsZlib(Bytes(stream.begin(), stream.begin() + static_cast<long>(n)), 6144,
                         "cut at " + std::to_string(n));
            // With exact room the output may be full while the end of the stream is still missing,
            // for instance when only the checksum is cut off.
            ExpectAsZlib(Bytes(stream.begin(), stream.begin() + static_cast<long>(n)), plain.size(),
                         "cut at " + std::to_string(n) + ", exact room");
        }
        for (size_t bit = 0; bit < stream.size() * 8; ++bit) {
            Bytes flipped = stream;
            // Bit 10 is bit 2 of byte 1, so the mask is 4. Each round starts from a fresh copy,
            // and just one bit differs.
            flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
            ExpectAsZlib(flipped, 6144, "bit " + std::to_string(bit));
        }
    }
}

}  // namespace
