/*
 * Tests the boxes of the order ticket before an order goes out and tells the dealer about the
 * first thing that does not fit. run reads the form's choices once into an Entry and takes it
 * through the checks in a fixed order; a failing check calls Fail, which shows the message, marks
 * the box and throws Failed to end the chain. lotAndTick is a second step for after run, because
 * it reads the validationFailed that run leaves. Both report through the shared PressOutcome, and
 * a step that breaks off with an error counts as failed.
 */
#include "entry/OrderTicketChecks.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/EntryServices.h"
#include "entry/OrderRecords.h"
#include "entry/OrderTicketControls.h"
#include "entry/frmEntrySet.h"
#include "shell/modules/mdlMainRoutines.h"

using session::Edition;

namespace {

using prompt::vbCritical;
using prompt::vbInformation;
using prompt::vbOKOnly;
using prompt::vbQuestion;
using prompt::vbYes;
using prompt::vbYesNo;

const QString kTicketTitle = QStringLiteral("Pelk Order Entry");

// Asks whether the whole text is a number, while Lenient below reads as much of a number as the
// text begins with. For "12abc" this is false although Lenient gives 12, so checks that must
// refuse such input need both.
bool Numeric(const QLineEdit* box) {
    return vb::IsNumeric(box->text());
}
double Lenient(const QLineEdit* box) {
    return vb::Val(box->text());
}
// isEnabled also takes disabled parents into account. isHidden tells only whether the widget
// itself was hidden, so a box inside a hidden parent still counts as usable.
bool Usable(const QWidget* w) {
    return w->isEnabled() && !w->isHidden();
}
// Works on a copy of the palette, so only the text colour changes and the label's other colours
// stay.
void Red(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::Disabled, QPalette::WindowText, Qt::red);
    label->setPalette(p);
}

// A check failed: nothing more runs.
struct Failed {};

}  // namespace

namespace entry {

OrderTicketChecks::OrderTicketChecks(const OrderTicketControls& controls, PressOutcome& press)
    : c_(controls), press_(press) {}

// Does not return: the code after a call runs only if the check passed. An empty text shows no
// message, for cases where the dealer has just answered a question with no. The message comes
// before the focus change, so the keyboard ends up in the box once the message is closed.
// checkFocused tells the caller that the focus has been placed.
void OrderTicketChecks::Fail(const QString& text, const QString& title, int flags, QLabel* label,
                             QWidget* focus, QLineEdit* emptied, bool focusOnlyWhenUsable) {
    if (!text.isEmpty()) {
        prompt::MsgBox(text, flags, title);
    }
    press_.validationFailed = true;
    press_.sendConfirmed = false;
    if (label != nullptr) {
        Red(label);
    }
    if (focus != nullptr && (!focusOnlyWhenUsable || Usable(focus))) {
        focus->setFocus();
        press_.checkFocused = true;
    }
    if (emptied != nullptr) {
        emptied->clear();
    }
    throw Failed{};
}

void OrderTicketChecks::run() {
    // Clears the result of the previous press. sendConfirmed is not reset here; a failure sets it
    // to false, and lotAndTick sets it when its tests have run to the end.
    press_.validationFailed = false;
    press_.checkFocused = false;
    const bool completed = err::Guard(QStringLiteral("frmEQOrderEntry.CheckValidation"), [&] {
        // Failed is caught inside the guarded block, so an ordinary failed check still counts as
        // completed. completed is false only when something else stopped the checks.
        try {
            const int edition = session::Session().Edition;
            const QString type = c_.cmbProduct->Text();
            // The values are matched to the members of Entry by position, so their order here must
            // follow its declaration. The side is taken from the caption of the order button.
            // Quantities and prices are not in the snapshot; the checks read them from the boxes.
            const Entry e{edition,
                          refdata::MarketDisplayNames(),
                          type,
                          c_.cmbexcode->Text(),
                          c_.edtSymbol->text(),
                          c_.cmbfilltype->Text(),
                          c_.cmbmtype->Text(),
                          c_.cmd_Order->text(),
                          type == QLatin1String("EQUITY"),
                          edition == Edition::Ulvan ? QStringLiteral("Repln / MFL Qty")
                                                    : QStringLiteral("Disclosed Qty")};
            // The order matters: orderQuantity has proved the quantity to be a number above zero
            // before disclosedQuantity and supervisorLimits calculate with it. The checks that may
            // ask a question come late, so the dealer is not asked to accept an order that a plain
            // check would have refused.
            symbolForm(e);
            minimumFill(e);
            symbolKnown(e);
            orderQuantity();
            orderPrice(e);
            stopLimitTrigger(e);
            disclosedQuantity(e);
            validityDate();
            stopTrigger(e);
            protection();
            supervisorLimits();
            investor();
            deviations(e);
        } catch (const Failed&) {
        }
    });
    // A check that could not be made is a failed check: nothing goes out unchecked.
    if (!completed) {
        press_.validationFailed = true;
        press_.sendConfirmed = false;
    }
}

void OrderTicketChecks::symbolForm(const Entry& e) {
    // Equities need a suffix in brackets, as in "ABC (EQ)", on every exchange but RixFirst. A
    // missing suffix only gives a message, while a wrong one also marks and empties the box.
    if (e.equity && e.exchange != e.names.RixFirst) {
        if (!mdlMain::HasSeriesSuffix(e.symbol)) {
            Fail(e.edition == Edition::Ulvan
                     ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                     : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                 QStringLiteral("Symbol field Validation"), vbInformation, nullptr, nullptr,
                 nullptr);
        }
        if (!mdlMain::IsValidSeriesSuffix(e.symbol)) {
            Fail(QStringLiteral("Invalid Symbol."), {}, vbCritical, c_.lblSymbol, c_.edtSymbol,
                 c_.edtSymbol);
        }
    }
    // A derivative symbol must begin with its six-letter product type, so FUTCUR accepts only
    // symbols starting with "FUTCUR". The symbol is not trimmed here, so a leading blank fails
    // too.
    if (!e.equity && e.symbol.left(6) != e.type) {
        Fail(QStringLiteral("Invalid Symbol."), {}, vbCritical, nullptr, nullptr, nullptr);
    }
}

void OrderTicketChecks::minimumFill(const Entry& e) {
    // For this fill type on RixSecond the box edtdqty holds the minimum fill. The test is skipped
    // while the box is disabled.
    if (e.exchange == e.names.RixSecond && e.fill == QLatin1String("MFL") &&
        c_.edtdqty->isEnabled()) {
        const bool numeric = Numeric(c_.edtdqty);
        if (!(numeric && Lenient(c_.edtdqty) > 0)) {
            // Text that is no number, such as "abc", gets the wrong-type message. An empty box or
            // a 0 gets the request to enter a value.
            Fail(!numeric && !vb::Trim(c_.edtdqty->text()).isEmpty()
                     ? QStringLiteral("Minimum Fill Qty out of acceptable range or wrong type")
                     : QStringLiteral("Enter Minimum Fill."),
                 {}, vbCritical, c_.lbldqty, c_.edtdqty, nullptr, true);
        }
        // Equal quantities pass. This runs before orderQuantity, so an empty order quantity counts
        // as 0 here and is reported as a minimum fill that is too large.
        if (Lenient(c_.edtQty) < Lenient(c_.edtdqty)) {
            Fail(QStringLiteral("Minimum Fill Should be lesser than or equal to Qty"), {},
                 vbCritical, c_.lbldqty, c_.edtdqty, nullptr, true);
        }
    }
}

void OrderTicketChecks::symbolKnown(const Entry& e) {
    // Tested apart from the lookup so that an empty box gets its own message instead of "Invalid
    // Symbol."
    if (vb::Trim(e.symbol).isEmpty()) {
        Fail(QStringLiteral("Enter Valid Symbol."), QStringLiteral("Symbol field is required"),
             vbInformation, c_.lblSymbol, c_.edtSymbol, c_.edtSymbol);
    }
    if (!mdlGenericCodes::CheckSymbolValidation(vb::Trim(e.symbol), e.exchange, e.type)) {
        Fail(QStringLiteral("Invalid Symbol."), {}, vbCritical, c_.lblSymbol, c_.edtSymbol,
             c_.edtSymbol);
    }
    // Reached only when the checks above passed, since Fail throws.
    NormalCaption(c_.lblSymbol, false);
}

void OrderTicketChecks::orderQuantity() {
    // Must come before the test against zero, which reads leniently and would accept "12abc" as
    // 12.
    if (!Numeric(c_.edtQty)) {
        Fail(QStringLiteral("Quantity out of acceptable range or wrong type"), {}, vbCritical,
             c_.lblQty, c_.edtQty, c_.edtQty);
    }
    if (!(Lenient(c_.edtQty) > 0)) {
        Fail(QStringLiteral("Quantity should be greater than Zero."),
             QStringLiteral("Quantity field is required"), vbInformation, c_.lblQty, c_.edtQty,
             c_.edtQty);
    }
    NormalCaption(c_.lblQty, false);
}

void OrderTicketChecks::orderPrice(const Entry& e) {
    // Market orders, with or without a stop, need no price, and a "-SPD" spread may be priced at
    // zero or below. The rest must have a number above zero.
    if (e.priceType != QLatin1String("MKT") && e.priceType != QLatin1String("STPMKT") &&
        !e.symbol.contains(QLatin1String("-SPD"))) {
        if (!Numeric(c_.edtprice) || !(Lenient(c_.edtprice) > 0)) {
            Fail(QStringLiteral("Price Should be Greater than Zero"),
                 QStringLiteral("Price field is required"), vbInformation, c_.lblPrice, c_.edtprice,
                 c_.edtprice);
        }
    }
    NormalCaption(c_.lblPrice, false);
}

void OrderTicketChecks::stopLimitTrigger(const Entry& e) {
    if (e.priceType == QLatin1String("STPLMT")) {
        // The side is recognised by the button's caption, including its & shortcut mark. If the
        // caption is changed, these two texts must change with it, or the trigger comparison is
        // silently skipped.
        const bool buy = e.side == QLatin1String("Buy &Order");
        const bool sell = e.side == QLatin1String("Sell &Order");
        if (buy || sell) {
            if (c_.edtTriggerPrice->text().isEmpty()) {
                Fail(QStringLiteral("Enter Trigger Price"), {}, vbInformation, c_.lblTriggerPrice,
                     c_.edtTriggerPrice, nullptr);
            }
            // A trigger of blanks only gets past this method, because it is neither empty nor a
            // wrong number. stopTrigger stops it later, where it counts as 0.
            if (Numeric(c_.edtTriggerPrice)) {
                const double price = vb::CDbl(c_.edtprice->text());
                const double trigger = vb::CDbl(c_.edtTriggerPrice->text());
                // A buy trigger may not lie above the limit price and a sell trigger not below it.
                // With a price of 100, a buy trigger of 101 fails, a sell trigger of 99 fails, and
                // 100 passes for both.
                if (buy && price < trigger) {
                    Fail(QStringLiteral("Trigger Price Should be lesser than or equal to Pirce"),
                         {}, vbCritical, c_.lblTriggerPrice, c_.edtTriggerPrice,
                         c_.edtTriggerPrice);
                }
                if (sell && price > trigger) {
                    Fail(QStringLiteral("Trigger Price Should be greater than or equal to Price"),
                         {}, vbCritical, c_.lblTriggerPrice, c_.edtTriggerPrice,
                         c_.edtTriggerPrice);
                }
            } else if (!vb::Trim(c_.edtTriggerPrice->text()).isEmpty()) {
                Fail(QStringLiteral("Trigger Price out of acceptable range or wrong type"), {},
                     vbCritical, c_.lblTriggerPrice, c_.edtTriggerPrice, c_.edtTriggerPrice);
            }
        }
    }
    NormalCaption(c_.lblTriggerPrice, false);
}

void OrderTicketChecks::disclosedQuantity(const Entry& e) {
    // The lenient reading picks the branch: "50x" enters here and fails as no number, "abc" reads
    // as 0 and fails in the other branch. An empty box or a 0 passes, as no quantity is disclosed.
    if (Lenient(c_.edtdqty) > 0) {
        if (!Numeric(c_.edtdqty)) {
            Fail(e.disclosedWord + QStringLiteral(" out of acceptable range or wrong type"), {},
                 vbCritical, c_.lbldqty, c_.edtdqty, c_.edtdqty);
        }
        int32_t lot = c_.lot();
        // Outside Ulvan equities are not held to the lot size; with a lot of 1 every whole
        // quantity is a multiple.
        if (e.edition != Edition::Ulvan && e.equity) {
            lot = 1;
        }
        const int32_t disclosed = vb::CLng(QStringView(c_.edtdqty->text()));
        // Testing lot first also avoids a division by zero when no lot size is known. With a lot
        // of 50, a quantity of 120 leaves 20 and fails.
        if (lot > 0 && disclosed % lot != 0) {
            Fail(e.disclosedWord + QStringLiteral(" Should be in Multiples of Lot size"), {},
                 vbCritical, c_.lbldqty, c_.edtdqty, c_.edtdqty);
        }
        if (Lenient(c_.edtdqty) > Lenient(c_.edtQty)) {
            Fail(e.edition == Edition::Ulvan
                     ? QStringLiteral("Repln quantity should be less than Order Qty")
                     : QStringLiteral("Disclosed quantity should be less than Order Qty"),
                 {}, vbCritical, c_.lbldqty, c_.edtdqty, nullptr);
        }
        // With 10 percent and an order of 1000 the smallest accepted quantity is 100, so 99 fails.
        // Dividing by 100.0 keeps the fraction that a whole-number division would drop. A
        // percentage of 0 sets no minimum.
        const int32_t pct = entry::MinDisclosedPercent(e.exchange, e.type);
        if (pct / 100.0 * Lenient(c_.edtQty) > Lenient(c_.edtdqty)) {
            Fail(e.disclosedWord + QStringLiteral(" Should be greater than or equal to ") +
                     QString::number(pct) + QStringLiteral("% of Order Qty"),
                 {}, vbCritical, c_.lbldqty, c_.edtdqty, nullptr, true);
        }
    } else if (!vb::Trim(c_.edtdqty->text()).isEmpty() && !Numeric(c_.edtdqty)) {
        Fail(e.disclosedWord + QStringLiteral(" out of acceptable range or wrong type"), {},
             vbCritical, c_.lbldqty, c_.edtdqty, c_.edtdqty);
    }
    NormalCaption(c_.lbldqty, true);
}

void OrderTicketChecks::validityDate() {
    if (c_.ExpDT->isEnabled()) {
        const QDate d = c_.ExpDT->date();
        // Year, month and day are packed into one number whose order is the order of the dates, so
        // one comparison is enough. SessionDate must use the same packing. The session date itself
        // is accepted; a disabled date box is not tested.
        const int32_t chosen = d.year() * 10000 + d.month() * 100 + d.day();
        if (chosen < entry::Services().SessionDate()) {
            Fail(QStringLiteral("Invalid Validity Date"), {}, vbOKOnly, c_.lblExpiryDt, c_.ExpDT,
                 nullptr);
        }
    }
    NormalCaption(c_.lblExpiryDt, false);
}

void OrderTicketChecks::stopTrigger(const Entry& e) {
    // Covers every price type except LMT and MKT. STPMKT depends on this check for its trigger,
    // because stopLimitTrigger looks only at STPLMT.
    if (e.priceType != QLatin1String("LMT") && e.priceType != QLatin1String("MKT") &&
        !(Lenient(c_.edtTriggerPrice) > 0)) {
        Fail(QStringLiteral("Trigger Price Should be Greater than Zero"), {}, vbInformation,
             c_.lblTriggerPrice, c_.edtTriggerPrice, c_.edtTriggerPrice);
    }
    NormalCaption(c_.lblTriggerPrice, false);
}

void OrderTicketChecks::protection() {
    // An empty box passes, as protection is optional. The number test comes first so that a text
    // such as "5x" is refused and not read as 5.
    if (Numeric(c_.edtPercen)) {
        if (Lenient(c_.edtPercen) > 100) {
            Fail(QStringLiteral("Protect % should be lesser than 100."), {}, vbCritical,
                 c_.lblPercen, c_.edtPercen, nullptr, true);
        }
    } else if (!vb::Trim(c_.edtPercen->text()).isEmpty()) {
        Fail(QStringLiteral("Protect % out of acceptable range or wrong type"), {}, vbCritical,
             c_.lblPercen, c_.edtPercen, c_.edtPercen, true);
    }
}

void OrderTicketChecks::supervisorLimits() {
    const session::NotificationFlags& flags = session::Flags();
    // The limits can be overridden: the question appears only above the limit, and its default
    // button is the second one, No, so a stray Enter declines. After a no, Fail gets no text
    // because the dealer has already seen the question, and the -1 is then not used.
    if (Lenient(c_.edtQty) > static_cast<double>(flags.SupervisorQtyLimit) &&
        prompt::MsgBox(QStringLiteral("Quantity Voilates the limit set by Supervisor. Continue?"),
                       vbYesNo | vbCritical | prompt::vbDefaultButton2) != vbYes) {
        Fail({}, {}, -1, nullptr, c_.edtQty, nullptr);
    }
    // The value is price times quantity, so 12.5 at 1000 pieces is compared as 12500. A market
    // order with an empty price counts as 0.
    if (Lenient(c_.edtprice) * Lenient(c_.edtQty) > vb::Val(flags.SupervisorValueLimit) &&
        prompt::MsgBox(QStringLiteral("Value Violates the limit set by Supervisor. Continue?"),
                       vbYesNo | vbCritical | prompt::vbDefaultButton2) != vbYes) {
        Fail({}, {}, -1, nullptr, c_.edtprice, nullptr);
    }
}

void OrderTicketChecks::investor() {
    if (vb::Trim(c_.edtInvestorID->text()).isEmpty()) {
        Fail(QStringLiteral("Enter Investor ID."), QStringLiteral("Investor ID field is required"),
             vbInformation, c_.lblinvestorid, c_.edtInvestorID, nullptr);
    }
    NormalCaption(c_.lblinvestorid, true);
    // The reference is demanded only for a ticked short sale and only while both controls are
    // shown, since the dealer could not fill a hidden box.
    if (c_.chkShortSell->Value() == 1 && !c_.chkShortSell->isHidden() &&
        !c_.edtSettlerID->isHidden() && c_.edtSettlerID->text().isEmpty()) {
        Fail(QStringLiteral("Enter Reference ID."),
             QStringLiteral("Reference ID field is required"), vbInformation, c_.lblSettlerID,
             c_.edtSettlerID, nullptr);
    }
}

// Applies to the Ulvan edition only and compares the order with the alert values in frmEntrySet. A
// deviation is a question: yes goes on with the press, no ends it without a message or a marked
// box. An alert value that is empty or 0 switches its comparison off.
void OrderTicketChecks::deviations(const Entry& e) {
    if (e.edition == Edition::Ulvan) {
        const frmEntrySet& set = forms::FormRegistry::Get<frmEntrySet>();
        const QString alertQty = set.AlertQty();
        const QString alertPrice = set.AlertPrice();
        const double qty = Lenient(c_.edtQty);
        if (qty > 0) {
            const double a = alertQty.isEmpty() ? 0 : vb::CDbl(alertQty);
            // The quantity alert counts in lots: with an alert of 10 and a lot of 50, a quantity
            // of 500 passes and 501 brings the question.
            if (a > 0 && qty > a * c_.lot()) {
                if (prompt::MsgBox(QStringLiteral("Quantity % Deviates,Do U want to Continue?"),
                                   vbYesNo | vbInformation) != vbYes) {
                    Fail({}, {}, -1, nullptr, nullptr, nullptr);
                }
                press_.sendConfirmed = true;
            }
        }
        const QString open = openPrice();
        const double r = alertPrice.isEmpty() ? 0 : vb::CDbl(alertPrice);
        const double price = Lenient(c_.edtprice);
        if (r > 0 && price > 0) {
            // The open price arrives in 1/10000, so 1000000 stands for 100. With an alert of 5
            // percent the band runs from 95 to 105, and the strict comparison means that a price
            // exactly on either limit also brings the question.
            const double o = vb::CLng(vb::CDbl(open) / 10000);
            const double lower = o - o * r / 100;
            const double upper = o * r / 100 + o;
            if (!(lower < price && price < upper)) {
                if (prompt::MsgBox(QStringLiteral("Price % Deviates,Do U want to Continue?"),
                                   vbYesNo | vbInformation) != vbYes) {
                    Fail({}, {}, -1, nullptr, nullptr, nullptr);
                }
                press_.sendConfirmed = true;
            }
        }
    }
}

QString OrderTicketChecks::openPrice() const {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const QString text = c_.edtSymbol->text();
    QString symbol = vb::Trim(text);
    QString series;
    if (c_.cmbProduct->Text() == QLatin1String("EQUITY") && c_.cmbexcode->Text() == n.RixSecond) {
        if (!mdlMain::HasSeriesSuffix(text)) {
            prompt::MsgBox(
                session::IsEdition(Edition::Ulvan)
                    ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                    : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                vbInformation, QStringLiteral("Symbol field Validation"));
            return {};
        }
        if (!mdlMain::IsValidSeriesSuffix(text)) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol."), vbCritical);
            c_.edtSymbol->setFocus();
            return {};
        }
        // The series must be read before the next line removes it from the symbol. Both parts are
        // needed for the lookup below.
        series = mdlMain::GetSeriesFromSymbol(symbol);
        symbol = mdlMain::StripSeriesSuffix(symbol);
    }
    const QString id = mdlLineReader::GetUniqueIDByExchange(
        symbol, mdlGenericCodes::GetExchangeCodeByDisplayName(vb::Trim(c_.cmbexcode->Text())),
        QStringLiteral("ES"), series);
    // The first two characters of the ID are dropped before the price is asked for. The result is
    // in 1/10000, and the caller scales it.
    return QString::number(entry::Services().OpenPrice(id.mid(2)));
}

// Runs after the checks of run and reports with its own messages instead of Fail, so a wrong lot
// does not stop the price test. If both are wrong the dealer sees both messages, and the focus
// ends in the price box.
bool OrderTicketChecks::lotAndTick() {
    bool result = true;
    const bool completed =
        err::Guard(QStringLiteral("frmEQOrderEntry.LotandTickSizeValidation"), [&] {
            const QString s = vb::Trim(c_.edtSymbol->text());
            const QString x = vb::Trim(c_.cmbexcode->Text().toUpper());
            const QString t = vb::Trim(c_.cmbProduct->Text().toUpper());
            int32_t lot = 0;
            double tick = 0;
            if (t == QLatin1String("EQUITY")) {
                // The masters key equities by the plain symbol, without the series the box shows.
                const QString plain = entry::MasterEquitySymbol(s);
                lot = mdlLineReader::GetLotSize(plain, x, QStringLiteral("EQUITY"),
                                                c_.lbltxtBoard->text());
                tick = mdlLineReader::GetTickSize(plain, x, QStringLiteral("EQUITY"));
            } else if (t.startsWith(QLatin1Char('F')) || t.startsWith(QLatin1Char('O'))) {
                const QString family = mdlLineReader::LookupKindOfProduct(t);
                lot = mdlLineReader::GetLotSize(s, x, family);
                tick = mdlLineReader::GetTickSize(c_.edtSymbol->text(), x, family);
            }
            const double qty = Lenient(c_.edtQty);
            // With a lot of 50, a quantity of 120 leaves 20 and is refused. The test for lot above
            // 0 guards the remainder against a zero divisor, and an empty or zero quantity is left
            // to orderQuantity.
            if (!press_.validationFailed && qty != 0 && lot > 0 && vb::CLng(qty) % lot != 0) {
                prompt::MsgBox(QStringLiteral("Quantity is not in multiples of Lot size"),
                               vbInformation, kTicketTitle);
                c_.edtQty->setFocus();
                press_.checkFocused = true;
                result = false;
            }
            // The tick test in 1/10000, so that 0.05 ticks are tested too.
            const double price = Lenient(c_.edtprice);
            // Rounding to whole units removes the small errors of binary fractions before the
            // remainder is taken. A tick of 0.05 becomes 500, so 10.05 or 100500 fits and 10.07 or
            // 100700 leaves 200 and fails. A tick that rounds to 0 units is not tested.
            const int64_t tickUnits = std::llround(tick * 10000);
            if (!press_.validationFailed && price != 0 && tickUnits > 0) {
                const int64_t priceUnits = std::llround(price * 10000);
                if (priceUnits % tickUnits != 0) {
                    prompt::MsgBox(QStringLiteral("Price should be of order ") +
                                       mdlGenericCodes::FormatPrice(QString::number(tick, 'f', 4),
                                                                    tick < 0.01 ? 1 : 0),
                                   vbInformation, kTicketTitle);
                    c_.edtprice->setFocus();
                    press_.checkFocused = true;
                    result = false;
                }
            }
        });
    // An error during the lookup counts as a failed test, whatever result holds. sendConfirmed
    // then keeps its earlier value, so callers must go by the return value.
    if (!completed) {
        return false;
    }
    // Overwrites what deviations may have set: after a completed run the flag says only whether
    // lot and tick were in order.
    press_.sendConfirmed = result;
    return result;
}

}  // namespace entry
