// The position query end to end: Position's request in the six-byte form through RequestGate,
// LinkAdapter and LinkCore to pelksim's position family, and its pages back through
// ReplyRouter to the position rows and the end of the query.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pelk/common/position_query_messages.h"
#include "pelk/gen/investor_books.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/simulator.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using namespace pelk::orders::testing;

class PositionsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        host_.bus().RecordRows("UIEQDELIVP", 9, 9);
        host_.bus().RecordRows("UIEQINTRAP", 8, 11);
        host_.bus().Record("UIQURYEND");
        road_.AddComponent("Position", "InitialisePosition");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        books_ = pelk::sim::BookQueriesOf(road_.sim());
        ASSERT_NE(books_, nullptr);
    }
    void Set(const std::string& command) { ASSERT_EQ(road_.sim().Command(command), "ok"); }
    int32_t Ask(int32_t kind, const char* investor) {
        Texts t;
        rec::PositionLookupQueryRec q{kind, 0, pc::kPositionUnknown, t(investor)};
        return host_.Publish("EQPOSIRQ", &q, sizeof q);
    }
    // The instruments in which the investor holds delivery trades, of every day.
    std::set<int32_t> DeliveryInstruments(const char* investor) const {
        std::set<int32_t> out;
        for (const auto& t : books_->AllTrades()) {
            if (t.client == investor && t.product == 2 && t.positionKind == 0 &&
                t.instrument != nullptr) {
                out.insert(t.instrument->token);
            }
        }
        return out;
    }
    pc::TPositionQueryRequest LastRequest() {
        pc::TPositionQueryRequest q;
        const auto last = road_.sim().LastRequest("EQPOSIRQ");
        int offset = 0;
        EXPECT_GT(q.Unpack(pc::ConstBytes(last).subspan(82), &offset), 0);
        return q;
    }

    OrderHost host_;
    OrderRoad road_{host_};
    std::shared_ptr<pelk::sim::BookQueries> books_;
};

TEST_F(PositionsEndToEnd, DeliveryPositionsComePageByPageFromTheLastInstrument) {
    Set("set query.pagesize 3");
    const char* investor = pelk::gen::kBusyInvestors[0];
    const std::set<int32_t> instruments = DeliveryInstruments(investor);
    ASSERT_GT(instruments.size(), 3u);
    ASSERT_EQ(Ask(pc::kPositionDelivery, investor), 0);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndPositions});
    EXPECT_EQ(host_.bus().Rows("UIEQDELIVP").size(), instruments.size());
    const size_t pages = (instruments.size() + 2) / 3;
    EXPECT_TRUE(road_.sim().WaitRequests("EQPOSIRQ", pages, 60000));
    EXPECT_EQ(road_.sim().RequestCount("EQPOSIRQ"), pages);
    // The last page starts after the last instrument of the page before it.
    const pc::TPositionQueryRequest q = LastRequest();
    EXPECT_EQ(q.m_PositionType, pc::kPositionDelivery);
    EXPECT_EQ(q.m_MKINumber,
              *std::next(instruments.begin(), static_cast<long>((pages - 1) * 3 - 1)));
}

TEST_F(PositionsEndToEnd, CombinedQueriesEndWithFiveAndEightAndRefusalsEndEmpty) {
    const char* investor = pelk::gen::kBusyInvestors[1];
    Set("set query.pagesize 4");
    ASSERT_EQ(Ask(pc::kPositionCombinedAll, investor), 0);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndSystematicPlans});
    EXPECT_EQ(host_.bus().Rows("UIEQDELIVP").size(), DeliveryInstruments(investor).size());

    ASSERT_EQ(Ask(pc::kPositionCombined, investor), 0);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 2));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndPositions);
    const size_t rows = host_.bus().Rows("UIEQDELIVP").size();

    // An unknown investor, a failed answer and an empty kind each end without rows.
    ASSERT_EQ(Ask(pc::kPositionDelivery, "NOSUCHINV"), 0);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 3));
    Set("set query.rc 5");
    ASSERT_EQ(Ask(pc::kPositionDelivery, investor), 0);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 4));
    Set("set query.rc 0");
    ASSERT_EQ(Ask(pc::kPositionCarryForward, investor), 0);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 5));
    EXPECT_EQ(host_.bus().Rows("UIEQDELIVP").size(), rows);
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{8, 5, 5, 5, 5}));
}

}  // namespace
