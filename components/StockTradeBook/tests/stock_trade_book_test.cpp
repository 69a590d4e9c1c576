// StockTradeBook through its exports and the real bus: downloaded and notified trades, the
// snapshot rows with their NOTIFY, the batches of TradeBookDownloadData and the trade book file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/datetime.h"
#include "pelk/common/message.h"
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

// A row as the book window keeps it.
struct SeenRow {
    int32_t asker;
    // The numeric fields are read from here. The string pointers in this copy may already be
    // freed, so text is read from texts only.
    rec::TradeRowRec numbers;
    std::vector<std::string> texts;  // the 13 strings in order
};

// Copies the strings out while the row's pointers are still valid. The order of this list must
// match the Text enum, which indexes the result.
std::vector<std::string> TextsOf(const rec::TradeRowRec& r) {
    std::vector<std::string> out;
    for (const char16_t* t : {r.ReferenceNo, r.ClientId, r.Symbol, r.TradeNo, r.OrderNo,
                              r.ExchangeOrderNo, r.ExchangeTradeNo, r.Series, r.UniqueSymbol,
                              r.Settlor, r.ContractorId, r.ProductKey, r.ShortSellId}) {
        out.push_back(platform::NarrowLowBytes(t));
    }
    return out;
}
// Positions in SeenRow::texts. A string added to or moved in TextsOf needs the same change here,
// or the tests compare the wrong columns.
enum Text {
    kRef,
    kClient,
    kSymbol,
    kTradeNo,
    kOrderNo,
    kExchOrder,
    kExchTrade,
    kSeries,
    kUnique,
    kSettlor,
    kContractor,
    kProductKey,
    kShortSell
};

RowSink<SeenRow> gRows;

// Runs during the delivery, on the delivering thread, so it takes the strings out at once instead
// of keeping the row pointer.
void OnRow(int32_t asker, void* row) {
    const auto* r = static_cast<const rec::TradeRowRec*>(row);
    gRows.Push({asker, *r, TextsOf(*r)});
}

// Returns the rows without emptying the sink, so indexes and counts run on from SetUp: after one
// live row, a snapshot of two rows fills positions 1 and 2.
std::vector<SeenRow> Rows() {
    return gRows.Rows();
}

class StockTradeBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        gRows.Clear();
        // Recording starts before the component does, so messages sent during its start are
        // counted as well.
        host_.bus().Record("CTODTRD");
        host_.bus().Record("UITRDWLDEND");
        ASSERT_TRUE(host_.Start("StockTradeBook", "InitialiseTradeCache"));
        nse_ = &host_.Pick(Segment::NseEquity, 1);
        bse_ = &host_.Pick(Segment::BseEquity, 1);
        download_ = host_.Bind<DownloadFn>("StockTradeBook", "TradeBookDownloadData");
        ASSERT_NE(download_, nullptr);
    }

    rec::TradeCacheRec Downloaded(const std::string& tradeNo, const pelk::gen::Instrument& i,
                                  int32_t side = 0) {
        rec::TradeCacheRec r{};
        // The blanks around this number and the exchange trade number are deliberate: the row
        // tests expect "1000000001" and "EXT-1" without them.
        pc::SetText(r.m_OrderID, " 1000000001 ");
        pc::SetText(r.m_TradeId, tradeNo);
        pc::SetText(r.m_ExchRefNo, "EXO-1");
        pc::SetText(r.m_ExchTradeRefNo, " EXT-1 ");
        pc::SetText(r.m_OnbehalfOfUser, "INV001");
        pc::SetText(r.m_LastModifyUserId, "DEALER02");
        pc::SetText(r.m_Symbol, host_.Unique(i));
        r.m_Product = 2;
        r.m_ExDestination = i.segment == Segment::BseEquity ? 1 : 0;
        r.m_OrderVerb = side;
        r.m_TradeQty = 10;
        // Prices carry four implied decimals: 1234500 is written to the trade book file as 123.45.
        r.m_TradePrice = 1234500;
        r.m_CashMargin = 1;
        r.m_settlNo = 2024011;
        // Notice leaves its brokerage at zero, so a 7 in a row shows that the row still comes from
        // the download.
        r.m_Brokerage = 7;
        r.m_ExchLmDate = 20240115;
        // Hours, minutes, seconds and milliseconds packed in one number: 93015250 appears in the
        // file as 9:30:15:250.
        r.m_ExchLmTime = 93015250;
        r.m_LastModifiedDate = 20240115;
        // Comes back as the reference number text of the row, "5550001".
        r.m_EightByteValue = 5550001;
        pc::SetText(r.m_Referenceid, "SS-77");
        return r;
    }

    // Client, order code, price and quantity differ from those of Downloaded, so a row or a
    // conversion record shows which of the two messages it was built from.
    rec::TradeNoticeRec Notice(const std::string& tradeNo, const pelk::gen::Instrument& i) {
        rec::TradeNoticeRec r{};
        pc::SetText(r.m_PelkOrderCode, "1000000002");
        pc::SetText(r.m_PelkTradeNo, tradeNo);
        pc::SetText(r.m_ExchangeOrderNo, "EXO-2");
        pc::SetText(r.m_ExchangeTradeNo, "EXT-2");
        pc::SetText(r.m_OnBehalfOfUser, "INV002");
        pc::SetText(r.m_Symbol, host_.Unique(i));
        r.m_Product = 2;
        r.m_Exchange = i.segment == Segment::BseEquity ? 1 : 0;
        r.m_CashMargin = 1;
        r.m_TradePrice = 500000;
        r.m_TradeQuantity = 20;
        r.m_OrderVerb = 1;
        r.m_SettlementNo = 2024012;
        r.m_TransDate = 20240115;
        r.m_Timestamp = 42;
        r.m_ExchgLMDate = 20240115;
        r.m_ExchgLMTime = 101500125;
        pc::SetText(r.m_Settid, "SETT1");
        pc::SetText(r.m_ContractorId, "CONTR1");
        r.m_BrokerType = 2;
        return r;
    }

    // Publishes the raw bytes of the record, so Rec must be a plain structure. The tests pull
    // straight after a Take and so rely on the message having been handled by then.
    template <typename Rec>
    void Take(const char* topic, const Rec& r) {
        host_.Publish(topic, &r, sizeof r);
    }

    // The rows come on the snapshot's own thread, which reads the texts after GetSnapshot
    // returned: they stay alive with the fixture.
    void Snapshot(int32_t exchange = 5, const char* symbol = "ALL", const char* client = "ALL") {
        rec::TradeFilterRec f{exchange, 3, 6, texts_(client), texts_(symbol)};
        host_.Snapshot("TRDSNAP", &f, sizeof f, &OnRow);
    }

    // The size is compared as well, so a wait that ends with fewer than n rows gives false instead
    // of passing.
    static bool WaitRows(size_t n) { return gRows.WaitFor(n).size() >= n; }

    using DownloadFn = int32_t(platform::SafeArray**, int32_t*, const int32_t*);

    // One batch of the download into an array of `capacity` rows; returns the rows written.
    std::vector<SeenRow> Pull(int32_t capacity, int32_t start) {
        platform::SafeArray* array =
            platform::SafeArrayCreate(sizeof(rec::TradeRowRec), static_cast<uint32_t>(capacity));
        // With -1 the loop below does not run, so a call that leaves the count untouched yields no
        // rows instead of reading unfilled ones.
        int32_t count = -1;
        download_(&array, &count, &start);
        std::vector<SeenRow> out;
        // The array is passed by address, so its data pointer is taken only after the call.
        auto* rows = static_cast<rec::TradeRowRec*>(array->data);
        for (int32_t i = 0; i < count; ++i) {
            out.push_back({0, rows[i], TextsOf(rows[i])});
            // The caller owns the 13 strings of every returned row. They are freed only after
            // TextsOf has copied them, and a string left out of this list would leak.
            for (char16_t* t :
                 {rows[i].ReferenceNo, rows[i].ClientId, rows[i].Symbol, rows[i].TradeNo,
                  rows[i].OrderNo, rows[i].ExchangeOrderNo, rows[i].ExchangeTradeNo, rows[i].Series,
                  rows[i].UniqueSymbol, rows[i].Settlor, rows[i].ContractorId, rows[i].ProductKey,
                  rows[i].ShortSellId}) {
                platform::SysFreeString(t);
            }
        }
        platform::SafeArrayDestroy(array);
        return out;
    }

    OrderHost host_;
    Texts texts_;
    const pelk::gen::Instrument* nse_ = nullptr;
    const pelk::gen::Instrument* bse_ = nullptr;
    DownloadFn* download_ = nullptr;
};

TEST_F(StockTradeBookTest, ADayOfDownloadAndNoticesKeepsEachTradeOnce) {
    Take("TRDCACHE", Downloaded("T1", *nse_));
    Take("TRDCACHE", Downloaded(" T1  ", *nse_));  // the same number with blanks
    Take("TRDCACHE", Downloaded("T2", *bse_));
    Take("ORDTRDNOTF", Notice("T3", *nse_));
    Take("ORDTRDNOTF", Notice("T3", *nse_));  // a notice sent twice
    Take("ORDTRDNOTF", Notice("T2", *bse_));  // a downloaded trade notified later
    const int32_t zero = 0;
    host_.Publish("TRDWLDEND", &zero, sizeof zero);

    const auto rows = Pull(3001, 0);
    // Six messages leave three rows. Blanks do not make " T1  " a new trade, and T2 keeps its
    // place in the list although its contents were replaced.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts[kTradeNo], "T1");
    EXPECT_EQ(rows[1].texts[kTradeNo], "T2");
    EXPECT_EQ(rows[1].texts[kClient], "INV002") << "the later notice replaced the download";
    // The download had set 7 and the notice carries none, so the row was replaced as a whole
    // rather than merged.
    EXPECT_EQ(rows[1].numbers.Brokerage, 0);
    EXPECT_EQ(rows[2].texts[kTradeNo], "T3");
    // Each trade number new to the book is handed to the conversion store once, downloaded
    // or notified.
    ASSERT_EQ(host_.bus().Received("CTODTRD").size(), 3u);
    // The third message belongs to T3, the only trade first seen through a notice, hence quantity
    // 20 and side 1 below.
    const auto conversion = host_.bus().Received("CTODTRD")[2];
    // The size is checked before the bytes are copied into the record, since memcpy would read
    // past a shorter message.
    ASSERT_EQ(conversion.size(), sizeof(rec::ConversionTradeRec));
    rec::ConversionTradeRec c{};
    std::memcpy(&c, conversion.data(), sizeof c);
    EXPECT_EQ(c.Quantity, 20);
    EXPECT_EQ(c.Side, 1);
    EXPECT_STREQ(c.ClientId, "INV002");
    EXPECT_STREQ(c.UniqueSymbol, host_.Unique(*nse_).c_str());
    const auto end = host_.bus().Received("UITRDWLDEND");
    ASSERT_EQ(end.size(), 1u);
    int32_t total = 0;
    std::memcpy(&total, end[0].data(), 4);
    // The end message carries the number of distinct trades in the book, not the number of
    // messages received.
    EXPECT_EQ(total, 3);
}

TEST_F(StockTradeBookTest, TheRowOfADownloadedTrade) {
    Take("TRDCACHE", Downloaded("T1", *nse_, 1));
    const auto rows = Pull(10, 0);
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    const std::string unique = host_.Unique(*nse_);
    EXPECT_EQ(r.numbers.TradePrice, 1234500);
    EXPECT_EQ(r.numbers.SettlementNo, 2024011);
    EXPECT_EQ(r.numbers.Brokerage, 7);
    EXPECT_EQ(r.numbers.TradeTime, 93015250);
    EXPECT_EQ(r.texts[kRef], "5550001");
    EXPECT_EQ(r.texts[kOrderNo], "1000000001");
    EXPECT_EQ(r.texts[kExchTrade], "EXT-1");
    // Symbol and series are not in the download record; they are looked up by the unique symbol.
    EXPECT_EQ(r.texts[kSymbol], host_.scrip().GetEquitySymbol(unique));
    EXPECT_EQ(r.texts[kSeries], host_.scrip().GetEquitySeries(unique));
    // Product and unique symbol joined by a dash: product 2 gives "2-" and then the symbol.
    EXPECT_EQ(r.texts[kProductKey], "2-" + unique);
    // A text the download does not supply comes as one blank, not as an empty string.
    EXPECT_EQ(r.texts[kSettlor], " ");
    EXPECT_EQ(r.texts[kContractor], " ");
    EXPECT_EQ(r.texts[kShortSell], "SS-77") << "a sell carries its short-sell identifier";
}

TEST_F(StockTradeBookTest, AShortSellCarriesNoShortSellIdentifier) {
    Take("TRDCACHE", Downloaded("T1", *nse_, 2));
    // The record carries "SS-77" here too, but only side 1 passes it on; side 2 gets the blank.
    // The at() call throws if no row came, which fails the test cleanly.
    EXPECT_EQ(Pull(10, 0).at(0).texts[kShortSell], " ");
}

TEST_F(StockTradeBookTest, BatchesOf3001Rows) {
    for (int i = 0; i < 5000; ++i) {
        Take("TRDCACHE", Downloaded("T" + std::to_string(i), *nse_));
    }
    const auto first = Pull(3001, 0);
    // A batch ends at the capacity of the array. Counting from T0, 3001 rows end with T3000.
    ASSERT_EQ(first.size(), 3001u);
    EXPECT_EQ(first.back().texts[kTradeNo], "T3000");
    // The start is a zero-based row position, so the next batch begins at the number of rows
    // already taken: 5000 - 3001 leaves 1999.
    const auto second = Pull(3001, 3001);
    ASSERT_EQ(second.size(), 1999u);
    EXPECT_EQ(second.front().texts[kTradeNo], "T3001");
    // A start equal to the row count gives an empty batch, which is how a caller stepping through
    // the book finds its end.
    EXPECT_TRUE(Pull(3001, 5000).empty());
}

TEST_F(StockTradeBookTest, SnapshotsWaitUntilTheDownloadIsOver) {
    Take("TRDCACHE", Downloaded("T1", *nse_));
    Snapshot();
    // No row comes to show that the snapshot's thread has registered the window: give it time.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Rows().empty()) << "the latest trade came from the download";
    EXPECT_EQ(host_.CountNotifies(1002), 0u);

    // The notice ends the hold and reaches the waiting window as a live row. T1 is not sent along
    // with it; only a new snapshot brings the earlier trades.
    Take("ORDTRDNOTF", Notice("T2", *nse_));
    ASSERT_TRUE(WaitRows(1));
    EXPECT_EQ(Rows()[0].texts[kTradeNo], "T2");
    Snapshot();
    // One live row and then the two rows of the second snapshot make three.
    ASSERT_TRUE(WaitRows(3));
    const auto rows = Rows();
    EXPECT_EQ(rows[1].texts[kTradeNo], "T1");
    EXPECT_EQ(rows[2].texts[kTradeNo], "T2");
    // The asker passed to the callback is the window that requested the snapshot.
    EXPECT_EQ(rows[1].asker, static_cast<int32_t>(host_.client()));
    // One notification goes with each delivered row, the live one included, so three rows make
    // three.
    ASSERT_TRUE(host_.WaitNotifies(1002, 3));
    for (const auto& n : host_.Notifies()) {
        EXPECT_EQ(n.window, host_.client());
    }
}

TEST_F(StockTradeBookTest, ASecondSnapshotReplacesTheFilter) {
    Take("ORDTRDNOTF", Notice("T1", *nse_));
    Take("ORDTRDNOTF", Notice("T2", *bse_));
    // Exchange 1 with the BSE symbol lets only T2 through.
    Snapshot(1, bse_->symbol.c_str());
    ASSERT_TRUE(WaitRows(1));
    EXPECT_EQ(Rows()[0].texts[kTradeNo], "T2");
    Snapshot(0);
    // The sink keeps T2 from the first snapshot, so the single NSE row of the second one is the
    // second row overall.
    ASSERT_TRUE(WaitRows(2));
    EXPECT_EQ(Rows()[1].texts[kTradeNo], "T1");
    // Later trades reach the window through the one registration, with the second filter.
    Take("ORDTRDNOTF", Notice("T3", *bse_));
    Take("ORDTRDNOTF", Notice("T4", *nse_));
    ASSERT_TRUE(WaitRows(3));
    // T3 must be filtered out, and a missing row cannot be waited for, so a wrong delivery gets a
    // short time to show up before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[2].texts[kTradeNo], "T4");

    const int32_t window = static_cast<int32_t>(host_.client());
    host_.Publish("REMOEQTRD", &window, sizeof window);
    // T5 would pass the current filter just as T4 did, so its absence comes from the removal of
    // the window.
    Take("ORDTRDNOTF", Notice("T5", *nse_));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(StockTradeBookTest, UnInitialiseEmptiesTheBookAndKeepsTheWindows) {
    Take("ORDTRDNOTF", Notice("T1", *nse_));
    Snapshot();
    ASSERT_TRUE(WaitRows(1));
    // Start is used here to call another export by name, this time the one that empties the book.
    ASSERT_TRUE(host_.Start("StockTradeBook", "UnInitialiseTradeCache"));
    EXPECT_TRUE(Pull(10, 0).empty());
    Take("ORDTRDNOTF", Notice("T2", *nse_));
    // T2 arrives without a new snapshot, which shows that the registration outlived the clearing
    // of the rows.
    ASSERT_TRUE(WaitRows(2));
}

class TradeBookFile : public StockTradeBookTest {
protected:
    void Save(const std::string& path, const char* delimiter) {
        // The record holds pointers into this object, so it must live until Publish returns.
        Texts t;
        // A missing delimiter is passed as a null pointer, not as an empty text.
        rec::TradeBackupRec r{t(path), delimiter == nullptr ? nullptr : t(delimiter)};
        host_.Publish("BACKUPTRD", &r, sizeof r);
    }
    // A file that cannot be opened also reads as an empty string, so whether a file exists has to
    // be checked separately.
    std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(TradeBookFile, OneLinePerTradeInListOrder) {
    Take("TRDCACHE", Downloaded("T1", *bse_));
    Take("TRDCACHE", Downloaded("T2", *nse_));
    rec::TradeCacheRec zero = Downloaded("T3", *nse_);
    // A zero time is written as 00:00:00:000, while the other times have no leading zero on the
    // hour.
    zero.m_ExchLmTime = 0;
    Take("TRDCACHE", zero);
    const auto file = host_.root() / "trades.csv";
    Save(file.string(), ",");
    const std::string date = pc::GetDateTextDMY();
    const std::string bseUnique = host_.Unique(*bse_);
    const std::string nseUnique = host_.Unique(*nse_);
    const auto& scrip = host_.scrip();
    // The price is padded on the left to nine characters. The code from GetCIFCodeforSymbol_str
    // follows the unique symbol directly, with no delimiter between them.
    const std::string bseLine = "1000000001,EXT-1,BSE," + scrip.GetEquitySymbol(bseUnique) + "," +
                                scrip.GetEquitySeries(bseUnique) + "," + bseUnique +
                                scrip.GetCIFCodeforSymbol_str(bseUnique) +
                                ",2024011,   123.45,10,Buy,INV001,EXT-1,DEALER02," + date +
                                ",9:30:15:250,00:00:00:000\n";
    // NSE lines carry a looked-up code where BSE lines carry the unique symbol itself. The answer
    // "FAIL" means there is no code, and nothing is written in its place.
    const std::string code = scrip.GetNSEUniqSymforNB(nseUnique);
    const std::string nseLine =
        "1000000001,EXT-1,NSE," + scrip.GetEquitySymbol(nseUnique) + "," +
        scrip.GetEquitySeries(nseUnique) + "," + (code == "FAIL" ? std::string() : code) +
        scrip.GetCIFCodeforSymbol_str(nseUnique) +
        ",2024011,   123.45,10,Buy,INV001,EXT-1,DEALER02," + date + ",9:30:15:250,00:00:00:000\n";
    std::string third = nseLine;
    // Only the trade time, 11 characters long, is replaced; the last column is zero in every line.
    third.replace(third.find("9:30:15:250"), 11, "00:00:00:000");
    EXPECT_EQ(Read(file), bseLine + nseLine + third);

    // A second save appends; an empty delimiter separates by two blanks.
    Save(file.string(), nullptr);
    const std::string all = Read(file);
    // Two blanks instead of one comma add 15 characters per line, so an appended save more than
    // doubles the file. A file written afresh would hold about half of that and fail the bound.
    EXPECT_EQ(all.size() > (bseLine + nseLine + third).size() * 2 - 60, true);
    EXPECT_NE(all.find("1000000001  EXT-1  BSE  "), std::string::npos);
}

TEST_F(TradeBookFile, AnEmptyBookKeepsTheFileAndAPathThatCannotBeOpenedWritesNothing) {
    const auto file = host_.root() / "empty.csv";
    // Saving an empty book still creates the file, with no header or other text in it.
    Save(file.string(), ",");
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    Take("TRDCACHE", Downloaded("T1", *nse_));
    Save((host_.root() / "no" / "such" / "folder" / "x.csv").string(), ",");
    // The topmost missing folder is checked, which also shows that no part of the path was
    // created.
    EXPECT_FALSE(std::filesystem::exists(host_.root() / "no"));
}

}  // namespace
