// The market alerts window offscreen: the modes of the alert type, setting price and index
// alerts with their checks and messages, cancel and modify sending the row's own request, the
// value box's keys, the log-off reset, and a screenshot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "market/frmAlerts.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/instruments.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;
using refdatatest::Q;

// The record is a plain copy, so its Symbol member is not to be read once the delivery is over;
// tests compare the symbol string kept beside it.
struct Sent {
    rec::AlertRequestRec rec;
    std::string symbol;
};

// Keeps each alert request with its symbol, copied during the delivery.
std::vector<std::pair<std::string, Sent>>& Requests() {
    // The bus callback is a plain function with no object to write to, hence a static list. It
    // outlives each test, so SetUp clears it.
    static std::vector<std::pair<std::string, Sent>> r;
    return r;
}
// Narrows the topic by keeping the low byte of each character, which is exact for the ASCII topics
// subscribed here. The topic tells a new alert, ALERTQ, from a cancelled one, ALCANCEL.
int32_t OnRequest(const char16_t* topic, const char16_t*, void* data, intptr_t) {
    const auto* r = static_cast<const rec::AlertRequestRec*>(data);
    std::string code;
    for (const char16_t* p = topic; *p; ++p) {
        code.push_back(static_cast<char>(*p));
    }
    Requests().push_back({code, {*r, platform::NarrowLowBytes(r->Symbol)}});
    return 0;
}

// Each test starts with all markets enabled, generated instruments under a temporary root, Edition
// 1 and an empty request list. The client stands at the receiving end of the bus, and the scripted
// prompt records the messages and supplies the answers.
class AlertsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        generated_ = refdatatest::LoadGenerated(root_.path() / "data");
        session::Session().Edition = 1;
        Requests().clear();
        ASSERT_TRUE(client_.bound());
        client_.Subscribe(kId, "ALERTQ", "ALERTQ", &OnRequest);
        client_.Subscribe(kId, "ALCANCEL", "ALCANCEL", &OnRequest);
        // The first NSE equity serves all tests, written as symbol, space and series in brackets,
        // the form the window's own check asks for.
        for (const auto& i : generated_.universe.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity) {
                equity_ = Q(i.symbol) + " (" + Q(i.series) + ")";
                break;
            }
        }
        auto& w = Window();
        // These entries belong to this window alone; one created after DestroyAll does not get
        // them from here.
        C<forms::VbComboBox>(w, "cmbIndex").AddItem(QStringLiteral("NIFTY"));
        C<forms::VbComboBox>(w, "cmbIndex").AddItem(QStringLiteral("SENSEX"));
    }
    void TearDown() override {
        client_.UnSubscribe(kId, "ALERTQ", "ALERTQ");
        client_.UnSubscribe(kId, "ALCANCEL", "ALCANCEL");
        forms::FormRegistry::DestroyAll();
    }

    // May be called as often as needed. After DestroyAll it loads a new window, which is how a
    // test gets one built under another Edition.
    frmAlerts& Window() {
        auto& w = forms::FormRegistry::Get<frmAlerts>();
        w.ensureLoaded();
        w.Show();
        return w;
    }
    // Matches both the object name and the type, so a renamed or retyped control is reported here
    // by its name.
    template <typename T>
    static T& C(frmAlerts& w, const char* name) {
        T* c = w.widget()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    // Fills the entry row and presses the set button.
    void Set(const QString& type, const QString& symbol, const char* factor, const char* condition,
             const QString& value) {
        auto& w = Window();
        // The type goes first because a mode switch refills the Factor combo: a factor set earlier
        // would be lost. INDEX mode leaves that combo empty, so the factor is not used there.
        C<forms::VbComboBox>(w, "cmbAlert").setText(type);
        if (type == "PRICE") {
            C<QLineEdit>(w, "edtSymbol").setText(symbol);
            C<forms::VbComboBox>(w, "cmbData").setText(QString::fromLatin1(factor));
        } else {
            C<forms::VbComboBox>(w, "cmbIndex").setText(symbol);
        }
        C<forms::VbComboBox>(w, "cmbType").setText(QString::fromLatin1(condition));
        C<QLineEdit>(w, "edtPresetVal").setText(value);
        w.cmdSetalerts_Click();
    }
    QString CellText(int row, const char* field) {
        return Window().grid().valueAt(row, QString::fromLatin1(field)).toString();
    }

    static constexpr int32_t kId = 0x000F0A11;
    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    refdatatest::Generated generated_;
    uitest::ScriptedPrompt prompt_;
    pelk::bus::Client client_;
    QString equity_;
};

// The mode decides which symbol control shows and what the Factor combo holds. The text ABC is
// typed before the switch to prove that the hidden box keeps it over the round trip.
TEST_F(AlertsWindow, AlertTypeSwitchesBetweenPriceAndIndexModes) {
    auto& w = Window();
    auto& alert = C<forms::VbComboBox>(w, "cmbAlert");
    EXPECT_EQ(alert.ListCount(), 2);
    C<QLineEdit>(w, "edtSymbol").setText(QStringLiteral("ABC"));
    alert.setText(QStringLiteral("INDEX"));
    EXPECT_EQ(C<QLabel>(w, "lblStockes").text(), "Index");
    EXPECT_FALSE(C<QLineEdit>(w, "edtSymbol").isVisible());
    EXPECT_TRUE(C<forms::VbComboBox>(w, "cmbIndex").isVisible());
    EXPECT_FALSE(C<forms::VbComboBox>(w, "cmbExchange").isEnabled());
    EXPECT_EQ(C<forms::VbComboBox>(w, "cmbData").ListCount(), 0);
    alert.setText(QStringLiteral("PRICE"));
    EXPECT_EQ(C<QLineEdit>(w, "edtSymbol").text(), "ABC");
    EXPECT_EQ(C<forms::VbComboBox>(w, "cmbData").Text(), "BuyPrice");
    EXPECT_TRUE(C<forms::VbComboBox>(w, "cmbExchange").isEnabled());

    // The window is built anew so that it loads under Edition 3, which offers a single alert type
    // instead of two.
    forms::FormRegistry::DestroyAll();
    session::Session().Edition = 3;
    EXPECT_EQ(C<forms::VbComboBox>(Window(), "cmbAlert").ListCount(), 1);
}

TEST_F(AlertsWindow, PriceAndIndexAlertsAreSentAndShown) {
    Set("PRICE", equity_, "LTP", "Is Greater than", "100.05");
    Set("INDEX", "NIFTY", "", "Is Lesser than", "5000.5");
    ASSERT_EQ(Requests().size(), 2u);
    const auto& [code, price] = Requests()[0];
    EXPECT_EQ(code, "ALERTQ");
    EXPECT_EQ(price.symbol, equity_.toStdString());
    EXPECT_EQ(price.rec.Exchange, 0);
    EXPECT_EQ(price.rec.st_FactorType, 0);
    EXPECT_EQ(price.rec.st_AlertType, 1);
    EXPECT_EQ(price.rec.st_AlertCondition, 1);
    EXPECT_EQ(price.rec.st_Price, 1000500);
    EXPECT_EQ(price.rec.Segment, 2);
    const Sent& index = Requests()[1].second;
    EXPECT_EQ(index.symbol, "NIFTY");
    EXPECT_EQ(index.rec.st_AlertType, 2);
    // An index alert has no factor of its own and sends 3, where LTP sends 0 and SellPrice, in a
    // later test, sends 1.
    EXPECT_EQ(index.rec.st_FactorType, 3);
    EXPECT_EQ(index.rec.st_AlertCondition, 2);
    EXPECT_EQ(index.rec.st_Price, 500050);

    EXPECT_EQ(CellText(0, "Condition"), "LTP Is Greater than");
    EXPECT_EQ(CellText(0, "Trigger Value"), "100.05");
    // The condition cell is factor, space, condition; with no factor the leading space remains.
    // The value next to it is shown with group commas and two decimals.
    EXPECT_EQ(CellText(1, "Condition"), " Is Lesser than");
    EXPECT_EQ(CellText(1, "Trigger Value"), "5,000.50");
    EXPECT_NE(CellText(0, "RowNum"), CellText(1, "RowNum"));
    // A press that succeeds empties the value box, ready for the next alert.
    EXPECT_TRUE(C<QLineEdit>(Window(), "edtPresetVal").text().isEmpty());
}

// The cases follow the order of the checks: each passes those before it and fails at its own.
// Exactly one message per press shows that the first failure stops the rest.
TEST_F(AlertsWindow, ChecksStopThePressWithTheirMessages) {
    struct Case {
        QString symbol;
        QString value;
        QString message;
    };
    const Case cases[] = {
        {"", "100", "Symbol field should not be blank."},
        {"ABC", "100", "Enter Symbol with valid Series enclosed within ( )"},
        {"NOSUCH (EQ)", "100", "Invalid Symbol."},
        {equity_, "", "Enter Price Value"},
        {equity_, "100.07", "Price is not in multiple of Tick Size"},
    };
    for (const Case& c : cases) {
        // The prompt keeps the messages of the whole test, so the count taken before the press
        // cuts out this press's own.
        const qsizetype before = prompt_.messageTexts().size();
        Set("PRICE", c.symbol, "LTP", "Equals", c.value);
        EXPECT_EQ(prompt_.messageTexts().mid(before), QStringList{c.message})
            << c.symbol.toStdString();
    }
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Window().grid().table().recordCount(), 0);

    // Values 100 to 104 fill the limit of five with distinct alerts. The sixth press must give the
    // message and send nothing, so the count stays at five.
    for (int i = 0; i < 5; ++i) {
        Set("PRICE", equity_, "LTP", "Equals", QString::number(100 + i));
    }
    const qsizetype before = prompt_.messageTexts().size();
    Set("PRICE", equity_, "LTP", "Equals", "200");
    EXPECT_EQ(prompt_.messageTexts().mid(before), QStringList{"You Cant Set More Than 5 Alerts"});
    EXPECT_EQ(Requests().size(), 5u);
}

// A contract's alert is tested against the contract's own tick, as an equity's is against its
// symbol's: the product names no kind the lookup knows.
TEST_F(AlertsWindow, AContractsAlertIsTestedAgainstItsTick) {
    const pelk::gen::Instrument* future = nullptr;
    // Takes the first currency future with a positive tick, as the tick is a divisor below.
    for (const auto& i : generated_.universe.instruments) {
        if (i.segment == pelk::gen::Segment::NseCurrency && i.contractName.starts_with("FUTCUR") &&
            i.tickSize1e4 > 0) {
            future = &i;
            break;
        }
    }
    ASSERT_NE(future, nullptr);
    auto& w = Window();
    C<forms::VbComboBox>(w, "cmbAlert").setText(QStringLiteral("PRICE"));
    // Picks by list index, as a user would. An entry that is not there leaves the combo as it was,
    // which the assertion on the product then catches.
    const auto pick = [&](const char* name, const QString& item) {
        forms::VbComboBox& box = C<forms::VbComboBox>(w, name);
        for (int i = 0; i < box.ListCount(); ++i) {
            if (box.List(i) == item) {
                box.setListIndex(i);
            }
        }
    };
    // The exchange comes before the product because the product list depends on the market.
    pick("cmbExchange", refdata::MarketDisplayNames().NseCurrency);
    pick("cmbProduct", QStringLiteral("FUTCUR"));
    ASSERT_EQ(C<forms::VbComboBox>(w, "cmbProduct").Text(), QStringLiteral("FUTCUR"));
    const int32_t tick = future->tickSize1e4;
    // Whole-number division drops any part below a tick, then three ticks are added. With a base
    // of 832575 and a tick of 25 this gives 33303 + 3 = 33306 ticks, or 832650, typed as 83.2650.
    // Adding tick / 2, here 12, gives 83.2662, which lies between two ticks.
    const int32_t on = (future->basePrice1e4 / tick + 3) * tick;
    const auto text = [](int32_t v) { return QString::number(v / 10000.0, 'f', 4); };
    const qsizetype before = prompt_.messageTexts().size();
    Set("PRICE", Q(future->contractName), "LTP", "Is Greater than", text(on + tick / 2));
    EXPECT_EQ(prompt_.messageTexts().mid(before),
              QStringList{"Price is not in multiple of Tick Size"});
    Set("PRICE", Q(future->contractName), "LTP", "Is Greater than", text(on));
    // The starting count has not moved since the first press, so the same single message here
    // means the second press added none.
    EXPECT_EQ(prompt_.messageTexts().mid(before),
              QStringList{"Price is not in multiple of Tick Size"});
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].second.symbol, future->contractName);
}

TEST_F(AlertsWindow, CancelAndSaveSendTheRowsOwnRequest) {
    Set("PRICE", equity_, "SellPrice", "Is Lesser than", "99.95");
    Set("INDEX", "SENSEX", "", "Equals", "60000");
    const Sent setPrice = Requests()[0].second;
    auto& w = Window();

    // The confirmation is answered with Cancel first: nothing may be sent and the row stays. With
    // OK the same call sends the request and removes the row.
    prompt_.answerMessage(prompt::vbCancel);
    w.CancelRow(1);
    EXPECT_EQ(Requests().size(), 2u);
    prompt_.answerMessage(prompt::vbOK);
    w.CancelRow(1);
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[2].first, "ALCANCEL");
    EXPECT_EQ(Requests()[2].second.symbol, "SENSEX");
    EXPECT_EQ(Requests()[2].second.rec.st_Price, 6000000);
    EXPECT_EQ(w.grid().table().recordCount(), 1);

    prompt_.answerMessage(prompt::vbOK);
    // Modify copies the row into the entry controls, turns the set button into Save and disables
    // the grid until the change is saved.
    w.ModifyRow(0);
    EXPECT_EQ(C<QPushButton>(w, "cmdSetalerts").text(), "Save");
    EXPECT_FALSE(w.grid().isEnabled());
    EXPECT_EQ(C<QLineEdit>(w, "edtPresetVal").text(), "99.95");
    EXPECT_EQ(C<forms::VbComboBox>(w, "cmbData").Text(), "SellPrice");
    C<QLineEdit>(w, "edtPresetVal").setText(QStringLiteral("98.5"));
    w.cmdSetalerts_Click();
    // Saving sends two requests, the cancel of the old alert and then the new one, which takes the
    // count from three to five.
    ASSERT_EQ(Requests().size(), 5u);
    EXPECT_EQ(Requests()[3].first, "ALCANCEL");
    EXPECT_EQ(Requests()[3].second.symbol, setPrice.symbol);
    // The leading 24 bytes must equal those first sent, so the cancel carries the old values and
    // not the ones just typed; the symbol is compared as text above.
    EXPECT_EQ(std::memcmp(&Requests()[3].second.rec, &setPrice.rec, 24), 0);
    EXPECT_EQ(Requests()[4].first, "ALERTQ");
    EXPECT_EQ(Requests()[4].second.rec.st_Price, 985000);
    EXPECT_EQ(Requests()[4].second.rec.st_FactorType, 1);
    EXPECT_EQ(CellText(0, "Trigger Value"), "98.50");
    EXPECT_EQ(C<QPushButton>(w, "cmdSetalerts").text(), "&Set Alerts");
    EXPECT_TRUE(w.grid().isEnabled());

    // The row's request, not the one last sent, cancels it.
    prompt_.answerMessage(prompt::vbOK);
    w.CancelRow(0);
    EXPECT_EQ(Requests().back().second.rec.st_Price, 985000);
    EXPECT_EQ(Requests().back().first, "ALCANCEL");
}

TEST_F(AlertsWindow, ValueBoxKeysAndSteps) {
    auto& w = Window();
    auto& value = C<QLineEdit>(w, "edtPresetVal");
    // Calling the handler does not type anything, so this plays the box's part: it appends the
    // character the handler leaves, unless that is 0, a dropped key, or 8, Backspace.
    const auto press = [&](char c) {
        int16_t key = c;
        w.edtPresetVal_KeyPress(key);
        if (key != 0 && key != 8) {
            value.setText(value.text() + QChar(key));
        }
        return key;
    };
    EXPECT_EQ(press('1'), 0);  // no symbol yet
    C<QLineEdit>(w, "edtSymbol").setText(equity_);
    press('1');
    press('2');
    // A comma is turned into the decimal point. The text is then 12.5, and a second point is
    // refused.
    EXPECT_EQ(press(','), '.');
    press('5');
    EXPECT_EQ(press('.'), 0);
    EXPECT_EQ(press('x'), 0);
    // A 7 would make 214748.3647, which in ten-thousandths is 2147483647, the largest 32-bit
    // signed number. The limit is exclusive, so the key is dropped.
    value.setText(QStringLiteral("214748.364"));
    EXPECT_EQ(press('7'), 0);
    EXPECT_TRUE(frmAlerts::IsBelowLongLimit(2147483646.0));
    EXPECT_FALSE(frmAlerts::IsBelowLongLimit(2147483647.0));

    // Code 38 is the up arrow and 40 the down arrow. An empty box counts as zero, a step is 0.05,
    // and stepping down stops at 0.00.
    const auto step = [&](int16_t code) {
        int16_t key = code;
        w.edtPresetVal_KeyDown(key);
        return value.text();
    };
    value.clear();
    EXPECT_EQ(step(38), "0.05");
    EXPECT_EQ(step(40), "0.00");
    EXPECT_EQ(step(40), "0.00");

    // Index values step and filter without a symbol.
    C<QLineEdit>(w, "edtSymbol").clear();
    C<forms::VbComboBox>(w, "cmbAlert").setText(QStringLiteral("INDEX"));
    value.clear();
    EXPECT_EQ(press('5'), '5');
    EXPECT_EQ(step(38), "5.05");
}

// Both numbers are compared as whole ten-thousandths: 100.05 is 1000500, a multiple of 500, while
// 100.07 is 1000700 and leaves 200. Dividing the fractions directly would be inexact. A tick of
// zero throws.
TEST_F(AlertsWindow, TickTestInTenThousandths) {
    EXPECT_TRUE(frmAlerts::ValidateTickSize(100.05, 0.05));
    EXPECT_FALSE(frmAlerts::ValidateTickSize(100.07, 0.05));
    EXPECT_TRUE(frmAlerts::ValidateTickSize(0.05, 0.05));
    EXPECT_THROW(frmAlerts::ValidateTickSize(1, 0), std::runtime_error);
}

TEST_F(AlertsWindow, LogOffEmptiesTheGridAndLogOnResetsTheCombos) {
    Set("PRICE", equity_, "LTP", "Is Greater than", "100");
    auto& w = Window();
    C<forms::VbComboBox>(w, "cmbType").setText(QStringLiteral("Is Lesser than"));
    C<forms::VbComboBox>(w, "cmbData").setText(QStringLiteral("LTP"));
    w.ClearDataSet();
    EXPECT_EQ(w.grid().table().recordCount(), 0);
    // Clearing a grid that is already empty must do no harm.
    w.ClearDataSet();
    // The grid is emptied by ClearDataSet, but it is ReadFromFile that puts the combos back to
    // Equals and BuyPrice.
    w.ReadFromFile();
    EXPECT_EQ(C<forms::VbComboBox>(w, "cmbType").Text(), "Equals");
    EXPECT_EQ(C<forms::VbComboBox>(w, "cmbData").Text(), "BuyPrice");
    // Escape hides the window and keeps nothing typed.
    C<QLineEdit>(w, "edtPresetVal").setText(QStringLiteral("12"));
    w.HideWindow();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(C<QLineEdit>(w, "edtPresetVal").text().isEmpty());
}

// The next user's markets give no exchange: nothing of the last user's products or contracts
// is left to pick.
TEST_F(AlertsWindow, ALogOnWithNoExchangeKeepsNoProductOrContractOfTheLastUser) {
    using refdata::Market;
    // The same window object serves all the log-ons below, so anything left over from one would
    // show in the next.
    auto& w = Window();
    auto& box = C<QLineEdit>(w, "edtSymbol");
    auto& list = C<widgets::LookAheadList>(w, "lstDisp");
    auto& product = C<forms::VbComboBox>(w, "cmbProduct");
    settings_.Only({Market::NseCurrency});
    w.ReadFromFile();
    ASSERT_EQ(product.Text(), QStringLiteral("FUTCUR"));
    box.setText(QStringLiteral("F"));
    // The list must be seen to fill here, or its being empty for the next user would prove
    // nothing.
    ASSERT_GT(list.ListCount(), 0);
    w.ClearDataSet();
    settings_.Only({Market::Ipo});
    w.ReadFromFile();
    EXPECT_EQ(C<forms::VbComboBox>(w, "cmbExchange").ListCount(), 0);
    EXPECT_EQ(product.ListCount(), 0);
    EXPECT_TRUE(product.Text().isEmpty());
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_EQ(list.ListCount(), 0);
    // Typing again looks the contracts up anew; none of the earlier market's may come back.
    box.setText(QStringLiteral("U"));
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_FALSE(list.isVisible());
    // A market again: its products and its contracts.
    box.clear();
    settings_.Only({Market::NseCurrency});
    w.ReadFromFile();
    EXPECT_EQ(product.Text(), QStringLiteral("FUTCUR"));
    box.setText(QStringLiteral("F"));
    EXPECT_GT(list.ListCount(), 0);
}

TEST_F(AlertsWindow, EnteringTheSymbolBoxWithAProduct) {
    auto& w = Window();
    auto& box = C<QLineEdit>(w, "edtSymbol");
    auto& list = C<widgets::LookAheadList>(w, "lstDisp");
    struct Case {
        const char* product;
        const char* before;
        const char* after;
        bool listShown;
        const char* selected;  // the box's selected text
    };
    const Case cases[] = {
        // A derivative product is typed in with its dash; the list opens on its first contract.
        {"FUTIDX", "", "FUTIDX-", true, ""},
        {"OPTSTK", "ABC", "OPTSTK-", true, ""},
        // A box that already begins with the product keeps its text, the caret at the end.
        {"FUTIDX", "FUTIDX-XYZ", "FUTIDX-XYZ", false, ""},
        // Any other product selects the whole text.
        {"EQUITY", "ABC", "ABC", false, "ABC"},
    };
    for (const Case& c : cases) {
        C<forms::VbComboBox>(w, "cmbProduct").setText(QString::fromLatin1(c.product));
        box.setText(QString::fromLatin1(c.before));
        // Setting the text may itself open the list, so it is hidden first; what is visible
        // afterwards is the work of the focus handler.
        list.hide();
        w.edtSymbol_GotFocus();
        EXPECT_EQ(box.text(), c.after) << c.product << " " << c.before;
        EXPECT_EQ(box.selectedText(), c.selected) << c.product << " " << c.before;
        EXPECT_EQ(list.isVisible(), c.listShown) << c.product << " " << c.before;
        if (c.listShown) {
            // List entries count from 1, and 0 means no selection.
            ASSERT_GE(list.SelectedItem(), 1);
            EXPECT_TRUE(list.ItemText(list.SelectedItem()).startsWith(QLatin1String(c.after)));
        }
    }
    box.clear();
    EXPECT_FALSE(list.isVisible());
}

// While the box holds just the product name, Backspace, space and point are dropped. Once more
// text follows, as in FUTIDX-NI, they pass. Letters come back in upper case in either state.
TEST_F(AlertsWindow, ABoxHoldingTheProductNameKeepsIt) {
    auto& w = Window();
    auto& box = C<QLineEdit>(w, "edtSymbol");
    C<forms::VbComboBox>(w, "cmbProduct").setText(QStringLiteral("FUTIDX"));
    struct Case {
        const char* text;
        int16_t key;
        int16_t passed;
        const char* after;
    };
    const Case cases[] = {
        {"FUTIDX", 8, 0, "FUTIDX"},           {"FUTIDX", ' ', 0, "FUTIDX"},
        {"FUTIDX ", '.', 0, "FUTIDX"},        {"FUTIDX", 'n', 'N', "FUTIDX"},
        {"FUTIDX-NI", 8, 8, "FUTIDX-NI"},     {"FUTIDX-NI", '.', '.', "FUTIDX-NI"},
        {"futidx-ni", 'f', 'F', "futidx-ni"},
    };
    for (const Case& c : cases) {
        box.setText(QString::fromLatin1(c.text));
        int16_t key = c.key;
        // The handler is called directly, so a key it passes does not reach the box. A change in
        // the text is the handler's own, such as the trailing space cut from "FUTIDX ".
        w.edtSymbol_KeyPress(key);
        EXPECT_EQ(key, c.passed) << c.text << " " << c.key;
        EXPECT_EQ(box.text(), c.after) << c.text << " " << c.key;
    }
    // A wholly selected product name takes no typed letter.
    box.setText(QStringLiteral("FUTIDX"));
    box.selectAll();
    int16_t key = 'X';
    w.edtSymbol_KeyPress(key);
    EXPECT_EQ(key, 0);
}

TEST_F(AlertsWindow, TheListIsPlacedUnderTheBoxAndItsColumnCut) {
    for (const int edition : {1, 4}) {
        // The old window goes before the Edition changes, so that each round loads and lays out a
        // window under its own Edition.
        forms::FormRegistry::DestroyAll();
        session::Session().Edition = edition;
        auto& w = Window();
        auto& box = C<QLineEdit>(w, "edtSymbol");
        auto& list = C<widgets::LookAheadList>(w, "lstDisp");
        box.setText(equity_.left(1));
        ASSERT_TRUE(list.isVisible());
        // Three entries are needed because Edition 4's list is expected to have room for three
        // rows.
        ASSERT_GE(list.ListCount(), 3);
        EXPECT_EQ(list.width(), box.width());
        // Edition 4's list is the taller one, and each shows at least one whole row.
        EXPECT_GE(list.height(), forms::Twips::toPx(edition == 4 ? 700 : 300));
        EXPECT_GE(list.height(), list.sizeHintForRow(0) * (edition == 4 ? 3 : 1));
        EXPECT_EQ(list.x(), box.mapTo(w.widget(), QPoint(0, 0)).x());
        // The hidden Label1 serves as the measure for the column: however long an entry is, the
        // column is no wider than the label.
        EXPECT_LE(list.columnWidth(0), C<QLabel>(w, "Label1").width());
        EXPECT_FALSE(C<QLabel>(w, "Label1").isVisible());
        // No entry begins with the text: the list hides, and shows again when one does.
        box.setText(equity_.left(1) + QStringLiteral("#"));
        EXPECT_FALSE(list.isVisible());
        box.setText(equity_);
        EXPECT_TRUE(list.isVisible());
    }
}

// Whichever way the entry is taken, the result must be the same three things: its text in the
// symbol box, its second column in the board label, and the list hidden.
TEST_F(AlertsWindow, EachWayOfTakingTheEntry) {
    auto& w = Window();
    auto& box = C<QLineEdit>(w, "edtSymbol");
    auto& list = C<widgets::LookAheadList>(w, "lstDisp");
    auto& board = C<QLabel>(w, "lbltxtBoard");
    // A list of the second Rix market: the board code in the second column, nothing selected.
    const auto fill = [&] {
        list.Clear();
        // The spaces around this entry are deliberate, as the box must receive it trimmed, as
        // ALPHA (NR).
        list.AddItem(QStringLiteral(" ALPHA (NR) "), QStringLiteral("NR"));
        list.AddItem(QStringLiteral("BETA (SP)"), QStringLiteral("SP"));
        list.show();
    };
    struct Case {
        const char* how;
        std::function<void()> act;
        int select;  // 0: none
        const char* text;
        const char* board;
    };
    const Case cases[] = {
        // Without a selection the first entry is taken, never an empty one.
        {"list loses the focus", [&] { w.lstDisp_LostFocus(); }, 0, "ALPHA (NR)", "NR"},
        {"Factor combo gets the focus", [&] { w.cmbData_GotFocus(); }, 2, "BETA (SP)", "SP"},
        {"Enter in the list",
         [&] {
             int16_t key = 13;
             w.lstDisp_KeyPress(key);
         },
         2, "BETA (SP)", "SP"},
        {"double click", [&] { w.lstDisp_DblClick(); }, 1, "ALPHA (NR)", "NR"},
        {"Enter in the box",
         [&] {
             int16_t key = 13;
             w.edtSymbol_KeyPress(key);
             EXPECT_EQ(key, 0);
         },
         2, "BETA (SP)", "SP"},
        {"Tab in the box",
         [&] {
             int16_t key = 9;
             w.edtSymbol_KeyPress(key);
         },
         1, "ALPHA (NR)", "NR"},
    };
    for (const Case& c : cases) {
        box.setText(QStringLiteral("X"));
        board.setText(QStringLiteral("--"));
        // Filled after the box is set, since a change of its text acts on the list too. The X and
        // the dashes make sure that a handler doing nothing fails the checks.
        fill();
        list.Select(c.select);
        c.act();
        EXPECT_EQ(box.text(), c.text) << c.how;
        EXPECT_EQ(board.text(), c.board) << c.how;
        EXPECT_FALSE(list.isVisible()) << c.how;
    }

    // The Factor combo taking the focus with the list hidden changes nothing.
    box.setText(QStringLiteral("X"));
    list.hide();
    w.cmbData_GotFocus();
    EXPECT_EQ(box.text(), "X");
    // In INDEX mode the hidden symbol box keeps its text; the board code is still taken.
    C<forms::VbComboBox>(w, "cmbAlert").setText(QStringLiteral("INDEX"));
    fill();
    list.Select(2);
    w.lstDisp_LostFocus();
    EXPECT_EQ(box.text(), "X");
    EXPECT_EQ(board.text(), "SP");
    // Down arrow is dropped with the list hidden.
    int16_t down = 40;
    w.edtSymbol_KeyDown(down);
    EXPECT_EQ(down, 0);
}

TEST_F(AlertsWindow, KeysWalkTheEntryRowAndTabTakesTheHighlightedEntry) {
    auto& w = Window();
    w.widget()->activateWindow();
    // Focus is reported only for the active window, so the window is made active before any focus
    // check.
    QApplication::setActiveWindow(w.widget());
    auto& box = C<QLineEdit>(w, "edtSymbol");
    auto& product = C<forms::VbComboBox>(w, "cmbProduct");
    const auto focused = [] {
        return QApplication::focusWidget() != nullptr
                   ? QApplication::focusWidget()->objectName().toStdString()
                   : std::string("none");
    };
    // Any character typed in the product combo empties the symbol box; Enter goes on.
    product.setFocus();
    box.setText(QStringLiteral("ABC"));
    // These keys are sent as real events, so focus moves and the window's own key handling take
    // part, unlike in the tests that call a handler directly.
    QTest::keyClick(&product, Qt::Key_E);
    EXPECT_TRUE(box.text().isEmpty());
    box.setText(QStringLiteral("ABC"));
    QTest::keyClick(&product, Qt::Key_Return);
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_EQ(focused(), "cmbAlert");
    // Enter in the symbol box goes to the Factor combo with the list hidden too.
    for (const char* next : {"edtSymbol", "cmbData", "cmbType", "edtPresetVal"}) {
        // Each Enter goes to the control that the previous one reached, so a wrong step shows at
        // the first name that differs.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focused(), next);
    }

    // Typed up to its series, the symbol's list entry is highlighted; Tab takes it on the way
    // to the Factor combo.
    box.setFocus();
    // The text grows in two steps, as typing would: for ABC (EQ) it is first A, then ABC (E, with
    // the last two characters left for Tab to complete.
    box.setText(equity_.left(1));
    box.setText(equity_.chopped(2));
    ASSERT_TRUE(C<widgets::LookAheadList>(w, "lstDisp").isVisible());
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_EQ(focused(), "cmbData");
    EXPECT_EQ(box.text(), equity_);
    EXPECT_FALSE(C<widgets::LookAheadList>(w, "lstDisp").isVisible());
}

// Scaled to a small screen, the window placed for the design screen opens whole inside a
// workspace no taller than that screen leaves it, its close box in sight.
TEST_F(AlertsWindow, ScaledToASmallScreenItOpensWholeInsideTheWorkspace) {
    // The window made in SetUp was placed without a workspace and at another scale, so a new one
    // is loaded after the area and the screen size are set.
    forms::FormRegistry::DestroyAll();
    QMdiArea area;
    area.resize(800, 300);
    area.show();
    forms::FormRegistry::SetMdiArea(&area);
    forms::SetScreenSizeOverride(QSize(800, 600));
    auto& w = forms::FormRegistry::Get<frmAlerts>();
    w.ensureLoaded();
    w.Show();
    QCoreApplication::processEvents();
    const QWidget* frame = w.container();
    // Inside the workspace the container is a frame around the widget. The frame is what has to
    // fit, as it carries the title bar.
    EXPECT_NE(frame, w.widget());
    EXPECT_TRUE(area.viewport()->rect().contains(frame->geometry()))
        << frame->geometry().x() << "," << frame->geometry().y() << " " << frame->geometry().width()
        << "x" << frame->geometry().height();
    EXPECT_LT(w.widget()->width(), 760);  // scaled from its 866 pixels on the design screen
    // The area is a local object, so the windows in it are destroyed and the registry lets go of
    // it before it goes out of scope.
    forms::FormRegistry::DestroyAll();
    forms::FormRegistry::SetMdiArea(nullptr);
    forms::SetScreenSizeOverride(QSize(1024, 786));
    forms::FormBase& reset = forms::FormRegistry::Get<frmAlerts>();
    // One window is scaled at 1024 by 786 before the override is lifted, so that later tests do
    // not start from the small screen's scale.
    forms::ScaleFormToScreen(reset);
    forms::SetScreenSizeOverride(std::nullopt);
}

TEST_F(AlertsWindow, Screenshot) {
    Set("PRICE", equity_, "LTP", "Is Greater than", "1,250.50");
    Set("PRICE", equity_, "BuyPrice", "Is Lesser than", "1180");
    Set("INDEX", "NIFTY", "", "Is Greater than", "21500");
    Set("INDEX", "SENSEX", "", "Is Lesser than", "71000.25");
    auto& w = Window();
    // The last alert left the window in INDEX mode, where the symbol box is hidden, so PRICE mode
    // must return before the list can be opened.
    C<forms::VbComboBox>(w, "cmbAlert").setText(QStringLiteral("PRICE"));
    w.widget()->resize(1100, 260);
    // Lets the resize take effect before the picture is taken.
    QCoreApplication::processEvents();
    // The look-ahead list open under the symbol box on the entry being typed.
    C<QLineEdit>(w, "edtSymbol").setText(equity_.left(1));
    C<QLineEdit>(w, "edtSymbol").setText(equity_.left(3));
    w.widget()->grab().save(QDir::current().absoluteFilePath("frmAlerts.png"));
    // The picture is for looking at and is not compared; what the test checks is that all four
    // alerts were accepted, the one typed with a group comma among them.
    EXPECT_EQ(w.grid().table().recordCount(), 4);
}

}  // namespace
