#pragma once
// Windows laid out by Qt layouts, scaled to the screen like those placed in twips.

class QWidget;

namespace forms {

class FormBase;

// Scales a window built with layouts: its design size (as laid out, never below what the layout
// needs) times the screen's ratios, its controls, fonts and gaps with it, and no smaller than the
// scaled layout needs. A window whose layout fixed its size keeps the scaled size fixed. On a
// screen narrower than the design's, captioned buttons may narrow to what their captions need.
void ScaleLaidOutForm(FormBase& form);

// After ScaleFormToScreen: the margins and spacings of every layout of the window, and a grid's
// least column widths and row heights, follow the screen's ratios like its controls (across by
// the width ratio, down by the height ratio), so a row of boxes keeps its proportions instead of
// crowding on a large screen.
void ScaleLayoutGaps(QWidget& window);

}  // namespace forms
