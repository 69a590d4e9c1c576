// The local trade positions under load on the offscreen platform: 7,000 local trade rows netted
// into the four position grids (TradePositionRows), live rows and price changes into grids of
// 10,000 positions (TradePositionLive), and the CSV export of 10,000 position rows
// (TradePositionCsv).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <random>

#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "positions/frmEQTradePos.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/Items.h"
#include "widgets/grid/GridCsvExport.h"

namespace {

namespace rec = pelk::records;

// Sets up names and session before the first use of the window; each benchmark here calls it ahead
// of Filled.
void Prepare() {
    auto& n = refdata::MarketDisplayNames();
    n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
    n.BseEquity = QStringLiteral("BSE");
    mdlMain::InitEnum();
    session::Session().Edition = 1;
    session::Session().ConfigFolder = QDir::tempPath() + QStringLiteral("/bench_positions_");
}

// Trade n of `instruments` instruments and 50 investors, two products.
notification::CtodItem Row(int n, int instruments) {
    using R = rec::CTODRowRec;
    notification::CtodItem item;
    item.raw.DisplayProduct = 0;
    item.raw.Exchange = n % 2;
    // Kind and side change together: trades 0, 3, 6 have kind 0 and side 1, the others kind 1 and
    // side 0.
    item.raw.PositionKind = n % 3 == 0 ? 0 : 1;
    item.raw.Quantity = 10 + n % 90;
    item.raw.Side = n % 3 == 0 ? 1 : 0;
    item.raw.UpdateFlag = 1;
    // The remainder is taken first, then divided as a floating-point number: trade 1234 gives 234
    // / 10.0, so a price of 523.40.
    item.CTODPriceText = QString::number(500 + n % 1000 / 10.0, 'f', 2);
    item.firstText = offsetof(R, Series);
    // Trades that are a multiple of `instruments` apart share an instrument. With 700, trade 705
    // is 2500005, SYM5 of INV5. Since 700 and 10,000 are both multiples of 50, an instrument stays
    // with one investor in these benchmarks.
    const int i = n % instruments;
    item.texts = {QStringLiteral("EQ"), QStringLiteral("25%1").arg(i, 5, 10, QLatin1Char('0')),
                  QStringLiteral("SYM%1").arg(i), QStringLiteral("INV%1").arg(n % 50)};
    return item;
}

// The price is a whole number of ten-thousandths, so 5000000 stands for 500.00. Code and symbol
// are built exactly as in Row; if the two drift apart, a price no longer names the instrument of a
// trade.
notification::MtmItem Price(int i, int price1e4) {
    using M = rec::MarkToMarketRec;
    notification::MtmItem item;
    item.raw.st_Price = price1e4;
    item.raw.st_PriceType = 2;
    item.firstText = offsetof(M, st_UniqSymb);
    item.texts = {QStringLiteral("25%1").arg(i, 5, 10, QLatin1Char('0')),
                  QStringLiteral("SYM%1").arg(i)};
    return item;
}

// Clears what an earlier benchmark left in the shared window, then hands the trades straight to
// it, without mailbox or notification.
frmEQTradePos& Filled(int rows, int instruments) {
    auto& w = forms::FormRegistry::Get<frmEQTradePos>();
    w.ensureLoaded();
    w.ClearDataSet();
    for (int i = 0; i < rows; ++i) {
        w.AddTradeRow(Row(i, instruments));
    }
    return w;
}

// 7,000 trade rows into the four grids (P-28).
void TradePositionRows(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // 7,000 trades over 700 instruments are ten per instrument, with both sides among them, so
        // most rows have to be netted into a position that exists. Loading and clearing the window
        // are timed as well.
        frmEQTradePos& w = Filled(7000, 700);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        state.counters["stock_rows"] = w.grdTradeStk().table().recordCount();
        state.counters["investor_product_rows"] = w.grdTradeInvestor1().table().recordCount();
    }
}
BENCHMARK(TradePositionRows)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Live trades and price changes into grids of 10,000 stock positions, shown (P-29).
void TradePositionLive(benchmark::State& state) {
    Prepare();
    // As many instruments as trades: each trade opens a stock position of its own, and the loop
    // starts from a full grid.
    frmEQTradePos& w = Filled(10000, 10000);
    w.ChkSegment->setChecked(false);
    w.resize(1200, 700);
    w.Show();
    QCoreApplication::processEvents();
    std::mt19937 random(7);
    // Both ends are included and all numbers were loaded by Filled, so each pick names an
    // instrument that already has a position.
    std::uniform_int_distribution<int> pick(0, 9999);
    constexpr int kRows = 500;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int64_t worst = 0;
        for (int i = 0; i < kRows; ++i) {
            QElapsedTimer one;
            one.start();
            const int n = pick(random);
            if (i % 2 == 0) {
                w.AddTradeRow(Row(n, 10000));
            } else {
                // Odd steps send prices, 250 of the 500. Adding i makes each price differ from the
                // others in the iteration: 5000001, 5000003 and so on.
                w.AddPrice(Price(n, 5000000 + i));
            }
            worst = std::max<int64_t>(worst, one.nsecsElapsed());
        }
        // Pending repaints belong to the cost of the 500 changes, so they are handled before the
        // total is read; the worst row leaves them out.
        QCoreApplication::processEvents();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["rows_per_s"] = kRows / seconds;
        state.counters["worst_row_ms"] = static_cast<double>(worst) / 1e6;
    }
    w.Hide();
}
BENCHMARK(TradePositionLive)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The CSV of 10,000 position rows (P-34).
void TradePositionCsv(benchmark::State& state) {
    Prepare();
    // Refilled before the clock starts, so the export has its 10,000 positions whatever ran
    // earlier.
    frmEQTradePos& w = Filled(10000, 10000);
    const QString path = QDir::temp().absoluteFilePath(QStringLiteral("bench_positions.csv"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(grid::CsvFromGridText(w.grdTradeStk().exportText()).toLatin1());
        // The file is closed inside the timing so that buffered data is written out before the
        // clock is read.
        file.close();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    QFile::remove(path);
}
// The loop supplies its own times, and three iterations are enough to run the full export without
// the library choosing a count.
BENCHMARK(TradePositionCsv)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
