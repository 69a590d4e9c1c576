/*
 * Runs the investor order query window in its three kinds: one grid, a buy and a sell grid side by
 * side, or a spread book. A query starts in cmdrefresh_Click, which empties the grids, disables
 * Refresh and sends the request built by SendQuery; rows come back through CallResponse, and
 * QueryWaitEnded, EndWait or the timeout gives the controls back. The disabled Refresh button is
 * itself the "query running" state that querying() reads, so its place in each sequence matters.
 * Modify, Cancel and History act on the current row of ActiveGrid, which the split view picks by a
 * tag kept on the History button. Closing normally hides and empties the window instead of
 * destroying it, so Activate has to bring its lists up to date for a later session.
 */
#include "books/InvestorOrdBook.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#include "books/InvestorBookParts.h"
#include "books/InvestorIdBox.h"
#include "books/OrderActions.h"
#include "books/frmEQOrdBook.h"
#include "books/frmEQSpreadEntry.h"
#include "books/frmOrderTrail.h"
#include "core/err/Guard.h"
#include "core/forms/DatePicker.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/OrderModifyContext.h"
#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/GridCsvExport.h"

namespace rec = pelk::records;
using grid::FieldKind;

using session::Edition;

namespace books {
namespace {

using R = rec::OrderLookupRecord;
using invbook::Bstr;
using invbook::DateNumber;
using invbook::Log;
using invbook::PriceOf;
using invbook::Step;
using invbook::Today;
using invbook::Upsert;
using invbook::WholeOf;

}  // namespace

// The Order Value total's format; a column is set again only when it changes (a set redraws
// the footer over every row).
void InvestorOrdBookBase::SetFooterFormat(grid::DataGrid& g, const QString& format) {
    // A negative index means the layout has no Order Value column, and nothing is done. The column
    // is copied, changed and set back as a whole, because setColumn is what brings the new format
    // into the grid.
    const int at = g.columnByField(QStringLiteral("Order Value"));
    if (at >= 0 && g.column(at).summaryFooterFormat != format) {
        grid::GridColumn c = g.column(at);
        c.summaryFooterFormat = format;
        g.setColumn(at, c);
    }
}

namespace {
// Columns that get no filter drop-down when cmdShowFilter_Click switches the filter on. The names
// are looked up in each grid by field name, and one that a grid does not have is passed over, so
// the same list serves the order and the spread columns.
const char* const kNoFilter[] = {"OrderRefNo",     "Tot.Qty",    "Price",
                                 "Pend.Qty",       "Exec.Qty",   "Avg.Price",
                                 "Pelk Timestamp", "ExchRefNo.", "Exch TimeStamp"};
}  // namespace

// ---- The window ----

InvestorOrdBookBase::InvestorOrdBookBase(const QString& formName, Kind kind)
    : BookWindow(formName, kind == Kind::Spread ? QStringLiteral("SPREAD ORDER BOOK")
                                                : QStringLiteral("SERVER ORDER BOOK")),
      split_(kind == Kind::Split),
      spread_(kind == Kind::Spread) {
    // The constructor only builds and wires the controls. The lists, the columns and the
    // subscriptions come later, in Load and Initform, because they depend on the session's edition
    // and settings.
    const bool split = split_;
    // QTimer counts in milliseconds, the setting in seconds: 30 becomes 30000.
    timeoutMs_ = mdlMain::QueryTimeoutSeconds() * 1000;
    printPicture_ = true;
    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("Picture2"));
    auto* frame = new QGridLayout(panel_);
    // A window narrower than its filter panel (the split view keeps its width) cuts the panel
    // off at its right edge instead of squeezing its controls over each other.
    frame->setSizeConstraint(QLayout::SetMinimumSize);
    frame->setContentsMargins(4, 4, 4, 2);
    frame->setHorizontalSpacing(6);
    frame->setVerticalSpacing(2);
    // Gives every label its object name and the filter panel as parent. The result still has to be
    // added to a layout by the caller; lbltxtInvName1 is hidden at once and never added.
    const auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, panel_);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    InvestorIdBoxOptions options;
    // The full list keeps every ID in it, and typing searches and selects there instead of
    // emptying and refilling it.
    options.kind = InvestorIdBoxOptions::Kind::FullList;
    // The spread book has no caption beside the name.
    if (!spread_) {
        options.nameCaption = QStringLiteral("Investor Name");
    }
    options.captionClearedOnChange = true;
    // Enter keeps what the dealer typed; only the list's own keys take its selection.
    options.enterTakesSelection = false;
    edtInvestorID_ = new InvestorIdBox(panel_, options);
    edtInvestorID_->setObjectName(QStringLiteral("edtInvestorID"));
    edtInvestorID_->list().setObjectName(QStringLiteral("lstInvID"));
    edtInvestorID_->setMinimumWidth(110);
    // Stays null in the spread book. Code that dereferences it must first have ruled that kind
    // out, as the exchange box's focus handler and cmdrefresh_Click do by calling ShowName on the
    // box instead.
    lblInvestName_ = spread_ ? nullptr : label("lblInvestName", QString());
    lbltxtInvName_ = label("lbltxtInvName", QString());
    label("lbltxtInvName1", QString())->hide();
    cmbExchange_ = new forms::VbComboBox(panel_);
    cmbExchange_->setObjectName(QStringLiteral("cmbExchange"));
    cmbExchange_->setDropDownList(true);
    cmbProduct_ = new forms::VbComboBox(panel_);
    cmbProduct_->setObjectName(QStringLiteral("cmbProduct"));
    cmbProduct_->setDropDownList(true);
    // Filled only once an exchange is chosen: room for the longest product name from the start.
    forms::KeepWideEnoughFor(*cmbProduct_, mdlGenericCodes::QueryProductNames());
    cmbStatus_ = new forms::VbComboBox(panel_);
    cmbStatus_->setObjectName(QStringLiteral("cmbStatus"));
    cmbStatus_->setDropDownList(true);
    cmbStatus_->setMinimumWidth(110);
    CmbBoards_ = new forms::VbComboBox(panel_);
    CmbBoards_->setObjectName(QStringLiteral("CmbBoards"));
    CmbBoards_->setDropDownList(true);
    books::KeepBoardBoxWide(*CmbBoards_);
    lblBoard_ = label("lblBoard", QStringLiteral("Board"));
    dtpicStartDate_ = forms::NewDatePicker(panel_, "dtpicStartDate");
    dtpicEndDate_ = forms::NewDatePicker(panel_, "dtpicEndDate");
    cmdrefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("&Refresh"));
    int col = 0;
    // Puts a caption in row 0 and its control in row 1 of the same column, and moves on to the
    // next column only after the second addWidget.
    const auto pair = [&](QLabel* caption, QWidget* control) {
        frame->addWidget(caption, 0, col);
        frame->addWidget(control, 1, col++);
    };
    pair(label("lblinvestorID", QStringLiteral("Investor ID")), edtInvestorID_);
    pair(label("lblexchange", QStringLiteral(" Exchange")), cmbExchange_);
    pair(label("lblProduct", QStringLiteral("Product")), cmbProduct_);
    pair(lblBoard_, CmbBoards_);
    pair(label("lblStartDate", QStringLiteral("From")), dtpicStartDate_);
    pair(label("lblEndDate", QStringLiteral("To")), dtpicEndDate_);
    pair(label("Label1", QStringLiteral("Status")), cmbStatus_);
    // The seven pairs above used columns 0 to 6, so Refresh lands in column 7 and col becomes 8.
    // Column 8 then takes the spare width, the workspace number goes to column 9, and the name
    // line below spans col + 2 = 10 columns, 0 to 9. One more pair shifts all of these by itself.
    frame->addWidget(cmdrefresh_, 1, col++);
    frame->setColumnStretch(col, 1);
    lblWSIndex_ = label("lblWSIndex", QString());
    frame->addWidget(lblWSIndex_, 1, col + 1);
    auto* names = new QHBoxLayout;
    if (lblInvestName_ != nullptr) {
        names->addWidget(lblInvestName_);
    }
    names->addWidget(lbltxtInvName_);
    names->addStretch(1);
    frame->addLayout(names, 2, 0, 1, col + 2);
    // The caption is null for the spread book, which setNameLabels allows.
    edtInvestorID_->setNameLabels(lblInvestName_, lbltxtInvName_);
    // A pick in the look-ahead list goes to the exchange box, not to Refresh, so that the dealer
    // can still narrow the query; the exchange box then shows the investor's name when it gets the
    // focus.
    edtInvestorID_->setFocusTarget(cmbExchange_);
    // Enter walks the filter panel on to Refresh, which a running query keeps disabled.
    enterMovesTo(cmbExchange_, {cmbProduct_});
    enterMovesTo(cmbProduct_, {dtpicStartDate_});
    enterMovesTo(dtpicStartDate_, {dtpicEndDate_});
    enterMovesTo(dtpicEndDate_, {cmdrefresh_});

    Command1_ = Button(QStringLiteral("Command1"), QStringLiteral("Customize &Book"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show &Filter"));
    CmdModify_ = Button(QStringLiteral("CmdModify"), QStringLiteral("&Modify"));
    cmdCancel_ = Button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    cmdHistroy_ = Button(QStringLiteral("cmdHistroy"), QStringLiteral("Order &History"));
    cmdReturnedOrds_ =
        Button(split ? QStringLiteral("CmdReturned") : QStringLiteral("cmdReturnedOrds"),
               split ? QStringLiteral("Returned") : QStringLiteral("ReturnOrder"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("Export"));
    cmd_print_ = Button(QStringLiteral("cmdPrint"), QString());
    cmd_print_->setObjectName(QStringLiteral("cmd_print"));
    cmdClose_ = Button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(2, 2, 2, 2);
    buttons->setSpacing(3);
    for (QPushButton* b : {Command1_, cmdShowFilter_, CmdModify_, cmdCancel_, cmdHistroy_,
                           cmdReturnedOrds_, cmdExport_, cmd_print_}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    buttons->addWidget(cmdClose_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel_);
    // Grid 0 is the single book's or spread book's only grid, or the split view's buy side; grid 1
    // is the sell side. Grid 2 exists in the split view alone, never enters a layout and stays
    // hidden: BothSides gathers both sides in it for print and export. Other methods rely on these
    // positions.
    const char* const gridNames[] = {"grdThis", "grdThis1", "grdThis2"};
    // The split view's buy and sell grids stand side by side, each half the width, the sell
    // grid 50 twips right of the middle.
    QHBoxLayout* pane = split ? new QHBoxLayout : nullptr;
    if (pane != nullptr) {
        pane->setContentsMargins(0, 0, 0, 0);
        pane->setSpacing(forms::Twips::toPx(50));
    }
    for (int i = 0; i < (split ? 3 : 1); ++i) {
        auto* g = new grid::DataGrid(this);
        g->setObjectName(QString::fromLatin1(gridNames[i]));
        grids_.push_back(g);
        WireGrid(*g, split);
        // The flag marks the buy grid. WireEvents must come after the push_back above, because it
        // takes the grid's own index from the size of grids_.
        WireEvents(*g, i == 0);
        if (!split) {
            layout->addWidget(g, 1);
        } else if (i < 2) {
            pane->addWidget(g, 1);
        } else {
            g->hide();
        }
    }
    if (pane != nullptr) {
        layout->addLayout(pane, 1);
    }
    // The spread book prints nothing and has no board filter.
    cmd_print_->setVisible(!spread_);
    layout->addLayout(buttons);

    // Handlers are connected once, here, and the window object outlives its closings, so reopening
    // it must not connect them again.
    cmbExchange_->onClick([this] { cmbExchange_Click(); });
    // The exchange box taking the keyboard shows the name of the investor in the box, also
    // after Enter, which keeps the typed text; the split view leaves the names of an empty box.
    // The spread book, with no caption beside the name, shows it as its Refresh does.
    onGotFocus(cmbExchange_, [this] {
        const QString id = edtInvestorID_->text();
        if (spread_) {
            edtInvestorID_->ShowName();
        } else if (!split_ || !vb::Trim(id).isEmpty()) {
            mdlGenericCodes::ShowInvestorName({*lbltxtInvName_, *lblInvestName_}, id);
        }
    });
    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(CmdModify_, &QPushButton::clicked, this, [this] { CmdModify_Click(); });
    connect(cmdReturnedOrds_, &QPushButton::clicked, this, [this] { cmdReturnedOrds_Click(); });
    connect(cmdHistroy_, &QPushButton::clicked, this, [this] { cmdHistroy_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmd_print_, &QPushButton::clicked, this, [this] { cmd_print_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frminvestorordbook.Command1_Click"),
                   [&] { Customize(*grids_.front()); });
    });
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        // The query may have ended between the timer's start and its firing; an enabled Refresh
        // shows that there is nothing left to release.
        if (!querying()) {
            return;
        }
        // The server never ended the query: the window is released as the link's enable-all
        // signal would release it.
        if ((spread_ || notification::Routes().investorOrdersSplit == split_) &&
            notification::PendingQuery(QueryKind()) != 0) {
            notification::ReleaseQueryKind(QueryKind());
        } else {
            EndWait();
        }
    });
}

int32_t InvestorOrdBookBase::QueryKind() const {
    // The single and the split book use the same kind, so a query of one counts as pending for the
    // other too; TakeOverOther and the timeout handler allow for that.
    return spread_ ? notification::kInvestorSpreadBook : notification::kInvestorOrderBook;
}

// Builds the caption for the book and edition. The trailing form ends in a space, ready for " ( ID
// )" to be appended. For the Mbrtl edition the plain form differs: the split view gives "Query
// Order Book " and the single book "Query - Blotter" without the space, while the trailing form
// gives "Query - Blotter " for both.
QString InvestorOrdBookBase::Title(bool trailing) const {
    if (spread_) {
        return QStringLiteral("Spread Order Book ");
    }
    const int e = session::Session().Edition;
    if (e == Edition::Mbrtl && split_ && !trailing) {
        return QStringLiteral("Query Order Book ");  // the split view's load caption
    }
    const QString t = e == Edition::Mbrtl   ? QStringLiteral("Query - Blotter")
                      : e == Edition::Ulvan ? QStringLiteral("Server Order Book")
                                            : QStringLiteral("Order Book");
    return trailing || e != Edition::Mbrtl ? t + QLatin1Char(' ') : t;
}

// Fills the exchange box and, through cmbExchange_Click, the product box that depends on it. With
// neither derivative market enabled the spread book's exchange box stays empty.
void InvestorOrdBookBase::FillExchanges() {
    if (spread_) {
        // Spread contracts trade on the derivative markets only.
        cmbExchange_->Clear();
        const auto& names = refdata::MarketDisplayNames();
        if (refdata::Settings().Enabled(refdata::Market::NseFo)) {
            cmbExchange_->AddItem(names.NseFo);
        }
        if (refdata::Settings().Enabled(refdata::Market::Mcx)) {
            cmbExchange_->AddItem(names.Mcx);
        }
        if (cmbExchange_->count() > 0) {
            cmbExchange_->setCurrentIndex(0);
        }
    } else {
        mdlGenericCodes::AddExch(*cmbExchange_);
    }
    // Called directly so that the products match the exchange now selected, whether or not setting
    // the index raised the box's click handler.
    cmbExchange_Click();
    // Remembers which logon the lists were filled for. Activate compares it with the current one
    // and refills them when another session has begun.
    listsSerial_ = session::Session().LogonSerial;
}

// Sets up the window at its first opening: lists, place, dates, title and investor. The order
// matters for the size: Move gives the unscaled place, ScaleFormToScreen scales it, and only then
// can the split view be measured against its scaled panel.
void InvestorOrdBookBase::Load() {
    err::Guard(QStringLiteral("frminvestorordbook.Form_Load"), [&] {
        FillExchanges();
        cmbStatus_->Clear();
        // The spread book takes the status list of edition 1 whatever edition the session has; the
        // order books take that of their own edition.
        for (const QString& s : StatusItems(spread_ ? 1 : session::Session().Edition)) {
            cmbStatus_->AddItem(s);
        }
        cmbStatus_->setCurrentIndex(0);
        if (split_) {
            Move(505, 4890, 11360, 4110);
        } else if (spread_) {
            Move(2505, 4890, 10125, 4065);
        } else {
            Move(2505, 4890, 11360, 4065);
        }
        // The board filter and the returned orders exist only in the Ulvan edition's order books.
        // The controls are always created, so that other code can touch them without a null test,
        // and are merely hidden here.
        const bool e4 = session::IsEdition(Edition::Ulvan) && !spread_;
        lblBoard_->setVisible(e4);
        CmbBoards_->setVisible(e4);
        cmdReturnedOrds_->setVisible(e4);
        forms::ScaleFormToScreen(*this);
        // The split view opens as wide as its scaled filter panel, as it was laid out for it;
        // afterwards it keeps the width the user gives it.
        if (split_) {
            WidenToPanel();
        }
        SetPrintEnabled();
        dtpicStartDate_->setDate(QDate::currentDate());
        dtpicEndDate_->setDate(QDate::currentDate());
        setCaption(Title(false));
        // A disabled box is locked to the user's own ID and must not be overwritten. An open one
        // starts with the retained account when either retain setting is 1, and empty otherwise.
        // ApplyUserType comes after this and so has the last word on the text and the lock.
        if (edtInvestorID_->isEnabled()) {
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            edtInvestorID_->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                        ? mdlMain::OrderEntryContext().RetainedAccount
                                        : QString());
        }
        edtInvestorID_->ApplyUserType();
        blFirstRow_ = true;
    });
    // Guards the grid columns and subscriptions against being set up a second time if Load runs
    // again.
    if (!prepared_) {
        Initform();
    }
}

void InvestorOrdBookBase::Initform() {
    err::Guard(QStringLiteral("frminvestorordbook.Initform"), [&] {
        PrepareMemoryData();
        prepared_ = true;
        if (session::IsEdition(Edition::Ulvan) && !spread_) {
            CmbBoards_->Clear();
            // The bound is inclusive and the boards are added in number order, so that a row's
            // index equals its board number and kAllBoards is the last row, selected below.
            // Activate depends on this when it resets the box by the same index.
            for (int32_t i = 0; i <= kAllBoards; ++i) {
                CmbBoards_->AddItem(mdlEnum::GetMarketBoardName(i));
            }
            CmbBoards_->setCurrentIndex(kAllBoards);
        }
        // The grids have no rows yet, so the buttons that need one start disabled.
        GreyRowButtons();
        // Once per process for both books: the road routes the rows by the last-sender flag.
        // The spread book's rows are a kind of its own; the order book's come routed.
        notification::MainSubscriptions::SubscribeAll(
            mdlMainGenericCode::ClientHandle(),
            spread_ ? modules::RowTopics(typeid(*this)) : QStringList{topics::UIORDQRYP});
    });
}

// Gives every grid its columns, the saved layout, the key and the footer totals. The split view's
// three grids share one column set and one layout file; the single, split and spread books each
// have a file of their own, the same names that QueryUnload saves to.
void InvestorOrdBookBase::PrepareMemoryData() {
    err::Guard(QStringLiteral("frminvestorordbook.PrepareMemoryData"), [&] {
        const std::vector<ColumnDef> columns =
            spread_ ? InvestorSpreadColumns()
                    : InvestorOrderColumns(session::Session().Edition, split_);
        const QString path = session::ConfigFilePath(spread_  ? QStringLiteral("invspdordbk")
                                                     : split_ ? QStringLiteral("invordbk_S")
                                                              : QStringLiteral("invordbk"));
        for (size_t i = 0; i < grids_.size(); ++i) {
            grid::DataGrid& g = *grids_[i];
            LoadLayout(g, columns, path,
                       QStringLiteral("Investor Order Book CFG File is Already Opened by another "
                                      "Application. Close this and Restart again "));
            // WriteRow hands Upsert the order reference, so the table must be keyed by the same
            // field.
            g.table().setKeyField(QStringLiteral("OrderRefNo"));
            // Sorts the single book's grid and the split view's buy grid by time stamp, oldest
            // first. The sell grid and the hidden grid are not given this sort.
            if (i == 0 || !split_) {
                const int stamp = g.columnByField(QStringLiteral("Pelk Timestamp"));
                if (stamp >= 0) {
                    g.sortBy(stamp, grid::SortState::Ascending);
                }
            }
            // The column stays in the data but is kept off the screen and out of the customize
            // window. It is set after LoadLayout, so a saved layout cannot bring it back.
            const int leaves = g.columnByField(QStringLiteral("Leaves Qty"));
            if (leaves >= 0) {
                grid::GridColumn c = g.column(leaves);
                c.disableCustomizing = true;
                c.visible = false;
                g.setColumn(leaves, c);
            }
            for (const char* sum : {"Tot.Qty", "Order Value"}) {
                const int at = g.columnByField(QString::fromLatin1(sum));
                if (at >= 0) {
                    grid::GridColumn c = g.column(at);
                    // Set after LoadLayout so that the totals hold whatever the layout file says.
                    // The quantity total shows whole numbers, the value total two decimals;
                    // SetFooterFormat later changes the value total to four decimals for CURFUT.
                    c.summaryFooterType = 1;
                    c.summaryFooterFormat = at == g.columnByField(QStringLiteral("Tot.Qty"))
                                                ? QStringLiteral("##########")
                                                : QStringLiteral("#######0.00");
                    g.setColumn(at, c);
                }
            }
            g.setFooterVisible(true);
        }
    });
}

// There is no separate flag: a disabled Refresh button means a query is running. Whoever disables
// or enables Refresh for another reason would change what the grid events, FixControls, Esc and
// the timeout do.
bool InvestorOrdBookBase::querying() const {
    return !cmdrefresh_->isEnabled();
}

// Returns the grid that the row buttons act on. The split view reads the tag that the grid events
// put on the History button; whatever is not "BUY", an unset tag included, gives the sell grid.
grid::DataGrid& InvestorOrdBookBase::ActiveGrid() const {
    if (!split_) {
        return *grids_.front();
    }
    return cmdHistroy_->property(forms::kTagProperty).toString() == QLatin1String("BUY")
               ? *grids_[0]
               : *grids_[1];
}

// Reads a field of the current record, not of a given row. Callers that need a real order first
// check that the table has records and that recNo() is not negative.
QString InvestorOrdBookBase::RowValue(const char* name) const {
    return ActiveGrid().table().fieldByName(QString::fromLatin1(name)).toString();
}

// Ends the wait of another loaded order book whose query is still running. The rows are about to
// be routed elsewhere, so that window could otherwise stay locked until its timeout.
void InvestorOrdBookBase::TakeOverOther() {
    // The spread book's Refresh also sends later order book rows to the single book.
    const QString other = spread_  ? QStringLiteral("frmInvestorOrdBook_Split")
                          : split_ ? QStringLiteral("frmInvestorOrdBook")
                                   : QStringLiteral("frmInvestorOrdBook_Split");
    if (auto* book = dynamic_cast<InvestorOrdBookBase*>(forms::FormRegistry::FindByName(other))) {
        if (book->isLoaded() && book->querying()) {
            Log(QStringLiteral("%1: its query is taken over by %2").arg(other, name()));
            book->EndWait();
        }
    }
}

// Gives the window back after a query that ended without the usual signal. Refresh must be enabled
// before FixControls, which returns at once while querying() is true. FixControls then corrects
// the buttons by the rows: a single book without rows gets Export enabled here and disabled again
// there.
void InvestorOrdBookBase::EndWait() {
    timeout_.stop();
    cmdrefresh_->setEnabled(true);
    setCloseButtonEnabled(true);
    for (QPushButton* b : {cmdExport_, cmdClose_, cmdShowFilter_, Command1_}) {
        b->setEnabled(true);
    }
    FixControls();
}

// Starts a query. The other book is released and the rows are routed here first, then caption,
// name and grids are reset, and only then is the ID checked and the request sent. From the
// disabling of Refresh until the end of the query, querying() holds.
void InvestorOrdBookBase::cmdrefresh_Click() {
    const QString label = split_ ? QStringLiteral("frminvestorordbook_Split.cmdRefresh_Click")
                                 : QStringLiteral("frminvestorordbook.cmdRefresh_Click");
    // The buttons act on the grid the dealer was last in: a Refresh closing the grids, or
    // handing the focus of its disabled buttons on to a grid, does not choose one.
    const QVariant tag = cmdHistroy_->property(forms::kTagProperty);
    const auto keepTag = qScopeGuard([&] { cmdHistroy_->setProperty(forms::kTagProperty, tag); });
    err::Guard(label, [&] {
        TakeOverOther();
        notification::AskInvestorOrderRows(split_);
        setCaption(Title(split_ || spread_));
        // For an investor user the caption names his ID at once. For other users the split view
        // adds the ID when the first row arrives, in WriteRow.
        if (session::Session().InvestorLogin) {
            setCaption(Title(true) + QStringLiteral(" ( ") + session::Session().OwnInvestorId +
                       QStringLiteral(" )"));
        }
        blFirstRow_ = true;
        if (spread_) {
            edtInvestorID_->ShowName();
        } else {
            mdlGenericCodes::ShowInvestorName({*lbltxtInvName_, *lblInvestName_},
                                              edtInvestorID_->text());
        }
        // Closing and reopening a table empties it. This comes before the check of the ID, so a
        // Refresh with an empty box also leaves no rows of the previous investor on the screen.
        for (grid::DataGrid* g : grids_) {
            g->table().close();
            g->table().open();
        }
        const QString investor = edtInvestorID_->text();
        if (investor.isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            edtInvestorID_->setFocus(Qt::OtherFocusReason);
        } else {
            // The query is marked as pending and Refresh disabled before the request goes out, so
            // that an answer arriving early already finds a running query to belong to.
            notification::MarkQueryPending(QueryKind());
            cmdrefresh_->setEnabled(false);
            // Together with the disabled Close button and the Esc checks this keeps the order
            // books open until the query ends.
            setCloseButtonEnabled(false);
            for (QPushButton* b : {cmdExport_, cmdClose_, cmdShowFilter_, Command1_, CmdModify_,
                                   cmdHistroy_, cmd_print_, cmdCancel_}) {
                // The spread book's own close button stays: the end of its query gives back
                // only the others.
                b->setEnabled(spread_ && b == cmdClose_);
            }
            const int32_t sent = SendQuery(investor);
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            // Keeps an account for the next window that wants one. With RetainAccountCode at 1 an
            // investor typed as " AB1 " is kept as "AB1"; otherwise RetainOfficeId at 1 keeps the
            // office ID, and with neither set the retained account is emptied.
            mdlMain::OrderEntryContext().RetainedAccount =
                d.RetainAccountCode == 1 ? investor.trimmed()
                : d.RetainOfficeId == 1  ? d.OfficeId.trimmed()
                                         : QString();
            // Zero means the request was taken. Any other value undoes the steps above: the
            // pending mark is ended, the dealer is told, and EndWait unlocks the window.
            if (sent != 0) {
                // Nobody takes the query: waiting for an end that never comes would hold the
                // dealer.
                Log(QStringLiteral("%1: the query was not taken (%2)").arg(name()).arg(sent));
                notification::QueryEnd(QueryKind());
                prompt::MsgBox(Title(false).trimmed() + QStringLiteral(" is not available now."),
                               prompt::vbInformation);
                EndWait();
            } else {
                timeout_.start(timeoutMs_);
            }
        }
        // Refresh is enabled here only when no query is under way: the ID was empty or the request
        // was not taken. Both leave the freshly emptied grids, so Export and Print go grey; after
        // a refused request this also overrides the enabling done by EndWait.
        if (cmdrefresh_->isEnabled()) {
            const bool rows = grids_.front()->table().recordCount() > 0;
            cmdExport_->setEnabled(rows);
            cmd_print_->setEnabled(rows);
        }
    });
}

// Builds the request from the filter panel and returns the bus's result, 0 when it was taken. The
// spread book and the order books send different records under different topics.
int32_t InvestorOrdBookBase::SendQuery(const QString& investor) {
    const QueryProductCodes product = ProductCodesOf(cmbProduct_->Text());
    // The request records hold only what get() hands out, so both strings must stay alive until
    // Send has returned.
    const platform::Bstr client = Bstr(investor);
    const platform::Bstr empty = Bstr(QString());
    // Goes from the displayed name to an index, from there to the exchange code, and back to the
    // index found for that code, so that display names sharing a code are sent as one exchange.
    // When the code is not found, the index is negative and the last entry of the exchange table
    // is sent instead.
    const int32_t exchange = [&] {
        const int32_t i = mdlEnum::GetExchangeIndexByName(cmbExchange_->Text());
        const int32_t byCode = mdlEnum::GetExchangeIndexByCode(mdlEnum::GetExchangeCode(i));
        return byCode < 0 ? mdlEnum::Tables().Exchange.LastName() : byCode;
    }();
    const int32_t client_window = mdlMainGenericCode::ClientHandle();
    if (spread_) {
        rec::SpreadQueryRequestRec q{};
        q.Product = product.segment;
        q.InstrumentClass = product.kind;
        q.StartDate = DateNumber(dtpicStartDate_->date());
        q.EndDate = DateNumber(dtpicEndDate_->date());
        // The spread query knows two values here: 3 when the status box says ALL and 0 for every
        // other choice.
        q.QueryStatus = cmbStatus_->Text() == QLatin1String("ALL") ? 3 : 0;
        q.Exchange = exchange;
        q.CashMargin = 3;
        q.InvestorId = client.get();
        q.Reserved = empty.get();
        const int32_t sent = mdlMainGenericCode::Send(client_window, "SPORBQRYRQ", &q, sizeof q);
        Log(QStringLiteral("UI Spread Query Send the Message..."));
        return sent;
    }
    rec::OrderBookQueryRec q{};
    q.Product = product.segment;
    q.InstrumentClass = product.kind;
    q.StartDate = DateNumber(dtpicStartDate_->date());
    q.EndDate = DateNumber(dtpicEndDate_->date());
    q.Exchange = exchange;
    q.InvestorId = client.get();
    q.CashMargin = 3;
    q.QueryStatus = QueryStatusCode(cmbStatus_->Text(), session::Session().Edition);
    q.Symbol = empty.get();
    q.ResumeTime = empty.get();
    // Only the Ulvan edition shows the board box; the others leave it empty and send the constant
    // 6.
    q.Board = session::IsEdition(Edition::Ulvan) ? QueryBoardIndex(CmbBoards_->Text()) : 6;
    return mdlMainGenericCode::Send(client_window, "ORBQRYRQ", &q, sizeof q);
}

// Writes one order into a grid under its order reference. In the split view the first row after a
// Refresh, from either side, also puts its investor ID into the caption; blFirstRow_ keeps later
// rows from setting the caption again until the next Refresh or close.
void InvestorOrdBookBase::WriteRow(grid::DataGrid& g, const QueriedOrderItem& item) {
    if (split_ && blFirstRow_) {
        setCaption(Title(true) + QStringLiteral(" ( ") + item.text(&R::InvestorId) +
                   QStringLiteral(" )"));
        blFirstRow_ = false;
    }
    Upsert(g.table(), item.text(&R::OrderRef),
           QueriedOrderValues(item, session::Session().Edition));
}

QString InvestorOrdBookBase::ResponseLabel() const {
    return spread_  ? QStringLiteral("frmInvesterSpdQuery.CallResponse")
           : split_ ? QStringLiteral("frminvestorordbook_Split.CallResponse")
                    : QStringLiteral("frminvestorordbook.CallResponse");
}

// Takes one row of a spread query. The window is loaded first if need be, because the grid and its
// columns must exist before a row can be written.
void InvestorOrdBookBase::CallResponse(const QueriedSpreadItem& row) {
    err::Guard(ResponseLabel(), [&] {
        ensureLoaded();
        if (!spread_) {
            return;  // the order books take order rows only
        }
        // Set with each row, since the product box may have changed; SetFooterFormat does nothing
        // when the format is already right. CURFUT values get four decimals, so 82.5 shows as
        // 82.5000, the others two.
        SetFooterFormat(*grids_.front(), cmbProduct_->Text() == QLatin1String("CURFUT")
                                             ? QStringLiteral("#######0.0000")
                                             : QStringLiteral("#######0.00"));
        WriteSpreadRow(*grids_.front(), row);
        FixControls();
    });
}

// Takes one row of an order query and puts it into the single grid or, in the split view, into the
// grid of its side.
void InvestorOrdBookBase::CallResponse(const QueriedOrderItem& row) {
    err::Guard(ResponseLabel(), [&] {
        ensureLoaded();
        if (spread_) {
            return;  // the spread book takes spread rows only
        }
        const QueriedOrderItem* item = &row;
        const R& r = item->raw;
        if (split_) {
            Log(QStringLiteral("st_PriDem ") + item->text(&R::Amount2));
            Log(QStringLiteral("st_PriNum ") + item->text(&R::Amount1));
            Log(QStringLiteral("st_QtyDem ") + item->text(&R::Text124));
            Log(QStringLiteral("st_QtyNum ") + item->text(&R::Text120));
            Log(QStringLiteral("st_TrdLot ") + item->text(&R::NumberText136));
        } else {
            Log(QStringLiteral("Order Product ") + QString::number(r.Product));
        }
        const QString format = cmbProduct_->Text() == QLatin1String("CURFUT")
                                   ? QStringLiteral("#######0.0000")
                                   : QStringLiteral("#######0.00");
        // Covers the one grid or the buy and sell grids; the hidden third grid is left out.
        for (size_t i = 0; i < grids_.size() && i < 2; ++i) {
            SetFooterFormat(*grids_[i], format);
        }
        if (!split_) {
            WriteRow(*grids_.front(), *item);
        } else {
            // A side whose name is anything but BUY goes to the sell grid. The Ulvan edition also
            // writes the row to the hidden grid, which BothSides empties before it fills it, so
            // that no order appears twice in print or export.
            const bool buy = mdlEnum::GetBuySellName(r.Side) == QLatin1String("BUY");
            WriteRow(*grids_[buy ? 0 : 1], *item);
            if (session::IsEdition(Edition::Ulvan)) {
                WriteRow(*grids_[2], *item);
            }
        }
        // While the query runs FixControls returns at once; SetPrintEnabled does not test for
        // that, so Print becomes available with the first rows.
        FixControls();
        SetPrintEnabled();
    });
}

// Sets the row buttons by the active grid's current record. It does nothing during a query, so the
// buttons disabled by Refresh stay disabled however many rows or grid events arrive; the code that
// ends the query enables Refresh and then calls this.
void InvestorOrdBookBase::FixControls() {
    err::Guard(QStringLiteral("frminvestorordbook.FixControls"), [&] {
        if (querying()) {
            return;
        }
        timeout_.stop();
        grid::DataGrid& g = ActiveGrid();
        const bool rows = g.table().recordCount() > 0;
        Command1_->setEnabled(true);
        if (rows) {
            cmdExport_->setEnabled(true);
            cmdShowFilter_->setEnabled(true);
            cmdHistroy_->setEnabled(true);
            if (split_) {
                cmd_print_->setEnabled(true);
            }
        } else if (!split_) {
            // The split view leaves them alone: the other grid may hold the rows, and its grid
            // events set Export and Print by the grid in hand.
            cmdExport_->setEnabled(false);
        }
        // The buttons act on the data set's current record, which a reply's rows move: the grid
        // shows that row chosen, so the dealer sees which order Modify and Cancel take.
        if (rows && g.focusedRow() != g.table().recNo() && g.viewRow(g.table().recNo()) >= 0) {
            g.setFocusedRow(g.table().recNo());
        }
        // What may be done depends on the status and sub-status of the record. Without rows the
        // default RowActions is used and no field is read.
        const RowActions a =
            rows ? ActionsFor(RowValue("Status"), RowValue("OrdSubStatus")) : RowActions{};
        CmdModify_->setEnabled(a.modify);
        cmdCancel_->setEnabled(a.cancel);
        if (session::IsEdition(Edition::Ulvan) && !spread_) {
            cmdReturnedOrds_->setVisible(true);
            cmdReturnedOrds_->setEnabled(a.returned);
        } else {
            cmdReturnedOrds_->setVisible(false);
        }
    });
}

// Only ever enables Print. Disabling it is left to Refresh, the closing of the window and the
// split view's grid events, so a call with empty grids changes nothing.
void InvestorOrdBookBase::SetPrintEnabled() {
    const bool rows =
        grids_[0]->table().recordCount() > 0 || (split_ && grids_[1]->table().recordCount() > 0);
    if (rows) {
        cmd_print_->setEnabled(true);
    }
}

// Connects one grid's events. The grid is captured by pointer and the window by this, so both must
// live as long as the grid's event handlers.
void InvestorOrdBookBase::WireEvents(grid::DataGrid& g, bool buy) {
    grid::DataGrid* grid = &g;
    // Records the side the dealer is in for ActiveGrid. The handlers call it before FixControls,
    // which would otherwise judge the buttons by the grid that was left.
    const auto focus = [this, buy] {
        if (split_) {
            cmdHistroy_->setProperty(forms::kTagProperty,
                                     buy ? QStringLiteral("BUY") : QStringLiteral("SELL"));
        }
    };
    // The split view's print and export follow the rows of the grid in hand.
    const auto byRows = [this, grid] {
        if (split_) {
            const bool rows = grid->table().recordCount() > 0;
            cmd_print_->setEnabled(rows);
            cmdExport_->setEnabled(rows);
        }
    };
    g.events.GotFocus = [this, grid, focus, byRows, buy] {
        focus();
        if (!querying()) {
            FixControls();
            // Must follow FixControls: in the split view that method leaves Export and Print
            // enabled when the grid has no rows, and this then sets them by the grid in hand.
            byRows();
        }
        if (split_ && buy) {
            grid->table().refresh();
        }
    };
    g.events.OnClick = [this, focus] {
        focus();
        FixControls();
    };
    g.events.OnChangeNode = [this, grid, focus, byRows](int, int) {
        // Returns before the side is recorded, so rows arriving during a query cannot move the
        // buttons to the other grid by changing the current node.
        if (querying()) {
            return;
        }
        focus();
        FixControls();
        if (split_) {
            byRows();
        } else {
            cmdExport_->setEnabled(grid->table().recordCount() > 0);
        }
    };
    if (split_) {
        // The grid has just been added to grids_, so this is its own index. It is captured by
        // value: read later, the size would give every grid the index of the last one.
        const size_t self = grids_.size() - 1;
        g.events.OnColumnHidden = [this, self](int c) {
            // A column hidden or shown in one grid changes in the others too, so that the two
            // sides keep the same columns.
            MirrorColumn(grids_, self, c, false);
            LayoutChanged = true;
        };
        g.events.OnColumnShown = [this, self](int c) {
            MirrorColumn(grids_, self, c, true);
            LayoutChanged = true;
        };
    }
    g.events.OnFilterChanged = [grid] { grid->table().refresh(); };
    // Remembers where the mouse was released; OpenHistoryAt uses the point to tell whether a row
    // was hit.
    g.events.OnMouseUp = [this](int, int, int x, int y) { mouseUp_ = {x, y}; };
    g.events.OnDblClick = [this, grid, focus] {
        focus();
        OpenHistoryAt(*grid);
    };
    g.events.OnKeyPress = [this](int16_t& key) {
        // Enter exports in every edition but Ulvan, and Esc closes the window unless a query is
        // running. Setting the key to 0 marks both as used, so that they are not handled once more
        // as ordinary input.
        if (key == 13) {
            key = 0;
            if (!session::IsEdition(Edition::Ulvan)) {
                cmdExport_Click();
            }
        } else if (key == 27) {
            key = 0;
            if (!querying()) {
                Close();
            }
        }
    };
    g.events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        // A locked box stands for an investor user, whose ID is taken from the session instead of
        // from the text.
        const QString investor = edtInvestorID_->isEnabled() ? edtInvestorID_->text().trimmed()
                                                             : session::Session().OwnInvestorId;
        mdlMain::SetPrintProperties(area, kind, QStringLiteral("SERVER ORDER BOOK"),
                                    QStringLiteral("Investor ID :") + investor,
                                    mdlMain::PrintDateTimeLine());
    };
}

// Cancels the current order. Two messages go out: the order record under the investor order topic,
// then the cancel request whose topic depends on the segment and board. The result of the second
// decides the message and whether Cancel stays enabled.
void InvestorOrdBookBase::cmdCancel_Click() {
    if (spread_) {
        CancelSpread();
        return;
    }
    err::Guard(QStringLiteral("frminvestorordbook.cmdcancel_Click"), [&] {
        grid::DataGrid& g = ActiveGrid();
        if (g.table().recordCount() == 0 || g.table().recNo() < 0) {
            return;
        }
        const RowField row = [this](const char* n) { return RowValue(n); };
        rec::OrderCancelRec& cancel = FillInvestorCancel(row, cmbProduct_->Text());
        const QString status = RowValue("Status").trimmed().toUpper();
        // The status is checked again here although FixControls has already set the button by it:
        // the record may have changed since. The comparison ignores case and surrounding blanks,
        // so " Pending " passes.
        if (status != QLatin1String("PENDING") && status != QLatin1String("PARTIALLY EXECUTED") &&
            status != QLatin1String("REQUESTED")) {
            return;
        }
        const QString symbol = CancelSymbolText(row, cmbExchange_->Text(), split_);
        rec::InvestorOrderRec& order = FillInvestorOrder(row, symbol, 0);
        // An investor user who may not trade at the moment is stopped before the first message
        // goes out.
        if (session::Session().InvestorLogin && !startup::TransactionAllowed(false)) {
            return;
        }
        const QString product = RowValue("Product");
        const char* topic = InvestorOrderTopic(product, RowValue("Symbol"));
        mdlMainGenericCode::Send(hWnd(), topic, &order, sizeof order);
        // Wrapped in a string_view so that the characters are compared; comparing the two pointers
        // would depend on where the literals are stored.
        const bool equity = std::string_view(topic) == "EQORMOINVRQ";
        Log((equity ? QStringLiteral("UI EQUITY Investor OrderCancel Request ....")
                    : QStringLiteral("UI EQUITY Investor OrderCancel Request ...")) +
            RowValue("Investor ID"));
        const QString board = RowValue("Board");
        int32_t sent = 0;
        if (!equity) {
            sent = mdlMainGenericCode::Send(hWnd(), "DRORCARQ", &cancel, sizeof cancel);
        } else if (board == QLatin1String("Normal") || board == QLatin1String("Spot")) {
            sent = mdlMainGenericCode::Send(hWnd(), "EQORCARQ", &cancel, sizeof cancel);
        } else {
            // For an equity order on any other board the request is sent in the name of the
            // dealer's order book when that window can be found, and of this window otherwise.
            forms::FormBase* dealer = modules::FormNamed(QStringLiteral("frmEQOrdBook"));
            sent = mdlMainGenericCode::Send(dealer != nullptr ? dealer->hWnd() : hWnd(), "PMORCARQ",
                                            &cancel, sizeof cancel);
        }
        // Only a request the bus took is reported as sent, and only then is Cancel spent.
        messagecentre::RespLogMessages(CancelMessage(row, sent == 0), 4);
        cmdCancel_->setEnabled(sent != 0);
    });
}

// Hands the current order to the entry window for modification, or a returned order for entry
// again. First the checks, which leave everything untouched when they fail; then both shared
// records, the entry context c and the modify context m, are filled from the row; at last the
// ticket takes them over. The order must be kept, because the ticket reads what was stored before.
void InvestorOrdBookBase::HandOver(bool returned) {
    grid::DataGrid& g = ActiveGrid();
    // A guard that cannot be read ends the handler: going on could open an order that is not
    // modifiable with another order's values.
    QString board;
    QString exchange;
    try {
        if (g.table().recordCount() == 0 || g.table().recNo() < 0) {
            return;
        }
        const QString s = RowValue("Status").trimmed().toUpper();
        // A returned order needs the status RETURNEDORDERS; a modification needs an order that is
        // pending or partly executed. Blanks around the status and its case do not count.
        const bool allowed =
            returned ? s == QLatin1String("RETURNEDORDERS")
                     : (s == QLatin1String("PENDING") || s == QLatin1String("PARTIALLY EXECUTED"));
        if (!allowed) {
            return;
        }
        board = spread_ ? QString() : RowValue("Board").trimmed();
        exchange = RowValue("Exch.");
    } catch (...) {
        return;
    }
    const bool special = !spread_ && SpecialBoard(board);
    // The book shows the user's orders of every segment; a modify is for a segment the window
    // takes, and is refused before anything is handed over.
    if (!ModifyWindowTakes(exchange, special)) {
        return;
    }
    // Cleared first, so that no value of an earlier order survives.
    mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    {
        // The retained quantity and account belong to the dealer's entry settings, not to the
        // previous order, so they are saved around the clearing.
        const int32_t keptQty = c.RetainedEquityQty;
        const QString keptAccount = c.RetainedAccount;
        c = mdlMain::OrderEntryContextRecord{};
        c.RetainedEquityQty = keptQty;
        c.RetainedAccount = keptAccount;
    }
    mdlMain::OrderModifyContextRecord& m = mdlMain::OrderModifyContext();
    m = mdlMain::OrderModifyContextRecord{};
    // A spread row lacks the single orders' columns: those read empty.
    const RowField row =
        spread_ ? SpreadRow() : RowField([this](const char* n) { return RowValue(n); });
    QString symbol;
    Step([&] {
        // The series is appended in brackets when there is one: symbol "ABC" with series "EQ"
        // becomes "ABC (EQ)", with a blank series it stays "ABC". The spread book takes its
        // contract ID as the symbol.
        symbol = row(spread_ ? "Contract ID" : "Symbol");
        const QString series = row("Series");
        if (!series.trimmed().isEmpty()) {
            symbol += QStringLiteral(" (") + series + QLatin1Char(')');
        }
        c.Series = series;
    });
    Step([&] { c.Exchange = m.Exchange = row("Exch."); });
    Step([&] { c.Product = m.Product = row("Product"); });
    c.Symbol = m.SymbolText = symbol;
    Step([&] { c.OrderType = m.OrderType = row("Ord.Type"); });
    Step([&] { c.SettlementType = m.Segment = row("Segment"); });
    Step([&] { c.TotalQty = WholeOf(row("Tot.Qty")); });
    Step([&] { c.Price = m.Price = PriceOf(row("Price")); });
    Step([&] { c.Validity = m.FillType = row("Fill Type"); });
    Step([&] {
        c.ValidityDate = m.ValidityDate =
            QString::number(modStrings::DateToNumber(row("Validity Date")));
    });
    Step([&] { c.TriggerPrice = m.TriggerPrice = PriceOf(row("Trigger Price")); });
    Step([&] { c.ProtectPercent = m.Percentage = vb::Val(row("Price Prot%")); });
    Step([&] { c.PendingQty = m.PendingQty = WholeOf(row("Pend.Qty")); });
    Step([&] { c.InvestorId = m.InvestorID = row("Investor ID"); });
    Step([&] { m.ExecQty = WholeOf(row("Exec.Qty")); });
    Step([&] { m.OrderRefNo = row("OrderRefNo"); });
    Step([&] { c.Side = m.Side = row("B/S"); });
    Step([&] { c.DisclosedQty = m.SecondQty = WholeOf(row("Disclosed Qty")); });
    Step([&] { c.MinQty = m.MinQty = WholeOf(row("MinQty")); });
    Step([&] { c.Custodian = m.SettlorID = row("Settlor ID"); });
    m.LastModDate = QStringLiteral("0");
    m.BookTimestamp = QStringLiteral("0");
    Step([&] {
        const QString r = row("Reference ID");
        // An empty reference is stored as a single blank, not as an empty string.
        m.ReferenceID = r.isEmpty() ? QStringLiteral(" ") : r;
    });
    Step([&] { c.Board = m.BoardCode = mdlGenericCodes::GetBoardCode(board); });
    HandOverReferences(m, c);
    const QString prefix =
        returned ? QStringLiteral("INVORDBOOKRET") : QStringLiteral("INVORDBOOK");
    // The mode tells the entry side where the order came from. There are four: INVORDBOOK,
    // INVORDBOOKRET for a returned order, and both with ODD_ in front for a special board.
    c.Mode = special ? QStringLiteral("ODD_") + prefix : prefix;
    mdlMain::SetModifySource(c.Mode);
    if (spread_) {
        Step([&] { FillInvestorOrder(SpreadRow(), symbol, Today()); });
    } else if (!returned && !special) {
        Step([&] {
            const auto& names = refdata::MarketDisplayNames();
            const QString exchange = cmbExchange_->Text();
            // The record's symbol carries a suffix that the ticket's does not. On the first of the
            // two exchanges "ABC (EQ)" becomes "ABC (EQ)-NR"; on the second the board code follows
            // the dash. The second name may be empty, and the test keeps it from matching an empty
            // exchange box.
            QString recordSymbol = symbol;
            if (exchange == names.RixFirst) {
                recordSymbol += QStringLiteral("-NR");
            } else if (!names.RixSecond.isEmpty() && exchange == names.RixSecond) {
                recordSymbol += QLatin1Char('-') + m.BoardCode;
            }
            const RowField row = [this](const char* n) { return RowValue(n); };
            FillInvestorOrder(row, recordSymbol, Today());
        });
    }
    const QString ticketName =
        special ? QStringLiteral("frmEQOddLotOrderEntry") : QStringLiteral("frmEQOrderEntry");
    mdlMain::OrderTicket* ticket = modules::Entry().Ticket(special);
    if (ticket == nullptr) {
        Log(QStringLiteral("%1: %2 is not in this build; the order opens nothing")
                .arg(name(), ticketName));
        return;
    }
    bool taken = true;
    // The ticket reads the contexts filled above, so this must not move up. It reports false when
    // it refuses the order.
    Step([&] { taken = mdlMain::ApplyOrderEntryDefaults(*ticket); });
    if (!taken) {
        // Refused: no modification is under way.
        mdlMain::SetModifySource(QStringLiteral("DEFAULT"));
        return;
    }
    if (spread_ && symbol.contains(QLatin1String("-SPD"))) {
        // The side chooser of a spread contract takes both legs, and the side as the ticket's
        // order button names it: the row's "BUY" itself would show a bought spread's legs the
        // other way round.
        Step([&] {
            if (forms::FormBase* chooser = modules::FormNamed(QStringLiteral("frmEQSpreadEntry"))) {
                forms::Expect<frmEQSpreadEntry>(*chooser).SetSPDSymbol(
                    RowValue("Symbol1") + QLatin1Char('|') + RowValue("Symbol2"),
                    frmEQSpreadEntry::VerbOfSide(RowValue("B/S")));
                chooser->Hide();
                chooser->Show();
                // Shown again, the strip's frame took the keyboard, which its form never
                // hears: the keys go back to the ticket's quantity, where the ticket put them.
                modules::Entry().FocusEntryQuantity();
            }
        });
    }
    // Reached only when a ticket has taken the order. The menus are locked and Modify is disabled,
    // so that the same order is not handed over a second time while it is being edited.
    Step([&] { mdlMain::DisableMainMenus(); });
    CmdModify_->setEnabled(false);
}

void InvestorOrdBookBase::CmdModify_Click() {
    HandOver(false);
}

void InvestorOrdBookBase::cmdReturnedOrds_Click() {
    HandOver(true);
}

void InvestorOrdBookBase::cmdHistroy_Click() {
    OpenHistoryAt(ActiveGrid());
}

// Opens the history of the current order, for the button and for a double click in a grid. It
// takes the row values through RowValue, that is from ActiveGrid, so the double click handler
// records its side first.
void InvestorOrdBookBase::OpenHistoryAt(grid::DataGrid& g) {
    err::Guard(
        spread_ ? QStringLiteral("frmInvesterSpdQuery.grdThis_OnDblClick")
                : QStringLiteral("frminvestorordbook.grdThis_OnDblClick"),
        [&] {
            // A double click does not go through the button, so the button's state has to be
            // tested here.
            if (!cmdHistroy_->isEnabled()) {
                return;
            }
            // The last mouse release must have been on a row: a double click on the header or the
            // empty part below the rows opens nothing.
            if (g.rowAt(mouseUp_) < 0) {
                return;
            }
            if (g.table().recordCount() == 0) {
                prompt::MsgBox(
                    QStringLiteral("Invalid request. No Record is selected to seed history."),
                    prompt::vbCritical | prompt::vbOKCancel);
                return;
            }
            if (g.table().recNo() < 0) {
                return;
            }
            if (spread_) {
                OpenSpreadHistory(g);
                return;
            }
            const QString product = RowValue("Product").trimmed();
            const QString code =
                mdlEnum::GetInstrumentTypeCode(mdlEnum::GetInstrumentTypeIndexByName(product));
            // An instrument code that is not a whole number raises a type mismatch, which ends the
            // handler within the Guard before a history is asked for: "2" goes on, an empty code
            // does not.
            bool numeric = false;
            code.trimmed().toInt(&numeric);
            if (!numeric) {
                err::Raise(13, QStringLiteral("Type mismatch"));
            }
            OpenOrderHistory(product, RowValue("OrderRefNo"), RowValue("ExchRefNo."),
                             RowValue("Investor ID"), RowValue("Symbol"), this);
            if (Visible()) {
                g.setFocus(Qt::OtherFocusReason);
            }
        });
}

grid::DataGrid& InvestorOrdBookBase::BothSides() {
    // The hidden grid takes the buy rows and then the sell rows.
    grid::DataGrid& all = *grids_[2];
    // Emptied at each call, so a second print or export does not repeat the rows of the first, and
    // rows written by CallResponse are replaced.
    all.table().close();
    all.table().open();
    grid::MemTable& to = all.table();
    for (size_t side = 0; side < 2; ++side) {
        const grid::DataGrid& from = *grids_[side];
        for (int row = 0; row < from.table().recordCount(); ++row) {
            to.append();
            // Copies field by field under the field's name, not its position. The grids were given
            // the same columns in PrepareMemoryData, so each name exists on both sides.
            for (const grid::FieldDef& f : from.table().fields()) {
                to.setFieldByName(f.name, from.valueAt(row, f.name));
            }
            to.post();
        }
    }
    return all;
}

void InvestorOrdBookBase::cmdExport_Click() {
    // The split view exports the buy and sell rows as one list, whichever grid the dealer was last
    // in.
    err::GuardSilent(QStringLiteral("frminvestorordbook.cmdExport_Click"),
                     [&] { Export(split_ ? BothSides() : *grids_.front()); });
}

void InvestorOrdBookBase::cmd_print_Click() {
    err::Guard(QStringLiteral("frminvestorordbook.cmd_print_Click"),
               [&] { Print(split_ ? BothSides() : *grids_.front()); });
}

void InvestorOrdBookBase::cmdShowFilter_Click() {
    err::Guard(QStringLiteral("frminvestorordbook.cmdShowFilter_Click"), [&] {
        // The button's text is the state: "Show &Filter" means the filter is off. Whoever changes
        // the caption or switches the filter elsewhere must keep the two in step, as BeforeUnLoad
        // does.
        const bool on = cmdShowFilter_->text() == QStringLiteral("Show &Filter");
        for (grid::DataGrid* g : grids_) {
            g->setFilterActive(on);
            if (on) {
                for (const char* n : kNoFilter) {
                    const int c = g->columnByField(QString::fromLatin1(n));
                    if (c >= 0) {
                        grid::GridColumn column = g->column(c);
                        column.noFilterDropDown = true;
                        g->setColumn(c, column);
                    }
                }
            }
            g->table().refresh();
        }
        cmdShowFilter_->setText(on ? QStringLiteral("Hide &Filter")
                                   : QStringLiteral("Show &Filter"));
    });
}

// Refills the products for the exchange now selected. The spread book then drops the equity
// product, which has no spread contracts in it.
void InvestorOrdBookBase::cmbExchange_Click() {
    err::Guard(QStringLiteral("frminvestorordbook.cmbExchange_Click"), [&] {
        mdlGenericCodes::AddQueryProduct(*cmbProduct_, *cmbExchange_);
        if (spread_) {
            mdlGenericCodes::RemoveEquityProduct(*cmbExchange_, *cmbProduct_);
        }
    });
}

void InvestorOrdBookBase::GreyRowButtons() {
    for (QPushButton* b : {cmdCancel_, CmdModify_, cmdExport_, cmdHistroy_, cmd_print_}) {
        b->setEnabled(false);
    }
}

// Returns the window to the state of a fresh opening, since a closed window is only hidden.
// Filters, rows, dates, caption and products are reset, so the next user of the window does not
// find the last query's orders.
void InvestorOrdBookBase::BeforeUnLoad() {
    cmdShowFilter_->setText(QStringLiteral("Show &Filter"));
    for (grid::DataGrid* g : grids_) {
        g->clearFilter();
        g->setFilterActive(false);
        g->table().close();
        g->table().open();
    }
    // The grids are empty now: nothing for the row buttons until the next query's rows.
    GreyRowButtons();
    grids_.front()->closeCustomizeWindow();
    dtpicStartDate_->setDate(QDate::currentDate());
    dtpicEndDate_->setDate(QDate::currentDate());
    setCaption(Title(true));
    blFirstRow_ = true;
    cmbExchange_Click();
    // A locked box keeps the investor's own ID.
    if (split_ && edtInvestorID_->isEnabled()) {
        edtInvestorID_->clear();
    }
}

void InvestorOrdBookBase::Close() {
    cmd_print_->setEnabled(false);
    unloadForm(forms::UnloadMode::ControlMenu);
}

void InvestorOrdBookBase::cmdClose_Click() {
    err::Guard(QStringLiteral("frminvestorordbook.cmdClose_Click"), [&] {
        // The focus is moved to the first usable filter control before the window is hidden, so
        // that the next opening starts there and not on the Close button.
        if (edtInvestorID_->isEnabled()) {
            edtInvestorID_->setFocus(Qt::OtherFocusReason);
        } else {
            cmbExchange_->setFocus(Qt::OtherFocusReason);
        }
        Close();
    });
}

void InvestorOrdBookBase::Activate() {
    err::Guard(QStringLiteral("frminvestorordbook.Form_Activate"), [&] {
        // Closed, the window stays loaded: opened in a later session, its exchanges and
        // products are the user's of now, and the status and board the last user chose are
        // gone: the lists stand as at the first opening.
        if (listsSerial_ != session::Session().LogonSerial) {
            FillExchanges();
            cmbStatus_->setCurrentIndex(cmbStatus_->count() > 0 ? 0 : -1);
            // The board box is filled in the Ulvan edition only. An empty box fails this test; a
            // filled one holds kAllBoards + 1 rows, the last of which stands for all boards.
            if (CmbBoards_->count() > kAllBoards) {
                CmbBoards_->setCurrentIndex(kAllBoards);
            }
        }
        // The spread book's caption names the investor of its last answer; only the order
        // books take their plain title back at each activation.
        if (!spread_) {
            setCaption(Title(true));
        }
        lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
        edtInvestorID_->ApplyUserType();
        // His box locked, the exchange box takes the keys (and shows his name).
        edtInvestorID_->GiveKeysPastLock(*widget(), *cmbExchange_, OpenedAnew());
        // Comes after the plain title set above, which would otherwise remove the investor's ID
        // from the caption.
        if (session::Session().InvestorLogin) {
            setCaption(Title(true) + QStringLiteral(" ( ") + session::Session().OwnInvestorId +
                       QStringLiteral(" )"));
        }
        // An activation that reaches a window already hidden (its close under way) does not
        // count it open again.
        if (Visible()) {
            blIsShown = true;
        }
        // The single book is never narrower than its filter panel; the split view keeps the
        // width it has.
        if (!split_) {
            WidenToPanel();
        }
    });
}

void InvestorOrdBookBase::WidenToPanel() {
    // Example: a panel that wants 900 pixels gives 908. A book 800 wide inside a frame of 816 then
    // gets a frame of 816 + 908 - 800 = 924, which adds the missing 108. A book that is already
    // wide enough is left alone, so this never narrows a window.
    const int least = panel_->sizeHint().width() + 8;
    if (width() < least) {
        // The frame grows with it: a framed window's client follows its frame.
        QWidget* window = container();
        window->resize(window->width() + least - width(), window->height());
    }
}

// Turns a close into a hide, so the object, its handlers and its columns last for the next
// opening. The exception is the end of the program, where the unload goes through without a
// question.
void InvestorOrdBookBase::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    blIsShown = false;
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        return;
    }
    const int e = session::Session().Edition;
    const QString what = spread_ ? QStringLiteral("Investor Spread Order Book")
                         : e == Edition::Mbrtl && split_ ? QStringLiteral("Query Blotter")
                         : e == Edition::Mbrtl           ? QStringLiteral("Query - Blotter")
                         : e == Edition::Ulvan           ? QStringLiteral("Server Order Book")
                                                         : QStringLiteral("Investor Order Book");
    const QString path = session::ConfigFilePath(spread_  ? QStringLiteral("invspdordbk")
                                                 : split_ ? QStringLiteral("invordbk_S")
                                                          : QStringLiteral("invordbk"));
    // Asked before BeforeUnLoad, which clears the filters and closes the customize window, so that
    // the layout is still the one the dealer sees.
    AskSaveLayout(
        QStringLiteral("Do you want to save the current layout of the ") + what + QLatin1Char('?'),
        QStringLiteral("Save ") + what + QStringLiteral(" Layout?"), grids_, path);
    LayoutChanged = false;
    BeforeUnLoad();
    cmd_print_->setEnabled(false);
    Hide();
    // Tells the caller not to destroy the window, which is hidden by now.
    cancel = true;
}

void InvestorOrdBookBase::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        // As with Esc in a grid, the key is used up but closes nothing while a query runs.
        if (!querying()) {
            Close();
        }
    }
}

void InvestorOrdBookBase::resizeEvent(QResizeEvent* event) {
    BookWindow::resizeEvent(event);
    LayoutChanged = false;
}

// Receives the end of a query, which may belong to another book, and decides whether this window's
// wait is over. When it is, Refresh is given back first, because FixControls does nothing before
// that.
void InvestorOrdBookBase::QueryWaitEnded(notification::QueryEnding& end) {
    // The order query ends the book in use and, when it is one query's end, the spread book
    // while it is shown; the spread query the spread book.
    bool ends = false;
    bool buttons = true;
    if (end.kind == notification::kInvestorOrderBook) {
        // An order book reacts only when the ending is for its own view, split or single.
        ends = spread_ ? !end.refreshAll && isLoaded() && Visible() : split_ == end.split;
    } else if (end.kind == notification::kInvestorSpreadBook && spread_) {
        ends = true;
        // When the spread query ends as part of a refresh of everything, only the buttons handled
        // by GiveBackButtons come back and the rest are left as they are.
        buttons = !end.refreshAll;
    }
    if (!ends) {
        return;
    }
    modules::GiveBackButtons(*this, *cmdrefresh_);
    if (!buttons) {
        return;
    }
    // The Close button is missing from the spread book's list because its Refresh never disabled
    // it.
    if (spread_) {
        modules::EnableButtons({cmdExport_, cmdShowFilter_, Command1_});
    } else {
        modules::EnableButtons({cmdExport_, cmdClose_, cmdShowFilter_, Command1_});
    }
    FixControls();
}

}  // namespace books
