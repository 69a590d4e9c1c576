/*
 * Pins down the wire format and the reader's behaviour without a socket: frames are encoded to
 * bytes, fed to a FrameReader in whole or in pieces, and compared with what comes out.
 */
#include <gtest/gtest.h>

#include "pelk/linkcore/frame.h"

namespace pelk::wire {
namespace {

std::vector<uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(FrameCodec, EncodesBigEndianLengthKindModesFlags) {
    const auto f = EncodeFrame(FrameKind::Request, Bytes("abc"), 'Y', 'N', 1);
    // The length 7 counts the four bytes after it (kind, two modes, flags) plus the three of
    // "abc", but not its own four bytes, so the whole frame takes 11.
    const std::vector<uint8_t> expected = {0, 0, 0, 7, 0x02, 'Y', 'N', 1, 'a', 'b', 'c'};
    EXPECT_EQ(f, expected);
}

TEST(FrameCodec, ReaderReassemblesFramesFedByteByByte) {
    std::vector<uint8_t> stream = EncodeFrame(FrameKind::Reply, Bytes("first"));
    AppendFrame(stream, FrameKind::Ack, {});
    AppendFrame(stream, FrameKind::Status, StatusPayload(-202), 'N', 'N', kStatusToNotify);
    FrameReader reader;
    std::vector<Frame> got;
    Frame f;
    for (const uint8_t b : stream) {
        // Feeding single bytes puts a break at every position, inside the length as well as inside
        // the payload.
        reader.Feed({&b, 1});
        while (reader.Next(f) == FrameReader::Result::Frame) {
            got.push_back(f);
        }
    }
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, FrameKind::Reply);
    EXPECT_EQ(got[0].payload, Bytes("first"));
    EXPECT_EQ(got[1].kind, FrameKind::Ack);
    EXPECT_TRUE(got[1].payload.empty());
    int16_t code = 0;
    ASSERT_TRUE(ParseStatus(got[2].payload, code));
    EXPECT_EQ(code, -202);
    EXPECT_EQ(got[2].flags, kStatusToNotify);
    // Nothing may be left over after the last frame.
    EXPECT_EQ(reader.buffered(), 0u);
}

TEST(FrameCodec, LengthOutsideFourToOneMebibyteIsAnErrorForGood) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // A length below 4 cannot cover kind, modes and flags. The third case reads 0x00100001, which
    // is 1 MiB plus one byte, the smallest length above the limit.
    const Case cases[] = {
        {"zero", {0, 0, 0, 0}},
        {"three", {0, 0, 0, 3, 1, 2, 3}},
        {"above 1 MiB", {0, 0x10, 0, 1}},
        {"all ones", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        FrameReader reader;
        reader.Feed(c.bytes);
        Frame f;
        EXPECT_EQ(reader.Next(f), FrameReader::Result::Error) << c.name;
        // Later good bytes do not revive it.
        reader.Feed(EncodeFrame(FrameKind::Ack, {}));
        EXPECT_EQ(reader.Next(f), FrameReader::Result::Error) << c.name;
    }
}

TEST(FrameCodec, ExactlyOneMebibyteIsAccepted) {
    // The length field also counts the four header bytes, so this payload brings it to exactly
    // kMaxFrameLength.
    std::vector<uint8_t> payload(kMaxFrameLength - 4, 0x5A);
    FrameReader reader;
    reader.Feed(EncodeFrame(FrameKind::Reply, payload));
    Frame f;
    ASSERT_EQ(reader.Next(f), FrameReader::Result::Frame);
    EXPECT_EQ(f.payload.size(), payload.size());
}

TEST(FrameCodec, HelloAndStatusPayloads) {
    Hello h;
    ASSERT_TRUE(ParseHello(HelloPayload(kNonPersistent, "/kvo"), h));
    EXPECT_EQ(h.contextKind, kNonPersistent);
    EXPECT_EQ(h.url, "/kvo");
    // The two bytes after the kind announce a URL of 5 bytes, but one follows.
    EXPECT_FALSE(ParseHello(std::vector<uint8_t>{'P', 0, 5, 'a'}, h));  // URL cut short
    EXPECT_FALSE(ParseHello(HelloPayload('X', ""), h));                 // unknown kind
    int16_t code = 0;
    // A status code takes two bytes, so a single one must be refused.
    EXPECT_FALSE(ParseStatus(std::vector<uint8_t>{1}, code));
    ASSERT_TRUE(ParseStatus(StatusPayload(-300), code));
    EXPECT_EQ(code, -300);
}

}  // namespace
}  // namespace pelk::wire
