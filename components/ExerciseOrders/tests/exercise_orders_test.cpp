// ExerciseOrders through its exports and the real bus.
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

class ExerciseOrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record sent for a row holds 11 integers followed by 7 texts, and the indices used
        // below count in that order: ints[3] is the exercise flag, texts[0] the order id, texts[4]
        // the symbol and texts[6] the modification time.
        host_.bus().RecordRows("UIEXORDQRYRP", 11, 7);
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("ExerciseOrders", "InitialiseExerciseOrders"));
        contract_ = host_.Unique(host_.Pick(Segment::NseFo, 5));
        // An empty contract would make the "known" rows fail the lookup and the paging test would
        // blame the wrong thing.
        ASSERT_FALSE(contract_.empty());
    }

    // Only the exchange varies; product 5, the January 2024 dates and the client are what the
    // expected request bytes are built from.
    void Query(int32_t exchange = 0) {
        Texts t;
        rec::ExerciseQueryRec q{5, 8, 20240101, 20240131, exchange, 0, t("0"), t("INV0003")};
        host_.Publish("EXRQRYRQ", &q, sizeof q);
    }

    // The number n makes each order recognisable: n = 2 gives "EX2", quantity 100, date 20240112
    // and time 102.
    pc::TExerciseOrdersRespRec Row(int n, const std::string& symbol, int32_t flag) const {
        pc::TExerciseOrdersRespRec r;
        pc::SetText(r.m_pelkORderID, "EX" + std::to_string(n));
        pc::SetText(r.m_ClientID, "INV0003");
        pc::SetText(r.m_Symbol, symbol);
        r.m_ExcOrdQty = 50 * n;
        r.m_ExerciseFlag = flag;
        r.m_OrderStatus = 3;
        r.m_PelkLmDate = 20240110 + n;
        r.m_LastModTime = 100 + n;
        return r;
    }

    // The record count is set from the rows separately from adding them. The end mark 'N' asks for
    // a further page; a negative rc plays a failed answer.
    void Page(std::vector<pc::TExerciseOrdersRespRec> rows, char end, int32_t rc = 0) {
        pc::TExerciseOrdersResp page;
        page.m_Product = 5;
        page.m_CIFCode = 8;
        page.m_ExDestination = 0;
        page.m_EndOfBlock = end;
        page.m_NoofRecords = static_cast<int16_t>(rows.size());
        for (auto& r : rows) {
            page.AddEntry(r);
        }
        PublishReply(host_, "EXRQRYRP", page, rc);
    }

    OrderHost host_;
    std::string contract_;
};

TEST_F(ExerciseOrdersTest, TheWindowsFirstRequestAndTheProductOfExchangeTwo) {
    Query(0);
    Query(2);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // Integers are in network order: 01 34 D6 E5 is 20240101 and 01 34 D7 03 is 20240131. The 13
    // bytes after "NSE" are zero, as there is no last order to continue from yet.
    EXPECT_EQ(requests[0].body,
              (std::vector<uint8_t>{'1',  '3',  'N',  'A', 0,   0x01, 0x34, 0xD6, 0xE5, 0x01,
                                    0x34, 0xD7, 0x03, 'N', 'S', 'E',  0,    0,    0,    0,
                                    0,    0,    0,    0,   0,   0,    0,    0,    0}));
    EXPECT_EQ(requests[0].client, "INV0003");
    // The query asked for product 5, but exchange 2 is always requested as product 1.
    EXPECT_EQ(RequestBody<pc::TExerciseOrdersReq>(requests[1]).m_Product, 1);
}

TEST_F(ExerciseOrdersTest, PagesContinueAndUnknownContractsAreNotShown) {
    Query();
    Page({Row(1, contract_, 0), Row(2, contract_, 2)}, 'N');
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto follow = RequestBody<pc::TExerciseOrdersReq>(requests[1]);
    // The stamp of the second order, the last on the page: 20240110 + 2 and 100 + 2.
    EXPECT_EQ(follow.m_LastTradeDate, 20240112);
    EXPECT_EQ(follow.m_LastModTime, 102);
    EXPECT_EQ(requests[1].client, "INV0003");
    // A page marked 'N' must not end the query, or the window would stop before the second page.
    EXPECT_TRUE(QueryEnds(host_).empty());

    // "NOSUCH" is not in the master, so four orders over two pages give three rows, and rows[2] is
    // EX4 rather than EX3.
    Page({Row(3, "NOSUCH", 1), Row(4, contract_, 1)}, ' ');
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndExercises});
    const auto rows = host_.bus().Rows("UIEXORDQRYRP");
    ASSERT_EQ(rows.size(), 3u);
    // The flags sent were 0, 2 and 1; the rows carry them as 1, 0 and 2, so the numbers are mapped
    // and not copied.
    EXPECT_EQ(rows[0].ints[3], 1);  // '1'
    EXPECT_EQ(rows[1].ints[3], 0);  // 'N'
    EXPECT_EQ(rows[2].ints[3], 2);  // '2'
    EXPECT_EQ(rows[2].texts[0], "EX4");
    EXPECT_EQ(rows[2].texts[6], "104");
    EXPECT_FALSE(rows[2].texts[4].empty());
}

// The end must still be sent on failure, or the window would wait for ever; no row may come with
// it.
TEST_F(ExerciseOrdersTest, AFailedAnswerEndsWithSix) {
    Query();
    Page({}, ' ', -5);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndExercises});
    EXPECT_EQ(host_.bus().Count("UIEXORDQRYRP"), 0u);
}

}  // namespace
