// In-place getters of the settings store (target: under 10 ns, no lock).

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>

#include "pelk/platform/library.h"

namespace {

// Times two getters of the settings library, reached by name, against a lookup in a two-entry hash
// map. Store() loads the library once and keeps its handle, and each getter is bound before its
// loop, so neither loading nor binding is timed.
uint32_t Store() {
    static const uint32_t store = platform::LoadLibrary("SettingStore");
    return store;
}

void InPlaceTextGetter(benchmark::State& state) {
    const auto get = platform::BindProc<const char*()>(Store(), "GetUniqueUserID");
    // A known ID is stored first, so the getter is timed with text set.
    platform::BindProc<int32_t(const char*)>(Store(), "SetUniqueUserID")("DEALER01");
    for (auto _ : state) {
        benchmark::DoNotOptimize(get());
    }
}
BENCHMARK(InPlaceTextGetter);

void NumberGetter(benchmark::State& state) {
    const auto get = platform::BindProc<int32_t()>(Store(), "GetNseEQEnabled");
    for (auto _ : state) {
        benchmark::DoNotOptimize(get());
    }
}
BENCHMARK(NumberGetter);

// The reference: one lookup in a small hash map.
void UnorderedMapLookup(benchmark::State& state) {
    const std::unordered_map<std::string, int> map = {{"GetUniqueUserID", 1}, {"GetSeqNo", 2}};
    // Building the key here keeps the string's construction out of the timed find.
    const std::string key = "GetUniqueUserID";
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(key));
    }
}
BENCHMARK(UnorderedMapLookup);

}  // namespace

BENCHMARK_MAIN();
