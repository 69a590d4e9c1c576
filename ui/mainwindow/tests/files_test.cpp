/*
 * Tests the file, number-parsing, text-check, depth-tab and text-box helpers behind the main
 * window. The plain tests call the helpers directly, with temporary directories for real files.
 * The fixture tests click menu items by name on main_ and read the outcome from the recorded
 * prompts, the tab bar or the error report. Prompt answers are set before the click that uses
 * them, because the dialog is answered while the click runs.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTemporaryDir>

#include "MainWindowFixture.h"
#include "core/err/HuntERR31.h"
#include "core/forms/VbForm.h"
#include "depth/frmStkQt.h"
#include "pelk/dispatcher/client.h"
#include "pelk/records/orders.h"

namespace {

using mainwindow_testing::MainWindowTest;
using mdlMainGenericCode::FitsInType;
using mdlMainGenericCode::HasInvalidChars;
using mdlMainGenericCode::RenameFiles;

// ASSERT_TRUE needs a function returning void. On failure it leaves just this helper, and the
// calling test carries on.
void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(RenameFiles, NumbersTheLiveFileOneAboveTheHighest) {
    struct Case {
        QStringList present;
        // Number expected back through the reference argument: highest existing suffix plus one,
        // even when there is no live file to rename.
        int16_t count;
        QStringList after;
    };
    // With .003 present, the live file becomes .004 and count is 4. With .002 but no
    // DebugData.log, count is 3 and the directory stays as it was.
    const std::vector<Case> cases = {
        {{}, 1, {}},
        {{"DebugData.log"}, 1, {"DebugData.log.001"}},
        {{"DebugData.log", "DebugData.log.001"}, 2, {"DebugData.log.001", "DebugData.log.002"}},
        // A gap left by a deleted copy: the next number is still above the highest.
        {{"DebugData.log", "DebugData.log.003"}, 4, {"DebugData.log.003", "DebugData.log.004"}},
        {{"DebugData.log.002", "Other.log"}, 3, {"DebugData.log.002", "Other.log"}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        for (const QString& f : c.present) {
            Touch(dir.filePath(f));
        }
        int16_t count = 0;
        RenameFiles(dir.path(), "DebugData.log", "000", "DebugData.log.*", count);
        EXPECT_EQ(count, c.count) << c.present.join(',').toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), c.after);
    }
}

TEST(FitsInType, ThirtyTwoBitTargets) {
    struct Case {
        const char* text;
        bool fits;
        int32_t value;
    };
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int
    // before the minus sign is applied.
    for (const Case& c : std::vector<Case>{{"2147483647", true, 2147483647},
                                           {"2147483648", false, 0},
                                           {"-2147483648", true, -2147483647 - 1},
                                           {"", false, 0},
                                           {"12a", false, 0},
                                           {"12.5", true, 12},
                                           {" 42 ", true, 42}}) {
        // Refused texts expect 0, the value target starts with. "12.5" is accepted and arrives as
        // 12.
        int32_t target = 0;
        EXPECT_EQ(FitsInType(target, QString::fromLatin1(c.text)), c.fits) << c.text;
        EXPECT_EQ(target, c.value) << c.text;
    }
}

TEST(HasInvalidChars, LettersDigitsAndWhatTheCallerAllows) {
    // True means a disallowed character was found. The second argument admits the dot and the
    // third the space; the hyphen is refused even with both set.
    EXPECT_TRUE(HasInvalidChars("Dark-Blue", true, true));
    EXPECT_FALSE(HasInvalidChars("Dark Blue 2.0", true, true));
    EXPECT_TRUE(HasInvalidChars("Dark Blue", true, false));
    EXPECT_TRUE(HasInvalidChars("v1.0", false, true));
    // A backspace, character 8, passes even with both allowances off.
    EXPECT_FALSE(HasInvalidChars(QString("ab") + QChar(8), false, false));
    // The sense is reversed here: true means the text is acceptable.
    EXPECT_TRUE(mdlMainGenericCode::SpecialCharValidation("trades_27-12@desk"));
    EXPECT_FALSE(mdlMainGenericCode::SpecialCharValidation("my trades"));
    EXPECT_FALSE(mdlMainGenericCode::SpecialCharValidation("../x"));
}

// A trade cache on the bus: writes the file it is asked for.
int32_t WriteBackup(const char16_t*, const char16_t*, void* data, intptr_t) {
    const auto* rec = static_cast<const pelk::records::TradeBackupRec*>(data);
    // FilePath is UTF-16 and is read up to its terminating null.
    QFile f(QString::fromUtf16(rec->FilePath));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("T1,RELIANCE,Buy\n");
    }
    return 0;
}

class BackupTest : public MainWindowTest {};

TEST_F(BackupTest, SavedOnlyWhenACacheWroteTheFileNow) {
    QTemporaryDir dir;
    const QString path = dir.filePath("trades.csv");
    // No cache took the request.
    prompt_.answerSaveFile(path);
    main_->Click("miBackupTrades");
    // The save dialog is the first call and the message box the second. With no subscriber nothing
    // creates the file, so the message is the critical one.
    ASSERT_EQ(prompt_.calls().size(), 2u);
    EXPECT_EQ(prompt_.calls()[0].title, "Select Path and file name to save Trades");
    EXPECT_EQ(prompt_.calls()[1].text, "Trades could not be saved in " + path);
    EXPECT_EQ(prompt_.calls()[1].title, "Pelk Workstation");
    EXPECT_EQ(prompt_.calls()[1].icon, prompt::Icon::Critical);

    pelk::bus::Client bus;
    const int32_t id = 0x0EE00;
    ASSERT_EQ(bus.Subscribe(id, "BACKUPTRD", "BACKUPTRD", &WriteBackup), 0);
    prompt_.answerSaveFile(path);
    main_->Click("miBackupTrades");
    EXPECT_EQ(prompt_.calls().back().text, "File Saved in " + path);
    EXPECT_EQ(prompt_.calls().back().icon, prompt::Icon::Information);
    // The dialog's file name is empty again once the save is done.
    EXPECT_TRUE(main_->cdlBackup().FileName.isEmpty());

    // A cancelled dialog sends nothing.
    const size_t before = prompt_.calls().size();
    // nullopt stands for a cancelled dialog. The count then grows by one, for the dialog itself,
    // with no message box after it.
    prompt_.answerSaveFile(std::nullopt);
    main_->Click("miBackupTrades");
    EXPECT_EQ(prompt_.calls().size(), before + 1);
    bus.UnSubscribe(id, "BACKUPTRD", "BACKUPTRD");
}

class DepthTabsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        depth_ = &forms::FormRegistry::Get<frmStkQt>();
        depth_->ensureLoaded();
        // Bounds 0 to 1 make slot 1 valid for the handle stored next; MakeCurrent then selects
        // that same index.
        session::Session().DepthWindowHandles.ReDim(0, 1);
        session::Session().DepthWindowHandles(1) = depth_->hWnd();
        frmStkQt::MakeCurrent(1);
    }
    QTabBar& tabs() const { return depth_->tabStkQt(); }
    // Labels run from 1 to count, so after a removal they still tell which original tabs are left.
    // selected is 1-based, unlike QTabBar's own index.
    void Tabs(int count, int selected) {
        // Set up as the test needs them, without the window's own clicks.
        const QSignalBlocker quiet(&tabs());
        while (tabs().count() > 0) {
            tabs().removeTab(0);
        }
        for (int i = 1; i <= count; ++i) {
            tabs().addTab(QString::number(i));
        }
        tabs().setCurrentIndex(selected - 1);
    }
    // Gives the labels and the 1-based selection, such as "1,2,4,5 @2". An empty bar has current
    // index -1 and so reads @0.
    QString State() const {
        QStringList names;
        for (int i = 0; i < tabs().count(); ++i) {
            names << tabs().tabText(i);
        }
        return names.join(',') + " @" + QString::number(tabs().currentIndex() + 1);
    }
    frmStkQt* depth_ = nullptr;
};

TEST_F(DepthTabsTest, TheTabSelectedAfterARemoval) {
    struct Case {
        int count, selected;
        const char* after;
    };
    // The selection moves to the tab before the removed one, but not below the first. Removing 3
    // of 5 selects position 2; removing 1 of 5 stays at position 1, which now holds the tab
    // labelled 2.
    for (const Case& c : std::vector<Case>{
             {5, 3, "1,2,4,5 @2"}, {5, 1, "2,3,4,5 @1"}, {2, 2, "1 @1"}, {5, 5, "1,2,3,4 @4"}}) {
        Tabs(c.count, c.selected);
        main_->Click("mnuRemove");
        EXPECT_EQ(State(), c.after) << c.count << "/" << c.selected;
    }
    // The only tab: removed, and selecting tab 0 fails as reported.
    Tabs(1, 1);
    main_->Click("mnuTabRemove");
    // The count of 0 shows that the removal took effect even though the selection after it failed.
    EXPECT_EQ(tabs().count(), 0);
    EXPECT_TRUE(err::ReportText().contains("mdlMainGenericCode.fnmnuRemoveTab  "));
}

TEST_F(DepthTabsTest, RemoveAllKeepsTheFirstTabOnYes) {
    Tabs(4, 3);
    prompt_.answerMessage(prompt::vbNo);
    main_->Click("mnuRemoveAll");
    EXPECT_EQ(State(), "1,2,3,4 @3");
    EXPECT_EQ(prompt_.calls().back().text, "Are you sure, do you want to remove all the Symbols.");
    EXPECT_EQ(prompt_.calls().back().title, "Settings Alert");
    // No left all four tabs in place, so the second menu item starts from the same state.
    prompt_.answerMessage(prompt::vbYes);
    main_->Click("mnuTabRemoveAll");
    EXPECT_EQ(State(), "1 @1");
}

class frmDetailsStandIn : public forms::VbForm {
public:
    frmDetailsStandIn() : VbForm(QStringLiteral("frmDetails")) {
        for (const char* name : {"edtSymbol", "edtPrice", "edtHidden", "edtOff", "txtNote"}) {
            // The form as parent owns the box and lets findChild reach it by object name.
            auto* box = new QLineEdit(QStringLiteral("x"), this);
            box->setObjectName(QString::fromLatin1(name));
        }
    }
};

TEST_F(BackupTest, ClearTextBoxesEmptiesOnlyVisibleEnabledBoxesOfThePrefix) {
    auto& w = forms::FormRegistry::Get<frmDetailsStandIn>();
    // A child widget counts as visible only once its window is shown, so this comes before the
    // clearing.
    w.Show();
    w.widget()->findChild<QLineEdit*>("edtHidden")->hide();
    w.widget()->findChild<QLineEdit*>("edtOff")->setEnabled(false);
    xBoarder::ClearTextBoxes(w, "edt");
    QStringList texts;
    for (const char* name : {"edtSymbol", "edtPrice", "edtHidden", "edtOff", "txtNote"}) {
        texts << w.widget()->findChild<QLineEdit*>(name)->text();
    }
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    // edtHidden and edtOff match the prefix but keep their text; txtNote fails on the prefix
    // alone.
    EXPECT_EQ(texts, (QStringList{"", "", "x", "x", "x"}));
}

}  // namespace
