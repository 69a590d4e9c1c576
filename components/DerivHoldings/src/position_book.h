#pragma once
// The position book: the positions in the order they were first created, indexed by their key,
// and the clients registered for them with a filter.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pelk/common/cache_collection.h"
#include "pelk/records/caches.h"
#include "pelk/scripmaster/exports.h"
#include "position.h"

namespace derivholdings {

// The instrument master's lookups this cache binds by name; unbound, each answers the empty
// text, as the instrument master does for a symbol it does not know.
class InstrumentLookups {
public:
    void Bind(uint32_t scripMaster);
    std::string UniqueSymbolForNse(std::string_view symbol) const;
    std::string UniqueSymbolForBse(std::string_view symbol) const;
    std::string EquitySymbol(std::string_view unique) const;
    std::string AllExchangeSymbol(std::string_view unique) const;
    std::string DerivSymbol(std::string_view unique) const;

private:
    using TextFn = pelk::scripmaster::TextLookupFn;
    using NumberFn = pelk::scripmaster::NumberLookupFn;
    std::atomic<NumberFn*> strikePrice_{nullptr};  // bound, not used
    std::atomic<TextFn*> equitySymbol_{nullptr};
    std::atomic<TextFn*> uniqueForNse_{nullptr};
    std::atomic<TextFn*> uniqueForBse_{nullptr};
    std::atomic<TextFn*> derivSymbol_{nullptr};
    std::atomic<TextFn*> allExchangeSymbol_{nullptr};
};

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
// other than "ALL" turned into its unique symbol (BSE's table for exchange 1, NSE's otherwise).
std::unique_ptr<PositionFilter> FilterFromRequest(const pelk::records::PositionFilterRec& request,
                                                  const InstrumentLookups& lookups);

// The first parameter of the NOTIFY after a row: 5001 for product index 5, else 5002.
constexpr uintptr_t NotifyCodeOf(int32_t product) {
    return product == 5 ? 5001 : 5002;
}

class PositionCollection final : public pelk::common::CacheCollection<PositionRec> {
public:
    explicit PositionCollection(const InstrumentLookups& lookups) : lookups_(lookups) {}

    // Each takes the change record's own symbol, client and cash/margin as the key.
    void MergeOrder(PositionRec change);
    void MergeCancel(PositionRec change);
    void MergeTrade(PositionRec change);

    void Register(int32_t client, RowCallback callback, std::unique_ptr<PositionFilter> filter);

    static std::string KeyOf(std::string_view symbol, std::string_view client, int32_t cashMargin);

protected:
    void SendToUI(const Delivery& delivery) override;
    std::optional<int32_t> NotifyWindow(int32_t client, const Filter& filter) const override;

private:
    // Folds the change record into the position of its key; a key not in the book takes the
    // change record as its position when addWhenMissing.
    template <typename Fold>
    void Merge(PositionRec change, bool addWhenMissing, Fold fold);

    const InstrumentLookups& lookups_;
};

// Whether a row of the position is delivered: only positions that traded or squared off.
bool Deliverable(const PositionRec& position);

// The row of a position as its clients read it. The texts are owned by the object.
class PositionRow {
public:
    PositionRow(const PositionRec& position, std::string displaySymbol);
    PositionRow(const PositionRow&) = delete;
    PositionRow& operator=(const PositionRow&) = delete;
    ~PositionRow();
    pelk::records::PositionRowRec* get() { return &row_; }

private:
    pelk::records::PositionRowRec row_{};
};

}  // namespace derivholdings
