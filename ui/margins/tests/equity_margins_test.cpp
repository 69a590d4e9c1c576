// The equity margins window offscreen: amounts and keys, rows from the notification road, the
// short-sell view, Refresh without an investor, and screenshots of both views.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include <cstddef>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "margins/MarginSubscriptions.h"
#include "margins/frmEquityMargins.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/queries.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;
using R = rec::EquityMarginRowRec;

// A reply in a test's terms. The amounts are decimal texts, as the road holds them after its
// division, so "24512.5" is what the grid will format. Key and product together tell one row from
// another here: the same key with products 1 and 3 makes two rows.
struct Entry {
    const char* key;
    const char* symbol;
    int32_t product;
    int32_t buyQty, sellQty;
    const char *buyValue, *sellValue, *marginHeld, *shortSellMargin;
    // Last and defaulted, so that a reply without unsettled shares can leave it out.
    int32_t unsettledQty = 0;
};

// One reply as the road copies it: amounts already divided by 10000.
void Deliver(const Entry& e) {
    // The exchange is 0 in every reply made here and shows as "NSE", so rows can differ by key and
    // product alone.
    notification::EquityMarginItem item;
    item.raw.Exchange = 0;
    item.raw.Segment = e.product;
    item.raw.BuyQty = e.buyQty;
    item.raw.SellQty = e.sellQty;
    item.raw.UnsettledQty = e.unsettledQty;
    // The texts begin at the record's UniqueKey field, which is why the key leads the list below.
    item.firstText = offsetof(R, UniqueKey);
    // Product 3 is the one the grid names DELIVERY; it alone gets a tenth text other than "0".
    const bool shortSell = e.product == 3;
    // The order is fixed by position: a text left out would move the later ones into the wrong
    // columns. The short-sell margin goes in twice, as the eleventh and the fourteenth text.
    item.texts = {QString::fromLatin1(e.key),
                  QStringLiteral("EQ"),
                  QString::fromLatin1(e.symbol),
                  QString::fromLatin1(e.buyValue),
                  QString::fromLatin1(e.sellValue),
                  QString::fromLatin1(e.marginHeld),
                  QStringLiteral("0"),
                  QStringLiteral("0"),
                  QStringLiteral("0"),
                  QString::fromLatin1(shortSell ? "52310.25" : "0"),
                  QString::fromLatin1(e.shortSellMargin),
                  QStringLiteral("0"),
                  QStringLiteral("0"),
                  QString::fromLatin1(e.shortSellMargin)};
    // The item must be in the queue before the dispatch, which empties it within the call. The
    // tests can therefore read the grid as soon as Deliver returns.
    notification::Road().UIEQMARDETP.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

// There is no tear-down here, so the registry's window and its rows live on from one test to the
// next. A test that needs a new window destroys all forms first, and one that counts rows empties
// the table first.
class EquityMargins : public ::testing::Test {
protected:
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        // The process id in the name keeps test runs going on at the same time out of each other's
        // settings.
        session::Session().ConfigFolder =
            QDir::tempPath() +
            QStringLiteral("/margins_cfg_%1_").arg(QCoreApplication::applicationPid());
        QDir().mkpath(session::Session().ConfigFolder);
    }

    // Reads by field name, so a change in the column order does not disturb the checks. The value
    // comes back as the text stored in the table, already grouped and rounded.
    static QString Cell(grid::DataGrid& g, int row, const char* field) {
        return g.table().value(row, g.table().fieldIndex(QString::fromLatin1(field))).toString();
    }
    // The size is fixed to make pictures comparable, and 50 ms of events let the layout and
    // painting finish before the grab. The result of the save is not checked: the picture is for
    // looking at, not a condition of the test.
    static void Shot(QWidget& w, const char* file) {
        w.resize(1100, 300);
        w.show();
        uitest::ProcessEventsFor(50);
        w.grab().save(QDir::current().absoluteFilePath(QString::fromLatin1(file)));
    }

    // Answers the message boxes, which would otherwise wait for a person. It is new for each test,
    // so the recorded calls start empty.
    uitest::ScriptedPrompt prompt_;
};

TEST_F(EquityMargins, AmountsAndRowKeys) {
    // Two decimals with thousands separators, the sign kept: 1234.5678 rounds to 1,234.57. A text
    // that is no number comes back unchanged.
    const std::pair<const char*, const char*> amounts[] = {
        {"123.4567", "123.46"},     {"1234.5678", "1,234.57"},       {"0", "0.00"},
        {"-98765.4", "-98,765.40"}, {"1234567.891", "1,234,567.89"}, {"n/a", "n/a"},
    };
    for (const auto& [in, out] : amounts) {
        EXPECT_EQ(margins::MarginAmount(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    }
    // The key is trimmed and put in upper case, then both numbers are appended as digits: " xyz9 "
    // with 0 and 1 gives XYZ9, 0, 1.
    EXPECT_EQ(margins::MarginRowKey(QStringLiteral(" xyz9 "), 0, 1), QStringLiteral("XYZ901"));
    EXPECT_EQ(margins::MarginRowKey(QStringLiteral("1000023"), 3, 0), QStringLiteral("100002330"));
}

TEST_F(EquityMargins, RepliesAddOrReplaceRowsAndTheShortSellViewKeepsShortSellMargins) {
    auto& w = forms::FormRegistry::Get<frmEquityMargins>();
    w.ensureLoaded();
    grid::DataGrid& g = *w.grdEqMargin();
    // Closing and opening the table drops rows left by an earlier test; the count of four below
    // relies on it.
    g.table().close();
    g.table().open();
    Deliver({"1000023", "PLKSTEEL", 1, 100, 40, "24512.5", "9810.0", "3676.875", "0"});
    // Same key and product as the reply before, so it replaces that row, and the buy quantity goes
    // from 100 to 150.
    Deliver({"1000023", "PLKSTEEL", 1, 150, 40, "36768.75", "9810.0", "5515.3125", "0"});
    Deliver({"1000045", "NOVAPOWER", 1, 0, 300, "0", "61344.0", "12268.8", "0"});
    // The key of the row before with another product: a row of its own, and the one the short-sell
    // view will keep.
    Deliver({"1000045", "NOVAPOWER", 3, 0, 0, "0", "0", "0", "9201.6", 300});
    Deliver({"1000101", "ZENBANK", 0, 1200, 0, "1734567.891", "0", "260185.18", "0"});
    // Five replies less one replacement. It is an assertion that stops the test, since the cells
    // below are read by row number.
    ASSERT_EQ(g.table().recordCount(), 4);
    EXPECT_EQ(Cell(g, 0, "BQty"), QStringLiteral("150"));  // the second reply's values
    EXPECT_EQ(Cell(g, 0, "BValue"), QStringLiteral("36,768.75"));
    EXPECT_EQ(Cell(g, 0, "MHeld"), QStringLiteral("5,515.31"));
    EXPECT_EQ(Cell(g, 2, "Segment"), QStringLiteral("DELIVERY"));
    EXPECT_EQ(Cell(g, 2, "USQty"), QStringLiteral("300"));
    EXPECT_EQ(Cell(g, 3, "BValue"), QStringLiteral("1,734,567.89"));
    EXPECT_EQ(Cell(g, 0, "Exch"), QStringLiteral("NSE"));
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdExport"))->isEnabled());
    Shot(w, "frmEquityMargins.png");

    // The view narrows the rows the grid shows and leaves the table alone, so the second click
    // brings all four back without a new reply.
    w.cmdShortSell_Click();
    EXPECT_TRUE(w.ShortSellView());
    EXPECT_EQ(g.rowCount(), 1);
    // The button's text names the view the next click leads to, not the present one.
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdShortSell"))->text(),
              QStringLiteral("View EQMargin"));
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdCustomize"))->isEnabled());
    Shot(w, "frmEquityMargins_ShortSell.png");
    w.cmdShortSell_Click();
    EXPECT_EQ(g.rowCount(), 4);
    // Closed with the close box in the short-sell view: opened again, it is as loaded.
    w.Show();
    // The window is put in the short-sell view before closing, so that the reset has something to
    // undo.
    w.cmdShortSell_Click();
    ASSERT_TRUE(w.ShortSellView());
    // Closes the frame around the form, the way the close box does; Hide would not take that road.
    // The reference stays usable, and Show opens the same window again.
    w.container()->close();
    w.Show();
    EXPECT_EQ(g.table().recordCount(), 0);
    EXPECT_FALSE(w.ShortSellView());
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cmdShortSell"))->text(),
              QStringLiteral("View Short Sell"));
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdExport"))->isEnabled());
    auto* print = w.findChild<QPushButton*>(QStringLiteral("cmdprint"));
    EXPECT_FALSE(print->isEnabled());
    // The next answer gives the print button back with the rows.
    Deliver({"1000023", "PLKSTEEL", 1, 100, 40, "24512.5", "9810.0", "3676.875", "0"});
    EXPECT_TRUE(print->isEnabled());
    w.Hide();
}

TEST_F(EquityMargins, RefreshWithoutAnInvestorAsksForOneAndEmptiesTheGrid) {
    auto& w = forms::FormRegistry::Get<frmEquityMargins>();
    w.ensureLoaded();
    // Puts a row in the grid, so that the emptying below can be seen to happen.
    Deliver({"1000023", "PLKSTEEL", 1, 100, 40, "24512.5", "9810.0", "3676.875", "0"});
    ASSERT_GT(w.grdEqMargin()->table().recordCount(), 0);
    // Blanks count as no investor.
    w.cmbInvestorID()->setText(QStringLiteral("   "));
    // The answer has to be scripted before the click, because the message is asked while the click
    // is still running.
    prompt_.answerMessage(prompt::vbOK);
    w.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts(), QStringList{QStringLiteral("Enter Investor ID.")});
    // Guards the back() below, which is undefined on an empty list.
    ASSERT_FALSE(prompt_.calls().empty());
    EXPECT_EQ(prompt_.calls().back().title, QStringLiteral("Investor ID field is required"));
    EXPECT_EQ(w.grdEqMargin()->table().recordCount(), 0);
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdrefresh"))->isEnabled());

    // The line trims the box's text: blanks leave the bare label, and " INV0001 " follows it
    // without its spaces.
    EXPECT_EQ(w.PrintInvestorLine(), QStringLiteral("Investor ID :"));
    w.cmbInvestorID()->setText(QStringLiteral(" INV0001 "));
    EXPECT_EQ(w.PrintInvestorLine(), QStringLiteral("Investor ID :INV0001"));

    // Nobody takes the query here: the window is given back at once.
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.cmdrefresh_Click();
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdrefresh"))->isEnabled());
    EXPECT_EQ(notification::PendingQuery(notification::kMargins), 0);

    // With a taker the query goes out and the window waits for the end of kind 7.
    static const bool taken = [] {
        const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
        auto* subscribe = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
        const char* topic = "EQMARQRYQ";
        int32_t id = 78;
        // Returning 0 marks the query as taken. No answer is sent, so the window stays waiting
        // until the test ends the query itself.
        rec::TopicCallback take = [](const char16_t*, const char16_t*, void*, intptr_t) {
            return 0;
        };
        // A missing procedure is caught before the call; a result of 0 means subscribed.
        return subscribe != nullptr && subscribe(&id, &topic, &topic, take) == 0;
    }();
    ASSERT_TRUE(taken);
    w.cmdrefresh_Click();
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdrefresh"))->isEnabled());
    // While a query is out this gives back its kind, and 0 once it has ended.
    EXPECT_EQ(notification::PendingQuery(notification::kMargins), notification::kMargins);
    notification::QueryEnd(notification::kMargins);
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdrefresh"))->isEnabled());
    EXPECT_EQ(notification::PendingQuery(notification::kMargins), 0);
}

// Opening reads both of the window's subscribe flags and clears them; a topic never
// subscribed is subscribed even without them.
TEST_F(EquityMargins, OpeningReadsAndClearsItsSubscribeFlags) {
    // A window kept from an earlier test has already read its flags, so a new one must be built.
    forms::FormRegistry::DestroyAll();
    // One flag at a time, so that the clearing of each is seen apart from the other.
    for (const auto& [menu, logon] : {std::pair{true, false}, std::pair{false, true}}) {
        margins::SubscribeMarks& marks =
            margins::SubscribeMarksOf(modules::MarginWindow::EquityMargins);
        marks.byMenu = menu;
        marks.atLogon = logon;
        // Getting the form is enough: the flags are cleared without loading or showing it.
        forms::FormRegistry::Get<frmEquityMargins>();
        EXPECT_FALSE(marks.byMenu);
        EXPECT_FALSE(marks.atLogon);
        forms::FormRegistry::DestroyAll();
    }
    const auto client = static_cast<int32_t>(notification::NotifyWindow());
    // Without a notify window there is no client to ask about, and the check is left out. Both
    // flags are down by now, so the subscription cannot come from them.
    if (client != 0) {
        forms::FormRegistry::Get<frmEquityMargins>();
        EXPECT_TRUE(notification::MainSubscriptions::Subscribed(client, "UIEQMARDETP"));
    }
}

// A fresh window has no rows and so nothing to print, as after Esc or the log-off's reset.
TEST_F(EquityMargins, AFirstOpeningHasNothingToPrint) {
    forms::FormRegistry::DestroyAll();
    mdlMainGenericCode::Procedures::Call(QStringLiteral("mdlMainGenericCode.fnmniEquityMargins"));
    auto& w = forms::FormRegistry::Get<frmEquityMargins>();
    ASSERT_TRUE(w.Visible());
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdprint"))->isEnabled());
    w.Hide();
}

TEST_F(EquityMargins, TheMainWindowsCommandShowsTheWindowWithAnEmptyInvestorBox) {
    auto& w = forms::FormRegistry::Get<frmEquityMargins>();
    // A leftover investor, which the command must clear when nothing is retained.
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    w.Hide();
    mdlMain::OrderEntryDefaults().RetainAccountCode = 0;
    mdlMain::OrderEntryDefaults().RetainOfficeId = 0;
    mdlMainGenericCode::Procedures::Call(QStringLiteral("mdlMainGenericCode.fnmniEquityMargins"));
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(w.cmbInvestorID()->text().isEmpty());
    // With the account code retained, the box starts with the last investor.
    mdlMain::OrderEntryDefaults().RetainAccountCode = 1;
    mdlMain::retainedAccountCode() = QStringLiteral("INV0007");
    mdlMainGenericCode::Procedures::Call(QStringLiteral("mdlMainGenericCode.fnmniEquityMargins"));
    EXPECT_EQ(w.cmbInvestorID()->text(), QStringLiteral("INV0007"));
    // These defaults are shared by the whole process, so retaining is switched off again for the
    // tests that follow.
    mdlMain::OrderEntryDefaults().RetainAccountCode = 0;
    EXPECT_EQ(w.Caption(), QStringLiteral("Equity Margins"));
    w.Hide();
}

// Opened in a workspace wider than its design, the window widens within the room until its
// last column (the margin band's credits) shows whole beside the others.
TEST_F(EquityMargins, OnAWideScreenEveryColumnShowsWhole) {
    // Holds the workspace at this size for as long as the test runs.
    uitest::NarrowWorkspace workspace(QSize(1366, 768));
    auto& w = forms::FormRegistry::Get<frmEquityMargins>();
    mdlMainGenericCode::Procedures::Call(QStringLiteral("mdlMainGenericCode.fnmniEquityMargins"));
    ASSERT_TRUE(w.Visible());
    uitest::ProcessEventsFor(100);
    grid::DataGrid& g = *w.grdEqMargin();
    const std::vector<int> shown = g.visibleColumns();
    // The last visible column is read with back(), which needs at least one.
    ASSERT_FALSE(shown.empty());
    const int need = g.widthShowing({g.column(shown.back()).caption});
    EXPECT_GE(g.width(), need) << "the last column is cut: " << g.width() << " of " << need;
    QWidget* frame = w.container();
    // Widening must stop at the edge of the room, even when the columns would take more.
    EXPECT_LE(frame->geometry().right(), forms::FormRegistry::WorkspaceRoom().right());
    w.Hide();
}

}  // namespace
