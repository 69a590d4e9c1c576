// A cached registry read, as RequestGate does for MaxBuffSize on every frame and EventJournal
// for Log_Trace on every WriteLogObject. Target: under 100 ns.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "pelk/platform/registry.h"

namespace {

using platform::Hive;

// A registry of its own in a temporary folder, so that the benchmark never touches a user's.
class BenchRegistry {
public:
    BenchRegistry() {
        // mkdtemp replaces the six X characters in place, so the string must be writable and
        // afterwards holds the real folder name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelk-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
            // Set before the first write, so that the three values land in the temporary file.
            platform::SetRegistryFileOverride(folder_ / "registry.reg");
            platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "MaxBuffSize",
                                        "6144");
            platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace",
                                        "3");
            platform::WriteRegistryDword(Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "Number", 7);
        }
    }
    ~BenchRegistry() {
        // The override is lifted before the folder goes, so the registry no longer points at a
        // file being deleted.
        platform::SetRegistryFileOverride({});
        // With an error code remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

private:
    std::filesystem::path folder_;
};

BenchRegistry& Registry() {
    // Initialised once even when several threads arrive together, which the four-thread run relies
    // on.
    static BenchRegistry registry;
    return registry;
}

void BM_ReadRegistryText(benchmark::State& state) {
    // Called for its effect: the values exist before the loop, and creating them is not timed.
    Registry();
    for (auto _ : state) {
        auto value =
            platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "MaxBuffSize");
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ReadRegistryText);
// Four threads read the same value at once, so any cost of sharing the cache shows against the
// single-thread run.
BENCHMARK(BM_ReadRegistryText)->Threads(4);

void BM_QueryRegistryValueSize(benchmark::State& state) {
    Registry();
    for (auto _ : state) {
        uint32_t size = 0;
        // Both pointers before the size are null, so only the size is asked for.
        benchmark::DoNotOptimize(platform::QueryRegistryValue(
            Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace", nullptr, nullptr, &size));
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_QueryRegistryValueSize);

void BM_ReadRegistryDword(benchmark::State& state) {
    Registry();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::ReadRegistryDword(Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "Number"));
    }
}
BENCHMARK(BM_ReadRegistryDword);

}  // namespace

BENCHMARK_MAIN();
