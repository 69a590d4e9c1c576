#include "shell/modules/QueryButtons.h"

#include <QWidget>

#include "core/forms/FormBase.h"

namespace modules {
namespace {

QWidget* Button(forms::FormBase& form, const char* name) {
    return form.widget()->findChild<QWidget*>(QString::fromLatin1(name));
}

}  // namespace

void EnableButtons(forms::FormBase& form, std::initializer_list<const char*> buttons) {
    for (const char* name : buttons) {
        if (QWidget* b = Button(form, name)) {
            b->setEnabled(true);
        }
    }
}

void GiveBackButtons(forms::FormBase& form, const char* button) {
    EnableButtons(form, {button});
    form.setCloseButtonEnabled(true);
}

bool ButtonDisabled(forms::FormBase& form, const char* button) {
    QWidget* b = Button(form, button);
    return b != nullptr && !b->isEnabled();
}

void FocusButton(forms::FormBase& form, const char* button) {
    if (QWidget* b = Button(form, button)) {
        b->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace modules
