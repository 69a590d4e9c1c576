#include "widgets/grid/GridCsvExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include "core/prompt/Prompt.h"
#include "core/vb/VbString.h"
#include "pelk/platform/files.h"
#include "pelk/platform/log.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FlexGrid.h"

namespace grid {

namespace {

// Digits, optionally grouped by commas, with an optional sign and decimals: "-12.50",
// "1,23,456.00". A spreadsheet reads it as the number it shows.
bool PlainNumber(QStringView cell) {
    qsizetype i = cell.startsWith(u'-') || cell.startsWith(u'+') ? 1 : 0;
    bool digit = false;
    bool afterComma = false;
    for (; i < cell.size() && cell[i] != u'.'; ++i) {
        const QChar c = cell[i];
        if (c >= u'0' && c <= u'9') {
            digit = true;
            afterComma = false;
        } else if (c == u',' && digit && !afterComma) {
            afterComma = true;
        } else {
            return false;
        }
    }
    if (!digit || afterComma) {
        return false;
    }
    if (i < cell.size()) {
        if (++i == cell.size()) {
            return false;
        }
        for (; i < cell.size(); ++i) {
            if (cell[i] < u'0' || cell[i] > u'9') {
                return false;
            }
        }
    }
    return true;
}

// One cell as the books have always written it: its commas taken out and nothing quoted, so
// files read by existing sheets and scripts keep their form. A line break inside the cell
// becomes a blank, so each row stays one line; text a sheet would run as a formula (a leading
// "=", "+", "-", "@" or control character, from a symbol, a name or a server text) gets a
// leading apostrophe, numbers stay numbers.
void AppendCell(QString& out, QStringView cell) {
    QString plain;
    plain.reserve(cell.size());
    for (const QChar c : cell) {
        if (c == u'\n' || c == u'\r') {
            plain += u' ';
        } else if (c != u',') {
            plain += c;
        }
    }
    const bool formula = !plain.isEmpty() &&
                         (plain[0] == u'=' || plain[0] == u'+' || plain[0] == u'-' ||
                          plain[0] == u'@' || plain[0] == u'\t') &&
                         plain != u"-" && !PlainNumber(plain);
    if (formula) {
        out += u'\'';
    }
    out += plain;
}

}  // namespace

QString CsvFromGridText(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (const QString& line : lines) {
        bool first = true;
        for (const QStringView cell : QStringView(line).split(u'\t')) {
            if (!first) {
                out += u',';
            }
            first = false;
            AppendCell(out, cell);
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

QByteArray CsvFileBytes(const QString& csv) {
    QByteArray bytes = csv.toUtf8();
    // Spreadsheets take a file without a byte-order mark for their local code page: a file with
    // text beyond ASCII says it is UTF-8, a plain one stays as it always was.
    if (bytes.size() != csv.size()) {
        bytes.prepend("\xEF\xBB\xBF");
    }
    return bytes;
}

namespace {

// The export of a grid text (caption line first) once there is something to write.
QString ExportText(const QString& text, const QString& startFolder = {}) {
    prompt::IPrompt& ui = prompt::Prompt();
    const std::optional<QString> chosen =
        ui.saveFile({QStringLiteral("Select Path and Filename to Export Grid Data"),
                     QStringLiteral("*.csv"),
                     {},
                     prompt::SaveDialogFolder(startFolder)});
    if (!chosen || vb::Trim(*chosen).isEmpty()) {
        return {};
    }
    QString target = *chosen;
    if (!target.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) {
        target += QStringLiteral(".csv");
    }
    if (QFileInfo::exists(target) &&
        ui.message(QStringLiteral("%1 already exists.\r\nDo you want to replace it?")
                       .arg(QDir::toNativeSeparators(target)),
                   prompt::AppTitle(), prompt::Icon::Exclamation, prompt::Buttons::YesNo,
                   2) != prompt::vbYes) {
        return {};
    }
    // The grid's text export goes through a temporary file, as the book rule has it.
    QTemporaryFile temporary(QDir::tempPath() + QStringLiteral("/invGrid1-XXXXXX.txt"));
    if (!temporary.open()) {
        platform::LogLine(platform::LogLevel::Err, "export: no temporary file");
        return {};
    }
    temporary.write(text.toUtf8());
    temporary.flush();
    temporary.seek(0);
    const QByteArray csv = CsvFileBytes(CsvFromGridText(QString::fromUtf8(temporary.readAll())));
    if (!platform::WriteFileAtomic(
            target.toStdString(),
            std::string_view(csv.constData(), static_cast<size_t>(csv.size())))) {
        platform::LogLine(platform::LogLevel::Err, "export: cannot write " + target.toStdString());
        return {};
    }
    ui.message(QStringLiteral("Grid Data Exported to ") + target, prompt::AppTitle(),
               prompt::Icon::None, prompt::Buttons::OK, 1);
    return target;
}

}  // namespace

QString GridCsvExport(const DataGrid& grid, const QString& startFolder) {
    if (grid.rowCount() == 0) {
        return {};
    }
    return ExportText(grid.exportText(), startFolder);
}

QString GridCsvExport(const DataGrid& first, const DataGrid& second, const QString& startFolder) {
    if (first.rowCount() == 0 && second.rowCount() == 0) {
        return {};
    }
    // The second grid's caption line is left out: both grids show the same columns.
    const QString rest = second.exportText();
    const qsizetype body = rest.indexOf(QStringLiteral("\r\n"));
    return ExportText(first.exportText() + (body < 0 ? QString() : rest.mid(body + 2)),
                      startFolder);
}

QString GridCsvExport(const FlexGrid& grid) {
    if (grid.Rows() == 0) {
        return {};
    }
    QString text;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c) {
            text += grid.TextMatrix(r, c) + u'\t';
        }
        text += QStringLiteral("\r\n");
    }
    return ExportText(text);
}

}  // namespace grid
