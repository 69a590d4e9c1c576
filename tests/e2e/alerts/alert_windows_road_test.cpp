// The alerts and news windows against pelksim through the real link. A price alert set in the
// alerts window reaches PriceAlerts, which fires it at each trade pelksim broadcasts that meets
// it (FeedReceiver, ScripMaster's "PRCHNGA"), and never once it is cancelled; an index alert on
// NIFTY fires on IndexBoard's "INCHNG". The news window's query goes through NewsLookup to
// pelksim's paged news answers and fills the list until the query ends. Screenshots go to the
// build folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <stdexcept>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "core/data/RecordSet.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "market/frmAlerts.h"
#include "market/frmMktNews.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/records/framework.h"
#include "pelk/records/instruments.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/HostNotifyRoad.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;
// Used both for the universe the test builds and for the simulator, so that the tokens and prices
// read here are those the simulator trades.
constexpr uint64_t kSeed = 9;
constexpr int32_t kWatch = 0x00200001;

// Finds an exported function by name and calls it. Fn has to match the export's real signature,
// because a procedure looked up by name carries no type to check against.
template <typename Fn, typename... Args>
auto Call(uint32_t lib, const char* name, Args... args) {
    auto* fn = platform::BindProc<Fn>(lib, name);
    EXPECT_NE(fn, nullptr) << name;
    return fn(args...);
}

// Finds a child by type and object name. A missing one throws, which gtest reports as a failure of
// that test, so the reference returned is always to a real control.
template <typename T>
T& Control(forms::FormBase& w, const char* name) {
    T* c = w.widget()->findChild<T*>(QString::fromLatin1(name));
    if (c == nullptr) {
        throw std::runtime_error(std::string("no control ") + name);
    }
    return *c;
}

// pelksim's broadcast through LinkCore, LinkAdapter, FeedReceiver, ScripMaster and IndexBoard to
// PriceAlerts; the alerts window on the real bus.
class PriceAlertsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // One date serves the universe, the written master files and their names, which therefore
        // agree with each other.
        const int32_t date = pelk::gen::SessionDate(pelk::gen::Options{});
        universe_ = pelk::gen::BuildUniverse(kSeed, pelk::gen::Size::Small, date);
        const std::string data = root_.path().string() + "/data/";
        ASSERT_TRUE(pelk::gen::WriteMasterFiles(universe_, data));
        // Tells the components where the master files are, and so comes before any of them is
        // initialised.
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\MASTERDOWNLOAD",
                                    "LOCALFILEPATH", data);
        settings_.EnableAll();
        const auto files = pelk::gen::MasterNames(date);
        ASSERT_EQ(mdlLineReader::ScripFilesRead(QString::fromStdString(data + files.equity),
                                                QStringLiteral("EQ")),
                  0);
        const pelk::common::testing::SettingStoreCalls store;
        // The first element spells out std::pair so that the type of the whole list can be
        // deduced; the braced ones after it convert to that type.
        for (const auto& [setter, value] : {std::pair{"SetNSE_EQPathName", files.equity},
                                            {"SetNSE_FNOPathName", files.fo},
                                            {"SetIPO_PathName", files.ipo},
                                            {"SetCurrncyPathName", files.currency},
                                            {"SetCommodityPathName", files.commodity},
                                            {"SetUniqueUserID", std::string("USER01")}}) {
            store.Call<int32_t(const char*)>(setter, value.c_str());
        }
        store.Call<int32_t(char)>("SetPriceQryFlag", 'N');

        pelk::sim::Options o;
        o.seed = kSeed;
        sim_ = std::make_unique<pelk::sim::Simulator>(o);
        ASSERT_TRUE(sim_->Start());
        // The ports are read after the simulator has started, and only then is the link pointed at
        // them.
        const auto& p = sim_->ports();
        pelk::common::testing::PointLinkAt(store,
                                           {p.primary, p.backup, p.nonPersistent, p.broadcast});

        refdata::MarketDisplayNames().NseEquity = "NSE";
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::India));

        // Recording starts before the components do, so that no alert can go by unrecorded.
        ASSERT_TRUE(bus_.RecordRows("UIALERTDWN", 1, 1));
        ASSERT_TRUE(bus_.RecordRows("UIORDADDRSP", 1, 1));
        sm_ = platform::LoadLibrary("ScripMaster.dll");
        ASSERT_EQ(Call<int32_t()>(sm_, "InitialiseScripMaster"), 0);
        // These are set up before the link, so the receivers of the broadcast are in place when
        // the connection is made.
        for (const auto& [library, entry] :
             {std::pair{"FeedReceiver.dll", "InitialiseFeedReceiver"},
              std::pair{"IndexBoard.dll", "InitialiseIndexBoard"},
              std::pair{"PriceAlerts.dll", "InitialiseAlerts"}}) {
            ASSERT_EQ(Call<int32_t()>(platform::LoadLibrary(library), entry), 0) << library;
        }
        link_ = platform::LoadLibrary("LinkAdapter.dll");
        ASSERT_EQ(Call<long()>(link_, "InitialiseCPHandler"), 0);
        int32_t reconnect = 0;
        bus_.Publish("RECONN", &reconnect, sizeof reconnect);
        // Connecting goes on in the background. Without this wait a trade could be injected before
        // there is a broadcast connection to carry it.
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return sim_->Command("state dump connections").find("broadcast") !=
                       std::string::npos;
            },
            5000));
        feed_ = pelk::sim::BroadcastFeedOf(*sim_);
        ASSERT_NE(feed_, nullptr);

        auto& w = Window();
        // The test fills the index list itself, for Set to choose from.
        Control<forms::VbComboBox>(w, "cmbIndex").AddItem(QStringLiteral("NIFTY"));
        Control<forms::VbComboBox>(w, "cmbIndex").AddItem(QStringLiteral("SENSEX"));
    }
    // Undoes SetUp from the outside in: the windows, the link, the other components by the quit
    // topic, and the simulator last, so that nothing is left talking to a server that has gone.
    // The default locale is put back for the tests that follow.
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        Call<long()>(link_, "UnInitialiseCPHandler");
        std::vector<uint8_t> quit(4, 0);
        bus_.Publish("UIAPPQUIT", quit.data(), 4);
        sim_->Stop();
        QLocale::setDefault(QLocale::c());
    }

    static frmAlerts& Window() {
        auto& w = forms::FormRegistry::Get<frmAlerts>();
        w.ensureLoaded();
        w.Show();
        return w;
    }
    // Fills the entry row and presses the set button, as the dealer does.
    static void Set(const QString& type, const QString& symbol, const char* condition,
                    const QString& value) {
        auto& w = Window();
        // The alert type comes first, as it decides which fields count: PRICE takes the symbol box
        // and the last traded price, and any other type takes the index list.
        Control<forms::VbComboBox>(w, "cmbAlert").setText(type);
        if (type == QLatin1String("PRICE")) {
            Control<QLineEdit>(w, "edtSymbol").setText(symbol);
            Control<forms::VbComboBox>(w, "cmbData").setText(QStringLiteral("LTP"));
        } else {
            Control<forms::VbComboBox>(w, "cmbIndex").setText(symbol);
        }
        Control<forms::VbComboBox>(w, "cmbType").setText(QString::fromLatin1(condition));
        Control<QLineEdit>(w, "edtPresetVal").setText(value);
        w.cmdSetalerts_Click();
    }
    // ScripMaster passes an instrument's price changes on only while a watch holds it.
    void Watch(const std::string& unique) {
        // The request holds only the raw pointers of these two strings. They are members so that
        // the strings live on after this function returns. Each instrument in the list ends with a
        // semicolon.
        symbols_ = platform::Bstr(unique + ";");
        flag_ = platform::Bstr(std::string("1"));
        rec::MWInfoRequestRec request{symbols_.get(), flag_.get()};
        auto* snapshot = platform::BindProc<rec::GetSnapshotFn>(
            platform::LoadLibrary("Dispatcher.dll"), "GetSnapshot");
        ASSERT_NE(snapshot, nullptr);
        // Recorded before the snapshot is asked for, so that the price query it sets off cannot be
        // missed. Waiting for that query shows that the watch has been taken up before any trade
        // is injected.
        ASSERT_TRUE(bus_.Record("STPRCQRYREQ"));
        int32_t asker = kWatch;
        const char* topic = "GETMWINFO";
        int32_t length = sizeof request;
        ASSERT_EQ(snapshot(&asker, &topic, &topic, &request, &length, 0), 0);
        ASSERT_TRUE(bus_.WaitFor("STPRCQRYREQ", 1));
    }
    // The alert texts in order of arrival, which the tests rely on to match each one to its trade.
    std::vector<std::string> Fired() const {
        std::vector<std::string> out;
        for (const auto& row : bus_.Rows("UIALERTDWN")) {
            out.push_back(row.texts.at(0));
        }
        return out;
    }
    // Nothing more arrives for a while (the feed is asynchronous).
    static void Settle() { uitest::ProcessEventsFor(300); }

    pelk::testing::TempRoot root_;
    refdatatest::FakeSettings settings_;
    pelk::gen::Universe universe_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    std::shared_ptr<pelk::sim::BroadcastFeed> feed_;
    pelk::common::testing::BusRecorder bus_;
    uitest::ScriptedPrompt prompt_;
    platform::Bstr symbols_, flag_;
    uint32_t sm_ = 0, link_ = 0;
};

TEST_F(PriceAlertsRoad, APriceAlertFiresAtEachTradeThatMeetsItAndACancelledOneNever) {
    const pelk::gen::Instrument* equity = nullptr;
    for (const auto& i : universe_.instruments) {
        // The tick size divides the price below, so an instrument with none is passed over.
        if (i.segment == pelk::gen::Segment::NseEquity && i.series == "EQ" && i.tickSize1e4 > 0) {
            equity = &i;
            break;
        }
    }
    ASSERT_NE(equity, nullptr);
    const int32_t tick = equity->tickSize1e4;
    // Rounds the base price down to a whole tick and goes 20 ticks up. With a base of 1234567 and
    // a tick of 500 that is (2469 + 20) * 500 = 1244500, or 124.45, so the trigger is itself a
    // price on the tick grid.
    const int32_t trigger = (equity->basePrice1e4 / tick + 20) * tick;
    const auto text = [](int32_t price) { return QString::number(price / 10000.0, 'f', 2); };
    const QString symbol = QString::fromStdString(equity->symbol) + QStringLiteral(" (EQ)");
    // The broadcast and ScripMaster know the instrument by its token.
    const std::string token = std::to_string(equity->token);
    Watch("2-" + token);

    // The dealer types the symbol up to its series and Enter takes it from the look-ahead list.
    auto& box = Control<QLineEdit>(Window(), "edtSymbol");
    box.setText(symbol.left(1));
    // Drops the last two characters, leaving the series unfinished, so that the full text checked
    // below can only have come from the look-ahead list.
    box.setText(symbol.chopped(2));
    // 13 is the key code of Enter.
    int16_t enter = 13;
    Window().edtSymbol_KeyPress(enter);
    ASSERT_EQ(box.text(), symbol);
    Set("PRICE", symbol, "Is Greater than", text(trigger));
    // A second alert, below the trigger, is cancelled before the market gets there.
    Set("PRICE", symbol, "Is Lesser than", text(trigger - 10 * tick));
    ASSERT_EQ(Window().grid().table().recordCount(), 2);
    // Queued first, because CancelRow asks for confirmation before it returns.
    prompt_.answerMessage(prompt::vbOK);
    // Rows count from 0 in the order the alerts were set, so this is the second one.
    Window().CancelRow(1);
    ASSERT_EQ(Window().grid().table().recordCount(), 1);

    // One tick above the trigger fires. Twenty below would fire only the cancelled alert, set at
    // ten below. The trigger itself does not fire, as the condition is strictly greater. Three
    // ticks above fires again, which makes two in all.
    const int32_t trades[] = {trigger + tick, trigger - 20 * tick, trigger, trigger + 3 * tick};
    for (const int32_t price : trades) {
        ASSERT_EQ(sim_->Command("inject trade " + token + " 0 " + std::to_string(price)), "ok");
        // A pause after each trade lets its alert come through before the next price, keeping the
        // order of the alerts that of the trades.
        Settle();
    }
    ASSERT_TRUE(bus_.WaitFor("UIALERTDWN", 2));
    // The wait above ends at the second alert; this gives an unwanted third one time to arrive and
    // be counted.
    Settle();
    const std::vector<std::string> fired = Fired();
    ASSERT_EQ(fired.size(), 2u) << (fired.empty() ? "" : fired.back());
    for (size_t i = 0; i < fired.size(); ++i) {
        // The two alerts belong to the first and the last trade.
        const int32_t price = i == 0 ? trades[0] : trades[3];
        EXPECT_EQ(
            fired[i].rfind("  Alert Details :  " + symbol.toStdString() +
                               "   Price Greater Than LTP Price @ " + text(price).toStdString() +
                               " [SetPrice @ " + text(trigger).toStdString() + "] for ",
                           0),
            0u)
            << fired[i];
    }
    // The same text also goes to the message window.
    EXPECT_EQ(bus_.Rows("UIORDADDRSP").size(), 2u);

    Window().widget()->resize(1100, 260);
    QCoreApplication::processEvents();
    Window().widget()->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath("frmAlerts-pelksim.png"));
}

TEST_F(PriceAlertsRoad, ANiftyAlertFiresOnTheIndexChange) {
    Set("INDEX", QStringLiteral("NIFTY"), "Is Greater than", QStringLiteral("21550"));
    ASSERT_EQ(Window().grid().table().recordCount(), 1);
    // Index values are injected in hundredths: 2156025 is 21560.25. Of the four, 21540.00 is below
    // the trigger and 21550.00 equals it, so only the second and the fourth fire.
    for (const char* value : {"2154000", "2156025", "2155000", "2157000"}) {
        ASSERT_EQ(sim_->Command(std::string("inject index NIFTY ") + value), "ok");
        Settle();
    }
    // An index the simulator does not know is refused by name, so the "ok" answers above do mean
    // that NIFTY was found.
    EXPECT_EQ(sim_->Command("inject index NOSUCH 100"), "unknown index");
    ASSERT_TRUE(bus_.WaitFor("UIALERTDWN", 2));
    Settle();
    const std::vector<std::string> fired = Fired();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].rfind("  Alert Details :  NIFTY  Greater Than Trigger Price @ 21560.25 "
                             "[SetPrice @ 21550.00] for ",
                             0),
              0u)
        << fired[0];
    EXPECT_NE(fired[1].find("@ 21570.00 [SetPrice @ 21550.00]"), std::string::npos) << fired[1];
}

// The news window on the logged-on road: NewsLookup asks pelksim's market-data family a block
// at a time and ends the query with kind 12.
class NewsWindowRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The component has to be named before the road is started.
        road_.AddComponent("NewsLookup", "InitialiseNewsLookup");
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        host_.SetSetting("SetParticipantID", "PART01");
        // The window's way of getting answers, put up after the road has started and taken down in
        // TearDown in reverse, once the form is gone.
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        refdatatest::SetDisplayNames();
        mdlMain::InitEnum();
        session::Session().Edition = 1;
        settings_.EnableAll();
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }
    pelk::orders::testing::OrderHost host_;
    // road_ and notifies_ are both built on host_, so it must stay first. notifies_ is declared
    // last and is therefore the first to be destroyed.
    pelk::orders::testing::OrderRoad road_{host_};
    refdatatest::FakeSettings settings_;
    uitest::ScriptedPrompt prompt_;
    uitest::HostNotifyRoad<pelk::orders::testing::OrderHost> notifies_{host_};
};

TEST_F(NewsWindowRoad, AQueryFillsTheWindowOverSeveralBlocksAndEndsWithKind12) {
    auto& w = forms::FormRegistry::Get<frmMktNews>();
    w.ensureLoaded();
    w.Show();
    auto& refresh = Control<QPushButton>(w, "cmdRefresh");
    // Under load the whole answer can be handled while the send waits for the link, so the
    // window may already be given back when the click returns.
    w.cmdRefresh_Click();
    // The refresh button is disabled while the query is open, so its return marks the end. On a
    // timeout the message tells how many rows had come.
    ASSERT_TRUE(notifies_.Until([&] { return refresh.isEnabled(); }))
        << w.grdnews().table().recordCount() << " rows";
    // Five a block: the day's forty items took eight requests.
    EXPECT_EQ(w.grdnews().table().recordCount(), 40);
    EXPECT_TRUE(road_.sim().WaitRequests("MSGDLDRQ", 8, 60000));
    // The rows kept for printing must be the whole answer too, not just the last block.
    EXPECT_EQ(w.PrintRows()->RecordCount(), 40);
    EXPECT_FALSE(w.grdnews().valueAt(0, QStringLiteral("Subject")).toString().isEmpty());
    EXPECT_TRUE(Control<QPushButton>(w, "cmdPrint").isEnabled());
    // No message box may have appeared on the way; if one did, its text is printed with the
    // failure.
    EXPECT_TRUE(prompt_.messageTexts().isEmpty()) << prompt_.messageTexts().join("|").toStdString();

    w.widget()->resize(900, 420);
    // Lets the new size take effect before the picture is taken.
    QCoreApplication::processEvents();
    w.widget()->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath("frmMktNews-pelksim.png"));
}

}  // namespace
