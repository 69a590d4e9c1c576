/*
 * Shows spread orders in one grid over an in-memory table and lets the dealer cancel, modify,
 * export them or open their history. Opening through OrdInIt loads the window first and then asks
 * for the snapshot. Rows enter through CallResponse, are turned into named column values by
 * books::SpreadRowValues and are written under the key OrderRefNo. The order buttons work on the
 * table's current record, so their handlers first take the focused row, and FixControls decides
 * from that row's two status columns which buttons are enabled. An ordinary close hides the window
 * and keeps its rows; shutdown and a session reset let the unload go through.
 */
#include "books/frmEQOrdSpread.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "books/BookOpeners.h"
#include "books/OrderActions.h"
#include "books/frmEQOrdBook.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "pelk/records/caches.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/Topics.h"

namespace rec = pelk::records;
using books::ColumnDef;
using grid::FieldKind;

namespace {

// One constant serves as the window's registered name, its name in the base class and the opener's
// name given to the modify window, so the three cannot drift apart.
const QString kForm = QStringLiteral("frmEQOrdSpread");

}  // namespace

namespace pelkui_books {

void RegisterFrmEQOrdSpread() {
    // Besides registering the window, this ties the spreadOrderRow items of the row queue to
    // CallResponse. Without the tie, rows from that queue would not reach this book.
    modules::RegisterWindow<frmEQOrdSpread>(kForm).row(notification::QueryRows(),
                                                       &notification::QueryRowRoad::spreadOrderRow,
                                                       &frmEQOrdSpread::CallResponse);
}

}  // namespace pelkui_books

namespace {

// PrepareMemoryData reads the layout from this path and QueryUnload saves to it; both must use the
// same one or a saved layout would not come back.
QString LayoutPath() {
    return session::ConfigFilePath(QStringLiteral("dlrspordbk"));
}

// Open orders: what the pending view shows.
bool Open(const QString& status) {
    // The match is exact, including capitals. REQUESTED counts as open here, although FixControls
    // does not allow such an order to be modified.
    return status == QLatin1String("PENDING") || status == QLatin1String("PARTIALLY EXECUTED") ||
           status == QLatin1String("REQUESTED");
}

}  // namespace

// "Price" and "Avg.Price" hold 20 characters: a grouped price of ten or more would be cut to
// a different number at 10. The exchange, product and symbol columns are as wide as their
// values (a spread's name runs to about forty characters).
const std::vector<ColumnDef>& frmEQOrdSpread::Columns() {
    // The names are more than captions: SpreadRowValues fills the columns by them, and Field and
    // ActionReader read by them, so a renamed column must be renamed there too. Text columns give
    // their length in size; the Int32 and Double columns leave it at 0.
    const FieldKind T = FieldKind::Text;
    const FieldKind I = FieldKind::Int32;
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid for callers.
    static const std::vector<ColumnDef> columns = {
        {.name = "Exch", .kind = T, .size = 10, .width = 35},
        {.name = "Product", .kind = T, .size = 10, .width = 55},
        {.name = "Symbol", .kind = T, .size = 50, .width = 235},
        {.name = "OrderRefNo", .kind = T, .size = 18, .width = 80, .visible = false},
        {.name = "ExchRefNo.", .kind = T, .size = 18, .width = 90},
        {.name = "Symbol1", .kind = T, .size = 30, .width = 120, .visible = false},
        {.name = "Symbol2", .kind = T, .size = 30, .width = 120, .visible = false},
        {.name = "Exe.Qty", .kind = I, .size = 0, .width = 55, .right = true, .visible = false},
        {.name = "Pend.Qty", .kind = I, .size = 0, .width = 63, .right = true},
        {.name = "Price", .kind = T, .size = 20, .width = 55, .right = true},
        {.name = "Investor ID",
         .kind = T,
         .size = 20,
         .width = 54,
         .right = true,
         .visible = false},
        {.name = "Status", .kind = T, .size = 20, .width = 90, .right = true, .visible = false},
        {.name = "OrdSubStatus",
         .kind = T,
         .size = 20,
         .width = 59,
         .right = true,
         .visible = false},
        {.name = "Fill Type", .kind = T, .size = 10, .width = 61},
        {.name = "Reject Reason", .kind = T, .size = 10, .width = 93, .visible = false},
        {.name = "Reject Code",
         .kind = FieldKind::Double,
         .size = 0,
         .width = 89,
         .visible = false},
        {.name = "B/S", .kind = T, .size = 10, .width = 93},
        {.name = "Qty", .kind = I, .size = 0, .width = 94},
        {.name = "Avg.Price", .kind = T, .size = 20, .width = 89, .visible = false},
        {.name = "Pelk TimeStamp", .kind = T, .size = 25, .width = 110, .visible = false},
        {.name = "Segment", .kind = T, .size = 20, .width = 89, .visible = false},
        {.name = "Ord.Type", .kind = T, .size = 20, .width = 89, .right = true, .visible = false},
        {.name = "Percentage", .kind = I, .size = 0, .width = 121, .visible = false},
        {.name = "Validity Date", .kind = T, .size = 50, .width = 89, .visible = false},
        {.name = "Settlor ID", .kind = T, .size = 50, .width = 89, .visible = false},
        {.name = "Exch TimeStamp", .kind = T, .size = 50, .width = 110, .visible = false},
        {.name = "Disclosed Qty", .kind = I, .size = 0, .width = 89, .visible = false},
        {.name = "Trig. Price", .kind = T, .size = 50, .width = 89, .visible = false},
        {.name = "Min. Qty", .kind = I, .size = 0, .width = 89, .visible = false},
        {.name = "Series", .kind = T, .size = 10, .width = 89, .visible = false},
        {.name = "Filt",
         .kind = T,
         .size = 50,
         .width = 89,
         .visible = false,
         .customising = false},
        {.name = "PStatus",
         .kind = T,
         .size = 50,
         .width = 89,
         .visible = false,
         .customising = false},
    };
    return columns;
}

// Builds the controls and wires them, but makes no columns and asks for no rows. The columns come
// with Load, through Initform. Grid and strip are children of this window, so Qt deletes them with
// it.
frmEQOrdSpread::frmEQOrdSpread() : books::BookWindow(kForm, QStringLiteral("SPREAD ORDER BOOK")) {
    setCaption(QStringLiteral("Local Spread Order Book"));
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("Picture1"));
    Command2_ = Button(QStringLiteral("Command2"), QStringLiteral("Customize &Book"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show &Filter"));
    cmdordhist_ = Button(QStringLiteral("cmdordhist"), QStringLiteral("Order &History"));
    cmdCancel_ = Button(QStringLiteral("cmdCancel"), QStringLiteral("Cance&l"));
    cmdcancelall_ = Button(QStringLiteral("cmdcancelall"), QStringLiteral("Cancel &All"));
    cmdModify_ = Button(QStringLiteral("cmdModify"), QStringLiteral("&Modify"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("E&xport"));
    cmdExport_->setToolTip(QStringLiteral("Transactions in View"));
    cmdClearFilter_ = Button(QStringLiteral("cmdClearFilter"), QStringLiteral("\u00DE"));
    auto* buttons = new QHBoxLayout(strip_);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(3);
    for (QPushButton* b : {Command2_, cmdShowFilter_, cmdordhist_, cmdCancel_, cmdcancelall_,
                           cmdModify_, cmdExport_, cmdClearFilter_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    // The strip runs along the top; the grid fills the rest.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip_);
    layout->addWidget(grid_, 1);

    // The shared wiring comes first, so a handler assigned below stands over one that the shared
    // wiring may have put on the same event.
    WireGrid(*grid_);
    grid_->setFocusHeldOnRecord(true);
    grid_->events.GotFocus = [this] {
        FixControls();
        cmdExport_->setEnabled(grid_->table().recordCount() > 0);
    };
    grid_->events.OnClick = [this] { FixControls(); };
    // The double-click event brings no position, so the last mouse-up is remembered here and
    // DoubleClick uses it to find the row under the pointer.
    grid_->events.OnMouseUp = [this](int, int, int x, int y) { lastMouse_ = {x, y}; };
    grid_->events.OnDblClick = [this] { DoubleClick(); };
    // Enter (13) opens the order's history and Escape (27) closes the book. The key is set to zero
    // before the action to mark it as used up.
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 13) {
            key = 0;
            cmdordhist_Click();
        } else if (key == 27) {
            key = 0;
            CloseBook();
        }
    };
    grid_->events.OnFilterChanged = [this] {
        err::Guard(QStringLiteral("frmEQOrdSpread.grdThis_OnFilterChanged"), [&] {
            grid_->table().refresh();
            cmdClearFilter_->setText(QStringLiteral("\u00DE"));
        });
    };
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(cmdordhist_, &QPushButton::clicked, this, [this] { cmdordhist_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdcancelall_, &QPushButton::clicked, this, [this] { cmdcancelall_Click(); });
    connect(cmdModify_, &QPushButton::clicked, this, [this] { cmdModify_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdClearFilter_, &QPushButton::clicked, this, [this] { cmdClearFilter_Click(); });
}

// The order matters: Initform must have made the columns before the table is opened.
void frmEQOrdSpread::Load() {
    err::Guard(QStringLiteral("frmEQOrdSpread.Form_Load"), [&] {
        Move(1000, 4890, 10750, 4125);
        forms::ScaleFormToScreen(*this);
        Initform();
        grid_->table().open();
        setCaption(QStringLiteral("Local Spread Order Book ( ") + mdlMain::Get_UserName() +
                   QStringLiteral(" )"));
        LayoutChanged = false;
        books::WidenToShowSideQuantityPrice(*this, *grid_);
    });
}

void frmEQOrdSpread::Initform() {
    err::Guard(QStringLiteral("frmEQOrdSpread.Initform"), [&] {
        // The layout is read only while the grid has no columns, so a repeated call does not put
        // the stored layout over the columns already in use.
        if (grid_->columnCount() == 0) {
            PrepareMemoryData();
        }
        // No record has been judged yet, so the order buttons start disabled; FixControls enables
        // them once there are rows.
        for (QPushButton* b : {cmdCancel_, cmdcancelall_, cmdModify_, cmdordhist_, cmdExport_}) {
            b->setEnabled(false);
        }
    });
}

// Takes the stored layout with Columns() as the definition, then sets what must hold whatever that
// layout says: the key field, the sort by time stamp and the two hidden helper columns.
void frmEQOrdSpread::PrepareMemoryData() {
    err::Guard(QStringLiteral("frmEQOrdSpread.PrepareMemoryData"), [&] {
        books::LoadLayout(*grid_, Columns(), LayoutPath(), {});
        grid_->table().refresh();
        // The same field is passed to WriteRow for each incoming row, so the two must stay alike.
        grid_->table().setKeyField(QStringLiteral("OrderRefNo"));
        const int stamp = grid_->columnByField(QStringLiteral("Pelk Timestamp"));
        // A negative index means the grid has no such column; the sort is then skipped. The helper
        // columns below are tested in the same way.
        if (stamp >= 0) {
            grid_->sortBy(stamp, grid::SortState::Ascending);
        }
        // Filt and PStatus carry the open or closed mark of an order and are not meant for the
        // dealer. They are hidden after the layout is loaded, so a stored layout cannot bring them
        // into view, and they are barred from customising.
        for (const char* hidden : {"Filt", "PStatus"}) {
            const int c = grid_->columnByField(QString::fromLatin1(hidden));
            if (c >= 0) {
                // This is a copy; the changes take effect only when setColumn puts it back.
                grid::GridColumn column = grid_->column(c);
                column.visible = false;
                column.disableCustomizing = true;
                grid_->setColumn(c, column);
            }
        }
    });
}

void frmEQOrdSpread::OrdInIt() {
    // The window must be loaded before the request goes out, so that the columns and the open
    // table are there when the rows come.
    ensureLoaded();
    InitSubscribes();
}

void frmEQOrdSpread::InitSubscribes() {
    err::Guard(QStringLiteral("frmEQOrdSpread.OrdInIt"), [&] {
        // The grid's filter is switched off before the request, so it does not hold back rows of
        // the new pull.
        grid_->setFilterActive(false);
        // Kept for the program's life: the cache reads it on its own thread.
        static rec::SnapshotFilterRec filter{
            11, 5, 6, 3, books::AllText(), books::AllText(), books::AllText()};
        // No rows are returned here; the book receives its rows through CallResponse. The filter's
        // contents are set once and not changed afterwards, so a repeated request hands over the
        // same bytes.
        notification::MainSubscriptions::GetSnapshot(mdlMainGenericCode::ClientHandle(),
                                                     QLatin1String(topics::FOSPORDSNAP), &filter,
                                                     sizeof filter);
    });
}

void frmEQOrdSpread::CallResponse(const notification::SpreadRowItem& row) {
    err::Guard(QStringLiteral("frmEQOrdSpread.CallResponse"), [&] {
        // A row may arrive before the window was ever opened; loading it here makes sure there are
        // columns and an open table to write into.
        ensureLoaded();
        RandomAddRowsToGridDataSet(grid_->table(), row);
        // The new row may have changed the status of the focused order. Modify is therefore
        // switched off first, and FixControls enables it again only if the focused record still
        // allows it.
        cmdModify_->setEnabled(false);
        FixControls();
    });
}

namespace books {

// Turns one raw record into pairs of column name and value without touching the grid. Numeric
// codes become text through the enum tables, and the names on the left must be those of Columns().
RowValues SpreadRowValues(const notification::SpreadRowItem& item) {
    const auto& t = mdlEnum::Tables();
    const rec::SpreadOrderRowRec& r = item.raw;
    const QString product = NameAt(t.InstrumentType, r.DisplayProduct);
    const QString spread = item.text(&rec::SpreadOrderRowRec::SpreadSymbol);
    const QString leg = item.text(&rec::SpreadOrderRowRec::BuyLegSymbol);
    const QString status = NameAt(t.OrderStatus, r.Status);
    const bool open = Open(status);
    // A spread's price may be zero or negative; a single contract's zero is a market order.
    const QString price = spread.contains(QLatin1String("-SPD")) || vb::Val(item.PriceText) > 0
                              ? PriceWithDecimals(item.PriceText, PriceDecimals(leg))
                              : QStringLiteral("MKT");
    // PStatus and Filt both come from the one open flag and so always agree: PARTIALLY EXECUTED
    // gives "P" and "Show", and a status that Open does not accept gives "Q" and "Not Show".
    return {
        {QStringLiteral("OrderRefNo"), item.text(&rec::SpreadOrderRowRec::OrderRef)},
        {QStringLiteral("Investor ID"), item.text(&rec::SpreadOrderRowRec::Client)},
        {QStringLiteral("Exch"), NameAt(t.Exchange, r.Exchange)},
        {QStringLiteral("Product"), product},
        {QStringLiteral("Segment"), NameAt(t.Product, r.PositionKind)},
        {QStringLiteral("Symbol"), spread},
        {QStringLiteral("Symbol1"), leg},
        {QStringLiteral("Symbol2"), item.text(&rec::SpreadOrderRowRec::SellLegSymbol)},
        {QStringLiteral("Ord.Type"), NameAt(t.OrderType, r.OrderType)},
        {QStringLiteral("B/S"), NameAt(t.BuySell, r.Verb)},
        {QStringLiteral("Qty"), r.Quantity},
        {QStringLiteral("Price"), price},
        {QStringLiteral("Pend.Qty"), r.PendingQty},
        {QStringLiteral("Exe.Qty"), r.ExecutedQty},
        {QStringLiteral("Avg.Price"), PriceWithDecimals(item.AvgPriceText, PriceDecimals(product))},
        {QStringLiteral("Status"), status},
        {QStringLiteral("PStatus"), open ? QStringLiteral("P") : QStringLiteral("Q")},
        {QStringLiteral("Filt"), open ? QStringLiteral("Show") : QStringLiteral("Not Show")},
        {QStringLiteral("Pelk Timestamp"),
         DateText(r.LastTransDate) + QLatin1Char(' ') +
             SysTimeText(item.text(&rec::SpreadOrderRowRec::LastTransTime))},
        {QStringLiteral("ExchRefNo."), item.text(&rec::SpreadOrderRowRec::ExchangeOrderRef)},
        {QStringLiteral("Exch TimeStamp"),
         DateText(r.ExchangeDate) + QLatin1Char(' ') + ExchTimeText(r.ExchangeTime)},
        {QStringLiteral("Reject Code"), r.RejectCode},
        {QStringLiteral("OrdSubStatus"), NameAt(t.OrderStatus, r.SubStatus)},
        {QStringLiteral("Disclosed Qty"), r.DisclosedQty},
        {QStringLiteral("Min. Qty"), r.MinQty},
        {QStringLiteral("Percentage"), r.MktProtection},
        {QStringLiteral("Trig. Price"), item.TriggerPriceText},
        {QStringLiteral("Fill Type"), NameAt(t.FillType, r.TimeInForce)},
        {QStringLiteral("Series"), item.text(&rec::SpreadOrderRowRec::Blank120)},
        {QStringLiteral("Settlor ID"), item.text(&rec::SpreadOrderRowRec::Settlor)},
        {QStringLiteral("Validity Date"), QString::number(r.ExpiryDate)},
    };
}

}  // namespace books

void frmEQOrdSpread::RandomAddRowsToGridDataSet(grid::MemTable& table,
                                                const notification::SpreadRowItem& row) {
    err::Guard(QStringLiteral("frmEQOrdSpread.RandomAddRowsToGridDataSet"), [&] {
        const notification::SpreadRowItem* item = &row;
        // Every value first: a row is written whole or not at all.
        const books::RowValues values = books::SpreadRowValues(*item);
        // Taken only after the values are complete, so a failure in the conversion leaves the
        // table untouched. It lasts to the end of this block and covers both the write and the
        // refresh.
        const grid::MemTable::UpdateGuard suspended(table);
        books::WriteRow(table, QStringLiteral("OrderRefNo"),
                        item->text(&rec::SpreadOrderRowRec::OrderRef), values);
        table.refresh();
    });
}

// Reads the table's current record, whichever that is. Callers must first move it to the dealer's
// row with TakeFocusedRecord or TakeHistoryRecord, or they would read another order.
QString frmEQOrdSpread::Field(const char* name) const {
    return grid_->table().fieldByName(QString::fromLatin1(name)).toString();
}

// Lets the shared order actions read this grid under their own field names. The reader looks into
// the table at the moment it is asked, so the right record must be current by then, and it holds
// this window's pointer, so it must not outlive the window.
books::FieldReader frmEQOrdSpread::ActionReader() const {
    // The dealer book's names of the shared actions; the spread book hands over no replenish,
    // protection, trigger, validity date, board or reference.
    return [this](const char* name) -> QString {
        static const QHash<QString, QString> renamed = {
            {QStringLiteral("Exch."), QStringLiteral("Exch")},
            {QStringLiteral("Exec.Qty"), QStringLiteral("Exe.Qty")},
            {QStringLiteral("Tot.Qty"), QStringLiteral("Qty")},
            {QStringLiteral("MinQty"), QStringLiteral("Min. Qty")},
            {QStringLiteral("RejectCode"), QStringLiteral("Reject Code")},
        };
        static const QHash<QString, QString> fixed = {
            {QStringLiteral("Repln Qty"), QStringLiteral("0")},
            {QStringLiteral("Percentage"), QStringLiteral("0")},
            {QStringLiteral("TriggerPrice"), QStringLiteral("0")},
            {QStringLiteral("LastModDate"), QStringLiteral("0")},
            {QStringLiteral("Validity Date"), QString()},
            {QStringLiteral("Board"), QString()},
            {QStringLiteral("Reference ID"), QString()},
            {QStringLiteral("Series"), QString()},
        };
        // Fixed values win over the grid, then renamed fields, then the name as given.
        // "Percentage" yields "0" although the grid has a column of that name, "Tot.Qty" reads
        // "Qty", and "Status" passes through unchanged.
        const QString key = QString::fromLatin1(name);
        const auto value = fixed.constFind(key);
        if (value != fixed.constEnd()) {
            return *value;
        }
        return grid_->table().fieldByName(renamed.value(key, key)).toString();
    };
}

// Works out the state of the buttons afresh from the table and the focused record. The states are
// collected first and put on the buttons by apply, so each way out has to call it.
void frmEQOrdSpread::FixControls() {
    err::Guard(QStringLiteral("frmEQOrdSpread.FixControls"), [&] {
        books::ButtonStates states;
        for (QPushButton* b : {cmdordhist_, cmdCancel_, cmdcancelall_, cmdModify_, cmdExport_}) {
            states.set(b, false);
        }
        states.set(Command2_, true);
        states.set(cmdShowFilter_, true);
        grid::MemTable& t = grid_->table();
        if (t.recordCount() > 0) {
            states.set(cmdordhist_, true);
            states.set(cmdExport_, true);
            // With rows but no focused record, history and export stay enabled and cancel and
            // modify are off. Without the apply before this return, the buttons would keep the
            // states of the record judged before.
            if (!books::TakeFocusedRecord(*grid_)) {
                states.apply();
                return;
            }
            const QString status = Field("Status").trimmed().toUpper();
            const QString sub = Field("OrdSubStatus");
            // PENDING or PARTIALLY EXECUTED with sub-status NONE enables Modify, Cancel and Cancel
            // All. REQUESTED with NONE enables Cancel alone. With another sub-status, all three
            // stay disabled.
            const bool changeable = (status == QLatin1String("PENDING") ||
                                     status == QLatin1String("PARTIALLY EXECUTED")) &&
                                    sub == QLatin1String("NONE");
            states.set(cmdModify_, changeable);
            states.set(cmdCancel_, changeable || (status == QLatin1String("REQUESTED") &&
                                                  sub == QLatin1String("NONE")));
            states.set(cmdcancelall_, changeable);
        }
        states.apply();
    });
}

void frmEQOrdSpread::cmdCancel_Click() {
    err::Guard(QStringLiteral("frmEQOrdSpread.cmdcancel_Click"), [&] {
        // The tests run left to right: an empty table ends it, otherwise the focused row becomes
        // the current record, which ActionReader then reads.
        if (grid_->table().recordCount() == 0 || !books::TakeFocusedRecord(*grid_)) {
            return;
        }
        switch (books::CancelOrder(ActionReader(), *this, false, true)) {
            case books::CancelOutcome::NotCancellable:
                // An order that turns out not to be cancellable disables the button, except under
                // an investor login, where it stays as it was.
                if (!session::Session().InvestorLogin) {
                    cmdCancel_->setEnabled(false);
                }
                break;
            case books::CancelOutcome::Sent:
                // Switched off once the request is out, so a second click does not send it again.
                // The next row or click in the grid runs FixControls, which judges the button
                // anew.
                cmdCancel_->setEnabled(false);
                break;
            case books::CancelOutcome::NotSent:
            case books::CancelOutcome::Nothing:
                break;
        }
    });
}

void frmEQOrdSpread::cmdcancelall_Click() {
    err::Guard(QStringLiteral("frmEQOrdSpread.cmdcancelall_Click"), [&] {
        if (grid_->table().recordCount() == 0) {
            return;
        }
        // The permission check comes first; if it refuses, the current record is not moved.
        if (!startup::TransactionAllowed(false) || !books::TakeFocusedRecord(*grid_)) {
            return;
        }
        // The button is disabled only if the bulk delete was really raised; otherwise the dealer
        // can try again.
        if (modules::Entry().RaiseBulkDelete()) {
            cmdcancelall_->setEnabled(false);
        }
    });
}

void frmEQOrdSpread::cmdModify_Click() {
    err::Guard(QStringLiteral("frmEQOrdSpread.cmdModify_Click"), [&] {
        if (grid_->table().recordCount() == 0 || !books::TakeFocusedRecord(*grid_)) {
            return;
        }
        // The status is tested again on the current record, because the button's state was set
        // earlier and the order may have moved on since.
        if (!books::Cancellable(Field("Status"), Field("OrdSubStatus"), false)) {
            return;
        }
        // The order's values must be handed over before the modify window opens; if that fails, no
        // window is opened.
        if (!books::FillModifyHandover(ActionReader(), false)) {
            return;
        }
        if (books::OpenModifyWindow(false, kForm, {})) {
            cmdModify_->setEnabled(false);
        }
    });
}

void frmEQOrdSpread::cmdordhist_Click() {
    err::Guard(QStringLiteral("frmEQOrdSpread.grdThis_OnDblClick"), [&] {
        // Enter and double-click also come here, past the button itself, so its enabled state has
        // to be tested in code.
        if (!cmdordhist_->isEnabled()) {
            return;
        }
        if (!books::TakeHistoryRecord(*grid_)) {
            return;
        }
        // Changes a copy of the appearance and sets it back, so only the grid line colour differs
        // afterwards.
        grid::GridAppearance look = grid_->appearance();
        look.gridLineColour = QColor(0, 0, 128);
        grid_->setAppearance(look);
        books::OpenSpreadOrderHistory(Field("OrderRefNo"), Field("ExchRefNo."),
                                      Field("Investor ID"), Field("Symbol"), Field("Symbol"));
        // Returns the focus to the grid after the history was opened, so the dealer can go on with
        // the keyboard; a hidden book must not take it.
        if (Visible()) {
            grid_->setFocus(Qt::OtherFocusReason);
        }
    });
}

void frmEQOrdSpread::DoubleClick() {
    err::Guard(QStringLiteral("frmEQOrdSpread.grdThis_OnDblClick"), [&] {
        // A negative row means the last mouse-up was not on a record, so a double-click beside the
        // rows opens nothing.
        if (!cmdordhist_->isEnabled() || grid_->rowAt(lastMouse_) < 0) {
            return;
        }
        if (grid_->table().recordCount() == 0) {
            prompt::MsgBox(QStringLiteral("Invalid request. No Record is selected to see history."),
                           prompt::vbCritical | prompt::vbOKCancel);
            return;
        }
        cmdordhist_Click();
    });
}

void frmEQOrdSpread::cmdExport_Click() {
    Export(*grid_);
}

void frmEQOrdSpread::cmdShowFilter_Click() {
    // The caption is the only record of the state kept here. "Show &Filter" means the filter is
    // off and gets switched on; with any other caption it is switched off. A changed caption text
    // must be changed in each of these places and in the constructor.
    if (cmdShowFilter_->text() != QStringLiteral("Show &Filter")) {
        cmdShowFilter_->setText(QStringLiteral("Show &Filter"));
        grid_->setFilterActive(false);
    } else {
        grid_->setFilterActive(true);
        cmdShowFilter_->setText(QStringLiteral("Hide &Filter"));
    }
    grid_->table().refresh();
}

void frmEQOrdSpread::cmdClearFilter_Click() {
    if (cmdClearFilter_->text() != QStringLiteral("\u00DE")) {
        return;
    }
    // Set before the early return below, so that in both cases later clicks do nothing until the
    // grid's filter changes.
    cmdClearFilter_->setText(QStringLiteral("\u00DD"));
    // Already the local view: the command would only set it up again.
    if (forms::FormRegistry::ActiveFormName() == name() &&
        Caption().startsWith(QLatin1String("Local"))) {
        return;
    }
    books::ShowLocalSpreadOrderBook();
}

void frmEQOrdSpread::Command2_Click() {
    Customize(*grid_);
}

void frmEQOrdSpread::Activate() {
    // QueryUnload leaves this mark when it hides the book, so that the table is refreshed when a
    // book is next activated.
    if (books::TakeRefreshOnActivate()) {
        grid_->table().refresh();
    }
    // The rows came after the load: shown, the book widens for their spreads' long names.
    QTimer::singleShot(0, this, [this] { books::WidenToShowSideQuantityPrice(*this, *grid_); });
    // An activation that reaches a window already hidden (its close under way) does not
    // count it open again.
    if (Visible()) {
        blIsShown = true;
    }
}

// Goes through the normal unload, so QueryUnload still asks about the layout and decides between
// hiding and letting go. The customise window is closed first so that it does not stay open
// without its book.
void frmEQOrdSpread::CloseBook() {
    grid_->closeCustomizeWindow();
    unloadForm(forms::UnloadMode::ControlMenu);
}

// Has three ways out. At shutdown it returns at once without a question. After a session reset it
// asks about the layout but leaves cancel alone, so the unload goes on. Otherwise it hides the
// window and sets cancel.
void frmEQOrdSpread::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        blIsShown = false;
        return;
    }
    err::Guard(QStringLiteral("frmEQOrdSpread.Form_QueryUnload"), [&] {
        // Only Yes saves; every answer hides the window.
        AskSaveLayout(
            QStringLiteral("Do you want to save the current layout of the Dealer Spread Order "
                           "Book?"),
            QStringLiteral("Save Dealer Order Book Layout?"), {grid_}, LayoutPath());
    });
    grid_->closeCustomizeWindow();
    blIsShown = false;
    if (mdlMainGenericCode::State().AllFormsUnloaded) {
        // The session reset drops the window; the next log-on builds a new one and asks the
        // cache again.
        return;
    }
    err::Guard(QStringLiteral("frmEQOrdSpread.Form_Unload"), [&] {
        // When the modify source is an order book, a ticket still on screen is hidden along with
        // the book; a ticket from elsewhere is left open. The null test covers the case that no
        // ticket is loaded.
        if (mdlMain::ModifySource() == QLatin1String("ORDBOOK")) {
            if (mdlMain::OrderTicket* ticket = modules::Entry().LoadedTicket();
                ticket != nullptr && ticket->form().Visible()) {
                ticket->form().Hide();
            }
        }
    });
    books::MarkRefreshOnActivate();
    Hide();
    // Stops the unload after hiding, so the window object, its rows and its columns survive, and
    // rows that arrive meanwhile can still be written.
    cancel = true;
}

// Catches Escape when the key reaches the form; the grid's own key handler does the same while the
// grid has the focus.
void frmEQOrdSpread::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        CloseBook();
    }
}

void frmEQOrdSpread::resizeEvent(QResizeEvent* event) {
    books::BookWindow::resizeEvent(event);
    // Cleared after the base class has handled the event, so a resize by itself does not leave the
    // layout marked as changed.
    LayoutChanged = false;
}
