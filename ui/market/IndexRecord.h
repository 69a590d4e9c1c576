#pragma once
// The index record the notification road is handing to the index windows, and the number
// rules those windows share: the four currency pairs keep four decimals, every other index
// two, and values are written with thousands grouping.

#include <QString>

#include "shell/notification/Items.h"

namespace market::indexrec {

// USDINR, GBPINR, JPYINR and EURINR (exact, case included).
bool IsCurrencyPair(const QString& name);

// The record the road hands the index windows has its name already the trimmed description;
// the windows replace its kept net-change text as they format it.
QString Name(const notification::IndexItem& item);

// The record value: ten-thousandths for a currency pair, else hundredths.
double Value(const notification::IndexItem& item);
int Decimals(const QString& name);

// "12,345.65", "-23.10": grouped, with that many decimals.
QString Grouped(double value, int decimals);

// The number a grouped text holds; 0 for an empty or unreadable text.
double Number(const QString& text);

}  // namespace market::indexrec
