// The dealer's day among the books: an order's history, a futures trade's position, the
// investor trade book's totals and the margin windows, each read as pelksim answered.
#include <QComboBox>
#include <QFontMetrics>
#include <QMdiArea>
#include <QScopeGuard>

#include "DealersDay.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/mdlLineReader.h"
#include "core/vb/VbString.h"
#include "widgets/grid/FlexGrid.h"

namespace dealersday {
namespace {

QString LabelText(const char* form, const char* name) {
    auto* label = Control<QLabel>(form, name);
    return label == nullptr ? QString() : label->text().trimmed();
}

// The bought quantity a position grid shows for the contracts of an underlying, today's.
int64_t BoughtToday(const QStringList& rows, const QString& underlying) {
    if (rows.isEmpty()) {
        return 0;
    }
    const QStringList head = rows.front().split(QLatin1Char('\t'));
    const auto symbol = head.indexOf(QStringLiteral("Symbol"));
    const auto bought = head.indexOf(QStringLiteral("Buy Qty"));
    int64_t total = 0;
    for (qsizetype r = 1; r < rows.size() && symbol >= 0 && bought >= 0; ++r) {
        const QStringList cells = rows[r].split(QLatin1Char('\t'));
        if (bought < cells.size() && cells[symbol].contains(underlying)) {
            total += cells[bought].trimmed().remove(u',').toLongLong();
        }
    }
    return total;
}

// Escape until the modal window has taken it, as a dealer would.
void EscapeUntilHidden(forms::FormBase& window, QWidget* to) {
    uitest::WaitFor(
        [&] {
            hands::KeyTo(to != nullptr ? to : window.widget(), Qt::Key_Escape);
            return !window.Visible();
        },
        kAnswerMs);
}

}  // namespace

// A book narrowed to one instrument says so in its caption at every activation; widened again
// it is the local book, Export ready over the trades it holds. The order book opened from a
// depth window of another instrument is that one's pending book, and Ctrl+B in it shows the
// order resting elsewhere.
TEST_F(DealersDay, ANarrowedBookSaysSoAndTheWidenedBookShowsAndExportsItsRows) {
    const DayOrderRecord resting = PlaceRestingBuy(1, 3);
    ASSERT_FALSE(resting.orderNo.empty());
    // A watch row of another instrument the dealer has no trade of: Ctrl+E on it.
    auto* trades = static_cast<grid::DataGrid*>(nullptr);
    int row = 0;
    for (int r = 2; r < Watch().grdMW().RowCount() && row == 0; ++r) {
        ClickWatchRow(r);
        hands::Key(Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs));
        trades = Control<grid::DataGrid>("frmEQTradeBook", "grdThis");
        row = trades->rowCount() == 0 && trades->table().recordCount() > 0 ? r : 0;
    }
    ASSERT_GT(row, 0) << "every watch row has trades";
    const QString symbol = WatchField("Symbol");
    forms::FormBase& book = *Form("frmEQTradeBook");
    ASSERT_TRUE(
        uitest::WaitFor([&] { return forms::FormRegistry::ActiveForm() == &book; }, kAnswerMs));
    EXPECT_TRUE(book.Caption().startsWith(QLatin1String("Local Trade Book for ( ")) &&
                book.Caption().contains(symbol))
        << book.Caption().toStdString();
    // A click in the empty grid, Ctrl+E in the book: the whole book, Export at once.
    hands::Click(trades->view()->viewport());
    hands::Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor([&] { return trades->rowCount() > 0; }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor([&] { return book.Caption() == QLatin1String("Local Trade Book"); },
                                kAnswerMs))
        << book.Caption().toStdString();
    EXPECT_TRUE(Control("frmEQTradeBook", "cmdExport")->isEnabled());
    hands::KeyTo(trades->view(), Qt::Key_Escape);

    // The depth window of that instrument active, Ctrl+B: its pending book, named so.
    ClickWatchRow(row);
    hands::Key(Qt::Key_F6);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(uitest::WaitFor(
        [] { return forms::FormRegistry::ActiveFormName() == QLatin1String("frmStkQt"); },
        kAnswerMs));
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    forms::FormBase& orders = *Form("frmEQOrdBook");
    ASSERT_TRUE(
        uitest::WaitFor([&] { return forms::FormRegistry::ActiveForm() == &orders; }, kAnswerMs));
    auto* grid = Control<grid::DataGrid>("frmEQOrdBook", "grdThis");
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(orders.Caption().startsWith(QLatin1String("Pending Order Book for ( ")) &&
                orders.Caption().contains(symbol))
        << "an empty book that names no filter: " << orders.Caption().toStdString();
    // Ctrl+B in it: the local book with the resting order.
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return orders.Caption() == QLatin1String("Local Order Book"); }, kAnswerMs))
        << orders.Caption().toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            for (int r = 0; r < grid->rowCount(); ++r) {
                if (grid->valueAt(grid->tableRow(r), QStringLiteral("OrderRefNo"))
                        .toString()
                        .trimmed() == QString::fromStdString(resting.orderNo)) {
                    return true;
                }
            }
            return false;
        },
        kAnswerMs))
        << "the resting order is not in the book";
    hands::KeyTo(grid->view(), Qt::Key_Escape);
}

TEST_F(DealersDay, OrderHistoryShowsTheEventsPelksimSent) {
    const DayOrderRecord placed = PlaceRestingBuy(2, 6);
    OpenBookAt(placed);
    QStringList events;
    QStringList quantities;
    QString orderId, exchangeRef, investor, symbol;
    prompt_.onModal([&](forms::FormBase& history) {
        if (history.name() != QLatin1String("frmOrderTrail")) {
            return;
        }
        uitest::WaitFor(
            [&] {
                events = Column(Rows("frmOrderTrail", "grdHist"), "Order Event");
                return !events.isEmpty() && !LabelText("frmOrderTrail", "lblOrderIDtxt").isEmpty();
            },
            kAnswerMs);
        quantities = Column(Rows("frmOrderTrail", "grdHist"), "Tot.Qty");
        orderId = LabelText("frmOrderTrail", "lblOrderIDtxt");
        exchangeRef = LabelText("frmOrderTrail", "lblExRefNotxt");
        investor = LabelText("frmOrderTrail", "lblInvestorIDtxt");
        symbol = LabelText("frmOrderTrail", "lblSymboltxt");
        EscapeUntilHidden(history, Control("frmOrderTrail", "grdHist"));
    });
    ClickBookButton("cmdordhist");
    ASSERT_TRUE(road_.sim().WaitRequests("ORDHISRQ", 1, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmOrderTrail"); }, kAnswerMs));
    // The order's entry, with its quantity, under the order's own header.
    ASSERT_FALSE(events.isEmpty());
    EXPECT_FALSE(events.front().isEmpty()) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(quantities, QStringList{QStringLiteral("6")});
    EXPECT_EQ(orderId, QString::fromStdString(placed.orderNo));
    EXPECT_EQ(exchangeRef, QString::fromStdString(placed.exchangeOrderNo));
    EXPECT_EQ(investor, QStringLiteral("INV0001"));
    EXPECT_TRUE(symbol.startsWith(QString::fromStdString(placed.instrument->symbol)))
        << symbol.toStdString();
    // The book takes the next command.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ExpectMenusUsable();
}

TEST_F(DealersDay, AFuturesTradeShowsInTheDerivativePositionOfItsInvestor) {
    // A stock future bought from the quick entry for INV0003, traded in full.
    orders_->SetFill(pelk::sim::FillMode::Full);
    QString future;
    int32_t lot = 0;
    ASSERT_NO_FATAL_FAILURE(BuyQuickFuture("INV0003", &future, &lot));
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            const std::vector<DayOrderRecord> now = Received();
            return !now.empty() && now.back().executed == lot;
        },
        kAnswerMs))
        << "the future did not trade";

    // Trading > Positions Query > Equity Derivative Position, the investor, Refresh.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mnifnoPosition"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFNOTradePosition"); }, kAnswerMs));
    hands::TypeInto(Control("frmFNOTradePosition", "cmbInvestorID"), QStringLiteral("INV0003"));
    const size_t asked = road_.sim().RequestCount("EQPOSIRQ");
    auto* refresh = Control<QPushButton>("frmFNOTradePosition", "cmdrefresh");
    ASSERT_NE(refresh, nullptr);
    hands::Click(refresh);
    ASSERT_TRUE(road_.sim().WaitRequests("EQPOSIRQ", asked + 1, kAnswerMs))
        << "Refresh sent nothing; " << prompt_.messageTexts().join('|').toStdString();
    QStringList rows;
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            rows = Rows("frmFNOTradePosition", "grdFnoPos");
            return BoughtToday(rows, future.section('-', 1, 1)) >= lot;
        },
        kAnswerMs))
        << future.toStdString() << " not among:\n"
        << rows.join('\n').toStdString();
    EXPECT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs))
        << "the query never ended";
}

// An investor picked from the server books' list: "Investor Name" before his name.
TEST_F(DealersDay, AnInvestorPickedInTheServerBooksShowsUnderInvestorName) {
    for (const char* item : {"mniInvestorOrderBook", "mniInvestorTradeBook"}) {
        SCOPED_TRACE(item);
        const char* form = std::string_view(item) == "mniInvestorOrderBook"
                               ? "frmInvestorOrdBook"
                               : "frmInvestorTradeBook";
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QLatin1String(item))));
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
        QWidget* box = Control(form, "edtInvestorID");
        hands::TypeInto(box, QStringLiteral("INV000"));
        hands::KeyTo(box, Qt::Key_Down);
        hands::KeyTo(box, Qt::Key_Return);
        EXPECT_TRUE(uitest::WaitFor([&] { return !LabelText(form, "lbltxtInvName").isEmpty(); },
                                    kAnswerMs));
        EXPECT_EQ(LabelText(form, "lblInvestName"), QStringLiteral("Investor Name"));
        EXPECT_NE(LabelText(form, "lbltxtInvName"), QStringLiteral("Investor Name"));
        hands::KeyTo(Form(form)->widget(), Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
    }
}

// A dealer of the Rix market types an investor ID into the server order book and presses
// Enter: the exchange box takes the keyboard and the name of the typed investor shows.
// Changing the ID again empties the name and its caption.
TEST_F(DealersDay, ATypedInvestorAndEnterShowTheNameInTheServerOrderBook) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    const char* form = "frmInvestorOrdBook";
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
    QWidget* box = Control(form, "edtInvestorID");
    hands::TypeInto(box, QStringLiteral("INV0003"));
    hands::Key(Qt::Key_Return);
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return QApplication::focusWidget() == Control(form, "cmbExchange"); }, kAnswerMs));
    const QString name = vb::Trim(mdlLineReader::GetInvestorName(QStringLiteral("INV0003")));
    ASSERT_FALSE(name.isEmpty()) << "the demo master names INV0003";
    EXPECT_EQ(LabelText(form, "lbltxtInvName"), name);
    EXPECT_EQ(LabelText(form, "lblInvestName"), QStringLiteral("Investor Name"));
    EXPECT_EQ(Text(form, "edtInvestorID"), QStringLiteral("INV0003"));
    // A changed ID takes the name and its caption away together.
    hands::Click(box);
    hands::Key(Qt::Key_End);
    hands::Key(Qt::Key_Backspace);
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return Text(form, "edtInvestorID") == QLatin1String("INV000"); }, kAnswerMs));
    EXPECT_EQ(LabelText(form, "lbltxtInvName"), QString());
    EXPECT_EQ(LabelText(form, "lblInvestName"), QString());
    hands::KeyTo(Form(form)->widget(), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
    ExpectMenusUsable();
}

// A query greys the book's close box while it runs and gives it back at its end; the book, the
// single one and then the split view, keeps the size it opened with, then and at its next opening.
TEST_F(DealersDay, TheServerOrderBooksKeepTheirWidthAfterAQuery) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    // Scaled to a small screen, the book opens as narrow as its filter panel allows.
    forms::SetScreenSizeOverride(QSize(800, 600));
    const auto screenBack = qScopeGuard([] { forms::SetScreenSizeOverride(std::nullopt); });
    for (const char* form : {"frmInvestorOrdBook", "frmInvestorOrdBook_Split"}) {
        SCOPED_TRACE(form);
        if (QLatin1String(form).endsWith(QLatin1String("_Split"))) {
            ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
        }
        AwayFromTheWatch();
        hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
        const QRect opened = Form(form)->container()->geometry();
        hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0003"));
        hands::Key(Qt::Key_Return);
        auto* exchange = Control<QComboBox>(form, "cmbExchange");
        ASSERT_TRUE(
            uitest::WaitFor([&] { return QApplication::focusWidget() == exchange; }, kAnswerMs));
        auto* refresh = Control<QPushButton>(form, "cmdrefresh");
        hands::Click(refresh);
        ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
        // His orders of the day: the split view's buy grid holds his buys.
        auto* rows = Control<grid::DataGrid>(form, "grdThis");
        ASSERT_TRUE(uitest::WaitFor([&] { return rows->rowCount() > 0; }, kAnswerMs))
            << "his orders on " << exchange->currentText().toStdString();
        uitest::ProcessEventsFor(200);
        EXPECT_EQ(Form(form)->container()->geometry(), opened) << "after the query";
        hands::KeyTo(Form(form)->widget(), Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
        hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
        EXPECT_EQ(Form(form)->container()->geometry().size(), opened.size()) << "opened again";
        hands::KeyTo(Form(form)->widget(), Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
    }
}

TEST_F(DealersDay, TheInvestorTradeBooksTShowsThatInvestorsTotals) {
    // A buy of the day for INV0001 that trades at once.
    ASSERT_NO_FATAL_FAILURE(BuyThatTrades(4));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInvestorTradeBook"))));
    const char* form = nullptr;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            form = Showing("frmInvestorTradeBook_Split") ? "frmInvestorTradeBook_Split"
                   : Showing("frmInvestorTradeBook")     ? "frmInvestorTradeBook"
                                                         : nullptr;
            return form != nullptr;
        },
        kAnswerMs));
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0001"));
    auto* refresh = Control<QPushButton>(form, "cmdrefresh");
    hands::Click(refresh);
    ASSERT_TRUE(road_.sim().WaitRequests("TRDQRYRQ", 1, kAnswerMs));
    std::vector<grid::DataGrid*> grids;
    for (const char* name : {"grdThis", "grdThis1"}) {
        if (auto* g = Control<grid::DataGrid>(form, name); g != nullptr && g->isVisible()) {
            grids.push_back(g);
        }
    }
    const auto bought = [&] {
        int64_t qty = 0;
        for (grid::DataGrid* g : grids) {
            for (int r = 0; r < g->table().recordCount(); ++r) {
                if (g->valueAt(r, QStringLiteral("B/S")).toString().trimmed() ==
                    QLatin1String("BUY")) {
                    qty += g->valueAt(r, QStringLiteral("Exec.Qty")).toLongLong();
                }
            }
        }
        return qty;
    };
    ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled() && bought() > 0; }, kAnswerMs))
        << Rows(form, "grdThis").mid(0, 4).join('\n').toStdString();

    // T on a row the dealer clicked.
    QTableView* view = grids.front()->view();
    ASSERT_TRUE(
        hands::ClickItem(view, view->model()->index(0, grids.front()->visibleColumns().front())));
    ASSERT_TRUE(uitest::WaitFor([&] { return view->hasFocus(); }, kAnswerMs));
    hands::Key(Qt::Key_T);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmTotal"); }, kAnswerMs));
    // The single view's grid titles them for the investor; the split view as the window does.
    EXPECT_EQ(Form("frmTotal")->Caption(), form == std::string_view("frmInvestorTradeBook")
                                               ? QStringLiteral("Investor Trade Summary")
                                               : QStringLiteral("Trade Summary"));
    // The investor's figures in the label table, not covered by the dealer's segment grid.
    EXPECT_FALSE(Control("frmTotal", "grdThis")->isVisible());
    auto* buys = Control<QLabel>("frmTotal", "lblBQty");
    ASSERT_NE(buys, nullptr);
    EXPECT_TRUE(buys->isVisible());
    EXPECT_EQ(buys->text().remove(u',').toLongLong(), bought());
}

// Show Limits and back keep the keyboard in the margin statement: Escape hides it, and the
// investor typed after opening it again lands in its box.
TEST_F(DealersDay, TheMarginStatementKeepsTheKeyboardThroughShowLimits) {
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarginStatement"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMarginStatement"); }, kAnswerMs));
    forms::FormBase* summary = Form("frmMarginStatement");
    hands::TypeInto(Control("frmMarginStatement", "cmbInvestorID"), QStringLiteral("INV0001"));
    auto* refresh = Control<QPushButton>("frmMarginStatement", "cmdrefresh");
    hands::Click(refresh);
    auto* check = Control<QPushButton>("frmMarginStatement", "cmdCheck");
    ASSERT_TRUE(
        uitest::WaitFor([&] { return refresh->isEnabled() && check->isEnabled(); }, kAnswerMs));
    const auto keyboardInside = [&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && summary->widget()->isAncestorOf(focus);
    };
    for (int clicks = 1; clicks <= 2; ++clicks) {
        SCOPED_TRACE(clicks);
        hands::Click(check);
        uitest::ProcessEventsFor(100);
        EXPECT_TRUE(keyboardInside())
            << "the keyboard is in "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "nothing");
    }
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMarginStatement"); }, kAnswerMs));

    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarginStatement"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMarginStatement"); }, kAnswerMs));
    uitest::ProcessEventsFor(100);
    QTest::keyClicks(hands::Focused(), QStringLiteral("INV0001"));
    EXPECT_EQ(Text("frmMarginStatement", "cmbInvestorID"), QStringLiteral("INV0001"));
    ExpectMenusUsable();
}

// An investor's Margin Summary, closed before his log-off, leaves nothing of his for the
// dealer who logs on next; nor the dealer's for the investor.
TEST_F(DealersDay, TheMarginSummaryClosedBeforeALogOffKeepsNothingForTheNextUser) {
    const auto openAndClose = [&](const QString& typed) {
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarginStatement"))));
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMarginStatement"); }, kAnswerMs));
        if (!typed.isEmpty()) {
            hands::TypeInto(Control("frmMarginStatement", "cmbInvestorID"), typed);
        }
        hands::Key(Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMarginStatement"); }, kAnswerMs));
    };
    ASSERT_NO_FATAL_FAILURE(openAndClose(QStringLiteral("INV0003")));
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("INV0001")));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarginStatement"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMarginStatement"); }, kAnswerMs));
    EXPECT_EQ(Text("frmMarginStatement", "cmbInvestorID"), QStringLiteral("INV0001"));
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmMarginStatement"); }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn());
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarginStatement"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMarginStatement"); }, kAnswerMs));
    EXPECT_EQ(Text("frmMarginStatement", "cmbInvestorID"), QString());
    EXPECT_TRUE(Control("frmMarginStatement", "cmbInvestorID")->isEnabled());
    ExpectMenusUsable();
}

TEST_F(DealersDay, TheMarginWindowsShowTheirStatementsAndClose) {
    // Margin Summary: at the top right of the middle, as far as it fits inside the workspace,
    // its frame as large as the statement.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarginStatement"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMarginStatement"); }, kAnswerMs));
    // Below the docked ticker; no further right than its frame fits the workspace.
    forms::FormBase* summary = Form("frmMarginStatement");
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    EXPECT_NEAR(summary->Top(), forms::Twips::fromPx(room.top()), 30);
    EXPECT_NEAR(
        summary->Left(),
        std::min(9460.0, forms::Twips::fromPx(room.right() + 1 - summary->container()->width())),
        30);
    hands::TypeInto(Control("frmMarginStatement", "cmbInvestorID"), QStringLiteral("INV0001"));
    auto* refresh = Control<QPushButton>("frmMarginStatement", "cmdrefresh");
    hands::Click(refresh);
    ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
    auto* statement = Control("frmMarginStatement", "FGrid1");
    ASSERT_TRUE(uitest::WaitFor([&] { return statement->isVisible() && statement->height() > 40; },
                                kAnswerMs));
    // The frame follows the form, which has grown from its strip to the statement.
    const QWidget* frame = summary->container();
    EXPECT_NE(frame, summary->widget()) << "not a window of the workspace";
    EXPECT_GE(frame->height(), summary->widget()->height());
    EXPECT_GT(summary->widget()->height(), forms::Twips::toPx(1110 + 400))
        << "the window stayed a strip";

    // "Click here to Cash Transfer" opens the cash transfer for the same investor, his name
    // in its Investor Name row, and asks his balances.
    const QString name = Control<QLabel>("frmMarginStatement", "lbltxtInvName")->text();
    ASSERT_FALSE(name.trimmed().isEmpty()) << "the statement shows no investor name";
    auto* lines = Control<grid::FlexGrid>("frmMarginStatement", "FGrid1");
    QModelIndex link;
    for (int r = 0; r < lines->Rows() && !link.isValid(); ++r) {
        for (int c = 0; c < lines->Cols(); ++c) {
            if (lines->TextMatrix(r, c) == QLatin1String("Click here to Cash Transfer")) {
                link = lines->model()->index(r, c);
            }
        }
    }
    ASSERT_TRUE(link.isValid()) << "the statement has no cash transfer link";
    lines->scrollTo(link);
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier,
                      lines->visualRect(link).center());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCashTransfer"); }, kAnswerMs));
    EXPECT_EQ(Text("frmCashTransfer", "cmbInvestorID"), QStringLiteral("INV0001"));
    auto* caption = Control<QLabel>("frmCashTransfer", "lblInvestName");
    auto* shown = Control<QLabel>("frmCashTransfer", "lbltxtInvName");
    EXPECT_TRUE(caption->isVisible() && caption->text() == QLatin1String("Investor Name"));
    EXPECT_TRUE(shown->isVisible()) << "no Investor Name row";
    EXPECT_EQ(shown->text(), name);
    auto* balances = Control("frmCashTransfer", "grdTransfer");
    EXPECT_TRUE(uitest::WaitFor([&] { return balances->isVisible(); }, kAnswerMs));
    // The investor was written by the statement, not typed: the first click in Amount keeps the
    // keyboard there.
    auto* amount = Control("frmCashTransfer", "edtAmount");
    hands::Click(amount);
    uitest::ProcessEventsFor(100);
    EXPECT_EQ(hands::Focused(), amount)
        << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
    QTest::keyClicks(hands::Focused(), QStringLiteral("9"));
    EXPECT_EQ(Text("frmCashTransfer", "edtAmount"), QStringLiteral("9"));
    hands::KeyTo(Control("frmCashTransfer", "cmdrefresh"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmCashTransfer"); }, kAnswerMs));

    // Opened again from the menu, the investor typed and his balances asked with Enter: the
    // first click in Amount keeps the keyboard there too, and no amount is left from before.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniCashTransfer"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmCashTransfer"); }, kAnswerMs));
    EXPECT_EQ(Text("frmCashTransfer", "edtAmount"), QString());
    auto* investor = Control("frmCashTransfer", "cmbInvestorID");
    hands::Click(investor);
    QTest::keyClicks(investor, QStringLiteral("INV0001"));
    hands::KeyTo(investor, Qt::Key_Return);
    hands::KeyTo(hands::Focused(), Qt::Key_Return);
    auto* again = Control<QPushButton>("frmCashTransfer", "cmdrefresh");
    EXPECT_TRUE(
        uitest::WaitFor([&] { return balances->isVisible() && again->isEnabled(); }, kAnswerMs));
    hands::Click(investor);
    hands::Click(amount);
    uitest::ProcessEventsFor(100);
    EXPECT_EQ(hands::Focused(), amount)
        << (hands::Focused() ? hands::Focused()->objectName().toStdString() : "nothing");
    QTest::keyClicks(hands::Focused(), QStringLiteral("7"));
    EXPECT_EQ(Text("frmCashTransfer", "edtAmount"), QStringLiteral("7"));
    hands::KeyTo(Control("frmCashTransfer", "cmdrefresh"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmCashTransfer"); }, kAnswerMs));

    hands::KeyTo(refresh, Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmMarginStatement"); }, kAnswerMs));

    // Equity Margins (Ctrl+F8): the first query of the session shows its rows at once.
    AwayFromTheWatch();
    hands::Key(Qt::Key_F8, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEquityMargins"); }, kAnswerMs));
    hands::TypeInto(Control("frmEquityMargins", "cmbInvestorID"), QStringLiteral("INV0001"));
    auto* equityRefresh = Control<QPushButton>("frmEquityMargins", "cmdrefresh");
    hands::Click(equityRefresh);
    auto* equity = Control<grid::DataGrid>("frmEquityMargins", "grdEqMargin");
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return equityRefresh->isEnabled() && equity->rowCount() > 0; }, kAnswerMs))
        << equity->rowCount() << " rows; Refresh "
        << (equityRefresh->isEnabled() ? "enabled" : "disabled");

    // Equity Derivative Margins: a framed window of the workspace, whole contract names,
    // closed by Escape.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniFNOMargins"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFnoMarginCons"); }, kAnswerMs));
    forms::FormBase* derivative = Form("frmFnoMarginCons");
    EXPECT_NE(derivative->subWindow(), nullptr) << "not a window of the workspace";
    hands::TypeInto(Control("frmFnoMarginCons", "cmbInvestorID"), QStringLiteral("INV0003"));
    auto* fnoRefresh = Control<QPushButton>("frmFnoMarginCons", "cmdrefresh");
    hands::Click(fnoRefresh);
    ASSERT_TRUE(uitest::WaitFor([&] { return fnoRefresh->isEnabled(); }, kAnswerMs));
    auto* contracts = Control<grid::FlexGrid>("frmFnoMarginCons", "grdCarryFwd");
    const QFontMetrics metrics(contracts->font());
    for (int r = 3; r < contracts->Rows(); ++r) {
        const QString contract = contracts->TextMatrix(r, 0);
        if (contract.startsWith(QLatin1String("FUT")) ||
            contract.startsWith(QLatin1String("OPT"))) {
            EXPECT_LE(metrics.horizontalAdvance(contract),
                      forms::Twips::toPx(contracts->ColWidth(0)))
                << contract.toStdString() << " is cut";
        }
    }
    hands::KeyTo(fnoRefresh, Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmFnoMarginCons"); }, kAnswerMs));
    ExpectMenusUsable();
}

}  // namespace dealersday
