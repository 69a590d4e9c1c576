// A day's chart of 30,000 trades: the time to read the chart file from its start and to load and
// draw it on the chart pane, as a line and as bars.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPixmap>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "widgets/ChartFile.h"
#include "widgets/ChartPane.h"

namespace {

// Both the number of rows written and the count the read benchmark insists on.
constexpr int kPoints = 30000;

// Returns exactly n characters: blanks fill the right, and a longer text would be cut.
std::string Pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// The first call writes the file and later calls return the same path. The stream closes as the
// lambda ends, so the rows are flushed before a reader opens the file.
const std::filesystem::path& ChartFile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path p =
            std::filesystem::temp_directory_path() /
            ("pelk_bench_chart_" + std::to_string(QCoreApplication::applicationPid()) + ".CSV");
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < kPoints; ++i) {
            // Spreads the trades evenly over 22,500 seconds from 9:15:00, four to every three
            // seconds: i = 0 gives 91500 and i = 29999 gives 152959.
            const int seconds = 9 * 3600 + 15 * 60 + i * 22500 / kPoints;
            const int hhmmss = (seconds / 3600) * 10000 + (seconds / 60 % 60) * 100 + seconds % 60;
            // A slow wave between 1442 and 1458, written as a whole number of ten-thousandths:
            // 1450 becomes 14500000.
            const auto price = static_cast<long long>((1450 + 8 * std::sin(i / 900.0)) * 10000);
            out << Pad("2-1234", 12) << Pad(std::to_string(hhmmss), 19)
                << Pad(std::to_string(price), 19) << Pad("100", 19) << '\n';
        }
        return p;
    }();
    return path;
}

void BM_ChartRead30000(benchmark::State& state) {
    widgets::chart::Reader reader(widgets::chart::Layout::Price);
    for (auto _ : state) {
        // The reader outlives the iteration, so it starts over each time; a pass that yields fewer
        // points ends the benchmark with an error.
        reader.Reset();
        const auto points = reader.ReadAll(ChartFile());
        benchmark::DoNotOptimize(points.data());
        if (points.size() != kPoints) {
            state.SkipWithError("not every point read");
        }
    }
}
BENCHMARK(BM_ChartRead30000)->Unit(benchmark::kMillisecond);

void LoadAndDraw(benchmark::State& state, widgets::ChartPane::Form form) {
    widgets::ChartPane pane;
    pane.resize(1000, 500);
    pane.ShowForm(form);
    pane.show();
    widgets::chart::Reader reader(widgets::chart::Layout::Price);
    for (auto _ : state) {
        reader.Reset();
        pane.Clear(QStringLiteral("2-1234"));
        pane.Load(QStringLiteral("2-1234"), reader.ReadAll(ChartFile()));
        // The range leaves room above and below the wave's 1442 to 1458.
        pane.SetScale(1470, 1430);
        pane.MoveReferenceLine(0, 1452.35);
        // grab() renders the pane at once, so the drawing falls inside the measured iteration
        // without an event loop.
        const QPixmap shot = pane.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}

void BM_ChartLoadLine30000(benchmark::State& state) {
    LoadAndDraw(state, widgets::ChartPane::Form::Line);
}
BENCHMARK(BM_ChartLoadLine30000)->Unit(benchmark::kMillisecond);

void BM_ChartLoadBars30000(benchmark::State& state) {
    LoadAndDraw(state, widgets::ChartPane::Form::Bars);
}
BENCHMARK(BM_ChartLoadBars30000)->Unit(benchmark::kMillisecond);

}  // namespace
