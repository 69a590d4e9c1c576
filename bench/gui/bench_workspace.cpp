// WorkspaceRestore20: a saved workspace of 20 windows (five market watches of 30 instruments,
// five depth windows of three tabs, the message centre and nine single windows) brought back
// the way a log-on brings it back: the loader opens every window through its command, then the
// placement pass moves them to their saved places. Each iteration starts with no window open.
// Reported: the time of one restore and the windows it left open.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include <chrono>

#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "depth/DepthServices.h"
#include "depth/frmStkQt.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "shell/modules/mdlMain.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"
#include "workspace/WorkSpaceFiles.h"
#include "workspace/WorkSpaceWindows.h"

namespace {

// A watch feed without data: Pull reports a negative status and leaves the record untouched, and
// the snapshot and send calls do nothing, so the restore is measured without any price traffic.
class QuietWatchFeed final : public watch::WatchFeed {
public:
    int32_t Pull(int32_t, pelk::records::PriceUpdateRec&, int32_t& status) override {
        status = -1;
        return 0;
    }
    void NameClient(int32_t) override {}
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }
    // Equal to the 30 instruments written to each list; the limit of 10 watches below leaves room
    // for the five in the workspace.
    int32_t MaxInstruments() override { return 30; }
    int32_t MaxWatches() override { return 10; }
};

// The same for the depth windows: no record is ever delivered and each request returns 0 at once.
class QuietDepthFeed final : public depth::DepthFeed {
public:
    int32_t Pull(int32_t, depth::PulledDepth&, int32_t& status) override {
        status = -1;
        return 0;
    }
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }
};

// Every box answered OK at once: a restore never waits for the user.
class QuietPrompt final : public prompt::IPrompt {
public:
    prompt::VbMsgBoxResult message(const QString&, const QString&, prompt::Icon, prompt::Buttons,
                                   int) override {
        // Counted and reported at the end, so that boxes raised during a restore show in the
        // result.
        ++messages;
        return prompt::vbOK;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> saveFile(const prompt::FileRequest&) override { return std::nullopt; }
    std::optional<QString> openFile(const prompt::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> pickColour(const QColor&) override { return std::nullopt; }
    std::optional<QFont> pickFont(const QFont&) override { return std::nullopt; }
    std::optional<QString> pickFolder(const QString&, const QString&) override {
        return std::nullopt;
    }
    // Returns without showing the form, so a modal window cannot hold up the loop.
    void showModal(forms::FormBase&) override {}
    bool printerAvailable() override { return false; }
    int messages = 0;
};

// The saved workspace as text, one CRLF-ended line per window: 5 watches, 5 depth windows, the
// message window and 9 others make the 20.
QString WorkspaceText() {
    QString text;
    for (int w = 0; w < 5; ++w) {
        // For w = 2 the line places the watch at 1200, 300 and names LIST2, which must match a
        // section the benchmark writes to MW.INI.
        text += QStringLiteral(
                    "1, frmMW, %1, %2,My Watch :: LIST%3 :: [Pelk CLASSIC] - 30 of "
                    "30,,7200,3000,\r\n")
                    .arg(600 + 300 * w)
                    .arg(150 * w)
                    .arg(w);
    }
    for (int d = 0; d < 5; ++d) {
        // One arg call replaces every %3, so d = 1 gives 2-101 and the three tabs SYM101, ALT101
        // and OTH101, placed at 1100, 3300.
        text += QStringLiteral(
                    "1, frmStkQt, %1, %2,Market Depth - [NSE/EQUITY] - SYM%3,2-%3, "
                    "Pelk CLASSIC,SYM%3|NR,ALT%3|NR,OTH%3|NR, , \r\n")
                    .arg(900 + 200 * d)
                    .arg(3000 + 300 * d)
                    .arg(100 + d);
    }
    text += QStringLiteral("1, frmMessageWindow, 8580, 0,Message Window,,15360,2595,\r\n");
    for (const char* kind :
         {"frmShortCutHelp", "frmIndex", "frmAlerts", "frmMktNews", "frmGraph", "frmPriceGraph",
          "frmMostActive", "frmCircuitSym", "frmBoardStatistics"}) {
        // These nine share one place, and the kind fills both the form name and the title.
        text += QStringLiteral("1, %1, 1200, 2400,%1,,\r\n").arg(QLatin1String(kind));
    }
    return text;
}

// The depth and watch windows are reset through their own classes first, then the registry
// destroys the forms it still holds.
void CloseAll() {
    frmStkQt::ResetForTests();
    frmMW::ResetForTests();
    forms::FormRegistry::DestroyAll();
}

void WorkspaceRestore20(benchmark::State& state) {
    // Declared first and so destroyed last: the folder with the INI and workspace files outlives
    // all the locals that use it.
    QTemporaryDir dir;
    session::Session().ConfigFolder = dir.path() + QStringLiteral("/");
    session::Session().Edition = 1;
    mdlMain::WatchListIni() = files::IniFile(dir.path() + QStringLiteral("/MW.INI"));
    mdlMain::ThemesIni() = files::IniFile(dir.path() + QStringLiteral("/themes.ini"));
    files::IniFile lists(dir.path() + QStringLiteral("/MW.INI"));
    for (int w = 0; w < 5; ++w) {
        for (int r = 0; r < 30; ++r) {
            // Each instrument takes two keys under its list: r = 5 gives S5 = SYM5/NSE and
            // USymbol5 = 2-1005. The five lists hold the same 30 instruments.
            lists.write(QStringLiteral("LIST%1").arg(w), QStringLiteral("S%1").arg(r),
                        QStringLiteral("SYM%1/NSE").arg(r));
            lists.write(QStringLiteral("LIST%1").arg(w), QStringLiteral("USymbol%1").arg(r),
                        QStringLiteral("2-%1").arg(1000 + r));
        }
    }
    {
        // The block ends the QFile's life, which closes and flushes it before the first restore
        // reads the workspace.
        QFile file(workspace::WorkSpaceFilePath(1));
        file.open(QIODevice::WriteOnly);
        file.write(WorkspaceText().toLatin1());
    }
    // The installers below take pointers to these locals, so they must stay alive until the end of
    // the function puts other services back.
    QuietWatchFeed watches;
    QuietDepthFeed depths;
    QuietPrompt prompts;
    watch::InstallFeed(&watches);
    depth::DepthFeed* previousDepths = depth::InstallFeed(&depths);
    prompt::IPrompt* previousPrompt = prompt::InstallPrompt(&prompts);
    frmStkQt::SetDrawIntervalMs(0);
    // Created without a parent, so it is deleted by hand below.
    auto* area = new QMdiArea;
    area->resize(1280, 900);
    area->show();
    forms::FormRegistry::SetMdiArea(area);

    int opened = 0;
    for (auto _ : state) {
        // Cleared before the clock starts, so that no iteration builds on the workspace state the
        // one before it left.
        session::WorkSpace() = {};
        const auto start = std::chrono::steady_clock::now();
        workspace::fnLoadWorkSpace(1);
        workspace::fnSetFormPosition(1);
        const auto end = std::chrono::steady_clock::now();
        // With manual time this interval alone is the reported time; counting and closing the
        // windows fall outside it.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Set back in each round, so the counter shows the windows of the last restore and not a
        // sum, while the messages add up over all iterations.
        opened = 0;
        for (const forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
            opened += form->Visible() ? 1 : 0;
        }
        state.PauseTiming();
        // Runs after the last round too, so the forms are gone before the area is deleted.
        CloseAll();
        state.ResumeTiming();
    }
    state.counters["windows_opened"] = opened;
    state.counters["messages"] = prompts.messages;

    // The registry lets go of the area before the delete, so that it keeps no pointer to a
    // destroyed widget.
    forms::FormRegistry::SetMdiArea(nullptr);
    delete area;
    prompt::InstallPrompt(previousPrompt);
    depth::InstallFeed(previousDepths);
    watch::InstallFeed(nullptr);
}

}  // namespace

BENCHMARK(WorkspaceRestore20)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
