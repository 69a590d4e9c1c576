#pragma once
// The day's orders and trades of the generated market: what the order and trade downloads of a
// log-on find already on the server, and what pelksim's order books start the day with. The
// same seed and universe always give the same day.

#include <cstdint>
#include <string>
#include <vector>

#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"

namespace pelk::gen {

// Order statuses as the order status table numbers them.
inline constexpr int32_t kStatusPending = 0;
inline constexpr int32_t kStatusPartiallyExecuted = 1;
inline constexpr int32_t kStatusFullyExecuted = 2;
inline constexpr int32_t kStatusCanceled = 3;

struct DayOrder {
    std::string orderNo;          // "1000000001", ...
    std::string exchangeOrderNo;  // "1100000000001", ...
    std::string client;           // "INV0001", ...
    const Instrument* instrument = nullptr;
    int32_t product = 2;       // 2 equity, 5 futures and options
    int32_t exchange = 0;      // the exchange code index
    int32_t side = 0;          // 0 buy, 1 sell
    int32_t orderType = 1;     // 1 limit
    int32_t positionKind = 1;  // 0 delivery, 1 intraday, 2 carry-forward
    int32_t quantity = 0;
    int32_t price = 0;  // 1/10000
    int32_t executed = 0;
    int32_t status = kStatusPending;
    int32_t time = 0;  // hhmmssmmm
};

struct DayTrade {
    std::string tradeNo;          // "T000000001", ...
    std::string exchangeTradeNo;  // "50000001", ...
    const DayOrder* order = nullptr;
    int32_t quantity = 0;
    int32_t price = 0;
    int32_t time = 0;
};

struct DayBook {
    std::vector<DayOrder> orders;
    std::vector<DayTrade> trades;
};

// The orders and trades of the day: about 200 and 140 for Size::Small, 10,000 and 7,000 for the
// larger sets. The trades point into the book's own orders; the orders into the universe.
DayBook BuildDayBook(const Universe& universe, uint64_t seed);
// The book would point into a universe gone at the end of the statement.
DayBook BuildDayBook(Universe&& universe, uint64_t seed) = delete;

// The "daybook" family: DAYORDERS.csv and DAYTRADES.csv in the data folder, one line per order
// or trade after a header line.
bool WriteDayBook(const Options& options);

}  // namespace pelk::gen
