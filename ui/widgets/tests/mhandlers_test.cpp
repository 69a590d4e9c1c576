/*
 * Checks the arithmetic that refits grid columns after a user drags one, and the cutting of a time
 * of day out of a digit string. Most fits run on FakeGrid, whose width is exactly the number
 * given, so expected widths can be worked out by hand. A fit compares the grid's widths with a
 * recorded list, spreads the change over the columns to the right, updates the list and then
 * adjusts the last column. The list therefore carries state from one fit to the next. One test
 * drives the same fit through mouse events on a real FlexGrid.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/vb/VbError.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/mHandlers.h"

namespace {

// A grid that reports exactly the width it was given and refuses negative ones.
class FakeGrid final : public mHandlers::FitGrid {
public:
    FakeGrid(std::vector<int> widths, int width, int bars = 0)
        : widths_(std::move(widths)), width_(width), bars_(bars) {}
    int Cols() const override { return static_cast<int>(widths_.size()); }
    int ColWidth(int col) const override { return widths_.at(static_cast<size_t>(col)); }
    void setColWidth(int col, int twips) override {
        // A fit that works out a negative width raises an error here instead of storing it.
        if (twips < 0) {
            err::Raise(err::kInvalidCall);
        }
        widths_.at(static_cast<size_t>(col)) = twips;
    }
    int Width() const override { return width_; }
    int ScrollBars() const override { return bars_; }
    const std::vector<int>& widths() const { return widths_; }

private:
    std::vector<int> widths_;
    int width_;
    int bars_;
};

struct FitCase {
    const char* what;
    std::vector<int> before;  // the widths after the user's drag
    // One entry longer than the grid has columns; the extra entry counts in the total that is
    // shared out.
    std::vector<int16_t> recorded;
    int gridWidth;
    std::vector<int> after;
    std::vector<int16_t> recordedAfter;
};

TEST(ColumnFitTest, StatementGrid) {
    // The share is the recorded total less the widths up to the dragged column, divided by the
    // number of columns to its right: (4000 - 2600) / 2 = 700. A share of 200 is raised to 300 and
    // the missing 2 * 100 comes off the dragged column, 2600 to 2400. A 200 wide column is skipped
    // but still counted in the divisor: (3200 - 2400) / 2 = 400. An extra entry of 1 makes 1001 /
    // 2 = 500.5, which goes to 500.
    const FitCase cases[] = {
        {"widened, share 700",
         {1000, 1600, 1000, 1000},
         {1000, 1000, 1000, 1000, 0},
         4100,
         {1000, 1600, 700, 700},
         {1000, 1600, 700, 700, 0}},
        {"narrowed, share 1300",
         {1000, 400, 1000, 1000},
         {1000, 1000, 1000, 1000, 0},
         4100,
         {1000, 400, 1300, 1300},
         {1000, 400, 1300, 1300, 0}},
        {"share below 300 gives back",
         {1000, 2600, 1000, 1000},
         {1000, 1000, 1000, 1000, 0},
         5000,
         {1000, 2400, 300, 1200},
         {1000, 2400, 300, 300, 0}},
        {"the right columns already fill the grid",
         {1000, 1200, 1000, 1000},
         {1000, 1000, 1000, 1000, 0},
         1800,
         {1000, 300, 1000, 900},
         {1000, 1000, 1000, 1000, 0}},
        {"below 300 is set to 300",
         {1000, 1000, 150, 1000},
         {1000, 1000, 1000, 1000, 0},
         4100,
         {1000, 1000, 300, 1700},
         {1000, 1000, 300, 1700, 0}},
        {"last column widened",
         {1000, 1000, 1000, 1500},
         {1000, 1000, 1000, 1000, 0},
         4100,
         {1000, 1000, 1000, 1400},
         {1000, 1000, 1000, 1500, 0}},
        {"a 200 column keeps its width",
         {1000, 1400, 200, 1000},
         {1000, 1000, 200, 1000, 0},
         10000,
         {1000, 1400, 200, 7300},
         {1000, 1400, 200, 400, 0}},
        {"share 1400/3 rounds to 467",
         {2600, 1000, 1000, 1000},
         {1000, 1000, 1000, 1000, 0},
         10000,
         {2600, 467, 467, 6366},
         {2600, 467, 467, 467, 0}},
        {"share 500.5 rounds to 500",
         {1000, 2000, 1000, 1000},
         {1000, 1000, 1000, 1000, 1},
         10000,
         {1000, 2000, 500, 6400},
         {1000, 2000, 500, 500, 1}},
        {"nothing resized",
         {1000, 1000, 1000, 1000},
         {1000, 1000, 1000, 1000, 0},
         4100,
         {1000, 1000, 1000, 1000},
         {1000, 1000, 1000, 1000, 0}},
    };
    // The last column is recorded before it is stretched to the grid's width and trimmed by 100.
    // In "share below 300 gives back" it is recorded as 300, then becomes 300 + (5000 - 4000) -
    // 100 = 1200. Where the columns are already wider than the grid there is only the trim, 1500
    // to 1400.
    for (const FitCase& c : cases) {
        FakeGrid grid(c.before, c.gridWidth);
        std::vector<int16_t> recorded = c.recorded;
        mHandlers::FitStatementColumns(grid, recorded, mHandlers::kStatementGridFit);
        EXPECT_EQ(grid.widths(), c.after) << c.what;
        EXPECT_EQ(recorded, c.recordedAfter) << c.what;
    }
}

// The first fit snaps column 1 to 300 but leaves the recorded list alone, so the second fit sees a
// drag from 1000 to 300 and shares (4000 - 1300) / 2 = 1350 to each column on the right.
TEST(ColumnFitTest, SnappedColumnIsNarrowedAtTheNextFit) {
    FakeGrid grid({1000, 1200, 1000, 1000}, 1800);
    std::vector<int16_t> recorded{1000, 1000, 1000, 1000, 0};
    mHandlers::FitStatementColumns(grid, recorded, mHandlers::kStatementGridFit);
    mHandlers::FitStatementColumns(grid, recorded, mHandlers::kStatementGridFit);
    EXPECT_EQ(grid.widths()[1], 300);
    EXPECT_EQ(grid.widths()[2], 1350);
    EXPECT_EQ(recorded[1], 300);
}

// Filling a width of 4100 brings the last column to 700 + 100 = 800. The statement rules then trim
// 100 with bars 0, 350 with bars 2 and nothing with bars 1 or 3; the transfer rules trim nothing
// with bars 0. The cash rules fill up to a fixed total, 4000 + 2785 = 6785, whatever the grid's
// width.
TEST(ColumnFitTest, TargetAndTrimByGrid) {
    struct Case {
        mHandlers::FitRules rules;
        int bars;
        int last;
    };
    // Columns 1000, 1600, 700, 700 total 4000 after spreading.
    for (const Case& c :
         {Case{mHandlers::kCashGridFit, 0, 700 + 2785 - 100},
          Case{mHandlers::kStatementGridFit, 2, 800 - 350},
          Case{mHandlers::kStatementGridFit, 1, 800}, Case{mHandlers::kStatementGridFit, 3, 800},
          Case{mHandlers::kTransferGridFit, 0, 800}}) {
        FakeGrid grid({1000, 1600, 1000, 1000}, 4100, c.bars);
        std::vector<int16_t> recorded{1000, 1000, 1000, 1000, 0};
        mHandlers::FitStatementColumns(grid, recorded, c.rules);
        EXPECT_EQ(grid.widths()[3], c.last) << c.rules.fixedTarget << " bars " << c.bars;
    }
}

// A fourth column squeezed to 100 goes back to 1050, while one of 300 is left as the user set it.
TEST(ColumnFitTest, InstrumentDetailsRestoresSqueezedColumns) {
    FakeGrid squeezed({1250, 1050, 1050, 100, 1050, 1090, 240, 800}, 9000);
    mHandlers::FitInstDetailsColumns(squeezed);
    EXPECT_EQ(squeezed.widths(), (std::vector<int>{1250, 1050, 1050, 1050, 1050, 1090, 240, 800}));
    FakeGrid wide({1250, 1050, 1050, 300, 1050, 1090, 900}, 9000);
    mHandlers::FitInstDetailsColumns(wide);
    EXPECT_EQ(wide.widths()[3], 300);
}

// The fit runs on the real grid after a drag of a column border in the header row.
TEST(ColumnFitTest, RunsAfterABorderDragOfTheGrid) {
    grid::FlexGrid grid;
    grid.setCols(3);
    grid.setRows(3);
    grid.setScrollBars(1);
    grid.resize(300, 120);
    grid.show();
    std::vector<int16_t> recorded;
    for (int k = 0; k < 3; ++k) {
        grid.setColWidth(k, 900);
        // The width is read back from the grid, so that any rounding it does is not taken for a
        // drag at the first fit.
        recorded.push_back(static_cast<int16_t>(grid.ColWidth(k)));
    }
    recorded.push_back(0);
    mHandlers::InstallStatementFit(grid, recorded, mHandlers::kStatementGridFit);
    const int border = grid.columnViewportPosition(0) + grid.columnWidth(0);
    const int y = grid.rowViewportPosition(0) + 3;
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, QPoint(border - 1, y));
    QTest::mouseMove(grid.viewport(), QPoint(border + 30, y));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, QPoint(border + 30, y));
    // The fit need not have run when the release returns, so the test waits for the recorded width
    // to change.
    ASSERT_TRUE(uitest::WaitFor([&] { return recorded[0] != 900 && recorded[0] != 0; }));
    EXPECT_EQ(recorded[0], grid.ColWidth(0));
    EXPECT_LT(grid.ColWidth(1), 900);
}

TEST(FormatHHMMSSTest, Table) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Inputs of 9 to 11 characters are padded with zeros on the left to 12, then the first six
    // give the time: "959123456" becomes "000959123456" and 00:09:59. Those of 7 or 8 are cut
    // without padding, and six or fewer give an empty text. Characters are not checked to be
    // digits, as the "x" row shows.
    for (const Case& c :
         {Case{"093015123456", "09:30:15"}, Case{"93015123456", "09:30:15"},
          Case{"5959123456", "00:59:59"}, Case{"959123456", "00:09:59"},
          Case{"10000012", "10:00:00"}, Case{"1234567", "12:34:56"}, Case{"123456", ""},
          Case{"", ""}, Case{"1230159999999", "12:30:15"}, Case{"x3015123456", "0x:30:15"}}) {
        EXPECT_EQ(mHandlers::FormatHHMMSS(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
    }
}

}  // namespace
