// The price chart fed through the real bus and the notification road: a "UISTKGRPH" published
// from a worker thread reaches the price chart with its previous close.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BusRoadFixture.h"
#include "market/frmPriceGraph.h"
#include "pelk/platform/process.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchChartSeeds.h"
#include "widgets/ChartPane.h"
#include "widgets/LookAheadList.h"

#include <QLineEdit>

namespace {

using BoardRoad = marketroad::BusRoad;

// Drives the price window through Go for the first generated NSE equity, writes a one-record trade
// file for it, then publishes a close on the bus. The test never calls ChartIt itself, so the
// point and the reference line have to arrive through the subscription.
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
    // The file must be there before the notification, since the chart is filled from it. The
    // record is fixed width: 12 characters of key, then three fields of 19. 1000000 is a price of
    // 100.00, on the same scale of 10000 that makes 1025000 a close of 102.5.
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
