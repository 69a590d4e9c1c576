// The dealer's day with a resting order: a buy below the market waits in the book and trades
// when the broadcast's offer comes down to its price; a sell that rests through a log-off and
// on is told when it trades.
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

// The dealer logs off and on at once while his sell rests: when the market comes up to it and
// it trades, the new session is told, so the trade book shows the trade without waiting for the
// next log-on's download.
TEST_F(DealersDay, ASellThatRestsThroughALogOffAndOnTradesAndTheNewSessionIsTold) {
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(2));
    OpenTicketFromWatch(2, false);
    const size_t before = Received().size();
    const int32_t price = i.basePrice1e4 + 4 * i.tickSize1e4;  // above the best ask: it rests
    SendFromTicket(1, Price(price));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    const DayOrderRecord placed = Received()[before];
    ASSERT_EQ(placed.side, 1) << "the ticket sent a buy";
    ASSERT_EQ(placed.executed, 0) << "a sell above the market rests";
    ASSERT_TRUE(uitest::WaitFor([] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs));
    CloseTicket();

    LogOffAndOn();
    // The market rises: a trade a tick above the sell's price puts the best bid at it.
    ASSERT_EQ(road_.sim().Command("inject trade " + std::to_string(i.token) + " 0 " +
                                  std::to_string(price + i.tickSize1e4)),
              "ok");
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (const DayOrderRecord& r : Received()) {
                if (r.orderNo == placed.orderNo) {
                    return r.executed == 1;
                }
            }
            return false;
        },
        kAnswerMs))
        << "the resting sell did not trade; " << road_.sim().Command("state dump orders");

    AwayFromTheWatch();
    hands::Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs));
    const QString number = QString::fromStdString(placed.exchangeOrderNo);
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return !Rows("frmEQTradeBook", "grdThis").filter(number).isEmpty(); }, kAnswerMs))
        << "the trade book misses the trade:\n"
        << Rows("frmEQTradeBook", "grdThis").mid(0, 4).join('\n').toStdString();
    ExpectMenusUsable();
}

}  // namespace dealersday
