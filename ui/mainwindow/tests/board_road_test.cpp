// Board statistics fed through the real bus and the notification road to the main window's
// handler of the board rows: a "UIBOARDWISE" record fills its board's row (also while the window
// is closed, and in edition 4 in the hidden rows).
#include <gtest/gtest.h>

#include <string>

#include <QDir>

#include "BusRoadFixture.h"
#include "mainwindow/Statistics.h"
#include "market/frmBoardStatistics.h"
#include "pelk/records/broadcast.h"
#include "shell/notification/SessionRows.h"
#include "widgets/grid/FlexGrid.h"

namespace {

namespace rec = pelk::records;

class BoardRoad : public marketroad::BusRoad {
protected:
    void SetUp() override {
        marketroad::BusRoad::SetUp();
        // The main window connects it; these tests run without one.
        notification::rows::UIBOARDWISE().connect(
            &connections_, [](const notification::BoardStatsItem& item) {
                mdlMainGenericCode::UpdateBoardStatistics(item);
            });
    }
    void Board(const char16_t* code, int32_t trades, int32_t volume, const char16_t* value) {
        std::u16string v(value), c(code);
        rec::BoardStatsRec r{trades, volume, v.data(), c.data()};
        Publish("UIBOARDWISE", r);
    }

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

}  // namespace
