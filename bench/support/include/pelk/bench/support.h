#pragma once
// What every benchmark program shares: the reference figure and the measures of the process and
// its threads.

#include <benchmark/benchmark.h>

#include <cstdint>

namespace pelk::bench {

// The reference of every benchmark program, so that the figures compare across machines: a
// 100-byte copy. A program registers it under its own name:
//   using pelk::bench::Memcpy100;
//   BENCHMARK(Memcpy100);
void Memcpy100(benchmark::State& state);

// The resident memory of the process now, in MB.
double ResidentMb();

// The CPU time of the calling thread, in ns.
int64_t ThreadCpuNs();

}  // namespace pelk::bench
