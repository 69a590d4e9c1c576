#pragma once
// The painters of the button's shaped faces (styles 5, 7, 8, 9 and 10), written in the drawing
// routines of ButtonDrawing. Each paints the whole face for the given state and size.

#include <cstdint>
#include <functional>

#include "widgets/button/ButtonDrawing.h"

namespace widgets::button {

struct Face {
    Canvas& canvas;
    int W;
    int H;
    int state;
    bool useCustomColors;
    bool hasFocus;
    bool showFocus;
    bool displayAsDefault;
    // Plain colours.
    int32_t backColor;
    int32_t highlightColor;
    // Sets the surface's back colour, which fills the whole surface with it.
    std::function<void(int32_t)> setBackColor;
};

// A system colour n as a plain colour.
int32_t SystemColor(int index);

void PaintStyle5System(const Face& face);
void PaintStyle5Custom(const Face& face);
void PaintStyle7(const Face& face);
void PaintStyle8(const Face& face);
void PaintStyle9(const Face& face);
void PaintStyle10(const Face& face);

// The cells each style-10 face draws (for its tests): present cells per corner map in the order
// top-left, bottom-left, top-right, bottom-right.
struct Style10Counts {
    int topLeft, bottomLeft, topRight, bottomRight;
};
Style10Counts Style10CellCounts(int face);  // 0 grey, 1 light blue, 2 darker blue

}  // namespace widgets::button
