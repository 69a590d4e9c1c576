// The investor trade book in one grid, and the frame both investor trade books share: the
// selection boxes, the query, the intake of a delivered trade, the totals window, the grid
// commands, the layout file and closing by hiding.

#include <QGridLayout>

#include <QHBoxLayout>
#include <QMdiArea>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include "books/InvestorIdBox.h"
#include "books/frmInvestorTradeBook.h"
#include "books/frmTotal.h"
#include "core/err/Guard.h"
#include "core/forms/DatePicker.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbString.h"
#include "pelk/common/checked_values.h"
#include "pelk/platform/log.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/GridCsvExport.h"
#include "widgets/print/PrintPreview.h"
#include "widgets/print/ReportArea.h"
#include "widgets/style/Glyphs.h"
#include "widgets/style/ThemeFonts.h"

using session::Edition;

namespace books {
namespace {

namespace rec = pelk::records;

// This caption also serves as the state of the filter: cmdShowFilter_Click compares the button's
// text with it to learn whether filtering is off. Code that switches filtering must therefore keep
// the button's text in step.
const QString kShowFilter = QStringLiteral("Show &Filter");
// Columns that get no filter drop-down when filtering is switched on. A name the grid doesn't have
// is passed over, so one list serves both views.
const char* const kNoFilterColumns[] = {
    "Investor ID",   "Pelk TimeStamp", "Exec.Qty", "Trade Price",       "Trade Value",
    "Trade Ref. No", "Order Ref. No",  "Sett.No",  "ExchOrder Ref. No", "ExchTrade Ref. No"};

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// One flag for the whole process, shared by the single and the split view, so the first book built
// makes the subscriptions and the second skips them.
bool& TopicsSubscribed() {
    static bool subscribed = false;
    return subscribed;
}

// The running query's number: a timeout of an older query does nothing.
int& QuerySerial() {
    // Shared by both views as well: a query started in one of them also outdates the timeout still
    // running for the other.
    static int serial = 0;
    return serial;
}

// Formats with the default locale. Under an American English locale 1234.5 with two decimals reads
// 1,234.50.
QString Amount(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    // A least width of its own scales with the window; the style's floor would hold the filter
    // row, and the window with it, at its design width on a small screen.
    b->setMinimumWidth(b->sizeHint().width());
    return b;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

}  // namespace

// Builds the frame without grids. The derived constructor creates those inside gridArea_ and then
// calls Initialise, which can't run here because it asks the virtual Grids(). The edition is read
// once, so the window keeps the one it was built with.
InvestorTradeBookBase::InvestorTradeBookBase(const QString& formName, bool split)
    : forms::VbForm(formName), split_(split) {
    edition_ = session::Session().Edition;
    setKeyPreview(true);
    setMdiChild(true);
    BuildControls();
}

// Creates the filter boxes, the button row and the empty gridArea_, and connects the handlers.
// Everything is parented to the form or the filter frame, so Qt deletes it with the window.
void InvestorTradeBookBase::BuildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(2);
    fraFilter_ = new QFrame(this);
    fraFilter_->setObjectName(QStringLiteral("fraFilter"));
    fraFilter_->setFrameShape(QFrame::StyledPanel);
    // The boxes stand in columns above the button row; the row is laid out on its own, so its
    // width never spreads into the boxes' columns.
    auto* rows = new QVBoxLayout(fraFilter_);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* f = new QGridLayout;
    f->setHorizontalSpacing(6);
    f->setVerticalSpacing(2);
    rows->addLayout(f);

    cmbExchange_ = new forms::VbComboBox(fraFilter_);
    cmbExchange_->setObjectName(QStringLiteral("cmbExchange"));
    cmbExchange_->setDropDownList(true);
    cmbProduct_ = new forms::VbComboBox(fraFilter_);
    cmbProduct_->setObjectName(QStringLiteral("cmbProduct"));
    cmbProduct_->setDropDownList(true);
    // Filled only once an exchange is chosen: room for the longest product name from the start.
    forms::KeepWideEnoughFor(*cmbProduct_, mdlGenericCodes::QueryProductNames());
    lblBoard_ = MakeLabel(fraFilter_, "lblBoard", QStringLiteral("Board"));
    CmbBoards_ = new forms::VbComboBox(fraFilter_);
    CmbBoards_->setObjectName(QStringLiteral("CmbBoards"));
    CmbBoards_->setDropDownList(true);
    books::KeepBoardBoxWide(*CmbBoards_);
    dtpicStartDate_ = forms::NewDatePicker(fraFilter_, "dtpicStartDate");
    dtpicEndDate_ = forms::NewDatePicker(fraFilter_, "dtpicEndDate");

    InvestorIdBoxOptions options;
    options.kind = InvestorIdBoxOptions::Kind::FullList;
    options.nameCaption = QStringLiteral("Investor Name");
    options.captionClearedOnChange = true;
    edtInvestorID_ = new InvestorIdBox(fraFilter_, options);
    edtInvestorID_->setObjectName(QStringLiteral("edtInvestorID"));
    edtInvestorID_->list().setObjectName(QStringLiteral("lstInvID"));
    lblInvestName_ = MakeLabel(fraFilter_, "lblInvestName", QString());
    lbltxtInvName_ = MakeLabel(fraFilter_, "lbltxtInvName", QString());
    lbltxtInvName_->setMinimumWidth(160);
    edtInvestorID_->setNameLabels(lblInvestName_, lbltxtInvName_);
    edtInvestorID_->setFocusTarget(cmbExchange_);

    cmdrefresh_ = MakeButton(fraFilter_, "cmdrefresh", QStringLiteral("&Refresh"));
    cmdShowFilter_ = MakeButton(fraFilter_, "cmdShowFilter", kShowFilter);
    Command1_ = MakeButton(fraFilter_, "Command1", QStringLiteral("Customize &Book"));
    cmdExport_ = MakeButton(fraFilter_, "cmdExport", QStringLiteral("Export"));
    cmd_print_ = MakeButton(fraFilter_, "cmd_print", QString());
    cmd_print_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmd_print_->setToolTip(QStringLiteral("Print"));
    cmd_print_->setEnabled(false);  // the first rows enable it
    // Only the single view has this button. Other code tests the pointer for null before using it.
    if (!split_) {
        cmdPrint_ = MakeButton(fraFilter_, "cmdPrint", QStringLiteral("&Print Preview"));
    }
    cmdClose_ = MakeButton(fraFilter_, "cmdClose", QStringLiteral("&Close"));
    Label1_ = MakeLabel(fraFilter_, "Label1", QStringLiteral("Press T to see Total Turn Over"));
    lblWSIndex_ = MakeLabel(fraFilter_, "lblWSIndex", QString());
    RT_ = new QPlainTextEdit(this);
    RT_->setObjectName(QStringLiteral("RT"));
    RT_->hide();

    // c counts the columns of the first row and ends at 11, one past the last box. The spacer, the
    // stretch and the span of the name row below are all derived from it, so a box added to this
    // row shifts them correctly.
    int c = 0;
    f->addWidget(MakeLabel(fraFilter_, "lblExchange", QStringLiteral("Exchange")), 0, c++);
    f->addWidget(cmbExchange_, 0, c++);
    f->addWidget(MakeLabel(fraFilter_, "lblProduct", QStringLiteral("Product")), 0, c++);
    f->addWidget(cmbProduct_, 0, c++);
    f->addWidget(lblBoard_, 0, c++);
    f->addWidget(CmbBoards_, 0, c++);
    f->addWidget(MakeLabel(fraFilter_, "lblFrom", QStringLiteral("From")), 0, c++);
    f->addWidget(dtpicStartDate_, 0, c++);
    f->addWidget(MakeLabel(fraFilter_, "lblTo", QStringLiteral("To")), 0, c++);
    f->addWidget(dtpicEndDate_, 0, c++);
    f->addWidget(lblWSIndex_, 0, c++);
    f->addWidget(MakeLabel(fraFilter_, "lblInvestorID", QStringLiteral("Investor ID")), 1, 0);
    f->addWidget(edtInvestorID_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (QPushButton* b : {cmdrefresh_, cmdShowFilter_, Command1_, cmdExport_, cmd_print_}) {
        buttons->addWidget(b);
    }
    if (cmdPrint_ != nullptr) {
        buttons->addWidget(cmdPrint_);
    }
    buttons->addWidget(cmdClose_);
    buttons->addWidget(Label1_);
    buttons->addStretch(1);
    rows->addLayout(buttons);
    // The slack goes to the right of the boxes.
    f->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, c);
    // The name's fixed room lies under the boxes to the right, never widening one column.
    auto* names = new QHBoxLayout;
    names->setSpacing(6);
    names->addWidget(lblInvestName_);
    names->addWidget(lbltxtInvName_);
    names->addStretch(1);
    // With c at 11 the names start in column 2 and span 10 columns, up to and including the
    // stretching column 11.
    f->addLayout(names, 1, 2, 1, c - 1);
    f->setColumnStretch(c, 1);
    outer->addWidget(fraFilter_);
    gridArea_ = new QWidget(this);
    gridArea_->setObjectName(QStringLiteral("gridArea"));
    outer->addWidget(gridArea_, 1);

    cmbExchange_->onClick([this] {
        err::Guard(name() + QStringLiteral(".cmbExchange_Click"),
                   [&] { mdlGenericCodes::AddQueryProduct(*cmbProduct_, *cmbExchange_); });
    });
    // When the focus reaches the exchange box, the investor's name is looked up for the id just
    // typed. The split view skips this for a blank id; the single view passes the blank id on.
    onGotFocus(cmbExchange_, [this] {
        const QString id = edtInvestorID_->text();
        if (!split_ || !vb::Trim(id).isEmpty()) {
            mdlGenericCodes::ShowInvestorName({*lbltxtInvName_, *lblInvestName_}, id);
        }
    });
    // Key 13 is Enter, which walks through the boxes: exchange, product, start date.
    onKeyPress(cmbExchange_, [this](int16_t& key) {
        if (key == 13) {
            cmbProduct_->setFocus();
        }
    });
    onKeyPress(cmbProduct_, [this](int16_t& key) {
        if (key == 13) {
            dtpicStartDate_->setFocus();
        }
    });
    // Only the split view carries the Enter walk on, from the start date to the end date and then
    // to Refresh. While a query is running Refresh is disabled and the focus stays on the end
    // date.
    if (split_) {
        onKeyPress(dtpicStartDate_, [this](int16_t& key) {
            if (key == 13) {
                dtpicEndDate_->setFocus();
            }
        });
        onKeyPress(dtpicEndDate_, [this](int16_t& key) {
            if (key == 13 && cmdrefresh_->isEnabled()) {
                cmdrefresh_->setFocus();
            }
        });
    }
    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmd_print_, &QPushButton::clicked, this, [this] { cmd_print_Click(); });
    if (cmdPrint_ != nullptr) {
        connect(cmdPrint_, &QPushButton::clicked, this, [this] {
            err::Guard(name() + QStringLiteral(".cmdPrint_Click"),
                       [&] { print::OpenGridPrintPreview(LayoutGrid()); });
        });
    }
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// Second half of construction, called by the derived constructor once its grids exist. Handlers
// are wired before the columns are prepared, then the boards are filled, the window is placed, the
// topics are subscribed and the delivered rows are connected to TakeTrade.
void InvestorTradeBookBase::Initialise() {
    err::Guard(name() + QStringLiteral(".Form_Initialize"), [&] {
        err::Guard(name() + QStringLiteral(".Initform"), [&] {
            for (grid::DataGrid* g : Grids()) {
                WireGrid(*g);
            }
            // Initform's PrepareMemoryData: each grid from the layout file or the tables.
            err::Guard(name() + QStringLiteral(".PrepareMemoryData"), [&] {
                const std::vector<grid::DataGrid*> grids = Grids();
                for (size_t i = 0; i < grids.size(); ++i) {
                    // Only the first grid is sorted by time. The last argument is the number of
                    // decimals of the Trade Value column, 4 in the split view and 2 in the single
                    // one.
                    PrepareGrid(*grids[i], i == 0, split_ ? 4 : 2);
                }
            });
            // The single view fills the board list in every edition, the split view only in
            // edition 4. Load hides the box outside edition 4.
            if (!split_ || edition_ == 4) {
                mdlEnum::FillMarketBoardCombo(*CmbBoards_);
                CmbBoards_->setListIndex(kAllBoards);
            }
        });
        Form_Position();
        edtInvestorID_->ApplyUserType();
        if (!TopicsSubscribed()) {
            TopicsSubscribed() = true;
            const int32_t client = mdlMainGenericCode::ClientHandle();
            notification::MainSubscriptions::Subscribe(client, QLatin1String(topics::UITRDQRYP));
            notification::MainSubscriptions::Subscribe(client, QLatin1String(topics::UIQURYEND));
        }
        // The rows reach the book once it has loaded, until it is destroyed.
        QObject::connect(&notification::QueryRows(),
                         split_ ? &notification::QueryRowRoad::investorTradeSplitRow
                                : &notification::QueryRowRoad::investorTradeRow,
                         this, &InvestorTradeBookBase::TakeTrade, Qt::UniqueConnection);
    });
}

// Gives a grid its columns and fields, from the saved layout when it fits and from the built-in
// table otherwise. Key, footers and sorting are then set in both cases, so they don't depend on
// what a layout file holds.
void InvestorTradeBookBase::PrepareGrid(grid::DataGrid& g, bool sortByTime,
                                        int tradeValueDecimals) {
    g.setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
    const QString path = session::ConfigFilePath(LayoutFile());
    const std::vector<ColumnDef> columns = InvestorTradeColumns(edition_, split_);
    bool taken = false;
    if (g.loadLayout(path) == grid::LayoutResult::Loaded) {
        const int count = static_cast<int>(columns.size());
        // A layout is taken only when its columns and its table fields both number the same as the
        // built-in columns. A file saved with 20 columns is refused when this edition and view
        // define 23.
        taken = g.columnCount() == count && g.table().fieldCount() == count;
        if (!taken) {
            Log(QStringLiteral("%1: layout %2 has %3 columns; the built-in columns are used")
                    .arg(name(), path)
                    .arg(g.columnCount()));
        }
    }
    if (!taken) {
        // A refused layout may already have put its columns and fields into the grid. They are
        // removed first, or the built-in ones would be added behind them.
        g.table().close();
        g.table().clearFields();
        g.clearColumns();
        for (const ColumnDef& t : columns) {
            grid::GridColumn col;
            col.name = col.caption = col.fieldName = QString::fromLatin1(t.name);
            col.width = t.width;
            col.alignment = col.headerAlignment =
                (t.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            col.decimalPlaces = t.decimals;
            col.disableSorting = !t.sorting;
            col.visible = t.visible;
            col.disableCustomizing = !t.customising;
            g.addColumn(col);
        }
        for (const ColumnDef& t : columns) {
            g.table().addField(QString::fromLatin1(t.name), t.kind, t.size);
        }
    }
    g.table().open();
    // The trade reference is the key by which RandomAddRowsToGridDataSet finds a trade that is
    // already in the grid.
    g.table().setKeyField(QStringLiteral("Trade Ref. No"));
    // The column is a copy here, so a change takes effect only through setColumn.
    if (const int qty = g.columnByField(QStringLiteral("Exec.Qty")); qty >= 0) {
        grid::GridColumn col = g.column(qty);
        col.summaryFooterType = 1;
        col.summaryFooterFormat = QStringLiteral("##########");
        g.setColumn(qty, col);
    }
    // Only the footer's type and the decimals are set here. CountTrade sets the footer's format,
    // since that depends on the product chosen for the query.
    if (const int value = g.columnByField(QStringLiteral("Trade Value")); value >= 0) {
        grid::GridColumn col = g.column(value);
        col.summaryFooterType = 1;
        col.decimalPlaces = tradeValueDecimals;
        g.setColumn(value, col);
    }
    g.setFooterVisible(true);
    if (sortByTime) {
        if (const int stamp = g.columnByName(QStringLiteral("Pelk TimeStamp")); stamp >= 0) {
            g.sortBy(stamp, grid::SortState::Ascending);
        }
    }
    g.table().refresh();
}

// Sets the look and the handlers of one grid. The handlers are stored in the grid and refer back
// to it and to this window.
void InvestorTradeBookBase::WireGrid(grid::DataGrid& g) {
    // The book's columns reach across its grid on every screen.
    g.setSpareWidthShared(true);
    grid::GridAppearance look;
    look.background = QColor(240, 250, 255);
    look.gridLineColour = QColor(192, 192, 192);
    look.headerBackground = QColor(192, 192, 192);
    look.headerText = Qt::black;
    look.selectedBackground = QColor(0, 0, 128);
    look.selectedText = palette().color(QPalette::HighlightedText);
    look.groupRowColour = QColor(128, 128, 128);
    look.rowHeight = forms::Twips::toPx(270);
    look.headerFont = style::MapFont(QStringLiteral("Arial"), 7.5);
    g.setAppearance(look);
    g.view()->setFont(style::ThemeFonts::gridFont());
    // A column resized, moved or sorted marks the layout as changed, which makes QueryUnload offer
    // to save it. A changed filter only refreshes the table and doesn't count as a layout change.
    const auto mark = [this](int) { blLayoutChanged = true; };
    g.events.OnChangedColumnsWidth = mark;
    g.events.OnDragEndHeader = mark;
    g.events.OnColumnSorted = [this, &g](int) {
        g.table().refresh();
        blLayoutChanged = true;
    };
    g.events.OnFilterChanged = [&g] { g.table().refresh(); };
    // Runs for a cell while it is being painted, so it should stay cheap and must not change the
    // table. The font is set first and holds in every case; the background follows only when buy
    // and sell colours are switched on.
    g.setCustomDraw([this, &g](int row, int, bool selected, bool focused, grid::CellStyle& s) {
        const QFont font = books::ThemeCellFont(g);
        s.font.setFamily(font.family());
        s.font.setPointSizeF(font.pointSizeF());
        if (mdlMain::OrderEntryDefaults().BuySellColour != 1) {
            return;
        }
        // In the single view a selected row is always dark blue. In the split view it is so only
        // when focused, and a selected row without focus keeps its buy or sell colour.
        if (selected && (focused || !split_)) {
            s.background = QColor(0, 0, 128);
            return;
        }
        // Only the exact text BUY gives the buy colour. Any other text, or a grid without a B/S
        // field, gets the sell colour.
        const int side = g.table().fieldIndex(QStringLiteral("B/S"));
        const bool buy = side >= 0 && g.table().value(row, side).toString() == QLatin1String("BUY");
        s.background = buy ? style::ThemeFonts::buyColour() : style::ThemeFonts::sellColour();
    });
}

// Sets the window's starting state: lists, today's dates, the help text, the investor id and the
// print button.
void InvestorTradeBookBase::Load() {
    const QString where = name() + QStringLiteral(".Form_Load");
    err::Guard(where, [&] {
        if (!split_) {
            // The totals window starts from zero and hidden.
            frmTotal& totals = modules::LoadedWindow<frmTotal>();
            for (QLabel* label : totals.tableRow(frmTotal::BseEquity).values) {
                label->setText(QStringLiteral("0"));
            }
            totals.Hide();
        }
        mdlGenericCodes::AddExch(*cmbExchange_);  // its first name, which fills the products
        // Remembers which log-on the lists were filled for. Activate compares it and refills them
        // after a new log-on.
        listsSerial_ = session::Session().LogonSerial;
        dtpicStartDate_->setDate(QDate::currentDate());
        dtpicEndDate_->setDate(QDate::currentDate());
        Form_Position();
        forms::ScaleFormToScreen(*this);
        // The board choice is shown in edition 4 only, though SendQuery reads the box's text in
        // every edition.
        if (edition_ != 4) {
            lblBoard_->hide();
            CmbBoards_->hide();
        }
        // 1 means that the title still waits for an investor's name; the next delivered row
        // supplies it and sets this to 0.
        CaptionPending = 1;
        const bool executions = split_ && (edition_ == 3 || edition_ == 4);
        RT_->setPlainText(
            QStringLiteral("This window provides Investor's %1. Columns can be sorted and/or "
                           "rearranged to fit the user's preferences exactly. Filtering is "
                           "possible with all deserved fields. Grouping can be enforced on "
                           "Exchange and Segment by drag-dropping the required column into the "
                           "group header.")
                .arg(executions ? QStringLiteral("Executions") : QStringLiteral("Trade Book")));
        // A box the user can't edit is left untouched. An editable one starts with the retained
        // account when either flag is 1, and empty otherwise.
        if (edtInvestorID_->isEnabled()) {
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            edtInvestorID_->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                        ? mdlMain::OrderEntryContext().RetainedAccount
                                        : QString());
            edtInvestorID_->list().hide();
        }
        edtInvestorID_->ApplyUserType();
        SetPrintEnabled();
        mdlGenericCodes::LoadInvestor(edtInvestorID_->list(), *edtInvestorID_);
    });
}

// Brings a window that was only hidden up to date: the lists of the present user, the workspace
// number, the totals, the title and the rights on the investor box. It runs on each activation, so
// its steps must bear repeating.
void InvestorTradeBookBase::Activate() {
    // Focusing the investor box of the split view activates the window again while this runs;
    // that activation has nothing left to do.
    if (activating_) {
        return;
    }
    activating_ = true;
    // The flag is released however the function is left, by an early return or an error too. Left
    // set, it would make every later activation return at once.
    const auto done = qScopeGuard([this] { activating_ = false; });
    err::Guard(name() + QStringLiteral(".Form_Activate"), [&] {
        // Closed, the window stays loaded: opened in a later session, its exchanges and
        // products are the user's of now, and the board the last user chose is gone.
        if (listsSerial_ != session::Session().LogonSerial) {
            mdlGenericCodes::AddExch(*cmbExchange_);
            listsSerial_ = session::Session().LogonSerial;
            // Selects the entry for all boards only when the list is long enough to have it, since
            // the split view leaves the list unfilled outside edition 4.
            if (CmbBoards_->ListCount() > kAllBoards) {
                CmbBoards_->setListIndex(kAllBoards);
            }
        }
        const mdlMainGenericCode::MainState& main = mdlMainGenericCode::State();
        lblWSIndex_->setText(mdlMainGenericCode::IsAnyWorkSpaceLoaded()
                                 ? QString::number(main.CurrentWorkSpace)
                                 : QStringLiteral("0"));
        // g_ShowTotals() stays set after the T key, so coming back to a visible book refreshes the
        // totals window and shows it again if it was hidden. It isn't brought to the front from
        // here.
        if (Visible() && g_ShowTotals()) {
            FillTotals(true);
            ShowTotalsWindow(edition_ == 3 ? QStringLiteral("Execution Summary")
                             : split_      ? QStringLiteral("Trade Summary")
                                           : QStringLiteral("Investor Trade Summary"),
                             false);
        }
        // Once a reply's row has named the investor, coming back to the window keeps that
        // name: the rows on show are still his. The activation arrives whenever the window
        // system delivers it, often after the first page.
        if (CaptionPending == 1) {
            ApplyCaption(true);
        }
        // In an investor session the rights on the box are applied again at each activation. For
        // other users the box is enabled, and in the split view it takes the focus, which is the
        // nested activation that the flag above stops.
        if (session::IsInvestorSession()) {
            edtInvestorID_->ApplyUserType();
            edtInvestorID_->GiveKeysPastLock(*widget(), *cmbExchange_, OpenedAnew());
        } else if (Visible()) {
            edtInvestorID_->setEnabled(true);
            if (split_) {
                edtInvestorID_->setFocus();
            }
        }
        if (Visible()) {
            blIsShown = true;
        }
        mdlGenericCodes::LoadInvestor(edtInvestorID_->list(), *edtInvestorID_);
        // The single view is never narrower than its filter frame with the hint in it (the
        // width they need, not the one the layout stretched them to). The frame around the
        // window widens with it, inside the workspace.
        const QMargins margins = layout()->contentsMargins();
        const int needed = fraFilter_->minimumSizeHint().width() + margins.left() + margins.right();
        if (!split_ && needed > width()) {
            QWidget* window = container();
            // The frame's own extra width is kept. With a frame of 800, a form of 780 and 900
            // needed, this gives 800 - 780 + 900 = 920 pixels plus 150 twips, which are 10 pixels
            // at 15 twips each, so 930.
            int wanted = window->width() - width() + needed + forms::Twips::toPx(150);
            int left = window->x();
            if (const QMdiArea* area = forms::FormRegistry::MdiArea()) {
                const int room = area->contentsRect().width();
                // Capping the width first keeps the upper bound of the clamp at 0 or more;
                // std::clamp requires that it isn't below the lower bound. In a workspace 920
                // wide, 930 becomes 920 and the window moves to the left edge.
                wanted = std::min(wanted, room);
                left = std::clamp(left, 0, room - wanted);
            }
            window->setGeometry(left, window->y(), wanted, window->height());
        }
    });
}

QString InvestorTradeBookBase::CaptionWord() const {
    return CaptionWordOf(edition_);
}

// In an investor session the own id is added, so "Trade Book " with id A1 reads "Trade Book ( A1
// )". Other users see the plain word until a delivered row names the investor.
void InvestorTradeBookBase::ApplyCaption(bool withOwnId) {
    QString caption = CaptionWord();
    if (withOwnId && session::IsInvestorSession()) {
        // The stored id is a plain text: taken whole, as every caption takes it.
        caption += QStringLiteral("( ") + session::Session().OwnInvestorId + QStringLiteral(" )");
    }
    setCaption(caption);
}

void InvestorTradeBookBase::Form_Position() {
    if (split_) {
        Move(505, 4890, -1, 4185);
    } else {
        Move(2505, 4890, 11325, 4065);
    }
}

// This only ever enables the print button. The paths that close the window disable it, so a grid
// that is emptied without closing leaves the button as it was.
void InvestorTradeBookBase::SetPrintEnabled() {
    const std::vector<grid::DataGrid*> grids = Grids();
    const size_t counted = split_ ? 2 : 1;  // the print grid's rows do not count
    for (size_t i = 0; i < counted && i < grids.size(); ++i) {
        if (grids[i]->table().recordCount() > 0) {
            cmd_print_->setEnabled(true);
            return;
        }
    }
}

void InvestorTradeBookBase::cmdrefresh_Click() {
    err::Guard(name() + QStringLiteral(".cmdRefresh_Click"), [&] { SendQuery(split_); });
}

// Starts a query: clear what the last one left, check the id, lock the buttons, send, and arm a
// timeout. The buttons come back through QueryWaitEnded, whether the query was answered, had no
// taker or ran out of time.
void InvestorTradeBookBase::SendQuery(bool split) {
    notification::AskInvestorTradeRows(split);
    // CountTrade adds each delivered row to these sums, so a new query must start from zero or it
    // would count on top of the last one.
    TotBqty = TotSqty = 0;
    TBQty = TSQty = 0;
    if (g_ShowTotals()) {
        FillTotals(true);
    }
    mdlGenericCodes::ShowInvestorName({*lbltxtInvName_, *lblInvestName_}, edtInvestorID_->text());
    CaptionPending = 1;
    ApplyCaption(true);
    // This happens before the id is checked, so a refresh with an empty id has already reset the
    // totals and the tables when the message appears.
    for (grid::DataGrid* g : Grids()) {
        g->table().close();
        g->table().open();
    }
    if (edtInvestorID_->text().isEmpty()) {
        prompt::Prompt().message(QStringLiteral("Enter Investor ID."),
                                 QStringLiteral("Investor ID field is  Required"),
                                 prompt::Icon::Information, prompt::Buttons::OK, 1);
        edtInvestorID_->setFocus();
        return;
    }
    // The mark is set before the send because the timeout acts only while this query is still
    // marked as pending.
    notification::MarkQueryPending(notification::kInvestorTradeBook);
    // A disabled Refresh button also stands for a running query: Escape, the export button and the
    // timeout all look at it. It must be disabled from here until the query has ended.
    cmdrefresh_->setEnabled(false);
    setCloseButtonEnabled(false);
    for (QPushButton* b : {cmdShowFilter_, cmdExport_, cmdClose_, Command1_}) {
        b->setEnabled(false);
    }
    TradeQueryChoice choice;
    choice.product = cmbProduct_->Text();
    choice.exchange = cmbExchange_->Text();
    choice.board = CmbBoards_->Text();
    choice.start = dtpicStartDate_->date();
    choice.end = dtpicEndDate_->date();
    choice.investor = edtInvestorID_->text();
    choice.edition = edition_;
    const rec::ExecutionQueryRec& query = FillTradeQuery(choice);
    // Taken before the send and copied into the timer. If query 7 has been answered and query 8 is
    // running, the timer of 7 finds 8 here and does nothing.
    const int serial = ++QuerySerial();
    if (mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "TRDQRYRQ", &query,
                                 static_cast<int32_t>(sizeof query)) == 100) {
        // Nobody takes trade queries: no answer will come, so the window is given back now.
        Log(QStringLiteral("%1: TRDQRYRQ has no subscriber; the query was not sent").arg(name()));
        platform::LogLine(platform::LogLevel::Err, "TRDQRYRQ has no subscriber");
        notification::QueryEnd(notification::kInvestorTradeBook);
    } else {
        // The timer belongs to this window, so Qt drops it when the window is destroyed. It ends
        // the wait only if no newer query was started, Refresh is still disabled, the query is
        // still pending and the rows are still routed to this view.
        QTimer::singleShot(mdlMain::QueryTimeoutSeconds() * 1000, this, [this, serial] {
            if (serial == QuerySerial() && !cmdrefresh_->isEnabled() &&
                notification::PendingQuery(notification::kInvestorTradeBook) != 0 &&
                notification::Routes().investorTradesSplit == split_) {
                notification::ReleaseQueryKind(notification::kInvestorTradeBook);
            }
        });
    }
    // The id the next investor window starts with: the one asked for, or the default account.
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    mdlMain::OrderEntryContext().RetainedAccount =
        d.RetainAccountCode == 1 ? vb::Trim(edtInvestorID_->text()) : vb::Trim(d.OfficeId);
    // Export follows the rows of the first grid as they stand right after the send. In the single
    // view CallResponse enables it as soon as a row arrives.
    const bool rows = Grids().front()->table().recordCount() > 0;
    cmdExport_->setEnabled(rows);
    if (!rows && cmdPrint_ != nullptr) {
        cmdPrint_->setEnabled(false);
    }
}

// Adds one trade to the totals of its side and returns true for a buy. TBQty and TSQty hold
// quantities; TotBqty and TotSqty, despite their names, hold money values.
bool InvestorTradeBookBase::CountTrade(const notification::TradeQueryItem& item) {
    // A side outside the table fails here, before anything is counted.
    const bool buy = mdlEnum::GetBuySellName(item.raw.Side) == QLatin1String("BUY");
    const double value = InvestorTradeValue(item, gPrice, cmbProduct_->Text());
    // The quantities are added through a checked sum. When it reports that it stopped, a line
    // naming the side is logged; the money values are doubles and are added directly.
    pelk::common::Totals totals;
    if (buy) {
        TBQty = totals.Add(TBQty, item.raw.ExecutedQty);
        TotBqty += value;
    } else {
        TSQty = totals.Add(TSQty, item.raw.ExecutedQty);
        TotSqty += value;
    }
    if (totals.stopped()) {
        Log(QString::fromStdString(
            pelk::common::OutcomeLine(pelk::common::Outcome::Held, "Investor trade book",
                                      buy ? "the bought quantity" : "the sold quantity")));
    }
    // CURFUT trades show four decimals in the footer, other products two. The column is written
    // back only when the format differs, which spares the grids an update for every row.
    const QString format = cmbProduct_->Text() == QLatin1String("CURFUT")
                               ? QStringLiteral("#######0.0000")
                               : QStringLiteral("#######0.00");
    for (grid::DataGrid* g : Grids()) {
        if (const int c = g->columnByField(QStringLiteral("Trade Value")); c >= 0) {
            grid::GridColumn col = g->column(c);
            if (col.summaryFooterFormat != format) {
                col.summaryFooterFormat = format;
                g->setColumn(c, col);
            }
        }
    }
    return buy;
}

// Writes one trade into the grid's table: a known trade reference rewrites its row, a new one adds
// a row. Despite the name nothing here is random.
void InvestorTradeBookBase::RandomAddRowsToGridDataSet(grid::DataGrid& g,
                                                       const notification::TradeQueryItem& item) {
    using T = rec::ExecutionRowRec;
    // The first row of a reply names the investor in the title. Clearing the flag then keeps
    // Activate from replacing that title.
    if (CaptionPending == 1) {
        setCaption(CaptionWord() + QStringLiteral(" ( ") + item.text(&T::InvestorId) +
                   QStringLiteral(" )"));
        CaptionPending = 0;
    }
    grid::MemTable& table = g.table();
    if (!table.isOpen()) {
        table.open();
    }
    const TradeFields fields = InvestorTradeRow(item, gPrice, gtradevalue);
    // One row is one insert or one change for the grid: no suspension, which would announce a
    // reset of the whole book (and a re-sort of every row) when the row is new.
    const int row = table.findKey(item.text(&T::TradeRef));
    // The found record has to be made current before edit(), as the values below go into the
    // current record. A trade delivered twice therefore keeps a single row in the grid.
    if (row >= 0) {
        table.setRecNo(row);
        table.edit();
    } else {
        table.append();
    }
    for (const auto& [field, value] : fields) {
        // The guard is around one field at a time, so one bad value doesn't cost the rest of the
        // trade.
        try {
            table.setFieldByName(field, value);
        } catch (const err::VbError&) {
            // A value that does not fit keeps what the record had; the record is still posted.
        }
    }
    table.post();
}

// Copies the sums into the shared totals window. Bought value 2500 and sold value 1000 give a
// turnover of 3500 and a net value of 1500; a net value below zero means more was sold than
// bought.
void InvestorTradeBookBase::FillTotals(bool labelsToo) {
    frmTotal& totals = modules::LoadedWindow<frmTotal>();
    // The decimals follow the product shown in the box at this moment, by the same CURFUT rule as
    // the grid footer.
    const int d = cmbProduct_->Text() == QLatin1String("CURFUT") ? 4 : 2;
    totals.SetHeight(1120, false);
    // The investor's totals take the first market's line of the table.
    const frmTotal::TableRow& row = totals.tableRow(frmTotal::BseEquity);
    row.values[frmTotal::BuyValue]->setText(Amount(TotBqty, d));
    row.values[frmTotal::SellValue]->setText(Amount(TotSqty, d));
    row.values[frmTotal::BuyQty]->setText(QString::number(TBQty));
    row.values[frmTotal::SellQty]->setText(QString::number(TSQty));
    row.values[frmTotal::Turnover]->setText(Amount(TotBqty + TotSqty, d));
    row.values[frmTotal::NetValue]->setText(Amount(TotBqty - TotSqty, d));
    if (labelsToo) {
        row.exchange->setText(cmbExchange_->Text());
        row.product->setText(cmbProduct_->Text());
    }
}

// Titles the totals window and shows it, either in front for the T key or without taking the
// activation for Activate. The figures are written by FillTotals, which callers run first.
void InvestorTradeBookBase::ShowTotalsWindow(const QString& title, bool bringToFront) {
    frmTotal* totals = &modules::LoadedWindow<frmTotal>();
    totals->setCaption(title);
    totals->ShowSegmentGrid(false);
    // It is placed only while hidden, so a totals window that the user has moved stays where it
    // was put.
    if (!totals->Visible()) {
        totals->Move(1516, 3700);
    }
    if (bringToFront) {
        totals->raiseStep();
        return;
    }
    // Made visible, the book keeping the activation (an activated totals window would hand it
    // back to the book, whose Activate shows the totals again), and not brought to the front:
    // once open it stays where the dealer's clicks put it, behind the book he works in.
    if (!totals->Visible()) {
        QWidget* frame = totals->container();
        frame->setAttribute(Qt::WA_ShowWithoutActivating, true);
        totals->Show();
        // The frame is asked for again after Show, so the attribute is cleared on the container
        // the window has now. Left set, it would keep later showings from activating the window
        // too.
        frame = totals->container();
        frame->setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

// Switches filtering in all grids at once. While the button reads "Show &Filter", on is false, so
// the filters are turned on and the caption becomes "Hide &Filter"; the next click goes the other
// way.
void InvestorTradeBookBase::cmdShowFilter_Click() {
    err::Guard(name() + QStringLiteral(".cmdShowFilter_Click"), [&] {
        const bool on = cmdShowFilter_->text() != kShowFilter;
        for (grid::DataGrid* g : Grids()) {
            if (on) {
                g->setFilterActive(false);
            } else {
                // The drop-downs are taken from these columns before the filter is made active.
                // Each column is a copy and has to be written back.
                for (const char* field : kNoFilterColumns) {
                    if (const int c = g->columnByField(QLatin1String(field)); c >= 0) {
                        grid::GridColumn col = g->column(c);
                        col.noFilterDropDown = true;
                        g->setColumn(c, col);
                    }
                }
                g->setFilterActive(true);
            }
            g->table().refresh();
        }
        cmdShowFilter_->setText(on ? kShowFilter : QStringLiteral("Hide &Filter"));
    });
}

// Customising works on LayoutGrid(), the same grid whose layout QueryUnload saves.
void InvestorTradeBookBase::Command1_Click() {
    err::Guard(name() + QStringLiteral(".Command1_Click"),
               [&] { LayoutGrid().showCustomizeWindow(); });
}

// Closing means hiding: outside program exit Unload cancels the real unload, so the window stays
// loaded with its grids and connections. What the next opening must not see is therefore reset by
// hand.
void InvestorTradeBookBase::cmdClose_Click() {
    err::Guard(name() + QStringLiteral(".cmdClose_Click"), [&] {
        unloadForm(forms::UnloadMode::Code);
        BeforeUnLoad();
        cmd_print_->setEnabled(false);
        Hide();
    });
}

QString InvestorTradeBookBase::LayoutQuestion() const {
    if (edition_ == 3) {
        return QStringLiteral("Do you want to save the current layout of the Investor Execution?");
    }
    return QStringLiteral("Do you want to save the current layout of the ") +
           (edition_ == 4 ? QStringLiteral("Server Trade Book")
                          : QStringLiteral("Investor Trade Book")) +
           QStringLiteral("?");
}

QString InvestorTradeBookBase::LayoutTitle() const {
    if (edition_ == 3) {
        return QStringLiteral("Save Investor Execution Layout?");
    }
    return QStringLiteral("Save ") +
           (edition_ == 4 ? QStringLiteral("Server Trade Book")
                          : QStringLiteral("Investor Trade Book")) +
           QStringLiteral(" Layout?");
}

// Asks about a changed layout and clears the totals before the window closes. The cancel argument
// isn't used, so no answer can keep the window open.
void InvestorTradeBookBase::QueryUnload(bool& /*cancel*/, forms::UnloadMode mode) {
    if (!split_) {
        blIsShown = false;
    }
    // While the program quits no question is asked and no layout is saved.
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    if (split_) {
        TotBqty = TotSqty = 0;
        TBQty = TSQty = 0;
    }
    // Yes saves the layout, No closes and reopens the layout grid's table without saving; both
    // zero the totals. A save that fails is only logged, and closing goes on.
    if (blLayoutChanged) {
        const int answer =
            prompt::Prompt().message(LayoutQuestion(), LayoutTitle(), prompt::Icon::Question,
                                     prompt::Buttons::YesNoCancel, 1);
        if (answer == prompt::vbYes) {
            TotBqty = TotSqty = 0;
            TBQty = TSQty = 0;
            if (!LayoutGrid().saveLayout(session::ConfigFilePath(LayoutFile()))) {
                Log(QStringLiteral("%1: the layout could not be saved").arg(name()));
            }
        } else if (answer == prompt::vbNo) {
            TotBqty = TotSqty = 0;
            TBQty = TSQty = 0;
            LayoutGrid().table().close();
            LayoutGrid().table().open();
        }
        // Cancel keeps the layout unsaved; the window still closes.
    }
    // Cleared after every answer, so the question comes back only when the layout is changed
    // again.
    blLayoutChanged = false;
    if (mode == forms::UnloadMode::ControlMenu) {
        // The close box hides the window without an Unload: its steps run here.
        BeforeUnLoad();
        cmd_print_->setEnabled(false);
        blIsShown = false;
    }
}

// Outside program exit the unload is turned into a hide. Without setting cancel the window would
// really be unloaded, and Activate relies on finding it still loaded in a later session.
void InvestorTradeBookBase::Unload(bool& cancel) {
    if (!forms::FormRegistry::Quitting()) {
        BeforeUnLoad();
        Hide();
        cmd_print_->setEnabled(false);
        cancel = true;  // the window stays loaded
    }
    blIsShown = false;
}

// Puts the shared parts back to their opening state: filters off, tables reopened, totals zero,
// dates today and a title without an investor. The filter caption is reset together with the
// filters because it records their state.
void InvestorTradeBookBase::ResetCommon() {
    cmdShowFilter_->setText(kShowFilter);
    for (grid::DataGrid* g : Grids()) {
        g->clearFilter();
        g->setFilterActive(false);
        g->table().close();
        g->table().open();
    }
    TotSqty = TotBqty = 0;
    TBQty = TSQty = 0;
    LayoutGrid().closeCustomizeWindow();
    dtpicStartDate_->setDate(QDate::currentDate());
    dtpicEndDate_->setDate(QDate::currentDate());
    CaptionPending = 1;
    setCaption(CaptionWord());
}

// The id printed in the report's heading: what the box holds when the user may choose, otherwise
// the session's own investor.
QString InvestorTradeBookBase::PrintInvestor() const {
    return edtInvestorID_->isEnabled() ? vb::Trim(edtInvestorID_->text())
                                       : session::Session().OwnInvestorId;
}

// ---- the single view ----

frmInvestorTradeBook::frmInvestorTradeBook()
    : InvestorTradeBookBase(QStringLiteral("frmInvestorTradeBook"), false),
      grid_(new grid::DataGrid(gridArea_)) {
    grid_->setObjectName(QStringLiteral("grdThis"));
    auto* layout = new QVBoxLayout(gridArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    // Gaining the focus sets Export by the rows alone, whether or not a query is running.
    grid_->events.GotFocus = [this] { cmdExport_->setEnabled(grid_->table().recordCount() > 0); };
    grid_->events.OnChangeNode = [this](int, int) {
        // While a query runs, moving through the rows leaves Export as it is.
        if (cmdrefresh_->isEnabled()) {
            cmdExport_->setEnabled(grid_->table().recordCount() > 0);
        }
    };
    grid_->events.OnKeyPress = [this](int16_t& key) {
        err::Guard(QStringLiteral("frmInvestorTradeBook.grdThis_OnKeyPress"),
                   [&] { GridKeyPress(key); });
    };
    grid_->events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        mdlMain::SetPrintProperties(area, kind, QStringLiteral("SERVER TRADE BOOK"),
                                    QStringLiteral("Investor ID :") + PrintInvestor(),
                                    mdlMain::PrintDateTimeLine());
    };
    // This has to be the last step: it calls virtual methods that need grid_, and these reach this
    // class only once its own constructor is running.
    Initialise();
}

QString frmInvestorTradeBook::CaptionWordOf(int edition) const {
    return edition == Edition::Mbrtl   ? QStringLiteral("Query - Executions ")
           : edition == Edition::Ulvan ? QStringLiteral("Server Trade Book ")
                                       : QStringLiteral("Trade Book ");
}

// Takes one delivered trade: count it, refresh the totals window if it is wanted, write the row,
// then enable the buttons. Counting goes first, so a trade whose side can't be read fails before
// its row is written, and the grid and the totals stay in step.
void frmInvestorTradeBook::CallResponse(const notification::TradeQueryItem& row) {
    err::Guard(QStringLiteral("frmInvestorTradeBook.CallResponse"), [&] {
        const notification::TradeQueryItem* item = &row;
        // Load zeroes the labels of the totals and marks the title as waiting, so it has to run
        // before the first row is taken, not after it.
        ensureLoaded();
        Log(QStringLiteral("Reference id-->") + item->text(&rec::ExecutionRowRec::ReferenceId));
        CountTrade(*item);
        if (g_ShowTotals()) {
            FillTotals(true);
        }
        RandomAddRowsToGridDataSet(*grid_, *item);
        cmdExport_->setEnabled(true);
        SetPrintEnabled();
    });
}

void frmInvestorTradeBook::BeforeUnLoad() {
    ResetCommon();
    cmbExchange_->setListIndex(cmbExchange_->ListIndex());
    // A locked box keeps the investor's own id; only an id that a user typed is cleared for the
    // next opening.
    if (edtInvestorID_->isEnabled()) {
        edtInvestorID_->setText(QString());
    }
}

void frmInvestorTradeBook::cmdExport_Click() {
    err::GuardSilent(QStringLiteral("frmInvestorTradeBook.cmdExport_Click"),
                     [&] { grid::GridCsvExport(*grid_); });
}

void frmInvestorTradeBook::cmd_print_Click() {
    mdlMain::ShowGridPrintPreview(*grid_);
}

// The form's own key handler: T opens the totals, Escape closes the book. It can be called after
// the grid has already handled the same key.
void frmInvestorTradeBook::KeyPress(int16_t& keyAscii) {
    // A T in the grid reaches the grid's own handler before this one: the grid's title for
    // the investor stands.
    const bool titledByTheGrid = std::exchange(gridTitledTotals_, false);
    if ((keyAscii == 'T' || keyAscii == 't') && !titledByTheGrid) {
        g_ShowTotals() = true;
        // Has to be read before ShowTotalsWindow, which changes it.
        const bool wasHidden = !modules::LoadedWindow<frmTotal>().Visible();
        FillTotals(true);
        ShowTotalsWindow(
            edition_ == 3 ? QStringLiteral("Execution Summary") : QStringLiteral("Trade Summary"),
            true);
        // Typed in the investor box while the totals were hidden, the key opens them only.
        if (wasHidden && focusWidget() == edtInvestorID_) {
            // Setting the key to 0 swallows it, so the T doesn't end up in the id. With the totals
            // already open the letter is let through, and ids containing a T can be typed.
            keyAscii = 0;
        }
    }
    // Escape is ignored while a query is running, as the disabled Refresh button shows.
    if (keyAscii == 27 && cmdrefresh_->isEnabled()) {
        BeforeUnLoad();
        cmd_print_->setEnabled(false);
        Hide();
        blIsShown = false;
    }
}

// Keys pressed in the grid: T shows the totals under the investor title, Enter exports except in
// edition 4, and Escape hides the totals and closes the book unless a query is running.
void frmInvestorTradeBook::GridKeyPress(int16_t& key) {
    if (key == 'T' || key == 't') {
        // Tells the form's KeyPress that this T has been dealt with; otherwise it would replace
        // the title with its own.
        gridTitledTotals_ = true;
        g_ShowTotals() = true;
        FillTotals(true);
        ShowTotalsWindow(edition_ == 3 ? QStringLiteral("Execution Summary")
                                       : QStringLiteral("Investor Trade Summary"),
                         true);
    } else if (key == 13) {
        if (edition_ != 4) {
            cmdExport_Click();
        }
    } else if (key == 27 && cmdrefresh_->isEnabled()) {
        frmTotal& totals = modules::LoadedWindow<frmTotal>();
        totals.Hide();
        cmd_print_->setEnabled(false);
        unloadForm(forms::UnloadMode::Code);
        BeforeUnLoad();
        Hide();
        // Hidden a second time in case an activation during the steps above has shown the totals
        // again, which Activate does while g_ShowTotals() is set and the book is visible.
        totals.Hide();
    }
}

void frmInvestorTradeBook::resizeEvent(QResizeEvent* event) {
    InvestorTradeBookBase::resizeEvent(event);
    // Above 1200 twips, 80 pixels at 15 twips each, a resize clears the mark, whatever set it.
    // Columns that change width with the window thus don't bring up the question about saving the
    // layout.
    if (forms::Twips::fromPx(event->size().height()) > 1200) {
        blLayoutChanged = false;
    }
}

// The entry for each delivered row. The two figures are stored first because CountTrade and
// RandomAddRowsToGridDataSet read them from the members, so a direct call to CallResponse would
// use those of the row before.
void InvestorTradeBookBase::TakeTrade(const notification::TradeQueryItem& row) {
    gPrice = row.gPrice;
    gtradevalue = row.gtradevalue;
    CallResponse(row);
}

void InvestorTradeBookBase::QueryWaitEnded(notification::QueryEnding& end) {
    // The signal reaches both views and is sent for other kinds of query too, so each view reacts
    // only to its own. Export isn't given back here, since it depends on the rows.
    if (end.kind == notification::kInvestorTradeBook && end.split == split_) {
        modules::GiveBackButtons(*this, *cmdrefresh_);
        modules::EnableButtons({cmdShowFilter_, cmdClose_, Command1_});
    }
}

// Connects only the end of a query and the menu item. The trade rows themselves are connected in
// Initialise, so adding them here would deliver each trade twice.
void RegisterFrmInvestorTradeBook() {
    modules::RegisterWindow<frmInvestorTradeBook>(QStringLiteral("frmInvestorTradeBook"))
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmInvestorTradeBook::QueryWaitEnded)
        .workspace(menus::mniInvestorTradeBook, modules::Placement::Single);
}

}  // namespace books
