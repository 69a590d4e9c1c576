// The tickers at 1,000 trades a second, offscreen: the GUI time one second of trades costs the
// normal ticker (one cell each) and the rolling ticker (queued cells and one second of scroll
// steps), and how many trades the rolling ticker's bounded queue let go.

#include <benchmark/benchmark.h>

#include "core/forms/FormRegistry.h"
#include "market/frmRollingTicker.h"
#include "market/frmTicker.h"

namespace {

constexpr int kTicksPerSecond = 1000;

QString CellText(int i) {
    return QStringLiteral("10:15:%1 SYM%2 %3 @ %4.25 {0.75}")
        .arg(i % 60, 2, 10, QLatin1Char('0'))
        .arg(i % 500)
        .arg(25 * (i % 7 + 1))
        .arg(1500 + i % 97);
}

void BM_NormalTickerSecond(benchmark::State& state) {
    auto& w = forms::FormRegistry::Get<frmTicker>();
    w.ensureLoaded();
    w.resize(1400, w.height());
    w.Show();
    for (auto _ : state) {
        for (int i = 0; i < kTicksPerSecond; ++i) {
            w.PlaceCell(CellText(i), static_cast<int16_t>(i % 3));
        }
        w.widget()->repaint();
    }
    forms::FormRegistry::DestroyAll();
}
BENCHMARK(BM_NormalTickerSecond)->Unit(benchmark::kMillisecond);

void BM_RollingTickerSecond(benchmark::State& state) {
    auto& w = forms::FormRegistry::Get<frmRollingTicker>();
    w.ensureLoaded();
    w.resize(1400, w.height());
    w.Show();
    const int64_t droppedBefore = w.DroppedCells();
    int64_t seconds = 0;
    for (auto _ : state) {
        // A second of trades and the timer steps of that second, a repaint each step.
        constexpr int kSteps = 1000 / frmRollingTicker::kStepMs;
        for (int i = 0; i < kTicksPerSecond; ++i) {
            w.TickerMaker(QStringLiteral(" 1500.25"), static_cast<int16_t>(i % 3),
                          QStringLiteral("SYM%1").arg(i % 500));
            if (i % (kTicksPerSecond / kSteps) == 0) {
                w.ScrollStep();
                w.widget()->repaint();
            }
        }
        ++seconds;
    }
    state.counters["dropped_per_s"] =
        static_cast<double>(w.DroppedCells() - droppedBefore) / static_cast<double>(seconds);
    forms::FormRegistry::DestroyAll();
}
BENCHMARK(BM_RollingTickerSecond)->Unit(benchmark::kMillisecond);

}  // namespace
