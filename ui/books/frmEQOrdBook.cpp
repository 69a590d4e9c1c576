/*
 * Shows the dealer's orders in a grid, keeps a strip of buttons in step with the focused row and
 * starts the cancel, modify and history actions. OrdInIt prepares the window at log-on: layout
 * first, snapshot requests last, so that arriving rows find their columns. Rows come through the
 * orderRow signal to CallResponse, which writes them into the grid's table. The cancel and modify
 * actions first move the table to the focused record, then read it through Field. Closing normally
 * hides the window instead of destroying it, so the table goes on taking rows and is refreshed at
 * the next activation.
 */
#include "books/frmEQOrdBook.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

#include "books/OrderActions.h"
#include "books/frmOrderTrail.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/caches.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/OrderModifyContext.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/Topics.h"

namespace rec = pelk::records;
using books::ColumnDef;
using grid::FieldKind;

using session::Edition;

namespace pelkui_books {

void RegisterFrmEQOrdBook() {
    modules::RegisterWindow<frmEQOrdBook>(QStringLiteral("frmEQOrdBook"))
        .workspace(menus::mniOrderBook, modules::Placement::Single);
}

}  // namespace pelkui_books

namespace {

platform::Bstr Bstr(const QString& text) {
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

QString BookCaption() {
    const QString user = mdlMain::Get_UserName();
    return session::IsEdition(Edition::Mbrtl) ? QStringLiteral("Local - Blotter ( %1 )").arg(user)
                                              : QStringLiteral("Local Order Book ( %1 )").arg(user);
}

// Fields that cmdShowFilter_Click leaves without a drop-down list in the filter row. A name the
// current layout lacks is skipped there.
const char* const kNoDropDown[] = {"OrderRefNo",     "Tot.Qty",    "Price",          "Pend.Qty",
                                   "Exec.Qty",       "Avg.Price",  "Pelk Timestamp", "ExchRefNo.",
                                   "Exch TimeStamp", "RejectCode", "OrdSubStatus"};

}  // namespace

namespace books {

int32_t SegmentNoOf(const QString& product) {
    return mdlGenericCodes::GetMarketSegmentNo(product);
}

// Clears the trail window, sends the request and then shows the window modally. The request has to
// go out first, because ShowModalWaiting holds the dealer until the history has ended.
void OpenOrderHistory(const QString& product, const QString& orderRef, const QString& exchRef,
                      const QString& investor, const QString& symbol, QWidget* sender) {
    // The cast gives null both when there is no such form and when the form is of another type;
    // either way nothing is sent.
    auto* trail = dynamic_cast<frmOrderTrail*>(modules::FormNamed(QStringLiteral("frmOrderTrail")));
    if (trail == nullptr) {
        return;
    }
    trail->ensureLoaded();
    trail->ClearRows();
    // The request stores bare pointers, so these wrappers must stay alive until Send has returned.
    const platform::Bstr order = Bstr(orderRef);
    const platform::Bstr exchange = Bstr(exchRef);
    const platform::Bstr client = Bstr(investor);
    rec::HistoryRequestRec request{};
    // Goes from the product's name to its index, from there to its code as text, and then to a
    // number. The name is trimmed first because the lookup is by name.
    request.Product = vb::CLng(vb::Val(
        mdlEnum::GetInstrumentTypeCode(mdlEnum::GetInstrumentTypeIndexByName(product.trimmed()))));
    request.OrderNo = order.get();
    request.ExchangeOrderNo = exchange.get();
    request.InvestorId = client.get();
    const int32_t sent = mdlMainGenericCode::Send(forms::FormOf(sender)->hWnd(), "ORDHISRQ",
                                                  &request, sizeof request);
    // The result 100 ends the call with a message; other results go on to the waiting window.
    if (sent == 100) {
        // Nobody answers history requests now: a window waiting for an end that never comes
        // would hold the dealer.
        prompt::MsgBox(QStringLiteral("Order history is not available now."),
                       prompt::vbInformation);
        return;
    }
    trail->PrepareForOrder(symbol, false, orderRef);
    trail->ShowModalWaiting();
}

// Differs from OpenOrderHistory in its request code, its fixed product and its sender, the client
// handle instead of a form's. Returns true once the window has been shown, and false when the
// trail window is missing or the request has no taker.
bool OpenSpreadOrderHistory(const QString& orderRef, const QString& exchRef,
                            const QString& investor, const QString& symbol,
                            const QString& priceSymbol) {
    auto* trail = dynamic_cast<frmOrderTrail*>(modules::FormNamed(QStringLiteral("frmOrderTrail")));
    if (trail == nullptr) {
        return false;
    }
    trail->ensureLoaded();
    trail->ClearRows();
    const platform::Bstr order = Bstr(orderRef);
    const platform::Bstr exchange = Bstr(exchRef);
    const platform::Bstr client = Bstr(investor);
    rec::HistoryRequestRec request{};
    request.Product = 5;  // whatever the product: the spread history kind
    request.OrderNo = order.get();
    request.ExchangeOrderNo = exchange.get();
    request.InvestorId = client.get();
    if (mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "SPORDHISRQ", &request,
                                 sizeof request) == 100) {
        prompt::MsgBox(QStringLiteral("Order history is not available now."),
                       prompt::vbInformation);
        return false;
    }
    trail->PrepareForOrder(symbol, true, orderRef);
    // Set before the modal call below, since a value set after it would come too late for the
    // window on show.
    trail->HistorySymbol = priceSymbol;
    trail->ShowModalWaiting();
    return true;
}

}  // namespace books

std::vector<ColumnDef> frmEQOrdBook::Columns(int edition) {
    return books::ViewColumns(books::DealerOrderColumns(edition), false);
}

// Creates the controls, lays them out and wires the events. The columns are not made here: they
// depend on the session's edition and on the saved layout, so Load and OrdInIt see to them.
frmEQOrdBook::frmEQOrdBook()
    : books::BookWindow(QStringLiteral("frmEQOrdBook"), QStringLiteral("ORDER BOOK")) {
    setCaption(QStringLiteral("Dealer Order Book"));
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    controls_.watch(grid_->table());
    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("Picture1"));
    cmdPrint_ = Button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdClearFilter_ = Button(QStringLiteral("cmdClearFilter"), QStringLiteral("\u00DE"));
    Command2_ = Button(QStringLiteral("Command2"), QStringLiteral("Customize &Book"));
    cmdmodify_ = Button(QStringLiteral("cmdmodify"), QStringLiteral("&Modify"));
    cmdcancel_ = Button(QStringLiteral("cmdcancel"), QStringLiteral("Cance&l"));
    cmdordhist_ = Button(QStringLiteral("cmdordhist"), QStringLiteral("Order &History"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("E&xport"));
    cmdExport_->setToolTip(QStringLiteral("Transactions in View"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show &Filter"));
    cmdcancelall_ = Button(QStringLiteral("cmdcancelall"), QStringLiteral("Cancel &All"));
    Command1_ = Button(QStringLiteral("Command1"), QStringLiteral("&Close"));
    cmdDefault_ = Button(QStringLiteral("cmdDefault"), QStringLiteral("&Default Columns"));
    auto* buttons = new QHBoxLayout(strip_);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(3);
    // The order of this list is the order on screen from left to right. The close button is added
    // after the stretch and so stays at the right edge.
    for (QPushButton* b : {cmdClearFilter_, cmdShowFilter_, Command2_, cmdDefault_, cmdcancel_,
                           cmdcancelall_, cmdmodify_, cmdordhist_, cmdExport_, cmdPrint_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(Command1_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid_, 1);
    layout->addWidget(strip_);

    WireGrid(*grid_);
    grid_->setFocusHeldOnRecord(true);
    // Focus, click and a change of row all lead to FixControls, because the buttons depend on the
    // status of the focused order.
    grid_->events.GotFocus = [this] { FixControls(); };
    grid_->events.OnClick = [this] { FixControls(); };
    grid_->events.OnChangeNode = [this](int, int) { FixControls(); };
    // The double-click event carries no position, so the last mouse-up point is kept for
    // DoubleClick to find the row and column.
    grid_->events.OnMouseUp = [this](int, int, int x, int y) { lastMouse_ = {x, y}; };
    grid_->events.OnDblClick = [this] { DoubleClick(); };
    // The key comes by reference, and writing 0 back marks it as used. Enter opens the order
    // history and Escape closes the book.
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 13) {
            key = 0;
            cmdordhist_Click();
        } else if (key == 27) {
            key = 0;
            Command1_Click();
        }
    };
    grid_->events.OnFilterChanged = [this] {
        err::Guard(QStringLiteral("frmEQOrdBook.grdThis_OnFilterChanged"), [&] {
            const int qty = grid_->columnByField(QStringLiteral("Tot.Qty"));
            if (qty < 0) {
                return;
            }
            // This sign is the one cmdClearFilter_Click requires before it acts, so a change of
            // filter makes that button usable again.
            cmdClearFilter_->setText(QStringLiteral("\u00DE"));
            grid_->table().refresh();
            // A hidden book is not judged here; Activate does it when the window is shown.
            if (Visible()) {
                printByView_.judge();
            }
        });
    };
    // With this window as the receiver, the connection ends when the window is destroyed. Hiding
    // does not end it, so rows keep arriving while the book is closed.
    connect(&notification::BookRows(), &notification::BookRowRoad::orderRow, this,
            &frmEQOrdBook::CallResponse);
    // The state of the print button is left to printByView_, which is why FixControls passes over
    // cmdPrint_.
    printByView_.attach(
        QStringLiteral("frmEQOrdBook.PrintByRowsInView"), cmdPrint_, QStringLiteral("Tot.Qty"),
        [this] { return std::vector<grid::DataGrid*>{grid_}; }, [this] { return Visible(); });
    connect(cmdcancel_, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    connect(cmdcancelall_, &QPushButton::clicked, this, [this] { cmdcancelall_Click(); });
    connect(cmdmodify_, &QPushButton::clicked, this, [this] { cmdModify_Click(); });
    connect(cmdordhist_, &QPushButton::clicked, this, [this] { cmdordhist_Click(); });
    connect(cmdClearFilter_, &QPushButton::clicked, this, [this] { cmdClearFilter_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmEQOrdBook.Command2_Click"), [&] { Customize(*grid_); });
    });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { Export(*grid_); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { Print(*grid_); });
}

void frmEQOrdBook::Load() {
    err::Guard(QStringLiteral("frmEQordbook.Form_Position"), [&] {
        // The base position and size are set first, then scaled to the screen; the strip is fitted
        // last, to the final size.
        Move(2505, 4890, 10750, 4065);
        forms::ScaleFormToScreen(*this);
        KeepStripWhole();
        setCaption(BookCaption());
        // Placing the window by code is not a change the user made, so the flag is cleared after
        // the moves above.
        LayoutChanged = false;
    });
    // No columns means the grid has not been built yet. The flag tells OrdInIt that the work is
    // done, so that it is not repeated straight away.
    if (grid_->columnCount() == 0) {
        PrepareMemoryData();
        builtAtLoad_ = true;
    }
}

// May run again at a later log-on. The first time, ensureLoaded can run Load, which builds the
// grid and sets builtAtLoad_, so the build below is skipped and the flag cleared. At the next
// log-on the flag is false and the layout is built anew for the session then in force.
void frmEQOrdBook::OrdInIt() {
    ensureLoaded();
    // Once per log-on: a window loaded just now has built its grid already.
    if (!std::exchange(builtAtLoad_, false)) {
        PrepareMemoryData();
    }
    grid_->setFilterActive(false);
    Initform();
    // Last, because the snapshots bring rows, which need the columns and the key field in place.
    InitSubscribes();
}

void frmEQOrdBook::PrepareMemoryData() {
    err::Guard(QStringLiteral("frmEQOrdBook.PrepareMemoryData"), [&] {
        // Reads the file to which QueryUnload saves the layout; the two names must stay the same
        // or a saved layout would not come back.
        books::LoadLayout(
            *grid_, Columns(session::Session().Edition),
            session::ConfigFilePath(QStringLiteral("dlrordbk")),
            session::IsEdition(Edition::Mbrtl)
                ? QStringLiteral("Split Blotter CFG File is Already Opened by another "
                                 "Application. Close this and Restart again ")
                : QStringLiteral("Split Order Book CFG File is Already Opened by "
                                 "another Application. Close this and Restart again "));
        grid_->table().setKeyField(QStringLiteral("OrderRefNo"));
        // Hidden from view but still needed in the table: FixControls reads OrdSubStatus, and the
        // modify hand-over reads LastModDate.
        for (const char* hidden :
             {"OrdSubStatus", "Filt", "PStatus", "ExchLastModDate", "LastModDate", "TimeOfOrder"}) {
            const int c = grid_->columnByField(QString::fromLatin1(hidden));
            if (c >= 0) {
                grid_->setColumnVisible(c, false);
            }
        }
        const int qty = grid_->columnByField(QStringLiteral("Tot.Qty"));
        if (qty >= 0) {
            // This is a copy of the column, so the footer settings take effect only through
            // setColumn.
            grid::GridColumn column = grid_->column(qty);
            column.summaryFooterType = 1;
            column.summaryFooterFormat = QStringLiteral("##########");
            grid_->setColumn(qty, column);
            grid_->setFooterVisible(true);
        }
        const int stamp = grid_->columnByField(QStringLiteral("Pelk Timestamp"));
        if (stamp >= 0) {
            grid_->sortBy(stamp, grid::SortState::Ascending);
        }
    });
}

// Asks for two order snapshots with one and the same filter, whose text fields are all set to
// AllText, then subscribes to the UIDWLDEND topic.
void frmEQOrdBook::InitSubscribes() {
    err::Guard(QStringLiteral("frmEQOrdBook.InitSubscribes"), [&] {
        rec::SnapshotFilterRec filter{
            11, 5, 6, 3, books::AllText(), books::AllText(), books::AllText()};
        const int32_t client = mdlMainGenericCode::ClientHandle();
        notification::MainSubscriptions::GetSnapshot(client, QLatin1String(topics::ORDSNAP),
                                                     &filter, sizeof filter);
        notification::MainSubscriptions::GetSnapshot(client, QStringLiteral("FOORDSNAP"), &filter,
                                                     sizeof filter);
        notification::MainSubscriptions::Subscribe(client, QLatin1String(topics::UIDWLDEND));
    });
}

void frmEQOrdBook::CallResponse(const mdlMain::CurrentOrderRecord& row, bool refresh) {
    err::Guard(QStringLiteral("frmEQOrdBook.CallResponse"), [&] {
        // A row can arrive before the book has ever been opened. Loading here builds the columns,
        // so the row has fields to be written to.
        ensureLoaded();
        books::HoldForDispatch(*grid_);
        RandomAddRowsToGridDataSet(grid_->table(), row, refresh);
        controls_.rowWritten(grid_->table());
    });
}

void frmEQOrdBook::RandomAddRowsToGridDataSet(
    grid::MemTable& table, const mdlMain::CurrentOrderRecord& row,
    bool /*refresh: the write announces a live row itself*/) {
    // The handler's label, built once per exchange rather than once per row.
    static std::array<QString, 8> labels;
    const auto labelOf = [](int32_t exchange) {
        return QStringLiteral("frmEQOrdBook.RandomAddRowsToGridDataSet::") +
               QString::number(exchange);
    };
    // Guards the array index: exchanges 0 to 7 have a slot, while 8 or -1 gets a label built for
    // that row alone.
    const bool kept = row.raw.Exchange >= 0 && row.raw.Exchange < 8;
    if (kept && labels[static_cast<size_t>(row.raw.Exchange)].isEmpty()) {
        labels[static_cast<size_t>(row.raw.Exchange)] = labelOf(row.raw.Exchange);
    }
    const QString label =
        kept ? labels[static_cast<size_t>(row.raw.Exchange)] : labelOf(row.raw.Exchange);
    err::Guard(label, [&] {
        // Every value first: a row is written whole or not at all.
        const books::RowValues& values =
            books::SharedOrderRowValues(row, session::Session().Edition);
        // When the row was not written, the print state stays as it is.
        if (!books::WriteOrderRow(table, row, values)) {
            return;
        }
        // Shown, the book prints what its filter shows: a late change of an order it hides
        // offers nothing.
        printByView_.rowWritten(table);
    });
}

void frmEQOrdBook::ClearDataSet() {
    // The remembered row values go together with the rows, even when the table is already empty,
    // so that nothing worked out for the old rows is used for new ones.
    books::ForgetOrderRowValues();
    if (grid_->table().recordCount() > 0) {
        grid_->table().close();
        grid_->table().open();
    }
}

// Only ever switches buttons off, for a visible book without orders. Switching them on is left to
// FixControls, once a row has the focus.
void frmEQOrdBook::Initform() {
    err::Guard(QStringLiteral("frmEQOrdBook.Initform"), [&] {
        if (Visible() && grid_->table().recordCount() == 0) {
            for (QPushButton* b :
                 {cmdcancel_, cmdcancelall_, cmdmodify_, cmdordhist_, cmdExport_}) {
                b->setEnabled(false);
            }
        }
    });
}

// Reads the table's current record, which need not be the row with the focus. Callers that act on
// the focused order call TakeFocusedRecord first.
QString frmEQOrdBook::Field(const char* name) const {
    return grid_->table().fieldByName(QString::fromLatin1(name)).toString();
}

// Collects the wanted state of the buttons and applies it at the end, so a button set to false and
// then to true, such as Command1_, is not switched off in between. Each early return must call
// apply, or the states collected so far would not reach the buttons.
void frmEQOrdBook::FixControls() {
    err::Guard(QStringLiteral("frmEQOrdBook.FixControls"), [&] {
        books::ButtonStates states;
        for (QPushButton* b : strip_->findChildren<QPushButton*>()) {
            if (b != cmdClearFilter_ && b != cmdPrint_) {
                states.set(b, false);
            }
        }
        for (QPushButton* b : {Command1_, Command2_, cmdDefault_, cmdShowFilter_}) {
            states.set(b, true);
        }
        // Rows in view, not the table's: a book filtered to one scrip may hold other orders.
        if (grid_->rowCount() == 0) {
            states.apply();
            return;
        }
        // History and export need rows in view but no focused record, so they are set before the
        // focus is tested.
        states.set(cmdordhist_, true);
        states.set(cmdExport_, true);
        if (!books::TakeFocusedRecord(*grid_)) {
            states.apply();
            return;
        }
        const QString status = Field("Status");
        const QString sub = Field("OrdSubStatus");
        // With sub status "NONE", a "PENDING" order enables modify, cancel and cancel all; a
        // "REQUESTED" one enables cancel alone. An order in a state such as "EXECUTED" leaves all
        // three off.
        if (books::Cancellable(status, sub, false)) {
            states.set(cmdmodify_, true);
            states.set(cmdcancel_, true);
            states.set(cmdcancelall_, true);
        } else if (books::Cancellable(status, sub, true)) {
            states.set(cmdcancel_, true);
        }
        states.apply();
    });
}

void frmEQOrdBook::cmdcancel_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook.cmdcancel_Click"), [&] {
        // The second test also does work: it moves the table to the focused record, from which
        // Field then reads.
        if (grid_->table().recordCount() == 0 || !books::TakeFocusedRecord(*grid_)) {
            return;
        }
        const books::CancelOutcome outcome =
            books::CancelOrder([this](const char* f) { return Field(f); }, *this, true);
        // A sent cancel switches the button off, so a second click does not repeat the request. A
        // refusal by the bus leaves it on for another try. For Nothing, and for an investor's
        // order that cannot be cancelled, the button keeps its state.
        if (outcome == books::CancelOutcome::NotCancellable && !session::Session().InvestorLogin) {
            cmdcancel_->setEnabled(false);
        } else if (outcome == books::CancelOutcome::Sent) {
            cmdcancel_->setEnabled(false);
        } else if (outcome == books::CancelOutcome::NotSent) {
            cmdcancel_->setEnabled(true);
        }
    });
}

void frmEQOrdBook::cmdcancelall_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook.cmdcancelall_Click"), [&] {
        if (grid_->table().recordCount() == 0) {
            return;
        }
        // The same authentication test as in CancelOrder, made here because this path does not go
        // through that function.
        if (session::Session().InvestorLogin && !startup::TransactionAllowed(false)) {
            return;
        }
        if (!books::TakeFocusedRecord(*grid_)) {
            return;
        }
        // The bulk cancel belongs to the entry module. The button goes off only if that module
        // reports that it took the call.
        if (modules::Entry().RaiseBulkDelete()) {
            cmdcancelall_->setEnabled(false);
        }
    });
}

void frmEQOrdBook::cmdModify_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook.cmdModify_Click"), [&] {
        if (grid_->table().recordCount() == 0 || !books::TakeFocusedRecord(*grid_)) {
            return;
        }
        // Tested again although the button was enabled for this state, since a row arriving in the
        // meantime may have changed the order. An order still at "REQUESTED" can be cancelled but
        // not modified.
        if (!books::Cancellable(Field("Status"), Field("OrdSubStatus"), false)) {
            return;
        }
        const bool special = books::SpecialBoard(Field("Board"));
        // The contexts must be filled before the window is set up. On false the user has already
        // been told, so no message follows here.
        if (!books::FillModifyHandover([this](const char* f) { return Field(f); }, special)) {
            return;
        }
        if (books::OpenModifyWindow(special, QStringLiteral("frmEQOrdBook"), Field("Board"))) {
            cmdmodify_->setEnabled(false);
        }
    });
}

// Serves the button, the Enter key in the grid and a double click outside the reject column.
void frmEQOrdBook::cmdordhist_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook.cmdordhist_Click"), [&] {
        if (!books::TakeHistoryRecord(*grid_)) {
            return;
        }
        books::OpenOrderHistory(Field("Product"), Field("OrderRefNo"), Field("ExchRefNo."),
                                Field("Investor ID"), Field("Symbol"), this);
    });
}

void frmEQOrdBook::DoubleClick() {
    // Any failure here ends the double click; it is journalled, not shown.
    err::GuardSilent(QStringLiteral("frmEQOrdBook.DoubleClick"), [&] {
        // A double click outside the rows gives a negative row and does nothing.
        if (grid_->rowAt(lastMouse_) < 0) {
            return;
        }
        const int column = grid_->columnAt(lastMouse_);
        // A click beyond the last column is tested first, because column() needs a valid index. It
        // opens the history, as do the columns other than RejectCode.
        if (column < 0 || grid_->column(column).fieldName != QLatin1String("RejectCode")) {
            cmdordhist_Click();
            return;
        }
        books::ShowRejectReason([this](const char* f) { return Field(f); });
    });
}

void frmEQOrdBook::cmdClearFilter_Click() {
    // The button's text is its state: after one click it shows the other sign, and further clicks
    // do nothing until a filter change restores the first.
    if (cmdClearFilter_->text() != QStringLiteral("\u00DE")) {
        return;
    }
    cmdClearFilter_->setText(QStringLiteral("\u00DD"));
    modules::Web().ShowLocalBook(modules::LocalBook::Orders);
}

void frmEQOrdBook::cmdShowFilter_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook.cmdShowFilter_Click"), [&] {
        // Here too the text is the state: "Show &Filter" means that the filter row is off. The
        // text must therefore change together with setFilterActive, in both branches.
        if (cmdShowFilter_->text() != QStringLiteral("Show &Filter")) {
            cmdShowFilter_->setText(QStringLiteral("Show &Filter"));
            grid_->setFilterActive(false);
        } else {
            grid_->setFilterActive(true);
            for (const char* name : kNoDropDown) {
                const int c = grid_->columnByField(QString::fromLatin1(name));
                if (c >= 0) {
                    grid::GridColumn column = grid_->column(c);
                    column.noFilterDropDown = true;
                    grid_->setColumn(c, column);
                }
            }
            cmdShowFilter_->setText(QStringLiteral("Hide &Filter"));
        }
        grid_->table().refresh();
    });
}

void frmEQOrdBook::Command1_Click() {
    // The customize window and the ticket are closed before the unload. QueryUnload repeats both
    // steps for closes that do not come through this button; by then a hidden ticket makes
    // HideModifyTicket return at once.
    grid_->closeCustomizeWindow();
    books::HideModifyTicket();
    unloadForm(forms::UnloadMode::ControlMenu);
}

void frmEQOrdBook::Activate() {
    err::Guard(QStringLiteral("frmEQOrdBook.Form_Activate"), [&] {
        books::SetActivatedOrderBookCaption(*this);
        // Set by QueryUnload when the book was hidden; cleared here so that one close leads to one
        // refresh.
        if (OrderBookRefreshPending) {
            grid_->table().refresh();
            OrderBookRefreshPending = false;
        }
        // An activation that reaches a window already hidden (its close under way) does not
        // count it open again.
        if (Visible()) {
            blIsShown = true;
            // A book opened with a filter set while it was hidden prints what that filter shows.
            printByView_.judge();
        }
    });
}

void frmEQOrdBook::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    // At the end of the program the unload goes through: cancel is not set, and no question about
    // the layout is asked.
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        blIsShown = false;
        return;
    }
    const QString caption = Caption();
    // The editions differ in wording only; all three save the same grid to the same file. The
    // caption is read beforehand because one wording contains it.
    const bool keep =
        session::IsEdition(Edition::Mbrtl)
            ? AskSaveLayout(QStringLiteral("Do you want to save the current layout of the Dealer "
                                           "Blotter?"),
                            QStringLiteral("Save Dealer Blotter Layout?"), {grid_},
                            session::ConfigFilePath(QStringLiteral("dlrordbk")))
        : session::IsEdition(Edition::Ulvan)
            ? AskSaveLayout(QStringLiteral("Do you want to save the current layout of the ") +
                                caption + QLatin1Char('?'),
                            QStringLiteral("Save ") + caption + QStringLiteral(" Layout?"), {grid_},
                            session::ConfigFilePath(QStringLiteral("dlrordbk")))
            : AskSaveLayout(QStringLiteral("Do you want to save the current layout of the Dealer "
                                           "Order Book?"),
                            QStringLiteral("Save Dealer Order Book Layout?"), {grid_},
                            session::ConfigFilePath(QStringLiteral("dlrordbk")));
    (void)keep;  // Cancel keeps the layout unsaved; the window hides all the same
    books::HideModifyTicket();
    OrderBookRefreshPending = true;
    grid_->closeCustomizeWindow();
    blIsShown = false;
    Hide();
    // Stops the unload after the window has been hidden. The grid, its rows and the signal
    // connection stay alive, and the next opening shows the same window.
    cancel = true;
}

// Handles Escape when the key reaches the form; the grid has a handler of its own for it.
void frmEQOrdBook::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        Command1_Click();
    }
}

void frmEQOrdBook::resizeEvent(QResizeEvent* event) {
    books::BookWindow::resizeEvent(event);
    // A new window size does not count as a layout change. Cleared after the base handler, so that
    // whatever the resize itself did to the flag is undone.
    LayoutChanged = false;
}
