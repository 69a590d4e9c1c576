#pragma once
// The string grid the quote grid wraps: a matrix of cells whose fixed row (the header) and
// fixed columns stay in place while the rest scrolls by whole rows and columns, one row height,
// column widths, a current cell that is never fixed, column sizing and moving in the header
// row and row moving by dragging in a fixed column. It holds only the texts written into its
// cells; every cell is painted by the owner's draw-cell handler. Positions are the grid's
// client pixels: (0, 0) is the top-left corner of cell (0, 0).
//
// Built on Qt's item view: the header row is the view's horizontal header, the fixed columns a
// second view laid over the left edge, both over one model that only counts rows and columns.

#include <QBrush>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace qgrid {

struct DrawState {
    bool selected = false;
    bool focused = false;
    bool fixed = false;
    // Set when nothing was painted under the cell: a cell that leaves its background as it is
    // fills its rectangle with this first.
    const QBrush* background = nullptr;
};

class CellDelegate;
class GridModel;
class GridView;
class HeaderRow;

class StringGrid : public QWidget {
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    // At least the fixed rows and one more; at least one column.
    int RowCount() const { return rowCount_; }
    void SetRowCount(int rows);
    int ColCount() const { return colCount_; }
    void SetColCount(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);

    int Row() const { return row_; }
    int Col() const { return col_; }
    // Makes the cell current as a user's choice does: the select-cell handler may refuse;
    // then the cell is scrolled into view and Click runs. False when refused or invalid.
    bool FocusCell(int col, int row);
    // As FocusCell, only when the value changes.
    void SetRow(int row);
    void SetCol(int col);

    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    int VisibleRowCount() const;
    int VisibleColCount() const;
    int GridWidth() const;
    int GridHeight() const;

    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int px);
    int DefaultColWidth() const { return defaultColWidth_; }
    // Every column takes the width.
    void SetDefaultColWidth(int px);
    int ColWidth(int col) const;
    // A negative width hides the column.
    void SetColWidth(int col, int px);

    // Cells outside the grid read as empty; a text written outside shows once the grid grows
    // to it. Shrinking the grid drops the cells beyond it.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // Changes whenever a header cell, the column count or the column order changes.
    int HeaderVersion() const { return headerVersion_; }

    // (column, row) of the cell under the point, (-1, -1) outside the cells.
    QPoint MouseCoord(QPoint point) const;
    // The cell's rectangle in client pixels (it may lie outside the visible area).
    QRect CellRect(int col, int row) const;
    int HeaderRowHeight() const { return rowHeight_; }

    void InvalidateCell(int col, int row);
    // InvalidateCell for each (column, row), leaving out the rows the views do not show.
    void InvalidateCells(const std::vector<std::pair<int, int>>& cells);
    void InvalidateRow(int row);
    void Invalidate();

    QColor Colour() const { return colour_; }
    void SetColour(const QColor& colour);
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    int ScrollBars() const { return scrollBars_; }
    void SetScrollBars(int style);
    // 0 none, 1 single.
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    void SetGridFont(const QFont& font);

    // The main view, for focus and tests.
    QWidget* focusTarget() const;
    // Moves a row (a user's drag) with its cells; the current row follows it.
    void MoveRow(int from, int to);

    // What the owner hears. Each runs under the error guard of the notification it stands for.
    struct Handlers {
        std::function<void()> Click;  // the current cell was set
        std::function<void()> DblClick;
        std::function<void(int16_t& key, Qt::KeyboardModifiers modifiers)> KeyDown;
        std::function<void(int16_t& key)> KeyPress;
        std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                           bool doubleClick, QPoint point)>
            MouseDown;
        std::function<void(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint point)>
            MouseUp;
        std::function<void(int col, int row, bool& canSelect)> SelectCell;
        std::function<void()> TopLeftChanged;
        std::function<void(int from, int to)> RowMoved;
        std::function<void(int from, int to)> ColumnMoved;
        // The painter is not clipped to the cell: what may reach past rect is clipped by the
        // handler (a clip per cell costs as much as the cell's drawing). A record cell sets the
        // pen and the font it draws with and may leave them set.
        std::function<void(QPainter& painter, int col, int row, const QRect& rect, DrawState state)>
            DrawCell;
        std::function<void()> FocusIn;
    };
    Handlers handlers;

private:
    friend class CellDelegate;
    friend class GridView;
    friend class HeaderRow;
    enum class Area { Header, Cells, FixedCells };

    // Runs a handler; what it throws is reported under the notification's name. Every painted
    // cell comes here: the handler is called as it is given, never wrapped.
    template <typename Body>
    void run(const Body& body, const char* name) {
        try {
            body();
        } catch (...) {
            reportFailure(name);
        }
    }
    void reportFailure(const char* name);
    // keepState: the painter's state is restored after the cell (where more than cells is
    // drawn in between).
    void paintCell(QPainter& painter, int col, int row, const QRect& rect, bool keepState = true,
                   const QBrush* background = nullptr);
    QPoint toClient(const QWidget* widget, QPointF position) const;
    int fixedWidth() const;
    void applyWidths();
    void layoutFrozen();
    void scrollIntoView(int col, int row);
    void topLeftMaybeChanged();
    void keyPressed(QKeyEvent* event);
    void navigate(int16_t key, Qt::KeyboardModifiers modifiers);
    void mousePressed(QMouseEvent* event, const QWidget* source, Area area);
    void mouseMoved(QMouseEvent* event, const QWidget* source);
    void mouseReleased(QMouseEvent* event, const QWidget* source);
    void mouseDoubleClicked(QMouseEvent* event, const QWidget* source);
    void columnDragged(int fromVisual, int toVisual);
    void moveColumn(int from, int to);

    GridModel* model_ = nullptr;
    GridView* main_ = nullptr;
    GridView* frozen_ = nullptr;
    int rowCount_ = 5;
    int colCount_ = 5;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowHeight_ = 24;
    int defaultColWidth_ = 64;
    std::vector<int> widths_;
    std::map<std::pair<int, int>, QString> cells_;  // (row, col) -> text
    int headerVersion_ = 0;
    QColor colour_;
    int scrollBars_ = 3;
    int borderStyle_ = 1;
    int moveFrom_ = -1;  // row being dragged in a fixed column
    int moveTo_ = -1;
    int lastTop_ = -1;
    int lastLeft_ = -1;
    int adjusting_ = 0;  // widths and sections being set by the grid itself
    bool layingOut_ = false;
};

}  // namespace qgrid
