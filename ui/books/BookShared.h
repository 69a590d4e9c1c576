#pragma once
// What the dealer books share: the value rules of an order and a trade row (names by code,
// date and time texts, prices by instrument type), the grid builder from a column table, and
// the frame every book window has (close question and layout file, side colours, export,
// print, column customising, the print header). GUI thread only.

#include <QHash>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/VbForm.h"
#include "widgets/grid/DataGrid.h"

class QComboBox;
class QPushButton;

namespace refdata {
class CodeNameTable;
}

namespace mdlMain {
struct CurrentOrderRecord;
struct CurrentTradeRecord;
}  // namespace mdlMain

namespace books {

// The name at a code; a code outside the table gives "UNKNOWN(n)" so that the row stays whole.
QString NameAt(const refdata::CodeNameTable& table, int32_t code);

// "dd/mm/yyyy" of yyyymmdd; empty for fewer than 8 digits.
QString DateText(int32_t date);
// "HH:MM:SS" of an exchange time integer (8 digits get a leading zero).
QString ExchTimeText(int32_t time);
// "HH:MM:SS" of a system time text of up to 12 digits.
QString SysTimeText(const QString& digits);
// 4 for the currency instrument types, else 2.
int PriceDecimals(const QString& instrumentType);
// A price text with the instrument type's decimals and the regional grouping.
QString PriceWithDecimals(const QString& price, int decimals);

// The investor books' Board box is filled only when the book is made ready: it keeps room for
// every board name from the start.
void KeepBoardBoxWide(QComboBox& board);
// The Board box's last entry, "All": the investor books open on it.
constexpr int32_t kAllBoards = 6;

// An activated dealer order book in editions 3 and 4 takes the edition's title ("Local -
// Blotter", "Local Order Book"); one opened for one instrument keeps its caption, which tells
// the dealer (and the Local Order Book command) that it shows that instrument's orders only.
// Other editions keep the caption.
void SetActivatedOrderBookCaption(forms::FormBase& book);

// A book's grid laid out in its window shows its B/S, quantity and price columns without
// scrolling: where its scaled width hides them, the window widens as far as the workspace's
// room allows.
void WidenToShowSideQuantityPrice(QWidget& window, const grid::DataGrid& grid);
// The same for the first columns whose captions hold the parts (a window's last column, so that
// all of them show).
void WidenToShow(QWidget& window, const grid::DataGrid& grid, const QStringList& parts);

// An order book acts on the order the dealer focused, never on another: the focused row made
// the data set's current record. False when the data set has no current record, or when the
// focused order has left the view (its grid then holds the focus on it and focuses no other).
bool TakeFocusedRecord(grid::DataGrid& grid);
// The order a history is seeded with: the focused record, or, when the view shows none, the
// message that no record is selected. False when there is none.
bool TakeHistoryRecord(grid::DataGrid& grid);

// One grid field and its value.
using RowValues = grid::MemTable::NamedValues;

// The values of an order row, column by column.
RowValues OrderRowValues(const mdlMain::CurrentOrderRecord& row, int edition);
// The same, worked out once for a row both order books take in turn: the last row's values
// are kept while the next row is the same. ForgetOrderRowValues drops them (a book emptied at
// log-off: the names of the next session may differ).
const RowValues& SharedOrderRowValues(const mdlMain::CurrentOrderRecord& row, int edition);
void ForgetOrderRowValues();
// The time stamp of an order's last change: its date and its time of day (hhmmss and up to six
// fraction digits as one number); a date of 0 when the row has none.
struct OrderStampValue {
    int32_t date = 0;
    int64_t time = 0;
    bool none() const { return date <= 0; }
    bool olderThan(const OrderStampValue& o) const {
        return date != o.date ? date < o.date : time < o.time;
    }
};
OrderStampValue OrderStamp(const mdlMain::CurrentOrderRecord& row);
// An update is applied unless its stamp is strictly older than the stamp the row holds; a
// stamp of 0 on either side applies.
bool StampApplies(const OrderStampValue& held, const OrderStampValue& incoming);

// The quantity and price multipliers of a non-equity trade.
struct TradeMultipliers {
    int32_t Qty = 0;
    double Price = 0;
};
// Sets the multipliers from a trade whose symbol is not an equity one; a 0 denominator counts
// as 1 (with one log line) so that the trade is still added.
void SetMultipliers(const mdlMain::CurrentTradeRecord& row, TradeMultipliers& m,
                    const QString& book);
// The trade value and the grid values of a trade row.
double TradeValue(const mdlMain::CurrentTradeRecord& row, const TradeMultipliers& m);
// The "Board" of a trade row, from the instrument master.
QString TradeBoard(const mdlMain::CurrentTradeRecord& row);
RowValues TradeRowValues(const mdlMain::CurrentTradeRecord& row, const TradeMultipliers& m);

// The twenty totals of a trade book in their five buckets.
struct TradeTotals {
    int32_t TBQty = 0, TSQty = 0, TNBQty = 0, TNSQty = 0, TFBQty = 0, TFSQty = 0, TCBQTY = 0,
            TCSQTY = 0, TMCBQTY = 0, TMCSQTY = 0;
    double TotBqty = 0, TotSqty = 0, TotNBqty = 0, TotNSqty = 0, TotFBqty = 0, TotFSqty = 0,
           TotCBqty = 0, TotCSqty = 0, TotMCBqty = 0, TotMCSqty = 0;
    // Adds one new trade. optCurIsCurrency false: the split book counts "OPTCUR" as any type.
    // Returns the key of the frmTotal grid row and the buy/sell quantities and values.
    struct Added {
        QString key;
        int32_t buyQty = 0, sellQty = 0;
        double buyValue = 0, sellValue = 0;
    };
    Added Add(const mdlMain::CurrentTradeRecord& row, const TradeMultipliers& m,
              bool optCurIsCurrency = true);
};
// The names of the twenty totals, as the log-off reset sets them.
const std::vector<const char*>& TotalNames();

// "ALL" for the snapshot filters: the caches read the filter's texts on their own thread
// after the request returned, so the text lives as long as the program.
char16_t* AllText();

// The theme's grid font as the grid's window shows it: the book and position grids draw their
// cells in it, scaled with the window like their headers.
QFont ThemeCellFont(const grid::DataGrid& grid);

// A book column, written with its fields named: {.name = "Price", .kind = T, .size = 50,
// .width = 65, .right = true, .decimals = 2}. A field left out has the value below.
struct ColumnDef {
    const char* name;
    grid::FieldKind kind;
    int size;   // the field's length in characters; 0 for a number
    int width;  // pixels at the 8-point design font; a larger grid font widens it
    bool right = false;
    int decimals = 0;
    bool visible = true;
    bool customising = true;  // offered in the customise window
    bool sorting = true;
};
// How one view of a book shows a column: a ColumnDef without its name and kind, written the
// same way ({.size = 50, .width = 82, .visible = false}).
struct ColumnLook {
    int size;
    int width;
    bool right = false;
    int decimals = 0;
    bool visible = true;
    bool customising = true;
    bool sorting = true;
};

// A column of a book defined once: its field, the cell's value from a row (worked out into
// Cells first), and how the book and its split view show it. The grids of both views and the
// values of a row are all read from the one table.
template <typename Cells>
struct BookColumn {
    const char* name;
    grid::FieldKind kind;
    QVariant (*value)(const Cells&);  // null: the column's cells are never written
    ColumnLook book;
    ColumnLook split;
    int splitAt = -1;  // its place in the split view; -1: its place in the book
};

// The column table of one view, in that view's order.
template <typename Cells>
std::vector<ColumnDef> ViewColumns(const std::vector<BookColumn<Cells>>& columns, bool split) {
    std::vector<std::pair<int, ColumnDef>> placed;
    placed.reserve(columns.size());
    for (const BookColumn<Cells>& c : columns) {
        const ColumnLook& l = split ? c.split : c.book;
        const int at = split && c.splitAt >= 0 ? c.splitAt : static_cast<int>(placed.size());
        placed.push_back({at,
                          {.name = c.name,
                           .kind = c.kind,
                           .size = l.size,
                           .width = l.width,
                           .right = l.right,
                           .decimals = l.decimals,
                           .visible = l.visible,
                           .customising = l.customising,
                           .sorting = l.sorting}});
    }
    // Stable: a place given twice keeps both columns, in the book's order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ColumnDef> view;
    view.reserve(placed.size());
    for (auto& p : placed) {
        view.push_back(p.second);
    }
    return view;
}

// The names of the columns a row writes, in the table's order.
template <typename Cells>
std::vector<QString> ValueNames(const std::vector<BookColumn<Cells>>& columns) {
    std::vector<QString> names;
    for (const BookColumn<Cells>& c : columns) {
        if (c.value != nullptr) {
            names.push_back(QString::fromLatin1(c.name));
        }
    }
    return names;
}

// A book's columns in one edition, with the names of the columns a row writes.
template <typename Cells>
struct BookTable {
    std::vector<BookColumn<Cells>> columns;
    std::vector<QString> names;
};

// The table of an edition, made once by make (GUI thread only).
template <typename Cells>
const BookTable<Cells>& TableOf(int edition, std::vector<BookColumn<Cells>> (*make)(int)) {
    static std::map<int, BookTable<Cells>> tables;
    auto it = tables.find(edition);
    if (it == tables.end()) {
        std::vector<BookColumn<Cells>> columns = make(edition);
        std::vector<QString> names = ValueNames(columns);
        it = tables.emplace(edition, BookTable<Cells>{std::move(columns), std::move(names)}).first;
    }
    return it->second;
}

// A row's values, column by column, into the pairs the last row left (names kept).
template <typename Cells>
void FillValues(const BookTable<Cells>& table, const Cells& cells, RowValues& out) {
    const std::vector<BookColumn<Cells>>& columns = table.columns;
    const std::vector<QString>& names = table.names;
    if (out.size() != names.size()) {
        out.assign(names.size(), {});
    }
    size_t i = 0;
    for (const BookColumn<Cells>& c : columns) {
        if (c.value != nullptr) {
            out[i].first = names[i];
            out[i].second = c.value(cells);
            ++i;
        }
    }
}

// The dealer order book's 37 columns and the dealer trade book's 23 in the edition, each with
// the look of the book and of its split view.
struct OrderCells;
struct TradeCells;
using DealerOrderColumn = BookColumn<OrderCells>;
using DealerTradeColumn = BookColumn<TradeCells>;
const std::vector<DealerOrderColumn>& DealerOrderColumns(int edition);
const std::vector<DealerTradeColumn>& DealerTradeColumns(int edition);

// A row's values, column by column, leaving out each value that cannot be worked out (a new row
// leaves it empty, an updated row keeps what it had).
template <typename Cells>
RowValues ValuesLeavingOutFailures(const std::vector<BookColumn<Cells>>& columns,
                                   const Cells& cells) {
    RowValues values;
    for (const BookColumn<Cells>& c : columns) {
        if (c.value == nullptr) {
            continue;
        }
        err::GuardSilent(QStringLiteral("BookShared.RowValues"),
                         [&] { values.emplace_back(QString::fromLatin1(c.name), c.value(cells)); });
    }
    return values;
}

// Builds the grid's fields and columns from the table.
void BuildGrid(grid::DataGrid& grid, const std::vector<ColumnDef>& columns);
// Loads the layout file into the grid; a held, unreadable or differently sized layout gives
// the built-in one (with the message for a held file, unless empty) and the program goes on.
void LoadLayout(grid::DataGrid& grid, const std::vector<ColumnDef>& columns, const QString& path,
                const QString& heldMessage);
// Edits the row of the key (or appends one) and writes every value, then posts once.
// Returns true when the row was appended.
bool WriteRow(grid::MemTable& table, const QString& keyField, const QString& key,
              const RowValues& values);
// Writes an order row by its reference (the grid's key field, "OrderRefNo") unless the row
// holds a newer stamp (false, one log line); the row keeps the stamp.
bool WriteOrderRow(grid::MemTable& table, const mdlMain::CurrentOrderRecord& row,
                   const RowValues& values);

// A row written inside a notification dispatch: the grid's table stays suspended until the
// dispatch ends, so the rows of one drain reach the grid as one insertion (a snapshot of many
// rows costs one grid update per drain, not one per row). Outside a dispatch nothing changes.
void HoldForDispatch(grid::DataGrid& grid);

// Button states decided in full before any button is touched, so that each changes at most
// once and one that keeps its state is not touched at all (a burst of rows costs no widget
// work).
class ButtonStates {
public:
    void set(QPushButton* button, bool enabled);
    void apply() const;

private:
    std::vector<std::pair<QPushButton*, bool>> states_;
};

// A book's button update after a row, run once for a whole pull: a row written while its
// table is suspended only marks the update due, and the first announcement of any of the
// book's tables after it (the pull's end, before any grid is reset) runs it. The buttons then
// read the same rows, current and focused, as after the pull's last row.
class DeferredControls : public grid::MemTableObserver {
public:
    explicit DeferredControls(std::function<void()> fix) : fix_(std::move(fix)) {}
    ~DeferredControls() override;
    DeferredControls(const DeferredControls&) = delete;
    DeferredControls& operator=(const DeferredControls&) = delete;

    void watch(grid::MemTable& table);
    // After a row was written into the table.
    void rowWritten(const grid::MemTable& table);

    void aboutToReset() override { due(); }
    void reset() override { due(); }
    void aboutToInsert(int, int) override {}  // the grid is mid-insertion: read after it
    void inserted(int, int) override { due(); }
    void aboutToRemove(int) override { due(); }
    void removed(int) override { due(); }
    void rowChanged(int, grid::FieldMask) override { due(); }
    void refreshed() override { due(); }

private:
    void due();

    std::function<void()> fix_;
    std::vector<grid::MemTable*> tables_;
    bool pending_ = false;
};

// A shown book's Print offers what its filters show: a grid with a total quantity in view.
// Judged at once, or once after a burst of rows (the view is read after them, not at each).
class PrintByView {
public:
    using GridsShown = std::function<std::vector<grid::DataGrid*>()>;
    void attach(QString label, QPushButton* print, QString qtyField, GridsShown grids,
                std::function<bool()> shown);
    void judge() const;
    // After a row was written into the table: shown, judged after the burst; hidden, by the
    // row's own quantity, as the book's opening judges again.
    void rowWritten(const grid::MemTable& table);

private:
    QString label_;
    QPushButton* print_ = nullptr;
    QString qtyField_;
    GridsShown grids_;
    std::function<bool()> shown_;
    QTimer timer_;
};

// The frame of a book window.
// A column the user hid or showed in one grid of a split book is hidden or shown, at the same
// position, in the book's other grids (found by field name).
void MirrorColumn(const std::vector<grid::DataGrid*>& grids, size_t source, int column,
                  bool visible);

class BookWindow : public forms::VbForm {
    Q_OBJECT
    Q_PROPERTY(bool blIsShown MEMBER blIsShown)
public:
    BookWindow(const QString& formName, const QString& printTitle);

    bool blIsShown = false;
    bool LayoutChanged = false;

    // After scaling to a screen narrower than the layout: the window keeps the width its
    // layout needs, with the frame's borders, so no button or hint of its strip is cut.
    void KeepStripWhole();
    // E1 to E4.
    void Export(grid::DataGrid& grid, const QString& startFolder = {});
    void Print(grid::DataGrid& grid);
    void Customize(grid::DataGrid& grid);
    void PrintHeader(print::ReportArea& area, int kind) const;

protected:
    QPushButton* Button(const QString& name, const QString& caption);
    // The grid of the book with the frame's events: layout marks, side colours, the font.
    // navyOnlyWhenFocused: a selected cell is painted navy only while it is also the focused
    // one (the split books, whose other grid's selection keeps its side colour).
    void WireGrid(grid::DataGrid& grid, bool navyOnlyWhenFocused = false);
    // The close question of a changed layout (Yes saves to the layout file). False: cancelled.
    bool AskSaveLayout(const QString& question, const QString& title,
                       const std::vector<grid::DataGrid*>& grids, const QString& path);
    QString printTitle_;
    bool printPicture_ = true;  // the Print button shows a picture, no caption
};

}  // namespace books
