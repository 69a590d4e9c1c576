/*
 * Checks the message window as the dealer sees it: its docking, tabs, blinking pictures,
 * enlarging, fonts, archive viewer, closing and log-off clearing. The tests call the window's
 * methods or send Qt events to its widgets, then compare geometry and visibility. The window keeps
 * its positions in twips while the widgets answer in pixels, so TwipsOf joins the two. Scaling
 * happens when the window loads, which is why a screen size override that is meant to affect it
 * has to be set before the window is first fetched.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextDocument>

#include "CentreFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "pelk/gen/pictures.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmShowLog.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/Items.h"

namespace {

using centretest::CentreTest;
using centretest::MakeItem;
using WindowTest = CentreTest;

// Adding 0.5 before the cast rounds to the nearest twip, so 1934.6 gives 1935; this holds for
// lengths that are not negative.
int TwipsOf(int px) {
    return static_cast<int>(forms::Twips::fromPx(px) + 0.5);
}

// Five pages exist and page 1 is hidden, which leaves four on the strip.
TEST_F(WindowTest, LoadsWithFourTabsTheLogSelectedAndDocksAtTheBottom) {
    frmMessageWindow& w = window();
    QTabWidget* tabs = w.SSTab1();
    ASSERT_EQ(tabs->count(), 5);
    const QStringList captions = {"Exchange Confirmation", "Market News", "Market News", "&Alert ",
                                  "Pelk &Log"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tabs->tabText(i), captions[i]);
        EXPECT_EQ(w.Log_txt(i)->objectName(), "Log_txt");
        // The boxes share one object name, as in a control array, and are told apart by their
        // Index property.
        EXPECT_EQ(w.Log_txt(i)->property("Index").toInt(), i);
        // Asked relative to the window, because isVisible would be false for every child of a
        // window not yet shown.
        EXPECT_FALSE(w.cmdMore(i)->isVisibleTo(&w));
    }
    EXPECT_FALSE(tabs->isTabVisible(1));
    EXPECT_EQ(tabs->currentIndex(), 4);
    EXPECT_FALSE(w.Timer1().isActive());
    // On a 1024-pixel screen nothing is scaled: the design's height, or what the captions and
    // four lines of a box below them need where the captions are taller than the design's.
    EXPECT_GE(w.Height(), 1350);
    EXPECT_LE(w.Height(), 1350 + 300);
    EXPECT_GE(TwipsOf(tabs->height()), 1935);
    // The boxes reach the window's bottom and right edges, so the fourth line shows whole.
    for (int i : {0, 3, 4}) {
        const QPlainTextEdit* box = w.Log_txt(i);
        // Maps the box's bottom right corner into the window, where it must fall exactly on the
        // window's own corner.
        EXPECT_EQ(box->mapTo(&w, QPoint(box->width(), box->height())),
                  QPoint(w.width(), w.height()))
            << i;
        // Four lines of text need four line spacings plus the frame and the document margin, each
        // counted at the top and at the bottom.
        EXPECT_GE(box->height(), 4 * box->fontMetrics().lineSpacing() + 2 * box->frameWidth() +
                                     2 * static_cast<int>(box->document()->documentMargin()))
            << i;
    }
    EXPECT_NEAR(TwipsOf(w.cmdMore(4)->y()), 820, 15);  // whole pixels
    EXPECT_EQ(w.Left(), 0);
    // Top plus height equals the screen height, so the foot of the window rests on the bottom
    // edge.
    EXPECT_EQ(w.Top(), TwipsOf(forms::ScreenSize().height()) - w.Height());
}

TEST_F(WindowTest, ATabShowsItsOwnBoxAndTheNewsTabItsGrid) {
    frmMessageWindow& w = window();
    // Needed first: isVisible stays false for all children until the window itself is shown.
    w.Show();
    for (int tab : {0, 2, 3, 4}) {
        w.SSTab1()->setCurrentIndex(tab);
        for (int i = 0; i < 5; ++i) {
            // Tab 2 shows the news grid in place of its box, so no box at all is visible there.
            EXPECT_EQ(w.Log_txt(i)->isVisible(), i == tab && tab != 2) << tab;
        }
        EXPECT_EQ(w.grdnews()->isVisible(), tab == 2);
        EXPECT_EQ(w.cmdPrintButton()->isVisible(), tab == 2);
    }
}

// Calls the timer handler by hand, which makes each step exact without waiting for real time.
TEST_F(WindowTest, TheBlinkRunsElevenPictureStepsAndMarksErrorsOnTheLogTabOnly) {
    // The generated installation's pictures.
    for (const auto& [name, bytes] : {std::pair{"Ok.ico", pelk::gen::OkIcon()},
                                      std::pair{"Error.bmp", pelk::gen::ErrorBitmap()}}) {
        QFile file(folder("CFG") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        // A picture that could not be decoded would have a size of 0 by 0, so this catches a bad
        // file before the blinking is tested.
        EXPECT_EQ(QImage(folder("CFG") + name).size(), QSize(16, 16)) << name;
    }
    frmMessageWindow& w = window();
    // Moves away from the Log tab, so the message below blinks a tab that is not the selected one.
    w.SSTab1()->setCurrentIndex(0);
    w.RespLogMessages("   Pelk : Error: something failed", 4);
    ASSERT_TRUE(w.Timer1().isActive());
    QStringList seen;
    for (int tick = 0; tick < 12; ++tick) {
        w.Timer1_Timer();
        seen << w.TabPicture(4);
    }
    // Ticks 0 to 10 are the eleven steps, blank on even ticks and the picture on odd ones, so it
    // appears five times. Tick 11 ends the run and clears the timer, ErrorShown and the count.
    EXPECT_EQ(seen, QStringList({"", "Error.bmp", "", "Error.bmp", "", "Error.bmp", "", "Error.bmp",
                                 "", "Error.bmp", "", ""}));
    EXPECT_FALSE(w.Timer1().isActive());
    EXPECT_FALSE(w.ErrorShown);
    EXPECT_EQ(w.BlinkCount, 0);
    // The next run starts with the picture; an error elsewhere blinks the ordinary one.
    w.RespLogMessages("Error: on the exchange tab", 0);
    w.Timer1_Timer();
    EXPECT_EQ(w.TabPicture(0), "Ok.ico");
    EXPECT_FALSE(w.SSTab1()->tabIcon(0).isNull());
    // A tab change stops the run and takes that tab's picture off.
    w.SSTab1()->setCurrentIndex(3);
    w.SSTab1()->setCurrentIndex(0);
    EXPECT_FALSE(w.Timer1().isActive());
    EXPECT_EQ(w.TabPicture(0), "");
    // The one tick of this run is still counted: a tab change stops the timer but does not reset
    // BlinkCount, unlike a run that reaches its end.
    EXPECT_EQ(w.BlinkCount, 1);
}

// No picture files are written here, so the name advances as usual while the icon stays null.
TEST_F(WindowTest, AMissingPictureShowsNone) {
    frmMessageWindow& w = window();
    w.RespLogMessages("   Pelk : hello", 4);
    w.Timer1_Timer();
    // The first tick of a fresh window is the blank step; the second one brings the picture.
    w.Timer1_Timer();
    EXPECT_EQ(w.TabPicture(4), "Ok.ico");
    EXPECT_TRUE(w.SSTab1()->tabIcon(4).isNull());
}

TEST_F(WindowTest, DoubleClicksEnlargeAndRestoreAndEscOnlyUndoesADoubleClick) {
    frmMessageWindow& w = window();
    const int normalTop = w.Top();
    // Enlarging through the method does not count as a double-click, so the Esc sent next must
    // leave the window large.
    w.EnlargeMsgWindow();
    EXPECT_TRUE(w.IsEnlarged);
    EXPECT_TRUE(w.ALTT);
    EXPECT_EQ(w.Top(), 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(w.Log_txt(4), &esc);
    EXPECT_TRUE(w.IsEnlarged);  // no double-click before it
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    // Mouse events of a scrolling text box arrive at its viewport, whereas keys go to the box
    // itself.
    QApplication::sendEvent(w.Log_txt(4)->viewport(), &dbl);
    EXPECT_FALSE(w.IsEnlarged);
    EXPECT_FALSE(w.genlargeflag);
    EXPECT_FALSE(w.ALTT);
    EXPECT_EQ(w.Top(), normalTop);
    QApplication::sendEvent(w.Log_txt(4)->viewport(), &dbl);
    EXPECT_TRUE(w.IsEnlarged);
    // The box runs to 300 twips above the foot, or less when the captions pushed it down, and
    // never past the window.
    const QWidget* box = w.Log_txt(4);
    EXPECT_LE(TwipsOf(box->height()), w.Height() - 300);
    EXPECT_LE(box->mapTo(&w, QPoint(0, box->height())).y(), w.height());
    // The lower bound allows the box to lose at most the height of the tab captions.
    EXPECT_GE(TwipsOf(box->height()), w.Height() - 300 - TwipsOf(w.SSTab1()->tabBar()->height()));
    QApplication::sendEvent(w.Log_txt(4), &esc);
    EXPECT_FALSE(w.IsEnlarged);
}

// SizeMe treats the saved values as limits: the left edge becomes the larger of the two values and
// the width the smaller, unless nothing was saved.
TEST_F(WindowTest, SavedPlacementOnlyRaisesLeftAndTopAndOnlyLowersTheSize) {
    frmMessageWindow& w = window();
    messagecentre::CentreState& s = messagecentre::State();
    struct Case {
        int left, width, savedLeft, savedWidth, wantLeft, wantWidth;
    };
    // In the first row left 105 rises to 300 and width 12000 drops to 9000. In the second, 510 is
    // already right of 300 and 7995 already below 9000, so both stay. In the third, zeros mean no
    // saved placement; taken as a limit, a width of 0 would collapse the window.
    for (const Case& c :
         {Case{105, 12000, 300, 9000, 300, 9000}, Case{510, 7995, 300, 9000, 510, 7995},
          Case{105, 12000, 0, 0, 105, 12000}}) {
        w.Move(c.left, w.Top(), c.width, w.Height());
        s.SavedMsgLeft = c.savedLeft;
        s.SavedMsgWidth = c.savedWidth;
        w.SizeMe();
        EXPECT_EQ(w.Left(), c.wantLeft);
        EXPECT_EQ(w.Width(), c.wantWidth);
    }
    // The setting reaches box 4 and the news grid, while box 1 keeps the design's 9 points.
    w.ApplySize(12);
    EXPECT_EQ(w.Log_txt(4)->font().pointSize(), 12);
    EXPECT_EQ(w.Log_txt(1)->font().pointSize(), 9);
    EXPECT_EQ(w.grdnews()->font().pointSize(), 12);
}

// The order-entry setting's size is the design screen's: on a small screen the message text
// is as much smaller as the window's other text, not larger than the tabs' captions.
TEST_F(WindowTest, TheMessageFontSizeScalesWithTheScreen) {
    // Set before window() loads the form, since the fonts are scaled at that moment, and dropped
    // right after it.
    forms::SetScreenSizeOverride(QSize(800, 600));
    frmMessageWindow& w = window();
    forms::SetScreenSizeOverride(std::nullopt);
    const double factor = std::min(forms::ScaleRatioX(), forms::ScaleRatioY());
    // At a factor of 1 scaled and unscaled sizes would be equal, and the checks below could not
    // tell them apart.
    ASSERT_LT(factor, 1.0);
    // Log_txt(1) keeps its 9 points of the design, scaled at load.
    const double loaded = w.Log_txt(1)->font().pointSizeF();
    // A width of 800 against the 1024 at which nothing is scaled gives about 0.78, so 9 points
    // load as about 7, or less if the height ratio is smaller.
    EXPECT_NEAR(loaded, 9 * factor, 0.01);
    w.ApplySize(9);
    for (int i : {0, 3, 4}) {
        // Box 1 is the yardstick: ApplySize with the design's own 9 must land on the size that
        // loading gave.
        EXPECT_NEAR(w.Log_txt(i)->font().pointSizeF(), loaded, 0.01) << i;
    }
    EXPECT_NEAR(w.grdnews()->font().pointSizeF(), loaded, 0.01);
    EXPECT_LE(w.Log_txt(4)->font().pointSizeF(), w.SSTab1()->font().pointSizeF());
}

TEST_F(WindowTest, MoreOpensTheRunsArchiveInTheViewer) {
    frmMessageWindow& w = window();
    w.cmdMore_Click(0);  // no archive yet: the viewer stays closed
    EXPECT_FALSE(forms::FormRegistry::Get<frmShowLog>().Visible());
    // One character over the limit, so the next message archives the box and brings out its
    // button.
    w.Log_txt(0)->setPlainText(QString(60001, 'e'));
    w.RespLogMessages("    Exch : next", 0);
    w.SSTab1()->setCurrentIndex(0);
    w.Show();
    EXPECT_TRUE(w.cmdMore(0)->isVisible());
    w.cmdMore(0)->click();
    frmShowLog& viewer = forms::FormRegistry::Get<frmShowLog>();
    EXPECT_TRUE(viewer.Visible());
    EXPECT_EQ(viewer.Caption(), "Exchange Log");
    // The record's CR LF appears as a single line break in the viewer's text.
    EXPECT_EQ(viewer.txtLog()->toPlainText(), '"' + QString(60001, 'e') + "\"\n");
    // A deleted archive leaves the open viewer empty under its new caption.
    w.cmdMore_Click(4);
    EXPECT_TRUE(viewer.Visible());
    EXPECT_EQ(viewer.Caption(), "Pelk Log");
    EXPECT_TRUE(viewer.txtLog()->toPlainText().isEmpty());
}

// No main window is made in this test, so the close button hides the window itself.
TEST_F(WindowTest, ClosingHidesAndKeepsTheTexts) {
    frmMessageWindow& w = window();
    w.Show();
    w.RespLogMessages("   Pelk : kept", 4);
    w.cmdCloseButton()->click();
    EXPECT_FALSE(w.Visible());
    // A false result means the unload is refused, which is what keeps the boxes and their texts
    // alive.
    EXPECT_FALSE(w.unloadForm(forms::UnloadMode::ControlMenu));
    w.Show();
    EXPECT_TRUE(w.Log_txt(4)->toPlainText().endsWith("kept"));
}

// With a main window present the keys and the close button only trigger its actions, which are
// counted here.
TEST_F(WindowTest, TheCloseBoxAndCtrlERunTheMainWindowsItems) {
    auto& main = make<centretest::MainWindow>();
    int centre = 0;
    int book = 0;
    QObject::connect(main.messageCenter, &QAction::triggered, [&] { ++centre; });
    QObject::connect(main.localTradeBook, &QAction::triggered, [&] { ++book; });
    frmMessageWindow& w = window();
    w.Show();
    // The item's command hides or shows the window: the close box leaves that to it.
    w.cmdCloseButton()->click();
    EXPECT_EQ(centre, 1);
    // Still visible because the action in this test has no command behind it, just the counter.
    EXPECT_TRUE(w.Visible());
    QKeyEvent ctrlE(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
    QApplication::sendEvent(w.Log_txt(4), &ctrlE);
    EXPECT_EQ(book, 1);
    // A disabled action ignores its trigger, so the shortcut must follow the item's state and the
    // count stays at 1.
    main.localTradeBook->setEnabled(false);
    QApplication::sendEvent(w.Log_txt(4), &ctrlE);
    EXPECT_EQ(book, 1);
}

// Clears by way of the main module's reset, not by a call on the window, so the link between the
// two is tested as well.
TEST_F(WindowTest, TheLogOffClearingEmptiesTheSessionsPanesAndTheNews) {
    make<centretest::MainWindow>();
    frmMessageWindow& w = window();
    w.Show();
    for (int tab : {0, 3, 4}) {
        w.RespLogMessages("    Exch : before the log-off", tab);
    }
    // Tab 1 is the control: its text must survive the reset.
    w.RespLogMessages("hidden box", 1);
    grid::MemTable& news = w.grdnews()->table();
    news.append();
    news.setFieldByName("Uniqueid", "1");
    // Posting completes the appended row, so the table holds a record for the reset to remove.
    news.post();
    mdlMain::ResetInvestorViews();
    for (int tab : {0, 3, 4}) {
        EXPECT_TRUE(w.Log_txt(tab)->toPlainText().isEmpty()) << tab;
    }
    EXPECT_FALSE(w.Log_txt(1)->toPlainText().isEmpty());
    EXPECT_EQ(news.recordCount(), 0);
    EXPECT_EQ(news.fieldCount(), 6);  // the columns and fields stay
    // The compact strip stays compact; an enlarged view shrinks back to it.
    const int compactTop = w.Top();
    EXPECT_FALSE(w.IsEnlarged);
    EXPECT_FALSE(w.ALTT);
    w.EnlargeMsgWindow();
    ASSERT_TRUE(w.IsEnlarged);
    // The second reset runs on an enlarged window and must bring it back to the top it had before.
    mdlMain::ResetInvestorViews();
    EXPECT_FALSE(w.IsEnlarged);
    EXPECT_FALSE(w.ALTT);
    EXPECT_EQ(w.Top(), compactTop);
}

// Saves two pictures for a person to look at; the code itself checks only that saving them
// succeeded.
TEST_F(WindowTest, Screenshot) {
    refdata::SegmentSysInfo().NseEquity = "NSE";
    refdata::SegmentSysInfo().BseEquity = "BSE";
    mdlEnum::InitExchangeNames();
    frmMessageWindow& w = window();
    // Overfilled on purpose, so that the first message archives it and the More button is in the
    // picture.
    w.Log_txt(4)->setPlainText(QString(60001, '-'));
    w.RespLogMessages("   Pelk : Log on successful for DEALER1", 4);
    for (const char* text :
         {"    Exch : Order confirmed BUY 100 RELIANCE EQ @ 2450.50 for ACC01",
          "    Exch : Order confirmed SELL 50 INFY EQ @ 1510.00 for ACC02",
          "   Pelk : Order Add Response Error: Price out of range", "    Pelk : Heartbeat"}) {
        w.RespLogMessages(QString::fromLatin1(text), 4);
    }
    // Each row holds the subject, the priority and the exchange number, in that order.
    const char* news[][3] = {{"Trading hours extended", "1", "0"},
                             {"Settlement holiday on Friday", "2", "1"},
                             {"House research: banking outlook", "3", "5"}};
    for (const auto& n : news) {
        pelk::records::NewsRec raw{};
        raw.Exchange = QString(n[2]).toInt();
        raw.NewsTime = 101530;
        raw.Priority = QString(n[1]).toInt();
        w.CallResponse(MakeItem<notification::NewsItem>(
            raw, offsetof(pelk::records::NewsRec, Subject), {"Subject", n[0], "C1", "P1"}));
    }
    // Enlarged in a main window 180 pixels high, so that every line shows.
    forms::SetScreenSizeOverride(QSize(1024, 180));
    w.Show();
    w.SSTab1()->setCurrentIndex(4);
    w.EnlargeMsgWindow();
    forms::SetScreenSizeOverride(QSize(1024, 786));
    // Gives the window time to lay out and paint before it is grabbed.
    uitest::ProcessEventsFor(50);
    EXPECT_TRUE(w.container()->grab().save(centretest::ShotPath("frmMessageWindow_log.png")));
    w.SSTab1()->setCurrentIndex(2);
    uitest::ProcessEventsFor(50);
    EXPECT_TRUE(w.container()->grab().save(centretest::ShotPath("frmMessageWindow_news.png")));
}

}  // namespace
