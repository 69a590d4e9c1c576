// The local order book maximised by its title bar, closed, and opened again from a watch row
// with the ticker, the tool bar and the status strip each shown and hidden: it opens over the
// workspace's room, whole, comes to rest, and the program takes the next keys.
#include <QMdiArea>
#include <QMdiSubWindow>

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

}  // namespace
}  // namespace dealersday
