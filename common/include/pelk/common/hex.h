#pragma once
// The hexadecimal codec of the texts that the price and news components receive hex-coded, and
// the memory text of a process.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/wire.h"

namespace pelk::common {

// Appends two digits per byte to out: upper case for an upper-case letter, lower case for every
// other byte; the pairs "c2" and "97" are written as "2d". Returns the number of bytes encoded.
size_t HexEncode(ConstBytes data, std::string& out);
// One byte per pair of digits (the first the high half); a character that is not a digit counts
// as 0 and an odd last digit is ignored.
std::string HexDecode(std::string_view hex);
// "0000" to "1111" for a hexadecimal digit; empty for any other character.
std::string_view HexDigitToBinary(char digit);
// The value of up to four binary digits; 0 for an empty text.
int32_t BinaryDigitsToValue(std::string_view digits);

// "\t Memory usage<kB>" with the resident memory of the process in kilobytes; 0 when unknown.
std::string GetProcessMemoryText(uint32_t process);

}  // namespace pelk::common
