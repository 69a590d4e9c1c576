#pragma once
// The log folder as a whole: each run leaves its own set of files (the process number is in
// their names), so the folder is bounded by removing whole sets, oldest first.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelk::journal {

// The run a log file belongs to: the tracers' "EventJournal -<n>_...", "DumpTracer -<n>_...",
// "MemLeakDetector<n>_..." and the message centre's "<n>ExchangeLog.log", "<n>AlertLog.log",
// "<n>MessageLog.log" (their n may carry a sign; the run is then "m<n>"). Empty for any other
// name.
std::string RunOfLogFile(const std::string& name);

struct PrunedRun {
    std::string run;
    uint64_t bytes = 0;
};

// Removes the sets of runs other than those kept, oldest last change first, while the folder's
// log files together hold more than limitBytes. Only regular files directly in the folder.
std::vector<PrunedRun> PruneLogFolder(const std::filesystem::path& folder,
                                      const std::vector<std::string>& keep, uint64_t limitBytes);

}  // namespace pelk::journal
