// The workspace never scrolls and its docked strips never move: a window the dealer drags past
// its edges brings up no scroll bar, and the quick entry and the message centre stay docked
// where they were.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "DealersDay.h"

namespace dealersday {
namespace {

// The frame dragged by its caption, as the dealer's mouse does it.
void DragByCaption(QMdiSubWindow& frame, QPoint by) {
    const int caption = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame);
    const QPoint from(frame.width() / 3, caption / 2);
    // The pointer comes over the caption first: the frame learns there what a press will do.
    QTest::mouseMove(&frame, from);
    QTest::mousePress(&frame, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(&frame, from + by * step / 4);
    }
    QTest::mouseRelease(&frame, Qt::LeftButton, Qt::NoModifier, from + by);
    uitest::ProcessEventsFor(100);
}

}  // namespace

TEST_F(DealersDay, AWindowDraggedPastTheWorkspacesEdgesBringsNoScrollBarAndNoStripMoves) {
    const QMdiArea& area = *road_.Main().mdiArea();
    ASSERT_TRUE(Showing("frmQOrderEntry") && Showing("frmMessageWindow"));
    const QRect quick = Form("frmQOrderEntry")->subWindow()->geometry();
    const QRect messages = Form("frmMessageWindow")->subWindow()->geometry();
    const QSize view = area.viewport()->size();
    QMdiSubWindow& watch = *Watch().subWindow();
    ASSERT_NO_FATAL_FAILURE(ClickWatchRow(1));

    DragByCaption(watch, QPoint(view.width() / 2, view.height() / 2));
    ASSERT_GT(watch.geometry().right(), view.width()) << "the watch was not dragged";
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    EXPECT_EQ(area.viewport()->size(), view);
    EXPECT_EQ(Form("frmQOrderEntry")->subWindow()->geometry(), quick);
    EXPECT_EQ(Form("frmMessageWindow")->subWindow()->geometry(), messages);
    // The wheel over the workspace scrolls nothing either.
    QWheelEvent wheel(QPointF(10, 10), area.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    EXPECT_EQ(Form("frmQOrderEntry")->subWindow()->geometry(), quick);

    // Dragged back, it is whole again.
    DragByCaption(watch, -QPoint(view.width() / 2, view.height() / 2));
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
}

}  // namespace dealersday
