// NewsLookup through its exports and the real bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/news_query_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"
#include "pelk/testsupport/log_capture.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace nq = pelk::common::news_query;
using namespace pelk::orders::testing;

struct Item {
    int32_t date;
    int64_t time;
    std::string text;
};

class NewsLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.bus().RecordRows("UINEWSQRYP", 4, 3);
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("NewsLookup", "InitialiseNewsLookup"));
        host_.SetSetting("SetParticipantID", "PART01");
    }

    void Query() {
        rec::NewsQueryRec q{0, 20240101, 20240131, 153000000};
        host_.Publish("MSGDLDRQ", &q, sizeof q);
    }

    static nq::TMktNewsQryResp Block(char end, const char* participant,
                                     const std::vector<Item>& items) {
        nq::TMktNewsQryResp block;
        block.m_RoutingType = 0;
        pc::SetText(block.m_ParticipantID, participant);
        block.m_EndOfBlock = end;
        block.m_NoOfNews = static_cast<int16_t>(items.size());
        for (const Item& i : items) {
            nq::TMktNewsQryRec r;
            pc::SetText(r.m_NewsSubject, "Subject");
            r.m_Priority = 1;
            r.m_ExDestination = 1;
            r.m_PublishDate = i.date;
            r.m_PublishTime = i.time;
            r.SetNewsmsg(i.text);
            block.AddEntry(r);
        }
        return block;
    }

    OrderHost host_;
};

TEST_F(NewsLookupTest, BlocksAreFollowedFromTheLastItemUntilTheLastBlock) {
    Query();
    PublishReply(
        host_, "MSGDLDRP",
        Block('N', "PART01",
              {{20240102, 91500000, "a"}, {20240103, 101500000, "b"}, {20240104, 93000123, "c"}}));
    EXPECT_TRUE(QueryEnds(host_).empty());
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body.size(), 43u);
    const auto first = RequestBody<nq::TMktNewsQryREq>(requests[0]);
    EXPECT_EQ(first.m_PublishDate, 0);
    EXPECT_EQ(first.m_PublishTime, 0);
    EXPECT_STREQ(first.m_ParticipentId, "PART01");
    const auto follow = RequestBody<nq::TMktNewsQryREq>(requests[1]);
    EXPECT_EQ(follow.m_PublishDate, 20240104);
    EXPECT_EQ(follow.m_PublishTime, 93000123);
    EXPECT_EQ(follow.m_StartDate, 20240101);
    EXPECT_EQ(follow.m_EndDate, 20240131);
    EXPECT_EQ(follow.m_EndTime, 153000000);
    EXPECT_EQ(follow.m_RoutingType, 0);
    const auto rows = host_.bus().Rows("UINEWSQRYP");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts[1], "91500000");  // eight digits, no padding
    EXPECT_EQ(rows[2].ints[0], 20240104);
    EXPECT_EQ(rows[2].ints[2], 1);  // BSE
    EXPECT_EQ(rows[2].ints[3], 1);

    PublishReply(host_, "MSGDLDRP", Block(' ', "PART01", {{20240105, 1, "d"}}));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndMarketNews});
    Query();  // the cursor is back at the start
    requests = host_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(RequestBody<nq::TMktNewsQryREq>(requests[2]).m_PublishDate, 0);
}

TEST_F(NewsLookupTest, TextsAreCleanedForTheWindow) {
    Query();
    const std::string dashes = "x\xC2y\x97z";
    const std::string longest(1023, 'n');
    PublishReply(host_, "MSGDLDRP",
                 Block(' ', "PART01", {{1, 1, dashes}, {1, 2, ""}, {1, 3, longest}}));
    const auto rows = host_.bus().Rows("UINEWSQRYP");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts[2], "x-y-z");
    EXPECT_EQ(rows[1].texts[2], " ");
    EXPECT_EQ(rows[2].texts[2], longest);
    EXPECT_EQ(rows[2].ints[1], 1023);
}

TEST_F(NewsLookupTest, ForeignFailedAndBadBlocksPublishNoRows) {
    Query();
    // Another participant's block: logged, no rows, and the window is released.
    PublishReply(host_, "MSGDLDRP", Block('N', "OTHER", {{1, 1, "x"}}));
    EXPECT_EQ(host_.bus().Count("UINEWSQRYP"), 0u);
    EXPECT_EQ(host_.Requests().size(), 1u);
    EXPECT_EQ(QueryEnds(host_).size(), 1u);
    // A failed answer is ended by the server link, not here.
    PublishReply(host_, "MSGDLDRP", Block(' ', "PART01", {{1, 1, "x"}}), 1);
    EXPECT_EQ(QueryEnds(host_).size(), 1u);

    std::vector<uint8_t> packed(4096);
    const int n = Block(' ', "PART01", {{1, 1, "abc"}}).Pack(packed);
    ASSERT_EQ(n, 22 + 149 + 3);
    packed.resize(static_cast<size_t>(n));
    struct Bad {
        const char* what;
        std::vector<uint8_t> body;
    };
    std::vector<Bad> bad;
    bad.push_back({"truncated", {packed.begin(), packed.end() - 1}});
    auto negative = packed;
    negative[20] = 0xFF;
    negative[21] = 0xFF;
    bad.push_back({"negative count", negative});
    auto longText = packed;
    longText[22 + 145] = 0;
    longText[22 + 146] = 0;
    longText[22 + 147] = 0x04;  // 1024 bytes
    longText[22 + 148] = 0;
    bad.push_back({"text too long", longText});
    for (const Bad& b : bad) {
        Query();
        const size_t ends = QueryEnds(host_).size();
        PublishRawReply(host_, "MSGDLDRP", b.body);
        EXPECT_EQ(host_.bus().Count("UINEWSQRYP"), 0u) << b.what;
        EXPECT_EQ(QueryEnds(host_).size(), ends + 1) << b.what;
    }
}

TEST(NewsQueryMessages, WireForms) {
    nq::TMktNewsQryREq q;
    pc::SetText(q.m_ParticipentId, "PART01");
    q.m_RoutingType = 1;
    q.m_StartDate = 0x01020304;
    q.m_PublishTime = 0x0102030405060708;
    std::vector<uint8_t> out(64);
    ASSERT_EQ(q.Pack(out), 43);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 6), "PART01");
    EXPECT_EQ(out[18], '5');
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 19, out.begin() + 23),
              (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 35, out.begin() + 43),
              (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    nq::TMktNewsQryRec r;
    pc::SetText(r.m_NewsSubject, "S");
    r.m_Priority = 2;
    r.m_ExDestination = 7;
    r.m_PublishDate = 20240102;
    r.SetNewsmsg("hello");
    std::vector<uint8_t> rec(200);
    ASSERT_EQ(r.Pack(rec), 154);
    EXPECT_EQ(rec[128], '2');
    EXPECT_EQ(std::string(rec.begin() + 129, rec.begin() + 133), std::string("Rix\0", 4));
    EXPECT_EQ(std::vector<uint8_t>(rec.begin() + 145, rec.begin() + 149),
              (std::vector<uint8_t>{0, 0, 0, 5}));
    EXPECT_EQ(std::string(rec.begin() + 149, rec.begin() + 154), "hello");
    rec[128] = 'x';  // an unknown priority reads as the table's last index
    nq::TMktNewsQryRec back;
    int offset = 0;
    ASSERT_EQ(back.Unpack(pc::AsBytes(rec.data(), 154), &offset), 154);
    EXPECT_EQ(back.m_Priority, 3);
    EXPECT_EQ(back.m_ExDestination, 7);
    EXPECT_EQ(back.GetNewsmsg(), "hello");
}

}  // namespace

TEST_F(NewsLookupTest, ABlockNobodyAskedForChangesNothing) {
    const pelk::testing::LogCapture log;
    const auto dropped = [&] {
        return log.count(platform::LogLevel::Warn,
                         "MSGDLDRP arrived while no request waits for it; dropped");
    };
    const auto unasked = [&](const char* when) {
        const size_t requests = host_.Requests().size();
        const size_t ends = QueryEnds(host_).size();
        const size_t lines = dropped();
        const size_t rows = host_.bus().Count("UINEWSQRYP");
        PublishReply(host_, "MSGDLDRP", Block('N', "PART01", {{1, 1, "x"}}));
        EXPECT_EQ(host_.bus().Count("UINEWSQRYP"), rows) << when;
        EXPECT_EQ(host_.Requests().size(), requests) << when;
        EXPECT_EQ(QueryEnds(host_).size(), ends) << when;
        EXPECT_EQ(dropped(), lines + 1) << when;
    };
    unasked("before any query");
    Query();
    PublishReply(host_, "MSGDLDRP", Block(' ', "PART01", {{1, 1, "x"}}));
    EXPECT_EQ(host_.bus().Count("UINEWSQRYP"), 1u);
    unasked("after the last block");
    Query();
    PublishReply(host_, "MSGDLDRP", Block(' ', "PART01", {}), 1);
    unasked("after a failed answer");
    EXPECT_EQ(dropped(), 3u);
}
