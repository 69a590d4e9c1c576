// OrderTrail through its exports and the real bus: order and spread histories in blocks, and the
// trader limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/order_trail_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using namespace pelk::orders::testing;

// Strings of HistoryEventRec.
enum { kOrderId, kSymbol, kSellSymbol, kInvestor, kExchOrder, kUser, kTime, kSettlor, kRef };

// Each test runs against its own OrderHost, because GoogleTest builds a new fixture object for
// every test. The helpers play both sides of the bus: History publishes what a window would ask,
// OrderBlock publishes what the server would answer, and the tests then compare the recorded
// requests, rows and query ends.
class OrderTrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.bus().RecordRows("UIORDHIS", 21, 9);
        host_.bus().RecordRows("UITRDLMIT", 4, 11);
        host_.bus().Record("UIQURYEND");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // component that did not start.
        ASSERT_TRUE(host_.Start("OrderTrail", "InitialiseOrderTrail"));
    }

    void History(const char* topic, int32_t product) {
        // The texts stay in scope until Publish has returned, so whatever the record holds from
        // them is still there during delivery.
        Texts t;
        rec::HistoryRequestRec q{product, t("1000000001"), t("1100000000001"), t("INV0001")};
        host_.Publish(topic, &q, sizeof q);
    }

    static pc::TOrderTrailRec Event(int n) {
        pc::TOrderTrailRec e;
        pc::SetText(e.m_ReferenceId, "REF" + std::to_string(n));
        e.m_OrderEvent = n % 3;
        e.m_OrderQty = 100;
        e.m_PelkLmDate = 20240115;
        // The time needs 64 bits, and adding n gives each event its own, so a follow-up request
        // can be traced to the event it continues from: Event(2) has 91500000002.
        e.m_PelkLmTime = 91500000000LL + n;
        return e;
    }

    // The order, investor and exchange order number repeat those that History asks for. The end
    // mark decides what follows: 'N' makes the component ask for the next block, while the blank
    // used for the last block ends the query.
    void OrderBlock(std::vector<pc::TOrderTrailRec> events, char end) {
        pc::Tordertrailresponse page;
        pc::SetText(page.m_OrderID, "1000000001");
        pc::SetText(page.m_InvestorID, "INV0001");
        pc::SetText(page.m_ExchOrderID, "1100000000001");
        pc::SetText(page.m_ExchangeID, "BSE");
        page.m_Product = 5;
        page.m_CIFCode = 1;
        pc::SetText(page.m_Symbol, "PLKF");
        pc::SetText(page.m_DisplaySymbol, "I20240125");
        page.m_OrderSide = 1;
        page.m_EndOfBlock = end;
        // The count is a field of its own beside the entries, so it is taken from the same vector
        // that fills them.
        page.m_NoofRecords = static_cast<int16_t>(events.size());
        for (auto& e : events) {
            page.AddEntry(e);
        }
        PublishReply(host_, "ORDHISRP", page);
    }

    OrderHost host_;
};

// Blocks of two, one and one events lead to three requests: the opening one, one from the time of
// REF2 and one from the time of REF3. The block with REF4 is not marked 'N', so it asks for
// nothing more and ends the query.
TEST_F(OrderTrailTest, HistoryInThreeBlocksEndsOnceWith23) {
    History("ORDHISRQ", 8);
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].body.size(), 65u);
    // The declared length is 20 more than the body: 65 + 20 = 85.
    EXPECT_EQ(requests[0].declared, 85u);
    auto first = RequestBody<pc::TOrderTrailRequest>(requests[0]);
    EXPECT_EQ(first.m_Product, 1);  // product 8 asks as 1
    EXPECT_EQ(first.m_CIFCode, 0);
    EXPECT_EQ(first.m_TransactionTime, 0);

    OrderBlock({Event(1), Event(2)}, 'N');
    OrderBlock({Event(3)}, 'N');
    EXPECT_TRUE(QueryEnds(host_).empty());
    OrderBlock({Event(4)}, ' ');
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndOrderHistory});
    requests = host_.Requests();
    // The list is cumulative, so index 0 is still the opening request and the continuations are at
    // 1 and 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(RequestBody<pc::TOrderTrailRequest>(requests[1]).m_TransactionTime, 91500000002LL);
    EXPECT_EQ(RequestBody<pc::TOrderTrailRequest>(requests[2]).m_TransactionTime, 91500000003LL);
    EXPECT_EQ(RequestBody<pc::TOrderTrailRequest>(requests[2]).m_TransactionDate, 20240115);

    const auto rows = host_.bus().Rows("UIORDHIS");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ints[0], 1);  // BSE
    EXPECT_EQ(rows[0].ints[3], 1);  // the head's side
    EXPECT_EQ(rows[1].ints[13], 2);
    EXPECT_EQ(rows[0].texts[kSellSymbol], " ");
    // A result of 0 from find means that the text starts with this prefix.
    EXPECT_EQ(rows[0].texts[kSymbol].find("FUTIDX-PLKF-"), 0u);
    EXPECT_EQ(rows[3].texts[kRef], "REF4");
    EXPECT_EQ(rows[3].texts[kTime], "91500000004");
    // Four rows and one query end make five notifications.
    EXPECT_TRUE(host_.WaitNotifies(0, 5));
}

// A spread request goes out under the same code as a plain history and differs in the class bytes
// of its body, while its reply arrives on a topic of its own. The buy leg "PLKF-NEAR" with
// "I20240125" must come out as "FUTIDX-PLKF-25Jan2024", so the part from the dash on is cut.
TEST_F(OrderTrailTest, SpreadHistoryAsksClassSpAndCutsLegCodes) {
    History("SPORDHISRQ", 5);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, "ORDHISRQ");
    EXPECT_EQ(std::string(requests[0].body.begin() + 2, requests[0].body.begin() + 4), "SP");

    pc::TSpreadOrderTrailRsp page;
    pc::SetText(page.m_OrderID, "1000000001");
    pc::SetText(page.m_InvestorID, "INV0001");
    pc::SetText(page.m_ExchangeID, "NSE");
    page.m_Product = 5;
    page.m_CIFCode = 1;
    pc::SetText(page.m_BuySymbol, "PLKF-NEAR");
    pc::SetText(page.m_BuyDisplaySymbol, "I20240125");
    pc::SetText(page.m_SellSymbol, "PLKF");
    pc::SetText(page.m_SellDisplaySymbol, "I20240222");
    page.m_NoofRecords = 1;
    pc::TSpreadOrderTrailRec e;
    e.m_OrderSide = 0;
    e.m_OrderEvent = 1;
    page.AddEntry(e);
    PublishReply(host_, "SPORHSRP", page);
    const auto rows = host_.bus().Rows("UIORDHIS");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].texts[kSellSymbol].find("FUTIDX-PLKF-22Feb2024"), 0u);
    EXPECT_EQ(rows[0].texts[kSymbol].find("FUTIDX-PLKF-25Jan2024"), 0u);
    EXPECT_EQ(rows[0].texts[kRef], "");
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndOrderHistory});
}

// The investor is the one asked for, but the order number ends in 999 instead of 001.
TEST_F(OrderTrailTest, APageOfAnotherOrderIsDropped) {
    History("ORDHISRQ", 2);
    pc::Tordertrailresponse page;
    pc::SetText(page.m_OrderID, "1000000999");
    pc::SetText(page.m_InvestorID, "INV0001");
    page.m_NoofRecords = 1;
    page.AddEntry(Event(1));
    PublishReply(host_, "ORDHISRP", page);
    EXPECT_EQ(host_.bus().Count("UIORDHIS"), 0u);
}

TEST_F(OrderTrailTest, TraderLimitsAreOneRecordPerProductWithoutAnEnd) {
    Texts t;
    rec::TraderLimitQueryRec q{t(" ")};
    host_.Publish("UITRDLMTREQ", &q, sizeof q);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].published, 24u);
    EXPECT_EQ(requests[0].declared, 20u);
    EXPECT_EQ(requests[0].code, "TRDLIMRQ");
    EXPECT_EQ(requests[0].client, " ");

    pc::TTraderLimitResponse page;
    page.m_NoOfProducts = 3;
    // The products are deliberately unsorted. Product 5 at row 1 shows that rows keep the order of
    // the page, since sorting would put product 2 there.
    for (int32_t product : {2, 5, 1}) {
        pc::TTraderLimitResponseRec r;
        r.m_Product = product;
        r.m_MaxQtyPerOrder = 1000;
        // This value is above the 32-bit maximum of 2147483647, so the row's text proves that the
        // amount is not cut on the way.
        r.m_MaxOrderValuePerDay = 3000000000LL;
        r.m_CumNetTradeValue = -5;
        page.AddEntry(r);
    }
    PublishReply(host_, "TRDLIMRP", page);
    const auto rows = host_.bus().Rows("UITRDLMIT");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].ints[0], 5);
    EXPECT_EQ(rows[1].texts[1], "3000000000");
    EXPECT_EQ(rows[1].texts[9], "-5");
    EXPECT_TRUE(QueryEnds(host_).empty());
    // Three rows and no query end make three notifications, one fewer than a query with an end
    // would give.
    EXPECT_TRUE(host_.WaitNotifies(0, 3));
}

// One request is published on each of the three request topics, so a subscription left behind
// would show up as a recorded request.
TEST_F(OrderTrailTest, UnInitialiseRemovesEverySubscription) {
    auto* stop = host_.Bind<int32_t()>("OrderTrail", "UnInitialiseOrderTrail");
    ASSERT_NE(stop, nullptr);
    stop();
    History("ORDHISRQ", 2);
    History("SPORDHISRQ", 5);
    Texts t;
    rec::TraderLimitQueryRec q{t(" ")};
    host_.Publish("UITRDLMTREQ", &q, sizeof q);
    EXPECT_TRUE(host_.Requests().empty());
}

}  // namespace
