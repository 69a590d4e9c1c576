// The arithmetic of computed columns: precedence, signs, errors and text that is no arithmetic.
#include <gtest/gtest.h>

#include "widgets/ExpressionEvaluator.h"

namespace {

using widgets::ExpressionEvaluator;

TEST(ExpressionEvaluator, PrecedenceAndGrouping) {
    const std::pair<const char*, double> cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2^3^2", 64},  // ^ from the left
        {"-2^2", -4},
        {"(-2)^2", 4},
        {"2^-1", 0.5},  // signed exponent
        {"10-4-3", 3},
        {"100/10/5", 2},
        {"2*3^2", 18},
        {"-(-1.25)", 1.25},
        {" 101.50 * 200 ", 20300},
    };
    for (const auto& [text, value] : cases) {
        const auto r = ExpressionEvaluator::Eval(QString::fromLatin1(text));
        ASSERT_TRUE(r.ok()) << text;
        EXPECT_DOUBLE_EQ(r.value, value) << text;
    }
}

TEST(ExpressionEvaluator, ErrorsAndForeignText) {
    const std::pair<const char*, ExpressionEvaluator::Error> cases[] = {
        {"5/(2-2)", ExpressionEvaluator::DivisionByZero},
        {"0^-1", ExpressionEvaluator::DivisionByZero},
        {"10^400", ExpressionEvaluator::Overflow},
        {"1e308*10", ExpressionEvaluator::Invalid},  // no exponent notation
        {"(-8)^0.5", ExpressionEvaluator::Invalid},
        {"", ExpressionEvaluator::Invalid},
        {"1+", ExpressionEvaluator::Invalid},
        {"(1", ExpressionEvaluator::Invalid},
        {"1)", ExpressionEvaluator::Invalid},
        {"1..2", ExpressionEvaluator::Invalid},
        {"CreateObject(\"WScript.Shell\").Run(\"x\")", ExpressionEvaluator::Invalid},
        {"Min(1,2)", ExpressionEvaluator::Invalid},
        {"1 2", ExpressionEvaluator::Invalid},
    };
    for (const auto& [text, error] : cases) {
        EXPECT_EQ(ExpressionEvaluator::Eval(QString::fromLatin1(text)).error, error) << text;
    }
    // Deep nesting is refused, not a stack overflow.
    EXPECT_EQ(ExpressionEvaluator::Eval(QString(100000, '(') + "1" + QString(100000, ')')).error,
              ExpressionEvaluator::Invalid);
    EXPECT_EQ(ExpressionEvaluator::Eval(QString(100000, '-') + "1").error,
              ExpressionEvaluator::Invalid);
}

TEST(ExpressionEvaluator, PlainNumbers) {
    double v = 0;
    EXPECT_TRUE(ExpressionEvaluator::ParseNumber(u" -1.25 ", v));
    EXPECT_DOUBLE_EQ(v, -1.25);
    EXPECT_TRUE(ExpressionEvaluator::ParseNumber(u"101", v));
    for (const char16_t* bad : {u"", u"-", u"ATO", u"1,234", u"1.2.3", u"1e5", u"(1)", u"nan"}) {
        EXPECT_FALSE(ExpressionEvaluator::ParseNumber(bad, v))
            << QString::fromUtf16(bad).toStdString();
    }
    // Every number reads as the correctly rounded double Qt's own conversion gives, on both
    // sides of the largest integer a double holds exactly and of the longest exact power of ten.
    for (const char* text :
         {"0.1", "0.3", "1614.85", "1614.95", "00012.50", "5.", ".5", "0", "0.000", "123456.789012",
          "9007199254740991", "9007199254740992", "9007199254740993", "900719925474099.3",
          "0.1234567890123456789012", "0.12345678901234567890123", "1.7976931348623157",
          "99999999999999999999999999"}) {
        const QString t = QString::fromLatin1(text);
        ASSERT_TRUE(ExpressionEvaluator::ParseNumber(t, v)) << text;
        EXPECT_EQ(v, t.toDouble()) << text;
        const ExpressionEvaluator::Result r = ExpressionEvaluator::Eval(t);
        EXPECT_EQ(r.value, t.toDouble()) << text;
    }
}

}  // namespace
