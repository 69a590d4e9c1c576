#pragma once
// What the IPO watch and the IPO depth windows share: the hand-over of an issue to the
// application window, the issue's unique symbol, the issue texts both windows show, and the
// services they reach (ScripMaster's queue, the bus).

#include <QString>

#include <cstdint>
#include <memory>

#include "core/refdata/FundIpoRecords.h"

namespace ipo {

// "7-" and the trimmed instrument number: the issue's key at the instrument master.
QString UniqueSymbolOf(const CIPO& issue);
// The 1-based position in the display list of the first issue whose unique symbol is `unique`
// (trimmed); 0 when none.
int16_t PositionOfUnique(const QString& unique);
// The issue at a 1-based position of the display list; an empty record outside it.
std::shared_ptr<const CIPO> DisplayIssue(int32_t position);

// The shortest decimal text of a number ("95", "95.5").
QString Plain(double value);
// "<floor> TO <cap>" for a book-building issue, else the floor price.
QString IssuePriceText(const CIPO& issue);
// The retail discount label: "V" the value, "P" the value and "%", "N" "NA"; empty for any
// other kind (the label then keeps its text). `formatted` writes the value as ######0.00.
QString DiscountText(const CIPO& issue, bool formatted, bool& known);

// Hands the issue at a 1-based position of the display list to the application window, the one
// road of every opener: the watch keeps the position as its UniqIPO, the window takes the issue
// (its name and excluded categories for the application, its labels) and comes in front.
void HandToEntryWindow(int16_t position, bool formattedDiscount);

}  // namespace ipo
