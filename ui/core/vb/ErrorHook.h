#pragma once
// Where the layers send a run-time error that no procedure handled: a Qt event handler, a
// dispatched notification item. The error library installs the reporter that writes the report;
// until then each error is one ERR log line.

#include <QString>

#include <functional>

#include "core/vb/VbError.h"

namespace err {

using ErrorReporter = std::function<void(const QString& label, const ErrorInfo& info)>;

// Returns the reporter it replaces; an empty function restores the log line.
ErrorReporter SetErrorReporter(ErrorReporter reporter);
void ReportError(const QString& label, const ErrorInfo& info);

// Runs body; an exception leaving it is reported under label and swallowed, so that it never
// unwinds into the Qt event loop. True when body ran to its end.
template <typename Body>
bool CatchAndReport(const QString& label, Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        ReportError(label, FromCurrentException());
        return false;
    }
}

}  // namespace err
