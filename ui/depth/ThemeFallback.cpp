/*
 * Gives a grid one fixed set of colours and fonts, whatever theme name is passed, and builds the
 * Arial font that its header and cells both start from.
 */
#include "depth/ThemeFallback.h"

#include <QPalette>

#include "widgets/grid/DataGrid.h"

namespace mdlMainGenericCode {

void SetDXDBGridColours(grid::DataGrid& grid, const QString& /*themeName*/, bool forceSizes,
                        bool /*firstColumn*/) {
    // The classic theme's colours: white cells with dark-blue text under a grey header.
    grid::GridAppearance a = grid.appearance();
    // Fields not set here keep the grid's present values, since the copy is written back whole.
    a.background = QColor(255, 255, 255);
    a.gridLineColour = QColor(220, 220, 220);
    a.headerBackground = QPalette().color(QPalette::Button);
    a.headerText = QColor(0, 0, 0);
    a.selectedBackground = QColor(0, 0, 128);
    a.selectedText = QColor(255, 255, 255);
    QFont header = ThemeFonts::gridFont();
    header.setPointSize(8);
    header.setBold(true);
    a.headerFont = header;
    grid.setAppearance(a);
    QFont cells = ThemeFonts::gridFont();
    // Otherwise the cells keep gridFont's 9 points.
    if (forceSizes) {
        cells.setPointSize(12);
    }
    grid.setColumnsFont(cells);
}

}  // namespace mdlMainGenericCode

QFont ThemeFonts::gridFont() {
    QFont font(QStringLiteral("Arial"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
