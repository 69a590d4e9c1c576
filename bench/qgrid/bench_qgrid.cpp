// bench_qgrid: a 1,000-row quote grid taking 5,000 posts a second through the notification road
// (a publisher thread fills a mailbox; the GUI thread drains it with Locate, FieldVByName for
// every price field and Post; changed cells are repainted once per flush). Reported: the GUI
// thread's busy share (awake to about-to-block over wall time), its CPU time over wall time,
// the posts applied and the repaints. PostCycle gives the cost of one post without the loop.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include <time.h>

#include "core/notification/Mailbox.h"
#include "core/notification/NotifyPump.h"
#include "quote_grid.h"

namespace {

constexpr int kRows = 1000;
constexpr int kPostsPerSecond = 5000;
constexpr int kRunMs = 3000;

// The market watch's price fields, the first seven with trend colours.
const char* const kPriceFields[] = {"BuyPrice", "SellPrice", "BuyQty", "SellQty",  "LTP",
                                    "%Change",  "NetChange", "LTQ",    "Volume",   "ATP",
                                    "Open",     "High",      "Low",    "Close",    "OI",
                                    "TotBuy",   "TotSell",   "LTT",    "DepthBuy", "DepthSell"};
constexpr int kTrendFields = 7;

int64_t ThreadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

QString Key(int row) {
    return QStringLiteral("NSE|SYM%1").arg(row, 4, 10, QLatin1Char('0'));
}

void BuildGrid(qgrid::QuoteGrid& g) {
    g.AddField(">", "D", 16, 1, 1, false, true);
    g.AddField("Symbol", "Symbol", 90, 1, 0, false, true);
    g.AddField("Exchange", "Exchange", 50, 1, 0, false, true);
    g.AddField("Unique", "UniqueSymbol", 0, 1, 0, true, false);
    for (const char* field : kPriceFields) {
        g.AddField(field, field, 70, 3, 2, false, true);
    }
    g.Initialise();
    g.put_FixedCols(1);
    for (int f = 0; f < kTrendFields; ++f) {
        g.SetUPTrendColor(kPriceFields[f], 0xFF0000, 0xFFFFFF);
        g.SetDownTrendColor(kPriceFields[f], 0x0000FF, 0xFFFFFF);
    }
    for (int r = 0; r < kRows; ++r) {
        g.Append();
        g.FieldVByName("Symbol", QStringLiteral("SYM%1").arg(r, 4, 10, QLatin1Char('0')));
        g.FieldVByName("Exchange", "NSE");
        g.FieldVByName("UniqueSymbol", Key(r));
        for (const char* field : kPriceFields) {
            g.FieldVByName(field, "100.00");
        }
        g.Post();
    }
}

struct Tick {
    int row;
    double price;
};

void Apply(qgrid::QuoteGrid& g, const Tick& t) {
    if (!g.Locate(Key(t.row))) {
        return;
    }
    const QString price = QString::number(t.price, 'f', 2);
    for (const char* field : kPriceFields) {
        g.FieldVByName(field, price);
    }
    g.Post();
}

void QuoteGrid1000(benchmark::State& state) {
    for (auto _ : state) {
        notification::NotifyPump::Install();
        qgrid::QuoteGrid g;
        BuildGrid(g);
        g.resize(1000, 700);
        g.show();
        QCoreApplication::processEvents();

        int repaints = 0;
        struct PaintCounter : QObject {
            int* count;
            explicit PaintCounter(int* c) : count(c) {}
            bool eventFilter(QObject* o, QEvent* e) override {
                if (e->type() == QEvent::Paint) {
                    ++*count;
                }
                return QObject::eventFilter(o, e);
            }
        } counter(&repaints);
        for (QWidget* w : g.findChildren<QWidget*>()) {
            w->installEventFilter(&counter);
        }

        notification::Mailbox<Tick> box(0);
        int64_t applied = 0;
        notification::NotifyPump::SetDispatcher([&](uintptr_t, intptr_t) {
            box.drain(QStringLiteral("Watch"), [&](const Tick& t) {
                Apply(g, t);
                ++applied;
            });
        });

        int64_t busyNs = 0;
        QElapsedTimer awakeAt;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        const auto awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake,
                                            [&] { awakeAt.start(); });
        const auto block =
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
                if (awakeAt.isValid()) {
                    busyNs += awakeAt.nsecsElapsed();
                    awakeAt.invalidate();
                }
            });

        std::atomic<bool> stop{false};
        std::thread publisher([&] {
            std::mt19937 random(42);
            std::uniform_int_distribution<int> rows(0, kRows - 1);
            std::uniform_real_distribution<double> price(90.0, 110.0);
            constexpr int kBatch = kPostsPerSecond / 100;  // every 10 ms
            auto next = std::chrono::steady_clock::now();
            while (!stop.load()) {
                for (int i = 0; i < kBatch; ++i) {
                    box.push({rows(random), price(random)});
                }
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
            }
        });

        QElapsedTimer wall;
        wall.start();
        const int64_t cpuBefore = ThreadCpuNs();
        QEventLoop loop;
        QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
        loop.exec();
        const double wallNs = static_cast<double>(wall.nsecsElapsed());
        const double cpuNs = static_cast<double>(ThreadCpuNs() - cpuBefore);
        stop = true;
        publisher.join();
        QObject::disconnect(awake);
        QObject::disconnect(block);
        notification::NotifyPump::SetDispatcher({});
        notification::NotifyPump::Uninstall();

        state.counters["busy_pct"] = 100.0 * static_cast<double>(busyNs) / wallNs;
        state.counters["gui_cpu_pct"] = 100.0 * cpuNs / wallNs;
        state.counters["posts_per_s"] = static_cast<double>(applied) * 1e9 / wallNs;
        state.counters["repaints_per_s"] = repaints * 1e9 / wallNs;
        state.SetIterationTime(wallNs / 1e9);
    }
}
BENCHMARK(QuoteGrid1000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One Locate, twenty FieldVByName and a Post on a 1,000-row grid, without the event loop.
void PostCycle(benchmark::State& state) {
    qgrid::QuoteGrid g;
    BuildGrid(g);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> rows(0, kRows - 1);
    std::uniform_real_distribution<double> price(90.0, 110.0);
    for (auto _ : state) {
        Apply(g, {rows(random), price(random)});
    }
    g.FlushRepaints();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PostCycle);

// The reference of every benchmark program: a 100-byte copy.
void Memcpy100(benchmark::State& state) {
    char from[100] = {};
    char to[100];
    for (auto _ : state) {
        std::memcpy(to, from, sizeof(to));
        benchmark::DoNotOptimize(to);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Memcpy100);

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The plain dispatcher reports waking and blocking around every wait.
    setenv("QT_NO_GLIB", "1", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
