// The order ticket's controls, lifecycle and field handlers: the exchange, instrument type,
// price type, settlement and fill type lists, the symbol and investor look-ahead, the side,
// short sell and the modification locks.

#include "entry/frmEQOrderEntry.h"

#include "entry/EntryRules.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/StartupValues.h"

#include <algorithm>
#include <initializer_list>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QHideEvent>
#include <QPalette>
#include <QTimer>

#include "books/frmEQSpreadEntry.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/forms/VbKeys.h"
#include "core/forms/WindowTools.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/EntryServices.h"
#include "entry/OrderTicketControls.h"
#include "entry/OrderTicketKeys.h"
#include "entry/OrderTicketSubmit.h"
#include "entry/SettlorLookAhead.h"
#include "entry/frmOrderPreview.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/modules/mdlMainWindows.h"

using session::Edition;

namespace {

// The bare window title. SetMyCaption and the symbol list's double click append " - " and an
// instrument to it, and writing it back alone takes the instrument out of the title again.
const QString kCaption = QStringLiteral("Pelk Order Entry");
const QColor kBuyColour(38, 99, 189);
const QColor kSellColour(255, 128, 0);

// The exchange list's text is compared with these display names throughout, not with exchange
// codes, so a branch on an exchange works only while the list is filled with the same names.
// SetMyCaption converts the name to a code where a code is needed.
const refdata::DisplayNameSet& Names() {
    return refdata::MarketDisplayNames();
}
QString Location(const char* procedure) {
    return QStringLiteral("frmEQOrderEntry.") + QLatin1String(procedure);
}
// The comparison is exact and case-sensitive, so "mkt" does not match "MKT". Callers that compare
// text of uncertain case trim and upper-case it first.
bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}
using entry::CaptionColour;
using forms::Twips::Place;
// The old entries go first, and no entry is chosen here. A caller that needs a current choice
// follows with Select or setListIndex.
void Fill(forms::VbComboBox& combo, std::initializer_list<const char*> names) {
    combo.Clear();
    for (const char* n : names) {
        combo.AddItem(QString::fromLatin1(n));
    }
}
// Each name goes to its index and back, so the entry shows the text mdlEnum holds for that index.
// Later code looks entries up by names such as "GFD" or "MFL" and depends on that text agreeing.
void FillEdition4(forms::VbComboBox& combo, std::initializer_list<const char*> names) {
    combo.Clear();
    for (const char* n : names) {
        const int32_t i = mdlEnum::GetEdition4FillTypeIndexByName(QString::fromLatin1(n));
        combo.AddItem(mdlEnum::GetEdition4FillTypeName(i));
    }
}
// Selects the entry when the list holds it.
bool Select(forms::VbComboBox& combo, const QString& text) {
    // MatchFixedString compares the whole text without regard to case: "day" finds "DAY", but "DA"
    // finds nothing. When the text is absent the current choice stays as it was and false lets the
    // caller try a fallback, as SetDefaultsToForm does for validity and segment.
    const int index = combo.findText(text, Qt::MatchFixedString);
    if (index < 0) {
        return false;
    }
    combo.setListIndex(index);
    return true;
}

}  // namespace

// The three helpers are handed the ticket and its controls, so c_ must be constructed before them.
// C++ constructs members in the order the class declares them, not in the order of this list, so
// moving a declaration can break this.
frmEQOrderEntry::frmEQOrderEntry()
    : forms::VbForm(QStringLiteral("frmEQOrderEntry")),
      c_(*this),
      submit_(std::make_unique<entry::OrderTicketSubmit>(*this, c_)),
      keys_(std::make_unique<entry::OrderTicketKeys>(*this, c_)),
      settlor_(std::make_unique<entry::SettlorLookAhead>(*this, c_)) {
    setMdiChild(true);
    // Its place at the workspace's foot is kept above the docked quick entry.
    setOpensInsideWorkspace(true);
    setCaption(kCaption);
    // Key preview lets the form's own KeyDown deal with Esc and the function keys while a field
    // has the keyboard.
    setKeyPreview(true);
    // The handlers are attached before Load touches a control, so writing a box or filling a list
    // during Load can already run them.
    Wire();
    // 15300 twips wide with its frame, as the design has it: the client is the rest.
    setFixedSize(forms::Twips::toPx(15240), forms::Twips::toPx(1830));
}

// Called once, from the constructor. The signal connections use lambdas, which Qt does not
// recognise as duplicates, so a second call would make the symbol search, the order button and the
// page links each run twice.
void frmEQOrderEntry::Wire() {
    WireCommands();
    WireFocusEntry();
    WireEnterChains();
    WireSymbolBox();
    WireSymbolList();
    WireInvestorBox();
    keys_->wire();
    settlor_->wire();
    WireInvestorName();
}

void frmEQOrderEntry::WireCommands() {
    c_.cmbexcode->onClick([this] { cmbexcode_Click(); });
    c_.cmbProduct->onClick([this] { cmbProduct_Click(); });
    c_.cmbmtype->onClick([this] { cmbmtype_Click(); });
    c_.cmbsettype->onClick([this] { cmbsettype_Click(); });
    c_.cmbfilltype->onClick([this] { cmbfilltype_Click(); });
    c_.chkShortSell->onClick([this] { chkShortSell_Click(); });
    // textChanged is also emitted when code calls setText with a different text.
    // TakeLookAheadSymbol, RetypeSymbol and the symbol box's focus handler therefore run the whole
    // look-ahead when they write the box.
    connect(c_.edtSymbol, &QLineEdit::textChanged, this, [this] { edtSymbol_Change(); });
    connect(c_.cmd_Order, &QPushButton::clicked, this, [this] { cmd_Order_Click(); });
    // The page links run the main window's menu commands of the same pages.
    const std::pair<QLabel*, const char*> links[] = {{c_.lnkInvesSearch, menus::mniInvestorSearch},
                                                     {c_.Label1, menus::mniIndMargin},
                                                     {c_.lblBSEInvCompl, menus::mniGroup}};
    // The command name is copied into the lambda as a string, because the links array ends with
    // this method while a label may be clicked much later.
    for (const auto& [link, command] : links) {
        connect(link, &QLabel::linkActivated, this, [command = QString::fromLatin1(command)] {
            modules::MainWindow().RunCommand(command);
        });
    }
    connect(c_.cmdIdBrowser, &QPushButton::clicked, this, [] {
        // The investor ID browser fills the investor box itself when the user picks a row.
        modules::Accounts().ShowInvestorBrowser();
    });
}

void frmEQOrderEntry::WireFocusEntry() {
    // Entering a price or quantity box selects its text.
    for (QLineEdit* box : {c_.edtQty, c_.edtprice, c_.edtdqty, c_.edtTriggerPrice, c_.edtPercen}) {
        // Arriving in another field is what commits the highlighted symbol: each of these handlers
        // calls TakeLookAheadSymbol before anything else. With false the board label is left
        // alone.
        onGotFocus(box, [this, box] {
            TakeLookAheadSymbol(false);
            box->selectAll();
        });
    }
    // The price type takes the row's board as well, because cmbmtype_Click reads the board label
    // to choose between the spot and the longer validity list.
    onGotFocus(c_.cmbmtype, [this] { TakeLookAheadSymbol(true); });
    for (QWidget* list :
         {static_cast<QWidget*>(c_.cmbexcode), static_cast<QWidget*>(c_.cmbProduct),
          static_cast<QWidget*>(c_.cmbsettype), static_cast<QWidget*>(c_.cmbfilltype)}) {
        onGotFocus(list, [this] { TakeLookAheadSymbol(false); });
    }
    onGotFocus(c_.edtInvestorID, [this] {
        TakeLookAheadSymbol(false);
        // A retained office alone is the start of an account: the rest is typed after it.
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        if (d.RetainOfficeId == 1 && d.RetainAccountCode == 0) {
            // After the box's own focus handling, which selects all on Tab.
            QTimer::singleShot(0, c_.edtInvestorID, [box = c_.edtInvestorID] {
                // The zero timer runs after the current event, and by then the keyboard may have
                // moved on, so the caret is placed only if the box still has the focus. Having the
                // box as the timer's context drops the call if the box is destroyed first.
                if (box->hasFocus()) {
                    box->end(false);
                }
            });
        } else {
            c_.edtInvestorID->selectAll();
        }
    });
    // Leaving the product list ends whatever mode an opener had set, so the next arrival in the
    // symbol box prepares its text for the chosen product instead of keeping the text it finds.
    onLostFocus(c_.cmbProduct, [] { mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT"); });
    onGotFocus(c_.edtSymbol, [this] {
        QString& mode = mdlMain::OrderEntryMode();
        // In these modes the symbol in the box is kept as it is. Three of them are used up by this
        // first arrival and fall back to DEFAULT, while MARKETDEPTH_ORDERENTRY stays in force for
        // later arrivals.
        if (In(mode,
               {"MKTW", "MARKETDEPTH_ORDERENTRY", "OPCHAIN_ORDERENTRY", "STOCKSTT_ORDERENTRY"})) {
            if (mode != QLatin1String("MARKETDEPTH_ORDERENTRY")) {
                mode = QStringLiteral("DEFAULT");
            }
            return;
        }
        const QString type = c_.cmbProduct->Text();
        // The product types handled here have six letters, so six characters are compared: with
        // FUTSTK chosen, "FUTSTK-ABC" begins with its type and is left alone, while "FUTIDX-ABC"
        // is replaced by "FUTSTK-".
        if (c_.edtSymbol->text().left(6) == type) {
            return;
        }
        if (type.startsWith(QLatin1String("FUT")) || type.startsWith(QLatin1String("OPT"))) {
            // Two writes are needed because edtSymbol_Change loads the list only when the text is
            // one character long. For FUTIDX the first write, "F", loads the futures and the
            // second, "FUTIDX-", searches them; writing the prefix directly would search a list
            // that was never loaded for it.
            c_.edtSymbol->setText(type.left(1));
            c_.edtSymbol->setText(type + QLatin1Char('-'));
            c_.edtSymbol->end(false);
        } else {
            c_.edtSymbol->selectAll();
        }
    });
    // This control does not keep the keyboard. It passes it to the first field of the list below
    // that is visible and enabled, or else to the order button under the same conditions.
    onGotFocus(c_.Command1, [this] {
        for (QWidget* next :
             {static_cast<QWidget*>(c_.edtSettlerID), static_cast<QWidget*>(c_.cmbBwClass),
              static_cast<QWidget*>(c_.chkShortSell)}) {
            if (next->isVisible() && next->isEnabled()) {
                next->setFocus();
                return;
            }
        }
        if (isVisible() && c_.cmd_Order->isVisible() && c_.cmd_Order->isEnabled()) {
            c_.cmd_Order->setFocus();
        }
    });
}

void frmEQOrderEntry::WireEnterChains() {
    // Enter moves along the fields' chains; a chain without a usable field keeps the focus.
    const auto chain = [this](QWidget* from, std::vector<QWidget*> to, bool needVisible) {
        // The lambda holds its own copy of the target list, since the parameter is gone when a key
        // is pressed. Keys other than Enter pass through unchanged.
        onKeyPress(from, [this, to, needVisible](int16_t& key) {
            if (key != 13) {
                return;
            }
            for (QWidget* next : to) {
                if (next->isEnabled() && (!needVisible || next->isVisible())) {
                    next->setFocus();
                    break;
                }
            }
        });
    };
    chain(c_.cmbexcode, {c_.cmbProduct}, false);
    chain(c_.cmbProduct, {c_.edtSymbol}, false);
    // The targets are tried in order. In the Ulvan edition the segment list is disabled, so Enter
    // in the price type goes straight to the quantity.
    chain(c_.cmbmtype, {c_.cmbsettype, c_.edtQty}, false);
    chain(c_.cmbsettype, {c_.edtQty}, false);
    // Which field follows depends on what the price type and validity have enabled. For a MKT
    // order in the Ulvan edition with a validity other than MFL, the disclosed quantity and the
    // trigger price are disabled, so Enter lands in the percentage box.
    chain(c_.cmbfilltype,
          {c_.edtdqty, c_.edtTriggerPrice, c_.edtPercen, c_.edtInvestorID, c_.cmd_Order}, false);
    // Visibility counts here because the settlor box and the class list share one place and the
    // hidden one may still be enabled. Testing isEnabled alone could send the keyboard to a field
    // nobody sees.
    chain(c_.edtInvestorID, {c_.edtSettlerID, c_.cmbBwClass, c_.chkShortSell, c_.cmd_Order}, true);
    chain(c_.chkShortSell, {c_.cmd_Order}, true);
}

void frmEQOrderEntry::WireSymbolBox() {
    onKeyPress(c_.edtSymbol, [this](int16_t& key) {
        // Letters are raised to capitals before the filter at the end sees them: 'a' (97) becomes
        // 'A' (65).
        if (key >= 'a' && key <= 'z') {
            key = static_cast<int16_t>(key - 'a' + 'A');
        }
        if (key == 8) {
            setCaption(kCaption);
        }
        if (key == 13) {
            // The row is taken before the focus moves. When the price type then receives the
            // focus, its own handler finds the list hidden and does not take a row a second time.
            TakeLookAheadSymbol(true);
            if (session::IsEdition(Edition::Ulvan)) {
                setCaption(SetMyCaption(vb::Trim(c_.edtSymbol->text()), c_.lbltxtBoard->text()));
            }
            c_.cmbmtype->setFocus();
            c_.lstDisp->hide();
        }
        mdlGenericCodes::FilterSymbolKey(key);
    });
    onKeyDown(c_.edtSymbol, [this](int16_t& key, int16_t) {
        // Down enters the list when it is open. With no list to enter, the key is cleared so that
        // nothing further happens to it.
        if (key == 40) {
            if (c_.lstDisp->isVisible()) {
                c_.lstDisp->setFocus();
            } else {
                key = 0;
            }
        }
    });
    onLostFocus(c_.edtSymbol, [this] { edtSymbol_LostFocus(); });
}

void frmEQOrderEntry::WireSymbolList() {
    // The list's keys and clicks take its symbol with its board; Escape takes it too, it does
    // not cancel.
    c_.lstDisp->events.DblClick = [this] {
        // The row's text is read first, because TakeFromList closes the list. Rows count from 1
        // and 0 means that none is selected, which leaves the text empty.
        const int item = c_.lstDisp->SelectedItem();
        const QString row = item > 0 ? vb::Trim(c_.lstDisp->ItemText(item)) : QString();
        TakeFromList();
        if (!session::IsEdition(Edition::Ulvan)) {
            setCaption(kCaption + QStringLiteral(" - ") + row);
        }
    };
    c_.lstDisp->events.KeyPress = [this](int16_t& key) {
        if (key == 13 || key == 9) {
            TakeFromList();
        }
    };
    c_.lstDisp->events.KeyDown = [this](int16_t& key, int16_t) {
        if (key == 27) {
            // Esc closes the ticket elsewhere, so here it is cleared before the row is taken. The
            // form's KeyDown treats Esc in this list the same way; whichever runs second finds the
            // list closed and does nothing.
            key = 0;
            TakeFromList();
        }
    };
    // Clicking into another field also takes the selected row. TakeFromList returns at once when
    // the list is hidden, so a focus loss that follows an Enter or Esc take has no second effect.
    c_.lstDisp->events.LostFocus = [this] { TakeFromList(); };
    c_.lstDisp->events.GotFocus = [this] {
        setCaption(kCaption);
        ListRowCaption(c_.lstDisp->SelectedItem());
    };
    c_.lstDisp->events.ItemClick = [this](int item) { ListRowCaption(item); };
}

void frmEQOrderEntry::WireInvestorBox() {
    // Any new text in the investor box (typed, picked, or the retained office after a send)
    // names no client until it is taken again: the last client's name must not stand beside it.
    connect(c_.edtInvestorID, &QLineEdit::textChanged, this, [this] { ClearInvestorName(); });
    // textEdited comes only from the user's own editing, unlike textChanged above. An id written
    // by setText, such as one picked from the list, clears the old name but does not open the list
    // again.
    connect(c_.edtInvestorID, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (vb::Trim(text).isEmpty()) {
            c_.lstInvID->hide();
            return;
        }
        c_.lstInvID->raise();
        mdlGenericCodes::FindInvestorInList(*c_.lstInvID, vb::Trim(text));
        FitInvestorList();
    });
    // A picked id moves the keyboard on, so the next key does not overwrite it. A double click
    // puts the short-sell box before the settlor box and alone enables a disabled order button.
    const auto shownAndEnabled = [](const QWidget* w) { return w->isVisible() && w->isEnabled(); };
    // The result tells whether some target took the keyboard. The callers rely on false to go on
    // to the order button.
    const auto focusFirst = [shownAndEnabled](std::initializer_list<QWidget*> targets) {
        for (QWidget* next : targets) {
            if (shownAndEnabled(next)) {
                next->setFocus();
                return true;
            }
        }
        return false;
    };
    c_.lstInvID->events.DblClick = [this, focusFirst] {
        // The row number is read before the list closes. Writing the box then clears the investor
        // name, and the name comes back through SetInvestersName when the order button receives
        // the focus.
        const int item = c_.lstInvID->SelectedItem();
        c_.lstInvID->hide();
        if (item > 0) {
            c_.edtInvestorID->setText(vb::Trim(c_.lstInvID->ItemText(item)));
        }
        if (c_.edtSettlerID->isVisible()) {
            if (!focusFirst({c_.chkShortSell, c_.edtSettlerID, c_.cmbBwClass})) {
                c_.cmd_Order->setEnabled(true);
                c_.cmd_Order->setFocus();
            }
        } else if (c_.cmd_Order->isEnabled()) {
            c_.cmd_Order->setFocus();
        }
    };
    onKeyDown(c_.edtInvestorID, [this](int16_t& key, int16_t) {
        if (key == 40 && c_.lstInvID->isVisible()) {
            c_.lstInvID->setFocus();
        }
    });
    // A click on an entry only selects it; a click elsewhere then picks nothing, and the list,
    // which no box serves any more, closes.
    c_.lstInvID->events.LostFocus = [this] {
        // If the keyboard went back to the investor box, the list is still in use there and stays
        // open.
        if (QApplication::focusWidget() != c_.edtInvestorID) {
            c_.lstInvID->hide();
        }
    };
    c_.lstInvID->events.KeyPress = [this, focusFirst](int16_t& key) {
        if (key != 13) {
            return;
        }
        const int item = c_.lstInvID->SelectedItem();
        const QString picked = item > 0 ? vb::Trim(c_.lstInvID->ItemText(item)) : QString();
        if (!picked.isEmpty()) {
            // The id is written before the name is looked up. In the other order, the box's
            // textChanged handler would wipe the name just shown.
            c_.edtInvestorID->setText(picked);
        }
        SetInvestersName(c_.edtInvestorID->text(), c_.cmbexcode->Text(), c_.cmbProduct->Text());
        const bool moved = c_.edtSettlerID->isVisible()
                               ? focusFirst({c_.edtSettlerID, c_.cmbBwClass, c_.chkShortSell})
                               : focusFirst({c_.chkShortSell});
        if (!moved && c_.cmd_Order->isEnabled()) {
            c_.cmd_Order->setFocus();
        }
        // The list closes after the keyboard has moved on, because Qt passes on the focus of a
        // widget that is hidden while holding it and could pick a different field.
        c_.lstInvID->hide();
    };
}

void frmEQOrderEntry::WireInvestorName() {
    // The order button is the last stop before sending, so the name is looked up again here from
    // the id, exchange and product as they now stand.
    onGotFocus(c_.cmd_Order, [this] {
        c_.lstInvID->hide();
        SetInvestersName(c_.edtInvestorID->text(), c_.cmbexcode->Text(), c_.cmbProduct->Text());
    });
    onLostFocus(c_.edtInvestorID, [this] {
        // A menu opened from the box is no leaving of it: the dealer chose no entry of the list,
        // so the box keeps what he typed, and the list closes under the menu.
        if (forms::KeyboardInAMenu()) {
            c_.lstInvID->hide();
            return;
        }
        SetInvestersName(c_.edtInvestorID->text(), c_.cmbexcode->Text(), c_.cmbProduct->Text());
        // When Down has moved the keyboard into the list, the list must stay open for a choice. In
        // other cases an open list closes, and its selected row, if there is one, replaces what
        // was typed.
        if (c_.lstInvID->isVisible() && !c_.lstInvID->hasFocus()) {
            const int item = c_.lstInvID->SelectedItem();
            if (item > 0) {
                c_.edtInvestorID->setText(vb::Trim(c_.lstInvID->ItemText(item)));
            }
            c_.lstInvID->hide();
        }
    });
}

void frmEQOrderEntry::FitInvestorList() {
    // A hidden list is not measured. It gets its size when it is next filled and shown.
    if (c_.lstInvID->isVisible()) {
        PlaceList(*c_.lstInvID, *c_.edtInvestorID, 3);
    }
}

void frmEQOrderEntry::PlaceList(widgets::LookAheadList& list, const QWidget& box, int rows) {
    // The list takes the box's width and a height of at least one row: with rows at 3, no entries
    // give one row, 2 entries give 2, and 50 give 3. The rows argument must not be below 1, as
    // std::clamp requires the lower bound not to exceed the upper.
    const int width = box.width();
    widgets::PlaceByBox(list, box, width,
                        list.HeightFor(std::clamp(list.ListCount(), 1, rows), width));
    list.raise();
}

// ---- Lifecycle ----

void frmEQOrderEntry::Load() {
    // Load prepares the ticket for a first use: fixed lists, the fields of the Rix markets, the
    // scaling, the investor list, and then the buy side. Unload cancels ordinary closing, so this
    // state normally lasts until the program quits.
    Move(0, 6685);
    Fill(*c_.cmbBwClass, {"CLIENT", "BANK", "DFI", "FII", "MF"});
    c_.cmbBwClass->setListIndex(0);
    c_.lbltxtBoard->setText(QString());
    EditQtyFlag = false;
    c_.ExpDT->setDate(QDate::currentDate());
    refdata::SettingSource& settings = refdata::Settings();
    if (settings.Enabled(refdata::Market::RixFirst) ||
        settings.Enabled(refdata::Market::RixSecond)) {
        c_.lblSettlerID->setText(QStringLiteral("Reference ID"));
        c_.lblSettlerID->setEnabled(false);
        c_.edtSettlerID->show();
        c_.edtSettlerID->setEnabled(false);
        c_.cmbBwClass->hide();
        c_.cmbsettype->setEnabled(true);
    }
    // The class list shares the settlor box's place: it shows only when the BSE equity market
    // asks for it, never stacked on the box.
    c_.cmbBwClass->hide();
    // This comes after the Rix branch, which enables the segment list. In the Ulvan edition the
    // list has to end up disabled.
    if (session::IsEdition(Edition::Ulvan)) {
        c_.cmbsettype->setEnabled(false);
    }
    // The form is scaled before the investor list is placed, because the list's position is worked
    // out from the investor box's geometry, which scaling can change.
    forms::ScaleFormToScreen(*this);
    // The investor list drops from the investor box, one row high until it is filled.
    c_.lstInvID->setGeometry(
        c_.edtInvestorID->x(),
        c_.edtInvestorID->y() + c_.edtInvestorID->height() - forms::Twips::toPx(50),
        c_.edtInvestorID->width(), forms::Twips::toPx(275));
    mdlGenericCodes::LoadInvestor(*c_.lstInvID, *c_.edtInvestorID);
    SetasBuy();
    InitialiseOrderEntry();
}

// Load calls this too, so ensureLoaded must return at once while a load is already running. Each
// call writes the captions again and refills the exchange and price type lists, so choices made in
// them before do not survive it.
void frmEQOrderEntry::InitialiseOrderEntry() {
    err::Guard(Location("InitialiseOrderEntry"), [&] {
        ensureLoaded();
        InitMultilingual();
        PopulateEnums();
    });
}

void frmEQOrderEntry::InitMultilingual() {
    err::Guard(Location("InitMultilingual"), [&] {
        c_.lblSymbol->setText(QStringLiteral("Symbol"));
        c_.lblmtype->setText(QStringLiteral("PriceType"));
        c_.lblexcode->setText(QStringLiteral("Exchange"));
        c_.lblsettype->setText(QStringLiteral("Segment"));
        c_.lblQty->setText(QStringLiteral("Qty"));
        c_.lbldqty->setText(QStringLiteral("DisscQty"));
        c_.lblfilltype->setText(QStringLiteral("Fill Type"));
        c_.lblinvestorid->setText(QStringLiteral("Investor ID"));
        c_.lblPrice->setText(QStringLiteral("Price"));
        c_.lblTriggerPrice->setText(QStringLiteral("Trig Price"));
        // This replaces the text SetasBuy put on the button during Load. CheckShortSell looks for
        // exactly "Sell &Order", so "BUY" and "Buy &Order" both count as no sale. The side text
        // returns with the next SetasBuy or SetasSell.
        c_.cmd_Order->setText(QStringLiteral("BUY"));
        c_.lblProduct->setText(QStringLiteral("Product"));
    });
}

void frmEQOrderEntry::PopulateEnums() {
    err::Guard(Location("PopulateEnums"), [&] {
        mdlGenericCodes::AddExch(*c_.cmbexcode);
        // The Ulvan edition starts from four fixed price types; elsewhere mdlEnum supplies them.
        // cmbexcode_Click later replaces the list for either Rix market.
        if (session::IsEdition(Edition::Ulvan)) {
            Fill(*c_.cmbmtype, {"LMT", "MKT", "STPMKT", "STPLMT"});
            c_.cmbmtype->setListIndex(0);
        } else {
            mdlEnum::FillOrderTypeCombo(*c_.cmbmtype);
        }
    });
}

void frmEQOrderEntry::SetDefaultsToForm() {
    err::Guard(Location("SetDefaultsToForm"), [&] {
        ensureLoaded();
        // An empty exchange list means the lists were not filled yet, and the selections below
        // would find nothing.
        if (c_.cmbexcode->count() == 0) {
            PopulateEnums();
        }
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        mdlMain::OrderEntryDefaultsRecord& working = mdlMain::OrderEntryDefaults();
        // When the market watch is the active form, the exchange comes from the order context. It
        // is set before the other lists because cmbexcode_Click refills the price types and
        // validities, which would undo choices made earlier.
        if (forms::FormRegistry::ActiveFormName() == QLatin1String("frmMW")) {
            Select(*c_.cmbexcode, mdlMain::OrderEntryContext().Exchange);
        }
        Select(*c_.cmbmtype, d.DefaultOrderType);
        // The default validity may be missing from the present exchange's list. The Ulvan edition
        // then takes the first entry, if there is one, and the others take DAY.
        if (!Select(*c_.cmbfilltype, d.DefaultValidity)) {
            if (session::IsEdition(Edition::Ulvan)) {
                if (c_.cmbfilltype->count() > 0) {
                    c_.cmbfilltype->setListIndex(0);
                }
            } else {
                Select(*c_.cmbfilltype, QStringLiteral("DAY"));
            }
        }
        if (session::IsEdition(Edition::Ulvan)) {
            // Outside the Ulvan edition a default segment that the product does not offer gets a
            // replacement. With a default of DELIVERY, OPTIDX offers just CARYFWD and gets it,
            // while FUTIDX, which offers CARYFWD and INTRADAY, gets INTRADAY.
            Select(*c_.cmbsettype, d.DefaultSegment);
        } else if (!Select(*c_.cmbsettype, d.DefaultSegment)) {
            Select(*c_.cmbsettype, c_.cmbProduct->Text().startsWith(QLatin1String("OPT"))
                                       ? QStringLiteral("CARYFWD")
                                       : QStringLiteral("INTRADAY"));
        }
        // The working values restart from the configured defaults on every call, so changes made
        // to them while earlier orders were entered are dropped.
        working.WorkingIncrementQty = d.IncrementQty;
        working.WorkingEquityQty = d.EquityOrderQty;
        working.MarketOrderDefault = In(d.DefaultOrderType, {"MKT", "STPMKT"});
        // A logged-in investor enters orders for himself alone: his id is written and locked, the
        // fields for choosing somebody else are hidden, and the return keeps the retained account
        // below from replacing his id.
        if (session::Session().InvestorLogin) {
            c_.edtInvestorID->setText(session::Session().OwnInvestorId);
            c_.edtInvestorID->setEnabled(false);
            for (QWidget* w :
                 {static_cast<QWidget*>(c_.lstInvID), static_cast<QWidget*>(c_.edtSettlerID),
                  static_cast<QWidget*>(c_.lblSettlerID), static_cast<QWidget*>(c_.cmbBwClass),
                  static_cast<QWidget*>(c_.lstInvDisp)}) {
                w->hide();
            }
            return;
        }
        c_.edtInvestorID->setEnabled(true);
        SettlorField();
        // Either retain setting is enough to bring back the stored account text. With both off,
        // the box starts empty.
        c_.edtInvestorID->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                      ? mdlMain::OrderEntryContext().RetainedAccount
                                      : QString());
        c_.lstInvID->hide();
        c_.ExpDT->setDate(QDate::currentDate());
    });
}

// The settlor id, or the class list on the BSE equity market, by the "Settlor ID" default.
void frmEQOrderEntry::SettlorField() {
    const QString exchange = c_.cmbexcode->Text();
    if (mdlMain::OrderEntryDefaults().SettlorIdOn == 1) {
        // The two extra tests matter only if display names coincide, in which case the Rix markets
        // take the settlor box rather than the class list.
        if (exchange == Names().BseEquity && exchange != Names().RixFirst &&
            exchange != Names().RixSecond) {
            c_.lblSettlerID->setText(QStringLiteral("Bw Class"));
            c_.lblSettlerID->setEnabled(true);
            c_.cmbBwClass->show();
            c_.cmbBwClass->setEnabled(true);
            c_.edtSettlerID->hide();
        } else {
            c_.lblSettlerID->setText(QStringLiteral("&Settlor ID"));
            c_.lblSettlerID->show();
            c_.lblSettlerID->setEnabled(true);
            c_.cmbBwClass->hide();
            c_.edtSettlerID->show();
            c_.edtSettlerID->setEnabled(true);
        }
        c_.cmbBwClass->setListIndex(0);
        return;
    }
    // With the setting off both fields are disabled and the settlor id is emptied, so an id from
    // an earlier order does not linger in a box that can no longer be edited.
    c_.edtSettlerID->setEnabled(false);
    c_.edtSettlerID->clear();
    c_.cmbBwClass->setEnabled(false);
    c_.lblSettlerID->setEnabled(false);
    if (exchange == Names().RixSecond) {
        c_.lblSettlerID->setText(QStringLiteral("Reference ID"));
    }
}

void frmEQOrderEntry::SetInvestersName(const QString& investorId, const QString& exchange,
                                       const QString& instrumentType) {
    // Until the investor master is loaded no lookup can succeed, so the labels are left exactly as
    // they are. After that, an empty id or one without a name clears them.
    err::Guard(Location("SetInvestersName"), [&] {
        if (!startup::State().IsInvestorMasterLoaded) {
            return;
        }
        const QString name = mdlLineReader::GetUniqueNameUcc(investorId, exchange, instrumentType);
        if (!investorId.isEmpty() && !name.isEmpty()) {
            // A flag of "Y" shows the name in yellow; anything else shows it in green.
            const bool flagged = vb::Trim(mdlLineReader::GetInvestorFlag(investorId)) == "Y";
            CaptionColour(c_.lbltxtInvName, flagged ? QColor(255, 255, 0) : QColor(0, 255, 0));
            c_.lbltxtInvName->setText(name);
            c_.lblInvestName->setText(QStringLiteral("Investor Name"));
            c_.lbltxtInvName->show();
            c_.lblInvestName->show();
        } else {
            ClearInvestorName();
        }
    });
}

void frmEQOrderEntry::Activate() {
    // This runs when the window becomes active and also at the end of cmbProduct_Click, so it must
    // stay repeatable. Each run looks up the name for the present id, sets the page links'
    // visibility and loads the investor list.
    err::Guard(Location("Form_Activate"), [&] {
        if (!c_.edtInvestorID->text().isEmpty()) {
            SetInvestersName(c_.edtInvestorID->text(), c_.cmbexcode->Text(), c_.cmbProduct->Text());
        }
        const bool fno = entry::Services().FnoProductEnabled();
        c_.Label1->setVisible(fno);
        c_.lblBSEInvCompl->setVisible(fno);
        // The Ulvan edition works with a fixed exchange, product and segment.
        // ResetOrderModifyControls enables the exchange and product lists in every edition, and
        // the next activation locks them again here.
        if (session::IsEdition(Edition::Ulvan)) {
            for (QWidget* w :
                 {static_cast<QWidget*>(c_.cmbsettype), static_cast<QWidget*>(c_.lblsettype),
                  static_cast<QWidget*>(c_.cmbexcode), static_cast<QWidget*>(c_.lblexcode),
                  static_cast<QWidget*>(c_.cmbProduct), static_cast<QWidget*>(c_.lblProduct)}) {
                w->setEnabled(false);
            }
            c_.lblinvestorid->setText(QStringLiteral("Investor ID"));
        }
        mdlGenericCodes::LoadInvestor(*c_.lstInvID, *c_.edtInvestorID);
    });
}

void frmEQOrderEntry::QueryUnload(bool& cancel, forms::UnloadMode mode) {
    // Closed by its close box during a modification: leaving asks as Escape does. No keeps the
    // window in front with the order and the main window's lock; Yes ends both here.
    if (mode == forms::UnloadMode::ControlMenu &&
        (Modifying() || mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOKRET"))) {
        // No cancels the close and returns before the quantity is cleared, so the modification
        // goes on with its figures intact.
        if (!mdlGenericCodes::ConfirmAbortModification()) {
            cancel = true;
            raiseStep();
            return;
        }
        // The reset puts the mode back to DEFAULT before the window hides. ForgetLastOrder then
        // finds no modification and restores the default validity.
        ResetOrderModifyControls();
        setCaption(kCaption);
        mdlMain::EnableMainMenus();
    }
    mdlMain::OrderEntryContext().EntryQuantity.clear();
    c_.edtQty->clear();
    c_.edtPercen->clear();
}

void frmEQOrderEntry::Unload(bool& cancel) {
    mdlMain::OrderEntryContext().EntryQuantity.clear();
    c_.edtPercen->clear();
    // When the program is quitting, cancel is left alone and the form really unloads. At other
    // times the close turns into a hide, which keeps the filled lists and the connected helpers
    // for the next opening.
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    cancel = true;
    c_.lstDisp->hide();
    entry::HideAuthentication();
    setCaption(kCaption);
    Hide();
}

// However the window is closed (Esc, its close box, an aborted modification, log-off), the next
// opening begins with nothing of this order: no client's name, no red caption, no quantity.
void frmEQOrderEntry::hideEvent(QHideEvent* event) {
    forms::VbForm::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the main window is
    // minimised. The order being typed must survive that, so only a hide made by the program
    // clears it.
    if (!event->spontaneous()) {
        ForgetLastOrder();
    }
}

void frmEQOrderEntry::ForgetLastOrder() {
    // The submission helper keeps its own memory of the order shown, so it is told to forget as
    // well as the boxes being emptied.
    submit_->forgetShownOrder();
    mdlMain::OrderEntryContext().EntryQuantity.clear();
    c_.edtQty->clear();
    c_.edtPercen->clear();
    ClearInvestorName();
    for (QLabel* l : {c_.lblSymbol, c_.lblQty, c_.lblPrice, c_.lbldqty, c_.lblTriggerPrice,
                      c_.lblPercen, c_.lblExpiryDt, c_.lblinvestorid}) {
        // A rejected order may have left captions marked, and these are the captions that get
        // their normal look back.
        entry::NormalCaption(l, true);
    }
    // A modify may have left its own validity; a new order starts from the default one.
    if (!Modifying()) {
        Select(*c_.cmbfilltype, mdlMain::OrderEntryDefaults().DefaultValidity);
    }
}

void frmEQOrderEntry::ClearInvestorName() {
    c_.lbltxtInvName->clear();
    c_.lblInvestName->clear();
}

// Another window of the program became active while an order is being modified: abort it, or
// come back to the front with the main window's menus still locked.
void frmEQOrderEntry::Deactivate() {
    // Asked only when the dealer himself went elsewhere: the question's own box, a drop-down,
    // a pop-up, the preview or the spread chooser taking the activation is no leaving.
    if (!In(mdlMain::OrderEntryMode(), {"INVORDBOOK", "ORDBOOK", "INVORDBOOKRET"}) ||
        !forms::LeftByTheDealer(*this,
                                {"frmEQSpreadEntry", "frmAuthentication", "frmOrderPreview"})) {
        return;
    }
    if (prompt::MsgBox(QStringLiteral("Abort modification in progress?"),
                       prompt::vbYesNo | prompt::vbQuestion,
                       QStringLiteral("Kvo - Confirm modification cancel")) == prompt::vbYes) {
        // The modification ends with every window of it: a preview still open sends nothing.
        for (forms::FormBase* w : std::initializer_list<forms::FormBase*>{
                 modules::LoadedWindowOrNull<frmOrderPreview>(),
                 modules::LoadedWindowOrNull<frmEQSpreadEntry>()}) {
            if (w != nullptr && w->Visible()) {
                // The shared flag is lowered before the window hides, so that code continuing
                // after the preview closes already finds the order refused.
                mdlMain::EntryShared().ProceedWithOrder = false;
                w->Hide();
            }
        }
        // The mode leaves its modify values before Hide. A Deactivate set off by the hiding then
        // returns at its first test and the question is not asked twice.
        mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
        ResetOrderModifyControls();
        setCaption(kCaption);
        Hide();
        mdlMain::EnableMainMenus();
        return;
    }
    // On No the ticket returns to the front and the menus are locked again, since going to the
    // other window may have left them usable.
    raiseStep();
    mdlMain::DisableMainMenus();
}

// While it modifies an order from a book the new-order keys are the ticket's own (they ask to
// abort the modification first); otherwise they are the main window's.
bool frmEQOrderEntry::OwnsKey(const QWidget* /*control*/, int16_t keyCode, int16_t shift) const {
    // Codes 112, 113 and 114 are F1, F2 and F3. In the Mbrtl and Ulvan editions F2 and F3 are the
    // new-order keys, elsewhere F1 and F2. They belong to the ticket only without Shift, Ctrl or
    // Alt and only during a modification. Keep this in step with the tests in KeyDown.
    const bool later = session::EditionIn({Edition::Mbrtl, Edition::Ulvan});
    const bool newOrderKey =
        later ? keyCode == 113 || keyCode == 114 : keyCode == 112 || keyCode == 113;
    return shift == 0 && newOrderKey &&
           (Modifying() || mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOKRET"));
}

void frmEQOrderEntry::KeyDown(int16_t& keyCode, int16_t shift) {
    // In the Ulvan edition Ctrl+Shift+L (76) goes to the symbol and Ctrl+Shift+I (73) to the
    // investor, if the box is enabled. Any other key with Ctrl+Shift ends here too and never
    // reaches the tests below.
    if (session::IsEdition(Edition::Ulvan) && shift == (forms::vbShiftMask | forms::vbCtrlMask)) {
        QLineEdit* box = keyCode == 76 ? c_.edtSymbol : keyCode == 73 ? c_.edtInvestorID : nullptr;
        if (box && box->isEnabled()) {
            box->setFocus();
        }
        return;
    }
    const bool later = session::EditionIn({Edition::Mbrtl, Edition::Ulvan});
    // With no modification running, F2 means a new buy order and F3 a new sell order in every
    // edition, and both go through the main window's menu items. The key is cleared before the
    // item is triggered.
    if ((keyCode == 113 || keyCode == 114) && !Modifying() &&
        mdlMain::OrderEntryMode() != QLatin1String("INVORDBOOKRET")) {
        const bool buy = keyCode == 113;
        keyCode = 0;
        MainOrderKey(buy);
        return;
    }
    // F2 and F3 get this far only during a modification. In the Mbrtl and Ulvan editions F2 then
    // buys and F3 sells; elsewhere F1 buys and F2 sells. F1 also arrives without a modification,
    // and NewOrderDuringModification returns at once for it.
    if (keyCode == (later ? 113 : 112)) {
        NewOrderDuringModification(QStringLiteral("BUY"));
        return;
    }
    if (keyCode == (later ? 114 : 113)) {
        NewOrderDuringModification(QStringLiteral("SELL"));
        return;
    }
    // Esc resets a new order and hides the window; a modification asks first. In the symbol list
    // it takes the row, as Enter does there.
    if (keyCode != 27) {
        return;
    }
    keyCode = 0;
    if (c_.lstDisp->isVisible() && c_.lstDisp->hasFocus()) {
        TakeFromList();
        return;
    }
    c_.lstDisp->hide();
    // The spread chooser closes before the question is asked, so it is gone even if the dealer
    // answers No and carries on with the modification.
    if (frmEQSpreadEntry* chooser = modules::LoadedWindowOrNull<frmEQSpreadEntry>()) {
        chooser->Hide();
    }
    // INVORDBOOKRET is a modification that Modifying() does not report, so it is tested beside it,
    // here and in the other places that ask.
    if (Modifying() || mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOKRET")) {
        if (prompt::MsgBox(QStringLiteral("Abort modification in progress?"),
                           prompt::vbYesNo | prompt::vbQuestion,
                           QStringLiteral("Kvo - Confirm modification cancel")) != prompt::vbYes) {
            return;
        }
        ResetOrderModifyControls();
        mdlMain::EnableMainMenus();
    }
    // A new order skips the reset above. Its quantity, percentage and investor name are cleared by
    // hideEvent through ForgetLastOrder.
    Hide();
}

// The main window's New Buy Order and New Sell Order keys, pressed in the ticket itself: its
// launcher keeps the symbol, takes the side and gives the quantity its default again.
void frmEQOrderEntry::MainOrderKey(bool buy) {
    modules::MainWindowCalls* main = modules::BuiltMainWindow();
    // The ticket can exist before a main window is built, and the key then does nothing. A
    // disabled menu item is likewise not triggered.
    if (main == nullptr) {
        return;
    }
    QAction* item = main->Action(buy ? menus::mniEQBuyOrder : menus::mniEQSellOrder);
    if (item != nullptr && item->isEnabled()) {
        item->trigger();
    }
}

void frmEQOrderEntry::NewOrderDuringModification(const QString& side) {
    err::Guard(Location("Form_KeyDown"), [&] {
        if (!Modifying() && mdlMain::OrderEntryMode() != QLatin1String("INVORDBOOKRET")) {
            return;
        }
        if (prompt::MsgBox(QStringLiteral("Abort modification in progress?"),
                           prompt::vbYesNo | prompt::vbQuestion,
                           QStringLiteral("Kvo - Confirm modification cancel")) != prompt::vbYes) {
            return;
        }
        // ApplyOrderEntryDefaults receives just the ticket, so the chosen side is handed over
        // through the shared context. The reset must come before it, since it empties the quantity
        // and investor boxes the defaults may fill.
        mdlMain::OrderEntryContext().Side = side;
        ResetOrderModifyControls();
        mdlMain::ApplyOrderEntryDefaults(*this);
        setFocus();
        mdlMain::EnableMainMenus();
    });
}

// ---- Side ----

void frmEQOrderEntry::SetasBuy() {
    ensureLoaded();
    err::Guard(Location("SetasBuy"), [&] {
        QPalette p = palette();
        p.setColor(QPalette::Window, kBuyColour);
        setPalette(p);
        c_.chkShortSell->hide();
        // The button text is also the ticket's record of its side: CheckShortSell compares it and
        // edtSymbol_Change passes it to the spread chooser. It must be set before CheckShortSell
        // runs. The ampersand makes Alt+O press the button.
        c_.cmd_Order->setText(QStringLiteral("Buy &Order"));
        CheckShortSell();
    });
}

void frmEQOrderEntry::SetasSell() {
    // Loading comes first because Load itself ends on the buy side. If it ran after these steps,
    // it would turn the sale back into a purchase.
    ensureLoaded();
    err::Guard(Location("setasSell"), [&] {
        QPalette p = palette();
        p.setColor(QPalette::Window, kSellColour);
        setPalette(p);
        c_.cmd_Order->setText(QStringLiteral("Sell &Order"));
        CheckShortSell();
    });
}

QString frmEQOrderEntry::SetMyCaption(const QString& symbol, const QString& board) {
    // The method builds a title and returns it; the caller sets it. An empty result means another
    // edition, or no security name for the symbol. With the name "Name" and board "SP" the result
    // is "Pelk Order Entry - Name(SP)".
    if (!session::IsEdition(Edition::Ulvan)) {
        return {};
    }
    QString s = symbol;
    // The name lookup works on the plain symbol, so a series suffix is removed first.
    if (mdlMain::HasSeriesSuffix(s)) {
        s = mdlMain::StripSeriesSuffix(s);
    }
    const QString exchange = mdlGenericCodes::GetExchangeCodeByDisplayName(c_.cmbexcode->Text());
    const QString name = mdlGenericCodes::GetSecurityName(vb::Trim(s), exchange, board);
    if (name.isEmpty()) {
        return {};
    }
    // No empty brackets for an instrument without a board.
    const QString boardText =
        vb::Trim(board).isEmpty() ? QString() : QLatin1Char('(') + board + QLatin1Char(')');
    return kCaption + QStringLiteral(" - ") + name + boardText;
}

void frmEQOrderEntry::ClearInvestor() {
    c_.edtInvestorID->clear();
    // Clearing the box wipes the name through textChanged, but Qt sends that signal only if the
    // text really changed. The name is therefore cleared directly as well, for a box that was
    // already empty.
    c_.lbltxtInvName->clear();
}

void frmEQOrderEntry::PutInvestor(const QString& id, const QString& name) {
    // The id must be written before the name: changing the box runs ClearInvestorName, which would
    // erase a name written earlier.
    c_.edtInvestorID->setText(id);
    c_.lbltxtInvName->setText(name);
    QPalette p = c_.lbltxtInvName->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    c_.lbltxtInvName->setPalette(p);
    c_.lbltxtInvName->setVisible(true);
    c_.lblInvestName->setText(QStringLiteral("Investor Name"));
    c_.lblInvestName->setVisible(true);
}

void frmEQOrderEntry::ClearFields() {
    ensureLoaded();
    // Only the pending error state; the fields stay.
}

// ---- Lists ----

void frmEQOrderEntry::cmbexcode_Click() {
    err::Guard(Location("cmbexcode_Click"), [&] {
        mdlGenericCodes::AddProduct(*c_.cmbProduct, *c_.cmbexcode);
        // The validities depend on the exchange, so the old ones go first. The second Rix market
        // gets none in the branches below; its validities depend on the price type and come from
        // the cmbmtype_Click call at the end.
        c_.cmbfilltype->Clear();
        const QString x = c_.cmbexcode->Text();
        const refdata::DisplayNameSet& n = Names();
        if (x == n.BseEquity) {
            Fill(*c_.cmbfilltype, {"DAY", "FOK", "GTS"});
            Select(*c_.cmbfilltype, QStringLiteral("DAY"));
        }
        if (x == n.RixFirst) {
            Fill(*c_.cmbfilltype, {"GTC", "IOC", "DAY", "GTD", "FOK"});
            Select(*c_.cmbfilltype, QStringLiteral("DAY"));
            // The first Rix market accepts just limit and market orders, so the price type list
            // shrinks to two.
            Fill(*c_.cmbmtype, {"LMT", "MKT"});
            c_.cmbmtype->setListIndex(0);
        }
        if (x == n.RixSecond) {
            // All four price types are put back here, because an earlier choice of the first Rix
            // market may have left just two.
            Fill(*c_.cmbmtype, {"LMT", "MKT", "STPMKT", "STPLMT"});
            c_.cmbmtype->setListIndex(0);
        }
        if (x == n.NseEquity || x == n.NseCurrency || x == n.Mcx) {
            Fill(*c_.cmbfilltype, {"DAY", "FOK"});
            Select(*c_.cmbfilltype, QStringLiteral("DAY"));
        }
        if (x == n.Ncd || x == n.Mcd) {
            Fill(*c_.cmbfilltype, {"DAY", "FOK", "GTD", "GTC"});
            Select(*c_.cmbfilltype, QStringLiteral("DAY"));
        }
        // Three cases follow. An investor login hides the settlement fields; a setting other than
        // 0 shows the class list for BSE equity or the settlor box elsewhere; a setting of 0
        // disables both fields and empties the settlor id.
        const bool investor = session::Session().InvestorLogin;
        const bool bse = x == n.BseEquity;
        if (investor) {
            c_.cmbBwClass->hide();
            c_.edtSettlerID->hide();
            if (bse) {
                c_.lblSettlerID->hide();
            }
        } else if (mdlMain::OrderEntryDefaults().SettlorIdOn != 0) {
            if (bse) {
                c_.lblSettlerID->setText(QStringLiteral("Bw Class"));
                c_.lblSettlerID->setEnabled(true);
                c_.cmbBwClass->show();
                c_.cmbBwClass->setEnabled(true);
                c_.edtSettlerID->hide();
            } else {
                c_.lblSettlerID->setText(QStringLiteral("&Settlor ID"));
                c_.lblSettlerID->show();
                c_.lblSettlerID->setEnabled(true);
                c_.cmbBwClass->hide();
                c_.edtSettlerID->show();
                c_.edtSettlerID->setEnabled(true);
            }
            c_.cmbBwClass->setListIndex(0);
        } else {
            c_.edtSettlerID->setEnabled(false);
            c_.edtSettlerID->clear();
            c_.cmbBwClass->setEnabled(false);
            c_.lblSettlerID->setEnabled(false);
        }
        // This goes last because it reads the exchange and price type just settled. It decides
        // which price boxes are usable and, for the second Rix market, which validities are
        // offered.
        cmbmtype_Click();
    });
}

void frmEQOrderEntry::cmbProduct_Click() {
    err::Guard(Location("cmbProduct_Click"), [&] {
        // In these modes another window supplied the symbol together with the product, so it is
        // kept. Otherwise the symbol belonged to the old product and is cleared.
        if (!In(mdlMain::OrderEntryMode(),
                {"MKTW", "MARKETDEPTH_ORDERENTRY", "OPCHAIN_ORDERENTRY", "STOCKSTT_ORDERENTRY"})) {
            c_.edtSymbol->clear();
        }
        c_.cmbsettype->setEnabled(!session::IsEdition(Edition::Ulvan));
        c_.cmbsettype->Clear();
        CheckShortSell();
        const QString t = c_.cmbProduct->Text();
        // The product decides the segments and the starting one. EQUITY offers DELIVERY and
        // INTRADAY and starts on INTRADAY, the listed futures offer CARYFWD and INTRADAY and start
        // on CARYFWD, and everything else, options included, has CARYFWD alone.
        if (t == QLatin1String("EQUITY")) {
            Fill(*c_.cmbsettype, {"DELIVERY", "INTRADAY"});
            Select(*c_.cmbsettype, QStringLiteral("INTRADAY"));
        } else if (In(t, {"FUTIDX", "FUTSTK", "FUTCUR", "FUTCOM", "FUTIRD"})) {
            Fill(*c_.cmbsettype, {"CARYFWD", "INTRADAY"});
            Select(*c_.cmbsettype, QStringLiteral("CARYFWD"));
        } else {
            Fill(*c_.cmbsettype, {"CARYFWD"});
            Select(*c_.cmbsettype, QStringLiteral("CARYFWD"));
        }
        cmbmtype_Click();
        // The investor name is looked up by product too, so it is refreshed here. In the Ulvan
        // edition this call also locks the exchange, product and segment again.
        Activate();
    });
}

void frmEQOrderEntry::cmbsettype_Click() {
    err::Guard(Location("cmbsettype_Click"), [&] { CheckShortSell(); });
}

void frmEQOrderEntry::cmbmtype_Click() {
    err::Guard(Location("cmbmtype_Click"), [&] {
        const QString t = vb::Trim(c_.cmbmtype->Text()).toUpper();
        const bool vey = c_.cmbexcode->Text() == Names().RixSecond;
        const bool spot = c_.lbltxtBoard->text() == QLatin1String("SP");
        // The two arguments are independent: "on" enables the box and its caption, "empty" deletes
        // the text. A STPMKT order on the second Rix market disables the price without emptying it
        // at this point.
        const auto price = [&](bool on, bool empty) {
            if (empty) {
                c_.edtprice->clear();
            }
            c_.edtprice->setEnabled(on);
            c_.lblPrice->setEnabled(on);
        };
        const auto trigger = [&](bool on, bool empty) {
            if (empty) {
                c_.edtTriggerPrice->clear();
            }
            c_.edtTriggerPrice->setEnabled(on);
            c_.lblTriggerPrice->setEnabled(on);
        };
        if (t == QLatin1String("MKT")) {
            price(false, true);
            trigger(false, true);
            if (vey) {
                AddFillTypeCombo();
            }
        } else if (t == QLatin1String("LMT")) {
            price(true, false);
            trigger(false, true);
            // On the second Rix market the board shortens the list. A LMT order on the "SP" board
            // has GFD, ATO and ATC, while on other boards it also has GTC and GTD. In both cases
            // it starts on GFD.
            if (vey) {
                spot ? FillEdition4(*c_.cmbfilltype, {"GFD", "ATO", "ATC"})
                     : FillEdition4(*c_.cmbfilltype, {"GFD", "GTC", "GTD", "ATO", "ATC"});
                Select(*c_.cmbfilltype, QStringLiteral("GFD"));
            }
        } else if (t == QLatin1String("STPMKT")) {
            // A stop-market order keeps its trigger price. Its price box is usable except on the
            // second Rix market.
            price(!vey, false);
            trigger(true, false);
            if (vey) {
                FillEdition4(*c_.cmbfilltype, {"FOK", "PFRK", "MFL"});
                Select(*c_.cmbfilltype, QStringLiteral("FOK"));
            }
        } else if (t == QLatin1String("STPLMT")) {
            price(true, false);
            trigger(true, false);
            if (vey) {
                spot ? FillEdition4(*c_.cmbfilltype, {"GFD"})
                     : FillEdition4(*c_.cmbfilltype, {"GFD", "GTC", "GTD"});
                Select(*c_.cmbfilltype, QStringLiteral("GFD"));
            }
        }
        // The Ulvan rules come after the general ones and override them. LMT and STPLMT open the
        // second quantity as "Repln Qty"; MKT and STPMKT lock it as "Min Fill" and empty the
        // price. Choosing MFL afterwards opens it through cmbfilltype_Click.
        if (session::IsEdition(Edition::Ulvan)) {
            const bool limit = !In(c_.cmbmtype->Text(), {"MKT", "STPMKT"});
            c_.lbldqty->setText(limit ? QStringLiteral("Repln Qty") : QStringLiteral("Min Fill"));
            c_.lbldqty->setEnabled(limit);
            c_.edtdqty->setEnabled(limit);
            c_.edtdqty->clear();
            if (!limit) {
                c_.edtprice->clear();
            }
        }
        // The percentage belongs to MKT alone, so STPMKT does not count as a market order here.
        // For any other type the box is locked and emptied, so that no stale figure stays behind.
        const bool market = t == QLatin1String("MKT");
        c_.edtPercen->setEnabled(market);
        c_.lblPercen->setEnabled(market);
        if (!market) {
            c_.edtPercen->clear();
        }
    });
}

// cmbmtype_Click uses this for market orders of the second Rix market. The indexes are listed in
// the order the entries appear, and PFRC becomes the choice if one of the names is that.
void frmEQOrderEntry::AddFillTypeCombo() {
    err::Guard(Location("AddFillTypeCombo"), [&] {
        c_.cmbfilltype->Clear();
        for (int32_t i : {10, 9, 3, 11}) {
            c_.cmbfilltype->AddItem(mdlEnum::GetFillTypeName(i));
        }
        Select(*c_.cmbfilltype, QStringLiteral("PFRC"));
    });
}

void frmEQOrderEntry::UpdateFilltype(const QString& board) {
    err::Guard(Location("UpdateFilltype"), [&] {
        // The board may come as its short code or its full name. A board that is neither leaves
        // the present list untouched. No entry is chosen here, so the caller has to select one.
        if (In(board, {"NR", "Normal"})) {
            FillEdition4(*c_.cmbfilltype, {"GFD", "GTC", "GTD", "ATO", "ATC"});
        } else if (In(board, {"SP", "Spot"})) {
            FillEdition4(*c_.cmbfilltype, {"GFD", "ATO", "ATC"});
        }
    });
}

void frmEQOrderEntry::UpdateSTPLMTFilltype(const QString& board) {
    err::Guard(Location("UpdateSTPLMTFilltype"), [&] {
        // As UpdateFilltype, but for stop-limit orders, which have neither ATO nor ATC. The "SP"
        // board is then left with GFD alone.
        if (In(board, {"NR", "Normal"})) {
            FillEdition4(*c_.cmbfilltype, {"GFD", "GTC", "GTD"});
        } else if (In(board, {"SP", "Spot"})) {
            FillEdition4(*c_.cmbfilltype, {"GFD"});
        }
    });
}

void frmEQOrderEntry::cmbfilltype_Click() {
    err::Guard(Location("cmbfilltype_Click"), [&] {
        const QString fill = c_.cmbfilltype->Text();
        // An expiry date has a meaning for GTD only, so the date and its caption are locked for
        // every other validity. The date itself is not changed.
        const bool gtd = fill == QLatin1String("GTD");
        c_.lblExpiryDt->setEnabled(gtd);
        c_.ExpDT->setEnabled(gtd);
        const bool marketType = In(c_.cmbmtype->Text(), {"MKT", "STPMKT"});
        const bool mfl = fill == QLatin1String("MFL");
        c_.lbldqty->setText(mfl && marketType ? QStringLiteral("Min Fill")
                                              : QStringLiteral("Repln Qty"));
        // Outside the Ulvan edition only the caption follows the validity; whether the second
        // quantity can be edited is left as it was.
        if (!session::IsEdition(Edition::Ulvan)) {
            return;
        }
        if (marketType) {
            c_.lbldqty->setText(QStringLiteral("Min Fill"));
            // A market order may state a minimum fill only with MFL. MKT with MFL opens the box,
            // and changing to FOK locks it and deletes the figure so that it cannot go along
            // unseen.
            c_.lbldqty->setEnabled(mfl);
            c_.edtdqty->setEnabled(mfl);
            if (!mfl) {
                c_.edtdqty->clear();
            }
        } else {
            c_.lbldqty->setText(QStringLiteral("Repln Qty"));
            c_.lbldqty->setEnabled(true);
            c_.edtdqty->setEnabled(true);
        }
    });
}

// ---- Short sell ----

void frmEQOrderEntry::CheckShortSell() {
    err::Guard(Location("CheckShortSell"), [&] {
        const QString x = c_.cmbexcode->Text();
        // Short sell is offered only for a sale of EQUITY in the DELIVERY segment. The side is
        // read from the button's text, so a change to that text in SetasSell must be repeated
        // here.
        const bool qualifies = c_.cmd_Order->text() == QLatin1String("Sell &Order") &&
                               c_.cmbProduct->Text() == QLatin1String("EQUITY") &&
                               c_.cmbsettype->Text() == QLatin1String("DELIVERY");
        const auto hideAll = [&] {
            c_.chkShortSell->setValue(0);
            c_.chkShortSell->hide();
            c_.lblSettlerID->hide();
            c_.cmbBwClass->hide();
            c_.edtSettlerID->hide();
        };
        const bool rix = x == Names().RixFirst;
        if (!rix) {
            // Outside the first Rix market an order that does not qualify, or any order of an
            // investor login, loses the tick and the settlement fields along with it.
            if (!qualifies || session::Session().InvestorLogin) {
                hideAll();
                return;
            }
            c_.chkShortSell->setValue(0);
            c_.chkShortSell->show();
            // A modification cannot change the short-sell mark, so the box is visible but locked
            // then.
            c_.chkShortSell->setEnabled(!Modifying());
            if (x == Names().BseEquity && x != Names().RixSecond) {
                c_.lblSettlerID->setText(QStringLiteral("Bw Class"));
                c_.lblSettlerID->setEnabled(true);
                c_.cmbBwClass->show();
                c_.cmbBwClass->setEnabled(true);
                c_.edtSettlerID->hide();
            } else {
                c_.lblSettlerID->setText(QStringLiteral("Reference ID"));
                c_.lblSettlerID->show();
                // The reference starts locked and is opened by chkShortSell_Click when the box is
                // ticked.
                c_.lblSettlerID->setEnabled(false);
                c_.cmbBwClass->hide();
                c_.edtSettlerID->show();
                c_.edtSettlerID->setEnabled(false);
            }
            if (c_.cmbBwClass->count() > 0) {
                c_.cmbBwClass->setListIndex(0);
            }
            return;
        }
        // For the first Rix market the other editions change nothing here: the settlement fields
        // stay as the exchange or the settlor setting left them.
        if (!session::IsEdition(Edition::Ulvan)) {
            return;
        }
        if (!qualifies) {
            hideAll();
            return;
        }
        c_.chkShortSell->setValue(0);
        c_.chkShortSell->show();
        c_.lblSettlerID->setText(QStringLiteral("&Settlor ID"));
        c_.lblSettlerID->show();
        c_.lblSettlerID->setEnabled(true);
        c_.cmbBwClass->hide();
        c_.edtSettlerID->show();
        // On this market in the Ulvan edition the settlor id can be typed straight away, without
        // ticking short sell first.
        c_.edtSettlerID->setEnabled(true);
        if (c_.cmbBwClass->count() > 0) {
            c_.cmbBwClass->setListIndex(0);
        }
    });
}

void frmEQOrderEntry::chkShortSell_Click() {
    err::Guard(Location("chkShortSell_Click"), [&] {
        // isHidden is true only when the box itself was hidden. isVisible would also be false
        // while the ticket is not on screen, and a change made then would be missed.
        if (c_.chkShortSell->isHidden()) {
            return;
        }
        if (c_.chkShortSell->Value() == 1) {
            c_.edtSettlerID->show();
            // Each tick starts an empty reference, limited to 11 characters in the Ulvan edition
            // and 20 in the others. Unticking locks the box but leaves its text.
            c_.edtSettlerID->clear();
            c_.edtSettlerID->setMaxLength(session::IsEdition(Edition::Ulvan) ? 11 : 20);
            c_.edtSettlerID->setEnabled(true);
            c_.lblSettlerID->show();
            c_.lblSettlerID->setEnabled(true);
            c_.lblSettlerID->setText(QStringLiteral("Reference ID"));
        } else {
            c_.edtSettlerID->setEnabled(false);
            c_.lblSettlerID->setEnabled(false);
        }
    });
}

// ---- Symbol ----

void frmEQOrderEntry::TakeLookAheadSymbol(bool withBoard) {
    if (!c_.lstDisp->isVisible()) {
        return;
    }
    const int item = c_.lstDisp->SelectedItem();
    // With no row selected the typed text stays and the list simply closes.
    if (item > 0) {
        if (withBoard) {
            c_.lbltxtBoard->setText(c_.lstDisp->SubItemText(item));
        }
        // The text is copied before the list closes. Writing the box then runs edtSymbol_Change,
        // which shows the list again for a one-character symbol, and that is why the list is
        // hidden once more at the end.
        const QString symbol = vb::Trim(c_.lstDisp->ItemText(item));
        c_.lstDisp->hide();
        c_.edtSymbol->setText(symbol);
    }
    c_.lstDisp->hide();
}

// Edition 4 names the instrument of a list row in the caption, with the row's board.
void frmEQOrderEntry::ListRowCaption(int item) {
    // Rows count from 1, so 0 (nothing selected) and numbers beyond the list are turned away
    // before the row is read.
    if (!session::IsEdition(Edition::Ulvan) || item < 1 || item > c_.lstDisp->ListCount()) {
        return;
    }
    setCaption(SetMyCaption(vb::Trim(c_.lstDisp->ItemText(item)), c_.lstDisp->SubItemText(item)));
}

// The list's symbol taken with its board, the caption naming it in edition 4, the keyboard on to
// the price type and the list closed.
void frmEQOrderEntry::TakeFromList() {
    if (!c_.lstDisp->isVisible()) {
        return;
    }
    TakeLookAheadSymbol(true);
    if (session::IsEdition(Edition::Ulvan)) {
        setCaption(SetMyCaption(vb::Trim(c_.edtSymbol->text()), c_.lbltxtBoard->text()));
    }
    // The keyboard moves on only if the price type can take it. While a modification has it
    // locked, the focus is left where it is.
    if (c_.cmbmtype->isEnabled() && c_.cmbmtype->isVisible()) {
        c_.cmbmtype->setFocus();
    }
    c_.lstDisp->hide();
}

// Leaving the symbol box: the second Rix market's fill types for the board shown, the caption
// previewing the list's row, and the list closed when the keyboard leaves backwards.
void frmEQOrderEntry::edtSymbol_LostFocus() {
    err::Guard(Location("edtSymbol_LostFocus"), [&] {
        // The validities are built again on leaving, because the board label may have changed
        // since the price type was chosen, and the spot board has shorter lists. The choice
        // returns to GFD.
        if (c_.cmbexcode->Text() == Names().RixSecond) {
            const bool spot = c_.lbltxtBoard->text() == QLatin1String("SP");
            const QString type = c_.cmbmtype->Text();
            if (type == QLatin1String("LMT")) {
                if (spot) {
                    FillEdition4(*c_.cmbfilltype, {"GFD", "ATO", "ATC"});
                } else {
                    FillEdition4(*c_.cmbfilltype, {"GFD", "GTC", "GTD", "ATO", "ATC"});
                }
                c_.cmbfilltype->setListIndex(0);  // GFD
            } else if (vb::Trim(type).toUpper() == QLatin1String("STPLMT")) {
                if (spot) {
                    FillEdition4(*c_.cmbfilltype, {"GFD"});
                } else {
                    FillEdition4(*c_.cmbfilltype, {"GFD", "GTC", "GTD"});
                }
                c_.cmbfilltype->setListIndex(0);  // GFD
            }
        }
        const int item = c_.lstDisp->isVisible() ? c_.lstDisp->SelectedItem() : 0;
        if (item > 0) {
            c_.lbltxtBoard->setText(c_.lstDisp->SubItemText(item));
            QString candidate = vb::Trim(c_.lstDisp->ItemText(item));
            // A text with " (" carries a series suffix, which is stripped before the name is
            // looked up.
            if (candidate.contains(QStringLiteral(" ("))) {
                candidate = mdlMain::StripSeriesSuffix(candidate);
            }
            const QString caption =
                candidate.isEmpty() ? QString() : SetMyCaption(candidate, c_.lbltxtBoard->text());
            // An empty result, which editions other than Ulvan always give, leaves the title as it
            // stands.
            if (!caption.isEmpty()) {
                setCaption(caption);
            }
        }
        // Qt reports the loss of focus before the next field's gain. Closing the list now means
        // that the field reached by Shift+Tab finds no open list, so TakeLookAheadSymbol takes no
        // row and the symbol stays as typed.
        if (forms::KeyState::IsTabKeyDown() && forms::KeyState::IsShiftKeyDown()) {
            c_.lstDisp->hide();
        }
    });
}

void frmEQOrderEntry::RetypeSymbol() {
    const QString symbol = c_.edtSymbol->text();
    // Setting the same text again would send no textChanged. Emptying the box first makes
    // edtSymbol_Change run for the empty text, which resets the title and closes the list, and
    // then for the symbol itself.
    c_.edtSymbol->setText(QString());
    c_.edtSymbol->setText(symbol);
}

void frmEQOrderEntry::RefocusQuantity() {
    // Qt sends no focus event when the focused box is given the focus again. Dropping it first
    // makes the quantity's handler run, which selects the old figure so that typing replaces it.
    if (c_.edtQty->hasFocus()) {
        c_.edtQty->clearFocus();
    }
    c_.edtQty->setFocus();
}

void frmEQOrderEntry::edtSymbol_Change() {
    err::Guard(Location("edtSymbol_Change"), [&] {
        const QString text = c_.edtSymbol->text();
        const int n = static_cast<int>(vb::Trim(text).size());
        const QString x = c_.cmbexcode->Text();
        const QString t = c_.cmbProduct->Text();
        const refdata::DisplayNameSet& names = Names();
        QString key;
        // The list is loaded on the first character and searched from the second on. On NSE equity
        // with product EQUITY, "A" picks the key NSEEQUITY and loads, and "AB" goes to
        // RollInTheList. Spaces around the text do not count.
        if (n == 1) {
            const bool nse = x == names.NseEquity || x == names.NseFo || x == names.NseCurrency;
            if (x == names.BseEquity) {
                key = t == QLatin1String("EQUITY") ? QStringLiteral("BSEEQUITY") : QString();
            } else if (x == names.RixFirst) {
                key = t == QLatin1String("EQUITY") ? QStringLiteral("BwEQUITY") : QString();
            } else if (x == names.RixSecond) {
                key = t == QLatin1String("EQUITY") ? QStringLiteral("RixEQUITY") : QString();
            } else if (nse) {
                if (t == QLatin1String("EQUITY")) {
                    key = QStringLiteral("NSEEQUITY");
                } else if (In(t, {"FUTSTK", "FUTIDX", "FUTCUR", "FUTIRD", "OPTCUR"})) {
                    key = QStringLiteral("NSEFUTURE");
                } else if (In(t, {"OPTSTK", "OPTIDX"})) {
                    key = QStringLiteral("NSEOPTIONS");
                }
            } else if (x == names.Mcx) {
                key = In(t, {"FUTCUR", "OPTCUR"}) ? QStringLiteral("MCXFUTURE") : QString();
            } else if (x == names.Ncd) {
                key = t == QLatin1String("FUTCOM") ? QStringLiteral("NCDCOMM") : QString();
            } else if (x == names.Mcd) {
                key = t == QLatin1String("FUTCOM") ? QStringLiteral("MCDCOMM") : QString();
            }
            c_.lstDisp->show();
        } else if (n > 0) {
            mdlGenericCodes::RollInTheList(vb::Trim(text), *c_.lstDisp);
            CommodityCaptions(QStringLiteral("Price"));
        }
        // An empty key means that this exchange and product have no symbol list to load, or that
        // the text is not one character long.
        if (!key.isEmpty()) {
            mdlGenericCodes::AddToSymbol(key, *c_.edtSymbol, *c_.lstDisp, *c_.cmbProduct,
                                         static_cast<int16_t>(n));
        }
        // A spread contract shows its legs in the chooser beside the ticket.
        modules::Books().FollowSymbol(text, c_.cmd_Order->text(), false);
        if (c_.lstDisp->ListCount() == 0) {
            c_.lstDisp->hide();
        } else {
            // One or two rows, or three of a longer list, as the list's own rows.
            PlaceList(*c_.lstDisp, *c_.edtSymbol, 3);
        }
        // This test comes last because the list may still hold rows from an earlier search and
        // would have been placed and raised just above. An empty box must show neither a list nor
        // an instrument in the title.
        if (text.isEmpty()) {
            setCaption(kCaption);
            c_.lstDisp->hide();
        }
    });
}

bool frmEQOrderEntry::CommodityCaptions(const QString& priceCaption) {
    const std::optional<entry::EntryCaptions> captions = entry::CommodityCaptions(
        c_.cmbProduct->Text(), c_.edtSymbol->text(), c_.cmbexcode->Text(), priceCaption);
    // The captions change only when the rule returns some. The result is narrower than that: it is
    // true only if captions were returned and the product is FUTCOM.
    if (captions) {
        c_.lblQty->setText(captions->qty);
        c_.lblPrice->setText(captions->price);
    }
    return captions && c_.cmbProduct->Text() == QLatin1String("FUTCOM");
}

// ---- Records and submission ----

frmEQOrderEntry::~frmEQOrderEntry() = default;
bool frmEQOrderEntry::HandleDatatypeOverflow(double value) {
    // Despite the name, true means that the value fits and false that it would overflow.
    return vb::FitsLong(value);
}

int32_t frmEQOrderEntry::GetLot() {
    return c_.lot();
}

// The record, the outcome and the pending answer live in submit_. This method and the ones down to
// Records only pass calls on, so a change to how an order is checked or sent belongs there.
bool frmEQOrderEntry::UpdateFormToRec() {
    return submit_->fillRecord();
}

void frmEQOrderEntry::cmd_Order_Click() {
    err::Guard(QStringLiteral("frmEQOrderEntry.cmd_Order_Click"), [&] { submit_->press(); });
}

void frmEQOrderEntry::UpdatePriceRecToForm(int32_t code) {
    submit_->answer(code);
}

bool frmEQOrderEntry::ValidationFailed() const {
    return submit_->outcome().validationFailed;
}
bool frmEQOrderEntry::SendConfirmed() const {
    return submit_->outcome().sendConfirmed;
}
bool frmEQOrderEntry::AnswerDue() const {
    return submit_->answerDue();
}
// The reference leads into the submission helper, which the ticket owns, so it must not be kept
// beyond the ticket's life.
const entry::OrderRecords& frmEQOrderEntry::Records() const {
    return submit_->records();
}

// ---- Modification ----

bool frmEQOrderEntry::Modifying() const {
    // INVORDBOOKRET is not included. Code that must treat it as a modification as well tests the
    // mode separately, as KeyDown and QueryUnload do.
    return In(mdlMain::OrderEntryMode(), {"ORDBOOK", "INVORDBOOK"});
}

void frmEQOrderEntry::EnableOrdModifyControls(const QString& exchange) {
    ensureLoaded();
    err::Guard(Location("EnableOrdModifyControls"), [&] {
        c_.edtQty->setEnabled(true);
        c_.edtdqty->setEnabled(true);
        const refdata::DisplayNameSet& n = Names();
        // The segment is locked whichever exchange is given. The arguments decide whether the
        // price type and the validity may be changed.
        const auto lists = [&](bool type, bool fill) {
            c_.cmbmtype->setEnabled(type);
            c_.cmbfilltype->setEnabled(fill);
            c_.cmbsettype->setEnabled(false);
        };
        if (exchange == n.NseEquity) {
            lists(true, true);
        } else if (exchange == n.BseEquity) {
            lists(false, false);
        } else if (exchange == n.Mcx || exchange == n.Ncd || exchange == n.Mcd) {
            lists(true, true);
        } else if (exchange == n.RixFirst) {
            lists(false, false);
            c_.edtprice->setEnabled(true);
            c_.ExpDT->setEnabled(false);
        } else if (exchange == n.RixSecond) {
            lists(false, true);
            c_.edtprice->setEnabled(true);
            // The date can be edited only if the order already has GTD. Changing the validity
            // later updates this through cmbfilltype_Click.
            c_.ExpDT->setEnabled(c_.cmbfilltype->Text() == QLatin1String("GTD"));
            // A stop-market order on this market has no price of its own, so the box just enabled
            // is locked again, as cmbmtype_Click does for a new order.
            if (mdlMain::OrderEntryContext().OrderType == QLatin1String("STPMKT")) {
                c_.edtprice->setEnabled(false);
            }
        }
        // These fields say which order it is and for whom, and a modification must not change
        // them. The percentage is locked with them and may be opened again below.
        for (QWidget* w :
             {static_cast<QWidget*>(c_.edtSymbol), static_cast<QWidget*>(c_.lblSymbol),
              static_cast<QWidget*>(c_.lblProduct), static_cast<QWidget*>(c_.cmbProduct),
              static_cast<QWidget*>(c_.cmbexcode), static_cast<QWidget*>(c_.lblexcode),
              static_cast<QWidget*>(c_.edtInvestorID), static_cast<QWidget*>(c_.lblinvestorid),
              static_cast<QWidget*>(c_.edtSettlerID), static_cast<QWidget*>(c_.lblSettlerID),
              static_cast<QWidget*>(c_.edtPercen), static_cast<QWidget*>(c_.lblPercen)}) {
            w->setEnabled(false);
        }
        if (session::IsEdition(Edition::Ulvan)) {
            c_.lblmtype->setEnabled(false);
            const QString type = c_.cmbmtype->Text();
            const QString fill = c_.cmbfilltype->Text();
            // This has to follow the loop above, which locks the percentage. Only MKT with MFL
            // gets it back. The second quantity is locked in all three cases, while LMT and STPLMT
            // keep it open.
            if (In(type, {"MKT", "STPMKT"})) {
                if (fill != QLatin1String("MFL")) {
                    c_.edtPercen->setEnabled(false);
                    c_.lblPercen->setEnabled(false);
                    c_.edtdqty->setEnabled(false);
                } else if (type == QLatin1String("STPMKT")) {
                    c_.lbldqty->setEnabled(false);
                    c_.edtdqty->setEnabled(false);
                    c_.edtPercen->setEnabled(false);
                    c_.lblPercen->setEnabled(false);
                } else {
                    c_.edtPercen->setEnabled(true);
                    c_.lblPercen->setEnabled(true);
                    c_.edtdqty->setEnabled(false);
                    c_.lbldqty->setEnabled(false);
                }
            }
        }
    });
}

void frmEQOrderEntry::ResetOrderModifyControls() {
    err::Guard(Location("ResetOrderModifyControls"), [&] {
        // The mode changes first, so Modifying() is already false for whatever the steps below set
        // off.
        mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
        // No book modification is in progress once the ticket leaves modify mode.
        mdlMain::SetModifySource(QStringLiteral("DEFAULT"));
        c_.edtQty->setEnabled(true);
        c_.edtQty->clear();
        // In the Ulvan edition the second quantity opens only if the validity still shown is MFL;
        // the other editions always open it.
        c_.edtdqty->setEnabled(!session::IsEdition(Edition::Ulvan) ||
                               c_.cmbfilltype->Text() == QLatin1String("MFL"));
        c_.edtdqty->clear();
        c_.edtprice->setEnabled(true);
        c_.edtprice->clear();
        c_.edtPercen->clear();
        c_.edtTriggerPrice->clear();
        for (QWidget* w :
             {static_cast<QWidget*>(c_.cmbmtype), static_cast<QWidget*>(c_.cmbfilltype),
              static_cast<QWidget*>(c_.edtSymbol), static_cast<QWidget*>(c_.lblSymbol),
              static_cast<QWidget*>(c_.lblProduct), static_cast<QWidget*>(c_.cmbProduct),
              static_cast<QWidget*>(c_.cmbexcode), static_cast<QWidget*>(c_.lblmtype),
              static_cast<QWidget*>(c_.lblexcode)}) {
            w->setEnabled(true);
        }
        // Emptying a filled symbol box runs edtSymbol_Change, which also resets the title and
        // closes the symbol list.
        c_.edtSymbol->clear();
        // An investor login keeps its own locked id. For the others the investor is opened and
        // emptied, and emptying it clears the name as well.
        if (!session::Session().InvestorLogin) {
            c_.edtInvestorID->setEnabled(true);
            SettlorField();
            // SettlorField writes this caption with a keyboard mnemonic; after a reset it stands
            // without one.
            if (c_.lblSettlerID->text() == QLatin1String("&Settlor ID")) {
                c_.lblSettlerID->setText(QStringLiteral("Settlor ID"));
            }
            c_.lstInvID->hide();
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            if (d.RetainAccountCode != 1 && d.RetainOfficeId != 1) {
                c_.lstInvDisp->hide();
            }
            c_.edtInvestorID->clear();
            c_.edtSettlerID->clear();
        }
        c_.lblinvestorid->setEnabled(true);
        c_.ExpDT->setDate(QDate::currentDate());
        c_.cmbsettype->setEnabled(!session::IsEdition(Edition::Ulvan));
        c_.lblsettype->setEnabled(!session::IsEdition(Edition::Ulvan));
        // The Mbrtl edition keeps the percentage locked and the others open it. The Ulvan block at
        // the end then narrows this, so that only MKT leaves it open.
        c_.edtPercen->setEnabled(!session::IsEdition(Edition::Mbrtl));
        if (!session::IsEdition(Edition::Mbrtl)) {
            c_.edtPercen->clear();
            c_.lblPercen->setEnabled(true);
        }
        c_.chkShortSell->setValue(0);
        for (QLabel* l : {c_.lblSymbol, c_.lblQty, c_.lblPrice, c_.lbldqty, c_.lblTriggerPrice,
                          c_.lblPercen, c_.lblExpiryDt, c_.lblinvestorid}) {
            entry::NormalCaption(l, true);
        }
        if (session::IsEdition(Edition::Ulvan)) {
            const bool market = c_.cmbmtype->Text() == QLatin1String("MKT");
            c_.edtPercen->setEnabled(market);
            c_.lblPercen->setEnabled(market);
        }
    });
}

// The shared order code reaches the ticket's fields through this mapping. The caller gets a plain
// QWidget pointer and must know which kind of control stands behind each value.
QWidget* frmEQOrderEntry::Box(mdlMain::TicketBox box) {
    using B = mdlMain::TicketBox;
    switch (box) {
        case B::Exchange:
            return c_.cmbexcode;
        case B::Product:
            return c_.cmbProduct;
        case B::OrderType:
            return c_.cmbmtype;
        case B::Segment:
            return c_.cmbsettype;
        case B::Symbol:
            return c_.edtSymbol;
        case B::Price:
            return c_.edtprice;
        case B::Quantity:
            return c_.edtQty;
        case B::DisclosedQuantity:
            return c_.edtdqty;
        case B::Validity:
            return c_.cmbfilltype;
        case B::ValidityDate:
            return c_.ExpDT;
        case B::TriggerPrice:
            return c_.edtTriggerPrice;
        case B::ProtectPercent:
            return c_.edtPercen;
        case B::BoardLabel:
            return c_.lbltxtBoard;
        case B::PriceCaption:
            return c_.lblPrice;
        case B::SymbolList:
            return c_.lstDisp;
        case B::InvestorList:
            return c_.lstInvID;
        case B::IdBrowser:
            return c_.cmdIdBrowser;
        case B::ShortSell:
            return c_.chkShortSell;
        // This ticket has no control for these four, so callers have to test for null before using
        // the result.
        case B::SpecialBoard:
        case B::Side:
        case B::ForeignClient:
        case B::Custodian:
            return nullptr;
    }
    // The switch has no default branch, so a compiler that warns about unhandled enumerators can
    // point out a new TicketBox value. This return covers a value outside the enumeration.
    return nullptr;
}
