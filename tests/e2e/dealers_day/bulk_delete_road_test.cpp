// Cancel All of the order book: the bulk delete window, its filter as the dealer narrows it to
// one investor's buys of one instrument, and the order pelksim cancels for it.
#include <QTableView>
#include <QTest>

#include "DealersDay.h"
#include "books/InvestorIdBox.h"
#include "core/refdata/MarketDisplayNames.h"

namespace {

using namespace dealersday;
using pelk::sim::DayOrderRecord;
namespace hands = uitest::hands;

TEST_F(DealersDay, CancelAllOpensTheBulkDeleteWindowAndItsRequestCancelsTheFiltersOrders) {
    const DayOrderRecord placed = PlaceRestingBuy(3, 4);
    ASSERT_NE(placed.instrument, nullptr);
    const pelk::gen::Instrument& i = *placed.instrument;
    // The book (Ctrl+B), one click on its first row, then Cancel All.
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    auto* book = Control<grid::DataGrid>("frmEQOrdBook", "grdThis");
    ASSERT_TRUE(uitest::WaitFor([&] { return book->rowCount() > 0; }, kAnswerMs));
    QTableView* view = book->view();
    const QModelIndex first = view->model()->index(0, book->visibleColumns().front());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(first).center());
    ClickBookButton("cmdcancelall");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmBulkDelete"); }, kAnswerMs));
    forms::FormBase* bulk = Form("frmBulkDelete");
    EXPECT_EQ(bulk->Caption(), QStringLiteral("Bulk Delete"));
    const auto combo = [](const char* name) {
        return Control<forms::VbComboBox>("frmBulkDelete", name);
    };
    // It opens on the first market, its default product and kind, and buys.
    EXPECT_EQ(combo("cmbExchange")->Text(), refdata::MarketDisplayNames().NseEquity);
    EXPECT_EQ(combo("cmbProduct")->Text(), QStringLiteral("EQUITY"));
    EXPECT_EQ(combo("cmbSegment")->Text(), QStringLiteral("DELIVERY"));
    EXPECT_EQ(combo("cmbOrdertype")->Text(), QStringLiteral("BUY"));

    // A symbol without its series is refused and kept for the dealer to mend.
    auto* symbol = Control<QLineEdit>("frmBulkDelete", "edtSymbol");
    hands::TypeInto(symbol, QString::fromStdString(i.symbol));
    hands::Click(Control<QPushButton>("frmBulkDelete", "cmdBulkDelete"));
    EXPECT_TRUE(uitest::WaitFor([&] { return Told("enclosed within ( )"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(symbol->text(), QString::fromStdString(i.symbol));
    EXPECT_FALSE(road_.sim().WaitRequests("BULKDLRQ", 1, 50));

    // The investor typed small shows in capitals, with the list offering him.
    hands::TypeInto(symbol, QString::fromStdString(i.symbol + " (" + i.series + ")"));
    auto* investor = Control<books::InvestorIdBox>("frmBulkDelete", "edtInvestorID");
    ASSERT_NE(investor, nullptr);
    hands::TypeInto(investor, QStringLiteral("inv0001"));
    EXPECT_EQ(investor->text(), QStringLiteral("INV0001"));
    EXPECT_TRUE(investor->list().isVisible());
    prompt_.answerMessage(prompt::vbOK);
    hands::Click(Control<QPushButton>("frmBulkDelete", "cmdBulkDelete"));
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(Told("Do you want to perform BulkDelete Operation ?"));
    const auto now = [&](const DayOrderRecord& order) {
        for (const DayOrderRecord& r : Received()) {
            if (r.orderNo == order.orderNo) {
                return r;
            }
        }
        return DayOrderRecord{};
    };
    EXPECT_TRUE(uitest::WaitFor([&] { return now(placed).status == 3; }, kAnswerMs))
        << road_.sim().Command("state dump orders");

    // The window stays for a further request, its filter emptied; Cancel hides it.
    EXPECT_TRUE(bulk->Visible());
    EXPECT_TRUE(symbol->text().isEmpty());
    EXPECT_TRUE(investor->text().isEmpty());
    EXPECT_EQ(combo("cmbOrdertype")->Text(), QStringLiteral("BUY"));
    hands::Click(Control<QPushButton>("frmBulkDelete", "cmdCancel"));
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmBulkDelete"); }, kAnswerMs));
    ExpectMenusUsable();
}

// A bulk delete the server refuses (an investor it does not know) is told with the server's
// code and reason, and never as a success; the next one, accepted, is told so.
TEST_F(DealersDay, ARefusedBulkDeleteIsNeverToldAsASuccess) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    auto* book = Control<grid::DataGrid>("frmEQOrdBook", "grdThis");
    ASSERT_TRUE(uitest::WaitFor([&] { return book->rowCount() > 0; }, kAnswerMs));
    QTableView* view = book->view();
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, Qt::NoModifier,
        view->visualRect(view->model()->index(0, book->visibleColumns().front())).center());
    ClickBookButton("cmdcancelall");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmBulkDelete"); }, kAnswerMs));
    const auto send = [&](const char* investor, size_t requests) {
        hands::TypeInto(Control("frmBulkDelete", "edtInvestorID"), QString::fromLatin1(investor));
        prompt_.answerMessage(prompt::vbOK);
        hands::Click(Control<QPushButton>("frmBulkDelete", "cmdBulkDelete"));
        ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", requests, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
    };
    const auto answers = [&] { return AllTold().count(QStringLiteral("Bulk Delete Response : ")); };
    send("ZZZ999", 1);
    ASSERT_TRUE(uitest::WaitFor([&] { return answers() == 1; }, kAnswerMs))
        << AllTold().toStdString();
    EXPECT_TRUE(Told("Bulk Delete Response : 9 ")) << AllTold().toStdString();
    EXPECT_FALSE(Told("Bulk Delete Response : 0 ")) << AllTold().toStdString();
    send("INV0001", 2);
    ASSERT_TRUE(uitest::WaitFor([&] { return answers() == 2; }, kAnswerMs))
        << AllTold().toStdString();
    EXPECT_TRUE(Told("Bulk Delete Response : 0 ")) << AllTold().toStdString();
    hands::Click(Control<QPushButton>("frmBulkDelete", "cmdCancel"));
}

// Cancel All with the investor box left empty: the request names every investor (" "), and
// the open orders of each investor of the dealer on that instrument are cancelled.
TEST_F(DealersDay, CancelAllWithoutAnInvestorCancelsEveryInvestorsOrders) {
    const DayOrderRecord first = PlaceRestingBuy(3, 4);
    ASSERT_NE(first.instrument, nullptr);
    const pelk::gen::Instrument& i = *first.instrument;
    // The same instrument for another investor, from the ticket.
    OpenTicketFor(i);
    const size_t before = Received().size();
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("2"));
    hands::TypeInto(Control("frmEQOrderEntry", "edtprice"),
                    Price(i.basePrice1e4 - 5 * i.tickSize1e4));
    hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QStringLiteral("INV0003"));
    hands::Click(Control<QPushButton>("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    const DayOrderRecord second = Received()[before];
    EXPECT_EQ(second.client, "INV0003");
    CloseTicket();

    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    auto* book = Control<grid::DataGrid>("frmEQOrdBook", "grdThis");
    ASSERT_TRUE(uitest::WaitFor([&] { return book->rowCount() > 0; }, kAnswerMs));
    hands::Click(book->view()->viewport());
    ClickBookButton("cmdcancelall");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmBulkDelete"); }, kAnswerMs));
    hands::TypeInto(Control<QLineEdit>("frmBulkDelete", "edtSymbol"),
                    QString::fromStdString(i.symbol + " (" + i.series + ")"));
    EXPECT_TRUE(Control<books::InvestorIdBox>("frmBulkDelete", "edtInvestorID")->text().isEmpty());
    prompt_.answerMessage(prompt::vbOK);
    const size_t asked = road_.sim().RequestCount("BULKDLRQ");
    hands::Click(Control<QPushButton>("frmBulkDelete", "cmdBulkDelete"));
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", asked + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const auto status = [&](const DayOrderRecord& order) {
        for (const DayOrderRecord& r : Received()) {
            if (r.orderNo == order.orderNo) {
                return r.status;
            }
        }
        return -1;
    };
    EXPECT_TRUE(
        uitest::WaitFor([&] { return status(first) == 3 && status(second) == 3; }, kAnswerMs))
        << road_.sim().Command("state dump orders");
    EXPECT_FALSE(Told("Invalid investor code"));
    hands::Click(Control<QPushButton>("frmBulkDelete", "cmdCancel"));
}

// The dealer logs off and on between two resting buys of one instrument: a Cancel All of every
// investor cancels both, and the book is told of each, the earlier session's order as well.
TEST_F(DealersDay, CancelAllAfterALogOffAndOnTellsEveryCancellation) {
    const DayOrderRecord first = PlaceRestingBuy(3, 4);
    ASSERT_NE(first.instrument, nullptr);
    const pelk::gen::Instrument& i = *first.instrument;
    // Logged off and on at once (the log-off asks nothing here, so no answer is queued for it).
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    const DayOrderRecord second = PlaceRestingBuy(3, 2);
    ASSERT_EQ(second.instrument, first.instrument);

    OpenBookAt(second);
    ClickBookButton("cmdcancelall");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmBulkDelete"); }, kAnswerMs));
    hands::TypeInto(Control<QLineEdit>("frmBulkDelete", "edtSymbol"),
                    QString::fromStdString(i.symbol + " (" + i.series + ")"));
    EXPECT_TRUE(Control<books::InvestorIdBox>("frmBulkDelete", "edtInvestorID")->text().isEmpty());
    prompt_.answerMessage(prompt::vbOK);
    const size_t asked = road_.sim().RequestCount("BULKDLRQ");
    hands::Click(Control<QPushButton>("frmBulkDelete", "cmdBulkDelete"));
    ASSERT_TRUE(road_.sim().WaitRequests("BULKDLRQ", asked + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor([&] { return Told("Bulk Delete Response : 0 "); }, kAnswerMs))
        << AllTold().toStdString();
    hands::Click(Control<QPushButton>("frmBulkDelete", "cmdCancel"));
    for (const DayOrderRecord* order : {&first, &second}) {
        EXPECT_TRUE(
            uitest::WaitFor([&] { return !BookRow(*order).contains("PENDING"); }, kAnswerMs))
            << "the book keeps " << order->exchangeOrderNo
            << " pending: " << BookRow(*order).toStdString() << "\n"
            << road_.sim().Command("state dump orders");
    }
    ExpectMenusUsable();
}

}  // namespace
