#pragma once
// What the order caches share: the handler frame of a cache component, the reading of a book's
// snapshot request, the order books' filter and how a snapshot is answered, the stored order
// with the fields the order records carry alike, and the look-ups by order reference.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "pelk/common/cache_collection.h"
#include "pelk/common/cache_handler.h"
#include "pelk/common/lookups.h"
#include "pelk/common/status_transition.h"
#include "pelk/records/caches.h"
#include "pelk/records/downloads.h"
#include "pelk/records/framework.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace pelk::common {

// A book's snapshot request: the asker, its row callback and a copy of its filter record.
template <typename FilterRec>
struct SnapshotAsk {
    int32_t asker = 0;
    records::SnapshotRowCallback callback = nullptr;
    FilterRec filter{};
};
// None when the request carries no record or no callback.
template <typename FilterRec>
std::optional<SnapshotAsk<FilterRec>> SnapshotAskOf(const void* data, intptr_t rowCallback) {
    const auto* request = static_cast<const records::SnapshotRequest*>(data);
    if (request == nullptr || rowCallback == 0 || request->data == nullptr) {
        return std::nullopt;
    }
    SnapshotAsk<FilterRec> ask;
    ask.asker = request->askerId;
    ask.callback = reinterpret_cast<records::SnapshotRowCallback>(rowCallback);
    std::memcpy(&ask.filter, request->data, sizeof ask.filter);
    return ask;
}

// An order's fields as the order books' filter compares them; the texts as the cache trims them.
struct OrderFilterKeys {
    std::string_view orderRef;
    int32_t status = 0;
    int32_t exchange = 0;
    int32_t product = 0;
    int32_t segment = 0;
    std::string_view investor;
    std::string_view uniqueSymbol;
};

// What an asking order book wants to see. "ALL" and the numbers 11, 5, 6 and 3 mean every value.
struct OrderFilterFields {
    static constexpr int32_t kAnyStatus = 11;
    static constexpr int32_t kAnyExchange = 5;
    static constexpr int32_t kAnyProduct = 6;
    static constexpr int32_t kAnySegment = 3;

    int32_t status = kAnyStatus;
    int32_t exchange = kAnyExchange;
    int32_t product = kAnyProduct;
    int32_t segment = kAnySegment;
    std::string investor = "ALL";
    std::string orderRef = "ALL";
    std::string uniqueSymbol = "ALL";

    // An order without a reference never matches.
    bool Matches(const OrderFilterKeys& order) const;
    // Only a request for every order reference stays registered for later changes.
    bool Registers() const { return orderRef == "ALL"; }
};
// The fields of a snapshot request, its texts narrowed to their low bytes; uniqueSymbol holds
// the symbol as the book named it, for the cache's own lookup.
OrderFilterFields OrderFilterFieldsOf(const records::SnapshotFilterRec& request);

// The filter over a cache's row type; KeysOf(row) names the row's fields as the filter compares
// them.
template <typename Row, auto KeysOf>
class OrderFilter final : public CacheFilter<Row>, public OrderFilterFields {
public:
    OrderFilter() = default;
    explicit OrderFilter(OrderFilterFields fields) : OrderFilterFields(std::move(fields)) {}
    bool Match(const Row& row) const override { return Matches(KeysOf(row)); }
};

// Registers the asker when its filter asks for every order reference; any other ask is answered
// once.
template <typename Collection, typename Filter>
void AnswerOrderSnapshot(Collection& orders, int32_t asker, records::SnapshotRowCallback callback,
                         std::unique_ptr<Filter> filter) {
    if (filter->Registers()) {
        orders.AddToFilter(asker, callback, std::move(filter));
    } else {
        orders.ApplyFilterOnce(asker, callback, *filter);
    }
}

// A book closes ("REMOFOSNAP" and the like): the record is the asker whose registration goes.
template <typename Collection>
int32_t RemoveAsker(Collection& orders, const char16_t* topic, const void* data, intptr_t length) {
    if (const auto asker = records::RecordIn<int32_t>(topic, data, length)) {
        orders.RemoveFromFilter(*asker);
    }
    return 0;
}

// One field of the cached order of the reference; the field's empty value when the cache does
// not hold it.
template <typename Row, typename RegKey, typename Member>
auto CachedField(const CacheCollection<Row, std::string, RegKey>& orders, const std::string& key,
                 Member field) {
    using Value = std::remove_cvref_t<std::invoke_result_t<Member, const Row&>>;
    return orders.Read([&](const auto& book) {
        const Row* order = book.Find(key);
        return order == nullptr ? Value{} : Value(std::invoke(field, *order));
    });
}
// The same for a reference the caller may not give.
template <typename Row, typename RegKey, typename Member>
auto CachedField(const CacheCollection<Row, std::string, RegKey>& orders, const char* orderRef,
                 Member field) {
    using Value = std::remove_cvref_t<std::invoke_result_t<Member, const Row&>>;
    return orderRef == nullptr ? Value{} : CachedField(orders, std::string(orderRef), field);
}
// Whether the cache holds an order with exactly this reference.
template <typename Row, typename RegKey>
bool IsCached(const CacheCollection<Row, std::string, RegKey>& orders, const std::string& key) {
    return orders.Read([&](const auto& book) { return book.Contains(key); });
}
// 1 when it does, else 0 (also when no reference is given).
template <typename Row, typename RegKey>
int32_t IsCached(const CacheCollection<Row, std::string, RegKey>& orders, const char* orderRef) {
    return orderRef != nullptr && IsCached(orders, std::string(orderRef)) ? 1 : 0;
}

// One order of an order cache, with the fields the equity and the spread caches both keep.
// Texts hold at most the widths their cache gives them.
struct OrderEntry {
    std::string OrderNo;  // the key, blanks removed
    std::string ExchangeOrderNo;
    std::string ClientId;
    std::string UniqueSymbol;
    int32_t ProductType = 0;
    int32_t Exchange = 0;
    int32_t PositionKind = 0;  // the cash/margin index
    int32_t OrderType = 0;
    int32_t Side = 0;
    int32_t Price = 0;
    int32_t TriggerPrice = 0;
    int32_t AveragePrice = 0;
    int32_t Percentage = 0;  // the market protection
    int32_t TotalQty = 0;
    int32_t PendingQty = 0;
    int32_t ExecutedQty = 0;
    int32_t DisclosedQty = 0;
    int32_t MinFillQty = 0;
    int32_t FillType = 0;
    int32_t ValidityDate = 0;
    int32_t Status = 0;
    int32_t SubStatus = 0;
    int32_t LastChangeDate = 0;
    int64_t Timestamp = 0;
    int32_t ExchangeDate = 0;
    int32_t ExchangeTime = 0;
    int32_t RejectCode = 0;
    int32_t Rank = kNoStatusRank;
    std::string Settlor;
};

// An order's fields for the filter, its texts without their blanks and cut to 12 characters.
OrderFilterKeys FilterKeysOf(const OrderEntry& o);

// What every order record carries under the same names: the instrument, the kind, the side and
// the prices.
template <typename Rec>
void TakeOrderKind(OrderEntry& o, const Rec& r) {
    o.ProductType = r.m_Product;
    o.Exchange = r.m_ExDestination;
    o.PositionKind = r.m_CashMargin;
    o.OrderType = r.m_OrderType;
    o.Side = r.m_OrderVerb;
    o.Price = r.m_Price;
    o.TriggerPrice = r.m_StopPx;
}
// The numbers of a start-of-day download order, and its rank.
void TakeDownloadNumbers(OrderEntry& o, const records::OrderCacheRec& r);
// The numbers of an investor book's order change, its time and its blank settlor.
void TakeInvestorFields(OrderEntry& o, const records::InvestorOrderRec& r);
// The numbers an add notification and the modify and cancel acceptances carry under the same
// names, equity and derivative alike.
template <typename Rec>
void TakeOrderNumbers(OrderEntry& o, const Rec& r) {
    TakeOrderKind(o, r);
    o.TotalQty = r.m_OrderQty;
    o.PendingQty = r.m_LeavesQty;
    o.ExecutedQty = r.m_CumQty;
    o.DisclosedQty = r.m_MaxFloor;
    o.MinFillQty = r.m_MinQty;
    o.FillType = r.m_TimeInForce;
    o.ValidityDate = r.m_ExpiryDate;
    o.Status = r.m_OrderStatus;
    o.SubStatus = r.m_SubOrderStatus;
    o.ExchangeDate = r.m_ExchgLMDate;
    o.ExchangeTime = r.m_ExchgLMTime;
}

// The numbers of a modify or cancel rejection, equity and derivative alike.
template <typename Rec>
void TakeRejectionNumbers(OrderEntry& o, const Rec& r) {
    o.Status = r.m_OrderStatus;
    o.RejectCode = r.m_RejectCode;
    o.LastChangeDate = r.m_Date;
    o.ExchangeDate = r.m_ExchDate;
    o.ExchangeTime = r.m_ExchTime;
}

// The stored fields a change that replaces an order leaves as they were.
struct OrderKeep {
    bool side = false;
    bool averagePrice = false;
    bool percentage = false;
    bool rejectCode = false;
    bool settlor = false;
    bool exchangeTimes = false;
};
// Gives the change the stored order's rank and the fields `keep` names, before it replaces it.
void KeepStored(const OrderEntry& stored, OrderEntry& change, OrderKeep keep);
// A modify or cancel rejection: the texts, the status, the codes and the times of the change;
// the sub-status becomes 11.
void ApplyRejection(OrderEntry& stored, const OrderEntry& change);
// A trade: the quantities, the average price, the status and the times of the change.
void ApplyTrade(OrderEntry& stored, const OrderEntry& change);

// Frees the strings of an order row and clears them.
void FreeOrderRowTexts(records::OrderRowRec& row);

}  // namespace pelk::common
