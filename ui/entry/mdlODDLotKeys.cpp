// The board entry's quantity, price, symbol-box and title handling, the same on both hosts
// (the entry window and the board watch panel), through the control set both hand over.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include <cmath>
#include <optional>

#include "core/err/Guard.h"
#include "core/forms/FormBase.h"
#include "core/forms/LateBinding.h"
#include "core/forms/NumberBox.h"
#include "core/forms/WindowCalls.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/EntryRules.h"
#include "entry/OrderRecords.h"
#include "entry/mdlODDLot.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/OrderEntry.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace mdlODDLot {
namespace {

using B = board::PanelControls;

// The default argument is taken at the call site, so a control the host lacks is reported under
// the routine that asked for it and not under this shorthand.
template <typename T>
T& C(forms::FormBase& host, Box box, const forms::Caller& caller = forms::Caller::current()) {
    return ControlAs<T>(host, box, caller);
}

// The comparison is exact and minds case: "ODDLOT" matches, "OddLot" does not.
bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}

// Goes through Find and not C, so a host without the label, or with another kind of control in its
// place, is passed over without an error.
void SetCaption(forms::FormBase& host, Box box, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(Find(host, box))) {
        label->setText(text);
    }
}

// The quantity and price captions by the product: a FUTCOM contract of the commodity master
// shows its units; any other product "Qty" and "Price".
void Captions(forms::FormBase& host, const QString& priceCaption) {
    // When no captions come back, neither label is touched and both keep the text they had.
    if (const auto captions =
            entry::CommodityCaptions(Text(host, &B::cmbProduct), Text(host, &B::edtSymbol),
                                     Text(host, &B::cmbexcode), priceCaption)) {
        SetCaption(host, &B::lblQty, captions->qty);
        SetCaption(host, &B::lblPrice, captions->price);
    }
}

}  // namespace

bool SymbolListShown(forms::FormBase& host) {
    QWidget* list = Find(host, &B::lstDisp);
    // isHidden reads the list's own flag, so a list inside a window that is not on screen yet
    // still counts as shown; isVisible would say no there.
    return list != nullptr && !list->isHidden();
}

QString SelectedSymbolRow(forms::FormBase& host) {
    QWidget& list = C<QWidget>(host, &B::lstDisp);
    // A list with rows always has one chosen: the first when none was.
    if (auto* plain = qobject_cast<QListWidget*>(&list)) {
        // item(0) is null for an empty list, which ends as an empty string on the next line.
        QListWidgetItem* item =
            plain->currentItem() != nullptr ? plain->currentItem() : plain->item(0);
        return item != nullptr ? vb::Trim(item->text()) : QString();
    }
    if (auto* look = qobject_cast<widgets::LookAheadList*>(&list)) {
        const int count = look->ListCount();
        // This list counts its rows from 1. A selection below 1 falls back to row 1, and with no
        // rows at all 1 <= 0 fails, so the result is empty.
        const int row = look->SelectedItem() >= 1 ? look->SelectedItem() : 1;
        return row <= count ? vb::Trim(look->ItemText(row)) : QString();
    }
    return {};
}

// A host without the list raises 438 here, whereas SymbolListShown answers false for it.
int SymbolRowCount(forms::FormBase& host) {
    QWidget& list = C<QWidget>(host, &B::lstDisp);
    if (auto* plain = qobject_cast<QListWidget*>(&list)) {
        return plain->count();
    }
    if (auto* look = qobject_cast<widgets::LookAheadList*>(&list)) {
        return look->ListCount();
    }
    return 0;
}

void PutSymbol(forms::FormBase& host, const QString& text) {
    // The text put back raises no new list search.
    mdlMain::OrderTicket& ticket = forms::Expect<mdlMain::OrderTicket>(host);
    // The line edit signals its change inside setText, so the flag has to be down before the text
    // is written. It goes back to the value found, not simply to true, so a caller that had
    // already lowered it keeps it lowered. A ticket that reports no flag is left alone.
    const std::optional<bool> showing = ticket.ShowListFlag();
    if (showing) {
        ticket.SetShowListFlag(false);
    }
    C<QLineEdit>(host, &B::edtSymbol).setText(text);
    if (showing) {
        ticket.SetShowListFlag(*showing);
    }
}

forms::NumberBoxRules QuantityRules(forms::FormBase& host) {
    forms::NumberBoxRules rules;
    // The rules keep this pointer and read the host's boxes at the time of each key, so a changed
    // board, product or symbol counts at once. The host must outlive the rules.
    forms::FormBase* h = &host;
    rules.enter = [h] { FocusFirst(*h, {&B::edtprice, &B::cmbfilltype}); };
    rules.step = [h](bool) -> std::optional<forms::NumberBoxRules::Step> {
        forms::FormBase& host = *h;
        if (In(Text(host, &B::cmbBoard), {"ODDLOT", "FOREIGN", "AUCTION"})) {
            return std::nullopt;
        }
        forms::NumberBoxRules::Step s;
        // The market lot is the step for everything but EQUITY, and for EQUITY too when the
        // exchange name begins with "Rix" in either case. EQUITY elsewhere steps by the working
        // increment from the defaults.
        const bool lot = Text(host, &B::cmbProduct) != QLatin1String("EQUITY") ||
                         vb::Trim(Text(host, &B::cmbexcode))
                             .startsWith(QLatin1String("Rix"), Qt::CaseInsensitive);
        s.step = lot ? GetLot(host) : mdlMain::OrderEntryDefaults().WorkingIncrementQty;
        return s;
    };
    return rules;
}

forms::NumberBoxRules PriceRules(forms::FormBase& host) {
    forms::NumberBoxRules rules;
    rules.kind = forms::NumberBoxRules::Kind::Price;
    forms::FormBase* h = &host;
    rules.minusTyped = [] { return true; };
    // Only a symbol containing "-SPD", in capitals, makes a price below zero acceptable.
    rules.negative = [h] { return Text(*h, &B::edtSymbol).contains(QLatin1String("-SPD")); };
    rules.enter = [h] {
        FocusFirst(*h, {&B::cmbfilltype, &B::ExpDT, &B::edtInvestorID, &B::chkForeignclient,
                        &B::CmbCustodianList, &B::cmd_Order});
    };
    rules.step = [h](bool) -> std::optional<forms::NumberBoxRules::Step> {
        forms::FormBase& host = *h;
        const QString product = Text(host, &B::cmbProduct);
        const QString exchange = Text(host, &B::cmbexcode);
        const QString symbol = Text(host, &B::edtSymbol);
        const refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        forms::NumberBoxRules::Step s;
        s.decimals = 2;
        // Steps are in 1/10000 of the price unit: 25 is 0.0025 and therefore needs four decimals,
        // while the 500 of the last branch is 0.05 and fits in two.
        if (In(product, {"FUTCUR", "FUTIRD", "OPTCUR"})) {
            s.step = 25;
            s.decimals = 4;
        } else if (product == QLatin1String("FUTCOM")) {
            const int32_t row = mdlLineReader::GetCommodityIndex(
                symbol, mdlGenericCodes::GetExchangeCodeByDisplayName(exchange));
            // A contract the commodity master does not list gives a negative row, and the step
            // keeps its initial value.
            if (row >= 0) {
                // Rounded and not cut, because a decimal fraction such as 0.05 has no exact binary
                // form and its product could land just under 500.
                s.step = std::llround(vb::Val(mdlLineReader::CommodityMaster().Get(
                                          row, refdata::CommodityCol::PriceStep)) *
                                      10000);
            }
        } else if (exchange == names.RixFirst || exchange == names.RixSecond) {
            if (!vb::Trim(symbol).isEmpty()) {
                // The box's text as it stands: the edition-4 master finds a Rix row by its
                // "SYMBOL (SERIES)" form, the others by the plain symbol.
                double tick = mdlLineReader::GetTickSize(vb::Trim(symbol), exchange, product);
                // Zero means the first form of the symbol was not found. If the plain symbol gives
                // zero as well, the step is 0.
                if (tick == 0) {
                    tick = mdlLineReader::GetTickSize(entry::MasterEquitySymbol(symbol), exchange,
                                                      product);
                }
                s.step = std::llround(tick * 10000);
            }
        } else {
            s.step = 500;
        }
        return s;
    };
    rules.leave = [h](const QString& text) {
        // Text that is no number stays as typed, so leaving the box does not turn it into a price.
        if (!vb::IsNumeric(text)) {
            return text;
        }
        return mdlGenericCodes::FormatPrice(
            text, mdlGenericCodes::GetMarketSegmentNo(Text(*h, &B::cmbProduct)) == 1 ? 1 : 0);
    };
    return rules;
}

forms::NumberBox& PriceBox(forms::FormBase& host) {
    return forms::NumberBox::Of(&C<QLineEdit>(host, &B::edtprice),
                                [&host] { return PriceRules(host); });
}

void QtyGotFocus(forms::FormBase& host, Host kind) {
    if (SymbolListShown(host)) {
        // The chosen symbol has to be in the box before the default quantity is worked out below,
        // because GetLot goes by the host's symbol.
        PutSymbol(host, SelectedSymbolRow(host));
        C<QWidget>(host, &B::lstDisp).setVisible(false);
    }
    mdlMain::OrderTicket& ticket = forms::Expect<mdlMain::OrderTicket>(host);
    if (!ticket.GetEditQtyFlag()) {
        // Raised for a book's order too, so its quantity is not replaced at a later focus either.
        ticket.SetEditQtyFlag(true);
        const QString& mode = mdlMain::OrderEntryMode();
        // "ODD_INVORDBOOKRET" counts as a book's order in the entry window only; IsModifyMode does
        // not name it.
        const bool book = In(mode, {"ORDBOOK", "INVORDBOOK", "ODD_INVORDBOOK", "ODD_ORDBOOK"}) ||
                          (kind == Host::Window && mode == QLatin1String("ODD_INVORDBOOKRET"));
        const QString product = Text(host, &B::cmbProduct);
        if (!book && (product.startsWith(QLatin1String("FUT")) ||
                      product.startsWith(QLatin1String("OPT")))) {
            // Widened to 64 bits before multiplying: a lot of 50 and 3 default lots give 150, and
            // 1,000,000 by 3,000 still fits. An unknown lot writes 0.
            C<QLineEdit>(host, &B::edtQty)
                .setText(QString::number(int64_t{GetLot(host)} *
                                         mdlMain::OrderEntryDefaults().DerivativeLots));
        }
    }
    Captions(host, QStringLiteral("P&rice"));
    C<QLineEdit>(host, &B::edtQty).selectAll();
}

void PriceGotFocus(forms::FormBase& host) {
    // Each step stands alone: one that fails is journalled and skipped.
    err::GuardSilent(QStringLiteral("mdlODDLotKeys.PriceGotFocus"), [&] {
        // Must run before the list is hidden, since a hidden list no longer hands over its symbol.
        // With a guard of its own, a failure here still lets the next step hide the list.
        if (SymbolListShown(host)) {
            PutSymbol(host, SelectedSymbolRow(host));
        }
    });
    err::GuardSilent(QStringLiteral("mdlODDLotKeys.PriceGotFocus"),
                     [&] { C<QWidget>(host, &B::lstDisp).setVisible(false); });
    err::GuardSilent(QStringLiteral("mdlODDLotKeys.PriceGotFocus"),
                     [&] { Captions(host, QStringLiteral("Price")); });
    err::GuardSilent(QStringLiteral("mdlODDLotKeys.PriceGotFocus"),
                     [&] { C<QLineEdit>(host, &B::edtprice).selectAll(); });
}

void SymbolGotFocus(forms::FormBase& host) {
    // A reference to the shared mode, so the assignment below is seen everywhere. The first focus
    // after such an opening leaves the symbol untouched, and the next one goes through the normal
    // steps.
    QString& mode = mdlMain::OrderEntryMode();
    if (In(mode, {"MKTW", "MARKETDEPTH_ORDERENTRY", "OPCHAIN_ORDERENTRY", "STOCKSTT_ORDERENTRY"})) {
        mode = QStringLiteral("DEFAULT");
        return;
    }
    auto& box = C<QLineEdit>(host, &B::edtSymbol);
    const QString product = Text(host, &B::cmbProduct);
    // With product "FUTSTK", a box holding "FUTSTK-ABC" is already under way, and its text and
    // cursor stay as they are.
    if (box.text().left(6) == product) {
        return;
    }
    if (product.startsWith(QLatin1String("FUT")) || product.startsWith(QLatin1String("OPT"))) {
        // Written straight to the box and not through PutSymbol, so the show-list flag is not
        // lowered for these two changes. The cursor ends behind the dash with nothing selected,
        // ready for the name to be typed on.
        box.setText(product.left(1));
        box.setText(product + QLatin1Char('-'));
        box.end(false);
        return;
    }
    box.selectAll();
}

void SymbolKeyDown(forms::FormBase& host, int16_t& key) {
    const QString text = Text(host, &B::edtSymbol);
    // Only the bare prefix is protected; with "FUTSTK-A" in the box Delete goes through. Setting
    // the caller's key to 0 is what drops it.
    if (key == 46 && In(text, {"FUTSTK-", "OPTSTK-", "FUTIDX-", "OPTIDX-"})) {
        key = 0;
    } else if (key == 40) {
        if (SymbolListShown(host)) {
            C<QWidget>(host, &B::lstDisp).setFocus();
        }
        key = 0;
    }
}

bool SymbolIsProduct(forms::FormBase& host, int16_t& key) {
    auto& box = C<QLineEdit>(host, &B::edtSymbol);
    // The dash makes the difference: "FUTSTK" matches the product, "FUTSTK-" does not, so typing
    // after the prefix is free.
    if (vb::Trim(box.text()) != vb::Trim(Text(host, &B::cmbProduct))) {
        return false;
    }
    // These are character codes, unlike the key codes in SymbolKeyDown: 46 is the full stop here
    // and Delete there.
    if (key == 8 || key == 32) {
        box.end(false);
    } else if (key == '.') {
        box.setText(Text(host, &B::cmbProduct));
        box.end(false);
    } else if (box.selectedText().size() > 1) {
        box.end(false);
    }
    // Reached from every branch above, which differ only in what they do to the text and cursor.
    key = 0;
    return true;
}

QString SetOrderEntryTitle(forms::FormBase& host, const QString& text) {
    // "ABC (EQ)" gives "ABC". Text without " (" gives an empty symbol, not the whole text.
    const qsizetype bracket = text.indexOf(QLatin1String(" ("));
    const QString symbol = bracket >= 0 ? vb::Trim(text.left(bracket)) : QString();
    const QString name = mdlGenericCodes::GetSecurityName(
        symbol, session::IsEdition(Edition::Ulvan) ? QStringLiteral("Vey") : QString(),
        Text(host, &B::cmbBoard));
    const QString title = QStringLiteral("Pelk Order Entry - ") + name;
    // The label gets the title on every host that has one; the board name in lblCname decides only
    // what is returned.
    SetCaption(host, &B::lblCtitle, title);
    // Each board's window is the one the board's table holds, so its own title is the board's.
    return In(Text(host, &B::lblCname), {"AUCTION", "BULK", "FOREIGN", "ODDLOT"}) ? title
                                                                                  : QString();
}

}  // namespace mdlODDLot
