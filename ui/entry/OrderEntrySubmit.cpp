// The order button: re-authentication, the checks, the preview, the record and its send, the
// message line and what the defaults keep; and the server's answer to the order sent.

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/EntryServices.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "pelk/common/exchanges.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlMainWindows.h"

#include <QLocale>

using pelk::common::Exchange;
using session::Edition;

namespace {

// These phrases are matched by exact text, blanks included. NewOrderText and ModifyText build the
// line with the sent form, and a failed send swaps that form for the not-sent one with replace. "
// Order Sent " does not occur inside " Order Modification Sent ", so the two replaces chained in
// UpdatePriceRecToForm cannot touch each other's phrase.
const QString kSent = QStringLiteral(" Order Sent ");
const QString kNotSent = QStringLiteral(" Order Not Sent ");
const QString kModSent = QStringLiteral(" Order Modification Sent ");
const QString kModNotSent = QStringLiteral(" Order Modification Not Sent ");

// The comparison is case-sensitive and trims nothing, so a text with stray blanks matches no
// value.
bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}

// Gives up to 15 significant digits without padding zeros: 100 becomes "100" and 12.50 becomes
// "12.5". Very large or very small values come out in exponent form, 1e15 as "1e+15".
QString Plain(double value) {
    return QString::number(value, 'g', 15);
}

entry::EntryServices& S() {
    return entry::Services();
}

}  // namespace

// Decides which family of message codes and message texts an order gets: true leads to the EQ
// codes, false to the DR codes.
bool frmEQOrderEntry::IsEquityProduct() const {
    return vb::Trim(c_.cmbProduct->Text()) == mdlEnum::GetInstrumentTypeName(0);
}

// Only a bus result of 0 counts as sent. Any other result is logged here with its code; the
// dealer's message line is left to the caller, which knows the order's text.
bool frmEQOrderEntry::Sent(int32_t result, const QString& code) {
    if (result == 0) {
        return true;
    }
    S().Log(QStringLiteral("ERR: ") + code +
            QStringLiteral(" not taken by any component (bus result ") + QString::number(result) +
            QStringLiteral("); the order was not sent"));
    return false;
}

// The old order of an investor-book modification, for the caches that keep investor orders.
// No equity component takes it, so its result never decides whether the change was sent.
void frmEQOrderEntry::SendOldOrder(const QString& code, entry::InvestorRecord& old) {
    // The size is that of the plain record, not of the wrapper around it. The texts are passed as
    // pointers from rec into old, so old must stay alive and unchanged during the call.
    const int32_t result = S().Send(hWnd(), code.toLatin1().constData(), &old.rec,
                                    static_cast<int32_t>(sizeof old.rec));
    if (result != 0) {
        S().Log(code + QStringLiteral(" taken by no component (bus result ") +
                QString::number(result) + QLatin1Char(')'));
    }
}

void frmEQOrderEntry::cmd_Order_Click() {
    err::Guard(QStringLiteral("frmEQOrderEntry.cmd_Order_Click"), [&] { Submit(); });
}

// Runs one press of the button in stages: permission, checks, preview, filling the record,
// sending, resetting the investor. A stage that refuses returns at once, so nothing is sent before
// UpdateFormToRec has filled the record, and a failed send leaves the investor box alone.
void frmEQOrderEntry::Submit() {
    session::Flags().OrderEntryMode = QStringLiteral("MainOrdEntry");
    c_.lstInvDisp->hide();
    c_.lstInvID->hide();
    if (!startup::TransactionAllowed(true)) {
        return;
    }
    CheckValidation();
    // The lot and tick test is called only when the first round of checks passed, because the ||
    // stops at validationFailed_. The dealer is therefore not told about the lot size while a more
    // basic error is still open.
    if (validationFailed_ || !LotandTickSizeValidation()) {
        // The keyboard stays in the field the message named, so that what the dealer types next
        // goes there and not into the quantity.
        if (!checkFocused_) {
            c_.edtQty->setFocus();
        }
        return;
    }
    mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    // Kept before the preview and the send, so the typed equity quantity is remembered even when
    // the preview is refused. QuantityDefault reads it back. Derivative quantities are not stored
    // here.
    if (c_.cmbProduct->Text() == QLatin1String("EQUITY")) {
        c.RetainedEquityQty = vb::CLng(QStringView(c_.edtQty->text()));
    }
    const bool modify = Modifying();
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    // A modification gets no preview at this point. SendModification asks for it later, after it
    // has found that something changed.
    if (!modify && d.OrderPreview == 1) {
        sendConfirmed_ = S().Preview(PreviewOfForm());
    }
    // Without a preview the flag still holds what the steps before left in it. With RetainSymbol 0
    // a refusal keeps the typed order apart from the investor; otherwise the price is emptied and
    // AfterSendDefaults deals with the quantity.
    if (!sendConfirmed_) {
        if (d.RetainSymbol == 0) {
            if (c_.edtSymbol->isEnabled()) {
                c_.edtSymbol->setFocus();
            }
        } else {
            c_.edtprice->clear();
            AfterSendDefaults(true);
            c_.edtQty->setFocus();
        }
        ResetInvestorAfterOrder();
        c_.edtQty->setFocus();
        return;
    }
    // Read now because the box is unticked below, before either send method runs, and both need
    // the tick for the "SHORT " in their message.
    const bool shortTicked = c_.chkShortSell->Value() == 1;
    if (!UpdateFormToRec()) {
        c_.edtQty->setFocus();  // a record that cannot be filled is not sent
        return;
    }
    c_.chkShortSell->setValue(0);
    if (!modify) {
        if (!SendNewOrder(shortTicked)) {
            c_.edtQty->setFocus();
            return;
        }
    } else if (!SendModification(shortTicked)) {
        // Still modifying: the locked investor box keeps the order's investor.
        c_.edtQty->setFocus();
        return;
    }
    ResetInvestorAfterOrder();
    c_.edtQty->setFocus();
}

// Sends records_.add, which UpdateFormToRec must have filled just before. If no component takes
// it, the method returns false before any box is emptied or the button is switched off, so the
// order can be pressed again. The boxes and the mode change only after a successful send.
bool frmEQOrderEntry::SendNewOrder(bool shortTicked) {
    const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    // The prefix needs both a ticked box and a side other than "BUY"; a tick on a buy order is
    // ignored. NewOrderText uses this text for equities only, as its derivative branch takes the
    // plain side from the context.
    const QString sideText =
        c.Side != QLatin1String("BUY") && shortTicked ? QStringLiteral("SHORT ") + c.Side : c.Side;
    const bool derivative = !IsEquityProduct();
    const QString code = derivative ? QStringLiteral("DRORADRQ") : QStringLiteral("EQORADRQ");
    // Built before the send because it reads the boxes, some of which are emptied further down.
    const QString text = NewOrderText(derivative, sideText);
    // Starting from an empty SentOrder drops the modify flag and investor code of an earlier
    // order, which would otherwise steer a later resend wrongly. The copied record points to its
    // own texts, so refilling records_.add does not change what would be sent again.
    sent_ = entry::SentOrder{};
    sent_.code = code;
    sent_.add = records_.add;
    const int32_t result = S().Send(hWnd(), code.toLatin1().constData(), &records_.add.rec,
                                    static_cast<int32_t>(sizeof records_.add.rec));
    // These lines are logged before the result is looked at, so they appear for an order that was
    // not taken as well. The log line from Sent tells the two apart.
    if (derivative) {
        S().Log(QStringLiteral("UI F&O OrderAdd Send the Message..."));
        S().Log(QStringLiteral("UI F&O Symbol->") + records_.add.Text(entry::AddRecord::Symbol));
        S().Log(QStringLiteral("UI F&O Client->") + records_.add.Text(entry::AddRecord::Investor));
        S().Log(QStringLiteral("UI F&O Settlor->") + records_.add.Text(entry::AddRecord::Settlor));
    } else {
        S().Log(QStringLiteral("UI EQUITY Reference ID->") +
                records_.add.Text(entry::AddRecord::ShortSell));
    }
    // With answerDue_ false, UpdatePriceRecToForm logs and ignores an answer that still arrives.
    // The message is a copy of the sent text with only the phrase exchanged.
    if (!Sent(result, code)) {
        answerDue_ = false;
        S().Message(QString(text).replace(kSent, kNotSent));
        return false;
    }
    // The message is stored only now, since a resend after the price question shows it again.
    // answerDue_ lets exactly one answer through, and showsSentOrder_ allows that answer to empty
    // the boxes.
    sent_.message = text;
    answerDue_ = true;
    showsSentOrder_ = true;
    S().Message(text);
    c_.cmd_Order->setEnabled(false);
    // The watch's hand-over quantity was for this order only: the next one never gets it back.
    mdlMain::OrderEntryContext().EntryQuantity.clear();
    // With RetainSymbol 0 the order's boxes stay filled until the server answers 0, and
    // UpdatePriceRecToForm empties them then. Otherwise they are emptied here and only the symbol
    // remains. AfterSendDefaults must follow the clearing, because it writes the default quantity
    // into edtQty.
    if (mdlMain::OrderEntryDefaults().RetainSymbol == 0) {
        c_.edtSymbol->setFocus();
    } else {
        c_.edtprice->clear();
        c_.edtdqty->clear();
        c_.edtTriggerPrice->clear();
        c_.edtQty->clear();
        c_.edtPercen->clear();
        AfterSendDefaults(false);
        c_.edtQty->setFocus();
    }
    if (mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOKRET")) {
        ResetOrderModifyControls();
        mdlMain::EnableMainMenus();
    }
    return true;
}

// Returns false when nothing was changed or the modification was not taken, and Submit then leaves
// the window in modification. True means the modification is over, which covers a refused preview
// as well as a successful send.
bool frmEQOrderEntry::SendModification(bool shortTicked) {
    const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    const bool changed = OrdEntryModified();
    entry::InvestorRecord& old = entry::InvestorOrderToModify();
    // The time text is emptied before the test for changes, so it is gone on both paths. SetText
    // also sets the record's pointers anew, which a direct change of the string would not do.
    old.SetText(entry::InvestorRecord::Time, QString());
    if (!changed) {
        return false;
    }
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    // When no preview is wanted the flag is not touched here; Submit only gets this far with it
    // true.
    if (d.OrderPreview == 1) {
        sendConfirmed_ = S().Preview(PreviewOfForm());
    }
    if (sendConfirmed_) {
        const bool derivative = !IsEquityProduct();
        const QString sideText = c.Side != QLatin1String("BUY") && shortTicked
                                     ? QStringLiteral("SHORT ") + c.Side
                                     : c.Side;
        const QString text = ModifyText(derivative, sideText);
        sent_ = entry::SentOrder{};
        sent_.modify = true;
        sent_.code = derivative ? QStringLiteral("DRORMORQ") : QStringLiteral("EQORMORQ");
        sent_.modifyRec = records_.modify;
        // Only an order from the investor book sends its old state first. Equities use one code,
        // and derivatives split by whether the symbol contains "-SPD". In other modes investorCode
        // stays empty, which tells the resend that there is no old order to repeat. The copy into
        // sent_ keeps the old order as it was sent.
        if (mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOK")) {
            sent_.investorCode = !derivative ? QStringLiteral("EQORMOINVRQ")
                                 : vb::Trim(c_.edtSymbol->text()).contains(QLatin1String("-SPD"))
                                     ? QStringLiteral("DRSPINVORMORQ")
                                     : QStringLiteral("DRINVORMORQ");
            sent_.investor = old;
            SendOldOrder(sent_.investorCode, old);
        }
        const bool taken =
            Sent(S().Send(hWnd(), sent_.code.toLatin1().constData(), &records_.modify.rec,
                          static_cast<int32_t>(sizeof records_.modify.rec)),
                 sent_.code);
        S().Log(derivative ? QStringLiteral("UI DERIVATIVE OrderModify Send the Message...")
                           : QStringLiteral("UI EQUITY OrderModify Send the Message..."));
        if (!taken) {
            // Nothing lost: the window stays in modification with the user's changes.
            answerDue_ = false;
            S().Message(QString(text).replace(kModSent, kModNotSent));
            return false;
        }
        sent_.message = text;
        answerDue_ = true;
        showsSentOrder_ = true;
        S().Message(text);
        c_.chkShortSell->setEnabled(true);
    }
    // Also reached when the preview was refused: the modification is then given up without a send
    // and the window returns to new orders.
    ResetOrderModifyControls();
    // The window stays open for the next order, a new one: its exchange's lists and the
    // defaults, not those of the order just modified.
    cmbexcode_Click();
    SetDefaultsToForm();
    return true;
}

// The quantity put back after a send or a refused preview, by the retain defaults.
int32_t frmEQOrderEntry::QuantityDefault() const {
    // With retention on, an equity gets the last quantity if it is above 0, otherwise the working
    // quantity: last 500 and working 100 give 500, last 0 gives 100. With retention off it is 100
    // in both cases. Derivatives ignore the last quantity and use lots either way.
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    const int32_t last = mdlMain::OrderEntryContext().RetainedEquityQty;
    const bool equity = c_.cmbProduct->Text() == QLatin1String("EQUITY");
    // Lot size times the default number of lots, so a lot of 50 and 2 lots give 100. The product
    // is widened to 64 bits before multiplying so that it cannot wrap in 32 bits. The const_cast
    // is needed because GetLot is not a const method.
    const auto lots = [&] {
        const int64_t q = int64_t{const_cast<frmEQOrderEntry*>(this)->GetLot()} * d.DerivativeLots;
        return vb::CLng(static_cast<double>(q));
    };
    if (d.RetainEquityQty == 1) {
        return equity ? (last > 0 ? last : d.WorkingEquityQty) : lots();
    }
    return equity ? d.WorkingEquityQty : lots();
}

// Writes the quantity for the next order when the symbol is retained. refused is true after a
// declined preview and false after a send, and it matters only in the Ulvan branch.
void frmEQOrderEntry::AfterSendDefaults(bool refused) {
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    if (d.RetainSymbol == 0) {
        return;
    }
    // Here the quantity box is left as it is: empty after a send, because SendNewOrder cleared it,
    // and still holding the typed quantity after a refused preview.
    if (d.RetainEquityQty != 1 && session::IsEdition(Edition::Ulvan)) {
        if (refused) {
            c_.edtPercen->clear();
        }
        return;
    }
    c_.edtQty->setText(QString::number(QuantityDefault()));
}

void frmEQOrderEntry::ResetInvestorAfterOrder() {
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    const QString last = mdlMain::OrderEntryContext().RetainedAccount;
    // A logged-in investor can order only under the own ID, so it is written back and both ID
    // boxes are locked. The return comes before the retain defaults and the quick window, which
    // therefore have no effect for such a login.
    if (session::Session().InvestorLogin) {
        c_.edtInvestorID->setText(session::Session().OwnInvestorId);
        c_.edtInvestorID->setEnabled(false);
        c_.lstInvID->hide();
        c_.edtSettlerID->setEnabled(false);
        c_.lstInvDisp->hide();
        return;
    }
    // Either of the two retain settings is enough to bring the last account back.
    const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
    if (retain) {
        // A disabled box is not overwritten, so an investor that was locked in stays.
        if (c_.edtInvestorID->isEnabled()) {
            c_.edtInvestorID->setText(last);
        }
    } else {
        c_.edtInvestorID->clear();
    }
    c_.lstInvID->hide();
    // Hands the same account and retain choice to the quick entry window, but only if it is
    // already loaded.
    if (frmQOrderEntry* quick = modules::LoadedWindowOrNull<frmQOrderEntry>()) {
        quick->TakeLastInvestor(last, retain);
    }
}

entry::PreviewFields frmEQOrderEntry::PreviewOfForm() const {
    entry::PreviewFields f;
    f.ClientCode = c_.edtInvestorID->text();
    f.DisclosedQty = Plain(vb::Val(c_.edtdqty->text()));
    f.OrderType = c_.cmbmtype->Text();
    f.OrderValue = OrderValueText();
    // A spread may trade at zero or below, so its price is shown as typed: -2.5 stays "-2.5". For
    // other symbols a price of 0 or less is shown as "MKT".
    const double price = vb::Val(c_.edtprice->text());
    if (c_.edtSymbol->text().contains(QLatin1String("-SPD"))) {
        f.Price = Plain(price);
    } else {
        f.Price = price > 0 ? Plain(price) : QStringLiteral("MKT");
    }
    f.Quantity = Plain(vb::Val(c_.edtQty->text()));
    // Qt labels take a single & as a shortcut mark, so it is doubled to be displayed: "A&B"
    // becomes "A&&B".
    f.Symbol = QString(c_.edtSymbol->text()).replace(QLatin1String("&"), QLatin1String("&&"));
    f.TimeInForce = c_.cmbfilltype->Text();
    return f;
}

// The order value of the preview: with the contract's factors for currency and commodity
// contracts found in their master (row 0 included).
QString frmEQOrderEntry::OrderValueText() const {
    const double p = vb::Val(c_.edtprice->text());
    const double q = vb::Val(c_.edtQty->text());
    const QString symbol = c_.edtSymbol->text();
    const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(symbol);
    double value = p * q;
    int decimals = 2;
    // Price times quantity is the result for other segments and for a contract that is not found.
    // Segment 1 multiplies it by two ratios from the derivatives master and shows 4 decimals.
    // Segment 0 also applies the commodity multiplier: price 2, quantity 10, multiplier 100 and
    // ratios of 1 give 2000.
    if (segment == 0 || segment == 1) {
        const int32_t row = mdlLineReader::GetContractIndex(
            symbol, mdlGenericCodes::GetMarketSegmentNo(c_.cmbProduct->Text()),
            mdlGenericCodes::GetExchangeCodeByDisplayName(c_.cmbexcode->Text()));
        if (row >= 0) {
            const auto num = [](const QString& text) { return vb::Val(text); };
            if (segment == 1) {
                const refdata::DerivTable& t = mdlLineReader::DerivMaster();
                using C = refdata::DerivCol;
                value = p * q * (num(t.Get(row, C::ValueNum1)) / num(t.Get(row, C::ValueDen1))) *
                        (num(t.Get(row, C::ValueNum2)) / num(t.Get(row, C::ValueDen2)));
                decimals = 4;
            } else {
                const refdata::CommodityTable& t = mdlLineReader::CommodityMaster();
                using C = refdata::CommodityCol;
                value = p * q * num(t.Get(row, C::ValueMultiplier)) *
                        (num(t.Get(row, C::ValueNum1)) / num(t.Get(row, C::ValueDen1))) *
                        (num(t.Get(row, C::ValueNum2)) / num(t.Get(row, C::ValueDen2)));
            }
        }
    }
    // Formatted with the system's separators for display, so it should not be read back as a
    // number by code that expects a plain decimal point.
    return QLocale::system().toString(value, 'f', decimals);
}

// Describes the order from the boxes as they stand, so it must be called before they are emptied.
// An equity market order ends, for example, in "BUY 100 @ MKT (MFL) for Client C1". The text must
// contain kSent unchanged, as the failure message depends on finding it.
QString frmEQOrderEntry::NewOrderText(bool derivative, const QString& sideText) const {
    const QString product = c_.cmbProduct->Text();
    const QString priceText = vb::Trim(c_.edtprice->text());
    const bool zero = vb::Val(c_.edtprice->text()) == 0;
    QString head;
    QString side;
    QString price;
    if (!derivative) {
        head = QStringLiteral("   Pelk :  EQUITY ");
        side = vb::Trim(sideText);
        price = zero ? QStringLiteral("MKT") : priceText;
    } else {
        const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        side = vb::Trim(c.Side);
        if (In(product, {"FUTCUR", "FUTIRD", "OPTCUR"})) {
            head = QStringLiteral("   Pelk :  Currency Derivative ");
        } else if (product == QLatin1String("FUTCOM")) {
            head = QStringLiteral("   Pelk :  Commodity Derivative ");
        } else {
            head = QStringLiteral("   Pelk :  Equity Derivative ");
        }
        // For a spread a price of 0 is a real price and is printed as typed, while elsewhere 0
        // means a market order. FUTCOM is left out of the spread test and so shows "MKT" for 0.
        const bool spread = product != QLatin1String("FUTCOM") &&
                            c_.edtSymbol->text().contains(QLatin1String("SPD"));
        price = spread ? priceText : (zero ? QStringLiteral("MKT") : priceText);
    }
    return head + c_.cmbmtype->Text() + kSent + vb::Trim(c_.cmbsettype->Text()) + QLatin1Char(' ') +
           vb::Trim(c_.edtSymbol->text()) + QLatin1Char(' ') + c_.cmbexcode->Text() +
           QLatin1Char(' ') + side + QLatin1Char(' ') + vb::Trim(c_.edtQty->text()) +
           QStringLiteral(" @ ") + price + QStringLiteral(" (") + c_.cmbfilltype->Text() +
           QStringLiteral(") for Client ") + c_.edtInvestorID->text();
}

// Unlike the text of a new order, this one carries neither quantity nor price. kModSent must stay
// in it unchanged, because the failure message replaces that phrase.
QString frmEQOrderEntry::ModifyText(bool derivative, const QString& sideText) const {
    const QString product = c_.cmbProduct->Text();
    QString head = QStringLiteral("   Pelk :  EQUITY ");
    QString side = vb::Trim(sideText);
    if (derivative) {
        side = vb::Trim(mdlMain::OrderEntryContext().Side);
        if (product == QLatin1String("FUTCUR")) {
            head = QStringLiteral("   Pelk :  Currency Derivative ");
        } else if (product == QLatin1String("FUTCOM")) {
            head = QStringLiteral("   Pelk :  Commodity Derivative ");
        } else {
            head = QStringLiteral("   Pelk :  Equity Derivative ");
        }
    }
    return head + c_.cmbmtype->Text() + kModSent + c_.cmbexcode->Text() + QLatin1Char(' ') +
           vb::Trim(c_.cmbsettype->Text()) + QLatin1Char(' ') + vb::Trim(c_.edtSymbol->text()) +
           QLatin1Char(' ') + side + QStringLiteral(" (") + c_.cmbfilltype->Text() +
           QStringLiteral(") for Client ") + c_.edtInvestorID->text();
}

// Compares the order context with the filled modify record field by field. modified is set as the
// last step, so a comparison that breaks off counts as unchanged and SendModification sends
// nothing.
bool frmEQOrderEntry::OrdEntryModified() {
    bool modified = false;
    err::Guard(QStringLiteral("frmEQOrderEntry.OrdEntryModified"), [&] {
        const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        // The record holds scaled whole numbers, so the context is scaled to match: a protection
        // of 2.5 is compared as 250 and a price of 12.35 as 123500. A ValidityDate of 0 in the
        // record means the date is not compared at all.
        const pelk::records::OrderModifyRec& r = records_.modify.rec;
        const int edition = session::Session().Edition;
        const int32_t exchange = mdlEnum::GetExchangeIndexByName(c.Exchange);
        int32_t fill = mdlEnum::OrderFillTypeIndex(c.Validity, edition);
        // Index 4 is translated by exchange before it is compared with the record's FillType: 5 on
        // Bse, 0 on Nse and Mcx. Other exchanges and other indexes are compared as they are.
        if (exchange == Exchange::Bse && fill == 4) {
            fill = 5;
        } else if ((exchange == Exchange::Nse || exchange == Exchange::Mcx) && fill == 4) {
            fill = 0;
        }
        // Compared in 1/10000, so that a price typed back as it was counts as unchanged.
        const bool same =
            mdlEnum::GetBuySellIndexByName(c.Side) == r.Side &&
            (r.ValidityDate == 0 || vb::CLng(vb::Val(c.ValidityDate)) == r.ValidityDate) &&
            vb::CLng(c.ProtectPercent * 100) == r.ProtectionPct &&
            vb::CLng(c.Price * 10000) == r.Price &&
            vb::CLng(c.TriggerPrice * 10000) == r.TriggerPrice &&
            mdlEnum::GetProductIndexByName(c.SettlementType) == r.Settlement &&
            exchange == r.Exchange &&
            records_.modify.Text(entry::ModifyRecord::Investor) == c.InvestorId &&
            r.Quantity == c.PendingQty &&
            mdlEnum::GetOrderTypeIndexByName(c.OrderType) == r.OrderType && fill == r.FillType &&
            r.DisclosedQty == c.DisclosedQty;
        if (same) {
            prompt::MsgBox(QStringLiteral("Order Details Not Modified"), prompt::vbExclamation);
            mdlMain::DisableMainMenus();
            return;
        }
        mdlMain::EnableMainMenus();
        modified = true;
    });
    return modified;
}

// Handles the server's answer to the order in sent_. Code -100 asks the dealer about the price and
// may send the order again, and 0 may empty the boxes. Any other code only uses up the waiting
// answer and leaves the typed order in place for correction.
void frmEQOrderEntry::UpdatePriceRecToForm(int32_t code) {
    err::Guard(QStringLiteral("frmEQOrderEntry.UpdatePriceRecToForm"), [&] {
        if (!answerDue_) {
            S().Log(QStringLiteral("Order answer ") + QString::number(code) +
                    QStringLiteral(" arrived with no order of the ticket waiting; ignored"));
            return;
        }
        // Cleared before the question is asked, so a second answer for the same order finds none
        // waiting. It is set again only when a resend has been taken.
        answerDue_ = false;
        if (code == -100) {
            if (prompt::MsgBox(QStringLiteral("Price voildated Are you sure you want to continue?"),
                               prompt::vbYesNo | prompt::vbQuestion,
                               QStringLiteral("Pelk Kvo")) != prompt::vbYes) {
                c_.edtQty->setFocus();
                return;
            }
            // The order the user confirmed, exactly as it went out, with only the price
            // confirmation changed; never what the window holds now.
            entry::SentOrder again = sent_;
            // The old investor order goes ahead of the modification, in the same sequence as the
            // first time.
            if (!again.investorCode.isEmpty()) {
                SendOldOrder(again.investorCode, again.investor);
            }
            int32_t result = 0;
            if (again.modify) {
                // Changed in the local copy only. sent_ keeps the record as first sent, so a
                // further price question would start again from the same state.
                again.modifyRec.rec.PriceConfirmed = 0;
                result = S().Send(hWnd(), again.code.toLatin1().constData(), &again.modifyRec.rec,
                                  static_cast<int32_t>(sizeof again.modifyRec.rec));
            } else {
                again.add.rec.PriceConfirmed = 0;
                result = S().Send(hWnd(), again.code.toLatin1().constData(), &again.add.rec,
                                  static_cast<int32_t>(sizeof again.add.rec));
            }
            const bool taken = Sent(result, again.code);
            if (!taken) {
                S().Message(
                    QString(again.message).replace(kSent, kNotSent).replace(kModSent, kModNotSent));
                return;
            }
            answerDue_ = true;
            S().Message(again.message);
            c_.edtQty->setFocus();
            return;
        }
        // The answer to a new order that comes once the ticket was taken for a modify leaves
        // the modify's fields alone.
        const bool modifyingSince = Modifying() && !sent_.modify;
        // Empties the boxes only if the order was accepted, no symbol is retained and the window
        // still shows that order. With a retained symbol SendNewOrder has already cleared them,
        // and by now they may hold the next order. The investor box is not in the list, since
        // ResetInvestorAfterOrder dealt with it at the send.
        if (code == 0 && mdlMain::OrderEntryDefaults().RetainSymbol == 0 && !modifyingSince &&
            showsSentOrder_) {
            for (QLineEdit* box : {c_.edtSymbol, c_.edtPercen, c_.edtprice, c_.edtdqty,
                                   c_.edtTriggerPrice, c_.edtQty, c_.edtSettlerID}) {
                box->clear();
            }
        }
    });
}
