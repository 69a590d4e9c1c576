// Filling an order ticket from the order-entry context and defaults: the side, then the block
// of the context's mode (new orders, and the orders of the books loaded for modification).

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <limits>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/LateBinding.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "shell/modules/ByNameTables.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainRoutines.h"

using session::Edition;

namespace mdlMain {

void OrderTicket::SetasBuy() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::SetasSell() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::SetDefaultsToForm() {
    err::Raise(err::kNoSuchMember);
}
int32_t OrderTicket::GetLot() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::UpdateFilltype(const QString& /*board*/) {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::UpdateSTPLMTFilltype(const QString& /*board*/) {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::ClearFields() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::EnableOrdModifyControls(const QString& /*exchange*/) {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::ResetOrderModifyControls() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::edtSymbol_Change() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::SetEditQtyFlag(bool /*value*/) {
    err::Raise(err::kNoSuchMember);
}
bool OrderTicket::GetEditQtyFlag() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::RetypeSymbol() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::HideSuggestions() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::RefocusQuantity() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::HideInvestorSearch() {
    err::Raise(err::kNoSuchMember);
}
void OrderTicket::HideIdBrowser() {
    err::Raise(err::kNoSuchMember);
}
QString OrderTicket::CaptionFor(const QString& /*symbol*/, const QString& /*board*/) {
    return {};
}

QString TicketBoxName(TicketBox box) {
    switch (box) {
        case TicketBox::Exchange:
            return QStringLiteral("cmbexcode");
        case TicketBox::Product:
            return QStringLiteral("cmbProduct");
        case TicketBox::OrderType:
            return QStringLiteral("cmbmtype");
        case TicketBox::Segment:
            return QStringLiteral("cmbsettype");
        case TicketBox::Symbol:
            return QStringLiteral("edtSymbol");
        case TicketBox::Price:
            return QStringLiteral("edtprice");
        case TicketBox::Quantity:
            return QStringLiteral("edtQty");
        case TicketBox::DisclosedQuantity:
            return QStringLiteral("edtdqty");
        case TicketBox::Validity:
            return QStringLiteral("cmbfilltype");
        case TicketBox::ValidityDate:
            return QStringLiteral("ExpDT");
        case TicketBox::TriggerPrice:
            return QStringLiteral("edtTriggerPrice");
        case TicketBox::ProtectPercent:
            return QStringLiteral("edtPercen");
        case TicketBox::BoardLabel:
            return QStringLiteral("lbltxtBoard");
        case TicketBox::PriceCaption:
            return QStringLiteral("lblPrice");
        case TicketBox::SymbolList:
            return QStringLiteral("lstDisp");
        case TicketBox::InvestorList:
            return QStringLiteral("lstInvID");
        case TicketBox::IdBrowser:
            return QStringLiteral("cmdIdBrowser");
        case TicketBox::ShortSell:
            return QStringLiteral("chkShortSell");
        case TicketBox::SpecialBoard:
            return QStringLiteral("cmbBoard");
        case TicketBox::Side:
            return QStringLiteral("cmbVerb");
        case TicketBox::ForeignClient:
            return QStringLiteral("chkForeignclient");
        case TicketBox::Custodian:
            return QStringLiteral("CmbCustodianList");
    }
    return {};
}

QWidget* SpecialBoardBox(const SpecialBoardControls& c, TicketBox box) {
    using B = TicketBox;
    switch (box) {
        case B::Exchange:
            return c.exchange;
        case B::Product:
            return c.product;
        case B::Symbol:
            return c.symbol;
        case B::Price:
            return c.price;
        case B::Quantity:
            return c.quantity;
        case B::Validity:
            return c.validity;
        case B::ValidityDate:
            return c.validityDate;
        case B::PriceCaption:
            return c.priceCaption;
        case B::SymbolList:
            return c.symbolList;
        case B::InvestorList:
            return c.investorList;
        case B::SpecialBoard:
            return c.board;
        case B::Side:
            return c.side;
        case B::ForeignClient:
            return c.foreignClient;
        case B::Custodian:
            return c.custodian;
        case B::OrderType:
        case B::Segment:
        case B::DisclosedQuantity:
        case B::TriggerPrice:
        case B::ProtectPercent:
        case B::BoardLabel:
        case B::IdBrowser:
        case B::ShortSell:
            return nullptr;
    }
    return nullptr;
}

namespace {
QString& ModifySourceValue() {
    static QString source = QStringLiteral("DEFAULT");
    return source;
}
}  // namespace

void SetModifySource(const QString& mode) {
    ModifySourceValue() = mode;
}

QString ModifySource() {
    return ModifySourceValue();
}

bool BookModifyInProgress() {
    static const QStringList kModifying = {"INVORDBOOK", "ORDBOOK", "ODD_INVORDBOOK",
                                           "ODD_ORDBOOK"};
    return kModifying.contains(ModifySourceValue());
}

OrderEntryContextRecord& OrderEntryContext() {
    static OrderEntryContextRecord context;
    return context;
}

namespace {

const QString kDelivery = QStringLiteral("DELIVERY");
const QString kIntraday = QStringLiteral("INTRADAY");
const QString kCarryForward = QStringLiteral("CARYFWD");
const QString kEquity = QStringLiteral("EQUITY");
const QString kDay = QStringLiteral("DAY");
const QString kGfd = QStringLiteral("GFD");

using B = TicketBox;

// The ticket's control of that kind as that class; a ticket without it writes the journal line
// and fails as the late-bound member would.
template <typename Widget = QWidget>
Widget& BoxOf(OrderTicket& ticket, TicketBox box,
              const forms::Caller& caller = forms::Caller::current()) {
    auto* control = qobject_cast<Widget*>(ticket.Box(box));
    if (control == nullptr) {
        forms::NotAvailable(*ticket.form().widget(), TicketBoxName(box), caller);
        err::Raise(err::kNoSuchMember);
    }
    return *control;
}

// Text, Enabled, Visible and focus of a ticket's control.
void SetIn(OrderTicket& ticket, TicketBox box, const QString& text) {
    modules::SetWidgetText(BoxOf(ticket, box), text);
}
QString TextIn(OrderTicket& ticket, TicketBox box) {
    return modules::WidgetText(BoxOf(ticket, box));
}
void EnableIn(OrderTicket& ticket, TicketBox box, bool on) {
    BoxOf(ticket, box).setEnabled(on);
}
void ShowIn(OrderTicket& ticket, TicketBox box, bool on) {
    BoxOf(ticket, box).setVisible(on);
}
void FocusIn(OrderTicket& ticket, TicketBox box) {
    BoxOf(ticket, box).setFocus(Qt::OtherFocusReason);
}

// A ticket asked for comes up whole and in front: left minimised, showing it would bring back
// its title strip alone.
void ShowTicket(forms::FormBase& form) {
    QWidget* frame = form.container();
    if (!frame->isMinimized()) {
        form.Show();
        return;
    }
    frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    form.raiseStep();
}

bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}

// One ticket being filled: its window's controls and the blocks' shared rules.
class Filling {
public:
    explicit Filling(OrderTicket& ticket)
        : ticket_(ticket),
          form_(ticket.form()),
          w_(*form_.widget()),
          c_(OrderEntryContext()),
          d_(OrderEntryDefaults()),
          names_(refdata::MarketDisplayNames()) {}

    // False when the ticket refused the hand-over, before any of it was touched.
    bool Run() {
        // The mode the opener asked for: a focus the window's showing gives the symbol box
        // turns a hand-over mode into "DEFAULT" before the filling ends.
        const QString mode = c_.Mode;
        if (In(mode, {"MARKETDEPTH_ORDERENTRY", "MARKETDEPTH_QUICKENTRY", "STOCKSTT_ORDERENTRY",
                      "STOCKSTT_QUICKENTRY", "ORDBOOK", "INVORDBOOK", "INVORDBOOKRET"}) &&
            !ExchangeInList()) {
            return false;
        }
        if (mode == QStringLiteral("MKTW") &&
            !(ExchangeInList() &&
              KindOffered(vb::Trim(GetInstrumentTypeFromSymbol(c_.Symbol, c_.Series))))) {
            return false;
        }
        // An order of a market whose master failed in a Masters Download: the product list no
        // longer offers its kind, so the ticket cannot show it for a modify.
        if (In(mode, {"ORDBOOK", "INVORDBOOK", "INVORDBOOKRET"}) &&
            !c_.Product.trimmed().isEmpty() && !KindOffered(c_.Product.trimmed())) {
            return false;
        }
        SideStep();
        if (mode == QStringLiteral("DEFAULT")) {
            Default();
        } else if (mode == QStringLiteral("MKTW")) {
            form_.name() == QStringLiteral("frmQOrderEntry") ? MarketWatchQuick() : MarketWatch();
        } else if (mode == QStringLiteral("ODDLOT")) {
            OddLot();
        } else if (mode == QStringLiteral("OPCHAIN_ORDERENTRY")) {
            OptionChainEntry();
        } else if (mode == QStringLiteral("OPCHAIN_QUICKENTRY")) {
            OptionChainQuick();
        } else if (mode == QStringLiteral("STOCKSTT_ORDERENTRY")) {
            StockStatementEntry();
        } else if (mode == QStringLiteral("STOCKSTT_QUICKENTRY")) {
            StockStatementQuick();
        } else if (mode == QStringLiteral("MARKETDEPTH_ORDERENTRY")) {
            DepthEntry();
        } else if (mode == QStringLiteral("MARKETDEPTH_QUICKENTRY")) {
            DepthQuick();
        } else if (mode == QStringLiteral("ORDBOOK") || mode == QStringLiteral("INVORDBOOK")) {
            BookModify(false);
        } else if (mode == QStringLiteral("INVORDBOOKRET")) {
            BookModify(true);
        } else if (mode == QStringLiteral("ODD_ORDBOOK") ||
                   mode == QStringLiteral("ODD_INVORDBOOK")) {
            SpecialBoardModify(c_.PendingQty);
        } else if (mode == QStringLiteral("ODD_INVORDBOOKRET")) {
            SpecialBoardModify(c_.TotalQty);
        }
        InstrumentCaption(mode);
        return true;
    }

private:
    // Controls of the ticket.
    void Set(TicketBox box, const QString& text) { SetIn(ticket_, box, text); }
    // A choice from the entry defaults: none saved yet (a new installation has no defaults
    // file), or one the box's list does not offer (an equity settlement on a commodity
    // contract's depth), leaves the box at its own choice instead of failing the whole opening.
    void Choose(TicketBox box, const QString& text) {
        if (text.isEmpty()) {
            return;
        }
        const auto* list = qobject_cast<forms::VbComboBox*>(ticket_.Box(box));
        if (list != nullptr && list->isDropDownList() &&
            list->findText(text, Qt::MatchFixedString) < 0) {
            return;
        }
        Set(box, text);
    }
    // The order's fill type as its market names it. In edition 4 the books name every order's
    // fill type from the edition's own table, which only the second Rix market's lists use; the
    // other markets list the general names for the same codes, so an NSE order's "GFD" is that
    // market's "DAY". A modify list without the name takes it in place of the entry of the same
    // fill type, or beside the others when none is: the box shows and sends what the order is.
    QString OwnFillTypeName(const QString& bookName) const {
        if (bookName.isEmpty() || !session::IsEdition(Edition::Ulvan) ||
            c_.Exchange == names_.RixSecond) {
            return bookName;
        }
        const int32_t code = mdlEnum::Tables().Edition4FillType.IndexByName(bookName, -1);
        const QString general = code < 0 ? QString() : mdlEnum::GetFillTypeName(code);
        return general.trimmed().isEmpty() ? bookName : general;
    }
    // The defaults' fill type, named as one market lists it ("DAY"), is chosen on a market
    // that lists the same fill type under another name ("GFD"); a fill type this list lacks
    // leaves the box at its own choice.
    void ChooseValidity(const QString& text) {
        auto* box = qobject_cast<forms::VbComboBox*>(ticket_.Box(B::Validity));
        if (text.isEmpty() || box == nullptr || !box->isDropDownList() ||
            box->findText(text, Qt::MatchFixedString) >= 0) {
            Choose(B::Validity, text);
            return;
        }
        const int32_t wanted = mdlEnum::OrderFillTypeIndex(text, session::CurrentEdition());
        for (int i = 0; i < box->count(); ++i) {
            if (mdlEnum::OrderFillTypeIndex(box->itemText(i), session::CurrentEdition()) ==
                wanted) {
                Set(B::Validity, box->itemText(i));
                return;
            }
        }
    }
    void ChooseFillType(const QString& bookName) {
        const QString text = OwnFillTypeName(bookName);
        auto* box = qobject_cast<forms::VbComboBox*>(ticket_.Box(B::Validity));
        if (box == nullptr || !box->isDropDownList() ||
            box->findText(text, Qt::MatchFixedString) >= 0) {
            Set(B::Validity, text);
            return;
        }
        if (text.isEmpty()) {
            return;  // a book row without one: the list keeps its choice
        }
        const int32_t wanted = mdlEnum::OrderFillTypeIndex(text, session::CurrentEdition());
        int at = box->count();
        for (int i = 0; i < box->count(); ++i) {
            if (mdlEnum::OrderFillTypeIndex(box->itemText(i), session::CurrentEdition()) ==
                wanted) {
                at = i;
                box->RemoveItem(i);
                break;
            }
        }
        box->AddItem(text, at);
        Set(B::Validity, text);
    }
    QString Get(TicketBox box) const { return TextIn(ticket_, box); }
    void Enable(TicketBox box, bool on) { EnableIn(ticket_, box, on); }
    void Visible(TicketBox box, bool on) { ShowIn(ticket_, box, on); }
    void Focus(TicketBox box) { FocusIn(ticket_, box); }

    void Show() { ShowTicket(form_); }
    // The end of most blocks: shown, the symbol list hidden, the quantity focused.
    void ShowForQuantity() {
        Show();
        Visible(B::SymbolList, false);
        Focus(B::Quantity);
    }

    void SideStep() {
        if (c_.Side == QStringLiteral("BUY")) {
            ticket_.SetasBuy();
        } else if (c_.Side == QStringLiteral("SELL")) {
            ticket_.SetasSell();
            // The board order hosts have no short-sell box; for them the mode goes on.
            if (!session::IsEdition(Edition::Ulvan) && ticket_.Box(B::ShortSell) != nullptr) {
                Enable(B::ShortSell, true);
            }
        } else if (c_.Side == QStringLiteral("SELL SHORT")) {
            ticket_.SetasSell();
            BoxOf<forms::VbCheckBox>(ticket_, B::ShortSell).setValue(1);
            Enable(B::ShortSell, false);
        }
    }

    // A watch row, a depth, the stock statement or a book hands over its own exchange; a ticket
    // whose exchange list lacks it is not filled with another exchange, nor does the choice fail.
    bool ExchangeInList() { return TicketTakesExchange(ticket_, c_.Exchange); }
    // The kind (a watch row's, a book order's) on its exchange as the product list offers it
    // now: a master that failed in a Masters Download switches its market off for the session
    // (equity of both exchanges), while the exchange list, filled at log-on, still names the
    // exchange.
    bool KindOffered(const QString& kind) {
        const auto* exchanges = qobject_cast<forms::VbComboBox*>(ticket_.Box(TicketBox::Exchange));
        const auto* box = qobject_cast<forms::VbComboBox*>(ticket_.Box(TicketBox::Product));
        // As for the exchange: a ticket no log-on has set up refuses nothing.
        if (exchanges == nullptr || exchanges->count() == 0 || box == nullptr ||
            !box->isDropDownList() ||
            mdlGenericCodes::ProductChoices(c_.Exchange)
                .entries.contains(kind, Qt::CaseInsensitive)) {
            return true;
        }
        prompt::MsgBox(mdlGenericCodes::NotInSegmentsText(c_.Exchange), prompt::vbInformation);
        return false;
    }

    static QString Left(const QString& text, int n) { return text.left(n); }
    bool DeliveryOrCarry() const {
        return d_.DefaultSegment == kDelivery || d_.DefaultSegment == kCarryForward;
    }

    // Rule A; rule B gives the edition-4 window the default segment itself in the last case.
    QString Segment(const QString& type, bool ruleB) const {
        const QString head = Left(vb::Trim(type), 3);
        if (head == QStringLiteral("FUT")) {
            return DeliveryOrCarry() ? kCarryForward : kIntraday;
        }
        if (head == QStringLiteral("OPT")) {
            return kCarryForward;
        }
        if (DeliveryOrCarry()) {
            return kDelivery;
        }
        return ruleB && session::IsEdition(Edition::Ulvan) ? d_.DefaultSegment : kIntraday;
    }

    // The validity by the exchange box; empty for the exchanges the block decides itself.
    QString CommonValidity(const QString& exchange) const {
        const QString& v = d_.DefaultValidity;
        if (exchange == names_.BseEquity) {
            return In(v, {"GTD", "GTC"}) ? kDay : v;
        }
        if (exchange == names_.Mcx || exchange == names_.NseFo || exchange == names_.NseEquity) {
            return In(v, {"GTS", "GTD", "GTC"}) ? kDay : v;
        }
        return {};
    }
    bool IsCommonExchange(const QString& exchange) const {
        return exchange == names_.BseEquity || exchange == names_.Mcx || exchange == names_.NseFo ||
               exchange == names_.NseEquity;
    }

    // The investor box as this session has it: an investor's own ID, locked; else open, with
    // the dealer's text.
    void SessionInvestor(const QString& dealerText) {
        if (QLineEdit* box = ticket_.InvestorBox()) {
            if (session::Session().InvestorLogin) {
                box->setText(session::Session().OwnInvestorId);
                box->setEnabled(false);
            } else {
                box->setEnabled(true);
                box->setText(dealerText);
            }
        }
    }
    void InvestorStep() {
        SessionInvestor(d_.RetainAccountCode == 1 || d_.RetainOfficeId == 1 ? c_.RetainedAccount
                                                                            : QString());
        if (ticket_.Box(B::InvestorList) != nullptr) {
            Visible(B::InvestorList, false);
        }
    }

    QString ProductP() const {
        return vb::Trim(c_.Series).isEmpty() ? Left(c_.Symbol, 6) : kEquity;
    }
    QString ProductQ() const {
        return In(Left(vb::Trim(c_.Series), 3), {"FUT", "OPT"}) ? Left(c_.Symbol, 6) : kEquity;
    }

    // In the instrument's decimals (four for currency contracts), as the box shows a price. The
    // symbol tells a contract's own type where the opener's product does not (a depth captioned
    // "EQUITY" hands over a currency future).
    QString Price() const {
        if (c_.Price == 0) {
            return modules::NumberText(c_.Price);
        }
        const QString fromSymbol = GetInstrumentTypeFromSymbol(c_.Symbol, c_.Series);
        const QString type = vb::Trim(c_.Product).isEmpty() ? fromSymbol : c_.Product;
        const bool four = mdlGenericCodes::GetDecimalPlaces(type) == 4 ||
                          mdlGenericCodes::GetDecimalPlaces(fromSymbol) == 4;
        return mdlGenericCodes::FormatPrice(modules::NumberText(c_.Price), four ? 1 : 0);
    }

    void Default() {
        Show();
        if (!session::IsEdition(Edition::Ulvan)) {
            Focus(B::Exchange);
        }
        Set(B::Symbol, {});
        Set(B::Price, {});
        Set(B::Quantity, {});
        ticket_.SetDefaultsToForm();
        if (form_.Visible()) {
            form_.raiseStep();
            w_.setFocus(Qt::OtherFocusReason);
        }
    }

    void NewSymbol() {
        Set(B::Symbol, {});
        Set(B::Symbol, c_.Symbol);
    }

    void MarketWatchQuick() {
        ticket_.SetDefaultsToForm();
        NewSymbol();
        Set(B::BoardLabel, mdlGenericCodes::GetBoardCode(c_.Board));
        const QString product = GetInstrumentTypeFromSymbol(c_.Symbol, c_.Series);
        if (Left(product, 6) == kEquity) {
            if (d_.RetainEquityQty == 1) {
                const int32_t qty =
                    c_.RetainedEquityQty >= 1 ? c_.RetainedEquityQty : d_.EquityOrderQty;
                Set(B::Quantity, QString::number(qty));
            }
        } else {
            // The lot of what the window shows before its exchange and product boxes change.
            const int64_t qty = int64_t{d_.DerivativeLots} * ticket_.GetLot();
            if (qty > std::numeric_limits<int32_t>::max() ||
                qty < std::numeric_limits<int32_t>::min()) {
                err::Raise(err::kOverflow);
            }
            Set(B::Quantity, QString::number(qty));
        }
        Set(B::Exchange, c_.Exchange);
        Set(B::Product, product);
        Enable(B::Price, true);
        Set(B::Price, Price());
        Choose(B::Segment, Segment(product, false));
        ShowForQuantity();
    }

    void MarketWatch() {
        ticket_.SetDefaultsToForm();
        NewSymbol();
        Set(B::BoardLabel, mdlGenericCodes::GetBoardCode(c_.Board));
        const QString product = GetInstrumentTypeFromSymbol(c_.Symbol, c_.Series);
        Set(B::Exchange, c_.Exchange);
        Set(B::Product, vb::Trim(product));
        Choose(B::OrderType, d_.DefaultOrderType);
        Choose(B::Segment, Segment(product, true));
        const QString exchange = Get(B::Exchange);
        QString validity;
        if (IsCommonExchange(exchange)) {
            validity = CommonValidity(exchange);
        } else if (In(d_.DefaultOrderType, {"LMT", "STPLMT"})) {
            d_.DefaultOrderType == QStringLiteral("LMT") ? ticket_.UpdateFilltype(c_.Board)
                                                         : ticket_.UpdateSTPLMTFilltype(c_.Board);
            validity = c_.Board == QStringLiteral("Spot") || d_.DefaultValidity.isEmpty()
                           ? kGfd
                           : d_.DefaultValidity;
        } else {
            validity = d_.DefaultValidity;
        }
        ChooseValidity(validity);
        Set(B::Price, Price());
        if (d_.MarketOrderDefault) {
            Set(B::Price, {});
            Enable(B::Price, false);
        } else {
            Enable(B::Price, true);
        }
        ShowForQuantity();
    }

    void OddLot() {
        ticket_.SetDefaultsToForm();
        NewSymbol();
        Set(B::Price, Price());
        if (d_.MarketOrderDefault) {
            Set(B::Price, {});
        } else {
            Enable(B::Price, true);
        }
        ShowForQuantity();
    }

    void OptionChainEntry() {
        mdlEnum::FillOrderTypeCombo(BoxOf<forms::VbComboBox>(ticket_, B::OrderType));
        Set(B::OrderType, QStringLiteral("LMT"));
        Set(B::Symbol, c_.Symbol);
        const QString product = ProductP();
        Set(B::Exchange, c_.Exchange);
        Set(B::Price, Price());
        Set(B::Product, product);
        Enable(B::PriceCaption, true);
        Enable(B::Price, true);
        ShowForQuantity();
    }

    void OptionChainQuick() {
        Set(B::Symbol, c_.Symbol);
        const QString product = ProductP();
        Set(B::Exchange, c_.Exchange);
        Set(B::Product, product);
        Set(B::Price, Price());
        ShowForQuantity();
    }

    void StockStatementFields() {
        Set(B::Symbol, c_.Symbol);
        Set(B::Exchange, c_.Exchange);
        Set(B::Product, kEquity);
        Set(B::Segment, kDelivery);
        StockStatementInvestor();
    }
    // The statement's investor, in a box set up for this session: a box an earlier investor's
    // session locked to his own ID would offer his account for this holding.
    void StockStatementInvestor() { SessionInvestor(c_.InvestorId); }

    void StockStatementEntry() {
        Set(B::OrderType, QStringLiteral("LMT"));
        StockStatementFields();
        const QString exchange = Get(B::Exchange);
        QString validity = kGfd;
        if (IsCommonExchange(exchange)) {
            validity = CommonValidity(exchange);
        } else if (d_.DefaultOrderType == QStringLiteral("LMT")) {
            ticket_.UpdateFilltype(c_.Board);
            validity =
                c_.Board.isEmpty() || d_.DefaultValidity.isEmpty() ? kGfd : d_.DefaultValidity;
        } else if (d_.DefaultOrderType == QStringLiteral("STPLMT")) {
            ticket_.UpdateFilltype(c_.Board);
        }
        ChooseValidity(validity);
        Enable(B::PriceCaption, true);
        Enable(B::Price, true);
        Show();
        Visible(B::SymbolList, false);
        Set(B::Quantity, QString::number(c_.TotalQty));
        Focus(B::Price);
        if (session::IsEdition(Edition::Ulvan)) {
            Visible(B::IdBrowser, false);
        }
        Visible(B::InvestorList, false);
    }

    void StockStatementQuick() {
        StockStatementFields();
        Show();
        // Showing puts the quick entry's prompt text back into an open investor box.
        StockStatementInvestor();
        // The second Rix market sends the order on the holding's board.
        if (!c_.Board.isEmpty()) {
            Set(B::BoardLabel, c_.Board);
        }
        Visible(B::SymbolList, false);
        Set(B::Quantity, QString::number(c_.TotalQty));
        Focus(B::Price);
    }

    void DepthEntry() {
        InvestorStep();
        // The board label of the order-entry window, whatever ticket was passed.
        modules::Entry().ShowEntryBoard(c_.Board);
        Set(B::OrderType, QStringLiteral("LMT"));
        Set(B::Symbol, c_.Symbol);
        Set(B::Exchange, c_.Exchange);
        const QString product = ProductQ();
        Choose(B::Segment, Segment(product, false));
        const QString exchange = Get(B::Exchange);
        const QString& v = d_.DefaultValidity;
        const bool longLived = In(v, {"GTD", "GTC"});
        QString validity = v;
        if (exchange == names_.BseEquity || exchange == names_.RixFirst) {
            validity = longLived ? kDay : v;
        } else if (exchange == names_.RixSecond) {
            validity = !longLived || c_.Board == QStringLiteral("SP") ? kGfd : v;
        } else if (exchange == names_.Mcx || exchange == names_.NseFo ||
                   exchange == names_.NseEquity) {
            validity = In(v, {"GTS", "GTD", "GTC"}) ? kDay : v;
        }
        ChooseValidity(validity);
        Enable(B::PriceCaption, true);
        Enable(B::Price, true);
        Set(B::Price, Price());
        Show();
        Visible(B::SymbolList, false);
        if (session::IsEdition(Edition::Ulvan)) {
            Visible(B::IdBrowser, false);
        }
        Focus(B::Quantity);
    }

    void DepthQuick() {
        InvestorStep();
        Set(B::BoardLabel, c_.Board);
        Set(B::Symbol, c_.Symbol);
        Set(B::Exchange, c_.Exchange);
        Set(B::Price, modules::NumberText(vb::CDbl(Price())));
        Set(B::Product, c_.Product);
        Choose(B::Segment, Segment(c_.Product, false));
        // The level's own quantity, as the depth and the quick depth hand it over; the box's
        // first focus of the session then keeps it instead of putting the default in.
        if (c_.DepthQuantityPending) {
            Set(B::Quantity, QString::number(c_.DepthQuantity));
            ticket_.SetEditQtyFlag(true);
        }
        ShowForQuantity();
    }

    // The date picker takes the order's validity date for "GTD" and "GTC" orders.
    void ValidityDateStep(OrderTicket& ticket) {
        if (!In(c_.Validity, {"GTD", "GTC"})) {
            return;
        }
        const QString text = modStrings::DispDate(vb::CLng(QStringView(c_.ValidityDate)));
        const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid()) {
            err::Raise(err::kTypeMismatch);
        }
        BoxOf<QDateEdit>(ticket, B::ValidityDate).setDate(date);
    }

    // Edition 4: the ticket opened for an instrument is captioned with its name and board.
    void InstrumentCaption(const QString& mode) {
        if (!session::IsEdition(Edition::Ulvan) ||
            form_.name() != QStringLiteral("frmEQOrderEntry")) {
            return;
        }
        QString board;
        if (mode == QStringLiteral("MKTW")) {
            board = mdlGenericCodes::GetBoardCode(c_.Board);
        } else if (mode == QStringLiteral("STOCKSTT_ORDERENTRY")) {
            board = QStringLiteral("NR");
        } else if (In(mode, {"MARKETDEPTH_ORDERENTRY", "ORDBOOK", "INVORDBOOK", "INVORDBOOKRET"})) {
            board = c_.Board;
        } else {
            return;
        }
        const QString caption = ticket_.CaptionFor(c_.Symbol, board);
        if (!caption.isEmpty()) {
            form_.setCaption(caption);
        }
    }

    void Edition4Caption(forms::FormBase& form) {
        form.setCaption(QStringLiteral("Pelk Order Entry - ") + c_.Symbol);
    }

    // "ORDBOOK", "INVORDBOOK" and (returned) "INVORDBOOKRET" on the order-entry window.
    void BookModify(bool returned) {
        ticket_.ClearFields();
        Set(B::Exchange, c_.Exchange);
        Set(B::Product, c_.Product);
        Set(B::OrderType, c_.OrderType);
        Set(B::Segment, c_.SettlementType);
        Set(B::Symbol, {});
        Set(B::Price, {});
        Set(B::Quantity, {});
        Set(B::Symbol, c_.Symbol);
        if (returned) {
            Set(B::Quantity, QString::number(c_.TotalQty));
            Set(B::DisclosedQuantity,
                QString::number(c_.Validity == QStringLiteral("MFL") ? c_.MinQty
                                                                     : c_.DisclosedQty));
        } else {
            Set(B::Quantity, QString::number(c_.PendingQty));
            Set(B::DisclosedQuantity, QString::number(c_.DisclosedQty));
        }
        if (c_.OrderType == QStringLiteral("LMT")) {
            ticket_.UpdateFilltype(c_.Board);
        } else if (c_.OrderType == QStringLiteral("STPLMT")) {
            ticket_.UpdateSTPLMTFilltype(c_.Board);
        } else if (c_.OrderType == QStringLiteral("STPMKT") && !returned) {
            Set(B::DisclosedQuantity, QString::number(c_.MinQty));
        }
        if (!In(c_.OrderType, {"MKT", "STPMKT"})) {
            Set(B::Price, Price());
        }
        ChooseFillType(vb::Trim(c_.Validity));
        ValidityDateStep(ticket_);
        if (QLineEdit* box = ticket_.InvestorBox()) {
            box->setText(c_.InvestorId);
        }
        if (c_.OrderType != QStringLiteral("LMT")) {
            Set(B::TriggerPrice, modules::NumberText(c_.TriggerPrice));
        }
        Set(B::ProtectPercent, modules::NumberText(c_.ProtectPercent));
        Visible(B::InvestorList, false);
        Visible(B::SymbolList, false);
        ticket_.EnableOrdModifyControls(c_.Exchange);
        Show();
        Focus(B::Quantity);
        Set(B::BoardLabel, c_.Board);
        if (session::IsEdition(Edition::Ulvan)) {
            Edition4Caption(form_);
            Visible(B::IdBrowser, false);
        }
    }

    // The special-board modes, on the special-board window whatever ticket was passed.
    void SpecialBoardModify(int32_t quantity) {
        OrderTicket* board = modules::Entry().Ticket(true);
        if (board == nullptr) {
            return;
        }
        forms::FormBase& form = board->form();
        const auto set = [&](TicketBox box, const QString& text) { SetIn(*board, box, text); };
        const auto get = [&](TicketBox box) { return TextIn(*board, box); };
        const auto enable = [&](TicketBox box, bool on) { EnableIn(*board, box, on); };
        for (const TicketBox box : {B::Symbol, B::Price, B::Quantity}) {
            set(box, {});
        }
        set(B::SpecialBoard, mdlGenericCodes::GetBoardName(c_.Board));
        enable(B::SpecialBoard, false);
        set(B::Side, c_.Side);
        enable(B::Side, false);
        enable(B::Symbol, false);
        if (!In(c_.OrderType, {"MKT", "STPMKT"})) {
            set(B::Price, Price());
        }
        set(B::Validity, vb::Trim(c_.Validity));
        ValidityDateStep(*board);
        QLineEdit* investor = board->InvestorBox();
        if (investor != nullptr) {
            investor->setText(c_.InvestorId);
        }
        ShowIn(*board, B::InvestorList, false);
        ShowIn(*board, B::SymbolList, false);
        const QString boardShown = get(B::SpecialBoard);
        enable(B::Validity, boardShown != QStringLiteral("AUCTION"));
        if (boardShown == QStringLiteral("FOREIGN")) {
            const QString custodian = vb::Trim(c_.Custodian);
            if (!custodian.isEmpty()) {
                BoxOf<forms::VbCheckBox>(*board, B::ForeignClient).setValue(1);
                set(B::Custodian, custodian);
            }
            enable(B::ForeignClient, false);
            enable(B::Custodian, false);
        }
        enable(B::ValidityDate, get(B::Validity) == QStringLiteral("GTD"));
        modules::Entry().HidePreviewQuantityRows();
        board->EnableOrdModifyControls(c_.Exchange);
        ShowTicket(form);
        set(B::Symbol, c_.Symbol);
        // The symbol's change looks it up in the list's rows: no list under the locked box.
        ShowIn(*board, B::SymbolList, false);
        set(B::Quantity, QString::number(quantity));
        FocusIn(*board, B::Quantity);
        if (session::Session().InvestorLogin && investor != nullptr) {
            investor->setEnabled(false);
        }
        if (session::IsEdition(Edition::Ulvan)) {
            Edition4Caption(form);
        }
    }

    OrderTicket& ticket_;
    forms::FormBase& form_;
    QWidget& w_;
    const OrderEntryContextRecord& c_;
    const OrderEntryDefaultsRecord& d_;
    const refdata::DisplayNameSet& names_;
};

}  // namespace

bool TicketTakesExchange(OrderTicket& ticket, const QString& exchange) {
    const auto* box = qobject_cast<forms::VbComboBox*>(ticket.Box(TicketBox::Exchange));
    // A list not filled yet (no log-on has set the ticket up) refuses nothing.
    if (box == nullptr || !box->isDropDownList() || box->count() == 0 ||
        box->findText(exchange, Qt::MatchFixedString) >= 0) {
        return true;
    }
    prompt::MsgBox(mdlGenericCodes::NotInSegmentsText(exchange), prompt::vbInformation);
    return false;
}

bool ApplyOrderEntryDefaults(OrderTicket& ticket) {
    bool taken = true;
    err::Guard(QStringLiteral("mdlmain.Order Entry Default Settings::") +
                   OrderEntryDefaults().DefaultValidity,
               [&] { taken = Filling(ticket).Run(); });
    return taken;
}

}  // namespace mdlMain
