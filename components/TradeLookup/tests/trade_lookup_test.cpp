// TradeLookup through its exports and the real bus: the test publishes the trade books' query
// and the server's pages as ReplyRouter republishes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/trade_query_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using namespace pelk::orders::testing;

// Offsets of the strings in ExecutionRowRec.
enum Text {
    // These index the texts of a recorded row. The first six run from 0 to 5 and the later ones
    // are set by hand because the positions between them have no name here, so a string inserted
    // into the record moves every number after it.
    kValue,
    kTime,
    kUser,
    kSymbol,
    kTradeId,
    kOrderId,
    kSeries = 8,
    kQtyNum = 10,
    kLot = 14,
    kProductSymbol = 17
};

// Each test gets its own host with the component already started. Query publishes a window's
// request, Page plays the server's answer, and the assertions read back what the host recorded.
class TradeLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recording is set up before the component starts, so that nothing it publishes on these
        // two topics is missed.
        host_.bus().RecordRows("UITRDQRYP", 12, 19);
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("TradeLookup", "InitialiseTradeLookup"));
        // The trades name their instrument only through unique_, while the expected symbol and
        // series are read from equity_, so both must describe the same instrument.
        equity_ = &host_.Pick(Segment::NseEquity, 2);
        unique_ = host_.Unique(*equity_);
    }

    int32_t Query(const char* investor, int32_t exchange = 0, const char* resume = "0",
                  int32_t resumeDate = 0) {
        // Declared before the record and alive until Publish returns, because the record's strings
        // come from it.
        Texts t;
        rec::ExecutionQueryRec q{};
        q.Product = 2;
        q.InstrumentClass = 0;
        q.StartDate = 20240110;
        q.EndDate = 20240115;
        q.Exchange = exchange;
        q.CashMargin = 3;
        q.Board = 0;
        q.ResumeDate = resumeDate;
        q.ResumeTime = t(resume);
        q.Symbol = t("");
        q.InvestorId = t(investor);
        return host_.Publish("TRDQRYRQ", &q, sizeof q);
    }

    // Builds a trade whose fields can be told apart by n: trade 2 has quantity 200, side 0, date
    // 20240112 and a time ending in 2. The ids append n to a fixed prefix, so single digits keep
    // their length constant.
    pc::TTradeRec Trade(int n) const {
        pc::TTradeRec r;
        pc::SetText(r.m_OrderID, "10000000" + std::to_string(n));
        pc::SetText(r.m_TradeId, "T00000000" + std::to_string(n));
        pc::SetText(r.m_OnbehalfOfUser, "INV0001");
        // The trailing blanks are deliberate input: the product-symbol key of the published row
        // must come out without them.
        pc::SetText(r.m_Symbol, unique_ + "   ");
        r.m_Product = 2;
        r.m_CIFCode = 0;
        r.m_ExDestination = 0;
        r.m_OrderVerb = n % 2;
        r.m_TradeQty = 100 * n;
        r.m_TradePrice = 1234500;
        r.m_CashMargin = 1;
        r.m_BrokerType = 0;
        r.m_LastModifiedDate = 20240110 + n;
        r.m_LastModifiedTime = 93000000000LL + n;
        return r;
    }

    // The record count is taken from the rows, so pages built here are consistent; a test that
    // needs a wrong count fills the response itself. An end of 'N' announces more pages, a blank
    // the last one.
    void Page(std::vector<pc::TTradeRec> rows, char end, int32_t rc = 0) {
        pc::TTradeLookupResponse page;
        page.m_BoardID = 0;
        page.m_EndOfDld = end;
        page.m_NoOfRecords = static_cast<int16_t>(rows.size());
        for (auto& r : rows) {
            page.AddEntry(r);
        }
        PublishReply(host_, "TRDQRYRP", page, rc);
    }

    OrderHost host_;
    // Points at an instrument the host picked, so it is not owned here; it stays null if the start
    // in SetUp fails, in which case gtest does not run the test body.
    const pelk::gen::Instrument* equity_ = nullptr;
    std::string unique_;
};

TEST_F(TradeLookupTest, FirstQueryPacksTheRecordBehindTheInvestorsHeader) {
    ASSERT_EQ(Query("INV0001", 2), 0);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, "TRDQRYRQ");
    EXPECT_EQ(requests[0].client, "INV0001");
    ASSERT_EQ(requests[0].body.size(), 44u);
    // The declared length covers the 20 bytes in front of the body as well as the 44 of the body.
    EXPECT_EQ(requests[0].declared, 20u + 44u);
    const auto r = RequestBody<pc::TTradeLookupRequest>(requests[0]);
    EXPECT_EQ(r.m_Product, 1);  // exchange 2 always asks for product 1
    EXPECT_EQ(r.m_ExDestination, 2);
    EXPECT_EQ(r.m_StartDate, 20240110);
    EXPECT_EQ(r.m_EndDate, 20240115);
    EXPECT_EQ(r.m_CashMargin, 3);
    EXPECT_STREQ(r.m_Symbol, "");
    // A first query resumes from nowhere: the record's zero date and "0" time arrive as zeros.
    EXPECT_EQ(r.m_Date, 0);
    EXPECT_EQ(r.m_Time, 0);
}

TEST_F(TradeLookupTest, PagesFollowFromTheLastTradesStampUntilTheLastPageEndsWithTen) {
    ASSERT_EQ(Query("INV0001"), 0);
    Page({Trade(1), Trade(2), Trade(3)}, 'N');
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto follow = RequestBody<pc::TTradeLookupRequest>(requests[1]);
    // The follow-up takes its position from trade 3, the last row of the page: 20240110 + 3 and
    // 93000000000 + 3. The query's own start date stays as it was.
    EXPECT_EQ(follow.m_Date, 20240113);
    EXPECT_EQ(follow.m_Time, 93000000003LL);
    EXPECT_EQ(follow.m_StartDate, 20240110);
    EXPECT_EQ(requests[1].client, "INV0001");
    EXPECT_TRUE(QueryEnds(host_).empty());

    Page({Trade(4)}, ' ');
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndTrades});
    const auto rows = host_.bus().Rows("UITRDQRYP");
    // Rows of both pages add up, three and one, so index 1 is trade 2 of the first page.
    ASSERT_EQ(rows.size(), 4u);
    const auto& row = rows[1];
    EXPECT_EQ(row.ints[1], 0);    // side of trade 2
    EXPECT_EQ(row.ints[2], 200);  // quantity
    EXPECT_EQ(row.ints[7], 20240112);
    // Value is quantity times raw price, 200 * 1234500, with no scaling.
    EXPECT_EQ(row.texts[kValue], "246900000");
    EXPECT_EQ(row.texts[kTime], "93000000002");
    EXPECT_EQ(row.texts[kTradeId], "T000000002");
    EXPECT_EQ(row.texts[kSymbol], equity_->symbol);
    EXPECT_EQ(row.texts[kSeries], equity_->series);
    EXPECT_EQ(row.texts[kProductSymbol], "2-" + unique_);  // blanks cut
    EXPECT_EQ(row.texts[kQtyNum], "0");
    EXPECT_EQ(row.texts[kLot], "0");
    EXPECT_EQ(host_.Requests().size(), 2u);
}

// Quantity and price each fit 32 bits, but 500000 * 2000000000 is 10 to the 15th, far over the
// 32-bit limit of 2147483647, so the product has to be formed in 64 bits.
TEST_F(TradeLookupTest, TradeValueKeepsAllSixtyFourBits) {
    ASSERT_EQ(Query("INV0001"), 0);
    auto big = Trade(1);
    big.m_TradeQty = 500000;
    big.m_TradePrice = 2000000000;
    Page({big}, ' ');
    const auto rows = host_.bus().Rows("UITRDQRYP");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].texts[kValue], "1000000000000000");
}

TEST_F(TradeLookupTest, FailedAndBadPagesEndTheQuery) {
    ASSERT_EQ(Query("INV0001"), 0);
    Page({Trade(1)}, ' ', -100);  // a failure code that reached the component
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndTrades});

    ASSERT_EQ(Query("INV0001"), 0);
    // Five rows counted, two present: nothing of the page is published.
    pc::TTradeLookupResponse page;
    page.m_EndOfDld = 'N';
    page.m_NoOfRecords = 5;
    page.AddEntry(Trade(1));
    page.AddEntry(Trade(2));
    PublishReply(host_, "TRDQRYRP", page);
    // The bus is not cleared within this test, so ends and requests accumulate: this is the second
    // query's end added to the first's, and the zero row count below covers the failed page too.
    EXPECT_EQ(QueryEnds(host_).size(), 2u);
    EXPECT_EQ(host_.bus().Count("UITRDQRYP"), 0u);
    EXPECT_EQ(host_.Requests().size(), 2u);  // no follow-up of a bad page

    // A page of 'N' without rows has nothing to continue from.
    ASSERT_EQ(Query("INV0001"), 0);
    Page({}, 'N');
    EXPECT_EQ(QueryEnds(host_).size(), 3u);
    EXPECT_EQ(host_.Requests().size(), 3u);
}

TEST_F(TradeLookupTest, EmptyOrLongInvestorIdsSendNothing) {
    // The last id has 13 characters, one over the limit of 12. Publishing still returns 0, and the
    // query is ended although no request went out.
    for (const char* id : {"", "   ", "INV0000000001"}) {
        SCOPED_TRACE(id);
        host_.bus().Clear();
        ASSERT_EQ(Query(id), 0);
        EXPECT_TRUE(host_.Requests().empty());
        EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndTrades});
    }
}

TEST_F(TradeLookupTest, ALatePageOfAnotherInvestorIsDropped) {
    ASSERT_EQ(Query("INV0001"), 0);
    ASSERT_EQ(Query("INV0002"), 0);
    // The helper names an investor only in the rows' m_OnbehalfOfUser, here INV0001 while INV0002
    // is the one being queried. Although marked 'N', the page must cause no follow-up, so the
    // requests stay at the two queries.
    Page({Trade(1)}, 'N');  // the late answer to the first query
    EXPECT_EQ(host_.bus().Count("UITRDQRYP"), 0u);
    EXPECT_EQ(host_.Requests().size(), 2u);
    auto mine = Trade(2);
    pc::SetText(mine.m_OnbehalfOfUser, "INV0002");
    Page({mine}, ' ');
    EXPECT_EQ(host_.bus().Count("UITRDQRYP"), 1u);
    // Exactly one end is expected, which also shows that the dropped page did not end the running
    // query.
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndTrades});
}

TEST_F(TradeLookupTest, UnInitialiseRemovesBothTopicsAndInitialiseTwiceSubscribesOnce) {
    auto* start = host_.Bind<int32_t()>("TradeLookup", "InitialiseTradeLookup");
    ASSERT_NE(start, nullptr);
    // SetUp has already initialised the component once. A second subscription would handle the
    // query twice and send two requests instead of one.
    start();
    ASSERT_EQ(Query("INV0001"), 0);
    EXPECT_EQ(host_.Requests().size(), 1u);
    auto* stop = host_.Bind<int32_t()>("TradeLookup", "UnInitialiseTradeLookup");
    ASSERT_NE(stop, nullptr);
    stop();
    // The request count must stay at 1 and the page after it must give no row, which checks the
    // query topic and the reply topic separately.
    Query("INV0001");
    EXPECT_EQ(host_.Requests().size(), 1u);
    Page({Trade(1)}, ' ');
    EXPECT_EQ(host_.bus().Count("UITRDQRYP"), 0u);
}

}  // namespace
