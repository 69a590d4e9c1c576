/*
 * Answers questions about processes and starts, marks and ends them, using Linux facilities such
 * as /proc, flock and posix_spawn. Counting running programs combines several helpers: the owner
 * comes from the status entry, the name from the exe link or the command name, and the
 * installation from the process's environment or its lock on a mark file. The two lock functions
 * keep their descriptor open for the life of the process, because closing it would give up the
 * lock. Exit flushes and the hook for web addresses sit in function-level statics behind a mutex
 * each, and are copied out before they are called.
 */
#include "pelk/platform/process.h"

#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "internal.h"
#include "pelk/platform/eventlog.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/timer.h"

extern char** environ;

namespace platform {
namespace {

namespace fs = std::filesystem;

// Upper limit on the wait for all the flushes together, not for each one.
constexpr auto kExitFlushBound = std::chrono::seconds(2);

// The Windows program names and the binaries installed for them, where they differ.
struct ProgramAlias {
    std::string_view specName;
    std::string_view binary;
};
constexpr ProgramAlias kProgramAliases[] = {{"UpdateLauncher", "pelk-update-launcher"}};

std::string InstalledProgramName(std::string_view exeName) {
    std::string name = internal::LibraryBaseName(exeName);  // the final component
    // The ending goes before the alias lookup, so "UpdateLauncher.exe" and "updatelauncher" both
    // give "pelk-update-launcher".
    if (internal::EndsWithNoCase(name, ".exe")) {
        name.resize(name.size() - 4);
    }
    for (const ProgramAlias& alias : kProgramAliases) {
        if (internal::EqualsNoCase(alias.specName, name)) {
            return std::string(alias.binary);
        }
    }
    return name;
}

// The flushes registered so far and whether the end has begun, both guarded by the mutex.
struct ExitState {
    std::mutex mutex;
    std::vector<std::function<void()>> flushes;
    bool exiting = false;
};

// A function-level static is built on first use, so other static objects may register a flush
// while the program is still starting up.
ExitState& Exit() {
    static ExitState state;
    return state;
}

struct UrlState {
    std::mutex mutex;
    OpenUrlHook hook;
};

UrlState& Url() {
    static UrlState state;
    return state;
}

// The scheme for a log line, without anything after it (a refused address may carry secrets).
std::string SchemeForLog(std::string_view url) {
    // At most 16 characters are kept, and anything unusual in them turns into "_".
    // "javascript:run()" is logged as "javascript".
    const size_t colon = url.find(':');
    std::string scheme = SafeFileNamePart(url.substr(0, std::min<size_t>(colon, 16)));
    return scheme.empty() ? std::string("(none)") : scheme;
}

}  // namespace

uint32_t CurrentProcessId() {
    return static_cast<uint32_t>(::getpid());
}

uint16_t ProcessId16() {
    // Only the low 16 bits remain, so the number is not unique: process 70000 gives 4464.
    return static_cast<uint16_t>(::getpid() & 0xFFFF);
}

uint32_t CurrentThreadNumber() {
    return static_cast<uint32_t>(::gettid());
}

std::string InstalledFileName(std::string_view specName) {
    const std::string name = internal::LibraryBaseName(specName);
    const size_t slash = specName.find_last_of("/\\");
    // The ending is judged on the final component after either kind of separator. A library gains
    // the "lib" and ".so" of Linux, a program loses ".exe" or takes its alias, and any other file
    // keeps its name with its ending.
    const std::string_view last =
        slash == std::string_view::npos ? specName : specName.substr(slash + 1);
    if (internal::EndsWithNoCase(last, ".dll")) {
        return "lib" + name + ".so";
    }
    if (internal::EndsWithNoCase(last, ".exe")) {
        return InstalledProgramName(last);
    }
    return std::string(last);
}

namespace {

// The installation root a process runs on, by the rule of platform::Root read from its own
// environment; nothing when that cannot be read (another user's or a protected process).
std::optional<fs::path> RootOf(uint32_t processId) {
    // The environ entry holds what the process was started with; variables it sets later do not
    // normally show there.
    const std::string folder = "/proc/" + std::to_string(processId);
    std::ifstream file(folder + "/environ", std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::map<std::string, std::string> env;
    std::string entry;
    // Entries end in NUL rather than a line break. emplace keeps the first of two entries with the
    // same name.
    while (std::getline(file, entry, '\0')) {
        const std::size_t eq = entry.find('=');
        if (eq != std::string::npos) {
            env.emplace(entry.substr(0, eq), entry.substr(eq + 1));
        }
    }
    if (file.bad()) {
        return std::nullopt;
    }
    const auto value = [&env](const char* name) {
        const auto it = env.find(name);
        return it == env.end() ? std::string() : it->second;
    };
    if (const std::string root = value("PELK_ROOT"); !root.empty()) {
        fs::path path(root);
        // A relative root is meant from the working directory of that process, not of this one. If
        // its cwd link cannot be read, the path stays relative.
        if (path.is_relative()) {
            std::error_code ec;
            path = fs::read_symlink(folder + "/cwd", ec) / path;
        }
        fs::path normal = path.lexically_normal();
        // The same trimming as in Root, needed because the two results are compared for equality.
        if (!normal.has_filename() && normal.has_relative_path()) {
            normal = normal.parent_path();
        }
        return normal;
    }
    if (const std::string data = value("XDG_DATA_HOME"); !data.empty() && data.front() == '/') {
        return fs::path(data) / "pelk";
    }
    const std::string home = value("HOME");
    return home.empty() ? Root() : fs::path(home) / ".local" / "share" / "pelk";
}

fs::path InstallationMarkFile() {
    return Root() / "run" / "installation.lock";
}

}  // namespace

bool OnThisInstallation(uint32_t processId) {
    // The own process needs no lookup, and this also holds when its /proc entries are closed to
    // it.
    if (processId == static_cast<uint32_t>(::getpid())) {
        return true;
    }
    // The environment decides whenever it can be read; the mark file is only asked when it cannot.
    // The comparison is of path text, so two routes to one folder through a link count as
    // different installations.
    if (const std::optional<fs::path> root = RootOf(processId)) {
        return *root == Root();
    }
    return HoldsInstallationMark(processId);
}

bool MarkInstallationInUse() {
    static std::mutex mutex;
    static int heldFd = -1;
    const std::lock_guard lock(mutex);
    // One descriptor serves the whole process, so repeated calls are cheap and change nothing.
    if (heldFd >= 0) {
        return true;
    }
    const fs::path file = InstallationMarkFile();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor and with it the
    // lock. O_NOFOLLOW makes the open fail if the mark file itself is a link.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // The lock is shared, so any number of processes can hold the mark at once, and LOCK_NB makes
    // the call fail rather than wait.
    if (fd < 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        LogLine(LogLevel::Warn,
                "cannot mark " + file.string() + " in use: " + FormatMessage(errno));
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    heldFd = fd;
    return true;
}

bool HoldsInstallationMark(uint32_t processId) {
    struct stat st {};
    // No mark file means that nobody can hold it. The file's device and inode identify it in the
    // kernel's list, which names no paths.
    if (::stat(InstallationMarkFile().c_str(), &st) != 0) {
        return false;
    }
    // "<n>: [->] FLOCK ADVISORY READ <pid> <major>:<minor>:<inode> <start> <end>", the device
    // in hexadecimal; a waiter ("->") holds nothing.
    char where[64];
    std::snprintf(where, sizeof where, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    const std::string pid = std::to_string(processId);
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string w; in >> w;) {
            words.push_back(w);
        }
        // In "1: FLOCK ADVISORY READ 812 08:01:3456 0 EOF" the file is word 5 and the process word
        // 4. Looking for the neighbouring pair avoids relying on fixed positions.
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i] == where && words[i - 1] == pid &&
                std::find(words.begin(), words.end(), "->") == words.end()) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// The base name of the process's executable; empty when its link cannot be read.
std::string ExeNameOf(const fs::path& folder) {
    char target[PATH_MAX];
    const std::string link = (folder / "exe").string();
    // readlink adds no terminator, so the length it returns is what bounds the view below.
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) {
        return {};
    }
    std::string_view exe(target, static_cast<size_t>(n));
    // Linux appends this to the link when the binary was removed or replaced while running.
    // "/opt/pelk/Pelk (deleted)" must still give "Pelk", or a program would drop out of the count
    // after an update.
    constexpr std::string_view kDeleted = " (deleted)";
    if (exe.size() > kDeleted.size() && exe.substr(exe.size() - kDeleted.size()) == kDeleted) {
        exe.remove_suffix(kDeleted.size());
    }
    const size_t slash = exe.rfind('/');
    return std::string(exe.substr(slash == std::string_view::npos ? 0 : slash + 1));
}

}  // namespace

std::optional<uint32_t> ProcessUser(uint32_t processId) {
    std::ifstream status("/proc/" + std::to_string(processId) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The line reads "Uid:", a tab and then four numbers, the first being the real user.
        // strtoul skips the tab and stops after that first number.
        if (line.rfind("Uid:", 0) == 0) {
            return static_cast<uint32_t>(std::strtoul(line.c_str() + 4, nullptr, 10));
        }
    }
    return std::nullopt;
}

std::string ProcessCommand(uint32_t processId) {
    std::ifstream comm("/proc/" + std::to_string(processId) + "/comm");
    std::string name;
    // The name stays empty when the process is gone or the entry cannot be read.
    std::getline(comm, name);
    return name;
}

int CountProcesses(std::string_view exeName) {
    // The wanted name goes through the same mapping as installed programs, so callers can pass the
    // Windows name. The calling process is counted too if it matches.
    const std::string wanted = InstalledProgramName(exeName);
    if (wanted.empty()) {
        return 0;
    }
    const uid_t uid = ::getuid();
    int count = 0;
    std::error_code ec;
    // Processes come and go during the scan, so the result is a snapshot. If the listing fails,
    // the loop ends with the count reached so far.
    for (fs::directory_iterator it("/proc", ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        // Process folders have purely numeric names; the rest of /proc is skipped.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // The main program makes itself undumpable, which gives its /proc entries to root
        // and hides its exe link: the owner is read from "status" and the name falls back
        // to "comm" (cut to 15 characters), both readable for every process.
        const auto id = static_cast<uint32_t>(std::strtoul(pid.c_str(), nullptr, 10));
        const std::optional<uint32_t> owner = ProcessUser(id);
        // A process that ended since the listing has no owner any more and is passed over like one
        // of another user.
        if (!owner || *owner != uid) {
            continue;
        }
        const std::string exe = ExeNameOf(it->path());
        const bool named =
            exe.empty()
                ? internal::EqualsNoCase(ProcessCommand(id), std::string_view(wanted).substr(0, 15))
                : internal::EqualsNoCase(exe, wanted);
        // The installation is checked last because it may read the environment or the whole lock
        // list, and few processes get this far.
        if (named && OnThisInstallation(id)) {
            ++count;
        }
    }
    return count;
}

bool AcquireSingleInstanceLock() {
    static std::mutex mutex;
    static int heldFd = -1;
    const std::lock_guard lock(mutex);
    // flock would treat a second open of the same file as a rival even within one process, so a
    // lock already held is answered here.
    if (heldFd >= 0) {
        return true;
    }
    fs::path file;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        file = fs::path(runtime) / "pelk.lock";
    } else {
        const fs::path folder = Root() / "run";
        std::error_code ec;
        fs::create_directories(folder, ec);
        file = folder / "Pelk.lock";
    }
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Without a lock file the process count still guards the start; do not refuse on it.
        LogLine(LogLevel::Warn,
                "cannot open the lock file " + file.string() + ": " + FormatMessage(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close may change errno, so the reason is saved first.
        const int error = errno;
        ::close(fd);
        // Only this error shows that another holder exists. Any other failure is logged and lets
        // the start go on.
        if (error == EWOULDBLOCK) {
            return false;
        }
        LogLine(LogLevel::Warn, "cannot lock " + file.string() + ": " + FormatMessage(error));
        return true;
    }
    heldFd = fd;  // held until the process ends
    return true;
}

void AddExitFlush(std::function<void()> flush) {
    // Calling an empty function would throw at exit, so it is not stored.
    if (!flush) {
        return;
    }
    ExitState& state = Exit();
    const std::lock_guard lock(state.mutex);
    // Flushes run in the order they were added. One added after the end has begun is not run,
    // because the list has been copied by then.
    state.flushes.push_back(std::move(flush));
}

void ExitProcessNow(int code) {
    ExitState& state = Exit();
    std::vector<std::function<void()>> flushes;
    {
        std::unique_lock lock(state.mutex);
        if (state.exiting) {
            // Another thread (or a flush) is already ending the process.
            for (;;) {
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::hours(1));
                lock.lock();
            }
        }
        state.exiting = true;
        // The list is copied so that the mutex is free while the flushes run; a flush that calls
        // AddExitFlush would otherwise block. One that calls ExitProcessNow sleeps in the loop
        // above until the wait below runs out.
        flushes = state.flushes;
    }
    StopAllTimers();
    // The flushes run on a thread of their own so that one that hangs cannot hold the end.
    struct Done {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    // Shared ownership, because the detached thread may still use this after the wait has given
    // up.
    auto done = std::make_shared<Done>();
    try {
        std::thread([flushes = std::move(flushes), done] {
            for (const auto& flush : flushes) {
                try {
                    flush();
                } catch (...) {
                    // One failed flush must not stop the others.
                }
            }
            const std::lock_guard lock(done->mutex);
            done->done = true;
            done->cv.notify_all();
        }).detach();
        std::unique_lock lock(done->mutex);
        // The predicate covers both a spurious wakeup and a thread that finished before the wait
        // began.
        if (!done->cv.wait_for(lock, kExitFlushBound, [&] { return done->done; })) {
            lock.unlock();
            LogLine(LogLevel::Warn, "exit: the flushes did not finish within 2 s");
        }
    } catch (const std::system_error&) {
        LogLine(LogLevel::Warn, "exit: no thread for the flushes; ending without them");
    }
    // _exit runs no destructors or atexit handlers and does not flush stdio, so buffered output is
    // written here.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
    if (program.empty()) {
        return false;
    }
    // The array needs the program name first and a null pointer last, hence the two extra places.
    // It points into the caller's strings, which outlive the spawn call; the const_casts only
    // satisfy its signature.
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own: the program outlives this one and its terminal.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    // A program name without a slash is searched for in PATH. The error comes back as the return
    // value, not in errno.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (error != 0) {
        SetLastError(error);
        LogLine(LogLevel::Err, "cannot start " + program + ": " + FormatMessage(error));
        return false;
    }
    // Reap it when it ends, so that no zombie stays behind.
    try {
        // The pid is captured by value because the thread goes on after this function has
        // returned. The exit status is discarded.
        std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
        LogLine(LogLevel::Warn, "started " + program + " without a thread to reap it");
    }
    return true;
}

void SetOpenUrlHook(OpenUrlHook hook) {
    const std::lock_guard lock(Url().mutex);
    Url().hook = std::move(hook);
}

bool OpenUrl(std::string_view url) {
    // An address must start with one of these prefixes. Others, such as file paths and javascript
    // addresses, never reach the hook.
    const bool web = internal::StartsWithNoCase(url, "http://") ||
                     internal::StartsWithNoCase(url, "https://") ||
                     internal::StartsWithNoCase(url, "mailto:");
    const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (!web || !clean) {
        LogLine(LogLevel::Warn, "OpenUrl refused an address of scheme " + SchemeForLog(url) +
                                    ": only http, https and mailto open");
        return false;
    }
    OpenUrlHook hook;
    {
        const std::lock_guard lock(Url().mutex);
        // The hook is copied and called without the lock, so it may take its time or install
        // another hook.
        hook = Url().hook;
    }
    if (!hook) {
        LogLine(LogLevel::Warn, "OpenUrl: nothing is installed to open web addresses");
        return false;
    }
    return hook(url);
}

std::string ComputerName() {
    // Zeroed, with one byte held back from gethostname, so the name is terminated even if it had
    // to be cut.
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        SetLastError(errno);
        return {};
    }
    return name;
}

}  // namespace platform
