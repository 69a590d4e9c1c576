#pragma once
// The text of a saved workspace file and of the captions its lines hold: how the lines are cut
// from the file's bytes and split into fields, the fields a window's line needs, and the parts
// of a saved watch or depth caption. Qt Core only.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace workspace {

// What one workspace file may hold. A saved file has a few dozen lines, so a far larger one is
// not one of ours: only its start is read, and no reading of it grows past these.
inline constexpr qsizetype kMaxWorkSpaceFileBytes = 1 << 20;
inline constexpr qsizetype kMaxWorkSpaceLines = 4096;

// The lines of a workspace file's bytes (Latin-1, LF or CR LF), at most kMaxWorkSpaceLines of
// them from the first kMaxWorkSpaceFileBytes. When the bytes are only the start of a longer
// file, the line the cut fell in is left out.
QStringList WorkSpaceFileLines(QByteArray bytes, bool wholeFile);
// One line split by the reading rule: cut at every comma not right after a backslash, each
// field trimmed, the end marker left on a last field that runs to the end of the line.
QStringList SplitWorkSpaceLine(const QString& line);
// The leading number of a field (0 when there is none).
double FieldNumber(const QStringList& fields, int index);
// The line's workspace number (field 0).
int LineWorkSpace(const QStringList& fields);
// The fields the line of a window kind must have before the loader acts on it.
int FieldsNeeded(const QString& kind);
// A depth window's kind: "frmStkQt", or "frmMWStkQt" for the split one a watch opens. Both
// lines hold the same fields; a reader that knows only the first passes the second over.
bool IsDepthKind(const QString& kind);
bool IsSplitDepthKind(const QString& kind);

// A value made safe for a workspace line: commas escaped, line breaks made blanks, and a
// trailing backslash kept apart from the comma after it.
QString EscapeField(const QString& value);

// The board of a board watch caption ("Auction Watch" 0 ... "Oddlot Watch" 3), -1 for others.
int16_t BoardSlot(const QString& caption);

// The parts of a saved depth caption: the exchange and the symbol; false when it has too few.
bool ParseDepthCaption(const QString& caption, int32_t edition, QString& exchange, QString& symbol);
// The list name (field 2) and theme (field 4) of a market watch caption.
void ParseWatchCaption(const QString& caption, QString& listName, QString& theme);

}  // namespace workspace
