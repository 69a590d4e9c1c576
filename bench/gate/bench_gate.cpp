// The server link's return road with the log off: a 200-byte plain reply through ReplyRouter
// (target under 3 us), a 6 KB compressed one that it inflates (under 40 us), and a notification
// reply of 20 records through NoticeRouter (under 50 us). Each has one copying subscriber.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pelk/bench/support.h"
#include "pelk/common/testing/link_messages.h"
#include "pelk/dispatcher/client.h"
#include "pelk/platform/library.h"

namespace {

using pelk::common::testing::AppMessage;
using pelk::common::testing::ServerMessage;

// Drives the two routers with prepared server messages sent over the bus. Each benchmark checks
// that the bus is bound, starts its router library, subscribes Copy to the reply's own code and
// then publishes one message per iteration under RESMSG or NTFRSP. Copy plays the consumer by
// copying the payload into a buffer. Messages are built and compressed before the loop; the
// notification benchmark also rewrites two keys inside it.
constexpr int32_t kBenchId = 0x000F0101;

int32_t Copy(const char16_t*, const char16_t*, void* data, intptr_t length) {
    // One buffer for each calling thread, so deliveries on different threads cannot write over
    // each other.
    static thread_local uint8_t sink[8192];
    // Copies no more than the buffer holds: a 9000-byte payload would be cut to 8192.
    std::memcpy(sink, data, static_cast<size_t>(std::min<intptr_t>(length, sizeof sink)));
    benchmark::DoNotOptimize(sink);
    return 0;
}

const pelk::bus::Client& Bus() {
    static const pelk::bus::Client bus;
    return bus;
}

bool Start(const char* library) {
    const uint32_t id = platform::LoadLibrary(library);
    // The entry point is named after the library: ReplyRouter gives InitialiseReplyRouter.
    const std::string init = std::string("Initialise") + library;
    auto* entry = platform::BindProc<int32_t()>(id, init.c_str());
    // A missing entry point and a non-zero result both count as failure, which the callers turn
    // into a skipped benchmark.
    return entry != nullptr && entry() == 0;
}

void Publish(const char* topic, const std::vector<uint8_t>& message) {
    Bus().Send(kBenchId, topic, topic, message.data(), static_cast<int32_t>(message.size()));
}

void ReplyRouterPlain200(benchmark::State& state) {
    // The bus is tested first, so the router is not started when there is nothing to carry its
    // messages.
    if (!Bus().bound() || !Start("ReplyRouter")) {
        state.SkipWithError("ReplyRouter not bound");
        return;
    }
    Bus().Subscribe(kBenchId, "USERNAMP", "USERNAMP", Copy);
    ServerMessage m;
    m.code = "USERNAMP";
    const auto message = AppMessage(m, std::string(200, 'u'));
    for (auto _ : state) {
        Publish("RESMSG", message);
    }
}
BENCHMARK(ReplyRouterPlain200);

void ReplyRouterInflate6k(benchmark::State& state) {
    if (!Bus().bound() || !Start("ReplyRouter")) {
        state.SkipWithError("ReplyRouter not bound");
        return;
    }
    Bus().Subscribe(kBenchId, "ORBQRYRP", "ORBQRYRP", Copy);
    // An order book answer: rows of text and numbers, as compressible as real ones.
    std::string body;
    // Each row is 48 characters, the first being ORD00000000|NSE|EQ|INFOLEX|B|000100|00001500.00|
    // and so 128 rows make exactly 6144 bytes. The resize below only matters if the row format
    // changes.
    for (int row = 0; body.size() < 6144; ++row) {
        char line[64];
        std::snprintf(line, sizeof line, "ORD%08d|NSE|EQ|INFOLEX|B|%06d|%08d.%02d|", row,
                      100 + row % 37, 1500 + row * 7, row % 100);
        body += line;
    }
    body.resize(6144);
    // compressBound gives the worst-case length, so the output cannot run out of room. size goes
    // into compress as the capacity and comes back as the length used.
    std::vector<uint8_t> packed(compressBound(body.size()));
    uLongf size = packed.size();
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(body.data()), body.size());
    ServerMessage m;
    m.code = "ORBQRYRP";
    m.compressed = true;
    const auto message =
        AppMessage(m, std::string(packed.begin(), packed.begin() + static_cast<long>(size)));
    state.counters["compressed"] = static_cast<double>(size);
    for (auto _ : state) {
        Publish("RESMSG", message);
    }
}
BENCHMARK(ReplyRouterInflate6k);

void NoticeRouter20Records(benchmark::State& state) {
    if (!Bus().bound() || !Start("NoticeRouter")) {
        state.SkipWithError("NoticeRouter not bound");
        return;
    }
    Bus().Subscribe(kBenchId, "TRDEXCNO", "TRDEXCNO", Copy);
    std::vector<pelk::common::testing::NotificationRecord> records;
    for (int i = 0; i < 20; ++i) {
        // Each record is 225 copies of its own letter, from a for the first to t for the
        // twentieth.
        records.push_back({"TRDEXCNO", std::string(225, static_cast<char>('a' + i))});
    }
    ServerMessage m;
    m.code = "NOTIFREP";
    auto message = AppMessage(
        m, pelk::common::testing::NotificationBody("K0000000000", "K0000000001", records));
    // Each reply continues the chain of the one before: start and end keys move on.
    constexpr size_t kStartKey = 82 + 1;
    // Both keys are 11 characters, K and ten digits, and the end key starts 26 bytes after the
    // start key. The offsets count from the start of the whole message, so they depend on its
    // layout.
    constexpr size_t kEndKey = 82 + 27;
    long key = 0;
    for (auto _ : state) {
        char text[32];
        std::snprintf(text, sizeof text, "K%010ld", key);
        // Copies 11 bytes and leaves out the terminating zero, which would otherwise overwrite the
        // byte after the key.
        std::memcpy(message.data() + kStartKey, text, 11);
        // The increment makes this end key the next start key: the first pass writes K0000000000
        // and K0000000001, the second K0000000001 and K0000000002.
        std::snprintf(text, sizeof text, "K%010ld", ++key);
        std::memcpy(message.data() + kEndKey, text, 11);
        Publish("NTFRSP", message);
    }
}
BENCHMARK(NoticeRouter20Records);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

}  // namespace

BENCHMARK_MAIN();
