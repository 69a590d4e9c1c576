// FundBooks through its exports and the real bus: the windows' questions become byte-exact
// requests, and the books end with their own codes when a request is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/fundbooks/book_requests.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/funds.h"

namespace {

namespace rec = pelk::records;
namespace fb = pelk::fundbooks;
using namespace pelk::orders::testing;
using Bytes = std::vector<uint8_t>;

struct Question {
    int32_t kind = fb::kSummaryKind;
    int32_t segment = 9;
    int32_t exchange = 0;
    int32_t delivery = 1;
    const char* symbol = " ";
    const char* scheme = "";
    const char* client = "ALL";
    const char* resumeTime = "0";
};

class FundBooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("FundBooks", "InitialiseOBHQuery"));
    }

    int32_t Ask(const Question& in, const char* topic = "UIIPOQRYRQ") {
        Texts t;
        rec::FundQueryRec q{};
        q.QueryKind = in.kind;
        q.Segment = in.segment;
        q.IpoStatus = 16;
        q.PaymentMode = 5;
        q.ClientType = 2;
        q.StartDate = 20261201;
        q.EndDate = 20261227;
        q.Exchange = in.exchange;
        q.DeliveryMode = in.delivery;
        q.Symbol = t(in.symbol);
        q.IssueName = t("");
        q.SchemeName = t(in.scheme);
        q.OrderNo = t(" ");
        q.ClientCode = t(in.client);
        q.ResumeNo = t("0");
        q.ResumeTime = t(in.resumeTime);
        q.ExchangeRefNo = t(" ");
        q.ZeroHoldFlag = t("N");
        return host_.Publish(topic, &q, sizeof q);
    }

    Request Last() {
        const auto requests = host_.Requests();
        EXPECT_FALSE(requests.empty());
        return requests.empty() ? Request{} : requests.back();
    }

    OrderHost host_;
};

TEST_F(FundBooksTest, SummaryQuestionSendsTheByteExactRequest) {
    ASSERT_EQ(Ask({}), 0);
    const Request r = Last();
    EXPECT_EQ(r.code, "IPOQRYRQ");
    EXPECT_EQ(r.client, " ");  // "ALL" goes out as a blank header client
    fb::TOrderLookupRequest expected;
    expected.SetIPOQueryType(fb::kSummaryKind);
    expected.SetDescriptionFlag('Y');
    expected.SetOrderCode(" ");
    expected.SetUserCode("ALL");
    expected.SetCIFCode(9);
    expected.SetPelkUniqueSymbol(" ");
    pelk::common::TVarString twoBlanks;
    twoBlanks.Assign("  ");
    expected.SetIssueName(twoBlanks);
    expected.SetStartDate(20261201);
    expected.SetEndDate(20261227);
    expected.SetIPOStatus(16);
    expected.SetExchangeRefNo(" ");
    expected.SetIpoMfModel(5);
    expected.SetClientType(2);
    expected.SetZeroHoldFlag('N');
    expected.SetExDestination(0);
    expected.SetDelMode(1);
    Bytes packed(2048);
    packed.resize(static_cast<size_t>(expected.Pack(packed)));
    EXPECT_EQ(r.body, packed);
    EXPECT_EQ(r.body.size(), 128u);
}

TEST_F(FundBooksTest, IpoQuestionAsksEveryExchangeAndKeepsTheDeliveryMode) {
    ASSERT_EQ(Ask({}), 0);
    Question ipo;
    ipo.segment = 7;
    ipo.exchange = 1;
    ipo.delivery = 0;
    ipo.scheme = "A scheme name";
    ipo.resumeTime = "123456789012";
    ASSERT_EQ(Ask(ipo), 0);
    const Request r = Last();
    const auto q = RequestBody<fb::TOrderLookupRequest>(r);
    EXPECT_EQ(q.GetCIFCode(), 7);
    EXPECT_EQ(q.GetDelMode(), 1);  // the previous question's
    EXPECT_EQ(q.GetSchemeName().GetLength(), 0);
    EXPECT_EQ(q.GetLastTxnTime(), 123456789012);
    EXPECT_EQ(Bytes(r.body.end() - 5, r.body.end() - 1), (Bytes{'A', 'L', 'L', 0}));

    // A refused request ends the IPO book with 20.
    const int32_t zero = 0;
    host_.Publish("IPORESCON", &zero, 4);
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{20}));
}

TEST_F(FundBooksTest, RefusedRequestsEndTheirBooksWithTheirCodes) {
    const int32_t zero = 0;
    const struct {
        int32_t kind;
        const char* topic;
        int32_t end;
    } cases[] = {{fb::kSummaryKind, "UIIPOQRYRQ", 4},
                 {fb::kPurchaseHoldingsKind, "UIIPOQRYRQ", 19},
                 {fb::kHoldingTxnKind, "UIIPOQRYRQ", 19},
                 {fb::kSipBookKind, "MFSYSORDBK", 8}};
    std::vector<int32_t> ends;
    for (const auto& c : cases) {
        Question q;
        q.kind = c.kind;
        ASSERT_EQ(Ask(q, c.topic), 0);
        host_.Publish("IPORESCON", &zero, 4);
        ends.push_back(c.end);
        EXPECT_EQ(QueryEnds(host_), ends) << c.kind;
    }
    EXPECT_EQ(RequestBody<fb::TOrderLookupRequest>(Last()).GetIPOQueryType(), fb::kSipBookKind);
}

TEST_F(FundBooksTest, CancellationAndPlanDetailRequests) {
    ASSERT_EQ(Ask({}), 0);  // the cancellation carries the kept question's issue name
    Texts t;
    rec::SystematicCancelRec c{15, t("INV0001"), t("SIP42")};
    ASSERT_EQ(host_.Publish("MFSYSORDCANQ", &c, sizeof c), 0);
    Request r = Last();
    EXPECT_EQ(r.client, "INV0001");
    ASSERT_EQ(r.body.size(), 126u + 2u);  // an empty issue name reads as two blanks
    EXPECT_EQ(r.body[0], 'J');
    const auto cancel = RequestBody<fb::TOrderLookupRequest>(r);
    EXPECT_EQ(cancel.GetOrderCode(), "SIP42");
    EXPECT_EQ(cancel.GetIPOStatus(), 16);
    EXPECT_EQ(cancel.GetClientType(), 2);

    rec::SystematicDetailQueryRec d{0, 20260101, 20261231, t("INV0001"), t("SIP42")};
    ASSERT_EQ(host_.Publish("MFSYSORDDETQ", &d, sizeof d), 0);
    r = Last();
    ASSERT_EQ(r.body.size(), 53u);
    const auto detail = RequestBody<fb::TSystmaticDetailRequest>(r);
    EXPECT_EQ(detail.GetPelkOrderID(), "SIP42");
    EXPECT_EQ(detail.GetCIFCode(), "MF");
    EXPECT_EQ(detail.GetEndDate(), 20261231);
}

TEST_F(FundBooksTest, BadClientsAndStrayRepliesSendNothing) {
    Question longClient;
    longClient.client = "ABCDEFGHIJKLM";
    ASSERT_EQ(Ask(longClient), 0);
    EXPECT_TRUE(host_.Requests().empty());
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4}));

    // A reply with nothing pending, and one with a refused response code, publish nothing.
    PublishRawReply(host_, "IPOQRYRP", Bytes{'S'});
    ASSERT_EQ(Ask({}), 0);
    PublishRawReply(host_, "IPOQRYRP", Bytes{'S'}, 5);
    EXPECT_EQ(QueryEnds(host_).size(), 1u);
    // An empty body ends the waiting book.
    PublishRawReply(host_, "IPOQRYRP", Bytes{});
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4, 4}));
}

}  // namespace
