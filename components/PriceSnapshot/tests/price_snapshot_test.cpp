// PriceSnapshot's top-ten query through its exports and the real bus.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/common/top_ten_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/link.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace tt = pelk::common::top_ten;
using pelk::gen::Segment;
using namespace pelk::orders::testing;

// Each test gets a fresh host with the component already started, publishes a query or a reply on
// the bus and then checks the recorded messages.
class PriceSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recording is set up before Start, so rows published from the first moment on are kept.
        // The numbers give the row shape; the checks below reach up to ints[4] and texts[1].
        host_.bus().RecordRows("UITOPGLP", 5, 2);
        host_.bus().RecordRows("UITOPQVALP", 5, 3);
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("PriceSnapshot", "InitialisePriceSnapshot"));
        // Keeps the address of the instrument Pick refers to, so it must not be used after that
        // object is gone.
        equity_ = &host_.Pick(Segment::NseEquity, 3);
    }

    void Query(int32_t product, int32_t exchange, int32_t kind, int32_t group) {
        rec::TopTenQueryRec q{product, exchange, kind, group};
        host_.Publish("UITOPTENQ", &q, sizeof q);
    }

    // Builds a reply with one row for the picked equity and one for "UNKNOWN", so that a single
    // block exercises both symbol paths. A kind in neither family gets no entries although
    // m_NoOfRecords stays 2, which the closing "ALL" block in the gainers test relies on.
    tt::TTopTenResponse Block(char end, int32_t kind) const {
        tt::TTopTenResponse b;
        b.m_Product = 2;  // equity
        b.m_ExDestination = 0;
        b.m_EndOfBlock = end;
        b.m_LastComputeTime = 101500;
        b.m_RequestDate = 20240105;
        b.m_RequestTime = 987654321012;
        b.m_RequestType = kind;
        b.m_NoOfRecords = 2;
        if (tt::IsGainersLosersKind(kind)) {
            tt::TGainersLossersResponse g;
            pc::SetText(g.m_Symbol, host_.Unique(*equity_));
            g.m_PrevClosePrice = 1000000;
            g.m_ChangePercent = 25000;
            g.m_LastTradePrice = 1025000;
            b.AddEntry(g);
            // The entry is reused: only its symbol changes, so both rows carry the same figures.
            pc::SetText(g.m_Symbol, "UNKNOWN");
            b.AddEntry(g);
        } else if (tt::IsQuantityValueKind(kind)) {
            tt::TQuantityValueResponse v;
            pc::SetText(v.m_Symbol, host_.Unique(*equity_));
            v.m_LastTradeQty = 500;
            v.m_TotalTradeValue = 12345678901;
            v.m_TotalNoofTrades = 42;
            b.AddEntry(v);
            pc::SetText(v.m_Symbol, "UNKNOWN");
            b.AddEntry(v);
        }
        return b;
    }

    OrderHost host_;
    const pelk::gen::Instrument* equity_ = nullptr;
};

TEST_F(PriceSnapshotTest, RequestsCarryTheProductAndGroupRules) {
    struct Case {
        int32_t product, exchange, group;
        int32_t wantProduct;
        char wantGroup;
    };
    // The order of the rows matters, because the group is carried from one request to the next.
    // The last row expects ' ' since the row before it blanked the group; placed after the 'N' row
    // it would see 'N'.
    const Case cases[] = {
        {2, 2, 3, 1, ' '},  // MCX: product 1 whatever was asked; group kept from before
        {2, 1, 1, 2, 'S'},  // BSE and SENSEX
        {2, 0, 2, 2, 'N'},  // NSE and NIFTY
        {5, 0, 1, 5, ' '},  // NSE with the SENSEX group: blank
        {5, 3, 1, 5, ' '},  // another exchange keeps the previous group
    };
    for (const Case& c : cases) {
        Query(c.product, c.exchange, 1, c.group);
    }
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), std::size(cases));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].code, "TOPTENRQ");
        // 21 bytes is the full packed request, the same size WireForms checks.
        ASSERT_EQ(requests[i].body.size(), 21u);
        const auto r = RequestBody<tt::TTopTenRequest>(requests[i]);
        EXPECT_EQ(r.m_Product, cases[i].wantProduct) << i;
        EXPECT_EQ(r.m_AllStocks, '1');
        if (i > 0) {
            EXPECT_EQ(r.m_MktWatchGroup, cases[i].wantGroup) << i;
        } else {
            // Exchange 2 sets no group and no earlier query has set one, so the first request
            // still holds the zero character.
            EXPECT_EQ(r.m_MktWatchGroup, '\0');
        }
    }
}

TEST_F(PriceSnapshotTest, GainersContinueAndEndWithThirteen) {
    Query(2, 0, 1, 2);
    // End mark 'N' means more blocks follow: the component must ask again by itself, so a second
    // request appears without a second Query.
    PublishReply(host_, "TOPTENRP", Block('N', 1));
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto follow = RequestBody<tt::TTopTenRequest>(requests[1]);
    // The follow-up repeats the date and time of the block just received and the group of the
    // original query, which lets the answer continue where it stopped.
    EXPECT_EQ(follow.m_RequestDate, 20240105);
    EXPECT_EQ(follow.m_RequestTime, 987654321012);
    EXPECT_EQ(follow.m_MktWatchGroup, 'N');
    EXPECT_TRUE(QueryEnds(host_).empty());
    const auto rows = host_.bus().Rows("UITOPGLP");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].texts[0], equity_->symbol);
    EXPECT_EQ(rows[0].ints[1], 25000);
    EXPECT_EQ(rows[0].ints[4], 101500);
    EXPECT_EQ(rows[1].texts[0], "UNKNOWN");  // shown with its own symbol
    EXPECT_EQ(rows[1].texts[1], " ");
    // The end mark ' ' closes the query, so the end message appears now and the row count stays at
    // the 2 of the first block.
    PublishReply(host_, "TOPTENRP", Block(' ', 0));  // kind "ALL": no rows
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndTopTen});
    EXPECT_EQ(host_.bus().Count("UITOPGLP"), 2u);
    EXPECT_TRUE(host_.WaitNotifies(1005, 2));
}

TEST_F(PriceSnapshotTest, QuantityRowsLeaveOutUnknownSymbols) {
    Query(2, 0, 4, 3);
    PublishReply(host_, "TOPTENRP", Block(' ', 4));
    const auto rows = host_.bus().Rows("UITOPQVALP");
    // The block holds two entries, yet one row arrives. The gainers test keeps its unknown symbol,
    // so the two kinds differ here on purpose of the check.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ints[0], 500);
    EXPECT_EQ(rows[0].ints[4], 42);
    // 12345678901 does not fit in 32 bits; the row carries it as text.
    EXPECT_EQ(rows[0].texts[0], "12345678901");
    EXPECT_EQ(rows[0].texts[1], equity_->symbol);
    EXPECT_EQ(QueryEnds(host_).size(), 1u);
}

TEST_F(PriceSnapshotTest, FailedBadAndLoggedOffQueriesPublishNoRows) {
    Query(2, 0, 1, 3);
    // The block itself is well formed; the extra last argument marks the reply as failed, and then
    // neither rows nor a query end may follow.
    PublishReply(host_, "TOPTENRP", Block(' ', 1), 1);
    EXPECT_EQ(host_.bus().Count("UITOPGLP"), 0u);
    EXPECT_TRUE(QueryEnds(host_).empty());

    std::vector<uint8_t> packed(1024);
    const int n = Block(' ', 5).Pack(packed);
    // A 28-byte head and two 36-byte records make 100 bytes, so the truncated copy of 99 lacks
    // just the last byte of the second record.
    ASSERT_EQ(n, 28 + 2 * 36);
    packed.resize(static_cast<size_t>(n));
    const std::vector<uint8_t> truncated(packed.begin(), packed.begin() + (n - 1));
    auto negative = packed;
    // Bytes 26 and 27 close the head and hold the record count; 0xFFFE reads as -2.
    negative[26] = 0xFF;
    negative[27] = 0xFE;
    PublishRawReply(host_, "TOPTENRP", truncated);
    PublishRawReply(host_, "TOPTENRP", negative);
    EXPECT_EQ(host_.bus().Count("UITOPQVALP"), 0u);
    EXPECT_EQ(QueryEnds(host_).size(), 2u);  // each bad block ends the query

    host_.Publish("STOPLOGOFF", "", 1);
    // Counted after the logoff, so the comparison isolates the query that follows.
    const size_t sent = host_.Requests().size();
    Query(2, 0, 1, 3);
    EXPECT_EQ(host_.Requests().size(), sent);
}

TEST_F(PriceSnapshotTest, ARefusedSubscriptionIsShownAndUnInitialiseKeepsTheTopTen) {
    host_.bus().Record("UIORDADDRSP");
    host_.bus().Record("UIREQUEST");
    rec::AppErrorRec e{};
    e.ErrorCode = 202;
    pc::SetText(e.MessageCode, "SUBSCRIB");
    host_.Publish("APPLERR", &e, sizeof e);
    // Error code 202 stays in the record, so the message code alone decides whether the error is
    // shown.
    pc::SetText(e.MessageCode, "ORDERQ");  // another code: only logged
    host_.Publish("APPLERR", &e, sizeof e);
    ASSERT_EQ(host_.bus().Count("UIORDADDRSP"), 1u);
    ASSERT_EQ(host_.bus().Count("UIREQUEST"), 1u);
    int32_t code = 0;
    // Copies the first four bytes of the recorded message, as the byte buffer need not be aligned
    // for an int32_t.
    std::memcpy(&code, host_.bus().Received("UIREQUEST")[0].data(), 4);
    EXPECT_EQ(code, 202);

    auto* uninitialise = host_.Bind<int32_t()>("PriceSnapshot", "UnInitialisePriceSnapshot");
    ASSERT_NE(uninitialise, nullptr);
    uninitialise();
    Query(2, 0, 1, 3);
    // No query was sent earlier in this test, so the one request comes from the query after
    // UnInitialise.
    EXPECT_EQ(host_.Requests().size(), 1u);
}

TEST(TopTenMessages, WireForms) {
    tt::TTopTenRequest r;
    r.m_Product = 4;
    r.m_ExDestination = 1;
    r.m_RequestType = 6;
    r.m_AllStocks = '1';
    // Each byte differs, so a swapped byte order would show up in the comparison.
    r.m_RequestDate = 0x01020304;
    r.m_RequestTime = 0x0102030405060708;
    r.m_MktWatchGroup = 'S';
    std::vector<uint8_t> out(64);
    ASSERT_EQ(r.Pack(out), 21);
    // The length is given explicitly because the text contains a zero byte after "BSE", where a
    // plain C string would end.
    EXPECT_EQ(std::string(out.begin(), out.begin() + 21),
              std::string("12BSE\0N1\x01\x02\x03\x04\x01\x02\x03\x04\x05\x06\x07\x08S", 21));
    r.m_Product = 0;
    ASSERT_EQ(r.Pack(out), 21);
    // A one-character product code is filled with a zero byte to its two-byte width.
    EXPECT_EQ(std::string(out.begin(), out.begin() + 2), std::string("2\0", 2));

    tt::TTopTenResponse b;
    b.m_Product = 0;
    b.m_ExDestination = 0;
    b.m_RequestType = 0;
    b.m_NoOfRecords = 3;
    std::vector<uint8_t> head(28);
    ASSERT_EQ(b.Pack(head), 28);
    head[3] = 'Q';  // an exchange code outside the table
    tt::TTopTenResponse back;
    int offset = 0;
    ASSERT_EQ(back.Unpack(pc::AsBytes(head.data(), head.size()), &offset), 28);
    EXPECT_EQ(back.m_ExDestination, 8);
    EXPECT_EQ(back.m_NoOfRecords, 3);  // kind "0" reads no records
    EXPECT_TRUE(back.GainersLosers().empty());
}

}  // namespace
