#pragma once
// The cell grid of the statement, margin, instrument and ticker windows: a matrix of texts
// with fixed (header) rows and columns, row heights and column widths in twips (0 hides, the
// row or column still counts), per-cell fonts, colours and alignment, merging of equal
// neighbour texts, sorting, and the control's events. Column borders in the fixed rows can be
// dragged; a fit handler runs after such a drag.

#include <QTableWidget>

#include <functional>
#include <vector>

namespace grid {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // Alignment codes: left/centre/right by top/centre/bottom, 9 general.
    enum Align {
        LeftTop = 0,
        LeftCenter = 1,
        LeftBottom = 2,
        CenterTop = 3,
        CenterCenter = 4,
        CenterBottom = 5,
        RightTop = 6,
        RightCenter = 7,
        RightBottom = 8,
        General = 9
    };
    // Sort codes: generic, numeric, text without case, text with case; ascending/descending.
    enum SortMode {
        GenericAscending = 1,
        GenericDescending = 2,
        NumericAscending = 3,
        NumericDescending = 4,
        TextAscendingNoCase = 5,
        TextDescendingNoCase = 6,
        TextAscending = 7,
        TextDescending = 8
    };

    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    // A new column at that place; the columns from there keep their own settings.
    void InsertCol(int at);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // Empties every cell's text; sizes stay.
    void Clear();

    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // The least row height in twips that holds a line of the grid's text as it is drawn here,
    // never below the given design height.
    int TextRowTwips(int least) const;
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int align);

    void setCellFont(int row, int col, const QString& family, double pointSize, bool bold);
    void setCellColours(int row, int col, const QColor& back, const QColor& fore);
    void setCellAlignment(int row, int col, int align);

    // Equal neighbour texts of marked rows merge into one cell.
    void setMergeCells(bool merge);
    void setMergeRow(int row, bool merge);
    // Equal texts one above the other of a marked column merge into one cell.
    void setMergeCol(int col, bool merge);
    void applyMerges();

    int Row() const { return currentRow(); }
    void setRow(int row);
    int Col() const { return currentColumn(); }
    void setCol(int col);
    int RowSel() const { return rowSel_; }
    void setRowSel(int row);
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    void setRedraw(bool redraw);
    bool Redraw() const { return updatesEnabled(); }
    // Sorts the rows below the fixed ones by the current column.
    void Sort(int mode);
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    void setScrollBars(int bars);
    int ScrollBars() const { return scrollBars_; }

    struct Events {
        std::function<void()> Click;
        std::function<void()> DblClick;
        std::function<void(int16_t& key, int16_t shift)> KeyDown;
        std::function<void(int16_t& key)> KeyPress;
        std::function<void(int button, int shift, int x, int y)> MouseDown;
        std::function<void(int button, int shift, int x, int y)> MouseUp;
        std::function<void(int button, int shift, int x, int y)> MouseMove;
    };
    Events events;
    // Runs (deferred) after the user dragged a column border.
    void setColumnFitHandler(std::function<void()> handler) { fit_ = std::move(handler); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QTableWidgetItem* cell(int row, int col);
    void styleFixed(int row, int col);
    int borderAt(const QPoint& pos) const;
    void fire(const std::function<void()>& event, const char* name);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int rowSel_ = -1;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    bool merge_ = false;
    std::vector<char> mergeRows_;
    std::vector<char> mergeCols_;
    std::vector<int> colAlign_;
    int resizing_ = -1;
    int scrollBars_ = 3;
    // The ratio the cells' own fonts are drawn at: their window's text ratio once it is scaled.
    double textScale_ = 1.0;
    std::function<void()> fit_;
};

}  // namespace grid
