#pragma once
// The runtime's arrays: bounds chosen at ReDim (0-based unless given), UBound -1 when empty,
// ReDim Preserve keeps the elements that still fit, and an index outside the bounds raises
// error 9 (subscript out of range).

#include <vector>

#include "core/vb/VbError.h"

namespace vb {

template <typename T>
class Array {
public:
    Array() = default;
    Array(int lower, int upper) { ReDim(lower, upper); }

    // ReDim without Preserve: every element takes its default value.
    void ReDim(int upper) { ReDim(0, upper); }
    void ReDim(int lower, int upper) {
        lower_ = lower;
        items_.assign(Count(lower, upper), T{});
    }
    void ReDimPreserve(int upper) { items_.resize(Count(lower_, upper)); }
    void Erase() { items_.clear(); }

    int LBound() const { return lower_; }
    int UBound() const { return lower_ + static_cast<int>(items_.size()) - 1; }
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }

    T& operator()(int index) { return items_[Offset(index)]; }
    const T& operator()(int index) const { return items_[Offset(index)]; }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static size_t Count(int lower, int upper) {
        if (upper < lower - 1) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        return static_cast<size_t>(upper - lower + 1);
    }
    size_t Offset(int index) const {
        if (index < lower_ || index > UBound()) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        return static_cast<size_t>(index - lower_);
    }

    int lower_ = 0;
    std::vector<T> items_;
};

}  // namespace vb
