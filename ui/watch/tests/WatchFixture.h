/*
 * Queues filled by a test feed the watch through Pull, one record a call, while the topics and
 * symbol lists the watch asks for pile up in sent and snapshots for the test to read. SetUp
 * installs the feed and the session settings; open takes a watch through the limit check, the
 * symbol list and the snapshot request, in that order; TearDown removes the windows before it
 * takes the feed away. Feed and session state are global to the program, so one test at a time can
 * hold them.
 */
#pragma once
// The watch window under test: a configuration folder of its own, a feed that records what the
// watch asks and hands out queued records, and scripted message boxes.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "pelk/records/instruments.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"

namespace watchtest {

namespace rec = pelk::records;

// A record with its own text buffers.
struct Record {
    rec::PriceUpdateRec r{};
    std::map<int, std::string> texts;
    Record(const std::string& unique, const std::string& name) {
        set(2, unique);
        set(1, name);
    }
    // The pointers in r aim at the strings held in texts, whose map nodes stay put when other
    // entries are added. The index order must match the tables in Pull: 1 is DisplayName, 2 is
    // UniqueSymbol.
    void set(int member, const std::string& text) {
        texts[member] = text;
        char** members[] = {&r.Series,     &r.DisplayName,      &r.UniqueSymbol, &r.DerivMark,
                            &r.IpoQty,     &r.TotalTradedValue, &r.ContractText, &r.SymbolStatus,
                            &r.SectorCode, &r.BoardCode,        &r.Spare};
        *members[member] = texts[member].data();
    }
};

class RecordingFeed final : public watch::WatchFeed {
public:
    std::map<int32_t, std::deque<Record>> queues;
    std::vector<std::string> sent;
    std::vector<std::u16string> snapshots;
    int pulls = 0;
    int32_t maxInstruments = 3;
    int32_t maxWatches = 2;

    // status reports the records still queued after this one: two queued records give 1, then 0,
    // then -1 on the empty queue, where out is left untouched. The return value is 0 in either
    // case.
    int32_t Pull(int32_t id, rec::PriceUpdateRec& out, int32_t& status) override {
        ++pulls;
        auto& q = queues[id];
        if (q.empty()) {
            status = -1;
            return 0;
        }
        const Record& r = q.front();
        char** dst[] = {&out.Series,       &out.DisplayName,  &out.UniqueSymbol,
                        &out.DerivMark,    &out.IpoQty,       &out.TotalTradedValue,
                        &out.ContractText, &out.SymbolStatus, &out.SectorCode,
                        &out.BoardCode,    &out.Spare};
        char* keep[11];
        for (int i = 0; i < 11; ++i) {
            keep[i] = *dst[i];
        }
        // The assignment overwrites the caller's text pointers, so they are saved before and put
        // back after; the texts are then copied into the caller's own buffers, cut to their
        // capacity. A member the record never set leaves its buffer as it was.
        out = r.r;
        for (int i = 0; i < 11; ++i) {
            *dst[i] = keep[i];
            const auto it = r.texts.find(i);
            if (it != r.texts.end()) {
                std::snprintf(keep[i], rec::kPriceUpdateTextCapacity[i] + 1, "%s",
                              it->second.c_str());
            }
        }
        q.pop_front();
        status = static_cast<int32_t>(q.size());
        return 0;
    }
    void NameClient(int32_t) override {}
    void SeedCharts(const QString& keys) override { seeded << keys; }
    QStringList seeded;
    int32_t Snapshot(int32_t, const char* topic, void* data, int32_t) override {
        sent.push_back(topic);
        snapshots.push_back(static_cast<rec::MWInfoRequestRec*>(data)->SymbolList);
        return 0;
    }
    int32_t Send(int32_t, const char* topic, const void*, int32_t) override {
        sent.push_back(topic);
        return 0;
    }
    int32_t MaxInstruments() override { return maxInstruments; }
    int32_t MaxWatches() override { return maxWatches; }
};

class WatchWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        session::Session().ConfigFolder = dir.path() + "/";
        session::Session().Edition = 1;
        watch::InstallFeed(&feed);
        mdlMainGenericCode::State().WatchSaveOnClose = true;
        mdlMainGenericCode::State().Closing = false;
    }
    void TearDown() override {
        frmMW::ResetForTests();
        // A main window a test opened goes too: the next test starts without one.
        forms::FormRegistry::DestroyAll();
        watch::InstallFeed(nullptr);
    }
    // The main window shown, reached through the calls it offers the windows below it.
    static modules::MainWindowCalls& ShowMainWindow() {
        forms::FormBase* main = forms::FormRegistry::GetByName(QStringLiteral("frmMainRix"));
        EXPECT_NE(main, nullptr);
        if (main != nullptr) {
            main->Show();
        }
        return modules::MainWindow();
    }
    frmMW& open(const QString& name, const QStringList& symbols) {
        EXPECT_TRUE(frmMW::CheckMaximumWatches(name));
        // The symbols travel between two empty entries, so one symbol makes a list of three.
        QStringList list = {""};
        list << symbols << "";
        frmMW::CallMyWatch(list);
        frmMW::PrepareGetsnapshot();
        return *frmMW::Window(frmMW::CurrentWatch());
    }
    QTemporaryDir dir;
    RecordingFeed feed;
    uitest::ScriptedPrompt prompt;
};

}  // namespace watchtest
