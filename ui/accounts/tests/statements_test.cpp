// The cash and stock statement windows offscreen: the request each Refresh sends, the summary,
// settlement and holdings rows from the notification road, and screenshots filled as a dealer
// sees them, and the cash statement whole on a narrow screen.
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>

#include "AccountsFixture.h"
#include "Fixtures.h"
#include "accounts/AccountShared.h"
#include "accounts/frmCashStatement.h"
#include "accounts/frmCashTransfer.h"
#include "accounts/frmStockStatement.h"
#include "books/InvestorIdBox.h"
#include "core/forms/Geometry.h"
#include "pelk/records/accounts.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "testsupport/NarrowWorkspace.h"

namespace {

using namespace accounts_test;

// Plays a summary answer: the amounts fill the record's text fields in order from Amount1 on. The
// item is queued first and then dispatched, so the window has handled it when the helper returns
// and a test can read the grids at once.
void Summary(int32_t prev, int32_t curr, std::vector<const char*> amounts) {
    notification::CashSummaryItem item;
    item.raw.PrevSypDate = prev;
    item.raw.CurrSypDate = curr;
    item.firstText = offsetof(rec::CashSummaryRec, Amount1);
    for (const char* a : amounts) {
        item.texts.push_back(QString::fromLatin1(a));
    }
    notification::Road().UICASHSMRY.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

// Plays one settlement line. Section 1 lands under "Cash Settled" and section 2 under "Cash Under
// and Current Settlements"; exchange 0 shows as NSE and 1 as BSE.
void Detail(int32_t section, int32_t exchange, int32_t type, int32_t no, int32_t date,
            const char* recv, const char* pay, const char* net) {
    notification::CashDetailItem item;
    // The record's three text pointers stay null; the strings travel in texts, and firstText gives
    // the offset of the field where they begin.
    item.raw = {section, exchange, type, no, date, nullptr, nullptr, nullptr};
    item.firstText = offsetof(rec::CashDetailRec, Receivable);
    item.texts = {QString::fromLatin1(recv), QString::fromLatin1(pay), QString::fromLatin1(net)};
    notification::Road().UICASHDETL.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

// Closes a section with its net row. The amount sent is "0", yet the tests expect the real sum in
// that row, so the window must show the total it added up itself and not the record's text.
void Net(int32_t section) {
    notification::NetCashItem item;
    item.raw.Section = section;
    item.firstText = offsetof(rec::NetCashRec, NetCash);
    item.texts = {QStringLiteral("0")};
    notification::Road().UINETCASH.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

// Plays one holding. The unique text is the key the window looks up in the instrument tables, and
// the shown text is the plain symbol. The last two quantities default to 0, so a test names them
// only where it reads them back.
void Holding(const char* unique, const char* shown, int32_t poa, int32_t mrgn, int32_t net,
             int32_t flag, const char* value, int32_t ub = 0, int32_t cnb = 0) {
    notification::StockViewItem item;
    item.raw.BalPOA = poa;
    item.raw.BalMrgn = mrgn;
    item.raw.BalUnderStlBought = ub;
    item.raw.Set1CurrStlBought = cnb;
    item.raw.Set2CurrStlSold = 10;
    item.raw.BalNetQty = net;
    item.raw.DPQty = poa;
    item.raw.Set1MaxAvailForSale = net;
    // Five less than the first slot, so that the two sale quantities can be told apart in the
    // grid: a net of 650 gives 650 and 645.
    item.raw.Set2MaxAvailForSale = net - 5;
    item.raw.ShortSellFlag = flag;
    item.firstText = offsetof(rec::StockViewRec, MarketValue);
    item.texts = {QString::fromLatin1(value), QString::fromLatin1(unique), QStringLiteral("EQUITY"),
                  QString::fromLatin1(shown)};
    notification::Road().UISTKVIEWP.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

// Plays one auction line with fixed dates; the first of them, 20261222, is what the SDate column
// shows as 22/12/2026.
void Auction(int32_t exchange, const char* symbol, int32_t no, int32_t bs, int32_t ss) {
    notification::StockAuctionItem item;
    item.raw = {exchange, no, 20261222, bs, ss, 20261224, nullptr};
    item.firstText = offsetof(rec::StockAuctionRec, Symbol);
    item.texts = {QString::fromLatin1(symbol)};
    notification::Road().UISTACRP.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

// Hands out the two statement windows ready loaded and puts the futures setting under the test's
// control.
class Statements : public AccountsTest {
protected:
    frmCashStatement& Cash() {
        auto& w = forms::FormRegistry::Get<frmCashStatement>();
        // Loading creates the controls, so a test may touch the grids and boxes even before it
        // opens the window.
        w.ensureLoaded();
        return w;
    }
    frmStockStatement& Stock() {
        auto& w = forms::FormRegistry::Get<frmStockStatement>();
        w.ensureLoaded();
        return w;
    }
    // Read through the hook at each call, not copied, so a test can switch the setting midway, as
    // the settlements test does.
    bool fno_ = true;
    void SetUp() override {
        AccountsTest::SetUp();
        // The hook captures this fixture object, so it is installed anew for each test.
        accounts::FnoProductEnabled() = [this] { return fno_; };
    }
};

// Blanks at the end of the expected texts count: "NSE-Equity Derivative " and "NSE-Equity
// Derivative  " are different results for different types, so tidying them up breaks the
// comparison.
TEST_F(Statements, DetailTextsFollowSectionTypeAndTheFuturesSetting) {
    struct Case {
        int section, type;
        bool fno;
        const char *exchange, *kind, *number;
        bool hidden;
    };
    // The setting can turn the same type round: 1/1 is a hidden futures line without it and a
    // visible "OPT-Premiums" line with it. Type 6 is hidden without it in section 1 but shown in
    // section 2. A number of "-" marks lines that show no settlement number although "7" was
    // passed in, such as 1/0 and 2/3.
    const Case cases[] = {
        {1, 4, false, "NSE-Equity ", "Equity ", "7", false},
        {1, 1, false, "NSE", "FUT -MTM / Daily ", "7", true},
        {1, 1, true, "NSE", "OPT-Premiums  ", "7", false},
        {1, 6, true, "NSE-Equity ", "Brokerage ", "-", false},
        {1, 6, false, "NSE-Equity ", "Brokerage ", "7", true},
        {1, 13, true, "NSE-Equity Derivative  ", "Interest Rate ", "7", false},
        {1, 0, true, "NSE-Equity Derivative ", "FUT -MTM / Daily ", "-", false},
        {2, 4, false, "NSE-Equity ", "Normal ", "7", false},
        {2, 5, false, "NSE-Equity ", "Trade for Trade ", "7", false},
        {2, 6, false, "NSE-Equity ", "Brokerage ", "7", false},
        {2, 8, true, "NSE-Currency Derivative ", "Currency FUT -MTM / Daily ", "7", false},
        {2, 17, true, "NSE-Currency Derivative  ", "Currency Excercise / Assignment ", "7", false},
        {2, 0, false, "", "", "", true},
        {2, 3, true, "NSE-Equity Derivative ", "Index Opt - Ex/As ", "-", false},
    };
    for (const Case& c : cases) {
        const accounts::DetailTexts t = accounts::CashDetailTexts(
            c.section, c.type, QStringLiteral("NSE"), QStringLiteral("7"), c.fno);
        // Names the section, type and setting in a failure, since all cases run through the same
        // checks.
        const QString label = QStringLiteral("%1/%2/%3").arg(c.section).arg(c.type).arg(c.fno);
        EXPECT_EQ(t.hidden, c.hidden) << label.toStdString();
        // For a hidden line only the flag matters; its texts in the table are not compared.
        if (!c.hidden) {
            EXPECT_EQ(t.exchange, QString::fromLatin1(c.exchange)) << label.toStdString();
            EXPECT_EQ(t.type, QString::fromLatin1(c.kind)) << label.toStdString();
            EXPECT_EQ(t.number, QString::fromLatin1(c.number)) << label.toStdString();
        }
    }
}

TEST_F(Statements, CashRefreshSendsTheTrimmedInvestorAndTheSelectedGroup) {
    frmCashStatement& w = Cash();
    w.OpenFromMenu();
    ASSERT_FALSE(w.cmbGroup()->isHidden());  // two groups
    // The index counts from zero, so this picks the second of the two groups.
    w.cmbGroup()->setListIndex(1);
    w.cmbInvestorID()->setText(QStringLiteral("  INV1001 "));
    w.cmdrefresh_Click();
    const std::vector<Sent> sent = Taken("CASHSTAMQ");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{0, 2, 2}));
    EXPECT_EQ(sent[0].texts, QStringList{QStringLiteral("INV1001")});
    // A sent query stays pending under its kind, and Refresh stays disabled with it until QueryEnd
    // for that same kind arrives.
    EXPECT_EQ(notification::PendingQuery(notification::kCashStatement),
              notification::kCashStatement);
    auto* refresh = w.findChild<QPushButton*>(QStringLiteral("cmdrefresh"));
    EXPECT_FALSE(refresh->isEnabled());
    notification::QueryEnd(notification::kCashStatement);
    EXPECT_TRUE(refresh->isEnabled());

    // Blanks only: the message, nothing sent; no group at all: a message, nothing sent, and
    // Refresh stays usable.
    w.cmbInvestorID()->setText(QStringLiteral("   "));
    // The blank id is refused before anything is sent, so no query is pending when the next click
    // comes.
    w.cmdrefresh_Click();
    SetGroups({});
    // The picker keeps the groups it was filled with, so it has to be filled again after the list
    // is emptied.
    accounts::FillGroups({*w.cmbGroup(), *w.lblGroup()});
    w.cmbInvestorID()->setText(QStringLiteral("INV1001"));
    w.cmdrefresh_Click();
    EXPECT_EQ(prompt_.messageTexts(),
              (QStringList{QStringLiteral("Enter Investor ID."),
                           QStringLiteral("No Margin Group is available for this user.")}));
    // Taken still lists the request sent at the start, so a count of 1 means that neither refused
    // click added another.
    EXPECT_EQ(Taken("CASHSTAMQ").size(), 1U);
    // A refused click starts no query, so no QueryEnd would come to enable the button again had it
    // been disabled.
    EXPECT_TRUE(refresh->isEnabled());
}

// Refresh pressed from the keyboard: while the query runs no other button has the keyboard
// (Enter would press it), and when the query ends the keyboard is on Refresh again.
TEST_F(Statements, RefreshKeepsTheKeyboardWhileItsQueryRuns) {
    // Here the workspace helper gets a large screen; what matters is that both forms sit in a main
    // window that can be made active.
    const uitest::NarrowWorkspace workspace(QSize(1920, 1080), QRect(0, 0, 1920, 1000));
    struct Case {
        forms::FormBase* form;
        QLineEdit* investor;
        int32_t kind;
    };
    frmCashStatement& cash = Cash();
    cash.OpenFromMenu();
    frmStockStatement& stock = Stock();
    stock.OpenFromMenu();
    // Both statements go through the same steps, each with its own investor box and query kind.
    for (const Case& c : {Case{&cash, cash.cmbInvestorID(), notification::kCashStatement},
                          Case{&stock, stock.cmbInvestorID(), notification::kStockStatement}}) {
        SCOPED_TRACE(c.form->name().toStdString());
        QWidget* main = c.form->container()->window();
        main->activateWindow();
        QApplication::setActiveWindow(main);
        // Qt reports hasFocus only inside the active window, and activation may take a while, so
        // the focus checks below would be worthless without this wait.
        ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::activeWindow() == main; }));
        c.investor->setText(QStringLiteral("INV1001"));
        auto* refresh = c.form->widget()->findChild<QPushButton*>(QStringLiteral("cmdrefresh"));
        refresh->setFocus();
        ASSERT_TRUE(refresh->hasFocus());
        // A real key press on the focused button, not a direct call of its handler, because the
        // keyboard focus is what is being tested.
        QTest::keyClick(refresh, Qt::Key_Space);
        ASSERT_FALSE(refresh->isEnabled());
        QApplication::processEvents();
        // When a focused widget is disabled, Qt hands the focus to the next one in the tab order,
        // which could be another button. No focus at all is accepted too; the name is only read
        // when the check fails, and then the pointer is not null.
        const QWidget* waiting = QApplication::focusWidget();
        EXPECT_TRUE(waiting == nullptr || qobject_cast<const QAbstractButton*>(waiting) == nullptr)
            << waiting->objectName().toStdString();
        notification::QueryEnd(c.kind);
        QApplication::processEvents();
        EXPECT_TRUE(refresh->isEnabled());
        // The focus must come back by itself: nothing in the test has set it since the key press.
        EXPECT_TRUE(refresh->hasFocus());

        // Moved on by the user meanwhile, the keyboard stays where he put it.
        QTest::keyClick(refresh, Qt::Key_Space);
        QApplication::processEvents();
        // The focus is moved while the second query is still running, so its end finds the
        // keyboard on the investor box and must not pull it back to Refresh.
        c.investor->setFocus();
        notification::QueryEnd(c.kind);
        QApplication::processEvents();
        EXPECT_TRUE(c.investor->hasFocus());
    }
}

// Follows one full answer in the order it is played here: the summary, the lines of section 1 and
// its net, then section 2 and its net.
TEST_F(Statements, CashSummaryAndSettlementsFillBothGrids) {
    frmCashStatement& w = Cash();
    w.OpenFromMenu();
    w.cmbInvestorID()->setText(QStringLiteral("INV1001"));
    w.cmdrefresh_Click();
    // The amounts do not simply run down the rows. The first two go to rows 1 and 2, the eighth
    // ("11") to row 3, the ninth to row 8 and the last to row 10, while row 9 adds the seventh to
    // the tenth.
    Summary(20261224, 20261226,
            {"125000.5", "-2500", "7", "98000", "5000", "-1200", "3000", "11", "101800", "97500.25",
             "96300"});
    grid::FlexGrid& s = *w.grdState();
    // The first date belongs to the pre-settlement row, the second to the opening and closing rows
    // 4 and 8.
    EXPECT_EQ(s.TextMatrix(1, 0), QStringLiteral("Pre-settlement Balance as on 24/12/2026"));
    EXPECT_EQ(s.TextMatrix(1, 3), QStringLiteral("125,000.50"));
    EXPECT_EQ(s.TextMatrix(2, 3), QStringLiteral("-2,500.00"));
    EXPECT_TRUE(s.isRowHidden(3));
    // Hiding the row does not empty it: its cell is still filled and formatted.
    EXPECT_EQ(s.TextMatrix(3, 3), QStringLiteral("11.00"));
    EXPECT_EQ(s.TextMatrix(4, 0), QStringLiteral("Opening Cleared Cash as of date 26/12/2026"));
    EXPECT_EQ(s.TextMatrix(8, 0), QStringLiteral("Closing Cleared Cash as of date 26/12/2026"));
    EXPECT_EQ(s.TextMatrix(8, 3), QStringLiteral("101,800.00"));
    EXPECT_EQ(s.TextMatrix(9, 3), QStringLiteral("100,500.25"));  // 97500.25 + 3000
    EXPECT_EQ(s.TextMatrix(11, 3), s.TextMatrix(9, 3));
    EXPECT_EQ(s.TextMatrix(10, 3), QStringLiteral("96,300.00"));
    EXPECT_EQ(w.Caption(), QStringLiteral("Cash Statement for (INV1001) - EQUITY"));

    // Must be off before the lines arrive, so that the type 1 line of section 1 is one of the
    // hidden ones.
    fno_ = false;
    Detail(1, 0, 4, 2026245, 20261222, "52000", "0", "52000");
    Detail(1, 0, 1, 2026245, 20261222, "0", "1800.5", "-1800.5");  // hidden, still counted
    Detail(1, 1, 5, 2026118, 20261223, "0", "12000", "-12000");
    Net(1);
    Detail(2, 0, 4, 2026247, 20261228, "0", "45000", "-45000");
    Detail(2, 1, 6, 2026120, 20261228, "0", "350.75", "-350.75");
    Net(2);
    grid::FlexGrid& g = *w.grdCash();
    // Settled is 52000 - 1800.5 - 12000 = 38199.5, with the hidden line included; without it the
    // sum would be 40000. Unsettled is -45000 - 350.75 = -45350.75.
    EXPECT_DOUBLE_EQ(w.SettledTotal(), 38199.5);
    EXPECT_DOUBLE_EQ(w.UnsettledTotal(), -45350.75);
    QStringList rows;
    // Starts below the header rows and skips hidden ones, so the list holds what the user sees.
    // Each entry joins columns 0, 1 and 5: exchange, type and net amount.
    for (int r = 3; r < g.Rows(); ++r) {
        if (!g.isRowHidden(r)) {
            rows << g.TextMatrix(r, 0) + QLatin1Char('|') + g.TextMatrix(r, 1) + QLatin1Char('|') +
                        g.TextMatrix(r, 5);
        }
    }
    // Heading rows carry the same text in all three columns read, hence the threefold captions; a
    // net row repeats its caption only in the first two and has the sum in the last.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("Cash Settled|Cash Settled|Cash Settled"),
                        QStringLiteral("NSE-Equity |Equity |52,000.00"),
                        QStringLiteral("BSE-Equity |Equity |-12,000.00"),
                        QStringLiteral("Net Cash-Settled|Net Cash-Settled|38,199.50"),
                        QStringLiteral("Cash Under and Current Settlements|Cash Under and Current "
                                       "Settlements|Cash Under and Current Settlements"),
                        QStringLiteral("NSE-Equity |Normal |-45,000.00"),
                        QStringLiteral("BSE-Equity |Brokerage |-350.75"),
                        QStringLiteral("Net Cash-Under Settlement & Current Settlement|Net "
                                       "Cash-Under Settlement & Current Settlement|-45,350.75"),
                    }));
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdDetails"))->isEnabled());
    notification::QueryEnd(notification::kCashStatement);
    w.resize(w.width(), w.height());
    Shot(w, "frmCashStatement.png");

    // Past twenty rows the grid scrolls.
    for (int i = 0; i < 8; ++i) {
        Detail(2, 0, 4, 2026250 + i, 20261229, "100", "0", "100");
    }
    // Makes sure the grid really is past twenty rows before its scroll bar setting is read.
    EXPECT_GT(g.Rows(), 20);
    EXPECT_EQ(g.ScrollBars(), 2);
    // More lines than it shows: the scroll bar comes beside the columns, and the last one keeps
    // its width in view.
    for (int i = 8; i < 24; ++i) {
        // Counting goes on from 8, so the settlement numbers continue with 2026258 and none is
        // sent twice.
        Detail(2, 0, 4, 2026250 + i, 20261229, "100", "0", "100");
    }
    // Layout changes wait in the event queue; the positions and the scroll bar are only settled
    // after this.
    QApplication::processEvents();
    EXPECT_TRUE(g.verticalScrollBar()->isVisible());
    // The viewport's width leaves out the scroll bar, so the right edge of column 6 has to fit
    // into what remains beside it.
    EXPECT_LE(g.columnViewportPosition(6) + g.columnWidth(6), g.viewport()->width())
        << "Settlement Date is cut by the scroll bar";
    EXPECT_LE(g.geometry().right(), w.width()) << "the window cuts the grid";
}

// On a narrow screen, framed in the workspace: idle the top band shows whole with every
// caption's text; the summary answer opens the summary grid and the settlements the details,
// each with its rows whole inside the window; Details folds back to the summary and out again.
TEST_F(Statements, OnANarrowScreenTheTopBandAndTheGridsShowWhole) {
    // Created before the window opens and kept to the end of the test, so that every state is laid
    // out in the same narrow room.
    const uitest::NarrowWorkspace workspace;
    auto& w = forms::FormRegistry::Get<frmCashStatement>();
    w.OpenFromMenu();
    QApplication::processEvents();
    ASSERT_NE(w.subWindow(), nullptr);
    const QWidget& form = *w.widget();
    const auto band = {"lblInvestorId", "cmbInvestorID", "lblInvestName", "lblGroup", "cmbGroup",
                       "cmdrefresh",    "cmdDetails",    "Shape1",        "Label3"};
    // Two separate checks: a grid may lie wholly inside the window and still cut off its own rows.
    const auto gridWhole = [&](const grid::FlexGrid& g, const char* state) {
        EXPECT_TRUE(InsideClient(form, g)) << state << " " << g.objectName().toStdString();
        EXPECT_TRUE(RowsWhole(g)) << state << " " << g.objectName().toStdString();
    };
    // A fixed border: the user can neither resize nor maximise it, while the window's own
    // height changes still take it to each new height.
    const auto fixedAt = [&](const char* state) {
        const QWidget* frame = w.container();
        EXPECT_EQ(frame->minimumSize(), frame->maximumSize()) << state;
        EXPECT_EQ(frame->size(), frame->maximumSize()) << state;
        EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) << state;
        return frame->height();
    };
    ExpectWhole(form, band, "idle");
    const int idle = fixedAt("idle");
    w.container()->grab().save(QDir::current().absoluteFilePath("frmCashStatement_idle.png"));

    w.cmbInvestorID()->setText(QStringLiteral("INV1001"));
    w.cmdrefresh_Click();
    Summary(20261224, 20261226,
            {"125000.5", "-2500", "7", "98000", "5000", "-1200", "3000", "11", "101800", "97500.25",
             "96300"});
    QApplication::processEvents();
    ExpectWhole(form, band, "summary");
    gridWhole(*w.grdState(), "summary");
    const int summary = fixedAt("summary");
    // The heights must rise step by step, idle below summary below details, which shows that each
    // answer opens its own part of the window.
    EXPECT_GT(summary, idle);
    Detail(1, 0, 4, 2026245, 20261222, "52000", "0", "52000");
    Net(1);
    Detail(2, 0, 4, 2026247, 20261228, "0", "45000", "-45000");
    Detail(2, 1, 6, 2026120, 20261228, "0", "350.75", "-350.75");
    Net(2);
    notification::QueryEnd(notification::kCashStatement);
    QApplication::processEvents();
    ExpectWhole(form, band, "details");
    gridWhole(*w.grdState(), "details");
    gridWhole(*w.grdCash(), "details");
    const int details = fixedAt("details");
    EXPECT_GT(details, summary);
    w.container()->grab().save(QDir::current().absoluteFilePath("frmCashStatement_details.png"));

    // Details folds the window to the summary, the detail grid below its bottom, and out again.
    w.cmdDetails_Click();
    QApplication::processEvents();
    gridWhole(*w.grdState(), "folded");
    // Folding is tested by position: the detail grid has to start at or below the bottom edge of
    // the form.
    EXPECT_GE(w.grdCash()->y(), form.height());
    EXPECT_LT(fixedAt("folded"), details);
    w.cmdDetails_Click();
    QApplication::processEvents();
    gridWhole(*w.grdCash(), "unfolded");
    // Exactly the earlier height, so folding and unfolding does not make the window creep.
    EXPECT_EQ(fixedAt("unfolded"), details);
    // The reset before it is hidden collapses it once more.
    w.beforeCshstLoad();
    QApplication::processEvents();
    // The reset starts from the unfolded window and has to lead straight back to the idle height,
    // past the summary stage.
    EXPECT_EQ(fixedAt("reset"), idle);
}

// The three holdings differ in their flag, 0, 1 and 2, which decides what the Sell column and the
// settlement columns show.
TEST_F(Statements, HoldingsRowsByShortSellFlagAndAuctionsBelow) {
    frmStockStatement& w = Stock();
    w.OpenFromMenu();
    w.cmbInvestorID()->setText(QStringLiteral("INV1001"));
    w.cmdrefresh_Click();
    const std::vector<Sent> sent = Taken("STKSMTRQ");
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].ints, (std::vector<int32_t>{12, 1}));
    EXPECT_EQ(sent[0].texts, QStringList{QStringLiteral("INV1001")});

    // The net is the sum of the parts: 400 + 100 + 50 + 100 = 650.
    Holding("0-EQ-PLKSTEEL", "PLKSTEEL", 400, 100, 650, 0, "123.4567", 50, 100);
    Holding("1-EQ-NOVAPOWER", "NOVAPOWER", 1200, 0, 1200, 1, "412830.5");
    Holding("0-EQ-ZENBANK", "ZENBANK", 75, 25, 100, 2, "168915");
    grid::DataGrid& g = *w.grdStock();
    ASSERT_EQ(g.table().recordCount(), 3);
    // Cells are read by field name, so the order of the columns does not matter here.
    const auto cell = [&](int row, const char* field) {
        return g.valueAt(row, QString::fromLatin1(field)).toString();
    };
    EXPECT_EQ(cell(0, "Symbol"), QStringLiteral("0-EQ-PLKSTEEL"));  // no master: the record's
    EXPECT_EQ(cell(0, "Symbol1"), QStringLiteral("0-EQ-PLKSTEEL"));
    EXPECT_EQ(cell(0, "MValue"), QStringLiteral("123.4567"));
    EXPECT_EQ(cell(0, "Sell"), QStringLiteral("SELL"));
    EXPECT_EQ(cell(0, "UB"), QStringLiteral("50"));
    EXPECT_EQ(cell(0, "CRB"), QStringLiteral("100"));  // the Rix columns repeat the first slot
    // The second sale quantity, 650 - 5, which shows that this column does not repeat the first
    // one.
    EXPECT_EQ(cell(0, "BSE"), QStringLiteral("645"));
    // Flag 1 leaves a single blank in Sell, whereas flag 2 leaves it empty and puts "-NA-" into
    // the settlement columns.
    EXPECT_EQ(cell(1, "Sell"), QStringLiteral(" "));
    EXPECT_EQ(cell(2, "CRSS"), QStringLiteral("-NA-"));
    EXPECT_EQ(cell(2, "NSE"), QStringLiteral("-NA-"));
    EXPECT_EQ(cell(2, "Sell"), QString());
    EXPECT_EQ(w.Caption(), QStringLiteral("Stock Statement for (INV1001) - EQUITY"));
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isEnabled());
    // The auction grid stays hidden until the first auction record arrives, so this has to be
    // checked before the two below are played.
    EXPECT_TRUE(w.grdAuction()->isHidden());

    Auction(0, "PLKSTEEL", 2026245, 20, 0);
    Auction(1, "NOVAPOWER", 2026118, 0, 35);
    EXPECT_FALSE(w.grdAuction()->isHidden());
    EXPECT_EQ(w.grdAuction()->valueAt(1, QStringLiteral("Exchange")).toString(),
              QStringLiteral("BSE"));
    EXPECT_EQ(w.grdAuction()->valueAt(0, QStringLiteral("SDate")).toString(),
              QStringLiteral("22/12/2026"));
    notification::QueryEnd(notification::kStockStatement);

    // NSE and BSE on, no Rix market: the two current-settlement bands, not the Rix one.
    w.HideGridColumns();
    EXPECT_TRUE(g.band(4).visible);
    EXPECT_TRUE(g.band(5).visible);
    EXPECT_FALSE(g.band(6).visible);
    EXPECT_EQ(g.band(4).caption, QStringLiteral("Current Settlement -NSE"));
    w.resize(1300, 460);
    Shot(w, "frmStockStatement.png");

    // A sell for the focused holding: none without a positive total, and a holding the dealer's
    // instrument tables do not know is refused with the message, through the main window's
    // sell command too.
    ASSERT_TRUE(mdlMainGenericCode::Procedures::Has(
        QStringLiteral("frmStockStatement.StockStt_OrderEntry")));
    uitest::ProcessEventsFor(20);
    // Row 0 has a net of 650, so the sell gets past the check of the total and is stopped by the
    // unknown instrument instead.
    g.setFocusedRow(0);
    w.QuickSellRequested = true;
    mdlMainGenericCode::Procedures::Call(QStringLiteral("frmStockStatement.StockStt_OrderEntry"),
                                         {QStringLiteral("SELL")});
    EXPECT_EQ(prompt_.messageTexts(),
              QStringList{QStringLiteral("Dealer is not registered for this product")});
    EXPECT_TRUE(w.QuickSellRequested);  // the quick path stays asked for
    // The fourth holding, in row 3, has quantities of zero and so takes the other refusal.
    Holding("0-EQ-ZERO", "ZERO", 0, 0, 0, 0, "0");
    uitest::ProcessEventsFor(20);
    g.setFocusedRow(3);
    w.StockStt_OrderEntry(QStringLiteral("SELL"));
    // Here the quick request is dropped and no message is added: the count stays at the 1 left by
    // the earlier refusal.
    EXPECT_FALSE(w.QuickSellRequested);
    EXPECT_EQ(prompt_.messageTexts().size(), 1);
}

// On an 800-pixel screen the detail grid's design widths shrink with the window, and the
// user cannot drag a border of its two merged header rows (the top 510 twips); the transfer
// grid's header border can be dragged, and the fit keeps its columns in step.
TEST_F(Statements, TheGridsScaleWithTheScreenAndOnlyTheTransferHeaderResizes) {
    // Set before the window is loaded, since its design widths are scaled then.
    forms::SetScreenSizeOverride(QSize(800, 600));
    frmCashStatement& w = Cash();
    grid::FlexGrid& g = *w.grdCash();
    // 2700 * 800 / 1024 is 2109 in whole twips, with a margin of 20 for the rounding to pixels.
    EXPECT_NEAR(g.ColWidth(0), 2700 * 800 / 1024, 20);
    w.Show();
    uitest::ProcessEventsFor(20);
    // Pulls the right border of column 0 by 40 pixels to the right and gives back how much wider
    // the column became. A height of 5 pixels lies within the top header row, where such a drag
    // would start.
    const auto drag = [](grid::FlexGrid& grid) {
        const int border = grid.columnViewportPosition(0) + grid.columnWidth(0);
        const int before = grid.columnWidth(0);
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(border, 5));
        QTest::mouseMove(grid.viewport(), QPoint(border + 40, 5));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(border + 40, 5));
        uitest::ProcessEventsFor(20);
        return grid.columnWidth(0) - before;
    };
    EXPECT_EQ(drag(g), 0);
    auto& t = forms::FormRegistry::Get<frmCashTransfer>();
    t.ensureLoaded();
    t.Show();
    t.grdTransfer()->show();
    uitest::ProcessEventsFor(20);
    // The check asks for growth, not for the full 40 pixels, as the fit also works on these
    // columns.
    EXPECT_GT(drag(*t.grdTransfer()), 0);
    t.Hide();
    w.Hide();
    forms::SetScreenSizeOverride(std::nullopt);
}

// A sell of a holding the masters know goes to the order ticket with the holding's whole net
// quantity, its order symbol and the statement's investor.
TEST_F(Statements, ASellOfAKnownHoldingFillsTheOrderTicket) {
    // The directory is deleted when this object goes, so it is declared first and outlives the
    // data loaded from it.
    QTemporaryDir dir;
    const refdatatest::Generated generated = refdatatest::LoadGenerated(dir.path().toStdString());
    // Points into the generated instruments, so generated has to stay alive and unchanged for as
    // long as stock is used.
    const pelk::gen::Instrument* stock = nullptr;
    for (const auto& i : generated.universe.instruments) {
        if (i.segment == pelk::gen::Segment::NseEquity) {
            stock = &i;
            break;
        }
    }
    ASSERT_NE(stock, nullptr);
    // The key joins "2-" and the token, so a token of 1234 would give "2-1234". This is the form
    // the loaded tables know, unlike the "0-EQ-..." keys of the holdings test.
    const std::string unique = "2-" + std::to_string(stock->token);
    frmStockStatement& w = Stock();
    w.OpenFromMenu();
    w.cmbInvestorID()->setText(QStringLiteral("INV1001"));
    w.cmdrefresh_Click();
    // The first quantity, 400, differs from the net of 350 on purpose, so that the ticket's
    // quantity shows which of the two was taken.
    Holding(unique.c_str(), stock->symbol.c_str(), 400, 0, 350, 0, "100");
    uitest::ProcessEventsFor(20);
    w.grdStock()->setFocusedRow(0);
    // Asks for the ordinary ticket and not the quick path.
    w.QuickSellRequested = false;
    w.StockStt_OrderEntry(QStringLiteral("SELL"));
    // No message means that the instrument was found and the sell was not refused; otherwise the
    // texts are printed.
    EXPECT_TRUE(prompt_.messageTexts().isEmpty()) << prompt_.messageTexts().join('|').toStdString();
    const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    EXPECT_EQ(c.Side, "SELL");
    // As the tickets take an order symbol: with its series.
    EXPECT_EQ(c.Symbol, QString::fromStdString(stock->symbol + " (" + stock->series + ")"));
    EXPECT_EQ(c.TotalQty, 350);
    EXPECT_EQ(c.InvestorId, "INV1001");
    EXPECT_EQ(c.Mode, "STOCKSTT_ORDERENTRY");
    // The window remembers the holding by its key, not by the symbol shown on the ticket.
    EXPECT_EQ(w.LastEntrySymbol, QString::fromStdString(unique));
    // Ends the query that Refresh started above, so that it is not left pending when the test is
    // over.
    notification::QueryEnd(notification::kStockStatement);
}

}  // namespace
