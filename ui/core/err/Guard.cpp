/*
 * Carries an error from a failed procedure into the error library. HandleError takes it from the
 * exception being handled and ReportThroughLibrary from a ready ErrorInfo; both then go through
 * Report, which keeps the error, builds the text and ends by showing or journaling it. RunStepsAri
 * bypasses that path and lets the user decide in a message box what happens after a failing step.
 */
#include "core/err/Guard.h"

#include <QCoreApplication>
#include <QThread>

#include "core/prompt/Prompt.h"
#include "pelk/platform/log.h"
#include "pelk/platform/process.h"

namespace err {
namespace {

// The exit code of the program's safe exit.
constexpr int kSafeExitCode = 259;

// Without an application object the answer is false, so an error raised that early or late becomes
// a log line, not a window.
bool OnGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void Report(const QString& label, bool show) {
    ErrPreserve();
    // ErrorIn must come before either ending, because both work from what it recorded.
    ErrorIn(label, {}, kHandlerFlags);
    if (show) {
        ErrReportEnd();
    } else {
        JournalReport();
    }
}

}  // namespace

void HandleError(const QString& label, bool show) noexcept {
    // The function is noexcept, so an exception leaving it would end the program; the catch
    // prevents that.
    try {
        SetCurrentErrorFromException();
        Report(label, show);
    } catch (...) {
        // The library never fails the procedure it reports for.
    }
}

QString AriText(const AriLocation& location, const ErrorInfo& error, int line) {
    return QStringLiteral("Error %1\r\n%2\r\nLocation: EQTradeBook.%3.%4\r\nLine %5")
        .arg(error.number)
        .arg(error.description, location.module, location.procedure)
        .arg(line);
}

void RunStepsAri(const AriLocation& location, const std::vector<std::function<void()>>& steps) {
    int line = 0;
    for (const std::function<void()>& step : steps) {
        ++line;
        while (true) {
            try {
                // Retry calls the whole step again, so anything it did before failing is done
                // twice.
                step();
                break;
            } catch (...) {
                const ErrorInfo error = FromCurrentException();
                const prompt::VbMsgBoxResult answer =
                    prompt::MsgBox(AriText(location, error, line), prompt::vbAbortRetryIgnore);
                if (answer == prompt::vbAbort) {
                    platform::ExitProcessNow(kSafeExitCode);
                }
                // Any answer other than Abort or Retry counts as Ignore and moves on to the next
                // step.
                if (answer != prompt::vbRetry) {
                    break;
                }
            }
        }
    }
}

void ReportThroughLibrary(const QString& label, const ErrorInfo& info) {
    if (!OnGuiThread()) {
        platform::LogLine(platform::LogLevel::Err, QStringLiteral("%1: Error %2: %3")
                                                       .arg(label)
                                                       .arg(info.number)
                                                       .arg(info.description)
                                                       .toStdString());
        return;
    }
    CurrentError() = info;
    Report(label, true);
}

ErrorReporter InstallErrorReporting() {
    return SetErrorReporter(ReportThroughLibrary);
}

}  // namespace err
