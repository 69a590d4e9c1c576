#pragma once
// The one writer of OEDflts.cfg: line 1 with the 28 defaults, line 2 with the 26 quantity
// shortcuts, each value followed by "|" and each line by CR LF, put in place atomically, so a
// failed write keeps the old file.

#include <QString>
#include <QStringList>

namespace entry {

constexpr int kDefaultsValues = 28;

// The path of OEDflts.cfg in the configuration folder.
QString DefaultsFilePath();

// False, with the reason, when a value holds "|" or a line break, the count is not 28, or the
// file cannot be written; the old file then stays as it was.
bool WriteDefaultsFile(const QStringList& values, const QString& shortcuts, QString* error);

}  // namespace entry
