/*
 * Exercises the length-prefixed UTF-16 strings at two levels: the raw Sys* functions, where the
 * test frees each pointer itself, and the owning Bstr class built over the same kind of pointer.
 * The cases go from memory layout to exchange with a loaded library, byte conversion, ownership
 * transfer and repeated allocation. The tests share no state beyond one helper that reads the
 * prefix straight from memory.
 */
#include "pelk/platform/bstr.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pelk/platform/library.h"

namespace {

// Reads the four bytes in front of the text, so the pointer must come from the allocator and not
// be null. The count is in bytes, without the terminator: "abc" gives 3 * 2 = 6.
uint32_t PrefixOf(const char16_t* text) {
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - 4, 4);
    return bytes;
}

TEST(BstrTest, LayoutIsALengthPrefixAndATerminator) {
    char16_t* text = platform::SysAllocString(u"abc");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(PrefixOf(text), 6u);
    EXPECT_EQ(platform::SysStringLen(text), 3u);
    EXPECT_EQ(platform::SysStringByteLen(text), 6u);
    EXPECT_EQ(text[3], u'\0');
    platform::SysFreeString(text);

    // This array has no terminator, so only the explicit 3 bounds the read. The inner zero must
    // count as content: a scan for the terminator would give length 1.
    const char16_t withZero[] = {u'a', u'\0', u'b'};
    text = platform::SysAllocStringLen(withZero, 3);
    EXPECT_EQ(platform::SysStringLen(text), 3u);
    EXPECT_EQ(text[2], u'b');
    platform::SysFreeString(text);

    // A null source with a length yields zeroed text; the view spans five units to take in the
    // terminator after the four.
    text = platform::SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(std::u16string_view(text, 5), std::u16string_view(u"\0\0\0\0\0", 5));
    platform::SysFreeString(text);

    EXPECT_EQ(platform::SysAllocString(nullptr), nullptr);
    // 0x80000000 units of two bytes make 2^32 bytes, one more than a 32-bit prefix can hold, so
    // the request must fail rather than wrap to 0.
    EXPECT_EQ(platform::SysAllocStringLen(nullptr, 0x80000000u), nullptr);
    EXPECT_EQ(platform::SysStringLen(nullptr), 0u);
    EXPECT_EQ(platform::SysStringByteLen(nullptr), 0u);
    platform::SysFreeString(nullptr);
}

TEST(BstrTest, StringsCrossTheLibraryBoundaryBothWays) {
    const uint32_t probe = platform::LoadLibrary("PlatformProbe.dll");
    ASSERT_NE(probe, 0u);
    auto* length = platform::BindProc<uint32_t(const char16_t*)>(probe, "ProbeStringLength");
    auto* make = platform::BindProc<char16_t*()>(probe, "ProbeMakeString");
    ASSERT_NE(length, nullptr);
    ASSERT_NE(make, nullptr);

    const platform::Bstr mine("hello world");
    EXPECT_EQ(length(mine.get()), 11u);
    platform::Bstr theirs = platform::Bstr::Adopt(make());
    EXPECT_EQ(theirs.size(), 5u);
    EXPECT_EQ(theirs.narrow(), "probe");
}

// Widening treats each byte as signed: 0xE9 is -23, which becomes 0xFFE9, while 0x7F stays 0x007F.
// Narrowing keeps the low byte, so both directions together restore the input.
TEST(BstrTest, BytesWidenWithSignExtensionAndNarrowBack) {
    struct Case {
        unsigned char byte;
        char16_t unit;
    };
    for (const Case& c : {Case{0x41, 0x0041}, Case{0x7F, 0x007F}, Case{0x80, 0xFF80},
                          Case{0xE9, 0xFFE9}, Case{0xFF, 0xFFFF}, Case{0x00, 0x0000}}) {
        const char byte = static_cast<char>(c.byte);
        // The explicit length 1 keeps the 0x00 case a one-unit string instead of an empty one.
        const platform::Bstr wide(std::string_view(&byte, 1));
        ASSERT_EQ(wide.size(), 1u);
        EXPECT_EQ(wide.get()[0], c.unit) << int{c.byte};
        EXPECT_EQ(platform::NarrowLowBytes(std::u16string_view(wide.get(), 1)),
                  std::string(1, byte));
    }
    const platform::Bstr text("caf\xE9");
    EXPECT_EQ(text.narrow(), "caf\xE9");
    EXPECT_EQ(platform::NarrowLowBytes(static_cast<const char16_t*>(nullptr)), "");
    EXPECT_EQ(platform::Bstr().narrow(), "");
}

TEST(BstrTest, OwnerMovesAndReleases) {
    platform::Bstr a("x");
    platform::Bstr b(std::move(a));
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.narrow(), "x");
    platform::Bstr c("yy");
    c = std::move(b);
    EXPECT_EQ(c.narrow(), "x");
    // After release the owner holds null, and the caller must free the raw pointer.
    char16_t* raw = c.release();
    EXPECT_EQ(c.get(), nullptr);
    platform::SysFreeString(raw);
}

// Run under the address sanitizer, a leak here fails the test at exit.
TEST(BstrTest, AMillionAllocationsAndFreesLeakNothing) {
    for (int i = 0; i < 1000000; ++i) {
        char16_t* text = platform::SysAllocString(u"row");
        ASSERT_NE(text, nullptr);
        platform::SysFreeString(text);
    }
}

}  // namespace
