/*
 * Builds one small universe of instruments for the whole suite, writes its master files and reads
 * the equity one through mdlLineReader, so that tests can name instruments the reader has loaded.
 * Each test then gets a fresh folder, fills MW.INI with write and reads it back through ini.
 * AllMarkets is in force during the reading and again for the length of each test.
 */
#pragma once
// Watch lists in MW.INI against the generator's equity masters, read once for the suite, with
// every market enabled and a configuration folder of its own.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

#include "core/files/IniFile.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "pelk/gen/masters.h"
#include "testsupport/ScriptedPrompt.h"

namespace watchtest {

using pelk::gen::Instrument;
using pelk::gen::Segment;

class AllMarkets final : public refdata::SettingSource {
public:
    // Installing hands back the settings source in force, which the destructor restores, so nested
    // objects must end in reverse order. Copying is barred because the installed pointer is this
    // object's address.
    AllMarkets() : previous_(refdata::InstallSettings(this)) {}
    ~AllMarkets() override { refdata::InstallSettings(previous_); }
    AllMarkets(const AllMarkets&) = delete;
    AllMarkets& operator=(const AllMarkets&) = delete;
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString&) override {}

private:
    refdata::SettingSource* previous_;
};

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

class WatchLists : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static QTemporaryDir masters;
        // One date serves both the universe and the file names, so the name read below is one that
        // was written.
        constexpr int32_t date = 20240115;
        universe() = pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, date);
        ASSERT_TRUE(pelk::gen::WriteMasterFiles(universe(), masters.path().toStdString()));
        const auto names = pelk::gen::MasterNames(date);
        AllMarkets on;
        ASSERT_EQ(mdlLineReader::ScripFilesRead(masters.path() + "/" + Q(names.equity), "EQ"), 0);
    }
    static pelk::gen::Universe& universe() {
        static pelk::gen::Universe u;
        return u;
    }
    // A null board accepts any board. The reference points into the shared universe and holds as
    // long as that is not rebuilt; no match throws, which fails the test.
    static const Instrument& First(Segment s, const char* board = nullptr) {
        for (const Instrument& i : universe().instruments) {
            if (i.segment == s && (board == nullptr || i.board == board)) {
                return i;
            }
        }
        throw std::runtime_error("no instrument");
    }
    static QString Id(const Instrument& i) {
        return QString::number(pelk::gen::ProductIndexOf(i.segment)) + "-" +
               QString::number(i.token);
    }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        session::Session().ConfigFolder = dir.path() + "/";
    }
    void write(const QString& text) {
        QFile f(session::ConfigFilePath("MW.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toLatin1());
    }
    files::IniFile ini() { return files::IniFile(session::ConfigFilePath("MW.INI")); }

    AllMarkets markets;
    QTemporaryDir dir;
    uitest::ScriptedPrompt prompt;
};

}  // namespace watchtest
