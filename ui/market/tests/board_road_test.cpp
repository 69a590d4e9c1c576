// Board statistics and the price chart fed through the real bus and the notification road: a
// "UIBOARDWISE" record fills its board's row (also while the window is closed, and in edition 4
// in the hidden rows), and a "UISTKGRPH" published from a worker thread reaches the price chart
// with its previous close.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/session/SessionState.h"
#include "mainwindow/Statistics.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/frmBoardStatistics.h"
#include "market/frmPriceGraph.h"
#include "pelk/platform/library.h"
#include "pelk/platform/process.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/framework.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/SessionRows.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchChartSeeds.h"
#include "widgets/ChartPane.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/FlexGrid.h"

#include <QDir>
#include <QLineEdit>

namespace {

namespace rec = pelk::records;

class BoardRoad : public ::testing::Test {
protected:
    void SetUp() override {
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        // The main window connects it; these tests run without one.
        QObject::connect(&notification::SessionRows(), &notification::SessionRowRoad::boardStatsRow,
                         &connections_, [](const notification::BoardStatsItem& item) {
                             mdlMainGenericCode::UpdateBoardStatistics(item);
                         });
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
        ASSERT_NE(bus, 0U);
        send_ = platform::BindProc<rec::SendMsgFn>(bus, "SendMsg");
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }
    template <typename Rec>
    void Publish(const char* topic, Rec& record) {
        notification::MainSubscriptions::Subscribe(client_, QString::fromLatin1(topic));
        std::thread worker([&] {
            int32_t id = 0x7002;
            int32_t length = sizeof(Rec);
            const char* t = topic;
            send_(&id, &t, &t, &record, &length);
        });
        worker.join();
        uitest::ProcessEventsFor(30);
    }
    void Board(const char16_t* code, int32_t trades, int32_t volume, const char16_t* value) {
        std::u16string v(value), c(code);
        rec::BoardStatsRec r{trades, volume, v.data(), c.data()};
        Publish("UIBOARDWISE", r);
    }

    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    int32_t client_ = 0;
    rec::SendMsgFn* send_ = nullptr;
    QObject connections_;  // the board rows' handler, for this test only
};

TEST_F(BoardRoad, BoardRowsFollowTheBroadcast) {
    session::Session().Edition = 4;
    // The first record creates the window, hidden.
    Board(u"AU", 12, 3400, u"123456789");
    ASSERT_TRUE(forms::FormRegistry::Exists<frmBoardStatistics>());
    auto& w = forms::FormRegistry::Get<frmBoardStatistics>();
    grid::FlexGrid& g = w.grdBoardStatistics();
    EXPECT_EQ(g.TextMatrix(7, 0), "Auction");
    EXPECT_EQ(g.TextMatrix(7, 1), "12");
    EXPECT_EQ(g.TextMatrix(7, 2), "3400");
    EXPECT_EQ(g.TextMatrix(7, 3), "12345.6789");
    Board(u"FR", 1, 2, u"30000");
    EXPECT_EQ(g.TextMatrix(8, 0), "Foreign");
    EXPECT_EQ(g.TextMatrix(8, 3), "3");
    Board(u"DR", 5, 6, u"70000");  // hidden in edition 4, still kept
    EXPECT_EQ(g.RowHeight(2), 0);
    EXPECT_EQ(g.TextMatrix(2, 2), "6");
    Board(u"ZZ", 9, 9, u"9");  // no such board
    for (int row = 1; row < g.Rows(); ++row) {
        EXPECT_NE(g.TextMatrix(row, 1), "9");
    }
    EXPECT_EQ(g.ColWidth(1), 0);
    const char* const headers[] = {"", "Total Trades", "Total Volume", "Total TurnOver", "ID"};
    for (int col = 0; col < 5; ++col) {
        EXPECT_EQ(g.TextMatrix(0, col), headers[col]);
    }
    // Closing hides; the figures stay.
    w.Show();
    w.widget()->close();
    EXPECT_TRUE(forms::FormRegistry::Exists<frmBoardStatistics>());
    EXPECT_EQ(g.TextMatrix(7, 3), "12345.6789");
}

TEST_F(BoardRoad, BoardStatisticsScreenshot) {
    const struct {
        const char16_t* code;
        int32_t trades, volume;
        const char16_t* value;
    } rows[] = {{u"NR", 184233, 45120990, u"98765432112345"}, {u"DR", 12, 3400, u"4567800000"},
                {u"SP", 812, 190500, u"512345670000"},        {u"OD", 95, 2210, u"33450000"},
                {u"BK", 14, 880000, u"95120000000"},          {u"AU", 3, 1500, u"2250000000"}};
    for (const auto& r : rows) {
        Board(r.code, r.trades, r.volume, r.value);
    }
    auto& w = forms::FormRegistry::Get<frmBoardStatistics>();
    w.Show();
    uitest::ProcessEventsFor(60);
    w.widget()->grab().save(QDir::current().absoluteFilePath("frmBoardStatistics.png"));
}

TEST_F(BoardRoad, PriceChartTakesThePreviousCloseFromTheRoad) {
    uitest::ScriptedPrompt prompt;
    auto generated = refdatatest::LoadGenerated(root_.path() / "data");
    QString listText, unique;
    for (const auto& i : generated.universe.instruments) {
        if (i.segment == pelk::gen::Segment::NseEquity) {
            listText = QString::fromStdString(i.symbol + " (" + i.series + ")");
            unique = QStringLiteral("2-") + QString::number(i.token);
            break;
        }
    }
    auto& w = forms::FormRegistry::Get<frmPriceGraph>();
    w.ensureLoaded();
    w.Show();
    w.txtSymbol().setText(listText);
    w.lstDisp().hide();
    w.cmdGo_Click();
    ASSERT_EQ(w.uniqueSymbol(), unique);
    const std::filesystem::path folder = watch::charts::StatsFolder().toStdString();
    std::filesystem::create_directories(folder);
    std::ofstream(folder /
                  (std::to_string(platform::ProcessId16()) + "." + unique.toStdString() + ".csv"))
        << std::string("2-1") + std::string(9, ' ') + "091500" + std::string(13, ' ') + "1000000" +
               std::string(12, ' ') + "1" + std::string(18, ' ') + "\n";
    int32_t close = 1025000;  // 102.5
    Publish("UISTKGRPH", close);
    EXPECT_EQ(w.pane().pointCount(), 1);
    EXPECT_EQ(w.pane().referenceLine(), 102.5);
}

}  // namespace
