// SendMsg of a 100-byte record to one subscriber (target: under 200 ns median).

#include <benchmark/benchmark.h>

#include "pelk/bench/support.h"
#include "pelk/dispatcher/client.h"

namespace {

// Times one publish on the bus, from the Send call to its return. Bus() builds the client and
// registers Receive once, on first use, so the timed loop holds only Send; an unbound client skips
// the run with an error.
int32_t Receive(const char16_t*, const char16_t*, void* data, intptr_t length) {
    benchmark::DoNotOptimize(data);
    benchmark::DoNotOptimize(length);
    return 0;
}

const pelk::bus::Client& Bus() {
    static const pelk::bus::Client bus;
    // A local static is initialised once, so repeated calls of Bus() add no second subscriber.
    static const bool subscribed = bus.Subscribe(0x1010, "EQORADRQ", "EQORADRQ", Receive) == 0;
    (void)subscribed;
    return bus;
}

void SendMsg100(benchmark::State& state) {
    const pelk::bus::Client& bus = Bus();
    if (!bus.bound()) {
        state.SkipWithError("Dispatcher not bound");
        return;
    }
    char record[100] = {};
    for (auto _ : state) {
        benchmark::DoNotOptimize(bus.Send(0x100000, "EQORADRQ", "EQORADRQ", record, 100));
    }
}
BENCHMARK(SendMsg100);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

}  // namespace

BENCHMARK_MAIN();
