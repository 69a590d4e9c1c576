// Pack and Unpack of an equity order add request and a trade notification, with a 100-byte
// memcpy as the reference that makes the figures comparable across machines.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "pelk/bench/support.h"
#include "pelk/common/account_messages.h"
#include "pelk/common/download_messages.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/order_query_messages.h"
#include "pelk/common/trade_notification.h"
#include "pelk/common/trade_query_messages.h"

namespace {

using pelk::common::TEquityOrderAddRequest;
using pelk::common::TTradeNotification;

// Both add-request benchmarks take their message from here, so their Pack and Unpack figures
// describe the same field values.
TEquityOrderAddRequest FilledAddRequest() {
    TEquityOrderAddRequest r;
    r.SetClOrdID("Test");
    r.SetClientID("CLIENT0001");
    r.SetSymbol("ACME");
    r.SetProduct(0);
    r.SetCIFCode(0);
    r.SetExDestination(0);
    r.SetCashMargin(0);
    r.SetOrderType(1);
    r.SetOrderVerb(0);
    r.SetPrice(12345000);
    r.SetOrderQty(100);
    r.SetExecInst(2);
    r.SetCapacity(1);
    r.SetTimeInForce(0);
    r.SetExpiryDate(20070125);
    r.SetClientAppType(1);
    r.SetPriceProtect('N');
    r.SetReferenceid("REF1");
    r.SetDate(20070125);
    r.SetTime(93015123);
    return r;
}

TTradeNotification FilledTrade() {
    TTradeNotification t;
    t.SetPelkOrderCode("ORD000000000001");
    t.SetExchangeOrderNo("EX00000000000000001");
    t.SetClOrdID("Test");
    t.SetPelkTradeNo("TRD0000000001");
    t.SetExchangeTradeNo("EXT000000001");
    t.SetSymbol("ACME");
    t.SetProduct(0);
    t.SetCIFCode(0);
    t.SetExchange(0);
    t.SetCashMargin(0);
    t.SetTradePrice(12345000);
    t.SetTradeQuantity(40);
    t.SetOrderStatus(2);
    t.SetTimestamp(93015123000000LL);
    return t;
}

// A downloaded order as the order download carries it (263 bytes).
pelk::common::TDownLoadOrderResponse FilledDownloadOrder() {
    pelk::common::TDownLoadOrderResponse o;
    o.SetOrderID("1000000001");
    o.SetClOrdID("DAY1");
    o.SetExchRefNo("1100000000001");
    o.SetOnbehalfOfUser("INV0001");
    o.SetLastModifyUserId("DEALER01");
    o.SetSymbol("1234");
    o.SetDispSymbol("ACME");
    o.SetProduct(2);
    o.SetCIFCode(0);
    o.SetExDestination(0);
    o.SetCashMargin(1);
    o.SetOrderType(1);
    o.SetOrderVerb(0);
    o.SetPrice(12345000);
    o.SetTotalQty(100);
    // The three quantities agree: 60 remaining and 40 executed make up the total of 100 set above.
    o.SetRemainQty(60);
    o.SetExecutedQty(40);
    o.SetTimeInForce(0);
    o.SetOrderStatus(1);
    o.SetSubOrderStatus(1);
    o.SetAccountNo("INV0001");
    o.SetBrokerType(3);
    o.SetLastModifiedDate(20240115);
    o.SetEightByteValue(1);
    return o;
}

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100)->Name("MemcpyReference100");

// The caller builds msg before the loop is entered, so filling it is not timed. Each pass packs
// the same message into the same 1024-byte buffer.
template <typename Msg>
void PackBench(benchmark::State& state, const Msg& msg) {
    std::array<uint8_t, 1024> out{};
    for (auto _ : state) {
        // DoNotOptimize keeps the returned value in use, and ClobberMemory makes the compiler
        // assume that memory was read and changed. Without them it could drop work whose result
        // nobody looks at.
        benchmark::DoNotOptimize(msg.Pack(out));
        benchmark::ClobberMemory();
    }
}

// The input comes from packing source once before the loop, so no recorded bytes are needed. msg
// is built once and reused, which keeps its construction out of the figure.
template <typename Msg>
void UnpackBench(benchmark::State& state, const Msg& source) {
    std::array<uint8_t, 1024> bytes{};
    const int size = source.Pack(bytes);
    // The view stops at the size Pack returned; the zero bytes behind it in the array are not
    // offered to Unpack.
    const pelk::common::ConstBytes body(bytes.data(), static_cast<size_t>(size));
    Msg msg;
    for (auto _ : state) {
        // Unpack gets the offset by address, so it is set back to 0 in each pass; a value left by
        // the last pass would otherwise decide where reading begins.
        int offset = 0;
        benchmark::DoNotOptimize(msg.Unpack(body, &offset));
        benchmark::ClobberMemory();
    }
}

void PackAddRequest(benchmark::State& state) {
    PackBench(state, FilledAddRequest());
}
void UnpackAddRequest(benchmark::State& state) {
    UnpackBench(state, FilledAddRequest());
}
void PackTradeNotification(benchmark::State& state) {
    PackBench(state, FilledTrade());
}
void UnpackTradeNotification(benchmark::State& state) {
    UnpackBench(state, FilledTrade());
}
// A full trade query page: 25 trades of 245 bytes, decoded in place with every count and text
// checked. The counter gives the time per trade.
template <typename Page, typename Row>
void UnpackPageBench(benchmark::State& state, Row row, int16_t rows) {
    Page page;
    // The count is a field apart from the entries. It takes the same rows that bounds the loop
    // below, so the page announces as many records as were added.
    page.m_NoOfRecords = rows;
    for (int16_t i = 0; i < rows; ++i) {
        page.AddEntry(row);
    }
    std::vector<uint8_t> bytes(8192);
    // Pack needs the full room first, and resize then cuts the vector to the size it returned. For
    // the trade page the entries alone take 25 * 245 = 6125 bytes, within the 8192.
    bytes.resize(static_cast<size_t>(page.Pack(bytes)));
    Page read;
    for (auto _ : state) {
        int offset = 0;
        // read is kept across passes, so the entries of the last pass are removed before the next
        // Unpack. This runs inside the timed loop, so its cost is part of the figure.
        read.DeleteAllEntries();
        benchmark::DoNotOptimize(read.Unpack(pelk::common::ConstBytes(bytes), &offset));
        benchmark::ClobberMemory();
    }
    // kIsRate divides the rows read by the measured time and kInvert turns that over into seconds
    // per row. For example, 1,000 passes of 25 rows in 5 ms are 5,000,000 rows a second, shown as
    // 200 ns.
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * rows,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void UnpackTradePage(benchmark::State& state) {
    pelk::common::TTradeRec t;
    pelk::common::SetText(t.m_OrderID, "1000000001");
    pelk::common::SetText(t.m_TradeId, "T000000001");
    pelk::common::SetText(t.m_OnbehalfOfUser, "INV0001");
    pelk::common::SetText(t.m_Symbol, "10001");
    t.m_Product = 2;
    t.m_CIFCode = 0;
    t.m_ExDestination = 0;
    t.m_OrderVerb = 0;
    t.m_CashMargin = 1;
    t.m_BrokerType = 0;
    t.m_TradeQty = 100;
    t.m_TradePrice = 12345000;
    t.m_LastModifiedTime = 93000000001LL;
    UnpackPageBench<pelk::common::TTradeLookupResponse>(state, t, 25);
}
void UnpackOrderPage(benchmark::State& state) {
    pelk::common::TOrderRec o;
    pelk::common::SetText(o.m_OrderID, "1000000001");
    pelk::common::SetText(o.m_OnbehalfOfUser, "INV0001");
    o.m_Product = 2;
    o.m_CIFCode = 0;
    o.m_ExDestination = 0;
    o.m_CashMargin = 1;
    o.m_OrderType = 1;
    o.m_OrderVerb = 0;
    o.m_TimeInForce = 0;
    o.m_OrderQryStatus = 2;
    o.m_SubOrderStatus = 2;
    o.m_BrokerType = 0;
    UnpackPageBench<pelk::common::TOrderLookupResponse>(state, o, 23);
}
BENCHMARK(UnpackTradePage);
BENCHMARK(UnpackOrderPage);

BENCHMARK(PackAddRequest);
BENCHMARK(UnpackAddRequest);
BENCHMARK(PackTradeNotification);
BENCHMARK(UnpackTradeNotification);
// One order record of a download block, read and checked (P-04).
void UnpackDownloadOrder(benchmark::State& state) {
    UnpackBench(state, FilledDownloadOrder());
}
BENCHMARK(UnpackDownloadOrder);

// A cash statement of 20 settlement lines in two sections, read and checked; and a holding page
// of 25 rows (P-04 per record: divide by the rows).
void UnpackCashStatement(benchmark::State& state) {
    namespace ac = pelk::common::accounts;
    ac::TCashSettled c;
    c.m_AcctQueryType = ac::kCashStatement;
    c.m_ViewType = ac::kViewSummary;
    // Each status makes one section of ten lines, which gives the 20 lines counted per pass at the
    // end.
    for (const char status : {'D', 'P'}) {
        ac::TSectionStatus s;
        s.m_SectionStatus = status;
        for (int i = 0; i < 10; ++i) {
            ac::TExchgWiseCashStmt line;
            pelk::common::SetText(line.m_ExchangeID, "NSE");
            line.m_StlTypeForCashStmt = i % 7;
            line.m_Receivable = 1000000 + i;
            s.AddEntry(line);
        }
        s.m_NoOfExchWiseSect = 10;
        c.AddSectionStatus(s);
    }
    c.m_CountOfSect = 2;
    std::vector<uint8_t> wire(1024);
    wire.resize(static_cast<size_t>(c.Pack(wire)));
    ac::TCashSettled out;
    for (auto _ : state) {
        int offset = 0;
        benchmark::DoNotOptimize(out.Unpack(wire, &offset));
    }
    // Items are the settlement lines alone, without the two sections around them: 1,000 passes
    // count as 20,000 items.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(UnpackCashStatement);

void UnpackHoldingPage(benchmark::State& state) {
    namespace ac = pelk::common::accounts;
    ac::TStockQueryResponse r;
    for (int i = 0; i < 3; ++i) {
        ac::TDPAccResp a;
        pelk::common::SetText(a.m_DPNumber, "IN300126");
        a.m_DPAccountType = i;
        r.AddDPAccountRec(a);
    }
    r.m_AccCount = 3;
    for (int i = 0; i < 25; ++i) {
        ac::TStockInfoResp h;
        pelk::common::SetText(h.m_INSCode, "INE002A01018");
        h.m_POAOPeningQty = i;
        r.AddStocksInfoRec(h);
    }
    r.m_NoOfRecords = 25;
    r.m_RecordsMoreAvl = 'Y';
    std::vector<uint8_t> wire(4096);
    wire.resize(static_cast<size_t>(r.Pack(wire)));
    ac::TStockQueryResponse out;
    for (auto _ : state) {
        int offset = 0;
        benchmark::DoNotOptimize(out.Unpack(wire, &offset));
    }
    // 28 is the 3 account records plus the 25 holdings, so an account weighs as much as a holding
    // in the rate. A change to either loop above has to be carried into this number.
    state.SetItemsProcessed(state.iterations() * 28);
}
BENCHMARK(UnpackHoldingPage);

}  // namespace

// The macro defines main, which must be in the global namespace, so it stands after the unnamed
// namespace is closed.
BENCHMARK_MAIN();
