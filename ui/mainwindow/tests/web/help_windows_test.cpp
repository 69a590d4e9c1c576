/*
 * Checks the three help windows of the main window: the shortcut list, the about box and the
 * workspace help. The shortcut list is read from a ShortCut.csv that a test writes to a temporary
 * configuration folder, the about box takes its texts from an installed store and the logon firm
 * name, and the workspace text depends on the session's edition. Windows are opened by menu click
 * or shown directly, then read through their grid or named labels. Texts are taken in when a
 * window loads, so a test unloads it before changing the source and opening it again.
 */
#include <gtest/gtest.h>
#include <QMdiArea>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "mainwindow/tests/MainWindowFixture.h"
#include "web/HelpWindows.h"
#include "widgets/grid/DataGrid.h"

namespace {

using mainwindow_testing::MainWindowTest;

class HelpWindowsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The session outlives the test, so its folder is kept here and put back in TearDown.
        previousFolder_ = session::Session().ConfigFolder;
        // A folder path as the program keeps it, with its closing separator.
        session::Session().ConfigFolder = QDir::toNativeSeparators(dir_.path()) + "/";
    }
    void TearDown() override {
        session::Session().ConfigFolder = previousFolder_;
        MainWindowTest::TearDown();
    }
    // Opened without text mode, so the line ends reach the file exactly as given. A second call
    // replaces the old content.
    void WriteShortcuts(const QByteArray& text) {
        QFile file(dir_.filePath("ShortCut.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Showing the window loads the file. Each record comes back as its first two columns joined by
    // a bar, such as "Buy Order|F1".
    QStringList Rows() {
        auto& window = forms::FormRegistry::Get<frmShortCutHelp>();
        window.Show();
        const grid::MemTable& table = window.grdThis()->table();
        QStringList rows;
        for (int r = 0; r < table.recordCount(); ++r) {
            rows << table.value(r, 0).toString() + "|" + table.value(r, 1).toString();
        }
        return rows;
    }
    QTemporaryDir dir_;
    QString previousFolder_;
};

TEST_F(HelpWindowsTest, ShortcutFileLinesBecomeRows) {
    WriteShortcuts(
        "Option,Short Cut\r\n"
        "Buy Order, F1 \r\n"
        "\r\n"
        "\n"
        "no comma here\r\n"
        "Sell Order,F2,ignored\r\n"
        ",Ctrl+Q\r\n"
        "Market Watch,Ctrl+M");
    // The heading line is an ordinary row. Blanks around a field are cut, empty lines and lines
    // without a comma are dropped, and a third field is ignored. An empty first field is kept, and
    // the last line counts without a line end.
    EXPECT_EQ(Rows(), (QStringList{"Option|Short Cut", "Buy Order|F1", "Sell Order|F2", "|Ctrl+Q",
                                   "Market Watch|Ctrl+M"}));
    EXPECT_EQ(forms::FormRegistry::Get<frmShortCutHelp>().Caption(), "ShortCut Keys");
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());

    // Read anew at each load.
    forms::FormRegistry::Get<frmShortCutHelp>().unloadForm();
    WriteShortcuts("Quit,Ctrl+Q\r\n");
    EXPECT_EQ(Rows(), QStringList{"Quit|Ctrl+Q"});
}

TEST_F(HelpWindowsTest, AMissingShortcutFileSaysSoAndLeavesTheListEmpty) {
    main_->Click("mniShortcut");
    EXPECT_EQ(prompt_.messageTexts(), QStringList{"Help file not found."});
    EXPECT_EQ(prompt_.calls().back().title, "Pelk Kvo Failed");
    auto& window = forms::FormRegistry::Get<frmShortCutHelp>();
    // The message does not stop the window from opening; it comes up with no rows.
    EXPECT_TRUE(window.Visible());
    EXPECT_EQ(window.grdThis()->table().recordCount(), 0);
}

class AboutStore : public mainwindow_testing::FakeStore {
public:
    // Entry 1 is the mail address and entry 5 the firm name, both ended by the character 1; any
    // other entry is a blank.
    QString EditionText(int32_t n) override {
        return n == 1   ? QStringLiteral("help@broker.example.org \x01")
               : n == 5 ? QStringLiteral("Broker\x01")
                        : QStringLiteral(" ");
    }
};

TEST_F(HelpWindowsTest, AboutShowsFirmVersionAndMailLink) {
    AboutStore store;
    // InstallStore returns the store it replaces. That one is kept until the end, because the
    // stores made here live only as long as the test.
    web::SessionStore* previous = web::InstallStore(&store);
    main_->Click("miAbout");
    auto& about = forms::FormRegistry::Get<frmAbout>();
    EXPECT_TRUE(about.Visible());
    EXPECT_EQ(about.Caption(), "About Pelk Kvo");
    auto text = [&](const char* name) {
        return about.findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(text("lblTitle2"), "[Broker]");
    // The label loses both the end character and the blank before it.
    EXPECT_EQ(text("lblLink"), "help@broker.example.org");
    EXPECT_TRUE(text("lblVersion").startsWith("Version : "));
    // "Version : " is ten characters long, so mid(10) leaves just the three numbers.
    EXPECT_TRUE(text("lblVersion").mid(10).contains(QRegularExpression("^\\d+\\.\\d+\\.\\d+$")));
    about.lblLink_Click();
    // The trailing blank of the address stays in the link.
    EXPECT_EQ(opened_, QStringList{"mailto:help@broker.example.org ?subject=Clarifications&body="
                                   "Enter%20Your%20Queries%20%20%20"});
    about.unloadForm();

    // The logon firm name goes before the edition's and is trimmed: "  Firm Ltd " is shown as
    // "[Firm Ltd]".
    mdlMainGenericCode::State().LogonFirmName = "  Firm Ltd ";
    main_->Click("miAbout");
    EXPECT_EQ(forms::FormRegistry::Get<frmAbout>().findChild<QLabel*>("lblTitle2")->text(),
              "[Firm Ltd]");
    forms::FormRegistry::Get<frmAbout>().unloadForm();

    // A store that hands the text out without its terminator keeps the whole address.
    class PlainStore : public mainwindow_testing::FakeStore {
    public:
        QString EditionText(int32_t n) override {
            return n == 1 ? QStringLiteral("desk@ulvan.example") : QStringLiteral(" ");
        }
    } plain;
    // The return value is not kept here: it would be the first test store, while previous must go
    // on holding the one to restore.
    web::InstallStore(&plain);
    // Neither a firm name nor the edition's: no empty brackets under the title.
    mdlMainGenericCode::State().LogonFirmName.clear();
    main_->Click("miAbout");
    EXPECT_EQ(forms::FormRegistry::Get<frmAbout>().findChild<QLabel*>("lblTitle2")->text(), "");
    EXPECT_EQ(forms::FormRegistry::Get<frmAbout>().findChild<QLabel*>("lblLink")->text(),
              "desk@ulvan.example");
    // Drops the link opened earlier, so that exactly one is expected after the click.
    opened_.clear();
    forms::FormRegistry::Get<frmAbout>().lblLink_Click();
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_TRUE(opened_[0].startsWith("mailto:desk@ulvan.example?subject="))
        << opened_[0].toStdString();
    web::InstallStore(previous);
}

TEST_F(HelpWindowsTest, WorkspaceTextByEdition) {
    const QStringList four = frmAboutWorkSpace::WorkSpaceText(4).split("\r\n");
    const QStringList other = frmAboutWorkSpace::WorkSpaceText(1).split("\r\n");
    // Edition 4 has one line more than the other text, so the same index can hold different
    // entries, as index 5 shows.
    EXPECT_EQ(four.size(), 29);
    EXPECT_EQ(other.size(), 28);
    EXPECT_EQ(four[5], "   2. BBO Depth");
    EXPECT_EQ(other[5], "   2. Normal Order Book");
    EXPECT_EQ(four[11], "   8. Instrument Details");
    EXPECT_EQ(other[14], "   1. Local - Blotter ");
    EXPECT_EQ(four.last(),
              "Remaining screens and forms are not provided with work space support. ");
    // A closing line break would also add an empty last item to the split and so raise the counts
    // above.
    EXPECT_FALSE(frmAboutWorkSpace::WorkSpaceText(1).endsWith("\r\n"));

    session::Session().Edition = 4;
    main_->Click("miAboutWorkSpace");
    auto& window = forms::FormRegistry::Get<frmAboutWorkSpace>();
    // The text box hands its lines back with a plain line feed, so the expected text is converted
    // before comparing.
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("rtbAboutWorkSpace")->toPlainText(),
              frmAboutWorkSpace::WorkSpaceText(4).replace("\r\n", "\n"));
    // Whole, inside the workspace.
    QMdiArea* area = main_->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    QWidget* frame = window.container();
    // The frame must lie between the left edge and the right edge of the visible workspace.
    EXPECT_GE(frame->x(), 0);
    EXPECT_LE(frame->x() + frame->width(), area->viewport()->width());
}

}  // namespace
