#pragma once
// Colours as the program stores and compares them: 0x00BBGGRR numbers (themes.ini, OEDflts.cfg,
// theme records, code). 0x80000000 + n is the system colour n of the desktop palette.

#include <QColor>

#include <cstdint>

namespace style {

constexpr int32_t RGB(int red, int green, int blue) {
    return static_cast<int32_t>(((blue & 0xFF) << 16) | ((green & 0xFF) << 8) | (red & 0xFF));
}

// A colour number, plain or system.
QColor BgrColor(int64_t value);
int32_t ToBgr(const QColor& colour);
// The system colour of index n (0x80000000 + n), from the application palette.
QColor SystemColour(int index);
// The text colour as it stays readable on the background: the colour itself unless it is lost
// there, else of the same hue, made lighter on a dark background (blue on navy) or darker on a
// light one, as far as the two need to differ.
QColor ReadableOn(const QColor& text, const QColor& background);

}  // namespace style
