/*
 * Appends to, replaces and sets aside the day's files, measuring writes against a simulated room
 * as well as the real disk. Append, Replace and the copying branch of KeepAside ask Take how many
 * bytes may still go in, and they share that room under one mutex; the "disk" control sets or
 * lifts it through SetRoom. When the room runs short, an append writes the part it was granted and
 * then cuts the file back, while a replacement or a copy is refused before anything is written. A
 * failure returns false or nullopt with its reason in *why.
 */
#include "day_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "family_slot.h"
#include "pelk/platform/files.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

namespace fs = std::filesystem;

std::string Reason(int error) {
    return std::strerror(error);
}

// Writes all of data; false with errno set when the disk took less.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that takes nothing sets no errno, so one is set here for the caller to turn
            // into a reason.
            if (n == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

FamilySlots<DayDisk>& Slots() {
    static FamilySlots<DayDisk> slots;
    return slots;
}

}  // namespace

// A short grant still uses up the room: with 10 bytes left and n = 25 it returns 10 and leaves 0,
// so later writes get nothing until SetRoom is called.
size_t DayDisk::Take(size_t n) {
    const std::lock_guard lock(mutex_);
    if (!room_) {
        return n;
    }
    const auto taken = static_cast<size_t>(std::min<uint64_t>(*room_, n));
    *room_ -= taken;
    return taken;
}

void DayDisk::SetRoom(std::optional<uint64_t> bytes) {
    const std::lock_guard lock(mutex_);
    room_ = bytes;
}

bool DayDisk::Append(const fs::path& file, std::string_view lines, std::string* why) {
    // Opened for reading too, because the last byte is read back below to see whether the file
    // ends in a line end.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = Reason(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *why = Reason(errno);
        ::close(fd);
        return false;
    }
    const off_t before = st.st_size;
    char last = '\n';
    if (before > 0 && ::pread(fd, &last, 1, before - 1) != 1) {
        last = '\n';
    }
    std::string text = last == '\n' ? std::string() : std::string("\n");
    text.append(lines);
    const size_t room = Take(text.size());
    bool written = WriteAll(fd, std::string_view(text).substr(0, room));
    // The granted part went in without an error, so errno is set by hand before Reason reads it.
    if (written && room < text.size()) {
        errno = ENOSPC;
        written = false;
    }
    if (!written) {
        *why = Reason(errno);
        // What went in of the lines is taken back: no line of them is left cut.
        while (::ftruncate(fd, before) != 0 && errno == EINTR) {
        }
    }
    // A close may report a late write error. The descriptor is gone by then, so the file is cut
    // back by its path.
    if (::close(fd) != 0 && written) {
        *why = Reason(errno);
        [[maybe_unused]] const int undone = ::truncate(file.c_str(), before);
        written = false;
    }
    return written;
}

bool DayDisk::Replace(const fs::path& file, std::string_view data, std::string* why) {
    if (Take(data.size()) < data.size()) {
        *why = Reason(ENOSPC);
        return false;
    }
    // Cleared so that an errno left by an earlier call is not given as the reason; EIO stands in
    // when the failure sets none.
    errno = 0;
    if (!platform::WriteFileAtomic(file, data)) {
        *why = Reason(errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

std::optional<fs::path> DayDisk::KeepAside(const fs::path& file, std::string* why) {
    const std::time_t now = std::time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    const std::string base = file.string() + ".unread-" + stamp;
    fs::path aside = base;
    std::error_code ec;
    // A second file kept aside within the same second gets "-2" after the stamp, the next one
    // "-3".
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // A second name for the same file takes no room; a copy where names cannot be shared.
    if (::link(file.c_str(), aside.c_str()) == 0) {
        return aside;
    }
    const auto size = fs::file_size(file, ec);
    if (ec) {
        *why = ec.message();
        return std::nullopt;
    }
    if (Take(static_cast<size_t>(size)) < size) {
        *why = Reason(ENOSPC);
        return std::nullopt;
    }
    if (!fs::copy_file(file, aside, ec)) {
        *why = ec.message();
        fs::remove(aside, ec);
        return std::nullopt;
    }
    return aside;
}

std::shared_ptr<DayDisk> DayDiskOf(const Simulator& simulator) {
    if (auto disk = Slots().Of(simulator)) {
        return disk;
    }
    return std::make_shared<DayDisk>();
}

void RegisterDayDisk(Simulator& simulator) {
    const auto slot =
        Slots().Add(simulator, [](Simulator&) { return std::make_shared<DayDisk>(); });
    simulator.AddControl(ControlVerb::Set, "disk", "full [<bytes>]|free",
                         [slot](ControlArgs a) -> std::optional<std::string> {
                             if (a.size() == 1 && a[0] == "free") {
                                 slot->Get()->SetRoom(std::nullopt);
                                 return "ok";
                             }
                             if (a.empty() || a.size() > 2 || a[0] != "full") {
                                 return std::nullopt;
                             }
                             // "full" alone leaves 0 bytes, "full 100" leaves 100; a negative or
                             // unreadable number is refused and the room stays as it was.
                             const auto bytes =
                                 a.size() == 2 ? ParseControlInt(a[1]) : std::optional<long>(0);
                             if (!bytes || *bytes < 0) {
                                 return std::nullopt;
                             }
                             slot->Get()->SetRoom(static_cast<uint64_t>(*bytes));
                             return "ok";
                         });
}

}  // namespace pelk::sim
