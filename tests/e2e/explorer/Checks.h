#pragma once
// The parts of the explorer's checks that read files rather than windows, apart so that each
// can be shown a planted fault.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pelk/gen/masters.h"

namespace explorer {

// The lines that the files of a folder whose names start with `prefix` gained since the last
// call (all their lines at the first), whole lines only: a line still being written waits.
class FolderLines {
public:
    FolderLines(std::filesystem::path folder, std::string prefix)
        : folder_(std::move(folder)), prefix_(std::move(prefix)) {}
    std::vector<std::string> Take();

private:
    std::filesystem::path folder_;
    std::string prefix_;
    std::map<std::filesystem::path, std::uintmax_t> read_;
};

// journal-error: the texts of the day journal's lines at ERR among `lines`, when the step that
// wrote them showed the user nothing (no box, no window, no status text); an error he saw
// is his to read. Empty when the step is fine.
std::vector<std::string> UnshownJournalErrors(const std::vector<std::string>& lines,
                                              bool userShown);

// order-account's segment rights: what is wrong with an order of the instrument from a user
// whose log-on gave him the product map, or nothing when the map holds its segment.
std::optional<std::string> SegmentNotGiven(uint16_t productMap,
                                           const pelk::gen::Instrument& instrument);

}  // namespace explorer
