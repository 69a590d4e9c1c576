// The guardian and nominee dialog of the fund order window, opened in turn from its two links:
// the window around it takes each look's own height.
#include <QMdiSubWindow>

#include <cstdlib>

#include "DealersDay.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

TEST_F(DealersDay, TheGuardianAndNomineeLooksEachTakeTheirOwnHeight) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFundOrders"); }, kAnswerMs));
    const struct {
        const char* link;
        const char* frame;   // the look's frame
        const char* cancel;  // its Cancel
    } kLooks[] = {{"Label47", "fraNom", "Command2"},
                  {"Label46", "frmGuardianOnly", "cmdCancel"},
                  {"Label47", "fraNom", "Command2"}};
    for (const auto& look : kLooks) {
        SCOPED_TRACE(look.link);
        hands::Click(Control("frmFundOrders", look.link));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFDetails"); }, kAnswerMs));
        const forms::FormBase* form = Form("frmMFDetails");
        ASSERT_NE(form->subWindow(), nullptr);
        const int inside = form->subWindow()->contentsRect().height();
        // No band of the other look's height around this one; a room lower than the look
        // scrolls it instead.
        EXPECT_LE(inside, form->widget()->height() + 1);
        const QWidget* frame = Control("frmMFDetails", look.frame);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_LE(frame->mapTo(form->widget(), QPoint(0, 0)).y(), 1);
        if (QLatin1String(look.frame) == QLatin1String("frmGuardianOnly")) {
            EXPECT_LE(std::abs(inside - form->widget()->height()), 1)
                << inside << " around " << form->widget()->height();
        }
        hands::Click(Control("frmMFDetails", look.cancel));
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMFDetails"); }, kAnswerMs));
    }
    ExpectMenusUsable();
}

}  // namespace
