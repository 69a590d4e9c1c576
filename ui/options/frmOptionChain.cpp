/*
 * Shows the option chain of one underlying and opens order tickets from it. A request goes out
 * through Request; notifications then reach CallResponse, which pulls the queued records, has
 * InterpretChainRecord turn them into texts and passes them to RandomAddRowsToGridDataSet. That
 * method fills the underlying's line, the future's line and the month list, or updates the grid
 * row whose key is the strike. A click or a "+" or "-" key ends in OptionChain_OrderEntry, which
 * fills the shared order context and applies it to a ticket. Closing only hides the window and
 * withdraws its filter, so the same window is used again.
 */
#include "options/frmOptionChain.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/notification/Conversions.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/RefText.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/OptionCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/Topics.h"
#include "widgets/button/isButton.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;
using grid::FieldKind;

constexpr int kEscape = 27;
constexpr int kQueryKind = 14;
// Records taken per call: the rest wait for their own notifications.
constexpr int kMaxPullsPerCall = 5000;

using Procedure = mdlMainGenericCode::Procedures::Procedure;

// The window's services to other areas of the program, which reach it through the OptionCalls
// interface. Only OpenFromWatch may bring the window into being; the others leave things alone
// when it is not there.
class OptionsOfProgram final : public modules::OptionCalls {
public:
    void OpenFromWatch(const QString& inSymbol) override {
        forms::FormRegistry::Get<frmOptionChain>().OpenFromWatch(inSymbol);
    }
    void EnableRefresh() override {
        // Asks first, because Get would create the window merely to enable its button.
        if (forms::FormRegistry::Exists<frmOptionChain>()) {
            forms::FormRegistry::Get<frmOptionChain>().Command1()->setEnabled(true);
        }
    }
    bool ChainShown() override {
        const frmOptionChain* chain = modules::LoadedWindowOrNull<frmOptionChain>();
        return chain != nullptr && chain->Visible();
    }
    void RaiseChain() override {
        if (frmOptionChain* chain = modules::LoadedWindowOrNull<frmOptionChain>()) {
            chain->raiseStep();
        }
    }
};

}  // namespace

namespace pelkui_options {

// Ties the window to the program: the end of a query, an order entry procedure called by name, and
// the price notifications that drive CallResponse. The procedure takes the verb from its first
// argument, and an empty list gives an empty verb instead of reading out of range.
void RegisterFrmOptionChain() {
    modules::RegisterWindow<frmOptionChain>(QStringLiteral("frmOptionChain"))
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmOptionChain::QueryWaitEnded)
        .procedure(QString::fromLatin1(modules::kOptionChainOrderEntryProcedure),
                   Procedure([](const QVariantList& a) {
                       forms::FormRegistry::Get<frmOptionChain>().OptionChain_OrderEntry(
                           a.value(0).toString());
                       return QVariant();
                   }))
        .prices(notification::PriceWindow::OptionChain,
                [](intptr_t id) { frmOptionChain::CallResponse(static_cast<int32_t>(id)); });
    modules::InstallAreaCalls<modules::OptionCalls, OptionsOfProgram>();
}

}  // namespace pelkui_options

namespace {

// Flags shared through the session, so other windows can see what is set here.
session::NotificationFlags& F() {
    return session::Flags();
}

QRect TwipsRect(int left, int top, int width, int height) {
    return {forms::Twips::toPx(left), forms::Twips::toPx(top), forms::Twips::toPx(width),
            forms::Twips::toPx(height)};
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                 int width, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(TwipsRect(left, top, width, 270));
    label->setAlignment(align);
    return label;
}

// A figure in two decimals in the regional number format.
QString TwoDecimals(double value) {
    return QLocale().toString(value, 'f', 2);
}

// Reads back a figure that was written in the regional format. If the regional parser refuses the
// text, the group separators are taken out and the rest is read with a decimal point, and what
// still cannot be read, such as a blank, counts as 0.
double RegionalValue(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : QString(text).remove(QLocale().groupSeparator()).trimmed().toDouble();
}

// A row figure: a blank for a figure that is not above zero.
QString Figure(const QString& text) {
    // The blank is a single space; OptionChain_OrderEntry relies on that when it treats a price
    // text of at most one character as no price.
    return RegionalValue(text) > 0 ? text : QStringLiteral(" ");
}

// The integer fields in record order, with whether each is a price in 1/10000.
struct IntegerField {
    int32_t rec::OptionChainRec::*field;
    bool price;
};
// The position here is the position in DisplayTexts::numbers, and the names in Num below index the
// same array, so the two lists must change together. Prices come as whole numbers: 1234500 stands
// for 123.45.
constexpr IntegerField kIntegers[22] = {
    {&rec::OptionChainRec::st_EqLtp, true},         {&rec::OptionChainRec::st_EqBuy, true},
    {&rec::OptionChainRec::st_EqSell, true},        {&rec::OptionChainRec::st_EqTtrdvolume, false},
    {&rec::OptionChainRec::st_FutLtp, true},        {&rec::OptionChainRec::st_FutBuy, true},
    {&rec::OptionChainRec::st_FutSell, true},       {&rec::OptionChainRec::st_FutTtrdvolume, false},
    {&rec::OptionChainRec::st_COI, false},          {&rec::OptionChainRec::st_CVolume, false},
    {&rec::OptionChainRec::st_CNetChange, true},    {&rec::OptionChainRec::st_CLast, true},
    {&rec::OptionChainRec::st_CSell, true},         {&rec::OptionChainRec::st_CBuy, true},
    {&rec::OptionChainRec::st_CPStrikePrice, true}, {&rec::OptionChainRec::st_POI, false},
    {&rec::OptionChainRec::st_PVolume, false},      {&rec::OptionChainRec::st_PNetChange, true},
    {&rec::OptionChainRec::st_PLast, true},         {&rec::OptionChainRec::st_PSell, true},
    {&rec::OptionChainRec::st_PBuy, true},          {&rec::OptionChainRec::st_UndlKind, false},
};
// Names the first 21 entries of kIntegers in the same order. The last entry, st_UndlKind, has no
// name here because it is read through DisplayTexts::undlKind.
enum Num {
    EqLtp,
    EqBuy,
    EqSell,
    EqVolume,
    FutLtp,
    FutBuy,
    FutSell,
    FutVolume,
    COI,
    CVolume,
    CNetChange,
    CLast,
    CSell,
    CBuy,
    Strike,
    POI,
    PVolume,
    PNetChange,
    PLast,
    PSell,
    PBuy,
};

// The grid's columns in creation order.
struct ChainColumn {
    // Also the name of the table field behind the column. The prefix has a meaning for GridClick:
    // C_ is the call side and P_ the put side, while PC_ matches neither.
    const char* field;
    const char* caption;
    int band;  // 0 CALL, 1 PUT
    bool shown;
    int width;
    Qt::Alignment align;
};
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
// Data columns start at their set-up width and widen to their captions, so that the chain
// shows every column without a horizontal scroll bar; entry columns are wide enough for
// their "+" or "-".
constexpr int kFigureWidth = 45;
constexpr int kEntryWidth = 16;
// The strike comes first in the PUT band, which places it between the two sides. The two UniqueSym
// columns are hidden, but they hold the contract identifiers from which OptionChain_OrderEntry
// finds the instrument.
constexpr ChainColumn kColumns[19] = {
    {"C_UniqueSym", "UniqueSym", 0, false, kFigureWidth, kRight},
    {"C_OI", "OI", 0, true, kFigureWidth, kLeft},
    {"C_Volume", "Volume", 0, true, kFigureWidth, kLeft},
    {"C_NetChange", "NetChange", 0, true, kFigureWidth, kLeft},
    {"C_Last", "Last", 0, true, kFigureWidth, kRight},
    {"C_Buy", "Buy", 0, true, kFigureWidth, kRight},
    {"C_Sell", "Sell", 0, true, kFigureWidth, kRight},
    {"C_BuyEntry", " ", 0, true, kEntryWidth, kCentre},
    {"C_SellEntry", " ", 0, true, kEntryWidth, kCentre},
    {"PC_StrikePrice", "StrikePrice", 1, true, 77, kRight},
    {"P_BuyEntry", " ", 1, true, kEntryWidth, kCentre},
    {"P_SellEntry", " ", 1, true, kEntryWidth, kCentre},
    {"P_Buy", "Buy", 1, true, kFigureWidth, kRight},
    {"P_Sell", "Sell", 1, true, kFigureWidth, kRight},
    {"P_Last", "Last", 1, true, kFigureWidth, kRight},
    {"P_NetChange", "NetChange", 1, true, kFigureWidth, kRight},
    {"P_Volume", "Volume", 1, true, kFigureWidth, kRight},
    {"P_OI", "OI", 1, true, kFigureWidth, kRight},
    {"P_UniqueSym", "UniqueSym", 1, false, kFigureWidth, kRight},
};
constexpr const char* kEntryFields[4] = {"C_BuyEntry", "C_SellEntry", "P_BuyEntry", "P_SellEntry"};

// The underlying of an index future's contract name: the text between its first and second
// separator ("FUTIDX-NIFTY-..."; the generated masters separate by blanks).
QString IndexFutureUnderlying(const QString& name) {
    static const QRegularExpression separator(QStringLiteral("[- ]"));
    // In "FUTIDX-NIFTY-X" the separators are at 6 and 12, so the result is the five characters
    // from 7, "NIFTY". Without a second separator the rest of the name is taken, and without a
    // first the result is empty.
    const qsizetype first = name.indexOf(separator);
    if (first < 0) {
        return {};
    }
    const qsizetype second = name.indexOf(separator, first + 1);
    return (second > first ? name.mid(first + 1, second - first - 1) : name.mid(first + 1))
        .trimmed();
}

// The exchange the order windows list the futures-and-options market under: the NSE entry of
// their exchange boxes, which carries the equity market's name while that is enabled.
QString FnoEntryExchange() {
    const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
    return refdata::Settings().Enabled(refdata::Market::NseEquity) ? names.NseEquity : names.NseFo;
}

bool IsEntryField(const QString& field) {
    // Compares with the list in kEntryFields, which must name the same four fields as kColumns.
    return std::any_of(std::begin(kEntryFields), std::end(kEntryFields),
                       [&](const char* f) { return field == QLatin1String(f); });
}

}  // namespace

frmOptionChain::frmOptionChain() : VbForm(QStringLiteral("frmOptionChain")) {
    setMdiChild(true);
    // The user's close runs Unload, which hides the window and stops the chain.
    setHideOnClose(false);
    setKeyPreview(true);
    setCaption(QStringLiteral("OptionChain"));
    resize(forms::Twips::toPx(15000), forms::Twips::toPx(7800));

    AddLabel(this, "Label7", QStringLiteral("Symbol"), 120, 150, 700);
    txtESymbol_ = new QLineEdit(QStringLiteral(" "), this);
    txtESymbol_->setObjectName(QStringLiteral("txtESymbol"));
    txtESymbol_->setGeometry(TwipsRect(840, 120, 1900, 315));
    // Symbols are typed in capitals because SymbolPasses compares them exactly, case included.
    // Codes that are not positive are left as they are.
    onKeyPress(txtESymbol_, [](int16_t& key) {
        if (key > 0) {
            key = static_cast<int16_t>(QChar(key).toUpper().unicode());
        }
    });
    AddLabel(this, "Label6", QStringLiteral("Month"), 2940, 150, 700);
    cmbMonth_ = new forms::VbComboBox(this);
    cmbMonth_->setObjectName(QStringLiteral("cmbMonth"));
    // Not a pure drop-down list: the month can be typed, and the code below can show a month text
    // that differs from the list's entries.
    cmbMonth_->setDropDownList(false);
    cmbMonth_->setGeometry(TwipsRect(3660, 120, 1500, 315));
    Command1_ = new widgets::isButton(this, QStringLiteral("Command1"));
    Command1_->setCaption(QStringLiteral("Refresh"));
    Command1_->setGeometry(TwipsRect(5400, 105, 1100, 345));
    connect(Command1_, &widgets::isButton::Click, this, [this] { Command1_Click(); });
    Footnote_ = AddLabel(this, "Footnote", QStringLiteral("In the Money"), 13260, 150, 1500,
                         Qt::AlignCenter);
    Footnote_->setFrameShape(QFrame::Box);
    // The legend for the grid's shading: white is the background that the custom drawing gives to
    // cells in the money.
    Footnote_->setStyleSheet(QStringLiteral("background: rgb(255,255,255);"));

    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setGeometry(TwipsRect(120, 540, 14760, 1020));
    struct Caption {
        const char* name;
        const char* text;
        int left;
        int width;
    };
    constexpr Caption kCaptions[5] = {{"Label1", "Symbol", 120, 4500},
                                      {"Label2", "Last Traded Price", 4700, 2200},
                                      {"Label3", "Buy Price", 7000, 2200},
                                      {"Label4", "Sell Price", 9300, 2200},
                                      {"Label5", "Volume", 11600, 3000}};
    QFont bold = font();
    bold.setBold(true);
    for (const Caption& c : kCaptions) {
        AddLabel(Frame1_, c.name, QString::fromLatin1(c.text), c.left, 90, c.width,
                 c.left == 120 ? kLeft : kRight)
            ->setFont(bold);
    }
    // Builds one line of five labels under the captions, sharing their left edges and widths, and
    // stores each label in the member at the same position of targets.
    auto line = [&](const char* prefix, int top, std::array<QLabel**, 5> targets) {
        for (size_t i = 0; i < 5; ++i) {
            const QString name =
                QString::fromLatin1(prefix) + QLatin1String(i == 0   ? "symbol"
                                                            : i == 1 ? "SpotPrice"
                                                            : i == 2 ? "BuyPrice"
                                                            : i == 3 ? "SellPrice"
                                                                     : "TradeVolume");
            QLabel* label = AddLabel(Frame1_, "", {}, kCaptions[i].left, top, kCaptions[i].width,
                                     i == 0 ? kLeft : kRight);
            label->setObjectName(name);
            *targets[i] = label;
        }
    };
    line("lt_", 400,
         {&lt_symbol_, &lt_SpotPrice_, &lt_BuyPrice_, &lt_SellPrice_, &lt_TradeVolume_});
    line("Fut_", 690,
         {&Fut_Symbol_, &Fut_SpotPrice_, &Fut_BuyPrice_, &Fut_SellPrice_, &Fut_TradeVolume_});
    // The shared suffix is "symbol" in small letters, while this label's name has a capital S, and
    // lookups by object name are case-sensitive.
    Fut_Symbol_->setObjectName(QStringLiteral("Fut_Symbol"));

    grdOPC_ = new grid::DataGrid(this);
    grdOPC_->setObjectName(QStringLiteral("grdOPC"));
    auto& e = grdOPC_->events;
    // The click event brings no position, so the one from the press before it is kept for
    // GridClick.
    e.OnMouseDown = [this](int, int, int x, int y) {
        mouseX_ = x;
        mouseY_ = y;
    };
    e.OnClick = [this] { GridClick(); };
    e.OnKeyPress = [this](int16_t& key) { GridKeyPress(key); };
    e.OnChangedColumnsWidth = [this](int) { ResetEntryWidths(); };

    // Created on first reference; never unsubscribed.
    options::Feed().Subscribe(hWnd(), topics::UIENABLE);
}

void frmOptionChain::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    // The frame and the grid span the window less their margin, so rounding at scaling leaves
    // neither past its right edge.
    if (Frame1_ != nullptr) {
        // Only ever narrows the frame. At the design size the space left is 15000 - 120 - 120 =
        // 14760 twips, just the frame's own width, so nothing changes there.
        Frame1_->resize(
            std::min(Frame1_->width(), width() - Frame1_->x() - forms::Twips::toPx(120)),
            Frame1_->height());
    }
    // The grid starts below the frame on every screen, as the frame scales.
    const int top = forms::Twips::toPx(1680 * forms::ScaleRatioY());
    // The height is held at 0 or above, since a very low window would otherwise give a negative
    // one.
    grdOPC_->setGeometry(forms::Twips::toPx(120), top, width() - 2 * forms::Twips::toPx(120),
                         std::max(0, height() - top - forms::Twips::toPx(120)));
}

void frmOptionChain::Load() {
    err::Guard(QStringLiteral("frmOptionChain.Form_Load"), [this] {
        firstRecord_ = false;
        Move(90, 2220);
        forms::ScaleFormToScreen(*this);
        // After the scaling, so that the grid's fonts and rows follow the screen as the
        // window's other text does; no data has arrived yet.
        PrepareMemoryData();
    });
}

void frmOptionChain::Activate() {
    // Undoes what QueryUnload sets: as the window is only hidden on closing, its next activation
    // is what marks it open again.
    F().OptionChainClosed = false;
}

void frmOptionChain::QueryUnload(bool&, forms::UnloadMode) {
    // Set even though Unload then cancels the unloading, so to the rest of the program a hidden
    // chain counts as closed.
    F().OptionChainClosed = true;
}

void frmOptionChain::Unload(bool& cancel) {
    // When the program is quitting, the window is allowed to go and nothing is sent. Otherwise the
    // unloading is cancelled and the window stays in memory, hidden.
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    cancel = true;
    HideAndStop();
}

void frmOptionChain::HideAndStop() {
    // Hidden first; RemoveFilter catches standard exceptions, so a failed send does not bring the
    // window back or stop the close.
    Hide();
    RemoveFilter();
}

void frmOptionChain::KeyPress(int16_t& keyAscii) {
    // The grid handles its own Escape.
    if (keyAscii != kEscape || grdOPC_->isAncestorOf(focusWidget())) {
        return;
    }
    keyAscii = 0;
    // The flag is set by the first strike-0 record. Until then Escape is used up but does not
    // close the window.
    if (!F().OptionChainReady) {
        return;
    }
    SendRemoveFilter();
    // Lowered so that, after the next request, Escape again waits for a strike-0 record.
    F().OptionChainReady = false;
    HideAndStop();
}

// ---- Requests ----

bool frmOptionChain::SymbolPasses(const QString& symbol) const {
    const refdata::MasterData& m = refdata::Master();
    const refdata::Arg key(symbol);
    // The index finds candidate rows by key, and the callback accepts only one whose trimmed
    // symbol is exactly the text asked for; a negative result means there was none.
    if (m.NseEquityMaster.First(refdata::ix::kEqSymbol, key, [&](int r) {
            return refdata::ToQString(m.NseEquityMaster.View(r, refdata::EquityCol::Symbol))
                       .trimmed() == symbol;
        }) >= 0) {
        return true;
    }
    // Index names pass through their index futures.
    bool found = false;
    // The walk has no early end, so once a match is found the remaining rows return at once.
    m.DerivMaster.ForEachFilled([&](int r) {
        if (found) {
            return;
        }
        const QString name = refdata::ToQString(m.DerivMaster.View(r, refdata::DerivCol::Symbol));
        if (name.contains(QLatin1String("FUTIDX")) && IndexFutureUnderlying(name) == symbol) {
            found = true;
        }
    });
    return found;
}

void frmOptionChain::Command1_Click() {
    err::Guard(QStringLiteral("frmOptionChain.Command1_Click"), [this] {
        // Before anything touches the table, since its fields are set up in Load.
        ensureLoaded();
        const QString symbol = txtESymbol_->text().trimmed();
        if (symbol.isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Symbol"));
            return;
        }
        if (!SymbolPasses(symbol)) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
            txtESymbol_->setFocus();
            txtESymbol_->clear();
            return;
        }
        // Both are set before the request, because the reply rebuilds the month list and would
        // otherwise lose the user's choice; the first index record puts chosenMonth_ back.
        firstRecord_ = true;
        chosenMonth_ = cmbMonth_->Text();
        ReopenGrid();
        notification::MarkQueryPending(kQueryKind);
        // Stays disabled until QueryWaitEnded or EnableRefresh turns it on again, so no second
        // query starts from this button while one is pending.
        Command1_->setEnabled(false);
        // Held in a variable because constData points into it and must stay valid during the call
        // to Request.
        const QByteArray month = chosenMonth_.toLatin1();
        Request(month.constData(), symbol, true);
    });
}

void frmOptionChain::CallInitEQOptionChainGetsnapShot(const QString& symbol) {
    // Used when the chain is opened for a symbol without a chosen expiry: the word EQUITY goes
    // where Command1_Click sends a month. Any running filter is withdrawn first.
    ensureLoaded();
    ReopenGrid();
    Request("EQUITY", symbol, true);
}

void frmOptionChain::CallInitOptionChainGetsnapShot(const QString& symbol) {
    // Sends NONE in the place of the month and, unlike the other two request paths, does not
    // withdraw the running filter.
    ensureLoaded();
    ReopenGrid();
    Request("NONE", symbol, false);
}

void frmOptionChain::OpenFromWatch(const QString& inSymbol) {
    err::Guard(QStringLiteral("frmMW.miOptionChain_Click"), [&] {
        // Shown first, so the window exists before its fields are filled below.
        mdlMainGenericCode::ShowAndRaise(name());
        QString underlying = inSymbol;
        // An index future is asked for by its underlying, so "FUTIDX-NIFTY-X" becomes "NIFTY"; any
        // other name is used as it came. The symbol is not checked with SymbolPasses on this path.
        const bool indexFuture = inSymbol.startsWith(QLatin1String("FUTIDX"));
        if (indexFuture) {
            underlying = IndexFutureUnderlying(inSymbol);
        }
        txtESymbol_->setText(underlying);
        lt_symbol_->setText(underlying);
        // Provisional: the month is whatever the box holds now, and records that bring new months
        // write this label again.
        Fut_Symbol_->setText(QLatin1String(indexFuture ? "FUTIDX-" : "FUTSTK-") +
                             underlying.trimmed() + QLatin1Char('-') + cmbMonth_->Text());
        CallInitEQOptionChainGetsnapShot(underlying);
    });
}

void frmOptionChain::Request(const char* expiryChoice, const QString& symbol, bool stopFirst) {
    // The request record carries pointers, not text, so both strings live in members and keep
    // their storage after this method returns, until the next request replaces them. The size sent
    // below covers the two pointers only.
    requestExpiry_ = QString::fromLatin1(expiryChoice).toStdU16String();
    requestSymbol_ = symbol.toStdU16String();
    rec::OptionChainRequestRec request{requestExpiry_.data(), requestSymbol_.data()};
    // The stop has to go out before the new request; sent afterwards, it would withdraw the filter
    // just asked for.
    if (stopFirst) {
        SendRemoveFilter();
    }
    options::Feed().Snapshot(hWnd(), "GETOPTCHN", &request, sizeof request);
}

void frmOptionChain::SendRemoveFilter() {
    // The message body is the window's own handle, copied to a local because Send takes an
    // address.
    const int32_t handle = hWnd();
    options::Feed().Send(handle, "RMFILOPC", &handle, sizeof handle);
}

void frmOptionChain::RemoveFilter() {
    // The form used when closing: a standard exception from the send ends up in the window's
    // caption instead of leaving the method.
    try {
        SendRemoveFilter();
    } catch (const std::exception& error) {
        setCaption(QStringLiteral("RemoveFilter: ") + QString::fromUtf8(error.what()));
    }
}

void frmOptionChain::ReopenGrid() {
    grid::MemTable& t = grdOPC_->table();
    // All three request paths come here before Request, so rows of the earlier chain are out of
    // the way when new records arrive.
    t.close();
    t.open();
}

// ---- Records ----

void frmOptionChain::CallResponse(int32_t id) {
    // A notification may come when the window is not loaded, and Get would then create it just to
    // receive prices.
    if (!forms::FormRegistry::IsFormLoaded(QStringLiteral("frmOptionChain"))) {
        return;
    }
    auto& w = forms::FormRegistry::Get<frmOptionChain>();
    // Spans the whole run of pulls, so the grid need not follow every single record; the guard
    // used for each row nests inside it.
    grid::MemTable::UpdateGuard suspended(w.grdOPC_->table());
    // Coalesced notifications lose nothing: every queued record is taken.
    for (int i = 0; i < kMaxPullsPerCall; ++i) {
        // Without this, a text that the next record leaves untouched would still show the previous
        // record's contract or month.
        w.pulled_.ResetTexts();
        // Starts at -1, so a pull that leaves the status alone counts as having delivered nothing.
        int32_t status = -1;
        options::Feed().Pull(id, w.pulled_, status);
        if (status < 0) {
            return;
        }
        w.ApplyPulled();
        // Tested after the record is applied, because 0 means that this was the last one, not that
        // there was none. Three queued records give 2, 1 and 0: all three are applied and no
        // fourth pull is made.
        if (status == 0) {
            return;
        }
    }
}

void frmOptionChain::ApplyPulled() {
    // The texts become strings of their own here, before the buffers are blanked for the next
    // pull.
    const DisplayTexts t = InterpretChainRecord(pulled_.rec);
    err::Guard(QStringLiteral("frmOptionChain.RandomAddRowsToGridDataSet"),
               [&] { RandomAddRowsToGridDataSet(t); });
}

frmOptionChain::DisplayTexts frmOptionChain::InterpretChainRecord(
    const rec::OptionChainRec& record) {
    DisplayTexts t;
    // Follows kIntegers position by position, so numbers[Strike] is the strike whatever the order
    // of the record's fields.
    for (size_t i = 0; i < t.numbers.size(); ++i) {
        const int32_t value = record.*kIntegers[i].field;
        t.numbers[i] =
            kIntegers[i].price ? notification::conv::DecimalText(value) : QString::number(value);
    }
    t.undlKind = record.st_UndlKind;
    // A null pointer gives an empty text; any other must point to text with a closing zero, which
    // ResetTexts puts in place before the pull.
    auto text = [](const char* p) { return p != nullptr ? QString::fromLatin1(p) : QString(); };
    t.month1 = text(record.st_UndlMonth1);
    t.month2 = text(record.st_UndlMonth2);
    t.month3 = text(record.st_UndlMonth3);
    t.equitySymbol = text(record.st_EquitySymbol);
    t.chainMonth = text(record.st_ChainMonth);
    t.callUnique = text(record.st_CUniqueSymbol);
    t.putUnique = text(record.st_PUniqueSymbol);
    return t;
}

void frmOptionChain::Trace(const DisplayTexts& t) const {
    // Nothing is built for a trace level that drops these lines.
    if (session::Session().LogTrace < 2) {
        return;
    }
    // The figures are the record's raw integers, not the decimal texts on screen. They are read
    // from pulled_, so this must run before the next pull.
    const rec::OptionChainRec& r = pulled_.rec;
    const std::pair<const char*, QString> lines[] = {
        {"--------OPTION CHAIN------", {}},
        {"st_EquitySymbol", t.equitySymbol},
        {"st_EqBuy", QString::number(r.st_EqBuy)},
        {"st_EqSell", QString::number(r.st_EqSell)},
        {"st_EqLtp", QString::number(r.st_EqLtp)},
        {"st_EqTtrdvolume", QString::number(r.st_EqTtrdvolume)},
        {"st_CPStrikePrice", QString::number(r.st_CPStrikePrice)},
        {"st_UndlMonth1", t.month1},
        {"st_UndlMonth2", t.month2},
        {"st_COI", QString::number(r.st_COI)},
        {"C_NetChange", QString::number(r.st_CNetChange)},
        {"st_CLast", QString::number(r.st_CLast)},
        {"st_CSell", QString::number(r.st_CSell)},
        {"st_CBuy", QString::number(r.st_CBuy)},
        {"st_CVolume", QString::number(r.st_CVolume)},
        {"st_PBuy", QString::number(r.st_PBuy)},
        {"st_CVolume", QString::number(r.st_CVolume)},
        {"st_PSell", QString::number(r.st_PSell)},
        {"st_PLast", QString::number(r.st_PLast)},
        {"st_PNetChange", QString::number(r.st_PNetChange)},
        {"st_POI", QString::number(r.st_POI)},
        {"st_PVolume", QString::number(r.st_PVolume)},
        {"st_PUnique", t.putUnique},
        {"st_CUnique", t.callUnique},
    };
    for (const auto& [label, value] : lines) {
        options::Feed().Trace(QString::fromLatin1(label) + value);
    }
}

void frmOptionChain::UnderlyingLine(const DisplayTexts& t) {
    // Shows the symbol as typed in the box, not the one in the record.
    lt_symbol_->setText(txtESymbol_->text());
    lt_BuyPrice_->setText(TwoDecimals(t.numbers[EqBuy].toDouble()));
    lt_SellPrice_->setText(TwoDecimals(t.numbers[EqSell].toDouble()));
    // More than a display: SpotPrice reads this label back, and the grid's in-the-money shading
    // depends on it.
    lt_SpotPrice_->setText(TwoDecimals(t.numbers[EqLtp].toDouble()));
    lt_TradeVolume_->setText(t.numbers[EqVolume]);
}

void frmOptionChain::FutureLine(const DisplayTexts& t) {
    // Sets the figures only. The future's name depends on the month shown, so the callers write it
    // once that is settled.
    Fut_BuyPrice_->setText(TwoDecimals(t.numbers[FutBuy].toDouble()));
    Fut_SellPrice_->setText(TwoDecimals(t.numbers[FutSell].toDouble()));
    Fut_SpotPrice_->setText(TwoDecimals(t.numbers[FutLtp].toDouble()));
    Fut_TradeVolume_->setText(t.numbers[FutVolume]);
}

void frmOptionChain::FillMonths(const DisplayTexts& t) {
    cmbMonth_->Clear();
    for (const QString& month : {t.month1, t.month2, t.month3}) {
        // Months that the record does not fill arrive as blanks and are left out, so the list
        // holds three entries at most.
        if (!month.trimmed().isEmpty()) {
            cmbMonth_->AddItem(month.trimmed());
        }
    }
}

// Strike 0 marks a record about the underlying, which never becomes a grid row. Any other record
// may refresh one of the two lines, according to undlKind, and then goes on to its strike's row.
void frmOptionChain::RandomAddRowsToGridDataSet(const DisplayTexts& t) {
    options::ChainFeed& feed = options::Feed();
    Trace(t);
    const QString chainMonth = t.chainMonth.trimmed();
    auto endLine = [&] { feed.Trace(QStringLiteral("--------End OPTION CHAIN------")); };
    if (pulled_.rec.st_CPStrikePrice == 0) {
        // Set before the symbol is looked at, so even a record without a symbol lets Escape close
        // the window.
        F().OptionChainReady = true;
        if (t.equitySymbol.trimmed().isEmpty()) {
            endLine();
            return;
        }
        F().DepthMenuFlag = true;
        UnderlyingLine(t);
        FillMonths(t);
        if (cmbMonth_->ListCount() > 0) {
            // The first month is the default; the loop below replaces it when the record's own
            // month is in the list.
            cmbMonth_->setListIndex(0);
        }
        // A strike-0 record settles the month by itself, so the choice saved by Command1_Click is
        // no longer put back.
        firstRecord_ = false;
        for (int i = 0; i < cmbMonth_->ListCount(); ++i) {
            const QString entry = cmbMonth_->List(i);
            // The list entry is compared with the first seven characters of the chain's month, but
            // the whole text is then shown: a nine-character month matches its seven-character
            // entry and appears with all nine.
            if (!entry.isEmpty() && entry == chainMonth.left(7)) {
                feed.Trace(QStringLiteral("Exp MOnth->") + t.chainMonth);
                cmbMonth_->setText(chainMonth);
            }
        }
        // After the loop, because the name ends with the month that the box now shows.
        Fut_Symbol_->setText(QStringLiteral("FUTSTK-") + txtESymbol_->text().trimmed() +
                             QLatin1Char('-') + cmbMonth_->Text());
        // A stock's future comes on the chain's strike-0 row with the underlying: a record of
        // that row marked as carrying the future's figures refreshes the future's line too,
        // or the line would never show a price.
        if (t.undlKind == 1) {
            FutureLine(t);
        }
        feed.Trace(QStringLiteral("Option Chain VB3"));
        endLine();
        return;
    }
    if (t.undlKind == 1) {
        FutureLine(t);
    } else if (t.undlKind == 2) {
        UnderlyingLine(t);
        FillMonths(t);
        // Nothing is selected after the refill, so the box shows a month only if the lines below
        // supply one.
        cmbMonth_->setCurrentIndex(-1);
        // True only for the first such record after Refresh. Later records leave the month to the
        // loop below.
        if (firstRecord_) {
            cmbMonth_->setText(chosenMonth_);
            firstRecord_ = false;
        }
        for (int i = 0; i < cmbMonth_->ListCount(); ++i) {
            const QString entry = cmbMonth_->List(i);
            if (!entry.isEmpty() && entry == chainMonth.left(7)) {
                cmbMonth_->setText(chainMonth);
                Fut_Symbol_->setText(QStringLiteral("FUTIDX-") + txtESymbol_->text().trimmed() +
                                     QLatin1Char('-') + cmbMonth_->Text());
            }
        }
    }
    // The strike passes through its two-decimal text and back, so the same strike gives the same
    // number each time and finds its row by key: 1925000 becomes 192.50 and then 192.5.
    const QString strikeText = TwoDecimals(t.numbers[Strike].toDouble());
    const double strike = RegionalValue(strikeText);
    const QString call = t.callUnique.trimmed();
    const QString put = t.putUnique.trimmed();
    // A record that names neither contract has done its work in the lines above and adds no row.
    if (call.isEmpty() && put.isEmpty()) {
        return;
    }
    // Also turns away a strike that rounds to 0.00 and, being a negated test, one that is not a
    // number.
    if (!(strike > 0)) {
        endLine();
        return;
    }
    grid::MemTable& table = grdOPC_->table();
    // Finding and editing a row moves the table's current record, so the user's place is noted
    // here and restored after the post.
    const grid::MemTable::Bookmark mark = table.bookmark();
    {
        grid::MemTable::UpdateGuard suspended(table);
        // At most one row per strike: a record for a known strike edits its row, and a new strike
        // appends one.
        const int row = table.findKey(strike);
        if (row >= 0) {
            table.setRecNo(row);
            table.edit();
        } else {
            table.append();
        }
        auto set = [&](const char* field, const QString& value) {
            table.setFieldByName(QString::fromLatin1(field), value);
        };
        // The identifiers are written only while the cell is blank. If the first record for a
        // strike names just the call, a later one can still add the put, and neither is wiped by a
        // record that leaves it out.
        auto keep = [&](const char* field, const QString& value) {
            if (table.fieldByName(QString::fromLatin1(field)).toString().trimmed().isEmpty()) {
                set(field, value);
            }
        };
        auto two = [&](Num n) { return Figure(TwoDecimals(t.numbers[n].toDouble())); };
        keep("C_UniqueSym", call);
        set("C_BuyEntry", QStringLiteral("+"));
        set("C_SellEntry", QStringLiteral("-"));
        set("C_OI", Figure(t.numbers[COI]));
        set("C_NetChange", two(CNetChange));
        set("C_Last", two(CLast));
        set("C_Buy", two(CBuy));
        set("C_Sell", two(CSell));
        set("C_Volume", two(CVolume));
        // Stored as a number, not as text, since it is both key and sort column: as text, 95 would
        // come after 100.
        table.setFieldByName(QStringLiteral("PC_StrikePrice"), strike);
        set("P_Buy", two(PBuy));
        set("P_Sell", two(PSell));
        set("P_Last", two(PLast));
        set("P_NetChange", two(PNetChange));
        set("P_OI", Figure(t.numbers[POI]));
        set("P_Volume", two(PVolume));
        set("P_BuyEntry", QStringLiteral("+"));
        set("P_SellEntry", QStringLiteral("-"));
        keep("P_UniqueSym", put);
        table.post();
        // After the post, because moving away from a row that is still being edited would come too
        // early.
        table.gotoBookmark(mark);
    }
    feed.Trace(QStringLiteral("Option Chain VB11"));
    endLine();
}

// ---- The grid ----

void frmOptionChain::PrepareMemoryData() {
    grid::DataGrid& g = *grdOPC_;
    g.setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::FocusRect);
    // Load can run more than once, so the columns and bands are cleared before they are added
    // again.
    g.clearColumns();
    g.clearBands();
    g.addBand({QStringLiteral("CALLBAND"), QStringLiteral("CALL")});
    g.addBand({QStringLiteral("PUTBAND"), QStringLiteral("PUT")});
    const QColor windowText = palette().color(QPalette::WindowText);
    // The smaller of the two ratios, so the text fits both ways: at 1.5 across and 1.2 down, 8.25
    // points become 9.9.
    const double textScale = std::min(forms::ScaleRatioX(), forms::ScaleRatioY());
    QFont cells(QStringLiteral("Arial"));
    cells.setPointSizeF(8.25 * textScale);
    for (const ChainColumn& c : kColumns) {
        grid::GridColumn column;
        column.name = column.fieldName = QString::fromLatin1(c.field);
        column.caption = QString::fromLatin1(c.caption);
        // Figures widen with the screen as the window does; an entry cell holds one sign.
        column.width = IsEntryField(column.name)
                           ? c.width
                           : static_cast<int>(std::lround(c.width * forms::ScaleRatioX()));
        column.keepsWidth = IsEntryField(column.name);
        column.font = cells;
        // A contract's volume runs to eight grouped digits, its open interest to seven, and
        // an option's price to four before the decimals.
        if (column.fieldName.endsWith(QLatin1String("_Volume"))) {
            column.widestValue = QStringLiteral("99,999,999");
        } else if (column.fieldName.endsWith(QLatin1String("_OI"))) {
            column.widestValue = QStringLiteral("9,999,999");
        } else if (column.fieldName.endsWith(QLatin1String("_Last")) ||
                   column.fieldName.endsWith(QLatin1String("_Buy")) ||
                   column.fieldName.endsWith(QLatin1String("_Sell"))) {
            column.widestValue = QStringLiteral("9,999.99");
        }
        column.alignment = c.align;
        column.headerAlignment = Qt::AlignCenter;
        column.visible = c.shown;
        column.band = c.band;
        const bool strike = column.fieldName == QLatin1String("PC_StrikePrice");
        column.decimalPlaces = strike || column.fieldName == QLatin1String("P_Buy") ? 2 : 0;
        // Sorting is left to the strike alone, which keeps the chain in strike order.
        column.disableSorting = !strike;
        column.noFilterDropDown = true;
        // Light text on the light shading could not be read: figures are drawn in the window
        // text colour, the entry cells in blue.
        column.textColour = windowText;
        if (IsEntryField(column.fieldName)) {
            column.disableCustomizing = true;
            column.disableDragging = true;
        }
        g.addColumn(column);
    }
    // The columns fill the grid beside its scroll bar, so that the chain reads across the
    // window on a wide screen as on the design one; the entry cells keep their width.
    g.setSpareWidthShared(true);
    grid::MemTable& t = g.table();
    t.clearFields();
    // The fields are in a different order from the columns: C_BuyEntry is second here but eighth
    // in kColumns. Columns find their data by name, so a field name must be spelt alike in both
    // places.
    t.addField(QStringLiteral("C_UniqueSym"), FieldKind::Text, 50);
    t.addField(QStringLiteral("C_BuyEntry"), FieldKind::Text, 5);
    t.addField(QStringLiteral("C_SellEntry"), FieldKind::Text, 5);
    for (const char* f : {"C_OI", "C_Volume", "C_NetChange", "C_Last", "C_Buy", "C_Sell"}) {
        t.addField(QString::fromLatin1(f), FieldKind::Text, 50);
    }
    t.addField(QStringLiteral("PC_StrikePrice"), FieldKind::Double);
    for (const char* f : {"P_Buy", "P_Sell", "P_Last", "P_NetChange", "P_Volume", "P_OI"}) {
        t.addField(QString::fromLatin1(f), FieldKind::Text, 50);
    }
    t.addField(QStringLiteral("P_BuyEntry"), FieldKind::Text, 5);
    t.addField(QStringLiteral("P_SellEntry"), FieldKind::Text, 5);
    t.addField(QStringLiteral("P_UniqueSym"), FieldKind::Text, 50);
    t.open();
    // Qt's header has a minimum section size of its own, which could otherwise hold the entry
    // columns wider than 16 pixels.
    g.view()->horizontalHeader()->setMinimumSectionSize(kEntryWidth);
    // RandomAddRowsToGridDataSet looks rows up with findKey, which depends on this key.
    t.setKeyField(QStringLiteral("PC_StrikePrice"));
    g.sortBy(g.columnByField(QStringLiteral("PC_StrikePrice")), grid::SortState::Ascending);

    grid::GridAppearance look;
    look.background = QColor(224, 224, 224);
    QFont header(QStringLiteral("Arial"));
    header.setPointSizeF(8.25 * textScale);
    header.setBold(true);
    look.headerFont = header;
    look.rowHeight = forms::Twips::toPx(270 * forms::ScaleRatioY());
    look.scrollBars = 2;
    look.selectedBackground = palette().color(QPalette::Highlight);
    look.selectedText = palette().color(QPalette::HighlightedText);
    g.setAppearance(look);
    g.setColumnsFont(cells);

    // Two separate indices, one into the grid's columns and one into the table's fields. They are
    // looked up once here and captured, so the drawing code need not search by name for every
    // cell.
    const int strikeColumn = g.columnByField(QStringLiteral("PC_StrikePrice"));
    const int strikeField = t.fieldIndex(QStringLiteral("PC_StrikePrice"));
    g.setCustomDraw(
        [this, strikeColumn, strikeField](int row, int column, bool, bool, grid::CellStyle& cell) {
            const grid::DataGrid& grid = *grdOPC_;
            const double rowStrike = grid.table().value(row, strikeField).toDouble();
            // Taken from the label at drawing time, so the shading uses the latest price shown.
            // Without a price it is 0, which shades the whole call side and leaves the puts white.
            const double spot = SpotPrice();
            const grid::GridColumn& c = grid.column(column);
            if (column == strikeColumn) {
                cell.background = QColor(255, 255, 192);
            }
            if (IsEntryField(c.fieldName)) {
                cell.textColour = QColor(0, 0, 255);
            }
            const QColor white(255, 255, 255);
            const QColor shaded(233, 233, 233);
            // A call is in the money below the spot and a put above it: with the spot at 120,
            // strike 100 is white for the call and shaded for the put. A strike equal to the spot
            // is shaded on both sides.
            if (c.band == 0) {
                cell.background = rowStrike < spot ? white : shaded;
            } else if (column != strikeColumn) {
                cell.background = rowStrike > spot ? white : shaded;
            }
        });
}

double frmOptionChain::SpotPrice() const {
    const QString text = lt_SpotPrice_->text().trimmed();
    return text.isEmpty() ? 0.0 : RegionalValue(text);
}

void frmOptionChain::ResetEntryWidths() {
    // Runs after a change of column widths, so an entry column that was dragged goes back to its
    // fixed width.
    for (const char* field : kEntryFields) {
        grdOPC_->setColumnWidth(grdOPC_->columnByField(QString::fromLatin1(field)), kEntryWidth);
    }
}

void frmOptionChain::GridClick() {
    const QPoint at(mouseX_, mouseY_);
    const int row = grdOPC_->rowAt(at);
    const int column = grdOPC_->columnAt(at);
    // A click on no row or no column, such as one on empty space, does nothing.
    if (row < 0 || column < 0) {
        return;
    }
    forms::FormRegistry::Get<frmEQOrderEntry>().EditQtyFlag = false;
    const QString field = grdOPC_->column(column).fieldName;
    // The side is remembered even when the cell is not an entry cell, so a click on a put's price
    // followed by "+" orders the put. A click on the strike matches neither prefix and leaves the
    // side as it was.
    if (field.startsWith(QLatin1String("C_"))) {
        ISPut = false;
    } else if (field.startsWith(QLatin1String("P_"))) {
        ISPut = true;
    }
    if (IsEntryField(field)) {
        // An entry cell opens the full ticket, whatever a failed "+" or "-" left behind.
        ISQuickEntry = false;
        OptionChain_OrderEntry(field.endsWith(QLatin1String("SellEntry")) ? QStringLiteral("SELL")
                                                                          : QStringLiteral("BUY"));
    }
}

void frmOptionChain::GridKeyPress(int16_t& key) {
    if (key == kEscape) {
        RemoveFilter();
        Hide();
    } else if (key == '-' || key == '+') {
        // The keys ask for the quick ticket; the side is whatever ISPut holds at that moment.
        ISQuickEntry = true;
        OptionChain_OrderEntry(key == '+' ? QStringLiteral("BUY") : QStringLiteral("SELL"));
    }
}

void frmOptionChain::OptionChain_OrderEntry(const QString& verb) {
    // The exceptions thrown inside only end the attempt early. They must not get past this guard,
    // because the flags are reset after it.
    err::GuardSilent(QStringLiteral("frmOptionChain.OptionChain_OrderEntry"), [&] {
        const int row = grdOPC_->focusedRow();
        // The order is for the focused row, which serves clicks and keys alike.
        if (row < 0) {
            throw std::runtime_error("no current row");
        }
        const auto value = [&](const char* field) {
            return grdOPC_->valueAt(row, QString::fromLatin1(field)).toString();
        };
        const QString unique = value(ISPut ? "P_UniqueSym" : "C_UniqueSym").trimmed();
        const QString sell = value(ISPut ? "P_Sell" : "C_Sell");
        const QString buy = value(ISPut ? "P_Buy" : "C_Buy");
        const QString symbol = mdlLineReader::GetSymbolByUniqueID(unique);
        if (unique.isEmpty() || symbol.isEmpty()) {
            throw std::runtime_error("no instrument in the row");
        }
        // An order starts from the opposite side's price: with a buy price of 10.05 and a sell
        // price of 10.10, BUY takes 10.10 and SELL takes 10.05.
        QString priceText = verb == QLatin1String("BUY") ? sell : buy;
        // A cell without a price holds one space, while the shortest real figure, such as 0.05,
        // has four characters.
        if (priceText.size() <= 1) {
            priceText = QStringLiteral("0");
        }
        const int decimals = mdlGenericCodes::GetDecimalPlaces(symbol);
        // Rounds to the instrument's number of decimals by writing the price out and reading it
        // back, both with a decimal point whatever the region.
        const double price = QString::number(RegionalValue(priceText), 'f', decimals).toDouble();
        // One record shared with the tickets, so all its fields are set here before
        // ApplyOrderEntryDefaults uses them.
        mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        c.Symbol = symbol;
        c.Series = mdlLineReader::GetSeriesByUniqueID(unique);
        c.Side = verb;
        c.Price = price;
        c.Exchange = FnoEntryExchange();
        c.Mode = ISQuickEntry ? QStringLiteral("OPCHAIN_QUICKENTRY")
                              : QStringLiteral("OPCHAIN_ORDERENTRY");
        // Both windows are order tickets, but of different classes; the cast gives the two
        // branches a common type, so that one reference can stand for either.
        mdlMain::OrderTicket& ticket =
            ISQuickEntry
                ? static_cast<mdlMain::OrderTicket&>(modules::LoadedWindow<frmQOrderEntry>())
                : modules::LoadedWindow<frmEQOrderEntry>();
        mdlMain::ApplyOrderEntryDefaults(ticket);
    });
    // The next attempt starts from clean flags, so a failed "+" cannot make a later click open
    // the quick ticket.
    ISQuickEntry = false;
    ISPut = false;
}

void frmOptionChain::QueryWaitEnded(notification::QueryEnding& end) {
    // Endings of other kinds of query come here too and must not enable Refresh while a chain
    // query is still waiting.
    if (end.kind != notification::kOptionChain) {
        return;
    }
    modules::EnableButtons({Command1_});
    if (end.refreshAll) {
        setCloseButtonEnabled(true);
    }
}
