// The conversion to delivery of an equity position as the dealer walks it in edition 3 (edition
// 4 offers none): two bought for the day, one converted from the row's Convert cell, then a Bulk
// Convert of the row as it still reads; the refresh shows what was converted.
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "DealersDay.h"

namespace dealersday {
namespace {

using Position = std::map<QString, std::pair<int, int>>;

class ConversionDay : public DealersDay {
protected:
    // Edition 3, as the README has it: the first line of the module list names its company.
    ConversionDay() {
        const auto list = road_.root() / "sim" / "web" / "kvobin" / "ModuleEntries2.txt";
        std::ifstream in(list, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        const size_t end = text.find("\r\n");
        if (end != std::string::npos) {
            text.replace(0, end, "<MBRTL>");
        }
        std::ofstream(list, std::ios::binary | std::ios::trunc) << text;
    }

    grid::DataGrid& Grid() { return *Control<grid::DataGrid>("frmEqOrderPosition", "grdEqPos"); }
    // The equity position of the instrument, refreshed: its rows' bought and sold quantities by
    // segment.
    Position PositionOf(const pelk::gen::Instrument& i) {
        auto* refresh = Control<QPushButton>("frmEqOrderPosition", "cmdrefresh");
        const size_t asked = road_.sim().RequestCount("EQPOSIRQ");
        hands::Click(refresh);
        EXPECT_TRUE(road_.sim().WaitRequests("EQPOSIRQ", asked + 1, kAnswerMs));
        EXPECT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
        Position out;
        grid::DataGrid& g = Grid();
        for (int r = 0; r < g.table().recordCount(); ++r) {
            const auto field = [&](const char* name) {
                return g.valueAt(r, QString::fromLatin1(name)).toString().trimmed();
            };
            if (field("Symbol") == QString::fromStdString(i.symbol)) {
                out[field("Segment")] = {field("BQty").toInt(), field("SQty").toInt()};
            }
        }
        return out;
    }
    // The shown row of the instrument's position of the segment; -1 when there is none.
    int ShownRow(const pelk::gen::Instrument& i, const QString& segment) {
        grid::DataGrid& g = Grid();
        for (int r = 0; r < g.rowCount(); ++r) {
            const int t = g.tableRow(r);
            if (g.valueAt(t, QStringLiteral("Symbol")).toString().trimmed() ==
                    QString::fromStdString(i.symbol) &&
                g.valueAt(t, QStringLiteral("Segment")).toString().trimmed() == segment) {
                return r;
            }
        }
        return -1;
    }
};

TEST_F(ConversionDay, AConvertedQuantityMovesToDeliveryAndNoMoreThanIsOpenIsConverted) {
    const QString intraday = QStringLiteral("INTRADAY");
    const QString delivery = QStringLiteral("DELIVERY");
    // Equity Position of INV0001 as the day left it, then two of a watch row's instrument
    // bought for him for the day, traded at once.
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(2));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniEqPosition"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEqOrderPosition"); }, kAnswerMs));
    hands::TypeInto(Control("frmEqOrderPosition", "cmbInvestorID"), QStringLiteral("INV0001"));
    const Position before = PositionOf(i);
    OpenTicketFor(i);
    auto* segment = Control<forms::VbComboBox>("frmEQOrderEntry", "cmbsettype");
    PickInList(segment, intraday);
    ASSERT_EQ(segment->Text(), intraday);
    SendFromTicket(2, Price(i.basePrice1e4 + 2 * i.tickSize1e4));
    ASSERT_TRUE(ReceivedCount(1));
    ASSERT_TRUE(uitest::WaitFor([&] { return Received()[0].executed == 2; }, kAnswerMs));
    CloseTicket();

    // Back in the position, refreshed: the day's row has the two and offers its conversion.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniEqPosition"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEqOrderPosition"); }, kAnswerMs));
    hands::TypeInto(Control("frmEqOrderPosition", "cmbInvestorID"), QStringLiteral("INV0001"));
    Position bought = before;
    bought[intraday].first += 2;
    ASSERT_EQ(PositionOf(i), bought);
    const int row = ShownRow(i, intraday);
    ASSERT_GE(row, 0);
    grid::DataGrid& g = Grid();
    EXPECT_EQ(g.valueAt(g.tableRow(row), QStringLiteral("CTOD")).toString(), QStringLiteral("DL"));

    // Its DL cell: one of the two converted.
    ClickCell(g, row, "CTOD");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmConDelivery"); }, kAnswerMs));
    hands::TypeInto(Control("frmConDelivery", "edtQtyConverted"), QStringLiteral("1"));
    prompt_.answerMessage(prompt::vbOK);
    hands::Click(Control("frmConDelivery", "cmdConDelivery"));
    ASSERT_TRUE(road_.sim().WaitRequests("CTODACRQ", 1, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Convert to Delivery Confirmed"); }, kAnswerMs))
        << AllTold().toStdString();

    // The row as it still reads, ticked and bulk converted: two asked for where one is open,
    // which pelksim refuses with its code.
    ClickCell(g, row, "Check");
    hands::Click(Control("frmEqOrderPosition", "cmdBulkConvert"));
    ASSERT_TRUE(road_.sim().WaitRequests("CTODACRQ", 2, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return Told("Response Error: Invalid order quantity Response Code : 11"); },
        kAnswerMs))
        << AllTold().toStdString();

    // Refreshed: one for the day, one more for delivery.
    Position converted = bought;
    converted[intraday].first -= 1;
    converted[delivery].first += 1;
    EXPECT_EQ(PositionOf(i), converted);
    hands::Key(Qt::Key_Escape);
    ExpectMenusUsable();
}

}  // namespace
}  // namespace dealersday
