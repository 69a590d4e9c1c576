// The equity margins window under load on the offscreen platform: replies of the margin-detail
// query into a 10,000-row grid, new rows and rewrites of random ones (MarginLiveRow), and the
// CSV export of 10,000 rows (MarginCsvExport).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstddef>
#include <random>

#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "margins/frmEquityMargins.h"
#include "pelk/bench/gui.h"
#include "pelk/records/queries.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "widgets/grid/GridCsvExport.h"

namespace {

using R = pelk::records::EquityMarginRowRec;

// Must run before Filled first loads the window. ConfigFolder is a prefix within the temp folder,
// with a name of its own so this benchmark's files do not mix with another's.
void Prepare() {
    auto& n = refdata::MarketDisplayNames();
    n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
    n.BseEquity = QStringLiteral("BSE");
    mdlMain::InitEnum();
    session::Session().Edition = 1;
    session::Session().ConfigFolder = QDir::tempPath() + QStringLiteral("/bench_margins_");
}

// Sends reply n through the mailbox and the notification. The key depends on n alone, so
// delivering the same n again addresses the same instrument. For n = 12 the key is 1000012, the
// symbol SYM12, the buy quantity 112, the sell quantity 12, and the first amount 24524.5000.
void Deliver(int n) {
    notification::EquityMarginItem item;
    item.raw.Exchange = n % 2;
    item.raw.Segment = 1;
    item.raw.BuyQty = 100 + n % 37;
    item.raw.SellQty = n % 53;
    // The texts are matched to the record from UniqueKey on, so the key has to stay first in the
    // list.
    item.firstText = offsetof(R, UniqueKey);
    item.texts = {QString::number(1000000 + n),
                  QStringLiteral("EQ"),
                  QStringLiteral("SYM%1").arg(n),
                  QString::number(24512.5 + n, 'f', 4),
                  QString::number(9810.25 + n, 'f', 4),
                  QString::number(3676.875 + n, 'f', 4),
                  QStringLiteral("0"),
                  QStringLiteral("0"),
                  QStringLiteral("0"),
                  QStringLiteral("0"),
                  QStringLiteral("0"),
                  QStringLiteral("0"),
                  QStringLiteral("0"),
                  QStringLiteral("0")};
    // The item has to be in the mailbox before the notification that has it collected. It is moved
    // in and not used again here.
    notification::Road().UIEQMARDETP.push(std::move(item));
    notification::DispatchNotify(0, 0);
}

// Reopens the table of the window held by the registry, then delivers 0 to rows - 1, each with a
// different key.
frmEquityMargins& Filled(int rows) {
    auto& w = forms::FormRegistry::Get<frmEquityMargins>();
    w.ensureLoaded();
    w.grdEqMargin()->table().close();
    w.grdEqMargin()->table().open();
    for (int i = 0; i < rows; ++i) {
        Deliver(i);
    }
    return w;
}

void MarginLiveRow(benchmark::State& state) {
    Prepare();
    frmEquityMargins& w = Filled(10000);
    // Every row so far is an instrument of its own.
    if (!pelk::bench::ReportReached(state, 10000, w.grdEqMargin()->table().recordCount())) {
        // Returns before the loop: timings of rewrites mean nothing unless the 10,000 rows are
        // there to be rewritten.
        return;
    }
    w.resize(1200, 700);
    w.Show();
    // Handles the events of the first showing now, so that they do not fall into the timed part.
    QCoreApplication::processEvents();
    // The fixed seed gives the same sequence of draws in each run.
    std::mt19937 random(11);
    // Both ends are included. Numbers 0 to 9999 are in the grid already, so about one draw in six,
    // some 83 of the 500, lies above them; a second draw of the same high number is a rewrite.
    std::uniform_int_distribution<int> rows(0, 11999);  // some new, most rewrites
    constexpr int kRows = 500;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int64_t worst = 0;
        for (int i = 0; i < kRows; ++i) {
            QElapsedTimer one;
            one.start();
            Deliver(rows(random));
            worst = std::max<int64_t>(worst, one.nsecsElapsed());
        }
        // Painting left pending by the deliveries is counted in the rows per second, but not in
        // the worst row, which was measured around Deliver alone.
        QCoreApplication::processEvents();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["rows_per_s"] = kRows / seconds;
        state.counters["worst_row_ms"] = static_cast<double>(worst) / 1e6;
    }
    w.Hide();
}
BENCHMARK(MarginLiveRow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void MarginCsvExport(benchmark::State& state) {
    Prepare();
    // The grid is filled again from the start, so the export does not depend on rows added by
    // MarginLiveRow.
    frmEquityMargins& w = Filled(10000);
    const QString path = QDir::temp().absoluteFilePath(QStringLiteral("bench_margins.csv"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Building the text, turning it into one byte per character and writing it are all within
        // the timing.
        file.write(grid::CsvFromGridText(w.grdEqMargin()->exportText()).toLatin1());
        file.close();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    // Removed after the last iteration, outside the timing.
    QFile::remove(path);
}
BENCHMARK(MarginCsvExport)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
