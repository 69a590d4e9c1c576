#include "entry/frmQOrderEntry.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QMouseEvent>

#include <cmath>

#include "books/frmEQSpreadEntry.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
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

const QString kSymbolHolder = QStringLiteral("SYMBOL");
const QString kInvestorHolder = QStringLiteral("INVESTOR ID");
const QString kBuyCaption = QStringLiteral("Buy &Order");
const QString kSellCaption = QStringLiteral("Sell &Order");

QString Label(const char* procedure) {
    return QStringLiteral("frmQOrderEntry.") + QLatin1String(procedure);
}

mdlMain::EntrySharedState& Shared() {
    return mdlMain::EntryShared();
}

mdlMain::OrderEntryDefaultsRecord& Defaults() {
    return mdlMain::OrderEntryDefaults();
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

void MarkSender() {
    Shared().LastEntryWindow = QStringLiteral("QuickOrdEntry");
    session::Flags().OrderEntryMode = QStringLiteral("QuickOrdEntry");
}

}  // namespace

void frmQOrderEntry::OwnedRecord::Point() {
    record.InvestorId = investor.data();
    record.Symbol = symbol.data();
    record.SettlorOrClass = settlor.data();
    record.ShortSellRef = shortSellRef.data();
}

frmQOrderEntry::frmQOrderEntry() : forms::VbForm(QStringLiteral("frmQOrderEntry")) {
    setCaption(QStringLiteral("Pelk Quick Order Entry"));
    // Docked in the main window above the message centre, a strip of the workspace without a
    // frame of its own (the main window places it).
    setMdiChild(true);
    setMdiFrameless(true);
    setKeyPreview(true);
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
    BuildInvestorPicker();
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
        ShowInvestorName(true);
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
        if (forms::FormBase* set = forms::FormRegistry::GetByName(QStringLiteral("frmEntrySet"))) {
            auto& defaults = forms::Expect<frmEntrySet>(*set);
            defaults.setCaller(
                QStringLiteral("Initform Called from : frmQOrderEntry.InitialiseQuickOrderEntry"));
            defaults.Initform();
        }
        ActivateForm();
    });
}

void frmQOrderEntry::ActivateForm() {
    err::Guard(Label("ActivateForm"), [&] {
        edtSymbol_->setText(kSymbolHolder);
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
    mdlGenericCodes::AddProduct(*cmbProduct_, *cmbexcode_);
    if (cmbProduct_->ListCount() > 0) {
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
        // A new symbol starts without the old one's price and quantity.
        symbolStepped_ = false;
        edtprice_->clear();
        edtQty_->clear();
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
        if (cmbsettype_->Text() != d.DefaultSegment &&
            cmbsettype_->findText(QStringLiteral("INTRADAY")) >= 0) {
            const QSignalBlocker blocker(cmbsettype_);
            cmbsettype_->setCurrentIndex(cmbsettype_->findText(QStringLiteral("INTRADAY")));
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
}

void frmQOrderEntry::CheckValidation() {
    auto& s = Shared();
    s.ValidationFailed = 0;
    err::Guard(Label("CheckValidation"), [&] {
        const bool edition4 = session::IsEdition(Edition::Ulvan);
        const auto block = [&](QWidget* focus, bool clearProceed = true) {
            s.ValidationFailed = 1;
            if (clearProceed) {
                s.ProceedWithOrder = false;
            }
            if (focus != nullptr) {
                focus->setFocus();
            }
        };
        const QString symbol = edtSymbol_->text().trimmed();
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        if (Product() == QLatin1String("EQUITY") && Exchange() != names.RixFirst) {
            if (!mdlMain::HasSeriesSuffix(symbol)) {
                MsgBox(
                    edition4
                        ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                        : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                    pr::vbInformation, QStringLiteral("Symbol field Validation"));
                block(nullptr, false);
                return;
            }
            if (!mdlMain::IsValidSeriesSuffix(symbol)) {
                MsgBox(QStringLiteral("Invalid Symbol."), pr::vbCritical);
                block(edtSymbol_, false);
                return;
            }
        }
        if (symbol.isEmpty()) {
            MsgBox(QStringLiteral("Enter Valid Symbol."), pr::vbInformation);
            block(edtSymbol_);
            return;
        }
        if (!mdlGenericCodes::CheckSymbolValidation(symbol, *cmbexcode_, *cmbProduct_)) {
            MsgBox(QStringLiteral("Invalid Symbol."), pr::vbCritical);
            block(edtSymbol_);
            return;
        }
        const double qty = Quantity();
        if (!(qty > 0)) {
            MsgBox(QStringLiteral("Quantity should be greater than Zero."), pr::vbInformation);
            block(edtQty_);
            return;
        }
        // The limits of the last system information, as the full ticket checks them.
        const session::NotificationFlags& limits = session::Flags();
        if (qty > limits.SupervisorQtyLimit &&
            MsgBox(QStringLiteral("Quantity Violates the limit set by Supervisor. Continue?"),
                   pr::vbYesNo | pr::vbCritical) != pr::vbYes) {
            block(edtQty_);
            return;
        }
        if (qty * Price() > vb::Val(limits.SupervisorValueLimit) &&
            MsgBox(QStringLiteral("Value Violates the limit set by Supervisor. Continue?"),
                   pr::vbYesNo | pr::vbCritical) != pr::vbYes) {
            block(edtprice_);
            return;
        }
        if (edtInvestorid_->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Enter Investor ID."), pr::vbInformation);
            block(edtInvestorid_);
            return;
        }
        if (!edition4) {
            return;
        }
        QWidget* set = nullptr;
        if (forms::FormBase* f = forms::FormRegistry::GetByName(QStringLiteral("frmEntrySet"))) {
            f->ensureLoaded();
            set = f->widget();
        }
        // An alert box left empty sets no alert, as on the full ticket.
        const auto box = [set](const char* name) {
            const QString text =
                set != nullptr ? modules::TextOf(*set, QString::fromLatin1(name)) : QString();
            return text.isEmpty() ? 0.0 : vb::CDbl(text);
        };
        const double alertQty = box("edtAlertqty");
        const double lot = GetLot();
        if (alertQty > 0 && qty > alertQty * lot) {
            if (MsgBox(QStringLiteral("Quantity % Deviates,Do U want to Continue?"),
                       pr::vbYesNo | pr::vbInformation) != pr::vbYes) {
                block(edtQty_);
                return;
            }
            s.ProceedWithOrder = true;
        }
        const double alertPrice = box("edtalertprice");
        const double price = Price();
        if (alertPrice > 0 && price > 0) {
            const QString openText = getOpenPrice();
            const double open = std::nearbyint(vb::CDbl(openText) / 10000.0);
            const double band = open * alertPrice / 100.0;
            if (price <= open - band || price >= open + band) {
                if (MsgBox(QStringLiteral("Price % Deviates,Do U want to Continue?"),
                           pr::vbYesNo | pr::vbInformation) != pr::vbYes) {
                    block(edtprice_);
                    return;
                }
                s.ProceedWithOrder = true;
            }
        }
    });
}

bool frmQOrderEntry::LotandTickSizeValidation() {
    bool passed = false;
    err::Guard(Label("LotandTickSizeValidation"), [&] {
        bool ok = true;
        const QString title = QStringLiteral("Pelk Order Entry");
        const double qty = Quantity();
        const int32_t lot = GetLot();
        if (qty != 0 && lot > 0 && !entry::IsMultipleOfStep(qty, lot)) {
            MsgBox(QStringLiteral("Quantity should be of order ") + QString::number(lot),
                   pr::vbInformation, title);
            edtQty_->setFocus();
            Shared().ProceedWithOrder = false;
            ok = false;
        }
        const double price = Price();
        const QString group = mdlLineReader::KindOfProduct(Product());
        const double tick = group.isEmpty()
                                ? 0
                                : mdlLineReader::GetTickSize(edtSymbol_->text(),
                                                             Exchange().trimmed().toUpper(), group);
        if (price != 0 && tick > 0 && !entry::IsMultipleOfStep(price, tick)) {
            MsgBox(QStringLiteral("Price should be of order ") + QString::number(tick),
                   pr::vbInformation, title);
            edtprice_->setFocus();
            Shared().ProceedWithOrder = false;
            ok = false;
        }
        passed = ok;
    });
    return passed;
}

QString frmQOrderEntry::getOpenPrice() {
    QString open;
    err::Guard(Label("getOpenPrice"), [&] {
        QString symbol = edtSymbol_->text().trimmed();
        QString series;
        if (Product() == QLatin1String("EQUITY") &&
            Exchange() == refdata::MarketDisplayNames().RixSecond) {
            if (!mdlMain::HasSeriesSuffix(symbol)) {
                MsgBox(
                    session::IsEdition(Edition::Ulvan)
                        ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                        : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                    pr::vbInformation, QStringLiteral("Symbol field Validation"));
                return;
            }
            if (!mdlMain::IsValidSeriesSuffix(symbol)) {
                MsgBox(QStringLiteral("Invalid Symbol."), pr::vbCritical);
                edtSymbol_->setFocus();
                return;
            }
            series = mdlMain::GetSeriesFromSymbol(symbol);
            symbol = mdlMain::StripSeriesSuffix(symbol);
        }
        const QString unique = mdlLineReader::GetUniqueIDByExchange(
            symbol, mdlGenericCodes::GetExchangeCodeByDisplayName(Exchange().trimmed()),
            QStringLiteral("ES"), series);
        QByteArray token = unique.mid(2).toLatin1();
        static const uint32_t sm = platform::LoadLibrary("ScripMaster.dll");
        auto* get = sm != 0 ? platform::BindProc<pelk::scripmaster::GetstkopenpriceFn>(
                                  sm, "Getstkopenprice")
                            : nullptr;
        open = QString::number(get != nullptr ? get(token.data()) : 0);
    });
    return open;
}

bool frmQOrderEntry::FitsInLong(double value) {
    return value < 2147483647.0;
}

void frmQOrderEntry::UpdateFormToRec() {
    // A fill that fails half-way leaves no record: the last order must never go out again.
    current_ = {};
    err::Guard(Label("UpdateFormToRec"), [&] {
        const QString caption = cmd_Order_->text().toUpper();
        if (caption == QLatin1String("BUY &ORDER")) {
            mdlMain::EntryVerb() = QStringLiteral("BUY");
        } else if (caption == QLatin1String("SELL &ORDER")) {
            mdlMain::EntryVerb() = QStringLiteral("SELL");
        }
        OwnedRecord r;
        pelk::records::OrderAddRec& rec = r.record;
        const QString symbol = edtSymbol_->text();
        const QString exchange = Exchange();
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        rec.InstrumentKind = 8;
        if (!symbol.trimmed().isEmpty()) {
            rec.SegmentNo = mdlGenericCodes::GetSegmentNoByDisplayName(exchange, Product());
            QString sent = symbol;
            if (exchange == names.RixFirst) {
                sent = symbol + QStringLiteral("-NR");
            } else if (exchange == names.RixSecond) {
                sent = symbol + QLatin1Char('-') + lbltxtBoard_->text();
            }
            r.symbol = sent.toStdU16String();
        }
        rec.Quantity = vb::CLng(Quantity());
        const double price = Price();
        const std::optional<int32_t> units = entry::PriceInTenThousandths(price);
        if (!units) {
            err::Raise(err::kOverflow);
        }
        rec.Price = price == 0 ? 0 : *units;
        rec.OrderType = mdlEnum::GetOrderTypeIndexByName(
            symbol.contains(QLatin1String("-SPD")) || price > 0 ? QStringLiteral("LMT")
                                                                : QStringLiteral("MKT"));
        const int32_t exchangeIndex = mdlEnum::GetExchangeIndexByName(exchange);
        rec.Exchange = exchangeIndex;
        rec.Settlement = mdlEnum::GetProductIndexByName(cmbsettype_->Text().trimmed());
        const bool selling = mdlMain::EntryVerb() != QLatin1String("BUY");
        rec.Side = selling ? (chkShortSell_->Value() == 1 ? 2 : 1) : 0;
        // Fill type from the exchange and the default validity.
        const QString& validity = Defaults().DefaultValidity;
        const int32_t byTable = mdlEnum::OrderFillTypeIndex(validity, session::Session().Edition);
        int32_t fill = byTable;
        if (exchangeIndex == Exchange::Bse) {
            fill = 5;
        } else if (mdlEnum::GetFillTypeIndexByName(validity) == 5 &&
                   exchangeIndex == Exchange::Nse) {
            fill = 0;
        }
        if (exchange == Defaults().DefaultExchange) {
            fill = byTable;
        }
        rec.FillType = fill;
        const QString investor = edtInvestorid_->text();
        r.investor = investor.toStdU16String();
        if (!investor.isEmpty()) {
            const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
            mdlMain::retainedAccountCode() = d.RetainAccountCode == 1 ? investor.trimmed()
                                             : d.RetainOfficeId == 1  ? d.OfficeId.trimmed()
                                                                      : QString();
        }
        rec.PriceConfirmed = priceOverride_ ? 0 : 1;
        priceOverride_ = false;
        r.valid = true;
        r.Point();
        current_ = std::move(r);
        current_.Point();
    });
}

int32_t frmQOrderEntry::Send(const OwnedRecord& r) {
    const QString product = Product();
    const bool equity =
        product == mdlEnum::GetInstrumentTypeName(0) || product == QLatin1String("EQUITY");
    const char* topic = equity ? "EQORADRQ" : "DRORADRQ";
    lastSendResult_ =
        mdlMainGenericCode::Send(hWnd(), topic, &r.record, static_cast<int32_t>(sizeof r.record));
    return lastSendResult_;
}

QString frmQOrderEntry::MessageText(const QString& sideText) const {
    const QString settlement = cmbsettype_->Text().trimmed();
    const QString symbol = edtSymbol_->text().trimmed();
    const QString quantity = edtQty_->text().trimmed();
    const QString priceText = edtprice_->text().trimmed();
    const bool priced = Price() != 0 || IsSpread();
    const QString kind = priced ? QStringLiteral("LIMIT") : QStringLiteral("MKT");
    const QString shownPrice = priced ? priceText : QStringLiteral("MKT");
    const QString product = Product();
    const QString& validity = Defaults().DefaultValidity;
    QString head;
    QString side = sideText;
    QString validityText = validity;
    if (product == QLatin1String("EQUITY")) {
        head = QStringLiteral("   Pelk :  EQUITY ") + kind;
        validityText = session::IsEdition(Edition::Ulvan)
                           ? mdlEnum::GetEdition4FillTypeName(current_.record.FillType)
                           : mdlEnum::GetFillTypeName(current_.record.FillType);
    } else {
        head = (product == QLatin1String("FUTCUR") || product == QLatin1String("FUTIRD")
                    ? QStringLiteral("   Pelk :  Currency Derivative  ")
                    : QStringLiteral("   Pelk :  Equity Derivative  ")) +
               kind;
        side = mdlMain::EntryVerb().trimmed();
    }
    return head + QStringLiteral(" %1 ") + settlement + QLatin1Char(' ') + symbol +
           QLatin1Char(' ') + Exchange() + QLatin1Char(' ') + side + QLatin1Char(' ') + quantity +
           QStringLiteral(" @ ") + shownPrice + QStringLiteral(" (") + validityText +
           QStringLiteral(") for Client ") + edtInvestorid_->text();
}

void frmQOrderEntry::cmd_Order_Click() {
    err::Guard(Label("cmd_Order_Click"), [&] {
        auto& s = Shared();
        // The session's one authentication, as the ticket and the books ask it.
        if (!startup::TransactionAllowed(true)) {
            return;
        }
        MarkSender();
        if (edtSymbol_->isEnabled() && edtSymbol_->text() == kSymbolHolder) {
            MsgBox(QStringLiteral("Enter valid Symbol."), pr::vbInformation,
                   QStringLiteral("Symbol field is required"));
            edtSymbol_->setFocus();
            return;
        }
        if (edtInvestorid_->isEnabled() && edtInvestorid_->text() == kInvestorHolder) {
            MsgBox(QStringLiteral("Enter Investor ID."), pr::vbInformation,
                   QStringLiteral("Investor ID field is required"));
            edtInvestorid_->setFocus();
            return;
        }
        CheckValidation();
        if (s.ValidationFailed == 1) {
            priceOverride_ = false;
            return;
        }
        if (!LotandTickSizeValidation()) {
            priceOverride_ = false;
            return;
        }
        UpdateFormToRec();
        if (!current_.valid) {
            return;
        }
        const QString verb = mdlMain::EntryVerb();
        const QString sideText = verb != QLatin1String("BUY") && chkShortSell_->Value() == 1
                                     ? QStringLiteral("SHORT ") + verb
                                     : verb;
        const bool equity = Product() == QLatin1String("EQUITY");
        if (equity) {
            s.LastEquityQty = vb::CLng(Quantity());
        }
        const int32_t result = Send(current_);
        const QString symbol = QString::fromStdU16String(current_.symbol);
        const QString client = QString::fromStdU16String(current_.investor);
        if (equity) {
            Log(QStringLiteral("UI EQUITY Quick OrderAdd Send the Message..."));
            Log(QStringLiteral("UI EQUITY Quick Symbol->") + symbol);
            Log(QStringLiteral("UI EQUITY Quick Client->") + client);
        } else {
            Log(QStringLiteral("UI F&O Quick OrderAdd Send the Message..."));
            Log(QStringLiteral("UI Quick FNO Symbol->") + symbol);
            Log(QStringLiteral("UI Quick FNO Client->") + client);
        }
        // "Order Sent" only when a component took the order; otherwise the fields stay.
        const bool taken = result == 0;
        messagecentre::RespLogMessages(
            MessageText(sideText).arg(taken ? QStringLiteral("Order Sent")
                                            : QStringLiteral(" Order Not Sent ")),
            4);
        chkShortSell_->setValue(0);
        if (!taken) {
            return;
        }
        sent_ = current_;
        sent_.Point();
        cmd_Order_->setEnabled(false);
        ResetAfterSend();
    });
}

void frmQOrderEntry::ResetAfterSend() {
    const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
    edtprice_->clear();
    if (d.RetainSymbol == 1) {
        if (Product() != QLatin1String("EQUITY")) {
            edtQty_->setText(QString::number(int64_t{GetLot()} * d.DerivativeLots));
        } else {
            const int32_t last = Shared().LastEquityQty;
            edtQty_->setText(
                QString::number(d.RetainEquityQty == 1 && last > 0 ? last : d.WorkingEquityQty));
        }
        edtQty_->setFocus();
    } else {
        edtSymbol_->setFocus();
    }
    if (session::Session().InvestorLogin) {
        edtInvestorid_->setText(session::Session().OwnInvestorId);
        edtInvestorid_->setEnabled(false);
    } else {
        // The order ticket, when it was built, starts its next order with the same account.
        if (auto* main = dynamic_cast<frmEQOrderEntry*>(
                forms::FormRegistry::FindByName(QStringLiteral("frmEQOrderEntry")))) {
            main->InvestorBox()->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                             ? mdlMain::retainedAccountCode()
                                             : QString());
        }
        edtInvestorid_->setText(mdlMain::retainedAccountCode());
    }
}

void frmQOrderEntry::UpdateQuickPriceRecToForm(int32_t code) {
    err::Guard(Label("UpdateQuickPriceRecToForm"), [&] {
        if (code == -100) {
            if (MsgBox(QStringLiteral("Price voildated Are you sure you want to continue?"),
                       pr::vbYesNo | pr::vbQuestion, QStringLiteral("Pelk Kvo")) == pr::vbYes &&
                sent_.valid) {
                // The confirmed order is the one sent, not what the boxes hold now.
                OwnedRecord again = sent_;
                again.Point();
                again.record.PriceConfirmed = 0;
                MarkSender();
                if (Send(again) == 0) {
                    messagecentre::RespLogMessages(
                        QStringLiteral(
                            "   Pelk :  Order Sent again with the price confirmed for ") +
                            QString::fromStdU16String(again.symbol),
                        4);
                } else {
                    messagecentre::RespLogMessages(
                        QStringLiteral(
                            "   Pelk :  Order Not Sent: the price-confirmed order for ") +
                            QString::fromStdU16String(again.symbol) +
                            QStringLiteral(" had no taker"),
                        4);
                }
            } else {
                edtQty_->setFocus();
            }
            priceOverride_ = false;
            return;
        }
        if (Defaults().RetainSymbol != 1) {
            edtSymbol_->clear();
            edtQty_->clear();
            edtprice_->clear();
        }
    });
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
            if (auto* full = dynamic_cast<mdlMain::OrderTicket*>(
                    forms::FormRegistry::GetByName(QStringLiteral("frmEQOrderEntry")))) {
                mdlMain::ApplyOrderEntryDefaults(*full);
            }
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
