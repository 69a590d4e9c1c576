#pragma once
// The sizing rule of the market-depth windows: while the user drags a border the window stays
// exactly as wide as it is laid out (488 pixels on the design screen, scaled with the window on
// others) and its height stays between the shared minimum and maximum (the maximum wins when it
// is the smaller). Board watches are kept inside the main window by
// forms::KeepInsideParent.

#include <QRect>

#include <cstdint>

class QWidget;

namespace HookModule {

constexpr int kDepthWidth = 488;

// The edge being dragged, as the sizing notice names it.
enum SizingEdge : int {
    Left = 1,
    Right = 2,
    Top = 3,
    TopLeft = 4,
    TopRight = 5,
    Bottom = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

// Pixels. The main window's resize handling sets both; a hooked window puts its own minimum
// into the shared one whenever it is sized. No maximum until the main window sets one.
int32_t& DepthMinHeight();
int32_t& DepthMaxHeight();

// The proposed rectangle corrected for a drag of `edge`.
QRect SizingRect(const QRect& proposed, int edge, int32_t minHeight, int32_t maxHeight,
                 int width = kDepthWidth);

// Holds `window` (for an MDI child, its sub-window) to the rule while it is resized;
// minHeight is the window's own minimum height and width the width it keeps, in pixels.
void HookWindow(QWidget* window, int32_t minHeight, int width = kDepthWidth);
void UnhookWindow(QWidget* window);

}  // namespace HookModule
