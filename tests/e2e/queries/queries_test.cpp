// The query components end to end: each window's query record goes through its component,
// RequestGate, LinkAdapter and LinkCore to pelksim; the pages come back through ReplyRouter and
// the component to the row records and the end of the query.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/exercise_messages.h"
#include "pelk/common/req_header.h"
#include "pelk/common/trade_query_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/orders.h"
#include "pelk/records/queries.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/eventually.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using namespace pelk::orders::testing;

constexpr std::pair<const char*, const char*> kComponents[] = {
    {"TradeLookup", "InitialiseTradeLookup"},
    {"OrderLookup", "InitialiseOrderLookup"},
    {"OrderTrail", "InitialiseOrderTrail"},
    {"ExerciseOrders", "InitialiseExerciseOrders"},
    {"ExerciseTrades", "InitialiseExerciseTrades"},
    {"ConversionLookup", "InitialiseConversionLookup"},
};

class QueriesEndToEnd : public ::testing::Test {
protected:
    explicit QueriesEndToEnd(std::string user = kDealer) : road_(host_, std::move(user)) {}

    void SetUp() override {
        host_.bus().RecordRows("UITRDQRYP", 12, 19);
        host_.bus().RecordRows("UIORDQRYP", 24, 14);
        host_.bus().RecordRows("UISPORDQRYP", 21, 14);
        host_.bus().RecordRows("UIORDHIS", 21, 9);
        host_.bus().RecordRows("UITRDLMIT", 4, 11);
        host_.bus().RecordRows("UICFTCP", 3, 1);
        host_.bus().RecordRows("UIEXORDQRYRP", 11, 7);
        host_.bus().RecordRows("UIEXTRDQRYRP", 7, 4);
        host_.bus().RecordRows("UICTDQRYP", 8, 5);
        host_.bus().Record("UIQURYEND");
        for (const auto& [library, start] : kComponents) {
            road_.AddComponent(library, start);
        }
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        books_ = pelk::sim::BookQueriesOf(road_.sim());
        ASSERT_NE(books_, nullptr);
        first_ = books_->Books().days.front();
        last_ = books_->Books().days.back();
    }

    void Set(const std::string& command) { ASSERT_EQ(road_.sim().Command(command), "ok"); }

    int32_t TradeQuery(const char* investor, int32_t start = 0, int32_t end = 0) {
        Texts t;
        rec::ExecutionQueryRec q{};
        q.Product = 2;
        q.StartDate = start == 0 ? first_ : start;
        q.EndDate = end == 0 ? last_ : end;
        q.Exchange = 0;
        q.CashMargin = 3;
        q.ResumeTime = t("0");
        q.Symbol = t("");
        q.InvestorId = t(investor);
        return host_.Publish("TRDQRYRQ", &q, sizeof q);
    }

    bool WaitEnds(size_t n) { return host_.bus().WaitFor("UIQURYEND", n); }

    OrderHost host_;
    OrderRoad road_;
    std::shared_ptr<pelk::sim::BookQueries> books_;
    int32_t first_ = 0;
    int32_t last_ = 0;
};

TEST_F(QueriesEndToEnd, ABusyInvestorsTradesComePageByPageFromTheLastTradesStamp) {
    Set("set query.pagesize 10");
    // Every exchange's trades of the investor; the query asks for NSE's.
    ASSERT_EQ(TradeQuery("INV0001"), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndTrades});
    const auto rows = host_.bus().Rows("UITRDQRYP");
    ASSERT_GT(rows.size(), 20u);
    std::set<std::string> ids;
    for (const auto& row : rows) {
        ids.insert(row.texts[4]);
    }
    EXPECT_EQ(ids.size(), rows.size());  // every trade once
    const size_t pages = (rows.size() + 9) / 10;
    // The simulator counts a request once its handler has answered it.
    EXPECT_TRUE(road_.sim().WaitRequests("TRDQRYRQ", pages, 60000));
    EXPECT_EQ(road_.sim().RequestCount("TRDQRYRQ"), pages);
    // The last request resumes after the last row of the page before it.
    pc::TTradeLookupRequest q;
    const auto last = road_.sim().LastRequest("TRDQRYRQ");
    int offset = 0;
    ASSERT_GT(q.Unpack(pc::ConstBytes(last).subspan(82), &offset), 0);
    const auto& key = rows[(pages - 1) * 10 - 1];
    EXPECT_EQ(q.m_Date, key.ints[7]);
    EXPECT_EQ(std::to_string(q.m_Time), key.texts[1]);
    for (const auto& row : rows) {
        EXPECT_EQ(row.texts[2], "INV0001");
        EXPECT_EQ(row.ints[0], 0);
    }
}

TEST_F(QueriesEndToEnd, EmptyFailedAndUnansweredTradeQueries) {
    // Nothing in a range before the books.
    ASSERT_EQ(TradeQuery("INV0001", 20000101, 20000105), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(host_.bus().Count("UITRDQRYP"), 0u);

    // A failed answer: ReplyRouter ends the query itself.
    Set("set query.rc 5");
    ASSERT_EQ(TradeQuery("INV0001"), 0);
    ASSERT_TRUE(WaitEnds(2));
    Set("set query.rc 0");
    EXPECT_EQ(host_.bus().Count("UITRDQRYP"), 0u);

    // An investor the server does not know is refused.
    ASSERT_EQ(TradeQuery("NOSUCH01"), 0);
    ASSERT_TRUE(WaitEnds(3));
    EXPECT_EQ(host_.bus().Count("UITRDQRYP"), 0u);

    // No answer at all: no end; the window's own timeout releases it.
    Set("set drop TRDQRYRQ on");
    ASSERT_EQ(TradeQuery("INV0001"), 0);
    EXPECT_TRUE(road_.sim().WaitRequests("TRDQRYRQ", 3, 60000));
    EXPECT_FALSE(host_.bus().WaitFor("UIQURYEND", 4, std::chrono::milliseconds(300)));
    EXPECT_EQ(host_.bus().Count("UITRDQRYP"), 0u);
}

TEST_F(QueriesEndToEnd, OrdersSpreadOrdersAndAnOrdersHistory) {
    Set("set query.pagesize 5");
    Texts t;
    rec::OrderBookQueryRec q{};
    q.Product = 2;
    q.StartDate = first_;
    q.EndDate = last_;
    q.QueryStatus = 3;
    q.CashMargin = 3;
    q.ResumeTime = t("0");
    q.InvestorId = t("INV0002");
    q.Symbol = t("");
    ASSERT_EQ(host_.Publish("ORBQRYRQ", &q, sizeof q), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndOrders);
    const auto orders = host_.bus().Rows("UIORDQRYP");
    ASSERT_GT(orders.size(), 10u);
    EXPECT_TRUE(road_.sim().WaitRequests("ORBQRYRQ", 3, 60000));

    rec::SpreadQueryRequestRec s{};
    s.Product = 5;
    s.InstrumentClass = 8;
    s.StartDate = first_;
    s.EndDate = last_;
    s.QueryStatus = 3;
    s.CashMargin = 3;
    s.InvestorId = t("INV0001");
    s.Reserved = t("");
    ASSERT_EQ(host_.Publish("SPORBQRYRQ", &s, sizeof s), 0);
    ASSERT_TRUE(WaitEnds(2));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndSpreadOrders);

    // The history of the first order: its events in order, ended with 23.
    const std::string orderNo = orders[0].texts[0];
    const std::string exchangeNo = orders[0].texts[1];
    rec::HistoryRequestRec h{2, t(orderNo), t(exchangeNo), t("INV0002")};
    ASSERT_EQ(host_.Publish("ORDHISRQ", &h, sizeof h), 0);
    ASSERT_TRUE(WaitEnds(3));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndOrderHistory);
    const auto events = host_.bus().Rows("UIORDHIS");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].ints[13], 0);  // "EN" first
    for (const auto& e : events) {
        EXPECT_EQ(e.texts[0], orderNo);
    }
}

// An order of the session: its history tells each modification with the quantity and price it
// set, then the trade and the cancellation, in order, across pages resumed after each stamp.
TEST_F(QueriesEndToEnd, AnOrdersHistoryTellsEachModificationAsAnEventOfItsOwn) {
    const auto orders = pelk::sim::EquityOrdersOf(road_.sim());
    ASSERT_NE(orders, nullptr);
    orders->SetFill(pelk::sim::FillMode::None);
    const pelk::gen::Instrument& nse = host_.Pick(pelk::gen::Segment::NseEquity, 3);
    const int32_t tick = nse.tickSize1e4;
    const int32_t price = nse.basePrice1e4 - 4 * tick;
    Texts t;
    rec::OrderAddRec add{};
    add.Quantity = 10;
    add.SegmentNo = 2;
    add.InstrumentKind = 8;
    add.Price = price;
    add.OrderType = 1;
    add.Settlement = 1;
    add.PriceConfirmed = 1;
    add.InvestorId = t("INV0001");
    add.Symbol = t(OrderHost::WindowSymbol(nse));
    add.SettlorOrClass = t("CLASS");
    add.ShortSellRef = t("SETT1");
    ASSERT_EQ(host_.Publish("EQORADRQ", &add, sizeof add), 0);
    pelk::sim::DayOrderRecord placed;
    const auto sessionOrder = [&](const std::function<bool(const pelk::sim::DayOrderRecord&)>& is) {
        return pelk::testing::Eventually([&] {
            for (const pelk::sim::DayOrderRecord& r : orders->OrdersOfDay()) {
                if (!r.events.empty() && r.client == "INV0001" && is(r)) {
                    placed = r;
                    return true;
                }
            }
            return false;
        });
    };
    ASSERT_TRUE(sessionOrder([](const auto&) { return true; }));
    const auto modify = [&](int32_t quantity, int32_t to) {
        rec::OrderModifyRec m{};
        m.Settlement = 1;
        m.OrderType = 1;
        m.Price = to;
        m.Quantity = quantity;
        m.PendingQty = quantity;
        m.PriceConfirmed = 1;
        m.OrderTimestamp = t("0");
        m.ReferenceId = t("SETT1");
        m.OrderRef = t(placed.orderNo);
        m.InvestorId = t("INV0001");
        m.Symbol = t(OrderHost::WindowSymbol(nse));
        ASSERT_EQ(host_.Publish("EQORMORQ", &m, sizeof m), 0);
        ASSERT_TRUE(sessionOrder([&](const auto& r) { return r.quantity == quantity; }));
    };
    modify(20, price - tick);
    orders->SetFill(pelk::sim::FillMode::Partial);
    modify(30, price - 2 * tick);
    ASSERT_TRUE(sessionOrder([](const auto& r) { return r.executed > 0; }));
    const int32_t traded = placed.executed;
    rec::OrderCancelRec c{0, 2, 0, t("INV0001"), t(placed.orderNo), t("0")};
    ASSERT_EQ(host_.Publish("EQORCARQ", &c, sizeof c), 0);
    ASSERT_TRUE(sessionOrder([](const auto& r) { return r.status == 3; }));

    Set("set query.pagesize 2");
    rec::HistoryRequestRec h{2, t(placed.orderNo), t(placed.exchangeOrderNo), t("INV0001")};
    ASSERT_EQ(host_.Publish("ORDHISRQ", &h, sizeof h), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndOrderHistory);
    // pelksim may count the last request after its answer has ended the query.
    EXPECT_TRUE(road_.sim().WaitRequests("ORDHISRQ", 3, 2000));
    EXPECT_EQ(road_.sim().RequestCount("ORDHISRQ"), 3u);
    struct Event {
        int32_t event, quantity, price, executed;
    };
    std::vector<Event> events;
    for (const auto& row : host_.bus().Rows("UIORDHIS")) {
        EXPECT_EQ(row.texts[0], placed.orderNo);
        events.push_back({row.ints[13], row.ints[7], row.ints[4], row.ints[9]});
    }
    // EN, MQ, MQ, TE, CA in the order-event table.
    const std::vector<Event> expected{{0, 10, price, 0},
                                      {1, 20, price - tick, 0},
                                      {1, 30, price - 2 * tick, 0},
                                      {10, 30, price - 2 * tick, traded},
                                      {6, 30, price - 2 * tick, traded}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(events[n].event, expected[n].event) << n;
        EXPECT_EQ(events[n].quantity, expected[n].quantity) << n;
        EXPECT_EQ(events[n].price, expected[n].price) << n;
        EXPECT_EQ(events[n].executed, expected[n].executed) << n;
    }
}

TEST_F(QueriesEndToEnd, TraderLimitsAndCircuitPricesHaveNoEnd) {
    Texts t;
    rec::TraderLimitQueryRec l{t(" ")};
    ASSERT_EQ(host_.Publish("UITRDLMTREQ", &l, sizeof l), 0);
    ASSERT_TRUE(host_.bus().WaitFor("UITRDLMIT", 3));

    Set("set query.pagesize 40");
    rec::CircuitQueryRec c{2, 0, 0};
    ASSERT_EQ(host_.Publish("UICIRSYMQ", &c, sizeof c), 0);
    ASSERT_TRUE(road_.sim().WaitRequests("CFTPRICQ", 2, 60000));
    EXPECT_TRUE(host_.bus().WaitFor("UICFTCP", 41));
    EXPECT_TRUE(QueryEnds(host_).empty());
}

TEST_F(QueriesEndToEnd, ExercisesAssignmentsAndConversions) {
    Texts t;
    rec::ExerciseQueryRec e{5, 8, first_, last_, 0, 0, t("0"), t("INV0001")};
    ASSERT_EQ(host_.Publish("EXRQRYRQ", &e, sizeof e), 0);
    ASSERT_TRUE(WaitEnds(1));
    ASSERT_EQ(host_.Publish("EXRASQRQ", &e, sizeof e), 0);
    ASSERT_TRUE(WaitEnds(2));
    EXPECT_EQ(QueryEnds(host_),
              (std::vector<int32_t>{rec::kQueryEndExercises, rec::kQueryEndExercises}));
    EXPECT_TRUE(road_.sim().WaitRequests("EXRQRYRQ", 1, 60000));
    EXPECT_EQ(road_.sim().RequestCount("EXRQRYRQ"), 1u);

    Set("set query.pagesize 2");
    rec::ConversionQueryRec q{2, 0, 0, first_, last_, 0, t("0"), t(""), t("INV0001")};
    ASSERT_EQ(host_.Publish("CTODQRYQ", &q, sizeof q), 0);
    ASSERT_TRUE(WaitEnds(3));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndConversions);
    const auto rows = host_.bus().Rows("UICTDQRYP");
    ASSERT_GT(rows.size(), 2u);
    EXPECT_TRUE(road_.sim().WaitRequests("CTODQRYQ", (rows.size() + 1) / 2, 60000));
    EXPECT_EQ(road_.sim().RequestCount("CTODQRYQ"), (rows.size() + 1) / 2);
}

TEST_F(QueriesEndToEnd, AnExerciseTheExerciseFamilyTookJoinsTheInvestorsBook) {
    const size_t before = books_->Books().exercises.size();
    ASSERT_GT(before, 0u);
    pc::TExerciseDesk m;
    m.SetExrAction(0);
    m.SetCIFCode(8);
    m.SetClientAppType(1);
    m.SetClientID("INV0002");
    m.SetExDestination(0);
    m.SetExrDontExrQty(1);
    m.SetExrType(0);
    m.SetProduct(5);
    const auto books = books_->Books();
    m.SetSymbol(std::to_string(books.exercises.front().option->token));
    std::vector<uint8_t> block(4 + 1024);
    const int n = pc::PackTransportBlock(block, "EXRTXNRQ", "INV0002", m);
    ASSERT_GT(n, 0);
    host_.bus().Record("EXRTXNRP");
    ASSERT_EQ(host_.Publish("PELKRETQ", block.data(), n), 0);
    ASSERT_TRUE(road_.sim().WaitRequests("EXRTXNRQ", 1, 60000));
    ASSERT_TRUE(host_.bus().WaitFor("EXRTXNRP", 1));
    EXPECT_EQ(books_->Books().exercises.size(), before + 1);
    EXPECT_EQ(books_->Books().exercises.back().client, "INV0002");
}

// An investor's session may ask after itself only.
class InvestorSessionEndToEnd : public QueriesEndToEnd {
protected:
    InvestorSessionEndToEnd() : QueriesEndToEnd("INV0001") {}
};

TEST_F(InvestorSessionEndToEnd, AnotherInvestorsTradesAreRefused) {
    ASSERT_EQ(TradeQuery("INV0002"), 0);
    ASSERT_TRUE(WaitEnds(1));
    EXPECT_EQ(host_.bus().Count("UITRDQRYP"), 0u);
    ASSERT_EQ(TradeQuery("INV0001"), 0);
    ASSERT_TRUE(WaitEnds(2));
    EXPECT_GT(host_.bus().Count("UITRDQRYP"), 20u);
}

}  // namespace
