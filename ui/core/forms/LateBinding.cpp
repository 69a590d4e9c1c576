#include "core/forms/LateBinding.h"

#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"

namespace forms {

QString CallerText(const Caller& caller) {
    QString file = QString::fromUtf8(caller.file_name());
    file = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    // The function's qualified name, without its return type and parameters.
    QString function = QString::fromUtf8(caller.function_name());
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

}  // namespace forms
