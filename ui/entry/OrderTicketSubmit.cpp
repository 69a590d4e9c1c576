/*
 * Carries an order from the press of the ticket's order button to the bus and handles the answer
 * that comes back. press() runs the checks, has fillRecord copy the controls into a new-order or a
 * modify record, and passes on to SendNewOrder or SendModification. A send that is taken leaves a
 * copy in sent_ and sets answerDue_, and answer() relies on both to match the reply and, if the
 * dealer agrees, to send the same order again. Side, last quantity and last investor travel
 * between orders in the shared entry context of mdlMain.
 */
#include "entry/OrderTicketSubmit.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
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
#include "core/vb/modStrings.h"
#include "entry/EntryServices.h"
#include "entry/OrderTicketControls.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "pelk/common/exchanges.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlMainWindows.h"
#include "widgets/LookAheadList.h"

#include <QLocale>

using pelk::common::Exchange;
using session::Edition;

namespace {

// The message builders embed the "sent" texts, and a failed send swaps them for the "not sent"
// ones with replace(). The search is for the exact text, spaces included, so builders and failure
// paths must go on using the same constants.
const QString kSent = QStringLiteral(" Order Sent ");
const QString kNotSent = QStringLiteral(" Order Not Sent ");
const QString kModSent = QStringLiteral(" Order Modification Sent ");
const QString kModNotSent = QStringLiteral(" Order Modification Not Sent ");

bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}

// Up to 15 significant digits without trailing zeros: 100.50 shows as 100.5, and binary noise such
// as 0.30000000000000004 shows as 0.3.
QString Plain(double value) {
    return QString::number(value, 'g', 15);
}

entry::EntryServices& S() {
    return entry::Services();
}

// isHidden looks at the widget's own state. isVisible would also be false while the parent window
// is not on screen, and fields would then drop out of the record.
bool Shown(const QWidget* w) {
    return !w->isHidden();
}

// The leading number of the text, rounded half to even; beyond 32 bits: error 6.
int32_t Value(const QString& text) {
    return vb::CLng(vb::Val(text));
}
// The leading number times the scale (10000 for prices, 100 for percentages).
int32_t Scaled(const QString& text, double scale) {
    // 101.25 at scale 10000 becomes 1012500, and 2.5 percent at scale 100 becomes 250. The 32-bit
    // result limits a price to 214748.3647.
    return vb::CLng(vb::Val(text) * scale);
}

int32_t FillTypeIndex(const QString& name) {
    return mdlEnum::OrderFillTypeIndex(name, session::Session().Edition);
}

// GTD on BSE goes as GTS; on NSE and MCX as DAY.
int32_t GtdRule(int32_t exchange, int32_t fill) {
    if (exchange == Exchange::Bse && fill == 4) {
        return 5;
    }
    if ((exchange == Exchange::Nse || exchange == Exchange::Mcx) && fill == 4) {
        return 0;
    }
    return fill;
}

// 7 March 2024 becomes 20240307, so the numbers sort in date order.
int32_t DateNumber(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

}  // namespace

namespace entry {

// The checks are given press_, the same state that press() reads afterwards to learn whether
// validation failed and whether a field was focused.
OrderTicketSubmit::OrderTicketSubmit(frmEQOrderEntry& ticket, const OrderTicketControls& controls)
    : ticket_(ticket), c_(controls), checks_(controls, press_) {}

// Chooses the message family: equity orders go out under codes beginning with EQ, all other
// products under codes beginning with DR.
bool OrderTicketSubmit::IsEquityProduct() const {
    return vb::Trim(c_.cmbProduct->Text()) == mdlEnum::GetInstrumentTypeName(0);
}

// Only a bus result of 0 means that a component took the message. Any other value is logged, and
// the caller must treat the order as not sent.
bool OrderTicketSubmit::Sent(int32_t result, const QString& code) {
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
void OrderTicketSubmit::SendOldOrder(const QString& code, InvestorRecord& old) {
    const int32_t result = S().Send(ticket_.hWnd(), code.toLatin1().constData(), &old.rec,
                                    static_cast<int32_t>(sizeof old.rec));
    if (result != 0) {
        S().Log(code + QStringLiteral(" taken by no component (bus result ") +
                QString::number(result) + QLatin1Char(')'));
    }
}

// The steps depend on their order: permission, checks, preview of a new order, record, send. A
// return at one of them means that nothing later has happened. A modification is previewed later,
// in SendModification, once it is known that something was changed.
void OrderTicketSubmit::press() {
    session::Flags().OrderEntryMode = QStringLiteral("MainOrdEntry");
    c_.lstInvDisp->hide();
    c_.lstInvID->hide();
    if (!startup::TransactionAllowed(true)) {
        return;
    }
    checks_.run();
    // lotAndTick() runs only when the first round of checks has passed.
    if (press_.validationFailed || !checks_.lotAndTick()) {
        // The keyboard stays in the field the message named, so that what the dealer types next
        // goes there and not into the quantity.
        if (!press_.checkFocused) {
            c_.edtQty->setFocus();
        }
        return;
    }
    mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    if (c_.cmbProduct->Text() == QLatin1String("EQUITY")) {
        // Stored before the preview and the send, so the quantity is remembered even if the dealer
        // cancels or no component takes the order. QuantityDefault and the focus preset of the
        // quantity box read it.
        c.RetainedEquityQty = vb::CLng(QStringView(c_.edtQty->text()));
    }
    const bool modify = ticket_.Modifying();
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    if (!modify && d.OrderPreview == 1) {
        press_.sendConfirmed = S().Preview(PreviewOfForm());
    }
    // When no preview was shown, the flag still has the value it had in press_ after the checks,
    // and it must be true for the order to go on.
    if (!press_.sendConfirmed) {
        // Cancel in the preview gives the ticket back as the dealer left it, so that he can
        // correct one field and press again. The quantity he typed stands: the watch's
        // hand-over is spent and does not come back when the box gets the keyboard.
        c.EntryQuantity.clear();
        c_.edtQty->setFocus();
        return;
    }
    // Has to be read before fillRecord, which unticks the box when it succeeds; the message text
    // still needs to know about the tick.
    const bool shortTicked = c_.chkShortSell->Value() == 1;
    if (!fillRecord()) {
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

bool OrderTicketSubmit::SendNewOrder(bool shortTicked) {
    const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    // "SHORT " is put in front only for a ticked order that is not a buy, giving "SHORT SELL". The
    // equity text uses it; the derivative text takes the plain side from the context.
    const QString sideText =
        c.Side != QLatin1String("BUY") && shortTicked ? QStringLiteral("SHORT ") + c.Side : c.Side;
    const bool derivative = !IsEquityProduct();
    const QString code = derivative ? QStringLiteral("DRORADRQ") : QStringLiteral("EQORADRQ");
    const QString text = NewOrderText(derivative, sideText);
    // Starting from an empty SentOrder drops the modify flag and the investor code of an earlier
    // modification, which answer() would otherwise act on when repeating this order.
    sent_ = SentOrder{};
    sent_.code = code;
    sent_.add = records_.add;
    // The record travels as raw bytes with its size. The temporary Latin-1 code string lives until
    // the call returns, so its pointer is valid for the length of the call only.
    const int32_t result = S().Send(ticket_.hWnd(), code.toLatin1().constData(), &records_.add.rec,
                                    static_cast<int32_t>(sizeof records_.add.rec));
    if (derivative) {
        S().Log(QStringLiteral("UI F&O OrderAdd Send the Message..."));
        S().Log(QStringLiteral("UI F&O Symbol->") + records_.add.Text(AddRecord::Symbol));
        S().Log(QStringLiteral("UI F&O Client->") + records_.add.Text(AddRecord::Investor));
        S().Log(QStringLiteral("UI F&O Settlor->") + records_.add.Text(AddRecord::Settlor));
    } else {
        S().Log(QStringLiteral("UI EQUITY Reference ID->") +
                records_.add.Text(AddRecord::ShortSell));
    }
    // No answer can be expected for an order that nobody took. Clearing answerDue_ makes answer()
    // ignore whatever arrives, and the boxes keep the order for another try.
    if (!Sent(result, code)) {
        answerDue_ = false;
        S().Message(QString(text).replace(kSent, kNotSent));
        return false;
    }
    sent_.message = text;
    answerDue_ = true;
    // answer() empties the boxes only while this is true.
    showsSentOrder_ = true;
    S().Message(text);
    c_.cmd_Order->setEnabled(false);
    // The watch's hand-over quantity was for this order only: the next one never gets it back.
    mdlMain::OrderEntryContext().EntryQuantity.clear();
    // With RetainSymbol at 0 the boxes stay filled for now. answer() clears them when code 0
    // arrives, so an order that is turned down can still be read and corrected.
    if (mdlMain::OrderEntryDefaults().RetainSymbol == 0) {
        c_.edtSymbol->setFocus();
    } else {
        c_.edtprice->clear();
        c_.edtdqty->clear();
        c_.edtTriggerPrice->clear();
        c_.edtQty->clear();
        c_.edtPercen->clear();
        // Must follow the clearing of edtQty, or the default quantity it writes would be wiped
        // again.
        AfterSendDefaults();
        c_.edtQty->setFocus();
        // Sent with the order key from this box, it never lost the keyboard, so its focus
        // handler does not run: the quantity put back is selected here, for the next one to
        // replace it rather than be typed after it.
        c_.edtQty->selectAll();
    }
    if (mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOKRET")) {
        ticket_.ResetOrderModifyControls();
        mdlMain::EnableMainMenus();
    }
    return true;
}

// Needs the modify record that fillRecord has just built. False keeps the ticket in modification,
// either because nothing was changed or because no component took the message. True means the
// modification is over, which includes a preview the dealer declined.
bool OrderTicketSubmit::SendModification(bool shortTicked) {
    const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    // More than a test: it also tells the dealer when nothing was changed and switches the main
    // menus.
    const bool changed = orderChanged();
    InvestorRecord& old = InvestorOrderToModify();
    old.SetText(InvestorRecord::Time, QString());
    if (!changed) {
        return false;
    }
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    // press() gets here only with sendConfirmed true, so without a preview the modification is
    // sent straight away.
    if (d.OrderPreview == 1) {
        press_.sendConfirmed = S().Preview(PreviewOfForm());
    }
    if (press_.sendConfirmed) {
        const bool derivative = !IsEquityProduct();
        const QString sideText = c.Side != QLatin1String("BUY") && shortTicked
                                     ? QStringLiteral("SHORT ") + c.Side
                                     : c.Side;
        const QString text = ModifyText(derivative, sideText);
        sent_ = SentOrder{};
        sent_.modify = true;
        sent_.code = derivative ? QStringLiteral("DRORMORQ") : QStringLiteral("EQORMORQ");
        sent_.modifyRec = records_.modify;
        // Only this mode also sends the old order. Its code depends on the product, and for
        // derivatives on whether the symbol contains "-SPD". Code and record are kept in sent_ so
        // that answer() can repeat both messages.
        if (mdlMain::OrderEntryMode() == QLatin1String("INVORDBOOK")) {
            sent_.investorCode = !derivative ? QStringLiteral("EQORMOINVRQ")
                                 : vb::Trim(c_.edtSymbol->text()).contains(QLatin1String("-SPD"))
                                     ? QStringLiteral("DRSPINVORMORQ")
                                     : QStringLiteral("DRINVORMORQ");
            sent_.investor = old;
            SendOldOrder(sent_.investorCode, old);
        }
        // The result of this message alone decides whether the modification counts as sent.
        const bool taken =
            Sent(S().Send(ticket_.hWnd(), sent_.code.toLatin1().constData(), &records_.modify.rec,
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
    // Reached after a successful send and also after a declined preview; in the second case the
    // modification ends without a message to the bus.
    ticket_.ResetOrderModifyControls();
    // The window stays open for the next order, a new one: its exchange's lists and the
    // defaults, not those of the order just modified.
    ticket_.cmbexcode_Click();
    ticket_.SetDefaultsToForm();
    return true;
}

// The quantity put back after a send, by the retain defaults.
int32_t OrderTicketSubmit::QuantityDefault() const {
    // With retention on, an equity order gets the last quantity, say 300, or the working default
    // if the last one is 0. Derivatives get lots: a lot of 50 with DerivativeLots at 2 gives 100.
    // The focus preset of the quantity box makes the same choice, so a change here belongs there
    // too.
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    const int32_t last = mdlMain::OrderEntryContext().RetainedEquityQty;
    const bool equity = c_.cmbProduct->Text() == QLatin1String("EQUITY");
    const auto lots = [&] {
        // The product is formed in 64 bits so that CLng sees the true value and can reject one
        // beyond 32 bits.
        const int64_t q = int64_t{c_.lot()} * d.DerivativeLots;
        return vb::CLng(static_cast<double>(q));
    };
    if (d.RetainEquityQty == 1) {
        return equity ? (last > 0 ? last : d.WorkingEquityQty) : lots();
    }
    return equity ? d.WorkingEquityQty : lots();
}

// Writes nothing when the symbol is not retained, since the next order may be for another
// instrument, nor for Ulvan unless the quantity is retained. In those cases the box stays as the
// caller left it.
void OrderTicketSubmit::AfterSendDefaults() {
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    if (d.RetainSymbol == 0 || (d.RetainEquityQty != 1 && session::IsEdition(Edition::Ulvan))) {
        return;
    }
    c_.edtQty->setText(QString::number(QuantityDefault()));
}

void OrderTicketSubmit::ResetInvestorAfterOrder() {
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    const QString last = mdlMain::OrderEntryContext().RetainedAccount;
    // An investor who logs in himself can order only under his own ID, so the ID is put back and
    // both boxes are locked. The retain settings play no part, and the quick entry window is not
    // updated.
    if (session::Session().InvestorLogin) {
        c_.edtInvestorID->setText(session::Session().OwnInvestorId);
        c_.edtInvestorID->setEnabled(false);
        c_.lstInvID->hide();
        c_.edtSettlerID->setEnabled(false);
        c_.lstInvDisp->hide();
        return;
    }
    // Either setting keeps the box filled. What it is filled with was decided in fillRecord, which
    // stored the investor code or the office ID in RetainedAccount.
    const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
    if (retain) {
        // A disabled box keeps its text, as it is not open for the dealer to choose another
        // investor.
        if (c_.edtInvestorID->isEnabled()) {
            c_.edtInvestorID->setText(last);
        }
    } else {
        c_.edtInvestorID->clear();
    }
    c_.lstInvID->hide();
    // Only a window that is already loaded is told; a null pointer means there is none to keep in
    // step.
    if (frmQOrderEntry* quick = modules::LoadedWindowOrNull<frmQOrderEntry>()) {
        quick->TakeLastInvestor(last, retain);
    }
}

// Reads the controls rather than a record, because a new order is previewed before fillRecord has
// run.
PreviewFields OrderTicketSubmit::PreviewOfForm() const {
    PreviewFields f;
    f.ClientCode = c_.edtInvestorID->text();
    f.DisclosedQty = Plain(vb::Val(c_.edtdqty->text()));
    f.OrderType = c_.cmbmtype->Text();
    f.OrderValue = OrderValueText();
    const double price = vb::Val(c_.edtprice->text());
    // The price of a spread can be zero or negative and is shown as it stands. For other symbols a
    // price of 0 or less appears as MKT.
    if (c_.edtSymbol->text().contains(QLatin1String("-SPD"))) {
        f.Price = Plain(price);
    } else {
        f.Price = price > 0 ? Plain(price) : QStringLiteral("MKT");
    }
    f.Quantity = Plain(vb::Val(c_.edtQty->text()));
    // Qt label text takes a single & as the mark of a shortcut key, so "A&B" is passed as "A&&B"
    // to show one.
    f.Symbol = QString(c_.edtSymbol->text()).replace(QLatin1String("&"), QLatin1String("&&"));
    f.TimeInForce = c_.cmbfilltype->Text();
    return f;
}

// The order value of the preview: with the contract's factors for currency and commodity
// contracts found in their master (row 0 included).
QString OrderTicketSubmit::OrderValueText() const {
    const double p = vb::Val(c_.edtprice->text());
    const double q = vb::Val(c_.edtQty->text());
    const QString symbol = c_.edtSymbol->text();
    const int16_t segment = mdlGenericCodes::GetMarketSegmentNo(symbol);
    // Price times quantity remains the result for the other segments and for a contract that is
    // not found.
    double value = p * q;
    int decimals = 2;
    if (segment == 0 || segment == 1) {
        const int32_t row = mdlLineReader::GetContractIndex(
            symbol, mdlGenericCodes::GetMarketSegmentNo(c_.cmbProduct->Text()),
            mdlGenericCodes::GetExchangeCodeByDisplayName(c_.cmbexcode->Text()));
        if (row >= 0) {
            const auto num = [](const QString& text) { return vb::Val(text); };
            if (segment == 1) {
                const refdata::DerivTable& t = mdlLineReader::DerivMaster();
                using C = refdata::DerivCol;
                // Two ratios from the master scale the value. With price 80, quantity 2 and ratios
                // 1000/1 and 1/1 the result is 160000, shown with four decimals.
                value = p * q * (num(t.Get(row, C::ValueNum1)) / num(t.Get(row, C::ValueDen1))) *
                        (num(t.Get(row, C::ValueNum2)) / num(t.Get(row, C::ValueDen2)));
                decimals = 4;
            } else {
                const refdata::CommodityTable& t = mdlLineReader::CommodityMaster();
                using C = refdata::CommodityCol;
                // Commodities have a multiplier besides the two ratios: price 100, quantity 2,
                // multiplier 10 and ratios of 1 give 2000.
                value = p * q * num(t.Get(row, C::ValueMultiplier)) *
                        (num(t.Get(row, C::ValueNum1)) / num(t.Get(row, C::ValueDen1))) *
                        (num(t.Get(row, C::ValueNum2)) / num(t.Get(row, C::ValueDen2)));
            }
        }
    }
    // The system locale sets the decimal and grouping signs, so this text is for display and not
    // for reading back as a number.
    return QLocale::system().toString(value, 'f', decimals);
}

QString OrderTicketSubmit::NewOrderText(bool derivative, const QString& sideText) const {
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
        // The side comes from the context here, so the "SHORT " prefix in sideText never appears
        // for a derivative.
        side = vb::Trim(c.Side);
        if (In(product, {"FUTCUR", "FUTIRD", "OPTCUR"})) {
            head = QStringLiteral("   Pelk :  Currency Derivative ");
        } else if (product == QLatin1String("FUTCOM")) {
            head = QStringLiteral("   Pelk :  Commodity Derivative ");
        } else {
            head = QStringLiteral("   Pelk :  Equity Derivative ");
        }
        // A spread shows its price even when that is 0, because 0 is then a real price and not a
        // market order. FUTCOM is never treated as a spread here.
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

QString OrderTicketSubmit::ModifyText(bool derivative, const QString& sideText) const {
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

// Compares the modify record with the order as it was opened, which the context still holds, so
// fillRecord must have run first. The result starts as false, so an error stopped by the guard
// counts as unchanged and nothing is sent.
bool OrderTicketSubmit::orderChanged() {
    bool modified = false;
    err::Guard(QStringLiteral("frmEQOrderEntry.OrdEntryModified"), [&] {
        const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        const pelk::records::OrderModifyRec& r = records_.modify.rec;
        const int edition = session::Session().Edition;
        const int32_t exchange = mdlEnum::GetExchangeIndexByName(c.Exchange);
        int32_t fill = mdlEnum::OrderFillTypeIndex(c.Validity, edition);
        // Repeats GtdRule, which fillRecord has already applied to the record. Without the same
        // mapping an untouched GTD order on Bse would compare 4 with 5 and look changed.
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
            records_.modify.Text(ModifyRecord::Investor) == c.InvestorId &&
            r.Quantity == c.PendingQty &&
            mdlEnum::GetOrderTypeIndexByName(c.OrderType) == r.OrderType && fill == r.FillType &&
            r.DisclosedQty == c.DisclosedQty;
        // A ValidityDate of 0 in the record comes from a disabled date box, and the date is then
        // left out of the comparison above.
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

void OrderTicketSubmit::answer(int32_t code) {
    err::Guard(QStringLiteral("frmEQOrderEntry.UpdatePriceRecToForm"), [&] {
        // One send allows one answer. A second one, or one after a failed send, is only logged and
        // does not touch the ticket.
        if (!answerDue_) {
            S().Log(QStringLiteral("Order answer ") + QString::number(code) +
                    QStringLiteral(" arrived with no order of the ticket waiting; ignored"));
            return;
        }
        // Cleared before the question below, so the sent order counts as answered whatever the
        // dealer replies. Only a repeat that is taken sets it again.
        answerDue_ = false;
        if (code == -100) {
            // Anything but Yes sends nothing and leaves the boxes as they are.
            if (prompt::MsgBox(QStringLiteral("Price voildated Are you sure you want to continue?"),
                               prompt::vbYesNo | prompt::vbQuestion,
                               QStringLiteral("Pelk Kvo")) != prompt::vbYes) {
                c_.edtQty->setFocus();
                return;
            }
            // The order the user confirmed, exactly as it went out, with only the price
            // confirmation changed; never what the window holds now.
            SentOrder again = sent_;
            // The old order goes first, in the same sequence as in SendModification. The code is
            // empty for new orders and for modifications outside INVORDBOOK mode.
            if (!again.investorCode.isEmpty()) {
                SendOldOrder(again.investorCode, again.investor);
            }
            int32_t result = 0;
            if (again.modify) {
                // fillRecord writes 1 into this field, and 0 goes out only here, after the dealer
                // has said Yes. The change is made in the copy, so sent_ keeps the order as first
                // sent.
                again.modifyRec.rec.PriceConfirmed = 0;
                result = S().Send(ticket_.hWnd(), again.code.toLatin1().constData(),
                                  &again.modifyRec.rec,
                                  static_cast<int32_t>(sizeof again.modifyRec.rec));
            } else {
                again.add.rec.PriceConfirmed = 0;
                result = S().Send(ticket_.hWnd(), again.code.toLatin1().constData(), &again.add.rec,
                                  static_cast<int32_t>(sizeof again.add.rec));
            }
            const bool taken = Sent(result, again.code);
            if (!taken) {
                // The stored message contains one of the two "sent" texts, so one replacement
                // takes effect and the other finds nothing. answerDue_ stays false, as no answer
                // can follow.
                S().Message(
                    QString(again.message).replace(kSent, kNotSent).replace(kModSent, kModNotSent));
                return;
            }
            // The repeated order waits for an answer of its own, which may raise the price
            // question again.
            answerDue_ = true;
            S().Message(again.message);
            c_.edtQty->setFocus();
            return;
        }
        // The answer to a new order that comes once the ticket was taken for a modify leaves
        // the modify's fields alone.
        const bool modifyingSince = ticket_.Modifying() && !sent_.modify;
        // The boxes are emptied only for an accepted order whose symbol is not to be retained.
        // With retention on, SendNewOrder has already cleared the boxes that change from order to
        // order; any code but 0 leaves the entry in place.
        if (code == 0 && mdlMain::OrderEntryDefaults().RetainSymbol == 0 && !modifyingSince &&
            showsSentOrder_) {
            for (QLineEdit* box : {c_.edtSymbol, c_.edtPercen, c_.edtprice, c_.edtdqty,
                                   c_.edtTriggerPrice, c_.edtQty, c_.edtSettlerID}) {
                box->clear();
            }
        }
    });
}

// Builds the record in a local copy and stores it at the end, so a conversion error, such as a
// quantity beyond 32 bits, leaves the previous record whole and makes press() stop. The side in
// the context is set early and is not rolled back by such an error.
bool OrderTicketSubmit::fillRecord() {
    return err::Guard(QStringLiteral("frmEQOrderEntry.UpdateFormToRec"), [&] {
        mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        const int edition = session::Session().Edition;
        // The side is read from the button's caption, shortcut mark included, so the caption is
        // part of the logic. A caption that matches neither text leaves the side already in the
        // context.
        const QString caption = c_.cmd_Order->text().toUpper();
        if (caption == QLatin1String("BUY &ORDER")) {
            c.Side = QStringLiteral("BUY");
        } else if (caption == QLatin1String("SELL &ORDER")) {
            c.Side = QStringLiteral("SELL");
        }
        const QString exchangeText = c_.cmbexcode->Text();
        const bool rix = exchangeText == names.RixFirst;
        const bool vey = exchangeText == names.RixSecond;
        // 0 stands for no date and is used whenever the date box is disabled.
        const int32_t validity = c_.ExpDT->isEnabled() ? DateNumber(c_.ExpDT->date()) : 0;
        const bool shortTicked = c_.chkShortSell->Value() == 1;

        if (!ticket_.Modifying()) {
            AddRecord next;
            auto& r = next.rec;
            r.BulkFlag = 0;
            r.ValidityDate = validity;
            // Ulvan carries the settler text in the ShortSell field. Other editions put it in
            // Settlor and turn to cmbBwClass only when the settler box is disabled or hidden.
            const bool settlorBox = c_.edtSettlerID->isEnabled() && Shown(c_.edtSettlerID);
            if (edition == Edition::Ulvan) {
                next.SetText(AddRecord::ShortSell,
                             settlorBox ? vb::Trim(c_.edtSettlerID->text()) : QString());
            } else if (settlorBox) {
                next.SetText(AddRecord::Settlor, vb::Trim(c_.edtSettlerID->text()));
            } else if (c_.cmbBwClass->isEnabled() && Shown(c_.cmbBwClass)) {
                next.SetText(AddRecord::Settlor, c_.cmbBwClass->Text());
            }
            const QString symbol = vb::Trim(c_.edtSymbol->text());
            r.InstrumentKind = 8;
            if (!symbol.isEmpty()) {
                // The exchange adds a suffix to the symbol: on the first RIX exchange "ABC" is
                // sent as "ABC-NR", on the second as "ABC-" and the board. The segment lookup gets
                // the text of the box without the suffix.
                QString sent = symbol;
                if (rix) {
                    sent += QStringLiteral("-NR");
                } else if (vey) {
                    sent += QLatin1Char('-') + c_.lbltxtBoard->text();
                }
                next.SetText(AddRecord::Symbol, sent);
                r.SegmentNo =
                    mdlGenericCodes::GetSegmentNoByDisplayName(exchangeText, c_.edtSymbol->text());
            }
            r.OrderType = mdlEnum::GetOrderTypeIndexByName(c_.cmbmtype->Text());
            // An empty box counts as 0. A number beyond 32 bits raises an error in Value, and the
            // record is then not stored.
            r.Quantity = c_.edtQty->text().isEmpty() ? 0 : Value(c_.edtQty->text());
            const QString dq = c_.edtdqty->text();
            // One box serves two fields, and its label says which: "Repln Qty" fills DisclosedQty,
            // "Min Fill" fills MinFillQty and only for Ulvan. At least one of the two is therefore
            // 0, and changing a label text changes what is sent.
            r.DisclosedQty =
                !dq.isEmpty() && c_.lbldqty->text() == QLatin1String("Repln Qty") ? Value(dq) : 0;
            r.MinFillQty =
                c_.lbldqty->text() == QLatin1String("Min Fill") && edition == Edition::Ulvan
                    ? Value(dq)
                    : 0;
            r.Price = c_.edtprice->text().isEmpty() ? 0 : Scaled(c_.edtprice->text(), 10000);
            r.TriggerPrice = c_.edtTriggerPrice->text().isEmpty()
                                 ? 0
                                 : Scaled(c_.edtTriggerPrice->text(), 10000);
            r.ProtectionPct =
                c_.edtPercen->text().isEmpty() ? 0 : Scaled(c_.edtPercen->text(), 100);
            r.Exchange = mdlEnum::GetExchangeIndexByName(exchangeText);
            r.FillType = FillTypeIndex(c_.cmbfilltype->Text());
            if (r.Exchange == Exchange::Nse && r.FillType == 3) {
                r.FillType = 2;
            }
            r.FillType = GtdRule(r.Exchange, r.FillType);
            r.Settlement = mdlEnum::GetProductIndexByName(c_.cmbsettype->Text());
            r.Side = mdlEnum::GetBuySellIndexByName(c.Side);
            // A ticked box turns a sell into side 2; on a buy the tick has no effect.
            if (c.Side == QLatin1String("SELL") && shortTicked) {
                r.Side = 2;
            }
            const QString investor = vb::Trim(c_.edtInvestorID->text());
            QString lastInvestor = c.RetainedAccount;
            if (!investor.isEmpty()) {
                next.SetText(AddRecord::Investor, investor);
                // RetainAccountCode at 1 keeps the investor just used, RetainOfficeId alone keeps
                // the office ID, and with both at 0 nothing is kept. With an empty investor box
                // the earlier value stays.
                lastInvestor =
                    d.RetainAccountCode == 1 ? investor : vb::Trim(refdata::Settings().OfficeID());
                if (d.RetainAccountCode == 0 && d.RetainOfficeId == 0) {
                    lastInvestor.clear();
                }
            }
            r.PriceConfirmed = 1;
            // Overwrites what the Ulvan branch above may have put into ShortSell: with the label
            // shown, the field holds the settler text only for a ticked order. The box is emptied
            // after it has been read, so the text does not pass to the next order.
            if (Shown(c_.lblSettlerID)) {
                next.SetText(AddRecord::ShortSell,
                             shortTicked ? vb::Trim(c_.edtSettlerID->text()) : QString());
                if (shortTicked) {
                    c_.edtSettlerID->clear();
                }
            } else if (edition != Edition::Ulvan) {
                next.SetText(AddRecord::ShortSell, QString());
            }
            // Only a record filled to its end replaces the one the components read.
            records_.add = next;
            // Written last, so a record that fails halfway does not change the investor offered
            // next time.
            c.RetainedAccount = lastInvestor;
        } else {
            // A modification mixes two sources: the values the dealer can edit come from the
            // controls, while those that identify the order on the market come from the context,
            // as they were when it was opened.
            ModifyRecord next;
            auto& r = next.rec;
            r.SegmentNo =
                mdlGenericCodes::GetSegmentNoByDisplayName(exchangeText, c_.edtSymbol->text());
            r.ExchangeCode = vb::CLng(QStringView(
                mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(exchangeText))));
            r.Quantity = c_.edtQty->text().isEmpty() ? 0 : vb::CLng(QStringView(c_.edtQty->text()));
            const QString dq = c_.edtdqty->text();
            r.DisclosedQty = !dq.isEmpty() && c_.lbldqty->text() == QLatin1String("Repln Qty")
                                 ? vb::CLng(QStringView(dq))
                                 : 0;
            r.Price = c_.edtprice->text().isEmpty() ? 0 : Scaled(c_.edtprice->text(), 10000);
            r.TriggerPrice = c_.edtTriggerPrice->text().isEmpty()
                                 ? 0
                                 : Scaled(c_.edtTriggerPrice->text(), 10000);
            r.OrderType = c_.cmbmtype->Text().isEmpty()
                              ? 0
                              : mdlEnum::GetOrderTypeIndexByName(c_.cmbmtype->Text());
            // Taken from the order and not from the exchange box; GtdRule below and orderChanged
            // work with this value.
            r.Exchange = mdlEnum::GetExchangeIndexByName(c.Exchange);
            r.FillType =
                c_.cmbfilltype->Text().isEmpty() ? 0 : FillTypeIndex(c_.cmbfilltype->Text());
            r.ValidityDate = validity;
            r.FillType = GtdRule(r.Exchange, r.FillType);
            r.Settlement = mdlEnum::GetProductIndexByName(c_.cmbsettype->Text());
            r.ExecutedQty = c.ExecutedQty;
            r.LastModDate = modStrings::DateToNumber(c.LastModDate);
            next.SetText(ModifyRecord::Timestamp, c.Timestamp);
            next.SetText(ModifyRecord::Reference, c.ReferenceId);
            r.ProtectionPct = vb::CLng(c.ProtectPercent * 100);
            r.PendingQty = c.PendingQty;
            next.SetText(ModifyRecord::Investor, c.InvestorId);
            r.MinFillQty = c.MinQty;
            // The suffix rule is the one for new orders, but symbol and board come from the
            // context, so the message names the order as it was opened.
            QString symbol = c.Symbol;
            if (rix) {
                symbol += QStringLiteral("-NR");
            } else if (vey) {
                symbol += QLatin1Char('-') + c.Board;
            }
            next.SetText(ModifyRecord::Symbol, symbol);
            next.SetText(ModifyRecord::OrderRef, c.OrderRef);
            r.Side = shortTicked ? 2 : mdlEnum::GetBuySellIndexByName(c.Side);
            r.PriceConfirmed = 1;
            records_.modify = next;
        }
        // Reached only when the record is complete. After an error the tick stays, and the dealer
        // can correct the entry without setting it again.
        c_.chkShortSell->setValue(0);
    });
}

}  // namespace entry
