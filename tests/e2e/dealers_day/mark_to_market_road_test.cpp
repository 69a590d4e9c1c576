// The local trade position's mark-to-market: a position bought during the session is valued at
// each later price of its instrument.
#include "DealersDay.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

// A buy of nine of a watch row's instrument during the session, the local trade position
// (F7) on it, then the instrument's next trade: the position's hidden mark-to-market field
// values the nine at that price.
TEST_F(DealersDay, APositionBoughtInTheSessionIsMarkedAtItsInstrumentsNextPrice) {
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(4));
    OpenTicketFor(i);
    SendFromTicket(9, Price(i.basePrice1e4 + 2 * i.tickSize1e4));
    ASSERT_TRUE(ReceivedCount(1)) << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(uitest::WaitFor([&] { return Received()[0].executed == 9; }, kAnswerMs))
        << road_.sim().Command("state dump orders");
    CloseTicket();

    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs));
    auto* grid = Control<grid::DataGrid>("frmEQTradePos", "grdTradeStk");
    ASSERT_NE(grid, nullptr);
    const QString symbol = QString::fromStdString(i.symbol);
    const QString series = QString::fromStdString(i.series);
    const auto row = [&] {
        for (int r = 0; r < grid->table().recordCount(); ++r) {
            // One symbol is listed once per series and market.
            if (grid->valueAt(r, QStringLiteral("Symbol")).toString().trimmed() == symbol &&
                grid->valueAt(r, QStringLiteral("ScripGroup")).toString().trimmed() == series &&
                grid->valueAt(r, QStringLiteral("Exch.")).toString().trimmed() ==
                    QLatin1String("NSE")) {
                return r;
            }
        }
        return -1;
    };
    const auto field = [&](const char* name) {
        return grid->valueAt(row(), QLatin1String(name)).toDouble();
    };
    ASSERT_TRUE(uitest::WaitFor([&] { return row() >= 0 && field("NQty") == 9; }, kAnswerMs))
        << Rows("frmEQTradePos", "grdTradeStk")
               .filter(symbol)
               .join(QLatin1Char('\n'))
               .toStdString();

    // The market moves: the next trade of the instrument values the nine held at its price.
    const int32_t price = i.basePrice1e4 + 7 * i.tickSize1e4;
    ASSERT_EQ(road_.sim().Command("inject trade " + std::to_string(i.token) + " 0 " +
                                  std::to_string(price)),
              "ok");
    const double expected = 9 * (price / 10000.0) + field("NValue");
    EXPECT_TRUE(
        uitest::WaitFor([&] { return std::abs(field("MTM") - expected) < 0.005; }, kAnswerMs))
        << "MTM " << field("MTM") << ", expected " << expected << " (net value " << field("NValue")
        << ")";
    // The column stays hidden: the dealer's columns are as they were.
    EXPECT_FALSE(Rows("frmEQTradePos", "grdTradeStk").front().contains(QLatin1String("MTM")));
    ExpectMenusUsable();
}

}  // namespace
