// The dealer's day around the message centre, the depth window's caption and the
// announcements: the message view enlarged by a double click and restored, the caption of an
// NSE depth window in the edition the demo runs, and the announcements' window and frame.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include "DealersDay.h"
#include "depth/frmStkQt.h"
#include "shell/messagecentre/frmMessageWindow.h"

namespace dealersday {
namespace {

frmMessageWindow& Messages() {
    return *dynamic_cast<frmMessageWindow*>(Form("frmMessageWindow"));
}

// The enlarged view takes the workspace's whole height in front of the docked quick order
// entry, so nothing of the strip's old place shows bare; whichever way the dealer restores it
// (a second double click, Escape) the strip, the quick entry above it and the keyboard are as
// they were, the box reaching the strip's foot.
TEST_F(DealersDay, TheEnlargedMessageViewTakesTheWholeHeightAndComesBackWhole) {
    frmMessageWindow& messages = Messages();
    forms::FormBase* quick = Form("frmQOrderEntry");
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(quick->Visible()) << "the quick entry is shown after the log-on";
    QWidget* strip = messages.container();
    QPlainTextEdit* log = messages.Log_txt(messages.SSTab1()->currentIndex());
    const QRect docked = strip->geometry();
    const QRect entry = quick->container()->geometry();
    const int foot = forms::FormRegistry::MdiArea()->viewport()->height();
    ASSERT_LE(std::abs(docked.bottom() + 1 - foot), 1) << "the strip stands at the foot";
    ASSERT_LE(std::abs(entry.bottom() + 1 - docked.top()), 1) << "the entry docks on the strip";

    for (const bool byEscape : {false, true}) {
        hands::DoubleClick(log->viewport());
        ASSERT_TRUE(uitest::WaitFor([&] { return messages.IsEnlarged; }, kAnswerMs));
        EXPECT_EQ(strip->y(), 0);
        EXPECT_LE(std::abs(strip->height() - foot), 1) << "the view does not reach the foot";
        EXPECT_TRUE(strip->geometry().contains(docked)) << "the strip's old place shows bare";
        const QList<QMdiSubWindow*> order =
            forms::FormRegistry::MdiArea()->subWindowList(QMdiArea::StackingOrder);
        EXPECT_EQ(order.back(), strip) << "the view is not in front of the quick entry";
        EXPECT_LE(log->geometry().bottom(), messages.height()) << "the box runs past the view";
        QWidget* const keys = QApplication::focusWidget();
        if (byEscape) {
            hands::KeyTo(log, Qt::Key_Escape);
        } else {
            hands::DoubleClick(log->viewport());
        }
        ASSERT_TRUE(uitest::WaitFor([&] { return !messages.IsEnlarged; }, kAnswerMs)) << byEscape;
        EXPECT_EQ(strip->geometry(), docked) << byEscape;
        EXPECT_EQ(quick->container()->geometry(), entry) << byEscape;
        EXPECT_EQ(QApplication::focusWidget(), keys) << byEscape;
        // The box fills the strip down to its foot: its fourth line is not cut.
        EXPECT_GE(log->geometry().bottom() + 1, messages.height() - 1) << byEscape;
    }
    ExpectMenusUsable();
}

// An NSE instrument has no Rix security name: its BBO depth caption ends bare, the window's tab
// names the symbol, and F3 there hands that symbol to the ticket.
TEST_F(DealersDay, AnNseDepthWindowsCaptionEndsBareAndItsTabNamesTheSymbol) {
    ClickWatchRow(2);
    const QString symbol = WatchField("Symbol");
    ASSERT_EQ(WatchField("Exchange"), "NSE");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarketDepth"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    auto* depth = dynamic_cast<frmStkQt*>(Form("frmStkQt"));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->Caption(), "BBO Depth - [NSE/EQUITY] - ");
    EXPECT_TRUE(depth->tabStkQt().tabText(depth->tabStkQt().currentIndex()).startsWith(symbol))
        << depth->tabStkQt().tabText(depth->tabStkQt().currentIndex()).toStdString();
    hands::Click(depth->widget());
    hands::Key(Qt::Key_F3);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    EXPECT_TRUE(Text("frmEQOrderEntry", "edtSymbol").startsWith(symbol))
        << Text("frmEQOrderEntry", "edtSymbol").toStdString();
    CloseTicket();
    ExpectMenusUsable();
}

// Ctrl+A opens the announcements as a window of the workspace: framed, whole inside it, its
// first label off the left edge and its close box closing it.
TEST_F(DealersDay, TheAnnouncementsOpenFramedInsideTheWorkspaceAndCloseByTheirBox) {
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mnuMarket"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMktNews"); }, kAnswerMs));
    forms::FormBase* news = Form("frmMktNews");
    auto* frame = qobject_cast<QMdiSubWindow*>(news->container());
    ASSERT_NE(frame, nullptr) << "the window stands outside the workspace";
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRect room = forms::FormRegistry::MdiArea()->viewport()->rect();
    EXPECT_TRUE(room.contains(frame->geometry())) << "past the workspace's edge";
    EXPECT_GT(Control<QLabel>("frmMktNews", "lblStartDate")->x(), 0);
    frame->close();
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmMktNews"); }, kAnswerMs));
    ExpectMenusUsable();
}

}  // namespace
}  // namespace dealersday
