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

QString CsvFromGridText(const QString& text) {
    QString out;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString line : lines) {
        line.remove(u',');
        line.replace(u'\t', u',');
        out += line + QStringLiteral("\r\n");
    }
    return out;
}

namespace {

// The export of a grid text (caption line first) once there is something to write.
QString ExportText(const QString& text) {
    prompt::IPrompt& ui = prompt::Prompt();
    const std::optional<QString> chosen =
        ui.saveFile({QStringLiteral("Select Path and Filename to Export Grid Data"),
                     QStringLiteral("*.csv"),
                     {},
                     {}});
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
    temporary.write(text.toLatin1());
    temporary.flush();
    temporary.seek(0);
    const QByteArray csv = CsvFromGridText(QString::fromLatin1(temporary.readAll())).toLatin1();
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

QString GridCsvExport(const DataGrid& grid) {
    if (grid.rowCount() == 0) {
        return {};
    }
    return ExportText(grid.exportText());
}

QString GridCsvExport(const DataGrid& first, const DataGrid& second) {
    if (first.rowCount() == 0 && second.rowCount() == 0) {
        return {};
    }
    // The second grid's caption line is left out: both grids show the same columns.
    const QString rest = second.exportText();
    const qsizetype body = rest.indexOf(QStringLiteral("\r\n"));
    return ExportText(first.exportText() + (body < 0 ? QString() : rest.mid(body + 2)));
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
