/*
 * Keeps a running position per instrument from a stream of local trade rows and shows it in one of
 * four grids: by instrument or by investor, with or without a split by product segment.
 * AddTradeRow nets an accepted trade row into all four tables through Net, so a change of view
 * only picks another grid and computes nothing. Prices pass through AddPrice and Mark, which
 * update just the rows that trades have already made. TrdInit resets the view, opens the tables
 * and then asks for the snapshot and the live rows. Closing normally hides the window and keeps
 * its rows.
 */
#include "positions/frmEQTradePos.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/common/log_binding.h"
#include "positions/PositionShared.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/PositionRows.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/style/ThemeFonts.h"

using session::Edition;

namespace rec = pelk::records;
using grid::FieldKind;
using positions::Col;
using positions::FieldDef;
using positions::Look;

namespace pelkui_positions {

// Ties the window to its two row feeds and its menu item. Trade rows enter at CallResponseCTOD and
// prices at CallResponseMTM; the menu procedure only sets the caption and raises the window, so
// the grids fill whether or not it is open.
void RegisterFrmEQTradePos() {
    modules::RegisterWindow<frmEQTradePos>(QStringLiteral("frmEQTradePos"))
        .row(notification::PositionRows(), &notification::PositionRowRoad::conversionRow,
             &frmEQTradePos::CallResponseCTOD)
        .row(notification::rows::UIMTMRESMSG(), &frmEQTradePos::CallResponseMTM)
        .procedure(modules::MenuItemProcedure(menus::mniTradePos), std::function<void()>([] {
                       auto& window = modules::LoadedWindow<frmEQTradePos>();
                       // The caption is set again on every opening, not just in Load, so that it
                       // carries the user name of the current session.
                       window.setCaption(QStringLiteral("Local Trade Position ( ") +
                                         mdlMain::Get_UserName() + QStringLiteral(" )"));
                       mdlMainGenericCode::ShowAndRaise(window);
                   }))
        .workspace(menus::mniTradePos, modules::Placement::Single);
}

}  // namespace pelkui_positions

namespace {

// These captions are also state: ViewGrid and the click handlers compare the button text with them
// to learn the current view. A button names what the next click does, so kStockWise on it means
// the investor view is showing now.
const QString kInvestorWise = QStringLiteral("&Investor Wise");
const QString kStockWise = QStringLiteral("Stock &Wise");
const QString kShowFilter = QStringLiteral("&Show Filter");
const QString kHideFilter = QStringLiteral("&Hide Filter");

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// A line of each price record.
void Trace(const QString& text) {
    refdata::Settings().WriteLog(pelk::common::kLogRecord, 1, text);
}

// Net and Mark address these fields by name, so a rename here must be repeated there and in
// Columns. UniqSegment is the row key of the two stock grids and UniqInvestor that of the two
// investor grids; Net fills only the one that belongs to its grid.
constexpr FieldDef kFields[] = {
    {"UniqSegment", FieldKind::Text, 0}, {"UniqInvestor", FieldKind::Text, 0},
    {"Investor ID", FieldKind::Text, 0}, {"Exch.", FieldKind::Text, 0},
    {"Symbol", FieldKind::Text, 0},      {"Segment", FieldKind::Text, 0},
    {"Series", FieldKind::Text, 0},      {"ScripGroup", FieldKind::Text, 0},
    {"Uniq Symbol", FieldKind::Text, 0}, {"Product", FieldKind::Text, 0},
    {"Board", FieldKind::Text, 0},       {"BQty", FieldKind::Int32, 0},
    {"Bvalue", FieldKind::Double, 0},    {"BAvg", FieldKind::Double, 0},
    {"Sqty", FieldKind::Int32, 0},       {"SValue", FieldKind::Double, 0},
    {"SAvg", FieldKind::Double, 0},      {"NQty", FieldKind::Int32, 0},
    {"NValue", FieldKind::Double, 0},    {"Avg", FieldKind::Double, 0},
    {"TQty", FieldKind::Int32, 0},       {"TVal", FieldKind::Double, 0},
    {"MTM", FieldKind::Double, 0},       {"Decimals", FieldKind::Int32, 0},
};

// Lists the visible layout from left to right, as band, caption, field, width and look. The two
// flags must match the ones Net gets for the same grid, because they decide whether an investor
// column exists and whether rows are split by product.
std::vector<Col> Columns(bool investor, bool segmentWise) {
    std::vector<Col> c;
    if (investor) {
        c.push_back({"Investor Details", "Investor ID", "Investor ID", 80, Look::Plain});
    }
    const char* s = "Stock Information";
    c.push_back({s, "Exch", "Exch.", 40, Look::Plain});
    c.push_back({s, "Symbol", "Symbol", 150, Look::Plain});
    c.push_back({s, "Series", "Series", 40, Look::Plain});
    if (segmentWise) {
        c.push_back({s, "Segment", "Segment", 70, Look::Plain});
    }
    c.push_back({s, "Product", "Product", 60, Look::Plain});
    c.push_back({s, "ScripGroup", "ScripGroup", 70, Look::Plain});
    if (!segmentWise) {
        // Without the split, one row can merge trades of several products, and Net leaves the name
        // of the last one in this field. The column is therefore present but hidden.
        c.push_back({s, "Segment", "Segment", 70, Look::Plain, false});
    }
    c.push_back({s, "Board", "Board", 60, Look::Plain});
    const std::vector<Col> rest = {{"Buy Trade Positon", "Buy Qty", "BQty", 64, Look::Quantity},
                                   {"Buy Trade Positon", "Buy Value", "Bvalue", 90, Look::Value},
                                   {"Buy Trade Positon", "Buy Avg", "BAvg", 70, Look::Price},
                                   {"Sell Trade Position", "Sell Qty", "Sqty", 64, Look::Quantity},
                                   {"Sell Trade Position", "Sell Value", "SValue", 90, Look::Value},
                                   {"Sell Trade Position", "Sell Avg", "SAvg", 70, Look::Price},
                                   {"Net Position", "Net Qty", "NQty", 64, Look::Quantity},
                                   {"Net Position", "Net Value", "NValue", 90, Look::Value},
                                   {"Net Position", "Net Avg", "Avg", 70, Look::Price},
                                   {"Net Position", "MTM", "MTM", 64, Look::Value, false},
                                   {"Total", "Total Qty", "TQty", 64, Look::Quantity},
                                   {"Total", "Total Value", "TVal", 90, Look::Value}};
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// Sets up one grid from its two flags. It runs in the constructor and is handed to the layout
// loader in Load, so whatever a grid needs beyond a stored layout belongs here.
void Build(grid::DataGrid& g, bool investor, bool segmentWise) {
    positions::BuildBandedGrid(
        g, kFields, Columns(investor, segmentWise),
        investor ? QStringLiteral("UniqInvestor") : QStringLiteral("UniqSegment"),
        [](const QString& caption, int index) {
            return caption == QLatin1String("Total") ? QStringLiteral("TotalBand")
                                                     : QStringLiteral("Band%1").arg(index);
        },
        QStringLiteral("#########0.00##"));
    // An average is a price: a currency row's has four places, as its market prices it.
    for (const char* average : {"BAvg", "SAvg", "Avg"}) {
        if (const int c = g.columnByField(QString::fromLatin1(average)); c >= 0) {
            grid::GridColumn column = g.column(c);
            column.decimalsField = QStringLiteral("Decimals");
            g.setColumn(c, column);
        }
    }
    // The total band is hidden at design; the MTM column is kept but never shown.
    for (int b = 0; b < g.bandCount(); ++b) {
        if (g.band(b).caption == QLatin1String("Total")) {
            g.setBandVisible(b, false);
        }
    }
}

// Net relies on an unset field reading as 0 here: the first sell of a new row starts from an Sqty
// and SValue that were never written.
double Num(const grid::MemTable& t, const char* field) {
    return t.fieldByName(QString::fromLatin1(field)).toDouble();
}

// Halves go away from zero, so a buy value and a sell value of the same size round alike despite
// their opposite signs. Round(8.6667, 2) scales to 866.67, rounds to 867 and gives 8.67.
double Round(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// The contract factors of a row that is not equity: a zero denominator counts as 1, and so
// does a zero trade lot (the instrument lookup gives none, and the rows count their quantity
// in units); false for a zero numerator, with which no factor can be formed.
struct Factors {
    double qf = 1, pf = 1, af = 1, lot = 1;
};
// On false f keeps its defaults of 1. Callers must test the result before using the factors, or
// know that the numerators were already checked.
bool ContractFactors(int32_t qtyNum, int32_t qtyDem, int32_t priNum, int32_t priDem,
                     int32_t tradeLot, Factors& f) {
    if (qtyNum == 0 || priNum == 0) {
        return false;
    }
    const double qd = qtyDem == 0 ? 1.0 : qtyDem;
    const double pd = priDem == 0 ? 1.0 : priDem;
    const double lot = tradeLot == 0 ? 1.0 : tradeLot;
    f.qf = qtyNum / qd;
    f.pf = priNum / pd;
    // This is the inverse of qf * pf * lot, so an average taken from a contract value comes back
    // as a quoted price. With quantity 5/1, price 1/10 and lot 50, the value factor is 5 * 0.1 *
    // 50 = 25 and af is 0.2 * 10 * 0.02 = 0.04.
    f.af = (qd / qtyNum) * (pd / priNum) * (1.0 / lot);
    f.lot = lot;
    return true;
}

QString Layout(const char* name) {
    return session::ConfigFilePath(QString::fromLatin1(name));
}

}  // namespace

// Creates the controls and all four grids before any signal is connected. The check box handler
// and ShowView reach through all four grid pointers, so they must not run earlier than that.
frmEQTradePos::frmEQTradePos()
    : books::BookWindow(QStringLiteral("frmEQTradePos"), QStringLiteral("TRADE POSITION")) {
    setCaption(QStringLiteral("Trade Position --Local View"));
    setOpensInsideWorkspace(true);
    setHideOnClose(true);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    cmdPrint = Button(QStringLiteral("cmdPrint"), QString());
    auto* lblinvestorid = new QLabel(QStringLiteral(" Investor ID"), frame);
    lblinvestorid->setObjectName(QStringLiteral("lblinvestorid"));
    books::InvestorIdBoxOptions options;
    options.kind = books::InvestorIdBoxOptions::Kind::Filtered;
    options.listOverlapTwips = 50;
    options.leavingMovesFocus = true;
    // Right after typing no entry is current: Enter and leaving keep what was typed.
    options.selectFirstMatch = false;
    options.leave = books::InvestorIdBoxOptions::Leave::TypedToTarget;
    edtInvestorID = new books::InvestorIdBox(this, options);
    edtInvestorID->setObjectName(QStringLiteral("edtInvestorID"));
    edtInvestorID->setFixedWidth(100);
    auto* lbltxtInvName = new QLabel(frame);
    lbltxtInvName->setObjectName(QStringLiteral("lbltxtInvName"));
    cmdRefresh = Button(QStringLiteral("cmdrefresh"), QStringLiteral("Refresh"));
    ChkSegment = new QCheckBox(QStringLiteral("Seg&ment Wise"), frame);
    ChkSegment->setObjectName(QStringLiteral("ChkSegment"));
    cmdInvestorWise = Button(QStringLiteral("cmdInvestorWise"), kInvestorWise);
    cmdShowFilter = Button(QStringLiteral("cmdShowFilter"), kShowFilter);
    auto* cmdCustomize = Button(QStringLiteral("cmdCustomize"), QStringLiteral("&Customize"));
    cmdExport = Button(QStringLiteral("cmdExport"), QStringLiteral("&Export"));
    auto* lblWSIndex = new QLabel(frame);
    lblWSIndex->setObjectName(QStringLiteral("lblWSIndex"));
    row->addWidget(cmdPrint);
    row->addWidget(lblinvestorid);
    edtInvestorID->setParent(frame);
    row->addWidget(edtInvestorID);
    row->addWidget(lbltxtInvName);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdRefresh, ChkSegment, cmdInvestorWise,
                                                      cmdShowFilter, cmdCustomize, cmdExport}) {
        w->setParent(frame);
        row->addWidget(w);
    }
    row->addStretch(1);
    row->addWidget(lblWSIndex);
    edtInvestorID->setFocusTarget(cmdRefresh);

    stk_ = new grid::DataGrid(this);
    stk_->setObjectName(QStringLiteral("grdTradeStk"));
    stk1_ = new grid::DataGrid(this);
    stk1_->setObjectName(QStringLiteral("grdTradeStk1"));
    inv_ = new grid::DataGrid(this);
    inv_->setObjectName(QStringLiteral("grdTradeInvestor"));
    inv1_ = new grid::DataGrid(this);
    inv1_->setObjectName(QStringLiteral("grdTradeInvestor1"));
    Build(*stk_, false, false);
    Build(*stk1_, false, true);
    Build(*inv_, true, false);
    Build(*inv1_, true, true);
    for (grid::DataGrid* g : {stk_, stk1_, inv_, inv1_}) {
        WireGrid(*g);
        grid::DataGrid* grid = g;
        g->setCustomDraw([grid](int, int, bool selected, bool, grid::CellStyle& cell) {
            cell.font = books::ThemeCellFont(*grid);
            // Selected cells keep the grid's own background; tinting them as well would hide the
            // selection.
            if (!selected) {
                cell.background = QColor(233, 250, 254);
            }
        });
        // Hiding or showing a column is what marks the layout as changed, and AskLayout stays
        // silent until that happens.
        g->events.OnColumnHidden = [this](int) { LayoutChanged = true; };
        g->events.OnColumnShown = [this](int) { LayoutChanged = true; };
        g->events.OnFilterChanged = [grid] { grid->table().refresh(); };
        g->events.OnKeyPress = [this, grid](int16_t& key) {
            if (key == 13 && grid == stk_) {
                cmdExport_Click();
            } else if (key == 27) {
                AskLayout();
                HideWindow();
            }
        };
    }
    // One grid is enough to drive the button, because all four tables are fed from the same trade
    // rows.
    stk_->events.OnChangeNode = [this](int, int) {
        cmdExport->setEnabled(stk_->table().recordCount() > 0);
    };

    Label1_ = new QLabel(
        QStringLiteral("Disclaimer :: This view provides the position data based on the Local "
                       "Trade information. For accuracy of data please use Ctrl+N for EQ / "
                       "Ctrl+F for Equity Derivative."),
        this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    // On a narrow screen the notice takes a second line rather than widening the window.
    Label1_->setWordWrap(true);
    Label2_ = new QLabel(
        QStringLiteral("The Buy/Sell value columns indicate Premium value in case of an Options "
                       "Contract"),
        this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    for (grid::DataGrid* g : {stk_, stk1_, inv_, inv1_}) {
        // The window's size sets the grid's height: a grid's own row-count hint would hold
        // the window taller than its scaled size.
        g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        layout->addWidget(g, 1);
    }
    layout->addWidget(Label1_);
    layout->addWidget(Label2_);

    connect(ChkSegment, &QCheckBox::toggled, this, [this] { ChkSegment_Click(); });
    connect(cmdInvestorWise, &QPushButton::clicked, this, [this] { cmdInvestorWise_Click(); });
    connect(cmdShowFilter, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(cmdCustomize, &QPushButton::clicked, this, [this] { Customize(ViewGrid()); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    ChkSegment->setChecked(true);
    ShowView();
    setMinimumSize(667, 200);
    resize(867, 271);  // 13000 by 4065 twips
}

// Runs once the controls exist and brings in what depends on the session and the screen: scaled
// size, caption, stored layouts and login rights.
void frmEQTradePos::Load() {
    err::Guard(QStringLiteral("frmeqtradepos.Form_Load"), [this] {
        LayoutChanged = false;
        ChkSegment->setChecked(true);
        // The check box signals only a change of state, and it is normally checked already, so the
        // view is brought up to date explicitly.
        ShowView();
        move(67, 326);
        forms::ScaleFormToScreen(*this);
        setCaption(QStringLiteral("Local Trade Position ( ") + mdlMain::Get_UserName() +
                   QStringLiteral(" )"));
        // AskLayout saves under these same four names. A name changed in one place only would make
        // a saved layout unreachable.
        const std::pair<grid::DataGrid*, const char*> files[] = {{stk_, "dlrtrdpos"},
                                                                 {inv_, "dlrtrdposInv"},
                                                                 {stk1_, "dlrtrdpos1"},
                                                                 {inv1_, "dlrtrdposInv1"}};
        for (const auto& [g, file] : files) {
            const bool investor = g == inv_ || g == inv1_;
            const bool segment = g == stk1_ || g == inv1_;
            // The callback repeats the flags the constructor used for this grid; other flags would
            // give it columns and a key field that Net does not fill.
            positions::LoadStoredLayout(*g, Layout(file), [investor, segment](grid::DataGrid& x) {
                Build(x, investor, segment);
            });
        }
        cmdInvestorWise->setEnabled(!session::Session().InvestorLogin);
        // This follows the loading of the stored layouts, so that a layout from disk does not have
        // the last word on these two columns.
        for (grid::DataGrid* g : {stk_, stk1_, inv_, inv1_}) {
            positions::LockColumn(*g, "Segment", false);
            positions::LockColumn(*g, "MTM", true);
        }
        SetPrintEnabled();
    });
}

// An investor login may neither switch to the investor view nor choose an investor. The rights are
// applied on each activation because the login can change while the hidden window lives on.
void frmEQTradePos::Activate() {
    err::Guard(QStringLiteral("frmeqtradepos.Form_Activate"), [this] {
        const bool investor = session::Session().InvestorLogin;
        cmdInvestorWise->setEnabled(!investor);
        edtInvestorID->setEnabled(!investor);
        const int edition = session::Session().Edition;
        if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
            for (grid::DataGrid* g : {stk_, stk1_, inv_, inv1_}) {
                if (edition == Edition::Ulvan) {
                    positions::LockColumn(*g, "Series", true);
                } else {
                    const int c = g->columnByField(QStringLiteral("Series"));
                    g->setColumnVisible(c, false);
                }
            }
        }
        SetPrintEnabled();
    });
}

// Starts a session. The order matters: the window is loaded first, then the view and filters are
// reset, then the tables are opened, and only after that are rows requested, so that the first row
// finds an open table.
void frmEQTradePos::TrdInit() {
    ensureLoaded();
    // Each session starts as the window's first opening, not with the last user's choices:
    // the stock-wise view, no investor, no filter.
    edtInvestorID->clear();
    edtInvestorID->list().hide();
    cmdInvestorWise->setText(kInvestorWise);
    cmdShowFilter->setText(kShowFilter);
    for (grid::DataGrid* g : {stk_, stk1_, inv_, inv1_}) {
        g->clearFilter();
        g->setFilterActive(false);
    }
    ChkSegment->setChecked(true);
    // Setting the button text raises no click, and the check box may not have changed, so neither
    // is certain to have switched the grid.
    ShowView();
    for (grid::DataGrid* g : {stk_, stk1_, inv_, inv1_}) {
        g->table().open();
    }
    err::Guard(QStringLiteral("frmeqtradepos.InitSubscribes"), [this] {
        // The filter holds bare pointers into this text. Being static, the text outlives the
        // filter and any use of it during the call.
        static const platform::Bstr all = positions::WideText(QStringLiteral("ALL"));
        rec::TradeFilterRec filter{5, 3, 6, all.get(), all.get()};
        const int32_t client = mdlMainGenericCode::ClientHandle();
        notification::MainSubscriptions::GetSnapshot(client, QLatin1String(topics::CTODSNAP),
                                                     &filter, sizeof filter);
        notification::MainSubscriptions::SubscribeAll(client, modules::RowTopics<frmEQTradePos>());
    });
    if (Visible() && stk_->table().recordCount() == 0) {
        cmdExport->setEnabled(false);
    }
    // Cleared last, so that column changes made while loading and resetting do not count as the
    // user's and lead to a question about saving.
    LayoutChanged = false;
}

// Empties the tables by closing and reopening them, which leaves them ready for further rows. The
// stock grid stands for all four in the test, as they take the same trades.
void frmEQTradePos::ClearDataSet() {
    if (stk_->table().recordCount() == 0) {
        return;
    }
    for (grid::DataGrid* g : {stk_, inv_, inv1_, stk1_}) {
        g->table().close();
        g->table().open();
    }
}

void frmEQTradePos::CallResponseCTOD(const notification::CtodItem& row) {
    err::Guard(QStringLiteral("frmEQTradepos.CallResponseCTOD"), [&] { AddTradeRow(row); });
}

void frmEQTradePos::CallResponseMTM(const notification::MtmItem& price) {
    err::Guard(QStringLiteral("frmEQTradepos.CallResponseMTM"), [&] { AddPrice(price); });
}

// Checks a trade once and then nets it four times. The factor test comes before the first Net
// call, so a refused row touches none of the grids and their totals stay in step.
void frmEQTradePos::AddTradeRow(const notification::CtodItem& row) {
    using R = rec::CTODRowRec;
    const R& r = row.raw;
    const QString symbol = row.text(&R::Symbol);
    const int16_t cls = mdlGenericCodes::GetMarketSegmentNo(symbol.trimmed());
    Log(QStringLiteral("--------CTOD Download Response Start Dump------"));
    Log(QStringLiteral("Product-->") + QString::number(cls));
    Log(QStringLiteral("CTOD Symbol------>") + symbol);
    Log(QStringLiteral("CTOD B/S------>") + mdlEnum::GetBuySellName(r.Side));
    Log(QStringLiteral("CTOD Qty------>") + QString::number(r.Quantity));
    Log(QStringLiteral("CTOD Price------>") + row.CTODPriceText);
    Log(QStringLiteral("CTOD CashMargin------>") + QString::number(r.PositionKind));
    Log(QStringLiteral("GCTODRec.st_ClientID------>") + row.text(&R::st_ClientID));
    Factors f;
    if (cls != 2 &&
        !ContractFactors(r.st_QtyNum, r.st_QtyDem, r.st_PriNum, r.st_PriDem, r.st_TrdLot, f)) {
        // Without its numerators and lot a contract row has no value: it is left out whole
        // rather than half netted into some grids.
        Log(QStringLiteral("Local trade position: %1 skipped, a contract factor is 0 (%2/%3, "
                           "%4/%5, lot %6)")
                .arg(symbol)
                .arg(r.st_QtyNum)
                .arg(r.st_QtyDem)
                .arg(r.st_PriNum)
                .arg(r.st_PriDem)
                .arg(r.st_TrdLot));
        return;
    }
    const QString unique = row.text(&R::UniqueSymbol).trimmed().toUpper();
    const QString investor = row.text(&R::st_ClientID).trimmed().toUpper();
    const QString product = QString::number(r.PositionKind);
    // The key decides what is merged. For instrument ABC, investor X7 and product 1 the keys are
    // ABC1, X7ABC1, ABC and X7ABC, so the last two grids add up trades across products.
    Net(*stk1_, unique + product, row, true, false);
    Net(*inv1_, investor + unique + product, row, true, true);
    Net(*stk_, unique, row, false, false);
    Net(*inv_, investor + unique, row, false, true);
    SetPrintEnabled();
}

// Finds or appends the row of key and rebuilds its sums. Quantities and values carry opposite
// signs: a buy adds quantity and subtracts money, a sell the reverse. Buying 100 at 10 and selling
// 40 at 12 gives BQty 100, Bvalue -1000, Sqty -40 and SValue 480. The key must be upper case and
// trimmed, as AddTradeRow makes it.
void frmEQTradePos::Net(grid::DataGrid& g, const QString& key, const notification::CtodItem& row,
                        bool segmentWise, bool investor) {
    err::Guard(QStringLiteral("frmEQTradePos.UpdateGrid"), [&] {
        using R = rec::CTODRowRec;
        const R& r = row.raw;
        grid::MemTable& t = g.table();
        const QString keyField =
            investor ? QStringLiteral("UniqInvestor") : QStringLiteral("UniqSegment");
        const bool found = t.locate(keyField, key);
        const QString symbol = row.text(&R::Symbol);
        const int16_t cls = mdlGenericCodes::GetMarketSegmentNo(symbol.trimmed());
        const QString type = mdlEnum::GetInstrumentTypeName(r.DisplayProduct);
        const QString exchange = mdlEnum::GetExchangeName(r.Exchange);
        const QString side = mdlEnum::GetBuySellName(r.Side);
        const QString segment = mdlEnum::GetProductName(r.PositionKind);
        Factors f;
        const bool equity = cls == 2;
        if (!equity) {
            // The result needs no test here, since AddTradeRow has already turned away rows with a
            // zero numerator.
            ContractFactors(r.st_QtyNum, r.st_QtyDem, r.st_PriNum, r.st_PriDem, r.st_TrdLot, f);
        }
        bool ok = false;
        // The price arrives as text. If it does not parse as a number it counts as 0: the quantity
        // is still netted, but the value does not move.
        const double p = row.CTODPriceText.trimmed().toDouble(&ok);
        const double price = ok ? p : 0.0;
        // The money amount of this trade, unsigned by side; the branches below give it its sign.
        // Two contracts at 100 with lot 50 and the other factors 1 come to 10000.
        const double v = equity ? r.Quantity * price : r.Quantity * price * f.qf * f.pf * f.lot;
        const int valueDecimals = cls == 1 ? 4 : 2;
        const int avgDecimals = mdlGenericCodes::GetDecimalPlaces(type);
        // The absolute value keeps averages positive although quantities and values are signed. A
        // zero quantity divides by 1 instead. For contracts af takes the lot and ratios out again:
        // 10000 / 2 * 0.02 is 100, the traded price.
        const auto average = [&](double value, double qty) {
            const double q = qty == 0 ? 1.0 : qty;
            return Round(std::abs(value / q) * (equity ? 1.0 : f.af), avgDecimals);
        };
        if (found) {
            t.edit();
        } else {
            t.append();
        }
        t.setFieldByName(keyField, key);
        if (investor) {
            t.setFieldByName(QStringLiteral("Investor ID"), row.text(&R::st_ClientID).trimmed());
        }
        t.setFieldByName(QStringLiteral("Exch."), exchange);
        t.setFieldByName(QStringLiteral("Symbol"), symbol);
        t.setFieldByName(QStringLiteral("Segment"), segment);
        t.setFieldByName(QStringLiteral("Series"), row.text(&R::Series));
        t.setFieldByName(QStringLiteral("ScripGroup"), row.text(&R::Series));
        t.setFieldByName(QStringLiteral("Uniq Symbol"), row.text(&R::UniqueSymbol).trimmed());
        t.setFieldByName(QStringLiteral("Product"), type);
        t.setFieldByName(QStringLiteral("Decimals"), avgDecimals);
        t.setFieldByName(QStringLiteral("Board"),
                         positions::BoardNameOfInstrument(row.text(&R::UniqueSymbol), exchange));
        // Every side that is not BUY is netted as a sell. On a new row the opposite side is still
        // null and is set to zero first, so the grid shows zeros there rather than blanks.
        if (side != QLatin1String("BUY")) {
            if (t.fieldByName(QStringLiteral("BQty")).isNull()) {
                t.setFieldByName(QStringLiteral("BQty"), 0);
                t.setFieldByName(QStringLiteral("BAvg"), 0.0);
                t.setFieldByName(QStringLiteral("Bvalue"), 0.0);
            }
            // Sold quantity is kept negative, so that the net below is a plain sum.
            const double sqty = Num(t, "Sqty") - r.Quantity;
            const double svalue = Round(Num(t, "SValue") + v, valueDecimals);
            t.setFieldByName(QStringLiteral("Sqty"), static_cast<int32_t>(sqty));
            t.setFieldByName(QStringLiteral("SValue"), svalue);
            t.setFieldByName(QStringLiteral("SAvg"), average(svalue, sqty));
        } else {
            if (t.fieldByName(QStringLiteral("Sqty")).isNull()) {
                t.setFieldByName(QStringLiteral("Sqty"), 0);
                t.setFieldByName(QStringLiteral("SAvg"), 0.0);
                t.setFieldByName(QStringLiteral("SValue"), 0.0);
            }
            // In the two segment grids a buy whose UpdateFlag is 0 states the whole buy side and
            // overwrites it. With 100 held and such a row of 150, BQty becomes 150 there, while
            // the two merged grids add it and reach 250.
            const bool replace = segmentWise && r.UpdateFlag == 0;
            const double bqty = replace ? r.Quantity : Num(t, "BQty") + r.Quantity;
            const double bvalue = Round(replace ? -v : Num(t, "Bvalue") - v, valueDecimals);
            t.setFieldByName(QStringLiteral("BQty"), static_cast<int32_t>(bqty));
            t.setFieldByName(QStringLiteral("Bvalue"), bvalue);
            t.setFieldByName(QStringLiteral("BAvg"), average(bvalue, bqty));
        }
        const double bq = Num(t, "BQty");
        const double sq = Num(t, "Sqty");
        // The signs make this a plain addition: 100 bought and 40 sold give 100 + (-40) = 60, and
        // the values -1000 and 480 give -520. The net average is then 520 / 60, or 8.67 at two
        // decimals.
        const double nq = bq + sq;
        const double total = Round(Num(t, "SValue") + Num(t, "Bvalue"), valueDecimals);
        t.setFieldByName(QStringLiteral("NQty"), static_cast<int32_t>(nq));
        // A closed position shows no net value or average, while TVal below keeps the money
        // result. Buying 100 at 10 and selling them at 12 leaves NValue 0 and TVal 200.
        t.setFieldByName(QStringLiteral("NValue"), nq != 0 ? total : 0.0);
        t.setFieldByName(QStringLiteral("Avg"), nq != 0 ? average(total, nq) : 0.0);
        t.setFieldByName(QStringLiteral("TQty"), static_cast<int32_t>(nq));
        t.setFieldByName(QStringLiteral("TVal"), total);
        t.post();
        // Only a row with nothing on either side goes. A closed position of 100 bought and 100
        // sold stays, because its two sides are not zero. The row is posted first, so the delete
        // acts on a finished record.
        if (bq == 0 && sq == 0) {
            t.deleteRecord();
        }
    });
    if (g.table().state() != grid::MemTable::State::Browse) {
        g.table().cancel();  // a failed netting leaves no row half written
    }
}

// Passes one price to the four tables, each with the field that can identify the instrument there.
void frmEQTradePos::AddPrice(const notification::MtmItem& price) {
    using M = rec::MarkToMarketRec;
    const QString symbol = price.text(&M::Symbol);
    Trace(QStringLiteral("--------MTM Download Response Start Dump------"));
    Trace(QStringLiteral("Product-->") +
          QString::number(mdlGenericCodes::GetMarketSegmentNo(symbol.trimmed())));
    Trace(QStringLiteral("stMTMTrdBk.st_Price-->") + QString::number(price.raw.st_Price));
    Trace(QStringLiteral("stMTMTrdBk.st_PriceType-->") + QString::number(price.raw.st_PriceType));
    Trace(QStringLiteral("stMTMTrdBk.st_UniqSymb-->") + price.text(&M::st_UniqSymb));
    const QString unique = price.text(&M::st_UniqSymb).trimmed();
    // Uniq Symbol is stored trimmed but in its received case, so it is searched that way. The key
    // of stk1_ also holds the product and those of the investor grids the investor, so those keys
    // could not be matched by a symbol alone.
    Mark(*stk1_, QStringLiteral("Uniq Symbol"), unique, price);
    Mark(*inv1_, QStringLiteral("Uniq Symbol"), unique, price);
    // In this grid the row key is the upper-cased symbol itself, with nothing added, so the price
    // can be matched against the key.
    Mark(*stk_, QStringLiteral("UniqSegment"), unique.toUpper(), price);
    Mark(*inv_, QStringLiteral("Uniq Symbol"), unique, price);
    SetPrintEnabled();
}

// Revalues the open quantity of one row at the new price. It reads the NQty and NValue that Net
// left there; Net itself does not touch MTM, so the figure dates from the last price.
void frmEQTradePos::Mark(grid::DataGrid& g, const QString& field, const QString& key,
                         const notification::MtmItem& price) {
    err::Guard(QStringLiteral("frmEQTradePos.UpdateMTMGrid"), [&] {
        using M = rec::MarkToMarketRec;
        const M& m = price.raw;
        grid::MemTable& t = g.table();
        // Prices can arrive before TrdInit has opened the tables.
        if (!t.isOpen()) {
            return;
        }
        const bool equity =
            mdlGenericCodes::GetMarketSegmentNo(price.text(&M::Symbol).trimmed()) == 2;
        Factors f;
        if (!equity &&
            !ContractFactors(m.st_QtyNum, m.st_QtyDem, m.st_PriNum, m.st_PriDem, m.st_TrdLot, f)) {
            Log(QStringLiteral("Local trade position: price of %1 skipped, a contract factor "
                               "is 0")
                    .arg(key));
            return;
        }
        // A price of an instrument without a position marks nothing: a row of it alone would
        // show as a blank position, counted, printed and exported.
        if (!t.locate(field, key)) {
            return;
        }
        t.edit();
        t.setFieldByName(field, key);
        const double q = Num(t, "NQty");
        const double nv = Num(t, "NValue");
        // The price comes as a whole number of ten-thousandths: 1012500 is 101.25.
        const double p = m.st_Price / 10000.0;
        const double mv = equity ? q * p : q * p * f.qf * f.pf * f.lot;
        // A short position's value is its cash flow with the open quantity bought back at p.
        t.setFieldByName(QStringLiteral("MTM"), q != 0 ? mv + nv : 0.0);
        t.post();
    });
    if (g.table().state() != grid::MemTable::State::Browse) {
        g.table().cancel();
    }
}

// Derives the current view from the button caption and the check box, the only places where it is
// kept. Code that changes either must call ShowView afterwards.
grid::DataGrid& frmEQTradePos::ViewGrid() {
    const bool investor = cmdInvestorWise->text() == kStockWise;
    if (ChkSegment->isChecked()) {
        return investor ? *inv1_ : *stk1_;
    }
    return investor ? *inv_ : *stk_;
}

void frmEQTradePos::ShowView() {
    grid::DataGrid* shown = &ViewGrid();
    for (grid::DataGrid* g : {stk_, stk1_, inv_, inv1_}) {
        if (g != shown) {
            // A customize window left open would go on editing a grid that can no longer be seen.
            g->closeCustomizeWindow();
            g->hide();
        }
    }
    shown->show();
    shown->table().refresh();
}

void frmEQTradePos::ChkSegment_Click() {
    ShowView();
}

// The caption is switched first because ShowView reads it through ViewGrid. The investor box is
// then enabled only for the investor view, where it has a column to filter.
void frmEQTradePos::cmdInvestorWise_Click() {
    cmdInvestorWise->setText(cmdInvestorWise->text() == kInvestorWise ? kStockWise : kInvestorWise);
    ShowView();
    edtInvestorID->setEnabled(cmdInvestorWise->text() == kStockWise);
}

void frmEQTradePos::cmdShowFilter_Click() {
    const bool show = cmdShowFilter->text() == kShowFilter;
    cmdShowFilter->setText(show ? kHideFilter : kShowFilter);
    // All four grids follow the button, so that its caption stays true after a change of view.
    for (grid::DataGrid* g : {stk_, stk1_, inv_, inv1_}) {
        g->setFilterActive(show);
    }
}

// Filters the investor grids to the typed ID, or lifts the filter when the box is empty. The stock
// grids have no Investor ID column and are left alone. The caption is set to match, so the next
// click on the filter button goes the right way.
void frmEQTradePos::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmEQTradePos.cmdRefresh"), [this] {
        const QString id = edtInvestorID->text().trimmed();
        for (grid::DataGrid* g : {inv_, inv1_}) {
            if (id.isEmpty()) {
                g->clearFilter();
                g->setFilterActive(false);
            } else {
                g->addFilterCondition({g->columnByField(QStringLiteral("Investor ID")),
                                       grid::FilterOp::Equal, id, id, false});
                g->setFilterActive(true);
            }
        }
        cmdShowFilter->setText(id.isEmpty() ? kShowFilter : kHideFilter);
    });
}

void frmEQTradePos::cmdExport_Click() {
    for (grid::DataGrid* g : {inv_, inv1_, stk_, stk1_}) {
        // ShowView leaves one grid unhidden, so at most that one is exported, and not when it has
        // no rows.
        if (!g->isHidden() && g->table().recordCount() > 0) {
            Export(*g);
        }
    }
}

void frmEQTradePos::cmdPrint_Click() {
    ShowView();
    Print(ViewGrid());
}

// Only ever enables the button; HideWindow is what disables it. The test uses isHidden, which
// tells whether the grid itself was hidden, so the chosen grid still counts while the window is
// closed and rows keep arriving.
void frmEQTradePos::SetPrintEnabled() {
    for (grid::DataGrid* g : {stk_, stk1_, inv_, inv1_}) {
        if (!g->isHidden() && g->table().recordCount() > 0) {
            cmdPrint->setEnabled(true);
            return;
        }
    }
}

// Offers to save the four layouts and returns whether closing may go on. Without a changed column
// it returns true and asks nothing.
bool frmEQTradePos::AskLayout() {
    if (!LayoutChanged) {
        return true;
    }
    QString question = QStringLiteral(
        "Do you want to save the current layout of the Dealer Trade "
        "Position?");
    QString title = QStringLiteral("Save Dealer Trade Position Layout?");
    if (session::IsEdition(Edition::Ulvan)) {
        // Takes the caption up to the bracket, which leaves the user name out of the question.
        const QString t = Caption().section(QLatin1Char('('), 0, 0);
        question = QStringLiteral("Do you want to save the current layout of the ") + t +
                   QStringLiteral("?");
        title = QStringLiteral("Save ") + t + QStringLiteral(" Layout?");
    }
    const int answer = prompt::MsgBox(question, prompt::vbYesNoCancel | prompt::vbQuestion, title);
    // Cleared whatever the answer, so that a second closing step does not ask again. QueryUnload
    // sets it back when the close is cancelled.
    LayoutChanged = false;
    if (answer == prompt::vbYes) {
        stk_->saveLayout(Layout("dlrtrdpos"));
        inv_->saveLayout(Layout("dlrtrdposInv"));
        stk1_->saveLayout(Layout("dlrtrdpos1"));
        inv1_->saveLayout(Layout("dlrtrdposInv1"));
    }
    // After a logoff, Cancel cannot hold the window open.
    return answer != prompt::vbCancel || mdlMainGenericCode::State().LoggedOff;
}

void frmEQTradePos::HideWindow() {
    for (grid::DataGrid* g : {stk_, inv1_, stk1_, inv_}) {
        g->closeCustomizeWindow();
    }
    // Activate calls SetPrintEnabled and brings the button back on the next opening if the shown
    // grid has rows.
    cmdPrint->setEnabled(false);
    Hide();
}

void frmEQTradePos::KeyPress(int16_t& keyAscii) {
    // The first Esc closes just an open look-ahead list. The key is set to 0 so that it does not
    // go on to close the window as well.
    if (keyAscii == 27 && widgets::LookAheadList::DismissOpen(*this)) {
        keyAscii = 0;
        return;
    }
    if (keyAscii == 27) {
        AskLayout();
        HideWindow();
    }
}

void frmEQTradePos::QueryUnload(bool& cancel, forms::UnloadMode) {
    // When the application is quitting, the close goes through without a question and cancel is
    // left as it came.
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    // The unload is refused in either case below, because the window is only hidden: its tables
    // must live on to take further rows.
    cancel = true;
    if (!AskLayout()) {
        // The layout is still unsaved after a Cancel, so the next attempt to close has to ask
        // again.
        LayoutChanged = true;
        return;
    }
    HideWindow();
}
