#pragma once
// What the derivative position caches (the day's holdings and the carried-forward positions)
// share: the figures of a position, the square-off of a position whose net came back to 0, the
// merge of a change record into the position of its key, the client registration request, and
// the texts of a position row. Every figure is summed through checked_values.h.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pelk/common/cache_collection.h"
#include "pelk/common/cache_handler.h"
#include "pelk/common/checked_values.h"
#include "pelk/common/lookups.h"
#include "pelk/records/caches.h"
#include "pelk/records/framework.h"

namespace pelk::common {

// The quantities and values of a position, or of the change record an order or trade message is
// first turned into, by the names FillOrderChange and FillTradeChange fill.
struct PositionFigures {
    int32_t Exchange = 0;  // of the message merged last
    int32_t TradeDate = 0;
    // The traded and net figures start again from 0 when the position is squared off.
    int32_t BuyOrderQty = 0;
    int64_t BuyOrderValue = 0;
    int32_t SellOrderQty = 0;
    int64_t SellOrderValue = 0;
    int32_t BuyTradedQty = 0;
    int64_t BuyTradedValue = 0;
    int32_t SellTradedQty = 0;
    int64_t SellTradedValue = 0;
    int32_t NetQty = 0;
    int64_t NetValue = 0;
    int32_t BuyOrderPrice = 0;
    int32_t SellOrderPrice = 0;
    int32_t LastPrice = 0;
    int32_t Side = 0;   // change records: 0 buy, 1 sell
    int32_t Price = 0;  // change records: the order or trade price
    int64_t DayBuyValue = 0;
    int64_t DaySellValue = 0;
    int64_t SquaredBuyValue = 0;
    int64_t SquaredSellValue = 0;
    int32_t SquaredQty = 0;
    int64_t RealisedProfit = 0;
    // Change records: a figure of the message cannot be held, so none of it is merged.
    bool Refused = false;
};

// Adds an order's quantity and value to its side of the position, or takes them away (a
// cancellation); the position takes the change record's exchange and date. False, the position
// left as it was, when the order's own value cannot be held.
inline bool FoldOrderSide(PositionFigures& p, const PositionFigures& change, bool buy, bool add,
                          Totals& totals) {
    const int32_t q = buy ? change.BuyOrderQty : change.SellOrderQty;
    const std::optional<int64_t> value = Product(q, change.Price);
    if (!value) {
        return false;
    }
    p.Exchange = change.Exchange;
    p.TradeDate = change.TradeDate;
    int32_t& ordered = buy ? p.BuyOrderQty : p.SellOrderQty;
    int64_t& orderValue = buy ? p.BuyOrderValue : p.SellOrderValue;
    ordered = add ? totals.Add(ordered, q) : totals.Sub(ordered, q);
    orderValue = add ? totals.Add(orderValue, *value) : totals.Sub(orderValue, *value);
    return true;
}

// A position whose net quantity came back to 0: the side's traded quantity is squared off and
// the realised profit taken from the day's values, then the round's traded and net fields start
// again from 0.
inline void SquareOff(PositionFigures& p, int32_t traded, Totals& totals) {
    p.SquaredQty = totals.Add(p.SquaredQty, traded);
    p.SquaredBuyValue = p.DayBuyValue;
    p.SquaredSellValue = p.DaySellValue;
    p.RealisedProfit = totals.Sub(p.DaySellValue, p.DayBuyValue);
    p.BuyTradedQty = 0;
    p.BuyTradedValue = 0;
    p.SellTradedQty = 0;
    p.SellTradedValue = 0;
    p.NetQty = 0;
    p.NetValue = 0;
}

// A trade's value into its side, once its traded quantity and the net quantity are counted: the
// day's value, then, while the position is open, the side's traded value and the net value; a
// position come back to flat is squared off. True while the position is open.
inline bool FoldTradedValue(PositionFigures& p, int64_t value, bool buy, Totals& totals) {
    int64_t& dayValue = buy ? p.DayBuyValue : p.DaySellValue;
    dayValue = totals.Add(dayValue, value);
    if (p.NetQty == 0) {
        SquareOff(p, buy ? p.BuyTradedQty : p.SellTradedQty, totals);
        return false;
    }
    int64_t& tradedValue = buy ? p.BuyTradedValue : p.SellTradedValue;
    tradedValue = totals.Add(tradedValue, value);
    p.NetValue = totals.Sub(p.BuyTradedValue, p.SellTradedValue);
    return true;
}

// The positions by key in the order they were first created, with the cache's instrument master
// lookups (bound by its handler's Initialise).
template <typename Position>
class PositionCache : public CacheCollection<Position> {
public:
    using Book = typename CacheCollection<Position>::Book;

    ScripLookups& scrip() { return scrip_; }
    const ScripLookups& scrip() const { return scrip_; }

    // The handler whose journal takes the line of a change that was dropped or held a total at
    // its limit, and the book's name in it. Set before the handler subscribes anything.
    void JournalTo(const CacheHandler* handler, std::string_view book) {
        book_ = book;
        journal_.store(handler);
    }

protected:
    // Folds the change record into the position of the key: fold(book, position, change)
    // answers what it did, and leaves the position as it was when it drops the change. A key not
    // in the book takes the change record as its position when addWhenMissing. A refused change
    // record is dropped before anything. What is not applied whole is journalled, naming the
    // record as `what` of its symbol for its client.
    template <typename Fold>
    Outcome Merge(std::string_view what, const std::string& key, Position change,
                  bool addWhenMissing, Fold fold) {
        Outcome outcome = Outcome::Dropped;
        if (!change.Refused) {
            outcome = this->Locked([&](Book& book) {
                Position* p = book.Find(key);
                if (p != nullptr) {
                    return fold(book, *p, change);
                }
                if (addWhenMissing) {
                    book.AddClient(key, std::move(change));
                }
                return Outcome::Applied;
            });
        }
        // Only an applied change was moved into the book.
        if (outcome != Outcome::Applied) {
            Journal(outcome, what, change);
        }
        return outcome;
    }

private:
    void Journal(Outcome outcome, std::string_view what, const Position& change) const {
        const CacheHandler* handler = journal_.load();
        if (handler == nullptr) {
            return;
        }
        std::string record(what);
        record.append(" of ").append(change.Symbol).append(" for ").append(change.ClientId);
        handler->WriteLog(2, outcome == Outcome::Dropped ? kLogErr : kLogWarn,
                          OutcomeLine(outcome, book_, record));
    }

    ScripLookups scrip_;
    std::string_view book_;
    std::atomic<const CacheHandler*> journal_{nullptr};
};

// The price changes a position cache subscribes to: it keeps no prices, the callback answers 0.
inline int32_t IgnorePriceChange(const char16_t*, const char16_t*, void*, intptr_t) {
    return 0;
}

// A client's registration for the rows ("FOPOSSNAP", "CARRYFWDSNAP").
struct PositionRegistration {
    int32_t asker = 0;
    records::SnapshotRowCallback callback = nullptr;
    const records::PositionFilterRec* filter = nullptr;  // never null
};
// None when the request, its filter record or the callback is missing.
std::optional<PositionRegistration> PositionRegistrationOf(const void* data, intptr_t rowCallback);

// The texts of a position row as new platform strings, freed with the object.
class PositionRowTexts {
public:
    PositionRowTexts() = default;
    PositionRowTexts(const PositionRowTexts&) = delete;
    PositionRowTexts& operator=(const PositionRowTexts&) = delete;
    ~PositionRowTexts();

    char16_t* Text(std::string_view text);
    // The number in decimal.
    char16_t* Number(int64_t value);

private:
    std::vector<char16_t*> texts_;
};

}  // namespace pelk::common
