// bench_gui: the data grid of 1,000 rows taking 5,000 cell updates a second through the
// notification road (a publisher thread fills a mailbox, the GUI thread drains it into the
// grid's table, the grid repaints its changed rows once per flush). Reported: the GUI thread's
// busy share (awake to about-to-block over wall time), its CPU time over wall time, the
// updates applied and the repaints.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <random>

#include "core/notification/Mailbox.h"
#include "core/notification/NotifyPump.h"
#include "pelk/bench/gui.h"
#include "pelk/bench/support.h"
#include "widgets/grid/DataGrid.h"

namespace {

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

        pelk::bench::PaintCounter repaints;
        g.view()->viewport()->installEventFilter(&repaints);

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

        // Read by the publisher thread only.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> rows(0, kRows - 1);
        std::uniform_real_distribution<double> price(90.0, 1100.0);
        int64_t sent = 0;
        pelk::bench::Every10ms publisher([&] {
            for (int i = 0; i < kUpdatesPerSecond / 100; ++i) {
                ++sent;
                box.push({rows(random), price(random), rows(random)});
            }
        });
        const pelk::bench::GuiLoad load = pelk::bench::RunEventLoop(kRunMs);
        publisher.Stop();
        notification::NotifyPump::SetDispatcher({});
        notification::NotifyPump::Uninstall();

        if (!pelk::bench::ReportReached(state, sent, applied, load.wallNs)) {
            break;
        }
        pelk::bench::ReportGuiLoad(state, load, repaints.count());
        state.counters["updates_per_s"] = static_cast<double>(applied) * 1e9 / load.wallNs;
    }
}
BENCHMARK(DataGrid1000)
    ->ArgsProduct({{100, 250}, {0, 1}})
    ->ArgNames({"flush_ms", "sorted"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

}  // namespace

int main(int argc, char** argv) {
    // The plain dispatcher reports waking and blocking around every wait.
    setenv("QT_NO_GLIB", "1", 1);
    return pelk::bench::RunWithApplication(argc, argv);
}
