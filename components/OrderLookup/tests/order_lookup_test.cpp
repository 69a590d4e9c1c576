// OrderLookup through its exports and the real bus: order, spread order and circuit price
// queries, with the server's pages published as ReplyRouter republishes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/order_query_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using namespace pelk::orders::testing;

// Starts the component on a test host for each test and offers builders for window queries and
// server pages. Replies are checked through the recorded rows, follow-ups through the requests
// that the host has collected.
class OrderLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two numbers are the integers and texts of one row, and they must match the record.
        // An order row has 24 integers and 14 texts, a circuit row three prices and one symbol.
        // The tests index into these arrays, so a new field shifts their numbers.
        host_.bus().RecordRows("UIORDQRYP", 24, 14);
        host_.bus().RecordRows("UISPORDQRYP", 21, 14);
        host_.bus().RecordRows("UICFTCP", 3, 1);
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("OrderLookup", "InitialiseOrderLookup"));
        unique_ = host_.Unique(host_.Pick(Segment::NseEquity, 1));
    }

    // The record always carries a resume date and time, so the status alone decides whether they
    // are used.
    void OrderQuery(int32_t status, const char* investor = "INV0001") {
        Texts t;
        rec::OrderBookQueryRec q{};
        q.Product = 2;
        q.InstrumentClass = 0;
        q.StartDate = 20240110;
        q.EndDate = 20240115;
        q.QueryStatus = status;
        q.Exchange = 0;
        q.CashMargin = 3;
        q.ResumeDate = 20240111;
        q.ResumeTime = t("777");
        q.InvestorId = t(investor);
        // A symbol is filled in to show that it does not reach the server's request.
        q.Symbol = t("IGNORED");
        host_.Publish("ORBQRYRQ", &q, sizeof q);
    }

    void SpreadQuery() {
        Texts t;
        rec::SpreadQueryRequestRec q{};
        q.Product = 5;
        // A class other than the spread class, so that the test can see it being replaced.
        q.InstrumentClass = 8;
        q.StartDate = 20240110;
        q.EndDate = 20240115;
        q.QueryStatus = 3;
        q.CashMargin = 3;
        q.InvestorId = t("INV0002");
        q.Reserved = t("");
        host_.Publish("SPORBQRYRQ", &q, sizeof q);
    }

    // The number n sets the order id, the quantity and the stamp, so rows can be told apart: n = 2
    // gives order 1000000002, quantity 20, date 20240112 and time 91500000002.
    pc::TOrderRec Order(int n, int32_t product) const {
        pc::TOrderRec o;
        pc::SetText(o.m_OrderID, "100000000" + std::to_string(n));
        pc::SetText(o.m_OnbehalfOfUser, "INV0001");
        // The equity symbol is padded to exercise the trimming before the lookup. The other name
        // is one that the master does not hold, which leads to the default factor texts.
        pc::SetText(o.m_Symbol, product == 2 ? unique_ + "  " : "NOSUCH");
        pc::SetText(o.m_DispSymbol, "I20240125");
        pc::SetText(o.m_SettlorId, "  ");
        o.m_Product = product;
        o.m_CIFCode = product == 2 ? 0 : 1;
        o.m_ExDestination = 0;
        o.m_OrderVerb = 0;
        o.m_TotalQty = 10 * n;
        o.m_OrderQryStatus = 2;
        o.m_LastModifiedDate = 20240110 + n;
        o.m_LastModifiedTime = 91500000000LL + n;
        return o;
    }

    void OrderPage(std::vector<pc::TOrderRec> rows, char end) {
        pc::TOrderLookupResponse page;
        page.m_BoardID = 0;
        page.m_EndOfDld = end;
        // The component takes the number of rows from this field when it unpacks the page, so it
        // has to agree with the entries added.
        page.m_NoOfRecords = static_cast<int16_t>(rows.size());
        for (auto& r : rows) {
            page.AddEntry(r);
        }
        PublishReply(host_, "ORBQRYRP", page);
    }

    OrderHost host_;
    std::string unique_;
};

// Both queries carry the same resume stamp and differ only in status, so the difference between
// the two requests comes from the status alone.
TEST_F(OrderLookupTest, StatusZeroReadsTheBookFromItsStartOtherStatusesResume) {
    OrderQuery(0);
    OrderQuery(3);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Pins the encoded length of the request; adding or widening a field of the message would show
    // here.
    ASSERT_EQ(requests[0].body.size(), 46u);
    const auto first = RequestBody<pc::TOrderLookupRequest>(requests[0]);
    EXPECT_EQ(first.m_Date, 19000101);
    EXPECT_EQ(first.m_Time, 0);
    EXPECT_STREQ(first.m_Symbol, "");
    const auto resumed = RequestBody<pc::TOrderLookupRequest>(requests[1]);
    EXPECT_EQ(resumed.m_Date, 20240111);
    EXPECT_EQ(resumed.m_Time, 777);
    EXPECT_EQ(resumed.m_OrderQryStatus, 3);
    EXPECT_EQ(requests[1].client, "INV0001");
}

TEST_F(OrderLookupTest, OrderPagesPublishRowsWithNotifyAndContinueFromTheLastRow) {
    OrderQuery(0);
    // The order of the rows matters: the second one has the later stamp, and the follow-up must
    // ask from it.
    OrderPage({Order(1, 5), Order(2, 5)}, 'N');
    ASSERT_EQ(host_.bus().Count("UIORDQRYP"), 2u);
    EXPECT_TRUE(host_.WaitNotifies(0, 2));
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto follow = RequestBody<pc::TOrderLookupRequest>(requests[1]);
    EXPECT_EQ(follow.m_Date, 20240112);
    EXPECT_EQ(follow.m_Time, 91500000002LL);
    // A page that is continued must not end the query as well, or the window would take the list
    // for complete.
    EXPECT_TRUE(QueryEnds(host_).empty());

    // A blank mark makes this the last page. Its row is an equity, so the one list covers both
    // naming branches of AddOrder.
    OrderPage({Order(3, 2)}, ' ');
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndOrders});
    const auto rows = host_.bus().Rows("UIORDQRYP");
    ASSERT_EQ(rows.size(), 3u);
    // A contract the master does not hold: 0, 1, 0, 1, 0.
    EXPECT_EQ(std::vector<std::string>(rows[0].texts.begin() + 6, rows[0].texts.begin() + 11),
              (std::vector<std::string>{"0", "1", "0", "1", "0"}));
    EXPECT_EQ(rows[0].ints[14], 2);  // FUTIDX
    EXPECT_EQ(rows[0].texts[5], " ");
    // The padding given to the symbol is gone here, which shows that the text is built from the
    // trimmed form.
    EXPECT_EQ(rows[2].texts[12], "2-" + unique_);
    EXPECT_EQ(rows[2].texts[11], " ");  // a blank settlor
    EXPECT_EQ(rows[2].ints[14], 0);
}

// Follows a spread query from the shared request code to its own row topic and end number.
TEST_F(OrderLookupTest, SpreadQueryAsksWithClassSpAndEndsWith21) {
    SpreadQuery();
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, "ORBQRYRQ");
    // "SP" is for encoding only: read back, it is not a class.
    EXPECT_EQ(std::string(requests[0].body.begin() + 2, requests[0].body.begin() + 5),
              std::string("SP\0", 3));

    pc::TSpreadorderrec row;
    pc::SetText(row.m_InvestorID, "INV0002");
    pc::SetText(row.m_BuySymbol, "PLKF-X");
    pc::SetText(row.m_BuyDisplaySymbol, "I20240125");
    pc::SetText(row.m_SellDisplaySymbol, "I20240222");
    // The sell leg has no suffix while the buy leg has one, yet both names must start alike.
    pc::SetText(row.m_SellSymbol, "PLKF");
    pc::SetText(row.m_ContractId, "SPREAD1");
    row.m_Product = 5;
    row.m_CIFCode = 1;
    row.m_ExchangeID = 0;
    pc::TSpreadOrderResponse page;
    page.m_EndOfDld = ' ';
    page.m_NoOfRecords = 1;
    page.AddEntry(row);
    PublishReply(host_, "SPORQYRP", page);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndSpreadOrders});
    const auto rows = host_.bus().Rows("UISPORDQRYP");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].texts[3].find("FUTIDX-PLKF-"), 0u);  // the leg code cut at the hyphen
    EXPECT_EQ(rows[0].texts[4].find("FUTIDX-PLKF-"), 0u);
    EXPECT_EQ(rows[0].texts[13], "SPREAD1");
}

// Two blocks are played: the first is marked for continuation, the second is the same page with a
// blank mark.
TEST_F(OrderLookupTest, CircuitBlocksContinueAfterTheLastInstrumentWithoutAnEnd) {
    rec::CircuitQueryRec q{2, 0, 1};
    host_.Publish("UICIRSYMQ", &q, sizeof q);
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, "CFTPRICQ");
    EXPECT_EQ(requests[0].client, " ");
    EXPECT_EQ(requests[0].body, (std::vector<uint8_t>{'B', 'S', 'E', 0, '5', 0, 0, 0, 0, 0}));

    pc::TCftPriceRespClass page;
    page.m_LastMkiNo = 4711;
    page.m_EndOfBlock = 'N';
    page.m_CountOfRsp = 3;
    for (int i = 0; i < 3; ++i) {
        pc::TFilterPriceInfo p;
        pc::SetText(p.m_Symbol, "SYM" + std::to_string(i));
        p.m_PriceFilterHigh = 110 + i;
        page.AddEntry(p);
    }
    PublishReply(host_, "CFTPRICP", page);
    EXPECT_EQ(host_.bus().Count("UICFTCP"), 3u);
    requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The follow-up asks from the block's last instrument number, not from the number of rows
    // received.
    EXPECT_EQ(RequestBody<pc::TCftPriceReqClass>(requests[1]).m_MktInstrNo, 4711);

    page.m_EndOfBlock = ' ';
    PublishReply(host_, "CFTPRICP", page);
    // Still two requests: the blank mark stops the chain. The second block's three rows are
    // published all the same.
    EXPECT_EQ(host_.Requests().size(), 2u);
    EXPECT_TRUE(QueryEnds(host_).empty());
    // Index 5 is the last of six rows, three from each block.
    EXPECT_EQ(host_.bus().Rows("UICFTCP")[5].texts[0], "SYM2");
}

// Stops the component, shows that its three window queries no longer cause requests, then starts
// it again.
TEST_F(OrderLookupTest, UnInitialiseRemovesAllSixTopics) {
    auto* stop = host_.Bind<int32_t()>("OrderLookup", "UnInitialiseOrderLookup");
    ASSERT_NE(stop, nullptr);
    stop();
    OrderQuery(0);
    SpreadQuery();
    rec::CircuitQueryRec q{2, 0, 1};
    host_.Publish("UICIRSYMQ", &q, sizeof q);
    EXPECT_TRUE(host_.Requests().empty());
    ASSERT_TRUE(host_.Start("OrderLookup", "InitialiseOrderLookup"));
    // The second start in a row must not register the topics twice; one query then gives exactly
    // one request.
    ASSERT_TRUE(host_.Start("OrderLookup", "InitialiseOrderLookup"));
    SpreadQuery();
    EXPECT_EQ(host_.Requests().size(), 1u);
}

}  // namespace
