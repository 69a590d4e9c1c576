#pragma once
// The runtime's Format for the patterns the windows use: numbers ("#######0.0000",
// "##########", "#,##0.00") and dates and times ("dd-MMM-yyyy", "Mm/Dd/yy Hh:Nn:Ss",
// "dd/mm/yyyy hh:mm:ss"). Month names are English; separators are written as they stand.

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace vb {

// Digit placeholders "0" (always shown) and "#" (shown when significant), one ".", ","
// between integer placeholders for thousands groups, literal text before and after. Rounds
// halves away from zero. A zero through "#" placeholders only is the empty text.
QString Format(double value, QStringView pattern);

// Date tokens without regard to case: d dd ddd dddd, m mm mmm mmmm (minutes right after an
// hour or before a second), yy yyyy, h hh, n nn, s ss, AM/PM; anything else as it stands.
QString Format(const QDateTime& value, QStringView pattern);

}  // namespace vb
