// The board ticket of a dealer of the Rix markets: Shift+F2 opens it, and the order he types
// reaches pelksim with its instrument, quantity and price.

#include "DealersDay.h"
#include "core/refdata/MarketDisplayNames.h"

namespace {

using namespace dealersday;

class BoardTicket : public DealersDay {
protected:
    // The first instrument of the second Rix market's odd-lot board.
    static const pelk::gen::Instrument& OddLotInstrument() {
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            if (i.segment == pelk::gen::Segment::VeyEquity && i.board == "OD") {
                return i;
            }
        }
        ADD_FAILURE() << "no odd-lot instrument";
        return Universe().instruments.front();
    }
};

TEST_F(BoardTicket, ShiftF2SendsTheTypedOddLotOrder) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const pelk::gen::Instrument& i = OddLotInstrument();
    // From the message window: the watch the log-on may leave active hands its own row over.
    AwayFromTheWatch();
    hands::Key(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOddLotOrderEntry"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const char* form = "frmEQOddLotOrderEntry";
    EXPECT_EQ(Control<forms::VbComboBox>(form, "cmbexcode")->Text(),
              refdata::MarketDisplayNames().RixSecond);
    EXPECT_EQ(Control<forms::VbComboBox>(form, "cmbBoard")->Text(), QLatin1String("ODDLOT"));

    const size_t before = Received().size();
    const QString price = Price(i.basePrice1e4 - 4 * i.tickSize1e4);
    hands::TypeInto(Control(form, "edtSymbol"),
                    QString::fromStdString(i.symbol + " (" + i.series + ")"));
    hands::TypeInto(Control(form, "edtQty"), QStringLiteral("7"));
    hands::TypeInto(Control(form, "edtprice"), price);
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0001"));
    auto* order = Control<QPushButton>(form, "cmd_Order");
    ASSERT_TRUE(order->isEnabled());
    hands::Click(order);
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    const DayOrderRecord sent = Received()[before];
    ASSERT_NE(sent.instrument, nullptr) << "token " << sent.unique;
    EXPECT_EQ(sent.instrument->symbol, i.symbol);
    EXPECT_EQ(sent.instrument->token, i.token);
    EXPECT_EQ(sent.quantity, 7);
    EXPECT_EQ(sent.price, i.basePrice1e4 - 4 * i.tickSize1e4);
    EXPECT_EQ(sent.client, "INV0001");
    EXPECT_FALSE(Told("Invalid instrument"));
}

}  // namespace
