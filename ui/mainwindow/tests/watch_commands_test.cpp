// The main window's new-watch dialogue: the name checks and the list it records and opens.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/files/IniFile.h"
#include "core/session/SessionState.h"
#include "mainwindow/WatchCommands.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"

namespace {

// A feed without data. Pull hands back no records and a status of -1, and the other calls return 0
// or do nothing. Only the watch limit matters here: MaxWatches reads the field at each call, so a
// test can change the limit while the feed is installed.
class CountingFeed final : public watch::WatchFeed {
public:
    int32_t Pull(int32_t, pelk::records::PriceUpdateRec&, int32_t& status) override {
        status = -1;
        return 0;
    }
    void NameClient(int32_t) override {}
    void SeedCharts(const QString&) override {}
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }
    int32_t MaxInstruments() override { return 20; }
    int32_t MaxWatches() override { return maxWatches; }
    int32_t maxWatches = 2;
};

class NewWatch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A fresh folder for each test, so MW.INI starts without lists recorded by another one.
        session::Session().ConfigFolder = dir.path() + "/";
    }
    files::IniFile ini() { return files::IniFile(session::ConfigFilePath("MW.INI")); }

    QTemporaryDir dir;
    uitest::ScriptedPrompt prompt;
};

TEST_F(NewWatch, NewWatchNamesAreCheckedAsTheDialogueDoes) {
    struct Case {
        const char* typed;
        const char* name;
        const char* message;
    };
    // Blanks around a name are cut and letters raised, so " abc10 " gives ABC10. "main" clashes
    // with MAIN(DEFAULT), so case and the bracketed mark do not count in the comparison. A blank
    // entry gives an empty name without a message.
    const Case cases[] = {
        {"mylist", "MYLIST", nullptr},
        {" abc10 ", "ABC10", nullptr},
        {"AB.C", "", "Special characters not allowed"},
        {"A B", "", "Special characters not allowed"},
        {"main", "", "Watch list already exists. Select different name."},
        {"   ", "", nullptr},
    };
    for (const Case& c : cases) {
        // The prompt gathers messages over the whole loop, so each row compares with the count
        // before its own call.
        const size_t before = prompt.calls().size();
        EXPECT_EQ(mdlMainGenericCode::CheckNewWatchName(c.typed, {"MAIN(DEFAULT)", "OTHER"},
                                                        "Open Watch List"),
                  c.name)
            << c.typed;
        if (c.message != nullptr) {
            ASSERT_EQ(prompt.calls().size(), before + 1) << c.typed;
            EXPECT_EQ(prompt.calls().back().text, c.message);
        } else {
            EXPECT_EQ(prompt.calls().size(), before) << c.typed;
        }
    }
}

TEST_F(NewWatch, NewWatchAsksAgainForLongNamesAndRecordsTheListAtTheMaximum) {
    CountingFeed feed;
    watch::InstallFeed(&feed);
    // Eleven characters bring the message and a second question; ten are accepted.
    prompt.answerInput(QString("ABCDEFGHIJK"));  // 11 characters
    prompt.answerInput(QString("abcdefghij"));   // 10
    mdlMainGenericCode::fnNewMarketWatch();
    EXPECT_EQ(prompt.messageTexts(),
              QStringList({"Type a Watch Name(less than 10 characters) to open."}));
    // A new list is stored under its upper-case name with the single key NONE.
    EXPECT_EQ(ini().keys("ABCDEFGHIJ"), QStringList({"NONE"}));
    ASSERT_NE(frmMW::Window(frmMW::CurrentWatch()), nullptr);
    EXPECT_EQ(frmMW::ListNameOf(frmMW::Window(frmMW::CurrentWatch())->windowTitle()), "ABCDEFGHIJ");

    // One watch is open already, so a limit of 1 is reached. The message comes, yet the section
    // SECOND is in MW.INI all the same.
    feed.maxWatches = 1;
    prompt.answerInput(QString("SECOND"));
    mdlMainGenericCode::fnNewMarketWatch();
    EXPECT_EQ(prompt.messageTexts().back(),
              "Maximum watches Opened. Please Close anyone and try again.");
    EXPECT_TRUE(ini().sections().contains("SECOND"));
    frmMW::ResetForTests();
    // The feed lives on this test's stack, so it must be taken out before the function ends.
    watch::InstallFeed(nullptr);
}

}  // namespace
