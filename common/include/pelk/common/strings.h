#pragma once
// Text, list and code helpers of every component: wide and narrow strings of the records,
// trimming padded fields, the "|" lists of configuration files and replies, the check file,
// the query kind of a reply code and the display name of a derivative contract. Every result
// is bounded: a text that does not fit its field is cut, never written past it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/platform/bstr.h"

namespace pelk::common {

// The number a text begins with, as atoi reads it (blanks, a sign, digits); 0 for none.
int32_t LeadingNumber(std::string_view text);

// Copies text into a buffer of `size` bytes: cut to size - 1 characters, always terminated.
void CopyText(char* dst, size_t size, std::string_view text);

// The length of a wide string in 16-bit units; 0 for none.
size_t WideLen(const char16_t* text);
// The low byte of each unit; two blanks for a null or empty string.
std::string WideToChar(const char16_t* text);
// Each byte widened with sign extension, as a platform string the receiver may free.
platform::Bstr CharToWide(std::string_view text);

enum class TrimMode : int { End = 0, Start = 1, Both = 2 };
// The text without the pad character at its end, its start or both.
std::string_view TrimPad(std::string_view text, char pad, TrimMode mode = TrimMode::Both);
// In place on the first len bytes of buf (which holds len + 1): strips pad by mode 0 (end),
// 1 (start) or 2 (both) and terminates; any other mode leaves the buffer as it is.
void TrimChar(char* buf, int len, char pad, int mode);
void TrimCharBothEnds(char* buf, int len, char pad);

// "A|B||C" -> A, B, "", C. A "|" at the very start adds no item; the text after the last "|" is
// the last item. Items before the last are cut to 99 characters, the last to 19.
std::vector<std::string> SplitPipeText(std::string_view text);
// As SplitPipeText, up to the first ";" (or the end of the text); every item cut to 19.
std::vector<std::string> SplitPipeList(std::string_view text);
// As SplitPipeList, each item (cut to 9 characters) read as a number.
std::vector<int32_t> SplitPipeNumbers(std::string_view text);

// The check file "C:\Pelk\Kvo\Checkfile.txt": items "<KEY>value;". Values of items whose key
// equals key1 or key2 (ignoring case); keys and values cut to 10 characters, 50 items at most.
// A missing file gives no values.
struct CheckFileValues {
    std::vector<std::string> values1;
    std::vector<std::string> values2;
};
CheckFileValues ReadCheckFile(std::string_view key1, std::string_view key2);

// The query kind of a reply code ("ACCVIEWP" 1 ... "SPORQYRP" 9), from the code table
// (server_codes.h); -1 when it has none.
int32_t ResponseCodeToQueryKind(std::string_view code);

// 1 when the text is not empty and every character is a letter, else 0.
int IsAlphaText(std::string_view text);

// "FUTIDX-NIFTY-27Dec2007-XX" from the symbol, the contract (kind letter, yyyymmdd, strike)
// and the option code; the product number goes to *product.
std::string BuildDerivContractName(std::string_view symbol, std::string_view contract,
                                   std::string_view option, int32_t* product);

}  // namespace pelk::common
