#include "shell/modules/modCommon.h"

#include "core/forms/FormRegistry.h"

namespace modCommon {

int16_t EnableCloseButton(int32_t hwnd, bool enable) {
    forms::FormBase* form = forms::FormRegistry::FromWindowId(hwnd);
    if (form == nullptr) {
        return -1;
    }
    // Nothing to change: the item asked for is not there, as the system menu would say.
    if (form->closeButtonEnabled() != enable) {
        form->setCloseButtonEnabled(enable);
    }
    return 0;
}

}  // namespace modCommon
