/*
 * Sends handled errors to one reporter shared by the whole program, falling back to an error log
 * line when none is set or when it throws, and shows plain message boxes. The reporter lives in a
 * function-local static, so it exists from the first call on.
 */
#include "core/refdata/Report.h"

#include <utility>

#include "pelk/platform/log.h"
#include "pelk/platform/msgbox.h"

namespace refdata {
namespace {

err::ErrorReporter& Reporter() {
    static err::ErrorReporter reporter;
    return reporter;
}

}  // namespace

err::ErrorReporter SetErrorReporter(err::ErrorReporter reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

void ReportError(const QString& label, const err::ErrorInfo& info) {
    // Handled is noexcept and calls this from its catch block, so an exception leaving the
    // reporter would end the program if it were not caught here.
    if (Reporter()) {
        try {
            Reporter()(label, info);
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

void ShowMessage(const QString& text) {
    platform::MessageBox(0, text.toStdString(), "Pelk", platform::MB_OK);
}

}  // namespace refdata
