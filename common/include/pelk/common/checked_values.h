#pragma once
// Arithmetic on figures from the server, for every book, position, margin and statement total:
// one rule everywhere, and nothing wraps.
//   - A record whose own figures (quantity x price among them) cannot be held is dropped whole:
//     Product, Sum and Difference answer nothing, and nothing of the record is applied.
//   - Totals of accepted records stop at their type's ends: a Totals object does the steps of
//     one record and remembers whether one of them stopped, so that the book can say so once.
// The book writes the journal line (OutcomeLine) with what it knows of the record.
// Header-only, so that the windows that total server figures use it too.

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace pelk::common {

// A record's own figures, exact or nothing.
template <std::integral T = int64_t, std::integral A, std::integral B>
constexpr std::optional<T> Product(A a, B b) {
    T result{};
    if (__builtin_mul_overflow(a, b, &result)) {
        return std::nullopt;
    }
    return result;
}
template <std::integral T, std::integral A, std::integral B>
constexpr std::optional<T> Sum(A a, B b) {
    T result{};
    if (__builtin_add_overflow(a, b, &result)) {
        return std::nullopt;
    }
    return result;
}
template <std::integral T, std::integral A, std::integral B>
constexpr std::optional<T> Difference(A a, B b) {
    T result{};
    if (__builtin_sub_overflow(a, b, &result)) {
        return std::nullopt;
    }
    return result;
}

// The end of T on the side of a result that did not fit.
template <std::integral T>
constexpr T EndOf(bool positive) {
    return positive ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// The steps of one record into the totals of a book, each held at its type's ends.
class Totals {
public:
    template <std::integral T>
    constexpr T Add(T total, T value) {
        T result{};
        if (__builtin_add_overflow(total, value, &result)) {
            return Stop<T>(value > 0);
        }
        return result;
    }
    template <std::integral T>
    constexpr T Sub(T total, T value) {
        T result{};
        if (__builtin_sub_overflow(total, value, &result)) {
            return Stop<T>(value < 0);
        }
        return result;
    }
    template <std::integral T, std::integral A, std::integral B>
    constexpr T Multiply(A a, B b) {
        T result{};
        if (__builtin_mul_overflow(a, b, &result)) {
            return Stop<T>((a < 0) == (b < 0));
        }
        return result;
    }
    // A wider figure (a value, an average) in a narrower field.
    template <std::integral T, std::integral From>
    constexpr T Narrow(From value) {
        if (std::cmp_greater(value, std::numeric_limits<T>::max())) {
            return Stop<T>(true);
        }
        if (std::cmp_less(value, std::numeric_limits<T>::min())) {
            return Stop<T>(false);
        }
        return static_cast<T>(value);
    }
    // A quotient, the average price of a side: nothing to divide by gives 0.
    template <std::integral T, std::integral A, std::integral B>
    constexpr T Quotient(A value, B count) {
        if (count == 0) {
            return 0;
        }
        if (count == -1) {
            return Narrow<T>(Multiply<int64_t>(value, -1));
        }
        return Narrow<T>(value / count);
    }

    // Whether a step of this record stopped at an end.
    constexpr bool stopped() const { return stopped_; }

private:
    template <std::integral T>
    constexpr T Stop(bool positive) {
        stopped_ = true;
        return EndOf<T>(positive);
    }

    bool stopped_ = false;
};

// The totals of a figure that only shows the book's state (a row's difference of two totals):
// held at the ends like the totals themselves, with nothing to report.
template <std::integral T>
constexpr T HeldSum(T a, T b) {
    return Totals().Add(a, b);
}
template <std::integral T>
constexpr T HeldDifference(T a, T b) {
    return Totals().Sub(a, b);
}

// What one record did to a book.
enum class Outcome : uint8_t {
    Applied,
    Held,     // applied, and a total stopped at its type's end
    Dropped,  // a figure of its own cannot be held: nothing of it applied
};

constexpr Outcome OutcomeOf(const Totals& totals) {
    return totals.stopped() ? Outcome::Held : Outcome::Applied;
}

// The journal's line for an outcome other than Applied: "<book>: <record> dropped, ..." or
// "<book>: <record> ... held at their limit"; empty for Applied.
inline std::string OutcomeLine(Outcome outcome, std::string_view book, std::string_view record) {
    std::string line;
    if (outcome == Outcome::Applied) {
        return line;
    }
    line.append(book).append(": ").append(record);
    line.append(outcome == Outcome::Dropped
                    ? " dropped: a figure of it cannot be held, nothing of it applied"
                    : " applied; a total reached its limit and is held there");
    return line;
}

}  // namespace pelk::common
