// Broadcasts of pelksim reach the message centre: public news to the broker's participant adds a
// row to the message window's news grid, and market status reports turn the market phase
// panel's lamps, through the broadcast channel, LinkAdapter ("GOTBCAST"), FeedReceiver, the bus
// and the main program's road; a dropped link that LinkAdapter opens again turns the main
// window's reconnect button green.
#include <gtest/gtest.h>

#include <QPushButton>

#include "core/forms/FormRegistry.h"
#include "core/forms/VbForm.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/platform/library.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmMktPhase.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MessageSink.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

// Runs a simulator inside the test process, connects the real adapter and receiver libraries to
// it, and checks that simulator commands end up as changes in widgets. The order in SetUp matters:
// the ports exist once the simulator has started and are stored before LinkAdapter is initialised,
// and the subscriptions and FeedReceiver are ready before the connection is asked for. The single
// test then goes through news, market phases and a reconnection in one session. Delivery is
// asynchronous, so each of these steps waits for its result with a time limit.
class MessageCentreFeed : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = platform::LoadLibrary("SettingStore.dll");
        ASSERT_NE(store_, 0u);
        pelk::sim::Options o;
        o.root = root_.path();
        sim_ = std::make_unique<pelk::sim::Simulator>(o);
        ASSERT_TRUE(sim_->Start());
        const auto& p = sim_->ports();
        // The same identifier is used in the news command below; news for another participant must
        // not reach the grid.
        Text("SetParticipantID", "PELKBRK01");
        pelk::common::testing::PointLinkAt({}, {p.primary, p.backup, p.nonPersistent, p.broadcast});

        notification::NotifyPump::Install();
        client_ = static_cast<int32_t>(notification::CreateNotifyWindow());
        notification::InstallRoad();
        messagecentre::InstallMessageCentre();
        for (const char* topic : {"UINEWS", "UISTATS", "UIORDADDRSP"}) {
            notification::MainSubscriptions::Subscribe(client_, topic);
        }
        ASSERT_EQ(platform::BindProc<int32_t()>(platform::LoadLibrary("FeedReceiver.dll"),
                                                "InitialiseFeedReceiver")(),
                  0);
        link_ = platform::LoadLibrary("LinkAdapter.dll");
        ASSERT_EQ(platform::BindProc<long()>(link_, "InitialiseCPHandler")(), 0);
        int32_t reconnect = 0;
        // The connection is requested over the bus, with a zero int32_t as payload; no log-on
        // takes place in this fixture.
        bus_.Publish("RECONN", &reconnect, sizeof reconnect);
        // News injected before the broadcast connection stands could be missed, and the test would
        // then wait for its row in vain.
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return sim_->Command("state dump connections").find("broadcast") !=
                       std::string::npos;
            },
            5000));
    }
    void TearDown() override {
        // The adapter goes before the simulator stops, so that it does not take the stop for a
        // dropped link and try to reconnect.
        platform::BindProc<long()>(link_, "UnInitialiseCPHandler")();
        sim_->Stop();
        notification::MessageSink::Install({});
        forms::FormRegistry::DestroyAll();
        notification::NotifyPump::SetDispatcher({});
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }
    // Calls the setter that the library behind store_ exports under the given name, so store_ has
    // to be loaded first.
    void Text(const char* setter, const std::string& value) const {
        platform::BindProc<int32_t(const char*)>(store_, setter)(value.c_str());
    }

    // Declared before sim_ and so destroyed after it: the simulator was given this folder as its
    // root.
    pelk::testing::TempRoot root_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    pelk::common::testing::BusRecorder bus_;
    uint32_t store_ = 0, link_ = 0;
    int32_t client_ = 0;
};

TEST_F(MessageCentreFeed, NewsMarketStatusAndAReconnectionReachTheWindows) {
    frmMessageWindow& w = forms::FormRegistry::Get<frmMessageWindow>();
    w.ensureLoaded();
    // Same text as the market named in the "set phase NSE" command below.
    refdata::SegmentSysInfo().NseEquity = "NSE";
    frmMktPhase& phase = forms::FormRegistry::Get<frmMktPhase>();
    phase.ensureLoaded();
    // Puts the lamp into a known state first, so that green later must come from the status
    // report.
    phase.SetLamp(phase.Lamp("ImgNseEq"), false);

    // Sent ahead of the broker's own news: if it were delivered, the grid would hold two rows
    // instead of one.
    EXPECT_EQ(sim_->Command("inject news OTHER 1 Not for this broker").rfind("ok, but", 0), 0u);
    EXPECT_EQ(sim_->Command("inject news PELKBRK01 2 House research on banks"), "ok");
    // The wait stops at the first row; the pause and the exact count after it catch a surplus one.
    ASSERT_TRUE(uitest::WaitFor([&] { return w.grdnews()->table().recordCount() >= 1; }, 10000));
    uitest::ProcessEventsFor(100);
    grid::MemTable& news = w.grdnews()->table();
    ASSERT_EQ(news.recordCount(), 1);
    EXPECT_EQ(news.value(0, news.fieldIndex("News")).toString(), "House research on banks");
    // The 2 in the news command is the priority, shown in the grid as "Medium".
    EXPECT_EQ(news.value(0, news.fieldIndex("Priority")).toString(), "Medium");

    EXPECT_EQ(sim_->Command("set phase NSE 2 OP"), "ok");
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return frmMktPhase::LampOf(phase.Lamp("ImgNseEq")) == "green"; }, 10000));
    EXPECT_EQ(sim_->Command("set phase Vey 2 OG AU"), "ok");
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return phase.Label("lblBoardAuction")->text() == "Auction  - OP Publication"; },
        10000));
    EXPECT_EQ(frmMktPhase::LampOf(phase.Lamp("imgBoardAuction")), "green");

    // A dropped link that comes back: the main window's button turns green. The stand-in main
    // window hands its button over as the main window's typed calls do.
    auto* main = new forms::VbForm("frmMainRix");  // the registry destroys it
    auto* button = new QPushButton("Reconnect", main);
    // Starts from red, so that the green awaited below proves a change.
    QPalette red = button->palette();
    red.setColor(QPalette::Button, Qt::red);
    button->setPalette(red);
    main->ensureLoaded();
    struct MainWindow final : modules::MainWindowStandIn {
        MainWindow(QWidget* w, QPushButton* b) : window(w), reconnect(b) {}
        bool Built() const override { return true; }
        QWidget* Widget() const override { return window; }
        QPushButton* ReconnectButton() const override { return reconnect; }
        QWidget* window;
        QPushButton* reconnect;
    } calls(main, button);
    struct Installed {
        // Keeps the calls installed until now before replacing them. The destructor puts them back
        // even when an ASSERT leaves the test early, and it runs before calls is destroyed, so the
        // global never refers to a dead object.
        explicit Installed(modules::MainWindowCalls& calls) : program(modules::MainWindow()) {
            modules::SetMainWindow(&calls);
        }
        ~Installed() { modules::SetMainWindow(&program); }
        modules::MainWindowCalls& program;
    } installed(calls);
    // SetUp waited for the broadcast connection only; the drop needs a persistent one to cut,
    // which the reply "ok 1" confirms.
    ASSERT_TRUE(sim_->WaitConnections(pelk::sim::Channel::Persistent, 1, 5000));
    EXPECT_EQ(sim_->Command("inject drop persistent"), "ok 1");
    // No command reopens the link: the adapter has to do it by itself within the 15 seconds.
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return button->palette().color(QPalette::Button) == QColor(0, 255, 0); }, 15000));
    EXPECT_EQ(button->toolTip(), "Connected");
    const QString log = w.Log_txt(4)->toPlainText();
    EXPECT_TRUE(log.contains("Reconnected Successfully")) << log.toStdString();
}

}  // namespace
