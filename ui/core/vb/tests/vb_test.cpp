/*
 * Fixes the behaviour of the vb helpers: number conversion, trimming and pattern matching,
 * formatting, arrays and the mapping of exceptions to error numbers. Most tests run a table of
 * cases and stream the input into the failure message. Where a call has to fail, ErrorOf runs it
 * and its result is compared with the expected error code.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <functional>
#include <limits>

#include "core/vb/VbArray.h"
#include "core/vb/VbError.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "testsupport/ErrorOf.h"

namespace {

// Makes the UTF-16 inputs printable in failure messages.
std::string S(const char16_t* text) {
    return QString::fromUtf16(text).toStdString();
}

using uitest::ErrorOf;

TEST(VbNumber, ConversionsRoundHalvesToEvenAndRaiseOverflow) {
    struct Case {
        double in;
        int32_t out;
    };
    // 2.5 goes down to 2 and 3.5 up to 4, each to the even neighbour. The lowest value is written
    // as a subtraction because 2147483648 does not fit an int.
    for (const Case c : {Case{2.5, 2},
                         {3.5, 4},
                         {-2.5, -2},
                         {1234567.5, 1234568},
                         {0.49, 0},
                         {2147483647.0, 2147483647},
                         {-2147483648.0, -2147483647 - 1}}) {
        EXPECT_EQ(vb::CLng(c.in), c.out) << c.in;
    }
    // A pair around the limit: 32767.4 rounds back into range, 32767.5 rounds to 32768 and out of
    // it.
    EXPECT_EQ(vb::CInt(32767.4), 32767);
    EXPECT_EQ(ErrorOf([] { vb::CInt(32767.5); }), err::kOverflow);
    EXPECT_EQ(ErrorOf([] { vb::CLng(2147483647.5); }), err::kOverflow);
    EXPECT_EQ(ErrorOf([] { vb::CLng(std::numeric_limits<double>::quiet_NaN()); }), err::kOverflow);
    // Text goes through CDbl, which drops the blanks, and 12.5 then rounds to the even 12.
    EXPECT_EQ(vb::CLng(u" 12.5 "), 12);
}

TEST(VbNumber, CDblIsStrictAndValIsLenient) {
    EXPECT_DOUBLE_EQ(vb::CDbl(u" -1,234.5 "), -1234.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(u"1e3"), 1000.0);
    EXPECT_DOUBLE_EQ(vb::CDbl(u"+2.5E+2"), 250.0);
    EXPECT_DOUBLE_EQ(vb::CDbl(u"-1e-2"), -0.01);
    // Compared exactly, while EXPECT_DOUBLE_EQ would let a few units in the last place pass.
    EXPECT_EQ(vb::CDbl(u"0.1"), 0.1);  // the nearest double, as the slow reading gives
    // longer than any price: read the slow way, same value
    EXPECT_DOUBLE_EQ(
        vb::CDbl(u"1000000000000000000000000000000000000000000000000000000000000000000000.5"),
        1e69);
    EXPECT_EQ(ErrorOf([] { vb::CDbl(u"1e400"); }), err::kOverflow);
    // Each text breaks one rule: nothing to read, trailing letters, a comma without digits on both
    // sides, a second point, an exponent without a number, a second sign.
    for (const char16_t* bad : {u"", u" ", u"12a", u"1,,2", u",1", u"1.2.3", u"e5", u"--1"}) {
        EXPECT_EQ(ErrorOf([bad] { vb::CDbl(bad); }), err::kTypeMismatch) << S(bad);
    }
    struct Case {
        const char16_t* in;
        double out;
    };
    // Blanks and tabs inside the number are skipped, so "1 2 3" gives 123. A second point or a
    // late sign ends the reading, and a sign or point without digits gives 0.
    for (const Case c :
         {Case{u"  12.5abc", 12.5},
          {u"1 2 3", 123.0},
          {u"-.5", -0.5},
          {u"abc", 0.0},
          {u"", 0.0},
          {u"1.2.3", 1.2},
          {u"+7\t8", 78.0},
          {u"-", 0.0},
          {u"3-4", 3.0},
          {u"7.", 7.0},
          {u"-.", 0.0},
          {u" 1234.5675 ", 1234.5675},
          // longer than any price: read the slow way, same value
          {u"1000000000000000000000000000000000000000000000000000000000000000000000.5x", 1e69}}) {
        EXPECT_DOUBLE_EQ(vb::Val(c.in), c.out) << S(c.in);
    }
}

TEST(VbNumber, IsNumericAndLongGuard) {
    for (const char16_t* yes : {u"12", u" -1.5 ", u"+.5", u"7."}) {
        EXPECT_TRUE(vb::IsNumeric(yes)) << S(yes);
    }
    // Stricter than Val: "1 2" and "12a" are refused as a whole, though Val would read 12 from
    // both.
    for (const char16_t* no : {u"", u".", u"1.2.3", u"12a", u"1 2", u"-"}) {
        EXPECT_FALSE(vb::IsNumeric(no)) << S(no);
    }
    EXPECT_TRUE(vb::FitsLong(2147483646.0));
    // The limit itself is already outside, although CLng converts it.
    EXPECT_FALSE(vb::FitsLong(2147483647.0));
    EXPECT_FALSE(vb::FitsLong(-2147483647.0));
}

TEST(VbString, TrimTouchesSpacesOnly) {
    // The final blank goes, and the carriage return before it stops the trimming. In the next two
    // lines a tab and a line feed at the edge protect the blank behind or before them.
    EXPECT_EQ(vb::Trim(u"  a b\r "), QStringLiteral("a b\r"));
    EXPECT_EQ(vb::LTrim(u"\t x "), QStringLiteral("\t x "));
    EXPECT_EQ(vb::RTrim(u" x \n"), QStringLiteral(" x \n"));
    // An empty text gives no fields at all here, unlike modStrings::SplitString, which gives one
    // empty field.
    EXPECT_TRUE(vb::Split({}, QStringLiteral("|")).isEmpty());
    EXPECT_EQ(vb::Split(QStringLiteral("a||b"), QStringLiteral("|")), (QStringList{"a", "", "b"}));
}

TEST(VbString, LikePatterns) {
    struct Case {
        const char16_t* text;
        const char16_t* pattern;
        bool match;
    };
    // Includes the edges: a star matching nothing, an unclosed "[" standing for itself, and a
    // pattern that ends before the text does, which is no match.
    for (const Case c : {Case{u"frmPrintPreviewFrame", u"*PrintPreviewFrame", true},
                         {u"PrintPreviewFrame", u"*PrintPreviewFrame", true},
                         {u"printpreviewframe", u"*PrintPreviewFrame", false},
                         {u"abc", u"a?c", true},
                         {u"a1c", u"a#c", true},
                         {u"abc", u"a#c", false},
                         {u"b", u"[a-c]", true},
                         {u"d", u"[a-c]", false},
                         {u"d", u"[!a-c]", true},
                         {u"[", u"[", true},
                         {u"", u"*", true},
                         {u"ab", u"a*b*", true},
                         {u"abc", u"ab", false}}) {
        EXPECT_EQ(vb::Like(c.text, c.pattern), c.match) << S(c.text) << " like " << S(c.pattern);
    }
}

TEST(VbFormat, NumberPatterns) {
    struct Case {
        double value;
        const char16_t* pattern;
        const char* out;
    };
    // The double nearest to 2.675 lies slightly below it, yet "2.68" is expected, so rounding the
    // exact binary value would not do. A zero vanishes under "#" alone, and -0.001 loses its minus
    // sign once it has rounded to zero.
    for (const Case c : {Case{1234.5, u"#######0.0000", "1234.5000"},
                         {0, u"#######0.00", "0.00"},
                         {2.675, u"0.00", "2.68"},
                         {0, u"##########", ""},
                         {12345.6, u"##########", "12346"},
                         {-12.345, u"0.00", "-12.35"},
                         {1234567.891, u"#,##0.00", "1,234,567.89"},
                         {0.5, u"#.00", ".50"},
                         {-0.001, u"0.00", "0.00"}}) {
        EXPECT_EQ(vb::Format(c.value, c.pattern).toStdString(), c.out) << c.value;
    }
}

TEST(VbFormat, DatePatterns) {
    // Month 4 and minute 7 differ, so an "mm" taken for the wrong one shows. In the third pattern
    // the first "mm" is the month and the one after the hour is the minutes.
    const QDateTime t(QDate(2009, 4, 5), QTime(9, 7, 3));
    EXPECT_EQ(vb::Format(t, u"dd-MMM-yyyy"), QStringLiteral("05-Apr-2009"));
    EXPECT_EQ(vb::Format(t, u"Mm/Dd/yy Hh:Nn:Ss"), QStringLiteral("04/05/09 09:07:03"));
    EXPECT_EQ(vb::Format(t, u"dd/mm/yyyy hh:mm:ss"), QStringLiteral("05/04/2009 09:07:03"));
    EXPECT_EQ(vb::Format(QDateTime(QDate(2009, 4, 5), QTime(15, 0)), u"h:nn AM/PM"),
              QStringLiteral("3:00 PM"));
}

TEST(VbArray, BoundsAndPreserve) {
    vb::Array<int> a;
    // An array without dimensions reports -1.
    EXPECT_EQ(a.UBound(), -1);
    a.ReDim(2);
    a(2) = 7;
    // The 7 at index 2 has to survive the growth; index 5 is then the first one past the end.
    a.ReDimPreserve(4);
    EXPECT_EQ(a(2), 7);
    EXPECT_EQ(a.UBound(), 4);
    EXPECT_EQ(ErrorOf([&] { a(5); }), err::kSubscriptOutOfRange);
    // Lower bound 1, so index 0 is out of range although the array is not empty.
    vb::Array<int> b(1, 3);
    EXPECT_EQ(ErrorOf([&] { b(0); }), err::kSubscriptOutOfRange);
    a.ReDim(1);
    EXPECT_EQ(a(0), 0);
}

TEST(VbError, StandardDescriptionsAndExceptionMapping) {
    try {
        err::Raise(err::kOverflow);
    } catch (const err::VbError& e) {
        EXPECT_EQ(e.info().description, QStringLiteral("Overflow"));
        EXPECT_EQ(e.info().source, QStringLiteral("Pelk"));
    }
    // FromCurrentException takes no argument, so it has to be called inside the handler, while the
    // exception is still being handled. The empty ErrorInfo is the result when nothing was thrown.
    const auto mapped = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return err::FromCurrentException();
        }
        return err::ErrorInfo{};
    };
    EXPECT_EQ(mapped([] { throw std::bad_alloc(); }).number, err::kOutOfMemory);
    EXPECT_EQ(mapped([] { throw std::out_of_range("x"); }).number, err::kSubscriptOutOfRange);
    // An exception type without a number of its own falls back to kInvalidCall, and its what()
    // text is kept as the description.
    const err::ErrorInfo other = mapped([] { throw std::runtime_error("boom"); });
    EXPECT_EQ(other.number, err::kInvalidCall);
    EXPECT_EQ(other.description, QStringLiteral("boom"));
}

}  // namespace
