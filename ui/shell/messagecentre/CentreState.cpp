/*
 * Keeps the message centre's shared state in function-local statics, each built on its first call
 * and handed out by reference, so a change made through one caller is seen by the others. The
 * folders are read from the registry once, on the first call of Folders, so a later registry
 * change has no effect in a running program.
 */
#include "shell/messagecentre/CentreState.h"

#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"

namespace messagecentre {
namespace {

// A missing value and an empty one both end in the fallback.
QString Stored(const char* key, const char* value, const QString& fallback) {
    const auto text = platform::ReadRegistryText(platform::Hive::LocalMachine, key, value);
    return text && !text->empty() ? QString::fromStdString(*text) : fallback;
}

MessageFolders ReadFolders() {
    MessageFolders f;
    f.Log = Stored("SOFTWARE\\Pelk\\LOG", "File_Log", QStringLiteral("C:\\Corvane\\Pelk\\Logs\\"));
    f.Stats =
        Stored("SOFTWARE\\Pelk\\Kvo", "File_Stats", QStringLiteral("C:\\Corvane\\Pelk\\Stats\\"));
    f.MessageFiles =
        Stored("SOFTWARE\\Pelk\\Kvo", "MessageFileFolder", QStringLiteral("C:\\Corvane\\"));
    f.ProcessTag = static_cast<int16_t>(platform::ProcessId16());
    return f;
}

}  // namespace

CentreState& State() {
    static CentreState state;
    return state;
}

MessageFolders& Folders() {
    static MessageFolders folders = ReadFolders();
    return folders;
}

vb::Array<QString>& GroupEntries() {
    static vb::Array<QString> entries;
    return entries;
}

vb::Array<QString>& GroupList() {
    static vb::Array<QString> list;
    return list;
}

void Trace(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

}  // namespace messagecentre
