// The investor trade books against pelksim through the real link: Refresh sends the window's
// query through TradeLookup, the pages of a busy investor's trades come back over the bus and
// the notification road into the view that asked (every trade once, buys left and the other
// sides right in the split view), the query's end gives the buttons back, and the main window's
// "Server Trade Book" command opens the view that the "Split Book" setting names. Screenshots
// of both views are written to the build folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "books/BookOpeners.h"
#include "books/InvestorIdBox.h"
#include "books/frmInvestorTradeBook.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/gen/investor_books.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/platform/registry.h"
#include "pelk/sim/book_queries.h"
#include "pelk/testsupport/private_registry.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadWait.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

using books::frmInvestorTradeBook;
using books::frmInvestorTradeBook_Split;

// Integer arithmetic splits the number: 20240315 / 10000 is 2024, 20240315 / 100 % 100 is 3, and
// 20240315 % 100 is 15. A number that is no calendar day gives an invalid QDate, not an error.
QDate DateOf(int32_t yyyymmdd) {
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

// A new fixture object, with its own host and road, serves each test, but the display names,
// session, order defaults and open forms belong to the process. SetUp therefore sets those it
// needs afresh, and TearDown destroys the forms and the notify window.
class InvestorBooksRoad : public ::testing::Test {
protected:
    void SetUp() override {
        road_.AddComponent("TradeLookup", "InitialiseTradeLookup");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        books_ = pelk::sim::BookQueriesOf(road_.sim());
        // Ask and EquityTradesOnNse use books_ without a check, so a null has to stop here. After
        // a fatal failure in SetUp gtest skips the test body but still runs TearDown.
        ASSERT_NE(books_, nullptr);
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        // The split view's test relies on this edition when it expects grdThis2 to hold the whole
        // result.
        session::Session().Edition = 4;
        session::Session().ConfigFolder = QString::fromStdString(host_.root().string()) + "/";
        // The defaults outlive a test, and the last test writes SplitBook into them, so they go
        // back to their initial values here.
        mdlMain::OrderEntryDefaults() = {};
    }
    void TearDown() override {
        // Forms go first, while the notify window and the pump still exist; those two then go in
        // the reverse order of SetUp.
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    // One round of delivery: the host's notifies, then Qt's queue, then the program's dispatch. No
    // event loop runs in a test, so a wait has to keep calling this for answers to reach a window.
    void Pump() {
        host_.Notifies();
        QCoreApplication::processEvents();
        notification::DispatchNotify(0, 0);
    }
    template <typename Pred>
    bool Until(Pred done, int ms = 20000) {
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }

    // The boxes set for the busy investor over every day of the model, then Refresh.
    void Ask(books::InvestorTradeBookBase& book, const char* investor) {
        book.Show();
        // Both combos are emptied and given one item, so index 0 is known whatever Show left in
        // them.
        book.cmbExchange().Clear();
        book.cmbExchange().AddItem(QStringLiteral("NSE"));
        book.cmbExchange().setListIndex(0);
        book.cmbProduct().Clear();
        book.cmbProduct().AddItem(QStringLiteral("EQUITY"));
        book.cmbProduct().setListIndex(0);
        // days is a copy, so front() and back() stay valid after the object that Books() returned
        // is gone. The model must hold at least one day.
        const auto days = books_->Books().days;
        book.dtpicStartDate().setDate(DateOf(days.front()));
        book.dtpicEndDate().setDate(DateOf(days.back()));
        book.edtInvestorID().setText(QLatin1String(investor));
        // The handler is called directly and returns before the answer is in; the tests then wait
        // for Refresh to be enabled again.
        book.cmdrefresh_Click();
    }
    // What the query of the window finds: the investor's equity trades on NSE of the earlier
    // days (the session day's are the equity family's live ones, none here).
    size_t EquityTradesOnNse(const char* investor) const {
        const pelk::gen::InvestorBooks b = books_->Books();
        return static_cast<size_t>(
            std::count_if(b.trades.begin(), b.trades.end(), [&](const pelk::gen::BookTrade& t) {
                // These conditions must match what Ask puts in the window. A change to the
                // exchange, product or dates there needs the same change here, or the expected
                // count is wrong.
                return t.client == investor && t.exchange == 0 && t.product == 2 &&
                       t.date != b.days.back();
            }));
    }
    static int Rows(grid::DataGrid* g) { return g->table().recordCount(); }
    // A set drops order and duplicates, so two views can be compared by which trades they hold;
    // the row counts are checked apart from it.
    static std::set<QString> Refs(grid::DataGrid* g) {
        std::set<QString> refs;
        const int f = g->table().fieldIndex(QStringLiteral("Trade Ref. No"));
        for (int r = 0; r < g->table().recordCount(); ++r) {
            refs.insert(g->table().value(r, f).toString());
        }
        return refs;
    }
    static void Shot(QWidget& w, const char* name) {
        w.resize(1100, 420);
        w.show();
        uitest::ProcessEventsFor(150);  // the footer's sums are repainted at most every 100 ms
        // The folder macro must be a string literal, because it is joined to the slash at compile
        // time.
        w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/") + QString::fromLatin1(name));
    }

    // host_ must stay above road_: members are built in declaration order and road_ takes host_ in
    // its initialiser. They are destroyed in reverse, so the host outlives the road.
    pelk::orders::testing::OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    std::shared_ptr<pelk::sim::BookQueries> books_;
    uitest::ScriptedPrompt prompt_;
};

TEST_F(InvestorBooksRoad, TheSplitViewTakesEveryPageOfABusyInvestorAndTheEndGivesItBack) {
    const char* investor = pelk::gen::kBusyInvestors[0];
    // At 7 rows a page, the more than 20 matches asserted below need at least three pages (21 / 7
    // = 3), so the test cannot pass on a single page.
    ASSERT_EQ(road_.sim().Command("set query.pagesize 7"), "ok");
    const size_t expected = EquityTradesOnNse(investor);
    ASSERT_GT(books_->TradeCount(investor), 40u);
    ASSERT_GT(expected, 20u);
    auto& split = forms::FormRegistry::Get<frmInvestorTradeBook_Split>();
    Ask(split, investor);
    // Nothing has been pumped since Ask, so the query is still open and both buttons are off. This
    // also gives the wait below its meaning: Refresh coming back marks the end of the query.
    EXPECT_FALSE(split.cmdrefresh().isEnabled());
    EXPECT_FALSE(split.closeButtonEnabled());
    ASSERT_TRUE(Until([&] { return split.cmdrefresh().isEnabled(); }))
        << Rows(split.grdThis()) + Rows(split.grdThis1()) << " of " << expected << " "
        << err::ReportText().toStdString();
    // A lost page makes this sum too small and a page delivered twice makes it too large.
    EXPECT_EQ(static_cast<size_t>(Rows(split.grdThis()) + Rows(split.grdThis1())), expected);
    EXPECT_EQ(static_cast<size_t>(Rows(split.grdThis2())), expected);  // edition 4
    // Both sides need rows; with an empty buy grid the loop below would check nothing and still
    // pass.
    EXPECT_GT(Rows(split.grdThis()), 0);
    EXPECT_GT(Rows(split.grdThis1()), 0);
    for (int r = 0; r < Rows(split.grdThis()); ++r) {
        EXPECT_EQ(split.grdThis()->table().value(r, split.grdThis()->table().fieldIndex("B/S")),
                  QStringLiteral("BUY"));
    }
    EXPECT_EQ(split.Caption(),
              QStringLiteral("Server Trade Book  ( ") + QLatin1String(investor) + " )");
    // The window's own running totals are held against the sums the two grid footers work out from
    // their rows.
    EXPECT_EQ(split.TBQty + split.TSQty,
              static_cast<int32_t>(
                  split.grdThis()->footerValue(split.grdThis()->columnByField("Exec.Qty")) +
                  split.grdThis1()->footerValue(split.grdThis1()->columnByField("Exec.Qty"))));
    EXPECT_TRUE(split.closeButtonEnabled());
    EXPECT_TRUE(split.cmdExport().isEnabled());
    EXPECT_EQ(notification::PendingQuery(notification::kInvestorTradeBook), 0);
    Shot(split, "e2e_frmInvestorTradeBook_Split.png");

    // The single view asks next: the rows go to it only.
    auto& single = forms::FormRegistry::Get<frmInvestorTradeBook>();
    // Taken before the second view asks, so that rows straying into the split view would show as a
    // difference.
    const int splitRows = Rows(split.grdThis()) + Rows(split.grdThis1());
    Ask(single, investor);
    ASSERT_TRUE(Until([&] { return single.cmdrefresh().isEnabled(); }));
    EXPECT_EQ(static_cast<size_t>(Rows(single.grdThis())), expected);
    EXPECT_EQ(Rows(split.grdThis()) + Rows(split.grdThis1()), splitRows);
    std::set<QString> all = Refs(split.grdThis());
    const std::set<QString> right = Refs(split.grdThis1());
    all.insert(right.begin(), right.end());
    // Equal counts could still hide different trades. If the split view has A and B on the left
    // and C on the right, the single view must hold exactly A, B and C.
    EXPECT_EQ(Refs(single.grdThis()), all);
    Shot(single, "e2e_frmInvestorTradeBook.png");
}

TEST_F(InvestorBooksRoad, ARefusedOrFailedQueryEndsWithAnEmptyBookAndTheButtonsBack) {
    auto& single = forms::FormRegistry::Get<frmInvestorTradeBook>();
    // An unknown investor still gets an end of query, so the wait finishes; with no rows there is
    // nothing to export.
    Ask(single, "NOSUCHINV");
    ASSERT_TRUE(Until([&] { return single.cmdrefresh().isEnabled(); }));
    EXPECT_EQ(Rows(single.grdThis()), 0);
    EXPECT_FALSE(single.cmdExport().isEnabled());

    ASSERT_EQ(road_.sim().Command("set query.rc 5"), "ok");
    // This investor is one of the busy ones, so an empty grid here comes from the return code set
    // above and not from a lack of trades.
    Ask(single, pelk::gen::kBusyInvestors[1]);
    ASSERT_TRUE(Until([&] { return single.cmdrefresh().isEnabled(); }));
    EXPECT_EQ(Rows(single.grdThis()), 0);
    ASSERT_EQ(road_.sim().Command("set query.rc 0"), "ok");
}

TEST_F(InvestorBooksRoad, AQueryThatIsNeverAnsweredGivesTheWindowBackAfterItsTimeout) {
    // The short timeout stays in this process: the tests beside it share the registry.
    const pelk::testing::PrivateRegistry privateRegistry;
    // Written after the private registry is in place, or the value would land in the shared one,
    // and before Ask, so that the query starts with it.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                "QueryTimeoutSec", "1");
    // The simulator drops the request, so no page and no end of query can arrive and the timeout
    // has to end the wait.
    ASSERT_EQ(road_.sim().Command("set drop TRDQRYRQ on"), "ok");
    auto& split = forms::FormRegistry::Get<frmInvestorTradeBook_Split>();
    Ask(split, pelk::gen::kBusyInvestors[2]);
    ASSERT_FALSE(split.cmdrefresh().isEnabled());
    // Four seconds leave three to spare over the one-second timeout, yet are far below the usual
    // 20, so a much longer timeout would fail here.
    ASSERT_TRUE(Until([&] { return split.cmdrefresh().isEnabled(); }, 4000));
    EXPECT_TRUE(split.closeButtonEnabled());
    EXPECT_EQ(notification::PendingQuery(notification::kInvestorTradeBook), 0);
    EXPECT_EQ(Rows(split.grdThis()) + Rows(split.grdThis1()), 0);
    ASSERT_EQ(road_.sim().Command("set drop TRDQRYRQ off"), "ok");
}

TEST_F(InvestorBooksRoad, ServerTradeBookOpensTheViewThatSplitBookNames) {
    for (const int split : {0, 1}) {
        mdlMain::OrderEntryDefaults().SplitBook = split;
        books::ShowServerTradeBook();
        // Exists is asked before Get, because Get hands out a form even when none was open, as the
        // tests above rely on.
        const bool plainShown = forms::FormRegistry::Exists<frmInvestorTradeBook>() &&
                                forms::FormRegistry::Get<frmInvestorTradeBook>().Visible();
        const bool splitShown = forms::FormRegistry::Exists<frmInvestorTradeBook_Split>() &&
                                forms::FormRegistry::Get<frmInvestorTradeBook_Split>().Visible();
        // With 0 the plain view must be visible and the split one not; with 1 the reverse. The
        // setting is printed on failure.
        EXPECT_EQ(plainShown, split == 0) << split;
        EXPECT_EQ(splitShown, split == 1) << split;
        // Without this the plain view of the first round would still be visible in the second and
        // spoil its check.
        forms::FormRegistry::DestroyAll();
    }
}

}  // namespace
