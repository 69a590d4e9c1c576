#pragma once
// Chart seeds: before prices flow, each watched instrument's chart file of this run
// ("<stats><pid>.<key>.CSV") takes the data rows of the newest chart file of the instrument left
// by an earlier run, so a chart does not start empty. "Newest" is by time of day of the last
// change, as the charts have always chosen it.

#include <QString>
#include <QStringList>

#include <optional>

namespace watch::charts {

// "name HH:MM:SS" per *.CSV file of the folder, oldest time of day first, equal times in name
// order. Nothing when the folder cannot be listed.
std::optional<QStringList> BuildChartList(const QString& folder);
// Stable sort by the last 8 characters of each trimmed entry.
QStringList SortTheArray(QStringList entries);

// The chart file of this run for the key.
QString TargetName(const QString& key, uint16_t processId);

// Seeds each key of "a|b|c" from the list. `added` is the instrument-search form: a key whose
// target exists is passed over, and a source must hold "<key>.csv". False (and the reason) when
// a file could not be read or written; keys outside [A-Za-z0-9_-] are passed over.
bool Seed(const QString& folder, const QStringList& list, const QString& keys, bool added,
          uint16_t processId, QString& failure);

// The watch's entry points: CreateGraph lists the stats folder anew and reports a failure with
// the "Create Graph" box; CreateInsGraph uses the last list (or lists the folder while none is
// kept) and returns false on failure for its caller to report.
void CreateGraph(const QString& keys);
bool CreateInsGraph(const QString& keys);
// The stats folder (File_Stats of the program's settings) as the file system knows it.
QString StatsFolder();

}  // namespace watch::charts
