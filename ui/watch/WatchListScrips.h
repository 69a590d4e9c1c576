#pragma once
// The scrips of a watch list section of MW.INI as its keys and values hold them: S<n> keys with
// "symbol/exchange" values ("&&" for "&"), each with its unique symbol under USymbol<n>. Qt Core
// only; the master lookups are handed in.

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace watch::lists {

// The symbol of an S value: the first "/" field, "\" escaping, blanks trimmed.
QString SymbolOfValue(const QString& value);
// What tells one scrip of a section from another: its "/" fields ("&&" read as "&"), each
// trimmed and upper-cased: the symbol, its exchange and the board where the value has one.
QString ScripOfValue(const QString& value);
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
// The section's usable scrips in key order, each symbol of an exchange once and each instrument
// once (without regard to case): (S value, unique symbol). A USymbol the master knows wins; else
// the symbol's own; none, no scrip.
std::vector<std::pair<QString, QString>> UsableScrips(
    const QStringList& keys, const std::function<QString(const QString& key)>& read,
    const UniqueLookups& lookups);

// A scrip as a section holds it: its S value and its unique symbol.
struct StoredScrip {
    QString value;
    QString unique;
    bool operator==(const StoredScrip&) const = default;
};
// A scrip of the section as the walk finds it (each symbol of an exchange once, each instrument
// once), with the unique symbol this session's master resolves it to (empty when it cannot: a
// market this user lacks, or a master not loaded).
struct SectionScrip {
    StoredScrip stored;
    QString resolved;
};
std::vector<SectionScrip> SectionScrips(const QStringList& keys,
                                        const std::function<QString(const QString& key)>& read,
                                        const UniqueLookups& lookups);
// The scrips a window writes back: its own rows in their order, each row the section holds
// (by its unique symbol, else by its symbol and exchange) with the section's text for it; the
// section's scrips this session cannot resolve stay as they stood, after the row that precedes
// them in the section. A session that could not load a scrip cannot have removed it, unless its
// unique symbol is one the window's user removed.
std::vector<StoredScrip> WriteBackScrips(std::vector<StoredScrip> rows,
                                         const std::vector<SectionScrip>& section,
                                         const QSet<QString>& removed);

}  // namespace watch::lists
