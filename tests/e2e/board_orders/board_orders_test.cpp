// The board order entry window and the bulk order window against pelksim through the real
// link: an odd-lot order placed, modified and answered; a bulk file of good and refused lines
// sent one row per reply with "YES" on exactly the lines that went out.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/modules/LateBound.h"
#include "core/modules/OrderEntry.h"
#include "core/modules/mdlMain.h"
#include "core/notification/Consumers.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/refdata/tests/Fixtures.h"
#include "core/session/SessionState.h"
#include "entry/EntryServices.h"
#include "entry/frmBulkOrder.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/tests/RoadServices.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/records/caches.h"
#include "pelk/sim/simulator.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/frmMwBoardTemplate.h"

namespace {

namespace rec = pelk::records;
using pelk::gen::Segment;

template <typename Pred>
bool Eventually(Pred done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

using RealBus = entrytest::RoadServices;

class BoardOrderRoad : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* topic : {"ORDADDCHE", "ORDACPCHE", "ORDREJCHE", "UIORDVOIL"}) {
            host_.bus().Record(topic);
        }
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        sim_ = &road_.sim();
        ASSERT_TRUE(host_.Start("MatchOrders", "InitialiseOddlotStockOrders"));
        ASSERT_EQ(sim_->Command("set fill none"), "ok");
        settings_.EnableAll();
        refdatatest::SetDisplayNames();
        refdata::DisplayNameSet& names = refdata::MarketDisplayNames();
        names.NseEquity = names.NseFo = names.NseCurrency = QStringLiteral("NSE");
        mdlMain::InitEnum();
        const auto files = pelk::gen::MasterNames(pelk::orders::testing::kSessionDate);
        const auto path = [&](const std::string& name) {
            return QString::fromStdString((host_.root() / "data" / name).string());
        };
        ASSERT_EQ(mdlLineReader::ScripFilesRead(path(files.equity), QStringLiteral("EQ")), 0);
        session::Session().Edition = 1;
        session::Flags().SupervisorQtyLimit = 100000000;
        session::Flags().SupervisorValueLimit = QStringLiteral("1000000000000");
        auto& d = mdlMain::OrderEntryDefaults();
        d.DefaultOrderType = QStringLiteral("LMT");
        d.RetainSymbol = 1;
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }

    const pelk::gen::Instrument& Vey(const char* board) {
        for (const auto& i : host_.universe().instruments) {
            if (i.segment == Segment::VeyEquity && i.board == board) {
                return i;
            }
        }
        ADD_FAILURE() << board;
        return host_.universe().instruments.front();
    }
    static QString Shown(const pelk::gen::Instrument& i) {
        return QString::fromStdString(i.symbol + " (" + i.series + ")");
    }
    static QString Price(const pelk::gen::Instrument& i) {
        return modules::NumberText(static_cast<double>(i.basePrice1e4) / 10000);
    }

    frmEQOddLotOrderEntry& Window(const pelk::gen::Instrument& i, const char* board, int qty) {
        auto& w = forms::FormRegistry::Get<frmEQOddLotOrderEntry>();
        w.ensureLoaded();
        w.ResetOrderModifyControls();
        QWidget& q = *w.widget();
        auto* x = q.findChild<QComboBox*>(QStringLiteral("cmbexcode"));
        x->clear();
        x->addItem(refdata::MarketDisplayNames().RixSecond);
        auto* p = q.findChild<QComboBox*>(QStringLiteral("cmbProduct"));
        p->clear();
        p->addItem(QStringLiteral("EQUITY"));
        modules::SetText(q, QStringLiteral("cmbBoard"), QLatin1String(board));
        modules::SetText(q, QStringLiteral("edtSymbol"), Shown(i));
        modules::SetText(q, QStringLiteral("edtQty"), QString::number(qty));
        modules::SetText(q, QStringLiteral("edtprice"), Price(i));
        modules::SetText(q, QStringLiteral("edtInvestorID"), QStringLiteral("INV001"));
        return w;
    }

    pelk::orders::testing::OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    pelk::sim::Simulator* sim_ = nullptr;
    refdatatest::FakeSettings settings_;
    RealBus bus_;
    uitest::ScriptedPrompt prompt_;
};

TEST_F(BoardOrderRoad, AnOddLotOrderIsPlacedModifiedAndAnswered) {
    const auto& odd = Vey("OD");
    auto& w = Window(odd, "ODDLOT", 7);
    w.SetasBuy();
    w.cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("PMORADRQ", 1, 10000))
        << qPrintable(prompt_.messageTexts().join("|"));
    ASSERT_FALSE(bus_.messages.empty());
    EXPECT_TRUE(bus_.messages.back().contains(" Order Sent ")) << qPrintable(bus_.messages.back());
    ASSERT_TRUE(host_.bus().WaitFor("ORDADDCHE", 1, std::chrono::seconds(10)));
    ASSERT_TRUE(Eventually([&] { return !host_.Lines().empty(); }));
    EXPECT_NE(host_.Lines()[0].text.find("ODDLOT"), std::string::npos) << host_.Lines()[0].text;

    // The order handed back by a book and modified: only the modify request goes out.
    rec::OrderAddCacheRec first{};
    std::memcpy(&first, host_.bus().Received("ORDADDCHE")[0].data(), sizeof first);
    auto& c = mdlMain::OrderEntryContext();
    c.Mode = QStringLiteral("ODD_ORDBOOK");
    c.Side = QStringLiteral("BUY");
    c.Board = QStringLiteral("OD");
    c.Symbol = Shown(odd);
    c.Exchange = refdata::MarketDisplayNames().RixSecond;
    c.OrderType = QStringLiteral("LMT");
    c.Validity = QStringLiteral("GFD");
    c.Price = static_cast<double>(odd.basePrice1e4) / 10000;
    c.PendingQty = 7;
    c.InvestorId = QStringLiteral("INV001");
    c.OrderRef = QString::fromLatin1(first.m_PelkOrderID);
    c.Timestamp = QString::number(first.m_Timestamp);
    c.LastModDate = QStringLiteral("15/01/2024");
    mdlMain::ApplyOrderEntryDefaults(w);
    modules::SetText(*w.widget(), QStringLiteral("edtQty"), QStringLiteral("9"));
    host_.ClearLines();
    w.cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("PMORMORQ", 1, 10000))
        << qPrintable(prompt_.messageTexts().join("|"));
    EXPECT_FALSE(sim_->WaitRequests("EQORMOINVRQ", 1, 50));
    EXPECT_TRUE(bus_.messages.back().contains(" Order Modification Sent "));
    ASSERT_TRUE(Eventually([&] { return !host_.Lines().empty(); }));
    EXPECT_EQ(mdlMain::OrderEntryMode(), "DEFAULT");
}

// The bulk board watch's panel places its order as a new one, whatever mode a book left; then
// the entry window's Shift+F3 starts a fresh sell that also reaches the server.
TEST_F(BoardOrderRoad, ThePanelAndTheWindowsNewOrderKeyPlaceTheirOrders) {
    const auto& bulk = Vey("BK");
    auto& panel = forms::FormRegistry::Instance<frmMwBoardTemplate>(7);
    panel.ensureLoaded();
    panel.findChild<QLabel*>(QStringLiteral("lblPname"))->setText(QStringLiteral("BULK"));
    panel.SetDefaultValues();
    panel.ResetOrderModifyControls();
    QWidget& q = panel;
    auto* x = q.findChild<QComboBox*>(QStringLiteral("cmbexcode"));
    x->clear();
    x->addItem(refdata::MarketDisplayNames().RixSecond);
    auto* p = q.findChild<QComboBox*>(QStringLiteral("cmbProduct"));
    p->clear();
    p->addItem(QStringLiteral("EQUITY"));
    q.findChild<QComboBox*>(QStringLiteral("cmbBoard"))->setEditText(QStringLiteral("BULK"));
    modules::SetText(q, QStringLiteral("edtSymbol"), Shown(bulk));
    modules::SetText(q, QStringLiteral("edtQty"), QString::number(bulk.lotSize));
    modules::SetText(q, QStringLiteral("edtprice"), Price(bulk));
    modules::SetText(q, QStringLiteral("edtInvestorID"), QStringLiteral("INV001"));
    mdlMain::OrderEntryMode() = QStringLiteral("ODD_ORDBOOK");
    panel.SetasBuy();
    panel.cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("PMORADRQ", 1, 10000))
        << qPrintable(prompt_.messageTexts().join("|"));
    EXPECT_FALSE(sim_->WaitRequests("PMORMORQ", 1, 50));
    ASSERT_TRUE(host_.bus().WaitFor("ORDADDCHE", 1, std::chrono::seconds(10)));

    const auto& odd = Vey("OD");
    auto& w = Window(odd, "ODDLOT", 5);
    w.Show();
    QTest::keyClick(w.findChild<QLineEdit*>(QStringLiteral("edtQty")), Qt::Key_F3,
                    Qt::ShiftModifier);
    EXPECT_EQ(mdlMain::OrderEntryContext().Side, "SELL");
    modules::SetText(*w.widget(), QStringLiteral("edtSymbol"), Shown(odd));
    modules::SetText(*w.widget(), QStringLiteral("edtQty"), QStringLiteral("5"));
    modules::SetText(*w.widget(), QStringLiteral("edtprice"), Price(odd));
    modules::SetText(*w.widget(), QStringLiteral("edtInvestorID"), QStringLiteral("INV001"));
    w.cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("PMORADRQ", 2, 10000))
        << qPrintable(prompt_.messageTexts().join("|"));
    ASSERT_TRUE(host_.bus().WaitFor("ORDADDCHE", 2, std::chrono::seconds(10)));
    w.Hide();
}

TEST_F(BoardOrderRoad, ABulkPassSendsOneRowPerReplyAndMarksTheSentLines) {
    const auto& stock = host_.Pick(Segment::NseEquity, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bulk.csv"));
    const QString symbol = QString::fromStdString(stock.symbol);
    const QString series = QString::fromStdString(stock.series);
    const QString price = QString::number((stock.basePrice1e4 + 5000) / 10000);
    const auto line = [&](const char* qty, const char* sent) {
        return QStringList{"NSE",    "EQUITY", symbol, series, "DELIVERY", qty, "DAY",   price,
                           "INV001", "BUY",    "LMT",  "",     sent,       "0", "Normal"}
            .join(QLatin1Char(','));
    };
    const QStringList lines{
        "Exch,Product,Symbol,Series,Segment Type,Qty,FillType,Price,Client Id,B/S,PriceType,"
        "Trigger Price,Sent,ExpDate,Board",
        line("10", "YES"),
        line("11", "NO"),
        line("1x", "NO"),
        line("12", "E"),
        line("13", "NO")};
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lines) {
            f.write(l.toLatin1() + "\r\n");
        }
    }
    std::vector<int32_t> fetched;
    frmBulkOrder::hooks().batchStart = [] {};
    frmBulkOrder::hooks().fetch = [&](int32_t n) { fetched.push_back(n); };
    auto& w = forms::FormRegistry::Get<frmBulkOrder>();
    w.ensureLoaded();
    prompt_.answerOpenFile(path);
    w.Browse();
    ASSERT_EQ(w.SendCount(), 2);
    w.PlaceOrders();
    // Each reply of the server passes the pass on, as the road's bulk reply does.
    for (size_t n = 1; n <= 2; ++n) {
        ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", n, 10000)) << n;
        ASSERT_TRUE(host_.bus().WaitFor("ORDADDCHE", n, std::chrono::seconds(10))) << n;
        notification::Consumers::Call(QStringLiteral("frmBulkOrder.SendBulkOrder"));
    }
    EXPECT_FALSE(sim_->WaitRequests("EQORADRQ", 3, 200));
    EXPECT_FALSE(w.Sending());
    EXPECT_EQ(fetched, std::vector<int32_t>{2});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList after = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(after, (QStringList{lines[0], line("10", "YES"), line("11", "YES"), line("1x", "NO"),
                                  line("12", "E"), line("13", "YES")}));
}

}  // namespace
