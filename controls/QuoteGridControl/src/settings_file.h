#pragma once
// The column settings file (a sequence of 324-byte records, nothing before or after them) and
// the pieces of the comma-separated export.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "column_list.h"

namespace qgrid {

constexpr int kSettingsRecordSize = 324;

// One record: the three texts as length-prefixed strings of at most 100 single-byte
// characters, then the width, the flags, the type and the alignment.
QByteArray EncodeSettingsRecord(const TColumn& column, int32_t width);
// Every record of a file as a column with the colours and the sortability of a new one;
// nothing when the file is not a whole number of well-formed records.
std::optional<std::vector<TColumn>> DecodeSettingsFile(const QByteArray& bytes);

// A value as the export writes it, followed by its comma. A piece holding a character
// outside codes 32 to 126 is cut there; one holding a comma, a double quote or a line break
// is quoted, inner quotes doubled, so that the line reads back into the same columns.
QString ExportPiece(const QString& value, bool printableOnly);

}  // namespace qgrid
