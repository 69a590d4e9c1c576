// The local trade positions offscreen: netting of the worked examples into the four grids,
// their keys, the by-product replacement, zero contract factors, mark-to-market, the views,
// the investor filter and the log-off reset.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "positions/frmEQTradePos.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/Items.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;

// Stands in for the program's settings while a test runs: it reports every market as enabled and
// keeps each logged text, so a test can check what was written. Codes passed with a text are
// dropped.
class Log : public refdata::SettingSource {
public:
    // InstallSettings hands back the source that was active before. The destructor puts it back,
    // so instances must end in the reverse order of their creation, or a later one would restore a
    // source that is already gone.
    Log() { previous_ = refdata::InstallSettings(this); }
    ~Log() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { lines << text; }
    QStringList lines;

private:
    refdata::SettingSource* previous_ = nullptr;
};

// One trade in short form. The defaults are an intraday equity buy of 100 at 250.5, worth -25050,
// and each test copies it and changes just the fields it is about.
struct Trade {
    int side = 0;  // 0 buy, 1 sell
    int qty = 100;
    QString price = QStringLiteral("250.5");
    QString symbol = QStringLiteral("TATASTEEL");
    QString unique = QStringLiteral("2500470");
    QString investor = QStringLiteral("INV001");
    int kind = 1;  // INTRADAY
    int type = 0;  // EQUITY
    int conv = 1;  // a trade
    // Contract factors. Equity rows leave them at 0 and still net, but a futures row with qn at 0
    // is skipped, so futures tests have to set them.
    int qn = 0, qd = 0, pn = 0, pd = 0, lot = 0;
};

// Builds the item that AddTradeRow takes. Numbers go into the raw record, while the price travels
// as text and the strings go into a list.
notification::CtodItem Row(const Trade& t) {
    using R = rec::CTODRowRec;
    notification::CtodItem item;
    item.raw.DisplayProduct = t.type;
    item.raw.Exchange = 0;
    item.raw.PositionKind = t.kind;
    item.raw.Quantity = t.qty;
    item.raw.Side = t.side;
    item.raw.UpdateFlag = t.conv;
    item.raw.st_QtyNum = t.qn;
    item.raw.st_QtyDem = t.qd;
    item.raw.st_PriNum = t.pn;
    item.raw.st_PriDem = t.pd;
    item.raw.st_TrdLot = t.lot;
    item.CTODPriceText = t.price;
    item.firstText = offsetof(R, Series);
    // The list is positional, starting at the field firstText points to: series, unique symbol,
    // symbol, investor. Changing the order would put a text in the wrong field. Rows other than
    // equity carry a single blank as their series.
    item.texts = {t.type == 0 ? QStringLiteral("EQ") : QStringLiteral(" "), t.unique, t.symbol,
                  t.investor};
    return item;
}

// Builds a price message. The price is a whole number in ten-thousandths, so 2550000 means 255.
notification::MtmItem Price(const QString& unique, const QString& symbol, int price1e4,
                            int lot = 0) {
    using M = rec::MarkToMarketRec;
    notification::MtmItem item;
    item.raw.st_Price = price1e4;
    item.raw.st_PriceType = 2;
    // Without a lot the four factors stay 0, as in an equity row; with a lot they are all 1, so
    // only the lot scales the result.
    item.raw.st_QtyNum = item.raw.st_QtyDem = item.raw.st_PriNum = item.raw.st_PriDem =
        lot == 0 ? 0 : 1;
    item.raw.st_TrdLot = lot;
    item.firstText = offsetof(M, st_UniqSymb);
    item.texts = {unique, symbol};
    return item;
}

// Gives each test a freshly loaded form. The registry owns the form and w_ only points to it, so
// w_ must not be used after TearDown. TearDown runs before the members are destroyed, so log_ is
// still installed while the form goes down.
class TradePositions : public ::testing::Test {
protected:
    // Market names, enums and session values are set before the form is fetched and loaded, so
    // that loading finds them in place. The NSE name set here is what the Exch. column is later
    // expected to show.
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        session::Session().Logon.UserName = QStringLiteral("DEALER7");
        // The process id keeps test processes running at the same time from sharing configuration.
        session::Session().ConfigFolder =
            QDir::tempPath() +
            QStringLiteral("/tradepos_cfg_%1_").arg(QCoreApplication::applicationPid());
        w_ = &forms::FormRegistry::Get<frmEQTradePos>();
        w_->ensureLoaded();
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // Reads the stored value by field name, not the formatted text of a cell; the row is a table
    // row.
    static QVariant At(grid::DataGrid& g, int row, const char* field) {
        return g.table().value(row, g.table().fieldIndex(QString::fromLatin1(field)));
    }
    static int Find(grid::DataGrid& g, const QString& key) { return g.table().findKey(key); }

    Log log_;
    uitest::ScriptedPrompt prompt_;
    frmEQTradePos* w_ = nullptr;
};

// Signs follow the cash: a buy has a positive quantity and a negative value, 100 x 250.5 giving
// -25050, and a sale the reverse.
TEST_F(TradePositions, TheEquityExampleNetsInEveryGrid) {
    w_->AddTradeRow(Row(Trade{}));
    for (grid::DataGrid* g : {&w_->grdTradeStk(), &w_->grdTradeStk1(), &w_->grdTradeInvestor(),
                              &w_->grdTradeInvestor1()}) {
        // Asserted, not just expected, because the checks below read row 0.
        ASSERT_EQ(g->table().recordCount(), 1) << g->objectName().toStdString();
        EXPECT_EQ(At(*g, 0, "BQty").toInt(), 100);
        EXPECT_DOUBLE_EQ(At(*g, 0, "Bvalue").toDouble(), -25050.0);
        EXPECT_DOUBLE_EQ(At(*g, 0, "BAvg").toDouble(), 250.5);
        EXPECT_EQ(At(*g, 0, "Sqty").toInt(), 0);
        EXPECT_DOUBLE_EQ(At(*g, 0, "NValue").toDouble(), -25050.0);
        EXPECT_DOUBLE_EQ(At(*g, 0, "Avg").toDouble(), 250.5);
        EXPECT_DOUBLE_EQ(At(*g, 0, "TVal").toDouble(), -25050.0);
        EXPECT_EQ(At(*g, 0, "Exch.").toString(), QStringLiteral("NSE"));
        EXPECT_EQ(At(*g, 0, "Segment").toString(), QStringLiteral("INTRADAY"));
        EXPECT_EQ(At(*g, 0, "Product").toString(), QStringLiteral("EQUITY"));
    }
    Trade sell;
    sell.side = 1;
    sell.price = QStringLiteral("251");
    w_->AddTradeRow(Row(sell));
    grid::DataGrid& g = w_->grdTradeStk();
    ASSERT_EQ(g.table().recordCount(), 1);
    EXPECT_EQ(At(g, 0, "Sqty").toInt(), -100);
    EXPECT_DOUBLE_EQ(At(g, 0, "SValue").toDouble(), 25100.0);
    EXPECT_DOUBLE_EQ(At(g, 0, "SAvg").toDouble(), 251.0);
    // Bought 100 and sold 100 leave a net of 0, so net value and average are 0 too, yet the row
    // stays.
    EXPECT_EQ(At(g, 0, "NQty").toInt(), 0);
    EXPECT_DOUBLE_EQ(At(g, 0, "NValue").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(At(g, 0, "Avg").toDouble(), 0.0);
    // The total value keeps the result of the closed position: -25050 + 25100 = 50.
    EXPECT_DOUBLE_EQ(At(g, 0, "TVal").toDouble(), 50.0);
    EXPECT_TRUE(log_.lines.contains(QStringLiteral("CTOD Symbol------>TATASTEEL")));
}

TEST_F(TradePositions, KeysSeparateInvestorsAndProducts) {
    Trade a;
    Trade b = a;
    b.investor = QStringLiteral(" inv001 ");  // the same investor, other case and blanks
    Trade c = a;
    c.investor = QStringLiteral("INV002");
    Trade d = a;
    d.kind = 0;  // DELIVERY
    for (const Trade& t : {a, b, c, d}) {
        w_->AddTradeRow(Row(t));
    }
    // The same four trades give different counts because the keys differ: instrument alone gives
    // 1, instrument with product 2, investor with instrument 2, and all three together 3.
    EXPECT_EQ(w_->grdTradeStk().table().recordCount(), 1);
    EXPECT_EQ(w_->grdTradeStk1().table().recordCount(), 2);
    EXPECT_EQ(w_->grdTradeInvestor().table().recordCount(), 2);
    EXPECT_EQ(w_->grdTradeInvestor1().table().recordCount(), 3);
    EXPECT_EQ(At(w_->grdTradeStk(), 0, "BQty").toInt(), 400);
    // The key is the investor ID followed directly by the unique symbol. Trades a, b and d share
    // it, hence 300; b gets there only because its ID is trimmed and put in upper case.
    const int row = Find(w_->grdTradeInvestor(), QStringLiteral("INV0012500470"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(At(w_->grdTradeInvestor(), row, "BQty").toInt(), 300);
    EXPECT_EQ(At(w_->grdTradeInvestor(), row, "Investor ID").toString(), QStringLiteral("INV001"));

    // The investor filter narrows both investor grids; an empty box clears it.
    w_->cmdInvestorWise_Click();
    w_->edtInvestorID->setText(QStringLiteral("INV002"));
    w_->cmdrefresh_Click();
    // rowCount follows the filter. Clearing the box brings all three rows back without any trade
    // being sent again.
    EXPECT_EQ(w_->grdTradeInvestor1().rowCount(), 1);
    EXPECT_EQ(w_->cmdShowFilter->text(), QStringLiteral("&Hide Filter"));
    w_->edtInvestorID->setText(QString());
    w_->cmdrefresh_Click();
    EXPECT_EQ(w_->grdTradeInvestor1().rowCount(), 3);
    EXPECT_EQ(w_->cmdShowFilter->text(), QStringLiteral("&Show Filter"));
}

TEST_F(TradePositions, ByProductGridsTakeATradesBuySideAndAdjustmentsAdd) {
    w_->AddTradeRow(Row(Trade{}));
    // A delivery row created by a conversion (flag 0) stands for the whole buy side of its
    // product row; the grids without products add it.
    Trade second;
    second.qty = 50;
    second.price = QStringLiteral("260");
    // Both rows are INTRADAY, so they meet in one by-product row. There flag 0 replaces the bought
    // 100 with 50, while the grid without products adds up to 150.
    second.conv = 0;
    w_->AddTradeRow(Row(second));
    EXPECT_EQ(At(w_->grdTradeStk1(), 0, "BQty").toInt(), 50);
    EXPECT_EQ(At(w_->grdTradeStk(), 0, "BQty").toInt(), 150);
    // A conversion adjustment taking the quantity out removes the row.
    Trade out;
    // With flag 1 the negative quantity is added: 50 - 50 empties the by-product row, and 150 - 50
    // leaves 100 in the other grid.
    out.qty = -50;
    out.conv = 1;
    out.price = QStringLiteral("260");
    w_->AddTradeRow(Row(out));
    EXPECT_EQ(w_->grdTradeStk1().table().recordCount(), 0);
    EXPECT_EQ(At(w_->grdTradeStk(), 0, "BQty").toInt(), 100);
}

TEST_F(TradePositions, ContractFactorsAndTheirZeros) {
    Trade fut;
    fut.symbol = QStringLiteral("FUTIDX-NIFTY-26JAN");
    fut.unique = QStringLiteral("5NIFTY26JAN");
    fut.type = 2;
    fut.qty = 2;
    fut.price = QStringLiteral("100");
    fut.qn = fut.qd = fut.pn = fut.pd = 1;
    fut.lot = 50;
    w_->AddTradeRow(Row(fut));
    grid::DataGrid& g = w_->grdTradeStk();
    ASSERT_EQ(g.table().recordCount(), 1);
    // Value is quantity x lot x price, 2 x 50 x 100 = 10000, negative for a buy. The average
    // divides the lot out again and returns to 100.
    EXPECT_DOUBLE_EQ(At(g, 0, "Bvalue").toDouble(), -10000.0);
    EXPECT_DOUBLE_EQ(At(g, 0, "BAvg").toDouble(), 100.0);
    // A price of 110 marks the long 2 at +1000.
    w_->AddPrice(Price(fut.unique, fut.symbol, 1100000, 50));
    // (110 - 100) x 2 x 50 = 1000.
    EXPECT_DOUBLE_EQ(At(g, 0, "MTM").toDouble(), 1000.0);

    // A zero quantity denominator counts as 1; a zero numerator skips the row whole.
    Trade zeroDem = fut;
    zeroDem.unique = QStringLiteral("5BANK26JAN");
    zeroDem.symbol = QStringLiteral("FUTIDX-BANKNIFTY-26JAN");
    zeroDem.qd = 0;
    w_->AddTradeRow(Row(zeroDem));
    EXPECT_EQ(g.table().recordCount(), 2);
    EXPECT_DOUBLE_EQ(At(g, Find(g, QStringLiteral("5BANK26JAN")), "Bvalue").toDouble(), -10000.0);
    Trade zeroNum = fut;
    zeroNum.unique = QStringLiteral("5MID26JAN");
    zeroNum.qn = 0;
    w_->AddTradeRow(Row(zeroNum));
    for (grid::DataGrid* x : {&w_->grdTradeStk(), &w_->grdTradeStk1(), &w_->grdTradeInvestor(),
                              &w_->grdTradeInvestor1()}) {
        EXPECT_EQ(x->table().recordCount(), 2);
        // The skipped row must not leave a table in the middle of an insert or edit, so each is
        // back in Browse.
        EXPECT_EQ(x->table().state(), grid::MemTable::State::Browse);
    }
    // Looks at the last line logged, so it has to come before the next trade is added.
    EXPECT_TRUE(log_.lines.last().contains(QStringLiteral("skipped")));
    // The instrument lookup gives no trade lot (0): the row's quantity is in units, its value
    // quantity times price, and it is netted, not skipped.
    Trade zeroLot = fut;
    zeroLot.unique = QStringLiteral("5FIN26JAN");
    zeroLot.qty = 100;
    zeroLot.lot = 0;
    w_->AddTradeRow(Row(zeroLot));
    ASSERT_EQ(g.table().recordCount(), 3);
    EXPECT_DOUBLE_EQ(At(g, Find(g, QStringLiteral("5FIN26JAN")), "Bvalue").toDouble(), -10000.0);
    EXPECT_DOUBLE_EQ(At(g, Find(g, QStringLiteral("5FIN26JAN")), "BAvg").toDouble(), 100.0);
    // Currency values keep four decimals.
    Trade cur = fut;
    cur.symbol = QStringLiteral("FUTCUR-USDINR-26JAN");
    cur.unique = QStringLiteral("1USDINR26JAN");
    cur.type = 5;
    cur.qty = 1;
    cur.lot = 1000;
    cur.price = QStringLiteral("83.1275");
    w_->AddTradeRow(Row(cur));
    // 1 x 1000 x 83.1275 = 83127.5. A price cut to two decimals, 83.13, would give 83130.
    EXPECT_DOUBLE_EQ(At(g, Find(g, QStringLiteral("1USDINR26JAN")), "Bvalue").toDouble(), -83127.5);
    EXPECT_DOUBLE_EQ(At(g, Find(g, QStringLiteral("1USDINR26JAN")), "BAvg").toDouble(), 83.1275);
    // An average is shown as its market prices: a currency's to four places, even when they
    // end in zeros; the others' to two.
    Trade round = cur;
    round.unique = QStringLiteral("1EURINR26JAN");
    round.symbol = QStringLiteral("FUTCUR-EURINR-26JAN");
    round.price = QStringLiteral("83.29");
    w_->AddTradeRow(Row(round));
    const int c = g.columnByField(QStringLiteral("BAvg"));
    // Checked as displayed text, since 83.29 and 83.2900 are the same number and a stored value
    // could not tell them apart.
    EXPECT_EQ(g.displayText(Find(g, QStringLiteral("1EURINR26JAN")), c), "83.2900");
    EXPECT_EQ(g.displayText(Find(g, QStringLiteral("5FIN26JAN")), c), "100.00");
}

TEST_F(TradePositions, MarkToMarketOfLongFlatAndUnknownRows) {
    w_->AddTradeRow(Row(Trade{}));
    w_->AddPrice(Price(QStringLiteral("2500470"), QStringLiteral("TATASTEEL"), 2550000));
    // (255 - 250.5) x 100 = 450.
    EXPECT_DOUBLE_EQ(At(w_->grdTradeStk(), 0, "MTM").toDouble(), 450.0);
    EXPECT_DOUBLE_EQ(At(w_->grdTradeInvestor1(), 0, "MTM").toDouble(), 450.0);
    // A price of an instrument without a position adds no blank row to any view; its trade
    // later makes the row, as the first of a new instrument.
    w_->AddPrice(Price(QStringLiteral("2500999"), QStringLiteral("ACC"), 2000000));
    // Sent twice, so that a repeated price for an unknown instrument is covered as well.
    w_->AddPrice(Price(QStringLiteral("2500999"), QStringLiteral("ACC"), 2010000));
    for (grid::DataGrid* g : {&w_->grdTradeStk(), &w_->grdTradeStk1(), &w_->grdTradeInvestor(),
                              &w_->grdTradeInvestor1()}) {
        EXPECT_EQ(g->table().recordCount(), 1) << g->objectName().toStdString();
    }
    Trade acc;
    acc.unique = QStringLiteral("2500999");
    acc.symbol = QStringLiteral("ACC");
    w_->AddTradeRow(Row(acc));
    for (grid::DataGrid* g : {&w_->grdTradeStk(), &w_->grdTradeStk1(), &w_->grdTradeInvestor(),
                              &w_->grdTradeInvestor1()}) {
        EXPECT_EQ(g->table().recordCount(), 2) << g->objectName().toStdString();
    }
    // Flat: 0 whatever the price.
    Trade sell;
    sell.side = 1;
    w_->AddTradeRow(Row(sell));
    w_->AddPrice(Price(QStringLiteral("2500470"), QStringLiteral("TATASTEEL"), 3000000));
    // The row is found by key because ACC now has a row in the same grid.
    EXPECT_DOUBLE_EQ(
        At(w_->grdTradeStk(), Find(w_->grdTradeStk(), QStringLiteral("2500470")), "MTM").toDouble(),
        0.0);
}

TEST_F(TradePositions, ViewsLogOffAndScreenshot) {
    // isHidden reports the widget's own flag, so it works before the window is shown, when
    // isVisible would still be false.
    EXPECT_FALSE(w_->grdTradeStk1().isHidden());
    w_->ChkSegment->setChecked(false);
    EXPECT_FALSE(w_->grdTradeStk().isHidden());
    w_->cmdInvestorWise_Click();
    EXPECT_FALSE(w_->grdTradeInvestor().isHidden());
    // The button names the view it leads to, not the current one.
    EXPECT_EQ(w_->cmdInvestorWise->text(), QStringLiteral("Stock &Wise"));
    EXPECT_TRUE(w_->edtInvestorID->isEnabled());
    w_->cmdInvestorWise_Click();
    EXPECT_FALSE(w_->grdTradeStk().isHidden());
    EXPECT_FALSE(w_->edtInvestorID->isEnabled());
    w_->ChkSegment->setChecked(true);
    const int mtm = w_->grdTradeStk1().columnByField(QStringLiteral("MTM"));
    EXPECT_FALSE(w_->grdTradeStk1().column(mtm).visible);

    struct T {
        const char *symbol, *unique, *price;
        int side, qty, kind;
    };
    // A mix for the picture: RELIANCE ends long 300, INFY is a delivery buy, HDFCBANK is only
    // sold, and TATASTEEL is flat with 1200 x 0.7 = 840 earned.
    for (const T& t :
         {T{"RELIANCE", "2500325", "2457.5", 0, 500, 1},
          T{"RELIANCE", "2500325", "2461", 1, 200, 1}, T{"INFY", "2501594", "1523.1", 0, 100, 0},
          T{"HDFCBANK", "2501333", "1639.5", 1, 250, 1},
          T{"TATASTEEL", "2503499", "142.7", 0, 1200, 1},
          T{"TATASTEEL", "2503499", "143.4", 1, 1200, 1}}) {
        Trade x;
        x.symbol = QString::fromLatin1(t.symbol);
        x.unique = QString::fromLatin1(t.unique);
        x.price = QString::fromLatin1(t.price);
        x.side = t.side;
        x.qty = t.qty;
        x.kind = t.kind;
        w_->AddTradeRow(Row(x));
    }
    EXPECT_TRUE(w_->cmdPrint->isEnabled());
    w_->setCaption(QStringLiteral("Local Trade Position ( DEALER7 )"));
    w_->resize(1200, 300);
    w_->show();
    // Lets pending layout and paint events run before the window is grabbed.
    uitest::ProcessEventsFor(50);
    w_->grab().save(QDir::current().absoluteFilePath(QStringLiteral("frmEQTradePos.png")));

    // All four tables must be emptied, including those of the views not on screen.
    w_->ClearDataSet();
    for (grid::DataGrid* g : {&w_->grdTradeStk(), &w_->grdTradeStk1(), &w_->grdTradeInvestor(),
                              &w_->grdTradeInvestor1()}) {
        EXPECT_EQ(g->table().recordCount(), 0);
    }
}

}  // namespace
