// The market windows fed by pelksim's broadcast: the market watch's request fills a row per
// strike of the option chain with the underlying's line, the rows follow the feed, and Escape
// stops the chain at ScripMaster; the market ticker's request after log-on brings a cell per
// trade.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "FeedRoad.h"
#include "accounts/InvestorPages.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/clsSectorDetails.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/TickerFeed.h"
#include "market/TickerSettings.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmGraph.h"
#include "market/frmIndex.h"
#include "market/frmPriceGraph.h"
#include "market/frmRollingTicker.h"
#include "market/frmSensex.h"
#include "market/frmTicker.h"
#include "options/ChainFeed.h"
#include "options/frmOptionChain.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/gen/indices.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"
#include "pelk/sim/accounts.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/http_get.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "testsupport/QtTestEnvironment.h"
#include "web/MenuPages.h"
#include "widgets/BrowserView.h"
#include "widgets/ChartPane.h"
#include "widgets/LookAheadList.h"
#include "widgets/TickerStrip.h"
#include "widgets/grid/DataGrid.h"

namespace {

using e2e::Call;

class MarketWindowsRoad : public e2e::FeedRoad {
protected:
    MarketWindowsRoad() : FeedRoad(9) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WriteMasters());
        ASSERT_NO_FATAL_FAILURE(ReadScripFiles());
        ASSERT_NO_FATAL_FAILURE(StartSimulator());
        InstallRoad();
        session::Session().ConfigFolder = QString::fromStdString(root_.path().string()) + "/";
        session::Session().Edition = 1;
        // The chart answers come every half second here, not every 30 seconds.
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\ScripMaster",
                                    "GraphTimerMs", "500");
        ASSERT_NO_FATAL_FAILURE(StartScripMaster());
        // The ticker's trades come through the board recovery road.
        ASSERT_EQ(Call<int32_t()>(platform::LoadLibrary("TickReplay.dll"), "InitialiseTickReplay"),
                  0);
        ASSERT_EQ(Call<int32_t()>(platform::LoadLibrary("OtherMarketOrders.dll"),
                                  "InitialiseOtherMktOrderCache"),
                  0);
        ASSERT_NO_FATAL_FAILURE(StartLink({"RMFILOPC"}));
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        StopRoad();
    }
    // A stock with options: its own equity record brings the underlying's line.
    std::string StockUnderlying() const {
        for (const auto& i : universe_.instruments) {
            if (i.productCode == "STO") {
                return i.symbol;
            }
        }
        return {};
    }
    const pelk::gen::Instrument* FirstEquity() const {
        for (const auto& i : universe_.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity) {
                return &i;
            }
        }
        return nullptr;
    }
    void Pump(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            feed_->SendPrices(feed_->market().size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
};

TEST_F(MarketWindowsRoad, TheWatchRequestFillsLiveRowsAndEscapeStopsThem) {
    const std::string underlying = StockUnderlying();
    ASSERT_FALSE(underlying.empty());
    auto& w = forms::FormRegistry::Get<frmOptionChain>();
    w.Show();
    w.findChild<QLineEdit*>("txtESymbol")->setText(QString::fromStdString(underlying));
    w.CallInitEQOptionChainGetsnapShot(QString::fromStdString(underlying));
    EXPECT_TRUE(bus_.WaitFor("RMFILOPC", 1));
    grid::DataGrid& g = *w.grdOPC();

    // Every strike of the nearest month gets a row once its options have traded.
    const bool filled = uitest::WaitFor(
        [&] {
            Pump(1);
            return g.rowCount() >= 20 && session::Flags().OptionChainReady;
        },
        10000);
    ASSERT_TRUE(filled) << g.rowCount();
    const int row = g.tableRow(g.rowCount() / 2);
    const QString before =
        g.valueAt(row, "C_Last").toString() + g.valueAt(row, "P_Last").toString();
    const bool moves = uitest::WaitFor(
        [&] {
            Pump(1);
            return g.valueAt(row, "C_Last").toString() + g.valueAt(row, "P_Last").toString() !=
                   before;
        },
        10000);
    EXPECT_TRUE(moves);
    EXPECT_FALSE(w.findChild<QLabel*>("lt_SpotPrice")->text().isEmpty());

    // One call trades at a price of the test's choosing: its row shows it.
    const QString call = g.valueAt(row, "C_UniqueSym").toString().trimmed();
    ASSERT_TRUE(call.startsWith("5-")) << call.toStdString();
    ASSERT_EQ(sim_->Command("inject trade " + call.mid(2).toStdString() + " 0 1234500"), "ok");
    EXPECT_EQ(sim_->Command("inject trade NOSUCH 0 1234500"), "unknown instrument");
    const bool traded = uitest::WaitFor(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return g.valueAt(row, "C_Last").toString() == QLocale().toString(123.45, 'f', 2);
        },
        10000);
    EXPECT_TRUE(traded) << g.valueAt(row, "C_Last").toString().toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        w.container()->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath("frmOptionChain-live.png")));

    // Escape while the chain is ready: the chain stops and nothing more is queued.
    ASSERT_TRUE(session::Flags().OptionChainReady);
    const size_t stops = bus_.Count("RMFILOPC");
    w.findChild<QLineEdit*>("txtESymbol")->setFocus();
    QTest::keyClick(w.findChild<QLineEdit*>("txtESymbol"), Qt::Key_Escape);
    EXPECT_TRUE(bus_.WaitFor("RMFILOPC", stops + 2));
    EXPECT_FALSE(w.Visible());
    Pump(10);
    options::PulledChain left;
    int32_t status = 0;
    options::Feed().Pull(w.hWnd(), left, status);
    EXPECT_LT(status, 0);
}

// An index has no equity record: opened from an index future's row of the watch, the chain's
// index-option records bring the index's line with the broadcast value and the months.
TEST_F(MarketWindowsRoad, AnIndexChainShowsTheIndexLineWithItsValue) {
    const std::string index = pelk::gen::kIndexUnderlyings[0];
    std::string future;
    for (const auto& i : universe_.instruments) {
        if (i.productCode == "IDF" && i.symbol == index && i.spreadBuyToken == 0) {
            future = i.contractName;
            break;
        }
    }
    ASSERT_FALSE(future.empty());
    ASSERT_TRUE(bus_.Record("MKTINDX"));
    auto& w = forms::FormRegistry::Get<frmOptionChain>();
    w.OpenFromWatch(QString::fromStdString(future));
    EXPECT_TRUE(bus_.WaitFor("RMFILOPC", 1));
    grid::DataGrid& g = *w.grdOPC();
    const auto* spot = w.findChild<QLabel*>("lt_SpotPrice");
    // The line shows a value the broadcast gave the index (hundredths), not a price of a leg.
    const auto broadcastValues = [&] {
        std::set<QString> values;
        for (const auto& data : bus_.Received("MKTINDX")) {
            pelk::records::IndexValueRec v{};
            std::memcpy(&v, data.data(), std::min(sizeof v, data.size()));
            if (std::string(v.Symbol) == index) {
                values.insert(QLocale().toString(v.IndexValue / 100.0, 'f', 2));
            }
        }
        return values;
    };
    const bool filled = uitest::WaitFor(
        [&] {
            Pump(1);
            return g.rowCount() >= 20 && session::Flags().OptionChainReady &&
                   broadcastValues().contains(spot->text());
        },
        10000);
    ASSERT_TRUE(filled) << g.rowCount() << " '" << spot->text().toStdString() << "' of "
                        << broadcastValues().size();
    EXPECT_EQ(w.findChild<QLabel*>("lt_symbol")->text().toStdString(), index);
    EXPECT_TRUE(g.valueAt(g.tableRow(0), "C_UniqueSym").toString().startsWith("5-"));
    EXPECT_TRUE(w.findChild<QLabel*>("Fut_Symbol")
                    ->text()
                    .startsWith(QString::fromStdString("FUTIDX-" + index + "-")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.container()->grab().save(
        QDir(PELK_TEST_OUTPUT_DIR).filePath("frmOptionChain-index.png")));
}

TEST_F(MarketWindowsRoad, TheMarketTickerShowsTheTradesOfEveryInstrument) {
    auto& ticker = forms::FormRegistry::Get<frmTicker>();
    ticker.ensureLoaded();
    ticker.resize(1400, ticker.height());
    ticker.Show();
    market::RequestMarketTicks();
    // As the log-on's completion does: the ticker's subject is recovered, then live.
    const int32_t recovery[4] = {0, 0, 3, 0};
    bus_.Publish("UIRECREQ", recovery, sizeof recovery);
    const bool ticks = uitest::WaitFor(
        [&] {
            for (int i = 0; i < 5; ++i) {
                feed_->SendTick();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return ticker.strip().Cells().size() >= 5;
        },
        10000);
    ASSERT_TRUE(ticks) << ticker.strip().Cells().size();
    // "<time> <symbol> <quantity> @ <price> {<change>}": the ticker carries the NSE and BSE
    // equities the window's masters hold, so every cell names its instrument.
    for (const auto& [index, cell] : ticker.strip().Cells()) {
        EXPECT_TRUE(cell.text.contains(" @ ")) << cell.text.toStdString();
        EXPECT_FALSE(cell.text.section(' ', 1, 1).isEmpty()) << cell.text.toStdString();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        ticker.container()->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath("frmTicker-live.png")));
}

TEST_F(MarketWindowsRoad, TheCustomiseTickerShowsOnlyItsInstruments) {
    // Twenty equities chosen; the market trades in every instrument.
    QString list;
    QStringList symbols;
    for (const auto& i : universe_.instruments) {
        if (i.segment == pelk::gen::Segment::NseEquity && symbols.size() < 20) {
            list += QStringLiteral("|2-") + QString::number(i.token);
            symbols << QString::fromStdString(i.symbol);
        }
    }
    files::IniFile(market::ThemesPath()).write("CustomiseTicker", "USL", list);
    auto& market = forms::FormRegistry::Get<frmTicker>();
    market.ensureLoaded();
    market.resize(1400, market.height());
    market.Show();
    market::RequestMarketTicks();
    auto& chosen = forms::FormRegistry::Get<frmCustomiseTicker>();
    chosen.ensureLoaded();
    chosen.resize(1400, chosen.height());
    chosen.Show();
    ASSERT_FALSE(session::Flags().CustomiseTickerClosed);
    const int32_t recovery[4] = {0, 0, 3, 0};
    bus_.Publish("UIRECREQ", recovery, sizeof recovery);
    int sent = 0;
    const bool ticks = uitest::WaitFor(
        [&] {
            for (int i = 0; i < 10; ++i) {
                feed_->SendTick();
                ++sent;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return chosen.strip().Cells().size() >= 3 && market.strip().Cells().size() >= 3;
        },
        15000);
    ASSERT_TRUE(ticks) << chosen.strip().Cells().size() << " after " << sent;
    for (const auto& [index, cell] : chosen.strip().Cells()) {
        EXPECT_TRUE(symbols.contains(cell.text.section(' ', 1, 1))) << cell.text.toStdString();
    }
    // The market ticker had every trade; the chosen ones are a small part of them.
    EXPECT_GT(sent, 3 * static_cast<int>(chosen.strip().Cells().size()));
}

TEST_F(MarketWindowsRoad, TheRollingTickerScrollsTheTradesIn) {
    files::IniFile(market::ThemesPath()).write("TradeTicker", "TickerMode", "1");
    session::Flags().TickerMode = 1;
    auto& rolling = forms::FormRegistry::Get<frmRollingTicker>();
    rolling.ensureLoaded();
    rolling.resize(1400, rolling.height());
    rolling.Show();
    market::RequestMarketTicks();
    const int32_t recovery[4] = {0, 0, 3, 0};
    bus_.Publish("UIRECREQ", recovery, sizeof recovery);
    const bool ticks = uitest::WaitFor(
        [&] {
            for (int i = 0; i < 5; ++i) {
                feed_->SendTick();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return rolling.strip().Cells().size() + static_cast<size_t>(rolling.QueuedCells()) >= 5;
        },
        10000);
    ASSERT_TRUE(ticks) << rolling.strip().Cells().size();
    rolling.FinishScroll();
    EXPECT_EQ(rolling.Offset(), rolling.ContentEnd() - rolling.StripWidthPx());
    for (const auto& [index, cell] : rolling.strip().Cells()) {
        EXPECT_FALSE(cell.text.trimmed().isEmpty());
    }
    EXPECT_TRUE(rolling.container()->grab().save(
        QDir(PELK_TEST_OUTPUT_DIR).filePath("frmRollingTicker-live.png")));
}

// The index panel's one registration at IndexBoard brings the broadcast's moving indices to
// the panel's lines and the index watch's rows, named by the sector list.
TEST_F(MarketWindowsRoad, TheIndexPanelAndWatchFollowTheBroadcastIndices) {
    ASSERT_EQ(Call<int32_t()>(platform::LoadLibrary("IndexBoard.dll"), "InitialiseIndexBoard"), 0);
    refdata::Sectors() = std::make_shared<refdata::SectorCollection>();
    for (const char* name : pelk::gen::kIndexUnderlyings) {
        clsSectorDetails s;
        s.SectorID = s.SectorDescription = QString::fromLatin1(name);
        mdlMainGenericCode::AddSector(s);
    }
    mdlMain::ThemesIni() = files::IniFile(market::ThemesPath());
    files::IniFile& ini = mdlMain::ThemesIni();
    for (const auto& [key, value] :
         {std::pair{"INDEX1", "PLKFIFTY"}, std::pair{"INDEX2", "PLKBANK"},
          std::pair{"GRID0", "PLKFIFTY"}, std::pair{"GRID1", "PLKBANK"}}) {
        ini.write("GINDEXWATCH", key, value);
    }
    frmSensex& panel = forms::FormRegistry::Get<frmSensex>();
    panel.ShowSensex();
    frmIndex& watch = forms::FormRegistry::Get<frmIndex>();
    const grid::DataGrid& rows = watch.grdThis();
    ASSERT_EQ(rows.table().recordCount(), 2);
    QString first;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            Pump(1);
            first = rows.valueAt(0, "Indexval").toString();
            return panel.lblNifty(1).text().startsWith("PLKBANK [ ") && !first.isEmpty() &&
                   !rows.valueAt(1, "Indexval").toString().isEmpty();
        },
        10000))
        << panel.lblNifty(1).text().toStdString();
    EXPECT_TRUE(panel.lblNifty(0).text().startsWith("PLKFIFTY [ " + first + "  "))
        << panel.lblNifty(0).text().toStdString();
    // The indices move: the watch's value changes with the feed.
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            Pump(1);
            return rows.valueAt(0, "Indexval").toString() != first;
        },
        10000));
    Call<int32_t()>(platform::LoadLibrary("IndexBoard.dll"), "UnInitialiseIndexBoard");
}

}  // namespace

namespace {

// The price chart of one equity: ScripMaster answers at once, the window waits for the chart
// file, ScripMaster writes it once asked, the chart fills from it with the day's trades, and
// the close sends the end.
TEST_F(MarketWindowsRoad, ThePriceChartFillsFromScripMastersFile) {
    Call<int32_t(int32_t)>(sm_, "SetProcessIDScripMaster", platform::ProcessId16());
    const pelk::gen::Instrument* stock = FirstEquity();
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(bus_.Record("GRPHREQ"));
    ASSERT_TRUE(bus_.Record("GRPHEND"));
    auto& w = forms::FormRegistry::Get<frmPriceGraph>();
    w.ensureLoaded();
    w.resize(760, 420);
    w.Show();
    w.cmbExch().setText(QStringLiteral("NSE"));
    w.cmbProduct().setText(QStringLiteral("EQUITY"));
    w.txtSymbol().setText(QString::fromStdString(stock->symbol + " (" + stock->series + ")"));
    w.lstDisp().hide();
    w.cmdGo_Click();
    ASSERT_EQ(w.uniqueSymbol(), QStringLiteral("2-") + QString::number(stock->token));
    EXPECT_TRUE(bus_.WaitFor("GRPHREQ", 1));
    const bool drawn = uitest::WaitFor(
        [&] {
            Pump(1);
            return w.pane().pointCount() > 0 && !w.waitingForFile();
        },
        15000);
    ASSERT_TRUE(drawn) << w.Label4().text().toStdString();
    EXPECT_TRUE(w.cmdGo().isEnabled());
    EXPECT_FALSE(w.strip().lblLTP->text().isEmpty());

    // pelksim trades: ScripMaster appends each trade to the chart file and answers the chart,
    // which reads the new records.
    ASSERT_TRUE(bus_.Record("UISTKGRPH"));
    const int before = w.pane().pointCount();
    const std::string token = std::to_string(stock->token);
    const auto trade = [&](int32_t price) {
        ASSERT_EQ(sim_->Command("inject trade " + token + " 0 " + std::to_string(price)), "ok");
    };
    const auto chartFile = [&] {
        return std::filesystem::file_size(w.ChartFileName().toStdString());
    };
    trade(stock->basePrice1e4 + 1500);
    trade(stock->basePrice1e4 + 2500);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return w.pane().pointCount() >= before + 2;
        },
        10000))
        << w.pane().pointCount() << " " << before;
    // The market trades the stock on its own too: the strip shows the last trade once the
    // chart has read it.
    const QString last = QLocale().toString((stock->basePrice1e4 + 2500) / 10000.0, 'f', 2);
    uitest::WaitFor(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return w.strip().lblLTP->text() == last;
        },
        10000);
    EXPECT_EQ(w.strip().lblLTP->text(), last);
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        w.container()->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath("frmPriceGraph-live.png")));

    // "GRPHEND": ScripMaster still writes the file but answers the chart no more.
    const int shown = w.pane().pointCount();
    const auto size = chartFile();
    const platform::Bstr ended("Graph End");
    const pelk::records::GraphRequestRec end{ended.get()};
    bus_.Publish("GRPHEND", &end, sizeof end);
    const size_t answers = bus_.Count("UISTKGRPH");
    trade(stock->basePrice1e4 + 500);
    ASSERT_TRUE(uitest::WaitFor([&] { return chartFile() > size; }, 10000));
    uitest::ProcessEventsFor(700);
    EXPECT_EQ(bus_.Count("UISTKGRPH"), answers);
    EXPECT_EQ(w.pane().pointCount(), shown);
    w.unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_TRUE(bus_.WaitFor("GRPHEND", 1));
}

// The web server's address and the log-on's context and user, as the store gives them.
class WebStore final : public web::SessionStore {
public:
    WebStore(uint16_t port, std::string context, QString user = QStringLiteral("USER01"))
        : port_(port),
          context_(QString::fromStdString(context)),
          user_(std::move(user)),
          previous_(web::InstallStore(this)) {}
    ~WebStore() override { web::InstallStore(previous_); }
    WebStore(const WebStore&) = delete;
    WebStore& operator=(const WebStore&) = delete;
    QString WebAddress() override { return QStringLiteral("127.0.0.1"); }
    int32_t WebPort() override { return port_; }
    QString SessionContext() override { return context_; }
    QString UniqueUserId() override { return user_; }
    int32_t PriceQueryFlag() override { return 0; }
    int32_t QueryType() override { return 1; }
    QString EditionText(int32_t) override { return QStringLiteral(" "); }
    bool MFEnabled() override { return false; }

private:
    int32_t port_;
    QString context_;
    QString user_;
    web::SessionStore* previous_;
};

// What of an address reaches the server: its path and query. The test's simulator speaks
// plain HTTP on the web port.
pelk::sim::HttpReply Fetch(uint16_t port, const QString& address) {
    const QString host = QStringLiteral("127.0.0.1:") + QString::number(port);
    const qsizetype at = address.indexOf(host);
    if (at < 0) {
        ADD_FAILURE() << address.toStdString();
        return {};
    }
    return pelk::sim::HttpGet(port, address.mid(at + host.size()).toStdString());
}

// The index chart's page and the entire day graph, as the two chart windows address them,
// reach pelksim's web server: the index chart only with the logged-on session's context.
TEST_F(MarketWindowsRoad, TheChartWindowsPagesReachTheSimulatorsWebServer) {
    QStringList pages;
    widgets::BrowserView::SetNavigateHook([&](const QString& url) { pages << url; });
    const uint16_t port = sim_->ports().web;
    const auto session = sim_->CreateSession("USER01");
    {
        WebStore store(port, session->context);
        auto& index = forms::FormRegistry::Get<frmGraph>();
        index.ensureLoaded();
        index.cmbIndex().AddItem(QStringLiteral("NIFTY"));
        index.cmbIndex().setListIndex(0);
        index.cmdGo_Click();
        ASSERT_EQ(pages.size(), 1);
        const auto chart = Fetch(port, pages.last());
        EXPECT_EQ(chart.status, 200) << chart.body;
        EXPECT_NE(chart.body.find("NIFTY"), std::string::npos) << chart.body;
    }
    {
        WebStore stale(port, session->context + "x");
        forms::FormRegistry::Get<frmGraph>().cmdGo_Click();
        ASSERT_EQ(pages.size(), 2);
        EXPECT_EQ(Fetch(port, pages.last()).status, 403);
    }
    WebStore store(port, session->context);
    const pelk::gen::Instrument* stock = FirstEquity();
    ASSERT_NE(stock, nullptr);
    auto& price = forms::FormRegistry::Get<frmPriceGraph>();
    price.ensureLoaded();
    price.cmbExch().setText(QStringLiteral("NSE"));
    price.cmbProduct().setText(QStringLiteral("EQUITY"));
    price.txtSymbol().setText(QString::fromStdString(stock->symbol + " (" + stock->series + ")"));
    price.lstDisp().hide();
    price.cmdGo_Click();
    price.Label11_Click();
    ASSERT_EQ(pages.size(), 3);
    const auto day = Fetch(port, pages.last());
    EXPECT_EQ(day.status, 200);
    EXPECT_NE(day.body.find(stock->symbol), std::string::npos) << day.body;
    widgets::BrowserView::SetNavigateHook({});
}

// An investor with only funds and IPO (INV0002): the pages his menus open, as the workstation
// addresses them, are answered by pelksim's web server with his own orders, applications and
// net worth.
TEST_F(MarketWindowsRoad, TheInvestorsMenuPagesAnswerWithHisOwnData) {
    QStringList pages;
    widgets::BrowserView::SetNavigateHook([&](const QString& url) { pages << url; });
    const uint16_t port = sim_->ports().web;
    const auto session = sim_->CreateSession("INV0002");
    WebStore store(port, session->context, QStringLiteral("INV0002"));
    const bool wasInvestor = session::Session().InvestorLogin;
    session::Session().InvestorLogin = true;
    mdlMainGenericCode::fnmniMFOrderBook();
    session::Session().InvestorLogin = wasInvestor;
    widgets::BrowserView::SetNavigateHook({});
    ASSERT_EQ(pages.size(), 1);
    const auto funds = pelk::sim::FundOrdersOf(*sim_);
    ASSERT_NE(funds, nullptr);
    const auto orders = funds->FundOrdersOf("INV0002");
    const auto applications = funds->ApplicationsOf("INV0002");
    // What pelksim holds of him: his first order and application, or the line saying there are
    // none (the demo's day gives him none until he places one), and his first holding.
    const std::string order = orders.empty() ? "No fund orders." : orders[0].orderId;
    const std::string application =
        applications.empty() ? "No IPO applications." : applications[0].orderId;
    // He trades funds and IPO only, so he holds no shares: his net worth shows his cash.
    const auto account = pelk::sim::AccountsOf(*sim_)->Account("INV0002");
    ASSERT_TRUE(account && account->holdings.empty());
    const int64_t cash = account->cash[0].FreeCash();
    const std::string freeCash =
        "<tr><td>1</td><td>" + std::to_string(cash / 10000) + "." +
        std::to_string((cash < 0 ? -cash : cash) % 10000 / 100 + 100).substr(1) + "</td>";
    struct Case {
        QString address;
        std::string shows;
    };
    for (const Case& c :
         {Case{web::MenuPageAddress(QStringLiteral("fnmniMFInvOrderEntry")), order},
          Case{pages.front(), order},
          Case{web::MenuPageAddress(QStringLiteral("fnmniIPOWatch")), application},
          Case{accounts::NetWorthAddress(QStringLiteral("INV0002"), 1), freeCash}}) {
        ASSERT_FALSE(c.address.isEmpty());
        const auto page = Fetch(port, c.address);
        EXPECT_EQ(page.status, 200) << c.address.toStdString();
        EXPECT_NE(page.body.find("Investor INV0002"), std::string::npos) << page.body;
        EXPECT_NE(page.body.find(c.shows), std::string::npos) << c.shows << "\n" << page.body;
    }
}

}  // namespace
