#pragma once
// The lines of the program's own text files (settings, workspaces, themes) as it writes them:
// split at LF, each without the CRs that end it. A file that passed through a transfer adding a
// CR to every line (CR CR LF) reads as the program's own.

#include <QString>
#include <QStringList>

namespace files {

// The line without the CRs at its end.
inline void ChopLineEnd(QString& line) {
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == u'\r') {
        --end;
    }
    line.truncate(end);
}

// The text's lines; the break after the last line gives no line of its own.
inline QStringList SplitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        ChopLineEnd(line);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

}  // namespace files
