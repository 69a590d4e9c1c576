// The equity order cache stand-in through its exports and the real bus.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/common/message.h"
#include "pelk/common/trade_book.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/row_sink.h"
#include "pelk/platform/safearray.h"
#include "pelk/records/caches.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::RowSink;
using pelk::orders::testing::Texts;

// Drives the order cache library from outside: the tests publish packed records on the host's bus
// and check what comes back. Results return along two roads, as rows handed to a snapshot
// callback, which gathers them in a global sink, and as batches pulled through the download
// exports into an array. Both roads reduce a row to this struct, which owns its text, so
// expectations still hold after the row's strings are gone. The fixture has to start the library
// and bind its exports before a test publishes anything.
struct SeenOrder {
    std::string orderRef;
    int32_t status;
    int32_t executed;
    int32_t exchangeTime;
    std::string symbol;
    std::string series;
    std::string board;
    std::string reference;
    int32_t rejectCode;
    int32_t pending;
};

// Fills the struct by position, so the order here must follow the field order there; swapping two
// of the int32_t values would still compile. A null text becomes an empty string, and the row
// keeps ownership of its strings.
SeenOrder Copy(const rec::OrderRowRec& r) {
    return {platform::NarrowLowBytes(r.OrderRef),
            r.Status,
            r.ExecutedQty,
            r.ExchangeTime,
            platform::NarrowLowBytes(r.Symbol),
            platform::NarrowLowBytes(r.Series),
            platform::NarrowLowBytes(r.BoardCode),
            platform::NarrowLowBytes(r.ReferenceId),
            r.RejectCode,
            r.PendingQty};
}

// Global because the snapshot callback is a plain function with no context argument. It outlives
// each fixture, hence the clearing in SetUp.
RowSink<SeenOrder> gRows;

// Copies the row during the call and keeps no pointer into it.
void OnRow(int32_t, void* row) {
    gRows.Push(Copy(*static_cast<const rec::OrderRowRec*>(row)));
}

// GoogleTest builds a new fixture for each test, so every test has its own host and only gRows is
// shared between them.
class StockOrderBookTest : public ::testing::Test {
protected:
    using DownloadFn = int32_t(platform::SafeArray**, int32_t*, int32_t*);
    using QueryFn = int32_t(const char*);

    void SetUp() override {
        gRows.Clear();
        // Recording is switched on before the library starts, so that the announcement is there
        // for Received to return.
        host_.bus().Record("UIDWLDEND");
        ASSERT_TRUE(host_.Start("StockOrderBook", "InitialiseOrderCache"));
        download_ = host_.Bind<DownloadFn>("StockOrderBook", "DownloadData");
        bulk_ = host_.Bind<DownloadFn>("StockOrderBook", "BulkDownloadData");
        time_ = host_.Bind<QueryFn>("StockOrderBook", "GetOrderTime");
        cached_ = host_.Bind<QueryFn>("StockOrderBook", "IsOrderCached");
        ASSERT_TRUE(download_ && bulk_ && time_ && cached_);
        // One symbol for every record of the test; the download test looks up the same symbol to
        // get the texts it expects in a row.
        unique_ = host_.Unique(host_.Pick(Segment::NseEquity, 5));
    }

    rec::OrderCacheRec Downloaded(const char* ref, int32_t status, int32_t exchangeTime) {
        rec::OrderCacheRec r{};
        pc::SetText(r.m_OrderID, ref);
        pc::SetText(r.m_OnbehalfOfUser, "INV001");
        pc::SetText(r.m_Symbol, unique_);
        r.m_Product = 2;
        r.m_TotalQty = 100;
        r.m_OrderStatus = status;
        r.m_ExchLmTime = exchangeTime;
        pc::SetText(r.m_Referenceid, "SS-1");
        return r;
    }
    // Differs from Downloaded in its reference (SS-2, not SS-1) and quantity (50, not 100), so a
    // row shows which kind of record it came from. Fields left unset are zero.
    rec::OrderAddCacheRec Added(const char* ref, int32_t status, int32_t exchangeTime) {
        rec::OrderAddCacheRec r{};
        pc::SetText(r.m_PelkOrderID, ref);
        pc::SetText(r.m_ClientID, "INV001");
        pc::SetText(r.m_Symbol, unique_);
        pc::SetText(r.m_Referenceid, "SS-2");
        r.m_Product = 2;
        r.m_OrderQty = 50;
        r.m_OrderStatus = status;
        r.m_ExchgLMTime = exchangeTime;
        return r;
    }
    template <typename Rec>
    void Send(const char* topic, const Rec& r) {
        // Sends the struct's raw bytes. Nothing ties the topic to the record type at compile time,
        // so the caller has to pair them correctly.
        host_.Publish(topic, &r, sizeof r);
    }
    // Asks for up to `capacity` rows from index `start`. The export reports how many it filled
    // through `count`; if it leaves that at 0, the result is empty.
    std::vector<SeenOrder> Pull(DownloadFn* fn, uint32_t capacity, int32_t start) {
        platform::SafeArray* array = platform::SafeArrayCreate(sizeof(rec::OrderRowRec), capacity);
        int32_t count = 0;
        fn(&array, &count, &start);
        std::vector<SeenOrder> out;
        auto* rows = static_cast<rec::OrderRowRec*>(array->data);
        for (int32_t i = 0; i < count; ++i) {
            out.push_back(Copy(rows[i]));
            // The puller frees the row's strings, including the four that Copy does not read.
            // Their pointers lie in the array's data, so this comes after the copy and before the
            // array is destroyed. A text field added to the row record belongs in this list too.
            for (char16_t* t : {rows[i].OrderRef, rows[i].InvestorId, rows[i].Symbol,
                                rows[i].ExchangeOrderNo, rows[i].Timestamp, rows[i].Series,
                                rows[i].Settlor, rows[i].BoardCode, rows[i].ReferenceId}) {
                platform::SysFreeString(t);
            }
        }
        platform::SafeArrayDestroy(array);
        return out;
    }
    // The sink accumulates, so `wait` counts all rows since SetUp, not just new ones.
    static std::vector<SeenOrder> Rows(size_t wait) { return gRows.WaitFor(wait); }

    OrderHost host_;
    Texts texts_;
    std::string unique_;
    DownloadFn* download_ = nullptr;
    DownloadFn* bulk_ = nullptr;
    QueryFn* time_ = nullptr;
    QueryFn* cached_ = nullptr;
};

TEST_F(StockOrderBookTest, TheDownloadIsAnnouncedAndPulledInBatches) {
    for (int i = 0; i < 2500; ++i) {
        Send("ORDCACHE", Downloaded(("E" + std::to_string(i)).c_str(), 0, 91500000));
    }
    host_.Publish("DWLDEND", "\0\0\0\0", 4);
    const auto end = host_.bus().Received("UIDWLDEND");
    ASSERT_EQ(end.size(), 1u);
    int32_t total = 0;
    std::memcpy(&total, end[0].data(), 4);
    EXPECT_EQ(total, 2500);
    const auto first = Pull(download_, 1001, 0);
    ASSERT_EQ(first.size(), 1001u);
    EXPECT_EQ(first[0].orderRef, "E0");
    // The row carries the scrip master's form of the symbol, not the text that was published.
    EXPECT_EQ(first[0].symbol, host_.scrip().GetAllExchSymbol(unique_));
    EXPECT_EQ(first[0].series, host_.scrip().GetEquitySeries(unique_));
    EXPECT_EQ(first[0].board, host_.scrip().GetBoardType(unique_));
    EXPECT_EQ(first[0].reference, "SS-1");
    // Indices 2001 to 2499 remain, so a batch with room for 1001 rows comes back with 499.
    EXPECT_EQ(Pull(download_, 1001, 2001).size(), 499u);
}

TEST_F(StockOrderBookTest, CacheRecordsReachTheBooksByRankAndTransition) {
    Send("ORDADDCHE", Added("E1", 7, 0));  // requested, rank 1
    texts_("keep");
    rec::SnapshotFilterRec f{11, 5, 6, 3, texts_("ALL"), texts_("ALL"), texts_("ALL")};
    // The callback stays in use after the snapshot: E1's present state is row 0, and later changes
    // arrive as further rows without another request.
    host_.Snapshot("ORDSNAP", &f, sizeof f, &OnRow);
    ASSERT_EQ(Rows(1).size(), 1u);
    EXPECT_EQ(cached_("E1"), 1) << "cached, though it has no exchange time yet";
    EXPECT_EQ(time_("E1"), 0);
    Send("ORDADDCHE", Added("E1", 0, 93000000));  // pending: applied
    Send("ORDCACHE", Downloaded("E1", 11, 1));    // a download without a rank: refused
    rec::TradeNoticeRec t{};
    pc::SetText(t.m_PelkOrderCode, "E1");
    t.m_CumQty = 30;
    t.m_OrderStatus = 1;
    t.m_ExchgLMTime = 93100000;
    Send("ORDTRDNOTF", t);
    // Only the order code changes, so the unknown order is the one reason for this notice to have
    // no effect.
    pc::SetText(t.m_PelkOrderCode, "UNKNOWN");
    Send("ORDTRDNOTF", t);  // an unknown order's trade changes nothing
    const auto rows = Rows(3);
    ASSERT_EQ(rows.size(), 3u);
    // Row 1 is the pending add and row 2 the trade. A row from the refused download, sent between
    // them, would have taken index 2.
    EXPECT_EQ(rows[1].exchangeTime, 93000000);
    EXPECT_EQ(rows[2].executed, 30);
    EXPECT_EQ(time_("E1"), 93100000);
    EXPECT_EQ(cached_("UNKNOWN"), 0);
    ASSERT_TRUE(host_.WaitNotifies(1001, 3));
}

// The exchange's refusal of an order still requested reaches the books as a rejection with its
// code and nothing left pending; a later add of a lower status does not bring it back.
TEST_F(StockOrderBookTest, AnOrderStillRequestedTakesTheExchangesRejection) {
    Send("ORDADDCHE", Added("E1", 7, 0));
    texts_("keep");
    rec::SnapshotFilterRec f{11, 5, 6, 3, texts_("ALL"), texts_("ALL"), texts_("ALL")};
    host_.Snapshot("ORDSNAP", &f, sizeof f, &OnRow);
    ASSERT_EQ(Rows(1).size(), 1u);
    rec::OrderAddCacheRec refused = Added("E1", 5, 93000000);
    refused.m_RejectCode = 27;
    refused.m_LeavesQty = 0;
    Send("ORDADDCHE", refused);
    Send("ORDADDCHE", Added("E1", 7, 0));  // refused: the order stays rejected
    // Reads the stored state again: row 1 is the rejection as it was pushed, row 2 the order as
    // the cache holds it after the late add.
    host_.Snapshot("ORDSNAP", &f, sizeof f, &OnRow);
    const auto rows = Rows(3);
    ASSERT_EQ(rows.size(), 3u);
    for (const SeenOrder& seen : {rows[1], rows[2]}) {
        EXPECT_EQ(seen.status, 5);
        EXPECT_EQ(seen.rejectCode, 27);
        EXPECT_EQ(seen.pending, 0);
    }
}

TEST_F(StockOrderBookTest, ABulkPassDownloadsItsOwnOrders) {
    Send("ORDADDCHE", Added("E1", 0, 1));
    auto* start = host_.Bind<int32_t()>("StockOrderBook", "BatchOrderStart");
    auto* count = host_.Bind<int32_t(int32_t*)>("StockOrderBook", "BulkDownloadDataCount");
    ASSERT_TRUE(start && count);
    // Marks where the pass begins. E1 was added earlier, so the count is 2 and the first row
    // pulled is B1.
    start();
    Send("ORDADDCHE", Added("B1", 0, 1));
    Send("ORDADDCHE", Added("B2", 0, 1));
    int32_t n = 0;
    count(&n);
    EXPECT_EQ(n, 2);
    // Room for three rows, one more than expected, so a surplus row would show in the size.
    const auto rows = Pull(bulk_, static_cast<uint32_t>(n + 1), 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].orderRef, "B1");
}

TEST_F(StockOrderBookTest, TheTradeBookTakesTheOrdersShortSellIdentifierAndTime) {
    ASSERT_TRUE(host_.Start("StockTradeBook", "InitialiseTradeCache"));
    // The order goes first, since the trade's row takes its identifier from it. The notice below
    // sets no reference, so SS-2 can only come from this record.
    Send("ORDADDCHE", Added("E1", 0, 93000000));
    rec::TradeNoticeRec t{};
    pc::SetText(t.m_PelkOrderCode, "E1");
    pc::SetText(t.m_PelkTradeNo, "T1");
    pc::SetText(t.m_Symbol, unique_);
    t.m_Product = 2;
    t.m_OrderVerb = 1;
    Send("ORDTRDNOTF", t);
    auto* pull = host_.Bind<int32_t(platform::SafeArray**, int32_t*, const int32_t*)>(
        "StockTradeBook", "TradeBookDownloadData");
    ASSERT_NE(pull, nullptr);
    platform::SafeArray* array = platform::SafeArrayCreate(sizeof(rec::TradeRowRec), 10);
    int32_t n = 0;
    const int32_t from = 0;
    pull(&array, &n, &from);
    ASSERT_EQ(n, 1);
    auto* row = static_cast<rec::TradeRowRec*>(array->data);
    EXPECT_EQ(platform::NarrowLowBytes(row->ShortSellId), "SS-2");
    pc::FreeTradeRowStrings(*row);
    platform::SafeArrayDestroy(array);
}

}  // namespace
