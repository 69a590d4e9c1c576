#pragma once
// The derivative order book: the day's orders in arrival order with an index by order
// reference, the books registered for their changes, and the rows handed to them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "deriv_order.h"
#include "pelk/common/cache_collection.h"
#include "pelk/common/lookups.h"
#include "pelk/common/order_cache.h"
#include "pelk/records/caches.h"

namespace derivorderbook {

// The instrument master's lookups, bound by name; unbound, they answer an empty text and 0.
using InstrumentLookups = pelk::common::ScripLookups;

// An order as the books' filter compares it: the investor and the symbol without their blanks.
pelk::common::OrderFilterKeys FilterKeysOf(const DerivOrder& order);
// What an asking book wants to see.
using OrderFilter = pelk::common::OrderFilter<DerivOrder, &FilterKeysOf>;

// The filter of a snapshot request: its texts narrowed to their low bytes (an absent text
// reads as two blanks) and cut to the filter's widths, the symbol turned into the unique symbol.
std::unique_ptr<OrderFilter> FilterFromRequest(const pelk::records::SnapshotFilterRec& request,
                                               const InstrumentLookups& lookups);

// Where the book writes its lines (the component's WriteLog, type 2, subtype 2).
using LogFn = void (*)(std::string_view text);

class DerivOrderCollection final : public pelk::common::CacheCollection<DerivOrder> {
public:
    DerivOrderCollection(const InstrumentLookups& lookups, LogFn log)
        : lookups_(lookups), log_(log) {}

    // Applies one order message by the rule of its kind.
    void Apply(OrderMessage message, DerivOrder order);
    // Hands the asker every order the filter matches, and keeps it registered when the filter
    // asks for every order reference.
    void Snapshot(int32_t asker, RowCallback callback, std::unique_ptr<OrderFilter> filter);

    // The exchange time of the order's last change; 0 when it is not cached.
    int32_t GetOrderTime(std::string_view orderRef) const;
    bool IsCached(std::string_view orderRef) const;

protected:
    void SendToUI(const Delivery& delivery) override;

private:
    const InstrumentLookups& lookups_;
    LogFn log_;
};

// The row of an order as the books read it. The texts are owned by the object.
class OrderRow {
public:
    OrderRow(const DerivOrder& order, const InstrumentLookups& lookups);
    OrderRow(const OrderRow&) = delete;
    OrderRow& operator=(const OrderRow&) = delete;
    ~OrderRow();
    pelk::records::OrderRowRec* get() { return &row_; }

private:
    pelk::records::OrderRowRec row_{};
};

}  // namespace derivorderbook
