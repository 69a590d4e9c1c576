/*
 * Builds the order entry defaults window, fills it from a '|'-separated defaults file and
 * themes.ini, and stores the user's choices. Loading goes through Initform, which fills the lists,
 * selects the stored values and then applies the investor lock and the button colours. Saving
 * first checks the input and that no book or depth window is open, then updates the shared
 * defaults record, themes.ini and the defaults file in that order. The position of a value in
 * FileValues is the index OEDefaults reads, so the two must change together. Closing reloads the
 * file and hides the window instead of destroying it.
 */
#include "entry/frmEntrySet.h"
#include "core/forms/WindowCalls.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>

#include "books/BookShared.h"
#include "books/frmInvestorTradeBook.h"
#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LaidOutForms.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/themes/ThemeValues.h"
#include "core/vb/VbNumber.h"
#include "entry/EntryDefaultsFile.h"
#include "entry/EntryRules.h"
#include "entry/frmMappingQty.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "widgets/style/Colours.h"

using session::Edition;

namespace {

// Narrow enough that the spinner shows only its arrows; the minutes themselves stand in edtTime_
// beside it.
constexpr int kSpinnerWidth = 18;

}  // namespace

namespace pelkui_entry {

void RegisterFrmEntrySet() {
    modules::RegisterWindow<frmEntrySet>(QStringLiteral("frmEntrySet"));
}

}  // namespace pelkui_entry

namespace {

namespace pr = prompt;
using refdata::Market;

// Gives the procedure name that err::Guard receives, for example "frmEntrySet.OEDefaults".
QString Label(const char* procedure) {
    return QStringLiteral("frmEntrySet.") + QLatin1String(procedure);
}

// One callback shared by all instances, created on first use. It stays empty until
// SetWorkspaceLists is called, so BooksAllowSave tests it before calling it.
frmEntrySet::WorkspaceLists& Lists() {
    static frmEntrySet::WorkspaceLists lists;
    return lists;
}

// Returns the shared record by reference: an assignment through D() changes the defaults for every
// other user of the record, with no separate commit.
mdlMain::OrderEntryDefaultsRecord& D() {
    return mdlMain::OrderEntryDefaults();
}

// BooksAllowSave compares form names with this list exactly, case included. A book window whose
// name is not listed here does not hold up a save.
const QStringList kBookWindows = {"frmEQOrdBook_Split",
                                  "frmEQOrdBook",
                                  "frmInvestorOrdBook",
                                  "frmInvestorTradeBook",
                                  "frmEQTradeBook",
                                  "frmEQTradeBook_Split",
                                  "frmInvestorTradeBook_Split",
                                  "frmInvestorOrdBook_Split",
                                  "frmEQOrdSpread",
                                  "frmInvesterSpdQuery"};

// The shown mark a book window keeps (both book frames have one).
bool BookMarkedShown(forms::FormBase& form) {
    // The pointer form of dynamic_cast yields null for another type, so the two book families can
    // be tried in turn without an exception.
    if (const auto* book = dynamic_cast<const books::BookWindow*>(&form)) {
        return book->blIsShown;
    }
    if (const auto* trades = dynamic_cast<const books::InvestorTradeBookBase*>(&form)) {
        return trades->blIsShown;
    }
    // A form of neither family has no mark to read and counts as not shown.
    return false;
}

// Expects the order type trimmed and in upper case, as AddTimeInforce passes it. The first entry
// matters, because it is the one preselected. cmbOrderType_Click holds lists of its own, so a
// change here does not reach it.
QStringList SecondRixValidities(const QString& orderType) {
    if (orderType == QLatin1String("LMT")) {
        return {"GFD", "GTC", "GTD", "ATO", "ATC"};
    }
    if (orderType == QLatin1String("STPLMT")) {
        return {"GFD", "GTC", "GTD"};
    }
    if (orderType == QLatin1String("MKT") || orderType == QLatin1String("STPMKT")) {
        return {"FOK", "PFRK", "PFRC", "MFL"};
    }
    // An unknown or empty order type gets no validities, which leaves the time in force list
    // empty.
    return {};
}

// A digit-only box: the key is kept when it is a digit or Backspace.
void DigitsOnly(int16_t& key) {
    // Only typed keys come through here. Pasted text does not, which is why the boxes are also
    // normalised when they lose focus or are saved.
    if (!(key >= '0' && key <= '9') && key != 8) {
        key = 0;
    }
}

// The four ranges are the printable ASCII characters that are neither letters, digits nor the
// space. '|' is 124 and falls in the last range, so the delimiter box has to exclude it itself.
bool Punctuation(int16_t key) {
    return (key >= 33 && key <= 47) || (key >= 58 && key <= 64) || (key >= 91 && key <= 96) ||
           (key >= 123 && key <= 126);
}

}  // namespace

// The callback takes a workspace number and a form name and answers whether that workspace holds
// the window. Without it BooksAllowSave looks only at the forms' own shown marks.
void frmEntrySet::SetWorkspaceLists(WorkspaceLists lists) {
    Lists() = std::move(lists);
}

// Only creates and wires the controls. Apart from the font sizes the lists are still empty here;
// Load fills them and selects the stored values.
frmEntrySet::frmEntrySet() : forms::VbForm(QStringLiteral("frmEntrySet")) {
    setCaption(QStringLiteral("Order Entry Defaults"));
    // A framed window of the workspace: its caption and close box show with or without a
    // window manager.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setClosesOnEscape(true);
    BuildControls();
}

// Creates the boxes first, then places them in reading order, then adds the switches and buttons,
// and connects the handlers last. The handlers use the member pointers, so each control must exist
// before it is connected.
void frmEntrySet::BuildControls() {
    auto* outer = new QGridLayout(this);
    auto* lists = new QGroupBox(QStringLiteral("Defaults"), this);
    auto* grid = new QGridLayout(lists);
    int row = 0;
    int column = 0;
    // Lays out two caption and box pairs per row: the first pair takes columns 0 and 1, the second
    // 3 and 4, and column 2 stays free between them. The row advances only after the second pair,
    // so the order of the calls below is the order on screen.
    const auto place = [&](const char* caption, QWidget* box) {
        auto* l = new QLabel(QString::fromLatin1(caption), lists);
        grid->addWidget(l, row, column);
        grid->addWidget(box, row, column + 1);
        if (column == 0) {
            column = 3;
        } else {
            column = 0;
            ++row;
        }
        return l;
    };
    const auto combo = [lists](const char* name) {
        auto* c = new forms::VbComboBox(lists);
        c->setObjectName(QString::fromLatin1(name));
        c->setDropDownList(true);
        c->setMinimumWidth(110);
        return c;
    };
    const auto edit = [lists](const char* name, int length) {
        auto* e = new QLineEdit(lists);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        e->setMaximumWidth(110);
        return e;
    };
    const auto unit = [lists](const char* text) {
        return new QLabel(QString::fromLatin1(text), lists);
    };
    cmbExchange_ = combo("cmbExchange");
    cmbOrderType_ = combo("cmbOrderType");
    cmbTimeInforce_ = combo("cmbTimeInforce");
    cmbCashMargin_ = combo("cmbCashMargin");
    // Four characters limit the quantities to 9999, which for the lock time is also the top of the
    // spinner's range.
    edtIncQty_ = edit("edtIncQty", 4);
    edtEqOrdQty_ = edit("edtEqOrdQty", 4);
    edtFnoOrdLot_ = edit("edtFnoOrdLot", 4);
    edtTime_ = edit("edtTime", 4);
    UpDown1_ = new QSpinBox(lists);
    UpDown1_->setObjectName(QStringLiteral("UpDown1"));
    // The lower end is 1 because cmdSave_Click refuses a lock time of zero.
    UpDown1_->setRange(1, 9999);
    UpDown1_->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1_->setMaximumWidth(kSpinnerWidth);
    cmbMessFont_ = combo("cmbMessFont");
    cmbReferenceData_ = combo("cmbReferenceData");
    CmbUpdowndepthFlag_ = combo("CmbUpdowndepthFlag");
    edtDelimeter_ = edit("edtDelimeter", 1);
    edtalertprice_ = edit("edtalertprice", 2);
    edtAlertqty_ = edit("edtAlertqty", 2);
    CmbNewsPriority_ = combo("CmbNewsPriority");
    txtOffId_ = edit("txtOffId", 10);

    place("Default Exchange", cmbExchange_);
    place("Default Order Type", cmbOrderType_);
    place("Time Inforce", cmbTimeInforce_);
    place("Default Segment", cmbCashMargin_);
    place("Increment Quantity", edtIncQty_);
    place("Equity Order qty", edtEqOrdQty_);
    // The caption is kept as a member because Activate shows and hides it together with its box.
    Label5_ = place("Derivative Order Lot", edtFnoOrdLot_);
    Label5_->setObjectName(QStringLiteral("Label5"));
    // A box with its unit right after it, however wide the column.
    const auto withUnit = [lists](std::initializer_list<QWidget*> parts) {
        // This row is a widget of its own and hides the grid's row counter of the same name, so
        // the counter is not touched here.
        auto* row = new QWidget(lists);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QWidget* part : parts) {
            layout->addWidget(part);
        }
        layout->addStretch();
        return row;
    };
    place("Lock Time", withUnit({edtTime_, UpDown1_, unit("Min")}));
    place("Message Center Font Size", cmbMessFont_);
    place("Reference Data", cmbReferenceData_);
    place("Depth UpDown Flag", CmbUpdowndepthFlag_);
    place("Trade Delimeter", edtDelimeter_);
    place("Alert Price", withUnit({edtalertprice_, unit("%")}));
    place("Alert Qty", withUnit({edtAlertqty_, unit("%")}));
    place("News Priority", CmbNewsPriority_);
    place("Office ID", txtOffId_);
    outer->addWidget(lists, 0, 0);

    // The switches stand in a column beside the lists, about as high as they are: on a low
    // screen the whole window fits the workspace with no part of it to scroll.
    auto* switches = new QGroupBox(QStringLiteral("Options"), this);
    auto* sw = new QGridLayout(switches);
    int n = 0;
    const auto check = [&](const char* name, const char* caption) {
        auto* c = new forms::VbCheckBox(QString::fromLatin1(caption), switches);
        c->setObjectName(QString::fromLatin1(name));
        sw->addWidget(c, n, 0);
        ++n;
        return c;
    };
    chkOrderPreview_ = check("chkOrderPreview", "Order Preview");
    chkRetainAcCode_ = check("chkRetainAcCode", "Retain Account Code");
    ChkRetainOffID_ = check("ChkRetainOffID", "Retain Off ID");
    ChkSplitBk_ = check("ChkSplitBk", "Split Book");
    ChkBSColor_ = check("ChkBSColor", "Buy/Sell Color");
    ChkRetainSymb_ = check("ChkRetainSymb", "Retain Symbol");
    ChkAlertPopup_ = check("ChkAlertPopup", "Alert Popups");
    chkMrgView_ = check("chkMrgView", "Margin Summary");
    ChkF6Split_ = check("ChkF6Split", "Market Depth Split");
    chkIndex_ = check("chkIndex", "Classic Index View");
    ChkRetainQty_ = check("ChkRetainQty", "Retain EQ Order Qty");
    ChkSettlor_ = check("ChkSettlor", "Settlor ID");
    // The empty row below the last switch takes all spare height, which keeps the switches packed
    // at the top.
    sw->setRowStretch(n, 1);
    outer->addWidget(switches, 0, 1);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    Command1_ = button("Command1", "BUY");
    Command2_ = button("Command2", "SELL");
    buttons->addStretch();
    cmdQuantityShortcut_ = button("cmdQuantityShortcut", "Quantity Shortcut");
    cmdSave_ = button("cmdSave", "Save");
    cmdClose_ = button("cmdClose", "Close");
    outer->addLayout(buttons, 1, 0, 1, 2);
    const auto paint = [](QPushButton* b, int32_t bgr) {
        // The property holds the colour that Initform, LoadBuySellColors and cmdSave_Click read
        // back, while the style sheet only displays it. Both must be set together, or the saved
        // colour would differ from the one seen.
        b->setProperty("BackColor", bgr);
        b->setStyleSheet(QStringLiteral("background-color: %1;").arg(style::BgrColor(bgr).name()));
    };
    paint(Command1_, style::RGB(192, 192, 255));
    paint(Command2_, style::RGB(255, 192, 192));

    // Load selects index 1 as the starting size, so 9 has to stay second in this list.
    for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
        cmbMessFont_->AddItem(QString::number(size));
    }
    cmbExchange_->onClick([this] { cmbExchange_Click(); });
    cmbOrderType_->onClick([this] { cmbOrderType_Click(); });
    connect(cmdSave_, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdQuantityShortcut_, &QPushButton::clicked, this,
            [this] { cmdQuantityShortcut_Click(); });
    for (QPushButton* b : {Command1_, Command2_}) {
        // paint is captured by value because the handler outlives BuildControls, where paint is a
        // local. A cancelled picker returns no colour and leaves the button as it was; a chosen
        // one stays on the button until Save stores it.
        connect(b, &QPushButton::clicked, this, [b, paint] {
            const QColor now = style::BgrColor(b->property("BackColor").toInt());
            if (const std::optional<QColor> chosen = pr::Prompt().pickColour(now)) {
                paint(b, style::ToBgr(*chosen));
            }
        });
    }
    connect(UpDown1_, &QSpinBox::valueChanged, this, [this](int) {
        // The spinner only steps the box: up below 9999, down above 1.
        const int now = vb::CLng(vb::Val(edtTime_->text()));
        const int step = UpDown1_->value() > now ? 1 : -1;
        const int next = now + step;
        if ((step > 0 && now < 9999) || (step < 0 && now > 1)) {
            edtTime_->setText(QString::number(next));
        }
        // Brings the spinner to the number in the box, so that the next click is compared with the
        // current minutes. Without the blocker a differing value would raise valueChanged again
        // and move the box one more step. The clamp keeps a 0 from an empty box inside the
        // spinner's range.
        const QSignalBlocker blocker(UpDown1_);
        UpDown1_->setValue(std::clamp(vb::CLng(vb::Val(edtTime_->text())), 1, 9999));
    });
    // edtalertprice_ is left out because its own handler below must see Enter before the digit
    // filter drops it.
    for (QLineEdit* box : {edtIncQty_, edtEqOrdQty_, edtFnoOrdLot_, edtTime_, edtAlertqty_}) {
        onKeyPress(box, [](int16_t& k) { DigitsOnly(k); });
    }
    onKeyPress(edtalertprice_, [this](int16_t& k) {
        // Enter moves on to the alert quantity box and is then consumed, so it has no further
        // effect in this one.
        if (k == 13) {
            if (edtAlertqty_->isEnabled()) {
                edtAlertqty_->setFocus();
            }
            k = 0;
            return;
        }
        DigitsOnly(k);
    });
    // The separator of OEDflts.cfg cannot be the trade delimiter: it would split the file.
    onKeyPress(edtDelimeter_, [](int16_t& k) {
        // Backspace is 8, outside every Punctuation range, so it needs its own exception.
        if (k != 8 && (!Punctuation(k) || k == '|')) {
            k = 0;
        }
    });
    // Catches a '|' that arrives without a key press, such as by pasting. The setText raises
    // textChanged a second time, but the text then holds no '|' and the handler ends there.
    connect(edtDelimeter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.contains(QLatin1Char('|'))) {
            edtDelimeter_->setText(QString(text).remove(QLatin1Char('|')));
        }
    });
    onKeyPress(txtOffId_, [](int16_t& k) {
        if (k != 8 && !QChar(k).isLetterOrNumber()) {
            k = 0;
        }
    });
    onGotFocus(edtIncQty_, [this] { edtIncQty_->selectAll(); });
    // The floor differs by box: an empty or zero increment becomes 1, while the equity quantity
    // and the derivative lots may stay at 0.
    onLostFocus(edtIncQty_, [this] { Normalise(*edtIncQty_, 1, QStringLiteral("1")); });
    onLostFocus(edtEqOrdQty_, [this] { Normalise(*edtEqOrdQty_, 0, QStringLiteral("0")); });
    onLostFocus(edtFnoOrdLot_, [this] { Normalise(*edtFnoOrdLot_, 1, QStringLiteral("0")); });
}

// Rewrites the box as a plain whole number, so "0010" becomes "10" and "12ab" becomes "12". A
// value under floor is replaced by the below text, not by floor itself: with floor 1 and below
// "0", an empty box becomes "0".
void frmEntrySet::Normalise(QLineEdit& box, int floor, const QString& below) {
    const int32_t value = vb::CLng(vb::Val(box.text()));
    box.setText(value < floor ? below : QString::number(value));
}

// Selects the starting font size, then loads all values through Initform, then applies the limits
// of the edition. Scaling comes last, and the spinner width is set once more after it.
void frmEntrySet::Load() {
    err::Guard(Label("Form_Load"), [&] {
        // The designed 9 first: the stored size that Initform reads must not be overwritten.
        cmbMessFont_->setListIndex(1);
        Initform();
        cmdSave_->setEnabled(true);
        if (session::IsEdition(Edition::Ulvan)) {
            cmbCashMargin_->setEnabled(false);
            ChkF6Split_->hide();
        }
        forms::ScaleLaidOutForm(*this);
        // The spinner shows its arrows alone, whose width is the style's on every screen.
        UpDown1_->setMaximumWidth(kSpinnerWidth);
    });
}

// Shows the derivative lot box only while the NSE F&O market is enabled. A hidden box keeps its
// value, and FileValues still writes it.
void frmEntrySet::Activate() {
    err::GuardSilent(QStringLiteral("frmEntrySet.Form_Activate"), [&] {
        const bool derivatives = refdata::Settings().Enabled(Market::NseFo);
        Label5_->setVisible(derivatives);
        edtFnoOrdLot_->setVisible(derivatives);
        if (session::IsEdition(Edition::Ulvan)) {
            // cmbOrderType_Click does nothing while the form is not visible, so the refill of the
            // time in force list is asked for again here.
            cmbOrderType_Click();
            ChkSettlor_->setEnabled(false);
            // Needed besides the call above, which returns early unless the second Rix market is
            // chosen. This line selects the stored validity for the other markets too.
            SelectDefaultTimeInForce();
        }
    });
}

// Turns a close into a hide, so the form and its controls live on until the application quits.
// While it quits, cancel is left alone and the unload goes ahead.
void frmEntrySet::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (!forms::FormRegistry::Quitting()) {
        cancel = true;
        cmdClose_Click();
    }
}

// Escape (27) takes the same path as the Close button, so unsaved edits are dropped. The key is
// zeroed so that it is not handled further.
void frmEntrySet::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        cmdClose_Click();
    }
}

// The order matters. The lists must be filled before OEDefaults can select in them, and the
// investor rule must follow OEDefaults, which sets the same two switches from the file. caller_ is
// added to the label given to err::Guard.
void frmEntrySet::Initform() {
    err::Guard(QStringLiteral("frmEntrySet.Initform::") + caller_, [&] {
        mdlMain::InitIniFiles();
        PopulateEnum();
        AddTimeInforce();
        OEDefaults();
        MapKeyDefaults();
        ApplyInvestorRule();
        LoadBuySellColors();
        // Read back from the buttons rather than from themes.ini, so the record also gets valid
        // colours when the file has none and the buttons keep their designed ones.
        D().BuyColour = Command1_->property("BackColor").toInt();
        D().SellColour = Command2_->property("BackColor").toInt();
    });
}

// For an investor login both retention switches are forced on and locked, and the office ID is
// hidden. It must run after each OEDefaults, which may have cleared fields 7 and 8. For other
// logins the stored values stay as loaded.
void frmEntrySet::ApplyInvestorRule() {
    const bool investor = session::Session().InvestorLogin;
    chkRetainAcCode_->setEnabled(!investor);
    ChkRetainOffID_->setEnabled(!investor);
    if (investor) {
        chkRetainAcCode_->setValue(1);
        ChkRetainOffID_->setValue(1);
    }
    txtOffId_->setVisible(!investor);
}

void frmEntrySet::PopulateEnum() {
    err::Guard(Label("PopulateEnum"), [&] {
        cmbOrderType_->Clear();
        for (const char* t : {"MKT", "LMT", "STPMKT", "STPLMT"}) {
            cmbOrderType_->AddItem(QString::fromLatin1(t));
        }
        // MKT is the starting choice until OEDefaults finds a listed order type in the file.
        cmbOrderType_->setListIndex(0);
        cmbReferenceData_->Clear();
        for (const char* t : {"LTP", "Close", "Open"}) {
            cmbReferenceData_->AddItem(QString::fromLatin1(t));
        }
        cmbReferenceData_->setListIndex(0);
        CmbUpdowndepthFlag_->Clear();
        CmbNewsPriority_->Clear();
        // In the other editions these two lists stay empty, so Select finds nothing for fields 23
        // and 27 and leaves them alone.
        if (session::IsEdition(Edition::Ulvan)) {
            for (const char* t : {"Open", "LTP", "PCP"}) {
                CmbUpdowndepthFlag_->AddItem(QString::fromLatin1(t));
            }
            for (const char* t : {"High", "Low", "Medium", "All", "None"}) {
                CmbNewsPriority_->AddItem(QString::fromLatin1(t));
            }
            CmbUpdowndepthFlag_->setListIndex(0);
            CmbNewsPriority_->setListIndex(0);
        }
        mdlGenericCodes::AddExch(*cmbExchange_);
    });
}

// Acts only for the second Rix market, where the validities depend on the order type. For any
// other market it leaves the list made by cmbExchange_Click.
void frmEntrySet::AddTimeInforce() {
    err::Guard(Label("AddTimeInforce"), [&] {
        if (cmbExchange_->Text() != refdata::MarketDisplayNames().RixSecond) {
            return;
        }
        cmbTimeInforce_->Clear();
        // The order types are compared exactly, hence the trimming and upper case first.
        const QStringList list = SecondRixValidities(cmbOrderType_->Text().trimmed().toUpper());
        for (const QString& v : list) {
            cmbTimeInforce_->AddItem(v);
        }
        if (!list.isEmpty()) {
            const QSignalBlocker blocker(cmbTimeInforce_);
            cmbTimeInforce_->setCurrentIndex(0);
        }
    });
}

// MatchFixedString ignores case, so "ltp" selects "LTP". Text that is not listed leaves the
// present choice, so an unknown value in the file cannot blank a list.
void frmEntrySet::Select(forms::VbComboBox& combo, const QString& text) {
    const int index = combo.findText(text, Qt::MatchFixedString);
    if (index >= 0) {
        combo.setListIndex(index);
    }
}

// Selects the record's validity, or the first entry when the list lacks it. With GTD in the record
// and the list FOK, PFRK, MFL the result is FOK. An empty list is left without a choice.
void frmEntrySet::SelectDefaultTimeInForce() {
    const int index = cmbTimeInforce_->findText(D().DefaultValidity, Qt::MatchFixedString);
    if (index >= 0) {
        cmbTimeInforce_->setListIndex(index);
    } else if (cmbTimeInforce_->ListCount() > 0) {
        cmbTimeInforce_->setListIndex(0);
    }
}

// Refills the dependent lists for the chosen exchange. The time in force list is cleared before
// the name is matched, so a name that matches no branch leaves it empty while the segment entries
// stay as they were.
void frmEntrySet::cmbExchange_Click() {
    err::Guard(Label("cmbExchange_Click"), [&] {
        const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        const QString chosen = cmbExchange_->Text();
        cmbTimeInforce_->Clear();
        const auto fill = [](forms::VbComboBox& c, const QStringList& items) {
            c.Clear();
            for (const QString& i : items) {
                c.AddItem(i);
            }
        };
        // Selects without raising the combo's signals. findText gives -1 for a missing text, which
        // would clear the choice, so each value passed here must be in the list filled just
        // before.
        const auto show = [this](const QString& validity) {
            const QSignalBlocker blocker(cmbTimeInforce_);
            cmbTimeInforce_->setCurrentIndex(cmbTimeInforce_->findText(validity));
        };
        // Read before any refill, because fill clears the order type list and the choice with it.
        const QString before = cmbOrderType_->Text();
        const QStringList cash = {"DELIVERY", "INTRADAY"};
        const QStringList carry = {"CARYFWD", "INTRADAY"};
        if (chosen == n.BseEquity) {
            fill(*cmbTimeInforce_, {"IOC", "DAY", "GTS"});
            show(QStringLiteral("IOC"));
            fill(*cmbCashMargin_, cash);
        } else if (chosen == n.RixFirst) {
            fill(*cmbTimeInforce_, {"GTC", "IOC", "DAY", "GTD", "FOK"});
            show(QStringLiteral("DAY"));
            fill(*cmbCashMargin_, cash);
            fill(*cmbOrderType_, {"LMT", "MKT"});
            // The previous order type stays when listed, else the first: a save never stores
            // an empty order type.
            const int keep = cmbOrderType_->findText(before);
            const QSignalBlocker blocker(cmbOrderType_);
            cmbOrderType_->setCurrentIndex(keep >= 0 ? keep : 0);
        } else if (chosen == n.RixSecond) {
            fill(*cmbOrderType_, {"LMT", "MKT", "STPMKT", "STPLMT"});
            const int keep = cmbOrderType_->findText(before);
            {
                // The order type must be restored before AddTimeInforce, which reads it to pick
                // the validities. With MKT kept and GTC in the record, the list becomes FOK, PFRK,
                // PFRC, MFL; GTC is not in it, so FOK is selected.
                const QSignalBlocker blocker(cmbOrderType_);
                cmbOrderType_->setCurrentIndex(keep >= 0 ? keep : 0);
            }
            fill(*cmbCashMargin_, cash);
            AddTimeInforce();
            SelectDefaultTimeInForce();
        } else if (chosen == n.NseEquity || chosen == n.NseFo || chosen == n.NseCurrency) {
            fill(*cmbTimeInforce_, {"IOC", "DAY"});
            show(QStringLiteral("IOC"));
            fill(*cmbCashMargin_, cash);
        } else if (chosen == n.Mcx) {
            fill(*cmbTimeInforce_, {"IOC", "DAY"});
            show(QStringLiteral("IOC"));
            fill(*cmbCashMargin_, carry);
        } else if (chosen == n.Ncd || chosen == n.Mcd) {
            fill(*cmbTimeInforce_, {"FOK", "GTD", "DAY", "GTC"});
            show(QStringLiteral("GTD"));
            fill(*cmbCashMargin_, carry);
        }
        // Every exchange change puts the segment back to the first entry. A stored segment
        // therefore has to be selected after the exchange, as OEDefaults does.
        if (cmbCashMargin_->ListCount() > 0) {
            const QSignalBlocker blocker(cmbCashMargin_);
            cmbCashMargin_->setCurrentIndex(0);
        }
    });
}

// Refills the validities when the user changes the order type of the second Rix market. While the
// form is hidden it does nothing, so during loading the list from AddTimeInforce stands.
void frmEntrySet::cmbOrderType_Click() {
    err::Guard(Label("cmbOrderType_Click"), [&] {
        if (!Visible() || cmbExchange_->Text() != refdata::MarketDisplayNames().RixSecond) {
            return;
        }
        const QString type = cmbOrderType_->Text().trimmed().toUpper();
        QStringList list;
        if (type == QLatin1String("LMT")) {
            list = {"GFD", "GTC", "GTD", "ATO", "ATC"};
        } else if (type == QLatin1String("STPLMT")) {
            list = {"GFD", "GTC", "GTD"};
        } else if (type == QLatin1String("MKT")) {
            list = {"PFRC", "PFRK", "FOK", "MFL"};
        } else if (type == QLatin1String("STPMKT")) {
            list = {"FOK", "PFRK", "MFL"};
        }
        cmbTimeInforce_->Clear();
        for (const QString& v : list) {
            cmbTimeInforce_->AddItem(v);
        }
        SelectDefaultTimeInForce();
    });
}

// Reads the whole file, splits it at '|' and sets each control from its fixed index. A missing
// file or fewer than two fields changes nothing, and a shorter file leaves the controls of its
// missing fields as they are.
void frmEntrySet::OEDefaults() {
    err::Guard(Label("OEDefaults"), [&] {
        QFile file(entry::DefaultsFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        const QStringList f = QString::fromLatin1(file.readAll()).split(QLatin1Char('|'));
        if (f.size() < 2) {
            return;
        }
        const auto has = [&f](int i) { return i < f.size(); };
        const auto number = [](const QString& t) { return QString::number(vb::CLng(vb::Val(t))); };
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        // Exchange and segment.
        if (vb::IsNumeric(f[0])) {
            const int32_t code = vb::CLng(vb::Val(f[0]));
            const std::optional<bool> enabled = mdlMain::DefaultExchangeEnabled(code);
            // An unknown code gives no value and a disabled market gives false; in both cases the
            // exchange and segment on screen stay.
            if (enabled && *enabled) {
                QString name = mdlEnum::GetExchangeName(code).trimmed();
                // Code 0 may be absent from the filled list, so its name is added first; otherwise
                // Select would find nothing.
                if (code == 0 && cmbExchange_->findText(name) < 0) {
                    cmbExchange_->AddItem(name);
                }
                Select(*cmbExchange_, name);
                if (has(3)) {
                    Select(*cmbCashMargin_, f[3]);
                }
                if ((code == 7 || code == 8) && has(2)) {
                    Select(*cmbTimeInforce_, f[2]);
                    if (code == 8) {
                        D().DefaultValidity = f[2];
                    }
                }
            }
        }
        if (has(2)) {
            const QString v = f[2];
            const refdata::SettingSource& s = refdata::Settings();
            // GTD and GTC are taken only while Mcd or Ncd is enabled. Otherwise nothing changes
            // here, and a selection made above for code 7 or 8 stands. If the current list lacks
            // the value the box shows DAY, while the record keeps the stored one.
            if (v == QLatin1String("GTD") || v == QLatin1String("GTC")) {
                if (refdata::Settings().Enabled(Market::Mcd) ||
                    refdata::Settings().Enabled(Market::Ncd)) {
                    Select(*cmbTimeInforce_,
                           cmbTimeInforce_->findText(v) >= 0 ? v : QStringLiteral("DAY"));
                    D().DefaultValidity = v;
                }
            } else if (v == QLatin1String("GTS")) {
                // GTS is offered only for BSE equity. For any other exchange both the box and the
                // record get DAY instead.
                const QString keep =
                    cmbExchange_->Text() == names.BseEquity ? v : QStringLiteral("DAY");
                Select(*cmbTimeInforce_, keep);
                D().DefaultValidity = keep;
            } else {
                Select(*cmbTimeInforce_, v);
                D().DefaultValidity = v;
            }
            (void)s;
        }
        // Follows the validity on purpose: when the form is visible, cmbOrderType_Click can refill
        // the time in force list and then selects from DefaultValidity, which must be set by then.
        if (has(1)) {
            Select(*cmbOrderType_, f[1]);
        }
        if (has(4)) {
            edtIncQty_->setText(number(f[4]));
        }
        if (has(5)) {
            edtEqOrdQty_->setText(number(f[5]));
        }
        // The indexes skip 13 to 15 and 20, which hold text and numbers rather than switches and
        // are read below.
        const std::pair<int, forms::VbCheckBox*> checks[] = {
            {6, chkOrderPreview_}, {7, chkRetainAcCode_}, {8, ChkRetainOffID_}, {9, ChkSplitBk_},
            {10, ChkBSColor_},     {11, ChkRetainSymb_},  {12, ChkAlertPopup_}, {16, chkMrgView_},
            {17, ChkF6Split_},     {18, chkIndex_},       {19, ChkRetainQty_},  {21, ChkSettlor_}};
        for (const auto& [index, box] : checks) {
            if (!has(index)) {
                continue;
            }
            // A non-numeric field 6 or 7 leaves its switch as it is. From 8 on such a field reads
            // as 0 and clears the switch. Only the value 1 sets a switch.
            if (index <= 7 && !vb::IsNumeric(f[index])) {
                continue;
            }
            box->setValue(vb::Val(f[index]) == 1 ? 1 : 0);
        }
        if (has(13)) {
            // An empty or zero field gives way to the office ID already in the record.
            txtOffId_->setText(vb::Val(f[13]) != 0 ? f[13] : D().OfficeId);
        }
        if (has(14)) {
            edtTime_->setText(number(f[14]));
        }
        if (has(15)) {
            const int32_t size = vb::CLng(vb::Val(f[15]));
            // A stored 0 means the designed size 9. A size that is not in the list, such as 13,
            // leaves the current selection.
            Select(*cmbMessFont_, QString::number(size == 0 ? 9 : size));
        }
        if (has(20)) {
            edtFnoOrdLot_->setText(number(f[20]));
        }
        if (has(22)) {
            Select(*cmbReferenceData_, f[22]);
        }
        if (has(23)) {
            Select(*CmbUpdowndepthFlag_, f[23]);
        }
        if (has(24)) {
            edtDelimeter_->setText(f[24]);
        }
        if (has(25)) {
            edtalertprice_->setText(number(f[25]));
        }
        if (has(26)) {
            edtAlertqty_->setText(number(f[26]));
        }
        if (has(27)) {
            Select(*CmbNewsPriority_, f[27]);
        }
    });
}

// Keeps the last line of the defaults file as the quantity shortcuts, which save_settings later
// writes back. A missing file is raised as an error here, whereas OEDefaults just returns.
void frmEntrySet::MapKeyDefaults() {
    err::Guard(Label("MapKeyDefaults"), [&] {
        QFile file(entry::DefaultsFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            err::Raise(err::kFileNotFound);
        }
        QString last;
        while (!file.atEnd()) {
            const QString line = QString::fromLatin1(file.readLine());
            if (!line.isEmpty()) {
                last = line;
            }
        }
        // readLine keeps the line end, so it is cut off here; a "\r\n" ending takes two passes.
        while (last.endsWith(QLatin1Char('\n')) || last.endsWith(QLatin1Char('\r'))) {
            last.chop(1);
        }
        D().QuantityShortcuts = last;
    });
}

// Takes the colours by position, not by name: the first key of the Color section is the buy
// colour, the second the sell colour. With no keys both buttons keep their own.
void frmEntrySet::LoadBuySellColors() {
    err::Guard(Label("LoadBuySellColors"), [&] {
        files::IniFile& ini = mdlMain::ThemesIni();
        const QStringList keys = ini.keys(QStringLiteral("Color"));
        if (keys.isEmpty()) {
            return;
        }
        const auto paint = [](QPushButton* b, int32_t bgr) {
            b->setProperty("BackColor", bgr);
            b->setStyleSheet(
                QStringLiteral("background-color: %1;").arg(style::BgrColor(bgr).name()));
        };
        // A colour out of range keeps the button's own.
        const auto read = [&](QPushButton* b, const QString& key) {
            return workspace::ThemeColourOr(ini.read(QStringLiteral("Color"), key),
                                            b->property("BackColor").toInt(),
                                            QStringLiteral("themes.ini Color ") + key);
        };
        paint(Command1_, read(Command1_, keys[0]));
        // With a single key the buy button is already painted when the error is raised, and the
        // sell button keeps its colour.
        if (keys.size() < 2) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        paint(Command2_, read(Command2_, keys[1]));
    });
}

// Returns the 28 fields in file order. OEDefaults reads them by number, so a new field belongs at
// the end; one put in the middle would shift every later index.
QStringList frmEntrySet::FileValues() const {
    const auto i = [](const QLineEdit* e) {
        return QString::number(vb::CLng(vb::Val(e->text().trimmed())));
    };
    // Stores exactly "1" or "0", the form that OEDefaults tests for.
    const auto c = [](const forms::VbCheckBox* b) { return QString::number(b->Value() == 1); };
    // The exchange is stored as its code rather than its display name, and OEDefaults turns the
    // code back into a name.
    return {mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(cmbExchange_->Text())),
            cmbOrderType_->Text(),
            cmbTimeInforce_->Text(),
            cmbCashMargin_->Text(),
            i(edtIncQty_),
            i(edtEqOrdQty_),
            c(chkOrderPreview_),
            c(chkRetainAcCode_),
            c(ChkRetainOffID_),
            c(ChkSplitBk_),
            c(ChkBSColor_),
            c(ChkRetainSymb_),
            c(ChkAlertPopup_),
            txtOffId_->text().trimmed(),
            i(edtTime_),
            QString::number(vb::CLng(vb::Val(cmbMessFont_->Text()))),
            c(chkMrgView_),
            c(ChkF6Split_),
            c(chkIndex_),
            c(ChkRetainQty_),
            i(edtFnoOrdLot_),
            c(ChkSettlor_),
            cmbReferenceData_->Text(),
            CmbUpdowndepthFlag_->Text(),
            edtDelimeter_->text(),
            QString::number(vb::Val(edtalertprice_->text())),
            QString::number(vb::Val(edtAlertqty_->text())),
            CmbNewsPriority_->Text()};
}

// Goes through the loaded forms and stops at the first one that blocks, so the user sees one
// message at a time. Forms that are neither depth nor book windows are passed over.
bool frmEntrySet::BooksAllowSave() {
    const int current = mdlMainGenericCode::State().CurrentWorkSpace;
    for (forms::FormBase* form : forms::FormRegistry::LoadedForms()) {
        const QString name = form->name();
        if (name == QLatin1String("frmMainRix")) {
            continue;
        }
        if (name == QLatin1String("frmStkQt")) {
            // A loaded depth form alone does not block; the depth module decides whether a depth
            // is on show.
            if (modules::Depth().MarketDepthShown()) {
                pr::MsgBox(
                    QStringLiteral("Please close all the Depths from other Workspace also before "
                                   "setting Defaults"),
                    pr::vbExclamation);
                return false;
            }
            continue;
        }
        if (!kBookWindows.contains(name)) {
            continue;
        }
        if (BookMarkedShown(*form)) {
            pr::MsgBox(QStringLiteral("Please close all the Books before setting Defaults\r\n") +
                           form->Caption(),
                       pr::vbExclamation);
            return false;
        }
        // The form's own mark was checked above, so the current workspace is skipped and only the
        // others among 1 to 5 are asked.
        for (int ws = 1; ws <= 5; ++ws) {
            if (ws != current && Lists() && Lists()(ws, name)) {
                pr::MsgBox(QStringLiteral("Please close all the Books from other Workspace also "
                                          "before setting Defaults\r\n") +
                               form->Caption(),
                           pr::vbExclamation);
                return false;
            }
        }
    }
    return true;
}

// All checks come before the first assignment, so a refused save leaves the record and both files
// untouched. After that the record is updated first and the defaults file written last.
void frmEntrySet::cmdSave_Click() {
    err::Guard(Label("cmdSave_Click"), [&] {
        // A pasted "0010" or "12ab" is normalised before it is copied.
        Normalise(*edtTime_, 0, QStringLiteral("0"));
        if (vb::Val(edtTime_->text()) == 0) {
            pr::MsgBox(QStringLiteral("Minutes Cannot be Zero"), pr::vbInformation);
            edtTime_->setFocus();
            return;
        }
        // A '|' stored as field 24 would add one separator, and on the next load the alert price
        // would move from field 25 to 26.
        if (edtDelimeter_->text().contains(QLatin1Char('|'))) {
            pr::MsgBox(QStringLiteral("The trade delimiter cannot be \"|\"."), pr::vbInformation);
            edtDelimeter_->setFocus();
            return;
        }
        if (!BooksAllowSave()) {
            return;
        }
        // The record changes before the file is written, so the new defaults hold for the running
        // session even if save_settings reports a failure.
        mdlMain::OrderEntryDefaultsRecord& d = D();
        d.BuyColour = Command1_->property("BackColor").toInt();
        d.SellColour = Command2_->property("BackColor").toInt();
        files::IniFile& ini = mdlMain::ThemesIni();
        // The colours are kept only in themes.ini; the defaults file has no field for them.
        // LoadBuySellColors expects the buy colour first.
        ini.write(QStringLiteral("Color"), QStringLiteral("BUY"), QString::number(d.BuyColour));
        ini.write(QStringLiteral("Color"), QStringLiteral("SELL"), QString::number(d.SellColour));
        const auto n = [](const QLineEdit* e) { return vb::CLng(vb::Val(e->text().trimmed())); };
        d.DefaultExchange = cmbExchange_->Text();
        d.DefaultOrderType = cmbOrderType_->Text();
        d.DefaultValidity = cmbTimeInforce_->Text();
        d.DefaultSegment = cmbCashMargin_->Text();
        d.IncrementQty = n(edtIncQty_);
        d.EquityOrderQty = n(edtEqOrdQty_);
        d.OrderPreview = chkOrderPreview_->Value();
        d.RetainAccountCode = chkRetainAcCode_->Value();
        d.RetainOfficeId = ChkRetainOffID_->Value();
        d.SplitBook = ChkSplitBk_->Value();
        d.BuySellColour = ChkBSColor_->Value();
        d.RetainSymbol = ChkRetainSymb_->Value();
        d.AlertPopups = ChkAlertPopup_->Value();
        d.LockMinutes = n(edtTime_);
        d.MessageFontSize = vb::CLng(vb::Val(cmbMessFont_->Text()));
        d.MarginSummary = chkMrgView_->Value();
        d.DepthSplit = ChkF6Split_->Value();
        d.ClassicIndexView = chkIndex_->Value();
        d.RetainEquityQty = ChkRetainQty_->Value();
        d.DerivativeLots = n(edtFnoOrdLot_);
        d.SettlorIdOn = ChkSettlor_->Value();
        d.ReferenceData = cmbReferenceData_->Text();
        d.DepthUpDownFlag = CmbUpdowndepthFlag_->Text();
        d.TradeDelimiter = edtDelimeter_->text();
        d.AlertPrice = edtalertprice_->text();
        d.AlertQty = edtAlertqty_->text();
        d.NewsPriority = CmbNewsPriority_->Text();
        // True for both market types, so STPMKT counts as a market order default just like MKT.
        d.MarketOrderDefault = d.DefaultOrderType == QLatin1String("MKT") ||
                               d.DefaultOrderType == QLatin1String("STPMKT");
        frmMessageWindow& messages = modules::LoadedWindow<frmMessageWindow>();
        messages.ApplySize(d.MessageFontSize);
        d.OfficeId = txtOffId_->text().trimmed();
        // The working quantity restarts from the newly saved default.
        d.WorkingEquityQty = d.EquityOrderQty;
        save_settings();
    });
}

// Writes the fields together with the quantity shortcuts from the record, so the shortcuts survive
// a save of the other defaults. On failure the reason is shown and the result is false.
bool frmEntrySet::save_settings() {
    bool saved = false;
    err::Guard(Label("save_settings"), [&] {
        QString why;
        if (!entry::WriteDefaultsFile(FileValues(), D().QuantityShortcuts, &why)) {
            pr::MsgBox(QStringLiteral("Defaults configuration not saved: ") + why,
                       pr::vbExclamation, QStringLiteral("Order Entry Defaults"));
            return;
        }
        // Set through the captured variable, because a return inside the lambda leaves only the
        // lambda and not save_settings.
        saved = true;
        pr::MsgBox(QStringLiteral("Defaults configuration updated."), pr::vbInformation,
                   QStringLiteral("Order Entry Defaults"));
    });
    return saved;
}

void frmEntrySet::cmdClose_Click() {
    err::Guard(Label("cmdClose_Click"), [&] {
        // The form is only hidden, so without this reload the unsaved field edits would still be
        // there when it is shown again.
        OEDefaults();
        // Reloading the file drops edits, never an investor's locked retention.
        ApplyInvestorRule();
        Hide();
    });
}

void frmEntrySet::cmdQuantityShortcut_Click() {
    // The dialog is modal, so this window waits until it closes. A later save writes whatever
    // QuantityShortcuts holds by then.
    err::Guard(Label("cmdQuantityShortcut_Click"),
               [&] { pr::Prompt().showModal(forms::FormRegistry::Get<frmMappingQty>()); });
}
