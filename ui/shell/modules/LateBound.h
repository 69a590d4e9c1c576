#pragma once
// What the shared modules reach by name, as the windows' late-bound calls do: a window by
// its form name (created hidden when it is not open), its controls' Text, Enabled, Visible and
// focus, and its public procedures and properties. A member that is not there writes its
// journal line (forms::NotAvailable, naming the caller) and fails as a late-bound call would
// (438). A window that nothing registered gives no window and the same line, so that the caller
// skips its step instead of ending its whole sequence.

#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QVariant>

#include "core/forms/FormBase.h"
#include "core/forms/LateBinding.h"

class QWidget;

namespace modules {

// The window of that form name, loaded: the open one, else the default instance, created
// hidden. Null, with the log line, when no window of that name is registered.
forms::FormBase* FormNamed(const QString& name,
                           const forms::Caller& caller = forms::Caller::current());
// Instance `index` of the window of that form name (the windows opened once per product
// family or anew at every use), loaded; null with the same log line when there is none.
forms::FormBase* FormNamed(const QString& name, int index,
                           const forms::Caller& caller = forms::Caller::current());

// A control of the window by name (any widget kind).
QWidget& ControlNamed(const QObject& owner, const QString& name,
                      const forms::Caller& caller = forms::Caller::current());

// Text of text boxes, combo boxes (a drop-down list selects the entry equal without case),
// labels (Caption) and buttons.
QString TextOf(const QObject& owner, const QString& name,
               const forms::Caller& caller = forms::Caller::current());
void SetText(const QObject& owner, const QString& name, const QString& text,
             const forms::Caller& caller = forms::Caller::current());
// The same for one control (a member of a control array).
QString WidgetText(QWidget& control);
void SetWidgetText(QWidget& control, const QString& text);
bool IsEnabled(const QObject& owner, const QString& name,
               const forms::Caller& caller = forms::Caller::current());
void SetEnabled(const QObject& owner, const QString& name, bool enabled,
                const forms::Caller& caller = forms::Caller::current());
void SetVisible(const QObject& owner, const QString& name, bool visible,
                const forms::Caller& caller = forms::Caller::current());
void FocusControl(const QObject& owner, const QString& name,
                  const forms::Caller& caller = forms::Caller::current());

// A public procedure (Q_INVOKABLE or slot) of the window; resolve once for calls in a loop.
QMetaMethod MethodNamed(const QObject& object, const char* name,
                        const forms::Caller& caller = forms::Caller::current());
void CallMethod(QObject& object, const char* name,
                const forms::Caller& caller = forms::Caller::current());
void CallMethod(QObject& object, const char* name, bool argument,
                const forms::Caller& caller = forms::Caller::current());
void CallMethod(QObject& object, const char* name, int argument,
                const forms::Caller& caller = forms::Caller::current());
// A declared property (Q_PROPERTY) of the window.
void SetProperty(QObject& object, const char* name, const QVariant& value,
                 const forms::Caller& caller = forms::Caller::current());
// A property the window has (declared, or set on it at run time); 438 when it has none.
QVariant GetProperty(const QObject& object, const char* name,
                     const forms::Caller& caller = forms::Caller::current());

// The runtime's text of a number (CStr): "1.5", "100", "0".
QString NumberText(double value);

}  // namespace modules
