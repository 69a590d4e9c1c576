// The board watch's snapshot: 10,000 standing orders of one board applied one row at a time
// through the window's CallResponse (tables, main grid, ladder of the selection), offscreen.

#include <benchmark/benchmark.h>

#include <QLabel>

#include "core/forms/FormRegistry.h"
#include "watch/BoardPanel.h"
#include "watch/frmMwBoardTemplate.h"

namespace {

void BM_BoardSnapshot10k(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        board::BoardWindowOpen(3) = true;
        auto& w = forms::FormRegistry::Instance<frmMwBoardTemplate>(99);
        w.ensureLoaded();
        w.findChild<QLabel*>("lblPname")->setText("ODDLOT");
        w.SetDefaultValues();
        state.ResumeTiming();
        for (int i = 0; i < orders; ++i) {
            board::BoardRow r;
            r.exchange = 8;
            r.side = i % 2;
            r.action = 0;
            // 500 instruments, four quantities each: groups of about five orders.
            r.uniqueSymbol = QStringLiteral("8-SYM%1").arg(i % 500);
            r.symbol = QStringLiteral("SYM%1").arg(i % 500);
            r.series = QStringLiteral("N");
            r.reference = QStringLiteral("OD-%1").arg(i);
            r.quantity = 10 * (1 + (i / 500) % 4);
            r.price = 1000000 + (i % 97) * 500;
            w.CallResponse(r);
        }
        benchmark::DoNotOptimize(w.mainGrid().table().recordCount());
        state.PauseTiming();
        forms::FormRegistry::DestroyAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * orders);
}
BENCHMARK(BM_BoardSnapshot10k)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
