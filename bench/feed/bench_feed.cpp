// The market broadcast inside the process, through the real bus:
//   DecodePublish/plain, /compressed   GOTBCAST blocks of about twenty price records into
//                                      FeedReceiver, each record published on STKINF to one
//                                      copying subscriber; records per second, heap allocations
//                                      per record, and the 99th percentile per block
//   UnpackPriceRec                     reading one wire price record with its bounds checked
//   BoardRecovery                      TickReplay: recovery responses into ODDORDCACHE records
//   MarketPriceBlock/books:0,1,2       pelksim's market making blocks of twenty records: alone,
//                                      quoting into the matching books, and with client orders
//                                      resting in a tenth of them
// with the references of the other benchmarks (a 100-byte copy, an unordered_map lookup).
// The trace level is 1, below the lines of type 2.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "pelk/bench/support.h"
#include "pelk/broadcast/price.h"
#include "pelk/dispatcher/client.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"
#include "pelk/sim/broadcast_feed.h"

namespace {

std::atomic<uint64_t> gAllocations{0};

}  // namespace

void* operator new(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The replaced operator new takes its blocks from malloc, so free is their match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kBusId = 0x00600001;

// What the copying subscribers keep.
alignas(64) uint8_t gCopy[sizeof(pelk::records::StockInfoRec)];
std::atomic<uint64_t> gCopied{0};

int32_t CopyRecord(const char16_t*, const char16_t*, void* data, intptr_t length) {
    std::memcpy(gCopy, data, std::min<size_t>(static_cast<size_t>(length), sizeof gCopy));
    gCopied.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

struct World {
    pelk::bus::Client bus;
    std::vector<Bytes> plain;
    std::vector<Bytes> compressed;
    size_t recordsPerRound = 0;

    static World& Get() {
        static World world;
        return world;
    }

    World() {
        const auto root =
            std::filesystem::temp_directory_path() / ("bench-feed-" + std::to_string(getpid()));
        std::filesystem::create_directories(root);
        setenv("PELK_ROOT", root.c_str(), 1);
        platform::ReloadRegistry();
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "1");
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        platform::BindProc<int32_t(char)>(store, "SetPriceQryFlag")('N');
        platform::BindProc<int32_t(const char*)>(store, "SetUniqueUserID")("BENCH");
        for (const char* topic : {"STKINF", "MKTINDX", "INDXSTAT", "ODDORDCACHE"}) {
            bus.Subscribe(kBusId, topic, topic, CopyRecord);
        }
        platform::BindProc<int32_t()>(platform::LoadLibrary("FeedReceiver.dll"),
                                      "InitialiseFeedReceiver")();
        platform::BindProc<int32_t()>(platform::LoadLibrary("TickReplay.dll"),
                                      "InitialiseTickReplay")();

        const pelk::gen::Universe universe =
            pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, 20240115);
        pelk::sim::MarketFeed market(universe, 1);
        for (int i = 0; i < 200; ++i) {
            plain.push_back(market.NextPriceBlock(20, false, 100000 + i));
        }
        pelk::sim::MarketFeed again(universe, 1);
        for (int i = 0; i < 200; ++i) {
            compressed.push_back(again.NextPriceBlock(20, true, 100000 + i));
        }
        gCopied = 0;
        Publish(plain);
        recordsPerRound = gCopied.load();
    }

    void Publish(const std::vector<Bytes>& blocks) const {
        for (const Bytes& b : blocks) {
            bus.Send(kBusId, "GOTBCAST", "GOTBCAST", b.data(), static_cast<int32_t>(b.size()));
        }
    }
};

void DecodePublish(benchmark::State& state, bool compress) {
    World& w = World::Get();
    const std::vector<Bytes>& blocks = compress ? w.compressed : w.plain;
    w.Publish(blocks);  // warm: pools, the inflate window, the bus's buffers
    std::vector<double> blockMicros;
    blockMicros.reserve(1 << 16);
    uint64_t records = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t copiedBefore = gCopied.load();
        const uint64_t allocBefore = gAllocations.load();
        for (const Bytes& b : blocks) {
            const auto start = std::chrono::steady_clock::now();
            w.bus.Send(kBusId, "GOTBCAST", "GOTBCAST", b.data(), static_cast<int32_t>(b.size()));
            if (blockMicros.size() < blockMicros.capacity()) {
                blockMicros.push_back(std::chrono::duration<double, std::micro>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
            }
        }
        allocations += gAllocations.load() - allocBefore;
        records += gCopied.load() - copiedBefore;
    }
    state.SetItemsProcessed(static_cast<int64_t>(records));
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["allocs/record"] =
        records == 0 ? 0.0 : static_cast<double>(allocations) / static_cast<double>(records);
    state.counters["records/block"] =
        static_cast<double>(w.recordsPerRound) / static_cast<double>(blocks.size());
    if (!blockMicros.empty()) {
        std::sort(blockMicros.begin(), blockMicros.end());
        state.counters["p99 us/block"] = blockMicros[blockMicros.size() * 99 / 100];
    }
}
BENCHMARK_CAPTURE(DecodePublish, plain, false);
BENCHMARK_CAPTURE(DecodePublish, compressed, true);

void UnpackPriceRec(benchmark::State& state) {
    const pelk::gen::Universe universe =
        pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, 20240115);
    pelk::sim::MarketFeed market(universe, 1);
    const pelk::broadcast::TPriceRec source = market.Tick(0, 100000);
    Bytes wire(4096);
    wire.resize(static_cast<size_t>(source.Pack(wire)));
    pelk::broadcast::TPriceRec rec;
    for (auto _ : state) {
        rec.Reset();
        pelk::broadcast::WireReader r(wire);
        benchmark::DoNotOptimize(rec.ReadFrom(r, true));
    }
    state.counters["bytes"] = static_cast<double>(wire.size());
}
BENCHMARK(UnpackPriceRec);

// Snapshot parts of 90 board records for an open odd-lot board: each part ('N') leaves the
// book in its snapshot, so every record is passed on.
void BoardRecovery(benchmark::State& state) {
    World& w = World::Get();
    pelk::records::RecoveryRequestRec open{0, 0, 2, 0};
    w.bus.Send(kBusId, "RECREQUE", "RECREQUE", &open, sizeof open);
    Bytes records;
    for (int32_t i = 1; i <= 90; ++i) {
        pelk::sim::BoardChange c;
        c.seq = i;
        c.symbol = "22";
        c.reference = "2-0-" + std::to_string(i);
        c.quantity = 10;
        c.price = 1000000;
        const Bytes b = pelk::sim::EncodeBoardChange(c, false);
        records.insert(records.end(), b.begin(), b.end());
    }
    Bytes reply(4, 0);
    const Bytes response = pelk::sim::RecoveryResponse(2, 'S', 'N', 90, 90, records);
    reply.insert(reply.end(), response.begin(), response.end());
    uint64_t copied = 0;
    for (auto _ : state) {
        const uint64_t before = gCopied.load();
        w.bus.Send(kBusId, "RECREP", "RECREP", reply.data(), static_cast<int32_t>(reply.size()));
        copied += gCopied.load() - before;
    }
    state.SetItemsProcessed(static_cast<int64_t>(copied));
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(copied), benchmark::Counter::kIsRate);
}
BENCHMARK(BoardRecovery);

// pelksim's moving market making price blocks of twenty records, as its ticker does: alone, with
// the matching books it quotes into, and with client orders resting in a tenth of the books.
void MarketPriceBlock(benchmark::State& state) {
    const pelk::gen::Universe universe =
        pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, 20240115);
    pelk::sim::MarketBooks books;
    const bool quoted = state.range(0) > 0;
    pelk::sim::MarketFeed market(universe, 1, quoted ? &books : nullptr);
    if (state.range(0) > 1) {
        uint64_t id = 0;
        for (size_t i = 0; i < market.size(); i += 10) {
            const pelk::sim::InstrumentState& s = market.State(i);
            books.Use(s.symbol, [&](pelk::sim::MatchingBook& b) {
                for (int k = 0; k < 5; ++k) {
                    b.Rest(++id, "INV0001", true, std::max(1, s.lastPrice - 30 * s.tick), 10);
                }
            });
        }
    }
    int32_t time = 100000;
    uint64_t records = 0;
    for (auto _ : state) {
        const Bytes block = market.NextPriceBlock(20, false, ++time);
        benchmark::DoNotOptimize(block.data());
        records += 20;
    }
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(MarketPriceBlock)->ArgName("books")->Arg(0)->Arg(1)->Arg(2);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100)->Name("ReferenceCopy100");

void ReferenceMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < 2000; ++i) {
        map.emplace(std::to_string(i * 7), i);
    }
    const std::string key = std::to_string(700);
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.find(key));
    }
}
BENCHMARK(ReferenceMapLookup);

}  // namespace

BENCHMARK_MAIN();
