// The position windows against pelksim through the real link: Cancel All, SquareOffAll and a
// row's square-off leave as the request the order component builds from the table's values;
// one-row and bulk conversions send one conversion request each and come back as the
// requested and confirmed or rejected lines that count a bulk run down; the conversion query
// pages through ConversionLookup into the window's grid.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "books/InvestorIdBox.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/common/convert_delivery.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/message.h"
#include "pelk/common/strings.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/records/orders.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/equity_orders.h"
#include "positions/frmConDelivery.h"
#include "positions/frmConversionLookup.h"
#include "positions/frmEQTradePos.h"
#include "positions/frmEqOrderPosition.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/Reactions.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadWait.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;
using pelk::sim::FillMode;

// Each test acts through a window or publishes a record on the bus, pumps until a count or a line
// shows the answer, and then checks what pelksim received last. Counts on the bus and at pelksim
// add up over a whole test, which is why the expected numbers grow from step to step.
class PositionsRoad : public ::testing::Test {
protected:
    // The recorders and the extra component are registered before the road starts, and the window
    // is loaded last, when the road, the market names and the session values are in place.
    void SetUp() override {
        host_.bus().Record("UIBULKDLRQ");
        host_.bus().Record("ORDADDCHE");
        host_.bus().Record("ORDTRDNOTF");
        host_.bus().Record("ORDCANCACHE");
        host_.bus().Record("CTODCONF");
        host_.bus().Record("CTODTRD");
        host_.bus().RecordRows("UICTDQRYP", 8, 5);
        host_.bus().Record("UIQURYEND");
        road_.AddComponent("ConversionLookup", "InitialiseConversionLookup");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.RixFirst = QStringLiteral("RIX");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        session::Session().ConfigFolder = QString::fromStdString(host_.root().string()) + "/";
        // This state is shared by the whole process; a pending count or bulk mark left by an
        // earlier test would spoil the count-down.
        messagecentre::State() = {};
        window_ = &forms::FormRegistry::Get<frmEqOrderPosition>();
        window_->ensureLoaded();
        window_->findChild<QLineEdit*>(QStringLiteral("cmbInvestorID"))
            ->setText(QStringLiteral("INV0001"));
    }
    // Forms go first, while the notify window and the pump still exist; then these two in the
    // reverse order of SetUp.
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    // One turn of the road: the host's notifies, then Qt's own events, then the dispatcher called
    // directly, so that the test does not depend on a window message to set it off.
    void Pump() {
        host_.Notifies();
        QCoreApplication::processEvents();
        notification::DispatchNotify(0, 0);
        notification::DispatchNotify(1003, 0);
    }
    template <typename Pred>
    bool Until(Pred done, int ms = 5000) {
        // Pumps between the checks, because replies reach the windows only while this thread runs
        // Pump; a plain sleep would wait for nothing. False means the time ran out.
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }
    // Searches all lines since the last ClearLines, so a line of an earlier step also matches.
    bool LineWith(const std::string& part) const {
        for (const auto& l : host_.Lines()) {
            if (l.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // What pelksim last received under the code, unpacked.
    template <typename Message>
    Message Received(const char* code) {
        const auto message = road_.sim().LastRequest(code);
        Message m;
        int offset = 0;
        EXPECT_GT(message.size(), pelk::sim::hdr::kSize);
        m.Unpack(pc::ConstBytes(message).subspan(pelk::sim::hdr::kSize), &offset);
        return m;
    }
    // The investor's open equity positions at pelksim, over every day's trades.
    size_t OpenPositions(const std::string& client) {
        const auto books = pelk::sim::BookQueriesOf(road_.sim());
        // Bought minus sold, kept apart by instrument and kind of position. Buying 40 and selling
        // 40 of the same kind nets to 0 and does not count; bought under one kind and sold under
        // another they make two open positions, +40 and -40.
        std::map<std::pair<int32_t, int32_t>, int32_t> net;
        for (const pelk::gen::BookTrade& t : books->AllTrades()) {
            if (t.client == client && t.product == 2 && t.instrument != nullptr) {
                net[{t.instrument->token, t.positionKind}] +=
                    t.side == 0 ? t.quantity : -t.quantity;
            }
        }
        return static_cast<size_t>(
            std::count_if(net.begin(), net.end(), [](const auto& p) { return p.second != 0; }));
    }
    // The bytes behind the header, for comparing two requests whole. Empty when nothing longer
    // than a header has come.
    std::vector<uint8_t> Body(const char* code) {
        const auto m = road_.sim().LastRequest(code);
        return m.size() > pelk::sim::hdr::kSize
                   ? std::vector<uint8_t>(m.begin() + pelk::sim::hdr::kSize, m.end())
                   : std::vector<uint8_t>{};
    }
    // Prices are whole numbers in units of 1/10000: 1012500 stands for 101.25. The record keeps
    // pointers to its texts, so t belongs to the caller and must live until the publish is done.
    void Order(Texts& t, const pelk::gen::Instrument& i, int32_t qty, int32_t price) {
        rec::OrderAddRec r{};
        r.Quantity = qty;
        r.SegmentNo = 2;
        r.InstrumentKind = 8;
        r.Price = price;
        r.OrderType = 1;
        r.Exchange = 0;
        r.Settlement = 1;
        r.PriceConfirmed = 1;
        r.ValidityDate = 20240130;
        r.InvestorId = t("INV0001");
        r.Symbol = t(OrderHost::WindowSymbol(i));
        r.SettlorOrClass = t("CLASS");
        r.ShortSellRef = t("SETT1");
        host_.Publish("EQORADRQ", &r, sizeof r);
    }
    // A position row of the instrument as the position query would deliver it.
    void PositionRow(const pelk::gen::Instrument& i, int bqty, int sqty) {
        using P = rec::EquityPositionRec;
        notification::EquityPositionItem item;
        item.raw.Exchange = 0;
        item.raw.PositionKind = 1;
        item.raw.BuyQty = bqty;
        item.raw.SellQty = sqty;
        // Signed: 10 bought and 25 sold give -15.
        item.raw.NetQty = bqty - sqty;
        item.BuyPriceText = item.SellPriceText = item.OtherPriceText =
            QString::number(i.basePrice1e4 / 10000.0, 'f', 2);
        // Tells which record field the first entry of texts belongs to. The 14 entries are told
        // apart by position only, so adding or dropping one shifts those behind it.
        item.firstText = offsetof(P, Board);
        const QString zero = QStringLiteral("0");
        item.texts = {QString::fromStdString(host_.Unique(i)),
                      QString::fromStdString(i.series),
                      QString::fromStdString(i.symbol),
                      zero,
                      zero,
                      zero,
                      zero,
                      zero,
                      zero,
                      zero,
                      zero,
                      zero,
                      zero,
                      QStringLiteral(" ")};
        // Goes straight into the window's grid. pelksim learns nothing of it, so a row alone gives
        // the server no position.
        window_->AddReplyRow(item);
    }
    static void Shot(QWidget& w, const char* name, int width, int height) {
        w.resize(width, height);
        w.show();
        QCoreApplication::processEvents();
        w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/") + QString::fromLatin1(name));
    }

    // Declared before road_, which is built from it and, as members are destroyed in reverse
    // order, goes before it.
    OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    uitest::ScriptedPrompt prompt_;
    frmEqOrderPosition* window_ = nullptr;
};

TEST_F(PositionsRoad, CancelAllSquareOffAndARowsSquareOffReachPelksim) {
    const auto& nse = host_.Pick(Segment::NseEquity, 4);
    // Without fills the two orders stay open, so Cancel All has something to cancel.
    road_.orders().SetFill(FillMode::None);
    Texts t;
    Order(t, nse, 10, nse.basePrice1e4);
    Order(t, nse, 20, nse.basePrice1e4);
    ASSERT_TRUE(Until([&] { return host_.bus().Count("ORDADDCHE") >= 2; }));

    // The answer is laid ready before the click, since the question comes up inside the handler
    // and nothing could answer it from outside.
    prompt_.answerMessage(prompt::vbOK);
    window_->cmdCancel_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", 1, 60000)) << err::ReportText().toStdString();
    ASSERT_TRUE(Until([&] { return host_.bus().Count("UIBULKDLRQ") >= 1; }));
    const auto cancel = Received<pc::TEquityOrderBulkDeleteRequest>("BULKDLRQ");
    EXPECT_EQ(std::string(pc::TrimPad(cancel.GetInvestorID(), ' ')), "INV0001");
    EXPECT_EQ(std::string(pc::TrimPad(cancel.GetSymbol(), ' ')), "");
    EXPECT_EQ(cancel.m_ExDestination, 5);
    // The window's request is the one the table's values give.
    const std::vector<uint8_t> fromWindow = Body("BULKDLRQ");
    // Sent by hand down the same road, this record must give the same bytes as the window's click.
    // The second value tells the two actions apart: 1 here, 2 in the square-off record further
    // down; the rest is the same.
    rec::BulkDeleteRec expected{5, 1, 3, 2, 6, 5, t("INV0001"), t("")};
    host_.Publish("BULKDLRQ", &expected, sizeof expected);
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", 2, 60000));
    EXPECT_EQ(Body("BULKDLRQ"), fromWindow);

    // Square-off of everything: the button waits for the answer's line. pelksim places the
    // market orders that take the investor's open positions back to zero; their confirmations
    // and trades come back as for any order.
    road_.orders().SetFill(FillMode::Market);
    // Counted before the click, since the square-off itself brings it to zero. It must be above 0,
    // or the waits below would be met at once and prove nothing.
    const size_t open = OpenPositions("INV0001");
    ASSERT_GT(open, 0u);
    // The two orders above were confirmed too, so only the increase counts: with 2 before and 3
    // open positions the total has to be 5.
    const size_t adds = host_.bus().Count("ORDADDCHE");
    prompt_.answerMessage(prompt::vbOK);
    // Becomes row 0 of the grid, which the row's square-off at the end clicks.
    PositionRow(nse, 30, 0);
    window_->fixcontrol();
    window_->cmdSquareoff_Click();
    auto* squareoff = window_->findChild<QPushButton*>(QStringLiteral("cmdSquareoff"));
    EXPECT_FALSE(squareoff->isEnabled());
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", 3, 60000));
    ASSERT_TRUE(Until([&] { return host_.bus().Count("ORDTRDNOTF") >= open; }));
    EXPECT_EQ(host_.bus().Count("ORDADDCHE"), adds + open) << "one confirmation each";
    // The side depends on the position: a long one is closed by a sale, a short one by a purchase.
    EXPECT_TRUE(LineWith("EQUITY TRADE :  SOLD") || LineWith("EQUITY TRADE :  BOUGHT"));
    EXPECT_EQ(OpenPositions("INV0001"), 0u) << "every position flat at the server";
    // Taken before the next publish, which replaces the last request. That second square-off finds
    // every position flat already.
    const std::vector<uint8_t> squareAll = Body("BULKDLRQ");
    rec::BulkDeleteRec all{5, 2, 3, 2, 6, 5, t("INV0001"), t("")};
    host_.Publish("BULKDLRQ", &all, sizeof all);
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", 4, 60000));
    EXPECT_EQ(Body("BULKDLRQ"), squareAll);
    ASSERT_TRUE(Until([&] { return host_.bus().Count("UIBULKDLRQ") >= 4; }));
    // The test hands the collected lines to the reaction itself, and then one response line in
    // fixed wording, after which the button must be free again.
    for (const auto& l : host_.Lines()) {
        messagecentre::reactions::BulkDelete(QString::fromStdString(l.text));
    }
    messagecentre::reactions::BulkDelete(QStringLiteral("    Exch :  Bulk Delete Response"));
    EXPECT_TRUE(squareoff->isEnabled());

    // A row's square-off names its instrument by symbol and series; pelksim gets the unique
    // symbol.
    prompt_.answerMessage(prompt::vbOK);
    grid::DataGrid& g = window_->grdEqPos();
    window_->GridClick(g, 0, g.columnByCaption(QStringLiteral("SQ. Off")));
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", 5, 60000)) << err::ReportText().toStdString();
    const auto row = Received<pc::TEquityOrderBulkDeleteRequest>("BULKDLRQ");
    EXPECT_EQ(std::string(pc::TrimPad(row.GetSymbol(), ' ')), host_.Unique(nse));
    // 0 is the Exchange value PositionRow gave the row; Cancel All sent 5 in this field.
    EXPECT_EQ(row.m_ExDestination, 0);
}

TEST_F(PositionsRoad, ConversionsAreRequestedConfirmedRejectedAndCountedDown) {
    // Instruments that no other test of this fixture picks, because the trade cache outlives a
    // single test.
    const auto& a = host_.Pick(Segment::NseEquity, 5);
    const auto& b = host_.Pick(Segment::NseEquity, 6);
    const auto& c = host_.Pick(Segment::NseEquity, 7);
    // The first row's position is pelksim's too: it converts no more than is open.
    road_.orders().SetFill(FillMode::Full);
    Texts t;
    Order(t, a, 40, a.basePrice1e4 + a.tickSize1e4);
    ASSERT_TRUE(Until([&] { return host_.bus().Count("ORDTRDNOTF") >= 1; }));
    // Net quantities 40, -15 and 7, so the bulk run below covers a sold position as well.
    PositionRow(a, 40, 0);
    PositionRow(b, 10, 25);
    PositionRow(c, 7, 0);
    window_->fixcontrol();
    grid::DataGrid& g = window_->grdEqPos();
    const int convert = g.columnByCaption(QStringLiteral("Convert"));

    // One row: the window shows the row, OK sends one request.
    window_->GridClick(g, 0, convert);
    auto& w = forms::FormRegistry::Get<frmConDelivery>();
    ASSERT_TRUE(w.Visible());
    EXPECT_EQ(w.edtQtyConverted->text(), QStringLiteral("40"));
    prompt_.answerMessage(prompt::vbOK);
    w.cmdConDelivery_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("CTODACRQ", 1, 60000)) << err::ReportText().toStdString();
    const auto one = Received<pc::TConvertToDelivery>("CTODACRQ");
    EXPECT_EQ(one.GetSymbol(), host_.Unique(a));
    EXPECT_EQ(one.m_ConvertQty, 40);
    ASSERT_TRUE(Until([&] { return LineWith("Convert to Delivery Requested"); }));
    ASSERT_TRUE(Until([&] { return LineWith("Convert to Delivery Confirmed"); }));

    // Three ticked rows, the last one rejected: three requests, three requested lines, and
    // the count-down clears the marks.
    for (int r = 0; r < 3; ++r) {
        window_->GridClick(g, r, g.columnByCaption(QStringLiteral("Check")));
    }
    // Drops the single conversion's lines; its Requested line would otherwise count as one of the
    // three awaited below.
    host_.ClearLines();
    // Switched before the bulk click, so that it is in force when the new requests arrive.
    road_.orders().SetConvertConfirmed(false);
    window_->cmdBulkConvert_Click();
    EXPECT_EQ(messagecentre::State().EqConvertPending, 3);
    ASSERT_TRUE(road_.sim().WaitRequests("CTODACRQ", 4, 60000));
    // The wait is met by four or more; this line also rules out a fifth. Four is the single
    // request plus one for each ticked row.
    EXPECT_EQ(road_.sim().RequestCount("CTODACRQ"), 4U);
    ASSERT_TRUE(Until([&] {
        int requested = 0;
        for (const auto& l : host_.Lines()) {
            requested += l.text.find("Convert to Delivery Requested") != std::string::npos;
        }
        return requested >= 3;
    }));
    ASSERT_TRUE(Until([&] { return LineWith("Convert to Delivery Rejected"); }));
    for (const auto& l : host_.Lines()) {
        // Feeding the collected lines to the reaction brings EqConvertPending from 3 back to 0 and
        // ends the bulk run.
        messagecentre::reactions::OrderFlow(QString::fromStdString(l.text));
    }
    EXPECT_EQ(messagecentre::State().EqConvertPending, 0);
    EXPECT_FALSE(messagecentre::State().EqBulkConvertActive);
    for (int r = 0; r < 3; ++r) {
        // A cleared mark is the letter q in the cell, not an empty text.
        EXPECT_EQ(g.valueAt(r, QStringLiteral("Check")).toString(), QStringLiteral("q"));
    }
    window_->findChild<QLabel*>(QStringLiteral("lbltxtInvName"))
        ->setText(QStringLiteral("R K SHARMA"));
    Shot(*window_, "e2e_frmEqOrderPosition.png", 1700, 330);
}

TEST_F(PositionsRoad, TheConversionQueryPagesIntoTheGrid) {
    auto books = pelk::sim::BookQueriesOf(road_.sim());
    ASSERT_NE(books, nullptr);
    const auto model = books->Books();
    // Two rows a page make the number of requests predictable: (rows + 1) / 2 rounds up, so 5 rows
    // take 3 requests and 4 rows take 2, with no extra request after a full last page.
    ASSERT_EQ(road_.sim().Command("set query.pagesize 2"), "ok");
    auto& q = forms::FormRegistry::Get<frmConversionLookup>();
    q.ensureLoaded();
    q.cmbInvestorID->setText(QStringLiteral("INV0001"));
    if (q.cmbProduct->findText(QStringLiteral("EQUITY")) >= 0) {
        q.cmbProduct->setListIndex(q.cmbProduct->findText(QStringLiteral("EQUITY")));
    }
    // Splits a day packed as year * 10000 + month * 100 + day.
    const auto date = [](int32_t d) { return QDate(d / 10000, d / 100 % 100, d % 100); };
    // The range spans all days of pelksim's books, so the dates leave out none of the investor's
    // conversions.
    q.dtpicStartDate->setDate(date(model.days.front()));
    q.dtpicEndDate->setDate(date(model.days.back()));
    q.cmdRefresh_Click();
    // The window waits for the last page (the waiting itself is tested offscreen).
    ASSERT_TRUE(Until([&] {
        // All conditions have to hold at once. With an empty grid the formula gives 0 requests and
        // would match before anything was sent; the demand for more than 2 rows closes that gap
        // and also forces a second page.
        return q.cmdRefresh->isEnabled() &&
               road_.sim().RequestCount("CTODQRYQ") ==
                   static_cast<size_t>((q.grid().table().recordCount() + 1) / 2) &&
               q.grid().table().recordCount() > 2;
    })) << err::ReportText().toStdString()
        << " requests " << road_.sim().RequestCount("CTODQRYQ") << " rows "
        << q.grid().table().recordCount() << " bus result "
        << mdlMainGenericCode::State().LastBusResult << " pending "
        << notification::PendingQuery(notification::kConversionQuery) << " bus rows "
        << host_.bus().Rows("UICTDQRYP").size() << " ends " << host_.bus().Count("UIQURYEND");
    const int rows = q.grid().table().recordCount();
    EXPECT_GT(rows, 2);
    EXPECT_EQ(road_.sim().RequestCount("CTODQRYQ"), static_cast<size_t>((rows + 1) / 2));
    EXPECT_TRUE(q.cmdprint->isEnabled());
    Shot(q, "e2e_frmConversionLookup.png", 900, 260);

    // An investor without conversions: an empty grid, Refresh back, no message.
    const size_t messages = prompt_.calls().size();
    q.cmbInvestorID->setText(QStringLiteral("NOBODY"));
    q.cmdRefresh_Click();
    ASSERT_TRUE(Until([&] { return q.cmdRefresh->isEnabled(); }));
    EXPECT_EQ(q.grid().table().recordCount(), 0);
    EXPECT_EQ(prompt_.calls().size(), messages);
}

// Fills build the local positions; a confirmed conversion moves the quantity from the
// intraday row to a delivery row; the log-off reset empties the grids.
TEST_F(PositionsRoad, FillsBuildTheLocalPositionsAndAConversionMovesQuantity) {
    auto& local = forms::FormRegistry::Get<frmEQTradePos>();
    local.TrdInit();
    // The cache keeps what earlier tests of the process traded: count from here.
    Until([] { return false; }, 200);
    const auto& nse = host_.Pick(Segment::NseEquity, 9);
    const QString unique = QString::fromStdString(host_.Unique(nse)).toUpper();
    const auto rowOf = [&](grid::DataGrid& g, const QString& key) {
        return g.table().findKey(key);
    };
    road_.orders().SetFill(FillMode::Full);
    road_.orders().SetConvertConfirmed(true);
    Texts t;
    Order(t, nse, 40, nse.basePrice1e4 + nse.tickSize1e4);
    ASSERT_TRUE(Until([&] { return rowOf(local.grdTradeStk(), unique) >= 0; }))
        << err::ReportText().toStdString();
    grid::DataGrid& stk = local.grdTradeStk();
    EXPECT_EQ(stk.valueAt(rowOf(stk, unique), QStringLiteral("BQty")).toInt(), 40);
    const QString intraday = unique + QString::number(0);
    grid::DataGrid& seg = local.grdTradeStk1();
    ASSERT_GE(seg.table().recordCount(), 1);
    // This grid's key is the investor id followed directly by the symbol.
    EXPECT_GE(local.grdTradeInvestor().table().findKey(QStringLiteral("INV0001") + unique), 0);

    // Convert 15 of the 40 to delivery.
    Texts c;
    // 15 is the quantity to convert. The record is published directly, without the conversion
    // window, and c holds the texts it points to.
    rec::ConvertRequestRec convert{
        2, 0, 0, 0, 15, 0, c(OrderHost::WindowSymbol(nse)), c("INV0001"), nullptr};
    host_.Publish("CONVDELV", &convert, sizeof convert);
    // The conversion is through when the symbol has two rows: what is left intraday and the new
    // delivery row.
    ASSERT_TRUE(Until([&] {
        int rows = 0;
        for (int r = 0; r < seg.table().recordCount(); ++r) {
            rows += seg.valueAt(r, QStringLiteral("Uniq Symbol")).toString().toUpper() == unique;
        }
        return rows >= 2;
    })) << err::ReportText().toStdString();
    int delivered = -1;
    for (int r = 0; r < seg.table().recordCount(); ++r) {
        if (seg.valueAt(r, QStringLiteral("Uniq Symbol")).toString().toUpper() == unique &&
            seg.valueAt(r, QStringLiteral("Segment")).toString() == QLatin1String("DELIVERY")) {
            delivered = r;
        }
    }
    ASSERT_GE(delivered, 0);
    EXPECT_EQ(seg.valueAt(delivered, QStringLiteral("BQty")).toInt(), 15);
    local.setCaption(QStringLiteral("Local Trade Position ( DEALER01 )"));
    Shot(local, "e2e_frmEQTradePos.png", 1200, 300);

    // Only the records go: stk and seg still refer to the same grids, now empty.
    local.ClearDataSet();
    EXPECT_EQ(stk.table().recordCount(), 0);
    EXPECT_EQ(seg.table().recordCount(), 0);
}

}  // namespace
