/*
 * Formats numbers and dates by pattern in two overloads that share no state. The number overload
 * splits the pattern into prefix, body and suffix, rounds the value to a whole number of its last
 * decimal place, and then edits the digits as text. The date overload first cuts the pattern into
 * tokens and then writes them out, because the meaning of some tokens depends on others.
 */
#include "core/vb/VbFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vb {
namespace {

bool IsPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

}  // namespace

QString Format(double value, QStringView pattern) {
    // Pattern: prefix, placeholders (with "," and one "."), suffix.
    qsizetype first = 0;
    // A comma ahead of the first placeholder belongs to the prefix, while a point may open the
    // body, as in ".00".
    while (first < pattern.size() && !IsPlaceholder(pattern[first]) && pattern[first] != u'.') {
        ++first;
    }
    qsizetype last = first;
    while (last < pattern.size() &&
           (IsPlaceholder(pattern[last]) || pattern[last] == u'.' || pattern[last] == u',')) {
        ++last;
    }
    const QStringView prefix = pattern.left(first);
    const QStringView body = pattern.mid(first, last - first);
    const QStringView suffix = pattern.mid(last);

    const qsizetype point = body.indexOf(u'.');
    const QStringView intPart = point < 0 ? body : body.left(point);
    const QStringView fracPart = point < 0 ? QStringView() : body.mid(point + 1);
    // Zeros demand a digit and "#" only allows one: "#,##0.0#" gives minInt 1, grouping, minFrac 1
    // and decimals 2. The integer placeholders set no upper limit, so 1234 under "0" keeps all its
    // digits.
    const int minInt = static_cast<int>(intPart.count(u'0'));
    const bool grouping = intPart.contains(u',');
    const int minFrac = static_cast<int>(fracPart.count(u'0'));
    const int decimals = static_cast<int>(fracPart.count(u'0') + fracPart.count(u'#'));

    const bool negative = value < 0;
    const double scale = std::pow(10.0, decimals);
    // The small factor keeps 2.675 from rounding down because of its binary form.
    const double scaled = std::round(std::fabs(value) * scale * (1.0 + 1e-12));
    QString digits = QString::number(scaled, 'f', 0);
    // Leaves at least one digit ahead of the decimals: 0.05 under "0.00" scales to "5", is padded
    // to "005" and splits into "0" and "05".
    while (digits.size() <= decimals) {
        digits.prepend(u'0');
    }
    QString intDigits = digits.left(digits.size() - decimals);
    QString fracDigits = digits.right(decimals);
    // Drops only the zeros that "#" places allow: 1.5 under "0.##" goes from "50" to "5".
    while (fracDigits.size() > minFrac && fracDigits.endsWith(u'0')) {
        fracDigits.chop(1);
    }
    while (intDigits.size() > 1 && intDigits.startsWith(u'0')) {
        intDigits.remove(0, 1);
    }
    // With no "0" ahead of the point a zero integer part vanishes, so 0.5 under "#.##" gives ".5".
    if (intDigits == QLatin1String("0") && minInt == 0) {
        intDigits.clear();
    }
    while (intDigits.size() < minInt) {
        intDigits.prepend(u'0');
    }
    if (grouping) {
        // Working from the right keeps the remaining positions valid: 1234567 gets commas at 4 and
        // then at 1, giving "1,234,567".
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3) {
            intDigits.insert(i, u',');
        }
    }
    QString result = prefix.toString();
    // Tests the rounded number, so that -0.001 under "0.00" gives "0.00" without a minus sign.
    if (negative && scaled != 0.0) {
        result += u'-';
    }
    result += intDigits;
    // The point follows the pattern, not the digits: 2 under "0.##" gives "2.".
    if (point >= 0) {
        result += u'.';
        result += fracDigits;
    }
    result += suffix;
    return result;
}

namespace {

constexpr std::array<const char*, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kLongMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
// Monday comes first because QDate::dayOfWeek counts from 1 for Monday, so the index is that
// number less one.
constexpr std::array<const char*, 7> kShortDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<const char*, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};

struct Token {
    QChar kind;  // lower-case letter, or 0 for literal text
    qsizetype count = 0;
    QString literal;
};

// The width is a minimum: 5 at width 2 gives "05", and 12 at width 1 stays "12".
QString Padded(int value, qsizetype width) {
    return QStringLiteral("%1").arg(value, static_cast<int>(width), 10, QLatin1Char('0'));
}

}  // namespace

QString Format(const QDateTime& value, QStringView pattern) {
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < pattern.size();) {
        // Must be tried before the single letters, or each "M" of the marker would be taken for a
        // month. The literal keeps the pattern's spelling for the case of the output.
        if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            tokens.push_back({u'a', 5, pattern.mid(i, 5).toString()});
            i += 5;
            continue;
        }
        const QChar c = pattern[i].toLower();
        if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's') {
            qsizetype j = i;
            // A run of one letter in either case is a single token, and its length selects the
            // form: "yyyy" is one token with count 4.
            while (j < pattern.size() && pattern[j].toLower() == c) {
                ++j;
            }
            tokens.push_back({c, j - i, {}});
            i = j;
        } else {
            tokens.push_back({QChar(), 1, pattern[i]});
            ++i;
        }
    }
    const QDate date = value.date();
    const QTime time = value.time();
    // Looked up over all tokens beforehand, since the marker usually stands after the hour it
    // affects.
    const bool twelveHour =
        std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == u'a'; });
    QString out;
    QChar previous;
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind.isNull()) {
            out += t.literal;
            continue;
        }
        QChar kind = t.kind;
        // A short "m" means minutes right after an hour or right before seconds, with literals
        // between them ignored. In "dd/mm/yyyy hh:mm" the first "mm" sits between day and year and
        // stays the month; the second follows the hour and becomes minutes. Runs of three or more
        // are always month names.
        if (kind == u'm' && t.count <= 2) {
            QChar next;
            for (size_t n = k + 1; n < tokens.size(); ++n) {
                if (!tokens[n].kind.isNull()) {
                    next = tokens[n].kind;
                    break;
                }
            }
            if (previous == u'h' || next == u's') {
                kind = u'n';
            }
        }
        switch (kind.unicode()) {
            case u'd':
                if (t.count <= 2) {
                    out += Padded(date.day(), t.count);
                } else {
                    out += QLatin1String(t.count == 3 ? kShortDays[date.dayOfWeek() - 1]
                                                      : kLongDays[date.dayOfWeek() - 1]);
                }
                break;
            case u'm':
                if (t.count <= 2) {
                    out += Padded(date.month(), t.count);
                } else {
                    out += QLatin1String(t.count == 3 ? kShortMonths[date.month() - 1]
                                                      : kLongMonths[date.month() - 1]);
                }
                break;
            case u'y':
                // One or two letters give the last two digits, more give four: 2024 becomes "24"
                // or "2024".
                out += t.count <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
                break;
            case u'h': {
                int hour = time.hour();
                if (twelveHour) {
                    // Hours 0 and 12 both show as 12, and 13 shows as 1.
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                }
                out += Padded(hour, std::min<qsizetype>(t.count, 2));
                break;
            }
            case u'n':
                out += Padded(time.minute(), std::min<qsizetype>(t.count, 2));
                break;
            case u's':
                out += Padded(time.second(), std::min<qsizetype>(t.count, 2));
                break;
            case u'a': {
                // The first letter decides for the whole marker: "am/pm" gives "am" or "pm".
                const bool upper = t.literal[0].isUpper();
                const QString text = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                out += upper ? text : text.toLower();
                break;
            }
            default:
                break;
        }
        // Literals skip this line, so the ":" in "hh:mm" does not hide the hour from the "mm" that
        // follows. The resolved kind is stored, so minutes count as minutes here.
        previous = kind;
    }
    return out;
}

}  // namespace vb
