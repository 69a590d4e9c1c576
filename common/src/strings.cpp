/*
 * Text helpers for fixed-size character buffers, pipe-separated lists, a small key file and
 * derivative contract names. The list splitters share SplitPipes and differ in their length caps
 * and in whether a semicolon ends the text; the number list then passes its items through
 * LeadingNumber. The buffer trimmers rest on TrimPad, which works on views, and write the result
 * back in place. Nothing here keeps state between calls.
 */
#include "pelk/common/strings.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "pelk/common/datetime.h"
#include "pelk/common/server_codes.h"
#include "pelk/platform/paths.h"

namespace pelk::common {
namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Folds ASCII letters only, independent of locale. The size test must come first, because
// std::equal takes its length from a and would read past a shorter b.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

// "|a||b" gives "a", "" and "b": one leading bar is dropped and empty items are kept, so even
// empty text yields one empty item. Text over a cap is lost, since the scan resumes after the bar
// rather than after the cut.
std::vector<std::string> SplitPipes(std::string_view text, size_t innerCap, size_t lastCap) {
    if (text.starts_with('|')) {
        text.remove_prefix(1);
    }
    std::vector<std::string> items;
    for (;;) {
        const size_t bar = text.find('|');
        if (bar == std::string_view::npos) {
            items.emplace_back(text.substr(0, lastCap));
            return items;
        }
        items.emplace_back(text.substr(0, std::min(bar, innerCap)));
        text.remove_prefix(bar + 1);
    }
}

std::string_view BeforeSemicolon(std::string_view text) {
    return text.substr(0, text.find(';'));
}

}  // namespace

// Digits saturate at 2147483648, one above the largest int32_t, so that "-2147483648" is still
// reached exactly while the same digits without the sign clamp to 2147483647. Text without leading
// digits gives 0.
int32_t LeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min<int64_t>(value * 10 + (text[i] - '0'),
                                  int64_t{std::numeric_limits<int32_t>::max()} + 1);
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void CopyText(char* dst, size_t size, std::string_view text) {
    if (!dst || size == 0) {
        return;
    }
    const size_t n = std::min(text.size(), size - 1);
    if (n > 0) {
        std::memcpy(dst, text.data(), n);
    }
    dst[n] = '\0';
}

size_t WideLen(const char16_t* text) {
    size_t n = 0;
    while (text && text[n] != 0) {
        ++n;
    }
    return n;
}

// Null or empty text comes back as two blanks, not as an empty string.
std::string WideToChar(const char16_t* text) {
    if (WideLen(text) == 0) {
        return "  ";
    }
    return platform::NarrowLowBytes(text);
}

platform::Bstr CharToWide(std::string_view text) {
    return platform::Bstr(text);
}

// The result is a view into the caller's characters and must not outlive them. Text made up of pad
// alone becomes empty, which is what the npos cases handle.
std::string_view TrimPad(std::string_view text, char pad, TrimMode mode) {
    if (mode == TrimMode::Start || mode == TrimMode::Both) {
        const size_t first = text.find_first_not_of(pad);
        text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    }
    if (mode == TrimMode::End || mode == TrimMode::Both) {
        const size_t last = text.find_last_not_of(pad);
        text = text.substr(0, last == std::string_view::npos ? 0 : last + 1);
    }
    return text;
}

// buf needs room for len + 1 characters: when nothing is trimmed the terminator lands on buf[len].
// A mode outside 0 to 2 leaves the buffer untouched.
void TrimChar(char* buf, int len, char pad, int mode) {
    if (!buf || len < 0 || mode < 0 || mode > 2) {
        return;
    }
    const std::string_view kept =
        TrimPad(std::string_view(buf, static_cast<size_t>(len)), pad, static_cast<TrimMode>(mode));
    // The kept part lies inside buf, so the ranges can overlap and memcpy would not do.
    std::memmove(buf, kept.data(), kept.size());
    buf[kept.size()] = '\0';
}

void TrimCharBothEnds(char* buf, int len, char pad) {
    TrimChar(buf, len, pad, 2);
}

std::vector<std::string> SplitPipeText(std::string_view text) {
    return SplitPipes(text, 99, 19);
}

std::vector<std::string> SplitPipeList(std::string_view text) {
    return SplitPipes(BeforeSemicolon(text), 19, 19);
}

// "12|x|7;9" gives 12, 0 and 7. Items are cut to 9 characters before the conversion, and empty
// text gives a single 0.
std::vector<int32_t> SplitPipeNumbers(std::string_view text) {
    std::vector<int32_t> values;
    for (const std::string& item : SplitPipes(BeforeSemicolon(text), 9, 9)) {
        values.push_back(LeadingNumber(item));
    }
    return values;
}

CheckFileValues ReadCheckFile(std::string_view key1, std::string_view key2) {
    constexpr size_t kMaxItems = 50;
    constexpr size_t kMaxText = 10;
    CheckFileValues result;
    std::ifstream file(platform::MapPath("C:\\Pelk\\Kvo\\Checkfile.txt"), std::ios::binary);
    if (!file) {
        return result;
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    size_t pos = 0;
    for (size_t items = 0; items < kMaxItems; ++items) {
        // Entries look like <key>value; and an npos from one search is passed on to the next, so
        // the single test on end covers a missing '<', '>' or ';'.
        const size_t open = text.find('<', pos);
        const size_t close = open == std::string::npos ? open : text.find('>', open + 1);
        const size_t end = close == std::string::npos ? close : text.find(';', close + 1);
        if (end == std::string::npos) {
            break;
        }
        const std::string_view all(text);
        const std::string_view key = all.substr(open + 1, std::min(close - open - 1, kMaxText));
        const std::string value(all.substr(close + 1, std::min(end - close - 1, kMaxText)));
        // Both tests run, so with key1 equal to key2 an entry goes to both lists. The file's key
        // is cut to 10 characters first, so a longer argument matches nothing.
        if (EqualNoCase(key, key1)) {
            result.values1.push_back(value);
        }
        if (EqualNoCase(key, key2)) {
            result.values2.push_back(value);
        }
        pos = end + 1;
    }
    return result;
}

int32_t ResponseCodeToQueryKind(std::string_view code) {
    // Two kinds go by their own numbers; no server reply carries such a code.
    if (code == "14") {
        return 14;
    }
    if (code == "16") {
        return 16;
    }
    return ReplyRouteOf(code).queryKind;
}

int IsAlphaText(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsLetter) ? 1 : 0;
}

std::string BuildDerivContractName(std::string_view symbol, std::string_view contract,
                                   std::string_view option, int32_t* product) {
    std::string suffix;
    if (option == "OCE") {
        suffix = "-CE";
    } else if (option == "OPE") {
        suffix = "-PE";
    } else if (option == "OC") {
        suffix = "-CA";
    } else if (option == "OP") {
        suffix = "-PA";
    } else if (option == "FX") {
        suffix = "-XX";
    }
    std::string expiry = SubString(contract, 2, 8);
    const std::string date = "-" + FormatExpiryDate(expiry);
    const char kind = contract.empty() ? '\0' : contract.front();

    std::string word;
    int32_t number = 0;
    std::string strike;
    // The length picks the family: up to 9 characters is a future, whose suffix becomes -XX
    // whatever option says; longer text is an option with the strike from index 9. An 'I' contract
    // is therefore FUTIDX with 2 or OPTIDX with 4.
    if (contract.size() <= 9) {
        switch (kind) {
            case 'I':
                word = "FUTIDX", number = 2;
                break;
            case 'S':
                word = "FUTSTK", number = 1;
                break;
            case 'C':
                word = "FUTCUR", number = 5;
                break;
            case 'M':
                word = "FUTCOM", number = 6;
                break;
            case 'R':
                word = "FUTIRD", number = 9;
                break;
            default:
                break;
        }
        suffix = "-XX";
    } else {
        strike = "-" + std::string(contract.substr(9));
        if (kind == 'I') {
            word = "OPTIDX", number = 4;
        } else if (kind == 'C') {
            word = "OPTCUR", number = 10;
        } else {
            // Kinds other than 'I' and 'C' count as stock options here, while an unknown kind of
            // future keeps an empty word and 0.
            word = "OPTSTK", number = 3;
        }
    }
    if (product) {
        *product = number;
    }
    std::string name = word + "-" + std::string(symbol) + date;
    name += contract.size() >= 9 ? strike + suffix : std::string("XX");
    return name;
}

}  // namespace pelk::common
