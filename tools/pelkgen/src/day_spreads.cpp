/*
 * Turns the spread contracts of a universe into a short list of spread orders, each with the
 * events that led to its status. BuildDaySpreads indexes the instruments by token, picks the
 * contracts whose two legs are both known, mixes the two product kinds and builds one order per
 * contract. Quantity, price offset, side and intended status follow from the order's position in
 * the list; the seed shifts only which client gets it.
 */
#include "pelk/gen/day_spreads.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "pelk/gen/logon_files.h"

namespace pelk::gen {
namespace {

constexpr size_t kMostOrders = 12;

// The value 5 does double duty: BuildDaySpreads compares with it to split contracts into two kinds
// and to decide which may have a negative price. A further currency segment would need its own
// case here.
int32_t ProductOf(const Instrument& i) {
    switch (i.segment) {
        case Segment::NseCurrency:
            return 1;
        case Segment::McxCurrency:
            return 8;
        default:
            return 5;
    }
}

int32_t ExchangeOf(const Instrument& i) {
    return i.exchange == "MCX" ? 2 : i.exchange == "BSE" ? 1 : 0;
}

// Copies date, quantity and price from the order, so these must be set before the first call. The
// average price stays 0 until something is executed; the stamp is left to the caller.
BookOrderEvent Event(const DaySpreadOrder& o, int32_t time, const char* code, int32_t leaves,
                     int32_t executed) {
    BookOrderEvent e;
    e.date = o.date;
    e.time = time;
    e.event = code;
    e.quantity = o.quantity;
    e.leaves = leaves;
    e.executed = executed;
    e.price = o.price;
    e.avgPrice = executed > 0 ? o.price : 0;
    return e;
}

}  // namespace

std::vector<DaySpreadOrder> BuildDaySpreads(const Universe& universe, uint64_t seed) {
    std::unordered_map<int32_t, const Instrument*> byToken;
    for (const Instrument& i : universe.instruments) {
        byToken.emplace(i.token, &i);
    }
    // The two kinds in turn, each in master order, so that a short list still holds both.
    std::vector<const Instrument*> kinds[2];
    for (const Instrument& i : universe.instruments) {
        // Both legs are checked here because the at() calls below throw on an unknown token.
        if (i.spreadBuyToken != 0 && byToken.count(i.spreadBuyToken) != 0 &&
            byToken.count(i.spreadSellToken) != 0) {
            kinds[ProductOf(i) == 5 ? 0 : 1].push_back(&i);
        }
    }
    std::vector<const Instrument*> contracts;
    // Takes the n-th of each kind in turn and goes on with the longer list alone: three of the
    // first kind and one of the second give A0, B0, A1, A2.
    for (size_t n = 0; n < std::max(kinds[0].size(), kinds[1].size()); ++n) {
        for (const auto& kind : kinds) {
            if (n < kind.size()) {
                contracts.push_back(kind[n]);
            }
        }
    }
    std::vector<DaySpreadOrder> orders;
    // The intended statuses repeat every five orders; an order too small for a partial fill ends
    // up pending instead.
    constexpr int32_t kStatuses[] = {kStatusPending, kStatusPartiallyExecuted, kStatusPending,
                                     kStatusFullyExecuted, kStatusCanceled};
    for (const Instrument* c : contracts) {
        if (orders.size() == kMostOrders) {
            break;
        }
        const size_t n = orders.size();
        DaySpreadOrder o;
        o.contract = c;
        o.nearLeg = byToken.at(c->spreadBuyToken);
        o.farLeg = byToken.at(c->spreadSellToken);
        o.product = ProductOf(*c);
        o.exchange = ExchangeOf(*c);
        o.orderNo = std::to_string(3200000001ULL + n);
        o.exchangeOrderNo = std::to_string(3300000000001ULL + n);
        o.client =
            ClientHolding(kBusyInvestors[(seed + n) % std::size(kBusyInvestors)], c->segment);
        o.side = static_cast<int32_t>(n % 2);
        o.quantity = std::max(1, c->lotSize) * static_cast<int32_t>(1 + n % 3);
        const int32_t tick = std::max(1, c->tickSize1e4);
        // A currency spread every so often trades below zero: the far month is the cheaper.
        o.price = o.product != 5 && n % 4 == 1
                      ? -c->basePrice1e4
                      : c->basePrice1e4 + static_cast<int32_t>(n % 3) * tick;
        o.status = kStatusPending;
        o.date = universe.sessionDate;
        o.time = 91500000 + static_cast<int32_t>(n) * 1730000 % 60000000;
        const int32_t wanted = kStatuses[n % std::size(kStatuses)];
        o.events.push_back(Event(o, o.time, "EN", o.quantity, 0));
        if (wanted == kStatusPartiallyExecuted || wanted == kStatusFullyExecuted) {
            const int32_t lot = std::max(1, c->lotSize);
            // A partial fill is half the quantity in whole lots, at least one. Order 11 has three
            // lots: at a lot of 25 that is 75, half is 37, and 25 are executed. Order 6 has one
            // lot, so the fill would be complete and is dropped below.
            o.executed = wanted == kStatusFullyExecuted ? o.quantity
                                                        : std::max(lot, o.quantity / 2 / lot * lot);
            if (o.executed >= o.quantity && wanted == kStatusPartiallyExecuted) {
                o.executed = 0;  // a single lot cannot be filled in part
            }
            if (o.executed > 0) {
                o.events.push_back(
                    Event(o, o.time + 1000, "TE", o.quantity - o.executed, o.executed));
            }
        }
        // Derived from what was executed, so that status and events agree even where the intended
        // partial fill was dropped.
        o.status = o.executed == 0 ? (wanted == kStatusCanceled ? kStatusCanceled : kStatusPending)
                   : o.executed >= o.quantity ? kStatusFullyExecuted
                                              : kStatusPartiallyExecuted;
        if (o.status == kStatusCanceled) {
            o.events.push_back(Event(o, o.time + 2000, "CA", 0, 0));
        }
        int64_t k = 0;
        for (BookOrderEvent& e : o.events) {
            // The event's position fills the last three digits, which keeps stamps apart and in
            // order: the first event at 91500000 gets 91500000001.
            e.stamp = static_cast<int64_t>(e.time) * 1000 + ++k;
        }
        o.stamp = static_cast<int64_t>(o.time) * 1000 + static_cast<int64_t>(n % 1000);
        orders.push_back(std::move(o));
    }
    return orders;
}

}  // namespace pelk::gen
