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
    submit_ = std::make_unique<entry::QuickTicketSubmit>(*this);
    investors_ = std::make_unique<entry::QuickInvestorPicker>(*this);
    BuildControls();
    connect(&notification::EntryRows(), &notification::EntryRowRoad::quickPriceAnswer, this,
            &frmQOrderEntry::UpdateQuickPriceRecToForm);
}

frmQOrderEntry::~frmQOrderEntry() = default;

void frmQOrderEntry::hideEvent(QHideEvent* event) {
    lstDisp_->hide();
    lstInvID_->hide();
    forms::VbForm::hideEvent(event);
}

void frmQOrderEntry::BuildControls() {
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
    cmbexcode_ = combo("cmbexcode", 85);
    cmbProduct_ = combo("cmbProduct", 80);
    edtSymbol_ = edit("edtSymbol", 170);
    cmbsettype_ = combo("cmbsettype", 90);
    edtQty_ = edit("edtQty", 70);
    edtprice_ = edit("edtprice", 80);
    edtInvestorid_ = edit("edtInvestorid", 100);
    edtInvestorid_->setMaxLength(20);
    chkShortSell_ = new forms::VbCheckBox(QStringLiteral("S&hortSell"), this);
    chkShortSell_->setObjectName(QStringLiteral("chkShortSell"));
    chkShortSell_->setStyleSheet(QStringLiteral("color: white;"));
    cmd_Order_ = new QPushButton(kBuyCaption, this);
    cmd_Order_->setObjectName(QStringLiteral("cmd_Order"));
    cmd_Order_->setMinimumWidth(90);
    int column = 0;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmbexcode_, cmbProduct_, edtSymbol_, cmbsettype_, edtQty_,
                                         edtprice_, edtInvestorid_, chkShortSell_, cmd_Order_}) {
        grid->addWidget(w, 1, column++);
    }
    lbltxtBoard_ = new QLabel(this);
    lbltxtBoard_->setObjectName(QStringLiteral("lbltxtBoard"));
    lbltxtBoard_->setStyleSheet(QStringLiteral("color: white;"));
    lblInvestName_ = new QLabel(this);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    lblInvestName_->setStyleSheet(QStringLiteral("color: white;"));
    lbltxtInvName_ = new QLabel(this);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    lbltxtInvName_->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold;"));
    grid->addWidget(lbltxtBoard_, 2, 2);
    grid->addWidget(lblInvestName_, 2, 5);
    grid->addWidget(lbltxtInvName_, 2, 6, 1, 3);
    grid->setRowStretch(3, 1);
    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    // Its own small window: the one-row ticket is too low to hold the list.
    lstDisp_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    lstDisp_->setAttribute(Qt::WA_ShowWithoutActivating);
    lstDisp_->hide();
    {
        auto* list = new QWidget(this);  // no settlor list on the quick ticket
        list->setObjectName(QStringLiteral("lstInvDisp"));
        list->hide();
    }
    for (QLineEdit* e : {edtSymbol_, edtQty_, edtprice_, edtInvestorid_}) {
        e->setPlaceholderText({});
    }

    cmbexcode_->onClick([this] { ExchangeClick(); });
    cmbProduct_->onClick([this] { ProductClick(); });
    cmbsettype_->onClick([this] { CheckShortSell(); });
    connect(cmd_Order_, &QPushButton::clicked, this, [this] { cmd_Order_Click(); });
    connect(edtSymbol_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int caret = edtSymbol_->cursorPosition();
        edtSymbol_->setText(text.toUpper());
        edtSymbol_->setCursorPosition(caret);
        SymbolTyped();
        // What the list matches keeps the master's spelling ("31Dec2026"), so that a name typed
        // whole is the contract and not an upper-cased text no master holds.
        const int item = lstDisp_->isVisible() ? lstDisp_->SelectedItem() : 0;
        const QString typed = edtSymbol_->text();
        if (item > 0) {
            const QString row = lstDisp_->ItemText(item).left(typed.size());
            if (row != typed && row.compare(typed, Qt::CaseInsensitive) == 0) {
                edtSymbol_->setText(row);
                edtSymbol_->setCursorPosition(caret);
            }
        }
    });
    // A spread contract shows its legs in the chooser beside the ticket, whoever sets the text.
    connect(edtSymbol_, &QLineEdit::textChanged, this, [this](const QString& text) {
        modules::Books().FollowSymbol(text, cmd_Order_->text(), true);
    });
    lstDisp_->setColumns(2, 200, 0);
    lstDisp_->events.DblClick = [this] { PickSymbol(); };
    // A click on a row takes it, as in any drop-down list: the dealer need not double-click.
    lstDisp_->events.ItemClick = [this](int) { PickSymbol(); };
    lstDisp_->events.KeyPress = [this](int16_t& k) {
        if (k == forms::vbKeyReturn) {
            PickSymbol();
            k = 0;
        }
    };
    connect(edtInvestorid_, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString kept;
        for (const QChar c : text) {
            if (c.isLetterOrNumber() && c.unicode() < 128) {
                kept += c.toUpper();
            }
        }
        if (kept != text) {
            edtInvestorid_->setText(kept);
        }
    });
    onKeyPress(edtQty_, [this](int16_t& k) { QtyKeyPress(k); });
    onKeyDown(edtQty_, [this](int16_t& k, int16_t) { QtyKeyDown(k); });
    onKeyPress(edtprice_, [this](int16_t& k) { PriceKeyPress(k); });
    onKeyDown(edtprice_, [this](int16_t& k, int16_t) { PriceKeyDown(k); });
    onGotFocus(edtSymbol_, [this] { SymbolGotFocus(); });
    onLostFocus(edtSymbol_, [this] { SymbolLostFocus(); });
    onGotFocus(edtQty_, [this] { QtyGotFocus(); });
    onGotFocus(edtprice_, [this] {
        edtprice_->setProperty("Tag", edtSymbol_->text().contains(QLatin1String("SPD"))
                                          ? QStringLiteral("SPD")
                                          : QString());
        edtprice_->selectAll();
    });
    onLostFocus(edtprice_, [this] {
        edtprice_->setProperty("Tag", QString());
        priceClicked_ = false;
    });
    // A price box entered with the mouse is being typed in: "-" there is no side key.
    edtprice_->installEventFilter(this);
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
    next(cmbexcode_, [this] { return cmbProduct_; });
    next(cmbProduct_, [this] { return edtSymbol_; });
    onKeyPress(edtSymbol_, [this, enabled](int16_t& k) {
        if (k != forms::vbKeyReturn) {
            return;
        }
        k = 0;
        if (lstDisp_->isVisible() && lstDisp_->SelectedItem() > 0) {
            PickSymbol();
        }
        QWidget* w = enabled(cmbsettype_);
        if (w == nullptr) {
            w = enabled(edtQty_);
        }
        if (w != nullptr) {
            w->setFocus();
        }
    });
    onKeyDown(edtSymbol_, [this](int16_t& k, int16_t) {
        if (StepList(*lstDisp_, k, symbolStepped_)) {
            k = 0;
        }
    });
    next(cmbsettype_, [this] { return edtQty_; });
    next(chkShortSell_, [this, enabled] { return enabled(cmd_Order_); });
    investors_->build();
    SetasBuy();
}

void frmQOrderEntry::Load() {
    editQtyFlag_ = false;
    // A compact strip at the left edge, low on the screen.
    Move(0, 8000, 13500, 1125);
    forms::ScaleFormToScreen(*this);
    InitialiseQuickOrderEntry();
    if (session::IsEdition(Edition::Ulvan)) {
        cmbsettype_->setEnabled(false);
    }
}

void frmQOrderEntry::Activate() {
    err::Guard(Label("form_Activate"), [&] {
        cmd_Order_->setEnabled(!mdlMainGenericCode::State().LoggedOff);
        investors_->showName(true);
        if (session::IsEdition(Edition::Ulvan)) {
            cmbsettype_->setEnabled(false);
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
        cmd_Order_->setText(kBuyCaption);
        mdlGenericCodes::AddExch(*cmbexcode_);
        auto& defaults = forms::FormRegistry::Get<frmEntrySet>();
        defaults.setCaller(
            QStringLiteral("Initform Called from : frmQOrderEntry.InitialiseQuickOrderEntry"));
        defaults.Initform();
        ActivateForm();
    });
}

void frmQOrderEntry::ActivateForm() {
    err::Guard(Label("ActivateForm"), [&] {
        edtSymbol_->setText(kSymbolHolder);
        lbltxtBoard_->clear();  // the board of the last session's symbol
        // The numeric boxes take no words such as "QTY" or "PRICE": they stay empty.
        edtQty_->clear();
        edtprice_->clear();
        if (edtInvestorid_->isEnabled()) {
            edtInvestorid_->setText(kInvestorHolder);
        }
        lbltxtInvName_->clear();
        lblInvestName_->clear();
    });
}

void frmQOrderEntry::ExchangeClick() {
    // The list selects the exchange's own first product (FUTCUR for a currency segment alone,
    // not the FUTIRD listed before it).
    mdlGenericCodes::AddProduct(*cmbProduct_, *cmbexcode_);
    if (cmbProduct_->ListIndex() < 0 && cmbProduct_->ListCount() > 0) {
        cmbProduct_->setListIndex(0);
    }
}

void frmQOrderEntry::ProductClick() {
    err::Guard(Label("cmbProduct_Click"), [&] {
        const QString& source = mdlMain::EntrySource();
        if (source != QLatin1String("MKTW") && source != QLatin1String("MARKETDEPTH_QUICKENTRY") &&
            source != QLatin1String("OPCHAIN_QUICKENTRY") &&
            source != QLatin1String("STOCKSTT_QUICKENTRY")) {
            edtSymbol_->clear();
        }
        const QString product = Product();
        cmbsettype_->Clear();
        const auto add = [this](int index) {
            cmbsettype_->AddItem(mdlEnum::GetProductName(index));
        };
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
            add(2);
        }
        {
            const QSignalBlocker blocker(cmbsettype_);
            cmbsettype_->setCurrentIndex(selected);
        }
        CheckShortSell();
        Activate();
    });
}

QString frmQOrderEntry::MarketKey() const {
    return entry::SymbolListKey(Exchange(), Product());
}

void frmQOrderEntry::SymbolTyped() {
    err::Guard(Label("edtSymbol_Change"), [&] {
        // A new symbol starts without the old one's price, quantity and board: its board comes
        // with the row picked.
        symbolStepped_ = false;
        edtprice_->clear();
        edtQty_->clear();
        lbltxtBoard_->clear();
        const QString typed = edtSymbol_->text().trimmed();
        if (typed.size() == 1) {
            const QString key = MarketKey();
            if (!key.isEmpty()) {
                mdlGenericCodes::AddToSymbol(key, *edtSymbol_, *lstDisp_, *cmbProduct_, 1);
                if (lstDisp_->ListCount() > 0) {
                    ShowSymbolList();
                }
            }
        } else if (typed.size() > 1) {
            mdlGenericCodes::RollInTheList(edtSymbol_->text(), *lstDisp_);
            if (lstDisp_->isVisible()) {
                ShowSymbolList();
            }
        } else {
            lstDisp_->hide();
        }
    });
}

void frmQOrderEntry::ShowSymbolList() {
    lstDisp_->ShowBelow(edtSymbol_);
    // Contract names run past the box: the expiry must stay readable.
    lstDisp_->FitFirstColumn();
    PlaceList(*lstDisp_, *edtSymbol_);
    // Sized and shown only now: the match is brought into sight in the list as it stands.
    lstDisp_->EnsureVisible(lstDisp_->SelectedItem());
}

// The docked strip is one row high: its lists are small windows of their own over it, below their
// box where the main window has the room, else above it, so that none lies over the message
// centre under the strip or past the main window's foot.
void frmQOrderEntry::PlaceList(widgets::LookAheadList& list, QWidget& box) {
    list.setBox(&box);
    const QWidget* main = box.window();
    const int foot = main->mapToGlobal(QPoint(0, main->height())).y();
    QPoint at = box.mapToGlobal(QPoint(0, box.height()));
    const QPoint above = box.mapToGlobal(QPoint(0, 0)) - QPoint(0, list.height());
    if (at.y() + list.height() > foot && above.y() >= main->mapToGlobal(QPoint(0, 0)).y()) {
        at = above;
    }
    list.move(at);
}

// The look-ahead lists are windows of their own that never take the keyboard: Down and Up in
// their text box move through the open list, and Enter there takes the row.
// "-" switches the bar to Sell only where it cannot be meant as part of a price: not in a price
// box that holds text or that the dealer clicked into.
bool frmQOrderEntry::TypingAPrice() const {
    return focusWidget() == edtprice_ && (!edtprice_->text().isEmpty() || priceClicked_);
}

bool frmQOrderEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtprice_ && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        priceClicked_ = true;
    }
    return forms::VbForm::eventFilter(watched, event);
}

// The first Down enters the list on the match it shows selected; the next ones move on.
bool frmQOrderEntry::StepList(widgets::LookAheadList& list, int16_t key, bool& entered) {
    if ((key != forms::vbKeyDown && key != forms::vbKeyUp) || !list.isVisible() ||
        list.ListCount() == 0) {
        return false;
    }
    const int item = list.SelectedItem();
    if (!entered && item > 0) {
        entered = true;
        return true;
    }
    entered = true;
    list.Select(key == forms::vbKeyDown ? std::min(item + 1, list.ListCount())
                                        : std::max(item - 1, 1));
    return true;
}

void frmQOrderEntry::SymbolGotFocus() {
    err::Guard(Label("edtSymbol_GotFocus"), [&] {
        QString& source = mdlMain::EntrySource();
        for (const char* filled :
             {"MKTW", "MARKETDEPTH_QUICKENTRY", "OPCHAIN_QUICKENTRY", "STOCKSTT_QUICKENTRY"}) {
            if (source == QLatin1String(filled)) {
                source.clear();
                return;
            }
        }
        const QString product = Product();
        if (edtSymbol_->text().left(6) == product) {
            return;
        }
        if (product.startsWith(QLatin1String("FUT")) || product.startsWith(QLatin1String("OPT"))) {
            // One letter fills the list with the product's contracts; the template then moves
            // to the first of them, and what is typed after it moves on from there.
            edtSymbol_->setText(product.left(1));
            SymbolTyped();
            edtSymbol_->setText(product + QLatin1Char('-'));
            SymbolTyped();
            edtSymbol_->end(false);
        } else {
            edtSymbol_->selectAll();
        }
    });
}

// An empty box, or one left holding the product alone, asks for a symbol again, as at the
// opening; the order just sent had emptied it.
void frmQOrderEntry::SymbolLostFocus() {
    err::Guard(Label("edtSymbol_LostFocus"), [&] {
        const QString text = edtSymbol_->text().trimmed();
        if (!lstDisp_->isVisible() && (text.isEmpty() || text == Product().trimmed())) {
            edtSymbol_->setText(kSymbolHolder);
        }
        if (forms::KeyState::IsTabKeyDown() && forms::KeyState::IsShiftKeyDown()) {
            lstDisp_->hide();
        }
    });
}

void frmQOrderEntry::PickSymbol() {
    err::Guard(Label("lstDisp_DblClick"), [&] {
        const int item = lstDisp_->SelectedItem();
        if (item <= 0) {
            return;
        }
        edtSymbol_->setText(lstDisp_->ItemText(item));
        lbltxtBoard_->setText(lstDisp_->SubItemText(item));
        lstDisp_->hide();
        edtSymbol_->setFocus();
    });
}

QString frmQOrderEntry::Exchange() const {
    return cmbexcode_->Text();
}

QString frmQOrderEntry::Product() const {
    return cmbProduct_->Text().trimmed().toUpper();
}

double frmQOrderEntry::Quantity() const {
    return vb::Val(edtQty_->text());
}

double frmQOrderEntry::Price() const {
    return vb::Val(edtprice_->text());
}

bool frmQOrderEntry::IsRixMarket() const {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    return Exchange() == n.RixFirst || Exchange() == n.RixSecond;
}

bool frmQOrderEntry::IsSpread() const {
    return edtSymbol_->text().contains(QLatin1String("-SPD"));
}

void frmQOrderEntry::Colour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setAutoFillBackground(true);
}

void frmQOrderEntry::SetasBuy() {
    err::Guard(Label("SetasBuy"), [&] {
        Colour(QColor(0, 0, 192));
        chkShortSell_->hide();
        cmd_Order_->setText(kBuyCaption);
    });
}

void frmQOrderEntry::SetasSell() {
    err::Guard(Label("setasSell"), [&] {
        Colour(QColor(255, 128, 16));
        cmd_Order_->setText(kSellCaption);
        CheckShortSell();
    });
}

void frmQOrderEntry::CheckShortSell() {
    err::Guard(Label("CheckShortSell"), [&] {
        if (IsRixMarket()) {
            return;
        }
        chkShortSell_->setValue(0);
        bool show = cmd_Order_->text() == kSellCaption && Product() == QLatin1String("EQUITY") &&
                    cmbsettype_->Text() == QLatin1String("DELIVERY");
        if (session::IsEdition(Edition::Ulvan) && session::Session().InvestorLogin) {
            show = false;
        }
        chkShortSell_->setVisible(show);
    });
}

void frmQOrderEntry::SetDefaultsToForm() {
    err::Guard(Label("SetDefaultsToForm"), [&] {
        const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
        if (!d.DefaultExchange.isEmpty() && cmbexcode_->findText(d.DefaultExchange) >= 0) {
            cmbexcode_->setText(d.DefaultExchange);
        }
        // The user's own default where the list offers it, so nothing of the last ticket's
        // settlement stays; else the one every list but an option's has.
        int segment = cmbsettype_->findText(d.DefaultSegment);
        if (d.DefaultSegment.isEmpty() || segment < 0) {
            segment = cmbsettype_->findText(QStringLiteral("INTRADAY"));
        }
        if (segment >= 0) {
            const QSignalBlocker blocker(cmbsettype_);
            cmbsettype_->setCurrentIndex(segment);
        }
        if (session::Session().InvestorLogin) {
            edtInvestorid_->setText(session::Session().OwnInvestorId);
            edtInvestorid_->setEnabled(false);
        } else {
            edtInvestorid_->setEnabled(true);
            edtInvestorid_->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                        ? mdlMain::retainedAccountCode()
                                        : QString());
        }
    });
}

int32_t frmQOrderEntry::GetLot() {
    int32_t lot = 0;
    err::Guard(Label("GetLot"), [&] {
        const QString symbol = edtSymbol_->text().trimmed();
        const QString group = mdlLineReader::KindOfProduct(Product());
        if (symbol.isEmpty() || group.isEmpty()) {
            return;
        }
        const QString exchange = Exchange().trimmed().toUpper();
        lot = group == QLatin1String("EQUITY")
                  ? mdlLineReader::GetLotSize(symbol, exchange, group, lbltxtBoard_->text())
                  : mdlLineReader::GetLotSize(symbol, exchange, group);
    });
    return lot;
}

void frmQOrderEntry::ClearFields() {
    edtSymbol_->clear();
    edtQty_->clear();
    edtprice_->clear();
    // The name beside the investor box is the account's it was shown for: it goes with it.
    lbltxtBoard_->clear();
    lbltxtInvName_->clear();
    lblInvestName_->clear();
}

bool frmQOrderEntry::FitsInLong(double value) {
    return value < 2147483647.0;
}

void frmQOrderEntry::QtyGotFocus() {
    err::Guard(Label("edtQty_GotFocus"), [&] {
        if (!editQtyFlag_) {
            editQtyFlag_ = true;
            const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
            const QString product = Product();
            if (product.startsWith(QLatin1String("FUT")) ||
                product.startsWith(QLatin1String("OPT"))) {
                edtQty_->setText(QString::number(int64_t{GetLot()} * d.DerivativeLots));
            } else if (!edtSymbol_->text().isEmpty()) {
                const int32_t last = Shared().LastEquityQty;
                edtQty_->setText(QString::number(
                    d.RetainEquityQty != 1 || last <= 0 ? d.WorkingEquityQty : last));
            }
        }
        edtQty_->selectAll();
    });
}

forms::NumberBox& frmQOrderEntry::QuantityBox() {
    return forms::NumberBox::Of(edtQty_, [this] {
        forms::NumberBoxRules rules;
        rules.enter = [this] { edtprice_->setFocus(); };
        rules.letter = [this](QChar c) {
            const std::optional<int32_t> q =
                entry::ShortcutForLetter(Defaults().QuantityShortcuts, c);
            if (q) {
                edtQty_->setText(QString::number(*q));
            }
            return q.has_value();
        };
        rules.step = [this](bool) {
            forms::NumberBoxRules::Step s;
            if (Product() != QLatin1String("EQUITY")) {
                s.step = GetLot();
            } else if (IsRixMarket()) {
                s.step = mdlLineReader::GetLotSize(edtSymbol_->text(), Exchange(), Product());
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
    return forms::NumberBox::Of(edtprice_, [this] {
        forms::NumberBoxRules rules;
        rules.kind = forms::NumberBoxRules::Kind::Price;
        rules.minusTyped = [this] { return IsSpread(); };
        rules.negative = [this] { return IsSpread(); };
        rules.enter = [this] {
            if (edtInvestorid_->isEnabled()) {
                edtInvestorid_->setFocus();
            } else if (cmd_Order_->isEnabled()) {
                cmd_Order_->setFocus();
            }
        };
        rules.step = [this](bool up) {
            const bool rix = IsRixMarket();
            const double tick =
                rix ? mdlLineReader::GetTickSize(edtSymbol_->text(), Exchange(), Product()) : 0;
            const entry::PriceStep step = entry::PriceStepFor(Product(), rix, tick);
            const bool below = edtSymbol_->text().contains(QLatin1String("SPD")) &&
                               !(vb::Val(edtprice_->text()) > 0);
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
        const QString symbol = edtSymbol_->text();
        if (!symbol.startsWith(QLatin1String("FUT")) && !symbol.startsWith(QLatin1String("OPT"))) {
            if (keyAscii == '+') {
                mdlMain::EntryVerb() = QStringLiteral("BUY");
                SetasBuy();
            } else if (keyAscii == '-' &&
                       edtprice_->property("Tag").toString() != QLatin1String("SPD") &&
                       !TypingAPrice()) {
                mdlMain::EntryVerb() = QStringLiteral("SELL");
                SetasSell();
            }
        }
        if (keyAscii == forms::vbKeyEscape) {
            if (Visible()) {
                Hide();
            }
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
    const bool later = session::Session().Edition >= Edition::Mbrtl;
    return shift == 0 && (later ? keyCode == forms::vbKeyF2 || keyCode == forms::vbKeyF2 + 1
                                : keyCode == forms::vbKeyF1 || keyCode == forms::vbKeyF2);
}

void frmQOrderEntry::KeyDown(int16_t& keyCode, int16_t shift) {
    err::Guard(Label("Form_KeyDown"), [&] {
        const int32_t edition = session::Session().Edition;
        if (edition == Edition::Ulvan && shift == (forms::vbCtrlMask | forms::vbShiftMask)) {
            if (keyCode == 'L' && edtSymbol_->isEnabled()) {
                edtSymbol_->setFocus();
            } else if (keyCode == 'I' && edtInvestorid_->isEnabled()) {
                edtInvestorid_->setFocus();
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
            mdlMain::EntryVerb() = verb;
            mdlMain::ApplyOrderEntryDefaults(forms::FormRegistry::Get<frmEQOrderEntry>());
            keyCode = 0;
            return;
        }
        const bool minus = keyCode == forms::vbKeySubtract &&
                           edtprice_->property("Tag").toString() != QLatin1String("SPD") &&
                           !TypingAPrice();
        if (minus || keyCode == forms::vbKeyAdd) {
            Show();
            if (frmMW* watch = frmMW::Window(frmMW::FocusedWatch())) {
                watch->MW_OrderEntry(minus ? QStringLiteral("SELL") : QStringLiteral("BUY"));
            }
        }
    });
}

void frmQOrderEntry::mousePressEvent(QMouseEvent* event) {
    dragOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    forms::VbForm::mousePressEvent(event);
}

void frmQOrderEntry::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) != 0 && isWindow()) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
    forms::VbForm::mouseMoveEvent(event);
}

QWidget* frmQOrderEntry::Box(mdlMain::TicketBox box) {
    using B = mdlMain::TicketBox;
    switch (box) {
        case B::Exchange:
            return cmbexcode_;
        case B::Product:
            return cmbProduct_;
        case B::Segment:
            return cmbsettype_;
        case B::Symbol:
            return edtSymbol_;
        case B::Price:
            return edtprice_;
        case B::Quantity:
            return edtQty_;
        case B::BoardLabel:
            return lbltxtBoard_;
        case B::SymbolList:
            return lstDisp_;
        case B::InvestorList:
            return lstInvID_;
        case B::ShortSell:
            return chkShortSell_;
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
    if (!onlyWhenEnabled || edtInvestorid_->isEnabled()) {
        edtInvestorid_->setText(last);
    }
    lstInvID_->hide();
}
