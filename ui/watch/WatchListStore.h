#pragma once
// The watch lists of MW.INI: one section per list, "(DEFAULT)" appended to the default list's
// name. Every operation reads or writes the file at once through its IniFile (temporary file and
// rename); the store keeps nothing in memory.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "watch/WatchListScrips.h"

namespace watch::lists {

// One instrument picked in the instrument search.
struct Picked {
    QString symbol;
    QString exchange;
    QString unique;
};

// Creates the list with its placeholder key NONE = "NONE/NONE".
bool SaveWatchList(const QString& name);
// One S<n>/USymbol<n> pair per picked instrument with a symbol, then NONE goes. In add mode the
// numbers start after the highest number in the section, so no scrip is overwritten; false with
// nothing written when they would pass the largest int.
bool SaveWatchSymbols(const std::vector<Picked>& picked, const QString& target, bool addMode);
// Deletes the list's section; "Delete Section Failed." when the file cannot be written.
bool RemoveWatch(const QString& name);
// Section names in file order, blank ones left out.
QStringList GetWatchList();
// The display texts of the list's usable instruments ("&&" read as "&").
QStringList GetMyWatchSymbols(const QString& name);
// The unique symbols of the list's usable instruments at 1 to k, with blank entries at 0 and
// k + 1. A USymbol key known to the master wins; else the S symbol resolves (series NR or SP
// only). Sets OpenedScripCount.
QStringList GetMyWatchUSymbols(const QString& name);
int32_t& OpenedScripCount();
// What a window writes to the list's section: its rows, with the section's scrips this session's
// master cannot resolve kept at their places as they stood (WriteBackScrips).
std::vector<StoredScrip> ScripsToWrite(const QString& name, std::vector<StoredScrip> rows,
                                       const QSet<QString>& removed = {});
// Moves the default mark to names[chosen] (and off any other entry), in names and in the file in
// one write; the sections keep their place and keys.
bool MoveDefault(QStringList& names, int chosen);
// Deletes the first scrip whose S value ("&&" read as "&") equals the text without case, and
// its USymbol key. False when no key matched.
bool RemoveScrip(const QString& list, const QString& text);

}  // namespace watch::lists
