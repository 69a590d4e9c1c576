#pragma once
// The data grid of the book, position, statement and list windows: a QTableView over the
// grid's MemTable with columns and their properties, two-level band headers, a footer of sums,
// filter conditions with header drop-downs, sorting, the column-customising window, layout
// files (columns, bands and field definitions), hit tests, the custom-draw hook, text export
// and the control's events. Calls by the program raise no events; the user's actions do.

#include <QPersistentModelIndex>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "widgets/grid/DataGridModel.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/MemTable.h"

class QSortFilterProxyModel;

namespace print {
class ReportArea;
}

namespace grid {

class BandHeader;
class CellDelegate;
class FooterBar;
class GridHeader;
class GridProxy;
class CustomizeWindow;
class ValueWidths;

// Comparison codes of filter conditions.
enum class FilterOp {
    Equal = 1,
    Greater = 2,
    Less = 3,
    GreaterEqual = 4,
    LessEqual = 5,
    NotEqual = 6
};

struct FilterCondition {
    int column = -1;
    FilterOp op = FilterOp::Equal;
    QVariant value;
    QString shownText;
    // Joined to the conditions before it on the same column with "or" (else "and"); the
    // conditions of different columns are joined with "and".
    bool orWithPrevious = false;
};

enum class LayoutResult { Loaded, Missing, Corrupt, Held };

class DataGrid : public QWidget {
    Q_OBJECT
public:
    enum Option {
        ReadOnly = 1,
        RowSelect = 2,
        FocusRect = 4,
        AutoWidth = 8,
        MultiSelect = 16,
        // A selected cell keeps the colours its column and OnCustomDrawCell give it: the
        // selection shows in nothing but the current row.
        KeepCellColours = 32,
    };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    MemTable& table() { return table_; }
    const MemTable& table() const { return table_; }
    QTableView* view() const { return view_; }
    DataGridModel* model() const { return model_; }
    void setOptions(int options);
    int options() const { return options_; }
    // The view paints its plain text cells with its own loop, as a live grid whose cells change
    // many times a second needs; what it draws stays the same.
    void setOwnCellLoop(bool on);

    // Columns, in definition order (the model's column numbers).
    int addColumn(const GridColumn& column);
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const GridColumn& column(int index) const;
    void setColumn(int index, const GridColumn& column);
    void removeColumn(int index);
    void clearColumns();
    // -1 when absent. Field names and captions compare without case.
    int columnByField(const QString& fieldName) const;
    int columnByName(const QString& name) const;
    int columnByCaption(const QString& caption) const;
    void setColumnVisible(int index, bool visible);
    void setColumnWidth(int index, int px);
    // A width chosen for the design screen, as this grid's window shows it.
    int scaledWidth(int design) const;
    // A design font as this grid's window shows its text (custom-draw fonts).
    QFont scaledFont(QFont design) const;
    // On: the visible columns fill the grid's width beside its vertical scroll bar, sharing
    // the spare width by their own widths; a column's own width stays what it was given. A
    // column of plain texts is then as wide as its caption and its widest value, once it has
    // values, rather than as its own width (unless the user sized it): a symbol column is as
    // wide as the longest contract name it holds, on every screen.
    void setSpareWidthShared(bool on);
    bool spareWidthShared() const { return shareSpare_; }
    // The narrowest the column shows its caption and, when its width follows them, its widest
    // value whole at.
    int narrowestWidth(int column) const;
    void setColumnCaption(int index, const QString& caption);
    void setColumnFont(int index, const QFont& font);
    // The font of every column (theme fonts).
    void setColumnsFont(const QFont& font);
    int visualIndex(int column) const;
    void moveColumn(int column, int visualIndex);
    // Visible columns in display order.
    std::vector<int> visibleColumns() const;
    // The width the grid needs to show whole, from its left edge, the first visible column
    // whose caption holds each of the parts (its frame and vertical scroll bar counted); 0 when
    // no column holds any of them.
    int widthShowing(const QStringList& parts) const;

    // Bands (two-level headers).
    int addBand(const GridBand& band);
    int bandCount() const { return static_cast<int>(bands_.size()); }
    const GridBand& band(int index) const;
    int bandByName(const QString& name) const;
    void setBandVisible(int index, bool visible);
    void setColumnBand(int column, int band, int bandRow = 0);
    void clearBands();

    // Sorting of the rows in view.
    void sortBy(int column, SortState state);
    int sortColumn() const;
    SortState sortState() const;

    // Footer of sums.
    void setFooterVisible(bool visible);
    bool footerVisible() const;
    // The sum of the rows in view of a column whose footer sums (numbers, and texts holding
    // grouped numbers); 0 for other columns.
    double footerValue(int column) const;
    QString footerText(int column) const;

    // Filter.
    void clearFilter();
    void addFilterCondition(const FilterCondition& condition);
    const std::vector<FilterCondition>& filterConditions() const { return conditions_; }
    // On: the conditions apply and the headers show their drop-downs. Off: every row shows
    // and the conditions are kept.
    void setFilterActive(bool active);
    bool filterActive() const { return filterActive_; }
    // The distinct texts a column's drop-down offers (at most 1000): those of the rows that the
    // conditions on the other columns let through.
    QStringList filterValues(int column) const;
    // The user's choice in a drop-down: a value, or every value (nullopt). Raises the filter
    // events; OnFilterChanging may cancel.
    void chooseFilterValue(int column, const std::optional<QString>& value);
    // Raises OnFilterChanged for a filter the program changed, as the user's choice does.
    void announceFilterChanged();

    // Column-customising window: the user drags hidden columns into the header and visible
    // ones out (locked columns stay).
    void showCustomizeWindow();
    void closeCustomizeWindow();
    bool customizeWindowVisible() const;
    QWidget* customizeWindow() const;
    bool hideColumnByUser(int column);
    bool showColumnByUser(int column, int visualIndex = -1);

    // Layout files: columns (order, width, visibility, sort, band, properties), bands and the
    // table's field definitions, as versioned JSON.
    bool saveLayout(const QString& path) const;
    // A missing, corrupt or held file leaves the grid as it is (one WARN line per file).
    LayoutResult loadLayout(const QString& path);

    // Rows: view rows are rows in display order (after filter and sort); table rows are
    // MemTable rows.
    int rowCount() const;
    int tableRow(int viewRow) const;
    int viewRow(int tableRow) const;
    // The focused table row, -1 when none.
    int focusedRow() const;
    void setFocusedRow(int tableRow);
    std::vector<int> selectedRows() const;
    // The focused record stays the one focused: when rows change and the filter takes it out
    // of view, no row is focused in its place, and it is focused again when it comes back,
    // unless another row was focused meanwhile. Off by default (the focus goes to a
    // neighbouring row, as a list view's does).
    void setFocusHeldOnRecord(bool held) { holdFocus_ = held; }
    // The record the focus is held on is out of view: no row is focused in its place.
    bool heldRecordOutOfView() const { return holdFocus_ && heldOutOfView_; }
    // A view set afresh (a book opened again by its command) starts as at its first opening: no
    // row current or selected, and no record that left it waited for.
    void startAfresh();
    // The grid takes the focus as the keyboard gives it: with rows and none current, the first
    // row is current and selected, and GotFocus is raised, whether or not its window has the
    // keyboard yet (a window shown behind another, or on a screen without a window manager).
    void takeFocus();

    // Hit tests in the grid's own coordinates; -1 over the header, footer or empty area.
    int rowAt(const QPoint& point) const;
    int columnAt(const QPoint& point) const;
    QVariant valueAt(int tableRow, const QString& fieldName) const;
    QString displayText(int tableRow, int column) const;

    // The rows in view, tab-separated, captions first, columns in display order.
    QString exportText() const;
    bool exportText(const QString& path) const;

    void setAppearance(const GridAppearance& appearance);
    const GridAppearance& appearance() const { return appearance_; }
    void setCustomDraw(CustomDraw hook);

    struct Events {
        std::function<void()> GotFocus;
        std::function<void()> OnClick;
        std::function<void()> OnDblClick;
        std::function<void(int oldRow, int newRow)> OnChangeNode;
        std::function<void(int16_t& key)> OnKeyPress;
        std::function<void(int16_t& key, int16_t shift)> OnKeyDown;
        std::function<void(int16_t& key, int16_t shift)> OnKeyUp;
        std::function<void(int button, int shift, int x, int y)> OnMouseDown;
        std::function<void(int button, int shift, int x, int y)> OnMouseMove;
        std::function<void(int button, int shift, int x, int y)> OnMouseUp;
        std::function<void(int column)> OnChangedColumnsWidth;
        std::function<void(int column)> OnDragEndHeader;
        std::function<void(int column)> OnColumnChange;
        std::function<void(int column)> OnColumnSorted;
        std::function<void(int column)> OnColumnHidden;
        std::function<void(int column)> OnColumnShown;
        std::function<void(int band)> OnBandHidden;
        std::function<void(int band)> OnBandShown;
        std::function<void(int tableRow, int column, bool& cancel)> OnShowCellTip;
        // A tip of the row's own (why a row is marked, say), shown in place of the cell's text
        // whether or not the cell is cut; empty for the cell's usual tip.
        std::function<QString(int tableRow)> RowTip;
        std::function<void(bool& cancel)> OnFilterChanging;
        std::function<void()> OnFilterChanged;
        // Once per area of a printed report (GridReport), with the area's kind.
        std::function<void(print::ReportArea& area, int kind)> OnCreateReportArea;
    };
    Events events;
    // Set by the layout events (width, header drag, sort, hide, show); the window clears it.
    bool LayoutChanged = false;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Scales the columns held and the row height by the ratios its window was scaled by.
    void followTextHeight();
    void followWindowScale();
    // Layout files keep the widths of the design screen, so that a layout saved on one screen
    // opens alike on another and never grows from session to session.
    int designWidth(int shown) const;
    void shareSpareWidth();
    // The width a column takes before the spare is shared: its own, or what its caption and
    // widest value need when it follows its values.
    int baseWidth(int column) const;
    // What the column's widest value needs, its cell margins included; 0 without values.
    int valuesWidth(int column) const;
    // The widest values changed: the widths follow once the present batch of rows is in.
    void valuesChanged();
    // Columns, fonts or fields changed: the widest values are measured again.
    void remeasureValues();
    friend class GridHeader;
    friend class ValueWidths;
    friend class CustomizeWindow;
    void applyColumn(int index);
    // The column's width, widened to its caption and its widest value.
    int fittedWidth(const GridColumn& column) const;
    // Widens the columns whose caption or widest value no longer fits.
    void widenToFit();
    void applyAllColumns();
    void applyFilter();
    // Tells the model whether the view shows the table's rows in their order.
    void followRowOrder();
    // The first row in view becomes current when the grid has rows and none is current (and no
    // record it waits for has left the view).
    void currentFirstRowIfNone();
    // The window's GotFocus, as the view's focus-in raises it.
    void raiseGotFocus();
    void showFilterPopup(int column);
    void updateBands();
    void fire(const std::function<void()>& event, const char* name);
    void markLayoutChanged() { LayoutChanged = true; }

    MemTable table_;
    std::vector<GridColumn> columns_;
    std::vector<GridBand> bands_;
    std::vector<FilterCondition> conditions_;
    bool filterActive_ = false;
    int options_ = RowSelect | ReadOnly;
    GridAppearance appearance_;
    DataGridModel* model_ = nullptr;
    GridProxy* proxy_ = nullptr;
    QTableView* view_ = nullptr;
    CellDelegate* delegate_ = nullptr;
    GridHeader* header_ = nullptr;
    BandHeader* bandHeader_ = nullptr;
    FooterBar* footer_ = nullptr;
    QPointer<CustomizeWindow> customize_;
    QSizeF windowScale_{1.0, 1.0};
    bool shareSpare_ = false;
    std::unique_ptr<ValueWidths> values_;
    bool valuesPending_ = false;
    // While the handlers of a mouse release run: the cell under the pointer at the release.
    struct ReleasedCell {
        QPoint point;
        int row = -1;
        int column = -1;
        bool active = false;
    };
    ReleasedCell released_;
    // The button is down for the second time of a double click: its release is no click.
    bool secondPress_ = false;
    int programmatic_ = 0;  // API calls in progress raise no events
    int lastFocused_ = -1;
    // Counts the focus-ins the view received (takeFocus knows whether its own one came).
    int focusIns_ = 0;
    bool holdFocus_ = false;
    // The record last focused, and whether the filter has taken it out of view.
    QPersistentModelIndex heldRecord_;
    bool heldOutOfView_ = false;
};

}  // namespace grid
