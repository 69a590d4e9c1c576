// The derivative position and exercise windows against pelksim through the real link: Refresh
// of a family's window brings the investor's positions over several pages into that instance
// only; Cancel All, SquareOff All and a row's square-off reach the server through StockOrders;
// an exercise request from a position goes through ExerciseDesk and the next order query shows
// it, acknowledged, where Modify and Cancel act on it; the assignment query fills its grid.
// Screenshots of the windows are written to the build folder.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "books/InvestorIdBox.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/simulator.h"
#include "positions/frmExerciseRequest.h"
#include "positions/frmFNOTradePosition.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/HostNotifyRoad.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

// Runs the real windows on top of the started order road. Messages from the host reach the windows
// only while the test pumps them, so waits on a window's state go through Until and not a plain
// sleep.
class DerivPositionsRoad : public ::testing::Test {
protected:
    // The components are added before the road starts. The notification parts follow, pump first
    // and then the window, and TearDown takes them down the other way round.
    void SetUp() override {
        road_.AddComponent("PositionMargins", "InitialisePositionMargins");
        road_.AddComponent("ExerciseDesk", "InitialiseExerciseOrder");
        road_.AddComponent("ExerciseOrders", "InitialiseExerciseOrders");
        road_.AddComponent("ExerciseTrades", "InitialiseExerciseTrades");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        // The simulator's own books. The tests work out their expected contracts, clients and
        // counts from them, so the numbers follow the simulated data.
        books_ = pelk::sim::BookQueriesOf(road_.sim());
        ASSERT_NE(books_, nullptr);
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        // The main program hears every query's end from its log-on on.
        notification::MainSubscriptions::Subscribe(mdlMainGenericCode::ClientHandle(),
                                                   QStringLiteral("UIQURYEND"));
        // The names the windows use for each market; the exercise test passes the same "NSE" to
        // its window.
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        // These defaults are shared by the whole process, so they are reset for each test.
        mdlMain::OrderEntryDefaults() = {};
    }
    // Forms go first, while the notification window and the link still exist. The road and the
    // host are members and are destroyed only after this has run.
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    void Pump() { notifies_.Pump(); }
    template <typename Pred>
    bool Until(Pred done, int ms = 20000) {
        return notifies_.Until(done, ms);
    }
    // Presses a Refresh until the link takes the query (a starting link ends it at once), then
    // waits for its end.
    bool Query(QPushButton& refresh, const std::function<void()>& click) {
        // The button itself tells the state: disabled means a query is under way. Up to 50 presses
        // with 100 ms between them give a starting link about five seconds.
        for (int tries = 0; tries < 50 && refresh.isEnabled(); ++tries) {
            click();
            if (!refresh.isEnabled()) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Lets the end of a refused query reach the window before the next press.
            Pump();
        }
        // False when no press was taken or when the end did not come in time, so a button that
        // merely stayed enabled does not count as success.
        return !refresh.isEnabled() && Until([&] { return refresh.isEnabled(); });
    }
    // The window gets a fixed size and a moment to paint before it is grabbed. The picture is for
    // looking at; no check compares it.
    static void Shot(QWidget& w, const char* name, int width, int height) {
        w.resize(width, height);
        w.show();
        uitest::ProcessEventsFor(100);
        w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/") + QString::fromLatin1(name));
    }
    static QString Field(grid::MemTable& t, int row, const char* name) {
        return t.value(row, t.fieldIndex(QString::fromLatin1(name))).toString();
    }

    // Both road_ and notifies_ are built on the host, so it is declared before them.
    pelk::orders::testing::OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    std::shared_ptr<pelk::sim::BookQueries> books_;
    uitest::ScriptedPrompt prompt_;
    uitest::HostNotifyRoad<pelk::orders::testing::OrderHost> notifies_{host_};
};

TEST_F(DerivPositionsRoad, PositionsComeOverPagesAndTheBulkRequestsReachTheServer) {
    // A page of two makes the answer span pages: three contracts already need a second one. The
    // ASSERT on the number of contracts keeps this true if the data changes.
    ASSERT_EQ(road_.sim().Command("set positions.pagesize 2"), "ok");
    // A set, because several trades in one contract make one position.
    std::set<int32_t> contracts;
    for (const auto& t : books_->Books().trades) {
        if (t.client == "INV0001" && t.product == 5 && t.instrument != nullptr) {
            contracts.insert(t.instrument->token);
        }
    }
    ASSERT_GT(contracts.size(), 2u);
    // A second instance of the same window, loaded but never refreshed. It must stay empty, which
    // shows that the answer goes only to the instance that asked.
    auto& idle = forms::FormRegistry::Instance<frmFNOTradePosition>(2);
    idle.setCaption(QStringLiteral("Investor Commodity Derivative Trade Position"));
    idle.ensureLoaded();
    auto& w = forms::FormRegistry::Instance<frmFNOTradePosition>(0);
    w.setCaption(QStringLiteral("Investor Equity Derivative Trade Position"));
    w.ensureLoaded();
    w.cmbInvestorID().setText(QStringLiteral("INV0001"));
    auto* refresh = w.findChild<QPushButton*>(QStringLiteral("cmdrefresh"));
    ASSERT_TRUE(Query(*refresh, [&] { w.cmdRefresh_Click(); })) << err::ReportText().toStdString();
    // Summed over the three grids, so the check does not depend on which of them a contract is
    // shown in.
    const int rows = w.grdFnoPos().table().recordCount() + w.grdFnoOrder().table().recordCount() +
                     w.grdFnoPL().table().recordCount();
    EXPECT_GE(static_cast<size_t>(rows), contracts.size());
    EXPECT_EQ(idle.grdFnoPos().table().recordCount(), 0);
    EXPECT_EQ(notification::PendingQuery(notification::kPositions), 0);
    w.fixcontrol();
    Shot(w, "e2e_frmFNOTradePosition_Equity.png", 1300, 320);

    // Cancel All reaches the server; the positions stay.
    prompt_.answerMessage(prompt::vbOK);
    w.cmdCancel_Click();
    // Cancel All, the single square-off and SquareOff All use the same request code, so the waits
    // count on: 1, 2, 3.
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", 1, 60000));

    // One row's square-off: after a Refresh that row is flat and the others are as they were.
    grid::DataGrid& pos = w.grdFnoPos();
    // Net quantity by symbol, so that two states can be compared as a whole whatever the order of
    // the rows.
    const auto netOf = [&] {
        std::map<std::string, std::string> net;
        for (int r = 0; r < pos.table().recordCount(); ++r) {
            net[Field(pos.table(), r, "Symbol").toStdString()] =
                Field(pos.table(), r, "NQty").toStdString();
        }
        return net;
    };
    int sq = -1;
    for (int r = 0; r < pos.table().recordCount() && sq < 0; ++r) {
        if (Field(pos.table(), r, "SQOff") == QLatin1String("SQ")) {
            sq = r;
        }
    }
    ASSERT_GE(sq, 0);
    const std::string squared = Field(pos.table(), sq, "Symbol").toStdString();
    // Looked up by caption, so the test does not depend on the column's position.
    int column = -1;
    for (int c = 0; c < pos.columnCount(); ++c) {
        if (pos.column(c).caption == QLatin1String("SQ. Off")) {
            column = c;
        }
    }
    // Taken before the click. With A at 50 and B at -25, squaring off A must give A at 0 and B
    // still at -25.
    std::map<std::string, std::string> expected = netOf();
    expected[squared] = "0";
    prompt_.answerMessage(prompt::vbOK);
    w.GridClick(pos, sq, column);
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", 2, 60000));
    ASSERT_TRUE(Query(*refresh, [&] { w.cmdRefresh_Click(); }));
    EXPECT_EQ(netOf(), expected);

    // SquareOff All leaves every position flat, with nothing left to square off.
    prompt_.answerMessage(prompt::vbOK);
    w.cmdSquareoff_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", 3, 60000));
    ASSERT_TRUE(Query(*refresh, [&] { w.cmdRefresh_Click(); }));
    // Without rows the loop below would check nothing and pass.
    ASSERT_GT(pos.table().recordCount(), 0);
    for (int r = 0; r < pos.table().recordCount(); ++r) {
        EXPECT_EQ(Field(pos.table(), r, "NQty").toStdString(), "0") << r;
        EXPECT_EQ(Field(pos.table(), r, "SQOff").toStdString(), "") << r;
    }
}

TEST_F(DerivPositionsRoad, AnExerciseRequestShowsInTheNextOrderQuery) {
    const auto& option = host_.Pick(pelk::gen::Segment::NseFo, 3);
    // A client who already has exercises in the books, so the new request must be found among
    // existing rows.
    const std::string client = books_->Books().exercises.at(0).client;
    auto& w = forms::FormRegistry::Get<frmExerciseRequest>();
    w.ensureLoaded();
    // Two lots now and one lot in the modification below, so the change shows: with a lot of 50,
    // 100 becomes 50.
    w.ExerciseRequest_FO_Handler(QStringLiteral("NSE"), QString::fromStdString(option.contractName),
                                 QString::fromStdString(client),
                                 QString::number(option.lotSize * 2));
    w.cmdExercise_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("EXRTXNRQ", 1, 60000));
    // The order query follows only after the answer has come, so that the request is already in
    // the server's book.
    ASSERT_TRUE(Until([&] {
        const auto lines = host_.Lines();
        return !lines.empty() && lines.back().text == " Exercise is Sucessfull !!!!!";
    }));

    w.LOAD_FORM();
    w.edtOrdClientID->setText(QString::fromStdString(client));
    // Thirty days to either side, so today's request lies well inside the range.
    w.dtpicStartdate->setDate(QDate::currentDate().addDays(-30));
    w.dtpicEndDate->setDate(QDate::currentDate().addDays(30));
    ASSERT_TRUE(Query(*w.cmdOrdRefresh, [&] { w.cmdOrdRefresh_Click(); }))
        << err::ReportText().toStdString();
    grid::MemTable& t = w.Grdord().table();
    int mine = -1;
    // No break at the first match: the last row whose number starts with E is taken. The check of
    // the row count further down relies on it being the last row of all.
    for (int r = 0; r < t.recordCount(); ++r) {
        if (Field(t, r, "OrderID").startsWith(u'E')) {
            mine = r;
        }
    }
    ASSERT_GE(mine, 0) << t.recordCount() << " rows";
    EXPECT_EQ(Field(t, mine, "OrdStatus"), QStringLiteral("Acknowledged"));
    EXPECT_EQ(Field(t, mine, "Exr Flag"), QStringLiteral("Exercise"));
    EXPECT_EQ(Field(t, mine, "ExrOrdQty"), QString::number(option.lotSize * 2));
    // The buttons act on the current row, so it is selected first, and FollowOrderStatus then sets
    // them by that row's status.
    t.setRecNo(mine);
    w.FollowOrderStatus();
    EXPECT_TRUE(w.cmdModify->isEnabled());
    Shot(w, "e2e_frmExerciseRequest_OrderBook.png", 960, 330);

    // Modify and Cancel reach the server with the row's order number.
    w.cmdModify_Click();
    w.edtQuantity->setText(QString::number(option.lotSize));
    // This button sends the changed request, which is why the row's flag goes from Exercise to
    // DoNotExercise.
    w.cmdDontExercise_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("EXRTXNRQ", 2, 60000));
    w.cmdCancel_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("EXRTXNRQ", 3, 60000));
    ASSERT_TRUE(Query(*w.cmdOrdRefresh, [&] { w.cmdOrdRefresh_Click(); }));
    // Modifying and cancelling must change the row in place: it is still the last one, and none
    // was added.
    ASSERT_EQ(t.recordCount(), mine + 1);
    EXPECT_EQ(Field(t, mine, "OrdStatus"), QStringLiteral("Cancelled"));
    // The cancelled row keeps the quantity of the modification, which shows that both requests
    // reached the same order.
    EXPECT_EQ(Field(t, mine, "ExrOrdQty"), QString::number(option.lotSize));
    EXPECT_EQ(Field(t, mine, "Exr Flag"), QStringLiteral("DoNotExercise"));

    // The assignment book of the investor.
    w.GrdExOrd()->setCurrentIndex(2);
    w.edtAssClientID->setText(QString::fromStdString(client));
    w.dtpicAssStartDate->setDate(QDate::currentDate().addDays(-30));
    w.dtpicAssEndDate->setDate(QDate::currentDate().addDays(30));
    ASSERT_TRUE(Query(*w.cmdAssRefresh, [&] { w.cmdAssRefresh_Click(); }));
    // Counted from the simulator's books by client alone, without looking at dates, so the range
    // set above must cover all of this client's assignments.
    size_t assignments = 0;
    for (const auto& a : books_->Books().assignments) {
        assignments += a.client == client ? 1 : 0;
    }
    EXPECT_EQ(static_cast<size_t>(w.grdExAssign().table().recordCount()), assignments);
    Shot(w, "e2e_frmExerciseRequest_AssignmentBook.png", 960, 330);
}

}  // namespace
