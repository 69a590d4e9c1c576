/*
 * Hands each line to the sink set by SetLogSink, or writes it to stderr as "[WARN] text" when none
 * is set; one mutex guards the sink.
 */
#include "pelk/platform/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warn:
            return "WARN";
        case LogLevel::Err:
            return "ERR";
        case LogLevel::Debug:
            return "DEBUG";
    }
    return "INFO";
}

}  // namespace

void LogLine(LogLevel level, std::string_view text) {
    // Copied under the lock and called after it: a sink that logs a line itself or sets another
    // sink would otherwise block on the mutex.
    LogSink sink;
    {
        const std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    if (sink) {
        sink(level, text);
        return;
    }
    const std::string line = std::string("[") + LevelName(level) + "] " + std::string(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void SetLogSink(LogSink sink) {
    const std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

}  // namespace platform
