// Windows whose grids once held them taller than laid out: the local trade position opens no
// higher than its 4065 twips, inside the workspace, and keeps its size when F7 opens it again.

#include <QTableView>

#include "DealersDay.h"
#include "core/forms/Geometry.h"
#include "widgets/grid/DataGrid.h"

namespace {

using namespace dealersday;

grid::DataGrid* ShownGrid(forms::FormBase& window) {
    for (auto* g : window.widget()->findChildren<grid::DataGrid*>()) {
        if (g->isVisible()) {
            return g;
        }
    }
    return nullptr;
}

TEST_F(DealersDay, F7OpensTheLocalTradePositionAsLaidOutAndAgainAfterEscape) {
    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    forms::FormBase* window = Form("frmEQTradePos");
    ASSERT_NE(window, nullptr);
    uitest::ProcessEventsFor(100);
    const QRect workspace = road_.Main().mdiArea()->viewport()->rect();
    const QRect placed = window->container()->geometry();
    EXPECT_LE(window->widget()->height(), forms::Twips::toPx(4065));
    EXPECT_TRUE(workspace.contains(placed))
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
    grid::DataGrid* grid = ShownGrid(*window);
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->view()->viewport()->height(), 0);

    // Escape in the grid hides it; F7 brings it back at the same place and size.
    hands::KeyTo(grid->view(), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQTradePos"); }, kAnswerMs));
    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs));
    uitest::ProcessEventsFor(100);
    EXPECT_EQ(window->container()->geometry(), placed);
}

// Opened after another window, the workspace puts it beside that one: it is still whole.
TEST_F(DealersDay, TheLocalTradePositionOpenedBesideAnotherWindowIsWholeInsideTheWorkspace) {
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniCircuitFilter"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCircuitSym"); }, kAnswerMs));
    // Where the workspace put it on a wide screen: at its left edge, half way down.
    const QRect room = road_.Main().mdiArea()->viewport()->rect();
    Form("frmCircuitSym")->container()->move(0, room.height() / 2);
    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs));
    uitest::ProcessEventsFor(100);
    const QRect workspace = road_.Main().mdiArea()->viewport()->rect();
    const QRect placed = Form("frmEQTradePos")->container()->geometry();
    EXPECT_TRUE(workspace.contains(placed))
        << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height()
        << " in " << workspace.width() << "x" << workspace.height();
}

}  // namespace
