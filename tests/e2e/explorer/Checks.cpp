#include "Checks.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "pelk/gen/logon_files.h"

namespace explorer {

std::vector<std::string> FolderLines::Take() {
    std::vector<std::string> lines;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file(error) ||
            entry.path().filename().string().rfind(prefix_, 0) != 0) {
            continue;
        }
        std::uintmax_t& done = read_[entry.path()];
        std::ifstream in(entry.path(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(done));
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t end = text.rfind('\n');
        if (end == std::string::npos) {
            continue;
        }
        done += end + 1;
        size_t from = 0;
        while (from <= end) {
            size_t to = text.find('\n', from);
            std::string line = text.substr(from, to - from);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(std::move(line));
            from = to + 1;
        }
    }
    return lines;
}

std::vector<std::string> UnshownJournalErrors(const std::vector<std::string>& lines,
                                              bool userShown) {
    // The journal's tracer marks a line's level as "[ERR] >>" before its text.
    static constexpr std::string_view kErrorMark = "[ERR] >>";
    std::vector<std::string> errors;
    if (userShown) {
        return errors;
    }
    for (const std::string& line : lines) {
        if (const size_t at = line.find(kErrorMark); at != std::string::npos) {
            errors.push_back(line.substr(at + kErrorMark.size()));
        }
    }
    return errors;
}

std::optional<std::string> SegmentNotGiven(uint16_t productMap,
                                           const pelk::gen::Instrument& instrument) {
    const uint16_t bit = pelk::gen::ProductBitOf(instrument.segment);
    if ((productMap & bit) != 0) {
        return std::nullopt;
    }
    return "is of " + instrument.exchange + " segment " +
           std::to_string(static_cast<int>(instrument.segment)) +
           ", which the user's log-on did not give him";
}

}  // namespace explorer
