// Date, time, text, list and hex routines.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "pelk/common/datetime.h"
#include "pelk/common/hex.h"
#include "pelk/common/link_settings.h"
#include "pelk/common/strings.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::common {
namespace {

// Every part is padded to its full width, milliseconds to three digits: 40 becomes "040". The
// digits form is the same text without colons and keeps the leading zero of the hour.
TEST(CommonDateTime, ClockTexts) {
    const LocalClock at{2007, 1, 25, 9, 5, 3, 40};
    EXPECT_EQ(GetTimeStampText(at), "09:05:03:040");
    EXPECT_EQ(GetTimeStampText(at).size(), 12u);
    EXPECT_EQ(GetTimeStampDigits(at), "090503040");
    EXPECT_EQ(GetTimeText(at), "09:05:03");
    EXPECT_EQ(GetDateText(at), "2007/01/25");
    EXPECT_EQ(GetDateTextDMY(at), "25/01/2007");
    EXPECT_GE(LocalNow().year, 2020);
}

// The numbers computed straight from the clock are those read back from its texts, odd clocks
// included.
TEST(CommonDateTime, ClockNumbersMatchTheirTexts) {
    // The odd clocks change the width of the texts or push a part out of range: years 999 and
    // 10000, negative months and hours, second 60, millisecond 1000. The direct calculation has to
    // give what parsing such a text gives, even where that is no real time.
    const LocalClock clocks[] = {{2007, 1, 25, 9, 5, 3, 40},     {2026, 12, 31, 23, 59, 59, 999},
                                 {2000, 2, 29, 0, 0, 0, 0},      {1000, 1, 1, 0, 0, 60, 1},
                                 {9999, 12, 31, 12, 0, 0, 5},    {999, 1, 1, 1, 1, 1, 1},
                                 {10000, 1, 1, 1, 1, 1, 1},      {2007, -1, 25, -3, 5, 3, 40},
                                 {2007, 1, 125, 9, 105, 3, 1000}};
    for (const LocalClock& c : clocks) {
        EXPECT_EQ(ClockDateNumber(c), DateTextToNumber(GetDateText(c))) << c.year << "-" << c.month;
        EXPECT_EQ(ClockTimeStampNumber(c), TimeTextToNumber(GetTimeStampText(c))) << c.hour;
    }
    // 9 * 10000000 + 5 * 100000 + 3 * 1000 + 40; the hour's leading zero is lost in the number.
    EXPECT_EQ(ClockTimeStampNumber({2007, 1, 25, 9, 5, 3, 40}), 90503040);
}

TEST(CommonDateTime, LocalCalendarIsLocaltimeOfTheSecond) {
    const std::time_t now = std::time(nullptr);
    // The order matters: the same second twice, 200 days back, forward again and one second on. A
    // result wrongly kept from the call before would show up here.
    for (const std::time_t t : {now, now, now - 86400 * 200, now, now + 1}) {
        std::tm expected{};
        localtime_r(&t, &expected);
        const std::tm got = LocalCalendar(t);
        // mktime may rewrite its argument, so it gets a copy and the fields compared below stay as
        // LocalCalendar returned them.
        std::tm again = got;
        EXPECT_EQ(std::mktime(&again), t);
        EXPECT_EQ(got.tm_mday, expected.tm_mday);
        EXPECT_EQ(got.tm_hour, expected.tm_hour);
        EXPECT_EQ(got.tm_sec, expected.tm_sec);
    }
}

// The count of digits decides the reading: 93015123 has three digits after the seconds and
// 93015000000 has six, yet both are 9:30:15. A one-digit hour is not padded. Too few digits, as in
// 12345, give the zero time.
TEST(CommonDateTime, TimeNumberToText) {
    const std::pair<int64_t, const char*> cases[] = {
        {93015123, "9:30:15:123"},      {143015123, "14:30:15:123"}, {93015000000, "9:30:15:000"},
        {143015000000, "14:30:15:000"}, {0, "00:00:00:000"},         {12345, "00:00:00:000"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(TimeNumberToText(number), text) << number;
    }
}

TEST(CommonDateTime, Conversions) {
    EXPECT_EQ(TimeTextToNumber("09:30:15:007"), 93015007);
    EXPECT_EQ(DateTextToNumber("2007/01/25"), 20070125);
    EXPECT_EQ(DateNumberToSlashText(20070125), "2007/01/25");
    EXPECT_EQ(DateNumberToDashText(20070125), "2007-01-25");
    EXPECT_EQ(DateNumberToMonthDay(20070125), "0125");
    EXPECT_EQ(DateTextToDMY("2007/01/25"), "25/01/2007");
    // Values of the wrong shape give an empty text or 0, never a read past the text.
    EXPECT_EQ(DateTextToNumber("2007/1"), 0);
    EXPECT_EQ(TimeTextToNumber("9:3"), 0);
    EXPECT_EQ(DateNumberToSlashText(70125), "");
    EXPECT_EQ(DateTextToDMY("07/1"), "");
    // Positions count from 1, so the fifth character is 'E', and a length beyond the end is
    // clipped. A start behind the end gives an empty text.
    EXPECT_EQ(SubString("ABCDEF", 5, 10), "EF");
    EXPECT_EQ(SubString("ABC", 7, 2), "");
}

// Text with slashes has them replaced by dashes, while eight plain digits are rebuilt with the
// month's name. A month of 13 or too few digits gives an empty text.
TEST(CommonDateTime, FormatExpiryDate) {
    std::string slashed = "25/01/2007";
    EXPECT_EQ(FormatExpiryDate(slashed), "25-01-2007");
    EXPECT_EQ(slashed, "25-01-2007") << "the caller's text is changed";
    std::string plain = "20071231";
    EXPECT_EQ(FormatExpiryDate(plain), "31Dec2007");
    std::string badMonth = "20071331";
    EXPECT_EQ(FormatExpiryDate(badMonth), "");
    std::string shortDate = "2007";
    EXPECT_EQ(FormatExpiryDate(shortDate), "");
}

TEST(CommonStrings, WideAndNarrow) {
    const char16_t empty[] = u"";
    // Empty and null both become two spaces, not an empty text; a caller testing for emptiness has
    // to allow for that.
    EXPECT_EQ(WideToChar(empty), "  ");
    EXPECT_EQ(WideToChar(nullptr), "  ");
    EXPECT_EQ(WideToChar(u"ABC"), "ABC");
    EXPECT_EQ(WideLen(u"ABC"), 3u);
    EXPECT_EQ(WideLen(nullptr), 0u);
    // The literal is split because a hex escape takes in all hex digits that follow, and 'A' is
    // one of them.
    const platform::Bstr wide = CharToWide(
        "\xE9"
        "A");
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide.get()[0], 0xFFE9) << "widened with sign extension";
    EXPECT_EQ(CharToWide("").size(), 0u);
}

// Mode 0 trims the end, 1 the start and 2 both; any other mode, such as 7, leaves the text as it
// was.
TEST(CommonStrings, TrimChar) {
    struct Case {
        const char* text;
        int mode;
        const char* kept;
    };
    const Case cases[] = {
        {"  AB  ", 2, "AB"}, {"  AB  ", 0, "  AB"},   {"  AB  ", 1, "AB  "},
        {"      ", 2, ""},   {"  AB  ", 7, "  AB  "},
    };
    for (const Case& c : cases) {
        char buf[8] = {};
        std::strcpy(buf, c.text);
        TrimChar(buf, 6, ' ', c.mode);
        EXPECT_STREQ(buf, c.kept) << "mode " << c.mode;
    }
    // The third character is deliberately not a zero: the routine writes the terminator at the
    // given length, so the buffer needs one place beyond it.
    char two[3] = {'A', 'B', 'x'};
    TrimCharBothEnds(two, 2, ' ');
    EXPECT_STREQ(two, "AB");
    EXPECT_EQ(TrimPad("__X__", '_'), "X");
}

// An empty piece between two pipes is kept, but one before a leading pipe is dropped, and line
// ends stay in the last piece. Long text is cut: 120 letters come back as 99 and the 30 behind the
// pipe as 19.
TEST(CommonStrings, SplitPipes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitPipeText("A|B||C"), (V{"A", "B", "", "C"}));
    EXPECT_EQ(SplitPipeText("|A"), (V{"A"}));
    EXPECT_EQ(SplitPipeText("A|B\r\n"), (V{"A", "B\r\n"}));
    EXPECT_EQ(SplitPipeText(std::string(120, 'a') + "|" + std::string(30, 'b')),
              (V{std::string(99, 'a'), std::string(19, 'b')}));
    EXPECT_EQ(SplitPipeList("X|Y;"), (V{"X", "Y"}));
    EXPECT_EQ(SplitPipeList("X|Y"), (V{"X", "Y"})) << "no ';': the end of the text";
    // A piece that is no number counts as 0 and keeps its place; what follows the ';' is not read.
    EXPECT_EQ(SplitPipeNumbers("12|-3|x;9"), (std::vector<int32_t>{12, -3, 0}));
}

TEST(CommonStrings, CheckFile) {
    const pelk::testing::TempRoot root;
    EXPECT_TRUE(ReadCheckFile("ip", "port").values1.empty()) << "no file, no values";
    const auto path = platform::MapPath("C:\\Pelk\\Kvo\\Checkfile.txt");
    // Opening a file for writing does not create its directories.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. Keys match in either case, repeated keys collect their values in order, and the
    // last <ip> yields nothing because no ';' closes it.
    std::ofstream(path) << "noise <IP>10.0.0.1; <port>8080;<Ip>10.0.0.2;<LONGKEYNAME1>v;<ip>x";
    const CheckFileValues values = ReadCheckFile("ip", "PORT");
    EXPECT_EQ(values.values1, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(values.values2, (std::vector<std::string>{"8080"}));
}

// Several codes may share a kind, as EXRASQRP and EXRQRYRP do with 6. Numeric codes must match as
// a whole: "14" is known, "15" and "140" give -1.
TEST(CommonStrings, Codes) {
    const std::pair<const char*, int32_t> kinds[] = {
        {"ACCVIEWP", 1}, {"CASHQRYP", 2},  {"CTODQRYP", 3},  {"MRGNDP", 4},    {"EQPOSIRP", 5},
        {"EXRASQRP", 6}, {"ORBQRYRP", 9},  {"TRDQRYRP", 10}, {"MSGDLDRP", 12}, {"TOPTENRP", 13},
        {"14", 14},      {"16", 16},       {"STOCQRYP", 18}, {"EXRQRYRP", 6},  {"IPOQRYRP", 19},
        {"SPORQYRP", 9}, {"EQORADRP", -1}, {"15", -1},       {"140", -1},      {"", -1}};
    for (const auto& [code, kind] : kinds) {
        EXPECT_EQ(ResponseCodeToQueryKind(code), kind) << code;
    }
    EXPECT_EQ(IsAlphaText(""), 0);
    EXPECT_EQ(IsAlphaText("AbC"), 1);
    EXPECT_EQ(IsAlphaText("A1"), 0);
    int32_t product = 0;
    EXPECT_EQ(BuildDerivContractName("NIFTY", "I20071227", "FX", &product),
              "FUTIDX-NIFTY-27Dec2007-XX");
    EXPECT_EQ(product, 2);
    // The letter in front and the type's first letter choose OPTIDX, the next eight digits are the
    // expiry, and the rest, 4500, is the strike.
    EXPECT_EQ(BuildDerivContractName("NIFTY", "I200712274500", "OCE", &product),
              "OPTIDX-NIFTY-27Dec2007-4500-CE");
    EXPECT_EQ(product, 4);
    // Without an expiry the product is set to 0, so the 4 from the call before does not linger.
    EXPECT_EQ(BuildDerivContractName("X", "", "FX", &product), "-X-XX");
    EXPECT_EQ(product, 0);
}

TEST(CommonStrings, CopyTextIsBoundedAndTerminated) {
    // Filled with letters so that a missing terminator would be noticed. The size passed includes
    // the terminator, which leaves three characters of text.
    char buf[4] = {'x', 'x', 'x', 'x'};
    CopyText(buf, sizeof buf, "ABCDEF");
    EXPECT_STREQ(buf, "ABC");
    EXPECT_EQ(LeadingNumber("  -42abc"), -42);
    // A number too large for 32 bits stops at the largest value instead of wrapping.
    EXPECT_EQ(LeadingNumber("99999999999"), 2147483647);
}

// Encoding appends to the text it is given and returns the number of input bytes, 3 here, not the
// six digits written.
TEST(CommonHex, EncodeAndDecode) {
    std::string out = "<";
    EXPECT_EQ(HexEncode(ConstBytes(reinterpret_cast<const uint8_t*>("Ab\x01"), 3), out), 3u);
    EXPECT_EQ(out,
              "<41"
              "62"
              "01");
    out.clear();
    HexEncode(ConstBytes(reinterpret_cast<const uint8_t*>("Jj"), 2), out);
    EXPECT_EQ(out, "4A6a");
    out.clear();
    // The byte pair C2 97 is written as two dashes, 2d2d, while the C3 after it is encoded as it
    // stands.
    HexEncode(ConstBytes(reinterpret_cast<const uint8_t*>("\xC2\x97\xC3"), 3), out);
    EXPECT_EQ(out, "2d2dc3");

    EXPECT_EQ(HexDecode("4a6B"), "Jk");
    EXPECT_EQ(HexDecode("4a6"), "J") << "an odd last digit is ignored";
    // 4 * 16 + 0 = 0x40, which is '@'.
    EXPECT_EQ(HexDecode("4Z"), "@") << "a letter beyond F counts as 0";
    EXPECT_EQ(BinaryDigitsToValue("1010"), 10);
    EXPECT_EQ(BinaryDigitsToValue("0111"), 7);
    EXPECT_EQ(BinaryDigitsToValue(""), 0);
    EXPECT_EQ(HexDigitToBinary('c'), "1100");
    EXPECT_EQ(HexDigitToBinary('g'), "");
    // The figures change from run to run, so only the start of the text is compared.
    EXPECT_TRUE(
        GetProcessMemoryText(static_cast<uint32_t>(getpid())).starts_with("\t Memory usage"));
}

// Only the single letter counts: "Yes" and " Y" are off, as is a missing value. Each round changes
// the registry and asks again, so the flag has to be read afresh on every call.
TEST(CommonLinkSettings, SslEnableFlagIsOnForEitherCaseOfY) {
    const pelk::testing::TempRoot root;
    constexpr const char* kKey = "SOFTWARE\\Pelk\\LinkCore";
    struct Case {
        const char* text;  // null: the value is missing
        bool on;
    };
    for (const Case c : {Case{"Y", true}, Case{"y", true}, Case{nullptr, false}, Case{"", false},
                         Case{"N", false}, Case{"Yes", false}, Case{" Y", false}}) {
        const std::string label = c.text != nullptr ? c.text : "(missing)";
        if (c.text == nullptr) {
            // The round before has left a "y" behind; it must be removed for the value to be
            // missing.
            platform::DeleteRegistryValue(platform::Hive::LocalMachine, kKey, "SSLEnableFlag");
        } else {
            ASSERT_TRUE(platform::WriteRegistryText(platform::Hive::LocalMachine, kKey,
                                                    "SSLEnableFlag", c.text));
        }
        EXPECT_EQ(SslEnabled(), c.on) << label;
    }
}

}  // namespace
}  // namespace pelk::common
