#include "core/forms/NumberBox.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <cmath>

#include "core/forms/FormBase.h"
#include "core/forms/VbKeys.h"
#include "core/vb/VbNumber.h"

namespace forms {
namespace {

constexpr double kPriceUnits = 10000.0;
constexpr const char* kObjectName = "pelkNumberBox";

bool Holds(const std::function<bool()>& rule) {
    return rule && rule();
}

// Steps on the grid of `step`: up to the point above, down to the point below.
int64_t OnGrid(int64_t next, int64_t step, bool up) {
    const int64_t rest = ((next % step) + step) % step;
    if (rest == 0) {
        return next;
    }
    return up ? next + (step - rest) : next - rest;
}

// Checks what reaches the box other than through its keys (a paste, a drop): the text after
// the change must be one the rules would have typed.
class TypedOnly : public QValidator {
public:
    TypedOnly(const NumberBox& rules, QLineEdit* box)
        : QValidator(box), rules_(rules), shown_(box->text()) {
        // The box's own text is already the changed one while it asks: keep the last one shown.
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    }

    State validate(QString& input, int& /*pos*/) const override {
        const QString& before = shown_;
        if (input == before) {
            return Acceptable;
        }
        // Only a removal: nothing new to check.
        qsizetype head = 0;
        while (head < input.size() && head < before.size() && input[head] == before[head]) {
            ++head;
        }
        qsizetype tail = 0;
        while (tail < input.size() - head && tail < before.size() - head &&
               input[input.size() - 1 - tail] == before[before.size() - 1 - tail]) {
            ++tail;
        }
        if (input.size() - head - tail == 0) {
            return Acceptable;
        }
        return rules_.Typable(input) ? Acceptable : Invalid;
    }

private:
    const NumberBox& rules_;
    QString shown_;
};

}  // namespace

NumberBox::NumberBox(QLineEdit* box, NumberBoxRules rules)
    : QObject(box), box_(box), rules_(std::move(rules)) {
    setObjectName(QLatin1String(kObjectName));
    box->setValidator(new TypedOnly(*this, box));
    if (rules_.kind == NumberBoxRules::Kind::Price) {
        // A sign or a point with no digit is no price; left in the box it would be read as 0.
        connect(box, &QLineEdit::textEdited, this, [box](const QString& text) {
            if (!text.isEmpty() &&
                std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) {
                box->clear();
            }
        });
    }
}

NumberBox& NumberBox::Of(QLineEdit* box, const std::function<NumberBoxRules()>& rules) {
    if (auto* made =
            box->findChild<NumberBox*>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly)) {
        return *made;
    }
    // Parent-owned: the box deletes it.
    return *new NumberBox(box, rules());
}

NumberBox& NumberBox::Wire(FormBase& form, QLineEdit* box, NumberBoxRules rules) {
    const bool leaves = static_cast<bool>(rules.leave);
    NumberBox& handler = Of(box, [&rules] { return std::move(rules); });
    form.onKeyPress(box, [&handler](int16_t& key) { handler.KeyPress(key); });
    form.onKeyDown(box, [&handler](int16_t& key, int16_t) { handler.KeyDown(key); });
    if (leaves) {
        form.onLostFocus(box, [&handler] { handler.Leave(); });
    }
    return handler;
}

int16_t NumberBox::Filter(const QString& text, int16_t key) const {
    if (key == vbKeyBack) {
        return key;
    }
    const bool price = rules_.kind == NumberBoxRules::Kind::Price;
    if (key >= '0' && key <= '9') {
        // The digit counts as typed at the end, wherever the caret stands.
        const QString next = text + QChar(key);
        const double value = vb::Val(next);
        if (!price) {
            // Any whole number a 32-bit field holds, its largest included.
            return value <= 2147483647.0 ? key : int16_t{0};
        }
        if (value < 0 && !Holds(rules_.negative)) {
            return 0;
        }
        const qsizetype point = next.indexOf(QLatin1Char('.'));
        if (point >= 0 && next.size() - point - 1 > rules_.decimals) {
            return 0;
        }
        return vb::FitsLong(value * kPriceUnits) ? key : int16_t{0};
    }
    if (!price) {
        return 0;
    }
    if (key == ',' || key == '.') {
        return text.contains(QLatin1Char('.')) ? int16_t{0} : int16_t{'.'};
    }
    if (key == '-') {
        return Holds(rules_.minusTyped) && !text.contains(QLatin1Char('-')) ? key : int16_t{0};
    }
    return 0;
}

bool NumberBox::Typable(const QString& text) const {
    QString typed;
    for (const QChar c : text) {
        if (c.unicode() > 0x7f || c.unicode() < ' ' ||
            Filter(typed, static_cast<int16_t>(c.unicode())) != c.unicode()) {
            return false;
        }
        typed += c;
    }
    return true;
}

void NumberBox::KeyPress(int16_t& key) {
    if (key == vbKeyReturn) {
        if (rules_.enter) {
            rules_.enter();
        }
        return;
    }
    // Control characters (copy, cut, paste, select all) go to the box; a paste is checked there.
    if (key < ' ' && key != vbKeyBack) {
        return;
    }
    const QChar c(key);
    if (rules_.kind == NumberBoxRules::Kind::Quantity && c.isLetter() && c.unicode() < 0x80 &&
        rules_.letter) {
        // Dropped first: a shortcut that fails leaves no letter in the box.
        const int16_t typed = key;
        key = 0;
        if (rules_.letter(c)) {
            box_->end(false);
            return;
        }
        key = typed;
    }
    // A selection is replaced by the key: judge the text without it.
    QString text = box_->text();
    if (box_->hasSelectedText()) {
        text.remove(box_->selectionStart(), box_->selectedText().size());
    }
    key = Filter(text, key);
}

void NumberBox::KeyDown(int16_t& key) {
    if ((key != vbKeyUp && key != vbKeyDown) || !rules_.step) {
        return;
    }
    const bool up = key == vbKeyUp;
    key = 0;
    const std::optional<NumberBoxRules::Step> s = rules_.step(up);
    if (!s) {
        return;
    }
    const bool price = rules_.kind == NumberBoxRules::Kind::Price;
    const double value = vb::Val(box_->text());
    const int64_t units = std::llround(price ? value * kPriceUnits : value);
    int64_t next = 0;
    if (up) {
        next = units + s->step;
    } else {
        const bool acts =
            s->belowZero || (price ? value > 0 : (s->downFromZero ? value >= 0 : value > 0));
        if (!acts) {
            return;
        }
        next = units - s->step;
    }
    if (price && s->onGrid && s->step > 0) {
        next = OnGrid(next, s->step, up);
    }
    if (price ? !vb::FitsLong(static_cast<double>(next)) : next > 2147483647) {
        return;
    }
    if (next < 0 && !s->belowZero) {
        box_->setText(QStringLiteral("0"));
    } else if (!price) {
        box_->setText(QString::number(next));
    } else {
        box_->setText(QString::number(static_cast<double>(next) / kPriceUnits, 'f', s->decimals));
    }
}

void NumberBox::Leave() {
    if (rules_.leave) {
        const QString text = rules_.leave(box_->text());
        if (text != box_->text()) {
            box_->setText(text);
        }
    }
}

}  // namespace forms
