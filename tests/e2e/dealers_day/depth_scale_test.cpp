// The dealer's day around the depth window's own layout: its statistics folded away with the
// split button and brought back, its frame shrinking and growing by them, and the menus
// answering afterwards.
#include <QMdiSubWindow>
#include <QPushButton>

#include "DealersDay.h"
#include "depth/frmStkQt.h"

namespace dealersday {
namespace {

// The split button folds the statistics away and brings them back: the window's frame gives up
// and takes back just their height, the ladder keeps its rows, and the menus still answer.
TEST_F(DealersDay, TheDepthWindowsStatisticsFoldAwayAndComeBackWithTheSplitButton) {
    ClickWatchRow(1);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarketDepth"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    auto* depth = dynamic_cast<frmStkQt*>(Form("frmStkQt"));
    ASSERT_NE(depth, nullptr);
    auto* frame = qobject_cast<QMdiSubWindow*>(depth->container());
    ASSERT_NE(frame, nullptr);
    auto* split = Control<QPushButton>("frmStkQt", "isSplit");
    const QWidget* statistics = depth->widget()->findChild<QWidget*>("fraDetailSection");
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(uitest::WaitFor([&] { return depth->DetailShown(); }, kAnswerMs));
    const int full = frame->height();
    const int folded = statistics->height();
    const int ladder = depth->grdThis().height();

    // A window taller than the workspace's room opens cut to it, its ladder short: folded, it
    // gives up no more than the statistics' height, and where it is still cut to the room (a
    // small screen) its ladder takes what they gave up.
    const int room = forms::FormRegistry::WorkspaceRoom().height();
    const bool cut = full >= room;
    hands::Click(split);
    ASSERT_TRUE(uitest::WaitFor([&] { return !depth->DetailShown(); }, kAnswerMs));
    if (cut) {
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                const int now = frame->height();
                return now >= full - folded && now <= room &&
                       (now < full || depth->grdThis().height() > ladder);
            },
            kAnswerMs))
            << frame->height() << " after folding " << folded << " from " << full << ", ladder "
            << depth->grdThis().height() << " from " << ladder;
        EXPECT_GE(depth->grdThis().height(), ladder);
    } else {
        EXPECT_TRUE(uitest::WaitFor([&] { return frame->height() == full - folded; }, kAnswerMs))
            << frame->height() << " after folding " << folded << " from " << full;
        EXPECT_EQ(depth->grdThis().height(), ladder);
    }

    hands::Click(split);
    ASSERT_TRUE(uitest::WaitFor([&] { return depth->DetailShown(); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return frame->height() == full; }, kAnswerMs))
        << frame->height() << " after unfolding, " << full << " before";
    EXPECT_EQ(depth->grdThis().height(), ladder);

    ExpectMenusUsable();
}

}  // namespace
}  // namespace dealersday
