#pragma once
// What a watch writes into its grid: the first rows of its instruments, and the rewrite of an
// instrument's row from one pulled price record.

#include <QString>

#include <cstdint>
#include <functional>

#include "pelk/records/instruments.h"

namespace controls {
class IQuoteGrid;
}

namespace watch {

// The "Symbol" text of a first row: derivative names "FUTIDX-NIFTY..." become "NIFTY...-FUTIDX";
// every "&" is doubled.
QString FirstRowSymbol(const QString& instrumentName);
// Appends (or inserts) and posts the row of one unique symbol from the reference lookups.
void AddInstrumentRow(controls::IQuoteGrid& grid, const QString& uniqueSymbol, int32_t edition,
                      bool insert);

// The text members of a pulled record, read up to their terminator and trimmed: views of the
// record's buffers.
struct RecordTexts {
    QLatin1StringView name, unique, derivMark, buyQty, tradedValue, display, status, sector, board;
};
RecordTexts TextsOf(const pelk::records::PriceUpdateRec& record);

// Computed columns: the text for the located row and the column's name.
using ComputeFn = std::function<QString(int32_t row, const QString& column)>;

// Rewrites the instrument's row; false (nothing written) when the key is empty or has no row.
bool ApplyPriceRecord(controls::IQuoteGrid& grid, const pelk::records::PriceUpdateRec& record,
                      int32_t edition, const ComputeFn& compute);

// Whether the grid's selected row is the instrument's (its "UniqueSymbol" cell holds the key).
bool ShowsSelected(controls::IQuoteGrid& grid, QLatin1StringView unique);

// The caption with its count part rewritten: up to the first "]", " - ", rows, " of ", maximum.
QString CountedCaption(const QString& caption, int32_t rows, int32_t maximum);

}  // namespace watch
