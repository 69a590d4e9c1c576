// The margin windows against pelksim through the real link: Refresh of the derivative margin
// details sends the window's query through PositionMargins, every underlying of the investor
// comes back as its line, its contracts and its summary into the instance that asked, and the
// query's end gives the window back; the margin statement's query goes through Accounting and
// its statement and limits fill both grids with the line margins. Screenshots of the windows
// are written to the build folder.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "books/InvestorIdBox.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "margins/frmFnoMarginCons.h"
#include "margins/frmMarginStatement.h"
#include "pelk/gen/day_book.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/sim/book_queries.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/QueryEnd.h"
#include "testsupport/HostNotifyRoad.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/grid/FlexGrid.h"

namespace {

using margins::FnoFamily;

class MarginWindowsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        road_.AddComponent("PositionMargins", "InitialisePositionMargins");
        road_.AddComponent("Accounting", "InitialiseAccountingReport");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        books_ = pelk::sim::BookQueriesOf(road_.sim());
        ASSERT_NE(books_, nullptr);
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().InvestorLogin = false;
        mdlMain::OrderEntryDefaults() = {};
        margins::FnoProductSwitch() = [] { return true; };
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        messagecentre::GroupEntries().ReDim(0);
        messagecentre::GroupList().ReDim(0);
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    // Each NOTIFY the components sent reaches the road with its code, in order: the header of
    // an underlying comes with 1005.
    void Pump() { notifies_.Pump(); }
    template <typename Pred>
    bool Until(Pred done, int ms = 20000) {
        return notifies_.Until(done, ms);
    }
    // The underlyings and contracts of an investor's family in the model: those traded over
    // every day and those of the day's open orders.
    std::pair<std::set<std::string>, size_t> Model(const std::string& client, int32_t product) {
        std::set<std::string> underlyings;
        std::set<int32_t> contracts;
        for (const auto& t : books_->Books().trades) {
            if (t.client == client && t.product == product && t.instrument != nullptr) {
                underlyings.insert(t.instrument->symbol);
                contracts.insert(t.instrument->token);
            }
        }
        for (const auto& o : road_.orders().OrdersOfDay()) {
            if (o.client == client && o.product == product && o.instrument != nullptr &&
                (o.status == pelk::gen::kStatusPending ||
                 o.status == pelk::gen::kStatusPartiallyExecuted)) {
                underlyings.insert(o.instrument->symbol);
                contracts.insert(o.instrument->token);
            }
        }
        return {underlyings, contracts.size()};
    }
    static void Shot(QWidget& w, const char* name, int width = 0) {
        if (width > 0) {
            w.resize(width, w.height());
        }
        w.show();
        uitest::ProcessEventsFor(100);
        w.grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/") + QString::fromLatin1(name));
    }

    pelk::orders::testing::OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    std::shared_ptr<pelk::sim::BookQueries> books_;
    uitest::ScriptedPrompt prompt_;
    uitest::HostNotifyRoad<pelk::orders::testing::OrderHost> notifies_{host_};
};

TEST_F(MarginWindowsRoad, DerivativeMarginDetailsComeUnderlyingByUnderlyingIntoTheAskingInstance) {
    ASSERT_EQ(road_.sim().Command("set positions.pagesize 2"), "ok");
    const auto [underlyings, contracts] = Model("INV0001", 5);
    ASSERT_FALSE(underlyings.empty());
    frmFnoMarginCons& idle = frmFnoMarginCons::Of(FnoFamily::Commodity);
    idle.ensureLoaded();
    frmFnoMarginCons& w = frmFnoMarginCons::Of(FnoFamily::Equity);
    w.ensureLoaded();
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    // On a loaded machine the link may still be starting: a query it cannot take yet ends at
    // once and gives the window back, and is asked again.
    for (int tries = 0; tries < 50; ++tries) {
        w.cmdrefresh_Click();
        if (!w.cmdrefresh()->isEnabled()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Pump();
    }
    ASSERT_FALSE(w.cmdrefresh()->isEnabled());
    ASSERT_TRUE(Until([&] { return w.cmdrefresh()->isEnabled(); }))
        << err::ReportText().toStdString();
    // Each underlying: its line (again on the page that continues it), its contracts and two
    // summary rows, each behind a spacer; every contract under its own underlying's line.
    grid::FlexGrid& g = *w.grdCarryFwd();
    size_t lines = 0;
    size_t rows = 0;
    std::set<std::string> named;
    QString under;
    for (int r = 5; r < g.Rows(); r += 2) {
        const QString first = g.TextMatrix(r, 0);
        if (first.startsWith(QStringLiteral("Underlying - "))) {
            ++lines;
            under = first.mid(13).section(u',', 0, 0).trimmed();
            named.insert(under.toStdString());
        } else if (first.startsWith(QStringLiteral("FUT")) ||
                   first.startsWith(QStringLiteral("OPT"))) {
            ++rows;
            EXPECT_EQ(first.section(u'-', 1, 1), under) << first.toStdString();
        }
    }
    EXPECT_EQ(named, underlyings);
    EXPECT_EQ(rows, contracts);
    EXPECT_EQ(static_cast<size_t>(g.Rows()), 4 + 2 * (lines + underlyings.size() * 2 + contracts));
    EXPECT_TRUE(g.TextMatrix(g.Rows() - 1, 10).startsWith(QStringLiteral("Total Margin ")));
    EXPECT_EQ(idle.grdCarryFwd()->Rows(), 4);
    EXPECT_EQ(notification::PendingQuery(notification::kMargins), 0);
    Shot(w, "e2e_frmFnoMarginCons_Equity.png", 1300);
}

TEST_F(MarginWindowsRoad, TheMarginStatementFillsBothGridsAndComputesTheLines) {
    auto& dummy = forms::FormRegistry::Get<frmDummy>();
    dummy.InitDummy();
    dummy.RandomAddRowsToGrid(1, QStringLiteral("CASH"), 2, 0);
    dummy.RandomAddRowsToGrid(1, QStringLiteral("CASH"), 5, 0);
    dummy.RandomAddRowsToGrid(1, QStringLiteral("CASH"), 1, 0);
    auto& w = forms::FormRegistry::Get<frmMarginStatement>();
    w.ensureLoaded();
    QStringList groups;
    for (const QString& g : messagecentre::GroupList()) {
        groups << g;
    }
    mdlGenericCodes::FillGroupCombo({*w.cmbGroup(), *w.lblGroup()}, groups,
                                    messagecentre::GroupEntries().Count());
    w.cmbInvestorID()->setText(QStringLiteral("INV0001"));
    // On a loaded machine the link may still be starting: a query it cannot take yet ends at
    // once and gives the window back, and is asked again.
    for (int tries = 0; tries < 50; ++tries) {
        w.cmdrefresh_Click();
        if (!w.cmdrefresh()->isEnabled()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Pump();
    }
    ASSERT_FALSE(w.cmdrefresh()->isEnabled());
    ASSERT_TRUE(Until([&] { return w.cmdrefresh()->isEnabled(); }))
        << err::ReportText().toStdString();
    grid::FlexGrid& g1 = *w.FGrid1();
    EXPECT_FALSE(g1.TextMatrix(2, 3).isEmpty());
    EXPECT_FALSE(g1.TextMatrix(15, 3).isEmpty());
    EXPECT_TRUE(margins::ReadAmount(g1.TextMatrix(15, 3)).value_or(1) <= 0);
    // A line with a known flag shows its formula and a computed margin.
    int computed = 0;
    for (int line : {2, 3, 5, 6, 8, 9}) {
        const QString label = w.FGrid2()->TextMatrix(line, 0);
        if (label.endsWith(u')')) {
            ++computed;
            EXPECT_TRUE(margins::ReadAmount(w.FGrid2()->TextMatrix(line, 1)).has_value());
        }
    }
    EXPECT_GT(computed, 0);
    EXPECT_TRUE(w.cmdCheck()->isEnabled());
    Shot(w, "e2e_frmMarginStatement_Margins.png");
    w.cmdCheck_Click();
    Shot(w, "e2e_frmMarginStatement_Limits.png");
}

}  // namespace
