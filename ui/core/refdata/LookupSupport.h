#pragma once
// Helpers the readers and lookups of the reference data share (not part of its interface).

#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/refdata/MasterData.h"
#include "core/refdata/RefText.h"
#include "core/refdata/SettingSource.h"

namespace refdata {

inline bool On(Market market) {
    return Settings().Enabled(market);
}

// The runtime's number routines over a byte text: the text widened into a stack buffer (long
// texts into a QString), so that the one set of rules in ui/core/vb applies.
template <typename Fn>
auto WithQStringView(std::string_view text, Fn&& fn) {
    std::array<char16_t, 64> buffer;
    if (text.size() <= buffer.size()) {
        for (size_t i = 0; i < text.size(); ++i) {
            buffer[i] = static_cast<unsigned char>(text[i]);
        }
        return fn(QStringView(buffer.data(), static_cast<qsizetype>(text.size())));
    }
    const QString wide = ToQString(text);
    return fn(QStringView(wide));
}

// GetSegmentNo over byte texts.
int16_t SegmentNoOf(std::string_view exchangeCode, std::string_view instrumentType);

// The segment digit of a unique id (its first character), -1 when that is not a digit.
inline int SegmentDigit(std::string_view uniqueId) {
    return !uniqueId.empty() && uniqueId[0] >= '0' && uniqueId[0] <= '9' ? uniqueId[0] - '0' : -1;
}
inline int SegmentDigit(const QString& uniqueId) {
    return !uniqueId.isEmpty() && uniqueId[0] >= u'0' && uniqueId[0] <= u'9'
               ? uniqueId[0].unicode() - u'0'
               : -1;
}

// Whether text is symbol + " (" + series + ")".
inline bool IsDisplayForm(std::string_view text, std::string_view symbol, std::string_view series) {
    return text.size() == symbol.size() + series.size() + 3 && StartsWith(text, symbol) &&
           text.substr(symbol.size(), 2) == " (" &&
           text.substr(symbol.size() + 2, series.size()) == series && text.back() == ')';
}

// The first row of an equity table whose display form (its symbol, trimmed when asked, then
// " (", series, ")") equals the text and that passes pred; -1 when none. The candidates are
// taken by each symbol the text could begin with.
template <typename Pred>
int FirstByDisplayForm(const EquityTable& table, std::string_view text, bool trimSymbol,
                       Pred&& pred) {
    int found = -1;
    for (size_t p = text.find(" ("); p != std::string_view::npos; p = text.find(" (", p + 1)) {
        const int row = table.First(ix::kEqSymbol, Arg(text.substr(0, p)), [&](int r) {
            std::string_view symbol = table.View(r, EquityCol::Symbol);
            if (trimSymbol) {
                symbol = TrimSpaces(symbol);
            }
            return IsDisplayForm(text, symbol, table.View(r, EquityCol::Series)) && pred(r);
        });
        if (row >= 0 && (found < 0 || row < found)) {
            found = row;
        }
    }
    return found;
}

// The part of a unique id after its first "-", trimmed (the whole id when it has none).
inline std::string_view TokenOfUniqueId(std::string_view uniqueId) {
    const size_t dash = uniqueId.find('-');
    return TrimSpaces(dash == std::string_view::npos ? uniqueId : uniqueId.substr(dash + 1));
}

// The column of the first (last) row a lookup finds; the empty text when it finds none.
template <typename Table, typename Col, typename Pred>
QString FirstText(const Table& table, size_t index, const Arg& key, Pred&& pred, Col column) {
    const int row = table.First(index, key, pred);
    return row >= 0 ? table.Text(row, column) : QString();
}
template <typename Table, typename Col, typename Pred>
QString LastText(const Table& table, size_t index, const Arg& key, Pred&& pred, Col column) {
    const int row = table.Last(index, key, pred);
    return row >= 0 ? table.Text(row, column) : QString();
}

}  // namespace refdata
