// The option chain at 5,000 records a second, offscreen: the GUI time one second of records
// costs (a pull per record in notifications of 50, rows updated in place, ten repaints), as a
// share of that second.

#include <benchmark/benchmark.h>

#include <cstring>

#include "core/forms/FormRegistry.h"
#include "options/ChainFeed.h"
#include "options/frmOptionChain.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;

constexpr int kRecordsPerSecond = 5000;
// 5,000 records in notifications of 50 make 100 notifications for each simulated second.
constexpr int kPerNotification = 50;
constexpr int kStrikes = 40;

// ScripMaster's queue: strike records round the chain, every one moving.
class BurstFeed final : public options::ChainFeed {
public:
    // The status tells the caller how many records are still queued. After Queue(2) the first pull
    // gives 1, the second 0, and a third gives -1 and leaves the record untouched.
    int32_t Pull(int32_t, options::PulledChain& out, int32_t& status) override {
        if (left_ == 0) {
            status = -1;
            return 0;
        }
        // The counter runs on across notifications: the first 50 records end at strike 9, so the
        // next batch begins at strike 10. The lines below see the counter already raised by one.
        const int strike = next_++ % kStrikes;
        rec::OptionChainRec& r = out.rec;
        r.st_EqLtp = 1500000;
        r.st_CPStrikePrice = (1300 + strike * 10) * 10000;
        // 997 is no multiple of the 40 strikes, so a strike has a new price each time round: 50005
        // for the first record, 50205 for the same strike 40 records later.
        r.st_CLast = 50000 + next_ % 997 * 5;
        r.st_CBuy = r.st_CLast - 500;
        r.st_CSell = r.st_CLast + 500;
        r.st_PLast = 40000 + next_ % 991 * 5;
        r.st_PBuy = r.st_PLast - 500;
        r.st_PSell = r.st_PLast + 500;
        r.st_COI = 1000 + next_ % 500;
        r.st_POI = 900 + next_ % 400;
        r.st_CVolume = r.st_PVolume = next_ % 1000;
        r.st_UndlKind = 1;
        std::strcpy(r.st_CUniqueSymbol, "5-40001");
        std::strcpy(r.st_PUniqueSymbol, "5-40002");
        --left_;
        status = left_;
        return 0;
    }
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }
    bool Subscribe(int32_t, const char*) override { return true; }
    void Trace(const QString&) override {}

    // Sets the count rather than adding to it, so the previous batch should be used up first.
    void Queue(int n) { left_ = n; }

private:
    int left_ = 0;
    int next_ = 0;
};

void BM_OptionChainBurstSecond(benchmark::State& state) {
    BurstFeed feed;
    // Installed before the window loads, so the window finds this feed from the start.
    options::ChainFeed* previous = options::InstallFeed(&feed);
    auto& w = forms::FormRegistry::Get<frmOptionChain>();
    w.ensureLoaded();
    w.Show();
    for (auto _ : state) {
        for (int n = 0; n < kRecordsPerSecond / kPerNotification; ++n) {
            feed.Queue(kPerNotification);
            frmOptionChain::CallResponse(w.hWnd());
            // True for n = 0, 10 up to 90. A repaint is carried out at once, whereas updates could
            // be merged into fewer paints.
            if (n % (kRecordsPerSecond / kPerNotification / 10) == 0) {
                w.widget()->repaint();
            }
        }
    }
    state.counters["rows"] = w.grdOPC()->rowCount();
    // The windows go while the burst feed is still installed and alive; only then is the previous
    // feed put back.
    forms::FormRegistry::DestroyAll();
    options::InstallFeed(previous);
}
BENCHMARK(BM_OptionChainBurstSecond)->Unit(benchmark::kMillisecond);

}  // namespace
