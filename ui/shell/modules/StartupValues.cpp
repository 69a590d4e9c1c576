#include "shell/modules/StartupValues.h"

#include "core/session/SessionState.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "shell/modules/SessionStore.h"

namespace startup {
namespace {

QString Whole(char* text, void (*release)(char*)) {
    const QString value = text != nullptr ? QString::fromLatin1(text) : QString();
    if (text != nullptr && release != nullptr) {
        release(text);
    }
    return value;
}

}  // namespace

Paths& RegistryPaths() {
    static Paths paths;
    return paths;
}

StartupState& State() {
    static StartupState state;
    return state;
}

QString GetRegistryString(const QString& key, const QString& name) {
    const auto value = platform::ReadRegistryText(platform::Hive::LocalMachine, key.toStdString(),
                                                  name.toStdString());
    return value ? QString::fromStdString(*value) : QString();
}

std::optional<int32_t> TraceLevel(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return kDefaultTraceLevel;
    }
    bool ok = false;
    const int32_t level = trimmed.toInt(&ok);
    return ok ? std::optional<int32_t>(level) : std::nullopt;
}

void ReadRegistryPaths() {
    const QString kvo = QStringLiteral("SOFTWARE\\Pelk\\Kvo");
    Paths& p = RegistryPaths();
    p.Support = GetRegistryString(kvo, QStringLiteral("File_Support"));
    p.Config = GetRegistryString(kvo, QStringLiteral("File_CFG"));
    p.Stats = GetRegistryString(kvo, QStringLiteral("File_Stats"));
    p.Masters = GetRegistryString(QStringLiteral("SOFTWARE\\Pelk\\MASTERDOWNLOAD"),
                                  QStringLiteral("LOCALFILEPATH"));
    p.Logs = GetRegistryString(QStringLiteral("SOFTWARE\\Pelk\\LOG"), QStringLiteral("File_Log"));
    p.Read = true;
    session::Session().ConfigFolder = p.Config;
    const QString trace =
        GetRegistryString(QStringLiteral("SOFTWARE\\Pelk\\LOG"), QStringLiteral("Log_Trace"));
    // A text that is no number starts at the default level rather than ending the start-up.
    const std::optional<int32_t> level = TraceLevel(trace);
    session::Session().LogTrace = level.value_or(kDefaultTraceLevel);
    p.RejectedTrace = level ? QString() : trace;
}

QString EditionText(int32_t n) {
    return web::Store().EditionText(n);
}

QString ErrorText(int32_t code) {
    static const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    using Getter = char*(int32_t);
    static auto* get = store != 0 ? platform::BindProc<Getter>(store, "GetErrorCode") : nullptr;
    static auto* release =
        store != 0 ? platform::BindProc<void(char*)>(store, "FreeSettingText") : nullptr;
    return get != nullptr ? Whole(get(code), release) : QString();
}

bool& PasswordChangePending() {
    static bool pending = false;
    return pending;
}

}  // namespace startup
