/*
 * Passes each line to the installed writer, or to the log while none is set; installing an empty
 * function brings the log back.
 */
#include "shell/notification/MessageSink.h"

#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"

namespace notification::MessageSink {
namespace {

Writer& Installed() {
    static Writer writer;
    return writer;
}

}  // namespace

void Install(Writer writer) {
    Installed() = std::move(writer);
}

void Write(const QString& text, int tab) {
    if (Installed()) {
        Installed()(text, tab);
    } else {
        // The text is filled in last, so a "%1" inside it stays as written.
        refdata::Settings().WriteLog(session::Session().LogTrace, 1,
                                     QStringLiteral("Message (tab %1): %2").arg(tab).arg(text));
    }
}

}  // namespace notification::MessageSink
