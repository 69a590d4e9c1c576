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
    // A click on the order's row in its side grid; the grid with the row focused. Rows that
    // answers move meanwhile (a cancelled order leaving the view) may put another order under
    // the pointer: the row is found and clicked again until the grid holds this one.
    grid::DataGrid* ClickSplitRow(const std::string& orderNo) {
        const QString wanted = QString::fromStdString(orderNo);
        const auto refOf = [](grid::DataGrid& g, int viewRow) {
            return g.valueAt(g.tableRow(viewRow), QStringLiteral("OrderRefNo"))
                .toString()
                .trimmed();
        };
        grid::DataGrid* clicked = nullptr;
        uitest::WaitFor(
            [&] {
                clicked = nullptr;
                for (grid::DataGrid* g : SideGrids()) {
                    for (int r = 0; r < g->rowCount(); ++r) {
                        if (refOf(*g, r) != wanted) {
                            continue;
                        }
                        QTableView* view = g->view();
                        const QModelIndex index =
                            view->model()->index(r, g->visibleColumns().front());
                        if (!hands::ClickItem(view, index)) {
                            return false;
                        }
                        const int focused = g->focusedRow();
                        if (focused >= 0 && g->valueAt(focused, QStringLiteral("OrderRefNo"))
                                                    .toString()
                                                    .trimmed() == wanted) {
                            clicked = g;
                            return true;
                        }
                        return false;
                    }
                }
                return false;
            },
            kAnswerMs);
        return clicked;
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
    // Shown, the totals are not brought back over the book at each of its activations: the
    // book the dealer clicked stands in front, its buttons free.
    QMdiSubWindow* totals = Form("frmTotal")->subWindow();
    ASSERT_NE(totals, nullptr);
    const QList<QMdiSubWindow*> order =
        road_.Main().mdiArea()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_GT(order.indexOf(frame), order.indexOf(totals)) << "the totals came back over the book";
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

// A day of the split book: Order Preview ticked and saved, then unticked and saved; one order
// cancelled and one modified from the split book, which is closed. The Local Order Book from
// the menu then shows the orders still pending under its own filter.
TEST_F(SplitBooks, AfterACancelAndAModifyTheLocalOrderBookShowsThePendingOrders) {
    // Each from F2 on a watch row, resting below the market.
    const auto place = [&](int row, int quantity) {
        const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(row));
        const size_t before = Received().size();
        OpenTicketFromWatch(row, true);
        SendFromTicket(quantity, Price(i.basePrice1e4 - 4 * i.tickSize1e4));
        EXPECT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(uitest::WaitFor(
            [] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); }, kAnswerMs));
        CloseTicket();
        const std::vector<DayOrderRecord> now = Received();
        return now.size() > before ? now[before] : DayOrderRecord{};
    };
    const DayOrderRecord cancelled = place(1, 5);
    const DayOrderRecord modified = place(2, 6);
    const DayOrderRecord kept = place(3, 7);
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    bool saved = false;
    prompt_.onModal([&](forms::FormBase& settings) {
        uitest::ProcessEventsFor(100);
        auto* preview = settings.widget()->findChild<QWidget*>(QStringLiteral("chkOrderPreview"));
        for (int i = 0; i < 2; ++i) {
            hands::Click(preview);
            hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdSave")));
            uitest::ProcessEventsFor(100);
        }
        saved = true;
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
    });
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOrderEntrySettings"))));
    ASSERT_TRUE(uitest::WaitFor([&] { return saved && !Showing("frmEntrySet"); }, kAnswerMs));
    road_.Main().activateWindow();
    QApplication::setActiveWindow(&road_.Main());
    ASSERT_EQ(mdlMain::OrderEntryDefaults().OrderPreview, 0);

    ASSERT_NO_FATAL_FAILURE(OpenSplitOrderBook());
    ASSERT_TRUE(
        uitest::WaitFor([&] { return SplitRecord(kept.orderNo).first != nullptr; }, kAnswerMs));

    ASSERT_NE(ClickSplitRow(cancelled.orderNo), nullptr);
    auto* cancel = Control<QPushButton>("frmEQOrdBook_Split", "cmdcancel");
    ASSERT_TRUE(uitest::WaitFor([&] { return cancel->isEnabled(); }, kAnswerMs));
    hands::Click(cancel);
    ASSERT_TRUE(road_.sim().WaitRequests("EQORCARQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();

    ASSERT_NE(ClickSplitRow(modified.orderNo), nullptr);
    auto* modify = Control<QPushButton>("frmEQOrdBook_Split", "cmdmodify");
    ASSERT_TRUE(uitest::WaitFor([&] { return modify->isEnabled(); }, kAnswerMs));
    hands::Click(modify);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    // The dealer types once the ticket is in front with the order's figures in it.
    auto* quantity = Control<QLineEdit>("frmEQOrderEntry", "edtQty");
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return QApplication::activeWindow() == quantity->window() &&
                   quantity->text() == QString::number(modified.quantity);
        },
        kAnswerMs))
        << "the ticket shows " << quantity->text().toStdString();
    hands::TypeInto(quantity, QStringLiteral("8"));
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("EQORMORQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const auto pendingEight = [&] {
        const auto at = SplitRecord(modified.orderNo);
        return at.first != nullptr &&
               at.first->valueAt(at.second, QStringLiteral("Pend.Qty")).toInt() == 8;
    };
    ASSERT_TRUE(uitest::WaitFor(pendingEight, kAnswerMs)) << [&] {
        const auto at = SplitRecord(modified.orderNo);
        return at.first == nullptr ? std::string("the modified order is not in the book")
                                   : "its row: pending " +
                                         at.first->valueAt(at.second, QStringLiteral("Pend.Qty"))
                                             .toString()
                                             .toStdString() +
                                         ", status " +
                                         at.first->valueAt(at.second, QStringLiteral("Status"))
                                             .toString()
                                             .toStdString() +
                                         "; " + prompt_.messageTexts().join('|').toStdString();
    }();

    hands::KeyTo(Form("frmEQOrdBook_Split")->widget(), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrdBook_Split"); }, kAnswerMs));

    // Trading > OrderBook > Local Order Book, from the message window: the watch that took the
    // activation from the closed book would have it list its row's orders only.
    AwayFromTheWatch();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOrderBook"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook_Split"); }, kAnswerMs));
    EXPECT_EQ(Text("frmEQOrdBook_Split", "cmdShowFilter"), QStringLiteral("Hide &Filter"));
    std::pair<int, int> counts;
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            counts = ShownAndOpen();
            return counts.second > 1 && counts.first == counts.second;
        },
        kAnswerMs))
        << counts.first << " rows shown of " << counts.second << " pending; caption "
        << Form("frmEQOrdBook_Split")->Caption().toStdString();
    EXPECT_NE(SplitRecord(kept.orderNo).first, nullptr);

    // From the watch the same command shows the pending orders of the watch's row; the book,
    // activated, still names that filter in its caption, and the command then shows the whole
    // local order book again.
    ClickWatchRow(1);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOrderBook"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook_Split"); }, kAnswerMs));
    const auto filteredOnASymbol = [] {
        grid::DataGrid* g = SideGrids().front();
        for (const grid::FilterCondition& c : g->filterConditions()) {
            if (g->column(c.column).fieldName == QLatin1String("Symbol")) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(filteredOnASymbol());
    hands::Click(SideGrids().front()->view()->viewport());
    ASSERT_TRUE(uitest::WaitFor(
        [] { return forms::FormRegistry::ActiveFormName() == QLatin1String("frmEQOrdBook_Split"); },
        kAnswerMs));
    EXPECT_TRUE(Form("frmEQOrdBook_Split")
                    ->Caption()
                    .startsWith(QLatin1String("Pending Order Book for ( ")))
        << Form("frmEQOrdBook_Split")->Caption().toStdString();
    EXPECT_TRUE(filteredOnASymbol());
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOrderBook"))));
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            counts = ShownAndOpen();
            return !filteredOnASymbol() && counts.second > 1 && counts.first == counts.second;
        },
        kAnswerMs))
        << counts.first << " rows shown of " << counts.second << " pending; caption "
        << Form("frmEQOrdBook_Split")->Caption().toStdString();
    ExpectMenusUsable();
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

// An investor's session opens each split server book (his id locked in the box) and closes it;
// the dealer who logs on next opens it to a box of his own: open to typing and without the
// investor's id or name.
TEST_F(SplitBooks, AfterAnInvestorsSessionTheSplitServerBooksOpenWithoutHisId) {
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    struct Book {
        const char* form;
        Qt::Key key;
    };
    const std::vector<Book> books = {{"frmInvestorOrdBook_Split", Qt::Key_F1},
                                     {"frmInvestorTradeBook_Split", Qt::Key_F2}};
    const auto open = [&](const Book& b) {
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
        hands::Key(b.key, Qt::ControlModifier | Qt::ShiftModifier);
        return uitest::WaitFor([&] { return Showing(b.form); }, kAnswerMs);
    };
    const auto close = [&](const Book& b) {
        hands::KeyTo(Form(b.form)->widget(), Qt::Key_Escape);
        return uitest::WaitFor([&] { return !Showing(b.form); }, kAnswerMs);
    };
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    for (const Book& b : books) {
        SCOPED_TRACE(b.form);
        ASSERT_TRUE(open(b));
        auto* id = Control<QLineEdit>(b.form, "edtInvestorID");
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->text().trimmed(), QStringLiteral("INV0001"));
        EXPECT_FALSE(id->isEnabled());
        ASSERT_TRUE(close(b));
    }
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ASSERT_EQ(mdlMain::OrderEntryDefaults().SplitBook, 1);
    for (const Book& b : books) {
        SCOPED_TRACE(b.form);
        ASSERT_TRUE(open(b));
        auto* id = Control<QLineEdit>(b.form, "edtInvestorID");
        ASSERT_NE(id, nullptr);
        EXPECT_TRUE(uitest::WaitFor([&] { return id->isEnabled(); }, kAnswerMs));
        EXPECT_FALSE(id->text().contains(QStringLiteral("INV0001"))) << id->text().toStdString();
        EXPECT_TRUE(Control<QLabel>(b.form, "lbltxtInvName")->text().trimmed().isEmpty());
        ASSERT_TRUE(close(b));
    }
}

// In the split server order book the dealer clicks his sell and refreshes: Cancel still takes
// the sell, though the Refresh handed the keyboard on to the buy grid.
TEST_F(SplitBooks, AfterARefreshCancelTakesTheOrderOfTheGridTheDealerChose) {
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(1));
    const auto place = [&](bool buy, int quantity) {
        const size_t before = Received().size();
        OpenTicketFromWatch(1, buy);
        const int32_t away = (buy ? -4 : 4) * i.tickSize1e4;
        SendFromTicket(quantity, Price(i.basePrice1e4 + away));
        EXPECT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(uitest::WaitFor(
            [] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); }, kAnswerMs));
        CloseTicket();
        const std::vector<DayOrderRecord> now = Received();
        return now.size() > before ? now[before] : DayOrderRecord{};
    };
    const DayOrderRecord buy = place(true, 10);
    const DayOrderRecord sell = place(false, 5);
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    road_.Main().activateWindow();
    QApplication::setActiveWindow(&road_.Main());
    const char* form = "frmInvestorOrdBook_Split";
    hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0001"));
    auto* refresh = Control<QPushButton>(form, "cmdrefresh");
    auto* sells = Control<grid::DataGrid>(form, "grdThis1");
    const auto sellRow = [&] {
        for (int r = 0; r < sells->table().recordCount(); ++r) {
            if (sells->valueAt(r, QStringLiteral("OrderRefNo")).toString().trimmed() ==
                QString::fromStdString(sell.orderNo)) {
                return sells->viewRow(r);
            }
        }
        return -1;
    };
    const auto refreshed = [&] {
        hands::Click(refresh);
        return uitest::WaitFor([&] { return refresh->isEnabled() && sellRow() >= 0; }, kAnswerMs);
    };
    ASSERT_TRUE(refreshed()) << "the sell is not in the sell grid";
    QTableView* view = sells->view();
    ASSERT_TRUE(
        hands::ClickItem(view, view->model()->index(sellRow(), sells->visibleColumns().front())));
    ASSERT_TRUE(refreshed());
    auto* cancel = Control<QPushButton>(form, "cmdCancel");
    ASSERT_TRUE(uitest::WaitFor([&] { return cancel->isEnabled(); }, kAnswerMs));
    const size_t asked = road_.sim().RequestCount("EQORCARQ");
    hands::Click(cancel);
    ASSERT_TRUE(road_.sim().WaitRequests("EQORCARQ", asked + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const auto statusOf = [&](const DayOrderRecord& placed) {
        for (const DayOrderRecord& r : Received()) {
            if (r.orderNo == placed.orderNo) {
                return r.status;
            }
        }
        return -1;
    };
    constexpr int32_t kCancelled = 3;
    EXPECT_TRUE(uitest::WaitFor([&] { return statusOf(sell) == kCancelled; }, kAnswerMs))
        << "the sell was not cancelled";
    EXPECT_EQ(statusOf(buy), 0) << "the buy was cancelled";
}

}  // namespace
}  // namespace dealersday
