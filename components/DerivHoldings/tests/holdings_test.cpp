// The position cache through its exports and the real bus: order and trade messages on their
// topics, clients registering on "FOPOSSNAP", rows and NOTIFYs as the clients receive them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pelk/dcache/position_messages.h"
#include "pelk/dcache/test_host.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/caches.h"

namespace {

namespace rec = pelk::records;
using pelk::dcache::testing::CacheHost;
using pelk::dcache::testing::PositionMessage;
using pelk::dcache::testing::RowSink;
using pelk::dcache::testing::Text;
using Kind = PositionMessage::Kind;

// The two sides as the book reads them: 0 goes to the buy figures, 1 to the sell figures.
constexpr int32_t kBuy = 0;
constexpr int32_t kSell = 1;

// A position row as a client keeps it.
struct Row {
    // Holds copies of the numbers and texts, so a row can be examined and compared after the
    // delivered record is gone.
    int32_t exchange, tradeDate, buyOrderQty, sellOrderQty, buyTradedQty, sellTradedQty, netQty,
        netAvgPrice, buyOrderPrice, sellOrderPrice, lastPrice, marketValue, squaredQty,
        boughtLessSold, shortQty;
    std::string buyOrderValue, sellOrderValue, buyTradedValue, sellTradedValue, netValue,
        displaySymbol, clientId, squaredBuyValue, squaredSellValue, realisedProfit, shortValue;
    bool operator==(const Row&) const = default;
};

// Runs inside the row callback, while the record's texts still exist. The values follow the order
// of Row's members; a member moved in one place has to be moved in the other.
Row Decode(const void* record) {
    const auto& r = *static_cast<const rec::PositionRowRec*>(record);
    return {r.Exchange,
            r.TradeDate,
            r.BuyOrderQty,
            r.SellOrderQty,
            r.BuyTradedQty,
            r.SellTradedQty,
            r.NetQty,
            r.NetAvgPrice,
            r.BuyOrderPrice,
            r.SellOrderPrice,
            r.LastPrice,
            r.MarketValue,
            r.SquaredQty,
            r.BoughtLessSold,
            r.ShortQty,
            Text(r.BuyOrderValue),
            Text(r.SellOrderValue),
            Text(r.BuyTradedValue),
            Text(r.SellTradedValue),
            Text(r.NetValue),
            Text(r.DisplaySymbol),
            Text(r.ClientId),
            Text(r.SquaredBuyValue),
            Text(r.SquaredSellValue),
            Text(r.RealisedProfit),
            Text(r.ShortValue)};
}

// A registration request with its texts.
struct Request {
    platform::Bstr symbol{"ALL"}, client{"ALL"};
    // The 5, 6 and 3 are the match-everything values of exchange, product and cash/margin, so a
    // plain request asks for the whole book.
    rec::PositionFilterRec rec{5, 6, 3, 0, nullptr, nullptr};
    explicit Request(int32_t window) {
        rec.WindowHandle = window;
        Bind();
    }
    Request& Symbol(std::string_view text) {
        symbol = platform::Bstr(text);
        return Bind();
    }
    Request& Client(std::string_view text) {
        client = platform::Bstr(text);
        return Bind();
    }
    // The record only points at the texts. It has to be bound again after a text is replaced, or
    // it would keep the pointer of the old one.
    Request& Bind() {
        rec.Symbol = symbol.get();
        rec.ClientId = client.get();
        return *this;
    }
};

class DerivHoldingsTest : public ::testing::Test {
protected:
    // Without the instrument master the lookups have nothing to answer from, so tests on this
    // fixture filter by client or exchange and leave the symbol at "ALL".
    explicit DerivHoldingsTest(bool instrumentMaster = false)
        : host_({"DerivHoldings", "InitialiseDerivHoldings", instrumentMaster, true, true}) {}
    void SetUp() override { ASSERT_TRUE(host_.ready()); }

    void Send(const PositionMessage& m) {
        // The topic and the bytes both follow from the message's kind and fields. A result of 0
        // shows only that the message was published; the callbacks also answer 0 for a change they
        // ignore, so the effect has to be checked on the rows.
        const auto published = pelk::dcache::testing::Encode(m);
        ASSERT_EQ(host_.Publish(published.topic, published.bytes.data(),
                                static_cast<int32_t>(published.bytes.size())),
                  0)
            << published.topic;
    }
    // Registers as `client` (an identifier that is not a window) and returns the rows of the
    // registration.
    std::vector<Row> Register(int32_t client, const Request& request) {
        // Throws away rows from earlier updates, so that the result holds those of this
        // registration alone.
        sink_.Take();
        EXPECT_TRUE(host_.Snapshot("FOPOSSNAP", client, &request.rec, sizeof request.rec,
                                   sink_.callback()));
        // Read straight after the request, which relies on Snapshot returning only when the rows
        // are delivered.
        return Rows();
    }
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        // Taking the rows empties the sink: each call gives what has arrived since the one before.
        // The client identifiers are left out.
        for (auto& [client, row] : sink_.Take()) {
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // The codes stay in the order in which they were sent, which lets a test match them with its
    // rows.
    std::vector<uintptr_t> NotifiesTo(int32_t window) {
        std::vector<uintptr_t> codes;
        for (const auto& [w, code] : host_.Notifies()) {
            if (w == window) {
                codes.push_back(code);
            }
        }
        return codes;
    }

    // Must stay ahead of window_, whose initialiser calls the host; members are initialised in the
    // order of their declaration.
    CacheHost host_;
    RowSink<Row> sink_{&Decode};
    int32_t window_ = host_.NewBookWindow();
};

// Works on a copy, so a ready-made message can be altered within a table entry.
PositionMessage With(PositionMessage m, const std::function<void(PositionMessage&)>& set) {
    set(m);
    return m;
}

// The worked example: one round to flat and the start of the next, then flat again.
TEST_F(DerivHoldingsTest, TradesFoldIntoThePositionRoundByRound) {
    struct Step {
        int32_t side, quantity, price;
        int32_t bought, sold, net, squared;
        const char *boughtValue, *soldValue, *netValue, *squaredBuy, *squaredSell, *profit;
    };
    // The third trade closes the first round: 10 bought for 1000, 10 sold for 440 + 720 = 1160,
    // profit 160. The second round buys 5 for 450 and sells them for 500. The squared figures add
    // up over both: quantity 15, bought -1450, sold 1660, profit 160 + 50 = 210.
    const Step steps[] = {
        {kBuy, 10, 100, 10, 0, 10, 0, "1000", "0", "1000", "0", "0", "0"},
        {kSell, 4, 110, 10, 4, 6, 0, "1000", "440", "560", "0", "0", "0"},
        {kSell, 6, 120, 0, 0, 0, 10, "0", "0", "0", "-1000", "1160", "160"},
        {kBuy, 5, 90, 5, 0, 5, 10, "450", "0", "450", "-1000", "1160", "160"},
        {kSell, 5, 100, 0, 0, 0, 15, "0", "0", "0", "-1450", "1660", "210"},
    };
    // Registered while the book is still empty, so the rows that follow come from the trades and
    // not from the registration.
    ASSERT_TRUE(Register(1, Request(window_)).empty());
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message()
                     << "side " << s.side << " " << s.quantity << " at " << s.price);
        Send(PositionMessage::Trade(s.side, s.quantity, s.price));
        const std::vector<Row> rows = Rows();
        // One row for each trade, also for those that bring the position back to flat.
        ASSERT_EQ(rows.size(), 1u);
        const Row& r = rows[0];
        EXPECT_EQ(r.buyTradedQty, s.bought);
        EXPECT_EQ(r.sellTradedQty, s.sold);
        EXPECT_EQ(r.netQty, s.net);
        EXPECT_EQ(r.squaredQty, s.squared);
        EXPECT_EQ(r.buyTradedValue, s.boughtValue);
        EXPECT_EQ(r.sellTradedValue, s.soldValue);
        EXPECT_EQ(r.netValue, s.netValue);
        EXPECT_EQ(r.squaredBuyValue, s.squaredBuy);
        EXPECT_EQ(r.squaredSellValue, s.squaredSell);
        EXPECT_EQ(r.realisedProfit, s.profit);
        // The trade date is still there after a round closes; only the round's figures start
        // again.
        EXPECT_EQ(r.tradeDate, 20240115);
    }
    // One NOTIFY goes with each of the five rows.
    EXPECT_EQ(NotifiesTo(window_).size(), std::size(steps));
}

// Sequences of messages and what a client registering for everything afterwards receives.
TEST_F(DerivHoldingsTest, OrdersAndTradesTable) {
    using M = PositionMessage;
    const auto order = [](Kind kind, int32_t side, int32_t qty, int32_t price) {
        return M::Order(kind, side, qty, price);
    };
    const auto cm = [](M m, int32_t cashMargin) {
        m.cashMargin = cashMargin;
        return m;
    };
    const auto status = [](M m, int32_t s) {
        m.status = s;
        return m;
    };
    struct Expect {
        size_t rows;
        std::function<void(const std::vector<Row>&)> check;
    };
    struct Case {
        const char* name;
        std::vector<M> messages;
        Expect expect;
    };
    // Many cases open with a trade of 1 because a position with orders alone is not delivered. In
    // the status case each quantity is a different power of two apart from the first, so the sum
    // shows which orders counted: 1 + 2 + 4 + 8 + 16 + 32 = 63 from the notifications and 128 from
    // the download. The 100 in status 5 and the 64 in status 3 stay out.
    const Case cases[] = {
        {"a trade of a new key opens the position from that trade alone",
         {M::Trade(kBuy, 3, 250)},
         {1,
          [](const auto& rows) {
              // 3 at 250 is worth 750, and 750 over a net of 3 gives the average of 250 again.
              EXPECT_EQ(rows[0].buyTradedValue, "750");
              EXPECT_EQ(rows[0].netAvgPrice, 250);
          }}},
        {"buy 10 and sell 10 square the position off",
         {M::Trade(kBuy, 10, 100), M::Trade(kSell, 10, 130)},
         {1,
          [](const auto& rows) {
              // Sold for 1300 and bought for 1000, which leaves the profit of 300. The traded
              // figures are back at 0.
              EXPECT_EQ(rows[0].squaredQty, 10);
              EXPECT_EQ(rows[0].netQty, 0);
              EXPECT_EQ(rows[0].buyTradedQty, 0);
              EXPECT_EQ(rows[0].sellTradedValue, "0");
              EXPECT_EQ(rows[0].realisedProfit, "300");
          }}},
        {"cash/margin 0 and 1 are two positions, 2 changes neither",
         {cm(M::Trade(kBuy, 1, 10), 0), cm(M::Trade(kBuy, 2, 10), 1), cm(M::Trade(kBuy, 4, 10), 2)},
         {2,
          [](const auto& rows) {
              // Rows come in the order in which the positions were created, so code 0 is first.
              // The trade with code 2 is left out before it reaches the book and opens no third
              // position.
              EXPECT_EQ(rows[0].buyTradedQty, 1);
              EXPECT_EQ(rows[1].buyTradedQty, 2);
          }}},
        {"only counted statuses add an order's quantity",
         {M::Trade(kBuy, 1, 10), status(order(Kind::OrderAdd, kBuy, 100, 10), 5),
          status(order(Kind::OrderAdd, kBuy, 1, 10), 0),
          status(order(Kind::OrderAdd, kBuy, 2, 10), 1),
          status(order(Kind::OrderAdd, kBuy, 4, 10), 2),
          status(order(Kind::OrderAdd, kBuy, 8, 10), 6),
          status(order(Kind::OrderAdd, kBuy, 16, 10), 8),
          status(order(Kind::OrderAdd, kBuy, 32, 10), 10),
          status(order(Kind::OrderDownload, kBuy, 64, 10), 3),
          status(order(Kind::OrderDownload, kBuy, 128, 10), 1)},
         {1, [](const auto& rows) { EXPECT_EQ(rows[0].buyOrderQty, 63 + 128); }}},
        {"a cancellation larger than the order leaves a negative ordered quantity",
         {M::Trade(kSell, 1, 10), order(Kind::OrderAdd, kBuy, 5, 100),
          order(Kind::OrderCancel, kBuy, 8, 100), order(Kind::OrderAdd, kSell, 2, 100),
          order(Kind::OrderCancel, kSell, 3, 100)},
         {1,
          [](const auto& rows) {
              // 5 ordered less 8 cancelled gives -3, and 500 - 800 gives the value of -300.
              EXPECT_EQ(rows[0].buyOrderQty, -3);
              EXPECT_EQ(rows[0].buyOrderValue, "-300");
              // The position itself holds 2 - 3 = -1. Only the shown quantity stops at 0; the
              // value below it remains 200 - 300 = -100.
              EXPECT_EQ(rows[0].sellOrderQty, 0) << "shown as 0 below zero";
              EXPECT_EQ(rows[0].sellOrderValue, "-100");
          }}},
        {"a cancellation of a key not in the book changes nothing",
         {order(Kind::OrderCancel, kBuy, 8, 100)},
         {0, nullptr}},
        {"blanks around the symbol and the client address the same position",
         {M::Trade(kBuy, 1, 10), With(M::Trade(kBuy, 2, 10), [](M& m) {
              // Blanks behind the symbol and in front of the client: with both removed the key is
              // that of the first trade, and 1 + 2 = 3.
              m.symbol = "SYM1        ";
              m.client = "  C1";
          })},
         {1, [](const auto& rows) { EXPECT_EQ(rows[0].buyTradedQty, 3); }}},
        {"an order alone is never delivered",
         {order(Kind::OrderAdd, kBuy, 5, 100), order(Kind::OrderModify, kBuy, 5, 100)},
         {0, nullptr}},
        {"the order price is the last order's",
         {M::Trade(kBuy, 1, 10), order(Kind::OrderAdd, kBuy, 5, 100),
          order(Kind::OrderModify, kBuy, 5, 104), order(Kind::OrderAdd, kSell, 3, 90)},
         {1,
          [](const auto& rows) {
              // The modification came last on the buy side, 520 / 5 = 104. The sell order has its
              // own price and does not disturb it.
              EXPECT_EQ(rows[0].buyOrderPrice, 104);
              EXPECT_EQ(rows[0].sellOrderPrice, 90);
              // A modification adds its quantity to the earlier order's: 5 + 5.
              EXPECT_EQ(rows[0].buyOrderQty, 10);
          }}},
        {"a notification with a response code other than 0 changes nothing",
         {M::Trade(kBuy, 1, 10),
          With(order(Kind::OrderAdd, kBuy, 5, 100), [](M& m) { m.response = 1002; })},
         {1, [](const auto& rows) { EXPECT_EQ(rows[0].buyOrderQty, 0); }}},
        {"price changes change nothing",
         {M::Trade(kBuy, 1, 10), With(M(), [](M& m) { m.kind = Kind::PriceChange; })},
         {1, [](const auto& rows) { EXPECT_EQ(rows[0].buyTradedQty, 1); }}},
        {"a flat position is still delivered with its squared-off quantity",
         {M::Trade(kSell, 2, 10), M::Trade(kBuy, 2, 9)},
         {1,
          [](const auto& rows) {
              // Here a buy closes the round that a sell opened: 20 received less 18 paid gives the
              // profit of 2.
              EXPECT_EQ(rows[0].squaredQty, 2);
              EXPECT_EQ(rows[0].buyTradedQty, 0);
              EXPECT_EQ(rows[0].netQty, 0);
              EXPECT_EQ(rows[0].realisedProfit, "2");
          }}},
        {"sold more than bought: the short quantity and value",
         {M::Trade(kBuy, 3, 10), M::Trade(kSell, 7, 11)},
         {1,
          [](const auto& rows) {
              // 7 sold less 3 bought, with a value of 77 - 30 = 47.
              EXPECT_EQ(rows[0].shortQty, 4);
              EXPECT_EQ(rows[0].shortValue, "47");
              EXPECT_EQ(rows[0].boughtLessSold, -4);
              // The net quantity is below 0, and an average is given only above it.
              EXPECT_EQ(rows[0].netAvgPrice, 0);
          }}},
        {"bought at least what was sold: no short quantity",
         {M::Trade(kBuy, 7, 10), M::Trade(kSell, 3, 11)},
         {1,
          [](const auto& rows) {
              // 7 bought against 3 sold leaves a long position, so both short figures are 0.
              EXPECT_EQ(rows[0].shortQty, 0);
              EXPECT_EQ(rows[0].shortValue, "0");
          }}},
        {"every trade source reaches the same book",
         {With(M::Trade(kBuy, 1, 10), [](M& m) { m.kind = Kind::DerivTrade; }),
          With(M::Trade(kBuy, 2, 10), [](M& m) { m.kind = Kind::EquityTrade; }),
          With(M::Trade(kBuy, 4, 10), [](M& m) { m.equity = true; })},
         {1, [](const auto& rows) { EXPECT_EQ(rows[0].buyTradedQty, 7); }}},
    };
    int32_t caseNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case keeps to a client of its own, "C1" standing for it.
        const std::string client = "K" + std::to_string(++caseNo);
        // Copied, because the table is constant and the client's name is written into each
        // message.
        for (M m : c.messages) {
            // Replaces only the "C1" within the text, so the blanks of the blanks case survive.
            // The name must be there, since replace throws for a position that was not found.
            m.client.replace(m.client.find("C1"), 2, client);
            Send(m);
        }
        Request request(window_);
        request.Client(client);
        // A new identifier for each case. Earlier clients stay registered, but their filters name
        // other clients and do not match these positions.
        const std::vector<Row> rows = Register(100 + caseNo, request);
        ASSERT_EQ(rows.size(), c.expect.rows);
        // Cases that expect no row have no check, and calling an empty std::function would throw.
        if (c.expect.check) {
            c.expect.check(rows);
        }
    }
}

// A record whose own figures cannot be held changes nothing and is journalled; totals of
// accepted records stop at their type's ends, also journalled, and never wrap.
TEST_F(DerivHoldingsTest, FiguresPastTheirLimitsAreDroppedOrHeldNeverWrapped) {
    using M = PositionMessage;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const std::string kTop = std::to_string(std::numeric_limits<int64_t>::max());
    struct Case {
        const char* name;
        std::vector<M> messages;  // after a buy of 1 at 10 that opens the position
        const char* journal;      // what the line says after the record's name
        std::function<void(const Row& before, const Row& after)> check;
    };
    // The cancellation case starts from an ordered quantity of 0: the first cancellation brings it
    // to -kMax, one above the lowest value, and the second would pass the bottom, so it stops at
    // kMin.
    const Case cases[] = {
        {"a sell whose net quantity cannot be held",
         {M::Trade(kSell, kMin, 10)},
         "dropped",
         [](const Row& before, const Row& after) { EXPECT_EQ(after, before); }},
        {"bought quantity and value past the top",
         {M::Trade(kBuy, kMax, kMax), M::Trade(kBuy, kMax, kMax), M::Trade(kBuy, kMax, kMax)},
         "applied; a total reached its limit",
         [&](const Row&, const Row& after) {
             // The position already holds 1 from its opening, so the first of these trades is
             // enough to reach the top.
             EXPECT_EQ(after.buyTradedQty, kMax);
             EXPECT_EQ(after.netQty, kMax);
             // One trade is worth kMax times kMax, a little under half of the 64-bit range. Two
             // still fit, which is why the case needs a third to reach the limit.
             EXPECT_EQ(after.buyTradedValue, kTop);
             EXPECT_EQ(after.netValue, kTop);
         }},
        {"sold value past the top, short value held",
         {M::Trade(kSell, kMax, kMax), M::Trade(kSell, kMax, kMax), M::Trade(kSell, kMax, kMax)},
         "applied; a total reached its limit",
         [&](const Row&, const Row& after) {
             EXPECT_EQ(after.sellTradedQty, kMax);
             EXPECT_EQ(after.sellTradedValue, kTop);
             // The sold value stands at the top and the opening buy was worth 10, so the
             // difference still fits. The short quantity follows in the same way, kMax less the 1
             // bought.
             EXPECT_EQ(after.shortValue, std::to_string(std::numeric_limits<int64_t>::max() - 10));
             EXPECT_EQ(after.shortQty, kMax - 1);
         }},
        {"ordered quantity below the bottom by cancellations",
         {M::Order(Kind::OrderCancel, kBuy, kMax, 1), M::Order(Kind::OrderCancel, kBuy, kMax, 1)},
         "applied; a total reached its limit",
         [&](const Row&, const Row& after) { EXPECT_EQ(after.buyOrderQty, kMin); }},
    };
    int32_t caseNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string client = "L" + std::to_string(++caseNo);
        Request request(window_);
        request.Client(client);
        // Without this trade an order case would have no deliverable position to compare.
        Send(With(M::Trade(kBuy, 1, 10), [&](M& m) { m.client = client; }));
        const std::vector<Row> before = Register(200 + caseNo, request);
        ASSERT_EQ(before.size(), 1u);
        for (M m : c.messages) {
            m.client = client;
            Send(m);
        }
        // The same client registers a second time and receives the current rows afresh, which
        // gives the state after the messages.
        const std::vector<Row> after = Register(200 + caseNo, request);
        ASSERT_EQ(after.size(), 1u);
        c.check(before[0], after[0]);
        // The word after the component's name is the one the merge passes on: "cancellation" or
        // "trade", here picked by the last message's kind. The client's name is different in each
        // case, so a line of another case cannot satisfy the search.
        EXPECT_NE(host_.JournalText().find("DerivHoldings: " +
                                           std::string(c.messages.back().kind == Kind::OrderCancel
                                                           ? "cancellation"
                                                           : "trade") +
                                           " of SYM1 for " + client + " " + c.journal),
                  std::string::npos);
    }
}

TEST_F(DerivHoldingsTest, RegistrationDeliversEachTradedPositionWithNotify) {
    using M = PositionMessage;
    Send(With(M::Trade(kBuy, 1, 10), [](M& m) { m.symbol = "P1"; }));
    Send(With(M::Order(Kind::OrderAdd, kBuy, 1, 10), [](M& m) { m.symbol = "P2"; }));
    Send(With(M::Trade(kSell, 2, 10), [](M& m) {
        m.symbol = "P3";
        m.product = 2;
    }));
    Send(With(M::Trade(kBuy, 3, 10), [](M& m) {
        m.symbol = "P4";
        m.product = 0;
    }));
    // The client's identifier is not its window: NOTIFY goes to the request's window.
    const std::vector<Row> rows = Register(7, Request(window_));
    // P2 has an order but no trade and is missing; the other three keep the order in which they
    // were created.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].buyTradedQty, 1);
    EXPECT_EQ(rows[1].sellTradedQty, 2);
    EXPECT_EQ(rows[2].buyTradedQty, 3);
    // P1 keeps the message's default product and gets 5001; products 2 and 0 both get 5002.
    EXPECT_EQ(NotifiesTo(window_), (std::vector<uintptr_t>{5001, 5002, 5002}));
    EXPECT_TRUE(NotifiesTo(7).empty());

    // Later orders of the order-only position still deliver nothing.
    Send(With(M::Order(Kind::OrderModify, kBuy, 1, 10), [](M& m) { m.symbol = "P2"; }));
    // P2 exists in the book and still has nothing traded or squared off.
    EXPECT_TRUE(Rows().empty());
}

// A type of its own makes RowSink<OtherRow> a separate class from RowSink<Row>, so the rows of the
// two callbacks are collected apart.
struct OtherRow : Row {};
OtherRow DecodeOther(const void* record) {
    return {Decode(record)};
}

TEST_F(DerivHoldingsTest, SecondRegistrationReplacesTheFilterAndKeepsTheFirstCallback) {
    using M = PositionMessage;
    Send(With(M::Trade(kBuy, 1, 10), [](M& m) { m.exchange = 0; }));
    Send(With(M::Trade(kBuy, 1, 10), [](M& m) {
        m.symbol = "SYM2";
        m.exchange = 1;
    }));
    // The first registration matches both exchanges, and its callback is the one later updates
    // keep using.
    ASSERT_EQ(Register(9, Request(window_)).size(), 2u);

    // Again, for exchange 1 only, through another callback: that one gets the registration's
    // rows, the first one the later updates.
    RowSink<OtherRow> other(&DecodeOther);
    Request bse(window_);
    // Only this field differs from the first request; the symbol and the client still match
    // everything.
    bse.rec.ExchangeIndex = 1;
    ASSERT_TRUE(host_.Snapshot("FOPOSSNAP", 9, &bse.rec, sizeof bse.rec, other.callback()));
    EXPECT_EQ(other.Take().size(), 1u);
    Send(With(M::Trade(kBuy, 1, 10), [](M& m) { m.exchange = 0; }));
    // The exchange 0 position did change, but the replaced filter no longer matches it.
    EXPECT_TRUE(Rows().empty());
    Send(With(M::Trade(kBuy, 1, 10), [](M& m) {
        m.symbol = "SYM2";
        m.exchange = 1;
    }));
    EXPECT_EQ(Rows().size(), 1u);
    // Confirms that the second callback served its registration alone and received none of the
    // updates.
    EXPECT_TRUE(other.Take().empty());

    // Removed, the client receives nothing more.
    const int32_t client = 9;
    // The message is nothing but the client's identifier, which OnRemove reads as a 32-bit number.
    ASSERT_EQ(host_.Publish("REMOPOSSNAP", client), 0);
    Send(With(M::Trade(kBuy, 1, 10), [](M& m) {
        m.symbol = "SYM2";
        m.exchange = 1;
    }));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(DerivHoldingsTest, UnInitialiseStopsEveryTopicAndKeepsTheBook) {
    using M = PositionMessage;
    Send(M::Trade(kBuy, 1, 10));
    ASSERT_EQ(Register(3, Request(window_)).size(), 1u);
    ASSERT_EQ(host_.Call("UnInitialiseDerivHoldings"), 0);
    // None of these reaches the book, each would have changed the position.
    for (const Kind kind :
         {Kind::TradeDownload, Kind::DerivTrade, Kind::EquityTrade, Kind::OrderDownload,
          Kind::OrderAdd, Kind::OrderModify, Kind::OrderCancel}) {
        M m = M::Trade(kBuy, 1, 10);
        m.kind = kind;
        Send(m);
        // The same kind is sent once more as an equity message, so that both forms of a kind are
        // tried.
        m.equity = true;
        Send(m);
    }
    EXPECT_TRUE(Rows().empty());
    // With the topic unsubscribed the request reaches no callback: client 4 gets no rows and is
    // not entered in the book.
    EXPECT_TRUE(Register(4, Request(window_)).empty());
    const int32_t client = 3;
    // The removal is lost for the same reason, so client 3 keeps its registration through the
    // pause.
    ASSERT_EQ(host_.Publish("REMOPOSSNAP", client), 0);

    ASSERT_EQ(host_.Call("InitialiseDerivHoldings"), 0);
    // A single row comes back, although client 3 has not registered again.
    Send(M::Trade(kBuy, 1, 10));
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 1u) << "client 3 stayed registered, client 4 never was";
    // 1 from before the pause and 1 from after it; the trades sent in between are not made up for.
    EXPECT_EQ(rows[0].buyTradedQty, 2) << "the position was kept";
    EXPECT_EQ(rows[0].buyOrderQty, 0);
}

// Publishers of every trade topic and clients registering run at once; the position ends with
// every trade counted once.
TEST_F(DerivHoldingsTest, ConcurrentTradesAndRegistrationsCountEveryTrade) {
    using M = PositionMessage;
    constexpr int kTrades = 300;
    const Kind kinds[] = {Kind::TradeDownload, Kind::DerivTrade, Kind::EquityTrade};
    std::vector<std::thread> threads;
    for (const Kind kind : kinds) {
        // The kind is captured by value because the loop variable is gone before the thread ends;
        // the rest outlives the threads, which are joined below.
        threads.emplace_back([&, kind] {
            for (int i = 0; i < kTrades; ++i) {
                // The price runs through 100, 101 and 102. All trades are buys of one key, so no
                // round closes and the bought quantity keeps growing.
                M m = M::Trade(kBuy, 1, 100 + i % 3);
                m.kind = kind;
                Send(m);
            }
        });
    }
    threads.emplace_back([&] {
        // One request serves all 20 registrations and has to live until the last of them, as its
        // record points at its own texts.
        const Request all(window_);
        for (int client = 1; client <= 20; ++client) {
            host_.Snapshot("FOPOSSNAP", client, &all.rec, sizeof all.rec, sink_.callback());
        }
    });
    // Joined before the final registration, so the row read there has every trade behind it.
    for (auto& t : threads) {
        t.join();
    }
    const std::vector<Row> rows = Register(99, Request(window_));
    ASSERT_EQ(rows.size(), 1u);
    // 300 trades on each of three topics make 900; a lost or doubled merge would show as another
    // number.
    EXPECT_EQ(rows[0].buyTradedQty, kTrades * static_cast<int>(std::size(kinds)));
}

class DerivHoldingsWithMasterTest : public DerivHoldingsTest {
protected:
    // The flag gives the host an instrument master, so symbols can be translated in both
    // directions.
    DerivHoldingsWithMasterTest() : DerivHoldingsTest(true) {}
};

TEST_F(DerivHoldingsWithMasterTest, SymbolsOfRequestsAndRowsComeFromTheInstrumentMaster) {
    using pelk::gen::Instrument;
    using pelk::gen::Segment;
    // Any instrument of the segment will do, so the first one found is taken. No symbol has to be
    // written into the test.
    const Instrument* nse =
        host_.FindInstrument(Segment::NseEquity, [](const Instrument&) { return true; });
    const Instrument* bse =
        host_.FindInstrument(Segment::BseEquity, [](const Instrument&) { return true; });
    const Instrument* fo =
        host_.FindInstrument(Segment::NseFo, [](const Instrument&) { return true; });
    // Needed before the pointers are used in the lookups that follow.
    ASSERT_TRUE(nse && bse && fo);
    const std::string nseUnique = host_.LookupText("GetUniqSymForNSESym", nse->symbol);
    const std::string bseUnique = host_.LookupText("GetUniqSymForBSESym", bse->symbol);
    const std::string foUnique =
        host_.LookupText("GetDerivUniqueSymbolByProdExch", fo->contractName, 5, 0);
    // Three empty symbols would fall on the same key and the later counts would mean nothing.
    ASSERT_FALSE(nseUnique.empty() || bseUnique.empty() || foUnique.empty());

    using M = PositionMessage;
    const auto trade = [](std::string symbol, int32_t product, int32_t exchange) {
        M m = M::Trade(kBuy, 1, 10);
        m.symbol = std::move(symbol);
        m.product = product;
        m.exchange = exchange;
        return m;
    };
    Send(trade(nseUnique, 2, 0));
    Send(trade(bseUnique, 2, 1));
    Send(trade(foUnique, 5, 0));
    // The product is not part of the key, so this trade joins the position of the line before.
    // Hence three rows and not four, and the product stays 5, as the derivative symbol in the
    // third row shows.
    Send(trade(foUnique, 7, 0));

    const std::vector<Row> all = Register(1, Request(window_));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].displaySymbol, host_.LookupText("GetEquitySymbol", nseUnique));
    EXPECT_EQ(all[1].displaySymbol, host_.LookupText("GetAllExchSymbol", bseUnique));
    EXPECT_EQ(all[2].displaySymbol, host_.LookupText("GetDerivSymbol", foUnique));
    // Rules out that the comparison above held between two empty texts.
    EXPECT_FALSE(all[2].displaySymbol.empty());

    Request byNse(window_);
    byNse.Symbol(nse->symbol);
    // The request keeps exchange 5, which matches every exchange and has the symbol looked up in
    // NSE's table.
    ASSERT_EQ(Register(2, byNse).size(), 1u);
    Request byBse(window_);
    byBse.Symbol(bse->symbol);
    // The exchange does two things here: it selects BSE's table for the symbol and limits the rows
    // to exchange 1.
    byBse.rec.ExchangeIndex = 1;
    ASSERT_EQ(Register(3, byBse).size(), 1u);
    Request unknown(window_);
    unknown.Symbol("NOSUCHSYMBOL");
    // An unknown symbol must not act like "ALL": the client gets no rows instead of the whole
    // book.
    EXPECT_TRUE(Register(4, unknown).empty());
}

}  // namespace
