/*
 * Holds the one process-wide error reporter behind a mutex and passes errors to it, or to the log
 * when none is set or the reporter throws.
 */
#include "core/vb/ErrorHook.h"

#include <mutex>
#include <utility>

#include "pelk/platform/log.h"

namespace err {
namespace {

// Function-local statics are built on first use, so static initialisers elsewhere may already
// report.
std::mutex& ReporterMutex() {
    static std::mutex mutex;
    return mutex;
}

ErrorReporter& Reporter() {
    static ErrorReporter reporter;
    return reporter;
}

}  // namespace

ErrorReporter SetErrorReporter(ErrorReporter reporter) {
    const std::lock_guard lock(ReporterMutex());
    return std::exchange(Reporter(), std::move(reporter));
}

void ReportError(const QString& label, const ErrorInfo& info) {
    // The reporter is copied under the lock but called outside it, so it may call back into this
    // API without deadlocking on the non-recursive mutex.
    ErrorReporter reporter;
    {
        const std::lock_guard lock(ReporterMutex());
        reporter = Reporter();
    }
    if (reporter) {
        try {
            reporter(label, info);
            return;
        } catch (...) {
            // A failing reporter falls back to the log line below.
        }
    }
    platform::LogLine(platform::LogLevel::Err, QStringLiteral("%1: Error %2: %3")
                                                   .arg(label)
                                                   .arg(info.number)
                                                   .arg(info.description)
                                                   .toStdString());
}

}  // namespace err
