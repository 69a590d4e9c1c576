// The issue codes window: Issue.csv read line by line at each creation.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "ipo/frmIPOIssueCode.h"
#include "pelk/gen/cfg_files.h"
#include "pelk/testsupport/temp_root.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

class IssueCodes : public ::testing::Test {
protected:
    void SetUp() override {
        session::Session() = {};
        session::Session().ConfigFolder =
            QString::fromStdString(root_.path().string()) + QLatin1Char('/');
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    void write(const QByteArray& text) {
        QFile f(session::Session().ConfigFolder + "Issue.csv");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    frmIPOIssueCode& open() {
        frmIPOIssueCode& w = forms::FormRegistry::Get<frmIPOIssueCode>();
        w.Show();
        return w;
    }
    static QStringList rows(frmIPOIssueCode& w) {
        QStringList out;
        grid::MemTable& t = w.dxDBGrid11()->table();
        for (int i = 0; i < t.recordCount(); ++i) {
            out << t.value(i, 0).toString() + "=" + t.value(i, 1).toString();
        }
        return out;
    }

    pelk::testing::TempRoot root_;
    uitest::ScriptedPrompt prompt_;
};

TEST_F(IssueCodes, LinesBecomeRowsInFileOrder) {
    // A title line is a row like any other; blanks go, the description stops at a comma, an
    // empty or comma-less line is skipped, and text after the last line feed is not loaded.
    write(
        "Code,Description\r\nAB , First category \r\nNRI,Non resident, abroad\r\n\r\n"
        "nocomma\r\nABCDEFGHIJKL," +
        QByteArray(100, 'd') + "\r\nLAST,no line end");
    frmIPOIssueCode& w = open();
    EXPECT_EQ(rows(w), QStringList({"Code=Description", "AB=First category", "NRI=Non resident",
                                    "ABCDEFGHIJ=" + QString(90, 'd')}));
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

TEST_F(IssueCodes, AMissingFileSaysSoAndEscapeMakesTheNextOpeningReadAgain) {
    frmIPOIssueCode& first = open();
    EXPECT_EQ(prompt_.messageTexts(), QStringList({"Response code file not found."}));
    EXPECT_EQ(prompt_.calls().back().title, "Pelk Kvo  Failed");
    EXPECT_EQ(first.dxDBGrid11()->table().recordCount(), 0);
    QTest::keyClick(first.dxDBGrid11(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms::FormRegistry::IsFormLoaded(QStringLiteral("frmIPOIssueCode")));
    write("RII,Retail individual\r\n");
    EXPECT_EQ(rows(open()), QStringList({"RII=Retail individual"}));
}

TEST_F(IssueCodes, ScreenshotOfTheGeneratedFile) {
    for (const pelk::gen::CfgFile& file : pelk::gen::CfgFiles()) {
        if (file.name == "Issue.csv") {
            write(QByteArray::fromStdString(file.text()));
        }
    }
    frmIPOIssueCode& w = open();
    EXPECT_GE(w.dxDBGrid11()->table().recordCount(), 8);
    uitest::ProcessEventsFor(50);
    QDir().mkpath(QStringLiteral(PELK_SHOT_DIR));
    EXPECT_TRUE(w.container()->grab().save(QStringLiteral(PELK_SHOT_DIR "/frmIPOIssueCode.png")));
}

}  // namespace
