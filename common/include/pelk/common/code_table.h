#pragma once
// Code tables: an enumerated field is held as the index of its row and travels as the row's
// code. Decoding compares the received code with the first `compared` rows, in order, and gives
// the first match or the table's not-found index (which may lie outside the table); encoding an
// index outside the table gives an empty code.

#include <cstdint>
#include <span>
#include <string_view>

namespace pelk::common {

struct CodeTable {
    std::span<const std::string_view> rows;
    int32_t compared;  // rows the decoder compares, from the first
    int32_t notFound;  // what the decoder gives for a code that matches none
    // 0: the whole received text must equal the row; n: only the first n characters are
    // compared, as strncmp does.
    int32_t prefix = 0;

    constexpr int32_t Decode(std::string_view code) const {
        const auto limit = static_cast<size_t>(compared) < rows.size()
                               ? static_cast<size_t>(compared)
                               : rows.size();
        for (size_t i = 0; i < limit; ++i) {
            if (Matches(code, rows[i])) {
                return static_cast<int32_t>(i);
            }
        }
        return notFound;
    }
    constexpr int32_t DecodeChar(char c) const {
        return Decode(c == '\0' ? std::string_view() : std::string_view(&c, 1));
    }
    constexpr std::string_view Encode(int32_t index) const {
        if (index < 0 || static_cast<size_t>(index) >= rows.size()) {
            return {};
        }
        return rows[static_cast<size_t>(index)];
    }
    constexpr char EncodeChar(int32_t index) const {
        const std::string_view row = Encode(index);
        return row.empty() ? '\0' : row.front();
    }

private:
    constexpr bool Matches(std::string_view code, std::string_view row) const {
        if (prefix > 0) {
            const auto n = static_cast<size_t>(prefix);
            return code.substr(0, n) == row.substr(0, n);
        }
        return code == row;
    }
};

// The named lookups are function objects over one table each, so a table and its two
// lookups are declared in three lines.
struct CodeDecoder {
    const CodeTable& table;
    constexpr int32_t operator()(std::string_view code) const { return table.Decode(code); }
};
struct CodeEncoder {
    const CodeTable& table;
    constexpr std::string_view operator()(int32_t index) const { return table.Encode(index); }
};
struct CharDecoder {
    const CodeTable& table;
    constexpr int32_t operator()(char c) const { return table.DecodeChar(c); }
};
struct CharEncoder {
    const CodeTable& table;
    constexpr char operator()(int32_t index) const { return table.EncodeChar(index); }
};

// 16-bit numeric tables: the first row holding the value, else the last index.
struct NumericTable {
    std::span<const int16_t> values;

    constexpr int32_t FromValue(int16_t value) const {
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] == value) {
                return static_cast<int32_t>(i);
            }
        }
        return static_cast<int32_t>(values.size()) - 1;
    }
    constexpr int16_t ToValue(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < values.size()
                   ? values[static_cast<size_t>(index)]
                   : int16_t{0};
    }
};
struct NumericDecoder {
    const NumericTable& table;
    constexpr int32_t operator()(int16_t value) const { return table.FromValue(value); }
};
struct NumericEncoder {
    const NumericTable& table;
    constexpr int16_t operator()(int32_t index) const { return table.ToValue(index); }
};

}  // namespace pelk::common
