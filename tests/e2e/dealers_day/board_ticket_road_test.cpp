// The board ticket of a dealer of the Rix markets: Shift+F2 opens it, and the order he types
// reaches pelksim with its instrument, quantity and price; from the split order book the same
// order is modified in the board ticket.

#include <QAbstractItemView>

#include "DealersDay.h"
#include "core/refdata/MarketDisplayNames.h"
#include "widgets/LookAheadList.h"

namespace {

using namespace dealersday;

class BoardTicket : public DealersDay {
protected:
    // The first instrument of the second Rix market's odd-lot board.
    static const pelk::gen::Instrument& OddLotInstrument() { return BoardInstrument("OD"); }
    // The second Rix market's first instrument on a board ("OD", "AU").
    static const pelk::gen::Instrument& BoardInstrument(std::string_view board) {
        for (const pelk::gen::Instrument& i : Universe().instruments) {
            if (i.segment == pelk::gen::Segment::VeyEquity && i.board == board) {
                return i;
            }
        }
        ADD_FAILURE() << "no instrument on board " << board;
        return Universe().instruments.front();
    }

    // Shift+F2, the instrument, quantity, price and investor typed, Order: the order pelksim
    // received.
    DayOrderRecord PlaceOddLot(const pelk::gen::Instrument& i, int quantity, int32_t price1e4,
                               const QString& board = QStringLiteral("ODDLOT")) {
        // From the message window: the watch the log-on may leave active hands its own row over.
        AwayFromTheWatch();
        hands::Key(Qt::Key_F2, Qt::ShiftModifier);
        EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmEQOddLotOrderEntry"); }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        const char* form = "frmEQOddLotOrderEntry";
        const size_t before = Received().size();
        if (Control<forms::VbComboBox>(form, "cmbBoard")->Text() != board) {
            PickInList(Control<forms::VbComboBox>(form, "cmbBoard"), board);
        }
        hands::TypeInto(Control(form, "edtSymbol"),
                        QString::fromStdString(i.symbol + " (" + i.series + ")"));
        hands::TypeInto(Control(form, "edtQty"), QString::number(quantity));
        hands::TypeInto(Control(form, "edtprice"), Price(price1e4));
        // Typed in small letters, the investor shows in capitals and the list offers him (an
        // investor who holds the Rix firm's markets).
        hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("inv0003"));
        EXPECT_EQ(Text(form, "edtInvestorID"), QStringLiteral("INV0003"));
        EXPECT_TRUE(Control(form, "lstInvID")->isVisible()) << "no investor list";
        hands::Click(Control(form, "cmd_Order"));
        EXPECT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
        const std::vector<DayOrderRecord> now = Received();
        return now.size() > before ? now[before] : DayOrderRecord{};
    }
    // The board order in the Local Order Book with its symbol and market, placed and after the
    // next log-on; no row of a market the dealer does not trade.
    void ExpectInTheBookAlsoAfterTheNextLogOn(const pelk::gen::Instrument& i,
                                              const DayOrderRecord& placed);
    // Modify on the order's row of the split book's BUY grid: the board ticket shows on it.
    void ModifyFromTheSplitBook(const DayOrderRecord& placed) {
        AwayFromTheWatch();
        hands::Key(Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook_Split"); }, kAnswerMs));
        auto* buys = Control<grid::DataGrid>("frmEQOrdBook_Split", "grdThis");
        int row = -1;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                for (int r = 0; r < buys->rowCount(); ++r) {
                    if (buys->valueAt(buys->tableRow(r), QStringLiteral("OrderRefNo"))
                            .toString()
                            .trimmed() == QString::fromStdString(placed.orderNo)) {
                        row = r;
                        return true;
                    }
                }
                return false;
            },
            kAnswerMs))
            << "order " << placed.orderNo << " is not in the split book's BUY grid";
        EXPECT_EQ(buys->valueAt(buys->tableRow(row), QStringLiteral("Board")).toString().trimmed(),
                  QStringLiteral("Oddlot"));
        QTableView* view = buys->view();
        const QModelIndex cell = view->model()->index(row, buys->visibleColumns().front());
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(cell).center());
        // The grid's click handler runs after the release, before the dealer's next click.
        QCoreApplication::processEvents();
        auto* modify = Control<QPushButton>("frmEQOrdBook_Split", "cmdmodify");
        ASSERT_TRUE(uitest::WaitFor([&] { return modify->isEnabled(); }, kAnswerMs));
        hands::Click(modify);
        ASSERT_TRUE(uitest::WaitFor([&] { return Showing("frmEQOddLotOrderEntry"); }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
    }
    // The order's record as pelksim holds it now.
    DayOrderRecord Now(const std::string& orderNo) const {
        for (const DayOrderRecord& r : Received()) {
            if (r.orderNo == orderNo) {
                return r;
            }
        }
        return {};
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
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0003"));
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
    EXPECT_EQ(sent.client, "INV0003");
    EXPECT_FALSE(Told("Invalid instrument"));
}

// The Rix dealer's session as the first of the process.
class FreshBoardTicket : public BoardTicket {
protected:
    void SetUp() override {
        orders_ = pelk::sim::EquityOrdersOf(road_.sim());
        ASSERT_NE(orders_, nullptr);
        for (const DayOrderRecord& r : orders_->OrdersOfDay()) {
            generated_.insert(r.orderNo);
        }
        road_.Start();
        LogOn(QStringLiteral("RIXDLR01"));
    }
};

// The dealer's road in a fresh start: the first letter typed lists the board's instruments,
// Enter takes the row and the order goes out with its instrument. A symbol typed without its
// group, or one the board does not list, is refused at the ticket and nothing is sent.
TEST_F(FreshBoardTicket, TheOddLotTicketsListGivesTheOrderItsInstrument) {
    const pelk::gen::Instrument& i = OddLotInstrument();
    AwayFromTheWatch();
    hands::Key(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOddLotOrderEntry"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const char* form = "frmEQOddLotOrderEntry";
    ASSERT_EQ(Control<forms::VbComboBox>(form, "cmbBoard")->Text(), QLatin1String("ODDLOT"));
    auto* box = Control<QLineEdit>(form, "edtSymbol");
    auto* list = Control<widgets::LookAheadList>(form, "lstDisp");
    hands::TypeInto(box, QString::fromStdString(i.symbol.substr(0, 2)));
    ASSERT_TRUE(list->isVisible()) << "no symbol list for " << i.symbol.substr(0, 2);
    const QString row = QString::fromStdString(i.symbol + " (" + i.series + ")");
    EXPECT_EQ(list->ItemText(list->SelectedItem()).trimmed(), row);
    hands::KeyTo(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), row);
    EXPECT_EQ(hands::Focused(), Control(form, "edtQty"));
    hands::TypeInto(Control(form, "edtQty"), QStringLiteral("7"));
    hands::TypeInto(Control(form, "edtprice"), Price(i.basePrice1e4 - 4 * i.tickSize1e4));
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0003"));
    const size_t before = Received().size();
    hands::Click(Control(form, "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    const DayOrderRecord sent = Received()[before];
    ASSERT_NE(sent.instrument, nullptr) << "token " << sent.unique;
    EXPECT_EQ(sent.instrument->token, i.token);
    EXPECT_FALSE(Told("Invalid instrument"));

    // An instrument of the market's normal board only is no odd-lot instrument.
    const pelk::gen::Instrument* only = nullptr;
    for (const pelk::gen::Instrument& n : Universe().instruments) {
        if (only == nullptr && n.segment == pelk::gen::Segment::VeyEquity && n.board == "NR" &&
            n.symbol != i.symbol) {
            only = &n;
        }
    }
    ASSERT_NE(only, nullptr);
    const pelk::gen::Instrument& normal = *only;
    // The first order's own request is counted after its order is kept: counted first.
    ASSERT_TRUE(road_.sim().WaitRequests("PMORADRQ", 1, kAnswerMs));
    const size_t requests = road_.sim().RequestCount("PMORADRQ");
    for (const std::string& typed : {normal.symbol, normal.symbol + " (" + normal.series + ")"}) {
        SCOPED_TRACE(typed);
        hands::TypeInto(box, QString::fromStdString(typed));
        hands::TypeInto(Control(form, "edtQty"), QStringLiteral("7"));
        hands::TypeInto(Control(form, "edtprice"), Price(normal.basePrice1e4));
        hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0003"));
        const size_t told = prompt_.messageTexts().size();
        hands::Click(Control(form, "cmd_Order"));
        const QStringList texts = prompt_.messageTexts().mid(static_cast<qsizetype>(told));
        EXPECT_TRUE(texts.contains(
            typed.find('(') == std::string::npos
                ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed within ( )")
                : QStringLiteral("Invalid Symbol.")))
            << texts.join('|').toStdString();
    }
    uitest::ProcessEventsFor(200);
    EXPECT_EQ(road_.sim().RequestCount("PMORADRQ"), requests) << "a refused symbol was sent";
    hands::KeyTo(Control(form, "edtQty"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
}

// Modify on the order in the split book's BUY grid opens the board ticket on it: the
// instrument and investor locked, the pending quantity in its box. Unchanged it is refused;
// Up in the price box steps a tick up, and the modification reaches pelksim at that price.
// The ticket then starts clean and the menus work.
TEST_F(BoardTicket, TheSplitBooksModifyOpensTheBoardTicketOnTheOrderAndSendsItsChange) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    const pelk::gen::Instrument& i = OddLotInstrument();
    const int32_t price = i.basePrice1e4 - 4 * i.tickSize1e4;
    const DayOrderRecord placed = PlaceOddLot(i, 7, price);
    ASSERT_FALSE(placed.orderNo.empty());
    const char* form = "frmEQOddLotOrderEntry";
    hands::KeyTo(Control(form, "edtQty"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));

    ASSERT_NO_FATAL_FAILURE(ModifyFromTheSplitBook(placed));
    auto* modify = Control<QPushButton>("frmEQOrdBook_Split", "cmdmodify");
    EXPECT_FALSE(Showing("frmEQOrderEntry"));
    EXPECT_EQ(Control<forms::VbComboBox>(form, "cmbBoard")->Text(), QLatin1String("ODDLOT"));
    EXPECT_EQ(Text(form, "edtSymbol"), QString::fromStdString(i.symbol + " (" + i.series + ")"));
    EXPECT_FALSE(Control(form, "edtSymbol")->isEnabled());
    EXPECT_FALSE(Control(form, "edtInvestorID")->isEnabled());
    EXPECT_EQ(Text(form, "edtInvestorID"), QStringLiteral("INV0003"));
    EXPECT_EQ(Text(form, "edtQty"), QStringLiteral("7"));
    ASSERT_TRUE(Control(form, "edtprice")->isEnabled());
    EXPECT_FALSE(modify->isEnabled());

    // Nothing changed: refused, nothing sent, still a modification.
    hands::Click(Control(form, "cmd_Order"));
    EXPECT_TRUE(uitest::WaitFor([&] { return Told("Order Details Not Modified"); }, kAnswerMs));
    EXPECT_EQ(Now(placed.orderNo).price, price);
    EXPECT_FALSE(Control(form, "edtSymbol")->isEnabled());

    // Up in the price box: a tick up, to the tick's next multiple. The tick is that of the
    // symbol's first row in the market's master, whatever board the order is on.
    int32_t tick = 0;
    for (const pelk::gen::Instrument& row : Universe().instruments) {
        if (tick == 0 && row.segment == i.segment && row.symbol == i.symbol) {
            tick = row.tickSize1e4;
        }
    }
    ASSERT_GT(tick, 0);
    const int32_t raised = (price + tick + tick - 1) / tick * tick;
    hands::KeyTo(Control(form, "edtprice"), Qt::Key_Up);
    EXPECT_EQ(Text(form, "edtprice"), Price(raised)) << "tick " << tick;
    hands::Click(Control(form, "cmd_Order"));
    EXPECT_TRUE(uitest::WaitFor([&] { return Now(placed.orderNo).price == raised; }, kAnswerMs))
        << "pelksim holds " << Now(placed.orderNo).price << "; told "
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(Now(placed.orderNo).quantity, 7);
    // The ticket is a fresh order's again.
    EXPECT_TRUE(
        uitest::WaitFor([&] { return Control(form, "edtSymbol")->isEnabled(); }, kAnswerMs));
    EXPECT_TRUE(Text(form, "edtSymbol").isEmpty());
    EXPECT_TRUE(Control(form, "edtInvestorID")->isEnabled());
    ExpectMenusUsable();
}

// A modify left open in the board ticket at log-off is left with the session: the next session's
// Shift+F2 finds the ticket as at its first opening, and its order goes out as a new one.
TEST_F(BoardTicket, AModifyLeftOpenAtLogOffLeavesTheNextSessionsBoardTicketWhole) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ASSERT_NO_FATAL_FAILURE(SwitchSplitBookOn());
    const pelk::gen::Instrument& i = OddLotInstrument();
    const int32_t price = i.basePrice1e4 - 4 * i.tickSize1e4;
    const DayOrderRecord placed = PlaceOddLot(i, 7, price);
    ASSERT_FALSE(placed.orderNo.empty());
    const char* form = "frmEQOddLotOrderEntry";
    hands::KeyTo(Control(form, "edtQty"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(ModifyFromTheSplitBook(placed));
    ASSERT_FALSE(Control(form, "edtSymbol")->isEnabled()) << "no modify state";

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    // From a watch row first, which fills the ticket without the opening's own reset.
    ClickWatchRow(1);
    hands::Key(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    for (const char* box : {"cmbBoard", "edtSymbol", "edtQty", "edtprice", "edtInvestorID"}) {
        EXPECT_TRUE(Control(form, box)->isEnabled()) << box << " is grey from the watch";
    }
    EXPECT_TRUE(Text(form, "edtInvestorID").isEmpty());
    hands::KeyTo(Control(form, "edtQty"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));

    AwayFromTheWatch();
    hands::Key(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    for (const char* box : {"cmbBoard", "edtSymbol", "edtQty", "edtprice", "edtInvestorID"}) {
        EXPECT_TRUE(Control(form, box)->isEnabled()) << box << " is grey";
    }
    for (const char* box : {"edtSymbol", "edtQty", "edtprice", "edtInvestorID"}) {
        EXPECT_TRUE(Text(form, box).isEmpty()) << box << " holds " << Text(form, box).toStdString();
    }
    EXPECT_EQ(Text(form, "cmd_Order"), QStringLiteral("Buy &Order"));

    const size_t before = Received().size();
    const size_t modifies = road_.sim().RequestCount("PMORMORQ");
    hands::TypeInto(Control(form, "edtSymbol"),
                    QString::fromStdString(i.symbol + " (" + i.series + ")"));
    hands::TypeInto(Control(form, "edtQty"), QStringLiteral("3"));
    hands::TypeInto(Control(form, "edtprice"), Price(price));
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0003"));
    hands::Click(Control(form, "cmd_Order"));
    EXPECT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(road_.sim().RequestCount("PMORMORQ"), modifies) << "sent as a modify";
    EXPECT_EQ(Now(placed.orderNo).quantity, 7);
    ExpectMenusUsable();
}

// The odd-lot order in the server order book shows its board, and Modify there opens the board
// ticket on it, whose change reaches pelksim as a board order's modification.
TEST_F(BoardTicket, TheServerBooksModifyOfAnOddLotOrderGoesThroughTheBoardTicket) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const pelk::gen::Instrument& i = OddLotInstrument();
    const int32_t price = i.basePrice1e4 - 4 * i.tickSize1e4;
    const DayOrderRecord placed = PlaceOddLot(i, 7, price);
    ASSERT_FALSE(placed.orderNo.empty());
    const char* ticket = "frmEQOddLotOrderEntry";
    hands::KeyTo(Control(ticket, "edtQty"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(ticket); }, kAnswerMs));

    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    const char* form = "frmInvestorOrdBook";
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0003"));
    PickInList(Control<forms::VbComboBox>(form, "cmbExchange"),
               refdata::MarketDisplayNames().RixSecond);
    auto* refresh = Control<QPushButton>(form, "cmdrefresh");
    hands::Click(refresh);
    auto* grid = Control<grid::DataGrid>(form, "grdThis");
    int record = -1;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (int r = 0; r < grid->table().recordCount(); ++r) {
                if (grid->valueAt(r, QStringLiteral("OrderRefNo")).toString().trimmed() ==
                    QString::fromStdString(placed.orderNo)) {
                    record = r;
                }
            }
            return refresh->isEnabled() && record >= 0;
        },
        kAnswerMs))
        << "order " << placed.orderNo << " is not in the server order book";
    EXPECT_EQ(grid->valueAt(record, QStringLiteral("Board")).toString().trimmed(),
              QStringLiteral("Oddlot"));
    const int row = grid->viewRow(record);
    ASSERT_GE(row, 0);
    QTableView* view = grid->view();
    const QModelIndex cell = view->model()->index(row, grid->visibleColumns().front());
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(cell).center());
    auto* modify = Control<QPushButton>(form, "CmdModify");
    ASSERT_TRUE(uitest::WaitFor([&] { return modify->isEnabled(); }, kAnswerMs))
        << "Modify stayed disabled";
    hands::Click(modify);
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(ticket); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_FALSE(Showing("frmEQOrderEntry"));
    EXPECT_EQ(Control<forms::VbComboBox>(ticket, "cmbBoard")->Text(), QLatin1String("ODDLOT"));
    EXPECT_FALSE(Control(ticket, "cmbBoard")->isEnabled());
    EXPECT_EQ(Text(ticket, "edtQty"), QStringLiteral("7"));
    EXPECT_EQ(Text(ticket, "edtInvestorID"), QStringLiteral("INV0003"));

    const size_t ordinary = road_.sim().RequestCount("EQORMORQ");
    const size_t asked = road_.sim().RequestCount("PMORMORQ");
    hands::TypeInto(Control(ticket, "edtQty"), QStringLiteral("9"));
    hands::Click(Control(ticket, "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("PMORMORQ", asked + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor([&] { return Now(placed.orderNo).quantity == 9; }, kAnswerMs))
        << "pelksim holds " << Now(placed.orderNo).quantity << "; told "
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(road_.sim().RequestCount("EQORMORQ"), ordinary);
    EXPECT_EQ(Now(placed.orderNo).price, price);
    EXPECT_TRUE(
        uitest::WaitFor([&] { return Control(ticket, "edtSymbol")->isEnabled(); }, kAnswerMs));
    ExpectMenusUsable();
}

// The Rix dealer's odd-lot order from Shift+F2 is in his local order book on its board, and
// after a log-on again the download brings it back there; the book holds no row of a market
// he does not trade.
TEST_F(BoardTicket, TheOddLotOrderIsInTheLocalOrderBookAlsoAfterTheNextLogOn) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const pelk::gen::Instrument& i = OddLotInstrument();
    const DayOrderRecord placed = PlaceOddLot(i, 7, i.basePrice1e4 - 4 * i.tickSize1e4);
    ASSERT_FALSE(placed.orderNo.empty());
    ExpectInTheBookAlsoAfterTheNextLogOn(i, placed);
}

// The same for an auction-board order.
TEST_F(BoardTicket, TheAuctionOrderIsInTheLocalOrderBookAlsoAfterTheNextLogOn) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const pelk::gen::Instrument& i = BoardInstrument("AU");
    const DayOrderRecord placed = PlaceOddLot(i, 10, i.basePrice1e4, QStringLiteral("AUCTION"));
    ASSERT_FALSE(placed.orderNo.empty()) << prompt_.messageTexts().join('|').toStdString();
    ExpectInTheBookAlsoAfterTheNextLogOn(i, placed);
}

// The auction ticket is one strip high, yet its symbol and investor lists open whole over it in
// the main window: Enter in the symbol box takes the row the typing found, Down goes into the
// list, Escape or a double click there takes a row and the keyboard waits in the quantity; the
// investor list is walked with Down and taken with Enter.
TEST_F(BoardTicket, TheAuctionTicketsListsOpenWholeOverTheStripAndPick) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const pelk::gen::Instrument& i = BoardInstrument("AU");
    AwayFromTheWatch();
    hands::Key(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOddLotOrderEntry"); }, kAnswerMs));
    const char* form = "frmEQOddLotOrderEntry";
    PickInList(Control<forms::VbComboBox>(form, "cmbBoard"), QStringLiteral("AUCTION"));
    auto* box = Control<QLineEdit>(form, "edtSymbol");
    auto* qty = Control<QWidget>(form, "edtQty");
    const QString prefix = QString::fromStdString(i.symbol.substr(0, 2));
    const QWidget* ticket = Form(form)->container();
    const auto expectWhole = [&](const char* name, int least) {
        SCOPED_TRACE(name);
        auto* list = Control<widgets::LookAheadList>(form, name);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        const int rows = std::min(list->ListCount(), least);
        ASSERT_GT(rows, 0);
        // Nothing of it is cut: not by the ticket, nor by the main window.
        EXPECT_EQ(list->visibleRegion().boundingRect(), list->rect());
        EXPECT_GE(list->viewport()->height(), rows * list->sizeHintForRow(0));
        const QWidget* main = box->window();
        const QRect at(list->mapTo(main, QPoint(0, 0)), list->size());
        EXPECT_TRUE(main->rect().contains(at));
        const QRect strip(ticket->mapTo(main, QPoint(0, 0)), ticket->size());
        EXPECT_FALSE(strip.contains(at)) << "the list fits the strip it was to leave";
    };

    hands::TypeInto(box, prefix);
    ASSERT_NO_FATAL_FAILURE(expectWhole("lstDisp", 8));
    auto* list = Control<widgets::LookAheadList>(form, "lstDisp");
    const QString found = list->ItemText(list->SelectedItem()).trimmed();
    EXPECT_TRUE(found.startsWith(prefix)) << found.toStdString();
    hands::KeyTo(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), found);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(hands::Focused(), qty);

    // Down enters the list; Escape there takes its row all the same.
    hands::TypeInto(box, prefix);
    ASSERT_TRUE(list->isVisible());
    hands::KeyTo(box, Qt::Key_Down);
    EXPECT_EQ(hands::Focused(), list);
    hands::Key(Qt::Key_Escape);
    EXPECT_EQ(box->text(), found);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(hands::Focused(), qty);

    // A double click on an entry takes it.
    hands::TypeInto(box, prefix.left(1));
    ASSERT_TRUE(list->isVisible());
    const int last = list->ListCount();
    const QString clicked = list->ItemText(last).trimmed();
    const QRect entry = list->visualRect(list->model()->index(last - 1, 0));
    ASSERT_TRUE(list->viewport()->rect().contains(entry.center()));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry.center());
    uitest::ProcessEventsFor(50);
    EXPECT_EQ(box->text(), clicked);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(hands::Focused(), qty);

    // The investor list: Down enters it, the next Down walks it, Enter takes the row.
    auto* investor = Control<QLineEdit>(form, "edtInvestorID");
    hands::TypeInto(investor, QStringLiteral("INV"));
    ASSERT_NO_FATAL_FAILURE(expectWhole("lstInvID", 8));
    auto* investors = Control<widgets::LookAheadList>(form, "lstInvID");
    ASSERT_GT(investors->ListCount(), 1);
    investors->Select(1);
    hands::KeyTo(investor, Qt::Key_Down);
    EXPECT_EQ(hands::Focused(), investors);
    hands::Key(Qt::Key_Down);
    EXPECT_EQ(investors->SelectedItem(), 2);
    const QString second = investors->ItemText(2).trimmed();
    hands::Key(Qt::Key_Return);
    EXPECT_EQ(investor->text().trimmed(), second);
    EXPECT_FALSE(investors->isVisible());
    EXPECT_NE(hands::Focused(), investors);
    hands::KeyTo(qty, Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
    ExpectMenusUsable();
}

// A pick from the list with the mouse, then a click into the price: the keyboard is where the
// dealer clicked and the price typed stays a price; the quantity typed before is emptied, never
// taken up into a number nobody typed. The order then goes out with the quantity typed again.
TEST_F(BoardTicket, AListPickByMouseLeavesTheKeyboardWhereTheDealerClicks) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const pelk::gen::Instrument& i = OddLotInstrument();
    AwayFromTheWatch();
    hands::Key(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOddLotOrderEntry"); }, kAnswerMs));
    const char* form = "frmEQOddLotOrderEntry";
    ASSERT_EQ(Control<forms::VbComboBox>(form, "cmbBoard")->Text(), QLatin1String("ODDLOT"));
    auto* qty = Control<QLineEdit>(form, "edtQty");
    auto* price = Control<QLineEdit>(form, "edtprice");
    hands::TypeInto(qty, QStringLiteral("7"));
    hands::TypeInto(Control(form, "edtSymbol"), QString::fromStdString(i.symbol.substr(0, 3)));
    auto* list = Control<widgets::LookAheadList>(form, "lstDisp");
    ASSERT_TRUE(list->isVisible());
    const QString row = QString::fromStdString(i.symbol + " (" + i.series + ")");
    int at = 0;
    for (int r = 1; r <= list->ListCount() && at == 0; ++r) {
        at = list->ItemText(r).trimmed() == row ? r : 0;
    }
    ASSERT_GT(at, 0) << row.toStdString() << " is not in the list";
    ASSERT_TRUE(hands::ClickItem(list, list->model()->index(at - 1, 0)));
    hands::Click(price);
    EXPECT_EQ(Text(form, "edtSymbol"), row);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(hands::Focused(), price);
    const QString typed = Price(i.basePrice1e4 - 4 * i.tickSize1e4);
    for (const QChar c : typed) {
        QTest::keyClick(hands::Focused(), c.toLatin1());
    }
    EXPECT_EQ(price->text(), typed);
    EXPECT_TRUE(qty->text().isEmpty()) << qty->text().toStdString();

    hands::TypeInto(qty, QStringLiteral("7"));
    hands::TypeInto(Control(form, "edtInvestorID"), QStringLiteral("INV0003"));
    const size_t before = Received().size();
    hands::Click(Control(form, "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    const DayOrderRecord sent = Received()[before];
    EXPECT_EQ(sent.quantity, 7);
    EXPECT_EQ(sent.price, i.basePrice1e4 - 4 * i.tickSize1e4);
    hands::KeyTo(qty, Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
}

// An investor picked from the list with the mouse, then a click into the quantity: the box shows
// the investor picked, not the letters typed, and the order pelksim holds is his.
TEST_F(BoardTicket, AnInvestorPickedByMouseIsTheOneTheOrderGoesOutFor) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const pelk::gen::Instrument& i = OddLotInstrument();
    AwayFromTheWatch();
    hands::Key(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOddLotOrderEntry"); }, kAnswerMs));
    const char* form = "frmEQOddLotOrderEntry";
    ASSERT_EQ(Control<forms::VbComboBox>(form, "cmbBoard")->Text(), QLatin1String("ODDLOT"));
    hands::TypeInto(Control(form, "edtSymbol"),
                    QString::fromStdString(i.symbol + " (" + i.series + ")"));
    hands::TypeInto(Control(form, "edtprice"), Price(i.basePrice1e4 - 4 * i.tickSize1e4));
    auto* box = Control<QLineEdit>(form, "edtInvestorID");
    hands::TypeInto(box, QStringLiteral("INV000"));
    auto* list = Control<widgets::LookAheadList>(form, "lstInvID");
    ASSERT_TRUE(list->isVisible()) << "no investor list";
    int at = 0;
    for (int r = 1; r <= list->ListCount() && at == 0; ++r) {
        at = list->ItemText(r).trimmed() == QLatin1String("INV0003") ? r : 0;
    }
    ASSERT_GT(at, 0) << "INV0003 is not in the list";
    ASSERT_NE(list->SelectedItem(), at) << "the typed letters already select INV0003";
    ASSERT_TRUE(hands::ClickItem(list, list->model()->index(at - 1, 0)));
    auto* qty = Control<QLineEdit>(form, "edtQty");
    hands::Click(qty);
    EXPECT_EQ(hands::Focused(), qty);
    EXPECT_FALSE(list->isVisible());
    const QString shown = box->text();
    EXPECT_EQ(shown, QLatin1String("INV0003"));
    for (const char c : std::string_view("7")) {
        QTest::keyClick(hands::Focused(), c);
    }
    EXPECT_EQ(qty->text(), QLatin1String("7"));

    const size_t before = Received().size();
    hands::Click(Control(form, "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(QString::fromStdString(Received()[before].client), shown);
    EXPECT_FALSE(Told("Invalid investor code"));
    hands::KeyTo(qty, Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
}

void BoardTicket::ExpectInTheBookAlsoAfterTheNextLogOn(const pelk::gen::Instrument& i,
                                                       const DayOrderRecord& placed) {
    const char* form = "frmEQOddLotOrderEntry";
    hands::KeyTo(Control(form, "edtQty"), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs));
    for (const char* when : {"placed", "after the next log-on"}) {
        SCOPED_TRACE(when);
        ASSERT_NO_FATAL_FAILURE(OpenBookAt(placed));
        const QStringList rows = Rows("frmEQOrdBook", "grdThis");
        const char* number = placed.exchangeOrderNo.c_str();
        EXPECT_EQ(Column(rows, "Symbol", "ExchRefNo.", number),
                  QStringList{QString::fromStdString(i.symbol)});
        EXPECT_EQ(Column(rows, "Exch.", "ExchRefNo.", number),
                  QStringList{refdata::MarketDisplayNames().RixSecond});
        // Only the markets of his log-on, each row with its symbol.
        for (const QString& exchange : Column(rows, "Exch.")) {
            EXPECT_TRUE(exchange.isEmpty() || exchange == QLatin1String("BSE") ||
                        exchange == refdata::MarketDisplayNames().RixFirst ||
                        exchange == refdata::MarketDisplayNames().RixSecond)
                << exchange.toStdString();
        }
        EXPECT_FALSE(Column(rows, "Symbol").contains(QString())) << "a row without its symbol";
        if (std::string_view(when) == "placed") {
            ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
        }
    }
    ExpectMenusUsable();
}

}  // namespace
