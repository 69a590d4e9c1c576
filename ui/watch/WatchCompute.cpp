#include "watch/WatchCompute.h"

#include <QHash>
#include <QStringList>

#include "core/err/Guard.h"
#include "core/err/VbError.h"
#include "core/prompt/Prompt.h"
#include "pelk/controls/quote_grid.h"

namespace watch {
namespace {

using Eval = widgets::ExpressionEvaluator;

// A number, possibly in parentheses and blanks, as the operand substitution writes it.
bool SingleNumber(QString text, double& value) {
    text = text.trimmed();
    while (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        text = text.mid(1, text.size() - 2).trimmed();
    }
    return Eval::ParseNumber(text, value);
}

QString NumberText(double v) {
    return QString::number(v, 'g', 15);
}

// "/" directly followed by a number equal to zero (bare or in parentheses) becomes "*".
QString ZeroDivisionsToProducts(QString f) {
    for (qsizetype i = f.indexOf(QLatin1Char('/')); i >= 0;
         i = f.indexOf(QLatin1Char('/'), i + 1)) {
        qsizetype j = i + 1;
        const auto skip = [&] {
            while (j < f.size() && f[j].isSpace()) {
                ++j;
            }
        };
        skip();
        const bool paren = j < f.size() && f[j] == u'(';
        if (paren) {
            ++j;
            skip();
        }
        if (j < f.size() && f[j] == u'-' && paren) {
            ++j;
        }
        const qsizetype start = j;
        while (j < f.size() && (f[j].isDigit() || f[j] == u'.')) {
            ++j;
        }
        double v = 1;
        if (j == start || !Eval::ParseNumber(QStringView(f).mid(start, j - start), v) || v != 0) {
            continue;
        }
        if (paren) {
            skip();
            if (j >= f.size() || f[j] != u')') {
                continue;
            }
        }
        f[i] = u'*';
    }
    return f;
}

// Expands the first call that begins with `initial`; false when its arguments fail.
bool ExpandCall(QString& f, QChar initial,
                const std::function<QString(const QString& call, const Statistics&)>& result,
                QString& failure) {
    const qsizetype at = f.indexOf(initial);
    if (at < 0) {
        return true;
    }
    // The call ends at the parenthesis matching its own (the operands carry parentheses too).
    const qsizetype open = f.indexOf(QLatin1Char('('), at);
    qsizetype close = -1;
    for (qsizetype i = open, depth = 0; open >= 0 && i < f.size(); ++i) {
        depth += f[i] == u'(' ? 1 : f[i] == u')' ? -1 : 0;
        if (depth == 0) {
            close = i;
            break;
        }
    }
    if (close < 0) {
        return true;
    }
    const QString call = f.mid(at, close - at + 1);
    const QStringList args = call.mid(4, call.size() - 5).trimmed().split(QLatin1Char(','));
    Statistics s;
    if (!SortArray(args, s)) {
        failure = QStringLiteral("an argument of ") + call + QStringLiteral(" is not a number");
        return false;
    }
    const QString with = result(call, s);
    if (!with.isNull()) {
        f.replace(call, with);
    }
    return true;
}

// A formula with its operand names cut out: the texts between them, and for each name put in
// the operand it stands for, in the order the names are replaced. No name holds a parenthesis
// and a value put in for one is a parenthesised number, so a name never matches across or
// inside a value: cutting each text part as the replacement would cut the whole formula gives
// the same result, and it is done once per formula instead of on every price.
struct Template {
    struct Part {
        QString text;
        int slot = -1;  // an index into used, or -1 for text
    };
    std::vector<const Operand*> used;
    std::vector<Part> parts;
};

const Template& TemplateOf(const QString& formula) {
    static QHash<QString, Template> known;
    const auto it = known.constFind(formula);
    if (it != known.cend()) {
        return *it;
    }
    if (known.size() >= 64) {
        known.clear();  // formulas edited many times over
    }
    Template t;
    t.parts.push_back({formula, -1});
    for (const Operand& o : Operands()) {
        const QLatin1String name(o.name);
        std::vector<Template::Part> cut;
        const int slot = static_cast<int>(t.used.size());
        bool found = false;
        for (Template::Part& part : t.parts) {
            if (part.slot >= 0) {
                cut.push_back(std::move(part));
                continue;
            }
            qsizetype from = 0;
            for (qsizetype at = part.text.indexOf(name); at >= 0;
                 at = part.text.indexOf(name, from)) {
                cut.push_back({part.text.mid(from, at - from), -1});
                cut.push_back({QString(), slot});
                from = at + name.size();
                found = true;
            }
            cut.push_back({part.text.mid(from), -1});
        }
        if (found) {
            t.used.push_back(&o);
        }
        t.parts = std::move(cut);
    }
    std::erase_if(t.parts, [](const Template::Part& p) { return p.slot < 0 && p.text.isEmpty(); });
    return *known.insert(formula, std::move(t));
}

}  // namespace

const std::vector<Operand>& Operands() {
    static const std::vector<Operand> operands = {
        {"Buy_Price", "BuyPrice"},
        {"Buy_Quantity", "BuyQty"},
        {"Sell_Price", "SellPrice"},
        {"Sell_Quantity", "SellQty"},
        {"LTP", "LTP"},
        {"LTQ", "LTQ"},
        {"PCP", "PCP"},
        {"Net_Change", "NetChange*"},
        {"Volume", "Volume"},
        {"Open", "Open"},
        {"High ", "High"},
        {"Low ", "Low"},
        {"Total_BuyQty", "TotalBuyQty"},
        {"Total_SellQty", "TotalSellQty"},
        {"Traded_Value", "TradedValue"},
        {"LowOI", "LowOI"},
        {"HighOI", "HighOI"},
        {"OI ", "OI"},
        {"%Change", "%Change"},
        {"WAP", "WAP"},
        {"Close", "Close"},
    };
    return operands;
}

bool SortArray(const QStringList& arguments, Statistics& out) {
    if (arguments.isEmpty()) {
        return false;
    }
    std::vector<std::pair<double, QString>> values;
    double sum = 0;
    for (const QString& a : arguments) {
        double v = 0;
        if (!SingleNumber(a, v)) {
            return false;
        }
        sum += v;
        values.emplace_back(v, a);
    }
    // Stable: equal values keep their order.
    std::stable_sort(values.begin(), values.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    out.min = values.front().second;
    out.max = values.back().second;
    out.avg = sum / static_cast<double>(values.size());
    return true;
}

Evaluation EvaluateFormula(const QString& formula,
                           const std::function<QString(const char* column)>& cell) {
    Evaluation e;
    QString f = formula;
    if (f.trimmed().isEmpty()) {
        e.failure = QStringLiteral("no formula");
        return e;
    }
    const Template& t = TemplateOf(formula);
    // Only the operands the formula names are read: the others change nothing.
    std::vector<QString> values;
    values.reserve(t.used.size());
    for (const Operand* o : t.used) {
        QString value = cell(o->column).trimmed();
        double v = 0;
        if (!value.isEmpty() && !Eval::ParseNumber(value, v)) {
            e.failure =
                QStringLiteral("%1 is not a number (%2)").arg(QLatin1String(o->column), value);
            e.cellFault = true;
            return e;
        }
        values.push_back(value.isEmpty() ? QStringLiteral("0") : std::move(value));
    }
    qsizetype size = 0;
    for (const Template::Part& p : t.parts) {
        size += p.slot < 0 ? p.text.size() : values[static_cast<size_t>(p.slot)].size() + 2;
    }
    f.clear();
    f.reserve(size);
    for (const Template::Part& p : t.parts) {
        if (p.slot < 0) {
            f += p.text;
        } else {
            f += QLatin1Char('(');
            f += values[static_cast<size_t>(p.slot)];
            f += QLatin1Char(')');
        }
    }
    e.failure.clear();
    f.replace(QLatin1Char('%'), QLatin1String("/100"));
    if (!ExpandCall(
            f, QLatin1Char('M'),
            [](const QString& call, const Statistics& s) {
                return call.contains(QLatin1String("Min")) ? s.min : s.max;
            },
            e.failure) ||
        !ExpandCall(
            f, QLatin1Char('A'),
            [](const QString& call, const Statistics& s) {
                return call.contains(QLatin1String("Avg"))
                           ? QLatin1Char('(') + NumberText(s.avg) + QLatin1Char(')')
                           : QString();
            },
            e.failure)) {
        return e;
    }
    f = ZeroDivisionsToProducts(f);
    const Eval::Result r = Eval::Eval(f);
    e.error = r.error;
    if (!r.ok()) {
        e.failure = r.error == Eval::DivisionByZero ? QStringLiteral("division by zero")
                    : r.error == Eval::Overflow     ? QStringLiteral("overflow")
                                                    : QStringLiteral("not an expression: ") + f;
        return e;
    }
    double rounded = std::round(r.value * 100) / 100;
    if (rounded == 0) {
        rounded = 0;  // no "-0.00"
    }
    e.text = QString::number(rounded, 'f', 2);
    return e;
}

namespace {

// One row's cell of the column, reported once when it fails.
Evaluation EvaluateRow(controls::IQuoteGrid& grid, int32_t row, const QString& column,
                       const QString& formula) {
    const Evaluation e = EvaluateFormula(formula, [&grid, row](const char* c) {
        return grid.IndexByValue(row, QString::fromLatin1(c));
    });
    if (e.text.isEmpty()) {
        err::GuardSilent(QStringLiteral("frmmw.Computeformula"), [&] {
            err::Raise(e.error == Eval::Invalid ? 13 : e.error,
                       column + QStringLiteral(": ") + e.failure);
        });
    }
    return e;
}

}  // namespace

QString ComputeFormula(controls::IQuoteGrid& grid, int32_t row, const QString& column) {
    const QString formula = grid.GetComputeColumn(column);
    if (formula.trimmed().isEmpty()) {
        return {};
    }
    return EvaluateRow(grid, row, column, formula).text;
}

bool& ComputeFailed() {
    static bool failed = false;
    return failed;
}

QString& EditedComputeColumn() {
    static QString column;
    return column;
}

QString ComputationMessage(int32_t error) {
    if (error == Eval::DivisionByZero) {
        return QStringLiteral("Can't Divide by Zero");
    }
    if (error == Eval::Overflow) {
        return QStringLiteral("Overflow");
    }
    return QStringLiteral("Expression Invalid. ") + QString::number(error);
}

bool Computation(controls::IQuoteGrid& grid, const QString& column) {
    static int32_t lastError = 0;
    if (ComputeFailed()) {
        prompt::MsgBox(ComputationMessage(lastError), prompt::vbCritical,
                       QStringLiteral("Invalid Expression"));
        return false;
    }
    const QString formula = grid.GetComputeColumn(column);
    for (int32_t i = 1; i < grid.RowCount(); ++i) {
        const QString unique = grid.IndexByValue(i, QStringLiteral("UniqueSymbol")).trimmed();
        if (unique.isEmpty() || !grid.Locate(unique)) {
            continue;
        }
        const Evaluation e = formula.trimmed().isEmpty() ? Evaluation{Eval::None, {}, {}, false}
                                                         : EvaluateRow(grid, i, column, formula);
        grid.FieldVByName(column, e.text.isEmpty() ? QStringLiteral(" ") : e.text);
        grid.Post();
        if (e.error != Eval::None && !e.cellFault) {
            // A cell whose own values are not there yet stays empty; a formula that cannot be
            // evaluated fails the pass.
            ComputeFailed() = true;
            lastError = e.error;
            prompt::MsgBox(ComputationMessage(e.error), prompt::vbCritical,
                           QStringLiteral("Invalid Expression"));
            return false;
        }
    }
    return true;
}

}  // namespace watch
