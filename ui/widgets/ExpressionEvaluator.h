#pragma once
// Arithmetic over numbers in double precision: + - * / ^, unary minus and parentheses. "^" binds
// tightest (its right operand may carry a sign), then unary minus, then * and /, then + and -;
// operators of one rank group from the left. Nothing else is taken: no names, no calls.

#include <QString>
#include <QStringView>

namespace widgets {

class ExpressionEvaluator {
public:
    // The error numbers the callers show.
    enum Error { None = 0, Overflow = 6, DivisionByZero = 11, Invalid = 1002 };

    struct Result {
        Error error = Invalid;
        double value = 0;
        bool ok() const { return error == None; }
    };

    static Result Eval(QStringView text);
    // A plain number: optional sign, digits with an optional decimal point (blanks around it
    // allowed). False for anything else.
    static bool ParseNumber(QStringView text, double& value);
};

}  // namespace widgets
