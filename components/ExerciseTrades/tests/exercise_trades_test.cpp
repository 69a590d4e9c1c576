// ExerciseTrades through its exports and the real bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/exercise_query_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using namespace pelk::orders::testing;

class ExerciseTradesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The row record holds 7 integers and 4 texts, so ints[4] below is the exercise flag and
        // texts[2] the amount.
        host_.bus().RecordRows("UIEXTRDQRYRP", 7, 4);
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("ExerciseTrades", "InitialiseExerciseTrades"));
        contract_ = host_.Unique(host_.Pick(Segment::NseFo, 5));
    }

    void Query() {
        Texts t;
        rec::ExerciseQueryRec q{5, 8, 20240101, 20240131, 0, 0, t("0"), t("INV0003")};
        host_.Publish("EXRASQRQ", &q, sizeof q);
    }

    // Builds one record per flag; the flag is the only value a test chooses, the stamps follow
    // from the position on the page.
    void Page(std::vector<int32_t> flags, char end, int32_t rc = 0) {
        pc::TExerciseTradesResP page;
        page.m_Product = 5;
        page.m_CIFCode = 8;
        page.m_ExDestination = 0;
        page.m_EndOfBlock = end;
        page.m_NoofRecords = static_cast<int16_t>(flags.size());
        // Starts again for each page, so the first record of a second page has the same stamp as
        // that of the first.
        int n = 0;
        for (int32_t flag : flags) {
            pc::TExerciseTradesRespRec r;
            pc::SetText(r.m_Symbol, contract_);
            pc::SetText(r.m_ClientID, "INV0003");
            r.m_AssignmentFlag = flag;
            r.m_ExAssignQty = 25;
            // Larger than 32 bits can hold, so a narrowing anywhere between the page and the row's
            // text would show.
            r.m_Amount = 9876543210LL;
            // The increment here comes before the use of n in the next statement: the first record
            // gets 20240111 and 201, the second 20240112 and 202.
            r.m_PelkLmDate = 20240110 + ++n;
            r.m_LastModTime = 200 + n;
            page.AddEntry(r);
        }
        PublishReply(host_, "EXRASQRP", page, rc);
    }

    OrderHost host_;
    std::string contract_;
};

TEST_F(ExerciseTradesTest, TheWindowsFirstRequestIs40BytesWithoutAClientInTheBody) {
    Query();
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].body.size(), 40u);
    EXPECT_EQ(std::string(requests[0].body.begin(), requests[0].body.begin() + 4), "13NA");
    // Bytes 5 to 16, twelve in all, stay zero; the client is checked on the request itself at the
    // end of the test.
    EXPECT_EQ(std::vector<uint8_t>(requests[0].body.begin() + 5, requests[0].body.begin() + 17),
              std::vector<uint8_t>(12, 0));
    EXPECT_EQ(std::string(requests[0].body.begin() + 25, requests[0].body.begin() + 28), "NSE");
    EXPECT_EQ(requests[0].body[28], 0);  // the date follows the three letters at once
    EXPECT_EQ(requests[0].client, "INV0003");
}

TEST_F(ExerciseTradesTest, PagesContinueFromTheLastRecordAndEndWithSix) {
    Query();
    Page({0, 2}, 'N');
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // 202 is the time of the second and last record on the page, 200 + 2; 201 would mean
    // continuing from the first.
    EXPECT_EQ(RequestBody<pc::TExerciseTradesReq>(requests[1]).m_LastModTime, 202);
    Page({1}, ' ');
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndExercises});
    const auto rows = host_.bus().Rows("UIEXTRDQRYRP");
    ASSERT_EQ(rows.size(), 3u);
    // Flags 0, 2 and 1 come out as 1, 0 and 2, in the order the records arrived over both pages.
    EXPECT_EQ(rows[0].ints[4], 1);
    EXPECT_EQ(rows[1].ints[4], 0);
    EXPECT_EQ(rows[2].ints[4], 2);
    EXPECT_EQ(rows[0].texts[2], "9876543210");
}

// A result of -5 with an empty page must still give the window its end mark, and exactly one.
TEST_F(ExerciseTradesTest, AFailedAnswerEndsWithSix) {
    Query();
    Page({}, ' ', -5);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndExercises});
}

}  // namespace
