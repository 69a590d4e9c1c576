#include "accounts/frmStockStatement.h"

#include "shell/modules/AccountCalls.h"
#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QResizeEvent>
#include <algorithm>
#include <initializer_list>

#include "accounts/AccountShared.h"
#include "books/BookShared.h"
#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "pelk/records/accounts.h"
#include "positions/PositionShared.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/notification/Items.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/StatementRows.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/GridCsvExport.h"

using session::Edition;

namespace {

namespace rec = pelk::records;
using books::ColumnDef;
using grid::FieldKind;
const QString kForm = QStringLiteral("frmStockStatement");

}  // namespace

namespace pelkui_accounts {

void RegisterFrmStockStatement() {
    modules::RegisterWindow<frmStockStatement>(kForm)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmStockStatement::QueryWaitEnded)
        .row(notification::rows::UISTKVIEWP(), &frmStockStatement::CallStockStmt)
        .row(notification::rows::UISTACRP(), &frmStockStatement::CallStockAuction)
        // The main window's sell command hands the focused holding over while this window is
        // the active one.
        .procedure(QString::fromLatin1(modules::kStockStatementOrderEntryProcedure),
                   mdlMainGenericCode::Procedures::Procedure([](const QVariantList& args) {
                       if (auto* w = dynamic_cast<frmStockStatement*>(
                               forms::FormRegistry::FindByName(kForm))) {
                           w->StockStt_OrderEntry(args.value(0, QStringLiteral("SELL")).toString());
                       }
                       return QVariant();
                   }))
        .workspace(menus::mniStockStatement, modules::Placement::Single)
        .child(modules::MenuItemCommand(menus::mniStockStatement),
               modules::ChildOpen::GroupsThenInvestor)
        .menu(menus::mniStockStatement);
}

}  // namespace pelkui_accounts

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
int Tw(int px) {
    return static_cast<int>(forms::Twips::fromPx(px));
}

struct Column {
    const char* field;
    const char* caption;
    FieldKind kind;
    int size;
    int band;  // -1: a field without a column
    bool right;
    int width;
};
constexpr Column kStock[] = {
    {"Symbol", "Symbol", FieldKind::Text, 20, 0, false, 90},
    {"Group", "Group", FieldKind::Text, 20, 0, false, 60},
    {"POA", "POA", FieldKind::Int32, 0, 1, true, 45},
    {"NPOA", "Non-POA", FieldKind::Int32, 0, 1, true, 58},
    {"Coll", "Collateral", FieldKind::Int32, 0, 2, true, 62},
    {"UB", "Bought", FieldKind::Text, 20, 3, true, 46},
    {"US", "Sold", FieldKind::Text, 20, 3, true, 46},
    {"USS", "S.Sold", FieldKind::Text, 20, 3, true, 46},
    {"CNB", "Bought", FieldKind::Text, 20, 4, true, 46},
    {"CNS", "Sold", FieldKind::Text, 20, 4, true, 46},
    {"CNSS", "S.Sold", FieldKind::Text, 20, 4, true, 46},
    {"CBB", "Bought", FieldKind::Text, 20, 5, true, 46},
    {"CBS", "Sold", FieldKind::Text, 20, 5, true, 46},
    {"CBSS", "S.Sold", FieldKind::Text, 20, 5, true, 46},
    {"CRB", "Bought", FieldKind::Text, 20, 6, false, 46},
    {"CRS", "Sold", FieldKind::Text, 20, 6, false, 46},
    {"CRSS", "S.Sold", FieldKind::Text, 20, 6, false, 46},
    {"NSE", "NSE", FieldKind::Text, 10, 7, false, 46},
    {"BSE", "BSE", FieldKind::Text, 10, 7, false, 46},
    {"Rix", "Rix", FieldKind::Text, 10, 7, false, 46},
    {"Net", "Total Qty", FieldKind::Text, 20, 7, false, 60},
    {"MValue", "Market Value", FieldKind::Text, 20, 8, false, 85},
    {"Sell", "Option", FieldKind::Text, 5, 8, false, 50},
    {"Symbol1", "Symbol1", FieldKind::Text, 20, -1, false, 0},
};
constexpr Column kAuction[] = {
    {"Exchange", "Exchange", FieldKind::Text, 5, 0, false, 70},
    {"Symbol", "Symbol", FieldKind::Text, 20, 0, false, 110},
    {"SNo", "Settlement No", FieldKind::Int32, 0, 1, true, 95},
    {"SDate", "Settlement Date", FieldKind::Text, 10, 1, false, 100},
    {"BS", "Buy Shortages", FieldKind::Int32, 0, 1, true, 95},
    {"SS", "Sell Shortages", FieldKind::Int32, 0, 1, true, 95},
    {"ADate", "Auction Date", FieldKind::Text, 10, 1, false, 100},
};

void Build(grid::DataGrid& g, const Column* columns, size_t count,
           const std::vector<QString>& bandCaptions) {
    std::vector<ColumnDef> defs;
    for (size_t i = 0; i < count; ++i) {
        const Column& c = columns[i];
        defs.push_back({c.field, c.kind, c.size, c.width, c.right, 0, c.band >= 0, c.band >= 0});
    }
    books::BuildGrid(g, defs);
    g.clearBands();
    for (size_t b = 0; b < bandCaptions.size(); ++b) {
        grid::GridBand band;
        band.name = QStringLiteral("Band%1").arg(b);
        band.caption = bandCaptions[b];
        g.addBand(band);
    }
    for (size_t i = 0; i < count; ++i) {
        g.setColumnCaption(static_cast<int>(i), QString::fromLatin1(columns[i].caption));
        if (columns[i].band >= 0) {
            g.setColumnBand(static_cast<int>(i), columns[i].band);
        }
    }
}

QString ShownSymbol(const QString& unique) {
    const QString symbol = mdlLineReader::GetSymbolByUniqueID(unique);
    return symbol.trimmed().isEmpty() ? unique : symbol;
}

bool Enabled(refdata::Market m) {
    return refdata::Settings().Enabled(m);
}

}  // namespace

frmStockStatement::frmStockStatement() : forms::VbForm(kForm) {
    setMdiChild(true);
    setMinMaxButtons(false);
    setKeyPreview(true);
    setCaption(DefaultCaption());
    lblInvestorID_ = new QLabel(QStringLiteral("Investor ID"), this);
    lblInvestorID_->setObjectName(QStringLiteral("lblInvestorID"));
    lblInvestorID_->setGeometry(Px(60), Px(30), Px(1600), Px(210));
    books::InvestorIdBoxOptions options;
    options.nameCaption = QStringLiteral("Investor Name");
    // The list offers; only the dealer's pick in it fills the box: leaving the box after a
    // blank or part of an ID does not write the first investor of the list into it.
    options.selectFirstMatch = false;
    options.takeBlankEntry = false;
    options.listOverlapTwips = 50;
    investor_ = new books::InvestorIdBox(this, options);
    investor_->setObjectName(QStringLiteral("cmbInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvID"));
    investor_->setGeometry(Px(60), Px(240), Px(1665), Px(315));
    lblInvestName_ = new QLabel(QStringLiteral("Investor  Name"), this);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    lblInvestName_->setGeometry(Px(1770), Px(30), Px(1600), Px(210));
    lbltxtInvName_ = new QLabel(this);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    lbltxtInvName_->setGeometry(Px(1770), Px(270), Px(1600), Px(255));
    investor_->setNameLabels(lblInvestName_, lbltxtInvName_);
    lblGroup_ = new QLabel(QStringLiteral("Group"), this);
    lblGroup_->setObjectName(QStringLiteral("lblGroup"));
    lblGroup_->setGeometry(Px(3420), Px(30), Px(900), Px(210));
    cmbGroup_ = new forms::VbComboBox(this);
    cmbGroup_->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup_->setDropDownList(true);
    cmbGroup_->setGeometry(Px(3420), Px(240), Px(1300), Px(315));
    lblGroup_->hide();
    cmbGroup_->hide();
    cmdrefresh_ = new QPushButton(QStringLiteral("Refresh"), this);
    cmdrefresh_->setObjectName(QStringLiteral("cmdrefresh"));
    cmdrefresh_->setGeometry(Px(4800), Px(210), Px(855), Px(375));
    cmdExport_ = new QPushButton(QStringLiteral("Export"), this);
    cmdExport_->setObjectName(QStringLiteral("cmdExport"));
    cmdExport_->setGeometry(Px(5730), Px(210), Px(780), Px(375));
    cmdPrint_ = new QPushButton(QStringLiteral("Print"), this);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint_->setGeometry(Px(6570), Px(210), Px(780), Px(375));
    cmdPrint_->setEnabled(false);
    Shape1_ = new QWidget(this);
    Shape1_->setObjectName(QStringLiteral("Shape1"));
    Shape1_->setStyleSheet(QStringLiteral("background-color: rgb(0,128,128);"));
    Shape1_->setGeometry(Px(7530), Px(330), Px(135), Px(135));
    Label3_ = new QLabel(QStringLiteral("Column Resize"), this);
    Label3_->setObjectName(QStringLiteral("Label3"));
    Label3_->setGeometry(Px(7710), Px(270), Px(1400), Px(255));
    Label1_ = new QLabel(QStringLiteral("*  Net Qty * - Includes quantities in Margin account, "
                                        "Under Settlement and Current Settlement"),
                         this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label2_ = new QLabel(QStringLiteral("*  Net Avail / Net Blocked *  - Includes total sell "
                                        "order quantities pending in the order book"),
                         this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    for (QLabel* l : {Label1_, Label2_}) {
        l->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));
        l->setWordWrap(true);
    }
    Label4_ = new QLabel(QStringLiteral("As Demat holding updates periodically, you are kindly "
                                        "request to reconfirm with your DP before selling the "
                                        "same"),
                         this);
    Label4_->setObjectName(QStringLiteral("Label4"));
    Label4_->setStyleSheet(QStringLiteral("color: rgb(192,0,0); font-weight: bold;"));
    Label4_->setWordWrap(true);
    investor_->setFocusTarget(cmdrefresh_);
    // Another investor typed or picked: the holdings shown are no longer his to sell.
    investor_->setRowsLeft([this] { BeforeUnLoad(); });
    grdStock_ = new grid::DataGrid(this);
    grdStock_->setObjectName(QStringLiteral("grdStock"));
    grdAuction_ = new grid::DataGrid(this);
    grdAuction_->setObjectName(QStringLiteral("grdAuction"));
    grdAuction_->hide();
    // The statement's columns reach across its grid on every screen.
    grdStock_->setSpareWidthShared(true);
    grdAuction_->setSpareWidthShared(true);
    BuildGrids();
    wait_ = new accounts::QueryWait(this, notification::kStockStatement);

    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    onGotFocus(cmbGroup_, [this] { investor_->list().hide(); });
    onGotFocus(cmdrefresh_, [this] { investor_->list().hide(); });
    grdStock_->events.OnKeyPress = [this](int16_t& key) {
        if (key == '-') {
            key = 0;
            QuickSellRequested = true;
            StockStt_OrderEntry(QStringLiteral("SELL"));
        } else if (key == 27) {
            key = 0;
            int16_t escape = 27;
            KeyPress(escape);
        }
    };
    grdAuction_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            key = 0;
            cmdPrint_->setEnabled(false);
            BeforeUnLoad();
            Hide();
        }
    };
    // The click itself carries no position: the last mouse event of the grid tells where it was.
    const auto pointer = [this](int, int, int x, int y) {
        LastPointerX = x;
        LastPointerY = y;
    };
    grdStock_->events.OnMouseDown = pointer;
    grdStock_->events.OnMouseMove = pointer;
    grdStock_->events.OnMouseUp = pointer;
    grdStock_->events.OnClick = [this] { HandleGridClick(QPoint(LastPointerX, LastPointerY)); };
    grdStock_->events.OnDblClick = grdStock_->events.OnClick;
    grdStock_->events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        const QString investor =
            investor_->isEnabled() ? investor_->text().trimmed() : session::Session().OwnInvestorId;
        mdlMain::SetPrintProperties(area, kind, QStringLiteral("STOCK STATEMENT"),
                                    QStringLiteral("Investor ID :") + investor,
                                    mdlMain::PrintDateTimeLine());
    };
    // Form_Initialize.
    investor_->ApplyUserType();
    resize(Px(12760), Px(4455 - 400));
}

QString frmStockStatement::DefaultCaption() const {
    return session::IsEdition(Edition::Mbrtl) ? QStringLiteral("Holdings")
                                              : QStringLiteral("Stock Statement");
}

void frmStockStatement::BuildGrids() {
    Build(*grdStock_, kStock, std::size(kStock),
          {QString(), QStringLiteral("Demat"), QString(), QStringLiteral("Under Settlement"),
           QStringLiteral("Current Settlement - NSE"), QStringLiteral("Current Settlement - BSE"),
           QStringLiteral("Current Settlement - Rix"), QStringLiteral("Net"), QString()});
    for (int band : {3, 4, 5}) {
        grdStock_->setBandVisible(band, false);
    }
    Build(*grdAuction_, kAuction, std::size(kAuction),
          {QString(), QStringLiteral("Under Auction")});
}

// The market bands and columns take the session's display names.
void frmStockStatement::SetBandCaptions() {
    const auto& names = refdata::MarketDisplayNames();
    const int edition = session::Session().Edition;
    std::vector<QString> captions = {QString(),
                                     QStringLiteral("Demat"),
                                     QString(),
                                     QStringLiteral("Under Settlement"),
                                     QStringLiteral("Current Settlement - NSE"),
                                     QStringLiteral("Current Settlement - BSE"),
                                     QStringLiteral("Current Settlement - Rix"),
                                     QStringLiteral("Net"),
                                     QString()};
    const auto column = [&](const char* field, const QString& caption) {
        grdStock_->setColumnCaption(grdStock_->columnByField(QString::fromLatin1(field)), caption);
    };
    if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
        const QString rix = edition == Edition::Mbrtl ? names.RixFirst : names.RixSecond;
        captions[6] = QStringLiteral("Current Settlement -") + rix;
        column("Rix", rix);
    } else {
        captions[4] = QStringLiteral("Current Settlement -") + names.NseEquity;
        captions[5] = QStringLiteral("Current Settlement -") + names.BseEquity;
        column("NSE", names.NseEquity);
        column("BSE", names.BseEquity);
    }
    std::vector<bool> visible;
    for (int b = 0; b < grdStock_->bandCount(); ++b) {
        visible.push_back(grdStock_->band(b).visible);
    }
    std::vector<int> bands;
    for (int c = 0; c < grdStock_->columnCount(); ++c) {
        bands.push_back(grdStock_->column(c).band);
    }
    grdStock_->clearBands();
    for (size_t b = 0; b < captions.size(); ++b) {
        grid::GridBand band;
        band.name = QStringLiteral("Band%1").arg(b);
        band.caption = captions[b];
        band.visible = b < visible.size() ? visible[b] : true;
        grdStock_->addBand(band);
    }
    for (int c = 0; c < grdStock_->columnCount(); ++c) {
        if (bands[static_cast<size_t>(c)] >= 0 && grdStock_->column(c).visible) {
            grdStock_->setColumnBand(c, bands[static_cast<size_t>(c)]);
        }
    }
}

void frmStockStatement::HideGridColumns() {
    const auto show = [&](std::initializer_list<const char*> fields, bool on) {
        for (const char* f : fields) {
            grdStock_->setColumnVisible(grdStock_->columnByField(QString::fromLatin1(f)), on);
        }
    };
    for (int b = 1; b <= 6; ++b) {
        grdStock_->setBandVisible(b, false);
    }
    show({"NSE", "BSE", "Rix", "Sell"}, false);
    if (Enabled(refdata::Market::NseEquity)) {
        for (int b : {1, 2, 3, 4}) {
            grdStock_->setBandVisible(b, true);
        }
        show({"POA", "NPOA", "Coll", "NSE", "Sell"}, true);
    }
    if (Enabled(refdata::Market::Bse)) {
        for (int b : {1, 2, 3, 5}) {
            grdStock_->setBandVisible(b, true);
        }
        show({"POA", "NPOA", "Coll", "BSE", "Sell"}, true);
    }
    if (Enabled(refdata::Market::RixFirst) || Enabled(refdata::Market::RixSecond)) {
        grdStock_->setBandVisible(6, true);
        show({"Rix", "Sell"}, true);
    }
    if (Enabled(refdata::Market::RixSecond)) {
        for (int b : {1, 2, 3}) {
            grdStock_->setBandVisible(b, true);
        }
        show({"POA", "NPOA", "Coll"}, true);
    }
}

void frmStockStatement::Load() {
    err::Guard(QStringLiteral("frmStockStatement.Form_Load"), [&] {
        Move(2500, 4000, 12760, 4455);
        resize(Px(12760), Px(4455 - 400));
        forms::ScaleFormToScreen(*this);
        grdStock_->table().close();
        grdStock_->table().open();
        grdAuction_->table().close();
        grdAuction_->table().open();
        SetBandCaptions();
        SetPrintEnabled();
        Prefill();
    });
}

void frmStockStatement::Prefill() {
    accounts::PrefillInvestor(*investor_);
}

void frmStockStatement::Activate() {
    err::Guard(QStringLiteral("frmStockStatement.Form_Activate"), [&] {
        if (session::IsEdition(Edition::Mbrtl) && grdStock_->table().recordCount() == 0) {
            setCaption(QStringLiteral("Holdings"));
        }
        investor_->ApplyUserType();
        investor_->GiveKeysPastLock(*widget(), *cmdrefresh_, OpenedAnew());
        HideGridColumns();
    });
}

void frmStockStatement::OpenFromMenu() {
    err::Guard(modules::MenuItemProcedure(menus::mniStockStatement), [&] {
        ensureLoaded();
        accounts::FillGroups({*cmbGroup_, *lblGroup_});
        Prefill();
        Show();
        if (forms::FormRegistry::ActiveForm() == this) {
            Hide();
            Show();
        }
    });
}

void frmStockStatement::SetPrintEnabled() {
    if (grdStock_->table().recordCount() > 0) {
        cmdPrint_->setEnabled(true);
    }
}

void frmStockStatement::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmStockStatement.cmdRefresh_Click"), [&] {
        grdAuction_->hide();
        grdStock_->table().close();
        grdStock_->table().open();
        grdAuction_->table().close();
        grdAuction_->table().open();
        Layout();
        const QString id = investor_->text().trimmed();
        if (id.isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            if (investor_->isEnabled()) {
                investor_->setFocus();
            }
            return;
        }
        const std::optional<int32_t> group = accounts::SelectedGroup(*cmbGroup_, Caption());
        if (!group) {
            return;
        }
        investor_->RowsAskedFor(id);
        notification::MarkQueryPending(notification::kStockStatement);
        modules::HoldForQuery(*this, *cmdrefresh_);
        setCloseButtonEnabled(false);
        const platform::Bstr text = positions::WideText(id);
        rec::StockStatementRequestRec q{12, *group, text.get()};
        if (!accounts::SendRequest("STKSMTRQ", &q, static_cast<int32_t>(sizeof q),
                                   QStringLiteral("Stock Statement Query"))) {
            notification::QueryEnd(notification::kStockStatement);
        } else {
            wait_->Start();
        }
        accounts::RetainInvestor(id);
    });
}

void frmStockStatement::CallStockStmt(const notification::StockViewItem& item) {
    if (investor_->RowsLeft()) {
        return;
    }
    err::Guard(QStringLiteral("frmStockStatement.CallStockStmt"), [&] {
        ensureLoaded();
        using R = rec::StockViewRec;
        const R& r = item.raw;
        if (!cmbGroup_->isHidden()) {
            setCaption((session::IsEdition(Edition::Mbrtl)
                            ? QStringLiteral("Holdings for (")
                            : QStringLiteral("Stock Statement for (")) +
                       investor_->text() + QStringLiteral(") - ") + cmbGroup_->Text().trimmed());
        }
        const QString marketValue = item.text(&R::MarketValue);
        accounts::Log(QStringLiteral("--------Stock statement UI Response Start Dump------"));
        for (int32_t v :
             {r.Set2CurrStlBought, r.Set2CurrStlShortSold, r.Set2CurrStlSold, r.Set1CurrStlBought,
              r.Set1CurrStlShortSold, r.Set1CurrStlSold, r.LmtFreeStkMrgn, r.LmtFreeStkPOA,
              r.Set2MaxAvailForSale, r.Set1MaxAvailForSale, r.Set2NetAvailOrBlkCurrStl,
              r.Set1NetAvailOrBlkCurrStl, r.LmtNetAvailOrBlkUnderStl, r.BalMrgn}) {
            accounts::Log(QString::number(v));
        }
        accounts::Log(marketValue);
        accounts::Log(QString::number(r.BalNetQty));
        accounts::Log(QString::number(r.BalPOA));
        accounts::Log(QStringLiteral("Dp Qty"));
        accounts::Log(QString::number(r.DPQty));
        accounts::Log(item.text(&R::Symbol));
        for (int32_t v : {r.BalUnderStlBought, r.BalUnderStlShortSold, r.BalUnderStlSold}) {
            accounts::Log(QString::number(v));
        }
        accounts::Log(item.text(&R::Group));
        accounts::Log(QString::number(r.ShortSellFlag));
        accounts::Log(QStringLiteral("--------Stock statement UI Response End------"));

        Layout();
        const auto n = [](int32_t v) { return QString::number(v); };
        books::RowValues values = {
            {QStringLiteral("Symbol1"), item.text(&R::Symbol)},
            // The record's last text is the investor's depository account, not a symbol: the
            // column shows the instrument's symbol (the master's, else the record's own).
            {QStringLiteral("Symbol"), ShownSymbol(item.text(&R::Symbol))},
            {QStringLiteral("Group"), item.text(&R::Group)},
            {QStringLiteral("POA"), 0},
            {QStringLiteral("NPOA"), r.DPQty},
            {QStringLiteral("Coll"), r.BalMrgn},
            {QStringLiteral("Net"), n(r.BalNetQty)},
            // The road gives the value already in currency units, in its shortest form.
            {QStringLiteral("MValue"), marketValue},
        };
        const bool known = r.ShortSellFlag == 0 || r.ShortSellFlag == 1;
        const std::pair<const char*, int32_t> quantities[] = {
            {"UB", r.BalUnderStlBought},      {"US", r.BalUnderStlSold},
            {"USS", r.BalUnderStlShortSold},  {"CNB", r.Set1CurrStlBought},
            {"CNS", r.Set1CurrStlSold},       {"CNSS", r.Set1CurrStlShortSold},
            {"CBB", r.Set2CurrStlBought},     {"CBS", r.Set2CurrStlSold},
            {"CBSS", r.Set2CurrStlShortSold}, {"CRB", r.Set1CurrStlBought},
            {"CRS", r.Set1CurrStlSold},       {"CRSS", r.Set1CurrStlShortSold},
            {"NSE", r.Set1MaxAvailForSale},   {"BSE", r.Set2MaxAvailForSale},
            {"Rix", r.Set1MaxAvailForSale},
        };
        for (const auto& [field, value] : quantities) {
            values.emplace_back(QString::fromLatin1(field),
                                known ? n(value) : QStringLiteral("-NA-"));
        }
        if (known) {
            values.emplace_back(QStringLiteral("Sell"), r.ShortSellFlag == 0
                                                            ? QStringLiteral("SELL")
                                                            : QStringLiteral(" "));
        }
        grid::MemTable& t = grdStock_->table();
        {
            const grid::MemTable::UpdateGuard suspended(t);
            t.append();
            for (const auto& [field, value] : values) {
                t.setFieldByName(field, value);
            }
            t.post();
        }
        SetPrintEnabled();
    });
}

void frmStockStatement::CallStockAuction(const notification::StockAuctionItem& item) {
    if (investor_->RowsLeft()) {
        return;
    }
    err::Guard(QStringLiteral("frmStockStatement.CallStockAuction"), [&] {
        ensureLoaded();
        const rec::StockAuctionRec& r = item.raw;
        const QString symbol = item.text(&rec::StockAuctionRec::Symbol);
        accounts::Log(QStringLiteral("--------Stock UI Response Start Dump------"));
        for (int32_t v :
             {r.AuctionDate, r.Exchange, r.Bs, r.SettlementDate, r.SettlementNo, r.Ss}) {
            accounts::Log(QString::number(v));
        }
        accounts::Log(symbol);
        accounts::Log(QStringLiteral("--------Stock UI Response End------"));
        grdAuction_->show();
        Layout();
        grid::MemTable& t = grdAuction_->table();
        {
            const grid::MemTable::UpdateGuard suspended(t);
            t.append();
            t.setFieldByName(QStringLiteral("Exchange"), mdlEnum::GetExchangeName(r.Exchange));
            t.setFieldByName(QStringLiteral("Symbol"), symbol);
            t.setFieldByName(QStringLiteral("SDate"), modStrings::DispDate(r.SettlementDate));
            t.setFieldByName(QStringLiteral("SNo"), r.SettlementNo);
            t.setFieldByName(QStringLiteral("BS"), r.Bs);
            t.setFieldByName(QStringLiteral("SS"), r.Ss);
            t.setFieldByName(QStringLiteral("ADate"), modStrings::DispDate(r.AuctionDate));
            t.post();
        }
        SetPrintEnabled();
    });
}

void frmStockStatement::resizeEvent(QResizeEvent* event) {
    forms::VbForm::resizeEvent(event);
    Layout();
}

// The holdings grid, the demat note, the auction grid when shown, and the two notes on the
// quantities at the bottom.
void frmStockStatement::Layout() {
    const int margin = Px(60);
    const int gap = Px(30);
    const int w = width() - 2 * margin;
    // Under the top row as it is scaled to this screen.
    int row = 0;
    for (const QWidget* c : std::initializer_list<const QWidget*>{
             investor_, lbltxtInvName_, cmdrefresh_, cmdExport_, cmdPrint_}) {
        row = std::max(row, c->geometry().bottom() + 1);
    }
    const int top = row + Px(135 * forms::VerticalScale());
    // The notes wrap on a narrow window rather than run past its edge.
    const int note1 = Label1_->heightForWidth(w);
    const int note2 = Label2_->heightForWidth(w);
    const int bottom = height() - (note1 + note2 + 2 * gap);
    Label1_->setGeometry(margin, bottom + gap, w, note1);
    Label2_->setGeometry(margin, bottom + gap + note1, w, note2);
    if (Tw(height()) <= 2000) {
        grdStock_->setGeometry(0, top, width(), grdStock_->height());
        grdAuction_->setGeometry(0, grdAuction_->y(), width(), grdAuction_->height());
        return;
    }
    const int demat = Label4_->heightForWidth(w);
    if (!grdAuction_->isHidden()) {
        const int stock = (bottom - top) / 2 - Px(200);
        grdStock_->setGeometry(0, top, width(), stock);
        Label4_->setGeometry(margin, top + stock + gap, w, demat);
        const int auctionTop = top + stock + 2 * gap + demat;
        grdAuction_->setGeometry(0, auctionTop, width(), bottom - auctionTop);
    } else {
        const int stock = bottom - top - (2 * gap + demat);
        grdStock_->setGeometry(0, top, width(), stock);
        Label4_->setGeometry(margin, top + stock + gap, w, demat);
    }
}

void frmStockStatement::StockStt_OrderEntry(const QString& side) {
    err::Guard(QStringLiteral("frmStockStatement.Stockstt_OrderEntry"), [&] {
        const int row = grdStock_->focusedRow();
        if (row < 0) {
            QuickSellRequested = false;
            return;
        }
        const QString netText = grdStock_->valueAt(row, QStringLiteral("Net")).toString();
        const double net = accounts::AmountValue(netText);
        if (!(net > 0)) {
            QuickSellRequested = false;
            return;
        }
        const QString unique = grdStock_->valueAt(row, QStringLiteral("Symbol1")).toString();
        // The order symbol as the tickets take it: with its group on the markets that name it.
        const QString symbol =
            unique.isEmpty() ? QStringLiteral(" ") : mdlLineReader::GetDisplaySymbol(unique);
        const auto& names = refdata::MarketDisplayNames();
        const int edition = session::Session().Edition;
        const QString exchange = edition == Edition::Mbrtl                ? names.RixFirst
                                 : edition == Edition::Ulvan              ? names.RixSecond
                                 : unique.startsWith(QLatin1String("0-")) ? names.NseEquity
                                                                          : names.BseEquity;
        mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        const bool quick = QuickSellRequested;
        // The holding's board, for either ticket: the second Rix market sends the order on it.
        const QString board = mdlLineReader::GetRixBoard(unique);
        if (!quick) {
            modules::Entry().ShowEntryBoard(board);
        }
        if (symbol.trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Dealer is not registered for this product"),
                           quick ? prompt::vbExclamation : prompt::vbOKOnly);
            return;
        }
        c.Side = side;
        c.Board = board;
        c.Symbol = symbol;
        c.Exchange = exchange;
        c.TotalQty = static_cast<int32_t>(net);
        c.InvestorId = investor_->text();
        c.Mode =
            quick ? QStringLiteral("STOCKSTT_QUICKENTRY") : QStringLiteral("STOCKSTT_ORDERENTRY");
        if (mdlMain::OrderTicket* ticket =
                quick ? modules::Entry().QuickTicket() : modules::Entry().Ticket(false)) {
            mdlMain::ApplyOrderEntryDefaults(*ticket);
        }
        if (!quick) {
            LastEntrySymbol = unique;
        }
        QuickSellRequested = false;
    });
}

void frmStockStatement::HandleGridClick(const QPoint& point) {
    err::Guard(QStringLiteral("frmStockStatement.grdStock_OnClick"), [&] {
        const int row = grdStock_->rowAt(point);
        const int column = grdStock_->columnAt(point);
        if (row < 0 || column < 0) {
            return;
        }
        if (grdStock_->column(column).caption != QLatin1String("Option")) {
            return;
        }
        const int focused = grdStock_->focusedRow();
        if (focused < 0 || grdStock_->valueAt(focused, QStringLiteral("Sell")).toString() !=
                               QLatin1String("SELL")) {
            return;
        }
        QuickSellRequested = false;
        StockStt_OrderEntry(QStringLiteral("SELL"));
    });
}

void frmStockStatement::cmdExport_Click() {
    if (grdStock_->table().recordCount() == 0 && grdAuction_->table().recordCount() == 0) {
        return;
    }
    grid::GridCsvExport(*grdStock_, *grdAuction_);
}

void frmStockStatement::cmdPrint_Click() {
    mdlMain::ShowGridPrintPreview(*grdStock_);
}

void frmStockStatement::BeforeUnLoad() {
    grdAuction_->hide();
    grdStock_->table().close();
    grdStock_->table().open();
    grdAuction_->table().close();
    grdAuction_->table().open();
    setCaption(DefaultCaption());
    Layout();
}

void frmStockStatement::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    keyAscii = 0;
    if (!cmdrefresh_->isEnabled()) {
        return;
    }
    cmdPrint_->setEnabled(false);
    BeforeUnLoad();
    Hide();
}

void frmStockStatement::QueryUnload(bool& cancel, forms::UnloadMode mode) {
    (void)cancel;
    if (mode == forms::UnloadMode::ControlMenu && !forms::FormRegistry::Quitting()) {
        cmdPrint_->setEnabled(false);
        BeforeUnLoad();
    }
}

void frmStockStatement::QueryWaitEnded(notification::QueryEnding& end) {
    if (end.kind == notification::kStockStatement) {
        modules::GiveBackButtons(*this, *cmdrefresh_);
    }
}
