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
#include "shell/modules/mdlMain.h"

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

bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}

// One ticket being filled: its window's controls by name and the blocks' shared rules.
class Filling {
public:
    explicit Filling(OrderTicket& ticket)
        : ticket_(ticket),
          form_(ticket.form()),
          w_(*form_.widget()),
          c_(OrderEntryContext()),
          d_(OrderEntryDefaults()),
          names_(refdata::MarketDisplayNames()) {}

    void Run() {
        const QString& mode = c_.Mode;
        if (In(mode, {"MARKETDEPTH_ORDERENTRY", "MARKETDEPTH_QUICKENTRY", "STOCKSTT_ORDERENTRY",
                      "STOCKSTT_QUICKENTRY", "ORDBOOK", "INVORDBOOK", "INVORDBOOKRET"}) &&
            !ExchangeInList()) {
            return;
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
        InstrumentCaption();
    }

private:
    // Controls of the ticket.
    void Set(const char* name, const QString& text) { modules::SetText(w_, Name(name), text); }
    // A choice from the entry defaults: none saved yet (a new installation has no defaults
    // file) leaves the box at its own choice instead of failing the whole opening.
    void Choose(const char* name, const QString& text) {
        if (!text.isEmpty()) {
            Set(name, text);
        }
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
    void ChooseFillType(const QString& bookName) {
        const QString text = OwnFillTypeName(bookName);
        auto* box = w_.findChild<forms::VbComboBox*>(Name("cmbfilltype"));
        if (box == nullptr || !box->isDropDownList() ||
            box->findText(text, Qt::MatchFixedString) >= 0) {
            Set("cmbfilltype", text);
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
        Set("cmbfilltype", text);
    }
    QString Get(const char* name) const { return modules::TextOf(w_, Name(name)); }
    void Enable(const char* name, bool on) { modules::SetEnabled(w_, Name(name), on); }
    void Visible(const char* name, bool on) { modules::SetVisible(w_, Name(name), on); }
    void Focus(const char* name) { modules::FocusControl(w_, Name(name)); }
    static QString Name(const char* name) { return QString::fromLatin1(name); }

    void Show() { form_.Show(); }
    // The end of most blocks: shown, the symbol list hidden, the quantity focused.
    void ShowForQuantity() {
        Show();
        Visible("lstDisp", false);
        Focus("edtQty");
    }

    void SideStep() {
        if (c_.Side == QStringLiteral("BUY")) {
            ticket_.SetasBuy();
        } else if (c_.Side == QStringLiteral("SELL")) {
            ticket_.SetasSell();
            // The board order hosts have no short-sell box; for them the mode goes on.
            if (!session::IsEdition(Edition::Ulvan) &&
                w_.findChild<QWidget*>(Name("chkShortSell")) != nullptr) {
                Enable("chkShortSell", true);
            }
        } else if (c_.Side == QStringLiteral("SELL SHORT")) {
            ticket_.SetasSell();
            forms::Control<forms::VbCheckBox>(w_, Name("chkShortSell")).setValue(1);
            Enable("chkShortSell", false);
        }
    }

    // A depth, the stock statement or a book hands over its own exchange; a ticket whose
    // exchange list lacks it is not filled with another exchange, nor does the choice fail.
    bool ExchangeInList() { return TicketTakesExchange(ticket_, c_.Exchange); }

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

    void InvestorStep() {
        if (QLineEdit* box = ticket_.InvestorBox()) {
            if (session::Session().InvestorLogin) {
                box->setText(session::Session().OwnInvestorId);
                box->setEnabled(false);
            } else {
                box->setEnabled(true);
                box->setText(d_.RetainAccountCode == 1 || d_.RetainOfficeId == 1
                                 ? c_.RetainedAccount
                                 : QString());
            }
        }
        if (forms::FindControl<QWidget>(w_, Name("lstInvID")) != nullptr) {
            Visible("lstInvID", false);
        }
    }

    QString ProductP() const {
        return vb::Trim(c_.Series).isEmpty() ? Left(c_.Symbol, 6) : kEquity;
    }
    QString ProductQ() const {
        return In(Left(vb::Trim(c_.Series), 3), {"FUT", "OPT"}) ? Left(c_.Symbol, 6) : kEquity;
    }

    // In the instrument's decimals (four for currency contracts), as the box shows a price.
    QString Price() const {
        if (c_.Price == 0) {
            return modules::NumberText(c_.Price);
        }
        const QString type = vb::Trim(c_.Product).isEmpty()
                                 ? GetInstrumentTypeFromSymbol(c_.Symbol, c_.Series)
                                 : c_.Product;
        return mdlGenericCodes::FormatPrice(modules::NumberText(c_.Price),
                                            mdlGenericCodes::GetDecimalPlaces(type) == 4 ? 1 : 0);
    }

    void Default() {
        Show();
        if (!session::IsEdition(Edition::Ulvan)) {
            Focus("cmbexcode");
        }
        Set("edtSymbol", {});
        Set("edtprice", {});
        Set("edtQty", {});
        ticket_.SetDefaultsToForm();
        if (form_.Visible()) {
            form_.raiseStep();
            w_.setFocus(Qt::OtherFocusReason);
        }
    }

    void NewSymbol() {
        Set("edtSymbol", {});
        Set("edtSymbol", c_.Symbol);
    }

    void MarketWatchQuick() {
        ticket_.SetDefaultsToForm();
        NewSymbol();
        Set("lbltxtBoard", mdlGenericCodes::GetBoardCode(c_.Board));
        const QString product = GetInstrumentTypeFromSymbol(c_.Symbol, c_.Series);
        if (Left(product, 6) == kEquity) {
            if (d_.RetainEquityQty == 1) {
                const int32_t qty =
                    c_.RetainedEquityQty >= 1 ? c_.RetainedEquityQty : d_.EquityOrderQty;
                Set("edtQty", QString::number(qty));
            }
        } else {
            // The lot of what the window shows before its exchange and product boxes change.
            const int64_t qty = int64_t{d_.DerivativeLots} * ticket_.GetLot();
            if (qty > std::numeric_limits<int32_t>::max() ||
                qty < std::numeric_limits<int32_t>::min()) {
                err::Raise(err::kOverflow);
            }
            Set("edtQty", QString::number(qty));
        }
        Set("cmbexcode", c_.Exchange);
        Set("cmbProduct", product);
        Enable("edtprice", true);
        Set("edtprice", Price());
        Choose("cmbsettype", Segment(product, false));
        ShowForQuantity();
    }

    void MarketWatch() {
        ticket_.SetDefaultsToForm();
        NewSymbol();
        Set("lbltxtBoard", mdlGenericCodes::GetBoardCode(c_.Board));
        const QString product = GetInstrumentTypeFromSymbol(c_.Symbol, c_.Series);
        Set("cmbexcode", c_.Exchange);
        Set("cmbProduct", vb::Trim(product));
        Choose("cmbmtype", d_.DefaultOrderType);
        Choose("cmbsettype", Segment(product, true));
        const QString exchange = Get("cmbexcode");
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
        Choose("cmbfilltype", validity);
        Set("edtprice", Price());
        if (d_.MarketOrderDefault) {
            Set("edtprice", {});
            Enable("edtprice", false);
        } else {
            Enable("edtprice", true);
        }
        ShowForQuantity();
    }

    void OddLot() {
        ticket_.SetDefaultsToForm();
        NewSymbol();
        Set("edtprice", Price());
        if (d_.MarketOrderDefault) {
            Set("edtprice", {});
        } else {
            Enable("edtprice", true);
        }
        ShowForQuantity();
    }

    void OptionChainEntry() {
        mdlEnum::FillOrderTypeCombo(forms::Control<forms::VbComboBox>(w_, Name("cmbmtype")));
        Set("cmbmtype", QStringLiteral("LMT"));
        Set("edtSymbol", c_.Symbol);
        const QString product = ProductP();
        Set("cmbexcode", c_.Exchange);
        Set("edtprice", Price());
        Set("cmbProduct", product);
        Enable("lblPrice", true);
        Enable("edtprice", true);
        ShowForQuantity();
    }

    void OptionChainQuick() {
        Set("edtSymbol", c_.Symbol);
        const QString product = ProductP();
        Set("cmbexcode", c_.Exchange);
        Set("cmbProduct", product);
        Set("edtprice", Price());
        ShowForQuantity();
    }

    void StockStatementFields() {
        Set("edtSymbol", c_.Symbol);
        Set("cmbexcode", c_.Exchange);
        Set("cmbProduct", kEquity);
        Set("cmbsettype", kDelivery);
        StockStatementInvestor();
    }
    void StockStatementInvestor() {
        if (QLineEdit* box = ticket_.InvestorBox(); box != nullptr && box->isEnabled()) {
            box->setText(c_.InvestorId);
        }
    }

    void StockStatementEntry() {
        Set("cmbmtype", QStringLiteral("LMT"));
        StockStatementFields();
        const QString exchange = Get("cmbexcode");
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
        Set("cmbfilltype", validity);
        Enable("lblPrice", true);
        Enable("edtprice", true);
        Show();
        Visible("lstDisp", false);
        Set("edtQty", QString::number(c_.TotalQty));
        Focus("edtprice");
        if (session::IsEdition(Edition::Ulvan)) {
            Visible("cmdIdBrowser", false);
        }
        Visible("lstInvID", false);
    }

    void StockStatementQuick() {
        StockStatementFields();
        Show();
        // Showing puts the quick entry's prompt text back into an open investor box.
        StockStatementInvestor();
        Visible("lstDisp", false);
        Set("edtQty", QString::number(c_.TotalQty));
        Focus("edtprice");
    }

    void DepthEntry() {
        InvestorStep();
        // The board label of the order-entry window, whatever ticket was passed.
        modules::Entry().ShowEntryBoard(c_.Board);
        Set("cmbmtype", QStringLiteral("LMT"));
        Set("edtSymbol", c_.Symbol);
        Set("cmbexcode", c_.Exchange);
        const QString product = ProductQ();
        Choose("cmbsettype", Segment(product, false));
        const QString exchange = Get("cmbexcode");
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
        Choose("cmbfilltype", validity);
        Enable("lblPrice", true);
        Enable("edtprice", true);
        Set("edtprice", Price());
        Show();
        Visible("lstDisp", false);
        if (session::IsEdition(Edition::Ulvan)) {
            Visible("cmdIdBrowser", false);
        }
        Focus("edtQty");
    }

    void DepthQuick() {
        InvestorStep();
        Set("lbltxtBoard", c_.Board);
        Set("edtSymbol", c_.Symbol);
        Set("cmbexcode", c_.Exchange);
        Set("edtprice", modules::NumberText(vb::CDbl(Price())));
        Set("cmbProduct", c_.Product);
        Choose("cmbsettype", Segment(c_.Product, false));
        // The level's own quantity, as the depth and the quick depth hand it over; the box's
        // first focus of the session then keeps it instead of putting the default in.
        if (c_.DepthQuantityPending) {
            Set("edtQty", QString::number(c_.DepthQuantity));
            ticket_.SetEditQtyFlag(true);
        }
        ShowForQuantity();
    }

    // The date picker takes the order's validity date for "GTD" and "GTC" orders.
    void ValidityDateStep(QWidget& owner) {
        if (!In(c_.Validity, {"GTD", "GTC"})) {
            return;
        }
        const QString text = modStrings::DispDate(vb::CLng(QStringView(c_.ValidityDate)));
        const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid()) {
            err::Raise(err::kTypeMismatch);
        }
        forms::Control<QDateEdit>(owner, Name("ExpDT")).setDate(date);
    }

    // Edition 4: the ticket opened for an instrument is captioned with its name and board.
    void InstrumentCaption() {
        const QString& mode = c_.Mode;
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
        Set("cmbexcode", c_.Exchange);
        Set("cmbProduct", c_.Product);
        Set("cmbmtype", c_.OrderType);
        Set("cmbsettype", c_.SettlementType);
        Set("edtSymbol", {});
        Set("edtprice", {});
        Set("edtQty", {});
        Set("edtSymbol", c_.Symbol);
        if (returned) {
            Set("edtQty", QString::number(c_.TotalQty));
            Set("edtdqty", QString::number(c_.Validity == QStringLiteral("MFL") ? c_.MinQty
                                                                                : c_.DisclosedQty));
        } else {
            Set("edtQty", QString::number(c_.PendingQty));
            Set("edtdqty", QString::number(c_.DisclosedQty));
        }
        if (c_.OrderType == QStringLiteral("LMT")) {
            ticket_.UpdateFilltype(c_.Board);
        } else if (c_.OrderType == QStringLiteral("STPLMT")) {
            ticket_.UpdateSTPLMTFilltype(c_.Board);
        } else if (c_.OrderType == QStringLiteral("STPMKT") && !returned) {
            Set("edtdqty", QString::number(c_.MinQty));
        }
        if (!In(c_.OrderType, {"MKT", "STPMKT"})) {
            Set("edtprice", Price());
        }
        ChooseFillType(vb::Trim(c_.Validity));
        ValidityDateStep(w_);
        if (QLineEdit* box = ticket_.InvestorBox()) {
            box->setText(c_.InvestorId);
        }
        if (c_.OrderType != QStringLiteral("LMT")) {
            Set("edtTriggerPrice", modules::NumberText(c_.TriggerPrice));
        }
        Set("edtPercen", modules::NumberText(c_.ProtectPercent));
        Visible("lstInvID", false);
        Visible("lstDisp", false);
        ticket_.EnableOrdModifyControls(c_.Exchange);
        Show();
        Focus("edtQty");
        Set("lbltxtBoard", c_.Board);
        if (session::IsEdition(Edition::Ulvan)) {
            Edition4Caption(form_);
            Visible("cmdIdBrowser", false);
        }
    }

    // The special-board modes, on the special-board window whatever ticket was passed.
    void SpecialBoardModify(int32_t quantity) {
        OrderTicket* board = modules::Entry().Ticket(true);
        if (board == nullptr) {
            return;
        }
        forms::FormBase& form = board->form();
        QWidget& w = *form.widget();
        const auto set = [&](const char* name, const QString& text) {
            modules::SetText(w, Name(name), text);
        };
        const auto get = [&](const char* name) { return modules::TextOf(w, Name(name)); };
        const auto enable = [&](const char* name, bool on) {
            modules::SetEnabled(w, Name(name), on);
        };
        for (const char* box : {"edtSymbol", "edtprice", "edtQty"}) {
            set(box, {});
        }
        set("cmbBoard", mdlGenericCodes::GetBoardName(c_.Board));
        enable("cmbBoard", false);
        set("cmbVerb", c_.Side);
        enable("cmbVerb", false);
        enable("edtSymbol", false);
        if (!In(c_.OrderType, {"MKT", "STPMKT"})) {
            set("edtprice", Price());
        }
        set("cmbfilltype", vb::Trim(c_.Validity));
        ValidityDateStep(w);
        QLineEdit* investor = board->InvestorBox();
        if (investor != nullptr) {
            investor->setText(c_.InvestorId);
        }
        modules::SetVisible(w, Name("lstInvID"), false);
        modules::SetVisible(w, Name("lstDisp"), false);
        const QString boardShown = get("cmbBoard");
        enable("cmbfilltype", boardShown != QStringLiteral("AUCTION"));
        if (boardShown == QStringLiteral("FOREIGN")) {
            const QString custodian = vb::Trim(c_.Custodian);
            if (!custodian.isEmpty()) {
                forms::Control<forms::VbCheckBox>(w, Name("chkForeignclient")).setValue(1);
                set("CmbCustodianList", custodian);
            }
            enable("chkForeignclient", false);
            enable("CmbCustodianList", false);
        }
        enable("ExpDT", get("cmbfilltype") == QStringLiteral("GTD"));
        modules::Entry().HidePreviewQuantityRows();
        board->EnableOrdModifyControls(c_.Exchange);
        form.Show();
        set("edtSymbol", c_.Symbol);
        set("edtQty", QString::number(quantity));
        modules::FocusControl(w, Name("edtQty"));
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
    const auto* box =
        ticket.form().widget()->findChild<forms::VbComboBox*>(QStringLiteral("cmbexcode"));
    // A list not filled yet (no log-on has set the ticket up) refuses nothing.
    if (box == nullptr || !box->isDropDownList() || box->count() == 0 ||
        box->findText(exchange, Qt::MatchFixedString) >= 0) {
        return true;
    }
    prompt::MsgBox(mdlGenericCodes::NotInSegmentsText(exchange), prompt::vbInformation);
    return false;
}

void ApplyOrderEntryDefaults(OrderTicket& ticket) {
    err::Guard(QStringLiteral("mdlmain.Order Entry Default Settings::") +
                   OrderEntryDefaults().DefaultValidity,
               [&] { Filling(ticket).Run(); });
}

}  // namespace mdlMain

namespace pelkui_shell_modules {

// The tickets' controls the filling above sets by name: the order-entry window's for a book's
// modification, the special-board window's for a special-board order's.
void DeclareTicketNames() {
    const auto names = [](std::initializer_list<const char*> list) {
        QStringList out;
        for (const char* name : list) {
            out << QString::fromLatin1(name);
        }
        return out;
    };
    modules::DeclareNames(
        modules::MemberKind::Control, QStringLiteral("mdlMain.BookModify"),
        QStringLiteral("frmEQOrderEntry"),
        names({"cmbexcode", "cmbProduct", "cmbmtype", "cmbsettype", "edtSymbol", "edtprice",
               "edtQty", "edtdqty", "cmbfilltype", "ExpDT", "edtTriggerPrice", "edtPercen",
               "lstInvID", "lstDisp", "lbltxtBoard", "cmdIdBrowser"}));
    modules::DeclareNames(
        modules::MemberKind::Control, QStringLiteral("mdlMain.SpecialBoardModify"),
        QStringLiteral("frmEQOddLotOrderEntry"),
        names({"edtSymbol", "edtprice", "edtQty", "cmbBoard", "cmbVerb", "cmbfilltype", "ExpDT",
               "lstInvID", "lstDisp", "chkForeignclient", "CmbCustodianList"}));
}

}  // namespace pelkui_shell_modules
