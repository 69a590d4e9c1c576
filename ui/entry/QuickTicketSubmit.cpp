/*
 * Takes a quick order from the button press to the answer that comes back. press() authenticates,
 * runs the checks, has fillRecord() turn the boxes into current_, sends that, writes the message
 * line and, if the order was taken, copies it to sent_ and resets the boxes. answer() works later
 * from sent_, because by then the boxes may hold something else. The records carry raw pointers
 * into strings stored beside them, so each copy has to be pointed at its own strings before use.
 * The side and the retained account code live in shared state: fillRecord() writes them, and the
 * later steps read them.
 */
#include "entry/QuickTicketSubmit.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/EntryRules.h"
#include "entry/QuickTicketControls.h"
#include "entry/QuickTicketShared.h"
#include "entry/frmEQOrderEntry.h"
#include "pelk/common/exchanges.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/frmAuthentication.h"
#include "widgets/LookAheadList.h"

namespace entry {

using prompt::MsgBox;
using session::Edition;
namespace pr = prompt;
using namespace quick;
using pelk::common::Exchange;

// Aims the record's raw pointers at this object's own strings. Copying or moving an OwnedRecord
// carries the old addresses along, and assigning a string may move its buffer, so this must follow
// each of these before the record is sent.
void QuickTicketSubmit::OwnedRecord::Point() {
    record.InvestorId = investor.data();
    record.Symbol = symbol.data();
    record.SettlorOrClass = settlor.data();
    record.ShortSellRef = shortSellRef.data();
}

// The checks read the same controls as this class. Controls and form are held by reference and
// must outlive the object.
QuickTicketSubmit::QuickTicketSubmit(const QuickTicketControls& controls,
                                     const forms::FormBase& form)
    : c_(controls), form_(form), checks_(controls) {}

void QuickTicketSubmit::fillRecord() {
    // A fill that fails half-way leaves no record: the last order must never go out again.
    current_ = {};
    err::Guard(Label("UpdateFormToRec"), [&] {
        // The side is read from the button's caption, ampersand included, so changing the caption
        // text means changing these comparisons as well. With any other caption the shared verb
        // keeps its last value.
        const QString caption = c_.cmd_Order->text().toUpper();
        if (caption == QLatin1String("BUY &ORDER")) {
            mdlMain::EntryVerb() = QStringLiteral("BUY");
        } else if (caption == QLatin1String("SELL &ORDER")) {
            mdlMain::EntryVerb() = QStringLiteral("SELL");
        }
        // Built in a local and handed to current_ at the very end, so a raise anywhere in between
        // leaves current_ empty and not valid.
        OwnedRecord r;
        pelk::records::OrderAddRec& rec = r.record;
        const QString symbol = c_.edtSymbol->text();
        const QString exchange = c_.Exchange();
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        rec.InstrumentKind = 8;
        if (!symbol.trimmed().isEmpty()) {
            rec.SegmentNo = mdlGenericCodes::GetSegmentNoByDisplayName(exchange, c_.Product());
            QString sent = symbol;
            // The exchange alone decides the ending, whatever the product: ABC goes out as ABC-NR
            // on RixFirst, as ABC-B on RixSecond when the board label reads B, and unchanged
            // elsewhere.
            if (exchange == names.RixFirst) {
                sent = symbol + QStringLiteral("-NR");
            } else if (exchange == names.RixSecond) {
                sent = symbol + QLatin1Char('-') + c_.lbltxtBoard->text();
            }
            r.symbol = sent.toStdU16String();
        }
        rec.Quantity = vb::CLng(c_.Quantity());
        const double price = c_.Price();
        // The price travels as whole ten-thousandths in 32 bits: 101.25 becomes 1012500, and
        // nothing above 214748.3647 fits. A price that cannot be expressed raises here, which ends
        // the fill without a record.
        const std::optional<int32_t> units = PriceInTenThousandths(price);
        if (!units) {
            err::Raise(err::kOverflow);
        }
        rec.Price = price == 0 ? 0 : *units;
        // The condition is the whole "spread or price above 0", since || binds tighter than ?:. A
        // spread is therefore a limit order even at price 0, where other symbols go to market.
        rec.OrderType = mdlEnum::GetOrderTypeIndexByName(
            symbol.contains(QLatin1String("-SPD")) || price > 0 ? QStringLiteral("LMT")
                                                                : QStringLiteral("MKT"));
        const int32_t exchangeIndex = mdlEnum::GetExchangeIndexByName(exchange);
        rec.Exchange = exchangeIndex;
        rec.Settlement = mdlEnum::GetProductIndexByName(c_.cmbsettype->Text().trimmed());
        const bool selling = mdlMain::EntryVerb() != QLatin1String("BUY");
        // 0 is a buy, 1 a sell and 2 a short sell. The short-sell box counts only when selling; a
        // tick left there does not alter a buy.
        rec.Side = selling ? (c_.chkShortSell->Value() == 1 ? 2 : 1) : 0;
        // Fill type from the exchange and the default validity.
        const QString& validity = Defaults().DefaultValidity;
        const int32_t byTable = mdlEnum::OrderFillTypeIndex(validity, session::Session().Edition);
        int32_t fill = byTable;
        // Bse takes fill type 5 whatever the validity, while on Nse a validity that maps to 5 is
        // sent as 0. Other cases keep the table's value.
        if (exchangeIndex == Exchange::Bse) {
            fill = 5;
        } else if (mdlEnum::GetFillTypeIndexByName(validity) == 5 &&
                   exchangeIndex == Exchange::Nse) {
            fill = 0;
        }
        // This comes last because it overrides both exchange rules: on the default exchange the
        // table's value stands, even if that exchange is Bse.
        if (exchange == Defaults().DefaultExchange) {
            fill = byTable;
        }
        rec.FillType = fill;
        const QString investor = c_.edtInvestorid->text();
        r.investor = investor.toStdU16String();
        if (!investor.isEmpty()) {
            const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
            // The account code setting outranks the office id, and with neither set the code is
            // emptied. ResetAfterSend() puts this value back into the investor box.
            mdlMain::retainedAccountCode() = d.RetainAccountCode == 1 ? investor.trimmed()
                                             : d.RetainOfficeId == 1  ? d.OfficeId.trimmed()
                                                                      : QString();
        }
        rec.PriceConfirmed = priceOverride_ ? 0 : 1;
        priceOverride_ = false;
        r.valid = true;
        r.Point();
        current_ = std::move(r);
        // The move brought over pointers to the strings of r, which is about to go; short strings
        // sit inside the object itself, so even a move changes their address.
        current_.Point();
    });
}

// The record goes out as a raw address and size, with its strings behind pointers, so r must be
// pointed at its own strings and stay alive through the call. A result of 0 means that the order
// was taken.
int32_t QuickTicketSubmit::Send(const OwnedRecord& r) {
    const QString product = c_.Product();
    const bool equity =
        product == mdlEnum::GetInstrumentTypeName(0) || product == QLatin1String("EQUITY");
    const char* topic = equity ? "EQORADRQ" : "DRORADRQ";
    lastSendResult_ = mdlMainGenericCode::Send(form_.hWnd(), topic, &r.record,
                                               static_cast<int32_t>(sizeof r.record));
    return lastSendResult_;
}

// Leaves a %1 in the text, which press() replaces with the outcome. Call it after fillRecord(),
// whose fill type it reads, and before ResetAfterSend(), which changes the boxes it quotes.
QString QuickTicketSubmit::MessageText(const QString& sideText) const {
    const QString settlement = c_.cmbsettype->Text().trimmed();
    const QString symbol = c_.edtSymbol->text().trimmed();
    const QString quantity = c_.edtQty->text().trimmed();
    const QString priceText = c_.edtprice->text().trimmed();
    // A spread at price 0 still reads as LIMIT, in step with the order type that fillRecord()
    // gives it.
    const bool priced = c_.Price() != 0 || c_.IsSpread();
    const QString kind = priced ? QStringLiteral("LIMIT") : QStringLiteral("MKT");
    const QString shownPrice = priced ? priceText : QStringLiteral("MKT");
    const QString product = c_.Product();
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
        // Derivatives show the plain verb, so a "SHORT " in sideText appears for equity only. They
        // also show the default validity by its own text rather than the name of the fill type
        // sent.
        side = mdlMain::EntryVerb().trimmed();
    }
    return head + QStringLiteral(" %1 ") + settlement + QLatin1Char(' ') + symbol +
           QLatin1Char(' ') + c_.Exchange() + QLatin1Char(' ') + side + QLatin1Char(' ') +
           quantity + QStringLiteral(" @ ") + shownPrice + QStringLiteral(" (") + validityText +
           QStringLiteral(") for Client ") + c_.edtInvestorid->text();
}

// The order of the steps matters: nothing is filled before the checks pass, and nothing is reset
// before the message line has quoted the boxes. Each return leaves only the guarded body.
void QuickTicketSubmit::press() {
    err::Guard(Label("cmd_Order_Click"), [&] {
        auto& s = Shared();
        // The session's one authentication, as the ticket and the books ask it.
        if (!startup::TransactionAllowed(true)) {
            return;
        }
        MarkSender();
        // The placeholder is real text in the box, so the empty-text tests in the checks would not
        // notice it. A disabled box is not asked about.
        if (c_.edtSymbol->isEnabled() && c_.edtSymbol->text() == kSymbolHolder) {
            MsgBox(QStringLiteral("Enter valid Symbol."), pr::vbInformation,
                   QStringLiteral("Symbol field is required"));
            c_.edtSymbol->setFocus();
            return;
        }
        if (c_.edtInvestorid->isEnabled() && c_.edtInvestorid->text() == kInvestorHolder) {
            MsgBox(QStringLiteral("Enter Investor ID."), pr::vbInformation,
                   QStringLiteral("Investor ID field is required"));
            c_.edtInvestorid->setFocus();
            return;
        }
        checks_.run();
        // run() returns nothing; its verdict is this shared flag, which must be read before other
        // code can change it.
        if (s.ValidationFailed == 1) {
            priceOverride_ = false;
            return;
        }
        if (!checks_.lotAndTick()) {
            priceOverride_ = false;
            return;
        }
        fillRecord();
        // An invalid record means that the fill broke off, for instance on a price too large for
        // its field; nothing is sent then.
        if (!current_.valid) {
            return;
        }
        const QString verb = mdlMain::EntryVerb();
        const QString sideText = verb != QLatin1String("BUY") && c_.chkShortSell->Value() == 1
                                     ? QStringLiteral("SHORT ") + verb
                                     : verb;
        const bool equity = c_.Product() == QLatin1String("EQUITY");
        if (equity) {
            // Stored before the send and whatever its outcome, because ResetAfterSend() may refill
            // the quantity box from it.
            s.LastEquityQty = vb::CLng(c_.Quantity());
        }
        const int32_t result = Send(current_);
        // Taken from the record and not from the boxes, so the log shows the symbol with the
        // exchange ending it was sent with.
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
        // Unticked whether or not the order was taken, so a short sale that is tried again needs a
        // new tick.
        c_.chkShortSell->setValue(0);
        if (!taken) {
            return;
        }
        // Only a taken order replaces sent_; after a failed send, answer() still works from the
        // last order that did go out.
        sent_ = current_;
        // The copied pointers still lead into current_, whose strings the next fillRecord()
        // replaces.
        sent_.Point();
        // Nothing in this class enables the button again.
        c_.cmd_Order->setEnabled(false);
        ResetAfterSend();
    });
}

void QuickTicketSubmit::ResetAfterSend() {
    const mdlMain::OrderEntryDefaultsRecord& d = Defaults();
    c_.edtprice->clear();
    if (d.RetainSymbol == 1) {
        if (c_.Product() != QLatin1String("EQUITY")) {
            // Refills with the default number of lots: a lot of 50 and 2 lots give 100. The
            // product is taken in 64 bits so that large values cannot overflow 32.
            c_.edtQty->setText(QString::number(int64_t{c_.Lot()} * d.DerivativeLots));
        } else {
            const int32_t last = Shared().LastEquityQty;
            // The last quantity returns only if retaining is on and one was stored; otherwise the
            // working default is used.
            c_.edtQty->setText(
                QString::number(d.RetainEquityQty == 1 && last > 0 ? last : d.WorkingEquityQty));
        }
        c_.edtQty->setFocus();
        // Sent with the order key from this box, it never lost the keyboard, so its focus
        // handler does not run: the refilled quantity is selected here, for the next one to
        // replace it rather than be typed after it.
        c_.edtQty->selectAll();
    } else {
        // The symbol and the quantity are left standing here; answer() clears them when a code
        // other than -100 arrives.
        c_.edtSymbol->setFocus();
    }
    if (session::Session().InvestorLogin) {
        // An investor's own login can order for that one account only, so the id is written back
        // and the box locked.
        c_.edtInvestorid->setText(session::Session().OwnInvestorId);
        c_.edtInvestorid->setEnabled(false);
    } else {
        // The order ticket, when it was built, starts its next order with the same account.
        if (frmEQOrderEntry* main = modules::BuiltWindowOrNull<frmEQOrderEntry>()) {
            main->InvestorBox()->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                             ? mdlMain::retainedAccountCode()
                                             : QString());
        }
        // No look at the retain settings is needed here: fillRecord() has already emptied the code
        // when neither is on.
        c_.edtInvestorid->setText(mdlMain::retainedAccountCode());
    }
}

// Code -100 asks whether to go on with the price and may send the last order again; any other code
// just clears the boxes, unless the symbol is to be retained.
void QuickTicketSubmit::answer(int32_t code) {
    err::Guard(Label("UpdateQuickPriceRecToForm"), [&] {
        if (code == -100) {
            if (MsgBox(QStringLiteral("Price voildated Are you sure you want to continue?"),
                       pr::vbYesNo | pr::vbQuestion, QStringLiteral("Pelk Kvo")) == pr::vbYes &&
                sent_.valid) {
                // The confirmed order is the one sent, not what the boxes hold now.
                OwnedRecord again = sent_;
                // Without this the copy would go out with pointers into the strings of sent_.
                again.Point();
                // The one field in which the repeat differs from the order sent. sent_ itself is
                // not altered, so another -100 would start from the same record.
                again.record.PriceConfirmed = 0;
                // The marks are shared state and may have changed since press() set them, so they
                // are set again before this send.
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
                // Reached on a No, and also on a Yes when no order has been sent yet, as the
                // question is asked before sent_ is looked at.
                c_.edtQty->setFocus();
            }
            priceOverride_ = false;
            return;
        }
        if (Defaults().RetainSymbol != 1) {
            c_.edtSymbol->clear();
            c_.edtQty->clear();
            c_.edtprice->clear();
        }
    });
}

}  // namespace entry
