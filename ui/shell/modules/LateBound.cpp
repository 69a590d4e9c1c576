/*
 * Reaches windows, controls, procedures and properties by their names at run time. The window
 * lookups end in Loaded, which answers null for an unknown name, while a missing control, method
 * or property ends in an error the caller has to expect. The text, enabled, visible and focus
 * helpers go through ControlNamed, and the CallMethod overloads through MethodNamed, so the caller
 * passed along is the one named in the journal. Nothing is cached here: each call looks its name
 * up again.
 */
#include "shell/modules/LateBound.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/VbControls.h"
#include "core/vb/VbError.h"

namespace modules {

namespace {

forms::FormBase* Loaded(forms::FormBase* form, const QString& name, const forms::Caller& caller) {
    if (form == nullptr) {
        forms::NotAvailable(name, caller);
        return nullptr;
    }
    // Loading comes before the pointer is handed out, so a caller may look up controls on the
    // window at once, even when the lookup has just created it.
    form->ensureLoaded();
    return form;
}

}  // namespace

forms::FormBase* FormNamed(const QString& name, const forms::Caller& caller) {
    return Loaded(forms::FormRegistry::GetByName(name), name, caller);
}

forms::FormBase* FormNamed(const QString& name, int index, const forms::Caller& caller) {
    return Loaded(forms::FormRegistry::GetInstanceByName(name, index), name, caller);
}

QWidget& ControlNamed(const QObject& owner, const QString& name, const forms::Caller& caller) {
    return forms::Control<QWidget>(owner, name, caller);
}

// The widget kind is found by trying one cast after another. A kind outside the list raises the
// no-such-member error instead of giving an empty text, so an empty result means the control
// really is empty.
QString WidgetText(QWidget& control) {
    if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        return edit->text();
    }
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        return combo->currentText();
    }
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        return button->text();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&control)) {
        return plain->toPlainText();
    }
    if (auto* rich = qobject_cast<QTextEdit*>(&control)) {
        return rich->toPlainText();
    }
    err::Raise(err::kNoSuchMember);
}

void SetWidgetText(QWidget& control, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        edit->setText(text);
    } else if (auto* vbCombo = qobject_cast<forms::VbComboBox*>(&control)) {
        vbCombo->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        // On a combo that is not editable, Qt selects the entry with this text and leaves the
        // selection alone when there is none.
        combo->setCurrentText(text);
    } else if (auto* label = qobject_cast<QLabel*>(&control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        button->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&control)) {
        plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(&control)) {
        rich->setPlainText(text);
    } else {
        err::Raise(err::kNoSuchMember);
    }
}

QString TextOf(const QObject& owner, const QString& name, const forms::Caller& caller) {
    return WidgetText(ControlNamed(owner, name, caller));
}

void SetText(const QObject& owner, const QString& name, const QString& text,
             const forms::Caller& caller) {
    SetWidgetText(ControlNamed(owner, name, caller), text);
}

bool IsEnabled(const QObject& owner, const QString& name, const forms::Caller& caller) {
    return ControlNamed(owner, name, caller).isEnabled();
}

void SetEnabled(const QObject& owner, const QString& name, bool enabled,
                const forms::Caller& caller) {
    ControlNamed(owner, name, caller).setEnabled(enabled);
}

void SetVisible(const QObject& owner, const QString& name, bool visible,
                const forms::Caller& caller) {
    ControlNamed(owner, name, caller).setVisible(visible);
}

void FocusControl(const QObject& owner, const QString& name, const forms::Caller& caller) {
    ControlNamed(owner, name, caller).setFocus(Qt::OtherFocusReason);
}

// Compares names only and takes the first match. Qt numbers inherited methods before the class's
// own, and overloads are not told apart, so the argument types play no part in the choice.
QMetaMethod MethodNamed(const QObject& object, const char* name, const forms::Caller& caller) {
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() == name) {
            return method;
        }
    }
    forms::NotAvailable(object, QString::fromLatin1(name), caller);
    err::Raise(err::kNoSuchMember);
}

void CallMethod(QObject& object, const char* name, const forms::Caller& caller) {
    // A direct connection runs the procedure on the calling thread before invoke returns, so its
    // effects are in place for the caller's next step.
    MethodNamed(object, name, caller).invoke(&object, Qt::DirectConnection);
}

void CallMethod(QObject& object, const char* name, bool argument, const forms::Caller& caller) {
    MethodNamed(object, name, caller).invoke(&object, Qt::DirectConnection, Q_ARG(bool, argument));
}

void CallMethod(QObject& object, const char* name, int argument, const forms::Caller& caller) {
    MethodNamed(object, name, caller).invoke(&object, Qt::DirectConnection, Q_ARG(int, argument));
}

void SetProperty(QObject& object, const char* name, const QVariant& value,
                 const forms::Caller& caller) {
    // The declaration is checked first because QObject::setProperty, given an undeclared name,
    // would quietly attach a new dynamic property to the object.
    if (object.metaObject()->indexOfProperty(name) < 0) {
        forms::NotAvailable(object, QString::fromLatin1(name), caller);
        err::Raise(err::kNoSuchMember);
    }
    // A declared property can still refuse, for example when it is read-only or the value does not
    // convert to its type. That raises the same error, without a journal line.
    if (!object.setProperty(name, value)) {
        err::Raise(err::kNoSuchMember);
    }
}

QVariant GetProperty(const QObject& object, const char* name, const forms::Caller& caller) {
    QVariant value = object.property(name);
    if (!value.isValid()) {
        forms::NotAvailable(object, QString::fromLatin1(name), caller);
        err::Raise(err::kNoSuchMember);
    }
    return value;
}

// Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 gives "0.3", and
// trailing zeros are dropped.
QString NumberText(double value) {
    return QString::number(value, 'g', 15);
}

}  // namespace modules
