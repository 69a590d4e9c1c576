// MarketWatch500: one watch of 500 rows under 5,000 records a second (GUI load, repaints, the
// records that reached the window); an error when fewer than half of them did. The records go
// round the rows; MarketWatch500Skewed sends most of them to a few hot rows, as a market does.
// WatchDrain10x50: ten watch windows of 50 instruments each, fed through the real bus and
// ScripMaster; each round sends one price record per instrument and lets every window drain
// its queue into its grid. Reported: the records sent and those that reached the windows (an
// error when fewer than half did), records applied per second and the GUI thread's CPU time per
// record.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/notification/PaintTick.h"
#include "core/session/SessionState.h"
#include "pelk/bench/gui.h"
#include "pelk/bench/support.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/gen/masters.h"
#include "pelk/platform/library.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/window.h"
#include "pelk/records/framework.h"
#include "shell/notification/DispatchNotify.h"
#include "watch/WatchCompute.h"
#include "watch/WatchServices.h"
#include "watch/frmMW.h"

namespace {

namespace rec = pelk::records;
constexpr int32_t kDate = 20240115;
constexpr int kWatches = 10;
constexpr int kRows = 50;
// The edition whose rows take the most columns from a record (sector, board, status, P/E and
// the VWAPs besides the prices), set by each benchmark so that none runs in the edition the
// one before it left.
constexpr int32_t kEdition = 4;

std::vector<uint8_t> PriceRecord(int32_t token, int32_t product, int32_t ltp) {
    std::vector<uint8_t> r(3712, 0);
    const auto put = [&](size_t off, int32_t v) { std::memcpy(&r[off], &v, 4); };
    const std::string t = std::to_string(token);
    std::memcpy(&r[29], t.data(), t.size());
    put(52, product);
    put(0, 5);
    put(4, 5);
    r[8] = r[10] = r[11] = r[12] = 1;
    for (int i = 0; i < 5; ++i) {
        put(60 + 16 * i + 4, ltp - 500 * i);
        put(60 + 16 * i + 8, 100 + i);
        put(1784 + 16 * i + 4, ltp + 500 + 500 * i);
        put(1784 + 16 * i + 8, 100 + i);
    }
    put(3384, 1000);
    put(3396, 10);
    put(3400, ltp);
    put(3404, 101500123);
    return r;
}

// The program's feed, counting the records the windows pull, so that a run slowed by a
// profiler is still read per record applied.
class CountingFeed final : public watch::WatchFeed {
public:
    CountingFeed() : real_(watch::Feed()) { previous_ = watch::InstallFeed(this); }
    ~CountingFeed() override { watch::InstallFeed(previous_); }
    CountingFeed(const CountingFeed&) = delete;
    CountingFeed& operator=(const CountingFeed&) = delete;

    int32_t Pull(int32_t id, rec::PriceUpdateRec& record, int32_t& status) override {
        const int32_t result = real_.Pull(id, record, status);
        if (status >= 0) {
            ++pulled;
            if (age != nullptr) {
                age->taken(sendTimes.take());
            }
        }
        return result;
    }
    void NameClient(int32_t clientHandle) override { real_.NameClient(clientHandle); }
    int32_t Snapshot(int32_t id, const char* topic, void* data, int32_t length) override {
        return real_.Snapshot(id, topic, data, length);
    }
    int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length) override {
        return real_.Send(sender, topic, data, length);
    }
    void SeedCharts(const QString& keys) override { real_.SeedCharts(keys); }
    int32_t MaxInstruments() override { return real_.MaxInstruments(); }
    int32_t MaxWatches() override { return real_.MaxWatches(); }

    // The send times of the records the window is to take, oldest first: the one window takes
    // them in the order they were sent.
    class SendTimes {
    public:
        void sent() {
            const std::lock_guard lock(mutex_);
            times_.push_back(std::chrono::steady_clock::now());
        }
        std::chrono::steady_clock::time_point take() {
            const std::lock_guard lock(mutex_);
            if (times_.empty()) {
                return std::chrono::steady_clock::now();
            }
            const auto at = times_.front();
            times_.pop_front();
            return at;
        }

    private:
        std::mutex mutex_;
        std::deque<std::chrono::steady_clock::time_point> times_;
    };

    int64_t pulled = 0;
    SendTimes sendTimes;
    pelk::bench::ShownAge* age = nullptr;

private:
    watch::WatchFeed& real_;
    watch::WatchFeed* previous_ = nullptr;
};

struct World {
    std::filesystem::path root;
    std::vector<int32_t> tokens;
    rec::SendMsgFn* sendMsg = nullptr;

    World() {
        root = std::filesystem::temp_directory_path() / ("bench-watch-" + std::to_string(getpid()));
        std::filesystem::create_directories(root);
        setenv("PELK_ROOT", root.c_str(), 1);
        platform::ReloadRegistry();
        const std::string data = root.string() + "/data/";
        const auto universe = pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, kDate);
        pelk::gen::WriteMasterFiles(universe, data);
        // Both exchanges' equities: the small set holds 300 of each.
        for (const auto& i : universe.instruments) {
            if (i.segment == pelk::gen::Segment::NseEquity ||
                i.segment == pelk::gen::Segment::BseEquity) {
                tokens.push_back(i.token);
            }
        }
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\MASTERDOWNLOAD",
                                    "LOCALFILEPATH", data);
        platform::CreateDirs("C:\\Corvane\\Pelk\\Stats\\");
        const uint32_t store = platform::LoadLibrary("SettingStore");
        const auto names = pelk::gen::MasterNames(kDate);
        const auto set = [&](const char* name, const std::string& value) {
            if (auto* fn = platform::BindProc<int32_t(const char*)>(store, name)) {
                fn(value.c_str());
            }
        };
        set("SetNSE_EQPathName", names.equity);
        set("SetNSE_FNOPathName", names.fo);
        platform::BindProc<int32_t(int32_t)>(store, "SetMaxStks")(kRows);
        platform::BindProc<int32_t(int32_t)>(store, "SetMaxMWs")(kWatches);
        sendMsg =
            platform::BindProc<rec::SendMsgFn>(platform::LoadLibrary("Dispatcher"), "SendMsg");
        const uint32_t sm = platform::LoadLibrary("ScripMaster");
        platform::BindProc<int32_t()>(sm, "InitialiseScripMaster")();
        session::Session().ConfigFolder = QString::fromStdString(root.string()) + "/";
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void Send(std::vector<uint8_t>& record) const {
        int32_t id = 0x00100001, length = static_cast<int32_t>(record.size());
        const char* t = "STKINF";
        sendMsg(&id, &t, &t, record.data(), &length);
    }
};

void WatchDrain10x50(benchmark::State& state) {
    static World world;
    session::Session().Edition = kEdition;
    notification::NotifyPump::Install();
    notification::CreateNotifyWindow();
    notification::InstallRoad();
    CountingFeed feed;
    const int available = static_cast<int>(world.tokens.size());
    if (available < kRows) {
        state.SkipWithError("too few instruments");
        return;
    }
    std::vector<frmMW*> watches;
    for (int w = 0; w < kWatches; ++w) {
        frmMW::CheckMaximumWatches(QStringLiteral("BENCH%1").arg(w));
        QStringList list = {""};
        for (int i = 0; i < kRows; ++i) {
            list << "2-" + QString::number(world.tokens[(w * kRows + i) % available]);
        }
        list << "";
        frmMW::CallMyWatch(list);
        frmMW::PrepareGetsnapshot();
        watches.push_back(frmMW::Window(frmMW::CurrentWatch()));
    }
    platform::PumpMessagesFor(500);  // the requests register on the snapshot thread
    QCoreApplication::processEvents();
    const int64_t pulledBefore = feed.pulled;  // the snapshots' records
    int32_t ltp = 1000000;
    int64_t sent = 0;
    // The GUI thread's own CPU time: on a shared machine its wall time also counts the turns
    // other processes took.
    double guiSeconds = 0;
    for (auto _ : state) {
        ltp += 100;
        for (int i = 0; i < kWatches * kRows; ++i) {
            auto record = PriceRecord(world.tokens[i % available], 2, ltp);
            world.Send(record);
            ++sent;
        }
        const auto start = std::chrono::steady_clock::now();
        const int64_t cpuBefore = pelk::bench::ThreadCpuNs();
        for (frmMW* w : watches) {
            notification::NotifyPump::Budget budget(notification::NotifyPump::Budget::Scope::Fresh);
            frmMW::CallResponse(w->hWnd());
        }
        guiSeconds += static_cast<double>(pelk::bench::ThreadCpuNs() - cpuBefore) / 1e9;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    int priced = 0;
    for (frmMW* w : watches) {
        for (int row = 1; row < w->grdMW().RowCount(); ++row) {
            priced += w->grdMW().IndexByValue(row, QStringLiteral("LTP")).isEmpty() ? 0 : 1;
        }
    }
    state.counters["rows_priced"] = priced;
    const int64_t reached = feed.pulled - pulledBefore;
    if (pelk::bench::ReportReached(state, sent, reached)) {
        state.counters["records_per_s"] = static_cast<double>(reached) / guiSeconds;
        state.counters["us_per_record"] = guiSeconds * 1e6 / static_cast<double>(reached);
    }
    frmMW::ResetForTests();
    pelk::bench::DestroyClosedWindows();
    notification::DestroyNotifyWindow();
    notification::NotifyPump::Uninstall();
}

// With 3: three visible computed columns evaluated on every update.
void ShowComputedColumns(frmMW& w, int count) {
    const char* formulas[] = {"Sell_Price-Buy_Price", "LTP*Volume",
                              "Max(Buy_Price,Sell_Price)+LTP*10%"};
    for (int c = 0; c < count; ++c) {
        const QString column = QStringLiteral("AddComputeColumn%1").arg(c + 1);
        w.grdMW().SetComputeColumn(column, QString::fromLatin1(formulas[c]));
        w.grdMW().ShowColumn(column);
    }
}

// Which row the n-th record of a stream goes to: round the rows, or, skewed, four records in
// five to the first 10 rows and the fifth round the others.
int StreamRow(int64_t n, int rows, bool skewed) {
    if (!skewed) {
        return static_cast<int>(n % rows);
    }
    constexpr int kHot = 10;
    if (n % 5 != 4) {
        return static_cast<int>((n / 5 * 4 + n % 5) % kHot);
    }
    return kHot + static_cast<int>(n / 5 % (rows - kHot));
}

// MarketWatch500: one watch of 500 rows while a publisher thread sends 5,000 price records a
// second through the bus; ScripMaster posts NOTIFY, the road drains into the window.
void WatchUnderLoad(benchmark::State& state, bool skewed) {
    static World world;
    constexpr int kBig = 500;
    if (static_cast<int>(world.tokens.size()) < kBig) {
        state.SkipWithError("too few instruments");
        return;
    }
    session::Session().Edition = kEdition;
    notification::NotifyPump::Install();
    notification::CreateNotifyWindow();
    notification::InstallRoad();
    auto* store =
        platform::BindProc<int32_t(int32_t)>(platform::LoadLibrary("SettingStore"), "SetMaxStks");
    store(kBig);
    for (auto _ : state) {
        CountingFeed feed;
        frmMW::CheckMaximumWatches(QStringLiteral("BENCH500"));
        QStringList list = {""};
        for (int i = 0; i < kBig; ++i) {
            list << "2-" + QString::number(world.tokens[i]);
        }
        list << "";
        frmMW::CallMyWatch(list);
        frmMW::PrepareGetsnapshot();
        frmMW* w = frmMW::Window(frmMW::CurrentWatch());
        ShowComputedColumns(*w, static_cast<int>(state.range(0)));
        w->resize(1400, 800);
        w->Show();
        platform::PumpMessagesFor(500);
        QCoreApplication::processEvents();
        // The snapshot's records taken and drawn before the run.
        notification::PaintTick::BeatNow();
        QCoreApplication::processEvents();
        const int rows = w->grdMW().RowCount() - 1;
        pelk::bench::PaintCounter repaints;
        for (QWidget* part : w->grdMW().widget()->findChildren<QWidget*>()) {
            part->installEventFilter(&repaints);
        }
        pelk::bench::ShownAge age;
        age.watch(*w->grdMW().widget());
        feed.age = &age;
        const int64_t pulledBefore = feed.pulled;
        int64_t sent = 0;
        int32_t ltp = 1000000;
        pelk::bench::Every10ms publisher([&] {
            for (int i = 0; i < 50; ++i) {
                const int row = StreamRow(sent, kBig, skewed);
                auto record = PriceRecord(world.tokens[row], 2, ltp + row);
                feed.sendTimes.sent();
                world.Send(record);
                ++sent;
                ltp += sent % kBig == 0 ? 100 : 0;
            }
        });
        const pelk::bench::GuiLoad load = pelk::bench::RunEventLoop(3000);
        publisher.Stop();
        // What the last posts of the run still queued is not counted as reaching the window.
        const int64_t reached = feed.pulled - pulledBefore;
        feed.age = nullptr;
        frmMW::ResetForTests();
        pelk::bench::DestroyClosedWindows();
        if (!pelk::bench::ReportReached(state, sent, reached, load.wallNs)) {
            break;
        }
        pelk::bench::ReportGuiLoad(state, load, repaints.count());
        state.counters["us_per_record"] = load.cpuNs / 1e3 / static_cast<double>(reached);
        // From sending to the repaint that shows it.
        state.counters["max_shown_age_ms"] = age.maxMs();
        state.counters["mean_shown_age_ms"] = age.meanMs();
        state.counters["rows"] = rows;
        state.counters["computed_columns"] = static_cast<double>(state.range(0));
    }
    notification::DestroyNotifyWindow();
    notification::NotifyPump::Uninstall();
}
void MarketWatch500(benchmark::State& state) {
    WatchUnderLoad(state, false);
}
void MarketWatch500Skewed(benchmark::State& state) {
    WatchUnderLoad(state, true);
}
BENCHMARK(MarketWatch500)
    ->Arg(0)
    ->Arg(3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MarketWatch500Skewed)
    ->Arg(0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One computed cell: the operand substitution, the Max expansion and the arithmetic.
void ComputedCell(benchmark::State& state) {
    const std::map<std::string, QString> cells = {{"BuyPrice", "1614.85"}, {"SellPrice", "1614.95"},
                                                  {"LTP", "1614.90"},      {"Volume", "12345"},
                                                  {"PCP", "1600.00"},      {"NetChange*", "-0.10"}};
    const auto cell = [&cells](const char* column) {
        const auto it = cells.find(column);
        return it == cells.end() ? QString() : it->second;
    };
    const QString formula = QStringLiteral("Max(Buy_Price,Sell_Price)+LTP*10%-Net_Change^2");
    for (auto _ : state) {
        benchmark::DoNotOptimize(watch::EvaluateFormula(formula, cell));
    }
}
BENCHMARK(ComputedCell)->Unit(benchmark::kMicrosecond);

BENCHMARK(WatchDrain10x50)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// WatchBeat500: one shown watch of 500 rows, beat by beat without the clock: each round sends a
// price record for every row (the last 20 rows four more, hot ones), then the window takes them,
// writes its rows and repaints what changed, as at a beat of the live windows. Reported: the
// GUI thread's CPU time per record taken and per beat (the same work every run, so a change
// shows at once), and the records sent and taken (an error when fewer than half were).
void WatchBeat500(benchmark::State& state) {
    static World world;
    constexpr int kBig = 500;
    constexpr int kHot = 20;
    if (static_cast<int>(world.tokens.size()) < kBig) {
        state.SkipWithError("too few instruments");
        return;
    }
    session::Session().Edition = kEdition;
    notification::NotifyPump::Install();
    notification::CreateNotifyWindow();
    notification::InstallRoad();
    platform::BindProc<int32_t(int32_t)>(platform::LoadLibrary("SettingStore"), "SetMaxStks")(kBig);
    CountingFeed feed;
    frmMW::CheckMaximumWatches(QStringLiteral("BEAT500"));
    QStringList list = {""};
    for (int i = 0; i < kBig; ++i) {
        list << "2-" + QString::number(world.tokens[i]);
    }
    list << "";
    frmMW::CallMyWatch(list);
    frmMW::PrepareGetsnapshot();
    frmMW* w = frmMW::Window(frmMW::CurrentWatch());
    ShowComputedColumns(*w, static_cast<int>(state.range(0)));
    w->resize(1400, 800);
    w->Show();
    platform::PumpMessagesFor(500);
    QCoreApplication::processEvents();
    notification::PaintTick::BeatNow();
    QCoreApplication::processEvents();
    const int64_t pulledBefore = feed.pulled;
    int32_t ltp = 1000000;
    int64_t sent = 0;
    double guiSeconds = 0;
    for (auto _ : state) {
        ltp += 100;
        for (int i = 0; i < kBig + 4 * kHot; ++i) {
            const int row = i < kBig ? i : kBig - kHot + (i - kBig) % kHot;
            auto record = PriceRecord(world.tokens[row], 2, ltp + row + 7 * (i / kBig));
            world.Send(record);
            ++sent;
        }
        const auto start = std::chrono::steady_clock::now();
        const int64_t cpuBefore = pelk::bench::ThreadCpuNs();
        {
            const notification::NotifyPump::Budget budget(
                notification::NotifyPump::Budget::Scope::Fresh);
            frmMW::CallResponse(w->hWnd());
        }
        notification::PaintTick::BeatNow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        guiSeconds += static_cast<double>(pelk::bench::ThreadCpuNs() - cpuBefore) / 1e9;
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // What the round posted is let go outside the measure.
        platform::PumpMessages();
    }
    const int64_t reached = feed.pulled - pulledBefore;
    if (pelk::bench::ReportReached(state, sent, reached)) {
        state.counters["us_per_record"] = guiSeconds * 1e6 / static_cast<double>(reached);
        state.counters["us_per_beat"] = guiSeconds * 1e6 / static_cast<double>(state.iterations());
    }
    frmMW::ResetForTests();
    pelk::bench::DestroyClosedWindows();
    notification::DestroyNotifyWindow();
    notification::NotifyPump::Uninstall();
}
BENCHMARK(WatchBeat500)
    ->Arg(0)
    ->Arg(3)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
