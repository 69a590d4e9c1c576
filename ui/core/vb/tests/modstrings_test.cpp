/*
 * Checks the field splitter, the date and time conversions in both directions, and the window-name
 * list, mostly through tables of input and expected output. The splitter cases fix where a
 * terminator remains on the last field and where it does not, a difference that callers see.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/vb/modStrings.h"

namespace {

using modStrings::SplitString;

// T marks the terminator kept on a last field that runs to the end of the text.
QStringList Fields(std::initializer_list<const char*> fields) {
    QStringList out;
    for (const char* f : fields) {
        // Every capital T is replaced, so an expected field cannot contain that letter itself.
        out.push_back(QString::fromLatin1(f).replace(u'T', modStrings::kTerminator));
    }
    return out;
}

TEST(SplitString, FieldsEscapesTrimmingAndTheTerminator) {
    struct Case {
        const char* text;
        const char* delimiters;
        const char* escape;
        bool trim;
        QStringList fields;
    };
    // Note the pairs that look alike: "a|b|" ends in a truly empty field, while "a||" ends in one
    // holding the terminator, because the second delimiter closes an empty piece. "x\|" ends
    // without a terminator, as its last delimiter is escaped.
    const Case cases[] = {
        {"a|b|c", "|", "", true, Fields({"a", "b", "cT"})},
        {"a|b|", "|", "", false, Fields({"a", "b", ""})},
        {"a||", "|", "", false, Fields({"a", "", "T"})},
        {"|a", "|", "", false, Fields({"", "aT"})},
        {"a||b", "|", "", false, Fields({"a", "", "bT"})},
        {"x\\|y|z", "|", "\\", false, Fields({"x|y", "zT"})},
        {"a\\|b\\|c|d", "|", "\\", false, Fields({"a|b|c", "dT"})},
        {"x\\|", "|", "\\", false, Fields({"x|"})},
        {"a | b ", "|", "", true, Fields({"a", "b T"})},
        {"  a  |b", "|", "", false, Fields({"  a  ", "bT"})},
        // Every character of the set delimits; letters in either case.
        {"1,2;3", ",;", "", false, Fields({"1", "2", "3T"})},
        {"1x2X3", "x", "", false, Fields({"1", "2", "3T"})},
        {"anything", "", "", false, Fields({""})},
        {"", "|", "", false, Fields({""})},
        {"abc", "|", "", false, Fields({"abcT"})},
    };
    for (const Case& c : cases) {
        // The escape goes in as a text, so "" means no escape at all.
        EXPECT_EQ(SplitString(QString::fromLatin1(c.text), QString::fromLatin1(c.delimiters),
                              QString::fromLatin1(c.escape), c.trim),
                  c.fields)
            << c.text;
    }
}

TEST(SplitString, ACharacterZeroInsideTheTextEndsAField) {
    const QString text = QStringLiteral("a") + QChar(0) + QStringLiteral("b|c");
    // The inner character 0 is consumed like the "|", so "a" carries no terminator; just the last
    // field does.
    EXPECT_EQ(SplitString(text, u"|"), Fields({"a", "b", "cT"}));
}

TEST(DateAndTimeTexts, DisplayFormsAndBack) {
    EXPECT_EQ(modStrings::DispDate(20090415), "15/04/2009");
    // Seven digits, one short of a full yyyymmdd.
    EXPECT_EQ(modStrings::DispDate(2009041), "");
    EXPECT_EQ(modStrings::DispDate(0), "");

    struct TimeCase {
        const char* in;
        const char* out;
    };
    // Five and eight digits lack the hour's leading zero and get it back; six and nine are read as
    // they stand. Blanks are trimmed before the length is judged, and four digits are too few.
    for (const TimeCase c : {TimeCase{"93015", "09:30:15"},
                             {"093015", "09:30:15"},
                             {"093015123", "09:30:15"},
                             {"93015123", "09:30:15"},
                             {" 153045 ", "15:30:45"},
                             {"1234", ""},
                             {"", ""}}) {
        EXPECT_EQ(modStrings::DispTime(QString::fromLatin1(c.in)), c.out) << c.in;
    }
    // The time number itself reads as its decimal text does.
    for (const int64_t n : {int64_t{93015}, int64_t{93015123}, int64_t{153045}, int64_t{1234},
                            int64_t{0}, int64_t{-93015}, int64_t{12345678901}, INT64_MIN}) {
        EXPECT_EQ(modStrings::DispTime(n), modStrings::DispTime(QString::number(n))) << n;
    }

    EXPECT_EQ(modStrings::DateToNumber(u"15/04/2009"), 20090415);
    // Just the day is present; month and year are empty pieces that read as 0, so the sum is 1.
    EXPECT_EQ(modStrings::DateToNumber(u"1/"), 1);
    EXPECT_EQ(modStrings::TimeToNumber(u"09:30:15"), "93015");
    EXPECT_EQ(modStrings::TimeToNumber(u"15:30:45"), "153045");
    // The hour decides: half past midnight has hour 0 and gives no number, just like a text
    // without digits.
    EXPECT_EQ(modStrings::TimeToNumber(u"00:30:00"), "");
    EXPECT_EQ(modStrings::TimeToNumber(u"ab"), "");
}

TEST(WindowNames, RemovingBlanksEqualEntriesAndKeepsTheCount) {
    // Has to find the list empty. The list is static and shared by the whole process, so a test
    // that added names earlier in the same run would break this check.
    modStrings::RemoveWindowName("nothing yet");
    EXPECT_TRUE(modStrings::GetWindowNames().isEmpty());
    modStrings::AddWindowName("Watch 1");
    modStrings::AddWindowName(" Watch 1 ");
    modStrings::AddWindowName("INFOLEX");
    // Names are compared trimmed on both sides, so this blanks "Watch 1" and " Watch 1 " together.
    modStrings::RemoveWindowName("Watch 1  ");
    EXPECT_EQ(modStrings::GetWindowNames(), QStringList({"", "", "INFOLEX"}));
    modStrings::AddWindowName("Watch 2");
    // The two blanked entries still count, and a new name goes to the end instead of filling one
    // of them.
    EXPECT_EQ(modStrings::GetWindowNames().size(), 4);
}

}  // namespace
