// A dealer's day through the running program: pelksim in the process with the demo's day, the
// main window with every library the start-up loads, the log-on through the log-on window's
// fields, and from there only keys, menu items, toolbar buttons and mouse clicks, as a dealer
// works. Each step checks what pelksim received and what the windows show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/simulator.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "testsupport/WorkstationRoad.h"
#include "watch/frmMW.h"
#include "widgets/grid/DataGrid.h"

namespace {

using pelk::sim::DayOrderRecord;
namespace hands = uitest::hands;

constexpr int kAnswerMs = 10000;

forms::FormBase* Form(const char* name) {
    return forms::FormRegistry::FindByName(QString::fromLatin1(name));
}
bool Showing(const char* name) {
    const forms::FormBase* f = Form(name);
    return f != nullptr && f->Visible();
}
template <typename W = QWidget>
W* Control(const char* form, const char* name) {
    forms::FormBase* f = Form(form);
    return f == nullptr ? nullptr : f->widget()->findChild<W*>(QString::fromLatin1(name));
}
QString Text(const char* form, const char* name) {
    if (auto* edit = Control<QLineEdit>(form, name)) {
        return edit->text();
    }
    if (auto* button = Control<QAbstractButton>(form, name)) {
        return button->text();
    }
    return {};
}
// The rows of a book grid as it shows them, one line per row, captions first.
QStringList Rows(const char* form, const char* grid) {
    auto* g = Control<grid::DataGrid>(form, grid);
    return g == nullptr ? QStringList() : g->exportText().split(QLatin1Char('\n'));
}
bool RowWith(const QStringList& rows, const QString& text) {
    return std::any_of(rows.begin(), rows.end(), [&](const QString& r) { return r.contains(text); });
}

class DealersDay : public ::testing::Test {
protected:
    void SetUp() override {
        orders_ = pelk::sim::EquityOrdersOf(road_.sim());
        ASSERT_NE(orders_, nullptr);
        generated_ = orders_->OrdersOfDay().size();
        road_.Start();
        LogOn();
    }

    void LogOn() {
        std::string why;
        ASSERT_TRUE(road_.LogOn(&why)) << why;
        // The window manager's part: the main window is the active one.
        road_.Main().activateWindow();
        QApplication::setActiveWindow(&road_.Main());
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMW"); }, kAnswerMs));
    }

    frmMW& Watch() { return *dynamic_cast<frmMW*>(Form("frmMW")); }
    // A click on the watch's row (1 the first), as the dealer picks an instrument.
    void ClickWatchRow(int row) {
        auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
        ASSERT_NE(view, nullptr);
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        ASSERT_EQ(Watch().grdMW().Row(), row);
    }
    QString WatchField(const char* field) {
        return Watch().grdMW().GetFieldbyName(QString::fromLatin1(field)).trimmed();
    }
    // The demo instrument of a watch row.
    static const pelk::gen::Instrument& Instrument(const QString& symbol) {
        static const pelk::gen::Universe universe = pelk::gen::BuildUniverse(pelk::gen::Options{});
        for (const pelk::gen::Instrument& i : universe.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity && QString::fromStdString(i.symbol) == symbol) {
                return i;
            }
        }
        ADD_FAILURE() << "no demo instrument " << symbol.toStdString();
        return universe.instruments.front();
    }
    // Prices a tick apart as the ticket takes them: below the best bid (it rests) and at the
    // best offer (it trades).
    static QString Price(int32_t price1e4) {
        return QString::number(price1e4 / 10000.0, 'f', 2);
    }

    // The orders of this session pelksim received, in arrival order.
    std::vector<DayOrderRecord> Received() const {
        std::vector<DayOrderRecord> all = orders_->OrdersOfDay();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(generated_));
        return all;
    }
    bool ReceivedCount(size_t n) {
        return uitest::WaitFor([&] { return Received().size() >= n; }, kAnswerMs);
    }

    // F2 (buy) or F3 (sell) on the watch row: the ticket opens with the row's instrument.
    void OpenTicketFromWatch(int row, bool buy) {
        ClickWatchRow(row);
        hands::Key(buy ? Qt::Key_F2 : Qt::Key_F3);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    }
    // Quantity, price and investor typed into the open ticket, then its order button clicked.
    void SendFromTicket(int quantity, const QString& price) {
        hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QString::number(quantity));
        hands::TypeInto(Control("frmEQOrderEntry", "edtprice"), price);
        hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QStringLiteral("INV0001"));
        auto* order = Control<QPushButton>("frmEQOrderEntry", "cmd_Order");
        ASSERT_TRUE(order->isEnabled()) << "the order button is disabled";
        hands::Click(order);
    }
    // A resting buy of the watch row's instrument, placed from the ticket; its record at pelksim.
    DayOrderRecord PlaceRestingBuy(int row, int quantity) {
        OpenTicketFromWatch(row, true);
        const pelk::gen::Instrument& i = Instrument(WatchField("Symbol"));
        const size_t before = Received().size();
        SendFromTicket(quantity, Price(i.basePrice1e4 - 4 * i.tickSize1e4));
        EXPECT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
        hands::Key(Qt::Key_Escape);
        const std::vector<DayOrderRecord> now = Received();
        return now.size() > before ? now[before] : DayOrderRecord{};
    }

    // The dealer's order book (Ctrl+B) with the order's row focused by a click.
    void OpenBookAt(const std::string& orderNo) {
        hands::Key(Qt::Key_B, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
        auto* grid = Control<grid::DataGrid>("frmEQOrdBook", "grdThis");
        ASSERT_NE(grid, nullptr);
        const QString number = QString::fromStdString(orderNo);
        int row = -1;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                for (int r = 0; r < grid->rowCount() && row < 0; ++r) {
                    const int t = grid->tableRow(r);
                    for (int c = 0; c < grid->columnCount(); ++c) {
                        if (grid->displayText(t, c).trimmed() == number) {
                            row = r;
                        }
                    }
                }
                return row >= 0;
            },
            kAnswerMs))
            << "order " << orderNo << " not in the book:\n"
            << Rows("frmEQOrdBook", "grdThis").join('\n').toStdString();
        QTableView* view = grid->view();
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    void ClickBookButton(const char* name) {
        auto* button = Control<QPushButton>("frmEQOrdBook", name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << name << " is disabled";
        hands::Click(button);
    }

    // Every menu of the menu bar and the toolbar take the mouse.
    void ExpectMenusUsable() {
        frmMainRix& main = road_.Main();
        for (const char* menu : {"mnuMarkets", "mnuTrading", "mnuStatements", "miView"}) {
            EXPECT_TRUE(main.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled()) << menu;
        }
        EXPECT_TRUE(main.findChild<QWidget*>(QStringLiteral("MenuTB"))->isEnabled());
    }

    void LogOffAndOn() {
        prompt_.answerMessage(prompt::vbYes);
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); },
            kAnswerMs));
        hands::Key(Qt::Key_F8);
        LogOn();
    }

    uitest::WorkstationRoad road_;
    uitest::ScriptedPrompt prompt_;
    std::shared_ptr<pelk::sim::EquityOrders> orders_;
    size_t generated_ = 0;
};

TEST_F(DealersDay, F2AndF3OnAWatchRowOpenTheTicketWithThatSymbol) {
    for (const auto& [key, caption] : {std::pair{Qt::Key_F2, "BUY"}, std::pair{Qt::Key_F3, "SELL"}}) {
        ClickWatchRow(2);
        const QString symbol = WatchField("Symbol");
        ASSERT_FALSE(symbol.isEmpty());
        hands::Key(key);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
        EXPECT_TRUE(Text("frmEQOrderEntry", "edtSymbol").startsWith(symbol))
            << Text("frmEQOrderEntry", "edtSymbol").toStdString();
        EXPECT_EQ(Text("frmEQOrderEntry", "cmd_Order"), QLatin1String(caption));
        hands::Key(Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, kAnswerMs));
    }
}

TEST_F(DealersDay, F2InADepthWindowOpensTheTicketWithThatSymbol) {
    ClickWatchRow(3);
    const QString symbol = WatchField("Symbol");
    hands::Key(Qt::Key_F6);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs));
    EXPECT_TRUE(Form("frmStkQt")->Caption().contains(symbol)) << Form("frmStkQt")->Caption().toStdString();
    hands::Key(Qt::Key_F2);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    EXPECT_TRUE(Text("frmEQOrderEntry", "edtSymbol").startsWith(symbol))
        << Text("frmEQOrderEntry", "edtSymbol").toStdString();
}

TEST_F(DealersDay, ARestingAndATradingBuyFromOneOpeningOfTheTicketArriveAsTyped) {
    OpenTicketFromWatch(1, true);
    const pelk::gen::Instrument& i = Instrument(WatchField("Symbol"));
    const int32_t resting = i.basePrice1e4 - 4 * i.tickSize1e4;
    const int32_t trading = i.basePrice1e4 + i.tickSize1e4;
    SendFromTicket(7, Price(resting));
    ASSERT_TRUE(ReceivedCount(1)) << prompt_.messageTexts().join('|').toStdString();
    // The ticket stays open for the next order once the first is confirmed.
    ASSERT_TRUE(Showing("frmEQOrderEntry"));
    ASSERT_TRUE(uitest::WaitFor(
        [] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); }, kAnswerMs))
        << "the order button stayed disabled after the first order";
    SendFromTicket(3, Price(trading));
    ASSERT_TRUE(ReceivedCount(2));

    const std::vector<DayOrderRecord> got = Received();
    for (const auto& [n, quantity, price] : {std::tuple{0, 7, resting}, std::tuple{1, 3, trading}}) {
        SCOPED_TRACE(n);
        ASSERT_NE(got[n].instrument, nullptr);
        EXPECT_EQ(got[n].instrument->token, i.token);
        EXPECT_EQ(got[n].side, 1) << "a buy";
        EXPECT_EQ(got[n].quantity, quantity);
        EXPECT_EQ(got[n].price, price);
        EXPECT_EQ(got[n].client, "INV0001");
    }
    // The first rests, the second traded; the book shows both.
    EXPECT_TRUE(uitest::WaitFor([&] { return orders_->OrderStatus(got[1].orderNo) != orders_->OrderStatus(got[0].orderNo); }, kAnswerMs));
    hands::Key(Qt::Key_Escape);
    OpenBookAt(got[0].orderNo);
    OpenBookAt(got[1].orderNo);
}

TEST_F(DealersDay, QuickEntryOfAnEquityAndOfAFuturesContract) {
    ASSERT_TRUE(Showing("frmQOrderEntry"));
    const pelk::gen::Instrument& stock = Instrument(QStringLiteral("GALELMGAL"));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), QString::fromStdString(stock.symbol));
    hands::Key(Qt::Key_Return);
    hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QStringLiteral("10"));
    hands::TypeInto(Control("frmQOrderEntry", "edtprice"), Price(stock.basePrice1e4 - 2 * stock.tickSize1e4));
    hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"), QStringLiteral("INV0001"));
    hands::Click(Control("frmQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(1)) << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(Received()[0].quantity, 10);
    EXPECT_EQ(Received()[0].instrument->token, stock.token);

    // A stock future of the same company, picked from the ticket's own list.
    hands::Click(Control("frmQOrderEntry", "cmbProduct"));
    QTest::keyClicks(Control("frmQOrderEntry", "cmbProduct"), QStringLiteral("FUTSTK"));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), QStringLiteral("F"));
    hands::Key(Qt::Key_Down);
    hands::Key(Qt::Key_Return);
    const QString future = Text("frmQOrderEntry", "edtSymbol");
    EXPECT_TRUE(future.startsWith(QLatin1String("FUTSTK-"))) << future.toStdString();
    hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QStringLiteral("1"));
    hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"), QStringLiteral("INV0001"));
    ASSERT_TRUE(Control("frmQOrderEntry", "cmd_Order")->isEnabled()) << "the order button stayed disabled";
    hands::Click(Control("frmQOrderEntry", "cmd_Order"));
    EXPECT_TRUE(road_.sim().WaitRequests("DRORADRQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
}

TEST_F(DealersDay, AModifyFromTheOrderBookIsSentAndTheMenusComeBack) {
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    OpenBookAt(placed.orderNo);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs))
        << "no ticket for the modify";
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("8"));
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("EQORMORQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor([&] { return Received()[0].quantity == 8; }, kAnswerMs));
    ExpectMenusUsable();
    hands::KeyTo(Form("frmEQOrdBook")->widget(), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrdBook"); }, kAnswerMs));
    ExpectMenusUsable();
}

TEST_F(DealersDay, ACancelFromTheOrderBookReachesTheExchange) {
    const DayOrderRecord placed = PlaceRestingBuy(2, 4);
    OpenBookAt(placed.orderNo);
    prompt_.answerMessage(prompt::vbYes);
    ClickBookButton("cmdcancel");
    ASSERT_TRUE(road_.sim().WaitRequests("EQORCARQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return RowWith(Rows("frmEQOrdBook", "grdThis"), QStringLiteral("CANCEL")); }, kAnswerMs))
        << Rows("frmEQOrdBook", "grdThis").join('\n').toStdString();
}

TEST_F(DealersDay, AfterTheOrderHistoryTheBookStillTakesInput) {
    const DayOrderRecord first = PlaceRestingBuy(1, 2);
    const DayOrderRecord second = PlaceRestingBuy(2, 3);
    OpenBookAt(first.orderNo);
    ClickBookButton("cmdordhist");
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmOrderTrail"); }, kAnswerMs));
    hands::KeyTo(Form("frmOrderTrail")->widget(), Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmOrderTrail"); }, kAnswerMs));
    // The book answers the mouse and the keys again: the other order's row, then its cancel.
    OpenBookAt(second.orderNo);
    prompt_.answerMessage(prompt::vbYes);
    ClickBookButton("cmdcancel");
    EXPECT_TRUE(road_.sim().WaitRequests("EQORCARQ", 1, kAnswerMs));
    ExpectMenusUsable();
}

TEST_F(DealersDay, AfterLogOffAndOnADownloadedOrderIsCancelledAndShowsItsTime) {
    const DayOrderRecord placed = PlaceRestingBuy(3, 6);
    LogOffAndOn();
    OpenBookAt(placed.orderNo);
    // The exchange time of the row as pelksim stamped it.
    const QStringList rows = Rows("frmEQOrdBook", "grdThis");
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const QString& r) {
        return r.contains(QString::fromStdString(placed.orderNo));
    });
    ASSERT_NE(row, rows.end());
    const QRegularExpression time(QStringLiteral("\\b([0-2][0-9]):([0-5][0-9]):([0-5][0-9])\\b"));
    const QRegularExpressionMatch m = time.match(*row);
    ASSERT_TRUE(m.hasMatch()) << row->toStdString();
    EXPECT_LT(m.captured(1).toInt(), 24) << row->toStdString();
    prompt_.answerMessage(prompt::vbYes);
    ClickBookButton("cmdcancel");
    ASSERT_TRUE(road_.sim().WaitRequests("EQORCARQ", 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
}

TEST_F(DealersDay, F7ShowsTheDaysTrades) {
    OpenTicketFromWatch(4, true);
    const pelk::gen::Instrument& i = Instrument(WatchField("Symbol"));
    SendFromTicket(9, Price(i.basePrice1e4 + 2 * i.tickSize1e4));
    ASSERT_TRUE(ReceivedCount(1));
    ASSERT_TRUE(uitest::WaitFor([&] { return Received()[0].executed == 9; }, kAnswerMs));
    hands::Key(Qt::Key_Escape);
    hands::Key(Qt::Key_F7);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradePos"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return RowWith(Rows("frmEQTradePos", "grdTradeStk"), QString::fromStdString(i.symbol)); },
        kAnswerMs))
        << Rows("frmEQTradePos", "grdTradeStk").join('\n').toStdString();
}

TEST_F(DealersDay, AWatchRowAddedWithShiftF4SurvivesTheLogOff) {
    const int rows = Watch().grdMW().RowCount();
    ClickWatchRow(1);
    hands::Key(Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmInstruAddition"); }, kAnswerMs));
    FAIL() << "todo";
    (void)rows;
}

TEST_F(DealersDay, CtrlIOnAWatchRowShowsItsInstrumentDetails) {
    ClickWatchRow(2);
    const QString symbol = WatchField("Symbol");
    hands::Key(Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmSecurityInfo"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(Text("frmSecurityInfo", "edtSymbol").trimmed(), symbol);
    EXPECT_FALSE(prompt_.messageTexts().contains(QStringLiteral("No valid Records to show Instrument Details")));
}

TEST_F(DealersDay, QuitLogsOffAtTheServerAndEnds) {
    prompt_.answerMessage(prompt::vbYes);
    hands::Key(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return road_.ended() == 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(road_.sim().WaitRequests("LOGOFFQ", 1, kAnswerMs));
}

}  // namespace
