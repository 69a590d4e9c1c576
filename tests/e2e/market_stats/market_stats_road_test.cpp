// Market statistics and the circuit filter tracker against pelksim through the real link:
// Refresh sends the window's top-ten request through PriceSnapshot, the rows of both blocks
// fill the grid and the end of the query gives the window back; the circuit tracker's request
// pages through OrderLookup into one row per instrument.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/session/SessionState.h"
#include "market/frmCircuitSym.h"
#include "market/frmMostActive.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/simulator.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadWait.h"

namespace {

using pelk::orders::testing::OrderHost;
using pelk::orders::testing::OrderRoad;

class MarketStatsRoad : public ::testing::Test {
protected:
    MarketStatsRoad() : road_(host_) {}

    void SetUp() override {
        host_.bus().RecordRows("UITOPGLP", 5, 2);
        host_.bus().RecordRows("UICFTCP", 3, 1);
        road_.AddComponent("PriceSnapshot", "InitialisePriceSnapshot");
        road_.AddComponent("OrderLookup", "InitialiseOrderLookup");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
    }
    void TearDown() override {
        notification::RefreshAll();
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    void Pump() {
        host_.Notifies();
        QCoreApplication::processEvents();
        notification::DispatchNotify(0, 0);
    }
    template <typename Pred>
    bool Until(Pred done, int ms = 8000) {
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }

    OrderHost host_;
    OrderRoad road_;
    refdatatest::FakeSettings settings_;
};

TEST_F(MarketStatsRoad, TopTenOverTwoBlocksEndsTheQuery) {
    // The market moves first, so that the gainers have gained.
    const auto feed = pelk::sim::BroadcastFeedOf(road_.sim());
    ASSERT_NE(feed, nullptr);
    for (size_t moved = 0; moved < 2 * feed->market().size(); moved += 5) {
        feed->SendPrices(5);
    }
    auto& w = forms::FormRegistry::Get<frmMostActive>();
    w.Show();
    w.cmbExchange->setText(QStringLiteral("NSE CM"));
    w.cmbTopTen->setText(QStringLiteral("GAINERS"));
    // Under load the whole answer can be handled while the send waits for the link, so the
    // window may already be given back when the click returns.
    w.cmdrefresh_Click();
    ASSERT_TRUE(Until([&] { return w.cmdRefresh->isEnabled(); }));
    EXPECT_TRUE(road_.sim().WaitRequests("TOPTENRQ", 2, 60000));
    EXPECT_EQ(road_.sim().RequestCount("TOPTENRQ"), 2u);
    EXPECT_EQ(notification::PendingQuery(13), 0);
    const grid::MemTable& t = w.gridGainLoss().table();
    // Ten rows of ten names in two blocks; the grid keeps one row per symbol, so all ten.
    const auto delivered = host_.bus().Rows("UITOPGLP");
    EXPECT_EQ(delivered.size(), 10u);
    std::set<std::string> distinct;
    for (const auto& row : delivered) {
        distinct.insert(row.texts[0]);
    }
    EXPECT_EQ(distinct.size(), 10u);
    EXPECT_EQ(t.recordCount(), 10);
    EXPECT_TRUE(w.gridGainLoss().isVisibleTo(&w));
    EXPECT_TRUE(w.Caption().startsWith("Market Statistics ( Last Compute Time :: "))
        << w.Caption().toStdString();
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    // Best first, each change with two decimals.
    double previous = 1e9;
    for (int row = 0; row < t.recordCount(); ++row) {
        QString pct = t.value(row, t.fieldIndex("NetChange %")).toString();
        EXPECT_EQ(pct.section('.', 1).size(), 2) << pct.toStdString();
        const double value = pct.remove(',').toDouble();
        EXPECT_LE(value, previous);
        previous = value;
        EXPECT_FALSE(t.value(row, t.fieldIndex("Symbol")).toString().isEmpty());
    }

    w.resize(560, 290);
    w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmMostActive_gainers.png"));

    // Volume toppers fill the other grid.
    w.cmbTopTen->setText(QStringLiteral("VOLUME TOPPERS"));
    w.cmdrefresh_Click();
    ASSERT_TRUE(Until([&] { return w.cmdRefresh->isEnabled(); }));
    EXPECT_EQ(w.gridGainLoss().table().recordCount(), 0);
    EXPECT_GT(w.gridQtyValue().table().recordCount(), 5);
    EXPECT_LE(w.gridQtyValue().table().recordCount(), 10);
    EXPECT_TRUE(w.gridQtyValue().isVisibleTo(&w));
    // The volume shown is the one they are ranked by: the day's, largest first.
    const grid::MemTable& q = w.gridQtyValue().table();
    std::vector<long long> volumes;
    for (int row = 0; row < q.recordCount(); ++row) {
        volumes.push_back(q.value(row, q.fieldIndex("Volume")).toString().remove(',').toLongLong());
    }
    EXPECT_TRUE(std::is_sorted(volumes.rbegin(), volumes.rend()))
        << ::testing::PrintToString(volumes);
}

TEST_F(MarketStatsRoad, CircuitRowsOnePerInstrument) {
    ASSERT_EQ(road_.sim().Command("set query.pagesize 40"), "ok");
    auto& w = forms::FormRegistry::Get<frmCircuitSym>();
    w.Show();
    w.cmbExchange->setText(QStringLiteral("NSE CM"));
    w.cmdrefresh_Click();
    ASSERT_TRUE(road_.sim().WaitRequests("CFTPRICQ", 2, 60000));
    const grid::MemTable& t = w.CricuGrid1().table();
    ASSERT_TRUE(Until([&] { return host_.bus().Count("UICFTCP") > 40; }));
    // No end record: the rows are done when they stop coming.
    for (size_t seen = 0; seen != host_.bus().Count("UICFTCP");) {
        seen = host_.bus().Count("UICFTCP");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Pump();
    }
    // One row per instrument (a company's series each under its own name), each with its
    // delivery's mark.
    struct Want {
        int32_t high = 0, low = 0, ltp = 0;
        QString mark;
    };
    std::map<QString, Want> want;
    for (const auto& row : host_.bus().Rows("UICFTCP")) {
        Want& w = want[QString::fromStdString(row.texts[0])];
        w.high = row.ints[0];
        w.low = row.ints[1];
        w.ltp = row.ints[2];
        if (w.high == w.ltp) {
            w.mark = "0";
        } else if (w.low == w.ltp) {
            w.mark = "1";
        }
    }
    ASSERT_EQ(want.size(), host_.bus().Count("UICFTCP"));
    ASSERT_EQ(t.recordCount(), static_cast<int>(want.size()));
    int up = 0, down = 0;
    for (int row = 0; row < t.recordCount(); ++row) {
        const QString symbol = t.value(row, t.fieldIndex("Symbol")).toString();
        ASSERT_TRUE(want.count(symbol)) << symbol.toStdString();
        const Want& w = want[symbol];
        EXPECT_DOUBLE_EQ(t.value(row, t.fieldIndex("High")).toDouble(), w.high / 10000.0);
        EXPECT_DOUBLE_EQ(t.value(row, t.fieldIndex("LTP")).toDouble(), w.ltp / 10000.0);
        const QString mark = t.value(row, t.fieldIndex("IntVal")).toString();
        EXPECT_EQ(mark, w.mark) << symbol.toStdString();
        up += mark == "0";
        down += mark == "1";
    }
    // pelksim's market holds some instruments at each limit.
    EXPECT_GT(up, 0);
    EXPECT_GT(down, 0);
    EXPECT_TRUE(w.cmdprint->isEnabled());
    w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/frmCircuitSym.png"));
}

}  // namespace
