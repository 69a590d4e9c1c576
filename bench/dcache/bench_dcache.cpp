// The derivative order cache and the position cache at 100,000 orders:
//   OrderBooks/ApplyTrade        a trade notice applied to the cached order it names, through
//                                the book alone; ".../Registered" with one book registered for
//                                every order, its row built and handed over
//   OrderBooks/ApplyTradeOnBus   the same message published on "DRORDTRDNOTF" to the library;
//                                ".../Registered" with a book registered through FOORDSNAP
//   OrderBooks/GetOrderTime      the exported GetOrderTime of a cached order
//   Positions/TradeOnBus         a trade published on "DRORDTRDNOTF" to DerivHoldings, 10,000
//                                positions
// with the references of the other benchmarks (a 100-byte copy, an unordered_map lookup).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "order_book.h"
#include "pelk/bench/support.h"
#include "pelk/common/strings.h"
#include "pelk/dcache/position_messages.h"
#include "pelk/derivorderbook/exports.h"
#include "pelk/dispatcher/client.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/records/caches.h"
#include "pelk/records/deriv_orders.h"

namespace {

namespace rec = pelk::records;
constexpr int kOrders = 100000;
constexpr int kPositions = 10000;
constexpr int32_t kPublisher = 0x000F0D02;

std::string RefOf(int i) {
    char ref[19];
    std::snprintf(ref, sizeof ref, "P%010d", i);
    return ref;
}

rec::DerivOrderCacheRec Added(int i) {
    rec::DerivOrderCacheRec r{};
    pelk::common::CopyText(r.m_PelkOrderID, sizeof r.m_PelkOrderID, RefOf(i));
    pelk::common::CopyText(r.m_SecondaryOrderID, sizeof r.m_SecondaryOrderID, "1100000000001");
    pelk::common::CopyText(r.m_ClientID, sizeof r.m_ClientID, "CLIENT01");
    pelk::common::CopyText(r.m_Symbol, sizeof r.m_Symbol, "5-40001");
    r.m_Product = 5;
    r.m_CashMargin = 1;
    r.m_Price = 1000000;
    r.m_OrderQty = 100;
    r.m_LeavesQty = 100;
    r.m_ExchgLMTime = 93000 + i % 1000;
    return r;
}

rec::DerivTradeCacheRec Traded(int i, int n) {
    rec::DerivTradeCacheRec r{};
    pelk::common::CopyText(r.m_PelkOrderID, sizeof r.m_PelkOrderID, RefOf(i));
    r.m_OrderStatus = 1;
    r.m_RemainingQty = 100 - n % 100;
    r.m_TotalTradedToday = n % 100;
    r.m_AvgTrdPrice = 1000000;
    r.m_ExchLMTime = 100000 + n % 1000;
    return r;
}

void NoLog(std::string_view) {}
void NoRow(int32_t, void*) {}

// The book alone, filled with the day's orders.
struct CoreBook {
    derivorderbook::InstrumentLookups lookups;
    derivorderbook::DerivOrderCollection book{lookups, &NoLog};
    CoreBook() {
        for (int i = 0; i < kOrders; ++i) {
            book.Apply(derivorderbook::OrderMessage::Added, derivorderbook::FromAdded(Added(i)));
        }
    }
};

// Trade notices for orders spread over the whole book, built before the timing.
std::vector<rec::DerivTradeCacheRec> TradeNotices() {
    std::vector<rec::DerivTradeCacheRec> notices;
    for (int n = 0; n < 4096; ++n) {
        notices.push_back(Traded((n * 7919) % kOrders, n));
    }
    return notices;
}

void ApplyTrade(benchmark::State& state, bool registered) {
    CoreBook core;
    if (registered) {
        // The registration's own 100,000 rows are handed over here, before the timing.
        core.book.Snapshot(1, &NoRow, std::make_unique<derivorderbook::OrderFilter>());
    }
    const std::vector<rec::DerivTradeCacheRec> notices = TradeNotices();
    size_t n = 0;
    for (auto _ : state) {
        core.book.Apply(derivorderbook::OrderMessage::Traded,
                        derivorderbook::FromTraded(notices[n++ % notices.size()]));
    }
}
void BM_ApplyTrade(benchmark::State& state) {
    ApplyTrade(state, false);
}
void BM_ApplyTradeRegistered(benchmark::State& state) {
    ApplyTrade(state, true);
}
BENCHMARK(BM_ApplyTrade)->Name("OrderBooks/ApplyTrade");
BENCHMARK(BM_ApplyTradeRegistered)->Name("OrderBooks/ApplyTrade/Registered");

// The libraries through the bus, loaded once for the program.
struct Libraries {
    pelk::bus::Client bus;
    uint32_t orderBook = platform::LoadLibrary("DerivOrderBook");
    uint32_t holdings = platform::LoadLibrary("DerivHoldings");
    pelk::derivorderbook::GetOrderTimeFn* getOrderTime =
        platform::BindProc<pelk::derivorderbook::GetOrderTimeFn>(orderBook, "GetOrderTime");

    Libraries() {
        platform::BindProc<int32_t()>(orderBook, "InitialiseDerivOrderBook")();
        platform::BindProc<int32_t()>(holdings, "InitialiseDerivHoldings")();
        for (int i = 0; i < kOrders; ++i) {
            const rec::DerivOrderCacheRec r = Added(i);
            Send("DRORDADDCHE", &r, sizeof r);
        }
    }
    void Send(const char* topic, const void* data, size_t length) const {
        bus.Send(kPublisher, topic, topic, data, static_cast<int32_t>(length));
    }
    static Libraries& Get() {
        static Libraries* const libraries = new Libraries();
        return *libraries;
    }
};

void BM_ApplyTradeOnBus(benchmark::State& state) {
    const Libraries& libraries = Libraries::Get();
    const std::vector<rec::DerivTradeCacheRec> notices = TradeNotices();
    size_t n = 0;
    for (auto _ : state) {
        const rec::DerivTradeCacheRec& r = notices[n++ % notices.size()];
        libraries.Send("DRORDTRDNOTF", &r, sizeof r);
    }
}
BENCHMARK(BM_ApplyTradeOnBus)->Name("OrderBooks/ApplyTradeOnBus");

std::atomic<int> registeredRows{0};
void CountRow(int32_t, void*) {
    ++registeredRows;
}

// With one book registered for every order through FOORDSNAP: each message also builds and
// hands over the order's row, with its two log lines.
void BM_ApplyTradeOnBusRegistered(benchmark::State& state) {
    const Libraries& libraries = Libraries::Get();
    static const bool registered = [&] {
        platform::Bstr all("ALL");
        rec::SnapshotFilterRec filter{11, 5, 6, 3, all.get(), all.get(), all.get()};
        libraries.bus.Snapshot(0x000F0D03, "FOORDSNAP", "FOORDSNAP", &filter, sizeof filter,
                               reinterpret_cast<intptr_t>(&CountRow));
        while (registeredRows.load() < kOrders) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }();
    benchmark::DoNotOptimize(registered);
    const std::vector<rec::DerivTradeCacheRec> notices = TradeNotices();
    size_t n = 0;
    for (auto _ : state) {
        const rec::DerivTradeCacheRec& r = notices[n++ % notices.size()];
        libraries.Send("DRORDTRDNOTF", &r, sizeof r);
    }
}
BENCHMARK(BM_ApplyTradeOnBusRegistered)->Name("OrderBooks/ApplyTradeOnBus/Registered");

void BM_GetOrderTime(benchmark::State& state) {
    const Libraries& libraries = Libraries::Get();
    std::vector<std::string> refs;
    for (int i = 0; i < 4096; ++i) {
        refs.push_back(RefOf((i * 7919) % kOrders));
    }
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(libraries.getOrderTime(refs[n++ % refs.size()].c_str()));
    }
}
BENCHMARK(BM_GetOrderTime)->Name("OrderBooks/GetOrderTime");

void BM_PositionTradeOnBus(benchmark::State& state) {
    const Libraries& libraries = Libraries::Get();
    std::vector<pelk::dcache::testing::PublishedMessage> trades;
    for (int i = 0; i < kPositions; ++i) {
        auto m = pelk::dcache::testing::PositionMessage::Trade(i % 2, 1 + i % 5, 1000000);
        m.kind = pelk::dcache::testing::PositionMessage::Kind::DerivTrade;
        m.symbol = "5-" + std::to_string(40000 + i);
        trades.push_back(pelk::dcache::testing::Encode(m));
    }
    for (const auto& t : trades) {
        libraries.Send(t.topic.c_str(), t.bytes.data(), t.bytes.size());
    }
    size_t n = 0;
    for (auto _ : state) {
        const auto& t = trades[(n++ * 7919) % trades.size()];
        libraries.Send(t.topic.c_str(), t.bytes.data(), t.bytes.size());
    }
}
BENCHMARK(BM_PositionTradeOnBus)->Name("Positions/TradeOnBus");

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100)->Name("Reference/Copy100");

void BM_MapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kOrders; ++i) {
        map.emplace(RefOf(i), i);
    }
    std::vector<std::string> refs;
    for (int i = 0; i < 4096; ++i) {
        refs.push_back(RefOf((i * 7919) % kOrders));
    }
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(refs[n++ % refs.size()]));
    }
}
BENCHMARK(BM_MapLookup)->Name("Reference/UnorderedMapLookup");

}  // namespace

BENCHMARK_MAIN();
