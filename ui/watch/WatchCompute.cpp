#include "watch/WatchCompute.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "core/err/Guard.h"
#include "core/prompt/Prompt.h"
#include "core/vb/VbError.h"
#include "pelk/controls/quote_grid.h"
#include "watch/WatchFields.h"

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

// A formula of plain arithmetic over its operands, parsed once into steps over a value stack.
// It follows the evaluator's grammar and order of evaluation, and takes each operand as the
// parenthesised number the text would hold. A formula with anything else (calls, names, a text
// the evaluator refuses, very deep nesting) has no program and keeps the text road.
struct Program {
    enum Op : uint8_t {
        Number,
        Value,
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        DivideByValue,
        Power
    };
    struct Step {
        Op op;
        bool negate = false;  // Power: the exponent carries a minus
        int slot = -1;        // Value, DivideByValue: the operand read
        double number = 0;    // Number
    };
    std::vector<Step> steps;
    // A Min or Max call over operands: the value put in as one more operand.
    struct Pick {
        bool min = false;
        std::vector<int> from;
    };
    std::optional<Pick> pick;
    static constexpr size_t kStack = 64;
};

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
    std::optional<Program> program;  // none: evaluated through the text
};

// An operand's place in the program's text: a character no formula may hold.
constexpr char16_t kSlotBase = 0xE000;

class ProgramParser {
public:
    explicit ProgramParser(const QString& text) : s_(text) {}

    std::optional<Program> run() {
        if (!additive()) {
            return std::nullopt;
        }
        skip();
        if (pos_ != s_.size()) {
            return std::nullopt;
        }
        return std::move(p_);
    }

private:
    void skip() {
        while (pos_ < s_.size() && s_[pos_].isSpace()) {
            ++pos_;
        }
    }
    bool peek(QChar c) {
        skip();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    bool push(Program::Step step, int pushes) {
        p_.steps.push_back(step);
        stack_ += pushes;
        high_ = std::max(high_, stack_);
        return high_ <= static_cast<int>(Program::kStack);
    }
    // The operand put in directly after a "/" (past blanks): the text's zero rule then depends
    // on its value.
    int slotAfter(qsizetype at) const {
        while (at < s_.size() && s_[at].isSpace()) {
            ++at;
        }
        return at + 1 < s_.size() && s_[at] == u'(' && s_[at + 1].unicode() >= kSlotBase
                   ? s_[at + 1].unicode() - kSlotBase
                   : -1;
    }
    bool additive() {
        if (!multiplicative()) {
            return false;
        }
        while (peek(u'+') || peek(u'-')) {
            const bool add = s_[pos_++] == u'+';
            if (!multiplicative() || !push({add ? Program::Add : Program::Subtract}, -1)) {
                return false;
            }
        }
        return true;
    }
    bool multiplicative() {
        if (!unary()) {
            return false;
        }
        while (peek(u'*') || peek(u'/')) {
            const bool divide = s_[pos_++] == u'/';
            const int slot = divide ? slotAfter(pos_) : -1;
            if (!unary()) {
                return false;
            }
            const Program::Op op = !divide    ? Program::Multiply
                                   : slot < 0 ? Program::Divide
                                              : Program::DivideByValue;
            if (!push({op, false, slot}, -1)) {
                return false;
            }
        }
        return true;
    }
    bool unary() {
        if (peek(u'-') || peek(u'+')) {
            const bool negate = s_[pos_++] == u'-';
            if (++depth_ > kMaxDepth || !unary()) {
                return false;
            }
            --depth_;
            return !negate || push({Program::Negate}, 0);
        }
        return power();
    }
    bool power() {
        if (!primary()) {
            return false;
        }
        while (peek(u'^')) {
            ++pos_;
            bool negate = false;
            while (peek(u'-') || peek(u'+')) {
                negate = negate != (s_[pos_++] == u'-');
            }
            if (!primary() || !push({Program::Power, negate}, -1)) {
                return false;
            }
        }
        return true;
    }
    bool primary() {
        skip();
        if (pos_ >= s_.size()) {
            return false;
        }
        if (s_[pos_] == u'(') {
            if (pos_ + 2 < s_.size() && s_[pos_ + 1].unicode() >= kSlotBase &&
                s_[pos_ + 2] == u')') {
                const int slot = s_[pos_ + 1].unicode() - kSlotBase;
                pos_ += 3;
                return push({Program::Value, false, slot}, 1);
            }
            ++pos_;
            if (++depth_ > kMaxDepth || !additive() || !peek(u')')) {
                return false;
            }
            --depth_;
            ++pos_;
            return true;
        }
        const qsizetype start = pos_;
        bool point = false;
        while (pos_ < s_.size() &&
               ((s_[pos_].isDigit() && s_[pos_].unicode() < 128) || (s_[pos_] == u'.' && !point))) {
            point = point || s_[pos_] == u'.';
            ++pos_;
        }
        double v = 0;
        // A literal out of range fails where it stands: left to the text road.
        return Eval::ParseNumber(QStringView(s_).mid(start, pos_ - start), v) &&
               push({Program::Number, false, -1, v}, 1);
    }

    // Below the evaluator's limit: an operand adds a parenthesis and may add a sign.
    static constexpr int kMaxDepth = 190;
    const QString& s_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    int stack_ = 0;
    int high_ = 0;
    Program p_;
};

// The program of a formula cut into parts, when its texts hold plain arithmetic only.
// Takes out the call of "Min(" or "Max(" whose arguments are operands alone, as the text road
// would expand it, leaving one more operand in its place. False when the text holds any other
// name or call.
bool TakePick(QString& text, const int slot, std::optional<Program::Pick>& pick) {
    const auto plain = [&text] {
        return std::none_of(text.cbegin(), text.cend(),
                            [](QChar c) { return c.isLetter() || c == u','; });
    };
    const qsizetype at = text.indexOf(QLatin1Char('M'));
    if (at < 0) {
        return plain();
    }
    const QStringView name = QStringView(text).mid(at, 4);
    const qsizetype open = at + 3;
    qsizetype close = -1;
    for (qsizetype i = open, depth = 0; i < text.size(); ++i) {
        depth += text[i] == u'(' ? 1 : text[i] == u')' ? -1 : 0;
        if (depth == 0) {
            close = i;
            break;
        }
    }
    // A "/" before the call would make the zero rule read the chosen text.
    qsizetype before = at - 1;
    while (before >= 0 && text[before].isSpace()) {
        --before;
    }
    if ((name != u"Min(" && name != u"Max(") || close < 0 ||
        (before >= 0 && text[before] == u'/')) {
        return false;
    }
    Program::Pick p{name == u"Min(", {}};
    for (const QStringView arg : QStringView(text).mid(open + 1, close - open - 1).split(u',')) {
        const QStringView a = arg.trimmed();
        if (a.size() != 3 || a[0] != u'(' || a[1].unicode() < kSlotBase || a[2] != u')') {
            return false;
        }
        p.from.push_back(a[1].unicode() - kSlotBase);
    }
    text.replace(
        at, close - at + 1,
        QLatin1Char('(') + QChar(static_cast<char16_t>(kSlotBase + slot)) + QLatin1Char(')'));
    pick = std::move(p);
    return plain();
}

// The program of a formula cut into parts, when its texts hold plain arithmetic only, or one
// Min/Max call over operands.
std::optional<Program> Compile(const std::vector<const Operand*>& used,
                               const std::vector<Template::Part>& parts) {
    if (used.size() > 64) {
        return std::nullopt;
    }
    QString text;
    for (const Template::Part& p : parts) {
        if (p.slot >= 0) {
            text += QLatin1Char('(');
            text += QChar(static_cast<char16_t>(kSlotBase + p.slot));
            text += QLatin1Char(')');
            continue;
        }
        for (const QChar c : p.text) {
            if (!(c.isSpace() || (c.isDigit() && c.unicode() < 128) || c.isLetter() ||
                  QStringView(u".,+-*/^()%").contains(c))) {
                return std::nullopt;
            }
        }
        QString part = p.text;
        text += part.replace(QLatin1Char('%'), QLatin1String("/100"));
    }
    std::optional<Program::Pick> pick;
    if (!TakePick(text, static_cast<int>(used.size()), pick)) {
        return std::nullopt;
    }
    // An operand's value never joins a literal, so the zero rule decides every "/" but those
    // directly before an operand here.
    std::optional<Program> program = ProgramParser(ZeroDivisionsToProducts(text)).run();
    if (program) {
        program->pick = std::move(pick);
    }
    return program;
}

// True when the text rule would turn a "/" before this operand value into a product: the value
// (past one minus) is all digits and points and reads zero.
bool ZeroText(QStringView value) {
    const QStringView rest = value.mid(value.startsWith(u'-') ? 1 : 0);
    for (const QChar c : rest) {
        if (!c.isDigit() && c != u'.') {
            return false;
        }
    }
    double v = 1;
    return !rest.isEmpty() && Eval::ParseNumber(rest, v) && v == 0;
}

// Runs the program over one value per operand (the texts' numbers) and whether the text rule
// makes each a zero; None or the error the evaluator gives for the same text.
Eval::Error Run(const Program& p, std::span<const double> operands, std::span<const uint8_t> zeros,
                double& result) {
    // A Min or Max call is the operand after the formula's own.
    double chosen = 0;
    if (p.pick) {
        // As a stable sort of the arguments: the first of the smallest, the last of the largest.
        const std::vector<int>& from = p.pick->from;
        chosen = operands[static_cast<size_t>(from.front())];
        for (const int i : from) {
            const double v = operands[static_cast<size_t>(i)];
            chosen = p.pick->min ? (v < chosen ? v : chosen) : (v >= chosen ? v : chosen);
        }
    }
    const auto value = [&](int slot) {
        const auto at = static_cast<size_t>(slot);
        return at < operands.size() ? operands[at] : chosen;
    };
    std::array<double, Program::kStack> stack{};
    size_t top = 0;
    const auto finite = [](double v) {
        return std::isfinite(v) ? Eval::None : std::isnan(v) ? Eval::Invalid : Eval::Overflow;
    };
    for (const Program::Step& s : p.steps) {
        switch (s.op) {
            case Program::Number:
                stack[top++] = s.number;
                continue;
            case Program::Value:
                stack[top++] = value(s.slot);
                continue;
            case Program::Negate:
                stack[top - 1] = -stack[top - 1];
                continue;
            default:
                break;
        }
        const double rhs = stack[--top];
        double& v = stack[top - 1];
        switch (s.op) {
            case Program::Add:
                v += rhs;
                break;
            case Program::Subtract:
                v -= rhs;
                break;
            case Program::DivideByValue:
                if (zeros[static_cast<size_t>(s.slot)]) {
                    v *= rhs;
                    break;
                }
                [[fallthrough]];
            case Program::Divide:
                if (rhs == 0) {
                    return Eval::DivisionByZero;
                }
                v /= rhs;
                break;
            case Program::Multiply:
                v *= rhs;
                break;
            case Program::Power: {
                const double exponent = s.negate ? -rhs : rhs;
                if (v == 0 && exponent < 0) {
                    return Eval::DivisionByZero;
                }
                v = std::pow(v, exponent);
                break;
            }
            default:
                break;
        }
        if (const Eval::Error e = finite(v); e != Eval::None) {
            return e;
        }
    }
    result = stack[0];
    return Eval::None;
}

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
    t.program = Compile(t.used, t.parts);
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

namespace {

// The value rounded to two places, as its text, made in the buffer from the integer; nothing
// from 10^13 up, where the double nearest hundredths / 100 may print otherwise.
std::optional<QLatin1StringView> TwoPlaces(double value, std::array<char, 24>& text) {
    const double hundredths = std::round(value * 100);
    if (!(std::abs(hundredths) < 1e15)) {
        return std::nullopt;
    }
    const auto n = static_cast<int64_t>(hundredths);
    uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    size_t at = text.size();
    text[--at] = static_cast<char>('0' + m % 10);
    text[--at] = static_cast<char>('0' + m / 10 % 10);
    text[--at] = '.';
    m /= 100;
    do {
        text[--at] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (n < 0) {
        text[--at] = '-';  // never "-0.00": n is 0 then
    }
    return QLatin1StringView(text.data() + at, static_cast<qsizetype>(text.size() - at));
}

// Finishes the evaluation with the formatted value or the evaluator's error.
void Conclude(Evaluation& e, const Eval::Error error, const double value, const QString& f) {
    e.error = error;
    if (error != Eval::None) {
        e.failure = error == Eval::DivisionByZero ? QStringLiteral("division by zero")
                    : error == Eval::Overflow     ? QStringLiteral("overflow")
                                                  : QStringLiteral("not an expression: ") + f;
        return;
    }
    std::array<char, 24> buffer;
    const std::optional<QLatin1StringView> digits = TwoPlaces(value, buffer);
    if (digits) {
        e.text = *digits;
        return;
    }
    e.text = QString::number(std::round(value * 100) / 100, 'f', 2);
}

// Reads the operands the formula names (the others change nothing): false with a cell fault
// when one is not a number. An empty cell reads "0".
bool ReadOperands(const Template& t, const std::function<QString(const char* column)>& cell,
                  std::vector<QString>& texts, std::vector<double>& values, Evaluation& e) {
    texts.reserve(t.used.size());
    values.reserve(t.used.size() + 1);  // and the choice of Min or Max
    for (const Operand* o : t.used) {
        QString value = cell(o->column).trimmed();
        double v = 0;
        if (!value.isEmpty() && !Eval::ParseNumber(value, v)) {
            e.failure =
                QStringLiteral("%1 is not a number (%2)").arg(QLatin1String(o->column), value);
            e.cellFault = true;
            return false;
        }
        texts.push_back(value.isEmpty() ? QStringLiteral("0") : std::move(value));
        values.push_back(v);
    }
    return true;
}

// The formula with the operand values put into its text, then expanded and evaluated.
Evaluation EvaluateText(const Template& t, const std::vector<QString>& values) {
    Evaluation e;
    qsizetype size = 0;
    for (const Template::Part& p : t.parts) {
        size += p.slot < 0 ? p.text.size() : values[static_cast<size_t>(p.slot)].size() + 2;
    }
    QString f;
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
    Conclude(e, r.error, r.value, f);
    return e;
}

enum class Road { Any, Text };

Evaluation Evaluate(const QString& formula, const std::function<QString(const char* column)>& cell,
                    const Road road) {
    Evaluation e;
    if (formula.trimmed().isEmpty()) {
        e.failure = QStringLiteral("no formula");
        return e;
    }
    const Template& t = TemplateOf(formula);
    // A computed cell is evaluated on every price of its row: the operands go into storage
    // kept from the last evaluation on this thread, unless one is under way.
    struct Scratch {
        std::vector<QString> texts;
        std::vector<double> values;
        std::vector<uint8_t> zeros;
        bool busy = false;
    };
    thread_local Scratch kept;
    Scratch own;
    Scratch& scratch = kept.busy ? own : kept;
    scratch.busy = true;
    scratch.texts.clear();
    scratch.values.clear();
    const struct Release {
        Scratch& s;
        ~Release() { s.busy = false; }
    } release{scratch};
    std::vector<QString>& texts = scratch.texts;
    std::vector<double>& values = scratch.values;
    if (!ReadOperands(t, cell, texts, values, e)) {
        return e;
    }
    if (road == Road::Any && t.program) {
        std::vector<uint8_t>& zeros = scratch.zeros;
        zeros.clear();
        for (const QString& text : texts) {
            zeros.push_back(ZeroText(text) ? 1 : 0);
        }
        double value = 0;
        const Eval::Error error = Run(*t.program, values, zeros, value);
        // The report of a text the evaluator refuses quotes that text.
        if (error != Eval::Invalid) {
            Conclude(e, error, value, {});
            return e;
        }
    }
    return EvaluateText(t, texts);
}

}  // namespace

Evaluation EvaluateFormula(const QString& formula,
                           const std::function<QString(const char* column)>& cell) {
    return Evaluate(formula, cell, Road::Any);
}

Evaluation EvaluateFormulaText(const QString& formula,
                               const std::function<QString(const char* column)>& cell) {
    return Evaluate(formula, cell, Road::Text);
}

bool FormulaCompiles(const QString& formula) {
    return !formula.trimmed().isEmpty() && TemplateOf(formula).program.has_value();
}

std::vector<const char*> FormulaColumns(const QString& formula) {
    std::vector<const char*> columns;
    if (!formula.trimmed().isEmpty()) {
        for (const Operand* o : TemplateOf(formula).used) {
            columns.push_back(o->column);
        }
    }
    return columns;
}

namespace {

// The text of the row's cell of one operand, by its place in Operands().
QString OperandCell(controls::IQuoteGrid& grid, int32_t row, size_t operand) {
    static const std::vector<const char*> columns = [] {
        std::vector<const char*> c;
        for (const Operand& o : Operands()) {
            c.push_back(o.column);
        }
        return c;
    }();
    static FieldPositions positions(columns);
    return grid.IndexByField(row, positions.of(grid)[operand]);
}

// One row's cell of the column, reported once when it fails.
Evaluation EvaluateRow(controls::IQuoteGrid& grid, int32_t row, const QString& column,
                       const QString& formula) {
    // One reference taken: the reader fits in the function without a heap block of its own.
    const struct Reader {
        controls::IQuoteGrid& grid;
        int32_t row;
    } reader{grid, row};
    const Evaluation e = EvaluateFormula(formula, [&reader](const char* c) {
        // The formula names its operands by the columns of Operands().
        const std::vector<Operand>& operands = Operands();
        for (size_t i = 0; i < operands.size(); ++i) {
            if (operands[i].column == c) {
                return OperandCell(reader.grid, reader.row, i);
            }
        }
        return reader.grid.IndexByValue(reader.row, QString::fromLatin1(c));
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

struct FormulaProgram::Program {
    watch::Program program;
};

FormulaProgram::FormulaProgram(const QString& formula) {
    static_assert(RowNumbers::kOperands <= 32);
    if (Operands().size() != RowNumbers::kOperands || formula.trimmed().isEmpty()) {
        return;
    }
    const Template& t = TemplateOf(formula);
    if (!t.program || t.used.size() > watch::Program::kStack) {
        return;
    }
    for (const Operand* o : t.used) {
        operands_.push_back(static_cast<uint8_t>(o - Operands().data()));
        operandBits_ |= uint32_t{1} << operands_.back();
    }
    program_ = std::make_shared<const Program>(Program{*t.program});
}

bool FormulaProgram::run(controls::IQuoteGrid& grid, int32_t row, RowNumbers& kept,
                         Text& text) const {
    if (program_ == nullptr) {
        return false;
    }
    std::array<double, watch::Program::kStack> values{};
    std::array<uint8_t, watch::Program::kStack> zeros{};
    for (size_t i = 0; i < operands_.size(); ++i) {
        const uint8_t at = operands_[i];
        OperandNumber& n = kept.numbers[at];
        if ((kept.known & (uint32_t{1} << at)) == 0) {
            // As ReadOperands takes it: trimmed, an empty cell reads "0".
            const std::optional<OperandNumber> read =
                OperandNumberOf(OperandCell(grid, row, at).trimmed());
            if (!read) {
                return false;
            }
            n = *read;
            kept.known |= uint32_t{1} << at;
        }
        values[i] = n.value;
        zeros[i] = n.zero ? 1 : 0;
    }
    double value = 0;
    const Eval::Error error =
        Run(program_->program, std::span<const double>(values.data(), operands_.size()),
            std::span<const uint8_t>(zeros.data(), operands_.size()), value);
    if (error != Eval::None) {
        return false;
    }
    const std::optional<QLatin1StringView> digits = TwoPlaces(value, text.buffer);
    if (!digits) {
        return false;
    }
    text.view = *digits;
    return true;
}

std::optional<OperandNumber> OperandNumberOf(QStringView text) {
    double v = 0;
    if (!text.isEmpty() && !Eval::ParseNumber(text, v)) {
        return std::nullopt;
    }
    // Only a text that reads 0 can be a zero of the text rule.
    return OperandNumber{v, text.isEmpty() || (v == 0 && ZeroText(text))};
}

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
        grid.PostWrittenCells();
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
