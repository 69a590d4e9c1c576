/*
 * Asks for one investor's margin statement within a margin group and lays the answer out in two
 * grids: the statement with its amounts, and the limits per product. Refresh checks the input,
 * sends UIMARVIEWQ and holds the window. CallMarginStmt takes the reply with the closing balance
 * and keeps two of its figures. CallResponse then takes one record per product and, on the last,
 * works out margin usage and each line's margin. Both grids are addressed by fixed row numbers,
 * shared by the tables below and the methods. Clicking a statement row opens the web page or
 * margin window behind it.
 */
#include "margins/frmMarginStatement.h"

#include "shell/modules/AreaCalls.h"
#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyleOptionComboBox>

#include <cmath>
#include <functional>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/VbControls.h"
#include "core/notification/ClientWindow.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "margins/MarginSubscriptions.h"
#include "margins/frmEquityMargins.h"
#include "margins/frmFnoMarginCons.h"
#include "pelk/platform/library.h"
#include "pelk/records/accounts.h"
#include "pelk/records/queries.h"
#include "positions/PositionShared.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/StatementRows.h"
#include "shell/notification/Topics.h"
#include "web/BackOffice.h"
#include "web/frmInvestorBrowser.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/FlexGrid.h"

using session::Edition;

namespace {

namespace rec = pelk::records;
using grid::FlexGrid;

const QString kForm = QStringLiteral("frmMarginStatement");
const QColor kGrey(192, 192, 192);
const QColor kCyan(192, 255, 255);
const QColor kHeading(224, 224, 224);
const QColor kBlue(0, 0, 255);
// The design's row height, given to both grids when they are built. Shown rows later use
// stdRowHeight_, which is measured from this value and the text's size.
constexpr int kRowTwips = 285;
constexpr int kGridPoints = 10;
constexpr int kGrid1Top = 780;

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// The first call fetches the stored function and the second runs it, so the answer is looked up
// anew every time and follows a replaced source at once.
bool FnoProductEnabled() {
    return margins::FnoProductSwitch()();
}

// The statement grid: caption, the columns it fills, bold, blue, merged.
struct Line {
    // The caption is written into every column from `from` to `to`. With `merged` set, the equal
    // neighbours join into one wide cell, so {4, ..., 1, 2} leaves column 0 blank and spans
    // columns 1 and 2. A `to` of 3 reaches into the amount column, which is otherwise left to the
    // amounts.
    int row;
    const char* caption;
    int from, to;
    bool bold, blue, merged;
};
// The row numbers are repeated in kProducts, in CheckGroup, Checkval and CallResponse and in the
// click handler, so a row put in or moved has to be followed in all of them. FGrid1_Click also
// compares the clicked cell with several of these captions letter for letter: rewording one here
// alone stops its link.
constexpr Line kStatement[] = {
    {0, "Details", 0, 2, true, false, true},
    {1, "Margins", 0, 3, true, false, true},
    {2, "A. Closing Cleared Cash", 0, 2, true, false, true},
    {3, "B. Margin Sources", 0, 2, true, false, true},
    {4, "Against Cash Receivables", 1, 2, false, true, true},
    {5, "Equity Sales Proceeds", 2, 2, false, false, true},
    {6, "Option Premium Received", 2, 2, false, false, true},
    {7, "Equity Trading Gains", 2, 2, false, false, true},
    {8, "Equity Derivatives Trading Gains", 2, 2, false, false, true},
    {9, "Currency Derivatives Trading Gains", 2, 2, false, false, true},
    {10, "Commodity Derivatives Trading Gains", 2, 2, false, false, true},
    {11, "Credit against today's Stock Sale", 1, 2, false, true, true},
    {12, "Credit against Collateral", 1, 2, false, false, true},
    {13, "C. Additional Credits", 0, 2, true, false, true},
    {14, "D. Additional Stock Margins", 0, 2, true, false, true},
    {15, "E. Margin Usage", 0, 2, true, false, true},
    {16, "Cash Payables", 1, 2, false, true, true},
    {17, "Equity Purchase", 2, 2, false, false, true},
    {18, "Option Premiums Paid/Derv. Brokerage", 2, 2, false, false, false},
    {19, "Equity Trading Losses", 2, 2, false, false, false},
    {20, "Equity Derivatives Trading Losses", 2, 2, false, false, false},
    {21, "Currency Derivatives Trading Losses", 2, 2, false, false, false},
    {22, "Commodity Derivatives Trading Losses", 2, 2, false, false, false},
    {23, "Margins Held", 1, 2, false, false, true},
    {24, "Equity", 2, 2, false, true, false},
    {25, "Equity Derivatives", 2, 2, false, true, false},
    {26, "Currency Derivatives", 2, 2, false, true, false},
    {27, "Commodity Derivatives", 2, 2, false, true, false},
    {28, "MTM Notional Losses Booked", 1, 2, false, false, true},
    {29, "Click here to Cash Transfer", 0, 2, true, true, true},
};
// Rows whose amount is bold.
constexpr int kBoldAmounts[] = {2, 3, 13, 15};

// A product's rows: its code, mark, gains, losses and margins-held rows of the statement and
// its heading row in the limits grid (the two lines follow it).
struct Product {
    // `heading` is a row of the limits grid and the other numbers are rows of the statement. The
    // intraday line is at heading + 1 and the second line at heading + 2, so the currency product,
    // with heading 7, owns rows 7 to 9.
    int32_t code;
    const char* mark;
    int gains, losses, held, heading;
    const char* heading_caption;
    const char* second_line;
};
// The order is part of the contract: an entry's position is its slot in marks_, which CheckGroup
// fills and Checkval reads by the numbers 0 to 3. The four headings with their two lines take rows
// 1 to 12, which with the head row makes the 13 rows of the limits grid.
constexpr Product kProducts[] = {
    {2, "Equity", 7, 19, 24, 1, "Equity", "      Delivery"},
    {5, "Derivatives", 8, 20, 25, 4, "Equity Derivatives", "      Carryfwd"},
    {1, "Currency", 9, 21, 26, 7, "Currency Derivatives", "      Carryfwd"},
    {0, "Commodity", 10, 22, 27, 10, "Commodity Derivatives", "      Carryfwd"},
};
// Gives null for a code that is not in the table. Both callers test for it and leave that
// product's rows alone.
const Product* ProductOf(int32_t code) {
    for (const Product& p : kProducts) {
        if (p.code == code) {
            return &p;
        }
    }
    return nullptr;
}
const QString kIntraday = QStringLiteral("      Intraday");

// The browsers of the drill-down: every click opens one more.
int& NextBrowser() {
    // Handed out by reference so that OpenPage can count it up while taking the number. The first
    // page gets instance 1, and no number comes round again while the program runs.
    static int next = 1;
    return next;
}

// "Margin Summary": the view the setting asks for, the retained investor, the groups.
void OpenMarginStatement() {
    auto& w = forms::FormRegistry::Get<frmMarginStatement>();
    w.ensureLoaded();
    const bool summary = mdlMain::OrderEntryDefaults().MarginSummary == 1;
    w.Check1()->setChecked(summary);
    // The button names the view it would switch to, not the one on show: with the summary chosen
    // the limits are up, so it offers the margins.
    w.cmdCheck()->setText(summary ? QStringLiteral("Show &Margins")
                                  : QStringLiteral("Show &Limits"));
    if (w.cmbInvestorID()->isEnabled()) {
        const auto& d = mdlMain::OrderEntryDefaults();
        // Either setting brings back the retained text. What that text is was settled by
        // MarginStmt at the last request: the investor when the account code is retained, else the
        // office id. A disabled box keeps the text it already has.
        const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
        w.cmbInvestorID()->setText(retain ? mdlMain::retainedAccountCode() : QString());
        w.cmbInvestorID()->list().hide();
    }
    QStringList groups;
    for (const QString& g : messagecentre::GroupList()) {
        groups << g;
    }
    mdlGenericCodes::FillGroupCombo({*w.cmbGroup(), *w.lblGroup()}, groups,
                                    messagecentre::GroupEntries().Count());
    // Has to follow the filling, because the box is measured against the names it now holds.
    w.FitGroupBox();
    w.Show();
    if (forms::FormRegistry::ActiveForm() == &w) {
        w.Hide();
        w.Show();
    }
    w.raiseStep();
}

using notification::StatementRowRoad;
}  // namespace

namespace pelkui_margins {

// UIMARVIEWP leads to CallMarginStmt and UIMARLIMITS to CallResponse. The statement has to be
// handled first: it stores the closing balance and the losses that the limits records add in, and
// it sets the margins-held rows back to 0, which would wipe what an earlier limits record had
// written.
void RegisterFrmMarginStatement() {
    modules::InstallAreaCalls<modules::MarginCalls, margins::MarginSubscriptions>();
    modules::RegisterWindow<frmMarginStatement>(kForm)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmMarginStatement::QueryWaitEnded, topics::UIQURYEND)
        .procedure(modules::MenuItemProcedure(menus::mniMarginStatement),
                   std::function<void()>(OpenMarginStatement))
        .row(notification::rows::UIMARVIEWP(), &frmMarginStatement::CallMarginStmt,
             modules::Reach::Create)
        .row(notification::rows::UIMARLIMITS(), &frmMarginStatement::CallResponse,
             modules::Reach::Create)
        .workspace(menus::mniMarginStatement, modules::Placement::Single)
        .child(modules::MenuItemCommand(menus::mniMarginStatement),
               modules::ChildOpen::MarginStatement);
}

}  // namespace pelkui_margins

namespace margins {

// Returns the stored function itself, so a caller can put another source in its place.
std::function<bool()>& FnoProductSwitch() {
    static std::function<bool()> source = [] {
        using Getter = int32_t();
        // The library and its function are looked up once, on the first call, and the result is
        // kept even when it is a failure. The getter itself runs on every call. Without the
        // library or the function the answer is false, and the derivative products count as
        // switched off.
        static const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        static Getter* get =
            store != 0 ? platform::BindProc<Getter>(store, "GetFNOProductEnable") : nullptr;
        return get != nullptr && get() != 0;
    };
    return source;
}

// With A = 1000, B = 500, C = 200, D = 300 and E = -400 the base is 1500, and the flags give N
// 1100, C 1300, S 1400 and A 1600. E is taken without its sign because the finished statement
// holds usage as a negative amount. An unknown flag gives no value, not zero, so that the caller
// can leave the cell as it is.
std::optional<double> LineMargin(const QString& flag, const StatementSections& s) {
    const double base = s.A + s.B;
    if (flag == QLatin1String("N")) {
        return base - std::abs(s.E);
    }
    if (flag == QLatin1String("C")) {
        return base + s.C - std::abs(s.E);
    }
    if (flag == QLatin1String("S")) {
        return base + s.D - std::abs(s.E);
    }
    if (flag == QLatin1String("A")) {
        return base + s.C + s.D - std::abs(s.E);
    }
    return std::nullopt;
}

// Spells out the sum that LineMargin works out for the same flag, so the two have to change
// together. The empty text for an unknown flag is what CallResponse tests before it touches a
// line.
QString FlagSuffix(const QString& flag) {
    if (flag == QLatin1String("N")) {
        return QStringLiteral("(A+B-E)");
    }
    if (flag == QLatin1String("C")) {
        return QStringLiteral("(A+B+C-E)");
    }
    if (flag == QLatin1String("S")) {
        return QStringLiteral("(A+B+D-E)");
    }
    if (flag == QLatin1String("A")) {
        return QStringLiteral("(A+B+C+D-E)");
    }
    return {};
}

// Gives thousands separators and two decimals: 1234567.5 becomes 1,234,567.50 and zero becomes
// 0.00. ReadAmount is its counterpart, since the statement's cells also serve as the store for
// later sums.
QString StatementAmount(double value) {
    return vb::Format(value, u"##,###,##0.00");
}

// Reads back what StatementAmount wrote: "1,234.50" gives 1234.5. A blank cell counts as 0, while
// text that is not a number gives no value, so the caller can tell the two apart.
std::optional<double> ReadAmount(const QString& cell) {
    QString text = cell.trimmed();
    text.remove(u',');
    if (text.isEmpty()) {
        return 0.0;
    }
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace margins

frmMarginStatement::frmMarginStatement() : forms::VbForm(kForm) {
    // A window of the main window like the other statements, so it opens and is restored
    // inside its client area instead of over the menu bar.
    setMdiChild(true);
    // Escape closes it from any of its controls, as the other statements.
    setKeyPreview(true);
    setCaption(QStringLiteral("Margin Statement "));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kGrey);
    setPalette(pal);
    // Places in design twips, without the screen's scale. Load scales the whole window afterwards;
    // code that places things after that goes through AcrossPx and DownPx instead.
    const auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(forms::Twips::toPx(left), forms::Twips::toPx(top), forms::Twips::toPx(width),
                       forms::Twips::toPx(height));
    };
    const auto bold = [](QWidget* w) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    };
    // The investor fields stand inside the box's lines, not on its top line.
    constexpr int kInBox = 45;
    // Made before the investor controls because Qt stacks later siblings on top: created after
    // them, the frame would lie over the fields.
    auto* Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    place(Shape1, 30, 60, 4485, 675);
    Label1_ = new QLabel(QStringLiteral("Investor ID"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    place(Label1_, 75, 60 + kInBox, 1215, 210);
    bold(Label1_);
    books::InvestorIdBoxOptions options;
    options.nameCaption = QStringLiteral("Investor Name");
    investor_ = new books::InvestorIdBox(this, options);
    investor_->setObjectName(QStringLiteral("cmbInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvID"));
    place(investor_, 60, 270 + kInBox, 1770, 315);
    lblInvestName_ = new QLabel(QStringLiteral("Investor Name"), this);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    place(lblInvestName_, 1890, 60 + kInBox, 2295, 225);
    lbltxtInvName_ = new QLabel(this);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    place(lbltxtInvName_, 1890, 270 + kInBox, 1530, 315);
    for (QLabel* l : {lblInvestName_, lbltxtInvName_}) {
        bold(l);
        l->hide();
    }
    investor_->setNameLabels(lblInvestName_, lbltxtInvName_);
    lblGroup_ = new QLabel(QStringLiteral("Group"), this);
    lblGroup_->setObjectName(QStringLiteral("lblGroup"));
    place(lblGroup_, 3480, 60 + kInBox, 615, 225);
    bold(lblGroup_);
    group_ = new forms::VbComboBox(this);
    group_->setObjectName(QStringLiteral("cmbGroup"));
    group_->setDropDownList(true);
    place(group_, 3450, 270 + kInBox, 1035, 330);
    // Shown only for two groups or more, once the groups are filled in.
    lblGroup_->hide();
    group_->hide();
    cmdrefresh_ = new QPushButton(QStringLiteral("Refresh"), this);
    cmdrefresh_->setObjectName(QStringLiteral("cmdrefresh"));
    place(cmdrefresh_, 4590, 30, 1185, 345);
    investor_->setFocusTarget(cmdrefresh_);
    cmdCheck_ = new QPushButton(QStringLiteral("Show &Limits"), this);
    cmdCheck_->setObjectName(QStringLiteral("cmdCheck"));
    place(cmdCheck_, 4590, 390, 1185, 345);
    // Stays off until PopulatePosMarginStmt has a statement to show in either view.
    cmdCheck_->setEnabled(false);
    for (QPushButton* b : {cmdrefresh_, cmdCheck_}) {
        QFont f = b->font();
        f.setPointSize(8);
        b->setFont(f);
    }
    // The hidden box holds which view is up: checked for the collapsed statement with the limits,
    // unchecked for the full statement alone. The visible button sets it, and Checkval reads it.
    check1_ = new QCheckBox(QStringLiteral("Collapse"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    check1_->hide();
    check1_->setEnabled(false);

    grid1_ = new FlexGrid(this);
    grid1_->setObjectName(QStringLiteral("FGrid1"));
    grid2_ = new FlexGrid(this);
    grid2_->setObjectName(QStringLiteral("FGrid2"));
    for (FlexGrid* g : {grid1_, grid2_}) {
        QFont f = g->font();
        f.setPointSize(kGridPoints);
        g->setFont(f);
        g->setFixedCols(0);
        g->setScrollBars(0);
        g->setMergeCells(true);
    }
    grid1_->setCols(4);
    grid1_->setRows(30);
    grid1_->setFixedRows(1);
    grid2_->setCols(3);
    grid2_->setRows(13);
    grid2_->setFixedRows(0);
    const int w1[] = {650, 400, 3000, 1650};
    const int w2[] = {2450, 1650, 1650};
    // Grows with the columns to 185 + 650 + 400 + 3000 + 1650 = 5885 twips, the starting width of
    // both grids. Once the window is sized the width comes from GridWidthPx instead.
    gridWidth_ = 185;
    for (int c = 0; c < 4; ++c) {
        grid1_->setColWidth(c, w1[c]);
        gridWidth_ += w1[c];
    }
    for (int c = 0; c < 3; ++c) {
        grid2_->setColWidth(c, w2[c]);
    }
    for (int r = 0; r < 30; ++r) {
        grid1_->setRowHeight(r, kRowTwips);
    }
    for (int r = 0; r < 13; ++r) {
        grid2_->setRowHeight(r, kRowTwips);
    }
    place(grid1_, 30, kGrid1Top, gridWidth_, 4665);
    place(grid2_, 0, 5520, gridWidth_, 1755);
    grid1_->events.Click = [this] { FGrid1_Click(grid1_->Row(), grid1_->Col()); };

    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdCheck_, &QPushButton::clicked, this, [this] { cmdCheck_Click(); });
    connect(check1_, &QCheckBox::toggled, this, [this] {
        // OpenMarginStatement may tick the box before any refresh. Until check_ is set there is no
        // statement to lay out, and Checkval would open the grids empty.
        if (check_) {
            Checkval();
        }
    });
    for (QWidget* w : std::initializer_list<QWidget*>{group_, cmdCheck_}) {
        onGotFocus(w, [this] { investor_->list().hide(); });
    }
    // Started by MarginStmt once the request is out. Starting a running timer restarts it, so a
    // new query gets its full time even when the last one's has not run out.
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        // Refresh is greyed for as long as the query waits. If it is back, the query has already
        // ended and there is nothing to release.
        if (!cmdrefresh_->isEnabled()) {
            notification::ReleaseQueryKind(notification::kMarginStatement);
        }
    });
    // The reply topics and the end of the query, when the opening asks for them; a topic this
    // process never subscribed is subscribed all the same, or the window would get no reply.
    const bool asked = margins::TakeSubscribe(modules::MarginWindow::Statement);
    const auto client = static_cast<int32_t>(notification::NotifyWindow());
    if (client != 0) {
        for (const QString& t : modules::RowTopics<frmMarginStatement>()) {
            if (asked || !notification::MainSubscriptions::Subscribed(client, t)) {
                notification::MainSubscriptions::Subscribe(client, t);
            }
        }
    }
    // Captions, fonts and the standard row height have to be in place before the window is first
    // shown; 0 draws row D as plain text.
    InitMarginStmtGrids(0);
    FitWindow(StripHeightPx());
    investor_->ApplyUserType();
}

frmMarginStatement::~frmMarginStatement() = default;

// Comes to 1110 twips: the top and height of the Refresh button plus those of the button below it.
// SizeGrids relies on the sum, since 1110 - 330 gives 780, the statement grid's design top.
int frmMarginStatement::StripHeight() const {
    return 30 + 345 + 390 + 345;
}

// Writes the fixed texts and styles of both grids and measures the standard row height. It runs in
// the constructor and again for each statement, because a refresh blanks whole columns, including
// the caption cells that lie in them. Apart from rows 24 to 27, the amounts of the statement stay
// as they are. A rowDState of 11 makes row D a link.
void frmMarginStatement::InitMarginStmtGrids(int rowDState) {
    err::Guard(QStringLiteral("frmMarginStatement.InitMarginStmtGrids"), [&] {
        // The cells take the design's size: the grid scales their fonts to the screen itself.
        const QString family = grid1_->font().family();
        const auto style = [&](FlexGrid& g, int row, int col, bool boldText, const QColor& fore,
                               const QColor& back) {
            g.setCellFont(row, col, family, kGridPoints, boldText);
            g.setCellColours(row, col, back, fore);
        };
        const int edition = session::Session().Edition;
        for (const Line& l : kStatement) {
            for (int c = 0; c < 4; ++c) {
                const bool caption = c >= l.from && c <= l.to;
                // The amount column is written only where the caption reaches it, which is row 1.
                // Clearing it in the other rows would drop their amounts.
                if (c < 3 || l.to == 3) {
                    grid1_->setTextMatrix(l.row, c,
                                          caption ? QString::fromLatin1(l.caption) : QString());
                }
                const QColor back = l.row == 1 ? kCyan : Qt::white;
                style(*grid1_, l.row, c, c < 3 ? l.bold : false, l.blue ? kBlue : Qt::black, back);
                grid1_->setCellAlignment(l.row, c,
                                         c == 3 ? FlexGrid::RightCenter : FlexGrid::LeftCenter);
            }
            grid1_->setMergeRow(l.row, l.merged);
        }
        if (edition == Edition::Mbrtl) {
            grid1_->setTextMatrix(18, 2, QStringLiteral("Brokerage"));
        }
        // Has to come after the loop above, which gives the whole amount column the normal weight.
        for (int row : kBoldAmounts) {
            style(*grid1_, row, 3, true, Qt::black, Qt::white);
        }
        grid1_->setTextMatrix(0, 3, QStringLiteral("Amount"));
        // Height 0 keeps the head row out of sight, and it then adds nothing to the height sums of
        // Checkval.
        grid1_->setRowHeight(0, 0);
        // Row D shows as a link while there are additional stock margins.
        if (rowDState == 11 || rowDState == 0 || rowDState == 13) {
            for (int c = 0; c < 3; ++c) {
                style(*grid1_, 14, c, true, rowDState == 11 ? kBlue : Qt::black, Qt::white);
            }
            if (rowDState != 11) {
                style(*grid1_, 14, 3, true, Qt::black, Qt::white);
            }
        }
        // Row 23 adds these four up after every limits record, so a product that has not answered
        // yet counts as 0. The last record turns the remaining zeros into 0.00.
        for (int row = 24; row <= 27; ++row) {
            grid1_->setTextMatrix(row, 3, QStringLiteral("0"));
        }
        // The limits grid.
        const char* head[] = {"Product", "Margins", "Limits"};
        for (int c = 0; c < 3; ++c) {
            grid2_->setTextMatrix(0, c, QString::fromLatin1(head[c]));
            style(*grid2_, 0, c, true, Qt::black, kCyan);
            grid2_->setCellAlignment(0, c, FlexGrid::CenterBottom);
        }
        for (const Product& p : kProducts) {
            for (int c = 0; c < 3; ++c) {
                // The same text goes into all three cells so that the merged row shows it as one
                // heading.
                grid2_->setTextMatrix(p.heading, c, QString::fromLatin1(p.heading_caption));
                style(*grid2_, p.heading, c, true, Qt::black, kHeading);
            }
            grid2_->setMergeRow(p.heading, true);
            grid2_->setTextMatrix(p.heading + 1, 0, kIntraday);
            grid2_->setTextMatrix(p.heading + 2, 0, QString::fromLatin1(p.second_line));
            for (int line : {p.heading + 1, p.heading + 2}) {
                style(*grid2_, line, 0, false, Qt::black, Qt::white);
                for (int c = 1; c < 3; ++c) {
                    style(*grid2_, line, c, true, Qt::black, Qt::white);
                    grid2_->setCellAlignment(line, c, FlexGrid::RightCenter);
                }
            }
        }
        // Merging comes last because it joins neighbours by their text, which has to be complete
        // by then.
        grid1_->applyMerges();
        grid2_->applyMerges();
        // Measured after the fonts are set, as the result may exceed the design's 285 twips.
        // ShowRow gives this height to each row it brings back.
        stdRowHeight_ = grid1_->TextRowTwips(kRowTwips);
    });
}

// A row is hidden by height 0, not removed, so its number and its amount stay valid and hidden
// rows still take part in the sums.
void frmMarginStatement::ShowRow(FlexGrid& g, int row, bool shown) {
    g.setRowHeight(row, shown ? stdRowHeight_ : 0);
}

// Works out which products the chosen group holds. It hides all the product rows first, then goes
// through the group table and opens the rows of each match, noting the product in marks_ for
// Checkval. A group with products 2 and 1 gets statement rows 5, 7, 17, 19 and 24 and 9, 21 and
// 26, limits rows 1 to 3 and 7 to 9, and marks in slots 0 and 2.
void frmMarginStatement::CheckGroup() {
    err::Guard(QStringLiteral("frmMarginStatement.CheckGroup"), [&] {
        marks_ = {};
        const bool fno = FnoProductEnabled();
        if (!fno) {
            ShowRow(*grid1_, 6, false);
            ShowRow(*grid1_, 18, false);
        }
        for (int row : {5, 7, 8, 9, 10, 17, 19, 20, 21, 22, 24, 25, 26, 27}) {
            ShowRow(*grid1_, row, false);
        }
        for (int row = 1; row <= 12; ++row) {
            ShowRow(*grid2_, row, false);
        }
        frmDummy& dummy = modules::LoadedWindow<frmDummy>();
        grid::DataGrid* groups = dummy.grdThis();
        // Without an open group table the marks stay empty and the product rows hidden, and
        // Checkval will show none of them either.
        if (groups == nullptr || !groups->table().isOpen()) {
            return;
        }
        grid::MemTable& t = groups->table();
        const QString wanted = vb::Trim(group_->currentText());
        const int nameField = t.fieldIndex(QStringLiteral("GName"));
        const int prodField = t.fieldIndex(QStringLiteral("Prod"));
        for (int r = 0; r < t.recordCount(); ++r) {
            if (vb::Trim(t.value(r, nameField).toString()) != wanted) {
                continue;
            }
            const Product* p = ProductOf(t.value(r, prodField).toInt());
            // With the derivatives switched off only the equity product, code 2, is let through. A
            // code outside kProducts is passed over.
            if (p == nullptr || (p->code != 2 && !fno)) {
                continue;
            }
            // The distance from the start of the table is the slot: 0 for equity up to 3 for
            // commodity.
            marks_[static_cast<size_t>(p - kProducts)] = QString::fromLatin1(p->mark);
            for (int row : {p->gains, p->losses, p->held}) {
                ShowRow(*grid1_, row, true);
            }
            // Equity alone has two rows beyond its gains, losses and held ones: the sales proceeds
            // and the purchase.
            if (p->code == 2) {
                ShowRow(*grid1_, 5, true);
                ShowRow(*grid1_, 17, true);
            }
            for (int row = p->heading; row <= p->heading + 2; ++row) {
                ShowRow(*grid2_, row, true);
            }
        }
    });
}

namespace {
// Design twips on this screen, as the window was scaled at load.
int AcrossPx(int twips) {
    return forms::Twips::toPx(static_cast<int>(std::lround(twips * forms::ScaleRatioX())));
}
int DownPx(int twips) {
    return forms::Twips::toPx(static_cast<int>(std::lround(twips * forms::ScaleRatioY())));
}
}  // namespace

// What the statement grid needs across: its columns as they are drawn here, its frame and a
// vertical scroll bar.
int frmMarginStatement::GridWidthPx() const {
    // Measured from the columns as drawn, not from gridWidth_, because their pixel widths follow
    // the screen's scale. The bar's room is counted even while no bar shows.
    int width = 2 * grid1_->frameWidth() + grid1_->verticalScrollBar()->sizeHint().width() + 2;
    for (int c = 0; c < grid1_->Cols(); ++c) {
        if (!grid1_->isColumnHidden(c)) {
            width += grid1_->columnWidth(c);
        }
    }
    return width;
}

// The window's own area: never narrower than the strip of buttons or the statement grid, and
// a maximised window keeps its size (only the grids inside follow).
void frmMarginStatement::FitWindow(int heightPx) {
    const int strip = std::max(cmdrefresh_->geometry().right(), cmdCheck_->geometry().right());
    // Reads the grid's present geometry, so whoever resizes the grid has to do it before this
    // call, as SizeGrids does.
    const int width = std::max(grid1_->geometry().right(), strip) + AcrossPx(60);
    if (subWindow() != nullptr && (subWindow()->isMaximized() || subWindow()->isMinimized())) {
        return;
    }
    setClientSize(QSize(width, heightPx));
    // Grown where it stands, it comes back inside the workspace as far as it fits.
    MoveInsideWorkspace();
}

// The group box shows its longest group whole: on a small screen its arrow takes the room the
// scaled box leaves for the name, so it grows to the left, over the end of the investor's name,
// and keeps clear of the buttons.
void frmMarginStatement::FitGroupBox() {
    const QFontMetrics metrics(group_->font());
    int text = 0;
    for (int i = 0; i < group_->count(); ++i) {
        text = std::max(text, metrics.horizontalAdvance(group_->itemText(i)));
    }
    QStyleOptionComboBox option;
    option.initFrom(group_);
    const int need =
        group_->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), group_)
            .width();
    const QRect at = group_->geometry();
    if (need > at.width()) {
        // The right edge stays and the left one moves, but not past the middle of the name field.
        // On an unscaled 96 dpi screen the box runs from 230 to 299 and the name from 126, 102
        // wide. A need of 99 gives left = max(177, 200) = 200, and the name shrinks to 200 - 4 -
        // 126 = 70 pixels.
        const int left =
            std::max(lbltxtInvName_->x() + lbltxtInvName_->width() / 2, at.right() + 1 - need);
        group_->setGeometry(left, at.y(), at.right() + 1 - left, at.height());
        // Keeps the caption's offset from the box, so it moves by the same amount. It uses the
        // box's old place in `at`, taken before the box moved.
        lblGroup_->move(left + (lblGroup_->x() - at.x()), lblGroup_->y());
        lbltxtInvName_->resize(std::max(0, left - AcrossPx(60) - lbltxtInvName_->x()),
                               lbltxtInvName_->height());
    }
    // On a small screen the caption's text is wider than its scaled place: "Group" keeps clear
    // of "Investor Name" on the same line.
    const int nameEnd =
        lblInvestName_->x() +
        QFontMetrics(lblInvestName_->font()).horizontalAdvance(lblInvestName_->text()) +
        AcrossPx(60);
    if (lblGroup_->x() < nameEnd) {
        lblGroup_->move(nameEnd, lblGroup_->y());
    }
}

// The scaled strip height normally decides. The button's real bottom edge takes over where the
// scaled button reaches lower than that.
int frmMarginStatement::StripHeightPx() const {
    return std::max(DownPx(StripHeight()), cmdCheck_->geometry().bottom() + DownPx(30));
}

namespace {

// What a grid needs to show its visible rows whole, in pixels.
int RowsPx(const FlexGrid& g) {
    int px = 2 * g.frameWidth();
    for (int r = 0; r < g.Rows(); ++r) {
        if (!g.isRowHidden(r)) {
            px += g.rowHeight(r);
        }
    }
    return px;
}

}  // namespace

// Places both grids and then fits the window round them. The heights are in twips, and 0 means the
// grid is not shown: (0, 0) leaves only the strip with the fields and buttons. Callers have to set
// the row heights first, since the visible rows are measured here.
void frmMarginStatement::SizeGrids(int grid1Height, int grid2Height) {
    const int top = std::max(DownPx(kGrid1Top), StripHeightPx() - DownPx(330));
    // The heights given count the design's rows; a grid still shows every row it holds whole,
    // so that the limits below never lie over the statement's last row.
    int grid1 = grid1Height > 0 ? std::max(forms::Twips::toPx(grid1Height), RowsPx(*grid1_)) : 0;
    const int grid2 =
        grid2Height > 0 ? std::max(forms::Twips::toPx(grid2Height), RowsPx(*grid2_)) : 0;
    // A statement taller than the workspace's room scrolls in its grid: the window stays inside,
    // clear of the docked strips.
    if (const QMdiArea* area = forms::FormRegistry::MdiArea();
        area != nullptr && subWindow() != nullptr && grid1 > 0) {
        // What the frame and title bar of the workspace window add to the form's own height; the
        // room is for both together.
        const int decorations = subWindow()->height() - height();
        const int room = forms::FormRegistry::WorkspaceRoom().height() - decorations;
        const int needed = top + grid1 + (grid2 > 0 ? grid2 - DownPx(75) : 0) + DownPx(60);
        if (needed > room) {
            // Only the statement gives way, the limits keep their height. With 600 pixels of room,
            // 700 needed and a statement of 450, it is cut to 350 and the rest is reached by
            // scrolling. It does not go below 1200 design twips, even if the window then exceeds
            // the room.
            grid1 = std::max(grid1 - (needed - room), DownPx(1200));
        }
    }
    // The limits grid shares the statement's bottom line.
    const int grid2Top = top + grid1 - grid1_->frameWidth();
    const int width = GridWidthPx();
    grid1_->setGeometry(AcrossPx(30), top, width, grid1);
    // Starts at the window's edge and is wider by the statement's left margin, so that both grids
    // end on the same right edge.
    grid2_->setGeometry(0, grid2Top, width + AcrossPx(30), grid2);
    grid2_->setVisible(grid2Height > 0);
    const int bottom = grid2Height > 0 ? grid2Top + grid2 : top + grid1;
    FitWindow(bottom + DownPx(60));
}

// Lays out the view that the hidden box asks for. Collapsed, the statement drops its detail rows
// and the limits stand below it; otherwise the detail rows come back by product and edition and
// the limits grid goes. Only heights change, never amounts, so it can run after every record and
// every click.
void frmMarginStatement::Checkval() {
    err::Guard(QStringLiteral("frmMarginStatement.Checkval"), [&] {
        const auto sum = [](const FlexGrid& g) {
            int total = 0;
            // Hidden rows have height 0 and add nothing, so the sum has to be taken after the rows
            // were shown or hidden.
            for (int r = 0; r < g.Rows(); ++r) {
                total += g.RowHeight(r);
            }
            return total;
        };
        if (check1_->isChecked()) {
            for (int row : {5, 6, 7, 8, 9, 10, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27}) {
                ShowRow(*grid1_, row, false);
            }
            SizeGrids(sum(*grid1_) + grid1_->RowHeight(3) - 150,
                      sum(*grid2_) + grid2_->RowHeight(0) - 150);
        } else {
            // A slot left empty by CheckGroup means the product is not in the group, and its rows
            // stay closed.
            const auto set = [&](const QString& mark, size_t i) { return marks_[i] == mark; };
            const bool eq = set(QStringLiteral("Equity"), 0);
            const bool der = set(QStringLiteral("Derivatives"), 1);
            const bool cur = set(QStringLiteral("Currency"), 2);
            const bool com = set(QStringLiteral("Commodity"), 3);
            const int edition = session::Session().Edition;
            const std::pair<int, bool> rows[] = {
                {5, eq},   {6, edition != Edition::Mbrtl && edition != Edition::Ulvan},
                {7, eq},   {8, der},
                {9, cur},  {10, com},
                {17, eq},  {19, eq},
                {20, der}, {21, cur},
                {22, com}, {24, eq},
                {25, der}, {26, cur},
                {27, com},
            };
            for (const auto& [row, shown] : rows) {
                ShowRow(*grid1_, row, shown);
            }
            if (edition == Edition::Ulvan) {
                // The table above does not list row 12, so for this edition it is closed here,
                // after the others are set.
                ShowRow(*grid1_, 12, false);
            }
            if (FnoProductEnabled()) {
                // Row 18 is only opened here. With the switch off it keeps the height 0 that
                // CheckGroup gave it.
                ShowRow(*grid1_, 18, true);
            }
            // The 0 takes the limits grid away: the full statement stands alone.
            SizeGrids(sum(*grid1_) + 100, 0);
        }
        grid1_->viewport()->update();
        grid2_->viewport()->update();
    });
}

void frmMarginStatement::cmdCheck_Click() {
    // The button's text is the state that is tested, ampersand included. The same two texts are
    // set in OpenMarginStatement and have to stay equal to these.
    if (cmdCheck_->text() == QLatin1String("Show &Margins")) {
        cmdCheck_->setText(QStringLiteral("Show &Limits"));
        check1_->setChecked(false);
    } else {
        cmdCheck_->setText(QStringLiteral("Show &Margins"));
        check1_->setChecked(true);
    }
    if (check_) {
        // The box signals only when its state really changes. This call lays the view out even
        // when the box already stood as wanted; after a change it merely repeats the layout.
        Checkval();
    }
}

// Clears the last statement, checks the input and then puts the window into waiting before it
// sends. Both checks come before the query is marked pending, so a missing investor or group
// leaves the buttons usable and nothing to be ended.
void frmMarginStatement::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmMarginStatement.cmdRefresh_Click"), [&] {
        // A refreshed statement starts at its top, wherever the dealer had scrolled the last.
        for (FlexGrid* g : {grid1_, grid2_}) {
            g->scrollToTop();
        }
        SizeGrids(0, 0);
        FitWindow(StripHeightPx());
        // Also blanks the column's part of the heading in row 1; InitMarginStmtGrids writes it
        // again when the statement arrives.
        for (int r = 1; r < grid1_->Rows(); ++r) {
            grid1_->setTextMatrix(r, 3, QString());
        }
        for (int r = 1; r < grid2_->Rows(); ++r) {
            grid2_->setTextMatrix(r, 2, QString());
        }
        if (vb::Trim(investor_->text()).isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            if (investor_->isEnabled()) {
                investor_->setFocus();
            }
            return;
        }
        // Without a margin group there is nothing to ask for: say so before anything waits.
        const int index = group_->ListIndex();
        const auto& groups = messagecentre::GroupList();
        if (index < 0 || index >= groups.Count()) {
            prompt::MsgBox(QStringLiteral("Select a Margin Group."), prompt::vbInformation,
                           QStringLiteral("Margin Group is required"));
            return;
        }
        notification::MarkQueryPending(notification::kMarginStatement);
        modules::HoldForQuery(*this, *cmdrefresh_);
        setCloseButtonEnabled(false);
        // From now on a change of view may lay out the grids. BeforeMarginUnLoad takes this back.
        check_ = true;
        cmdCheck_->setEnabled(false);
        check1_->setEnabled(false);
        // Before the request: a refusal at once draws them again.
        grid1_->setRedraw(false);
        grid2_->setRedraw(false);
        MarginStmt();
    });
}

// Sends the request for the group and investor on show and starts the timeout, or ends the query
// at once if nobody can answer. In both cases it then stores the retained code and prepares the
// product rows for the group.
void frmMarginStatement::MarginStmt() {
    err::Guard(QStringLiteral("frmMarginStatement.MarginStmt"), [&] {
        const QString entry = messagecentre::GroupList()(group_->ListIndex());
        // The group's number stands behind the last bar of the entry: "Futures|12" gives 12.
        // Without a bar the whole entry is read, and text that is not a number gives 0.
        groupNo_ = entry.mid(entry.lastIndexOf(u'|') + 1).trimmed().toInt();
        requestInvestor_ = vb::Trim(investor_->text());
        Log(QStringLiteral("Margin Group No==>") + QString::number(groupNo_));
        // The request record holds only a pointer to this text, so the variable has to outlive the
        // Send call.
        const platform::Bstr investor = positions::WideText(requestInvestor_);
        rec::MarginViewRequestRec request{};
        request.Int0 = 1;
        request.GroupType = groupNo_;
        request.InvestorId = investor.get();
        const int32_t sent =
            mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "UIMARVIEWQ", &request,
                                     static_cast<int32_t>(sizeof request));
        if (positions::NobodyAnswers(sent)) {
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  Margin Statement Query Not Sent - the accounting "
                               "service is not available"),
                4);
            // No reply will come to end the wait, so it is ended here, and the grids that Refresh
            // stopped drawing are switched on again.
            notification::QueryEnd(notification::kMarginStatement);
            grid1_->setRedraw(true);
            grid2_->setRedraw(true);
        } else {
            timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
        }
        const auto& d = mdlMain::OrderEntryDefaults();
        // OpenMarginStatement and Load put this text back into the investor box. It is stored
        // whether or not the request went out.
        mdlMain::retainedAccountCode() =
            d.RetainAccountCode == 1 ? requestInvestor_ : vb::Trim(d.OfficeId);
        CheckGroup();
    });
}

// The sums take their input from the cells. A blank amount counts as 0, while unreadable text
// raises a type mismatch instead of passing as 0.
double frmMarginStatement::Amount(int row) const {
    const std::optional<double> v = margins::ReadAmount(grid1_->TextMatrix(row, 3));
    if (!v) {
        err::Raise(err::kTypeMismatch);
    }
    return *v;
}

void frmMarginStatement::SetAmount(int row, const QString& amountText) {
    // Val stops at the first character that is no part of a number, so "1,234" would read as 1. It
    // suits the record's plain figures; a cell already formatted has to be read with Amount.
    grid1_->setTextMatrix(row, 3, margins::StatementAmount(vb::Val(amountText)));
}

// Handles the first part of the answer. The grids are reset before the amounts go in, because the
// reset puts zeros into rows 24 to 27, and Checkval comes last because it sizes the window by the
// finished rows. The grids stay undrawn until a limits record or the end of the query switches
// them on.
void frmMarginStatement::CallMarginStmt(const notification::MarginStatementItem& item) {
    err::Guard(QStringLiteral("frmMarginStatement.CallMarginStmt"), [&] {
        setCloseButtonEnabled(true);
        using S = rec::MarginStatementRec;
        const auto t = [&](char16_t* S::*f) { return item.text(f); };
        Log(QStringLiteral("--------IntraDay UI Margin Response Start Dump------"));
        Log(t(&S::ClosingBalance) + QStringLiteral(" stMarginStmt.ClosingBalance cbdl"));
        Log(t(&S::MarginFundingAgainststock) +
            QStringLiteral(" stMarginStmt.MarginFundingAgainststock"));
        Log(t(&S::StockSale) + QStringLiteral(" stMarginStmt.StockSale"));
        Log(t(&S::Credits) + QStringLiteral(" stMarginStmt.Credits"));
        Log(t(&S::CreditAgainstStk) + QStringLiteral(" stMarginStmt.CreditAgainstStk"));
        Log(t(&S::EquityPurchase) + QStringLiteral(" stMarginStmt.EquityPurchase"));
        Log(t(&S::MTMNotationalLosses) + QStringLiteral(" stMarginStmt.MTMNotationalLosses"));
        for (char16_t* S::*f : {&S::OptionPremiumsPaid, &S::OptionPremiumReceived,
                                &S::EquitySalesProceeds, &S::OptionPremiumReceived}) {
            Log(t(f));
        }
        Log(QStringLiteral("--------IntraDay UI Margin Response End------"));
        // The limits records do not bring these two figures, so CallResponse takes them from here
        // for margin usage and available margin.
        closingBalance_ = t(&S::ClosingBalance);
        mtmLosses_ = t(&S::MTMNotationalLosses);
        InitMarginStmtGrids(vb::Val(t(&S::MarginFundingAgainststock)) != 0 ? 11 : 0);
        PopulatePosMarginStmt(item);
        Checkval();
    });
}

void frmMarginStatement::PopulatePosMarginStmt(const notification::MarginStatementItem& item) {
    err::Guard(QStringLiteral("frmMarginStatement.PopulatePosMarginStmt"), [&] {
        cmdCheck_->setEnabled(true);
        check1_->setEnabled(true);
        // Room for every row of the statement; the limits grid keeps its place under it.
        grid1_->setRows(30);
        const auto sum = [](const FlexGrid& g) {
            int total = 0;
            for (int r = 0; r < g.Rows(); ++r) {
                total += g.RowHeight(r);
            }
            return total;
        };
        // A hidden limits grid is passed as 0, so the view the dealer had is kept until Checkval
        // decides.
        SizeGrids(sum(*grid1_) + 100, grid2_->isHidden() ? 0 : sum(*grid2_));
        using S = rec::MarginStatementRec;
        // Only the figures this record brings. Rows 3, 4, 15, 16 and 23 and the products' gains,
        // losses and held rows are filled by CallResponse.
        const std::pair<int, char16_t * S::*> cells[] = {
            {2, &S::ClosingBalance},
            {5, &S::EquitySalesProceeds},
            {6, &S::OptionPremiumReceived},
            {11, &S::StockSale},
            {12, &S::Credits},
            {13, &S::CreditAgainstStk},
            {14, &S::MarginFundingAgainststock},
            {17, &S::EquityPurchase},
            {18, &S::OptionPremiumsPaid},
            {28, &S::MTMNotationalLosses},
        };
        for (const auto& [row, field] : cells) {
            SetAmount(row, item.text(field));
        }
    });
}

// Handles one limits record, of one product. The general rows 3, 4, 15 and 16 are written afresh
// each time; the product's own rows and limits go to the places kProducts gives. The margins per
// line need the held amounts of every product, so they wait for the record marked as last.
void frmMarginStatement::CallResponse(const notification::MarginLimitsItem& item) {
    err::Guard(QStringLiteral("frmMarginStatement.CallResponse"), [&] {
        setCloseButtonEnabled(true);
        using L = rec::MarginLimitsRec;
        const L& r = item.raw;
        const auto t = [&](char16_t* L::*f) { return item.text(f); };
        if (group_->isVisible()) {
            setCaption(QStringLiteral("Margin Statement for (") + investor_->text() +
                       QStringLiteral(") - ") + vb::Trim(group_->currentText()));
        }
        const std::pair<char16_t * L::*, const char*> logged[] = {
            {&L::st_BaseMarginSources, " stMarginLmt.st_BaseMarginSources"},
            {&L::st_CashPayables, " stMarginLmt.st_CashPayables"},
            {&L::st_Losses, " stMarginLmt.st_Losses"},
            {&L::st_CashReceivables, " stMarginLmt.st_CashReceivables"},
            {&L::st_MarginUsage, " stMarginLmt.st_MarginUsage"},
            {&L::st_MarginHeld, " stMarginLmt.st_MarginHeld"},
            {&L::st_Gains, " stMarginLmt.st_Gains"},
        };
        for (const auto& [field, label] : logged) {
            Log(t(field) + QLatin1String(label));
        }
        const QString inFlag = t(&L::st_IntraDayFlag);
        const QString dcFlag = t(&L::st_DlvyCarryFwdFlag);
        Log(QStringLiteral("Product==>") + QString::number(r.st_Product) + QStringLiteral(" ") +
            QStringLiteral(" In Flag==>") + inFlag + QStringLiteral(" D/C Flag==>") + dcFlag);
        SetAmount(3, t(&L::st_BaseMarginSources));
        // Usage so far, without the margins held: payables of 400 and losses of 100 give 500.00.
        // The last record adds the held amounts and turns the sign.
        grid1_->setTextMatrix(
            15, 3, margins::StatementAmount(vb::Val(t(&L::st_CashPayables)) + vb::Val(mtmLosses_)));
        SetAmount(4, t(&L::st_CashReceivables));
        SetAmount(16, t(&L::st_CashPayables));
        const auto shown = [](double v) {
            // Sends a value through its display text and back, so that it is rounded to two
            // decimals as on screen: 0.126 becomes 0.13.
            return margins::ReadAmount(margins::StatementAmount(v)).value_or(0);
        };
        marginAvailable_ = shown(vb::Val(closingBalance_)) +
                           shown(std::abs(Amount(15)) + vb::Val(t(&L::st_BaseMarginSources)));
        Log(QString::number(marginAvailable_) + QStringLiteral(" MarginAvailable"));
        // A record with an unknown product code still updates the general rows and, if it is the
        // last, still closes the statement.
        if (const Product* p = ProductOf(r.st_Product)) {
            const int intraday = p->heading + 1;
            const int second = p->heading + 2;
            grid2_->setTextMatrix(intraday, 2,
                                  margins::StatementAmount(vb::Val(t(&L::st_IntraDayLimit))));
            grid2_->setTextMatrix(second, 2,
                                  margins::StatementAmount(vb::Val(t(&L::st_DlvyCarryFwdLimit))));
            SetAmount(p->gains, t(&L::st_Gains));
            SetAmount(p->losses, t(&L::st_Losses));
            SetAmount(p->held, t(&L::st_MarginHeld));
            const std::pair<int, QString> lines[] = {{intraday, inFlag}, {second, dcFlag}};
            for (const auto& [line, flag] : lines) {
                const QString suffix = margins::FlagSuffix(flag);
                if (suffix.isEmpty()) {
                    continue;
                }
                // Built from the plain caption each time, so that repeated records do not pile one
                // suffix on another.
                const QString plain =
                    line == intraday ? kIntraday : QString::fromLatin1(p->second_line);
                // The margin column carries the flag only for the time being. On the last record
                // CallMarginCalc reads it from there and puts the amount in its place.
                grid2_->setTextMatrix(line, 1, flag);
                grid2_->setTextMatrix(line, 0, plain + suffix);
            }
        }
        // Added up again from the cells with every record, so it is right after each one whatever
        // order the products come in.
        grid1_->setTextMatrix(
            23, 3, margins::StatementAmount(Amount(24) + Amount(25) + Amount(26) + Amount(27)));
        // -1 marks the last record. Its steps depend on each other: row 23 has to be summed before
        // usage, and usage has to stand in row 15 before the lines are worked out from it.
        if (r.st_LastRecord == -1) {
            for (int row : {27, 26, 25, 24}) {
                if (Amount(row) == 0) {
                    grid1_->setTextMatrix(row, 3, QStringLiteral("0.00"));
                }
            }
            // Payables and losses of 500 and held margins of 250 give 750, shown as -750.00.
            double usage = std::abs(Amount(15)) + std::abs(Amount(23));
            // Zero is left alone, as turning its sign would make a negative zero of it.
            if (usage > 0) {
                usage = -usage;
            }
            grid1_->setTextMatrix(15, 3, margins::StatementAmount(usage));
            // The two lines under each of the headings 1, 4, 7 and 10.
            for (int line : {2, 3, 5, 6, 8, 9, 11, 12}) {
                if (!vb::Trim(grid2_->TextMatrix(line, 0)).isEmpty()) {
                    CallMarginCalc(vb::Trim(grid2_->TextMatrix(line, 1)), line);
                }
            }
        }
        Checkval();
        // The first record already switches drawing back on, so the dealer sees the products fill
        // in one by one.
        grid1_->setRedraw(true);
        grid2_->setRedraw(true);
    });
}

// Turns a line's flag into its margin, with the sections read from statement rows 2, 3, 13, 14 and
// 15. With A = 1000, B = 500, usage -750 and flag N the cell becomes 750.00. If the cell holds no
// known flag it stays as it is.
void frmMarginStatement::CallMarginCalc(const QString& flag, int line) {
    err::Guard(QStringLiteral("frmMarginStatement.CallMarginCalc"), [&] {
        const margins::StatementSections s{Amount(2), Amount(3), Amount(13), Amount(14),
                                           Amount(15)};
        if (const std::optional<double> m = margins::LineMargin(vb::Trim(flag), s)) {
            grid2_->setTextMatrix(line, 1, margins::StatementAmount(*m));
        }
    });
}

// Builds the address of a back-office page and opens it in a browser window of its own, so earlier
// pages stay open. Each path ends in "sessioncontext=", which is why the session's value has to be
// the first thing added after it. An empty amountKey leaves the amount out.
void frmMarginStatement::OpenPage(const QString& caption, const QString& path,
                                  const QString& amountKey, double amount,
                                  const QString& logLabel) {
    web::PageAddress address(web::WebBaseURL());
    address.text(path)
        .value(web::Store().SessionContext())
        .key(u"sendersubid", web::Store().UniqueUserId())
        .key(u"onbehalfid", vb::Trim(investor_->text()));
    if (!amountKey.isEmpty()) {
        // Up to 15 significant digits and no separators: 1234567.5 goes out just so, unlike the
        // text in the cell.
        address.key(amountKey, QString::number(amount, 'g', 15));
    }
    // The group of the last request, which is the one the amounts on show belong to, even if
    // another has been picked in the box since.
    address.key(u"marginGrpNo", QString::number(groupNo_));
    url_ = address.str();
    // The address carries the session's context, so the log takes it through LoggedAddress and not
    // as it stands.
    refdata::Settings().WriteLog(2, 1, web::LoggedAddress(logLabel + QStringLiteral("  "), url_));
    auto& browser = forms::FormRegistry::Instance<frmInvestorBrowser>(NextBrowser()++);
    browser.setCaption(caption);
    browser.Show();
    browser.CallInvestorURL(url_);
}

void frmMarginStatement::OpenCashTransfer() {
    modules::Accounts().OpenCashTransfer(investor_->text(), group_->ListIndex());
}

// Most links are found by the text of the clicked cell, so a click on a blank cell or an amount
// does nothing there. Rows 25 to 27 go by their number and answer in any column, the amount
// included.
void frmMarginStatement::FGrid1_Click(int row, int col) {
    err::Guard(QStringLiteral("frmMarginStatement.FGrid1_Click"), [&] {
        if (row < 0 || col < 0) {
            return;
        }
        const QString text = grid1_->TextMatrix(row, col);
        const QString investor = investor_->text();
        if (text == QLatin1String("Against Cash Receivables")) {
            OpenPage(text, QStringLiteral("/Receivables.do?KvoInvrequest=YES&sessioncontext="),
                     QStringLiteral("totalrec"), Amount(row), QStringLiteral("CASH RECEIVABLES:"));
        } else if (text == QLatin1String("Cash Payables")) {
            OpenPage(text, QStringLiteral("/Payables.do?KvoInvrequest=YES&sessioncontext="),
                     QStringLiteral("totalpay"), Amount(row), QStringLiteral("CASH PAYABLES:"));
        } else if (text == QLatin1String("D. Additional Stock Margins")) {
            // The separators have to go before Val reads the amount, or 1,500.00 would count as 1.
            // Without a positive amount there is no page to open.
            if (vb::Val(grid1_->TextMatrix(14, 3).remove(u',')) > 0) {
                OpenPage(QStringLiteral("Additional Stock Margins"),
                         QStringLiteral("/MarginFunding.do?KvoInvrequest=YES&sessioncontext="),
                         QString(), 0, QStringLiteral("STOCKS:"));
            }
        } else if (text == QLatin1String("Credit against today's Stock Sale") ||
                   (row == 24 && text == QLatin1String("Equity"))) {
            auto& w = forms::FormRegistry::Get<frmEquityMargins>();
            w.cmbInvestorID()->setText(investor);
            // Handed over before the refresh below, which takes the investor from here.
            margins::MarginInvestorID() = investor;
            w.Show();
            if (row != 24 && w.ShortSellView()) {
                w.cmdShortSell_Click();  // the margin view, whose button offers short sells
            }
            w.cmdrefresh_Click();
        } else if (row >= 25 && row <= 27) {
            const margins::FnoFamily family = row == 25   ? margins::FnoFamily::Equity
                                              : row == 26 ? margins::FnoFamily::Currency
                                                          : margins::FnoFamily::Commodity;
            frmFnoMarginCons& w = frmFnoMarginCons::Of(family);
            w.cmbInvestorID()->setText(investor);
            margins::MarginInvestorID() = investor;
            // The caption stands for the product family, and FnoProductOfCaption turns it into the
            // product code, so it has to be right before the refresh.
            w.setCaption(margins::FnoCaption(family));
            w.Show();
            w.cmdrefresh_Click();
        } else if (text == QLatin1String("Click here to Cash Transfer")) {
            OpenCashTransfer();
        }
    });
}

// Prepares the window before it is seen: the investor, an empty layout, the place, then the
// scaling. Row height and sizes are worked out again after the scaling, because the constructor
// measured them with unscaled fonts.
void frmMarginStatement::Load() {
    err::Guard(QStringLiteral("frmMarginStatement.Form_Load"), [&] {
        if (investor_->isEnabled()) {
            const auto& d = mdlMain::OrderEntryDefaults();
            const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
            investor_->setText(retain ? mdlMain::retainedAccountCode() : QString());
            investor_->list().hide();
        }
        SizeGrids(0, 0);
        // At the top, right of the middle: clear of the quick entry docked at the bottom.
        Move(9460, 0);
        forms::ScaleFormToScreen(*this);
        // The rows grow with the text the scaling gave the grids.
        stdRowHeight_ = grid1_->TextRowTwips(kRowTwips);
        for (FlexGrid* g : {grid1_, grid2_}) {
            for (int r = 0; r < g->Rows(); ++r) {
                // Hidden rows are passed over: giving them a height would open them.
                if (!g->isRowHidden(r)) {
                    g->setRowHeight(r, stdRowHeight_);
                }
            }
        }
        SizeGrids(0, 0);
        FitWindow(StripHeightPx() + DownPx(200));
        MoveInsideWorkspace();
    });
}

void frmMarginStatement::Activate() {
    investor_->ApplyUserType();
    investor_->GiveKeysPastLock(*widget(), *cmdrefresh_, OpenedAnew());
    MoveInsideWorkspace();
}

// Puts the window back to its empty state. Closing normally only hides it, so without this the
// next opening would show the last investor's statement. check_ goes first, so that a change of
// view no longer lays out the grids.
void frmMarginStatement::BeforeMarginUnLoad() {
    err::Guard(QStringLiteral("frmMarginStatement.BeforeMarginUnLoad"), [&] {
        check_ = false;
        cmdCheck_->setEnabled(false);
        check1_->setEnabled(false);
        setCaption(QStringLiteral("Margin Statement"));
        SizeGrids(0, 0);
        FitWindow(StripHeightPx());
        if (investor_->isEnabled()) {
            investor_->clear();
        }
        // The cell clicked last belongs to this statement: the next starts with none chosen.
        for (grid::FlexGrid* grid : {grid1_, grid2_}) {
            grid->clearSelection();
            grid->setCurrentIndex({});
        }
    });
}

void frmMarginStatement::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    // The key is used up even when the window stays open, so Escape does nothing further while a
    // query waits.
    keyAscii = 0;
    if (!cmdrefresh_->isEnabled()) {
        return;  // nothing while the statement is on its way
    }
    BeforeMarginUnLoad();
    Hide();
}

void frmMarginStatement::QueryUnload(bool& cancel, forms::UnloadMode) {
    // The log-off's unloading lets it go: hidden, it would keep this user's investor and rows
    // for the next user of the program.
    if (forms::FormRegistry::Quitting() || mdlMainGenericCode::State().AllFormsUnloaded) {
        return;
    }
    BeforeMarginUnLoad();
    Hide();
    // The close is turned into hiding, and the same window serves the next opening.
    cancel = true;
}

void frmMarginStatement::QueryWaitEnded(notification::QueryEnding& end) {
    // Other kinds of query end through the same call. Without the test, their end would free the
    // button while this statement is still awaited.
    if (end.kind == notification::kMarginStatement) {
        // However the query ended, the grids draw again: held undrawn, they would show what
        // lay behind them and carry it along when the window moves.
        grid1_->setRedraw(true);
        grid2_->setRedraw(true);
        modules::GiveBackButtons(*this, *cmdrefresh_);
    }
}
