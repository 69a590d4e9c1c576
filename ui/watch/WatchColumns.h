#pragma once
// The column sets of the watch grid by edition: every column a watch can show, in order, with
// its width, value kind, alignment, row key and whether it is shown at first.

#include <QString>

#include <cstdint>
#include <vector>

namespace controls {
class IQuoteGrid;
}

namespace watch {

struct WatchColumn {
    QString name;
    int32_t width;
    int32_t kind;   // 1 text, 2 integer, 3 decimal, 4 rating image, 35 net change
    int32_t align;  // 0 left, 1 centre, 2 right
    bool key;
    bool shown;
};

// Editions other than 2, 3 and 4 take edition 1's set.
std::vector<WatchColumn> ColumnSet(int32_t edition);
QStringList SortableColumns(int32_t edition);
// The set with the widths the grid is given: each at least as wide as its caption, and on a grid
// whose room (design pixels, 0 for any) cannot show the columns up to the last price, the symbol
// column narrower by what they lack, down to kLeastSymbolWidth.
inline constexpr int32_t kLeastSymbolWidth = 120;
std::vector<WatchColumn> DefinedColumns(int32_t edition, int32_t room);
// The symbol column widens to the longest symbol in its rows, drawn in the grid's font, as far
// as the room beyond the last price allows: a small screen keeps the last price in sight first.
void FitSymbolColumn(controls::IQuoteGrid& grid);
// Defines the set on an empty grid: fields, layout, sortable columns, the fixed first column.
void DefineColumnSet(controls::IQuoteGrid& grid, int32_t edition, int32_t room = 0);

}  // namespace watch
