// The dealer books' commands that open another area's window: the filter toggle shows the whole
// book through the local-book command, and Cancel All opens the tickets' bulk delete window.

#include "books/tests/SplitOrderBookFixture.h"

namespace {

// Edition 4 renames the whole book when it becomes active; the book of one instrument keeps the
// caption that names its filter, and its filter toggle brings back the plain book with the other
// rows.
TEST_F(DealerBooks, OneInstrumentsBookKeepsItsCaptionOnceActiveAndItsToggleShowsTheOtherRows) {
    session::Session().Edition = 4;
    frmEQOrdBook& book = OrderBook();
    Deliver(book, Order(QStringLiteral("P1"), 0));
    auto other = Order(QStringLiteral("P3"), 0);
    other.Symbol = QStringLiteral("INFY");
    Deliver(book, other);
    const auto activate = [&] {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(book.widget(), &event);
    };
    modules::Books().ShowPendingOrderBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    EXPECT_EQ(book.Caption(), QStringLiteral("Pending Order Book for ( NSE - INFY )"));
    activate();
    EXPECT_EQ(book.Caption(), QStringLiteral("Pending Order Book for ( NSE - INFY )"));
    EXPECT_EQ(book.grdThis()->rowCount(), 1);
    book.cmdClearFilter_Click();
    activate();
    EXPECT_EQ(book.Caption(), QStringLiteral("Local Order Book"));
    EXPECT_EQ(book.grdThis()->rowCount(), 2);
    session::Session().Edition = 1;
}

TEST_F(SplitOrderBook, CancelActsOnTheCurrentGridAndSendsEquityAsEquity) {
    Subscribe("EQORCARQ");
    frmEQOrdBook_Split& book = Split();
    auto buy = Sided(QStringLiteral("B1"), 0, 0);
    buy.raw.LastChangeDate = 20260106;
    buy.BoardCode = QStringLiteral("OD");  // a special board: still "EQORCARQ" from here
    Deliver(book, buy);
    Deliver(book, Sided(QStringLiteral("S1"), 1, 0));
    Deliver(book, Sided(QStringLiteral("S2"), 1, 0, 2));  // a future: nobody takes it
    // No focus yet: the other side's current row (the last written, S2) is the one.
    book.grdThis1()->table().locate(QStringLiteral("OrderRefNo"), QStringLiteral("S1"));
    book.cmdcancel_Click();
    ASSERT_EQ(SentRecords().size(), 1u);
    const auto* first =
        reinterpret_cast<const rec::OrderCancelRec*>(SentRecords().back().data.constData());
    EXPECT_EQ(first->OrderDate, 20260105);
    EXPECT_EQ(first->SpreadFlag, 0);
    EXPECT_FALSE(ButtonOf(book, "cmdcancel")->isEnabled());
    // Twice on the same row sends nothing more until the buttons are set again.
    ButtonOf(book, "cmdcancel")->click();
    EXPECT_EQ(SentRecords().size(), 1u);

    Focus(book, *book.grdThis());
    book.cmdcancel_Click();
    ASSERT_EQ(SentRecords().size(), 2u);
    EXPECT_EQ(SentRecords().back().topic, QStringLiteral("EQORCARQ"));
    EXPECT_EQ(reinterpret_cast<const rec::OrderCancelRec*>(SentRecords().back().data.constData())
                  ->OrderDate,
              20260106);

    // Refused by the bus: no "Sent" and the button stays for another try.
    Focus(book, *book.grdThis1());
    book.grdThis1()->table().locate(QStringLiteral("OrderRefNo"), QStringLiteral("S2"));
    book.cmdcancel_Click();
    EXPECT_EQ(SentRecords().size(), 2u);
    EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled());

    // Empty stamp: the message and nothing sent.
    auto blank = Sided(QStringLiteral("S3"), 1, 0);
    blank.raw.LastChangeDate = 0;
    blank.Timestamp.clear();
    Deliver(book, blank);
    book.grdThis1()->table().locate(QStringLiteral("OrderRefNo"), QStringLiteral("S3"));
    book.cmdcancel_Click();
    EXPECT_EQ(SentRecords().size(), 2u);
    EXPECT_TRUE(prompt_.messageTexts().contains(QStringLiteral("PelkTimestamp Empty")));

    // Cancel All opens the bulk delete window and is spent until the buttons are set again.
    Focus(book, *book.grdThis());
    book.cmdcancelall_Click();
    forms::FormBase* bulk = forms::FormRegistry::FindByName(QStringLiteral("frmBulkDelete"));
    ASSERT_NE(bulk, nullptr);
    EXPECT_TRUE(bulk->Visible());
    EXPECT_FALSE(ButtonOf(book, "cmdcancelall")->isEnabled());
}

}  // namespace
