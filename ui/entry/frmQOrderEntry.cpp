/*
 * Runs a one-row order ticket docked in the main window. The choices cascade: an exchange fills
 * the products, a product fills the segments and empties the symbol, and a typed symbol drives a
 * drop-down list of contracts. Sending the order and taking the price answer belong to
 * QuickTicketSubmit, the investor box's list and name to QuickInvestorPicker, and both work on the
 * same controls_ as the window. The side is kept in the order button's caption, which other
 * methods compare, while EntryVerb and EntrySource in mdlMain carry the side and the origin of an
 * entry between windows. Most handlers run inside err::Guard under their own label.
 */
#include "entry/frmQOrderEntry.h"

#include "entry/QuickInvestorPicker.h"
#include "entry/QuickTicketShared.h"
#include "entry/QuickTicketSubmit.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QMouseEvent>

#include <cmath>

#include "books/frmEQSpreadEntry.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/forms/NumberBox.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbKeys.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "entry/EntryRules.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmEntrySet.h"
#include "pelk/common/exchanges.h"
#include "pelk/platform/library.h"
#include "pelk/scripmaster/exports.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/EntryRows.h"
#include "watch/frmMW.h"
#include "widgets/LookAheadList.h"

using pelk::common::Exchange;
using session::Edition;

namespace pelkui_entry {

void RegisterFrmQOrderEntry() {
    modules::RegisterWindow<frmQOrderEntry>(QStringLiteral("frmQOrderEntry")).workspace();
}

}  // namespace pelkui_entry

namespace {

using prompt::MsgBox;
namespace pr = prompt;
using namespace entry::quick;

}  // namespace

frmQOrderEntry::frmQOrderEntry() : forms::VbForm(QStringLiteral("frmQOrderEntry")) {
    setCaption(QStringLiteral("Pelk Quick Order Entry"));
    // Docked in the main window above the message centre, a strip of the workspace without a
    // frame of its own (the main window places it).
    setMdiChild(true);
    setMdiFrameless(true);
    setKeyPreview(true);
    // Both helpers are made before the widgets, because BuildControls already calls
    // investors_->build().
    submit_ = std::make_unique<entry::QuickTicketSubmit>(controls_, *this);
    investors_ = std::make_unique<entry::QuickInvestorPicker>(controls_, *this);
    BuildControls();
    connect(&notification::EntryRows(), &notification::EntryRowRoad::quickPriceAnswer, this,
            &frmQOrderEntry::UpdateQuickPriceRecToForm);
}

// Defined here, where both helper types are complete, as the unique_ptr members need in order to
// delete them.
frmQOrderEntry::~frmQOrderEntry() = default;

void frmQOrderEntry::hideEvent(QHideEvent* event) {
    // The symbol list is a window of its own, so it is taken down explicitly when the ticket goes.
    controls_.lstDisp->hide();
    controls_.lstInvID->hide();
    forms::VbForm::hideEvent(event);
}

void frmQOrderEntry::BuildControls() {
    // The order matters: wiring needs the widgets that the layout creates, and SetasBuy changes
    // the button and the check box.
    LayOutControls();
    WireControls();
    investors_->build();
    SetasBuy();
}

void frmQOrderEntry::LayOutControls() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    const auto label = [this, grid](const char* name, const char* text, int column) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        grid->addWidget(l, 0, column);
        return l;
    };
    const auto combo = [this](const char* name, int width) {
        auto* c = new forms::VbComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setDropDownList(true);
        c->setMinimumWidth(width);
        return c;
    };
    const auto edit = [this](const char* name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(width);
        return e;
    };
    label("Label3", "Exch", 0);
    label("Label5", "Product", 1);
    label("Label2", "Symbol", 2);
    label("Label6", "Segment", 3);
    label("Label7", "Qty", 4);
    label("Label4", "Price", 5);
    label("Label8", "Investor ID", 6);
    controls_.cmbexcode = combo("cmbexcode", 85);
    controls_.cmbProduct = combo("cmbProduct", 80);
    controls_.edtSymbol = edit("edtSymbol", 170);
    controls_.cmbsettype = combo("cmbsettype", 90);
    controls_.edtQty = edit("edtQty", 70);
    controls_.edtprice = edit("edtprice", 80);
    controls_.edtInvestorid = edit("edtInvestorid", 100);
    controls_.edtInvestorid->setMaxLength(20);
    controls_.chkShortSell = new forms::VbCheckBox(QStringLiteral("S&hortSell"), this);
    controls_.chkShortSell->setObjectName(QStringLiteral("chkShortSell"));
    controls_.chkShortSell->setStyleSheet(QStringLiteral("color: white;"));
    controls_.cmd_Order = new QPushButton(kBuyCaption, this);
    controls_.cmd_Order->setObjectName(QStringLiteral("cmd_Order"));
    controls_.cmd_Order->setMinimumWidth(90);
    // The order of this list is the order of the columns and must match the headings above:
    // cmbexcode falls under Exch at 0, edtInvestorid under Investor ID at 6. The check box and the
    // button take 7 and 8, which have no heading.
    int column = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             controls_.cmbexcode, controls_.cmbProduct, controls_.edtSymbol, controls_.cmbsettype,
             controls_.edtQty, controls_.edtprice, controls_.edtInvestorid, controls_.chkShortSell,
             controls_.cmd_Order}) {
        grid->addWidget(w, 1, column++);
    }
    controls_.lbltxtBoard = new QLabel(this);
    controls_.lbltxtBoard->setObjectName(QStringLiteral("lbltxtBoard"));
    controls_.lbltxtBoard->setStyleSheet(QStringLiteral("color: white;"));
    controls_.lblInvestName = new QLabel(this);
    controls_.lblInvestName->setObjectName(QStringLiteral("lblInvestName"));
    controls_.lblInvestName->setStyleSheet(QStringLiteral("color: white;"));
    controls_.lbltxtInvName = new QLabel(this);
    controls_.lbltxtInvName->setObjectName(QStringLiteral("lbltxtInvName"));
    controls_.lbltxtInvName->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;"));
    grid->addWidget(controls_.lbltxtBoard, 2, 2);
    grid->addWidget(controls_.lblInvestName, 2, 5);
    grid->addWidget(controls_.lbltxtInvName, 2, 6, 1, 3);
    // The empty row 3 takes any spare height, so the three rows in use stay together at the top.
    grid->setRowStretch(3, 1);
    controls_.lstDisp = new widgets::LookAheadList(this);
    controls_.lstDisp->setObjectName(QStringLiteral("lstDisp"));
    // Its own small window: the one-row ticket is too low to hold the list.
    controls_.lstDisp->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint |
                                      Qt::WindowDoesNotAcceptFocus);
    // The list appears while the dealer is typing. It must not activate, or the next letter would
    // miss the symbol box.
    controls_.lstDisp->setAttribute(Qt::WA_ShowWithoutActivating);
    controls_.lstDisp->hide();
    {
        auto* list = new QWidget(this);  // no settlor list on the quick ticket
        list->setObjectName(QStringLiteral("lstInvDisp"));
        list->hide();
    }
    // The prompts in the symbol and investor boxes are real text, written by ActivateForm, not Qt
    // placeholders. Code that reads these boxes therefore meets them as content.
    for (QLineEdit* e :
         {controls_.edtSymbol, controls_.edtQty, controls_.edtprice, controls_.edtInvestorid}) {
        e->setPlaceholderText({});
    }
}

void frmQOrderEntry::WireControls() {
    controls_.cmbexcode->onClick([this] { ExchangeClick(); });
    controls_.cmbProduct->onClick([this] { ProductClick(); });
    controls_.cmbsettype->onClick([this] { CheckShortSell(); });
    connect(controls_.cmd_Order, &QPushButton::clicked, this, [this] { cmd_Order_Click(); });
    // textEdited reports the user's typing alone, so the setText calls in here do not start the
    // handler again.
    connect(controls_.edtSymbol, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the caret to the end, so its place is kept. A b typed between A and C
        // gives ABC with the caret after the B, not after the C.
        const int caret = controls_.edtSymbol->cursorPosition();
        controls_.edtSymbol->setText(text.toUpper());
        controls_.edtSymbol->setCursorPosition(caret);
        SymbolTyped();
        // What the list matches keeps the master's spelling ("31Dec2026"), so that a name typed
        // whole is the contract and not an upper-cased text no master holds.
        const int item = controls_.lstDisp->isVisible() ? controls_.lstDisp->SelectedItem() : 0;
        const QString typed = controls_.edtSymbol->text();
        if (item > 0) {
            // Only as much of the row as was typed is compared and taken. 31DEC against a row with
            // 31Dec becomes 31Dec, and since the length is the same the caret still fits.
            const QString row = controls_.lstDisp->ItemText(item).left(typed.size());
            if (row != typed && row.compare(typed, Qt::CaseInsensitive) == 0) {
                controls_.edtSymbol->setText(row);
                controls_.edtSymbol->setCursorPosition(caret);
            }
        }
    });
    // A spread contract shows its legs in the chooser beside the ticket, whoever sets the text.
    connect(controls_.edtSymbol, &QLineEdit::textChanged, this, [this](const QString& text) {
        modules::Books().FollowSymbol(text, controls_.cmd_Order->text(), true);
    });
    controls_.lstDisp->setColumns(2, 200, 0);
    controls_.lstDisp->events.DblClick = [this] { PickSymbol(); };
    // A click on a row takes it, as in any drop-down list: the dealer need not double-click.
    controls_.lstDisp->events.ItemClick = [this](int) { PickSymbol(); };
    controls_.lstDisp->events.KeyPress = [this](int16_t& k) {
        if (k == forms::vbKeyReturn) {
            PickSymbol();
            // Zeroed so that the Enter which picked the row is not handled a second time.
            k = 0;
        }
    };
    connect(controls_.edtInvestorid, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString kept;
        // Keeps ASCII letters and digits, in upper case: ab-1 becomes AB1. The box is rewritten
        // only if something changed, so the caret is left alone while plain upper-case input is
        // typed.
        for (const QChar c : text) {
            if (c.isLetterOrNumber() && c.unicode() < 128) {
                kept += c.toUpper();
            }
        }
        if (kept != text) {
            controls_.edtInvestorid->setText(kept);
        }
    });
    onKeyPress(controls_.edtQty, [this](int16_t& k) { QtyKeyPress(k); });
    onKeyDown(controls_.edtQty, [this](int16_t& k, int16_t) { QtyKeyDown(k); });
    onKeyPress(controls_.edtprice, [this](int16_t& k) { PriceKeyPress(k); });
    onKeyDown(controls_.edtprice, [this](int16_t& k, int16_t) { PriceKeyDown(k); });
    onGotFocus(controls_.edtSymbol, [this] { SymbolGotFocus(); });
    onLostFocus(controls_.edtSymbol, [this] { SymbolLostFocus(); });
    onGotFocus(controls_.edtQty, [this] { QtyGotFocus(); });
    onGotFocus(controls_.edtprice, [this] {
        // The tag tells KeyPress and KeyDown that a spread's price is being entered, where a minus
        // is a sign and not the Sell key. It is set when the box gets the focus and cleared when
        // the box loses it.
        controls_.edtprice->setProperty(forms::kTagProperty,
                                        controls_.edtSymbol->text().contains(QLatin1String("SPD"))
                                            ? QStringLiteral("SPD")
                                            : QString());
        controls_.edtprice->selectAll();
    });
    onLostFocus(controls_.edtprice, [this] {
        controls_.edtprice->setProperty(forms::kTagProperty, QString());
        // A click counts for one stay in the box; coming back with Tab starts without it.
        priceClicked_ = false;
    });
    // A price box entered with the mouse is being typed in: "-" there is no side key.
    controls_.edtprice->installEventFilter(this);
    // The Enter chain.
    const auto next = [this](QWidget* from, std::function<QWidget*()> to) {
        onKeyPress(from, [to](int16_t& k) {
            if (k == forms::vbKeyReturn) {
                if (QWidget* target = to()) {
                    target->setFocus();
                }
                k = 0;
            }
        });
    };
    const auto enabled = [](QWidget* w) { return w->isEnabled() ? w : nullptr; };
    next(controls_.cmbexcode, [this] { return controls_.cmbProduct; });
    next(controls_.cmbProduct, [this] { return controls_.edtSymbol; });
    onKeyPress(controls_.edtSymbol, [this, enabled](int16_t& k) {
        if (k != forms::vbKeyReturn) {
            return;
        }
        // Enter first takes the row selected in an open list. PickSymbol puts the focus back on
        // the symbol box, so the move to the next box has to come after it.
        k = 0;
        if (controls_.lstDisp->isVisible() && controls_.lstDisp->SelectedItem() > 0) {
            PickSymbol();
        }
        // The segment box comes next, or the quantity where the segment is locked, as in the Ulvan
        // edition. With both disabled the focus stays where it is.
        QWidget* w = enabled(controls_.cmbsettype);
        if (w == nullptr) {
            w = enabled(controls_.edtQty);
        }
        if (w != nullptr) {
            w->setFocus();
        }
    });
    onKeyDown(controls_.edtSymbol, [this](int16_t& k, int16_t) {
        // A key that StepList takes moves the list, so it is withheld from the edit box.
        if (StepList(*controls_.lstDisp, k, symbolStepped_)) {
            k = 0;
        }
    });
    next(controls_.cmbsettype, [this] { return controls_.edtQty; });
    // The chain ends here when the order button is disabled, as it is after a log-off.
    next(controls_.chkShortSell, [this, enabled] { return enabled(controls_.cmd_Order); });
}

void frmQOrderEntry::Load() {
    // While this is false, the next focus on the quantity box fills in a default quantity.
    editQtyFlag_ = false;
    // A compact strip at the left edge, low on the screen.
    Move(0, 8000, 13500, 1125);
    forms::ScaleFormToScreen(*this);
    InitialiseQuickOrderEntry();
    if (session::IsEdition(Edition::Ulvan)) {
        controls_.cmbsettype->setEnabled(false);
    }
}

void frmQOrderEntry::Activate() {
    err::Guard(Label("form_Activate"), [&] {
        // The button follows the log-on state at each activation. ProductClick calls Activate too,
        // so a change of product refreshes it as well.
        controls_.cmd_Order->setEnabled(!mdlMainGenericCode::State().LoggedOff);
        investors_->showName(true);
        if (session::IsEdition(Edition::Ulvan)) {
            controls_.cmbsettype->setEnabled(false);
        }
    });
}

void frmQOrderEntry::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    // Closing only hides the ticket while the program runs.
    if (!forms::FormRegistry::Quitting()) {
        cancel = true;
        Hide();
    }
}

void frmQOrderEntry::InitialiseQuickOrderEntry() {
    err::Guard(Label("InitialiseQuickOrderEntry"), [&] {
        controls_.cmd_Order->setText(kBuyCaption);
        mdlGenericCodes::AddExch(*controls_.cmbexcode);
        auto& defaults = forms::FormRegistry::Get<frmEntrySet>();
        // Names this method as the one behind the Initform that follows, for any error report from
        // it.
        defaults.setCaller(
            QStringLiteral("Initform Called from : frmQOrderEntry.InitialiseQuickOrderEntry"));
        defaults.Initform();
        // Runs last: filling the exchange list can lead to ProductClick, which may empty the
        // symbol box and would wipe out the prompt written here.
        ActivateForm();
    });
}

void frmQOrderEntry::ActivateForm() {
    err::Guard(Label("ActivateForm"), [&] {
        controls_.edtSymbol->setText(kSymbolHolder);
        controls_.lbltxtBoard->clear();  // the board of the last session's symbol
        // The numeric boxes take no words such as "QTY" or "PRICE": they stay empty.
        controls_.edtQty->clear();
        controls_.edtprice->clear();
        // A disabled box holds the logged-in investor's own ID, set by SetDefaultsToForm, and the
        // prompt must not replace it.
        if (controls_.edtInvestorid->isEnabled()) {
            controls_.edtInvestorid->setText(kInvestorHolder);
        }
        controls_.lbltxtInvName->clear();
        controls_.lblInvestName->clear();
    });
}

void frmQOrderEntry::ExchangeClick() {
    // The list selects the exchange's own first product (FUTCUR for a currency segment alone,
    // not the FUTIRD listed before it).
    mdlGenericCodes::AddProduct(*controls_.cmbProduct, *controls_.cmbexcode);
    // A fallback for when AddProduct has selected nothing; an empty list is left without a
    // selection.
    if (controls_.cmbProduct->ListIndex() < 0 && controls_.cmbProduct->ListCount() > 0) {
        controls_.cmbProduct->setListIndex(0);
    }
}

void frmQOrderEntry::ProductClick() {
    err::Guard(Label("cmbProduct_Click"), [&] {
        const QString& source = mdlMain::EntrySource();
        // The symbol belongs to the old product and is dropped, except under these four sources,
        // where the symbol came with the entry and has to survive the product change.
        // SymbolGotFocus clears the same four names, so a source added here belongs there too.
        if (source != QLatin1String("MKTW") && source != QLatin1String("MARKETDEPTH_QUICKENTRY") &&
            source != QLatin1String("OPCHAIN_QUICKENTRY") &&
            source != QLatin1String("STOCKSTT_QUICKENTRY")) {
            controls_.edtSymbol->clear();
        }
        const QString product = controls_.Product();
        controls_.cmbsettype->Clear();
        const auto add = [this](int index) {
            controls_.cmbsettype->AddItem(mdlEnum::GetProductName(index));
        };
        // A row of the box, not an index for GetProductName. For futures row 0 shows name 2, and
        // for equity row 1 shows name 1, the choice outside the Ulvan edition.
        int selected = 0;
        if (product == QLatin1String("EQUITY")) {
            add(0);
            add(1);
            selected = session::IsEdition(Edition::Ulvan) ? 0 : 1;
        } else if (product == QLatin1String("FUTIDX") || product == QLatin1String("FUTSTK") ||
                   product == QLatin1String("FUTCUR") || product == QLatin1String("FUTCOM") ||
                   product == QLatin1String("FUTIRD")) {
            add(2);
            add(1);
        } else {
            // Products that are neither equity nor one of the listed futures get a single segment.
            add(2);
        }
        {
            // The box's own handler is kept quiet, and CheckShortSell runs once below, when the
            // final segment is in place.
            const QSignalBlocker blocker(controls_.cmbsettype);
            controls_.cmbsettype->setCurrentIndex(selected);
        }
        CheckShortSell();
        Activate();
    });
}

QString frmQOrderEntry::MarketKey() const {
    return entry::SymbolListKey(controls_.Exchange(), controls_.Product());
}

void frmQOrderEntry::SymbolTyped() {
    err::Guard(Label("edtSymbol_Change"), [&] {
        // A new symbol starts without the old one's price, quantity and board: its board comes
        // with the row picked.
        symbolStepped_ = false;
        controls_.edtprice->clear();
        controls_.edtQty->clear();
        controls_.lbltxtBoard->clear();
        const QString typed = controls_.edtSymbol->text().trimmed();
        // The first letter loads the list for the exchange and product, and later letters only
        // move within it: R loads, RE rolls to the first match. Spaces around the text do not
        // count.
        if (typed.size() == 1) {
            const QString key = MarketKey();
            // An exchange and product without a key have no list, so nothing is loaded or shown.
            if (!key.isEmpty()) {
                mdlGenericCodes::AddToSymbol(key, *controls_.edtSymbol, *controls_.lstDisp,
                                             *controls_.cmbProduct, 1);
                if (controls_.lstDisp->ListCount() > 0) {
                    ShowSymbolList();
                }
            }
        } else if (typed.size() > 1) {
            mdlGenericCodes::RollInTheList(controls_.edtSymbol->text(), *controls_.lstDisp);
            // A list that was closed by a pick or by Shift+Tab is not opened again by further
            // typing; only an open one is placed anew.
            if (controls_.lstDisp->isVisible()) {
                ShowSymbolList();
            }
        } else {
            controls_.lstDisp->hide();
        }
    });
}

void frmQOrderEntry::ShowSymbolList() {
    controls_.lstDisp->ShowBelow(controls_.edtSymbol);
    // Contract names run past the box: the expiry must stay readable.
    controls_.lstDisp->FitFirstColumn();
    // Placed after the column is fitted, since the fit can change the width that has to find room.
    PlaceList(*controls_.lstDisp, *controls_.edtSymbol);
    // Sized and shown only now: the match is brought into sight in the list as it stands.
    controls_.lstDisp->EnsureVisible(controls_.lstDisp->SelectedItem());
}

// "-" switches the bar to Sell only where it cannot be meant as part of a price: not in a price
// box that holds text or that the dealer clicked into.
bool frmQOrderEntry::TypingAPrice() const {
    // An empty box reached with Tab does not count, so a minus there switches to Sell; the same
    // box clicked into takes the minus as text.
    return focusWidget() == controls_.edtprice &&
           (!controls_.edtprice->text().isEmpty() || priceClicked_);
}

bool frmQOrderEntry::eventFilter(QObject* watched, QEvent* event) {
    // Only takes note of the click. The event goes on to the base class, so the box gets its focus
    // as usual.
    if (watched == controls_.edtprice && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        priceClicked_ = true;
    }
    return forms::VbForm::eventFilter(watched, event);
}

void frmQOrderEntry::SymbolGotFocus() {
    err::Guard(Label("edtSymbol_GotFocus"), [&] {
        QString& source = mdlMain::EntrySource();
        for (const char* filled :
             {"MKTW", "MARKETDEPTH_QUICKENTRY", "OPCHAIN_QUICKENTRY", "STOCKSTT_QUICKENTRY"}) {
            if (source == QLatin1String(filled)) {
                // The symbol that came with the entry is left as it is on this one focus. The mark
                // is cleared at once, so the next focus follows the ordinary rules below.
                source.clear();
                return;
            }
        }
        const QString product = controls_.Product();
        // The product names handled here have six letters, so a symbol of the current product is
        // recognised by its start. With FUTIDX selected, a text starting FUTIDX stays, and the
        // template below does not overwrite a picked contract.
        if (controls_.edtSymbol->text().left(6) == product) {
            return;
        }
        if (product.startsWith(QLatin1String("FUT")) || product.startsWith(QLatin1String("OPT"))) {
            // One letter fills the list with the product's contracts; the template then moves
            // to the first of them, and what is typed after it moves on from there.
            controls_.edtSymbol->setText(product.left(1));
            // setText does not raise textEdited, so the typing handler is called by hand after
            // each of the two texts.
            SymbolTyped();
            controls_.edtSymbol->setText(product + QLatin1Char('-'));
            SymbolTyped();
            // Leaves the caret behind the dash with nothing selected, so that typing continues the
            // template instead of replacing it.
            controls_.edtSymbol->end(false);
        } else {
            // For other products the whole text is selected, so the first letter typed replaces
            // the prompt or the old symbol.
            controls_.edtSymbol->selectAll();
        }
    });
}

// An empty box, or one left holding the product alone, asks for a symbol again, as at the
// opening; the order just sent had emptied it.
void frmQOrderEntry::SymbolLostFocus() {
    err::Guard(Label("edtSymbol_LostFocus"), [&] {
        const QString text = controls_.edtSymbol->text().trimmed();
        // With the list still open the dealer may be on the way to a row in it, so the prompt is
        // not written yet.
        if (!controls_.lstDisp->isVisible() &&
            (text.isEmpty() || text == controls_.Product().trimmed())) {
            controls_.edtSymbol->setText(kSymbolHolder);
        }
        if (forms::KeyState::IsTabKeyDown() && forms::KeyState::IsShiftKeyDown()) {
            controls_.lstDisp->hide();
        }
    });
}

void frmQOrderEntry::PickSymbol() {
    err::Guard(Label("lstDisp_DblClick"), [&] {
        const int item = controls_.lstDisp->SelectedItem();
        // Rows count from 1; 0 or less means that no row is selected.
        if (item <= 0) {
            return;
        }
        // Set from code, this text does not run SymbolTyped, which would clear the price, the
        // quantity and the board. It does raise textChanged, so the spread chooser still follows
        // the pick.
        controls_.edtSymbol->setText(controls_.lstDisp->ItemText(item));
        controls_.lbltxtBoard->setText(controls_.lstDisp->SubItemText(item));
        controls_.lstDisp->hide();
        controls_.edtSymbol->setFocus();
    });
}

bool frmQOrderEntry::IsRixMarket() const {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    return controls_.Exchange() == n.RixFirst || controls_.Exchange() == n.RixSecond;
}

void frmQOrderEntry::Colour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    // A child widget does not paint its own window colour unless this is on; without it the bar
    // would not show its side.
    setAutoFillBackground(true);
}

// Changes the look and the caption only. EntryVerb is not touched, so a caller that switches the
// side for the next entry sets it as well, as KeyPress does.
void frmQOrderEntry::SetasBuy() {
    err::Guard(Label("SetasBuy"), [&] {
        Colour(QColor(0, 0, 192));
        controls_.chkShortSell->hide();
        controls_.cmd_Order->setText(kBuyCaption);
    });
}

void frmQOrderEntry::SetasSell() {
    err::Guard(Label("setasSell"), [&] {
        Colour(QColor(255, 128, 16));
        controls_.cmd_Order->setText(kSellCaption);
        // Has to follow the new caption, because CheckShortSell reads the side from it.
        CheckShortSell();
    });
}

void frmQOrderEntry::CheckShortSell() {
    err::Guard(Label("CheckShortSell"), [&] {
        // On these exchanges the check box keeps both its tick and its visibility.
        if (IsRixMarket()) {
            return;
        }
        // Each check drops the tick, so a short sale marked for one side, product or segment does
        // not carry over to the next.
        controls_.chkShortSell->setValue(0);
        // All three must hold: SELL on EQUITY with DELIVERY shows the box, and the same order with
        // INTRADAY hides it.
        bool show = controls_.cmd_Order->text() == kSellCaption &&
                    controls_.Product() == QLatin1String("EQUITY") &&
                    controls_.cmbsettype->Text() == QLatin1String("DELIVERY");
        // An investor who logs in to the Ulvan edition is not offered short selling.
        if (session::IsEdition(Edition::Ulvan) && session::Session().InvestorLogin) {
            show = false;
        }
        controls_.chkShortSell->setVisible(show);
    });
}

void frmQOrderEntry::SetDefaultsToForm() {
    err::Guard(Label("SetDefaultsToForm"), [&] {
        const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
        // Comes before the segment, because a change of exchange can rebuild the product and
        // segment lists, and the search below must see the final one. A default that the list does
        // not offer is passed over.
        if (!d.DefaultExchange.isEmpty() && controls_.cmbexcode->findText(d.DefaultExchange) >= 0) {
            controls_.cmbexcode->setText(d.DefaultExchange);
        }
        // The user's own default where the list offers it, so nothing of the last ticket's
        // settlement stays; else the one every list but an option's has.
        int segment = controls_.cmbsettype->findText(d.DefaultSegment);
        if (d.DefaultSegment.isEmpty() || segment < 0) {
            segment = controls_.cmbsettype->findText(QStringLiteral("INTRADAY"));
        }
        // If neither the default nor INTRADAY is in the list, the selection made by ProductClick
        // stays.
        if (segment >= 0) {
            const QSignalBlocker blocker(controls_.cmbsettype);
            controls_.cmbsettype->setCurrentIndex(segment);
        }
        // An investor trades for one account only, so the ID is filled in and locked. Other users
        // get the retained code if either retain flag is 1, or else an empty box.
        if (session::Session().InvestorLogin) {
            controls_.edtInvestorid->setText(session::Session().OwnInvestorId);
            controls_.edtInvestorid->setEnabled(false);
        } else {
            controls_.edtInvestorid->setEnabled(true);
            controls_.edtInvestorid->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                                 ? mdlMain::retainedAccountCode()
                                                 : QString());
        }
    });
}

int32_t frmQOrderEntry::GetLot() {
    return controls_.Lot();
}

void frmQOrderEntry::ClearFields() {
    // The exchange, product, segment, side and investor ID stay for the next order.
    controls_.edtSymbol->clear();
    controls_.edtQty->clear();
    controls_.edtprice->clear();
    // The name beside the investor box is the account's it was shown for: it goes with it.
    controls_.lbltxtBoard->clear();
    controls_.lbltxtInvName->clear();
    controls_.lblInvestName->clear();
}

bool frmQOrderEntry::FitsInLong(double value) {
    // Takes a double, so that a number too big for 32 bits can be compared before it is converted.
    // The limit itself is refused: 2147483646 passes, 2147483647 does not.
    return value < 2147483647.0;
}

void frmQOrderEntry::QtyGotFocus() {
    err::Guard(Label("edtQty_GotFocus"), [&] {
        // The default goes in on the first focus only, so a quantity the dealer has typed is not
        // overwritten on a later visit.
        if (!editQtyFlag_) {
            editQtyFlag_ = true;
            const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
            const QString product = controls_.Product();
            if (product.startsWith(QLatin1String("FUT")) ||
                product.startsWith(QLatin1String("OPT"))) {
                // Widened before multiplying: a lot of 100000 times 30000 lots is 3000000000, more
                // than 32 bits hold. In the usual case a lot of 50 with 2 lots gives 100.
                controls_.edtQty->setText(QString::number(int64_t{GetLot()} * d.DerivativeLots));
            } else if (!controls_.edtSymbol->text().isEmpty()) {
                // The last equity quantity is used only if retaining is on and there is one: 250
                // comes back as 250, while 0 falls back to the working default.
                const int32_t last = Shared().LastEquityQty;
                controls_.edtQty->setText(QString::number(
                    d.RetainEquityQty != 1 || last <= 0 ? d.WorkingEquityQty : last));
            }
        }
        controls_.edtQty->selectAll();
    });
}

// The rules read the product, symbol and defaults at the moment they are called, so a change in
// the other boxes takes effect at the next key without new rules.
forms::NumberBox& frmQOrderEntry::QuantityBox() {
    return forms::NumberBox::Of(controls_.edtQty, [this] {
        forms::NumberBoxRules rules;
        rules.enter = [this] { controls_.edtprice->setFocus(); };
        // Answers whether the letter is bound; a bound one replaces the whole quantity, whatever
        // was typed before.
        rules.letter = [this](QChar c) {
            const std::optional<int32_t> q =
                entry::ShortcutForLetter(Defaults().QuantityShortcuts, c);
            if (q) {
                controls_.edtQty->setText(QString::number(*q));
            }
            return q.has_value();
        };
        rules.step = [this](bool) {
            forms::NumberBoxRules::Step s;
            // Derivatives move by their lot on any exchange, so the second case is left for equity
            // in a Rix market, which steps by that symbol's lot size. Other equity uses the
            // increment from the defaults.
            if (controls_.Product() != QLatin1String("EQUITY")) {
                s.step = GetLot();
            } else if (IsRixMarket()) {
                s.step = mdlLineReader::GetLotSize(controls_.edtSymbol->text(),
                                                   controls_.Exchange(), controls_.Product());
            } else {
                s.step = Defaults().WorkingIncrementQty;
            }
            s.downFromZero = false;
            return std::optional(s);
        };
        return rules;
    });
}

forms::NumberBox& frmQOrderEntry::PriceBox() {
    return forms::NumberBox::Of(controls_.edtprice, [this] {
        forms::NumberBoxRules rules;
        rules.kind = forms::NumberBoxRules::Kind::Price;
        // A minus is accepted for spreads alone, whose price is a difference and can be negative.
        rules.minusTyped = [this] { return controls_.IsSpread(); };
        rules.negative = [this] { return controls_.IsSpread(); };
        rules.enter = [this] {
            // Skips a locked investor box and goes straight to the order button. With both
            // disabled the focus stays in the price.
            if (controls_.edtInvestorid->isEnabled()) {
                controls_.edtInvestorid->setFocus();
            } else if (controls_.cmd_Order->isEnabled()) {
                controls_.cmd_Order->setFocus();
            }
        };
        rules.step = [this](bool up) {
            const bool rix = IsRixMarket();
            // Only a Rix market looks up a tick; for the others 0 is passed and PriceStepFor goes
            // by the product.
            const double tick =
                rix ? mdlLineReader::GetTickSize(controls_.edtSymbol->text(), controls_.Exchange(),
                                                 controls_.Product())
                    : 0;
            const entry::PriceStep step = entry::PriceStepFor(controls_.Product(), rix, tick);
            // An empty box reads as 0, so a spread without a price yet also counts as being at or
            // below zero.
            const bool below = controls_.edtSymbol->text().contains(QLatin1String("SPD")) &&
                               !(vb::Val(controls_.edtprice->text()) > 0);
            forms::NumberBoxRules::Step s;
            // A spread's price may go below 0; that step ignores a Rix tick.
            s.step = std::llround(
                ((below && !up) ? (step.decimals == 4 ? 0.0025 : 0.05) : step.step) * 10000);
            s.decimals = step.decimals;
            s.onGrid = false;
            s.belowZero = below;
            return std::optional(s);
        };
        return rules;
    });
}

void frmQOrderEntry::QtyKeyPress(int16_t& keyAscii) {
    err::Guard(Label("edtQty_KeyPress"), [&] {
        // Noted beforehand, because the number box gets the key by reference and may change it.
        // Enter is then zeroed, so that it goes no further once the focus has moved on.
        const bool enter = keyAscii == forms::vbKeyReturn;
        QuantityBox().KeyPress(keyAscii);
        if (enter) {
            keyAscii = 0;
        }
    });
}

void frmQOrderEntry::QtyKeyDown(int16_t& keyCode) {
    err::Guard(Label("edtQty_KeyDown"), [&] { QuantityBox().KeyDown(keyCode); });
}

void frmQOrderEntry::PriceKeyPress(int16_t& keyAscii) {
    err::Guard(Label("edtprice_KeyPress"), [&] {
        // Enter is remembered and used up in the same way as in QtyKeyPress.
        const bool enter = keyAscii == forms::vbKeyReturn;
        PriceBox().KeyPress(keyAscii);
        if (enter) {
            keyAscii = 0;
        }
    });
}

void frmQOrderEntry::PriceKeyDown(int16_t& keyCode) {
    err::Guard(Label("edtprice_KeyDown"), [&] { PriceBox().KeyDown(keyCode); });
}

void frmQOrderEntry::KeyPress(int16_t& keyAscii) {
    err::Guard(Label("Form_KeyPress"), [&] {
        MarkSender();
        const QString symbol = controls_.edtSymbol->text();
        // Contract names contain dashes, as in the template FUTIDX-, so with such a symbol in the
        // box neither character changes the side here.
        if (!symbol.startsWith(QLatin1String("FUT")) && !symbol.startsWith(QLatin1String("OPT"))) {
            if (keyAscii == '+') {
                mdlMain::EntryVerb() = QStringLiteral("BUY");
                SetasBuy();
            } else if (keyAscii == '-' &&
                       controls_.edtprice->property(forms::kTagProperty).toString() !=
                           QLatin1String("SPD") &&
                       !TypingAPrice()) {
                mdlMain::EntryVerb() = QStringLiteral("SELL");
                SetasSell();
            }
        }
        if (keyAscii == forms::vbKeyEscape) {
            if (Visible()) {
                Hide();
            }
            // Looks for a chooser that is already loaded and does not create one just to hide it.
            if (frmEQSpreadEntry* chooser = modules::LoadedWindowOrNull<frmEQSpreadEntry>()) {
                if (chooser->Visible()) {
                    chooser->Hide();
                }
            }
            keyAscii = 0;
        }
    });
}

// Its keys for the full ticket with a side.
bool frmQOrderEntry::OwnsKey(const QWidget* /*control*/, int16_t keyCode, int16_t shift) const {
    // Must agree with the keys that KeyDown acts on: F2 and F3 from Mbrtl upwards, F1 and F2 in
    // the editions below. With Shift, Ctrl or Alt held, the ticket does not claim them.
    const bool later = session::Session().Edition >= Edition::Mbrtl;
    return shift == 0 && (later ? keyCode == forms::vbKeyF2 || keyCode == forms::vbKeyF2 + 1
                                : keyCode == forms::vbKeyF1 || keyCode == forms::vbKeyF2);
}

void frmQOrderEntry::KeyDown(int16_t& keyCode, int16_t shift) {
    err::Guard(Label("Form_KeyDown"), [&] {
        const int32_t edition = session::Session().Edition;
        if (edition == Edition::Ulvan && shift == (forms::vbCtrlMask | forms::vbShiftMask)) {
            if (keyCode == 'L' && controls_.edtSymbol->isEnabled()) {
                controls_.edtSymbol->setFocus();
            } else if (keyCode == 'I' && controls_.edtInvestorid->isEnabled()) {
                controls_.edtInvestorid->setFocus();
            }
        }
        QString verb;
        if (edition >= Edition::Mbrtl) {
            verb = keyCode == forms::vbKeyF2       ? QStringLiteral("BUY")
                   : keyCode == forms::vbKeyF2 + 1 ? QStringLiteral("SELL")
                                                   : QString();
        } else {
            verb = keyCode == forms::vbKeyF1   ? QStringLiteral("BUY")
                   : keyCode == forms::vbKeyF2 ? QStringLiteral("SELL")
                                               : QString();
        }
        if (!verb.isEmpty()) {
            // The side is stored before the full ticket gets its defaults, so that it is in place
            // when they are applied. The key is then used up, and the plus and minus handling
            // below is skipped.
            mdlMain::EntryVerb() = verb;
            mdlMain::ApplyOrderEntryDefaults(forms::FormRegistry::Get<frmEQOrderEntry>());
            keyCode = 0;
            return;
        }
        // These are the keypad's keys, seen here by key code. The minus has the same two
        // exceptions as in KeyPress, a spread's price and a price being typed, and the two places
        // must stay in step.
        const bool minus =
            keyCode == forms::vbKeySubtract &&
            controls_.edtprice->property(forms::kTagProperty).toString() != QLatin1String("SPD") &&
            !TypingAPrice();
        if (minus || keyCode == forms::vbKeyAdd) {
            Show();
            // The order entry starts from the watch window that has the focus; with none, the
            // ticket is shown and nothing more happens.
            if (frmMW* watch = frmMW::Window(frmMW::FocusedWatch())) {
                watch->MW_OrderEntry(minus ? QStringLiteral("SELL") : QStringLiteral("BUY"));
            }
        }
    });
}

void frmQOrderEntry::mousePressEvent(QMouseEvent* event) {
    // Keeps the distance from the window's corner to the pointer: a press at 500,300 on a window
    // at 400,280 gives 100,20. Moving the pointer to 520,310 then puts the corner at 420,290.
    dragOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    forms::VbForm::mousePressEvent(event);
}

void frmQOrderEntry::mouseMoveEvent(QMouseEvent* event) {
    // Docked in the main window the ticket is a child and stays put; only as a window of its own
    // does it follow the mouse.
    if ((event->buttons() & Qt::LeftButton) != 0 && isWindow()) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
    forms::VbForm::mouseMoveEvent(event);
}

QWidget* frmQOrderEntry::Box(mdlMain::TicketBox box) {
    using B = mdlMain::TicketBox;
    switch (box) {
        case B::Exchange:
            return controls_.cmbexcode;
        case B::Product:
            return controls_.cmbProduct;
        case B::Segment:
            return controls_.cmbsettype;
        case B::Symbol:
            return controls_.edtSymbol;
        case B::Price:
            return controls_.edtprice;
        case B::Quantity:
            return controls_.edtQty;
        case B::BoardLabel:
            return controls_.lbltxtBoard;
        case B::SymbolList:
            return controls_.lstDisp;
        case B::InvestorList:
            return controls_.lstInvID;
        case B::ShortSell:
            return controls_.chkShortSell;
        // The quick ticket has none of these, and the caller must expect null for them. They are
        // listed by name instead of under a default, so that a compiler can warn when a new box is
        // added to the enum.
        case B::OrderType:
        case B::DisclosedQuantity:
        case B::Validity:
        case B::ValidityDate:
        case B::TriggerPrice:
        case B::ProtectPercent:
        case B::PriceCaption:
        case B::IdBrowser:
        case B::SpecialBoard:
        case B::Side:
        case B::ForeignClient:
        case B::Custodian:
            return nullptr;
    }
    return nullptr;
}

// ---- The order button and the answer ----

void frmQOrderEntry::cmd_Order_Click() {
    submit_->press();
}

void frmQOrderEntry::UpdateQuickPriceRecToForm(int32_t code) {
    submit_->answer(code);
}

void frmQOrderEntry::TakeLastInvestor(const QString& last, bool onlyWhenEnabled) {
    // With onlyWhenEnabled set, a locked box keeps the logged-in investor's own ID; without it the
    // text is replaced even there. The investor list is closed in both cases.
    if (!onlyWhenEnabled || controls_.edtInvestorid->isEnabled()) {
        controls_.edtInvestorid->setText(last);
    }
    controls_.lstInvID->hide();
}
