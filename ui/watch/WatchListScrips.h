#pragma once
// The scrips of a watch list section of MW.INI as its keys and values hold them: S<n> keys with
// "symbol/exchange" values ("&&" for "&"), each with its unique symbol under USymbol<n>. Qt Core
// only; the master lookups are handed in.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace watch::lists {

// The symbol of an S value: the first "/" field, "\" escaping, blanks trimmed.
QString SymbolOfValue(const QString& value);
// The text with "&&" read as "&".
QString Undoubled(QString text);
// Whether the key names a scrip (S..., but not SYMBOL).
bool IsScripKey(const QString& key);
// The number of an S<n> key, -1 for any other key.
int ScripNumber(const QString& key);
// The number after the highest S<n> of the keys, so that a scrip added there overwrites none;
// wider than an int, as the highest may be the largest int.
int64_t NextScripNumber(const QStringList& keys);

// The master's answers the walk needs: whether a unique symbol is known, and the unique symbol
// of a symbol (empty when there is none).
struct UniqueLookups {
    std::function<bool(const QString& unique)> known;
    std::function<QString(const QString& symbol)> bySymbol;
};
// The section's usable scrips in key order, each symbol once (without regard to case): (S value,
// unique symbol). A USymbol the master knows wins; else the symbol's own; none, no scrip.
std::vector<std::pair<QString, QString>> UsableScrips(
    const QStringList& keys, const std::function<QString(const QString& key)>& read,
    const UniqueLookups& lookups);

}  // namespace watch::lists
