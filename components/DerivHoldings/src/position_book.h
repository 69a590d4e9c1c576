#pragma once
// The position book: the positions in the order they were first created, indexed by their key,
// and the clients registered for them with a filter.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pelk/common/cache_collection.h"
#include "pelk/common/lookups.h"
#include "pelk/common/position_cache.h"
#include "pelk/records/caches.h"
#include "position.h"

namespace derivholdings {

// "ALL" and the numbers 5, 6 and 3 match every value.
class PositionFilter final : public pelk::common::CacheFilter<PositionRec> {
public:
    int32_t exchange = 5;
    int32_t product = 6;
    std::string symbol = "ALL";
    std::string client = "ALL";
    int32_t cashMargin = 3;
    int32_t window = 0;  // receives NOTIFY after each row

    bool Match(const PositionRec& position) const override;
};

// The filter of a registration request: texts narrowed and cut to 12 characters, a symbol
// other than "ALL" turned into its unique symbol (BSE's table for exchange 1, NSE's otherwise);
// unbound lookups answer the empty text, as the instrument master does for a symbol it does not
// know.
std::unique_ptr<PositionFilter> FilterFromRequest(const pelk::records::PositionFilterRec& request,
                                                  const pelk::common::ScripLookups& lookups);

// The first parameter of the NOTIFY after a row: 5001 for product index 5, else 5002.
constexpr uintptr_t NotifyCodeOf(int32_t product) {
    return product == 5 ? 5001 : 5002;
}

class PositionCollection final : public pelk::common::PositionCache<PositionRec> {
public:
    // Each takes the change record's own symbol, client and cash/margin as the key, and answers
    // what the change did to the book.
    Outcome MergeOrder(PositionRec change);
    Outcome MergeCancel(PositionRec change);
    Outcome MergeTrade(PositionRec change);

    void Register(int32_t client, RowCallback callback, std::unique_ptr<PositionFilter> filter);

    static std::string KeyOf(std::string_view symbol, std::string_view client, int32_t cashMargin);

protected:
    void SendToUI(const Delivery& delivery) override;
    std::optional<int32_t> NotifyWindow(int32_t client, const Filter& filter) const override;

private:
    // Merges the change record under its own key.
    template <typename Fold>
    Outcome MergeChange(std::string_view what, PositionRec change, bool addWhenMissing, Fold fold);
};

// Whether a row of the position is delivered: only positions that traded or squared off.
bool Deliverable(const PositionRec& position);

// The row of a position as its clients read it. The texts are owned by the object.
class PositionRow {
public:
    PositionRow(const PositionRec& position, std::string displaySymbol);
    PositionRow(const PositionRow&) = delete;
    PositionRow& operator=(const PositionRow&) = delete;
    pelk::records::PositionRowRec* get() { return &row_; }

private:
    pelk::records::PositionRowRec row_{};
    pelk::common::PositionRowTexts texts_;
};

}  // namespace derivholdings
