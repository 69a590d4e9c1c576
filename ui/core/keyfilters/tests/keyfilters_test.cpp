#include <gtest/gtest.h>

#include "core/keyfilters/KeyFilters.h"

namespace {

struct DigitsAllowed {
    explicit DigitsAllowed(bool allowed) { funds::AllowDigitsInName() = allowed; }
    ~DigitsAllowed() { funds::AllowDigitsInName() = false; }
};

int16_t Name(char key, const char* text, int16_t limit) {
    int16_t code = static_cast<int16_t>(key);
    funds::frmMFTxns::ValidateName(code, QString::fromLatin1(text), limit);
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
        funds::frmMFTxns::ValidateNumber(code, QString::fromLatin1(text), cnt);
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
        funds::frmMFTxns::ValidateAddress(code, text);
        return code;
    };
    EXPECT_EQ(address('#', QStringLiteral("12")), '#');
    EXPECT_EQ(address('/', QStringLiteral("12")), '/');
    EXPECT_EQ(address('@', QStringLiteral("12")), 0);
    EXPECT_EQ(address(8, QString(60, QLatin1Char('a'))), 0);

    auto alpha = [](char key, const char* text, int16_t max) {
        int16_t code = key;
        funds::frmMFTxns::ValidateAlphaNo(code, QString::fromLatin1(text), max);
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
        funds::frmMFTxns::ValidatePanNumber(QString::fromLatin1(c.text));
        EXPECT_EQ(funds::PanErrorFlag(), c.flag) << c.text;
    }
}

}  // namespace

namespace funds {
struct KeyFiltersTestAccess {
    static int16_t Dashed(char key, const QString& text) {
        int16_t code = static_cast<int16_t>(key);
        frmMFTxns::ValidateDashedNumber(code, text);
        return code;
    }
    static int16_t Email(char key, const QString& text) {
        int16_t code = static_cast<int16_t>(key);
        frmMFTxns::ValidateEmail(code, text);
        return code;
    }
};
}  // namespace funds

namespace {

TEST(KeyFiltersTest, TicketBoxesUpperCaseFilterAndStopAtTheSmallerLimit) {
    using funds::frmMFTxns;
    const DigitsAllowed off(false);
    const struct {
        const char* box;
        char key;
        int length;  // characters already in the box
        int16_t expected;
    } cases[] = {
        {"edtPAN1", 'a', 0, 'A'},          // upper-cased before the filter
        {"edtPAN1", 'a', 10, 0},           // the box's own maximum of 10 binds
        {"edtPAN1", 8, 10, 8},             // backspace still deletes
        {"Text24", 'b', 20, 0},            // name limit 20, box 20
        {"Text56", 'b', 19, 'B'},          //
        {"edtUNRedemUnits", '5', 5, '5'},  // number limit 6 under a box of 14
        {"edtUNRedemUnits", '5', 6, 0},    //
        {"edtUNRedemUnits", 8, 6, 8},      //
        {"edtAmount", 'a', 0, 0},          // no upper-casing, no letters
        {"Text53", '1', 8, '1'},           // no box maximum: the filter's 9 binds
        {"Text53", '1', 9, 0},             //
        {"edtAppName", '$', 0, '$'},       // no filter
    };
    for (const auto& c : cases) {
        int16_t key = static_cast<int16_t>(c.key);
        frmMFTxns::BoxKeyPress(QString::fromLatin1(c.box), key,
                               QString(c.length, QLatin1Char('9')));
        EXPECT_EQ(key, c.expected) << c.box << " " << c.key << " " << c.length;
    }
    EXPECT_EQ(frmMFTxns::FilterOf(QStringLiteral("edtAppName")), nullptr);
}

TEST(KeyFiltersTest, DashedNumberAndEmailFilters) {
    using A = funds::KeyFiltersTestAccess;
    EXPECT_EQ(A::Dashed('-', "12"), '-');
    EXPECT_EQ(A::Dashed('a', "12"), 0);
    EXPECT_EQ(A::Dashed(8, QString(16, QLatin1Char('1'))), 0);
    EXPECT_EQ(A::Email('@', "ab"), '@');
    EXPECT_EQ(A::Email('_', "ab"), '_');
    EXPECT_EQ(A::Email(' ', "ab"), 0);
    EXPECT_EQ(A::Email('x', QString(29, QLatin1Char('a'))), 0);
}

}  // namespace
