#include "pelk/gen/fund_plans.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using namespace pelk::gen;

Options Small() {
    Options o;
    o.seed = 7;
    o.sessionDate = 20240115;
    return o;
}

TEST(FundPlansTest, EveryKindHasPlansInEveryStateWithConsistentFigures) {
    const auto plans = BuildFundPlans(Small());
    std::set<std::pair<int32_t, int32_t>> seen;
    std::set<std::string> numbers;
    for (const FundPlan& p : plans) {
        seen.insert({p.kind, p.status});
        EXPECT_TRUE(numbers.insert(p.planNo).second) << p.planNo;
        EXPECT_LE(p.planNo.size(), 18u);
        EXPECT_LE(p.schedule.size(), 20u);
        EXPECT_LT(p.regDate, p.startDate) << p.planNo;
        EXPECT_LE(p.startDate, p.endDate) << p.planNo;
        EXPECT_LE(p.made, p.instalments) << p.planNo;
        EXPECT_EQ(p.kind == kTransferPlan, !p.toScheme.empty()) << p.planNo;
        EXPECT_NE(p.toScheme, p.fromScheme) << p.planNo;
        EXPECT_EQ(p.kind == kWithdrawalPlan, p.units1e4 > 0) << p.planNo;
        const bool running = p.status == kPlanActive || p.status == kPlanPending;
        EXPECT_EQ(running && p.made < p.instalments, p.nextTxnDate != 0) << p.planNo;
        if (p.status == kPlanPending) {
            EXPECT_EQ(p.made, 0) << p.planNo;
        }
    }
    for (const int32_t kind : {kInvestmentPlan, kTransferPlan, kWithdrawalPlan}) {
        for (const int32_t state : {kPlanActive, kPlanCeased, kPlanCancelled, kPlanPending}) {
            EXPECT_TRUE(seen.count({kind, state})) << kind << " " << state;
        }
    }
    EXPECT_EQ(BuildFundPlans(Small()).size(), plans.size());
}

TEST(FundPlansTest, AnOrdersHistoryRisesInTimeAndIsTheSameEachTime) {
    struct Case {
        bool cancelled;
        std::vector<int32_t> starts;  // the first events
    };
    for (const Case& c : {Case{false, {0, 18}}, Case{true, {0, 18, 5, 6}}}) {
        size_t longest = 0;
        for (int n = 0; n < 40; ++n) {
            const FundOrderFacts order{
                "MFD" + std::to_string(n), "INV0001", 50000000, 0, 20240115, 235500, c.cancelled};
            const auto events = BuildFundOrderHistory(order, 7);
            ASSERT_GE(events.size(), c.starts.size());
            EXPECT_LE(events.size(), 7u);
            longest = std::max(longest, events.size());
            for (size_t i = 0; i < c.starts.size(); ++i) {
                EXPECT_EQ(events[i].event, c.starts[i]);
            }
            for (size_t i = 1; i < events.size(); ++i) {
                EXPECT_GT(events[i].time, events[i - 1].time) << order.orderId << " " << i;
            }
            EXPECT_EQ(BuildFundOrderHistory(order, 7).size(), events.size());
        }
        EXPECT_EQ(longest, c.cancelled ? 4u : 7u);
    }
}

}  // namespace
