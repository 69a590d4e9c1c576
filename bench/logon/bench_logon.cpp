// The log-on end to end on loopback: "LOGONQ" from the log-on window's record to the final
// "UILOGONP", through LoginGate, RequestGate, LinkAdapter and LinkCore to pelksim, the system
// parameters and the reconnection, and the system information with its master files. Once with
// every file downloaded (the data folder emptied before each log-on), once with the files
// already complete in the data folder. The log-off after each log-on is not timed.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "logon_host.h"
#include "pelk/common/testing/client_window.h"

namespace {

namespace fs = std::filesystem;
using logingate_testing::Recorder;

struct Road {
    logon_road::LogonHost host;
    pelk::common::testing::ClientWindow client;

    static Road& Get() {
        static Road road;
        return road;
    }
    Road() { host.Start(); }

    // One log-on to its result; false when it fails or times out.
    bool LogOn() {
        const size_t before = Recorder::Instance().Count("UILOGONP");
        logon_road::LogonHost::LogOn("DEALER01", host.password());
        if (!Recorder::Instance().WaitFor("UILOGONP", before + 1)) {
            return false;
        }
        const auto results = Recorder::Instance().Of("UILOGONP");
        return results.back().As<pelk::records::LogonResultRec>().ResultCode == 0;
    }
    void LogOff() {
        const size_t before = Recorder::Instance().Count("UILOGOFP");
        const pelk::records::LogOffRequestRec logoff{nullptr};
        Recorder::Instance().Publish("LOGOFFQ", &logoff, sizeof logoff);
        Recorder::Instance().WaitFor("UILOGOFP", before + 1);
    }
    void EmptyDataFolder() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(host.Data(), ec)) {
            fs::remove_all(entry.path(), ec);
        }
    }
};

void Run(benchmark::State& state, bool download) {
    Road& road = Road::Get();
    for (auto _ : state) {
        if (download) {
            state.PauseTiming();
            road.EmptyDataFolder();
            state.ResumeTiming();
        }
        if (!road.LogOn()) {
            state.SkipWithError("the log-on failed");
            break;
        }
        state.PauseTiming();
        road.LogOff();
        road.client.Codes();  // the NOTIFYs of the road, drained
        state.ResumeTiming();
    }
}

void LogonWithDownload(benchmark::State& state) {
    Run(state, true);
}
void LogonLocalFiles(benchmark::State& state) {
    Run(state, false);
}

BENCHMARK(LogonWithDownload)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LogonLocalFiles)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
