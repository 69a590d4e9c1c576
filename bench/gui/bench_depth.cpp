// DepthFive: five depth windows, one in the all-levels view with 101 levels a side, each fed
// 1,000 records a second by a publisher thread that queues them and posts NOTIFY 9998 to the
// Client window as ScripMaster does (at most one pending post per window). Reported: the GUI
// thread's load, the records sent and those that reached the windows per second (an error when
// fewer than half did), its CPU time per record, the age of the newest record at each drain,
// and how old the records are when the grid repaints to show them. DepthBeatFive: the same
// windows beat by beat without the clock, for a figure that holds still.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/notification/PaintTick.h"
#include "core/session/SessionState.h"
#include "depth/DepthServices.h"
#include "depth/frmStkQt.h"
#include "pelk/bench/gui.h"
#include "pelk/bench/support.h"
#include "pelk/platform/window.h"
#include "shell/notification/DispatchNotify.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;
using Clock = std::chrono::steady_clock;

constexpr int kWindows = 5;
constexpr int kLevels = 101;

struct Queued {
    rec::DepthUpdateRec rec{};
    Clock::time_point at;
    int id = 0;  // the window's place among the five
};

// ScripMaster's depth queue in memory: the publisher queues and posts, the windows pull.
class BenchFeed final : public depth::DepthFeed {
public:
    int32_t Pull(int32_t id, depth::PulledDepth& out, int32_t& status) override {
        std::lock_guard lock(mutex_);
        auto& q = queues_[id];
        if (q.empty()) {
            status = -1;
            return 0;
        }
        const Queued& r = q.front();
        char* lists[6] = {out.rec.st_BuyPriceList,  out.rec.st_BuyQtyList,
                          out.rec.st_BuyOrdersList, out.rec.st_SellPriceList,
                          out.rec.st_SellQtyList,   out.rec.st_SellOrdersList};
        out.rec = r.rec;
        char** targets[6] = {&out.rec.st_BuyPriceList,  &out.rec.st_BuyQtyList,
                             &out.rec.st_BuyOrdersList, &out.rec.st_SellPriceList,
                             &out.rec.st_SellQtyList,   &out.rec.st_SellOrdersList};
        for (int i = 0; i < 6; ++i) {
            *targets[i] = lists[i];
            std::memcpy(lists[i], lists_[i].c_str(), lists_[i].size() + 1);
        }
        if (r.id < static_cast<int>(ages.size())) {
            ages[static_cast<size_t>(r.id)]->taken(r.at);
        }
        if (q.size() == 1) {
            // The newest record of this drain: how old it is when it is drawn.
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - r.at).count();
            maxAgeMs = std::max(maxAgeMs, ms);
            ageSumMs += ms;
            ++drains;
        }
        q.pop_front();
        ++pulled;
        status = static_cast<int32_t>(q.size());
        return 0;
    }
    int32_t Snapshot(int32_t, const char*, void*, int32_t) override { return 0; }
    int32_t Send(int32_t, const char*, const void*, int32_t) override { return 0; }

    void Queue(int32_t id, int place, const rec::DepthUpdateRec& r) {
        ++queued;
        bool post = false;
        {
            std::lock_guard lock(mutex_);
            auto& q = queues_[id];
            post = q.empty();
            q.push_back({r, Clock::now(), place});
        }
        if (post) {
            platform::PostMessage(notification::NotifyWindow(), notification::NotifyMessage(), 9998,
                                  id);
        }
    }
    void BuildLists() {
        for (int i = 0; i < kLevels; ++i) {
            lists_[0] += std::to_string(1000000 - i * 500) + "|";
            lists_[1] += std::to_string(100 + i) + "|";
            lists_[2] += "3|";
            lists_[3] += std::to_string(1000500 + i * 500) + "|";
            lists_[4] += std::to_string(200 + i) + "|";
            lists_[5] += "4|";
        }
    }

    // Per window, how old its records are when its grid shows them.
    std::vector<pelk::bench::ShownAge*> ages;
    double maxAgeMs = 0, ageSumMs = 0;
    long drains = 0, pulled = 0;
    std::atomic<long> queued{0};  // by the publisher thread

private:
    std::mutex mutex_;
    std::map<int32_t, std::deque<Queued>> queues_;
    std::string lists_[6];
};

// The five windows shown: the first in the all-levels view with 101 levels a side, the other
// four in the five-level view.
std::vector<frmStkQt*> OpenFive() {
    session::Session().Edition = 4;  // the all-levels view
    QString board;
    std::vector<frmStkQt*> windows;
    for (int i = 0; i < kWindows; ++i) {
        frmStkQt* w = frmStkQt::GETSYMBOLCODE(
            QStringLiteral("SYM%1 (EQ)").arg(i), QStringLiteral("1-%1").arg(1000 + i), 0,
            QStringLiteral("NSE"), QStringLiteral("EQ"), QStringLiteral("EQUITY"), board);
        if (i > 0) {
            w->isLevel_Click();  // the other four show five levels
        }
        windows.push_back(w);
        session::Session().Edition = 4;
    }
    for (frmStkQt* w : windows) {
        w->Show();
    }
    QCoreApplication::processEvents();
    return windows;
}

std::vector<int32_t> Handles(const std::vector<frmStkQt*>& windows) {
    std::vector<int32_t> ids;
    for (frmStkQt* w : windows) {
        ids.push_back(w->hWnd());
    }
    return ids;
}

// The road of NOTIFY 9998 to the depth windows, with the benchmark's queue in place of
// ScripMaster's, for one benchmark.
class DepthRoad {
public:
    DepthRoad() {
        notification::NotifyPump::Install();
        notification::CreateNotifyWindow();
        notification::InstallRoad();
        feed.BuildLists();
        previous_ = depth::InstallFeed(&feed);
    }
    ~DepthRoad() {
        depth::InstallFeed(previous_);
        notification::DestroyNotifyWindow();
        notification::NotifyPump::Uninstall();
    }
    DepthRoad(const DepthRoad&) = delete;
    DepthRoad& operator=(const DepthRoad&) = delete;

    BenchFeed feed;

private:
    depth::DepthFeed* previous_ = nullptr;
};

// `perWindow` records for each window, the last traded price moving by 5 a round.
void QueueRound(BenchFeed& feed, const std::vector<int32_t>& ids, int perWindow, int32_t& ltp) {
    for (int n = 0; n < perWindow; ++n) {
        for (size_t i = 0; i < ids.size(); ++i) {
            rec::DepthUpdateRec r{};
            for (int l = 0; l < 5; ++l) {
                r.st_BuyPrice[l] = ltp - 500 * l;
                r.st_SellPrice[l] = ltp + 500 + 500 * l;
                r.st_BuyQty[l] = r.st_SellQty[l] = 100 + l;
                r.st_BuyOrders[l] = r.st_SellOrders[l] = 2;
            }
            r.st_BuyLevels = r.st_SellLevels = i == 0 ? kLevels : 5;
            r.st_LTP = ltp;
            r.st_LTT = 93015;
            feed.Queue(ids[i], static_cast<int>(i), r);
        }
        ltp += 5;
    }
}

void DepthFive(benchmark::State& state) {
    DepthRoad road;
    BenchFeed& feed = road.feed;
    for (auto _ : state) {
        const std::vector<frmStkQt*> windows = OpenFive();
        const std::vector<int32_t> ids = Handles(windows);
        pelk::bench::PaintCounter repaints;
        std::vector<std::unique_ptr<pelk::bench::ShownAge>> ages;
        for (frmStkQt* w : windows) {
            for (QWidget* part : w->grdThis().findChildren<QWidget*>()) {
                part->installEventFilter(&repaints);
            }
            ages.push_back(std::make_unique<pelk::bench::ShownAge>());
            ages.back()->watch(w->grdThis());
            feed.ages.push_back(ages.back().get());
        }
        int32_t ltp = 1000000;
        const long pulledBefore = feed.pulled;
        const long queuedBefore = feed.queued;
        pelk::bench::Every10ms publisher([&] {
            // 10 records per window every 10 ms: 1,000 a second each.
            QueueRound(feed, ids, 10, ltp);
        });
        const pelk::bench::GuiLoad load = pelk::bench::RunEventLoop(3000);
        publisher.Stop();
        feed.ages.clear();
        if (!pelk::bench::ReportReached(state, feed.queued - queuedBefore,
                                        feed.pulled - pulledBefore, load.wallNs)) {
            frmStkQt::ResetForTests();
            pelk::bench::DestroyClosedWindows();
            break;
        }
        pelk::bench::ReportGuiLoad(state, load, repaints.count());
        // The GUI thread's CPU time per record this run pulled.
        const long pulled = feed.pulled - pulledBefore;
        state.counters["us_per_record"] = load.cpuNs / 1e3 / static_cast<double>(pulled);
        state.counters["max_age_ms"] = feed.maxAgeMs;
        state.counters["mean_age_ms"] = feed.drains > 0 ? feed.ageSumMs / feed.drains : 0;
        // From queueing to the repaint of the grid that shows it.
        double shownMax = 0, shownMean = 0;
        for (const auto& a : ages) {
            shownMax = std::max(shownMax, a->maxMs());
            shownMean += a->meanMs() / static_cast<double>(ages.size());
        }
        state.counters["max_shown_age_ms"] = shownMax;
        state.counters["mean_shown_age_ms"] = shownMean;
        state.counters["all_levels_rows"] = windows[0]->grdThis().table().recordCount();
        frmStkQt::ResetForTests();
        pelk::bench::DestroyClosedWindows();
    }
}
BENCHMARK(DepthFive)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// What a beat of the live windows does for the five depth windows: their queues taken, their
// levels and statistics written and what changed repainted. Its own function, so that a
// profiler can count it alone.
[[gnu::noinline]] void DepthBeat(const std::vector<frmStkQt*>& windows) {
    for (frmStkQt* w : windows) {
        frmStkQt::PricesQueued(w->hWnd());
    }
    notification::PaintTick::BeatNow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    benchmark::ClobberMemory();  // no tail call: the repaint counts under this function
}

// DepthBeatFive: the windows of DepthFive beat by beat without the clock: each round queues
// 100 records for each window (what a beat brings at 1,000 a second), then the windows take
// and draw them; /100 idles 100 ms between beats, as the live windows do. Reported: the GUI
// thread's CPU time per beat and per record taken (the same work every run, so a change shows
// at once), and the records queued and taken (an error when fewer than half were).
void DepthBeatFive(benchmark::State& state) {
    DepthRoad road;
    BenchFeed& feed = road.feed;
    const std::vector<frmStkQt*> windows = OpenFive();
    const std::vector<int32_t> ids = Handles(windows);
    int32_t ltp = 1000000;
    // The first records change every label: a beat outside the measure.
    QueueRound(feed, ids, 100, ltp);
    DepthBeat(windows);
    platform::PumpMessages();
    const long pulledBefore = feed.pulled;
    const long queuedBefore = feed.queued;
    double guiSeconds = 0;
    for (auto _ : state) {
        QueueRound(feed, ids, 100, ltp);
        const auto start = Clock::now();
        const int64_t cpuBefore = pelk::bench::ThreadCpuNs();
        DepthBeat(windows);
        guiSeconds += static_cast<double>(pelk::bench::ThreadCpuNs() - cpuBefore) / 1e9;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        // What the round posted is let go outside the measure.
        platform::PumpMessages();
        // With an argument, the thread idles as long between beats, as the live windows do:
        // the beat then finds its data and code no longer in the caches.
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
    }
    const long pulled = feed.pulled - pulledBefore;
    if (pelk::bench::ReportReached(state, feed.queued - queuedBefore, pulled)) {
        state.counters["us_per_beat"] = guiSeconds * 1e6 / static_cast<double>(state.iterations());
        state.counters["us_per_record"] = guiSeconds * 1e6 / static_cast<double>(pulled);
    }
    frmStkQt::ResetForTests();
    pelk::bench::DestroyClosedWindows();
}
BENCHMARK(DepthBeatFive)
    ->Arg(0)
    ->Arg(100)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
