#include "pelk/common/client_notify.h"

#include "pelk/platform/window.h"

namespace pelk::common {

bool NotifyClientWindow(uintptr_t code) {
    static const uint32_t notify = platform::RegisterWindowMessage("NOTIFY");
    const uint32_t window = platform::FindWindow(nullptr, "Client");
    if (window == 0) {
        return false;
    }
    platform::SendMessage(window, notify, code, 0);
    return true;
}

}  // namespace pelk::common
