/*
 * Stores the grid's column layout as fixed-size binary records, restores it, and writes the shown
 * cells out as comma-separated text. Saving walks the grid's header cells first and then the
 * remaining column definitions, turning each into a record through the encoder. Loading decodes
 * the complete byte array before it touches the grid or the column list, which both directions
 * share. Widths are held in the file in design units and converted to and from shown widths at the
 * grid. Failures to map, open, read or write a file are raised as errors.
 */
#include "settings_file.h"

#include <QtEndian>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/vb/VbError.h"
#include "pelk/platform/files.h"
#include "pelk/platform/paths.h"
#include "quote_grid_control.h"

namespace qgrid {
namespace {

constexpr int kTextField = 101;
constexpr int kMaxText = 100;
// Byte offsets within one record. A text takes a length byte plus up to 100 characters, so texts
// start at 0, 101 and 202 and the last ends at 302; byte 303 is padding that puts the width on a
// multiple of four. Moving an offset makes existing files unreadable.
constexpr int kObjectNameAt = 0;
constexpr int kFieldNameAt = 101;
constexpr int kComputeValueAt = 202;
constexpr int kWidthAt = 304;
constexpr int kSortableAt = 308;
constexpr int kVisibleAt = 309;
constexpr int kFieldTypeAt = 312;
constexpr int kAlignAt = 316;
constexpr int kUniqueFieldAt = 320;
constexpr int32_t kInvalidFileFormat = 321;

const QString kSource = QStringLiteral("QuoteGridControl");

// Cuts the text to 100 characters, which keeps the length within its byte and the text clear of
// the next field. Characters outside Latin-1 do not survive. Bytes after a short text keep the
// zeros the record was created with.
void PutText(char* record, int at, const QString& text) {
    const QByteArray bytes = text.left(kMaxText).toLatin1();
    record[at] = static_cast<char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), record + at + 1);
}

std::optional<QString> GetText(const char* record, int at) {
    // Read as unsigned, so a byte of 0xC8 counts as 200 and is refused instead of passing the test
    // as a negative number.
    const auto length = static_cast<uint8_t>(record[at]);
    if (length > kMaxText) {
        return std::nullopt;
    }
    return QString::fromLatin1(record + at + 1, length);
}

// Fixes the byte order in the file whatever the host's is, and needs no alignment of the target.
void PutInt(char* record, int at, int32_t value) {
    qToLittleEndian(value, record + at);
}

int32_t GetInt(const char* record, int at) {
    return qFromLittleEndian<int32_t>(record + at);
}

std::filesystem::path FileOf(const QString& name) {
    std::filesystem::path path = platform::MapPath(name.toStdString());
    if (path.empty()) {
        err::Raise(err::kPathFileAccess, QStringLiteral("Path/File access error: %1").arg(name),
                   kSource);
    }
    return path;
}

void WriteFile(const QString& name, const QByteArray& data) {
    if (!platform::WriteFileAtomic(
            FileOf(name), std::string_view(data.constData(), static_cast<size_t>(data.size())))) {
        err::Raise(err::kPathFileAccess, QStringLiteral("Cannot create file \"%1\"").arg(name),
                   kSource);
    }
}

}  // namespace

QByteArray EncodeSettingsRecord(const TColumn& column, int32_t width) {
    QByteArray bytes(kSettingsRecordSize, '\0');
    char* record = bytes.data();
    PutText(record, kObjectNameAt, column.ObjectName);
    PutText(record, kFieldNameAt, column.FieldName);
    PutText(record, kComputeValueAt, column.ComputeValue);
    PutInt(record, kWidthAt, width);
    record[kSortableAt] = column.Sortable ? 1 : 0;
    record[kVisibleAt] = column.Visible ? 1 : 0;
    PutInt(record, kFieldTypeAt, column.FieldType);
    // Only the low seven bits are stored: 0x82 is written as 2.
    PutInt(record, kAlignAt, column.Align & 0x7F);
    record[kUniqueFieldAt] = column.UniqueField ? 1 : 0;
    return bytes;
}

// Gives nothing if the size is not a whole number of records or if one record is malformed, so a
// caller never gets part of a file. An empty file is valid and yields an empty list.
std::optional<std::vector<TColumn>> DecodeSettingsFile(const QByteArray& bytes) {
    if (bytes.size() % kSettingsRecordSize != 0) {
        return std::nullopt;
    }
    std::vector<TColumn> columns;
    for (qsizetype at = 0; at < bytes.size(); at += kSettingsRecordSize) {
        const char* record = bytes.constData() + at;
        const auto objectName = GetText(record, kObjectNameAt);
        const auto fieldName = GetText(record, kFieldNameAt);
        const auto computeValue = GetText(record, kComputeValueAt);
        const auto visible = static_cast<uint8_t>(record[kVisibleAt]);
        if (!objectName || !fieldName || !computeValue || visible > 1) {
            return std::nullopt;
        }
        TColumn column;
        column.ObjectName = *objectName;
        column.FieldName = *fieldName;
        column.ComputeValue = *computeValue;
        column.Width = GetInt(record, kWidthAt);
        column.Visible = visible == 1;
        column.FieldType = static_cast<uint8_t>(GetInt(record, kFieldTypeAt) & 0xFF);
        column.Align = static_cast<uint8_t>(GetInt(record, kAlignAt) & 0xFF);
        column.UniqueField = record[kUniqueFieldAt] != 0;
        // The record holds no colours, so a loaded column starts with none set.
        column.UpTrendColor = kNoColour;
        column.DownTrendColor = kNoColour;
        column.ColumnBackColor = kNoColour;
        column.ColumnFontColor = kNoColour;
        columns.push_back(column);
    }
    return columns;
}

// Each piece ends with its own comma, the last of a line included. Quotes are doubled inside a
// quoted piece: a"b becomes "a""b", and the comma follows. The need for quoting is judged after
// filtering, on the text that is really written.
QString ExportPiece(const QString& value, bool printableOnly) {
    const QString text = printableOnly ? FilterPrintable(value) : value;
    const bool quoted =
        text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted) {
        return text + u',';
    }
    QString escaped = text;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + QStringLiteral("\",");
}

void QuoteGrid::SaveSettings(const QString& piFileName) {
    QByteArray data;
    QStringList written;
    // Columns on display go first, in display order, because loading assigns grid positions in
    // record order.
    for (int c = 0; c < Grid->ColCount(); ++c) {
        const int field = HeaderField(c);
        if (field < 0) {
            continue;
        }
        const TColumn& column = ColumnList.Column(field);
        data += EncodeSettingsRecord(column, DesignWidth(Grid->ColWidth(c)));
        written.append(column.FieldName);
    }
    // The rest in definition order. A visible column that the grid does not show takes the
    // width of grid column k, k counting such columns: the file has always been written so.
    int k = 0;
    for (const TColumn& column : ColumnList.Columns()) {
        if (written.contains(column.FieldName)) {
            continue;
        }
        int32_t width = column.Width;
        if (column.Visible) {
            if (k < Grid->ColCount()) {
                width = DesignWidth(Grid->ColWidth(k));
            }
            ++k;
        }
        data += EncodeSettingsRecord(column, width);
    }
    WriteFile(piFileName + QStringLiteral(".$$$"), data);
}

void QuoteGrid::ReadSettings(const QString& piFileName) {
    const std::filesystem::path path = FileOf(piFileName);
    std::ifstream in(path, std::ios::binary);
    // On some platforms a directory opens as a stream without error, hence the separate test.
    if (!in || std::filesystem::is_directory(path)) {
        err::Raise(err::kFileNotFound, QStringLiteral("File not found"), kSource);
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        err::Raise(err::kPathFileAccess, QStringLiteral("I/O error reading \"%1\"").arg(piFileName),
                   kSource);
    }
    // The whole file is checked before anything changes: a short or foreign file leaves the
    // columns and the header as they were.
    const auto columns =
        DecodeSettingsFile(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!columns) {
        err::Raise(kInvalidFileFormat, QStringLiteral("Invalid file format: %1").arg(piFileName),
                   kSource);
    }
    int k = 0;
    for (const TColumn& column : *columns) {
        if (column.Visible) {
            Grid->SetCell(k, 0, column.FieldName);
            ++k;
        }
        // Hidden columns take no grid position: visible, hidden, visible fills header cells 0 and
        // 1 and leaves a count of 2. With no visible column so far, the count stays untouched.
        if (k > 0) {
            Grid->SetColCount(k);
        }
        ColumnList.AddField(column);
    }
    // Runs after all columns are added, since a header cell's text has to resolve to a column
    // before its width can be looked up.
    for (int c = 0; c < Grid->ColCount(); ++c) {
        if (const int field = HeaderField(c); field >= 0) {
            Grid->SetColWidth(c, ShownWidth(ColumnList.Column(field).Width));
        }
    }
    RepaintAll();
}

void QuoteGrid::ExportData(const QString& piFileName) {
    QString out;
    const QString lineEnd = QStringLiteral("\r\n");
    for (int c = 0; c < Grid->ColCount(); ++c) {
        out += ExportPiece(Grid->Cell(c, 0), false);
    }
    out += lineEnd;
    for (int r = 1; r < Grid->RowCount(); ++r) {
        for (int c = 0; c < Grid->ColCount(); ++c) {
            const TCellData* cell = ColumnList.Cell(r, HeaderField(c));
            const QString text = cell != nullptr ? cell->Text : QString();
            // The first column keeps its surrounding spaces but is cut to 255 characters; the
            // others are trimmed, and a doubled ampersand becomes one, so A&&B is exported as A&B.
            QString piece = c == 0 ? text.left(255) : Trim(text);
            if (c != 0) {
                piece.replace(QStringLiteral("&&"), QStringLiteral("&"));
            }
            out += ExportPiece(piece, true);
        }
        out += lineEnd;
    }
    WriteFile(piFileName, out.toLatin1());
}

}  // namespace qgrid
