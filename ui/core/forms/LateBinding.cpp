/*
 * Writes the journal lines for names that were not found, and keeps the list of controls shown in
 * a window above their own. ShownAbove fills that list and ShownAboveOf searches it, so a lookup
 * by name can still find a control that is no longer among its owner's children.
 */
#include "core/forms/LateBinding.h"

#include <QPointer>

#include <utility>

#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"

namespace forms {

QString CallerText(const Caller& caller) {
    QString file = QString::fromUtf8(caller.file_name());
    file = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    // The function's qualified name, without its return type and parameters.
    QString function = QString::fromUtf8(caller.function_name());
    // Cuts at the first parenthesis, then keeps what follows the last space: "void
    // forms::A::B(int)" gives "forms::A::B".
    function.truncate(function.indexOf(QLatin1Char('(')) < 0 ? function.size()
                                                             : function.indexOf(QLatin1Char('(')));
    function = function.mid(function.lastIndexOf(QLatin1Char(' ')) + 1);
    return QStringLiteral("%1:%2 %3").arg(file).arg(caller.line()).arg(function);
}

void NotAvailable(const QString& name, const Caller& caller) {
    refdata::Settings().WriteLog(
        session::Session().LogTrace, 1,
        QStringLiteral("%1 is not available (%2)").arg(name, CallerText(caller)));
}

void NotAvailable(const QObject& owner, const QString& name, const Caller& caller) {
    const QString window = owner.objectName();
    NotAvailable(window.isEmpty() ? name : window + QLatin1Char('.') + name, caller);
}

namespace {

std::vector<std::pair<QPointer<QObject>, QPointer<QObject>>>& Lifted() {
    static std::vector<std::pair<QPointer<QObject>, QPointer<QObject>>> lifted;
    return lifted;
}

}  // namespace

void ShownAbove(QObject& control, QObject& home) {
    auto& lifted = Lifted();
    // Entries whose control or home has been destroyed go, and so does this control's earlier one,
    // so a control has one home at a time.
    std::erase_if(lifted, [&](const auto& entry) {
        return entry.first == nullptr || entry.second == nullptr || entry.first == &control;
    });
    lifted.emplace_back(&control, &home);
}

std::vector<QObject*> ShownAboveOf(const QObject& owner, const QString& name) {
    std::vector<QObject*> found;
    for (const auto& [control, home] : Lifted()) {
        if (control == nullptr || home == nullptr || control->objectName() != name) {
            continue;
        }
        // The home may be the owner itself or lie at any depth below it, so the walk climbs the
        // parents until it meets the owner.
        for (const QObject* at = home; at != nullptr; at = at->parent()) {
            if (at == &owner) {
                found.push_back(control);
                break;
            }
        }
    }
    return found;
}

}  // namespace forms
