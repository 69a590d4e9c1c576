/*
 * Sends texts through RespLogMessages and checks what each leaves behind: the line in its tab's
 * box, its colour and prefix, the day and alert files, the archive, the journal and the dealer's
 * prompt. A test sets the session, folder or flag it depends on, sends its texts, then reads the
 * boxes and the files back from disk. State such as ErrorShown, LastMsgTab and the sink hook
 * outlives a single call, so tests set it to a known value before the call they measure or put it
 * back afterwards.
 */
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <QCoreApplication>
#include <QDir>

#include "CentreFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "pelk/testsupport/disk_full.h"
#include "shell/messagecentre/MessageFiles.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/notification/MessageSink.h"

namespace {

using centretest::CentreTest;
using SinkTest = CentreTest;

// The colour of line n of a box.
QColor LineColour(QPlainTextEdit* box, int line) {
    // Reads the first fragment alone, which is where the time stamp stands when the line has one.
    const QTextBlock block = box->document()->findBlockByNumber(line);
    return block.begin().fragment().charFormat().foreground().color();
}

QString Line(QPlainTextEdit* box, int line) {
    return box->document()->findBlockByNumber(line).text();
}

// "dd/mm/yyyy hh:mm:ss" is 19 characters.
QString AfterStamp(const QString& line) {
    // A line that is the stamp alone has 19 characters and gives an empty string here.
    return line.mid(19);
}

// Walks one box through every class of text, so row n of the table ends up as line n of the box.
TEST_F(SinkTest, TextsAreColouredAndPrefixedByTheirClass) {
    const QColor black(0, 0, 0), blue(0, 0, 255), red(255, 0, 0);
    struct Case {
        const char* text;
        QColor colour;
        bool prefixed;
    };
    // The rows pin precedence as well as words. An error stays black although it holds BUY, and a
    // rejection does too, but only the error gets the extra prefix, even when it already starts
    // with one. SOLD turns a trade red but not an IPO note, and a BUY that ends the text does not
    // colour it.
    const Case cases[] = {
        {"   Pelk : Order Add Response Error: BUY  qty 10", black, true},
        {"    Exch : Rejected Reason: price band BUY ", black, false},
        {"    Exch : Order confirmed BUY 100 ACC", blue, false},
        {"   Pelk : Fund Purchase requested", blue, false},
        {"    Exch : Order confirmed SELL 100 ACC", red, false},
        {"   Pelk : Redeem requested", red, false},
        {"    Exch : Trade BOUGHT 5", blue, false},
        {"   Pelk : IPO application sent", blue, false},
        {"    Exch : IPO Confirmed -NSE", blue, false},
        {"    Exch : IPO noted SOLD out", black, false},
        {"    Exch : Trade SOLD 5", red, false},
        {"    Exch : Heartbeat", black, false},
        {"    Exch : ends in BUY", black, false},
        {"", black, false},
    };
    frmMessageWindow& w = window();
    int line = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each row, because a flag left by the error row would make the following rows
        // read true.
        w.ErrorShown = false;
        w.RespLogMessages(QString::fromUtf8(c.text), 0);
        const QString shown = Line(w.Log_txt(0), line);
        EXPECT_EQ(AfterStamp(shown), (c.prefixed ? QStringLiteral("   Pelk : ") : QString()) +
                                         QString::fromUtf8(c.text));
        // Black rows placed after blue and red ones show that the colour is chosen afresh for each
        // text and not carried over.
        EXPECT_EQ(LineColour(w.Log_txt(0), line), c.colour);
        EXPECT_EQ(w.ErrorShown, c.prefixed);
        ++line;
    }
    // The first line has no leading break; an empty text is the time stamp alone.
    EXPECT_FALSE(w.Log_txt(0)->toPlainText().startsWith('\n'));
    EXPECT_EQ(Line(w.Log_txt(0), line - 1).size(), 19);
    // One block for each text: no blank line is left between messages or at the end.
    EXPECT_EQ(w.Log_txt(0)->document()->blockCount(), line);
}

// A box showing its end keeps showing the newest line; one scrolled back stays put, and
// Ctrl+End brings it to the end.
TEST_F(SinkTest, NewLinesShowWhileTheBoxIsAtItsEnd) {
    frmMessageWindow& w = window();
    w.Show();
    for (const int tab : {0, 4}) {
        SCOPED_TRACE(tab);
        QPlainTextEdit* box = w.Log_txt(tab);
        // Starts from an empty box, so the 40 lines below are what makes it scroll.
        box->clear();
        QScrollBar* bar = box->verticalScrollBar();
        for (int i = 0; i < 40; ++i) {
            w.RespLogMessages(QStringLiteral("    Exch : line %1").arg(i), tab);
        }
        // Lets pending layout work finish before the scroll range is read.
        QCoreApplication::processEvents();
        // With everything in view the maximum would be 0, and the next check would pass without
        // proving anything.
        ASSERT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), bar->maximum());
        bar->setValue(0);
        w.RespLogMessages(QStringLiteral("    Exch : while reading"), tab);
        EXPECT_EQ(bar->value(), 0);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        EXPECT_TRUE(box->textCursor().atEnd());
        EXPECT_GT(bar->value(), 0);
        // The cursor rectangle is in viewport coordinates, so this shows that the end of the text
        // is really on screen and not merely that the cursor moved.
        EXPECT_TRUE(box->viewport()->rect().contains(box->cursorRect()));
    }
}

// Compares state before and after one reconnection text, then checks how the main window's
// controls react to it.
TEST_F(SinkTest, AReconnectionIsAPlainLineThatTouchesNoFileOrTab) {
    centretest::MainWindow& main = make<centretest::MainWindow>();
    frmMessageWindow& w = window();
    // Leaves red as the colour in force, which the reconnection line is then expected to take
    // over.
    w.RespLogMessages("    Exch : Order confirmed SELL 1", 4);
    // Set to a tab other than 4, so that a write by the next call would be noticed.
    messagecentre::State().LastMsgTab = 0;
    const QString dayFile = messagecentre::files::LocalPath(
        messagecentre::files::DayMessageFile("DEALER1", QDate::currentDate()));
    const QString before = fileText(dayFile);
    w.RespLogMessages("    Pelk : Reconnected Successfully", 4);
    // The whole line is compared, without AfterStamp, because a reconnection line carries no time
    // stamp.
    EXPECT_EQ(Line(w.Log_txt(4), 1), "    Pelk : Reconnected Successfully");
    EXPECT_EQ(LineColour(w.Log_txt(4), 1), QColor(255, 0, 0));  // the colour in force
    EXPECT_EQ(messagecentre::State().LastMsgTab, 0);
    EXPECT_EQ(fileText(dayFile), before);
    EXPECT_EQ(main.reconnect->palette().color(QPalette::Button), QColor(0, 255, 0));
    EXPECT_EQ(main.reconnect->toolTip(), "Connected");
    EXPECT_EQ(main.status->text(), "OPEN");
}

// The limit is tested before a line is added, so a box may pass 60000 and is archived when the
// following message arrives.
TEST_F(SinkTest, ABoxOverItsLimitIsArchivedBeforeTheNextLine) {
    frmMessageWindow& w = window();
    QPlainTextEdit* box = w.Log_txt(3);
    // Two lines: the break counts as CR LF.
    box->setPlainText(QString(30000, 'a') + '\n' + QString(29998, 'b'));
    // 30000 + 2 + 29998 = 60000, although the box itself holds the break as one character.
    EXPECT_EQ(w.BoxLength(3), 60000);
    w.RespLogMessages("Alert Details : first", 3);
    EXPECT_TRUE(box->toPlainText().startsWith(QString(30000, 'a')));  // exactly 60000 stays
    // Taken before the second message empties the box, with the breaks turned into the CR LF that
    // the archive file uses.
    const QString kept = box->toPlainText().replace('\n', "\r\n");
    w.RespLogMessages("Alert Details : second", 3);
    // The old text has gone to the archive, and the message that triggered it is the one line
    // left.
    EXPECT_EQ(box->document()->blockCount(), 1);
    EXPECT_TRUE(box->toPlainText().endsWith(" Alert Details : second"));
    EXPECT_TRUE(w.cmdMore(3)->property("Shown").toBool());
    const QString archive = folder("Logs") + "1234AlertLog.log";
    // The box goes out as a single record: one pair of quotes around the whole text, then CR LF.
    EXPECT_EQ(fileText(archive), '"' + kept + "\"\r\n");
    // Tabs 1 and 2 have no archive: the box is emptied, no button appears.
    w.Log_txt(1)->setPlainText(QString(60001, 'x'));
    w.RespLogMessages("hidden", 1);
    EXPECT_EQ(AfterStamp(w.Log_txt(1)->toPlainText()), "hidden");
    EXPECT_FALSE(w.cmdMore(1)->property("Shown").toBool());
}

// When archiving fails the box still has to shrink, but the newest lines must survive.
TEST_F(SinkTest, AnArchiveThatCannotBeWrittenKeepsTheNewerHalf) {
    messagecentre::Folders().Log = folder("Logs") + "file/";
    // An ordinary file takes the name that the log folder needs, so no file can be created beneath
    // it.
    QFile blocker(folder("Logs") + "file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    frmMessageWindow& w = window();
    QString text;
    for (int i = 0; i < 1000; ++i) {
        // Each line has 60 characters. With 999 breaks counted as two, the trimmed text measures
        // 1000 * 60 + 1998 = 61998, just over the limit.
        text += QStringLiteral("line %1 ").arg(i, 4, 10, QChar('0')) + QString(50, 'z') + '\n';
    }
    w.Log_txt(4)->setPlainText(text.trimmed());
    ASSERT_GT(w.BoxLength(4), 60000);
    w.RespLogMessages("   Pelk : next", 4);
    const QString left = w.Log_txt(4)->toPlainText();
    EXPECT_FALSE(left.contains("line 0000"));
    EXPECT_TRUE(left.contains("line 0999"));
    EXPECT_TRUE(left.endsWith("   Pelk : next"));
    // Half of 61998 is about 31000, and the new line adds little, so 40000 leaves room for a cut
    // at a line boundary.
    EXPECT_LT(w.BoxLength(4), 40000);
    EXPECT_EQ(logged().filter("could not be written").size(), 1);
}

TEST_F(SinkTest, DayFilesTakeTheLogAndTheAlertTabsOnly) {
    frmMessageWindow& w = window();
    // Spaces, dots and a backslash stand in the name to show that only a harmless remainder
    // reaches the file name.
    session::Session().Logon.UserName = QStringLiteral(" ..\\evil ");
    w.RespLogMessages("    Exch : confirmed", 0);
    w.RespLogMessages("hidden box", 2);
    w.RespLogMessages(R"(   Pelk : Order "A" sent)", 4);
    const QString day = QDate::currentDate().toString("ddMMyyyy");
    // The typed name cannot lead the file out of its folder.
    const QStringList files = QDir(folder("Msg")).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("PelkMess_"));
    EXPECT_TRUE(files.first().endsWith("evil" + day + ".txt"));
    const QString text = fileText(folder("Msg") + files.first());
    // Three messages but one record: tabs 0 and 2 file nothing here, and tab 4 files its own.
    EXPECT_EQ(text.count("\r\n"), 1);
    EXPECT_TRUE(text.startsWith('"'));
    // Quotes inside a text are filed as they stand, neither doubled nor escaped.
    EXPECT_TRUE(text.endsWith(R"(   Pelk : Order "A" sent")"
                              "\r\n"));
    // An alert-tab text is logged and filed only while it is an order message.
    session::Flags().IsOrderMessage = false;
    w.RespLogMessages("Alert Details : pop only", 3);
    EXPECT_TRUE(w.Log_txt(3)->toPlainText().isEmpty());
    EXPECT_FALSE(QFile::exists(folder("Stats") + "AlertMess.txt"));
    session::Flags().IsOrderMessage = true;
    w.RespLogMessages("Alert Details : logged", 3);
    w.RespLogMessages("Error: alert failed", 3);
    // On this tab an ordinary text gains one leading space, while an error gets the longer prefix.
    EXPECT_EQ(AfterStamp(Line(w.Log_txt(3), 0)), " Alert Details : logged");
    EXPECT_EQ(AfterStamp(Line(w.Log_txt(3), 1)), "   Pelk : Error: alert failed");
    EXPECT_TRUE(w.ErrorShown);
    EXPECT_EQ(fileText(folder("Stats") + "AlertMess.txt").count("\r\n"), 2);
}

// Covers a file that ends in half a record, a disk that fills up, and the recovery, all on the
// same day file.
TEST_F(SinkTest, AFullDiskFilesWholeRecordsOnlyAndTellsTheDealerOnce) {
    frmMessageWindow& w = window();
    session::Session().Logon.UserName = QStringLiteral("DEALER1");
    const QString day = messagecentre::files::LocalPath(
        messagecentre::files::DayMessageFile("DEALER1", QDate::currentDate()));
    // The last session stopped in the middle of a record.
    QDir().mkpath(QFileInfo(day).path());
    {
        QFile torn(day);
        ASSERT_TRUE(torn.open(QIODevice::WriteOnly));
        // The second record lacks its closing quote and CR LF, which marks it as torn.
        torn.write("\"10/10/2026 10:00:00first\"\r\n\"10/10/2026 10:00:01Order Conf");
    }
    w.RespLogMessages("   Pelk : opened", 4);
    QString text = fileText(day);
    EXPECT_TRUE(text.startsWith("\"10/10/2026 10:00:00first\"\r\n\""));
    EXPECT_TRUE(text.endsWith("   Pelk : opened\"\r\n"));
    // One line end belongs to the old whole record and one to the new; the torn piece does not get
    // its own.
    EXPECT_EQ(text.count("\r\n"), 2);
    EXPECT_EQ(logged().filter("torn record").size(), 1);

    const qint64 before = QFileInfo(day).size();
    {
        // Room for half a record more.
        pelk::testing::DiskFull full(static_cast<rlim_t>(before + 30));
        for (int i = 0; i < 4; ++i) {
            w.RespLogMessages(QStringLiteral("    Exch : Order %1 Confirmed BUY 100 ACC").arg(i),
                              4);
        }
        // Gives queued work, such as a prompt, its turn before the prompts are counted.
        QCoreApplication::processEvents();
    }
    // An unchanged size means that no part of a failed record stayed in the file.
    EXPECT_EQ(QFileInfo(day).size(), before);
    // The lines stay in the box; the dealer hears of it once; each lost line is journalled.
    EXPECT_TRUE(w.Log_txt(4)->toPlainText().contains("Order 3 Confirmed"));
    ASSERT_EQ(prompt_->messageTexts().size(), 1);
    EXPECT_TRUE(prompt_->messageTexts().first().contains("could not be written"));
    EXPECT_EQ(logged().filter("not filed").size(), 4);
    EXPECT_TRUE(logged().filter("not filed").last().contains("Order 3 Confirmed"));

    w.RespLogMessages("    Exch : Order 4 Confirmed", 4);
    text = fileText(day);
    // The three are the old record, the opening line and order 4; orders 0 to 3 are not filed
    // later.
    EXPECT_EQ(text.count("\r\n"), 3);
    EXPECT_TRUE(text.endsWith("Order 4 Confirmed\"\r\n"));
    EXPECT_EQ(logged().filter("written again").size(), 1);
    QCoreApplication::processEvents();
    // Recovery is journalled but does not prompt the dealer again.
    EXPECT_EQ(prompt_->messageTexts().size(), 1);
}

// Tab 7 has no box, as the boxes run from 0 to 4, yet the status, the disconnect count and the
// blink timer must still react.
TEST_F(SinkTest, ATabOutsideTheStripShowsNothingButRunsTheReactions) {
    centretest::MainWindow& main = make<centretest::MainWindow>();
    frmMessageWindow& w = window();
    w.RespLogMessages("    Pelk : Channel Disconnected.. (Trying to Reconnect)", 7);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(w.Log_txt(i)->toPlainText().isEmpty());
    }
    EXPECT_EQ(main.status->text(), "CLOSED");
    EXPECT_EQ(messagecentre::State().DisconnectCount, 1);
    EXPECT_TRUE(w.Timer1().isActive());
}

TEST_F(SinkTest, TheFreeFunctionAndTheRoadsHookReachTheWindow) {
    // Must come before the Write below, which reaches the window through the hook installed here.
    messagecentre::InstallMessageCentre();
    messagecentre::RespLogMessages("   Pelk : one", 4, 99);
    notification::MessageSink::Write("   Pelk : two", 4);
    EXPECT_EQ(window().Log_txt(4)->document()->blockCount(), 2);
    // The hook is shared by the whole process, so an empty one is put in its place for the tests
    // that follow.
    notification::MessageSink::Install({});
}

}  // namespace
