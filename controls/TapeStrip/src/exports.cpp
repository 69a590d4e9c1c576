// The library's bound-by-name surface: the factory behind the ProgID "TapeStrip.ctlTicker".

#include "ctl_ticker.h"
#include "pelk/platform/export.h"

// The control is owned by its parent widget, or by the caller when it has none.
PELK_EXPORT controls::ITapeStrip* CreatectlTicker(QWidget* parent) {
    try {
        return new tape::CtlTicker(parent);
    } catch (...) {
        return nullptr;
    }
}
