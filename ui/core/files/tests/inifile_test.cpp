/*
 * Runs files::IniFile against real files in a temporary directory. A test usually writes raw bytes
 * through the fixture, calls the reader or writer, then compares the returned values or the file's
 * exact bytes, so line endings, order and spelling are all pinned. Later steps in a test build on
 * the file that earlier ones left, so their order matters.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/files/IniFile.h"
#include "pelk/testsupport/disk_full.h"

namespace {

// gtest builds a new fixture for each test, so a name such as a.ini can recur without tests
// sharing a file.
class IniFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // Opened without the Text flag, so LF and CR LF reach the disk as given. The QFile closes on
    // return, before a reader opens the path. A failed ASSERT leaves only this helper, not the
    // calling test.
    void writeBytes(const QString& file, const QByteArray& bytes) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    QByteArray readBytes(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

TEST_F(IniFileTest, AbsentFileSectionOrKeyReadsTheDefault) {
    files::IniFile ini(path("none.ini"));
    EXPECT_EQ(ini.read("S", "k", "dflt"), QStringLiteral("dflt"));
    writeBytes(path("a.ini"), "[S]\r\nk=v\r\n");
    files::IniFile a(path("a.ini"));
    EXPECT_EQ(a.read("Other", "k", "d"), QStringLiteral("d"));
    EXPECT_EQ(a.read("S", "missing", "d"), QStringLiteral("d"));
    EXPECT_EQ(a.read("s", "K"), QStringLiteral("v"));
}

TEST_F(IniFileTest, NamesWithoutCaseFirstMatchQuotesAndBufferCut) {
    writeBytes(path("a.ini"), "[Color]\nBUY = 12411686 \nbuy=1\n[color]\nBUY=2\nq=\"x y\"\n");
    files::IniFile ini(path("a.ini"));
    EXPECT_EQ(ini.read("COLOR", "Buy"), QStringLiteral("12411686"));
    // The size counts one place more than the text returned: 5 cuts 12411686 to its first 4
    // characters.
    EXPECT_EQ(ini.read("Color", "BUY", {}, 5), QStringLiteral("1241"));
    EXPECT_EQ(ini.read("color", "q"), QStringLiteral(""));  // the first [color] section wins
    EXPECT_EQ(ini.sections(), (QStringList{"Color", "color"}));
    EXPECT_EQ(ini.keys("Color"), (QStringList{"BUY", "buy"}));
    // Positions count from 0, so 1 reaches the second key, buy=1, which a read by name never
    // returns because BUY matches first.
    EXPECT_EQ(ini.readAt("Color", 1).value_or("?"), QStringLiteral("1"));
    EXPECT_FALSE(ini.readAt("Color", 2).has_value());
}

TEST_F(IniFileTest, WritesKeepOrderLineEndingAndBytes) {
    writeBytes(path("w.ini"), "; note\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    files::IniFile ini(path("w.ini"));
    ASSERT_TRUE(ini.write("a", "X", "10"));   // replaced in place, the file's own spelling kept
    ASSERT_TRUE(ini.write("A", "new", "n"));  // appended after the section's last key
    ASSERT_TRUE(ini.write("C", "k", QString::fromLatin1("\xE9\xFE")));
    // The replaced key is spelled as the call gave it (X), while the header stays [A]. The new key
    // goes above the blank line that ends the section, and each Latin-1 character is one byte.
    EXPECT_EQ(readBytes(path("w.ini")),
              QByteArray("; note\n[A]\nX=10\ny=2\nnew=n\n\n[B]\nz=3\n[C]\nk=\xE9\xFE\n"));
    EXPECT_EQ(ini.read("C", "k"), QString::fromLatin1("\xE9\xFE"));

    ASSERT_TRUE(ini.removeKey("A", "y"));
    // Removing what is not there counts as success.
    ASSERT_TRUE(ini.removeKey("A", "absent"));
    ASSERT_TRUE(ini.removeSection("B"));
    ASSERT_TRUE(ini.removeSection("absent"));
    EXPECT_EQ(readBytes(path("w.ini")),
              QByteArray("; note\n[A]\nX=10\nnew=n\n\n[C]\nk=\xE9\xFE\n"));
}

// Lines ending CR CR LF (a file that passed a transfer adding a CR to each line) read as the
// program's own, and a write leaves them CR LF.
TEST_F(IniFileTest, DoubledCarriageReturnsReadAsTheProgramsOwn) {
    writeBytes(path("d.ini"), "[MW1]\r\r\nCols=12\r\r\nName = Main \r\r\n\r\r\n[B]\r\r\nz=3\r\r\n");
    files::IniFile ini(path("d.ini"));
    EXPECT_EQ(ini.read("MW1", "Cols"), QStringLiteral("12"));
    EXPECT_EQ(ini.read("MW1", "Name"), QStringLiteral("Main"));
    EXPECT_EQ(ini.sections(), (QStringList{"MW1", "B"}));
    EXPECT_EQ(ini.keys("B"), (QStringList{"z"}));
    EXPECT_EQ(ini.readAt("B", 0).value_or("?"), QStringLiteral("3"));
    ASSERT_TRUE(ini.write("B", "z", "4"));
    // Changing z rewrites every line's ending, but the blanks inside "Name = Main " stay.
    EXPECT_EQ(readBytes(path("d.ini")),
              QByteArray("[MW1]\r\nCols=12\r\nName = Main \r\n\r\n[B]\r\nz=4\r\n"));
}

TEST_F(IniFileTest, NewFileUsesCrLfAndAFailedWriteReportsIt) {
    files::IniFile ini(path("new.ini"));
    ASSERT_TRUE(ini.write("S", "k", "v"));
    EXPECT_EQ(readBytes(path("new.ini")), QByteArray("[S]\r\nk=v\r\n"));
    // The writer does not create missing folders.
    files::IniFile nowhere(dir_.filePath("no/such/folder/x.ini"));
    EXPECT_FALSE(nowhere.write("S", "k", "v"));
}

TEST_F(IniFileTest, ReadsFollowTheFileAsOthersChangeIt) {
    writeBytes(path("c.ini"), "[L]\nS1=A/NSE\n");
    files::IniFile ini(path("c.ini"));
    const files::IniFile copy = ini;  // copies share what was read
    EXPECT_EQ(ini.read("L", "S1"), QStringLiteral("A/NSE"));
    // Another writer of the same file, then a change in place.
    ASSERT_TRUE(files::IniFile(path("c.ini")).write("L", "S2", "B/BSE"));
    // The copy was made before the other writer's change, yet sees it.
    EXPECT_EQ(copy.read("L", "S2"), QStringLiteral("B/BSE"));
    EXPECT_EQ(ini.keys("L"), (QStringList{"S1", "S2"}));
    writeBytes(path("c.ini"), "[L]\nS1=CC/NSE\n");
    EXPECT_EQ(ini.read("L", "S1"), QStringLiteral("CC/NSE"));
    QFile::remove(path("c.ini"));
    EXPECT_EQ(ini.read("L", "S1", "gone"), QStringLiteral("gone"));
    EXPECT_TRUE(ini.sections().isEmpty());
}

TEST_F(IniFileTest, ARewrittenSectionGoesLastInOneWriteOrNotAtAll) {
    writeBytes(path("r.ini"), "[L]\nS1=A\n[M]\nk=1\n[l]\nS9=Z\n");
    files::IniFile ini(path("r.ini"));
    // Both [L] and [l] go, and one section with the given entries in their order replaces them.
    ASSERT_TRUE(ini.rewriteSection("L", {{"S1", "B"}, {"USymbol1", "1-2"}, {"THEME", "T"}}));
    EXPECT_EQ(readBytes(path("r.ini")), QByteArray("[M]\nk=1\n[L]\nS1=B\nUSymbol1=1-2\nTHEME=T\n"));
    EXPECT_EQ(ini.read("l", "usymbol1"), QStringLiteral("1-2"));
    // On a full disk the file keeps what it held, whole.
    const QByteArray before = readBytes(path("r.ini"));
    {
        // The limit is the file's present 38 bytes, while the new contents would need 48. The
        // inner scope ends before the checks below.
        const pelk::testing::DiskFull full(static_cast<rlim_t>(before.size()));
        EXPECT_FALSE(ini.rewriteSection(
            "L", {{"S1", "C"}, {"USymbol1", "1-2"}, {"S2", "D"}, {"USymbol2", "1-3"}}));
    }
    EXPECT_EQ(readBytes(path("r.ini")), before);
    // The failed write must not leave its C in what the object reads either.
    EXPECT_EQ(ini.read("L", "S1"), QStringLiteral("B"));
}

}  // namespace
