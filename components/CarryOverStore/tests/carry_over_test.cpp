// The carry-forward position cache through its exports and the real bus, with the instrument
// master loaded from a seeded universe for the strikes and expiries of its contracts.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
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
using pelk::gen::Instrument;
using pelk::gen::Segment;
using Kind = PositionMessage::Kind;

// The two sides as the merge reads them: 0 folds into the buy figures, 1 into the sell figures.
constexpr int32_t kBuy = 0;
constexpr int32_t kSell = 1;
constexpr int32_t kNA = 8;  // the CIF code index of the contracts that are looked up

// An owning copy of a delivered row. The texts are strings rather than pointers because the record
// is gone once the callback returns, and the default comparison lets a test demand that no field
// changed.
struct Row {
    int32_t exchange, buyTradedQty, sellTradedQty, netQty, squaredQty, lastPrice;
    std::string netAvgPrice, buyPremium, sellPremium, markValue, carryMarkValue, buyTradedValue,
        sellTradedValue, netValue, squaredBuyValue, squaredSellValue, realisedProfit, displaySymbol,
        clientId;
    bool operator==(const Row&) const = default;
};

Row Decode(const void* record) {
    const auto& r = *static_cast<const rec::CarryPositionRowRec*>(record);
    // Filled by position, so the order must match the members of Row. Two swapped fields of the
    // same type would still compile and make the tests compare the wrong figures.
    return {r.Exchange,
            r.BuyTradedQty,
            r.SellTradedQty,
            r.NetQty,
            r.SquaredQty,
            r.LastPrice,
            Text(r.NetAvgPrice),
            Text(r.BuyPremium),
            Text(r.SellPremium),
            Text(r.MarkValue),
            Text(r.CarryMarkValue),
            Text(r.BuyTradedValue),
            Text(r.SellTradedValue),
            Text(r.NetValue),
            Text(r.SquaredBuyValue),
            Text(r.SquaredSellValue),
            Text(r.RealisedProfit),
            Text(r.DisplaySymbol),
            Text(r.ClientId)};
}

// A request that registers for the whole book unless a test changes it. The record points at the
// two texts held beside it, so the object must stay alive while the request is being handled.
struct Request {
    platform::Bstr symbol, client{"ALL"};
    rec::PositionFilterRec rec{5, 6, 2, 0, nullptr, nullptr};
    explicit Request(std::string_view symbolText = "ALL") : symbol(symbolText) {
        rec.Symbol = symbol.get();
        rec.ClientId = client.get();
    }
};

// Starts the store in a host and gives each test one option and one future from the loaded
// instruments. Tests send messages with Send and read the delivered rows with Register or Rows.
class CarryOverStoreTest : public ::testing::Test {
protected:
    CarryOverStoreTest()
        : host_({"CarryOverStore", "InitialiseCarryOverStore", true, true, true}) {}

    void SetUp() override {
        ASSERT_TRUE(host_.ready());
        // Any instrument with a strike will do as the option and any with strike "0" as the
        // future, so the tests do not depend on particular contracts.
        const Instrument* option = host_.FindInstrument(
            Segment::NseFo, [](const Instrument& i) { return i.strike1e4 > 0; });
        const Instrument* future = host_.FindInstrument(
            Segment::NseFo, [](const Instrument& i) { return i.strikeText == "0"; });
        ASSERT_TRUE(option && future);
        option_ = host_.LookupText("GetDerivUniqueSymbolByProdExch", option->contractName, 5, 0);
        future_ = host_.LookupText("GetDerivUniqueSymbolByProdExch", future->contractName, 5, 0);
        ASSERT_FALSE(option_.empty() || future_.empty());
        strike_ = host_.LookupNumber("GetStrikePrice", option_);
        expiry_ = host_.LookupNumber("GetExpiryDate", future_);
        // These checks secure what the tests rely on: a positive strike makes the contract an
        // option, a strike of 0 a future, and a positive expiry rules out the 0 given for an
        // unknown symbol.
        ASSERT_GT(strike_, 0);
        ASSERT_EQ(host_.LookupNumber("GetStrikePrice", future_), 0);
        ASSERT_GT(expiry_, 0);
    }

    void Send(const PositionMessage& m) {
        const auto published = pelk::dcache::testing::Encode(m);
        // A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_EQ(host_.Publish(published.topic, published.bytes.data(),
                                static_cast<int32_t>(published.bytes.size())),
                  0)
            << published.topic;
    }
    std::vector<Row> Register(int32_t client, const Request& request) {
        // Discards rows delivered earlier, so the result holds only what this registration brings.
        sink_.Take();
        EXPECT_TRUE(host_.Snapshot("CARRYFWDSNAP", client, &request.rec, sizeof request.rec,
                                   sink_.callback()));
        return Rows();
    }
    // Empties the sink, so each call returns the rows since the previous one. Which client
    // received a row is not kept.
    std::vector<Row> Rows() {
        std::vector<Row> rows;
        for (auto& [client, row] : sink_.Take()) {
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // A message of a "NA" contract.
    PositionMessage Contract(Kind kind, const std::string& unique, int32_t side, int32_t quantity,
                             int32_t price) {
        PositionMessage m = PositionMessage::Order(kind, side, quantity, price);
        m.symbol = unique;
        // Without this code the strike and expiry would not be looked up and the contract would be
        // neither option nor future.
        m.cifCode = kNA;
        return m;
    }

    CacheHost host_;
    RowSink<Row> sink_{&Decode};
    std::string option_, future_;
    int32_t strike_ = 0, expiry_ = 0;
};

TEST_F(CarryOverStoreTest, OptionTradesAreValuedAtTheStrikeAndKeepTheirPremiums) {
    const int32_t book = host_.NewBookWindow();
    ASSERT_TRUE(Register(book, Request()).empty());
    // A cancellation notification opens the position like an order would.
    Send(Contract(Kind::OrderCancel, option_, kBuy, 5, 60));
    EXPECT_TRUE(Rows().empty()) << "a position with orders only is not delivered";
    // The position already exists, so this trade is folded and valued at the strike. Had it opened
    // the position, its value would be 2 * 50 = 100.
    Send(Contract(Kind::DerivTrade, option_, kBuy, 2, 50));
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // The 2LL makes the whole product 64 bits wide before it is multiplied by 10000.
    const int64_t traded = 2LL * strike_ * 10000;
    EXPECT_EQ(rows[0].buyTradedQty, 2);
    EXPECT_EQ(rows[0].buyTradedValue, std::to_string(traded));
    EXPECT_EQ(rows[0].netValue, std::to_string(traded));
    EXPECT_EQ(rows[0].buyPremium, "100");
    // No last price has been set, so the marked part is 0: the mark value equals the net value,
    // and the carried one is the net premium, 0 - 100.
    EXPECT_EQ(rows[0].markValue, std::to_string(traded));
    EXPECT_EQ(rows[0].carryMarkValue, "-100");
    EXPECT_EQ(rows[0].displaySymbol, host_.LookupText("GetDerivSymbol", option_));
    // NOTIFY goes to the client's identifier with 0 and 0.
    size_t notifies = 0;
    for (const auto& [window, code] : host_.Notifies()) {
        notifies += window == book && code == 0 ? 1 : 0;
    }
    // Exactly one, because the position with orders only was neither delivered nor notified.
    EXPECT_EQ(notifies, 1u);
}

TEST_F(CarryOverStoreTest, TradeOfANewKeyKeepsItsOwnValues) {
    ASSERT_TRUE(Register(1, Request()).empty());
    Send(Contract(Kind::TradeDownload, option_, kSell, 3, 70));
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // 3 * 70 at the trade price, though the contract is an option: a record that opens a position
    // is not folded. For the same reason the premium and both marked values are still 0.
    EXPECT_EQ(rows[0].sellTradedValue, "210");
    EXPECT_EQ(rows[0].sellPremium, "0");
    EXPECT_EQ(rows[0].markValue, "0");
    EXPECT_EQ(rows[0].carryMarkValue, "0");
}

TEST_F(CarryOverStoreTest, FutureIsMarkedForTheDayOnlyOnItsExpiryDate) {
    struct Case {
        const char* name;
        int32_t date;
        bool expiring;
    };
    // The fold tests for equality only, so a trade date one below the expiry is enough to take the
    // other branch.
    const Case cases[] = {{"expiring on the trade's date", expiry_, true},
                          {"carried forward", expiry_ - 1, false}};
    ASSERT_TRUE(Register(1, Request()).empty());
    int32_t client = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PositionMessage first = Contract(Kind::DerivTrade, future_, kBuy, 4, 1000);
        // A client of its own gives each case a fresh position in the shared book.
        first.client = "F" + std::to_string(++client);
        first.date = c.date;
        // A second trade is needed because the first only opens the position; the marked values
        // are set when a trade is folded.
        PositionMessage second = first;
        second.quantity = 1;
        Send(first);
        // Also takes the opening row out of the sink, so that the next read sees the second trade
        // alone.
        ASSERT_EQ(Rows().size(), 1u);
        Send(second);
        const std::vector<Row> rows = Rows();
        ASSERT_EQ(rows.size(), 1u);
        // 4 * 1000 from the opening trade plus 1 * 1000 from the folded one. The whole amount
        // appears as the day's mark or as the carried mark, and the other is 0.
        EXPECT_EQ(rows[0].netValue, "5000");
        EXPECT_EQ(rows[0].markValue, c.expiring ? "5000" : "0");
        EXPECT_EQ(rows[0].carryMarkValue, c.expiring ? "0" : "5000");
    }
}

TEST_F(CarryOverStoreTest, PositionsAreKeyedBySymbolAndClientOnly) {
    PositionMessage m = Contract(Kind::DerivTrade, future_, kBuy, 1, 10);
    m.cashMargin = 0;
    Send(m);
    // Only the cash/margin code differs. If it were part of the key there would be two rows of
    // quantity 1 instead of one of quantity 2.
    m.cashMargin = 2;
    Send(m);
    // Registering after the trades also shows that a new client receives the positions already in
    // the book.
    const std::vector<Row> rows = Register(1, Request());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].buyTradedQty, 2);
}

TEST_F(CarryOverStoreTest, OnlyWholeBookRequestsWithCashMargin2Register) {
    Send(Contract(Kind::DerivTrade, future_, kBuy, 1, 10));
    // The request does register, but its symbol became a blank, which matches no position.
    EXPECT_TRUE(Register(1, Request(future_)).empty()) << "one symbol: no rows";
    Request other;
    // Any value but 2 gives a null filter, so this client is never added.
    other.rec.CashMarginIndex = 1;
    EXPECT_TRUE(Register(2, other).empty());
    // Sent while both clients have asked, to show that later updates do not reach them either.
    Send(Contract(Kind::DerivTrade, future_, kBuy, 1, 10));
    EXPECT_TRUE(Rows().empty()) << "an ignored request registers nothing";
    // A proper request does get a row, so the empty results above were not due to an empty book.
    EXPECT_EQ(Register(3, Request()).size(), 1u);
}

TEST_F(CarryOverStoreTest, FlatPositionIsNotDeliveredUntilItTradesAgain) {
    ASSERT_TRUE(Register(1, Request()).empty());
    Send(Contract(Kind::DerivTrade, future_, kBuy, 2, 100));
    // Closes the position: the 2 bought for 200 are sold for 240.
    Send(Contract(Kind::DerivTrade, future_, kSell, 2, 120));
    const std::vector<Row> flat = Rows();
    ASSERT_EQ(flat.size(), 1u) << "only the opening trade reached the book";
    // No row for the flat position, but the client stays registered, as the two rows after the
    // next trade show.
    EXPECT_TRUE(Register(2, Request()).empty());
    Send(Contract(Kind::DerivTrade, future_, kBuy, 1, 110));
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 2u) << "both registrations hear of the new round";
    // The figures of the closed round remain while a new one is open: 2 squared, a profit of 240 -
    // 200 = 40, and the buy value shown negated.
    EXPECT_EQ(rows[0].squaredQty, 2);
    EXPECT_EQ(rows[0].realisedProfit, "40");
    EXPECT_EQ(rows[0].squaredBuyValue, "-200");
}

TEST_F(CarryOverStoreTest, DownloadedOrdersOfOtherContractsAreIgnored) {
    PositionMessage order = Contract(Kind::OrderDownload, option_, kBuy, 5, 60);
    // A code other than the one looked up makes the builder mark this downloaded order as ignored.
    order.cifCode = 2;
    Send(order);
    // This alone proves little, since a position with only orders would not be delivered either.
    // The value checked at the end settles it.
    ASSERT_TRUE(Register(1, Request()).empty());
    // The trade finds no position of the option, so it opens one with its own values.
    Send(Contract(Kind::DerivTrade, option_, kBuy, 2, 50));
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // 2 * 50 is the value of an opening trade. Had the order been merged, the trade would have
    // been folded and valued at the strike.
    EXPECT_EQ(rows[0].buyTradedValue, "100");
}

// A trade whose own value cannot be held changes nothing and is journalled; the day's and the
// traded values of accepted trades stop at the 64-bit top, also journalled, and never wrap.
TEST_F(CarryOverStoreTest, FiguresPastTheirLimitsAreDroppedOrHeldNeverWrapped) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const std::string kTop = std::to_string(std::numeric_limits<int64_t>::max());
    struct Case {
        const char* name;
        // Refers to the fixture's symbols, which outlive the table of cases.
        const std::string& symbol;
        std::vector<PositionMessage> messages;  // after a buy of 1 at 10 that opens it
        const char* journal;
        std::function<void(const Row& before, const Row& after)> check;
    };
    // Compares entire rows, so a dropped trade may not alter even one field.
    const auto unchanged = [](const Row& before, const Row& after) { EXPECT_EQ(after, before); };
    // The first two cases expect the trade to be refused and the third to be accepted with its
    // totals held at their limits. The journal text tells the two results apart.
    const Case cases[] = {
        {"an option bought at a valuation past 64 bits",
         option_,
         {Contract(Kind::DerivTrade, option_, kBuy, kMax, 10)},
         "dropped",
         unchanged},
        {"a sell whose net quantity cannot be held",
         future_,
         {Contract(Kind::DerivTrade, future_, kSell, kMin, 10)},
         "dropped",
         unchanged},
        {"the day's and traded values past the top", future_,
         std::vector<PositionMessage>(4, Contract(Kind::TradeDownload, future_, kBuy, kMax, kMax)),
         "applied; a total reached its limit",
         [&](const Row&, const Row& after) {
             // 1 + 2147483647 does not fit 32 bits, so the quantity stops at the top from the
             // first of the four trades on.
             EXPECT_EQ(after.buyTradedQty, kMax);
             EXPECT_EQ(after.netQty, kMax);
             // Each trade is worth 2147483647 squared, about 4.61e18. Two of them and the opening
             // 10 make 9223372028264841228, just below the 64-bit top, so the third is the one
             // that reaches it.
             EXPECT_EQ(after.buyTradedValue, kTop);
             EXPECT_EQ(after.netValue, kTop);
         }},
    };
    int32_t caseNo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string client = "L" + std::to_string(++caseNo);
        // The cases share one book and a registration returns all of it, so rows of earlier cases
        // have to be filtered out.
        const auto ofClient = [&](const std::vector<Row>& rows) {
            std::vector<Row> own;
            for (const Row& r : rows) {
                if (r.clientId == client) {
                    own.push_back(r);
                }
            }
            return own;
        };
        PositionMessage open = Contract(Kind::DerivTrade, c.symbol, kBuy, 1, 10);
        open.client = client;
        Send(open);
        const std::vector<Row> before = ofClient(Register(200 + caseNo, Request()));
        ASSERT_EQ(before.size(), 1u);
        // Copied, because the client is known only inside the loop while the table holds constant
        // messages.
        for (PositionMessage m : c.messages) {
            m.client = client;
            Send(m);
        }
        // Registering again reads the stored position afresh, so an unchanged one can be checked
        // even though no update was delivered.
        const std::vector<Row> after = ofClient(Register(200 + caseNo, Request()));
        ASSERT_EQ(after.size(), 1u);
        c.check(before[0], after[0]);
        // Symbol and client are part of the text searched for, so an entry from another case
        // cannot satisfy this check.
        EXPECT_NE(host_.JournalText().find("CarryOverStore: trade of " + c.symbol + " for " +
                                           client + " " + c.journal),
                  std::string::npos);
    }
}

TEST_F(CarryOverStoreTest, OrdersAtTheLargestQuantityAndPriceDoNotOverflowTheSideSums) {
    ASSERT_TRUE(Register(1, Request()).empty());
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The second order takes the quantity sum past 32 bits, and the value sum passes 64 bits in
    // the third round.
    for (int i = 0; i < 3; ++i) {
        Send(Contract(Kind::OrderDownload, future_, kBuy, kMax, kMax));
        Send(Contract(Kind::OrderDownload, future_, kBuy, 1, kMax));
    }
    // Orders alone deliver nothing and the row has no order figures, so a trade is needed to see
    // the position. It must show only its own 2 and 2 * 100 = 200, untouched by the huge order
    // sums.
    Send(Contract(Kind::DerivTrade, future_, kBuy, 2, 100));
    const std::vector<Row> rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].buyTradedQty, 2);
    EXPECT_EQ(rows[0].buyTradedValue, "200");
}

}  // namespace
