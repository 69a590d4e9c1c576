/*
 * Masks session contexts and passwords in log text, in place and without regard to ASCII case. One
 * pass handles name=value parameters and may change the text's length; the other handles labelled
 * dump lines and overwrites character by character, so the length stays.
 */
#include "redact.h"

#include <array>
#include <cstring>
#include <string_view>

namespace pelk::journal {
namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

size_t FindNoCase(std::string_view text, std::string_view word) {
    // Adding to i rather than subtracting the sizes avoids unsigned wrap when the word is longer
    // than the text.
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (EqualsNoCase(text.substr(i, word.size()), word)) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool EndsParameter(char c) {
    return c == '&' || c == ' ' || c == '"' || c == '\'' || c == '\r';
}

}  // namespace

void RedactSessionContextParameters(std::string& text) {
    constexpr std::string_view kName = "sessioncontext";
    size_t from = 0;
    // Most lines hold no "=" at all; each one found is checked for the name before it.
    while (true) {
        const void* hit = std::memchr(text.data() + from, '=', text.size() - from);
        if (hit == nullptr) {
            return;
        }
        const size_t equals = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
        from = equals + 1;
        // The length test comes first, since the subtraction below would wrap. Only the characters
        // just before '=' are compared, so a longer name ending in the word matches too.
        if (equals < kName.size() ||
            !EqualsNoCase(std::string_view(text).substr(equals - kName.size(), kName.size()),
                          kName)) {
            continue;
        }
        size_t end = from;
        while (end < text.size() && !EndsParameter(text[end]) && text[end] != '\n') {
            ++end;
        }
        // "sessionContext=abcde&x=1" becomes "sessionContext=***&x=1", and the search resumes at
        // '&'. An empty value also gets the stars.
        text.replace(from, end - from, "***");
        from += 3;
    }
}

void RedactDumpSecrets(std::string& text) {
    constexpr std::array<std::string_view, 2> kSecretLabels = {"sessioncontext", "password"};
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        for (const std::string_view label : kSecretLabels) {
            const size_t at = FindNoCase(line, label);
            if (at == std::string_view::npos) {
                continue;
            }
            size_t value = lineStart + at + label.size();
            // strchr also finds the terminating zero, so a zero byte in the text has to be ruled
            // out first.
            while (value < lineEnd && text[value] != '\0' &&
                   std::strchr("-> :=\t", text[value]) != nullptr) {
                ++value;
            }
            // For "Password -> abc" the separators are skipped and "abc" becomes "***"; a '\r'
            // ends the masking, which keeps the line ending.
            for (size_t i = value; i < lineEnd && text[i] != '\r'; ++i) {
                text[i] = '*';
            }
            break;
        }
        lineStart = lineEnd + 1;
    }
}

}  // namespace pelk::journal
