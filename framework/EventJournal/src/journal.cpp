// The process-wide log: three tracers in the log folder of the registry, written through five
// exports that any thread may call.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "log_folder.h"
#include "pelk/common/message.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"
#include "pelk/records/framework.h"
#include "redact.h"
#include "tracer.h"

namespace {

using pelk::journal::Tracer;

constexpr const char* kLogKey = "SOFTWARE\\Pelk\\LOG";
constexpr size_t kMaxTextChars = 1023;
constexpr size_t kMaxFolderChars = 255;
constexpr int32_t kMessageReserve = 0x30000;
constexpr int32_t kHistoryCount = 2;
constexpr int32_t kTracerLevel = 2;

// The tracers of one InitialiseLog. A later InitialiseLog replaces the whole set; writers that
// still hold the old one finish with it, and its files close when the last of them lets go.
struct TracerSet {
    int16_t traceLevel = 0;
    std::unique_ptr<Tracer> main;
    std::unique_ptr<Tracer> dump;
    std::unique_ptr<Tracer> leak;
    std::unique_ptr<Tracer> day;
};

std::atomic<int32_t> g_processId{0};
std::mutex g_setMutex;
std::shared_ptr<const TracerSet> g_set;

std::shared_ptr<const TracerSet> CurrentSet() {
    const std::lock_guard lock(g_setMutex);
    return g_set;
}

// Set while this thread is inside the journal, so that a platform line raised from within a
// tracer (a folder that cannot be mapped) goes to stderr instead of back into the tracer.
thread_local bool t_inJournal = false;

class JournalScope {
public:
    JournalScope() : outer_(t_inJournal) { t_inJournal = true; }
    ~JournalScope() { t_inJournal = outer_; }
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;

private:
    bool outer_;
};

// "Log_Trace": a decimal text read as atoi reads it. Missing, empty or negative: 0 (off);
// otherwise the low 16 bits as a signed number.
int16_t ReadTraceLevel() {
    const std::optional<std::string> text =
        platform::ReadRegistryText(platform::Hive::LocalMachine, kLogKey, "Log_Trace");
    if (!text || text->empty()) {
        return 0;
    }
    const long value = std::strtol(text->c_str(), nullptr, 10);
    if (value < 0) {
        return 0;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(value)));
}

std::string ReadLogFolder() {
    std::string folder =
        platform::ReadRegistryText(platform::Hive::LocalMachine, kLogKey, "File_Log").value_or("");
    if (folder.size() > kMaxFolderChars) {
        folder.resize(kMaxFolderChars);
    }
    return folder;
}

// "Log_MaxFileMB": the size limit of one log file in megabytes; the tracer's own limit when
// missing or not a positive number.
int64_t ReadSizeLimit() {
    const std::optional<std::string> text =
        platform::ReadRegistryText(platform::Hive::LocalMachine, kLogKey, "Log_MaxFileMB");
    const long megabytes = text ? std::strtol(text->c_str(), nullptr, 10) : 0;
    return megabytes > 0 && megabytes <= 65536 ? int64_t{megabytes} * 1024 * 1024
                                               : Tracer::kDefaultSizeLimit;
}

// "Log_MaxFolderMB": what the log folder's files of all runs may hold together, in megabytes;
// 512 when missing or not a positive number.
uint64_t ReadFolderLimit() {
    const std::optional<std::string> text =
        platform::ReadRegistryText(platform::Hive::LocalMachine, kLogKey, "Log_MaxFolderMB");
    const long megabytes = text ? std::strtol(text->c_str(), nullptr, 10) : 0;
    return (megabytes > 0 && megabytes <= 1048576 ? static_cast<uint64_t>(megabytes) : 512u) *
           1024u * 1024u;
}

// Each run names its files with its process number, so the runs before leave their sets
// behind: the oldest go once the folder holds more than its bound. The text of what went, for
// the main file.
std::string BoundLogFolder(const std::string& folder, const std::string& process) {
    const std::filesystem::path dir = platform::MapPath(folder);
    if (dir.empty()) {
        return {};
    }
    const std::vector<std::string> keep = {
        process, "m" + std::to_string(static_cast<int16_t>(platform::ProcessId16()))};
    std::string text;
    for (const pelk::journal::PrunedRun& run :
         pelk::journal::PruneLogFolder(dir, keep, ReadFolderLimit())) {
        text += (text.empty() ? "" : ", ") + run.run + " (" + std::to_string(run.bytes) + " bytes)";
    }
    return text.empty() ? text : "Log folder over its bound; removed the logs of runs " + text;
}

std::unique_ptr<Tracer> StartTracer(const std::string& name, const std::string& folder,
                                    const std::string& source, int64_t sizeLimit) {
    auto tracer = std::make_unique<Tracer>(name, folder, folder, source, kTracerLevel);
    tracer->SetMessageReserve(kMessageReserve);
    tracer->SetHistoryCount(kHistoryCount);
    tracer->SetSizeLimit(sizeLimit);
    tracer->Activate(true);
    return tracer;
}

// Lines written once per record (a price, a broadcast block): only from trace level 5 on, into
// the dump file, so that a fast feed does not fill the folder at the ordinary levels.
constexpr int32_t kTraceType = 5;

// The day's order, reply, error and session lines: written to the main file as type 2 lines
// and kept again in the day file, which nothing else writes, so that its bound holds a whole
// day however fast the feed runs. Error lines of every other type but the per-record one go
// there too.
constexpr int32_t kDayType = 6;
constexpr int32_t kErrorSeverity = 3;

// Whether WriteRouted writes a line of the type anywhere: a dropped line is not copied first.
bool Routed(const TracerSet& set, int32_t type) {
    if (type == kTraceType) {
        return set.traceLevel >= kTraceType;
    }
    return type == kDayType || type == 3 || type <= set.traceLevel || type == 4;
}

void WriteRouted(const TracerSet& set, int32_t type, int32_t severity, std::string_view text) {
    if (type == kDayType) {
        set.day->Write(2, severity, text);
        if (set.traceLevel >= 2) {
            set.main->Write(2, severity, text);
        }
        return;
    }
    if (severity >= kErrorSeverity && type != kTraceType && type != 3) {
        set.day->Write(2, severity, text);
    }
    if (type == kTraceType) {
        if (set.traceLevel >= kTraceType) {
            set.dump->Write(2, severity, text);
        }
    } else if (type == 3) {
        set.leak->Write(2, severity, text);
    } else if (type <= set.traceLevel) {
        set.main->Write(type, severity, text);
    } else if (type == 4) {
        set.dump->Write(2, severity, text);
    }
}

void ToStderr(platform::LogLevel level, std::string_view text) {
    static constexpr const char* kNames[] = {"", "INFO", "WARN", "ERR", "DEBUG"};
    std::fprintf(stderr, "[%s] %.*s\n", kNames[static_cast<int>(level)],
                 static_cast<int>(text.size()), text.data());
}

// The platform layer's own lines come here once the log is running.
void InstallPlatformSink() {
    platform::SetLogSink([](platform::LogLevel level, std::string_view text) {
        const std::shared_ptr<const TracerSet> set = t_inJournal ? nullptr : CurrentSet();
        if (!set || set->traceLevel <= 0) {
            ToStderr(level, text);
            return;
        }
        const JournalScope scope;
        std::string line(text.substr(0, kMaxTextChars));
        pelk::journal::RedactSessionContextParameters(line);
        const int32_t type = level == platform::LogLevel::Debug ? 4 : 2;
        const int32_t severity =
            level == platform::LogLevel::Debug ? 1 : static_cast<int32_t>(level);
        WriteRouted(*set, type, severity, line);
    });
}

std::string TimeStampOfObject() {
    const pelk::journal::LocalTime now =
        pelk::journal::ToLocalTime(pelk::journal::SystemWallClock().Now());
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d  %d:%d:%d:%d", now.day, now.month, now.year,
                  now.hour, now.minute, now.second, now.millisecond);
    return text;
}

}  // namespace

PELK_EXPORT int32_t SetProcessID(int32_t processId) {
    g_processId = processId;
    return 0;
}

PELK_EXPORT int32_t InitialiseLog() {
    const JournalScope scope;
    auto set = std::make_shared<TracerSet>();
    set->traceLevel = ReadTraceLevel();
    if (set->traceLevel > 0) {
        const std::string folder = ReadLogFolder();
        const std::string process = std::to_string(g_processId.load());
        const std::string mainName = "EventJournal -" + process;
        const int64_t limit = ReadSizeLimit();
        const std::string pruned = BoundLogFolder(folder, process);
        set->main = StartTracer(mainName, folder, mainName, limit);
        set->dump = StartTracer("DumpTracer -" + process, folder, mainName, limit);
        set->leak = StartTracer("MemLeakDetector" + process, folder, mainName, limit);
        set->day = StartTracer("DayJournal -" + process, folder, mainName, limit);
        if (!pruned.empty()) {
            set->main->Write(2, 1, pruned);
        }
    }
    {
        const std::lock_guard lock(g_setMutex);
        g_set = std::move(set);
    }
    InstallPlatformSink();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseLog() {
    return 0;
}

// Declared with the binders' types, so that a definition that drifts from them does not build.
PELK_EXPORT pelk::records::WriteLogFn WriteLog;
PELK_EXPORT pelk::records::WriteLogObjectFn WriteLogObject;

PELK_EXPORT int32_t WriteLog(int32_t type, int32_t severity, const char* text) {
    const std::shared_ptr<const TracerSet> set = CurrentSet();
    if (!set || set->traceLevel <= 0 || !Routed(*set, type)) {
        return 0;
    }
    const JournalScope scope;
    // Each thread cuts its own copy; nothing is shared between threads.
    thread_local std::string line;
    const char* const safe = text == nullptr ? "" : text;
    line.assign(safe, strnlen(safe, kMaxTextChars));
    pelk::journal::RedactSessionContextParameters(line);
    WriteRouted(*set, type, severity, line);
    return 0;
}

PELK_EXPORT int32_t WriteLogObject(int32_t type, int32_t /*severity*/,
                                   const pelk::common::TBaseMessage* message) {
    const std::shared_ptr<const TracerSet> set = CurrentSet();
    if (!set || set->traceLevel <= 0 || message == nullptr || ReadTraceLevel() < type) {
        return 0;
    }
    const JournalScope scope;
    std::ostringstream dump;
    dump << TimeStampOfObject();
    message->Dump(dump);
    std::string text = dump.str();
    pelk::journal::RedactDumpSecrets(text);
    pelk::journal::RedactSessionContextParameters(text);
    set->main->WriteText(text);
    return 0;
}
