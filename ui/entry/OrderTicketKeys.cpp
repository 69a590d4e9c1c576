/*
 * Gives the ticket's price, quantity and percentage boxes their keyboard behaviour. wire() hands
 * NumberBox a set of callbacks for the price and quantity boxes; they read product, exchange and
 * symbol from the controls when called, so a change of instrument needs no new wiring.
 * QuantityPresets runs when edtQty gets the keyboard and picks a starting number from the entry
 * defaults and the entry context. It shares two flags with the textChanged handler: presetting_
 * marks the class's own writes, and quantityTyped_ records that the number came from the dealer.
 */
#include "entry/OrderTicketKeys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <cmath>

#include "core/forms/NumberBox.h"
#include "core/forms/VbControls.h"
#include "core/forms/WindowTools.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/OrderTicketControls.h"
#include "entry/frmEQOrderEntry.h"
#include "shell/modules/OrderEntry.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace {

using forms::FocusFirstEnabled;

// Indexed by the number that QuantityShortcuts gives a letter, so 3 stands for 1000. The bound of
// 7 in the letter handler has to follow the length of this array.
constexpr int32_t kShortcutQuantities[] = {0, 10, 100, 1000, 10000, 100000, 1000000};

bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}

// Rounds rather than truncates, because a tick such as 0.05 has no exact binary form; it becomes
// 500 here.
int64_t Units(double value) {
    return std::llround(value * 10000);
}

}  // namespace

namespace entry {

OrderTicketKeys::OrderTicketKeys(frmEQOrderEntry& ticket, const OrderTicketControls& controls)
    : ticket_(ticket), c_(controls) {}

// The price step of the instrument in 1/10000, and the decimals it is shown with.
std::pair<int64_t, int> OrderTicketKeys::PriceStep() const {
    const QString type = c_.cmbProduct->Text();
    const QString x = c_.cmbexcode->Text();
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    // A fixed step of 25 is 0.0025 in price, which is why four decimals are needed.
    if (In(type, {"FUTCUR", "FUTIRD", "OPTCUR"})) {
        return {25, 4};
    }
    if (type == QLatin1String("FUTCOM")) {
        const int32_t row = mdlLineReader::GetCommodityIndex(
            c_.edtSymbol->text(), mdlGenericCodes::GetExchangeCodeByDisplayName(x));
        // A negative row means the contract was not found, so there is no tick to read and the
        // step is 0.
        if (row < 0) {
            return {0, 2};
        }
        // The master keeps the tick as text: "0.05" is read as 0.05 and returned as 500.
        const QString tick =
            mdlLineReader::CommodityMaster().Get(row, refdata::CommodityCol::PriceStep);
        return {Units(vb::Val(tick)), 2};
    }
    // On these two exchanges the tick depends on the symbol, so an empty symbol box gives a step
    // of 0 without a lookup.
    if (x == n.RixFirst || x == n.RixSecond) {
        if (vb::Trim(c_.edtSymbol->text()).isEmpty()) {
            return {0, 2};
        }
        return {Units(mdlLineReader::GetTickSize(c_.edtSymbol->text(), x, type)), 2};
    }
    // The remaining products step by 0.05.
    return {500, 2};
}

// Anything but EQUITY, and equities on an exchange whose name starts with RIX in any letter case,
// step by the lot. Other equities step by the configured increment.
int32_t OrderTicketKeys::QuantityStep() const {
    const QString type = c_.cmbProduct->Text();
    if (type != QLatin1String("EQUITY") ||
        vb::Trim(c_.cmbexcode->Text()).toUpper().startsWith(QLatin1String("RIX"))) {
        return c_.lot();
    }
    return mdlMain::OrderEntryDefaults().WorkingIncrementQty;
}

void OrderTicketKeys::wire() {
    // Prices: arrows step by the tick; only numbers that fit 32 bits in 1/10000 are typed.
    for (QLineEdit* box : {c_.edtprice, c_.edtTriggerPrice}) {
        // Captured by value below, since the callbacks outlive this loop.
        const bool price = box == c_.edtprice;
        forms::NumberBoxRules rules;
        rules.kind = forms::NumberBoxRules::Kind::Price;
        rules.minusTyped = [price] { return price; };
        rules.negative = [this, price] {
            return price && c_.edtSymbol->text().contains(QLatin1String("-SPD"));
        };
        rules.enter = [this, price] {
            price ? FocusFirstEnabled({c_.cmbfilltype, c_.edtdqty})
                  : FocusFirstEnabled({c_.edtPercen, c_.edtInvestorID, c_.cmd_Order});
        };
        rules.step = [this](bool) {
            const auto [step, decimals] = PriceStep();
            forms::NumberBoxRules::Step s;
            s.step = step;
            s.decimals = decimals;
            return std::optional(s);
        };
        // Text that is not a number comes back empty; a number comes back as a formatted price,
        // with 1 passed to FormatPrice only for products of segment 1.
        rules.leave = [this](const QString& text) {
            if (!vb::IsNumeric(text)) {
                return QString();
            }
            return mdlGenericCodes::FormatPrice(
                text, mdlGenericCodes::GetMarketSegmentNo(c_.cmbProduct->Text()) == 1 ? 1 : 0);
        };
        forms::NumberBox::Wire(ticket_, box, std::move(rules));
    }
    ticket_.onGotFocus(c_.edtprice, [this] {
        ticket_.TakeLookAheadSymbol(false);
        ticket_.CommodityCaptions(QStringLiteral("P&rice"));
        c_.edtprice->selectAll();
    });
    ticket_.onGotFocus(c_.edtTriggerPrice, [this] {
        c_.edtTriggerPrice->selectAll();
        c_.lstInvID->hide();
    });

    // Quantities: arrows step by the lot or the increment; whole 32-bit numbers only.
    const auto quantitySteps = [this](bool) {
        forms::NumberBoxRules::Step s;
        s.step = QuantityStep();
        return std::optional(s);
    };
    forms::NumberBoxRules quantity;
    quantity.step = quantitySteps;
    quantity.enter = [this] { FocusFirstEnabled({c_.edtprice, c_.cmbfilltype}); };
    // Letters map by position, A being entry 0. With the shortcuts "0|3|1", B finds 3 and writes
    // 1000, while A finds "0", which means unassigned, and the result is false. An index outside
    // the table still returns true but leaves the quantity alone.
    quantity.letter = [this](QChar c) {
        const QStringList entries =
            mdlMain::OrderEntryDefaults().QuantityShortcuts.split(QLatin1Char('|'));
        const int letter = c.toUpper().unicode() - 'A';
        if (letter < 0 || letter >= entries.size() || entries[letter] == QLatin1String("0")) {
            return false;
        }
        const int index = entries[letter].toInt();
        if (index >= 0 && index < 7) {
            c_.edtQty->setText(QString::number(kShortcutQuantities[index]));
        }
        return true;
    };
    forms::NumberBox::Wire(ticket_, c_.edtQty, std::move(quantity));
    forms::NumberBoxRules disclosed;
    disclosed.step = quantitySteps;
    // Spelled out instead of using FocusFirstEnabled, because the short-sell box must also not be
    // hidden before it may take the keyboard.
    disclosed.enter = [this] {
        for (QWidget* w :
             {static_cast<QWidget*>(c_.edtTriggerPrice), static_cast<QWidget*>(c_.edtPercen),
              static_cast<QWidget*>(c_.edtInvestorID)}) {
            if (w->isEnabled()) {
                w->setFocus();
                return;
            }
        }
        if (!c_.chkShortSell->isHidden() && c_.chkShortSell->isEnabled()) {
            c_.chkShortSell->setFocus();
        } else if (c_.cmd_Order->isEnabled()) {
            c_.cmd_Order->setFocus();
        }
    };
    forms::NumberBox::Wire(ticket_, c_.edtdqty, std::move(disclosed));
    ticket_.onKeyPress(c_.edtPercen, [this](int16_t& key) {
        const QString text = c_.edtPercen->text();
        if (key >= '0' && key <= '9') {
            // Tests the number with the new digit added at the end: after 10, a 0 gives 100 and
            // passes, while a 1 gives 101 and is dropped by setting key to 0.
            const double value = vb::Val(text + QChar(key));
            if (value < 0 || value > 100) {
                key = 0;
            }
            return;
        }
        if (key == 8) {
            return;
        }
        if (key == ',' || key == '.') {
            // A comma is turned into a point, and a second point is dropped, so the text keeps one
            // decimal separator.
            key = text.contains(QLatin1Char('.')) ? 0 : '.';
            return;
        }
        if (key == 13) {
            FocusFirstEnabled({c_.edtInvestorID, c_.cmd_Order});
        }
        key = 0;
    });
    ticket_.onGotFocus(c_.edtQty, [this] { QuantityPresets(); });
    // A change while the box has the keyboard is the dealer's; any other is an opener's.
    QObject::connect(c_.edtQty, &QLineEdit::textChanged, c_.edtQty,
                     [this] { quantityTyped_ = !presetting_ && c_.edtQty->hasFocus(); });
}

// The quantity a new order starts with, on the first focus after an opening.
void OrderTicketKeys::QuantityPresets() {
    ticket_.TakeLookAheadSymbol(false);
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    const QString type = c_.cmbProduct->Text();
    // In these modes the box already belongs to an existing order, so the first-focus preset below
    // must not replace its quantity.
    const bool modifying = In(c.Mode, {"ORDBOOK", "INVORDBOOK", "INVORDBOOKRET"});
    const int edition = session::Session().Edition;
    const auto lots = [&] {
        // Multiplied in 64 bits so that a large product reaches CLng intact and is range-checked
        // there; a lot of 50 with 2 lots gives 100.
        return QString::number(vb::CLng(static_cast<double>(int64_t{c_.lot()} * d.DerivativeLots)));
    };
    // A click back into the box after another field keeps a quantity the dealer typed.
    const bool typed = quantityTyped_ && !vb::Trim(c_.edtQty->text()).isEmpty();
    // The box has the keyboard here, so without this flag the textChanged handler would take the
    // writes below for typing. The flag returns to its old value on leaving the method, even by an
    // exception. typed is read beforehand because the first write resets quantityTyped_.
    const QScopedValueRollback<bool> presetting(presetting_, true);
    // Lets the block run once for as long as the flag stays set, so later focuses skip it.
    if (!ticket_.EditQtyFlag) {
        ticket_.EditQtyFlag = true;
        if (!modifying) {
            if (type.startsWith(QLatin1String("FUT")) || type.startsWith(QLatin1String("OPT"))) {
                c_.edtQty->setText(lots());
            } else if (!c_.edtSymbol->text().isEmpty()) {
                const bool equity = type == QLatin1String("EQUITY");
                // With retention on, an equity order starts with the last quantity if that is
                // above 0, otherwise with the working default. With it off, Ulvan leaves the box
                // as it is.
                if (d.RetainEquityQty == 1) {
                    c_.edtQty->setText(equity ? QString::number(c.RetainedEquityQty > 0
                                                                    ? c.RetainedEquityQty
                                                                    : d.WorkingEquityQty)
                                              : lots());
                } else if (edition != Edition::Ulvan) {
                    c_.edtQty->setText(equity ? QString::number(d.WorkingEquityQty) : lots());
                }
            }
        }
    }
    ticket_.CommodityCaptions(QStringLiteral("Price"));
    // For these two editions this second stage runs on later focuses too and can replace what the
    // block above wrote.
    if ((edition == Edition::Mbrtl || edition == Edition::Ulvan) &&
        !In(c.Mode, {"ORDBOOK", "INVORDBOOK"})) {
        if (c.Mode == QLatin1String("MARKETDEPTH_ORDERENTRY")) {
            // A hand-over that works once: the flag is cleared on use, so a later focus does not
            // write the depth quantity again.
            if (c.DepthQuantityPending) {
                c.DepthQuantityPending = false;
                c_.edtQty->setText(QString::number(c.DepthQuantity));
            }
        } else if (!typed) {
            if (d.RetainEquityQty == 1) {
                c_.edtQty->setText(QString::number(c.RetainedEquityQty > 0 ? c.RetainedEquityQty
                                                                           : d.WorkingEquityQty));
            } else {
                // EntryQuantity fills in only where the box holds nothing above 0 or still shows
                // EquityOrderQty. With EntryQuantity "250", a box at 0 becomes 250, while a
                // different positive number stays.
                const double value = vb::Val(c_.edtQty->text());
                if ((!(value > 0) || value == d.EquityOrderQty) &&
                    !vb::Trim(c.EntryQuantity).isEmpty()) {
                    c_.edtQty->setText(c.EntryQuantity);
                }
            }
        }
    }
    c_.edtQty->selectAll();
}

}  // namespace entry
