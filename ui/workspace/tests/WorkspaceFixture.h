#pragma once
// A configuration folder of its own with themes.ini and MW.INI, the shared INI objects pointed
// at it, a scripted prompt and a watch feed that answers nothing.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/files/IniFile.h"
#include "core/session/SessionState.h"
#include "shell/modules/mdlMain.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"
#include "workspace/Themes.h"

namespace wstest {

class QuietFeed final : public watch::WatchFeed {
public:
    int32_t Pull(int32_t, pelk::records::PriceUpdateRec&, int32_t& status) override {
        status = -1;
        return 0;
    }
    void NameClient(int32_t) override {}
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }
    int32_t MaxInstruments() override { return 30; }
    int32_t MaxWatches() override { return 5; }
};

class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        session::Session().ConfigFolder = dir.path() + "/";
        session::Session().Edition = 1;
        mdlMain::ThemesIni() = files::IniFile(dir.path() + "/themes.ini");
        mdlMain::WatchListIni() = files::IniFile(dir.path() + "/MW.INI");
        watch::InstallFeed(&feed);
    }
    void TearDown() override {
        frmMW::ResetForTests();
        watch::InstallFeed(nullptr);
    }
    files::IniFile themes() const { return files::IniFile(dir.path() + "/themes.ini"); }
    // A theme section of the first `keys` keys, from the reset values unless changed.
    void writeTheme(const QString& name, int keys = 23,
                    const std::map<int, QString>& changed = {}) {
        files::IniFile ini = themes();
        for (int p = 1; p <= keys; ++p) {
            const auto it = changed.find(p);
            ini.write(name, workspace::kThemeKeys[p - 1],
                      it != changed.end() ? it->second : workspace::kResetValues[p - 1]);
        }
    }
    frmMW& openWatch(const QString& list, const QString& theme) {
        EXPECT_TRUE(frmMW::CheckMaximumWatches(list, theme));
        return *frmMW::Window(frmMW::CurrentWatch());
    }

    QTemporaryDir dir;
    QuietFeed feed;
    uitest::ScriptedPrompt prompt;
};

}  // namespace wstest
