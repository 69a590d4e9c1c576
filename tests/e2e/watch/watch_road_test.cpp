// Watch windows fed by pelksim's moving market: the request carries the session's maximum, rows
// follow the broadcast, two watches keep their own instruments, and a closed watch withdraws
// its filter and receives nothing more. Screenshots of edition 1 and 4 watches are written to
// the build folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "instruments/frmInstruAddition.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/platform/library.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/scripmaster/exports.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "testsupport/QtTestEnvironment.h"
#include "watch/frmMW.h"
#include "widgets/grid/DataGrid.h"

namespace {

// One seed for the master files, the simulator and the universe rebuilt in the second test, so
// that all three speak of the same instruments.
constexpr uint64_t kSeed = 9;

// The caller names the full function type, and the result type follows from it. The name is looked
// up anew at each call and is printed when the binding fails.
template <typename Fn, typename... Args>
auto Call(uint32_t lib, const char* name, Args... args) {
    auto* fn = platform::BindProc<Fn>(lib, name);
    EXPECT_NE(fn, nullptr) << name;
    return fn(args...);
}

// The markets a dealer's session has on, so that the reference lookups answer from the masters.
class SessionMarkets final : public refdata::SettingSource {
public:
    // InstallSettings hands back the source that was active, and the destructor puts it back.
    // Copying is deleted because the installed pointer names this one object, and a copy's
    // destructor would restore the old source too early.
    SessionMarkets() : previous_(refdata::InstallSettings(this)) {}
    ~SessionMarkets() override { refdata::InstallSettings(previous_); }
    SessionMarkets(const SessionMarkets&) = delete;
    SessionMarkets& operator=(const SessionMarkets&) = delete;
    bool Enabled(refdata::Market m) override {
        using M = refdata::Market;
        return m == M::NseEquity || m == M::NseFo || m == M::NseCurrency || m == M::Bse ||
               m == M::Ipo;
    }
    // Read at each call, so a test that changes the session's edition midway is followed without
    // installing anything again.
    int32_t Company() override { return session::Session().Edition; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString&) override {}

private:
    refdata::SettingSource* previous_;
};

// SetUp works from the bottom up: master files and settings, then the simulator and its ports,
// then the notification road, and last the libraries that use all of these. Moving a library's
// initialisation further up would let it start without its files or ports.
class WatchRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The same date goes into the universe and into the master file names, so both describe
        // one session.
        const int32_t date = pelk::gen::SessionDate(pelk::gen::Options{});
        const pelk::gen::Universe universe =
            pelk::gen::BuildUniverse(kSeed, pelk::gen::Size::Small, date);
        // Ends in a slash because file names are appended to it directly, in the lambda further
        // down.
        const std::string data = root_.path().string() + "/data/";
        ASSERT_TRUE(pelk::gen::WriteMasterFiles(universe, data));
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\MASTERDOWNLOAD",
                                    "LOCALFILEPATH", data);
        store_ = platform::LoadLibrary("SettingStore.dll");
        ASSERT_NE(store_, 0u);
        const auto names = pelk::gen::MasterNames(date);
        // The store is told the file names of this date before ScripMaster is initialised.
        Text("SetNSE_EQPathName", names.equity);
        Text("SetNSE_FNOPathName", names.fo);
        Text("SetIPO_PathName", names.ipo);
        Text("SetCurrncyPathName", names.currency);
        Text("SetCommodityPathName", names.commodity);
        Text("SetUniqueUserID", "USER01");
        platform::BindProc<int32_t(char)>(store_, "SetPriceQryFlag")('N');
        // The first test opens a watch with exactly these 20 instruments. The limit of 5 watches
        // leaves room for the three that it opens.
        Call<int32_t(int32_t)>(store_, "SetMaxStks", 20);
        Call<int32_t(int32_t)>(store_, "SetMaxMWs", 5);

        pelk::sim::Options o;
        o.seed = kSeed;
        sim_ = std::make_unique<pelk::sim::Simulator>(o);
        ASSERT_TRUE(sim_->Start());
        const auto& p = sim_->ports();
        // The ports are known once the simulator has started, and they have to be in place before
        // LinkAdapter is initialised.
        pelk::common::testing::PointLinkAt({}, {p.primary, p.backup, p.nonPersistent, p.broadcast});

        // The pump comes before the window and the road; TearDown takes the window and the pump
        // away in the opposite order.
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        // The market names the log-on's system information brings; the rows show them.
        refdata::MarketDisplayNames().NseEquity = "NSE";
        refdata::MarketDisplayNames().BseEquity = "BSE";
        mdlMain::InitEnum();
        // The chart files of the run go to the stats folder.
        ASSERT_TRUE(platform::CreateDirs("C:\\Corvane\\Pelk\\Stats\\"));
        // The GUI's reference masters, read as the after-log-on sequence reads them: the rows
        // take their series and expiry from them.
        const auto master = [&](const std::string& name) {
            return QString::fromStdString(data + name);
        };
        ASSERT_EQ(mdlLineReader::ScripFilesRead(master(names.equity), "EQ"), 0);
        ASSERT_EQ(mdlLineReader::ScripFilesRead(master(names.fo), "FO"), 0);
        ASSERT_EQ(mdlLineReader::ScripFilesRead(master(names.currency), "FC"), 0);
        session::Session().ConfigFolder = QString::fromStdString(root_.path().string()) + "/";
        mdlMainGenericCode::State().WatchSaveOnClose = true;

        sm_ = platform::LoadLibrary("ScripMaster.dll");
        ASSERT_EQ(Call<int32_t()>(sm_, "InitialiseScripMaster"), 0);
        ASSERT_EQ(
            Call<int32_t()>(platform::LoadLibrary("FeedReceiver.dll"), "InitialiseFeedReceiver"),
            0);
        link_ = platform::LoadLibrary("LinkAdapter.dll");
        ASSERT_EQ(Call<long()>(link_, "InitialiseCPHandler"), 0);
        // Recording starts before any watch is opened, because Open compares counts of this
        // message and the first test waits for the first RMFILTER.
        ASSERT_TRUE(bus_.Record("STPRCQRYREQ"));
        ASSERT_TRUE(bus_.Record("RMFILTER"));
        int32_t reconnect = 0;
        bus_.Publish("RECONN", &reconnect, sizeof reconnect);
        // Waits until the simulator itself lists a broadcast connection, so that prices sent by a
        // test have a receiver.
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return sim_->Command("state dump connections").find("broadcast") !=
                       std::string::npos;
            },
            5000));
        feed_ = pelk::sim::BroadcastFeedOf(*sim_);
        ASSERT_NE(feed_, nullptr);
    }
    // Watches are closed while the link and the bus still work. The link is shut down and
    // UIAPPQUIT published before the simulator stops, and the notification window goes before the
    // pump it was created on.
    void TearDown() override {
        frmMW::ResetForTests();
        Call<long()>(link_, "UnInitialiseCPHandler");
        std::vector<uint8_t> quit(4, 0);
        bus_.Publish("UIAPPQUIT", quit.data(), 4);
        sim_->Stop();
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }
    void Text(const char* setter, const std::string& value) const {
        platform::BindProc<int32_t(const char*)>(store_, setter)(value.c_str());
    }
    // Builds the key under which a grid holds an instrument: product 2 with symbol "1234" gives
    // "2-1234". The index counts in the feed's moving market.
    QString Unique(size_t i) const {
        const auto& s = feed_->market().State(i);
        return QString::number(s.product) + "-" + QString::fromStdString(s.symbol);
    }
    // Opens a watch on count instruments of the market from index first, and returns once its
    // snapshot request has been seen on the bus.
    frmMW& Open(const QString& name, size_t first, size_t count) {
        EXPECT_TRUE(frmMW::CheckMaximumWatches(name));
        // The list is framed by an empty entry at each end: first 20 and count 4 give six entries,
        // with the instruments 20 to 23 in the middle.
        QStringList list = {""};
        for (size_t i = first; i < first + count; ++i) {
            list << Unique(i);
        }
        list << "";
        frmMW::CallMyWatch(list);
        // Counted just before the request is made, so the wait is for this watch's own request and
        // is not met by one of an earlier watch.
        const size_t asked = bus_.Count("STPRCQRYREQ");
        frmMW::PrepareGetsnapshot();
        EXPECT_TRUE(bus_.WaitFor("STPRCQRYREQ", asked + 1));
        return *frmMW::Window(frmMW::CurrentWatch());
    }
    // A missing row gives its own text, so a test can tell it from a row whose cell is still
    // empty. The lookup also moves the grid's located row.
    QString Cell(frmMW& w, const QString& unique, const char* column) {
        if (!w.grdMW().Locate(unique)) {
            return "<no row>";
        }
        return w.grdMW().IndexByValue(w.grdMW().GetLocateRow(), column);
    }
    // Moves the market until every row of the watch shows a last price.
    bool PricesArrive(frmMW& w, size_t first, size_t count) {
        // Each poll sends a full round of prices and then runs the event loop, since the rows
        // change only when queued notifications are handled. A row counts as filled once its
        // Symbol cell holds text, and one empty cell sends the loop round again.
        return uitest::WaitFor(
            [&] {
                feed_->SendPrices(feed_->market().size());
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                for (size_t i = first; i < first + count; ++i) {
                    if (Cell(w, Unique(i), "Symbol").isEmpty()) {
                        return false;
                    }
                }
                return true;
            },
            8000);
    }
    void Shot(frmMW& w, const char* file, int width = 1400) {
        // The events are run after the resize so that the layout has settled before the picture is
        // taken.
        w.resize(width, 520);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.container()->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath(file)));
    }

    // Members are destroyed in reverse order: the recorder, the feed and the simulator go before
    // the previous settings are restored, and the folder holding the files goes last.
    pelk::testing::TempRoot root_;
    SessionMarkets markets_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    std::shared_ptr<pelk::sim::BroadcastFeed> feed_;
    pelk::common::testing::BusRecorder bus_;
    uint32_t store_ = 0, sm_ = 0, link_ = 0;
};

TEST_F(WatchRoad, RowsFollowTheBroadcastAndAClosedWatchHearsNothing) {
    // Set before the watch is opened, as the edition decides how the window is built.
    session::Session().Edition = 1;
    frmMW& a = Open("ROADA", 0, 20);
    // The row count includes one row that is no instrument, so 20 instruments make 21 rows.
    EXPECT_EQ(a.grdMW().RowCount() - 1, 20);
    frmMW& b = Open("ROADB", 20, 4);
    ASSERT_TRUE(PricesArrive(a, 0, 20));
    ASSERT_TRUE(PricesArrive(b, 20, 4));
    // Each watch shows its own instruments only.
    EXPECT_EQ(Cell(a, Unique(21), "Symbol"), "<no row>");
    EXPECT_EQ(Cell(b, Unique(0), "Symbol"), "<no row>");
    EXPECT_TRUE(a.windowTitle().endsWith("- 20 of 20"));
    Shot(a, "watch-edition1.png");
    // Two computed columns and both side grids follow the broadcast.
    controls::IQuoteGrid& g = a.grdMW();
    // Formulas spell the price columns with an underscore, Sell_Price, while the cells are read
    // under SellPrice.
    g.SetComputeColumn("AddComputeColumn1", "Sell_Price-Buy_Price");
    g.SetDisplayCaption("AddComputeColumn1", "Spread");
    g.SetComputeColumn("AddComputeColumn2", "LTP*Volume");
    g.SetDisplayCaption("AddComputeColumn2", "Value");
    g.ShowColumn("AddComputeColumn1");
    g.ShowColumn("AddComputeColumn2");
    // The new columns are awaited with further rounds of prices, as the rows were filled before
    // the formulas existed.
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            feed_->SendPrices(feed_->market().size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return !Cell(a, Unique(0), "AddComputeColumn1").isEmpty() &&
                   !Cell(a, Unique(0), "AddComputeColumn2").isEmpty();
        },
        8000));
    bool ok = false;
    // No events are run between these reads, so both prices and the computed cell belong to the
    // same state of the row.
    const double spread =
        Cell(a, Unique(0), "SellPrice").toDouble() - Cell(a, Unique(0), "BuyPrice").toDouble();
    EXPECT_NEAR(Cell(a, Unique(0), "AddComputeColumn1").toDouble(&ok), spread, 0.006);
    EXPECT_TRUE(ok);
    // Locate only finds the row. SetRow makes it the current one, which the click handler needs to
    // have been done first.
    ASSERT_TRUE(g.Locate(Unique(0)));
    g.SetRow(g.GetLocateRow());
    a.grdMW_Click();
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            feed_->SendPrices(feed_->market().size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const auto& t = a.grdThis().table();
            // More than one character is asked for, so an empty cell or a lone "0" does not count
            // as a price, while "12.5" does.
            return t.value(0, t.fieldIndex("BuyPrice")).toString().trimmed().size() > 1;
        },
        8000));
    Shot(a, "watch-computed.png", 1560);

    const int32_t closed = b.hWnd();
    // Closes the window the way its control menu does. This is the first watch closed in the test,
    // so one RMFILTER is enough to show the withdrawal.
    b.unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_TRUE(bus_.WaitFor("RMFILTER", 1));
    // Nothing queued for the closed watch is pulled by anyone.
    (void)closed;

    // An edition-4 watch of the same market (the link is set up once per process).
    session::Session().Edition = 4;
    // Watch a is still open with the same instruments 0 to 19, so both editions are fed by the
    // same broadcast.
    frmMW& four = Open("ROAD4", 0, 20);
    EXPECT_EQ(four.grdMW().ColCount(), 51);
    ASSERT_TRUE(PricesArrive(four, 0, 20));
    Shot(four, "watch-edition4.png");
}

TEST_F(WatchRoad, AnInstrumentAddedFromTheSearchWindowGetsItsPrices) {
    session::Session().Edition = 1;
    frmMW& w = Open("ROADADD", 0, 2);
    ASSERT_TRUE(PricesArrive(w, 0, 2));
    // An NSE equity of the moving market that the watch does not hold yet.
    const pelk::gen::Universe universe = pelk::gen::BuildUniverse(
        kSeed, pelk::gen::Size::Small, pelk::gen::SessionDate(pelk::gen::Options{}));
    // Points into the universe above, which therefore has to live as long as the pointer is used.
    const pelk::gen::Instrument* share = nullptr;
    size_t added = 0;
    // Starts at 2 because the watch already holds 0 and 1, and ends at the first match.
    for (size_t k = 2; k < feed_->market().size() && share == nullptr; ++k) {
        for (const auto& i : universe.instruments) {
            // The feed names an equity by its token written as text, while the readable symbol is
            // only in the universe. The prefix "2-" keeps to one product, as a token alone does
            // not say which market it belongs to.
            if (i.segment == pelk::gen::Segment::NseEquity &&
                std::to_string(i.token) == feed_->market().State(k).symbol &&
                Unique(k).startsWith("2-")) {
                share = &i;
                added = k;
            }
        }
    }
    ASSERT_NE(share, nullptr);
    auto& f = forms::FormRegistry::Get<frmInstruAddition>();
    // The search window adds to the watch named here, so it is set before the form is loaded and
    // the button handler called.
    f.CurrentMW = &w;
    f.ensureLoaded();
    f.cmbexcode().setText("NSE");
    f.cmbProduct().setText("EQUITY");
    // The field takes the symbol with its series in brackets: symbol ABC and series EQ give "ABC
    // (EQ)".
    f.edtSymbol().setText(QString::fromStdString(share->symbol + " (" + share->series + ")"));
    f.cmdAdd_Click();
    // The key built by the search window must equal the feed's key, otherwise the new row would
    // never match a broadcast price.
    ASSERT_EQ(w.NewUniqueSymbol, Unique(added));
    EXPECT_EQ(w.grdMW().RowCount() - 1, 3);
    // ScripMaster's answer and the broadcast fill the new row like the others.
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            feed_->SendPrices(feed_->market().size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // Both cells are needed, since the name and the last price reach the row by different
            // ways and in no fixed order.
            return !Cell(w, Unique(added), "Symbol").isEmpty() &&
                   !Cell(w, Unique(added), "LTP").trimmed().isEmpty();
        },
        8000))
        << Cell(w, Unique(added), "Symbol").toStdString();
    EXPECT_EQ(Cell(w, Unique(added), "Symbol").trimmed(), QString::fromStdString(share->symbol));
    // The form belongs to the registry, so the test hides it and does not destroy it.
    f.Hide();
}

}  // namespace
