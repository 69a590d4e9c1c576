// The dealer spread order book against pelksim through the real link: the day's spread orders
// of the order download and a spread order published as the order ticket publishes it reach the
// book through the spread order cache's snapshot; the book's Cancel goes out through DerivEntry
// as the spread cancel and comes back as the changed row; its Order History asks OrderTrail for
// a day spread's events and the history window fills and ends.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "books/frmEQOrdSpread.h"
#include "books/frmOrderTrail.h"
#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/gen/day_spreads.h"
#include "pelk/gen/logon_files.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/records/orders.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/RoadWait.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;

class SpreadBookRoad : public ::testing::Test {
protected:
    void SetUp() override {
        road_.AddComponent("DerivOrderBook", "InitialiseDerivOrderBook");
        road_.AddComponent("DerivEntry", "InitialiseDerivEntry");
        road_.AddComponent("OrderTrail", "InitialiseOrderTrail");
        road_.AddComponent("DownLoads", "InitialiseDownLoads");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        // What the program's start-up subscribes for the history window.
        for (const char* topic : {"UIORDHIS", "UIQURYEND"}) {
            notification::MainSubscriptions::Subscribe(mdlMainGenericCode::ClientHandle(),
                                                       QString::fromLatin1(topic));
        }
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        n.Mcx = QStringLiteral("MCX-SX");
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        session::Session().Logon.UserName = QStringLiteral("DEALER01");
        session::Session().ConfigFolder = QString::fromStdString(host_.root().string()) + "/";
        book_ = &forms::FormRegistry::Get<frmEQOrdSpread>();
        book_->OrdInIt();
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }
    void Pump() {
        host_.Notifies();
        QCoreApplication::processEvents();
        notification::DispatchNotify(100, 0);
        notification::DispatchNotify(0, 0);
    }
    template <typename Pred>
    bool Until(Pred done, int ms = 8000) {
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }
    QString Cell(const QString& ref, const char* field) const {
        grid::MemTable& t = book_->grdThis()->table();
        const int row = t.findKey(ref);
        return row < 0 ? QString() : t.value(row, t.fieldIndex(QLatin1String(field))).toString();
    }
    // The order download of a log-on, as the start-up asks for it.
    void Download() {
        // The download answers the users of the simulator's users file only.
        const std::filesystem::path users =
            road_.sim().options().root / "sim" / std::string(pelk::gen::kUsersFileName);
        if (!std::filesystem::exists(users)) {
            std::filesystem::create_directories(users.parent_path());
            std::vector<pelk::gen::UserRecord> all = pelk::gen::DefaultUsers();
            for (pelk::gen::UserRecord& u : all) {
                u.hash = pelk::gen::HashPassword("unused");
            }
            // The other test of this file may write it at the same time: either copy serves.
            pelk::gen::WriteUsersFile(users, all);
        }
        ASSERT_TRUE(std::filesystem::exists(users));
        // The 48-byte trigger: query type, date and value 0 (from the start), the user text,
        // then the request header's client id at 29. (Its header clashes with the GUI's.)
        char trigger[48] = {};
        std::strncpy(trigger + 29, pelk::orders::testing::kDealer, 12);
        host_.Publish("ORBDLDRQ", trigger, sizeof trigger);
    }
    void Focus(const QString& ref) {
        book_->grdThis()->setFocusedRow(book_->grdThis()->table().findKey(ref));
        book_->FixControls();
    }

    OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    uitest::ScriptedPrompt prompt_;
    frmEQOrdSpread* book_ = nullptr;
};

TEST_F(SpreadBookRoad, TheDaysSpreadsAndALiveOneFillTheBookAndItsCancelComesBack) {
    ASSERT_EQ(road_.sim().Command("set fill none"), "ok");
    const auto day = pelk::gen::BuildDaySpreads(host_.universe(), road_.sim().options().seed);
    ASSERT_FALSE(day.empty());
    Download();
    // The download also carries the day book's orders on spread contracts.
    ASSERT_TRUE(Until([&] {
        return std::all_of(day.begin(), day.end(), [&](const auto& s) {
            return !Cell(QString::fromStdString(s.orderNo), "Symbol").isEmpty();
        });
    })) << book_->grdThis()->table().recordCount()
        << err::ReportText().toStdString();
    for (const auto& s : day) {
        const QString ref = QString::fromStdString(s.orderNo);
        ASSERT_FALSE(Cell(ref, "Symbol").isEmpty()) << s.orderNo;
        EXPECT_EQ(Cell(ref, "Investor ID"), QString::fromStdString(s.client));
        EXPECT_EQ(Cell(ref, "Qty").toInt(), s.quantity);
        EXPECT_EQ(Cell(ref, "Symbol1"), QString::fromStdString(s.nearLeg->contractName));
        EXPECT_EQ(Cell(ref, "Product"),
                  s.product == 5 ? QString::fromStdString(s.contract->contractName.substr(0, 6))
                                 : QStringLiteral("FUTCUR"));
    }

    // A currency spread as the order ticket publishes it.
    const pelk::gen::Instrument* spread = nullptr;
    for (const auto& s : day) {
        if (s.product == 1) {
            spread = s.contract;
            break;
        }
    }
    ASSERT_NE(spread, nullptr);
    const int before = book_->grdThis()->table().recordCount();
    Texts t;
    rec::OrderAddRec r{};
    r.Quantity = std::max(1, spread->lotSize);
    r.SegmentNo = 1;
    r.InstrumentKind = 8;
    r.Price = spread->basePrice1e4;
    r.OrderType = 1;
    r.Exchange = 0;
    r.Settlement = 2;
    r.PriceConfirmed = 1;
    r.InvestorId = t("INV0003");
    r.Symbol = t(spread->contractName);
    r.SettlorOrClass = t("SETT1");
    r.ShortSellRef = t("");
    host_.Publish("DRORADRQ", &r, sizeof r);
    grid::MemTable& table = book_->grdThis()->table();
    QString ref;
    ASSERT_TRUE(Until([&] {
        for (int row = 0; row < table.recordCount(); ++row) {
            if (table.value(row, table.fieldIndex(QStringLiteral("Investor ID"))).toString() ==
                QLatin1String("INV0003")) {
                ref = table.value(row, table.fieldIndex(QStringLiteral("OrderRefNo"))).toString();
            }
        }
        return table.recordCount() > before && Cell(ref, "Status") == QLatin1String("PENDING");
    })) << table.recordCount()
        << " " << err::ReportText().toStdString();
    EXPECT_EQ(Cell(ref, "Symbol"), QString::fromStdString(spread->contractName));

    Focus(ref);
    auto* cancel = book_->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    ASSERT_TRUE(cancel->isEnabled());
    book_->cmdCancel_Click();
    EXPECT_FALSE(cancel->isEnabled());
    ASSERT_TRUE(Until([&] { return Cell(ref, "Status") == QLatin1String("CANCELED"); }))
        << Cell(ref, "Status").toStdString();
    EXPECT_EQ(Cell(ref, "PStatus"), QStringLiteral("Q"));
    EXPECT_EQ(table.recordCount(), before + 1);

    // A spread of the day still open cancels the same way: pelksim finds it in the day's book.
    const auto open = std::find_if(day.begin(), day.end(), [](const auto& s) {
        return s.status == pelk::gen::kStatusPending ||
               s.status == pelk::gen::kStatusPartiallyExecuted;
    });
    ASSERT_NE(open, day.end());
    const QString dayRef = QString::fromStdString(open->orderNo);
    Focus(dayRef);
    ASSERT_TRUE(cancel->isEnabled());
    book_->cmdCancel_Click();
    ASSERT_TRUE(Until([&] { return Cell(dayRef, "Status") == QLatin1String("CANCELED"); }))
        << Cell(dayRef, "Status").toStdString() << " " << err::ReportText().toStdString();

    book_->setCaption(QStringLiteral("Local Spread Order Book ( DEALER01 )"));
    book_->resize(1000, 300);
    book_->show();
    QCoreApplication::processEvents();
    book_->grab().save(QStringLiteral(PELK_TEST_OUTPUT_DIR "/e2e_frmEQOrdSpread.png"));
}

TEST_F(SpreadBookRoad, OrderHistoryOfADaySpreadFillsTheHistoryWindowAndEnds) {
    const auto day = pelk::gen::BuildDaySpreads(host_.universe(), road_.sim().options().seed);
    const auto traded =
        std::find_if(day.begin(), day.end(), [](const auto& s) { return s.events.size() > 1; });
    ASSERT_NE(traded, day.end());
    const QString ref = QString::fromStdString(traded->orderNo);
    Download();
    ASSERT_TRUE(Until([&] { return !Cell(ref, "Symbol").isEmpty(); }));
    Focus(ref);
    int rows = -1;
    bool ended = false;
    prompt_.onModal([&](forms::FormBase& form) {
        auto& trail = dynamic_cast<frmOrderTrail&>(form);
        ended = Until([&] { return trail.HistoryQueryEnded(); });
        rows = trail.grdHist()->table().recordCount();
        trail.Hide();
    });
    book_->cmdordhist_Click();
    EXPECT_TRUE(ended) << err::ReportText().toStdString();
    EXPECT_EQ(rows, static_cast<int>(traded->events.size()));
    auto& trail = forms::FormRegistry::Get<frmOrderTrail>();
    EXPECT_EQ(trail.Caption(), QStringLiteral("History of Order: ") + ref + QStringLiteral(" (") +
                                   Cell(ref, "Symbol") + QLatin1Char(')'));
}

}  // namespace
