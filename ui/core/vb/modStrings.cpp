/*
 * Splits record lines into fields, converts dates and times between packed numbers and display
 * text, and keeps the list of window names. SplitString works on a copy with a terminator
 * appended, which serves as the end mark of its scan and stays on a field that runs up to it. Both
 * DispTime forms share TimeOfDigits, and the way back goes through vb::Val, so missing parts read
 * as 0. The window names live in one static list behind WindowNames.
 */
#include "core/vb/modStrings.h"

#include <charconv>
#include <iterator>
#include <utility>

#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"

namespace modStrings {
namespace {

bool IsDelimiter(QChar c, QStringView delimiters) {
    // A character 0 inside the text ends a field as a delimiter does.
    if (c == kTerminator) {
        return true;
    }
    const QChar lower = c.toLower();
    for (const QChar d : delimiters) {
        if (d == c || d.toLower() == lower) {
            return true;
        }
    }
    return false;
}

QString Field(QString text, bool trim) {
    return trim ? vb::Trim(text) : text;
}

// A last field carrying the terminator: only its leading blanks go.
QString LastField(QString text, bool trim) {
    return trim ? vb::LTrim(text) : text;
}

// Created on first use and returned by reference, so the functions below work on the same list.
QStringList& WindowNames() {
    static QStringList names;
    return names;
}

}  // namespace

QStringList SplitString(QStringView text, QStringView delimiters, QStringView escape, bool trim) {
    if (text.isEmpty() || delimiters.isEmpty()) {
        return {QString()};
    }
    const QString s = text.toString() + kTerminator;
    const qsizetype end = s.size() - 1;  // the terminator's position
    const bool hasEscape = !escape.isEmpty();
    const QChar esc = hasEscape ? escape.front() : QChar();

    QStringList fields;
    // Text of the current field gathered so far from pieces that ended in an escaped delimiter.
    // With escape "\", the text "x\|y|z" leaves "x|" here until "y" completes the field.
    QString pending;
    qsizetype pos = 0;
    while (true) {
        qsizetype found = pos;
        while (found < end && !IsDelimiter(s[found], delimiters)) {
            ++found;
        }
        if (found == end) {
            fields.push_back(LastField(pending + s.mid(pos), trim));
            break;
        }
        // Comes before the escape test, so that s[found - 1] below lies within the current piece.
        // `pending` is pushed because an escaped delimiter may stand right before this one. There
        // is no end check here: "a||" gives "a", "" and a last field holding just the terminator.
        if (found == pos) {
            fields.push_back(Field(std::exchange(pending, QString()), trim));
            pos = found + 1;
            continue;
        }
        if (hasEscape && s[found - 1] == esc) {
            pending += s.mid(pos, found - 1 - pos) + s[found];
            pos = found + 1;
            // An escaped delimiter at the end of the text closes the field without a terminator:
            // "x\|" gives "x|".
            if (pos == end) {
                fields.push_back(Field(pending, trim));
                break;
            }
            continue;
        }
        fields.push_back(Field(std::exchange(pending, QString()) + s.mid(pos, found - pos), trim));
        pos = found + 1;
        // A delimiter that ends a non-empty piece at the end of the text adds an empty field, also
        // without a terminator: "a|b|" gives "a", "b", "".
        if (pos == end) {
            fields.push_back(QString());
            break;
        }
    }
    return fields;
}

QString DispDate(int32_t date) {
    const QString text = vb::Trim(QString::number(date));
    if (text.size() < 8) {
        return {};
    }
    return text.mid(6, 2) + u'/' + text.mid(4, 2) + u'/' + text.left(4);
}

namespace {

// The rule of DispTime over a trimmed text: a lost leading zero of the hour put back, then
// the first six characters as "hh:mm:ss".
template <typename Text>
QString TimeOfDigits(const Text& text) {
    const qsizetype size = text.size();
    // At 5, 8 or 11 characters the hour is taken to have one digit: "93015123" is read as
    // "093015123" and gives "09:30:15".
    const qsizetype pad = size == 5 || size == 8 || size == 11 ? 1 : 0;
    if (size + pad < 6) {
        return {};
    }
    const auto at = [&](qsizetype i) { return i < pad ? QChar(u'0') : QChar(text[i - pad]); };
    const QChar out[8] = {at(0), at(1), u':', at(2), at(3), u':', at(4), at(5)};
    return QString(out, 8);
}

}  // namespace

QString DispTime(QStringView time) {
    return TimeOfDigits(vb::Trim(time));
}

QString DispTime(int64_t time) {
    // The longest 64-bit number takes 20 characters with its sign, so to_chars cannot run out of
    // room and its error code is ignored.
    char digits[24];
    const auto [end, ignored] = std::to_chars(std::begin(digits), std::end(digits), time);
    return TimeOfDigits(QLatin1String(digits, end));
}

int32_t DateToNumber(QStringView date) {
    const double day = vb::Val(date.mid(0, 2));
    const double month = vb::Val(date.mid(3, 2));
    const double year = vb::Val(date.mid(6, 4));
    // 15 + 4 * 100 + 2009 * 10000 = 20090415. Two, two and four characters give at most 99999999,
    // which fits 32 bits.
    return vb::CLng(day + month * 100 + year * 10000);
}

QString TimeToNumber(QStringView time) {
    // Val stops at the first colon, so this tests the hour alone: "00:30:00" gives the empty text.
    if (!(vb::Val(time) > 0)) {
        return {};
    }
    const double hours = vb::Val(time.mid(0, 2));
    const double minutes = vb::Val(time.mid(3, 2));
    const double seconds = vb::Val(time.mid(6, 2));
    return QString::number(vb::CLng(hours * 10000 + minutes * 100 + seconds));
}

void AddWindowName(const QString& name) {
    WindowNames().push_back(name);
}

void RemoveWindowName(const QString& name) {
    const QString wanted = vb::Trim(name);
    for (QString& entry : WindowNames()) {
        if (vb::Trim(entry) == wanted) {
            // Cleared in place, so the other names keep their positions.
            entry.clear();
        }
    }
}

QStringList GetWindowNames() {
    // Returned by value: later additions and removals do not show in a list already handed out.
    return WindowNames();
}

}  // namespace modStrings
