/*
 * Groups a folder's log files by the run that wrote them and deletes whole runs, oldest first,
 * until the rest fits a byte limit. RunOfLogFile turns a file name into a run key; PruneLogFolder
 * sums size and latest change per key, then works through the sorted runs. Files whose name gives
 * an empty key are neither counted nor touched. File system errors arrive as error codes, so a
 * folder that cannot be opened yields no runs and nothing is removed.
 */
#include "log_folder.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>
#include <system_error>

namespace pelk::journal {
namespace {

// The digits at the start of text, and what follows them.
std::string_view LeadingDigits(std::string_view text) {
    size_t n = 0;
    while (n < text.size() && std::isdigit(static_cast<unsigned char>(text[n])) != 0) {
        ++n;
    }
    return text.substr(0, n);
}

}  // namespace

std::string RunOfLogFile(const std::string& name) {
    const std::string_view n(name);
    for (const std::string_view prefix : {"EventJournal -", "DumpTracer -", "MemLeakDetector"}) {
        if (n.substr(0, prefix.size()) == prefix) {
            const std::string_view rest = n.substr(prefix.size());
            const std::string_view digits = LeadingDigits(rest);
            // The digits must be followed at once by '_': "DumpTracer -123_a" gives "123", while
            // "DumpTracer -123" gives an empty key.
            if (!digits.empty() && rest.size() > digits.size() && rest[digits.size()] == '_') {
                return std::string(digits);
            }
            return {};
        }
    }
    const size_t sign = !n.empty() && n[0] == '-' ? 1 : 0;
    const std::string_view digits = LeadingDigits(n.substr(sign));
    if (digits.empty()) {
        return {};
    }
    const std::string_view rest = n.substr(sign + digits.size());
    for (const std::string_view archive : {"ExchangeLog.log", "AlertLog.log", "MessageLog.log"}) {
        // The whole remainder must match, and the sign stays in the key: "-12AlertLog.log" gives
        // "m-12".
        if (rest == archive) {
            // The message centre tags its archives with the process number's low 16 bits.
            return "m" + std::string(n.substr(0, sign + digits.size()));
        }
    }
    return {};
}

std::vector<PrunedRun> PruneLogFolder(const std::filesystem::path& folder,
                                      const std::vector<std::string>& keep, uint64_t limitBytes) {
    struct Run {
        std::vector<std::filesystem::path> files;
        uint64_t bytes = 0;
        // Starts at the minimum so that the first file's time replaces it.
        std::filesystem::file_time_type latest = std::filesystem::file_time_type::min();
    };
    std::map<std::string, Run> runs;
    uint64_t total = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) {
            continue;
        }
        const std::string run = RunOfLogFile(it->path().filename().string());
        if (run.empty()) {
            continue;
        }
        const uint64_t size = it->file_size(fileEc);
        const auto changed = it->last_write_time(fileEc);
        Run& r = runs[run];
        r.files.push_back(it->path());
        r.bytes += size;
        r.latest = std::max(r.latest, changed);
        total += size;
    }
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> order;
    for (const auto& [name, run] : runs) {
        // Kept runs count towards the total but are never candidates, so the folder can stay over
        // the limit.
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) {
            order.emplace_back(run.latest, name);
        }
    }
    std::sort(order.begin(), order.end());
    std::vector<PrunedRun> removed;
    for (const auto& [when, name] : order) {
        // Tested before each run, not each file, so a run once begun is tried in full.
        if (total <= limitBytes) {
            break;
        }
        const Run& run = runs[name];
        uint64_t freed = 0;
        for (const auto& file : run.files) {
            std::error_code removeEc;
            const uint64_t size = std::filesystem::file_size(file, removeEc);
            // Only files really removed count as freed; a run whose files all stay is still
            // reported, with 0 bytes.
            if (std::filesystem::remove(file, removeEc)) {
                freed += size;
            }
        }
        // Sizes are read again at removal and may have grown since the scan; the minimum keeps the
        // unsigned total from wrapping.
        total -= std::min(total, freed);
        removed.push_back({name, freed});
    }
    return removed;
}

}  // namespace pelk::journal
