#include "widgets/style/Colours.h"

#include <QApplication>
#include <QPalette>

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

}  // namespace style
