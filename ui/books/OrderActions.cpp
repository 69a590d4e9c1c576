/*
 * Carries an order from a book row to the bus, the entry ticket or the reject window, reading the
 * row field by field through the caller's reader. A cancel is built, sent and logged in one call.
 * A modify takes two calls in order: FillModifyHandover writes the shared modify and entry
 * contexts and the modify source, then OpenModifyWindow sets up the ticket that reads them.
 * HideModifyTicket looks at that same source and mode to decide whether a modification is its own
 * to end. A process-wide flag carries a refresh request from a close to a later activation.
 */
#include "books/OrderActions.h"

#include <utility>

#include "books/BookShared.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/orders.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmRejectionCode.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/OrderModifyContext.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlMainWindows.h"

namespace rec = pelk::records;

namespace books {

namespace {

// The returned wrapper owns the allocated text, so a record holding its get() pointer is good only
// while the wrapper lives.
platform::Bstr Bstr(const QString& text) {
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

}  // namespace

// The status is trimmed and compared in any case; the sub status is compared in any case but not
// trimmed, so an empty one refuses. " Pending " with "None" passes, while "Requested" with "None"
// passes only when requestedToo is set.
bool Cancellable(const QString& status, const QString& sub, bool requestedToo) {
    const QString s = status.trimmed().toUpper();
    if (sub.toUpper() != QLatin1String("NONE")) {
        return false;
    }
    return s == QLatin1String("PENDING") || s == QLatin1String("PARTIALLY EXECUTED") ||
           (requestedToo && s == QLatin1String("REQUESTED"));
}

bool SpecialBoard(const QString& board) {
    const QString b = board.trimmed();
    return b == QLatin1String("Oddlot") || b == QLatin1String("Auction") ||
           b == QLatin1String("Foreign") || b == QLatin1String("Bulk");
}

CancelOutcome CancelOrder(const FieldReader& field, forms::FormBase& sender, bool boardCodes,
                          bool spread) {
    const QString stamp = field("Pelk Timestamp").trimmed();
    if (stamp.isEmpty()) {
        prompt::MsgBox(QStringLiteral("PelkTimestamp Empty"), prompt::vbOKOnly,
                       QStringLiteral("Pelk"));
        return CancelOutcome::Nothing;
    }
    const QStringList parts = modStrings::SplitString(stamp, u" ", {}, true);
    // The first word of the stamp is the order's date and the second its time. A stamp of one word
    // raises error 9 here, before parts.at(1) would read past the list.
    if (parts.size() < 2) {
        err::Raise(9, QStringLiteral("Subscript out of range"));
    }
    const QString investor = field("Investor ID");
    const QString product = field("Product").trimmed();
    // These three are named locals because the cancel record holds bare pointers into them; they
    // must outlive the Send below.
    const platform::Bstr investorText = Bstr(investor);
    const platform::Bstr orderText = Bstr(field("OrderRefNo"));
    const platform::Bstr timeText = Bstr(modStrings::TimeToNumber(parts.at(1)));
    rec::OrderCancelRec cancel{};
    cancel.OrderDate = modStrings::DateToNumber(parts.at(0));
    cancel.SegmentNo = mdlGenericCodes::GetMarketSegmentNo(product);
    cancel.SpreadFlag = spread ? 1 : 0;
    cancel.InvestorID = investorText.get();
    cancel.OrderRefNo = orderText.get();
    cancel.LastModTime = timeText.get();
    const bool investorSession = session::Session().InvestorLogin;
    // Checked before the status, so an investor whose authentication is still pending gets
    // Nothing, and the calling book leaves its cancel button as it was.
    if (investorSession && !startup::TransactionAllowed(false)) {
        return CancelOutcome::Nothing;
    }
    if (!Cancellable(field("Status"), field("OrdSubStatus"), true)) {
        return CancelOutcome::NotCancellable;
    }
    const QString board = field("Board");
    const bool equity = product.toUpper() == mdlEnum::GetInstrumentTypeName(0);
    // Without boardCodes any board counts as normal. An equity order on "Auction" goes as PMORCARQ
    // with boardCodes and as EQORCARQ without; a derivative goes as DRORCARQ whatever its board.
    const bool normal =
        !boardCodes || board == QLatin1String("Normal") || board == QLatin1String("Spot");
    const char* code = !equity ? "DRORCARQ" : normal ? "EQORCARQ" : "PMORCARQ";
    const int32_t sent = mdlMainGenericCode::Send(sender.hWnd(), code, &cancel, sizeof cancel);
    QString head = QStringLiteral("   Pelk :  EQUITY ");
    if (equity && !normal) {
        head += board.toUpper();
    } else if (!equity) {
        head = product == QLatin1String("FUTCUR") || product == QLatin1String("FUTIRD") ||
                       product == QLatin1String("OPTCUR")
                   ? QStringLiteral("   Pelk :  Currency Derivative ")
               : product == QLatin1String("FUTCOM")
                   ? QStringLiteral("   Pelk :  Commodity Derivative ")
                   : QStringLiteral("   Pelk :  Equity Derivative ");
    }
    const QString symbol =
        investorSession || (equity && !normal) ? field("Symbol").trimmed() : field("Symbol");
    // Edition 4's books name validities as its own market does ("GFD" for the day order); a
    // derivative's market names its day order "DAY", as the order's own line did.
    QString validity = field("Fill Type");
    // The two tables share their index: the position of the name in the edition's table picks the
    // name at the same position in the general one. An unknown name gives -1 and keeps the book's
    // own text, as does an empty counterpart.
    if (const int32_t own = mdlEnum::Tables().Edition4FillType.IndexByName(validity, -1);
        !equity && session::IsEdition(session::Edition::Ulvan) && own >= 0 &&
        !mdlEnum::GetFillTypeName(own).isEmpty()) {
        validity = mdlEnum::GetFillTypeName(own);
    }
    // Only a request the bus took is reported as sent.
    const QString what = sent == 0 ? QStringLiteral(" Order Cancel Sent ")
                                   : QStringLiteral(" Order Cancel Not Sent ");
    messagecentre::RespLogMessages(
        head + field("Ord.Type") + what + field("Segment") + QLatin1Char(' ') + symbol +
            QStringLiteral(" /") + field("Exch.") + QLatin1Char(' ') + field("B/S") +
            QStringLiteral(" (") + validity + QStringLiteral(") for Client ") + investor,
        4);
    return sent == 0 ? CancelOutcome::Sent : CancelOutcome::NotSent;
}

// A missing ticket counts as taking the exchange, so that the modify goes on to OpenModifyWindow,
// which logs the missing window.
bool ModifyWindowTakes(const QString& exchange, bool special) {
    mdlMain::OrderTicket* ticket = modules::Entry().Ticket(special);
    return ticket == nullptr || mdlMain::TicketTakesExchange(*ticket, exchange);
}

bool FillModifyHandover(const FieldReader& field, bool special) {
    // Asked before the first write, so a refusal leaves the contexts of a modification already
    // under way untouched.
    if (!ModifyWindowTakes(field("Exch."), special)) {
        return false;
    }
    mdlMain::OrderModifyContextRecord& m = mdlMain::OrderModifyContext();
    m = {};
    m.Segment = field("Segment");
    m.InvestorID = field("Investor ID");
    m.Exchange = field("Exch.");
    m.ExecQty = vb::CLng(field("Exec.Qty"));
    m.LastModDate = field("LastModDate");
    m.BookTimestamp = field("Pelk Timestamp");
    // The two windows use different second quantities; whichever is read here ends up as
    // DisclosedQty in the entry hand-over.
    m.SecondQty = vb::CLng(field(special ? "Disclosed Qty" : "Repln Qty"));
    m.MinQty = vb::CLng(field("MinQty"));
    m.OrderRefNo = field("OrderRefNo");
    m.OrderType = field("Ord.Type");
    m.PendingQty = vb::CLng(field("Pend.Qty"));
    m.Percentage = vb::CDbl(field("Percentage"));
    const QString price = field("Price");
    // A market order shows "MKT" in place of a number; it is caught before the conversion and
    // handed over as price 0.
    m.Price = price.trimmed().toUpper() == QLatin1String("MKT") ? 0 : vb::CDbl(price);
    m.Product = field("Product");
    const QString series = field("Series");
    // Symbol "ABC" with series "EQ" gives "ABC (EQ)"; a blank series leaves the symbol alone,
    // without empty brackets.
    m.SymbolText = series.trimmed().isEmpty()
                       ? field("Symbol")
                       : field("Symbol") + QStringLiteral(" (") + series + QLatin1Char(')');
    m.FillType = field("Fill Type");
    m.ValidityDate = QString::number(modStrings::DateToNumber(field("Validity Date")));
    m.TriggerPrice = vb::CDbl(field("TriggerPrice"));
    m.Side = field("B/S");
    m.SettlorID = field("Settlor ID");
    m.BoardCode = mdlGenericCodes::GetBoardCode(field("Board"));
    const QString reference = field("Reference ID");
    m.ReferenceID = reference.isEmpty() ? QStringLiteral(" ") : reference;

    // The hand-over the ticket reads: only this order's values, the retained ones kept.
    mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    // c refers to the shared record, so the two retained values must be copied out before the
    // assignment overwrites it.
    mdlMain::OrderEntryContextRecord fresh;
    fresh.RetainedEquityQty = c.RetainedEquityQty;
    fresh.RetainedAccount = c.RetainedAccount;
    c = fresh;
    // Mode and modify source carry the same text. HideModifyTicket compares both with "ORDBOOK",
    // so a special-board modification is not ended by it.
    c.Mode = special ? QStringLiteral("ODD_ORDBOOK") : QStringLiteral("ORDBOOK");
    mdlMain::SetModifySource(c.Mode);
    c.Exchange = m.Exchange;
    c.Product = m.Product;
    c.OrderType = m.OrderType;
    c.SettlementType = m.Segment;
    c.Symbol = m.SymbolText;
    c.Series = series;
    c.Side = m.Side;
    c.PendingQty = m.PendingQty;
    c.TotalQty = vb::CLng(field("Tot.Qty"));
    c.DisclosedQty = m.SecondQty;
    c.MinQty = m.MinQty;
    c.Price = m.Price;
    c.Validity = m.FillType;
    c.ValidityDate = m.ValidityDate;
    c.InvestorId = m.InvestorID;
    c.TriggerPrice = m.TriggerPrice;
    c.ProtectPercent = m.Percentage;
    c.Board = m.BoardCode;
    c.Custodian = m.SettlorID;
    HandOverReferences(m, c);
    return true;
}

// Reads the modify context as it stands, so that must be filled first; FillModifyHandover calls
// this as its last step.
void HandOverReferences(const mdlMain::OrderModifyContextRecord& m,
                        mdlMain::OrderEntryContextRecord& c) {
    c.OrderRef = m.OrderRefNo;
    c.ExecutedQty = m.ExecQty;
    c.LastModDate = m.LastModDate;
    c.Timestamp = m.BookTimestamp;
    c.ReferenceId = m.ReferenceID;
}

// Expects FillModifyHandover to have succeeded just before: the exchange used here comes from the
// modify context, not from a parameter.
bool OpenModifyWindow(bool special, const QString& book, const QString& board) {
    mdlMain::OrderTicket* ticket = modules::Entry().Ticket(special);
    if (ticket == nullptr) {
        Log(special ? QStringLiteral("%1: the special-board entry window is not in this build; "
                                     "Modify of a %2 order opens nothing")
                          .arg(book, board.trimmed())
                    : QStringLiteral("%1: the order ticket is not in this build; Modify opens "
                                     "nothing")
                          .arg(book));
        return false;
    }
    if (!mdlMain::ApplyOrderEntryDefaults(*ticket)) {
        // Refused: no modification is under way.
        mdlMain::SetModifySource(QStringLiteral("DEFAULT"));
        return false;
    }
    if (!special) {
        ticket->EnableOrdModifyControls(mdlMain::OrderModifyContext().Exchange);
    }
    // Comes after the ticket has accepted the order, so a refusal above does not leave the main
    // menus disabled.
    mdlMain::DisableMainMenus();
    return true;
}

namespace {

bool& RefreshPending() {
    static bool pending = false;
    return pending;
}

}  // namespace

void MarkRefreshOnActivate() {
    RefreshPending() = true;
}

// Reads and clears in one step: several marks before an activation give one refresh, and a second
// take returns false.
bool TakeRefreshOnActivate() {
    return std::exchange(RefreshPending(), false);
}

bool RefreshOnActivatePending() {
    return RefreshPending();
}

void HideModifyTicket() {
    // Any other source, such as "DEFAULT" after a refusal or "ODD_ORDBOOK", means the ticket is
    // not showing an order from these books.
    if (mdlMain::ModifySource() != QLatin1String("ORDBOOK")) {
        return;
    }
    mdlMain::OrderTicket* ticket = modules::Entry().LoadedTicket();
    if (ticket == nullptr || !ticket->form().Visible()) {
        return;
    }
    ticket->form().Hide();
    // The ticket may have moved on to another mode since the modify began; then it is hidden, but
    // its controls and the menus are left alone.
    if (mdlMain::OrderEntryMode() == QLatin1String("ORDBOOK")) {
        ticket->ResetOrderModifyControls();
        mdlMain::EnableMainMenus();
    }
}

void ShowRejectReason(const FieldReader& field) {
    // A blank field reads as 0, so an order without a reject code shows nothing. A code without a
    // text of its own still opens the window, with the general wording below.
    const int32_t code = static_cast<int32_t>(vb::Val(field("RejectCode")));
    const QString exchange = field("Exch.");
    const auto& names = refdata::MarketDisplayNames();
    if (code == 0 || exchange == names.Mcx || exchange == names.Mcd) {
        return;
    }
    QString reason = startup::ErrorText(code);
    if (reason.trimmed().isEmpty()) {
        reason = QStringLiteral("New Error Code");
    }
    ShowRejectionReason(reason);
}

}  // namespace books
