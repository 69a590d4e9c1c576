#include "shell/modules/BookDownload.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/err/Guard.h"
#include "core/notification/Conversions.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/SafeArrayOwner.h"
#include "widgets/grid/DataGrid.h"

namespace mdlMain {
namespace rec = pelk::records;

namespace {

constexpr int32_t kOrderBatchRows = 1001;
constexpr int32_t kTradeBatchRows = 3001;

QString Text(const char16_t* text) {
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

using notification::conv::PriceText;

// The libraries' entry points, bound by name at the first use.
class LibraryCaches : public BookCaches {
public:
    void DownloadData(platform::SafeArray& rows, int32_t& returned, int32_t& start) override {
        Order<RowsFn>("DownloadData")(Array(rows), &returned, &start);
    }
    void BulkDownloadDataCount(int32_t& count) override {
        Order<CountFn>("BulkDownloadDataCount")(&count);
    }
    void BulkDownloadData(platform::SafeArray& rows, int32_t& returned, int32_t& start) override {
        Order<RowsFn>("BulkDownloadData")(Array(rows), &returned, &start);
    }
    void TradeBookDownloadData(platform::SafeArray& rows, int32_t& returned,
                               int32_t& start) override {
        platform::SafeArray* array = &rows;
        Bind<TradeRowsFn>(tradeBook_, "StockTradeBook", "TradeBookDownloadData")(&array, &returned,
                                                                                 &start);
    }

private:
    using RowsFn = int32_t(platform::SafeArray**, int32_t*, int32_t*);
    using CountFn = int32_t(int32_t*);
    using TradeRowsFn = int32_t(platform::SafeArray**, int32_t*, const int32_t*);

    // The array is passed by reference, as a pointer to its pointer.
    struct ArrayRef {
        platform::SafeArray* array;
        operator platform::SafeArray**() { return &array; }
    };
    static ArrayRef Array(platform::SafeArray& rows) { return {&rows}; }

    template <typename Fn>
    Fn* Order(const char* name) {
        return Bind<Fn>(orderBook_, "StockOrderBook", name);
    }

    template <typename Fn>
    static Fn* Bind(uint32_t& module, const char* library, const char* name) {
        if (module == 0) {
            module = platform::LoadLibrary(library);
            if (module == 0) {
                err::Raise(err::kFileNotFound,
                           QStringLiteral("File not found: %1").arg(QString::fromLatin1(library)));
            }
        }
        Fn* entry = platform::BindProc<Fn>(module, name);
        if (entry == nullptr) {
            err::Raise(453, QStringLiteral("Can't find DLL entry point %1 in %2")
                                .arg(QString::fromLatin1(name), QString::fromLatin1(library)));
        }
        return entry;
    }

    uint32_t orderBook_ = 0;
    uint32_t tradeBook_ = 0;
};

BookCaches*& Installed() {
    static BookCaches* caches = nullptr;
    return caches;
}

BookCaches& Caches() {
    static LibraryCaches libraries;
    return Installed() != nullptr ? *Installed() : libraries;
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// The grids of a book kind, suspended while it lives: every grid repaints once, when the
// download ends, also when it fails.
class BookTargets {
public:
    explicit BookTargets(const std::vector<grid::DataGrid*>& grids) {
        for (grid::DataGrid* grid : grids) {
            grid::MemTable& table = grid->table();
            table.beginUpdate();
            tables_.push_back(&table);
        }
    }
    ~BookTargets() {
        for (grid::MemTable* table : tables_) {
            table->endUpdate();
            table->refresh();
        }
    }
    BookTargets(const BookTargets&) = delete;
    BookTargets& operator=(const BookTargets&) = delete;

private:
    std::vector<grid::MemTable*> tables_;
};

// The rows a batch call reported, within what the array holds: a negative count is none.
int32_t RowsIn(int32_t returned, const platform::SafeArray& rows) {
    return std::clamp(returned, 0, static_cast<int32_t>(rows.count));
}

// Where the next batch starts: after the rows of this one, one row back from the second
// batch on (a row fetched twice is applied to the same grid row again). True when the next
// batch starts on a row already fetched.
bool Advance(int32_t& start, int32_t returned) {
    const bool overlap = start > 0;
    if (overlap) {
        --start;
    }
    start += returned;
    return overlap;
}

void LogShortfall(const char* book, int32_t expected) {
    Log(QStringLiteral("%1 download ended: the cache has no more rows, %2 were still expected")
            .arg(QString::fromLatin1(book))
            .arg(expected));
}

}  // namespace

CurrentOrderRecord OrderRecordFrom(const rec::OrderRowRec& row) {
    CurrentOrderRecord r;
    r.raw = row;
    r.Percentage = notification::conv::Percentage(row.Percentage);
    r.PriceText = PriceText(row.Price);
    r.AvgPriceText = PriceText(row.AvgPrice);
    r.TriggerPriceText = PriceText(row.TriggerPrice);
    r.OrderRef = Text(row.OrderRef);
    r.InvestorId = Text(row.InvestorId);
    r.Symbol = Text(row.Symbol);
    r.ExchangeOrderNo = Text(row.ExchangeOrderNo);
    r.Timestamp = Text(row.Timestamp);
    r.Series = Text(row.Series);
    r.Settlor = Text(row.Settlor);
    r.BoardCode = Text(row.BoardCode);
    r.ReferenceId = Text(row.ReferenceId);
    ClearStrings(r.raw);
    return r;
}

CurrentTradeRecord TradeRecordFrom(const rec::TradeRowRec& row) {
    CurrentTradeRecord r;
    r.raw = row;
    r.PriNum = notification::conv::WholeUnits(row.PriNum);
    r.PriDem = notification::conv::WholeUnits(row.PriDem);
    r.TradePriceText = PriceText(row.TradePrice);
    r.ReferenceNo = Text(row.ReferenceNo);
    r.ClientId = Text(row.ClientId);
    r.Symbol = Text(row.Symbol);
    r.TradeNo = Text(row.TradeNo);
    r.OrderNo = Text(row.OrderNo);
    r.ExchangeOrderNo = Text(row.ExchangeOrderNo);
    r.ExchangeTradeNo = Text(row.ExchangeTradeNo);
    r.Series = Text(row.Series);
    r.UniqueSymbol = Text(row.UniqueSymbol);
    r.Settlor = Text(row.Settlor);
    r.ContractorId = Text(row.ContractorId);
    r.ProductKey = Text(row.ProductKey);
    r.ShortSellId = Text(row.ShortSellId);
    ClearStrings(r.raw);
    return r;
}

int32_t& ExpectedOrderTotal() {
    static int32_t total = 0;
    return total;
}

int32_t& ExpectedTradeTotal() {
    static int32_t total = 0;
    return total;
}

BookCaches* InstallBookCaches(BookCaches* caches) {
    return std::exchange(Installed(), caches);
}

void ProcessOrderBookData(int32_t placedCount, bool download) {
    err::Guard(QStringLiteral("mdlMain.ProcessOrderBookData"), [&] {
        int32_t start = 0;
        int32_t returned = 0;
        bool overlapped = false;
        const std::vector<grid::DataGrid*> grids =
            modules::Books().DownloadGrids(modules::DownloadedBook::Orders);
        if (grids.empty()) {
            return;
        }
        const BookTargets suspended(grids);
        SafeArrayOwner<rec::OrderRowRec> rows;
        while (true) {
            if (download) {
                rows.ReDim(kOrderBatchRows);
                Caches().DownloadData(rows.array(), returned, start);
                Log(QStringLiteral("Order Book Downloaded Max :%1, Start CNT : %2")
                        .arg(returned)
                        .arg(start));
            } else {
                int32_t count = 0;
                Caches().BulkDownloadDataCount(count);
                if (count < 0) {
                    err::Raise(err::kSubscriptOutOfRange);
                }
                rows.ReDim(count + 1);
                Caches().BulkDownloadData(rows.array(), returned, start);
                Log(QStringLiteral("Bulk Order Data Downloaded Max :%1, Start CNT : %2, Total "
                                   "Placed Orders : %3, RTN CNT : %4")
                        .arg(returned)
                        .arg(start)
                        .arg(placedCount)
                        .arg(count));
            }
            returned = RowsIn(returned, rows.array());
            for (int32_t i = 0; i < returned; ++i) {
                emit notification::BookRows().orderRow(OrderRecordFrom(rows(i)), false);
            }
            int32_t& expected = ExpectedOrderTotal();
            if (returned >= expected || !download) {
                return;
            }
            // A batch that brings no row not seen before: the cache has fewer rows than it
            // announced, and asking again would bring nothing new.
            if (returned <= (overlapped ? 1 : 0)) {
                LogShortfall("Order book", expected);
                return;
            }
            overlapped = Advance(start, returned);
            if (expected < 1) {
                return;
            }
            rows.Erase();
            expected -= returned;
            returned = 0;
        }
    });
}

void ProcessTradeBookData() {
    err::Guard(QStringLiteral("mdlMain.ProcessTradeBookData"), [&] {
        int32_t start = 0;
        int32_t returned = 0;
        bool overlapped = false;
        const std::vector<grid::DataGrid*> grids =
            modules::Books().DownloadGrids(modules::DownloadedBook::Trades);
        if (grids.empty()) {
            return;
        }
        const BookTargets suspended(grids);
        SafeArrayOwner<rec::TradeRowRec> rows;
        rows.ReDim(kTradeBatchRows);
        while (true) {
            Caches().TradeBookDownloadData(rows.array(), returned, start);
            returned = RowsIn(returned, rows.array());
            for (int32_t i = 0; i < returned; ++i) {
                emit notification::BookRows().tradeRow(TradeRecordFrom(rows(i)), false);
            }
            int32_t& expected = ExpectedTradeTotal();
            if (returned >= expected) {
                return;
            }
            if (returned <= (overlapped ? 1 : 0)) {
                LogShortfall("Trade book", expected);
                return;
            }
            overlapped = Advance(start, returned);
            if (expected < 1) {
                return;
            }
            rows.ClearRows();
            expected -= returned;
            returned = 0;
        }
    });
}

}  // namespace mdlMain
