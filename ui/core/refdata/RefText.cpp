/*
 * Holds the byte-level rules for trimming, comparing and hashing that table indexes and lookups
 * share. EqualIgnoringCase and KeyHash fold case through the same table, so texts that are equal
 * without case also hash alike. The trimming functions return views into the caller's bytes and
 * copy nothing.
 */
#include "core/refdata/RefText.h"

#include <QChar>

#include <array>

namespace refdata {
namespace {

std::array<char, 256> BuildUpperTable() {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const char16_t upper = QChar(static_cast<char16_t>(c)).toUpper().unicode();
        // A letter whose capital lies outside Latin-1 stays as it is: 0xFF would become U+0178,
        // which does not fit in a byte.
        table[static_cast<size_t>(c)] = static_cast<char>(upper <= 0xFF ? upper : c);
    }
    return table;
}

const std::array<char, 256>& UpperTable() {
    static const std::array<char, 256> table = BuildUpperTable();
    return table;
}

}  // namespace

char UpperByte(char c) {
    // Through unsigned char, as a plain char above 0x7F may be negative and would index before the
    // table.
    return UpperTable()[static_cast<unsigned char>(c)];
}

std::string_view TrimSpaces(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] == ' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == ' ') {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string_view LeftSpacesTrimmed(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') {
        ++begin;
    }
    return text.substr(begin);
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    const auto& upper = UpperTable();
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])]) {
            return false;
        }
    }
    return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool LeftEqualIgnoringCase(std::string_view a, std::string_view b, size_t n) {
    // substr stops at the end of a shorter text, so with n = 3 "AB" and "ABC" differ, while "ABCD"
    // and "abcx" match.
    return EqualIgnoringCase(a.substr(0, n), b.substr(0, n));
}

uint32_t KeyHash(std::string_view text) {
    const auto& upper = UpperTable();
    uint32_t hash = 2166136261u;  // FNV-1a
    // Trimmed here, so " Abc " and "ABC" land on the same hash and the lookup's own comparison
    // tells them apart.
    for (const char c : TrimSpaces(text)) {
        hash =
            (hash ^ static_cast<unsigned char>(upper[static_cast<unsigned char>(c)])) * 16777619u;
    }
    // Finalise, so that the low bits the table uses depend on every byte.
    hash ^= hash >> 15;
    hash *= 0x2c1b3c6du;
    hash ^= hash >> 12;
    return hash;
}

QString ToQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

Arg::Arg(QStringView text) {
    bytes_.resize(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0xFF) {
            // The cast below keeps only the low byte, so U+0141 would turn into "A"; the cleared
            // flag is what stops MasterTable from looking up such a key.
            valid_ = false;
        }
        bytes_[static_cast<size_t>(i)] = static_cast<char>(c);
    }
}

}  // namespace refdata
