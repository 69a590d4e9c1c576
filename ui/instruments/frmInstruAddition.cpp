/*
 * A strip for adding one instrument to a watch: the user picks exchange and product, types a
 * symbol and, for a derivative, picks expiry, type and price. Loading sorts master rows into
 * contract lists, from which the expiry, type and price boxes are filled by text search. The first
 * typed character fills the look-ahead list; longer text is searched within it. Add finds the
 * instrument's unique id and passes it through members of the watch, where addtoMw reads it.
 * CurrentMW has to be set before loading, because placement and preselection read it.
 */
#include "instruments/frmInstruAddition.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <set>
#include <string>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbString.h"
#include "instruments/InstrumentSearch.h"
#include "pelk/controls/quote_grid.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace {

constexpr const char* kForm = "frmInstruAddition";

}  // namespace

namespace pelkui_instruments {

// Registers the window under the name the constructor also passes to VbForm; the two have to stay
// equal.
void RegisterFrmInstruAddition() {
    modules::RegisterWindow<frmInstruAddition>(QString::fromLatin1(kForm));
}

}  // namespace pelkui_instruments

namespace {

QString Label(const char* name) {
    return QStringLiteral("frmInstruAddition.") + QLatin1String(name);
}

const refdata::DisplayNameSet& Names() {
    return refdata::MarketDisplayNames();
}

QString TypeName(int index) {
    return mdlEnum::GetInstrumentTypeName(index);
}

bool On(refdata::Market m) {
    return refdata::Settings().Enabled(m);
}

// Decides whether the expiry, type and price boxes are laid out and whether expiries are offered.
// An empty product is not a derivative.
bool Derivative(const QString& product) {
    return product.startsWith(QLatin1String("FUT")) || product.startsWith(QLatin1String("OPT"));
}

// Currency contracts of two exchanges share one table, and the first character of the unique id
// tells them apart: 8 goes with the Mcx lists, anything else with the others. An empty id counts
// as not 8.
bool SegmentEight(std::string_view unique) {
    return !unique.empty() && unique.front() == '8';
}

// A contract text cut at every "-", each piece trimmed.
QStringList Pieces(const QString& text) {
    // Empty pieces are kept, so "A--B" gives three and the later ones stay at the positions
    // PieceLayout counts on.
    QStringList pieces = text.split(QLatin1Char('-'));
    for (QString& p : pieces) {
        p = vb::Trim(p);
    }
    return pieces;
}

// Which piece of a contract text is its expiry, strike and type (-1: none).
struct Layout {
    int expiry = -1, strike = -1, type = -1;
};
// Positions count from 0 and depend on the number of pieces. "FUTSTK-ABC-E-T" has four: expiry 2,
// type 3. "FUTSTK-A-B-E-T" has five because the symbol holds a dash: expiry 3, type 4. On Mcx the
// fifth piece stands after the expiry, as in "FUTCUR-ABC-E-XX-SPD": expiry 2, type 4. Options work
// alike: "OPTSTK-ABC-E-S-T" gives 2, 3, 4, and a sixth piece moves each by one.
Layout PieceLayout(const QString& product, int pieces, bool mcx) {
    static const QStringList kFutures = {"FUTIDX", "FUTSTK", "FUTCUR", "FUTCOM", "FUTIRD"};
    static const QStringList kOptions = {"OPTIDX", "OPTSTK", "OPTCUR"};
    if (kFutures.contains(product)) {
        return pieces <= 4 ? Layout{2, -1, 3} : Layout{mcx ? 2 : 3, -1, 4};
    }
    if (kOptions.contains(product)) {
        return pieces <= 5 ? Layout{2, 3, 4} : Layout{3, 4, 5};
    }
    // A product outside both lists has no known positions; callers test for -1 before they fetch a
    // piece.
    return {};
}

// Checks the upper end alone, so a negative index must be kept out by the caller. Raising gives up
// the whole fill in progress, not just the one contract.
QString PieceAt(const QStringList& pieces, int index) {
    if (index >= pieces.size()) {
        err::Raise(err::kSubscriptOutOfRange);  // a contract text with too few pieces
    }
    return pieces[index];
}

// The distinct non-empty texts in first-seen order; letter case does not count.
QStringList Distinct(const QStringList& texts) {
    QStringList out;
    std::set<QString> seen;
    for (const QString& t : texts) {
        // The set holds upper-case keys while the list keeps the first spelling met: "Ab", "AB"
        // and "" give just "Ab".
        if (!t.isEmpty() && seen.insert(t.toUpper()).second) {
            out << t;
        }
    }
    return out;
}

constexpr int kRowTop = 360;
constexpr int kBoxHeight = 315;

}  // namespace

// Builds and places the controls, then connects the handlers once everything they touch exists.
// Master tables and the watch are not read here; that waits for Load.
frmInstruAddition::frmInstruAddition() : forms::VbForm(QString::fromLatin1(kForm)) {
    setCaption(QStringLiteral("Instrument Search"));
    setKeyPreview(true);
    Frame1_ = new QFrame(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    const auto combo = [this](const char* name) {
        auto* c = new forms::VbComboBox(Frame1_);
        c->setObjectName(QString::fromLatin1(name));
        c->setDropDownList(true);
        c->setStyleSheet(
            QStringLiteral("QComboBox { padding-left: 3px; }"
                           "QComboBox::drop-down { width: 14px; }"));
        return c;
    };
    cmbexcode_ = combo("cmbexcode");
    cmbProduct_ = combo("cmbProduct");
    cmbSec_ = combo("cmbSec");
    cmbExp_ = combo("cmbExp");
    cmbType_ = combo("cmbType");
    cmbPrice_ = combo("cmbPrice");
    edtSymbol_ = new QLineEdit(Frame1_);
    edtSymbol_->setObjectName(QStringLiteral("edtSymbol"));
    Label1_ = new QLabel(QString(), Frame1_);
    Label1_->setObjectName(QStringLiteral("Label1"));
    cmdAdd_ = new QPushButton(QStringLiteral("Add"), Frame1_);
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    // In a Qt dialog an auto-default button is pressed by Enter. Enter is used here to move from
    // box to box, so the button must not take it.
    cmdAdd_->setAutoDefault(false);
    // The order is relied on elsewhere: ArrangeControls moves title 2 (symbol) and title 6
    // (sector), and the derivative code shows and hides titles 3 to 5. It must also agree with the
    // order of `under` below.
    const char* captions[7] = {"Exchange", "Product", "Symbol", "Expiry",
                               "Type",     "Price",   "Sector"};
    for (int i = 0; i < 7; ++i) {
        Label2_[i] = new QLabel(QString::fromLatin1(captions[i]), Frame1_);
        Label2_[i]->setObjectName(QStringLiteral("Label2"));
        Label2_[i]->setProperty("Index", i);
    }
    place(*cmbexcode_, 30, kRowTop, 1110, kBoxHeight);
    place(*cmbProduct_, 1230, kRowTop, 1140, kBoxHeight);
    place(*cmbSec_, 2400, kRowTop, 1110, kBoxHeight);
    place(*edtSymbol_, 3550, kRowTop, 1950, kBoxHeight);
    place(*Label1_, 3840, kRowTop, 1650, kBoxHeight);
    place(*cmbExp_, 5580, kRowTop, 1215, kBoxHeight);
    place(*cmbType_, 6810, kRowTop, 645, kBoxHeight);
    place(*cmbPrice_, 7500, kRowTop, 945, kBoxHeight);
    place(*cmdAdd_, 8460, kRowTop, 555, kBoxHeight);
    const QWidget* under[7] = {cmbexcode_, cmbProduct_, edtSymbol_, cmbExp_,
                               cmbType_,   cmbPrice_,   cmbSec_};
    // A title is as wide as its box, so that neighbouring titles do not overlap.
    for (int i = 0; i < 7; ++i) {
        // Reads the boxes' recorded positions, so every box has to be placed before this loop
        // runs.
        place(*Label2_[i], DesignLeft(*under[i]), 120, DesignWidth(*under[i]), 240);
    }
    // The label lies within the symbol box's area (3840 to 5490 inside 3550 to 5500) and goes
    // beneath it. It has no text; its width serves placeList as a limit for the list column.
    Label1_->lower();
    // The three boxes stay disabled until cmbProduct_Click meets a derivative. moveFocusAfterEnter
    // and cmbExp_Click read the enabled state, so it carries meaning beyond the look.
    cmbExp_->setEnabled(false);
    cmbType_->setEnabled(false);
    cmbPrice_->setEnabled(false);
    // Start widths for the full row: Add ends at 8460 + 555 = 9015, and the frame goes 30 twips
    // further. ArrangeControls and derivativeLayout replace them later.
    setFrameWidth(9045, 15);
    setFixedHeight(forms::Twips::toPx(945));

    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->setColumns(1);
    lstDisp_->hide();

    setTabOrder(cmbexcode_, cmbProduct_);
    setTabOrder(cmbProduct_, cmbSec_);
    setTabOrder(cmbSec_, edtSymbol_);
    setTabOrder(edtSymbol_, cmbExp_);
    setTabOrder(cmbExp_, cmbType_);
    setTabOrder(cmbType_, cmbPrice_);
    setTabOrder(cmbPrice_, cmdAdd_);

    cmbexcode_->onClick(
        [this] { err::Guard(Label("cmbexcode_Click"), [this] { cmbexcode_Click(); }); });
    cmbProduct_->onClick(
        [this] { err::Guard(Label("cmbProduct_Click"), [this] { cmbProduct_Click(); }); });
    cmbSec_->onClick([this] { cmbSec_Click(); });
    cmbExp_->onClick([this] { err::Guard(Label("cmbExp_Click"), [this] { cmbExp_Click(); }); });
    connect(edtSymbol_, &QLineEdit::textChanged, this,
            [this] { err::Guard(Label("edtSymbol_Change"), [this] { edtSymbol_Change(); }); });
    connect(cmdAdd_, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    onGotFocus(cmbexcode_, [this] { ListGotFocus(); });
    onGotFocus(cmbProduct_, [this] { ListGotFocus(); });
    onGotFocus(cmdAdd_, [this] { ListGotFocus(); });
    onLostFocus(cmbProduct_, [this] {
        err::Guard(Label("cmbProduct_LostFocus"), [this] { cmbProduct_LostFocus(); });
    });
    onGotFocus(cmbExp_,
               [this] { err::Guard(Label("cmbExp_GotFocus"), [this] { cmbExp_GotFocus(); }); });
    // In the key handlers that follow, 13 is Enter and walks the row: exchange, product, symbol,
    // expiry, type, then price if it is enabled, otherwise Add. The symbol box's own Enter is
    // handled in edtSymbol_KeyPress.
    onKeyPress(cmbexcode_, [this](int16_t& key) {
        if (key == 13) {
            cmbProduct_->setFocus();
        }
    });
    onKeyPress(cmbProduct_, [this](int16_t& key) {
        if (key == 13) {
            // Coming from the product box by Enter always starts a new symbol; the clearing also
            // runs edtSymbol_Change if there was text.
            edtSymbol_->clear();
            edtSymbol_->setFocus();
        }
    });
    onKeyPress(cmbExp_, [this](int16_t& key) {
        if (key == 13) {
            cmbType_->setFocus();
        }
    });
    onKeyPress(cmbType_, [this](int16_t& key) {
        if (key == 13) {
            if (cmbPrice_->isEnabled()) {
                cmbPrice_->setFocus();
            } else {
                cmdAdd_->setFocus();
            }
        }
    });
    onKeyPress(cmbPrice_, [this](int16_t& key) {
        if (key == 13) {
            cmdAdd_->setFocus();
        }
    });
    onKeyDown(edtSymbol_, [this](int16_t& key, int16_t) {
        err::Guard(Label("edtSymbol_KeyDown"), [&] { edtSymbol_KeyDown(key); });
    });
    onKeyPress(edtSymbol_, [this](int16_t& key) {
        err::Guard(Label("edtSymbol_KeyPress"), [&] { edtSymbol_KeyPress(key); });
    });
    onLostFocus(edtSymbol_, [this] {
        err::Guard(Label("edtSymbol_LostFocus"), [this] { edtSymbol_LostFocus(); });
    });
    lstDisp_->events.DblClick = [this] {
        err::Guard(Label("lstDisp_DblClick"), [this] { lstDisp_DblClick(); });
    };
    lstDisp_->events.KeyDown = [this](int16_t& key, int16_t) {
        err::Guard(Label("lstDisp_KeyDown"), [&] { lstDisp_KeyDown(key); });
    };
    lstDisp_->events.KeyPress = [this](int16_t& key) {
        err::Guard(Label("lstDisp_KeyPress"), [&] { lstDisp_KeyPress(key); });
    };
    lstDisp_->events.LostFocus = [this] {
        err::Guard(Label("lstDisp_LostFocus"), [this] { lstDisp_LostFocus(); });
    };
}

// ---- geometry -----------------------------------------------------------------------------

void frmInstruAddition::place(QWidget& w, int left, int top, int width, int height) {
    using forms::Twips::toPx;
    // Positions are kept in design twips and drawn by the ratios the window was scaled with;
    // a combo box keeps its design height, as the scaling leaves it.
    const int shownHeight =
        qobject_cast<QComboBox*>(&w) != nullptr ? toPx(height) : toPx(height * scaleY_);
    w.setGeometry(toPx(left * scaleX_), toPx(top * scaleY_), toPx(width * scaleX_), shownHeight);
    for (auto& [widget, rect] : design_) {
        if (widget == &w) {
            rect = {left, top, width, height};
            return;
        }
    }
    design_.push_back({&w, {left, top, width, height}});
}

// Moves a control sideways and keeps its top, width and height. A widget that was never placed is
// passed over without a sign.
void frmInstruAddition::setLeft(QWidget& w, int left) {
    for (auto& [widget, rect] : design_) {
        if (widget == &w) {
            place(w, left, rect[1], rect[2], rect[3]);
            return;
        }
    }
}

// Answers in design twips, not pixels, so that sums of positions gather no rounding from the
// scaling. A widget that was never placed gives -1.
int frmInstruAddition::DesignLeft(const QWidget& control) const {
    for (const auto& [widget, rect] : design_) {
        if (widget == &control) {
            return rect[0];
        }
    }
    return -1;
}

int frmInstruAddition::DesignWidth(const QWidget& control) const {
    for (const auto& [widget, rect] : design_) {
        if (widget == &control) {
            return rect[2];
        }
    }
    return 0;
}

// Keeps both widths in design twips, so that Load can draw them again through showFrameWidth after
// the scale is known.
void frmInstruAddition::setFrameWidth(int frameWidth, int margin) {
    frameWidth_ = frameWidth;
    windowWidth_ = frameWidth + margin;
    showFrameWidth();
}

void frmInstruAddition::showFrameWidth() {
    using forms::Twips::toPx;
    Frame1_->setGeometry(0, 0, toPx(frameWidth_ * scaleX_), toPx(945 * scaleY_));
    setFixedWidth(toPx(windowWidth_ * scaleX_));
}

// Packs symbol box and Add button behind the product box and shrinks the window to fit. Without
// sectors: the product box ends at 1230 + 1140 = 2370, the symbol box starts at 2470, Add at 2470
// + 1950 + 100 = 4520, and the frame is 4520 + 555 + 100 = 5175 wide. With the sector box the
// symbol box starts at 2370 + 65 + 1110 + 65 = 3610 instead.
void frmInstruAddition::ArrangeControls() {
    const auto width = [this](const QWidget& w) { return DesignWidth(w); };
    const int productRight = DesignLeft(*cmbProduct_) + width(*cmbProduct_);
    int symbolLeft = 0;
    if (On(refdata::Market::RixFirst) || On(refdata::Market::RixSecond)) {
        cmbSec_->show();
        Label2_[6]->show();
        setLeft(*cmbSec_, productRight + 65);
        setLeft(*Label2_[6], productRight + 65);
        symbolLeft = productRight + 65 + width(*cmbSec_) + 65;
        setLeft(*Label2_[2], symbolLeft);
    } else {
        cmbSec_->hide();
        Label2_[6]->hide();
        symbolLeft = productRight + 100;
        setLeft(*Label2_[2], symbolLeft + 100);
    }
    setLeft(*edtSymbol_, symbolLeft);
    setLeft(*Label1_, symbolLeft + 50);
    const int addLeft = symbolLeft + width(*edtSymbol_) + 100;
    setLeft(*cmdAdd_, addLeft);
    setFrameWidth(addLeft + width(*cmdAdd_) + 100, 15);
}

// ---- opening ------------------------------------------------------------------------------

void frmInstruAddition::OpenFrom(frmMW& watch) {
    auto& w = forms::FormRegistry::Get<frmInstruAddition>();
    // Has to come before ensureLoaded: Load takes its position from this watch and load_component
    // reads the watch's focused row through it. The watch is kept by address, not copied.
    w.CurrentMW = &watch;
    w.ensureLoaded();
    w.ArrangeControls();
    w.edtSymbol_->setFocus();
    // On the screen's left, as high as the watch is tall.
    w.setDialogPlacedByForm(true);
    // A watch less than 25 units high would give a negative top, hence the floor of 0.
    w.Move(100, std::max(0, watch.Height() - 25));
    w.lstDisp_->hide();
    // Load calls this too, but it is repeated here so that the preselection follows the watch's
    // row on every opening, also when the form was loaded before.
    w.load_component();
    w.Hide();
    prompt::Prompt().showModal(w);
}

// The ratios can be read only after ScaleFormToScreen, and the controls are placed again only
// after the ratios are in; until then place draws with the earlier ones.
void frmInstruAddition::Load() {
    BuildContractLists();
    if (CurrentMW != nullptr) {
        Move(100, std::max(0, CurrentMW->Height() - 25));
    }
    forms::ScaleFormToScreen(*this);
    scaleX_ = forms::ScaleRatioX();
    scaleY_ = forms::ScaleRatioY();
    // Every widget here is already listed, so place rewrites its entry in the vector and never
    // appends while the loop walks it.
    for (const auto& [widget, rect] : design_) {
        place(*widget, rect[0], rect[1], rect[2], rect[3]);
    }
    showFrameWidth();
    lstDisp_->hide();
    load_component();
}

void frmInstruAddition::Activate() {
    // Goes first because it puts Add next to the symbol box and narrows the window; for a
    // derivative, derivativeLayout then overrides both.
    ArrangeControls();
    // A derivative keeps the Add button right of its expiry, type and price boxes; otherwise
    // they are hidden, as they would lie past the window's right edge.
    if (Derivative(cmbProduct_->Text())) {
        derivativeLayout();
    } else {
        hideDerivativeBoxes();
    }
}

void frmInstruAddition::hideDerivativeBoxes() {
    cmbExp_->hide();
    cmbType_->hide();
    cmbPrice_->hide();
    // The titles go with their boxes: beside the symbol box's Add button they lie outside the
    // window.
    for (int i = 3; i <= 5; ++i) {
        Label2_[i]->hide();
    }
}

// The literals are the design widths of the price box (945) and of Add (555). With the price box
// at 7500, Add goes to 7500 + 945 + 100 = 8545 and the frame becomes 8545 + 555 + 100 = 9200 wide.
// The price box itself is never moved, so calling this again gives the same result.
void frmInstruAddition::derivativeLayout() {
    const int addLeft = DesignLeft(*cmbPrice_) + 945 + 100;
    setLeft(*cmdAdd_, addLeft);
    setFrameWidth(addLeft + 555 + 100, 65);
}

void frmInstruAddition::KeyPress(int16_t& keyAscii) {
    // 27 is Escape. The key is set to 0 so that it counts as used, and the form is hidden, not
    // destroyed.
    if (keyAscii == 27) {
        keyAscii = 0;
        Hide();
    }
}

// Sorts master rows by type into numbered lists: 0 FUTSTK, 1 FUTIDX, 2 OPTSTK, 3 OPTIDX, 4 and 5
// FUTCUR, 6 and 7 FUTCOM (NCD, MCD), 8 FUTIRD, 9 and 10 OPTCUR. chosenList returns these same
// numbers, so the two have to change together. The lists hold row numbers, not texts, and must be
// rebuilt whenever the tables behind them change.
void frmInstruAddition::BuildContractLists() {
    for (Contracts& l : lists_) {
        l.rows.clear();
    }
    // contractText reads a row number against the table named by source. Lists 2, 3, 6 and 7 are
    // filled from the option and commodity tables, the others from DerivMaster; a wrong source
    // would turn a valid row number into an unrelated contract.
    for (const int i : {2, 3}) {
        lists_[static_cast<size_t>(i)].source = Source::Options;
    }
    for (const int i : {6, 7}) {
        lists_[static_cast<size_t>(i)].source = Source::Commodity;
    }
    const refdata::MasterData& m = refdata::Master();
    const auto add = [this](int list, int row) {
        lists_[static_cast<size_t>(list)].rows.push_back(row);
    };
    const refdata::DerivTable& fut = m.DerivMaster;
    if (On(refdata::Market::NseFo)) {
        fut.ForEachFilled([&](int r) {
            const std::string_view s = fut.View(r, refdata::DerivCol::Symbol);
            if (s.substr(0, 6) == "FUTSTK") {
                add(0, r);
            } else if (s.substr(0, 6) == "FUTIDX") {
                add(1, r);
            }
        });
    }
    if (On(refdata::Market::NseCurrency) || On(refdata::Market::Mcx)) {
        fut.ForEachFilled([&](int r) {
            const std::string_view s = fut.View(r, refdata::DerivCol::Symbol).substr(0, 6);
            // For currency contracts a leading 8 selects list 5 or 10, anything else list 4 or 9.
            // Currency options sit in the futures table, not in the option one. FUTIRD rows with a
            // leading 8 go into no list.
            const bool eight = SegmentEight(fut.View(r, refdata::DerivCol::UniqueId));
            if (s == "FUTCUR") {
                add(eight ? 5 : 4, r);
            } else if (s == "OPTCUR") {
                add(eight ? 10 : 9, r);
            } else if (s == "FUTIRD" && !eight) {
                add(8, r);
            }
        });
    }
    if (On(refdata::Market::Mcd) || On(refdata::Market::Ncd)) {
        const refdata::CommodityTable& com = m.CommodityMaster;
        com.ForEachFilled([&](int r) {
            if (com.View(r, refdata::CommodityCol::Symbol).substr(0, 6) != "FUTCOM") {
                return;
            }
            const std::string_view x = com.View(r, refdata::CommodityCol::ExchangeCode);
            if (x == "NCD") {
                add(6, r);
            } else if (x == "MCD") {
                add(7, r);
            }
        });
    }
    if (On(refdata::Market::NseFo)) {
        const refdata::OptionTable& opt = m.OptionMaster;
        opt.ForEachFilled([&](int r) {
            const std::string_view s = opt.View(r, refdata::OptionCol::Symbol).substr(0, 6);
            if (s == "OPTSTK") {
                add(2, r);
            } else if (s == "OPTIDX") {
                add(3, r);
            }
        });
    }
}

// Gives a view, not a copy: it owns no text and must not outlive the table storage it points into.
std::string_view frmInstruAddition::contractText(const Contracts& list, int32_t row) const {
    const refdata::MasterData& m = refdata::Master();
    switch (list.source) {
        case Source::Options:
            return m.OptionMaster.View(row, refdata::OptionCol::Symbol);
        case Source::Commodity:
            return m.CommodityMaster.View(row, refdata::CommodityCol::Symbol);
        case Source::Futures:
            break;
    }
    return m.DerivMaster.View(row, refdata::DerivCol::Symbol);
}

QStringList frmInstruAddition::ContractList(int index) const {
    QStringList out;
    // at() checks the index, unlike the plain subscript used inside the class, because this number
    // comes from the caller.
    const Contracts& l = lists_.at(static_cast<size_t>(index));
    for (const int32_t r : l.rows) {
        out << refdata::ToQString(contractText(l, r));
    }
    return out;
}

// Fills the exchange box, then preselects exchange and product from the watch's focused row. Each
// missing piece, be it the watch, its exchange or an offered match, ends the work early and leaves
// the boxes as they are by then.
void frmInstruAddition::load_component() {
    err::Guard(Label("load_component"), [this] {
        mdlGenericCodes::AddExch(*cmbexcode_);
        frmMW* mw = CurrentMW;
        if (mw == nullptr) {
            return;
        }
        // Called for its effect: the result is read from lexchange2 right after.
        // getproductforQAddIns and lproduct2 below work the same way.
        mw->getexchgforQAddIns();
        const QString exchange = mw->lexchange2;
        if (exchange.isEmpty()) {
            return;
        }
        // A market the session switched off (its master failed in a Masters Download) is not
        // in the lists: the window opens without the row's exchange and product.
        const refdata::DisplayNameSet& n = Names();
        bool offered = false;
        for (const QString* name :
             {&n.BseEquity, &n.RixFirst, &n.RixSecond, &n.NseEquity, &n.Mcx, &n.Ncd, &n.Mcd}) {
            // The first name that fits settles the matter, even when the box does not offer it;
            // the later names are then not tried.
            if (refdata::NamesMarket(exchange, *name)) {
                offered = cmbexcode_->TakesText(*name);
                if (offered) {
                    cmbexcode_->setText(*name);
                }
                break;
            }
        }
        if (!offered) {
            return;
        }
        mw->getproductforQAddIns();
        const QString symbol = mw->lproduct2;
        static const QStringList kTypes = {"FUTIDX", "OPTIDX", "OPTSTK", "FUTSTK",
                                           "OPTCUR", "FUTCUR", "FUTIRD", "FUTCOM"};
        // The product comes from the symbol's text: "FUTIDX-..." gives FUTIDX by its first six
        // characters, a text ending in "IPO" gives IPO, and everything else, also an empty text,
        // is taken as EQUITY.
        const QString head = symbol.left(6);
        QString product = QStringLiteral("EQUITY");
        if (kTypes.contains(head)) {
            product = head;
        } else if (symbol.right(3) == QLatin1String("IPO")) {
            product = QStringLiteral("IPO");
        }
        // The exchange has to be in place by now, because the products on offer depend on it (see
        // cmbexcode_Click).
        if (cmbProduct_->TakesText(product)) {
            cmbProduct_->setText(product);
        }
    });
}

// ---- exchange, product, sector --------------------------------------------------------------

void frmInstruAddition::cmbexcode_Click() {
    mdlGenericCodes::AddProduct(*cmbProduct_, *cmbexcode_);
    const QString x = cmbexcode_->Text();
    // AddProduct builds the product list from the exchange; IPO is added afterwards, for two
    // exchanges and only while that market is enabled.
    if ((x == Names().BseEquity || x == Names().NseEquity) && On(refdata::Market::Ipo)) {
        cmbProduct_->AddItem(QStringLiteral("IPO"));
    }
}

// Switches the row between its two shapes. The symbol is emptied first, as one typed for the
// previous product means nothing for the new one. A non-derivative hides the expiry, type and
// price boxes and returns; a derivative shows and enables them, empty.
void frmInstruAddition::cmbProduct_Click() {
    edtSymbol_->clear();
    const QString p = cmbProduct_->Text();
    if (!Derivative(p)) {
        edtSymbol_->show();
        const int edition = session::Session().Edition;
        // The sector box is filled for these two editions only, and left alone when there are no
        // sector names. ALL goes in first, so index 0 stands for no sector filter in
        // fillLookAhead.
        if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
            SectorItems = instruments::SectorChoices();
            if (!SectorItems.isEmpty()) {
                ArrangeControls();
                cmbSec_->Clear();
                cmbSec_->AddItem(QStringLiteral("ALL"));
                for (const QString& s : SectorItems) {
                    cmbSec_->AddItem(s);
                }
                cmbSec_->setListIndex(0);
            }
        }
        hideDerivativeBoxes();
        return;
    }
    const bool option = p.startsWith(QLatin1String("OPT"));
    for (forms::VbComboBox* c : {cmbExp_, cmbType_, cmbPrice_}) {
        c->show();
    }
    cmbExp_->setEnabled(true);
    cmbType_->setEnabled(true);
    // Futures have no strike. cmbExp_Click tests this enabled state before it fills the price box.
    cmbPrice_->setEnabled(option);
    lstDisp_->hide();
    for (int i = 3; i <= 5; ++i) {
        Label2_[i]->show();
    }
    derivativeLayout();
    // Entries of an earlier contract must not survive a change of product; the boxes are filled
    // again once a symbol is there and the expiry box gets the focus.
    for (forms::VbComboBox* c : {cmbExp_, cmbPrice_, cmbType_}) {
        c->Clear();
    }
}

void frmInstruAddition::cmbProduct_LostFocus() {
    if (Derivative(cmbProduct_->Text())) {
        lstDisp_->hide();
    } else {
        edtSymbol_->show();
    }
}

void frmInstruAddition::cmbSec_Click() {
    // The look-ahead rows were filtered by the former sector, so the typed text goes and the next
    // first character builds a new list.
    edtSymbol_->clear();
}

// Moving on to the exchange box, the product box or Add with the list open accepts the highlighted
// row.
void frmInstruAddition::ListGotFocus() {
    if (lstDisp_->isVisible()) {
        const int item = lstDisp_->SelectedItem();
        if (item >= 1) {
            // Setting the text runs edtSymbol_Change, which can show the list again; the hide must
            // therefore come after it.
            edtSymbol_->setText(lstDisp_->ItemText(item));
        }
        lstDisp_->hide();
    }
}

// ---- expiry, type and strike lists ---------------------------------------------------------

int frmInstruAddition::chosenList(bool fromDoubleClick) const {
    const QString p = cmbProduct_->Text();
    const QString x = cmbexcode_->Text();
    const refdata::DisplayNameSet& n = Names();
    struct Choice {
        const char* product;
        const QString* exchange;  // null: any
        int list;
    };
    const QString& curFutures = fromDoubleClick ? n.NseEquity : n.NseCurrency;
    const Choice choices[] = {
        {"OPTIDX", nullptr, 3},  {"OPTSTK", nullptr, 2},     {"FUTIDX", nullptr, 1},
        {"FUTSTK", nullptr, 0},  {"FUTCUR", &curFutures, 4}, {"OPTCUR", &n.NseCurrency, 9},
        {"FUTIRD", &n.NseFo, 8}, {"FUTCUR", &n.Mcx, 5},      {"OPTCUR", &n.Mcx, 10},
        {"FUTCOM", &n.Ncd, 6},   {"FUTCOM", &n.Mcd, 7},
    };
    for (const Choice& c : choices) {
        if (p == QLatin1String(c.product) &&
            (c.exchange == nullptr || refdata::NamesMarket(x, *c.exchange))) {
            return c.list;
        }
    }
    return -1;
}

// Finds the list's contracts that contain the needle, cuts the expiry out of each and adds the
// distinct ones in table order. The box is not cleared here, so callers clear it first. List -1
// finds nothing and adds nothing.
void frmInstruAddition::collectExpiries(int list, const QString& needle) {
    stockSym_.clear();
    if (list >= 0) {
        const Contracts& l = lists_[static_cast<size_t>(list)];
        const std::string wanted = needle.toStdString();
        for (const int32_t r : l.rows) {
            const std::string_view c = contractText(l, r);
            // A plain substring search and sensitive to case, which is one reason why
            // edtSymbol_KeyPress turns typed letters into capitals.
            if (c.find(wanted) != std::string_view::npos) {
                stockSym_ << refdata::ToQString(c);
            }
        }
    }
    const QString product = cmbProduct_->Text();
    const bool mcx = cmbexcode_->Text() == Names().Mcx;
    QStringList expiries;
    for (const QString& c : stockSym_) {
        const QStringList pieces = Pieces(c);
        const Layout at = PieceLayout(product, static_cast<int>(pieces.size()), mcx);
        if (at.expiry >= 0) {
            expiries << PieceAt(pieces, at.expiry);
            // The result is not used: the call is there to raise on a contract with too few
            // pieces, as is the one for the strike. That happens before the first AddItem, so such
            // a contract leaves the box empty, not half filled.
            PieceAt(pieces, at.type);
            if (at.strike >= 0) {
                PieceAt(pieces, at.strike);
            }
        }
    }
    if (Derivative(product)) {
        for (const QString& e : Distinct(expiries)) {
            cmbExp_->AddItem(e);
        }
    }
}

// Rebuilds the expiries for the symbol as it stands now. The type and price boxes are emptied with
// them and filled by cmbExp_Click.
void frmInstruAddition::cmbExp_GotFocus() {
    // Without this test an empty symbol would search for a bare "-", which every contract text
    // with a dash contains.
    if (vb::Trim(edtSymbol_->text()).isEmpty()) {
        return;
    }
    if (cmbexcode_->Text() == Names().BseEquity) {
        if (cmdAdd_->isEnabled()) {
            cmdAdd_->setFocus();
        }
    }
    lstDisp_->hide();
    stockSym_.clear();
    cmbExp_->Clear();
    cmbType_->Clear();
    cmbPrice_->Clear();
    collectExpiries(chosenList(false), QLatin1Char('-') + edtSymbol_->text());
    if (cmbExp_->ListCount() > 0) {
        cmbExp_->setListIndex(0);
    }
}

// Narrows the contracts to one symbol and expiry and fills the type and price boxes from them.
// With no list for the product both boxes simply stay empty.
void frmInstruAddition::cmbExp_Click() {
    productList_.clear();
    cmbType_->Clear();
    cmbPrice_->Clear();
    const int list = chosenList(false);
    if (list >= 0) {
        const Contracts& l = lists_[static_cast<size_t>(list)];
        // The dash after the symbol closes it off: with symbol ABC and expiry E1, "-ABC-E1" finds
        // "OPTSTK-ABC-E1-S-T" but not "OPTSTK-ABCD-E1-S-T".
        const std::string wanted =
            (QLatin1Char('-') + edtSymbol_->text() + QLatin1Char('-') + cmbExp_->Text())
                .toStdString();
        for (const int32_t r : l.rows) {
            const std::string_view c = contractText(l, r);
            if (c.find(wanted) != std::string_view::npos) {
                productList_ << refdata::ToQString(c);
            }
        }
    }
    const QString product = cmbProduct_->Text();
    const bool mcx = cmbexcode_->Text() == Names().Mcx;
    QStringList strikes, types;
    for (const QString& c : productList_) {
        const QStringList pieces = Pieces(c);
        const Layout at = PieceLayout(product, static_cast<int>(pieces.size()), mcx);
        if (at.strike >= 0) {
            strikes << PieceAt(pieces, at.strike);
        }
        if (at.type >= 0) {
            types << PieceAt(pieces, at.type);
        }
    }
    const bool option = product.startsWith(QLatin1String("OPT"));
    if (option && cmbPrice_->isEnabled()) {
        // The strike list is a sorted list: text order, not numeric order.
        QStringList sorted = Distinct(strikes);
        // As text, "10000" comes before "9000", so the entry selected below need not be the lowest
        // strike.
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        for (const QString& s : sorted) {
            cmbPrice_->AddItem(s);
        }
        if (cmbPrice_->ListCount() > 0) {
            cmbPrice_->setListIndex(0);
        }
    }
    if (option || product.startsWith(QLatin1String("FUT"))) {
        // Types keep the order in which the contracts stand in the table; they are not sorted like
        // the strikes.
        for (const QString& t : Distinct(types)) {
            cmbType_->AddItem(t);
        }
        if (cmbType_->ListCount() > 0) {
            cmbType_->setListIndex(0);
        }
    }
}

// ---- the look-ahead ---------------------------------------------------------------------------

QString frmInstruAddition::lookAheadKey() const {
    const QString x = cmbexcode_->Text();
    const QString p = cmbProduct_->Text();
    const refdata::DisplayNameSet& n = Names();
    struct Test {
        const QString* exchange;
        QString product;
        const char* key;
    };
    // The exchange goes through NamesMarket, the product must be equal letter for letter.
    // Derivative names come from mdlEnum by number, the same numbers that the rules in
    // cmdAdd_Click use.
    const Test tests[] = {
        {&n.BseEquity, QStringLiteral("EQUITY"), "BSEEQUITY"},
        {&n.BseEquity, QStringLiteral("IPO"), "BSEIPO"},
        {&n.RixFirst, QStringLiteral("EQUITY"), "BWEQUITY"},
        {&n.RixSecond, QStringLiteral("EQUITY"), "RIXEQUITY"},
        {&n.NseEquity, QStringLiteral("EQUITY"), "NSEEQUITY"},
        {&n.NseEquity, QStringLiteral("IPO"), "NSEIPO"},
        {&n.NseFo, TypeName(1), "NSEFUTURESTK"},
        {&n.NseFo, TypeName(2), "NSEFUTUREIDX"},
        {&n.NseFo, TypeName(3), "NSEOPTIONSSTK"},
        {&n.NseFo, TypeName(4), "NSEOPTIONSIDX"},
        {&n.NseFo, TypeName(9), "NSEFUTUREIRD"},
        {&n.NseCurrency, TypeName(5), "NSEFUTURECUR"},
        {&n.NseCurrency, TypeName(10), "NSEOPTIONSCUR"},
        {&n.Mcx, TypeName(5), "MCXFUTURE"},
        {&n.Mcx, TypeName(10), "MCXOPTIONSCUR"},
        {&n.Ncd, TypeName(6), "NCDCOMM"},
        {&n.Mcd, TypeName(6), "MCDCOMM"},
    };
    QString key;
    for (const Test& t : tests) {
        if (refdata::NamesMarket(x, *t.exchange) && p == t.product) {
            key = QString::fromLatin1(t.key);  // a later test that holds wins
        }
    }
    return key;
}

// Collects the rows for one key and hands them to the list in one go. edtSymbol_Change calls this
// when the trimmed text is a single character; longer texts are looked up among the rows built
// here. The lambdas are the row sources, and the chain below picks one of them for the key.
void frmInstruAddition::fillLookAhead(const QString& key, const QString& typedText) {
    const refdata::MasterData& m = refdata::Master();
    const int length = static_cast<int>(vb::Trim(typedText).size());
    const QString prefix = typedText.left(length).toUpper();
    const std::string p = prefix.toStdString();
    std::vector<widgets::LookAheadModel::Row> rows;
    // Both sides are put in upper case, so case does not matter for equities; the derivative
    // search below compares with the upper-case prefix exactly.
    const auto startsTyped = [&](std::string_view symbol) {
        return refdata::ToQString(symbol.substr(0, p.size())).toUpper() == prefix;
    };
    // Both sides are compared with "&" doubled: "A&B" in the box becomes "A&&B", and a looked-up
    // name "A&B" becomes the same, while a name that already holds "&&" is left as it is.
    QString sector = vb::Trim(cmbSec_->Text());
    sector.replace(QLatin1Char('&'), QStringLiteral("&&"));
    const bool allSectors = cmbSec_->Text() == QLatin1String("ALL");
    const auto sectorPasses = [&](const refdata::EquityTable& t, int r) {
        if (allSectors) {
            return true;
        }
        QString name = mdlGenericCodes::getSectID(t.Text(r, refdata::EquityCol::SectorCode));
        if (!name.contains(QLatin1String("&&"))) {
            name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        }
        return name == sector;
    };
    // The flags choose the tests and the form of the text: `rix` applies the sector filter,
    // `boards` lets only the boards NR and SP through, and `group` adds the series, as in "ABC
    // (EQ)". CheckValidation demands that suffix for every equity exchange but RixFirst, whose key
    // therefore passes false.
    const auto equities = [&](const refdata::EquityTable& t, bool rix, bool boards, bool group) {
        t.ForEachFilled([&](int r) {
            if (rix && !sectorPasses(t, r)) {
                return;
            }
            if (boards) {
                const std::string_view b = t.View(r, refdata::EquityCol::BoardCode);
                if (b != "NR" && b != "SP") {
                    return;
                }
            }
            const std::string_view symbol = t.View(r, refdata::EquityCol::Symbol);
            if (!startsTyped(symbol)) {
                return;
            }
            QString text = refdata::ToQString(symbol);
            if (group) {
                text +=
                    QStringLiteral(" (") + t.Text(r, refdata::EquityCol::Series) + QLatin1Char(')');
            }
            rows.push_back({text, {}});
        });
    };
    const auto ipos = [&](QStringView exchange) {
        for (const auto& issue : *refdata::gIPODisplayList()) {
            if (vb::Trim(issue->ExchangeSymbol).left(length).toUpper() == prefix &&
                vb::TrimView(issue->ExchangeID) == exchange) {
                rows.push_back({issue->ExchangeSymbol, {}});
            }
        }
    };
    // Derivatives: the distinct underlyings of the contracts whose text after the type prefix
    // begins with the typed character.
    const auto underlyings = [&](auto&& forEach, int t) {
        QStringList found;
        forEach([&](std::string_view c) {
            // The text after the type starts at 7: six characters of type and a dash. The length
            // test comes first because substr throws when its start lies past the end.
            if (c.size() < 7 + p.size() || c.substr(7, p.size()) != p) {
                return;
            }
            const QStringList pieces = Pieces(refdata::ToQString(c));
            const int last = static_cast<int>(pieces.size()) - 1;
            // `t` is the number of pieces a contract has when its symbol holds no dash. For t = 4,
            // "FUTSTK-ABC-E-T" has last = 3 and gives "ABC"; "FUTSTK-A-B-E-T" has last = 4 and
            // gives "A-B". Mcx futures pass 5, since there a fifth piece belongs to the contract
            // and not to the symbol.
            found << (last < t ? pieces.value(1)
                               : pieces.value(1) + QLatin1Char('-') + pieces.value(2));
        });
        // Reports an empty result instead of clearing anything, so that the caller can hide the
        // list and keep its rows.
        if (found.isEmpty()) {
            return false;
        }
        for (const QString& u : Distinct(found)) {
            rows.push_back({u, {}});
        }
        return true;
    };
    // Returns a function that walks the table and passes on each matching contract, so underlyings
    // can be shared by three tables. `type` and `segment` are captured by value because the inner
    // function runs after this one has returned.
    const auto futures = [&](const char* type, int segment) {  // segment: 0 any, 8, -8 not 8
        return [&m, type, segment](auto&& each) {
            const refdata::DerivTable& d = m.DerivMaster;
            d.ForEachFilled([&](int r) {
                const std::string_view c = d.View(r, refdata::DerivCol::Symbol);
                if (c.substr(0, 6) != type) {
                    return;
                }
                const bool eight = SegmentEight(d.View(r, refdata::DerivCol::UniqueId));
                if ((segment == 8 && !eight) || (segment == -8 && eight)) {
                    return;
                }
                each(c);
            });
        };
    };
    const auto options = [&m](const char* type) {
        return [&m, type](auto&& each) {
            const refdata::OptionTable& o = m.OptionMaster;
            o.ForEachFilled([&](int r) {
                const std::string_view c = o.View(r, refdata::OptionCol::Symbol);
                if (c.substr(0, 6) == type) {
                    each(c);
                }
            });
        };
    };
    const auto commodities = [&m](const char* exchange) {
        return [&m, exchange](auto&& each) {
            const refdata::CommodityTable& t = m.CommodityMaster;
            t.ForEachFilled([&](int r) {
                if (t.View(r, refdata::CommodityCol::ExchangeCode) == exchange) {
                    each(t.View(r, refdata::CommodityCol::Symbol));
                }
            });
        };
    };
    // A key counts as a derivative unless its branch says otherwise. The difference shows when
    // nothing matches: a derivative hides the list and keeps the old rows, while equities and IPO
    // issues replace them with an empty set, which placeList then hides.
    bool derivative = true;
    bool found = true;
    bool scrollOnly = false;
    if (key == u"BSEEQUITY") {
        derivative = false;
        equities(m.BseEquityMaster, false, false, true);
    } else if (key == u"BWEQUITY") {
        derivative = false;
        equities(m.RixVeyEquityMaster, true, false, false);
    } else if (key == u"RIXEQUITY") {
        derivative = false;
        equities(m.RixVeyEquityMaster, true, true, true);
    } else if (key == u"NSEEQUITY") {
        derivative = false;
        equities(m.NseEquityMaster, false, false, true);
    } else if (key == u"NSEIPO" || key == u"BSEIPO") {
        derivative = false;
        ipos(key == u"NSEIPO" ? u"NSE" : u"BSE");
    } else if (key == u"NSEFUTURESTK") {
        found = underlyings(futures("FUTSTK", -8), 4);
        scrollOnly = true;
    } else if (key == u"NSEFUTURECUR") {
        found = underlyings(futures("FUTCUR", -8), 4);
        scrollOnly = true;
    } else if (key == u"NSEFUTUREIRD") {
        found = underlyings(futures("FUTIRD", -8), 4);
        scrollOnly = true;
    } else if (key == u"MCXFUTURE") {
        found = underlyings(futures("FUTCUR", 8), 5);
        scrollOnly = true;
    } else if (key == u"NSEFUTUREIDX") {
        found = underlyings(futures("FUTIDX", 0), 4);
    } else if (key == u"NSEOPTIONSSTK") {
        found = underlyings(options("OPTSTK"), 5);
    } else if (key == u"NSEOPTIONSIDX") {
        found = underlyings(options("OPTIDX"), 5);
    } else if (key == u"NSEOPTIONSCUR" || key == u"MCXOPTIONSCUR") {
        found = underlyings(futures("OPTCUR", 0), 5);
    } else if (key == u"NCDCOMM" || key == u"MCDCOMM") {
        found = underlyings(commodities(key == u"NCDCOMM" ? "NCD" : "MCD"), 5);
    }
    if (derivative && !found) {
        lstDisp_->hide();  // the list keeps its earlier rows
        return;
    }
    lstDisp_->setItems(std::move(rows));
    if (lstDisp_->ListCount() > 0) {
        // Select marks the first row, so that Enter takes it. For the keys with scrollOnly set the
        // list is just scrolled to its top.
        if (scrollOnly) {
            lstDisp_->EnsureVisible(1);
        } else {
            lstDisp_->Select(1);
        }
    }
}

// Runs on every change of the text, also when code sets or clears it. One character rebuilds the
// list, two or more search within it, and none goes straight to placeList, which hides it.
void frmInstruAddition::edtSymbol_Change() {
    const QString text = edtSymbol_->text();
    const auto length = vb::Trim(text).size();
    if (length == 1) {
        const QString key = lookAheadKey();
        // Shown before the fill, so that a hidden list afterwards tells that fillLookAhead found
        // nothing.
        lstDisp_->show();
        if (!key.isEmpty()) {
            fillLookAhead(key, text);
            if (!lstDisp_->isVisible()) {
                return;  // a derivative key that found nothing: hidden, not placed
            }
        }
    } else if (length >= 2) {
        RollInTheList();
    }
    placeList();
}

// Looks for the typed text among the rows already there and shows the list only if one fits. The
// rows are not reduced: deleting a character finds earlier matches again.
void frmInstruAddition::RollInTheList() {
    const QString typed = vb::Trim(edtSymbol_->text());
    lstDisp_->hide();
    if (typed.isEmpty()) {
        return;
    }
    const int item = lstDisp_->FindItem(typed);
    // Rows count from 1 here; a smaller number means that no row fits or none is selected.
    if (item >= 1) {
        lstDisp_->Select(item);
        lstDisp_->show();
    }
}

// Hangs the list under the symbol box. The position is worked out anew each time, because
// ArrangeControls can move the box; mapTo is needed as the box sits in the frame and the list in
// the form.
void frmInstruAddition::placeList() {
    const int rows = lstDisp_->ListCount();
    if (rows == 0) {
        lstDisp_->hide();
    } else {
        using forms::Twips::toPx;
        const QPoint at = edtSymbol_->mapTo(this, QPoint(0, 0));
        lstDisp_->setGeometry(at.x(), at.y() + edtSymbol_->height() - toPx(50), edtSymbol_->width(),
                              toPx(300));
        lstDisp_->setColumnWidth(0, edtSymbol_->width() - toPx(400));
        if (rows > 2 && lstDisp_->columnWidth(0) > Label1_->width()) {
            lstDisp_->setColumnWidth(0, Label1_->width());
        }
        lstDisp_->raise();
    }
    // The list can still hold rows from an earlier symbol after the box is emptied, so a count
    // above zero is no reason to keep it open.
    if (edtSymbol_->text().isEmpty()) {
        lstDisp_->hide();
    }
}

// ---- the symbol box's and the list's keys ---------------------------------------------------

void frmInstruAddition::edtSymbol_KeyDown(int16_t& key) {
    // 40 is the Down arrow: it steps into the open list. With no list to enter, the key is set to
    // 0.
    if (key != 40) {
        return;
    }
    if (lstDisp_->isVisible()) {
        lstDisp_->setFocus();
    } else {
        key = 0;
    }
}

// Instruments without an expiry go straight to Add. For the last exchange that depends on the
// product, as equities, IPO issues and derivatives can all appear under it.
void frmInstruAddition::moveFocusAfterEnter() {
    const QString x = cmbexcode_->Text();
    const QString p = cmbProduct_->Text();
    const refdata::DisplayNameSet& n = Names();
    if (x == n.BseEquity || x == n.RixFirst || x == n.RixSecond ||
        (x == n.NseEquity && (p == QLatin1String("EQUITY") || p == QLatin1String("IPO")))) {
        cmdAdd_->setFocus();
    } else if (cmbExp_->isEnabled()) {
        cmbExp_->setFocus();
    }
}

void frmInstruAddition::edtSymbol_KeyPress(int16_t& key) {
    // Done before any other test, so typed letters arrive in capitals. The contract search and the
    // symbol lookup in CheckValidation are sensitive to case and would otherwise miss them.
    key = static_cast<int16_t>(QChar(key).toUpper().unicode());
    const QString text = edtSymbol_->text();
    if (!text.isEmpty() && lstDisp_->ListCount() == 0) {
        lstDisp_->hide();
    }
    if (key == 13) {
        // With no rows at all, Enter leaves the focus where it is and the text can be corrected.
        if (lstDisp_->ListCount() == 0) {
            lstDisp_->hide();
            return;
        }
        // A row is taken only from an open list. When lstDisp_KeyPress forwards its Enter, it has
        // already taken the row and hidden the list.
        if (lstDisp_->isVisible() && lstDisp_->SelectedItem() >= 1) {
            edtSymbol_->setText(lstDisp_->ItemText(lstDisp_->SelectedItem()));
            lstDisp_->hide();
        }
        moveFocusAfterEnter();
        // Setting the text and moving the focus both run handlers that work on the list, so it is
        // hidden once more at the end.
        lstDisp_->hide();
        return;
    }
    // Beyond this point the box holds just the product's own name; the keys caught below are set
    // to 0, or the name is put back, so that it stays whole.
    if (vb::Trim(text) != vb::Trim(cmbProduct_->Text())) {
        return;
    }
    if (key == 8 || key == 32) {
        key = 0;
        edtSymbol_->end(false);
    } else if (key == 46) {
        edtSymbol_->setText(cmbProduct_->Text());
        key = 0;
        edtSymbol_->end(false);
    } else if (edtSymbol_->selectedText().size() > 1) {
        key = 0;
        edtSymbol_->end(false);
    }
}

void frmInstruAddition::edtSymbol_LostFocus() {
    if (!edtSymbol_->text().isEmpty() && lstDisp_->ListCount() == 0) {
        lstDisp_->hide();
    }
}

// Copies the highlighted row into the symbol box; with no row selected the typed text stays. As
// setting the text can bring the list back through edtSymbol_Change, callers hide the list after
// this call.
void frmInstruAddition::takeChosenRow() {
    const int item = lstDisp_->SelectedItem();
    if (item >= 1) {
        edtSymbol_->setText(vb::Trim(lstDisp_->ItemText(item)));
    }
}

void frmInstruAddition::lstDisp_DblClick() {
    takeChosenRow();
    if (cmdAdd_->isEnabled()) {
        cmdAdd_->setFocus();
    }
    lstDisp_->hide();
    // Equities are finished with the symbol; everything below prepares the expiries.
    if (cmbProduct_->Text() == QLatin1String("EQUITY")) {
        return;
    }
    cmbExp_->Clear();
    cmbType_->Clear();
    cmbPrice_->Clear();
    const bool ipo = cmbProduct_->Text() == QLatin1String("IPO");
    // The focus went to Add and not to the expiry box, so cmbExp_GotFocus does not run and the
    // expiries are collected here. IPO issues have no contracts: list -1 leaves the boxes empty.
    collectExpiries(ipo ? -1 : chosenList(true), QLatin1Char('-') + edtSymbol_->text());
    if (cmbExp_->ListCount() > 0) {
        cmbExp_->setListIndex(0);
    }
}

void frmInstruAddition::lstDisp_KeyDown(int16_t& key) {
    // 9 is Tab. The row is taken and the focus returns to the symbol box; the forwarded key is no
    // Enter there, so the focus does not move on.
    if (key != 9) {
        return;
    }
    takeChosenRow();
    lstDisp_->hide();
    edtSymbol_->setFocus();
    edtSymbol_KeyPress(key);
}

void frmInstruAddition::lstDisp_KeyPress(int16_t& key) {
    if (key != 13) {
        return;
    }
    // Enter takes the row first and is then passed to the symbol box's handler, which sends the
    // focus on to Add or to the expiry box.
    takeChosenRow();
    lstDisp_->hide();
    edtSymbol_->setFocus();
    edtSymbol_KeyPress(key);
}

void frmInstruAddition::lstDisp_LostFocus() {
    // The other ways out hide the list themselves; this test keeps the row from being taken a
    // second time, over a text set since.
    if (lstDisp_->isVisible()) {
        takeChosenRow();
        lstDisp_->hide();
    }
}

// ---- validation and the add -----------------------------------------------------------------

void frmInstruAddition::CheckValidation() {
    err::Guard(Label("CheckValidation"), [this] {
        const QString x = cmbexcode_->Text();
        const QString p = cmbProduct_->Text();
        const refdata::DisplayNameSet& n = Names();
        const QString raw = edtSymbol_->text();
        const auto invalid = [this] {
            prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
            SymbolInvalid = true;
            edtSymbol_->setFocus();
            edtSymbol_->clear();
        };
        // RixFirst symbols are listed without a series, so they skip the suffix test and are
        // looked up by the bare symbol below. A missing suffix leaves the typed text for
        // correction; a wrong one clears it through invalid().
        if (p == QLatin1String("EQUITY") && x != n.RixFirst) {
            if (!mdlMain::HasSeriesSuffix(raw)) {
                prompt::MsgBox(
                    session::IsEdition(Edition::Ulvan)
                        ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                        : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                    prompt::vbInformation, QStringLiteral("Symbol field Validation"));
                SymbolInvalid = true;
                return;
            }
            if (!mdlMain::IsValidSeriesSuffix(raw)) {
                invalid();
                return;
            }
        }
        const QString symbol = vb::Trim(raw);
        const refdata::MasterData& m = refdata::Master();
        QString unique;
        // Builds each row's name the way the look-ahead shows it: symbol ABC with series EQ
        // becomes "ABC (EQ)" and must equal the typed text exactly, case included. The walk goes
        // on after a hit, but the first id found is kept.
        const auto find = [&](const refdata::EquityTable& t, bool suffix, bool boards) {
            t.ForEachFilled([&](int r) {
                if (!unique.isEmpty()) {
                    return;
                }
                if (boards) {
                    const std::string_view b = t.View(r, refdata::EquityCol::BoardCode);
                    if (b != "NR" && b != "SP") {
                        return;
                    }
                }
                QString name = vb::Trim(t.Text(r, refdata::EquityCol::Symbol));
                if (suffix) {
                    name += QStringLiteral(" (") + t.Text(r, refdata::EquityCol::Series) +
                            QLatin1Char(')');
                }
                if (name == symbol) {
                    unique = t.Text(r, refdata::EquityCol::UniqueId);
                }
            });
        };
        if (x == n.BseEquity) {
            find(m.BseEquityMaster, true, false);
        } else if (x == n.RixFirst) {
            find(m.RixVeyEquityMaster, false, false);
        } else if (x == n.RixSecond) {
            find(m.RixVeyEquityMaster, true, true);
        } else if (x == n.NseEquity) {
            find(m.NseEquityMaster, true, false);
        }
        if (unique.isEmpty()) {
            invalid();
            return;
        }
        if (CurrentMW != nullptr) {
            CurrentMW->NewUniqueSymbol = unique;
        }
    });
}

// Checks the input, finds the unique id and lets addtoMw insert the row. Equities, IPO issues and
// derivatives each look up the id in their own way, but all leave it in the watch's
// NewUniqueSymbol before addtoMw runs.
void frmInstruAddition::cmdAdd_Click() {
    // Each step that fails is passed over and the next one runs.
    const auto step = [](auto&& fn) {
        err::GuardSilent(QStringLiteral("frmInstruAddition.cmdAdd_Click"), [&] { fn(); });
    };
    // The checks only ever set this flag on failure, so a leftover from the last attempt has to go
    // first.
    SymbolInvalid = false;
    frmMW* mw = CurrentMW;
    const QString symbol = vb::Trim(edtSymbol_->text());
    if (symbol.isEmpty()) {
        prompt::MsgBox(QStringLiteral("Enter a valid Symbol"), prompt::vbInformation,
                       QStringLiteral("Symbol Field Required."));
        return;
    }
    if (mw == nullptr) {
        return;  // no watch to add to
    }
    const QString x = vb::Trim(cmbexcode_->Text());
    const QString product = cmbProduct_->Text();
    const auto reset = [this] {
        cmbExp_->Clear();
        cmbType_->Clear();
        cmbPrice_->Clear();
        edtSymbol_->clear();
    };
    // Equities and IPO issues: the symbol as typed, the unique symbol found already.
    const auto addEquity = [&] {
        mw->NewSymbol = symbol;
        mw->NewExchange = cmbexcode_->Text();
        step([this] { addtoMw(); });
        edtSymbol_->clear();
        edtSymbol_->setFocus();
        reset();
    };
    if (product == QLatin1String("EQUITY")) {
        CheckValidation();
        if (SymbolInvalid) {
            return;
        }
        return addEquity();
    }
    if (product == QLatin1String("IPO")) {
        SymbolInvalid = true;
        const int segment = mdlGenericCodes::GetMarketSegmentNo(QStringLiteral("IPO"));
        for (const auto& issue : *refdata::gIPODisplayList()) {
            if (vb::Trim(issue->ExchangeSymbol) == symbol) {
                // The id is built, not looked up: with segment 7 and instrument number 15 it is
                // "7-15".
                mw->NewUniqueSymbol =
                    QString::number(segment) + QLatin1Char('-') + vb::Trim(issue->TeskInstrNo);
                SymbolInvalid = false;
                break;
            }
        }
        if (SymbolInvalid) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
            if (edtSymbol_->isEnabled()) {
                edtSymbol_->setFocus();
            }
            return;
        }
        return addEquity();
    }
    const QString p = vb::Trim(product);
    const QString dash = QStringLiteral("-");
    // The contract text has to match the master's own order, strike before type, although the type
    // box stands first on the form: "OPTSTK-ABC-E-S-T".
    if (product.left(3) == QLatin1String("OPT")) {
        mw->NewSymbol = p + dash + edtSymbol_->text() + dash + cmbExp_->Text() + dash +
                        cmbPrice_->Text() + dash + cmbType_->Text();
    } else if (x == vb::Trim(Names().Mcx) && p == QLatin1String("FUTCUR") &&
               vb::Trim(cmbType_->Text()) == QLatin1String("SPD")) {
        // Spread contracts carry a filler piece: symbol ABC and expiry E give
        // "FUTCUR-ABC-E-XX-SPD", the five-piece Mcx form that PieceLayout reads.
        mw->NewSymbol = p + dash + edtSymbol_->text() + dash + cmbExp_->Text() + dash +
                        QStringLiteral("XX") + dash + cmbType_->Text();
    } else {
        mw->NewSymbol =
            p + dash + edtSymbol_->text() + dash + cmbExp_->Text() + dash + cmbType_->Text();
    }
    mw->NewExchange = cmbexcode_->Text();
    // The table the exchange and product choose, with the row condition.
    enum class Table { None, Futures, Options, Commodity };
    const refdata::DisplayNameSet& n = Names();
    // One row names the table and the condition for an exchange and product. Adding a product
    // takes a row here, a key in lookAheadKey and a list in BuildContractLists.
    struct Rule {
        const QString* exchange;
        int type;
        Table table;
        int segment;  // futures: 1 or 8 exactly, -8 anything but 8, 0 any
        const char* commodityExchange;
    };
    // Index futures are not in the options master here: they are sought in the futures one.
    const Rule rules[] = {
        {&n.NseFo, 3, Table::Options, 0, nullptr},
        {&n.NseFo, 1, Table::Futures, 0, nullptr},
        {&n.NseFo, 9, Table::Futures, 0, nullptr},
        {&n.NseFo, 5, Table::Futures, 1, nullptr},
        {&n.NseCurrency, 5, Table::Futures, -8, nullptr},
        {&n.NseCurrency, 10, Table::Futures, -8, nullptr},
        {&n.NseEquity, 4, Table::Options, 0, nullptr},
        {&n.NseEquity, 2, Table::Futures, 0, nullptr},
        {&n.Mcx, 5, Table::Futures, 8, nullptr},
        {&n.Mcx, 10, Table::Futures, 8, nullptr},
        {&n.Ncd, 6, Table::Commodity, 0, "NCD"},
        {&n.Mcd, 6, Table::Commodity, 0, "MCD"},
    };
    const Rule* rule = nullptr;
    // The first rule that fits wins, unlike in lookAheadKey, where the last one does.
    for (const Rule& r : rules) {
        if (refdata::NamesMarket(x, vb::Trim(*r.exchange)) && p == vb::Trim(TypeName(r.type))) {
            rule = &r;
            break;
        }
    }
    const QString wanted = vb::Trim(mw->NewSymbol).toUpper();
    QString unique;
    const refdata::MasterData& m = refdata::Master();
    // With no rule the id stays empty, and the user gets the same message as for an unknown
    // contract.
    if (rule != nullptr && !mw->NewSymbol.isEmpty()) {
        const auto match = [&](std::string_view name) {
            return refdata::ToQString(name).toUpper() == wanted;
        };
        if (rule->table == Table::Options) {
            const refdata::OptionTable& t = m.OptionMaster;
            t.ForEachFilled([&](int r) {
                if (unique.isEmpty() && match(t.View(r, refdata::OptionCol::Symbol))) {
                    unique = t.Text(r, refdata::OptionCol::UniqueId);
                }
            });
        } else if (rule->table == Table::Futures) {
            const refdata::DerivTable& t = m.DerivMaster;
            t.ForEachFilled([&](int r) {
                if (!unique.isEmpty() || !match(t.View(r, refdata::DerivCol::Symbol))) {
                    return;
                }
                const std::string_view id = t.View(r, refdata::DerivCol::UniqueId);
                // The id's first character as a number: an id starting with 8 passes segments 8
                // and 0, but neither 1 nor -8. An empty id gives -1 and so never equals a segment
                // above zero.
                const int digit = id.empty() ? -1 : id.front() - '0';
                if ((rule->segment > 0 && digit != rule->segment) ||
                    (rule->segment == -8 && digit == 8)) {
                    return;
                }
                unique = refdata::ToQString(id);
            });
        } else if (rule->table == Table::Commodity) {
            const refdata::CommodityTable& t = m.CommodityMaster;
            t.ForEachFilled([&](int r) {
                if (unique.isEmpty() &&
                    t.View(r, refdata::CommodityCol::ExchangeCode) == rule->commodityExchange &&
                    match(t.View(r, refdata::CommodityCol::Symbol))) {
                    unique = t.Text(r, refdata::CommodityCol::UniqueId);
                }
            });
        }
    }
    if (unique.isEmpty()) {
        prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
        return;
    }
    mw->NewUniqueSymbol = unique;
    step([this] { addtoMw(); });
    edtSymbol_->setFocus();
    reset();
}

// Puts the instrument in NewUniqueSymbol into the watch's grid, unless the watch is full or has it
// already. An empty id ends the call without a message, so callers report that case themselves.
void frmInstruAddition::addtoMw() {
    err::Guard(Label("addtoMw"), [this] {
        frmMW* mw = CurrentMW;
        if (mw == nullptr) {
            err::Raise(err::kObjectRequired);
        }
        const QString unique = mw->NewUniqueSymbol;
        if (unique.isEmpty()) {
            return;
        }
        controls::IQuoteGrid& grid = mw->grdMW();
        const int rows = grid.RowCount();
        // Row 0 holds no instrument, hence the minus one: with a limit of 50, a grid of 51 rows is
        // full.
        if (rows - 1 >= watch::Feed().MaxInstruments()) {
            prompt::MsgBox(
                QStringLiteral("Watch List is Full, Delete the Script to Add New Script"),
                prompt::vbOKOnly);
            return;
        }
        // Compares unique ids, not symbols, as the same symbol can be listed on several exchanges.
        // On a duplicate the grid moves to the existing row.
        for (int row = 1; row < rows; ++row) {
            if (grid.IndexByValue(row, QStringLiteral("UniqueSymbol")) == unique) {
                prompt::MsgBox(QStringLiteral("Symbol Already Exists"), prompt::vbInformation,
                               QStringLiteral("Pelk Message"));
                grid.SetRow(row);
                return;
            }
        }
        // True from three grid rows on.
        const bool insert = rows > 2;
        frmMW::PopulateGridData({QString(), unique, QString()}, mw->hWnd(), true, insert);
        // Seeds the chart file and asks the prices; the watch keeps the request's texts.
        mw->AskPrices("GETMWDATA", unique, unique);
    });
}
