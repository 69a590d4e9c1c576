#pragma once
// The price and quantity boxes of the order windows: one handler for the characters typed, the
// Up and Down steps, Enter and the leaving of the box, each window passing its own rules as
// data. The rules every window shares live here once.
//
// A key the rules drop is simply not typed: the rest of the text and the caret stay as they
// were ("12a3" gives "123"). A key or a paste whose result the box cannot hold (a digit in front
// that overflows, a second point) is refused whole, and a paste or drop is taken only when the
// rules would have typed every character of it as it stands. A price the dealer leaves as a
// lone "-" or "." is cleared at once. Texts the program writes are not checked.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;

namespace forms {

class FormBase;

struct NumberBoxRules {
    enum class Kind { Quantity, Price };
    Kind kind = Kind::Quantity;
    // Price boxes: "-" is typed while the text holds none, when this says so (never when empty).
    std::function<bool()> minusTyped;
    // Price boxes: a digit may leave a negative value (a spread's price; never when empty).
    std::function<bool()> negative;
    // Price boxes: the decimals a typed price may carry (the order records hold 1/10000).
    int decimals = 4;
    // Enter: moves the focus on. The key itself goes on to the box.
    std::function<void()> enter;
    // A letter in a quantity box: true when it put a quantity in (a shortcut), and the caret goes
    // to the end; false, or no function, drops it.
    std::function<bool(QChar letter)> letter;

    // Up and Down. The step is in 1/10000 of the unit for prices and in whole units for
    // quantities; 0 leaves the value and only writes it again.
    struct Step {
        int64_t step = 0;
        int decimals = 0;
        // Prices: the result goes to the step's grid (up above, down below).
        bool onGrid = true;
        // Down may leave a value below 0 (a spread), and acts on a value of 0 or less.
        bool belowZero = false;
        // Quantities: Down acts on a value of 0 (else only on a value above 0).
        bool downFromZero = true;
    };
    // Nothing: the key does nothing.
    std::function<std::optional<Step>(bool up)> step;

    // Leaving the box: the text it is to hold (the window's price format); none leaves it.
    std::function<QString(const QString& text)> leave;
};

class NumberBox : public QObject {
public:
    // The handler of the box, made the first time with its rules; it lives as long as the box.
    static NumberBox& Of(QLineEdit* box, const std::function<NumberBoxRules()>& rules);
    // Of() plus the box's KeyPress, KeyDown and (with a leave rule) LostFocus on the form.
    static NumberBox& Wire(FormBase& form, QLineEdit* box, NumberBoxRules rules);

    // The character a box holding `text` takes for a typed key (maybe replaced), or 0.
    int16_t Filter(const QString& text, int16_t key) const;
    // True when every character of `text` would be typed as it stands, one after the other.
    bool Typable(const QString& text) const;

    void KeyPress(int16_t& key);
    void KeyDown(int16_t& key);
    void Leave();

private:
    NumberBox(QLineEdit* box, NumberBoxRules rules);

    QLineEdit* box_;
    NumberBoxRules rules_;
};

}  // namespace forms
