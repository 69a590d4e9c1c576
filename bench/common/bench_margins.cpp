// The position and margin pages as PositionMargins reads them: a full equity position page
// (38 entries of 160 bytes), a derivative position page of plain and carry-forward sections and
// a derivative margin page of consolidated objects. The counter gives the time per record.
#include <benchmark/benchmark.h>

#include <vector>

#include "pelk/common/margin_messages.h"
#include "pelk/common/strings.h"

namespace {

namespace pc = pelk::common;
namespace pm = pelk::common::margins;

// A page is packed once and then read back in the timed loop. The caller passes reset because the
// page types are emptied by different calls. records only scales the counter, so it must match
// what the page holds.
template <typename Page, typename Reset>
void ReadPage(benchmark::State& state, const Page& page, int records, Reset reset) {
    // The full equity page nearly fills this: 38 entries of 160 bytes are 6080, which leaves 64
    // bytes for the page's own fields.
    std::vector<uint8_t> bytes(6144);
    const int n = page.Pack(bytes);
    // Checked before the resize, where a negative result cast to size_t would ask for a huge
    // vector.
    if (n <= 0) {
        state.SkipWithError("the page does not pack");
        return;
    }
    bytes.resize(static_cast<size_t>(n));
    Page read;
    for (auto _ : state) {
        int offset = 0;
        reset(read);
        benchmark::DoNotOptimize(read.Unpack(pc::ConstBytes(bytes), &offset));
        benchmark::ClobberMemory();
    }
    state.counters["per_record"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * records,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The argument keeps the contract ids apart: the plain section passes 0 to 13 for ids 1000100 to
// 1000113, and the carry-forward records start at 100, for ids from 1000200.
pm::TFNOPositionRec Contract(int i) {
    pm::TFNOPositionRec p;
    p.m_ExchangeID = 0;
    pc::SetText(p.m_ContractID, std::to_string(1000100 + i));
    p.m_Segmenttype = 1;
    p.m_BuyTradedQty = 50;
    p.m_BuyTradedValue = 50LL * 1234500;
    p.m_NetTradedQty = 50;
    p.m_ExerciseFlag = 'N';
    return p;
}

void UnpackEquityPositionPage(benchmark::State& state) {
    pm::TEQPositionQueryResponse page;
    page.m_Product = pm::kFamilyEquity;
    page.m_Segmenttype = 1;
    page.m_BoardID = 0;
    page.m_EndOfBlock = 'N';
    for (int i = 0; i < 38; ++i) {
        pm::TEQPositionEntries e;
        e.m_ExchangeID = 0;
        pc::SetText(e.m_Symbol, std::to_string(1000000 + i));
        pc::SetText(e.m_Series, "EQ");
        e.m_Segmenttype = 1;
        e.m_BuyTradedQty = 100;
        e.m_BuyTradedValue = 100LL * 2451250;
        e.m_PositionType = 'N';
        page.AddEntry(e);
    }
    page.m_NoOfEntries = 38;
    ReadPage(state, page, 38, [](pm::TEQPositionQueryResponse& p) { p.Reset(); });
}
BENCHMARK(UnpackEquityPositionPage);

void UnpackDerivPositionPage(benchmark::State& state) {
    pm::TEQPositionQueryResponse page;
    page.m_Product = pm::kFamilyEquityDeriv;
    page.m_Segmenttype = 1;
    page.m_BoardID = 0;
    page.m_EndOfBlock = 'N';
    pm::TFNOSection plain;
    plain.m_Segment = pm::kSectionPlain;
    for (int i = 0; i < 14; ++i) {
        plain.AddPositionRec(Contract(i));
    }
    plain.m_NoOfRecs = 14;
    pm::TFNOSection carry;
    carry.m_Segment = pm::kSectionCarryForward;
    for (int u = 0; u < 3; ++u) {
        pm::TFNOCarryForwardRec c;
        pc::SetText(c.m_Symbol, "PLKBANK");
        for (int i = 0; i < 5; ++i) {
            c.AddEntry(Contract(100 + u * 10 + i));
        }
        // Set before the move below, after which the contents of c must not be relied on.
        c.m_CountofUnderlying = 5;
        carry.AddCarryForwardRec(std::move(c));
    }
    carry.m_NoOfRecs = 3;
    page.AddSection(std::move(plain));
    page.AddSection(std::move(carry));
    // This counts the two sections, while m_NoOfRecs counts the records inside one; for carry that
    // is the three carry-forward records, not their 15 contracts.
    page.m_NoOfEntries = 2;
    // 29 is the 14 plain contracts plus 3 * 5 carried ones; the three records around the carried
    // contracts are not counted.
    ReadPage(state, page, 29, [](pm::TEQPositionQueryResponse& p) { p.Reset(); });
}
BENCHMARK(UnpackDerivPositionPage);

void UnpackDerivMarginPage(benchmark::State& state) {
    pm::TFNOMarginDetailResponse page;
    page.m_MarginType = 8;
    page.m_EndOfBlock = 'N';
    int records = 0;
    for (int u = 0; u < 8; ++u) {
        pm::TConsolidatedFNOResp c;
        c.m_ExDestination = 0;
        pc::SetText(c.m_UnderlyingSymbol, "PLKFIFTY");
        c.m_TotalMargin = 123456789;
        for (int i = 0; i < 4; ++i) {
            pm::TConsolidatedRec r;
            pc::SetText(r.m_ContractID, std::to_string(1000200 + u * 10 + i));
            r.m_SegmentType = 1;
            r.m_NetPosQty = 75;
            r.m_MarginHeld = 9876543;
            c.AddEntry(r);
            ++records;
        }
        c.m_NoOfRecords = 4;
        page.AddSection(std::move(c));
        // Here the enclosing object counts as a record too, so records ends at 8 * (4 + 1) = 40.
        ++records;
    }
    // The page's own count covers the 8 consolidated objects only, not the 40 that scale the
    // counter.
    page.m_NoOfRecords = 8;
    ReadPage(state, page, records, [](pm::TFNOMarginDetailResponse& p) { p.ClearSections(); });
}
BENCHMARK(UnpackDerivMarginPage);

}  // namespace
