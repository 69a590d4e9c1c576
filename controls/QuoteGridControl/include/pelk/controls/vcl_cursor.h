#pragma once
// The Cursor property of the controls: the forms toolkit's cursor numbers (0 default, -3 cross,
// -4 text beam, -11 hourglass, -21 hand) on a widget; other numbers show the default.

#include <QCursor>
#include <QWidget>

#include <cstdint>

namespace controls {

inline void ApplyVclCursor(QWidget& widget, int16_t cursor) {
    switch (cursor) {
        case -3:
            widget.setCursor(Qt::CrossCursor);
            break;
        case -4:
            widget.setCursor(Qt::IBeamCursor);
            break;
        case -11:
            widget.setCursor(Qt::WaitCursor);
            break;
        case -21:
            widget.setCursor(Qt::PointingHandCursor);
            break;
        default:
            widget.unsetCursor();
            break;
    }
}

}  // namespace controls
