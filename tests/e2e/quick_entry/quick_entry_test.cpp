// The quick order entry against pelksim: the order goes out as the window filled it, a price
// warning comes back to the window that sent it, Yes re-sends the same order with only the
// confirmation changed, No sends nothing, and a rejection reaches the user.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <thread>

#include "Fixtures.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "entry/QuickTicketSubmit.h"
#include "entry/frmQOrderEntry.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/common/equity_orders.h"
#include "pelk/gen/masters.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/CaptionProvider.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::sim::OrderAnswer;

// Each test gets its own server road, temporary folder and Client window, while the reference
// data, session settings and form registry it fills belong to the whole process. SetUp therefore
// writes those values again for each test, and TearDown takes the windows down.
class QuickEntryRoad : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* topic : {"ORDADDCHE", "ORDREJCHE", "UIORDVOIL"}) {
            host_.bus().Record(topic);
        }
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        // Both pointers point into road_ and are set only once it has started. After a failed
        // ASSERT they may still be null, and GoogleTest runs TearDown even then, so TearDown must
        // not use them.
        sim_ = &road_.sim();
        orders_ = &road_.orders();
        orders_->SetFill(pelk::sim::FillMode::None);
        settings_.EnableAll();

        // The window's reference data from the same universe the road serves.
        const std::string data = root_.path().string() + "/data/";
        ASSERT_TRUE(pelk::gen::WriteMasterFiles(host_.universe(), data));
        // The file names depend on the session date, so they are asked of the same universe that
        // wrote the files.
        const auto names = pelk::gen::MasterNames(host_.universe().sessionDate);
        ASSERT_EQ(mdlLineReader::ScripFilesRead(QString::fromStdString(data + names.equity),
                                                QStringLiteral("EQ")),
                  0);
        refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
        n.NseEquity = "NSE";
        n.BseEquity = "BSE";
        n.NseFo = "NSE";
        n.RixFirst = "Rix";
        n.RixSecond = "Vey";
        mdlMain::InitEnum();
        // Answers a caption number with its own digits, 42 giving "42", so the windows get
        // captions without a caption file.
        struct Captions : mdlMain::ICaptionBook {
            QString SetText(int32_t number) override { return QString::number(number); }
        };
        mdlMain::RegisterCaptionBook([] { return std::make_unique<Captions>(); });
        session::Session().ConfigFolder = QString::fromStdString(root_.path().string()) + "/";
        session::Session().Edition = 1;
        mdlMainGenericCode::State().LoggedOff = false;
        mdlMain::OrderEntryDefaults().DefaultValidity = "DAY";
        mdlMain::OrderEntryDefaults().RetainSymbol = 1;
        mdlMain::OrderEntryDefaults().RetainAccountCode = 1;
        // Both limits lie far above the ticket's 10 shares and its value.
        session::Flags().SupervisorQtyLimit = 1000000;
        session::Flags().SupervisorValueLimit = QStringLiteral("1000000000");

        // The main program's road: the Client window hears the price warnings.
        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        // Once per process: the road's callback posts to whichever Client window is current.
        static const bool subscribed =
            notification::MainSubscriptions::Subscribe(client_, "UIORDVOIL");
        ASSERT_TRUE(subscribed);
    }
    void TearDown() override {
        // The reverse of SetUp: the forms go first, then the Client window, then the pump. The
        // subscription stays for the next test.
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }

    // Fills the registry's ticket and returns a reference that holds until TearDown destroys the
    // forms. The price counts ten-thousandths and must be a multiple of 100, as the box gets two
    // decimals: 1234500 becomes "123.45", but 1234567 would become "123.46" and no longer match
    // the price sent.
    frmQOrderEntry& Ticket(const pelk::gen::Instrument& i, int32_t price1e4) {
        auto& q = forms::FormRegistry::Get<frmQOrderEntry>();
        q.Show();
        q.cmbexcode().setText("NSE");
        q.cmbProduct().setText("EQUITY");
        q.edtSymbol().setText(QString::fromStdString(OrderHost::WindowSymbol(i)));
        q.edtQty().setText("10");
        q.edtprice().setText(QString::number(price1e4 / 10000.0, 'f', 2));
        q.edtInvestorid().setText("INV0001");
        q.cmd_Order().setEnabled(true);
        return q;
    }
    // The last order request pelksim received, unpacked.
    pc::TEquityOrderAddRequest LastAdd() const {
        // Call this only after WaitRequests has seen an order. The body starts after the header,
        // so the offset counts from 0 there.
        const auto message = sim_->LastRequest("EQORADRQ");
        pc::TEquityOrderAddRequest m;
        int offset = 0;
        m.Unpack(pc::ConstBytes(message).subspan(pelk::sim::hdr::kSize), &offset);
        return m;
    }
    // The vector is cut to the length Pack returns, so comparing two results compares the orders'
    // lengths and bytes. The 1024 bytes must hold the whole order.
    std::vector<uint8_t> Pack(pc::TEquityOrderAddRequest m) const {
        std::vector<uint8_t> bytes(1024);
        bytes.resize(static_cast<size_t>(m.Pack(bytes)));
        return bytes;
    }
    // Runs the event loop between looks at the condition, which may be called many times and so
    // must bear repeating.
    bool Pump(const std::function<bool()>& done) {
        return uitest::WaitFor(
            [&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                return done();
            },
            5000);
    }

    // Declared before road_, which is built from it and must be destroyed first.
    OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    pelk::sim::Simulator* sim_ = nullptr;
    pelk::sim::EquityOrders* orders_ = nullptr;
    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    int32_t client_ = 0;
};

TEST_F(QuickEntryRoad, APriceWarningReachesTheWindowAndYesResendsTheSameOrder) {
    uitest::ScriptedPrompt prompt;
    const auto& nse = host_.Pick(Segment::NseEquity, 2);
    // Four ticks above the base: with a base of 1000000 and a tick of 500 this is 1002000, typed
    // as "100.20".
    const int32_t price = nse.basePrice1e4 + 4 * nse.tickSize1e4;
    orders_->SetAnswer(OrderAnswer::PriceBand);
    frmQOrderEntry& q = Ticket(nse, price);
    // The answer is scripted before the click, since the question comes up while the test itself
    // is running the loop.
    prompt.answerMessage(prompt::vbYes);
    q.cmd_Order_Click();
    ASSERT_EQ(q.submission().lastSendResult(), 0);
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 1, 60000));
    const pc::TEquityOrderAddRequest first = LastAdd();
    EXPECT_EQ(first.m_OrderQty, 10);
    EXPECT_EQ(first.m_Price, price);
    EXPECT_EQ(first.m_ClientID, std::string("INV0001"));
    EXPECT_EQ(first.m_Symbol, host_.Unique(nse));

    // The warning comes back to this window; the user says Yes; the boxes meanwhile hold
    // another quantity and no price, which must not go out.
    q.edtQty().setText("77");
    q.edtprice().clear();
    // The wait inside is only 1 ms: a long one would hold up the very thread that has to show the
    // warning and send the order again.
    ASSERT_TRUE(Pump([&] { return sim_->WaitRequests("EQORADRQ", 2, 1); }));
    const pc::TEquityOrderAddRequest second = LastAdd();
    // Fatal, because the next line reads the first text.
    ASSERT_EQ(prompt.messageTexts().size(), 1);
    EXPECT_EQ(prompt.messageTexts()[0], "Price voildated Are you sure you want to continue?");
    EXPECT_EQ(second.m_OrderQty, 10);
    EXPECT_EQ(second.m_Price, price);
    EXPECT_NE(second.m_PriceProtect, first.m_PriceProtect);
    // Field for field the same order but the confirmation and the time.
    pc::TEquityOrderAddRequest same = second;
    // Only these two fields are levelled, so a difference in any other packed field still shows.
    same.SetTime(first.m_Time);
    same.SetPriceProtect(first.m_PriceProtect);
    EXPECT_EQ(Pack(same), Pack(first));
    // Confirmed, the order is taken.
    EXPECT_TRUE(host_.bus().WaitFor("ORDADDCHE", 1));
}

TEST_F(QuickEntryRoad, NoToThePriceWarningSendsNothingAndARejectionReachesTheUser) {
    uitest::ScriptedPrompt prompt;
    const auto& nse = host_.Pick(Segment::NseEquity, 3);
    orders_->SetAnswer(OrderAnswer::PriceBand);
    frmQOrderEntry& q = Ticket(nse, nse.basePrice1e4);
    prompt.answerMessage(prompt::vbNo);
    q.cmd_Order_Click();
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 1, 60000));
    // Checked apart from the prompt, so a failure tells whether the warning never came or the
    // window never asked.
    ASSERT_TRUE(host_.bus().WaitFor("UIORDVOIL", 1));
    ASSERT_TRUE(Pump([&] { return prompt.messageTexts().size() == 1; }))
        << prompt.messageTexts().join("; ").toStdString();
    // Leaves time for a wrong second order to be sent before its absence is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QCoreApplication::processEvents();
    // A passing run waits out the full 200 ms here.
    EXPECT_FALSE(sim_->WaitRequests("EQORADRQ", 2, 200));
    EXPECT_FALSE(q.submission().priceOverride());

    orders_->SetAnswer(OrderAnswer::RejectBySystem);
    // The returned reference is dropped because the registry hands back the window q already
    // refers to.
    Ticket(nse, nse.basePrice1e4);
    q.cmd_Order_Click();
    // The count runs over the whole test, so 2 means the first order plus this one.
    ASSERT_TRUE(sim_->WaitRequests("EQORADRQ", 2, 60000));
    // The rejection reaches the message window's road.
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            // The lines are fetched anew at each look, as the rejection may arrive later.
            for (const auto& line : host_.Lines()) {
                if (line.text.find("Order Rejected") != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        5000));
}

}  // namespace
