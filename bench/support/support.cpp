/*
 * Implements the memcpy reference benchmark and reads the process's resident memory and the
 * calling thread's CPU time from Linux.
 */
#include "pelk/bench/support.h"

#include <time.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace pelk::bench {

void Memcpy100(benchmark::State& state) {
    char from[100] = {1};
    char to[100];
    for (auto _ : state) {
        std::memcpy(to, from, sizeof to);
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The file counts in pages: 2,500 pages of 4,096 bytes give 10.24 MB. A failed read leaves 0.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

int64_t ThreadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace pelk::bench
