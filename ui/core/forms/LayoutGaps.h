#pragma once
// The gaps of a window laid out by Qt layouts, scaled with the window.

class QWidget;

namespace forms {

// After ScaleFormToScreen: the margins and spacings of every layout of the window follow the
// screen's ratios like its controls (across by the width ratio, down by the height ratio), so a
// row of boxes keeps its proportions instead of crowding on a large screen.
void ScaleLayoutGaps(QWidget& window);

}  // namespace forms
