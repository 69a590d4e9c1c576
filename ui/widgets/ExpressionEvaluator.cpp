/*
 * Turns arithmetic text or a plain number into a double by recursive descent straight over the
 * characters, with no token list or tree. Eval makes a Parser for one run; each precedence level
 * calls the next tighter one and applies its operators as it reads, all sharing one read position.
 * The first failure records an error code and false travels back up, so evaluation stops there.
 * ParseNumber bypasses the parser but shares the digit conversion, and neither hands out an
 * infinity or NaN.
 */
#include "widgets/ExpressionEvaluator.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace widgets {
namespace {

using Error = ExpressionEvaluator::Error;

// ASCII digits with at most one point, as both readers have checked: converted without the
// locale machinery of QString's conversion (computed cells read several numbers per price);
// both round correctly, so they give the same double. Long texts and out-of-range values go
// the general way.
double DigitsValue(QStringView digits, bool& ok) {
    // A price or a quantity: its digits make an integer below 2^53 and it has at most 22
    // decimals, so the integer and the power of ten are exact doubles and their quotient,
    // rounded once, is the correctly rounded value of the text.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Above 2^53 a double no longer holds every integer, so longer digit runs leave the fast path.
    constexpr uint64_t kExact = uint64_t{1} << 53;
    uint64_t mantissa = 0;
    // -1 means no point seen yet. "12.50" ends the loop with mantissa 1250 and decimals 2, giving
    // 1250 / 100 = 12.5.
    qsizetype decimals = -1;
    bool exact = digits.size() > 0;
    for (const QChar c : digits) {
        if (c == u'.') {
            decimals = 0;
            continue;
        }
        mantissa = mantissa * 10 + (c.unicode() - u'0');
        decimals += decimals >= 0 ? 1 : 0;
        // Stopping here also keeps the mantissa from wrapping: from below 2^53, one more digit
        // still fits 64 bits.
        if (mantissa >= kExact) {
            exact = false;
            break;
        }
    }
    if (exact && decimals < static_cast<qsizetype>(std::size(kPowers))) {
        ok = true;
        return static_cast<double>(mantissa) / kPowers[decimals < 0 ? 0 : decimals];
    }
    // from_chars reads chars, so the digits are narrowed into a stack buffer; this loses nothing
    // only because the callers admit just ASCII.
    char text[64];
    if (digits.size() <= 0 || digits.size() > static_cast<qsizetype>(sizeof text)) {
        return digits.toDouble(&ok);
    }
    for (qsizetype i = 0; i < digits.size(); ++i) {
        text[i] = static_cast<char>(digits[i].unicode());
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text, text + digits.size(), value);
    if (error != std::errc() || end != text + digits.size()) {
        return digits.toDouble(&ok);
    }
    ok = true;
    return value;
}

// Serves a single run, as the position is never rewound. Each level reads an operand into v and
// folds its operators into it; v counts only when the level returns true.
class Parser {
public:
    explicit Parser(QStringView text) : s_(text) {}

    ExpressionEvaluator::Result run() {
        ExpressionEvaluator::Result r;
        double v = 0;
        if (!additive(v)) {
            r.error = error_;
            return r;
        }
        skip();
        // Text left after a complete expression is an error, as in "2)" or "1 2".
        if (pos_ != s_.size()) {
            r.error = Error::Invalid;
            return r;
        }
        r.error = Error::None;
        r.value = v;
        return r;
    }

private:
    void skip() {
        while (pos_ < s_.size() && s_[pos_].isSpace()) {
            ++pos_;
        }
    }
    // Blanks are skipped even when the answer is false. After a true answer s_[pos_] is the
    // character itself, so callers read it and step on.
    bool peek(QChar c) {
        skip();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    bool fail(Error e) {
        error_ = e;
        return false;
    }
    // NaN, as from (-8)^0.5, is reported as Invalid; an infinity, as from 10^400, as Overflow.
    bool finite(double v) {
        return std::isfinite(v) || fail(std::isnan(v) ? Error::Invalid : Error::Overflow);
    }

    bool additive(double& v) {
        if (!multiplicative(v)) {
            return false;
        }
        for (;;) {
            if (peek(u'+') || peek(u'-')) {
                const QChar op = s_[pos_++];
                double rhs = 0;
                // The right side is read one level tighter, so 10-4-3 groups as (10-4)-3 = 3.
                if (!multiplicative(rhs)) {
                    return false;
                }
                v = op == u'+' ? v + rhs : v - rhs;
                if (!finite(v)) {
                    return false;
                }
            } else {
                return true;
            }
        }
    }
    bool multiplicative(double& v) {
        if (!unary(v)) {
            return false;
        }
        for (;;) {
            if (peek(u'*') || peek(u'/')) {
                const QChar op = s_[pos_++];
                double rhs = 0;
                if (!unary(rhs)) {
                    return false;
                }
                if (op == u'/') {
                    // Tested before dividing, since the infinity of 1/0 would come out as Overflow
                    // and the NaN of 0/0 as Invalid.
                    if (rhs == 0) {
                        return fail(Error::DivisionByZero);
                    }
                    v /= rhs;
                } else {
                    v *= rhs;
                }
                if (!finite(v)) {
                    return false;
                }
            } else {
                return true;
            }
        }
    }
    // A sign covers the whole power after it, so -2^2 is -4. Signs recurse and therefore count
    // against the same depth limit as parentheses.
    bool unary(double& v) {
        if (peek(u'-') || peek(u'+')) {
            const bool negate = s_[pos_++] == u'-';
            if (++depth_ > kMaxDepth) {
                return fail(Error::Invalid);
            }
            const bool ok = unary(v);
            --depth_;
            v = negate ? -v : v;
            return ok;
        }
        return power(v);
    }
    // base ^ exponent ^ ..., from the left; an exponent may carry signs.
    bool power(double& v) {
        if (!primary(v)) {
            return false;
        }
        while (peek(u'^')) {
            ++pos_;
            bool negate = false;
            while (peek(u'-') || peek(u'+')) {
                // Each minus flips the sign, so 2^--1 is 2. Calling unary here would pull a
                // following ^ into the exponent; 2^-3^2 has to stay (2^-3)^2 = 1/64.
                negate = negate != (s_[pos_++] == u'-');
            }
            double e = 0;
            if (!primary(e)) {
                return false;
            }
            const double exponent = negate ? -e : e;
            if (v == 0 && exponent < 0) {
                return fail(Error::DivisionByZero);
            }
            v = std::pow(v, exponent);
            if (!finite(v)) {
                return false;
            }
        }
        return true;
    }
    bool primary(double& v) {
        skip();
        if (pos_ >= s_.size()) {
            return fail(Error::Invalid);
        }
        if (s_[pos_] == u'(') {
            ++pos_;
            // Bounds the recursion, so that a long run of brackets does not exhaust the stack. A
            // failure leaves the depth raised, which is harmless because the run ends with it.
            if (++depth_ > kMaxDepth) {
                return fail(Error::Invalid);
            }
            const bool ok = additive(v);
            --depth_;
            if (!ok) {
                return false;
            }
            if (!peek(u')')) {
                return fail(Error::Invalid);
            }
            ++pos_;
            return true;
        }
        const qsizetype start = pos_;
        bool digits = false;
        bool point = false;
        // Takes ".5" and "5." alike. A second point ends the number, so "1.2.3" leaves ".3" for
        // run to reject. Digits of other scripts end it too, because DigitsValue subtracts '0'.
        while (pos_ < s_.size()) {
            const QChar c = s_[pos_];
            if (c.isDigit() && c.unicode() < 128) {
                digits = true;
            } else if (c == u'.' && !point) {
                point = true;
            } else {
                break;
            }
            ++pos_;
        }
        if (!digits) {
            return fail(Error::Invalid);
        }
        bool ok = false;
        v = DigitsValue(s_.mid(start, pos_ - start), ok);
        return ok ? finite(v) : fail(Error::Invalid);
    }

    static constexpr int kMaxDepth = 200;
    QStringView s_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    Error error_ = Error::Invalid;
};

}  // namespace

ExpressionEvaluator::Result ExpressionEvaluator::Eval(QStringView text) {
    return Parser(text).run();
}

bool ExpressionEvaluator::ParseNumber(QStringView text, double& value) {
    QStringView t = text.trimmed();
    bool negative = false;
    // DigitsValue takes no sign, so it is cut off here and applied at the end. One sign is allowed
    // with no blank after it: "--5" and "- 5" are refused, and value keeps what it held.
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    bool digits = false;
    bool point = false;
    for (const QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digits) {
        return false;
    }
    bool ok = false;
    const double v = DigitsValue(t, ok);
    if (!ok || !std::isfinite(v)) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

}  // namespace widgets
