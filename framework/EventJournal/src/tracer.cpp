/*
 * Formats trace lines and sends them, by type and level, to a daily log file, a daily dump file,
 * the event log and the debugger. A line passes through WriteLine, which tests type and level;
 * EnsureToday then reopens or rotates a file from another day, BuildLine forms the text and Append
 * writes it, setting a full file aside first. Activate and SetTraceLevel open and close the two
 * files through Start, Stop and OpenDayFile. One recursive mutex guards settings and files,
 * because locked public methods call others that lock again; WriteLine, Start and Stop expect it
 * to be held already.
 */
#include "tracer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <stdexcept>

#include "pelk/platform/eventlog.h"
#include "pelk/platform/files.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/process.h"

namespace pelk::journal {
namespace {

class SystemClock final : public WallClock {
public:
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
};

// An unknown severity gives an empty name rather than null, so the prefix still prints, as "[]
// >>".
const char* SeverityName(int32_t severity) {
    switch (severity) {
        case 1:
            return "INFO";
        case 2:
            return "WARN";
        case 3:
            return "ERR";
        default:
            return "";
    }
}

// Returns false and leaves the type untouched for a severity outside 1 to 3; WriteLine then
// reports no event.
bool EventTypeOf(int32_t severity, platform::EventType& type) {
    switch (severity) {
        case 1:
            type = platform::EventType::Information;
            return true;
        case 2:
            type = platform::EventType::Warning;
            return true;
        case 3:
            type = platform::EventType::Error;
            return true;
        default:
            return false;
    }
}

bool SameDate(const LocalTime& a, const LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The line buffer of the calling thread, reused for every line it writes.
std::string& ThreadLineBuffer() {
    thread_local std::string buffer;
    return buffer;
}

// Sets access and modification time to the same moment. The time comes from the caller, so the
// file follows the tracer's clock and not the system's.
void SetFileTimes(int fd, std::chrono::system_clock::time_point when) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch());
    timespec times[2];
    times[0].tv_sec = static_cast<time_t>(ns.count() / 1'000'000'000);
    times[0].tv_nsec = static_cast<long>(ns.count() % 1'000'000'000);
    times[1] = times[0];
    ::futimens(fd, times);
}

}  // namespace

// The static is built once, on first use, and lives until the program ends. That matters because a
// Tracer keeps only a reference to its clock; any other clock passed in must outlive its tracer.
const WallClock& SystemWallClock() {
    static const SystemClock clock;
    return clock;
}

LocalTime ToLocalTime(std::chrono::system_clock::time_point when) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    int millisecond = static_cast<int>(ms % 1000);
    // Division rounds toward zero, so a time before 1970 leaves a negative remainder. For -1 ms
    // the quotient is 0 and the remainder -1, which becomes second -1 and millisecond 999.
    if (millisecond < 0) {
        millisecond += 1000;
        --seconds;
    }
    std::tm local{};
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     millisecond};
}

Tracer::Tracer(std::string_view name, std::string_view logFolder, std::string_view dumpFolder,
               std::string_view eventSource, int32_t traceLevel, const WallClock& clock)
    : eventSource_(eventSource),
      name_(name),
      dumpFolder_(dumpFolder),
      logFolder_(logFolder),
      traceLevel_(traceLevel),
      clock_(clock) {
    UpdateNamesValid();
}

Tracer::~Tracer() {
    // Flush locks the mutex a second time here, which works only because it is recursive. Unlike
    // Stop, the destructor writes no closing lines.
    const std::lock_guard lock(lock_);
    Flush();
    Close(log_);
    Close(dump_);
}

void Tracer::UpdateNamesValid() {
    namesValid_ = !name_.empty() && !logFolder_.empty() && !dumpFolder_.empty();
}

bool Tracer::active() const {
    const std::lock_guard lock(lock_);
    return active_;
}

int32_t Tracer::traceLevel() const {
    const std::lock_guard lock(lock_);
    return traceLevel_;
}

// Resetting the descriptor to -1 makes a second call harmless and marks the file as closed for
// WriteAll, EnsureToday and Flush.
void Tracer::Close(DayFile& file) {
    if (file.fd >= 0) {
        ::close(file.fd);
        file.fd = -1;
    }
}

bool Tracer::WriteAll(const DayFile& file, std::string_view line) {
    if (file.fd < 0) {
        return false;
    }
    // O_APPEND: each write lands at the end as one piece.
    while (!line.empty()) {
        const ssize_t n = ::write(file.fd, line.data(), line.size());
        if (n < 0) {
            // A signal that interrupts the call before anything was written is no error; the same
            // bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            platform::SetLastError(errno);
            return false;
        }
        // The system may accept fewer bytes than asked for, so the loop goes on with the rest.
        line.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Opens number 0 of the day's files, continuing it when it was created today and rotating the
// numbered files when it was not. On failure after the old descriptor is closed, the file stays at
// -1, so the next EnsureToday tries again.
bool Tracer::OpenDayFile(DayFile& file, const std::string& folder, const char* extension) {
    const std::lock_guard lock(lock_);
    if (!namesValid_) {
        return false;
    }
    platform::CreateDirs(folder);
    const std::filesystem::path dir = platform::MapPath(folder);
    if (dir.empty()) {
        return false;
    }
    const auto numbered = [&](int n) {
        return dir / (name_ + "_" + std::to_string(n) + "." + extension);
    };
    Close(file);
    file.fileName = name_ + "_0." + extension;
    file.path = dir / file.fileName;

    // Opened without O_TRUNC, so a restart on the same day appends to what is there. The creation
    // date can be read only once the file exists, hence the open comes first.
    const int fd = ::open(file.path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
    if (fd < 0) {
        platform::SetLastError(errno);
        return false;
    }
    const auto created = platform::FileCreationTime(file.path);
    if (!created) {
        ::close(fd);
        return false;
    }
    const auto now = clock_.Now();
    const LocalTime today = ToLocalTime(now);
    file.date = ToLocalTime(*created);
    // The existing size is taken over so that the size limit counts what earlier runs wrote today.
    if (SameDate(file.date, today)) {
        struct stat st {};
        file.size = ::fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
        file.fd = fd;
        return true;
    }
    ::close(fd);
    std::error_code ec;
    // The part of the old day moved aside goes with it.
    std::filesystem::remove(PreviousPath(file, extension), ec);
    // Runs from the highest number down so that no file is overwritten before it has moved. With a
    // count of 3, _3 is removed, _2 becomes _3, _1 becomes _2 and _0 becomes _1. Errors are
    // ignored because gaps in the row are normal. With a count of 0 nothing moves, and the O_TRUNC
    // below empties the old file.
    for (int n = historyCount_; n >= 1; --n) {
        std::filesystem::remove(numbered(n), ec);
        std::filesystem::rename(numbered(n - 1), numbered(n), ec);
    }
    const int fresh =
        ::open(file.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0640);
    if (fresh < 0) {
        platform::SetLastError(errno);
        return false;
    }
    // The file is today's from now on, whatever the file system keeps as its birth time.
    SetFileTimes(fresh, now);
    file.fd = fresh;
    file.date = today;
    file.size = 0;
    return true;
}

std::filesystem::path Tracer::PreviousPath(const DayFile& file, const char* extension) const {
    return file.path.parent_path() / (name_ + "_0.prev." + extension);
}

bool Tracer::Append(DayFile& file, std::string_view line, const char* extension) {
    // Moves the file when the line would pass the limit: at a limit of 100, a file of 90 bytes and
    // a line of 20 make 110. An empty file is never moved, so a line longer than the limit is
    // still written, whole, into a fresh file.
    if (file.fd >= 0 && sizeLimit_ > 0 && file.size > 0 &&
        file.size + static_cast<int64_t>(line.size()) > sizeLimit_) {
        std::error_code ec;
        std::filesystem::rename(file.path, PreviousPath(file, extension), ec);
        const int fresh =
            ::open(file.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0640);
        if (fresh >= 0) {
            // The old descriptor is closed only once the new file is open. If that open fails,
            // lines go on into the old descriptor, which follows the renamed file.
            Close(file);
            SetFileTimes(fresh, clock_.Now());
            file.fd = fresh;
            file.size = 0;
        } else {
            platform::SetLastError(errno);
        }
    }
    if (!WriteAll(file, line)) {
        return false;
    }
    file.size += static_cast<int64_t>(line.size());
    return true;
}

bool Tracer::EnsureToday(DayFile& file, const LocalTime& now) {
    // A closed file fails this test too, so a file that could not be opened earlier is tried again
    // with the next line.
    if (file.fd >= 0 && file.date.day == now.day && file.date.month == now.month) {
        return true;
    }
    return &file == &log_ ? OpenLogFile() : OpenDumpFile();
}

void Tracer::BuildLine(std::string& line, const LocalTime& now, int32_t severity,
                       std::string_view text) const {
    char prefix[96];
    const char* level = SeverityName(severity);
    int n = 0;
    // The thread number is hexadecimal beside the time and decimal without it: thread 42 prints as
    // TID=002A or TID=0042.
    if (showTime_ && showThreadId_) {
        n = std::snprintf(prefix, sizeof prefix,
                          "%04d-%02d-%02d %02d:%02d:%02d.%03d TID=%04X [%s] >>", now.year,
                          now.month, now.day, now.hour, now.minute, now.second, now.millisecond,
                          platform::CurrentThreadNumber(), level);
    } else if (showTime_) {
        n = std::snprintf(prefix, sizeof prefix, "%04d-%02d-%02d %02d:%02d:%02d.%03d [%s] >>",
                          now.year, now.month, now.day, now.hour, now.minute, now.second,
                          now.millisecond, level);
    } else if (showThreadId_) {
        n = std::snprintf(prefix, sizeof prefix, "TID=%04d [%s] >>",
                          static_cast<int>(platform::CurrentThreadNumber()), level);
    } else {
        n = std::snprintf(prefix, sizeof prefix, "[%s] >>", level);
    }
    line.clear();
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative value on
    // error. The clamp to 0..95 keeps append inside the prefix.
    line.append(prefix, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof prefix) - 1)));
    line.append(text);
    line.append("\r\n");
}

// Expects the lock to be held. Returns 1 only when a file took the line, so a type 1 line that
// reached just the event log and the debugger gives 0.
int32_t Tracer::WriteLine(int32_t type, int32_t severity, std::string_view text) {
    if (!active_ || type > traceLevel_ || type < 1 || type > 4) {
        return 0;
    }
    const LocalTime now = ToLocalTime(clock_.Now());
    // Types 2 to 4 open or rotate their file as needed. Type 1 skips this check, so at level 1,
    // which works without files, it opens none.
    if (type == 4 && !EnsureToday(dump_, now)) {
        return 0;
    }
    if ((type == 2 || type == 3) && !EnsureToday(log_, now)) {
        return 0;
    }
    std::string& line = ThreadLineBuffer();
    try {
        BuildLine(line, now, severity, text);
    } catch (const std::bad_alloc&) {
        char failure[96];
        std::snprintf(failure, sizeof failure,
                      "Log->Cannot allocate buffer, requested buffer size = %ld",
                      static_cast<long>(text.size()) + messageReserve_ + 2048 + 1);
        line.clear();
        BuildLine(line, now, 3, failure);
        type = 1;
        severity = 3;
    }
    platform::EventType eventType{};
    if (type == 1 && EventTypeOf(severity, eventType)) {
        platform::ReportEvent(eventSource_, eventType, line);
    }
    bool written = false;
    if (type <= 3) {
        written = Append(log_, line, "log");
        platform::OutputDebugString(line);
    } else {
        written = Append(dump_, line, "dat");
    }
    return written ? 1 : 0;
}

int32_t Tracer::Write(int32_t type, int32_t severity, std::string_view text) {
    const std::lock_guard lock(lock_);
    // Keeps exceptions from reaching the caller: a failure is reported to the event log and the
    // line counts as not written.
    try {
        return WriteLine(type, severity, text);
    } catch (const std::exception&) {
        ReportException(errno, __LINE__);
        return 0;
    }
}

int32_t Tracer::WriteText(std::string_view text) {
    const std::lock_guard lock(lock_);
    if (!active_ || !EnsureToday(log_, ToLocalTime(clock_.Now()))) {
        return 0;
    }
    return Append(log_, text, "log") ? 1 : 0;
}

bool Tracer::Start() {
    if (traceLevel_ <= 0) {
        return false;
    }
    // Level 1 uses the event log and debugger only, so there is no file to open and no start line.
    if (traceLevel_ == 1) {
        return true;
    }
    // The dump is opened first; if that fails, the log file is not touched. Activate closes
    // whatever was opened.
    if ((traceLevel_ >= 4 && !OpenDumpFile()) || !OpenLogFile()) {
        return false;
    }
    char text[64];
    std::snprintf(text, sizeof text, "Start Logging (%ld)", static_cast<long>(traceLevel_));
    int32_t last = WriteLine(1, 1, text);
    if (traceLevel_ >= 4) {
        last = WriteLine(4, 1, "Start Dump");
    }
    return last != 0;
}

void Tracer::Stop() {
    if (traceLevel_ > 1) {
        // BuildLine adds a line end to the one in the text, so a blank line separates this run
        // from the next.
        WriteLine(1, 1, "Stop Logging\r\n");
        if (traceLevel_ >= 4) {
            WriteLine(4, 1, "Stop Dump\r\n");
        }
    }
    Close(log_);
    Close(dump_);
}

int32_t Tracer::Activate(bool on) {
    const std::lock_guard lock(lock_);
    if (on == active_) {
        return 1;
    }
    if (!on) {
        // Stop must run while active_ is still true, or WriteLine would drop the closing lines.
        Stop();
        active_ = false;
        return 1;
    }
    active_ = true;  // the start lines are written while starting
    const bool started = Start();
    active_ = started;
    if (!started) {
        Close(log_);
        Close(dump_);
    }
    return started ? 1 : 0;
}

void Tracer::SetMessageReserve(int32_t bytes) {
    const std::lock_guard lock(lock_);
    // The value only enters the size named in WriteLine's allocation failure message.
    messageReserve_ = bytes;
}

int32_t Tracer::SetHistoryCount(int32_t count) {
    const std::lock_guard lock(lock_);
    if (count < 0 || count > 9) {
        return 0;
    }
    historyCount_ = count;
    return 1;
}

void Tracer::SetSizeLimit(int64_t bytes) {
    const std::lock_guard lock(lock_);
    sizeLimit_ = std::max<int64_t>(0, bytes);
}

void Tracer::SetTraceLevel(int32_t level) {
    const std::lock_guard lock(lock_);
    if (level == traceLevel_) {
        return;
    }
    char text[96];
    std::snprintf(text, sizeof text, "Change trace level from %ld to %ld",
                  static_cast<long>(traceLevel_), static_cast<long>(level));
    // Going down, the note is written before the level changes, since a new level of 0 would
    // suppress it.
    if (level < traceLevel_) {
        WriteLine(1, 1, text);
        if (level > 1) {
            traceLevel_ = level;
            if (level < 4) {
                Close(dump_);
            }
        } else {
            // Stop looks at the old level to decide which closing lines to write, so the new level
            // is stored afterwards. The tracer stays active, with both files closed.
            Stop();
            traceLevel_ = level;
        }
        return;
    }
    // Going up, the level is stored and the files are opened first, so that the note passes the
    // level test and lands in the log file.
    traceLevel_ = level;
    if (level > 1 && active_) {
        if (level >= 4) {
            OpenDumpFile();
        }
        OpenLogFile();
    }
    WriteLine(1, 1, text);
}

int32_t Tracer::SetWhileInactive(std::string& setting, const char* text) {
    const std::lock_guard lock(lock_);
    if (active_) {
        return 0;
    }
    // Null is stored as an empty text, which makes the names invalid, so OpenDayFile refuses until
    // a value is set.
    setting = text == nullptr ? "" : text;
    UpdateNamesValid();
    return 1;
}

int32_t Tracer::SetName(const char* name) {
    return SetWhileInactive(name_, name);
}

int32_t Tracer::SetLogFolder(const char* folder) {
    return SetWhileInactive(logFolder_, folder);
}

int32_t Tracer::SetDumpFolder(const char* folder) {
    return SetWhileInactive(dumpFolder_, folder);
}

void Tracer::SetShowTime(bool on) {
    const std::lock_guard lock(lock_);
    showTime_ = on;
}

void Tracer::SetShowThreadId(bool on) {
    const std::lock_guard lock(lock_);
    showThreadId_ = on;
}

int32_t Tracer::Flush() {
    const std::lock_guard lock(lock_);
    bool ok = true;
    // Both files are synced even if the first one fails; the result is 1 only when neither failed,
    // and a closed file counts as fine.
    for (const DayFile* file : {&log_, &dump_}) {
        if (file->fd >= 0 && ::fdatasync(file->fd) != 0) {
            platform::SetLastError(errno);
            ok = false;
        }
    }
    return ok ? 1 : 0;
}

std::string Tracer::FormatException(int32_t errorCode, std::string_view sourceFile,
                                    int32_t line) const {
    const std::string message = platform::FormatMessage(errorCode);
    char text[512];
    // The precision bounds the file name because a string_view need not end in a zero. The whole
    // text is cut at 511 characters.
    std::snprintf(text, sizeof text, "Catch exception, Error code=%ld, File=%.*s, Line=%ld; %s",
                  static_cast<long>(errorCode), static_cast<int>(sourceFile.size()),
                  sourceFile.data(), static_cast<long>(line), message.c_str());
    return text;
}

int32_t Tracer::LogException(int32_t errorCode, std::string_view sourceFile, int32_t line) {
    const std::lock_guard lock(lock_);
    return WriteLine(1, 3, FormatException(errorCode, sourceFile, line));
}

// Goes straight to the event log, past files, level and active state, so it still works when
// writing a line is what failed.
void Tracer::ReportException(int32_t errorCode, int32_t line) {
    platform::ReportEvent(eventSource_, platform::EventType::Error,
                          FormatException(errorCode, "tracer.cpp", line));
}

}  // namespace pelk::journal
