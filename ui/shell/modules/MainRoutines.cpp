/*
 * Holds the main module's state, a table of procedures callable by name, and the routines for
 * showing windows and sending on the bus. Send checks a request's text lengths, binds the bus
 * library on first use and keeps its outcome in State().LastBusResult; SendRefusal later turns
 * such a result into words. The state, the procedure table and the last refusal text are
 * function-local statics without locks, so all of this belongs to one thread.
 */
#include "shell/modules/MainRoutines.h"

#include <QMdiSubWindow>

#include <map>

#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "pelk/platform/library.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"
#include "pelk/records/framework.h"
#include "pelk/records/text_room.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/Procedures.h"

namespace mdlMainGenericCode {

// Created at the first call, which is also when the workspace references inside it are bound to
// the session's values.
MainState& State() {
    static MainState state;
    return state;
}

namespace Procedures {
namespace {
std::map<QString, Procedure>& Table() {
    static std::map<QString, Procedure> table;
    return table;
}
}  // namespace

void Register(const QString& name, Procedure procedure) {
    // A second registration under the same name replaces the first.
    Table()[name] = std::move(procedure);
}
void Register(const QString& name, std::function<void()> procedure) {
    // The wrapper drops the arguments and returns an invalid QVariant. Call therefore still gives
    // an engaged optional for such a procedure, which tells "ran without a result" from "not
    // registered".
    Register(name, Procedure([p = std::move(procedure)](const QVariantList&) {
                 p();
                 return QVariant();
             }));
}
void Unregister(const QString& name) {
    Table().erase(name);
}
bool Has(const QString& name) {
    return Table().count(name) != 0;
}
std::map<QString, Procedure> SaveForTests() {
    return Table();
}
void RestoreForTests(std::map<QString, Procedure> saved) {
    Table() = std::move(saved);
}
std::optional<QVariant> Call(const QString& name, const QVariantList& args,
                             const forms::Caller& caller) {
    const auto it = Table().find(name);
    if (it == Table().end()) {
        forms::NotAvailable(name, caller);
        return std::nullopt;
    }
    // A copy: the procedure may register or remove procedures.
    const Procedure procedure = it->second;
    return procedure(args);
}
}  // namespace Procedures

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

forms::FormBase* Window(const QString& name, const forms::Caller& caller) {
    return modules::FormNamed(name, caller);
}

forms::FormBase* ShowAndRaise(const QString& name, const forms::Caller& caller) {
    forms::FormBase* form = Window(name, caller);
    if (form == nullptr) {
        return nullptr;
    }
    ShowAndRaise(*form);
    return form;
}

void ShowAndRaise(forms::FormBase& form) {
    // A minimised workspace window comes back first: hidden and shown again while minimised, its
    // frame would stay hidden and the window be lost for the session.
    if (QMdiSubWindow* frame = form.subWindow(); frame != nullptr && frame->isMinimized()) {
        frame->showNormal();
    }
    form.Show();
    if (forms::FormRegistry::ActiveFormName() == form.name()) {
        form.Hide();
        form.Show();
    }
}

namespace {

// The text of the last request refused for its length. The result code alone cannot say which
// field it was, so SendRefusal reads it from here; the next such refusal overwrites it.
QString& LastTooLong() {
    static QString text;
    return text;
}

}  // namespace

QString SendRefusal(int32_t result) {
    switch (result) {
        case kTextTooLong:
            return LastTooLong();
        case pelk::records::kBusNoSubscriber:
            return QStringLiteral("no component took the request");
        case pelk::records::kBusRefused:
            return QStringLiteral("the request is larger than the bus carries");
        default:
            return QStringLiteral("the request was refused, code ") + QString::number(result);
    }
}

// Every way out stores its result in LastBusResult as well as returning it. The length check runs
// before the bus is looked up, so an overlong text is reported even when the bus is not available.
int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length) {
    // A text longer than its server field would go out cut, as another value: refused whole,
    // whichever window filled the record.
    if (const auto tooLong = pelk::records::RequestTooLong(
            topic, data, length > 0 ? static_cast<size_t>(length) : 0)) {
        const QString text = QString::fromStdString(pelk::records::TooLongText(*tooLong));
        LastTooLong() = text;
        Log(QStringLiteral("ERR: %1 not sent: %2").arg(QLatin1String(topic), text));
        prompt::MsgBox(text + QStringLiteral(" Nothing was sent."), prompt::vbExclamation,
                       QStringLiteral("Pelk"));
        // Set after the message box, so the kept result is this refusal's even if another send ran
        // while the box was open.
        State().LastBusResult = kTextTooLong;
        return kTextTooLong;
    }
    // Both statics are filled once per process. A failed load or bind is remembered too, so later
    // sends return 100 without another try.
    static const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
    static auto* send =
        bus != 0 ? platform::BindProc<pelk::records::SendMsgFn>(bus, "SendMsg") : nullptr;
    if (send == nullptr) {
        Log(QStringLiteral("SendMsg is not available; %1 not sent").arg(QLatin1String(topic)));
        State().LastBusResult = 100;
        return 100;
    }
    // The bus function takes its arguments by address, so the sender, topic and length are copied
    // into locals that live until it returns.
    int32_t id = sender;
    const char* t = topic;
    int32_t len = length;
    State().LastBusResult = send(&id, &t, &t, const_cast<void*>(data), &len);
    return State().LastBusResult;
}

int32_t MainHandle() {
    return modules::MainWindow().Handle();
}

int32_t ClientHandle() {
    return static_cast<int32_t>(notification::NotifyWindow());
}

// The workspace flags of the state.

bool IsAnyWorkSpaceLoaded() {
    for (const bool loaded : State().WorkSpaceLoaded) {
        if (loaded) {
            return true;
        }
    }
    return false;
}

// Clears the session's own flags, because WorkSpaceLoaded is a reference to them. The current
// workspace number stays as it was.
void ClearWorkSpaceFlags() {
    for (bool& loaded : State().WorkSpaceLoaded) {
        loaded = false;
    }
}

namespace {

QString RegistryText(const char* name) {
    const std::optional<std::string> value =
        platform::ReadRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", name);
    // A missing value and a blank one both come back empty, so SiteAddress treats them alike.
    return value ? QString::fromStdString(*value).trimmed() : QString();
}

}  // namespace

QString SiteAddress(const char* value, const char* path) {
    const QString site = RegistryText(value);
    if (site.isEmpty()) {
        return {};
    }
    QString address = site;
    // Avoids a doubled slash at the joint: "site//" with "/help" gives "site/help". With an empty
    // path the first character is the terminator, so the site keeps its trailing slashes.
    while (address.endsWith(QLatin1Char('/')) && *path == '/') {
        address.chop(1);
    }
    return address + QLatin1String(path);
}

}  // namespace mdlMainGenericCode
