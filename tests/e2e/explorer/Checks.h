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

// other-users-files: the files under an installation root that belong to one of `users` other
// than `user`, with their bytes. A user's file is one whose name starts with his id (his
// workspaces and settings, "DEALER01_WS.txt"), his message archive ("PelkMess<id><date>.txt"),
// or any file in a folder of his id's name. Shared files (the day's downloads and masters, the
// watch lists, the registry) name no user and are left out: every session may write
// them. pelksim's own folder is not the installation's.
using FileBytes = std::map<std::filesystem::path, std::string>;
FileBytes OtherUsersFiles(const std::filesystem::path& root, const std::vector<std::string>& users,
                          const std::string& user);
// The files of `before` that changed or went, and those new in `after`.
std::vector<std::filesystem::path> ChangedFiles(const FileBytes& before, const FileBytes& after);

// reopen-as-first: what a window shows as it opens, read from its widgets by name.
struct WindowShown {
    std::string caption;
    std::map<std::string, bool> enabled;       // its buttons and commands
    std::map<std::string, std::string> boxes;  // its boxes' texts, its check boxes' marks
    std::map<std::string, int> tabs;           // each tab widget's selected tab
    int rowsInView = -1;                       // its shown grids' rows; -1 without a grid
};

// What a window opened again shows unlike its first opening in a fresh session, one text a
// difference; empty when it is the same. What the window's road keeps from one opening to the
// next (its own table) and values that move with the market are not compared, nor a row
// command of a book that has no row in view at one of the two openings (nothing to act on).
std::vector<std::string> ReopenDifferences(const std::string& form, const WindowShown& first,
                                           const WindowShown& now);

// Whether a click of the window's command stores what the window shows, so that its next
// opening shows that instead of what its first did: a value typed and not saved still counts.
bool SavesWhatItShows(const std::string& form, const std::string& command);

}  // namespace explorer
