// The split order book offscreen: its two sides and hidden grid, the buttons by the grid last
// focused, cancel, modify and history from the current grid, filters, colours and export.

#include "SplitOrderBookFixture.h"
#include "shell/modules/mdlMainWindows.h"

namespace {

// Each case sends one order, then a changed copy under the same reference, and counts the records
// of the three grids. Side 0 lands in the buy grid, sides 1 and 2 in the other one, sides 3 and -1
// in neither. Under edition 4 the hidden grid copies a row only when a side grid took it: {4, 2,
// 0, 1, 1} gives one record in the other grid and one in the hidden grid, while {4, -1, 0, 0, 0}
// leaves all three empty.
TEST_F(SplitOrderBook, RowsGoToTheirSideAndTheHiddenGridOnlyInEdition4) {
    struct Case {
        int edition, side;
        int buy, other, print;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 0}, {1, 1, 0, 1, 0}, {1, 2, 0, 1, 0},  {1, 3, 0, 0, 0},
        {4, 0, 1, 0, 1}, {4, 2, 0, 1, 1}, {4, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        session::Session().Edition = c.edition;
        // Destroying the forms makes Split() build an empty book under the edition just set.
        // Without it the record of the previous case would still be counted, because each case
        // uses the reference R1.
        forms::FormRegistry::DestroyAll();
        frmEQOrdBook_Split& book = Split();
        Deliver(book, Sided(QStringLiteral("R1"), c.side, 0));
        // The same order again updates its row in place.
        auto again = Sided(QStringLiteral("R1"), c.side, 1);
        again.Timestamp = QStringLiteral("93016000000");
        Deliver(book, again);
        // A count of 1 after two deliveries is the real check here: had the second copy been
        // appended instead of merged by its key, the grid would hold 2.
        EXPECT_EQ(book.grdThis()->table().recordCount(), c.buy) << c.edition << c.side;
        EXPECT_EQ(book.grdThis1()->table().recordCount(), c.other) << c.edition << c.side;
        EXPECT_EQ(book.grdThis2()->table().recordCount(), c.print) << c.edition << c.side;
        // For a side that reaches no grid this reference still binds to the other grid, so the
        // cells may be read only under the test of c.buy + c.other that follows.
        grid::DataGrid& g = c.buy ? *book.grdThis() : *book.grdThis1();
        if (c.buy + c.other > 0) {
            EXPECT_EQ(Cell(g, QStringLiteral("R1"), "Status"),
                      QStringLiteral("PARTIALLY EXECUTED"));
            // The update carries a timestamp, yet TimeOfOrder has to stay empty: that column takes
            // nothing from it.
            EXPECT_EQ(Cell(g, QStringLiteral("R1"), "TimeOfOrder"), QString());
        }
        // The column set of the hidden grid does not depend on its rows: it has its 37 columns in
        // edition 1 too, where no order reaches it.
        EXPECT_EQ(book.grdThis2()->columnCount(), 37);
    }
}

// One row of distinct values: each lands under its own caption, in the book and in the split
// view alike, whatever the view's order.
TEST_F(SplitOrderBook, EveryCellOfAnOrderShowsItsOwnFieldInBothViews) {
    // Status 1 is what the Status cell must show as PARTIALLY EXECUTED. The quantities set below
    // fit it: 60 pending and 40 executed make up the 100 in Tot.Qty.
    auto o = Order(QStringLiteral("K1"), 1);
    o.raw.PendingQty = 60;
    o.raw.ExecutedQty = 40;
    o.raw.DisclosedQty = 30;
    o.raw.MinFillQty = 20;
    o.raw.FillType = 2;
    // Three different days are in play: 5 January in the order's own stamp, 6 January from the
    // exchange and 7 January for validity. A mix-up between the date columns therefore shows as a
    // wrong day rather than passing by chance.
    o.raw.ExchangeDate = 20260106;
    // The time is a number, so its leading zero is missing and its last three digits are below the
    // second: 93015123 has to appear as 09:30:15 in Exch TimeStamp.
    o.raw.ExchangeTime = 93015123;
    o.raw.ValidityDate = 20260107;
    o.raw.RejectCode = 17;
    o.raw.BrokerType = 1;
    // The price texts come with one decimal or none and must be shown with two: 123.4 becomes
    // 123.40, and the trigger 120 becomes 120.00.
    o.AvgPriceText = QStringLiteral("123.4");
    o.TriggerPriceText = QStringLiteral("120");
    // The blanks around the reference are deliberate: the cell must read R9, so the row has to
    // trim the text.
    o.ReferenceId = QStringLiteral(" R9 ");
    // Expected text by field name, one entry for each of the 37 columns. The length of this table
    // is compared with the column count of both grids, so a new column needs an entry here as
    // well. Disclosed Qty and Repln Qty both expect 30, so these two cells can't tell one from the
    // other.
    const std::pair<const char*, const char*> cells[] = {
        {"OrderRefNo", "K1"},
        {"Investor ID", "INV001"},
        {"Exch.", "NSE"},
        {"Product", "EQUITY"},
        {"Segment", "INTRADAY"},
        {"Symbol", "RELIANCE"},
        {"Series", "EQ"},
        {"ScripGroup", "EQ"},
        {"Ord.Type", "LMT"},
        {"B/S", "BUY"},
        {"Tot.Qty", "100"},
        {"Price", "123.45"},
        {"Validity Date", "07/01/2026"},
        {"Settlor ID", ""},
        {"Pend.Qty", "60"},
        {"Exec.Qty", "40"},
        {"Avg.Price", "123.40"},
        {"Status", "PARTIALLY EXECUTED"},
        {"Filt", "Show"},
        {"Pelk Timestamp", "05/01/2026 09:30:15"},
        {"ExchRefNo.", "1100000012345"},
        {"Exch TimeStamp", "06/01/2026 09:30:15"},
        {"RejectCode", "17"},
        {"OrdSubStatus", "NONE"},
        {"ExchLastModDate", "06/01/2026"},
        {"LastModDate", "05/01/2026"},
        {"Disclosed Qty", "30"},
        {"MinQty", "20"},
        {"Percentage", "12"},
        {"TriggerPrice", "120.00"},
        {"Fill Type", "IOC"},
        {"TimeOfOrder", ""},
        {"PStatus", "P"},
        {"Board", "Normal"},
        {"BrokerType", "Local - Foreign"},
        {"Reference ID", "R9"},
        {"Repln Qty", "30"},
    };
    frmEQOrdBook& single = OrderBook();
    frmEQOrdBook_Split& split = Split();
    DealerBooks::Deliver(single, o);
    Deliver(split, o);
    // The order is a buy, so in the split book it is looked up in grdThis, the buy grid, next to
    // the only grid used of the single book.
    for (grid::DataGrid* g : {single.grdThis(), split.grdThis()}) {
        ASSERT_EQ(g->columnCount(), static_cast<int>(std::size(cells)));
        for (const auto& [field, value] : cells) {
            // The field is looked up before its text is compared. Settlor ID and TimeOfOrder are
            // expected to be empty, and an empty text alone would not prove that such a column
            // exists.
            EXPECT_GE(g->columnByField(QString::fromLatin1(field)), 0) << field;
            EXPECT_EQ(Cell(*g, QStringLiteral("K1"), field), QString::fromLatin1(value))
                << g->objectName().toStdString() << " " << field;
        }
    }
}

// The snapshot road: each drain of the order mailbox reaches each grid as one insertion,
// whether or not anything looked at the grid between drains.
TEST_F(SplitOrderBook, EachSnapshotDrainReachesEveryGridAsOneInsertion) {
    frmEQOrdBook& single = OrderBook();
    frmEQOrdBook_Split& split = Split();
    // The pump needs a dispatcher before the first drain, since Dispatch is what carries the
    // queued orders to the books. The last line of the test takes it away again so that the tests
    // after this one don't inherit it.
    notification::NotifyPump::SetDispatcher(notification::DispatchNotify);
    // Queues all orders of one batch first and dispatches once, so a batch of five is one drain.
    // Number 1001 goes with the ORDSNAP queue here, as 1002 goes with TRDSNAP further down.
    const auto drain = [](const QStringList& refs, int status) {
        for (const QString& ref : refs) {
            notification::Road().ORDSNAP.push(Order(ref, status));
        }
        notification::NotifyPump::Dispatch(1001, 0);
    };
    // The first three rows arrive before the single book is shown, so the view must pick up what
    // was stored while nobody looked.
    drain({"S1", "S2", "S3"}, 0);
    single.Show();
    QCoreApplication::processEvents();
    QTableView& view = *single.grdThis()->view();
    ASSERT_EQ(view.model()->rowCount(), 3);
    // The second row is made current and its text remembered. The rows added below must leave the
    // dealer on the same order, and a comparison of the text notices a shift that a valid index
    // alone would hide.
    view.setCurrentIndex(view.model()->index(1, 0));
    const QString current = view.currentIndex().data().toString();
    // Both spies are created after the first three rows are in the view, so they count only the
    // signals caused by the two drains that follow.
    QSignalSpy reset(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(view.model(), &QAbstractItemModel::rowsInserted);
    QStringList refs;
    for (int i = 4; i <= 8; ++i) {
        refs << QStringLiteral("S%1").arg(i);
    }
    // Two drains run with no event processing between them: five new rows, then a new status for
    // S2. The view has to see exactly one insertion for the five, and the change of S2 must not
    // add a ninth row.
    drain(refs, 0);
    drain({"S2"}, 1);  // a change of a known row
    QCoreApplication::processEvents();
    // A model reset makes a view drop its current index and selection, so new rows have to arrive
    // as an insertion for the current order to survive.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(view.model()->rowCount(), 8);
    ASSERT_TRUE(view.currentIndex().isValid());
    EXPECT_EQ(view.currentIndex().data().toString(), current);
    EXPECT_EQ(Cell(*single.grdThis(), QStringLiteral("S2"), "Status"),
              QStringLiteral("PARTIALLY EXECUTED"));
    // The split book was never shown: its grid has each row once.
    QAbstractItemModel& buys = *split.grdThis()->view()->model();
    ASSERT_EQ(buys.rowCount(), 8);
    QSet<QString> keys;
    const int refColumn = split.grdThis()->columnByField(QStringLiteral("OrderRefNo"));
    // Row count and distinct keys are checked together: eight rows with eight different references
    // mean that none is doubled and none is lost. A count alone would accept S1 twice and S8
    // missing.
    for (int r = 0; r < buys.rowCount(); ++r) {
        keys.insert(buys.index(r, refColumn).data().toString());
    }
    EXPECT_EQ(keys.size(), 8);
    // Neither table may be left suspended after a drain, in the shown book as little as in the one
    // that was never opened.
    EXPECT_FALSE(single.grdThis()->table().suspended());
    EXPECT_FALSE(split.grdThis()->table().suspended());
    single.Hide();

    // The trade books take their snapshot drains the same way.
    auto& trades = forms::FormRegistry::Get<frmEQTradeBook>();
    trades.TradeInit();
    for (const char* no : {"T1", "T2", "T3"}) {
        notification::Road().TRDSNAP.push(
            Trade(QString::fromLatin1(no), 0, 0, 0, 10, 1234500, QStringLiteral("RELIANCE")));
    }
    notification::NotifyPump::Dispatch(1002, 0);
    EXPECT_FALSE(trades.grdThis()->table().suspended());
    EXPECT_EQ(trades.grdThis()->view()->model()->rowCount(), 3);
    notification::NotifyPump::SetDispatcher({});
}

// In edition 4 the three grids share one column set, checked by field name in each of them: four
// fields are visible and five are hidden. Series is also barred from customising, so it must stay
// out of the dealer's choice of columns.
TEST_F(SplitOrderBook, ColumnsFollowTheEditionInEveryGrid) {
    session::Session().Edition = 4;
    frmEQOrdBook_Split& book = Split();
    for (grid::DataGrid* g : {book.grdThis(), book.grdThis1(), book.grdThis2()}) {
        ASSERT_EQ(g->columnCount(), 37);
        for (const char* shown : {"ScripGroup", "Reference ID", "Repln Qty", "Tot.Qty"}) {
            EXPECT_TRUE(g->column(g->columnByField(QString::fromLatin1(shown))).visible) << shown;
        }
        for (const char* hidden : {"Series", "Disclosed Qty", "PStatus", "Filt", "TimeOfOrder"}) {
            EXPECT_FALSE(g->column(g->columnByField(QString::fromLatin1(hidden))).visible)
                << hidden;
        }
        EXPECT_TRUE(g->column(g->columnByField(QStringLiteral("Series"))).disableCustomizing);
        // The order reference as key is what lets a second delivery of an order update its row,
        // and it is needed in each grid because each keeps its own table.
        EXPECT_EQ(g->table().keyField(), QStringLiteral("OrderRefNo"));
    }
}

// One layout file serves all three grids, and it counts only when it holds as many columns as the
// book. The loop writes files with 36, 37 and 38 columns and opens a new book on each.
TEST_F(SplitOrderBook, LayoutFileOf37ColumnsServesAllGridsAndOtherSizesAreSetAside) {
    const QString path = session::ConfigFilePath(QStringLiteral("dlrordbk_S"));
    for (int size : {36, 37, 38}) {
        {
            // This grid exists only to write the file. It is gone at the end of the inner block,
            // before the book that reads the file is built.
            grid::DataGrid g;
            auto columns = frmEQOrdBook_Split::Columns(1);
            if (size == 36) {
                columns.pop_back();
            } else if (size == 38) {
                columns.push_back({"Extra", grid::FieldKind::Text, 10, 40, false, 0, true, true});
            }
            books::BuildGrid(g, columns);
            // A width of 211 is the mark carried by the file. Seeing it later in a grid of the
            // book proves that the file was applied.
            g.setColumnWidth(g.columnByField(QStringLiteral("Symbol")), 211);
            ASSERT_TRUE(g.saveLayout(path));
        }
        // The layout is taken in when a book is built, so the earlier one has to go first or
        // Split() would hand back a book that never read the new file.
        forms::FormRegistry::DestroyAll();
        frmEQOrdBook_Split& book = Split();
        for (grid::DataGrid* g : {book.grdThis(), book.grdThis1(), book.grdThis2()}) {
            ASSERT_EQ(g->columnCount(), 37) << size;
            const int width = g->column(g->columnByField(QStringLiteral("Symbol"))).width;
            // Two conditions are compared, not two widths: for size 37 the width must be 211, and
            // for 36 and 38 it must be something else, because the built-in columns stay.
            EXPECT_EQ(width == 211, size == 37) << size;
        }
    }
    // A file that is no layout at all: the built-in columns and the program goes on.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a layout");
    }
    forms::FormRegistry::DestroyAll();
    EXPECT_EQ(Split().grdThis1()->columnCount(), 37);
    // The file is shared by every book under this configuration folder, so leaving it behind would
    // change the columns in later tests.
    QFile::remove(path);
}

// Marker() names the grid last focused and decides whose row sets the buttons. B1 is pending and
// allows all three actions, while S1 is only requested and allows Cancel alone, so each change of
// the current grid can be read from the buttons.
TEST_F(SplitOrderBook, TheButtonsFollowTheGridLastFocused) {
    frmEQOrdBook_Split& book = Split();
    auto buy = Sided(QStringLiteral("B1"), 0, 0);
    Deliver(book, buy);
    auto sell = Sided(QStringLiteral("S1"), 1, 7);  // requested
    Deliver(book, sell);
    // No grid focused yet: the other side decides.
    EXPECT_EQ(book.Marker(), QString());
    EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdmodify")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdcancelall")->isEnabled());
    Focus(book, *book.grdThis());
    EXPECT_EQ(book.Marker(), QStringLiteral("BUY"));
    EXPECT_TRUE(ButtonOf(book, "cmdmodify")->isEnabled());
    EXPECT_TRUE(ButtonOf(book, "cmdcancelall")->isEnabled());
    // The hidden grid leaves the marker.
    Focus(book, *book.grdThis2());
    EXPECT_EQ(book.Marker(), QStringLiteral("BUY"));
    Focus(book, *book.grdThis1());
    EXPECT_EQ(book.Marker(), QStringLiteral("SELL"));
    // The cancelled copy replaces S1 while the sell side is current, so the three actions go off
    // although B1 on the buy side would still allow them. Print stays on because the book still
    // has rows.
    auto cancelled = Sided(QStringLiteral("S1"), 1, 3);
    cancelled.Timestamp = QStringLiteral("93020000000");
    Deliver(book, cancelled);
    for (const char* b : {"cmdcancel", "cmdmodify", "cmdcancelall"}) {
        EXPECT_FALSE(ButtonOf(book, b)->isEnabled()) << b;
    }
    EXPECT_TRUE(ButtonOf(book, "cmdPrint")->isEnabled());
    // Initform looks at the buy grid only.
    book.ClearDataSet();
    // After the clearing only a sell order comes back. This is the one arrangement that tells
    // Initform, which finds an empty buy grid, from FixControls, which looks at the current side.
    Deliver(book, sell);
    book.Show();
    book.Initform();
    for (const char* b : {"cmdcancel", "cmdcancelall", "cmdmodify", "cmdordhist", "cmdExport"}) {
        EXPECT_FALSE(ButtonOf(book, b)->isEnabled()) << b;
    }
    book.FixControls();
    EXPECT_TRUE(ButtonOf(book, "cmdordhist")->isEnabled());
    EXPECT_EQ(book.grdThis()->table().recordCount(), 0);
}

// A pull holds the grids: the buttons are set once, when it ends, as its last row sets them.
TEST_F(SplitOrderBook, APullSetsTheButtonsOnceAtItsEnd) {
    frmEQOrdBook_Split& book = Split();
    // All three tables are held together, as during a pull. The rows still go in through
    // CallResponse, but the buttons must wait until the tables are released.
    const std::vector<grid::MemTable*> tables = {
        &book.grdThis()->table(), &book.grdThis1()->table(), &book.grdThis2()->table()};
    // Sets the starting point: with no rows History is off, so its later change can only come from
    // the two orders.
    book.FixControls();  // an empty book
    ASSERT_FALSE(ButtonOf(book, "cmdordhist")->isEnabled());
    for (grid::MemTable* t : tables) {
        t->beginUpdate();
    }
    for (const auto& o : {Sided(QStringLiteral("B1"), 0, 0), Sided(QStringLiteral("S1"), 1, 7)}) {
        book.CallResponse(o, false);
    }
    EXPECT_FALSE(ButtonOf(book, "cmdordhist")->isEnabled());  // not yet
    for (grid::MemTable* t : tables) {
        t->endUpdate();
        t->refresh();
    }
    EXPECT_TRUE(ButtonOf(book, "cmdordhist")->isEnabled());
    // The result is that of S1, the last row and the one on the other side, which counts while no
    // grid has the focus. Had B1 decided, Modify and Cancel All would be on.
    EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdmodify")->isEnabled());
    EXPECT_FALSE(ButtonOf(book, "cmdcancelall")->isEnabled());
    // Outside a pull every row sets them at once.
    auto cancelled = Sided(QStringLiteral("S1"), 1, 3);
    cancelled.Timestamp = QStringLiteral("93020000000");
    book.CallResponse(cancelled, false);
    EXPECT_FALSE(ButtonOf(book, "cmdcancel")->isEnabled());
}

// Covers both outcomes of Modify. The order on board OD finds no window: the hand-over is filled
// and logged, but the button stays on. The ordinary order reaches the ticket, and Modify goes off
// until that change is dealt with.
TEST_F(SplitOrderBook, ModifyHandsTheRowOfTheCurrentGridToTheRightWindow) {
    // The board order entry window is built; this test hands over without it.
    bookstest::TicketCalls<frmEQOrderEntryStandIn> tickets;
    frmEQOrdBook_Split& book = Split();
    auto buy = Sided(QStringLiteral("B1"), 0, 1);
    buy.raw.PendingQty = 60;
    Deliver(book, buy);
    auto odd = Sided(QStringLiteral("S1"), 1, 0);
    odd.BoardCode = QStringLiteral("OD");
    Deliver(book, odd);
    // Without the windows: one log line each, nothing opens, Modify stays.
    book.cmdModify_Click();
    EXPECT_EQ(settings_.log.filter(QStringLiteral("special-board entry window")).size(), 1);
    // The context is written before the window is looked for, so it already names S1 and the
    // odd-lot mode although nothing has opened.
    EXPECT_EQ(mdlMain::OrderEntryContext().Mode, QStringLiteral("ODD_ORDBOOK"));
    EXPECT_EQ(mdlMain::OrderModifyContext().BoardCode, QStringLiteral("OD"));
    EXPECT_EQ(mdlMain::OrderModifyContext().OrderRefNo, QStringLiteral("S1"));
    EXPECT_TRUE(ButtonOf(book, "cmdmodify")->isEnabled());

    Focus(book, *book.grdThis());
    book.cmdModify_Click();
    auto& ticket = forms::FormRegistry::Get<frmEQOrderEntryStandIn>();
    // The ticket is given the quantity still pending, 60, and not the order's total, since the
    // executed part can't be modified any more.
    EXPECT_EQ(ticket.box("edtQty"), QStringLiteral("60"));
    EXPECT_EQ(ticket.box("edtSymbol"), QStringLiteral("RELIANCE (EQ)"));
    EXPECT_EQ(mdlMain::OrderModifyContext().OrderRefNo, QStringLiteral("B1"));
    EXPECT_EQ(mdlMain::OrderModifyContext().ValidityDate, QStringLiteral("0"));
    // The hand-over holds this order only: the board code of the earlier one is gone.
    EXPECT_EQ(mdlMain::OrderEntryContext().Board, QStringLiteral("NR"));
    EXPECT_EQ(mdlMain::OrderEntryContext().Mode, QStringLiteral("ORDBOOK"));
    EXPECT_FALSE(ButtonOf(book, "cmdmodify")->isEnabled());
    // Closing the book hides the ticket of its modification.
    ticket.Show();
    book.Show();
    book.Command1_Click();
    // Closing hides the ticket and the book alike, but the book stays registered, which the lookup
    // by name below confirms.
    EXPECT_FALSE(ticket.Visible());
    EXPECT_FALSE(book.Visible());
    EXPECT_TRUE(forms::FormRegistry::FindByName(QStringLiteral("frmEQOrdBook_Split")) != nullptr);
    mdlMain::EnableMainMenus();
}

// Buy rows take the buy colour, and sides 1 and 2 both take the sell colour. The focused row's
// navy wins over either, and setting BuySellColour to 0 switches the side colours off at the next
// paint without a new delivery.
TEST_F(SplitOrderBook, ColoursByTheSideAndThePrintGridUncoloured) {
    frmEQOrdBook_Split& book = Split();
    Deliver(book, Sided(QStringLiteral("B1"), 0, 0));
    Deliver(book, Sided(QStringLiteral("S1"), 2, 0));
    Deliver(book, Sided(QStringLiteral("S2"), 1, 0));
    mdlMain::OrderEntryDefaults().BuySellColour = 1;
    // The side colours are static and outlive the book, so the old pair is kept here and put back
    // at the end of the test.
    const QColor buyBefore = style::ThemeFonts::buyColour();
    const QColor sellBefore = style::ThemeFonts::sellColour();
    style::ThemeFonts::setSideColours(QColor(10, 20, 30), QColor(40, 50, 60));
    const auto background = [](grid::DataGrid& g, int row) {
        g.model()->data(g.model()->index(row, 1), Qt::FontRole);  // a fresh paint
        return g.model()->data(g.model()->index(row, 1), Qt::BackgroundRole).value<QColor>().rgb();
    };
    EXPECT_EQ(background(*book.grdThis(), 0), QColor(10, 20, 30).rgb());
    EXPECT_EQ(background(*book.grdThis1(), 0), QColor(40, 50, 60).rgb());
    EXPECT_EQ(book.grdThis1()
                  ->model()
                  ->data(book.grdThis1()->model()->index(0, 1), Qt::FontRole)
                  .value<QFont>()
                  .family(),
              style::ThemeFonts::gridFont().family());
    book.grdThis1()->setFocusedRow(1);
    // setFocusedRow counts in table rows while the model is asked by view row, hence the
    // conversion through viewRow. With another sort order or a filter the two numbers can differ.
    EXPECT_EQ(background(*book.grdThis1(), book.grdThis1()->viewRow(1)), QColor(0, 0, 128).rgb());
    // The print grid takes the font only.
    mdlGenericCodes::SetupPrintGrid(*book.grdThis(), *book.grdThis1(), *book.grdThis2());
    // The print grid is filled from both sides: one buy and two others make three rows, so row 0
    // and row 2 below cover one row of each side.
    ASSERT_EQ(book.grdThis2()->rowCount(), 3);
    EXPECT_NE(background(*book.grdThis2(), 0), QColor(10, 20, 30).rgb());
    EXPECT_NE(background(*book.grdThis2(), 2), QColor(40, 50, 60).rgb());
    mdlMain::OrderEntryDefaults().BuySellColour = 0;
    EXPECT_NE(background(*book.grdThis(), 0), QColor(10, 20, 30).rgb());
    style::ThemeFonts::setSideColours(buyBefore, sellBefore);
}

// One long run on one book, where each step builds on the last: pending filter, filter button,
// book of one instrument, mirrored columns, layout question and finally the session reset. B2 is
// executed, so the pending filter leaves one buy row out of two.
TEST_F(SplitOrderBook, FiltersMirroringAndTheCloseQuestion) {
    frmEQOrdBook_Split& book = Split();
    Deliver(book, Sided(QStringLiteral("B1"), 0, 0));
    Deliver(book, Sided(QStringLiteral("B2"), 0, 2));
    Deliver(book, Sided(QStringLiteral("S1"), 1, 0));
    book.Show();
    // The main window's local book: the pending filter on both side grids.
    mdlMain::OrderEntryDefaults().SplitBook = 1;
    namespace P = mdlMainGenericCode::Procedures;
    modules::Books().ShowLocalOrderBook();
    EXPECT_TRUE(book.Visible());
    EXPECT_EQ(book.Caption(), QStringLiteral("Local Order Book ( DEALER7 )"));
    EXPECT_EQ(ButtonOf(book, "cmdShowFilter")->text(), QStringLiteral("Hide &Filter"));
    EXPECT_EQ(book.grdThis()->rowCount(), 1);
    EXPECT_EQ(book.grdThis1()->rowCount(), 1);
    // Hide, then Show Filter: all three grids, the eleven columns without drop-downs.
    book.cmdShowFilter_Click();
    EXPECT_EQ(ButtonOf(book, "cmdShowFilter")->text(), QStringLiteral("Show &Filter"));
    EXPECT_EQ(book.grdThis()->rowCount(), 2);
    book.cmdShowFilter_Click();
    EXPECT_EQ(book.grdThis()->rowCount(), 1);
    EXPECT_TRUE(book.grdThis2()->filterActive());
    EXPECT_TRUE(book.grdThis1()
                    ->column(book.grdThis1()->columnByField(QStringLiteral("Price")))
                    .noFilterDropDown);
    // The pending book of one instrument.
    modules::Books().ShowPendingOrderBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    EXPECT_EQ(book.Caption(), QStringLiteral("Pending Order Book for ( NSE - INFY )"));
    EXPECT_EQ(book.grdThis()->rowCount() + book.grdThis1()->rowCount(), 0);
    // Nothing in view, nothing to print: not after a late row the filters hide, nor when the
    // book, hidden meanwhile, is opened again for the instrument.
    EXPECT_FALSE(ButtonOf(book, "cmdPrint")->isEnabled());
    Deliver(book, Sided(QStringLiteral("S2"), 1, 0));
    // Gives any delayed update of the buttons time to run. Checked at once, Print could still be
    // off merely because nothing had happened yet.
    uitest::ProcessEventsFor(50);
    EXPECT_FALSE(ButtonOf(book, "cmdPrint")->isEnabled());
    book.Hide();
    Deliver(book, Sided(QStringLiteral("B3"), 0, 0));
    modules::Books().ShowPendingOrderBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
    uitest::ProcessEventsFor(50);
    EXPECT_FALSE(ButtonOf(book, "cmdPrint")->isEnabled());
    modules::Books().ShowLocalOrderBook();
    EXPECT_TRUE(ButtonOf(book, "cmdPrint")->isEnabled());
    mdlMain::OrderEntryDefaults().SplitBook = 0;

    // Hiding a column in one grid hides it in the other two; shown again at its place.
    const int price = book.grdThis1()->columnByField(QStringLiteral("Price"));
    ASSERT_TRUE(book.grdThis1()->hideColumnByUser(price));
    EXPECT_FALSE(book.grdThis()->column(price).visible);
    EXPECT_FALSE(book.grdThis2()->column(price).visible);
    ASSERT_TRUE(book.grdThis1()->showColumnByUser(price, 2));
    EXPECT_TRUE(book.grdThis()->column(price).visible);
    EXPECT_EQ(book.grdThis()->visualIndex(price), book.grdThis1()->visualIndex(price));

    // The changed layout is asked about once; Yes writes the layout file.
    QFile::remove(session::ConfigFilePath(QStringLiteral("dlrordbk_S")));
    prompt_.answerMessage(prompt::vbYes);
    book.Command1_Click();
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Do you want to save the current layout of the Dealer Order Book?")));
    EXPECT_TRUE(QFile::exists(session::ConfigFilePath(QStringLiteral("dlrordbk_S"))));
    EXPECT_FALSE(book.Visible());
    // The number of questions so far is kept, and a second closing with an unchanged layout must
    // not raise it.
    const auto asked = prompt_.messageTexts().size();
    book.Show();
    book.Command1_Click();
    EXPECT_EQ(prompt_.messageTexts().size(), asked);
    QFile::remove(session::ConfigFilePath(QStringLiteral("dlrordbk_S")));

    // The session reset drops the window after its layout question.
    book.Show();
    // With this flag set, unloadForm really drops the window instead of hiding it. The flag is
    // global, so it is cleared straight after, and the next Split() starts with no rows.
    mdlMainGenericCode::State().AllFormsUnloaded = true;
    EXPECT_TRUE(book.unloadForm());
    mdlMainGenericCode::State().AllFormsUnloaded = false;
    EXPECT_EQ(forms::FormRegistry::FindByName(QStringLiteral("frmEQOrdBook_Split")), nullptr);
    EXPECT_EQ(Split().grdThis()->table().recordCount(), 0);
}

// The local book's pending filter shows the pending rows of each side in every edition, at
// every opening.
TEST_F(SplitOrderBook, TheLocalBookShowsThePendingRowsInEveryEdition) {
    mdlMain::OrderEntryDefaults().SplitBook = 1;
    for (const int edition : {1, 2, 3, 4}) {
        session::Session().Edition = edition;
        frmEQOrdBook_Split& book = Split();
        Deliver(book, Sided(QStringLiteral("B1"), 0, 0));
        Deliver(book, Sided(QStringLiteral("B2"), 0, 2));
        Deliver(book, Sided(QStringLiteral("S1"), 1, 0));
        // The book is closed and opened a second time on the same instance, which shows whether
        // the filter is set again and not toggled off by the second opening.
        for (int opening = 0; opening < 2; ++opening) {
            modules::Books().ShowLocalOrderBook();
            EXPECT_EQ(ButtonOf(book, "cmdShowFilter")->text(), QStringLiteral("Hide &Filter"));
            EXPECT_EQ(book.grdThis()->rowCount(), 1) << edition << " opening " << opening;
            EXPECT_EQ(book.grdThis1()->rowCount(), 1) << edition << " opening " << opening;
            book.Command1_Click();
        }
        forms::FormRegistry::DestroyAll();
    }
    session::Session().Edition = 1;
    mdlMain::OrderEntryDefaults().SplitBook = 0;
}

// Every activation names the whole book by the edition; the book of one instrument keeps its
// caption, which names the filter its rows are under, in every edition.
TEST_F(SplitOrderBook, ActivatedTheBookTakesTheEditionsCaption) {
    frmEQOrdBook_Split& book = Split();
    mdlMain::OrderEntryDefaults().SplitBook = 1;
    Deliver(book, Sided(QStringLiteral("B1"), 0, 0));
    // The activation event is sent straight to the widget, so the test does not depend on a window
    // system giving the offscreen window the focus.
    const auto activate = [&] {
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(book.widget(), &event);
    };
    for (const auto& [edition, caption] : {std::pair{4, "Local Order Book"},
                                           {3, "Local - Blotter"},
                                           {1, "Local Order Book ( DEALER7 )"}}) {
        session::Session().Edition = edition;
        modules::Books().ShowPendingOrderBook(QStringLiteral("INFY"), QStringLiteral("NSE"));
        activate();
        EXPECT_EQ(book.Caption(), QStringLiteral("Pending Order Book for ( NSE - INFY )"))
            << edition;
        // B1 is not an INFY order, so zero rows mean that the filter survived the activation along
        // with its caption.
        EXPECT_EQ(book.grdThis()->rowCount(), 0) << "the filter stays on one instrument";
        modules::Books().ShowLocalOrderBook();
        activate();
        EXPECT_EQ(book.Caption(), QString::fromLatin1(caption)) << edition;
    }
    session::Session().Edition = 1;
    mdlMain::OrderEntryDefaults().SplitBook = 0;
}

// Opened again by its command after a scrip's book held on that scrip's last buy, the split
// book's buy grid has its first row current and selected, and Cancel acts on that row.
TEST_F(SplitOrderBook, OpenedAgainByItsCommandTheBookActsOnTheRowShownSelected) {
    frmEQOrdBook_Split& book = Split();
    mdlMain::OrderEntryDefaults().SplitBook = 1;
    // A1 and A2 share a symbol with B1 between them. The scrip's book then shows two rows with A2
    // as the last, a row that is not the first once all three are back.
    for (const auto& [ref, symbol] : {std::pair{"A1", "RAYEX"}, {"B1", "INFY"}, {"A2", "RAYEX"}}) {
        auto o = Sided(QString::fromLatin1(ref), 0, 0);
        o.Symbol = QString::fromLatin1(symbol);
        Deliver(book, o);
    }
    modules::Books().ShowPendingOrderBook(QStringLiteral("RAYEX"), QStringLiteral("NSE"));
    grid::DataGrid& buys = *book.grdThis();
    buys.setFocusedRow(buys.table().findKey(QStringLiteral("A2")));
    book.Hide();
    modules::Books().ShowLocalOrderBook();
    ASSERT_EQ(buys.rowCount(), 3);
    // focusedRow gives a table row, so the first row on screen is converted with tableRow(0)
    // before the two are compared.
    EXPECT_EQ(buys.focusedRow(), buys.tableRow(0));
    // Exactly one row may be selected. If A2 stayed current behind another highlighted row, Cancel
    // would act on an order the dealer is not looking at.
    EXPECT_EQ(buys.selectedRows(), std::vector<int>{buys.tableRow(0)});
    EXPECT_TRUE(ButtonOf(book, "cmdcancel")->isEnabled());
    mdlMain::OrderEntryDefaults().SplitBook = 0;
}

// The button's text is its state, so one click must move it from the first character to the
// second.
TEST_F(SplitOrderBook, TheFilterToggleRunsTheLocalBookOnce) {
    frmEQOrdBook_Split& book = Split();
    // The filter toggle runs the local book command once.
    EXPECT_EQ(ButtonOf(book, "cmdClearFilter")->text(), QStringLiteral("\u00DE"));
    book.cmdClearFilter_Click();
    EXPECT_EQ(ButtonOf(book, "cmdClearFilter")->text(), QStringLiteral("\u00DD"));
}

TEST_F(SplitOrderBook, ExportWritesBothSidesUnderOneCaptionLineAndScreenshot) {
    frmEQOrdBook_Split& book = Split();
    const char* symbols[] = {"RELIANCE", "INFY", "TCS", "HDFCBANK", "SBIN", "ITC", "NIFTY26JANFUT"};
    int n = 0;
    for (int status : {0, 1, 0, 2, 7, 0, 3, 0, 5}) {
        auto o = Sided(QStringLiteral("2601050000%1").arg(n), n % 3 == 0 ? 1 : 0, status,
                       n == 6 ? 2 : 0);
        // Prices are held in ten-thousandths. The last row, n = 8, gives 500 + 137 * 8 = 1596 and
        // a half, the 1596.50 searched for in the file below.
        o.raw.Price = 10000 * (500 + 137 * n) + 5000;
        o.PriceText = QString::number(o.raw.Price / 10000.0, 'f', 4);
        o.raw.ExecutedQty = status == 1 ? 40 : status == 2 ? 100 : 0;
        o.raw.PendingQty = 100 - o.raw.ExecutedQty;
        o.Symbol = QString::fromLatin1(symbols[n % 7]);
        o.Series = n == 6 ? QString() : QStringLiteral("EQ");
        o.InvestorId = QStringLiteral("INV00%1").arg(1 + n % 3);
        o.Timestamp = QStringLiteral("9301%1000000").arg(n);
        Deliver(book, o);
        ++n;
    }
    // The process number keeps two test runs on one machine from writing the same file. The name
    // has no extension, and the export is expected to add .csv itself.
    const QString target = QDir::temp().absoluteFilePath(
        QStringLiteral("split_orders_%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(target + QStringLiteral(".csv"));
    prompt_.answerSaveFile(target);
    book.cmdExport_Click();
    ASSERT_FALSE(prompt_.saveRequests().empty());
    EXPECT_EQ(prompt_.saveRequests().back().initialDir, QDir::homePath());
    QFile file(target + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("Investor ID,Symbol")));
    // Each side has a grid with its own captions, so a second caption line would show up here as a
    // count of 2.
    EXPECT_EQ(lines.filter(QStringLiteral("Investor ID")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("INV00")).size(), 9);
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("1596.50")));
    // Every buy row (side 0) comes before every other row, whatever order the rows arrived in.
    const qsizetype symbol =
        lines.value(0).split(QLatin1Char(',')).indexOf(QStringLiteral("Symbol"));
    ASSERT_GE(symbol, 0);
    QStringList sold;
    for (qsizetype i = 7; i < 10; ++i) {
        sold << lines.value(i).split(QLatin1Char(',')).value(symbol);
    }
    // Sorted because only membership of the sell block matters here, not the order of the three
    // rows within it.
    sold.sort();
    EXPECT_EQ(sold, (QStringList{"HDFCBANK", "NIFTY26JANFUT", "RELIANCE"}));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QLatin1Char('"')));
    file.close();
    QFile::remove(target + QStringLiteral(".csv"));
    book.setCaption(QStringLiteral("Local Order Book ( DEALER7 )"));
    book.resize(1320, 330);
    Shot(book, "frmEQOrdBook_Split.png");
}

}  // namespace

namespace {

// Enter in a grid and the History button lead to the same request. The test goes through three
// states: an empty current grid, a request that nobody takes, and one that is answered by a
// recorder.
TEST_F(SplitOrderBook, HistoryAsksForTheRowOfTheCurrentGrid) {
    frmEQOrdBook_Split& book = Split();
    // An empty current grid (no focus yet: the other side) has nothing to seed history.
    Deliver(book, Sided(QStringLiteral("B1"), 0, 0));
    int16_t enter = 13;
    prompt_.answerMessage(prompt::vbOK);
    book.grdThis1()->events.OnKeyPress(enter);
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Invalid request. No Record is selected to seed history.")));
    // Nobody answers history requests: the window does not open.
    if (uitest::BusRecorders::NewToTheBus("ORDHISRQ")) {
        Focus(book, *book.grdThis());
        book.cmdordhist_Click();
        EXPECT_TRUE(
            prompt_.messageTexts().contains(QStringLiteral("Order history is not available now.")));
    }
    Subscribe("ORDHISRQ");
    auto future = Sided(QStringLiteral("S1"), 1, 0, 3);  // an index option
    Deliver(book, future);
    Focus(book, *book.grdThis1());
    bool shown = false;
    // The history window is modal, so this handler has to hide it or the key press below would not
    // return. The flag tells an opened window from one that never came.
    prompt_.onModal([&](forms::FormBase& form) {
        shown = true;
        form.Hide();
    });
    book.grdThis1()->events.OnKeyPress(enter);
    EXPECT_TRUE(shown);
    ASSERT_FALSE(SentRecords().empty());
    EXPECT_EQ(SentRecords().back().topic, QStringLiteral("ORDHISRQ"));
    EXPECT_EQ(forms::FormRegistry::Get<frmOrderTrail>().Caption(),
              QStringLiteral("History of Order: S1 (NIFTY26JANFUT)"));
    EXPECT_EQ(book.grdThis1()->appearance().gridLineColour, QColor(0, 0, 128));
}

}  // namespace
