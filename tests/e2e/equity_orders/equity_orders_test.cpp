// The equity order road end to end: the windows' records go through StockOrders, RequestGate,
// LinkAdapter and LinkCore to pelksim; its answers come back through ReplyRouter and
// NoticeRouter to the caches and the message window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/convert_delivery.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/message.h"
#include "pelk/common/trade_book.h"
#include "pelk/dispatcher/client.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/platform/safearray.h"
#include "pelk/records/caches.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/eventually.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::Line;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;
using pelk::sim::FillMode;
using pelk::sim::OrderAnswer;

// SetUp hands these names to the host's bus for recording before the order road starts. The counts
// and records the tests read back through Count, WaitCount and Received come from topics in this
// list, so a test that watches a new topic needs it added here first.
constexpr const char* kTopics[] = {"ORDADDCHE",  "ORDACPCHE",  "ORDCANCACHE", "ORDREJCHE",
                                   "ORDCHEOW",   "ORDTRDNOTF", "CTODCONF",    "CTODTRD",
                                   "UIBULKDLRQ", "UIORDVOIL",  "RESMSG"};

using pelk::testing::Eventually;

// The tests use absolute counts and indexes, such as two ORDADDCHE records or OrderNo(0). That
// works because gtest builds a new fixture, with its own host and order road, for each test.
class EquityOrdersEndToEnd : public ::testing::Test {
protected:
    // Recording begins before Start, so nothing published during the start is missed. A failed
    // ASSERT here makes gtest skip the test body, so the tests use sim_ and orders_ without
    // checking them for null.
    void SetUp() override {
        for (const char* topic : kTopics) {
            host_.bus().Record(topic);
        }
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        sim_ = &road_.sim();
        orders_ = &road_.orders();
    }

    // Builds a day order to buy. Side and FillType keep the zero of the initialiser, and a test
    // that sells sets Side to 1 afterwards. Order type 1 is a limit order, 0 a market order and 3
    // a stop order that also needs a trigger. Prices are in 1/10000. The text fields come from t,
    // so the caller keeps that Texts in scope while it uses the record.
    rec::OrderAddRec Add(Texts& t, const pelk::gen::Instrument& i, int32_t exchange,
                         int32_t quantity, int32_t price, int32_t orderType = 1,
                         int32_t trigger = 0) {
        rec::OrderAddRec r{};
        r.Quantity = quantity;
        r.SegmentNo = 2;
        r.InstrumentKind = 8;
        r.Price = price;
        r.TriggerPrice = trigger;
        r.OrderType = orderType;
        r.Exchange = exchange;
        r.Settlement = 1;
        // With 1 the request carries price protection 'N', and the simulator's price band answer
        // turns the order back. AddErrorPaths sends the same record again with 0 to get it
        // accepted.
        r.PriceConfirmed = 1;
        r.ValidityDate = 20240130;
        r.InvestorId = t("INV0003");
        r.Symbol = t(OrderHost::WindowSymbol(i));
        // This text leaves as the request's Settid and the next one as its Referenceid. Their
        // values differ, so the byte comparison in the first test would show the two swapped.
        r.SettlorOrClass = t("CLASS");
        r.ShortSellRef = t("SETT1");
        return r;
    }
    void Publish(const char* topic, const void* r, int32_t length) {
        host_.Publish(topic, r, length);
    }
    size_t Count(const char* topic) { return host_.bus().Count(topic); }
    // Waits for at least n records counted from the start of the test, not for n new ones. A later
    // step therefore waits for the running total, and a test that must rule out extra records
    // compares Count itself afterwards.
    bool WaitCount(const char* topic, size_t n) {
        return Eventually([&] { return Count(topic) >= n; });
    }
    // Counts message lines since the last ClearLines. Like WaitCount it accepts more than n, so an
    // exact number of lines needs a separate check.
    bool WaitLines(size_t n) {
        return Eventually([&] { return host_.Lines().size() >= n; });
    }
    // The order number of the n-th add record seen.
    std::string OrderNo(size_t n) {
        // An accepted add leaves two ORDADDCHE records, the answer and the exchange's
        // confirmation, both with the same order number. The n-th order sent is therefore found at
        // index 2n, as in OrderNo(0), OrderNo(2) and OrderNo(4). A stop order adds a third record
        // when it triggers and shifts the later ones by one.
        const auto all = host_.bus().Received("ORDADDCHE");
        // Too few records give an empty string instead of a read past the end, so a test that asks
        // too early fails on its comparison.
        if (all.size() <= n) {
            return {};
        }
        rec::OrderAddCacheRec r{};
        // The bus keeps records as plain bytes, so they are copied into a typed record rather than
        // read in place. The same is done wherever a test looks into a recorded topic.
        std::memcpy(&r, all[n].data(), sizeof r);
        return r.m_PelkOrderID;
    }
    template <typename Message>
    Message Received(const char* code) const {
        // LastRequest returns the newest message with this code, header included, so unpacking
        // starts hdr::kSize bytes in. Call it after waiting for the request or for its answer, or
        // it may show an earlier request.
        const auto message = sim_->LastRequest(code);
        Message m;
        int offset = 0;
        EXPECT_GT(message.size(), pelk::sim::hdr::kSize);
        m.Unpack(pc::ConstBytes(message).subspan(pelk::sim::hdr::kSize), &offset);
        return m;
    }
    std::string Price(int32_t value) const {
        char text[32];
        // Formats a price the way the message lines show it: 1234500 becomes "123.45". The minimum
        // width of 4 adds no blanks to a price of zero or more, as even 5000 gives the four
        // characters of "0.50".
        std::snprintf(text, sizeof text, "%4.2lf", static_cast<double>(value) / 10000.0);
        return text;
    }

    // Must stay declared before road_, which is built on it. Members are destroyed in reverse
    // order, so the road goes down while the host still exists.
    OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    // Both pointers are borrowed from road_ in SetUp and are not freed here.
    pelk::sim::Simulator* sim_ = nullptr;
    pelk::sim::EquityOrders* orders_ = nullptr;
};

TEST_F(EquityOrdersEndToEnd, AnAddGoesOutByteExactAndComesBackAsRecordsTradesAndLines) {
    const auto& rix = host_.Pick(Segment::RixEquity, 0);
    const int32_t price = rix.basePrice1e4 + rix.tickSize1e4;
    orders_->SetFill(FillMode::Full);
    Texts t;
    const rec::OrderAddRec r = Add(t, rix, 7, 25, price);
    Publish("EQORADRQ", &r, sizeof r);
    // The publish does not wait for the simulator, so the request has to be seen there before its
    // body can be read.
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 1, 60000));

    // The request as StockOrders must have packed it, field for field and byte for byte.
    const std::vector<uint8_t> body = sim_->LastRequestBody("EQORADRQ");
    ASSERT_FALSE(body.empty());
    pc::TEquityOrderAddRequest expected;
    expected.SetClOrdID("Test");
    expected.SetClientID("INV0003");
    expected.SetLegNo(0);
    expected.SetOrderLegNumber(0);
    // The record carried the window's form of the symbol, while the request must carry the unique
    // name. This field shows that the translation took place on the way.
    expected.SetSymbol(host_.Unique(rix));
    expected.SetProduct(2);
    expected.SetCIFCode(0);
    expected.SetExDestination(7);
    expected.SetCashMargin(1);
    expected.SetOrderType(1);
    expected.SetOrderVerb(0);
    expected.SetPrice(price);
    expected.SetStopPx(0);
    expected.SetMktPercentage(0);
    expected.SetOrderQty(25);
    expected.SetMaxFloor(0);
    expected.SetMinQty(0);
    expected.SetCapacity(1);
    expected.SetTimeInForce(0);
    expected.SetExpiryDate(20240130);
    expected.SetClientAppType(1);
    expected.SetPriceProtect('N');
    expected.SetDate(pelk::orders::testing::kSessionDate);
    // The send time cannot be known beforehand, so it is taken from the request itself. Its place
    // and encoding are still compared with the rest of the bytes, but its value is not tested. The
    // date is the fixed session date and is tested.
    expected.SetTime(Received<pc::TEquityOrderAddRequest>("EQORADRQ").m_Time);
    expected.SetSettid("CLASS");
    expected.SetReferenceid("SETT1");
    std::vector<uint8_t> packed(1024);
    // Pack returns the number of bytes it wrote, and the buffer is cut to that length. The vector
    // comparison below then fails on a missing or surplus byte as well as on a wrong one.
    packed.resize(static_cast<size_t>(expected.Pack(packed)));
    EXPECT_EQ(body, packed);

    // The response, the exchange's confirmation and the trade.
    ASSERT_TRUE(WaitCount("ORDADDCHE", 2));
    ASSERT_TRUE(WaitCount("ORDTRDNOTF", 1));
    // Five lines are due: one for the request, then two each for the confirmation and the trade.
    // The doubled lines have the same text, first with kind 4 and then with kind 0.
    ASSERT_TRUE(WaitLines(5));
    const std::string orderNo = OrderNo(0);
    const std::string symbol = host_.scrip().GetAllExchSymbol(host_.Unique(rix));
    const auto lines = host_.Lines();
    EXPECT_EQ(lines[0].kind, 4);
    EXPECT_EQ(lines[0].text, "    Pelk :  EQUITY LIMIT Order Requested - PELKOrderNo- " + orderNo +
                                 " INTRADAY " + symbol + " RIX BUY 25 @ " + Price(price) +
                                 "  (DAY) for Client INV0003");
    // A search backwards from position 0 can match nowhere but at the start, so this is a prefix
    // test. The line goes on with a time and an exchange number the test cannot predict, hence the
    // checks on fragments instead of the whole text.
    EXPECT_EQ(lines[1].text.rfind("    Exch :  Time [", 0), 0u) << lines[1].text;
    EXPECT_NE(lines[1].text.find(" EQUITY LIMIT Order Confirmed - RIX ExchOrderNo-"),
              std::string::npos)
        << lines[1].text;
    EXPECT_EQ(lines[2].text, lines[1].text);
    EXPECT_EQ(lines[2].kind, 0);
    EXPECT_NE(lines[3].text.find("EQUITY TRADE :  BOUGHT  against  ExchOrderNo- "),
              std::string::npos)
        << lines[3].text;
    EXPECT_NE(lines[3].text.find(" 25 OUT OF 25 at Rs." + Price(price) +
                                 " For Client INV0003, Exchange Trade No :"),
              std::string::npos)
        << lines[3].text;

    // The trade reached the trade book, the conversion store and the order cache.
    ASSERT_TRUE(WaitCount("CTODTRD", 1));
    // Status 2 is a fully executed order. Elsewhere in these tests 0 is an order resting
    // untouched, 1 one that is partly filled and 3 a cancelled one.
    EXPECT_EQ(orders_->OrderStatus(orderNo), 2);
    // The function is looked up by module and name, so the signature written here has to match the
    // real one; the compiler cannot check it. A time above zero shows that the order book holds
    // this order.
    auto* orderTime = host_.Bind<int32_t(const char*)>("StockOrderBook", "GetOrderTime");
    ASSERT_NE(orderTime, nullptr);
    EXPECT_GT(orderTime(orderNo.c_str()), 0);
}

// The generated masters put these markets' equities on the normal board, so each trade shows
// its confirmation line.
TEST_F(EquityOrdersEndToEnd, ATradeOnEachNormalBoardMarketShowsItsTradeLine) {
    // Segment and exchange code belong together: the segment picks the instrument and the code
    // goes into the record. VEY expects its prices with "Tk." where the other two show "Rs.".
    const struct {
        Segment segment;
        size_t pick;
        int32_t exchange;
        const char* name;
        const char* currency;
    } markets[] = {
        {Segment::NseEquity, 8, 0, "NSE", "Rs."},
        {Segment::RixEquity, 3, 7, "RIX", "Rs."},
        {Segment::VeyEquity, 0, 8, "VEY", "Tk."},
    };
    orders_->SetFill(FillMode::Full);
    // Notices add up over the whole test, so the loop waits for one, then two, then three of them.
    // The lines are cleared for each market instead.
    size_t trades = 0;
    for (const auto& m : markets) {
        const auto& instrument = host_.Pick(m.segment, m.pick);
        const std::string unique = host_.Unique(instrument);
        // The confirmation line is expected for the normal board. If the masters put an instrument
        // elsewhere, the test stops here with the market's name and not later on a missing line.
        ASSERT_EQ(host_.scrip().GetBoardType(unique), "NR") << m.name;
        host_.ClearLines();
        const int32_t price = instrument.basePrice1e4 + instrument.tickSize1e4;
        Texts t;
        const rec::OrderAddRec r = Add(t, instrument, m.exchange, 10, price);
        Publish("EQORADRQ", &r, sizeof r);
        ASSERT_TRUE(WaitCount("ORDTRDNOTF", ++trades)) << m.name;
        // The request and its confirmation put lines in the window too, so the trade lines are
        // picked out by their text and not by position.
        const auto tradeLines = [&] {
            std::vector<Line> found;
            for (const Line& l : host_.Lines()) {
                if (l.text.find(" TRADE :  ") != std::string::npos) {
                    found.push_back(l);
                }
            }
            return found;
        };
        // The notice on the bus and the lines in the window are separate results of one trade.
        // Having counted the notice does not mean both lines are there yet, so they are waited for
        // on their own.
        ASSERT_TRUE(Eventually([&] { return tradeLines().size() >= 2; })) << m.name;
        const auto lines = tradeLines();
        EXPECT_EQ(lines[0].kind, 4);
        EXPECT_EQ(lines[1].kind, 0);
        EXPECT_EQ(lines[0].text, lines[1].text);
        const std::string symbol = host_.scrip().GetAllExchSymbol(unique);
        EXPECT_EQ(lines[0].text.rfind("    Exch : Exchange Time [", 0), 0u) << lines[0].text;
        EXPECT_NE(lines[0].text.find("EQUITY TRADE :  BOUGHT  against  ExchOrderNo- "),
                  std::string::npos)
            << lines[0].text;
        EXPECT_NE(lines[0].text.find(" " + symbol + "/" + m.name + " 10 OUT OF 10 at " +
                                     m.currency + Price(price) + " For Client INV0003"),
                  std::string::npos)
            << lines[0].text;
    }
}

TEST_F(EquityOrdersEndToEnd, AddErrorPaths) {
    const auto& nse = host_.Pick(Segment::NseEquity, 2);
    const int32_t price = nse.basePrice1e4;
    // Nothing may fill here, since trade lines would upset the exact line counts below.
    orders_->SetFill(FillMode::None);
    struct Case {
        OrderAnswer answer;
        int32_t code;
        const char* text;
        // Gives both the number of lines expected and the kind of each. A refusal by the system
        // leaves one line, the rejection itself. A refusal by the exchange leaves the request line
        // first and then the rejection twice, with kinds 4 and 0.
        std::vector<int32_t> kinds;
        std::string reason;
        int32_t offTick = 0;  // added to the price, in 1/10000
        int32_t fillType = 0;
    };
    // Code 27 has a text of its own that is shown when the answer brings none. Code 4711 has not,
    // so an empty text ends in "Unkown Error", spelled as the window shows it, and a text sent
    // along is shown as it is. The off-tick case adds 300, which is 0.03, and needs an instrument
    // whose tick does not divide it.
    const Case cases[] = {
        {OrderAnswer::RejectByExchange, 27, "", {4, 4, 0}, "Order rejected by the exchange"},
        {OrderAnswer::RejectBySystem, 4711, "", {4}, "Unkown Error"},
        {OrderAnswer::RejectBySystem, 4711, "Lot size mismatch", {4}, "Lot size mismatch"},
        // A price between two ticks is the exchange's to refuse, like any order it takes.
        {OrderAnswer::Accept, 0, "", {4, 4, 0}, "Price is not a multiple of the tick size", 300},
        // So is a fill type with no code (an index past the table).
        {OrderAnswer::Accept, 0, "", {4, 4, 0}, "Invalid time in force", 0, 13},
    };
    for (const Case& c : cases) {
        host_.ClearLines();
        // Answer and rejection are set anew for each case, so the Accept cases do not inherit the
        // code and text of the rejections before them.
        orders_->SetAnswer(c.answer);
        orders_->SetRejection(c.code, c.text);
        Texts t;
        rec::OrderAddRec r = Add(t, nse, 0, 10, price + c.offTick);
        r.FillType = c.fillType;
        Publish("EQORADRQ", &r, sizeof r);
        ASSERT_TRUE(WaitLines(c.kinds.size())) << c.reason;
        // WaitLines returns as soon as enough lines are there. The pause gives a surplus line time
        // to appear, so that the exact comparison after it can catch one.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto lines = host_.Lines();
        ASSERT_EQ(lines.size(), c.kinds.size()) << c.reason;
        const std::string& last = lines.back().text;
        EXPECT_NE(last.find("Order Rejected [ Rejected Reason: " + c.reason + " ]"),
                  std::string::npos)
            << last;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].kind, c.kinds[i]) << c.reason;
        }
    }

    // Outside the price band: response -100 and nothing for the caches; confirmed, accepted.
    orders_->SetAnswer(OrderAnswer::PriceBand);
    host_.ClearLines();
    // The cases above have left ORDADDCHE records behind, so the band check compares with the
    // count at this point and not with zero.
    const size_t adds = Count("ORDADDCHE");
    Texts t;
    rec::OrderAddRec r = Add(t, nse, 0, 10, price);
    Publish("EQORADRQ", &r, sizeof r);
    ASSERT_TRUE(WaitCount("UIORDVOIL", 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Count("ORDADDCHE"), adds);
    EXPECT_TRUE(host_.Lines().empty());
    // The simulator still answers with the price band, so the confirmation flag is the one thing
    // that differs between the refused order and the accepted one. The two new records are the
    // usual answer and confirmation.
    r.PriceConfirmed = 0;
    Publish("EQORADRQ", &r, sizeof r);
    EXPECT_TRUE(WaitCount("ORDADDCHE", adds + 2));
}

TEST_F(EquityOrdersEndToEnd, ModifyAndCancelWithTheirRejections) {
    const auto& nse = host_.Pick(Segment::NseEquity, 3);
    orders_->SetFill(FillMode::None);
    Texts t;
    const rec::OrderAddRec add = Add(t, nse, 0, 10, nse.basePrice1e4);
    Publish("EQORADRQ", &add, sizeof add);
    // The order must be confirmed before it is modified. The number read from its first record is
    // the one the later requests refer to.
    ASSERT_TRUE(WaitCount("ORDADDCHE", 2));
    const std::string orderNo = OrderNo(0);

    // Takes the order number as an argument so that it can also aim at an order that does not
    // exist. offTick is in 1/10000, like the price. The pending quantity equals the full one
    // because nothing of this order has been filled.
    const auto modify = [&](const std::string& number, int32_t quantity, int32_t offTick = 0) {
        rec::OrderModifyRec m{};
        m.Settlement = 1;
        m.OrderType = 1;
        m.Price = nse.basePrice1e4 + offTick;
        m.Quantity = quantity;
        m.PendingQty = quantity;
        m.Exchange = 0;
        m.PriceConfirmed = 1;
        m.OrderTimestamp = t("0");
        m.ReferenceId = t("SETT1");
        m.OrderRef = t(number);
        m.InvestorId = t("INV0003");
        m.Symbol = t(OrderHost::WindowSymbol(nse));
        Publish("EQORMORQ", &m, sizeof m);
    };
    const auto cancel = [&](const std::string& number) {
        // The record is filled by position, so the values follow the order of its declaration; a
        // field added or moved there changes what is sent here.
        rec::OrderCancelRec c{20240115, 2, 0, t("INV0003"), t(number), t("093000000")};
        Publish("EQORCARQ", &c, sizeof c);
    };
    // The lines are not cleared in this test, so the search covers everything shown since its
    // start. The rejections below give different reasons, which keeps a later check from being met
    // by an earlier line.
    const auto lineWith = [&](const std::string& text) {
        return Eventually([&] {
            for (const Line& l : host_.Lines()) {
                if (l.text.find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        });
    };

    modify(orderNo, 20);
    ASSERT_TRUE(WaitCount("ORDACPCHE", 2));
    EXPECT_TRUE(lineWith("Order Modification Requested - "));
    EXPECT_TRUE(lineWith("Order Modification Confirmed - "));
    EXPECT_EQ(Received<pc::TEquityOrderModRequest>("EQORMORQ").GetPelkOrderID(), orderNo);

    // An unknown number is refused before the exchange is involved: the line begins with "Pelk",
    // not "Exch", and its exchange order number is empty.
    modify("1999999999", 20);
    ASSERT_TRUE(WaitCount("ORDREJCHE", 1));
    EXPECT_TRUE(
        lineWith("    Pelk :  Order Modification Rejected [ Rejected Reason: Order not "
                 "found ]  ExchOrderNo-  & PELKOrderNo- 1999999999"));

    orders_->SetModifyCancelRejectedByExchange(true);
    orders_->SetRejection(27, "");
    modify(orderNo, 30);
    ASSERT_TRUE(WaitCount("ORDREJCHE", 2));
    EXPECT_TRUE(
        lineWith("    Exch :  Order Modification Rejected [ Rejected Reason: Order "
                 "rejected by the exchange ]"));
    // Has to be switched off again, as the simulator would otherwise go on refusing the
    // modification and cancel that follow, for the wrong reason.
    orders_->SetModifyCancelRejectedByExchange(false);

    // A new price between two ticks: the exchange refuses it and the order rests as it was.
    const int32_t resting = orders_->OrderStatus(orderNo);
    modify(orderNo, 30, 300);
    ASSERT_TRUE(WaitCount("ORDREJCHE", 3));
    EXPECT_TRUE(
        lineWith("    Exch :  Order Modification Rejected [ Rejected Reason: Price is not a "
                 "multiple of the tick size ]"));
    EXPECT_EQ(orders_->OrderStatus(orderNo), resting);

    cancel(orderNo);
    ASSERT_TRUE(WaitCount("ORDCANCACHE", 2));
    EXPECT_TRUE(lineWith("Cancellation Requested - "));
    EXPECT_TRUE(lineWith("Order Cancellation Confirmed - "));
    EXPECT_EQ(orders_->OrderStatus(orderNo), 3);
    // The same cancel a second time. The order is already in status 3, so a fourth rejection
    // record arrives.
    cancel(orderNo);
    ASSERT_TRUE(WaitCount("ORDREJCHE", 4));
    EXPECT_TRUE(lineWith("Order Cancel Rejected [ Rejected Reason: Order already cancelled ]"));
}

TEST_F(EquityOrdersEndToEnd, BulkDeleteCancelsTheSegmentsOpenOrdersAndChainsTheSegments) {
    const auto& nse = host_.Pick(Segment::NseEquity, 4);
    orders_->SetFill(FillMode::None);
    Texts t;
    for (int i = 0; i < 2; ++i) {
        const rec::OrderAddRec add = Add(t, nse, 0, 10 + i, nse.basePrice1e4);
        Publish("EQORADRQ", &add, sizeof add);
    }
    // Two orders with two records each. The checks below take the numbers at index 0 and 2, the
    // first record of each pair.
    ASSERT_TRUE(WaitCount("ORDADDCHE", 4));
    rec::BulkDeleteRec bulk{0, 1, 3, 2, 0, 5, t("INV0003"), nullptr};
    Publish("BULKDLRQ", &bulk, sizeof bulk);
    ASSERT_TRUE(WaitCount("ORDCANCACHE", 2));
    ASSERT_TRUE(WaitCount("UIBULKDLRQ", 1));
    EXPECT_EQ(orders_->OrderStatus(OrderNo(0)), 3);
    EXPECT_EQ(orders_->OrderStatus(OrderNo(2)), 3);

    // All segments: one request after each answer, equity, F&O, currency and commodity.
    bulk.ProductIndex = 6;
    Publish("BULKDLRQ", &bulk, sizeof bulk);
    // The totals include the single-segment request made before: one from there and four from the
    // chain make five, for the requests as well as for the answers.
    ASSERT_TRUE(sim_->WaitRequests("BULKDLRQ", 5, 60000));
    ASSERT_TRUE(WaitCount("UIBULKDLRQ", 5));
}

TEST_F(EquityOrdersEndToEnd, ConvertToDeliveryConfirmedAndRejected) {
    const auto& nse = host_.Pick(Segment::NseEquity, 5);
    const std::string unique = host_.Unique(nse);
    orders_->SetFill(FillMode::Full);
    Texts t;
    const rec::OrderAddRec add = Add(t, nse, 0, 40, nse.basePrice1e4 + nse.tickSize1e4);
    Publish("EQORADRQ", &add, sizeof add);
    // The conversion needs a position to work on. This wait makes sure the filled trade of 40 has
    // been passed on for conversion before the first request goes out.
    ASSERT_TRUE(WaitCount("CTODTRD", 1));

    const auto convert = [&](int32_t quantity) {
        rec::ConvertRequestRec c{
            2, 0, 0, 0, quantity, 0, t(OrderHost::WindowSymbol(nse)), t("INV0003"), nullptr};
        Publish("CONVDELV", &c, sizeof c);
    };
    convert(40);
    ASSERT_TRUE(WaitCount("CTODCONF", 1));
    // The window publishes CONVDELV, but the request reaches the simulator under the code
    // CTODACRQ, with the unique symbol in place of the window's.
    const auto request = Received<pc::TConvertToDelivery>("CTODACRQ");
    EXPECT_EQ(request.GetSymbol(), unique);
    EXPECT_EQ(request.m_ConvertQty, 40);
    EXPECT_EQ(request.m_ForcedFlag, 'N');
    const std::string symbol = host_.scrip().GetAllExchSymbol(unique);
    ASSERT_TRUE(Eventually([&] {
        for (const Line& l : host_.Lines()) {
            if (l.text ==
                "    Pelk :  Convert to Delivery Confirmed  - " + symbol + " NSE BUY 40") {
                return true;
            }
        }
        return false;
    }));
    rec::ConversionTradeRec r{};
    std::memcpy(&r, host_.bus().Received("CTODCONF")[0].data(), sizeof r);
    // The position kind tells the two outcomes apart: 0 in the record of a confirmed conversion, 1
    // in that of a rejected one further down.
    EXPECT_EQ(r.PositionKind, 0);
    EXPECT_STREQ(r.ClientId, "INV0003");

    orders_->SetConvertConfirmed(false);
    // A quantity other than the 40 before, so the line of the rejection cannot be confused with
    // that of the confirmation.
    convert(5);
    ASSERT_TRUE(WaitCount("CTODCONF", 2));
    std::memcpy(&r, host_.bus().Received("CTODCONF")[1].data(), sizeof r);
    EXPECT_EQ(r.PositionKind, 1);
    EXPECT_TRUE(Eventually([&] {
        const auto lines = host_.Lines();
        return !lines.empty() &&
               lines.back().text ==
                   "    Pelk :  Convert to Delivery Rejected  - " + symbol + " NSE BUY 5";
    }));
}

TEST_F(EquityOrdersEndToEnd, StopLossTriggerAndOwnershipChange) {
    const auto& rix = host_.Pick(Segment::RixEquity, 1);
    orders_->SetFill(FillMode::Market);
    Texts t;
    const int32_t trigger = rix.basePrice1e4 + 10 * rix.tickSize1e4;
    // The limit lies five ticks above the trigger. With a base of 1000000 and a tick of 500 the
    // trigger is 1005000 and the limit 1007500. Once the last price reaches the trigger, the order
    // becomes a limit buy with room above the market, and so it trades.
    const rec::OrderAddRec stop = Add(t, rix, 7, 5, trigger + 5 * rix.tickSize1e4, 3, trigger);
    Publish("EQORADRQ", &stop, sizeof stop);
    ASSERT_TRUE(WaitCount("ORDADDCHE", 2));
    const std::string orderNo = OrderNo(0);
    // The order has its two records and waits until this call. Moving the last price to the
    // trigger brings the third ORDADDCHE record and the "Order Triggered" line.
    orders_->SetLastPrice(host_.Unique(rix), trigger);
    ASSERT_TRUE(WaitCount("ORDADDCHE", 3));
    ASSERT_TRUE(Eventually([&] {
        for (const Line& l : host_.Lines()) {
            if (l.text.find("Order Triggered - ") != std::string::npos) {
                return true;
            }
        }
        return false;
    }));
    ASSERT_TRUE(WaitCount("ORDTRDNOTF", 1)) << "the triggered limit order crosses the market";

    orders_->SetFill(FillMode::None);
    const rec::OrderAddRec resting = Add(t, rix, 7, 7, rix.basePrice1e4);
    Publish("EQORADRQ", &resting, sizeof resting);
    // Three records of the stop order and two of this one make five, which puts this order's first
    // record at index 3.
    ASSERT_TRUE(WaitCount("ORDADDCHE", 5));
    ASSERT_TRUE(orders_->ChangeOwnership(OrderNo(3)));
    ASSERT_TRUE(WaitCount("ORDCHEOW", 1));
    // An ownership change arrives in the layout of a cancel record; status 12 is what marks it.
    rec::OrderCancelCacheRec owned{};
    std::memcpy(&owned, host_.bus().Received("ORDCHEOW")[0].data(), sizeof owned);
    EXPECT_EQ(owned.m_OrderStatus, 12);
    EXPECT_EQ(std::string(owned.m_PelkOrderID), OrderNo(3));
}

TEST_F(EquityOrdersEndToEnd, RestingOrdersOfAnotherClientTradeInPriceTimeOrderAtTheirPrice) {
    const auto& nse = host_.Pick(Segment::NseEquity, 7);
    const int32_t base = nse.basePrice1e4;
    orders_->SetFill(FillMode::Market);
    Texts t;
    // The sells belong to a second client because an order that would meet its own client's order
    // is refused, as the next test shows.
    rec::OrderAddRec sell = Add(t, nse, 0, 3, base);
    sell.Side = 1;
    sell.InvestorId = t("INV0004");
    Publish("EQORADRQ", &sell, sizeof sell);
    // Waiting for the first sell's confirmation before sending the second fixes their order in
    // time. Both have the same price, so time alone decides which is filled first.
    ASSERT_TRUE(WaitCount("ORDADDCHE", 2));
    sell.Quantity = 4;
    Publish("EQORADRQ", &sell, sizeof sell);
    ASSERT_TRUE(WaitCount("ORDADDCHE", 4));
    EXPECT_EQ(Count("ORDTRDNOTF"), 0u) << "a sell above the market's bid rests";

    // Five are bought against sells of 3 and 4: the first gives its 3 and is done, the second
    // gives 2 and keeps 2. That makes statuses 2 and 1, and 2 for the buy. The buy would pay two
    // ticks more, yet each trade is at the sells' price.
    const rec::OrderAddRec buy = Add(t, nse, 0, 5, base + 2 * nse.tickSize1e4);
    Publish("EQORADRQ", &buy, sizeof buy);
    ASSERT_TRUE(WaitCount("ORDTRDNOTF", 4));  // two fills, each seen by both sides
    EXPECT_EQ(orders_->OrderStatus(OrderNo(0)), 2);
    EXPECT_EQ(orders_->OrderStatus(OrderNo(2)), 1);
    EXPECT_EQ(orders_->OrderStatus(OrderNo(4)), 2);
    for (const auto& bytes : host_.bus().Received("ORDTRDNOTF")) {
        rec::TradeNoticeRec n{};
        std::memcpy(&n, bytes.data(), sizeof n);
        EXPECT_EQ(n.m_TradePrice, base) << "at the resting order's price";
    }
}

// The book a dealer sees is the book his orders meet: a client's buy below the broadcast's best
// bid shows in the depth and rests; the same client's market sell trades at the best bid, not
// against his own buy; a sell that would reach his own buy is refused whole, with its reason.
TEST_F(EquityOrdersEndToEnd, AMarketSellTradesAtTheBestBidAndNeverAgainstTheClientsOwnBuy) {
    const auto& nse = host_.Pick(Segment::NseEquity, 3);
    orders_->SetFill(FillMode::Market);
    const auto feed = pelk::sim::BroadcastFeedOf(*sim_);
    ASSERT_NE(feed, nullptr);
    const std::string token = std::to_string(nse.token);
    // Taken before any order is sent, because the orders below change the book. Both the resting
    // price and the expected trade price are derived from this quote.
    const auto before = feed->QuoteOf(token, 0);
    ASSERT_TRUE(before.has_value());
    const int32_t below = before->bid - 2 * nse.tickSize1e4;
    // The broadcast's bids now, read under its lock.
    const auto bids = [&] {
        const auto now = feed->States([&](const pelk::sim::InstrumentState& s) {
            return s.symbol == token && s.exchange == 0;
        });
        return now.empty() ? std::vector<pelk::sim::DepthLevel>{} : now.front().bids;
    };
    // A price with no level counts as quantity 0, so the comparison before and after the buy also
    // works when his order opens the level.
    const auto depthAt = [&](int32_t price) {
        for (const pelk::sim::DepthLevel& l : bids()) {
            if (l.price == price) {
                return l.quantity;
            }
        }
        return 0;
    };
    // The broadcast may already show a quantity at this price. If it shows 100, the buy of 5 must
    // make it 105.
    const int32_t shown = depthAt(below);
    Texts t;
    const rec::OrderAddRec buy = Add(t, nse, 0, 5, below);
    Publish("EQORADRQ", &buy, sizeof buy);
    ASSERT_TRUE(WaitCount("ORDADDCHE", 2));
    EXPECT_EQ(orders_->OrderStatus(OrderNo(0)), 0) << "it rests";
    EXPECT_EQ(depthAt(below), shown + 5) << "the broadcast's depth shows it";

    // Price 0 with order type 0 is a market order; without a limit, what it meets is decided by
    // the bids alone.
    rec::OrderAddRec sell = Add(t, nse, 0, 5, 0, 0);
    sell.Side = 1;
    Publish("EQORADRQ", &sell, sizeof sell);
    ASSERT_TRUE(WaitCount("ORDTRDNOTF", 1));
    rec::TradeNoticeRec n{};
    std::memcpy(&n, host_.bus().Received("ORDTRDNOTF").back().data(), sizeof n);
    EXPECT_EQ(n.m_TradePrice, before->bid) << "the broadcast's best bid";
    EXPECT_EQ(n.m_TradeQuantity, 5);
    EXPECT_EQ(orders_->OrderStatus(OrderNo(0)), 0) << "his own buy is untouched";

    // Enough to reach down to his own buy: the exchange refuses the order.
    int32_t ahead = 0;
    // Adds up the bids from the best one down to his own price, read again because the sell has
    // just taken 5 from them. The sum includes his own 5.
    for (const pelk::sim::DepthLevel& l : bids()) {
        ahead += l.price >= below ? l.quantity : 0;
    }
    host_.ClearLines();
    // One more than the others hold down to his price. If the bids there add up to 280, his 5
    // included, others hold 275 and he sells 276, so the last one could be met by his own buy
    // alone.
    sell.Quantity = ahead - 5 + 1;
    Publish("EQORADRQ", &sell, sizeof sell);
    ASSERT_TRUE(Eventually([&] {
        for (const Line& l : host_.Lines()) {
            if (l.text.find("Order Rejected [ Rejected Reason: Self trade not allowed ]") !=
                std::string::npos) {
                return true;
            }
        }
        return false;
    }));
    // The 275 of that example could have traded with others. The count still stands at the one
    // earlier trade, which shows that the order was refused before any part of it was filled.
    EXPECT_EQ(Count("ORDTRDNOTF"), 1u) << "nothing of it traded";
    EXPECT_EQ(orders_->OrderStatus(OrderNo(0)), 0);

    // An investor the server does not know is refused by the system.
    host_.ClearLines();
    rec::OrderAddRec stranger = Add(t, nse, 0, 5, below);
    stranger.InvestorId = t("ZZZ999");
    Publish("EQORADRQ", &stranger, sizeof stranger);
    ASSERT_TRUE(Eventually([&] {
        for (const Line& l : host_.Lines()) {
            if (l.text.find("Order Rejected [ Rejected Reason: Invalid investor code ]") !=
                std::string::npos) {
                return true;
            }
        }
        return false;
    }));
}

// The matching book is the broadcast's: a buy limited far above the market takes the offers
// the broadcast shows, at their prices from the best one, and the levels it emptied are gone.
// "state dump orders" lists it with the fields it came with.
TEST_F(EquityOrdersEndToEnd, ABuyTakesTheBroadcastOffersAtTheirPrices) {
    const auto& nse = host_.Pick(Segment::NseEquity, 5);
    orders_->SetFill(FillMode::Market);
    const auto feed = pelk::sim::BroadcastFeedOf(*sim_);
    ASSERT_NE(feed, nullptr);
    const std::string token = std::to_string(nse.token);
    const auto state = feed->market().Find(token, 0);
    ASSERT_NE(state, nullptr);
    ASSERT_GE(state->offers.size(), 2u);
    // Best and next are copies, so they still hold the old prices and quantities after the order
    // has emptied the first level.
    const pelk::sim::DepthLevel best = state->offers[0];
    const pelk::sim::DepthLevel next = state->offers[1];
    Texts t;
    // One more than the best level holds. With 100 offered there, the buy of 101 takes 100 at the
    // best price and 1 at the next. The limit 40 ticks higher leaves room for both and must not
    // show up as a trade price.
    const int32_t quantity = best.quantity + 1;
    const rec::OrderAddRec buy = Add(t, nse, 0, quantity, best.price + 40 * nse.tickSize1e4);
    Publish("EQORADRQ", &buy, sizeof buy);
    // Two fills give two notices here. The other side is the broadcast's own offer and not a
    // client's order, so there is no second notice for each fill as there is between two clients.
    ASSERT_TRUE(WaitCount("ORDTRDNOTF", 2));
    std::vector<std::pair<int32_t, int32_t>> fills;
    for (const auto& bytes : host_.bus().Received("ORDTRDNOTF")) {
        rec::TradeNoticeRec n{};
        std::memcpy(&n, bytes.data(), sizeof n);
        fills.emplace_back(n.m_TradePrice, n.m_TradeQuantity);
    }
    EXPECT_EQ(fills, (std::vector<std::pair<int32_t, int32_t>>{{best.price, best.quantity},
                                                               {next.price, 1}}));
    const auto quote = feed->QuoteOf(token, 0);
    ASSERT_TRUE(quote.has_value());
    EXPECT_EQ(quote->ask, next.price) << "the emptied best level is gone";
    EXPECT_EQ(quote->last, next.price);

    const std::string dump = sim_->Command("state dump orders");
    // This is the first order sent to a new simulator, so the first line of the dump is the one to
    // check.
    const std::string line = dump.substr(0, dump.find('\n'));
    // The blank before each name keeps it from matching the tail of a longer one. The price listed
    // is the order's limit, not what it paid.
    for (const std::string& field : std::vector<std::string>{
             " request EQORADRQ", " client INV0003", " token " + token, " side buy",
             " qty " + std::to_string(quantity),
             " price " + std::to_string(best.price + 40 * nse.tickSize1e4), " status 2"}) {
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
    }
    EXPECT_TRUE(dump.ends_with("ok"));
}

// A resting order trades later, when the broadcast's other side comes to its limit: a buy when
// the offer falls to it or below, a sell when the bid rises to it or above; a move that stops
// short leaves it resting. The market's order meets it at its own limit, as any incoming order
// meets a resting one, with its notice and status.
TEST_F(EquityOrdersEndToEnd, ARestingOrderTradesWhenTheBroadcastReachesItsLimit) {
    orders_->SetFill(FillMode::Market);
    const auto feed = pelk::sim::BroadcastFeedOf(*sim_);
    ASSERT_NE(feed, nullptr);
    struct Case {
        const char* what;
        size_t pick;
        int32_t side;
        int32_t beyond;  // ticks past the limit the broadcast's side comes to
    };
    const Case cases[] = {{"a buy, the offer at its limit", 8, 0, 0},
                          {"a sell, the bid a tick above its limit", 9, 1, 1}};
    size_t notices = 0;
    for (const Case& c : cases) {
        const auto& nse = host_.Pick(Segment::NseEquity, c.pick);
        const std::string token = std::to_string(nse.token);
        const int32_t tick = nse.tickSize1e4;
        const auto quote = feed->QuoteOf(token, 0);
        ASSERT_TRUE(quote.has_value()) << c.what;
        const bool buy = c.side == 0;
        // Three ticks short of the other side, so the order rests at first and the price can come
        // one tick closer without reaching it.
        const int32_t limit = buy ? quote->ask - 3 * tick : quote->bid + 3 * tick;
        Texts t;
        rec::OrderAddRec add = Add(t, nse, 0, 5, limit);
        add.Side = c.side;
        const size_t adds = Count("ORDADDCHE");
        Publish("EQORADRQ", &add, sizeof add);
        ASSERT_TRUE(WaitCount("ORDADDCHE", adds + 2)) << c.what;
        // The count taken before the publish is the index of the first record this order adds,
        // whatever the earlier case left behind.
        const std::string orderNo = OrderNo(adds);
        EXPECT_EQ(orders_->OrderStatus(orderNo), 0) << c.what << ": it rests";

        // The last price one tick short: the other side stops a tick before the limit.
        const auto trade = [&](int32_t last) {
            return sim_->Command("inject trade " + token + " 0 " + std::to_string(last));
        };
        ASSERT_EQ(trade(limit), "ok");
        EXPECT_EQ(orders_->OrderStatus(orderNo), 0) << c.what << ": not reached";
        EXPECT_EQ(Count("ORDTRDNOTF"), notices) << c.what;

        const int32_t reached = buy ? limit - c.beyond * tick : limit + c.beyond * tick;
        // The last price goes one tick beyond the wanted quote to make up for that distance. For
        // the buy at 999500, a last price of 999000 brings the offer to exactly 999500. For a sell
        // at 1001500 with one tick beyond, 1002500 brings the bid to 1002000, and the trade is
        // still at 1001500.
        ASSERT_EQ(trade(buy ? reached - tick : reached + tick), "ok");
        ASSERT_TRUE(WaitCount("ORDTRDNOTF", notices + 1)) << c.what;
        notices = Count("ORDTRDNOTF");
        rec::TradeNoticeRec n{};
        std::memcpy(&n, host_.bus().Received("ORDTRDNOTF").back().data(), sizeof n);
        EXPECT_EQ(n.m_TradePrice, limit) << c.what << ": at the resting order's price";
        EXPECT_EQ(n.m_TradeQuantity, 5) << c.what;
        EXPECT_EQ(orders_->OrderStatus(orderNo), 2) << c.what;
        const std::string dump = sim_->Command("state dump orders");
        // The blank after the number keeps it from matching a longer one. The text is then cut at
        // the end of the line, so the fields below are those of this order.
        const size_t at = dump.find("order " + orderNo + " ");
        ASSERT_NE(at, std::string::npos) << dump;
        const std::string line = dump.substr(at, dump.find('\n', at) - at);
        EXPECT_NE(line.find(" status 2 leaves 0 traded 5 average " + std::to_string(limit)),
                  std::string::npos)
            << line;
    }
}

// A day's download and the live notices (each sent twice) build the trade books once each.
TEST_F(EquityOrdersEndToEnd, TheDaysDownloadAndLiveTradesBuildTheTradeBooksWithoutDuplicates) {
    // The derivative trade book has to be running before the first record is published, as the
    // download below carries derivative trades as well.
    ASSERT_TRUE(host_.Start("DerivTradeBook", "InitialiseDerivTradeBook"));
    size_t equity = 0;
    size_t derivative = 0;
    for (const pelk::sim::DayTradeRecord& d : orders_->TradesOfDay()) {
        rec::TradeCacheRec r{};
        pc::SetText(r.m_OrderID, d.orderNo);
        pc::SetText(r.m_TradeId, d.tradeNo);
        pc::SetText(r.m_ExchRefNo, d.exchangeOrderNo);
        pc::SetText(r.m_ExchTradeRefNo, d.exchangeTradeNo);
        pc::SetText(r.m_OnbehalfOfUser, d.client);
        pc::SetText(r.m_Symbol, d.unique);
        r.m_Product = d.product;
        r.m_ExDestination = d.exchange;
        r.m_OrderVerb = d.side;
        r.m_TradeQty = d.quantity;
        r.m_TradePrice = d.price;
        r.m_CashMargin = d.positionKind;
        r.m_ExchLmDate = d.date;
        r.m_ExchLmTime = d.time;
        // Product 2 goes to the equity topic and any other to the derivative one. The counters
        // take each trade once although it is published twice, so they hold the number of rows the
        // books should end up with.
        const char* topic = d.product == 2 ? "TRDCACHE" : "DRTRDDWLDCACHE";
        (d.product == 2 ? equity : derivative)++;
        Publish(topic, &r, sizeof r);
        Publish(topic, &r, sizeof r);  // a download resumed from an earlier block
    }
    // With no trade of one kind the checks on duplicates would pass without testing anything, so
    // both must be present.
    ASSERT_GT(equity, 0u);
    ASSERT_GT(derivative, 0u);
    const int32_t zero = 0;
    Publish("TRDWLDEND", &zero, sizeof zero);

    const auto& nse = host_.Pick(Segment::NseEquity, 6);
    orders_->SetFill(FillMode::Partial);
    // The one live trade is notified twice, which is why two notices are awaited below while the
    // expected totals grow by one.
    orders_->SetDuplicateTrades(true);
    Texts t;
    const rec::OrderAddRec add = Add(t, nse, 0, 10, nse.basePrice1e4 + nse.tickSize1e4);
    Publish("EQORADRQ", &add, sizeof add);
    ASSERT_TRUE(WaitCount("ORDTRDNOTF", 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    auto* pull = host_.Bind<int32_t(platform::SafeArray**, int32_t*, const int32_t*)>(
        "StockTradeBook", "TradeBookDownloadData");
    ASSERT_NE(pull, nullptr);
    // The caller creates the array, with room for 3001 rows of the exact record size, and destroys
    // it at the end. The book fills it and reports the number of rows used.
    platform::SafeArray* array = platform::SafeArrayCreate(sizeof(rec::TradeRowRec), 3001);
    int32_t rows = 0;
    const int32_t start = 0;
    pull(&array, &rows, &start);
    // With 40 equity trades of the day, 80 records were published and the live trade was notified
    // twice; the book must show 41 rows.
    EXPECT_EQ(rows, static_cast<int32_t>(equity + 1));
    std::set<std::string> numbers;
    auto* row = static_cast<rec::TradeRowRec*>(array->data);
    for (int32_t i = 0; i < rows; ++i) {
        // Equal numbers fall together in the set, so its size matches the row count only if no
        // trade number appears twice. The number is read before the next line frees the strings of
        // the row; destroying the array comes after that.
        numbers.insert(platform::NarrowLowBytes(row[i].TradeNo));
        pc::FreeTradeRowStrings(row[i]);
    }
    platform::SafeArrayDestroy(array);
    EXPECT_EQ(numbers.size(), static_cast<size_t>(rows));
    // Every trade of the day once, downloaded or notified, none of the repeats.
    EXPECT_EQ(Count("CTODTRD"), equity + derivative + 1);
}

// What pelksim holds of an order at the moment the client has its add answer: read on the link's
// reader thread, before anything else runs there.
struct AnswerProbe {
    // Guards statuses, which the callback fills on another thread while the test reads their
    // number. orders is set before the subscription starts and not changed while it lasts.
    std::mutex mutex;
    pelk::sim::EquityOrders* orders = nullptr;
    std::vector<int32_t> statuses;
};
// The subscription takes a plain function with no argument for a context, so the callback reaches
// its data through this global.
AnswerProbe gAnswerProbe;

int32_t OnAddRecord(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr || length < static_cast<intptr_t>(sizeof(rec::OrderAddCacheRec))) {
        return 0;
    }
    rec::OrderAddCacheRec r{};
    std::memcpy(&r, data, sizeof r);
    // Both records of an add come on this topic. Status 7 marks the answer, and the probe is
    // interested in that moment alone.
    if (r.m_OrderStatus != 7) {
        return 0;  // the exchange's confirmation, not the answer
    }
    // The length is bounded by the size of the field, so an order number that fills it without a
    // closing zero is still read correctly.
    const std::string orderNo(r.m_PelkOrderID, strnlen(r.m_PelkOrderID, sizeof r.m_PelkOrderID));
    // Asked at once, while the answer is still being delivered, since a later look could not show
    // a gap between answer and filing. The mutex is taken afterwards, so it is not held during the
    // call into the simulator.
    const int32_t status = gAnswerProbe.orders->OrderStatus(orderNo);
    const std::lock_guard lock(gAnswerProbe.mutex);
    gAnswerProbe.statuses.push_back(status);
    return 0;
}

// pelksim answers an add before it files and works the order; a client that has the answer
// still finds the order filed and, filled at once, executed.
TEST_F(EquityOrdersEndToEnd, AClientThatHasTheAddAnswerFindsTheOrderFiledAndWorked) {
    constexpr int32_t kProbeId = 0x000F0011;
    // Must come before Subscribe, because the callback uses the pointer as soon as the first
    // answer arrives.
    gAnswerProbe.orders = orders_;
    const pelk::bus::Client bus;
    ASSERT_EQ(bus.Subscribe(kProbeId, "ORDADDCHE", "ORDADDCHE", &OnAddRecord), 0);
    const auto& nse = host_.Pick(Segment::NseEquity, 0);
    Texts t;
    // A failed wait is remembered here and not asserted in the loop. An ASSERT there would leave
    // the test at once and skip the UnSubscribe below.
    bool answered = true;
    size_t sent = 0;
    // One at a time: the fill mode is read when pelksim works the add.
    for (const FillMode fill : {FillMode::Full, FillMode::None}) {
        orders_->SetFill(fill);
        const rec::OrderAddRec r = Add(t, nse, 0, 10, nse.basePrice1e4);
        Publish("EQORADRQ", &r, sizeof r);
        ++sent;
        // After a failed wait the later ones are skipped, as the number of answers could no longer
        // match. The lambda takes the mutex for each look, because answers are stored on the other
        // thread.
        answered = answered && Eventually([sent] {
                       const std::lock_guard lock(gAnswerProbe.mutex);
                       return gAnswerProbe.statuses.size() >= sent;
                   });
    }
    // Uses the same id and topic as the subscription, and comes before the assertions so that a
    // failing test does not leave the callback registered.
    bus.UnSubscribe(kProbeId, "ORDADDCHE", "ORDADDCHE");
    ASSERT_TRUE(answered);
    const std::lock_guard lock(gAnswerProbe.mutex);
    // Answers are stored in the order the adds were sent: index 0 belongs to the full fill, index
    // 1 to the order with no fill.
    EXPECT_EQ(gAnswerProbe.statuses[0], 2) << "executed";
    EXPECT_EQ(gAnswerProbe.statuses[1], 0) << "pending on the book";
}

}  // namespace
