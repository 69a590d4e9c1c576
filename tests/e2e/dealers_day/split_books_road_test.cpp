// The dealer's day with the books split by side: Split Book switched on in the order entry
// settings during the session, the split trade book's totals, the split order book's pending
// rows after the switch and after a log-on again, and a rejected order in the split book.
#include <QAbstractItemView>

#include "DealersDay.h"

namespace dealersday {
namespace {

class SplitBooks : public DealersDay {
protected:
    // Ctrl+B away from the watch: the split local order book with its own pending filter.
    void OpenSplitOrderBook() {
        AwayFromTheWatch();
        hands::Key(Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook_Split"); }, kAnswerMs))
            << "the split book did not open";
        EXPECT_FALSE(Showing("frmEQOrdBook"));
    }

    static std::vector<grid::DataGrid*> SideGrids() {
        return {Control<grid::DataGrid>("frmEQOrdBook_Split", "grdThis"),
                Control<grid::DataGrid>("frmEQOrdBook_Split", "grdThis1")};
    }
    // Rows the side grids show, and the rows they hold that are pending or partly executed.
    static std::pair<int, int> ShownAndOpen() {
        int shown = 0;
        int open = 0;
        for (grid::DataGrid* g : SideGrids()) {
            shown += g->rowCount();
            for (int r = 0; r < g->table().recordCount(); ++r) {
                const QString s = g->valueAt(r, QStringLiteral("Status")).toString().trimmed();
                open += s == QLatin1String("PENDING") || s == QLatin1String("PARTIALLY EXECUTED");
            }
        }
        return {shown, open};
    }
    static int Held(const char* form) {
        int held = 0;
        for (const char* name : {"grdThis", "grdThis1"}) {
            if (auto* g = Control<grid::DataGrid>(form, name)) {
                held += g->table().recordCount();
            }
        }
        return held;
    }
    // The split book's record of the order, in either side grid.
    static std::pair<grid::DataGrid*, int> SplitRecord(const std::string& orderNo) {
        for (grid::DataGrid* g : SideGrids()) {
            for (int r = 0; r < g->table().recordCount(); ++r) {
                if (g->valueAt(r, QStringLiteral("OrderRefNo")).toString().trimmed() ==
                    QString::fromStdString(orderNo)) {
                    return {g, r};
                }
            }
        }
        return {nullptr, -1};
    }
};

// T on a row of the split server trade book shows the totals over the book; the book's title
// bar and Show Filter then take their clicks, the book keeping the activation.
TEST_F(SplitBooks, TInTheSplitServerTradeBookShowsTheTotalsAndTheBookTakesTheNextClicks) {
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    ASSERT_NO_FATAL_FAILURE(BuyThatTrades(4));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInvestorTradeBook"))));
    const char* form = "frmInvestorTradeBook_Split";
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0001"));
    auto* refresh = Control<QPushButton>(form, "cmdrefresh");
    hands::Click(refresh);
    auto* buys = Control<grid::DataGrid>(form, "grdThis");
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return refresh->isEnabled() && buys->table().recordCount() > 0; }, kAnswerMs))
        << "no buy in the split view";
    QTableView* view = buys->view();
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, Qt::NoModifier,
        view->visualRect(view->model()->index(0, buys->visibleColumns().front())).center());
    hands::KeyTo(view, Qt::Key_T);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmTotal"); }, kAnswerMs));

    forms::FormBase* book = Form(form);
    QMdiSubWindow* frame = book->subWindow();
    ASSERT_NE(frame, nullptr);
    // The title bar, then Show Filter: each activates the book again.
    QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier,
                      QPoint(frame->width() / 2, frame->contentsRect().top() / 2 + 1));
    QApplication::processEvents();
    hands::Click(Control(form, "cmdShowFilter"));
    QApplication::processEvents();
    EXPECT_TRUE(
        uitest::WaitFor([&] { return forms::FormRegistry::ActiveForm() == book; }, kAnswerMs));
    EXPECT_TRUE(Showing("frmTotal"));
    EXPECT_EQ(Text(form, "cmdShowFilter"), QStringLiteral("Hide &Filter"));
    // The totals stand over the book, where the dealer sees them.
    QMdiSubWindow* totals = Form("frmTotal")->subWindow();
    if (totals != nullptr && totals->parentWidget() == frame->parentWidget()) {
        const QObjectList order = frame->parentWidget()->children();
        EXPECT_GT(order.indexOf(totals), order.indexOf(frame)) << "the totals are behind the book";
    }
}

// Switched on during the session, the split book's pending filter shows every pending order it
// holds, the orders downloaded at log-on among them, and the plain book's orders all.
TEST_F(SplitBooks, SwitchedOnMidSessionTheSplitOrderBookShowsEveryPendingOrder) {
    const DayOrderRecord placed = PlaceRestingBuy(2, 7);
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    ASSERT_NO_FATAL_FAILURE(OpenSplitOrderBook());
    std::pair<int, int> counts;
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            counts = ShownAndOpen();
            return counts.first > 1 && counts.first == counts.second;
        },
        kAnswerMs))
        << counts.first << " rows shown of " << counts.second << " pending";
    // The placed order's confirmation may still be on its way to the books on a slow machine.
    EXPECT_TRUE(
        uitest::WaitFor([&] { return SplitRecord(placed.orderNo).first != nullptr; }, kAnswerMs))
        << "the order placed is not there";
    EXPECT_EQ(Held("frmEQOrdBook_Split"), Held("frmEQOrdBook"));
}

// After a log-off and a log-on with Split Book on, the split book holds the downloaded orders
// as the plain book does, and shows the pending ones.
TEST_F(SplitBooks, AfterALogOnAgainWithSplitBookOnTheSplitOrderBookHoldsTheDownloadedOrders) {
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn());
    ASSERT_NO_FATAL_FAILURE(OpenSplitOrderBook());
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return Held("frmEQOrdBook_Split") > 0 &&
                   Held("frmEQOrdBook_Split") == Held("frmEQOrdBook");
        },
        kAnswerMs))
        << Held("frmEQOrdBook_Split") << " rows in the split book, " << Held("frmEQOrdBook")
        << " in the plain one";
    EXPECT_NE(SplitRecord(placed.orderNo).first, nullptr) << "the order placed is not there";
    const std::pair<int, int> counts = ShownAndOpen();
    EXPECT_GT(counts.first, 0);
    EXPECT_EQ(counts.first, counts.second);
}

// An order the exchange rejects shows Rejected with its code and nothing pending in the split
// book, and a double-click on its code shows the reason.
TEST_F(SplitBooks, AnOrderTheExchangeRejectsShowsRejectedWithItsReasonInTheSplitBook) {
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    orders_->SetAnswer(pelk::sim::OrderAnswer::RejectByExchange);
    orders_->SetRejection(27, "");
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(3));
    OpenTicketFor(i);
    SendFromTicket(4, Price(i.basePrice1e4 - 4 * i.tickSize1e4));
    ASSERT_TRUE(ReceivedCount(1));
    const DayOrderRecord refused = Received()[0];
    CloseTicket();
    orders_->SetAnswer(pelk::sim::OrderAnswer::Accept);
    ASSERT_NO_FATAL_FAILURE(OpenSplitOrderBook());
    // Hide Filter shows every row.
    hands::Click(Control("frmEQOrdBook_Split", "cmdShowFilter"));
    std::pair<grid::DataGrid*, int> at;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            at = SplitRecord(refused.orderNo);
            return at.first != nullptr &&
                   at.first->valueAt(at.second, QStringLiteral("Status")).toString().trimmed() ==
                       QLatin1String("REJECTED");
        },
        kAnswerMs))
        << "order " << refused.orderNo << " shows "
        << (at.first == nullptr
                ? std::string("nowhere")
                : at.first->valueAt(at.second, QStringLiteral("Status")).toString().toStdString());
    grid::DataGrid& g = *at.first;
    EXPECT_EQ(g.valueAt(at.second, QStringLiteral("RejectCode")).toInt(), 27);
    EXPECT_EQ(g.valueAt(at.second, QStringLiteral("Pend.Qty")).toInt(), 0);

    // The double-click on the row's reject code.
    int row = -1;
    for (int r = 0; r < g.rowCount(); ++r) {
        if (g.tableRow(r) == at.second) {
            row = r;
        }
    }
    ASSERT_GE(row, 0) << "the rejected row is not on show";
    const int column = g.columnByField(QStringLiteral("RejectCode"));
    ASSERT_GE(column, 0);
    // Hidden by default: the dealer shows it through the book's customising.
    g.setColumnVisible(column, true);
    QApplication::processEvents();
    QTableView* view = g.view();
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    const QPoint cell = view->visualRect(index).center();
    QString reason;
    QString opened;
    prompt_.onModal([&](forms::FormBase& window) {
        opened = window.name();
        if (auto* box = window.widget()->findChild<QLineEdit*>(QStringLiteral("edtRejCode"))) {
            reason = box->text();
        }
        window.Hide();
    });
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QApplication::processEvents();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_TRUE(uitest::WaitFor([&] { return !reason.isEmpty(); }, kAnswerMs))
        << "no reject reason shown; opened '" << opened.toStdString() << "'; cell " << cell.x()
        << "," << cell.y() << " column visible " << g.column(column).visible;
}

}  // namespace
}  // namespace dealersday
