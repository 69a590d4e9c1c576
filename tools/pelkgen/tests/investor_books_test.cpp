// The investors' books the simulator's query answers read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "pelk/gen/day_spreads.h"
#include "pelk/gen/investor_books.h"

namespace {

using namespace pelk::gen;

class InvestorBooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        universe_ = BuildUniverse(7, Size::Small, 20240115);
        books_ = BuildInvestorBooks(universe_, BuildDayBook(universe_, 7), 7);
    }
    Universe universe_;
    InvestorBooks books_;
};

// Every list is in (date, stamp) order with stamps unique within a date: the key a paged query
// resumes from.
template <typename Records>
void ExpectResumeOrder(const Records& records) {
    for (size_t i = 1; i < records.size(); ++i) {
        const auto& a = records[i - 1];
        const auto& b = records[i];
        ASSERT_TRUE(a.date < b.date || (a.date == b.date && a.stamp < b.stamp)) << i;
    }
}

TEST_F(InvestorBooksTest, FourEarlierTradingDaysThenTheSessionDay) {
    EXPECT_EQ(books_.days,
              (std::vector<int32_t>{20240109, 20240110, 20240111, 20240112, 20240115}));
    EXPECT_EQ(TradingDayBefore(20240115, 1), 20240112);  // over the weekend
}

TEST_F(InvestorBooksTest, BusyInvestorsHoldMoreThanFortyTradesOverEveryDay) {
    for (const char* busy : kBusyInvestors) {
        std::set<int32_t> days;
        size_t n = 0;
        for (const BookTrade& t : books_.trades) {
            if (t.client == busy) {
                ++n;
                days.insert(t.date);
            }
        }
        EXPECT_GT(n, 40u) << busy;
        EXPECT_GE(days.size(), 4u) << busy;
    }
}

TEST_F(InvestorBooksTest, EveryListPagesByDateAndStamp) {
    ExpectResumeOrder(books_.trades);
    ExpectResumeOrder(books_.orders);
    ExpectResumeOrder(books_.spreads);
    ExpectResumeOrder(books_.conversions);
    ExpectResumeOrder(books_.exercises);
    ExpectResumeOrder(books_.assignments);
    for (const BookOrder& o : books_.orders) {
        ExpectResumeOrder(o.events);
    }
}

TEST_F(InvestorBooksTest, OrdersCarryTheirEventsAndTheOtherBooksAreFilled) {
    std::set<std::string> events;
    for (const BookOrder& o : books_.orders) {
        ASSERT_FALSE(o.events.empty());
        EXPECT_EQ(o.events.front().event, "EN");
        for (const BookOrderEvent& e : o.events) {
            events.insert(e.event);
        }
    }
    EXPECT_EQ(events, (std::set<std::string>{"EN", "MQ", "TE", "CA", "RJ"}));
    EXPECT_FALSE(books_.spreads.empty());
    EXPECT_FALSE(books_.conversions.empty());
    EXPECT_FALSE(books_.exercises.empty());
    EXPECT_EQ(books_.assignments.size(), books_.exercises.size());
    EXPECT_EQ(books_.limits.size(), 3u);
    // The same seed gives the same books.
    const auto again = BuildInvestorBooks(universe_, BuildDayBook(universe_, 7), 7);
    ASSERT_EQ(again.trades.size(), books_.trades.size());
    EXPECT_EQ(again.trades.back().tradeNo, books_.trades.back().tradeNo);
}

}  // namespace

namespace {

// The dealers' day spreads: on spread contracts of both kinds, every status the spread book
// tells apart, a currency spread below zero, and the same orders for the same seed.
TEST(DaySpreads, BothKindsEveryStatusAndTheSameForTheSameSeed) {
    const Universe universe = BuildUniverse(7, Size::Small, 20240115);
    const std::vector<DaySpreadOrder> spreads = BuildDaySpreads(universe, 7);
    ASSERT_FALSE(spreads.empty());
    std::set<int32_t> products, statuses;
    bool belowZero = false;
    for (const DaySpreadOrder& s : spreads) {
        ASSERT_NE(s.contract, nullptr);
        EXPECT_EQ(s.nearLeg->token, s.contract->spreadBuyToken);
        EXPECT_EQ(s.farLeg->token, s.contract->spreadSellToken);
        EXPECT_EQ(s.date, 20240115);
        EXPECT_LE(s.executed, s.quantity);
        EXPECT_EQ(s.events.front().event, "EN");
        products.insert(s.product);
        statuses.insert(s.status);
        belowZero = belowZero || s.price < 0;
    }
    EXPECT_TRUE(products.count(5) == 1 && (products.count(1) == 1 || products.count(8) == 1));
    EXPECT_EQ(statuses, (std::set<int32_t>{kStatusPending, kStatusPartiallyExecuted,
                                           kStatusFullyExecuted, kStatusCanceled}));
    EXPECT_TRUE(belowZero);
    const std::vector<DaySpreadOrder> again = BuildDaySpreads(universe, 7);
    ASSERT_EQ(again.size(), spreads.size());
    EXPECT_EQ(again.back().orderNo, spreads.back().orderNo);
    EXPECT_EQ(again.back().price, spreads.back().price);
}

}  // namespace

namespace {

// Every trade of the day trades something, and an order's fills add up to what it executed:
// an order of one lot has one fill.
TEST(DayBookTest, EveryTradeTradesAndTheFillsAddUp) {
    for (const uint64_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        const Universe universe = BuildUniverse(seed, Size::Small, 20240115);
        const DayBook book = BuildDayBook(universe, seed);
        std::map<const DayOrder*, int32_t> filled;
        for (const DayTrade& t : book.trades) {
            EXPECT_GT(t.quantity, 0) << t.tradeNo << " of order " << t.order->orderNo;
            filled[t.order] += t.quantity;
        }
        for (const auto& [order, quantity] : filled) {
            EXPECT_EQ(quantity, order->executed) << order->orderNo;
        }
    }
}

}  // namespace
