// The market statistics window across users of one run: it stays loaded when hidden at
// log-off, and the next user's Ctrl+N offers his own markets.

#include "DealersDay.h"
#include "core/refdata/MarketDisplayNames.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

forms::VbComboBox* Box(const char* name) {
    return Control<forms::VbComboBox>("frmMostActive", name);
}

class MarketStatisticsUsers : public DealersDay {
protected:
    void OpenWithCtrlN() {
        ASSERT_NO_FATAL_FAILURE(AwayFromTheWatch());
        hands::Key(Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMostActive"); }, kAnswerMs));
    }
};

TEST_F(MarketStatisticsUsers, TheNextUsersCtrlNOffersHisOwnMarkets) {
    // Funds and IPO only: no market of his, nothing to choose.
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0002")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    ASSERT_NO_FATAL_FAILURE(OpenWithCtrlN());
    for (const char* name : {"cmbExchange", "cmbProduct", "cmbType", "cmbTopTen"}) {
        EXPECT_EQ(Box(name)->ListCount(), 0) << name;
    }
    hands::KeyTo(Box("cmbExchange"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMostActive"); }, kAnswerMs));

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    ASSERT_NO_FATAL_FAILURE(OpenWithCtrlN());
    EXPECT_EQ(Box("cmbExchange")->Text(), refdata::MarketDisplayNames().NseEquity);
    EXPECT_EQ(Box("cmbProduct")->Text(), QStringLiteral("EQUITY"));
    EXPECT_EQ(Box("cmbType")->Text(), QStringLiteral("ALL"));
    EXPECT_EQ(Box("cmbTopTen")->Text(), QStringLiteral("GAINERS"));
    // His list comes: the gainers reach their grid.
    hands::Click(Control("frmMostActive", "cmdrefresh"));
    auto* grid = Control<grid::DataGrid>("frmMostActive", "gridGainLoss");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(uitest::WaitFor([&] { return grid->table().recordCount() > 0; }, kAnswerMs));
}

}  // namespace
