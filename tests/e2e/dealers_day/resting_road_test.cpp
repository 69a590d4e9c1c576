// The dealer's day with a resting order: a buy below the market waits in the book and trades
// when the broadcast's offer comes down to its price.
#include "DealersDay.h"

namespace dealersday {

TEST_F(DealersDay, ABuyBelowTheMarketRestsThenTradesWhenTheOfferComesToIt) {
    const DayOrderRecord placed = PlaceRestingBuy(2, 6);
    ASSERT_FALSE(placed.orderNo.empty());
    ASSERT_EQ(placed.executed, 0) << "a buy below the market rests";
    const pelk::gen::Instrument& i = *placed.instrument;

    // The market falls: a trade a tick below the buy's price puts the best offer at it.
    const std::string token = std::to_string(i.token);
    ASSERT_EQ(road_.sim().Command("inject trade " + token + " 0 " +
                                  std::to_string(placed.price - i.tickSize1e4)),
              "ok");
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            const std::vector<DayOrderRecord> now = Received();
            return !now.empty() && now[0].executed == 6;
        },
        kAnswerMs))
        << "the resting buy did not trade; " << road_.sim().Command("state dump orders");

    // The trade book tells the dealer: its trade at the buy's price.
    AwayFromTheWatch();
    hands::Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs));
    const QString number = QString::fromStdString(placed.exchangeOrderNo);
    QStringList trades;
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            trades = Rows("frmEQTradeBook", "grdThis").filter(number);
            return !trades.isEmpty();
        },
        kAnswerMs))
        << Rows("frmEQTradeBook", "grdThis").mid(0, 4).join('\n').toStdString();
    ASSERT_FALSE(trades.isEmpty());
    EXPECT_TRUE(trades.front().contains(Price(placed.price))) << trades.front().toStdString();
    ExpectMenusUsable();
}

}  // namespace dealersday
