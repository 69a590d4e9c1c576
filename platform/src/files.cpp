/*
 * Replaces files so that a reader finds the old content or the new but no mixture, and answers
 * questions about files: locks, the write bit, creation time, and which names match a pattern.
 * Where a failed system call gives a plain false or an empty value, SetLastError holds the reason,
 * which tells "no" from "could not look"; FindFiles reports no error. Loading the library also
 * narrows the process's file creation mask.
 */
#include "pelk/platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

#include "internal.h"
#include "pelk/platform/eventlog.h"

namespace platform {
namespace {

// Set once, when the library is loaded, before any program of the installation creates a file.
[[maybe_unused]] const bool kOwnerOnlyCreation = [] {
    ::umask(077);
    return true;
}();

}  // namespace

namespace {

// -1 none, 0 false, 1 true.
std::atomic<int> g_forcedHeld{-1};

// Owns one descriptor and closes it on every way out; a negative value means none. Not copyable,
// since two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// write may take fewer bytes than offered, so the rest is offered again until none is left. Empty
// data succeeds without a write, and after a failure errno is still write's.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool MatchFrom(std::string_view p, std::string_view n) {
    // Iterative glob with one backtrack point: linear in practice, no recursion on long names.
    size_t pi = 0;
    size_t ni = 0;
    size_t starP = std::string_view::npos;
    size_t starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() &&
                   (p[pi] == '?' || internal::AsciiLower(p[pi]) == internal::AsciiLower(n[ni]))) {
            ++pi;
            ++ni;
        } else if (starP != std::string_view::npos) {
            // The last star takes one character more and the pattern restarts behind it. With
            // "a*bc" on "abbc" the star first takes nothing, "b" fits and "c" meets the second
            // "b"; the star then takes one "b", and "bc" fits the rest.
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

}  // namespace

namespace internal {

namespace {

FileStamp StampOfStat(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace

FileStamp StampOfFd(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? StampOfStat(st) : FileStamp{};
}

FileStamp StampOf(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? StampOfStat(st) : FileStamp{};
}

bool WriteFileAtomicStamped(const std::filesystem::path& file, std::string_view data, mode_t mode,
                            FileStamp* stamp) {
    // The temporary file lies in the target's own folder, because rename replaces a file in one
    // step only within one file system.
    std::string temp = file.string() + ".tmp-XXXXXX";
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        SetLastError(errno);
        return false;
    }
    // errno is kept first, as unlink may overwrite it.
    const auto fail = [&] {
        const int error = errno;
        ::unlink(temp.c_str());
        SetLastError(error);
        return false;
    };
    // fchmod sets the mode exactly, whereas a mode given at creation would pass through the umask.
    // fsync comes before the rename, or a crash could leave the name on a file whose data never
    // reached the disk.
    if (::fchmod(fd.get(), mode) != 0 || !WriteAll(fd.get(), data) || ::fsync(fd.get()) != 0) {
        return fail();
    }
    // Taken from the descriptor, not by name after the rename: by then another writer may have put
    // a different file there. The rename keeps inode, size and modification time.
    const FileStamp written = StampOfFd(fd.get());
    // release gives the descriptor up before close runs, so the destructor does not close it a
    // second time.
    if (::close(fd.release()) != 0 || ::rename(temp.c_str(), file.c_str()) != 0) {
        return fail();
    }
    // Make the rename itself durable.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    if (stamp != nullptr) {
        *stamp = written;
    }
    return true;
}

}  // namespace internal

bool FileHeldElsewhere(const std::filesystem::path& file) {
    const int forced = g_forcedHeld.load();
    if (forced >= 0) {
        return forced == 1;
    }
    // The lock is tried without waiting and given back at once. flock locks belong to the open
    // file, not the process, so one that this process took through another open counts as held
    // too.
    const Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        SetLastError(errno);
        return false;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        SetLastError(errno);
        return errno == EWOULDBLOCK;
    }
    ::flock(fd.get(), LOCK_UN);
    return false;
}

void ForceFileHeldForTests(std::optional<bool> answer) {
    g_forcedHeld.store(answer ? (*answer ? 1 : 0) : -1);
}

bool IsReadOnlyFile(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        SetLastError(errno);
        return false;
    }
    return (st.st_mode & S_IWUSR) == 0;
}

bool IsHiddenName(std::string_view name) {
    return !name.empty() && name.front() == '.';
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
    if (MatchFrom(pattern, name)) {
        return true;
    }
    // "name.*" also matches "name" (and "*.*" everything).
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           MatchFrom(pattern.substr(0, pattern.size() - 2), name);
}

std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& folder,
                                             std::string_view pattern, bool recursive) {
    namespace fs = std::filesystem;
    std::vector<fs::path> found;
    // An error ends the walk and what was found so far is returned; a folder that does not exist
    // gives an empty list.
    std::error_code ec;
    const auto consider = [&](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (!IsHiddenName(name) && entry.is_regular_file(typeError) &&
            WildcardMatch(pattern, name)) {
            found.push_back(entry.path());
        }
    };
    if (recursive) {
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                            ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (IsHiddenName(it->path().filename().string())) {
                it.disable_recursion_pending();
                continue;
            }
            consider(*it);
        }
    } else {
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            consider(*it);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::chrono::system_clock::time_point> FileCreationTime(
    const std::filesystem::path& file) {
    struct statx sx {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) {
        SetLastError(errno);
        return std::nullopt;
    }
    // Not every file system records a birth time: the mask tells whether it was filled in, and the
    // modification time stands in otherwise.
    const statx_timestamp& ts = (sx.stx_mask & STATX_BTIME) != 0 ? sx.stx_btime : sx.stx_mtime;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view data,
                     std::filesystem::perms mode) {
    return internal::WriteFileAtomicStamped(file, data, static_cast<mode_t>(mode), nullptr);
}

}  // namespace platform
