// DerivEntry on the real bus, on the small generated universe:
//   DerivEntryAddRequest  OrderAddRec on "DRORADRQ" -> the transport block on "PELKRETQ"
//   DerivEntryAddReply    a "DRORADRP" reply -> the add record and the message-window line

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/bench/support.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/dispatcher/client.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/platform/registry.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;

// Feeds DerivEntry prepared bytes on its two input topics and times each publish. One World, built
// on first use and shared by both benchmarks, starts the three order libraries, puts this
// do-nothing receiver on the output topics, and prepares one order record and one packed reply.
// Each benchmark then publishes the same bytes over and over, so building the message is not part
// of the time.
int32_t Ignore(const char16_t*, const char16_t*, void*, intptr_t) {
    return 0;
}

struct World {
    OrderHost host;
    Texts texts;
    pelk::bus::Client bus;
    rec::OrderAddRec order{};
    std::vector<uint8_t> reply;

    static World& Get() {
        // Built on the first call and then kept. The benchmarks call Get ahead of their loops, so
        // starting the libraries is not timed.
        static World world;
        return world;
    }

    World() {
        // Written before the libraries start, so that one which reads the trace level at start-up
        // already finds it.
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "1");
        host.Start("DerivOrderBook", "InitialiseDerivOrderBook");
        host.Start("SpreadOrderBook", "InitialiseSPDerivOrderBook");
        host.Start("DerivEntry", "InitialiseDerivEntry");
        // What RequestGate and the caches would be, doing nothing.
        for (const char* topic : {"PELKRETQ", "DRORDADDCHE"}) {
            bus.Subscribe(0x000F0030, topic, topic, &Ignore);
        }
        // One contract supplies the lot size, price and symbol of both the order and the reply, so
        // the two describe the same instrument.
        const auto& future = host.Pick(Segment::NseFo, 0);
        order.Quantity = future.lotSize;
        order.SegmentNo = 5;
        order.InstrumentKind = 8;
        order.Price = future.basePrice1e4;
        order.OrderType = 1;
        order.Settlement = 1;
        order.PriceConfirmed = 1;
        order.InvestorId = texts("INV001");
        order.Symbol = texts(future.contractName);
        order.SettlorOrClass = texts("SETT1");
        order.ShortSellRef = texts("");

        pc::TFOOrderAddResponse m;
        m.SetPelkOrderID("1000000001");
        m.SetSecondaryOrderID("1100000000001");
        m.SetClOrdID("Test");
        m.SetClientID("INV001");
        m.SetSymbol(host.Unique(future));
        m.SetProduct(5);
        m.SetExDestination(0);
        m.SetCashMargin(1);
        m.SetOrderType(1);
        m.SetOrderVerb(0);
        m.SetPrice(order.Price);
        m.SetOrderQty(order.Quantity);
        m.SetOrderStatus(7);
        reply.assign(4 + 1024, 0);
        // Pack writes after the first 4 bytes, which stay zero, and returns the length it used;
        // the buffer is then cut to that. A message of 200 bytes gives a reply of 204.
        reply.resize(4 + static_cast<size_t>(m.Pack(pc::MutableBytes(reply).subspan(4))));
    }
};

void DerivEntryAddRequest(benchmark::State& state) {
    World& w = World::Get();
    for (auto _ : state) {
        w.host.Publish("DRORADRQ", &w.order, sizeof w.order);
    }
}
BENCHMARK(DerivEntryAddRequest)->Unit(benchmark::kMicrosecond);

void DerivEntryAddReply(benchmark::State& state) {
    World& w = World::Get();
    for (auto _ : state) {
        w.host.Publish("DRORADRP", w.reply.data(), static_cast<int32_t>(w.reply.size()));
    }
}
BENCHMARK(DerivEntryAddReply)->Unit(benchmark::kMicrosecond);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

}  // namespace

BENCHMARK_MAIN();
