#pragma once
// What the books' openers set on the local books they open (the order, trade and spread order
// books, plain or split): the grids a filter applies to, the two filter buttons and the book's
// start.

#include <vector>

class QPushButton;
namespace forms {
class FormBase;
}
namespace grid {
class DataGrid;
}

namespace books {

class LocalBookView {
public:
    virtual ~LocalBookView() = default;
    // The plain view's grid; the split view's buy grid and its grid of the other sides.
    virtual std::vector<grid::DataGrid*> FilteredGrids() const = 0;
    virtual QPushButton& ClearFilterButton() const = 0;
    virtual QPushButton& ShowFilterButton() const = 0;
    virtual void Initform() = 0;
};

// A local book, loaded: the window and its view.
struct LocalBookWindow {
    forms::FormBase& form;
    LocalBookView& view;
};
// The order and trade book on the view (plain or split) the Split Book setting chooses.
LocalBookWindow LoadedOrderBook();
LocalBookWindow LoadedTradeBook();

}  // namespace books
