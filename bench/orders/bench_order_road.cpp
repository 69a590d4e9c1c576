// An equity order add end to end on loopback: the window's OrderAddRec published on "EQORADRQ",
// StockOrders' request through RequestGate, LinkAdapter and LinkCore to pelksim's matching
// engine, and the response back through ReplyRouter and StockOrders as the add record on
// "ORDADDCHE". The time of each iteration is that of the round trip; the exchange's confirmation
// that follows each response is waited for outside it. Median and 99th percentile are counters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "pelk/bench/support.h"
#include "pelk/dispatcher/client.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/platform/registry.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::OrderRoad;
using pelk::orders::testing::Texts;
using Clock = std::chrono::steady_clock;

// The add records as they arrive: responses (status requested) and confirmations (pending).
struct Arrivals {
    std::mutex mutex;
    std::condition_variable cv;
    size_t responses = 0;
    size_t confirmations = 0;
    Clock::time_point lastResponse;
};
Arrivals gArrivals;

int32_t OnAdd(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr || length < static_cast<intptr_t>(sizeof(rec::OrderAddCacheRec))) {
        return 0;
    }
    int32_t status = 0;
    std::memcpy(&status,
                static_cast<const uint8_t*>(data) + offsetof(rec::OrderAddCacheRec, m_OrderStatus),
                sizeof status);
    {
        const std::lock_guard lock(gArrivals.mutex);
        if (status == 7) {
            ++gArrivals.responses;
            gArrivals.lastResponse = Clock::now();
        } else {
            ++gArrivals.confirmations;
        }
    }
    gArrivals.cv.notify_all();
    return 0;
}

struct Road {
    OrderHost host;
    OrderRoad road{host};
    pelk::bus::Client bus;
    Texts texts;
    rec::OrderAddRec order{};

    static Road& Get() {
        static Road road;
        return road;
    }

    Road() {
        // Log lines of type 2 are below the trace level: the road is measured, not its log.
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "1");
        std::string error;
        if (!road.Start(&error)) {
            throw std::runtime_error(error);
        }
        road.orders().SetFill(pelk::sim::FillMode::None);
        // The test host keeps a copy of every request and reply; the program has no such
        // recorder on its road.
        host.bus().Forget("PELKRETQ");
        host.bus().Forget("RESMSG");
        bus.Subscribe(0x000F0010, "ORDADDCHE", "ORDADDCHE", &OnAdd);
        const auto& nse = host.Pick(Segment::NseEquity, 1);
        order.Quantity = 1;
        order.SegmentNo = 2;
        order.Price = nse.basePrice1e4;
        order.OrderType = 1;
        order.Settlement = 1;
        order.PriceConfirmed = 1;
        order.InvestorId = texts("INV0001");
        order.Symbol = texts(OrderHost::WindowSymbol(nse));
    }
};

// One add: the seconds to its response, or a negative figure when none came within 5 s. The
// confirmation that follows is waited for too, so that the next add starts on a quiet road.
double RoundTrip(Road& r) {
    std::unique_lock lock(gArrivals.mutex);
    const size_t responses = gArrivals.responses;
    const size_t confirmations = gArrivals.confirmations;
    lock.unlock();
    const Clock::time_point start = Clock::now();
    r.host.Publish("EQORADRQ", &r.order, sizeof r.order);
    lock.lock();
    const bool answered = gArrivals.cv.wait_for(lock, std::chrono::seconds(5),
                                                [&] { return gArrivals.responses > responses; });
    const double seconds = std::chrono::duration<double>(gArrivals.lastResponse - start).count();
    gArrivals.cv.wait_for(lock, std::chrono::seconds(5),
                          [&] { return gArrivals.confirmations > confirmations; });
    return answered ? seconds : -1;
}

// The adds rest on the book (no fills); resting is the count the book is brought to first.
void OrderAddRoundTrip(benchmark::State& state) {
    Road& r = Road::Get();
    // Adds that trade at once, for about a third of a second before the first timed one: on a
    // quiet machine the first 2,000 adds after start-up (some 60 ms) ran 20 % slower than the
    // same adds later, the cores still coming up to speed. They leave no order resting.
    static bool warmed = false;
    if (!warmed) {
        r.road.orders().SetFill(pelk::sim::FillMode::Full);
        for (int i = 0; i < 10000; ++i) {
            if (RoundTrip(r) < 0) {
                state.SkipWithError("no response within 5 s while warming the road");
                return;
            }
        }
        r.road.orders().SetFill(pelk::sim::FillMode::None);
        warmed = true;
    }
    static size_t rested = 0;
    for (; rested < static_cast<size_t>(state.range(0)); ++rested) {
        if (RoundTrip(r) < 0) {
            state.SkipWithError("no response within 5 s while filling the book");
            return;
        }
    }
    std::vector<double> micros;
    for (auto _ : state) {
        const double seconds = RoundTrip(r);
        if (seconds < 0) {
            state.SkipWithError("no response within 5 s");
            break;
        }
        ++rested;
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
// The first from an empty book; the second with 20,000 orders resting, where a cost that grows
// with the book shows.
BENCHMARK(OrderAddRoundTrip)
    ->ArgName("resting")
    ->Arg(0)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

}  // namespace

BENCHMARK_MAIN();
