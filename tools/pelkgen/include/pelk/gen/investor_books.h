#pragma once
// The investors' books the server's query answers read: the trades of the session day (the day
// book's) and of the four trading days before it, the orders behind them with their events
// (entry, modification, fills, cancellation, rejection), spread orders, conversions to delivery,
// exercise orders with their exercises and assignments, and the trader limits per product. A few
// investors are busy: they trade every day and hold more than forty trades. The same universe,
// day book and seed always give the same books.

#include <cstdint>
#include <string>
#include <vector>

#include "pelk/gen/day_book.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"

namespace pelk::gen {

// Order statuses beyond the day book's, as the order status table numbers them.
inline constexpr int32_t kStatusRejected = 5;
// An order the exchange handed back; it is entered again as a new order.
inline constexpr int32_t kStatusReturned = 13;

// The investors who trade every day.
inline constexpr const char* kBusyInvestors[] = {"INV0001", "INV0002", "INV0003"};
inline constexpr int kEarlierDays = 4;
// The investor who holds a stock call bought on the first earlier day, carried forward.
inline constexpr const char* kCarriedOptionInvestor = "INV0002";

// Every record of a book carries the date and the 64-bit last-change stamp a paged query
// resumes from; within a date the stamps rise in the book's order.
struct BookStamp {
    int32_t date = 0;   // yyyymmdd
    int32_t time = 0;   // hhmmssmmm
    int64_t stamp = 0;  // unique within the date
};

struct BookTrade : BookStamp {
    std::string tradeNo;
    std::string exchangeTradeNo;
    std::string orderNo;
    std::string exchangeOrderNo;
    std::string client;
    const Instrument* instrument = nullptr;
    int32_t product = 2;
    int32_t exchange = 0;
    int32_t side = 0;  // 0 buy, 1 sell
    int32_t positionKind = 1;
    int32_t quantity = 0;
    int32_t price = 0;
};

// One event of an order's life with the order's state after it; events use the codes of the
// order event table ("EN", "MQ", "TE", "CA", "RJ").
struct BookOrderEvent : BookStamp {
    std::string event;
    int32_t quantity = 0;
    int32_t leaves = 0;
    int32_t executed = 0;
    int32_t price = 0;
    int32_t avgPrice = 0;
    int32_t rejectCode = 0;
    std::string user;  // who did the step; empty when the books do not say
};

struct BookOrder : BookStamp {
    std::string orderNo;
    std::string exchangeOrderNo;
    std::string client;
    const Instrument* instrument = nullptr;
    int32_t product = 2;
    int32_t exchange = 0;
    int32_t side = 0;
    int32_t orderType = 1;
    int32_t positionKind = 1;
    int32_t quantity = 0;
    int32_t price = 0;
    int32_t executed = 0;
    int32_t avgPrice = 0;
    int32_t status = kStatusPending;
    std::vector<BookOrderEvent> events;
};

struct BookSpreadOrder : BookStamp {
    std::string orderNo;
    std::string exchangeOrderNo;
    std::string client;
    const Instrument* nearLeg = nullptr;
    const Instrument* farLeg = nullptr;
    int32_t side = 0;
    int32_t quantity = 0;
    int32_t price = 0;  // the spread, 1/10000
    int32_t executed = 0;
    int32_t status = kStatusPending;
    std::vector<BookOrderEvent> events;
};

struct BookConversion : BookStamp {
    std::string client;
    const Instrument* instrument = nullptr;
    int32_t exchange = 0;
    int32_t side = 0;
    int32_t quantity = 0;
    int32_t tradeDate = 0;
    int32_t status = 0;  // the acknowledgement table: 0 "1" requested, 1 "2" done, 2 "3" refused
    int32_t responseCode = 0;
    std::string remarks;
    std::string sender;
};

struct BookExercise : BookStamp {
    std::string orderNo;
    std::string exchangeOrderNo;
    std::string client;
    const Instrument* option = nullptr;
    int32_t quantity = 0;
    int32_t flag = 0;    // the 1, 2, N table: 0 exercise, 1 do not exercise
    int32_t status = 3;  // the exercise order status table: 3 "4" accepted
};

struct BookAssignment : BookStamp {
    std::string client;
    const Instrument* option = nullptr;
    int32_t flag = 0;  // 0 exercised, 1 assigned
    int32_t quantity = 0;
    int64_t amount = 0;  // 1/10000
};

struct TraderLimit {
    int32_t product = 2;  // product index
    int32_t maxQtyPerOrder = 0;
    int32_t maxQtyPerDay = 0;
    int64_t maxOrderValuePerOrder = 0;
    int64_t maxOrderValuePerDay = 0;
    int64_t maxBuyValuePerDay = 0;
    int64_t maxSellValuePerDay = 0;
    int64_t maxNetValuePerDay = 0;
    int64_t maxGrossValuePerDay = 0;
    int32_t cumOrderQty = 0;
    int64_t cumOrderValue = 0;
    int64_t cumBuyValue = 0;
    int64_t cumSellValue = 0;
    int64_t cumNetValue = 0;
    int64_t cumGrossValue = 0;
};

struct InvestorBooks {
    std::vector<int32_t> days;  // the earlier trading days, oldest first, then the session day
    std::vector<BookTrade> trades;
    std::vector<BookOrder> orders;
    std::vector<BookSpreadOrder> spreads;
    std::vector<BookConversion> conversions;
    std::vector<BookExercise> exercises;
    std::vector<BookAssignment> assignments;
    std::vector<TraderLimit> limits;
};

// The trading day n weekdays before a date.
int32_t TradingDayBefore(int32_t yyyymmdd, int n);

// The books of the universe's session day; the trades and orders of that day are the day
// book's. Every list is in (date, stamp) order.
InvestorBooks BuildInvestorBooks(const Universe& universe, const DayBook& today, uint64_t seed);

// The "books" family: BOOKTRADES.csv in the data folder, one line per trade of every day.
bool WriteInvestorBooks(const Options& options);

}  // namespace pelk::gen
