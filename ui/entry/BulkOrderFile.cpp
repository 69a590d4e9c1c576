// Reading, splitting and marking the bulk order file: the file's text on Qt Core alone.

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "core/vb/VbString.h"
#include "entry/BulkOrderFile.h"
#include "pelk/common/editions.h"
#include "pelk/platform/files.h"

using pelk::common::Edition;

namespace bulk {
namespace {

QString Word(int edition) {
    return edition == Edition::Ulvan ? QStringLiteral("Batch") : QStringLiteral("Bulk");
}

}  // namespace

QStringList SplitLine(const QString& line) {
    QStringList fields = QString(line).remove(QLatin1Char('"')).split(QLatin1Char(','));
    for (QString& f : fields) {
        f = vb::Trim(f);
    }
    return fields;
}

QString FullSymbol(const QString& symbol, const QString& series) {
    if (symbol.isEmpty()) {
        return {};
    }
    if (symbol.startsWith(QLatin1String("FUT")) || symbol.startsWith(QLatin1String("OPT")) ||
        series.isEmpty()) {
        return symbol;
    }
    return symbol + QStringLiteral(" (") + series + QLatin1Char(')');
}

FileContent ReadLines(const QString& path, int edition) {
    FileContent out;
    const QString word = Word(edition);
    const QString invalid = QStringLiteral("Not a valid ") + word + QStringLiteral(" Order File");
    if (vb::Trim(path).isEmpty()) {
        out.message = word + QStringLiteral(" Order file not found.");
        return out;
    }
    if (!QFileInfo(path).isFile()) {
        out.message = word + QStringLiteral(" Order file not found.");
        return out;
    }
    if (platform::FileHeldElsewhere(path.toStdString())) {
        out.message =
            word + QStringLiteral(" Order File is open.. Please Save and Close to place Orders..");
        return out;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.message = word + QStringLiteral(" Order file not found.");
        return out;
    }
    // Bounded before anything is split: a huge file cannot hold the lines a grid may take. The
    // read asks for what the file holds (a buffer of the bound would be cleared for every file),
    // then for the rest up to the bound should it have grown meanwhile.
    QByteArray bytes = file.read(std::min(file.size(), kMaxFileBytes) + 1);
    if (!file.atEnd() && bytes.size() <= kMaxFileBytes) {
        bytes += file.read(kMaxFileBytes + 1 - bytes.size());
    }
    if (bytes.size() > kMaxFileBytes) {
        out.message = invalid + QStringLiteral(": the file is larger than ") +
                      QString::number(kMaxFileBytes / (1024 * 1024)) + QStringLiteral(" MB");
        return out;
    }
    const QString text = QString::fromLocal8Bit(bytes);
    QStringList raw = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // The line end after the last line opens no line of its own.
    if (!raw.isEmpty() && raw.back().isEmpty()) {
        raw.removeLast();
    }
    for (const QString& line : raw) {
        const QString trimmed = vb::Trim(line);
        if (trimmed.isEmpty()) {
            out.message = invalid;
            return out;
        }
        out.lines.push_back(trimmed);
    }
    if (out.lines.isEmpty() || SplitLine(out.lines.front()).size() != kColumns) {
        out.message = invalid;
        out.lines.clear();
        return out;
    }
    if (out.lines.size() - 1 > kMaxRows) {
        out.message = word + QStringLiteral(" Order should Accept only 1000 Records");
        out.lines.clear();
        return out;
    }
    for (int i = 1; i < out.lines.size(); ++i) {
        QStringList fields = SplitLine(out.lines[i]);
        if (fields.size() < kColumns) {
            // A short line could be taken for another order: nothing of the file is loaded.
            out.message = invalid + QStringLiteral(": line ") + QString::number(i + 1) +
                          QStringLiteral(" has fewer than 15 fields");
            out.rows.clear();
            out.lines.clear();
            return out;
        }
        const QString sent = fields[Sent].toUpper();
        // A comma inside a value ("1,050.40") moves every later column: the Sent column is then
        // another value, so the line is shown refused rather than passed over unseen.
        const bool extra = fields.size() > kColumns;
        bool markedYes = false;
        for (qsizetype c = Sent; c < fields.size(); ++c) {
            markedYes =
                markedYes || fields[c].compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
        }
        if (sent != QLatin1String("NO") && sent != QLatin1String("E") && (!extra || markedYes)) {
            continue;
        }
        LoadedRow row;
        row.line = i;
        row.symbol = FullSymbol(fields[Symbol], fields[Series]);
        // What is sent comes from these very fields: one the grid would cut is refused.
        if (extra) {
            row.refusal = QStringLiteral("the line has ") + QString::number(fields.size()) +
                          QStringLiteral(" fields, not 15: a value holds a comma");
        } else if (sent == QLatin1String("E")) {
            row.refusal = QStringLiteral("marked E (refused) in the file");
        } else {
            row.refusal = FieldTooLong(fields, row.symbol);
        }
        row.fields = std::move(fields);
        out.rows.push_back(std::move(row));
    }
    out.ok = true;
    return out;
}

QString FieldTooLong(const QStringList& f, const QString& fullSymbol) {
    static const char* const kNames[kColumns] = {
        "Exch",      "Product",       "Symbol", "Series",    "Segment Type",
        "Qty",       "FillType",      "Price",  "Client Id", "B/S",
        "PriceType", "Trigger Price", "Sent",   "ExpDate",   "Board"};
    for (int c = 0; c < kColumns && c < f.size(); ++c) {
        const int room = FieldRoom(static_cast<Column>(c));
        const qsizetype length = c == Symbol ? fullSymbol.size() : f[c].size();
        if (room > 0 && length > room) {
            return QStringLiteral("the ") + QLatin1String(kNames[c]) +
                   QStringLiteral(" field has ") + QString::number(length) +
                   QStringLiteral(" characters, more than the ") + QString::number(room) +
                   QStringLiteral(" its column holds");
        }
    }
    return {};
}

QString MarkSent(const QString& line, const QString& mark) {
    // Walk to the thirteenth column: commas separate columns (a value holds none).
    int column = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != QLatin1Char(',')) {
            continue;
        }
        if (column == Sent) {
            const QString field = line.mid(start, i - start);
            const bool quoted = field.contains(QLatin1Char('"'));
            const QString text = quoted ? QLatin1Char('"') + mark + QLatin1Char('"') : mark;
            return line.left(start) + text + line.mid(i);
        }
        ++column;
        start = i + 1;
    }
    return line;
}

bool WriteLines(const QString& path, const QStringList& lines) {
    QByteArray data;
    for (const QString& line : lines) {
        data += line.toLocal8Bit();
        data += "\r\n";
    }
    return platform::WriteFileAtomic(
        path.toStdString(), std::string_view(data.constData(), static_cast<size_t>(data.size())));
}

RowValues ValuesOf(const LoadedRow& row) {
    const QStringList& f = row.fields;
    return {f[Exch],         f[Product], row.symbol,  f[Segment], f[Qty],
            f[FillType],     f[Price],   f[ClientId], f[Side],    f[PriceType],
            f[TriggerPrice], f[ExpDate], f[Board]};
}

}  // namespace bulk
