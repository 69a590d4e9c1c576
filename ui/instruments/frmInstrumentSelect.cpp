/*
 * Runs the instrument search window: the user picks an exchange, a product and in some set-ups a
 * sector, then types into one of three text boxes, and the matching rows fill a grid with tick
 * boxes. Each change of text either searches again or, when the box is blank, empties the grid.
 * What happens to the ticked rows depends on flags and a caller name in the shared Modes() and
 * Globals() records, not on arguments. PrepareCall should therefore run before the window is
 * shown: showing it runs Form_Activate, which reads that state, and hiding it runs
 * Form_Deactivate, which clears part of it. Many steps run in an Attempt of their own, so one
 * failing step does not stop the next.
 */
#include "instruments/frmInstrumentSelect.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <exception>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/TwipColumns.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbArray.h"
#include "core/vb/VbString.h"
#include "instruments/DetailsPicker.h"
#include "instruments/SearchGlobals.h"
#include "pelk/controls/quote_grid.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"
#include "watch/frmMwNavigatiion.h"
#include "widgets/grid/FlexGrid.h"
#include "widgets/style/Glyphs.h"

using session::Edition;

using instruments::Globals;
using instruments::kTickColumn;
using instruments::kTicked;
using instruments::kUniqueColumn;
using instruments::kUnticked;
using instruments::Modes;

namespace pelkui_instruments {

void RegisterFrmInstrumentSelect() {
    modules::RegisterWindow<frmInstrumentSelect>(QStringLiteral("frmInstrumentSelect"));
}

}  // namespace pelkui_instruments

namespace {

// The caption also acts as state: Form_Activate compares it with two other texts to decide which
// controls are usable, and addtoMw puts this one back after an add.
const QString kSearchCaption = QStringLiteral("Instruments Search");

constexpr const char* kFormName = "frmInstrumentSelect";

const refdata::DisplayNameSet& Names() {
    return refdata::MarketDisplayNames();
}

// A step that may fail: the failure is passed over and the next step runs.
template <typename Fn>
void Attempt(Fn&& fn) noexcept {
    // A failure skips the rest of the same lambda, so steps that must not depend on each other
    // need separate Attempt calls. Because the function is noexcept, an exception that got past
    // the guard would end the program.
    err::GuardSilent(QStringLiteral("frmInstrumentSelect.Attempt"), [&] { fn(); });
}

// A market or product is picked where the list holds it; one it does not (a user without that
// market, a price graph with no product picked yet) leaves the list as it is.
void SelectIfListed(forms::VbComboBox& box, const QString& text) {
    if (box.TakesText(text)) {
        box.setText(text);
    }
}

// The four values are converted one by one, so a right edge is the rounded left plus the rounded
// width and can lie a pixel away from the rounded sum.
QRect TwipRect(int left, int top, int width, int height) {
    using forms::Twips::toPx;
    return {toPx(left), toPx(top), toPx(width), toPx(height)};
}

// The symbol with "&" doubled; a derivative's product moves behind the rest.
QString WatchSymbol(const QString& listed) {
    // For example "OPTSTK-M&M 100" first becomes "OPTSTK-M&&M 100" and then "M&&M 100-OPTSTK". A
    // product that is not in the list below, such as "OPTCUR-", keeps its place in front.
    QString symbol = listed;
    symbol.replace(QLatin1Char('&'), QStringLiteral("&&"));
    static const QStringList kMoved = {"FUTIDX-", "OPTIDX-", "OPTSTK-", "FUTSTK-",
                                       "FUTCUR-", "FUTCOM-", "FUTIRD-"};
    // Seven characters are compared so that the hyphen must be there too; the part put at the end
    // is only the six letters, behind a new hyphen.
    if (kMoved.contains(symbol.left(7))) {
        symbol = symbol.mid(7) + QLatin1Char('-') + symbol.left(6);
    }
    return symbol;
}

// Codes that the text box turns into characters even when the key-down filter drops them
// (digits, the punctuation keys, the keypad's operators).
bool CharacterKey(int16_t key) {
    return (key >= 48 && key <= 57) || (key >= 186 && key <= 192) || (key >= 219 && key <= 222);
}

}  // namespace

frmInstrumentSelect::frmInstrumentSelect() : forms::VbForm(QString::fromLatin1(kFormName)) {
    setCaption(kSearchCaption);
    // Key preview lets the window see keys before the focused control does, which KeyDown needs to
    // catch Enter and Escape wherever the focus is.
    setKeyPreview(true);
    // A framed window of the workspace: its caption and close box show with or without a
    // window manager.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setClosesOnEscape(true);
    setFont(style::MapFont(QStringLiteral("Arial"), 9.75));
    const QFont small = style::MapFont(QStringLiteral("Arial"), 8.25);
    const QFont bold = style::MapFont(QStringLiteral("Arial"), 9, true);

    // The three builders below give each control this window as its Qt parent, which deletes it
    // later, so the members can stay plain pointers.
    const auto combo = [&](const char* name, QRect rect) {
        auto* c = new forms::VbComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setDropDownList(true);
        c->setFont(small);
        c->setGeometry(rect);
        // A narrow arrow, so that the design's widths show "EQUITY" and "FUTIDX" whole.
        c->setStyleSheet(
            QStringLiteral("QComboBox { padding-left: 3px; }"
                           "QComboBox::drop-down { width: 14px; }"));
        return c;
    };
    const auto box = [&](const char* name, QRect rect) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(rect);
        return e;
    };
    const auto button = [&](const QString& text, const char* name, QRect rect) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(small);
        b->setGeometry(rect);
        // In a Qt dialog an auto-default button answers Enter itself; with that off, Enter is left
        // to KeyDown.
        b->setAutoDefault(false);
        return b;
    };
    searchType_ = combo("SearchType", TwipRect(2640, 4800, 1815, 330));
    cmbExch_ = combo("cmbExch", TwipRect(120, 360, 1065, 330));
    cmbEq_ = combo("cmbEq", TwipRect(1200, 360, 915, 330));
    cmbSec_ = combo("cmbSec", TwipRect(2160, 360, 915, 330));
    edtsymb_ = box("edtsymb", TwipRect(3135, 360, 3435, 360));
    edtCompany_ = box("edtCompany", TwipRect(6630, 360, 2325, 360));
    edtExchangeSymbol_ = box("edtExchangeSymbol", TwipRect(8970, 360, 2565, 360));
    // The ampersand makes Alt+A press this button. That matters because its top, at 4590 twips,
    // lies below the window's fixed height of 4470.
    cmdApply_ = button(QStringLiteral("Insert &All"), "cmdApply", TwipRect(1650, 4590, 1710, 345));

    grid_ = new grid::FlexGrid(this);
    grid_->setObjectName(QStringLiteral("grdInstrulist"));
    // Its first 13 columns follow the screen in whole twips, as the search lays them out.
    grid_->setProperty(forms::kTwipColumnsProperty, 13);
    grid_->setGeometry(TwipRect(120, 720, 11385, 3255));
    grid_->setFont(small);
    grid_->setCols(instruments::kResultColumns);
    // Row 0 is the heading and results start at row 1, so a result's grid row is its index plus
    // one throughout this class. Two rows means a heading and one blank row.
    grid_->setRows(2);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    // Qt's view does not take ownership of a column delegate, which is why the grid is passed to
    // its constructor.
    auto* glyphs = new style::GlyphDelegate(grid_);
    glyphs->setSymbolFont(QStringLiteral("Wingdings"));
    grid_->setItemDelegateForColumn(kTickColumn, glyphs);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->setDefaultSectionSize(forms::Twips::toPx(270));

    cmdInsert_ = button(QStringLiteral("&Insert"), "cmdInsert", TwipRect(7770, 4050, 1815, 345));
    cmdClose_ = button(QStringLiteral("&Close"), "cmdClose", TwipRect(9630, 4050, 1845, 345));
    // Stays off until Form_Activate finds a caller to insert for.
    cmdApply_->setEnabled(false);

    label1_ = new QLabel(QStringLiteral("Search By"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(TwipRect(1440, 4800, 855, 255));
    // The order is by index and not from left to right: "Sector" comes last but stands between
    // "Product" and "Symbol". placeSearchBoxes reaches the titles as label2_[2] and label2_[5], so
    // the order cannot be changed here alone.
    const char* titles[6] = {"Exch", "Product", "Symbol", "Company Name", "Exch Symbol", "Sector"};
    const int lefts[6] = {120, 1230, 3240, 6630, 9000, 2190};
    const int widths[6] = {735, 735, 855, 1575, 1215, 735};
    for (int i = 0; i < 6; ++i) {
        label2_[i] = new QLabel(QString::fromLatin1(titles[i]), this);
        label2_[i]->setObjectName(QStringLiteral("Label2"));
        // All six titles share one object name; this number tells them apart.
        label2_[i]->setProperty("Index", i);
        label2_[i]->setFont(bold);
        QRect rect = TwipRect(lefts[i], 120, widths[i], 255);
        // The substituted font may be wider than the design's: a title is never cut.
        rect.setWidth(std::max(rect.width(), label2_[i]->sizeHint().width()));
        label2_[i]->setGeometry(rect);
        label2_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // The client area: the last row of controls lies below it and is reached by its keys.
    setFixedSize(forms::Twips::toPx(11550), forms::Twips::toPx(4470));
    // Each call places its second control directly after its first, so the calls must follow the
    // chain from start to end.
    setTabOrder(searchType_, cmbExch_);
    setTabOrder(cmbExch_, cmbEq_);
    setTabOrder(cmbEq_, cmbSec_);
    setTabOrder(cmbSec_, edtsymb_);
    setTabOrder(edtsymb_, edtCompany_);
    setTabOrder(edtCompany_, edtExchangeSymbol_);
    setTabOrder(edtExchangeSymbol_, cmdApply_);
    setTabOrder(cmdApply_, cmdInsert_);
    setTabOrder(cmdInsert_, cmdClose_);
    setTabOrder(cmdClose_, grid_);

    cmbExch_->onClick([this] { cmbExch_Click(); });
    cmbEq_->onClick([this] { cmbEq_Click(); });
    cmbSec_->onClick([this] { cmbSec_Click(); });
    // textChanged also fires when code changes the text, so clearing a filled box elsewhere in
    // this class runs its handler and resets the grid. Clearing a box that is already empty fires
    // nothing, and callers that cleared the grid must then write the heading themselves.
    connect(edtsymb_, &QLineEdit::textChanged, this, [this] { edtsymb_Change(); });
    connect(edtCompany_, &QLineEdit::textChanged, this, [this] { edtCompany_Change(); });
    connect(edtExchangeSymbol_, &QLineEdit::textChanged, this,
            [this] { edtExchangeSymbol_Change(); });
    connect(cmdInsert_, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdApply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    onGotFocus(edtsymb_, [this] { Attempt([this] { edtsymb_GotFocus(); }); });
    onGotFocus(edtCompany_, [this] { Attempt([this] { edtCompany_GotFocus(); }); });
    onGotFocus(edtExchangeSymbol_, [this] { Attempt([this] { edtExchangeSymbol_GotFocus(); }); });
    onLostFocus(cmbEq_, [this] { cmbEq_LostFocus(); });
    onLostFocus(searchType_, [this] { Attempt([this] { SearchType_LostFocus(); }); });
    onKeyDown(edtsymb_, [this](int16_t& key, int16_t) { edtsymb_KeyDown(key); });
    onKeyPress(edtsymb_, [this](int16_t& key) { edtsymb_KeyPress(key); });
    grid_->events.MouseDown = [this](int button, int, int, int) {
        grdInstrulist_MouseDown(button);
    };
    grid_->events.MouseUp = [this](int, int, int, int) {
        Attempt([this] { grid_->setRow(grid_->Row()); });
    };
    grid_->events.Click = [this] { grdInstrulist_Click(); };
    grid_->events.DblClick = [this] { grdInstrulist_DblClick(); };
    grid_->events.KeyDown = [this](int16_t& key, int16_t) { grdInstrulist_KeyDown(key); };
    grid_->events.KeyPress = [this](int16_t& key) { grdInstrulist_KeyPress(key); };
}

// ---- mode members ------------------------------------------------------------------------

bool frmInstrumentSelect::directToList() const {
    // These accessors keep nothing in the window; they read and write the shared Modes() record. A
    // flag therefore stays set until some code clears it, as Form_Deactivate and cmdClose_Click do
    // for some of them.
    return Modes().DirectToList;
}
void frmInstrumentSelect::setDirectToList(bool on) {
    Modes().DirectToList = on;
}
bool frmInstrumentSelect::toPriceGraph() const {
    return Modes().GetSymbolToPriceGraph;
}
void frmInstrumentSelect::setToPriceGraph(bool on) {
    Modes().GetSymbolToPriceGraph = on;
}
bool frmInstrumentSelect::toBulk() const {
    return Modes().GetSymbolToBulk;
}
void frmInstrumentSelect::setToBulk(bool on) {
    Modes().GetSymbolToBulk = on;
}
bool frmInstrumentSelect::toDepth() const {
    return Modes().GetSymbolToDepth;
}
void frmInstrumentSelect::setToDepth(bool on) {
    Modes().GetSymbolToDepth = on;
}
bool frmInstrumentSelect::toNBDepth() const {
    return Modes().GetSymbolToNBDepth;
}
void frmInstrumentSelect::setToNBDepth(bool on) {
    Modes().GetSymbolToNBDepth = on;
}

frmMW* frmInstrumentSelect::currentWatch() const {
    // The result is null when the stored id does not lead to a market watch window, since the cast
    // also fails for another kind of window. Callers must test it before use.
    return dynamic_cast<frmMW*>(forms::FormRegistry::FromWindowId(Modes().CurrentMW));
}

// ---- load and set-up ----------------------------------------------------------------------

void frmInstrumentSelect::Load() {
    Attempt([this] { Move(2500, 2000); });
    // Initform has to come before the fitting steps, because fitResultColumns measures the
    // headings and column widths it sets. Scaling comes next, so that the overlap test and the
    // fitting work on the final sizes.
    Attempt([this] { Initform(); });
    Attempt([this] { forms::ScaleFormToScreen(*this); });
    Attempt([this] {
        // The combo boxes keep their height when a shorter screen moves the grid up: the grid
        // then starts below them.
        const int below = std::max(cmbExch_->geometry().bottom(), cmbEq_->geometry().bottom()) + 2;
        const QRect grid = grid_->geometry();
        if (grid.top() < below) {
            // The grid's lower edge stays where it was. With a top of 40, a bottom of 139 and a
            // new start at 51, the height becomes 139 - 51 + 1 = 89, and the bottom is again 139.
            grid_->setGeometry(grid.x(), below, grid.width(), grid.bottom() - below + 1);
        }
    });
    Attempt([this] { fitResultColumns(); });
}

// The columns left of the tick boxes show their headings whole, and the exchange symbol a
// twelve-character code (an ISIN); the window grows by what they widened, so that the tick
// column stays in view beside the vertical scroll bar.
void frmInstrumentSelect::fitResultColumns() {
    const QFontMetrics fm(grid_->font());
    constexpr int kExchangeSymbolColumn = 4;
    constexpr int kMargin = 12;  // the cell's text margins and its grid line
    int used = 0;
    for (int c = 0; c <= kTickColumn; ++c) {
        // A hidden column takes no room on screen, so it must be neither widened nor counted.
        if (grid_->isColumnHidden(c)) {
            continue;
        }
        // The tick column shows a mark and no heading text, so only the margin counts as its least
        // width.
        int text = c == kTickColumn ? 0 : fm.horizontalAdvance(columnHeadings_.value(c));
        if (c == kExchangeSymbolColumn) {
            text = std::max(text, fm.horizontalAdvance(QStringLiteral("INE000000A00")));
        }
        // Columns are only ever widened here. A heading 60 pixels wide needs 72: a column of 65
        // grows to 72, while one of 90 keeps its width and is counted as it is.
        if (text + kMargin > grid_->columnWidth(c)) {
            grid_->setColumnWidth(c, text + kMargin);
        }
        used += grid_->columnWidth(c);
    }
    // The frame on both sides and the vertical scroll bar take their room from the same width, so
    // they are added before comparing with the grid.
    used += 2 * grid_->frameWidth() +
            grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_);
    const int grow = used - grid_->width();
    if (grow <= 0) {
        return;
    }
    grid_->resize(grid_->width() + grow, grid_->height());
    // The controls along the right-hand side follow the grid's new edge: the last text box grows
    // by the same amount, and the two buttons move with it.
    edtExchangeSymbol_->resize(edtExchangeSymbol_->width() + grow, edtExchangeSymbol_->height());
    for (QPushButton* b : {cmdInsert_, cmdClose_}) {
        b->move(b->x() + grow, b->y());
    }
    setFixedSize(width() + grow, height());
}

void frmInstrumentSelect::Initform() {
    Attempt([this] {
        const int edition = session::CurrentEdition();
        // The position in this list is the column number, which other methods use as a plain
        // literal: 0 for the exchange, 1 for the product, 2 for the symbol, 5 for the series and 8
        // for the board. A heading cannot be moved without changing those reads and the order of
        // the result rows.
        columnHeadings_ = {"Exch",
                           "Product",
                           "Symbol",
                           "Company Name",
                           "Exch Symbol",
                           edition == Edition::Mbrtl   ? "Sector"
                           : edition == Edition::Ulvan ? "ScripGroup"
                                                       : "Series",
                           "UnqSymb",
                           kUnticked,
                           "Board",
                           "Deriv.Type",
                           "Strk.Price",
                           "Trade Code",
                           "Expiry Date"};
    });
    // The code tables are filled at log-on; nothing to do here when they are.
    Attempt([this] { mdlGenericCodes::AddExch(*cmbExch_); });
    Attempt([this] {
        searchType_->Clear();
        searchType_->AddItem(QStringLiteral("Symbol"));
        searchType_->AddItem(QStringLiteral("CompanyName"));
        searchType_->AddItem(QStringLiteral("Exch Symbol"));
        // SearchType_LostFocus compares the chosen text with "Symbol", so this wording is tested
        // as well as shown.
        searchType_->setText(QStringLiteral("Symbol"));
    });
    Attempt([this] {
        const bool four = session::IsEdition(Edition::Ulvan);
        // Widths are in twips, one for each heading. The unique symbol's column gets 0: the user
        // does not see it, yet its cells can still be read when rows are ticked, inserted or
        // checked for duplicates.
        const int widths[instruments::kResultColumns] = {
            1030, 900, four ? 3050 : 4080, 2800, 1180, four ? 1000 : 550, 0, 600, 1500, 1500, 1500,
            1500, 1500};
        for (int c = 0; c < instruments::kResultColumns; ++c) {
            grid_->setColWidth(c, widths[c]);
        }
        // Must follow the filling of columnHeadings_ above, from which it takes its texts.
        SetGridHeader();
        for (int c = 0; c <= 8; ++c) {
            grid_->setColAlignment(
                c, c == kTickColumn ? grid::FlexGrid::CenterCenter : grid::FlexGrid::LeftCenter);
        }
    });
    // The exchange is chosen before the product, because the product list is filled in
    // cmbExch_Click. "EQUITY" can only be selected once that list holds it.
    Attempt([this] { SelectIfListed(*cmbExch_, mdlEnum::GetExchangeName(0)); });
    Attempt([this] { SelectIfListed(*cmbEq_, QStringLiteral("EQUITY")); });
    Attempt([this] {
        edtExchangeSymbol_->clear();
        edtCompany_->clear();
        edtsymb_->clear();
    });
}

// Writes row 0 again, which is needed after every Clear() of the grid, since that empties the
// headings too. The tick heading goes back to unticked. The current cell is left in row 0, and the
// hand-over refuses that row, so code that wants a result selected calls selectFirstResult
// afterwards.
void frmInstrumentSelect::SetGridHeader() {
    grid_->setRedraw(false);
    for (int i = 0; i < instruments::kResultColumns; ++i) {
        if (i == kTickColumn) {
            grid_->setRow(0);
            grid_->setCol(kTickColumn);
            grid_->setCellFont(0, kTickColumn, QStringLiteral("Wingdings"), 14, false);
            grid_->setCellAlignment(0, kTickColumn, grid::FlexGrid::CenterCenter);
            grid_->setTextMatrix(0, kTickColumn, kUnticked);
        }
        grid_->setTextMatrix(0, i, columnHeadings_.value(i));
    }
    grid_->setRedraw(true);
}

// The old results belong to another exchange, so they go together with the symbol text. The
// product list is reloaded in a separate step and is refilled even if the clearing failed.
void frmInstrumentSelect::cmbExch_Click() {
    Attempt([this] {
        grid_->Clear();
        edtsymb_->clear();
        SetGridHeader();
    });
    Attempt([this] { mdlGenericCodes::AddProduct(*cmbEq_, *cmbExch_); });
    Attempt([this] {
        const QString x = cmbExch_->Text();
        // "IPO" is offered for the two equity exchanges only, and only where the setting allows
        // it. It is added after AddProduct has filled the list.
        if ((x == Names().NseEquity || x == Names().BseEquity) &&
            refdata::Settings().Enabled(refdata::Market::Ipo)) {
            cmbEq_->AddItem(QStringLiteral("IPO"));
        }
    });
}

// Empties the results for the new product and, in two editions with "EQUITY" chosen, refills the
// sector list. Otherwise the sector list keeps its entries.
void frmInstrumentSelect::cmbEq_Click() {
    Attempt([this] {
        grid_->Clear();
        edtsymb_->clear();
        SetGridHeader();
    });
    Attempt([this] {
        const int edition = session::CurrentEdition();
        if ((edition != Edition::Mbrtl && edition != Edition::Ulvan) ||
            cmbEq_->Text() != QLatin1String("EQUITY")) {
            return;
        }
        const QStringList sectors = instruments::SectorChoices();
        // Without sectors to offer, the method leaves before the list is cleared, so earlier
        // entries stay usable.
        if (sectors.isEmpty()) {
            return;
        }
        cmbSec_->Clear();
        cmbSec_->AddItem(QStringLiteral("ALL"));
        for (const QString& sector : sectors) {
            cmbSec_->AddItem(sector);
        }
        cmbSec_->setListIndex(0);
    });
}

// A new sector clears the grid but starts no search, and the same holds for a new exchange or
// product. The next search runs when the text of a box changes.
void frmInstrumentSelect::cmbSec_Click() {
    Attempt([this] {
        grid_->Clear();
        edtsymb_->clear();
        SetGridHeader();
    });
}

// ---- focus and keys of the boxes ----------------------------------------------------------

void frmInstrumentSelect::edtsymb_GotFocus() {
    // The other two boxes are cleared before the prefix is written. Clearing a filled box resets
    // the grid, which would wipe out the results of the prefix search if it came later.
    edtCompany_->clear();
    edtExchangeSymbol_->clear();
    // A search of the product already typed stays: the keyboard coming back to the box (after
    // a message box) would otherwise take the results away.
    const QString prefix = vb::Trim(cmbEq_->Text()) + QLatin1Char('-');
    // With product FUTIDX, the text "FUTIDX-ABC" stays, while an empty box or "OPTIDX-ABC" is
    // replaced by "FUTIDX-".
    if (instruments::IsDerivativeProduct(cmbEq_->Text()) &&
        !edtsymb_->text().toUpper().startsWith(prefix)) {
        edtsymb_->setText(prefix);
    }
    // Moves the cursor to the end without selecting, so that typing goes on after the prefix and
    // does not replace it.
    edtsymb_->end(false);
}

// Unlike edtsymb_GotFocus, this writes the bare prefix without looking at what the box holds, so a
// symbol typed after the prefix is dropped on leaving the product list.
void frmInstrumentSelect::cmbEq_LostFocus() {
    Attempt([this] {
        if (instruments::IsDerivativeProduct(cmbEq_->Text())) {
            edtsymb_->setText(vb::Trim(cmbEq_->Text()) + QLatin1Char('-'));
        }
    });
}

void frmInstrumentSelect::SearchType_LostFocus() {
    const QString p = vb::Trim(cmbEq_->Text());
    // Any search type other than "Symbol" empties the symbol box. With "Symbol", only the two
    // stock derivatives get their prefix here; other products leave the text alone.
    if (searchType_->Text() != QLatin1String("Symbol")) {
        edtsymb_->clear();
    } else if (p == QLatin1String("FUTSTK") || p == QLatin1String("OPTSTK")) {
        edtsymb_->setText(p + QLatin1Char('-'));
    }
}

void frmInstrumentSelect::edtCompany_GotFocus() {
    // Only for "EQUITY" is the symbol box emptied. For another product its text, usually the
    // product prefix, stays while the user searches by company.
    if (cmbEq_->Text() == QLatin1String("EQUITY")) {
        edtsymb_->clear();
    }
    edtExchangeSymbol_->clear();
}

void frmInstrumentSelect::edtExchangeSymbol_GotFocus() {
    if (cmbEq_->Text() == QLatin1String("EQUITY")) {
        edtsymb_->clear();
    }
    edtCompany_->clear();
}

// Returns the key itself when it may pass and 0 when it is to be dropped. The range covers the
// letter keys and, in Windows key codes, also the numeric keypad and F1 to F11; the short list
// adds Backspace, Space, the left and right arrows and Delete.
int16_t frmInstrumentSelect::keyvalid(int16_t key) {
    if (key >= 65 && key <= 122) {
        return key;
    }
    for (const int16_t kept : {8, 32, 39, 37, 46}) {
        if (key == kept) {
            return key;
        }
    }
    return 0;
}

void frmInstrumentSelect::edtsymb_KeyDown(int16_t& key) {
    Attempt([&] {
        // The Down arrow moves into the results. NextRow is the number found plus one, so a value
        // above 1 means the last search found something. Setting the key to 0 marks it as used.
        if (key == 40 && Modes().NextRow > 1) {
            grid_->setFocus();
            key = 0;
            return;
        }
        // The filter drops keys at key-down only; a key that types a character still types it.
        const int16_t passed = keyvalid(key);
        // The "1" key, code 49, gets 0 from keyvalid but is a character key, so it is left alone.
        // Home, code 36, gets 0 and is no character key, so it is dropped.
        if (passed != 0 || !CharacterKey(key)) {
            key = passed;
        }
    });
}

void frmInstrumentSelect::edtsymb_KeyPress(int16_t& key) {
    Attempt([&] {
        // Once the box holds just the product, say "FUTIDX" after its hyphen was deleted, a
        // further Backspace is swallowed. The product's own letters therefore cannot be deleted
        // from the end one by one.
        if (key == 8 && vb::Trim(edtsymb_->text()) == vb::Trim(cmbEq_->Text())) {
            key = 0;
            edtsymb_->end(false);
        }
    });
}

void frmInstrumentSelect::KeyDown(int16_t& keyCode, int16_t shift) {
    if (shift != 0) {
        return;
    }
    // Insert is the default button, Close the cancel button.
    if (keyCode == 13) {
        // The code is zeroed before the click handler runs, so that the key counts as used. The
        // handler is called directly and not through the button, so Enter gets there even while
        // Insert is disabled; the hand-over itself then decides whether there is a target.
        keyCode = 0;
        cmdInsert_Click();
    } else if (keyCode == 27) {
        keyCode = 0;
        cmdClose_Click();
    }
}

// ---- the searches -------------------------------------------------------------------------

instruments::SearchInput frmInstrumentSelect::input(const QString& text) const {
    // The values go in by position: exchange, product, sector, typed text. All are strings, so a
    // swapped pair would still compile.
    return {cmbExch_->Text(), cmbEq_->Text(), cmbSec_->Text(), text};
}

// Brings the grid back to a heading and one blank row. The selection comes last because
// SetGridHeader moves the current cell to row 0.
void frmInstrumentSelect::resetGrid() {
    grid_->setRows(2);
    grid_->Clear();
    SetGridHeader();
    selectFirstResult();
}

// Sets both ends of the selection, so that exactly one row is marked. With only the heading left,
// nothing is selected.
void frmInstrumentSelect::selectFirstResult() {
    if (grid_->Rows() > 1) {
        grid_->setRow(1);
        grid_->setRowSel(1);
    }
}

// Sets the symbol font as well as the text. ToggleCheck and SetCheck later change the text alone
// and rely on the font given here.
void frmInstrumentSelect::writeTick(int row, const QString& mark) {
    grid_->setCellFont(row, kTickColumn, QStringLiteral("Wingdings"), 14, false);
    grid_->setCellAlignment(row, kTickColumn, grid::FlexGrid::CenterCenter);
    grid_->setTextMatrix(row, kTickColumn, mark);
}

void frmInstrumentSelect::showResults(const instruments::SearchOutcome& outcome, bool symbolSearch,
                                      const QString& label) {
    const int found = static_cast<int>(outcome.rows.size());
    grid_->setRedraw(false);
    grid_->Clear();
    if (outcome.overflow && !symbolSearch) {
        // The grid holds its 10,000 rows of the scan; the next match did not fit.
        grid_->setRows(found + 1);
    } else {
        // The found rows; the name and code searches keep one empty row below them.
        grid_->setRows(found + 1 + (symbolSearch ? 0 : 1));
    }
    for (int r = 0; r < found; ++r) {
        const instruments::ResultRow& row = outcome.rows[static_cast<size_t>(r)];
        for (int c = 0; c < instruments::kResultColumns; ++c) {
            // The tick column is left to writeTick, which also sets its font; the search's own
            // value for it is not used.
            if (c != kTickColumn) {
                grid_->setTextMatrix(r + 1, c, row[static_cast<size_t>(c)]);
            }
        }
        writeTick(r + 1, kUnticked);
    }
    grid_->setRedraw(true);
    // edtsymb_KeyDown reads this to decide whether the Down arrow has any row to go to.
    Modes().NextRow = found + 1;
    if (outcome.overflow && !symbolSearch) {
        // The search ends on the full grid, as it always has: the rows stay unsorted.
        err::Guard(label, [] { err::Raise(err::kSubscriptOutOfRange); });
        return;
    }
    // cmdApply_Click uses this count to know how many rows it may take.
    Modes().g_TotNoofRows = found;
    grid_->setCol(0);
    // The heading is written after the rows, and the first result is selected after the heading,
    // since SetGridHeader leaves the current cell in row 0.
    SetGridHeader();
    selectFirstResult();
}

void frmInstrumentSelect::edtsymb_Change() {
    Attempt([this] {
        if (vb::Trim(edtsymb_->text()).isEmpty()) {
            resetGrid();
            return;
        }
        const QString upper = edtsymb_->text().toUpper();
        // Typing "ab" sets the text to "AB", which runs this method a second time from inside
        // setText. That inner call does the search; the outer one only puts the cursor back and
        // returns, so the search runs once.
        if (upper != edtsymb_->text()) {
            // The assignment is a change of its own and runs the search for the new text.
            const int caret = static_cast<int>(vb::Trim(upper).size());
            edtsymb_->setText(upper);
            edtsymb_->setCursorPosition(caret);
            return;
        }
        edtsymb_->setCursorPosition(static_cast<int>(vb::Trim(upper).size()));
        // The empty label is never used: showResults needs it only for an overflow in the other
        // two searches.
        showResults(instruments::SymbolSearch(input(upper)), true, {});
    });
}

// Passes the text on as typed, without the change to capitals made for the symbol box. Errors go
// through a labelled guard here, where the symbol search passes over them silently.
void frmInstrumentSelect::edtCompany_Change() {
    err::Guard(QStringLiteral("frmInstrumentSelect.edtCompany_Change"), [this] {
        if (vb::Trim(edtCompany_->text()).isEmpty()) {
            resetGrid();
            return;
        }
        showResults(instruments::CompanySearch(input(edtCompany_->text())), false,
                    QStringLiteral("frmInstrumentSelect.edtCompany_Change"));
    });
}

void frmInstrumentSelect::edtExchangeSymbol_Change() {
    err::Guard(QStringLiteral("frmInstrumentSelect.edtExchangeSymbol_Change"), [this] {
        if (vb::Trim(edtExchangeSymbol_->text()).isEmpty()) {
            resetGrid();
            return;
        }
        showResults(instruments::ExchangeSymbolSearch(input(edtExchangeSymbol_->text())), false,
                    QStringLiteral("frmInstrumentSelect.edtExchangeSymbol_Change"));
    });
}

// ---- ticks --------------------------------------------------------------------------------

void frmInstrumentSelect::ToggleCheck(int16_t row, int16_t col) {
    // Whatever is not the unticked mark counts as ticked, even an empty cell, so callers first
    // check that the cell holds a mark.
    if (grid_->TextMatrix(row, col) != kUnticked) {
        grid_->setTextMatrix(row, col, kUnticked);
        // A ticked heading stands for "all rows ticked", which is no longer true once one row is
        // unticked. Ticking the last open row does not tick the heading in turn.
        if (grid_->TextMatrix(0, kTickColumn) == kTicked) {
            grid_->setTextMatrix(0, kTickColumn, kUnticked);
        }
    } else {
        grid_->setTextMatrix(row, col, kTicked);
    }
}

// Leaves the heading alone, because its caller, the click on the heading, has already set it.
void frmInstrumentSelect::SetCheck(int16_t row, int16_t col, bool tick) {
    grid_->setTextMatrix(row, col, tick ? kTicked : kUnticked);
}

void frmInstrumentSelect::grdInstrulist_MouseDown(int button) {
    Attempt([&] {
        const int row = grid_->MouseRow();
        // Only a left press on the tick cell of a result counts. The blank row below the results
        // has an empty tick cell and must not get a mark.
        if (button == 1 && row > 0 && grid_->MouseCol() == kTickColumn &&
            !grid_->TextMatrix(row, kTickColumn).isEmpty()) {
            ToggleCheck(static_cast<int16_t>(row), kTickColumn);
        }
    });
}

void frmInstrumentSelect::grdInstrulist_Click() {
    if (grid_->MouseRow() != 0 || grid_->MouseCol() != kTickColumn) {
        return;
    }
    grid_->setRedraw(false);
    Attempt([this] {
        // The heading's own mark decides the direction: if it was unticked, all result rows become
        // ticked, otherwise all become unticked.
        const bool tick = grid_->TextMatrix(0, kTickColumn) == kUnticked;
        grid_->setTextMatrix(0, kTickColumn, tick ? kTicked : kUnticked);
        for (int r = 1; r < grid_->Rows(); ++r) {
            // Rows without a unique symbol, such as the blank last row, get no tick, since they
            // name no instrument to hand over.
            if (!vb::Trim(grid_->TextMatrix(r, kUniqueColumn)).isEmpty()) {
                SetCheck(static_cast<int16_t>(r), kTickColumn, tick);
            }
        }
    });
    // Stands outside the Attempt, so the grid is drawn again even when a step inside failed.
    grid_->setRedraw(true);
}

// Switches the tick of the row under the mouse from any column. It hands nothing over: that is
// done by grdInstrulist_DblClickEvent, which the Insert button calls.
void frmInstrumentSelect::grdInstrulist_DblClick() {
    Attempt([this] {
        const int row = grid_->MouseRow();
        if (row > 0 && !grid_->TextMatrix(row, kTickColumn).isEmpty()) {
            grid_->setTextMatrix(
                row, kTickColumn,
                grid_->TextMatrix(row, kTickColumn) == kTicked ? kUnticked : kTicked);
        }
    });
}

void frmInstrumentSelect::grdInstrulist_KeyDown(int16_t& key) {
    Attempt([&] {
        // The counterpart of the Down arrow in edtsymb_KeyDown: Up on the first result returns to
        // the symbol box.
        if (key == 38 && grid_->RowSel() == 1) {
            edtsymb_->setFocus();
        }
    });
}

void frmInstrumentSelect::grdInstrulist_KeyPress(int16_t& key) {
    Attempt([&] {
        const int row = grid_->Row();
        if (key == 32 && row > 0 && !grid_->TextMatrix(row, kTickColumn).isEmpty()) {
            ToggleCheck(static_cast<int16_t>(row), kTickColumn);
            // Marks the space as used, so that the grid does not act on it as well.
            key = 0;
        }
    });
}

// ---- buttons ------------------------------------------------------------------------------

void frmInstrumentSelect::cmdInsert_Click() {
    bool handed = false;
    Attempt([&] { handed = grdInstrulist_DblClickEvent(); });
    // Nothing ticked, or nowhere to hand it: the results stay for the pick.
    if (!handed) {
        return;
    }
    Attempt([this] {
        grid_->Clear();
        // Selects row 1 only for the moment: SetGridHeader at the end moves the current cell to
        // row 0 again, where the next search picks it up with selectFirstResult.
        grid_->setRow(1);
        grid_->setRowSel(1);
    });
    Attempt([this] {
        // Has to be read before setFocus below, which would make it true in more cases than Enter
        // pressed in the box.
        const bool there = QApplication::focusWidget() == edtsymb_;
        edtsymb_->clear();
        edtsymb_->setFocus();
        // Enter in the symbol box leaves the focus where it was: the box's rule runs all the
        // same, so a derivative product gets its prefix back for the next search.
        if (there || QApplication::focusWidget() != edtsymb_) {
            edtsymb_GotFocus();
        }
    });
    // addtoMw sets this flag during the hand-over when the watch has more than two rows; dropping
    // it here lets the next add start from false.
    Globals().ScripsJustAdded = false;
    Attempt([this] { SetGridHeader(); });
}

// Closing acts as a cancel: the pick left in the watch and the shared id is emptied, the lists go
// back to their starting entries, and the window is hidden but not unloaded. Its controls
// therefore keep their state for the next showing, which is why they are reset here.
void frmInstrumentSelect::cmdClose_Click() {
    Attempt([this] {
        if (Modes().DirectToList) {
            if (frmMW* w = currentWatch()) {
                w->NewSymbol.clear();
                w->NewExchange.clear();
                // addtoMw returns without adding when this is empty, so an earlier pick cannot be
                // added again.
                w->NewUniqueSymbol.clear();
            }
            Modes().DirectToList = false;
            Modes().GetSymbolToDepth = false;
            Modes().GetSymbolToNBDepth = false;
            Globals().DUNQID.clear();
        }
    });
    Attempt([this] { edtsymb_->clear(); });
    Attempt([this] {
        // A user without any market of the search has nothing in its lists to go back to.
        if (cmbEq_->ListCount() > 0) {
            cmbEq_->setListIndex(0);
        }
        cmbExch_->setEnabled(true);
        // Index 1 is the second entry, so the list needs at least two.
        if (cmbExch_->ListCount() > 1) {
            cmbExch_->setListIndex(1);
        }
    });
    Hide();
}

// ---- caller modes -------------------------------------------------------------------------

void frmInstrumentSelect::PrepareCall(const QString& caller) {
    // Comes first because the lists that are preselected below are filled during Load.
    ensureLoaded();
    edtsymb_->clear();
    instruments::SearchModes& m = Modes();
    // Only these four names are kept. Any other caller leaves the name empty, and Form_Activate
    // then turns off both insert buttons unless a depth mode is set.
    if (caller == QLatin1String("frmMwNavigatiion") || caller == QLatin1String("frmBulkDelete") ||
        caller == QLatin1String("frmMW") || caller == QLatin1String("frmPriceGraph")) {
        m.CallerName = caller;
    } else {
        m.CallerName.clear();
    }
    if (caller == QLatin1String("frmMW")) {
        cmbExch_->setEnabled(true);
        cmbEq_->setEnabled(true);
    } else if (caller == QLatin1String("frmPriceGraph")) {
        m.GetSymbolToPriceGraph = true;
        if (const auto graph = modules::Market().PriceGraphShows()) {
            // The exchange goes first, since the product list depends on it. Each choice has its
            // own Attempt, so a failing exchange does not stop the product.
            Attempt([&] { SelectIfListed(*cmbExch_, graph->exchange); });
            Attempt([&] { SelectIfListed(*cmbEq_, graph->product); });
            edtsymb_->setText(graph->symbol);
        }
    } else if (caller == QLatin1String("frmBulkDelete")) {
        if (const auto bulk = modules::Entry().BulkDeleteShows()) {
            Attempt([&] { cmbExch_->setText(bulk->handedExchange); });
        }
        cmbExch_->setEnabled(false);
    }
}

// Makes the next cmdApply_Click start a new list: with a count of 0 it shrinks PickedScrips to one
// slot and fills from index 0. Without this call, new picks are added behind the earlier ones.
void frmInstrumentSelect::ClearCounter() {
    Modes().instrumentCount = 0;
}

void frmInstrumentSelect::showEvent(QShowEvent* event) {
    forms::VbForm::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window, and must not reset the search. The activated_ flag keeps Form_Activate and
    // Form_Deactivate strictly in turn.
    if (!event->spontaneous() && !activated_) {
        activated_ = true;
        Form_Activate();
    }
}

void frmInstrumentSelect::hideEvent(QHideEvent* event) {
    forms::VbForm::hideEvent(event);
    // Also reached when a hand-over calls Hide(), so Form_Deactivate runs while
    // grdInstrulist_DblClickEvent has not yet returned.
    if (!event->spontaneous() && activated_) {
        activated_ = false;
        Form_Deactivate();
    }
}

// Sets the window up for whoever opened it, so the mode flags and the caller name must already be
// in place. The boxes are emptied first, then the choice from the watch, the depth window or the
// price graph is made, and the layout comes last.
void frmInstrumentSelect::Form_Activate() {
    err::Guard(QStringLiteral("frmInstrumentSelect.Form_Activate"), [this] {
        instruments::SearchModes& m = Modes();
        const bool caller = !m.CallerName.isEmpty();
        cmdApply_->setEnabled(caller);
        cmdInsert_->setEnabled(caller);
        cmbExch_->setEnabled(true);
        // The depth modes take a single instrument and may come without a caller name, so Insert
        // is turned on and "Insert All" off whatever the lines above chose.
        if (m.GetSymbolToDepth || m.GetSymbolToNBDepth) {
            cmdApply_->setEnabled(false);
            cmdInsert_->setEnabled(true);
        }
        grid_->Clear();
        grid_->setRows(2);
        // Clearing empties the heading row too; emptying an already empty symbol box below
        // runs no search that would write it again.
        SetGridHeader();
        if (m.GetSymbolToBulk) {
            if (const auto bulk = modules::Entry().BulkDeleteShows()) {
                cmbExch_->setText(bulk->exchange);
                // "FUTOPT" picks the second entry of the product list, any other product the
                // first.
                cmbEq_->setListIndex(bulk->product == QLatin1String("FUTOPT") ? 1 : 0);
            }
            cmbEq_->setFocus();
            cmbExch_->setEnabled(false);
        }
        edtExchangeSymbol_->clear();
        edtCompany_->clear();
        edtsymb_->clear();
        edtsymb_->setFocus();
        // The focus moves only while the window is active; the box's rule runs regardless.
        if (QApplication::focusWidget() != edtsymb_) {
            edtsymb_GotFocus();
        }
        if (Globals().AddScripFromWatch) {
            // Prod raises an error when there is no focused watch, and the guard around this
            // method then skips everything below.
            Prod();
            Globals().AddScripFromWatch = false;
            SetGridHeader();
        }
        if (m.GetSymbolToDepth) {
            Prod1();
        }
        cmbExch_->setEnabled(true);
        if (m.GetSymbolToPriceGraph) {
            // The graph shows one instrument, so there is no "Insert All", and the exchange is
            // locked to the one the graph shows.
            cmdApply_->setEnabled(false);
            if (const auto graph = modules::Market().PriceGraphShows()) {
                SelectIfListed(*cmbExch_, graph->exchange);
                SelectIfListed(*cmbEq_, graph->product);
            }
            cmbExch_->setEnabled(false);
        }
        if (Caption() == QLatin1String("Instrument Search")) {
            cmdInsert_->setEnabled(false);
            cmbExch_->setEnabled(true);
        }
        if (Caption() == QLatin1String("Add Scrip to Market watch")) {
            cmbExch_->setEnabled(true);
        }
        placeSearchBoxes();
    });
}

// Fits the symbol box between the last visible list and the company box. With sectors, at design
// sizes, it starts at 2160 + 915 + 60 = 3135 and is 6630 - (3135 + 60) = 3435 wide, as in the
// constructor. Without them it starts at 1200 + 915 + 45 = 2160 and is 4425 wide, taking over the
// sector list's place.
void frmInstrumentSelect::placeSearchBoxes() {
    using forms::Twips::fromPx;
    using forms::Twips::toPx;
    // The gaps are given in twips, so positions are converted from pixels, added up in twips and
    // converted back.
    const auto twips = [](int px) { return static_cast<int>(fromPx(px)); };
    const int companyLeft = twips(edtCompany_->x());
    const bool sectors = refdata::Settings().Enabled(refdata::Market::RixFirst) ||
                         refdata::Settings().Enabled(refdata::Market::RixSecond);
    const QWidget* before = sectors ? static_cast<QWidget*>(cmbSec_) : cmbEq_;
    const int gap = sectors ? 60 : 45;
    const int left = twips(before->x()) + twips(before->width()) + gap;
    cmbSec_->setVisible(sectors);
    label2_[5]->setVisible(sectors);
    edtsymb_->setGeometry(toPx(left), edtsymb_->y(), toPx(companyLeft - (left + gap)),
                          edtsymb_->height());
    label2_[2]->move(toPx(left + 100), label2_[2]->y());
    if (sectors) {
        label2_[5]->move(toPx(twips(cmbSec_->x()) + 50), label2_[5]->y());
    }
}

// Drops what belonged to this one showing, so that the next caller starts without it. The two
// depth flags and DirectToList are not touched here; cmdClose_Click clears those.
void frmInstrumentSelect::Form_Deactivate() {
    instruments::SearchModes& m = Modes();
    m.CallerName.clear();
    m.GetSymbolToPriceGraph = false;
    m.GetSymbolToBulk = false;
    cmbExch_->setEnabled(true);
    // Undoes the lock that Prod1 puts on the product list for "IPO".
    cmbEq_->setEnabled(true);
    cmdApply_->setEnabled(true);
}

// Preselects the exchange and product of the focused market watch, whose lexchange2 and lproduct2
// are read after the two calls on it. An empty exchange leaves the lists as they are; a missing
// watch raises an error.
void frmInstrumentSelect::Prod() {
    frmMW* focused = frmMW::Window(frmMW::FocusedWatch());
    if (focused == nullptr) {
        err::Raise(err::kObjectRequired);
    }
    focused->getexchgforQAddIns();
    focused->getproductforQAddIns();
    const QString exchange = focused->lexchange2;
    const QString product = focused->lproduct2;
    if (exchange.isEmpty()) {
        return;
    }
    const auto& n = Names();
    for (const QString* name : {&n.BseEquity, &n.RixFirst, &n.RixSecond, &n.NseEquity, &n.NseFo,
                                &n.Mcx, &n.Ncd, &n.Mcd}) {
        if (refdata::NamesMarket(exchange, *name)) {
            instruments::SelectIfListed(*cmbExch_, *name);
            break;
        }
    }
    const int kTypes[] = {2, 1, 4, 3, 5, 10, 9, 6};
    QString chosen;
    for (const int t : kTypes) {
        const QString type = vb::Trim(mdlEnum::GetInstrumentTypeName(t));
        // The first six characters are compared with the whole type name, so only a name of
        // exactly six letters can match. A product starting with "FUTSTK" gives "FUTSTK".
        if (!type.isEmpty() && product.left(6) == type) {
            chosen = type;
            break;
        }
    }
    if (chosen.isEmpty()) {
        chosen = vb::Trim(product).endsWith(QLatin1String("IPO")) ? QStringLiteral("IPO")
                                                                  : QStringLiteral("EQUITY");
    }
    cmbEq_->setText(chosen);
    // The text is read back from the list and not taken from the chosen value, so the prefix fits
    // what is really selected.
    const QString shown = cmbEq_->Text();
    if (shown == QLatin1String("FUTSTK") || shown == QLatin1String("OPTSTK") ||
        shown == QLatin1String("FUTIDX") || shown == QLatin1String("OPTIDX")) {
        edtsymb_->setText(shown + QLatin1Char('-'));
    }
}

// Does for the depth window what Prod does for the watch, but takes the exchange and product from
// the shared DepthExchange and DepthProduct. The exchange again comes first, since the product
// list depends on it.
void frmInstrumentSelect::Prod1() {
    const instruments::SearchGlobals& g = Globals();
    const auto& n = Names();
    for (const QString* name : {&n.BseEquity, &n.NseEquity, &n.RixFirst, &n.RixSecond, &n.NseFo,
                                &n.Mcx, &n.Ncd, &n.Mcd}) {
        if (refdata::NamesMarket(g.DepthExchange, *name)) {
            instruments::SelectIfListed(*cmbExch_, *name);
            break;
        }
    }
    static const QStringList kProducts = {"FUTIDX", "FUTSTK", "FUTCUR", "OPTCUR",
                                          "FUTIRD", "OPTIDX", "OPTSTK", "FUTCOM"};
    // A product the chosen market does not list is left unselected rather than raised.
    if (kProducts.contains(g.DepthProduct)) {
        instruments::SelectIfListed(*cmbEq_, g.DepthProduct);
    } else if (g.DepthProduct == QLatin1String("IPO")) {
        instruments::SelectIfListed(*cmbEq_, QStringLiteral("IPO"));
        // Form_Deactivate unlocks the list again when the window is hidden.
        cmbEq_->setEnabled(false);
    } else {
        instruments::SelectIfListed(*cmbEq_, QStringLiteral("EQUITY"));
    }
    // This list is shorter than the one above: "OPTCUR" can be selected, but it gets no prefix in
    // the symbol box.
    static const QStringList kPrefixed = {"FUTSTK", "OPTSTK", "FUTIDX", "OPTIDX",
                                          "FUTCUR", "FUTCOM", "FUTIRD"};
    if (kPrefixed.contains(cmbEq_->Text())) {
        edtsymb_->setText(cmbEq_->Text() + QLatin1Char('-'));
    }
}

// Takes the rows from the top of the grid without looking at the ticks, adds them to the shared
// PickedScrips list and unloads the window.
void frmInstrumentSelect::cmdApply_Click() {
    instruments::SearchModes& m = Modes();
    instruments::SearchGlobals& g = Globals();
    Attempt([&] {
        g.ScripsPicked = m.g_TotNoofRows > 0;
        if (m.g_TotNoofRows > 0) {
            m.SaveNeeded = true;
        }
    });
    Attempt([&] { g.PickedScrips.resize(static_cast<size_t>(m.instrumentCount) + 1); });
    // One click goes through at most 25 rows. A row passed over because it was picked before still
    // counts: if 5 of the first 25 are known, at most 20 are added.
    const int n = std::min(m.g_TotNoofRows, 25);
    for (int r = 1; r <= n; ++r) {
        // A row the grid no longer has (the box was emptied after the search) is passed over.
        if (r >= grid_->Rows()) {
            break;
        }
        const QString unique = grid_->TextMatrix(r, kUniqueColumn);
        bool picked = false;
        for (size_t i = 0; i + 1 < g.PickedScrips.size(); ++i) {
            if (g.PickedScrips[i].field[3] == unique) {
                picked = true;
                break;
            }
        }
        if (picked) {
            continue;
        }
        // The slot must exist before the reference to it is taken. That reference must not be used
        // after the next resize, which may move the entries.
        g.PickedScrips.resize(static_cast<size_t>(m.instrumentCount) + 1);
        instruments::PickedScripRec& e = g.PickedScrips[static_cast<size_t>(m.instrumentCount)];
        e.field[0] = grid_->TextMatrix(r, 2);
        e.field[1] = grid_->TextMatrix(r, 0);
        e.field[3] = unique;
        ++m.instrumentCount;
    }
    Attempt([this] { edtsymb_->clear(); });
    // Unloads the window, where Close and the single hand-overs only hide it, so the next
    // PrepareCall has to load it again.
    unloadForm(forms::UnloadMode::Code);
}

// ---- hand-over ----------------------------------------------------------------------------

bool frmInstrumentSelect::grdInstrulist_DblClickEvent() {
    // Turns true only at the very end. Each early return and each raised error leaves it false,
    // and cmdInsert_Click then keeps the results on screen.
    bool handed = false;
    err::Guard(QStringLiteral("frmInstrumentSelect.grdInstrulist_DblClickEvent"), [&] {
        instruments::SearchModes& m = Modes();
        instruments::SearchGlobals& g = Globals();
        m.DirectToList = true;
        if (grid_->Row() <= 0) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol Selection"), prompt::vbCritical);
            return;
        }
        const bool single = m.GetSymbolToPriceGraph || m.GetSymbolToNBDepth || m.GetSymbolToDepth;
        int marks = 0;
        // The count starts at row 0, so a ticked heading counts as a mark as well. In the single
        // modes a ticked heading plus one ticked row makes 2, and the pick is refused.
        for (int r = 0; r < grid_->Rows(); ++r) {
            if (grid_->TextMatrix(r, kTickColumn) == kTicked) {
                ++marks;
                if (single) {
                    // In the single modes the ticks are removed while counting, so after the
                    // message the user starts again with none.
                    grid_->setTextMatrix(r, kTickColumn, kUnticked);
                }
            }
        }
        if ((single && marks != 1) || (!single && marks == 0)) {
            prompt::MsgBox(QStringLiteral("Please select any one script"), prompt::vbExclamation);
            return;
        }
        // The graph, depth and bulk branches read the current row; the tick count above only
        // decides whether to go on. The two list branches further down read the ticked rows
        // instead.
        const int r = grid_->Row();
        const auto cell = [&](int col) { return grid_->TextMatrix(r, col); };
        const bool equity = cmbEq_->Text() == QLatin1String("EQUITY");
        // Gives "ABC (EQ)" for symbol ABC with series EQ.
        const QString withSeries = cell(2) + QStringLiteral(" (") + cell(5) + QLatin1Char(')');
        // The order of the branches matters: a mode flag wins over the caller name. PrepareCall
        // sets both for the price graph, which would otherwise end in the market watch branch.
        if (m.GetSymbolToPriceGraph) {
            const QString symbol =
                equity && cmbExch_->Text() != Names().RixFirst ? withSeries : cell(2);
            if (!modules::Market().PutInPriceGraph(cell(1), symbol, cell(6), cell(8))) {
                // The error is caught by the guard around this method, so the result stays false
                // and the window stays open.
                err::Raise(err::kObjectRequired);
            }
            cmbExch_->setEnabled(true);
            Hide();
        } else if (m.GetSymbolToNBDepth) {
            g.DExch = cell(0);
            g.DSeries = cell(1);
            g.DSymbol = cell(2);
            // Outside "EQUITY" the fixed word "EMPTY" goes in place of the unique symbol.
            g.DUNQID = equity ? cell(6) : QStringLiteral("EMPTY");
            Hide();
        } else if (m.GetSymbolToDepth) {
            g.DExch = cell(0);
            g.DSeries = cell(1);
            g.DUNQID = cell(6);
            g.DBoard = cell(8);
            if (!equity) {
                g.DSymbol = cell(2);
            } else if (session::IsEdition(Edition::Mbrtl)) {
                g.DSymbol = vb::Trim(cell(2));
            } else {
                g.DSymbol = vb::Trim(cell(2)) + QStringLiteral(" (") + cell(5) + QLatin1Char(')');
            }
            Hide();
        } else if (m.GetSymbolToBulk) {
            if (!modules::Entry().PutInBulkDelete(cell(1), equity ? withSeries : cell(2),
                                                  cell(8))) {
                err::Raise(err::kObjectRequired);
            }
            Hide();
        } else if (m.CallerName == QLatin1String("frmMwNavigatiion")) {
            // The watch-list window lists the ticked instruments; no market watch is involved.
            auto* navigation = modules::LoadedWindowOrNull<frmMwNavigatiion>();
            if (navigation == nullptr) {
                err::Raise(err::kObjectRequired);
            }
            std::vector<watch::lists::Picked> picks;
            for (int row = 1; row < grid_->Rows(); ++row) {
                if (grid_->TextMatrix(row, kTickColumn) == kTicked) {
                    picks.push_back({grid_->TextMatrix(row, 2), grid_->TextMatrix(row, 0),
                                     grid_->TextMatrix(row, kUniqueColumn)});
                    grid_->setTextMatrix(row, kTickColumn, kUnticked);
                }
            }
            navigation->AddSymbol(picks);
        } else if (!m.CallerName.isEmpty()) {
            frmMW* watch = currentWatch();
            if (watch == nullptr) {
                err::Raise(err::kObjectRequired);
            }
            // Index 0 is a blank placeholder; the picks start at 1, and addtoMw counts from there.
            m.PickedWatchSymbols = {QString()};
            for (int row = 1; row < grid_->Rows(); ++row) {
                if (grid_->TextMatrix(row, kTickColumn) != kTicked) {
                    continue;
                }
                // These three fields are overwritten for each ticked row and end up with the last
                // one. addtoMw only tests whether the unique symbol is empty; the full set travels
                // in PickedWatchSymbols.
                watch->NewSymbol = WatchSymbol(grid_->TextMatrix(row, 2));
                watch->NewExchange = grid_->TextMatrix(row, 0);
                watch->NewUniqueSymbol = grid_->TextMatrix(row, kUniqueColumn);
                m.PickedWatchSymbols << watch->NewUniqueSymbol;
                grid_->setTextMatrix(row, kTickColumn, kUnticked);
            }
            // Reports nothing back. If the watch is full, the user sees a message, and the
            // hand-over still counts as done.
            addtoMw();
            m.DirectToList = true;
        } else {
            return;
        }
        handed = true;
    });
    return handed;
}

// Adds the picks in PickedWatchSymbols to the current watch: it checks the limit, blanks out
// symbols already there, fills the rows and asks for prices. The limit is checked before
// duplicates are removed, so a symbol that is already listed still uses up room in that check.
void frmInstrumentSelect::addtoMw() {
    err::Guard(QStringLiteral("frmInstrumentSelect.addtoMw"), [this] {
        instruments::SearchModes& m = Modes();
        instruments::SearchGlobals& g = Globals();
        frmMW* mw = currentWatch();
        if (mw == nullptr) {
            err::Raise(err::kObjectRequired);
        }
        if (mw->NewUniqueSymbol.isEmpty()) {
            return;
        }
        const frmMW* focused = frmMW::Window(frmMW::FocusedWatch());
        const QString v = focused != nullptr
                              ? focused->grdMW().GetFieldbyName(QStringLiteral("InSymbol"))
                              : QString();
        QString joined;
        int n = 0;
        for (int i = 1; i < m.PickedWatchSymbols.size(); ++i) {
            if (!vb::Trim(m.PickedWatchSymbols[i]).isEmpty()) {
                // Picks A and B give "|A|B", with a bar before each one; the price request adds
                // ";" at the end.
                joined += QLatin1Char('|') + m.PickedWatchSymbols[i];
                ++n;
            }
        }
        controls::IQuoteGrid& target = mw->grdMW();
        const int rows = target.RowCount();
        // Rows without the heading. An empty watch still has one blank row, so it has 2 rows and
        // gives 1 here.
        const int k = rows - 1;
        const int most = watch::Feed().MaxInstruments();
        const QString full = QStringLiteral(
            "Maximum symbols added...Watch List is Full, Delete the Script to Add more Script");
        const auto done = [&] { m.PickedWatchSymbols = {QString()}; };
        const bool emptyWatch = v.isEmpty() && rows == 2;
        if (emptyWatch && n > most) {
            prompt::MsgBox(QStringLiteral("You can add only %1 Stocks").arg(most),
                           prompt::vbExclamation);
            return done();
        }
        // An empty watch that is filled exactly must skip this check. With a limit of 50 and 50
        // picks, the blank row gives 1 + 50 = 51, which would be refused although all of them fit.
        if (!(emptyWatch && n == most)) {
            if (k + n > most) {
                // With a limit of 50, 48 rows and 5 picks, the message says that only 2 can be
                // added. With no room left it says that the list is full.
                prompt::MsgBox(most - k == 0
                                   ? full
                                   : QStringLiteral("You can add only %1 Stocks").arg(most - k),
                               prompt::vbExclamation);
                return done();
            }
            if (k >= most) {
                prompt::MsgBox(full, prompt::vbOKOnly);
                return;
            }
        }
        int duplicates = 0;
        int lastRow = -1;
        for (int i = 1; i < m.PickedWatchSymbols.size(); ++i) {
            QString& entry = m.PickedWatchSymbols[i];
            if (entry.isEmpty()) {
                continue;
            }
            // A copy is needed because the entry is cleared on the first match while the loop goes
            // on comparing with the remaining rows.
            const QString wanted = entry;
            for (int row = 1; row < rows; ++row) {
                if (target.IndexByValue(row, QStringLiteral("UniqueSymbol")) == wanted) {
                    // A duplicate is blanked and not removed, so the positions of the other picks
                    // do not shift during the loop.
                    entry.clear();
                    ++duplicates;
                    lastRow = row;
                }
            }
        }
        if (duplicates > 0) {
            prompt::MsgBox(duplicates == 1 ? QStringLiteral("Symbol Already Exist")
                                           : QStringLiteral("Some Symbol Already Exists"),
                           prompt::vbInformation, QStringLiteral("Pelk Message"));
            // Selects the row of the last duplicate found, so the user can see where the symbol
            // already is.
            target.SetRow(lastRow);
        }
        if (rows > 2) {
            g.ScripsJustAdded = true;
        }
        g.MWAddFromSearch = true;
        // After an add the window is the plain search again, whatever it was opened as.
        setCaption(kSearchCaption);
        frmMW::PopulateGridData(m.PickedWatchSymbols, mw->hWnd(), true, g.ScripsJustAdded);
        // The joined text was built before duplicates were blanked, so prices are asked for those
        // symbols too.
        mw->AskPrices("GETMWINFO", joined + QLatin1Char(';'), joined);
        // The flag is meant to be true only while the rows are filled and prices asked for, so it
        // is dropped right after both calls.
        g.MWAddFromSearch = false;
        done();
    });
}
