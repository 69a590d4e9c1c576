#pragma once
// Texts of the master files as the reference data holds them: Latin-1 bytes (one byte a
// character, lossless into QString), compared exactly, ignoring case (both sides upper-cased)
// or trimmed (spaces only). Lookup arguments arrive as QString and are turned into bytes once.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

namespace refdata {

// The upper case of one Latin-1 character, where that is a Latin-1 character too.
char UpperByte(char c);

// Leading and trailing spaces (U+0020 only) removed.
std::string_view TrimSpaces(std::string_view text);
std::string_view LeftSpacesTrimmed(std::string_view text);

bool EqualIgnoringCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix);
// Upper-cased, then the first n characters of each compared (the runtime's Left).
bool LeftEqualIgnoringCase(std::string_view a, std::string_view b, size_t n);

// Hash of the text trimmed and upper-cased: every comparison the lookups make (exact, without
// case, trimmed) is finer than equality of that form, so equal hashes give all candidates.
uint32_t KeyHash(std::string_view text);

QString ToQString(std::string_view text);

// A lookup argument as bytes. A character outside Latin-1 can equal no text of a file, so such
// an argument matches nothing.
class Arg {
public:
    explicit Arg(QStringView text);
    explicit Arg(std::string_view bytes) : bytes_(bytes) {}

    bool valid() const { return valid_; }
    std::string_view view() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }

private:
    std::string bytes_;
    bool valid_ = true;
};

}  // namespace refdata
