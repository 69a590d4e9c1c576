// The dealer books offscreen: row values, stamps, buttons, cancel over the real bus, modify into
// a recording ticket, history, totals, export and the layout file. The split book's grids are in
// split_order_book_test.cpp.

#include "DealerBooksFixture.h"
#include "books/OrderActions.h"
#include "core/refdata/MarketDisplayNames.h"
#include "shell/modules/mdlMainWindows.h"

namespace {

// Compares by column name, not by position, because each edition is expected to return the full
// set of 37 order columns and to differ in which of them are visible.
TEST_F(DealerBooks, ColumnsPerEdition) {
    struct Case {
        int edition;
        std::vector<const char*> shown, hidden;
    };
    const Case cases[] = {
        {1, {"Series", "Disclosed Qty"}, {"ScripGroup", "Reference ID", "Repln Qty"}},
        {3, {"Disclosed Qty"}, {"Series", "ScripGroup"}},
        {4, {"ScripGroup", "Reference ID", "Repln Qty"}, {"Series", "Disclosed Qty"}},
    };
    for (const Case& c : cases) {
        const auto columns = frmEQOrdBook::Columns(c.edition);
        // Stops the test here when the set has another size, before the searches below use the
        // iterator they get without comparing it with end().
        ASSERT_EQ(columns.size(), 37u);
        for (const char* name : c.shown) {
            const auto it = std::find_if(columns.begin(), columns.end(), [&](const auto& d) {
                return QLatin1String(d.name) == QLatin1String(name);
            });
            EXPECT_TRUE(it->visible) << c.edition << " " << name;
        }
        for (const char* name : c.hidden) {
            const auto it = std::find_if(columns.begin(), columns.end(), [&](const auto& d) {
                return QLatin1String(d.name) == QLatin1String(name);
            });
            EXPECT_FALSE(it->visible) << c.edition << " " << name;
        }
    }
    // The order trail is the exception to the fixed count: edition 4 has 22 columns where edition
    // 1 has 23.
    EXPECT_EQ(TradeBookBase::Columns(1).size(), 23u);
    EXPECT_EQ(frmOrderTrail::Columns(4).size(), 22u);
    EXPECT_EQ(frmOrderTrail::Columns(1).size(), 23u);
}

// Delivers three orders that each reach different special cases of the row, then reads the cells
// back by order reference and field name.
TEST_F(DealerBooks, OrderRowValues) {
    frmEQOrdBook& book = OrderBook();
    grid::DataGrid& g = *book.grdThis();
    ASSERT_EQ(g.columnCount(), 37);
    // Price 0 is a market order, which the row shows as "MKT" instead of a number.
    auto market = Order(QStringLiteral("A1"), 0, 0, 0);
    Deliver(book, market);
    // Product 5 is shown as a currency, with four decimals: 823250 gives "82.3250", and an average
    // price of 0 gives "0.0000" where the share above gives "0.00".
    auto currency = Order(QStringLiteral("A2"), 7, 5, 823250);
    currency.raw.BrokerType = 7;
    // Without a date there is no exchange time to show, and the cell is expected to hold a single
    // blank and not an empty text.
    currency.raw.ExchangeDate = 0;
    Deliver(book, currency);
    // A status outside the known ones keeps its number in the text, "UNKNOWN(99)", so the row
    // still appears and can be told apart.
    auto unknown = Order(QStringLiteral("A3"), 99);
    // The first five digits are the time, 9:30:15, and the last three have to be dropped; the cell
    // then equals that of the ordinary five-digit form.
    unknown.raw.ExchangeTime = 93015123;  // eight digits
    Deliver(book, unknown);
    struct Case {
        const char* key;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"A1", "Price", "MKT"},
        {"A1", "Avg.Price", "0.00"},
        {"A1", "Status", "PENDING"},
        {"A1", "PStatus", "P"},
        {"A1", "Pelk Timestamp", "05/01/2026 09:30:15"},
        {"A1", "Percentage", "12"},
        {"A1", "Board", "Normal"},
        {"A2", "Price", "82.3250"},
        {"A2", "Avg.Price", "0.0000"},
        {"A2", "Status", "REQUESTED"},
        {"A2", "Filt", "Show"},
        {"A2", "BrokerType", "NONE"},
        {"A2", "Exch TimeStamp", " "},
        {"A3", "Status", "UNKNOWN(99)"},
        {"A3", "PStatus", "Q"},
        {"A3", "Symbol", "RELIANCE"},
        {"A3", "Exch TimeStamp", "05/01/2026 09:30:15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cell(g, QString::fromLatin1(c.key), c.field), QString::fromLatin1(c.value))
            << c.key << " " << c.field;
    }
    EXPECT_EQ(g.table().recordCount(), 3);
}

// Sends the same order again and again with different stamps. An update counts by date first and
// by time within the date, so one that arrives late must not overwrite a newer state.
TEST_F(DealerBooks, OlderUpdatesAreSkipped) {
    frmEQOrdBook& book = OrderBook();
    grid::DataGrid& g = *book.grdThis();
    auto o = Order(QStringLiteral("S1"), 0);
    o.Timestamp = QStringLiteral("100000000000");
    Deliver(book, o);
    struct Step {
        const char* time;
        int date;
        int status;
        const char* expected;
    };
    // The steps build on one another, as each leaves its state to the next. In the last, 09:30 is
    // earlier in the day than 10:00, yet it applies because 20260106 is after 20260105.
    const Step steps[] = {
        {"095959000000", 20260105, 2, "PENDING"},             // older: skipped
        {" 95959000000", 20260105, 2, "PENDING"},             // unpadded, older: skipped
        {"100000000000", 20260105, 1, "PARTIALLY EXECUTED"},  // equal: applies
        {"", 0, 3, "CANCELED"},                               // no stamp: applies
        {"093000000000", 20260106, 2, "FULLY EXECUTED"},      // a later day
    };
    for (const Step& s : steps) {
        o.Timestamp = QString::fromLatin1(s.time);
        o.raw.LastChangeDate = s.date;
        o.raw.Status = s.status;
        Deliver(book, o);
        // A skipped step shows the status of the step before it, so PENDING twice means that both
        // older updates with status 2 were ignored.
        EXPECT_EQ(Cell(g, QStringLiteral("S1"), "Status"), QString::fromLatin1(s.expected))
            << s.time;
    }
    // All the updates carry the same reference, so they change the one row and add none.
    EXPECT_EQ(g.table().recordCount(), 1);
}

// A model reset would lose the user's current cell and scroll position each time an order arrives.
// The test therefore counts the model's signals as well as the rows.
TEST_F(DealerBooks, ALiveOrderOrTradeIsInsertedWithoutResettingTheGrid) {
    frmEQOrdBook& book = OrderBook();
    grid::DataGrid& g = *book.grdThis();
    for (const char* ref : {"L1", "L2", "L3"}) {
        Deliver(book, Order(QString::fromLatin1(ref), 0));
    }
    book.Show();
    QCoreApplication::processEvents();
    QTableView& view = *g.view();
    // Makes the second row current before anything changes; its text is kept so that the check
    // afterwards compares the cell's content and not just an index.
    view.setCurrentIndex(view.model()->index(1, 0));
    const QString current = view.model()->index(1, 0).data().toString();
    // The spies are created after the first three rows are in, so they count just the two
    // deliveries that follow: one insertion for L4 and none for the change of L2.
    QSignalSpy reset(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(view.model(), &QAbstractItemModel::rowsInserted);
    Deliver(book, Order(QStringLiteral("L4"), 0));  // a new order
    auto changed = Order(QStringLiteral("L2"), 1);  // and a change of a known one
    Deliver(book, changed);
    // Lets anything the deliveries have queued run first, so that a reset arriving late would be
    // counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(g.table().recordCount(), 4);
    EXPECT_EQ(Cell(g, QStringLiteral("L2"), "Status"), QStringLiteral("PARTIALLY EXECUTED"));
    ASSERT_TRUE(view.currentIndex().isValid());
    EXPECT_EQ(view.currentIndex().data().toString(), current);
    book.Hide();

    // A live trade likewise.
    auto& trades = forms::FormRegistry::Get<frmEQTradeBook>();
    trades.TradeInit();
    trades.CallResponse(Trade("T1", 0, 0, 0, 10, 1234500, "RELIANCE"), true);
    trades.Show();
    QCoreApplication::processEvents();
    QAbstractItemModel& tradeModel = *trades.grdThis()->view()->model();
    QSignalSpy tradeReset(&tradeModel, &QAbstractItemModel::modelReset);
    QSignalSpy tradeInserted(&tradeModel, &QAbstractItemModel::rowsInserted);
    trades.CallResponse(Trade("T2", 0, 0, 0, 20, 1234500, "RELIANCE"), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(tradeReset.count(), 0);
    EXPECT_EQ(tradeInserted.count(), 1);
    EXPECT_EQ(trades.grdThis()->table().recordCount(), 2);
    trades.Hide();
}

// Each case delivers a new order and reads the buttons straight afterwards, so it also shows that
// a delivery alone is enough to bring them up to date.
TEST_F(DealerBooks, FixControlsByStatus) {
    frmEQOrdBook& book = OrderBook();
    struct Case {
        int status, sub;
        bool cancel, modify, all;
    };
    // Status 7 can be cancelled but not modified, and 0 and 1 allow both. The fourth case is a
    // pending order that sub-status 4 blocks entirely.
    const Case cases[] = {{7, 11, true, false, false},
                          {0, 11, true, true, true},
                          {1, 11, true, true, true},
                          {0, 4, false, false, false},
                          {2, 11, false, false, false}};
    int n = 0;
    for (const Case& c : cases) {
        // A fresh reference per case leaves the earlier orders in the table. Cancel All is still
        // expected off in the last two cases, although pending orders from the second and third
        // are there: it goes by the order just delivered.
        auto o = Order(QStringLiteral("F%1").arg(n++), c.status);
        o.raw.SubStatus = c.sub;
        Deliver(book, o);
        EXPECT_EQ(ButtonOf(book, "cmdcancel")->isEnabled(), c.cancel) << c.status;
        EXPECT_EQ(ButtonOf(book, "cmdmodify")->isEnabled(), c.modify) << c.status;
        EXPECT_EQ(ButtonOf(book, "cmdcancelall")->isEnabled(), c.all) << c.status;
        // History and Command1 do not depend on the status, so they stay on in all five cases.
        EXPECT_TRUE(ButtonOf(book, "cmdordhist")->isEnabled());
        EXPECT_TRUE(ButtonOf(book, "Command1")->isEnabled());
    }
}

// A pending order the filter hides is no order the buttons act on, focused or not.
TEST_F(DealerBooks, AnOrderTheFilterHidesLeavesModifyCancelAndHistoryOff) {
    frmEQOrdBook& book = OrderBook();
    Deliver(book, Order(QStringLiteral("H1"), 0));
    ASSERT_TRUE(ButtonOf(book, "cmdmodify")->isEnabled());
    grid::DataGrid& g = *book.grdThis();
    // The condition names a symbol that no order has. The view is then empty, while the table
    // still holds H1 and could wrongly be used as the order to act on.
    grid::FilterCondition hide;
    hide.column = g.columnByField(QStringLiteral("Symbol"));
    hide.value = QStringLiteral("NO SUCH SYMBOL");
    g.addFilterCondition(hide);
    g.setFilterActive(true);
    // rowCount counts the rows in view, unlike recordCount of the table, which also counts the
    // filtered ones.
    ASSERT_EQ(g.rowCount(), 0);
    // The filter was set on the grid directly, so the buttons are judged again by hand before they
    // are read.
    book.FixControls();
    EXPECT_FALSE(ButtonOf(book, "cmdmodify")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdcancel")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdcancelall")->isEnabled());
    // No row in view is no record to seed a history with.
    prompt_.answerMessage(prompt::vbOK);
    // The click handler is called directly, past the button's own state, to show that the handler
    // refuses an empty view by itself.
    book.cmdordhist_Click();
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Invalid request. No Record is selected to seed history.")));
}

// A rejected order's reason shows for every exchange but the two MCX ones (codes 2 and 4).
TEST_F(DealerBooks, ARejectReasonShowsForEveryExchangeButTheTwoMcxOnes) {
    // The names are shared by the whole process and the reason is decided by the displayed name,
    // so the fixture's "MCX-SX" is replaced for this test and the saved set is put back at the
    // end.
    refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
    const refdata::DisplayNameSet saved = names;
    names.Mcx = QStringLiteral("MCX");
    names.Ncd = QStringLiteral("NCDEX");
    names.Mcd = QStringLiteral("MCD");
    int shown = 0;
    // Counts the reason window and hides it at once; a modal form that nobody hides would keep
    // ShowRejectReason from returning.
    prompt_.onModal([&](forms::FormBase& form) {
        ++shown;
        form.Hide();
    });
    for (const auto& [exchange, expected] :
         {std::pair{"MCX", 0}, std::pair{"MCD", 0}, std::pair{"NCDEX", 1}}) {
        shown = 0;
        // Stands for a row of the book: the reject code is answered with 16 and whatever else is
        // asked for gets the exchange name, which is the one thing that varies between the cases.
        books::ShowRejectReason([&](const char* field) {
            return QLatin1String(field) == QLatin1String("RejectCode")
                       ? QStringLiteral("16")
                       : QString::fromLatin1(exchange);
        });
        EXPECT_EQ(shown, expected) << exchange;
    }
    names = saved;
}

// The third argument decides whether a REQUESTED order counts as cancellable. The sub-status must
// be "none" in whichever case, and the status itself may be in lower case or end in a blank.
TEST_F(DealerBooks, TheSubStatusCountsWithoutRegardToCase) {
    struct Case {
        const char* status;
        const char* sub;
        bool withoutRequested, withRequested;
    };
    const Case cases[] = {
        {"PENDING", "None", true, true},
        {"partially executed ", "None", true, true},
        {"REQUESTED", "none", false, true},
        {"PARTIALLY EXECUTED", "MODIFY REQUESTED", false, false},
        {"FULLY EXECUTED", "NONE", false, false},
    };
    for (const Case& c : cases) {
        const QString status = QString::fromLatin1(c.status);
        const QString sub = QString::fromLatin1(c.sub);
        EXPECT_EQ(books::Cancellable(status, sub, false), c.withoutRequested) << c.status;
        EXPECT_EQ(books::Cancellable(status, sub, true), c.withRequested) << c.status;
    }
}

// Subscribes to the two share topics and leaves the derivative ones without a listener, so the
// same click covers both a cancel that goes out and one that nobody takes.
TEST_F(DealerBooks, CancelChoosesTheCodeAndReportsOnlyWhatWasSent) {
    Subscribe("EQORCARQ");
    Subscribe("PMORCARQ");
    frmEQOrdBook& book = OrderBook();
    struct Case {
        int product;
        const char* board;
        const char* code;  // nullptr: nobody takes it
        const char* head;
        int segment;
    };
    // The board picks the topic for a share: "NR" goes to EQORCARQ and "OD" to PMORCARQ. The two
    // derivative products have no listener here, hence no code to expect.
    const Case cases[] = {
        {0, "NR", "EQORCARQ", "   Pelk :  EQUITY LMT Order Cancel Sent ", 2},
        {0, "OD", "PMORCARQ", "   Pelk :  EQUITY ODDLOTLMT Order Cancel Sent ", 2},
        {2, "", nullptr, "   Pelk :  Equity Derivative LMT Order Cancel Not Sent ", 5},
        {6, "", nullptr, "   Pelk :  Commodity Derivative LMT Order Cancel Not Sent ", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SentRecords().clear();
        auto o = Order(QStringLiteral("C%1").arg(n++), 0, c.product);
        o.BoardCode = QString::fromLatin1(c.board);
        Deliver(book, o);
        // Counted after the delivery, so that the comparison below measures the click and nothing
        // the delivery may have sent.
        const int sentBefore = static_cast<int>(SentRecords().size());
        book.cmdcancel_Click();
        if (c.code != nullptr) {
            ASSERT_EQ(SentRecords().size(), static_cast<size_t>(sentBefore + 1)) << c.code;
            EXPECT_EQ(SentRecords().back().topic, QString::fromLatin1(c.code));
            // Reads the record in place from the bytes that were kept, so the list must not change
            // while this pointer is in use.
            const auto* r =
                reinterpret_cast<const rec::OrderCancelRec*>(SentRecords().back().data.constData());
            EXPECT_EQ(r->OrderDate, 20260105);
            // The expected 2 is not the order's own raw.Segment, which is 1 in the fixture; the
            // cancel record carries a number found from the market and product.
            EXPECT_EQ(r->SegmentNo, c.segment);
            // Once the request is out the button goes off, so a second click cannot cancel the
            // same order again. In the other branch nothing was sent and the button stays on for
            // another try.
            EXPECT_FALSE(ButtonOf(book, "cmdcancel")->isEnabled());
        } else {
            EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled()) << c.product;
        }
    }
}

// The cancel record identifies the order's last change by date and time. With neither present the
// book must stop with a message before it sends anything.
TEST_F(DealerBooks, CancelWithoutStampSendsNothing) {
    Subscribe("EQORCARQ");
    frmEQOrdBook& book = OrderBook();
    auto o = Order(QStringLiteral("E1"), 0);
    o.raw.LastChangeDate = 0;
    o.Timestamp.clear();
    Deliver(book, o);
    book.cmdcancel_Click();
    EXPECT_TRUE(SentRecords().empty());
    EXPECT_TRUE(prompt_.messageTexts().contains(QStringLiteral("PelkTimestamp Empty")));
}

// Runs the same click twice, first with no ticket to fill and then with the recording one, to show
// that the missing ticket costs a log line and no more.
TEST_F(DealerBooks, ModifyOpensTheTicket) {
    frmEQOrdBook& book = OrderBook();
    auto o = Order(QStringLiteral("M1"), 0);
    // Below the total of 100, so the quantity box shows which of the two was used: 60 is what is
    // still open and can be modified.
    o.raw.PendingQty = 60;
    Deliver(book, o);
    // Without a ticket: one log line, nothing opens.
    bookstest::TicketCalls<frmEQOrderEntryStandIn> tickets;
    // From here TicketCalls answers null for the ticket, as in a build that has none.
    tickets.order = false;
    book.cmdModify_Click();
    EXPECT_TRUE(settings_.log.filter(QStringLiteral("order ticket is not in this build")).size() ==
                1);
    tickets.order = true;
    // Judges the buttons again from the order before the second attempt, so that attempt starts as
    // the first one did.
    book.FixControls();
    book.cmdModify_Click();
    auto& ticket = forms::FormRegistry::Get<frmEQOrderEntryStandIn>();
    EXPECT_EQ(ticket.box("edtQty"), QStringLiteral("60"));
    // The ticket's symbol box takes the series along, so "RELIANCE" with series "EQ" becomes
    // "RELIANCE (EQ)".
    EXPECT_EQ(ticket.box("edtSymbol"), QStringLiteral("RELIANCE (EQ)"));
    EXPECT_EQ(ticket.box("cmbmtype"), QStringLiteral("LMT"));
    EXPECT_EQ(ticket.locked.value(0), QStringLiteral("NSE"));
    // The order's reference reaches the ticket through shared context and not through a box. The
    // mode "ORDBOOK" beside it tells the entry that it was opened from the book.
    EXPECT_EQ(mdlMain::OrderModifyContext().OrderRefNo, QStringLiteral("M1"));
    EXPECT_EQ(mdlMain::OrderModifyContext().ReferenceID, QStringLiteral(" "));
    EXPECT_EQ(mdlMain::OrderEntryContext().Mode, QStringLiteral("ORDBOOK"));
    // While the ticket holds the order, Modify stays off in the book.
    EXPECT_FALSE(ButtonOf(book, "cmdmodify")->isEnabled());
    mdlMain::EnableMainMenus();
}

// The click opens the history as a modal form, so what happens while it is open is written in the
// onModal handler and runs inside cmdordhist_Click. The checks after the click see the closed
// form, which keeps its rows.
TEST_F(DealerBooks, HistoryOpensOnlyWhenSomeoneAnswers) {
    frmEQOrdBook& book = OrderBook();
    Deliver(book, Order(QStringLiteral("H1"), 0));
    // Can be checked only while the topic is new to the bus, since another test of this program
    // subscribes to it as well.
    if (uitest::BusRecorders::NewToTheBus("ORDHISRQ")) {
        book.cmdordhist_Click();  // nobody subscribed "ORDHISRQ"
        EXPECT_TRUE(
            prompt_.messageTexts().contains(QStringLiteral("Order history is not available now.")));
    }
    Subscribe("ORDHISRQ");
    // The handler has to be in place before the click, and it must hide the form at its end or the
    // click would not return.
    prompt_.onModal([](forms::FormBase& form) {
        auto& trail = dynamic_cast<frmOrderTrail&>(form);
        // Close stays off while the query runs, so the window cannot go away under rows that are
        // still arriving.
        EXPECT_FALSE(trail.findChild<QPushButton*>(QStringLiteral("cmdClose"))->isEnabled());
        // Two events of the order arrive, then the end of the query.
        for (int event : {0, 10}) {
            rec::HistoryEventRec r{};
            r.OrderEvent = event;
            r.Side = 0;
            r.OrderType = 1;
            r.TotalQty = 100;
            // Event 0 is the new order with nothing executed and 100 pending; event 10 is a trade
            // of 40, which leaves 60.
            r.ExecutedQty = event == 10 ? 40 : 0;
            r.PendingQty = 100 - r.ExecutedQty;
            r.SystemTime = 20260105;
            r.ExchangeDate = 20260105;
            r.ExchangeTime = 93016;
            notification::HistoryItem item;
            item.raw = r;
            item.firstText = offsetof(rec::HistoryEventRec, Text84);
            item.texts = {QStringLiteral("H1"),
                          QStringLiteral("RELIANCE"),
                          QStringLiteral(" "),
                          QStringLiteral("INV001"),
                          QStringLiteral("1100000012345"),
                          QStringLiteral("DEALER7"),
                          QStringLiteral("93016000000"),
                          QString(),
                          QString()};
            item.HistPriceText = QStringLiteral("1234.5");
            item.HistAvgPriceText = QStringLiteral("1234.5");
            item.HistTriggerPriceText = QStringLiteral("0");
            // Pushing puts the item in the queue and no more; DispatchNotify then takes it out and
            // hands it to the open window, as happens with live data.
            notification::Road().UIORDHIS.push(std::move(item));
            notification::DispatchNotify(0, 0);
        }
        // Ends the query by hand, as no server is there to report it, and this is what gives Close
        // back.
        trail.QueryEnded();
        EXPECT_TRUE(trail.findChild<QPushButton*>(QStringLiteral("cmdClose"))->isEnabled());
        Shot(trail, "frmOrderTrail.png");
        trail.Hide();
    });
    book.cmdordhist_Click();
    auto& trail = forms::FormRegistry::Get<frmOrderTrail>();
    EXPECT_EQ(trail.Caption(), QStringLiteral("History of Order: H1 (RELIANCE)"));
    grid::DataGrid& g = *trail.grdHist();
    ASSERT_EQ(g.table().recordCount(), 2);
    EXPECT_EQ(g.table().value(1, g.table().fieldIndex(QStringLiteral("Order Event"))).toString(),
              QStringLiteral("TradeExecution"));
    // The date comes from SystemTime and the time from the text 93016000000, which reads as
    // 09:30:16; ExchangeTime holds the same time but belongs to another column.
    EXPECT_EQ(g.table().value(1, g.table().fieldIndex(QStringLiteral("Pelk TimeStamp"))).toString(),
              QStringLiteral("05/01/2026 09:30:16"));
    EXPECT_EQ(trail.findChild<QLabel*>(QStringLiteral("lblOrderIDtxt"))->text(),
              QStringLiteral("H1"));
    // The request was sent before the modal form appeared, so it is the last record kept.
    const auto& sent = SentRecords().back();
    EXPECT_EQ(sent.topic, QStringLiteral("ORDHISRQ"));
    EXPECT_EQ(reinterpret_cast<const rec::HistoryRequestRec*>(sent.data.constData())->Product, 2);
}

// A value that cannot be written leaves no half-written row behind, by the key or by another
// field.
TEST_F(DealerBooks, ARowThatCannotBeWrittenLeavesTheTableAsItWas) {
    grid::DataGrid g;
    // Two columns are enough: a text one to find the row by and a number one that refuses a text.
    books::BuildGrid(g, {{"Ref", grid::FieldKind::Text, 10, 60, false, 0, true, true, true},
                         {"Qty", grid::FieldKind::Int32, 0, 60, true, 0, true, true, true}});
    // Runs once with the table's own key index and once with an empty key name, where the row has
    // to be found by comparing the field.
    for (const bool keyed : {true, false}) {
        g.table().clearRows();
        g.table().setKeyField(keyed ? QStringLiteral("Ref") : QString());
        books::WriteRow(g.table(), QStringLiteral("Ref"), QStringLiteral("A"),
                        {{QStringLiteral("Ref"), QStringLiteral("A")}, {QStringLiteral("Qty"), 5}});
        // The values are written in order, so 9 goes in before "many" fails. The row must then
        // still show 5, which means the first write was undone too.
        EXPECT_THROW(books::WriteRow(g.table(), QStringLiteral("Ref"), QStringLiteral("A"),
                                     {{QStringLiteral("Qty"), 9},
                                      {QStringLiteral("Qty"), QStringLiteral("many")}}),
                     std::exception);
        // A new row straight after the failure is the sharper check: an edit left open on A would
        // take these values, or add a third record.
        EXPECT_TRUE(books::WriteRow(
            g.table(), QStringLiteral("Ref"), QStringLiteral("B"),
            {{QStringLiteral("Ref"), QStringLiteral("B")}, {QStringLiteral("Qty"), 7}}));
        ASSERT_EQ(g.table().recordCount(), 2) << keyed;
        EXPECT_EQ(g.table().value(0, 1).toInt(), 5) << keyed;
        EXPECT_EQ(g.table().value(1, 0).toString(), QStringLiteral("B")) << keyed;
        EXPECT_EQ(g.table().value(1, 1).toInt(), 7) << keyed;
    }
}

// Saves a layout with one column fewer than the book has, under the name the book reads, and
// expects it to be turned down as a whole.
TEST_F(DealerBooks, ALayoutOfAnotherSizeGivesTheBuiltInOne) {
    {
        grid::DataGrid g;
        auto columns = frmEQOrdBook::Columns(1);
        // Leaves 36 columns. Applied to a book of 37, such a layout would leave one column without
        // a width and place.
        columns.pop_back();
        books::BuildGrid(g, columns);
        ASSERT_TRUE(g.saveLayout(session::ConfigFilePath(QStringLiteral("dlrordbk"))));
    }
    frmEQOrdBook& book = OrderBook();
    EXPECT_EQ(book.grdThis()->columnCount(), 37);
    // The refusal is logged once and names the expected count, so a user's lost layout can be
    // explained from the log.
    EXPECT_EQ(settings_.log.filter(QStringLiteral("not 37")).size(), 1);
    QFile::remove(session::ConfigFilePath(QStringLiteral("dlrordbk")));
}

// Fills the book with six orders in six states, exports them to a real file and reads the text
// back.
TEST_F(DealerBooks, ExportRemovesCommasAndScreenshot) {
    frmEQOrdBook& book = OrderBook();
    int n = 0;
    for (int status : {0, 1, 2, 3, 5, 7}) {
        // Even orders are shares at 24505000, that is 2450.50; odd ones are futures at 22150000,
        // that is 2215.00. Both are above a thousand, so the grid shows them with a comma.
        auto o = Order(QStringLiteral("2601050000%1").arg(n), status, n % 2 == 0 ? 0 : 2,
                       n % 2 == 0 ? 24505000 : 22150000);
        o.raw.Side = n % 2;
        // Executed and pending quantity add up to 100 in each order: 40 and 60 for the partly
        // executed one, 100 and 0 for the full one, and 0 and 100 for the rest.
        o.raw.ExecutedQty = status == 1 ? 40 : status == 2 ? 100 : 0;
        o.raw.PendingQty = 100 - o.raw.ExecutedQty;
        o.Symbol = n % 2 == 0 ? QStringLiteral("RELIANCE") : QStringLiteral("NIFTY26JANFUT");
        o.Timestamp = QStringLiteral("9301%1000000").arg(n);
        Deliver(book, o);
        ++n;
    }
    const QString target = QDir::temp().absoluteFilePath(QStringLiteral("books_orders"));
    // Removes a file left by an earlier run, which would let the checks pass without an export.
    QFile::remove(target + QStringLiteral(".csv"));
    // The answer has no extension; the export is expected to add ".csv" itself.
    prompt_.answerSaveFile(target);
    book.Export(*book.grdThis());
    QFile file(target + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Rows end in CR LF, so the first piece is the header and the next the first order.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Exch.,Product,Segment,Symbol,Series")));
    EXPECT_TRUE(lines.value(1).contains(QStringLiteral("2450.50")));  // "2,450.50" without comma
    book.setCaption(QStringLiteral("Local Order Book ( DEALER7 )"));
    Shot(book, "frmEQOrdBook.png");
}

// Sends the same trades to the single book and the split one, and compares rows and totals. The
// last trade repeats the first, so a book that counted it twice would show 20 bought instead of
// 10.
TEST_F(DealerBooks, TradesFillTheTotalsOnce) {
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    // The segment rows are made before the trades come, since a trade whose row is missing adds
    // nothing to the grid.
    totals.InitGrid();
    EXPECT_EQ(totals.grdThis()->table().recordCount(), 4);  // BSE, NSE eq, NSE F&O, NSE currency
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    const mdlMain::CurrentTradeRecord trades[] = {
        Trade("T1", 0, 0, 0, 10, 1234500, "RELIANCE"),        // NSE equity buy 10 x 123.45
        Trade("T2", 1, 1, 0, 5, 5000000, "INFY"),             // BSE sell
        Trade("T3", 0, 0, 2, 50, 221500000, "FUTIDXNIFTY"),   // NSE F&O buy
        Trade("T4", 1, 0, 10, 1000, 832575, "OPTCURUSDINR"),  // NSE currency sell (OPTCUR)
        Trade("T1", 0, 0, 0, 10, 1234500, "RELIANCE"),        // the same trade again
    };
    for (const auto& t : trades) {
        book.CallResponse(t, true);
        split.CallResponse(t, true);
    }
    EXPECT_EQ(book.grdThis()->table().recordCount(), 4);
    // A copy of the book's figures at this moment, so the reset further down does not change it.
    const books::TradeTotals s = book.Totals();
    EXPECT_EQ(s.TNBQty, 10);
    // The value is 10 x 123.45; the price text and not the raw 1234500 has the decimal point in
    // its place.
    EXPECT_DOUBLE_EQ(s.TotNBqty, 1234.5);
    EXPECT_EQ(s.TSQty, 5);
    EXPECT_EQ(s.TFBQty, 50);
    EXPECT_EQ(s.TCSQTY, 1000);
    // The split book counts OPTCUR as an ordinary derivative.
    EXPECT_EQ(split.Totals().TCSQTY, 0);
    EXPECT_EQ(split.Totals().TFSQty, 1000);
    // The split book sends buys to the first grid, here T1 and T3, and sells to the second, here
    // T2 and T4.
    EXPECT_EQ(split.grdThis()->table().recordCount(), 2);
    EXPECT_EQ(split.grdThis1()->table().recordCount(), 2);
    EXPECT_EQ(Cell(*book.grdThis(), QStringLiteral("T1"), "Trade Value"),
              QStringLiteral("1234.50"));
    EXPECT_EQ(Cell(*book.grdThis(), QStringLiteral("T4"), "Trade Price"),
              QStringLiteral("83.2575"));
    // The log-off reset sets all twenty by name.
    for (const char* name : books::TotalNames()) {
        // setProperty returns true just for a property the class declares. A misspelt name would
        // create a dynamic property, return false and leave the real total unreset.
        EXPECT_TRUE(book.setProperty(name, 0)) << name;
    }
    EXPECT_EQ(book.Totals().TCSQTY, 0);
}

// The quantities of trades past the 32-bit top stay there, in the book's totals and the totals
// grid, instead of wrapping or raising an error.
TEST_F(DealerBooks, TotalsPastTheTopAreHeldThere) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    totals.InitGrid();
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    // One below the top, so the next trade of 5 would go over it by 4 and wrap to a negative
    // number in plain 32-bit addition.
    book.CallResponse(Trade("T1", 0, 0, 0, kMax - 1, 1234500, "RELIANCE"), true);
    book.CallResponse(Trade("T2", 0, 0, 0, 5, 1234500, "RELIANCE"), true);
    EXPECT_EQ(book.Totals().TNBQty, kMax);
    // Holding the total must not cost the trade itself: both rows are in the book.
    EXPECT_EQ(book.grdThis()->table().recordCount(), 2);
    grid::MemTable& t = totals.grdThis()->table();
    int held = 0;
    for (int r = 0; r < t.recordCount(); ++r) {
        // Counts the segment rows that stand at the top. Exactly one is expected, because both
        // trades belong to the same segment.
        held += t.value(r, t.fieldIndex(QStringLiteral("TBQty"))).toInt() == kMax ? 1 : 0;
    }
    EXPECT_EQ(held, 1);
}

// In edition 4 the label table is out of view and the grid's footer carries the sums. The test
// checks that the window ends with the grid and that the footer is not cut off.
TEST_F(DealerBooks, InEditionFourTheTotalsShowTheSegmentGridAloneWithItsSums) {
    session::Session().Edition = 4;
    uitest::NarrowWorkspace workspace(QSize(800, 600));
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    totals.InitGrid();
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    book.CallResponse(Trade("T1", 0, 0, 0, 10, 1234500, "RELIANCE"), true);
    book.CallResponse(Trade("T2", 1, 1, 0, 5, 5000000, "INFY"), true);
    book.CallResponse(Trade("T3", 0, 0, 2, 50, 221500000, "FUTIDXNIFTY"), true);
    totals.OpenFor(book.Totals());
    QCoreApplication::processEvents();
    grid::DataGrid& g = *totals.grdThis();
    EXPECT_TRUE(g.footerVisible());
    // Nothing of the label table shows below the grid: no figure twice, no total of rows
    // out of view.
    EXPECT_LE(totals.height(), g.geometry().bottom() + 4);
    // The sums show whole under the rows.
    const QWidget* footer = nullptr;
    // The footer has no name to search for, so it is taken by its place: a direct child of the
    // grid that is visible and starts below the view's top.
    for (const QWidget* child : g.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(&g) && child->y() > g.view()->y()) {
            footer = child;
        }
    }
    ASSERT_NE(footer, nullptr);
    EXPECT_LE(footer->mapTo(&totals, QPoint(0, footer->height())).y(), totals.height());
    EXPECT_GT(footer->height(), 0);
    // Two rows at least show above the sums.
    EXPECT_GE(g.view()->viewport()->height(), 2 * g.appearance().rowHeight);
    const frmTotal::TableRow& nse = totals.tableRow(frmTotal::NseEquity);
    const frmTotal::TableRow& fo = totals.tableRow(frmTotal::NseFo);
    for (const QLabel* hidden :
         {nse.values[frmTotal::BuyQty], fo.values[frmTotal::BuyQty], fo.exchange, fo.product}) {
        EXPECT_FALSE(hidden->isVisibleTo(&totals)) << hidden->objectName().toStdString();
    }
    // Adds across the segments: 10 NSE shares and 50 futures bought make 60, and the 5 sold on BSE
    // are the only sale.
    EXPECT_EQ(g.footerText(g.columnByField(QStringLiteral("TBQty"))), QStringLiteral("60"));
    EXPECT_EQ(g.footerText(g.columnByField(QStringLiteral("TSQty"))), QStringLiteral("5"));
    session::Session().Edition = 1;
}

// Equal minimum and maximum sizes are what makes the frame fixed, so the test compares these two
// whenever the height has been set.
TEST_F(DealerBooks, TheTotalsWindowKeepsTheHeightTheBooksGiveIt) {
    for (const int edition : {1, 4}) {
        SCOPED_TRACE(edition);
        session::Session().Edition = edition;
        uitest::NarrowWorkspace workspace(QSize(1024, 768));
        auto& totals = forms::FormRegistry::Get<frmTotal>();
        totals.InitGrid();
        totals.OpenFor(books::TradeTotals{});
        QCoreApplication::processEvents();
        QMdiSubWindow* frame = totals.subWindow();
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
        EXPECT_EQ(frame->size(), frame->minimumSize());
        // The books' own heights still apply, and hold again afterwards.
        const int before = totals.Height();
        // The limits have to move along with the new height; if the old ones stayed, they would
        // hold the window at its former size.
        totals.SetHeight(edition == 4 ? 2880 : 4000, true);
        if (edition == 1) {
            EXPECT_GT(totals.Height(), before);
        }
        EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
        // Tries to enlarge the frame as a user's drag would. Qt limits the size to the maximum, so
        // nothing changes.
        frame->resize(frame->width() + 100, frame->height() + 100);
        EXPECT_EQ(frame->size(), frame->maximumSize());
    }
    session::Session().Edition = 1;
}

// Both books are given a trade first, so that there is something to export and the save dialog is
// reached.
TEST_F(DealerBooks, TheTradeBooksSaveDialogsStartInTheHomeFolder) {
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    const auto trade = Trade("E1", 0, 0, 0, 10, 1234500, "RELIANCE");
    book.CallResponse(trade, true);
    split.CallResponse(trade, true);
    // One answer for each of the two exports, taken in order. nullopt is a cancelled dialog, so no
    // file is written and just the request is examined.
    prompt_.answerSaveFile(std::nullopt);
    prompt_.answerSaveFile(std::nullopt);
    book.cmdExport_Click();
    split.cmdExport_Click();
    ASSERT_EQ(prompt_.saveRequests().size(), 2u);
    for (const prompt::FileRequest& r : prompt_.saveRequests()) {
        EXPECT_EQ(r.initialDir, QDir::homePath());
        EXPECT_EQ(r.title, "Select Path and Filename to Export Grid Data");
    }
}

TEST_F(DealerBooks, AZeroDenominatorCountsAsOne) {
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    auto t = Trade("Z1", 0, 0, 2, 50, 100000, "FUTIDXNIFTY");
    // 3 over 0 is taken as 3 over 1, which gives the multiplier 3. The trade still gets its row,
    // and the bad factor is logged once.
    t.raw.QtyNum = 3;
    t.raw.QtyDem = 0;
    book.CallResponse(t, true);
    EXPECT_EQ(book.grdThis()->table().recordCount(), 1);
    EXPECT_EQ(book.Multipliers.Qty, 3);
    EXPECT_EQ(settings_.log.filter(QStringLiteral("zero factor denominator")).size(), 1);
}

// Sends the keys to the grid's key event, the way they arrive when the grid has the focus: T opens
// the totals filled from this book and Esc hides the book.
TEST_F(DealerBooks, KeysOfTheTradeBook) {
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    book.CallResponse(Trade("K1", 0, 0, 0, 10, 1234500, "RELIANCE"), true);
    book.Show();
    // A variable and not a literal, because the event takes the key by reference.
    int16_t key = 'T';
    book.grdThis()->events.OnKeyPress(key);
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    EXPECT_TRUE(totals.Visible());
    EXPECT_TRUE(books::blTotalsShown());
    // The labels were filled by the key itself: the one NSE trade of 10 is there without another
    // call.
    EXPECT_EQ(totals.tableRow(frmTotal::NseEquity).values[frmTotal::BuyQty]->text(),
              QStringLiteral("10"));
    EXPECT_EQ(totals.Caption(), QStringLiteral("Trade Summary"));
    key = 27;
    book.grdThis()->events.OnKeyPress(key);
    // Esc closes the book alone. The totals window is closed in the next step, and that is what
    // clears the shared flag.
    EXPECT_FALSE(book.Visible());
    totals.unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_FALSE(books::blTotalsShown());
}

// The grids of the split book share one set of columns, so one index is valid in each of them. A
// change in one must reach the others, whichever grid it starts from.
TEST_F(DealerBooks, SplitBookMirrorsHiddenColumns) {
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    const int c = split.grdThis()->columnByField(QStringLiteral("Symbol"));
    ASSERT_TRUE(split.grdThis()->hideColumnByUser(c));
    EXPECT_FALSE(split.grdThis1()->column(c).visible);
    EXPECT_FALSE(split.grdThis2()->column(c).visible);
    // Shown again from the second grid, to prove that the mirroring works in this direction too.
    ASSERT_TRUE(split.grdThis1()->showColumnByUser(c, 3));
    EXPECT_TRUE(split.grdThis()->column(c).visible);
}

// The "Board" of a trade is its instrument's board in the master of its exchange.
TEST_F(DealerBooks, ATradesBoardComesFromTheInstrumentMaster) {
    // Adds a market the fixture leaves off. The exchange table was built in SetUp, so InitEnum has
    // to run again before the market is known.
    settings_.enabled.insert(refdata::Market::RixFirst);
    refdata::MarketDisplayNames().RixFirst = QStringLiteral("RIX");
    mdlMain::InitEnum();
    const QString path = QDir::temp().filePath(
        QStringLiteral("dealer_books_eq_%1.dat").arg(QCoreApplication::applicationPid()));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first line is a header. The two instruments differ in number and board: 700001 is on
        // "NR" and 700003 on "OD".
        f.write(
            "header\n"
            "Rix|ALPHA LTD|700001|ALPHA|INP000301A01|EQ|2|1|0|A|N|2|N|1|0.05|NR|0|10|1\n"
            "Rix|BETA LTD|700003|BETA|INP000303A01|EQ|4|1|0|A|N|4|N|1|0.05|OD|0|10|1\n");
    }
    // The file is closed by the end of the block above, so its lines are on the disk before they
    // are read.
    ASSERT_EQ(mdlLineReader::ScripFilesRead(path, QStringLiteral("EQ")), 0);
    const int32_t rix = 7;  // the first Rix market in the exchange table
    const books::TradeMultipliers none;
    const struct {
        int32_t exchange;
        const char* key;
        const char* board;
    } cases[] = {{rix, "2-700001", "Normal"},
                 {rix, "2-700003", ""},  // a Rix line of another board is in no equity table
                 {rix, "2-700009", ""},  // not in the master
                 {0, "2-700001", ""},    // the number on another exchange
                 {rix, "", ""}};
    for (const auto& c : cases) {
        auto t = Trade(QStringLiteral("R1"), 0, 0, 0, 10, 1234500, QStringLiteral("BETA"));
        // The symbol is BETA in each case, yet the first expects the board of ALPHA's number: the
        // lookup goes by exchange and product key and not by symbol.
        t.raw.Exchange = c.exchange;
        t.ProductKey = QLatin1String(c.key);
        EXPECT_EQ(books::TradeBoard(t), QLatin1String(c.board)) << c.key << "/" << c.exchange;
    }
    // The master tables outlive the test, so they are reset here or later tests would find these
    // two instruments.
    mdlLineReader::ResetMasterCounters();
    QFile::remove(path);
}

// Checks the columns without a window first, then builds the book to check its starting sort and
// the total under the value column.
TEST_F(DealerBooks, TheSplitTradeBookHasItsOwnColumnsSortAndTotals) {
    // The columns shown, in their order, per edition.
    struct Case {
        int edition;
        QStringList shown;
    };
    const QStringList common = {"Investor ID", "Exch.", "Exch. Order Ref. No", "Symbol"};
    const QStringList tail = {"Product", "Trade Qty", "Trade Price", "Sett.No"};
    // The editions differ in one place, after Symbol: Series in 0 and 1, ScripGroup in 4, and
    // neither in 3.
    const Case cases[] = {{0, common + QStringList{"Series"} + tail},
                          {1, common + QStringList{"Series"} + tail},
                          {3, common + tail},
                          {4, common + QStringList{"ScripGroup"} + tail}};
    for (const Case& c : cases) {
        QStringList shown;
        for (const auto& d : frmEQTradeBook_Split::SplitColumns(c.edition, true)) {
            if (d.visible) {
                shown << QString::fromLatin1(d.name);
            }
        }
        EXPECT_EQ(shown, c.shown) << c.edition;
    }
    // Reads the last column, which is "Reference ID". Whether it can be sorted depends on both the
    // edition and the grid: in edition 1 the sell grid allows it and the buy grid does not.
    const auto refSorts = [](int edition, bool buyGrid) {
        return frmEQTradeBook_Split::SplitColumns(edition, buyGrid).back().sorting;
    };
    EXPECT_FALSE(refSorts(1, true));
    EXPECT_TRUE(refSorts(1, false));
    EXPECT_TRUE(refSorts(4, true));

    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    grid::DataGrid& buys = *split.grdThis();
    EXPECT_EQ(buys.column(buys.sortColumn()).fieldName, QStringLiteral("Pelk TimeStamp"));
    EXPECT_EQ(buys.sortState(), grid::SortState::Ascending);
    // 1000 x 83.2575 is 83257.50 and 1000 x 83.2550 is 83255.00, together 166512.50. Prices
    // rounded to two decimals before the sum would give another figure.
    for (const auto& t : {Trade("V1", 0, 0, 5, 1000, 832575, "FUTCURUSDINR"),
                          Trade("V2", 0, 0, 5, 1000, 832550, "FUTCURUSDINR")}) {
        split.CallResponse(t, true);
    }
    // Four decimals of a currency price survive in the total.
    const int value = buys.columnByField(QStringLiteral("Trade Value"));
    EXPECT_EQ(buys.column(value).decimalPlaces, 4);
    EXPECT_EQ(buys.footerText(value), QStringLiteral("166512.5000"));
}

// Scaled to a screen narrower than their layout and framed in the workspace, both trade books
// keep the strip's hint and buttons whole, inside the client area.
TEST_F(DealerBooks, OnANarrowScreenTheTradeBooksKeepTheirStripWhole) {
    // Has to exist before the books are built, as they are scaled to the screen they find.
    const uitest::NarrowWorkspace workspace;
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    // The two books are different classes, so they are held by their common base and put through
    // the same checks.
    for (TradeBookBase* b : std::initializer_list<TradeBookBase*>{&book, &split}) {
        b->TradeInit();
        b->Show();
        QCoreApplication::processEvents();
        ASSERT_NE(b->subWindow(), nullptr);
        const QWidget* form = b->widget();
        const auto* hint = form->findChild<QLabel*>(QStringLiteral("Label1"));
        ASSERT_NE(hint, nullptr);
        // A label narrower than its size hint cuts its text without any sign of it, which is why
        // the widths are compared.
        EXPECT_GE(hint->width(), hint->sizeHint().width()) << b->name().toStdString();
        for (const QPushButton* button : form->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(form)) {
                continue;
            }
            // The button may sit inside a nested frame, so its right edge is translated into the
            // form's coordinates before it is compared with the form's width.
            const int right = button->mapTo(form, QPoint(button->width(), 0)).x();
            EXPECT_LE(right, form->width()) << button->objectName().toStdString();
            if (button->minimumWidth() != button->maximumWidth()) {  // not a glyph of set width
                EXPECT_GE(button->width(), button->minimumSizeHint().width())
                    << button->objectName().toStdString();
            }
        }
    }
}

// The grid stands over the upper rows of the label table. The dealer's T key makes the window
// tall enough for the rows below the grid, down to the total row; the investor books' height
// shows the first market row under the captions. On every screen, whatever the caption takes.
TEST_F(DealerBooks, TheTotalsWindowShowsTheRowsItIsOpenedFor) {
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(1280, 1024),
                               QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // Set before the window is fetched, because its places are scaled to the screen while it
        // is built.
        forms::SetScreenSizeOverride(screen);
        auto& totals = forms::FormRegistry::Get<frmTotal>();
        totals.InitGrid();
        // The labels lie in nested frames, so their lower edges are translated to the window
        // before they are compared with its height or with the grid.
        const auto bottom = [&](const QLabel* l) {
            return l->mapTo(&totals, QPoint(0, l->height())).y();
        };
        const auto& bse = totals.tableRow(frmTotal::BseEquity).values;
        EXPECT_GT(totals.grdThis()->geometry().bottom(), bottom(bse[frmTotal::NetValue]));
        // The first row below the grid shows whole; the other market's row keeps inside the
        // table's frame, whatever the rounding of the scaled places.
        const QLabel* futures = totals.tableRow(frmTotal::NseFo).values[frmTotal::BuyQty];
        // QRect::bottom() is the last row of pixels inside the grid, so one more is the first
        // below it; the label may start there but not higher.
        EXPECT_LE(totals.grdThis()->geometry().bottom() + 1,
                  futures->mapTo(&totals, QPoint(0, 0)).y());
        const auto* table = totals.findChild<QFrame*>(QStringLiteral("Frame1"));
        EXPECT_TRUE(table->rect().contains(
            table->findChild<QFrame*>(QStringLiteral("Frame2"))->geometry()));
        EXPECT_EQ(totals.grdThis()->appearance().rowHeight,
                  forms::Twips::toPx(270 * forms::VerticalScale()));
        totals.OpenFor(books::TradeTotals{});
        EXPECT_LE(bottom(totals.tableRow(frmTotal::Total).values[frmTotal::NetValue]),
                  totals.height());
        // The grid's total columns end where the table's values below them end.
        const QTableView& view = *totals.grdThis()->view();
        const QHeaderView* header = view.horizontalHeader();
        // Gives the right end of a header section in the window's coordinates, so that it can be
        // compared with a label of the table.
        const auto end = [&](int section) {
            return header->viewport()
                ->mapTo(&totals, QPoint(header->sectionViewportPosition(section) +
                                            header->sectionSize(section),
                                        0))
                .x();
        };
        const auto valuesEnd = [&](const QLabel* l) {
            return l->mapTo(&totals, QPoint(l->width(), 0)).x();
        };
        grid::MemTable& rows = totals.grdThis()->table();
        // With no rows there is no scroll bar to take up width, so this is the case where all six
        // value columns must line up.
        rows.clearRows();
        ASSERT_TRUE(uitest::WaitFor([&] { return !view.verticalScrollBar()->isVisible(); }));
        // The grid's first two columns are the market and product names, so value 0 of the table
        // belongs to grid column 2 and value 5 to column 7. One pixel is allowed for rounding.
        for (int c = 0; c < 6; ++c) {
            EXPECT_NEAR(end(c + 2), valuesEnd(bse[c]), 1) << bse[c]->objectName().toStdString();
        }
        // Rows enough for the vertical scroll bar: the last column makes room for it rather
        // than bring a horizontal one over the rows.
        for (int i = 0; i < 8; ++i) {
            rows.append();
            rows.setFieldByName(QStringLiteral("RID"), 100 + i);
            rows.post();
        }
        ASSERT_TRUE(uitest::WaitFor([&] { return view.verticalScrollBar()->isVisible(); }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
        EXPECT_LE(header->sectionViewportPosition(7) + header->sectionSize(7),
                  view.viewport()->width());
        // One column fewer than before: the last has given up width to the scroll bar and no
        // longer ends where its label does.
        for (int c = 0; c < 5; ++c) {
            EXPECT_NEAR(end(c + 2), valuesEnd(bse[c]), 1) << bse[c]->objectName().toStdString();
        }
        EXPECT_GE(totals.Height(), static_cast<int>(2880 * forms::VerticalScale()) - 15);
        // The small height of the investor books: the window must still show the whole first
        // market row, though not the total row.
        totals.SetHeight(1120, false);
        EXPECT_LE(bottom(bse[frmTotal::NetValue]), totals.height());
        // Without a caption of its own to make room for, the height is the one asked for.
        EXPECT_NEAR(totals.Height(), 1120 * forms::VerticalScale(), 15);
        // The window has to go together with the override, or the next screen would be checked on
        // a window laid out for this one.
        forms::SetScreenSizeOverride(std::nullopt);
        forms::FormRegistry::DestroyAll();
    }
}

// The market and product names of the segment rows show whole on every screen the grid alone
// is shown on, as do the figures beside them.
TEST_F(DealerBooks, TheTotalsGridShowsItsNamesWhole) {
    session::Session().Edition = 4;
    // Six markets instead of the fixture's four, so that more names have to fit and the grid gets
    // at least the six rows checked below.
    settings_.enabled = {refdata::Market::Bse,   refdata::Market::NseEquity,
                         refdata::Market::NseFo, refdata::Market::NseCurrency,
                         refdata::Market::Mcx,   refdata::Market::Ncd};
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        uitest::NarrowWorkspace workspace(screen);
        auto& totals = forms::FormRegistry::Get<frmTotal>();
        totals.InitGrid();
        totals.OpenFor(books::TradeTotals{});
        QCoreApplication::processEvents();
        const grid::DataGrid& g = *totals.grdThis();
        const QTableView& view = *g.view();
        ASSERT_GE(g.table().recordCount(), 6);
        // A cell's text keeps the focus frame's margin on either side and the grid line.
        const int margin =
            2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 1;
        // Measures the text as displayed in the view's own font, so a wider font on some screen is
        // taken into account.
        for (const int c : g.visibleColumns()) {
            for (int r = 0; r < g.table().recordCount(); ++r) {
                const QString text = g.displayText(r, c);
                EXPECT_LE(view.fontMetrics().horizontalAdvance(text) + margin, view.columnWidth(c))
                    << text.toStdString();
            }
        }
        // Columns wide enough for their text must still fit side by side; a horizontal bar would
        // mean that widening them had pushed the last ones out of view.
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
        forms::FormRegistry::DestroyAll();
    }
    session::Session().Edition = 1;
}

TEST_F(DealerBooks, ScreenshotsOfTheTradeBooksAndTotals) {
    auto& totals = forms::FormRegistry::Get<frmTotal>();
    totals.InitGrid();
    auto& book = forms::FormRegistry::Get<frmEQTradeBook>();
    book.TradeInit();
    auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
    split.TradeInit();
    const char* symbols[] = {"RELIANCE", "INFY", "TCS", "HDFCBANK", "SBIN", "ITC"};
    // Every third trade is a sell and every fourth is on BSE, so both grids and two markets get
    // rows. Quantities run from 25 to 300 and prices rise in steps of 37 from 500.50.
    for (int i = 0; i < 12; ++i) {
        auto t = Trade(QStringLiteral("7%1").arg(100 + i), i % 3 == 0 ? 1 : 0, i % 4 == 0 ? 1 : 0,
                       0, 25 * (i + 1), 10000 * (500 + 37 * i) + 5000, symbols[i % 6]);
        t.ReferenceNo = QStringLiteral("1015%1000000").arg(10 + i);
        book.CallResponse(t, true);
        split.CallResponse(t, true);
    }
    Shot(book, "frmEQTradeBook.png");
    Shot(split, "frmEQTradeBook_Split.png");
    totals.OpenFor(book.Totals());
    Shot(totals, "frmTotal.png");
}

}  // namespace

namespace {

// Goes through the commands the main window uses, which set filter and caption and then show the
// book. Print must follow the rows in view and not those in the table.
TEST_F(DealerBooks, TheMainWindowsBookCommandsShowTheBooksFiltered) {
    namespace P = mdlMainGenericCode::Procedures;
    frmEQOrdBook& book = OrderBook();
    Deliver(book, Order(QStringLiteral("P1"), 0));
    Deliver(book, Order(QStringLiteral("P2"), 2));  // fully executed: filtered out
    auto other = Order(QStringLiteral("P3"), 0);
    other.Symbol = QStringLiteral("INFY");
    Deliver(book, other);
    modules::Books().ShowLocalOrderBook();
    EXPECT_TRUE(book.Visible());
    EXPECT_EQ(book.Caption(), QStringLiteral("Local Order Book ( DEALER7 )"));
    // P1 and P3 are pending. P2 is in the table too, but the command's filter leaves it out.
    EXPECT_EQ(book.grdThis()->rowCount(), 2);
    EXPECT_EQ(ButtonOf(book, "cmdShowFilter")->text(), QStringLiteral("Hide &Filter"));
    // The second filter replaces the first and is not added to it; just the pending INFY order
    // stays.
    modules::Books().ShowPendingOrderBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    EXPECT_EQ(book.Caption(), QStringLiteral("Pending Order Book for ( NSE - INFY )"));
    EXPECT_EQ(book.grdThis()->rowCount(), 1);
    EXPECT_TRUE(ButtonOf(book, "cmdPrint")->isEnabled());
    // An instrument with no pending order: nothing to print.
    modules::Books().ShowPendingOrderBook(QStringLiteral("TCS"), QStringLiteral("NSE"));
    EXPECT_EQ(book.grdThis()->rowCount(), 0);
    EXPECT_FALSE(ButtonOf(book, "cmdPrint")->isEnabled());
    // A late change of an order the filter hides offers nothing to print either.
    Deliver(book, other);
    EXPECT_EQ(book.grdThis()->rowCount(), 0);
    EXPECT_FALSE(ButtonOf(book, "cmdPrint")->isEnabled());
    modules::Books().ShowPendingOrderBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    EXPECT_TRUE(ButtonOf(book, "cmdPrint")->isEnabled());

    auto& trades = forms::FormRegistry::Get<frmEQTradeBook>();
    trades.TradeInit();
    for (const auto& t : {Trade("X1", 0, 0, 0, 10, 1234500, "RELIANCE"),
                          Trade("X2", 1, 0, 0, 10, 1234500, "INFY")}) {
        trades.CallResponse(t, true);
    }
    // X1 and X2 are in the table and one of them is INFY, so one row stays in view.
    modules::Books().ShowLocalTradeBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    EXPECT_EQ(trades.Caption(), QStringLiteral("Local Trade Book for ( NSE - INFY )"));
    EXPECT_EQ(trades.grdThis()->rowCount(), 1);
    EXPECT_TRUE(ButtonOf(trades, "cmdPrint")->isEnabled());
    // The trade book likewise: nothing in view, nothing to print, whatever trade comes late,
    // and a book hidden meanwhile judges again at its opening.
    modules::Books().ShowLocalTradeBook(QStringLiteral("TCS"), QStringLiteral("NSE"));
    EXPECT_EQ(trades.grdThis()->rowCount(), 0);
    EXPECT_FALSE(ButtonOf(trades, "cmdPrint")->isEnabled());
    trades.CallResponse(Trade("X3", 1, 0, 0, 10, 1234500, "INFY"), true);
    // Waits a little before reading the button, so that a change queued by the delivery has had
    // time to take effect.
    uitest::ProcessEventsFor(50);
    EXPECT_FALSE(ButtonOf(trades, "cmdPrint")->isEnabled());
    trades.Hide();
    // Comes while the book is hidden, so the button's state can be put right only when the book is
    // opened again.
    trades.CallResponse(Trade("X4", 1, 0, 0, 10, 1234500, "INFY"), true);
    modules::Books().ShowLocalTradeBook(QStringLiteral("TCS"), QStringLiteral("NSE"));
    uitest::ProcessEventsFor(50);
    EXPECT_FALSE(ButtonOf(trades, "cmdPrint")->isEnabled());
    // Called by its procedure name, this command opens the book without a filter, so all four
    // trades X1 to X4 are in view and there is nothing for Clear Filter to do.
    P::Call(QStringLiteral("mdlMainGenericCode.OpenLocalTradeBook"));
    EXPECT_TRUE(ButtonOf(trades, "cmdPrint")->isEnabled());
    EXPECT_EQ(trades.Caption(), QStringLiteral("Local Trade Book ( DEALER7 )"));
    EXPECT_EQ(trades.grdThis()->rowCount(), 4);
    EXPECT_FALSE(ButtonOf(trades, "cmdClearFilter")->isEnabled());
}

// The order the book was held on left the view (traded, or cancelled by its Cancel): opened
// again by its command (the book's own, or Ctrl+B's away from a watch), the book is as at its
// first opening, and the grid reached by the keyboard makes a pending row current and gives
// Cancel back.
TEST_F(DealerBooks, ABookOpenedAgainAfterItsOrderLeftTheViewActsOnAPendingRow) {
    // Both ways of opening run the same steps. Captureless lambdas convert to plain function
    // pointers, so they fit into the table.
    const struct {
        const char* opener;
        void (*open)();
    } openers[] = {
        {"the book's command", [] { modules::Books().ShowLocalOrderBook(); }},
        {"Ctrl+B", [] { modules::Books().ShowActiveWatchBook(modules::LocalBook::Orders); }},
    };
    for (const auto& o : openers) {
        SCOPED_TRACE(o.opener);
        frmEQOrdBook& book = OrderBook();
        Deliver(book, Order(QStringLiteral("R1"), 0));
        Deliver(book, Order(QStringLiteral("R2"), 0));
        o.open();
        grid::DataGrid& g = *book.grdThis();
        ASSERT_EQ(g.rowCount(), 2);
        g.setFocusedRow(g.table().findKey(QStringLiteral("R1")));
        // Fully executed, R1 no longer passes the filter and leaves the view while it is the
        // focused row. R2 is still there, but nothing is current, so Cancel is off.
        Deliver(book, Order(QStringLiteral("R1"), 2));
        ASSERT_EQ(g.rowCount(), 1);
        ASSERT_FALSE(ButtonOf(book, "cmdcancel")->isEnabled());
        book.Hide();
        o.open();
        QWidget* view = g.findChild<QWidget*>(QStringLiteral("view"));
        ASSERT_NE(view, nullptr);
        // The focus event is sent by hand with the Tab reason, since an offscreen window may not
        // get the real keyboard focus.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(view, &focus);
        // The focused row is a row of the table and not of the view, so it is compared with what
        // findKey returns.
        EXPECT_EQ(g.focusedRow(), g.table().findKey(QStringLiteral("R2")));
        EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled());
        EXPECT_TRUE(ButtonOf(book, "cmdmodify")->isEnabled());
        // Destroys the book, so the second opener starts with a new one that does not hold R1 and
        // R2 yet.
        forms::FormRegistry::DestroyAll();
    }
}

// Opened by a command, the book is as at its first opening whatever the last view left: its first
// row in view current and shown selected, and Cancel acting on that row alone (not on an order
// the last view held, out of sight); shown before its rows came (a workspace), the same.
TEST_F(DealerBooks, ABookOpenedByItsCommandActsOnTheRowShownSelected) {
    const auto scrip = [](const char* ref, const char* symbol) {
        auto o = Order(QString::fromLatin1(ref), 0);
        o.Symbol = QString::fromLatin1(symbol);
        return o;
    };
    // Has no captures, so it can stand in the table both as the command that prepares the view and
    // as the one under test.
    const auto rayex = [] {
        modules::Books().ShowPendingOrderBook(QStringLiteral("RAYEX"), QStringLiteral("NSE"));
    };
    const struct {
        const char* name;
        bool shownFirst;  // shown empty before the rows came
        void (*before)();
        void (*open)();
    } cases[] = {
        {"all pending after a scrip's book", false, rayex,
         [] { modules::Books().ShowLocalOrderBook(); }},
        {"a scrip's book shown before its rows", true, nullptr, rayex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmEQOrdBook& book = OrderBook();
        grid::DataGrid& g = *book.grdThis();
        if (c.shownFirst) {
            book.Show();
        }
        for (const auto& o : {scrip("A1", "RAYEX"), scrip("B1", "INFY"), scrip("A2", "RAYEX"),
                              scrip("B2", "INFY"), scrip("A3", "RAYEX")}) {
            Deliver(book, o);
        }
        if (c.before != nullptr) {
            c.before();
            // Moves away from the first row on purpose: if the old position survived the next
            // opening, Cancel would act on A3 while another row looked selected.
            g.setFocusedRow(g.table().findKey(QStringLiteral("A3")));
            book.Hide();
        }
        c.open();
        ASSERT_GT(g.rowCount(), 0);
        // Turns the first row in view into its row in the table, as focusedRow and selectedRows
        // count in table rows.
        const int first = g.tableRow(0);
        EXPECT_EQ(g.focusedRow(), first);
        // The selection must be this one row; a second one left from the last view would make the
        // display and the Cancel disagree.
        EXPECT_EQ(g.selectedRows(), std::vector<int>{first});
        EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled());
        EXPECT_TRUE(ButtonOf(book, "cmdmodify")->isEnabled());
        // No row in view (a scrip with no open order): nothing to cancel, no history to ask
        // for and nothing to export, whatever the table holds of other scrips.
        modules::Books().ShowPendingOrderBook(QStringLiteral("TCS"), QStringLiteral("NSE"));
        EXPECT_EQ(g.rowCount(), 0);
        for (const char* off :
             {"cmdcancel", "cmdmodify", "cmdcancelall", "cmdordhist", "cmdExport"}) {
            EXPECT_FALSE(ButtonOf(book, off)->isEnabled()) << off;
        }
        // The filter button stays on with an empty view, since it is the way back to the other
        // rows.
        EXPECT_TRUE(ButtonOf(book, "cmdShowFilter")->isEnabled());
        forms::FormRegistry::DestroyAll();
    }
}

// A history query that never ends (the server failed it): Close and Esc come back after the
// query time-out.
TEST_F(DealerBooks, AHistoryWithoutAnEndIsReleasedByTheTimeout) {
    // A registry of this process's own: the tests beside it read the shared one.
    const std::string registry =
        (QDir::tempPath() +
         QStringLiteral("/books_registry_%1.reg").arg(QCoreApplication::applicationPid()))
            .toStdString();
    platform::SetRegistryFileOverride(registry);
    // One second, so the time-out comes well within the three seconds the test is ready to wait.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                "QueryTimeoutSec", "1");
    session::Flags().HistoryKeysReady = false;
    // The recorder takes the request, so the history opens, but nobody sends an answer or an end.
    Subscribe("ORDHISRQ");
    frmEQOrdBook& book = OrderBook();
    Deliver(book, Order(QStringLiteral("Q1"), 0));
    bool released = false;
    prompt_.onModal([&](forms::FormBase& form) {
        auto* close = form.widget()->findChild<QPushButton*>(QStringLiteral("cmdClose"));
        EXPECT_FALSE(close->isEnabled());
        // Waits inside the modal form with the event loop running, since the time-out cannot fire
        // otherwise. The result is kept in a variable and checked after the click has returned.
        released = uitest::WaitFor([&] { return close->isEnabled(); }, 3000);
        form.Hide();
    });
    book.cmdordhist_Click();
    EXPECT_TRUE(released);
    EXPECT_TRUE(forms::FormRegistry::Get<frmOrderTrail>().HistoryQueryEnded());
    EXPECT_EQ(settings_.log.filter(QStringLiteral("no answer within 1 s")).size(), 1);
    // The override goes first, so nothing reads the private registry file once it has been
    // removed.
    platform::SetRegistryFileOverride({});
    std::remove(registry.c_str());
}

}  // namespace

namespace {

// The first label names the leg that is bought and the second the one that is sold, so the same
// symbol text must give swapped labels for a buy and a sell.
TEST_F(DealerBooks, TheLegPanelShowsWhichLegIsBoughtAndWhichSold) {
    auto& panel = forms::FormRegistry::Get<frmEQSpreadEntry>();
    struct Case {
        const char* symb;
        const char* verb;
        const char* bought;
        const char* sold;
    };
    // The verb is compared exactly: "buy &order" in lower case is treated like a sell. A doubled
    // ampersand becomes a single one in the label, and an empty leg gives an empty label.
    const Case cases[] = {
        {"NIFTY26JANFUT|NIFTY26FEBFUT|", "Buy &Order", "NIFTY26JANFUT", "NIFTY26FEBFUT"},
        {"NIFTY26JANFUT|NIFTY26FEBFUT|", "Sell &Order", "NIFTY26FEBFUT", "NIFTY26JANFUT"},
        {"NIFTY26JANFUT|NIFTY26FEBFUT|", "buy &order", "NIFTY26FEBFUT", "NIFTY26JANFUT"},
        {"M&&M26JANFUT|M&M26FEBFUT|", "Buy &Order", "M&M26JANFUT", "M&M26FEBFUT"},
        {"|NIFTY26FEBFUT|", "Buy &Order", "", "NIFTY26FEBFUT"},
    };
    for (const Case& c : cases) {
        panel.SetSPDSymbol(QString::fromLatin1(c.symb), QString::fromLatin1(c.verb));
        EXPECT_EQ(panel.lblSpread1()->text(), QString::fromLatin1(c.bought)) << c.symb << c.verb;
        EXPECT_EQ(panel.lblSpread2()->text(), QString::fromLatin1(c.sold)) << c.symb << c.verb;
    }
    // A text without bars keeps the labels and is reported.
    panel.SetSPDSymbol(QStringLiteral("BROKEN"), QStringLiteral("Buy &Order"));
    EXPECT_EQ(panel.lblSpread2()->text(), QStringLiteral("NIFTY26FEBFUT"));
    // Esc closes the panel with the ticket; a symbol that is no spread hides it.
    bookstest::TicketCalls<frmEQOrderEntryStandIn> tickets;
    auto& ticket = forms::FormRegistry::Get<frmEQOrderEntryStandIn>();
    // The ticket is shown first, so that the Esc below has both windows to close.
    ticket.Show();
    panel.SetSPDSymbol(QStringLiteral("NIFTY26JANFUT|NIFTY26FEBFUT|"),
                       QStringLiteral("Buy &Order"));
    panel.Show();
    uitest::ProcessEventsFor(30);
    panel.grab().save(QDir::current().absoluteFilePath(QStringLiteral("frmEQSpreadEntry.png")));
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.Visible());
    EXPECT_FALSE(ticket.Visible());
    panel.Show();
    // "RELIANCE (EQ)" has no bars and so is no spread; the panel was shown again just before, so
    // it must hide because of this call.
    frmEQSpreadEntry::FollowSymbol(QStringLiteral("RELIANCE (EQ)"), QStringLiteral("Buy &Order"),
                                   false);
    EXPECT_FALSE(panel.Visible());
}

// Every view of a book holds each of the book's columns once, in every edition: a place in the
// split view given twice or left out would move or drop a column there.
TEST_F(DealerBooks, EachViewHoldsEveryColumnOfItsBookOnce) {
    // Reduces a column list to its names, so the views can be compared whatever their widths and
    // visibility.
    const auto names = [](const std::vector<books::ColumnDef>& columns) {
        QStringList list;
        for (const books::ColumnDef& c : columns) {
            list << QString::fromLatin1(c.name);
        }
        return list;
    };
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    for (int edition = 1; edition <= 4; ++edition) {
        const QStringList orders = names(frmEQOrdBook::Columns(edition));
        const QStringList trades = names(TradeBookBase::Columns(edition));
        const QStringList investor = names(books::InvestorTradeColumns(edition, false));
        const QStringList queried = names(books::InvestorOrderColumns(edition, false));
        EXPECT_EQ(orders.size(), 37);
        EXPECT_EQ(trades.size(), 23);
        EXPECT_EQ(investor.size(), 23);
        EXPECT_EQ(queried.size(), 33);
        for (const QStringList& book : {orders, trades, investor, queried}) {
            // A set drops repeated names, so it is smaller than the list as soon as one column
            // appears twice.
            EXPECT_EQ(QSet<QString>(book.begin(), book.end()).size(), book.size()) << edition;
        }
        // The split order book keeps the very order of the single one, so these lists are compared
        // unsorted. The trade and investor views have their own order and are sorted before the
        // comparison.
        EXPECT_EQ(names(frmEQOrdBook_Split::Columns(edition)), orders) << edition;
        for (const bool buyGrid : {true, false}) {
            EXPECT_EQ(sorted(names(frmEQTradeBook_Split::SplitColumns(edition, buyGrid))),
                      sorted(trades))
                << edition;
        }
        EXPECT_EQ(sorted(names(books::InvestorTradeColumns(edition, true))), sorted(investor))
            << edition;
        EXPECT_EQ(sorted(names(books::InvestorOrderColumns(edition, true))), sorted(queried))
            << edition;
    }
    // The split investor order view: the book's order but for Board before BrokerType, and the
    // thirteen columns shown by default in that order.
    const QStringList splitQueried = {"OrderRefNo",
                                      "Exch.",
                                      "Symbol",
                                      "Series",
                                      "ScripGroup",
                                      "Ord.Type",
                                      "B/S",
                                      "Tot.Qty",
                                      "Price",
                                      "Disclosed Qty",
                                      "Pend.Qty",
                                      "Exec.Qty",
                                      "MinQty",
                                      "Avg.Price",
                                      "Segment",
                                      "Settlor ID",
                                      "Status",
                                      "OrdSubStatus",
                                      "Pelk Timestamp",
                                      "Product",
                                      "ExchRefNo.",
                                      "Exch TimeStamp",
                                      "Trigger Price",
                                      "Investor ID",
                                      "Fill Type",
                                      "Validity Date",
                                      "Leaves Qty",
                                      "Order Value",
                                      "Price Prot%",
                                      "Board",
                                      "BrokerType",
                                      "Reference ID",
                                      "Repln Qty"};
    const QStringList splitQueriedShown = {
        "Exch.",          "Symbol",       "ScripGroup", "B/S",     "Tot.Qty",
        "Price",          "Pend.Qty",     "Segment",    "Product", "ExchRefNo.",
        "Exch TimeStamp", "Reference ID", "Repln Qty"};
    // Visibility is expected to be the same in these editions, unlike that of the single order
    // book, where ScripGroup and Series depend on the edition.
    for (const int edition : {1, 3, 4}) {
        const std::vector<books::ColumnDef> split = books::InvestorOrderColumns(edition, true);
        EXPECT_EQ(names(split), splitQueried) << edition;
        QStringList shown;
        for (const books::ColumnDef& c : split) {
            if (c.visible) {
                shown << QString::fromLatin1(c.name);
            }
        }
        EXPECT_EQ(shown, splitQueriedShown) << edition;
    }
    // The split trade views have their own order, the same for both grids.
    const QStringList splitTrades = {"Investor ID",    "Order Ref. no",
                                     "Exch.",          "Exch. Order Ref. No",
                                     "Symbol",         "Series",
                                     "ScripGroup",     "B/S",
                                     "Product",        "Trade Qty",
                                     "Trade Price",    "Trade Value",
                                     "Segment",        "Settlor ID",
                                     "Sett.No",        "Trade Ref. No",
                                     "Pelk TimeStamp", "Exch. Trade Ref. No",
                                     "Exch TimeStamp", "Board",
                                     "BrokerType",     "ContractID",
                                     "Reference ID"};
    // Buy and sell grid have to agree in order, because the split book mirrors column changes
    // between them by index.
    for (const bool buyGrid : {true, false}) {
        EXPECT_EQ(names(frmEQTradeBook_Split::SplitColumns(1, buyGrid)), splitTrades) << buyGrid;
    }
    // The split order view's widths, in pixels at the design font.
    const std::vector<int> orderWidths = {118, 82, 35, 48, 61, 69, 69,  69, 55,  33, 44, 45, 45,
                                          20,  49, 56, 52, 71, 35, 114, 40, 40,  40, 40, 40, 40,
                                          40,  40, 40, 52, 40, 40, 71,  71, 121, 48, 40};
    std::vector<int> widths;
    for (const books::ColumnDef& c : frmEQOrdBook_Split::Columns(1)) {
        widths.push_back(c.width);
    }
    // Compared as whole lists, so a missing column fails as well as a changed width.
    EXPECT_EQ(widths, orderWidths);
}

}  // namespace
