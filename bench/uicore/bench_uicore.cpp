// bench_uicore: ProcessOrderBookData and ProcessTradeBookData of 10,000 rows into the single and
// the split book (four grids each), from a cache that fills each batch as the real caches do.
// Reported: rows a second and the repaints of the grids (one per grid that took rows).

#include <benchmark/benchmark.h>

#include <QSignalSpy>

#include <memory>
#include <type_traits>
#include <vector>

#include "ModuleFakes.h"
#include "core/forms/LateBinding.h"
#include "pelk/bench/gui.h"
#include "pelk/bench/support.h"
#include "pelk/platform/bstr.h"
#include "shell/modules/BookDownload.h"

namespace {

namespace rec = pelk::records;

constexpr int kRows = 10000;

char16_t* Bstr(const QString& text) {
    // utf16() points into text's own buffer, so it may be used only while text is alive, as it is
    // during this call.
    return platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16()));
}

// The cache side: the rows from the start position, as many as the array holds.
class Cache : public mdlMain::BookCaches {
public:
    void DownloadData(platform::SafeArray& rows, int32_t& returned, int32_t& start) override {
        returned = Fill<rec::OrderRowRec>(rows, start);
    }
    // A count of 0, with the bulk download below returning no rows, leaves the rows to the two
    // paged downloads.
    void BulkDownloadDataCount(int32_t& count) override { count = 0; }
    void BulkDownloadData(platform::SafeArray&, int32_t& returned, int32_t&) override {
        returned = 0;
    }
    void TradeBookDownloadData(platform::SafeArray& rows, int32_t& returned,
                               int32_t& start) override {
        returned = Fill<rec::TradeRowRec>(rows, start);
    }

private:
    // The array's data is untyped, so Row must be the record type the caller allocated it for.
    template <typename Row>
    static int32_t Fill(platform::SafeArray& array, int32_t start) {
        auto* rows = static_cast<Row*>(array.data);
        int32_t n = 0;
        // Stops at the end of the rows or of the array, whichever comes first. With room for 4,000
        // rows, starts of 0, 4,000 and 8,000 return 4,000, 4,000 and 2,000, and a start of 10,000
        // returns 0.
        for (int i = start; i < kRows && n < static_cast<int32_t>(array.count); ++i, ++n) {
            rows[n].Side = i % 2;
            // The branch for the other record type is discarded at compile time; it names members
            // this Row need not have.
            if constexpr (std::is_same_v<Row, rec::OrderRowRec>) {
                rows[n].OrderRef = Bstr(QStringLiteral("ORD%1").arg(i));
                rows[n].ReferenceId = Bstr(QStringLiteral("REF%1").arg(i));
                rows[n].Price = 15000 + i;
            } else {
                rows[n].TradeNo = Bstr(QStringLiteral("TRD%1").arg(i));
                rows[n].ReferenceNo = Bstr(QStringLiteral("REF%1").arg(i));
                rows[n].TradePrice = 15000 + i;
            }
        }
        return n;
    }
};

// Builds both books anew for each iteration with the clock paused, times only the processing call,
// then counts the model resets and destroys the books with the clock paused again.
void Download(benchmark::State& state, fakes::Book::Kind kind) {
    const bool orders = kind == fakes::Book::Kind::Orders;
    Cache cache;
    // Hands out a pointer to a local, which is why it is replaced with nullptr before this
    // function returns.
    mdlMain::InstallBookCaches(&cache);
    fakes::Settings settings;
    double repaints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto single =
            std::make_unique<fakes::Book>(orders ? "frmEQOrdBook" : "frmEQTradeBook", kind, 1);
        auto split = std::make_unique<fakes::Book>(
            orders ? "frmEQOrdBook_Split" : "frmEQTradeBook_Split", kind, 3);
        std::vector<std::unique_ptr<QSignalSpy>> resets;
        // One spy for each grid of the split book; the single book's grid is added after the loop.
        for (grid::DataGrid* g : split->findChildren<grid::DataGrid*>()) {
            resets.push_back(
                std::make_unique<QSignalSpy>(g->model(), &QAbstractItemModel::modelReset));
        }
        resets.push_back(
            std::make_unique<QSignalSpy>(forms::Control<grid::DataGrid>(*single, "grdThis").model(),
                                         &QAbstractItemModel::modelReset));
        state.ResumeTiming();
        if (orders) {
            // Announces the full row count before the processing starts.
            mdlMain::ExpectedOrderTotal() = kRows;
            mdlMain::ProcessOrderBookData(0, true);
        } else {
            mdlMain::ExpectedTradeTotal() = kRows;
            mdlMain::ProcessTradeBookData();
        }
        state.PauseTiming();
        // Cleared in each iteration, so the counter reports the last iteration's resets and not a
        // sum over the run.
        repaints = 0;
        for (const auto& spy : resets) {
            repaints += spy->count();
        }
        single.reset();
        split.reset();
        state.ResumeTiming();
    }
    mdlMain::InstallBookCaches(nullptr);
    // The rate flag multiplies the 10,000 rows by the iterations before dividing by the time, so
    // the figure covers the whole run.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["grid repaints"] = repaints;
}

void BookDownload10kOrders(benchmark::State& state) {
    Download(state, fakes::Book::Kind::Orders);
}
void BookDownload10kTrades(benchmark::State& state) {
    Download(state, fakes::Book::Kind::Trades);
}
BENCHMARK(BookDownload10kOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(BookDownload10kTrades)->Unit(benchmark::kMillisecond);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

}  // namespace

int main(int argc, char** argv) {
    // The books are widgets and need a QApplication, which BENCHMARK_MAIN would not create.
    return pelk::bench::RunWithApplication(argc, argv);
}
