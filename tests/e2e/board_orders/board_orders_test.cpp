// The board order entry window and the bulk order window against pelksim through the real
// link: an odd-lot order placed, modified and answered; a bulk file of good and refused lines
// sent one row per reply with "YES" on exactly the lines that went out.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "books/frmEQOrdBook.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/refdata/tests/Fixtures.h"
#include "core/session/SessionState.h"
#include "entry/EntryServices.h"
#include "entry/frmBulkOrder.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/mdlODDLot.h"
#include "entry/tests/RoadServices.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/gen/logon_files.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/records/caches.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/eventually.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlInvestor.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/EntryRows.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MessageSink.h"
#include "startup/Startup.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/frmMwBoardTemplate.h"

namespace {

namespace rec = pelk::records;
using pelk::gen::Segment;

using pelk::testing::Eventually;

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
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        frmBulkOrder::hooks() = hooks_;
        if (centre_) {
            messagecentre::UninstallMessageCentre();
        }
        if (client_ != 0) {
            notification::NotifyPump::SetDispatcher({});
            notification::DestroyNotifyWindow();
            notification::NotifyPump::Uninstall();
        }
    }

    // The main program's notification road for the topics given: their records reach the
    // windows through the road's callbacks, mailboxes and dispatcher.
    void InstallRoad(std::initializer_list<const char*> topics) {
        notification::NotifyPump::Install();
        client_ = notification::CreateNotifyWindow();
        notification::InstallRoad();
        for (const char* topic : topics) {
            notification::MainSubscriptions::Subscribe(static_cast<int32_t>(client_), topic);
        }
    }
    // The road with the message centre: each order's line paces the bulk pass as in the
    // program, and a bulk order's refusal ("ORDERRES") does too.
    void InstallPacedRoad() {
        InstallRoad({"UIORDADDRSP", "ORDERRES", "REQTUXERR", "UIREQUEST"});
        messagecentre::InstallMessageCentre();
        centre_ = true;
    }
    void LoadFoMaster() {
        const auto files = pelk::gen::MasterNames(pelk::orders::testing::kSessionDate);
        ASSERT_EQ(mdlLineReader::ScripFilesRead(
                      QString::fromStdString((host_.root() / "data" / files.fo).string()),
                      QStringLiteral("FO")),
                  0);
    }
    // A bulk order file line for an instrument: a whole-rupee limit buy for the investor.
    static QString BulkLine(const pelk::gen::Instrument& i, int qty, const char* sent) {
        const bool equity = i.segment == Segment::NseEquity;
        const QString price = QString::number((i.basePrice1e4 + 5000) / 10000);
        return QStringList{
            "NSE",
            equity ? QString("EQUITY") : QString::fromStdString(i.contractName.substr(0, 6)),
            QString::fromStdString(equity ? i.symbol : i.contractName),
            equity ? QString::fromStdString(i.series) : QString(),
            equity ? "DELIVERY" : "CARYFWD",
            QString::number(qty),
            "DAY",
            price,
            "INV0003",
            "BUY",
            "LMT",
            "",
            sent,
            "0",
            "Normal"}
            .join(QLatin1Char(','));
    }
    static QString BulkHeader() {
        return "Exch,Product,Symbol,Series,Segment Type,Qty,FillType,Price,Client Id,B/S,"
               "PriceType,Trigger Price,Sent,ExpDate,Board";
    }
    QString WriteBulkFile(const QStringList& lines) {
        const QString path = bulkDir_.filePath(QStringLiteral("bulk.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : lines) {
            f.write(l.toLatin1() + "\r\n");
        }
        return path;
    }
    static QStringList ReadBulkFile(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    frmBulkOrder& BrowseBulk(const QString& path) {
        auto& w = forms::FormRegistry::Get<frmBulkOrder>();
        w.ensureLoaded();
        prompt_.answerOpenFile(path);
        w.Browse();
        return w;
    }
    const pelk::gen::Instrument& FoFirst(const char* product) {
        for (const auto& i : host_.universe().instruments) {
            if (i.segment == Segment::NseFo && i.contractName.rfind(product, 0) == 0 &&
                i.contractName.find("-SPD") == std::string::npos) {
                return i;
            }
        }
        ADD_FAILURE() << product;
        return host_.universe().instruments.front();
    }

    template <typename Pred>
    bool Pumped(Pred done, int ms = 15000) {
        return uitest::WaitFor(
            [&] {
                QCoreApplication::processEvents();
                notification::DispatchNotify(0, 0);
                return done();
            },
            ms);
    }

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
        modules::SetText(q, QStringLiteral("edtInvestorID"), QStringLiteral("INV0003"));
        return w;
    }

    pelk::orders::testing::OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    pelk::sim::Simulator* sim_ = nullptr;
    refdatatest::FakeSettings settings_;
    RealBus bus_;
    uitest::ScriptedPrompt prompt_;
    uint32_t client_ = 0;
    bool centre_ = false;
    frmBulkOrder::Hooks hooks_ = frmBulkOrder::hooks();
    QTemporaryDir bulkDir_;
};

TEST_F(BoardOrderRoad, AnOddLotOrderIsPlacedModifiedAndAnswered) {
    const auto& odd = Vey("OD");
    auto& w = Window(odd, "ODDLOT", 7);
    w.SetasBuy();
    w.cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("PMORADRQ", 1, 60000))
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
    c.InvestorId = QStringLiteral("INV0003");
    c.OrderRef = QString::fromLatin1(first.m_PelkOrderID);
    c.Timestamp = QString::number(first.m_Timestamp);
    c.LastModDate = QStringLiteral("15/01/2024");
    mdlMain::ApplyOrderEntryDefaults(w);
    modules::SetText(*w.widget(), QStringLiteral("edtQty"), QStringLiteral("9"));
    host_.ClearLines();
    w.cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("PMORMORQ", 1, 60000))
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
    modules::SetText(q, QStringLiteral("edtInvestorID"), QStringLiteral("INV0003"));
    mdlMain::OrderEntryMode() = QStringLiteral("ODD_ORDBOOK");
    panel.SetasBuy();
    panel.cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("PMORADRQ", 1, 60000))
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
    modules::SetText(*w.widget(), QStringLiteral("edtInvestorID"), QStringLiteral("INV0003"));
    w.cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("PMORADRQ", 2, 60000))
        << qPrintable(prompt_.messageTexts().join("|"));
    ASSERT_TRUE(host_.bus().WaitFor("ORDADDCHE", 2, std::chrono::seconds(10)));
    w.Hide();
}

TEST_F(BoardOrderRoad, ABulkPassSendsOneRowPerReplyAndMarksTheSentLines) {
    const auto& stock = host_.Pick(Segment::NseEquity, 0);
    const QStringList lines{BulkHeader(),
                            BulkLine(stock, 10, "YES"),
                            BulkLine(stock, 11, "NO"),
                            BulkLine(stock, 12, "NO").replace(",12,", ",1x,"),
                            BulkLine(stock, 12, "E"),
                            BulkLine(stock, 13, "NO")};
    const QString path = WriteBulkFile(lines);
    std::vector<int32_t> fetched;
    frmBulkOrder::hooks().batchStart = [] {};
    frmBulkOrder::hooks().fetch = [&](int32_t n) { fetched.push_back(n); };
    InstallPacedRoad();
    auto& w = BrowseBulk(path);
    ASSERT_EQ(w.SendCount(), 2);
    w.PlaceOrders();
    // Each row's own answer, as the message centre logs it, passes the pass on.
    ASSERT_TRUE(Pumped([&] { return !w.Sending(); }, 30000)) << sim_->RequestCount("EQORADRQ");
    EXPECT_EQ(sim_->RequestCount("EQORADRQ"), 2u);
    EXPECT_EQ(fetched, std::vector<int32_t>{2});
    EXPECT_EQ(ReadBulkFile(path), (QStringList{lines[0], lines[1], BulkLine(stock, 11, "YES"),
                                               lines[3], lines[4], BulkLine(stock, 13, "YES")}));
}

// Equity, derivative and refused rows in one pass paced by the program's own road: each
// order's line reaches the message centre, which sends the next row; the pass ends with "YES"
// on exactly the sent lines, and the equity book fetches the pass's orders from the cache.
TEST_F(BoardOrderRoad, AMixedBulkPassRunsToItsEndAndTheBooksFetchIt) {
    ASSERT_TRUE(host_.Start("DerivOrderBook", "InitialiseDerivOrderBook"));
    ASSERT_TRUE(host_.Start("DerivEntry", "InitialiseDerivEntry"));
    LoadFoMaster();
    InstallPacedRoad();
    const auto& a = host_.Pick(Segment::NseEquity, 0);
    const auto& b = host_.Pick(Segment::NseEquity, 1);
    const auto& future = FoFirst("FUTIDX");
    const QStringList lines{BulkHeader(),
                            BulkLine(a, 10, "NO"),
                            BulkLine(future, future.lotSize, "NO"),
                            BulkLine(b, 5, "E"),
                            BulkLine(b, 12, "NO").replace(",12,", ",12.5,"),
                            BulkLine(b, 14, "NO"),
                            BulkLine(a, 99, "YES")};
    const QString path = WriteBulkFile(lines);
    auto& book = forms::FormRegistry::Get<frmEQOrdBook>();
    book.OrdInIt();
    const int before = book.grdThis()->table().recordCount();

    auto& w = BrowseBulk(path);
    ASSERT_EQ(w.SendCount(), 3) << qPrintable(bus_.messages.back());
    w.PlaceOrders();
    ASSERT_TRUE(Pumped([&] { return !w.Sending(); }, 30000))
        << sim_->RequestCount("EQORADRQ") << " " << sim_->RequestCount("DRORADRQ");
    EXPECT_EQ(sim_->RequestCount("EQORADRQ"), 2u);
    EXPECT_EQ(sim_->RequestCount("DRORADRQ"), 1u);
    EXPECT_EQ(ReadBulkFile(path), (QStringList{lines[0], BulkLine(a, 10, "YES"),
                                               BulkLine(future, future.lotSize, "YES"), lines[3],
                                               lines[4], BulkLine(b, 14, "YES"), lines[6]}));
    // The refused rows stay in the grid, in red; the window is ready for the next pass.
    EXPECT_EQ(w.grid().table().recordCount(), 2);
    EXPECT_FALSE(session::Flags().BulkSending);
    auto* count = host_.Bind<int32_t(int32_t*)>("StockOrderBook", "BulkDownloadDataCount");
    ASSERT_NE(count, nullptr);
    int32_t inPass = 0;
    count(&inPass);
    EXPECT_EQ(inPass, 2);
    // The equity book shows the pass: its two equity orders and the future, whose row comes
    // on the derivative road and may land after the pass has ended.
    const grid::MemTable& t = book.grdThis()->table();
    EXPECT_TRUE(Pumped([&] { return t.recordCount() - before >= 3; }, 10000));
    EXPECT_EQ(t.recordCount() - before, 3);
    for (const std::string& symbol : {a.symbol, b.symbol, std::string("FUTIDX-")}) {
        bool shown = false;
        for (int r = 0; r < t.recordCount(); ++r) {
            for (int c = 0; c < t.fieldCount(); ++c) {
                shown |= t.value(r, c).toString().startsWith(QString::fromStdString(symbol));
            }
        }
        EXPECT_TRUE(shown) << symbol;
    }
}

// A row the server refuses and a row nobody takes, mid-pass: the refusal's reply passes the
// pass on to exactly one more row (the refused row's line keeps "NO" and the row stays, with
// its refusal); the row no component took ends the pass there, keeps "NO" and stays in the
// grid with the row after.
TEST_F(BoardOrderRoad, AnErrorMidPassRefusedByTheServerThenNotTakenByAnyone) {
    LoadFoMaster();  // no derivative entry component: its rows are not taken
    InstallPacedRoad();
    const auto& a = host_.Pick(Segment::NseEquity, 0);
    const auto& b = host_.Pick(Segment::NseEquity, 1);
    const auto& future = FoFirst("FUTIDX");
    const QStringList lines{BulkHeader(),
                            BulkLine(a, 10, "NO"),
                            BulkLine(b, 11, "NO"),
                            BulkLine(a, 12, "NO"),
                            BulkLine(future, future.lotSize, "NO"),
                            BulkLine(a, 13, "NO")};
    const QString path = WriteBulkFile(lines);
    std::vector<int32_t> fetched;
    frmBulkOrder::hooks().batchStart = [] {};
    frmBulkOrder::hooks().fetch = [&](int32_t n) { fetched.push_back(n); };
    prompt_.answerMessage(prompt::vbOK);
    auto& w = BrowseBulk(path);
    ASSERT_EQ(w.SendCount(), 5);
    w.PlaceOrders();
    ASSERT_TRUE(host_.bus().WaitFor("ORDADDCHE", 1, std::chrono::seconds(10)));
    // The second row is refused; its answer and the next row's are held back a while, so
    // that the test sees what is in flight. Long enough that a loaded machine still looks
    // within it.
    ASSERT_EQ(sim_->Command("set order.reply reject system"), "ok");
    ASSERT_EQ(sim_->Command("set delay EQORADRQ 2500"), "ok");
    ASSERT_TRUE(Pumped([&] { return sim_->RequestCount("EQORADRQ") >= 2; }));
    ASSERT_EQ(sim_->Command("set order.reply accept"), "ok");
    ASSERT_TRUE(Pumped([&] { return sim_->RequestCount("EQORADRQ") >= 3; }))
        << "the refused row's answer did not move the pass on";
    uitest::ProcessEventsFor(100);
    notification::DispatchNotify(0, 0);
    EXPECT_TRUE(w.Sending()) << "a refusal sent more than the next row";
    EXPECT_EQ(sim_->RequestCount("EQORADRQ"), 3u);
    ASSERT_EQ(sim_->Command("set delay EQORADRQ 0"), "ok");
    ASSERT_TRUE(Pumped([&] { return !w.Sending(); }));
    EXPECT_EQ(sim_->RequestCount("EQORADRQ"), 3u);
    EXPECT_EQ(sim_->RequestCount("DRORADRQ"), 0u);
    EXPECT_EQ(ReadBulkFile(path), (QStringList{lines[0], BulkLine(a, 10, "YES"), lines[2],
                                               BulkLine(a, 12, "YES"), lines[4], lines[5]}));
    EXPECT_EQ(w.grid().table().recordCount(), 3);
    EXPECT_TRUE(w.grid()
                    .valueAt(0, QStringLiteral("Refusal"))
                    .toString()
                    .startsWith(QLatin1String("refused by the server")));
    EXPECT_TRUE(fetched.empty());
    EXPECT_FALSE(session::Flags().BulkSending);
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("Command1"))->isEnabled());
    ASSERT_FALSE(prompt_.messageTexts().isEmpty());
    EXPECT_TRUE(prompt_.messageTexts().back().contains("2 order(s) were taken by the server"))
        << qPrintable(prompt_.messageTexts().join("|"));
}

// An investor the investor master lacks: the window asks LoginGate once ("UINAMERQ"), pelksim
// answers, and the name comes back through "UIUSRRESP" and the road onto the window and into
// the master, so that the same investor is not asked again.
TEST_F(BoardOrderRoad, AnInvestorTheMasterLacksGetsItsNameThroughTheServer) {
    ASSERT_TRUE(host_.Start("LoginGate", "InitialiseLoginGate"));
    InstallRoad({"UIUSRRESP"});
    startup::State().IsInvestorMasterLoaded = true;
    pelk::gen::Options g;
    g.seed = sim_->options().seed;
    const pelk::gen::Investor investor = pelk::gen::BuildInvestors(g).at(1);
    const QString id = QString::fromStdString(investor.id);
    ASSERT_TRUE(mdlLineReader::GetUniqueNameUcc(id, refdata::MarketDisplayNames().RixSecond,
                                                QStringLiteral("EQUITY"))
                    .isEmpty());
    auto& w = Window(Vey("OD"), "ODDLOT", 7);
    QWidget& q = *w.widget();
    modules::SetText(q, QStringLiteral("edtInvestorID"), id);
    mdlODDLot::fnSetInvestorID(w);
    ASSERT_TRUE(sim_->WaitRequests("USERNAMQ", 1, 60000));
    auto* name = q.findChild<QLabel*>(QStringLiteral("lbltxtInvName"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(Pumped([&] { return !name->text().isEmpty(); })) << investor.name;
    EXPECT_EQ(name->text(), QString::fromStdString(investor.name));
    EXPECT_EQ(q.findChild<QLabel*>(QStringLiteral("lblInvestName"))->text(), "Investor Name");
    EXPECT_EQ(mdlInvestor::CurrentInvestorName(), QString::fromStdString(investor.name));

    // Known now: the master's row (with the client code the answer gave) is shown and nothing
    // more is asked.
    name->clear();
    mdlODDLot::fnSetInvestorID(w);
    EXPECT_EQ(name->text(), QString::fromStdString(investor.name + " (" + investor.account + ")"));
    EXPECT_FALSE(sim_->WaitRequests("USERNAMQ", 2, 300));
}

}  // namespace
