// The shared price and quantity box handler through a real form's key events: a dropped key is
// simply not typed, what the box cannot hold is refused whole, and the arrow steps land on the
// step's grid.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "core/forms/NumberBox.h"
#include "core/forms/VbForm.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

class frmBoxes : public forms::VbForm {
public:
    frmBoxes() : VbForm(QStringLiteral("frmBoxes")) {
        price = new QLineEdit(this);
        qty = new QLineEdit(this);
        other = new QLineEdit(this);
        other->move(0, 60);
        qty->move(0, 30);
        resize(200, 100);
    }
    QLineEdit* price;
    QLineEdit* qty;
    QLineEdit* other;
};

struct Fixture {
    frmBoxes form;
    bool negative = false;
    int64_t priceStep = 500;
    int priceDecimals = 2;

    Fixture() {
        forms::NumberBoxRules p;
        p.kind = forms::NumberBoxRules::Kind::Price;
        p.minusTyped = [] { return true; };
        p.negative = [this] { return negative; };
        p.step = [this](bool) {
            forms::NumberBoxRules::Step s;
            s.step = priceStep;
            s.decimals = priceDecimals;
            return std::optional(s);
        };
        forms::NumberBox::Wire(form, form.price, std::move(p));
        forms::NumberBoxRules q;
        q.step = [](bool) {
            forms::NumberBoxRules::Step s;
            s.step = 100;
            return std::optional(s);
        };
        q.letter = [this](QChar c) {
            if (c.toUpper() != QLatin1Char('K')) {
                return false;
            }
            form.qty->setText(QStringLiteral("1000"));
            return true;
        };
        forms::NumberBox::Wire(form, form.qty, std::move(q));
        form.show();
    }
};

TEST(NumberBox, ADroppedKeyIsNotTypedAndTheRestStays) {
    struct Case {
        bool price;
        const char* before;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {true, "", "12.5", "12.5"},
        {true, "", "12,5", "12.5"},       // the comma is the decimal point
        {true, "", "12.5.3", "12.53"},    // the second point alone is dropped
        {true, "9", "1x2", "912"},        // the letter alone is dropped
        {true, "", "1.23456", "1.2345"},  // a fifth decimal would be lost in 1/10000
        {true, "", "214748.3646", "214748.3646"},
        {true, "", "214748.3647", "214748.364"},  // 2147483647 in 1/10000 does not fit
        {true, "", "-", ""},                      // a lone sign is no price
        {true, "", ".", ""},
        {false, "", "12a3", "123"},
        {false, "", "-5", "5"},
        {false, "", "2147483647", "2147483647"},  // the largest 32-bit quantity is kept
        {false, "", "21474836470", "2147483647"},
        {false, "2770", "5.", "27705"},
        {false, "40", "0", "400"},
        {false, "", "k0", "10000"},  // a shortcut, then typing
    };
    for (const Case& c : cases) {
        Fixture f;
        QLineEdit* box = c.price ? f.form.price : f.form.qty;
        box->setFocus();
        box->setText(QLatin1String(c.before));
        QTest::keyClicks(box, QLatin1String(c.typed));
        EXPECT_EQ(box->text(), QLatin1String(c.after)) << c.before << " + " << c.typed;
    }
}

TEST(NumberBox, CtrlWithALetterIsAnEditingKeyNotTheLetter) {
    Fixture f;
    QLineEdit* box = f.form.qty;
    box->setFocus();
    box->setText(QStringLiteral("40"));
    // Synthesized keys carry the plain letter as their text; it must not reach the letter
    // shortcut ("k" is a thousand) nor spoil the number.
    QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "40");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("7"));
    EXPECT_EQ(box->text(), "7") << "Ctrl+A selected the number and the digit replaced it";
}

TEST(NumberBox, ARefusedKeyLeavesTheCaretAndTheNextKeyIsTyped) {
    Fixture f;
    QLineEdit* box = f.form.qty;
    box->setFocus();
    box->setText(QStringLiteral("2770"));
    box->setCursorPosition(2);
    QTest::keyClicks(box, QStringLiteral("x"));
    EXPECT_EQ(box->text(), "2770");
    EXPECT_EQ(box->cursorPosition(), 2);
    QTest::keyClicks(box, QStringLiteral("1"));
    EXPECT_EQ(box->text(), "27170") << "typed where the caret stood";
    // In front of the digits the real result counts: one that no longer fits is refused whole.
    box->setText(QStringLiteral("100000000"));
    box->setCursorPosition(0);
    QTest::keyClicks(box, QStringLiteral("3"));
    EXPECT_EQ(box->text(), "100000000");
    // A selection is replaced: the key is judged against what stays.
    QLineEdit* price = f.form.price;
    price->setFocus();
    price->setText(QStringLiteral("82.5000"));
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("8"));
    EXPECT_EQ(price->text(), "8");
    // Typed over a whole selected price, a sign alone is cleared, not left to read as 0.
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("-"));
    EXPECT_EQ(price->text(), "");
    QTest::keyClicks(price, QStringLiteral("7"));
    EXPECT_EQ(price->text(), "7") << "no older price comes back";
}

TEST(NumberBox, APasteIsTakenWholeOrRefusedWhole) {
    Fixture f;
    QLineEdit* box = f.form.price;
    for (const char* refused : {"1,234.50", "-5", "12.5.3", "1e5", "abc", "300000"}) {
        box->clear();
        box->insert(QLatin1String(refused));
        EXPECT_EQ(box->text(), "") << refused;
    }
    box->insert(QStringLiteral("1234.50"));
    EXPECT_EQ(box->text(), "1234.50");
    // Into the middle: the text it makes must be one that could be typed.
    box->setText(QStringLiteral("12"));
    box->setCursorPosition(1);
    box->insert(QStringLiteral("."));
    EXPECT_EQ(box->text(), "1.2");
    box->insert(QStringLiteral("."));
    EXPECT_EQ(box->text(), "1.2");
    f.negative = true;
    box->clear();
    box->insert(QStringLiteral("-5.25"));
    EXPECT_EQ(box->text(), "-5.25");
    QLineEdit* qty = f.form.qty;
    qty->insert(QStringLiteral("250"));
    EXPECT_EQ(qty->text(), "250");
    qty->insert(QStringLiteral(".5"));
    EXPECT_EQ(qty->text(), "250");
}

TEST(NumberBox, ArrowsStepOnTheGridAndStopAtZero) {
    struct Case {
        bool price;
        int64_t step;
        int decimals;
        const char* before;
        Qt::Key key;
        const char* after;
    };
    const Case cases[] = {
        {true, 500, 2, "10.10", Qt::Key_Down, "10.05"},
        {true, 500, 2, "10.03", Qt::Key_Down, "9.95"},  // one step, then down to the grid
        {true, 500, 2, "10.03", Qt::Key_Up, "10.10"},
        {true, 500, 2, "", Qt::Key_Up, "0.05"},
        {true, 500, 2, "0", Qt::Key_Down, "0"},
        {true, 500, 2, "", Qt::Key_Down, ""},
        {true, 500, 2, "0.03", Qt::Key_Down, "0"},
        {true, 25, 4, "74.2500", Qt::Key_Up, "74.2525"},
        {true, 25, 4, "0.0025", Qt::Key_Down, "0.0000"},
        {true, 0, 2, "12.3", Qt::Key_Up, "12.30"},  // no step known: only written again
        {false, 100, 0, "", Qt::Key_Up, "100"},
        {false, 100, 0, "50", Qt::Key_Down, "0"},
        {false, 100, 0, "300", Qt::Key_Down, "200"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.priceStep = c.step;
        f.priceDecimals = c.decimals;
        QLineEdit* box = c.price ? f.form.price : f.form.qty;
        box->setText(QLatin1String(c.before));
        QTest::keyClick(box, c.key);
        EXPECT_EQ(box->text(), QLatin1String(c.after)) << c.before;
    }
}

}  // namespace
