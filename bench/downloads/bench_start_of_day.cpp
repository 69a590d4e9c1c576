// The start-of-day download end to end on loopback: from the main program's "FILEUPADTED" (the
// masters are read) to "SUBSCRRP", through LoginGate's first order request, DownLoads' order,
// trade, conversion, alert and news stages, RequestGate, the link and pelksim, over a generated
// day of 10,000 orders and 7,000 trades in blocks as large as the reply room holds. The log-on
// before it and the log-off after it are not timed.

#include <benchmark/benchmark.h>

#include <chrono>

#include "logon_host.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/sim/downloads.h"

namespace {

using logingate_testing::Recorder;
using logon_road::CallExport;

struct Road {
    logon_road::LogonHost host;
    pelk::common::testing::ClientWindow client;

    static Road& Get() {
        static Road road;
        return road;
    }
    Road() {
        host.sim().Command("set download.day day");
        Recorder::Instance().Record("SUBSCRRP");
        Recorder::Instance().Record("TRDCACHE");
        host.Start();
        CallExport("DownLoads.dll", "InitialiseDownLoads");
        CallExport("StockTradeBook.dll", "InitialiseTradeCache");
    }

    bool LogOn() {
        const size_t before = Recorder::Instance().Count("UILOGONP");
        logon_road::LogonHost::LogOn("DEALER01", host.password());
        if (!Recorder::Instance().WaitFor("UILOGONP", before + 1)) {
            return false;
        }
        if (!scripMaster) {
            CallExport("ScripMaster.dll", "InitialiseScripMaster");
            scripMaster = true;
        }
        return true;
    }
    // From the masters read to the subscription answer.
    bool Download() {
        const size_t before = Recorder::Instance().Count("SUBSCRRP");
        Recorder::Instance().Publish("FILEUPADTED", "FileUpdated", 12);
        return Recorder::Instance().WaitFor("SUBSCRRP", before + 1, std::chrono::seconds(120));
    }
    void LogOff() {
        const size_t before = Recorder::Instance().Count("UILOGOFP");
        const pelk::records::LogOffRequestRec logoff{nullptr};
        Recorder::Instance().Publish("LOGOFFQ", &logoff, sizeof logoff);
        Recorder::Instance().WaitFor("UILOGOFP", before + 1);
    }
    bool scripMaster = false;
};

void StartOfDayDownload(benchmark::State& state) {
    Road& road = Road::Get();
    for (auto _ : state) {
        state.PauseTiming();
        if (!road.LogOn()) {
            state.SkipWithError("log-on failed");
            return;
        }
        state.ResumeTiming();
        if (!road.Download()) {
            state.SkipWithError("no subscription answer");
            return;
        }
        state.PauseTiming();
        road.LogOff();
        state.ResumeTiming();
    }
    state.counters["records"] = 17000;
}
BENCHMARK(StartOfDayDownload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
