#pragma once
// The day's spread orders of the dealers' investors: calendar spreads of the master's spread
// contracts, futures and options and currency, as the order download of a log-on finds them on
// the server and as their history answers. The same seed always gives the same orders.

#include <cstdint>
#include <vector>

#include "pelk/gen/investor_books.h"
#include "pelk/gen/masters.h"

namespace pelk::gen {

struct DaySpreadOrder : BookSpreadOrder {
    const Instrument* contract = nullptr;  // the spread contract; its legs are near and far
    int32_t product = 5;                   // 5 futures and options, 1 or 8 currency
    int32_t exchange = 0;                  // the exchange code index
    int32_t positionKind = 2;              // carry-forward
};

// One order per spread contract of the universe, at most twelve; every status the spread book
// shows (pending, partly and fully executed, cancelled), a currency spread below zero among
// them. Order numbers "3200000001" upwards; each order's events are its entry, its fills and
// its cancellation.
std::vector<DaySpreadOrder> BuildDaySpreads(const Universe& universe, uint64_t seed);

}  // namespace pelk::gen
