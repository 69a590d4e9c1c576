// The option calculator offscreen: the formulas against known values, the window's checks in
// order, the American tree, Clear, the key filters, Escape, and a screenshot after Compute.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "options/frmOptionCalc.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

using C = frmOptionCalc;

TEST(OptionFormulas, NormalDistribution) {
    // Compared exactly, without a tolerance: at zero CND has to return 0.5 itself, not a series
    // value close to it.
    EXPECT_EQ(C::CND(0), 0.5);
    EXPECT_NEAR(C::CND(1), 0.84134474, 5e-9);
    EXPECT_NEAR(C::CND(-1), 0.15865526, 5e-9);
    EXPECT_NEAR(C::ND(0), 0.398942280401433, 1e-12);
}

// S = X = 100, one year, rate 8 %, volatility 20 %, yield 3 %.
TEST(OptionFormulas, EuropeanValuesAndSensitivities) {
    struct Case {
        bool call;
        double value, delta, theta, rho;
    };
    // The values hang together. Call less put is 10.14171 - 5.4088 = 4.73291, which is 100·e^-0.03
    // - 100·e^-0.08 to the last decimal, and the two deltas lie e^-0.03 = 0.97045 apart.
    for (const Case c : {Case{true, 10.14171, 0.61801, -5.92021, 51.65923},
                         Case{false, 5.4088, -0.35244, -1.44662, -40.65241}}) {
        SCOPED_TRACE(c.call ? "call" : "put");
        // EXPECT_DOUBLE_EQ allows only a few units in the last binary place, so a five-decimal
        // constant matches only if the function rounds its own result to five decimals.
        EXPECT_DOUBLE_EQ(C::BlackScholes(c.call, 100, 100, 1, 0.08, 0.03, 0.2), c.value);
        EXPECT_DOUBLE_EQ(C::Delta(c.call, 100, 100, 1, 0.08, 0.03, 0.2), c.delta);
        EXPECT_DOUBLE_EQ(C::Theta(c.call, 100, 100, 1, 0.08, 0.03, 0.2), c.theta);
        // Rho is held to half a unit of the fifth decimal instead, so this passes for a rounded
        // and for an unrounded result.
        EXPECT_NEAR(C::Rho(c.call, 100, 100, 1, 0.08, 0.03, 0.2), c.rho, 5e-6);
    }
    // Gamma and Vega take no call flag, since both are the same for a call and a put on equal
    // terms. Vega is per whole unit of volatility: 36.41503 means about 0.364 for one percentage
    // point.
    EXPECT_DOUBLE_EQ(C::Gamma(100, 100, 1, 0.08, 0.03, 0.2), 0.01821);
    EXPECT_DOUBLE_EQ(C::Vega(100, 100, 1, 0.08, 0.03, 0.2), 36.41503);
}

// Puts the window on the same terms as the formula tests, so the boxes can be compared with the
// same five-decimal constants.
class OptionCalc : public ::testing::Test {
protected:
    void SetUp() override {
        w_ = &forms::FormRegistry::Get<frmOptionCalc>();
        w_->Show();
        Box("edtIntRate")->setText("8");
        Box("edtVolatility")->setText("20");
        Box("edtDivident")->setText("3");
        Box("edtCurrentPri")->setText("100");
        Box("edtStrikePri")->setText("100");
        // 1 January 2025 to 1 January 2026 is 365 days, exactly the one year the formula tests
        // pass as time. A span over a leap day would change the expected figures.
        w_->findChild<QDateEdit*>("DTPickerVal")->setDate(QDate(2025, 1, 1));
        w_->findChild<QDateEdit*>("DTPickerEx")->setDate(QDate(2026, 1, 1));
    }
    // The registry owns the window. Destroying it here makes the next Get build a new one, so no
    // box text carries over between tests.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    QLineEdit* Box(const char* name) const {
        auto* box = w_->findChild<QLineEdit*>(QString::fromLatin1(name));
        // EXPECT, not ASSERT: the ASSERT macros return without a value and compile only in void
        // functions. The name goes into the message to show which box was not found.
        EXPECT_NE(box, nullptr) << name;
        return box;
    }
    QString Text(const char* name) const { return Box(name)->text(); }
    void Choose(const char* list, const char* item) {
        w_->findChild<forms::VbComboBox*>(QString::fromLatin1(list))
            ->setText(QString::fromLatin1(item));
    }

    uitest::ScriptedPrompt prompt_;
    frmOptionCalc* w_ = nullptr;
};

TEST_F(OptionCalc, OpensWithItsDefaults) {
    // SetUp has already overwritten the boxes, so the window is built anew to see its own values.
    // The old w_ dangles from here until the next line replaces it.
    forms::FormRegistry::DestroyAll();
    w_ = &forms::FormRegistry::Get<frmOptionCalc>();
    w_->Show();
    EXPECT_EQ(w_->Caption(), "Option Calculator");
    EXPECT_EQ(Text("edtCurrentPri"), "120");
    EXPECT_EQ(Text("edtStrikePri"), "100");
    EXPECT_EQ(Text("edtIntRate"), "10");
    EXPECT_EQ(w_->findChild<QDateEdit*>("DTPickerVal")->date(), QDate(2005, 6, 1));
    EXPECT_EQ(w_->findChild<QDateEdit*>("DTPickerEx")->date(), QDate::currentDate());
    EXPECT_EQ(w_->findChild<forms::VbComboBox*>("cmbOption")->Text(), "Call");
    EXPECT_EQ(w_->findChild<forms::VbComboBox*>("cmbType")->Text(), "American");
}

TEST_F(OptionCalc, ComputesEuropeanAndAmerican) {
    struct Case {
        const char* option;
        const char* type;
        const char* price;
        const char* value;
        const char* intrinsic;
        const char* timeValue;
        // Null skips the three sensitivities below, whose constants hold only at a current price
        // of 100.
        const char* delta;
    };
    // The American rows carry the same delta as the European ones: the type changes the option
    // value, not the sensitivities. With a price of 80 and a strike of 100 the put's intrinsic
    // value is 20, so the European time value is 16.48045 - 20 = -3.51955.
    const Case cases[] = {
        {"Call", "European", "100", "10.14171", "0", "10.14171", "0.61801"},
        {"Put", "European", "100", "5.4088", "0", "5.4088", "-0.35244"},
        {"Call", "American", "100", "10.25679", "0", "10.25679", "0.61801"},
        {"Put", "American", "100", "6.08566", "0", "6.08566", "-0.35244"},
        // Deep in the money an American put is exercised at once.
        {"Put", "American", "80", "20", "20", "0", nullptr},
        {"Put", "European", "80", "16.48045", "20", "-3.51955", nullptr},
    };
    // One window serves all rows, so each Compute also has to replace the results of the row
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.type + " at " + c.price);
        Choose("cmbOption", c.option);
        Choose("cmbType", c.type);
        Box("edtCurrentPri")->setText(c.price);
        w_->cmdCompute_Click();
        EXPECT_EQ(Text("edtTimeExp"), "365");
        EXPECT_EQ(Text("edtOptionVal"), c.value);
        EXPECT_EQ(Text("edtIntVal"), c.intrinsic);
        EXPECT_EQ(Text("edtTimeVal"), c.timeValue);
        if (c.delta != nullptr) {
            EXPECT_EQ(Text("edtDelta"), c.delta);
            EXPECT_EQ(Text("edtGamma"), "0.01821");
            EXPECT_EQ(Text("edtVega"), "36.41503");
        }
    }
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

TEST_F(OptionCalc, ChecksInOrderAndComputesNothing) {
    struct Case {
        const char* box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"edtCurrentPri", "", "Enter a Value greater than 0 for Current Price"},
        {"edtCurrentPri", "abc", "Enter a Value greater than 0 for Current Price"},
        {"edtStrikePri", "0", "Enter a Value greater than 0 for Strike Price"},
        {"edtIntRate", "101", "Enter Value between 1 to 100 for Interest Rate"},
        {"edtVolatility", "", "Enter Value between 1 to 100 for Volatility"},
        {"edtDivident", "0", "Enter Value between 1 to 100 for Dividend Yield"},
    };
    for (const Case& c : cases) {
        // Restores valid terms, so the one bad box decides the message. In the first round it only
        // repeats the framework's SetUp; later rounds need it because TearDown has destroyed the
        // window.
        SetUp();
        SCOPED_TRACE(std::string(c.box) + "='" + c.text + "'");
        // prompt_ lives through all rounds and keeps earlier messages, so each round looks only at
        // those added after this count.
        const qsizetype before = prompt_.messageTexts().size();
        Box(c.box)->setText(c.text);
        w_->cmdCompute_Click();
        const QStringList messages = prompt_.messageTexts().mid(before);
        // ASSERT, because front() on an empty list is undefined. One message also shows that the
        // checks stop at the first failure.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.front(), c.message);
        EXPECT_EQ(prompt_.calls().back().icon, prompt::Icon::Information);
        EXPECT_TRUE(Text(c.box).isEmpty());
        EXPECT_TRUE(Text("edtOptionVal").isEmpty());
        TearDown();
    }
}

TEST_F(OptionCalc, RateOfHundredIsAcceptedAndEqualDatesAreRefused) {
    Box("edtIntRate")->setText("100");
    w_->cmdCompute_Click();
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
    EXPECT_FALSE(Text("edtOptionVal").isEmpty());

    // Equal dates must leave the previous result and the 365 days standing, so the date check has
    // to come before any output box is written.
    const QString before = Text("edtOptionVal");
    w_->findChild<QDateEdit*>("DTPickerEx")->setDate(QDate(2025, 1, 1));
    w_->cmdCompute_Click();
    EXPECT_EQ(prompt_.messageTexts(),
              QStringList{"Exercise Date must be Greater than Valuation date"});
    EXPECT_EQ(Text("edtOptionVal"), before);
    EXPECT_EQ(Text("edtTimeExp"), "365");
}

TEST_F(OptionCalc, ClearEmptiesEveryBoxAndComputeThenStopsAtThePrice) {
    w_->cmdCompute_Click();
    w_->cmdClear_Click();
    for (const char* name : {"edtCurrentPri", "edtStrikePri", "edtIntRate", "edtVolatility",
                             "edtDivident", "edtTimeExp", "edtOptionVal", "edtIntVal", "edtTimeVal",
                             "edtDelta", "edtGamma", "edtTheta", "edtVega", "edtRho"}) {
        EXPECT_TRUE(Text(name).isEmpty()) << name;
    }
    // Clear leaves the dates alone. Five input boxes are now empty, yet the next Compute reports
    // just the first of them, the current price.
    EXPECT_EQ(w_->findChild<QDateEdit*>("DTPickerVal")->date(), QDate(2025, 1, 1));
    w_->cmdCompute_Click();
    EXPECT_EQ(prompt_.messageTexts(),
              QStringList{"Enter a Value greater than 0 for Current Price"});
}

TEST_F(OptionCalc, TreeWithoutVolatilityGivesNegativeProbabilities) {
    // The window's checks keep volatility at 1 % or more, which always leaves a probability
    // inside (0, 1); without any and a yield above the rate the down move equals the growth and the
    // tree refuses.
    EXPECT_EQ(w_->Amcall(100, 100, 0, 0.08, 0.03, 1, 20), 0.0);
    EXPECT_EQ(prompt_.messageTexts(), QStringList{"Negative Probabilities ,Increase Volatility"});
    EXPECT_GT(w_->Amput(100, 100, 0.01, 0.03, 0.08, 1, 20), 0.0);
}

TEST_F(OptionCalc, KeysAndEscape) {
    QLineEdit* price = Box("edtCurrentPri");
    price->clear();
    price->setFocus();
    QTest::keyClicks(price, "12.5-x3");
    // The point, the minus and the letter are dropped and the digits close up. The filter acts on
    // typed keys; setText goes round it.
    EXPECT_EQ(price->text(), "1253");
    QLineEdit* out = Box("edtOptionVal");
    QTest::keyClicks(out, "9");
    EXPECT_TRUE(out->text().isEmpty());

    // Escape takes the window out of the registry, so w_, price and out must not be used after
    // this line.
    QTest::keyClick(price, Qt::Key_Escape);
    EXPECT_FALSE(forms::FormRegistry::Exists<frmOptionCalc>());
}

TEST_F(OptionCalc, Screenshot) {
    // European is chosen because the window opens on American. Nothing is asserted; the picture
    // lands in the working directory.
    Choose("cmbType", "European");
    w_->cmdCompute_Click();
    w_->widget()->grab().save(QDir::current().absoluteFilePath("frmOptionCalc.png"));
}

}  // namespace
