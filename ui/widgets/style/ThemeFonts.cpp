#include "widgets/style/ThemeFonts.h"

#include "widgets/style/Glyphs.h"

namespace style::ThemeFonts {

namespace {

struct Theme {
    QFont grid = MapFont(QStringLiteral("Arial"), 8);
    QColor buy{198, 226, 255};
    QColor sell{255, 214, 214};
};

Theme& Current() {
    static Theme theme;
    return theme;
}

}  // namespace

QFont gridFont() {
    return Current().grid;
}

void setGridFont(const QFont& font) {
    Current().grid = font;
}

QColor buyColour() {
    return Current().buy;
}

QColor sellColour() {
    return Current().sell;
}

void setSideColours(const QColor& buy, const QColor& sell) {
    Current().buy = buy;
    Current().sell = sell;
}

}  // namespace style::ThemeFonts
