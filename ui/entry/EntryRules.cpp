/*
 * Works on texts and numbers alone and keeps no state between calls; only the captions and the
 * symbol list keys look outside, at the commodity master and the market display names. Typed text
 * is read with vb::Val, so an empty box counts as 0. Prices are tested as whole 1/10000 units,
 * because most decimal ticks have no exact binary form. In the step, filter and caption rules an
 * empty optional tells the caller to leave its box or caption as it is.
 */
#include "entry/EntryRules.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"

namespace entry {
namespace {

// Indexed by the digit stored in a shortcut text. NormaliseShortcuts accepts the digits 0 to 6, so
// a longer or shorter table needs the same change there.
constexpr std::array<int32_t, 7> kShortcutQuantities = {0, 10, 100, 1000, 10000, 100000, 1000000};
constexpr int kShortcutKeys = 26;

// Half to even, as the order records round.
int64_t RoundEven(double value) {
    // nearbyint follows the floating-point rounding mode, by default half to even: 2.5 gives 2 and
    // 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(value));
}

QString Formatted(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

}  // namespace

// With a step of 0.05, 500 units, a value of 100.05 is 1000500 units and leaves 0, so it is a
// multiple; 100.03 is 1000300 units and leaves 300.
bool IsMultipleOfStep(double value, double step) {
    const int64_t stepUnits = RoundEven(step * 10000.0);
    // Also keeps the remainder below from dividing by zero: a step of 0.00004 rounds to 0 units.
    if (stepUnits <= 0) {
        return true;
    }
    return RoundEven(value * 10000.0) % stepUnits == 0;
}

std::optional<int32_t> PriceInTenThousandths(double price) {
    const double units = std::nearbyint(price * 10000.0);
    // Tested while still a double, since converting a double outside the range to int32_t is
    // undefined. The two limits themselves are refused too, so the largest price that passes is
    // 214748.3646.
    if (!std::isfinite(units) || units >= std::numeric_limits<int32_t>::max() ||
        units <= std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(units);
}

PriceStep PriceStepFor(const QString& product, bool rixMarket, double rixTick) {
    // Tested before the market, so these two products keep their own step on a Rix market as well.
    if (product == QLatin1String("FUTCUR") || product == QLatin1String("FUTIRD")) {
        return {0.0025, 4};
    }
    if (rixMarket) {
        return {rixTick, 2};
    }
    return {0.05, 2};
}

// Up adds one step to whatever is there, so an empty box becomes 0.05 at the default step. Down
// from a positive price stops at zero: 0.03 gives "0". From zero or below only a spread goes on, 0
// becoming -0.05.
std::optional<QString> StepPrice(const QString& text, int direction, const PriceStep& step,
                                 bool spread) {
    const double p = vb::Val(text);
    if (direction > 0) {
        return Formatted(p + step.step, step.decimals);
    }
    if (p > 0) {
        const double next = p - step.step;
        return next < 0 ? QStringLiteral("0") : Formatted(next, step.decimals);
    }
    if (!spread) {
        return std::nullopt;
    }
    // A spread's price may be negative; its step ignores a Rix tick.
    const double spreadStep = step.decimals == 4 ? 0.0025 : 0.05;
    return Formatted(p - spreadStep, step.decimals);
}

// With a step of 50, a box holding 120 goes up to 170 or down to 70; 30 goes down to 0, and at 0
// Down does nothing.
std::optional<QString> StepQuantity(const QString& text, int direction, int64_t step) {
    const int64_t q = RoundEven(vb::Val(text));
    if (direction > 0) {
        return QString::number(q + step);
    }
    if (q <= 0) {
        return std::nullopt;
    }
    return QString::number(std::max<int64_t>(0, q - step));
}

QString SymbolListKey(const QString& exchange, const QString& product) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const auto in = [&product](std::initializer_list<const char*> list) {
        for (const char* p : list) {
            if (product == QLatin1String(p)) {
                return true;
            }
        }
        return false;
    };
    if (exchange == n.BseEquity) {
        return product == QLatin1String("EQUITY") ? QStringLiteral("BSEEQUITY") : QString();
    }
    if (exchange == n.RixFirst) {
        return product == QLatin1String("EQUITY") ? QStringLiteral("BwEQUITY") : QString();
    }
    if (exchange == n.RixSecond) {
        return product == QLatin1String("EQUITY") ? QStringLiteral("RixEQUITY") : QString();
    }
    if (exchange == n.NseEquity || exchange == n.NseFo || exchange == n.NseCurrency) {
        if (product == QLatin1String("EQUITY")) {
            return QStringLiteral("NSEEQUITY");
        }
        // For the three NSE names the product alone picks the list. OPTCUR shares the list of the
        // futures, while OPTSTK and OPTIDX have the options list.
        if (in({"FUTSTK", "FUTIDX", "FUTCUR", "FUTIRD", "OPTCUR"})) {
            return QStringLiteral("NSEFUTURE");
        }
        return in({"OPTSTK", "OPTIDX"}) ? QStringLiteral("NSEOPTIONS") : QString();
    }
    if (exchange == n.Mcx) {
        return in({"FUTCUR", "OPTCUR"}) ? QStringLiteral("MCXFUTURE") : QString();
    }
    if (exchange == n.Ncd) {
        return product == QLatin1String("FUTCOM") ? QStringLiteral("NCDCOMM") : QString();
    }
    if (exchange == n.Mcd) {
        return product == QLatin1String("FUTCOM") ? QStringLiteral("MCDCOMM") : QString();
    }
    return {};
}

std::optional<EntryCaptions> CommodityCaptions(const QString& product, const QString& symbol,
                                               const QString& exchange,
                                               const QString& priceCaption) {
    if (product != QLatin1String("FUTCOM")) {
        return EntryCaptions{QStringLiteral("Qty"), QStringLiteral("Price")};
    }
    const int32_t row = mdlLineReader::GetCommodityIndex(
        symbol, mdlGenericCodes::GetExchangeCodeByDisplayName(exchange));
    if (row < 0) {
        return std::nullopt;
    }
    const refdata::CommodityTable& master = mdlLineReader::CommodityMaster();
    return EntryCaptions{QStringLiteral("Lot (") +
                             master.Get(row, refdata::CommodityCol::QuantityUnit) +
                             QLatin1Char(')'),
                         priceCaption + QStringLiteral(" (") +
                             master.Get(row, refdata::CommodityCol::PriceUnit) + QLatin1Char(')')};
}

std::optional<QChar> FilterPriceChar(const QString& text, QChar typed, bool spread) {
    // Character 8 is Backspace; dropping it would leave the dealer unable to correct the box.
    if (typed == QChar(8)) {
        return typed;
    }
    // A comma counts as the decimal point, so 12,5 becomes 12.5; a second point, typed either way,
    // is dropped.
    if (typed == QLatin1Char(',') || typed == QLatin1Char('.')) {
        if (text.contains(QLatin1Char('.'))) {
            return std::nullopt;
        }
        return QLatin1Char('.');
    }
    if (typed == QLatin1Char('-')) {
        if (spread && !text.contains(QLatin1Char('-'))) {
            return typed;
        }
        return std::nullopt;
    }
    if (typed.isDigit()) {
        if (spread) {
            return typed;
        }
        // The digit is tried at the end of the text and kept while the price in 1/10000 still fits
        // a Long: 21474 takes an 8, giving 2147480000 units, but not a 9.
        const double next = vb::Val(text + typed);
        if (next >= 0 && vb::FitsLong(next * 10000.0)) {
            return typed;
        }
    }
    return std::nullopt;
}

int32_t ShortcutQuantity(int index) {
    if (index < 0 || index >= static_cast<int>(kShortcutQuantities.size())) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    return kShortcutQuantities[static_cast<size_t>(index)];
}

std::optional<int32_t> ShortcutForLetter(const QString& shortcuts, QChar letter) {
    // Both a and A give 0, and Z gives 25. A character before A gives a negative key, which raises
    // the same error as a key past the end of the text.
    const int key = letter.toUpper().unicode() - 'A';
    const QStringList values = shortcuts.split(QLatin1Char('|'));
    if (key < 0 || key >= values.size()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    const QString value = values[key].trimmed();
    // Settled before the table is read, so that an unbound letter gives nothing instead of a
    // quantity of 0. A stored 3 goes on to the table and gives 1000.
    if (value == QLatin1String("0")) {
        return std::nullopt;
    }
    return ShortcutQuantity(vb::CInt(value));
}

QString NormaliseShortcuts(const QString& shortcuts) {
    const QStringList values = shortcuts.split(QLatin1Char('|'));
    QString line;
    for (int key = 0; key < kShortcutKeys; ++key) {
        const QString value = key < values.size() ? values[key].trimmed() : QString();
        // Only a single digit from 0 to 6 is kept; "7", "12" or a blank becomes "0". The text
        // "3|9" comes out as "3|0|" followed by 24 more zeros, each with its separator.
        const bool digit =
            value.size() == 1 && value[0] >= QLatin1Char('0') && value[0] <= QLatin1Char('6');
        line += (digit ? value : QStringLiteral("0")) + QLatin1Char('|');
    }
    return line;
}

}  // namespace entry
