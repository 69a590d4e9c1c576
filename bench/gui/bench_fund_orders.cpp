// The fund order window's investor box under load: 20,000 investor ids, the filtered and
// sorted list the window uses, each key refilling the list (FundInvestorLookup, the worst key
// reported).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "books/InvestorIdBox.h"

namespace {

void FundInvestorLookup(benchmark::State& state) {
    books::InvestorSource source;
    std::vector<QString> ids;
    for (int i = 0; i < 20000; ++i) {
        ids.push_back(QStringLiteral("INV%1").arg(i, 5, 10, QLatin1Char('0')));
    }
    source.masterLoaded = [] { return true; };
    source.ids = [ids] { return ids; };
    source.name = [](const QString& id) { return QStringLiteral("Investor ") + id; };
    source.flag = [](const QString&) { return QStringLiteral("N"); };
    source.investorUser = [] { return false; };
    source.ownId = [] { return QString(); };
    // As the fund order window sets its box.
    books::InvestorIdBoxOptions options;
    options.maxLength = 15;
    options.sortedList = true;
    options.listOverlapTwips = 50;
    options.leavingMovesFocus = true;
    QWidget window;
    books::InvestorIdBox box(&window, options, source);
    window.show();
    QCoreApplication::processEvents();
    // The first key matches every id: the worst case of the filtered list.
    const QString typed = QStringLiteral("INV19999");
    for (auto _ : state) {
        int64_t worst = 0;
        QElapsedTimer all;
        all.start();
        box.clear();
        for (int k = 1; k <= typed.size(); ++k) {
            QElapsedTimer one;
            one.start();
            box.setText(typed.left(k));
            worst = std::max<int64_t>(worst, one.nsecsElapsed());
        }
        state.SetIterationTime(static_cast<double>(all.nsecsElapsed()) / 1e9);
        state.counters["worst_key_ms"] = static_cast<double>(worst) / 1e6;
    }
}
BENCHMARK(FundInvestorLookup)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
