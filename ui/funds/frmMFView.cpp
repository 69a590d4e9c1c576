/*
 * Shows the NAV watch: a grid of schemes and a grid of plans, with filters, a help panel, an
 * advert page and the way into the order window. A refill has CMFCollection rebuild the shared
 * list behind refdata::MFDisplayList for the chosen filters and copies it row by row into one
 * grid, so a position in that list holds only until the next rebuild. A click on a scheme lists
 * its plans; a double click on a plan writes the choice to funds::SelectedScheme,
 * SelectedSchemeSymbol and FNAME and opens the orders window. Load has to build the columns and
 * tables before anything fills them. FundsOfProgram offers the fund windows to the program's other
 * areas.
 */
#include "funds/frmMFView.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QMdiArea>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <map>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowCalls.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "funds/FundOrderState.h"
#include "funds/ScreenFit.h"
#include "funds/frmFundOrders.h"
#include "funds/frmMFOrderBook.h"
#include "pelk/platform/registry.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/WindowRegistration.h"
#include "widgets/BrowserView.h"
#include "widgets/ctlSplitterEx.h"
#include "widgets/style/Colours.h"

using grid::FieldKind;
using grid::GridColumn;
using grid::MemTable;

namespace {

const QString kForm = QStringLiteral("frmMFView");
const QString kAll = QStringLiteral("All");
// These four captions also serve as state: cmdAdvs_Click and cmdFilter_Click compare the button's
// text with them to learn which way to switch. A caption changed in the constructor but not here
// would upset the first click.
const QString kHideAdvs = QStringLiteral("Hide Advs");
const QString kShowAdvs = QStringLiteral("Show Advs");
const QString kShowFilter = QStringLiteral("Show Filter");
const QString kHideFilter = QStringLiteral("Hide Filter");
constexpr int kFormWidth = 15315;
constexpr int kFormHeight = 8760;
constexpr int kFrameHeight = 1110;
constexpr int16_t kEscape = 27;

// What the other areas ask of the fund windows.
class FundsOfProgram final : public modules::FundCalls {
public:
    // Empties the client, amount and redemption units without asking whether the orders window is
    // shown, unlike ClearShownFundOrder.
    bool ClearFundOrder() override {
        frmFundOrders& orders = modules::LoadedWindow<frmFundOrders>();
        orders.edtClientId()->setText(QString());
        orders.edtAmount()->setText(QString());
        orders.edtUNRedemUnits()->setText(QString());
        return true;
    }
    void ShowFundOrderBook() override {
        frmMFOrderBook& book = modules::LoadedWindow<frmMFOrderBook>();
        book.Show();
        // A disabled box cannot take the focus, so the client box is tried only when it is open.
        if (QWidget* client = book.edtClientID(); client->isEnabled()) {
            client->setFocus();
        }
        // A book that is already the active form is hidden and shown once more.
        if (forms::FormRegistry::ActiveFormName() == book.name()) {
            book.Hide();
            book.Show();
        }
    }
    void ClearShownFundOrder() override {
        // Existence is tested before Get, and then loaded and visible, so this call leaves an
        // orders window that is not in use alone.
        if (!forms::FormRegistry::Exists<frmFundOrders>()) {
            return;
        }
        frmFundOrders& orders = forms::FormRegistry::Get<frmFundOrders>();
        if (orders.isLoaded() && orders.Visible()) {
            orders.ClearData();
            orders.txtschename()->setText(QString());
        }
    }
    void ShowNavWatch() override {
        // The window is looked up under the name that RegisterFrmMFView registers; if there is
        // none, the call does nothing.
        forms::FormBase* view = mdlMainGenericCode::Window(QStringLiteral("frmMFView"));
        if (view == nullptr) {
            return;
        }
        view->Show();
        // Shown is enough: the workspace activates a window shown again only later, and a
        // watch left unfilled then shows a blank grid without its header until Display.
        if (view->Visible()) {
            QWidget& w = *view->widget();
            // Puts the window back to the scheme grid with its panel, whichever view was left
            // open, because the fill below goes to that grid.
            modules::SetVisible(w, QStringLiteral("grdMF"), true);
            modules::SetVisible(w, QStringLiteral("Picture1"), true);
            modules::SetVisible(w, QStringLiteral("grdMFPlan"), false);
            auto& grid = forms::Control<MFViewGrid>(w, QStringLiteral("grdMF"));
            // PopulateGridData only writes rows, so the grid's update has to be opened before it
            // and closed after it. The filters are read as they stand, and true selects the scheme
            // grid.
            grid.BeforeGridUpdate();
            forms::Expect<frmMFView>(*view).PopulateGridData(
                modules::TextOf(w, QStringLiteral("cmbCategory")),
                modules::TextOf(w, QStringLiteral("cmbSubCategory")),
                modules::TextOf(w, QStringLiteral("cmbFundName")), true);
            grid.AfterGridUpdate();
            view->setCaption(QStringLiteral("NAV Watch"));
            view->Hide();
            view->Show();
        }
    }
    void ShowFundOrders() override {
        mdlMainGenericCode::ShowAndRaise(modules::LoadedWindow<frmFundOrders>());
    }
};

}  // namespace

namespace pelkui_funds {

// Must run before the watch or the fund calls are used: it makes the form known by name and
// installs the class that answers for the fund windows.
void RegisterFrmMFView() {
    modules::RegisterWindow<frmMFView>(kForm);
    modules::InstallAreaCalls<modules::FundCalls, FundsOfProgram>();
}

}  // namespace pelkui_funds

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
using forms::Twips::Place;

QString Number(double value) {
    return vb::CStr(value);
}

bool Investor() {
    return session::Session().InvestorLogin;
}

// The plan grid's fields: caption and field name, kind, size, width in the grid's pixels (the
// design's units), shown at start.
struct PlanField {
    // The name is the caption, the column's name and the table's field in one, so changing a
    // caption also changes the field that the code looks up.
    const char* name;
    FieldKind kind;
    int size;
    int width;
    bool shown;
};
// PrepareMemoryPlanData builds both the columns and the table's fields from this list, in this
// order. The names are repeated as plain text in RandomAddRowsToGridDataSet1 and
// grdMFPlan_OnDblClick, so a renamed field must be changed there too. Entry Load is the one
// numeric field; the rest are text.
constexpr PlanField kPlanFields[] = {
    {"Fund House", FieldKind::Text, 70, 140, true},
    {"Scheme Name", FieldKind::Text, 100, 300, true},
    {"Scheme Plan", FieldKind::Text, 50, 100, true},
    {"Exchange", FieldKind::Text, 50, 50, true},
    {"Symbol", FieldKind::Text, 50, 80, true},
    {"Fund Category", FieldKind::Text, 50, 150, true},
    {"Type", FieldKind::Text, 50, 95, true},
    {"NAV", FieldKind::Text, 50, 70, true},
    {"NAV Change", FieldKind::Text, 50, 70, true},
    {"NAV Date", FieldKind::Text, 50, 80, true},
    {"Ranking", FieldKind::Text, 50, 80, false},
    {"Returns in %", FieldKind::Text, 50, 80, false},
    {"NFO", FieldKind::Text, 50, 80, false},
    {"Cut-off Time", FieldKind::Text, 50, 80, false},
    {"Minimum Amount", FieldKind::Text, 50, 50, false},
    {"Incremental Amount", FieldKind::Text, 50, 50, false},
    {"NAV High", FieldKind::Text, 50, 77, false},
    {"NAV Low", FieldKind::Text, 50, 77, false},
    {"Entry Load", FieldKind::Double, 50, 50, false},
    {"Exit Load", FieldKind::Text, 50, 50, false},
    {"Research URL", FieldKind::Text, 50, 100, false},
    {"Portfolio URL", FieldKind::Text, 50, 100, false},
    {"InstrNo", FieldKind::Text, 50, 101, false},
    {"PAN Req Amt", FieldKind::Text, 50, 101, false},
};
// Hidden for good: the user cannot bring them back.
constexpr const char* kPlanLocked[] = {"Cut-off Time", "Minimum Amount", "Incremental Amount"};

// The scheme grid: field, field size, column width, right-aligned, text colour (invalid: the
// highlight-text colour), shown. "Start Date" has a field and no column.
struct SchemeField {
    const char* name;
    int size;
    int width;
    bool right;
    QColor colour;
    bool shown;
};

std::vector<SchemeField> SchemeFields() {
    // Left unset on purpose of the table: a default QColor is invalid, and PrepareMemoryData
    // replaces an invalid colour with the system's. The colour is thus taken from the style when
    // the columns are built.
    const QColor highlight;
    return {
        {"Fund House", 100, 100, false, QColor(255, 255, 255), true},
        {"Scheme Name", 500, 600, false, QColor(255, 255, 255), true},
        {"Plan", 100, 50, false, QColor(0, 0, 192), false},
        {"NAV", 30, 70, true, highlight, false},
        {"NAV Date", 50, 80, true, highlight, false},
        {"Purchase Price", 50, 80, true, highlight, false},
        {"Sale Price", 50, 80, true, highlight, false},
        {"Cut-off Time", 50, 80, true, highlight, false},
        {"Min. Amount", 30, 50, true, highlight, false},
        {"Incr. Amount", 50, 50, true, highlight, false},
        {"InstrNo", 50, 101, true, highlight, false},
    };
}

QString Spaces(int n) {
    return QString(n, QLatin1Char(' '));
}

// The help texts of the information panel.
struct PanelItem {
    // Positions and sizes are in twips, measured inside the panel; the name links an item to its
    // label in Picture1_Resize.
    const char* name;
    int top;
    int height;
    int width;
    bool heading;
    QString text;
};

// A heading ends where its text begins, and the last text where the panel ends: the
// design's taller boxes lay each heading over the first line's indent and the last text past
// the panel, which shows nothing more of them.
std::vector<PanelItem> PanelItems() {
    // Each heading's top plus its height gives the top of its text: 420 + 270 = 690 for Label4 and
    // Label2. The last text ends at 6420 + 945 = 7365, the panel's design height. A height changed
    // here means moving the items below it.
    return {
        {"Label3", 0, 345, 6735, false, QStringLiteral("About Mutual Funds")},
        {"Label4", 420, 270, 1785, true, QStringLiteral("MF Schemes")},
        {"Label2", 690, 1875, 6645, false,
         Spaces(35) +
             QStringLiteral("The MF Schemes page lists all the mutual fund schemes on offer. Click "
                            "on the name of a scheme to see the plans of that scheme, and see the "
                            "further information of a plan in its detail view. A part of the "
                            "schemes can be chosen by category, sub-category, fund name and the "
                            "member-recommended criterion. A dealer subscribes to a plan by "
                            "double-clicking it. The system does not let a dealer subscribe to a "
                            "scheme while the market is closed. The details of the orders placed "
                            "and of the units held are in the MF Order Book and the MF Holding "
                            "Book windows.")},
        {"Label5", 2670, 240, 1785, true, QStringLiteral("MF Order Book")},
        {"Label6", 2910, 1185, 6645, false,
         Spaces(34) +
             QStringLiteral("The MF Order Book lists the orders placed by the dealer and tracks "
                            "their status through the order life cycle, from the request to the "
                            "allotment of units. Double-clicking an application number opens the "
                            "detail of that order. A part of the order book can be chosen by date "
                            "and by order status.")},
        {"Label10", 4230, 240, 1785, true, QStringLiteral("MF Order Detail")},
        {"Label11", 4470, 495, 6645, false,
         Spaces(34) +
             QStringLiteral(
                 "MF Order detail is useful in monitoring the full details of the selected order") +
             Spaces(5)},
        {"Label7", 5070, 240, 1785, true, QStringLiteral("MF Holding Book")},
        {"Label8", 5310, 765, 6645, false,
         Spaces(34) + QStringLiteral("The MF Holding page tracks the units of each scheme that "
                                     "the dealer holds. The holding details open from the menu.")},
        {"Label9", 6180, 240, 1785, true, QStringLiteral("MF Holding Detail")},
        {"Label12", 6420, 945, 6645, false,
         Spaces(34) + QStringLiteral("MF Holding details is useful in monitoring the full "
                                     "details of the Net Scheme Holdings")},
    };
}

// The order in which the resize widens the labels.
constexpr const char* kResizeOrder[] = {"Label2",  "Label6", "Label11", "Label8",
                                        "Label12", "Label4", "Label5",  "Label10",
                                        "Label7",  "Label9", "Label3"};

// Blank values are passed over, which also drops the unused first slot of the arrays made by
// Distinct and cmbCategory_Click.
void FillList(forms::VbComboBox& list, const vb::Array<QString>& values) {
    for (const QString& v : values) {
        if (!v.trimmed().isEmpty()) {
            list.AddItem(v);
        }
    }
}

// Collects one text member of all schemes and removes repeats. Slot 0 is never filled, since the
// values start at 1: "Debt", "Equity" and "debt" become "", "Debt", "Equity", and FillList then
// leaves out the blank.
template <typename Field>
vb::Array<QString> Distinct(const CMFCollection& list, Field field) {
    vb::Array<QString> values(0, list.Count());
    int i = 1;
    for (const auto& scheme : list) {
        values(i++) = (*scheme).*field;
    }
    return frmMFView::UniqueValues(values);
}

}  // namespace

void MFViewGrid::BeforeGridUpdate() {
    // Opens an update that AfterGridUpdate must close; until then the grid does not show the rows
    // being written. It also makes InstrNo the key, in place of the key that PrepareMemoryData
    // gave the scheme grid.
    MemTable& t = table();
    t.close();
    t.open();
    t.setKeyField(QStringLiteral("InstrNo"));
    t.beginUpdate();
}

void MFViewGrid::AfterGridUpdate() {
    MemTable& t = table();
    // The update is ended only if one is open, so the method can also follow a fill that never
    // suspended the table. The grid is left on its first row.
    if (t.suspended()) {
        t.endUpdate();
    }
    t.refresh();
    t.first();
}

// Builds the controls and wires their events, but fills nothing; the columns, tables and filter
// lists come in Load. Positions are given in twips and converted by Place. Both grids must exist
// before the event filters are installed, because eventFilter reads grdMF_ for events of other
// objects.
frmMFView::frmMFView() : forms::VbForm(kForm) {
    setCaption(QStringLiteral("NAV Watch"));
    setMdiChild(true);
    setKeyPreview(true);

    frmSchemeScelect_ = new QFrame(this);
    frmSchemeScelect_->setObjectName(QStringLiteral("frmSchemeScelect"));
    frmSchemeScelect_->setFrameShape(QFrame::StyledPanel);
    Place(frmSchemeScelect_, 60, 0, 12800, kFrameHeight);

    auto label = [&](const char* name, const char* text, int left, int top, int width) {
        auto* l = new QLabel(QString::fromLatin1(text), frmSchemeScelect_);
        l->setObjectName(QString::fromLatin1(name));
        // The label is set 40 twips lower than the list beside it, so that their texts line up.
        Place(l, left, top + 40, width, 285);
    };
    auto list = [&](const char* name, int left, int top, int width) {
        auto* c = new forms::VbComboBox(frmSchemeScelect_);
        c->setObjectName(QString::fromLatin1(name));
        c->setDropDownList(true);
        Place(c, left, top, width, 330);
        return c;
    };
    auto button = [&](QWidget* parent, const char* name, const char* text, int left, int top,
                      int width) {
        auto* b = new QPushButton(QString::fromLatin1(text), parent);
        b->setObjectName(QString::fromLatin1(name));
        Place(b, left, top, width, 360);
        return b;
    };
    constexpr int kRow1 = 150;
    constexpr int kRow2 = 620;
    label("Label13", "Exchange", 120, kRow1, 1100);
    cmbExch_ = list("cmbExch", 1240, kRow1, 1000);
    label("lblCatagory", "Category", 2340, kRow1, 1000);
    cmbCategory_ = list("cmbCategory", 3360, kRow1, 2000);
    label("Label1", "Sub Category", 5460, kRow1, 1450);
    cmbSubCategory_ = list("cmbSubCategory", 6930, kRow1, 2000);
    label("lblFundName", "Fund House", 9030, kRow1, 1300);
    cmbFundName_ = list("cmbFundName", 10350, kRow1, 2350);

    chkRec_ = new forms::VbCheckBox(QStringLiteral("Recommended"), frmSchemeScelect_);
    chkRec_->setObjectName(QStringLiteral("chkRec"));
    Place(chkRec_, 120, kRow2, 2000, 360);
    optScheme_ = new QRadioButton(QStringLiteral("Scheme wise"), frmSchemeScelect_);
    optScheme_->setObjectName(QStringLiteral("optScheme"));
    Place(optScheme_, 2200, kRow2, 1900, 360);
    optPlan_ = new QRadioButton(QStringLiteral("Plan Wise"), frmSchemeScelect_);
    optPlan_->setObjectName(QStringLiteral("optPlan"));
    Place(optPlan_, 4200, kRow2, 1600, 360);
    optScheme_->setChecked(true);
    cmdGo_ = button(frmSchemeScelect_, "cmdGo", "Display", 5900, kRow2, 1200);
    cmdHome_ = button(frmSchemeScelect_, "cmdHome", "Home", 7150, kRow2, 1200);
    cmdTransact_ = button(frmSchemeScelect_, "cmdTransact", "Transact", 8400, kRow2, 1200);
    cmdAdvs_ = button(frmSchemeScelect_, "cmdAdvs", "Hide Advs", 9650, kRow2, 1200);
    cmdFilter_ = button(this, "cmdFilter", "Show Filter", 13000, kRow1, 1300);
    cmdCustomize_ = button(this, "cmdCustomize", "Customize", 13000, kRow2, 1300);
    // Display is the only button open at the start. ShowSchemeView and ShowPlanView open the
    // others as the view allows.
    for (QPushButton* b : {cmdFilter_, cmdCustomize_, cmdHome_, cmdTransact_, cmdAdvs_}) {
        b->setEnabled(false);
    }

    ctlSplitterEx1_ = new ctlSplitterEx(this);
    grdMF_ = new MFViewGrid(this);
    grdMF_->setObjectName(QStringLiteral("grdMF"));
    grdMFPlan_ = new MFViewGrid(this);
    grdMFPlan_->setObjectName(QStringLiteral("grdMFPlan"));
    // Moves must be reported without a button held down: the click and double-click events carry
    // no position, so their handlers use the point stored by the last move.
    for (MFViewGrid* g : {grdMF_, grdMFPlan_}) {
        g->view()->setMouseTracking(true);
        g->view()->viewport()->setMouseTracking(true);
    }
    BuildPanel();

    cmbExch_->onClick([this] { cmbExch_Click(); });
    cmbCategory_->onClick([this] { cmbCategory_Click(); });
    chkRec_->onClick([this] { chkRec_Click(); });
    // clicked is sent for the user's own clicks and not for setChecked. ChooseView and
    // grdMF_OnClick can therefore set these buttons from code without starting another refill.
    connect(optScheme_, &QRadioButton::clicked, this, [this] { ChooseView(false); });
    connect(optPlan_, &QRadioButton::clicked, this, [this] { ChooseView(true); });
    connect(cmdGo_, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
    connect(cmdHome_, &QPushButton::clicked, this, [this] { cmdHome_Click(); });
    connect(cmdTransact_, &QPushButton::clicked, this, [this] { cmdTransact_Click(); });
    connect(cmdAdvs_, &QPushButton::clicked, this, [this] { cmdAdvs_Click(); });
    connect(cmdFilter_, &QPushButton::clicked, this, [this] { cmdFilter_Click(); });
    connect(cmdCustomize_, &QPushButton::clicked, this, [this] { cmdcustomize_Click(); });

    auto& s = grdMF_->events;
    s.OnMouseMove = [this](int, int, int x, int y) { grdMF_OnMouseMove(x, y); };
    s.OnMouseDown = [this](int, int, int x, int y) { grdMF_OnMouseDown(x, y); };
    s.OnClick = [this] { grdMF_OnClick(); };
    s.OnKeyPress = [this](int16_t& key) { GridKeyPress(key); };
    // A column that changes is marked again as closed to customizing. The range test comes first
    // because the number is used as an index straight away.
    s.OnColumnChange = [this](int column) {
        if (column >= 0 && column < grdMF_->columnCount()) {
            GridColumn c = grdMF_->column(column);
            c.disableCustomizing = true;
            grdMF_->setColumn(column, c);
        }
    };
    installEventFilter(this);
    // Watches the part of the grid that draws the rows, so that eventFilter can take the hand
    // cursor away when the focus leaves.
    grdMF_->view()->viewport()->installEventFilter(this);

    auto& p = grdMFPlan_->events;
    p.OnMouseMove = [this](int, int, int x, int y) { grdMFPlan_OnMouseMove(x, y); };
    p.OnDblClick = [this] { grdMFPlan_OnDblClick(); };
    p.OnKeyPress = [this](int16_t& key) { GridKeyPress(key); };
    p.OnMouseUp = [](int, int, int, int) {};
    // Paints unselected cells white; selected ones keep the style they came with, so the selection
    // stays visible.
    grdMFPlan_->setCustomDraw([](int, int, bool selected, bool, grid::CellStyle& style) {
        if (!selected) {
            style.background = QColor(0xFF, 0xFF, 0xFF);
        }
    });
}

frmMFView::~frmMFView() = default;

// Builds the help labels and, over them in the same panel, the advert page with the timer that
// loads it. Everything here is placed at design size; Picture1_Resize fits it to the panel
// afterwards.
void frmMFView::BuildPanel() {
    Picture1_ = new QFrame(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setAutoFillBackground(true);
    QPalette back = Picture1_->palette();
    back.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xFF));
    Picture1_->setPalette(back);
    Picture1_->resize(Px(6735), Px(7365));
    for (const PanelItem& item : PanelItems()) {
        auto* l = new QLabel(item.text, Picture1_);
        l->setObjectName(QString::fromLatin1(item.name));
        Place(l, 0, item.top, item.width, item.height);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont font(QStringLiteral("Arial"));
        if (QLatin1String(item.name) == QLatin1String("Label3")) {
            font = QFont(QStringLiteral("MS Sans Serif"));
            font.setPointSizeF(9.75);
            font.setBold(true);
            l->setAutoFillBackground(true);
            QPalette title = l->palette();
            title.setColor(QPalette::Window, style::SystemColour(12));
            title.setColor(QPalette::WindowText, style::SystemColour(14));
            l->setPalette(title);
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else if (item.heading) {
            font.setPointSizeF(8.25);
            font.setBold(true);
        } else {
            font.setPointSizeF(9);
            l->setWordWrap(true);
        }
        l->setFont(font);
        panelLabels_.push_back(l);
    }
    wbMFAdds_ = new widgets::BrowserView(Picture1_);
    wbMFAdds_->setObjectName(QStringLiteral("wbMFAdds"));
    Place(wbMFAdds_, 0, 0, 6675, 7035);
    // The page covers the help texts almost wholly, so it stays hidden until cmdAdvs_Click shows
    // it.
    wbMFAdds_->hide();
    Timer1_ = new forms::VbTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    // The timer waits for the first fill of a grid: PopulateGridData gives it an interval of 500
    // and starts it.
    Timer1_->setEnabled(false);
    Timer1_->setInterval(1000);
    Timer1_->onTimer([this] { Timer1_Timer(); });
    // Installed last, because a resize of the panel runs Picture1_Resize, which uses the browser
    // without testing for it. The resize at the top of this method comes too early to be caught.
    Picture1_->installEventFilter(this);
}

// The order matters: the grids get their columns and tables first, then the filter lists are read
// from the schemes, and the splitter takes over the scheme grid and the panel last. The plan grid
// stays outside the splitter and starts hidden.
void frmMFView::Load() {
    Move(0, 0, kFormWidth, kFormHeight);
    PlaceGrids();
    PrepareMemoryData();
    PrepareMemoryPlanData();
    FillFilterLists();
    firstFill_ = true;
    // cmdAdvs_Click toggles by caption, so setting "Hide Advs" first makes the call hide the page
    // and leave "Show Advs" on the button, whatever the caption was.
    cmdAdvs_->setText(kHideAdvs);
    cmdAdvs_Click();
    ctlSplitterEx1_->AttachObjects(grdMF_, Picture1_, true);
    ctlSplitterEx1_->setTileMode(1);
    grdMFPlan_->hide();
    funds::ScaleToScreen(*this);
    // It opens no larger than the room its workspace gives, its caption and frame included;
    // the grids and the panel follow the window's size.
    if (const QMdiArea* area = forms::FormRegistry::MdiArea();
        area != nullptr && subWindow() == nullptr) {
        resize(size().boundedTo(forms::FormRegistry::WorkspaceRoom().size() -
                                forms::CaptionAndFrame(*this)));
    }
}

// The grids take the window below the selection frame; the plan grid is as high as the
// window less the frame and 300 twips.
void frmMFView::PlaceGrids() {
    // The frame's height as scaled to the screen, so that the grids start below it on any.
    const int frame = static_cast<int>(forms::Twips::fromPx(frmSchemeScelect_->height()));
    // At the design size, with a frame of 1110 in a window of 15315 by 8760, the top is 1170, the
    // height 8760 - 1110 - 300 = 7350 and the placed width 15195. The lower limits of 3000 and
    // 1500 keep the sizes positive in a very small window.
    const int top = frame + 60;
    const int width = std::max(3000, static_cast<int>(forms::Twips::fromPx(this->width())) - 60);
    const int height =
        std::max(1500, static_cast<int>(forms::Twips::fromPx(this->height())) - frame - 300);
    Place(ctlSplitterEx1_, 60, top, width - 60, height);
    // The plan grid takes the same rectangle as the splitter; only one of the two views is meant
    // to be seen at a time.
    Place(grdMFPlan_, 60, top, width - 60, height);
    ctlSplitterEx1_->Refresh();
}

void frmMFView::resizeEvent(QResizeEvent* event) {
    forms::VbForm::resizeEvent(event);
    // Sizes set before loading are ignored, since Load places the grids itself.
    if (isLoaded()) {
        PlaceGrids();
    }
}

// Acts on two events and passes them all to the base class, whose answer is returned, so nothing
// is swallowed here.
bool frmMFView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1_ && event->type() == QEvent::Resize) {
        Picture1_Resize();
    } else if (watched == grdMF_->view()->viewport() && event->type() == QEvent::FocusOut) {
        unsetCursor();
    }
    return forms::VbForm::eventFilter(watched, event);
}

void frmMFView::Picture1_Resize() {
    const int width = Picture1_->width();
    // Heights are worked out anew from the design values each time, not from the labels' present
    // size. A label cut short in a small panel thus gets its full height back when the panel
    // grows.
    std::map<QString, int> heights;
    for (const PanelItem& item : PanelItems()) {
        heights[QString::fromLatin1(item.name)] =
            static_cast<int>(std::lround(Px(item.height) * forms::VerticalScale()));
    }
    for (const char* name : kResizeOrder) {
        if (auto* l = Picture1_->findChild<QLabel*>(QString::fromLatin1(name))) {
            // A text reaching past the panel's foot ends there; the panel shows no more of it.
            const int room = std::max(0, Picture1_->height() - l->y());
            l->resize(width, std::min(heights[l->objectName()], room));
        }
    }
    // Only the width follows the panel; the page keeps its height.
    wbMFAdds_->resize(width, wbMFAdds_->height());
}

// Sets up the scheme grid's columns, then the fields of its table, and opens the table once its
// fields are complete. A failure is shown as a message and does not leave this method, so Load
// goes on.
void frmMFView::PrepareMemoryData() {
    try {
        grdMF_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
        grid::GridAppearance look;
        look.background = style::SystemColour(12);
        grdMF_->setAppearance(look);
        // A fund house and a scheme name show whole on every screen, in the theme's text.
        grdMF_->setSpareWidthShared(true);
        for (const SchemeField& f : SchemeFields()) {
            GridColumn c;
            c.name = c.caption = c.fieldName = QString::fromLatin1(f.name);
            c.width = f.width;
            c.alignment = (f.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            c.visible = f.shown;
            c.textColour = f.colour.isValid() ? f.colour : style::SystemColour(14);
            grdMF_->addColumn(c);
        }
        MemTable& t = grdMF_->table();
        // The table has one field more than the grid has columns. "Start Date" is not in
        // SchemeFields, so the search ends without a match and it gets the size 30; the others
        // take their size from there.
        for (const char* field : {"Fund House", "Scheme Name", "Plan", "Start Date", "NAV",
                                  "NAV Date", "Purchase Price", "Sale Price", "Cut-off Time",
                                  "Min. Amount", "Incr. Amount", "InstrNo"}) {
            const auto& all = SchemeFields();
            const auto it = std::find_if(all.begin(), all.end(), [&](const SchemeField& f) {
                return QLatin1String(f.name) == QLatin1String(field);
            });
            t.addField(QString::fromLatin1(field), FieldKind::Text,
                       it != all.end() ? it->size : 30);
        }
        // The name is drawn blue, as it is what the user clicks to see the plans;
        // grdMF_OnMouseDown shows the hand over the same column.
        const int name = grdMF_->columnByField(QStringLiteral("Scheme Name"));
        GridColumn c = grdMF_->column(name);
        c.textColour = QColor(0, 0, 255);
        grdMF_->setColumn(name, c);
        t.open();
        t.setKeyField(QStringLiteral("Scheme Name"));
    } catch (...) {
        prompt::MsgBox(QStringLiteral("Prepare Memory Data: ") +
                       err::FromCurrentException().description);
    }
}

// Builds the plan grid and its table from kPlanFields. The alignment and the locks are set
// afterwards by field name, so the columns have to exist by then.
void frmMFView::PrepareMemoryPlanData() {
    try {
        grdMFPlan_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
        const QFontMetrics metrics(grdMFPlan_->font());
        for (const PlanField& f : kPlanFields) {
            GridColumn c;
            c.name = c.caption = c.fieldName = QString::fromLatin1(f.name);
            // Never narrower than the caption.
            c.width = std::max(f.width, metrics.horizontalAdvance(c.caption) + 14);
            c.visible = f.shown;
            grdMFPlan_->addColumn(c);
        }
        MemTable& t = grdMFPlan_->table();
        for (const PlanField& f : kPlanFields) {
            t.addField(QString::fromLatin1(f.name), f.kind, f.size);
        }
        t.open();
        t.setKeyField(QStringLiteral("InstrNo"));
        // Prices and dates are stored as text, so they would stand on the left without this.
        for (const char* field : {"NAV", "NAV Change", "NAV Date"}) {
            const int i = grdMFPlan_->columnByField(QString::fromLatin1(field));
            GridColumn c = grdMFPlan_->column(i);
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            grdMFPlan_->setColumn(i, c);
        }
        for (const char* field : kPlanLocked) {
            const int i = grdMFPlan_->columnByField(QString::fromLatin1(field));
            GridColumn c = grdMFPlan_->column(i);
            c.disableCustomizing = true;
            c.visible = false;
            grdMFPlan_->setColumn(i, c);
        }
    } catch (...) {
        prompt::MsgBox(QStringLiteral("Prepare Memory grdMFPlan Data: ") +
                       err::FromCurrentException().description);
    }
}

// Returns the distinct values in their first order and spelling, comparing without regard to case,
// and keeps the lower bound of the input. Bounds 0 to 3 with "", "Debt", "DEBT" and "Equity" give
// 0 to 2 with "", "Debt" and "Equity". The ticket's folio lists use it as well as the filters
// here.
vb::Array<QString> frmMFView::UniqueValues(const vb::Array<QString>& OrigArray) {
    std::vector<QString> taken;
    QHash<QString, bool> seen;
    for (const QString& value : OrigArray) {
        const QString key = value.toCaseFolded();
        if (!seen.contains(key)) {
            seen.insert(key, true);
            taken.push_back(value);
        }
    }
    vb::Array<QString> result(OrigArray.LBound(),
                              OrigArray.LBound() + static_cast<int>(taken.size()) - 1);
    int i = OrigArray.LBound();
    for (QString& value : taken) {
        result(i++) = std::move(value);
    }
    return result;
}

// No member changes, but the shared display list does, for every window that reads it. Positions
// and schemes taken from the list before this call should not be used with the list after it. The
// exchange is always the one now chosen in cmbExch_.
void frmMFView::RebuildDisplayList(const QString& c, const QString& s, const QString& f) const {
    if (chkRec_->Value() == 1) {
        CMFCollection::GetDisplayList(c, s, f, cmbExch_->Text());
    } else {
        CMFCollection::GetDisplayList_Rec(c, s, f, cmbExch_->Text());
    }
}

void frmMFView::FillFilterLists() {
    try {
        cmbCategory_->Clear();
        cmbSubCategory_->Clear();
        cmbFundName_->Clear();
        // The three sets of values are taken before any list is filled or chosen, because
        // cmbCategory_Click rebuilds the display list they are read from. The exchange list is
        // refilled last, so this rebuild still goes by the exchange chosen before.
        RebuildDisplayList(kAll, kAll, kAll);
        const CMFCollection& shown = *refdata::MFDisplayList();
        const vb::Array<QString> categories = Distinct(shown, &CMF::SchemeCategory);
        const vb::Array<QString> subCategories = Distinct(shown, &CMF::SubCatogory);
        const vb::Array<QString> houses = Distinct(shown, &CMF::AmcName);
        cmbCategory_->AddItem(kAll);
        FillList(*cmbCategory_, categories);
        cmbCategory_->setListIndex(0);
        FillList(*cmbSubCategory_, subCategories);
        cmbSubCategory_->setListIndex(0);
        cmbFundName_->AddItem(kAll);
        FillList(*cmbFundName_, houses);
        cmbFundName_->setListIndex(0);
        cmbExch_->Clear();
        const vb::Array<QString>& exchanges = mdlLineReader::MFExchangeList();
        // The first slot of the exchange array is passed over.
        for (int i = exchanges.LBound() + 1; i <= exchanges.UBound(); ++i) {
            cmbExch_->AddItem(exchanges(i));
        }
        // With no exchanges there is no entry to choose, so the list stays empty and without a
        // choice.
        if (cmbExch_->ListCount() > 0) {
            cmbExch_->setListIndex(0);
        }
    } catch (...) {
        prompt::MsgBox(QStringLiteral("Me ") + err::FromCurrentException().description);
    }
}

void frmMFView::cmbCategory_Click() {
    // A refill may have narrowed the display list to one house or category, so it is widened again
    // before the sub-categories are collected. Otherwise some would be missing from the list.
    RebuildDisplayList(kAll, kAll, kAll);
    cmbSubCategory_->Clear();
    cmbSubCategory_->AddItem(kAll);
    const QString category = cmbCategory_->Text();
    if (category != kAll) {
        const CMFCollection& shown = *refdata::MFDisplayList();
        vb::Array<QString> values(0, 0);
        std::vector<QString> picked;
        for (const auto& scheme : shown) {
            if (scheme->SchemeCategory == category) {
                picked.push_back(scheme->SubCatogory);
            }
        }
        // Slot 0 stays blank as in Distinct. With "Liquid", "Gilt" and "liquid" found in the
        // category, the list ends as All, Liquid, Gilt. A category without schemes leaves just
        // All.
        values.ReDim(0, static_cast<int>(picked.size()));
        for (size_t i = 0; i < picked.size(); ++i) {
            values(static_cast<int>(i) + 1) = picked[i];
        }
        FillList(*cmbSubCategory_, UniqueValues(values));
    }
    cmbSubCategory_->setListIndex(0);
}

void frmMFView::cmbExch_Click() {
    CMFCollection::GetDisplayList_Rec(kAll, kAll, kAll, cmbExch_->Text());
    cmbFundName_->Clear();
    FillList(*cmbFundName_, Distinct(*refdata::MFDisplayList(), &CMF::AmcName));
    // An exchange may have no schemes, and then there is no house to choose.
    if (cmbFundName_->ListCount() > 0) {
        cmbFundName_->setListIndex(0);
    }
}

// Writes the schemes that pass the filters into one of the two grids; the flag picks both the
// table and the matching row writer. It removes no rows, so callers prepare the grid first:
// cmdGo_Click and cmdHome_Click do so through Refill, and ShowNavWatch by itself.
void frmMFView::PopulateGridData(const QString& catg, const QString& subCatg, const QString& fund,
                                 bool flgMFGrid) {
    ensureLoaded();
    RebuildDisplayList(catg, subCatg, fund);
    const CMFCollection& shown = *refdata::MFDisplayList();
    MemTable& target = flgMFGrid ? grdMF_->table() : grdMFPlan_->table();
    int32_t index = 1;
    for (const auto& scheme : shown) {
        if (flgMFGrid) {
            RandomAddRowsToGridDataSet(target, *scheme, index);
        } else {
            RandomAddRowsToGridDataSet1(target, *scheme, index);
        }
        ++index;
    }
    // The advert page is asked for once, half a second after the first fill, so that the grid does
    // not wait for it. Later fills find firstFill_ false and leave the timer alone.
    if (firstFill_) {
        Timer1_->setInterval(500);
        Timer1_->setEnabled(true);
        firstFill_ = false;
    }
}

// Keeps one row for each scheme name: a name already in the table is edited, not added. A scheme
// with three plans thus gives a single row with the values of the last one in the list. The
// position passed in is not used.
void frmMFView::RandomAddRowsToGridDataSet(MemTable& data, const CMF& lMF, int32_t) {
    if (data.locate(QStringLiteral("Scheme Name"), lMF.SchemeName)) {
        data.edit();
    } else {
        data.append();
    }
    const QString blank = QStringLiteral(" ");
    auto set = [&](const char* field, const QString& value) {
        data.setFieldByName(QString::fromLatin1(field), value);
    };
    set("Fund House", lMF.AmcName);
    set("Scheme Name", lMF.SchemeName);
    set("Plan", QStringLiteral("P"));
    set("Start Date", lMF.SchemeIncepDate);
    set("NAV", lMF.NAV > 0 ? Number(lMF.NAV) : blank);
    set("NAV Date", lMF.NAVDate);
    set("Purchase Price", Number(lMF.PurchasePrice));
    set("Sale Price", Number(lMF.RedemtionPrice));
    set("Cut-off Time", lMF.CutoffTime);
    set("Min. Amount",
        lMF.MinSubscriptionAmount() > 0 ? Number(lMF.MinSubscriptionAmount()) : blank);
    set("Incr. Amount", lMF.IncrementalAmount >= 1 ? Number(lMF.IncrementalAmount) : blank);
    set("InstrNo", Number(lMF.UIIndex));
    // append or edit only opens the row; its values are stored with this post.
    data.post();
}

// Adds a row for each plan, without looking for an earlier one, so the table must be emptied
// beforehand. InstrNo holds the scheme's unique symbol here, not UIIndex as in the scheme grid,
// since grdMFPlan_OnDblClick finds the scheme again by it. A symbol "ABC" of series "X" shows as
// "ABC (X)". A NAV of 0 or less becomes a blank, which the double click later refuses.
void frmMFView::RandomAddRowsToGridDataSet1(MemTable& data, const CMF& lMF, int32_t) {
    data.append();
    const QString blank = QStringLiteral(" ");
    auto set = [&](const char* field, const QVariant& value) {
        data.setFieldByName(QString::fromLatin1(field), value);
    };
    set("Scheme Name", lMF.SchemeName.trimmed());
    set("Scheme Plan", lMF.SchemePlan.trimmed());
    set("Exchange", lMF.Exchange.trimmed());
    set("Symbol", lMF.symbol.isEmpty()
                      ? blank
                      : lMF.symbol.trimmed() + QStringLiteral(" (") + lMF.series + u')');
    set("NAV", lMF.NAV > 0 ? Number(lMF.NAV) : blank);
    set("NAV Date", lMF.NAVDate);
    set("Ranking", lMF.SRD_Scheme_CPR_Ranking);
    set("Type", lMF.SchemeType);
    set("Returns in %", lMF.SRD_Catagory_Return);
    set("NFO", lMF.IsNFO ? QStringLiteral("Yes") : QStringLiteral("No"));
    set("Cut-off Time", lMF.CutoffTime);
    set("InstrNo", lMF.PelkUniquesymbol.trimmed());
    set("Fund House", lMF.AmcName.trimmed());
    set("Minimum Amount", Number(lMF.MinSubscriptionAmount()));
    set("Incremental Amount", Number(lMF.IncrementalAmount));
    set("NAV High", Number(lMF.m52WeekHigh));
    set("NAV Low", Number(lMF.m52WeekLow));
    set("Fund Category", lMF.SchemeCategory.trimmed());
    // A load that is not a number shows an empty cell in the numeric column.
    set("Entry Load", vb::IsNumeric(lMF.EntryLoad) ? QVariant(lMF.EntryLoad) : QVariant());
    set("Exit Load", lMF.ExitLoad);
    set("Research URL", lMF.ReserchURL.trimmed());
    set("Portfolio URL", lMF.ProtfolioUrl.trimmed());
    set("NAV Change", Number(lMF.ChangeinNAV));
    set("PAN Req Amt", Number(lMF.PANReqAmount()));
    data.post();
}

// Customizing, filtering and transacting work on the plan grid, so their buttons close with it.
// The adverts button opens after Display and closes after Home.
void frmMFView::ShowSchemeView(bool adverts) {
    grdMFPlan_->hide();
    grdMF_->show();
    Picture1_->show();
    ctlSplitterEx1_->Refresh();
    for (QPushButton* b : {cmdFilter_, cmdCustomize_, cmdTransact_, cmdHome_}) {
        b->setEnabled(false);
    }
    cmdAdvs_->setEnabled(adverts);
}

void frmMFView::ShowPlanView() {
    grdMF_->hide();
    Picture1_->hide();
    grdMFPlan_->show();
    // Both views share one rectangle, so the plan grid is brought to the front.
    grdMFPlan_->raise();
    for (QPushButton* b : {cmdFilter_, cmdCustomize_, cmdHome_}) {
        b->setEnabled(true);
    }
    // An investor's own login gets no Transact button.
    cmdTransact_->setEnabled(!Investor());
    cmdAdvs_->setEnabled(false);
}

// One refill of a grid, its display held for the whole of it.
void frmMFView::Refill(MFViewGrid& g, bool schemeWise) {
    // The destructor ends the grid's update on every way out, an exception from the fill included;
    // a grid left suspended would stop showing changes. The object needs its name: an unnamed one
    // would be destroyed at once, before the fill.
    struct After {
        MFViewGrid& grid;
        ~After() { AfterGridUpdate(grid); }
    };
    BeforeGridUpdate(g);
    const After after{g};
    PopulateGridData(cmbCategory_->Text(), cmbSubCategory_->Text(), cmbFundName_->Text(),
                     schemeWise);
}

// Fills the grid first and shows it afterwards, so a refill that fails leaves the view as it was.
void frmMFView::cmdGo_Click() {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFView.cmdGo_Click"), [&] {
        const bool schemeWise = optScheme_->isChecked();
        Refill(schemeWise ? *grdMF_ : *grdMFPlan_, schemeWise);
        if (schemeWise) {
            ShowSchemeView(true);
        } else {
            ShowPlanView();
        }
    });
}

void frmMFView::ChooseView(bool planWise) {
    (planWise ? optPlan_ : optScheme_)->setChecked(true);
    // setChecked sends no clicked signal, so the refill has to be called here.
    cmdGo_Click();
}

// Goes back to the scheme grid with the filters as they stand, whichever of the two option buttons
// is checked.
void frmMFView::cmdHome_Click() {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFView.cmdHome_Click"), [&] {
        Refill(*grdMF_, true);
        ShowSchemeView(false);
    });
}

// The lists come first, because the refill reads its filters from them and they have just gone
// back to their first entries.
void frmMFView::chkRec_Click() {
    FillFilterLists();
    cmdGo_Click();
}

void frmMFView::cmdTransact_Click() {
    // The pointer has left the grid by the time this button is pressed, so the last point stored
    // over the grid is the one tested.
    grdMFPlan_OnDblClick();
}

void frmMFView::cmdAdvs_Click() {
    // The caption names what the next click will do, so "Hide Advs" means the page is showing.
    // Load and ResetFilters rely on this to bring the page to a known state.
    if (cmdAdvs_->text() == kHideAdvs) {
        cmdAdvs_->setText(kShowAdvs);
        wbMFAdds_->hide();
    } else {
        cmdAdvs_->setText(kHideAdvs);
        wbMFAdds_->show();
        wbMFAdds_->raise();
    }
}

void frmMFView::cmdFilter_Click() {
    // The caption is the state here as well: "Show Filter" means the filter is off and this click
    // turns it on.
    const bool on = cmdFilter_->text() == kShowFilter;
    grdMFPlan_->setFilterActive(on);
    cmdFilter_->setText(on ? kHideFilter : kShowFilter);
    grdMFPlan_->table().refresh();
}

void frmMFView::cmdcustomize_Click() {
    grdMFPlan_->showCustomizeWindow();
}

void frmMFView::grdMF_OnMouseMove(int x, int y) {
    // Kept for grdMF_OnClick, which is given no position.
    schemePointer_ = QPoint(x, y);
}

void frmMFView::grdMFPlan_OnMouseMove(int x, int y) {
    // For an investor's login the point is not updated, so grdMFPlan_OnDblClick tests whatever it
    // held before.
    if (!Investor()) {
        planPointer_ = QPoint(x, y);
    }
}

// Shows the hand while a scheme name is pressed. grdMF_OnClick takes it away again, and
// eventFilter does so when the focus leaves the grid before a click arrives.
void frmMFView::grdMF_OnMouseDown(int x, int y) {
    try {
        if (grdMF_->table().recordCount() == 0) {
            return;
        }
        const QPoint at(x, y);
        const int column = grdMF_->columnAt(at);
        if (grdMF_->rowAt(at) < 0 || column < 0) {
            return;
        }
        if (column == grdMF_->columnByField(QStringLiteral("Scheme Name"))) {
            setCursor(Qt::PointingHandCursor);
        } else {
            unsetCursor();
        }
    } catch (...) {
        prompt::MsgBox(err::FromCurrentException().description);
    }
}

// Lists the plans of the clicked scheme in the plan grid and switches to it. The stored point only
// tells whether a cell was hit; the scheme itself is read from the table's current row.
void frmMFView::grdMF_OnClick() {
    try {
        unsetCursor();
        if (grdMF_->rowAt(schemePointer_) < 0 || grdMF_->columnAt(schemePointer_) < 0) {
            return;
        }
        // The filters are opened so that all plans of the scheme are found, even those outside the
        // chosen sub-category. The exchange still applies.
        RebuildDisplayList(kAll, kAll, kAll);
        const MemTable& schemes = grdMF_->table();
        const QString name = schemes.fieldByName(QStringLiteral("Scheme Name")).toString();
        const QString house = schemes.fieldByName(QStringLiteral("Fund House")).toString();
        MemTable& plans = grdMFPlan_->table();
        plans.close();
        plans.open();
        {
            // The braces end the hold before refresh and first run, and end it too if adding a row
            // throws.
            MemTable::UpdateGuard hold(plans);
            int32_t index = 1;
            for (const auto& scheme : *refdata::MFDisplayList()) {
                if (scheme->SchemeName == name) {
                    RandomAddRowsToGridDataSet1(plans, *scheme, index);
                }
                ++index;
            }
        }
        plans.refresh();
        plans.first();
        // The house filter is moved to the scheme's house, so a later Display stays with it. A
        // house missing from the list leaves the filter as it is.
        const int at = cmbFundName_->findText(house, Qt::MatchExactly);
        if (at >= 0) {
            cmbFundName_->setListIndex(at);
        }
        // Only marks the option; the plan grid keeps the one scheme's plans filled in above and is
        // not refilled.
        optPlan_->setChecked(true);
        ShowPlanView();
    } catch (...) {
        prompt::MsgBox(err::FromCurrentException().description);
    }
}

// Turns the current plan row into the program's selected scheme and opens the orders window for
// it. The point must lie on a cell, but the values come from the current record.
void frmMFView::grdMFPlan_OnDblClick() {
    err::Guard(QStringLiteral("frmMFView.grdMFPlan_OnDblClick"), [&] {
        if (grdMFPlan_->rowAt(planPointer_) < 0 || grdMFPlan_->columnAt(planPointer_) < 0) {
            return;
        }
        const MemTable& t = grdMFPlan_->table();
        auto field = [&](const char* name) {
            return t.fieldByName(QString::fromLatin1(name)).toString();
        };
        // The selection is written before the checks below, so a plan that is then refused has
        // still replaced the one chosen earlier. FNAME is also what the ticket's search for switch
        // and STP targets goes by.
        funds::SelectedSchemeValues& s = funds::SelectedScheme();
        s.Exchange = field("Exchange");
        s.NAV = field("NAV");
        s.Ranking = field("Ranking");
        s.Type = field("Type");
        s.Category = field("Fund Category");
        s.SchemeName = field("Scheme Name");
        s.Plan = field("Scheme Plan");
        s.PANReqAmount = field("PAN Req Amt");
        FNAME = field("Fund House");
        funds::SelectedSchemeSymbol() = field("InstrNo");
        // RandomAddRowsToGridDataSet1 writes a single space for a NAV of 0 or less, so the text is
        // trimmed before the test.
        if (s.NAV.trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Sorry.. Transaction not allowed since NAV is empty"));
            return;
        }
        // The position belongs to the display list as it is at this moment and must be used before
        // any rebuild. Without a scheme there, an error is raised for the guard to take.
        const int16_t position = funds::frmMFTxns::GetMFNum(funds::SelectedSchemeSymbol());
        const auto scheme = refdata::MFDisplayList()->Item(position);
        if (!scheme) {
            err::Raise(err::kObjectRequired);
        }
        // One permitted kind of transaction is enough to go on; the plan is refused only when all
        // seven are off.
        if (!(scheme->IsPurchaseAvailable || scheme->IsAddPurchaseAvailable ||
              scheme->IsRedeemAvailable || scheme->IsSIPAvailable || scheme->IsSwitchAvailable ||
              scheme->IsSTPAvailable || scheme->IsSWPAvailable)) {
            prompt::MsgBox(QStringLiteral("Sorry.. No Transaction allowed for this Scheme"));
            return;
        }
        forms::FormRegistry::Get<frmFundOrders>().OpenForScheme(scheme->AmcName, scheme->SchemeName,
                                                                scheme->SchemePlan);
    });
}

void frmMFView::GridKeyPress(int16_t& key) {
    if (key == kEscape) {
        // Setting the key to 0 marks it as used, so that the Escape is not handled a second time.
        key = 0;
        CloseSteps();
    }
}

// Catches Escape for keys that reach the form and not one of the grids, with the same steps.
void frmMFView::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        keyAscii = 0;
        CloseSteps();
    }
}

// Puts the filters on their first entries and hides the advert page. A list without entries has
// nothing to choose and is passed over. The grids are not refilled, so their rows stay until the
// next Display.
void frmMFView::ResetFilters() {
    for (forms::VbComboBox* list : {cmbFundName_, cmbCategory_, cmbSubCategory_}) {
        if (list->ListCount() > 0) {
            list->setListIndex(0);
        }
    }
    cmdAdvs_->setText(kHideAdvs);
    cmdAdvs_Click();
}

// The window is hidden, not unloaded, so its grids and tables are still there when it is shown
// again.
void frmMFView::CloseSteps() {
    ResetFilters();
    Hide();
}

void frmMFView::QueryUnload(bool& /*cancel*/, forms::UnloadMode) {
    // While the program is quitting the reset is left out, as the filters will not be seen again.
    if (!forms::FormRegistry::Quitting()) {
        ResetFilters();
    }
}

void frmMFView::Timer1_Timer() {
    // Stopped first, so that the page is loaded once and not at every interval. Without an address
    // the browser is left as it is.
    Timer1_->setEnabled(false);
    const QString url = funds::MFNewsPageURL();
    if (!url.isEmpty()) {
        wbMFAdds_->Navigate(url);
    }
}

namespace funds {

// Gives an empty text when the registry has no such value, which Timer1_Timer takes as nothing to
// load. Spaces around the address are removed.
QString MFNewsPageURL() {
    const std::optional<std::string> text = platform::ReadRegistryText(
        platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "MFNewsURL");
    return text ? QString::fromStdString(*text).trimmed() : QString();
}

// Returns the position, counted from 1, of the scheme with exactly this symbol in the current
// display list, or 9999 when it is not found. Two schemes with one symbol give the first. The
// position is out of date after the next rebuild of the list.
int16_t frmMFTxns::GetMFNum(const QString& symbol) {
    const CMFCollection& list = *refdata::MFDisplayList();
    // The result is 16 bits wide and can reach 32767 at most, so the search stops at 32766 and the
    // cast below never loses digits.
    const int32_t count = std::min<int32_t>(list.Count(), 32766);
    for (int32_t i = 1; i <= count; ++i) {
        if (list.Item(i)->PelkUniquesymbol == symbol) {
            return static_cast<int16_t>(i);
        }
    }
    return 9999;
}

}  // namespace funds
