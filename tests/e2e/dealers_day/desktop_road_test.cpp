// The desktop of the main window: the workspace never scrolls and its docked strips never move
// (a window the dealer drags past its edges brings up no scroll bar, and the quick entry and the
// message centre stay docked where they were), and the index strip's Board Status panel folds
// in as a drop-down list does.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "DealersDay.h"
#include "shell/messagecentre/frmDummy.h"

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

// The Board Status panel: shown by the log-on with "Always on Top" unticked, it folds in at a
// click in a window; dropped down from the Markets menu it folds in again at a click, at a menu
// opened, at Escape and when a modal window takes the activation. Ticked by the dealer, it stays
// through clicks and Escape, and still lies in the main window, under every modal window.
TEST_F(DealersDay, TheBoardStatusPanelFoldsInAtAClickAMenuOrEscape) {
    QAction* board = road_.Main().Action(QStringLiteral("mnuBoardStatus"));
    ASSERT_NE(board, nullptr);
    const auto dropDown = [&] {
        ASSERT_TRUE(hands::Pick(board));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMktPhase"); }, kAnswerMs));
    };
    forms::FormBase& panel = *Form("frmMktPhase");
    EXPECT_FALSE(panel.container()->isWindow()) << "a window of its own";
    QAction* onTop = forms::FormRegistry::Get<frmDummy>().mniTop();
    EXPECT_FALSE(onTop->isChecked()) << "the log-on ticked Always on Top";
    ASSERT_NO_FATAL_FAILURE(ClickWatchRow(2));
    EXPECT_FALSE(Showing("frmMktPhase")) << "the log-on's panel stays at a click in the watch";

    // A modal window opened from the menu: the panel is folded in while it shows.
    const auto overModal = [&] {
        bool shownUnder = true;
        bool seen = false;
        prompt_.onModal([&](forms::FormBase& dialog) {
            uitest::ProcessEventsFor(200);
            shownUnder = panel.Visible();
            seen = true;
            dialog.Hide();
        });
        EXPECT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOrderEntrySettings"))));
        EXPECT_TRUE(uitest::WaitFor([&] { return seen; }, kAnswerMs));
        return shownUnder;
    };
    ASSERT_NO_FATAL_FAILURE(dropDown());
    EXPECT_FALSE(overModal()) << "shown with the Order Entry Defaults";

    ASSERT_NO_FATAL_FAILURE(dropDown());
    ASSERT_NO_FATAL_FAILURE(ClickWatchRow(2));
    EXPECT_FALSE(Showing("frmMktPhase")) << "a click in the watch";

    ASSERT_NO_FATAL_FAILURE(dropDown());
    QMenu* markets = road_.Main().Action(QStringLiteral("mnuMarkets"))->menu();
    markets->popup(road_.Main().mapToGlobal(QPoint(40, 40)));
    EXPECT_FALSE(Showing("frmMktPhase")) << "a menu";
    markets->hide();

    ASSERT_NO_FATAL_FAILURE(dropDown());
    hands::Key(Qt::Key_Escape);
    EXPECT_FALSE(Showing("frmMktPhase")) << "Escape";
    // Its own toggle still drops it down and folds it in.
    ASSERT_NO_FATAL_FAILURE(dropDown());
    ASSERT_TRUE(hands::Pick(board));
    EXPECT_FALSE(Showing("frmMktPhase"));

    // Ticked: a click and Escape leave it; a child of the main window, it lies under a modal.
    ASSERT_TRUE(hands::Pick(onTop));
    ASSERT_TRUE(onTop->isChecked());
    ASSERT_NO_FATAL_FAILURE(dropDown());
    ASSERT_NO_FATAL_FAILURE(ClickWatchRow(2));
    hands::Key(Qt::Key_Escape);
    EXPECT_TRUE(Showing("frmMktPhase")) << "on top, a click and Escape leave it";
    overModal();
    EXPECT_FALSE(panel.container()->isWindow()) << "on top, a window of its own";
    ASSERT_TRUE(hands::Pick(board));
    EXPECT_FALSE(Showing("frmMktPhase"));
    ASSERT_TRUE(hands::Pick(onTop));
}

}  // namespace dealersday
