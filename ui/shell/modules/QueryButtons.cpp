#include "shell/modules/QueryButtons.h"

#include <QApplication>
#include <QWidget>

#include "core/forms/FormBase.h"

namespace modules {
namespace {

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

}  // namespace modules
