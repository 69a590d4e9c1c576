#pragma once
// How the kept day's files (the day file, the market's day) reach the disk. A write is whole or
// not at all: lines are appended whole, an append the disk cut short is taken back, and a file
// is replaced through a temporary file. A file that cannot be read is kept aside before anything
// writes over it.
//
// Control command:
//   set disk full [<bytes>]|free   the kept day's writes fail as on a full disk once <bytes>
//                                  more (default 0) have been written; "free" gives room again

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pelk::sim {

class Simulator;

class DayDisk {
public:
    // Appends whole lines to the file (made when missing). False, with the reason, when they
    // could not all be written; the file is then as it was. A file whose last line has no line
    // end (a write a crash cut short) gets one first, so the lines after it stay whole.
    bool Append(const std::filesystem::path& file, std::string_view lines, std::string* why);
    // The file replaced whole through a temporary file; false, with the reason, leaves it as it
    // was.
    bool Replace(const std::filesystem::path& file, std::string_view data, std::string* why);
    // The file as it is now kept beside it as <name>.unread-<yyyymmdd-hhmmss>, for a reader that
    // could not read all of it; the copy's path, or nullopt with the reason. The copy is a
    // second name of the same file where the disk allows (it takes no room): what follows
    // replaces the file, never appends to it.
    std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                                   std::string* why);
    // Room left for the writes in bytes; nullopt: whatever the disk has.
    void SetRoom(std::optional<uint64_t> bytes);

private:
    // Takes up to n bytes of the room; how many may be written.
    size_t Take(size_t n);

    std::mutex mutex_;
    std::optional<uint64_t> room_;
};

// The simulator's disk for its kept day; one without limits when the family is not registered.
std::shared_ptr<DayDisk> DayDiskOf(const Simulator& simulator);
void RegisterDayDisk(Simulator& simulator);

}  // namespace pelk::sim
