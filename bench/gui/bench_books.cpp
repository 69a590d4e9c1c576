// The dealer books under load on the offscreen platform: the start-of-day downloads into the
// order and trade grids (BookDownloadGrids), live rows into a 10,000-row sorted book (LiveRow),
// the repaint of a full viewport with side colours (CustomDraw) and the CSV export of 10,000
// rows (CsvExport); the same for the split order book beside the single one (Split...); and
// a snapshot of 100,000 orders through the notification road into both order books
// (OrderSnapshotBothBooks).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <random>
#include <thread>

#include "books/frmEQOrdBook.h"
#include "books/frmEQOrdBook_Split.h"
#include "books/frmEQTradeBook.h"
#include "books/frmTotal.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "pelk/bench/gui.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/window.h"
#include "pelk/records/caches.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/mdlCallBack.h"
#include "widgets/grid/GridCsvExport.h"

namespace {

// Fills the dealer books with made-up orders and trades and times loading, live changes, painting
// and export. Prepare sets the market names, session and colours, and Order and Trade turn a row
// number into a fixed record, so equal numbers give equal data. FilledOrderBook and
// FilledBothBooks load the windows with their grids suspended, and the other benchmarks work on
// the result. The windows come from FormRegistry and are shared between benchmarks, which is why
// they are cleared before each filling. Every benchmark reports its own QElapsedTimer reading as
// the iteration time.
void Prepare() {
    auto& n = refdata::MarketDisplayNames();
    n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
    n.BseEquity = QStringLiteral("BSE");
    mdlMain::InitEnum();
    session::Session().Edition = 1;
    session::Session().ConfigFolder = QDir::tempPath() + QStringLiteral("/bench_books_");
    mdlMain::OrderEntryDefaults().BuySellColour = 1;
}

// Everything but the status follows from n. Order 1 has side 1, exchange 1, price 1000001 with the
// text 100.0001, reference 26010500000001 and time stamp 90000000001.
mdlMain::CurrentOrderRecord Order(int n, int status) {
    mdlMain::CurrentOrderRecord o;
    o.raw.Side = n % 2;
    o.raw.Exchange = n % 2;
    o.raw.TotalQty = 100;
    o.raw.PendingQty = 100;
    o.raw.Price = 1000000 + n;
    o.raw.Status = status;
    o.raw.SubStatus = 11;
    o.raw.OrderType = 1;
    o.raw.Segment = 1;
    o.raw.LastChangeDate = 20260105;
    o.raw.ExchangeDate = 20260105;
    o.raw.ExchangeTime = 93015;
    // The text repeats the raw price divided by 10,000, so the two must be changed together.
    o.PriceText = QString::number((1000000 + n) / 10000.0, 'f', 4);
    o.AvgPriceText = QStringLiteral("0");
    o.TriggerPriceText = QStringLiteral("0");
    // Six padded digits keep the references distinct and equally long up to n = 999999, enough for
    // the 100,000-row runs.
    o.OrderRef = QStringLiteral("26010500%1").arg(n, 6, 10, QLatin1Char('0'));
    o.InvestorId = QStringLiteral("INV%1").arg(n % 50);
    o.Symbol = QStringLiteral("SYM%1").arg(n % 700);
    o.ExchangeOrderNo = QStringLiteral("11000%1").arg(n);
    // The padding keeps the stamps equally long, so they sort the same as text and as numbers.
    // They start again from zero after 100,000 orders.
    o.Timestamp = QStringLiteral("9%1").arg(n % 100000, 10, 10, QLatin1Char('0'));
    o.BoardCode = QStringLiteral("NR");
    return o;
}

// Like Order, a pure function of n. Quantities run from 10 to 99, and trade 0 has the price
// 5000000 with the text 500.0000.
mdlMain::CurrentTradeRecord Trade(int n) {
    mdlMain::CurrentTradeRecord t;
    t.raw.Exchange = n % 2;
    // Every third trade (0, 3, 6 and so on) is on side 1, so the two sides of the split book get
    // unequal loads.
    t.raw.Side = n % 3 == 0 ? 1 : 0;
    t.raw.TradeQuantity = 10 + n % 90;
    t.raw.TradePrice = 5000000 + n;
    t.raw.PositionKind = 1;
    t.raw.TransDate = 20260105;
    t.raw.TradeDate = 20260105;
    t.raw.TradeTime = 101502;
    t.TradePriceText = QString::number((5000000 + n) / 10000.0, 'f', 4);
    t.ReferenceNo = QStringLiteral("1015%1").arg(n % 100000, 8, 10, QLatin1Char('0'));
    t.ClientId = QStringLiteral("INV%1").arg(n % 50);
    t.Symbol = QStringLiteral("SYM%1").arg(n % 700);
    t.TradeNo = QStringLiteral("T%1").arg(n, 8, 10, QLatin1Char('0'));
    t.OrderNo = QStringLiteral("O%1").arg(n);
    return t;
}

frmEQOrdBook& FilledOrderBook(int rows) {
    auto& book = forms::FormRegistry::Get<frmEQOrdBook>();
    book.ensureLoaded();
    // The registry hands out the same window again, so rows of an earlier benchmark have to go
    // first.
    book.ClearDataSet();
    grid::MemTable& t = book.grdThis()->table();
    // The table stays suspended during the load, so the grid is brought up to date once by the
    // refresh at the end and not for each row.
    t.beginUpdate();
    for (int i = 0; i < rows; ++i) {
        // i % 4 spreads the rows evenly over statuses 0 to 3. The bulk loads pass false as the
        // last argument, the live changes true.
        book.CallResponse(Order(i, i % 4), false);
    }
    t.endUpdate();
    t.refresh();
    return book;
}

// 10,000 orders into the order book, 7,000 trades into both trade books with their totals.
void BookDownloadGrids(benchmark::State& state) {
    Prepare();
    // Argument 0 measures the order book, 1 the trade books.
    const bool orders = state.range(0) == 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (orders) {
            FilledOrderBook(10000);
        } else {
            // The totals window is made ready before the first trade arrives, as the totals are
            // part of this load.
            forms::FormRegistry::Get<frmTotal>().InitGrid();
            auto& single = forms::FormRegistry::Get<frmEQTradeBook>();
            auto& split = forms::FormRegistry::Get<frmEQTradeBook_Split>();
            single.ensureLoaded();
            split.ensureLoaded();
            single.ClearDataSet();
            split.ClearDataSet();
            // One grid of the single book and three of the split book. All four are suspended
            // before the first row and released after the last.
            std::vector<grid::MemTable*> tables = {
                &single.grdThis()->table(), &split.grdThis()->table(), &split.grdThis1()->table(),
                &split.grdThis2()->table()};
            for (grid::MemTable* t : tables) {
                t->beginUpdate();
            }
            for (int i = 0; i < 7000; ++i) {
                const auto row = Trade(i);
                single.CallResponse(row, false);
                split.CallResponse(row, false);
            }
            for (grid::MemTable* t : tables) {
                t->endUpdate();
                t->refresh();
            }
        }
        // Manual time is given in seconds, hence the division of nanoseconds by 1e9. It includes
        // loading and clearing the windows, not just the rows.
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BookDownloadGrids)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("trades")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Live changes of random orders of a 10,000-row book sorted by its time stamp.
void LiveRow(benchmark::State& state) {
    Prepare();
    frmEQOrdBook& book = FilledOrderBook(10000);
    book.resize(1000, 700);
    book.Show();
    // Lets the pending show, layout and paint events run now, so they do not fall into the first
    // measurement.
    QCoreApplication::processEvents();
    // The fixed seed repeats the same sequence of rows on each run, which keeps results
    // comparable.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> rows(0, 9999);
    constexpr int kRows = 500;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int64_t worst = 0;
        for (int i = 0; i < kRows; ++i) {
            QElapsedTimer one;
            one.start();
            // The number is always that of a loaded order, so its reference is already in the
            // book. Order 42, for example, was loaded with status 2 and comes back with status 1.
            book.CallResponse(Order(rows(random), 1), true);
            worst = std::max<int64_t>(worst, one.nsecsElapsed());
        }
        // Runs the repaints that the 500 changes have queued. They count in the total time but not
        // in the worst row, which covers a single CallResponse.
        QCoreApplication::processEvents();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        // 500 rows in 0.25 seconds would be reported as 2000 rows per second.
        state.counters["rows_per_s"] = kRows / seconds;
        state.counters["worst_row_ms"] = static_cast<double>(worst) / 1e6;
    }
    // The window stays alive in the registry, so it is hidden to keep it from painting during
    // later benchmarks.
    book.Hide();
}
BENCHMARK(LiveRow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One repaint of a full viewport (40 rows) with side colouring on.
void CustomDraw(benchmark::State& state) {
    Prepare();
    frmEQOrdBook& book = FilledOrderBook(2000);
    QTableView& view = *book.grdThis()->view();
    // Room for 40 rows plus 120 pixels for the rest of the window: with rows 20 pixels high the
    // height is 920.
    book.resize(1400, 40 * view.verticalHeader()->defaultSectionSize() + 120);
    book.Show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // repaint() paints before it returns, whereas update() would only queue an event and leave
        // the timer with nothing to measure.
        view.viewport()->repaint();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    book.Hide();
}
BENCHMARK(CustomDraw)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// The CSV of 10,000 rows in view: the grid's text export, the comma rule, the file.
void CsvExport(benchmark::State& state) {
    Prepare();
    frmEQOrdBook& book = FilledOrderBook(10000);
    const QString path = QDir::temp().absoluteFilePath(QStringLiteral("bench_books.csv"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        // Truncating makes each iteration write the whole file anew. Opening and closing are timed
        // along with the export.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(grid::CsvFromGridText(book.grdThis()->exportText()).toLatin1());
        file.close();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    QFile::remove(path);
}
BENCHMARK(CsvExport)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The rows into the single book and the split book, as the pull writes them: every grid
// suspended once around the whole pull.
frmEQOrdBook_Split& FilledBothBooks(int rows) {
    auto& single = forms::FormRegistry::Get<frmEQOrdBook>();
    auto& split = forms::FormRegistry::Get<frmEQOrdBook_Split>();
    single.ensureLoaded();
    split.ensureLoaded();
    single.ClearDataSet();
    split.ClearDataSet();
    // All grids the rows can reach, the split book's three among them. A grid left out would not
    // be suspended during the load.
    const std::vector<grid::MemTable*> tables = {
        &single.grdThis()->table(), &split.grdThis()->table(), &split.grdThis1()->table(),
        &split.grdThis2()->table()};
    for (grid::MemTable* t : tables) {
        t->beginUpdate();
    }
    for (int i = 0; i < rows; ++i) {
        // The record is built once and given to both books, so its cost is counted once per row.
        const auto row = Order(i, i % 4);
        single.CallResponse(row, false);
        split.CallResponse(row, false);
    }
    for (grid::MemTable* t : tables) {
        t->endUpdate();
        t->refresh();
    }
    // Only the split book is returned; the single one, filled with the same rows, can be fetched
    // from the registry.
    return split;
}

// 100,000 and 10,000 rows into both order books (four grids) as the batch pull writes them,
// every grid suspended around the whole pull (the record building counted too).
void SplitSnapshotBothBooks(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Loading and clearing the windows fall into this time as well, since the helper does both
        // before it adds rows.
        FilledBothBooks(static_cast<int>(state.range(0)));
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(SplitSnapshotBothBooks)
    ->Arg(100000)
    ->Arg(10000)
    ->ArgName("rows")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Live changes of random orders of a 10,000-row split book on screen.
void SplitLiveRow(benchmark::State& state) {
    Prepare();
    frmEQOrdBook_Split& book = FilledBothBooks(10000);
    book.resize(1300, 700);
    book.Show();
    QCoreApplication::processEvents();
    // The same seed, range and number of changes as in LiveRow, so the split book can be compared
    // with the single one row for row.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> rows(0, 9999);
    constexpr int kRows = 500;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        int64_t worst = 0;
        for (int i = 0; i < kRows; ++i) {
            QElapsedTimer one;
            one.start();
            // As in LiveRow, a loaded order comes back with status 1, and this call alone is what
            // the worst-row figure measures.
            book.CallResponse(Order(rows(random), 1), true);
            worst = std::max<int64_t>(worst, one.nsecsElapsed());
        }
        QCoreApplication::processEvents();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["rows_per_s"] = kRows / seconds;
        state.counters["worst_row_ms"] = static_cast<double>(worst) / 1e6;
    }
    book.Hide();
}
BENCHMARK(SplitLiveRow)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One repaint of both side grids' full viewports (40 rows each) with side colouring on.
void SplitCustomDraw(benchmark::State& state) {
    Prepare();
    frmEQOrdBook_Split& book = FilledBothBooks(2000);
    QTableView& buys = *book.grdThis()->view();
    QTableView& sells = *book.grdThis1()->view();
    // The height is worked out from the first grid's rows only, so the 40 rows of the second rely
    // on an equal row height and position.
    book.resize(1400, 40 * buys.verticalHeader()->defaultSectionSize() + 120);
    book.Show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Both grids are painted at once and reported as one figure, so it covers two viewports
        // where CustomDraw covers one.
        buys.viewport()->repaint();
        sells.viewport()->repaint();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    book.Hide();
}
BENCHMARK(SplitCustomDraw)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// The split book's CSV of 10,000 rows: both side grids gathered into the print grid, its
// text export, the comma rule, the file.
void SplitCsvExport(benchmark::State& state) {
    Prepare();
    frmEQOrdBook_Split& book = FilledBothBooks(10000);
    const QString path = QDir::temp().absoluteFilePath(QStringLiteral("bench_split_books.csv"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Must come before the export, which reads the third grid that this call fills from the
        // two side grids. It runs in every iteration, so the gathering is part of the time.
        mdlGenericCodes::SetupPrintGrid(*book.grdThis(), *book.grdThis1(), *book.grdThis2());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(grid::CsvFromGridText(book.grdThis2()->exportText()).toLatin1());
        file.close();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    QFile::remove(path);
}
BENCHMARK(SplitCsvExport)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The snapshot road end to end: a snapshot thread hands each order row to the row callback
// and posts NOTIFY 1001 after it, as the caches do; the GUI thread's event loop drains the
// rows into both order books. Timed from the first row to the last row in the split book;
// the longest dispatch is how long the GUI thread could not answer input.
void OrderSnapshotBothBooks(benchmark::State& state) {
    Prepare();
    const int rows = static_cast<int>(state.range(0));
    auto& single = forms::FormRegistry::Get<frmEQOrdBook>();
    auto& split = forms::FormRegistry::Get<frmEQOrdBook_Split>();
    single.ensureLoaded();
    split.ensureLoaded();
    // The pump, the window and the road are all in place before the snapshot thread starts,
    // because that thread needs the window's handle and the row callback for its first row.
    notification::NotifyPump::Install();
    const auto client = static_cast<int32_t>(notification::CreateNotifyWindow());
    notification::InstallRoad();
    double longestMs = 0;
    // Wraps the normal dispatch to record its longest run. The lambda refers to the local
    // longestMs, so it has to be taken out again before this function returns.
    notification::NotifyPump::SetDispatcher([&](uintptr_t code, intptr_t id) {
        QElapsedTimer one;
        one.start();
        notification::DispatchNotify(code, id);
        longestMs = std::max(longestMs, static_cast<double>(one.nsecsElapsed()) / 1e6);
    });
    const pelk::records::SnapshotRowCallback row = notification::RowCallbackFor("ORDSNAP");
    for (auto _ : state) {
        single.ClearDataSet();
        split.ClearDataSet();
        longestMs = 0;
        QElapsedTimer timer;
        timer.start();
        // The thread captures locals by reference, among them client, row and rows, so it has to
        // be joined before they go out of scope.
        std::thread cache([&] {
            const uint32_t notify = notification::NotifyMessage();
            // Strings that are the same for all rows are made once, outside the loop, to keep the
            // producer's own cost low.
            const platform::Bstr investor("INV7");
            const platform::Bstr symbol("RELIANCE");
            const platform::Bstr series("EQ");
            const platform::Bstr board("NR");
            const platform::Bstr empty("");
            for (int i = 0; i < rows; ++i) {
                // These three differ per row and are freed at the end of each pass. The record
                // takes only the pointers from get(), so it must not be used after that.
                const platform::Bstr ref(
                    QStringLiteral("26010500%1").arg(i, 6, 10, QLatin1Char('0')).toStdString());
                const platform::Bstr exchangeNo(QStringLiteral("11000%1").arg(i).toStdString());
                const platform::Bstr stamp(
                    QStringLiteral("9%1").arg(i % 100000, 10, 10, QLatin1Char('0')).toStdString());
                pelk::records::OrderRowRec r{};
                r.Side = i % 2;
                r.Exchange = i % 2;
                r.TotalQty = 100;
                r.PendingQty = 100;
                r.Price = 1000000 + i;
                r.Status = i % 4;
                r.SubStatus = 11;
                r.OrderType = 1;
                r.Segment = 1;
                r.LastChangeDate = 20260105;
                r.ExchangeDate = 20260105;
                r.ExchangeTime = 93015;
                r.OrderRef = ref.get();
                r.InvestorId = investor.get();
                r.Symbol = symbol.get();
                r.ExchangeOrderNo = exchangeNo.get();
                r.Timestamp = stamp.get();
                r.Series = series.get();
                r.Settlor = empty.get();
                r.BoardCode = board.get();
                r.ReferenceId = empty.get();
                // The row is handed over before its message is sent, so it is already waiting when
                // the GUI thread handles the notification.
                row(client, &r);
                platform::SendMessage(static_cast<uint32_t>(client), notify, 1001, 0);
            }
        });
        // The run is over when the split book's first grid is no longer suspended, its two side
        // grids together hold all rows (50,000 and 50,000 for 100,000) and the single book's view
        // shows them all. Counts alone could match while the grid is still suspended.
        const auto done = [&] {
            return !split.grdThis()->table().suspended() &&
                   split.grdThis()->table().recordCount() +
                           split.grdThis1()->table().recordCount() ==
                       rows &&
                   single.grdThis()->view()->model()->rowCount() == rows;
        };
        // The event loop has to run on this thread while the other one sends, since the
        // notifications are dispatched here; joining first would leave them unhandled.
        pelk::bench::RunEventLoopUntil(done);
        // Taken before the join, so the thread's winding down is not counted.
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        cache.join();
        state.counters["longest_dispatch_ms"] = longestMs;
    }
    // Removes the lambda first, then the window, then the pump, the reverse of the order in which
    // they were set up.
    notification::NotifyPump::SetDispatcher({});
    notification::DestroyNotifyWindow();
    notification::NotifyPump::Uninstall();
}
BENCHMARK(OrderSnapshotBothBooks)
    ->Arg(100000)
    ->ArgName("rows")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
