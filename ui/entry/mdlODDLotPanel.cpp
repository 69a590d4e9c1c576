// The board watch panel's operations: the watch forwards its panel events to this module
// (BoardPanel.h), and each runs the shared board order logic on the watch's own controls.

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <stdexcept>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/forms/LateBinding.h"
#include "core/forms/NumberBox.h"
#include "core/forms/WindowCalls.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "entry/EntryRules.h"
#include "entry/EntryServices.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/mdlODDLot.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/StartupValues.h"
#include "watch/BoardPanel.h"
#include "watch/frmMwBoardTemplate.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

namespace {

using B = board::PanelControls;
using mdlODDLot::Box;
using mdlODDLot::Host;
using mdlODDLot::SetText;
using mdlODDLot::Text;

// The caller is a default argument, so it is evaluated where C is called and handed on to
// ControlAs, rather than taken afresh inside this wrapper. Keep it as the last parameter when
// changing the signature.
template <typename T>
T& C(forms::FormBase& host, Box box, const forms::Caller& caller = forms::Caller::current()) {
    return mdlODDLot::ControlAs<T>(host, box, caller);
}

// The host seen as an order ticket. Expect gives a reference, so callers have no null case of
// their own to handle; OpenSide uses a dynamic_cast where a host of another type should merely be
// passed over.
mdlMain::OrderTicket& Ticket(forms::FormBase& host) {
    return forms::Expect<mdlMain::OrderTicket>(host);
}

frmMwBoardTemplate& Board(forms::FormBase& host) {
    return forms::Expect<frmMwBoardTemplate>(host);
}

// A missing control gives a null pointer, which qobject_cast passes through, so a panel without
// this label, or with another kind of widget under that name, is skipped without an error.
void Caption(forms::FormBase& host, Box box, const char* text) {
    if (auto* label = qobject_cast<QLabel*>(mdlODDLot::Find(host, box))) {
        label->setText(QLatin1String(text));
    }
}

// Enter moves the focus along the chain; any other key is left alone.
void EnterChain(forms::FormBase& host, int16_t key, std::initializer_list<Box> chain) {
    // 13 is the Enter key. The key comes in by value, so the caller's own key is left as it was,
    // even when the focus moves.
    if (key == 13) {
        mdlODDLot::FocusFirst(host, chain);
    }
}

// Sets the fixed captions and refills the board chooser. It touches neither the side nor the fill
// type, which LoadPanel fills.
void Initialise(forms::FormBase& host) {
    err::Guard(QStringLiteral("mdlODDLot.InitialiseOrderEntry"), [&] {
        Ticket(host).SetEditQtyFlag(false);
        Caption(host, &B::lblBoard, "Board");
        Caption(host, &B::lblVerb, "Verb");
        Caption(host, &B::lblSymbol, "Symbol");
        Caption(host, &B::lblQty, "Qty");
        Caption(host, &B::lblPrice, "Price");
        Caption(host, &B::lblfilltype, "Fill Type");
        Caption(host, &B::lblExpiryDt, "Validity Date");
        Caption(host, &B::lblinvestorID, "Investor ID");
        Caption(host, &B::CustodianList, "Custodian List");
        auto& board = C<QComboBox>(host, &B::cmbBoard);
        // Read before the clear, because clearing an editable combo box also empties its text.
        const QString shown = board.currentText();
        board.clear();
        board.addItems({QStringLiteral("ODDLOT"), QStringLiteral("BULK"), QStringLiteral("AUCTION"),
                        QStringLiteral("FOREIGN")});
        board.setCurrentIndex(0);
        // An editable box gets its earlier text back over the first entry: a box that read BULK
        // reads BULK again, though the current index stays at 0. Code that needs the board should
        // therefore go by the text, as BoardLock's and SymbolChange's lookups do, and not by the
        // index.
        if (board.isEditable() && !shown.isEmpty()) {
            board.setEditText(shown);
        }
    });
}

void LoadPanel(forms::FormBase& host) {
    err::Guard(QStringLiteral("mdlODDLot.Form_Load"), [&] {
        Ticket(host).SetEditQtyFlag(false);
        C<QDateEdit>(host, &B::ExpDT).setDate(QDate::currentDate());
        auto& verb = C<QComboBox>(host, &B::cmbVerb);
        verb.clear();
        verb.addItems({QStringLiteral("BUY"), QStringLiteral("SELL")});
        // Filling an empty combo box selects its first entry, so without this line the panel would
        // start on BUY. At -1 no side is chosen, and cmbVerb_Click ignores the blank text.
        verb.setCurrentIndex(-1);
        auto& fill = C<QComboBox>(host, &B::cmbfilltype);
        fill.clear();
        fill.addItems({QStringLiteral("GFD"), QStringLiteral("GTD"), QStringLiteral("GTC")});
        fill.setCurrentIndex(0);
        // Called directly because the first entry is already current once the items are added, so
        // setting index 0 reports no change by itself. The call lets the controls that depend on
        // the fill type follow GFD from the start.
        mdlODDLot::FillTypeClick(host);
    });
}

// The panel turned to a side, by the window active when it runs: a market watch opens the entry
// window for its row and leaves the panel alone; the dealer book leaves it alone on a buy; the
// board watch itself keeps its symbol and changes look; any other window makes it a fresh entry.
void OpenSide(forms::FormBase& host, bool buy) {
    err::Guard(
        buy ? QStringLiteral("mdlODDLot.OpenBuyOrderEntry")
            : QStringLiteral("mdlODDLot.OpenSellOrderEntry"),
        [&] {
            Ticket(host).SetEditQtyFlag(false);
            // The flag is cleared only where the entry window already exists, so turning a panel
            // to buy does not bring up a window just to reset it.
            if (buy && forms::FormRegistry::Exists<frmEQOddLotOrderEntry>()) {
                forms::FormRegistry::Get<frmEQOddLotOrderEntry>().EscapeClosed = false;
            }
            const QString side = buy ? QStringLiteral("BUY") : QStringLiteral("SELL");
            if (mdlODDLot::MarketWatchTakesOver(side)) {
                return;
            }
            // This may be null when no form is active. Null differs from the host, so that case
            // takes the fresh entry path below.
            const forms::FormBase* active = forms::FormRegistry::ActiveForm();
            if (buy && active != nullptr && active->name() == QLatin1String("frmEQOrdBook")) {
                return;
            }
            if (active != &host) {
                // The side and the mode go into the shared entry state first, since neither the
                // reset nor the defaults call below receives them as arguments.
                mdlMain::OrderEntryContext().Side = side;
                mdlMain::OrderEntryMode() = QStringLiteral("DEFAULT");
                Ticket(host).ResetOrderModifyControls();
                if (auto* ticket = dynamic_cast<mdlMain::OrderTicket*>(&host)) {
                    mdlMain::ApplyOrderEntryDefaults(*ticket);
                }
                return;
            }
            auto& symbol = C<QLineEdit>(host, &B::edtSymbol);
            const QString typed = symbol.text();
            // QLineEdit reports no change when it is given the text it already holds. Emptying it
            // first makes the same symbol count as a new text, so the handling that hangs on the
            // change runs again for the new side.
            symbol.clear();
            symbol.setText(typed);
            // Rewriting the symbol can run SymbolChange, which may open the list; nobody typed
            // here, so it is closed again. The second hide further down does the same after the
            // sell branch, whose symbol change can open it once more.
            C<QWidget>(host, &B::lstDisp).setVisible(false);
            if (buy) {
                Ticket(host).SetasBuy();
            } else {
                Ticket(host).SetasSell();
                Ticket(host).edtSymbol_Change();
            }
            C<QWidget>(host, &B::lstDisp).setVisible(false);
            if (!buy) {
                auto& qty = C<QWidget>(host, &B::edtQty);
                // isHidden tells whether the box itself was hidden, not whether it can be seen
                // now, so a panel whose window is not showing yet still gets the focus set on its
                // quantity.
                if (!qty.isHidden()) {
                    qty.setFocus();
                }
            }
        });
}

// The panel's symbol list (a plain list widget): the market's rows on the first character,
// searched on later keys; the captions and the spread chooser follow the text.
void SymbolChange(forms::FormBase& host) {
    // The trimmed length picks the path: one character refills the list, more search the rows
    // already there, and none does neither. For "A" then "AB", the rows come in on "A" and "AB"
    // only moves the selection. Text set in one go, such as a whole symbol, is searched against
    // whatever rows an earlier fill left.
    err::Guard(QStringLiteral("mdlODDLot.edtSymbol_Change"), [&] {
        auto& list = C<QListWidget>(host, &B::lstDisp);
        auto& box = C<QLineEdit>(host, &B::edtSymbol);
        const QString text = box.text();
        const QString typed = text.trimmed();
        const QString product = Text(host, &B::cmbProduct);
        if (typed.size() == 1) {
            list.show();
            // With no list key for this market and product, the earlier rows stay as they are.
            if (!entry::SymbolListKey(Text(host, &B::cmbexcode), product).isEmpty()) {
                list.clear();
                for (const auto& [row, board] : mdlODDLot::SymbolRows(host)) {
                    // Constructing the item with the list as its parent appends it and gives the
                    // list ownership, so nothing here deletes it; the next clear does.
                    auto* item = new QListWidgetItem(row, &list);
                    // The board travels with the row under the user role, and the search below
                    // reads it back from there. An item added without it would have an empty board
                    // in that search.
                    item->setData(Qt::UserRole, board);
                }
                // At -1 no row is current, so TakeSymbol does nothing until the user picks one.
                list.setCurrentRow(
                    list.count() > 0 && mdlODDLot::SymbolListSelectsFirst(host) ? 0 : -1);
            }
        } else if (typed.size() > 1) {
            // Hidden until a match is found: a text that matches no row leaves the list closed,
            // though its rows remain for the next key.
            list.hide();
            // The copy keeps the list's order and leaves no row out, so the index FindSymbolRow
            // returns can be used on the list directly. A filter added here would break that.
            std::vector<std::pair<QString, QString>> rows;
            rows.reserve(static_cast<size_t>(list.count()));
            for (int i = 0; i < list.count(); ++i) {
                rows.emplace_back(list.item(i)->text(),
                                  list.item(i)->data(Qt::UserRole).toString());
            }
            const int row = mdlODDLot::FindSymbolRow(
                rows, text, mdlGenericCodes::GetBoardCode(Text(host, &B::cmbBoard)));
            if (row >= 0) {
                list.setCurrentRow(row);
                list.scrollToItem(list.item(row));
                list.show();
            }
            if (product == QLatin1String("FUTCOM")) {
                // A commodity without captions of its own keeps those now shown; every other
                // product goes back to the plain pair below.
                if (const auto captions = entry::CommodityCaptions(
                        product, text, Text(host, &B::cmbexcode), QStringLiteral("Price"))) {
                    SetText(host, &B::lblQty, captions->qty);
                    SetText(host, &B::lblPrice, captions->price);
                }
            } else {
                SetText(host, &B::lblQty, QStringLiteral("Qty"));
                SetText(host, &B::lblPrice, QStringLiteral("Price"));
            }
        }
        // A spread contract shows its legs in the chooser; anything else hides it.
        modules::Books().FollowSymbol(text, Text(host, &B::cmd_Order), false);
        // By the box (750 twips high for three rows or more, else 500), whole: below it, or
        // above it where the window has no room below, as the list would be cut off there.
        const int count = list.count();
        if (count == 0) {
            list.hide();
        } else {
            // The list is as wide as the symbol box but at least 160: under a box 120 wide it is
            // still 160, under one 200 wide it is 200.
            widgets::PlaceByBox(list, box, std::max(box.width(), 160),
                                forms::Twips::toPx(count > 2 ? 750 : 500));
            list.raise();
        }
        if (text.isEmpty()) {
            SetText(host, &B::lblCtitle, QStringLiteral("Pelk Order Entry"));
            list.hide();
        }
    });
}

// The selected row into the symbol box, the title after it, the caret to the quantity.
void TakeSymbol(forms::FormBase& host) {
    auto& list = C<QListWidget>(host, &B::lstDisp);
    // With no current row the symbol, the title and the focus stay untouched, and the list stays
    // open.
    if (list.currentItem() == nullptr) {
        return;
    }
    const QString row = mdlODDLot::SelectedSymbolRow(host);
    mdlODDLot::PutSymbol(host, row);
    mdlODDLot::SetOrderEntryTitle(host, row);
    // The focus moves before the list is hidden, since Qt passes the focus of a widget being
    // hidden on to the next one in the tab order, which need not be the quantity.
    C<QWidget>(host, &B::edtQty).setFocus(Qt::OtherFocusReason);
    list.hide();
}

// Both tests are needed: SymbolChange hides the list without clearing it, so a closed list can
// still hold rows, and an open one can be empty.
bool ListShownWithRows(forms::FormBase& host) {
    return mdlODDLot::SymbolListShown(host) && mdlODDLot::SymbolRowCount(host) > 0;
}

QListWidget& Investors(forms::FormBase& host) {
    return C<QListWidget>(host, &B::lstInvID);
}

// The investor list's selected row into the investor box (trimmed or as it stands) while an
// investor master is loaded; a list with no selected row fails here.
void TakeInvestor(forms::FormBase& host, bool trimmed) {
    // Without a master this returns quietly, and the calling handler carries on with whatever the
    // investor box already holds.
    if (!startup::State().IsInvestorMasterLoaded) {
        return;
    }
    QListWidgetItem* item = Investors(host).currentItem();
    if (item == nullptr) {
        // The exception leaves the calling handler's guarded body as well, so its later steps,
        // such as hiding the list or setting the investor, are skipped.
        throw std::runtime_error("no investor selected");
    }
    SetText(host, &B::edtInvestorID, trimmed ? item->text().trimmed() : item->text());
}

// The board lock of the panel's key handling, the part that acts with no shift held: the
// settings of the board the hidden name label names, once.
void BoardLock(forms::FormBase& host) {
    const QString name = Text(host, &B::lblCname);
    auto& board = C<QComboBox>(host, &B::cmbBoard);
    if (!board.isEnabled() ||
        !(name == QLatin1String("AUCTION") || name == QLatin1String("BULK") ||
          name == QLatin1String("FOREIGN") || name == QLatin1String("ODDLOT"))) {
        return;
    }
    // The board's settings are applied before the box is disabled. The disabled state is also the
    // record that this was done: later calls return at the test above until something enables the
    // box again.
    mdlODDLot::BoardClick(host, Host::Panel);
    board.setEnabled(false);
}

// The module keeps no data of its own. Each event brings the form it came from, and lasting state
// sits on that form or in the shared modules, so one object can serve several board watches.
// Adding a member here would share it between them.
class BoardPanelModule final : public board::PanelModule {
public:
    void Form_Initialize(Form& w) override {
        Initialise(w);
        // Made now, so that a paste is checked before the first key.
        mdlODDLot::PriceBox(w);
    }
    void Form_Load(Form& w) override { LoadPanel(w); }
    void SetDefaultsToForm(Form& w) override { mdlODDLot::SetDefaultsToForm(w, Host::Panel); }
    void Form_Unload(Form& w) override {
        // The steps below reach shared windows and the book module, so they are left out while the
        // whole program is closing.
        if (forms::FormRegistry::Quitting()) {
            return;
        }
        C<QWidget>(w, &B::lstDisp).setVisible(false);
        entry::HideAuthentication();
        modules::Books().FollowSymbol(QString(), QString(), false);
    }
    void Form_KeyPress(Form&, int16_t&) override { entry::HideAuthentication(); }

    void OpenBuyOrderEntry(Form& w) override { OpenSide(w, true); }
    void OpenSellOrderEntry(Form& w) override { OpenSide(w, false); }
    void cmbVerb_Click(Form& w) override {
        const QString side = Text(w, &B::cmbVerb);
        // Any other text, including the blank left by LoadPanel, leaves the panel as it is.
        if (side == QLatin1String("BUY") || side == QLatin1String("SELL")) {
            OpenSide(w, side == QLatin1String("BUY"));
        }
    }
    void cmd_Order_Click(Form& w) override { mdlODDLot::OrderClick(w, Host::Panel); }

    // Fills the panel from the watch's current row for the given board and side. A mouse call
    // first turns the panel to the side through OpenSide; a keyboard call skips that and applies
    // the board lock instead. Symbol, quantity, price and title are then written together, or not
    // at all if the row fails a check.
    void ManageOrders(Form& w, const QString& board, const QString& side, bool keyboard,
                      int16_t& key) override {
        Ticket(w).SetShowListFlag(false);
        const bool done = err::Guard(QStringLiteral("mdlODDLot.ManageOrders"), [&] {
            static const QStringList boards{QStringLiteral("AUCTION"), QStringLiteral("BULK"),
                                            QStringLiteral("FOREIGN"), QStringLiteral("ODDLOT")};
            if (!boards.contains(board)) {
                return;
            }
            if (keyboard) {
                (void)key;
                BoardLock(w);
            }
            QString priceField;
            if (side == QLatin1String("BUY")) {
                if (!keyboard) {
                    OpenSide(w, true);
                }
                // A buy trades against the seller's price, and a sell against the buyer's. With
                // BuyPrice 101.25 and SellPrice 101.50 in the row, a BUY fills 101.50 and a SELL
                // 101.25.
                priceField = QStringLiteral("SellPrice");
            } else if (side == QLatin1String("SELL")) {
                if (!keyboard) {
                    OpenSide(w, false);
                }
                priceField = QStringLiteral("BuyPrice");
            } else {
                return;
            }
            // Every board's window is the one its board's table holds: the row is this one's.
            const grid::MemTable& row = C<grid::DataGrid>(w, &B::grdMain).table();
            // The end test comes first so that no field is read without a current row. The side
            // has already been turned by this point, so a click on an empty row changes the side
            // but not the fields.
            if (row.eof() ||
                row.fieldByName(QStringLiteral("Symbol")).toString().trimmed().isEmpty()) {
                return;
            }
            // An empty side of the row (0.00) is no price to trade at: nothing is filled, as for
            // a row without a symbol.
            if (!(row.fieldByName(priceField).toDouble() > 0)) {
                // Written as not greater than zero, the test also turns away a negative price and
                // one that is not a number.
                return;
            }
            // Symbol ABC with series EQ becomes "ABC (EQ)". This full form is also what the
            // decimal places are looked up by.
            const QString symbol =
                row.fieldByName(QStringLiteral("Symbol")).toString() + QStringLiteral(" (") +
                row.fieldByName(QStringLiteral("Series")).toString() + QLatin1Char(')');
            SetText(w, &B::edtSymbol, symbol);
            SetText(w, &B::edtQty, vb::CStr(row.fieldByName(QStringLiteral("Qty")).toDouble()));
            // The price has a fixed number of decimals: 101.5 with two places is written as
            // 101.50.
            SetText(w, &B::edtprice,
                    QString::number(row.fieldByName(priceField).toDouble(), 'f',
                                    mdlGenericCodes::GetDecimalPlaces(symbol)));
            SetText(w, &B::lblCtitle,
                    QStringLiteral("Pelk Order Entry - ") + Text(w, &B::edtSymbol));
        });
        // The flag is down while the fields are written, so the symbol change they cause runs with
        // it down. A body that returned early still comes through here; the flag is raised when
        // Guard reports success.
        if (done) {
            Ticket(w).SetShowListFlag(true);
        }
    }
    void grdMw_OnClick(Form& w) override {
        err::Guard(QStringLiteral("mdlODDLot.grdMw_OnClick"), [&] {
            // A click has no key, but ManageOrders takes one by reference, so a throwaway stands
            // in.
            int16_t none = 0;
            ManageOrders(w, Text(w, &B::lblPname), Text(w, &B::cmbVerb), false, none);
        });
    }
    QString SetOrderEntryTitle(Form& w, const QString& text) override {
        return mdlODDLot::SetOrderEntryTitle(w, text);
    }

    void cmbBoard_Click(Form& w) override {
        err::Guard(QStringLiteral("mdlODDLot.cmbBoard_Click"),
                   [&] { mdlODDLot::BoardClick(w, Host::Panel); });
    }
    void cmbBoard_KeyPress(Form& w, int16_t& key) override { EnterChain(w, key, {&B::cmbVerb}); }
    void cmbVerb_KeyPress(Form& w, int16_t& key) override { EnterChain(w, key, {&B::edtSymbol}); }
    void cmbfilltype_Click(Form& w) override {
        err::Guard(QStringLiteral("mdlODDLot.cmbfilltype_Click"),
                   [&] { mdlODDLot::FillTypeClick(w); });
    }
    void cmbfilltype_KeyPress(Form& w, int16_t& key) override {
        // The chains of the later controls are the tail ends of this one, so repeated Enter walks
        // towards the order button. A control added to the walk has to go into each chain before
        // its place, including the one in edtInvestorIDKeyPress.
        EnterChain(w, key,
                   {&B::ExpDT, &B::edtInvestorID, &B::chkForeignclient, &B::CmbCustodianList,
                    &B::cmd_Order});
    }
    void ExpDT_KeyDown(Form& w, int16_t& key) override {
        EnterChain(w, key,
                   {&B::edtInvestorID, &B::chkForeignclient, &B::CmbCustodianList, &B::cmd_Order});
    }
    void chkForeignclient_Click(Form& w) override {
        err::Guard(QStringLiteral("mdlODDLot.chkForeignclient_Click"),
                   [&] { mdlODDLot::ForeignClientClick(w); });
    }
    void chkForeignclient_KeyPress(Form& w, int16_t& key) override {
        EnterChain(w, key, {&B::CmbCustodianList, &B::cmd_Order});
    }
    void CmbCustodianList_KeyPress(Form& w, int16_t& key) override {
        EnterChain(w, key, {&B::cmd_Order});
    }

    void edtSymbol_Change(Form& w) override { SymbolChange(w); }
    void edtSymbol_GotFocus(Form& w) override {
        err::Guard(QStringLiteral("mdlODDLot.edtSymbol_GotFocus"),
                   [&] { mdlODDLot::SymbolGotFocus(w); });
    }
    void edtSymbol_LostFocus(Form& w) override {
        err::Guard(QStringLiteral("mdlODDLot.edtSymbol_LostFocus"), [&] {
            // Losing the focus in another way, such as by a click into the list, leaves the list
            // open so that a row can still be picked.
            if (!forms::KeyState::IsTabKeyDown()) {
                return;
            }
            // Shift with Tab goes backwards: the list closes and the typed symbol stands.
            if (forms::KeyState::IsShiftKeyDown()) {
                C<QWidget>(w, &B::lstDisp).setVisible(false);
                return;
            }
            // A plain Tab is treated as Enter in the list, so it takes the current row when the
            // list is open with rows. The handler needs a variable, as it sets the key to 0 when
            // it uses it.
            int16_t enter = 13;
            lstDisp_KeyPress(w, enter);
        });
    }
    void edtSymbol_KeyDown(Form& w, int16_t& key) override {
        err::Guard(QStringLiteral("mdlODDLot.edtSymbol_KeyDown"),
                   [&] { mdlODDLot::SymbolKeyDown(w, key); });
    }
    void edtSymbol_KeyPress(Form& w, int16_t& key) override {
        err::Guard(QStringLiteral("mdlODDLot.edtSymbol_KeyPress"), [&] {
            // Small letters become capitals in the caller's key: q is 113 and turns into 81, Q.
            // This comes before the other uses of the key, so SymbolIsProduct sees the capital
            // too.
            if (key >= 'a' && key <= 'z') {
                key = static_cast<int16_t>(key - 32);
            }
            if (key == 13) {
                // With the list closed, the text as typed stands and the title is made from it.
                if (mdlODDLot::SymbolListShown(w)) {
                    mdlODDLot::PutSymbol(w, mdlODDLot::SelectedSymbolRow(w));
                }
                mdlODDLot::SetOrderEntryTitle(w, Text(w, &B::edtSymbol));
                C<QWidget>(w, &B::edtQty).setFocus(Qt::OtherFocusReason);
                C<QWidget>(w, &B::lstDisp).setVisible(false);
                // Zero tells the caller that the key was used up here.
                key = 0;
                return;
            }
            mdlODDLot::SymbolIsProduct(w, key);
        });
    }
    void lstDisp_DblClick(Form& w) override {
        err::Guard(QStringLiteral("mdlODDLot.lstDisp_DblClick"), [&] { TakeSymbol(w); });
    }
    void lstDisp_KeyDown(Form& w, int16_t& key) override {
        err::Guard(QStringLiteral("mdlODDLot.lstDisp_KeyDown"), [&] {
            if (key == 27) {
                TakeSymbol(w);
            }
        });
    }
    void lstDisp_KeyPress(Form& w, int16_t& key) override {
        err::Guard(QStringLiteral("mdlODDLot.lstDisp_KeyPress"), [&] {
            if ((key == 13 || key == 9) && ListShownWithRows(w)) {
                TakeSymbol(w);
                key = 0;
            }
        });
    }
    void lstDisp_LostFocus(Form& w) override {
        // Leaving with Shift held takes no row. Otherwise the selected row goes into the symbol
        // box, and SymSelect records on the watch that a symbol was picked; an empty row changes
        // neither.
        if (!forms::KeyState::IsShiftKeyDown()) {
            const QString row = mdlODDLot::SelectedSymbolRow(w);
            if (!row.isEmpty()) {
                mdlODDLot::PutSymbol(w, row);
                mdlODDLot::SetOrderEntryTitle(w, row);
                Board(w).SymSelect = true;
            }
        }
        C<QWidget>(w, &B::lstDisp).setVisible(false);
    }

    void edtQty_GotFocus(Form& w) override {
        err::Guard(QStringLiteral("mdlODDLot.edtQty_GotFocus"),
                   [&] { mdlODDLot::QtyGotFocus(w, Host::Panel); });
    }
    void edtprice_GotFocus(Form& w) override { mdlODDLot::PriceGotFocus(w); }
    void edtprice_KeyDown(Form& w, int16_t& key) override { mdlODDLot::PriceBox(w).KeyDown(key); }
    void edtprice_KeyPress(Form& w, int16_t& key) override { mdlODDLot::PriceBox(w).KeyPress(key); }
    void edtprice_LostFocus(Form& w) override { mdlODDLot::PriceBox(w).Leave(); }
    int32_t GetLot(Form& w) override { return mdlODDLot::GetLot(w); }

    void edtInvestorIDKeyPress(Form& w, int16_t& key) override {
        err::Guard(QStringLiteral("mdlODDLot.edtInvestorIDKeyPress"), [&] {
            // Enter on a blank investor box does nothing at all, so the focus stays there.
            if (key != 13 || Text(w, &B::edtInvestorID).trimmed().isEmpty()) {
                return;
            }
            mdlODDLot::fnSetInvestorID(w);
            C<QWidget>(w, &B::lstInvID).setVisible(false);
            Board(w).InvSelect = true;
            mdlODDLot::FocusFirst(w, {&B::chkForeignclient, &B::CmbCustodianList, &B::cmd_Order});
        });
    }
    void edtInvestorID_KeyDown(Form& w, int16_t& key) override {
        // 40 is the Down key, the way from the box into the investor list. It first withdraws both
        // selection marks; then it is swallowed if the list is closed, and otherwise moves the
        // focus into the list if an investor master is loaded.
        if (key != 40) {
            return;
        }
        Board(w).SymSelect = false;
        Board(w).InvSelect = false;
        auto& list = C<QWidget>(w, &B::lstInvID);
        if (list.isHidden()) {
            key = 0;
        } else if (startup::State().IsInvestorMasterLoaded) {
            list.setFocus();
        }
    }
    void lstInvID_DblClick(Form& w) override {
        err::Guard(QStringLiteral("mdlODDLot.lstInvID_DblClick"), [&] {
            TakeInvestor(w, true);
            Investors(w).hide();
            mdlODDLot::fnSetInvestorID(w);
            C<QWidget>(w, &B::cmd_Order).setFocus(Qt::OtherFocusReason);
        });
    }
    void lstInvID_Click(Form& w, int row) override {
        err::Guard(QStringLiteral("mdlODDLot.lstInvID_Click"), [&] {
            QListWidget& list = Investors(w);
            QListWidgetItem* item = list.item(row);
            // item returns null for a row outside the list, and the click then takes no investor.
            if (item != nullptr && mdlODDLot::TakeClickedInvestor(w, item->text())) {
                // The search the new text runs may land on a longer ID that begins with it.
                list.setCurrentItem(item);
            }
            Board(w).InvSelect = true;
        });
    }
    void lstInvID_KeyDown(Form& w, int16_t& key) override {
        err::Guard(QStringLiteral("mdlODDLot.lstInvID_KeyDown"), [&] {
            if (key == 13 || key == 32 || key == 9) {
                // Takes the text untrimmed and does not set the investor; for Enter,
                // lstInvID_KeyPress does that. Hiding the list does not clear its current row, so
                // that handler can still read it.
                TakeInvestor(w, false);
                Investors(w).hide();
            }
        });
    }
    void lstInvID_KeyPress(Form& w, int16_t& key) override {
        err::Guard(QStringLiteral("mdlODDLot.lstInvID_KeyPress"), [&] {
            if (key != 13) {
                return;
            }
            TakeInvestor(w, true);
            Investors(w).hide();
            Board(w).InvSelect = true;
            mdlODDLot::fnSetInvestorID(w);
            // Looked up by Find because a panel may lack this box; if it is missing, hidden or
            // disabled, the focus goes to the order button.
            auto* foreign = mdlODDLot::Find(w, &B::chkForeignclient);
            if (foreign != nullptr && !foreign->isHidden() && foreign->isEnabled()) {
                foreign->setFocus();
            } else {
                C<QWidget>(w, &B::cmd_Order).setFocus(Qt::OtherFocusReason);
            }
        });
    }
    void fnSetInvestorID(Form& w) override { mdlODDLot::fnSetInvestorID(w); }
};

BoardPanelModule& TheModule() {
    // Built on the first call and kept until the program ends, so the pointer given to Install
    // stays valid while panels use it.
    static BoardPanelModule module;
    return module;
}

}  // namespace

namespace pelkui_entry {

void RegisterMdlODDLotPanel() {
    board::Panel::Install(&TheModule());
}

}  // namespace pelkui_entry
