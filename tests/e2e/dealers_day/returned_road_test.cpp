// A returned order through the dealer's day: the exchange hands a resting buy back, the investor
// order book's returned orders list it as returned, and ReturnOrder enters it again from a
// ticket filled with its values.
#include <QPushButton>

#include "DealersDay.h"

namespace dealersday {

// The order is known by two numbers here: orderNo names it to the simulator, exchangeOrderNo finds
// it in the grid.
TEST_F(DealersDay, AReturnedOrderIsListedAsReturnedAndEnteredAgainFromTheInvestorOrderBook) {
    const DayOrderRecord placed = PlaceRestingBuy(2, 3);
    // The number is pasted into the inject command below, so the test stops here if the order was
    // not placed.
    ASSERT_FALSE(placed.orderNo.empty());
    ASSERT_EQ(road_.sim().Command("inject returned " + placed.orderNo), "ok");

    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    // Either of two forms may answer the key. The poll stores the name of the one showing, and
    // every later lookup in the book goes through it; the assert ends the test while it is still
    // null.
    const char* form = nullptr;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            form = Showing("frmInvestorOrdBook_Split") ? "frmInvestorOrdBook_Split"
                   : Showing("frmInvestorOrdBook")     ? "frmInvestorOrdBook"
                                                       : nullptr;
            return form != nullptr;
        },
        kAnswerMs));
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0001"));
    hands::Key(Qt::Key_Return);
    PickInList(Control<forms::VbComboBox>(form, "cmbStatus"), QStringLiteral("ReturnedOrders"));
    auto* refresh = Control<QPushButton>(form, "cmdrefresh");
    hands::Click(refresh);
    const QString number = QString::fromStdString(placed.exchangeOrderNo);
    auto* grid = Control<grid::DataGrid>(form, "grdThis");
    int row = -1;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (int r = 0; r < grid->rowCount() && row < 0; ++r) {
                // Two row numbers are in play: displayText takes the table's row t, while the
                // view's model is indexed by r, so r is what is kept for the click below.
                const int t = grid->tableRow(r);
                for (int c = 0; c < grid->columnCount(); ++c) {
                    if (grid->displayText(t, c).trimmed() == number) {
                        row = r;
                    }
                }
            }
            // Finding the row is not enough: the refresh button must be enabled again too before
            // the row is used. A row once found is kept, and later polls wait for the button
            // alone.
            return refresh->isEnabled() && row >= 0;
        },
        kAnswerMs))
        << "the returned order is not listed:\n"
        << Rows(form, "grdThis").mid(0, 4).join('\n').toStdString();
    EXPECT_TRUE(Rows(form, "grdThis").filter(number).front().contains("RETURNEDORDERS"))
        << Rows(form, "grdThis").filter(number).front().toStdString();

    QTableView* view = grid->view();
    // The click needs a cell that is on show, hence the first visible column rather than column 0.
    ASSERT_TRUE(hands::ClickItem(view, view->model()->index(row, grid->visibleColumns().front())));
    auto* again = Control<QPushButton>(form, "cmdReturnedOrds");
    ASSERT_TRUE(
        uitest::WaitFor([&] { return again->isVisible() && again->isEnabled(); }, kAnswerMs))
        << "ReturnOrder is not offered for the returned row";
    hands::Click(again);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    // The ticket must come up with the returned order's own quantity, 3 here, without anything
    // being typed.
    EXPECT_EQ(Text("frmEQOrderEntry", "edtQty").trimmed(), QString::number(placed.quantity));
    EXPECT_EQ(Text("frmEQOrderEntry", "edtInvestorID").trimmed(), QStringLiteral("INV0001"));

    // Sent as a new order of the same instrument and investor.
    const size_t before = Received().size();
    auto* order = Control<QPushButton>("frmEQOrderEntry", "cmd_Order");
    ASSERT_TRUE(order->isEnabled());
    hands::Click(order);
    // The count was taken before the click, so the new record sits at that index: with one order
    // received before, this waits for two and reads index 1.
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    const DayOrderRecord entered = Received()[before];
    // A different order number with the same instrument shows a new entry, not the old record read
    // again.
    EXPECT_NE(entered.orderNo, placed.orderNo);
    EXPECT_EQ(entered.unique, placed.unique);
    EXPECT_EQ(entered.client, "INV0001");
    EXPECT_EQ(entered.quantity, placed.quantity);
    EXPECT_TRUE(uitest::WaitFor([=] { return order->isEnabled(); }, kAnswerMs));
    CloseTicket();
    ExpectMenusUsable();
}

}  // namespace dealersday
