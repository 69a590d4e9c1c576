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

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// A cell as a formula reads it: its number, and whether its text is a zero that turns a "/"
// before it into a product.
struct OperandNumber {
    double value = 0;
    bool zero = true;
};
// The numbers of one row's operand cells, by their place in Operands(), each kept until its
// cell is written again.
struct RowNumbers {
    static constexpr size_t kOperands = 21;
    std::array<OperandNumber, kOperands> numbers{};
    uint32_t known = 0;  // a bit per operand whose number is kept
};
// The number of an operand cell's trimmed text as a formula reads it (an empty cell reads 0);
// nothing when the text is no number, which fails the formula.
std::optional<OperandNumber> OperandNumberOf(QStringView text);

// A formula compiled once into a program over the numbers of its operands, for cells evaluated
// on every price without parsing the formula or the operands' texts again.
class FormulaProgram {
public:
    FormulaProgram() = default;  // no formula
    explicit FormulaProgram(const QString& formula);

    // False for no formula and for one evaluated through its text.
    bool runs() const { return program_ != nullptr; }
    // The operands the program reads, a bit each by their place in Operands().
    uint32_t operands() const { return operandBits_; }
    // The text of a cell, in place.
    struct Text {
        std::array<char, 24> buffer{};
        QLatin1StringView view;
    };
    // The row's cell as EvaluateFormula gives it, reading from the grid only the operands whose
    // numbers are not kept; false when the formula fails there or the value is too large for
    // the buffer (ComputeFormula then gives its value and report).
    bool run(controls::IQuoteGrid& grid, int32_t row, RowNumbers& kept, Text& text) const;

private:
    struct Program;
    std::shared_ptr<const Program> program_;
    std::vector<uint8_t> operands_;  // places in Operands(), in the program's order
    uint32_t operandBits_ = 0;
};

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
