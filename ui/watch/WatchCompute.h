#pragma once
// The three computed columns of a watch (AddComputeColumn1..3): a formula over the row's market
// values, evaluated without any script engine. Operand names are replaced by the row's cell
// values (each parsed as a number and parenthesised), "%" reads as "/100", the first Min/Max
// call and the first Avg call are expanded, a division by a literal zero becomes a product, and
// the rest must be plain arithmetic. A formula of plain arithmetic is parsed once into a program
// over its operands, which gives the same values and errors. A failing cell is empty and
// reported once.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include "widgets/ExpressionEvaluator.h"

namespace controls {
class IQuoteGrid;
}

namespace watch {

// The operand names of the formula language and the grid columns they read, in the order they
// are replaced.
struct Operand {
    const char* name;
    const char* column;
};
const std::vector<Operand>& Operands();

struct Evaluation {
    widgets::ExpressionEvaluator::Error error = widgets::ExpressionEvaluator::Invalid;
    QString text;            // the formatted value, two decimals; empty on failure
    QString failure;         // what failed, for the report
    bool cellFault = false;  // a cell the formula reads is not a number
};

// The formula over one row's cells (`cell` gives the text of a grid column).
Evaluation EvaluateFormula(const QString& formula,
                           const std::function<QString(const char* column)>& cell);

// The same by putting the values into the formula's text and evaluating that, the road of the
// formulas that have no compiled form (calls, anything but arithmetic).
Evaluation EvaluateFormulaText(const QString& formula,
                               const std::function<QString(const char* column)>& cell);
// True when the formula is evaluated from its compiled form.
bool FormulaCompiles(const QString& formula);
// The grid columns the formula reads, by their names in Operands().
std::vector<const char*> FormulaColumns(const QString& formula);

// ComputeFormula of the grid's row: the formatted value, or empty with one report.
QString ComputeFormula(controls::IQuoteGrid& grid, int32_t row, const QString& column);

// Min, Max and Avg of plain number arguments; false when one is not a single number.
struct Statistics {
    QString min, max;
    double avg = 0;
};
bool SortArray(const QStringList& arguments, Statistics& out);

// Set by a failed full recomputation; cleared when Compute is pressed on a formula the editor
// accepted.
bool& ComputeFailed();
// The computed column the formula editor works on.
QString& EditedComputeColumn();

// Fills the column for every row of the grid; on failure sets ComputeFailed and shows the
// "Invalid Expression" message. False when it failed.
bool Computation(controls::IQuoteGrid& grid, const QString& column);
// The message of a failed recomputation for the error number.
QString ComputationMessage(int32_t error);

}  // namespace watch
