// Windows the dealer opens from the menus lie whole inside the workspace: none runs past its
// right edge, and a window placed at its top left corner stands below the ticker strip there.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <algorithm>

#include "DealersDay.h"
#include "core/forms/Geometry.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

// The lowest edge of the frameless strips along the workspace's top (the ticker).
int BelowTopStrips(const QMdiArea& area) {
    int top = 0;
    for (const QMdiSubWindow* w : area.subWindowList()) {
        if (w->isVisible() && w->windowFlags().testFlag(Qt::FramelessWindowHint) && w->y() == 0) {
            top = std::max(top, w->geometry().bottom() + 1);
        }
    }
    return top;
}

TEST_F(DealersDay, MenuWindowsOpenWholeInsideTheWorkspaceAndClearOfTheTicker) {
    const QMdiArea& area = *road_.Main().mdiArea();
    const int tickerFoot = BelowTopStrips(area);
    ASSERT_GT(tickerFoot, 0) << "the ticker strip shows along the workspace's top";
    const struct {
        const char* action;
        const char* form;
        // Placed at the workspace's top left corner and low enough to stay there: a taller
        // window moves up clear of the quick entry.
        bool atTopLeft;
        int rightMarginTwips;
    } windows[] = {
        {"mniInvNetWorth", "frmInvestorNetworth", true, -1},
        {"miAboutWorkSpace", "frmAboutWorkSpace", false, 100},
        {"mniIndexGraph", "frmGraph", false, 100},
        {"miExcercise", "frmExerciseRequest", false, -1},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.form);
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QString::fromLatin1(w.action))));
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(w.form); }, kAnswerMs));
        uitest::ProcessEventsFor(100);
        forms::FormBase* form = Form(w.form);
        ASSERT_NE(form->subWindow(), nullptr);
        const QRect frame = form->subWindow()->geometry();
        const int room = area.viewport()->width();
        EXPECT_GE(frame.left(), 0);
        EXPECT_LE(frame.right() + 1, room) << "past the workspace's right edge";
        if (w.rightMarginTwips >= 0) {
            EXPECT_NEAR(room - (frame.right() + 1), forms::Twips::toPx(w.rightMarginTwips), 1);
        }
        if (w.atTopLeft) {
            EXPECT_GE(frame.top(), tickerFoot) << "over the ticker strip";
        }
        // No scroll bar: nothing of any window lies outside the workspace.
        EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
        form->Hide();
        uitest::ProcessEventsFor(50);
    }
    ExpectMenusUsable();
}

}  // namespace
