// The column box of an order's history: a window of its own over the history, that goes with
// it, closes at Escape, and is not left over the next user's session.
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <string>

#include "DealersDay.h"
#include "testsupport/Desktop.h"

namespace dealersday {

namespace {

// Every column box still on the screen, whichever grid opened it.
int BoxesShowing() {
    int showing = 0;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("CustomizeWindow") && top->isVisible()) {
            ++showing;
        }
    }
    return showing;
}

}  // namespace

TEST_F(DealersDay, TheHistorysColumnBoxGoesAtEscapeAndWithTheHistoryAndIsNotTheNextUsers) {
    const DayOrderRecord placed = PlaceRestingBuy(3, 5);
    ASSERT_FALSE(placed.orderNo.empty());
    OpenBookAt(placed);
    bool opened = false;
    prompt_.onModal([&](forms::FormBase& history) {
        if (history.name() != QLatin1String("frmOrderTrail")) {
            return;
        }
        auto* customize = Control<QPushButton>("frmOrderTrail", "cmdcustomize");
        auto* close = Control<QPushButton>("frmOrderTrail", "cmdClose");
        auto* grid = Control<grid::DataGrid>("frmOrderTrail", "grdHist");
        ASSERT_TRUE(customize != nullptr && close != nullptr && grid != nullptr);
        // Escape closes the history once its query has ended.
        ASSERT_TRUE(uitest::WaitFor([&] { return close->isEnabled(); }, kAnswerMs));
        hands::Click(customize);
        ASSERT_TRUE(uitest::WaitFor([&] { return grid->customizeWindowVisible(); }, kAnswerMs));
        const QPointer<QWidget> box = grid->customizeWindow();
        opened = true;
        if (uitest::UnderWindowManager()) {
            const auto over = [&] {
                const std::vector<unsigned long> stack = uitest::Stacking();
                return uitest::StackingLevel(stack, *box) >
                       uitest::StackingLevel(stack, *history.widget());
            };
            EXPECT_TRUE(uitest::WaitFor(over, kAnswerMs)) << "the box lies under the history";
        }
        // The box opens over the modal history with the keyboard: Escape there closes the box
        // alone, a click in it opened again keeps the keyboard in it, and the history's own
        // Escape comes after the box's.
        const auto keyboardInBox = [&] { return box && box->isActiveWindow(); };
        EXPECT_TRUE(uitest::WaitFor(keyboardInBox, kAnswerMs)) << "the box has no keyboard";
        hands::Key(Qt::Key_Escape);
        EXPECT_TRUE(uitest::WaitFor([&] { return !box || !box->isVisible(); }, kAnswerMs))
            << "Escape left the box open";
        EXPECT_TRUE(history.Visible()) << "Escape in the box closed the history";
        EXPECT_TRUE(uitest::WaitFor([&] { return history.widget()->isActiveWindow(); }, kAnswerMs))
            << "the keyboard did not come back to the history";
        hands::Click(customize);
        ASSERT_TRUE(uitest::WaitFor([&] { return grid->customizeWindowVisible(); }, kAnswerMs));
        hands::Click(box->findChild<QListWidget*>()->viewport());
        uitest::ProcessEventsFor(300);
        EXPECT_TRUE(keyboardInBox()) << "a click in the box left it without the keyboard";
        uitest::WaitFor(
            [&] {
                hands::Key(Qt::Key_Escape);
                return !history.Visible();
            },
            kAnswerMs);
        EXPECT_FALSE(history.Visible()) << "Escape left the history open";
        EXPECT_TRUE(uitest::WaitFor([&] { return !box || !box->isVisible(); }, kAnswerMs))
            << "the box outlived the history";
    });
    ClickBookButton("cmdordhist");
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmOrderTrail"); }, kAnswerMs));
    ASSERT_TRUE(opened) << "the history did not open";
    EXPECT_EQ(BoxesShowing(), 0) << "the history's box outlived the history";

    // The book's own box: a click in it gives it the keyboard, and Escape there closes the box
    // alone.
    auto* book = Control<grid::DataGrid>("frmEQOrdBook", "grdThis");
    ASSERT_NE(book, nullptr);
    ClickBookButton("Command2");
    ASSERT_TRUE(uitest::WaitFor([&] { return book->customizeWindowVisible(); }, kAnswerMs));
    QWidget* box = book->customizeWindow();
    hands::Click(box->findChild<QListWidget*>()->viewport());
    ASSERT_TRUE(uitest::WaitFor([&] { return box->isActiveWindow(); }, kAnswerMs))
        << "a click in the box left the keyboard with "
        << (QApplication::activeWindow() != nullptr
                ? QApplication::activeWindow()->objectName().toStdString()
                : std::string("no window"));
    hands::Key(Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([&] { return !book->customizeWindowVisible(); }, kAnswerMs))
        << "Escape left the box open";
    EXPECT_TRUE(Showing("frmEQOrdBook")) << "Escape in the box closed the book";

    // Left open at log-off, it is not the next user's.
    ClickBookButton("Command2");
    ASSERT_TRUE(uitest::WaitFor([] { return BoxesShowing() == 1; }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    EXPECT_EQ(BoxesShowing(), 0) << "a box of the last session lies over the next user's";
}

}  // namespace dealersday
