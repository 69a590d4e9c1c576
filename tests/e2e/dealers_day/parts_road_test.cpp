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

// The window's place on the screen, its frame included.
QRect OnScreen(const QWidget* frame) {
    return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
}

// The enlarged view is not covered by the quick order entry, and whichever way the dealer
// restores it (a second double click, Escape) the strip comes back as it was, its box reaching
// its foot.
TEST_F(DealersDay, TheEnlargedMessageViewStandsClearOfTheQuickEntryAndComesBackWhole) {
    frmMessageWindow& messages = Messages();
    forms::FormBase* quick = Form("frmQOrderEntry");
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(quick->Visible()) << "the quick entry is shown after the log-on";
    QWidget* strip = messages.container();
    QPlainTextEdit* log = messages.Log_txt(messages.SSTab1()->currentIndex());
    const QRect docked = strip->geometry();
    const int foot = forms::FormRegistry::MdiArea()->viewport()->height();
    ASSERT_LE(std::abs(docked.bottom() + 1 - foot), 1) << "the strip stands at the foot";

    for (const bool byEscape : {false, true}) {
        hands::DoubleClick(log->viewport());
        ASSERT_TRUE(uitest::WaitFor([&] { return messages.IsEnlarged; }, kAnswerMs));
        EXPECT_EQ(strip->y(), 0);
        EXPECT_GT(strip->height(), 3 * docked.height());
        const QWidget* entry = quick->container();
        if (entry->parentWidget() == nullptr) {
            EXPECT_FALSE(OnScreen(strip).intersects(entry->frameGeometry()))
                << "the quick entry covers the enlarged view";
        } else if (strip->geometry().intersects(entry->geometry())) {
            // Docked in the workspace, it may lie under the view, never over it.
            const QList<QMdiSubWindow*> order =
                forms::FormRegistry::MdiArea()->subWindowList(QMdiArea::StackingOrder);
            EXPECT_EQ(order.back(), strip) << "the quick entry stands in front of the view";
        }
        EXPECT_LE(log->geometry().bottom(), messages.height()) << "the box runs past the view";
        if (byEscape) {
            hands::KeyTo(log, Qt::Key_Escape);
        } else {
            hands::DoubleClick(log->viewport());
        }
        ASSERT_TRUE(uitest::WaitFor([&] { return !messages.IsEnlarged; }, kAnswerMs)) << byEscape;
        EXPECT_EQ(strip->geometry(), docked) << byEscape;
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
