// The checks of the ticket's fields before an order or a modification goes out: the fields in
// a fixed order, the first failure told with its message and red caption, and the lot and tick
// test against the instrument master.

#include <QDate>

#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/EntryServices.h"
#include "entry/frmEQOrderEntry.h"
#include "shell/modules/LateBound.h"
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

bool Numeric(const QLineEdit* box) {
    return vb::IsNumeric(box->text());
}
// Reads as VB's Val does: the leading number, or 0 when there is none, without an error. It takes
// "10abc" as 10, so a check that must refuse such a text asks Numeric as well.
double Lenient(const QLineEdit* box) {
    return vb::Val(box->text());
}
// isHidden looks at the widget's own hidden state, not at whether its window is on screen, so a
// box of a ticket not yet shown still counts as usable.
bool Usable(const QWidget* w) {
    return w->isEnabled() && !w->isHidden();
}
// The caption is red while disabled too. CheckValidation calls SetLabelNormal for a caption once
// its check has passed.
void Red(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    p.setColor(QPalette::Disabled, QPalette::WindowText, Qt::red);
    label->setPalette(p);
}

// A check failed: nothing more runs.
struct Failed {};

}  // namespace

// Ends the run of checks: it tells the message, sets the flags, marks the caption, moves the
// keyboard, empties the box and throws Failed, which CheckValidation catches. It does not return,
// so the code after a call may rely on the check having passed. An empty text shows no message, as
// after a question the dealer has just answered, and label, focus and emptied may each be null.
void frmEQOrderEntry::Fail(const QString& text, const QString& title, int flags, QLabel* label,
                           QWidget* focus, QLineEdit* emptied, bool focusOnlyWhenUsable) {
    if (!text.isEmpty()) {
        prompt::MsgBox(text, flags, title);
    }
    validationFailed_ = true;
    sendConfirmed_ = false;
    if (label != nullptr) {
        Red(label);
    }
    // With focusOnlyWhenUsable a disabled or hidden box is not given the keyboard, and
    // checkFocused_ then stays false, as no check has moved it.
    if (focus != nullptr && (!focusOnlyWhenUsable || Usable(focus))) {
        focus->setFocus();
        checkFocused_ = true;
    }
    if (emptied != nullptr) {
        emptied->clear();
    }
    throw Failed{};
}

// Leaves its outcome in validationFailed_ instead of returning it. LotandTickSizeValidation reads
// that flag and skips its own tests when it is set, so this method has to run first.
void frmEQOrderEntry::CheckValidation() {
    validationFailed_ = false;
    checkFocused_ = false;
    // The try block lies inside the guarded call, so a failed check still counts as completed.
    // What makes the guard report otherwise is a real error, such as a text that CDbl or CLng
    // cannot convert.
    const bool completed = err::Guard(QStringLiteral("frmEQOrderEntry.CheckValidation"), [&] {
        try {
            const int edition = session::Session().Edition;
            const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
            const QString type = cmbProduct_->Text();
            const QString x = cmbexcode_->Text();
            const QString symbol = edtSymbol_->text();
            const QString fill = cmbfilltype_->Text();
            const QString priceType = cmbmtype_->Text();
            const QString side = cmd_Order_->text();
            const bool equity = type == QLatin1String("EQUITY");
            // Edition Ulvan has another name for the box edtdqty_; several messages below are
            // built from this word.
            const QString disclosedWord = edition == Edition::Ulvan
                                              ? QStringLiteral("Repln / MFL Qty")
                                              : QStringLiteral("Disclosed Qty");
            // 1-3: the symbol's form.
            if (equity && x != n.RixFirst) {
                if (!mdlMain::HasSeriesSuffix(symbol)) {
                    Fail(edition == Edition::Ulvan
                             ? QStringLiteral(
                                   "Enter Symbol with valid ScripGroup enclosed within ( )")
                             : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                         QStringLiteral("Symbol field Validation"), vbInformation, nullptr, nullptr,
                         nullptr);
                }
                if (!mdlMain::IsValidSeriesSuffix(symbol)) {
                    Fail(QStringLiteral("Invalid Symbol."), {}, vbCritical, lblSymbol_, edtSymbol_,
                         edtSymbol_);
                }
            }
            // The symbol of these products begins with the six letters of the product: with FUTIDX
            // chosen, a symbol that starts with OPTIDX is refused, and so is an empty one.
            if (!equity && symbol.left(6) != type) {
                Fail(QStringLiteral("Invalid Symbol."), {}, vbCritical, nullptr, nullptr, nullptr);
            }
            // 4-5: the minimum fill of the second Rix market.
            if (x == n.RixSecond && fill == QLatin1String("MFL") && edtdqty_->isEnabled()) {
                const bool numeric = Numeric(edtdqty_);
                if (!(numeric && Lenient(edtdqty_) > 0)) {
                    // Text that is not a number is told as a wrong type; a blank box, or a number
                    // not above zero, asks for a minimum fill.
                    Fail(!numeric && !vb::Trim(edtdqty_->text()).isEmpty()
                             ? QStringLiteral(
                                   "Minimum Fill Qty out of acceptable range or wrong type")
                             : QStringLiteral("Enter Minimum Fill."),
                         {}, vbCritical, lbldqty_, edtdqty_, nullptr, true);
                }
                // Equal passes: for a quantity of 100 a minimum fill of 100 is accepted and 101 is
                // not.
                if (Lenient(edtQty_) < Lenient(edtdqty_)) {
                    Fail(QStringLiteral("Minimum Fill Should be lesser than or equal to Qty"), {},
                         vbCritical, lbldqty_, edtdqty_, nullptr, true);
                }
            }
            // 6-7: the symbol is known.
            if (vb::Trim(symbol).isEmpty()) {
                Fail(QStringLiteral("Enter Valid Symbol."),
                     QStringLiteral("Symbol field is required"), vbInformation, lblSymbol_,
                     edtSymbol_, edtSymbol_);
            }
            if (!mdlGenericCodes::CheckSymbolValidation(vb::Trim(symbol), x, type)) {
                Fail(QStringLiteral("Invalid Symbol."), {}, vbCritical, lblSymbol_, edtSymbol_,
                     edtSymbol_);
            }
            SetLabelNormal(lblSymbol_, false);
            // 8-9: quantity.
            if (!Numeric(edtQty_)) {
                Fail(QStringLiteral("Quantity out of acceptable range or wrong type"), {},
                     vbCritical, lblQty_, edtQty_, edtQty_);
            }
            // The lenient reading is enough here because the numeric test above has already
            // refused a text with other characters after its number.
            if (!(Lenient(edtQty_) > 0)) {
                Fail(QStringLiteral("Quantity should be greater than Zero."),
                     QStringLiteral("Quantity field is required"), vbInformation, lblQty_, edtQty_,
                     edtQty_);
            }
            SetLabelNormal(lblQty_, false);
            // 10: price of a priced order.
            if (priceType != QLatin1String("MKT") && priceType != QLatin1String("STPMKT") &&
                !symbol.contains(QLatin1String("-SPD"))) {
                // Reached only for priced orders outside the -SPD symbols, since a spread's price
                // may be zero or negative.
                if (!Numeric(edtprice_) || !(Lenient(edtprice_) > 0)) {
                    Fail(QStringLiteral("Price Should be Greater than Zero"),
                         QStringLiteral("Price field is required"), vbInformation, lblPrice_,
                         edtprice_, edtprice_);
                }
            }
            SetLabelNormal(lblPrice_, false);
            // 11-16: the trigger of a stop-limit order, by side.
            if (priceType == QLatin1String("STPLMT")) {
                // The side is taken from the caption of the order button, accelerator mark
                // included. Under a caption that matches neither text the tests by side are
                // skipped, so a change of the caption must be made here too.
                const bool buy = side == QLatin1String("Buy &Order");
                const bool sell = side == QLatin1String("Sell &Order");
                if (buy || sell) {
                    if (edtTriggerPrice_->text().isEmpty()) {
                        Fail(QStringLiteral("Enter Trigger Price"), {}, vbInformation,
                             lblTriggerPrice_, edtTriggerPrice_, nullptr);
                    }
                    if (Numeric(edtTriggerPrice_)) {
                        // CDbl raises an error for a text that is not a number, where Val would
                        // give 0. The price has been tested above except for a -SPD symbol; there
                        // such a text ends in the guard and the order counts as failed.
                        const double price = vb::CDbl(edtprice_->text());
                        const double trigger = vb::CDbl(edtTriggerPrice_->text());
                        // At a price of 100 a buy takes a trigger of 100 or less and a sell one of
                        // 100 or more; equal passes on both sides.
                        if (buy && price < trigger) {
                            Fail(QStringLiteral(
                                     "Trigger Price Should be lesser than or equal to Pirce"),
                                 {}, vbCritical, lblTriggerPrice_, edtTriggerPrice_,
                                 edtTriggerPrice_);
                        }
                        if (sell && price > trigger) {
                            Fail(QStringLiteral(
                                     "Trigger Price Should be greater than or equal to Price"),
                                 {}, vbCritical, lblTriggerPrice_, edtTriggerPrice_,
                                 edtTriggerPrice_);
                        }
                    } else if (!vb::Trim(edtTriggerPrice_->text()).isEmpty()) {
                        Fail(QStringLiteral("Trigger Price out of acceptable range or wrong type"),
                             {}, vbCritical, lblTriggerPrice_, edtTriggerPrice_, edtTriggerPrice_);
                    }
                }
            }
            SetLabelNormal(lblTriggerPrice_, false);
            // 17-21: the disclosed quantity.
            if (Lenient(edtdqty_) > 0) {
                // Val has found a number above zero at the start of the text, so what this refuses
                // is a text such as "50x".
                if (!Numeric(edtdqty_)) {
                    Fail(disclosedWord + QStringLiteral(" out of acceptable range or wrong type"),
                         {}, vbCritical, lbldqty_, edtdqty_, edtdqty_);
                }
                int32_t lot = GetLot();
                // A lot of 1 divides every whole number, which turns the multiple test off for
                // equities outside edition Ulvan; other products keep their lot.
                if (edition != Edition::Ulvan && equity) {
                    lot = 1;
                }
                const int32_t disclosed = vb::CLng(QStringView(edtdqty_->text()));
                // A lot of 0 skips the test, which would otherwise divide by zero. With a lot of
                // 50, a quantity of 120 leaves 20 and is refused.
                if (lot > 0 && disclosed % lot != 0) {
                    Fail(disclosedWord + QStringLiteral(" Should be in Multiples of Lot size"), {},
                         vbCritical, lbldqty_, edtdqty_, edtdqty_);
                }
                if (Lenient(edtdqty_) > Lenient(edtQty_)) {
                    Fail(edition == Edition::Ulvan
                             ? QStringLiteral("Repln quantity should be less than Order Qty")
                             : QStringLiteral("Disclosed quantity should be less than Order Qty"),
                         {}, vbCritical, lbldqty_, edtdqty_, nullptr);
                }
                // The least share of the order that must be disclosed, by exchange and product: at
                // 10 percent an order of 1000 needs at least 100. Dividing by 100.0 keeps the
                // fraction that an integer division would lose.
                const int32_t pct = entry::MinDisclosedPercent(x, type);
                if (pct / 100.0 * Lenient(edtQty_) > Lenient(edtdqty_)) {
                    Fail(disclosedWord + QStringLiteral(" Should be greater than or equal to ") +
                             QString::number(pct) + QStringLiteral("% of Order Qty"),
                         {}, vbCritical, lbldqty_, edtdqty_, nullptr, true);
                }
            } else if (!vb::Trim(edtdqty_->text()).isEmpty() && !Numeric(edtdqty_)) {
                // A blank box passes, since the quantity is optional here; text that is neither
                // blank nor a number does not.
                Fail(disclosedWord + QStringLiteral(" out of acceptable range or wrong type"), {},
                     vbCritical, lbldqty_, edtdqty_, edtdqty_);
            }
            SetLabelNormal(lbldqty_, true);
            // 22: a validity date before the session date.
            if (ExpDT_->isEnabled()) {
                const QDate d = ExpDT_->date();
                // Packed as yyyymmdd, the form of the session date, so that comparing two integers
                // compares the dates: 5 March 2024 becomes 20240305. While the session date is
                // unknown it is 0 and refuses nothing.
                const int32_t chosen = d.year() * 10000 + d.month() * 100 + d.day();
                if (chosen < entry::Services().SessionDate()) {
                    Fail(QStringLiteral("Invalid Validity Date"), {}, vbOKOnly, lblExpiryDt_,
                         ExpDT_, nullptr);
                }
            }
            SetLabelNormal(lblExpiryDt_, false);
            // 23: stop orders need a trigger.
            if (priceType != QLatin1String("LMT") && priceType != QLatin1String("MKT") &&
                !(Lenient(edtTriggerPrice_) > 0)) {
                // Also catches what the tests by side let through for a stop-limit order, a
                // trigger of 0 or one made of spaces.
                Fail(QStringLiteral("Trigger Price Should be Greater than Zero"), {}, vbInformation,
                     lblTriggerPrice_, edtTriggerPrice_, edtTriggerPrice_);
            }
            SetLabelNormal(lblTriggerPrice_, false);
            // 24-25: protection.
            if (Numeric(edtPercen_)) {
                if (Lenient(edtPercen_) > 100) {
                    Fail(QStringLiteral("Protect % should be lesser than 100."), {}, vbCritical,
                         lblPercen_, edtPercen_, nullptr, true);
                }
            } else if (!vb::Trim(edtPercen_->text()).isEmpty()) {
                // A blank box passes. The keyboard goes to the box only if it is usable, since
                // this check runs whether or not the box is enabled.
                Fail(QStringLiteral("Protect % out of acceptable range or wrong type"), {},
                     vbCritical, lblPercen_, edtPercen_, edtPercen_, true);
            }
            // 26-27: the supervisor's limits, asked; No is the default, so that one Enter
            // cannot send an order over the limit.
            const session::NotificationFlags& flags = session::Flags();
            // The question comes up only above the limit, as the second half of the condition is
            // not run otherwise; a quantity equal to the limit is not asked about. After No, Fail
            // gets no text, because the dealer has already seen the question.
            if (Lenient(edtQty_) > static_cast<double>(flags.SupervisorQtyLimit) &&
                prompt::MsgBox(
                    QStringLiteral("Quantity Voilates the limit set by Supervisor. Continue?"),
                    vbYesNo | vbCritical | prompt::vbDefaultButton2) != vbYes) {
                Fail({}, {}, -1, nullptr, edtQty_, nullptr);
            }
            // The value is price times quantity as typed: 250.50 by 400 is 100200. A market order
            // with a blank price box has a value of 0 here.
            if (Lenient(edtprice_) * Lenient(edtQty_) > vb::Val(flags.SupervisorValueLimit) &&
                prompt::MsgBox(
                    QStringLiteral("Value Violates the limit set by Supervisor. Continue?"),
                    vbYesNo | vbCritical | prompt::vbDefaultButton2) != vbYes) {
                Fail({}, {}, -1, nullptr, edtprice_, nullptr);
            }
            // 28-29: whose order.
            if (vb::Trim(edtInvestorID_->text()).isEmpty()) {
                Fail(QStringLiteral("Enter Investor ID."),
                     QStringLiteral("Investor ID field is required"), vbInformation, lblinvestorid_,
                     edtInvestorID_, nullptr);
            }
            SetLabelNormal(lblinvestorid_, true);
            // The reference is required only when short sell is ticked and neither the tick box
            // nor the reference box is hidden, so a ticket without them is not held up by a box
            // the dealer cannot reach.
            if (chkShortSell_->Value() == 1 && !chkShortSell_->isHidden() &&
                !edtSettlerID_->isHidden() && edtSettlerID_->text().isEmpty()) {
                Fail(QStringLiteral("Enter Reference ID."),
                     QStringLiteral("Reference ID field is required"), vbInformation, lblSettlerID_,
                     edtSettlerID_, nullptr);
            }
            // 30-31: edition 4 deviation questions.
            if (edition == Edition::Ulvan) {
                // The two alert figures are read from the boxes of another window, found by its
                // name and theirs. When there is no such window both texts stay empty, count as 0
                // and turn the two questions off.
                forms::FormBase* set =
                    forms::FormRegistry::GetByName(QStringLiteral("frmEntrySet"));
                const QString alertQty =
                    set ? modules::TextOf(*set->widget(), QStringLiteral("edtAlertqty"))
                        : QString();
                const QString alertPrice =
                    set ? modules::TextOf(*set->widget(), QStringLiteral("edtalertprice"))
                        : QString();
                const double qty = Lenient(edtQty_);
                if (qty > 0) {
                    const double a = alertQty.isEmpty() ? 0 : vb::CDbl(alertQty);
                    // The alert figure counts lots: a figure of 5 with a lot of 50 asks about any
                    // quantity above 250.
                    if (a > 0 && qty > a * GetLot()) {
                        if (prompt::MsgBox(
                                QStringLiteral("Quantity % Deviates,Do U want to Continue?"),
                                vbYesNo | vbInformation) != vbYes) {
                            Fail({}, {}, -1, nullptr, nullptr, nullptr);
                        }
                        // Set by a Yes. A later failure in the same run, such as a No to the price
                        // question, clears it again in Fail.
                        sendConfirmed_ = true;
                    }
                }
                const QString open = getOpenPrice();
                const double r = alertPrice.isEmpty() ? 0 : vb::CDbl(alertPrice);
                const double price = Lenient(edtprice_);
                if (r > 0 && price > 0) {
                    // The open price arrives in 1/10000 and is rounded to a whole number: 1234000
                    // gives 123. With an alert figure of 10 the prices that pass without a
                    // question lie between 110.7 and 135.3, both ends excluded. An open price of 0
                    // leaves no such band, so each price is asked about.
                    const double o = vb::CLng(vb::CDbl(open) / 10000);
                    const double lower = o - o * r / 100;
                    const double upper = o * r / 100 + o;
                    if (!(lower < price && price < upper)) {
                        if (prompt::MsgBox(
                                QStringLiteral("Price % Deviates,Do U want to Continue?"),
                                vbYesNo | vbInformation) != vbYes) {
                            Fail({}, {}, -1, nullptr, nullptr, nullptr);
                        }
                        sendConfirmed_ = true;
                    }
                }
            }
        } catch (const Failed&) {
        }
    });
    // A check that could not be made is a failed check: nothing goes out unchecked.
    if (!completed) {
        validationFailed_ = true;
        sendConfirmed_ = false;
    }
}

// Gives the open price in 1/10000 as text, or an empty text once it has told the dealer that the
// series is absent or invalid. Only an equity of the second Rix market is split into symbol and
// series; for the rest the trimmed symbol is looked up with an empty series. It has no guard of
// its own, so an error raised here passes to the caller.
QString frmEQOrderEntry::getOpenPrice() {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const QString text = edtSymbol_->text();
    QString symbol = vb::Trim(text);
    QString series;
    if (cmbProduct_->Text() == QLatin1String("EQUITY") && cmbexcode_->Text() == n.RixSecond) {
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
            edtSymbol_->setFocus();
            return {};
        }
        // The series is taken first, because the next line removes it from the symbol.
        series = mdlMain::GetSeriesFromSymbol(symbol);
        symbol = mdlMain::StripSeriesSuffix(symbol);
    }
    const QString id = mdlLineReader::GetUniqueIDByExchange(
        symbol, mdlGenericCodes::GetExchangeCodeByDisplayName(vb::Trim(cmbexcode_->Text())),
        QStringLiteral("ES"), series);
    // The token is the identifier without its first two characters: AB123 asks for the price of
    // 123.
    return QString::number(entry::Services().OpenPrice(id.mid(2)));
}

// Compares the quantity with the lot and the price with the tick of the instrument master. When
// validationFailed_ is already set both tests are skipped and the result is still true, so a
// caller has to look at that flag as well.
bool frmEQOrderEntry::LotandTickSizeValidation() {
    bool result = true;
    const bool completed =
        err::Guard(QStringLiteral("frmEQOrderEntry.LotandTickSizeValidation"), [&] {
            const QString s = vb::Trim(edtSymbol_->text());
            const QString x = vb::Trim(cmbexcode_->Text().toUpper());
            const QString t = vb::Trim(cmbProduct_->Text().toUpper());
            int32_t lot = 0;
            double tick = 0;
            if (t == QLatin1String("EQUITY")) {
                // The masters key equities by the plain symbol, without the series the box shows.
                const QString plain = entry::MasterEquitySymbol(s);
                lot = mdlLineReader::GetLotSize(plain, x, QStringLiteral("EQUITY"),
                                                lbltxtBoard_->text());
                tick = mdlLineReader::GetTickSize(plain, x, QStringLiteral("EQUITY"));
            } else if (t.startsWith(QLatin1Char('F')) || t.startsWith(QLatin1Char('O'))) {
                // The first letter of the product picks the family to look up. A product that is
                // neither an equity nor begins with F or O leaves lot and tick at 0, and both
                // tests are then skipped.
                const QString family =
                    t.startsWith(QLatin1Char('F')) ? QStringLiteral("FX") : QStringLiteral("OP");
                lot = mdlLineReader::GetLotSize(s, x, family);
                tick = mdlLineReader::GetTickSize(edtSymbol_->text(), x, family);
            }
            const double qty = Lenient(edtQty_);
            // A blank or zero quantity is passed over here, as CheckValidation reports it. With a
            // lot of 75 a quantity of 150 passes, while 100 leaves 25 and is refused.
            if (!validationFailed_ && qty != 0 && lot > 0 && vb::CLng(qty) % lot != 0) {
                prompt::MsgBox(QStringLiteral("Quantity is not in multiples of Lot size"),
                               vbInformation, kTicketTitle);
                edtQty_->setFocus();
                checkFocused_ = true;
                result = false;
            }
            // The tick test in 1/10000, so that 0.05 ticks are tested too.
            const double price = Lenient(edtprice_);
            const int64_t tickUnits = std::llround(tick * 10000);
            // Runs even after a failed lot test, so the dealer may be told of both; the keyboard
            // then ends in the price box.
            if (!validationFailed_ && price != 0 && tickUnits > 0) {
                // With a tick of 0.05, 500 units, a price of 101.35 is 1013500 units and passes;
                // 101.32 is 1013200 units, leaves 200 and is refused.
                const int64_t priceUnits = std::llround(price * 10000);
                if (priceUnits % tickUnits != 0) {
                    prompt::MsgBox(QStringLiteral("Price should be of order ") +
                                       mdlGenericCodes::FormatPrice(QString::number(tick, 'f', 4),
                                                                    tick < 0.01 ? 1 : 0),
                                   vbInformation, kTicketTitle);
                    edtprice_->setFocus();
                    checkFocused_ = true;
                    result = false;
                }
            }
        });
    if (!completed) {
        // An error on the way, such as a quantity too large for CLng, counts as a failed test.
        return false;
    }
    // Replaces what CheckValidation left in the flag: a passed test confirms the order even when
    // no question was asked, and a failed one withdraws an earlier Yes.
    sendConfirmed_ = result;
    return result;
}
