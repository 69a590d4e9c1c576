// The board order logic of the entry window and the board watch panels: checks, record
// filling, the order button and the shared field handlers, all on the host's controls by name.

#include "entry/mdlODDLot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>

#include <cmath>
#include <limits>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "core/vb/modStrings.h"
#include "entry/EntryRules.h"
#include "entry/EntryServices.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "pelk/common/exchanges.h"
#include "pelk/records/logon.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WatchCalls.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlInvestor.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/modules/mdlMainWindows.h"
#include "watch/frmMwBoardTemplate.h"

using pelk::common::Exchange;
using session::Edition;

namespace mdlODDLot {
namespace {

using prompt::vbCritical;
using prompt::vbInformation;
using prompt::vbOKOnly;
using prompt::vbYes;
using prompt::vbYesNo;

const QString kTitle = QStringLiteral("Pelk Order Entry");
const QString kEquity = QStringLiteral("EQUITY");

using B = board::PanelControls;

template <typename T>
T& C(forms::FormBase& host, Box box, const forms::Caller& caller = forms::Caller::current()) {
    return ControlAs<T>(host, box, caller);
}
void Focus(forms::FormBase& host, Box box) {
    QWidget& w = Control(host, box);
    if (w.isEnabled() && !w.isHidden()) {
        w.setFocus();
    }
}
// Checks, limits, record filling and notices read the boxes through this one conversion, so a
// box's number means the same to each of them.
double Number(forms::FormBase& host, Box box) {
    return vb::Val(Text(host, box));
}

void Paint(QLabel& label, const QColor& colour) {
    // The board watch colours its captions by style sheet, which outranks the palette.
    label.setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Disabled, QPalette::WindowText, colour);
    label.setPalette(p);
}
void Red(forms::FormBase& host, Box label) {
    Paint(C<QLabel>(host, label), QColor(255, 0, 0));
}
void White(forms::FormBase& host, Box label) {
    Paint(C<QLabel>(host, label), QColor(255, 255, 255));
}

// Year, month and day each take their own digits, so comparing two of these numbers compares the
// dates. 7 March 2031 gives 2031 * 10000 + 3 * 100 + 7 = 20310307.
int32_t DateNumber(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The go-ahead for the current press, kept in shared entry state. CheckValidation clears it on
// failure, LotandTickSizeValidation sets it to its own result, and a preview then overwrites it
// with the user's answer; Click reads it after each of these.
bool& SendFlag() {
    return mdlMain::EntryShared().ProceedWithOrder;
}
// 1 after a failed CheckValidation, 0 after a passed one. LotandTickSizeValidation skips both of
// its tests while it is not 0, so that function must run after CheckValidation and never before
// it.
int16_t& FailedFlag() {
    return mdlMain::EntryShared().ValidationFailed;
}

// A check that failed: its message is shown, the field marked; nothing more runs.
struct Failed {};

// Does not return. A null label or focus box skips that step, and the empty flag counts only when
// a focus box is given. CheckValidation is the one place that catches Failed, so RunChecks and its
// calls here have to run beneath it.
[[noreturn]] void Fail(forms::FormBase& host, const QString& text, int flags, const QString& title,
                       Box label, Box focus, bool empty) {
    prompt::MsgBox(text, flags, title);
    if (label != nullptr) {
        Red(host, label);
    }
    if (focus != nullptr) {
        Focus(host, focus);
        if (empty) {
            SetText(host, focus, QString());
        }
    }
    throw Failed{};
}

// The checks run in a fixed order and the first failure ends the run by throwing, so each check
// may rely on those above it. A passed check turns its caption white again, which clears the red
// left by an earlier press. Call it through CheckValidation only.
void RunChecks(forms::FormBase& host, Host kind) {
    const int edition = session::Session().Edition;
    const QString product = Text(host, &B::cmbProduct);
    const QString exchange = Text(host, &B::cmbexcode);
    const QString typed = Text(host, &B::edtSymbol);
    const bool panel = kind == Host::Panel;
    const QString invalid = QStringLiteral("Invalid Symbol.");
    // The symbol's form: a bracketed series or group at its end.
    if (product == kEquity) {
        if (!mdlMain::HasSeriesSuffix(typed)) {
            Fail(host,
                 edition == Edition::Ulvan
                     ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                     : QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                 vbInformation, QStringLiteral("Symbol field Validation"), nullptr, nullptr, false);
        }
        if (!mdlMain::IsValidSeriesSuffix(typed)) {
            Fail(host, invalid, vbCritical, {}, &B::lblSymbol, &B::edtSymbol, true);
        }
    } else if (typed.left(6) != product) {
        // Outside equity the product text must equal the first six characters of the symbol, case
        // included. With product ABCDEF the symbol ABCDEF31 passes, while abcdef31 or one with a
        // leading blank is refused.
        Fail(host, invalid, vbCritical, {}, nullptr, nullptr, false);
    }
    const QString symbol = vb::Trim(typed);
    if (panel && symbol.isEmpty()) {
        Fail(host, QStringLiteral("Enter Valid Symbol."), vbInformation,
             QStringLiteral("Symbol field is required"), &B::lblSymbol, &B::edtSymbol, true);
    }
    // On the second Rix market an instrument is traded board by board: one the board does not
    // list would go out without an instrument, for the exchange to refuse.
    const bool known = mdlGenericCodes::CheckSymbolValidation(symbol, exchange, product) &&
                       (exchange != refdata::MarketDisplayNames().RixSecond || product != kEquity ||
                        OnTheBoard(host, symbol));
    // The board watch keeps the verdict in its own flag, for a known and an unknown symbol alike.
    // It is written before the test below because Fail throws and would leave the previous
    // symbol's verdict standing. For a host of another type the cast gives null and nothing is
    // stored.
    if (panel) {
        if (auto* board = dynamic_cast<frmMwBoardTemplate*>(host.widget())) {
            board->g_SymValidFlag = known;
        }
    }
    if (!known) {
        Fail(host, invalid, vbCritical, {}, &B::lblSymbol, &B::edtSymbol, true);
    }
    White(host, &B::lblSymbol);
    const double qty = Number(host, &B::edtQty);
    if (!(qty > 0)) {
        Fail(host, QStringLiteral("Quantity should be greater than Zero."), vbInformation,
             QStringLiteral("Quantity field is required"), &B::lblQty, &B::edtQty, true);
    }
    White(host, &B::lblQty);
    const double price = Number(host, &B::edtprice);
    // A symbol containing "-SPD" may carry a zero or negative price; any other needs a price above
    // zero. PreviewOf makes the same exception and shows the number for such symbols instead of
    // MKT.
    if (!typed.contains(QLatin1String("-SPD")) && !(price > 0)) {
        Fail(host, QStringLiteral("Price Should be Greater than Zero"), vbInformation,
             QStringLiteral("Price field is required"), &B::lblPrice, &B::edtprice, true);
    }
    White(host, &B::lblPrice);
    if (panel && product == kEquity) {
        // The panel has no disclosed box: the order quantity stands for the disclosed one.
        const int32_t share = entry::MinDisclosedPercent(exchange, product);
        if (share / 100.0 * qty > qty) {
            Fail(host,
                 QStringLiteral("Disclosed Qty Should be greater than or equal to ") +
                     QString::number(share) + QStringLiteral("% of Order Qty"),
                 vbCritical, {}, &B::lblQty, &B::edtQty, false);
        }
        White(host, &B::lblQty);
    }
    auto& expiry = C<QDateEdit>(host, &B::ExpDT);
    // FillTypeClick enables the date only for GTD, so a date left in the disabled box is ignored
    // here, and UpdateFormToRec sends 0 for it. A date equal to the session date passes.
    if (expiry.isEnabled()) {
        // Both dates as yyyymmdd digits: no regional reading of the session date.
        const int32_t session = entry::Services().SessionDate();
        if (DateNumber(expiry.date()) < session) {
            Fail(host, QStringLiteral("Invalid Validity Date"), vbOKOnly, {}, &B::lblExpiryDt,
                 &B::ExpDT, false);
        }
    }
    White(host, &B::lblExpiryDt);
    const auto& flags = session::Flags();
    // The supervisor limits warn but do not forbid: Yes lets the order continue. The question is
    // asked only above the limit, so with a limit of 1000 a quantity of 1000 passes silently and
    // 1001 asks. Failed is thrown directly because the user has already seen a message and no
    // caption is to turn red.
    if (qty > flags.SupervisorQtyLimit &&
        prompt::MsgBox(QStringLiteral("Quantity Voilates the limit set by Supervisor. Continue?"),
                       vbCritical | vbYesNo) != vbYes) {
        Focus(host, &B::edtQty);
        throw Failed{};
    }
    // Price here is in the units typed, not the 1/10000 units of the records: 12.5 * 400 is
    // compared as 5000.
    if (price * qty > vb::Val(flags.SupervisorValueLimit) &&
        prompt::MsgBox(QStringLiteral("Value Violates the limit set by Supervisor. Continue?"),
                       vbCritical | vbYesNo) != vbYes) {
        Focus(host, &B::edtprice);
        throw Failed{};
    }
    // Checked last, so a missing investor is reported only after the symbol, quantity, price, date
    // and limit questions are settled.
    if (vb::Trim(Text(host, &B::edtInvestorID)).isEmpty()) {
        Fail(host, QStringLiteral("Enter Investor ID."), vbInformation,
             QStringLiteral("Investor ID field is required"), &B::lblinvestorID, &B::edtInvestorID,
             false);
    }
    White(host, &B::lblinvestorID);
}

// Names the place a fault is reported under, so that one shared body is reported as the procedure
// of the host that ran it.
QString Location(Host kind, const char* procedure) {
    return (kind == Host::Panel ? QStringLiteral("mdlODDLot.")
                                : QStringLiteral("frmEQOddLotOrderEntry.")) +
           QLatin1String(procedure);
}

// Lot and tick of the host's instrument: the equity masters key it by the plain symbol and the
// board's code.
std::pair<int32_t, double> LotAndTick(forms::FormBase& host) {
    const QString s = vb::Trim(Text(host, &B::edtSymbol));
    const QString x = vb::Trim(Text(host, &B::cmbexcode)).toUpper();
    const QString t = vb::Trim(Text(host, &B::cmbProduct)).toUpper();
    // A pair of zeros means no lot and no tick is known. LotandTickSizeValidation takes 0 as
    // nothing to test, and GetLot passes the 0 on as the lot.
    if (s.isEmpty()) {
        return {0, 0};
    }
    if (t == kEquity) {
        const QString plain = entry::MasterEquitySymbol(s);
        // The equity lot depends on the board and is looked up with its code; the tick is looked
        // up without it, so changing the board alone can change the lot but not the tick.
        const QString board = mdlGenericCodes::GetBoardCode(vb::Trim(Text(host, &B::cmbBoard)));
        return {mdlLineReader::GetLotSize(plain, x, kEquity, board),
                mdlLineReader::GetTickSize(plain, x, kEquity)};
    }
    // Products starting with F or O are looked up under their family name rather than the product
    // text itself. Any other product falls through to the pair of zeros and so has no lot or tick
    // test.
    if (t.startsWith(QLatin1Char('F')) || t.startsWith(QLatin1Char('O'))) {
        const QString family = mdlLineReader::LookupKindOfProduct(t);
        return {mdlLineReader::GetLotSize(s, x, family),
                mdlLineReader::GetTickSize(Text(host, &B::edtSymbol), x, family)};
    }
    return {0, 0};
}

int32_t FillTypeCode(const QString& text) {
    // This default for an empty box reaches new orders only: the modify branch of UpdateFormToRec
    // looks at the box itself and puts 0 when it is empty.
    return text.isEmpty() ? 10 : mdlEnum::GetEdition4FillTypeIndexByName(text);
}

// The symbol as the exchange takes it: "-NR" on the Rix market, the board code on the second.
QString ExchangeSymbol(const QString& symbol, const QString& exchange, const QString& board) {
    // The suffix is added without looking for one already there, so the caller must hand in a
    // symbol that does not carry it: "ABC" becomes "ABC-NR", and a second pass would give
    // "ABC-NR-NR". Exchanges other than the two Rix markets get the symbol unchanged.
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    if (exchange == n.RixFirst) {
        return symbol + QStringLiteral("-NR");
    }
    if (exchange == n.RixSecond) {
        return symbol + QLatin1Char('-') + mdlGenericCodes::GetBoardCode(vb::Trim(board));
    }
    return symbol;
}

bool Retaining() {
    // Either setting is enough to refill the investor box; which of the two texts was kept is
    // decided in UpdateFormToRec when a new order is filled.
    const auto& d = mdlMain::OrderEntryDefaults();
    return d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
}

// The investor boxes after a press: the own investor, the retained one, or empty; the quick
// entry takes the retained investor too.
void ResetInvestor(forms::FormBase& host) {
    const auto& s = session::Session();
    const QString& last = mdlMain::retainedAccountCode();
    auto& box = C<QLineEdit>(host, &B::edtInvestorID);
    if (s.InvestorLogin) {
        box.setText(s.OwnInvestorId);
        box.setEnabled(false);
    } else if (Retaining()) {
        // A locked box keeps its text here, whereas the branch for no retention empties the box
        // whether it is locked or not.
        if (box.isEnabled()) {
            box.setText(last);
        }
    } else {
        box.clear();
    }
    C<QWidget>(host, &B::lstInvID).hide();
    // With an investor login the quick entry window is left untouched: the retained investor is
    // passed on only when the user may enter orders for others.
    if (s.InvestorLogin) {
        return;
    }
    forms::FormRegistry::Get<frmQOrderEntry>().TakeLastInvestor(last, Retaining());
}

// The quantity for the next order under "Retain Symbol".
void NextOrderFields(forms::FormBase& host) {
    const auto& d = mdlMain::OrderEntryDefaults();
    // Without "Retain Symbol" nothing is cleared or refilled; only the focus moves. With it the
    // symbol stays, the price is emptied and the quantity is worked out again below.
    if (d.RetainSymbol != 1) {
        Focus(host, &B::edtSymbol);
        return;
    }
    SetText(host, &B::edtprice, QString());
    const bool equity = Text(host, &B::cmbProduct) == kEquity;
    int64_t qty = 0;
    const int32_t last = mdlMain::EntryShared().LastEquityQty;
    if (equity) {
        // The last equity quantity is offered again only if its setting is on and a quantity above
        // zero was remembered. With 300 remembered the box shows 300; with 0 it shows the working
        // default.
        qty = d.RetainEquityQty == 1 && last > 0 ? last : d.WorkingEquityQty;
    } else {
        // Widened to 64 bits before multiplying, so a large lot times a large count cannot
        // overflow. A lot of 50 with 2 lots offers 100; an unknown lot is 0 and offers 0, which
        // the quantity check refuses on the next press.
        qty = int64_t{GetLot(host)} * d.DerivativeLots;
    }
    SetText(host, &B::edtQty, QString::number(qty));
    Focus(host, &B::edtQty);
}

// In edition 4 the board roads show no order-type and disclosed-quantity lines, unless the entry
// window was last closed with Escape.
bool PreviewHidesTwoLines() {
    if (!session::IsEdition(Edition::Ulvan)) {
        return false;
    }
    // Exists is asked first, so the flag is read only from an entry window that is already
    // registered. With no such window the two lines are hidden.
    return !forms::FormRegistry::Exists<frmEQOddLotOrderEntry>() ||
           !forms::FormRegistry::Get<frmEQOddLotOrderEntry>().EscapeClosed;
}

entry::PreviewFields PreviewOf(forms::FormBase& host, bool hideTwoLines) {
    entry::PreviewFields f;
    f.HideOrderTypeAndDisclosed = hideTwoLines;
    const QString symbol = Text(host, &B::edtSymbol);
    const double price = Number(host, &B::edtprice);
    const double qty = Number(host, &B::edtQty);
    f.ClientCode = Text(host, &B::edtInvestorID);
    f.DisclosedQty = QStringLiteral("0");
    f.OrderType = QStringLiteral("0");
    // Formatted by the default locale with two decimals, so 12.5 * 400 reads 5,000.00 under an
    // English one. This text is for display and must not be parsed back into an order.
    f.OrderValue = QLocale().toString(price * qty, 'f', 2);
    f.Price = symbol.contains(QLatin1String("-SPD")) || price > 0 ? modules::NumberText(price)
                                                                  : QStringLiteral("MKT");
    f.Quantity = modules::NumberText(qty);
    // A caption can take a single & as a shortcut mark and drop it, so it is doubled for display:
    // "A&B" becomes "A&&B". The symbol in the box and in the record keeps its single &.
    f.Symbol = QString(symbol).replace(QLatin1Char('&'), QStringLiteral("&&"));
    f.TimeInForce = Text(host, &B::cmbfilltype);
    return f;
}

QString NewOrderNotice(forms::FormBase& host) {
    // The notice must contain " Sent " with a blank on each side, because Publish turns it into a
    // failure notice by replacing exactly that text with " Not Sent ". Reword it in both places or
    // a refused order is announced as sent.
    const QString side = vb::Trim(mdlMain::EntryVerb());
    const QString price = Number(host, &B::edtprice) == 0 ? QStringLiteral("MKT")
                                                          : vb::Trim(Text(host, &B::edtprice));
    return QStringLiteral("   Pelk :  EQUITY ") + Text(host, &B::cmbBoard) +
           QStringLiteral(" Order Sent ") + QLatin1Char(' ') + vb::Trim(Text(host, &B::edtSymbol)) +
           QLatin1Char(' ') + Text(host, &B::cmbexcode) + QLatin1Char(' ') + side +
           QLatin1Char(' ') + vb::Trim(Text(host, &B::edtQty)) + QStringLiteral(" @ ") + price +
           QStringLiteral(" (") + Text(host, &B::cmbfilltype) + QStringLiteral(") for Client ") +
           Text(host, &B::edtInvestorID);
}

QString ModifyNotice(forms::FormBase& host) {
    // Bound by the same " Sent " wording as the new order's notice. It gives no quantity or price,
    // only board, symbol, side, fill type and investor.
    return QStringLiteral("   Pelk :  EQUITY ") + Text(host, &B::cmbBoard) +
           QStringLiteral(" Order Modification Sent ") + QLatin1Char(' ') +
           vb::Trim(Text(host, &B::edtSymbol)) + QLatin1Char(' ') + vb::Trim(mdlMain::EntryVerb()) +
           QStringLiteral(" (") + Text(host, &B::cmbfilltype) + QStringLiteral(") for Client ") +
           Text(host, &B::edtInvestorID);
}

// One request out; the notice and the log line only when a component took it.
bool Publish(forms::FormBase& host, const char* code, const void* record, int32_t length,
             const QString& logLine, const QString& notice) {
    entry::EntryServices& s = entry::Services();
    // 0 from the bus means a component took the request; any other value is logged with its
    // number. The caller builds the notice beforehand, worded as a success, and it is reworded
    // here if the send fails.
    const int32_t result = s.Send(host.hWnd(), code, record, length);
    if (result != 0) {
        s.Log(QStringLiteral("ERR: ") + QLatin1String(code) +
              QStringLiteral(" not taken by any component (bus result ") + QString::number(result) +
              QStringLiteral("); the order was not sent"));
        s.Message(QString(notice).replace(QStringLiteral(" Sent "), QStringLiteral(" Not Sent ")));
        return false;
    }
    s.Log(logLine);
    s.Message(notice);
    return true;
}

// One press runs in this order: checks, preview, record, send, then refilling of the fields. A new
// order is previewed before its record is filled; a modification is previewed only after the
// filled record has been found to differ from the original order.
void Click(forms::FormBase& host, Host kind) {
    const bool panel = kind == Host::Panel;
    const bool hideTwoLines = PreviewHidesTwoLines();
    session::Flags().OrderEntryMode = QStringLiteral("MainOrdEntry");
    C<QWidget>(host, &B::lstInvID).hide();
    if (!startup::TransactionAllowed(true)) {
        return;
    }
    if (Text(host, &B::edtQty).isEmpty() && Text(host, &B::edtprice).isEmpty()) {
        prompt::MsgBox(QStringLiteral("Price/Qty should not be empty"), vbInformation, kTitle);
    }
    // The order of the two calls matters: CheckValidation resets the failure flag that the lot and
    // tick test reads, and the latter is skipped when the first fails. When both pass, the
    // go-ahead flag is true.
    if (!CheckValidation(host, kind) || !LotandTickSizeValidation(host)) {
        Focus(host, &B::edtQty);
        return;
    }
    const bool equity = Text(host, &B::cmbProduct) == kEquity;
    if (equity) {
        // Remembered before the preview, so an order the user then declines still sets the
        // quantity that NextOrderFields may offer next.
        mdlMain::EntryShared().LastEquityQty = vb::CLng(Number(host, &B::edtQty));
    }
    // Only the two book modes tested below make the press a modification. ODD_INVORDBOOKRET is
    // sent as a new order and differs at the end of the press, where the ticket's modify controls
    // are reset as well.
    const QString mode = mdlMain::OrderEntryMode();
    // No book opens the panel: its press is always a new order.
    const bool modify =
        !panel && (mode == QLatin1String("ODD_ORDBOOK") || mode == QLatin1String("ODD_INVORDBOOK"));
    const auto& d = mdlMain::OrderEntryDefaults();
    // With the preview switched off the flag keeps the true left by the lot and tick test, so the
    // order goes ahead without a question.
    if (!modify && d.OrderPreview == 1) {
        SendFlag() = entry::Services().Preview(PreviewOf(host, hideTwoLines));
    }
    // Both validations have passed by now, so a false flag comes from a preview that was not
    // confirmed. Nothing is filled or sent, but the fields are prepared as they are after a sent
    // order, which under "Retain Symbol" empties the price.
    if (!SendFlag()) {
        if (d.RetainSymbol == 1) {
            NextOrderFields(host);
        } else {
            Focus(host, &B::edtSymbol);
        }
        ResetInvestor(host);
        Focus(host, &B::edtQty);
        return;
    }
    entry::OrderRecords& r = Records();
    if (!UpdateFormToRec(host, modify, r)) {
        Focus(host, &B::edtQty);
        return;
    }
    if (panel) {
        // Must follow UpdateFormToRec, which reads this tick to decide whether the custodian goes
        // into the record.
        C<QCheckBox>(host, &B::chkForeignclient).setChecked(false);
    }
    if (modify) {
        // Compares the record just filled with the order as it was opened, so UpdateFormToRec has
        // to have succeeded first.
        const bool changed = OrdEntryModified(r.modify.rec);
        entry::InvestorOrderToModify().SetText(entry::InvestorRecord::Time, QString());
        if (!changed) {
            // Still modifying: the locked investor box keeps the order's investor.
            Focus(host, &B::edtQty);
            return;
        }
        if (d.OrderPreview == 1) {
            SendFlag() = entry::Services().Preview(PreviewOf(host, hideTwoLines));
        }
        if (SendFlag() && equity) {
            Publish(host, "PMORMORQ", &r.modify.rec, static_cast<int32_t>(sizeof r.modify.rec),
                    QStringLiteral("UI EQUITY OrderModify Send the Message..."),
                    ModifyNotice(host));
        }
        // Reached after a declined preview as well as after a send, so either one ends the
        // modification. Only an unchanged order, which returned above, stays open for further
        // editing.
        forms::Expect<mdlMain::OrderTicket>(host).ResetOrderModifyControls();
    } else {
        if (equity) {
            const bool sent =
                Publish(host, "PMORADRQ", &r.add.rec, static_cast<int32_t>(sizeof r.add.rec),
                        QStringLiteral("UI EQUITY Symbol->") + r.add.Text(entry::AddRecord::Symbol),
                        NewOrderNotice(host));
            if (!sent) {
                // Nothing went out: the fields stay as typed for another press.
                Focus(host, &B::edtQty);
                return;
            }
        }
        NextOrderFields(host);
        if (!panel && mode == QLatin1String("ODD_INVORDBOOKRET")) {
            forms::Expect<mdlMain::OrderTicket>(host).ResetOrderModifyControls();
        }
    }
    ResetInvestor(host);
    Focus(host, &B::edtQty);
}

}  // namespace

const board::PanelControls& Boxes(forms::FormBase& host) {
    // Each control access in this module passes through here, so a host must also be a
    // board::PanelWindow. That is what lets the entry window and the board watch panels share the
    // code.
    return forms::Expect<board::PanelWindow>(host).PanelBoxes();
}

QWidget* Find(forms::FormBase& host, Box box) {
    // A box is a pointer to member, so the same name picks the matching widget from whichever
    // host's set is given. The result is null when the host has no such control; callers that
    // cannot do without it use Control instead.
    return Boxes(host).*box;
}

QWidget& Control(forms::FormBase& host, Box box, const forms::Caller& caller) {
    QWidget* control = Find(host, box);
    // A box the host lacks is reported under the calling place and raised as an error rather than
    // handed back as null. Code running inside err::Guard then ends that step as a fault;
    // FocusFirst avoids this by using Find.
    if (control == nullptr) {
        forms::NotAvailable(host.name() + QStringLiteral("'s board entry control"), caller);
        err::Raise(err::kNoSuchMember);
    }
    return *control;
}

QString Text(forms::FormBase& host, Box box, const forms::Caller& caller) {
    return modules::WidgetText(Control(host, box, caller));
}

void SetText(forms::FormBase& host, Box box, const QString& text, const forms::Caller& caller) {
    modules::SetWidgetText(Control(host, box, caller), text);
}

bool IsModifyMode(const QString& mode) {
    // Wider than the test in Click: it also covers the two books without the ODD_ prefix. The
    // match is exact, so ODD_INVORDBOOKRET does not count.
    return mode == QLatin1String("ORDBOOK") || mode == QLatin1String("INVORDBOOK") ||
           mode == QLatin1String("ODD_ORDBOOK") || mode == QLatin1String("ODD_INVORDBOOK");
}

bool HandleDatatypeOverflow(double value) {
    // True means the value fits. Both ends are excluded, so 2147483647 itself is refused. Prices
    // arrive already multiplied by 10000: 214748.36 gives 2147483600 and fits, 214748.37 gives
    // 2147483700 and does not.
    return value > -2147483647.0 && value < 2147483647.0;
}

entry::OrderRecords& Records() {
    // One set for the whole program, shared by the entry window and the panels. Each successful
    // fill replaces the add or the modify record, so its content is good only until the next
    // press.
    static entry::OrderRecords records;
    return records;
}

bool CheckValidation(forms::FormBase& host, Host kind) {
    FailedFlag() = 0;
    bool passed = false;
    const bool ran = err::Guard(Location(kind, "CheckValidation"), [&] {
        // Failed is caught inside the guarded body, so a refused check does not reach the guard as
        // a fault. The two outcomes are kept apart as passed and ran, and either one being false
        // refuses the order.
        try {
            RunChecks(host, kind);
            passed = true;
        } catch (const Failed&) {
        }
    });
    if (!ran || !passed) {
        // A fault inside a check fails the order as a failed check does.
        FailedFlag() = 1;
        SendFlag() = false;
        return false;
    }
    return true;
}

bool LotandTickSizeValidation(forms::FormBase& host) {
    bool result = true;
    const bool ran = err::Guard(QStringLiteral("mdlODDLot.LotandTickSizeValidation"), [&] {
        const auto [lot, tick] = LotAndTick(host);
        const QString board = Text(host, &B::cmbBoard);
        // On these three boards quantities need not be whole lots. The comparison is exact,
        // including case, while BoardClick compares some of the same names in upper case.
        const bool lotBoard = board != QLatin1String("ODDLOT") &&
                              board != QLatin1String("FOREIGN") &&
                              board != QLatin1String("AUCTION");
        const double qty = Number(host, &B::edtQty);
        // With a lot of 100, a quantity of 250 leaves 50 and is refused, while 300 passes. The
        // test for a lot above zero also keeps the remainder from dividing by zero when the lot is
        // unknown.
        if (lotBoard && FailedFlag() == 0 && qty != 0 && lot > 0 && vb::CLng(qty) % lot != 0) {
            prompt::MsgBox(QStringLiteral("Quantity is not in multiples of Lot size"),
                           vbInformation, kTitle);
            Focus(host, &B::edtQty);
            result = false;
        }
        // The tick test in 1/10000, so that ticks below one unit are tested too.
        const double price = Number(host, &B::edtprice);
        // Whole numbers avoid the binary error of a remainder on decimals. A tick of 0.05 becomes
        // 500; the price 10.15 becomes 101500 and passes, 10.12 becomes 101200, leaves 200 and is
        // refused. A tick of 0 gives 0 units and is not tested.
        const int64_t tickUnits = std::llround(tick * 10000);
        if (FailedFlag() == 0 && price != 0 && tickUnits > 0 &&
            std::llround(price * 10000) % tickUnits != 0) {
            prompt::MsgBox(QStringLiteral("Price should be of order ") + modules::NumberText(tick),
                           vbInformation, kTitle);
            // The price is tested even when the lot test has already failed, so both messages can
            // appear, and the focus then ends on the price.
            Focus(host, &B::edtprice);
            result = false;
        }
    });
    if (!ran) {
        result = false;
    }
    // This is where the go-ahead becomes true, so Click may not skip this call. A fault inside the
    // guard counts as a refusal.
    SendFlag() = result;
    return result;
}

int32_t GetLot(forms::FormBase& host) {
    int32_t lot = 0;
    // A fault during the lookup leaves 0, the same answer as for an instrument whose lot is not
    // known.
    err::Guard(QStringLiteral("mdlODDLot.GetLot"), [&] { lot = LotAndTick(host).first; });
    return lot;
}

// Each branch builds its record in a local and copies it over only when complete, so an early
// return or a fault leaves the stored records as they were. The return value turns true at the
// very end; on false the caller must not send.
bool UpdateFormToRec(forms::FormBase& host, bool modify, entry::OrderRecords& records) {
    bool filled = false;
    err::Guard(QStringLiteral("mdlODDLot.UpdateFormToRec"), [&] {
        mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        const auto& d = mdlMain::OrderEntryDefaults();
        const QString caption = Text(host, &B::cmd_Order).toUpper();
        // The side is taken from the button's caption, & included, so rewording or translating the
        // button changes what is sent. With any other caption the side already in the context
        // stays in force.
        if (caption == QLatin1String("BUY &ORDER")) {
            c.Side = QStringLiteral("BUY");
        } else if (caption == QLatin1String("SELL &ORDER")) {
            c.Side = QStringLiteral("SELL");
        }
        const QString qtyText = Text(host, &B::edtQty);
        const QString priceText = Text(host, &B::edtprice);
        const double qty = qtyText.isEmpty() ? 0 : vb::Val(qtyText);
        // Prices travel in 1/10000 units: 10.15 becomes 101500. The range test below works on this
        // scaled number, so it limits the price far sooner than the quantity.
        const double price = priceText.isEmpty() ? 0 : vb::Val(priceText) * 10000;
        // A value beyond its 32-bit field sends nothing rather than a half-filled record.
        if (!HandleDatatypeOverflow(qty) || !HandleDatatypeOverflow(price)) {
            prompt::MsgBox(QStringLiteral("The price or the quantity is too large for an order."),
                           vbInformation, kTitle);
            return;
        }
        const QString exchange = Text(host, &B::cmbexcode);
        const QString typed = Text(host, &B::edtSymbol);
        const QString symbol = vb::Trim(typed);
        const QString board = Text(host, &B::cmbBoard);
        const auto& expiry = C<QDateEdit>(host, &B::ExpDT);
        // 0 stands for no date and is used whenever the date box is disabled, whatever date it
        // still shows. OrdEntryModified counts 0 as an unchanged date.
        const int32_t validity = expiry.isEnabled() ? DateNumber(expiry.date()) : 0;
        const int32_t fill = FillTypeCode(Text(host, &B::cmbfilltype));
        const int32_t exchangeNo = mdlEnum::GetExchangeIndexByName(exchange);
        if (!modify) {
            entry::AddRecord next;
            auto& r = next.rec;
            r.Quantity = vb::CLng(qty);
            r.SegmentNo =
                symbol.isEmpty() ? 0 : mdlGenericCodes::GetSegmentNoByDisplayName(exchange, typed);
            r.InstrumentKind = 8;
            // The Ulvan edition sends 0 as disclosed quantity; the others send the whole order
            // quantity, so the two are equal there.
            r.DisclosedQty =
                !qtyText.isEmpty() && !session::IsEdition(Edition::Ulvan) ? r.Quantity : 0;
            r.MinFillQty = 0;
            r.Price = vb::CLng(price);
            r.TriggerPrice = 0;
            r.ProtectionPct = 0;
            r.OrderType = 1;
            r.FillType = fill;
            r.Exchange = exchangeNo;
            r.Settlement = 0;
            r.Side = mdlEnum::GetBuySellIndexByName(c.Side);
            r.PriceConfirmed = 1;
            r.BulkFlag = 0;
            r.ValidityDate = validity;
            const QString investor = vb::Trim(Text(host, &B::edtInvestorID)).toUpper();
            next.SetText(entry::AddRecord::Investor, investor);
            if (!symbol.isEmpty()) {
                next.SetText(entry::AddRecord::Symbol, ExchangeSymbol(symbol, exchange, board));
            }
            const auto& custodians = C<QWidget>(host, &B::CmbCustodianList);
            // The custodian goes in only when the list is shown and the box is ticked. BoardClick
            // shows the list for the FOREIGN board alone and removes the tick on other boards, so
            // a choice from an earlier board does not get into the order.
            if (!custodians.isHidden() && C<QCheckBox>(host, &B::chkForeignclient).isChecked()) {
                next.SetText(entry::AddRecord::Settlor,
                             mdlGenericCodes::GetCustodianID(Text(host, &B::CmbCustodianList)));
            }
            records.add = next;
            if (!investor.isEmpty()) {
                // What ResetInvestor puts back later: the investor as typed if the account code is
                // retained, otherwise the office ID, and nothing when both settings are 0. It is
                // stored while filling, so it changes even if the send then fails. The record
                // carries the upper-case form, this text the typed one.
                QString last = d.RetainAccountCode == 1 ? vb::Trim(Text(host, &B::edtInvestorID))
                                                        : vb::Trim(refdata::Settings().OfficeID());
                if (d.RetainAccountCode == 0 && d.RetainOfficeId == 0) {
                    last.clear();
                }
                mdlMain::retainedAccountCode() = last;
            }
        } else {
            // Mixes two sources: price, quantity, fill type and validity date come from the
            // screen, while investor, symbol, references and the pending and executed quantities
            // come from the context of the opened order. Editing the symbol box therefore does not
            // move the order to another instrument.
            entry::ModifyRecord next;
            auto& r = next.rec;
            r.Settlement = 0;
            r.OrderType = 1;
            r.Side = c.Side == QLatin1String("SELL") ? 1 : 0;
            r.Price = vb::CLng(price);
            r.TriggerPrice = 0;
            // The percentage goes out in hundredths: 1.25 becomes 125.
            r.ProtectionPct = vb::CLng(c.ProtectPercent * 100);
            r.Quantity = vb::CLng(qty);
            r.PendingQty = c.PendingQty;
            r.ExecutedQty = c.ExecutedQty;
            r.DisclosedQty = 0;
            r.MinFillQty = c.MinQty;
            r.Exchange = mdlEnum::GetExchangeIndexByName(c.Exchange);
            r.FillType = Text(host, &B::cmbfilltype).isEmpty() ? 0 : fill;
            r.Reserved = 0;
            r.SegmentNo = mdlGenericCodes::GetSegmentNoByDisplayName(exchange, typed);
            r.ExchangeCode = vb::CLng(QStringView(mdlEnum::GetExchangeCode(exchangeNo)));
            r.LastModDate = modStrings::DateToNumber(c.LastModDate);
            r.PriceConfirmed = 1;
            r.ValidityDate = validity;
            next.SetText(entry::ModifyRecord::Timestamp, c.Timestamp);
            next.SetText(entry::ModifyRecord::Reference, QString());
            next.SetText(entry::ModifyRecord::OrderRef, c.OrderRef);
            next.SetText(entry::ModifyRecord::Investor, c.InvestorId);
            next.SetText(entry::ModifyRecord::Symbol, ExchangeSymbol(c.Symbol, exchange, board));
            records.modify = next;
        }
        filled = true;
    });
    return filled;
}

bool OrdEntryModified(const pelk::records::OrderModifyRec& r) {
    // Starts as true, so a fault during the comparison lets the modification go on as a changed
    // one.
    bool changed = true;
    err::Guard(QStringLiteral("mdlODDLot.OrdEntryModified"), [&] {
        const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        int32_t oldValidity = mdlEnum::GetFillTypeIndexByName(c.Validity);
        const int32_t oldExchange = mdlEnum::GetExchangeIndexByName(c.Exchange);
        // The context's fill type and the record's come from different lookups, so the old index
        // is translated by exchange before comparing: 4 becomes 5 on Bse and 0 on Nse or Mcx, and
        // 8 becomes 0 on Rix or Vey. Other pairs stay as they are. Without this an untouched
        // validity could pass for a change.
        if (oldExchange == Exchange::Bse && oldValidity == 4) {
            oldValidity = 5;
        } else if ((oldExchange == Exchange::Nse || oldExchange == Exchange::Mcx) &&
                   oldValidity == 4) {
            oldValidity = 0;
        } else if ((oldExchange == Exchange::Rix || oldExchange == Exchange::Vey) &&
                   oldValidity == 8) {
            oldValidity = 0;
        }
        // A record without a date counts as the same date; a switch away from a dated fill type is
        // then left to the validity comparison.
        const bool sameDate =
            r.ValidityDate <= 0 || r.ValidityDate == vb::CLng(vb::Val(c.ValidityDate));
        const bool samePrice = std::llround(c.Price * 10000) == r.Price;
        // Measured against what is still pending, not the original size: for an order of 500 with
        // 200 executed, 300 in the box is no change.
        const bool sameQty = r.Quantity == c.PendingQty;
        const bool sameType = r.OrderType == mdlEnum::GetOrderTypeIndexByName(c.OrderType);
        const bool sameValidity = r.FillType == oldValidity;
        if (sameDate && samePrice && sameQty && sameType && sameValidity) {
            prompt::MsgBox(QStringLiteral("Order Details Not Modified"), vbOKOnly);
            mdlMain::DisableMainMenus();
            changed = false;
            return;
        }
        mdlMain::EnableMainMenus();
    });
    return changed;
}

void OrderClick(forms::FormBase& host, Host kind) {
    err::Guard(Location(kind, "cmd_Order_Click"), [&] { Click(host, kind); });
}

bool ShowInvestorName(forms::FormBase& host, const QString& investorId) {
    const QString name = mdlLineReader::GetUniqueNameUcc(investorId, Text(host, &B::cmbexcode),
                                                         Text(host, &B::cmbProduct));
    auto& nameLabel = C<QLabel>(host, &B::lbltxtInvName);
    auto& head = C<QLabel>(host, &B::lblInvestName);
    // False means the name is not held locally, which is what makes fnSetInvestorID ask for it.
    // The labels are emptied here so that the previous investor's name does not stay beside the
    // new ID.
    if (investorId.isEmpty() || name.isEmpty()) {
        nameLabel.clear();
        head.clear();
        return false;
    }
    const bool flagged = vb::Trim(mdlLineReader::GetInvestorFlag(investorId)) == QLatin1String("Y");
    Paint(nameLabel, flagged ? QColor(255, 255, 0) : QColor(0, 255, 0));
    nameLabel.setText(name);
    head.setText(QStringLiteral("Investor Name"));
    nameLabel.show();
    head.show();
    return true;
}

bool TakeClickedInvestor(forms::FormBase& host, const QString& entry) {
    const QString id = vb::Trim(entry);
    if (!startup::State().IsInvestorMasterLoaded || id.isEmpty()) {
        return false;
    }
    // The box must be filled first, because fnSetInvestorID reads the ID from it and takes no
    // argument. True means the click was taken, not that a name was found.
    SetText(host, &B::edtInvestorID, id);
    fnSetInvestorID(host);
    return true;
}

void fnSetInvestorID(forms::FormBase& host) {
    err::Guard(QStringLiteral("mdlODDLot.fnSetInvestorID"), [&] {
        const QString id = vb::Trim(Text(host, &B::edtInvestorID));
        if (id.isEmpty() || !startup::State().IsInvestorMasterLoaded) {
            return;
        }
        if (ShowInvestorName(host, id)) {
            return;
        }
        const QString exchange = Text(host, &B::cmbexcode);
        const QString product = Text(host, &B::cmbProduct);
        // One request per new investor, whichever window asked last.
        static QString lastAsked;
        // Only the last ID asked for is remembered: asking for A, B and A again sends three
        // requests, A twice in a row sends one. It is stored after the request was taken, so a
        // refused one is tried again next time.
        if (id == lastAsked) {
            return;
        }
        pelk::records::InvestorNameRequestRec rec{};
        // The record holds plain pointers into these two strings, so they must stay alive and
        // unchanged until Send has returned.
        std::u16string idText = id.toStdU16String();
        std::u16string user = mdlMain::Get_UserName().trimmed().toStdU16String();
        rec.Product =
            mdlGenericCodes::GetSegmentNoByDisplayName(exchange, Text(host, &B::edtSymbol));
        rec.Exchange = vb::CLng(
            QStringView(mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(exchange))));
        rec.UserCode = idText.data();
        rec.ClientId = user.data();
        const int32_t result =
            entry::Services().Send(host.hWnd(), "UINAMERQ", &rec, static_cast<int32_t>(sizeof rec));
        if (result != 0) {
            entry::Services().Log(QStringLiteral("ERR: UINAMERQ not taken (bus result ") +
                                  QString::number(result) + QLatin1Char(')'));
            return;
        }
        lastAsked = id;
        entry::Services().Log(QStringLiteral("Investor Name Request Sent VB"));
        // Notes who asked, as host, exchange and product joined by "|". There is one slot, so a
        // later request replaces it.
        mdlInvestor::PendingRequest() =
            host.name() + QLatin1Char('|') + exchange + QLatin1Char('|') + product;
    });
}

void BoardClick(forms::FormBase& host, Host kind) {
    const QString board = Text(host, &B::cmbBoard).toUpper();
    auto& fill = C<QComboBox>(host, &B::cmbfilltype);
    SetText(host, &B::cmbfilltype, QStringLiteral("GFD"));
    fill.setEnabled(!(board == QLatin1String("AUCTION") || board == QLatin1String("FOREIGN") ||
                      board == QLatin1String("BULK")));
    // Called outright so that the date box follows the GFD just set; it ends up disabled until GTD
    // is chosen.
    FillTypeClick(host);
    const bool foreign = board == QLatin1String("FOREIGN");
    auto& box = C<QCheckBox>(host, &B::chkForeignclient);
    auto& custodians = C<QComboBox>(host, &B::CmbCustodianList);
    if (foreign) {
        box.setEnabled(true);
        // Emptied before refilling, or each click on the FOREIGN board would add the custodians
        // again. With none in the master data the selection is set to -1, meaning no entry.
        custodians.clear();
        const auto& t = refdata::Master().CustodianList;
        for (int r = 0; r < t.RowCount(); ++r) {
            custodians.addItem(t.Text(r, refdata::CustodianCol::CustodianName));
        }
        custodians.setCurrentIndex(custodians.count() > 0 ? 0 : -1);
    } else {
        box.setChecked(false);
        box.setEnabled(false);
    }
    box.setVisible(foreign);
    custodians.setVisible(foreign);
    C<QWidget>(host, &B::Label3).setVisible(foreign);
    C<QWidget>(host, &B::CustodianList).setVisible(foreign);
    // Only the Ulvan entry window gets a starting quantity from the board: 0 on the three boards
    // without a lot test, one lot elsewhere. A panel keeps the quantity already typed.
    if (kind == Host::Window && session::IsEdition(Edition::Ulvan)) {
        const QString exact = Text(host, &B::cmbBoard);
        const bool whole = exact == QLatin1String("ODDLOT") || exact == QLatin1String("FOREIGN") ||
                           exact == QLatin1String("AUCTION");
        SetText(host, &B::edtQty, whole ? QStringLiteral("0") : QString::number(GetLot(host)));
    }
}

void FillTypeClick(forms::FormBase& host) {
    // The enabled state of the date box is what RunChecks and UpdateFormToRec go by, so this
    // decides whether a date is checked and sent, not merely how the box looks.
    const bool gtd = Text(host, &B::cmbfilltype) == QLatin1String("GTD");
    C<QWidget>(host, &B::lblExpiryDt).setEnabled(gtd);
    C<QWidget>(host, &B::ExpDT).setEnabled(gtd);
}

void ForeignClientClick(forms::FormBase& host) {
    C<QWidget>(host, &B::CmbCustodianList)
        .setEnabled(C<QCheckBox>(host, &B::chkForeignclient).isChecked());
}

void SetDefaultsToForm(forms::FormBase& host, Host kind) {
    err::Guard(Location(kind, "SetDefaultsToForm"), [&] {
        auto& d = mdlMain::OrderEntryDefaults();
        const int edition = session::Session().Edition;
        if (edition == Edition::Ulvan) {
            SetText(host, &B::cmbfilltype, QStringLiteral("GFD"));
        }
        // The working quantities are refreshed from the settings only when a fill type is present.
        // NextOrderFields later offers the working equity quantity, which for Ulvan is 0, so the
        // user has to type one unless the last quantity is retained.
        if (!Text(host, &B::cmbfilltype).isEmpty()) {
            d.WorkingIncrementQty = d.IncrementQty;
            d.WorkingEquityQty = edition == Edition::Ulvan ? 0 : d.EquityOrderQty;
        }
        d.MarketOrderDefault = d.DefaultOrderType == QLatin1String("MKT") ||
                               d.DefaultOrderType == QLatin1String("STPMKT");
        const auto& s = session::Session();
        auto& box = C<QLineEdit>(host, &B::edtInvestorID);
        // An investor login can order only for itself, so its ID is written in and the box locked.
        // RunChecks still needs that text, since an empty ID fails there.
        if (s.InvestorLogin) {
            box.setText(s.OwnInvestorId);
            box.setEnabled(false);
            C<QWidget>(host, &B::lstInvID).hide();
        } else {
            box.setEnabled(true);
            box.setText(Retaining() ? mdlMain::retainedAccountCode() : QString());
            C<QWidget>(host, &B::lstInvID).hide();
            C<QDateEdit>(host, &B::ExpDT).setDate(QDate::currentDate());
        }
        if (kind == Host::Panel) {
            SetText(host, &B::lblLTPvalue, QStringLiteral("LTP :"));
            SetText(host, &B::lblQTYvalue, QStringLiteral("QTY :"));
        }
    });
}

void FocusFirst(forms::FormBase& host, std::initializer_list<Box> boxes) {
    for (const Box box : boxes) {
        // Find rather than Control, so a box this host lacks is passed over instead of raising an
        // error. If no box can be used, the focus stays where it is.
        QWidget* w = Find(host, box);
        if (w != nullptr && w->isEnabled() && !w->isHidden()) {
            w->setFocus();
            return;
        }
    }
}

namespace {

QString BoardCodeOf(forms::FormBase& host) {
    return mdlGenericCodes::GetBoardCode(vb::Trim(Text(host, &B::cmbBoard)));
}

// The second Rix market's master lines of a board, as symbol and series.
template <typename Line>
void ForEachBoardLine(const QString& board, Line&& line) {
    const refdata::EquityTable& t = refdata::Master().RixVeyEquityMaster;
    using refdata::EquityCol;
    // Walks the filled rows of the whole table on each call, and the callback has no way to stop
    // it early. Exchange and board code are compared exactly, case included.
    t.ForEachFilled([&](int r) {
        if (t.Text(r, EquityCol::ExchangeCode) == QLatin1String("Vey") &&
            t.Text(r, EquityCol::BoardCode) == board) {
            line(t.Text(r, EquityCol::Symbol), t.Text(r, EquityCol::Series));
        }
    });
}

}  // namespace

std::vector<std::pair<QString, QString>> SymbolRows(forms::FormBase& host) {
    std::vector<std::pair<QString, QString>> rows;
    const QString product = Text(host, &B::cmbProduct);
    const QString key = entry::SymbolListKey(Text(host, &B::cmbexcode), product);
    const QString text = Text(host, &B::edtSymbol);
    // The length is that of the trimmed text but is applied to the untrimmed one further down: "AB
    // " counts 2 and searches for "AB".
    const int typed = static_cast<int>(vb::Trim(text).size());
    if (key.isEmpty() || typed == 0) {
        return rows;
    }
    if (key != QLatin1String("RixEQUITY")) {
        for (const mdlGenericCodes::LookAheadItem& item :
             mdlGenericCodes::SymbolLookAhead(key, text, product, static_cast<int16_t>(typed))
                 .items) {
            // The second half of a row is its board code. It stays empty here because these lists
            // are not tied to a board; only the RixEQUITY rows below fill it, and FindSymbolRow
            // compares against it.
            rows.emplace_back(item.text, QString());
        }
        return rows;
    }
    // The board's lines whose symbol begins with the text as typed: a leading blank matches no
    // symbol.
    const QString prefix = text.left(typed);
    const QString board = BoardCodeOf(host);
    ForEachBoardLine(board, [&](const QString& symbol, const QString& series) {
        if (symbol.startsWith(prefix, Qt::CaseInsensitive)) {
            // Joined as symbol, blank and series in brackets, the form RunChecks demands of an
            // equity symbol, so a picked row can go into the box as it is.
            rows.emplace_back(symbol + QStringLiteral(" (") + series + QLatin1Char(')'), board);
        }
    });
    return rows;
}

bool OnTheBoard(forms::FormBase& host, const QString& symbol) {
    const QString name = vb::Trim(mdlMain::StripSeriesSuffix(symbol));
    const QString series = vb::Trim(mdlMain::GetSeriesFromSymbol(symbol));
    bool found = false;
    ForEachBoardLine(BoardCodeOf(host), [&](const QString& s, const QString& r) {
        // Name and series must match on the same line, ignoring case. The earlier result is kept
        // in the expression because the walk goes on after a match and a later line would
        // otherwise reset it.
        found = found || (s.compare(name, Qt::CaseInsensitive) == 0 &&
                          r.compare(series, Qt::CaseInsensitive) == 0);
    });
    return found;
}

bool SymbolListSelectsFirst(forms::FormBase& host) {
    const QString key = entry::SymbolListKey(Text(host, &B::cmbexcode), Text(host, &B::cmbProduct));
    // Without a list key there is no list to select from, and for these three equity lists the
    // first row is not preselected.
    return !key.isEmpty() && key != QLatin1String("BSEEQUITY") &&
           key != QLatin1String("BwEQUITY") && key != QLatin1String("RixEQUITY");
}

int FindSymbolRow(const std::vector<std::pair<QString, QString>>& rows, const QString& typed,
                  const QString& boardCode) {
    const QString t = vb::Trim(typed);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].first.startsWith(t, Qt::CaseInsensitive)) {
            // The first row that begins with the typed text settles the answer. An empty board
            // code accepts a row of any board; a blank text matches the first row, since every
            // string begins with the empty one.
            const bool onBoard =
                boardCode.isEmpty() || rows[i].second.compare(boardCode, Qt::CaseInsensitive) == 0;
            return onBoard ? static_cast<int>(i) : -1;
        }
    }
    return -1;
}

QString FormCaption(const QString& symbol, const QString& boardName) {
    QString s = symbol;
    if (mdlMain::HasSeriesSuffix(s)) {
        s = mdlMain::StripSeriesSuffix(s);
    }
    const QString code = mdlGenericCodes::GetBoardCode(boardName);
    // A board name without a code is shown as it stands, and the same text is used for the name
    // lookup below.
    const QString shownCode = code.isEmpty() ? boardName : code;
    const QString name = mdlGenericCodes::GetSecurityName(
        s, session::IsEdition(Edition::Ulvan) ? QStringLiteral("Vey") : QString(), shownCode);
    return QStringLiteral("Pelk Order Entry - ") + name + QLatin1Char('(') + shownCode +
           QLatin1Char(')');
}

bool MarketWatchTakesOver(const QString& side) {
    // True tells the caller that the active market watch window was given the side to handle, so
    // the caller should not open an entry of its own; false means nothing was done.
    if (forms::FormRegistry::ActiveFormName() != QLatin1String("frmMW")) {
        return false;
    }
    modules::Watch().MW_EQOddLotOrderEntry(side);
    return true;
}

}  // namespace mdlODDLot
