// Decoding one order book record and one block of ten, with validation, as the reply road
// reads them.
#include <benchmark/benchmark.h>

#include <vector>

#include "pelk/fundbooks/order_book.h"

namespace {

namespace fb = pelk::fundbooks;

fb::TOrderRecord Record() {
    fb::TOrderRecord o;
    o.SetPelkUniqueSymbol("MF00012");
    pelk::common::TVarString name;
    name.Assign("Orbit Growth Fund - Direct Plan");
    o.SetSchemeName(name);
    o.SetPelkOrderNo("MF000000000001");
    o.SetClientID("INV0001");
    o.SetTxnType(0);
    o.SetStatus(11);
    o.SetPaymentMode(0);
    o.SetOrderMode(0);
    o.SetDeliveryMode(1);
    return o;
}

std::vector<uint8_t> Block(int records) {
    fb::TOrderLookupSummaryResponse page;
    page.SetQueryType(1);
    page.SetEndOfBlock('N');
    page.SetNoOfRecords(static_cast<int16_t>(records));
    for (int i = 0; i < records; ++i) {
        page.AddEntry(Record());
    }
    std::vector<uint8_t> out(6144);
    out.resize(static_cast<size_t>(page.Pack(out)));
    return out;
}

void UnpackOrderRecord(benchmark::State& state) {
    std::vector<uint8_t> body(1024);
    body.resize(static_cast<size_t>(Record().Pack(body)));
    fb::TOrderRecord o;
    for (auto _ : state) {
        int offset = 0;
        benchmark::DoNotOptimize(o.UnpackInPlace(body, &offset));
    }
}
BENCHMARK(UnpackOrderRecord);

void UnpackOrderBookBlock(benchmark::State& state) {
    const std::vector<uint8_t> body = Block(10);
    fb::TOrderLookupSummaryResponse page;
    for (auto _ : state) {
        page.DeleteAllEntries();
        int offset = 0;
        benchmark::DoNotOptimize(page.UnpackInPlace(body, &offset));
    }
}
BENCHMARK(UnpackOrderBookBlock);

}  // namespace

BENCHMARK_MAIN();
