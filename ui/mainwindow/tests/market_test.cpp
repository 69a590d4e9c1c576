/*
 * Checks how market figures and ticker commands travel between the message bus, the main window's
 * status strip and the board statistics grid. Incoming records are delivered through the
 * notification rows as the program would deliver them, and the tests read the resulting panel or
 * cell texts; outgoing requests are recorded on the fixture's bus and compared by topic and
 * content. What is shown depends on two shared settings, the session's edition and the LoggedOff
 * flag, so both have to be in place before a record is delivered. Figures that arrive while logged
 * off are kept aside, and the tests show or forget them by explicit calls.
 */
#include <QAction>
#include <QLabel>

#include "MainWindowFixture.h"
#include "mainwindow/Statistics.h"
#include "market/frmBoardStatistics.h"
#include "shell/modules/MainState.h"
#include "shell/notification/Items.h"
#include "shell/notification/SessionRows.h"
#include "widgets/StatusPanels.h"
#include "widgets/grid/FlexGrid.h"

namespace {

using mainwindow_testing::MainWindowTest;
using mdlMainGenericCode::MarketStatisticsTexts;
namespace rec = pelk::records;

TEST(MarketStatisticsTexts, LabelsAndCounts) {
    struct Case {
        int32_t trades, volume, gainers;
        const char* turnover;
        const char* turnoverText;
        const char* volumeText;
        const char* tradesText;
        const char* gainersText;
    };
    // 98.7 rounds to 99, and 123456789.5 to 123,456,790 with separators. A turnover of 0.4 is not
    // zero but rounds to nothing, leaving the label with its trailing space, while "0" and an
    // empty text give the label without it. Counts of 0 likewise leave a bare label.
    for (const Case& c : std::vector<Case>{
             {17, 1200, 4, "98.7", "Turnover : 99", "Vol: 1200", "17", "Gainer: 4"},
             {0, 0, 0, "0.4", "Turnover : ", "Volume :", "Total Trades : ", "Gainer: "},
             {3, 5, 0, "0", "Turnover :", "Vol: 5", "3", "Gainer: "},
             {3, 5, 0, "", "Turnover :", "Vol: 5", "3", "Gainer: "},
             {3, 5, 0, "123456789.5", "Turnover : 123,456,790", "Vol: 5", "3", "Gainer: "}}) {
        // Losers and unchanged are fixed at 2 and 0, so every case covers one filled and one empty
        // label.
        const auto t = MarketStatisticsTexts(c.trades, c.volume, c.gainers, 2, 0,
                                             QString::fromLatin1(c.turnover));
        EXPECT_EQ(t.turnover, c.turnoverText) << c.turnover;
        EXPECT_EQ(t.volume, c.volumeText);
        EXPECT_EQ(t.trades, c.tradesText);
        EXPECT_EQ(t.gainers, c.gainersText);
        EXPECT_EQ(t.losers, "Loser: 2");
        EXPECT_EQ(t.unchanged, "Unchanged: ");
    }
}

class MarketTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Topics have to be registered before a test acts; clearing afterwards starts the record
        // empty for the test's own messages.
        for (const char* topic : {"UIRECREQ", "UIODDLOTREM", "REMOFCHE"}) {
            Bus().Record(topic);
        }
        Bus().Clear();
        // The flag lives in shared state, so it is switched on for the test here and put back in
        // TearDown, before the window is taken down.
        mdlMainGenericCode::State().LoggedOff = false;
    }
    void TearDown() override {
        mdlMainGenericCode::State().LoggedOff = true;
        MainWindowTest::TearDown();
    }
    // Hands one statistics record to the road, which the main window takes it from.
    void Stats(const rec::MarketStatsRec& raw, const QString& turnover) {
        notification::MarketStatsItem item;
        item.raw = raw;
        // The text travels beside the raw record: firstText is the offset of the first text field,
        // and texts holds the values from that field on. The pointer inside raw can therefore stay
        // null.
        item.firstText = offsetof(rec::MarketStatsRec, TotalTurnover);
        item.texts = {turnover};
        notification::rows::UIMKTWISE().deliver(item);
    }
    QString Panel(const char* key) {
        return main_->stBarRix().panel(QString::fromLatin1(key))->text();
    }
};

TEST_F(MarketTest, TheStripShowsEditionFourStatisticsOnly) {
    // The numbers are trades, volume, gainers, losers and unchanged, in that order. Under the
    // fixture's own edition nothing reaches the strip.
    Stats({5, 10, 1, 2, 3, nullptr}, "1234.5");
    EXPECT_EQ(Panel("Trn"), "");
    session::Session().Edition = 4;
    // A broadcast that arrives once the session has logged off writes nothing.
    mdlMainGenericCode::State().LoggedOff = true;
    Stats({5, 10, 1, 2, 3, nullptr}, "1234.5");
    EXPECT_EQ(Panel("Trn"), "");
    mdlMainGenericCode::State().LoggedOff = false;
    Stats({5, 10, 1, 2, 3, nullptr}, "1234.5");
    EXPECT_EQ(Panel("Trn"), "Turnover : 1,235");
    EXPECT_EQ(Panel("Vol"), "Vol: 10");
    EXPECT_EQ(Panel("TotalTrades"), "5");
    EXPECT_EQ(Panel("Gain"), "Gainer: 1");
    EXPECT_EQ(Panel("Lose"), "Loser: 2");
    EXPECT_EQ(Panel("Unchange"), "Unchanged: 3");
    // Panel 7 is "Gain" in the strip's order.
    EXPECT_TRUE(main_->stBarRix().panel(7)->font().bold());
    // The broadcast's record carries no turnover: the strip keeps the last one, and takes the
    // counts.
    Stats({6, 12, 1, 2, 3, nullptr}, QString());
    EXPECT_EQ(Panel("Trn"), "Turnover : 1,235");
    EXPECT_EQ(Panel("Vol"), "Vol: 12");
    // A turnover of 0 that is carried shows as none.
    Stats({5, 10, 1, 2, 3, nullptr}, "0");
    EXPECT_EQ(Panel("Trn"), "Turnover :");
}

// The server's first answer of a session, the only one with a turnover, may come while the
// log-on is still under way: it is kept, with the counts of a broadcast after it, and shown when
// the log-on completes; what came before the log-on began is not.
TEST_F(MarketTest, FiguresThatCameDuringTheLogOnAreShownWhenItCompletes) {
    session::Session().Edition = 4;
    mdlMainGenericCode::State().LoggedOff = true;
    Stats({1, 1, 1, 1, 1, nullptr}, "5");  // left over from an earlier session
    mdlMainGenericCode::ForgetKeptMarketStatistics();
    Stats({5, 10, 1, 2, 3, nullptr}, "1234.5");
    // The second record has no turnover, so the kept set must combine both: turnover 1,235 from
    // the first, volume 12 and 4 gainers from the second.
    Stats({6, 12, 4, 2, 3, nullptr}, QString());
    EXPECT_EQ(Panel("Trn"), "");
    EXPECT_EQ(Panel("Vol"), "");
    mdlMainGenericCode::State().LoggedOff = false;
    // Clearing the flag alone shows nothing; this call brings out the kept figures, and it has to
    // come after the flag is cleared.
    mdlMainGenericCode::ShowKeptMarketStatistics();
    EXPECT_EQ(Panel("Trn"), "Turnover : 1,235");
    EXPECT_EQ(Panel("Vol"), "Vol: 12");
    EXPECT_EQ(Panel("Gain"), "Gainer: 4");

    // Shown once: a later log-on with nothing new shows nothing old.
    main_->stBarRix().setText(QStringLiteral("Trn"), QString());
    mdlMainGenericCode::ShowKeptMarketStatistics();
    EXPECT_EQ(Panel("Trn"), "");
    mdlMainGenericCode::State().LoggedOff = true;
    Stats({5, 10, 1, 2, 3, nullptr}, "99");
    mdlMainGenericCode::ForgetKeptMarketStatistics();
    mdlMainGenericCode::State().LoggedOff = false;
    mdlMainGenericCode::ShowKeptMarketStatistics();
    EXPECT_EQ(Panel("Trn"), "");
}

TEST_F(MarketTest, TheTickerAsksStreamThreeAndStopsItWithoutTouchingBoardFilters) {
    // The first click ticks the item and sends a request, the second unticks it and sends a
    // removal. The other ticker item does the same, which gives the alternating order expected
    // below.
    main_->Click("mniMarketTicker");
    EXPECT_TRUE(main_->Action("mniMarketTicker")->isChecked());
    main_->Click("mniMarketTicker");
    EXPECT_FALSE(main_->Action("mniMarketTicker")->isChecked());
    main_->Click("mniCustomiseTicker");
    main_->Click("mniCustomiseTicker");
    EXPECT_FALSE(main_->Action("mniCustomiseTicker")->isChecked());
    std::vector<std::string> order;
    for (const std::string& t : Bus().Topics()) {
        order.push_back(t);
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"UIRECREQ", "UIODDLOTREM", "UIRECREQ", "UIODDLOTREM"}));
    const auto requests = Bus().Of("UIRECREQ");
    EXPECT_EQ(requests[0].As<rec::TickerRequestRec>().Subject, 3);
    // The size is checked as well as the field, because the record goes out as raw bytes.
    EXPECT_EQ(requests[0].bytes.size(), 16u);
    const auto removals = Bus().Of("UIODDLOTREM");
    EXPECT_EQ(removals[0].As<rec::BoardRemovalRec>().EntryType, 3);
    EXPECT_EQ(removals[0].As<rec::BoardRemovalRec>().WindowId, 0);
    EXPECT_TRUE(TakeLog().contains("fnmniMarketTicker Remove : 0"));
}

TEST_F(MarketTest, ABoardRowGoesToTheFirstRowOfItsCodeOnly) {
    auto& window = forms::FormRegistry::Get<frmBoardStatistics>();
    // The form must be loaded before its grid is filled, since it is used here without being
    // shown.
    window.ensureLoaded();
    grid::FlexGrid& grid = window.grdBoardStatistics();
    // The codes in column 4; the last row repeats one.
    const char* codes[] = {"NR", "DR", "DF", "SP", "OD", "BK", "FR", "OD"};
    for (int row = 1; row <= 8; ++row) {
        grid.setTextMatrix(row, 4, QString::fromLatin1(codes[row - 1]));
    }
    auto send = [](const char* board, int32_t trades) {
        notification::BoardStatsItem item;
        item.raw = {trades, trades * 10, nullptr, nullptr};
        item.firstText = offsetof(rec::BoardStatsRec, TotalValue);
        // The texts follow the record's field order from TotalValue on, the value first and then
        // the board code that selects the row.
        item.texts = {QStringLiteral("1234.5"), QString::fromLatin1(board)};
        notification::rows::UIBOARDWISE().deliver(item);
    };
    send("OD", 7);
    EXPECT_EQ(grid.TextMatrix(5, 1), "7");
    EXPECT_EQ(grid.TextMatrix(5, 2), "70");
    EXPECT_EQ(grid.TextMatrix(5, 3), "1234.5");
    // Column 1 is filled although its width is 0: the trades are held there but not seen.
    EXPECT_EQ(grid.ColWidth(1), 0);
    EXPECT_EQ(grid.TextMatrix(8, 1), "");  // a second "OD" row stays as it was
    // An unknown code must leave the grid alone; 9 occurs nowhere else in column 1, so finding it
    // would betray a wrong write.
    send("XX", 9);
    for (int row = 1; row < grid.Rows(); ++row) {
        EXPECT_NE(grid.TextMatrix(row, 1), "9") << row;
    }
}

TEST_F(MarketTest, EditionZeroActsAsEditionOne) {
    // As with any change of edition, the window is destroyed first and built again, and main_ is
    // pointed at the new one.
    forms::FormRegistry::DestroyAll();
    session::Session().Edition = 0;
    main_ = &forms::FormRegistry::Get<frmMainRix>();
    main_->Show();
    EXPECT_EQ(main_->findChild<QAction*>("MenuTB_3")->toolTip(), "Blotter");
    Stats({5, 10, 1, 2, 3, nullptr}, "1");
    EXPECT_EQ(Panel("Trn"), "");
    main_->Click("miContents");
    EXPECT_EQ(prompt_.calls().back().text, "Help System under construction.");
}

}  // namespace
