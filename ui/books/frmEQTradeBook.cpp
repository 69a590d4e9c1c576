/*
 * Keeps the dealer's local trade book in two forms, one with a single grid and one with buys and
 * other sides in separate grids, on a shared base. TradeInit loads the window, makes sure its
 * grids are built and then asks for the snapshots. Trade rows come in through one signal to
 * CallResponse, which sets the multipliers, writes the row under its trade number and adds it to
 * the running totals when the write reports a new row. The totals live in the book and are pushed
 * to the separate totals window when there is one. Closing the book hides it unless the
 * application is quitting, so a hidden book goes on collecting trades.
 */
#include "books/frmEQTradeBook.h"

#include <QTimer>

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "books/frmTotal.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/BookRows.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/caches.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/Topics.h"
#include "widgets/grid/GridCsvExport.h"

namespace rec = pelk::records;
using books::ColumnDef;
using grid::FieldKind;

using session::Edition;

namespace pelkui_books {

// Both forms of the book hang on the same workspace menu entry, so a change to that entry touches
// the single and the split window alike.
void RegisterFrmEQTradeBook() {
    modules::RegisterWindow<frmEQTradeBook>(QStringLiteral("frmEQTradeBook"))
        .workspace(menus::mniEQTradeBook, modules::Placement::Single);
    modules::RegisterWindow<frmEQTradeBook_Split>(QStringLiteral("frmEQTradeBook_Split"))
        .workspace(menus::mniEQTradeBook, modules::Placement::Single);
}

}  // namespace pelkui_books

namespace {

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// The cast yields null both when no form is returned for the name and when the form is of another
// class, so each caller tests the result before using it.
frmTotal* TotalsWindow() {
    return dynamic_cast<frmTotal*>(modules::FormNamed(QStringLiteral("frmTotal")));
}

// Fields whose filter row gets no drop-down list, applied by cmdShowFilter_Click. The texts must
// equal the grid's field names exactly; one that is not among a grid's columns is skipped there.
const char* const kNoDropDown[] = {
    "Order Ref. no", "Trade Qty",     "Trade Price",    "Trade Value",
    "Sett.No",       "Trade Ref. No", "Pelk TimeStamp", "Exch. Order Ref. No"};

}  // namespace

// ---- Shared ----

std::vector<ColumnDef> TradeBookBase::Columns(int edition) {
    return books::ViewColumns(books::DealerTradeColumns(edition), false);
}

// Builds the controls but places none of them: the derived constructor creates its grids, then
// calls BuildStrip and WireTradeGrid. The grids do not exist yet at this point, which is why they
// are reached through lambdas that run later and not fetched here.
TradeBookBase::TradeBookBase(const QString& formName, const QString& layoutFile)
    : books::BookWindow(formName, QStringLiteral("TRADE BOOK")), layoutFile_(layoutFile) {
    setCaption(QStringLiteral("Trade Book ( Local Book )"));
    // The connection is made at construction and does not look at visibility, so rows are taken
    // before the window is first shown and while it is hidden. With the window as context object,
    // Qt drops the connection when the window is destroyed.
    connect(&notification::BookRows(), &notification::BookRowRoad::tradeRow, this,
            [this](const mdlMain::CurrentTradeRecord& row, bool refresh) {
                CallResponse(row, refresh);
                if (refresh) {
                    // The caption set again, as the road does after every live trade.
                    setCaption(Caption());
                }
            });
    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("Picture1"));
    cmdPrint_ = Button(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdPrint_->setEnabled(false);
    cmdClearFilter_ = Button(QStringLiteral("cmdClearFilter"), QStringLiteral("\u00DD"));
    Command2_ = Button(QStringLiteral("Command2"), QStringLiteral("Customize &Book"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show &Filter"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("&Export"));
    cmdExport_->setToolTip(QStringLiteral("Transactions in View"));
    Command1_ = Button(QStringLiteral("Command1"), QStringLiteral("&Close"));
    lblWSIndex_ = new QLabel(this);
    lblWSIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    Label1_ = new QLabel(QStringLiteral("Press T to see Total Turn Over"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(cmdClearFilter_, &QPushButton::clicked, this, [this] { cmdClearFilter_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    // The print button starts disabled and is handed to this helper. It is asked to judge again on
    // activation and after a filter change, and is told of each row AddTrade writes.
    printByView_.attach(
        name() + QStringLiteral(".PrintByRowsInView"), cmdPrint_, QStringLiteral("Trade Qty"),
        [this] { return FilteredGrids(); }, [this] { return Visible(); });
    connect(Command2_, &QPushButton::clicked, this, [this] {
        err::Guard(name() + QStringLiteral(".Command2_Click"),
                   [&] { Customize(*Grids().front()); });
    });
}

// Fills the strip from left to right but does not place the strip itself; each derived constructor
// adds it to its own layout, below the grid or above the grids.
void TradeBookBase::BuildStrip(bool top) {
    auto* buttons = new QHBoxLayout(strip_);
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(3);
    for (QWidget* w : std::initializer_list<QWidget*>{Command2_, cmdShowFilter_, cmdExport_,
                                                      cmdClearFilter_, cmdPrint_, Label1_}) {
        buttons->addWidget(w);
    }
    // The workspace number stands apart from the hint, however narrow the window; its room is
    // kept before the number is shown, so that the window's width counts it.
    lblWSIndex_->setMinimumWidth(lblWSIndex_->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    buttons->addSpacing(12);
    // The stretch takes the spare width, which pushes the workspace number and the Close button to
    // the right edge.
    buttons->addStretch(1);
    buttons->addWidget(lblWSIndex_);
    buttons->addWidget(Command1_);
    (void)top;
}

QString TradeBookBase::Label() const {
    return name();
}

// Gives a grid the book's keys and filter behaviour. Called once for each grid from the derived
// constructors; the split book adds its column events afterwards.
void TradeBookBase::WireTradeGrid(grid::DataGrid& g) {
    WireGrid(g);
    grid::DataGrid* grid = &g;
    // Works on character codes: 116 and 84 are "t" and "T" and open the totals, 13 is Enter and
    // exports, 27 is Esc and closes. The form's own KeyPress repeats T and Esc but not Enter, so
    // exporting by key belongs to the grid.
    g.events.OnKeyPress = [this](int16_t& key) {
        if (key == 116 || key == 84) {
            key = 0;
            ShowTotals();
        } else if (key == 13) {
            key = 0;
            cmdExport_Click();
        } else if (key == 27) {
            key = 0;
            Command1_Click();
        }
    };
    // By the trades the book holds, not those a filter leaves in view: the book widened again
    // from one instrument's empty view has its Export at once.
    const auto exportable = [this, grid] {
        cmdExport_->setEnabled(grid->table().recordCount() > 0);
    };
    g.events.GotFocus = exportable;
    g.events.OnChangeNode = [exportable](int, int) { exportable(); };
    // The mark is set here as well as in the changed handler, because that one leaves early,
    // before setting it, when the layout has no "Trade Qty" column.
    g.events.OnFilterChanging = [this, grid](bool&) {
        grid->table().refresh();
        cmdClearFilter_->setText(QStringLiteral("\u00DE"));
    };
    g.events.OnFilterChanged = [this, grid] {
        err::Guard(name() + QStringLiteral(".grdThis_OnFilterChanged"), [&] {
            const int qty = grid->columnByField(QStringLiteral("Trade Qty"));
            if (qty < 0) {
                return;
            }
            // A hidden book skips this judgement; Activate makes up for it when the book is shown
            // again.
            if (Visible()) {
                printByView_.judge();
            }
            grid->table().refresh();
            cmdClearFilter_->setText(QStringLiteral("\u00DE"));
        });
    };
}

// Loading comes first because Load may build the grids and set builtAtLoad_. The exchange reads
// and clears that flag in one step: on a first call Load sets it, the old value true skips the
// second build and false is left behind, so the next call finds false and builds again. The
// snapshots are asked for last, when the tables have their key field.
void TradeBookBase::TradeInit() {
    ensureLoaded();
    // Once per log-on: a window loaded just now has built its grids already.
    if (!std::exchange(builtAtLoad_, false)) {
        PrepareMemoryData();
    }
    Initform();
}

void TradeBookBase::Initform() {
    err::Guard(name() + QStringLiteral(".Initform"), [&] {
        InitSubscribes();
        if (Visible() && Grids().front()->table().recordCount() == 0) {
            cmdExport_->setEnabled(false);
        }
    });
}

// Closes and reopens each table that holds rows and leaves empty ones alone. The running totals
// are not touched here.
void TradeBookBase::ClearDataSet() {
    for (grid::DataGrid* g : Grids()) {
        if (g->table().recordCount() > 0) {
            g->table().close();
            g->table().open();
        }
    }
}

// Copies the members into one value that can be passed around. Together with SetTotals it must
// cover the same fields: AddToTotals goes through both for every trade, so a field missing from
// either would lose its sum.
books::TradeTotals TradeBookBase::Totals() const {
    books::TradeTotals t;
    t.TBQty = TBQty_, t.TSQty = TSQty_, t.TNBQty = TNBQty_, t.TNSQty = TNSQty_;
    t.TFBQty = TFBQty_, t.TFSQty = TFSQty_, t.TCBQTY = TCBQTY_, t.TCSQTY = TCSQTY_;
    t.TMCBQTY = TMCBQTY_, t.TMCSQTY = TMCSQTY_;
    t.TotBqty = TotBqty_, t.TotSqty = TotSqty_, t.TotNBqty = TotNBqty_, t.TotNSqty = TotNSqty_;
    t.TotFBqty = TotFBqty_, t.TotFSqty = TotFSqty_, t.TotCBqty = TotCBqty_;
    t.TotCSqty = TotCSqty_, t.TotMCBqty = TotMCBqty_, t.TotMCSqty = TotMCSqty_;
    return t;
}

void TradeBookBase::SetTotals(const books::TradeTotals& t) {
    TBQty_ = t.TBQty, TSQty_ = t.TSQty, TNBQty_ = t.TNBQty, TNSQty_ = t.TNSQty;
    TFBQty_ = t.TFBQty, TFSQty_ = t.TFSQty, TCBQTY_ = t.TCBQTY, TCSQTY_ = t.TCSQTY;
    TMCBQTY_ = t.TMCBQTY, TMCSQTY_ = t.TMCSQTY;
    TotBqty_ = t.TotBqty, TotSqty_ = t.TotSqty, TotNBqty_ = t.TotNBqty, TotNSqty_ = t.TotNSqty;
    TotFBqty_ = t.TotFBqty, TotFSqty_ = t.TotFSqty, TotCBqty_ = t.TotCBqty;
    TotCSqty_ = t.TotCSqty, TotMCBqty_ = t.TotMCBqty, TotMCSqty_ = t.TotMCSqty;
}

// Reads the totals, adds one trade and stores them back before looking for the window, so the sums
// grow even while no totals window exists. The multipliers must already be set for this row. The
// increment alone goes to the window's grid row, when gridRow asks for it; the full sums go to its
// display while that is marked as shown.
void TradeBookBase::AddToTotals(const mdlMain::CurrentTradeRecord& row, bool optCurIsCurrency,
                                bool gridRow) {
    err::Guard(name() + QStringLiteral(".Tradesummary"), [&] {
        books::TradeTotals totals = Totals();
        const books::TradeTotals::Added added = totals.Add(row, Multipliers, optCurIsCurrency);
        SetTotals(totals);
        frmTotal* window = TotalsWindow();
        if (window == nullptr) {
            return;
        }
        if (gridRow) {
            window->UpdateTotalGridRow(added);
        }
        if (books::blTotalsShown()) {
            window->ShowTotals(totals);
        }
    });
}

void TradeBookBase::ShowTotals() {
    if (frmTotal* window = TotalsWindow()) {
        window->OpenFor(Totals());
    }
}

// Writes one trade and reports whether WriteRow took it as new; the callers count a trade in the
// totals on that answer. It starts as false, so a step that fails before the write leaves the
// trade uncounted.
bool TradeBookBase::AddTrade(grid::DataGrid& g, const mdlMain::CurrentTradeRecord& row,
                             bool /*refresh: the write announces a live trade itself*/) {
    bool added = false;
    err::Guard(name() + QStringLiteral(".RandomAddRowsToGridDataSet"), [&] {
        const books::RowValues values = books::TradeRowValues(row, Multipliers);
        books::HoldForDispatch(g);
        grid::MemTable& table = g.table();
        // A live trade is announced by its own write (an insertion), so the grid keeps its
        // sort and current row; a whole refresh would re-sort every row.
        added = books::WriteRow(table, QStringLiteral("Trade Ref. No"), row.TradeNo, values);
        printByView_.rowWritten(table);
    });
    return added;
}

// The caption is the switch's only state. "Show &Filter" becomes "SHOW &FILTER" and matches, so
// the filter is turned on and the caption changes to "Hide &Filter"; the next click does not match
// and turns it off. The access key mark is part of the comparison, so a new caption needs the same
// change here.
void TradeBookBase::cmdShowFilter_Click() {
    err::Guard(name() + QStringLiteral(".cmdShowFilter_Click"), [&] {
        const bool show =
            cmdShowFilter_->text().trimmed().toUpper() == QLatin1String("SHOW &FILTER");
        const std::vector<grid::DataGrid*> grids = Grids();
        // At most the first two grids get the filter row; the split book's hidden third grid, used
        // for printing, is left out.
        for (size_t i = 0; i < grids.size() && i < 2; ++i) {
            grid::DataGrid* g = grids[i];
            g->setFilterActive(show);
            if (show) {
                for (const char* field : kNoDropDown) {
                    const int c = g->columnByField(QString::fromLatin1(field));
                    if (c >= 0) {
                        // The column is a local copy, so the change has no effect on the grid
                        // until setColumn hands it back.
                        grid::GridColumn column = g->column(c);
                        column.noFilterDropDown = true;
                        g->setColumn(c, column);
                    }
                }
            }
            g->table().refresh();
        }
        cmdShowFilter_->setText(show ? QStringLiteral("Hide &Filter")
                                     : QStringLiteral("Show &Filter"));
    });
}

void TradeBookBase::cmdClearFilter_Click() {
    if (cmdClearFilter_->text() != QStringLiteral("\u00DE")) {
        return;
    }
    cmdClearFilter_->setText(QStringLiteral("\u00DD"));
    modules::Web().ShowLocalBook(modules::LocalBook::Trades);
}

void TradeBookBase::Command1_Click() {
    for (grid::DataGrid* g : Grids()) {
        g->closeCustomizeWindow();
    }
    unloadForm(forms::UnloadMode::ControlMenu);
    Hide();
}

void TradeBookBase::cmdPrint_Click() {
    Print(PrintGrid());
}

void TradeBookBase::Activate() {
    err::Guard(name() + QStringLiteral(".Form_Activate"), [&] {
        // A book opened on one instrument keeps saying so: the caption is what tells the
        // dealer, and the "Local Trade Book" command, that its rows are that instrument's
        // only; without it the command takes the book for the whole one and leaves it filtered.
        const QString caption = Caption();
        // Keeps the tail from " for ( " onwards and replaces what stands before it. In the Ulvan
        // edition "Local Trade Book ( USER ) for ( ABC )" becomes "Local Trade Book for ( ABC )";
        // without that tail the kept part is empty. Editions other than these two keep their
        // caption unchanged. Code that builds the tail must use this exact text, spaces included.
        const qsizetype instrument = caption.indexOf(QLatin1String(" for ( "));
        const QString kept = instrument >= 0 ? caption.mid(instrument) : QString();
        if (session::IsEdition(Edition::Mbrtl)) {
            setCaption(QStringLiteral("Local - Executions") + kept);
        } else if (session::IsEdition(Edition::Ulvan)) {
            setCaption(QStringLiteral("Local Trade Book") + kept);
        }
        lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
        for (grid::DataGrid* g : Grids()) {
            g->table().refresh();
        }
        // One grid means the single book; the split book keeps the width Load gave it. The zero
        // timer defers the widening to the next turn of the event loop.
        if (Grids().size() == 1) {
            // Shown, its frame and layout have their own widths.
            QTimer::singleShot(
                0, this, [this] { books::WidenToShowSideQuantityPrice(*this, *Grids().front()); });
        }
        if (frmTotal* window = TotalsWindow()) {
            window->grdThis()->setVisible(true);
            // The totals window is brought up with the book only if the totals were marked as
            // shown, and it is filled before it appears.
            if (Visible() && books::blTotalsShown()) {
                window->ShowTotals(Totals());
                window->Show();
            }
        }
        if (Visible()) {
            blIsShown = true;
            printByView_.judge();
        }
    });
}

// While the application closes, cancel stays as it came and no question is asked. In all other
// cases the layout question is put, the window is hidden and the unload is cancelled, which keeps
// the grids, rows and totals alive.
void TradeBookBase::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        blIsShown = false;
        return;
    }
    const QString caption = Caption();
    // The number of grids tells the split book from the single one, so the base needs no knowledge
    // of its derived classes.
    const bool split = Grids().size() > 1;
    const QString book = QStringLiteral("Dealer Executions");
    QString question =
        QStringLiteral("Do you want to save the current layout of the Dealer Trade Book?");
    QString title = QStringLiteral("Save Dealer Trade Book Layout?");
    if (session::IsEdition(Edition::Mbrtl)) {
        question = QStringLiteral("Do you want to save the current layout of the ") + book +
                   QLatin1Char('?');
        title = split ? QStringLiteral("Save Dealer Executions Layout?")
                      : QStringLiteral("Save Dealer Execution Layout?");
    } else if (session::IsEdition(Edition::Ulvan)) {
        // Uses the caption as it stands, including any instrument tail: "Local Trade Book" gives
        // the title "Save Local Trade Book Layout?".
        question = QStringLiteral("Do you want to save the current layout of the ") + caption +
                   QLatin1Char('?');
        title = QStringLiteral("Save ") + caption + QStringLiteral(" Layout?");
    }
    // The path is the one PrepareMemoryData loads from, so a saved layout is found at the next
    // build. The split book's three grids share one such file.
    AskSaveLayout(question, title, Grids(), session::ConfigFilePath(layoutFile_));
    for (grid::DataGrid* g : Grids()) {
        g->closeCustomizeWindow();
    }
    blIsShown = false;
    Hide();
    cancel = true;
}

// Form-level counterpart of the grid's keys, for T and Esc. Esc clears the shown flag before
// closing.
void TradeBookBase::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 116 || keyAscii == 84) {
        keyAscii = 0;
        ShowTotals();
    } else if (keyAscii == 27) {
        keyAscii = 0;
        blIsShown = false;
        Command1_Click();
    }
}

void TradeBookBase::resizeEvent(QResizeEvent* event) {
    books::BookWindow::resizeEvent(event);
    // Cleared after the base handler has run, so a resize by itself does not leave the layout
    // marked as changed.
    LayoutChanged = false;
}

// ---- The single book ----

frmEQTradeBook::frmEQTradeBook()
    : TradeBookBase(QStringLiteral("frmEQTradeBook"), QStringLiteral("dlrtrdbk")) {
    // The grid must exist before WireTradeGrid is called on it below. With stretch 1 against none
    // for the strip, it takes all the spare height.
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    BuildStrip(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid_, 1);
    layout->addWidget(strip_);
    WireTradeGrid(*grid_);
}

void frmEQTradeBook::Load() {
    LayoutChanged = false;
    Move(2505, 4890, 10125, 4065);
    forms::ScaleFormToScreen(*this);
    KeepStripWhole();
    const QString user = mdlMain::Get_UserName();
    setCaption(session::IsEdition(Edition::Mbrtl)
                   ? QStringLiteral("Local - Executions ( %1 )").arg(user)
                   : QStringLiteral("Local Trade Book ( %1 )").arg(user));
    // Columns are built here only if the grid has none yet; the flag then tells the following
    // TradeInit not to build them a second time.
    if (grid_->columnCount() == 0) {
        PrepareMemoryData();
        builtAtLoad_ = true;
    }
    // Runs after the build because it measures columns, which must exist by then.
    books::WidenToShowSideQuantityPrice(*this, *grid_);
}

// The stored layout is loaded first and the key, footers and sorting are set over it, so a saved
// file cannot remove them. In the reverse order loading could undo these settings.
void frmEQTradeBook::PrepareMemoryData() {
    err::Guard(QStringLiteral("frmEQTradeBook.PrepareMemoryData"), [&] {
        books::LoadLayout(*grid_, Columns(session::Session().Edition),
                          session::ConfigFilePath(layoutFile_),
                          session::EditionIn({Edition::Mbrtl, Edition::Ulvan})
                              ? QStringLiteral(" Executions CFG File is Already Opened by another "
                                               "Application. Close this and Restart again ")
                              : QStringLiteral(" Trade Book CFG File is Already Opened by another "
                                               "Application. Close this and Restart again "));
        // The same field AddTrade passes to WriteRow as the key; the two names must change
        // together.
        grid_->table().setKeyField(QStringLiteral("Trade Ref. No"));
        for (const char* field : {"Trade Qty", "Trade Value"}) {
            const int c = grid_->columnByField(QString::fromLatin1(field));
            if (c >= 0) {
                grid::GridColumn column = grid_->column(c);
                column.summaryFooterType = 1;
                // Quantities are summed as whole numbers, values with two decimals, so a sum of
                // 1234.5 reads 1234.50. The split book uses four decimals for the value.
                column.summaryFooterFormat = c == grid_->columnByField(QStringLiteral("Trade Qty"))
                                                 ? QStringLiteral("##########")
                                                 : QStringLiteral("#######0.00");
                grid_->setColumn(c, column);
            }
        }
        grid_->setFooterVisible(true);
        // Oldest trades come first. A layout without this column gives a negative index and the
        // sort is left as it is.
        const int stamp = grid_->columnByField(QStringLiteral("Pelk TimeStamp"));
        if (stamp >= 0) {
            grid_->sortBy(stamp, grid::SortState::Ascending);
        }
    });
}

void frmEQTradeBook::InitSubscribes() {
    err::Guard(QStringLiteral("frmEQTradeBook.InitSubscribes"), [&] {
        // One filter serves both snapshot requests below. The rows they bring are not handled
        // here; they reach the book through the signal connected in the base constructor.
        rec::TradeFilterRec filter{5, 3, 6, books::AllText(), books::AllText()};
        const int32_t client = mdlMainGenericCode::ClientHandle();
        notification::MainSubscriptions::GetSnapshot(client, QLatin1String(topics::TRDSNAP),
                                                     &filter, sizeof filter);
        notification::MainSubscriptions::GetSnapshot(client, QLatin1String(topics::FOTRDSNAP),
                                                     &filter, sizeof filter);
        notification::MainSubscriptions::Subscribe(client, QLatin1String(topics::UITRDWLDEND));
    });
}

// The order matters: loading gives the grid its columns and key, and the multipliers are used by
// both the row's values and the totals. A row whose write is not reported as new still updates the
// grid and enables Export, but is not summed again.
void frmEQTradeBook::CallResponse(const mdlMain::CurrentTradeRecord& row, bool refresh) {
    err::Guard(QStringLiteral("frmEQTradeBook.CallResponse"), [&] {
        ensureLoaded();
        books::SetMultipliers(row, Multipliers, name());
        if (AddTrade(*grid_, row, refresh)) {
            Tradesummary(row);
        }
        cmdExport_->setEnabled(true);
    });
}

void frmEQTradeBook::Tradesummary(const mdlMain::CurrentTradeRecord& row) {
    // Unlike the split book, this one also passes the trade's increment to the totals window's
    // grid row.
    AddToTotals(row, true, true);
}

void frmEQTradeBook::cmdExport_Click() {
    Export(*grid_, QStringLiteral("c:\\pelk"));
}

// ---- The split book ----

frmEQTradeBook_Split::frmEQTradeBook_Split()
    : TradeBookBase(QStringLiteral("frmEQTradeBook_Split"), QStringLiteral("dlrtrdbk_S")) {
    const char* names[] = {"grdThis", "grdThis1", "grdThis2"};
    for (int i = 0; i < 3; ++i) {
        grids_[i] = new grid::DataGrid(this);
        grids_[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    // The third grid is neither visible nor part of the layout below; it is there for printing.
    grids_[2]->setVisible(false);
    cmdExport_->setEnabled(false);
    BuildStrip(true);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(grids_[0], 1);
    row->addWidget(grids_[1], 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip_);
    layout->addLayout(row, 1);
    // The column events keep the three grids alike: hiding or showing a column in one is passed on
    // to the others. The index is captured by value, since the handlers run long after the loop
    // has ended.
    for (int i = 0; i < 3; ++i) {
        WireTradeGrid(*grids_[i]);
        grids_[i]->events.OnColumnHidden = [this, i](int c) {
            if (i == 2) {
                LayoutChanged = true;
            }
            books::MirrorColumn(Grids(), static_cast<size_t>(i), c, false);
        };
        grids_[i]->events.OnColumnShown = [this, i](int c) {
            if (i == 2) {
                LayoutChanged = true;
            }
            books::MirrorColumn(Grids(), static_cast<size_t>(i), c, true);
        };
    }
}

void frmEQTradeBook_Split::Load() {
    LayoutChanged = false;
    // Below the watch, at its design width.
    Move(505, 4890, 13935, 4185);
    forms::ScaleFormToScreen(*this);
    KeepStripWhole();
    const QString user = mdlMain::Get_UserName();
    setCaption(session::EditionIn({Edition::Mbrtl, Edition::Ulvan})
                   ? QStringLiteral("Executions ( %1 )").arg(user)
                   : QStringLiteral("Local Trade Book ( %1 )").arg(user));
    if (grids_[0]->columnCount() == 0) {
        PrepareMemoryData();
        builtAtLoad_ = true;
    }
}

// All the split grids use the same columns; the buy grid differs in one sorting flag. The name is
// compared as text, not by pointer.
std::vector<ColumnDef> frmEQTradeBook_Split::SplitColumns(int edition, bool buyGrid) {
    std::vector<ColumnDef> columns = books::ViewColumns(books::DealerTradeColumns(edition), true);
    if (buyGrid) {
        // The buy grid sorts on the reference only in edition 4, as the book does.
        for (ColumnDef& c : columns) {
            if (QLatin1String(c.name) == QLatin1String("Reference ID")) {
                c.sorting = edition == Edition::Ulvan;
            }
        }
    }
    return columns;
}

void frmEQTradeBook_Split::PrepareMemoryData() {
    err::Guard(QStringLiteral("frmEQTradeBook_Split.PrepareMemoryData"), [&] {
        for (grid::DataGrid* g : grids_) {
            // All three grids read the same layout file. The comparison with the first grid is
            // what selects the buy variant of the columns.
            books::LoadLayout(*g, SplitColumns(session::Session().Edition, g == grids_[0]),
                              session::ConfigFilePath(layoutFile_),
                              session::EditionIn({Edition::Mbrtl, Edition::Ulvan})
                                  ? QStringLiteral(" Split Executions CFG File is Already Opened "
                                                   "by another Application. Close this and "
                                                   "Restart again ")
                                  : QStringLiteral(" Split Trade Book CFG File is Already Opened "
                                                   "by another Application. Close this and "
                                                   "Restart again "));
            g->table().setKeyField(QStringLiteral("Trade Ref. No"));
            // Set again over a stored layout: the totals and the trade value's decimals.
            for (const char* field : {"Trade Qty", "Trade Value"}) {
                const int c = g->columnByField(QString::fromLatin1(field));
                if (c >= 0) {
                    grid::GridColumn column = g->column(c);
                    column.summaryFooterType = 1;
                    if (column.fieldName == QLatin1String("Trade Value")) {
                        // The column and its footer must both say four decimals, or the sum would
                        // be shown with another precision than the rows above it.
                        column.decimalPlaces = 4;
                        column.summaryFooterFormat = QStringLiteral("#######0.0000");
                    } else {
                        column.summaryFooterFormat = QStringLiteral("##########");
                    }
                    g->setColumn(c, column);
                }
            }
            g->setFooterVisible(true);
        }
        // Sorting by time is applied to the buy grid alone; the other two keep the order their
        // layout gives them.
        const int stamp = grids_[0]->columnByField(QStringLiteral("Pelk TimeStamp"));
        if (stamp >= 0) {
            grids_[0]->sortBy(stamp, grid::SortState::Ascending);
        }
    });
}

void frmEQTradeBook_Split::CallResponse(const mdlMain::CurrentTradeRecord& row, bool refresh) {
    err::Guard(
        QStringLiteral("frmEQTradeBook_Split.CallResponse::") + QString::number(row.raw.Side), [&] {
            ensureLoaded();
            books::SetMultipliers(row, Multipliers, name());
            Log(QStringLiteral("Trade Verb %1,%2")
                    .arg(row.raw.Side)
                    .arg(refresh ? QStringLiteral("True") : QStringLiteral("False")));
            // Only the exact name "BUY" selects the first grid. Any other name, "SELL" or not,
            // sends the row to the second, so no row is dropped for its side.
            const bool buy =
                books::NameAt(mdlEnum::Tables().BuySell, row.raw.Side) == QLatin1String("BUY");
            if (AddTrade(*grids_[buy ? 0 : 1], row, refresh)) {
                Tradesummary(row);
            }
            // In this edition each trade is also written to the print grid. The result is ignored
            // on purpose of the sums: the trade was already counted by the write above and would
            // otherwise be added twice.
            if (session::IsEdition(Edition::Ulvan)) {
                AddTrade(*grids_[2], row, refresh);
            }
            cmdExport_->setEnabled(true);
        });
}

void frmEQTradeBook_Split::Tradesummary(const mdlMain::CurrentTradeRecord& row) {
    // The running totals are kept as in the single book, but no increment goes to the totals
    // window's grid row.
    AddToTotals(row, false, false);
}

// The first two grids are handed over with the third, and the third is what gets printed. The
// base's cmdPrint_Click calls this at each print, so the setup is repeated every time.
grid::DataGrid& frmEQTradeBook_Split::PrintGrid() {
    mdlGenericCodes::SetupPrintGrid(*grids_[0], *grids_[1], *grids_[2]);
    return *grids_[2];
}

void frmEQTradeBook_Split::cmdExport_Click() {
    // Every buy row first, then every other row, under the buy grid's caption line.
    grid::GridCsvExport(*grids_[0], *grids_[1], QStringLiteral("c:\\pelk"));
}

void frmEQTradeBook_Split::resizeEvent(QResizeEvent* event) {
    TradeBookBase::resizeEvent(event);
}
