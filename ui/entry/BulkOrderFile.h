#pragma once
// The bulk order file behind the bulk order window: fifteen comma-separated columns (quotes
// optional), a header line, at most 1000 data lines, and a Sent column that marks the lines
// already sent ("YES"), to send ("NO") or refused ("E"). The reader checks every line it loads;
// the sender fills one order-add record per row and marks the row's own line as sent.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "entry/OrderRecords.h"

namespace bulk {

constexpr int kColumns = 15;
constexpr int kMaxRows = 1000;
enum Column : int {
    Exch,
    Product,
    Symbol,
    Series,
    Segment,
    Qty,
    FillType,
    Price,
    ClientId,
    Side,
    PriceType,
    TriggerPrice,
    Sent,
    ExpDate,
    Board
};

// The room of the bulk grid's column a field of the file goes into (the Symbol column holds the
// symbol with its series); 0 for the Series and Sent fields, which have no column of their own.
// A longer field would be cut in the grid, so the reader refuses its line.
constexpr int FieldRoom(Column c) {
    switch (c) {
        case Qty:
        case FillType:
            return 7;
        case Symbol:
            return 50;
        case ClientId:
            return 20;
        case PriceType:
            return 15;
        case Series:
        case Sent:
            return 0;
        default:
            return 10;
    }
}
// The largest file the reader takes: far more than 1000 lines of fields that fit their columns.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

// A line's fields: every double quote dropped, split at commas, each field trimmed.
QStringList SplitLine(const QString& line);
// The symbol with its series as the grid shows it ("ABC (A)"); derivatives stay bare.
QString FullSymbol(const QString& symbol, const QString& series);

// One row to load: the index of its own line in the file (0 is the header) and its fields.
struct LoadedRow {
    int line = 0;
    QStringList fields;
    QString symbol;   // FullSymbol of the line
    QString refusal;  // why the checks refused it; empty when it may be sent
};

struct FileContent {
    bool ok = false;
    QString message;    // why nothing was loaded
    QStringList lines;  // the file's lines, trimmed, index 0 the header
    std::vector<LoadedRow> rows;
};

// Reads the file without the line checks. Nothing is loaded (ok false, with the message) when
// the file is missing, held by another program, larger than kMaxFileBytes, has a blank line, a
// header without fifteen fields, more than 1000 data lines or a data line without fifteen
// fields. Lines marked neither "NO" nor "E" add no row; an "E" line is loaded refused, and so
// is a line with a field longer than its column, and a line of more than fifteen fields that is
// not marked "YES" (a value with a comma in it).
FileContent ReadLines(const QString& path, int edition);
// ReadLines, then the line checks, the lot and tick test and the filling of the order record of
// every row not yet refused.
FileContent ReadFile(const QString& path, int edition);

// The field of a line that does not fit its grid column, named with its length; empty when all fit.
QString FieldTooLong(const QStringList& fields, const QString& fullSymbol);
// The line checks of a loaded line: empty when it passes, else the reason.
QString CheckLine(const QStringList& fields, const QString& fullSymbol);
// The lot and tick test of a line (lot by the equity board where there is one).
QString LotAndTick(const QStringList& fields, const QString& fullSymbol);

// The line with its Sent column (the thirteenth) set to the mark, quotes kept as they stood;
// every other column unchanged. Unchanged when the line has fewer columns.
QString MarkSent(const QString& line, const QString& mark = QStringLiteral("YES"));
// The lines back to the file, CR LF after each, through a temporary file renamed over it.
bool WriteLines(const QString& path, const QStringList& lines);

// The order-add record of a row (the grid's columns by name), every field set. False with the
// reason when a value does not fit its field.
struct RowValues {
    QString exch, product, symbol, segment, qty, fillType, price, clientId, side, priceType,
        triggerPrice, expDate, board;
};
// The values of a loaded line, as its checks saw them.
RowValues ValuesOf(const LoadedRow& row);
bool FillRecord(const RowValues& row, int edition, entry::AddRecord& out, QString& code,
                QString& reason);
// The message-centre line of a row sent.
QString ReportText(const RowValues& row, const entry::AddRecord& rec, const QString& code);

// What a line of the message centre says about the bulk row waiting for its answer: the
// server took it (its "Order Requested" line), refused it (its own "Order Rejected" line, or
// the error of the order-add reply), or the interactive link went; anything else is no answer.
// The client is the one the line names, empty when it names none.
struct ServerAnswer {
    enum Kind { None, Accepted, Refused, LinkLost };
    Kind kind = None;
    QString client;
    QString reason;
};
ServerAnswer ReadServerAnswer(const QString& line);

}  // namespace bulk
