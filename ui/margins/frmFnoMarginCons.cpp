/*
 * Shows one investor's derivative margins in a grid of thirteen columns, with a window instance
 * for each of three families. A Refresh cuts the grid back to its caption rows, takes a number in
 * the query sequence and sends the request. The answer builds the statement downwards: headers add
 * an underlying line, position rows follow, and a closing flag adds the totals from the header
 * kept last. An instance knows its family by its caption, on which decimals, product code and
 * query end depend. Sizes are reckoned in twips and follow the rows and the font. Closing hides an
 * instance and keeps it for the next use.
 */
#include "margins/frmFnoMarginCons.h"

#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/FamilyWindows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLocale>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/ClientWindow.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "margins/frmEquityMargins.h"
#include "pelk/records/queries.h"
#include "positions/PositionShared.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/StatementRows.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/grid/GridCsvExport.h"
#include "widgets/mHandlers.h"

namespace {

namespace rec = pelk::records;
using margins::FnoFamily;

const QString kForm = QStringLiteral("frmFnoMarginCons");
constexpr int kCols = 13;
// Three caption rows and the coloured strip below them; the first row of a statement comes after
// these.
constexpr int kFixedRows = 4;
// The design height of a text row. At 1440 twips to the inch, 255 is 17 pixels on a 96 dpi screen.
constexpr int kRowTwips = 255;
// The small square Shape1 in the bar repeats this colour as the key to the strip, beside the words
// Column Resize, so the two must change together.
const QColor kTeal(0, 128, 128);
const QColor kLightGrey(224, 224, 224);

// The order the menu's three commands and the statement's drill-down use.
int IndexOf(FnoFamily family) {
    // The registration numbers the families 0, 1 and 2 and QueryWaitEnded turns a step back into a
    // family by taking 1 off, so the enumerators must keep to the order Equity, Currency,
    // Commodity.
    return static_cast<int>(family);
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

frmFnoMarginCons* FromId(intptr_t id) {
    // Gives null for a form of another type too; the row handlers test for it and drop what was
    // sent.
    return dynamic_cast<frmFnoMarginCons*>(
        forms::FormRegistry::FromWindowId(static_cast<int32_t>(id)));
}

// Orders in which rows are handed to the instances: the instance whose query went out first
// among those still waiting is the one PositionMargins answers.
int64_t& QuerySequence() {
    // One counter serves the three instances. If Currency takes 1 and Commodity takes 2 while both
    // wait, the lower number shows that Currency asked first.
    static int64_t sequence = 0;
    return sequence;
}

// The main window's menu commands: caption, shown, focus, the retained investor; no query.
void OpenFamily(FnoFamily family) {
    frmFnoMarginCons& w = frmFnoMarginCons::Of(family);
    // Written again at each opening because the family is read from the caption, not from a field.
    w.setCaption(margins::FnoCaption(family));
    w.Show();
    if (w.cmbInvestorID()->isEnabled()) {
        const auto& d = mdlMain::OrderEntryDefaults();
        const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
        // With neither setting at 1 the box is emptied, and an ID from the last use does not
        // return.
        w.cmbInvestorID()->setText(retain ? mdlMain::retainedAccountCode() : QString());
        w.cmbInvestorID()->list().hide();
        w.cmbInvestorID()->setFocus();
    } else {
        w.cmdrefresh()->setFocus();
    }
    w.Hide();
    w.Show();
    w.raiseStep();
}

// The road hands the rows to the waiting instance by its window id.
}  // namespace

namespace pelkui_margins {

void RegisterFrmFnoMarginCons() {
    // The road hands a family's rows to the member that waits for them.
    forms::FormRegistry::OnBuilt(typeid(frmFnoMarginCons), [](forms::FormBase& built) {
        notification::JoinFamily(notification::Family::Margins, built);
    });
    // The general entry for this form type yields the Equity instance; Currency and Commodity are
    // reached through their own menu procedures. The three statement handlers receive a window id,
    // so one registration serves all the instances.
    modules::RegisterWindow<frmFnoMarginCons>(
        kForm,
        [] { return static_cast<forms::FormBase*>(&frmFnoMarginCons::Of(FnoFamily::Equity)); })
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmFnoMarginCons::QueryWaitEnded)
        .procedure(modules::MenuItemProcedure(menus::mniFNOMargins),
                   std::function<void()>([] { OpenFamily(FnoFamily::Equity); }))
        .procedure(modules::MenuItemProcedure(menus::mniCurrMargins),
                   std::function<void()>([] { OpenFamily(FnoFamily::Currency); }))
        .procedure(modules::MenuItemProcedure(menus::mniCommMargins),
                   std::function<void()>([] { OpenFamily(FnoFamily::Commodity); }))
        .row(notification::StatementRows(), &notification::StatementRowRoad::fnoMarginHeader,
             [](intptr_t id, const notification::ConsolidatedHeaderItem& header) {
                 if (auto* w = FromId(id)) {
                     w->CallFnoConsolHeader(header);
                 }
             })
        .row(notification::StatementRows(), &notification::StatementRowRoad::fnoMarginRow,
             [](intptr_t id, const notification::ConsolidatedRowItem& row) {
                 if (auto* w = FromId(id)) {
                     w->CallFnoSett(row);
                 }
             })
        .row(notification::StatementRows(), &notification::StatementRowRoad::fnoMarginFlag,
             [](intptr_t id, int32_t flag) {
                 if (auto* w = FromId(id)) {
                     w->CallFnoHeadFlag(flag);
                 }
             })
        .child(modules::MenuItemCommand(menus::mniFNOMargins), modules::ChildOpen::FamilyMargins, 0,
               QStringLiteral("Equity Derivative-Margin Details"))
        .child(modules::MenuItemCommand(menus::mniCurrMargins), modules::ChildOpen::FamilyMargins,
               1, QStringLiteral("Currency Derivative-Margin Details"))
        .child(modules::MenuItemCommand(menus::mniCommMargins), modules::ChildOpen::FamilyMargins,
               2, QStringLiteral("Commodity Derivative-Margin Details"))
        .menu(menus::mniFNOMargins)
        .menu(menus::mniCurrMargins)
        .menu(menus::mniCommMargins)
        .segmentItem(modules::Segment::Derivatives, menus::mniFNOMargins)
        .segmentItem(modules::Segment::Currency, menus::mniCurrMargins);
}

}  // namespace pelkui_margins

namespace {

// Equal neighbours are there to be merged: the four Open Position cells read as one caption over
// columns 2 to 5, and Contract, given in all three rows, as one cell down column 0. A text changed
// in a single cell breaks its group apart. FitColumns also measures the last text of the first
// row.
const char* const kHeader[3][kCols] = {
    {"Contract", "Segment", "Open Position", "Open Position", "Open Position", "Open Position",
     "  Net Position", "  Net Position", "OutStanding Orders", "OutStanding Orders",
     "OutStanding Orders", "OutStanding Orders", "Margin Held"},
    {"Contract", "Segment", "Buy", "Buy", "Sell", "Sell", "Qty", "Value", "Buy", "Buy", "Sell",
     "Sell", "Margin Held"},
    {"Contract", "Segment", "Qty", "Value", "Qty", "Value", "Qty", "Value", "Qty", "Value", "Qty",
     "Value", "Margin Held"},
};

}  // namespace

namespace margins {

// These texts are more than titles: FnoProductOfCaption, ValueDecimals, CallFnoHeadFlag and
// QueryWaitEnded compare a window's caption with them. The registration repeats them as literals
// for the menu's child windows, so a new wording has to be entered there as well.
QString FnoCaption(FnoFamily family) {
    switch (family) {
        case FnoFamily::Equity:
            return QStringLiteral("Equity Derivative-Margin Details");
        case FnoFamily::Currency:
            return QStringLiteral("Currency Derivative-Margin Details");
        case FnoFamily::Commodity:
            return QStringLiteral("Commodity Derivative-Margin Details");
    }
    return {};
}

// The way back from caption to product code: equity derivatives give 5, commodities 0, and
// anything else, the currency caption included, gives 1. A window with an altered caption would
// therefore ask for product 1.
int32_t FnoProductOfCaption(const QString& caption) {
    if (caption == FnoCaption(FnoFamily::Equity)) {
        return 5;
    }
    if (caption == FnoCaption(FnoFamily::Commodity)) {
        return 0;
    }
    return 1;
}

// One text shared by the margin windows, through which an investor is handed over. It is returned
// by reference so that the Refresh that reads it can also clear it; whichever window refreshes
// first uses it up.
QString& MarginInvestorID() {
    static QString id;
    return id;
}

// Rows are halved because each statement row brings a spacer of no height with it. With 6 rows and
// an addend of 250 the form gets 3 * 255 + 1865 = 2630, the grid 1.5 * 255 + 765 + 250 = 1397.5,
// rounded to 1398, and the foot note 2630 - 750 = 1880.
FnoSizing FnoMarginSizing(int rows, int addend) {
    // In the default rounding mode a half goes to the even neighbour: 8 rows with an addend of 200
    // give a grid height of 1602.5 and so 1602, where std::round would give 1603.
    const auto even = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    FnoSizing s;
    s.formHeight = even(rows / 2.0 * 255 + 2065 - 200);
    s.gridHeight = even((rows - 3) / 2.0 * 255 + 765 + addend);
    s.footNoteTop = s.formHeight - 750;
    return s;
}

}  // namespace margins

frmFnoMarginCons& frmFnoMarginCons::Of(FnoFamily family) {
    // Asked before Instance is called, since afterwards the instance exists in any case. The flag
    // is true when it was already there, so the caption is set on a family's first use only.
    const bool created = forms::FormRegistry::Exists<frmFnoMarginCons>(IndexOf(family));
    auto& w = forms::FormRegistry::Instance<frmFnoMarginCons>(IndexOf(family));
    if (!created) {
        w.setCaption(margins::FnoCaption(family));
    }
    return w;
}

frmFnoMarginCons::frmFnoMarginCons() : forms::VbForm(kForm) {
    // Holds until Of gives the instance the caption of its own family.
    setCaption(margins::FnoCaption(FnoFamily::Equity));
    // A framed window of the workspace, which Escape in any of its controls closes.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setKeyPreview(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto* Frame1 = new QFrame(this);
    Frame1_ = Frame1;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(Frame1);
    bar->setContentsMargins(4, 2, 4, 2);
    lblInvestorId_ = new QLabel(QStringLiteral("Investor ID"), Frame1);
    lblInvestorId_->setObjectName(QStringLiteral("lblInvestorId"));
    books::InvestorIdBoxOptions options;
    options.nameCaption = QStringLiteral("Investor Name");
    investor_ = new books::InvestorIdBox(Frame1, options);
    investor_->setObjectName(QStringLiteral("cmbInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvID"));
    investor_->setFixedWidth(110);
    lblInvestName_ = new QLabel(QStringLiteral("Invst Name"), Frame1);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    lbltxtInvName_ = new QLabel(Frame1);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    lbltxtInvName_->setMinimumWidth(160);
    for (QLabel* l : {lblInvestName_, lbltxtInvName_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->hide();
    }
    investor_->setNameLabels(lblInvestName_, lbltxtInvName_);
    cmdrefresh_ = new QPushButton(QStringLiteral("Refresh"), Frame1);
    cmdrefresh_->setObjectName(QStringLiteral("cmdrefresh"));
    investor_->setFocusTarget(cmdrefresh_);
    cmdExport_ = new QPushButton(QStringLiteral("Export"), Frame1);
    cmdExport_->setObjectName(QStringLiteral("cmdExport"));
    Shape1_ = new QFrame(Frame1);
    Shape1_->setObjectName(QStringLiteral("Shape1"));
    Shape1_->setFixedSize(12, 12);
    Shape1_->setStyleSheet(QStringLiteral("background-color: rgb(0,128,128);"));
    Label3_ = new QLabel(QStringLiteral(" Column Resize"), Frame1);
    Label3_->setObjectName(QStringLiteral("Label3"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblInvestorId_, investor_, lblInvestName_,
                                                      lbltxtInvName_, cmdrefresh_}) {
        bar->addWidget(w);
    }
    bar->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{Shape1_, Label3_, cmdExport_}) {
        bar->addWidget(w);
    }
    outer->addWidget(Frame1);
    grid_ = new grid::FlexGrid(this);
    grid_->setObjectName(QStringLiteral("grdCarryFwd"));
    QFont gridFont = grid_->font();
    gridFont.setPointSize(8);
    grid_->setFont(gridFont);
    outer->addWidget(grid_, 1);
    edtFootNote_ = new QLineEdit(this);
    edtFootNote_->setObjectName(QStringLiteral("edtFootNote"));
    edtFootNote_->setReadOnly(true);
    edtFootNote_->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(edtFootNote_);

    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    // The tooltip of a body cell is its text: long contracts and the underlying line.
    grid_->events.Click = [this] {
        // The strip in row 3 passes this test too; its text is empty, so a click there clears the
        // tooltip.
        if (grid_->Row() >= 3) {
            grid_->setToolTip(grid_->TextMatrix(grid_->Row(), grid_->Col()));
        }
    };
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        // A tick that comes after the answer finds Refresh enabled and must not release a query
        // that another margin window may have running.
        if (!cmdrefresh_->isEnabled()) {
            notification::ReleaseQueryKind(notification::kMargins);
        }
    });
    // The reply topics, once for the program.
    static const bool subscribed = [] {
        // A static local is initialised once, by the first instance built. The other families then
        // add no second subscription, and their rows reach them by window id.
        const auto client = static_cast<int32_t>(notification::NotifyWindow());
        if (client != 0) {
            for (const char* topic : {topics::UIFOCONHDRSP, topics::UIFOCONSRSP,
                                      topics::UIFOHDFLGRSP, topics::UIQURYEND}) {
                notification::MainSubscriptions::Subscribe(client, QString::fromLatin1(topic));
            }
        }
        return true;
    }();
    (void)subscribed;
    // Needs the bar, the grid and the foot note to exist, because EmptyHeightTwips measures all
    // three.
    InitCarryFwdData();
    investor_->ApplyUserType();
}

frmFnoMarginCons::~frmFnoMarginCons() = default;

void frmFnoMarginCons::InitCarryFwdData() {
    err::Guard(QStringLiteral("frmFnoMarginCons.InitCarryFwdData"), [&] {
        grid_->setCols(kCols);
        grid_->setFixedCols(0);
        grid_->setRows(kFixedRows);
        grid_->setFixedRows(kFixedRows);
        // Design widths in twips: 1995 for the contract and 1005 for each of the other twelve.
        // FitColumns replaces them when the window's width changes.
        colWidths_.assign(kCols, 1005);
        colWidths_[0] = 1995;
        int sum = 0;
        for (int c = 0; c < kCols; ++c) {
            grid_->setColWidth(c, colWidths_[static_cast<size_t>(c)]);
            // Summed from what the grid reports, so that any adjustment it makes is included. With
            // the widths as set the sum is 1995 + 12 * 1005 = 14055, which makes the grid 14105 or
            // 14405 and the form 14305 or 14405 twips wide.
            sum += grid_->ColWidth(c);
        }
        gridWidthPlain_ = sum + 50;
        gridWidthScroll_ = gridWidthPlain_ + 300;
        formWidthPlain_ = gridWidthPlain_ + 200;
        formWidthScroll_ = gridWidthScroll_;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < kCols; ++c) {
                grid_->setTextMatrix(r, c, QString::fromLatin1(kHeader[r][c]));
                grid_->setCellAlignment(r, c, grid::FlexGrid::CenterCenter);
            }
        }
        for (int c = 0; c < kCols; ++c) {
            grid_->setTextMatrix(3, c, QString());
            grid_->setCellColours(3, c, kTeal, Qt::white);
        }
        for (int r = 0; r < 3; ++r) {
            grid_->setRowHeight(r, RowTwips());
        }
        grid_->setRowHeight(3, 150);
        grid_->setMergeCells(true);
        grid_->setMergeRow(0, true);
        grid_->setMergeRow(1, true);
        // The columns whose captions run downwards: Contract, Segment and Margin Held over three
        // rows, and Qty and Value of the net position over two.
        for (int c : {0, 1, 6, 7, 12}) {
            grid_->setMergeCol(c, true);
        }
        // Merging goes by the texts and the flags, so it follows both. Rows added later need a
        // further call, which the header and the totals make.
        grid_->applyMerges();
        mHandlers::InstallStatementFit(*grid_, colWidths_, mHandlers::kStatementGridFit);
        // The form is not loaded yet, so this is taken as the design width and is not held to the
        // screen.
        SetWidthTwips(formWidthScroll_);
        SetHeightTwips(EmptyHeightTwips());
    });
}

void frmFnoMarginCons::Load() {
    err::Guard(QStringLiteral("frmFnoMarginCons.Form_Load"), [&] {
        Move(0, 5430);
        forms::ScaleFormToScreen(*this);
        // The caption rows grow with the text the scaling gave the grid.
        for (int r = 0; r < 3; ++r) {
            grid_->setRowHeight(r, RowTwips());
        }
        // Repeated after the loop because EmptyHeightTwips adds up the actual heights of the
        // caption rows.
        SetHeightTwips(EmptyHeightTwips());
        // A locked box keeps the text it has; the retained code is for a box the user can change.
        if (investor_->isEnabled()) {
            const auto& d = mdlMain::OrderEntryDefaults();
            const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
            investor_->setText(retain ? mdlMain::retainedAccountCode() : QString());
            investor_->list().hide();
        }
    });
}

void frmFnoMarginCons::Activate() {
    investor_->ApplyUserType();
    // Shown now, its borders are known: the window keeps inside the screen.
    SetWidthTwips(static_cast<int>(forms::Twips::fromPx(width())));
}

void frmFnoMarginCons::SetHeightTwips(int twips) {
    setClientSize(QSize(width(), forms::Twips::toPx(twips)));
}

// No wider than the workspace with the window's borders: the grid shares what there is among
// its columns. Before the load the width is the design one, which the scaling at load brings
// to the screen: held to the screen first, it would be scaled down twice.
void frmFnoMarginCons::SetWidthTwips(int twips) {
    if (!isLoaded()) {
        setClientSize(QSize(forms::Twips::toPx(twips), height()));
        return;
    }
    const QWidget* frame = container();
    // In a workspace 1000 pixels wide, with borders of 16, the client area gets 984 at most. If
    // the container is the window itself, the borders come to 0 and the screen is the limit.
    const int borders = frame->width() - width();
    const QWidget* room = frame->parentWidget();
    const int widest =
        (room != nullptr && frame != this ? room->width() : forms::ScreenSize().width()) - borders;
    setClientSize(QSize(std::min(forms::Twips::toPx(twips), widest), height()));
}

int frmFnoMarginCons::ValueDecimals() const {
    // Tells the family by its caption: a value of 12.5 reads 12.5000 in the currency window and
    // 12.50 in the other two.
    return Caption() == margins::FnoCaption(FnoFamily::Currency) ? 4 : 2;
}

QString frmFnoMarginCons::Value(const QString& text) const {
    // Val makes 0 of a text without a leading number, so an empty value shows as zero, whereas
    // MarginAmount would leave it empty. The separators are those of the default locale.
    return QLocale().toString(vb::Val(text), 'f', ValueDecimals());
}

void frmFnoMarginCons::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmFnoMarginCons.cmdRefresh_Click"), [&] {
        SetHeightTwips(EmptyHeightTwips());
        // Cutting the row count drops the old statement. It happens before the ID is checked, so a
        // blank box leaves just the captions.
        grid_->setRows(kFixedRows);
        QString& handed = margins::MarginInvestorID();
        if (!handed.isEmpty()) {
            investor_->setText(handed);
            investor_->list().hide();
            handed.clear();
        }
        const QString id = investor_->text();
        if (vb::Trim(id).isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            return;
        }
        notification::MarkQueryPending(notification::kMargins);
        modules::HoldForQuery(*this, *cmdrefresh_);
        setCloseButtonEnabled(false);
        // The number is taken before the send, so it is in place when the first rows look for the
        // instance that waits longest.
        marginQuerySeq_ = ++QuerySequence();
        // Owns the text while the request holds a pointer to it, so it has to live until Send has
        // returned.
        const platform::Bstr investor = positions::WideText(id);
        rec::FnoMarginRequestRec request{};
        request.MarginType = 8;
        request.InstrumentNo = 0;
        request.LastSection = 9;
        request.Product = margins::FnoProductOfCaption(Caption());
        request.InvestorId = investor.get();
        const int32_t sent = mdlMainGenericCode::Send(hWnd(), "FOMRGNDQ", &request,
                                                      static_cast<int32_t>(sizeof request));
        if (positions::NobodyAnswers(sent)) {
            // Nothing will end this query: the window is given back at once.
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  Margin Details Query Not Sent - the margin service "
                               "is not available"),
                4);
            // Only this window: a query end would go to the first family that waits.
            modules::GiveBackButtons(*this, *cmdrefresh_);
        } else {
            timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
        }
        const auto& d = mdlMain::OrderEntryDefaults();
        // Any setting but 1 stores the office ID, even with RetainOfficeId off. That does no more
        // than sit there: the openings read the retained code only when one of the two settings is
        // 1.
        mdlMain::retainedAccountCode() =
            d.RetainAccountCode == 1 ? vb::Trim(id) : vb::Trim(d.OfficeId);
        // Refresh is disabled while a query runs and cannot keep the focus, so the grid takes it
        // and the keys stay within the window.
        grid_->setFocus();
    });
}

// Adds a spacer of height 0 and the row to be written, and returns the latter: from 4 rows the
// first call makes 6 and returns 5, the next makes 8 and returns 7. Columns such as Segment merge
// equal cells downwards, and the empty spacer keeps two CarryForward rows apart. Row counts
// therefore stay even, which the sizing allows for by halving them.
int frmFnoMarginCons::AppendRow() {
    const int spacer = grid_->Rows();
    grid_->setRows(spacer + 2);
    grid_->setRowHeight(spacer, 0);
    grid_->setRowHeight(spacer + 1, RowTwips());
    return spacer + 1;
}

// For the underlying line and the totals, whose cells repeat one text and are to merge across.
// Position rows must not come through here: two equal figures side by side, such as two quantities
// of 0, have to remain separate cells.
void frmFnoMarginCons::StyleRow(int row, int align, bool bold, const QColor& back) {
    const QFont f = grid_->font();
    for (int c = 0; c < kCols; ++c) {
        grid_->setCellAlignment(row, c, align);
        grid_->setCellFont(row, c, f.family(), f.pointSizeF(), bold);
        grid_->setCellColours(row, c, back, Qt::black);
    }
    grid_->setMergeRow(row, true);
}

void frmFnoMarginCons::ApplySizing(int addend) {
    const int rows = grid_->Rows();
    // The window grows with its rows up to this limit. Counts are even, so 12 is the last that is
    // sized; from 14 on sizing_ keeps that height and the rest is scrolled to. Call it after
    // AppendRow, as it reads the new count.
    if (rows <= 13) {
        sizing_ = margins::FnoMarginSizing(rows, addend);
    }
    // What the text grew beyond the design: in the bar and the caption rows, and in each row.
    const int shown = std::min(rows, 13);
    // 1200 is the floor of EmptyHeightTwips, so only what exceeds it counts as growth. For the
    // rows: with text rows of 300 twips and 8 rows in the grid, (300 - 255) * (8 - 4) / 2 adds 90.
    const int grown =
        EmptyHeightTwips() - 1200 + (RowTwips() - kRowTwips) * (shown - kFixedRows) / 2;
    // Text rows lower than 255 could make the growth negative; the design height is then kept.
    SetHeightTwips(sizing_.formHeight + std::max(0, grown));
}

int frmFnoMarginCons::RowTwips() const {
    // Depends on the grid's present font, so it is asked for anew after scaling and not stored.
    return grid_->TextRowTwips(kRowTwips);
}

// The height without any statement row: bar, caption rows, both edges of the grid's frame, a
// horizontal scroll bar, the foot note, and the two gaps between these three widgets. Hidden rows
// count as nothing, and the sum is rounded up so that no pixel is cut off.
int frmFnoMarginCons::EmptyHeightTwips() const {
    const int spacing = layout() != nullptr ? layout()->spacing() : 0;
    int captions = 0;
    for (int r = 0; r < std::min(kFixedRows, grid_->rowCount()); ++r) {
        captions += grid_->isRowHidden(r) ? 0 : grid_->rowHeight(r);
    }
    const int px = Frame1_->sizeHint().height() + captions + 2 * grid_->frameWidth() +
                   grid_->horizontalScrollBar()->sizeHint().height() +
                   edtFootNote_->sizeHint().height() + 2 * spacing;
    return std::max(1200, static_cast<int>(std::ceil(forms::Twips::fromPx(px))));
}

void frmFnoMarginCons::CallFnoConsolHeader(const notification::ConsolidatedHeaderItem& header) {
    err::Guard(QStringLiteral("frmFnoMarginCons.CallFnoConsolHeader"), [&] {
        const notification::ConsolidatedHeaderItem* item = &header;
        using H = rec::ConsolidatedHeaderRec;
        // Kept because CallFnoHeadFlag receives a bare flag and takes its totals from here. A new
        // header replaces the one before, so the totals are those of the last.
        lastHead_ = *item;
        const H& h = item->raw;
        Log(QStringLiteral("--------FnO Consol Header UI Response Start Dump------"));
        Log(QString::number(h.Int0));
        Log(QString::number(h.Int4));
        Log(item->text(&H::Underlying));
        Log(item->text(&H::MarginSubtotal));
        Log(item->text(&H::HedgeMargin));
        Log(item->text(&H::TotalMargin) + QStringLiteral("stFnoConsHead.stTotMargin"));
        Log(item->text(&H::FurtherMargin));
        Log(item->text(&H::GrossExposure));
        Log(QStringLiteral("--------FnO Consol Header UI Response End------"));
        grid_->setVisible(true);
        // In the line built next, a LastPrice of 845025 reads 84.5025 in the currency window and
        // 84.50 in the other two.
        const int row = AppendRow();
        // The road keeps the price in 1/10000 so that four decimals survive.
        const QString line = QStringLiteral("Underlying - ") + QStringLiteral("  ") +
                             vb::Trim(item->text(&H::Underlying)) + QStringLiteral(" ,") + u' ' +
                             mdlEnum::GetExchangeName(h.Int0) + u'(' +
                             QLocale().toString(h.LastPrice / 10000.0, 'f', ValueDecimals()) +
                             QStringLiteral(" LTP @ ") + modStrings::DispDate(h.Int12) + u' ' +
                             modStrings::DispTime(item->text(&H::Text40)) + u')';
        // The same text in columns 0 to 5 lets the merge show it as one long line; columns 6 to 12
        // stay empty.
        for (int c = 0; c < 6; ++c) {
            grid_->setTextMatrix(row, c, line);
        }
        StyleRow(row, grid::FlexGrid::LeftCenter, true, palette().color(QPalette::Dark));
        grid_->applyMerges();
        // The addend goes into the grid height alone, so the 250 here and the 200 of the position
        // rows lead to the same form height.
        ApplySizing(250);
    });
}

void frmFnoMarginCons::CallFnoSett(const notification::ConsolidatedRowItem& row) {
    err::Guard(QStringLiteral("frmFnoMarginCons.CallFnoSett"), [&] {
        const notification::ConsolidatedRowItem* item = &row;
        using C = rec::ConsolidatedRowRec;
        const C& r = item->raw;
        Log(QStringLiteral("--------FnO Consolidated UI Response Start Dump------"));
        for (const QString& v :
             {item->text(&C::InstrumentType), item->text(&C::Amount48), QString::number(r.Int12),
              item->text(&C::Amount36), QString::number(r.Int4), item->text(&C::Amount28),
              QString::number(r.Int8), item->text(&C::Amount32), QString::number(r.Int16),
              item->text(&C::Amount40), QString::number(r.Int20), item->text(&C::Amount44),
              QString::number(r.PositionKind)}) {
            Log(v);
        }
        Log(QStringLiteral("--------FnO Consolidated UI Response End------"));
        const int row = AppendRow();
        ApplySizing(200);
        // The cells follow kHeader in pairs of quantity and value: Int4 with Amount28 is the open
        // buy, Int8 with Amount32 the open sell, Int12 with Amount36 the net position, and Int16
        // with Amount40 and Int20 with Amount44 are the outstanding buy and sell orders.
        const QString cells[kCols] = {
            item->text(&C::InstrumentType),
            r.PositionKind != 0 ? QStringLiteral("IntraDay") : QStringLiteral("CarryForward"),
            QString::number(r.Int4),
            Value(item->text(&C::Amount28)),
            QString::number(r.Int8),
            Value(item->text(&C::Amount32)),
            QString::number(r.Int12),
            Value(item->text(&C::Amount36)),
            QString::number(r.Int16),
            Value(item->text(&C::Amount40)),
            QString::number(r.Int20),
            Value(item->text(&C::Amount44)),
            margins::MarginAmount(item->text(&C::Amount48)),
        };
        for (int c = 0; c < kCols; ++c) {
            grid_->setTextMatrix(row, c, cells[c]);
            grid_->setCellAlignment(
                row, c, c < 2 ? grid::FlexGrid::LeftCenter : grid::FlexGrid::RightCenter);
        }
        const QFontMetrics metrics(grid_->font());
        const int contract =
            static_cast<int>(forms::Twips::fromPx(metrics.horizontalAdvance(cells[0]) + 12));
        // The width needed for contract names is only ever raised here, also from one query to the
        // next, so the columns are fitted again for a new longest name and not for each row.
        if (contract > contractTwips_) {
            contractTwips_ = contract;
            FitColumns();
        }
    });
}

void frmFnoMarginCons::CallFnoHeadFlag(int32_t flag) {
    err::Guard(QStringLiteral("frmFnoMarginCons.CallFnoHeadFlag"), [&] {
        // Before any header has come, text() gives empty strings: the labels then stand without
        // amounts, except for the misc sum, which comes out as 0.00.
        const notification::ConsolidatedHeaderItem* head = lastHead_ ? &*lastHead_ : nullptr;
        using H = rec::ConsolidatedHeaderRec;
        const auto text = [&](char16_t* H::*field) {
            return head != nullptr ? head->text(field) : QString();
        };
        Log(QStringLiteral("--------FnO Header Flag UI Response Start Dump------"));
        Log(QString::number(flag));
        Log(QStringLiteral("SplMar-->") + text(&H::SpecialMargin));
        Log(QStringLiteral("AddMar-->") + text(&H::AdditionalMargin));
        Log(QStringLiteral("AdhMar-->") + text(&H::Amount56));
        Log(QStringLiteral("TenMar-->") + text(&H::MiscMargin));
        Log(QStringLiteral("--------FnO Header Flag UI Response End------"));
        // Any flag is logged, but 1 alone closes the statement with its totals.
        if (flag != 1) {
            return;
        }
        const auto amount = [](const QString& v) { return margins::MarginAmount(v); };
        // Two amounts shown as one: "1200.50" and "300" give "1,500.50". The sum appears as Misc
        // Margin, and in the commodity window again as Other Margin.
        const QString misc = vb::Format(vb::Val(text(&H::Amount56)) + vb::Val(text(&H::MiscMargin)),
                                        u"##,###,##0.00");
        // Writes one text into a range of cells so that the merge joins them. Ranges that touch
        // need different texts, or they would become a single cell.
        const auto fill = [&](int row, int from, int to, const QString& value) {
            for (int c = from; c <= to; ++c) {
                grid_->setTextMatrix(row, c, value);
            }
        };
        int row = AppendRow();
        fill(row, 0, 11, QStringLiteral("Margin SubTotal On Individual Positions"));
        grid_->setTextMatrix(row, 12, amount(text(&H::MarginSubtotal)));
        StyleRow(row, grid::FlexGrid::RightCenter, false, kLightGrey);

        row = AppendRow();
        fill(row, 0, 2, QStringLiteral("Hedge Margin  ") + amount(text(&H::HedgeMargin)));
        fill(row, 3, 6, QStringLiteral("Gross Exposure ") + amount(text(&H::GrossExposure)));
        fill(row, 7, 9, QStringLiteral("Misc Margin ") + misc);
        fill(row, 10, 12, QStringLiteral("Total Margin ") + amount(text(&H::TotalMargin)));
        StyleRow(row, grid::FlexGrid::CenterCenter, true, kLightGrey);

        // Commodity statements get one more row, which brings in the special and additional
        // margins the other families only log.
        if (Caption() == margins::FnoCaption(FnoFamily::Commodity)) {
            row = AppendRow();
            fill(row, 0, 2, QStringLiteral("Special Margin  ") + amount(text(&H::SpecialMargin)));
            fill(row, 3, 9,
                 QStringLiteral("Additional Margin ") + amount(text(&H::AdditionalMargin)));
            fill(row, 10, 12, QStringLiteral("Other Margin ") + misc);
            StyleRow(row, grid::FlexGrid::CenterCenter, true, kLightGrey);
        }
        grid_->applyMerges();
        // The widths were laid out for the design's screen and the rows hold the screen's
        // text: on a larger screen the window grows with them, never below the design.
        const auto across = [](int twips) {
            // At a screen ratio of 1.25 the plain 14305 twips become 17881; at 0.8 they stay
            // 14305, and SetWidthTwips then cuts them to the room there is.
            return std::max(twips, static_cast<int>(std::lround(twips * forms::ScaleRatioX())));
        };
        // The same limit as in ApplySizing: past it the height no longer grows, so the grid gets
        // scroll bars and the window the wider measure to make room for them.
        if (grid_->Rows() > 13) {
            grid_->setScrollBars(3);
            SetWidthTwips(across(formWidthScroll_ + 100));
        } else {
            SetWidthTwips(across(formWidthPlain_));
        }
        ApplySizing(200);
    });
}

void frmFnoMarginCons::cmdExport_Click() {
    err::Guard(QStringLiteral("frmFnoMarginCons.cmdExport_Click"), [&] {
        // Four rows are the captions and the strip, and the first statement row makes it six, so
        // fewer than five means there is nothing to export.
        if (grid_->Rows() < 5) {
            return;
        }
        grid::GridCsvExport(*grid_);
    });
}

// Clears the instance because it will be hidden and used again, not destroyed. A locked box keeps
// its ID, since the user could not enter it again.
void frmFnoMarginCons::BeforeFnoMUnLoad() {
    grid_->setRows(kFixedRows);
    SetHeightTwips(EmptyHeightTwips());
    if (investor_->isEnabled()) {
        investor_->clear();
    }
}

void frmFnoMarginCons::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    keyAscii = 0;
    // The key has been cleared already, so Escape during a query has no effect anywhere else
    // either.
    if (!cmdrefresh_->isEnabled()) {
        return;  // nothing while the query runs
    }
    BeforeFnoMUnLoad();
    Hide();
}

void frmFnoMarginCons::QueryUnload(bool& cancel, forms::UnloadMode) {
    // Only the end of the program lets the window go. Otherwise the close is cancelled in both
    // cases: during a query the window stays as it is, and at rest it is emptied and hidden, so
    // that Of finds the same instance next time.
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    if (!cmdrefresh_->isEnabled()) {
        cancel = true;
        return;
    }
    BeforeFnoMUnLoad();
    Hide();
    cancel = true;
}

void frmFnoMarginCons::resizeEvent(QResizeEvent* event) {
    forms::VbForm::resizeEvent(event);
    // A change of width shares it among the thirteen columns; a change of height (the window
    // growing with its rows) leaves the columns as they are.
    if (event->oldSize().width() != event->size().width()) {
        FitColumns();
    }
}

void frmFnoMarginCons::FitColumns() {
    const double gridTwips = forms::Twips::fromPx(grid_->width()) - 100;
    // Thirteen shares of 0.076 make 0.988, which leaves about one percent of the width free. A
    // grid of 13100 twips gives 13000 * 0.076 = 988 for each column.
    const int share = static_cast<int>(std::lround(gridTwips * 0.076));
    const QFontMetrics metrics(grid_->font());
    const auto fit = [&](const QString& text) {
        return static_cast<int>(forms::Twips::fromPx(metrics.horizontalAdvance(text) + 8));
    };
    // The contract names stay whole, and so does the last caption on a narrow screen; the other
    // columns give them room.
    const int contract = std::max(share, contractTwips_);
    const int held = std::max(share, fit(QString::fromLatin1(kHeader[0][kCols - 1])));
    const int taken = (contract - share) + (held - share);
    // The eleven columns in between pay for what the first and last take beyond their share, with
    // the division rounded up. For a share of 988, a contract of 1500 and a last column at its
    // share, 512 is taken, each gives up (512 + 10) / 11 = 47, and 941 is left.
    const int rest = share - (taken + kCols - 3) / (kCols - 2);
    for (int c = 0; c < kCols; ++c) {
        // Seven digits are the least a middle column gets. On a narrow window this outweighs the
        // reckoning above, and the columns together can then be wider than the grid.
        const int w = c == 0           ? contract
                      : c == kCols - 1 ? held
                                       : std::max(rest, fit(QStringLiteral("0000000")));
        grid_->setColWidth(c, w);
        // Kept equal to the grid's own widths, as InstallStatementFit was given this same list.
        colWidths_[static_cast<size_t>(c)] = static_cast<int16_t>(w);
    }
}

// Answers for one family: step 2 less 1 is Currency, and the caption must agree. An instance that
// is not waiting leaves the ending to the others.
void frmFnoMarginCons::QueryWaitEnded(notification::QueryEnding& end) {
    // Steps 1 to 3 are the equity derivative, currency and commodity windows.
    if (end.kind != notification::kMargins || end.step < 1 || end.step > 3 ||
        Caption() != margins::FnoCaption(static_cast<FnoFamily>(end.step - 1)) ||
        cmdrefresh_->isEnabled()) {
        return;
    }
    // An ordinary ending is for one window, so the first that fits takes it. With refreshAll it
    // stays open, and the other waiting windows get their buttons back too.
    end.taken = !end.refreshAll;
    modules::GiveBackButtons(*this, *cmdrefresh_);
}

bool frmFnoMarginCons::WaitingForAnswer() {
    // The held Refresh button is the waiting state itself. Disabling it for any other reason would
    // block Escape and the close box and make the instance appear to be waiting for rows.
    return !cmdrefresh_->isEnabled();
}
