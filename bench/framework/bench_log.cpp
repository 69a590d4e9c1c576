// WriteLog at trace level 3, type 2, lines per second (target: at least 300,000), and
// WriteLogObject of a request header (target: at least 100,000 calls per second).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pelk/common/req_header.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/records/framework.h"

namespace {

// A root of its own for the log files, removed at the end.
class LogRoot {
public:
    // The order of the steps matters: the root is set and the registry reloaded before the two log
    // values are written, and both values are in place before the journal is loaded and its log
    // initialised.
    LogRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelk-bench-log-XXXXXX").string();
        // mkdtemp writes the real name over the six X characters in the buffer itself. On failure
        // the constructor stops here, leaving path_ empty and journal_ at 0.
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        path_ = pattern;
        setenv("PELK_ROOT", pattern.c_str(), 1);
        platform::ReloadRegistry();
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "3");
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "File_Log",
                                    "C:\\Corvane\\Pelk\\Logs\\");
        journal_ = platform::LoadLibrary("EventJournal");
        platform::BindProc<int32_t(int32_t)>(journal_, "SetProcessID")(1);
        platform::BindProc<int32_t()>(journal_, "InitialiseLog")();
    }
    ~LogRoot() {
        // With an error_code, remove_all reports file errors in ec; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    uint32_t journal() const { return journal_; }

private:
    std::filesystem::path path_;
    uint32_t journal_ = 0;
};

const LogRoot& Root() {
    // Local static initialisation is thread-safe, so the four threads of WriteLog can arrive here
    // together and still share one root.
    static const LogRoot root;
    return root;
}

void WriteLog(benchmark::State& state) {
    const auto write = platform::BindProc<pelk::records::WriteLogFn>(Root().journal(), "WriteLog");
    if (write == nullptr) {
        state.SkipWithError("EventJournal not bound");
        return;
    }
    const char* text =
        "StockOrders: EQORADRQ validated for client CLIENT0001 symbol PLKSTEEL qty 100";
    for (auto _ : state) {
        write(2, 2, text);
    }
    // Each thread reports its own iterations and the library adds them up. With UseRealTime the
    // rate is the lines of all threads over wall-clock time.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteLog)->Threads(1)->Threads(4)->UseRealTime();

void WriteLogObject(benchmark::State& state) {
    const auto write =
        platform::BindProc<pelk::records::WriteLogObjectFn>(Root().journal(), "WriteLogObject");
    if (write == nullptr) {
        state.SkipWithError("EventJournal not bound");
        return;
    }
    // The header is filled once, so its setters stay out of the measured time.
    pelk::common::TReqHeader header;
    header.SetAppMsgType("EQORADRQ");
    header.SetClientID("CLIENT0001");
    for (auto _ : state) {
        write(2, 2, &header);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteLogObject);

}  // namespace

BENCHMARK_MAIN();
