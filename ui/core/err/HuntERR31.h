#pragma once
// The error library every procedure of the program reports through. A handler keeps the error
// (ErrPreserve), builds the report (ErrorIn with its "<module>.<procedure>" label) and shows it
// (ErrReportEnd): in the report window frmShowError, or, for the library's own user-error
// codes, in a plain message box; every report but a user error's also gets its journal line. GUI
// thread only; Guard.h wraps the pattern around a procedure.

#include <QString>
#include <QVariant>

#include <cstdint>

#include "core/vb/VbError.h"

namespace err {

inline constexpr int32_t vbObjectError = static_cast<int32_t>(0x80040000);
// The library's own "information was lost" error.
inline constexpr int32_t ERRMAP_APP_FIRST = vbObjectError + 5198;
inline constexpr int32_t ERR_GENERAL = ERRMAP_APP_FIRST;
// User errors: shown (the first three) or swallowed, never reported.
inline constexpr int32_t kUserErrorFirst = vbObjectError + 4197;
inline constexpr int32_t kUserErrorLast = vbObjectError + 5197;
inline constexpr int32_t kUserException = vbObjectError + 4197;
inline constexpr int32_t kUserInputError = vbObjectError + 4198;
inline constexpr int32_t kUserMultipleInputErrors = vbObjectError + 4199;

constexpr bool IsUserError(int32_t number) {
    return number >= kUserErrorFirst && number <= kUserErrorLast;
}

// ErrorIn flags: build the report (2), raise the error again to the caller (1). Handlers pass
// 42 (report, no raise); the other bits have no effect.
inline constexpr int kErrorInRaise = 1;
inline constexpr int kErrorInReport = 2;
inline constexpr int kHandlerFlags = 42;

// The source an error carries once it has been reported.
inline const QString kReportedSource = QStringLiteral("HuntERR.ErrorIn");

// The current error of this thread: what a failure left behind, read by the handler.
ErrorInfo& CurrentError();
// The current error taken from the exception being handled (inside a catch block).
void SetCurrentErrorFromException();

// Keeps the current error unless one is kept already (the first error of a handler wins), then
// sets the current error back from the kept copy.
void ErrPreserve();

// Builds the report of the kept error for the location "<module>.<procedure>", optionally with
// "(name, name ...)" and the values of those names in args (a value or a QVariantList); env and
// envArgs list environment values the same way. Returns the report, empty for user errors or
// without the report flag. Raises the error again when the raise flag is set.
QString ErrorIn(const QString& location, const QVariant& args = {}, int flags = kHandlerFlags,
                const QString& env = {}, const QVariant& envArgs = {});

// Writes what ErrorIn recorded to the day's journal (nothing for user errors); returns the
// report's text. ErrReportEnd does it too; a report that is not shown still gets its line.
QString JournalReport();

// Shows what ErrorIn recorded: the normal pointer again, then the box of a titled user error,
// else (while reports are switched on) the report window. Never fails.
void ErrReportEnd();

// The error-report switch (ErrorReportMode = 1): off at start, turned on when the main window is
// activated. While off, reports are built but not shown.
void SetErrorReportMode(bool on);
bool ErrorReportMode();

// The report of the latest ErrorIn, and the error it kept (for ErrReportEnd).
QString ReportText();
const ErrorInfo& PreservedError();

}  // namespace err
