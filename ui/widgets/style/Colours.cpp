#include "widgets/style/Colours.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace style {

QColor SystemColour(int index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
        case 0:  // scroll bars
            return palette.color(QPalette::Button);
        case 1:   // desktop
        case 12:  // application workspace
            return palette.color(QPalette::Dark);
        case 2:   // active title bar
        case 13:  // highlight
            return palette.color(QPalette::Highlight);
        case 3:  // inactive title bar
            return palette.color(QPalette::Inactive, QPalette::Highlight);
        case 4:   // menu bar
        case 15:  // button face
            return palette.color(QPalette::Button);
        case 5:  // window background
            return palette.color(QPalette::Base);
        case 6:   // window frame
        case 21:  // 3D dark shadow
            return palette.color(QPalette::Shadow);
        case 7:  // menu text
        case 8:  // window text
            return palette.color(QPalette::Text);
        case 9:   // active title text
        case 14:  // highlight text
            return palette.color(QPalette::HighlightedText);
        case 10:  // active border
        case 11:  // inactive border
        case 22:  // 3D light
            return palette.color(QPalette::Midlight);
        case 16:  // button shadow
            return palette.color(QPalette::Mid);
        case 17:  // grey text
            return palette.color(QPalette::Disabled, QPalette::Text);
        case 18:  // button text
            return palette.color(QPalette::ButtonText);
        case 19:  // inactive title text
            return palette.color(QPalette::Inactive, QPalette::HighlightedText);
        case 20:  // button highlight
            return palette.color(QPalette::Light);
        case 23:  // tool-tip text
            return palette.color(QPalette::ToolTipText);
        case 24:  // tool-tip background
            return palette.color(QPalette::ToolTipBase);
        default:
            return palette.color(QPalette::Window);
    }
}

QColor BgrColor(int64_t value) {
    const auto bits = static_cast<uint32_t>(value);
    if ((bits & 0x80000000U) != 0) {
        return SystemColour(static_cast<int>(bits & 0xFFU));
    }
    return QColor(static_cast<int>(bits & 0xFFU), static_cast<int>((bits >> 8) & 0xFFU),
                  static_cast<int>((bits >> 16) & 0xFFU));
}

int32_t ToBgr(const QColor& colour) {
    return RGB(colour.red(), colour.green(), colour.blue());
}

namespace {

// The relative luminance of a colour, 0 for black to 1 for white.
double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double x = Luminance(a);
    const double y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace

QColor ReadableOn(const QColor& text, const QColor& background) {
    // Below this the text is lost on its background; a changed colour is taken to where large
    // text is read at a glance.
    constexpr double kLost = 2.0;
    constexpr double kReadable = 3.0;
    if (Contrast(text, background) >= kLost) {
        return text;
    }
    // Lighter on a background darker than the middle grey, else darker.
    const bool lighter = Luminance(background) < 0.18;
    QColor shade = text.toHsl();
    for (int step = 0; step < 20 && Contrast(shade, background) < kReadable; ++step) {
        const int lightness = shade.lightness() + (lighter ? 12 : -12);
        shade.setHsl(shade.hslHue(), shade.hslSaturation(), std::clamp(lightness, 0, 255));
    }
    return shade.toRgb();
}

}  // namespace style
