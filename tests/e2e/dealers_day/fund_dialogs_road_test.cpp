// The dialogs of the fund order window on the dealer's screen: each opens from its link scaled to
// the screen, whole on it with every box inside it, and takes typing as it did at the design size.
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "DealersDay.h"
#include "core/forms/Geometry.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

// The window's frame lies on its screen and every shown box of its form lies inside the window.
void ExpectWhole(const char* name) {
    const forms::FormBase* form = Form(name);
    ASSERT_NE(form, nullptr) << name;
    const QWidget* window = form->container();
    // Inside the workspace, below the menus, the tool bar and the tickers, above the quick entry.
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    const QWidget* viewport = form->widget()->window() == window ? nullptr : window->parentWidget();
    const QRect place =
        viewport == nullptr ? QRect() : QRect(window->pos(), window->frameGeometry().size());
    EXPECT_NE(viewport, nullptr) << name << " is a window of its own";
    EXPECT_TRUE(room.contains(place))
        << name << " lies outside the workspace at " << place.x() << "," << place.y() << " "
        << place.width() << "x" << place.height();
    const QRect client = form->widget()->rect();
    for (const QLineEdit* box : form->widget()->findChildren<QLineEdit*>()) {
        if (box->isVisible() && !box->objectName().isEmpty()) {
            const QRect place(box->mapTo(form->widget(), QPoint(0, 0)), box->size());
            EXPECT_TRUE(client.contains(place))
                << name << " cuts " << qPrintable(box->objectName());
        }
    }
}

TEST_F(DealersDay, TheFundWindowsDialogsOpenWholeOnTheScreenAndTakeTyping) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFundOrders"); }, kAnswerMs));
    const int designWidth = forms::Twips::toPx(7800);
    const double ratio = forms::ScreenSize().width() / 1024.0;

    // The applicant's particulars: scaled with the screen, its name boxes still upper-case.
    hands::Click(Control("frmFundOrders", "Label17"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFDetailsPer"); }, kAnswerMs));
    ExpectWhole("frmMFDetailsPer");
    // A workspace window: scaled to the room a main window restored below the screen's size
    // gives it, as the other fund windows of the workspace are.
    const QWidget* main = road_.Main().window();
    const int screenWidth = forms::ScreenSize().width();
    const bool restored =
        !main->isMaximized() && main->frameGeometry().width() * 10 < screenWidth * 9;
    const double roomRatio =
        restored ? std::min(screenWidth, main->frameGeometry().width()) / 1024.0 : ratio;
    EXPECT_NEAR(Form("frmMFDetailsPer")->widget()->width(), designWidth * roomRatio, 3);
    auto* middle = Control<QLineEdit>("frmMFDetailsPer", "Text3");
    ASSERT_NE(middle, nullptr);
    hands::TypeInto(middle, QStringLiteral("kumar"));
    EXPECT_EQ(middle->text(), QStringLiteral("KUMAR"));

    // The holdings open beside it from the order window, which stays usable; Esc hides them
    // and the order window takes the keys again.
    hands::Click(Control("frmFundOrders", "lblHolding"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFCurrentHold"); }, kAnswerMs));
    ExpectWhole("frmMFCurrentHold");
    hands::KeyTo(Control("frmMFCurrentHold", "grdHold"), Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmMFCurrentHold"); }, kAnswerMs));
    // The nominee's particulars, over the order window.
    hands::Click(Control("frmFundOrders", "Label47"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFDetails"); }, kAnswerMs));
    ExpectWhole("frmMFDetails");
    Form("frmMFDetails")->Hide();
    auto* amount = Control<QLineEdit>("frmFundOrders", "edtAmount");
    ASSERT_NE(amount, nullptr);
    hands::TypeInto(amount, QStringLiteral("5000"));
    EXPECT_EQ(amount->text(), QStringLiteral("5000"));
    ExpectMenusUsable();
}

}  // namespace
