// The column box of his server order book, as "Customize &Book" opens it in the running program:
// a window of its own, whole inside the workspace and over the book, frame included, on a
// desktop with a window manager as without one.
#include <QMdiSubWindow>
#include <QPushButton>

#include <string>

#include "InvestorsDay.h"
#include "testsupport/Desktop.h"

namespace {

using namespace investorsday;

// A window of its own with its frame; a window inside the main window as it lies there.
QRect OnScreen(const QWidget& w) {
    return w.isWindow() ? w.frameGeometry() : QRect(w.mapToGlobal(QPoint(0, 0)), w.size());
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

TEST_F(InvestorsDay, TheColumnBoxOfHisBookOpensOverTheBookInsideTheWorkspace) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInvestorOrdBook"); }, kAnswerMs));
    auto* grid = Control<grid::DataGrid>("frmInvestorOrdBook", "grdThis");
    auto* customize = Control<QPushButton>("frmInvestorOrdBook", "Command1");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(customize, nullptr);
    hands::Click(customize);
    ASSERT_TRUE(uitest::WaitFor([&] { return grid->customizeWindowVisible(); }, kAnswerMs));
    const QWidget& box = *grid->customizeWindow();
    // On a desktop its frame comes from the window manager a moment after it shows.
    if (uitest::UnderWindowManager()) {
        ASSERT_TRUE(
            uitest::WaitFor([&] { return box.frameGeometry() != box.geometry(); }, kAnswerMs));
        uitest::ProcessEventsFor(300);
    }
    const QRect opened = OnScreen(box);
    const QRect room = forms::FormRegistry::WorkspaceRoomOnScreen();
    const QRect book = OnScreen(*Form("frmInvestorOrdBook")->container());
    EXPECT_TRUE(box.isWindow());
    EXPECT_TRUE(room.contains(opened))
        << "the box at " << Text(opened) << " is not whole inside the workspace's room "
        << Text(room);
    EXPECT_TRUE(book.contains(opened))
        << "the box at " << Text(opened) << " is not over the book at " << Text(book);
    grid->closeCustomizeWindow();
}

}  // namespace
