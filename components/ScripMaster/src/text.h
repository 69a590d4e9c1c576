#pragma once
// Small text helpers of the instrument master: fixed-width texts, trimming and the number
// reading of the master files.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "pelk/common/strings.h"

namespace scripmaster {

// A zero-terminated text of a fixed place; a longer value is cut to the place less one.
template <size_t N>
struct FixedText {
    char data[N] = {};

    void Set(std::string_view value) {
        const size_t n = std::min(value.size(), N - 1);
        if (n > 0) {  // an empty view may carry a null pointer
            std::memcpy(data, value.data(), n);
        }
        std::memset(data + n, 0, N - n);
    }
    std::string_view view() const { return {data, ::strnlen(data, N)}; }
    bool empty() const { return data[0] == '\0'; }
    const char* c_str() const { return data; }
};

inline std::string_view TrimTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Removes the trailing blanks of a caller's zero-terminated text in place (the lookups do this
// to their argument) and returns what is left.
inline std::string_view TrimCallerText(char* text) {
    if (text == nullptr) {
        return {};
    }
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') {
        text[--n] = '\0';
    }
    return {text, n};
}

using pelk::common::LeadingNumber;

// snprintf into a std::string, for the few composed keys and log lines.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer,
                       n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

// Copies a text into a caller's buffer of `size` bytes, cut and terminated.
inline void CopyBounded(char* out, size_t size, std::string_view text) {
    pelk::common::CopyText(out, size, text);
}

}  // namespace scripmaster
