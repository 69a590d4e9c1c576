/*
 * Shows one investor's equity margins in a banded grid, with a margin view and a short-sell view
 * over the same rows. A Refresh empties the grid, marks a margin query as pending, holds the
 * buttons and sends the request; the rows then come one by one through CallResponse, and
 * QueryWaitEnded gives the buttons back. The disabled Refresh button is the sign that this window
 * waits, and the key handler, the timer and the query end read it. Two flags, for the view and for
 * the visible filter, decide together whether the grid filters. Escape and the close box empty the
 * window before its next use.
 */
#include "margins/frmEquityMargins.h"
#include "margins/MarginSubscriptions.h"

#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/ClientWindow.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbFormat.h"
#include "margins/frmFnoMarginCons.h"
#include "pelk/records/queries.h"
#include "positions/PositionShared.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/StatementRows.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace {

namespace rec = pelk::records;
using books::ColumnDef;
using grid::FieldKind;

// Registration, constructor and the lookup in OpenEquityMargins use the same name; with two
// spellings the menu command would find no window and quietly do nothing.
const QString kForm = QStringLiteral("frmEquityMargins");
constexpr int32_t kProductDelivery = 3;

// The main window's menu command (Ctrl+F8): the window to the front, the focus to the investor
// box (to Refresh for an investor user, whose box is locked).
void OpenEquityMargins() {
    // The lookup gives a general form, so the cast also turns a form of another type into null,
    // and the command then does nothing.
    auto* w = dynamic_cast<frmEquityMargins*>(modules::FormNamed(kForm));
    if (w == nullptr) {
        return;
    }
    w->Show();
    if (forms::FormRegistry::ActiveForm() == w) {
        w->Hide();
        w->Show();
    }
    w->raiseStep();
    if (w->cmbInvestorID()->isEnabled()) {
        const auto& d = mdlMain::OrderEntryDefaults();
        // Either setting at 1 fills the box with the shared retained code, which a Refresh
        // rewrites. With neither, the box is emptied, so that an ID from earlier use does not stay
        // in it.
        const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
        w->cmbInvestorID()->setText(retain ? mdlMain::retainedAccountCode() : QString());
        w->cmbInvestorID()->list().hide();
        w->cmbInvestorID()->setFocus();
    } else {
        w->cmdrefresh().setFocus();
    }
}

}  // namespace

namespace pelkui_margins {

void RegisterFrmEquityMargins() {
    // Query ends and margin-detail rows reach the window through the two row entries. The menu
    // item is named three times because its command, its place in the workspace and its segment
    // are registered separately.
    modules::RegisterWindow<frmEquityMargins>(kForm)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmEquityMargins::QueryWaitEnded)
        .row(notification::rows::UIEQMARDETP(), &frmEquityMargins::CallResponse)
        .procedure(modules::MenuItemProcedure(menus::mniEquityMargins),
                   std::function<void()>(OpenEquityMargins))
        .workspace(menus::mniEquityMargins, modules::Placement::Single)
        .segmentItem(modules::Segment::Equity, menus::mniEquityMargins);
}

}  // namespace pelkui_margins

namespace {

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// Fields in the order a row is written; the bands hold the columns as the table below says.
struct Band {
    const char* name;
    const char* caption;
    bool visible;
};
// The position in this table is the band's number, and Column::band, Activate and SetView rely on
// it: 5 is Under Settlement, 6 is Under Auction. A band inserted in the middle would shift the
// numbers in all three places.
constexpr Band kBands[] = {
    {"TreeListBand3", "Stock Information", true},
    {"TreeListBand4", "Buy Trade Position", true},
    {"TreeListBand6", "Sell Trade Position", true},
    {"TreeListBand7", "Buy Pending Order Position", true},
    {"TreeListBand8", "Sell Pending Order Position", true},
    {"TreeListBand9", "Under Settlement", false},
    {"TreeListBand11", "Under Auction", false},
    {"TreeListBand12", "Margin Information", true},
};

// One field of a row. A quantity field is built as Int32 and any other as text; quantity and
// amount fields both get a footer summary, so Exch, which has neither flag, gets none.
struct Column {
    const char* field;
    const char* caption;
    int band;  // -1: no column
    bool quantity;
    bool amount;
    bool visible;
    int width;
};
// The order here is the grid's column order, since BuildGrid sets caption, footer and band by this
// index. UNIQ has band -1: it is a field of the table that holds the row key and is never shown.
// Captions repeat between bands, as Buy Qty does for BQty and BOQty, so the field name is what
// tells two columns apart.
constexpr Column kColumns[] = {
    {"UNIQ", "UNIQ", -1, false, false, false, 0},
    {"Exch", "Exch", 0, false, false, true, 35},
    {"Symbol", "Symbol", 0, false, false, true, 80},
    {"Series", "Series", 0, false, false, true, 25},
    {"ScripGroup", "ScripGroup", 0, false, false, true, 64},
    {"Segment", "Segment", 0, false, false, true, 64},
    {"BQty", "Buy Qty", 1, true, false, true, 64},
    {"BValue", "Buy Value", 1, false, true, true, 78},
    {"SQty", "Sell Qty", 2, true, false, true, 64},
    {"SValue", "Sell Value", 2, false, true, true, 78},
    {"SSQty", "SSQty", 2, true, false, true, 64},
    {"BOQty", "Buy Qty", 3, true, false, true, 64},
    {"BOValue", "Buy Value", 3, false, true, true, 78},
    {"SOQty", "Sell Qty", 4, true, false, true, 64},
    {"SOValue", "Sell Value", 4, false, true, true, 78},
    {"SSOQty", "SSQty", 4, true, false, true, 64},
    {"USQty", "Qty", 5, true, false, true, 64},
    {"USValue", "Value", 5, false, true, false, 78},
    {"USMargin", "Margin Held", 5, false, true, true, 78},
    {"UAQty", "Qty", 6, true, false, true, 64},
    {"UAValue", "Value", 6, false, true, true, 78},
    {"UAMargin", "Margin Held", 6, false, true, true, 78},
    {"MHeld", "Margin Held", 7, false, true, true, 78},
    {"MCredits", "Margin Credits", 7, false, true, true, 78},
    {"SSMHeld", "SS Margins", 7, false, true, false, 110},
};

// The product name of a row; "ALL" is shown as the delivery product it stands for.
QString SegmentName(int32_t product) {
    const QString name = mdlEnum::GetProductName(product);
    return name == QLatin1String("ALL") ? QStringLiteral("DELIVERY") : name;
}

}  // namespace

namespace margins {

// Trimming and upper-casing bring two spellings of a symbol to one key: " abc " with product 3 and
// exchange 1 gives "ABC31".
QString MarginRowKey(const QString& serverSymbol, int32_t product, int32_t exchange) {
    return serverSymbol.trimmed().toUpper() + QString::number(product) + QString::number(exchange);
}

QString MarginAmount(const QString& amount) {
    bool ok = false;
    const double value = amount.trimmed().toDouble(&ok);
    return ok ? vb::Format(value, u"##,###,##0.00") : amount;
}

}  // namespace margins

// The controls, the grid and its columns are complete before InitSubscribes asks for rows at the
// very end, because CallResponse writes straight into the grid. The controls are held as plain
// pointers and belong to their Qt parents, so nothing here deletes them.
frmEquityMargins::frmEquityMargins() : books::BookWindow(kForm, QStringLiteral("MARGIN BOOK")) {
    setCaption(QStringLiteral("Equity Margins"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto* Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* bar = new QHBoxLayout(Frame1);
    bar->setContentsMargins(4, 4, 4, 4);
    lblInvestorID_ = new QLabel(QStringLiteral("InvestorID"), Frame1);
    lblInvestorID_->setObjectName(QStringLiteral("lblInvestorID"));
    books::InvestorIdBoxOptions options;
    options.kind = books::InvestorIdBoxOptions::Kind::Filtered;
    options.nameCaption = QStringLiteral("Investor Name");
    investor_ = new books::InvestorIdBox(Frame1, options);
    investor_->setObjectName(QStringLiteral("cmbInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvID"));
    investor_->setFixedWidth(110);
    lblInvestName_ = new QLabel(QStringLiteral("Investor Name"), Frame1);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    lbltxtInvName_ = new QLabel(Frame1);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    lbltxtInvName_->setMinimumWidth(160);
    investor_->setNameLabels(lblInvestName_, lbltxtInvName_);
    cmdrefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("Refresh"));
    cmdShortSell_ = Button(QStringLiteral("cmdShortSell"), QStringLiteral("View Short Sell"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show Filter"));
    cmdCustomize_ = Button(QStringLiteral("cmdCustomize"), QStringLiteral("Customize"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("Export"));
    cmdprint_ = Button(QStringLiteral("cmdPrint"), QString());
    cmdprint_->setObjectName(QStringLiteral("cmdprint"));
    // Nothing to print until rows come: off at load as after Esc and the log-off's reset.
    cmdprint_->setEnabled(false);
    investor_->setFocusTarget(cmdrefresh_);
    for (QWidget* w : std::initializer_list<QWidget*>{lblInvestorID_, investor_, lblInvestName_,
                                                      lbltxtInvName_, cmdrefresh_}) {
        bar->addWidget(w);
    }
    bar->addStretch(1);
    // The view and action buttons on a line of their own, so that a narrow screen shows them.
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(4, 0, 4, 4);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdShortSell_, cmdShowFilter_, cmdCustomize_,
                                                      cmdExport_, cmdprint_}) {
        buttons->addWidget(w);
    }
    buttons->addStretch(1);
    outer->addWidget(Frame1);
    outer->addLayout(buttons);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdEqMargin"));
    // The window's size sets the grid's height: a grid's own row-count hint would hold the
    // window taller than its scaled size on a small screen.
    grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    outer->addWidget(grid_, 1);
    BuildGrid();
    WireGrid(*grid_);
    // The table can change while the focus is elsewhere, so the buttons are brought in line with
    // its rows when the grid is entered.
    grid_->events.GotFocus = [this] { fixcontrol(); };
    grid_->events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        mdlMain::SetPrintProperties(area, kind, QStringLiteral("MARGIN BOOK"), PrintInvestorLine(),
                                    mdlMain::PrintDateTimeLine());
    };
    grid_->events.OnFilterChanged = [this] { grid_->table().refresh(); };
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            // The grid gets the key first. It clears it and passes a copy to KeyPress, so Escape
            // in the grid closes the window like Escape elsewhere and is not handled a second
            // time.
            key = 0;
            int16_t escape = 27;
            KeyPress(escape);
        }
    };

    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdShortSell_, &QPushButton::clicked, this, [this] { cmdShortSell_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(cmdCustomize_, &QPushButton::clicked, this, [this] { Customize(*grid_); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { Export(*grid_); });
    connect(cmdprint_, &QPushButton::clicked, this, [this] { Print(*grid_); });
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        // The timer is not stopped when an answer arrives. A late tick then finds Refresh enabled
        // again and leaves the query state alone.
        if (!cmdrefresh_->isEnabled()) {
            notification::ReleaseQueryKind(notification::kMargins);
        }
    });
    resize(933, 271);
    InitSubscribes();
}

// Works in three passes: the columns from kColumns, the bands from kBands, then captions, footers
// and the band of each column. The last pass needs the other two, since setColumnBand names a band
// by the order in which it was added.
void frmEquityMargins::BuildGrid() {
    std::vector<ColumnDef> defs;
    for (const Column& c : kColumns) {
        // A column shows only if it is marked visible and has a band, so UNIQ stays out of sight
        // whatever its own flag says.
        defs.push_back({c.field, c.quantity ? FieldKind::Int32 : FieldKind::Text, 50, c.width,
                        c.quantity || c.amount, 0, c.visible && c.band >= 0, c.band >= 0});
    }
    books::BuildGrid(*grid_, defs);
    grid_->clearBands();
    for (const Band& b : kBands) {
        grid::GridBand band;
        band.name = QString::fromLatin1(b.name);
        band.caption = QString::fromLatin1(b.caption);
        band.visible = b.visible;
        grid_->addBand(band);
    }
    for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        const Column& c = kColumns[i];
        // The column is read, changed and written back whole, which keeps the settings
        // books::BuildGrid has just made.
        grid::GridColumn column = grid_->column(i);
        column.caption = QString::fromLatin1(c.caption);
        if (c.quantity || c.amount) {
            column.summaryFooterType = 1;
            column.summaryFooterFormat =
                c.quantity ? QStringLiteral("##########") : QStringLiteral("##,###,##0.00");
        }
        grid_->setColumn(i, column);
        if (c.band >= 0) {
            grid_->setColumnBand(i, c.band);
        }
    }
}

// The printout's investor line: the user's own ID in a locked box, nothing for an investor with
// an open box, else the box's investor.
QString frmEquityMargins::PrintInvestorLine() const {
    if (!investor_->isEnabled()) {
        return QStringLiteral("Investor ID :") + session::Session().OwnInvestorId;
    }
    if (session::Session().InvestorLogin) {
        return {};
    }
    return QStringLiteral("Investor ID :") + investor_->text().trimmed();
}

QString frmEquityMargins::LayoutPath() const {
    // Load, Escape and the close box share this path, so a layout saved by either of the last two
    // is the one found at the next load.
    return session::ConfigFilePath(QStringLiteral("EQMargin"));
}

void frmEquityMargins::InitSubscribes() {
    err::Guard(QStringLiteral("frmEquityMargins.InitSubscribes"), [&] {
        // As the margin statement: when the opening asks, or when never subscribed.
        const bool asked = margins::TakeSubscribe(modules::MarginWindow::EquityMargins);
        // The marks have already been taken at this point, so they are used up even when there is
        // no notify window. A client of 0 subscribes to nothing.
        const auto client = static_cast<int32_t>(notification::NotifyWindow());
        for (const QString& topic : modules::RowTopics<frmEquityMargins>()) {
            // When the opening asked, a topic is subscribed even if it already is; otherwise only
            // a topic that is not yet subscribed is added.
            if (client != 0 &&
                (asked || !notification::MainSubscriptions::Subscribed(client, topic))) {
                notification::MainSubscriptions::Subscribe(client, topic);
            }
        }
    });
}

// A layout can have been saved in the short-sell view. The view is read back from the visibility
// of SSMHeld, which SetView shows in that view alone, and the flag and button text follow it.
// Without a saved layout the window starts in the margin view, as kColumns has SSMHeld hidden.
void frmEquityMargins::Load() {
    if (grid_->loadLayout(LayoutPath()) == grid::LayoutResult::Loaded) {
        const int ss = grid_->columnByField(QStringLiteral("SSMHeld"));
        shortSellView_ = ss >= 0 && grid_->column(ss).visible;
        cmdShortSell_->setText(shortSellView_ ? QStringLiteral("View EQMargin")
                                              : QStringLiteral("View Short Sell"));
    }
    forms::ScaleFormToScreen(*this);
    fixcontrol();
}

void frmEquityMargins::Activate() {
    err::Guard(QStringLiteral("frmEquityMargins.Form_Activate"), [&] {
        // Shown, it widens within the workspace's room until its last column shows whole.
        QTimer::singleShot(0, this, [this] {
            const std::vector<int> shown = grid_->visibleColumns();
            if (!shown.empty()) {
                books::WidenToShow(*this, *grid_, {grid_->column(shown.back()).caption});
            }
        });
        investor_->ApplyUserType();
        grid_->table().refresh();
        const int edition = session::Session().Edition;
        if (edition == Edition::Mbrtl) {
            cmdShortSell_->setText(QStringLiteral("View EQMargin"));
            // Done at each activation and not once at the start, so that columns a saved layout
            // has shown are hidden again for this edition.
            for (const char* f : {"Series", "SSQty", "SSOQty", "SSMHeld"}) {
                grid_->setColumnVisible(grid_->columnByField(QString::fromLatin1(f)), false);
            }
            // Numbers from kBands: Under Settlement and Under Auction.
            grid_->setBandVisible(5, false);
            grid_->setBandVisible(6, false);
        } else if (edition == Edition::Ulvan) {
            grid_->setColumnVisible(grid_->columnByField(QStringLiteral("Series")), false);
        }
        fixcontrol();
    });
}

// Sets the buttons from the number of records, whatever has just happened to the table. It can be
// called at any time and as often as needed: on load, on activation, on focus and after each row.
void frmEquityMargins::fixcontrol() {
    const bool rows = grid_->table().recordCount() > 0;
    for (QPushButton* b : {cmdShortSell_, cmdShowFilter_, cmdCustomize_, cmdExport_}) {
        b->setEnabled(rows);
    }
    if (rows) {
        cmdprint_->setEnabled(true);  // without rows it keeps its state (Esc puts it off)
    }
    // SetView decides which columns the short-sell view has, so Customize is off there. The test
    // must follow the loop above, which has just switched the button on.
    if (rows && shortSellView_ && !session::IsEdition(Edition::Mbrtl)) {
        cmdCustomize_->setEnabled(false);
    }
}

void frmEquityMargins::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmEquityMargins.cmdRefresh_Click"), [&] {
        // The old rows go before the ID is checked, so a Refresh with a blank box leaves an empty
        // grid behind the message and never the figures of another investor.
        grid_->table().close();
        grid_->table().open();
        // Handed over by the margin statement: the ID is taken as it is, no list to pick from.
        if (QString& handed = margins::MarginInvestorID(); !handed.isEmpty()) {
            // handed refers to the shared text itself, so clearing it uses it up: the next
            // Refresh, here or in a derivative margin window, goes by its own box again.
            investor_->setText(handed);
            investor_->list().hide();
            handed.clear();
        }
        // Comes after the handed ID is in the box, so that the name shown belongs to the investor
        // about to be queried.
        investor_->ShowName();
        const QString id = investor_->text();
        if (id.trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            if (investor_->isEnabled()) {
                investor_->setFocus();
            }
            return;
        }
        // The record lives as long as the window; PositionMargins copies it during the send.
        static std::u16string investorText;
        // The request holds a pointer into this text, so the text is assigned first. A longer ID
        // can move the buffer, and a pointer taken earlier would no longer be valid.
        investorText = id.toStdU16String();
        static rec::EquityMarginRequestRec request{};
        request = {3, 0, 3, 3, 2, investorText.data()};
        // The query is marked and Refresh held before the send. QueryWaitEnded passes over a
        // window whose Refresh is enabled, so an ending that came during the send would otherwise
        // leave the buttons held.
        notification::MarkQueryPending(notification::kMargins);
        modules::HoldForQuery(*this, *cmdrefresh_);
        setCloseButtonEnabled(false);
        Log(QStringLiteral("--------Equitymargin UI Request------"));
        const int32_t sent = mdlMainGenericCode::Send(hWnd(), "EQMARQRYQ", &request,
                                                      static_cast<int32_t>(sizeof request));
        if (positions::NobodyAnswers(sent)) {
            // Nothing will end this query: the window is given back at once.
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  Equity Margin Query Not Sent - the margin service is "
                               "not available"),
                4);
            notification::QueryEnd(notification::kMargins);
        } else {
            // QTimer counts milliseconds: 30 seconds are 30000. Starting a timer that still runs
            // begins the wait anew, so what is left of an earlier query's time cannot cut this one
            // short.
            timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
        }
        // The investor the next query window starts with.
        const auto& d = mdlMain::OrderEntryDefaults();
        // With RetainAccountCode at 1 the queried ID is kept. With RetainAccountCode 0 and
        // RetainOfficeId 1 the office ID is kept instead, and with both at 0 the code is emptied.
        // This runs whether or not the query could be sent.
        mdlMain::retainedAccountCode() = d.RetainAccountCode == 1 ? id.trimmed()
                                         : d.RetainAccountCode != 0 || d.RetainOfficeId != 0
                                             ? d.OfficeId.trimmed()
                                             : QString();
    });
}

// Takes one row of the answer. ensureLoaded comes first, so that the saved layout and the view it
// implies are in place before anything is written.
void frmEquityMargins::CallResponse(const notification::EquityMarginItem& item) {
    err::Guard(QStringLiteral("frmEquityMargins.CallResponse"), [&] {
        ensureLoaded();
        Log(QStringLiteral("--------Equitymargin UI Response------"));
        using R = rec::EquityMarginRowRec;
        const R& r = item.raw;
        const QString series = item.text(&R::Series);
        // Amounts are stored as formatted text, in line with the Text kind their columns were
        // built with; quantities go in as integers.
        const auto amount = [&](char16_t* R::*field) {
            return QVariant(margins::MarginAmount(item.text(field)));
        };
        // Segment carries the product code here: it is the product part of the key and the number
        // SegmentName looks up.
        const QString key = margins::MarginRowKey(item.text(&R::UniqueKey), r.Segment, r.Exchange);
        // The names must match the fields of kColumns one for one. A field added to one list needs
        // its partner in the other, or its column stays without a value.
        const books::RowValues values = {
            {QStringLiteral("UNIQ"), key},
            {QStringLiteral("Exch"), mdlEnum::GetExchangeName(r.Exchange)},
            {QStringLiteral("Symbol"), item.text(&R::Symbol)},
            {QStringLiteral("Series"), series},
            {QStringLiteral("ScripGroup"), series},
            {QStringLiteral("Segment"), SegmentName(r.Segment)},
            {QStringLiteral("BQty"), r.BuyQty},
            {QStringLiteral("BValue"), amount(&R::BuyValue)},
            {QStringLiteral("SQty"), r.SellQty},
            {QStringLiteral("SValue"), amount(&R::SellValue)},
            {QStringLiteral("SSQty"), r.ShortSellQty},
            {QStringLiteral("BOQty"), r.BuyOrderQty},
            {QStringLiteral("BOValue"), amount(&R::BuyOrderValue)},
            {QStringLiteral("SOQty"), r.SellOrderQty},
            {QStringLiteral("SOValue"), amount(&R::SellOrderValue)},
            {QStringLiteral("SSOQty"), r.ShortSellOrderQty},
            {QStringLiteral("USQty"), r.UnsettledQty},
            {QStringLiteral("USValue"), amount(&R::UnsettledValue)},
            {QStringLiteral("USMargin"), amount(&R::UnsettledMargin)},
            {QStringLiteral("UAQty"), r.AuctionQty},
            {QStringLiteral("UAValue"), amount(&R::AuctionValue)},
            {QStringLiteral("UAMargin"), amount(&R::AuctionMargin)},
            {QStringLiteral("MHeld"), amount(&R::MarginHeld)},
            {QStringLiteral("MCredits"), amount(&R::MarginCredits)},
            {QStringLiteral("SSMHeld"), amount(&R::ShortSellMarginHeld)},
        };
        books::WriteRow(grid_->table(), QStringLiteral("UNIQ"), key, values);
        // It is the first row that turns the buttons on; for the later ones the state is merely
        // confirmed.
        fixcontrol();
    });
}

// The short-sell view shows the short-sell and settlement columns and keeps the rows with a
// short-sell margin; the margin view shows the position columns and every row.
void frmEquityMargins::SetView(bool shortSell) {
    // Set before anything else because ApplyFilterState, further down, reads the flag and not the
    // parameter.
    shortSellView_ = shortSell;
    const int edition = session::Session().Edition;
    const auto show = [&](const char* field, bool visible) {
        grid_->setColumnVisible(grid_->columnByField(QString::fromLatin1(field)), visible);
    };
    if (shortSell) {
        // An open customise window would still let the user change columns after its button has
        // gone off.
        grid_->closeCustomizeWindow();
        cmdCustomize_->setEnabled(false);
    } else {
        cmdCustomize_->setEnabled(grid_->table().recordCount() > 0);
    }
    // Bands 1 to 4 are the trade and pending-order positions. Band 0 with the stock and band 7
    // with the margins appear in both views, which is why the columns of band 7 are switched one
    // by one below.
    for (int band : {1, 2, 3, 4}) {
        grid_->setBandVisible(band, !shortSell);
    }
    grid_->setBandVisible(5, shortSell);
    grid_->setBandVisible(6, shortSell);
    show("USValue", shortSell);
    show("MHeld", !shortSell);
    show("MCredits", !shortSell);
    show("SSMHeld", shortSell);
    show("Series", !(edition == Edition::Ulvan && shortSell));
    // Clearing first keeps the short-sell condition from being added twice, and takes it away for
    // the margin view. Conditions the user has set go with it.
    grid_->clearFilter();
    if (shortSell) {
        // The comparison is with the stored text: a margin received as "0" was stored as "0.00"
        // and drops out, while "150" was stored as "150.00" and stays. A text that is no number
        // was stored unchanged and stays as well.
        grid_->addFilterCondition({grid_->columnByField(QStringLiteral("SSMHeld")),
                                   grid::FilterOp::NotEqual, QStringLiteral("0.00"),
                                   QStringLiteral("0.00")});
    }
    ApplyFilterState();
    cmdShortSell_->setText(shortSell ? QStringLiteral("View EQMargin")
                                     : QStringLiteral("View Short Sell"));
}

// The grid applies conditions only while its filter is on: the short-sell view keeps it on,
// with the drop-downs only while the user shows the filter.
void frmEquityMargins::ApplyFilterState() {
    for (int i = 0; i < grid_->columnCount(); ++i) {
        grid::GridColumn column = grid_->column(i);
        // The drop-downs follow the user's choice alone. In the short-sell view with the filter
        // hidden, rows are still left out though no column offers a list.
        column.noFilterDropDown = !filterShown_;
        grid_->setColumn(i, column);
    }
    grid_->setFilterActive(filterShown_ || shortSellView_);
}

void frmEquityMargins::cmdShortSell_Click() {
    // For this edition the click does not toggle: it restores the margin view, and the text
    // SetView has put on the button is replaced afterwards.
    if (session::IsEdition(Edition::Mbrtl)) {
        SetView(false);
        cmdShortSell_->setText(QStringLiteral("View EQMargin"));
        return;
    }
    SetView(!shortSellView_);
}

void frmEquityMargins::cmdShowFilter_Click() {
    // The button's own text is the state that is read here, so it must match the constructor and
    // the last line of this method to the letter.
    const bool show = cmdShowFilter_->text() == QLatin1String("Show Filter");
    filterShown_ = show;
    ApplyFilterState();
    cmdShowFilter_->setText(show ? QStringLiteral("Hide Filter") : QStringLiteral("Show Filter"));
}

void frmEquityMargins::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    keyAscii = 0;
    // The derivative margin windows wait under the same query kind, so a pending query may be one
    // of theirs; the held Refresh shows that it is this window's. The key is already cleared, so
    // Escape goes nowhere else meanwhile.
    if (notification::PendingQuery(notification::kMargins) != 0 && !cmdrefresh_->isEnabled()) {
        return;  // nothing while the query runs
    }
    Hide();
    Empty();
    // Asked once the window is hidden and empty: here the answer decides about the layout alone
    // and cannot keep the window open, as it can in QueryUnload.
    if (LayoutChanged || grid_->LayoutChanged) {
        AskSaveLayout(QStringLiteral("Do you want to save the current layout of the Book?"),
                      QStringLiteral("Save ") + Caption() + QStringLiteral(" Layout ?"), {grid_},
                      LayoutPath());
    }
}

// No investor, no rows and nothing to print: as Esc and the close box leave the window.
void frmEquityMargins::Empty() {
    // fixcontrol switches Print on but never off, so it has to be done here.
    cmdprint_->setEnabled(false);
    investor_->clear();
    // Closing and reopening the table is what drops its rows; the columns and the layout stay.
    grid_->table().close();
    grid_->table().open();
}

void frmEquityMargins::QueryUnload(bool& cancel, forms::UnloadMode) {
    if (LayoutChanged || grid_->LayoutChanged) {
        const bool kept =
            !AskSaveLayout(QStringLiteral("Do you want to save the current layout of the Book?"),
                           QStringLiteral("Save ") + Caption() + QStringLiteral(" Layout ?"),
                           {grid_}, LayoutPath());
        // kept is true when AskSaveLayout returned false. The close is then called off with
        // investor, rows and view untouched, except after a log-off, when it goes on regardless.
        cancel = kept && !mdlMainGenericCode::State().LoggedOff;
        if (cancel) {
            return;
        }
    }
    // The close box only hides the window: shown again it is as loaded, with no investor, no
    // rows and the margin view.
    Empty();
    // The table is already empty, so SetView finds no records and leaves Customize off.
    if (shortSellView_) {
        SetView(false);
    }
    fixcontrol();
}

void frmEquityMargins::QueryWaitEnded(notification::QueryEnding& end) {
    // Step 0 is this window; the derivative windows use the same kind with steps 1 to 3. An ending
    // that arrives when nothing is held changes nothing.
    if (end.kind == notification::kMargins && end.step == 0 && !cmdrefresh_->isEnabled()) {
        modules::GiveBackButtons(*this, *cmdrefresh_);
    }
}
