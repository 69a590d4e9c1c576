// ReportLookup through its export and the real bus: the balance and holding requests, the
// records of their answers with their NOTIFY codes, holding pages to their end, and queries or
// pages that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/account_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/accounts.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace ac = pelk::common::accounts;
namespace pc = pelk::common;
using namespace pelk::orders::testing;

// GoogleTest builds a new fixture for each test, so the host, its recorded messages and its
// requests start empty and the tests can compare absolute counts.
class ReportLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two numbers give the shape of a recorded row, integers first and then texts: a cash
        // row has no integers and six texts, a holding row ten integers and one text. They must
        // match what the tests index, such as ints[9] below.
        host_.bus().RecordRows("UICASHQRYP", 0, 6);
        host_.bus().RecordRows("UIDPACCP", 1, 3);
        host_.bus().RecordRows("UISKTINFOP", 10, 1);
        host_.bus().Record("UISKTQEND");
        host_.bus().Record("UIQURYEND");
        // A fatal failure in SetUp keeps the test body from running against a library that did not
        // start.
        ASSERT_TRUE(host_.Start("ReportLookup", "InitialiseReportLookup"));
    }
    void Holdings(const char* start, const char* investor = "C7", int32_t group = 2) {
        Texts t;
        rec::StockHoldingQueryRec q{group, t(start), t(investor)};
        host_.Publish("STOCQRYUIQ", &q, sizeof q);
    }
    // Topics in the order they were published, so a test can check how account rows, holding rows
    // and the end interleave. PELKRETQ is left out to keep its messages from disturbing that
    // sequence.
    std::vector<std::string> Order() {
        std::vector<std::string> out;
        for (const auto& m : host_.bus().Messages()) {
            if (m.topic != "PELKRETQ") {
                out.push_back(m.topic);
            }
        }
        return out;
    }
    OrderHost host_;
};

// Builds one reply page with a single account and one holding per code; an empty list still
// carries the account. The account and holding counts are set by hand next to the records.
ac::TStockQueryResponse Page(std::vector<const char*> codes, char more, const char* type = "NRML") {
    ac::TStockQueryResponse p;
    ac::TDPAccResp a;
    pc::SetText(a.m_DPNumber, "IN300126");
    pc::SetText(a.m_InvDPAccNO, "1203320000012345");
    pc::SetText(a.m_BenDPAccNO, "1203320000099999");
    a.m_DPAccountType = pc::DPAccountTypeFromCode(type);
    p.AddDPAccountRec(a);
    p.m_AccCount = 1;
    // Quantities count up from 10 within a page, so a row shows which holding it came from: the
    // second one has 11.
    int32_t qty = 10;
    for (const char* c : codes) {
        ac::TStockInfoResp h;
        pc::SetText(h.m_INSCode, c);
        h.m_POAOPeningQty = qty++;
        // A negative value shows that the sign survives; the paging test reads it back from
        // ints[9].
        h.m_BlockForSaleBEN = -1;
        p.AddStocksInfoRec(h);
    }
    p.m_NoOfRecords = static_cast<int16_t>(codes.size());
    p.m_RecordsMoreAvl = more;
    return p;
}

TEST_F(ReportLookupTest, CashBalanceRequestAndItsAmounts) {
    Texts t;
    // 70000 needs more than 16 bits; cut to 16 it would arrive as 4464.
    rec::CashBalanceQueryRec q{70000, t("C7")};
    host_.Publish("UICASHQRYQ", &q, sizeof q);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, "CASHQRYQ");
    EXPECT_EQ(requests[0].published, 85u);
    const auto r = RequestBody<ac::TInvAccountviewReq>(requests[0]);
    EXPECT_EQ(requests[0].body[12], ' ');
    EXPECT_EQ(requests[0].body[13], ' ');
    EXPECT_EQ(pc::GetText(r.m_CurrencyCode), "INS");
    EXPECT_EQ(r.m_Grouptype, 70000);  // all 32 bits

    // Only two amounts are set, so the other four come out as "0". Amounts are passed on unscaled.
    ac::TCashQueryResponse c;
    c.m_OpeningClearedCash = 1250000;
    c.m_WithdrawnCash = -40000;
    PublishReply(host_, "CASHQRYP", c);
    const auto rows = host_.bus().Rows("UICASHQRYP");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"1250000", "0", "-40000", "0", "0", "0"}));
    EXPECT_TRUE(host_.WaitNotifies(1011, 1));
    // A reply with a response code is not read; a short one ends the query as refused.
    PublishReply(host_, "CASHQRYP", c, 3);
    PublishRawReply(host_, "CASHQRYP", {1, 2, 3});
    // Still the one row of the good reply. The single end below belongs to the short reply, as the
    // one with a response code adds none.
    EXPECT_EQ(host_.bus().Count("UICASHQRYP"), 1u);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{2});
}

TEST_F(ReportLookupTest, HoldingPagesContinueFromTheLastInstrumentToTheirEnd) {
    // 0x18001 keeps 0x8001, which is -32767 as a signed 16-bit number.
    Holdings(" ", "C7", 0x18001);  // only the low 16 bits, signed, reach the server
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].published, 40u);
    auto q = RequestBody<ac::TStockQueryRequest>(requests[0]);
    EXPECT_EQ(pc::GetText(q.m_INSCode), " ");
    EXPECT_EQ(q.m_Grouptype, -32767);

    PublishReply(host_, "STOCQRYP", Page({"INE002A01018", "INE009A01021"}, 'Y', "XXXX"));
    requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].client, "C7");
    q = RequestBody<ac::TStockQueryRequest>(requests[1]);
    EXPECT_EQ(pc::GetText(q.m_INSCode), "INE009A01021");
    // No end is published while another page is still awaited.
    EXPECT_EQ(host_.bus().Count("UISKTQEND"), 0u);

    PublishReply(host_, "STOCQRYP", Page({"INE040A01034"}, 'N'));
    // Each page gives its account before its holdings, and the end comes once, after the last
    // page.
    EXPECT_EQ(Order(), (std::vector<std::string>{"UIDPACCP", "UISKTINFOP", "UISKTINFOP", "UIDPACCP",
                                                 "UISKTINFOP", "UISKTQEND"}));
    const auto accounts = host_.bus().Rows("UIDPACCP");
    EXPECT_EQ(accounts[0].ints[0], 2);  // an unknown account type
    EXPECT_EQ(accounts[1].ints[0], 0);
    EXPECT_EQ(accounts[0].texts,
              (std::vector<std::string>{"IN300126", "1203320000012345", "1203320000099999"}));
    const auto holdings = host_.bus().Rows("UISKTINFOP");
    EXPECT_EQ(holdings[1].ints[0], 11);
    EXPECT_EQ(holdings[1].ints[9], -1);
    EXPECT_EQ(holdings[2].texts[0], "INE040A01034");
    // The counts match the two account rows and the three holding rows of both pages.
    EXPECT_TRUE(host_.WaitNotifies(1010, 2));
    EXPECT_TRUE(host_.WaitNotifies(1011, 3));
}

TEST_F(ReportLookupTest, PagesAndQueriesThatDoNotFit) {
    // Both texts have 13 characters, one more than the 12-character codes used above. Each query
    // ends with 18 and sends no request.
    Holdings(" ", "ABCDEFGHIJKLM");
    Holdings("INE002A01018X");
    EXPECT_TRUE(host_.Requests().empty());
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{18, 18}));
    // 'Y' without a holding has nothing to continue from: the answer ends.
    Holdings("");
    EXPECT_EQ(RequestBody<ac::TStockQueryRequest>(host_.Requests()[0]).m_INSCode,
              std::string("  "));
    PublishReply(host_, "STOCQRYP", Page({}, 'Y'));
    EXPECT_EQ(host_.Requests().size(), 1u);
    EXPECT_EQ(host_.bus().Count("UISKTQEND"), 1u);
    // A count past the body publishes nothing of the page and ends the query.
    std::vector<uint8_t> packed(1024);
    packed.resize(static_cast<size_t>(Page({"A", "B"}, 'N').Pack(packed)));
    // One byte less leaves the second holding incomplete while the count still says two. The first
    // holding is whole, yet it must not be published either.
    packed.resize(packed.size() - 1);
    PublishRawReply(host_, "STOCQRYP", packed);
    EXPECT_EQ(host_.bus().Count("UISKTINFOP"), 0u);
    // The ends accumulate: two from the refused queries and the third from the cut page.
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{18, 18, 18}));
}

}  // namespace
