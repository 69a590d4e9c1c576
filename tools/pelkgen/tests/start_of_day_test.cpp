// The day's risk alerts are what the servers send: kinds 0 to 7, each body whole for its kind
// and telling something a desk could act on; every kind with a body comes.
#include <gtest/gtest.h>

#include <set>

#include "pelk/common/risk_alert_messages.h"
#include "pelk/gen/day_book.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/start_of_day.h"

namespace {

namespace risk = pelk::common::risk;

TEST(StartOfDayAlerts, EveryAlertIsARealBodyOfItsKind) {
    constexpr int32_t kDate = 20240115;
    const auto universe = pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, kDate);
    const auto book = pelk::gen::BuildDayBook(universe, 1);
    const auto day = pelk::gen::BuildStartOfDay(book, kDate, 1);
    std::set<int32_t> kinds;
    for (const auto& a : day.alerts) {
        SCOPED_TRACE("kind " + std::to_string(a.type));
        ASSERT_GE(a.type, risk::kAlertNone);
        ASSERT_LE(a.type, risk::kAlertFNOMargin);
        const pelk::common::ConstBytes body(reinterpret_cast<const uint8_t*>(a.message.data()),
                                            a.message.size());
        EXPECT_TRUE(risk::BodyHoldsLayout(a.type, body));
        kinds.insert(a.type);
        int offset = 0;
        switch (a.type) {
            case risk::kAlertNone:
                EXPECT_TRUE(a.message.empty());
                break;
            case risk::kAlertMTM: {
                risk::TMTMAlert m;
                ASSERT_GE(m.Unpack(body, &offset), 0);
                EXPECT_GT(m.m_CLevel, 0);
                EXPECT_LT(m.m_CLevel, 10);
                EXPECT_GT(m.m_MTMPer, 0);
                EXPECT_LE(m.m_MTMPer, 10000) << "a loss of at most the whole";
                break;
            }
            case risk::kAlertCash: {
                risk::TCashAlert m;
                ASSERT_GE(m.Unpack(body, &offset), 0);
                EXPECT_GT(m.m_ShortAmount, 0);
                EXPECT_LT(m.m_ShortAmount, m.m_SettlAmount);
                EXPECT_EQ(m.m_SettlDate, kDate);
                break;
            }
            case risk::kAlertDelivery: {
                risk::TDeliveryAlert h;
                ASSERT_GE(h.Unpack(body, &offset), 0);
                EXPECT_GT(h.m_NoofRecord, 0);
                EXPECT_EQ(a.message.size(),
                          risk::TDeliveryAlert::kSize + static_cast<size_t>(h.m_NoofRecord) *
                                                            risk::TDeliveryAlert_rec::kSize);
                break;
            }
            default:
                EXPECT_FALSE(a.message.empty());
                break;
        }
    }
    EXPECT_EQ(kinds.size(), 8u);
}

}  // namespace
