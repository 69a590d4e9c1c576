// The dealer's day on a smaller screen: the session's own windows are laid out for it and open
// where he looks for them.

#include <QMdiArea>

#include <cmath>

#include "DealersDay.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"

namespace {

using namespace dealersday;

// The lock opened by its key on an 800 x 600 screen is as much smaller as the screen, stands
// centred over the workspace instead of at its corner, and once unlocked the dealer's menus and
// keys are his again.
TEST_F(DealersDay, OnASmallScreenTheLockIsScaledCentredOverTheWorkspaceAndUnlocks) {
    forms::SetScreenSizeOverride(QSize(800, 600));
    // The room between the docked ticker and the quick order entry.
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    const QRect workspace(road_.Main().mdiArea()->viewport()->mapToGlobal(room.topLeft()),
                          room.size());
    QRect shown;
    QSize client;
    QSize design;
    prompt_.onModal([&](forms::FormBase& form) {
        shown = form.widget()->frameGeometry();
        client = form.widget()->size();
        design = QSize(forms::Twips::toPx(5400), forms::Twips::toPx(2100));
        auto* password = form.widget()->findChild<QWidget*>(QStringLiteral("txtPassword"));
        hands::TypeInto(password, QString::fromStdString(road_.password()));
        // Enter in the password box unlocks, as the Unlock button does.
        hands::KeyTo(password, Qt::Key_Return);
    });
    AwayFromTheWatch();
    hands::Key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return !shown.isEmpty() && !Showing("frmLock"); }, kAnswerMs))
        << "the lock did not open and close";
    forms::SetScreenSizeOverride(QSize(1024, 786));

    EXPECT_NEAR(client.width(), design.width() * 800 / 1024.0, 2);
    EXPECT_NEAR(client.height(), design.height() * 600 / 786.0, 2);
    EXPECT_TRUE(workspace.contains(shown)) << shown.x() << "," << shown.y();
    EXPECT_LE(std::abs(shown.center().x() - workspace.center().x()), 2);
    EXPECT_LE(std::abs(shown.center().y() - workspace.center().y()), 2);
    // Unlocked: no wrong entry was counted, the menus work and a key reaches its book.
    EXPECT_FALSE(prompt_.messageTexts().join('|').contains(QLatin1String("Suspects")));
    ExpectMenusUsable();
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs))
        << "Ctrl+B opened no order book after the unlock";
}

}  // namespace
