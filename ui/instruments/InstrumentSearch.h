#pragma once
// The three incremental searches of the instrument search window over the master tables and
// the open IPO issues: which list an exchange and product choose, which entries match the
// typed text, and the result rows in the grid's column order. Widget-free; main thread.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace instruments {

constexpr int kResultColumns = 13;
constexpr int kTickColumn = 7;
constexpr int kUniqueColumn = 6;
// The tick cell's texts (drawn as boxes in the symbol font).
inline const QString kUnticked = QStringLiteral("q");
inline const QString kTicked = QString(QChar(0xFE));

using ResultRow = std::array<QString, kResultColumns>;

struct SearchInput {
    QString exchange;  // the exchange box's text
    QString product;   // the product box's text
    QString sector;    // the sector box's text ("ALL" or a sector name)
    QString text;      // the search box's text
};

struct SearchOutcome {
    // Sorted on column 0 descending (the list order kept among equal exchanges).
    std::vector<ResultRow> rows;
    // More matches than the grid can hold during the scan; rows holds the first ones, unsorted.
    bool overflow = false;
};

// The symbol search: the key must begin with the typed text (case and surrounding blanks do
// not count); at most `capacity` rows are written.
SearchOutcome SymbolSearch(const SearchInput& input, int capacity = 999);
// By company (or issue) name, and by the exchange's own code or token; the typed text counts
// with its blanks. More than `capacity` matches is an overflow.
SearchOutcome CompanySearch(const SearchInput& input, int capacity = 9999);
SearchOutcome ExchangeSymbolSearch(const SearchInput& input, int capacity = 9999);

// The sector box's names after "ALL": the distinct non-empty sector names in file order; empty
// when the sector file gives no more than one distinct name.
QStringList SectorChoices();

// The derivative products, whose symbols begin with the product name and "-".
bool IsDerivativeProduct(const QString& product);

}  // namespace instruments
