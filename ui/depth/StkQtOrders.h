#pragma once
// What the tabbed depth window starts from its ladder: a ticket filled from a row, the tip of
// the quantity down to a level, and the instrument's own books.

#include <QString>

class QTabBar;
namespace forms {
class FormBase;
}
namespace grid {
class DataGrid;
}

namespace depth {

class StkQtLadder;
class StkQtLayout;

class StkQtOrders {
public:
    // The next ticket is the quick entry's.
    void armQuickEntry() { quick_ = true; }
    // A ticket for `verb` ("BUY", "SELL") from the focused row of a window's ladder; a normal
    // order takes the row's quantity, another one the quantities down to the row.
    void enter(const forms::FormBase& window, const StkQtLayout& layout, const StkQtLadder& ladder,
               const QString& verb, bool normalOrder);

private:
    bool quick_ = false;
};

// The tip over a cell: the cumulative quantity down to a price's level; empty when none.
QString CumulativeTip(const grid::DataGrid& grid, int tableRow, int column);
// A double-click on a side's column starts an order on the other side.
QString DoubleClickVerb(const QString& columnCaption);
// The instrument's order or trade book, filtered on the window's selected tab and exchange.
void ShowInstrumentBook(const forms::FormBase& window, const QTabBar& tabs, bool trades);

}  // namespace depth
