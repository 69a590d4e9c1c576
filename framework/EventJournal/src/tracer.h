#pragma once
// One named log writer: a daily log file "<name>_0.log" whose predecessors keep numbered names,
// a daily dump file "<name>_0.dat" at level 4, the event log and the debugger output. A day file
// that reaches the size limit moves to "<name>_0.prev.<ext>" (replacing the one there) and a
// fresh file goes on, so that a day never holds more than twice the limit. Every
// operation runs under the tracer's own lock, and each line reaches its file in one write, so
// lines of concurrent threads never mix.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace pelk::journal {

// The local wall clock the tracer takes its dates and times from; tests move a fake one.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point Now() const = 0;
};
const WallClock& SystemWallClock();

struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};
LocalTime ToLocalTime(std::chrono::system_clock::time_point when);

class Tracer {
public:
    static constexpr int64_t kDefaultSizeLimit = 64LL * 1024 * 1024;

    Tracer(std::string_view name, std::string_view logFolder, std::string_view dumpFolder,
           std::string_view eventSource, int32_t traceLevel,
           const WallClock& clock = SystemWallClock());
    virtual ~Tracer();
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;

    // Non-zero when the line was written to a file.
    int32_t Write(int32_t type, int32_t severity, std::string_view text);
    int32_t Activate(bool on);
    void SetMessageReserve(int32_t bytes);
    int32_t SetHistoryCount(int32_t count);
    // The size limit of one file in bytes; 0 for none.
    void SetSizeLimit(int64_t bytes);
    void SetTraceLevel(int32_t level);
    int32_t SetName(const char* name);
    int32_t SetLogFolder(const char* folder);
    int32_t SetDumpFolder(const char* folder);
    void SetShowTime(bool on);
    void SetShowThreadId(bool on);
    int32_t Flush();
    int32_t LogException(int32_t errorCode, std::string_view sourceFile, int32_t line);
    void ReportException(int32_t errorCode, int32_t line);

    // Appends the text unchanged to the day's log file (after the day check); for the message
    // dumps of the log library. Non-zero when written.
    int32_t WriteText(std::string_view text);

    bool active() const;
    int32_t traceLevel() const;

private:
    struct DayFile {
        int fd = -1;
        std::string fileName;
        std::filesystem::path path;
        LocalTime date;  // the file's creation date
        int64_t size = 0;
    };

    bool OpenDayFile(DayFile& file, const std::string& folder, const char* extension);
    bool OpenLogFile() { return OpenDayFile(log_, logFolder_, "log"); }
    bool OpenDumpFile() { return OpenDayFile(dump_, dumpFolder_, "dat"); }
    // Opens the day's file again when its date is not today's (day or month differ).
    bool EnsureToday(DayFile& file, const LocalTime& now);
    static void Close(DayFile& file);
    static bool WriteAll(const DayFile& file, std::string_view line);
    // WriteAll after moving a full file aside.
    bool Append(DayFile& file, std::string_view line, const char* extension);
    std::filesystem::path PreviousPath(const DayFile& file, const char* extension) const;
    bool Start();
    void Stop();
    int32_t WriteLine(int32_t type, int32_t severity, std::string_view text);
    void BuildLine(std::string& line, const LocalTime& now, int32_t severity,
                   std::string_view text) const;
    std::string FormatException(int32_t errorCode, std::string_view sourceFile, int32_t line) const;
    void UpdateNamesValid();
    // Names and folders change only while the tracer is not active.
    int32_t SetWhileInactive(std::string& setting, const char* text);

    int32_t historyCount_ = 1;
    int64_t sizeLimit_ = kDefaultSizeLimit;
    int32_t messageReserve_ = 0;
    std::string eventSource_;
    bool showThreadId_ = true;
    bool showTime_ = true;
    std::string name_;
    std::string dumpFolder_;
    DayFile dump_;
    std::string logFolder_;
    DayFile log_;
    bool active_ = false;
    bool namesValid_ = false;
    int32_t traceLevel_;
    const WallClock& clock_;
    mutable std::recursive_mutex lock_;
};

}  // namespace pelk::journal
