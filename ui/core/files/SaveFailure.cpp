/*
 * One flag for the whole process decides whether a failed save is only logged or also shown, so a
 * success with any file lets the next failure show its box.
 */
#include "core/files/SaveFailure.h"

#include "core/prompt/Prompt.h"
#include "pelk/platform/log.h"

namespace files {
namespace {

bool g_told = false;

}  // namespace

void TellSaveFailed(const QString& what, const QString& path) {
    platform::LogLine(platform::LogLevel::Err, (what + QStringLiteral(" could not be saved to ") +
                                                path + QStringLiteral("; the old file is kept"))
                                                   .toStdString());
    if (g_told) {
        return;
    }
    // Set before the box opens, so a failure reported while it is up is only logged.
    g_told = true;
    prompt::MsgBox(what + QStringLiteral(" could not be saved (the disk may be full). The last "
                                         "saved copy is kept."),
                   prompt::vbOKOnly | prompt::vbExclamation);
}

void SaveSucceeded() {
    g_told = false;
}

}  // namespace files
