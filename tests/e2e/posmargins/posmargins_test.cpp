// The position and margin components end to end: each window's query record goes through
// PositionMargins (or MarginLookup), RequestGate, LinkAdapter and LinkCore to pelksim; the pages
// come back through ReplyRouter and the component to the row records and the end of the query.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pelk/common/margin_messages.h"
#include "pelk/gen/day_book.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/simulator.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace pm = pelk::common::margins;
using namespace pelk::orders::testing;
using namespace std::chrono_literals;

constexpr size_t kHeader = 82;

class PositionsEndToEnd : public ::testing::Test {
protected:
    explicit PositionsEndToEnd(std::string user = kDealer) : road_(host_, std::move(user)) {}

    void SetUp() override {
        host_.bus().RecordRows("UIEQMARPOSQRY", 14, 14);
        host_.bus().RecordRows("UIFOMARPOSQRY", 15, 17);
        host_.bus().RecordRows("UIEQMARDETP", 10, 14);
        host_.bus().RecordRows("UIFOCONHDRSP", 4, 11);
        host_.bus().RecordRows("UIFOCONSRSP", 6, 7);
        host_.bus().RecordRows("UIEQMGINTRAP", 6, 7);
        host_.bus().RecordRows("UIFOCONSRP", 6, 7);
        host_.bus().Record("UIFOHDFLGRSP");
        host_.bus().Record("UINOREC");
        host_.bus().Record("UIQURYEND");
        road_.AddComponent("PositionMargins", "InitialisePositionMargins");
        road_.AddComponent("MarginLookup", "InitialiseMarginLookup");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        const auto books = pelk::sim::BookQueriesOf(road_.sim());
        ASSERT_NE(books, nullptr);
        books_ = books->Books();
    }

    void Set(const std::string& command) { ASSERT_EQ(road_.sim().Command(command), "ok"); }
    bool WaitEnds(size_t n) { return host_.bus().WaitFor("UIQURYEND", n); }

    int32_t PositionQuery(const char* topic, int32_t product, const char* investor,
                          int32_t board = 3) {
        rec::PositionQueryRec q{product, 0, 1, board, t_(investor)};
        return host_.Publish(topic, &q, sizeof q);
    }
    int32_t EquityMarginQuery(const char* investor) {
        rec::EquityMarginRequestRec q{3, 0, 3, 3, 2, t_(investor)};
        return host_.Publish("EQMARQRYQ", &q, sizeof q);
    }
    int32_t DerivMarginQuery(int32_t product, const char* investor) {
        rec::FnoMarginRequestRec q{8, 0, 9, product, t_(investor)};
        return host_.Publish("FOMRGNDQ", &q, sizeof q);
    }

    // The instruments of an investor's product family over all days: the session day's equity
    // trades are the equity family's live ones.
    std::set<int32_t> Instruments(const std::string& client, int32_t product) {
        std::set<int32_t> out;
        const int32_t today = books_.days.back();
        for (const auto& t : books_.trades) {
            if (t.client == client && t.product == product && t.instrument != nullptr &&
                (product != 2 || t.date != today)) {
                out.insert(t.instrument->token);
            }
        }
        if (product == 2) {
            for (const auto& d : road_.orders().TradesOfDay()) {
                if (d.client == client && d.product == 2) {
                    out.insert(std::stoi(d.unique));
                }
            }
        }
        return out;
    }
    // The equity positions of an investor: one per instrument and kind of position.
    std::set<std::pair<int32_t, int32_t>> EquityHoldings(const std::string& client) {
        std::set<std::pair<int32_t, int32_t>> out;
        const int32_t today = books_.days.back();
        for (const auto& t : books_.trades) {
            if (t.client == client && t.product == 2 && t.instrument != nullptr &&
                t.date != today) {
                out.insert({t.instrument->token, t.positionKind});
            }
        }
        for (const auto& d : road_.orders().TradesOfDay()) {
            if (d.client == client && d.product == 2) {
                out.insert({std::stoi(d.unique), d.positionKind});
            }
        }
        return out;
    }
    std::set<std::string> Underlyings(const std::string& client, int32_t product) const {
        std::set<std::string> out;
        for (const auto& t : books_.trades) {
            if (t.client == client && t.product == product && t.instrument != nullptr) {
                out.insert(t.instrument->symbol);
            }
        }
        return out;
    }
    // The instruments of an investor's open orders of the day in a product family, with their
    // underlyings: the margin details list them, held or not.
    std::map<int32_t, std::string> OpenOrders(const std::string& client, int32_t product) {
        std::map<int32_t, std::string> out;
        for (const auto& d : road_.orders().OrdersOfDay()) {
            if (d.client == client && d.product == product && d.instrument != nullptr &&
                (d.status == pelk::gen::kStatusPending ||
                 d.status == pelk::gen::kStatusPartiallyExecuted)) {
                out.emplace(d.instrument->token, d.instrument->symbol);
            }
        }
        return out;
    }
    // The body of the last request of a code.
    std::vector<uint8_t> LastBody(const char* code) {
        const auto last = road_.sim().LastRequest(code);
        const size_t at = std::min(kHeader, last.size());
        return {last.begin() + static_cast<std::ptrdiff_t>(at), last.end()};
    }
    static int Unpacked(pm::TPositionQueryRequest& q, const std::vector<uint8_t>& body) {
        int offset = 0;
        return q.Unpack(body, &offset);
    }

    OrderHost host_;
    OrderRoad road_;
    Texts t_;
    pelk::gen::InvestorBooks books_;
};

TEST_F(PositionsEndToEnd, EquityPositionsComePageByPageAndAnEmptyAnswerSaysNoRecords) {
    Set("set positions.pagesize 3");
    ASSERT_EQ(PositionQuery("EQPOSQRYQ", 2, "INV0001"), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndPositions});
    const auto rows = host_.bus().Rows("UIEQMARPOSQRY");
    const auto expected = EquityHoldings("INV0001");
    ASSERT_GT(expected.size(), 3u);
    std::set<std::pair<int32_t, int32_t>> keys;
    for (const auto& r : rows) {
        keys.insert({std::stoi(r.texts[0]), r.ints[1]});
        EXPECT_FALSE(r.texts[2].empty());  // the master's symbol
        // Net = brought forward + bought - sold.
        EXPECT_EQ(r.ints[6], r.ints[13] + r.ints[2] - r.ints[3]);
    }
    EXPECT_EQ(rows.size(), keys.size());  // every instrument and kind once over the pages
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(road_.sim().WaitRequests("EQPOSIRQ", (rows.size() + 2) / 3, 60000));
    // The last request resumes after the page before it and keeps the window's board.
    pm::TPositionQueryRequest q;
    const auto body = LastBody("EQPOSIRQ");
    ASSERT_EQ(Unpacked(q, body), 9);
    EXPECT_EQ(q.m_ProductType, 2);
    EXPECT_EQ(q.m_BoardID, 3);
    EXPECT_NE(q.m_LastMarketInstrumentNo, 0);
    EXPECT_EQ(host_.bus().Count("UINOREC"), 0u);

    // An investor without equity trades: no rows, "UINOREC" and the end.
    std::string idle;
    for (int i = 50; i > 0 && idle.empty(); --i) {
        char id[8];
        std::snprintf(id, sizeof id, "INV%04d", i);
        if (Instruments(id, 2).empty()) {
            idle = id;
        }
    }
    if (idle.empty()) {
        GTEST_SKIP() << "every investor trades equities";
    }
    ASSERT_EQ(PositionQuery("EQPOSQRYQ", 2, idle.c_str()), 0);
    ASSERT_TRUE(WaitEnds(2));
    EXPECT_EQ(host_.bus().Count("UINOREC"), 1u);
    EXPECT_EQ(host_.bus().Count("UIEQMARPOSQRY"), rows.size());
}

TEST_F(PositionsEndToEnd, DerivativePositionsCarryForwardSectionsAndAlwaysAskBoardZero) {
    Set("set positions.pagesize 4");
    ASSERT_EQ(PositionQuery("FOPOSQRYQ", 5, "INV0001", 3), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndPositions});
    const auto rows = host_.bus().Rows("UIFOMARPOSQRY");
    const auto expected = Instruments("INV0001", 5);
    ASSERT_FALSE(expected.empty());
    std::set<int32_t> keys;
    size_t carried = 0;
    for (const auto& r : rows) {
        keys.insert(std::stoi(r.texts[16]));
        EXPECT_EQ(r.ints[14], 5);  // the family of the symbol lookup
        if (r.ints[12] != 0) {
            ++carried;
            EXPECT_NE(r.texts[1], "0");  // the underlying's carry-forward value
            EXPECT_TRUE(r.ints[8] == 0 || r.ints[8] == 1);
        } else {
            EXPECT_EQ(r.texts[1], "0");
            EXPECT_EQ(r.ints[8], 'N');
        }
    }
    EXPECT_EQ(keys, expected);
    EXPECT_GT(carried, 0u);
    pm::TPositionQueryRequest q;
    ASSERT_EQ(Unpacked(q, LastBody("EQPOSIRQ")), 9);
    EXPECT_EQ(q.m_BoardID, 0);
    EXPECT_EQ(q.m_ProductType, 5);
}

TEST_F(PositionsEndToEnd, MarginDetailsGroupByUnderlyingAcrossPagesAndOneQueryRunsAtATime) {
    Set("set positions.pagesize 2");
    ASSERT_EQ(EquityMarginQuery("INV0001"), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndMarginDetail});
    const auto equity = host_.bus().Rows("UIEQMARDETP");
    // The instruments held, and those with only open orders of the day.
    auto instruments = Instruments("INV0001", 2);
    for (const auto& order : OpenOrders("INV0001", 2)) {
        instruments.insert(order.first);
    }
    size_t shorts = 0;
    std::set<std::string> margined;
    for (const auto& r : equity) {
        if (r.ints[1] == 3 && r.ints[8] > 0) {
            ++shorts;  // a short-sell row
        } else {
            margined.insert(r.texts[0]);
        }
    }
    EXPECT_EQ(margined.size(), instruments.size());
    EXPECT_EQ(equity.size(), instruments.size() + shorts);

    // Derivatives, held or with open orders only: however the pages cut them, each contract row
    // comes under a header of its own underlying, and each underlying is closed by one flag.
    ASSERT_EQ(DerivMarginQuery(5, "INV0001"), 0);
    ASSERT_TRUE(WaitEnds(2));
    auto underlyings = Underlyings("INV0001", 5);
    auto contracts = Instruments("INV0001", 5);
    for (const auto& order : OpenOrders("INV0001", 5)) {
        contracts.insert(order.first);
        underlyings.insert(order.second);
    }
    EXPECT_EQ(host_.bus().Count("UIFOCONSRSP"), contracts.size());
    EXPECT_EQ(host_.bus().Count("UIFOHDFLGRSP"), underlyings.size());
    const auto headers = host_.bus().Rows("UIFOCONHDRSP");
    const auto rows = host_.bus().Rows("UIFOCONSRSP");
    std::set<std::string> named;
    size_t header = 0;
    size_t row = 0;
    std::string under;
    for (const auto& m : host_.bus().Messages()) {
        if (m.topic == "UIFOCONHDRSP") {
            under = headers.at(header++).texts[0];
            named.insert(under);
        } else if (m.topic == "UIFOCONSRSP") {
            // The display symbol: the product, the underlying, the expiry, ...
            const std::string& symbol = rows.at(row++).texts[0];
            const size_t from = symbol.find('-') + 1;
            EXPECT_EQ(symbol.substr(from, symbol.find('-', from) - from), under) << symbol;
        }
    }
    EXPECT_EQ(named, underlyings);
    // Two rows a page: every page asked for once.
    const size_t sent = (equity.size() + 1) / 2 + (contracts.size() + 1) / 2;
    ASSERT_TRUE(road_.sim().WaitRequests("MRGNDQ", sent, 60000));
    EXPECT_EQ(road_.sim().RequestCount("MRGNDQ"), sent);

    // An unanswered query holds the slot: a second one is refused and ends at once.
    Set("set drop MRGNDQ on");
    ASSERT_EQ(EquityMarginQuery("INV0001"), 0);
    ASSERT_TRUE(road_.sim().WaitRequests("MRGNDQ", sent + 1, 60000));
    ASSERT_EQ(DerivMarginQuery(5, "INV0001"), 0);
    ASSERT_TRUE(WaitEnds(3));
    EXPECT_FALSE(road_.sim().WaitRequests("MRGNDQ", sent + 2, 300));
    // The link's release (a discarded request) frees the slot for the next query.
    Set("set drop MRGNDQ off");
    ASSERT_EQ(host_.Publish("ENBLREFSH", nullptr, 0), 0);
    ASSERT_EQ(DerivMarginQuery(1, "INV0001"), 0);
    ASSERT_TRUE(WaitEnds(4));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndMarginDetail);
}

TEST_F(PositionsEndToEnd, FailedAndRefusedAnswersEndTheQueries) {
    // A failed answer: ReplyRouter's "POSRESCON" and "MORRESCON" end the queries.
    Set("set positions.rc 5");
    ASSERT_EQ(PositionQuery("EQPOSQRYQ", 2, "INV0001"), 0);
    ASSERT_TRUE(WaitEnds(1));
    ASSERT_EQ(EquityMarginQuery("INV0001"), 0);
    ASSERT_TRUE(WaitEnds(2));
    // The margin slot is free again.
    ASSERT_EQ(DerivMarginQuery(5, "INV0001"), 0);
    ASSERT_TRUE(WaitEnds(3));
    Set("set positions.rc 0");
    EXPECT_EQ(QueryEnds(host_),
              (std::vector<int32_t>{rec::kQueryEndPositions, rec::kQueryEndMarginDetail,
                                    rec::kQueryEndMarginDetail}));
    EXPECT_EQ(host_.bus().Count("UIEQMARPOSQRY"), 0u);
    EXPECT_EQ(host_.bus().Count("UIEQMARDETP"), 0u);
    EXPECT_EQ(host_.bus().Count("UIFOCONSRSP"), 0u);

    // An investor the server does not know.
    ASSERT_EQ(PositionQuery("FOPOSQRYQ", 5, "NOSUCH01"), 0);
    ASSERT_TRUE(WaitEnds(4));
    EXPECT_EQ(host_.bus().Count("UIFOMARPOSQRY"), 0u);

    // An id over 12 characters is not sent at all.
    const size_t sent = 2;
    ASSERT_TRUE(road_.sim().WaitRequests("EQPOSIRQ", sent, 60000));
    ASSERT_EQ(PositionQuery("EQPOSQRYQ", 2, "INV0001INV0001"), 0);
    ASSERT_TRUE(WaitEnds(5));
    EXPECT_FALSE(road_.sim().WaitRequests("EQPOSIRQ", sent + 1, 300));

    // No answer: no end.
    Set("set drop EQPOSIRQ on");
    ASSERT_EQ(PositionQuery("EQPOSQRYQ", 2, "INV0001"), 0);
    EXPECT_TRUE(road_.sim().WaitRequests("EQPOSIRQ", sent + 1, 60000));
    EXPECT_FALSE(host_.bus().WaitFor("UIQURYEND", 6, 300ms));
}

// MarginLookup on the same reply topic as PositionMargins: each reads only its own answers.
TEST_F(PositionsEndToEnd, TheMarginLookupByTypeBesidePositionMargins) {
    Set("set positions.pagesize 3");
    rec::MarginLookupRequestRec sections{3, 0, 0, t_("INV0001")};
    ASSERT_EQ(host_.Publish("MRGNDQ", &sections, sizeof sections), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndFundOrders);
    EXPECT_GE(host_.bus().Count("UIEQMGINTRAP"), Instruments("INV0001", 2).size());

    rec::MarginLookupRequestRec consolidated{8, 0, 0, t_("INV0001")};
    ASSERT_EQ(host_.Publish("MRGNDQ", &consolidated, sizeof consolidated), 0);
    ASSERT_TRUE(WaitEnds(2));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndMarginDetail);
    EXPECT_EQ(host_.bus().Count("UIFOCONSRP"), Instruments("INV0001", 5).size());
    // PositionMargins had no query outstanding: none of its rows.
    EXPECT_EQ(host_.bus().Count("UIEQMARDETP"), 0u);
    EXPECT_EQ(host_.bus().Count("UIFOCONSRSP"), 0u);

    // And a margin-detail query meanwhile is PositionMargins' alone: the contracts held and
    // those of only open orders.
    ASSERT_EQ(DerivMarginQuery(5, "INV0001"), 0);
    ASSERT_TRUE(WaitEnds(3));
    auto contracts = Instruments("INV0001", 5);
    for (const auto& order : OpenOrders("INV0001", 5)) {
        contracts.insert(order.first);
    }
    EXPECT_EQ(host_.bus().Count("UIFOCONSRSP"), contracts.size());
    EXPECT_EQ(host_.bus().Count("UIFOCONSRP"), Instruments("INV0001", 5).size());
}

// An investor's session may ask after itself only.
class InvestorPositionsEndToEnd : public PositionsEndToEnd {
protected:
    InvestorPositionsEndToEnd() : PositionsEndToEnd("INV0001") {}
};

TEST_F(InvestorPositionsEndToEnd, AnotherInvestorsPositionsAreRefused) {
    ASSERT_EQ(PositionQuery("EQPOSQRYQ", 2, "INV0002"), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(host_.bus().Count("UIEQMARPOSQRY"), 0u);
    ASSERT_EQ(PositionQuery("EQPOSQRYQ", 2, "INV0001"), 0);
    ASSERT_TRUE(WaitEnds(2));
    EXPECT_EQ(host_.bus().Count("UIEQMARPOSQRY"), EquityHoldings("INV0001").size());
}

}  // namespace
