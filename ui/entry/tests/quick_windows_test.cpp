// The quick order entry and its dialogs offscreen: the order record, the checks in order, the
// keys, the answer code, the defaults file, the shortcut dialog, the preview and the trader
// limit view. Orders go out on the real bus to a recorder; screenshots land in the build folder.

#include <gtest/gtest.h>
#include <tuple>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "entry/EntryDefaultsFile.h"
#include "entry/EntryServices.h"
#include "entry/QuickTicketSubmit.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmEntrySet.h"
#include "entry/frmMappingQty.h"
#include "entry/frmOrderPreview.h"
#include "entry/frmQOrderEntry.h"
#include "entry/frmTraderLmit.h"
#include "entry/tests/SpreadChooser.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/gen/cfg_files.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/CaptionProvider.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

// gtest finds this overload by argument-dependent lookup in the namespace of QString, the global
// one, so it has to stand outside the anonymous namespace below. Without it a failed comparison
// would list the characters one by one instead of a readable quoted string.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using pelk::gen::Instrument;
using pelk::gen::Segment;
using prompt::vbNo;
using prompt::vbYes;
using refdatatest::Q;

// Shared fixture for the tests of this file. The session, the order entry defaults, the shared
// entry state and the form registry are process-wide, so SetUp puts them into a known state for
// each test, TearDown destroys the windows, and a test then changes only the setting it is about.
class QuickWindows : public ::testing::Test {
protected:
    // The order matters in places: the defaults record is emptied before DefaultValidity and the
    // working increment are filled in, and the state stands ready before a test opens its first
    // window. A test that needs another edition or an investor log-on overrides the value after
    // this has run.
    void SetUp() override {
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        // Gives each caption its own number as text, so number 12 reads "12" and the windows need
        // no caption source from the installation.
        struct Captions : mdlMain::ICaptionBook {
            QString SetText(int32_t number) override { return QString::number(number); }
        };
        mdlMain::RegisterCaptionBook([] { return std::make_unique<Captions>(); });
        generated_ = refdatatest::LoadGenerated(root_.path() / "data");
        session::Session().ConfigFolder = QString::fromStdString(root_.path().string()) + "/";
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        mdlMainGenericCode::State().LoggedOff = false;
        mdlMain::OrderEntryDefaults() = {};
        mdlMain::OrderEntryDefaults().DefaultValidity = "DAY";
        mdlMain::OrderEntryDefaults().WorkingIncrementQty = 1;
        mdlMain::EntryShared() = {};
        // Supervisor limits well above the orders of the tests.
        session::Flags().SupervisorQtyLimit = 1000000;
        session::Flags().SupervisorValueLimit = QStringLiteral("1000000000");
        mdlMain::OrderEntryContext() = {};
        // RecordOrders() is virtual and SetUp runs on the fully built object, so the answer of a
        // derived fixture counts here. A failed ASSERT leaves SetUp at once, and gtest then does
        // not run the test body.
        if (RecordOrders()) {
            ASSERT_TRUE(bus_->RecordRows("EQORADRQ", 16, 4));
            ASSERT_TRUE(bus_->RecordRows("DRORADRQ", 16, 4));
            OrdersEverRecorded() = true;
        }
    }
    // The bus keeps a pair once subscribed and answers 0 with nobody there from then on, so an
    // order nobody takes can only be tried in a process where no test recorded the orders yet.
    static bool& OrdersEverRecorded() {
        // Static, so it outlives the fixture objects, of which gtest builds a new one per test.
        // Once true it stays true for the rest of the process.
        static bool recorded = false;
        return recorded;
    }
    // Runs before the members are destroyed, so the windows go while the temporary folder, the
    // fake settings and the recorder they may still use exist.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }
    virtual bool RecordOrders() const { return true; }

    // Returns the first generated instrument of the segment, narrowed to a class when cls is
    // given. The reference points into generated_ and is good for the length of the test. No match
    // throws, which gtest reports as a failure of the test rather than letting it go on with a
    // wrong instrument.
    const Instrument& First(Segment segment, const char* cls = nullptr) const {
        for (const Instrument& i : generated_.universe.instruments) {
            // An NSE equity must be of series EQ and a RIX equity of board NR, because the tests
            // write exactly " (EQ)" or "NR" beside the symbol. Another series or board would turn
            // a good ticket into a refused one.
            if (i.segment == segment && (segment != Segment::NseEquity || i.series == "EQ") &&
                (cls == nullptr || i.instrumentClass == cls) &&
                (segment != Segment::RixEquity || i.board == "NR")) {
                return i;
            }
        }
        throw std::runtime_error("no instrument");
    }
    // The registry hands back the same window for as long as it is not destroyed, so repeated
    // calls within a test work on one ticket and a reference taken earlier stays usable.
    frmQOrderEntry& Quick() {
        auto& q = forms::FormRegistry::Get<frmQOrderEntry>();
        q.Show();
        return q;
    }
    // A ticket for an NSE equity: symbol, quantity, price and investor typed.
    frmQOrderEntry& Equity(const QString& qty, const QString& price) {
        // Leaves the side, the board, the settlement and the short sell tick as they were; a test
        // that has changed them carries them into the next ticket. The button is enabled at the
        // end because a sent order leaves it disabled.
        frmQOrderEntry& q = Quick();
        q.cmbexcode().setText(refdata::MarketDisplayNames().NseEquity);
        q.cmbProduct().setText("EQUITY");
        q.edtSymbol().setText(Q(First(Segment::NseEquity).symbol) + " (EQ)");
        q.edtQty().setText(qty);
        q.edtprice().setText(price);
        q.edtInvestorid().setText("INV01");
        q.cmd_Order().setEnabled(true);
        return q;
    }
    // Waits up to 200 ms for the first row and then returns whatever has arrived, ignoring the
    // result of the wait. That lets the same call prove that nothing was sent. It does not wait
    // for a second row: a test expecting more calls WaitFor with the full count first.
    std::vector<pelk::common::testing::BusRecorder::Row> Sent(const char* topic) {
        bus_->WaitFor(topic, 1, std::chrono::milliseconds(200));
        return bus_->Rows(topic);
    }
    // Everything the message window shows.
    QString Messages() {
        return forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText();
    }
    // Pending layout and show events are processed first, so that the grab holds the finished
    // window. A picture that cannot be saved fails the test but does not stop it.
    void Shot(QWidget* w, const char* file) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath(file)));
    }

    // Members are destroyed in reverse order of declaration: the recorder goes first and the
    // temporary folder last, after everything that may read from it.
    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    refdatatest::Generated generated_;
    std::optional<pelk::common::testing::BusRecorder> bus_{std::in_place};
};

// Fills the order record from the boxes without sending and compares it field by field.
// fillRecord() does not run the refusals of the order button, so made-up symbols such as X-SPD
// serve here.
TEST_F(QuickWindows, TheRecordCarriesTheFieldsOfTheTicket) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    frmQOrderEntry& q = Equity("10", "");
    struct Case {
        QString exchange, board, symbol, price;
        bool sell, shortSell;
        QString sentSymbol;
        int32_t orderType, fill, side, priceUnits;
    };
    // An empty price or "0" gives order type 0, a real price type 1. Prices travel in
    // ten-thousandths: 101.05 becomes 1010500. Side is 0 for buy, 1 for sell and 2 for a short
    // sell. The first RIX market appends "-NR" with no board set, the second appends the board
    // shown, here "-AU". A symbol ending in -SPD has type 1 even without a price, and BSE gives
    // fill type 5.
    const std::vector<Case> cases = {
        {n.NseEquity, "", "ABC (EQ)", "", false, false, "ABC (EQ)", 0, 0, 0, 0},
        {n.NseEquity, "", "ABC (EQ)", "101.05", true, true, "ABC (EQ)", 1, 0, 2, 1010500},
        {n.BseEquity, "", "ABC (A)", "12", true, false, "ABC (A)", 1, 5, 1, 120000},
        {n.RixFirst, "", "ABC", "0", false, false, "ABC-NR", 0, 0, 0, 0},
        {n.RixSecond, "AU", "ABC (A)", "5", false, false, "ABC (A)-AU", 1, 0, 0, 50000},
        {n.NseEquity, "", "X-SPD", "", false, false, "X-SPD", 1, 0, 0, 0},
    };
    // One window serves all rows, so each row sets every input it depends on, the empty board and
    // the cleared short sell tick included. Otherwise the "AU" of one row would leak into the
    // next. The quantity of 10 comes from the Equity() call above and stays.
    for (const Case& c : cases) {
        q.cmbexcode().setText(c.exchange);
        q.cmbProduct().setText("EQUITY");
        q.lbltxtBoard().setText(c.board);
        q.edtSymbol().setText(c.symbol);
        q.edtprice().setText(c.price);
        c.sell ? q.SetasSell() : q.SetasBuy();
        q.chkShortSell().setValue(c.shortSell ? 1 : 0);
        q.submission().fillRecord();
        const auto& r = q.submission().currentRecord();
        SCOPED_TRACE(c.exchange.toStdString() + " " + c.symbol.toStdString());
        EXPECT_EQ(QString::fromStdU16String(r.Symbol), c.sentSymbol);
        EXPECT_EQ(r.OrderType, c.orderType);
        EXPECT_EQ(r.FillType, c.fill);
        EXPECT_EQ(r.Side, c.side);
        EXPECT_EQ(r.Price, c.priceUnits);
        EXPECT_EQ(r.InstrumentKind, 8);
        EXPECT_EQ(r.PriceConfirmed, 1);
        EXPECT_EQ(r.Quantity, 10);
    }
    // BSE as the default exchange keeps the validity's own fill type.
    mdlMain::OrderEntryDefaults().DefaultExchange = n.BseEquity;
    // The same exchange as in the third row, which gave fill type 5. With BSE also set as
    // DefaultExchange the DAY validity from SetUp gives 0.
    q.cmbexcode().setText(n.BseEquity);
    q.submission().fillRecord();
    EXPECT_EQ(q.submission().currentRecord().FillType, 0);
}

// Drives the order button through each refusal, then through the two supervisor questions. Each
// case spoils part of an otherwise good ticket, so the message seen belongs to the check meant.
TEST_F(QuickWindows, ChecksRunInOrderAndSendNothingOnARefusal) {
    uitest::ScriptedPrompt prompt;
    frmQOrderEntry& q = Equity("10", "");
    struct Case {
        std::function<void()> arrange;
        QString message;
        const char* focus;
    };
    const QString symbol = Q(First(Segment::NseEquity).symbol);
    mdlMain::OrderEntryDefaults().RetainAccountCode = 1;
    // The arrange functions capture q and symbol by reference and run inside the loop below. A
    // null focus means the case makes no claim about where the cursor lands. In the last case the
    // RIX symbol, board and lot size are all valid, which leaves the price as the only fault:
    // 100.03 is no multiple of 0.05.
    const std::vector<Case> cases = {
        {[&] { q.edtSymbol().setText("SYMBOL"); }, "Enter valid Symbol.", "edtSymbol"},
        {[&] { q.edtSymbol().setText(symbol); },
         "Enter Symbol with valid Series enclosed within ( )", nullptr},
        {[&] { q.edtSymbol().setText(symbol + " ()"); }, "Invalid Symbol.", "edtSymbol"},
        {[&] { q.edtSymbol().setText("NOSUCH (EQ)"); }, "Invalid Symbol.", "edtSymbol"},
        {[&] { q.edtQty().setText("0"); }, "Quantity should be greater than Zero.", "edtQty"},
        {[&] { q.edtInvestorid().setText(" "); }, "Enter Investor ID.", "edtInvestorid"},
        {[&] { q.edtInvestorid().setText("INVESTOR ID"); }, "Enter Investor ID.", "edtInvestorid"},
        {[&] {
             q.cmbexcode().setText(refdata::MarketDisplayNames().RixFirst);
             q.cmbProduct().setText("EQUITY");
             q.lbltxtBoard().setText("NR");
             q.edtSymbol().setText(Q(First(Segment::RixEquity).symbol));
             q.edtQty().setText(QString::number(First(Segment::RixEquity).lotSize));
             q.edtprice().setText("100.03");
         },
         "Price should be of order 0.05", "edtprice"},
    };
    for (const Case& c : cases) {
        // Puts the good ticket back before each case, since the previous one left its spoiled
        // field behind.
        Equity("10", "");
        c.arrange();
        // Counting the prompts before and after shows that exactly one message came: the first
        // failing check ends the click and no later check speaks as well.
        const size_t before = prompt.calls().size();
        q.cmd_Order_Click();
        ASSERT_EQ(prompt.calls().size(), before + 1)
            << c.message.toStdString() << " / " << prompt.messageTexts().join("; ").toStdString();
        EXPECT_EQ(prompt.calls().back().text, c.message);
        if (c.focus != nullptr) {
            EXPECT_EQ(q.focusWidget() ? q.focusWidget()->objectName() : "", c.focus)
                << c.message.toStdString();
        }
    }
    EXPECT_TRUE(bus_->Rows("EQORADRQ").empty());
    // Supervisor limits: No to the quantity question stops; Yes goes on to the value question.
    session::Flags().SupervisorQtyLimit = 0;
    // With both limits at zero any order is over them: quantity 10 is above 0, and so is the value
    // of 10 at 100.
    session::Flags().SupervisorValueLimit = QStringLiteral("0");
    Equity("10", "100");
    // Answers are queued before the click because the prompt takes them while the click is still
    // running. No to the quantity question ends this order, and the value question is not reached.
    prompt.answerMessage(vbNo);
    q.cmd_Order_Click();
    EXPECT_EQ(prompt.calls().back().text,
              "Quantity Violates the limit set by Supervisor. Continue?");
    // Two answers in the order the questions come: Yes passes the quantity, No stops at the value.
    // The refused ticket kept its fields, so the click needs no new Equity() call.
    prompt.answerMessage(vbYes);
    prompt.answerMessage(vbNo);
    q.cmd_Order_Click();
    EXPECT_EQ(prompt.calls().back().text, "Value Violates the limit set by Supervisor. Continue?");
    EXPECT_TRUE(Sent("EQORADRQ").empty());
}

// In edition four the defaults dialog's alert quantity asks before a larger order goes.
TEST_F(QuickWindows, TheDefaultsAlertQuantityAsksBeforeALargerOrderInEditionFour) {
    // Set before the defaults dialog and the quick entry are first fetched in this test, so both
    // load as edition four windows.
    session::Session().Edition = 4;
    uitest::ScriptedPrompt prompt;
    auto& defaults = forms::FormRegistry::Get<frmEntrySet>();
    defaults.ensureLoaded();
    // Typed into the loaded dialog and not saved: the check goes by this number without a save in
    // between. The order of 10 exceeds the 1 entered here.
    defaults.widget()->findChild<QLineEdit*>(QStringLiteral("edtAlertqty"))->setText("1");
    frmQOrderEntry& q = Equity("10", "");
    prompt.answerMessage(vbNo);
    q.cmd_Order_Click();
    EXPECT_TRUE(prompt.messageTexts().contains("Quantity % Deviates,Do U want to Continue?"))
        << prompt.messageTexts().join("; ").toStdString();
    EXPECT_TRUE(Sent("EQORADRQ").empty());
}

// Sends an equity and then a derivative through the same window and follows each to its topic, its
// row and its line in the message window.
TEST_F(QuickWindows, ASentOrderGoesOutWithItsMessageAndAnUntakenOneKeepsTheFields) {
    uitest::ScriptedPrompt prompt;
    frmQOrderEntry& q = Equity("25", "101.05");
    q.SetasSell();
    q.cmd_Order_Click();
    const auto rows = Sent("EQORADRQ");
    ASSERT_EQ(rows.size(), 1u);
    // ints[0] is the quantity and ints[5] the price in ten-thousandths, 101.05 times 10000;
    // texts[0] is the investor. The positions follow the record layout, so a field inserted into
    // the record moves these indices.
    EXPECT_EQ(rows[0].ints[0], 25);
    EXPECT_EQ(rows[0].ints[5], 1010500);
    EXPECT_EQ(rows[0].ints[12], 1);
    EXPECT_EQ(rows[0].texts[0], "INV01");
    EXPECT_EQ(q.submission().lastSendResult(), 0);
    // After a taken order the button is off and the price is gone, so a second click cannot repeat
    // the order by accident.
    EXPECT_FALSE(q.cmd_Order().isEnabled());
    EXPECT_TRUE(q.edtprice().text().isEmpty());
    EXPECT_TRUE(Messages().contains("Pelk :  EQUITY LIMIT Order Sent INTRADAY"))
        << Messages().toStdString();
    EXPECT_TRUE(Messages().contains(" SELL 25 @ 101.05 (DAY) for Client INV01"));
    EXPECT_EQ(session::Flags().OrderEntryMode, "QuickOrdEntry");

    // A derivative has no taker here: the fields stay and the message says so.
    const Instrument& future = First(Segment::NseFo, "FX");
    // On a real session the equity and derivative names of NSE are the same text.
    refdata::MarketDisplayNames().NseFo = refdata::MarketDisplayNames().NseEquity;
    // From here the ticket is a derivative. With both display names equal, the exchange box alone
    // no longer tells equity from derivative. The order still has to reach DRORADRQ, with the
    // contract name unchanged in texts[1].
    q.cmbexcode().setText(refdata::MarketDisplayNames().NseEquity);
    // The first six letters of the contract name serve as the product, the length of a name such
    // as FUTIDX. The quantity is one whole lot, and the empty price makes it the market order the
    // message names.
    q.cmbProduct().setText(Q(future.contractName).left(6));
    q.edtSymbol().setText(Q(future.contractName));
    q.edtQty().setText(QString::number(future.lotSize));
    q.edtprice().setText("");
    q.edtInvestorid().setText("INV02");
    q.cmd_Order().setEnabled(true);
    q.cmd_Order_Click();
    EXPECT_TRUE(prompt.messageTexts().isEmpty()) << prompt.messageTexts().join("; ").toStdString();
    ASSERT_EQ(Sent("DRORADRQ").size(), 1u);
    EXPECT_EQ(bus_->Rows("DRORADRQ")[0].texts[1], future.contractName);
    EXPECT_TRUE(Messages().contains("Pelk :  Equity Derivative  MKT Order Sent CARYFWD"));
}

// The order ticket's next order starts with the account the quick order went out for, when the
// account is retained.
TEST_F(QuickWindows, ASentOrderLeavesTheOrderTicketTheRetainedAccountOrNone) {
    uitest::ScriptedPrompt prompt;
    auto& ticket = forms::FormRegistry::Get<frmEQOrderEntry>();
    ticket.ensureLoaded();
    // Both settings run against the same loaded ticket. "OLD" is put in first each time, so that a
    // send that left the box alone would show: retaining must replace it with INV01, not retaining
    // must empty it.
    for (const int retain : {1, 0}) {
        SCOPED_TRACE(retain);
        ticket.InvestorBox()->setText(QStringLiteral("OLD"));
        mdlMain::OrderEntryDefaults().RetainAccountCode = retain;
        frmQOrderEntry& q = Equity("25", "101.05");
        q.cmd_Order_Click();
        EXPECT_EQ(ticket.InvestorBox()->text(), retain == 1 ? "INV01" : "");
    }
}

// The settlement is the user's default where the list holds it, else "INTRADAY", whatever the
// last ticket left in the box.
TEST_F(QuickWindows, TheDefaultsGiveTheUsersSettlementOrIntraday) {
    struct Case {
        const char* product;
        const char* left;
        const char* chosen;
        const char* shown;
    };
    // The third row chooses CARYFWD, which the equity list does not hold, and the fourth chooses
    // nothing; both fall back to INTRADAY. The futures row shows that the same CARYFWD is taken
    // where the product offers it. The values left in the box differ from the expected ones, so an
    // untouched box fails.
    for (const Case& c : {Case{"EQUITY", "INTRADAY", "DELIVERY", "DELIVERY"},
                          Case{"EQUITY", "DELIVERY", "INTRADAY", "INTRADAY"},
                          Case{"EQUITY", "DELIVERY", "CARYFWD", "INTRADAY"},
                          Case{"EQUITY", "DELIVERY", "", "INTRADAY"},
                          Case{"FUTIDX", "INTRADAY", "CARYFWD", "CARYFWD"}}) {
        SCOPED_TRACE(std::string(c.product) + " " + c.chosen);
        frmQOrderEntry& q = Quick();
        q.cmbexcode().setText(refdata::MarketDisplayNames().NseEquity);
        q.cmbProduct().setText(QString::fromLatin1(c.product));
        q.cmbsettype().setText(QString::fromLatin1(c.left));
        // Proves that the box really took the starting value. Were the list to lack it, the case
        // would start from something else and show nothing.
        ASSERT_EQ(q.cmbsettype().Text(), QLatin1String(c.left));
        // DefaultSegment holds the settlement name, the same words as in the settlement box.
        mdlMain::OrderEntryDefaults().DefaultSegment = QString::fromLatin1(c.chosen);
        q.SetDefaultsToForm();
        EXPECT_EQ(q.cmbsettype().Text(), QLatin1String(c.shown));
    }
}

// Nothing subscribes the order topics.
class QuickWindowsNoTaker : public QuickWindows {
protected:
    // SetUp asks this and then leaves the order topics without a subscriber.
    bool RecordOrders() const override { return false; }
};

TEST_F(QuickWindowsNoTaker, AnOrderNobodyTakesIsNotSentAndKeepsTheFields) {
    // Subscriptions last as long as the process, so this test says something only when it runs
    // before the recording tests or in a process of its own. Otherwise it is skipped rather than
    // failed.
    if (OrdersEverRecorded()) {
        GTEST_SKIP() << "an earlier test of this process subscribed the order topics";
    }
    uitest::ScriptedPrompt prompt;
    frmQOrderEntry& q = Equity("25", "101.05");
    q.cmd_Order_Click();
    // Zero means somebody took the order, any other result that nobody did. On that path the
    // button stays enabled, the price stays, and no sent record is kept that a later price warning
    // could send again.
    EXPECT_NE(q.submission().lastSendResult(), 0);
    EXPECT_TRUE(Messages().contains("EQUITY LIMIT  Order Not Sent  INTRADAY"))
        << Messages().toStdString();
    EXPECT_TRUE(q.cmd_Order().isEnabled());
    EXPECT_EQ(q.edtprice().text(), "101.05");
    EXPECT_FALSE(q.submission().hasSentRecord());
}

// Covers the answer to a price warning: the order sent first is kept and goes out again on Yes,
// whatever the boxes show by then.
TEST_F(QuickWindows, APriceWarningYesResendsTheSentRecordAndNoSendsNothing) {
    uitest::ScriptedPrompt prompt;
    mdlMain::OrderEntryDefaults().RetainAccountCode = 1;
    frmQOrderEntry& q = Equity("10", "100.50");
    q.cmd_Order_Click();
    ASSERT_EQ(Sent("EQORADRQ").size(), 1u);
    // The boxes change after the send: the re-send must not pick them up.
    q.edtQty().setText("99");
    q.edtprice().setText("");
    prompt.answerMessage(vbYes);
    // Code -100 is the one that asks whether to go on with the price. The call shows the question
    // and re-sends before it returns, so the answer has to be queued beforehand.
    q.UpdateQuickPriceRecToForm(-100);
    ASSERT_TRUE(bus_->WaitFor("EQORADRQ", 2, std::chrono::milliseconds(500)));
    auto rows = bus_->Rows("EQORADRQ");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(prompt.calls().back().text, "Price voildated Are you sure you want to continue?");
    EXPECT_EQ(prompt.calls().back().title, "Pelk Kvo");
    // The expected second row is the first with a single number changed: ints[13] falls from 1 to
    // 0. Quantity 99 and the empty price in the boxes must not show up anywhere.
    std::vector<int32_t> expected = rows[0].ints;
    expected[13] = 0;
    EXPECT_EQ(rows[1].ints, expected);
    EXPECT_EQ(rows[1].texts, rows[0].texts);
    EXPECT_FALSE(q.submission().priceOverride());
    // No sends nothing and leaves no override for the next order.
    prompt.answerMessage(vbNo);
    q.UpdateQuickPriceRecToForm(-100);
    EXPECT_EQ(bus_->Rows("EQORADRQ").size(), 2u);
    EXPECT_FALSE(q.submission().priceOverride());
    Equity("10", "100.50");
    q.cmd_Order_Click();
    ASSERT_TRUE(bus_->WaitFor("EQORADRQ", 3, std::chrono::milliseconds(500)));
    // A new order carries 1 here again, so the override of the re-send has not stuck to the
    // window.
    EXPECT_EQ(bus_->Rows("EQORADRQ")[2].ints[13], 1);
    // Any other code empties the boxes unless the symbol is retained; the investor stays.
    q.edtSymbol().setText("ABC (EQ)");
    q.UpdateQuickPriceRecToForm(0);
    EXPECT_TRUE(q.edtSymbol().text().isEmpty());
    EXPECT_FALSE(q.edtInvestorid().text().isEmpty());
}

TEST_F(QuickWindows, KeysStepTypeAndTakeShortcuts) {
    // Twenty-six "0|" pairs, one per letter from A to Z, so the digit of a letter sits at twice
    // its index: C is letter 2 and its digit is at position 4. Digit 3 means a quantity of 1000,
    // and 0 means the letter has no shortcut.
    QString shortcuts = QString("0|").repeated(26);
    shortcuts.replace(4, 1, "3");  // C: 1000
    mdlMain::OrderEntryDefaults().QuantityShortcuts = shortcuts;
    mdlMain::OrderEntryDefaults().WorkingIncrementQty = 100;
    frmQOrderEntry& q = Equity("50", "10.00");
    q.edtQty().setFocus();
    q.edtQty().setText("50");
    // One step down from 50 with an increment of 100 would be -50; the box stops at 0. The step up
    // then starts from 0 and gives 100.
    QTest::keyClick(&q.edtQty(), Qt::Key_Down);
    EXPECT_EQ(q.edtQty().text(), "0");
    QTest::keyClick(&q.edtQty(), Qt::Key_Up);
    EXPECT_EQ(q.edtQty().text(), "100");
    QTest::keyClick(&q.edtQty(), Qt::Key_C);
    EXPECT_EQ(q.edtQty().text(), "1000");
    // B is mapped to 0, so the key neither changes the quantity nor types a letter into the box.
    QTest::keyClick(&q.edtQty(), Qt::Key_B);
    EXPECT_EQ(q.edtQty().text(), "1000");
    q.edtprice().setFocus();
    q.edtprice().setText("10.00");
    // The price moves by 0.05 for each key press and keeps two decimals.
    QTest::keyClick(&q.edtprice(), Qt::Key_Up);
    EXPECT_EQ(q.edtprice().text(), "10.05");
    q.edtprice().setText("12");
    q.edtprice().setCursorPosition(2);
    QTest::keyClicks(&q.edtprice(), ".5");
    EXPECT_EQ(q.edtprice().text(), "12.5");
    // A second point, a letter and a sign are simply not typed; the digit after them is.
    const QString side = q.cmd_Order().text();
    QTest::keyClicks(&q.edtprice(), ".,a-7");
    EXPECT_EQ(q.edtprice().text(), "12.57");
    EXPECT_EQ(q.cmd_Order().text(), side) << "'-' in a price being typed is no side key";
    // Pastes are taken whole or not at all; a price whose 10000-fold passes 32 bits never is.
    q.edtprice().clear();
    // A price is held in 32 bits as ten-thousandths: 214749 times 10000 is 2147490000, above
    // 2147483647, while 214748 would still fit. A grouping comma or a sign also refuses the whole
    // text, so the box is never left with a part of it.
    for (const char* refused : {"not a number", "214749", "1,234.50", "-5"}) {
        q.edtprice().insert(QLatin1String(refused));
        EXPECT_TRUE(q.edtprice().text().isEmpty()) << refused;
    }
    q.edtprice().insert("1234.05");
    EXPECT_EQ(q.edtprice().text(), "1234.05");
    q.edtQty().clear();
    // Above 2147483647, the largest 32-bit quantity, so the paste is refused whole.
    q.edtQty().insert("3000000000");
    EXPECT_TRUE(q.edtQty().text().isEmpty());
    // "-" switches to sell, "+" back to buy; Escape hides the window.
    q.edtSymbol().setFocus();
    // In the symbol box the sign keys choose the side, whereas in a price being typed, as tested
    // above, they do not.
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Minus);
    EXPECT_EQ(q.cmd_Order().text(), "Sell &Order");
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Plus);
    EXPECT_EQ(q.cmd_Order().text(), "Buy &Order");
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Escape);
    // Escape hides the window and leaves it loaded, so its contents are there at the next showing.
    EXPECT_FALSE(q.Visible());
    EXPECT_TRUE(q.isLoaded());
}

// Types a symbol letter by letter and takes it from the drop-down, first by narrowing and then by
// the arrow keys alone.
TEST_F(QuickWindows, TheSymbolListFillsOnTheFirstLetterAndTheNextOnesMoveInIt) {
    frmQOrderEntry& q = Equity("", "");
    const QString symbol = Q(First(Segment::NseEquity).symbol);
    q.edtSymbol().clear();
    q.edtSymbol().setFocus();
    QTest::keyClicks(&q.edtSymbol(), symbol.left(1).toLower());
    ASSERT_TRUE(q.lstDisp().isVisible());
    EXPECT_GT(q.lstDisp().ListCount(), 1);
    // Together with the first letter this makes four typed letters, and the selected row must
    // begin with those four. The first letter was typed in lower case, so the search does not
    // depend on case there.
    QTest::keyClicks(&q.edtSymbol(), symbol.mid(1, 3));
    // Rows are numbered from 1, so a number above 0 means that a row is selected.
    const int item = q.lstDisp().SelectedItem();
    ASSERT_GT(item, 0);
    EXPECT_TRUE(q.lstDisp().ItemText(item).startsWith(symbol.left(4)));
    // Enter replaces the typed letters with the whole row, series in brackets included, which is
    // the form the order check demands.
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Return);
    EXPECT_TRUE(q.edtSymbol().text().startsWith(symbol.left(4)));
    EXPECT_TRUE(q.edtSymbol().text().endsWith(")"));
    EXPECT_FALSE(q.lstDisp().isVisible());
    // By the keys alone: Down enters the list on its match, the next Down takes the row after.
    q.edtSymbol().clear();
    QTest::keyClicks(&q.edtSymbol(), symbol.left(1));
    ASSERT_GT(q.lstDisp().ListCount(), 1);
    // The match is already selected while typing goes on. The first Down must leave it where it
    // is; only the second moves on by one. Otherwise the best match would be skipped by anyone
    // using the keys.
    const int first = q.lstDisp().SelectedItem();
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Down);
    EXPECT_EQ(q.lstDisp().SelectedItem(), first);
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Down);
    ASSERT_EQ(q.lstDisp().SelectedItem(), first + 1);
    const QString second = q.lstDisp().ItemText(first + 1);
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Return);
    EXPECT_EQ(q.edtSymbol().text(), second);
}

// Leaving the symbol box empty, or with the product alone, puts its prompt back; a symbol
// stays. The order just sent empties the box, and the prompt was gone until the next log-on.
TEST_F(QuickWindows, LeavingAnEmptySymbolBoxPutsItsPromptBack) {
    frmQOrderEntry& q = Equity("", "");
    const QString symbol = Q(First(Segment::NseEquity).symbol) + " (EQ)";
    const struct {
        QString left;
        QString shown;
    } cases[] = {{"", "SYMBOL"}, {"  ", "SYMBOL"}, {"EQUITY", "SYMBOL"}, {symbol, symbol}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left.toStdString());
        q.edtSymbol().setText(c.left);
        // The event is sent straight to the box, so the handler runs within the call and the test
        // does not depend on the offscreen platform moving the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(&q.edtSymbol(), &out);
        EXPECT_EQ(q.edtSymbol().text(), c.shown);
    }
}

TEST_F(QuickWindows, TheLookAheadListsGoWhenTheBarHides) {
    // The investor list stays shut while this flag is false, so it has to be set before anything
    // is typed. SetUp does not reset it, which is why the test turns it off again at its end.
    startup::State().IsInvestorMasterLoaded = true;
    mdlLineReader::AppendInvestorRow("AB100", "Asha Rao", "N", "");
    frmQOrderEntry& q = Equity("", "");
    struct Case {
        QLineEdit* box;
        QString typed;
        widgets::LookAheadList* list;
    };
    const Case cases[] = {
        {&q.edtSymbol(), Q(First(Segment::NseEquity).symbol).left(1), &q.lstDisp()},
        {&q.edtInvestorid(), QStringLiteral("A"), &q.lstInvID()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list->objectName().toStdString());
        // The previous round hid the bar, and a list cannot drop from a hidden one. Each round
        // shows the bar, opens one list by typing and then checks that hiding the bar closes it.
        q.show();
        c.box->clear();
        c.box->setFocus();
        QTest::keyClicks(c.box, c.typed);
        ASSERT_TRUE(c.list->isVisible());
        q.hide();
        EXPECT_FALSE(c.list->isVisible());
    }
    startup::State().IsInvestorMasterLoaded = false;
}

// Finds a label of the quick entry by its object name and gives null when there is none; the
// investor test asserts both names it uses before reading them.
QLabel* Label(const frmQOrderEntry& q, const char* name) {
    return q.findChild<QLabel*>(QString::fromLatin1(name));
}

TEST_F(QuickWindows, TheInvestorListOffersTheIdsBeginningWithTheTypedText) {
    startup::State().IsInvestorMasterLoaded = true;
    // Three rows chosen for the filter: "Ab200" differs in case from the typed "AB", XY001 must
    // not match, and the "Y" on Meera Iyer is the flag that turns the name yellow further down.
    mdlLineReader::AppendInvestorRow("AB100", "Asha Rao", "N", "");
    mdlLineReader::AppendInvestorRow("XY001", "Vikram Shah", "N", "");
    mdlLineReader::AppendInvestorRow("Ab200", "Meera Iyer", "Y", "");
    frmQOrderEntry& q = Equity("10", "12.00");
    ASSERT_NE(Label(q, "lbltxtInvName"), nullptr);
    ASSERT_NE(Label(q, "lblInvestName"), nullptr);
    QLineEdit& box = q.edtInvestorid();
    widgets::LookAheadList& list = q.lstInvID();
    // Reads the rows afresh at each call, counting from 1 up to and including ListCount(), the
    // numbering of this list.
    const auto listed = [&] {
        QStringList ids;
        for (int i = 1; i <= list.ListCount(); ++i) {
            ids << list.ItemText(i);
        }
        return ids;
    };
    box.clear();
    box.setFocus();
    QTest::keyClicks(&box, "a#b");  // upper-cased; other characters dropped
    EXPECT_EQ(box.text(), "AB");
    EXPECT_EQ(listed(), QStringList({"AB100", "Ab200"}));  // any case, in master order
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.SelectedItem(), 1);
    Shot(&list, "quick-investor-list.png");
    // The box now holds "ABZ", which no ID begins with, so the list closes instead of staying open
    // and empty.
    QTest::keyClicks(&box, "Z");
    EXPECT_FALSE(list.isVisible());
    // Setting the text from code counts as a change like typing does and opens the list again,
    // with the first match selected.
    box.setText("AB");
    // The list never takes the keyboard: Down enters it on the first match, the next Down moves
    // on, and Enter in the box takes the row reached.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(list.SelectedItem(), 1);
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(list.SelectedItem(), 2);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), "Ab200");
    EXPECT_FALSE(list.isVisible());
    // The button's focus names the investor, yellow for a flagged one.
    q.cmd_Order().setFocus();
    // Sent by hand for the same reason as elsewhere in these tests: the name has to be looked up
    // within this call, whether or not setFocus() had any effect offscreen.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&q.cmd_Order(), &in);
    EXPECT_EQ(Label(q, "lbltxtInvName")->text(), "Meera Iyer");
    EXPECT_EQ(Label(q, "lblInvestName")->text(), "Investor Name");
    EXPECT_TRUE(Label(q, "lbltxtInvName")->styleSheet().contains("255,255,0"));
    q.resize(900, 70);
    Shot(&q, "quick-investor-name.png");
    // Typing again empties the name; an empty box closes the list.
    box.setText("X");
    // The name belongs to the ID that was in the box. It is emptied at the first change, so that
    // it cannot stand beside another investor's ID.
    EXPECT_EQ(Label(q, "lbltxtInvName")->text(), "");
    EXPECT_EQ(listed(), QStringList({"XY001"}));
    box.clear();
    EXPECT_FALSE(list.isVisible());
    // Without an investor master, or for an investor's own log-on, nothing drops down.
    startup::State().IsInvestorMasterLoaded = false;
    // The same text listed two IDs before; now the flag alone keeps the list shut. The investor
    // log-on below is tried with the master loaded again, so that each condition is tested by
    // itself.
    box.setText("AB");
    EXPECT_FALSE(list.isVisible());
    startup::State().IsInvestorMasterLoaded = true;
    session::Session().InvestorLogin = true;
    box.setText("A");
    EXPECT_FALSE(list.isVisible());
    session::Session().InvestorLogin = false;
    startup::State().IsInvestorMasterLoaded = false;
}

// Setting a symbol reports it to the spread chooser together with the caption of the order button,
// from which the side can be told, and a flag that is true for the quick ticket.
TEST_F(QuickWindows, EverySymbolGoesToTheSpreadChooserAsTheQuickTicketsOne) {
    // Stands ready before the symbol is set, since the call is made during setText. Only the last
    // call is compared because building the ticket may already have reported other symbols.
    entrytest::SpreadChooser chooser;
    std::vector<QVariantList>& calls = chooser.calls;
    frmQOrderEntry& q = Equity("", "");
    q.SetasSell();
    q.edtSymbol().setText("FUTIDX-PLKFIFTY-31Dec2026-07Jan2027-SPD");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), QVariantList({QStringLiteral("FUTIDX-PLKFIFTY-31Dec2026-07Jan2027-SPD"),
                                          QStringLiteral("Sell &Order"), true}));
}

TEST_F(QuickWindows, ScreenshotsBuyingAndSelling) {
    frmQOrderEntry& q = Equity("100", "1234.05");
    q.resize(900, 70);
    Shot(&q, "quick-buy.png");
    q.SetasSell();
    q.cmbsettype().setText("DELIVERY");
    // The sell picture is taken after the short sell state has been worked out again for the new
    // side and settlement.
    q.CheckShortSell();
    Shot(&q, "quick-sell.png");
}

// The defaults file: all 28 values and line 2, CR LF, written atomically.
class DefaultsFile : public QuickWindows {
protected:
    QString Path() const { return entry::DefaultsFilePath(); }
    // Gives an empty array for a missing file as well as for an empty one; a test that has to tell
    // them apart asks QFile::exists.
    QByteArray Read() const {
        QFile f(Path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Replaces the whole file. It is opened without text mode, so the CR LF pairs reach the disk
    // exactly as given, which the byte comparisons below need. A failed ASSERT ends only this
    // helper, not the calling test.
    void Write(const QByteArray& bytes) const {
        QFile f(Path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// At 800x600 the workspace between the docked strips and the message centre is some 350 pixels
// high: the whole window fits it, with nothing to scroll, every switch and Save and Close in
// sight.
TEST_F(DefaultsFile, TheWindowFitsALowWorkspaceWithNothingToScroll) {
    const uitest::NarrowWorkspace narrow(QSize(800, 600));
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    // The room is given as a function, so it is worked out from the area's width at the time of
    // asking. It is a process-wide setting and is cleared again at the end of the test.
    forms::FormRegistry::SetWorkspaceRoom(
        [area] { return QRect(0, 30, area->viewport()->width(), 350); });
    auto& set = forms::FormRegistry::Get<frmEntrySet>();
    set.Show();
    const QWidget* frame = set.container();
    EXPECT_TRUE(forms::FormRegistry::WorkspaceRoom().contains(frame->geometry()));
    EXPECT_EQ(set.findChild<QScrollArea*>(), nullptr);
    QList<QWidget*> controls;
    for (QAbstractButton* b : set.findChildren<QAbstractButton*>()) {
        controls.push_back(b);
    }
    for (QComboBox* c : set.findChildren<QComboBox*>()) {
        controls.push_back(c);
    }
    // Guards the loop below: with few or no controls found it would pass without having checked
    // anything.
    ASSERT_GE(controls.size(), 20);
    for (const QWidget* c : controls) {
        // Each control's rectangle is moved into the coordinates of the surrounding frame, as the
        // controls may sit in nested containers with origins of their own.
        const QRect at(c->mapTo(frame, QPoint(0, 0)), c->size());
        EXPECT_TRUE(c->isVisible() && frame->rect().contains(at)) << c->objectName().toStdString();
    }
    forms::FormRegistry::SetWorkspaceRoom(nullptr);
}

TEST_F(DefaultsFile, SaveWritesEveryValueAndTheShortcutsBack) {
    uitest::ScriptedPrompt prompt;
    const QByteArray stored =
        "0|LMT|IOC|DELIVERY|5|25|1|1|0|0|1|1|0|4711|15|10|0|0|0|1|2|0|Close||;|5|3||\r\n"
        "0|3|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|6|\r\n";
    Write(stored);
    auto& set = forms::FormRegistry::Get<frmEntrySet>();
    set.ensureLoaded();
    EXPECT_EQ(mdlMain::OrderEntryDefaults().QuantityShortcuts.left(4), "0|3|");
    EXPECT_EQ(set.AlertPrice(), "5");
    EXPECT_EQ(set.TradeDelimiter(), ";");
    set.cmdSave_Click();
    EXPECT_EQ(prompt.messageTexts().last(), "Defaults configuration updated.");
    EXPECT_EQ(Read().toStdString(), stored.toStdString());
    const QList<QByteArray> lines = Read().split('\n');
    EXPECT_EQ(lines[0].count('|'), 28);
    // Splitting at the line feed leaves the carriage return at the end of the line, so this shows
    // both the closing separator and the CR LF.
    EXPECT_TRUE(lines[0].endsWith("|\r"));
    EXPECT_EQ(mdlMain::OrderEntryDefaults().DefaultOrderType, "LMT");
    EXPECT_EQ(mdlMain::OrderEntryDefaults().AlertQty, "3");
    EXPECT_EQ(mdlMain::OrderEntryDefaults().LockMinutes, 15);
}

// The file a new installation starts with is one the dialog, its shortcut reader and the
// log-on's loader all take, and the dialog's own save writes it back unchanged.
TEST_F(DefaultsFile, TheNewInstallationsFileIsTakenByEveryReader) {
    session::Session().Edition = 4;
    uitest::ScriptedPrompt prompt;
    const auto files = pelk::gen::UserCfgFiles();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files[0].name, "OEDflts.cfg");
    const QByteArray seeded = QByteArray::fromStdString(files[0].text());
    Write(seeded);
    mdlMain::LoadOrderEntryDefaults();
    // A reference to the process-wide record, not a copy, so the shortcuts read when the dialog
    // loads further down are seen through it as well.
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    EXPECT_EQ(d.DefaultOrderType, "LMT");
    EXPECT_EQ(d.DefaultValidity, "DAY");
    EXPECT_EQ(d.WorkingIncrementQty, 1);
    EXPECT_EQ(d.WorkingEquityQty, 1);
    EXPECT_EQ(d.LockMinutes, 30);
    EXPECT_EQ(d.MessageFontSize, 9);
    EXPECT_EQ(d.DerivativeLots, 1);
    EXPECT_EQ(d.AlertPopups, 1);
    auto& set = forms::FormRegistry::Get<frmEntrySet>();
    set.ensureLoaded();
    EXPECT_EQ(d.QuantityShortcuts, QStringLiteral("0|").repeated(26)) << "line 2 read";
    set.cmdSave_Click();
    EXPECT_EQ(prompt.messageTexts().last(), "Defaults configuration updated.");
    EXPECT_EQ(Read().toStdString(), seeded.toStdString());
}

TEST_F(DefaultsFile, SaveRefusesAZeroLockTimeAndTheSeparatorAsDelimiter) {
    uitest::ScriptedPrompt prompt;
    auto& set = forms::FormRegistry::Get<frmEntrySet>();
    set.Show();
    auto* time = set.findChild<QLineEdit*>("edtTime");
    auto* delimiter = set.findChild<QLineEdit*>("edtDelimeter");
    // Zero minutes stops the save before anything is written, so with no file at the start there
    // is still none afterwards.
    time->setText("0");
    set.cmdSave_Click();
    EXPECT_EQ(prompt.messageTexts().last(), "Minutes Cannot be Zero");
    EXPECT_FALSE(QFile::exists(Path()));
    // "|" cannot be typed or pasted into the delimiter box; a comma can, a letter cannot.
    delimiter->setFocus();
    QTest::keyClicks(delimiter, "|");
    EXPECT_TRUE(delimiter->text().isEmpty());
    // Setting the text from code is filtered like typing. A "|" accepted here would add a
    // separator to the line and shift the values after it.
    delimiter->setText("|");
    EXPECT_TRUE(delimiter->text().isEmpty());
    QTest::keyClicks(delimiter, "a");
    EXPECT_TRUE(delimiter->text().isEmpty());
    QTest::keyClicks(delimiter, ",");
    EXPECT_EQ(delimiter->text(), ",");
    // "0010" saves 10.
    time->setText("0010");
    // Index 14 is the lock time. It is written as a number, so the leading zeros are gone: "0010"
    // becomes "10".
    set.cmdSave_Click();
    EXPECT_EQ(Read().split('|')[14], "10");
    // A value holding the separator never reaches the file.
    QString why;
    // Goes round the boxes and hands a bad value to the writer itself. The writer has to refuse
    // the whole list, and the file saved just before keeps its empty value 13.
    QStringList values = set.FileValues();
    values[13] = "A|B";
    EXPECT_FALSE(entry::WriteDefaultsFile(values, "", &why));
    EXPECT_EQ(Read().split('|')[13], "");
    Shot(set.widget(), "entry-defaults.png");
}

TEST_F(DefaultsFile, AMissingOrDamagedFileKeepsTheDefaults) {
    mdlMain::OrderEntryDefaults().DefaultOrderType = "MKT";
    // Marker values that no file would supply: if they survive, the readers changed nothing. First
    // there is no file, then one whose text has no separators.
    mdlMain::OrderEntryDefaults().QuantityShortcuts = "keep";
    auto& set = forms::FormRegistry::Get<frmEntrySet>();
    set.ensureLoaded();
    EXPECT_EQ(mdlMain::OrderEntryDefaults().QuantityShortcuts, "keep");
    Write("garbage without separators");
    set.OEDefaults();
    mdlMain::LoadOrderEntryDefaults();
    EXPECT_EQ(mdlMain::OrderEntryDefaults().DefaultOrderType, "MKT");
}

// Close puts the file back into the boxes: an unsaved tick goes, but an investor's account and
// office ID retention stays ticked and locked as at the first opening.
TEST_F(DefaultsFile, CloseDropsEditsButKeepsTheInvestorsRetention) {
    Write("0|LMT|IOC|DELIVERY|5|25|1|0|0|0|1|1|0|4711|15|10|0|0|0|1|2|0|Close||;|5|3||\r\n" +
          QStringLiteral("0|").repeated(26).toLatin1() + "\r\n");
    for (const bool investor : {false, true}) {
        SCOPED_TRACE(investor ? "investor" : "dealer");
        session::Session().InvestorLogin = investor;
        auto& set = forms::FormRegistry::Get<frmEntrySet>();
        auto& account = *set.findChild<forms::VbCheckBox*>("chkRetainAcCode");
        auto& office = *set.findChild<forms::VbCheckBox*>("ChkRetainOffID");
        // Takes the whole visible state as one tuple, in the order account ticked, account
        // enabled, office ticked, office enabled, office ID box visible, so that two showings
        // compare in one step.
        const auto shown = [&] {
            return std::tuple(account.isChecked(), account.isEnabled(), office.isChecked(),
                              office.isEnabled(),
                              set.findChild<QLineEdit*>("txtOffId")->isVisible());
        };
        set.Show();
        const auto first = shown();
        // For a dealer this reads unticked, enabled, unticked, enabled, visible; for an investor
        // each value is the opposite.
        EXPECT_EQ(first, std::tuple(investor, !investor, investor, !investor, !investor));
        if (!investor) {
            // Only the dealer can make this edit, since the box is locked for an investor. It must
            // be gone after Escape and a second showing.
            office.setChecked(true);
        }
        QTest::keyClick(set.widget(), Qt::Key_Escape);
        EXPECT_FALSE(set.widget()->isVisible());
        set.Show();
        EXPECT_EQ(shown(), first);
        // The investor round has to start with a first opening under the new log-on, so the dialog
        // is destroyed rather than shown again.
        forms::FormRegistry::DestroyAll();
    }
    session::Session().InvestorLogin = false;
}

TEST_F(DefaultsFile, TheExchangeRulesRebuildTheLists) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    auto& set = forms::FormRegistry::Get<frmEntrySet>();
    set.Show();
    auto& exchange = *set.findChild<forms::VbComboBox*>("cmbExchange");
    auto& type = *set.findChild<forms::VbComboBox*>("cmbOrderType");
    auto& validity = *set.findChild<forms::VbComboBox*>("cmbTimeInforce");
    auto& segment = *set.findChild<forms::VbComboBox*>("cmbCashMargin");
    // Rows of these combo boxes are counted from 0, unlike those of the look-ahead lists, which
    // start at 1.
    const auto items = [](forms::VbComboBox& c) {
        QStringList l;
        for (int i = 0; i < c.ListCount(); ++i) {
            l << c.List(i);
        }
        return l;
    };
    // The lists hang together: the exchange rebuilds the order types and the validities, and on
    // the second RIX market the order type rebuilds the validities in turn. Each step below starts
    // from what the one before left, so the order of the lines belongs to the test.
    exchange.setText(n.BseEquity);
    EXPECT_EQ(items(validity), QStringList({"IOC", "DAY", "GTS"}));
    EXPECT_EQ(validity.Text(), "IOC");
    exchange.setText(n.RixSecond);
    EXPECT_EQ(items(type), QStringList({"LMT", "MKT", "STPMKT", "STPLMT"}));
    type.setText("MKT");
    EXPECT_EQ(items(validity), QStringList({"PFRC", "PFRK", "FOK", "MFL"}));
    exchange.setText(n.RixFirst);
    EXPECT_EQ(items(type), QStringList({"LMT", "MKT"}));
    EXPECT_EQ(type.Text(), "MKT");  // kept, so a save never stores an empty order type
    EXPECT_EQ(validity.Text(), "DAY");
    exchange.setText(n.Mcx);
    EXPECT_EQ(items(segment), QStringList({"CARYFWD", "INTRADAY"}));
    exchange.setText(n.Ncd);
    EXPECT_EQ(validity.Text(), "GTD");
}

TEST_F(DefaultsFile, TheShortcutDialogKeepsOtherKeysAndWritesBothLines) {
    uitest::ScriptedPrompt prompt;
    Write(
        "0|LMT|IOC|DELIVERY|5|25|1|1|0|0|1|1|0|OFF7|15|10|0|0|0|1|2|0|LTP||;|5|3||\r\n"
        "3|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|6|\r\n");
    mdlMain::LoadOrderEntryDefaults();
    auto& map = forms::FormRegistry::Get<frmMappingQty>();
    map.Show();
    map.Form_Activate();
    // Its top edge lies its own height below the top of the screen.
    EXPECT_EQ(map.frameGeometry().top() - map.screen()->geometry().top(),
              map.frameGeometry().height());
    EXPECT_EQ(map.cmbKey().Text(), "A");
    EXPECT_EQ(map.cmbQuantity().Text(), "1000");
    EXPECT_TRUE(map.cmdApply().isEnabled());
    map.cmbKey().setText("B");
    map.cmbQuantity().setText("100000");
    // Apply takes the change into the dialog's mapping; going to A and back does not lose it. The
    // file is written on closing, through Command1_Click below.
    map.cmdApply_Click();
    EXPECT_EQ(prompt.messageTexts().last(), "Quantity - Shortcut Key Change saved.");
    map.cmbKey().setText("A");
    EXPECT_EQ(map.cmbQuantity().Text(), "1000");
    map.cmbQuantity().setListIndex(0);
    map.cmdApply_Click();
    EXPECT_EQ(prompt.messageTexts().last(), "Select quantity for this shortcut.");
    Shot(map.widget(), "entry-shortcuts.png");
    ASSERT_TRUE(map.Command1_Click());
    const QList<QByteArray> lines = Read().split('\n');
    // Two lines that both end in a line feed split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].count('|'), 28);
    // A keeps 3, B has become 5 for 100000, and the 6 of Z is untouched although the dialog never
    // showed that key.
    EXPECT_EQ(QString::fromLatin1(lines[1]),
              "3|5|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|6|\r");
    EXPECT_EQ(mdlMain::OrderEntryDefaults().QuantityShortcuts,
              "3|5|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|6|");
    EXPECT_FALSE(map.Visible());
}

// A key picked and left without Apply is gone at the next showing: the dialog shows the saved
// mapping, as at its first showing.
TEST_F(DefaultsFile, TheShortcutDialogShowsTheSavedMappingAgainAfterClose) {
    uitest::ScriptedPrompt prompt;
    const QByteArray lineOne =
        "0|LMT|IOC|DELIVERY|5|25|1|1|0|0|1|1|0|OFF7|15|10|0|0|0|1|2|0|LTP||;|5|3||\r\n";
    struct Case {
        QByteArray lineTwo;
        QString key;
        QString quantity;
    };
    // Without any mapping the dialog opens with both boxes empty and Apply disabled. In the second
    // case the first two letters have none, so it opens on C with 1000.
    const Case cases[] = {
        {"0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|\r\n", "", ""},
        {"0|0|3|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|\r\n", "C", "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineTwo.toStdString());
        Write(lineOne + c.lineTwo);
        mdlMain::LoadOrderEntryDefaults();
        auto& map = forms::FormRegistry::Get<frmMappingQty>();
        map.Show();
        map.Form_Activate();
        EXPECT_EQ(map.cmbKey().Text(), c.key);
        EXPECT_EQ(map.cmbQuantity().Text(), c.quantity);
        // V with 100000 is picked and not applied. The close must neither keep it for the next
        // showing nor make the dialog open on V.
        map.cmbKey().setText("V");
        map.cmbQuantity().setText("100000");
        ASSERT_TRUE(map.Command1_Click());
        map.Show();
        map.Form_Activate();
        EXPECT_EQ(map.cmbKey().Text(), c.key);
        EXPECT_EQ(map.cmbQuantity().Text(), c.quantity);
        EXPECT_EQ(map.cmdApply().isEnabled(), !c.key.isEmpty());
        ASSERT_TRUE(map.Command1_Click());
    }
}

// Only the user's own close writes the file: the program unloading the dialog, shown or
// hidden, at a log-off or a quit leaves the installation's defaults as they were stored.
TEST_F(DefaultsFile, TheShortcutDialogWritesOnlyWhenTheUserClosesIt) {
    uitest::ScriptedPrompt prompt;
    const QByteArray stored =
        "0|LMT|IOC|DELIVERY|5|25|1|1|0|0|1|1|0|OFF7|15|10|0|0|0|1|2|0|LTP||;|5|3||\r\n"
        "3|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|6|\r\n";
    struct Case {
        const char* what;
        bool shown;
        bool quitting;
    };
    for (const Case& c : {Case{"hidden, log-off", false, false},
                          Case{"shown, log-off", true, false}, Case{"hidden, quit", false, true}}) {
        SCOPED_TRACE(c.what);
        Write(stored);
        mdlMain::LoadOrderEntryDefaults();
        auto& map = forms::FormRegistry::Get<frmMappingQty>();
        map.Show();
        map.Form_Activate();
        map.cmbKey().setText("B");
        map.cmbQuantity().setText("100");
        map.cmdApply_Click();
        // The change has been applied but not closed by the user: hiding is not a close, so the
        // file still holds the stored text.
        if (!c.shown) {
            map.Hide();
        }
        // The next user's session holds other defaults than the ones stored.
        mdlMain::OrderEntryDefaults().EquityOrderQty = 99;
        // Process-wide, so it is set for the unload alone and taken back right after. The 99 set
        // above differs from the stored value; any write during the unload would show in the byte
        // comparison.
        forms::FormRegistry::SetQuitting(c.quitting);
        EXPECT_TRUE(map.unloadForm());
        forms::FormRegistry::SetQuitting(false);
        EXPECT_EQ(Read().toStdString(), stored.toStdString());
        EXPECT_FALSE(forms::FormRegistry::Exists<frmMappingQty>());
    }
    // The close box of the shown dialog is the user's Close: it keeps what he applied.
    Write(stored);
    mdlMain::LoadOrderEntryDefaults();
    auto& map = forms::FormRegistry::Get<frmMappingQty>();
    map.Show();
    map.Form_Activate();
    map.cmbKey().setText("B");
    map.cmbQuantity().setText("100");
    map.cmdApply_Click();
    // The close box is answered with false: the dialog is not unloaded but hidden, after its
    // mapping has been written. B now holds 2, the digit for 100.
    EXPECT_FALSE(map.unloadForm(forms::UnloadMode::ControlMenu));
    EXPECT_FALSE(map.Visible());
    EXPECT_EQ(QString::fromLatin1(Read().split('\n')[1]),
              "3|2|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|6|\r");
}

TEST_F(QuickWindows, ThePreviewAsksUnlessTheOrderIsAConfirmedResend) {
    uitest::ScriptedPrompt prompt;
    mdlMain::OrderEntryDefaults().OrderPreview = 1;
    frmOrderPreview::Values v{"M&M (EQ)", 0, 150, "0.00", "DAY", "INV01", "MKT", 0, false};
    // Confirm() does not return until the dialog is closed, so the handler that looks at it and
    // presses a button has to be registered before the call. A click on Cancel makes Confirm()
    // give false, one on Send true.
    prompt.onModal([this](forms::FormBase& f) {
        auto& p = static_cast<frmOrderPreview&>(f);
        // A label takes a single "&" as the mark of a shortcut letter and would swallow it. It is
        // doubled so that the reader sees "M&M".
        EXPECT_EQ(p.Value(frmOrderPreview::Line::Symbol).text(), "M&&M (EQ)");
        EXPECT_EQ(p.Value(frmOrderPreview::Line::Price).text(), "MKT");
        Shot(p.widget(), "order-preview.png");
        p.cmdCancel_Click();
    });
    EXPECT_FALSE(frmOrderPreview::Confirm(v));
    prompt.onModal([](forms::FormBase& f) { static_cast<frmOrderPreview&>(f).cmdSend_Click(); });
    v.price = 101.5;
    EXPECT_TRUE(frmOrderPreview::Confirm(v));
    // The re-send after Yes to a price warning goes without a preview.
    const size_t modals = prompt.calls().size();
    mdlMain::EntryShared().ProceedWithOrder = true;
    v.priceConfirmedResend = true;
    EXPECT_TRUE(frmOrderPreview::Confirm(v));
    EXPECT_EQ(prompt.calls().size(), modals);
    // With the preview off the caller's own flag decides.
    v.priceConfirmedResend = false;
    // With the preview off Confirm() passes on ProceedWithOrder as it stands, here false. The
    // resend flag is cleared too, so that it cannot decide the outcome.
    mdlMain::OrderEntryDefaults().OrderPreview = 0;
    mdlMain::EntryShared().ProceedWithOrder = false;
    EXPECT_FALSE(frmOrderPreview::Confirm(v));
    EXPECT_EQ(prompt.calls().size(), modals);
}

// Rows one caller hides stay hidden only for that showing: the next preview starts whole.
TEST_F(QuickWindows, EachPreviewStartsWithEveryRowAndTheBoardRoadHidesTwoLines) {
    uitest::ScriptedPrompt prompt;
    mdlMain::OrderEntryDefaults().OrderPreview = 1;
    const char* twoLines[] = {"lblOrderType",    "Label3", "edtOrderType",
                              "lblDisclosedQty", "Label6", "edtDisclosedQty"};
    QStringList hidden;
    QString orderTypeShown;
    // Runs while the preview is open, notes which named labels are hidden and what the order type
    // says, then cancels. isVisibleTo() asks about the label's own state within the dialog,
    // whether or not the dialog itself is on the screen.
    const auto lookAndCancel = [&](forms::FormBase& f) {
        hidden.clear();
        orderTypeShown =
            static_cast<frmOrderPreview&>(f).Value(frmOrderPreview::Line::OrderType).text();
        for (QLabel* l : f.widget()->findChildren<QLabel*>()) {
            if (!l->isVisibleTo(f.widget()) && !l->objectName().isEmpty()) {
                hidden << l->objectName();
            }
        }
        // Both name lists are sorted before the comparison, since the order in which the labels
        // are found says nothing about the rows.
        hidden.sort();
        static_cast<frmOrderPreview&>(f).cmdCancel_Click();
    };
    prompt.onModal(lookAndCancel);
    entry::PreviewFields board;
    board.OrderType = QStringLiteral("0");
    board.HideOrderTypeAndDisclosed = true;
    EXPECT_FALSE(entry::Services().Preview(board));
    EXPECT_EQ(orderTypeShown, "0");
    QStringList expected;
    for (const char* name : twoLines) {
        expected << QLatin1String(name);
    }
    expected.sort();
    EXPECT_EQ(hidden, expected);
    // The next caller, the main entry window, shows all eight rows with its own values.
    frmOrderPreview::Values v{"ABC (EQ)", 10, 5, "50.00", "DAY", "INV01", "LMT", 0, false};
    // Registered once more for the second dialog. The same handler clears its list first, so
    // nothing is left over from the board's preview.
    prompt.onModal(lookAndCancel);
    EXPECT_FALSE(frmOrderPreview::Confirm(v));
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
    // A book's hand-over hides the lines on the loaded dialog; Send ends that too.
    auto& preview = forms::FormRegistry::Get<frmOrderPreview>();
    preview.Value(frmOrderPreview::Line::OrderType).hide();
    prompt.onModal([](forms::FormBase& f) { static_cast<frmOrderPreview&>(f).cmdSend_Click(); });
    EXPECT_TRUE(frmOrderPreview::Confirm(v));
    // The dialog is closed by now, so isVisible() would be false for every row; isVisibleTo()
    // shows that the hidden line is back. The symbol row reads "Symbol" again instead of the last
    // order's symbol.
    EXPECT_TRUE(preview.Value(frmOrderPreview::Line::OrderType).isVisibleTo(preview.widget()));
    EXPECT_EQ(preview.Value(frmOrderPreview::Line::Symbol).text(), "Symbol");
}

TEST_F(QuickWindows, TraderLimitsShowTheLastRecordAsItsTitlesSay) {
    session::Session().Edition = 4;
    auto& t = forms::FormRegistry::Get<frmTraderLmit>();
    t.Show();
    EXPECT_TRUE(t.rows().maxBuy.value->text().isEmpty());
    // The request returns false when nothing takes it, and the rows stay empty until a record is
    // handed in.
    EXPECT_FALSE(t.TradeLimit());  // nothing takes the request here
    frmTraderLmit::Values v;
    v.maxQtyPerOrder = 5000;
    v.maxQtyPerDay = 90000;
    v.cumOrderQty = 2;
    v.maxOrderValue = "500";
    v.maxDayValue = "5000000";
    v.maxBuy = "500";
    v.maxSell = "15";
    v.maxNet = "123450000";
    v.maxGross = "250000000";
    v.cumOrderValue = "10000";
    v.cumBuy = v.cumSell = v.cumNet = v.cumGross = "0";
    t.PopulateTraderLmt(v);
    // Exposures come in ten-thousandths and are shown without trailing zeros: 500 gives 0.05, 15
    // gives 0.0015 and 123450000 gives 12345. The order value is shown as it came, so the same
    // "500" stays 500 there.
    EXPECT_EQ(t.rows().maxBuy.value->text(), "0.05");
    EXPECT_EQ(t.rows().maxSell.value->text(), "0.0015");
    EXPECT_EQ(t.rows().maxNet.value->text(), "12345");
    EXPECT_EQ(t.rows().maxOrderValue.value->text(), "500");
    EXPECT_EQ(t.rows().maxQtyPerOrder.value->text(), "5000");
    EXPECT_EQ(t.findChild<QLabel*>("lblmaxbuytrdvalpd")->text(), "Buy Exposure");
    // Rows 11 to 14 are filled but not seen in this edition; every row shown holds its text.
    EXPECT_FALSE(t.findChild<QLabel*>("lbldperoddQty")->isVisible());
    EXPECT_FALSE(t.findChild<QLabel*>("lblmaxordvalpd")->isVisible());
    // A very long negative amount, 17 digits before the division, to see whether the widest text
    // still fits.
    v.maxNet = "-92233720368547758";
    t.PopulateTraderLmt(v);
    for (QLabel* label : t.widget()->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            // Compares the room inside each visible label with the width of its text in its own
            // font; a smaller room would cut off digits of a limit without any sign.
            EXPECT_GE(label->contentsRect().width(),
                      label->fontMetrics().horizontalAdvance(label->text()))
                << label->objectName().toStdString();
        }
    }
    Shot(t.widget(), "trader-limit.png");

    // A record taken from the road reaches the open window.
    notification::TraderLimitItem item;
    item.raw.OrderQtyLimit = 7000;
    item.raw.CumOrderQty = 30000;
    // The texts are laid over the record from the field at this offset onward, so texts[0] lands
    // in MaxOrderValue, as the 750 checked below confirms.
    item.firstText = offsetof(pelk::records::TraderLimitRowRec, MaxOrderValue);
    item.texts.assign(11, QStringLiteral("0"));
    item.texts[0] = QStringLiteral("750");
    // The item is moved into the queue and must not be read afterwards. DispatchNotify() then
    // takes it out and fills the open window before it returns, so the checks need no waiting.
    notification::Road().UITRDLMIT.push(std::move(item));
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(t.rows().maxQtyPerOrder.value->text(), "7000");
    EXPECT_EQ(t.rows().maxOrderValue.value->text(), "750");
    // Small and negative amounts keep their sign and their leading zeros: -15 becomes -0.0015, not
    // -0.15.
    EXPECT_EQ(frmTraderLmit::TenThousandths("-15"), "-0.0015");
    EXPECT_EQ(frmTraderLmit::TenThousandths("25000"), "2.5");
}

}  // namespace
