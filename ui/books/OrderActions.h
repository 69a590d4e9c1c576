#pragma once
// The order actions the order books take from a focused row: the cancel request, the
// hand-over of an order to the ticket or the special-board window, and the reject reason. The
// row is read through a field reader so that each book passes the grid it acts on. GUI thread
// only.

#include <QString>

#include <functional>

namespace forms {
class FormBase;
}
namespace mdlMain {
struct OrderModifyContextRecord;
struct OrderEntryContextRecord;
}  // namespace mdlMain

namespace books {

// The value of a field of the row acted on.
using FieldReader = std::function<QString(const char*)>;

// Pending or partially executed with no request outstanding; requestedToo admits "REQUESTED".
bool Cancellable(const QString& status, const QString& sub, bool requestedToo);
// "Oddlot", "Auction", "Foreign" or "Bulk" (trimmed, exact): modified in the board window.
bool SpecialBoard(const QString& board);

enum class CancelOutcome {
    Nothing,         // empty stamp, authentication pending
    NotCancellable,  // the status does not allow it
    Sent,            // the bus took it
    NotSent,         // the bus refused it (an error line was written)
};
// Fills the cancel record from the row, sends it and writes the message line. boardCodes: an
// equity order of a special board goes as "PMORCARQ" (the single book); without it every
// equity order goes as "EQORCARQ". spread: the record carries the spread flag (the spread book).
CancelOutcome CancelOrder(const FieldReader& field, forms::FormBase& sender, bool boardCodes,
                          bool spread = false);

// Whether the window a modify of the row opens (the board window when special, else the
// ticket) takes the row's exchange; when not, the user is told so and nothing changes.
bool ModifyWindowTakes(const QString& exchange, bool special);
// Fills the modify context and the entry hand-over from the row, the hand-over cleared first,
// for the ticket ("ORDBOOK") or, when special, the board window ("ODD_ORDBOOK"). False, with
// nothing filled, when the window does not take the row's exchange.
[[nodiscard]] bool FillModifyHandover(const FieldReader& field, bool special);
// What the ticket's modify request names the order by, copied from the modify context into
// the entry hand-over: without them the server finds no order to change.
void HandOverReferences(const mdlMain::OrderModifyContextRecord& m,
                        mdlMain::OrderEntryContextRecord& c);
// Sets up and shows the window the hand-over names and disables the main menus. False, with a
// log line naming the book, when the window is not in this build, and false when the ticket
// refused the order (the user was told why).
bool OpenModifyWindow(bool special, const QString& book, const QString& board);
// Closing a book hides the order ticket it opened; a modification still open in it ends
// there, so the main window's menus come back.
void HideModifyTicket();

// The split and the spread order book bring their first grid up to date at their next
// activation: set by their close and by the launchers (LocalBookCalls), taken by the activation.
void MarkRefreshOnActivate();
bool TakeRefreshOnActivate();
bool RefreshOnActivatePending();

// The reason of a rejected order in the reject window; nothing for code 0 or the commodity
// exchanges.
void ShowRejectReason(const FieldReader& field);

}  // namespace books
