/*
 * Turns a button set and a default position straight into a result, so a message never waits for
 * anyone.
 */
#include "core/prompt/UnattendedPrompt.h"

#include <algorithm>
#include <cstdio>

#include "core/forms/FormBase.h"

namespace prompt {

VbMsgBoxResult UnattendedPrompt::message(const QString& text, const QString& title, Icon,
                                         Buttons buttons, int defaultButton) {
    std::fprintf(stderr, "Pelk: box \"%s\": %s\n", qPrintable(title), qPrintable(text));
    using B = Buttons;
    using R = VbMsgBoxResult;
    // Zero or less counts as the first button and a number past the set as its last: YesNoCancel
    // with 2 gives n = 1, vbNo.
    const int n = std::max(defaultButton, 1) - 1;
    switch (buttons) {
        case B::OK:
            return R::vbOK;
        case B::OKCancel:
            return n == 0 ? R::vbOK : R::vbCancel;
        case B::AbortRetryIgnore:
            return n == 0 ? R::vbAbort : n == 1 ? R::vbRetry : R::vbIgnore;
        case B::YesNoCancel:
            return n == 0 ? R::vbYes : n == 1 ? R::vbNo : R::vbCancel;
        case B::YesNo:
            return n == 0 ? R::vbYes : R::vbNo;
        case B::RetryCancel:
            return n == 0 ? R::vbRetry : R::vbCancel;
    }
    return R::vbOK;
}

void UnattendedPrompt::showModal(forms::FormBase& form) {
    // Returns while the form is still visible, so code after showModal can't assume a button was
    // pressed.
    form.Show();
}

}  // namespace prompt
