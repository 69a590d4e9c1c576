// The investor trade books: trades delivered through the road's own callback and dispatcher
// into the view that asked, their values, the totals, the split routing, the three grids kept
// alike, the layout file, the two-grid export, the query record and the closing reset.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <limits>
#include <string>

#include "books/InvestorIdBox.h"
#include "books/frmInvestorTradeBook.h"
#include "books/frmTotal.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/mdlCallBack.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/grid/GridCsvExport.h"

namespace {

namespace rec = pelk::records;
using books::frmInvestorTradeBook;
using books::frmInvestorTradeBook_Split;

// One trade as TradeLookup publishes it.
struct Trade {
    // The tests below show 0 as BUY, 1 as SELL and 2 as SELL SHORT. In the split view 0 goes to
    // the left grid, 1 and 2 to the right.
    int32_t side = 0;
    int32_t qty = 1;
    // Prices travel as whole numbers of ten-thousandths: 9000 is 0.9 and 1234500 is 123.45.
    int32_t price = 0;
    int32_t systemDate = 20240305;
    // The two dates feed different columns. A short systemDate drops the date from "Pelk
    // TimeStamp" and leaves "Exch TimeStamp" whole.
    int32_t exchDate = 20240305;
    int32_t exchTime = 93015;
    int32_t board = 0;
    // Scaled like the price, so 99990000 shows as 9999.00 on an equity row.
    std::u16string value = u"0";
    // A morning hour arrives without its leading zero: 93015... is read as 09:30:15.
    std::u16string time = u"93015123456";
    std::u16string investor = u"INV001";
    std::u16string symbol = u"ABC";
    // The grids are keyed on this text, so two trades with the same ref share one row. A test that
    // wants a new row must change it.
    std::u16string ref = u"T1";
    // Passed in this order as Number88, Number92, Amount96, Amount100 and Number104. With these
    // defaults they leave price x quantity unchanged: 123.45 x 10 counts as 1234.5 in the totals.
    std::u16string factors[5] = {u"1", u"1", u"10000", u"10000", u"1"};
    std::u16string series = u"EQ";
    // Gives the text fields a test does not use a valid pointer to an empty, terminated string
    // instead of a null one.
    std::u16string empty;
    // The spaces are deliberate: the grid must show "R1" without them.
    std::u16string reference = u" R1 ";

    // Sends the trade down the same road as a live reply and returns after the dispatch, so a test
    // can read the grids on its next line. The record points into this object's strings, which
    // therefore must not change or go away during the call. The pointers are taken anew on each
    // call, so a Trade can be copied, edited and published again.
    void Publish() {
        // Value-initialised, so a field that is not assigned below reaches the book as zero or
        // null instead of stack garbage.
        rec::ExecutionRowRec r{};
        r.Side = side;
        r.ExecutedQty = qty;
        r.TradePrice = price;
        r.Board = board;
        r.Segment = 0;
        r.SystemDate = systemDate;
        r.ExchangeDate = exchDate;
        r.ExchangeTime = exchTime;
        r.SettlementNo = 7;
        r.TradeValue = value.data();
        r.Timestamp = time.data();
        r.InvestorId = investor.data();
        r.Symbol = symbol.data();
        r.TradeRef = ref.data();
        r.OrderRef = empty.data();
        r.ExchangeOrderNo = empty.data();
        r.ExchangeTradeNo = empty.data();
        r.Series = series.data();
        r.SenderId = empty.data();
        r.Number88 = factors[0].data();
        r.Number92 = factors[1].data();
        r.Amount96 = factors[2].data();
        r.Amount100 = factors[3].data();
        r.Number104 = factors[4].data();
        r.SettlorId = empty.data();
        r.ContractId = empty.data();
        r.InstrumentKey = empty.data();
        r.ReferenceId = reference.data();
        notification::CallbackFor(QStringLiteral("UITRDQRYP"))(u"UITRDQRYP", u"UITRDQRYP", &r,
                                                               sizeof r);
        // The callback alone does not finish the delivery. This step runs the dispatcher, and it
        // must come while r and the strings behind it are still alive.
        notification::DispatchNotify(0, 0);
    }
};

// Reads the grid's table by field name, not the painted column, so it also works for "Trade
// Value", which the built-in columns keep hidden, and is not upset by a different column order.
QString Cell(grid::DataGrid& g, int row, const char* field) {
    return g.table().value(row, g.table().fieldIndex(QLatin1String(field))).toString();
}

// Each test gets its own fixture object, but the session, the registry, the order defaults and the
// totals flag are global. SetUp therefore puts them back to known values instead of relying on the
// test before.
class InvestorTradeBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any form is opened or trade published, and taken out again in TearDown.
        notification::NotifyPump::Install();
        refdata::MarketDisplayNames().NseEquity = QStringLiteral("NSE");
        refdata::MarketDisplayNames().BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        // Layout files go to this test's own temporary folder, so a layout saved by one test
        // cannot change the columns another one expects.
        session::Session().ConfigFolder = dir_.path() + QLatin1Char('/');
        mdlMain::OrderEntryDefaults() = {};
        // The T key turns this global flag on, and it would otherwise stay on for the tests that
        // follow.
        books::g_ShowTotals() = false;
    }
    void TearDown() override {
        // The forms go first, while the pump is still installed. The registry would otherwise
        // carry a used book, with its rows and texts, into the next test.
        forms::FormRegistry::DestroyAll();
        notification::NotifyPump::Uninstall();
    }

    // Opens the registered window of the given type in a known state. The edition is set before
    // the form is fetched because columns and captions depend on it. A test that needs a newly
    // built window calls DestroyAll first, and references from an earlier Open are then no longer
    // valid.
    template <typename Book>
    Book& Open(int edition = 1) {
        session::Session().Edition = edition;
        Book& book = forms::FormRegistry::Get<Book>();
        book.ensureLoaded();
        // The list is emptied and filled by hand, so the choice does not depend on loaded
        // reference data and a second Open does not double the entries.
        book.cmbProduct().Clear();
        for (const char* p : {"EQUITY", "FUTOPT", "CURFUT"}) {
            book.cmbProduct().AddItem(QLatin1String(p));
        }
        // Tests start on EQUITY, whose totals show two decimals. The ones that need the four
        // decimals of CURFUT switch with Product.
        book.cmbProduct().setListIndex(0);
        return book;
    }
    // Sets the product by its text, which is what the totals go by when they pick their decimals.
    template <typename Book>
    void Product(Book& book, const char* product) {
        book.cmbProduct().setText(QLatin1String(product));
    }

    // The folder and the layouts or exports in it are deleted when the fixture is destroyed.
    QTemporaryDir dir_;
    // Stands in for the message and file dialogs: answers are queued before the click that asks,
    // and calls are recorded so that a test can check texts or that nothing was asked.
    uitest::ScriptedPrompt prompt_;
};

// Three trades reach one grid, each bending a different rule: the factors of a currency future,
// the value field of an equity and the zero price of an index future. The rows stay in arrival
// order, so the row numbers in the table below are the order of publishing.
TEST_F(InvestorTradeBookTest, ATradeShowsItsPricesValueAndStampsAsTheRowRulesSay) {
    auto& book = Open<frmInvestorTradeBook>();
    notification::AskInvestorTradeRows(false);
    Product(book, "CURFUT");
    Trade currency;  // the currency example: 0.9 x 3 x 1000 x 1 x 1
    currency.symbol = u"FUTCURUSDINR";
    currency.price = 9000;
    currency.qty = 3;
    currency.factors[0] = u"1000";
    currency.Publish();
    Trade equity;  // an equity row shows its own value field, not price times quantity
    equity.ref = u"T2";
    equity.price = 1234500;
    equity.qty = 10;
    // Chosen to differ from price x quantity, which would be 1234.50, so the cell proves which of
    // the two is shown.
    equity.value = u"99990000";
    equity.systemDate = 2024035;  // seven digits: no date part
    equity.exchTime = 93015123;   // eight digits: the hour's zero is put back
    equity.Publish();
    Trade nothing;  // a price of 0 on a non-equity symbol
    nothing.ref = u"T3";
    nothing.symbol = u"FUTIDXNIFTY";
    nothing.side = 1;
    nothing.Publish();

    grid::DataGrid& g = *book.grdThis();
    // An assertion, not an expectation, since the checks below read rows 0 to 2.
    ASSERT_EQ(g.table().recordCount(), 3);
    const struct {
        int row;
        const char* field;
        const char* text;
    } cases[] = {
        {0, "Trade Price", "0.9000"},
        {0, "Trade Value", "2700.0000"},
        {0, "Pelk TimeStamp", "05/03/2024 09:30:15"},
        {0, "Exch TimeStamp", "05/03/2024 09:30:15"},
        {0, "B/S", "BUY"},
        {0, "Reference ID", "R1"},
        {1, "Trade Price", "123.45"},
        {1, "Trade Value", "9999.00"},
        {1, "Pelk TimeStamp", " 09:30:15"},
        {1, "Exch TimeStamp", "05/03/2024 09:30:15"},
        {2, "Trade Price", "0.00"},
        {2, "Trade Value", "0.00"},
        {2, "B/S", "SELL"},
    };
    // In the equity row the missing date leaves the separating space in front, hence " 09:30:15".
    for (const auto& c : cases) {
        EXPECT_EQ(Cell(g, c.row, c.field), QLatin1String(c.text)) << c.row << " " << c.field;
    }
    EXPECT_EQ(book.Caption(), QStringLiteral("Trade Book  ( INV001 )"));
    // The totals: price x quantity x the factors (the product box reads CURFUT).
    EXPECT_EQ(book.TBQty, 13);
    // Just the index trade is a sale, with the default quantity of 1.
    EXPECT_EQ(book.TSQty, 1);
    // Unlike the cell, the total does not use the equity's value field: that trade adds 123.45 x
    // 10 = 1234.5, not 9999.
    EXPECT_DOUBLE_EQ(book.TotBqty, 2700.0 + 1234.5);
    // Both buttons need rows to work on, and three have arrived.
    EXPECT_TRUE(book.cmdExport().isEnabled());
    EXPECT_TRUE(book.cmd_print().isEnabled());
    // The same trade again rewrites its row.
    currency.qty = 4;
    currency.Publish();
    // The ref is still T1, the key of row 0, so the quantity changes in place and no fourth row
    // appears.
    EXPECT_EQ(g.table().recordCount(), 3);
    EXPECT_EQ(Cell(g, 0, "Exec.Qty"), QStringLiteral("4"));
}

// Both views are open at once, and AskInvestorTradeRows decides which one gets the rows: true for
// the split view, false for the single one. The switch affects later trades and leaves rows
// already delivered where they are.
TEST_F(InvestorTradeBookTest, TheViewThatAskedLastTakesTheRowsAndTheSplitViewRoutesBySide) {
    auto& single = Open<frmInvestorTradeBook>(4);
    auto& split = Open<frmInvestorTradeBook_Split>(4);
    notification::AskInvestorTradeRows(true);
    // Sides 0, 1, 2, 0 put B1 and B2 in the left grid and S1 and S2 in the right one. The mixed
    // order shows that routing goes by side and not by arrival.
    for (const auto& [ref, side] : {std::pair{u"B1", 0}, {u"S1", 1}, {u"S2", 2}, {u"B2", 0}}) {
        Trade t;
        t.ref = ref;
        t.side = side;
        t.price = 1000000;
        t.qty = 2;
        t.Publish();
    }
    EXPECT_EQ(split.grdThis()->table().recordCount(), 2);
    EXPECT_EQ(split.grdThis1()->table().recordCount(), 2);
    EXPECT_EQ(split.grdThis2()->table().recordCount(), 4);  // edition 4: every trade
    // Row 1 of the right grid is S2, the trade with side 2.
    EXPECT_EQ(Cell(*split.grdThis1(), 1, "B/S"), QStringLiteral("SELL SHORT"));
    EXPECT_EQ(split.TBQty, 4);
    EXPECT_EQ(split.TSQty, 4);
    // The price 1000000 is 100.0, so the two sales of 2 come to 2 x 100 x 2 = 400.
    EXPECT_DOUBLE_EQ(split.TotSqty, 400.0);
    EXPECT_EQ(single.grdThis()->table().recordCount(), 0);

    notification::AskInvestorTradeRows(false);
    Trade later;
    later.ref = u"X1";
    later.Publish();
    EXPECT_EQ(single.grdThis()->table().recordCount(), 1);
    // Still the two buys from before: X1 is also a buy and would have made a third row here.
    EXPECT_EQ(split.grdThis()->table().recordCount(), 2);
}

// The bought and sold quantities stop at the 32-bit top instead of wrapping.
TEST_F(InvestorTradeBookTest, QuantitiesPastTheTopAreHeldThere) {
    auto& book = Open<frmInvestorTradeBook>();
    notification::AskInvestorTradeRows(false);
    for (const auto& [ref, side] : {std::pair{u"B1", 0}, {u"B2", 0}, {u"S1", 1}, {u"S2", 1}}) {
        Trade t;
        t.ref = ref;
        t.side = side;
        // Two of these add up to 4294967294, which would wrap to -2 in 32 bits. The price stays 0,
        // so the value totals play no part.
        t.qty = std::numeric_limits<int32_t>::max();
        t.Publish();
    }
    // Holding the total does not drop trades: all four rows are there.
    EXPECT_EQ(book.grdThis()->table().recordCount(), 4);
    EXPECT_EQ(book.TBQty, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(book.TSQty, std::numeric_limits<int32_t>::max());
}

TEST_F(InvestorTradeBookTest, ColumnsFollowTheEditionInBothViews) {
    using books::InvestorTradeColumns;
    // Returns a copy of the definition with this title. A missing title is recorded as a failure
    // and an empty definition is handed back, so the remaining checks still run.
    const auto find = [](const std::vector<books::ColumnDef>& cols, const char* title) {
        for (const auto& c : cols) {
            if (QLatin1String(c.name) == QLatin1String(title)) {
                return c;
            }
        }
        ADD_FAILURE() << title;
        return books::ColumnDef{};
    };
    // "Locked" means the user may not customise the column. In these cases Series is shown in
    // editions 1 and 2 and locked in 4, while ScripGroup is shown and unlocked in 4 alone.
    // "Reference ID" is visible just in the split view of edition 4, and can be sorted there, in
    // the other split cases and in the single view of edition 4.
    const struct {
        int edition;
        bool split;
        bool seriesShown, seriesLocked, groupShown, groupLocked, refShown, refSortable;
    } cases[] = {
        {1, false, true, false, false, true, false, false},
        {3, false, false, false, false, true, false, false},
        {4, false, false, true, true, false, false, true},
        {2, true, true, false, false, true, false, true},
        {3, true, false, false, false, true, false, true},
        {4, true, false, true, true, false, true, true},
    };
    for (const auto& c : cases) {
        const auto cols = InvestorTradeColumns(c.edition, c.split);
        // The number matters beyond this test: a saved layout is accepted when it has 23 columns,
        // so adding or removing a column makes existing layout files fall back to the built-in
        // set.
        ASSERT_EQ(cols.size(), 23u);
        EXPECT_EQ(find(cols, "Series").visible, c.seriesShown) << c.edition << c.split;
        EXPECT_EQ(!find(cols, "Series").customising, c.seriesLocked) << c.edition << c.split;
        EXPECT_EQ(find(cols, "ScripGroup").visible, c.groupShown) << c.edition << c.split;
        EXPECT_EQ(!find(cols, "ScripGroup").customising, c.groupLocked) << c.edition << c.split;
        EXPECT_EQ(find(cols, "Reference ID").visible, c.refShown) << c.edition << c.split;
        EXPECT_EQ(find(cols, "Reference ID").sorting, c.refSortable) << c.edition << c.split;
        EXPECT_FALSE(find(cols, "BrokerType").customising);
        EXPECT_FALSE(find(cols, "Trade Value").visible);
    }
    // The two views start with different columns, which the export and layout tests rely on to
    // tell the split set from the single one.
    EXPECT_STREQ(InvestorTradeColumns(1, true).front().name, "ExchOrder Ref. No");
    EXPECT_STREQ(InvestorTradeColumns(1, false).front().name, "Investor ID");

    auto& split = Open<frmInvestorTradeBook_Split>(4);
    // The three grids must share columns, key and footers, because trades are routed between them
    // and printing puts the rows of two into the third.
    for (grid::DataGrid* g : {split.grdThis(), split.grdThis1(), split.grdThis2()}) {
        EXPECT_EQ(g->columnCount(), 23);
        EXPECT_EQ(g->table().keyField(), QStringLiteral("Trade Ref. No"));
        const int value = g->columnByField(QStringLiteral("Trade Value"));
        EXPECT_EQ(g->column(value).summaryFooterType, 1);
        EXPECT_EQ(g->column(value).decimalPlaces, 4);
    }
    // Sorting is the exception: the left grid starts out ascending and the right one unsorted.
    EXPECT_EQ(split.grdThis()->sortState(), grid::SortState::Ascending);
    EXPECT_EQ(split.grdThis1()->sortState(), grid::SortState::None);
}

TEST_F(InvestorTradeBookTest, TheQueryRecordCarriesTheBoxesAsTheServerReadsThem) {
    // An unknown exchange gives 8, as "nowhere" shows. The board "Spot" becomes 1 in edition 4 but
    // 6 in edition 1, the same 6 that "All" and an empty box give.
    const struct {
        const char* product;
        const char* exchange;
        int edition;
        const char* board;
        int32_t wantProduct, wantKind, wantExchange, wantBoard;
    } cases[] = {
        {"EQUITY", "NSE", 1, "Spot", 2, 0, 0, 6},
        {"CURFUT", "NSE", 4, "Spot", 1, 8, 0, 1},
        {"FUTCOM", "BSE", 4, "All", 0, 8, 1, 6},
        {"FUTOPT", "nowhere", 2, "", 5, 8, 8, 6},
    };
    for (const auto& c : cases) {
        books::TradeQueryChoice choice;
        choice.product = QLatin1String(c.product);
        choice.exchange = QLatin1String(c.exchange);
        choice.board = QLatin1String(c.board);
        choice.edition = c.edition;
        // Dates go out as yyyymmdd numbers: 2024 x 10000 + 3 x 100 + 5 = 20240305.
        choice.start = QDate(2024, 3, 5);
        choice.end = QDate(2024, 11, 25);
        choice.investor = QStringLiteral(" INV1");
        const rec::ExecutionQueryRec& r = books::FillTradeQuery(choice);
        EXPECT_EQ(r.Product, c.wantProduct) << c.product;
        EXPECT_EQ(r.InstrumentClass, c.wantKind) << c.product;
        EXPECT_EQ(r.Exchange, c.wantExchange) << c.exchange;
        EXPECT_EQ(r.Board, c.wantBoard) << c.board;
        EXPECT_EQ(r.StartDate, 20240305);
        EXPECT_EQ(r.EndDate, 20241125);
        EXPECT_EQ(r.CashMargin, 3);
        // A fresh query resumes from nothing: date 0 and the text "0", not an empty text.
        EXPECT_EQ(r.ResumeDate, 0);
        EXPECT_EQ(std::u16string(r.ResumeTime), u"0");
        EXPECT_EQ(std::u16string(r.Symbol), u"");
        EXPECT_EQ(std::u16string(r.InvestorId), u" INV1");  // as typed
    }
}

TEST_F(InvestorTradeBookTest, RefreshWithoutAnInvestorSendsNothingAndANoSubscriberQueryEndsAtOnce) {
    auto& book = Open<frmInvestorTradeBook>();
    notification::AskInvestorTradeRows(false);
    Trade t;
    t.Publish();
    // The row has to be there first, or the empty grid after the refresh would prove nothing.
    ASSERT_EQ(book.grdThis()->table().recordCount(), 1);
    // The investor box is empty. The old rows are cleared even though the query is refused, one
    // message is shown, and no query is left pending that would keep the button disabled.
    book.cmdrefresh_Click();
    EXPECT_EQ(book.grdThis()->table().recordCount(), 0);
    ASSERT_EQ(prompt_.calls().size(), 1u);
    EXPECT_EQ(prompt_.calls()[0].text, QStringLiteral("Enter Investor ID."));
    EXPECT_EQ(prompt_.calls()[0].title, QStringLiteral("Investor ID field is  Required"));
    EXPECT_EQ(notification::PendingQuery(notification::kInvestorTradeBook), 0);
    EXPECT_TRUE(book.cmdrefresh().isEnabled());

    // No component takes the query here: the window is given back instead of waiting.
    book.edtInvestorID().setText(QStringLiteral("INV001"));
    // This time an id is given, so the refresh passes the check. With nothing to take the query,
    // no end-of-query reply would come to release the buttons, so they must be usable again when
    // the click returns.
    book.cmdrefresh_Click();
    EXPECT_TRUE(book.cmdrefresh().isEnabled());
    EXPECT_TRUE(book.closeButtonEnabled());
    EXPECT_TRUE(book.Command1().isEnabled());
    EXPECT_EQ(notification::PendingQuery(notification::kInvestorTradeBook), 0);
}

// The id the next investor window starts with: the one asked for with "Retain Account Code",
// else the default account code.
TEST_F(InvestorTradeBookTest, RefreshKeepsTheAskedOrTheDefaultAccountForTheNextWindow) {
    auto& book = Open<frmInvestorTradeBook>();
    // A reference to the global defaults, so the edits below are what the book sees. The copy on
    // the next line puts them back at the end.
    mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    const mdlMain::OrderEntryDefaultsRecord before = d;
    d.OfficeId = QStringLiteral(" OFF9 ");
    // With retain 1 the id typed into the box is kept, with 0 the default account " OFF9 ". Both
    // are given with spaces around them and must be stored trimmed.
    for (const auto& [retain, kept] : {std::pair{1, "INV001"}, std::pair{0, "OFF9"}}) {
        d.RetainAccountCode = retain;
        book.edtInvestorID().setText(QStringLiteral(" INV001 "));
        book.cmdrefresh_Click();
        EXPECT_EQ(mdlMain::OrderEntryContext().RetainedAccount, QLatin1String(kept)) << retain;
    }
    d = before;
}

// Activated narrower than its filter frame and hint, the single view widens to hold them.
TEST_F(InvestorTradeBookTest, TheSingleViewWidensToItsFilterOnActivation) {
    auto& book = Open<frmInvestorTradeBook>();
    book.show();
    // Far too narrow for the filter, so that activation has something to correct.
    book.resize(200, 300);
    QEvent activate(QEvent::WindowActivate);
    // The event is sent straight to the book, so the test does not depend on a window manager
    // really activating the window.
    QCoreApplication::sendEvent(&book, &activate);
    const auto* filter = book.findChild<QWidget*>(QStringLiteral("fraFilter"));
    const auto* hint = book.findChild<QWidget*>(QStringLiteral("Label1"));
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(hint, nullptr);
    // The hint sits in the filter frame: the window takes what the frame needs, and the hint
    // shows whole once the layout has placed it.
    EXPECT_GE(book.width(), filter->minimumSizeHint().width());
    // Runs the pending layout now. Until then the hint still has the width from before the
    // widening.
    book.layout()->activate();
    EXPECT_GE(hint->width(), hint->sizeHint().width());
    const int widened = book.width();
    QCoreApplication::sendEvent(&book, &activate);
    EXPECT_EQ(book.width(), widened);  // once wide enough it stays
}

// The filter's boxes grow with the screen's text, never the other way round, and the buttons
// below them keep a gap between each other.
TEST_F(InvestorTradeBookTest, TheFilterGrowsWithTheScreenAndItsButtonsKeepApart) {
    // Holds the box width of the previous, smaller screen. Starting at 0 lets the first pass
    // succeed.
    int previous = 0;
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // Must be set before the book is opened, since the window is built for the screen size in
        // force at that time.
        forms::SetScreenSizeOverride(screen);
        auto& book = Open<frmInvestorTradeBook>();
        book.Show();
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&book, &activate);
        // Layout and queued events are settled before any position is read, or the widths and gaps
        // would be those of an unfinished window.
        book.layout()->activate();
        QCoreApplication::processEvents();
        const int exchange = book.findChild<QWidget*>(QStringLiteral("cmbExchange"))->width();
        EXPECT_GE(exchange, previous);
        previous = exchange;
        // The buttons from left to right. Each one is compared with its left neighbour, so this
        // order has to follow the form.
        const char* const row[] = {"cmdrefresh", "cmdShowFilter", "Command1", "cmdExport",
                                   "cmd_print",  "cmdPrint",      "cmdClose"};
        for (size_t i = 1; i < std::size(row); ++i) {
            const QWidget* left = book.findChild<QWidget*>(QLatin1String(row[i - 1]));
            const QWidget* right = book.findChild<QWidget*>(QLatin1String(row[i]));
            EXPECT_GE(right->x() - (left->x() + left->width()), 2) << row[i];
        }
        // Drops the override and the window, so that the next pass builds a new book for its own
        // screen size. Just expectations stand above, so a failed check does not skip this.
        forms::SetScreenSizeOverride(std::nullopt);
        forms::FormRegistry::DestroyAll();
    }
}

// The change is made once in the right grid and once in the print grid, to show that any of them
// can lead and not just the left one.
TEST_F(InvestorTradeBookTest, HidingOrAColumnInOneGridDoesTheSameInTheOtherTwoWithoutAnEcho) {
    auto& split = Open<frmInvestorTradeBook_Split>(1);
    grid::DataGrid* grids[] = {split.grdThis(), split.grdThis1(), split.grdThis2()};
    const int symbol = grids[1]->columnByName(QStringLiteral("Symbol"));
    // The ByUser calls take the path of a user's own action, which is the one the other grids
    // follow.
    ASSERT_TRUE(grids[1]->hideColumnByUser(symbol));
    for (grid::DataGrid* g : grids) {
        EXPECT_FALSE(g->column(g->columnByName(QStringLiteral("Symbol"))).visible);
    }
    const int stamp = grids[2]->columnByName(QStringLiteral("Pelk TimeStamp"));
    ASSERT_TRUE(grids[2]->showColumnByUser(stamp, 1));
    for (grid::DataGrid* g : grids) {
        // The index is looked up in each grid by name, and the visual position is compared as
        // well, so the column must appear in the same place and not merely be visible.
        const int c = g->columnByName(QStringLiteral("Pelk TimeStamp"));
        EXPECT_TRUE(g->column(c).visible);
        EXPECT_EQ(g->visualIndex(c), grids[2]->visualIndex(stamp));
    }
    // Passing the change on to the other grids must not count as a changed layout, which would
    // make closing ask about saving.
    EXPECT_FALSE(split.blLayoutChanged);
}

TEST_F(InvestorTradeBookTest, ALayoutOf23ColumnsIsKeptAndAnyOtherGivesTheBuiltInColumns) {
    {
        auto& book = Open<frmInvestorTradeBook>();
        grid::DataGrid& g = *book.grdThis();
        // 150 differs from the built-in width of 72, so the width later tells whether the file was
        // used.
        g.setColumnWidth(g.columnByName(QStringLiteral("Symbol")), 150);
        ASSERT_TRUE(g.saveLayout(session::ConfigFilePath(QStringLiteral("invtrdbk"))));
        // Ends the first window, so that the next Open builds a new one from the file. The
        // references book and g are dead from here, which is why each stage has its own block.
        forms::FormRegistry::DestroyAll();
    }
    {
        auto& book = Open<frmInvestorTradeBook>();
        grid::DataGrid& g = *book.grdThis();
        EXPECT_EQ(g.column(g.columnByName(QStringLiteral("Symbol"))).width, 150);
        // A loaded layout must not lose what the code relies on: the key that makes repeated
        // trades rewrite their row, and the footer format.
        EXPECT_EQ(g.table().keyField(), QStringLiteral("Trade Ref. No"));
        EXPECT_EQ(g.column(g.columnByField(QStringLiteral("Exec.Qty"))).summaryFooterFormat,
                  QStringLiteral("##########"));
        g.removeColumn(0);  // a layout of 22 columns
        ASSERT_TRUE(g.saveLayout(session::ConfigFilePath(QStringLiteral("invtrdbk"))));
        forms::FormRegistry::DestroyAll();
    }
    {
        auto& book = Open<frmInvestorTradeBook>();
        grid::DataGrid& g = *book.grdThis();
        EXPECT_EQ(g.columnCount(), 23);
        EXPECT_EQ(g.table().fieldCount(), 23);
        // Back to 72, not 150: a layout with the wrong number of columns is dropped whole, not
        // merged with the built-in one.
        EXPECT_EQ(g.column(g.columnByName(QStringLiteral("Symbol"))).width, 72);
        forms::FormRegistry::DestroyAll();
    }
    // The split view keeps its layout under its own name, so the file of the single view has no
    // effect on it.
    QFile corrupt(session::ConfigFilePath(QStringLiteral("invtrdbk_S")));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // Text that cannot be parsed must end like a wrong column count: the built-in columns in all
    // three grids, and no failure on opening.
    corrupt.write("{ not a layout");
    corrupt.close();
    auto& split = Open<frmInvestorTradeBook_Split>();
    for (grid::DataGrid* g : {split.grdThis(), split.grdThis1(), split.grdThis2()}) {
        EXPECT_EQ(g->columnCount(), 23);
        EXPECT_EQ(g->column(0).name, QStringLiteral("ExchOrder Ref. No"));
    }
}

TEST_F(InvestorTradeBookTest, TheSplitExportWritesTheLeftHeaderAndThenTheRightRows) {
    auto& split = Open<frmInvestorTradeBook_Split>(1);
    notification::AskInvestorTradeRows(true);
    Trade sell;
    // A sale alone leaves the left grid empty, yet the header still comes from it and the row from
    // the right grid.
    sell.side = 1;
    sell.symbol = u"A,B";  // a comma in a value is taken out, nothing is quoted
    sell.Publish();
    const QString chosen = dir_.path() + QStringLiteral("/book.csv");
    // Queued before the click, because the export asks for the name while cmdExport_Click is
    // running.
    prompt_.answerSaveFile(chosen);
    split.cmdExport_Click();
    ASSERT_TRUE(QFile::exists(chosen)) << "a name ending with .csv is kept as it is";
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines end with CR LF, the last one too, so splitting header and row gives a third, empty
    // piece.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ExchOrder Ref. No,Symbol,")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral(",AB,"))) << lines[1].toStdString();
    EXPECT_EQ(lines.size(), 3);  // header, one row, the empty end
    EXPECT_EQ(prompt_.messageTexts().last(), QStringLiteral("Grid Data Exported to ") + chosen);

    // Both grids empty: no dialog at all.
    split.BeforeUnLoad();
    // The dialog count so far. Resetting the form has emptied both grids, so the next export must
    // add nothing to it.
    const size_t calls = prompt_.calls().size();
    split.cmdExport_Click();
    EXPECT_EQ(prompt_.calls().size(), calls);
}

TEST_F(InvestorTradeBookTest, ClosingAsksAboutAChangedLayoutAndHidesAndResetsOnEveryAnswer) {
    // Edition 4 gives the captions and the question their "Server Trade Book" wording. In edition
    // 1 the split view is called "Trade Book".
    auto& split = Open<frmInvestorTradeBook_Split>(4);
    split.Show();
    notification::AskInvestorTradeRows(true);
    split.edtInvestorID().setText(QStringLiteral("INV001"));
    Trade t;
    t.Publish();
    ASSERT_EQ(split.Caption(), QStringLiteral("Server Trade Book  ( INV001 )"));
    // Coming back to the window keeps the investor its rows belong to.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(split.widget(), &activate);
    EXPECT_EQ(split.Caption(), QStringLiteral("Server Trade Book  ( INV001 )"));
    // Set by hand in place of a real column change, so that closing has something to ask about.
    split.blLayoutChanged = true;
    // Cancel is the telling answer: it saves nothing, but it does not keep the window open either.
    prompt_.answerMessage(prompt::vbCancel);
    split.cmdClose_Click();
    ASSERT_FALSE(prompt_.calls().empty());
    EXPECT_EQ(prompt_.calls().back().text,
              QStringLiteral("Do you want to save the current layout of the Server Trade Book?"));
    EXPECT_EQ(prompt_.calls().back().title, QStringLiteral("Save Server Trade Book Layout?"));
    EXPECT_FALSE(split.Visible());
    EXPECT_FALSE(QFile::exists(session::ConfigFilePath(QStringLiteral("invtrdbk_S"))));
    // From here on the reset is checked: rows, caption, investor box, totals and the changed flag
    // all go back to their starting state.
    EXPECT_EQ(split.grdThis()->table().recordCount(), 0);
    EXPECT_EQ(split.Caption(), QStringLiteral("Server Trade Book "));
    EXPECT_EQ(split.CaptionPending, 1);
    EXPECT_TRUE(split.edtInvestorID().text().isEmpty());
    EXPECT_EQ(split.TBQty, 0);
    EXPECT_FALSE(split.blLayoutChanged);

    // Escape while a query runs does nothing.
    split.Show();
    // The disabled refresh button is how the form knows that a query is running. With it enabled,
    // the same key closes the window.
    split.cmdrefresh().setEnabled(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QApplication::sendEvent(split.grdThis()->view(), &press);
    EXPECT_TRUE(split.Visible());
}

TEST_F(InvestorTradeBookTest, TheTKeyShowsTheTotalsWithTheProductsDecimalsWhereTheyWere) {
    auto& book = Open<frmInvestorTradeBook>(1);
    notification::AskInvestorTradeRows(false);
    Product(book, "CURFUT");
    Trade buy;  // 0.9 x 3 x 1000
    buy.symbol = u"FUTCURUSDINR";
    buy.price = 9000;
    buy.qty = 3;
    buy.factors[0] = u"1000";
    buy.Publish();
    // The copy keeps symbol, price and factors, so the sale is worth 0.9 x 5 x 1000 = 4500 against
    // the purchase's 2700.
    Trade sell = buy;
    sell.ref = u"T2";
    sell.side = 1;
    sell.qty = 5;
    sell.Publish();
    forms::FormBase* totals = forms::FormRegistry::GetByName(QStringLiteral("frmTotal"));
    ASSERT_NE(totals, nullptr);
    // Hidden first, so that being visible later is due to the key.
    totals->Hide();
    const std::string reportBefore = err::ReportText().toStdString();
    int16_t key = 'T';
    book.grdThis()->events.OnKeyPress(key);
    EXPECT_TRUE(books::g_ShowTotals());
    EXPECT_TRUE(totals->Visible());
    EXPECT_EQ(totals->Caption(), QStringLiteral("Investor Trade Summary"));
    // Showing the totals reports no error, not even a silent one.
    EXPECT_EQ(err::ReportText().toStdString(), reportBefore);
    // At 96 dots per inch a pixel is 15 twips, so the margin of 45 allows three pixels.
    EXPECT_NEAR(totals->Left(), 1516, 45);  // twips through whole pixels and the frame
    EXPECT_NEAR(totals->Top(), 3700, 45);
    const auto text = [&](const char* name) {
        return totals->widget()->findChild<QLabel*>(QLatin1String(name))->text();
    };
    // Despite its name this label holds the bought value, not a quantity. Four decimals go with
    // CURFUT, and the text is built with the same locale as the label, so the separators agree on
    // any machine.
    EXPECT_EQ(text("lblTotalBQty"), QLocale().toString(2700.0, 'f', 4));
    // 2700 - 4500 = -1800, and the sum below is 2700 + 4500 = 7200.
    EXPECT_EQ(text("lblNetValue"), QLocale().toString(-1800.0, 'f', 4));  // buy minus sell
    EXPECT_EQ(text("lblNetTotal"), QLocale().toString(7200.0, 'f', 4));   // their sum
    EXPECT_EQ(text("lblBQty"), QStringLiteral("3"));
    EXPECT_EQ(text("lblSQty"), QStringLiteral("5"));
    EXPECT_EQ(text("Label6"), QStringLiteral("CURFUT"));
    // The investor's figures are the label table's; the dealer's segment grid would cover it.
    auto* segments = dynamic_cast<frmTotal*>(totals)->grdThis();
    EXPECT_FALSE(segments->isVisible());
    // Open already: the cells follow every further row, and the window stays where it is.
    totals->Move(100, 200);
    Product(book, "EQUITY");
    // A second T on the open window writes the figures again, now with the two decimals of EQUITY,
    // and does not move it back to its first position.
    book.grdThis()->events.OnKeyPress(key);
    EXPECT_NEAR(totals->Left(), 100, 60);
    EXPECT_EQ(text("lblTotalBQty"), QLocale().toString(2700.0, 'f', 2));
    Trade more = buy;
    more.ref = u"T3";
    more.Publish();
    // The third trade buys 3 more, 3 + 3 = 6, and the open window follows without another key
    // press.
    EXPECT_EQ(text("lblBQty"), QStringLiteral("6"));
    // A dealer book's T brings the segment grid back.
    dynamic_cast<frmTotal*>(totals)->OpenFor(books::TradeTotals{});
    EXPECT_TRUE(segments->isVisible());
}

TEST_F(InvestorTradeBookTest, AnInvestorsOwnBookKeepsHisIdInALockedBoxAndInTheCaption) {
    // Set before the book is opened, because the form locks and fills the box from the session
    // while it loads.
    session::Session().InvestorLogin = true;
    session::Session().OwnInvestorId = QStringLiteral("INV0012");
    auto& split = Open<frmInvestorTradeBook_Split>(1);
    split.Show();
    EXPECT_FALSE(split.edtInvestorID().isEnabled());
    EXPECT_EQ(split.edtInvestorID().text(), QStringLiteral("INV0012"));
    split.cmdrefresh_Click();
    // The stored id is taken whole, as every caption takes it.
    EXPECT_EQ(split.Caption(), QStringLiteral("Trade Book ( INV0012 )"));
    // The reset that empties the box for other users leaves the investor's own id in place and
    // clears just the caption.
    split.BeforeUnLoad();
    EXPECT_EQ(split.edtInvestorID().text(), QStringLiteral("INV0012"));
    EXPECT_EQ(split.Caption(), QStringLiteral("Trade Book "));
    session::Session().InvestorLogin = false;
}

TEST_F(InvestorTradeBookTest, PrintingFillsThePrintGridWithTheLeftRowsThenTheRight) {
    auto& split = Open<frmInvestorTradeBook_Split>(1);
    notification::AskInvestorTradeRows(true);
    // A sale comes first on purpose: if the print grid simply followed arrival, S1 and not B1
    // would be its first row.
    for (const auto& [ref, side] : {std::pair{u"S1", 1}, {u"B1", 0}, {u"S2", 1}}) {
        Trade t;
        t.ref = ref;
        t.side = side;
        t.Publish();
    }
    EXPECT_EQ(split.grdThis2()->table().recordCount(), 0);  // edition 1: only for printing
    EXPECT_TRUE(split.cmd_print().isEnabled());
    split.cmd_print_Click();
    grid::DataGrid& print = *split.grdThis2();
    // One row from the left grid and two from the right.
    ASSERT_EQ(print.table().recordCount(), 3);
    EXPECT_EQ(Cell(print, 0, "Trade Ref. No"), QStringLiteral("B1"));
    EXPECT_EQ(Cell(print, 1, "Trade Ref. No"), QStringLiteral("S1"));
    // The print grid is already filled when the missing printer is reported, which is why its rows
    // can be checked without one.
    EXPECT_EQ(prompt_.messageTexts().last(), QStringLiteral("Printer Not Available"));
}

TEST_F(InvestorTradeBookTest, ShowFilterWorksOnEveryGridAndHidingTheWindowTurnsItOff) {
    auto& split = Open<frmInvestorTradeBook_Split>(1);
    split.Show();
    split.cmdShowFilter_Click();
    EXPECT_EQ(split.cmdShowFilter().text(), QStringLiteral("Hide &Filter"));
    for (grid::DataGrid* g : {split.grdThis(), split.grdThis1(), split.grdThis2()}) {
        EXPECT_TRUE(g->filterActive());
        // The key column gets no drop-down list in its filter cell, while Symbol keeps its own.
        EXPECT_TRUE(g->column(g->columnByField(QStringLiteral("Trade Ref. No"))).noFilterDropDown);
        EXPECT_FALSE(g->column(g->columnByField(QStringLiteral("Symbol"))).noFilterDropDown);
    }
    // Esc with no query running closes the window, which resets the filter.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    // Sent to a button and not to a grid, so the window must react to Esc wherever the focus is.
    QApplication::sendEvent(&split.cmdExport(), &esc);
    EXPECT_FALSE(split.Visible());
    EXPECT_EQ(split.cmdShowFilter().text(), QStringLiteral("Show &Filter"));
    EXPECT_FALSE(split.grdThis1()->filterActive());
}

}  // namespace

// A change of the investor box empties the name and its caption in both views.
TEST_F(InvestorTradeBookTest, AChangedInvestorEmptiesTheNameAndItsCaption) {
    // With the flag set and one row added, the id can be found in the master without loading a
    // file. Both are global and are undone at the end of the test.
    startup::State().IsInvestorMasterLoaded = true;
    mdlLineReader::AppendInvestorRow(QStringLiteral("INV0043"), QStringLiteral("RAVI"),
                                     QStringLiteral("N"), QStringLiteral("F"));
    const auto text = [](QWidget& book, const char* label) {
        return book.findChild<QLabel*>(QString::fromLatin1(label))->text();
    };
    // Takes the common base, so the same steps run on both views. A failed ASSERT inside leaves
    // just this lambda, and the clean-up after the two calls still runs.
    const auto walk = [&](books::InvestorTradeBookBase& book) {
        book.resize(1000, 400);
        book.show();
        // Key events and focus need an active window.
        QApplication::setActiveWindow(book.window());
        books::InvestorIdBox& box = book.edtInvestorID();
        box.setFocus();
        // Typed in lower case, and still found as INV0043 once Return is pressed.
        QTest::keyClicks(&box, "inv0043");
        QTest::keyClick(&box, Qt::Key_Return);
        ASSERT_EQ(text(book, "lbltxtInvName"), QStringLiteral("RAVI"));
        ASSERT_EQ(text(book, "lblInvestName"), QStringLiteral("Investor Name"));
        box.setFocus();
        // Puts the cursor behind the last character, so that Backspace shortens the id by one
        // instead of depending on where focusing left the cursor. That single change must already
        // clear the name.
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_Backspace);
        EXPECT_EQ(text(book, "lbltxtInvName"), QString());
        EXPECT_EQ(text(book, "lblInvestName"), QString());
        book.hide();
    };
    walk(Open<frmInvestorTradeBook>());
    walk(Open<frmInvestorTradeBook_Split>());
    // Takes back the global flag and the added row, so that later tests do not find an investor
    // master they never loaded.
    startup::State().IsInvestorMasterLoaded = false;
    mdlLineReader::ResetMasterCounters();
}
