/*
 * Checks how a workspace is written to disk and read back. The plain tests cover the text rules:
 * how a line splits into fields, how a field is escaped and how a file is cut into lines. The
 * fixture's tests show real windows, save them and split the saved lines again, which holds writer
 * and reader to one format. The session's workspace record, the open-watch count and the MDI area
 * are shared by the process, so they are set before each test, and the windows are destroyed while
 * the area is still in place.
 */
#include <QFile>
#include <QMdiArea>
#include <QRegularExpression>
#include <QTabBar>

#include "WorkspaceFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/vb/modStrings.h"
#include "depth/DepthServices.h"
#include "depth/frmStkQt.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/MainState.h"
#include "watch/frmMW.h"
#include "workspace/WorkSpaceFiles.h"

namespace {

using workspace::SplitWorkSpaceLine;

// A last field that no comma closes keeps this character at its end, so the expected values below
// carry it.
const QChar kEnd = modStrings::kTerminator;

// A depth feed without data, so that depth windows can open with no server. It installs itself
// when made and puts the earlier feed back when destroyed.
class QuietDepths final : public depth::DepthFeed {
public:
    QuietDepths() { previous_ = depth::InstallFeed(this); }
    ~QuietDepths() override { depth::InstallFeed(previous_); }
    int32_t Pull(int32_t, depth::PulledDepth&, int32_t& status) override {
        // Reports a status of -1 along with a count of 0, and leaves the caller's depth untouched.
        status = -1;
        return 0;
    }
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }

private:
    depth::DepthFeed* previous_ = nullptr;
};

// The feed is declared before the area, so it is installed first and outlives the area when the
// members are destroyed in reverse order.
class WorkSpaceFiles : public wstest::WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // Clears the current number and the loaded flags that an earlier test may have left.
        session::WorkSpace() = {};
        frmMW::ResetOpenWatchCount();
        area_.resize(1024, 700);
        // A Qt child widget is not visible until its parents are, and the save keeps only visible
        // windows.
        area_.show();
        forms::FormRegistry::SetMdiArea(&area_);
    }
    void TearDown() override {
        // Depth windows go first, then the other forms, and the area is taken away last because
        // the forms live in it.
        frmStkQt::ResetForTests();
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetMdiArea(nullptr);
        WorkspaceTest::TearDown();
    }
    // The file is flushed and closed when f goes out of scope, so a test can read it straight
    // after the call.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) {
        QFile f(dir.path() + "/" + name);
        // A missing file and an empty one look the same here; tests that need to tell them apart
        // ask QFile::exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QuietDepths depths_;
    QMdiArea area_;
};

TEST(WorkSpaceLines, ReadingRuleAndEscaping) {
    // A closing comma starts one more, blank field, so a,b, gives three fields while a,b gives two
    // with the end marker on b. Blanks around a field are trimmed, and a backslash before a comma
    // keeps it in the field, so x\,y is one field.
    struct Case {
        QString line;
        QStringList fields;
    } cases[] = {
        {"a,b", {"a", QString("b") + kEnd}},
        {"a,b,", {"a", "b", ""}},
        {"", {""}},
        {"only", {QString("only") + kEnd}},
        {" 3 , frmMW ,x\\,y,", {"3", "frmMW", "x,y", ""}},
        // Blanks right before the end marker are not trimmed away.
        {"a,  b  ", {"a", QString("b  ") + kEnd}},
        {"3, frmStkQt, 1, 2,C,K, T,A|NR, , ",
         {"3", "frmStkQt", "1", "2", "C", "K", "T", "A|NR", "", QString(kEnd)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitWorkSpaceLine(c.line), c.fields) << c.line.toStdString();
    }
    // What the writer escapes comes back whole and in its own field.
    for (const QString& value : {QString("My, Watch"), QString("C:\\"), QString("a\\,b"),
                                 QString("two\r\nlines"), QString("plain")}) {
        // The value sits between two known fields: 1, the value, next and the blank after the last
        // comma make four. A comma that was not escaped would make five.
        const QStringList back =
            SplitWorkSpaceLine("1," + workspace::EscapeField(value) + ",next,");
        ASSERT_EQ(back.size(), 4) << value.toStdString();
        // A line break inside a value would split the record in two, so each of its two characters
        // is written as a blank.
        EXPECT_EQ(back[1], QString(value).replace("\r\n", "  ")) << value.toStdString();
        EXPECT_EQ(back[2], "next");
    }
    // The number is taken from the leading digits, so 3x is workspace 3. Text with none gives 0.
    EXPECT_EQ(workspace::LineWorkSpace(SplitWorkSpaceLine("3x, frmMW,")), 3);
    EXPECT_EQ(workspace::LineWorkSpace(SplitWorkSpaceLine("x, frmMW,")), 0);
}

TEST(WorkSpaceLines, AFileIsCutIntoLinesWithinItsBounds) {
    using workspace::WorkSpaceFileLines;
    // The flag decides about a last line with no line break: true keeps b, false drops it.
    EXPECT_EQ(WorkSpaceFileLines("a\r\nb", true), (QStringList{"a", "b"}));
    EXPECT_EQ(WorkSpaceFileLines("a\r\nb", false), (QStringList{"a"}));
    // A file whose lines end CR CR LF reads as the program's own.
    EXPECT_EQ(WorkSpaceFileLines("1, frmMW, 0, 0\r\r\n2\r\r\n", true),
              (QStringList{"1, frmMW, 0, 0", "2"}));
    // Each break ends a line and starts none after the last, so two breaks make two blank lines,
    // not three.
    EXPECT_EQ(WorkSpaceFileLines("\n\n", true), (QStringList{"", ""}));
    EXPECT_TRUE(WorkSpaceFileLines("", true).isEmpty());
    // Past its bounds only the start of a file is read, in whole lines.
    QByteArray many;
    for (int i = 0; i < workspace::kMaxWorkSpaceLines + 10; ++i) {
        many += "1, frmMW, 0, 0,x,\r\n";
    }
    EXPECT_EQ(WorkSpaceFileLines(many, true).size(), workspace::kMaxWorkSpaceLines);
    // The long line and its break take up the bound less 2, so just the first two letters of the
    // second line fit. That part line is dropped although the flag asks to keep an unended one.
    QByteArray large(workspace::kMaxWorkSpaceFileBytes - 3, 'x');
    large += "\nsecond line past the bound\n";
    const QStringList cut = WorkSpaceFileLines(large, true);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut[0].size(), workspace::kMaxWorkSpaceFileBytes - 3);
}

TEST_F(WorkSpaceFiles, SavedWindowsReadBackField_by_field) {
    frmMW& watch = openWatch("Banks", "Night");
    watch.Show();
    // Move takes left before top, but the line is written top first, so this watch is saved as
    // 1215, 0.
    watch.Move(0, 1215, 9600, 3600);
    QString board = "NR";
    frmStkQt* depth = frmStkQt::GETSYMBOLCODE("ABC", "K1001", 0, "NSE", "", "EQUITY", board);
    ASSERT_NE(depth, nullptr);
    depth->setCurrThemeName("Night");
    depth->tabStkQt().addTab("XYZ");
    depth->tabStkQt().setTabData(1, "NR");
    // Qt shows a doubled ampersand as a single one. The saved field keeps the tab's text as it
    // stands, with both.
    depth->tabStkQt().addTab("A&&B");
    depth->tabStkQt().setTabData(2, "BL");
    depth->Move(3600, 4830);
    auto& messages = forms::FormRegistry::Get<frmMessageWindow>();
    messages.Show();
    messages.setCaption("Message, Window");
    messages.Move(0, 8580, 15360, 2595);
    // A hidden window of a listed kind is not written.
    QString second = "NR";
    frmStkQt* hidden = frmStkQt::GETSYMBOLCODE("DEF", "K2002", 0, "NSE", "", "EQUITY", second);
    ASSERT_NE(hidden, nullptr);
    hidden->Hide();

    ASSERT_TRUE(workspace::fnSaveWorkSpace(3));
    const QByteArray bytes = read("TworkSpace3.txt");
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("K2002"));
    const QStringList lines = QString::fromLatin1(bytes).split("\r\n", Qt::SkipEmptyParts);
    // Four windows were opened; the hidden one leaves three lines.
    ASSERT_EQ(lines.size(), 3) << bytes.toStdString();

    const QStringList w = SplitWorkSpaceLine(lines[0]);
    EXPECT_TRUE(lines[0].startsWith("3, frmMW, 1215, 0,My Watch :: Banks :: [Night] - "));
    EXPECT_TRUE(lines[0].endsWith(",,9600,3600,"));
    // Number, kind, top, left, caption, a blank, width, height and the blank after the closing
    // comma.
    ASSERT_EQ(w.size(), 9);
    EXPECT_EQ(w[8], "");

    const QStringList d = SplitWorkSpaceLine(lines[1]);
    // Seven fixed fields, one for each of the three tabs and two blanks. No comma closes the last
    // blank, so it reads as the end marker alone.
    ASSERT_EQ(d.size(), 12) << lines[1].toStdString();
    EXPECT_EQ(d[1], "frmStkQt");
    EXPECT_EQ(d[2], "4830");
    EXPECT_EQ(d[3], "3600");
    EXPECT_EQ(d[4], depth->Caption());
    EXPECT_EQ(d[5], "K1001");
    EXPECT_EQ(d[6], "Night");
    EXPECT_EQ(d.mid(7, 3),
              (QStringList{"ABC|" + depth->tabStkQt().tabData(0).toString(), "XYZ|NR", "A&&B|BL"}));
    EXPECT_EQ(d[10], "");
    EXPECT_EQ(d[11], QString(kEnd));

    const QStringList m = SplitWorkSpaceLine(lines[2]);
    // The caption's own comma is escaped, so the width still falls in field 6.
    EXPECT_EQ(lines[2], "3, frmMessageWindow, 8580, 0,Message\\, Window,,15360,2595,");
    EXPECT_EQ(m[4], "Message, Window");
    EXPECT_EQ(m[6], "15360");

    // Nothing visible that a workspace keeps: an empty file.
    watch.Hide();
    depth->Hide();
    messages.Hide();
    // Saving again replaces the old lines instead of keeping the last good file.
    ASSERT_TRUE(workspace::fnSaveWorkSpace(3));
    EXPECT_TRUE(read("TworkSpace3.txt").isEmpty());
}

TEST_F(WorkSpaceFiles, LastWorkSpaceNumber) {
    struct Case {
        const char* file;  // null: no WS.txt
        // The current number is set to 1 before each read, so an expected 1 can mean that it was
        // left alone. The last usable line wins: 4 after 2, and 3 when bad follows it. 9 is not
        // accepted.
        int expected;
    } cases[] = {{nullptr, 1}, {"2\r\n4\r\n", 4}, {"3\r\nbad\r\n", 3}, {"9\r\n", 1}, {"", 1}};
    for (const Case& c : cases) {
        // Removed first, so the row without a file cannot read the previous row's.
        QFile::remove(dir.path() + "/WS.txt");
        if (c.file != nullptr) {
            write("WS.txt", c.file);
        }
        session::WorkSpace().CurrentWorkSpace = 1;
        workspace::fngetLastWorkSpace();
        EXPECT_EQ(session::WorkSpace().CurrentWorkSpace, c.expected) << (c.file ? c.file : "-");
    }
    session::WorkSpace().CurrentWorkSpace = 4;
    // Besides noting the number, this saves the workspace itself under that number.
    workspace::fnSetLastWorkSpace();
    EXPECT_EQ(read("WS.txt"), "4\r\n");
    EXPECT_TRUE(QFile::exists(dir.path() + "/TworkSpace4.txt"));
    // With no current workspace there is nothing to go back to, so the note is removed.
    session::WorkSpace().CurrentWorkSpace = 0;
    workspace::fnSetLastWorkSpace();
    EXPECT_FALSE(QFile::exists(dir.path() + "/WS.txt"));
}

TEST_F(WorkSpaceFiles, TheThreeQueries) {
    write("TworkSpace2.txt",
          "2, frmMW, 0, 0,My Watch :: Banks :: [Night] - 1 of 30,,9600,3600,\r\n"
          "5, frmMW, 0, 0,My Watch :: Autos :: [Night] - 1 of 30,,9600,3600,\r\n"
          "2, frmMW, 0, 0,My Watch :: W1(DEFAULT) :: [Night] - 1 of 30,,9600,3600,\r\n"
          "2, frmMwBoardTemplate, 0, 0,Bulk Watch,,\r\n"
          "2, frmEQOrdBook_Split, 0, 0,Order Book,,\r\n");
    write("TworkSpace4.txt", "4, frmMW, 0, 0,My Watch :: Pharma :: [Day] - 1 of 30,,1,1,\r\n");
    // The two lines that count are Banks and W1(DEFAULT); the Autos line lies in the same file but
    // carries the number 5.
    EXPECT_EQ(workspace::CheckWSMWCount(2), 2);
    EXPECT_EQ(workspace::CheckWSMWCount(4), 1);
    EXPECT_EQ(workspace::CheckWSMWCount(1), 0);
    // The saved kind is frmEQOrdBook_Split, so a name that it begins with is enough, though case
    // must match.
    EXPECT_TRUE(workspace::CheckWorkSpaceOrdBookStatus(2, "frmEQOrdBook"));
    EXPECT_FALSE(workspace::CheckWorkSpaceOrdBookStatus(2, "frmeqordbook"));
    EXPECT_FALSE(workspace::CheckWorkSpaceOrdBookStatus(3, "frmEQOrdBook"));
    frmMW::AdjustOpenWatchCount(1);
    workspace::CheckWorkSpaceWatchState();
    // The 1 already open, 2 from workspace 2 and 1 from workspace 4 make 4.
    EXPECT_EQ(frmMW::OpenWatchCount(), 4);
}

TEST_F(WorkSpaceFiles, DebugLinesAreAppendedWholeWithTheirTime) {
    const QString file = dir.path() + "/Debug.log";
    ASSERT_TRUE(mdlGenericCodes::LogMessage("first", file));
    ASSERT_TRUE(mdlGenericCodes::LogMessage("second", file));
    const QStringList lines = QString::fromUtf8(read("Debug.log")).split("\r\n");
    // Both messages end with a line break, so the split gives a third, blank piece.
    ASSERT_EQ(lines.size(), 3);
    const QRegularExpression stamp(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{3} # )");
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" # first"));
    EXPECT_TRUE(lines[1].endsWith(" # second"));
    // The log does not create folders; a line that cannot be written is answered with false.
    EXPECT_FALSE(mdlGenericCodes::LogMessage("lost", dir.path() + "/no/such/folder/x.log"));
}

}  // namespace
