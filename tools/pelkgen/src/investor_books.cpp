/*
 * Builds a repeatable set of past and present investor records from a universe, a day book and a
 * seed, and writes the trades as a CSV file. BuildInvestorBooks fixes the list of days, then lets
 * each Add step append to one shared InvestorBooks. Orders and trades must all be in place before
 * AddOrderEvents sorts and stamps them, because the events, conversions and limits are derived
 * from those lists. Random draws come from a single BookRandom, so their order is part of the
 * result. The records point at instruments inside the universe, which must outlive the books.
 */
#include "pelk/gen/investor_books.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "pelk/gen/session_date.h"
#include "pelk/platform/files.h"

namespace pelk::gen {
namespace {

// splitmix64, as the other generators draw.
class BookRandom {
public:
    explicit BookRandom(uint64_t seed) : state_(seed ^ 0xB00C5B00C5ULL) {}
    // A bound of 0 gives 0 without a draw, so the state does not move. Otherwise the result lies
    // in 0 to bound - 1.
    uint64_t Below(uint64_t bound) { return bound == 0 ? 0 : Next() % bound; }

private:
    uint64_t Next() {
        // Each draw moves the state one step, so adding, dropping or reordering a draw anywhere
        // changes all the values drawn after it for the same seed.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

// The code is the position in the list: NSE gives 0, MCX gives 2. A name that is not listed gives
// 8, the same as "Vey".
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

// hhmmssmmm of the n-th event of count in a day from 09:15 for six hours.
int32_t TimeOfDay(size_t n, size_t count) {
    // The six hours are split evenly over count. For n = 1 of 4 that is 09:15 plus 90 minutes,
    // 10:45, returned as 104500000. With n below count the result stays before 15:15, and a count
    // of 0 is treated as 1 to avoid dividing by zero.
    const int64_t ms = 9 * 3600000LL + 15 * 60000LL +
                       static_cast<int64_t>(n) * (6 * 3600000LL) /
                           static_cast<int64_t>(std::max<size_t>(count, 1));
    return static_cast<int32_t>(ms / 3600000 * 10000000 + ms / 60000 % 60 * 100000 +
                                ms / 1000 % 60 * 1000 + ms % 1000);
}

// Gives every record of a list its stamp: the time with a running number, rising per date.
template <typename Record>
void Stamp(std::vector<Record>& records) {
    // The sort is stable, so records of the same date and time keep the order in which they were
    // added. Records move within the vector here, so pointers to them must be taken afterwards.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return a.date != b.date ? a.date < b.date : a.time < b.time;
    });
    int64_t n = 0;
    for (Record& r : records) {
        // The lowest three digits are the running number modulo 1000, over the whole list and not
        // per date. A first record at 104500000 gets 104500000001.
        r.stamp = static_cast<int64_t>(r.time) * 1000 + (++n % 1000);
    }
}

// The number is padded to nine digits: "H" and 12 give H000000012. The buffer holds 23 characters,
// so prefixes must stay short.
std::string Numbered(const char* prefix, size_t n) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%09zu", prefix, n);
    return text;
}

BookOrderEvent EventOf(const BookStamp& at, std::string code, int32_t quantity, int32_t leaves,
                       int32_t executed, int32_t price) {
    BookOrderEvent e;
    e.date = at.date;
    e.time = at.time;
    e.event = std::move(code);
    e.quantity = quantity;
    e.leaves = leaves;
    e.executed = executed;
    e.price = price;
    // An event has an average price only once something is executed. Since all fills here are at
    // the order's price, that price is also the average.
    e.avgPrice = executed > 0 ? price : 0;
    return e;
}

// The order fully executed at its price by one trade a second after it.
BookTrade FillWhole(BookOrder& o, size_t serial) {
    o.status = kStatusFullyExecuted;
    o.executed = o.quantity;
    o.avgPrice = o.price;
    BookTrade t;
    t.date = o.date;
    t.time = o.time + 1000;
    t.tradeNo = Numbered("H", serial);
    t.exchangeTradeNo = std::to_string(60000000 + serial);
    t.orderNo = o.orderNo;
    t.exchangeOrderNo = o.exchangeOrderNo;
    t.client = o.client;
    t.instrument = o.instrument;
    t.product = o.product;
    t.exchange = o.exchange;
    t.side = o.side;
    t.positionKind = o.positionKind;
    t.quantity = o.quantity;
    t.price = o.price;
    return t;
}

// The events of an order: its entry, a modification now and then, its fills, and its end.
void AddEvents(BookOrder& o, const std::vector<const BookTrade*>& fills, BookRandom& random) {
    // Takes just the stamp part of the order as a working copy, so moving the time forward below
    // leaves the order's own time alone.
    BookStamp at = o;
    o.events.push_back(EventOf(at, "EN", o.quantity, o.quantity, 0, o.price));
    if (random.Below(4) == 0) {
        at.time += 500;
        o.events.push_back(EventOf(at, "MQ", o.quantity, o.quantity, 0, o.price));
    }
    int32_t executed = 0;
    for (const BookTrade* t : fills) {
        // Executed is a running total and leaves is the rest: an order of 100 filled by 40 and
        // then 60 gives events with 60 and then 0 left.
        executed += t->quantity;
        BookStamp fill = *t;
        o.events.push_back(
            EventOf(fill, "TE", o.quantity, o.quantity - executed, executed, o.price));
    }
    // The end comes one second after the last step, plus a second for each fill. Without fills, a
    // cancellation is 1000 ms after the entry, or 1500 ms if the order was modified.
    at.time += 1000 * static_cast<int32_t>(fills.size() + 1);
    // Only cancelled and rejected orders get a closing event. An executed order ends with its last
    // fill, and any other status keeps the events it has.
    if (o.status == kStatusCanceled) {
        o.events.push_back(EventOf(at, "CA", o.quantity, 0, executed, o.price));
    } else if (o.status == kStatusRejected) {
        BookOrderEvent e = EventOf(at, "RJ", o.quantity, 0, 0, o.price);
        e.rejectCode = 16388;
        o.events.push_back(e);
    }
    Stamp(o.events);
}

// The instruments the orders of the earlier days draw from.
struct Pools {
    // The pointers refer to elements of the universe's instrument list, so that list must not be
    // changed or destroyed while the pools or the books are in use. The NSE equities are also in
    // the wider equity list.
    std::vector<const Instrument*> equities;
    std::vector<const Instrument*> nseEquities;
    std::vector<const Instrument*> futures;
    std::vector<const Instrument*> options;
};

Pools PoolsOf(const Universe& universe) {
    Pools pools;
    for (const Instrument& i : universe.instruments) {
        if (i.segment == Segment::NseEquity || i.segment == Segment::BseEquity) {
            pools.equities.push_back(&i);
            if (i.segment == Segment::NseEquity) {
                pools.nseEquities.push_back(&i);
            }
        } else if (i.segment == Segment::NseFo && i.instrumentClass == "FX") {
            pools.futures.push_back(&i);
        } else if (i.segment == Segment::NseFo && i.instrumentClass.starts_with("O")) {
            pools.options.push_back(&i);
        }
    }
    return pools;
}

// The session day: the day book's orders and trades.
void AddSessionDay(InvestorBooks& books, const Universe& universe, const DayBook& today) {
    // Status and executed quantity are taken over from the day book rather than drawn, so the
    // session day agrees with it. Events are added later, together with those of the earlier days.
    for (const DayOrder& d : today.orders) {
        BookOrder o;
        o.date = universe.sessionDate;
        o.time = d.time;
        o.orderNo = d.orderNo;
        o.exchangeOrderNo = d.exchangeOrderNo;
        o.client = d.client;
        o.instrument = d.instrument;
        o.product = d.product;
        o.exchange = d.exchange;
        o.side = d.side;
        o.orderType = d.orderType;
        o.positionKind = d.positionKind;
        o.quantity = d.quantity;
        o.price = d.price;
        o.executed = d.executed;
        o.avgPrice = d.executed > 0 ? d.price : 0;
        o.status = d.status;
        books.orders.push_back(std::move(o));
    }
    for (const DayTrade& t : today.trades) {
        BookTrade b;
        b.date = universe.sessionDate;
        b.time = t.time;
        b.tradeNo = t.tradeNo;
        b.exchangeTradeNo = t.exchangeTradeNo;
        // A day trade holds little of its own and reads the rest through its order, so each one
        // must point to a valid order.
        b.orderNo = t.order->orderNo;
        b.exchangeOrderNo = t.order->exchangeOrderNo;
        b.client = t.order->client;
        b.instrument = t.order->instrument;
        b.product = t.order->product;
        b.exchange = t.order->exchange;
        b.side = t.order->side;
        b.positionKind = t.order->positionKind;
        b.quantity = t.quantity;
        b.price = t.price;
        books.trades.push_back(std::move(b));
    }
}

// The earlier days: every busy investor trades about fifteen times a day, mostly NSE
// equities, a few others now and then; every trade fills an order of its own, and a few
// orders were cancelled or rejected.
// Gives the serial number of the next order.
size_t AddEarlierDays(InvestorBooks& books, const Pools& pools, BookRandom& random) {
    const auto& equities = pools.equities;
    const auto& nseEquities = pools.nseEquities;
    const auto& futures = pools.futures;
    size_t serial = 1;
    for (int d = 0; d < kEarlierDays; ++d) {
        const int32_t date = books.days[static_cast<size_t>(d)];
        std::vector<std::string> clients;
        for (const char* busy : kBusyInvestors) {
            // The 16 slots of each busy investor come first in the list and the ten others last.
            // The position n below depends on this, both to tell who is busy and to set the time,
            // so one investor's orders follow each other through the day.
            for (int k = 0; k < 16; ++k) {
                clients.emplace_back(busy);
            }
        }
        for (int k = 0; k < 10; ++k) {
            char id[16];
            // The ids run from INV0004 to INV0043, which lie within even the small set of 50 that
            // BuildInvestors numbers.
            std::snprintf(id, sizeof id, "INV%04d", 4 + static_cast<int>(random.Below(40)));
            clients.emplace_back(id);
        }
        for (size_t n = 0; n < clients.size(); ++n) {
            const bool busy = n < std::size(kBusyInvestors) * 16;
            // One order in eight is a future for busy investors, one in four for the others. With
            // no futures nothing is drawn here, so the later draws shift.
            const bool derivative = !futures.empty() && random.Below(busy ? 8 : 4) == 0;
            const auto& pool =
                busy && !nseEquities.empty() && random.Below(5) != 0 ? nseEquities : equities;
            BookOrder o;
            o.date = date;
            o.time = TimeOfDay(n, clients.size());
            // One serial feeds both order numbers and the trade number: serial 1 gives 2000000001
            // and 2100000000001. It also advances for orders without a trade, so trade numbers
            // have gaps.
            o.orderNo = std::to_string(2000000000ULL + serial);
            o.exchangeOrderNo = std::to_string(2100000000000ULL + serial);
            o.client = clients[n];
            // An index into an empty pool would be invalid. BuildInvestorBooks returns early
            // without equities, and the derivative flag is false without futures.
            o.instrument = derivative ? futures[random.Below(futures.size())]
                                      : pool[random.Below(pool.size())];
            o.product = derivative ? 5 : 2;
            o.exchange = ExchangeIndex(o.instrument->exchange);
            o.side = static_cast<int32_t>(random.Below(2));
            o.positionKind = derivative ? 2 : static_cast<int32_t>(random.Below(2));
            o.quantity = o.instrument->lotSize * static_cast<int32_t>(1 + random.Below(10));
            const int32_t tick = std::max(1, o.instrument->tickSize1e4);
            // The price lies up to five ticks either side of the base: base 1000000 and tick 500
            // give 997500 to 1002500. The lower bound of one tick keeps it positive for very cheap
            // instruments.
            o.price = std::max(tick, o.instrument->basePrice1e4 +
                                         (static_cast<int32_t>(random.Below(11)) - 5) * tick);
            // For busy investors three outcomes in 16 leave the order without a trade, so about 13
            // are filled; for the others it is two in ten.
            const uint64_t fate = random.Below(busy ? 16 : 10);
            if (fate == 0) {
                o.status = kStatusCanceled;
            } else if (fate == 1) {
                o.status = kStatusRejected;
            } else if (fate == 2 && busy) {
                o.status = kStatusReturned;
            } else {
                books.trades.push_back(FillWhole(o, serial));
            }
            books.orders.push_back(std::move(o));
            ++serial;
        }
    }
    return serial;
}

// One long stock call bought on the first earlier day and still held: the carried-forward
// option position the exercise road starts from.
void AddCarriedOption(InvestorBooks& books, const std::vector<const Instrument*>& options,
                      size_t serial) {
    for (const Instrument* option : options) {
        // The first match in universe order is taken and the loop ends. If no option matches, the
        // books simply have no carried position.
        if (option->productCode != "STO" || option->instrumentClass != "OC") {
            continue;
        }
        BookOrder o;
        o.date = books.days.front();
        o.time = TimeOfDay(1, 4);
        // The serial continues from AddEarlierDays, which keeps this order's number distinct from
        // theirs.
        o.orderNo = std::to_string(2000000000ULL + serial);
        o.exchangeOrderNo = std::to_string(2100000000000ULL + serial);
        o.client = kCarriedOptionInvestor;
        o.instrument = option;
        o.product = 5;
        o.exchange = ExchangeIndex(option->exchange);
        o.side = 0;
        o.positionKind = 2;
        o.quantity = option->lotSize;
        o.price = std::max(1, option->basePrice1e4);
        books.trades.push_back(FillWhole(o, serial));
        books.orders.push_back(std::move(o));
        ++serial;
        break;
    }
}

// Every order's events, after the orders and the trades have their stamps.
void AddOrderEvents(InvestorBooks& books, BookRandom& random) {
    // Sorting has to come before the map is filled, since the map holds pointers to the trades and
    // sorting would leave them pointing at other records.
    Stamp(books.trades);
    Stamp(books.orders);
    std::map<std::string, std::vector<const BookTrade*>> fillsOf;
    for (const BookTrade& t : books.trades) {
        fillsOf[t.orderNo].push_back(&t);
    }
    for (BookOrder& o : books.orders) {
        // An order without trades gets an empty list from the map, so it still receives its entry
        // and any closing event. The draws follow the sorted order of the orders.
        AddEvents(o, fillsOf[o.orderNo], random);
    }
}

// Spread orders of the busy investors over near and far futures of one underlying.
void AddSpreads(InvestorBooks& books, const std::vector<const Instrument*>& futures) {
    // Only neighbours in the list are compared, so futures of one symbol must stand together with
    // the nearer one first. Three in a row give two spreads, first with second and second with
    // third.
    for (size_t i = 0; i + 1 < futures.size() && books.spreads.size() < 6; ++i) {
        const Instrument* nearLeg = futures[i];
        const Instrument* farLeg = futures[i + 1];
        if (nearLeg->symbol != farLeg->symbol) {
            continue;
        }
        BookSpreadOrder s;
        // The number of spreads so far varies the fields without random draws. The fourth spread,
        // with a count of 3, has side 1 and is executed because 3 % 3 is 0.
        s.date = books.days[books.spreads.size() % books.days.size()];
        s.time = TimeOfDay(books.spreads.size() + 1, 8);
        s.orderNo = std::to_string(3000000001ULL + books.spreads.size());
        s.exchangeOrderNo = std::to_string(3100000000001ULL + books.spreads.size());
        s.client = kBusyInvestors[books.spreads.size() % std::size(kBusyInvestors)];
        s.nearLeg = nearLeg;
        s.farLeg = farLeg;
        s.side = static_cast<int32_t>(books.spreads.size() % 2);
        s.quantity = nearLeg->lotSize * 2;
        // The price is the far leg's base less the near leg's, held at 1 or more when the far leg
        // is not the dearer one.
        s.price = std::max(1, farLeg->basePrice1e4 - nearLeg->basePrice1e4);
        s.executed = books.spreads.size() % 3 == 0 ? s.quantity : 0;
        s.status = s.executed > 0 ? kStatusFullyExecuted : kStatusPending;
        BookStamp at = s;
        s.events.push_back(EventOf(at, "EN", s.quantity, s.quantity, 0, s.price));
        if (s.executed > 0) {
            at.time += 1000;
            s.events.push_back(EventOf(at, "TE", s.quantity, 0, s.quantity, s.price));
        }
        Stamp(s.events);
        books.spreads.push_back(std::move(s));
    }
    Stamp(books.spreads);
}

// Conversions of the busy investors' intraday equity trades.
void AddConversions(InvestorBooks& books) {
    // The trades are already sorted by date and time, so the conversions come from the earliest
    // twelve that qualify. Product 2 with position kind 1 is what AddEarlierDays gives part of its
    // equity orders.
    for (const BookTrade& t : books.trades) {
        if (t.product != 2 || t.positionKind != 1 || books.conversions.size() >= 12 ||
            std::find(std::begin(kBusyInvestors), std::end(kBusyInvestors), t.client) ==
                std::end(kBusyInvestors)) {
            continue;
        }
        BookConversion c;
        c.date = t.date;
        c.time = t.time + 60000;
        c.client = t.client;
        c.instrument = t.instrument;
        c.exchange = t.exchange;
        c.side = t.side;
        c.quantity = t.quantity;
        c.tradeDate = t.date;
        // The fourth, eighth and twelfth conversions get status 2, and the response code and
        // remark below follow from it.
        c.status = books.conversions.size() % 4 == 3 ? 2 : 1;
        c.responseCode = c.status == 2 ? 16500 : 0;
        c.remarks = c.status == 2 ? "Position not available" : "Converted";
        c.sender = books.conversions.size() % 2 == 0 ? "DEALER01" : "";
        books.conversions.push_back(std::move(c));
    }
    Stamp(books.conversions);
}

// Exercise orders on options and the exercises and assignments of the last days.
void AddExercises(InvestorBooks& books, const std::vector<const Instrument*>& options) {
    for (size_t i = 0; i < options.size() && books.exercises.size() < 6; ++i) {
        const Instrument* option = options[i];
        BookExercise e;
        // Alternates between the last day and the one before it, so the list must hold at least
        // two days.
        e.date = books.days[books.days.size() - 1 - books.exercises.size() % 2];
        e.time = TimeOfDay(books.exercises.size() + 2, 10);
        e.orderNo = std::to_string(4000000001ULL + books.exercises.size());
        e.exchangeOrderNo = std::to_string(4100000000001ULL + books.exercises.size());
        e.client = kBusyInvestors[books.exercises.size() % std::size(kBusyInvestors)];
        e.option = option;
        // Quantities cycle through one, two and three lots, so they stay whole multiples of the
        // lot size.
        e.quantity = option->lotSize * static_cast<int32_t>(1 + books.exercises.size() % 3);
        e.flag = books.exercises.size() % 3 == 2 ? 1 : 0;
        e.status = books.exercises.size() % 4 == 3 ? 2 : 3;
        books.exercises.push_back(e);

        // Each exercise is paired with an assignment of the same client, option and quantity.
        BookAssignment a;
        a.date = e.date;
        a.time = e.time + 30000;
        a.client = e.client;
        a.option = option;
        a.flag = static_cast<int32_t>(books.assignments.size() % 2);
        a.quantity = e.quantity;
        // Widened before multiplying, as quantity times a price in 1/10000 units can exceed 32
        // bits.
        a.amount = static_cast<int64_t>(e.quantity) * std::max(1, option->basePrice1e4);
        books.assignments.push_back(a);
    }
    Stamp(books.exercises);
    Stamp(books.assignments);
}

// The trader limits of the equity, derivative and currency products.
void AddLimits(InvestorBooks& books, int32_t sessionDate) {
    // The scale grows with each product, so the maximum quantity per order is 100000 for product
    // 2, 200000 for 5 and 300000 for 1.
    int64_t scale = 1;
    for (int32_t product : {2, 5, 1}) {
        TraderLimit l;
        l.product = product;
        l.maxQtyPerOrder = 100000 * static_cast<int32_t>(scale);
        l.maxQtyPerDay = 1000000 * static_cast<int32_t>(scale);
        l.maxOrderValuePerOrder = 50000000000LL * scale;
        l.maxOrderValuePerDay = 500000000000LL * scale;
        l.maxBuyValuePerDay = 250000000000LL * scale;
        l.maxSellValuePerDay = 250000000000LL * scale;
        l.maxNetValuePerDay = 100000000000LL * scale;
        l.maxGrossValuePerDay = 500000000000LL * scale;
        for (const BookTrade& t : books.trades) {
            // Just the session day's trades count towards the used amounts; the limits are daily,
            // so earlier days are left out.
            if (t.date == sessionDate && t.product == product) {
                const int64_t value = static_cast<int64_t>(t.quantity) * t.price;
                l.cumOrderQty += t.quantity;
                l.cumOrderValue += value;
                (t.side == 0 ? l.cumBuyValue : l.cumSellValue) += value;
                l.cumGrossValue += value;
            }
        }
        // Net is signed while gross adds both sides: buys of 300 and sells of 500 give -200 net
        // and 800 gross.
        l.cumNetValue = l.cumBuyValue - l.cumSellValue;
        books.limits.push_back(l);
        ++scale;
    }
}

}  // namespace

int32_t TradingDayBefore(int32_t yyyymmdd, int n) {
    return AddTradingDays(yyyymmdd, -n);
}

InvestorBooks BuildInvestorBooks(const Universe& universe, const DayBook& today, uint64_t seed) {
    InvestorBooks books;
    BookRandom random(seed);
    // Counting down puts the oldest day first, and the session date is appended last.
    // AddCarriedOption relies on the front being the oldest, AddExercises on the back being the
    // latest.
    for (int n = kEarlierDays; n >= 1; --n) {
        books.days.push_back(TradingDayBefore(universe.sessionDate, n));
    }
    books.days.push_back(universe.sessionDate);

    const Pools pools = PoolsOf(universe);
    // Without equities the books hold only their days; the steps below would have nothing to draw
    // from.
    if (pools.equities.empty()) {
        return books;
    }
    AddSessionDay(books, universe, today);
    const size_t serial = AddEarlierDays(books, pools, random);
    AddCarriedOption(books, pools.options, serial);
    AddOrderEvents(books, random);
    AddSpreads(books, pools.futures);
    // Runs after AddOrderEvents, which has sorted the trades, so which trades are converted
    // depends on this place in the sequence.
    AddConversions(books);
    AddExercises(books, pools.options);
    AddLimits(books, universe.sessionDate);
    return books;
}

bool WriteInvestorBooks(const Options& options) {
    Options dated = options;
    // The date is settled once in a copy of the options, so that the universe, the day book and
    // the investor books are all built for the same session day.
    dated.sessionDate = SessionDate(options);
    const Universe universe = BuildUniverse(dated);
    const DayBook today = BuildDayBook(universe, options.seed);
    const InvestorBooks books = BuildInvestorBooks(universe, today, options.seed);
    std::string text = "date,stamp,trade,order,client,token,product,exchange,side,quantity,price\n";
    for (const BookTrade& t : books.trades) {
        char line[256];
        std::snprintf(line, sizeof line, "%d,%lld,%s,%s,%s,%d,%d,%d,%d,%d,%d\n", t.date,
                      static_cast<long long>(t.stamp), t.tradeNo.c_str(), t.orderNo.c_str(),
                      t.client.c_str(), t.instrument->token, t.product, t.exchange, t.side,
                      t.quantity, t.price);
        text += line;
    }
    std::error_code ec;
    // The error code form does not throw. Its result is not looked at; the caller learns of
    // failure from the write that follows.
    std::filesystem::create_directories(options.dataFolder, ec);
    return platform::WriteFileAtomic(options.dataFolder / "BOOKTRADES.csv", text);
}

}  // namespace pelk::gen
