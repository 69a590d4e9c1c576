// The investor order books under load on the offscreen platform: 10,000 queried rows into the
// book through the road's mailbox (InvestorBookRows), the CSV of those rows (InvestorBookCsv)
// and the investor box's search over 20,000 investor ids, key by key (InvestorFind).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstddef>

#include "books/InvestorIdBox.h"
#include "books/frmInvestorOrdBook.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/Items.h"
#include "widgets/grid/GridCsvExport.h"

namespace {

using R = pelk::records::OrderLookupRecord;

// Called before the window is first fetched, so the session values and market names stand by the
// time it loads. ConfigFolder ends in an underscore, not a slash: a file name appended straight to
// it gives a prefixed file in the temp folder, not one in a subfolder.
void Prepare() {
    auto& n = refdata::MarketDisplayNames();
    n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
    n.BseEquity = QStringLiteral("BSE");
    mdlMain::InitEnum();
    session::Session().Edition = 4;
    session::Session().ConfigFolder = QDir::tempPath() + QStringLiteral("/bench_invbooks_");
}

// Everything in the row follows from n, so each run books the same data. Sides alternate, statuses
// go round 0 to 3, and every third row is a derivative with product 2. Row 3 has price 1003,
// status 3 and the future's symbol; row 4 has price 1004, status 0 and SYM4. Pending and executed
// quantities add up to the total.
notification::OrderQueryItem Row(int n) {
    notification::OrderQueryItem item;
    R& r = item.raw;
    r.Side = n % 2;
    r.TotalQty = 100;
    r.PendingQty = 60;
    r.ExecutedQty = 40;
    r.Price = 1000 + n % 900;
    r.Segment = 1;
    r.Status = n % 4;
    r.SubStatus = 11;
    r.OrderType = 1;
    r.Product = n % 3 == 0 ? 2 : 0;
    r.ExchangeTime = 20260105;
    r.ExchangeDate = 93015;
    r.SystemDateTime = 20260105;
    r.ValidityDate = 20260105;
    item.QueryPriceText = QString::number(r.Price, 'f', 4);
    // Marks the record field at which the texts below begin, so their order is part of the data:
    // an entry added, dropped or moved shifts the ones after it.
    item.firstText = offsetof(R, OrderRef);
    const QString symbol =
        r.Product == 0 ? QStringLiteral("SYM%1").arg(n % 700) : QStringLiteral("FUTIDXNIFTY26JAN");
    // Row 43 gets the reference 26010500000043, then 1100043, INV0042, SYM43 and 90000000043. The
    // thirteenth entry repeats the symbol behind "2-", so both must come from the same variable.
    item.texts = {QStringLiteral("26010500%1").arg(n, 6, 10, QLatin1Char('0')),
                  QStringLiteral("11000%1").arg(n),
                  QStringLiteral("INV0042"),
                  symbol,
                  QStringLiteral("9%1").arg(n % 100000, 10, 10, QLatin1Char('0')),
                  QStringLiteral("EQ"),
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  QStringLiteral("1"),
                  QStringLiteral("50"),
                  QStringLiteral(" "),
                  QStringLiteral("2-") + symbol,
                  QStringLiteral(" ")};
    return item;
}

// The registry keeps one window between benchmarks, so the table is closed and reopened before the
// new rows go in. The reference returned stays good as long as the registry holds the window.
frmInvestorOrdBook& Filled(int rows) {
    auto& book = forms::FormRegistry::Get<frmInvestorOrdBook>();
    book.ensureLoaded();
    book.grdThis()->table().close();
    book.grdThis()->table().open();
    auto& box = notification::Road().UIORDQRYP;
    for (int i = 0; i < rows; ++i) {
        // One push and one drain per row: the mailbox never builds up a backlog, and the time per
        // row includes its passage through the mailbox.
        box.push(Row(i));
        box.drain(QStringLiteral("UIORDQRYP"), [&](const auto& row) { book.CallResponse(row); });
    }
    return book;
}

void InvestorBookRows(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The stretch timed covers fetching the window, loading it if it is not loaded yet, and
        // building the items, besides the booking itself.
        Filled(10000);
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["rows_per_s"] = 10000 / seconds;
    }
}
// UseManualTime makes the library take the value given to SetIterationTime. The fixed count keeps
// it from repeating the whole fill to reach its minimum running time.
BENCHMARK(InvestorBookRows)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// P-34 for the investor book's 33 columns.
void InvestorBookCsv(benchmark::State& state) {
    Prepare();
    // Filled once before the loop, so only the export and the file are timed.
    frmInvestorOrdBook& book = Filled(10000);
    const QString path = QDir::temp().absoluteFilePath(QStringLiteral("bench_invbooks.csv"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        // Truncate lets each iteration replace the file left by the one before, which is removed
        // only after the loop.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(grid::CsvFromGridText(book.grdThis()->exportText()).toLatin1());
        // Closed before the clock is read, so that flushing the buffered bytes to the file counts
        // too.
        file.close();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    QFile::remove(path);
}
BENCHMARK(InvestorBookCsv)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// P-32: each key typed into the investor box searches 20,000 ids; the worst key is reported.
void InvestorFind(benchmark::State& state) {
    Prepare();
    books::InvestorSource source;
    std::vector<QString> ids;
    for (int i = 0; i < 20000; ++i) {
        ids.push_back(QStringLiteral("INV%1").arg(i, 5, 10, QLatin1Char('0')));
    }
    source.masterLoaded = [] { return true; };
    // The lambda holds its own list and returns it by value, so a call copies the vector, though
    // the strings share their data.
    source.ids = [ids] { return ids; };
    source.name = [](const QString& id) { return QStringLiteral("Investor ") + id; };
    source.flag = [](const QString&) { return QStringLiteral("N"); };
    source.investorUser = [] { return false; };
    source.ownId = [] { return QString(); };
    books::InvestorIdBoxOptions options;
    options.kind = books::InvestorIdBoxOptions::Kind::FullList;
    QWidget window;
    // Declared after its parent window, the box is destroyed first and takes itself off the
    // parent's child list; the other way round the window would delete an object on the stack.
    books::InvestorIdBox box(&window, options, source);
    window.show();
    QCoreApplication::processEvents();
    // The last id made. Up to INV all 20,000 ids share the typed prefix, then INV1 leaves 10,000,
    // INV19 1,000, and so on down to one.
    const QString typed = QStringLiteral("INV19999");
    for (auto _ : state) {
        int64_t worst = 0;
        QElapsedTimer all;
        all.start();
        box.clear();
        for (int k = 1; k <= typed.size(); ++k) {
            QElapsedTimer one;
            one.start();
            // The text grows by one character per call, eight calls in all. Clearing the box
            // counts in the iteration's time but not in the worst key.
            box.setText(typed.left(k));
            worst = std::max<int64_t>(worst, one.nsecsElapsed());
        }
        state.SetIterationTime(static_cast<double>(all.nsecsElapsed()) / 1e9);
        state.counters["worst_key_ms"] = static_cast<double>(worst) / 1e6;
    }
}
BENCHMARK(InvestorFind)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
