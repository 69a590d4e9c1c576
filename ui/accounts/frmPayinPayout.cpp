/*
 * Shows an investor's pay-in and pay-out statement in two grids, one for each market, with a row
 * for each symbol, a column for each settlement and Total last. Refresh empties and collapses the
 * window, then sends the query. Each answered row goes through Place, which finds or adds the
 * symbol's row and asks SettlementColumn for the column; the end call then writes the totals and
 * opens the window to full height. The grids themselves hold the state: Rows() above kHeaderRows
 * means a statement is held, and the numbers in header row 2 tell which settlements have a column.
 */
#include "accounts/frmPayinPayout.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <cstddef>

#include "accounts/AccountShared.h"
#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "pelk/records/accounts.h"
#include "positions/PositionShared.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/StatementRows.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/mHandlers.h"

using session::Edition;

namespace {

namespace rec = pelk::records;
const QString kForm = QStringLiteral("frmPayinPayout");
const QString kNameCaption = QStringLiteral("Investor Name");
// Title, settlement date, settlement number and column captions. A grid with no more rows than
// this holds no statement, a test that Activate, SetWindowHeight and callEndOfPayInOut rely on.
constexpr int kHeaderRows = 4;
// The grids' top and the margin kept under the investor row, in twips as laid out.
constexpr int kGridTopTwips = 840;
constexpr int kRowMarginTwips = 60;
// The window's outer height while no statement shows: the investor row alone.
constexpr int kCollapsedTwips = 1200;
// What a cell needs besides its text: its margins and the grid lines.
constexpr int kCellPaddingPx = 10;
constexpr int kRowTwips = 255;

using notification::StatementRowRoad;
}  // namespace

namespace pelkui_accounts {

// Ties the window to its incoming rows, its menu entry and its sample. Each market's rows have a
// handler of their own, because the handler decides the grid; the record's Exchange field is only
// logged.
void RegisterFrmPayinPayout() {
    modules::RegisterWindow<frmPayinPayout>(kForm)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmPayinPayout::QueryWaitEnded)
        .row(notification::StatementRows(), &StatementRowRoad::payInOutRow,
             &frmPayinPayout::CallPayinPayout)
        .row(notification::StatementRows(), &StatementRowRoad::payInOutBseRow,
             &frmPayinPayout::CallPayinPayoutBse)
        .row(notification::StatementRows(), &StatementRowRoad::payInOutEnd,
             &frmPayinPayout::callEndOfPayInOut)
        .workspace(menus::mniPayInPayOut, modules::Placement::Single)
        .child(QString::fromLatin1(modules::kPayInPayOutCommand),
               modules::ChildOpen::ShowWithInvestor)
        .segmentItem(modules::Segment::Equity, menus::mniPayInPayOut);
    // Drawn alone, the window shows an answered statement: collapsed it would hide its grids.
    forms::FormRegistry::RegisterSample(kForm, []() -> forms::FormBase* {
        auto& w = forms::FormRegistry::Get<frmPayinPayout>();
        w.OpenFromMenu();
        const auto pay = [&w](int32_t exchange, int32_t settlement, int32_t qty,
                              const char* symbol) {
            notification::PayInOutItem item;
            // The record's two text pointers stay null: the texts travel beside it in the item,
            // and firstText names the field at which that list begins, so Symbol comes first and
            // Series second.
            item.raw = {1, exchange, 20261228, settlement, qty, nullptr, nullptr};
            item.firstText = offsetof(rec::PayInOutRec, Symbol);
            item.texts = {QString::fromLatin1(symbol), QStringLiteral("EQ")};
            if (exchange == 1) {
                w.CallPayinPayoutBse(item);
            } else {
                w.CallPayinPayout(item);
            }
        };
        // In the two-grid layout settlement 2026245 takes column 2 and 2026246 column 3; ZENBANK
        // then finds 2026245 already headed and goes back to column 2. The last call fills the
        // other grid, whose columns are counted on their own.
        pay(0, 2026245, 1500, "PLKSTEEL");
        pay(0, 2026246, -400, "NOVAPOWER");
        pay(0, 2026245, 250, "ZENBANK");
        pay(1, 2026118, -75, "ZENBANK");
        w.callEndOfPayInOut();
        return &w;
    });
}

}  // namespace pelkui_accounts

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
int Tw(int px) {
    return static_cast<int>(forms::Twips::fromPx(px));
}

bool Rix() {
    return session::IsEdition(Edition::Mbrtl);
}

// The Rix and edition 4 layouts show one grid.
bool SingleGrid() {
    return Rix() || session::IsEdition(Edition::Ulvan);
}

// The first settlement column of a layout.
int FirstSettlementColumn(bool bse) {
    // The Rix layout of the first grid has no series column, so its settlements begin right after
    // the symbol. Header, SettlementColumn and the clearing in cmdrefresh_Click must all start
    // from this same column.
    return Rix() && !bse ? 1 : 2;
}

// The leading number of a cell's text; 0 when it begins with none.
double Leading(const QString& text) {
    QString digits;
    for (const QChar c : text.trimmed()) {
        // A sign counts only in front and a point only once: "-400" gives -400, "12-3" gives 12
        // and "EQ" gives nothing.
        if (c.isDigit() || ((c == u'-' || c == u'+') && digits.isEmpty()) ||
            (c == u'.' && !digits.contains(u'.'))) {
            digits += c;
        } else {
            break;
        }
    }
    return digits.toDouble();
}

}  // namespace

// Builds the controls at their design places in twips. Both grids start with eight columns and the
// header rows only, in every edition; the texts and the edition's own layout come with Activate.
frmPayinPayout::frmPayinPayout() : forms::VbForm(kForm) {
    setMdiChild(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("PayIn-PayOut"));
    Label1_ = new QLabel(QStringLiteral("Investor ID"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    forms::Twips::Place(Label1_, 75, 30, 975, 210);
    books::InvestorIdBoxOptions options;
    options.nameCaption = kNameCaption;
    options.listOverlapTwips = 50;
    options.leavingMovesFocus = true;
    investor_ = new books::InvestorIdBox(this, options);
    investor_->setObjectName(QStringLiteral("cmbInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvID"));
    forms::Twips::Place(investor_, 45, 240, 1545, 315);
    lblInvestName_ = new QLabel(QStringLiteral("Invst Name"), this);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    forms::Twips::Place(lblInvestName_, 1680, 30, 1600, 255);
    lbltxtInvName_ = new QLabel(this);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    forms::Twips::Place(lbltxtInvName_, 1680, 270, 2205, 255);
    investor_->setNameLabels(lblInvestName_, lbltxtInvName_);
    cmdrefresh_ = new QPushButton(QStringLiteral("Refresh"), this);
    cmdrefresh_->setObjectName(QStringLiteral("cmdrefresh"));
    forms::Twips::Place(cmdrefresh_, 4020, 210, 900, 375);
    investor_->setFocusTarget(cmdrefresh_);
    // textChanged also fires when code sets or clears the text, so a prefilled or picked ID
    // enables the button just as typing does.
    connect(investor_, &QLineEdit::textChanged, this, [this] { cmdrefresh_->setEnabled(true); });
    nse_ = new grid::FlexGrid(this);
    nse_->setObjectName(QStringLiteral("fgrid2"));
    bse_ = new grid::FlexGrid(this);
    bse_->setObjectName(QStringLiteral("grdBsePayInOut"));
    for (grid::FlexGrid* g : {nse_, bse_}) {
        g->setCols(8);
        g->setRows(kHeaderRows);
        g->setFixedRows(kHeaderRows);
        g->setFixedCols(0);
        g->setMergeCells(true);
        for (int r = 0; r < kHeaderRows; ++r) {
            g->setRowHeight(r, kRowTwips);
        }
    }
    nse_->events.MouseMove = [this](int, int, int, int) {
        nse_->setToolTip(nse_->TextMatrix(nse_->Row(), nse_->Col()));
    };
    wait_ = new accounts::QueryWait(this, notification::kPayInPayOut);
    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    // Form_Initialize.
    investor_->ApplyUserType();
    InitSubscribes();
    ResetCounters();
}

void frmPayinPayout::InitSubscribes() {
    err::Guard(QStringLiteral("frmpayinpayout.InitSubscribes"), [&] {
        // Without a client handle there is nothing to subscribe for, and the constructor goes on
        // without the topics.
        const int32_t client = mdlMainGenericCode::ClientHandle();
        if (client != 0) {
            for (const char* topic :
                 {topics::UIPAYSTMTRP, topics::UIPAYSTMEND, topics::UIQURYEND}) {
                notification::MainSubscriptions::Subscribe(client, QString::fromLatin1(topic));
            }
        }
    });
}

// The height counts the caption and frame, as the layout's heights do, and never drops below
// what shows the investor row whole; the width never below what gives each column of the
// grids room for a settlement date and the symbols placed.
void frmPayinPayout::SetWindowHeight(int twips, bool scaled) {
    const int row = std::max(cmdrefresh_->geometry().bottom(), investor_->geometry().bottom());
    // QRect::bottom() is the last pixel inside the control, one less than its edge, hence the 1
    // added before the margin.
    const int leastHeight = row + 1 + Px(kRowMarginTwips * forms::VerticalScale());
    // Collapsed, the window shows the investor row alone: no cut-off grid header peeks in
    // below it. One grid in the Rix and edition 4 layouts, unless the other market's rows came.
    const bool collapsed = twips == kCollapsedTwips;
    nse_->setVisible(!collapsed);
    bse_->setVisible(!collapsed && (!SingleGrid() || bse_->Rows() > kHeaderRows));
    int leastWidth = 0;
    for (const grid::FlexGrid* g : {nse_, bse_}) {
        // isHidden() asks whether the grid itself was hidden, whereas isVisible() would also be
        // false while the window is not yet on screen. With both grids hidden the least width
        // stays 0.
        if (g->isHidden()) {
            continue;
        }
        const int bar = (g->ScrollBars() & 2) != 0 ? g->verticalScrollBar()->sizeHint().width() : 0;
        // The grid's side margins and the border the layout keeps, as in resizeEvent.
        leastWidth = std::max(leastWidth, Px(60) + 4 + bar + g->Cols() * LeastColumnWidth(*g));
    }
    // A design height scales with the window, as its design height at load does; a height
    // taken back from the window is its own already.
    const int outer = scaled ? Px(twips * forms::VerticalScale()) : Px(twips);
    accounts::ResizeWindow(*this, QSize(container()->width(), outer),
                           QSize(leastWidth, leastHeight));
}

// One width serves for the whole grid because resizeEvent gives every column an equal share: the
// widest symbol, or a date if that is wider, must fit in any of them.
int frmPayinPayout::LeastColumnWidth(const grid::FlexGrid& g) const {
    const QFontMetrics metrics(g.font());
    int text = metrics.horizontalAdvance(QStringLiteral("00/00/0000"));
    for (int r = kHeaderRows; r < g.Rows(); ++r) {
        text = std::max(text, metrics.horizontalAdvance(g.TextMatrix(r, 0)));
    }
    return text + kCellPaddingPx;
}

void frmPayinPayout::ResetCounters() {
    // The settlement columns are found by their number now; nothing to count.
}

void frmPayinPayout::Load() {
    err::Guard(QStringLiteral("frmpayinpayout.Form_Load"), [&] {
        cmdrefresh_->setEnabled(true);
        // The height is kCollapsedTwips, so the window opens with the investor row alone.
        Move(6800, 3170, 8600, 1200);
        forms::ScaleFormToScreen(*this);
        mHandlers::InstallStatementFit(*nse_, nseColWidths_, mHandlers::kStatementGridFit);
        mHandlers::InstallStatementFit(*bse_, bseColWidths_, mHandlers::kStatementGridFit);
        accounts::PrefillInvestor(*investor_);
    });
}

void frmPayinPayout::Activate() {
    err::Guard(QStringLiteral("frmpayinpayout.Form_Activate"), [&] {
        investor_->ApplyUserType();
        investor_->GiveKeysPastLock(*widget(), *cmdrefresh_, OpenedAnew());
        // The captions keep their whole text at our font, the name caption the picker's
        // caption as well as the layout's.
        accounts::WidenToCaption(*Label1_);
        accounts::WidenToCaption(*lblInvestName_, kNameCaption);
        // Framed now, the window shows the investor row whole under its caption; the height
        // given before the frame came was the client's alone.
        const bool empty = nse_->Rows() <= kHeaderRows && bse_->Rows() <= kHeaderRows;
        // Neither grid holds a statement before the first answer, after Refresh and after closing;
        // a statement already shown keeps its window height when the user comes back to it.
        if (empty) {
            SetWindowHeight(kCollapsedTwips);
        } else {
            // Scaling again here would make the window grow with each activation: at a scale of
            // 1.25, 6812 twips would become 8515 the next time.
            SetWindowHeight(Height(), false);
        }
        if (Rix()) {
            bse_->hide();
            InitRixStockData();
        } else {
            // Comes after the height is set, since it ends in resizeEvent, which divides the
            // height and width the window has by then.
            InitStockData();
        }
    });
}

void frmPayinPayout::OpenFromMenu() {
    ensureLoaded();
    Show();
    if (forms::FormRegistry::ActiveForm() == this) {
        Hide();
        Show();
    }
}

// Writes the fixed header texts for the number of columns the grid has now. The dates and numbers
// of the settlement columns in rows 1 and 2 are left alone, so it can run again over a statement
// that is showing.
void frmPayinPayout::Header(grid::FlexGrid& g, const QString& title, bool bse, bool rix) {
    const int total = TotalColumn(g);
    // The same title goes into every column, so that the merged row reads as one heading across
    // the grid. The two settlement captions are repeated over columns 0 and 1 for the same reason.
    for (int c = 0; c < g.Cols(); ++c) {
        g.setTextMatrix(0, c, title);
    }
    // The scaling at load gives every row the toolkit's height: the header keeps the layout's.
    for (int r = 0; r < kHeaderRows; ++r) {
        g.setRowHeight(r, kRowTwips);
    }
    g.setMergeRow(0, true);
    g.setMergeRow(1, true);
    g.setMergeRow(2, true);
    g.setTextMatrix(1, 0, QStringLiteral("Settlement Date"));
    g.setTextMatrix(2, 0, QStringLiteral("Settlement Number"));
    if (!rix) {
        g.setTextMatrix(1, 1, QStringLiteral("Settlement Date"));
        g.setTextMatrix(2, 1, QStringLiteral("Settlement Number"));
        g.setTextMatrix(3, 0, bse ? QStringLiteral("Symbol") : QString());
        g.setTextMatrix(3, 1,
                        !bse && session::IsEdition(Edition::Ulvan) ? QStringLiteral("ScripGroup")
                                                                   : QStringLiteral("Series"));
        if (!bse) {
            g.setTextMatrix(3, 0, QStringLiteral("Symbol"));
        }
    } else {
        g.setTextMatrix(3, 0, QStringLiteral("Symbol"));
    }
    for (int c = FirstSettlementColumn(bse); c < total; ++c) {
        g.setTextMatrix(3, c, QStringLiteral("Qty"));
        g.setCellAlignment(2, c, grid::FlexGrid::CenterCenter);
        g.setCellAlignment(3, c, grid::FlexGrid::CenterCenter);
    }
    for (int r = 1; r <= 3; ++r) {
        g.setTextMatrix(r, total, QStringLiteral("Total"));
        g.setCellAlignment(r, total, grid::FlexGrid::CenterCenter);
    }
    for (int r = 0; r <= 3; ++r) {
        g.setCellAlignment(r, 0, grid::FlexGrid::CenterCenter);
    }
    // Total takes rows 1 to 3 of the last column as one cell. The span is bound to a column
    // number, so it has to be cleared and set again whenever the number of columns changes.
    g.setSpan(1, total, 3, 1);
}

// Keeps the current widths in the list that Load handed to the statement fit for this grid. The
// list is chosen by address, so g must be one of the two member grids. It has one entry more than
// there are columns, the last one 0, and a width must fit in 16 bits.
void frmPayinPayout::RememberWidths(const grid::FlexGrid& g) {
    std::vector<int16_t>& list = &g == nse_ ? nseColWidths_ : bseColWidths_;
    list.assign(static_cast<size_t>(g.Cols()) + 1, 0);
    for (int c = 0; c < g.Cols(); ++c) {
        list[static_cast<size_t>(c)] = static_cast<int16_t>(g.ColWidth(c));
    }
}

int frmPayinPayout::TotalColumn(const grid::FlexGrid& g) const {
    return g.Cols() - 1;
}

void frmPayinPayout::InitStockData() {
    err::Guard(QStringLiteral("frmpayinpayout.InitStockData"), [&] {
        const auto& names = refdata::MarketDisplayNames();
        const bool edition4 = session::IsEdition(Edition::Ulvan);
        for (grid::FlexGrid* g : {nse_, bse_}) {
            const int widths[] = {1300, 800};
            for (int c = 0; c < g->Cols(); ++c) {
                // These widths last only in a grid that resizeEvent passes over, the hidden second
                // one; the others get equal shares at the end of this method.
                g->setColWidth(c, c < 2 ? widths[c] : 1005);
            }
        }
        if (edition4) {
            bse_->hide();
        }
        Header(*nse_,
               QStringLiteral("Stock PayIn-PayOut - ") +
                   (edition4 ? names.RixSecond : names.NseEquity),
               false, false);
        Header(*bse_, QStringLiteral("Stock PayIn-PayOut - ") + names.BseEquity, true, false);
        for (grid::FlexGrid* g : {nse_, bse_}) {
            g->setSpan(1, TotalColumn(*g), 3, 1);
        }
        resizeEvent(nullptr);
    });
}

void frmPayinPayout::InitRixStockData() {
    err::Guard(QStringLiteral("frmpayinpayout.InitRixStockData"), [&] {
        // Only ever widens. Activate comes here with a statement showing as well, and cutting back
        // to six columns would drop settlements that SettlementColumn added.
        if (nse_->Cols() < 6) {
            nse_->setCols(6);
        }
        for (int c = 0; c < nse_->Cols(); ++c) {
            nse_->setColWidth(c, c < 2 ? 650 : 1005);
        }
        Header(*nse_,
               QStringLiteral("Stock PayIn-PayOut - ") + refdata::MarketDisplayNames().RixFirst,
               false, true);
        resizeEvent(nullptr);
    });
}

void frmPayinPayout::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmpayinpayout.cmdRefresh_Click"), [&] {
        SetWindowHeight(kCollapsedTwips);
        for (grid::FlexGrid* g : {nse_, bse_}) {
            g->setRows(kHeaderRows);
            // Back to the designed settlement columns, Total last.
            const int cols = Rix() && g == nse_ ? 6 : 8;
            // Spans go first, while Total is still in the column they were set for; changing the
            // column count would leave them over the wrong one.
            g->clearSpans();
            g->setCols(cols);
            // SettlementColumn takes the first blank number as a free column, so numbers left from
            // the last statement would keep their columns. After a sixth settlement the grid had
            // nine columns and column 7 held a settlement; cut back to eight, that column becomes
            // Total, and Header overwrites it through Activate below.
            for (int c = FirstSettlementColumn(g == bse_); c < cols - 1; ++c) {
                g->setTextMatrix(1, c, QString());
                g->setTextMatrix(2, c, QString());
            }
        }
        // Puts back the captions and the Total span that the reset removed. As the grids are empty
        // now, it also keeps the window collapsed.
        Activate();
        // Tested after the grids are emptied, so a refresh without an ID still removes the old
        // statement. Nothing is marked pending or held yet, so returning here leaves nothing to
        // undo.
        if (investor_->text().trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            return;
        }
        // The query is marked and the window held before sending, because PayinPayout may end the
        // query at once when the request fails.
        notification::MarkQueryPending(notification::kPayInPayOut);
        modules::HoldForQuery(*this, *cmdrefresh_);
        setCloseButtonEnabled(false);
        PayinPayout();
    });
}

void frmPayinPayout::PayinPayout() {
    err::Guard(QStringLiteral("frmpayinpayout.PayinPayout"), [&] {
        const QString id = investor_->text().trimmed();
        // Taken from the first row of the frmDummy grid whose Prod is 2. It stays 0 when that
        // window is not loaded, either field is missing or no row matches.
        int32_t group = 0;
        if (auto* dummy = modules::LoadedWindowOrNull<frmDummy>()) {
            grid::MemTable& t = dummy->grdThis()->table();
            const int prod = t.fieldIndex(QStringLiteral("Prod"));
            const int gno = t.fieldIndex(QStringLiteral("GNo"));
            for (int r = 0; r < t.recordCount() && prod >= 0 && gno >= 0; ++r) {
                if (t.value(r, prod).toString().trimmed().toInt() == 2) {
                    group = t.value(r, gno).toString().trimmed().toInt();
                    break;
                }
            }
        }
        // The query record holds only a pointer to this text, so the text must live until
        // SendRequest has returned.
        const platform::Bstr text = positions::WideText(id);
        rec::PayInOutQueryRec q{8, group, text.get()};
        if (!accounts::SendRequest("PAYINOUTQ", &q, static_cast<int32_t>(sizeof q),
                                   QStringLiteral("Pay-in/Pay-out Query"))) {
            // No answer will come for a request that was not sent, so the query is ended here;
            // otherwise the wait is started.
            notification::QueryEnd(notification::kPayInPayOut);
        } else {
            wait_->Start();
        }
        accounts::Log(QStringLiteral("Payin Send Group No------") + QString::number(group));
        // The ID is retained whether or not the request could be sent.
        accounts::RetainInvestor(id);
    });
}

void frmPayinPayout::CallPayinPayout(const notification::PayInOutItem& item) {
    err::Guard(QStringLiteral("frmpayinpayout.CallPayinPayout"),
               [&] { Place(item, *nse_, false); });
}

void frmPayinPayout::CallPayinPayoutBse(const notification::PayInOutItem& item) {
    err::Guard(QStringLiteral("frmpayinpayout.CallPayinPayoutBse"),
               [&] { Place(item, *bse_, true); });
}

// The column of a settlement: the one already headed with its number, else a new column
// before Total, so that any number of settlements fits and Total stays last.
int frmPayinPayout::SettlementColumn(grid::FlexGrid& g, int32_t settlementNo, int32_t date,
                                     bool bse) {
    const QString number = QString::number(settlementNo);
    const int total = TotalColumn(g);
    int column = FirstSettlementColumn(bse);
    for (; column < total; ++column) {
        const QString head = g.TextMatrix(2, column);
        if (head == number) {
            return column;
        }
        // Columns fill from left to right, so a blank number means that no later column is in use
        // and this one is free.
        if (head.isEmpty()) {
            break;
        }
    }
    // All columns before Total are taken. With eight columns, settlements fill 2 to 6; a sixth one
    // gets a new column at 7 and Total moves to 8. The spans are cleared first because the one
    // over Total still points to 7.
    if (column == total) {
        g.clearSpans();
        g.InsertCol(total);
        g.setColWidth(total, 1005);
        RememberWidths(g);
        for (int r = 0; r < g.Rows(); ++r) {
            g.setTextMatrix(r, total, QString());
        }
        // The new column needs the title as well, or the merged title row would break off before
        // Total.
        g.setTextMatrix(0, total, g.TextMatrix(0, 0));
        g.setTextMatrix(3, total, QStringLiteral("Qty"));
        g.setCellAlignment(2, total, grid::FlexGrid::CenterCenter);
        g.setCellAlignment(3, total, grid::FlexGrid::CenterCenter);
        g.applyMerges();
        g.setSpan(1, total + 1, 3, 1);
    }
    g.setTextMatrix(1, column, modStrings::DispDate(date));
    g.setTextMatrix(2, column, number);
    return column;
}

void frmPayinPayout::Place(const notification::PayInOutItem& item, grid::FlexGrid& g, bool bse) {
    // A row can arrive before the window has been opened, and the grids must have been through
    // Load before they are filled.
    ensureLoaded();
    using R = rec::PayInOutRec;
    const R& r = item.raw;
    const QString symbol = item.text(&R::Symbol);
    accounts::Log(bse ? QStringLiteral("--------Payin BSE Payout UI Response Start Dump------")
                      : QStringLiteral("--------Payin NSE Payout UI Response Start Dump------"));
    accounts::Log(QString::number(r.Ordinal) + QStringLiteral(" Date flg "));
    accounts::Log(QString::number(r.Exchange) + QStringLiteral("Exchange"));
    accounts::Log(QString::number(r.Quantity) + QStringLiteral(" Qty"));
    accounts::Log(QString::number(r.SettlementDate) + QStringLiteral(" Settlement date "));
    accounts::Log(QString::number(r.SettlementNo) + QStringLiteral(" Settlement no "));
    accounts::Log(symbol + QStringLiteral(" Symbol "));
    accounts::Log(QStringLiteral("--------Payin Payout Flag UI Response End------"));
    // A zero quantity is logged but adds neither a row nor a column, so a statement of nothing but
    // zeros leaves the window collapsed.
    if (r.Quantity == 0) {
        return;
    }
    g.show();
    int row = -1;
    for (int i = kHeaderRows; i < g.Rows(); ++i) {
        // The zero-height rows between the symbols keep column 0 blank, so a symbol with text
        // cannot match one of them.
        if (g.TextMatrix(i, 0).trimmed() == symbol.trimmed()) {
            row = i;
            break;
        }
    }
    if (row < 0) {
        // Each new symbol adds two rows, one of zero height and the one that shows. From four
        // header rows, the first symbol makes row 4 hidden and uses row 5; the second uses row 7.
        g.setRows(g.Rows() + 1);
        g.setRowHeight(g.Rows() - 1, 0);
        g.setRows(g.Rows() + 1);
        row = g.Rows() - 1;
        g.setRowHeight(row, kRowTwips);
        g.setTextMatrix(row, 0, symbol);
        g.setTextMatrix(row, 1, item.text(&R::Series));
    }
    const int column = SettlementColumn(g, r.SettlementNo, r.SettlementDate, bse);
    // The quantity is written, not added: a later row for the same symbol and settlement replaces
    // the earlier figure.
    g.setTextMatrix(row, column, QString::number(r.Quantity));
    g.setCellAlignment(row, column, grid::FlexGrid::RightCenter);
}

void frmPayinPayout::Totals(grid::FlexGrid& g) {
    const int total = TotalColumn(g);
    for (int r = kHeaderRows; r < g.Rows(); ++r) {
        double sum = 0;
        // Starts at column 1 in every layout. Where that column holds the series, a text such as
        // "EQ" counts as 0; quantities of 1500 and -400 beside it give a total of 1100.
        for (int c = 1; c < total; ++c) {
            sum = std::round(sum + Leading(g.TextMatrix(r, c)));
        }
        g.setTextMatrix(r, total, QString::number(static_cast<int64_t>(sum)));
        g.setCellAlignment(r, total, grid::FlexGrid::RightCenter);
    }
}

void frmPayinPayout::callEndOfPayInOut() {
    err::Guard(QStringLiteral("frmpayinpayout.callEndOfPayInOut"), [&] {
        ensureLoaded();
        // An answer without rows leaves the window as Refresh left it, showing the investor row
        // alone.
        if (nse_->Rows() <= kHeaderRows && bse_->Rows() <= kHeaderRows) {
            return;
        }
        for (grid::FlexGrid* g : {bse_, nse_}) {
            Totals(*g);
            // Each symbol takes two rows, so the limit is passed at the fourth one: 4 + 2 * 4 =
            // 12. The scroll bar is set before the window height, since both the least width and
            // the column widths leave room for it.
            if (g->Rows() > 11) {
                g->setScrollBars(2);
            }
        }
        SetWindowHeight(Rix() ? 3500 : 5450);
        // Qt sends no resize event when the size stays the same, but the totals and the grids now
        // visible still need laying out.
        resizeEvent(nullptr);
    });
}

void frmPayinPayout::resizeEvent(QResizeEvent* event) {
    // Other methods pass null to have the grids laid out again at the present size; only a real
    // event goes on to the base class.
    if (event != nullptr) {
        forms::VbForm::resizeEvent(event);
    }
    const int inner = Tw(height());
    const int w = width();
    const int top = static_cast<int>(std::lround(kGridTopTwips * forms::VerticalScale()));
    const auto widths = [this](grid::FlexGrid& g, int px) {
        // Room for the vertical scroll bar once the grid offers one, so Total stays in view.
        if ((g.ScrollBars() & 2) != 0) {
            px -= g.verticalScrollBar()->sizeHint().width();
        }
        for (int c = 0; c < g.Cols(); ++c) {
            // Equal shares of the width, in twips. They are remembered right after, so the list
            // used by the statement fit follows each change of size.
            g.setColWidth(c, static_cast<int>(std::lround(forms::Twips::fromPx(px) / g.Cols())));
        }
        RememberWidths(g);
    };
    if (Rix() || bse_->isHidden()) {
        // One grid takes all the height below the investor row: with 3000 twips inside and the top
        // at 840, it gets 2100 and leaves 60 below. It never gets less than 1100, even if the
        // window is too low to show that.
        forms::Twips::Place(nse_, 30, top, Tw(w) - 60, std::max(inner - top - 60, 1100));
        widths(*nse_, nse_->width() - 4);
        return;
    }
    // With 5000 twips inside and the top at 840, each grid gets (5000 - 840) / 2 - 60 = 2020. The
    // second then starts at 2920 and ends at 4940, 60 above the bottom edge.
    const int half = std::max((inner - top) / 2 - 60, 1100);
    forms::Twips::Place(nse_, 30, top, Tw(w) - 60, half);
    forms::Twips::Place(bse_, 30, top + half + 60, Tw(w) - 60, half);
    widths(*nse_, nse_->width() - 4);
    widths(*bse_, bse_->width() - 4);
}

// Returns the window to its empty state before it is hidden or closed, so that the next Activate
// finds no statement and stays collapsed. An investor box that is disabled keeps its ID.
void frmPayinPayout::BeforeUnLoad() {
    SetWindowHeight(kCollapsedTwips);
    if (investor_->isEnabled()) {
        investor_->clear();
    }
    for (grid::FlexGrid* g : {nse_, bse_}) {
        g->setRows(kHeaderRows);
    }
}

void frmPayinPayout::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    // 27 is Escape. Setting the code to 0 uses up the key, even when the window stays open because
    // Refresh is disabled.
    keyAscii = 0;
    if (!cmdrefresh_->isEnabled()) {
        return;
    }
    BeforeUnLoad();
    Hide();
}

void frmPayinPayout::QueryUnload(bool& cancel, forms::UnloadMode mode) {
    (void)cancel;
    // Cleans up only when the user closes this window by its control menu, not while the
    // application is quitting. cancel is left as it came, so this method does not stop a close.
    if (mode == forms::UnloadMode::ControlMenu && !forms::FormRegistry::Quitting()) {
        BeforeUnLoad();
    }
}

void frmPayinPayout::QueryWaitEnded(notification::QueryEnding& end) {
    // An ending of any other kind must not release the buttons while this window's own query is
    // still running.
    if (end.kind == notification::kPayInPayOut) {
        modules::GiveBackButtons(*this, *cmdrefresh_);
    }
}
