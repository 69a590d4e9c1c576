/*
 * Joins a string grid, which shows and scrolls cells, with a column list that holds the field
 * definitions and the records; the text in the header row ties a grid column to its field. The
 * grid's handlers call into this class, which updates its own state and then passes the event on
 * to the host's callback if one is set. Append, Insert, Locate and SetFieldbyName open a pending
 * row, the field writers fill it and Post or PostWrittenCells commits it as EditMode says. Cells
 * changed by an update are collected and repainted together, while changes of layout repaint the
 * whole grid. Column widths are stored in design units and scaled for display.
 */
#include "quote_grid_control.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QSizeF>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/prompt/Prompt.h"
#include "pelk/controls/vcl_cursor.h"
#include "widgets/style/Colours.h"
#include "widgets/style/Glyphs.h"

namespace qgrid {
namespace {

constexpr int kEndKey = 35;
constexpr int kEndKeyReplacement = 42;
constexpr int kSizingReach = 3;  // pixels either side of a header cell's right edge

void NotIni() {
    prompt::MsgBox(QStringLiteral("Not Ini"));
}

// The toolkit numbers the middle button 4; the control's events call it 3.
int32_t ButtonNumber(Qt::MouseButton button) {
    const int number = forms::VbMouseButton(button);
    return number == 4 ? 3 : number;
}

// The first held of Shift, Alt, Ctrl, left, right and middle button; -1 when none.
int32_t ShiftIndex(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    // The order of the tests decides: the result is one index and not a mask, so Shift held
    // together with Ctrl gives 0, and a modifier wins over a mouse button.
    if ((modifiers & Qt::ShiftModifier) != 0) {
        return 0;
    }
    if ((modifiers & Qt::AltModifier) != 0) {
        return 1;
    }
    if ((modifiers & Qt::ControlModifier) != 0) {
        return 2;
    }
    if ((buttons & Qt::LeftButton) != 0) {
        return 3;
    }
    if ((buttons & Qt::RightButton) != 0) {
        return 4;
    }
    if ((buttons & Qt::MiddleButton) != 0) {
        return 5;
    }
    return -1;
}

// QRect::right() gives left + width - 1, the last pixel inside. This gives the boundary itself: a
// cell at 100 that is 50 wide ends at 150.
int RightEdge(const QRect& rect) {
    return rect.left() + rect.width();
}

// Every column of the field name: a name may be given to more than one.
template <typename Change>
void ForEachColumnNamed(TColumnList& list, const QString& name, Change change) {
    // The callback gets a reference into the list, so it may change the column but must not add or
    // remove any. The comparison is exact and minds case.
    for (int i = 0; i < list.ColumnCount(); ++i) {
        TColumn& column = list.Column(i);
        if (column.FieldName == name) {
            change(column);
        }
    }
}

}  // namespace

QuoteGrid::QuoteGrid(QWidget* parent) : QWidget(parent) {
    // The grid comes first, as the layout, the focus proxy, the handlers and the defaults below
    // all go through it. As a child of this widget it is deleted by Qt.
    Grid = new StringGrid(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid);
    // Focus given to the outer widget goes on to the part of the grid that takes the input.
    setFocusProxy(Grid->focusTarget());

    StringGrid::Handlers& h = Grid->handlers;
    h.Click = [this] { Click(); };
    h.DblClick = [this] { DblClick(); };
    h.KeyDown = [this](int16_t& key, Qt::KeyboardModifiers modifiers) { KeyDown(key, modifiers); };
    h.KeyPress = [this](int16_t& key) { KeyPress(key); };
    h.MouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers, bool doubleClick,
                         QPoint point) { MouseDown(button, doubleClick, point); };
    h.MouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point) {
        MouseUp(button, point);
    };
    h.SelectCell = [this](int col, int row, bool& canSelect) {
        // Without a host callback canSelect keeps the value the grid passed in.
        if (events_.OnSelectCell) {
            events_.OnSelectCell(col, row, canSelect);
        }
    };
    h.TopLeftChanged = [this] {
        if (events_.OnTopLeftChanged) {
            events_.OnTopLeftChanged();
        }
    };
    h.RowMoved = [this](int from, int to) { RowMoved(from, to); };
    // Fields are found through the header text, so a moved column needs no change in the column
    // list. A moved row does, because records are kept by row number.
    h.ColumnMoved = [this](int, int) { RepaintAll(); };
    h.DrawCell = [this](QPainter& painter, int col, int row, const QRect& rect, DrawState state) {
        DrawCell(painter, col, row, rect, state);
    };
    h.FocusIn = [this] {
        if (events_.GotFocus) {
            events_.GotFocus();
        }
    };

    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    // The header and one empty data row. Delete keeps to the same minimum, and Post fills this row
    // with the first record before it adds others.
    Grid->SetRowCount(2);
    put_Color(ColumnList.Settings().BackColor);
    const QFont font = style::MapFont(QStringLiteral("Arial"), 8);
    put_Font(font);
    // Kept in design units, so that a change of scale multiplies the original height and rounding
    // errors don't add up from one change to the next.
    designRowHeight_ = QFontMetrics(font).height() + 4;
    Grid->SetDefaultRowHeight(designRowHeight_);
    // Setting a dynamic property sends an event to this widget at once. The value equals the
    // current factors, so followWindowScale returns without doing anything.
    setProperty(forms::kColumnScaleProperty, QSizeF(scaleX_, scaleY_));
}

QuoteGrid::~QuoteGrid() = default;

// Keeps the font as given and shows a scaled copy, so the next change of scale starts from the
// design size again. With a textScale_ of 1.5 an 8 point font is shown at 12 points.
void QuoteGrid::put_Font(const QFont& value) {
    designFont_ = value;
    QFont shown = value;
    // A font sized in pixels reports a point size of -1, which can't be scaled as points; it is
    // shown as it is.
    if (value.pointSizeF() > 0) {
        shown.setPointSizeF(value.pointSizeF() * textScale_);
    }
    Grid->SetGridFont(shown);
}

// Design width to screen pixels: at a scale of 1.25 a width of 64 becomes 80. A positive width
// stays at least 1, so rounding can't make a column vanish. Zero and negative widths pass through
// unscaled, which preserves the -1 that AutoSizeColumn tests for.
int QuoteGrid::ShownWidth(int width) const {
    return width > 0 ? std::max(1, static_cast<int>(std::lround(width * textScale_))) : width;
}

// The inverse of ShownWidth up to rounding: at a scale of 0.5 a width of 65 is shown as 33 and
// comes back as 66.
int QuoteGrid::DesignWidth(int width) const {
    return width > 0 ? std::max(1, static_cast<int>(std::lround(width / textScale_))) : width;
}

// The window's scale arrives as a dynamic property. The type is tested before the cast, since
// other events aren't of that class, and the event still goes on to QWidget afterwards.
bool QuoteGrid::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() ==
            forms::kColumnScaleProperty) {
        followWindowScale();
    }
    return QWidget::event(event);
}

void QuoteGrid::followWindowScale() {
    const QSizeF scale = property(forms::kColumnScaleProperty).toSizeF();
    // A property that isn't set converts to an invalid size, which counts as empty, as does a side
    // of zero or less. This keeps textScale_ above zero, and DesignWidth divides by it.
    if (scale.isEmpty() || (scale.width() == scaleX_ && scale.height() == scaleY_)) {
        return;
    }
    // The widths on screen still belong to the old scale, so they go back to design units before
    // the factors change. Done later, DesignWidth would divide by the wrong factor and the user's
    // own widths would be distorted.
    StoreColumnWidths();
    scaleX_ = scale.width();
    scaleY_ = scale.height();
    // Text grows no more than the smaller side of the cell that holds it, and the columns,
    // which hold text, grow as it does: a wide screen shows as many columns as the design.
    textScale_ = std::min(scaleX_, scaleY_);
    sizedPoints_ = -1;
    put_Font(designFont_);
    // Rows follow the vertical factor alone. With factors of 2 across and 1.5 down, text, columns
    // and rows all grow by 1.5; with 1 across and 1.5 down, the rows grow and the text doesn't.
    Grid->SetDefaultRowHeight(static_cast<int>(std::lround(designRowHeight_ * scaleY_)));
    for (int c = 0; c < Grid->ColCount(); ++c) {
        // A column whose header names no field has no stored width and keeps the one it has.
        if (const int field = HeaderField(c); field >= 0) {
            Grid->SetColWidth(c, ShownWidth(ColumnList.Column(field).Width));
        }
    }
    RepaintAll();
}

void QuoteGrid::put_Color(OleColor value) {
    color_ = value;
    Grid->SetColour(style::BgrColor(value));
}

void QuoteGrid::put_Cursor(int16_t value) {
    cursor_ = value;
    controls::ApplyVclCursor(*this, value);
}

// ---- columns and layout

void QuoteGrid::AddField(const QString& piObjectName, const QString& piFieldName, int32_t piWidth,
                         int32_t piFieldType, int32_t piAlign, bool piUniqueField, bool piVisible) {
    // Just the column list learns of the field here. The grid shows it once Initialise has built
    // the header.
    TColumn column;
    column.ObjectName = piObjectName;
    column.FieldName = piFieldName;
    column.Width = piWidth;
    // Field type and alignment are stored in one byte each, so a number outside 0 to 255 is
    // reduced modulo 256.
    column.FieldType = static_cast<uint8_t>(piFieldType);
    column.Align = static_cast<uint8_t>(piAlign);
    column.UniqueField = piUniqueField;
    column.Visible = piVisible;
    ColumnList.AddField(column);
}

// Asks for the fields in list order, 0, 1, 2 for three columns, and leaves it to RebuildHeader to
// drop the hidden ones. An order made by moving columns is given up.
void QuoteGrid::Initialise() {
    std::vector<int> all(static_cast<size_t>(ColumnList.ColumnCount()));
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    RebuildHeader(all);
    RepaintAll();
}

// Lays out the header from field indexes, packing the visible ones to the left: for fields 0, 1
// and 2 with 1 hidden, grid columns 0 and 1 get fields 0 and 2. The order of the argument is the
// order on screen.
void QuoteGrid::RebuildHeader(const std::vector<int>& columns) {
    if (!ColumnList.HasColumns()) {
        NotIni();
        return;
    }
    // Remembered before the grid changes its shape, so that the selection can be put back
    // afterwards.
    const int selected = Grid->Row();
    int k = 0;
    for (const int field : columns) {
        const TColumn& column = ColumnList.Column(field);
        if (column.Visible) {
            // The header cell gets the field name and not the ObjectName that SetDisplayCaption
            // writes. RefreshHeaderCache finds the field again from this text, so a caption here
            // would break that link.
            Grid->SetCell(k, 0, column.FieldName);
            ++k;
        }
    }
    if (k == 0) {
        Grid->SetCell(0, 0, QString());
    }
    Grid->SetColCount(k);
    Grid->SetFixedCols(1);
    if (selected < Grid->RowCount()) {
        Grid->SetRow(selected);
    }
    // The widths come after the texts and the column count, because HeaderField depends on both.
    for (int c = 0; c < Grid->ColCount(); ++c) {
        const int field = HeaderField(c);
        if (field >= 0) {
            Grid->SetColWidth(c, ShownWidth(ColumnList.Column(field).Width));
        }
    }
    RepaintAll();
}

// Rebuilds the maps between grid columns and fields when the version of the header or of the
// column list has moved on, and otherwise costs two comparisons. headerFields_ gives the field of
// a column, fieldColumns_ the columns of a field, which may be none or several.
void QuoteGrid::RefreshHeaderCache() {
    if (headerVersion_ == Grid->HeaderVersion() && columnsVersion_ == ColumnList.LookupVersion()) {
        return;
    }
    headerVersion_ = Grid->HeaderVersion();
    columnsVersion_ = ColumnList.LookupVersion();
    headerFields_.assign(static_cast<size_t>(Grid->ColCount()), -1);
    fieldColumns_.assign(static_cast<size_t>(ColumnList.ColumnCount()), {});
    for (int c = 0; c < Grid->ColCount(); ++c) {
        // For fields Symbol (0) and Bid (1) under a header of Symbol, Bid, Symbol, headerFields_
        // becomes 0, 1, 0 and fieldColumns_[0] holds 0 and 2. A text that is no field name leaves
        // -1.
        const int field = ColumnList.FindFieldIndex(Grid->Cell(c, 0));
        headerFields_[static_cast<size_t>(c)] = field;
        if (field >= 0) {
            fieldColumns_[static_cast<size_t>(field)].push_back(c);
        }
    }
}

// The result -1 covers a column outside the grid as well as a header without a field, so callers
// need a single test before they use the index.
int QuoteGrid::HeaderField(int col) {
    RefreshHeaderCache();
    return col >= 0 && col < static_cast<int>(headerFields_.size())
               ? headerFields_[static_cast<size_t>(col)]
               : -1;
}

// The fields in the order shown, left to right. HideColumn and ShowColumn build on it, so they
// keep an order the user has made by moving columns.
std::vector<int> QuoteGrid::HeaderFields() {
    std::vector<int> fields;
    for (int c = 0; c < Grid->ColCount(); ++c) {
        if (const int field = HeaderField(c); field >= 0) {
            fields.push_back(field);
        }
    }
    return fields;
}

void QuoteGrid::HideColumn(const QString& piColName) {
    // The flag is cleared before the header is read, so the loop below can sort out the hidden
    // columns by their flag.
    ForEachColumnNamed(ColumnList, piColName, [&](TColumn& column) { column.Visible = false; });
    std::vector<int> shown;
    for (const int field : HeaderFields()) {
        if (ColumnList.Column(field).Visible) {
            shown.push_back(field);
        }
    }
    RebuildHeader(shown);
}

void QuoteGrid::ShowColumn(const QString& piColumnName) {
    if (!ColumnList.HasColumns()) {
        NotIni();
        return;
    }
    ForEachColumnNamed(ColumnList, piColumnName, [&](TColumn& column) { column.Visible = true; });
    const int target = ColumnList.FindFieldIndex(piColumnName);
    std::vector<int> shown = HeaderFields();
    // Showing a column that is shown already, or none, leaves the header as it is.
    if (target < 0 || std::find(shown.begin(), shown.end(), target) != shown.end()) {
        return;
    }
    // The column joins at the right end, not at the place it had before it was hidden.
    shown.push_back(target);
    RebuildHeader(shown);
}

void QuoteGrid::SetFieldSortable(const QString& piFieldByName) {
    ForEachColumnNamed(ColumnList, piFieldByName, [&](TColumn& column) { column.Sortable = true; });
}

void QuoteGrid::SetUPTrendColor(const QString& piColumnName, OleColor piColor,
                                OleColor piFontColor) {
    ForEachColumnNamed(ColumnList, piColumnName, [&](TColumn& column) {
        column.UpTrendColor = piColor;
        column.UpTrendFontColor = piFontColor;
        // Set inside the callback, so a name that no column has leaves the last colour unchanged.
        LastUpTrendColor = piColor;
    });
    RepaintAll();
}

void QuoteGrid::SetDownTrendColor(const QString& piColumnName, OleColor piColor,
                                  OleColor piFontColor) {
    ForEachColumnNamed(ColumnList, piColumnName, [&](TColumn& column) {
        column.DownTrendColor = piColor;
        column.DownTrendFontColor = piFontColor;
        LastDownTrendColor = piColor;
    });
    RepaintAll();
}

void QuoteGrid::SetColumnBackColor(const QString& piColumnName, OleColor piColor) {
    ForEachColumnNamed(ColumnList, piColumnName,
                       [&](TColumn& column) { column.ColumnBackColor = piColor; });
    RepaintAll();
}

void QuoteGrid::SetColumnFontColor(const QString& piColumnName, OleColor piFontColor,
                                   bool /*piFontName*/) {
    ForEachColumnNamed(ColumnList, piColumnName,
                       [&](TColumn& column) { column.ColumnFontColor = piFontColor; });
}

void QuoteGrid::SetDisplayCaption(const QString& piColumnName, const QString& piDisplayName) {
    if (!ColumnList.HasColumns()) {
        return;
    }
    // The field name and the header text stay as they are, so lookups by name go on working and
    // just the header row needs painting.
    ColumnList.SetObjectName(ColumnList.FindFieldIndex(piColumnName), piDisplayName);
    InvalidateRow(0);
}

QString QuoteGrid::GetDisplayCaption(const QString& piColumnName) {
    if (!ColumnList.HasColumns()) {
        return {};
    }
    return ColumnList.Column(ColumnList.FindFieldIndex(piColumnName)).ObjectName;
}

void QuoteGrid::SetComputeColumn(const QString& piFieldName, const QString& piComputeValue) {
    ColumnList.Column(ColumnList.FindFieldIndex(piFieldName)).ComputeValue = piComputeValue;
}

QString QuoteGrid::GetComputeColumn(const QString& piFieldName) {
    return std::as_const(ColumnList).Column(ColumnList.FindFieldIndex(piFieldName)).ComputeValue;
}

bool QuoteGrid::IsColumnVisible(const QString& piColName) {
    return IsFieldVisible(ColumnList.FindFieldIndex(piColName));
}

// The index counts fields in the column list, not grid columns, so hiding or moving columns
// doesn't shift it. A negative index raises the list's error, while one past the end gives an
// empty text.
QString QuoteGrid::GetColHeader(int32_t piIndex) {
    if (piIndex < 0) {
        ListIndexError(piIndex);
    }
    if (piIndex >= ColumnList.ColumnCount()) {
        return {};
    }
    return Trim(ColumnList.Column(piIndex).FieldName);
}

void QuoteGrid::SetGridSettings(OleColor BackColor, OleColor GridLineColor, OleColor HighlightColor,
                                OleColor HighlightTextColor, OleColor FixedColBackColor,
                                OleColor FixedColTextColor, const QString& GridFontName,
                                OleColor GridFontColor, int32_t GridFontSize,
                                const QString& HeaderFontname, OleColor HeaderFontColor,
                                int32_t HeaderFontSize, OleColor HeaderBackColor) {
    TGridSetting& s = ColumnList.Settings();
    s.BackColor = BackColor;
    s.GridLineColor = GridLineColor;
    s.HighlightColor = HighlightColor;
    s.HighlightTextColor = HighlightTextColor;
    s.FixedColBackColor = FixedColBackColor;
    s.FixedColTextColor = FixedColTextColor;
    s.GridFontName = GridFontName;
    s.GridFontColor = GridFontColor;
    s.GridFontSize = GridFontSize;
    s.HeaderFontname = HeaderFontname;
    s.HeaderFontColor = HeaderFontColor;
    s.HeaderFontSize = HeaderFontSize;
    s.HeaderBackColor = HeaderBackColor;
    // The row height follows from the font size at 96/45 pixels a point: size 9 gives 19.2, stored
    // as 19, and a scaleY_ of 1.5 shows it as 29.
    designRowHeight_ = static_cast<int>(std::lround(GridFontSize * 96.0 / 45.0));
    Grid->SetDefaultRowHeight(static_cast<int>(std::lround(designRowHeight_ * scaleY_)));
    RepaintAll();
}

// ---- the edit cycle

int32_t QuoteGrid::Append() {
    // Nothing reaches the records until Post commits the pending row. The result is always 0 and
    // not the number of the new row.
    EditMode = kAppendMode;
    ColumnList.NewPendingRow();
    return 0;
}

void QuoteGrid::Insert() {
    // Opens the same pending row as Append; the mode alone makes the difference. The place is the
    // row selected when Post runs, not the one selected now.
    EditMode = kInsertMode;
    ColumnList.NewPendingRow();
}

bool QuoteGrid::Locate(const QString& piValue) {
    // A negative row means the value wasn't found. Otherwise the row is opened for update, so the
    // field writers and Post can follow directly.
    const int row = ColumnList.FindUnique(piValue);
    return row >= 0 && EditRow(row);
}

bool QuoteGrid::EditRow(int32_t row) {
    // Row 0 is the header and records count from 1, so a row equal to RecordCount is still valid.
    if (row < 1 || row > ColumnList.RecordCount()) {
        return false;
    }
    // commitUpdate takes the row to repaint from CurrentRow, so it has to name the row being
    // edited.
    ColumnList.CacheData().CurrentRow = row;
    ColumnList.BeginRowEdit(row);
    EditMode = kUpdateMode;
    return true;
}

// Writes to the row of the last mouse position, which may differ from the selected row. The change
// stays in the pending copy until it is posted.
void QuoteGrid::SetFieldbyName(const QString& piFieldName, const QString& piValue) {
    if (!ColumnList.HasColumns() ||
        MouseRow >= static_cast<int>(ColumnList.CacheData().Rows.size())) {
        return;
    }
    // A second write to the row being edited goes into the same copy, so neither is lost.
    TCacheData& cache = ColumnList.CacheData();
    // A new copy is begun unless one is pending in update mode for this very row. Two writes to
    // row 5 share a copy; a write to row 6 after them starts another.
    if (EditMode != kUpdateMode || cache.CurrentRow != MouseRow || !ColumnList.HasPending()) {
        cache.CurrentRow = MouseRow;
        ColumnList.BeginRowEdit(MouseRow);
    }
    // Set after the test above, which has to see the mode of the previous edit.
    EditMode = kUpdateMode;
    const int field = ColumnList.FindFieldIndex(piFieldName);
    if (field >= 0) {
        ColumnList.WritePending(field, piValue);
    }
}

// Writes filtered and trimmed text into the pending row. An unknown field name writes nothing, and
// the result is 0 in either case.
int32_t QuoteGrid::FieldVByName(const QString& FieldName, const QString& Value) {
    const int field = ColumnList.FindFieldIndex(FieldName);
    if (field >= 0) {
        ColumnList.WritePending(field, Trim(FilterPrintable(Value)));
    }
    return 0;
}

void QuoteGrid::FieldVByIndex(int32_t field, const QString& Value) {
    if (field >= 0) {
        ColumnList.WritePending(field, Trim(FilterPrintable(Value)));
    }
}

void QuoteGrid::FieldVByIndex(int32_t field, QLatin1StringView Value) {
    if (field >= 0) {
        ColumnList.WritePending(field, Trim(FilterPrintable(Value)));
    }
}

// An update is committed here with keepUntouched set, where Post commits it without. Append and
// insert have no such choice and take the path through Post.
void QuoteGrid::PostWrittenCells() {
    if (EditMode != kUpdateMode) {
        Post();
        return;
    }
    commitUpdate(true);
}

void QuoteGrid::commitUpdate(bool keepUntouched) {
    changed_.clear();
    // Read before the commit, so the marks go to the edited row whatever the commit does to
    // CurrentRow.
    const int row = ColumnList.CacheData().CurrentRow;
    try {
        ColumnList.CommitUpdate(changed_, keepUntouched);
    } catch (...) {
        MarkChanged(row, changed_);  // the cells replaced before the failure
        throw;
    }
    MarkChanged(row, changed_);
}

void QuoteGrid::Post() {
    switch (EditMode) {
        case kAppendMode: {
            const int appended = ColumnList.CommitAppend();
            // Rows counts the header's place too, so a size of 2 or less means this was the first
            // record. The grid already has an empty row 1 for it and needs no more rows.
            if (ColumnList.CacheData().Rows.size() <= 2) {
                InvalidateRow(1);
            } else if (appended > 0) {
                Grid->SetRowCount(Grid->RowCount() + appended);
                InvalidateRow(Grid->RowCount() - 1);
            }
            break;
        }
        case kUpdateMode:
            commitUpdate(false);
            break;
        case kInsertMode: {
            // The selected row is both the place of the insertion and the row to return to, so it
            // is read before the grid grows.
            const int a = Grid->Row();
            const int inserted = ColumnList.CommitInsert(a);
            if (ColumnList.CacheData().Rows.size() > 2) {
                Grid->SetRowCount(Grid->RowCount() + inserted);
            }
            // The insertion shifts the records below it, so marks on single cells wouldn't cover
            // what has changed.
            RepaintAll();
            Grid->SetRow(std::min(a, Grid->RowCount() - 1));
            break;
        }
        default:
            break;
    }
}

void QuoteGrid::Delete() {
    const int a = Grid->Row();
    if (Grid->RowCount() <= 1) {
        return;
    }
    ColumnList.DeleteStoreRow(a);
    // The header and one data row always remain. Deleting the only record empties that row on
    // screen but doesn't remove it.
    if (Grid->RowCount() > 2) {
        Grid->SetRowCount(Grid->RowCount() - 1);
    }
    RepaintAll();
    // The selection stays at the place of the deleted row, or on the new last row.
    Grid->SetRow(std::min(a, Grid->RowCount() - 1));
}

void QuoteGrid::MarkChanged(int row, const std::vector<int>& fields) {
    // The row becomes an unsigned index in mark, where a negative number would turn into a huge
    // one.
    if (row < 0 || fields.empty()) {
        return;
    }
    // The stride and the columns of each field are read from these maps below, so they have to
    // match the present header first.
    RefreshHeaderCache();
    // The flush is asked for exactly while marks wait: only here are marks added, and both
    // ways of clearing them withdraw it.
    const bool waiting = !dirty_.empty();
    const size_t stride = headerFields_.size();
    if (stride > dirtyStride_) {
        // More columns than the marks were laid out for: mark what waits again.
        dirtyStride_ = stride;
        // A mark's place depends on the stride, so the old marks mean nothing under a new one.
        // They are dropped and set again from dirty_, whose entries stay; the result of mark isn't
        // needed for them.
        dirtyMarks_.clear();
        for (const auto& [col, r] : dirty_) {
            mark(r, col);
        }
    }
    for (const int field : fields) {
        if (field < 0 || field >= static_cast<int>(fieldColumns_.size())) {
            continue;
        }
        for (const int col : fieldColumns_[static_cast<size_t>(field)]) {
            // mark refuses a cell that is already waiting, so dirty_ holds a cell once however
            // often its value changes before the flush.
            if (mark(row, col)) {
                dirty_.emplace_back(col, row);
            }
        }
    }
    if (!waiting && !dirty_.empty()) {
        repaint_.request();
    }
}

// Sets the mark of one cell and tells whether it was new. Marks lie row by row: with a stride of
// 10, row 3 and column 4 share index 34. The column must be below the stride, or two cells would
// fall on the same mark.
bool QuoteGrid::mark(int row, int col) {
    const size_t at = static_cast<size_t>(row) * dirtyStride_ + static_cast<size_t>(col);
    if (at >= dirtyMarks_.size()) {
        // Doubling keeps the number of reallocations small when rows are marked one after another;
        // at + 1 covers an empty array and a jump beyond twice the size.
        dirtyMarks_.resize(std::max(at + 1, dirtyMarks_.size() * 2), 0);
    }
    if (dirtyMarks_[at] != 0) {
        return false;
    }
    dirtyMarks_[at] = 1;
    return true;
}

// Resets the marks of the waiting cells alone, so the cost follows their number and not the size
// of the grid. It has to use the stride with which they were set.
void QuoteGrid::clearDirty() {
    for (const auto& [col, row] : dirty_) {
        const size_t at = static_cast<size_t>(row) * dirtyStride_ + static_cast<size_t>(col);
        if (at < dirtyMarks_.size()) {
            dirtyMarks_[at] = 0;
        }
    }
    dirty_.clear();
}

void QuoteGrid::FlushRepaints() {
    repaint_.cancel();
    // The list must reach the grid before clearDirty empties it.
    Grid->InvalidateCells(dirty_);
    clearDirty();
}

void QuoteGrid::RepaintAll() {
    // A full repaint covers whatever was waiting, and rows may have moved under it.
    repaint_.cancel();
    clearDirty();
    Grid->Invalidate();
}

// ---- reading and navigation

QString QuoteGrid::GetFieldbyName(const QString& piFieldName) {
    if (!ColumnList.HasColumns() || ColumnList.CacheData().Rows.size() <= 1) {
        return {};
    }
    // Reads the selected row, while SetFieldbyName writes to the row under the mouse. The two
    // agree only when the mouse position is in the selected row.
    const TCellData* cell = ColumnList.Cell(Grid->Row(), ColumnList.FindFieldIndex(piFieldName));
    return cell ? Trim(FilterPrintable(cell->Text)) : QString();
}

QString QuoteGrid::IndexByValue(int32_t piIndex, const QString& piFieldName) {
    return IndexByField(piIndex,
                        ColumnList.HasColumns() ? ColumnList.FindFieldIndex(piFieldName) : -1);
}

// Gives a single blank and not an empty text when there is no such cell, unlike GetFieldbyName.
// IndexByValue ends here too, with -1 for the field when there are no columns.
QString QuoteGrid::IndexByField(int32_t row, int32_t field) {
    const TCellData* cell = ColumnList.HasColumns() && ColumnList.CacheData().Rows.size() > 1
                                ? ColumnList.Cell(row, field)
                                : nullptr;
    return cell ? Trim(FilterPrintable(cell->Text)) : QStringLiteral(" ");
}

QString QuoteGrid::GetCellValue(int32_t X, int32_t Y) {
    const QPoint cell = Grid->MouseCoord({X, Y});
    // The position is kept even when the answer is empty, and SetFieldbyName uses the row later. A
    // caller can thus aim a write by asking for a point first.
    MouseCol = cell.x();
    MouseRow = cell.y();
    if (MouseCol < 0 || MouseRow < 0 || !ColumnList.HasColumns() ||
        ColumnList.CacheData().Rows.size() <= 1 || MouseRow == 0) {
        return {};
    }
    // The text comes back as stored, without the filtering and trimming that GetFieldbyName
    // applies.
    const TCellData* data = ColumnList.Cell(MouseRow, HeaderField(MouseCol));
    return data ? data->Text : QString();
}

QString QuoteGrid::GetColumnHeader(int32_t X, int32_t Y) {
    const QPoint cell = Grid->MouseCoord({X, Y});
    MouseCol = cell.x();
    MouseRow = cell.y();
    // A point in any row will do, since just the column is tested. The result is the header cell's
    // text, which RebuildHeader sets to the field name.
    return MouseCol < 0 ? QString() : Grid->Cell(MouseCol, 0);
}

QString QuoteGrid::GetColumnFieldName(int32_t X, int32_t Y) {
    const QPoint cell = Grid->MouseCoord({X, Y});
    MouseCol = cell.x();
    MouseRow = cell.y();
    if (MouseCol < 0) {
        return {};
    }
    return ColumnList.Column(ColumnList.FindFieldIndex(Grid->Cell(MouseCol, 0))).FieldName;
}

void QuoteGrid::FindFirst(int32_t /*piACol*/, const QString& piValue) {
    // Set before the early returns, so KeyPress leaves the selection alone even when the search
    // finds nothing.
    FindFirstRan = true;
    const QString value = Trim(piValue);
    if (ColumnList.CacheData().Rows.empty() || value.isEmpty()) {
        return;
    }
    const int symbol = ColumnList.FindFieldIndex(QStringLiteral("Symbol"));
    const auto matches = [&](int row) {
        const TCellData* cell = ColumnList.Cell(row, symbol);
        // A match on the beginning of the text, with regard to case: "AB" finds "ABC".
        return cell != nullptr && Trim(cell->Text.left(value.size())) == value;
    };
    const int selected = Grid->Row();
    const int last = Grid->RowCount() - 1;
    // Starting below the selection lets repeated calls step from one match to the next. With row 4
    // selected and 9 as the last row, it tries 5 to 9 and then 1 to 5, so the selected row itself
    // is among the last.
    for (int r = selected + 1; r <= last; ++r) {
        if (matches(r)) {
            Grid->SetRow(r);
            return;
        }
    }
    for (int r = 1; r <= std::min(selected + 1, last); ++r) {
        if (matches(r)) {
            Grid->SetRow(r);
            return;
        }
    }
}

void QuoteGrid::Cells(int32_t piCol, int32_t piRow, const QString& piValue) {
    // Goes straight to the grid's cell, past the pending row and the edit modes. A write to row 0
    // changes the header text and with it the field that the column stands for.
    Grid->SetCell(piCol, piRow, piValue);
}

void QuoteGrid::ClearGDI() {
    ColumnList.Clear();
    RepaintAll();
}

// ---- notifications of the wrapped grid

void QuoteGrid::Click() {
    // The focus row and the repaint come before the host's callback, so the host finds the new
    // state and may change it again.
    FocusRow = Grid->Row();
    RepaintAll();
    if (events_.OnClick) {
        events_.OnClick();
    }
}

void QuoteGrid::DblClick() {
    if (MouseRow == 0 && !HeaderSizeClick) {
        const int field = HeaderField(MouseCol);
        if (field >= 0 && ColumnList.Column(field).Sortable) {
            // A copy of the name, since the two calls that take it work on the list that holds the
            // original.
            const QString name = ColumnList.Column(field).FieldName;
            ColumnList.ResetOtherSorts(name);
            ColumnList.SortByColumn(name);
            RepaintAll();
        }
        HeaderSizeClick = false;
    }
    if (events_.OnDblClick) {
        events_.OnDblClick();
    }
}

void QuoteGrid::KeyDown(int16_t& key, Qt::KeyboardModifiers modifiers) {
    if (key == kEndKey) {
        key = kEndKeyReplacement;  // so that the grid does nothing on End
    }
    if (events_.OnKeyDown) {
        // The host gets the replaced code, so End arrives as 42 and not as 35.
        events_.OnKeyDown(key, ShiftIndex(modifiers, QGuiApplication::mouseButtons()));
    }
}

void QuoteGrid::KeyPress(int16_t& key) {
    const int remembered = Grid->Row();
    // Cleared before the host runs, so that afterwards it tells whether FindFirst was called
    // during this very key press.
    FindFirstRan = false;
    if (events_.OnKeyPress) {
        // The host works on a copy, and just the low byte of its answer goes back to the grid:
        // 0x141 becomes 0x41.
        int16_t hostKey = key;
        events_.OnKeyPress(hostKey);
        key = static_cast<int16_t>(hostKey & 0xFF);
    }
    // Only FindFirst may move the selection from a key press.
    if (!FindFirstRan && remembered < Grid->RowCount()) {
        // The host may have removed rows in its callback, hence the test that the remembered row
        // still exists.
        Grid->SetRow(remembered);
    }
}

void QuoteGrid::MouseDown(Qt::MouseButton button, bool doubleClick, QPoint point) {
    const QPoint cell = Grid->MouseCoord(point);
    MouseCol = cell.x();
    MouseRow = cell.y();
    HeaderSizeClick = false;
    // A point outside the cells is still recorded as the mouse position, but it has no further
    // effect and the host isn't told.
    if (MouseCol < 0 || MouseRow < 0) {
        return;
    }
    if (button == Qt::LeftButton && doubleClick && MouseRow == 0) {
        // Just right of a boundary the pointer is already in the next column, so the left
        // neighbour's edge is tested as well. With a boundary at 100, a double click anywhere from
        // 97 to 103 sizes the column that ends there.
        const int edge = RightEdge(Grid->CellRect(MouseCol, 0));
        if (std::abs(point.x() - edge) <= kSizingReach) {
            AutoSizeColumn(MouseCol, true);
        } else if (MouseCol > 0 && std::abs(point.x() - RightEdge(Grid->CellRect(
                                                            MouseCol - 1, 0))) <= kSizingReach) {
            AutoSizeColumn(MouseCol - 1, true);
        }
        HeaderSizeClick = true;
    } else if ((button == Qt::LeftButton || button == Qt::RightButton) &&
               MouseRow >= Grid->FixedRows() && MouseCol == 0) {
        Grid->SetRow(MouseRow);
        // Read back from the grid and not copied from MouseRow, so FocusRow holds the row the grid
        // really has selected.
        FocusRow = Grid->Row();
        RepaintAll();
    }
    if (events_.OnMouseDown) {
        events_.OnMouseDown(ButtonNumber(button), 0, point.x(), point.y());
    }
}

// Takes the widths from the grid back into the column list, in design units. RebuildHeader and
// followWindowScale set widths from the list, so a width that isn't stored would be lost at the
// next of either.
void QuoteGrid::StoreColumnWidths() {
    if (!ColumnList.HasColumns()) {
        return;
    }
    for (int c = 0; c < Grid->ColCount(); ++c) {
        if (const int field = HeaderField(c); field >= 0) {
            ColumnList.Column(field).Width = DesignWidth(Grid->ColWidth(c));
        }
    }
}

void QuoteGrid::MouseUp(Qt::MouseButton button, QPoint point) {
    const QPoint cell = Grid->MouseCoord(point);
    MouseCol = cell.x();
    MouseRow = cell.y();
    // Dragging a header edge ends with the release of the button, so new widths are picked up
    // here, before the host hears of it.
    StoreColumnWidths();
    if (events_.OnMouseUp) {
        events_.OnMouseUp(ButtonNumber(button), 0, point.x(), point.y());
    }
}

void QuoteGrid::RowMoved(int from, int to) {
    // The grid has moved its row already; the records have to follow, or row numbers would point
    // to the wrong ones.
    ColumnList.MoveStoreRow(from, to);
    FocusRow = Grid->Row();
    RepaintAll();
}

void QuoteGrid::AutoSizeColumn(int col, bool forced) {
    // A width of -1 keeps a column out of automatic sizing. The double click on a header edge
    // passes forced and sizes it all the same.
    if (Grid->ColWidth(col) == -1 && !forced) {
        return;
    }
    const QFontMetrics metrics(Grid->font());
    int header = metrics.horizontalAdvance(Grid->Cell(col, 0));
    if (const int field = HeaderField(col); field >= 0) {
        const TColumn& column = ColumnList.Column(field);
        if (column.Sortable && column.SortState != kUnsorted) {
            header += 10;
        }
        if (column.FieldName == QLatin1String("Symbol")) {
            // Replaces the measured width, the extra for a sorted column included. Longer data can
            // still make the column wider.
            header = 125;
        }
    }
    int data = 0;
    for (int r = 1; r < Grid->RowCount(); ++r) {
        const int width = metrics.horizontalAdvance(Grid->Cell(col, r));
        if (width > data) {
            data = width + 10;
        }
    }
    data = std::max(data, header);
    // The wider of header and data counts, plus the width of two letters as a margin; a column
    // without any text gets the margin alone. The width goes to the grid only and reaches the
    // column list with the next StoreColumnWidths.
    Grid->SetColWidth(col, data > 0 ? data + metrics.horizontalAdvance(QStringLiteral("XX"))
                                    : metrics.horizontalAdvance(QStringLiteral("xx")));
}

}  // namespace qgrid
