// The one rule for totals of server figures: a record's own figures are exact or refused, the
// totals of accepted records stop at their type's ends and say so, and nothing wraps.
#include "pelk/common/checked_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using pelk::common::Outcome;
using pelk::common::OutcomeOf;
using pelk::common::Totals;

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();

// A refused figure tests false and an accepted one compares equal to the plain number, so both
// kinds of row can be written as one-line checks.
TEST(CheckedValues, ARecordsOwnFiguresAreExactOrNothing) {
    using pelk::common::Difference;
    using pelk::common::Product;
    using pelk::common::Sum;
    // The largest quantity at the largest price still fits a 64-bit value.
    EXPECT_EQ(Product(kMax32, kMax32), int64_t{kMax32} * kMax32);
    // The product of the two lowest values is 2^62, still below the 64-bit top of 2^63 - 1.
    EXPECT_EQ(Product(kMin32, kMin32), int64_t{kMin32} * kMin32);
    // An option's valuation at the strike times 10,000, times the quantity, may not.
    EXPECT_FALSE(Product(kMax32, int64_t{kMax32} * 10000));
    // The exact result would be 2^63, one more than the type can hold.
    EXPECT_FALSE(Product(kMin64, -1));
    // These two rows sit on either side of the 32-bit edge: 46340 squared is 2147395600 and fits
    // under 2147483647, 46341 squared is 2147488281 and does not.
    EXPECT_EQ(Product<int32_t>(46340, 46340), 46340 * 46340);
    EXPECT_FALSE(Product<int32_t>(46341, 46341));
    EXPECT_EQ(Sum<int32_t>(kMax32 - 1, 1), kMax32);
    EXPECT_FALSE(Sum<int32_t>(kMax32, 1));
    EXPECT_FALSE(Sum<int64_t>(kMin64, -1));
    // The net of a sell of the lowest quantity.
    EXPECT_FALSE(Difference<int32_t>(0, kMin32));
    // The negative side reaches one further than the positive one, so 0 - kMax32 fits, while 0 -
    // kMin32 above would need 2147483648.
    EXPECT_EQ(Difference<int32_t>(0, kMax32), -kMax32);
}

TEST(CheckedValues, TotalsStopAtTheirEndsAndSaySo) {
    struct Step {
        const char* name;
        int64_t total, value, expected;
        bool stopped;
    };
    // The largest quantity times the largest price. Twice this still fits in 64 bits, with
    // 8589934589 to spare, so it is the third such order that makes the total stop.
    constexpr int64_t kEdge = int64_t{kMax32} * kMax32;
    const std::vector<Step> adds = {
        {"within", 100, -250, -150, false},
        {"to the top", kMax64 - 1, 1, kMax64, false},
        {"past the top", kMax64, 1, kMax64, true},
        {"the reported find", 7898752697758973952, 2632917565919657984, kMax64, true},
        {"orders of the largest value", 2 * kEdge, kEdge, kMax64, true},
        {"past the bottom", kMin64, -kEdge, kMin64, true},
        {"opposite ends", kMax64, kMin64, -1, false},
    };
    for (const Step& s : adds) {
        // A new Totals for each row, so that stopped() speaks of that row alone.
        Totals totals;
        EXPECT_EQ(totals.Add(s.total, s.value), s.expected) << s.name;
        EXPECT_EQ(totals.stopped(), s.stopped) << s.name;
        // A total that stopped counts as Held, not Dropped: the record was applied and only the
        // total stands at its end.
        EXPECT_EQ(OutcomeOf(totals), s.stopped ? Outcome::Held : Outcome::Applied) << s.name;
    }
    // In the last row 0 - kMin64 is 2^63, one above the top. Subtracting by adding the negated
    // value would not work there, as the lowest value has no negation in its own type.
    const std::vector<Step> subs = {
        {"within", 100, 250, -150, false},
        {"below the bottom", kMin64 + 1, 2, kMin64, true},
        {"above the top", kMax64, -1, kMax64, true},
        {"nothing less the bottom", 0, kMin64, kMax64, true},
    };
    for (const Step& s : subs) {
        Totals totals;
        EXPECT_EQ(totals.Sub(s.total, s.value), s.expected) << s.name;
        EXPECT_EQ(totals.stopped(), s.stopped) << s.name;
    }
    // 32-bit quantities stop at their own ends, not at 64 bits.
    Totals quantities;
    // The width follows from the arguments: two int32_t values stop at kMax32, though the sum
    // would fit easily in 64 bits.
    EXPECT_EQ(quantities.Add(kMax32, 1), kMax32);
    EXPECT_EQ(quantities.Sub(kMin32, 1), kMin32);
    EXPECT_TRUE(quantities.stopped());
}

TEST(CheckedValues, NarrowedFiguresAndAveragesStopAtTheFieldsEnds) {
    struct Case {
        const char* name;
        int64_t value, count;
        int32_t expected;
        bool stopped;
    };
    // A count of 0 gives 0 and is not a stop. The lowest value over -1 needs its own care, because
    // that division overflows in C++; here it ends at kMax32 and reports the stop.
    const std::vector<Case> cases = {
        {"an average", 1000, 4, 250, false},
        {"nothing to divide by", 1000, 0, 0, false},
        {"above 32 bits", kMax64, 1, kMax32, true},
        {"below 32 bits", int64_t{kMin32} - 1, 1, kMin32, true},
        {"the lowest value over -1", kMin64, -1, kMax32, true},
        {"a 32-bit lowest over -1", kMin32, -1, kMax32, true},
    };
    for (const Case& c : cases) {
        Totals totals;
        EXPECT_EQ(totals.Quotient<int32_t>(c.value, c.count), c.expected) << c.name;
        EXPECT_EQ(totals.stopped(), c.stopped) << c.name;
    }
    Totals totals;
    // The end is chosen by the sign of the exact result: a positive times a negative stops at the
    // bottom, two negatives at the top.
    EXPECT_EQ(totals.Multiply<int64_t>(kMax64, -2), kMin64);
    EXPECT_EQ(totals.Multiply<int64_t>(kMin64, -2), kMax64);
    EXPECT_EQ(totals.Narrow<int32_t>(int64_t{-7}), -7);
}

TEST(CheckedValues, TheJournalLineNamesTheBookAndTheRecord) {
    using pelk::common::OutcomeLine;
    // An applied record gives an empty line, so there is nothing to write to the journal for it.
    EXPECT_EQ(OutcomeLine(Outcome::Applied, "Book", "trade"), "");
    EXPECT_EQ(OutcomeLine(Outcome::Dropped, "Book", "trade of X for C"),
              "Book: trade of X for C dropped: a figure of it cannot be held, nothing of it "
              "applied");
    // Only the word "limit" is pinned for a held total; the rest of its wording may change without
    // breaking this test.
    EXPECT_NE(OutcomeLine(Outcome::Held, "Book", "trade").find("limit"), std::string::npos);
}

}  // namespace
