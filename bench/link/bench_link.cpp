#include <benchmark/benchmark.h>

#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "pelk/bench/support.h"
#include "pelk/linkcore/link_core.h"
#include "pelk/sim/simulator.h"
#include "stream_parser.h"

namespace {

std::atomic<int> gReplies{0};

int OnReply(void*, unsigned char*, short length) {
    if (length > 0) {
        gReplies.fetch_add(1, std::memory_order_release);
    }
    return 0;
}

// EQORADRQ: 82-byte header and the 134-byte order body; EQORADRP carries a 212-byte body.
void BM_OrderRoundTrip(benchmark::State& state) {
    pelk::sim::Options options;
    options.controlPort = false;
    pelk::sim::Simulator sim(options);
    const std::vector<uint8_t> replyBody(212, 'r');
    sim.Handle("EQORADRQ", [&replyBody](pelk::sim::Request& r) {
        r.Reply(r.BuildReply("EQORADRP", replyBody));
    });
    if (!sim.Start()) {
        state.SkipWithError("pelksim did not start");
        return;
    }
    LinkCore link;
    void* ctx = nullptr;
    if (link.InitializeAppContext("127.0.0.1", static_cast<short>(sim.ports().primary), "", 0, true,
                                  &ctx, "/", OnReply, false) != 0) {
        state.SkipWithError("no context");
        return;
    }
    pelk::sim::ReplyFields f;
    f.code = "EQORADRQ";
    std::vector<uint8_t> request = pelk::sim::BuildMessage(f, std::vector<uint8_t>(134, 'o'));
    for (auto _ : state) {
        const int before = gReplies.load(std::memory_order_acquire);
        link.SendMessageA(ctx, 'N', 'N', request.data(), static_cast<short>(request.size()),
                          OnReply);
        while (gReplies.load(std::memory_order_acquire) == before) {
        }
    }
    link.ShutdownAppContext(ctx, 1);
}
BENCHMARK(BM_OrderRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

std::vector<uint8_t> ChunkedAnswer(size_t messages, size_t size, bool compressed) {
    std::vector<uint8_t> out;
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    out.insert(out.end(), head.begin(), head.end());
    std::vector<uint8_t> app(size, 'p');
    app[8] = static_cast<uint8_t>(size >> 24);
    app[9] = static_cast<uint8_t>(size >> 16);
    app[10] = static_cast<uint8_t>(size >> 8);
    app[11] = static_cast<uint8_t>(size);
    std::vector<uint8_t> body = app;
    if (compressed) {
        std::vector<uint8_t> three;
        for (int i = 0; i < 3; ++i) {
            three.insert(three.end(), app.begin(), app.end());
        }
        uLongf n = compressBound(static_cast<uLong>(three.size()));
        body.resize(n);
        compress(body.data(), &n, three.data(), static_cast<uLong>(three.size()));
        body.resize(n);
    }
    std::vector<uint8_t> business(12, 0);
    const auto len = static_cast<uint32_t>(12 + body.size());
    business[6] = static_cast<uint8_t>(len >> 24);
    business[7] = static_cast<uint8_t>(len >> 16);
    business[8] = static_cast<uint8_t>(len >> 8);
    business[9] = static_cast<uint8_t>(len);
    business[11] = compressed ? 'Y' : 'N';
    business.insert(business.end(), body.begin(), body.end());
    char sizeLine[16];
    std::snprintf(sizeLine, sizeof sizeLine, "%zX\r\n", business.size());
    for (size_t i = 0; i < messages; ++i) {
        out.insert(out.end(), sizeLine, sizeLine + std::strlen(sizeLine));
        out.insert(out.end(), business.begin(), business.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

// The receive thread's work per read: one 128 KiB read at a time through the parser.
void BM_StreamParse(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    const std::vector<uint8_t> answer = ChunkedAnswer(2000, 300, compressed);
    size_t delivered = 0;
    for (auto _ : state) {
        pelk::pricestream::StreamParser parser;
        parser.onMessage = [&delivered](std::span<const uint8_t> m) { delivered += m.size(); };
        for (size_t at = 0; at < answer.size(); at += 131072) {
            parser.Feed({answer.data() + at, std::min<size_t>(131072, answer.size() - at)});
        }
    }
    benchmark::DoNotOptimize(delivered);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 2000 * (compressed ? 3 : 1)));
}
BENCHMARK(BM_StreamParse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100)->Name("BM_Memcpy100");

}  // namespace

BENCHMARK_MAIN();
