#include "shell/modules/ThemeCalls.h"

#include <QTableView>

#include "widgets/grid/DataGrid.h"

namespace modules {

void SetScaledGridColours(grid::DataGrid& grid, const QString& theme, double scale) {
    Themes().SetGridColours(grid, theme, true, false);
    // The band captions take the grid's own font: it follows the screen as the cells do.
    QFont own = grid.font();
    own.setPointSizeF(kForcedCellPoints * scale);
    grid.setFont(own);
    QFont cells = grid.font();
    cells.setPointSizeF(kForcedCellPoints * scale);
    grid.view()->setFont(cells);
    grid::GridAppearance a = grid.appearance();
    if (a.headerFont && scale != 1.0) {
        a.headerFont->setPointSizeF(kForcedHeaderPoints * scale);
        grid.setAppearance(a);
    }
}

}  // namespace modules
