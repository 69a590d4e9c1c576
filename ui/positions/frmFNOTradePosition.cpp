/*
 * Shows one investor's derivative positions in three grids, for trades, orders and profit and
 * loss, with two buttons to switch between them and commands to cancel, square off, convert or
 * exercise. A refresh empties the grids, sends a position query and disables the refresh button;
 * that disabled button is the sign, read all over this code, that an answer is awaited. Reply rows
 * come in through FamilyRow, go to the grids they have figures for, and start a timer that fits
 * the window's width. The caption decides the family, and through it the product sent and the
 * decimals shown. Closing only hides the window, so its state is put back by hand.
 */
#include "positions/frmFNOTradePosition.h"

#include <QHeaderView>
#include <QTableView>

#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/FamilyWindows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "positions/PositionShared.h"
#include "positions/frmConDelivery.h"
#include "positions/frmExerciseRequest.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/PositionRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/style/ThemeFonts.h"

namespace rec = pelk::records;
using grid::FieldKind;

namespace {

const QString kForm = QStringLiteral("frmFNOTradePosition");
// These captions are compared letter for letter to choose the product code, and the registration
// below repeats them as literals. A text changed in one place only would drop its window into the
// fallback branch of those comparisons.
const QString kEquityCaption = QStringLiteral("Investor Equity Derivative Trade Position");
const QString kCurrencyCaption = QStringLiteral("Investor Currency Derivative Trade Position");
const QString kCommodityCaption = QStringLiteral("Investor Commodity Derivative Trade Position");
// The button texts double as the view state. "Trade View" on either button means the position grid
// is hidden and a click leads back to it; the click handlers, the refresh and the replies all test
// for it.
const QString kOrderView = QStringLiteral("Order View");
const QString kTradeView = QStringLiteral("Trade View");
// Qt draws the doubled ampersand on a button as a single one, but text() returns both, so
// comparisons have to use this constant.
const QString kPLView = QStringLiteral("P&&L View");
const QString kLegend = QStringLiteral("CF::CarryForward   CN::Cancel   SQ::Square Off");

}  // namespace

namespace pelkui_positions {

// One window class serves three menu commands, told apart by the caption each one carries. The two
// row entries bind the end of a query to QueryWaitEnded and a derivative position row to
// FamilyRow.
void RegisterFrmFNOTradePosition() {
    // The road hands a family's rows to the member that waits for them.
    forms::FormRegistry::OnBuilt(typeid(frmFNOTradePosition), [](forms::FormBase& built) {
        notification::JoinFamily(notification::Family::Positions, built);
    });
    modules::RegisterWindow<frmFNOTradePosition>(kForm)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmFNOTradePosition::QueryWaitEnded)
        .row(notification::PositionRows(), &notification::PositionRowRoad::derivPositionRow,
             &frmFNOTradePosition::FamilyRow, topics::UIFOMARPOSQRY)
        .child(modules::MenuItemCommand(menus::mnifnoPosition), modules::ChildOpen::FamilyPositions,
               0, QStringLiteral("Investor Equity Derivative Trade Position"))
        .child(modules::MenuItemCommand(menus::mnifnoCurrPosition),
               modules::ChildOpen::FamilyPositions, 1,
               QStringLiteral("Investor Currency Derivative Trade Position"))
        .child(modules::MenuItemCommand(menus::mnifnoCommPosition),
               modules::ChildOpen::FamilyPositions, 2,
               QStringLiteral("Investor Commodity Derivative Trade Position"))
        .menu(menus::mnifnoPosition)
        .menu(menus::mnifnoCurrPosition)
        .menu(menus::mnifnoCommPosition)
        .segmentItem(modules::Segment::Derivatives, menus::mnifnoPosition)
        .segmentItem(modules::Segment::Currency, menus::mnifnoCurrPosition)
        .segmentItem(modules::Segment::Commodity, menus::mnifnoCommPosition);
}

}  // namespace pelkui_positions

namespace {

using positions::Col;
using positions::FieldDef;
using positions::Look;

// All three grids are built on this one field list, so AddReplyRow can make a single set of values
// and write it to whichever grids want it. Most amounts are kept as text already formatted;
// quantities are numbers that can be computed with.
constexpr FieldDef kFields[] = {
    {"Exch", FieldKind::Text, 10},       {"Symbol", FieldKind::Text, 40},
    {"Segment", FieldKind::Text, 10},    {"BQty", FieldKind::Double, 0},
    {"BValue", FieldKind::Text, 50},     {"BPrice", FieldKind::Text, 50},
    {"SQty", FieldKind::Double, 0},      {"Svalue", FieldKind::Text, 50},
    {"SSQty", FieldKind::Double, 0},     {"SPrice", FieldKind::Text, 50},
    {"NQty", FieldKind::Double, 0},      {"Nvalue", FieldKind::Text, 50},
    {"Avg", FieldKind::Text, 50},        {"PrPaid", FieldKind::Text, 50},
    {"PrReceived", FieldKind::Text, 50}, {"CBVal", FieldKind::Text, 50},
    {"CSVal", FieldKind::Text, 50},      {"CQty", FieldKind::Double, 0},
    {"BOQty", FieldKind::Double, 0},     {"BOValue", FieldKind::Text, 50},
    {"SOQty", FieldKind::Double, 0},     {"SOValue", FieldKind::Text, 50},
    {"SOSSQty", FieldKind::Double, 0},   {"NetPL", FieldKind::Double, 0},
    {"MSpot", FieldKind::Text, 50},      {"MDeri", FieldKind::Text, 50},
    {"MHeld", FieldKind::Double, 0},     {"CTOD", FieldKind::Text, 10},
    {"SQOff", FieldKind::Text, 10},      {"Cancel", FieldKind::Text, 10},
    {"UNIQ", FieldKind::Text, 120},      {"BFQty", FieldKind::Double, 0},
    {"StPrice", FieldKind::Text, 50},    {"Check", FieldKind::Text, 20},
    {"Exercise", FieldKind::Text, 10},
};

// Widths past the narrowest that shows a whole contract symbol, a price and the band captions.
std::vector<Col> StockColumns() {
    // An entry reads band caption, column caption, field name, width, look. Column captions such
    // as "Buy Qty" recur between grids, so the field name is what identifies a column.
    return {{"Stock Information", "Exch", "Exch", 35, Look::Plain},
            {"Stock Information", "Symbol", "Symbol", 150, Look::Plain},
            {"Stock Information", "Segment", "Segment", 64, Look::Plain}};
}

// Band captions are lookup keys for BandName and must match its table exactly as spelled. The
// column captions under "Options" are keys too: GridClick picks the command by them, so renaming
// one here alone would leave its cells dead to clicks.
std::vector<Col> PositionColumns() {
    return positions::Joined(StockColumns(),
                             {{"Brought Forward", "Qty", "BFQty", 64, Look::Quantity},
                              // A price per unit: the footer does not add it up.
                              {"Brought Forward", "Settlement Price", "StPrice", 104, Look::Price},
                              {"Buy Trade Posiiton", "Buy Qty", "BQty", 64, Look::Quantity},
                              {"Buy Trade Posiiton", "Buy Value", "BValue", 78, Look::Value},
                              {"Buy Trade Posiiton", "Buy Avg", "BPrice", 70, Look::Price},
                              {"Sell Trade Position", "Sell Qty", "SQty", 64, Look::Quantity},
                              {"Sell Trade Position", "Sell Value", "Svalue", 78, Look::Value},
                              {"Sell Trade Position", "Sell Avg", "SPrice", 70, Look::Price, false},
                              {"Net Position", "Net Qty", "NQty", 64, Look::Quantity},
                              {"Net Position", "Net Value", "Nvalue", 78, Look::Value},
                              {"Net Position", "Avg. Price", "Avg", 70, Look::Price, false},
                              {"Premiums", "Paid", "PrPaid", 78, Look::Value},
                              {"Premiums", "Received", "PrReceived", 78, Look::Value},
                              {"Margin Information", "Margin Held", "MHeld", 90, Look::Value},
                              {"Options", "CTOD", "CTOD", 36, Look::Action},
                              {"Options", "SQ. Off", "SQOff", 40, Look::Action},
                              {"Options", "Exercise", "Exercise", 50, Look::Action},
                              {"Options", "Check", "Check", 36, Look::CheckBox}});
}

// Orders have quantity and value fields of their own, apart from the trade ones, so the same reply
// can fill both grids without a clash. The "Cancel" caption is what GridClick looks for in this
// grid.
std::vector<Col> OrderColumns() {
    return positions::Joined(
        StockColumns(), {{"Buy Order Position", "Buy Qty", "BOQty", 64, Look::Quantity},
                         {"Buy Order Position", "Buy Value", "BOValue", 78, Look::Value},
                         {"Sell Order Position", "Sell Qty", "SOQty", 64, Look::Quantity},
                         {"Sell Order Position", "Sell Value", "SOValue", 78, Look::Value},
                         {"Sell Order Position", "SS Qty", "SOSSQty", 64, Look::Quantity, false},
                         {"Margin Information", "Margin Held", "MHeld", 90, Look::Value},
                         {"Options", "Cancel", "Cancel", 50, Look::Action}});
}

// No action column here: the constructor wires this grid without click tracking.
std::vector<Col> PLColumns() {
    return positions::Joined(StockColumns(),
                             {{"Closed Position", "Buy Value", "CBVal", 78, Look::Value},
                              {"Closed Position", "Sell Value", "CSVal", 78, Look::Value},
                              {"Closed Position", "Closed Qty", "CQty", 64, Look::Quantity},
                              {"P/L Details", "Closed", "NetPL", 64, Look::Value},
                              {"P/L Details", "MTM - Spot", "MSpot", 80, Look::Value},
                              {"P/L Details", "MTM - Derivative", "MDeri", 100, Look::Value}});
}

// The band object names of the three grids by caption.
QString BandName(const QString& caption, int index) {
    // "Premiums" and "Closed Position" share a name without harm, since the first occurs only in
    // the position grid and the second only in the profit and loss grid.
    static const std::pair<const char*, const char*> names[] = {
        {"Stock Information", "TreeListBand1"},  {"Brought Forward", "TreeListBand5"},
        {"Buy Trade Posiiton", "TreeListBand6"}, {"Sell Trade Position", "TreeListBand10"},
        {"Net Position", "TreeListBand11"},      {"Premiums", "TreeListBand3"},
        {"Margin Information", "TreeListBand4"}, {"Options", "TreeListBand2"},
        {"Closed Position", "TreeListBand3"},    {"P/L Details", "TreeListBand9"},
    };
    for (const auto& [c, n] : names) {
        if (caption == QLatin1String(c)) {
            return QString::fromLatin1(n);
        }
    }
    // A caption missing from the table is named by its place, so index 7 gives "Band7".
    return QStringLiteral("Band%1").arg(index);
}

// The order grid names its bands apart from the position grid.
QString OrderBandName(const QString& caption, int index) {
    // Only the names that differ or are new are listed. "Options" is TreeListBand11 here but
    // TreeListBand2 in the position grid, so this table has to be searched before BandName's.
    static const std::pair<const char*, const char*> names[] = {
        {"Buy Order Position", "TreeListBand4"},
        {"Sell Order Position", "TreeListBand8"},
        {"Margin Information", "TreeListBand10"},
        {"Options", "TreeListBand11"}};
    for (const auto& [c, n] : names) {
        if (caption == QLatin1String(c)) {
            return QString::fromLatin1(n);
        }
    }
    // "Stock Information" is not in the table above and gets its TreeListBand1 from here.
    return BandName(caption, index);
}

// Also run on grids that already have columns, to bring them back to the built-in ones. UNIQ is
// the field AddReplyRow writes rows by, and the flag selects the order grid's band names.
void Build(grid::DataGrid& g, const std::vector<Col>& columns, const QString& format,
           bool orders = false) {
    positions::BuildBandedGrid(g, kFields, columns, QStringLiteral("UNIQ"),
                               orders ? OrderBandName : BandName, format);
}

// A spread contract names both legs: the column grows to the whole name, so two legs of one
// investor can be told apart.
void WidenForSymbol(grid::DataGrid& g, const QString& symbol) {
    // Looked up by field because a stored layout may have other columns than the built-in set.
    const int c = g.columnByField(QStringLiteral("Symbol"));
    if (c < 0) {
        return;
    }
    // A name 190 pixels wide asks for 202, so a column of 150 grows to 202. The width only ever
    // grows here: a shorter name that follows leaves it as it is.
    const int needed = g.view()->fontMetrics().horizontalAdvance(symbol) + 12;
    if (g.column(c).width < needed) {
        g.setColumnWidth(c, needed);
    }
}

// A text of the record counts as its leading number.
bool NonZero(const QString& text) {
    // An empty text and "0.00" therefore both count as zero, which keeps blank amounts from
    // putting a row in a grid.
    return vb::Val(text) != 0;
}

// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. The value must fit 32 bits; it is
// meant for the quantities the table holds as doubles.
int32_t Rounded(double v) {
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace

// The commodity caption has no test of its own: it gets 0 as any caption other than the equity and
// currency ones does. Decimals relies on 1 meaning currency.
int32_t frmFNOTradePosition::QueryProduct(const QString& caption) {
    return caption == kEquityCaption ? 5 : caption == kCurrencyCaption ? 1 : 0;
}

// The name does not depend on the caption, so the equity, currency and commodity windows share one
// stored layout. Only the position grid is saved to it and read from it.
QString frmFNOTradePosition::LayoutPath() {
    return session::ConfigFilePath(QStringLiteral("FOPosition"));
}

// Counts the built-in columns, not those a stored layout may have left in the grid.
int frmFNOTradePosition::PositionColumnCount() {
    return static_cast<int>(PositionColumns().size());
}

// The window starts as the equity one, and its caption may be another by the time it loads.
// Whatever depends on the caption is therefore worked out again in Load and at each refresh, not
// fixed here.
frmFNOTradePosition::frmFNOTradePosition() : books::BookWindow(kForm, kEquityCaption) {
    setCaption(kEquityCaption);
    // The object outlives its closing, so QueryUnload must undo what a fresh window would not
    // have.
    setHideOnClose(true);
    // The caption the box's changes write (the design text, "Invst Name", is never seen: the
    // label stays hidden until then).
    const positions::InvestorFrame investor =
        positions::MakeInvestorFrame(*this, QStringLiteral("Investor Name"));
    cmbInvestorID_ = investor.investor;
    lblInvestName_ = investor.nameCaption;
    lbltxtInvName_ = investor.name;
    // The query end and the road look for the refresh button by this name.
    cmdRefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("Refresh"));
    cmdOrderPosition_ = Button(QStringLiteral("cmdOrderPosition"), kOrderView);
    cmdPL_ = Button(QStringLiteral("cmdPL"), kPLView);
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show Filter"));
    cmdCustomize_ = Button(QStringLiteral("cmdCustomize"), QStringLiteral("Customize"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("Export"));
    cmdSquareoff_ = Button(QStringLiteral("cmdSquareoff"), QStringLiteral("SquareOff All"));
    cmdCancel_ = Button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel All"));
    cmdBulkConvert_ = Button(QStringLiteral("cmdBulkConvert"), QStringLiteral("Bulk Convert"));
    investor.row->addWidget(investor.investorCaption);
    investor.row->addWidget(cmbInvestorID_);
    investor.row->addWidget(lblInvestName_);
    investor.row->addWidget(lbltxtInvName_);
    investor.row->addWidget(cmdRefresh_);
    investor.row->addStretch(1);
    positions::ButtonLine(investor,
                          {cmdOrderPosition_, cmdPL_, cmdShowFilter_, cmdCustomize_, cmdExport_,
                           cmdSquareoff_, cmdCancel_, cmdBulkConvert_},
                          *cmdRefresh_);

    pos_ = new grid::DataGrid(this);
    pos_->setObjectName(QStringLiteral("grdFnoPos"));
    order_ = new grid::DataGrid(this);
    order_->setObjectName(QStringLiteral("grdFnoOrder"));
    pl_ = new grid::DataGrid(this);
    pl_->setObjectName(QStringLiteral("grdFnoPL"));
    // The caption has to be set by now, because ValueFormat reads it; at this point it gives two
    // decimals.
    Build(*pos_, PositionColumns(), ValueFormat());
    Build(*order_, OrderColumns(), ValueFormat(), true);
    Build(*pl_, PLColumns(), ValueFormat());
    // The pointers are members because click tracking goes on using them after the constructor
    // returns. The profit and loss grid gets none, so a click there starts no command.
    WirePositionGrid(*pos_, &posPointer_);
    WirePositionGrid(*order_, &orderPointer_);
    WirePositionGrid(*pl_, nullptr);
    const positions::PositionFooter footer =
        positions::StackPositionGrids(*this, investor.frame, *pos_, *order_, *pl_, kLegend);
    Label1_ = footer.legend;
    Check1_ = footer.checkAll;

    // Another investor typed or picked: the rows shown are no longer his.
    cmbInvestorID_->setRowsLeft([this] {
        // Emptied first: fixcontrol counts the rows to decide whether the buttons stay on.
        ClearDataSet();
        fixcontrol();
    });
    // The list goes by position, and nullptr leaves one slot without a button. Inserting or
    // reordering entries would wire buttons to the wrong handlers.
    positions::WirePositionButtons(
        *this,
        {cmdRefresh_, cmdOrderPosition_, cmdPL_, cmdShowFilter_, cmdCustomize_, cmdExport_, nullptr,
         cmdCancel_, cmdSquareoff_, cmdBulkConvert_, Check1_},
        *pos_, &frmFNOTradePosition::cmdRefresh_Click);
    // The last resort when no end of the query arrives: without it the refresh and close buttons
    // would stay disabled.
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] { GiveBack(); });
    // Shown, its frame and layout have their own widths; rows may widen the symbol column.
    fit_.setSingleShot(true);
    // With no interval the fit runs when control is back in the event loop, and starting the timer
    // again before that still gives one fit. A burst of reply rows is thus fitted once, not row by
    // row.
    fit_.setInterval(0);
    connect(&fit_, &QTimer::timeout, this, [this] { showActionColumns(true); });
    give_.setSingleShot(true);
    // The second pass of a fit. It too waits for the event loop, so that the resize of the first
    // pass has reached the grid.
    give_.setInterval(0);
    connect(&give_, &QTimer::timeout, this, [this] {
        // A fit to come (rows came in since) widens from the new widths and gives after it.
        if (!fit_.isActive()) {
            showActionColumns(false);
        }
    });
    // Form_Initialize: the reply topic, once for the program.
    notification::MainSubscriptions::SubscribeAll(mdlMainGenericCode::ClientHandle(),
                                                  modules::RowTopics<frmFNOTradePosition>());
    // 14000 by 2000 twips at the least.
    setMinimumSize(933, 133);
    // At 15 twips to the pixel, 14000 becomes 933 and 2000 becomes 133. The window opens at its
    // least width, and the fits widen it from there.
    resize(933, 271);
}

// Only the currency window has four decimals, as in 83.1250; the equity and commodity windows have
// two.
int frmFNOTradePosition::Decimals() const {
    return QueryProduct(Caption()) == 1 ? 4 : 2;
}

// Must agree with Decimals, which also shapes the price texts AddReplyRow writes; otherwise values
// and prices in one row would show different precision.
QString frmFNOTradePosition::ValueFormat() const {
    return Decimals() == 4 ? QStringLiteral("#######0.0000") : QStringLiteral("#######0.00");
}

// The value columns and their footers follow the family's decimals.
void frmFNOTradePosition::SetValueFormats() {
    const QString format = ValueFormat();
    const std::pair<grid::DataGrid*, std::vector<const char*>> sets[] = {
        {pos_, {"BValue", "Svalue", "Nvalue", "StPrice"}},
        {order_, {"BOValue", "SOValue"}},
        {pl_, {"CBVal", "CSVal", "MSpot", "MDeri"}}};
    for (const auto& [g, fields] : sets) {
        for (const char* f : fields) {
            const int c = g->columnByField(QString::fromLatin1(f));
            // A field the grid has no column for is passed over.
            if (c < 0) {
                continue;
            }
            grid::GridColumn column = g->column(c);
            // This runs for each reply row, so a column that already has the format is left alone
            // and not set anew.
            if (column.summaryFooterFormat == format && column.displayFormat == format) {
                continue;
            }
            column.displayFormat = format;
            column.summaryFooterFormat = format;
            // The column above is a copy, so the new formats count only once it is set back.
            g->setColumn(c, column);
        }
    }
}

// The pointer is where click tracking keeps its position and must live as long as the grid; null
// means the grid takes no click commands. The handlers set here outlive the call, which is why
// they hold the grid by pointer.
void frmFNOTradePosition::WirePositionGrid(grid::DataGrid& g, QPoint* pointer) {
    WireGrid(g);
    grid::DataGrid* grid = &g;
    // Hiding or showing a column and changing a filter mark the layout as changed, and this flag
    // is what makes closing the window ask about saving.
    g.events.OnColumnHidden = [this](int) { LayoutChanged = true; };
    g.events.OnColumnShown = [this](int) { LayoutChanged = true; };
    g.events.OnFilterChanged = [this, grid] {
        grid->table().refresh();
        LayoutChanged = true;
    };
    g.setCustomDraw([grid](int, int, bool selected, bool, grid::CellStyle& cell) {
        cell.font = books::ThemeCellFont(*grid);
        // A selected cell keeps the background it came with, so the selection stays visible
        // against the tint.
        if (!selected) {
            cell.background = QColor(205, 254, 254);
        }
    });
    g.events.OnKeyPress = [this](int16_t& key) {
        // Key 27 is Esc. With the refresh button disabled an answer is still awaited, and the
        // window stays open until it is given back.
        if (key == 27 && cmdRefresh_->isEnabled()) {
            err::Guard(QStringLiteral("frmFNOTradePosition.grdFnoPos_OnKeyPress"),
                       [this] { EscapeHide(); });
        }
    };
    if (pointer != nullptr) {
        positions::TrackClicks(g, pointer, [this](grid::DataGrid& clicked, int row, int column) {
            GridClick(clicked, row, column);
        });
    }
}

void frmFNOTradePosition::Load() {
    err::Guard(QStringLiteral("frmFNOTradePosition.Form_Load"), [this] {
        ClearDataSet();
        messagecentre::CentreState& s = messagecentre::State();
        // These two belong to the whole program, not to this window, so a load starts them from
        // off and zero whatever an earlier conversion left.
        s.FnoBulkConvertActive = false;
        s.FnoConvertPending = 0;
        SetValueFormats();
        // The function handed over rebuilds the grid from the built-in columns, in the format the
        // caption calls for.
        positions::LoadStoredLayout(*pos_, LayoutPath(), [this](grid::DataGrid& g) {
            Build(g, PositionColumns(), ValueFormat());
        });
        // A disabled box keeps the text it has; only one the user can edit is filled in or emptied
        // here.
        if (cmbInvestorID_->isEnabled()) {
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            // RetainedAccount is what the last refresh left, an investor or an office ID depending
            // on the same two settings. With neither equal to 1 the box starts empty.
            cmbInvestorID_->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                        ? mdlMain::OrderEntryContext().RetainedAccount
                                        : QString());
        }
        forms::ScaleFormToScreen(*this);
        // Recorded only after the stored layout is read and the form is scaled, because these are
        // the widths LeftEmpty goes back to.
        for (const grid::DataGrid* g : {pos_, order_, pl_}) {
            KeepLoadedWidths(*g);
        }
        // The grids are empty here, so this turns the row commands off.
        fixcontrol();
    });
}

// The widths are kept by column number, so they hold only for the column order of the moment.
// Clearing first lets the same grid be recorded again after its layout has been saved.
void frmFNOTradePosition::KeepLoadedWidths(const grid::DataGrid& g) {
    std::vector<int>& widths = loadedWidths_[&g];
    widths.clear();
    for (int c = 0; c < g.columnCount(); ++c) {
        widths.push_back(g.column(c).width);
    }
}

// Closed with the close box the window is unloaded for the user: its grids come back as its load
// built them (with the layout saved, if saved now), not with what was changed and not saved.
void frmFNOTradePosition::GridsAsLoaded(bool layoutSaved) {
    // Both branches below free or rebuild every position column, so nothing is left for this list
    // to undo.
    squeezed_.clear();
    Build(*order_, OrderColumns(), ValueFormat(), true);
    Build(*pl_, PLColumns(), ValueFormat());
    if (layoutSaved) {
        // The grid already stands as the layout just saved, so it need not be read back. Its
        // columns only stop counting as sized by hand, and their present widths become the loaded
        // ones.
        for (int c = 0; c < pos_->columnCount(); ++c) {
            grid::GridColumn column = pos_->column(c);
            column.sizedByUser = false;
            pos_->setColumn(c, column);
        }
        KeepLoadedWidths(*pos_);
    } else {
        // Nothing was saved: the built-in columns come first and the stored layout goes over them,
        // which drops the changes the user did not keep.
        Build(*pos_, PositionColumns(), ValueFormat());
        positions::LoadStoredLayout(*pos_, LayoutPath(), [this](grid::DataGrid& g) {
            Build(g, PositionColumns(), ValueFormat());
        });
    }
    SetValueFormats();
    // Cleared last, after all the column changes above, so that none of them makes the next
    // closing ask about a layout the user did not touch.
    LayoutChanged = false;
}

// Enables or disables the commands by the rows now present and starts a fit, since the room for
// the window may have changed while it was inactive.
void frmFNOTradePosition::Activate() {
    err::Guard(QStringLiteral("frmFNOTradePosition.Form_Activate"), [this] {
        cmbInvestorID_->ApplyUserType();
        fixcontrol();
        fit_.start();
    });
}

// Shown again while the workspace still holds it as its active window (its only one, closed
// while active), the window is not activated anew: its showing fits it all the same.
void frmFNOTradePosition::showEvent(QShowEvent* event) {
    books::BookWindow::showEvent(event);
    fit_.start();
}

// The positions' action columns (SQ. Off, Exercise, Check), the last of the grid, in view:
// the window widens as far as the workspace's room lets it, and the few pixels the room does
// not give the columns give up, each its share. Rows come in after the window shows and may
// widen the symbol column: each reply fits it again.
void frmFNOTradePosition::showActionColumns(bool widen) {
    // A fit takes two passes. The first, with widen true, frees the columns squeezed before and
    // enlarges the frame, then starts give_; the second, with widen false, measures again and
    // narrows columns for what is still missing. The list is emptied as it is read, so no column
    // is freed twice.
    if (widen) {
        // Each fit starts from the widths the rows' values take now.
        for (const int c : std::exchange(squeezed_, {})) {
            if (c >= pos_->columnCount()) {
                continue;  // a layout read since has other columns
            }
            grid::GridColumn column = pos_->column(c);
            // The mark was set by the second pass, not by a drag. Without it the width follows the
            // values again.
            column.sizedByUser = false;
            pos_->setColumn(c, column);
        }
    }
    QTableView& view = *pos_->view();
    const int columns = view.horizontalHeader()->length();
    // The pixels of columns that lie outside the visible part of the grid; zero or less means they
    // all fit.
    int missing = columns - view.viewport()->width();
    QWidget* frame = container();
    // Nothing to do when the columns fit, when another view hides the grid, or when a maximized
    // frame has no width to gain.
    if (missing <= 0 || !pos_->isVisible() || frame->isMaximized()) {
        return;
    }
    if (widen) {
        const int room = forms::FormRegistry::WorkspaceRoom().width();
        // With 60 pixels missing, a room of 1000 and a frame of 960, the frame grows by 40 and the
        // other 20 are left to the second pass. A frame already wider than the room gives a
        // negative number and stays as it is.
        if (const int grow = std::min(missing, room - frame->width()); grow > 0) {
            // Emptied, the window goes back to the width it had before the fits, so that the
            // next opening fits it as the first did.
            if (grown_.to != frame->width()) {
                // Fits in a row keep the first starting width: 933 to 970 and then 970 to 1000
                // still leaves 933 here. If the frame is not as the last fit left it, its present
                // width becomes the new start.
                grown_.from = frame->width();
            }
            frame->resize(frame->width() + grow, frame->height());
            grown_.to = frame->width();
            // The frame grew to the right and may now reach past the workspace's edge.
            MoveInsideWorkspace();
        }
        // Once the layout has given the grid its new width.
        give_.start();
        // The second pass is started even when the frame could not grow, for then the columns have
        // to give the whole amount.
        return;
    }
    // A column gives up a tenth of its width at most, and never so much that its caption or
    // its values are cut. More missing: the grid scrolls.
    struct Give {
        // The column's number, its present width and the most pixels it may lose.
        int column, own, can;
    };
    std::vector<Give> gives;
    int left = 0;
    for (const int c : pos_->visibleColumns()) {
        const int own = view.columnWidth(c);
        // A column of 104 whose narrowest width is 98 can give 6. At a narrowest of 80 the tenth
        // caps it at 10, and at 120 the negative difference becomes 0.
        gives.push_back({c, own, std::clamp(own - pos_->narrowestWidth(c), 0, own / 10)});
        left += gives.back().can;
    }
    // All or nothing: with 30 missing and only 24 to be had, no column is narrowed, since the grid
    // would scroll anyway.
    if (missing > left) {
        return;
    }
    // Each its share of what is still missing, out of what the columns still to give can.
    for (const auto& [c, own, can] : gives) {
        // Rounded up, so that the shares add up exactly. With 10 missing and columns that can give
        // 6, 10 and 4, the first gives 3 (79 / 20), the second 5 (83 / 14) and the last 2 (11 /
        // 4). As missing is never more than left here, no column gives more than it can; the test
        // for zero avoids a division by zero.
        const int given = left > 0 ? (can * missing + left - 1) / left : 0;
        left -= can;
        missing -= given;
        // The width given holds over the one its values would take, as a dragged one does,
        // until the next fit.
        grid::GridColumn column = pos_->column(c);
        column.width = own - given;
        // A column the user had already sized is narrowed too but not listed, so the next fit does
        // not take his mark from it.
        if (!column.sizedByUser) {
            column.sizedByUser = true;
            squeezed_.push_back(c);
        }
        pos_->setColumn(c, column);
    }
}

// All three are emptied together because one reply may have written its row to more than one of
// them.
void frmFNOTradePosition::ClearDataSet() {
    positions::EmptyGrids({pos_, order_, pl_});
}

// Run by the timeout, and by a refresh that could not be sent. The refresh and close buttons were
// disabled together and come back together; if the refresh button is already on, only the timer is
// stopped.
void frmFNOTradePosition::GiveBack() {
    timeout_.stop();
    if (!cmdRefresh_->isEnabled()) {
        cmdRefresh_->setEnabled(true);
        setCloseButtonEnabled(true);
    }
}

void frmFNOTradePosition::cmdRefresh_Click() {
    err::Guard(QStringLiteral("frmFNOTradePosition.cmdRefresh_Click"), [this] {
        // Comes before the check of the investor, so a refresh with an empty box still leaves no
        // old rows on the screen.
        ClearDataSet();
        const QString investor = cmbInvestorID_->text();
        if (positions::InvestorMissing(investor)) {
            return;
        }
        SetValueFormats();
        // Noted before the query goes out: CallResponse drops the rows that come after the box has
        // moved on to someone else.
        cmbInvestorID_->RowsAskedFor(investor);
        // The record holds only the bare pointer to this text, so the string has to live until the
        // send has returned.
        const platform::Bstr id = positions::WideText(investor);
        // The record is zeroed whole: a derivative query asks board 0.
        rec::PositionQueryRec query{};
        query.Product = QueryProduct(Caption());
        query.LastInstrumentNo = 0;
        query.Segment = 1;
        query.Board = 0;
        query.InvestorId = id.get();
        // Disabled before the send. An end of query that arrives at once must find the button off,
        // as QueryWaitEnded ignores a window that does not wait.
        cmdRefresh_->setEnabled(false);
        setCloseButtonEnabled(false);
        notification::MarkQueryPending(notification::kPositions);
        const int32_t sent = positions::SendRecord("FOPOSQRYQ", &query, sizeof query);
        if (positions::NobodyAnswers(sent)) {
            // Nothing will end this query: the window is given back at once.
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  Derivative Position Query Not Sent - the position "
                               "service is not available"),
                4);
            GiveBack();
        } else {
            // The setting is in seconds and the timer takes milliseconds: 30 becomes 30000.
            // Starting it again replaces any time still running from an earlier query.
            timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
        }
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        QString& retained = mdlMain::OrderEntryContext().RetainedAccount;
        // Written through the reference into the shared order entry context, where the next Load
        // picks it up. An account code of 1 keeps the investor; otherwise a nonzero account code
        // or office setting keeps the office ID; with both zero the text is emptied.
        retained = d.RetainAccountCode == 1                            ? investor.trimmed()
                   : d.RetainAccountCode != 0 || d.RetainOfficeId != 0 ? d.OfficeId.trimmed()
                                                                       : QString();
        // The focus goes to the grid in view, and the button texts tell which that is. At most one
        // of them reads "Trade View".
        if (cmdPL_->text() == kTradeView) {
            pl_->setFocus();
        } else if (cmdOrderPosition_->text() == kTradeView) {
            order_->setFocus();
        } else {
            pos_->setFocus();
        }
    });
}

// Rows carry the handle of the window they are meant for, so the equity, currency and commodity
// windows do not take each other's.
void frmFNOTradePosition::FamilyRow(intptr_t window, const notification::DerivPositionItem& item) {
    if (window == hWnd()) {
        CallResponse(item);
    }
}

void frmFNOTradePosition::CallResponse(const notification::DerivPositionItem& item) {
    // The box now names another investor: a late row for the former one must not land in the
    // emptied grids.
    if (cmbInvestorID_->RowsLeft()) {
        return;
    }
    positions::Log(QString::number(item.raw.Segment) + QStringLiteral(" Product"));
    SetValueFormats();
    AddReplyRow(item);
    // Turns every row command on as soon as one grid has a row, without regard to the view. The
    // settings by view below must therefore come after it.
    fixcontrol();
    fit_.start();
    if (cmdPL_->text() == kTradeView) {
        cmdCancel_->setEnabled(false);
        cmdCustomize_->setEnabled(false);
    } else if (cmdOrderPosition_->text() == kTradeView) {
        cmdCancel_->setEnabled(true);
        cmdCustomize_->setEnabled(false);
    } else {
        cmdCancel_->setEnabled(false);
        cmdCustomize_->setEnabled(true);
    }
}

// Tests which of the three grids the reply has figures for, builds one set of values, and writes
// it under the same key to each grid wanted. A reply can end up in all three, in one, or in none.
void frmFNOTradePosition::AddReplyRow(const notification::DerivPositionItem& item) {
    using P = rec::DerivPositionRec;
    const P& r = item.raw;
    const auto text = [&](char16_t* P::*field) { return item.text(field); };
    // One nonzero figure is enough. Held margin counts for the position grid and for the order
    // grid, so a reply with margin alone shows in both.
    const bool toPos = r.BuyQty != 0 || r.SellQty != 0 || r.NetQty != 0 || item.BuyPrice != 0 ||
                       item.SellPrice != 0 || item.AvgPrice != 0 || NonZero(text(&P::BuyValue)) ||
                       NonZero(text(&P::SellValue)) || NonZero(text(&P::NetValue)) ||
                       NonZero(text(&P::PremiumPaid)) || NonZero(text(&P::PremiumReceived)) ||
                       NonZero(text(&P::MarginHeld));
    const bool toOrder = r.BuyOrderQty != 0 || r.SellOrderQty != 0 ||
                         NonZero(text(&P::BuyOrderValue)) || NonZero(text(&P::SellOrderValue)) ||
                         NonZero(text(&P::Text68)) || NonZero(text(&P::MarginHeld));
    const bool toPL = r.CarriedQty != 0 || NonZero(text(&P::CarryBuyValue)) ||
                      NonZero(text(&P::CarrySellValue)) || NonZero(text(&P::NetProfitLoss)) ||
                      NonZero(text(&P::DerivMargin)) || NonZero(text(&P::SpotMargin));
    // A reply with zeros in all the tested fields adds no row.
    if (!toPos && !toOrder && !toPL) {
        return;
    }
    const int dec = Decimals();
    // Commodity amounts are formatted with 5 as equity ones are, although the product code sent
    // for them is 0.
    const int16_t kind = dec == 4 ? 1 : 5;
    const auto amount = [&](char16_t* P::*field) {
        return mdlGenericCodes::FormatPrice(text(field), kind);
    };
    // Uses the default locale, so its decimal point and grouping apply: under English settings
    // 12345.5 with two decimals reads "12,345.50".
    const auto price = [&](double v) { return QLocale().toString(v, 'f', dec); };
    const QString symbol = text(&P::Symbol);
    const QString segment = mdlEnum::GetProductName(r.PositionKind);
    // Symbol "abc ", kind 2, Text124 "x" and exchange 1 give "ABC2X1". Trimming and upper case
    // make replies that differ only in spacing or case meet in one row instead of adding a second.
    const QString key = symbol.trimmed().toUpper() + QString::number(r.PositionKind) +
                        text(&P::Text124).trimmed().toUpper() + QString::number(r.Exchange);
    books::RowValues values = {
        {QStringLiteral("UNIQ"), key},
        {QStringLiteral("Exch"), mdlEnum::GetExchangeName(r.Exchange)},
        {QStringLiteral("Symbol"), symbol},
        {QStringLiteral("Segment"), segment},
        {QStringLiteral("BQty"), r.BuyQty},
        {QStringLiteral("BValue"), amount(&P::BuyValue)},
        {QStringLiteral("BPrice"), price(item.BuyPrice)},
        {QStringLiteral("SQty"), r.SellQty},
        {QStringLiteral("Svalue"), amount(&P::SellValue)},
        {QStringLiteral("SPrice"), price(item.SellPrice)},
        {QStringLiteral("NQty"), r.NetQty},
        {QStringLiteral("Nvalue"), amount(&P::NetValue)},
        {QStringLiteral("Avg"), price(item.AvgPrice)},
        {QStringLiteral("PrPaid"), text(&P::PremiumPaid)},
        {QStringLiteral("PrReceived"), text(&P::PremiumReceived)},
        {QStringLiteral("CBVal"), amount(&P::CarryBuyValue)},
        {QStringLiteral("CSVal"), amount(&P::CarrySellValue)},
        {QStringLiteral("CQty"), r.CarriedQty},
        {QStringLiteral("BOQty"), r.BuyOrderQty},
        {QStringLiteral("BOValue"), amount(&P::BuyOrderValue)},
        {QStringLiteral("SOQty"), r.SellOrderQty},
        {QStringLiteral("SOValue"), amount(&P::SellOrderValue)},
        {QStringLiteral("NetPL"), vb::Val(text(&P::NetProfitLoss))},
        {QStringLiteral("MSpot"), amount(&P::SpotMargin)},
        {QStringLiteral("MDeri"), amount(&P::DerivMargin)},
        {QStringLiteral("MHeld"), vb::Val(text(&P::MarginHeld))},
        {QStringLiteral("BFQty"), r.BroughtForwardQty},
        {QStringLiteral("StPrice"), price(item.StrikePrice)},
    };
    // Only an intraday position that is still open can be carried forward. With a net quantity of
    // 0 the CTOD cell is written empty, so a row that has been closed out loses its "CF" on the
    // next update.
    const bool carry = segment == QLatin1String("INTRADAY") && r.NetQty != 0;
    values.emplace_back(QStringLiteral("CTOD"), carry ? QStringLiteral("CF") : QString());
    if (carry) {
        // Written unticked each time, so an update of the row also takes back a tick the user had
        // set.
        values.emplace_back(QStringLiteral("Check"), positions::UntickedBox());
    }
    // The same rule without the segment: any open net quantity, long or short, offers the
    // square-off.
    values.emplace_back(QStringLiteral("SQOff"), r.NetQty != 0 ? QStringLiteral("SQ") : QString());
    values.emplace_back(QStringLiteral("Cancel"),
                        r.BuyOrderQty != r.SellOrderQty ? QStringLiteral("CN") : QString());
    // An "EX" already shown stays when the row is updated.
    if (segment == QLatin1String("CARYFWD") && r.Int32 == 1) {
        values.emplace_back(QStringLiteral("Exercise"), QStringLiteral("EX"));
    }
    err::Guard(QStringLiteral("frmFNOTradePosition.RandomAddRowsToGridDataSet"), [&] {
        const std::pair<bool, grid::DataGrid*> targets[] = {
            {toPos, pos_}, {toOrder, order_}, {toPL, pl_}};
        for (const auto& [wanted, g] : targets) {
            if (wanted) {
                // Written by key, so a repeated reply updates its row. The symbol column is
                // widened per grid because each has its own width.
                books::WriteRow(g->table(), QStringLiteral("UNIQ"), key, values);
                WidenForSymbol(*g, symbol);
            }
        }
    });
}

// Emptied by Esc or the close box, the window opens again as at its load: no name beside the
// box, the columns as wide as they were loaded, save those the user has sized.
void frmFNOTradePosition::LeftEmpty() {
    // A fit still to finish was for the width the window no longer has: it would squeeze the
    // columns to the emptied window's, and the next opening would find nothing to fit.
    give_.stop();
    lblInvestName_->hide();
    lbltxtInvName_->clear();
    // Freed before the loop below, which passes over columns marked as sized by the user;
    // otherwise the squeezed ones would keep their narrowed widths.
    for (const int c : std::exchange(squeezed_, {})) {
        if (c < pos_->columnCount()) {
            grid::GridColumn column = pos_->column(c);
            column.sizedByUser = false;
            pos_->setColumn(c, column);
        }
    }
    for (grid::DataGrid* g : {pos_, order_, pl_}) {
        // A grid whose widths were never recorded gets an empty list here, and the loop then does
        // nothing for it. The smaller of the two counts guards against a layout that has since
        // changed the number of columns.
        const std::vector<int>& widths = loadedWidths_[g];
        for (int c = 0; c < std::min(g->columnCount(), static_cast<int>(widths.size())); ++c) {
            if (!g->column(c).sizedByUser && g->column(c).width != widths[c]) {
                g->setColumnWidth(c, widths[c]);
            }
        }
    }
    // And the width it had before the fits widened it, unless the user has sized it since.
    if (QWidget* frame = container(); grown_.to != 0 && frame->width() == grown_.to) {
        // The window inside too: hidden, it is not laid out again before it shows, and the
        // showing sizes the frame around it.
        const int less = grown_.to - grown_.from;
        // Widened from 933 to 1000, the frame goes back to 933 and the window inside loses the
        // same 67. When the window is its own frame, the first resize is already enough.
        frame->resize(grown_.from, frame->height());
        if (frame != this) {
            resize(width() - less, height());
        }
    }
    // Forgotten either way, so that the next fit records its own starting width.
    grown_ = {};
}

// The refresh button is left out on purpose of this list: its state tells whether an answer is
// awaited. Callers that need a button off in a certain view set it after this call.
void frmFNOTradePosition::fixcontrol() {
    const bool rows = pos_->table().recordCount() > 0 || order_->table().recordCount() > 0 ||
                      pl_->table().recordCount() > 0;
    for (QPushButton* b : {cmdShowFilter_, cmdCustomize_, cmdExport_, cmdOrderPosition_, cmdPL_,
                           cmdSquareoff_, cmdBulkConvert_, cmdCancel_}) {
        b->setEnabled(rows);
    }
}

// The button's own text decides the direction: "Order View" opens the orders, anything else goes
// back to the positions.
void frmFNOTradePosition::cmdOrderPosition_Click() {
    if (cmdOrderPosition_->text() == kOrderView) {
        cmdOrderPosition_->setText(kTradeView);
        // Coming straight from the profit and loss view, that button must be set back, or both
        // would claim to be the active view.
        if (cmdPL_->text() == kTradeView) {
            cmdPL_->setText(kPLView);
        }
        // The customize window works on the position grid, which is about to be hidden.
        pos_->closeCustomizeWindow();
        cmdCancel_->setEnabled(true);
        cmdPL_->setEnabled(true);
        cmdCustomize_->setEnabled(false);
        cmdSquareoff_->setEnabled(false);
        pos_->hide();
        pl_->hide();
        order_->show();
        return;
    }
    cmdOrderPosition_->setText(kOrderView);
    // Back in the position view the commands on open positions return, while cancelling orders
    // belongs to the order view and goes off.
    for (QPushButton* b : {cmdCustomize_, cmdSquareoff_, cmdBulkConvert_, cmdPL_}) {
        b->setEnabled(true);
    }
    cmdCancel_->setEnabled(false);
    order_->hide();
    pl_->hide();
    pos_->show();
}

// The counterpart of the order button, with the same use of its text as state and the same reset
// of the other button.
void frmFNOTradePosition::cmdPL_Click() {
    if (cmdPL_->text() == kPLView) {
        cmdPL_->setText(kTradeView);
        if (cmdOrderPosition_->text() == kTradeView) {
            cmdOrderPosition_->setText(kOrderView);
        }
        pos_->closeCustomizeWindow();
        // These commands act on positions or orders, neither of which is in view now.
        for (QPushButton* b : {cmdCustomize_, cmdCancel_, cmdSquareoff_, cmdBulkConvert_}) {
            b->setEnabled(false);
        }
        pos_->hide();
        order_->hide();
        pl_->show();
        return;
    }
    cmdPL_->setText(kPLView);
    for (QPushButton* b : {cmdCustomize_, cmdSquareoff_, cmdBulkConvert_, cmdOrderPosition_}) {
        b->setEnabled(true);
    }
    cmdCancel_->setEnabled(false);
    order_->hide();
    pl_->hide();
    pos_->show();
}

void frmFNOTradePosition::cmdShowFilter_Click() {
    // Switched on all three grids at once, so that the filter stays the same when the view
    // changes.
    positions::ToggleFilters(*cmdShowFilter_, {pos_, order_, pl_});
}

void frmFNOTradePosition::cmdExport_Click() {
    if (pos_->table().recordCount() > 0) {
        Export(*pos_);
    }
}

// Shared by the buttons for everything and by the commands of a single row. Action 1 cancels
// orders and action 2 squares off; the buttons pass an empty symbol, a row passes its own.
void frmFNOTradePosition::SendBulkDelete(int32_t exchange, int32_t action, int32_t kind,
                                         const QString& symbol) {
    // Filled whole before each send; a derivative request asks board 0. Any caption but the
    // equity and commodity ones counts as currency here.
    rec::BulkDeleteRec r{};
    r.ExchangeIndex = exchange;
    r.Action = action;
    r.PositionKind = kind;
    r.ProductIndex = Caption() == kEquityCaption ? 5 : Caption() == kCommodityCaption ? 0 : 1;
    r.BoardIndex = 0;
    r.SideIndex = 5;
    positions::SendBulkDelete(r, cmbInvestorID_->text(), symbol);
}

void frmFNOTradePosition::cmdCancel_Click() {
    err::Guard(QStringLiteral("frmFNOTradePosition.cmdCancel_Click"), [this] {
        // Nothing is sent unless the user confirms for the investor now in the box.
        if (!positions::ConfirmedFor(
                cmbInvestorID_->text(),
                QStringLiteral("Do you want to perform Cancel All Pending ?"))) {
            return;
        }
        SendBulkDelete(5, 1, 3, QString());
    });
}

void frmFNOTradePosition::cmdSquareoff_Click() {
    err::Guard(QStringLiteral("frmFNOTradePosition.cmdSquareOff_Click"), [this] {
        if (!positions::ConfirmedFor(
                cmbInvestorID_->text(),
                QStringLiteral("Do you want to perform Square-Off Net Open ?"))) {
            return;
        }
        // Off once confirmed, so that a second click does not send the request again. The next
        // reply row, or a return to the position view, turns it on.
        cmdSquareoff_->setEnabled(false);
        SendBulkDelete(5, 2, 3, QString());
    });
}

// The square-off or cancellation of the current row's symbol.
void frmFNOTradePosition::RowRequest(grid::DataGrid& g, int32_t action, const QString& question) {
    // Works on the table's current row, which GridClick sets to the clicked one just before.
    grid::MemTable& t = g.table();
    const auto field = [&](const char* name) {
        return t.fieldByName(QString::fromLatin1(name)).toString();
    };
    // The grid holds the names shown to the user, so exchange and segment are turned back into the
    // numbers the request takes.
    const int32_t exchange =
        mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(field("Exch"))).toInt();
    const int32_t kind = mdlEnum::GetProductIndexByCode(
        mdlEnum::GetProductCode(mdlEnum::GetProductIndexByName(field("Segment"))));
    if (!positions::ConfirmedFor(cmbInvestorID_->text(), question)) {
        return;
    }
    SendBulkDelete(exchange, action, kind, field("Symbol"));
}

void frmFNOTradePosition::GridClick(grid::DataGrid& g, int tableRow, int column) {
    const bool orders = &g == order_;
    err::Guard(
        orders ? QStringLiteral("frmFNOTradePosition.grdFnoOrder_OnClick")
               : QStringLiteral("frmFNOTradePosition.grdFnoPos_OnClick"),
        [&] {
            // Clicks outside the cells and row numbers beyond the table are ignored.
            if (tableRow >= 0 && column >= 0 && tableRow < g.table().recordCount()) {
                grid::MemTable& t = g.table();
                // The commands below read their fields from the current row, so it has to be the
                // clicked one before any of them runs.
                t.setRecNo(tableRow);
                const QString caption = g.column(column).caption;
                const QString cell = t.fieldByName(g.column(column).fieldName).toString();
                // The caption tells the command and the cell's text tells whether the row offers
                // it: a click on an empty action cell does nothing.
                if (orders) {
                    if (caption == QLatin1String("Cancel") && cell == QLatin1String("CN")) {
                        RowRequest(g, 1,
                                   QStringLiteral("Do you want to perform Cancel Operation ?"));
                    }
                } else if (caption == QLatin1String("CTOD") && cell == QLatin1String("CF")) {
                    ConvertRow();
                } else if (caption == QLatin1String("SQ. Off") && cell == QLatin1String("SQ")) {
                    RowRequest(g, 2,
                               QStringLiteral("Do you want to perform Square Off Operation ?"));
                } else if (caption == QLatin1String("Check") && !cell.isEmpty()) {
                    positions::ToggleTick(t, cell);
                } else if (caption == QLatin1String("Exercise") && !cell.isEmpty()) {
                    ExerciseRow();
                }
            }
            if (orders) {
                positions::Log(QStringLiteral("UIEQPOSITION REQUEST SENT"));
            }
        });
}

// The convertible quantity of the position grid's current row.
static int32_t ConvertibleQty(grid::MemTable& t) {
    // Bought 100 and sold 40 gives 60; the other way round gives -60, so the sign shows the side.
    // Brought-forward quantity is not part of it.
    return std::abs(Rounded(t.fieldByName(QStringLiteral("BQty")).toDouble())) -
           std::abs(Rounded(t.fieldByName(QStringLiteral("SQty")).toDouble()));
}

// Fills the conversion window from the position table's current row, so callers must have set that
// row. The net open quantity is passed without its sign, while the quantity to convert keeps it.
void frmFNOTradePosition::FillConversionWindow(int32_t d) {
    frmConDelivery& w = positions::ConversionWindow();
    grid::MemTable& t = pos_->table();
    positions::FillConversion(
        w, t, cmbInvestorID_->text(),
        {.caption = QStringLiteral("Convert to CarryForward"),
         .button = QStringLiteral("Convert to CF"),
         .symbol = t.fieldByName(QStringLiteral("Symbol")).toString(),
         .netOpenQty =
             QString::number(std::abs(Rounded(t.fieldByName(QStringLiteral("NQty")).toDouble()))),
         .converted = static_cast<double>(d)});
}

void frmFNOTradePosition::ConvertRow() {
    const int32_t d = ConvertibleQty(pos_->table());
    // Equal quantities bought and sold leave nothing to convert, and the user is told so instead
    // of being shown a window with zero.
    if (d == 0) {
        prompt::MsgBox(QStringLiteral("Your Net Open Qty is Zero.Can't Convert to Delivery ."),
                       prompt::vbOKOnly);
        return;
    }
    // Filled before ConDelivery_Position and Show, so the window opens with this row's figures.
    FillConversionWindow(d);
    frmConDelivery& w = positions::ConversionWindow();
    w.ConDelivery_Position();
    w.Show();
    w.raiseStep();
}

void frmFNOTradePosition::ExerciseRow() {
    grid::MemTable& t = pos_->table();
    // An option bought on an earlier day is held as its brought-forward quantity: without it a
    // carried-forward position, the one the server lets exercise, would offer nothing.
    const int32_t d =
        ConvertibleQty(t) + Rounded(t.fieldByName(QStringLiteral("BFQty")).toDouble());
    if (d == 0) {
        return;
    }
    // The cast gives null when there is no such form or it is of another type, and the click then
    // does nothing.
    auto* w =
        dynamic_cast<frmExerciseRequest*>(modules::FormNamed(QStringLiteral("frmExerciseRequest")));
    if (w == nullptr) {
        return;
    }
    w->ExerciseRequest_FO_Handler(t.fieldByName(QStringLiteral("Exch")).toString(),
                                  t.fieldByName(QStringLiteral("Symbol")).toString(),
                                  cmbInvestorID_->text().trimmed(), QString::number(d));
}

void frmFNOTradePosition::cmdBulkConvert_Click() {
    err::Guard(QStringLiteral("frmFNOTradePosition.cmdBulkConvert_Click"), [this] {
        messagecentre::State().FnoBulkConvertActive = true;
        pos_->table().first();
        // The close button and the BulkConverting flag, which KeyPress tests, keep the window from
        // being closed or hidden while its rows are worked through. Both are set before
        // BulkConvert, which sets them back itself.
        setCloseButtonEnabled(false);
        BulkConverting = true;
        BulkConvert();
        // Clearing a ticked box unticks the rows by its own handling.
        Check1_->setChecked(false);
    });
}

void frmFNOTradePosition::BulkConvert() {
    grid::MemTable& t = pos_->table();
    const int rows = t.recordCount();
    err::Guard(QStringLiteral("frmFNOTradePosition.BulkConvert"), [&] {
        // Leaves only the guarded part, so the restoring lines at the end still run for an empty
        // table.
        if (rows == 0) {
            return;
        }
        // The loop moves the current row, and the bookmark puts the user back on his own
        // afterwards.
        const grid::MemTable::Bookmark kept = t.bookmark();
        for (int i = 0; i < rows; ++i) {
            t.setRecNo(i);
            // Only ticked rows are converted; a row without a box fails this test as well.
            if (t.fieldByName(QStringLiteral("Check")).toString() != positions::TickedBox()) {
                continue;
            }
            const int32_t d = ConvertibleQty(t);
            if (d == 0) {
                // A ticked row with nothing to convert is reported and the loop goes on with the
                // next one.
                prompt::MsgBox(
                    QStringLiteral("Your Net Open Qty is Zero.Can't Converty to Delivery ."),
                    prompt::vbOKOnly);
            }
            cmdBulkConvert_->setEnabled(false);
            if (d != 0) {
                FillConversionWindow(d);
                frmConDelivery& w = positions::ConversionWindow();
                // Kept hidden, since the rows are converted one after another without the user.
                // The fields must be filled first, as for the single conversion.
                w.Hide();
                w.BulkConverttoCarryForward();
            }
        }
        t.gotoBookmark(kept);
    });
    // Restored also when a row failed, so the window can be closed again.
    setCloseButtonEnabled(true);
    BulkConverting = false;
}

void frmFNOTradePosition::Check1_Click() {
    // Also reached when the bulk conversion clears the box, which takes the ticks off all rows.
    positions::SetAllTicks(pos_->table(), Check1_->isChecked());
}

// Returns false only if the caller allows cancelling and the user cancels; with mayCancel false
// the result is true for every answer. The optional saved flag is set on Yes and otherwise left
// alone, so the caller must start it at false.
bool frmFNOTradePosition::AskLayout(bool mayCancel, bool* saved) {
    LayoutChanged = false;
    const int answer =
        prompt::MsgBox(QStringLiteral("Do you want to save the current layout of the Book?"),
                       prompt::vbYesNoCancel | prompt::vbQuestion,
                       QStringLiteral("Save Investor Equity Derivative Trade Position Layout?"));
    if (answer == prompt::vbYes) {
        pos_->saveLayout(LayoutPath());
        if (saved != nullptr) {
            *saved = true;
        }
    }
    return !(mayCancel && answer == prompt::vbCancel);
}

void frmFNOTradePosition::EscapeHide() {
    cmbInvestorID_->clear();
    // Hidden before the grids are emptied, so the user does not watch them go blank.
    Hide();
    ClearDataSet();
    if (LayoutChanged) {
        // Cancel has no effect here, as the window is already hidden; the question is only whether
        // to save.
        AskLayout(false);
    }
    LeftEmpty();  // after the layout is saved, as it was left
}

void frmFNOTradePosition::KeyPress(int16_t& keyAscii) {
    // An open look-ahead list takes Esc first. Setting the key to 0 uses it up, so one press does
    // not close both the list and the window.
    if (keyAscii == 27 && widgets::LookAheadList::DismissOpen(*this)) {
        keyAscii = 0;
        return;
    }
    // Esc is ignored while an answer is awaited or a bulk conversion is running.
    if (keyAscii != 27 || !cmdRefresh_->isEnabled() || BulkConverting) {
        return;
    }
    err::Guard(QStringLiteral("frmFNOTradePosition.Form_KeyPress"), [this] { EscapeHide(); });
}

void frmFNOTradePosition::QueryUnload(bool& cancel, forms::UnloadMode) {
    // When the whole program ends there is no next showing to prepare for, and no question is
    // asked.
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    bool saved = false;
    // The question comes only if the layout was changed. Cancel keeps the window open, except
    // during a log-off, which goes on whatever the answer.
    if (LayoutChanged && !AskLayout(true, &saved) && !mdlMainGenericCode::State().LoggingOff) {
        cancel = true;
        return;
    }
    messagecentre::State().FnoBulkConvertActive = false;
    ClearDataSet();
    // The close box only hides the window: shown again it opens in the position view, as at
    // its load, its commands off on the empty grids.
    pos_->closeCustomizeWindow();
    // The texts are set back together with the grids shown below, because the texts are what the
    // rest of the code takes as the current view.
    cmdOrderPosition_->setText(kOrderView);
    cmdPL_->setText(kPLView);
    order_->hide();
    pl_->hide();
    pos_->show();
    // Must come before LeftEmpty, which sets the columns to the recorded widths and would
    // otherwise work on columns about to be rebuilt.
    GridsAsLoaded(saved);
    LeftEmpty();
    fixcontrol();
}

void frmFNOTradePosition::QueryWaitEnded(notification::QueryEnding& end) {
    // Steps 1 to 3 are the equity derivative, currency and commodity windows.
    static const char* const kGroups[] = {"Equity Derivative", "Currency", "Commodity"};
    // The order of the tests matters: step is checked to be 1 to 3 before it indexes the names, so
    // step 2 looks for "Currency" in the caption. A window whose refresh button is on waits for
    // nothing and leaves the ending to others.
    if (end.kind != notification::kPositions || end.step < 1 || end.step > 3 ||
        !Caption().contains(QLatin1String(kGroups[end.step - 1])) || cmdRefresh_->isEnabled()) {
        return;
    }
    // Marks the ending as handled by this window.
    end.taken = true;
    modules::GiveBackButtons(*this, *cmdRefresh_);
    if (end.refreshAll) {
        cmdRefresh_->setFocus(Qt::OtherFocusReason);
    }
}

// There is no separate flag: the refresh button is off from the sending of a query until the
// window is given back.
bool frmFNOTradePosition::WaitingForAnswer() {
    return !cmdRefresh_->isEnabled();
}
