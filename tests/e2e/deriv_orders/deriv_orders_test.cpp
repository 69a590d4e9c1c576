// The derivative, special-board and exercise order roads end to end: the windows' records go
// through DerivEntry, MatchOrders and ExerciseDesk, RequestGate, LinkAdapter and LinkCore to
// pelksim; its answers come back through ReplyRouter and NoticeRouter to the caches and the
// message window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/exercise_messages.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/common/match_order_messages.h"
#include "pelk/orders/testing/messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/orders.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/eventually.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::Line;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::RecordAs;
using pelk::orders::testing::Texts;
using pelk::orders::testing::UnpackedAs;

// SetUp records these topics before a test publishes its first record, so Count and WaitCount see
// each message from the start. The two topics of a spread's accepted modification and cancellation
// are not here; the last test, which needs them, records them itself.
constexpr const char* kTopics[] = {
    "DRORDADDCHE",  "DRSPORDADDCHE", "DRMODACPCHE",    "DRCANACPCHE", "DRMODREJCHE",
    "ORDADDCHE",    "ORDACPCHE",     "ORDCANCACHE",    "ORDREJCHE",   "ORDTRDNOTF",
    "DRORDTRDNOTF", "SPORDTRDNOTF",  "ORDTRDNOTF_ODD", "UIORDVOIL"};

using pelk::testing::Eventually;

// Each test gets its own fixture and starts its own host and road, which is why the tests can
// compare topic counts, request counts and line positions with plain numbers from zero.
class DerivOrdersEndToEnd : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, so the tests use sim_ and
    // displayExch_ without checking them again.
    void SetUp() override {
        for (const char* topic : kTopics) {
            host_.bus().Record(topic);
        }
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        // Borrowed from road_, which must be started first and stays the owner.
        sim_ = &road_.sim();
        // These are the components that turn the windows' records into requests and keep the
        // derivative order book. They start only once the road is up, and a failure names the
        // library.
        for (const auto& [library, start] : std::vector<std::pair<const char*, const char*>>{
                 {"DerivOrderBook", "InitialiseDerivOrderBook"},
                 {"MatchOrders", "InitialiseOddlotStockOrders"},
                 {"DerivEntry", "InitialiseDerivEntry"},
                 {"ExerciseDesk", "InitialiseExerciseOrder"}}) {
            ASSERT_TRUE(host_.Start(library, start)) << library;
        }
        // With fills off an order stays open, so a later modification or cancellation finds it,
        // and no trade line mixes with the lines a test counts. Tests that want trades switch to
        // "fill full" themselves.
        ASSERT_EQ(sim_->Command("set fill none"), "ok");
        // The expected message text takes the exchange's name from the same function the host
        // provides, so it follows the host's settings instead of a literal.
        auto* displayExch =
            host_.Bind<const char*(int32_t, int32_t)>("SettingStore", "GetDisplayExch");
        ASSERT_NE(displayExch, nullptr);
        displayExch_ = displayExch;
    }

    // Gives an order record that the tests change only where they differ. Fields not set here stay
    // zero, and the first test shows how that reads on the message line: BUY and DAY. The strings
    // come from the caller's Texts, which each test declares before its records.
    rec::OrderAddRec Add(Texts& t, const pelk::gen::Instrument& i, int32_t segment,
                         int32_t exchange, const std::string& symbol) {
        rec::OrderAddRec r{};
        // An instrument with lot size 0 still orders one unit; a lot size of 50 orders 50.
        r.Quantity = std::max(1, i.lotSize);
        r.SegmentNo = segment;
        r.InstrumentKind = 8;
        // Prices are whole numbers of ten-thousandths, so 1234500 stands for 123.45; Price() below
        // does the same conversion for the expected text.
        r.Price = i.basePrice1e4;
        r.OrderType = 1;
        r.Exchange = exchange;
        r.Settlement = 1;
        r.PriceConfirmed = 1;
        r.InvestorId = t("INV0003");
        r.Symbol = t(symbol);
        r.SettlorOrClass = t("SETT1");
        r.ShortSellRef = t("");
        return r;
    }
    // A request that never came fails here and reads as an empty message.
    template <typename Message>
    Message Received(const char* code) const {
        const auto body = Body(code);
        return body.empty() ? Message{} : UnpackedAs<Message>(body);
    }
    // Gives the latest body sent under the code, so a test that sends two requests under one code
    // must read the first before it sends the second. It uses EXPECT because a gtest ASSERT cannot
    // stand in a function that returns a value.
    std::vector<uint8_t> Body(const char* code) const {
        auto body = sim_->LastRequestBody(code);
        EXPECT_FALSE(body.empty()) << code << " never reached the server";
        return body;
    }
    size_t Count(const char* topic) { return host_.bus().Count(topic); }
    // True as soon as at least n messages are there, so it cannot show that there were no more.
    // Where the exact number matters, the tests pause after it and then compare Count.
    bool WaitCount(const char* topic, size_t n) {
        return Eventually([&] { return Count(topic) >= n; });
    }
    // Counts the lines since the last ClearLines, and like WaitCount it accepts more than n.
    bool WaitLines(size_t n) {
        return Eventually([&] { return host_.Lines().size() >= n; });
    }
    // Formats as the message lines do, with two decimals: 5000 gives "0.50" and 1234500 gives
    // "123.45". The largest int32_t gives nine characters, well inside the buffer.
    std::string Price(int32_t value) const {
        char text[32];
        std::snprintf(text, sizeof text, "%4.2lf", static_cast<double>(value) / 10000.0);
        return text;
    }

    // Declared before road_ because road_ is built on it; members are destroyed in reverse order,
    // so the road goes first.
    OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    pelk::sim::Simulator* sim_ = nullptr;
    const char* (*displayExch_)(int32_t, int32_t) = nullptr;
};

// One order is carried through its whole life. The order number read from the first add record is
// what the modification and the cancellation refer to, so each step waits for the one before it.
TEST_F(DerivOrdersEndToEnd, FuturesAddModifyCancelByteExactAndBack) {
    const auto& future = host_.Pick(Segment::NseFo, 0);
    // The window's record names the contract, while the request must carry this text for it.
    // Comparing with it checks the translation on the way out.
    const std::string unique = host_.Unique(future);
    Texts t;
    const rec::OrderAddRec r = Add(t, future, 5, 0, future.contractName);
    host_.Publish("DRORADRQ", &r, sizeof r);
    ASSERT_TRUE(sim_->WaitRequests("DRORADRQ", 1, 60000));

    const auto got = Received<pc::TFOOrderAddRequest>("DRORADRQ");
    pc::TFOOrderAddRequest want;
    // A plain order goes out under this client order id; the bulk order further down carries
    // "BulkOrder" in the same field.
    want.SetClOrdID("Test");
    want.SetClientID("INV0003");
    want.SetLegNo(0);
    want.SetOrderLegNumber(0);
    want.SetSymbol(unique);
    want.SetProduct(5);
    want.SetCIFCode(8);
    want.SetExDestination(0);
    want.SetCashMargin(1);
    want.SetOrderType(1);
    want.SetOrderVerb(0);
    want.SetPrice(r.Price);
    want.SetStopPx(0);
    want.SetMktPercentage(0);
    want.SetOrderQty(r.Quantity);
    want.SetMaxFloor(0);
    want.SetMinQty(0);
    want.SetExecInst(0);
    want.SetCapacity(1);
    want.SetTimeInForce(0);
    want.SetExpiryDate(0);
    want.SetClientAppType(1);
    want.SetPriceProtect('N');
    // Date and time are filled in while the request is being sent, so they are taken from what
    // arrived. The byte comparison therefore proves their place and packing, not their values.
    want.SetDate(got.m_Date);
    want.SetTime(got.m_Time);
    want.SetSettid("SETT1");
    // The buffer has the message's full length before Pack writes into it. Comparing whole bodies
    // also covers field order, widths and padding, which a comparison field by field would miss.
    std::vector<uint8_t> packed(114);
    ASSERT_EQ(want.Pack(packed), 114);
    EXPECT_EQ(Body("DRORADRQ"), packed);

    // The response and the exchange's confirmation: two add records, one line each.
    ASSERT_TRUE(WaitCount("DRORDADDCHE", 2));
    ASSERT_TRUE(WaitLines(2));
    // The first of the two add records is enough, as only the order number and the product are
    // read from it.
    const auto add = RecordAs<rec::DerivOrderCacheRec>(host_.bus().Received("DRORDADDCHE")[0]);
    const std::string orderNo = add.m_PelkOrderID;
    EXPECT_EQ(add.m_Product, 5);
    auto lines = host_.Lines();
    EXPECT_EQ(lines[0].kind, 4);
    // The whole line is compared, so a change of a single blank fails here. Quantity and price
    // come from the record that was sent, and the exchange's name from displayExch_ with exchange
    // 0 and segment 5.
    EXPECT_EQ(lines[0].text, "    Pelk :  Equity Derivative LIMIT Order Requested - PELKOrderNo- " +
                                 orderNo + " INTRADAY " + future.contractName + " " +
                                 displayExch_(0, 5) + " BUY " + std::to_string(r.Quantity) + " @ " +
                                 Price(r.Price) + "  (DAY) for Client INV0003");

    // A modification and a cancellation of the order.
    rec::OrderModifyRec m{};
    m.SegmentNo = 5;
    m.Exchange = 0;
    m.ExchangeCode = 0;
    m.OrderType = 1;
    m.Price = r.Price;
    // Doubled so that the check below cannot pass on the old quantity: a lot of 50 must arrive as
    // 100.
    m.Quantity = r.Quantity * 2;
    m.Settlement = 1;
    m.PriceConfirmed = 1;
    m.OrderTimestamp = t("0");
    m.OrderRef = t(orderNo);
    m.InvestorId = t("INV0003");
    m.Symbol = t(future.contractName);
    host_.Publish("DRORMORQ", &m, sizeof m);
    // The cancellation must not overtake the modification, so the test goes on only once the
    // acceptance has reached its topic.
    ASSERT_TRUE(WaitCount("DRMODACPCHE", 1));
    EXPECT_EQ(Received<pc::TFOOrderModRequest>("DRORMORQ").m_OrderQty, r.Quantity * 2);
    rec::OrderCancelRec c{};
    c.SegmentNo = 5;
    c.InvestorID = t("INV0003");
    // The same number as in the modification: an accepted change leaves the order under its first
    // number.
    c.OrderRefNo = t(orderNo);
    c.LastModTime = t("");
    host_.Publish("DRORCARQ", &c, sizeof c);
    ASSERT_TRUE(WaitCount("DRCANACPCHE", 1));
    // The acceptances come twice, as the server's answer and as the exchange's notice (their
    // codes longer than the header's eight characters arrive cut and go on under full names).
    // Both notices of each may come in any order with the other lines: wait for all four.
    size_t modified = 0;
    size_t modifyConfirmed = 0;
    size_t cancelled = 0;
    size_t cancelConfirmed = 0;
    const auto countLines = [&] {
        // Eventually may call this many times, and each call goes through all lines again; without
        // the reset the counts would add up over the polls.
        modified = 0;
        modifyConfirmed = 0;
        cancelled = 0;
        cancelConfirmed = 0;
        for (const auto& line : host_.Lines()) {
            const bool confirmed =
                line.text.find(" Order Modification Confirmed - ") != std::string::npos;
            // Adds at most one for a line. Confirmed lines count here as well as in
            // modifyConfirmed, so two confirmed lines and one requested line make modified 3 and
            // modifyConfirmed 2.
            modified += confirmed ||
                        line.text.find(" Order Modification Requested - ") != std::string::npos;
            modifyConfirmed += confirmed;
            cancelled += line.text.find(" Cancellation Requested - INTRADAY ") != std::string::npos;
            cancelConfirmed +=
                line.text.find(" Order Cancellation Confirmed - ") != std::string::npos;
        }
        // The cancellation's two lines are summed, since either may be the first to come; the
        // checks below then tell them apart.
        return modified >= 3 && cancelled + cancelConfirmed >= 2;
    };
    EXPECT_TRUE(Eventually(countLines));
    EXPECT_EQ(modified, 3u);
    // The server's answer (code 0) confirms the modify: the exchange's line, on the log and the
    // exchange tab; its exchange notice is one request line. The exchange's notice confirms the
    // cancel; the server's answer to the cancel request is a request.
    EXPECT_EQ(modifyConfirmed, 2u);
    EXPECT_EQ(cancelled, 1u);
    EXPECT_EQ(cancelConfirmed, 1u);
    for (const auto& line : host_.Lines()) {
        if (line.text.find(" Order Modification Confirmed - ") != std::string::npos) {
            // rfind with start position 0 can match only at the beginning, so this asks whether
            // the line starts with the prefix. The other prefix checks in these tests work the
            // same way.
            EXPECT_EQ(line.text.rfind("    Exch : ", 0), 0u) << line.text;
        }
    }
    for (const auto& line : host_.Lines()) {
        if (line.text.find(" Cancellation Requested - INTRADAY ") != std::string::npos) {
            EXPECT_EQ(line.text.rfind("    Pelk : ", 0), 0u);
        }
    }

    // A modification of an order the server does not know is rejected.
    host_.ClearLines();
    // Only the order number changes; the rest of the record was accepted a moment ago, so the
    // unknown number is the one new reason to refuse it.
    m.OrderRef = t("999");
    host_.Publish("DRORMORQ", &m, sizeof m);
    ASSERT_TRUE(WaitLines(1));
    EXPECT_EQ(host_.Lines()[0].kind, 4);
    EXPECT_NE(host_.Lines()[0].text.find("Order Modification Rejected [ Rejected Reason: "),
              std::string::npos)
        << host_.Lines()[0].text;
}

// All five orders are published on the one topic, and their segment and exchange decide the code
// they go out under. Each rejection must still come back to the derivative add topic.
TEST_F(DerivOrdersEndToEnd, RejectionsOfEverySegmentAndThePriceBand) {
    // The setting holds for all orders that follow, until the test sets another reply.
    ASSERT_EQ(sim_->Command("set order.reply reject system"), "ok");
    struct Case {
        Segment segment;
        int32_t product;
        int32_t exchange;
        const char* code;
    };
    Texts t;
    // Orders sent so far. Each one brings one add record and two message lines, so the waits are
    // for n and 2 * n: after the fifth order, 5 records and 10 lines.
    size_t n = 0;
    for (const Case c :
         {Case{Segment::NseFo, 5, 0, "DRORADRQ"}, Case{Segment::NseCurrency, 1, 0, "CUORADRQ"},
          Case{Segment::McxCurrency, 8, 2, "CUORADRQ"},
          Case{Segment::NcdCommodity, 0, 3, "CMORADRQ"},
          Case{Segment::McdCommodity, 9, 4, "CMORADRQ"}}) {
        SCOPED_TRACE(c.code);
        const auto& i = host_.Pick(c.segment, 0);
        const rec::OrderAddRec r = Add(t, i, c.product, c.exchange, i.contractName);
        host_.Publish("DRORADRQ", &r, sizeof r);
        // Segments 8 and 9 are the second users of their codes: segment 1 has already sent one
        // CUORADRQ and segment 0 one CMORADRQ. Waiting for a single request would be met by the
        // earlier order.
        ASSERT_TRUE(sim_->WaitRequests(c.code, c.product == 8 || c.product == 9 ? 2 : 1, 60000));
        ++n;
        ASSERT_TRUE(WaitCount("DRORDADDCHE", n));
        ASSERT_TRUE(WaitLines(2 * n));
    }
    const auto lines = host_.Lines();
    // The lines go in pairs, kind 4 and then kind 0 for the same rejection. The pairs cannot
    // interleave, because the loop above waits for both lines before it sends the next order.
    for (size_t k = 0; k < lines.size(); k += 2) {
        EXPECT_EQ(lines[k].kind, 4);
        EXPECT_EQ(lines[k + 1].kind, 0);
        EXPECT_EQ(lines[k].text.rfind("    Exch :   Time [", 0), 0u) << lines[k].text;
        EXPECT_NE(lines[k].text.find(" Order Rejected [ Rejected Reason: "), std::string::npos);
    }

    // The price band: the response carries -100 and changes no cache.
    ASSERT_EQ(sim_->Command("set order.reply -100"), "ok");
    const auto& future = host_.Pick(Segment::NseFo, 0);
    const rec::OrderAddRec r = Add(t, future, 5, 0, future.contractName);
    host_.Publish("DRORADRQ", &r, sizeof r);
    // The second under this code, after the rejected futures order at the start of the loop.
    ASSERT_TRUE(sim_->WaitRequests("DRORADRQ", 2, 60000));
    // That nothing comes cannot be waited for, so the answer gets some time to arrive before the
    // count is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Count("DRORDADDCHE"), n);
}

// Three roads in one test: spread orders, the bulk delete, and an order marked as bulk, which is
// also written to a file. Each part has its own request code, so each waits for a first request.
TEST_F(DerivOrdersEndToEnd, SpreadsBulkDeletesAndBulkOrders) {
    Texts t;
    const auto& future = host_.Pick(Segment::NseFo, 0);
    // A spread contract the master does not know is refused by the server: the spread
    // family's rejection comes back, on the derivative topic since the master names no spread
    // contract for it, and is shown twice.
    for (const auto& [segment, code] : {std::pair{5, "DRSPADRQ"}, std::pair{1, "CUSPADRQ"}}) {
        // The future only lends its price and lot size; the symbol makes this a spread order.
        // Segment 5 must go out as DRSPADRQ and segment 1 as CUSPADRQ.
        const rec::OrderAddRec r = Add(t, future, segment, 0, "PLKFIFTY-SPD");
        host_.Publish("DRORADRQ", &r, sizeof r);
        ASSERT_TRUE(sim_->WaitRequests(code, 1, 60000)) << code;
        // The same length as a plain derivative order.
        EXPECT_EQ(Body(code).size(), 114u);
    }
    ASSERT_TRUE(WaitCount("DRORDADDCHE", 2));
    // Two refused orders with two lines each.
    ASSERT_TRUE(WaitLines(4));
    EXPECT_EQ(host_.Lines()[0].kind, 4);
    EXPECT_EQ(host_.Lines()[1].kind, 0);
    EXPECT_EQ(host_.Lines()[1].text.rfind("    Exch : ", 0), 0u);

    rec::DerivBulkDeleteRec b{};
    b.Action = 1;
    b.InvestorID = t("INV0003");
    b.DealerID = t("DEALER01");
    b.SymbolText = t("PLKFIFTY");
    // The topic has ten characters and the request's code is the first eight of them.
    host_.Publish("DRBULKDLRQ", &b, sizeof b);
    ASSERT_TRUE(sim_->WaitRequests("DRBULKDL", 1, 60000));
    const auto bulk = Received<pc::TFOBulkDeleteRequest>("DRBULKDL");
    EXPECT_EQ(bulk.GetInvestorID(), "INV0003");
    EXPECT_EQ(bulk.GetSymbol(), "PLKFIFTY");

    const std::filesystem::path file =
        host_.root() / "Corvane" / "Pelk" / "Stats" / "BulkOrderFile.csv";
    // The file is counted line by line below, so lines from before would spoil the result.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(file);
    host_.ClearLines();
    rec::OrderAddRec r = Add(t, future, 5, 0, future.contractName);
    // This flag alone marks the order as bulk: it changes the client order id in the request and
    // adds the lines to the file.
    r.BulkFlag = 1;
    host_.Publish("DRORADRQ", &r, sizeof r);
    ASSERT_TRUE(sim_->WaitRequests("DRORADRQ", 1, 60000));
    EXPECT_EQ(Received<pc::TFOOrderAddRequest>("DRORADRQ").GetClOrdID(), "BulkOrder");
    // The response and the confirmation each add one line, after their message lines.
    std::vector<std::string> got;
    // Opens the file anew on each poll and starts from an empty list. As long as the file does not
    // exist it yields no lines, and the wait goes on.
    const auto read = [&] {
        got.clear();
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            got.push_back(line);
        }
        return got.size() >= 2;
    };
    ASSERT_TRUE(Eventually(read));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Read once more after the pause, so that a third line written late would fail the exact
    // count.
    read();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0].find(" Bulk Order Requested - PELKOrderNo- "), std::string::npos);
}

// The special board has its own request topics, but its answers come back on the equity topics;
// only the fill has a topic of its own, ORDTRDNOTF_ODD.
TEST_F(DerivOrdersEndToEnd, SpecialBoardOrdersTheirFillsAndRejections) {
    const auto& oddLot = host_.Pick(Segment::RixEquity, 2);
    // The board's suffix is part of the symbol: the lookup and the order record both use it, and
    // the request must carry the text found for it.
    const std::string unique = host_.scrip().GetUniqSymForNSESymSR(oddLot.symbol + "-OD");
    ASSERT_EQ(sim_->Command("set fill full"), "ok");
    Texts t;
    rec::OrderAddRec r = Add(t, oddLot, 2, 7, oddLot.symbol + "-OD");
    // Must come back as the request's expiry date; the futures order left it zero and got zero.
    r.ValidityDate = 20240130;
    host_.Publish("PMORADRQ", &r, sizeof r);
    ASSERT_TRUE(sim_->WaitRequests("PMORADRQ", 1, 60000));
    const auto got = Received<pc::match::TEquityOrderAddRequest>("PMORADRQ");
    pc::match::TEquityOrderAddRequest want;
    static_cast<pc::EquityOrderFields&>(want) = got;
    EXPECT_EQ(got.GetSymbol(), unique);
    // Here the date is checked against the host's fixed session date, not copied from the request
    // as in the futures test.
    EXPECT_EQ(got.m_Date, pelk::orders::testing::kSessionDate);
    EXPECT_EQ(got.m_ExpiryDate, 20240130);
    const auto body = Body("PMORADRQ");
    ASSERT_EQ(body.size(), 114u);
    EXPECT_EQ(body[84], ' ');

    // Response, confirmation, and the fill: the special-board record and two trade lines.
    ASSERT_TRUE(WaitCount("ORDADDCHE", 2));
    ASSERT_TRUE(WaitCount("ORDTRDNOTF_ODD", 1));
    // One line for the response, two for the confirmation and two for the fill, which puts the
    // fill at positions 3 and 4.
    ASSERT_TRUE(WaitLines(5));
    const auto lines = host_.Lines();
    EXPECT_EQ(lines[0].text.rfind("    Pelk : ", 0), 0u);
    EXPECT_NE(lines[0].text.find("ODDLOT"), std::string::npos) << lines[0].text;
    EXPECT_EQ(lines[1].text.rfind("    Exch : ", 0), 0u);
    EXPECT_EQ(lines[3].kind, 4);
    EXPECT_EQ(lines[4].kind, 0);

    // Rejections by the system and by the exchange.
    host_.ClearLines();
    ASSERT_EQ(sim_->Command("set order.reply reject system"), "ok");
    host_.Publish("PMORADRQ", &r, sizeof r);
    // The first rejection must be in before the reply setting changes, or the first order could be
    // answered with the second kind.
    ASSERT_TRUE(WaitLines(1));
    ASSERT_EQ(sim_->Command("set order.reply reject exchange"), "ok");
    host_.Publish("PMORADRQ", &r, sizeof r);
    // The lines were not cleared in between, so the system's rejection is still the first, and the
    // exchange's adds three after it.
    ASSERT_TRUE(WaitLines(4));
    const auto rejected = host_.Lines();
    EXPECT_EQ(rejected[0].text.rfind("    Pelk : ", 0), 0u);
    EXPECT_EQ(rejected[0].kind, 4);
    EXPECT_EQ(rejected.back().kind, 0);
    EXPECT_EQ(rejected.back().text.rfind("    Exch : ", 0), 0u);

    // The cancel of an order the server does not know: the rejection response.
    host_.ClearLines();
    rec::OrderCancelRec c{};
    c.SegmentNo = 2;
    c.InvestorID = t("INV0003");
    c.OrderRefNo = t("424242");
    c.LastModTime = t("");
    host_.Publish("PMORCARQ", &c, sizeof c);
    ASSERT_TRUE(WaitCount("ORDREJCHE", 1));
    ASSERT_TRUE(WaitLines(1));
    EXPECT_NE(host_.Lines()[0].text.find("Cancel"), std::string::npos) << host_.Lines()[0].text;
}

// These checks are about messages coming exactly once, so each wait for the first arrival is
// followed by a pause and an exact comparison.
TEST_F(DerivOrdersEndToEnd, ADerivativeTradeReachesTheDerivativeTopicOnceAndAConversionGoesOnce) {
    ASSERT_EQ(sim_->Command("set fill full"), "ok");
    const auto& currency = host_.Pick(Segment::NseCurrency, 0);
    Texts t;
    const rec::OrderAddRec r = Add(t, currency, 1, 0, currency.contractName);
    host_.Publish("DRORADRQ", &r, sizeof r);
    ASSERT_TRUE(WaitCount("DRORDTRDNOTF", 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Count("DRORDTRDNOTF"), 1u);

    // A futures fill comes as "DRTRDNOTIF", cut by the header to "DRTRDNOT": DerivEntry still
    // gets it, and it reaches the derivative topic once.
    const auto& future = host_.Pick(Segment::NseFo, 0);
    const rec::OrderAddRec f = Add(t, future, 5, 0, future.contractName);
    host_.Publish("DRORADRQ", &f, sizeof f);
    // The count includes the currency fill from above, so the futures fill is the second.
    ASSERT_TRUE(WaitCount("DRORDTRDNOTF", 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Count("DRORDTRDNOTF"), 2u);

    rec::ConvertDeliveryRec conv{};
    conv.SegmentNo = 2;
    conv.ConvertQty = 1;
    conv.SymbolText = t(host_.Pick(Segment::NseEquity, 0).symbol);
    conv.ClientCode = t("INV0003");
    host_.Publish("CONVDELV", &conv, sizeof conv);
    ASSERT_TRUE(sim_->WaitRequests("CTODACRQ", 1, 60000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Asks for a second request and expects not to get one; the pause before it gave a duplicate
    // time to arrive, so a short wait is enough.
    EXPECT_FALSE(sim_->WaitRequests("CTODACRQ", 2, 10));
}

// The exercise road has its own record, request code and answer line. The same record serves
// twice, first with a contract the server holds and then with one it does not.
TEST_F(DerivOrdersEndToEnd, ExerciseRequestsAndTheirAnswer) {
    const auto& option = host_.Pick(Segment::NseFo, 3);
    Texts t;
    rec::ExerciseRequestRec r{};
    r.ProductIndex = 5;
    r.ExerciseType = 1;
    r.Quantity = 50;
    r.ClientOrderRef = t("REF1");
    r.OrderId = t(" ");
    r.ClientId = t("INV0003");
    r.ContractCode = t(option.contractName);
    host_.Publish("EXORDERRQ", &r, sizeof r);
    ASSERT_TRUE(sim_->WaitRequests("EXRTXNRQ", 1, 60000));
    const auto got = Received<pc::TExerciseDesk>("EXRTXNRQ");
    // As with orders, the contract name in the record is exchanged for the instrument's unique
    // text before sending.
    EXPECT_EQ(got.GetSymbol(), host_.Unique(option));
    EXPECT_EQ(got.GetClOrdID(), "REF1");
    EXPECT_EQ(Body("EXRTXNRQ").size(), 87u);
    ASSERT_TRUE(WaitLines(1));
    EXPECT_EQ(host_.Lines()[0].text, " Exercise is Sucessfull !!!!!");
    EXPECT_EQ(host_.Lines()[0].kind, 0);

    // A contract the server does not hold is refused: nothing is told.
    r.ContractCode = t("NO SUCH CONTRACT");
    host_.Publish("EXORDERRQ", &r, sizeof r);
    // The second request must reach the server, which shows that the refusal is made there and not
    // before sending.
    ASSERT_TRUE(sim_->WaitRequests("EXRTXNRQ", 2, 60000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Still the one line from the first exercise, as the list was not cleared.
    EXPECT_EQ(host_.Lines().size(), 1u);
}

TEST_F(DerivOrdersEndToEnd, ForeignBoardFillsAndCurrencySpreads) {
    const auto& all = host_.universe().instruments;
    // Pick goes by segment and index only, so the first instrument on the wanted board is searched
    // for here.
    const auto foreign = std::find_if(all.begin(), all.end(), [](const pelk::gen::Instrument& i) {
        return i.segment == Segment::VeyEquity && i.board == "FR";
    });
    // An instrument with a buy token for its spread is a spread contract; plain currency contracts
    // have 0 there.
    const auto spread = std::find_if(all.begin(), all.end(), [](const pelk::gen::Instrument& i) {
        return i.segment == Segment::NseCurrency && i.spreadBuyToken != 0;
    });
    ASSERT_NE(foreign, all.end());
    ASSERT_NE(spread, all.end());
    ASSERT_EQ(sim_->Command("set fill full"), "ok");
    Texts t;
    const rec::OrderAddRec board = Add(t, *foreign, 2, 8, foreign->symbol + "-FR");
    host_.Publish("PMORADRQ", &board, sizeof board);
    ASSERT_TRUE(WaitCount("ORDTRDNOTF_ODD", 1));
    ASSERT_TRUE(WaitLines(5));
    const auto lines = host_.Lines();
    EXPECT_NE(lines[0].text.find("FOREIGN"), std::string::npos) << lines[0].text;
    // The fill is shown twice with the same text, and the second copy has kind 0.
    EXPECT_EQ(lines[3].text, lines[4].text);
    EXPECT_EQ(lines[4].kind, 0);

    // The currency spread: accepted on the spread topic; the response, though it names the
    // exchange's order number already, is the request line, and the exchange's notice the one
    // confirmation, on both lists; its fill reaches the spread cache.
    host_.ClearLines();
    const rec::OrderAddRec r = Add(t, *spread, 1, 0, spread->contractName);
    host_.Publish("DRORADRQ", &r, sizeof r);
    ASSERT_TRUE(sim_->WaitRequests("CUSPADRQ", 1, 60000));
    // A spread goes out under its token written as decimal text, not under its contract name.
    EXPECT_EQ(Received<pc::TFOOrderAddRequest>("CUSPADRQ").GetSymbol(),
              std::to_string(spread->token));
    ASSERT_TRUE(WaitCount("DRSPORDADDCHE", 2));
    ASSERT_TRUE(WaitCount("SPORDTRDNOTF", 1));
    // One request line and two confirmation lines. The pause after it lets a second confirmation
    // appear, which the comparison at the end would then catch.
    ASSERT_TRUE(WaitLines(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Keeps the kinds in order of arrival, so one comparison checks the number of confirmations,
    // their kinds and their order.
    std::vector<int32_t> confirmedKinds;
    size_t requested = 0;
    for (const auto& line : host_.Lines()) {
        if (line.text.find(" Currency Derivative LIMIT Order Confirmed - ") != std::string::npos) {
            EXPECT_EQ(line.text.rfind("    Exch :  Time [", 0), 0u) << line.text;
            confirmedKinds.push_back(line.kind);
        } else if (line.text.find(" Order Requested - ") != std::string::npos) {
            EXPECT_EQ(line.kind, 4);
            ++requested;
        }
    }
    EXPECT_EQ(requested, 1u);
    EXPECT_EQ(confirmedKinds, (std::vector<int32_t>{4, 0}));
}

// Every family's modification and cancellation go out under its own codes, and their answers
// reach the caches: currency, commodity, the currency spread and the special board.
TEST_F(DerivOrdersEndToEnd, EachFamilyModifiesAndCancels) {
    const auto& all = host_.universe().instruments;
    const auto spread = std::find_if(all.begin(), all.end(), [](const pelk::gen::Instrument& i) {
        return i.segment == Segment::NseCurrency && i.spreadBuyToken != 0;
    });
    ASSERT_NE(spread, all.end());
    const auto& oddLot = host_.Pick(Segment::RixEquity, 2);
    // One row for each family: what to order, the codes its three requests must have at the
    // server, and the topics where the answers must arrive. The loop below has no other knowledge
    // of the families, apart from segment 2's own topics and the spread flag.
    struct Case {
        const pelk::gen::Instrument* instrument;
        int32_t segment;
        int32_t exchange;
        std::string symbol;
        const char* addTopic;
        const char* add;
        const char* modify;
        const char* cancel;
        const char* addRecord;
        const char* modifyRecord;
        const char* cancelRecord;
        size_t addRecords;     // the response, and the exchange's notice where the family has one
        size_t cancelRecords;  // the same for the cancellation
    };
    const auto& currency = host_.Pick(Segment::NseCurrency, 0);
    const auto& commodity = host_.Pick(Segment::NcdCommodity, 0);
    const Case cases[] = {
        {&currency, 1, 0, currency.contractName, "DRORADRQ", "CUORADRQ", "CUORMORQ", "CUORCARQ",
         "DRORDADDCHE", "DRMODACPCHE", "DRCANACPCHE", 1, 2},
        {&commodity, 0, 3, commodity.contractName, "DRORADRQ", "CMORADRQ", "CMORMORQ", "CMORCARQ",
         "DRORDADDCHE", "DRMODACPCHE", "DRCANACPCHE", 1, 2},
        {&*spread, 1, 0, spread->contractName, "DRORADRQ", "CUSPADRQ", "CUSPMORQ", "CUSPCARQ",
         "DRSPORDADDCHE", "DRSPMODACPCHE", "DRSPCANACPCHE", 2, 2},
        {&oddLot, 2, 7, oddLot.symbol + "-OD", "PMORADRQ", "PMORADRQ", "PMORMORQ", "PMORCARQ",
         "ORDADDCHE", "ORDACPCHE", "ORDCANCACHE", 2, 2},
    };
    // These must be recorded before the spread's turn in the loop, and SetUp does not do it.
    for (const char* topic : {"DRSPMODACPCHE", "DRSPCANACPCHE"}) {
        host_.bus().Record(topic);
    }
    Texts t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        // Currency and commodity share their three record topics, so counts are taken from where
        // the previous family left off. After the currency order's one add record, the commodity
        // order waits for a second.
        const size_t adds = Count(c.addRecord);
        const size_t modifies = Count(c.modifyRecord);
        const size_t cancels = Count(c.cancelRecord);
        const rec::OrderAddRec r = Add(t, *c.instrument, c.segment, c.exchange, c.symbol);
        host_.Publish(c.addTopic, &r, sizeof r);
        // Each request code belongs to one family here, so this count needs no starting value.
        ASSERT_TRUE(sim_->WaitRequests(c.add, 1, 60000));
        ASSERT_TRUE(WaitCount(c.addRecord, adds + c.addRecords));
        char orderNo[19] = {};
        // The order number is the first 18 bytes of each family's add record. The array has one
        // byte more and starts zeroed, so the text is terminated even when all 18 are used.
        std::memcpy(orderNo, host_.bus().Received(c.addRecord).back().data(), 18);

        rec::OrderModifyRec m{};
        m.SegmentNo = c.segment;
        m.Exchange = c.exchange;
        m.ExchangeCode = c.exchange;
        m.OrderType = 1;
        m.Price = r.Price;
        m.Quantity = r.Quantity * 2;
        m.Settlement = 1;
        m.PriceConfirmed = 1;
        m.OrderTimestamp = t("0");
        m.OrderRef = t(orderNo);
        m.InvestorId = t("INV0003");
        m.Symbol = t(c.symbol);
        // Only the special board has a modify topic of its own; the other three families share
        // one, and the request code shows whether the record was routed to the right one.
        const char* modifyTopic = c.segment == 2 ? "PMORMORQ" : "DRORMORQ";
        host_.Publish(modifyTopic, &m, sizeof m);
        ASSERT_TRUE(sim_->WaitRequests(c.modify, 1, 60000));
        EXPECT_EQ(Body(c.modify).size(), 143u);
        ASSERT_TRUE(WaitCount(c.modifyRecord, modifies + 1));

        rec::OrderCancelRec x{};
        x.SegmentNo = c.segment;
        // The cancel record names no symbol, so the spread is marked by this flag; the modify
        // record above carries the symbol instead.
        x.SpreadFlag = c.instrument->spreadBuyToken != 0 ? 1 : 0;
        x.InvestorID = t("INV0003");
        x.OrderRefNo = t(orderNo);
        x.LastModTime = t("");
        host_.Publish(c.segment == 2 ? "PMORCARQ" : "DRORCARQ", &x, sizeof x);
        ASSERT_TRUE(sim_->WaitRequests(c.cancel, 1, 60000));
        EXPECT_EQ(Body(c.cancel).size(), 88u);
        // The response, then the exchange's notice of the cancellation: under the response's
        // code where the family has no notice code of its own.
        ASSERT_TRUE(WaitCount(c.cancelRecord, cancels + c.cancelRecords));
    }
}

}  // namespace
