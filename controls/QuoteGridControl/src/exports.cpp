// The library's bound-by-name surface: the factory behind the ProgID
// "QuoteGridControl.StringGridX".

#include "pelk/platform/export.h"
#include "quote_grid_control.h"

// The control is owned by its parent widget, or by the caller when it has none.
PELK_EXPORT controls::IQuoteGrid* CreateStringGridX(QWidget* parent) {
    try {
        return new qgrid::QuoteGrid(parent);
    } catch (...) {
        return nullptr;
    }
}
