#pragma once
// What the IPO watch and the IPO depth windows share: the issue handed to the application
// window (its name, its excluded categories and its labels there), the issue's unique symbol,
// the issue texts both windows show, and the services they reach (ScripMaster's queue, the bus).

#include <QString>

#include <cstdint>
#include <memory>

#include "core/refdata/FundIpoRecords.h"

namespace ipo {

// The issue last handed to the application window, read back by that window.
QString& gIpoIssueName();
QString& gIpoNotAllowedCategories();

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

// Fills the application window's issue labels, shows it and brings it in front. The window is
// reached by its form name; while it is not there, one log line and nothing else.
void HandToEntryWindow(const CIPO& issue, bool formattedDiscount);

}  // namespace ipo
