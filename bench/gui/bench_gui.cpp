// bench_gui: the data grid of 1,000 rows taking 5,000 cell updates a second through the
// notification road (a publisher thread fills a mailbox, the GUI thread drains it into the
// grid's table, the grid repaints its changed rows once per flush). Reported: the GUI thread's
// busy share (awake to about-to-block over wall time), its CPU time over wall time, the
// updates applied and the repaints.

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
#include "widgets/grid/DataGrid.h"

namespace {

int64_t ThreadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

constexpr int kRows = 1000;
constexpr int kUpdatesPerSecond = 5000;
constexpr int kRunMs = 3000;

struct Tick {
    int row;
    double ltp;
    int qty;
};

void BuildGrid(grid::DataGrid& g) {
    auto& t = g.table();
    const char* fields[] = {"Symbol",  "BuyQty", "BuyPrice", "SellPrice",
                            "SellQty", "LTP",    "Volume",   "%Change"};
    t.addField(fields[0], grid::FieldKind::Text, 12);
    for (int f = 1; f < 8; ++f) {
        t.addField(fields[f],
                   f == 1 || f == 4 || f == 6 ? grid::FieldKind::Int32 : grid::FieldKind::Double);
    }
    t.setKeyField("Symbol");
    for (const char* f : fields) {
        grid::GridColumn c;
        c.name = c.caption = c.fieldName = QString::fromLatin1(f);
        c.width = 100;
        c.decimalPlaces = std::strcmp(f, "Symbol") == 0 ? -1 : 2;
        g.addColumn(c);
    }
    const grid::MemTable::UpdateGuard guard(t);
    for (int r = 0; r < kRows; ++r) {
        t.append();
        t.setFieldByName("Symbol", QStringLiteral("SYM%1").arg(r, 4, 10, QLatin1Char('0')));
        t.setFieldByName("LTP", 100.0 + r);
        t.post();
    }
}

// Runs the updates for kRunMs and reports the GUI thread's busy share.
void DataGrid1000(benchmark::State& state) {
    const int flushMs = static_cast<int>(state.range(0));
    const bool sorted = state.range(1) != 0;
    for (auto _ : state) {
        notification::NotifyPump::Install();
        grid::DataGrid g;
        BuildGrid(g);
        g.model()->setFlushInterval(flushMs);
        if (sorted) {
            g.sortBy(5, grid::SortState::Descending);  // the column the updates change
        }
        g.resize(900, 700);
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
        g.view()->viewport()->installEventFilter(&counter);

        notification::Mailbox<Tick> box(0);
        int64_t applied = 0;
        const auto ltpField = g.table().fieldIndex("LTP");
        const auto qtyField = g.table().fieldIndex("BuyQty");
        notification::NotifyPump::SetDispatcher([&](uintptr_t, intptr_t) {
            box.drain(QStringLiteral("Watch"), [&](const Tick& t) {
                auto& table = g.table();
                const int row =
                    table.findKey(QStringLiteral("SYM%1").arg(t.row, 4, 10, QLatin1Char('0')));
                table.setValue(row, ltpField, t.ltp);
                table.setValue(row, qtyField, t.qty);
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
            std::uniform_real_distribution<double> price(90.0, 1100.0);
            constexpr int kBatch = kUpdatesPerSecond / 100;  // every 10 ms
            auto next = std::chrono::steady_clock::now();
            while (!stop.load()) {
                for (int i = 0; i < kBatch; ++i) {
                    box.push({rows(random), price(random), rows(random)});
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
        state.counters["updates_per_s"] = static_cast<double>(applied) * 1e9 / wallNs;
        state.counters["repaints_per_s"] = repaints * 1e9 / wallNs;
        state.SetIterationTime(wallNs / 1e9);
    }
}
BENCHMARK(DataGrid1000)
    ->ArgsProduct({{100, 250}, {0, 1}})
    ->ArgNames({"flush_ms", "sorted"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
