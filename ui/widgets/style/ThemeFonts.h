#pragma once
// The theme's grid font and the book rows' side colours, one set for the program: the theme
// application and the order-entry defaults write them, the book grids draw with them.

#include <QColor>
#include <QFont>

namespace style::ThemeFonts {

QFont gridFont();
void setGridFont(const QFont& font);
// The background of buy and of other rows while side colouring is on.
QColor buyColour();
QColor sellColour();
void setSideColours(const QColor& buy, const QColor& sell);

}  // namespace style::ThemeFonts
