// The keys of the price and quantity boxes: stepping with the arrows (prices in 1/10000), the
// character filters and the 32-bit guards, the quantity presets and the letter shortcuts.

#include <cmath>

#include "core/modules/OrderEntry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "entry/frmEQOrderEntry.h"

namespace {

constexpr int32_t kShortcutQuantities[] = {0, 10, 100, 1000, 10000, 100000, 1000000};

bool In(const QString& text, std::initializer_list<const char*> values) {
    for (const char* v : values) {
        if (text == QLatin1String(v)) {
            return true;
        }
    }
    return false;
}

int64_t Units(double value) {
    return std::llround(value * 10000);
}

QString Formatted(int64_t units, int decimals) {
    return QString::number(static_cast<double>(units) / 10000.0, 'f', decimals);
}

void FocusFirstEnabled(std::initializer_list<QWidget*> candidates) {
    for (QWidget* w : candidates) {
        if (w->isEnabled()) {
            w->setFocus();
            return;
        }
    }
}

}  // namespace

namespace entry {

int64_t StepPrice(int64_t units, int64_t step, bool up) {
    if (step <= 0) {
        return units;
    }
    if (up) {
        const int64_t next = units + step;
        const int64_t rest = ((next % step) + step) % step;
        return rest == 0 ? next : next + (step - rest);
    }
    const int64_t next = units - step;
    const int64_t rest = ((next % step) + step) % step;
    return next - rest;
}

}  // namespace entry

// The price step of the instrument in 1/10000, and the decimals it is shown with.
std::pair<int64_t, int> frmEQOrderEntry::PriceStep() const {
    const QString type = cmbProduct_->Text();
    const QString x = cmbexcode_->Text();
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    if (In(type, {"FUTCUR", "FUTIRD", "OPTCUR"})) {
        return {25, 4};
    }
    if (type == QLatin1String("FUTCOM")) {
        const int32_t row = mdlLineReader::GetCommodityIndex(
            edtSymbol_->text(), mdlGenericCodes::GetExchangeCodeByDisplayName(x));
        if (row < 0) {
            return {0, 2};
        }
        const QString tick =
            mdlLineReader::CommodityMaster().Get(row, refdata::CommodityCol::PriceStep);
        return {Units(vb::Val(tick)), 2};
    }
    if (x == n.RixFirst || x == n.RixSecond) {
        if (vb::Trim(edtSymbol_->text()).isEmpty()) {
            return {0, 2};
        }
        return {Units(mdlLineReader::GetTickSize(edtSymbol_->text(), x, type)), 2};
    }
    return {500, 2};
}

int32_t frmEQOrderEntry::QuantityStep() {
    const QString type = cmbProduct_->Text();
    if (type != QLatin1String("EQUITY") ||
        vb::Trim(cmbexcode_->Text()).toUpper().startsWith(QLatin1String("RIX"))) {
        return GetLot();
    }
    return mdlMain::OrderEntryDefaults().WorkingIncrementQty;
}

void frmEQOrderEntry::WireKeys() {
    // Prices: arrows step by the tick; only numbers that fit 32 bits in 1/10000 stay.
    for (QLineEdit* box : {edtprice_, edtTriggerPrice_}) {
        onKeyDown(box, [this, box](int16_t& key, int16_t) {
            if (key != 38 && key != 40) {
                return;
            }
            const auto [step, decimals] = PriceStep();
            const double value = vb::Val(box->text());
            if (key == 40) {
                if (!(value > 0)) {
                    return;
                }
                const int64_t next = entry::StepPrice(Units(value), step, false);
                box->setText(next < 0 ? QStringLiteral("0") : Formatted(next, decimals));
            } else {
                const int64_t next = entry::StepPrice(Units(value), step, true);
                box->setText(Formatted(next, decimals));
            }
        });
        connect(box, &QLineEdit::textChanged, this, [box](const QString& text) {
            if (text.isEmpty()) {
                return;
            }
            if (!vb::IsNumeric(text) || !vb::FitsLong(std::nearbyint(vb::Val(text) * 10000))) {
                box->clear();
            }
        });
        onLostFocus(box, [this, box] {
            if (vb::IsNumeric(box->text())) {
                box->setText(mdlGenericCodes::FormatPrice(
                    box->text(),
                    mdlGenericCodes::GetMarketSegmentNo(cmbProduct_->Text()) == 1 ? 1 : 0));
            } else {
                box->clear();
            }
        });
        const bool price = box == edtprice_;
        onKeyPress(box, [this, box, price](int16_t& key) {
            const QString text = box->text();
            if (key >= '0' && key <= '9') {
                const double value = vb::Val(text + QChar(key));
                const bool spread = price && edtSymbol_->text().contains(QLatin1String("-SPD"));
                if ((!spread && value < 0) ||
                    !frmEQOrderEntry::HandleDatatypeOverflow(value * 10000)) {
                    key = 0;
                }
                return;
            }
            if (key == 8) {
                return;
            }
            if (key == 13) {
                price ? FocusFirstEnabled({cmbfilltype_, edtdqty_})
                      : FocusFirstEnabled({edtPercen_, edtInvestorID_, cmd_Order_});
                return;
            }
            if (key == ',' || key == '.') {
                key = text.contains(QLatin1Char('.')) ? 0 : '.';
                return;
            }
            if (key == '-' && price && !text.contains(QLatin1Char('-'))) {
                return;
            }
            key = 0;
        });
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
    for (QLineEdit* box : {edtQty_, edtdqty_}) {
        onKeyDown(box, [this, box](int16_t& key, int16_t) {
            if (key != 38 && key != 40) {
                return;
            }
            const int64_t step = QuantityStep();
            const int64_t value = std::llround(vb::Val(box->text()));
            if (key == 40) {
                if (value < 0) {
                    return;
                }
                box->setText(QString::number(std::max<int64_t>(value - step, 0)));
            } else {
                box->setText(QString::number(value + step));
            }
        });
        connect(box, &QLineEdit::textChanged, this, [box](const QString& text) {
            if (text.isEmpty()) {
                return;
            }
            if (!vb::IsNumeric(text) || !vb::FitsLong(std::nearbyint(vb::Val(text)))) {
                box->clear();
            }
        });
    }
    onKeyPress(edtQty_, [this](int16_t& key) {
        if ((key >= '0' && key <= '9') || key == 8) {
            return;
        }
        if (key == 13) {
            FocusFirstEnabled({edtprice_, cmbfilltype_});
            return;
        }
        const QChar c = QChar(key).toUpper();
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            const QStringList entries =
                mdlMain::OrderEntryDefaults().QuantityShortcuts.split(QLatin1Char('|'));
            const int letter = c.unicode() - 'A';
            if (letter < entries.size() && entries[letter] != QLatin1String("0")) {
                const int index = entries[letter].toInt();
                if (index >= 0 && index < 7) {
                    edtQty_->setText(QString::number(kShortcutQuantities[index]));
                }
            }
            edtQty_->end(false);
        }
        key = 0;
    });
    onKeyPress(edtdqty_, [this](int16_t& key) {
        if ((key >= '0' && key <= '9') || key == 8) {
            return;
        }
        if (key == 13) {
            for (QWidget* w :
                 {static_cast<QWidget*>(edtTriggerPrice_), static_cast<QWidget*>(edtPercen_),
                  static_cast<QWidget*>(edtInvestorID_)}) {
                if (w->isEnabled()) {
                    w->setFocus();
                    return;
                }
            }
            if (!chkShortSell_->isHidden() && chkShortSell_->isEnabled()) {
                chkShortSell_->setFocus();
            } else if (cmd_Order_->isEnabled()) {
                cmd_Order_->setFocus();
            }
            return;
        }
        key = 0;
    });
    onKeyPress(edtPercen_, [this](int16_t& key) {
        const QString text = edtPercen_->text();
        if (key >= '0' && key <= '9') {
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
            key = text.contains(QLatin1Char('.')) ? 0 : '.';
            return;
        }
        if (key == 13) {
            FocusFirstEnabled({edtInvestorID_, cmd_Order_});
        }
        key = 0;
    });
    onGotFocus(edtQty_, [this] { QuantityPresets(); });
}

// The quantity a new order starts with, on the first focus after an opening.
void frmEQOrderEntry::QuantityPresets() {
    TakeLookAheadSymbol(false);
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
    const QString type = cmbProduct_->Text();
    const bool modifying = In(c.Mode, {"ORDBOOK", "INVORDBOOK", "INVORDBOOKRET"});
    const int edition = session::Session().Edition;
    const auto lots = [&] {
        return QString::number(vb::CLng(static_cast<double>(int64_t{GetLot()} * d.DerivativeLots)));
    };
    if (!EditQtyFlag) {
        EditQtyFlag = true;
        if (!modifying) {
            if (type.startsWith(QLatin1String("FUT")) || type.startsWith(QLatin1String("OPT"))) {
                edtQty_->setText(lots());
            } else if (!edtSymbol_->text().isEmpty()) {
                const bool equity = type == QLatin1String("EQUITY");
                if (d.RetainEquityQty == 1) {
                    edtQty_->setText(equity ? QString::number(c.RetainedEquityQty > 0
                                                                  ? c.RetainedEquityQty
                                                                  : d.WorkingEquityQty)
                                            : lots());
                } else if (edition != 4) {
                    edtQty_->setText(equity ? QString::number(d.WorkingEquityQty) : lots());
                }
            }
        }
    }
    CommodityCaptions(QStringLiteral("Price"));
    if ((edition == 3 || edition == 4) && !In(c.Mode, {"ORDBOOK", "INVORDBOOK"})) {
        if (c.Mode == QLatin1String("MARKETDEPTH_ORDERENTRY")) {
            if (c.DepthQuantityPending) {
                c.DepthQuantityPending = false;
                edtQty_->setText(QString::number(c.DepthQuantity));
            }
        } else if (d.RetainEquityQty == 1) {
            edtQty_->setText(QString::number(c.RetainedEquityQty > 0 ? c.RetainedEquityQty
                                                                     : d.WorkingEquityQty));
        } else {
            const double value = vb::Val(edtQty_->text());
            if ((!(value > 0) || value == d.EquityOrderQty) &&
                !vb::Trim(c.EntryQuantity).isEmpty()) {
                edtQty_->setText(c.EntryQuantity);
            }
        }
    }
    edtQty_->selectAll();
}
