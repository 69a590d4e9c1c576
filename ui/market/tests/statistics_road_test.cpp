// Market statistics and the circuit filter tracker over the real bus and the notification road:
// the choice boxes and the request they make, top-ten rows (one per symbol, currency decimals,
// the compute time in the caption), the query's end, Escape while querying, and the circuit
// rows with their arrows and colours.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <string>
#include <thread>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/session/SessionState.h"
#include "market/frmCircuitSym.h"
#include "market/frmIndex.h"
#include "market/frmMostActive.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/records/queries.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

namespace rec = pelk::records;
using refdata::Market;

// The tests play both ends of the bus: a record is sent from a worker thread, the events are then
// run, and the window is read on the test's own thread. Forms and the session are shared by the
// whole process, so SetUp and TearDown put them back for the next test.
class StatisticsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        // A handle of zero means the library did not load. The assertion then leaves SetUp before
        // BindProc can use the handle, and the test body is skipped.
        const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
        ASSERT_NE(bus, 0U);
        send_ = platform::BindProc<rec::SendMsgFn>(bus, "SendMsg");
        subscribe_ = platform::BindProc<rec::SubscribeTopicFn>(bus, "SubscribeTopic");
        // The Indian locale groups the last three digits and then pairs, so 12345678 is written
        // 1,23,45,678. The texts expected from the quantity grid depend on it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));
    }
    // Something answers the top-ten request, so the window waits for the end.
    void AnswerTopTen() {
        const char* topic = "UITOPTENQ";
        // The handler captures nothing, so it converts to a plain function pointer. Nothing here
        // unsubscribes it, so the request stays answered for the tests that follow; that is why
        // the test without an answer has to run first.
        subscribe_(&kAnswerer, &topic, &topic,
                   [](const char16_t*, const char16_t*, void*, intptr_t) { return int32_t{0}; });
    }
    void TearDown() override {
        notification::RefreshAll();
        forms::FormRegistry::DestroyAll();
        // The choices test leaves edition 4 behind, and the session outlives the fixture.
        session::Session().Edition = 1;
    }
    // Sends one record and returns after the window had time to take it, so a caller can check the
    // grid straight away. The record and the strings it points at must live until the return.
    template <typename Rec>
    void Publish(const char* topic, Rec& record) {
        std::thread worker([&] {
            int32_t id = 0x7003;
            int32_t length = sizeof(Rec);
            const char* t = topic;
            send_(&id, &t, &t, &record, &length);
        });
        // The lambda holds references to the parameters, so the thread has to end before this
        // function does.
        worker.join();
        // The rows arrive through the event loop of this thread; without this run the expectations
        // after a Publish would read the grid too early.
        uitest::ProcessEventsFor(20);
    }
    // Prices and percentages are whole numbers in ten-thousandths: 15915000 is 1591.50 and 61000
    // is 6.10. The fixed 101530 is the compute time, 10:15:30. The record points into the local
    // strings, which outlive the send because Publish joins its thread.
    void GainLoss(const char16_t* symbol, int32_t close, int32_t pct, int32_t ltp) {
        std::u16string s(symbol), series(u"EQ");
        rec::TopGainLossRec r{close, pct, ltp, 0, 101530, s.data(), series.data()};
        Publish("UITOPGLP", r);
    }
    // Uses the same scale as GainLoss, so a high of 1205000 is 120.50.
    void Circuit(const char16_t* symbol, int32_t high, int32_t low, int32_t ltp) {
        std::u16string s(symbol);
        rec::CircuitPriceRec r{high, low, ltp, s.data()};
        Publish("UICFTCP", r);
    }
    frmMostActive& Statistics() {
        auto& w = forms::FormRegistry::Get<frmMostActive>();
        w.Show();
        return w;
    }
    // Keeps the order of the box, so a comparison with an expected list checks the order as well
    // as the entries.
    static QStringList Items(const forms::VbComboBox& box) {
        QStringList items;
        for (int i = 0; i < box.ListCount(); ++i) {
            items << box.List(i);
        }
        return items;
    }
    static QString Cell(const grid::DataGrid& g, const char* symbol, const char* field) {
        const int row = g.table().findKey(QString::fromLatin1(symbol));
        return row < 0 ? QStringLiteral("<none>")
                       : g.valueAt(row, QString::fromLatin1(field)).toString();
    }

    refdatatest::FakeSettings settings_;
    int32_t client_ = 0;
    rec::SendMsgFn* send_ = nullptr;
    rec::SubscribeTopicFn* subscribe_ = nullptr;
    static constexpr int32_t kAnswerer = 0x7004;
};

// Before any test subscribes the request: the bus keeps a topic once it had a subscriber.
TEST_F(StatisticsRoad, NobodyAnsweringGivesTheWindowBack) {
    frmMostActive& w = Statistics();
    w.cmdrefresh_Click();
    // With no answer no end of query would ever come, so the click itself has to enable the button
    // again and drop the pending query.
    EXPECT_TRUE(w.cmdRefresh->isEnabled());
    // 13 is the code this window's query is held under; the same number comes back in UIQURYEND
    // when a query ends.
    EXPECT_EQ(notification::PendingQuery(13), 0);
}

TEST_F(StatisticsRoad, ChoicesMakeTheRequest) {
    struct Case {
        int edition;
        const char* exchange;
        const char* product;  // chosen after the exchange; empty keeps the first
        // An empty kind or type leaves that box as the exchange and product set it.
        const char* kind;
        const char* type;
        QStringList products, types, kinds;
        bool typeEnabled;
        rec::TopTenRequestRec request;
    };
    const QStringList equityKinds{"GAINERS", "LOSERS", "VOLUME TOPPERS"};
    // The four request values are product, exchange, kind and index group. The first case sends 2
    // for EQUITY, 1 for BSE CM, 1 for GAINERS and 1 for SENSEX. NIFTY is 2, and ALL or "Rix" goes
    // as 3.
    const Case cases[] = {
        {1,
         "BSE CM",
         "",
         "GAINERS",
         "SENSEX",
         {"EQUITY"},
         {"ALL", "SENSEX"},
         equityKinds,
         true,
         {2, 1, 1, 1}},
        {1,
         "NSE CM",
         "",
         "LOSERS",
         "NIFTY",
         {"EQUITY", "FUTOPT", "CURFUT", "OPTCUR"},
         {"ALL", "NIFTY"},
         equityKinds,
         true,
         {2, 0, 2, 2}},
        {1,
         "NSE CM",
         "",
         "VOLUME TOPPERS",
         "ALL",
         {"EQUITY", "FUTOPT", "CURFUT", "OPTCUR"},
         {"ALL", "NIFTY"},
         equityKinds,
         true,
         {2, 0, 3, 3}},
        // Futures and options lock the type on its first entry; only volume toppers.
        {1,
         "NSE CM",
         "FUTOPT",
         "",
         "",
         {"EQUITY", "FUTOPT", "CURFUT", "OPTCUR"},
         {"ALL", "NIFTY"},
         {"VOLUME TOPPERS"},
         false,
         {5, 0, 3, 3}},
        {1,
         "NSE CM",
         "OPTCUR",
         "",
         "",
         {"EQUITY", "FUTOPT", "CURFUT", "OPTCUR"},
         {"ALL", "NIFTY"},
         {"VOLUME TOPPERS"},
         true,
         {1, 0, 3, 3}},
        {1,
         "MCX SX",
         "",
         "",
         "",
         {"CURFUT", "OPTCUR"},
         {"Rix"},
         {"VOLUME TOPPERS"},
         false,
         {1, 2, 3, 3}},
        // MCX with OPTCUR enables the box again, still holding only "Rix".
        {1,
         "MCX SX",
         "OPTCUR",
         "",
         "",
         {"CURFUT", "OPTCUR"},
         {"Rix"},
         {"VOLUME TOPPERS"},
         true,
         {1, 2, 3, 3}},
        {1, "MCD", "", "", "", {"FUTCOM"}, {"Rix"}, {"VOLUME TOPPERS"}, false, {0, 4, 3, 3}},
        {1, "Rix SL", "", "GAINERS", "", {"EQUITY"}, {"Rix"}, equityKinds, false, {2, 7, 1, 3}},
        // Edition 4 lists trades before value; each is sent by its own code.
        {4,
         "BSE CM",
         "",
         "TOTAL NO OF TRADES",
         "",
         {"EQUITY"},
         {"ALL", "SENSEX"},
         equityKinds + QStringList{"TOTAL NO OF TRADES", "TOTAL BY VALUE"},
         true,
         {2, 1, 5, 3}},
        {4,
         "BSE CM",
         "",
         "TOTAL BY VALUE",
         "",
         {"EQUITY"},
         {"ALL", "SENSEX"},
         equityKinds + QStringList{"TOTAL NO OF TRADES", "TOTAL BY VALUE"},
         true,
         {2, 1, 4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exchange) + " " + c.product + " " + c.kind);
        // A new window for every case: it starts from its first entries and meets the edition set
        // on the next line, on which the list of kinds depends.
        forms::FormRegistry::DestroyAll();
        session::Session().Edition = c.edition;
        frmMostActive& w = Statistics();
        // The order matters: the exchange decides the products and types offered, and the product
        // decides the kinds. A kind chosen earlier could be lost when its list is filled again.
        w.cmbExchange->setText(QString::fromLatin1(c.exchange));
        if (*c.product != 0) {
            w.cmbProduct->setText(QString::fromLatin1(c.product));
        }
        if (*c.kind != 0) {
            w.cmbTopTen->setText(QString::fromLatin1(c.kind));
        }
        if (*c.type != 0) {
            w.cmbType->setText(QString::fromLatin1(c.type));
        }
        EXPECT_EQ(Items(*w.cmbProduct), c.products);
        EXPECT_EQ(Items(*w.cmbType), c.types);
        EXPECT_EQ(w.cmbType->isEnabled(), c.typeEnabled);
        EXPECT_EQ(Items(*w.cmbTopTen), c.kinds);
        // The request is read straight from the boxes. Refresh is not clicked in this loop, so no
        // query is pending from one case to the next.
        const rec::TopTenRequestRec r = w.FillTopTenRequest();
        EXPECT_EQ(r.Product, c.request.Product);
        EXPECT_EQ(r.Exchange, c.request.Exchange);
        EXPECT_EQ(r.Kind, c.request.Kind);
        EXPECT_EQ(r.IndexGroup, c.request.IndexGroup);
        // An empty kind counts as a quantity kind, which fits its rows: the box then holds VOLUME
        // TOPPERS alone.
        const bool gainLoss =
            QString::fromLatin1(c.kind) == "GAINERS" || QString::fromLatin1(c.kind) == "LOSERS";
        // Exactly one of the two grids shows. The question is put relative to the window, so it
        // does not depend on the window itself being on screen.
        EXPECT_EQ(w.gridGainLoss().isVisibleTo(&w), gainLoss);
        EXPECT_EQ(w.gridQtyValue().isVisibleTo(&w), !gainLoss);
    }
}

TEST_F(StatisticsRoad, TopTenRowsUntilTheQueryEnds) {
    // Without a subscriber the refresh would end at once, and the busy state checked below would
    // not be seen.
    AnswerTopTen();
    frmMostActive& w = Statistics();
    w.cmbExchange->setText(QStringLiteral("NSE CM"));
    w.cmbTopTen->setText(QStringLiteral("GAINERS"));
    w.cmdrefresh_Click();
    EXPECT_FALSE(w.cmdRefresh->isEnabled());
    EXPECT_FALSE(w.cmdPrint->isEnabled());
    EXPECT_EQ(notification::PendingQuery(13), 13);

    GainLoss(u"INFY", 15000000, 52500, 15787500);
    // Both symbols are sent with the series EQ, yet this one shows four decimals: 831234 becomes
    // 83.1234, where INFY has two.
    GainLoss(u"FUTCUR-USDINR-X", 830000, 1200, 831234);
    GainLoss(u"INFY", 15000000, 61000, 15915000);  // the later values replace the row
    const grid::DataGrid& g = w.gridGainLoss();
    // Three deliveries leave two rows, because the symbol is the key and the second INFY
    // overwrites the first.
    EXPECT_EQ(g.table().recordCount(), 2);
    EXPECT_EQ(Cell(g, "INFY", "LTP"), "1591.50");
    EXPECT_EQ(Cell(g, "INFY", "ClosePrice"), "1500.00");
    EXPECT_EQ(Cell(g, "INFY", "NetChange %"), "6.10");
    EXPECT_EQ(Cell(g, "INFY", "Series"), "EQ");
    EXPECT_EQ(Cell(g, "FUTCUR-USDINR-X", "LTP"), "83.1234");
    EXPECT_EQ(w.Caption(), "Market Statistics ( Last Compute Time :: 10:15:30)");
    EXPECT_TRUE(w.cmdPrint->isEnabled());

    // Escape is ignored while the query runs.
    int16_t esc = 27;
    // The key goes straight to the grid's handler, so the check needs no keyboard focus.
    w.gridGainLoss().events.OnKeyPress(esc);
    EXPECT_TRUE(w.Visible());

    // A quantity row shows its grid whatever kind is chosen.
    std::u16string value(u"123456780000"), sym(u"TCS"), series(u"EQ");
    // The trade value travels as text in the same scale: 123456780000 is 12345678.00. The price
    // 35001234 is 3500.1234 and is cut to 3,500.12 on screen.
    rec::TopQtyValueRec q{5000, 35001234, 0, 101600, 77, value.data(), sym.data(), series.data()};
    Publish("UITOPQVALP", q);
    EXPECT_TRUE(w.gridQtyValue().isVisibleTo(&w));
    EXPECT_FALSE(w.gridGainLoss().isVisibleTo(&w));
    EXPECT_EQ(Cell(w.gridQtyValue(), "TCS", "Total Trade Value"), "1,23,45,678.00");
    EXPECT_EQ(Cell(w.gridQtyValue(), "TCS", "LTP"), "3,500.12");
    EXPECT_EQ(Cell(w.gridQtyValue(), "TCS", "Exchange"), "NSE CM");
    EXPECT_EQ(Cell(w.gridQtyValue(), "TCS", "Total No of Trades"), "77");

    int32_t kind = 13;
    // The record of this topic is the bare query code, and it has to match the pending 13 to
    // release the window.
    Publish("UIQURYEND", kind);
    EXPECT_TRUE(w.cmdRefresh->isEnabled());
    EXPECT_EQ(notification::PendingQuery(13), 0);

    // The same key now closes the window, since no query is pending. Closing also resets the
    // caption, disables print and closes the table, so the next opening does not start with old
    // rows.
    w.gridGainLoss().events.OnKeyPress(esc);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(w.Caption(), "Market Statistics");
    EXPECT_FALSE(w.cmdPrint->isEnabled());
    EXPECT_FALSE(w.gridGainLoss().table().isOpen());
}

// A day's volume toppers of long contract names, large volumes and prices: each value shows
// whole in its column, measured in the font it is drawn in; what the window cannot hold, its
// grid scrolls to.
TEST_F(StatisticsRoad, VolumeToppersShowEachValueWhole) {
    AnswerTopTen();
    frmMostActive& w = Statistics();
    w.cmbExchange->setText(QStringLiteral("NSE CM"));
    w.cmbTopTen->setText(QStringLiteral("VOLUME TOPPERS"));
    w.cmdrefresh_Click();
    // The value stands for 9876543210.00 and the price 357412345 for 35741.2345, while the
    // contract name has 28 characters. These long texts are what the column widths have to hold.
    std::u16string value(u"98765432100000"), sym(u"PLKFIFTY-07Jan2027-XX-FUTIDX"), series(u"EQ");
    rec::TopQtyValueRec q{987654321, 357412345,    0,          101600,
                          987654,    value.data(), sym.data(), series.data()};
    Publish("UITOPQVALP", q);
    int32_t kind = 13;
    Publish("UIQURYEND", kind);
    // Runs the events longer than Publish does, so that pending layout is done before the widths
    // are measured.
    uitest::ProcessEventsFor(50);
    const grid::DataGrid& g = w.gridQtyValue();
    // The loop below reads row 0 and needs it to exist.
    ASSERT_EQ(g.rowCount(), 1);
    const QTableView& view = *g.view();
    const QAbstractItemModel& model = *view.model();
    // Qt's item views inset a cell's text on both sides by the focus frame margin plus one pixel,
    // so the text alone would understate the width needed.
    const int margin =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    int columns = 0;
    for (const int c : g.visibleColumns()) {
        const QModelIndex cell = model.index(0, c);
        const QString text = model.data(cell, Qt::DisplayRole).toString().trimmed();
        const QVariant font = model.data(cell, Qt::FontRole);
        // A cell may carry a font of its own; the view's font counts when it has none.
        const int need = QFontMetrics(font.isValid() ? font.value<QFont>() : view.font())
                             .horizontalAdvance(text) +
                         margin;
        EXPECT_LE(need, view.horizontalHeader()->sectionSize(c))
            << g.column(c).caption.toStdString() << " \"" << text.toStdString() << "\"";
        columns += view.horizontalHeader()->sectionSize(c);
    }
    // The scroll bar has a range only when the columns are wider than the viewport, so a window
    // wide enough for them is not held to it.
    if (columns > view.viewport()->width()) {
        EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);
    }
}

TEST_F(StatisticsRoad, CircuitRowsMarkTheLimits) {
    // Set before the window is made, because the exchange box is filled from the user's markets.
    settings_.Only({Market::Bse, Market::RixFirst});
    auto* w = &forms::FormRegistry::Get<frmCircuitSym>();
    w->Show();
    EXPECT_EQ(Items(*w->cmbExchange), (QStringList{"BSE CM", "Rix SL"}));
    EXPECT_FALSE(w->cmdprint->isEnabled());
    // The limits are 120.50 and 98.60. A last price equal to the high is marked 0, one equal to
    // the low is marked 1, and 110.00 between them gets no mark.
    Circuit(u"UPPER", 1205000, 986000, 1205000);
    Circuit(u"LOWER", 1205000, 986000, 986000);
    Circuit(u"MIDDLE", 1205000, 986000, 1100000);
    const grid::DataGrid& g = w->CricuGrid1();
    EXPECT_EQ(g.table().recordCount(), 3);
    EXPECT_EQ(Cell(g, "UPPER", "IntVal"), "0");
    EXPECT_EQ(Cell(g, "LOWER", "IntVal"), "1");
    EXPECT_EQ(Cell(g, "MIDDLE", "IntVal"), "");
    EXPECT_EQ(g.displayText(g.table().findKey(QStringLiteral("UPPER")), 1), "120.50");
    const int upper = g.table().findKey(QStringLiteral("UPPER"));
    const int lower = g.table().findKey(QStringLiteral("LOWER"));
    const int middle = g.table().findKey(QStringLiteral("MIDDLE"));
    // A row without a mark gives an invalid colour, which tells it apart from a row with a colour
    // of its own.
    EXPECT_FALSE(w->SymbolColour(middle, false).isValid());
    // Looked up by name, because Get could create the window and hide whether the colour read did
    // so.
    auto* watch =
        dynamic_cast<frmIndex*>(forms::FormRegistry::FindByName(QStringLiteral("frmIndex")));
    ASSERT_NE(watch, nullptr);  // created hidden by the colour read
    EXPECT_EQ(w->SymbolColour(upper, false), watch->lUp());
    EXPECT_EQ(w->SymbolColour(lower, false), watch->lDown());
    // With the second argument true, white takes the place of the limit's colour.
    EXPECT_EQ(w->SymbolColour(lower, true), QColor(Qt::white));
    EXPECT_TRUE(w->cmdprint->isEnabled());

    // A later delivery for a symbol updates its row; the mark stays once set.
    Circuit(u"UPPER", 1300000, 986000, 1210000);
    // The new price of 121.00 lies under the new high of 130.00, so a symbol seen for the first
    // time would get no mark; the 0 is left from the first delivery.
    EXPECT_EQ(g.table().recordCount(), 3);
    // The stored number has no trailing zeros; the two decimals are added by displayText, as in
    // the 120.50 above.
    EXPECT_EQ(Cell(g, "UPPER", "High"), "130");
    EXPECT_EQ(Cell(g, "UPPER", "IntVal"), "0");

    // Refresh empties the grid at once; print stays enabled.
    w->cmbExchange->setText(QStringLiteral("Rix SL"));
    w->cmdrefresh_Click();
    EXPECT_EQ(g.table().recordCount(), 0);
    EXPECT_TRUE(w->cmdprint->isEnabled());
    int16_t esc = 27;
    w->CricuGrid1().events.OnKeyPress(esc);
    EXPECT_FALSE(w->Visible());
    // Closing puts the exchange back on its first entry, though "Rix SL" was chosen.
    EXPECT_EQ(w->cmbExchange->Text(), "BSE CM");
}

}  // namespace
