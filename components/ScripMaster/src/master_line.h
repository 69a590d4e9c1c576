#pragma once
// How the instrument master reads a line of a master file, and its expiry text helpers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scripmaster {

// The fields of one master line: split at "|", a run of separators counts as one (an empty
// field takes no number), each field keeps at most 99 characters, a missing field is empty.
class MasterFields {
public:
    static constexpr size_t kMaxFields = 32;  // no loader reads beyond field 26

    explicit MasterFields(std::string_view line);

    std::string_view Raw(size_t i) const { return i < count_ ? fields_[i] : std::string_view(); }
    // The field without its trailing spaces (leading spaces and tabs stay).
    std::string_view operator[](size_t i) const;
    int32_t Number(size_t i) const;
    size_t size() const { return count_; }

private:
    std::array<std::string_view, kMaxFields> fields_{};
    size_t count_ = 0;
};

// "2011-09-30" gives "Sep2011": the month's name after the first '-', then the first four
// characters. A month outside 1..12 gives two blanks for the name.
std::string ExpiryMonthText(std::string_view date);
// The two characters after the second '-'.
std::string_view ExpiryDayText(std::string_view date);
// The text up to its first line feed.
std::string_view StripNewline(std::string_view text);

}  // namespace scripmaster
