// The entry windows' rules that need no window: lot and tick in 1/10000, arrow-key steps,
// typed prices, numeric boxes and quantity shortcuts.

#include <gtest/gtest.h>

#include "core/vb/VbError.h"
#include "entry/EntryRules.h"

namespace {

using entry::PriceStep;

// Value and step are compared as whole ten-thousandths: 100.05 against 5 becomes 1000500 against
// 50000, which leaves 500 and fails, while 100 leaves nothing and passes. The row with step 0 has
// nothing to divide by and passes.
TEST(EntryRules, LotAndTickAreTestedInTenThousandths) {
    struct Case {
        double value, step;
        bool passes;
    };
    // In binary, 0.0025 * 3 need not equal 0.0075 exactly. Scaled and rounded it is 75 against 25,
    // so the row passes.
    const Case cases[] = {
        {100.05, 5, false},  // whole-unit rounding used to let this through
        {100, 5, true},          {101, 5, false},
        {100.05, 0.05, true},    {100.07, 0.05, false},
        {75, 50, false},         {100, 50, true},
        {12.3, 0, true},         {0.0025 * 3, 0.0025, true},
        {82.1275, 0.0025, true}, {82.1276, 0.0025, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entry::IsMultipleOfStep(c.value, c.step), c.passes) << c.value << " / " << c.step;
    }
}

TEST(EntryRules, PricesThatDoNotFitThirtyTwoBitsAreRefused) {
    EXPECT_EQ(entry::PriceInTenThousandths(1234.05), 12340500);
    // The scaled 2147483646 is one below the largest signed 32-bit number. The next line scales to
    // that largest number itself and is already refused.
    EXPECT_EQ(entry::PriceInTenThousandths(214748.3646), 2147483646);
    EXPECT_FALSE(entry::PriceInTenThousandths(214748.3647));
    EXPECT_FALSE(entry::PriceInTenThousandths(1e12));
}

TEST(EntryRules, ArrowKeysStepPricesAndQuantities) {
    const PriceStep normal = entry::PriceStepFor("EQUITY", false, 0);
    const PriceStep currency = entry::PriceStepFor("FUTCUR", false, 0);
    // With the flag set, the third argument is the step: 20 goes up by 0.5 to "20.50". A step of 0
    // leaves 7 where it is but still formats it as "7.00".
    const PriceStep rix = entry::PriceStepFor("EQUITY", true, 0.5);
    struct Case {
        QString text;
        int direction;
        PriceStep step;
        bool spread;
        std::optional<QString> result;
    };
    // A step down stops at zero unless the symbol is a spread: 0.03 less 0.05 gives "0". From "0"
    // there is no step to take, so the result is empty rather than "0" again.
    const std::vector<Case> cases = {
        {"10.00", 1, normal, false, "10.05"},
        {"10.05", -1, normal, false, "10.00"},
        {"0.03", -1, normal, false, "0"},
        {"82.1250", 1, currency, false, "82.1275"},
        {"0", -1, normal, true, "-0.05"},
        {"0", -1, currency, true, "-0.0025"},
        {"0", -1, normal, false, std::nullopt},
        {"", 1, normal, false, "0.05"},
        {"20", 1, rix, false, "20.50"},
        {"7", 1, entry::PriceStepFor("EQUITY", true, 0), false, "7.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entry::StepPrice(c.text, c.direction, c.step, c.spread), c.result)
            << c.text.toStdString();
    }
    EXPECT_EQ(entry::StepQuantity("50", -1, 100), QString("0"));
    EXPECT_EQ(entry::StepQuantity("", 1, 100), QString("100"));
    EXPECT_EQ(entry::StepQuantity("0", -1, 100), std::nullopt);
    EXPECT_EQ(entry::StepQuantity("75", 1, 0), QString("75"));
}

TEST(EntryRules, TypedPriceCharacters) {
    struct Case {
        QString text;
        char typed;
        bool spread;
        std::optional<QChar> kept;
    };
    // A sign is kept for a spread alone, and there as the first character. 214748 x 10000 is
    // 2147480000 and still fits 32 bits, so the 8 is kept.
    const std::vector<Case> cases = {
        {"10", '.', false, QChar('.')},      {"10.5", '.', false, std::nullopt},
        {"10", ',', false, QChar('.')},      {"", '-', false, std::nullopt},
        {"", '-', true, QChar('-')},         {"-1", '-', true, std::nullopt},
        {"21474", '9', false, std::nullopt},  // 214749 x 10000 passes 32 bits
        {"21474", '8', false, QChar('8')},   {"1", 'a', false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entry::FilterPriceChar(c.text, QChar(c.typed), c.spread), c.kept)
            << c.text.toStdString() << " + " << c.typed;
    }
}

TEST(EntryRules, QuantityShortcuts) {
    QString line;
    // The line has one digit per letter, A to Z, each closed by a bar. The digit is a power of
    // ten: A's 6 gives 1000000, C's 3 gives 1000, and 0 means no shortcut.
    for (int i = 0; i < 26; ++i) {
        line += (i == 2 ? "3" : i == 0 ? "6" : "0") + QString("|");
    }
    EXPECT_EQ(entry::ShortcutForLetter(line, 'c'), 1000);
    EXPECT_EQ(entry::ShortcutForLetter(line, 'C'), 1000);
    EXPECT_EQ(entry::ShortcutForLetter(line, 'A'), 1000000);
    EXPECT_EQ(entry::ShortcutForLetter(line, 'B'), std::nullopt);
    // Two fields hold no entry for Z, the 26th letter, so the lookup throws. So does a digit of 9.
    EXPECT_THROW(entry::ShortcutForLetter("3|0|", 'Z'), err::VbError);
    EXPECT_THROW(entry::ShortcutForLetter(QString(line).replace(0, 1, "9"), 'A'), err::VbError);
    EXPECT_EQ(entry::NormaliseShortcuts("3|1|"), "3|1|" + QString("0|").repeated(24));
    EXPECT_EQ(entry::NormaliseShortcuts(line), line);
}

}  // namespace
