#pragma once
// The book windows' CSV export of a grid's rows in view: the save dialog, the grid's text
// export into a temporary file, each line's tab-separated cells written as CSV cells (commas
// taken out, nothing quoted, a would-be formula made text), UTF-8, ".csv"
// appended when the name lacks it (the replace question is asked for that final name), then
// "Grid Data Exported to <name>". Any file failure ends the export silently.

#include <QByteArray>
#include <QString>

namespace grid {

class DataGrid;
class FlexGrid;

// Returns the file written, empty when nothing was (no rows, cancelled, declined, failed).
// startFolder: the folder the save dialog opens in, as the window names it ("c:\pelk"); empty,
// the dialog's own choice.
QString GridCsvExport(const DataGrid& grid, const QString& startFolder = {});
// The split books' form: the rows of `first` (with its caption line) and then those of
// `second` (without its caption line) in one file; nothing when both are empty.
QString GridCsvExport(const DataGrid& first, const DataGrid& second,
                      const QString& startFolder = {});

// A cell grid's rows, every one (fixed and zero-height rows included), each cell followed by
// ",", in the same form.
QString GridCsvExport(const FlexGrid& grid);

// The text export turned into the CSV lines as above.
QString CsvFromGridText(const QString& text);
// The file's bytes for those lines: UTF-8, with a byte-order mark when any is beyond ASCII.
QByteArray CsvFileBytes(const QString& csv);

}  // namespace grid
