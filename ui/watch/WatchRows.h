#pragma once
// What a watch writes into its grid: the first rows of its instruments, and the rewrite of an
// instrument's row from one pulled price record.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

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

// The rows of one watch grid as price records rewrite them. Each row keeps the values its cells
// were last written from, and a record writes only the cells whose values changed: a cell left
// as it is ends as one written with the same text (its trend colours cleared). Records taken
// before a write merge into their row's values; a row that took several is written twice, as
// the one before its last left it and then as its last, so that its trend colours compare the
// two. A row written or moved by anything else is written whole by its next record.
class PriceRows {
public:
    explicit PriceRows(controls::IQuoteGrid& grid);
    ~PriceRows();
    PriceRows(const PriceRows&) = delete;
    PriceRows& operator=(const PriceRows&) = delete;

    // Takes the record into its row; false (nothing kept) when the key is empty or has no row.
    bool take(const pelk::records::PriceUpdateRec& record, int32_t edition);
    // Writes and posts the rows taken since the last write, each one's computed columns after
    // its Post; `written` hears each row's unique symbol.
    void write(const ComputeFn& compute,
               const std::function<void(QLatin1StringView unique)>& written = {});
    // take and write of one record.
    bool apply(const pelk::records::PriceUpdateRec& record, int32_t edition,
               const ComputeFn& compute);
    // The computed cells worked out so far, by either road.
    int64_t evaluated() const { return evaluated_; }

private:
    struct State;
    struct Index;
    struct Formulas;
    // Finds the state's row: where it was when the grid's stamp says nothing changed it, else
    // by its key, forgetting what it showed (and, unless kept, what it took). False when the
    // grid has no row for the key.
    bool locate(State& state, QLatin1StringView key, bool keepTaken);

    controls::IQuoteGrid& grid_;
    std::vector<std::unique_ptr<State>> states_;
    std::vector<int32_t> taken_;  // the states taken since the last write
    std::unique_ptr<Index> index_;
    std::unique_ptr<Formulas> formulas_;
    int64_t evaluated_ = 0;
};

// The key of the grid's selected row (its "UniqueSymbol" cell), which the rows written are told
// by.
QString SelectedKey(controls::IQuoteGrid& grid);

// The caption with its count part rewritten: up to the first "]", " - ", rows, " of ", maximum.
QString CountedCaption(const QString& caption, int32_t rows, int32_t maximum);

}  // namespace watch
