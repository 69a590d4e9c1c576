// The local order book maximised by its title bar, closed, and opened again from a watch row
// with the ticker, the tool bar and the status strip each shown and hidden: it opens over the
// workspace's room, whole, comes to rest, and the program takes the next keys.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include "DealersDay.h"

namespace dealersday {
namespace {

struct Strips {
    const char* name;
    bool ticker;
    bool toolBar;
    bool status;
};

class MaximisedBook : public DealersDay {
protected:
    // The strips switched from their menu items, as the dealer does.
    void Apply(const Strips& s) {
        for (const auto& [item, on] : {std::pair{"mniMarketTicker", s.ticker},
                                       {"miToolBar", s.toolBar},
                                       {"miStatus", s.status}}) {
            QAction* action = road_.Main().Action(QString::fromLatin1(item));
            ASSERT_NE(action, nullptr) << item;
            if (action->isChecked() != on) {
                ASSERT_TRUE(hands::Pick(action)) << item;
            }
            ASSERT_EQ(action->isChecked(), on) << item;
        }
        uitest::ProcessEventsFor(100);
    }
    // The book's frame over the workspace's room, its buttons inside the workspace, and no
    // size change for a while.
    void ExpectAtRest(QMdiSubWindow& frame, const char* step) {
        const auto sizes = [&] { return std::pair{frame.geometry(), frame.widget()->size()}; };
        auto last = sizes();
        int still = 0;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                const auto now = sizes();
                still = now == last ? still + 1 : 0;
                last = now;
                return still >= 5;
            },
            kAnswerMs))
            << step << ": the book keeps changing its size";
        EXPECT_TRUE(frame.isMaximized()) << step;
        const QRect room = forms::FormRegistry::WorkspaceRoom();
        EXPECT_EQ(frame.geometry().top(), room.top()) << step;
        EXPECT_LE(frame.geometry().bottom(), room.bottom()) << step;
        auto* cancel = Control<QPushButton>("frmEQOrdBook", "cmdcancel");
        ASSERT_NE(cancel, nullptr);
        const QRect button(cancel->mapTo(frame.mdiArea()->viewport(), QPoint(0, 0)),
                           cancel->size());
        EXPECT_TRUE(cancel->isVisible()) << step;
        EXPECT_TRUE(room.contains(button))
            << step << ": the button row is cut (" << button.y() << "+" << button.height() << " in "
            << room.height() << ")";
    }
    // An item of a window's frame menu, picked.
    static void PickFromFrameMenu(QMdiSubWindow& frame, QLatin1String item) {
        QAction* found = nullptr;
        for (QAction* action : frame.systemMenu()->actions()) {
            if (action->text().remove(QLatin1Char('&')).startsWith(item)) {
                found = action;
            }
        }
        ASSERT_TRUE(hands::Pick(found)) << item.data();
    }
    // The window the main window's caption and the menu bar's frame buttons belong to: the
    // maximised one named in the caption, or none.
    void ExpectCaptionAndButtonsOf(const QMdiSubWindow* owner, const QMdiSubWindow& other,
                                   const char* step) {
        const QString caption = road_.Main().windowTitle();
        const QWidget* buttons = road_.Main().menuBar()->cornerWidget(Qt::TopRightCorner);
        if (owner != nullptr) {
            EXPECT_TRUE(caption.contains(owner->windowTitle()))
                << step << ": " << caption.toStdString();
            EXPECT_TRUE(buttons != nullptr && buttons->isVisible()) << step;
        } else {
            EXPECT_TRUE(buttons == nullptr || !buttons->isVisible()) << step;
        }
        EXPECT_FALSE(caption.contains(other.windowTitle()))
            << step << ": " << caption.toStdString();
    }
};

TEST_F(MaximisedBook, ClosedAndReopenedFromTheWatchItFitsTheRoomWithEachStrip) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    QMdiSubWindow* frame = Form("frmEQOrdBook")->subWindow();
    ASSERT_NE(frame, nullptr);
    // The window manager's part of the title bar's maximise button.
    frame->showMaximized();
    ASSERT_NO_FATAL_FAILURE(ExpectAtRest(*frame, "maximised"));

    const Strips kStrips[] = {{"every strip", true, true, true},
                              {"the ticker alone", true, false, false},
                              {"no strip", false, false, false},
                              {"tool bar and status strip", false, true, true}};
    for (const Strips& strips : kStrips) {
        SCOPED_TRACE(strips.name);
        // Closed by Escape, a watch row picked, Ctrl+B.
        hands::KeyTo(Control("frmEQOrdBook", "grdThis"), Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrdBook"); }, kAnswerMs));
        ASSERT_NO_FATAL_FAILURE(Apply(strips));
        ASSERT_NO_FATAL_FAILURE(ClickWatchRow(1));
        hands::Key(Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
        frame = Form("frmEQOrdBook")->subWindow();
        ASSERT_NE(frame, nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectAtRest(*frame, strips.name));
        // The program takes the next command.
        for (const char* menu : {"mnuMarkets", "mnuTrading", "mnuStatements", "miView"}) {
            EXPECT_TRUE(road_.Main().Menu(QString::fromLatin1(menu))->menuAction()->isEnabled())
                << menu;
        }
    }
    frame->showNormal();
    ASSERT_NO_FATAL_FAILURE(Apply(kStrips[0]));
}

// The order book maximised, then the trade book opened from the menu and the book brought back
// from the Window menu: the window in front has the main window's caption and the frame
// buttons. The book is shown normal once another window comes in front of it, so that neither
// stays with a window the dealer does not see; it comes back normal.
TEST_F(MaximisedBook, TheWindowInFrontHasTheCaptionAndTheFrameButtons) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    QMdiSubWindow* book = Form("frmEQOrdBook")->subWindow();
    ASSERT_NE(book, nullptr);
    ASSERT_NO_FATAL_FAILURE(PickFromFrameMenu(*book, QLatin1String("Max")));
    ASSERT_TRUE(uitest::WaitFor([&] { return book->isMaximized(); }, kAnswerMs));
    const QMdiSubWindow* watch = Watch().subWindow();
    ASSERT_NE(watch, nullptr);
    ExpectCaptionAndButtonsOf(book, *watch, "the book maximised");

    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniEQTradeBook"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs));
    uitest::ProcessEventsFor(100);
    QMdiSubWindow* trades = Form("frmEQTradeBook")->subWindow();
    ASSERT_NE(trades, nullptr);
    QMdiArea* area = road_.Main().mdiArea();
    EXPECT_EQ(area->activeSubWindow(), trades);
    EXPECT_FALSE(trades->isMaximized()) << "the trade book opened maximised";
    EXPECT_FALSE(book->isMaximized());
    ExpectCaptionAndButtonsOf(nullptr, *book, "the trade book opened");

    // The Window menu brings the book back.
    QMenu* windows = road_.Main().Menu(QStringLiteral("mniWindow"));
    ASSERT_NE(windows, nullptr);
    emit windows->aboutToShow();
    QAction* item = nullptr;
    for (QAction* action : windows->actions()) {
        if (action->text().endsWith(book->windowTitle())) {
            item = action;
        }
    }
    ASSERT_TRUE(hands::Pick(item));
    uitest::ProcessEventsFor(100);
    EXPECT_EQ(area->activeSubWindow(), book);
    EXPECT_FALSE(book->isMaximized());
    ExpectCaptionAndButtonsOf(nullptr, *trades, "the book brought back");
    // In front of every framed window; the docked strips stay over the workspace.
    const QMdiSubWindow* front = nullptr;
    for (const QMdiSubWindow* w : area->subWindowList(QMdiArea::StackingOrder)) {
        if (w->isVisible() && !w->windowFlags().testFlag(Qt::FramelessWindowHint)) {
            front = w;
        }
    }
    EXPECT_EQ(front, book);
}

}  // namespace
}  // namespace dealersday
