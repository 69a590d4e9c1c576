// The library's bound-by-name surface: the factory behind the ProgID
// "TickerBandControl.TickerPanelX".

#include "pelk/platform/export.h"
#include "ticker_panel.h"

// The control is owned by its parent widget, or by the caller when it has none.
PELK_EXPORT controls::ITickerPanel* CreateTickerPanelX(QWidget* parent) {
    try {
        return new ticker::TickerPanel(parent);
    } catch (...) {
        return nullptr;
    }
}
