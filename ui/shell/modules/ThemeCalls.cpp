#include "shell/modules/ThemeCalls.h"

#include <QTableView>

#include "widgets/grid/DataGrid.h"

namespace modules {

void SetScaledGridColours(grid::DataGrid& grid, const QString& theme, double scale) {
    constexpr double kCellPoints = 12;
    constexpr double kHeaderPoints = 8;
    Themes().SetGridColours(grid, theme, true, false);
    // The band captions take the grid's own font: it follows the screen as the cells do.
    QFont own = grid.font();
    own.setPointSizeF(kCellPoints * scale);
    grid.setFont(own);
    QFont cells = grid.font();
    cells.setPointSizeF(kCellPoints * scale);
    grid.view()->setFont(cells);
    grid::GridAppearance a = grid.appearance();
    if (a.headerFont && scale != 1.0) {
        a.headerFont->setPointSizeF(kHeaderPoints * scale);
        grid.setAppearance(a);
    }
}

}  // namespace modules
