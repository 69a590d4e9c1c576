#pragma once
// The text, date and time routines every window and master-file reader uses: the field
// splitter, the display forms of record dates (yyyymmdd) and times (hhmmss) and back, and the
// list of open market-watch and quote windows by name. GUI thread only.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

namespace modStrings {

// The end-of-text character that SplitString appends and keeps on a last field that runs to
// the end of the text (the master-file readers strip it).
inline constexpr QChar kTerminator = QChar(0);

// Splits at every character of `delimiters` (letters match in either case). A delimiter right
// after `escape` (its first character; empty for none) is kept in the field and the escape is
// dropped. With `trim`, fields lose their surrounding spaces (a last field keeps the spaces
// before its terminator). An empty text or delimiter set gives one empty field.
QStringList SplitString(QStringView text, QStringView delimiters, QStringView escape = {},
                        bool trim = false);

// 20090415 -> "15/04/2009"; a number of fewer than 8 digits -> "".
QString DispDate(int32_t date);
// "93015" or "093015123" -> "09:30:15"; fewer than 6 digits (after the hour's lost zero is put
// back) -> "".
QString DispTime(QStringView time);
// The same for the time number itself.
QString DispTime(int64_t time);
// "15/04/2009" -> 20090415, each part read as a leading number (none reads 0).
int32_t DateToNumber(QStringView date);
// "09:30:15" -> "93015"; an hour that is not above 0 -> "".
QString TimeToNumber(QStringView time);

// The open-window list: entries are appended and blanked, never removed.
void AddWindowName(const QString& name);
// Blanks every entry equal to the name, both trimmed; the count stays.
void RemoveWindowName(const QString& name);
QStringList GetWindowNames();

}  // namespace modStrings
