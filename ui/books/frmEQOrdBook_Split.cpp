/*
 * Shows the dealer's orders in two grids side by side, buys in grids_[0] and all other sides in
 * grids_[1], with a hidden third grid used for printing. Rows come in through CallResponse, which
 * sorts them by side, even while the window is hidden. The grid that last had focus leaves BUY or
 * SELL in the tag of the history button; Current() turns that tag back into a grid, and the
 * cancel, modify and history commands work on its focused record. FixControls derives the buttons
 * from the same record. Closing normally hides the window, so the rows survive until the session
 * is reset or the program ends.
 */
#include "books/frmEQOrdBook_Split.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "books/OrderActions.h"
#include "books/frmEQOrdBook.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/LocalBookCalls.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/OrderModifyContext.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlMain.h"
#include "widgets/grid/GridCsvExport.h"
#include "widgets/style/ThemeFonts.h"

using session::Edition;

namespace pelkui_books {

namespace {

// Lets other modules ask for a refresh without knowing this window: the mark set here is taken by
// Activate, so the work waits until the window is next activated.
class LocalBooksOfProgram final : public modules::LocalBookCalls {
public:
    void RefreshOnActivate() override { books::MarkRefreshOnActivate(); }
};

}  // namespace

// Ties the window to the order book menu entry under its own name, and installs the refresh call
// next to it.
void RegisterFrmEQOrdBook_Split() {
    modules::RegisterWindow<frmEQOrdBook_Split>(QStringLiteral("frmEQOrdBook_Split"))
        .workspace(menus::mniOrderBook, modules::Placement::Single);
    modules::InstallAreaCalls<modules::LocalBookCalls, LocalBooksOfProgram>();
}

}  // namespace pelkui_books

namespace {

// One layout file serves all three grids. PrepareMemoryData loads it into each of them, while
// QueryUnload saves it from the buy grid alone; hidden and shown columns are mirrored between the
// grids, so the buy grid can speak for the others there.
QString LayoutPath() {
    return session::ConfigFilePath(QStringLiteral("dlrordbk_S"));
}

// Fields whose filter cell offers no drop-down list. cmdShowFilter_Click looks them up by field
// name, so an entry must match the column's field exactly, odd dots and spaces included; a name
// with no column is skipped.
const char* const kNoDropDown[] = {"OrderRefNo",     "Tot.Qty",    "Price",          "Pend.Qty",
                                   "Exec.Qty",       "Avg.Price",  "Pelk Timestamp", "ExchRefNo.",
                                   "Exch TimeStamp", "RejectCode", "OrdSubStatus"};

}  // namespace

// The single book's columns, with this view's own visibility, widths and sorting.
std::vector<books::ColumnDef> frmEQOrdBook_Split::Columns(int edition) {
    return books::ViewColumns(books::DealerOrderColumns(edition), true);
}

// The row signal is connected at construction, not at load, so orders can arrive before the window
// was ever opened; CallResponse loads the form itself in that case.
frmEQOrdBook_Split::frmEQOrdBook_Split()
    : books::BookWindow(QStringLiteral("frmEQOrdBook_Split"), QStringLiteral("ORDER BOOK")) {
    setCaption(QStringLiteral("Dealer Order Book"));
    connect(&notification::BookRows(), &notification::BookRowRoad::orderRow, this,
            &frmEQOrdBook_Split::CallResponse);
    const char* names[] = {"grdThis", "grdThis1", "grdThis2"};
    for (int i = 0; i < 3; ++i) {
        grids_[i] = new grid::DataGrid(this);
        grids_[i]->setObjectName(QString::fromLatin1(names[i]));
        controls_.watch(grids_[i]->table());
    }
    // A hidden widget takes no room in a Qt layout, so the print grid can sit below the other two
    // without being seen.
    grids_[2]->setVisible(false);
    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("Picture1"));
    Command2_ = Button(QStringLiteral("Command2"), QStringLiteral("Customize &Book"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show &Filter"));
    cmdordhist_ = Button(QStringLiteral("cmdordhist"), QStringLiteral("Order &History"));
    cmdcancel_ = Button(QStringLiteral("cmdcancel"), QStringLiteral("Cance&l"));
    cmdcancelall_ = Button(QStringLiteral("cmdcancelall"), QStringLiteral("Cancel &All"));
    cmdmodify_ = Button(QStringLiteral("cmdmodify"), QStringLiteral("&Modify"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("E&xport"));
    cmdExport_->setToolTip(QStringLiteral("Transactions in View"));
    cmdClearFilter_ = Button(QStringLiteral("cmdClearFilter"), QStringLiteral("\u00DE"));
    cmdPrint_ = Button(QStringLiteral("cmdPrint"), QString());
    // Print starts disabled and is left to printByView_, which is given the button below;
    // FixControls deliberately passes over it.
    cmdPrint_->setEnabled(false);
    Command1_ = Button(QStringLiteral("Command1"), QStringLiteral("&Close"));
    Command1_->setVisible(false);
    cmdDefault_ = Button(QStringLiteral("cmdDefault"), QStringLiteral("&Default Columns"));
    auto* buttons = new QHBoxLayout(strip_);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(3);
    // The list gives the order from left to right. Adding a button to this layout also makes it a
    // child of strip_, and FixControls finds its buttons through that parent, so a button placed
    // elsewhere would not be switched off there.
    for (QPushButton* b : {cmdClearFilter_, cmdShowFilter_, Command2_, cmdDefault_, cmdcancel_,
                           cmdcancelall_, cmdmodify_, cmdordhist_, cmdExport_, cmdPrint_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(Command1_);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    // Equal stretch factors share the width evenly between buys and sells.
    row->addWidget(grids_[0], 1);
    row->addWidget(grids_[1], 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip_);
    layout->addLayout(row, 1);
    layout->addWidget(grids_[2]);
    // Wiring comes after the buttons exist, because the grid handlers use cmdordhist_ and
    // cmdClearFilter_ and call FixControls, which walks the strip.
    for (int i = 0; i < 3; ++i) {
        WireSplitGrid(i);
    }

    connect(cmdcancel_, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    connect(cmdcancelall_, &QPushButton::clicked, this, [this] { cmdcancelall_Click(); });
    connect(cmdmodify_, &QPushButton::clicked, this, [this] { cmdModify_Click(); });
    connect(cmdordhist_, &QPushButton::clicked, this, [this] { cmdordhist_Click(); });
    connect(cmdClearFilter_, &QPushButton::clicked, this, [this] { cmdClearFilter_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmEQOrdBook_Split.Command2_Click"),
                   [&] { Customize(*grids_[0]); });
    });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    // Only the buy and sell grids count for the print decision; the print grid is left out, as it
    // is the output and not what the dealer has in view.
    printByView_.attach(
        QStringLiteral("frmEQOrdBook_Split.PrintByRowsInView"), cmdPrint_,
        QStringLiteral("Tot.Qty"),
        [this] {
            return std::vector<grid::DataGrid*>{grids_[0], grids_[1]};
        },
        [this] { return Visible(); });
}

// Sets the handlers of one grid: 0 is buy, 1 is sell, 2 is print. WireGrid runs first, so an event
// assigned here replaces a handler it may have set for the same event. The handlers keep the index
// or a reference to the grid, which is a child of this window.
void frmEQOrdBook_Split::WireSplitGrid(int i) {
    grid::DataGrid& g = *grids_[i];
    const QString label = QStringLiteral("frmEQOrdBook_Split.") + g.objectName();
    WireGrid(g);
    g.setFocusHeldOnRecord(i < 2);
    if (i == 2) {
        // The print grid is never coloured by side.
        g.setCustomDraw([&g](int, int, bool, bool, grid::CellStyle& cell) {
            cell.font = books::ThemeCellFont(g);
        });
    }
    // Focus decides which side the commands work on. The print grid leaves the tag as it was, and
    // the buttons are worked out again because the new side may have another record, or none.
    g.events.GotFocus = [this, i] {
        if (i == 0) {
            cmdordhist_->setProperty(forms::kTagProperty, QStringLiteral("BUY"));
        } else if (i == 1) {
            cmdordhist_->setProperty(forms::kTagProperty, QStringLiteral("SELL"));
        }
        FixControls();
    };
    g.events.OnClick = [this] { FixControls(); };
    g.events.OnChangeNode = [this](int, int) { FixControls(); };
    // The double click event brings no position, so the last mouse release is kept for DoubleClick
    // to find the row and column that were hit.
    g.events.OnMouseUp = [this](int, int, int x, int y) { lastMouse_ = {x, y}; };
    g.events.OnDblClick = [this, i] { DoubleClick(i); };
    if (i < 2) {
        g.events.OnKeyPress = [this, label](int16_t& key) {
            err::Guard(label + QStringLiteral("_OnKeyPress"), [&] {
                // Enter (13) opens the history of the focused order and Esc (27) closes the book,
                // as their buttons would.
                if (key == 13) {
                    cmdordhist_Click();
                } else if (key == 27) {
                    Command1_Click();
                }
            });
        };
    }
    // A column hidden or shown changes the layout, whichever grid it was in.
    g.events.OnColumnHidden = [this, i](int c) {
        // The index tells MirrorColumn which grid the change came from, and the last argument
        // whether the column is now shown.
        LayoutChanged = true;
        books::MirrorColumn({grids_[0], grids_[1], grids_[2]}, static_cast<size_t>(i), c, false);
    };
    g.events.OnColumnShown = [this, i](int c) {
        LayoutChanged = true;
        books::MirrorColumn({grids_[0], grids_[1], grids_[2]}, static_cast<size_t>(i), c, true);
    };
    g.events.OnFilterChanged = [this, i, label] {
        err::Guard(label + QStringLiteral("_OnFilterChanged"), [&] {
            // A filter on the buy or sell grid changes which rows are in view, so the print button
            // is judged again. The return leaves the whole handler, so a visible buy or sell grid
            // without a Tot.Qty column in the buy grid also skips the refresh and the button text
            // below.
            if (i < 2 && Visible()) {
                const int qty0 = grids_[0]->columnByField(QStringLiteral("Tot.Qty"));
                if (qty0 < 0) {
                    return;
                }
                printByView_.judge();
            }
            grids_[i]->table().refresh();
            // This text is also a state: cmdClearFilter_Click acts only while the button carries
            // it, so a filter change makes the button usable again.
            cmdClearFilter_->setText(QStringLiteral("\u00DE"));
        });
    };
}

// The tag is an empty string until something sets it, normally the first focus on the buy or sell
// grid.
QString frmEQOrdBook_Split::Marker() const {
    return cmdordhist_->property(forms::kTagProperty).toString();
}

// Only the exact text BUY selects the buy grid; SELL and an empty tag both give the sell grid.
grid::DataGrid& frmEQOrdBook_Split::Current() const {
    return Marker() == QLatin1String("BUY") ? *grids_[0] : *grids_[1];
}

// The reader holds a reference to the grid and looks the field up at each call, so it follows the
// table's current record. Callers therefore move to the focused record before they read, and must
// not keep the reader longer than the grid lives.
books::FieldReader frmEQOrdBook_Split::Reader(grid::DataGrid& grid) const {
    return [&grid](const char* name) {
        return grid.table().fieldByName(QString::fromLatin1(name)).toString();
    };
}

void frmEQOrdBook_Split::Load() {
    Move(505, 4890, 14025, 4125);
    forms::ScaleFormToScreen(*this);
    KeepStripWhole();
    const QString user = mdlMain::Get_UserName();
    setCaption(session::IsEdition(Edition::Mbrtl)
                   ? QStringLiteral("Local - Blotter ( %1 )").arg(user)
                   : QStringLiteral("Local Order Book ( %1 )").arg(user));
    LayoutChanged = false;
    // The grids are built here only when they have no columns yet. The flag tells OrdInIt that
    // this has just been done.
    if (grids_[0]->columnCount() == 0) {
        PrepareMemoryData();
        builtAtLoad_ = true;
    }
}

void frmEQOrdBook_Split::OrdInIt() {
    ensureLoaded();
    // ensureLoaded may run Load, which may already have built the grids. The exchange uses the
    // flag up: if Load built them, the first call finds true and skips the build, and a second
    // call finds false and builds again.
    if (!std::exchange(builtAtLoad_, false)) {
        PrepareMemoryData();
    }
    grids_[0]->setFilterActive(false);
    Initform();
}

void frmEQOrdBook_Split::PrepareMemoryData() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.PrepareMemoryData"), [&] {
        const int edition = session::Session().Edition;
        const auto columns = Columns(edition);
        for (int i = 0; i < 3; ++i) {
            grid::DataGrid* g = grids_[i];
            // A held file is reported once, for the first grid.
            books::LoadLayout(*g, columns, LayoutPath(),
                              g != grids_[0] ? QString()
                              : edition == Edition::Mbrtl
                                  ? QStringLiteral("Split Blotter CFG File is Already Opened by "
                                                   "another Application. Close this and Restart "
                                                   "again ")
                                  : QStringLiteral("Split Order Book CFG File is Already Opened by "
                                                   "another Application. Close this and Restart "
                                                   "again "));
            // The order reference identifies a row in each table.
            g->table().setKeyField(QStringLiteral("OrderRefNo"));
            // Hidden after the layout is loaded, so a saved file that shows these columns cannot
            // bring them back. They stay in the table, and FixControls still reads OrdSubStatus
            // from it.
            for (const char* hidden : {"OrdSubStatus", "Filt", "ExchLastModDate", "LastModDate",
                                       "TimeOfOrder", "PStatus"}) {
                const int c = g->columnByField(QString::fromLatin1(hidden));
                if (c >= 0) {
                    g->setColumnVisible(c, false);
                }
            }
            // Each grid starts sorted by this timestamp, ascending. A layout without the column
            // gives -1 and keeps the order it has.
            const int stamp = g->columnByField(QStringLiteral("Pelk Timestamp"));
            if (stamp >= 0) {
                g->sortBy(stamp, grid::SortState::Ascending);
            }
            const int qty = g->columnByField(QStringLiteral("Tot.Qty"));
            if (qty >= 0) {
                // The column is a copy: the footer settings take effect only when setColumn puts
                // it back.
                grid::GridColumn column = g->column(qty);
                column.summaryFooterType = 1;
                column.summaryFooterFormat = QStringLiteral("##########");
                g->setColumn(qty, column);
                g->setFooterVisible(true);
            }
        }
    });
}

// Routes one order to its grid, for the live feed as well as the download. The side is worked out
// on every call, and the row goes to the buy grid or the sell grid, never to both.
void frmEQOrdBook_Split::CallResponse(const mdlMain::CurrentOrderRecord& row,
                                      bool /*refresh: the write announces a live row itself*/) {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.CallResponse"), [&] {
        // Side is used below as an index into the BuySell names, so only 0 to 2 may pass; a record
        // with -1 or 3 is dropped without a message, before anything is loaded or written.
        if (row.raw.Side < 0 || row.raw.Side > 2) {
            return;
        }
        // Load creates the columns when there are none, and this must happen before a row is
        // written to the tables.
        ensureLoaded();
        // Every value first: a row is written whole or not at all.
        const books::RowValues& values =
            books::SharedOrderRowValues(row, session::Session().Edition);
        const bool buy =
            books::NameAt(mdlEnum::Tables().BuySell, row.raw.Side) == QLatin1String("BUY");
        // A buy gives {0} and any other side {1}. The Ulvan edition adds the print grid to both,
        // giving {0, 2} or {1, 2}, so its print grid is filled as the orders arrive.
        std::vector<int> targets = {buy ? 0 : 1};
        if (session::IsEdition(Edition::Ulvan)) {
            targets.push_back(2);
        }
        for (const int i : targets) {
            books::HoldForDispatch(*grids_[i]);
            grid::MemTable& table = grids_[i]->table();
            // The print decision hears of a row only when WriteOrderRow reports success.
            if (books::WriteOrderRow(table, row, values)) {
                printByView_.rowWritten(table);
            }
        }
        // The first target is the buy or sell grid in every edition, so the buttons never follow
        // the print grid here.
        controls_.rowWritten(grids_[targets.front()]->table());
    });
}

// Drops the shared row values first, so that orders arriving afterwards are not filled from values
// of the old rows. Each table that has rows is then closed and reopened to empty it; tables
// without rows are left alone.
void frmEQOrdBook_Split::ClearDataSet() {
    books::ForgetOrderRowValues();
    for (int i = 0; i < 3; ++i) {
        grid::MemTable& table = grids_[i]->table();
        if (table.recordCount() > 0) {
            table.close();
            table.open();
        }
    }
}

// Switches off the buttons that need an order when the visible book has an empty buy grid.
// FixControls decides them anew at the next focus, click or change of row.
void frmEQOrdBook_Split::Initform() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.Initform"), [&] {
        if (Visible() && grids_[0]->table().recordCount() == 0) {
            for (QPushButton* b :
                 {cmdcancel_, cmdcancelall_, cmdmodify_, cmdordhist_, cmdExport_}) {
                b->setEnabled(false);
            }
        }
    });
}

// Works out every button from the current grid and its focused record. All start as off and are
// switched on step by step; the result is collected in states and applied once at each exit, so a
// return without apply() would leave the old buttons standing.
void frmEQOrdBook_Split::FixControls() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.FixControls"), [&] {
        books::ButtonStates states;
        for (QPushButton* b : strip_->findChildren<QPushButton*>()) {
            // These two are governed elsewhere: Clear Filter by its own text, Print by
            // printByView_.
            if (b != cmdClearFilter_ && b != cmdPrint_) {
                states.set(b, false);
            }
        }
        for (QPushButton* b : {Command1_, Command2_, cmdDefault_, cmdShowFilter_}) {
            states.set(b, true);
        }
        grid::DataGrid& g = Current();
        grid::MemTable& t = g.table();
        // With no rows only the four buttons that need no order stay on.
        if (t.recordCount() == 0) {
            states.apply();
            return;
        }
        states.set(cmdordhist_, true);
        states.set(cmdExport_, true);
        // Rows without a focused record still allow history and export, but nothing that changes
        // an order.
        if (!books::TakeFocusedRecord(g)) {
            states.apply();
            return;
        }
        const books::FieldReader field = Reader(g);
        // The two tests give three results. An order that passes with false gets modify, cancel
        // and cancel all; one that passes only with true gets cancel alone; one that fails both
        // keeps just history and export.
        if (books::Cancellable(field("Status"), field("OrdSubStatus"), false)) {
            for (QPushButton* b : {cmdmodify_, cmdcancel_, cmdcancelall_}) {
                states.set(b, true);
            }
        } else if (books::Cancellable(field("Status"), field("OrdSubStatus"), true)) {
            states.set(cmdcancel_, true);
        }
        states.apply();
    });
}

void frmEQOrdBook_Split::cmdcancel_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.cmdcancel_Click"), [&] {
        grid::DataGrid& g = Current();
        if (g.table().recordCount() == 0 || !books::TakeFocusedRecord(g)) {
            return;
        }
        // Every equity order goes as "EQORCARQ" from this book, whatever its board.
        const books::CancelOutcome outcome = books::CancelOrder(Reader(g), *this, false);
        // The button goes off only after a request was sent, which stops a second click on the
        // same order. Any other outcome leaves it on for another try; the next FixControls sets it
        // from the record again.
        if (outcome == books::CancelOutcome::Sent) {
            cmdcancel_->setEnabled(false);
        }
    });
}

void frmEQOrdBook_Split::cmdcancelall_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.cmdcancelall_Click"), [&] {
        grid::DataGrid& g = Current();
        if (g.table().recordCount() == 0) {
            return;
        }
        // Only an investor log-on has to pass this check; for other users the call is not made at
        // all.
        if (session::Session().InvestorLogin && !startup::TransactionAllowed(false)) {
            return;
        }
        if (!books::TakeFocusedRecord(g)) {
            return;
        }
        // The button stays on when the bulk delete was not raised.
        if (modules::Entry().RaiseBulkDelete()) {
            cmdcancelall_->setEnabled(false);
        }
    });
}

void frmEQOrdBook_Split::cmdModify_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.cmdModify_Click"), [&] {
        grid::DataGrid& g = Current();
        if (g.table().recordCount() < 1 || !books::TakeFocusedRecord(g)) {
            return;
        }
        const books::FieldReader field = Reader(g);
        // Tested again here because a live update may have changed the status since the buttons
        // were last set.
        if (!books::Cancellable(field("Status"), field("OrdSubStatus"), false)) {
            return;
        }
        // Orders of a special board take their own path, with true as the flag for both the
        // handover and the window. Each side has its own method, so a failure is reported under
        // the name of that side.
        if (books::SpecialBoard(field("Board"))) {
            if (&g == grids_[0]) {
                OtherOrdersModifyBuy_Split();
            } else {
                OtherOrdersModifySell_Split();
            }
            return;
        }
        // The handover must be filled before the window opens, since the ticket works from it; if
        // it cannot be filled, nothing opens.
        if (!books::FillModifyHandover(field, false)) {
            return;
        }
        if (!books::OpenModifyWindow(false, name(), field("Board"))) {
            return;
        }
        // Reached only when the ticket has opened; after a refusal the button stays on.
        cmdmodify_->setEnabled(false);
        // Ulvan titles the ticket after the order's symbol and the board code in the modify
        // context, which is why this follows the handover. Without a loaded ticket the caption
        // stays empty.
        if (session::IsEdition(Edition::Ulvan)) {
            mdlMain::OrderTicket* entry = modules::Entry().LoadedTicket();
            const QString caption =
                entry != nullptr
                    ? entry->CaptionFor(field("Symbol"), mdlMain::OrderModifyContext().BoardCode)
                    : QString();
            // No name found leaves the caption the ticket has.
            if (!caption.isEmpty()) {
                // entry cannot be null here, because a null entry gives an empty caption.
                entry->form().setCaption(caption);
            }
        }
    });
}

// Expects the caller to have moved to the focused record already, as cmdModify_Click does, and to
// guard the call, as the two methods below do.
void frmEQOrdBook_Split::OtherOrdersModify(grid::DataGrid& grid) {
    const books::FieldReader field = Reader(grid);
    if (!books::FillModifyHandover(field, true)) {
        return;
    }
    if (books::OpenModifyWindow(true, name(), field("Board"))) {
        cmdmodify_->setEnabled(false);
    }
}

void frmEQOrdBook_Split::OtherOrdersModifyBuy_Split() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.OtherOrdersModifyBuy_Split"),
               [&] { OtherOrdersModify(*grids_[0]); });
}

void frmEQOrdBook_Split::OtherOrdersModifySell_Split() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.OtherOrdersModifySell_Split"),
               [&] { OtherOrdersModify(*grids_[1]); });
}

void frmEQOrdBook_Split::cmdordhist_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.cmdOrdHist_Click"), [&] {
        grid::DataGrid& g = Current();
        if (!books::TakeHistoryRecord(g)) {
            return;
        }
        // The appearance is a copy, so the dark blue grid lines show only after setAppearance.
        // They are set before the history opens.
        grid::GridAppearance look = g.appearance();
        look.gridLineColour = QColor(0, 0, 128);
        g.setAppearance(look);
        const books::FieldReader field = Reader(g);
        books::OpenOrderHistory(field("Product"), field("OrderRefNo"), field("ExchRefNo."),
                                field("Investor ID"), field("Symbol"), this);
    });
}

// A double click on the RejectCode column shows the reason for the reject; anywhere else on a row
// it opens the history, and off the rows it does nothing. The position is the one stored by
// OnMouseUp. The history command works on Current(), not on i.
void frmEQOrdBook_Split::DoubleClick(int i) {
    grid::DataGrid& g = *grids_[i];
    const auto body = [&] {
        if (g.rowAt(lastMouse_) < 0) {
            return;
        }
        const int column = g.columnAt(lastMouse_);
        // The test for a negative column must stay first, because column() would otherwise be
        // asked for index -1.
        if (column < 0 || g.column(column).fieldName != QLatin1String("RejectCode")) {
            cmdordhist_Click();
            return;
        }
        const grid::MemTable& t = g.table();
        // Reading a field needs a current record, so an empty table or a position before the first
        // row ends the click.
        if (t.recordCount() <= 0 || t.recNo() < 0) {
            return;
        }
        books::ShowRejectReason(Reader(g));
    };
    if (i == 0) {
        // A failure here ends the double click; it is journalled, not shown.
        err::GuardSilent(QStringLiteral("frmEQOrdBook_Split.DoubleClick"), [&] { body(); });
        return;
    }
    err::Guard(
        QStringLiteral("frmEQOrdBook_Split.") + g.objectName() + QStringLiteral("_OnDblClick"),
        body);
}

void frmEQOrdBook_Split::cmdShowFilter_Click() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.cmdShowFilter_Click"), [&] {
        // The button text is the switch's only memory. While it reads "Show &Filter" a click turns
        // filtering on and writes "Hide &Filter"; the next click finds the other text and turns it
        // off. Changing the caption in one place alone would break the toggle.
        const bool on = cmdShowFilter_->text() == QStringLiteral("Show &Filter");
        for (grid::DataGrid* g : grids_) {
            g->setFilterActive(on);
            if (!on) {
                continue;
            }
            for (const char* name : kNoDropDown) {
                const int c = g->columnByField(QString::fromLatin1(name));
                if (c >= 0) {
                    grid::GridColumn column = g->column(c);
                    // Set again at every switch-on, so columns rebuilt in the meantime by
                    // PrepareMemoryData get it too.
                    column.noFilterDropDown = true;
                    g->setColumn(c, column);
                }
            }
        }
        cmdShowFilter_->setText(on ? QStringLiteral("Hide &Filter")
                                   : QStringLiteral("Show &Filter"));
        for (grid::DataGrid* g : grids_) {
            g->table().refresh();
        }
    });
}

void frmEQOrdBook_Split::cmdClearFilter_Click() {
    // The text works as a lock: a click changes U+00DE to U+00DD before it asks for the book, so a
    // second click returns here until OnFilterChanged puts U+00DE back.
    if (cmdClearFilter_->text() != QStringLiteral("\u00DE")) {
        return;
    }
    cmdClearFilter_->setText(QStringLiteral("\u00DD"));
    modules::Web().ShowLocalBook(modules::LocalBook::Orders);
}

void frmEQOrdBook_Split::cmdExport_Click() {
    // Every buy row first, then every other row, under the buy grid's caption line.
    grid::GridCsvExport(*grids_[0], *grids_[1], QStringLiteral("c:\\Pelk"));
}

void frmEQOrdBook_Split::cmdPrint_Click() {
    // The print grid has to be set up from the buy and sell grids first, since it is the only one
    // handed to Print.
    mdlGenericCodes::SetupPrintGrid(*grids_[0], *grids_[1], *grids_[2]);
    Print(*grids_[2]);
}

void frmEQOrdBook_Split::ClosePopups() {
    for (grid::DataGrid* g : grids_) {
        g->closeCustomizeWindow();
    }
}

// The unload goes through QueryUnload, which asks about the layout and normally hides the window
// while refusing the unload. The calls after it cover its early exits too; hiding a hidden window
// changes nothing.
void frmEQOrdBook_Split::Command1_Click() {
    ClosePopups();
    unloadForm(forms::UnloadMode::ControlMenu);
    books::HideModifyTicket();
    Hide();
}

void frmEQOrdBook_Split::Activate() {
    err::Guard(QStringLiteral("frmEQOrdBook_Split.Form_Activate"), [&] {
        books::SetActivatedOrderBookCaption(*this);
        // Taking the mark also clears it, so one request gives one refresh. QueryUnload sets it
        // when the book is hidden.
        if (books::TakeRefreshOnActivate()) {
            grids_[0]->table().refresh();
        }
        // An activation that reaches a window already hidden (its close under way) does not
        // count it open again.
        if (Visible()) {
            blIsShown = true;
            printByView_.judge();
        }
    });
}

// Has three ways out. When the program is closing, the unload goes on without a question; at a
// session reset it goes on after the question; otherwise it is refused and the window is only
// hidden.
void frmEQOrdBook_Split::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        blIsShown = false;
        return;
    }
    err::Guard(QStringLiteral("frmEQOrdBook_Split.Form_QueryUnload"), [&] {
        const QString caption = Caption();
        // The wording depends on the edition. Ulvan builds it from the window's caption, so a
        // caption of "My Book" gives the title "Save My Book Layout?"; the others use fixed texts.
        const auto [question, title] =
            session::IsEdition(Edition::Mbrtl)
                ? std::pair{QStringLiteral("Do you want to save the current layout of the Dealer "
                                           "Blotter?"),
                            QStringLiteral("Save Dealer Blotter Layout?")}
            : session::IsEdition(Edition::Ulvan)
                ? std::pair{QStringLiteral("Do you want to save the current layout of the ") +
                                caption + QLatin1Char('?'),
                            QStringLiteral("Save ") + caption + QStringLiteral(" Layout?")}
                : std::pair{QStringLiteral("Do you want to save the current layout of the Dealer "
                                           "Order Book?"),
                            QStringLiteral("Save Dealer Order Book Layout?")};
        // Only Yes saves; every answer hides the window.
        AskSaveLayout(question, title, {grids_[0]}, LayoutPath());
    });
    if (mdlMainGenericCode::State().AllFormsUnloaded) {
        // The session reset drops the window (the answer Cancel counts as No): the next
        // log-on builds a new one with empty grids.
        ClosePopups();
        blIsShown = false;
        return;
    }
    // The window stays loaded with its rows: closing only hides it.
    books::HideModifyTicket();
    // Rows keep arriving while the book is hidden, so the next activation is told to refresh.
    books::MarkRefreshOnActivate();
    ClosePopups();
    blIsShown = false;
    Hide();
    // Refusing the unload keeps the window object and its rows, and its connection to the row
    // signal, alive.
    cancel = true;
}

void frmEQOrdBook_Split::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        // Zeroing the key marks Esc as used, so it is not handled further after the book closes.
        keyAscii = 0;
        grids_[0]->closeCustomizeWindow();
        Command1_Click();
        blIsShown = false;
    }
}
