// A derivative order add end to end on loopback: the window's OrderAddRec published on
// "DRORADRQ", DerivEntry's request through RequestGate, LinkAdapter and LinkCore to pelksim's
// matching engine, and the response back through ReplyRouter and DerivEntry as the add record on
// "DRORDADDCHE". The time of each iteration is that of the round trip; the exchange's confirmation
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
#include "pelk/records/deriv_orders.h"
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
    if (data == nullptr || length < static_cast<intptr_t>(sizeof(rec::DerivOrderCacheRec))) {
        return 0;
    }
    int32_t status = 0;
    std::memcpy(
        &status,
        static_cast<const uint8_t*>(data) + offsetof(rec::DerivOrderCacheRec, m_OrderStatus),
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
        host.Start("DerivOrderBook", "InitialiseDerivOrderBook");
        host.Start("DerivEntry", "InitialiseDerivEntry");
        bus.Subscribe(0x000F0011, "DRORDADDCHE", "DRORDADDCHE", &OnAdd);
        const auto& future = host.Pick(Segment::NseFo, 0);
        order.Quantity = future.lotSize;
        order.SegmentNo = 5;
        order.InstrumentKind = 8;
        order.Price = future.basePrice1e4;
        order.OrderType = 1;
        order.Settlement = 1;
        order.PriceConfirmed = 1;
        order.InvestorId = texts("INV0001");
        order.Symbol = texts(future.contractName);
        order.SettlorOrClass = texts("SETT1");
        order.ShortSellRef = texts("");
    }
};

void DerivOrderAddRoundTrip(benchmark::State& state) {
    Road& r = Road::Get();
    std::vector<double> micros;
    for (auto _ : state) {
        std::unique_lock lock(gArrivals.mutex);
        const size_t responses = gArrivals.responses;
        const size_t confirmations = gArrivals.confirmations;
        lock.unlock();
        const Clock::time_point start = Clock::now();
        r.host.Publish("DRORADRQ", &r.order, sizeof r.order);
        lock.lock();
        const bool answered = gArrivals.cv.wait_for(
            lock, std::chrono::seconds(5), [&] { return gArrivals.responses > responses; });
        const double seconds =
            std::chrono::duration<double>(gArrivals.lastResponse - start).count();
        gArrivals.cv.wait_for(lock, std::chrono::seconds(5),
                              [&] { return gArrivals.confirmations > confirmations; });
        lock.unlock();
        if (!answered) {
            state.SkipWithError("no response within 5 s");
            break;
        }
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    if (!micros.empty()) {
        std::sort(micros.begin(), micros.end());
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(DerivOrderAddRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

}  // namespace

BENCHMARK_MAIN();
