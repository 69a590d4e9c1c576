#include "shell/modules/QueryButtons.h"

#include <QApplication>
#include <QWidget>

#include "core/forms/FormBase.h"
#include "core/forms/LateBinding.h"

namespace modules {
namespace {

QWidget* Button(forms::FormBase& form, const char* name) {
    return forms::FoundControl<QWidget>(*form.widget(), QString::fromLatin1(name));
}

// Set on a button whose keyboard waits on its window.
constexpr char kKeyboardHeld[] = "keyboardHeldForQuery";

}  // namespace

void HoldForQuery(forms::FormBase& form, QWidget& button) {
    const bool focused = button.hasFocus();
    if (focused) {
        form.widget()->setFocus(Qt::OtherFocusReason);
    }
    button.setProperty(kKeyboardHeld, focused);
    button.setEnabled(false);
}

void EnableButtons(std::initializer_list<QWidget*> buttons) {
    for (QWidget* b : buttons) {
        b->setEnabled(true);
    }
}

void GiveBackButtons(forms::FormBase& form, QWidget& button) {
    button.setEnabled(true);
    form.setCloseButtonEnabled(true);
    if (button.property(kKeyboardHeld).toBool()) {
        button.setProperty(kKeyboardHeld, false);
        const QWidget* now = QApplication::focusWidget();
        if (now == form.widget()) {
            button.setFocus(Qt::OtherFocusReason);
        }
    }
}

void GiveBackButtons(forms::FormBase& form, const char* button) {
    if (QWidget* b = Button(form, button)) {
        GiveBackButtons(form, *b);
    } else {
        form.setCloseButtonEnabled(true);
    }
}

bool ButtonDisabled(forms::FormBase& form, const char* button) {
    const QWidget* b = Button(form, button);
    return b != nullptr && !b->isEnabled();
}

void FocusButton(forms::FormBase& form, const char* button) {
    if (QWidget* b = Button(form, button)) {
        b->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace modules
