#pragma once
// The two grids beside a watch: the field/value grid (chosen fields of the selected row, one row
// each) and the quick depth (five price levels of the selected row with cumulative quantities).

#include <QColor>
#include <QString>
#include <QStringList>

namespace controls {
class IQuoteGrid;
}
namespace grid {
class DataGrid;
}

namespace watch {

// Index, Field Name (the key) and Field Value.
void DefineFieldGrid(controls::IQuoteGrid& fields);
// The name rows, added once.
void FillSubGridFieldNames(controls::IQuoteGrid& fields, const QStringList& names);
// Each name's text in the watch grid's selected row, trimmed (empty for a field it lacks).
void FillUpSubGrid(controls::IQuoteGrid& fields, controls::IQuoteGrid& watch,
                   const QStringList& names);

// The quick depth's price levels, and the colour of its buy (blue) and sell (red) columns.
inline constexpr int kQuickDepthLevels = 5;
QColor QuickDepthSideColour(bool buy);
// The nine columns, five rows (Depth 0 to 4) and the "Quick Depth" band.
void DefineQuickDepth(grid::DataGrid& depth);
// The five rows from the row's "Symbol", "DepthBuy" and "DepthSell" (five prices then five
// quantities, each followed by "|"), the prices with the decimals of the row's instrument
// ("InSymbol"). An empty symbol blanks the rows and keeps the cumulative quantities.
void FillQuickDepth(grid::DataGrid& depth, const QString& symbol, const QString& instrument,
                    const QString& depthBuy, const QString& depthSell);

// The values of one quick-depth row that the order entry takes.
struct DepthLevel {
    double buyPrice = 0, buyQty = 0, sellPrice = 0, sellQty = 0;
    double buyCumQty = 0, sellCumQty = 0;
};
DepthLevel LevelOf(const grid::DataGrid& depth, int row);

}  // namespace watch
