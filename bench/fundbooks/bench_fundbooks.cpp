// Decoding one order book record and one block of ten, a plan book block of five and an order
// history block of four, with validation, as the reply road reads them.
#include <benchmark/benchmark.h>

#include <vector>

#include "pelk/fundbooks/order_book.h"
#include "pelk/fundbooks/order_history.h"
#include "pelk/fundbooks/plan_book.h"

namespace {

namespace fb = pelk::fundbooks;

// Measures how fast packed fund records are decoded. Each benchmark fills a message through its
// setters, packs it into a byte vector cut to the length that Pack returned, and then unpacks that
// same vector over and over. The block benchmarks decode into one page object kept across
// iterations, so its entries are cleared before each pass. Building and packing are done before
// the timed loop starts.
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
    // The count field is set apart from the entries, so it has to agree with the number of
    // AddEntry calls below: Block(10) writes 10 and adds ten records.
    page.SetNoOfRecords(static_cast<int16_t>(records));
    for (int i = 0; i < records; ++i) {
        page.AddEntry(Record());
    }
    // 6144 bytes is the room offered to Pack, not the size of the block; the resize drops the
    // unused tail so the decoder sees packed bytes only.
    std::vector<uint8_t> out(6144);
    out.resize(static_cast<size_t>(page.Pack(out)));
    return out;
}

void UnpackOrderRecord(benchmark::State& state) {
    std::vector<uint8_t> body(1024);
    body.resize(static_cast<size_t>(Record().Pack(body)));
    fb::TOrderRecord o;
    for (auto _ : state) {
        // The offset is passed by pointer, so it is set back to 0 for each pass to start at the
        // first byte.
        int offset = 0;
        benchmark::DoNotOptimize(o.UnpackInPlace(body, &offset));
    }
}
BENCHMARK(UnpackOrderRecord);

void UnpackOrderBookBlock(benchmark::State& state) {
    const std::vector<uint8_t> body = Block(10);
    fb::TOrderLookupSummaryResponse page;
    for (auto _ : state) {
        // Drops the entries of the preceding pass, since the page is reused. The clearing is part
        // of the measured time.
        page.DeleteAllEntries();
        int offset = 0;
        benchmark::DoNotOptimize(page.UnpackInPlace(body, &offset));
    }
}
BENCHMARK(UnpackOrderBookBlock);

// Five plans with both scheme names, as pelksim sends a block of the plan book.
std::vector<uint8_t> PlanBlock() {
    fb::TSystmaticTxnsResp r;
    r.SetSysQueryType(2);
    r.SetCIFCode("MF");
    r.SetEndOfBlock('N');
    for (int i = 0; i < 5; ++i) {
        fb::TSysTxnRec p;
        // i stays below 5 and adds a single digit, so the numbers run from STP0000000 to
        // STP0000004, all ten characters long.
        p.SetSystmaticTxnNo("STP000000" + std::to_string(i));
        pelk::common::TVarString from;
        from.Assign("Orbit Growth Fund - Direct Plan");
        p.SetFromSchemeName(from);
        pelk::common::TVarString to;
        to.Assign("Orbit Liquid Fund - Direct Plan");
        p.SetToSchemeName(to);
        p.SetIPOOrderVerb(2);
        p.SetSystmaticFreq("05 of every month");
        p.SetIPOSysTxnSts(0);
        r.AddRecord(p);
    }
    // Must match the loop bound above, as the count is not taken from AddRecord here.
    r.SetNoOfRecords(5);
    std::vector<uint8_t> out(6144);
    out.resize(static_cast<size_t>(r.Pack(out)));
    return out;
}

void UnpackPlanBookBlock(benchmark::State& state) {
    const std::vector<uint8_t> body = PlanBlock();
    fb::TSystmaticTxnsResp page;
    for (auto _ : state) {
        page.ClearRecords();
        int offset = 0;
        benchmark::DoNotOptimize(page.UnpackInPlace(body, &offset));
    }
    // Divide the reported time by this figure to get the cost of one plan.
    state.counters["records"] = 5;
}
BENCHMARK(UnpackPlanBookBlock);

void UnpackOrderHistoryBlock(benchmark::State& state) {
    fb::TMfOrderHisRsp r;
    r.SetQueryType(18);
    r.SetCIFCode(9);
    r.SetOrderCode("MFD0000001");
    for (int i = 0; i < 4; ++i) {
        fb::TMfOrderHisRec e;
        e.SetUserCode("INV0001");
        e.SetOrderEvent(i);
        // The four events get rising values, 101500000 to 101500003.
        e.SetPelkTime(101500000 + i);
        r.AddEntry(e);
    }
    r.SetNoOfRecords(4);
    std::vector<uint8_t> body(6144);
    body.resize(static_cast<size_t>(r.Pack(body)));
    fb::TMfOrderHisRsp page;
    for (auto _ : state) {
        page.DeleteAllEntries();
        int offset = 0;
        benchmark::DoNotOptimize(page.UnpackInPlace(body, &offset));
    }
    state.counters["records"] = 4;
}
BENCHMARK(UnpackOrderHistoryBlock);

}  // namespace

BENCHMARK_MAIN();
