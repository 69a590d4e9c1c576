#pragma once
// Twips (1440 an inch; 15 a pixel at 96 dpi) and the scaling of forms laid out for a
// 1024 x 786 screen to the screen they run on.

#include <QSize>

#include <optional>

class QWidget;

namespace forms {

class FormBase;

namespace Twips {
int toPx(double twips);
double fromPx(int px);
double perPixel();
// Moves and sizes the widget to a rectangle given in twips.
void Place(QWidget* w, int left, int top, int width, int height);
}  // namespace Twips

// The primary screen's size in pixels, unless a test pins it.
QSize ScreenSize();
void SetScreenSizeOverride(std::optional<QSize> size);

// Moves and resizes every control of the form and the form itself by screen / design size,
// fixed sizes and combo boxes included, scales their fonts by the smaller of the two ratios,
// so that text never outgrows its box, grid columns by the width ratio and grid rows by the
// height ratio, and publishes the ratios. A screen exactly 1024 pixels wide scales nothing.
void ScaleFormToScreen(FormBase& form);
// The same by the given ratios, whatever the screen.
void ScaleForm(FormBase& form, float h, float v);
// The ratios a screen of that width and of that height scale by.
float DesignRatioX(int width);
float DesignRatioY(int height);
// Brings a form laid out by position to the given inner width: its controls' places and widths
// (and the form's fixed width) follow, their heights and fonts stay.
void NarrowForm(QWidget& form, int width);
// A grid holding its own column widths carries this property (a QSizeF, 1 x 1 to begin with):
// scaling its window sets it to the ratios, and the grid scales the columns it holds.
inline constexpr const char* kColumnScaleProperty = "pelkColumnScale";
// A cell grid whose cells have fonts of their own carries this property (a double, 1 to begin
// with): scaling its window sets it to the ratio text grows by, and the grid scales its cells'
// fonts, those set before and those set after.
inline constexpr const char* kTextScaleProperty = "pelkTextScale";
// A window of its own placed partly past the screen's right or bottom edge moves back onto it
// (no larger than the screen: its top-left corner stays on it); a dialog over the workspace
// keeps to the workspace's room where it fits there. MDI windows keep to their workspace.
void KeepOnScreen(FormBase& form);
// The ratios of the last ScaleFormToScreen; 1 before the first.
float ScaleRatioX();
float ScaleRatioY();
// The names some windows read the same ratios under.
inline float FormScaleX() {
    return ScaleRatioX();
}
inline float VerticalScale() {
    return ScaleRatioY();
}

}  // namespace forms
