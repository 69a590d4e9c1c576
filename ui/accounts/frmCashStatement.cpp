/*
 * Shows an investor's cash statement as a summary grid and a detail grid, filled by records that
 * arrive after a query is sent. Refresh clears the last answer, holds the buttons and sends the
 * query; summary, detail and net cash records then come in through the rows registered below.
 * Detail lines are kept in settled_ and unsettled_, and RebuildDetails redraws the grid from them.
 * detailsOpen_ decides what LayoutGrids shows, and the window's height is taken from the placed
 * grids, so layout has to come before sizing. An ended query gives the buttons back through
 * QueryWaitEnded.
 */
#include "accounts/frmCashStatement.h"

#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "accounts/AccountShared.h"
#include "accounts/frmCashTransfer.h"
#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "pelk/records/accounts.h"
#include "positions/PositionShared.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/StatementRows.h"
#include "widgets/LookAheadList.h"
#include "widgets/mHandlers.h"

namespace {

namespace rec = pelk::records;
// The registration and the constructor both take the window's name from here, so the two cannot
// drift apart.
const QString kForm = QStringLiteral("frmCashStatement");
// The margin kept under what the window shows whole, in twips as laid out.
constexpr int kBottomMarginTwips = 60;
// Only the top band shows.
constexpr int kCollapsedTwips = 1200;
// Fills the thin row 2 under the detail grid's headers and matches the small square beside the
// "Column Resize" label.
const QColor kBand(0, 128, 128);
// The grey that ShadeRow gives to section headings and total rows.
const QColor kSection(212, 208, 200);
// Two header rows of this height make up the 510 twips in which the mouse handlers refuse a column
// resize, so a change here has to be carried over to them.
constexpr int kRowTwips = 255;

using notification::StatementRowRoad;
}  // namespace

namespace pelkui_accounts {

void RegisterFrmCashStatement() {
    // Ties each kind of incoming record to the method that takes it. The first row brings ended
    // queries, from which QueryWaitEnded picks its own by kind; the other three bring the summary,
    // a single detail line and the net cash notice of a section.
    modules::RegisterWindow<frmCashStatement>(kForm)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmCashStatement::QueryWaitEnded)
        .row(notification::rows::UICASHSMRY(), &frmCashStatement::CallCashStmtSummary)
        .row(notification::rows::UICASHDETL(), &frmCashStatement::CallCashStmtDetail)
        .row(notification::rows::UINETCASH(), &frmCashStatement::CallcashstmtNetCash)
        .workspace(menus::mniCashStatement, modules::Placement::Single)
        .child(modules::MenuItemCommand(menus::mniCashStatement),
               modules::ChildOpen::InvestorThenGroups)
        .menu(menus::mniCashStatement);
}

}  // namespace pelkui_accounts

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
int Tw(int px) {
    return static_cast<int>(forms::Twips::fromPx(px));
}
using forms::Twips::Place;

// A grid's height in twips from its visible rows.
int VisibleRowsTwips(const grid::FlexGrid& g) {
    // Adds up pixels and converts once, so that rounding does not build up row by row. Once a
    // summary has come and row 3 has no height, eleven rows of 255 twips give 2805, and with the
    // added 60 the grid needs about 2865.
    int px = 0;
    for (int r = 0; r < g.Rows(); ++r) {
        if (!g.isRowHidden(r)) {
            px += g.rowHeight(r);
        }
    }
    return Tw(px) + 60;
}

// Wide enough for the longest texts of each column in the program's font.
constexpr int kCashWidths[] = {2700, 2900, 1700, 1500, 1500, 2200, 1700};
// CaptionRow joins the first three columns, 495 + 405 + 9600 = 10500 twips, under one caption; the
// amounts stand in the fourth. Load scales all four to the screen.
constexpr int kStateWidths[] = {495, 405, 9600, 3500};

}  // namespace

namespace accounts {

namespace {

// A detail row's texts by its section and settlement type: the exchange's name and suffix, the
// type's caption, the settlement number or "-", and whether the row shows only where the futures
// product does. A type a section does not list reads as its last row.
struct DetailCaption {
    // 1 for settled lines, 2 for those under settlement and current. The table has no rows for
    // another value.
    int32_t section;
    // Both ends belong to the range: a row with 8 and 10 takes the types 8, 9 and 10.
    int32_t firstType, lastType;
    const char* exchangeSuffix;  // null: the exchange's name alone
    const char* caption;
    // True puts "-" in the number column in place of the settlement number.
    bool dash;
    bool futuresOnly;
};
// Marks the fallback row of a section. FindDetailCaption only remembers such a row and goes on
// looking, so its place within the section does not matter.
constexpr int32_t kOtherTypes = -1;
constexpr const char* kEquity = "-Equity ";
constexpr const char* kEquityDerivative = "-Equity Derivative ";
constexpr const char* kCurrencyDerivative = "-Currency Derivative ";
constexpr const char* kCommodityDerivative = "-Commodity Derivative ";
// Two blanks: the later segments' rows, as the back office writes them.
constexpr const char* kEquityDerivative2 = "-Equity Derivative  ";
constexpr const char* kCurrencyDerivative2 = "-Currency Derivative  ";
constexpr const char* kDaily = "FUT -MTM / Daily ";
// Within a section the ranges do not overlap, and together they cover the types 0 to 17. A further
// type reads as the section's fallback until it gets a row of its own.
constexpr DetailCaption kDetailCaptions[] = {
    // Settled.
    {1, 0, 0, kEquityDerivative, kDaily, true, true},
    {1, 1, 1, nullptr, "OPT-Premiums  ", false, true},
    {1, 2, 2, nullptr, "Stock Opt - Ex/As ", false, true},
    {1, 3, 3, nullptr, "Index Opt - Ex/As ", false, true},
    {1, 4, 5, kEquity, "Equity ", false, false},
    {1, 6, 6, kEquity, "Brokerage ", true, true},
    {1, 7, 7, kEquityDerivative, "Brokerage ", true, true},
    {1, 8, 10, kCurrencyDerivative, kDaily, false, true},
    {1, 11, 12, kCommodityDerivative, kDaily, false, true},
    {1, 13, 14, kEquityDerivative2, "Interest Rate ", false, true},
    {1, 15, 16, kCurrencyDerivative2, "Currency Options ", false, true},
    {1, 17, 17, kCurrencyDerivative2, "Currency Excercise / Assignment ", false, true},
    {1, kOtherTypes, kOtherTypes, kEquityDerivative, kDaily, true, true},
    // Under settlement and current.
    {2, 0, 0, kEquityDerivative, kDaily, true, true},
    {2, 1, 1, kEquityDerivative, "OPT-Premiums  ", true, true},
    {2, 2, 2, kEquityDerivative, "Stock Opt - Ex/As ", true, true},
    {2, 3, 3, kEquityDerivative, "Index Opt - Ex/As ", true, true},
    {2, 4, 4, kEquity, "Normal ", false, false},
    {2, 5, 5, kEquity, "Trade for Trade ", false, false},
    {2, 6, 6, kEquity, "Brokerage ", false, false},
    {2, 7, 7, kEquityDerivative, "Brokerage ", true, true},
    {2, 8, 9, kCurrencyDerivative, "Currency FUT -MTM / Daily ", false, true},
    {2, 10, 10, kCurrencyDerivative, "Brokerage ", false, true},
    {2, 11, 11, kCommodityDerivative, "Commodity FUT -MTM / Daily ", false, true},
    {2, 12, 12, kCommodityDerivative, "Brokerage ", false, true},
    {2, 13, 14, kEquityDerivative2, "Interest Rate ", false, true},
    {2, 15, 16, kCurrencyDerivative2, "Currency Options ", false, true},
    {2, 17, 17, kCurrencyDerivative2, "Currency Excercise / Assignment ", false, true},
    {2, kOtherTypes, kOtherTypes, kEquityDerivative, "Equity Derivative ", true, true},
};

// A row whose range holds the type wins at once; otherwise the section's fallback is returned. In
// section 1, type 9 finds the row for 8 to 10, while type 42 ends at the fallback. Null comes back
// only for a section the table does not have.
const DetailCaption* FindDetailCaption(int32_t section, int32_t type) {
    const DetailCaption* other = nullptr;
    for (const DetailCaption& row : kDetailCaptions) {
        if (row.section != section) {
            continue;
        }
        if (row.firstType <= type && type <= row.lastType) {
            return &row;
        }
        if (row.firstType == kOtherTypes) {
            other = &row;
        }
    }
    return other;
}

}  // namespace

// Turns a section and type into the first three cells of a line, where x is the exchange name and
// n the settlement number. Section 2, type 4 with x "X" and n "123" gives "X-Equity ", "Normal "
// and "123"; section 2, type 0 gives "-" for the number when fno is true, and a hidden line of
// empty texts when it is false.
DetailTexts CashDetailTexts(int32_t section, int32_t type, const QString& x, const QString& n,
                            bool fno) {
    const DetailCaption* row = FindDetailCaption(section, type);
    if (row == nullptr) {
        return {};
    }
    if (row->futuresOnly && !fno) {
        // Hidden, the row keeps the texts its section starts from; a settled brokerage row
        // keeps its own.
        if (section != 1) {
            return {{}, {}, {}, true};
        }
        // Reached for section 1 alone. Type 6 keeps its brokerage caption, and the other futures
        // types share the daily one with the bare exchange name; both show the real number, not
        // the "-" of the table.
        return type == 6
                   ? DetailTexts{x + QLatin1String(kEquity), QStringLiteral("Brokerage "), n, true}
                   : DetailTexts{x, QLatin1String(kDaily), n, true};
    }
    const QString exchange =
        row->exchangeSuffix == nullptr ? x : x + QLatin1String(row->exchangeSuffix);
    return {exchange, QLatin1String(row->caption), row->dash ? QStringLiteral("-") : n, false};
}

}  // namespace accounts

frmCashStatement::frmCashStatement() : forms::VbForm(kForm) {
    setMdiChild(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("Cash Statement"));
    setOpensInsideWorkspace(true);
    // Its own height changes alone size it: collapsed, the summary, the details.
    setFixedBorder(true);
    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Place(Frame1_, 0, 0, 9500, 795);
    lblInvestorId_ = new QLabel(QStringLiteral("Investor ID"), Frame1_);
    lblInvestorId_->setObjectName(QStringLiteral("lblInvestorId"));
    Place(lblInvestorId_, 150, 0, 975, 210);
    books::InvestorIdBoxOptions options;
    options.nameCaption = QStringLiteral("Investor Name");
    options.selectFirstMatch = false;
    options.listOverlapTwips = 50;
    options.leave = books::InvestorIdBoxOptions::Leave::TabAfterTyping;
    options.targetFocusHidesList = true;
    options.targetLeaveEndsPick = true;
    investor_ = new books::InvestorIdBox(Frame1_, options);
    investor_->setObjectName(QStringLiteral("cmbInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvID"));
    Place(investor_, 120, 210, 1545, 315);
    lblInvestName_ = new QLabel(QStringLiteral("Investor Name"), Frame1_);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    Place(lblInvestName_, 1680, 0, 2400, 255);
    lbltxtInvName_ = new QLabel(Frame1_);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    lbltxtInvName_->setAutoFillBackground(false);
    Place(lbltxtInvName_, 1680, 240, 2400, 465);
    lbltxtInvName_->hide();
    investor_->setNameLabels(lblInvestName_, lbltxtInvName_);
    lblGroup_ = new QLabel(QStringLiteral("Group"), Frame1_);
    lblGroup_->setObjectName(QStringLiteral("lblGroup"));
    Place(lblGroup_, 4200, 0, 615, 225);
    cmbGroup_ = new forms::VbComboBox(Frame1_);
    cmbGroup_->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup_->setDropDownList(true);
    Place(cmbGroup_, 4200, 210, 1400, 315);
    cmdrefresh_ = new QPushButton(QStringLiteral("Refresh"), Frame1_);
    cmdrefresh_->setObjectName(QStringLiteral("cmdrefresh"));
    Place(cmdrefresh_, 5700, 210, 900, 375);
    cmdDetails_ = new QPushButton(QStringLiteral("Details"), Frame1_);
    cmdDetails_->setObjectName(QStringLiteral("cmdDetails"));
    cmdDetails_->setEnabled(false);
    Place(cmdDetails_, 6700, 210, 900, 375);
    Shape1_ = new QFrame(Frame1_);
    Shape1_->setObjectName(QStringLiteral("Shape1"));
    Shape1_->setStyleSheet(QStringLiteral("background-color: rgb(0,128,128);"));
    Place(Shape1_, 7800, 330, 135, 135);
    Label3_ = new QLabel(QStringLiteral("Column Resize"), Frame1_);
    Label3_->setObjectName(QStringLiteral("Label3"));
    Place(Label3_, 8000, 270, 1500, 255);
    // Named only now, since the button and the combo have to exist before the investor box can
    // point at them.
    investor_->setFocusTarget(cmdrefresh_);
    investor_->setListLeaveTarget(cmbGroup_);

    // Makes one raised title bar with a bold caption and returns both, so that std::tie can store
    // them in two members at once. The bar gets no place here; LayoutGrids gives it one.
    const auto bar = [this](const char* name, const char* label, const char* text) {
        auto* picture = new QFrame(this);
        picture->setObjectName(QString::fromLatin1(name));
        picture->setFrameShape(QFrame::Panel);
        picture->setFrameShadow(QFrame::Raised);
        auto* caption = new QLabel(QString::fromLatin1(text), picture);
        caption->setObjectName(QString::fromLatin1(label));
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
        // As tall as its text, so that it stays inside the bar at every scale.
        caption->setGeometry(Px(90), Px(30), caption->sizeHint().width(),
                             caption->sizeHint().height());
        return std::pair{picture, caption};
    };
    std::tie(Picture2_, Label1_) = bar("Picture2", "Label1", "Cash Statement Summary");
    std::tie(Picture1_, Label2_) = bar("Picture1", "Label2", "Cash Statement Details");
    grdState_ = new grid::FlexGrid(this);
    grdState_->setObjectName(QStringLiteral("grdState"));
    grdCash_ = new grid::FlexGrid(this);
    grdCash_->setObjectName(QStringLiteral("grdCash"));
    edtFootNote_ = new QLineEdit(this);
    edtFootNote_->setObjectName(QStringLiteral("edtFootNote"));
    edtFootNote_->setReadOnly(true);
    edtFootNote_->setStyleSheet(
        QStringLiteral("color: blue; background-color: rgb(192,192,192); border: none;"));
    edtFootNote_->hide();
    wait_ = new accounts::QueryWait(this, notification::kCashStatement);

    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdDetails_, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    grdState_->events.Click = [this] { grdState_Click(); };
    grdCash_->events.Click = [this] {
        // Rows 0 and 1 are the headers, which get no tip of their own.
        if (grdCash_->Row() > 1) {
            grdCash_->setToolTip(grdCash_->TextMatrix(grdCash_->Row(), grdCash_->Col()));
        }
    };
    // The two merged header rows keep their column borders: no resizing in the top 510 twips.
    grdCash_->viewport()->installEventFilter(this);
    grdCash_->events.MouseMove = [this](int, int, int, int y) {
        err::Guard(QStringLiteral("frmCashStatement.grdCash_MouseMove"), [&] {
            if (y >= 0 && y < Px(510)) {
                grdCash_->viewport()->setCursor(Qt::ArrowCursor);
            }
            // Row 4 is the first spacer, so a tip follows the pointer only when the selected row
            // lies beyond it. The tests on MouseRow and MouseCol keep negative positions away from
            // TextMatrix.
            if (grdCash_->Row() > 4 && grdCash_->MouseRow() >= 0 && grdCash_->MouseCol() >= 0) {
                grdCash_->setToolTip(
                    grdCash_->TextMatrix(grdCash_->MouseRow(), grdCash_->MouseCol()));
            }
        });
    };
    onGotFocus(cmbGroup_, [this] { investor_->list().hide(); });

    // Form_Initialize.
    InitCashStatementData();
    // Has to follow InitCashStatementData: it works out standardWidth_ and then calls LayoutGrids,
    // which measures the rows of the summary grid as well.
    InitCashSettlement();
    investor_->ApplyUserType();
    SetWindowHeight(kCollapsedTwips, *Frame1_);
}

// The heights count the caption and frame, as the layout's heights do, and never drop below
// what shows `lastShown` whole: the top band, the summary grid or the detail grid.
QSize frmCashStatement::WindowSize(int twips, const QWidget& lastShown) const {
    if (&lastShown == Frame1_ && twips == kCollapsedTwips) {
        // Collapsed, the window ends under its top band: the summary bar below it stays out
        // of sight on every screen.
        twips = 0;
    }
    // QRect::bottom() is the last pixel row inside the control, hence the 1: a control at y 100
    // that is 50 high ends at 149 and needs 150 pixels. The grids get a scaled margin under them,
    // the top band none.
    const int bottom =
        lastShown.geometry().bottom() + 1 +
        (&lastShown == Frame1_ ? 0 : Px(kBottomMarginTwips * forms::VerticalScale()));
    // The width of 0 in the least size means that only the height has a lower bound here; the
    // outer width stays as it is.
    return accounts::WindowSizeFor(*this, QSize(container()->width(), Px(twips)), QSize(0, bottom));
}

void frmCashStatement::SetWindowHeight(int twips, const QWidget& lastShown) {
    // WindowSize has already applied the lower bound, so no least size is passed a second time.
    accounts::ResizeWindow(*this, WindowSize(twips, lastShown), QSize());
}

// The width counts the frame too, and never drops below what shows the grids whole.
void frmCashStatement::SetWindowWidth(int twips) {
    // The detail grid counts only while it is visible; closed, its columns would otherwise keep
    // the window wider than the summary needs.
    const int grids = std::max(grdState_->geometry().right(),
                               grdCash_->isVisible() ? grdCash_->geometry().right() : 0) +
                      1;
    const QSize client =
        accounts::ResizeWindow(*this, QSize(Px(twips), container()->height()), QSize(grids, 0));
    // The top band follows the client width actually reached, which can differ from the width
    // asked for.
    Frame1_->resize(client.width(), Frame1_->height());
}

void frmCashStatement::form_pos() {
    Move(8445, 800, -1, kCollapsedTwips);
    SetWindowHeight(kCollapsedTwips, *Frame1_);
}

void frmCashStatement::Load() {
    err::Guard(QStringLiteral("frmCashStatement.Form_Load"), [&] {
        QFont f = grdCash_->font();
        f.setPointSizeF(10);
        grdCash_->setFont(f);
        f.setPointSizeF(9.5);
        grdState_->setFont(f);
        form_pos();
        settledTotal_ = unsettledTotal_ = 0;
        footNoteTop_ = Tw(edtFootNote_->y());
        forms::ScaleFormToScreen(*this);
        // The summary's design widths on this screen, so that its amounts stay in view.
        for (int c = 0; c < 4; ++c) {
            // Set directly rather than through InitCashStatementData, as the summary needs nothing
            // but new widths once the form has been scaled.
            grdState_->setColWidth(
                c, static_cast<int>(std::lround(kStateWidths[c] * forms::FormScaleX())));
        }
        // Runs again after the constructor's call, because its column widths depend on FormScaleX
        // and the form has been scaled in between. It also fills cashColWidths_, which
        // InstallStatementFit is given next.
        InitCashSettlement();
        mHandlers::InstallStatementFit(*grdCash_, cashColWidths_, mHandlers::kCashGridFit);
        Prefill();
        settledMark_ = 5;
    });
}

bool frmCashStatement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdCash_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const int y = static_cast<int>(press->position().y());
        // Returning true keeps the press from the grid, so a drag on a column border cannot start
        // there. Presses with another button, or below the two header rows, go on to the base
        // class.
        if (press->button() == Qt::LeftButton && y >= 0 && y < Px(510)) {
            return true;
        }
    }
    return VbForm::eventFilter(watched, event);
}

void frmCashStatement::Prefill() {
    accounts::PrefillInvestor(*investor_);
}

void frmCashStatement::Activate() {
    investor_->ApplyUserType();
    investor_->GiveKeysPastLock(*widget(), *cmdrefresh_, OpenedAnew());
    // The captions keep their whole text at our font.
    for (QLabel* caption : {lblInvestorId_, lblInvestName_, lblGroup_, Label3_, Label1_, Label2_}) {
        accounts::WidenToCaption(*caption);
    }
    // Framed now, the window keeps inside its workspace and shows the top band whole under
    // its caption.
    SetWindowWidth(standardWidth_);
    // Decided after the width has been set. A window no taller than its collapsed size is
    // collapsed again with the frame it has now; a taller one, with a statement open, keeps its
    // height.
    const bool collapsed = container()->height() <= WindowSize(kCollapsedTwips, *Frame1_).height();
    SetWindowHeight(collapsed ? kCollapsedTwips : Height(), *Frame1_);
}

void frmCashStatement::OpenFromMenu() {
    err::Guard(modules::MenuItemProcedure(menus::mniCashStatement), [&] {
        ensureLoaded();
        // Load prefills the box too, but a window that is still loaded from an earlier opening
        // does not pass through Load again, so the retained investor is put in here.
        Prefill();
        accounts::FillGroups({*cmbGroup_, *lblGroup_});
        Show();
    });
}

void frmCashStatement::InitCashStatementData() {
    err::Guard(QStringLiteral("frmCashStatement.InitCashStatementData"), [&] {
        grid::FlexGrid& g = *grdState_;
        g.setCols(4);
        g.setRows(12);
        g.setFixedRows(1);
        g.setFixedCols(0);
        for (int c = 0; c < 4; ++c) {
            g.setColWidth(c, kStateWidths[c]);
        }
        for (int r = 0; r < 12; ++r) {
            g.setRowHeight(r, kRowTwips);
        }
        g.setMergeCells(true);
        const char* captions[] = {"Details",
                                  "Pre-settlement Balance as of Date ",
                                  "Net Cash Settled",
                                  "Closing Cleared Cash as of date ",
                                  "Opening Cleared Cash as of date ",
                                  "          Transfers",
                                  "          With Drawals",
                                  "Uncleared Deposits ",
                                  "          Net Cash - Under Settlement & Current Settlement",
                                  "Total Cash - Projection",
                                  "Free Cash Available for Transfer/With Drawal",
                                  "Net Cash"};
        // The position in the list is the row number, so the order of the captions must match the
        // rows that PopulatePosCashStmtSummary fills: "Net Cash Settled" is row 2 in both places.
        for (int r = 0; r < 12; ++r) {
            CaptionRow(g, r, QString::fromLatin1(captions[r]), 2);
        }
        g.setTextMatrix(0, 3, QStringLiteral("Amount"));
        g.setCellAlignment(0, 0, grid::FlexGrid::CenterCenter);
        g.setCellAlignment(0, 3, grid::FlexGrid::CenterCenter);
        g.setCellFont(0, 0, g.font().family(), g.font().pointSizeF(), true);
        g.setCellFont(0, 3, g.font().family(), g.font().pointSizeF(), true);
        // Row 10 is the one that grdState_Click answers to; blue text in its caption columns sets
        // it apart from the rows that do nothing.
        for (int c = 0; c < 3; ++c) {
            g.setCellColours(10, c, QColor(), QColor(0, 0, 255));
        }
        g.setColAlignment(3, grid::FlexGrid::RightCenter);
        // Stays out of sight until the first summary record shows it.
        g.hide();
    });
}

// Writes the same text into each column up to lastColumn and lets the grid join equal neighbours
// of a merged row into one cell. Columns after lastColumn stay free for an amount, so a caption
// that ends at column 4 leaves column 5 for its total.
void frmCashStatement::CaptionRow(grid::FlexGrid& g, int row, const QString& text, int lastColumn) {
    for (int c = 0; c <= lastColumn; ++c) {
        g.setTextMatrix(row, c, text);
    }
    g.setMergeRow(row, true);
}

// Gives the detail grid its four standing rows: two header rows, the thin band and the "Cash
// Settled" heading. RebuildDetails cuts back to these four and adds after them, so a fifth
// standing row would mean changing the count there and in cmdrefresh_Click.
void frmCashStatement::InitCashSettlement() {
    err::Guard(QStringLiteral("frmCashStatement.InitCashSettlement"), [&] {
        grid::FlexGrid& g = *grdCash_;
        g.setCols(7);
        g.setRows(4);
        g.setFixedRows(2);
        g.setFixedCols(0);
        int total = 0;
        // One entry more than there are columns; the last one stays 0.
        cashColWidths_.assign(8, 0);
        for (int c = 0; c < 7; ++c) {
            const int width = static_cast<int>(std::lround(kCashWidths[c] * forms::FormScaleX()));
            g.setColWidth(c, width);
            cashColWidths_[static_cast<size_t>(c)] = static_cast<int16_t>(width);
            total += width;
        }
        // At a scale of 1 the widths add up to 14200, which makes 14400 twips. LayoutGrids later
        // takes 100 off again for the grids themselves.
        standardWidth_ = total + 200;
        SetWindowWidth(standardWidth_);
        // The three equal "Amount" texts are joined by the merged row 0 into one heading over
        // Receivable, Payable and Net Payable/Receivable.
        const char* row0[] = {"Exchange", "Settlement Type", "Settlement No.", "Amount",
                              "Amount",   "Amount",          "Settlement Date"};
        const char* row1[] = {"Exchange", "Settlement Type",        "Settlement No.", "Receivable",
                              "Payable",  "Net Payable/Receivable", "Settlement Date"};
        for (int c = 0; c < 7; ++c) {
            g.setTextMatrix(0, c, QString::fromLatin1(row0[c]));
            g.setTextMatrix(1, c, QString::fromLatin1(row1[c]));
            g.setCellAlignment(0, c, grid::FlexGrid::CenterCenter);
            g.setCellAlignment(1, c, grid::FlexGrid::CenterCenter);
            g.setTextMatrix(2, c, QString());
            g.setCellColours(2, c, kBand, QColor());
        }
        for (int c = 3; c < 7; ++c) {
            g.setColAlignment(c, grid::FlexGrid::CenterCenter);
        }
        for (int r = 0; r < 4; ++r) {
            g.setRowHeight(r, kRowTwips);
        }
        // Comes after the loop that gave all four rows 255 twips; before it, the band would lose
        // its thin height again.
        g.setRowHeight(2, 90);
        g.setMergeCells(true);
        CaptionRow(g, 3, QStringLiteral("Cash Settled"), 6);
        ShadeRow(3);
        g.setMergeRow(0, true);
        HeaderSpans();
        g.hide();
        // Last, because it measures the row heights set above and needs standardWidth_. It also
        // sets the detail grid's visibility from detailsOpen_, whatever hide() did just before.
        LayoutGrids();
    });
}

// Columns 0, 1, 2 and 6 read as one cell over both header rows.
void frmCashStatement::HeaderSpans() {
    for (int c : {0, 1, 2, 6}) {
        // Spans only cells that stand alone. The method runs at every rebuild, and a span that is
        // already there is left as it is.
        if (grdCash_->rowSpan(0, c) == 1 && grdCash_->columnSpan(0, c) == 1) {
            grdCash_->setSpan(0, c, 2, 1);
        }
    }
}

// Aligns the whole row to the left as well as shading it, so an amount in the row has to get its
// own alignment after this call.
void frmCashStatement::ShadeRow(int row) {
    for (int c = 0; c < 7; ++c) {
        grdCash_->setCellColours(row, c, kSection, QColor());
        grdCash_->setCellAlignment(row, c, grid::FlexGrid::LeftCenter);
    }
}

// The bars, grids and foot note one under the other, as wide as the window. With its details
// open the window shows both grids whole; where the workspace has less room than they need,
// they share it and scroll: the one that needs less keeps what it needs, up to half.
void frmCashStatement::LayoutGrids() {
    // No wider than the window: a grid scrolls on a narrow workspace.
    const int w = std::min(standardWidth_ - 100, Tw(width()));
    // Right under the top band as it stands on this screen.
    const int band = Tw(Frame1_->geometry().bottom() + 1);
    Place(Picture2_, 0, band, w, 315);
    // Visibility is settled before anything is sized, as SetWindowWidth looks at whether the
    // detail grid is visible.
    Picture1_->setVisible(detailsOpen_);
    grdCash_->setVisible(detailsOpen_);
    const int stateNeed = VisibleRowsTwips(*grdState_);
    const int cashNeed = DetailRowsTwips();
    int stateHeight = stateNeed;
    int cashHeight = cashNeed;
    const QSize frame = container()->size() - size();
    // Asks for a height far beyond any screen and takes the answer as the tallest window that can
    // be had; the frame's share comes off, which leaves the client height.
    const int room =
        Tw(accounts::WindowSizeFor(*this, QSize(container()->width(), QWIDGETSIZE_MAX / 2), QSize())
               .height() -
           frame.height());
    // What the grids have under the bars and above the foot margin.
    const int free = room - band - (detailsOpen_ ? 2 : 1) * 315 - 2 * kBottomMarginTwips;
    // With free at 0 or less there is no room to share out, so the grid keeps its full need rather
    // than a height of nothing.
    if (!detailsOpen_) {
        stateHeight = free > 0 ? std::min(stateNeed, free) : stateNeed;
    } else if (stateNeed + cashNeed > free && free > 0) {
        // Two cases, in twips. Needs of 2000 and 5000 with 6000 free: the summary is under half,
        // keeps its 2000, and the details get 4000. Needs of 4000 and 2000 with 5000 free: the
        // details are under the half of 2500 and keep 2000, so the summary gets 3000 and scrolls.
        const int half = free / 2;
        stateHeight =
            stateNeed <= half ? stateNeed : std::max(half, free - std::min(cashNeed, half));
        cashHeight = free - stateHeight;
    }
    // A grid that scrolls takes its scroll bar beside its columns, which keep their widths, as
    // far as the workspace lets the window grow.
    const int bar =
        Tw(grdCash_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdCash_));
    // The same trick for the width: a request larger than can be granted tells how wide the window
    // may become.
    const QSize wide =
        accounts::WindowSizeFor(*this, QSize(QWIDGETSIZE_MAX / 2, container()->height()), QSize());
    const int widest = std::max(w, Tw(wide.width() - frame.width()) - 100);
    // A scrolling grid grows by the scroll bar, but not past the widest window; one that does not
    // scroll keeps the common width w.
    const auto across = [&](bool scrolls) { return scrolls ? std::min(w + bar, widest) : w; };
    const bool stateScrolls = stateHeight < stateNeed;
    // 2 stands for a vertical scroll bar and 0 for none.
    grdState_->setScrollBars(stateScrolls ? 2 : 0);
    Place(grdState_, 0, band + 315, across(stateScrolls), stateHeight);
    const int detailTop = band + 315 + stateHeight;
    Place(Picture1_, 0, detailTop, w, 315);
    const bool cashScrolls = cashHeight < cashNeed || grdCash_->Rows() > 20;
    grdCash_->setScrollBars(cashScrolls ? 2 : 0);
    Place(grdCash_, 0, detailTop + 315, across(cashScrolls && detailsOpen_), cashHeight);
    Place(edtFootNote_, 90, detailTop + 315 + cashHeight + 30, w - 180, 240);
}

// What the detail grid needs to show its lines: all of them, or twenty and a scroll bar.
int frmCashStatement::DetailRowsTwips() const {
    int cashRows = 0;
    for (int r = 0; r < grdCash_->Rows(); ++r) {
        if (!grdCash_->isRowHidden(r)) {
            ++cashRows;
        }
    }
    // A long statement scrolls inside the grid rather than growing past twenty rows.
    const int shown = std::min(cashRows, 20);
    // Starts with 60 twips beyond the rows. The four standing rows alone come to 3 * 255 + 90 + 60
    // = 915 twips, before rounding to pixels.
    int cashHeight = 60;
    int counted = 0;
    for (int r = 0; r < grdCash_->Rows() && counted < shown; ++r) {
        if (!grdCash_->isRowHidden(r)) {
            cashHeight += Tw(grdCash_->rowHeight(r));
            ++counted;
        }
    }
    if (cashRows > 20) {
        cashHeight += 60;
    }
    return cashHeight;
}

// Adds up the heights the controls have now, so the sum is right only after LayoutGrids has placed
// them for the summary view.
int frmCashStatement::SummaryHeight() const {
    return Tw(grdState_->height()) + Tw(Frame1_->height()) + Tw(Picture2_->height()) +
           static_cast<int>(std::lround(400 * forms::VerticalScale()));
}

// Reads placed heights like SummaryHeight, with the second bar and the detail grid added; it needs
// LayoutGrids to have run with the details open.
int frmCashStatement::DetailsHeight() const {
    return Tw(grdCash_->height()) + Tw(grdState_->height()) + Tw(Picture1_->height()) +
           Tw(Frame1_->height()) + Tw(Picture2_->height()) + 500;
}

void frmCashStatement::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmCashStatement.cmdRefresh_Click"), [&] {
        SetWindowHeight(kCollapsedTwips, *Frame1_);
        // Everything of the last answer goes before the checks below, so a click that is refused
        // still leaves no statement of an earlier investor in the window. Four rows are the
        // headers, the band and the first heading.
        grdCash_->setRows(4);
        ClearDetails();
        // Both flags must be false before LayoutGrids runs, as it hides or shows the detail grid
        // and its bar by detailsOpen_.
        hasDetails_ = detailsOpen_ = false;
        settledMark_ = 5;
        cmdDetails_->setEnabled(false);
        settledTotal_ = unsettledTotal_ = 0;
        LayoutGrids();
        if (investor_->text().trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            // A box locked for this user cannot take the focus, so only an enabled one gets it.
            if (investor_->isEnabled()) {
                investor_->setFocus();
            }
            return;
        }
        // Without a margin group nothing can be asked: the window stays usable.
        if (!accounts::SelectedGroup(*cmbGroup_, Caption())) {
            return;
        }
        // The pending mark and the held button come before the sending, so that a query that fails
        // at once finds them in place when it is ended.
        notification::MarkQueryPending(notification::kCashStatement);
        modules::HoldForQuery(*this, *cmdrefresh_);
        setCloseButtonEnabled(false);
        CashStmtSummary();
    });
}

void frmCashStatement::CashStmtSummary() {
    err::Guard(QStringLiteral("frmCashStatement.CashStmtSummary"), [&] {
        // Read again without a message, since cmdrefresh_Click has already told the user about a
        // missing group. No number at this point counts as an invalid call and is raised to the
        // guard.
        const std::optional<int32_t> group = accounts::GroupNumberAt(cmbGroup_->ListIndex());
        if (!group) {
            err::Raise(err::kInvalidCall);
        }
        const QString id = investor_->text().trimmed();
        // Owns the wide text that the record points into through text.get(); it has to live until
        // SendRequest has returned, so it cannot be a temporary inside the record's braces.
        const platform::Bstr text = positions::WideText(id);
        rec::CashStatementQueryRec q{0, 2, *group, text.get()};
        if (!accounts::SendRequest("CASHSTAMQ", &q, static_cast<int32_t>(sizeof q),
                                   QStringLiteral("Cash Statement Query"))) {
            // No component took the topic, so no answer will come: the query is ended here, under
            // the same kind that was marked pending.
            notification::QueryEnd(notification::kCashStatement);
        } else {
            // Only a query that went out is timed; the wait releases the window when the server
            // never ends it.
            wait_->Start();
        }
        accounts::RetainInvestor(id);
    });
}

void frmCashStatement::CallCashStmtSummary(const notification::CashSummaryItem& item) {
    err::Guard(QStringLiteral("frmCashStatement.CallCashStmtSummary"), [&] {
        ensureLoaded();
        using R = rec::CashSummaryRec;
        accounts::Log(QStringLiteral("--------Cash Summary UI Response Start Dump------"));
        for (char16_t* R::*f :
             {&R::Amount8, &R::Amount9, &R::Amount13, &R::Amount3, &R::Amount10, &R::Amount5,
              &R::Amount4, &R::Amount1, &R::Amount11, &R::Amount6, &R::Amount7}) {
            accounts::Log(item.text(f));
        }
        accounts::Log(QString::number(item.raw.CurrSypDate));
        accounts::Log(QString::number(item.raw.PrevSypDate));
        accounts::Log(QStringLiteral("--------Cash Summary UI Response End------"));
        PopulatePosCashStmtSummary(item);
    });
}

void frmCashStatement::PopulatePosCashStmtSummary(const notification::CashSummaryItem& item) {
    err::Guard(QStringLiteral("frmCashStatement.PopulatePosCashStmtSummary"), [&] {
        using R = rec::CashSummaryRec;
        setCloseButtonEnabled(true);
        // isHidden() tells whether the combo itself was hidden, not whether the window is on
        // screen. With a hidden combo the title stays without investor and group.
        if (!cmbGroup_->isHidden()) {
            setCaption(QStringLiteral("Cash Statement for (") + investor_->text() +
                       QStringLiteral(") - ") + cmbGroup_->Text().trimmed());
        }
        grid::FlexGrid& g = *grdState_;
        g.show();
        CaptionRow(g, 1,
                   QStringLiteral("Pre-settlement Balance as on ") +
                       modStrings::DispDate(item.raw.PrevSypDate),
                   2);
        CaptionRow(g, 4,
                   QStringLiteral("Opening Cleared Cash as of date ") +
                       modStrings::DispDate(item.raw.CurrSypDate),
                   2);
        CaptionRow(g, 8,
                   QStringLiteral("Closing Cleared Cash as of date ") +
                       modStrings::DispDate(item.raw.CurrSypDate),
                   2);
        // Row 3 is folded away, and row 8 carries the closing cleared cash caption with its date
        // from now on.
        g.setRowHeight(3, 0);
        const auto put = [&](int row, char16_t* R::*field) {
            g.setTextMatrix(row, 3, accounts::Amount(item.text(field)));
        };
        put(1, &R::Amount1);
        put(2, &R::Amount3);
        put(3, &R::Amount9);
        put(4, &R::Amount5);
        put(5, &R::Amount6);
        put(6, &R::Amount7);
        put(7, &R::Amount8);
        put(8, &R::Amount10);
        // Rows 9 and 11 are left out here, as they are worked out below and not read from a single
        // field.
        put(10, &R::Amount13);
        // The projection: the net cash and the uncleared deposits added.
        const double projection = accounts::AmountValue(item.text(&R::Amount11)) +
                                  accounts::AmountValue(item.text(&R::Amount8));
        // The fixed format matters: by default QString::number would write 12345678.5 as
        // "1.23457e+07". So 1000.50 and 250.25 become "1250.750000", which Amount shows as
        // "1,250.75". An amount that is no number counts as 0 in the sum.
        const QString sum = accounts::Amount(QString::number(projection, 'f', 6));
        g.setTextMatrix(9, 3, sum);
        g.setTextMatrix(11, 3, sum);
        // The summary rows have changed, so the grids are placed first; SummaryHeight then reads
        // the new heights.
        LayoutGrids();
        SetWindowWidth(standardWidth_);
        SetWindowHeight(SummaryHeight(), *grdState_);
        edtFootNote_->hide();
    });
}

void frmCashStatement::CallCashStmtDetail(const notification::CashDetailItem& item) {
    err::Guard(QStringLiteral("frmCashStatement.CallCashStmtDetail"), [&] {
        ensureLoaded();
        using R = rec::CashDetailRec;
        const R& r = item.raw;
        accounts::Log(QStringLiteral("--------Cash Detail UI Response Start Dump------"));
        accounts::Log(QString::number(r.SettlementDate));
        for (char16_t* R::*f : {&R::NetPayRecv, &R::Payable, &R::Receivable}) {
            accounts::Log(item.text(f));
        }
        for (int32_t v : {r.SettlementNo, r.SettlementType, r.Exchange, r.Section}) {
            accounts::Log(QString::number(v));
        }
        accounts::Log(QStringLiteral("--------Cash Detail UI Response End------"));
        PopulatePosCashStmtDetail(item);
    });
}

void frmCashStatement::PopulatePosCashStmtDetail(const notification::CashDetailItem& item) {
    err::Guard(QStringLiteral("frmCashStatement.PopulatePosCashStmtDetail"), [&] {
        using R = rec::CashDetailRec;
        const R& r = item.raw;
        setCloseButtonEnabled(true);
        // The first detail record is what makes the Details button usable; a statement that brings
        // only a summary leaves it disabled.
        cmdDetails_->setEnabled(true);
        if (r.Section != 1 && r.Section != 2) {
            // A line of no section: an empty row, no total.
            unsettled_.push_back({});
            RebuildDetails();
            return;
        }
        const accounts::DetailTexts t = accounts::CashDetailTexts(
            r.Section, r.SettlementType, mdlEnum::GetExchangeName(r.Exchange),
            QString::number(r.SettlementNo), accounts::FnoProductEnabled()());
        Line line;
        line.cells[0] = t.exchange;
        line.cells[1] = t.type;
        line.cells[2] = t.number;
        line.cells[3] = accounts::Amount(item.text(&R::Receivable));
        line.cells[4] = accounts::Amount(item.text(&R::Payable));
        line.cells[5] = accounts::Amount(item.text(&R::NetPayRecv));
        line.cells[6] = modStrings::DispDate(r.SettlementDate);
        line.hidden = t.hidden;  // hidden, but its amount still counts
        // Kept as a number beside the formatted cell, so that the totals are added from values and
        // not read back out of texts with thousands separators.
        line.net = accounts::AmountValue(item.text(&R::NetPayRecv));
        (r.Section == 1 ? settled_ : unsettled_).push_back(line);
        RebuildDetails();
    });
}

void frmCashStatement::ClearDetails() {
    settled_.clear();
    unsettled_.clear();
    // The net cash marks go with the lines; left set, the next query's first detail line would
    // already be followed by a total.
    settledNet_ = unsettledNet_ = false;
}

// Header rows, band and "Cash Settled", the settled lines each after a hidden spacer, the
// settled total and the next section's heading once the settled net cash came, the lines under
// settlement, and their total once its net cash came.
void frmCashStatement::RebuildDetails() {
    // Redraws all lines from the two lists at every record instead of adding to the grid, so a
    // settled line that arrives after the settled net cash still lands above its total.
    grid::FlexGrid& g = *grdCash_;
    hasDetails_ = detailsOpen_ = true;
    g.setRows(4);
    // Sets every cell back to plain text, colours and alignment and takes the merge mark off,
    // since a row number that held a shaded total in the last build can hold an ordinary line in
    // this one.
    const auto addRow = [&](int twips) {
        g.setRows(g.Rows() + 1);
        const int row = g.Rows() - 1;
        for (int c = 0; c < 7; ++c) {
            g.setTextMatrix(row, c, QString());
            g.setCellColours(row, c, QColor(Qt::white), QColor(Qt::black));
            g.setCellAlignment(row, c,
                               c >= 3 ? grid::FlexGrid::CenterCenter : grid::FlexGrid::LeftCenter);
        }
        g.setMergeRow(row, false);
        g.setRowHeight(row, twips);
        return row;
    };
    const auto addLine = [&](const Line& line) {
        addRow(0);  // the spacer
        // A hidden line keeps its row at height 0. Its texts are written all the same, and its net
        // amount goes into the total below.
        const int row = addRow(line.hidden ? 0 : kRowTwips);
        for (int c = 0; c < 7; ++c) {
            g.setTextMatrix(row, c, line.cells[c]);
        }
    };
    // Starts from zero at each rebuild, so lines already counted are not counted twice: lines of
    // 100 and -40 show 60.00 however often the grid is redrawn.
    settledTotal_ = unsettledTotal_ = 0;
    for (const Line& line : settled_) {
        addLine(line);
        settledTotal_ += line.net;
    }
    settledMark_ = settled_.empty() ? 5 : g.Rows() + 1;
    // The total and the next heading wait for the net cash notice of section 1; until then the
    // lines of both sections stand directly under each other.
    if (settledNet_) {
        const int s = addRow(kRowTwips);
        CaptionRow(g, s, QStringLiteral("Net Cash-Settled"), 4);
        g.setTextMatrix(s, 5, accounts::Amount(QString::number(settledTotal_, 'f', 6)));
        ShadeRow(s);
        // Must follow ShadeRow, which has just aligned the whole row to the left.
        g.setCellAlignment(s, 5, grid::FlexGrid::CenterCenter);
        const int heading = addRow(kRowTwips);
        CaptionRow(g, heading, QStringLiteral("Cash Under and Current Settlements"), 5);
        ShadeRow(heading);
    }
    for (const Line& line : unsettled_) {
        addLine(line);
        unsettledTotal_ += line.net;
    }
    if (unsettledNet_) {
        const int last = addRow(kRowTwips);
        CaptionRow(g, last, QStringLiteral("Net Cash-Under Settlement & Current Settlement"), 3);
        g.setTextMatrix(last, 5, accounts::Amount(QString::number(unsettledTotal_, 'f', 6)));
        ShadeRow(last);
        g.setCellAlignment(last, 5, grid::FlexGrid::CenterCenter);
    }
    HeaderSpans();
    LayoutGrids();
    SetWindowWidth(standardWidth_);
    // Reads the heights that LayoutGrids has just set, so it cannot move above that call.
    SetWindowHeight(DetailsHeight(), *grdCash_);
    edtFootNote_->hide();
}

void frmCashStatement::CallcashstmtNetCash(const notification::NetCashItem& item) {
    err::Guard(QStringLiteral("frmCashStatement.CallcashstmtNetCash"), [&] {
        ensureLoaded();
        accounts::Log(QStringLiteral("--------Cash Net UI Response Start Dump------"));
        accounts::Log(QString::number(item.raw.Section));
        accounts::Log(item.text(&rec::NetCashRec::NetCash));
        accounts::Log(QStringLiteral("--------Cash Net UI Response End------"));
        PopulatePoscashstmtNetCash(item);
    });
}

void frmCashStatement::PopulatePoscashstmtNetCash(const notification::NetCashItem& item) {
    err::Guard(QStringLiteral("frmCashStatement.PopulatePoscashstmtNetCash"), [&] {
        setCloseButtonEnabled(true);
        // The notice only marks its section as complete. The total on show is added up from the
        // detail lines; the amount in the record goes to the log. A section other than 1 or 2
        // changes nothing in the grid.
        if (item.raw.Section == 1) {
            settledNet_ = true;
        } else if (item.raw.Section == 2) {
            unsettledNet_ = true;
        } else {
            return;
        }
        RebuildDetails();
    });
}

void frmCashStatement::cmdDetails_Click() {
    // Without a detail record since the last Refresh there is nothing to open or close.
    if (!hasDetails_) {
        return;
    }
    // RebuildDetails opens the details by itself, so the first click after an answer closes them
    // and the next one opens them again from the rows still in the grid.
    if (detailsOpen_) {
        ResetFormState();
    } else {
        detailsOpen_ = true;
        LayoutGrids();
        SetWindowHeight(DetailsHeight(), *grdCash_);
    }
}

void frmCashStatement::ResetFormState() {
    err::Guard(QStringLiteral("frmCashStatement.ResetFormState"), [&] {
        grdState_->show();
        // The summary alone: the details stay out of sight until Details opens them.
        detailsOpen_ = false;
        LayoutGrids();
        // Comes after LayoutGrids, since SummaryHeight adds up the heights it has just given.
        SetWindowHeight(SummaryHeight(), *grdState_);
        SetWindowWidth(standardWidth_);
        edtFootNote_->hide();
    });
}

// Brings the window back to its collapsed start, for Escape and for the close button alike. The
// lists and grid rows stay until the next Refresh clears them. A minimized window is not resized.
void frmCashStatement::beforeCshstLoad() {
    err::Guard(QStringLiteral("frmCashStatement.beforeCshstLoad"), [&] {
        if (!isMinimized()) {
            SetWindowHeight(kCollapsedTwips, *Frame1_);
        }
        settledTotal_ = unsettledTotal_ = 0;
        footNoteTop_ = Tw(edtFootNote_->y());
        settledMark_ = 5;
        cmdDetails_->setEnabled(false);
        setCaption(QStringLiteral("Cash Statement"));
    });
}

void frmCashStatement::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    // Escape is used up even when the window then stays open during a query.
    keyAscii = 0;
    if (!cmdrefresh_->isEnabled()) {
        return;  // nothing while the query runs
    }
    beforeCshstLoad();
    // Hides the window without unloading it, so its controls and their contents are still there at
    // the next opening.
    Hide();
}

void frmCashStatement::QueryUnload(bool& cancel, forms::UnloadMode mode) {
    setCloseButtonEnabled(true);
    // Only a close by the user resets the window; when the program is quitting there is no next
    // showing to prepare. The close is never cancelled here.
    if (mode == forms::UnloadMode::ControlMenu && !forms::FormRegistry::Quitting()) {
        beforeCshstLoad();
    }
    (void)cancel;
}

void frmCashStatement::grdState_Click() {
    err::Guard(QStringLiteral("frmCashStatement.grdState_Click"), [&] {
        const QString text = grdState_->TextMatrix(grdState_->Row(), grdState_->Col());
        // Compares the text and not the row number. As CaptionRow wrote the caption into columns 0
        // to 2, a click on any of these matches, while a click on the amount in column 3 does
        // nothing.
        if (text != QLatin1String("Free Cash Available for Transfer/With Drawal")) {
            return;
        }
        forms::FormBase* transfer =
            forms::FormRegistry::GetByName(QStringLiteral("frmCashTransfer"));
        if (transfer == nullptr) {
            return;
        }
        // Hands over the investor as typed and the position in the group combo, not the group
        // number, so both windows need their groups in the same order.
        forms::Expect<frmCashTransfer>(*transfer).OpenFor(investor_->text(),
                                                          cmbGroup_->ListIndex());
    });
}

void frmCashStatement::QueryWaitEnded(notification::QueryEnding& end) {
    // Endings of other kinds of query come through the same row and must not release a Refresh
    // button that is still held for this one. Undoes the HoldForQuery of cmdrefresh_Click.
    if (end.kind == notification::kCashStatement) {
        modules::GiveBackButtons(*this, *cmdrefresh_);
    }
}
