// QuotePoll's price replies inside the process, through the real bus:
//   ReplyBlockToStkinf    PRICQRYP blocks of about 6 KB into QuotePoll, each record published
//                         on STKINF to one copying subscriber; records per second, heap
//                         allocations per record and the 99th percentile per block (beside
//                         bench_feed/DecodePublish of the broadcast)
//   UnpackReplyPriceRec   reading one price record of a query reply with its bounds checked
// The trace level is 1, below the lines of type 2.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "pelk/bench/support.h"
#include "pelk/broadcast/price.h"
#include "pelk/dispatcher/client.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/records/instruments.h"
#include "pelk/sim/broadcast_feed.h"

namespace {

// Counts calls to the replaced operator new below, in the whole process. The atomic is
// constant-initialised, so allocations made while other static objects are being constructed
// already find it valid.
std::atomic<uint64_t> gAllocations{0};

}  // namespace

// Replaces the global allocation function. The library's default array and nothrow forms forward
// here, so they are counted too. malloc(0) may return null, which would turn a legal zero-size
// request into bad_alloc, so one byte is asked for instead.
void* operator new(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Must pair with the malloc above. The sized form below has to be replaced as well, because the
// compiler may call either.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using Bytes = std::vector<uint8_t>;
namespace bc = pelk::broadcast;
constexpr int32_t kBusId = 0x00600002;
constexpr size_t kBlock = 6144;

alignas(64) uint8_t gCopy[sizeof(pelk::records::StockInfoRec)];
std::atomic<uint64_t> gCopied{0};

// Stands for the cheapest real subscriber: one bounded copy. A record longer than gCopy is cut to
// its size. Each call adds one to gCopied, which is how the benchmark knows how many records came
// through.
int32_t CopyRecord(const char16_t*, const char16_t*, void* data, intptr_t length) {
    std::memcpy(gCopy, data, std::min<size_t>(static_cast<size_t>(length), sizeof gCopy));
    gCopied.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

// A reply: the response code, then a block of as many of the market's records as fit 6 KB.
Bytes ReplyBlock(pelk::sim::MarketFeed& market, size_t& next, int32_t time) {
    bc::TPriceInfo info;
    info.SetForm(bc::kReplyForm);
    info.SetEndOfBlock('Y');
    size_t size = 3;
    for (;;) {
        // The index wraps round the market, while next itself keeps growing across calls. Each
        // block therefore goes on with the instrument after the last one packed.
        bc::TPriceRec rec = market.Tick(next % market.size(), time);
        rec.form = bc::kReplyForm;
        // The record that would overflow is dropped before next moves on, so the following block
        // starts with that same instrument. With size 6000 and a record of 200 bytes, 6200 exceeds
        // 6144 and the block is closed.
        if (size + rec.PackedSize() > kBlock) {
            break;
        }
        size += rec.PackedSize();
        info.AddPriceRec(rec);
        ++next;
    }
    info.SetNoOfStocks(static_cast<int16_t>(info.RecordCount()));
    Bytes block(4 + kBlock, 0);
    const int n = info.PackInPlace(bc::MutableBytes(block.data() + 4, kBlock));
    // Cuts the buffer to the response code plus the bytes really packed. A negative result from
    // packing counts as zero and leaves the four code bytes alone.
    block.resize(4 + static_cast<size_t>(std::max(n, 0)));
    return block;
}

struct World {
    pelk::bus::Client bus;
    std::vector<Bytes> blocks;
    size_t records = 0;

    static World& Get() {
        static World world;
        return world;
    }

    // The order matters: the root and the trace level are set before the first library is loaded,
    // the settings before QuotePoll is initialised, and the subscriber is in place before any
    // block is sent.
    World() {
        const auto root = std::filesystem::temp_directory_path() /
                          ("bench-quotepoll-" + std::to_string(getpid()));
        std::filesystem::create_directories(root);
        setenv("PELK_ROOT", root.c_str(), 1);
        platform::ReloadRegistry();
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "1");
        const uint32_t store = platform::LoadLibrary("SettingStore.dll");
        platform::BindProc<int32_t(char)>(store, "SetPriceQryFlag")('N');  // no poll timer
        platform::BindProc<int32_t(const char*)>(store, "SetUniqueUserID")("BENCH");
        bus.Subscribe(kBusId, "STKINF", "STKINF", CopyRecord);
        platform::BindProc<int32_t()>(platform::LoadLibrary("QuotePoll.dll"),
                                      "InitialiseQuotePoll")();
        bus.Send(kBusId, "SUBSCRRP", "SUBSCRRP", "", 0);

        const pelk::gen::Universe universe =
            pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, 20240115);
        pelk::sim::MarketFeed market(universe, 1);
        size_t next = 0;
        for (int i = 0; i < 100; ++i) {
            blocks.push_back(ReplyBlock(market, next, 100000 + i));
        }
        // next moves only when a record is added, so it is the total over all blocks.
        records = next;
    }
};

void ReplyBlockToStkinf(benchmark::State& state) {
    World& w = World::Get();
    for (const Bytes& b : w.blocks) {  // warm
        w.bus.Send(kBusId, "PRICQRYP", "PRICQRYP", b.data(), static_cast<int32_t>(b.size()));
    }
    std::vector<double> blockMicros;
    // Reserved before the counters are read: a vector growing inside the loop would show up as
    // allocations per record. Samples beyond the capacity are dropped, so with 100 blocks per
    // iteration and room for 65,536, the percentile covers about the first 655 iterations.
    blockMicros.reserve(1 << 16);
    uint64_t records = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t copiedBefore = gCopied.load();
        const uint64_t allocBefore = gAllocations.load();
        for (const Bytes& b : w.blocks) {
            const auto start = std::chrono::steady_clock::now();
            w.bus.Send(kBusId, "PRICQRYP", "PRICQRYP", b.data(), static_cast<int32_t>(b.size()));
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
        static_cast<double>(w.records) / static_cast<double>(w.blocks.size());
    if (!blockMicros.empty()) {
        std::sort(blockMicros.begin(), blockMicros.end());
        // With 200 samples the index is 198, the 199th smallest. For a non-empty vector the index
        // stays below the size.
        state.counters["p99 us/block"] = blockMicros[blockMicros.size() * 99 / 100];
    }
}
BENCHMARK(ReplyBlockToStkinf);

void UnpackReplyPriceRec(benchmark::State& state) {
    const pelk::gen::Universe universe =
        pelk::gen::BuildUniverse(1, pelk::gen::Size::Small, 20240115);
    pelk::sim::MarketFeed market(universe, 1);
    bc::TPriceRec source = market.Tick(0, 100000);
    source.form = bc::kReplyForm;
    Bytes wire(4096);
    wire.resize(static_cast<size_t>(source.Pack(wire)));
    bc::TPriceRec rec;
    rec.form = bc::kReplyForm;
    for (auto _ : state) {
        rec.Reset();
        // A new reader for each pass starts at the first byte again; one that has been used would
        // stand behind the record.
        bc::WireReader r(wire);
        benchmark::DoNotOptimize(rec.ReadFrom(r, true));
    }
    state.counters["bytes"] = static_cast<double>(wire.size());
}
BENCHMARK(UnpackReplyPriceRec);

}  // namespace
BENCHMARK_MAIN();
