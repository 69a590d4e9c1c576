/*
 * Checks IPv4 text, name resolution and byte order, with no network needed beyond resolving
 * localhost.
 */
#include "pelk/platform/net.h"

#include <gtest/gtest.h>

namespace {

TEST(NetTest, DottedQuadsAreCanonicalOnly) {
    for (const char* text : {"10.0.0.1", "0.0.0.0", "255.255.255.255", "127.0.1.1"}) {
        EXPECT_TRUE(platform::IsDottedQuad(text)) << text;
    }
    // Each part needs one to three digits, no leading zero and at most 255; blanks around the
    // address also fail.
    for (const char* text :
         {"010.0.0.1", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", " 1.2.3.4", "1..2.3",
          "a.b.c.d", "1.2.3.", "", "1234.1.1.1", "1.2.3.-4", "localhost"}) {
        EXPECT_FALSE(platform::IsDottedQuad(text)) << text;
    }
}

TEST(NetTest, ResolvesNamesAndKeepsWhatItCannot) {
    EXPECT_EQ(platform::ResolveIPv4("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(platform::ResolveIPv4("10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(platform::ResolveIPv4("localhost"), "127.0.0.1");
    EXPECT_EQ(platform::ResolveIPv4(""), "");
}

TEST(NetTest, LocalAddressIsADottedQuad) {
    EXPECT_TRUE(platform::IsDottedQuad(platform::LocalIPv4Last()));
}

TEST(NetTest, ByteOrder) {
    // Checked while compiling, so the functions must stay constexpr; the swapped values hold on a
    // little-endian machine.
    static_assert(platform::HostToNet16(0x0102) == 0x0201);
    static_assert(platform::NetToHost32(0x01020304) == 0x04030201);
    static_assert(platform::HostToNet64(0x0102030405060708ull) == 0x0807060504030201ull);
}

}  // namespace
