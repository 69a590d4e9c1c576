// The keys of the price and quantity boxes: stepping with the arrows (prices in 1/10000), the
// character filters and the 32-bit guards, the quantity presets and the letter shortcuts.

#include <cmath>

#include "core/forms/NumberBox.h"
#include "core/forms/WindowTools.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/frmEQOrderEntry.h"
#include "shell/modules/OrderEntry.h"

using session::Edition;

namespace {

using forms::FocusFirstEnabled;

// The letter shortcuts index this table, and the range test in WireKeys repeats its length of
// seven, so the two must change together.
constexpr int32_t kShortcutQuantities[] = {0, 10, 100, 1000, 10000, 100000, 1000000};

bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}

// Rounds to the nearest unit, since a decimal price held as a double can land just under the whole
// number and truncation would lose a unit; 0.05 becomes 500.
int64_t Units(double value) {
    return std::llround(value * 10000);
}

}  // namespace

// The price step of the instrument in 1/10000, and the decimals it is shown with.
std::pair<int64_t, int> frmEQOrderEntry::PriceStep() const {
    const QString type = cmbProduct_->Text();
    const QString x = cmbexcode_->Text();
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    if (In(type, {"FUTCUR", "FUTIRD", "OPTCUR"})) {
        // 25 units are 0.0025, which needs all four decimals to be shown.
        return {25, 4};
    }
    if (type == QLatin1String("FUTCOM")) {
        const int32_t row = mdlLineReader::GetCommodityIndex(
            edtSymbol_->text(), mdlGenericCodes::GetExchangeCodeByDisplayName(x));
        // A symbol the commodity master does not hold gives a negative row, so a zero step is
        // returned before that row can be used for a lookup.
        if (row < 0) {
            return {0, 2};
        }
        const QString tick =
            mdlLineReader::CommodityMaster().Get(row, refdata::CommodityCol::PriceStep);
        // The master keeps the tick as text in price terms; "0.5" becomes 5000 units.
        return {Units(vb::Val(tick)), 2};
    }
    if (x == n.RixFirst || x == n.RixSecond) {
        // Without a symbol there is no tick size to look up, and the step is zero.
        if (vb::Trim(edtSymbol_->text()).isEmpty()) {
            return {0, 2};
        }
        return {Units(mdlLineReader::GetTickSize(edtSymbol_->text(), x, type)), 2};
    }
    // Everything else steps by 500 units, that is 0.05.
    return {500, 2};
}

int32_t frmEQOrderEntry::QuantityStep() {
    const QString type = cmbProduct_->Text();
    // Only equity outside the RIX exchanges uses the configured increment; all else moves by whole
    // lots. The exchange name is trimmed and upper-cased first, while the product must match
    // exactly.
    if (type != QLatin1String("EQUITY") ||
        vb::Trim(cmbexcode_->Text()).toUpper().startsWith(QLatin1String("RIX"))) {
        return GetLot();
    }
    return mdlMain::OrderEntryDefaults().WorkingIncrementQty;
}

void frmEQOrderEntry::WireKeys() {
    // Prices: arrows step by the tick; only numbers that fit 32 bits in 1/10000 are typed.
    for (QLineEdit* box : {edtprice_, edtTriggerPrice_}) {
        // Captured by value in the rules below, because they run long after this loop variable is
        // gone.
        const bool price = box == edtprice_;
        forms::NumberBoxRules rules;
        rules.kind = forms::NumberBoxRules::Kind::Price;
        rules.minusTyped = [price] { return price; };
        // The symbol is read when the rule is asked, not when it is wired, so a change to or from
        // a "-SPD" symbol takes effect at once. The trigger price box answers false whatever the
        // symbol.
        rules.negative = [this, price] {
            return price && edtSymbol_->text().contains(QLatin1String("-SPD"));
        };
        rules.enter = [this, price] {
            price ? FocusFirstEnabled({cmbfilltype_, edtdqty_})
                  : FocusFirstEnabled({edtPercen_, edtInvestorID_, cmd_Order_});
        };
        // The direction argument is ignored: the step has the same size both ways. It is worked
        // out afresh on each call because product, exchange and symbol may have changed.
        rules.step = [this](bool) {
            const auto [step, decimals] = PriceStep();
            forms::NumberBoxRules::Step s;
            s.step = step;
            s.decimals = decimals;
            return std::optional(s);
        };
        // Text that is not a number empties the box; a number is rewritten by FormatPrice, with 1
        // as its last argument for market segment 1 and 0 for the others.
        rules.leave = [this](const QString& text) {
            if (!vb::IsNumeric(text)) {
                return QString();
            }
            return mdlGenericCodes::FormatPrice(
                text, mdlGenericCodes::GetMarketSegmentNo(cmbProduct_->Text()) == 1 ? 1 : 0);
        };
        forms::NumberBox::Wire(*this, box, std::move(rules));
    }
    onGotFocus(edtprice_, [this] {
        TakeLookAheadSymbol(false);
        CommodityCaptions(QStringLiteral("P&rice"));
        edtprice_->selectAll();
    });
    onGotFocus(edtTriggerPrice_, [this] {
        edtTriggerPrice_->selectAll();
        lstInvID_->hide();
    });

    // Quantities: arrows step by the lot or the increment; whole 32-bit numbers only.
    const auto quantitySteps = [this](bool) {
        forms::NumberBoxRules::Step s;
        s.step = QuantityStep();
        return std::optional(s);
    };
    forms::NumberBoxRules quantity;
    quantity.step = quantitySteps;
    quantity.enter = [this] { FocusFirstEnabled({edtprice_, cmbfilltype_}); };
    // The setting is a list split at "|", with one entry per letter from A, each an index into
    // kShortcutQuantities. With "0|3|4", B picks entry 3 and sets 1000, while A returns false
    // because its entry is "0", as does D, which lies past the end.
    quantity.letter = [this](QChar c) {
        const QStringList entries =
            mdlMain::OrderEntryDefaults().QuantityShortcuts.split(QLatin1Char('|'));
        const int letter = c.toUpper().unicode() - 'A';
        if (letter < 0 || letter >= entries.size() || entries[letter] == QLatin1String("0")) {
            return false;
        }
        const int index = entries[letter].toInt();
        // An index outside the table leaves the quantity as it was, yet the letter still counts as
        // handled.
        if (index >= 0 && index < 7) {
            edtQty_->setText(QString::number(kShortcutQuantities[index]));
        }
        return true;
    };
    forms::NumberBox::Wire(*this, edtQty_, std::move(quantity));
    // Shares the quantity's step rule but has no letter rule, so the shortcuts fill only the order
    // quantity.
    forms::NumberBoxRules disclosed;
    disclosed.step = quantitySteps;
    disclosed.enter = [this] {
        for (QWidget* w :
             {static_cast<QWidget*>(edtTriggerPrice_), static_cast<QWidget*>(edtPercen_),
              static_cast<QWidget*>(edtInvestorID_)}) {
            if (w->isEnabled()) {
                w->setFocus();
                return;
            }
        }
        // Reached only when the three boxes above are all disabled. A hidden short-sell box is
        // passed over in favour of the order button.
        if (!chkShortSell_->isHidden() && chkShortSell_->isEnabled()) {
            chkShortSell_->setFocus();
        } else if (cmd_Order_->isEnabled()) {
            cmd_Order_->setFocus();
        }
    };
    forms::NumberBox::Wire(*this, edtdqty_, std::move(disclosed));
    onKeyPress(edtPercen_, [this](int16_t& key) {
        const QString text = edtPercen_->text();
        if (key >= '0' && key <= '9') {
            // The digit is judged as if added at the end of the text: "10" with "0" gives 100 and
            // is kept, "10" with "1" gives 101 and is refused by clearing the key.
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
            // A comma is turned into a point, and a second separator is dropped.
            key = text.contains(QLatin1Char('.')) ? 0 : '.';
            return;
        }
        if (key == 13) {
            FocusFirstEnabled({edtInvestorID_, cmd_Order_});
        }
        // Enter also falls through to here after moving the focus, so neither it nor any other
        // unlisted key reaches the box.
        key = 0;
    });
    onGotFocus(edtQty_, [this] { QuantityPresets(); });
}

// The quantity a new order starts with, on the first focus after an opening.
void frmEQOrderEntry::QuantityPresets() {
    // Runs before the product and symbol are read below, so that the presets work from what it
    // leaves in the boxes.
    TakeLookAheadSymbol(false);
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    const QString type = cmbProduct_->Text();
    const bool modifying = In(c.Mode, {"ORDBOOK", "INVORDBOOK", "INVORDBOOKRET"});
    const int edition = session::Session().Edition;
    const auto lots = [&] {
        // The lot is widened to 64 bits so that the product cannot wrap at 32 bits before CLng
        // converts it; a lot of 50 with 2 lots gives "100".
        return QString::number(vb::CLng(static_cast<double>(int64_t{GetLot()} * d.DerivativeLots)));
    };
    if (!EditQtyFlag) {
        // Set before the mode is looked at, so a first focus during a modification uses up the
        // preset too, without touching the order's quantity.
        EditQtyFlag = true;
        if (!modifying) {
            if (type.startsWith(QLatin1String("FUT")) || type.startsWith(QLatin1String("OPT"))) {
                edtQty_->setText(lots());
            } else if (!edtSymbol_->text().isEmpty()) {
                const bool equity = type == QLatin1String("EQUITY");
                // With retention on, equity takes the last retained quantity, or the working
                // default while none above zero is held. With it off, the Ulvan edition leaves the
                // box alone here.
                if (d.RetainEquityQty == 1) {
                    edtQty_->setText(equity ? QString::number(c.RetainedEquityQty > 0
                                                                  ? c.RetainedEquityQty
                                                                  : d.WorkingEquityQty)
                                            : lots());
                } else if (edition != Edition::Ulvan) {
                    edtQty_->setText(equity ? QString::number(d.WorkingEquityQty) : lots());
                }
            }
        }
    }
    CommodityCaptions(QStringLiteral("Price"));
    // Unlike the preset above, this part runs on every focus in these two editions and may replace
    // what the preset has just set.
    if ((edition == Edition::Mbrtl || edition == Edition::Ulvan) &&
        !In(c.Mode, {"ORDBOOK", "INVORDBOOK"})) {
        if (c.Mode == QLatin1String("MARKETDEPTH_ORDERENTRY")) {
            if (c.DepthQuantityPending) {
                // The depth quantity is used once; clearing the mark lets a quantity typed
                // afterwards survive the next focus.
                c.DepthQuantityPending = false;
                edtQty_->setText(QString::number(c.DepthQuantity));
            }
        } else if (d.RetainEquityQty == 1) {
            edtQty_->setText(QString::number(c.RetainedEquityQty > 0 ? c.RetainedEquityQty
                                                                     : d.WorkingEquityQty));
        } else {
            const double value = vb::Val(edtQty_->text());
            // Only an empty, non-positive or still default quantity gives way to the entry
            // quantity. With a default of 1 and an entry quantity of 25, "1" becomes "25" but "7"
            // stays.
            if ((!(value > 0) || value == d.EquityOrderQty) &&
                !vb::Trim(c.EntryQuantity).isEmpty()) {
                edtQty_->setText(c.EntryQuantity);
            }
        }
    }
    // Comes last because setting the text drops the selection, and the next digit typed should
    // replace the whole quantity.
    edtQty_->selectAll();
}
