// Prices that pelksim broadcasts reach ScripMaster's collection: the simulator's broadcast
// channel, LinkCore and LinkAdapter ("GOTBCAST"), FeedReceiver ("STKINF") and ScripMaster, which
// queues them for the market watch that asked for the instrument.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/window.h"
#include "pelk/records/framework.h"
#include "pelk/records/instruments.h"
#include "pelk/scripmaster/exports.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace rec = pelk::records;
// Runs the whole price path in one process and checks its far end. SetUp writes masters and
// settings, then starts the simulator, a client window, ScripMaster, FeedReceiver and LinkAdapter
// in that order, and publishes RECONN so that the link joins the broadcast channel. The test
// registers a watch, empties its queue, then sends one plain and one compressed price block. For
// each block it waits for the bus message, then for the notification to the client window, and
// only then pulls the queued records. The notification count is shared with the window procedure
// and guarded by mutex_.
constexpr int32_t kWatch = 0x00200001;
// Used for both the master files and the simulator's options, so that the two sides know the same
// instruments.
constexpr uint64_t kSeed = 9;

// Fn, the entry's signature, has to be spelled out because it cannot be deduced from the
// arguments; it must match what the library exports under that name.
template <typename Fn, typename... Args>
auto Call(uint32_t lib, const char* name, Args... args) {
    auto* fn = platform::BindProc<Fn>(lib, name);
    EXPECT_NE(fn, nullptr) << name;
    return fn(args...);
}

class BroadcastPricesTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp and gtest skips the test body, but TearDown still runs.
    void SetUp() override {
        // The masters of the universe the simulator trades.
        const int32_t date = pelk::gen::SessionDate(pelk::gen::Options{});
        const pelk::gen::Universe universe =
            pelk::gen::BuildUniverse(kSeed, pelk::gen::Size::Small, date);
        const std::string data = root_.path().string() + "/data/";
        ASSERT_TRUE(pelk::gen::WriteMasterFiles(universe, data));
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\MASTERDOWNLOAD",
                                    "LOCALFILEPATH", data);
        store_ = platform::LoadLibrary("SettingStore.dll");
        ASSERT_NE(store_, 0u);
        // Takes the same date as the universe, so the paths stored below name the master files
        // just written.
        const auto names = pelk::gen::MasterNames(date);
        Text("SetNSE_EQPathName", names.equity);
        Text("SetNSE_FNOPathName", names.fo);
        Text("SetIPO_PathName", names.ipo);
        Text("SetCurrncyPathName", names.currency);
        Text("SetCommodityPathName", names.commodity);
        Text("SetUniqueUserID", "USER01");
        platform::BindProc<int32_t(char)>(store_, "SetPriceQryFlag")('N');

        pelk::sim::Options o;
        o.seed = kSeed;
        sim_ = std::make_unique<pelk::sim::Simulator>(o);
        ASSERT_TRUE(sim_->Start());
        // The ports are read after Start and handed to the link's settings before LinkAdapter is
        // loaded.
        const auto& p = sim_->ports();
        pelk::common::testing::PointLinkAt({}, {p.primary, p.backup, p.nonPersistent, p.broadcast});

        // The message number is known only at run time, so it is registered before the window
        // whose procedure compares against it.
        notify_ = platform::RegisterWindowMessage("NOTIFY");
        client_ = platform::CreateWindow(
            "Client", "ThunderRT6FormDC",
            [this](uint32_t, uint32_t msg, uintptr_t w, intptr_t l) -> intptr_t {
                // Counts only notifications for this test's watch; other messages are answered
                // with 0 and leave the count alone.
                if (msg == notify_ && static_cast<int32_t>(w) == 9999 && l == kWatch) {
                    const std::lock_guard lock(mutex_);
                    ++watchNotifies_;
                }
                return 0;
            },
            platform::kWindowAsyncAccept | platform::kWindowCoalesce);

        sm_ = platform::LoadLibrary("ScripMaster.dll");
        ASSERT_NE(sm_, 0u);
        ASSERT_EQ(Call<int32_t()>(sm_, "InitialiseScripMaster"), 0);
        // Passes on the handle of the window created above, so the window has to exist before this
        // call.
        Call<int32_t(int32_t)>(sm_, "GetWindowHandle", static_cast<int32_t>(client_));
        ASSERT_EQ(
            Call<int32_t()>(platform::LoadLibrary("FeedReceiver.dll"), "InitialiseFeedReceiver"),
            0);
        link_ = platform::LoadLibrary("LinkAdapter.dll");
        ASSERT_EQ(Call<long()>(link_, "InitialiseCPHandler"), 0);
        // Recording starts before the reconnect, so a block that arrives straight after the
        // connection is counted too.
        ASSERT_TRUE(bus_.Record("GOTBCAST"));
        ASSERT_TRUE(bus_.Record("STPRCQRYREQ"));
        int32_t reconnect = 0;
        bus_.Publish("RECONN", &reconnect, sizeof reconnect);
        // Waits until the simulator itself lists a broadcast connection. A block sent earlier
        // could go out with nobody joined, and the test would then wait for it in vain.
        ASSERT_TRUE(WaitUntil([&] {
            return sim_->Command("state dump connections").find("broadcast") != std::string::npos;
        }));
    }
    void TearDown() override {
        // The link is closed first, while the simulator still runs, and the client window goes
        // last because notifications may be on their way to it until then.
        Call<long()>(link_, "UnInitialiseCPHandler");
        std::vector<uint8_t> quit(4, 0);
        bus_.Publish("UIAPPQUIT", quit.data(), 4);
        sim_->Stop();
        platform::DestroyWindow(client_);
    }

    void Text(const char* setter, const std::string& value) const {
        platform::BindProc<int32_t(const char*)>(store_, setter)(value.c_str());
    }
    // Returns at once when the condition already holds. Otherwise it pumps messages between checks
    // instead of sleeping, so that windows of this thread get theirs. The condition is checked
    // before the deadline, so one that comes true during the last pump still counts.
    template <typename Pred>
    bool WaitUntil(Pred done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            platform::PumpMessagesFor(5);
        }
        return true;
    }
    // Asks ScripMaster to watch the instruments for the market watch window.
    void Watch(const std::string& list) {
        // The texts stay alive for the test: the snapshot thread reads them.
        symbols_ = platform::Bstr(list);
        flag_ = platform::Bstr(std::string("1"));
        rec::MWInfoRequestRec request{symbols_.get(), flag_.get()};
        const uint32_t bus = platform::LoadLibrary("Dispatcher.dll");
        auto* snapshot = platform::BindProc<rec::GetSnapshotFn>(bus, "GetSnapshot");
        // The watch is identified by this number throughout: here, in the notification's last
        // parameter and in MarketWatchCallBack.
        int32_t asker = kWatch;
        const char* topic = "GETMWINFO";
        int32_t length = sizeof request;
        // Zero means only that the request was taken, not that the watch is registered yet.
        ASSERT_EQ(snapshot(&asker, &topic, &topic, &request, &length, 0), 0);
        // The watch is registered on the snapshot thread, which then asks for the prices.
        ASSERT_TRUE(bus_.WaitFor("STPRCQRYREQ", 1));
    }
    // Holds its own copy of the symbol, since the record's text pointers lead into buffers that
    // last for one pass of the loop in Pull.
    struct Pulled {
        int32_t LastTradedPrice = 0;
        int32_t TradeUpdated = 0;
        std::string UniqueSymbol;
    };
    // Every record queued for the watch, with the texts it carries copied out.
    std::vector<Pulled> Pull() {
        std::vector<Pulled> out;
        // A negative status normally ends the loop; the limit of 100 keeps a queue that goes on
        // filling from holding the test forever.
        for (int i = 0; i < 100; ++i) {
            rec::PriceUpdateRec r{};
            std::array<std::vector<char>, 11> buffers;
            // The assignment yields the vector stored in the array, so the pointer stays valid for
            // this pass. The 64 chars start as zeros, so a text that is not filled in reads as
            // empty.
            r.Series = (buffers[0] = std::vector<char>(64)).data();
            r.DisplayName = (buffers[1] = std::vector<char>(64)).data();
            r.UniqueSymbol = (buffers[2] = std::vector<char>(64)).data();
            r.DerivMark = (buffers[3] = std::vector<char>(64)).data();
            r.IpoQty = (buffers[4] = std::vector<char>(64)).data();
            r.TotalTradedValue = (buffers[5] = std::vector<char>(64)).data();
            r.ContractText = (buffers[6] = std::vector<char>(64)).data();
            r.SymbolStatus = (buffers[7] = std::vector<char>(64)).data();
            r.SectorCode = (buffers[8] = std::vector<char>(64)).data();
            r.BoardCode = (buffers[9] = std::vector<char>(64)).data();
            r.Spare = (buffers[10] = std::vector<char>(64)).data();
            int32_t status = 0;
            Call<pelk::scripmaster::MarketWatchCallBackFn>(sm_, "MarketWatchCallBack", kWatch, &r,
                                                           &status);
            if (status < 0) {
                break;
            }
            out.push_back({r.LastTradedPrice, r.TradeUpdated, std::string(r.UniqueSymbol)});
        }
        return out;
    }

    // Members are destroyed in reverse order, so the temporary folder outlives the simulator and
    // the recorder.
    pelk::testing::TempRoot root_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    pelk::common::testing::BusRecorder bus_;
    platform::Bstr symbols_;
    platform::Bstr flag_;
    uint32_t store_ = 0, sm_ = 0, link_ = 0, client_ = 0, notify_ = 0;
    // The window procedure uses the mutex and the count, which are destroyed before the other
    // members; TearDown therefore destroys the window while they still exist.
    std::mutex mutex_;
    int watchNotifies_ = 0;
};

TEST_F(BroadcastPricesTest, BroadcastPricesUpdateTheInstrumentMaster) {
    const auto feed = pelk::sim::BroadcastFeedOf(*sim_);
    ASSERT_NE(feed, nullptr);
    // The first block moves instruments 0 to 3, the second 4 to 7.
    const pelk::sim::InstrumentState& plain = feed->market().State(0);
    const pelk::sim::InstrumentState& compressed = feed->market().State(4);
    ASSERT_FALSE(plain.isDerivative || compressed.isDerivative);
    const auto unique = [](const pelk::sim::InstrumentState& s) {
        return std::to_string(s.product) + "-" + s.symbol;
    };
    // Entries are parted by a bar and the list ends with a semicolon: product 1 with symbols AAA
    // and BBB gives "1-AAA|1-BBB;".
    Watch(unique(plain) + "|" + unique(compressed) + ";");
    Pull();  // whatever the watch queued at once

    for (const auto* state : {&plain, &compressed}) {
        const bool compress = state == &compressed;
        feed->SetCompress(compress);
        {
            const std::lock_guard lock(mutex_);
            // Reset before the send, or a notification left from registering the watch would
            // satisfy the wait below.
            watchNotifies_ = 0;
        }
        // The recorder's count runs on through both passes, so each pass waits for one more than
        // it finds here.
        const size_t before = bus_.Count("GOTBCAST");
        feed->SendPrices(4);
        ASSERT_TRUE(bus_.WaitFor("GOTBCAST", before + 1)) << compress;
        // The bus message shows only that the block reached the link; the notification shows that
        // ScripMaster has something queued to pull.
        ASSERT_TRUE(WaitUntil([&] {
            const std::lock_guard lock(mutex_);
            return watchNotifies_ > 0;
        })) << compress;
        bool found = false;
        for (const Pulled& r : Pull()) {
            if (r.UniqueSymbol == unique(*state)) {
                found = true;
                EXPECT_EQ(r.LastTradedPrice, state->lastPrice) << compress;
                EXPECT_EQ(r.TradeUpdated, 1) << compress;
            }
        }
        // Without this check, a pull that returned nothing for the instrument would pass, as the
        // comparisons above would never run.
        EXPECT_TRUE(found) << compress;
    }
}

}  // namespace
