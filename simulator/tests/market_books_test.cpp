// The matching rules of one instrument's book: a market order takes the best prices there are,
// a crossing limit order trades at the resting price, prices go before time and time within a
// price, and an order never trades with one of its own client; the market's quotes trade the
// client orders they reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/sim/market_books.h"

namespace {

using pelk::sim::DepthLevel;
using pelk::sim::MatchingBook;
using Fill = MatchingBook::Fill;

// The tables below fill this by position: id, client, side, price, quantity. Ids start above 0
// there, because a fill with id 0 stands for the market's own level.
struct Resting {
    uint64_t id;
    const char* client;
    bool buy;
    int32_t price;
    int32_t quantity;
};

// Filled by position too, so a field added or moved here shifts the meaning of the rows in the
// table.
struct Case {
    const char* what;
    std::vector<Resting> before;   // client orders resting before the market quotes
    std::vector<DepthLevel> bids;  // the market's own levels, best first
    std::vector<DepthLevel> offers;
    std::vector<Resting> after;  // client orders resting after it
    // Client, side, price, quantity; a price of 0 makes it a market order with no limit.
    MatchingBook::Order order;
    // What MeetsOwn must answer: whether the order would reach a resting order of its own client
    // before its quantity or its limit ends it.
    bool own;
    // Id, price and quantity of the trades expected, in the order they happen.
    std::vector<Fill> fills;
};

// Age in the book comes from the order of calls, not from a time field. Resting before the quote
// makes a client order older than the market's level at the same price, resting after it makes it
// younger, and within one list the earlier entry is the older.
MatchingBook BookOf(const Case& c) {
    MatchingBook book;
    for (const Resting& r : c.before) {
        book.Rest(r.id, r.client, r.buy, r.price, r.quantity);
    }
    // Requote takes the levels by reference and rewrites them to the depth to be shown, so it gets
    // copies and the case stays as written.
    std::vector<DepthLevel> bids = c.bids;
    std::vector<DepthLevel> offers = c.offers;
    book.Requote(1000, bids, offers, true);
    for (const Resting& r : c.after) {
        book.Rest(r.id, r.client, r.buy, r.price, r.quantity);
    }
    return book;
}

TEST(MatchingBook, IncomingOrdersMeetTheBookInPriceTimeOrderAndNeverTheirOwnClient) {
    // Price, quantity, number of orders. A market buy of 25 against these offers empties the 10 at
    // 1010 and takes 15 of the 20 at 1020.
    const std::vector<DepthLevel> offers = {{1010, 10, 2}, {1020, 20, 3}};
    const std::vector<DepthLevel> bids = {{990, 10, 2}, {980, 20, 3}};
    const Case cases[] = {
        {"a market buy takes the best offers at their prices",
         {},
         bids,
         offers,
         {},
         {"A", true, 0, 25},
         false,
         {{0, 1010, 10}, {0, 1020, 15}}},
        {"a market sell takes the best bids at their prices",
         {},
         bids,
         offers,
         {},
         {"A", false, 0, 12},
         false,
         {{0, 990, 10}, {0, 980, 2}}},
        {"a market sell meets the market's bid, not a client's lower one",
         {},
         bids,
         offers,
         {{7, "B", true, 900, 50}},
         {"A", false, 0, 5},
         false,
         {{0, 990, 5}}},
        {"a crossing limit buy trades at the resting price",
         {},
         bids,
         offers,
         {},
         {"A", true, 1050, 5},
         false,
         {{0, 1010, 5}}},
        {"a limit buy stops at its limit",
         {},
         bids,
         offers,
         {},
         {"A", true, 1010, 15},
         false,
         {{0, 1010, 10}}},
        {"a limit that reaches nothing does not trade",
         {},
         bids,
         offers,
         {},
         {"A", true, 1000, 5},
         false,
         {}},
        {"a better price goes first, however late",
         {},
         bids,
         offers,
         {{7, "B", false, 1020, 5}, {8, "C", false, 1000, 5}},
         {"A", true, 1020, 8},
         false,
         {{8, 1000, 5}, {0, 1010, 3}}},
        {"at one price the older order goes first",
         {},
         bids,
         offers,
         {{7, "B", false, 1005, 3}, {8, "C", false, 1005, 3}},
         {"A", true, 1005, 4},
         false,
         {{7, 1005, 3}, {8, 1005, 1}}},
        {"a client order older than the market's quote trades before it",
         {{7, "B", false, 1010, 4}},
         bids,
         offers,
         {},
         {"A", true, 1010, 6},
         false,
         {{7, 1010, 4}, {0, 1010, 2}}},
        {"a client order younger than the market's quote trades after it",
         {},
         bids,
         offers,
         {{7, "B", false, 1010, 4}},
         {"A", true, 1010, 12},
         false,
         {{0, 1010, 10}, {7, 1010, 2}}},
        {"its own client's order at the best price stops the order before any trade",
         {},
         bids,
         offers,
         {{7, "A", false, 1005, 4}},
         {"A", true, 0, 5},
         true,
         {}},
        {"its own client's order behind other orders stops it where it stands",
         {},
         bids,
         offers,
         {{7, "A", false, 1010, 4}},
         {"A", true, 0, 15},
         true,
         {{0, 1010, 10}}},
        {"its own client's order beyond the quantity is no self trade",
         {},
         bids,
         offers,
         {{7, "A", false, 1020, 4}},
         {"A", true, 0, 10},
         false,
         {{0, 1010, 10}}},
        {"its own client's order beyond the limit is no self trade",
         {},
         bids,
         offers,
         {{7, "A", false, 1020, 4}},
         {"A", true, 1010, 30},
         false,
         {{0, 1010, 10}}},
        {"another client's order of the same dealer trades",
         {},
         bids,
         offers,
         {{7, "B", false, 1005, 4}},
         {"A", true, 0, 4},
         false,
         {{7, 1005, 4}}},
    };
    for (const Case& c : cases) {
        MatchingBook book = BookOf(c);
        // Asked before Match, which takes what trades off the book and would change the answer.
        EXPECT_EQ(book.MeetsOwn(c.order), c.own) << c.what;
        // Match itself halts at the client's own order: the buy of 15 takes 10 at 1010, meets A's
        // offer at that price and leaves 5 untraded, though 1020 still has 20.
        EXPECT_EQ(book.Match(c.order), c.fills) << c.what;
    }
}

// The steps share one book, so each expectation rests on what the calls above it left there.
TEST(MatchingBook, WhatTradedLeavesTheBookAndTheDepthShowsEveryOrder) {
    MatchingBook book;
    std::vector<DepthLevel> bids = {{990, 10, 2}, {980, 20, 3}};
    std::vector<DepthLevel> offers = {{1010, 10, 2}, {1020, 20, 3}};
    book.Requote(1000, bids, offers, true);
    EXPECT_EQ(bids.size(), 2u) << "the market alone is its own depth";
    book.Rest(7, "B", true, 990, 5);
    book.Rest(8, "C", true, 995, 6);
    // Three bid prices stand now, 995, 990 and 980; asking for two levels cuts off the last.
    const std::vector<DepthLevel> depth = book.Depth(true, 2);
    // Fatal on failure, since the lines below index both levels.
    ASSERT_EQ(depth.size(), 2u);
    EXPECT_EQ(depth[0].price, 995);
    EXPECT_EQ(depth[0].quantity, 6);
    EXPECT_EQ(depth[0].orders, 1);
    EXPECT_EQ(depth[1].price, 990);
    EXPECT_EQ(depth[1].quantity, 15) << "the market's 10 and the client's 5";
    EXPECT_EQ(depth[1].orders, 3);

    // Leaves 18 of the 20 at 1020. The client orders are bids, so a buy passes them by.
    EXPECT_EQ(book.Match({"A", true, 0, 12}), (std::vector<Fill>{{0, 1010, 10}, {0, 1020, 2}}));
    EXPECT_EQ(book.Best(false), 1020) << "the emptied level is gone";
    // The price of the latest fill, not of the first one at 1010.
    EXPECT_EQ(book.last(), 1020);
    // Remove returns the quantity taken off. With 995 gone, the sell below starts at 990.
    EXPECT_EQ(book.Remove(8), 6);
    EXPECT_EQ(book.Remove(8), 0) << "taken off once";
    EXPECT_EQ(book.Best(true), 990);
    // At 990 the market's 10 go before the client's 5, which came to rest after the quote; the
    // remaining 5 come from 980.
    EXPECT_EQ(book.Match({"A", false, 0, 20}),
              (std::vector<Fill>{{0, 990, 10}, {7, 990, 5}, {0, 980, 5}}));
    EXPECT_EQ(book.Remove(7), 0) << "filled, it rests no more";
}

// A move of the market: its new quote that reaches a resting client order trades it at the
// client's price and shows what is left; when the market does not trade, such a level is left
// out.
TEST(MatchingBook, TheMarketsNewQuoteTradesTheClientOrdersItReaches) {
    for (const bool trade : {true, false}) {
        MatchingBook book;
        // This bid is at or above the first two offers quoted below, so both reach it; the client
        // offer at 1200 lies beyond the market's bids.
        book.Rest(7, "B", true, 1050, 10);
        book.Rest(8, "C", false, 1200, 5);
        std::vector<DepthLevel> bids = {{1030, 40, 4}, {1020, 40, 4}};
        std::vector<DepthLevel> offers = {{1040, 4, 1}, {1050, 30, 2}, {1060, 30, 2}};
        book.Requote(1035, bids, offers, trade);
        const std::vector<Fill> fills = book.TakeMarketFills();
        if (trade) {
            // One fill for each level that reaches the bid, both at the bid's 1050: the 4 offered
            // at 1040, then 6 of the 30 offered at 1050.
            EXPECT_EQ(fills, (std::vector<Fill>{{7, 1050, 4}, {7, 1050, 6}}));
            // The 1040 level is used up, which leaves 1050, 1060 and the client's 1200.
            ASSERT_EQ(offers.size(), 3u);
            EXPECT_EQ(offers[0].price, 1050);
            EXPECT_EQ(offers[0].quantity, 24) << "what the client order left of the level";
            EXPECT_EQ(bids.front().price, 1030) << "the client bid is gone";
        } else {
            EXPECT_TRUE(fills.empty());
            ASSERT_FALSE(offers.empty());
            // A level equal to the bid counts as reaching it, so 1050 goes as well as 1040.
            EXPECT_EQ(offers.front().price, 1060) << "the levels reaching the bid are left out";
            EXPECT_EQ(bids.front().price, 1050);
            EXPECT_EQ(bids.front().quantity, 10);
        }
        EXPECT_EQ(offers.back().price, 1200) << "the far client offer shows within the levels";
        EXPECT_TRUE(book.TakeMarketFills().empty()) << "handed over once";
    }
}

}  // namespace
