/*
 * Drives a FlexGrid widget through its cell, size, merge and sort calls and through mouse events
 * sent to its viewport. Each test builds its own grid, so no state passes between them. Row 0 is a
 * fixed row: its cells can't be selected and a sort leaves it in place. The drag test also needs a
 * running event loop, because the column fit comes only after the mouse events have returned.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/forms/Geometry.h"
#include "core/vb/VbError.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/grid/FlexGrid.h"

namespace {

using grid::FlexGrid;

TEST(FlexGrid, MatrixSizesAndHiddenRowsStillCount) {
    FlexGrid g;
    g.setRows(4);
    g.setCols(3);
    g.setTextMatrix(0, 1, QStringLiteral("Symbol"));
    g.setTextMatrix(2, 2, QStringLiteral("12.5"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Symbol"));
    EXPECT_TRUE(g.TextMatrix(3, 0).isEmpty());
    EXPECT_FALSE(g.item(0, 1)->flags().testFlag(Qt::ItemIsSelectable));  // a fixed row
    EXPECT_TRUE(g.item(2, 2)->flags().testFlag(Qt::ItemIsSelectable));
    // Height 0 hides the row without removing it, so Rows() stays at 4 and the row numbers after
    // it don't shift.
    g.setRowHeight(1, 0);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.RowHeight(1), 0);
    g.setColWidth(1, 1500);
    // The same width in two units: columnWidth is in pixels, ColWidth hands back the twips that
    // were set.
    EXPECT_EQ(g.columnWidth(1), forms::Twips::toPx(1500));
    EXPECT_EQ(g.ColWidth(1), 1500);
    g.setColWidth(2, 0);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_EQ(g.Cols(), 3);
    g.Clear();
    EXPECT_TRUE(g.TextMatrix(0, 1).isEmpty());
    try {
        // With 4 rows the valid numbers are 0 to 3, so row 4 is the first one outside and must
        // throw instead of reading as empty text.
        g.TextMatrix(4, 0);
        ADD_FAILURE() << "no error";
    } catch (const err::VbError& e) {
        EXPECT_EQ(e.number(), err::kSubscriptOutOfRange);
    }
}

TEST(FlexGrid, MergeAndNumericSort) {
    FlexGrid g;
    g.setRows(5);
    g.setCols(3);
    const char* rows[][3] = {{"Head", "Head", "Other"},
                             {"a", "10", "x"},
                             {"b", "9", "y"},
                             {"c", "100", "z"},
                             {"d", "-1", "w"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            g.setTextMatrix(r, c, QString::fromLatin1(rows[r][c]));
        }
    }
    g.setMergeRow(0, true);
    g.setMergeCells(true);
    // The two equal neighbours "Head" become one cell two columns wide; "Other" differs and keeps
    // a span of 1.
    EXPECT_EQ(g.columnSpan(0, 0), 2);
    EXPECT_EQ(g.columnSpan(0, 2), 1);
    // Sort takes its key from the current column, so this must come first. Column 1 holds 10, 9,
    // 100, -1; as numbers descending that is 100, 10, 9, -1, or rows c, a, b, d. A text sort would
    // put 9 ahead of 100.
    g.setCol(1);
    g.Sort(FlexGrid::NumericDescending);
    QStringList order;
    for (int r = 1; r < 5; ++r) {
        order << g.TextMatrix(r, 0);
    }
    EXPECT_EQ(order, (QStringList{"c", "a", "b", "d"}));
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Head"));  // the fixed row stays
    g.Sort(FlexGrid::TextAscendingNoCase);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("-1"));
}

TEST(FlexGrid, DraggingAColumnBorderRunsTheFitAfterwards) {
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    g.resize(400, 200);
    g.show();
    int fits = 0;
    int widthAtFit = 0;
    // The width is noted inside the handler, which shows that the fit already sees the dragged
    // width and not the one before it.
    g.setColumnFitHandler([&] {
        ++fits;
        widthAtFit = g.columnWidth(0);
    });
    int clicks = 0;
    g.events.Click = [&] { ++clicks; };
    const int border = g.columnViewportPosition(0) + g.columnWidth(0);
    const int y = g.rowViewportPosition(0) + 2;
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, QPoint(border, y));
    // The move names no button as changed but the left one as held, as in a real drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(border + 40, y),
                     g.viewport()->mapToGlobal(QPointF(border + 40, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g.viewport(), &move);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, QPoint(border + 40, y));
    EXPECT_EQ(fits, 0);  // deferred
    // The handler runs from the event loop, so the test has to wait; without a fit the width
    // checked next would mean nothing.
    ASSERT_TRUE(uitest::WaitFor([&] { return fits == 1; }));
    EXPECT_EQ(widthAtFit, border + 40 - g.columnViewportPosition(0));
    // Press and release on a border belong to the resize and must not reach Click. The plain click
    // on a cell below shows that the event does fire otherwise.
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                      QPoint(g.columnViewportPosition(1) + 5, g.rowViewportPosition(1) + 5));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g.MouseRow(), 1);
    EXPECT_EQ(g.MouseCol(), 1);
}

}  // namespace
