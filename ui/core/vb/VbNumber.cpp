/*
 * Turns text into numbers and back, and rounds numbers into 16-bit and 32-bit integers. CDbl and
 * Val share one scheme: a scanner copies the accepted characters into a 64-character stack buffer
 * for std::from_chars, and a text that does not fit is scanned again from its start into a
 * QString. They differ in the scanner: CheckedNumber raises a type mismatch at the first character
 * out of place, LeadingNumber just stops there. The integer conversions of text pass through CDbl,
 * then RoundChecked.
 */
#include "core/vb/VbNumber.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/vb/VbError.h"
#include "core/vb/VbString.h"

namespace vb {
namespace {

// ASCII digits only. QChar::isDigit also accepts the decimal digits of other scripts, which the
// scanners could not narrow to a char.
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

template <typename Int>
Int RoundChecked(double value) {
    // NaN compares false with both limits, so without this test it would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) {
        err::Raise(err::kOverflow);
    }
    // The range is tested after rounding: for 16 bits 32767.4 becomes 32767 and passes, while
    // 32767.5 becomes 32768 and overflows. Infinities fail the same test.
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
        err::Raise(err::kOverflow);
    }
    return static_cast<Int>(rounded);
}

}  // namespace

int16_t CInt(double value) {
    return RoundChecked<int16_t>(value);
}
int32_t CLng(double value) {
    return RoundChecked<int32_t>(value);
}
int16_t CInt(QStringView text) {
    return CInt(CDbl(text));
}
int32_t CLng(QStringView text) {
    return CLng(CDbl(text));
}

namespace {

// The leading number of a text as Val reads it, gathered into `digits`; false when it does
// not fit.
template <typename Out>
bool LeadingNumber(QStringView text, Out& digits) {
    bool sign = false;
    bool point = false;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n') {
            continue;
        }
        // A sign counts only before the first sign, digit or point, so "3-4" reads as 3. A plus is
        // dropped because std::from_chars does not accept one.
        if (!sign && digits.empty() && (c == u'+' || c == u'-')) {
            sign = true;
            if (c == u'-' && !digits.push('-')) {
                return false;
            }
            continue;
        }
        if (IsDigit(c) || (c == u'.' && !point)) {
            point = point || c == u'.';
            if (!digits.push(static_cast<char>(c.unicode()))) {
                return false;
            }
        } else {
            break;
        }
        // Set by digits and points too, so a later sign falls through to the break.
        sign = true;
    }
    return true;
}

// Prices and quantities fit; a longer number is read through a QString.
struct ShortDigits {
    char text[64];
    size_t size = 0;
    bool empty() const { return size == 0; }
    bool push(char c) {
        if (size == sizeof text) {
            return false;
        }
        // No terminating zero is written; readers must go by `size`.
        text[size++] = c;
        return true;
    }
};

struct LongDigits {
    QString text;
    bool empty() const { return text.isEmpty(); }
    bool push(char c) {
        text += QLatin1Char(c);
        return true;
    }
};

// The digits of a number as CDbl takes it (sign, thousands commas between digits, a point, an
// exponent), without the commas and the plus signs, gathered into `plain`; a type mismatch
// for any other text. False when the digits do not fit `plain`.
template <typename Out>
bool CheckedNumber(QStringView t, Out& plain) {
    qsizetype i = 0;
    bool fits = true;
    // The push comes before `&& fits`, so one refused character keeps the result false while the
    // scan goes on. A text too long for the buffer is thus still checked to its end.
    const auto put = [&](QChar c) { fits = plain.push(static_cast<char>(c.unicode())) && fits; };
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (t[i] == u'-') {
            put(t[i]);
        }
        ++i;
    }
    // Counts digits on both sides of the point: ".5" and "7." pass, "." and "e5" do not. Group
    // lengths are not checked, so "1,2" reads as 12.
    int digits = 0;
    while (i < t.size() && (IsDigit(t[i]) || t[i] == u',')) {
        if (t[i] == u',') {
            // A thousands comma only between digits.
            if (digits == 0 || i + 1 >= t.size() || !IsDigit(t[i + 1])) {
                err::Raise(err::kTypeMismatch);
            }
        } else {
            put(t[i]);
            ++digits;
        }
        ++i;
    }
    if (i < t.size() && t[i] == u'.') {
        put(t[i++]);
        while (i < t.size() && IsDigit(t[i])) {
            put(t[i++]);
            ++digits;
        }
    }
    if (digits == 0) {
        err::Raise(err::kTypeMismatch);
    }
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        put(t[i++]);
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
            if (t[i] == u'-') {
                put(t[i]);
            }
            ++i;
        }
        int expDigits = 0;
        while (i < t.size() && IsDigit(t[i])) {
            put(t[i++]);
            ++expDigits;
        }
        if (expDigits == 0) {
            err::Raise(err::kTypeMismatch);
        }
    }
    if (i != t.size()) {
        err::Raise(err::kTypeMismatch);
    }
    return fits;
}

}  // namespace

double CDbl(QStringView text) {
    const QStringView t = TrimView(text);
    double value = 0;
    ShortDigits digits;
    if (CheckedNumber(t, digits)) {
        // A number of a price's or a quantity's length is read without a QString.
        const char* end = digits.text + digits.size;
        const auto [stop, error] = std::from_chars(digits.text, end, value);
        if (error == std::errc() && stop == end && std::isfinite(value)) {
            return value;
        }
        // The text is already known to be well formed, so "1e400" is an overflow here and not a
        // type mismatch.
        if (error == std::errc::result_out_of_range) {
            err::Raise(err::kOverflow);
        }
    }
    LongDigits plain;
    // The result can be ignored: LongDigits takes every character, and the first pass has already
    // raised for a malformed text.
    CheckedNumber(t, plain);
    bool ok = false;
    value = plain.text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        err::Raise(err::kOverflow);
    }
    return value;
}

double Val(QStringView text) {
    bool ok = false;
    double value = 0;
    ShortDigits digits;
    if (LeadingNumber(text, digits)) {
        const char* end = digits.text + digits.size;
        const auto [stop, error] = std::from_chars(digits.text, end, value);
        if (error == std::errc() && stop == end) {
            return value;
        }
        // No digits ("-", "."), or a form the fast reading does not take.
        value = QString::fromLatin1(digits.text, static_cast<qsizetype>(digits.size)).toDouble(&ok);
    } else {
        // Starts over from the whole text, since the short buffer holds just the first 64
        // characters.
        LongDigits all;
        LeadingNumber(text, all);
        value = all.text.toDouble(&ok);
    }
    return ok ? value : 0.0;
}

// Narrower than CDbl: "1,234" and "1e3" are refused here although CDbl reads them.
bool IsNumeric(QStringView text) {
    const QStringView t = TrimView(text);
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (IsDigit(t[i])) {
            ++digits;
        } else if (t[i] == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

// Both ends are excluded, although CLng accepts them. NaN gives false.
bool FitsLong(double value) {
    return value > -2147483647.0 && value < 2147483647.0;
}

double Round(double value, int places) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double scale = std::pow(10.0, places);
    const double scaled = value * scale;
    // Scaling can overflow for a huge value or many places; the value then comes back unrounded
    // instead of as infinity or NaN.
    if (!std::isfinite(scaled)) {
        return value;
    }
    // nearbyint rounds halves to even in the default rounding mode.
    return std::nearbyint(scaled) / scale;
}

QString CStr(double value) {
    // Also catches negative zero, which would otherwise be written as "-0".
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    // Fifteen digits hide binary noise: 0.1 + 0.2 gives "0.3".
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        text[e] = u'E';
    }
    return text;
}

}  // namespace vb
