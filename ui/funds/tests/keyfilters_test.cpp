#include <gtest/gtest.h>

#include "funds/KeyFilters.h"

namespace {

struct DigitsAllowed {
    explicit DigitsAllowed(bool allowed) { funds::AllowDigitsInName() = allowed; }
    ~DigitsAllowed() { funds::AllowDigitsInName() = false; }
};

int16_t Name(char key, const char* text, int16_t limit) {
    int16_t code = static_cast<int16_t>(key);
    funds::ValidateName(code, QString::fromLatin1(text), limit);
    return code;
}

TEST(KeyFiltersTest, NameFilter) {
    const DigitsAllowed off(false);
    EXPECT_EQ(Name('a', "", 10), 'a');
    EXPECT_EQ(Name('Z', "abc", 10), 'Z');
    EXPECT_EQ(Name(' ', "abc", 10), ' ');
    EXPECT_EQ(Name(8, "abc", 10), 8);
    EXPECT_EQ(Name('.', "abc", 10), '.');
    EXPECT_EQ(Name('.', "a.b", 10), 0);
    EXPECT_EQ(Name('5', "abc", 10), 0);
    EXPECT_EQ(Name(22, "abc", 10), 0);  // the paste shortcut
    EXPECT_EQ(Name('-', "abc", 10), 0);
    // Strictly more than the limit refuses, backspace too: a 21 limit takes a 22nd character.
    EXPECT_EQ(Name('x', "aaaaaaaaaaaaaaaaaaaaa", 21), 'x');
    EXPECT_EQ(Name('x', "aaaaaaaaaaaaaaaaaaaaaa", 21), 0);
    EXPECT_EQ(Name(8, "aaaaaaaaaaaaaaaaaaaaaa", 21), 0);
}

TEST(KeyFiltersTest, DigitsPassOnlyWhileAllowedUnderEveryName) {
    const DigitsAllowed on(true);
    EXPECT_EQ(Name('5', "abc", 10), '5');
    EXPECT_TRUE(funds::AllowDigitsInNames());
    funds::NameEntryMode() = false;
    EXPECT_EQ(Name('5', "abc", 10), 0);
}

TEST(KeyFiltersTest, NumberAddressAndAlphaNumericFilters) {
    auto number = [](char key, const char* text, int16_t cnt) {
        int16_t code = key;
        funds::ValidateNumber(code, QString::fromLatin1(text), cnt);
        return code;
    };
    EXPECT_EQ(number('7', "123", 4), '7');
    EXPECT_EQ(number('7', "1234", 4), 0);
    EXPECT_EQ(number(8, "1234", 4), 8);
    EXPECT_EQ(number('.', "", 4), '.');
    EXPECT_EQ(number('.', "1.2", 6), 0);
    EXPECT_EQ(number('-', "", 6), 0);

    auto address = [](char key, const QString& text) {
        int16_t code = key;
        funds::ValidateAddress(code, text);
        return code;
    };
    EXPECT_EQ(address('#', QStringLiteral("12")), '#');
    EXPECT_EQ(address('/', QStringLiteral("12")), '/');
    EXPECT_EQ(address('@', QStringLiteral("12")), 0);
    EXPECT_EQ(address(8, QString(60, QLatin1Char('a'))), 0);

    auto alpha = [](char key, const char* text, int16_t max) {
        int16_t code = key;
        funds::ValidateAlphaNo(code, QString::fromLatin1(text), max);
        return code;
    };
    EXPECT_EQ(alpha('9', "AB", 10), '9');
    EXPECT_EQ(alpha(' ', "AB", 10), 0);
    EXPECT_EQ(alpha('A', "ABCDEFGHIJK", 10), 0);
}

TEST(KeyFiltersTest, PanCheck) {
    struct Case {
        const char* text;
        int16_t flag;
    };
    for (const Case& c : {Case{"ABCDE1234F", 0}, Case{"abcde1234f", 0}, Case{"  ABCDE1234F  ", 0},
                          Case{"ABCDE1234FXYZ", 0}, Case{"ABC1E1234F", 1}, Case{"ABCDE12X4F", 1},
                          Case{"ABCDE12345", 1}, Case{"ABCDE123", 1}}) {
        funds::PanErrorFlag() = 0;
        funds::ValidatePanNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(funds::PanErrorFlag(), c.flag) << c.text;
    }
}

}  // namespace
