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
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"

namespace modules {

namespace {

forms::FormBase* Loaded(forms::FormBase* form, const QString& name) {
    if (form == nullptr) {
        refdata::Settings().WriteLog(session::Session().LogTrace, 1,
                                     QStringLiteral("No window named %1; step skipped").arg(name));
        return nullptr;
    }
    form->ensureLoaded();
    return form;
}

}  // namespace

forms::FormBase* FormNamed(const QString& name) {
    return Loaded(forms::FormRegistry::GetByName(name), name);
}

forms::FormBase* FormNamed(const QString& name, int index) {
    return Loaded(forms::FormRegistry::GetInstanceByName(name, index), name);
}

QWidget& ControlNamed(const QObject& owner, const QString& name) {
    return forms::Control<QWidget>(owner, name);
}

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

QString TextOf(const QObject& owner, const QString& name) {
    return WidgetText(ControlNamed(owner, name));
}

void SetText(const QObject& owner, const QString& name, const QString& text) {
    SetWidgetText(ControlNamed(owner, name), text);
}

bool IsEnabled(const QObject& owner, const QString& name) {
    return ControlNamed(owner, name).isEnabled();
}

void SetEnabled(const QObject& owner, const QString& name, bool enabled) {
    ControlNamed(owner, name).setEnabled(enabled);
}

void SetVisible(const QObject& owner, const QString& name, bool visible) {
    ControlNamed(owner, name).setVisible(visible);
}

void FocusControl(const QObject& owner, const QString& name) {
    ControlNamed(owner, name).setFocus(Qt::OtherFocusReason);
}

QMetaMethod MethodNamed(const QObject& object, const char* name) {
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() == name) {
            return method;
        }
    }
    err::Raise(err::kNoSuchMember);
}

void CallMethod(QObject& object, const char* name) {
    MethodNamed(object, name).invoke(&object, Qt::DirectConnection);
}

void CallMethod(QObject& object, const char* name, bool argument) {
    MethodNamed(object, name).invoke(&object, Qt::DirectConnection, Q_ARG(bool, argument));
}

void CallMethod(QObject& object, const char* name, int argument) {
    MethodNamed(object, name).invoke(&object, Qt::DirectConnection, Q_ARG(int, argument));
}

void SetProperty(QObject& object, const char* name, const QVariant& value) {
    if (object.metaObject()->indexOfProperty(name) < 0 || !object.setProperty(name, value)) {
        err::Raise(err::kNoSuchMember);
    }
}

QVariant GetProperty(const QObject& object, const char* name) {
    QVariant value = object.property(name);
    if (!value.isValid()) {
        err::Raise(err::kNoSuchMember);
    }
    return value;
}

QString NumberText(double value) {
    return QString::number(value, 'g', 15);
}

}  // namespace modules
