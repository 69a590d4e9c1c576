/*
 * Builds one day's orders and trades from a seed and a universe of instruments, then writes them
 * as two CSV files. WriteDayBook fixes the session date, builds the universe, calls BuildDayBook
 * and formats the result. BuildDayBook makes the whole list of orders first; a second pass over
 * them draws what became of each order and appends its trades, which point back into the order
 * list. One random stream feeds both passes, so adding, dropping or moving a draw changes what
 * comes after it.
 */
#include "pelk/gen/day_book.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/platform/files.h"

namespace pelk::gen {
namespace {

// splitmix64, as the universe draws its numbers.
class DayRandom {
public:
    // The XOR with a fixed constant keeps this stream apart from a splitmix64 started on the bare
    // seed.
    explicit DayRandom(uint64_t seed) : state_(seed ^ 0xD4B00C5EEDULL) {}
    // The result lies in 0 to bound - 1. A zero bound returns 0 without advancing the state, so it
    // uses up no draw.
    uint64_t Below(uint64_t bound) { return bound == 0 ? 0 : Next() % bound; }

private:
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

// The code is the name's position in the table, so entries cannot be reordered: "MCX" gives 2. A
// name that is not in the table gets 8, the same code as "Vey".
int32_t ExchangeIndex(const std::string& exchange) {
    static constexpr const char* kExchanges[] = {"NSE", "BSE", "MCX", "NCD", "MCD",
                                                 "",    "",    "Rix", "Vey"};
    for (int32_t i = 0; i < 9; ++i) {
        if (exchange == kExchanges[i]) {
            return i;
        }
    }
    return 8;
}

// hhmmssmmm of the n-th event of a day that runs from 09:15 for about six hours.
int32_t TimeOfDay(size_t n, size_t count) {
    // Multiplying before dividing keeps the spacing exact to the millisecond, and needs 64 bits.
    // With n = 100 of 200: 33,300,000 + 10,800,000 = 44,100,000 ms, which is 12:15 and comes out
    // as 121500000. The count must not be zero.
    const int64_t ms = 9 * 3600000LL + 15 * 60000LL +
                       static_cast<int64_t>(n) * (6 * 3600000LL) / static_cast<int64_t>(count);
    const int64_t h = ms / 3600000;
    const int64_t m = ms / 60000 % 60;
    const int64_t s = ms / 1000 % 60;
    return static_cast<int32_t>(h * 10000000 + m * 100000 + s * 1000 + ms % 1000);
}

}  // namespace

// The book keeps raw pointers to the universe's instruments, so the universe must outlive it.
// Moving the book keeps the trades' order pointers valid; the trades of a copy would still point
// into the original.
DayBook BuildDayBook(const Universe& universe, uint64_t seed) {
    const bool small = universe.size == Size::Small;
    const size_t orderCount = small ? 200 : 10000;
    const size_t tradeCount = small ? 140 : 7000;
    const int investors = small ? 50 : 20000;
    std::vector<const Instrument*> equities;
    std::vector<const Instrument*> futures;
    for (const Instrument& i : universe.instruments) {
        if (i.segment == Segment::NseEquity || i.segment == Segment::BseEquity) {
            equities.push_back(&i);
        } else if (i.segment == Segment::NseFo && i.instrumentClass == "FX") {
            futures.push_back(&i);
        }
    }
    DayBook book;
    // Without equities the book stays empty, even when futures exist, because four orders in five
    // need an equity to pick.
    if (equities.empty()) {
        return book;
    }
    DayRandom random(seed);
    book.orders.reserve(orderCount);
    for (size_t n = 0; n < orderCount; ++n) {
        DayOrder o;
        // With no futures the test stops before the draw, so such a universe also consumes the
        // random stream differently.
        const bool derivative = !futures.empty() && random.Below(5) == 0;
        o.instrument = derivative ? futures[random.Below(futures.size())]
                                  : equities[random.Below(equities.size())];
        o.product = derivative ? 5 : 2;
        o.exchange = ExchangeIndex(o.instrument->exchange);
        o.orderNo = std::to_string(1000000001ULL + n);
        o.exchangeOrderNo = std::to_string(1100000000001ULL + n);
        char client[16];
        // The draw starts at 0 and client numbers at 1. The width of four is a minimum: investor
        // 20000 becomes INV20000, which still fits the buffer.
        std::snprintf(client, sizeof client, "INV%04d",
                      static_cast<int>(random.Below(static_cast<uint64_t>(investors))) + 1);
        o.client = ClientHolding(client, o.instrument->segment);
        o.side = static_cast<int32_t>(random.Below(2));
        o.positionKind = derivative ? 2 : static_cast<int32_t>(random.Below(2));
        o.quantity = o.instrument->lotSize * static_cast<int32_t>(1 + random.Below(10));
        const int32_t tick = std::max(1, o.instrument->tickSize1e4);
        // The price moves by -5 to +5 ticks but stays at one tick or more: base 1000 with tick 500
        // and a draw of 0 gives -1500, raised to 500.
        o.price = std::max(
            tick, o.instrument->basePrice1e4 + (static_cast<int32_t>(random.Below(11)) - 5) * tick);
        o.time = TimeOfDay(n, orderCount);
        book.orders.push_back(std::move(o));
    }
    // Trades fall on the orders in turn until the day's count is reached: one fill for most,
    // two for every fifth order, which then shows partially executed after the first.
    book.trades.reserve(tradeCount);
    // Orders left over once the trade count is reached get no draw and keep the status they were
    // created with.
    for (size_t n = 0; n < book.orders.size() && book.trades.size() < tradeCount; ++n) {
        DayOrder& o = book.orders[n];
        if (random.Below(10) < 3) {
            o.status = random.Below(2) == 0 ? kStatusPending : kStatusCanceled;
            continue;
        }
        const int32_t lot = std::max(1, o.instrument->lotSize);
        // An order of one lot fills at once: a second fill would trade nothing.
        const int fills = n % 5 == 0 && o.quantity >= 2 * lot ? 2 : 1;
        int32_t left = o.quantity;
        for (int f = 0; f < fills && book.trades.size() < tradeCount; ++f) {
            // The last fill takes all that is left; an earlier one takes half, rounded down to
            // whole lots but at least one lot. For 250 at a lot of 50, the first fill is 100 and
            // the second 150.
            const int32_t qty = f + 1 == fills ? left : std::max(lot, left / 2 / lot * lot);
            DayTrade t;
            char number[16];
            std::snprintf(number, sizeof number, "T%09zu", book.trades.size() + 1);
            t.tradeNo = number;
            t.exchangeTradeNo = std::to_string(50000001 + book.trades.size());
            // The pointer stays valid because the order list gets no more elements after the first
            // loop; growth could move them.
            t.order = &o;
            t.quantity = qty;
            t.price = o.price;
            t.time = o.time + 1000 * (f + 1);
            book.trades.push_back(std::move(t));
            left -= qty;
            o.executed += qty;
        }
        // The status follows the executed quantity and not the planned fills, as the day's trade
        // count can end the inner loop after the first of two.
        o.status = o.executed >= o.quantity ? kStatusFullyExecuted : kStatusPartiallyExecuted;
    }
    return book;
}

bool WriteDayBook(const Options& options) {
    Options dated = options;
    // The universe is built from a copy of the options that carries the resolved session date.
    dated.sessionDate = SessionDate(options);
    const Universe universe = BuildUniverse(dated);
    const DayBook book = BuildDayBook(universe, options.seed);
    std::string orders =
        "order,exchange order,client,token,product,exchange,side,type,position,quantity,price,"
        "executed,status,time\n";
    for (const DayOrder& o : book.orders) {
        char line[256];
        // The values must keep the order of the header's columns above.
        std::snprintf(line, sizeof line, "%s,%s,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n",
                      o.orderNo.c_str(), o.exchangeOrderNo.c_str(), o.client.c_str(),
                      o.instrument->token, o.product, o.exchange, o.side, o.orderType,
                      o.positionKind, o.quantity, o.price, o.executed, o.status, o.time);
        orders += line;
    }
    std::string trades = "trade,exchange trade,order,quantity,price,time\n";
    for (const DayTrade& t : book.trades) {
        char line[128];
        std::snprintf(line, sizeof line, "%s,%s,%s,%d,%d,%d\n", t.tradeNo.c_str(),
                      t.exchangeTradeNo.c_str(), t.order->orderNo.c_str(), t.quantity, t.price,
                      t.time);
        trades += line;
    }
    // The error code keeps create_directories from throwing. It is not looked at; the result rests
    // on the two writes below.
    std::error_code ec;
    std::filesystem::create_directories(options.dataFolder, ec);
    // The trades are written only after the orders were, so a trades file from this run has its
    // orders beside it.
    return platform::WriteFileAtomic(options.dataFolder / "DAYORDERS.csv", orders) &&
           platform::WriteFileAtomic(options.dataFolder / "DAYTRADES.csv", trades);
}

}  // namespace pelk::gen
