#pragma once
// Number conversions with the runtime's rules: rounding halves to even, overflow and type
// mismatch raised as run-time errors 6 and 13, and the lenient leading-number reading of Val.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace vb {

// The runtime's True as a 16-bit value.
constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;
constexpr int16_t ToVbBool(bool value) {
    return value ? kTrue : kFalse;
}

// Rounded half to even; outside the 16-bit (32-bit) range, or not a number: error 6.
int16_t CInt(double value);
int32_t CLng(double value);
// Text first goes through CDbl.
int16_t CInt(QStringView text);
int32_t CLng(QStringView text);

// The whole text as a number: blanks around it, a sign, digits (thousands commas between
// digits), one decimal point, an exponent. Anything else, or nothing: error 13.
double CDbl(QStringView text);

// The number at the start of the text: blanks, tabs and line feeds are skipped wherever they
// are, then a sign, digits and one decimal point; reading stops at anything else. No number
// reads as 0.
double Val(QStringView text);

// Blanks around it, a sign, digits with at most one decimal point, at least one digit.
bool IsNumeric(QStringView text);

// Rounded half to even at that many decimal places.
double Round(double value, int places);

// A number as the runtime writes it: at most 15 significant digits, no grouping, no trailing
// zeros, "0" for zero, an exponent as "1E-06" / "1E+20".
QString CStr(double value);

// Strictly between -2147483647 and 2147483647.
bool FitsLong(double value);

}  // namespace vb
