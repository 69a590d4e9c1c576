#pragma once
// The rules of the entry windows that need no window: the lot and tick test in 1/10000 of the
// unit, the price and quantity steps of the arrow keys, the numeric box filters and the
// quantity shortcuts.

#include <QString>

#include <cstdint>
#include <optional>

namespace entry {

// Value and step in 1/10000, rounded half to even; false only when the step is not 0 and the
// value is not a multiple of it. A step below 1/10000 (or 0) turns the test off.
bool IsMultipleOfStep(double value, double step);

// The price in 1/10000 as the order record carries it; nothing when it does not fit 32 bits.
std::optional<int32_t> PriceInTenThousandths(double price);

// The price arrow keys of a product: the step, and the digits shown.
struct PriceStep {
    double step = 0.05;
    int decimals = 2;
};
PriceStep PriceStepFor(const QString& product, bool rixMarket, double rixTick);
// The text after Up (+1) or Down (-1); nothing when the key does nothing. A spread may go
// below 0.
std::optional<QString> StepPrice(const QString& text, int direction, const PriceStep& step,
                                 bool spread);
// The quantity after Up or Down by `step`; nothing when the key does nothing.
std::optional<QString> StepQuantity(const QString& text, int direction, int64_t step);

// What a typed character does to a price box holding `text`: the character kept (possibly
// replaced), or nothing when it is dropped.
std::optional<QChar> FilterPriceChar(const QString& text, QChar typed, bool spread);

// The market key of the symbol look-ahead list for an exchange display name and a product;
// empty when the pair has no list.
QString SymbolListKey(const QString& exchange, const QString& product);
// The quantity and price captions of an entry window for its product and symbol: "Qty" and
// "Price" for every product but FUTCOM; for a FUTCOM contract of the commodity master its lot
// and price units; nothing when the contract is not there (the captions stay).
struct EntryCaptions {
    QString qty;
    QString price;
};
std::optional<EntryCaptions> CommodityCaptions(const QString& product, const QString& symbol,
                                               const QString& exchange,
                                               const QString& priceCaption);
// The fixed table of shortcut quantities, index 0 (none) to 6.
int32_t ShortcutQuantity(int index);
// The quantity a letter gives from the shortcut text ("3|0|...|"): nothing when the letter is
// unbound. A text with fewer than 26 values, or a value outside 0 to 6, throws a VB error.
std::optional<int32_t> ShortcutForLetter(const QString& shortcuts, QChar letter);

// The 26 values of a shortcut text, "0" for any missing, each followed by "|".
QString NormaliseShortcuts(const QString& shortcuts);

}  // namespace entry
