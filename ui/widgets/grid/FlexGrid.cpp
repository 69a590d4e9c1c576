/*
 * Builds a classic grid control on QTableWidget, with sizes passed in twips and fixed rows and
 * columns at the top and left. The fixed rows and columns are ordinary table cells that
 * styleFixed() makes unselectable and shades. Items are created by cell() when a setter first
 * touches a position, and reading a position without one gives an empty text. Alignment and merge
 * marks live in vectors beside the table, which the row and column setters resize, and
 * applyMerges() turns the marks into spans. Mouse events first record the cell and any column
 * border under the pointer, then run the user's handlers through fire().
 */
#include "widgets/grid/FlexGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "widgets/style/Glyphs.h"

namespace grid {
namespace {

// Pixels on either side of a column border that still count as the border, so the grip is 7 pixels
// wide.
constexpr int kBorderGrip = 3;

// Other than General, the value packs two choices: align / 3 gives left, centre or right and align
// % 3 gives top, middle or bottom. So 7 is right (7 / 3 = 2) and middle (7 % 3 = 1), and 2 is left
// and bottom. General depends on the text, so it has to be worked out again whenever the text
// changes.
Qt::Alignment QtAlign(int align, const QString& text) {
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    if (align == FlexGrid::General) {
        return (vb::IsNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    switch (align / 3) {
        case 1:
            h = Qt::AlignHCenter;
            break;
        case 2:
            h = Qt::AlignRight;
            break;
        default:
            break;
    }
    switch (align % 3) {
        case 0:
            v = Qt::AlignTop;
            break;
        case 2:
            v = Qt::AlignBottom;
            break;
        default:
            break;
    }
    return h | v;
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // Moves must arrive with no button held too, for the border cursor and the MouseMove handler.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // Without a minimum of 0 the headers would hold rows and columns at the style's smallest
    // section size, and small sizes asked for in twips would not take effect.
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setMinimumSectionSize(0);
    setRows(2);
    setCols(2);
    // This comes back through event() at once, where the scale equals textScale_ and nothing is
    // changed.
    setProperty(forms::kTextScaleProperty, textScale_);
}

// Watches the text scale property, whose change reaches the grid as a dynamic property event. A
// scale of zero or less, or the one already in use, is ignored; the event goes on to the base
// class in every case.
bool FlexGrid::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
            forms::kTextScaleProperty) {
        const double scale = property(forms::kTextScaleProperty).toDouble();
        if (scale > 0 && scale != textScale_) {
            // The fonts given to cells so far were design sizes: they follow the window.
            const double by = scale / textScale_;
            // The fonts hold sizes already scaled, so they are multiplied by the ratio and not by
            // the new scale. A 10 point design font is 15 at scale 1.5; going on to scale 3 the
            // ratio is 2 and it becomes 30.
            textScale_ = scale;
            for (int r = 0; r < rowCount(); ++r) {
                for (int c = 0; c < columnCount(); ++c) {
                    QTableWidgetItem* it = item(r, c);
                    // Cells without a font of their own are passed over: giving them one here
                    // would cut them off from the grid's font.
                    if (it != nullptr && it->data(Qt::FontRole).isValid()) {
                        QFont font = it->font();
                        // A font set in pixels reports a point size of -1 and cannot be scaled
                        // this way.
                        if (font.pointSizeF() > 0) {
                            font.setPointSizeF(font.pointSizeF() * by);
                            it->setFont(font);
                        }
                    }
                }
            }
        }
    }
    return QTableWidget::event(event);
}

// The handler runs inside err::CatchAndReport under the object's name and the event's, such as
// "grid_MouseUp" for an object named "grid".
void FlexGrid::fire(const std::function<void()>& event, const char* name) {
    err::CatchAndReport(objectName() + QLatin1Char('_') + QLatin1String(name), event);
}

void FlexGrid::setRows(int rows) {
    const int before = rowCount();
    setRowCount(std::max(rows, 0));
    // applyMerges() indexes this vector by every row, so it must keep one entry per row. New rows
    // start unmarked.
    mergeRows_.resize(static_cast<size_t>(rowCount()), 0);
    for (int r = before; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            styleFixed(r, c);
        }
    }
}

void FlexGrid::setCols(int cols) {
    const int before = columnCount();
    setColumnCount(std::max(cols, 0));
    // One entry per column, as setTextMatrix() reads it without a check of its own.
    colAlign_.resize(static_cast<size_t>(columnCount()), General);
    for (int c = before; c < columnCount(); ++c) {
        for (int r = 0; r < rowCount(); ++r) {
            styleFixed(r, c);
        }
    }
}

// A position outside the table is pulled to the nearest end, so columnCount() appends. Alignments
// and merge marks to the right move along with their columns.
void FlexGrid::InsertCol(int at) {
    at = std::clamp(at, 0, columnCount());
    insertColumn(at);
    colAlign_.insert(colAlign_.begin() + at, General);
    // mergeCols_ may be shorter than the table, as setMergeCol() grows it on demand, and columns
    // past its end count as unmarked. With 2 marks an insert at 1 shifts the second mark, while an
    // insert at 5 needs no entry.
    if (static_cast<size_t>(at) <= mergeCols_.size()) {
        mergeCols_.insert(mergeCols_.begin() + at, 0);
    }
    for (int r = 0; r < rowCount(); ++r) {
        styleFixed(r, at);
    }
}

void FlexGrid::setFixedRows(int rows) {
    fixedRows_ = std::clamp(rows, 0, rowCount());
    // Every cell is gone through, as the ones on both sides of the old and new limits may change
    // their flags.
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            styleFixed(r, c);
        }
    }
}

void FlexGrid::setFixedCols(int cols) {
    fixedCols_ = std::clamp(cols, 0, columnCount());
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            styleFixed(r, c);
        }
    }
}

// Gives the item of a position, making it when there is none; the table owns it from setItem() on.
// An index outside the table raises the subscript error before anything is created.
QTableWidgetItem* FlexGrid::cell(int row, int col) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    QTableWidgetItem* item = this->item(row, col);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        setItem(row, col, item);
        // Only after setItem(), since styleFixed() looks the item up in the table.
        styleFixed(row, col);
    }
    return item;
}

// Does nothing for a position without an item; cell() calls it again when the item is made.
// Neither kind of cell gets the editable flag.
void FlexGrid::styleFixed(int row, int col) {
    QTableWidgetItem* item = this->item(row, col);
    if (item == nullptr) {
        return;
    }
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    item->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // A background already set, for instance by setCellColours(), is kept.
    if (fixed && !item->data(Qt::BackgroundRole).isValid()) {
        item->setBackground(palette().button());
    }
}

// Reading never creates an item, so applyMerges() can go over a sparse table without filling it.
QString FlexGrid::TextMatrix(int row, int col) const {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    const QTableWidgetItem* item = this->item(row, col);
    return item ? item->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    QTableWidgetItem* item = cell(row, col);
    item->setText(text);
    // The alignment is set again with each text because General follows it: "12.5" goes right,
    // "abc" left. This also replaces an alignment given by setCellAlignment().
    item->setTextAlignment(QtAlign(colAlign_[static_cast<size_t>(col)], text));
}

// Empties the texts only; the items stay, with their fonts, colours and alignments, and so do the
// counts of rows and columns.
void FlexGrid::Clear() {
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            if (QTableWidgetItem* item = this->item(r, c)) {
                item->setText(QString());
            }
        }
    }
}

int FlexGrid::RowHeight(int row) const {
    return static_cast<int>(forms::Twips::fromPx(isRowHidden(row) ? 0 : rowHeight(row)));
}

// Zero twips hides the row and leaves its stored height alone, a positive value shows it at that
// height, and a negative one shows it at the height it had.
void FlexGrid::setRowHeight(int row, int twips) {
    if (row < 0 || row >= rowCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    setRowHidden(row, twips == 0);
    if (twips > 0) {
        QTableWidget::setRowHeight(row, forms::Twips::toPx(twips));
    }
}

// The height of one line in the grid's font plus 2 pixels, in twips, but no less than `least`.
int FlexGrid::TextRowTwips(int least) const {
    const int text = static_cast<int>(forms::Twips::fromPx(fontMetrics().height() + 2));
    return std::max(least, text);
}

int FlexGrid::ColWidth(int col) const {
    return static_cast<int>(forms::Twips::fromPx(isColumnHidden(col) ? 0 : columnWidth(col)));
}

void FlexGrid::setColWidth(int col, int twips) {
    if (col < 0 || col >= columnCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    setColumnHidden(col, twips == 0);
    if (twips > 0) {
        setColumnWidth(col, forms::Twips::toPx(twips));
    }
}

int FlexGrid::ColAlignment(int col) const {
    // A column outside the table throws std::out_of_range from at().
    return colAlign_.at(static_cast<size_t>(col));
}

void FlexGrid::setColAlignment(int col, int align) {
    if (col < 0 || col >= columnCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    colAlign_[static_cast<size_t>(col)] = align;
    // Existing items are aligned anew, over any alignment of their own; positions without an item
    // pick it up in setTextMatrix().
    for (int r = 0; r < rowCount(); ++r) {
        if (QTableWidgetItem* item = this->item(r, col)) {
            item->setTextAlignment(QtAlign(align, item->text()));
        }
    }
}

void FlexGrid::setCellFont(int row, int col, const QString& family, double pointSize, bool bold) {
    // pointSize is a design size. It is scaled here by the present text scale, and event()
    // rescales it when that changes.
    cell(row, col)->setFont(style::MapFont(family, pointSize * textScale_, bold));
}

// An invalid colour means leave that one as it is, so either can be set alone.
void FlexGrid::setCellColours(int row, int col, const QColor& back, const QColor& fore) {
    QTableWidgetItem* item = cell(row, col);
    if (back.isValid()) {
        item->setBackground(back);
    }
    if (fore.isValid()) {
        item->setForeground(fore);
    }
}

void FlexGrid::setCellAlignment(int row, int col, int align) {
    QTableWidgetItem* item = cell(row, col);
    item->setTextAlignment(QtAlign(align, item->text()));
}

void FlexGrid::setMergeCells(bool merge) {
    merge_ = merge;
    applyMerges();
}

void FlexGrid::setMergeRow(int row, bool merge) {
    if (row < 0 || row >= rowCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    mergeRows_[static_cast<size_t>(row)] = merge ? 1 : 0;
    applyMerges();
}

void FlexGrid::setMergeCol(int col, bool merge) {
    if (col < 0 || col >= columnCount()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    if (mergeCols_.size() < static_cast<size_t>(columnCount())) {
        mergeCols_.resize(static_cast<size_t>(columnCount()), 0);
    }
    mergeCols_[static_cast<size_t>(col)] = merge ? 1 : 0;
    applyMerges();
}

// Rebuilds all spans from the marks and the texts as they are now; a text written later does not
// change them until the next call. Equal neighbours merge and empty texts never do.
void FlexGrid::applyMerges() {
    clearSpans();
    if (!merge_) {
        return;
    }
    for (int r = 0; r < rowCount(); ++r) {
        if (mergeRows_[static_cast<size_t>(r)] == 0) {
            continue;
        }
        for (int c = 0; c < columnCount();) {
            const QString text = TextMatrix(r, c);
            int end = c + 1;
            // In a marked row reading A, A, B the run from column 0 ends at 2, giving a span of 2,
            // and the search goes on at B.
            while (!text.isEmpty() && end < columnCount() && TextMatrix(r, end) == text) {
                ++end;
            }
            // Qt refuses a span of a single cell with a warning, so runs of one are left out.
            if (end - c > 1) {
                setSpan(r, c, 1, end - c);
            }
            c = end;
        }
    }
    // Marked columns then merge equal texts down, around the cells already merged across.
    for (int c = 0; c < std::min<int>(columnCount(), static_cast<int>(mergeCols_.size())); ++c) {
        if (mergeCols_[static_cast<size_t>(c)] == 0) {
            continue;
        }
        for (int r = 0; r < rowCount();) {
            const QString text = TextMatrix(r, c);
            int end = r + 1;
            // A cell already in a span across has a columnSpan above 1 and stops the run, so spans
            // never overlap. With X in rows 0 to 2 and row 1 merged across, rows 0 and 2 stay
            // single.
            while (!text.isEmpty() && columnSpan(r, c) == 1 && end < rowCount() &&
                   columnSpan(end, c) == 1 && TextMatrix(end, c) == text) {
                ++end;
            }
            if (end - r > 1) {
                setSpan(r, c, end - r, 1);
            }
            r = end;
        }
    }
}

void FlexGrid::setRow(int row) {
    // The current column is kept, or column 0 is taken when there is no current cell.
    setCurrentCell(row, std::max(currentColumn(), 0));
}
void FlexGrid::setCol(int col) {
    setCurrentCell(std::max(currentRow(), 0), col);
}

void FlexGrid::setRowSel(int row) {
    rowSel_ = row;
    if (currentRow() >= 0 && row >= 0) {
        // setRangeSelected() adds to the selection, so the old one has to go first. The range
        // holds whole rows and works in both directions: current row 5 and row 2 select rows 2 to
        // 5.
        clearSelection();
        setRangeSelected(QTableWidgetSelectionRange(std::min(currentRow(), row), 0,
                                                    std::max(currentRow(), row), columnCount() - 1),
                         true);
    }
}

void FlexGrid::setRedraw(bool redraw) {
    setUpdatesEnabled(redraw);
    if (redraw) {
        viewport()->update();
    }
}

// Sorts the rows below the fixed ones by the current column, or by column 0 when there is none.
// Only the items move: row heights, hidden rows and merge marks stay with their row numbers.
void FlexGrid::Sort(int mode) {
    const int col = currentColumn() < 0 ? 0 : currentColumn();
    const int first = fixedRows_;
    if (rowCount() - first < 2) {
        return;
    }
    std::vector<std::vector<QTableWidgetItem*>> rows;
    for (int r = first; r < rowCount(); ++r) {
        std::vector<QTableWidgetItem*> items;
        for (int c = 0; c < columnCount(); ++c) {
            // takeItem() hands the item over without deleting it, so it can be put back in another
            // row. A position without an item gives null and keeps its place in the row.
            items.push_back(takeItem(r, c));
        }
        rows.push_back(std::move(items));
    }
    const auto text = [col](const std::vector<QTableWidgetItem*>& row) {
        return row[static_cast<size_t>(col)] ? row[static_cast<size_t>(col)]->text() : QString();
    };
    // Even modes sort downwards.
    const bool descending = mode % 2 == 0;
    // Stable, so rows with equal keys keep their order; the comparison is strict in both
    // directions, which keeps this true for descending sorts as well.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        const QString x = text(a);
        const QString y = text(b);
        int cmp = 0;
        // The generic modes compare as numbers only when both texts are numeric: "9" then comes
        // before "10", while as text "10" would come first.
        const bool numeric = mode == NumericAscending || mode == NumericDescending ||
                             ((mode == GenericAscending || mode == GenericDescending) &&
                              vb::IsNumeric(x) && vb::IsNumeric(y));
        if (numeric) {
            const double p = vb::Val(x);
            const double q = vb::Val(y);
            cmp = p < q ? -1 : (p > q ? 1 : 0);
        } else {
            // Modes other than the two text ones ignore case when they compare texts.
            const bool noCase = mode != TextAscending && mode != TextDescending;
            cmp = x.compare(y, noCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        }
        return descending ? cmp > 0 : cmp < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < columnCount(); ++c) {
            if (rows[i][static_cast<size_t>(c)] != nullptr) {
                setItem(first + static_cast<int>(i), c, rows[i][static_cast<size_t>(c)]);
            }
        }
    }
    // The texts have moved, so the spans of the old order no longer fit them.
    applyMerges();
}

void FlexGrid::setScrollBars(int bars) {
    // Bit 1 allows the horizontal bar and bit 2 the vertical one: 0 is none, 3 both. An allowed
    // bar still shows only when needed.
    scrollBars_ = bars;
    setHorizontalScrollBarPolicy((bars & 1) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((bars & 2) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// The column whose right border is near the point, or -1. Borders can be gripped in the fixed rows
// only; rowAt() gives -1 below the last row, which is ruled out separately.
int FlexGrid::borderAt(const QPoint& pos) const {
    if (rowAt(pos.y()) >= fixedRows_ || rowAt(pos.y()) < 0) {
        return -1;
    }
    for (int c = 0; c < columnCount(); ++c) {
        // A hidden column has no width, so its border would lie on that of the column before it
        // and could be taken instead.
        if (isColumnHidden(c)) {
            continue;
        }
        const int border = columnViewportPosition(c) + columnWidth(c);
        // The first match wins: with borders at 100 and 104, a press at 102 takes the left column.
        if (std::abs(pos.x() - border) <= kBorderGrip) {
            return c;
        }
    }
    return -1;
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    // When the handlers report the key as dealt with, the table does not get it.
    if (!forms::RunKeyHandlers(*event, objectName(), events.KeyDown, events.KeyPress)) {
        QTableWidget::keyPressEvent(event);
    }
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Recorded before the handler runs, so that the cell under the pointer is up to date for it.
    mouseRow_ = rowAt(pos.y());
    mouseCol_ = columnAt(pos.x());
    if (event->button() == Qt::LeftButton) {
        resizing_ = borderAt(pos);
    }
    const int button = forms::VbMouseButton(event->button());
    const int shift = forms::VbShiftState(event->modifiers());
    // The handler runs before the table moves the current cell, so it still finds the previous
    // one.
    fire(
        [&] {
            if (events.MouseDown) {
                events.MouseDown(button, shift, pos.x(), pos.y());
            }
        },
        "MouseDown");
    // A press on a border or in the fixed rows stops here and leaves the current cell alone. A
    // normal press brings rowSel_ back to the new current row.
    if (resizing_ < 0 && mouseRow_ >= fixedRows_) {
        QTableWidget::mousePressEvent(event);
        rowSel_ = currentRow();
    }
}

void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    mouseRow_ = rowAt(pos.y());
    mouseCol_ = columnAt(pos.x());
    if (resizing_ >= 0) {
        // The width follows the pointer from the column's left edge: with the edge at 40 and the
        // pointer at 130 it is 90. It stays at least 1 pixel, so dragging past the edge cannot
        // close the column.
        setColumnWidth(resizing_, std::max(1, pos.x() - columnViewportPosition(resizing_)));
        // While a border is dragged, neither the MouseMove handler nor the table sees the moves.
        return;
    }
    viewport()->setCursor(borderAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    const int shift = forms::VbShiftState(event->modifiers());
    // A mask here, unlike the single button of a press: 1 for left, 2 for right, 3 for both.
    const int buttons =
        (event->buttons() & Qt::LeftButton ? 1 : 0) | (event->buttons() & Qt::RightButton ? 2 : 0);
    fire(
        [&] {
            if (events.MouseMove) {
                events.MouseMove(buttons, shift, pos.x(), pos.y());
            }
        },
        "MouseMove");
    QTableWidget::mouseMoveEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const bool resized = resizing_ >= 0;
    // Cleared before any handler runs, with the answer kept in `resized`, so a handler finds the
    // drag over.
    resizing_ = -1;
    if (!resized) {
        QTableWidget::mouseReleaseEvent(event);
    }
    const int button = forms::VbMouseButton(event->button());
    const int shift = forms::VbShiftState(event->modifiers());
    fire(
        [&] {
            if (events.MouseUp) {
                events.MouseUp(button, shift, pos.x(), pos.y());
            }
            // Click follows MouseUp, for the left button alone and not at the end of a border
            // drag. Both run in one fire() call and so share the name MouseUp.
            if (button == 1 && !resized && events.Click) {
                events.Click();
            }
        },
        "MouseUp");
    // Passing `this` as the timer's context drops the pending call if the grid is destroyed first.
    if (resized && fit_) {
        // The fit runs after the grid has taken the new width, as the erase after the
        // button's release did.
        QTimer::singleShot(0, this, [this] { fire(fit_, "ColumnFit"); });
    }
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The table goes first, so the handler sees the state after its own double-click handling. The
    // release that ends the double click still passes through mouseReleaseEvent().
    QTableWidget::mouseDoubleClickEvent(event);
    fire(
        [&] {
            if (events.DblClick) {
                events.DblClick();
            }
        },
        "DblClick");
}

}  // namespace grid
