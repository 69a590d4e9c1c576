#pragma once
// The carried-forward position book: positions by (symbol, client) in creation order, and the
// clients registered for them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "carry_position.h"
#include "pelk/common/cache_collection.h"
#include "pelk/common/position_cache.h"
#include "pelk/records/caches.h"

namespace carryoverstore {

// "ALL" and the product 6 match every value.
class CarryPositionFilter final : public pelk::common::CacheFilter<CarryPositionRec> {
public:
    std::string symbol = "ALL";
    int32_t product = 6;
    std::string client = "ALL";

    bool Match(const CarryPositionRec& position) const override;
};

// The cash/margin index of the requests that register.
inline constexpr int32_t kRegisteringCashMargin = 2;

// The filter of a registration request, or nothing for a request that does not register. Only
// whole-book requests receive rows: any symbol but "ALL" becomes a single blank.
std::unique_ptr<CarryPositionFilter> FilterFromRequest(
    const pelk::records::PositionFilterRec& request);

class CarryPositionCollection final : public pelk::common::PositionCache<CarryPositionRec> {
public:
    // An ignored change record is dropped; the key is the change record's symbol and client.
    // Each answers what the change did to the book.
    Outcome MergeOrder(CarryPositionRec change);
    Outcome MergeTrade(CarryPositionRec change);

    static std::string KeyOf(std::string_view symbol, std::string_view client);

protected:
    void SendToUI(const Delivery& delivery) override;

private:
    // Adds a change record of a new key as the position; folds one of side 0 or 1 into the
    // position of its key.
    template <typename Fold>
    Outcome MergeSide(std::string_view what, CarryPositionRec change, Fold fold);
};

// The row of a position as its clients read it. The texts are owned by the object.
class CarryPositionRow {
public:
    CarryPositionRow(const CarryPositionRec& position, std::string displaySymbol);
    CarryPositionRow(const CarryPositionRow&) = delete;
    CarryPositionRow& operator=(const CarryPositionRow&) = delete;
    pelk::records::CarryPositionRowRec* get() { return &row_; }

private:
    pelk::records::CarryPositionRowRec row_{};
    pelk::common::PositionRowTexts texts_;
};

}  // namespace carryoverstore
