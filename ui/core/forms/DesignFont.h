#pragma once
// The fonts the windows were laid out with, as installed families. The design's system font
// (8-point "MS Sans Serif" at 96 dpi) maps to a family of the same widths, so that a caption
// that fitted its box in the design fits it here; every form starts with that font.

#include <QFont>
#include <QString>

namespace forms {

// "MS Sans Serif", Arial, Verdana, "Courier New" ... as installed families; other names as
// they are.
QString MapFontFamily(const QString& family);
// The family mapped, at the point size and weight given (a size of 0 keeps the default).
QFont MapFont(const QString& family, double pointSize, bool bold = false);
// The font a form and its controls start with.
QFont DesignFont();

}  // namespace forms
