// Windows the dealer opens from the menus lie whole inside the workspace: none runs past its
// right edge, and a window placed at its top left corner stands below the ticker strip there.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <algorithm>

#include "DealersDay.h"
#include "core/forms/Geometry.h"
#include "mainwindow/mdlMainGenericCode.h"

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

// The framed windows of the workspace, back first, each with its place.
std::vector<std::pair<QString, QRect>> Stack(const QMdiArea& area) {
    std::vector<std::pair<QString, QRect>> stack;
    for (const QMdiSubWindow* w : area.subWindowList(QMdiArea::StackingOrder)) {
        if (w->isVisible() && !w->windowFlags().testFlag(Qt::FramelessWindowHint) &&
            w->widget() != nullptr) {
            stack.emplace_back(w->widget()->objectName(), w->geometry());
        }
    }
    return stack;
}

std::string Show(const std::vector<std::pair<QString, QRect>>& stack) {
    std::string text;
    for (const auto& [name, at] : stack) {
        text += QStringLiteral("%1 %2,%3 %4x%5; ")
                    .arg(name)
                    .arg(at.x())
                    .arg(at.y())
                    .arg(at.width())
                    .arg(at.height())
                    .toStdString();
    }
    return text;
}

// The watch, the books, the positions and a depth window the dealer moved come back where and
// in the order they stood: after a switch to another workspace and back, and after a log-off
// and a new log-on, which loads the workspace from its file.
TEST_F(DealersDay, ARestoredWorkspaceShowsItsWindowsWhereAndInTheOrderTheyWereSaved) {
    ClickWatchRow(2);
    auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       view->visualRect(view->model()->index(1, 1)).center());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs));
    uitest::ProcessEventsFor(200);
    // The dealer moves the depth window to the left with its frame's Move and the arrow keys.
    QMdiSubWindow* depth = Form("frmStkQt")->subWindow();
    ASSERT_NE(depth, nullptr);
    const QPoint first = depth->pos();
    QAction* move = nullptr;
    for (QAction* action : depth->systemMenu()->actions()) {
        if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String("Move"))) {
            move = action;
        }
    }
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(hands::Pick(move));
    for (int step = 0; step < 10; ++step) {
        QTest::keyClick(depth, Qt::Key_Left);
    }
    QTest::keyClick(depth, Qt::Key_Return);
    uitest::ProcessEventsFor(200);
    ASSERT_LT(depth->x(), first.x()) << "the depth window did not move";
    for (const char* item : {"mniOrderBook", "mniEQTradeBook", "mniTradePos"}) {
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QString::fromLatin1(item)))) << item;
        uitest::ProcessEventsFor(300);
    }
    ASSERT_TRUE(uitest::WaitFor(
        [] {
            return Showing("frmEQOrdBook") && Showing("frmEQTradeBook") && Showing("frmEQTradePos");
        },
        kAnswerMs));
    uitest::ProcessEventsFor(300);
    const QMdiArea& area = *road_.Main().mdiArea();
    const auto saved = Stack(area);
    ASSERT_GE(saved.size(), 5U) << Show(saved);

    hands::Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return mdlMainGenericCode::State().CurrentWorkSpace == 2; },
                                kAnswerMs));
    hands::Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor(
        [] { return mdlMainGenericCode::State().CurrentWorkSpace == 1 && Showing("frmMW"); },
        kAnswerMs));
    uitest::ProcessEventsFor(500);
    EXPECT_EQ(Show(Stack(area)), Show(saved)) << "after a switch and back";

    LogOffAndOn();
    ASSERT_TRUE(
        uitest::WaitFor([] { return Showing("frmEQTradePos") && Showing("frmStkQt"); }, kAnswerMs));
    uitest::ProcessEventsFor(1000);
    EXPECT_EQ(Show(Stack(area)), Show(saved)) << "after a new log-on";
}

}  // namespace
