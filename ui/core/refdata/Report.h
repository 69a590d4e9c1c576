#pragma once
// How the reference data reports an error that its procedure handles (ErrorIn with the
// procedure's label, then the report). The reference data sits below the error library, so the
// library hands its reporter in at start-up (the same reporter it gives err::SetErrorReporter);
// until then each error is one ERR log line.

#include <QString>

#include "core/vb/ErrorHook.h"
#include "core/vb/VbError.h"

namespace refdata {

// Returns the reporter it replaces; an empty function restores the log line.
err::ErrorReporter SetErrorReporter(err::ErrorReporter reporter);
void ReportError(const QString& label, const err::ErrorInfo& info);

// Runs body; an error leaving it is reported under label and the procedure ends there. True
// when body ran to its end.
template <typename Body>
bool Handled(const QString& label, Body&& body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        refdata::ReportError(label, err::FromCurrentException());
        return false;
    }
}

// A plain message box with an OK button (the procedures that show their error themselves).
void ShowMessage(const QString& text);

}  // namespace refdata
