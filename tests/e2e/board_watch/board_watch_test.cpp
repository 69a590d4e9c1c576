// The odd-lot board watch against pelksim's board: the window asks its rows, TickReplay's
// recovery request is answered from pelksim's board book, and given live changes (a better bid,
// a modification to a new quantity, a removal, trades, a reference with an apostrophe) reach
// the window's grids through OtherMarketOrders and the notification road.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTest>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/broadcast/recovery.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/platform/timer.h"
#include "pelk/records/broadcast.h"
#include "pelk/sim/broadcast_feed.h"
#include "shell/notification/DispatchNotify.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/WithoutStartUp.h"
#include "watch/BoardPanel.h"
#include "watch/frmMwBoardTemplate.h"

namespace {

using pelk::orders::testing::OrderHost;
using Bytes = std::vector<uint8_t>;

// "qty bid/offer" of every main-grid row.
QStringList Rows(frmMwBoardTemplate& w) {
    QStringList out;
    grid::MemTable& t = w.mainGrid().table();
    for (int i = 0; i < t.recordCount(); ++i) {
        out << QStringLiteral("%1 %2/%3")
                   .arg(t.value(i, t.fieldIndex("Qty")).toString(),
                        QString::number(t.value(i, t.fieldIndex("BuyPrice")).toDouble()),
                        QString::number(t.value(i, t.fieldIndex("SellPrice")).toDouble()));
    }
    return out;
}

// The notification road the window's rows come through, and its teardown with the windows.
void StartNotifications() {
    notification::NotifyPump::Install();
    notification::CreateNotifyWindow();
    notification::InstallRoad();
}
void StopNotifications() {
    forms::FormRegistry::DestroyAll();
    notification::DestroyNotifyWindow();
    notification::NotifyPump::Uninstall();
    platform::StopAllTimers();
}
// Runs the window's events until done.
bool Pump(const std::function<bool()>& done) {
    return uitest::WaitFor(
        [&] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return done();
        },
        10000);
}

class BoardWatchRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (auto* flag = host_.Bind<int32_t(char)>("SettingStore", "SetPriceQryFlag")) {
            flag('N');
        }
        host_.bus().Record("PELKRETQ");
        for (const auto& [library, start] : std::vector<std::pair<const char*, const char*>>{
                 {"FeedReceiver", "InitialiseFeedReceiver"},
                 {"TickReplay", "InitialiseTickReplay"},
                 {"OtherMarketOrders", "InitialiseOtherMktOrderCache"}}) {
            ASSERT_TRUE(host_.Start(library, start)) << library;
        }
        refdata::MarketDisplayNames().RixSecond = "Vey";
        StartNotifications();
    }
    void TearDown() override { StopNotifications(); }
    // Answers TickReplay's last recovery request as the server does.
    bool AnswerRecovery() {
        if (!Pump([&] { return !host_.bus().Received("PELKRETQ").empty(); })) {
            return false;
        }
        const Bytes block = host_.bus().Received("PELKRETQ").back();
        if (std::string(reinterpret_cast<const char*>(block.data() + 4), 6) != "RECREQ") {
            return false;
        }
        uint32_t length = 0;
        std::memcpy(&length, block.data(), 4);
        pelk::broadcast::TBookRecoveryRequest request;
        int offset = 0;
        request.Unpack(pelk::common::ConstBytes(block.data() + 24, length - 20), &offset);
        const Bytes answer = feed_.boards().Answer(request, false, 100);
        Bytes reply(4, 0);
        reply.insert(reply.end(), answer.begin(), answer.end());
        host_.Publish("RECREP", reply.data(), static_cast<int32_t>(reply.size()));
        return true;
    }
    // One given change of the odd-lot board, broadcast as the feed relays it.
    void Change(char side, int32_t qty, int32_t price, const char* ref, char action) {
        pelk::sim::BoardChange c;
        const auto& s = feed_.market().State(first_);
        c.exchange = s.exchange;
        c.product = s.product;
        c.symbol = s.symbol;
        c.side = side;
        c.quantity = qty;
        c.price = price;
        c.reference = ref;
        c.action = action;
        const pelk::sim::BoardChange sent = feed_.SendBoardChange(2, c);
        const Bytes record = pelk::sim::EncodeBoardChange(sent, false);
        const Bytes block = pelk::sim::RecoveryBroadcastBlock(
            "ODDTCKM", 2, sent.seq, Bytes(record.begin() + 4, record.end()), false);
        host_.Publish("GOTBCAST", block.data(), static_cast<int32_t>(block.size()));
    }

    // The main window here is built without the start-up main() installs.
    uitest::WithoutStartUp withoutStartUp_;
    OrderHost host_;
    pelk::sim::Simulator sim_{pelk::sim::Options{}};
    pelk::sim::BroadcastFeed feed_{sim_, host_.universe(), 7, {}};
    size_t first_ = [this] {
        for (size_t i = 0; i < feed_.market().size(); ++i) {
            const auto& s = feed_.market().State(i);
            // The boards' rows are of the second Rix market (exchange 8).
            if (!s.isIndex && !s.isDerivative && !s.isIpo && s.exchange == 8) {
                return i;
            }
        }
        return size_t{0};
    }();
};

TEST_F(BoardWatchRoad, BoardRowsArriveAndFollowTheBoardsChanges) {
    // Two orders stand on the board before the window opens.
    Change('0', 50, 1250000, "OD-B-1", 'A');
    Change('1', 50, 1262500, "OD-S-1", 'A');

    // The main window's launcher opens the odd-lot watch and asks its rows.
    xBoarder::ShowBoardWatch(3);
    auto* opened = dynamic_cast<frmMwBoardTemplate*>(
        forms::FormRegistry::FindByCaption(QStringLiteral("Oddlot Watch")));
    ASSERT_NE(opened, nullptr);
    frmMwBoardTemplate& w = *opened;
    EXPECT_TRUE(board::BoardWindowOpen(3));
    EXPECT_FALSE(w.findChild<QComboBox*>("cmbBoard")->isEnabled());
    ASSERT_TRUE(AnswerRecovery());
    ASSERT_TRUE(Pump([&] { return Rows(w) == QStringList{"50 125/126.25"}; }))
        << Rows(w).join(";").toStdString();
    EXPECT_EQ(w.depthGrid().table().recordCount(), 1);

    // A better bid, a modification to 60, a trade and a sell with an apostrophe.
    Change('0', 50, 1255000, "OD-B-2", 'A');
    ASSERT_TRUE(Pump([&] { return Rows(w) == QStringList{"50 125.5/126.25"}; }))
        << Rows(w).join(";").toStdString();
    Change('0', 60, 1255000, "OD-B-2", 'U');
    ASSERT_TRUE(Pump([&] { return Rows(w).size() == 2; })) << Rows(w).join(";").toStdString();
    Change('2', 50, 1262500, "OD-T-1", 'A');
    ASSERT_TRUE(
        Pump([&] { return w.findChild<QLabel*>("lblLTPvalue")->text() == "LTP : 126.25"; }));
    Change('1', 75, 1270000, "O'D-S-2", 'A');
    ASSERT_TRUE(Pump([&] { return Rows(w).size() == 3; })) << Rows(w).join(";").toStdString();
    Change('1', 75, 1270000, "O'D-S-2", 'D');
    ASSERT_TRUE(Pump([&] { return Rows(w).size() == 2; })) << Rows(w).join(";").toStdString();
}

TEST_F(BoardWatchRoad, BuyAndSellKeysOnTheActiveBoardFillItsPanel) {
    Change('0', 50, 1250000, "OD-B-1", 'A');
    Change('1', 50, 1262500, "OD-S-1", 'A');
    frmMainRix& main = forms::FormRegistry::Get<frmMainRix>();
    main.Show();
    xBoarder::ShowBoardWatch(3);
    auto* opened = dynamic_cast<frmMwBoardTemplate*>(
        forms::FormRegistry::FindByCaption(QStringLiteral("Oddlot Watch")));
    ASSERT_NE(opened, nullptr);
    frmMwBoardTemplate& w = *opened;
    ASSERT_TRUE(AnswerRecovery());
    ASSERT_TRUE(Pump([&] { return Rows(w).size() == 1; })) << Rows(w).join(";").toStdString();
    main.mdiArea()->setActiveSubWindow(w.subWindow());
    ASSERT_EQ(forms::FormRegistry::ActiveForm(), &w);
    // The keys are the main menu's, enabled as after a log-on: they reach the board only
    // through its launcher.
    for (const char* item : {"mniEQBuyOrder", "mniEQSellOrder"}) {
        main.Action(QLatin1String(item))->setEnabled(true);
    }
    struct Case {
        Qt::Key key;
        const char* price;
    };
    for (const Case& c : {Case{Qt::Key_F2, "126.25"}, Case{Qt::Key_F3, "125.00"}}) {
        SCOPED_TRACE(c.price);
        auto* price = w.findChild<QLineEdit*>("edtprice");
        auto* symbol = w.findChild<QLineEdit*>("edtSymbol");
        price->clear();
        symbol->clear();
        w.mainGrid().setFocus();
        QTest::keyClick(&w.mainGrid(), c.key);
        EXPECT_FALSE(symbol->text().isEmpty());
        EXPECT_EQ(price->text(), QLatin1String(c.price));
        EXPECT_EQ(w.findChild<QLabel*>("lblCtitle")->text(),
                  QStringLiteral("Pelk Order Entry - ") + symbol->text());
    }
    forms::FormBase* ticket = forms::FormRegistry::FindByName(QStringLiteral("frmEQOrderEntry"));
    EXPECT_TRUE(ticket == nullptr || !ticket->Visible()) << "the keys open no ticket";
}

// A double click on a price fills the panel from the row the button went down on, at that
// row's price, and titles it with the security's name; when the board's changes take that
// row away between the two clicks, the row moved under the pointer fills nothing.
TEST_F(BoardWatchRoad, ADoubleClickedPriceFillsThePanelFromItsOwnRow) {
    Change('0', 50, 1250000, "OD-B-1", 'A');
    Change('0', 60, 1240000, "OD-B-2", 'A');
    xBoarder::ShowBoardWatch(3);
    auto* opened = dynamic_cast<frmMwBoardTemplate*>(
        forms::FormRegistry::FindByCaption(QStringLiteral("Oddlot Watch")));
    ASSERT_NE(opened, nullptr);
    frmMwBoardTemplate& w = *opened;
    ASSERT_TRUE(AnswerRecovery());
    ASSERT_TRUE(Pump([&] { return Rows(w).size() == 2; })) << Rows(w).join(";").toStdString();
    grid::DataGrid& g = w.mainGrid();
    QTableView* view = g.view();
    auto* symbol = w.findChild<QLineEdit*>("edtSymbol");
    auto* qty = w.findChild<QLineEdit*>("edtQty");
    auto* price = w.findChild<QLineEdit*>("edtprice");
    auto* verb = w.findChild<QComboBox*>("cmbVerb");
    auto* title = w.findChild<QLabel*>("lblCtitle");
    const int buyColumn = g.columnByField(QStringLiteral("BuyPrice"));
    const auto cellOf = [&](int viewRow) {
        return view->visualRect(view->model()->index(viewRow, buyColumn)).center();
    };
    const auto viewRowOf = [&](int quantity) {
        for (int v = 0; v < g.rowCount(); ++v) {
            if (g.valueAt(g.tableRow(v), QStringLiteral("Qty")).toInt() == quantity) {
                return v;
            }
        }
        return -1;
    };
    // The two clicks of a double click, with what the board does in between.
    const auto doubleClick = [&](const QPoint& at, const std::function<void()>& between) {
        QTest::mouseMove(view->viewport(), at);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        uitest::ProcessEventsFor(20);  // the first click's own handlers
        between();
        QMouseEvent second(QEvent::MouseButtonDblClick, at, view->viewport()->mapToGlobal(at),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &second);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        uitest::ProcessEventsFor(100);
    };

    const int fifty = viewRowOf(50);
    ASSERT_EQ(fifty, 0) << "the row of 60 is to come under the pointer";
    doubleClick(cellOf(fifty), [] {});
    EXPECT_EQ(verb->currentText(), QStringLiteral("SELL"));
    EXPECT_EQ(qty->text(), QStringLiteral("50"));
    EXPECT_EQ(price->text(), QStringLiteral("125.00"));
    const QString series = symbol->text().section(QStringLiteral(" ("), 1).chopped(1);
    ASSERT_FALSE(symbol->text().isEmpty());
    EXPECT_EQ(title->text(), QStringLiteral("Pelk Order Entry - ") +
                                 mdlGenericCodes::GetSecurityName(
                                     symbol->text().section(QStringLiteral(" ("), 0, 0),
                                     QStringLiteral("Vey"), QStringLiteral("OD")))
        << "series " << series.toStdString();

    // The row of 50 leaves the board between the two clicks; the row of 60 lies under the
    // pointer then.
    symbol->clear();
    qty->clear();
    price->clear();
    doubleClick(cellOf(fifty), [&] {
        Change('0', 50, 1250000, "OD-B-1", 'D');
        ASSERT_TRUE(Pump([&] { return Rows(w).size() == 1; })) << Rows(w).join(";").toStdString();
    });
    // The first click filled the panel from its row, as a click does; the row moved under the
    // pointer filled nothing.
    EXPECT_NE(qty->text(), QStringLiteral("60"));
    EXPECT_NE(price->text(), QStringLiteral("124.00"));
}

// The same window against pelksim over its ports: the board scenario runs in pelksim, the
// window's recovery request travels through RequestGate, LinkAdapter and LinkCore and is
// answered from pelksim's board book, and a later change comes over the broadcast channel.
class BoardWatchOverThePort : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& [library, start] : std::vector<std::pair<const char*, const char*>>{
                 {"FeedReceiver", "InitialiseFeedReceiver"},
                 {"TickReplay", "InitialiseTickReplay"},
                 {"OtherMarketOrders", "InitialiseOtherMktOrderCache"}}) {
            road_.AddComponent(library, start);
        }
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        refdata::MarketDisplayNames().RixSecond = "Vey";
        StartNotifications();
    }
    void TearDown() override { StopNotifications(); }

    OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
};

TEST_F(BoardWatchOverThePort, TheBoardScenarioReachesTheWindowThroughTheLink) {
    pelk::sim::Simulator& sim = road_.sim();
    std::string why;
    ASSERT_TRUE(sim.RunScenario(PELK_SCENARIOS_DIR "/board_changes.pks", &why)) << why;

    xBoarder::ShowBoardWatch(3);
    auto* opened = dynamic_cast<frmMwBoardTemplate*>(
        forms::FormRegistry::FindByCaption(QStringLiteral("Oddlot Watch")));
    ASSERT_NE(opened, nullptr);
    frmMwBoardTemplate& w = *opened;
    // What stands on pelksim's board after the scenario: the bid modified to 60 at 125.50 and
    // the first offer; the removed orders and the trades stand nowhere, and the last trade, of
    // quantity 0, has cleared the last price.
    ASSERT_TRUE(sim.WaitRequests("RECREQ", 1, 60000));
    const QStringList settled{"50 0/126.25", "60 125.5/0"};
    ASSERT_TRUE(Pump([&] {
        QStringList rows = Rows(w);
        rows.sort();
        return rows == settled;
    })) << Rows(w).join(";").toStdString();
    // No last price stands: the trade's own "0", or the panel's empty caption once the entry
    // defaults have been applied to it.
    const QString ltp = w.findChild<QLabel*>("lblLTPvalue")->text();
    EXPECT_TRUE(ltp == "LTP : 0" || ltp == "LTP :") << ltp.toStdString();

    // A live change over the broadcast channel.
    host_.SetSetting("SetMulticastIPAddress", "");
    host_.SetSetting("SetMulticastIPPort", sim.ports().broadcast);
    auto* join = host_.Bind<long()>("LinkAdapter", "InitialiseBCastHandler");
    ASSERT_NE(join, nullptr);
    join();
    ASSERT_TRUE(Pump([&] {
        return sim.Command("state dump connections").find("broadcast") != std::string::npos;
    }));
    EXPECT_EQ(sim.Command("inject boardchange 2 0 50 1258000 OD-B-3 A").rfind("ok", 0), 0u);
    ASSERT_TRUE(Pump([&] {
        return Rows(w).size() == 2 && Rows(w).join(";").contains("50 125.8/126.25");
    })) << Rows(w).join(";").toStdString();
}

}  // namespace
