// bench_qgrid: a 1,000-row quote grid taking 5,000 posts a second through the notification road
// (a publisher thread fills a mailbox; the GUI thread drains it with Locate, FieldVByName for
// every price field and Post; changed cells are repainted once per flush). Reported: the GUI
// thread's busy share (awake to about-to-block over wall time), its CPU time over wall time,
// the posts applied and the repaints. PostCycle gives the cost of one post without the loop.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <random>

#include "core/notification/Mailbox.h"
#include "core/notification/NotifyPump.h"
#include "pelk/bench/gui.h"
#include "pelk/bench/support.h"
#include "quote_grid_control.h"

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

        pelk::bench::PaintCounter repaints;
        for (QWidget* w : g.findChildren<QWidget*>()) {
            w->installEventFilter(&repaints);
        }

        notification::Mailbox<Tick> box(0);
        int64_t applied = 0;
        notification::NotifyPump::SetDispatcher([&](uintptr_t, intptr_t) {
            box.drain(QStringLiteral("Watch"), [&](const Tick& t) {
                Apply(g, t);
                ++applied;
            });
        });

        // Read by the publisher thread only.
        std::mt19937 random(42);
        std::uniform_int_distribution<int> rows(0, kRows - 1);
        std::uniform_real_distribution<double> price(90.0, 110.0);
        int64_t sent = 0;
        pelk::bench::Every10ms publisher([&] {
            for (int i = 0; i < kPostsPerSecond / 100; ++i) {
                ++sent;
                box.push({rows(random), price(random)});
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
        state.counters["posts_per_s"] = static_cast<double>(applied) * 1e9 / load.wallNs;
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

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

}  // namespace

int main(int argc, char** argv) {
    // The plain dispatcher reports waking and blocking around every wait.
    setenv("QT_NO_GLIB", "1", 1);
    return pelk::bench::RunWithApplication(argc, argv);
}
