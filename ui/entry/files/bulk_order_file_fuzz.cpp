// The bulk order file reader on arbitrary file bytes: what it loads stays within the file's
// lines and the grid's columns, a row it lets through has every field within its column, and a
// row marked sent and written back is not loaded again while the other rows are.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <filesystem>

#include "entry/BulkOrderFile.h"
#include "pelk/fuzz/scratch.h"

namespace {

using pelk::fuzz::Require;

const QString& FilePath() {
    static const QString path =
        QString::fromStdString(pelk::fuzz::ScratchPath("pelk_bulk_fuzz_", ".csv").string());
    return path;
}

void CheckLoaded(const bulk::FileContent& got) {
    if (!got.ok) {
        Require(got.rows.empty() && !got.message.isEmpty());
        return;
    }
    Require(!got.lines.isEmpty() && got.lines.size() - 1 <= bulk::kMaxRows);
    for (const QString& line : got.lines) {
        Require(!line.isEmpty() && !line.contains(u'\n') && !line.contains(u'\r'));
    }
    int previous = 0;
    for (const bulk::LoadedRow& row : got.rows) {
        Require(row.line > previous && row.line < got.lines.size());
        previous = row.line;
        Require(row.fields.size() >= bulk::kColumns);
        Require(row.fields == bulk::SplitLine(got.lines[row.line]));
        if (!row.refusal.isEmpty()) {
            continue;
        }
        // What may be sent fits the grid's columns whole.
        Require(bulk::FieldTooLong(row.fields, row.symbol).isEmpty());
        for (int c = 0; c < bulk::kColumns; ++c) {
            const int room = bulk::FieldRoom(static_cast<bulk::Column>(c));
            const qsizetype length = c == bulk::Symbol ? row.symbol.size() : row.fields[c].size();
            Require(room == 0 || length <= room);
        }
        const bulk::RowValues values = bulk::ValuesOf(row);
        Require(values.qty == row.fields[bulk::Qty] && values.price == row.fields[bulk::Price]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelk::fuzz::QuietLog();
    const std::filesystem::path file = FilePath().toStdString();
    pelk::fuzz::WriteScratch(file, data, size);
    for (const int edition : {1, 4}) {
        CheckLoaded(bulk::ReadLines(FilePath(), edition));
    }
    const bulk::FileContent first = bulk::ReadLines(FilePath(), 1);
    if (first.ok && !first.rows.empty()) {
        // The sender's road: the first row's line marked sent, the lines written back.
        QStringList lines = first.lines;
        const int marked = first.rows.front().line;
        lines[marked] = bulk::MarkSent(lines[marked]);
        const QStringList markedFields = bulk::SplitLine(lines[marked]);
        Require(markedFields.size() == first.rows.front().fields.size());
        Require(markedFields[bulk::Sent] == QLatin1String("YES"));
        if (bulk::WriteLines(FilePath(), lines)) {
            const bulk::FileContent again = bulk::ReadLines(FilePath(), 1);
            CheckLoaded(again);
            Require(again.ok && again.rows.size() + 1 == first.rows.size());
            for (size_t i = 0; i < again.rows.size(); ++i) {
                Require(again.rows[i].line == first.rows[i + 1].line);
                Require(again.rows[i].fields == first.rows[i + 1].fields);
            }
        }
    }
    std::filesystem::remove(file);
    return 0;
}
