#pragma once
// The handler of every procedure of the program, written once: Guard runs the procedure's body
// and, when an error leaves it, keeps the error, builds its report under the procedure's label
// ("<module>.<procedure>") and shows it, then returns normally; no statement after the failing
// one runs. A function keeps its result in a local the body writes, so the caller gets what it
// held when the error came. GuardSilent journals without showing (the procedures that open depth
// windows). RunStepsAri is the Abort/Retry/Ignore form of the log-on and password windows:
// Retry runs the failing step again, Ignore goes on with the next one, Abort ends the program.

#include <QString>

#include <functional>
#include <vector>

#include "core/err/HuntERR31.h"
#include "core/vb/ErrorHook.h"

namespace err {

// Inside a catch block: ErrPreserve, ErrorIn(label, 42), and ErrReportEnd unless silent.
void HandleError(const QString& label, bool show) noexcept;

// True when the body ran to its end.
template <typename Body>
bool Guard(const QString& label, Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        HandleError(label, true);
        return false;
    }
}

template <typename Body>
bool GuardSilent(const QString& label, Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        HandleError(label, false);
        return false;
    }
}

// Where an Abort/Retry/Ignore box says the error happened: "EQTradeBook.<module>.<procedure>",
// as each procedure's own text writes the names.
struct AriLocation {
    QString module;
    QString procedure;
};

// Runs the steps in order; step n is "Line n" of the box. Abort ends the program with the
// safe-exit code 259.
void RunStepsAri(const AriLocation& location, const std::vector<std::function<void()>>& steps);
inline void LocationErrorBox(const AriLocation& location,
                             const std::vector<std::function<void()>>& steps) {
    RunStepsAri(location, steps);
}

// The box text of an error in step `line` (exposed for the windows' own uses of the form).
QString AriText(const AriLocation& location, const ErrorInfo& error, int line);

// The reporter the program installs for the layers (err::SetErrorReporter): an error that no
// procedure handled is reported through the library under its label. From a thread other than
// the GUI thread it is one log line.
void ReportThroughLibrary(const QString& label, const ErrorInfo& info);
// Installs ReportThroughLibrary as the layers' reporter; returns the one it replaces.
ErrorReporter InstallErrorReporting();

}  // namespace err
