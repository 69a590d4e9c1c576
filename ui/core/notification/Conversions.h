#pragma once
// The conversions the topic and row callbacks apply to what they copy: prices in 1/10000 as
// texts, percentages and whole units rounded half to even, and number texts read leniently or
// strictly. Any thread; pure functions over the runtime routines.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace notification::conv {

// Price text: "0" when zero or below, else value / 10000 as the shortest text ("2.5").
QString PriceText(int32_t price);
// Spread price text: on a spread contract only zero gives "0" and a negative price keeps its
// sign; other rows take the price-text rule.
QString SpreadPriceText(int32_t price, bool spread);
// Value / 10000 as text, zero and negatives as they come.
QString DecimalText(int32_t value);
// Value / 100 and value / 10000, rounded half to even (250 gives 2, 350 gives 4).
int32_t Percentage(int32_t value);
int32_t WholeUnits(int32_t value);
// A number text in 1/10000 read leniently (its leading number; none reads 0), / 10000, as text.
QString NumberText(QStringView text);
// The same without the division.
QString NumberValueText(QStringView text);
// The whole text as a number, / 10000, as text. A text that is no number gives "0" and one log
// line naming the field.
QString StrictNumberText(QStringView text, const char* field);
// True when the text holds "-SPD" (a spread contract).
bool IsSpreadSymbol(QStringView symbol);

}  // namespace notification::conv
