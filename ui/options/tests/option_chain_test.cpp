// The option chain offscreen: Refresh's checks and requests, records into rows and lines, the
// month box, the in-the-money shading, clicks and keys handing orders to the tickets, Escape
// and closing, and a screenshot of a live chain. ScripMaster and the bus are a recording feed.
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <deque>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "options/frmOptionChain.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/CaptionProvider.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;
using pelk::gen::Instrument;
using pelk::gen::Segment;
using refdatatest::Q;

// One record as ScripMaster queues it, texts included.
struct Queued {
    // Prices and strikes are whole numbers of ten-thousandths: 1110000 is shown as 111.00. The
    // texts are held apart as strings and reach the record's fixed buffers only in Pull.
    rec::OptionChainRec rec{};
    std::string month1, month2, month3, equity, chain, call, put;
};

// Stands in for the live feed as long as it exists: it installs itself on construction and puts
// the former feed back on destruction. Tests fill queue, and what the form sends, subscribes to or
// traces is kept in call order.
class RecordingFeed final : public options::ChainFeed {
public:
    RecordingFeed() { previous_ = options::InstallFeed(this); }
    ~RecordingFeed() override { options::InstallFeed(previous_); }

    // The return value is 0 in both cases, so status alone tells them apart: the number of records
    // still waiting, or -1 when there was none to give. Four queued records yield 3, 2, 1, 0 and
    // then -1.
    int32_t Pull(int32_t, options::PulledChain& out, int32_t& status) override {
        if (queue.empty()) {
            status = -1;
            return 0;
        }
        const Queued& q = queue.front();
        // An empty text goes out as one space, so the form has to treat a blank as nothing. Longer
        // texts are cut to capacity, and the terminator is copied too, so each target needs
        // capacity + 1 bytes.
        const auto keep = [](char* target, const std::string& text, size_t capacity) {
            const std::string value = text.empty() ? " " : text.substr(0, capacity);
            std::memcpy(target, value.c_str(), value.size() + 1);
        };
        // Copies only what lies before the first text field, so a number placed after
        // st_UndlMonth1 in the record would not be delivered.
        std::memcpy(&out.rec, &q.rec, offsetof(rec::OptionChainRec, st_UndlMonth1));
        keep(out.rec.st_UndlMonth1, q.month1, rec::kOptionMonthCapacity);
        keep(out.rec.st_UndlMonth2, q.month2, rec::kOptionMonthCapacity);
        keep(out.rec.st_UndlMonth3, q.month3, rec::kOptionMonthCapacity);
        keep(out.rec.st_EquitySymbol, q.equity, rec::kOptionSymbolCapacity);
        keep(out.rec.st_ChainMonth, q.chain, rec::kOptionMonthCapacity);
        keep(out.rec.st_CUniqueSymbol, q.call, rec::kOptionSymbolCapacity);
        keep(out.rec.st_PUniqueSymbol, q.put, rec::kOptionSymbolCapacity);
        queue.pop_front();
        status = static_cast<int32_t>(queue.size());
        return 0;
    }
    int32_t Snapshot(int32_t, const char* topic, void* data, int32_t) override {
        // The cast ignores the topic and holds only while every snapshot passes this request
        // record. The entry reads, for example, "GETOPTCHN Feb2024|PLKFIFTY".
        const auto& r = *static_cast<rec::OptionChainRequestRec*>(data);
        calls.push_back(QString::fromLatin1(topic) + " " +
                        QString::fromStdU16String(r.ExpiryChoice) + "|" +
                        QString::fromStdU16String(r.Symbol));
        return 0;
    }
    int32_t Send(int32_t, const char* topic, const void*, int32_t length) override {
        // Only topic and length are kept, so a four-byte message appears as "RMFILOPC 4".
        calls.push_back(QString::fromLatin1(topic) + " " + QString::number(length));
        return 0;
    }
    bool Subscribe(int32_t, const char* topic) override {
        subscribed.push_back(QString::fromLatin1(topic));
        return true;
    }
    void Trace(const QString& line) override { traces.push_back(line); }

    std::deque<Queued> queue;
    QStringList calls, subscribed, traces;

private:
    // Not owned, only remembered for the destructor.
    options::ChainFeed* previous_ = nullptr;
};

class OptionChain : public ::testing::Test {
protected:
    // Session, flags and order-entry context are global and outlive a test, so each is reset here.
    // The form comes last, so that it loads with settings, names, captions and instruments in
    // place.
    void SetUp() override {
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        struct Captions : mdlMain::ICaptionBook {
            // The caption is simply its number as text, so no caption source is needed.
            QString SetText(int32_t number) override { return QString::number(number); }
        };
        mdlMain::RegisterCaptionBook([] { return std::make_unique<Captions>(); });
        generated_ = refdatatest::LoadGenerated(root_.path() / "data");
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        // Level 1 keeps the chain's record traces out; the trace test raises it to 2.
        session::Session().LogTrace = 1;
        session::Flags() = {};
        mdlMain::OrderEntryContext() = {};
        mdlMain::OrderEntryDefaults() = {};
        w_ = &forms::FormRegistry::Get<frmOptionChain>();
        w_->Show();
    }
    // Runs before the fixture's members are destroyed, so a form that sends something while it
    // goes still finds feed_ installed.
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    // The first call or put of an index ("IDO") or a stock ("STO").
    const Instrument& Option(bool call, bool index = true) const {
        for (const Instrument& i : generated_.universe.instruments) {
            // The class prefix separates calls, "OC", from puts, "OP". The reference returned
            // points into generated_ and is good for the length of the test.
            if (i.segment == Segment::NseFo && i.instrumentClass.starts_with(call ? "OC" : "OP") &&
                i.productCode == (index ? "IDO" : "STO")) {
                return i;
            }
        }
        // Without a match there is nothing to refer to, so the test fails here with a clear
        // reason.
        throw std::runtime_error("no option");
    }
    // Gives the form in which chain records name a contract: token 999999 becomes "5-999999".
    static std::string Unique(const Instrument& i) { return "5-" + std::to_string(i.token); }

    // The underlying's own record and strike records of 100, 110 and 120 around a price of 111.
    void QueueChain(int32_t kind = 0) {
        // This record has strike 0 and the equity's name, which marks it as the underlying's own.
        // The strike records start as copies of it and so repeat its quotes and months.
        Queued u;
        u.rec.st_EqLtp = 1110000;
        u.rec.st_EqBuy = 1109500;
        u.rec.st_EqSell = 1110500;
        u.rec.st_EqTtrdvolume = 52000;
        u.month1 = "Jan2024";
        u.month2 = "Feb2024";
        u.month3 = "Mar2024";
        u.equity = "PLKFIFTY";
        u.chain = "Feb2024";
        feed_.queue.push_back(u);
        for (int32_t strike : {100, 110, 120}) {
            Queued s = u;
            // Only the first record names the underlying; Pull sends a blank for the others.
            s.equity.clear();
            // The kind decides about the future's line: 0 leaves it empty although the figures are
            // sent, 1 gives a FUTSTK name and 2 a FUTIDX name.
            s.rec.st_UndlKind = kind;
            s.rec.st_CPStrikePrice = strike * 10000;
            // The call at 100 is 150000 + 2500, shown as 15.25, and the one at 110 is 5.25. Buy
            // and sell lie 0.05 to either side.
            s.rec.st_CLast = (115 - strike) * 10000 + 2500;
            s.rec.st_CBuy = s.rec.st_CLast - 500;
            s.rec.st_CSell = s.rec.st_CLast + 500;
            s.rec.st_COI = 1500;
            s.rec.st_CVolume = 300;
            // Only 110 gets a falling price, to show how the grid treats a negative change.
            s.rec.st_CNetChange = strike == 110 ? -5000 : 12500;
            // The put at 110 is 15.00. At 120 last, buy and sell are all 0, which gives the tests
            // a contract without a price.
            s.rec.st_PLast = strike == 120 ? 0 : (strike - 95) * 10000;
            s.rec.st_PBuy = s.rec.st_PLast > 0 ? s.rec.st_PLast - 500 : 0;
            s.rec.st_PSell = s.rec.st_PLast > 0 ? s.rec.st_PLast + 500 : 0;
            s.rec.st_POI = 900;
            s.rec.st_PVolume = 250;
            // All three strikes carry the same two real contracts, enough for a ticket to look one
            // up from any row.
            s.call = Unique(Option(true));
            s.put = Unique(Option(false));
            s.rec.st_FutLtp = 1115000;
            s.rec.st_FutBuy = 1114500;
            s.rec.st_FutSell = 1115500;
            s.rec.st_FutTtrdvolume = 7000;
            feed_.queue.push_back(s);
        }
    }
    // Calls the form's static callback with its window handle. One call works off the whole queue:
    // the four records of QueueChain become three rows without a second one.
    void Deliver() { frmOptionChain::CallResponse(w_->hWnd()); }
    QString Label(const char* name) const {
        return w_->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QString Cell(int row, const char* field) const {
        return w_->grdOPC()->valueAt(row, QString::fromLatin1(field)).toString();
    }
    // The table is keyed by strike. The result is a row of the table, not of the view; painting
    // and clicking need viewRow on top.
    int RowOf(double strike) const { return w_->grdOPC()->table().findKey(strike); }
    QLineEdit* Symbol() const { return w_->findChild<QLineEdit*>("txtESymbol"); }
    forms::VbComboBox* Month() const { return w_->findChild<forms::VbComboBox*>("cmbMonth"); }

    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    refdatatest::Generated generated_;
    uitest::ScriptedPrompt prompt_;
    // As a member it is installed before SetUp creates the form, which is why the form's
    // subscription on loading is recorded.
    RecordingFeed feed_;
    frmOptionChain* w_ = nullptr;
};

TEST_F(OptionChain, SubscribesOnceAndRefreshChecksTheSymbol) {
    EXPECT_EQ(feed_.subscribed, QStringList{"UIENABLE"});
    struct Case {
        const char* typed;
        const char* message;
    };
    // Spaces alone count as no symbol, so the text is trimmed before it is tested.
    const Case refused[] = {{"   ", "Enter Symbol"}, {"NOSUCH", "Invalid Symbol."}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        const qsizetype before = prompt_.messageTexts().size();
        Symbol()->setText(c.typed);
        w_->Command1_Click();
        EXPECT_EQ(prompt_.messageTexts().mid(before), QStringList{c.message});
        // A refused symbol must not even send the request that drops the running chain.
        EXPECT_TRUE(feed_.calls.isEmpty());
    }
    EXPECT_EQ(prompt_.calls().back().icon, prompt::Icon::Critical);
    EXPECT_TRUE(Symbol()->text().isEmpty());
    // Only a request that went out disables the button; after a refusal the user can try again at
    // once.
    EXPECT_TRUE(w_->findChild<QWidget*>("Command1")->isEnabled());
}

TEST_F(OptionChain, RefreshAsksForTheChosenMonthOfAnEquityOrAnIndex) {
    for (const std::string& symbol : {Option(true, false).symbol, Option(true).symbol}) {
        SCOPED_TRACE(symbol);
        feed_.calls.clear();
        // The first Refresh disables the button and no answer is delivered here, so the second
        // round enables it by hand.
        w_->findChild<QWidget*>("Command1")->setEnabled(true);
        Month()->setText("Feb2024");
        // The padding must not reach the request, which is compared with the bare symbol.
        Symbol()->setText(" " + Q(symbol) + " ");
        w_->Command1_Click();
        // Order matters: the old chain is dropped before the new one is asked for. The other way
        // round, the drop could hit the new request.
        EXPECT_EQ(feed_.calls, (QStringList{"RMFILOPC 4", "GETOPTCHN Feb2024|" + Q(symbol)}));
        EXPECT_FALSE(w_->findChild<QWidget*>("Command1")->isEnabled());
        EXPECT_EQ(notification::PendingQuery(14), 14);
    }
}

TEST_F(OptionChain, TypedSymbolIsUpperCased) {
    QLineEdit* box = Symbol();
    box->clear();
    box->setFocus();
    // Sent as key presses because the upper-casing belongs to typing; the other tests set symbols
    // that are in capitals already.
    QTest::keyClicks(box, "acc");
    EXPECT_EQ(box->text(), "ACC");
}

TEST_F(OptionChain, RecordsFillTheLinesTheMonthsAndOneRowPerStrike) {
    Symbol()->setText("PLKFIFTY");
    // Kind 1, so the strike records fill the future's line too and its name starts with FUTSTK.
    QueueChain(1);
    Deliver();
    EXPECT_TRUE(session::Flags().OptionChainReady);
    EXPECT_TRUE(session::Flags().DepthMenuFlag);
    EXPECT_EQ(Label("lt_symbol"), "PLKFIFTY");
    EXPECT_EQ(Label("lt_SpotPrice"), "111.00");
    EXPECT_EQ(Label("lt_BuyPrice"), "110.95");
    EXPECT_EQ(Label("lt_TradeVolume"), "52000");
    // Each of the four records lists the same three months, yet the box holds each month once.
    EXPECT_EQ(Month()->ListCount(), 3);
    EXPECT_EQ(Month()->Text(), "Feb2024");
    EXPECT_EQ(Label("Fut_Symbol"), "FUTSTK-PLKFIFTY-Feb2024");
    EXPECT_EQ(Label("Fut_SpotPrice"), "111.50");
    EXPECT_EQ(Label("Fut_TradeVolume"), "7000");

    // Four records but three rows: the underlying's own record fills labels, not the grid.
    ASSERT_EQ(w_->grdOPC()->rowCount(), 3);
    const int row = RowOf(110.0);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(row, "C_Last"), "5.25");
    EXPECT_EQ(Cell(row, "C_OI"), "1500");
    // The volume column shows two decimals, the open interest beside it none.
    EXPECT_EQ(Cell(row, "C_Volume"), "300.00");
    EXPECT_EQ(Cell(row, "C_NetChange"), " ");  // a negative change shows blank
    EXPECT_EQ(Cell(row, "C_BuyEntry"), "+");
    EXPECT_EQ(Cell(row, "P_SellEntry"), "-");
    // A price of 0 is shown as a blank, not as 0.00.
    EXPECT_EQ(Cell(RowOf(120.0), "P_Last"), " ");

    // A second record for a known strike updates its row and keeps its unique symbols.
    Queued again = feed_.queue.empty() ? Queued{} : feed_.queue.front();
    // 1100000 is strike 110.00, the key of a row that exists, so row stays valid and no fourth one
    // appears.
    again.rec.st_CPStrikePrice = 1100000;
    again.rec.st_CLast = 64000;
    again.call = "5-999999";
    again.put = "5-999998";
    feed_.queue.push_back(again);
    Deliver();
    EXPECT_EQ(w_->grdOPC()->rowCount(), 3);
    EXPECT_EQ(Cell(row, "C_Last"), "6.40");
    // The first record's symbol stands; "5-999999" is ignored, while the last price from the same
    // record was taken.
    EXPECT_EQ(Cell(row, "C_UniqueSym"), Q(Unique(Option(true))));
}

// A stock's future shares the chain's strike-0 row with the underlying: that row's record,
// once it carries the future's figures, refreshes both lines.
TEST_F(OptionChain, TheUnderlyingsRowCarryingTheFutureFillsTheFuturesLine) {
    Symbol()->setText("PLKFIFTY");
    QueueChain();
    Deliver();
    // The strike records did carry future quotes, but with kind 0 they are not shown.
    EXPECT_TRUE(Label("Fut_SpotPrice").isEmpty());
    // The strike stays 0 and the equity is named, so this counts as the underlying's record, now
    // with kind 1 and future figures.
    Queued both;
    both.equity = "PLKFIFTY";
    both.month1 = "Jan2024";
    both.rec.st_EqLtp = 1120000;
    both.rec.st_UndlKind = 1;
    both.rec.st_FutLtp = 1125000;
    both.rec.st_FutBuy = 1124500;
    both.rec.st_FutSell = 1125500;
    both.rec.st_FutTtrdvolume = 800;
    feed_.queue.push_back(both);
    Deliver();
    EXPECT_EQ(Label("lt_SpotPrice"), "112.00");
    EXPECT_EQ(Label("Fut_SpotPrice"), "112.50");
    EXPECT_EQ(Label("Fut_BuyPrice"), "112.45");
    EXPECT_EQ(Label("Fut_TradeVolume"), "800");
    EXPECT_EQ(w_->grdOPC()->rowCount(), 3) << "the strike-0 row is no strike";
}

TEST_F(OptionChain, RecordsThatChangeNoRow) {
    Symbol()->setText("PLKFIFTY");
    Queued nameless;  // the underlying's record naming nothing
    Queued noSymbols;
    // Strike 100.00 with neither a call nor a put symbol makes no row, but its future figures are
    // still used: 990000 shows as 99.00.
    noSymbols.rec.st_CPStrikePrice = 1000000;
    noSymbols.rec.st_UndlKind = 1;
    noSymbols.rec.st_FutLtp = 990000;
    Queued tiny = noSymbols;
    tiny.rec.st_CPStrikePrice = 40;  // 0.004 rounds to 0.00
    // This one does name a call, so only the strike that rounds to zero keeps it out of the grid.
    tiny.call = "5-1";
    for (Queued* q : {&nameless, &noSymbols, &tiny}) {
        feed_.queue.push_back(*q);
    }
    Deliver();
    // The flag reports that an answer was worked through, not that it brought any rows.
    EXPECT_TRUE(session::Flags().OptionChainReady);
    EXPECT_TRUE(Label("lt_symbol").isEmpty());
    EXPECT_EQ(Label("Fut_SpotPrice"), "99.00");
    EXPECT_EQ(w_->grdOPC()->rowCount(), 0);
}

TEST_F(OptionChain, IndexRecordsRefillTheMonthsAndShowTheChosenMonthFirst) {
    Symbol()->setText("PLKFIFTY");
    Month()->setText("Mar2024");
    w_->Command1_Click();
    QueueChain(2);
    // With the underlying's record gone, the spot price of 111.00 below can only come from the
    // strike records, which carry it for an index.
    feed_.queue.pop_front();  // strike records only
    for (Queued& q : feed_.queue) {
        q.chain = "Apr2024";  // not among the expiries
    }
    Deliver();
    // Three records each refill the box, and it holds three months, not nine: the list is emptied
    // before it is filled.
    EXPECT_EQ(Month()->ListCount(), 3);
    EXPECT_EQ(Label("lt_SpotPrice"), "111.00");
    EXPECT_EQ(Month()->Text(), "");  // later records select nothing
    // The queue was drained by Deliver, so the loop below shapes this single record. It lists
    // Jan2024 and names it as the chain's month, so the box can select it.
    feed_.queue.push_back(Queued{});
    for (Queued& q : feed_.queue) {
        q.rec.st_CPStrikePrice = 1000000;
        q.rec.st_UndlKind = 2;
        q.month1 = "Jan2024";
        q.chain = "Jan2024";
        q.call = "5-1";
    }
    Deliver();
    EXPECT_EQ(Month()->Text(), "Jan2024");
    EXPECT_EQ(Label("Fut_Symbol"), "FUTIDX-PLKFIFTY-Jan2024");
}

TEST_F(OptionChain, InTheMoneyShading) {
    Symbol()->setText("PLKFIFTY");
    QueueChain();
    Deliver();
    grid::DataGrid& g = *w_->grdOPC();
    QTableView* view = g.view();
    // Asks the view's model for the brush, so the strike's table row is first turned into a view
    // row; the two differ as soon as the grid sorts.
    auto background = [&](double strike, const char* field) {
        const int viewRow = g.viewRow(RowOf(strike));
        const int column = g.columnByField(QString::fromLatin1(field));
        return view->model()
            ->index(viewRow, column)
            .data(Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    };
    // The price is 111. The call at 100 and the put at 120 are in the money and white; the put at
    // 100 and the call at 120 are out of it and grey. The strike column is yellow either way.
    const QColor white(255, 255, 255), grey(233, 233, 233), yellow(255, 255, 192);
    EXPECT_EQ(background(100, "C_Last"), white);
    EXPECT_EQ(background(100, "P_Last"), grey);
    EXPECT_EQ(background(120, "C_Last"), grey);
    EXPECT_EQ(background(120, "P_BuyEntry"), white);
    EXPECT_EQ(background(110, "PC_StrikePrice"), yellow);
    const int entry = g.columnByField("C_BuyEntry");
    EXPECT_EQ(view->model()->index(0, entry).data(Qt::ForegroundRole).value<QBrush>().color(),
              QColor(0, 0, 255));
}

TEST_F(OptionChain, ClicksChooseTheSideAndKeysOpenTheQuickTicket) {
    Symbol()->setText("PLKFIFTY");
    QueueChain();
    Deliver();
    grid::DataGrid& g = *w_->grdOPC();
    g.setFocusedRow(RowOf(110.0));
    // A buy takes the sell price and a sell the buy price. The call at 110 is quoted 5.20 to 5.30
    // around 5.25, and the put sells at 15.00 - 0.05 = 14.95.
    struct Case {
        bool put;
        char key;
        const char* side;
        const char* price;  // the other side of the market
    };
    // Collects errors reported while the ticket opens, so that a failure below can print the last
    // one.
    refdatatest::ReportedErrors errors;
    const Case cases[] = {
        {false, '+', "BUY", "5.30"}, {false, '-', "SELL", "5.20"}, {true, '-', "SELL", "14.95"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side) + (c.put ? " put" : " call"));
        // Set in every round because handling the key clears it; left alone, the next order would
        // be for a call.
        w_->ISPut = c.put;
        g.setFocusedRow(RowOf(110.0));
        int16_t key = c.key;
        g.events.OnKeyPress(key);
        const auto& ctx = mdlMain::OrderEntryContext();
        EXPECT_EQ(ctx.Mode, "OPCHAIN_QUICKENTRY");
        EXPECT_EQ(ctx.Side, c.side);
        EXPECT_DOUBLE_EQ(ctx.Price, QString(c.price).toDouble());
        // The order windows list the F&O market under the NSE entry.
        EXPECT_EQ(ctx.Exchange, refdata::MarketDisplayNames().NseEquity);
        EXPECT_TRUE(ctx.Symbol.startsWith("OPT")) << ctx.Symbol.toStdString();
        EXPECT_TRUE(forms::FormRegistry::Get<frmQOrderEntry>().Visible())
            << (errors.labels.empty() ? std::string() : errors.labels.back().toStdString()) << " "
            << (errors.numbers.empty() ? 0 : errors.numbers.back());
        EXPECT_FALSE(w_->ISPut);
        EXPECT_FALSE(w_->ISQuickEntry);
    }
    // On an empty chain nothing opens, and the flags start clean for the next attempt.
    g.table().close();
    // Reopening gives a table without rows, so there is no strike to order.
    g.table().open();
    // Emptied first, because the Mode left by the last order would otherwise look like a new one.
    mdlMain::OrderEntryContext() = {};
    w_->ISPut = true;
    int16_t plus = '+';
    g.events.OnKeyPress(plus);
    EXPECT_TRUE(mdlMain::OrderEntryContext().Mode.isEmpty());
    EXPECT_FALSE(w_->ISPut);
    EXPECT_FALSE(w_->ISQuickEntry);
}

TEST_F(OptionChain, EntryCellClickOpensTheFullTicketAtZeroForABlankPrice) {
    Symbol()->setText("PLKFIFTY");
    QueueChain();
    Deliver();
    grid::DataGrid& g = *w_->grdOPC();
    QTableView* view = g.view();
    // Sends a real mouse click to the middle of the cell, so the grid's own hit testing picks the
    // column. The point is in viewport coordinates, hence the viewport as target.
    auto click = [&](double strike, const char* field) {
        const int viewRow = g.viewRow(RowOf(strike));
        const int column = g.columnByField(QString::fromLatin1(field));
        const QRect cell = view->visualRect(view->model()->index(viewRow, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();  // the grid's click follows its mouse-up
    };
    // The registry keeps one ticket, so fetching it before the click lets the test prepare the
    // very window that the chain opens.
    frmEQOrderEntry& ticket = forms::FormRegistry::Get<frmEQOrderEntry>();
    ticket.EditQtyFlag = true;
    auto* qty = ticket.findChild<QLineEdit*>(QStringLiteral("edtQty"));
    ASSERT_NE(qty, nullptr);
    // A quantity that must be gone afterwards; if the ticket did not fill its box, it would still
    // stand there.
    qty->setText(QStringLiteral("999"));
    click(120, "P_BuyEntry");  // the put of 120 has no sell price
    const auto& ctx = mdlMain::OrderEntryContext();
    EXPECT_EQ(ctx.Mode, "OPCHAIN_ORDERENTRY");
    EXPECT_EQ(ctx.Side, "BUY");
    EXPECT_EQ(ctx.Price, 0.0);
    // The chain armed the first-focus quantity again: the ticket's quantity box, focused on
    // opening, put in the lots of the contract in place of what it held.
    EXPECT_NE(qty->text(), QStringLiteral("999"));

    // Cleared so that the empty Mode at the end proves that neither of the next two clicks opened
    // a ticket.
    mdlMain::OrderEntryContext() = {};
    // A click in an ordinary put column only notes the side for the next key.
    click(100, "P_Last");
    EXPECT_TRUE(w_->ISPut);
    click(100, "PC_StrikePrice");  // keeps the side, opens nothing
    EXPECT_TRUE(w_->ISPut);
    EXPECT_TRUE(mdlMain::OrderEntryContext().Mode.isEmpty());
}

TEST_F(OptionChain, WidthsOfTheEntryColumnsComeBack) {
    grid::DataGrid& g = *w_->grdOPC();
    const int entry = g.columnByField("C_BuyEntry");
    g.view()->horizontalHeader()->resizeSection(g.visualIndex(entry), 60);
    // Raised by hand after the resize, as the form restores the width in this handler: the 60
    // pixels must return to 16.
    g.events.OnChangedColumnsWidth(entry);
    EXPECT_EQ(g.view()->columnWidth(entry), 16);
}

// The grid scrolls only up and down: on every screen the put's last columns show inside it,
// beside the vertical scroll bar, the columns fill it with no empty band at its right, and the
// figures show a volume, an open interest and a price.
TEST_F(OptionChain, TheColumnsFillTheGridAndShowInsideItOnEachScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(1920, 1080)}) {
        // Get would hand back the existing form, laid out for another size. From here w_ dangles,
        // so the loop works with its own w.
        forms::FormRegistry::DestroyAll();
        forms::SetScreenSizeOverride(screen);
        frmOptionChain& w = forms::FormRegistry::Get<frmOptionChain>();
        w.Show();
        // Lets pending layout events run, so that the widths measured below are final.
        QCoreApplication::processEvents();
        grid::DataGrid& g = *w.grdOPC();
        QTableView* view = g.view();
        const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        // The columns and a vertical scroll bar must fit together; the next check allows at most
        // two pixels of empty space.
        EXPECT_LE(view->horizontalHeader()->length() + bar, view->viewport()->width())
            << screen.width();
        EXPECT_GE(view->horizontalHeader()->length() + bar, view->viewport()->width() - 2)
            << screen.width();
        // The widest figures that each column has to show whole, measured in the column's own font
        // or, where it has none, the view's.
        for (const auto& [field, widest] :
             {std::pair{"P_Volume", "99,999,999"}, std::pair{"P_OI", "9,999,999"},
              std::pair{"P_Last", "9,999.99"}}) {
            const int column = g.columnByField(field);
            const QFontMetrics cells(g.column(column).font.value_or(view->font()));
            EXPECT_GE(view->columnWidth(column), cells.horizontalAdvance(widest))
                << field << " " << screen.width();
        }
        // The text follows the screen: smaller cells at 800 than at 1920.
        EXPECT_EQ(g.column(g.columnByField("P_OI")).font->pointSizeF() < 8.25,
                  screen.width() < 1024);
    }
    // The override is global and outlives the test, so it is set to one fixed size for the tests
    // that follow.
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

TEST_F(OptionChain, EscapeStopsTheChainOnlyWhenItIsReadyAndClosingHides) {
    // While the chain is not ready Escape does nothing: no request goes out and the window stays.
    session::Flags().OptionChainReady = false;
    w_->setFocus();
    QTest::keyClick(w_, Qt::Key_Escape);
    EXPECT_TRUE(feed_.calls.isEmpty());
    EXPECT_TRUE(w_->Visible());

    session::Flags().OptionChainReady = true;
    QTest::keyClick(w_, Qt::Key_Escape);
    // Escape sends the drop request twice, whereas a plain close, tested below, sends it once.
    EXPECT_EQ(feed_.calls, (QStringList{"RMFILOPC 4", "RMFILOPC 4"}));
    EXPECT_FALSE(w_->Visible());
    // Leaving by Escape does not set the closed flag; closing the window does.
    EXPECT_FALSE(session::Flags().OptionChainClosed);

    feed_.calls.clear();
    w_->Show();
    w_->close();
    // Closing hides the form but keeps it registered, so Show can bring the same one back.
    EXPECT_TRUE(forms::FormRegistry::Exists<frmOptionChain>());
    EXPECT_TRUE(session::Flags().OptionChainClosed);
    EXPECT_EQ(feed_.calls, QStringList{"RMFILOPC 4"});
}

TEST_F(OptionChain, TraceLinesOnlyWhenTheLevelTakesThem) {
    Symbol()->setText("PLKFIFTY");
    QueueChain();
    Deliver();
    EXPECT_EQ(feed_.traces.filter("--------OPTION CHAIN------").size(), 0);
    session::Session().LogTrace = 2;
    QueueChain();
    // Keeps the underlying's record and the strike of 100. Each record traces one heading, hence
    // the two counted below.
    feed_.queue.resize(2);
    Deliver();
    EXPECT_EQ(feed_.traces.filter("--------OPTION CHAIN------").size(), 2);
    EXPECT_TRUE(feed_.traces.contains("Exp MOnth->Feb2024"));
    // Traces show the raw figure: 1000000 is strike 100.
    EXPECT_TRUE(feed_.traces.contains("st_CPStrikePrice1000000"));
    EXPECT_TRUE(feed_.traces.contains("Option Chain VB11"));
}

TEST_F(OptionChain, Screenshot) {
    Symbol()->setText("PLKFIFTY");
    QueueChain(1);
    // 80 to 150 in steps of five gives 15 strikes. The 100, 110 and 120 already queued are among
    // them and are only updated, so the picture has 15 rows.
    for (int32_t strike = 80; strike <= 150; strike += 5) {
        // Starts from the record queued last, so months, contracts and future quotes carry over
        // from one strike to the next.
        Queued q = feed_.queue.back();
        q.rec.st_CPStrikePrice = strike * 10000;
        // Intrinsic value at 111 plus a fixed 1.50: the call at 100 costs 11 + 1.50 = 12.50. Puts
        // add 1.20, so the one at 120 costs 10.20.
        q.rec.st_CLast = std::max(0, (111 - strike) * 10000) + 15000;
        q.rec.st_CBuy = q.rec.st_CLast - 500;
        q.rec.st_CSell = q.rec.st_CLast + 500;
        q.rec.st_PLast = std::max(0, (strike - 111) * 10000) + 12000;
        q.rec.st_PBuy = q.rec.st_PLast - 500;
        q.rec.st_PSell = q.rec.st_PLast + 500;
        q.rec.st_COI = 1200 + strike * 13;
        q.rec.st_POI = 900 + strike * 7;
        q.rec.st_CVolume = 150 + strike;
        q.rec.st_PVolume = 120 + strike;
        q.rec.st_CNetChange = 3500;
        q.rec.st_PNetChange = 2500;
        feed_.queue.push_back(q);
    }
    Deliver();
    // No check follows; the picture is for looking at.
    w_->widget()->grab().save(QDir::current().absoluteFilePath("frmOptionChain.png"));
}

}  // namespace
