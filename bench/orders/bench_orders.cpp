// The order and trade caches and StockOrders on the real bus, on the small generated universe:
//   StockOrdersAddRequest   OrderAddRec on "EQORADRQ" -> the transport block on "PELKRETQ"
//   StockOrdersAddReply     an "EQORADRP" reply -> the add record and the message-window line
//   TradeDownload100k       100,000 downloaded trades ("TRDCACHE") into StockTradeBook
//   DerivTradeDownload100k  the same for DerivTradeBook ("DRTRDDWLDCACHE")
//   TradeBatch3001          one 3001-row TradeBookDownloadData over the 100,000 trades
//   Snapshot100k            a trade book's snapshot of 100,000 trades to its row callback
//   SpreadAddApply          one spread add acceptance merged into a book of 100,000 orders
//   SpreadOrderTime         GetSPOrderTime at 100,000 orders
// with the references of the other benchmarks (a 100-byte copy, an unordered_map lookup).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "pelk/bench/support.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/message.h"
#include "pelk/common/trade_book.h"
#include "pelk/dispatcher/client.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/platform/registry.h"
#include "pelk/platform/safearray.h"
#include "pelk/platform/window.h"
#include "pelk/records/caches.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;

// Times the order and trade libraries by publishing records on the bus and by calling their
// exported functions. One World, built on first use, starts the libraries and holds the sample
// order and reply that the benchmarks share. The books live on between benchmarks, so those that
// need a full one call EnsureEquityBook or FillSpreadBook first, and flags keep these from filling
// it twice. This count is the size of the trade downloads and of the spread book alike.
constexpr size_t kTrades = 100000;

int32_t Ignore(const char16_t*, const char16_t*, void*, intptr_t) {
    return 0;
}

// Atomic because the snapshot benchmark polls it while the row callback may be adding to it from
// another thread.
std::atomic<size_t> gRows{0};
void CountRow(int32_t, void*) {
    ++gRows;
}

struct World {
    OrderHost host;
    Texts texts;
    pelk::bus::Client bus;
    std::string unique;
    rec::OrderAddRec order{};
    std::vector<uint8_t> reply;

    static World& Get() {
        static World world;
        return world;
    }

    World() {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "1");
        // Each pair is a library and the name of its exported start function.
        for (const auto& [library, start] : std::vector<std::pair<const char*, const char*>>{
                 {"SpreadOrderBook", "InitialiseSPDerivOrderBook"},
                 {"StockOrders", "InitialiseStockOrders"},
                 {"StockTradeBook", "InitialiseTradeCache"},
                 {"DerivTradeBook", "InitialiseDerivTradeBook"}}) {
            host.Start(library, start);
        }
        // The request's and the record's receivers: what RequestGate and the order cache
        // would be, doing nothing.
        for (const char* topic : {"PELKRETQ", "ORDADDCHE", "CTODTRD"}) {
            bus.Subscribe(0x000F0020, topic, topic, &Ignore);
        }
        const auto& nse = host.Pick(Segment::NseEquity, 1);
        // The reply, the downloaded trades and the live notice all carry this one symbol.
        unique = host.Unique(nse);
        order.Quantity = 1;
        order.SegmentNo = 2;
        order.Price = nse.basePrice1e4;
        order.OrderType = 1;
        order.Settlement = 1;
        order.PriceConfirmed = 1;
        order.InvestorId = texts("INV001");
        order.Symbol = texts(OrderHost::WindowSymbol(nse));

        pc::TEquityOrderAddResponse m;
        m.SetPelkOrderID("1000000001");
        m.SetSecondaryOrderID("1100000000001");
        m.SetOrderID("Test");
        m.SetClientID("INV001");
        m.SetSymbol(unique);
        m.SetProduct(2);
        m.SetExDestination(0);
        m.SetCashMargin(1);
        m.SetOrderType(1);
        m.SetOrderVerb(0);
        m.SetPrice(order.Price);
        m.SetOrderQty(1);
        m.SetOrderStatus(7);
        reply.assign(4 + 1024, 0);
        // The 4 bytes ahead of the message stay zero, and the spare room behind it is cut off by
        // the length Pack returns.
        reply.resize(4 + static_cast<size_t>(m.Pack(pc::MutableBytes(reply).subspan(4))));
    }

    // Builds the nth trade from its number alone, so a repeated download sends identical records.
    // Two trades share an order: 6 and 7 both get order 1000000003, but trade IDs T6 and T7.
    // Fields not set here stay zero.
    rec::TradeCacheRec Trade(size_t n, int32_t product) const {
        rec::TradeCacheRec r{};
        pc::SetText(r.m_OrderID, std::to_string(1000000000 + n / 2));
        pc::SetText(r.m_TradeId, "T" + std::to_string(n));
        pc::SetText(r.m_ExchTradeRefNo, std::to_string(50000000 + n));
        pc::SetText(r.m_OnbehalfOfUser, "INV001");
        pc::SetText(r.m_Symbol, unique);
        r.m_Product = product;
        r.m_TradeQty = 10;
        r.m_TradePrice = 1000000;
        r.m_CashMargin = 1;
        r.m_ExchLmTime = 93015250;
        return r;
    }
    // Building each record is inside the callers' timed section, along with publishing it.
    void Download(const char* topic, int32_t product) {
        for (size_t n = 0; n < kTrades; ++n) {
            const rec::TradeCacheRec r = Trade(n, product);
            host.bus().Publish(topic, &r, sizeof r);
        }
        // Only product 2 marks the equity book as full; a derivative download leaves the flag as
        // it was.
        equityBookFull = equityBookFull || product == 2;
    }
    // The equity book with its 100,000 trades, whichever benchmark runs first.
    void EnsureEquityBook() {
        if (!equityBookFull) {
            Download("TRDCACHE", 2);
        }
    }
    bool equityBookFull = false;
};

void StockOrdersAddRequest(benchmark::State& state) {
    World& w = World::Get();
    for (auto _ : state) {
        w.host.bus().Publish("EQORADRQ", &w.order, sizeof w.order);
    }
}
BENCHMARK(StockOrdersAddRequest)->Unit(benchmark::kMicrosecond);

void StockOrdersAddReply(benchmark::State& state) {
    World& w = World::Get();
    for (auto _ : state) {
        w.host.bus().Publish("EQORADRP", w.reply.data(), static_cast<int32_t>(w.reply.size()));
    }
    // Cleared once after the loop, so the lines these replies left do not pile up for later
    // benchmarks and clearing them is not timed.
    w.host.ClearLines();
}
BENCHMARK(StockOrdersAddReply)->Unit(benchmark::kMicrosecond);

void TradeDownload100k(benchmark::State& state) {
    World& w = World::Get();
    for (auto _ : state) {
        state.PauseTiming();
        // Start is given the library's UnInitialise function here; the pause keeps that call out
        // of the download's time.
        w.host.Start("StockTradeBook", "UnInitialiseTradeCache");
        state.ResumeTiming();
        w.Download("TRDCACHE", 2);
    }
    // An invariant rate multiplies the count by the iterations before dividing by the time: three
    // downloads in 0.6 s show as 500,000 trades/s.
    state.counters["trades/s"] = benchmark::Counter(static_cast<double>(kTrades),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(TradeDownload100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void DerivTradeDownload100k(benchmark::State& state) {
    World& w = World::Get();
    for (auto _ : state) {
        state.PauseTiming();
        w.host.Start("DerivTradeBook", "UnInitialiseDerivTradeBook");
        state.ResumeTiming();
        w.Download("DRTRDDWLDCACHE", 5);
    }
}
BENCHMARK(DerivTradeDownload100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void TradeBatch3001(benchmark::State& state) {
    World& w = World::Get();
    w.EnsureEquityBook();
    // The function is looked up by name, so the signature written here has to match the exported
    // one.
    auto* pull = w.host.Bind<int32_t(platform::SafeArray**, int32_t*, const int32_t*)>(
        "StockTradeBook", "TradeBookDownloadData");
    int32_t start = 0;
    for (auto _ : state) {
        // Creating the array is timed with the pull; freeing it is not.
        platform::SafeArray* array = platform::SafeArrayCreate(sizeof(rec::TradeRowRec), 3001);
        int32_t rows = 0;
        pull(&array, &rows, &start);
        state.PauseTiming();
        auto* row = static_cast<rec::TradeRowRec*>(array->data);
        // Only the rows the call reported are freed, and their strings go before the array that
        // holds the rows.
        for (int32_t i = 0; i < rows; ++i) {
            pc::FreeTradeRowStrings(row[i]);
        }
        platform::SafeArrayDestroy(array);
        // Keeps start between 0 and 96,998, so start + 3001 never passes the 100,000 trades and a
        // full batch fits. After 96,032 comes 99,033 % 96,999 = 2,034.
        start = (start + 3001) % static_cast<int32_t>(kTrades - 3001);
        state.ResumeTiming();
    }
}
BENCHMARK(TradeBatch3001)->Unit(benchmark::kMillisecond);

// The latest trade taken must be a notice, or a snapshot delivers nothing.
void Snapshot100k(benchmark::State& state) {
    World& w = World::Get();
    w.EnsureEquityBook();
    rec::TradeNoticeRec notice{};
    pc::SetText(notice.m_PelkTradeNo, "LIVE1");
    pc::SetText(notice.m_Symbol, w.unique);
    notice.m_Product = 2;
    w.host.bus().Publish("ORDTRDNOTF", &notice, sizeof notice);
    // The downloaded trades plus the one notice just published. The wait below ends only at this
    // count, so it must change with whatever is put in the book.
    const size_t rows = kTrades + 1;
    rec::TradeFilterRec filter{5, 3, 6, w.texts("ALL"), w.texts("ALL")};
    for (auto _ : state) {
        // Reset before the request, or the rows of the previous snapshot would end the wait at
        // once.
        gRows = 0;
        w.host.Snapshot("TRDSNAP", &filter, sizeof filter, &CountRow);
        while (gRows < rows) {
            // A short sleep leaves the processor to the delivery; the delay it can add is small
            // beside a result in milliseconds.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        state.PauseTiming();
        platform::PumpMessages();  // the NOTIFYs queued to the Client window
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
// Wall time, because this thread mostly sleeps while it waits and its CPU time would not show how
// long the snapshot took.
BENCHMARK(Snapshot100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Publishes orders S0 to S99999 once per process, whichever spread benchmark runs first.
void FillSpreadBook(World& w) {
    static bool filled = false;
    if (filled) {
        return;
    }
    filled = true;
    rec::DerivOrderCacheRec r{};
    r.m_Product = 5;
    r.m_OrderStatus = 0;
    for (size_t n = 0; n < kTrades; ++n) {
        pc::SetText(r.m_PelkOrderID, "S" + std::to_string(n));
        // Counts from 1, so no order has a zero time: S0 gets 1 and S99999 gets 100,000.
        r.m_ExchgLMTime = static_cast<int32_t>(n + 1);
        w.host.bus().Publish("DRSPORDADDCHE", &r, sizeof r);
    }
}

void SpreadAddApply(benchmark::State& state) {
    World& w = World::Get();
    FillSpreadBook(w);
    rec::DerivOrderCacheRec r{};
    r.m_Product = 5;
    r.m_OrderStatus = 1;
    size_t n = 0;
    for (auto _ : state) {
        // Walks the IDs that FillSpreadBook published and wraps after S99999 to S0, so each add
        // names an order already sent to the book.
        pc::SetText(r.m_PelkOrderID, "S" + std::to_string(n++ % kTrades));
        w.host.bus().Publish("DRSPORDADDCHE", &r, sizeof r);
    }
}
BENCHMARK(SpreadAddApply)->Unit(benchmark::kMicrosecond);

void SpreadOrderTime(benchmark::State& state) {
    World& w = World::Get();
    FillSpreadBook(w);
    auto* time = w.host.Bind<int32_t(const char*)>("SpreadOrderBook", "GetSPOrderTime");
    std::vector<std::string> refs;
    for (size_t n = 0; n < 1000; ++n) {
        // Steps of 97 spread the lookups over the book, from S0 to S96903, without repeating an
        // ID. The strings are made here so that the loop does not time them.
        refs.push_back("S" + std::to_string(n * 97 % kTrades));
    }
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(time(refs[n++ % refs.size()].c_str()));
    }
}
BENCHMARK(SpreadOrderTime);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

// Looks up one key that is present among 100,000 of the same form as the spread IDs, as a
// yardstick for SpreadOrderTime. Filling the map is not timed.
void UnorderedMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < 100000; ++i) {
        map.emplace("S" + std::to_string(i), i);
    }
    const std::string key = "S4242";
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(key));
    }
}
BENCHMARK(UnorderedMapLookup);

}  // namespace

BENCHMARK_MAIN();
