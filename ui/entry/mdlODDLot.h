#pragma once
// The board order entry logic (odd lot, bulk, auction and foreign boards of the second
// Rix market), written once for its two hosts: the entry window frmEQOddLotOrderEntry and the
// order panel of each board watch. Every routine takes the host and reaches its controls
// through the set both hand over (board::PanelControls); a control the host lacks is error 438,
// reported where the routine's guard stands.
// The board watch reaches the panel routines through the panel module interface (BoardPanel.h),
// which this module implements and installs when the program starts. GUI thread only.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/forms/LateBinding.h"
#include "entry/OrderRecords.h"
#include "watch/BoardPanel.h"

namespace forms {
class FormBase;
class NumberBox;
struct NumberBoxRules;
}  // namespace forms

namespace mdlODDLot {

enum class Host { Window, Panel };

// One control of the host's set.
using Box = QWidget* board::PanelControls::*;
// The host's control set; 438 for a window that carries none.
const board::PanelControls& Boxes(forms::FormBase& host);
// The control, or null where the host has none (no journal line: the caller skips its step).
QWidget* Find(forms::FormBase& host, Box box);
// The control as the kind the step needs; one the host lacks writes the "is not available" line
// naming the caller and fails with 438.
QWidget& Control(forms::FormBase& host, Box box,
                 const forms::Caller& caller = forms::Caller::current());
template <typename T>
T& ControlAs(forms::FormBase& host, Box box,
             const forms::Caller& caller = forms::Caller::current()) {
    auto* control = qobject_cast<T*>(&Control(host, box, caller));
    if (control == nullptr) {
        forms::NotAvailable(QStringLiteral("a control of that kind"), caller);
        err::Raise(err::kNoSuchMember);
    }
    return *control;
}
// Text of a text box, combo box (a drop-down list selects the entry equal without case), label or
// button, as the by-name calls read and write it.
QString Text(forms::FormBase& host, Box box,
             const forms::Caller& caller = forms::Caller::current());
void SetText(forms::FormBase& host, Box box, const QString& text,
             const forms::Caller& caller = forms::Caller::current());

// "ORDBOOK", "INVORDBOOK", "ODD_ORDBOOK", "ODD_INVORDBOOK": an order of a book is modified.
bool IsModifyMode(const QString& mode);
// Strictly inside (-2147483647, 2147483647).
bool HandleDatatypeOverflow(double value);

// The field checks; sets the shared ValidationFailed (and clears the send flag on a failure).
// True when every check passed; a fault inside a check fails the order.
bool CheckValidation(forms::FormBase& host, Host kind);
// The lot test (bulk board only) and the tick test in 1/10000; the result is also the shared
// send flag. A fault fails the order.
bool LotandTickSizeValidation(forms::FormBase& host);
// The market lot of the host's symbol on its board; 0 when unknown.
int32_t GetLot(forms::FormBase& host);

// Fills the add record (new order) or the modify record from the host, every field written.
// False, and nothing replaced, when a value does not fit its 32-bit field.
bool UpdateFormToRec(forms::FormBase& host, bool modify, entry::OrderRecords& records);
// The modify record differs from the order under modification; else "Order Details Not
// Modified" and false.
bool OrdEntryModified(const pelk::records::OrderModifyRec& record);

// The order button: checks, preview, record, send, notice, and the fields for the next order.
void OrderClick(forms::FormBase& host, Host kind);
// The records the hosts filled last (one pair for the module).
entry::OrderRecords& Records();

// Shows the investor's name from the master, or asks the server once per new investor.
void fnSetInvestorID(forms::FormBase& host);
// The investor's name for the market in the host's name label, in the colour of his flag; both
// labels emptied when the master names no such investor. True when a name is shown.
bool ShowInvestorName(forms::FormBase& host, const QString& investorId);
// An entry of the investor list clicked: with the master loaded, the trimmed entry goes into the
// box and its name is shown or asked. False when nothing was taken (no master, a blank entry).
bool TakeClickedInvestor(forms::FormBase& host, const QString& entry);

// Field handlers the two hosts share.
void BoardClick(forms::FormBase& host, Host kind);
void FillTypeClick(forms::FormBase& host);
void ForeignClientClick(forms::FormBase& host);
void SetDefaultsToForm(forms::FormBase& host, Host kind);
// Focus to the first enabled and shown control of the list; nothing when none is.
void FocusFirst(forms::FormBase& host, std::initializer_list<Box> boxes);
// The symbol list's rows for the typed text, by the exchange and product boxes: on the second
// Rix market the instruments of the board box's board, as "<symbol> (<series>)" with the board
// code second; on another market its look-ahead rows with no board code; empty for a market
// with no list.
std::vector<std::pair<QString, QString>> SymbolRows(forms::FormBase& host);
// The board box's board lists the instrument "symbol (series)" (the second Rix market).
bool OnTheBoard(forms::FormBase& host, const QString& symbol);
// Whether a freshly filled symbol list starts with its first row selected: the contract and NSE
// equity lists do, the BSE and Rix equity lists do not.
bool SymbolListSelectsFirst(forms::FormBase& host);
// The first row whose text begins with the typed text (without case) on the host's board;
// -1 when none.
int FindSymbolRow(const std::vector<std::pair<QString, QString>>& rows, const QString& typed,
                  const QString& boardCode);
// "Pelk Order Entry - <security name>(<board code>)".
QString FormCaption(const QString& symbol, const QString& boardName);
// The quantity and price boxes of both hosts: their keys, steps and leaving (NumberBox rules).
forms::NumberBoxRules QuantityRules(forms::FormBase& host);
forms::NumberBoxRules PriceRules(forms::FormBase& host);
// The host's price box handler, made with PriceRules on first use.
forms::NumberBox& PriceBox(forms::FormBase& host);
// The quantity box gains the focus: the list's symbol taken, the default derivative quantity on
// the first focus after an opening (not for a book's order), the captions, all text selected.
void QtyGotFocus(forms::FormBase& host, Host kind);
// The price box gains the focus; a step that fails is skipped.
void PriceGotFocus(forms::FormBase& host);

// The symbol box and its list.
bool SymbolListShown(forms::FormBase& host);
// The selected row's text, trimmed; empty when none is selected.
QString SelectedSymbolRow(forms::FormBase& host);
int SymbolRowCount(forms::FormBase& host);
// Writes the symbol box without a new list search.
void PutSymbol(forms::FormBase& host, const QString& text);
void SymbolGotFocus(forms::FormBase& host);
// Delete on a product prefix is dropped; Down goes into the shown list, else is dropped.
void SymbolKeyDown(forms::FormBase& host, int16_t& key);
// While the box holds only the product text, a typed key is dropped (true) as the rules say.
bool SymbolIsProduct(forms::FormBase& host, int16_t& key);
// "Pelk Order Entry - <security name>" into the host's title label; the title when the host
// names one of the four boards, else empty.
QString SetOrderEntryTitle(forms::FormBase& host, const QString& text);

// With a market watch active, its selected row opens the entry window on that side (true);
// false, with nothing done, for any other active window.
bool MarketWatchTakesOver(const QString& side);

}  // namespace mdlODDLot
