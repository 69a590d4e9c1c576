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
    // The buttons follow the current row (the books with row commands).
    virtual void FixControls() {}
    // Shown, Print follows the rows the filters leave in view (the books that print).
    virtual void JudgePrint() {}
};

// A local book, loaded: the window and its view.
struct LocalBookWindow {
    forms::FormBase& form;
    LocalBookView& view;
};
// The order and trade book on the view (plain or split) the Split Book setting chooses.
LocalBookWindow LoadedOrderBook();
LocalBookWindow LoadedTradeBook();

// Before a command sets the book's filter: each grid is as at the book's first opening, with no
// row current and no record waited for.
void StartAfresh(const LocalBookView& view);
// Once the book is shown: the first grid with rows takes the focus with a current row, so that
// its commands act on the row shown selected; without rows the buttons follow the empty view.
void FocusFirstRows(LocalBookView& view);

}  // namespace books
