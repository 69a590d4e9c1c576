/*
 * Reads a comma-separated code list from disk into code and description pairs, splitting at line
 * feeds and stripping terminator characters before the blanks.
 */
#include "core/refdata/CodeFile.h"

#include <QFile>
#include <QStringList>

#include "core/vb/modStrings.h"

namespace refdata {

std::optional<std::vector<CodeLine>> ReadCodeFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QStringList pieces = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // split gives at least one piece even for an empty file, so there is one to remove; "A,x\nB,y"
    // yields just the A line.
    pieces.removeLast();  // the text after the last line feed
    std::vector<CodeLine> lines;
    lines.reserve(static_cast<size_t>(pieces.size()));
    for (const QString& piece : pieces) {
        const QStringList fields = modStrings::SplitString(piece, u",", {}, true);
        if (fields.size() < 2) {
            continue;
        }
        QString description = fields.at(1);
        description.remove(modStrings::kTerminator);
        if (description.endsWith(QLatin1Char('\r'))) {
            description.chop(1);
        }
        QString code = fields.at(0);
        code.remove(modStrings::kTerminator);
        lines.push_back({code.trimmed(), description.trimmed()});
    }
    return lines;
}

}  // namespace refdata
