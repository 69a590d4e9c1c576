#pragma once
// Column fitting of the statement, margin and instrument-details grids after the user drags a
// column border, and the time text of the order and trade books.

#include <QString>

#include <cstdint>
#include <vector>

namespace grid {
class FlexGrid;
}

namespace mHandlers {

// What the fitting reads and sets of a grid; widths in twips. setColWidth throws err::VbError
// when the grid refuses the width (a negative one, for one).
class FitGrid {
public:
    virtual ~FitGrid() = default;
    virtual int Cols() const = 0;
    virtual int ColWidth(int col) const = 0;
    virtual void setColWidth(int col, int twips) = 0;
    virtual int Width() const = 0;
    virtual int ScrollBars() const = 0;
};

struct FitRules {
    int fixedTarget = 0;  // the total the columns fill; 0: the grid's own width
    bool scrollBarTrim = true;
};
inline constexpr FitRules kCashGridFit{6785, true};
inline constexpr FitRules kStatementGridFit{0, true};  // margin details, both pay-in grids
inline constexpr FitRules kTransferGridFit{0, false};

// The first column whose width differs from its recorded width gives its change to (or takes
// it from) the columns on its right; then the last column fills the target and is trimmed by
// the scroll-bar allowance. `recorded` holds at least one entry per column; the fit updates
// it. A click that resized nothing leaves the grid as it is.
void FitStatementColumns(FitGrid& grid, std::vector<int16_t>& recorded, const FitRules& rules);
// Columns 0 to 5 squeezed under 250 twips go back to their set-up widths once any column is
// under 250.
void FitInstDetailsColumns(FitGrid& grid);
// The set-up width of column 0 to 5 of the instrument-details grid, in twips.
int InstDetailsColumnWidth(int column);

// Runs the fit after every column drag of the grid. The window owns both the grid and the
// recorded widths, and refills the widths whenever it sets the grid up again.
void InstallStatementFit(grid::FlexGrid& grid, std::vector<int16_t>& recorded, FitRules rules);
void InstallInstDetailsFit(grid::FlexGrid& grid);

// "hhmmss" plus six further digits, leading zeros lost, as "hh:mm:ss"; empty when too short.
QString FormatHHMMSS(QString text);

}  // namespace mHandlers
