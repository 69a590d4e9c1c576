/*
 * Tests how order and trade rows are fetched in batches from a cache and handed to the book
 * windows. A fake cache produces numbered rows and records the start and count of its calls, while
 * a fake set of books supplies four grids and watches their model signals. A test sets the
 * expected total, calls the download, and compares the batches, the rows shown, the repaints and
 * the log. Both fakes install themselves for their lifetime, so they must be alive before the
 * download is called. The last test checks the conversion of a delivered row into the record that
 * the books show.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <vector>

#include "core/err/HuntERR31.h"
#include "core/forms/LateBinding.h"
#include "pelk/platform/bstr.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/BookDownload.h"
#include "shell/modules/tests/ModuleFakes.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

namespace rec = pelk::records;
using fakes::Book;

// The text is copied into a new BSTR, so a row never points into a temporary QString.
char16_t* Bstr(const QString& text) {
    return platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16()));
}

// A cache of `rows` orders (or trades) that reads the start position as a plain list position
// and fills at most the array's capacity; it records every call.
class Caches : public mdlMain::BookCaches {
public:
    // Installing returns the cache that was there before; the destructor puts it back, so the fake
    // lasts exactly as long as its scope.
    explicit Caches(int rows) : rows_(rows) { previous_ = mdlMain::InstallBookCaches(this); }
    ~Caches() override { mdlMain::InstallBookCaches(previous_); }

    void DownloadData(platform::SafeArray& rows, int32_t& returned, int32_t& start) override {
        starts.push_back(start);
        returned = Fill<rec::OrderRowRec>(rows, start, rows_);
        counts.push_back(returned);
    }
    void BulkDownloadDataCount(int32_t& count) override { count = bulkCount; }
    // Unlike the other two fetches, this one ignores the start when filling and begins at row 0,
    // with bulkRows as its total.
    void BulkDownloadData(platform::SafeArray& rows, int32_t& returned, int32_t& start) override {
        starts.push_back(start);
        returned = Fill<rec::OrderRowRec>(rows, 0, bulkRows);
        counts.push_back(returned);
    }
    void TradeBookDownloadData(platform::SafeArray& rows, int32_t& returned,
                               int32_t& start) override {
        starts.push_back(start);
        returned = Fill<rec::TradeRowRec>(rows, start, rows_);
        counts.push_back(returned);
    }

    std::vector<int32_t> starts;
    std::vector<int32_t> counts;
    // The announced count and the rows really held are separate, so a test can make them disagree.
    int32_t bulkCount = 0;
    int bulkRows = 0;

private:
    template <typename Row>
    static int32_t Fill(platform::SafeArray& array, int32_t start, int total) {
        auto* rows = static_cast<Row*>(array.data);
        int32_t n = 0;
        // Two limits end the loop: the rows the cache holds and the room in the array. A start at
        // or past the total gives 0 rows.
        for (int i = start; i < total && n < static_cast<int32_t>(array.count); ++i, ++n) {
            Row& row = rows[n];
            row.Side = i % 2;
            if constexpr (std::is_same_v<Row, rec::OrderRowRec>) {
                row.OrderRef = Bstr(QStringLiteral("ORD%1").arg(i));
                row.ReferenceId = Bstr(QStringLiteral("REF%1").arg(i));
                row.Symbol = Bstr(QStringLiteral("SYM"));
                // Rows divisible by three get a price of 0, the others 15000 plus their number, so
                // both price texts occur: row 6 has 0 and row 7 has 15007.
                row.Price = i % 3 == 0 ? 0 : 15000 + i;
                row.Percentage = 250;
            } else {
                row.TradeNo = Bstr(QStringLiteral("TRD%1").arg(i));
                row.ReferenceNo = Bstr(QStringLiteral("REF%1").arg(i));
                row.TradePrice = 15000;
            }
        }
        return n;
    }

    int rows_;
    mdlMain::BookCaches* previous_;
};

// The books of one kind with their grids, handed to the download as the books area hands its
// own, and the grid announcements made while they live.
struct Books final : modules::NotLoaded<modules::BookCalls> {
    explicit Books(Book::Kind kind)
        : kind_(kind == Book::Kind::Orders ? modules::DownloadedBook::Orders
                                           : modules::DownloadedBook::Trades),
          single(kind == Book::Kind::Orders ? "frmEQOrdBook" : "frmEQTradeBook", kind, 1),
          split(kind == Book::Kind::Orders ? "frmEQOrdBook_Split" : "frmEQTradeBook_Split", kind,
                3) {
        // The spies are attached while the grids are still empty, so the later counts cover the
        // download alone.
        for (grid::DataGrid* g : grids()) {
            resets.push_back(
                std::make_unique<QSignalSpy>(g->model(), &QAbstractItemModel::modelReset));
            inserts.push_back(
                std::make_unique<QSignalSpy>(g->model(), &QAbstractItemModel::rowsInserted));
        }
    }
    // One grid from the single window and three from the split one. Index 0 is the single window's
    // grid, which rows() relies on.
    std::vector<grid::DataGrid*> grids() {
        return {&forms::Control<grid::DataGrid>(single, "grdThis"),
                &forms::Control<grid::DataGrid>(split, "grdThis"),
                &forms::Control<grid::DataGrid>(split, "grdThis1"),
                &forms::Control<grid::DataGrid>(split, "grdThis2")};
    }
    std::vector<grid::DataGrid*> DownloadGrids(modules::DownloadedBook book) override {
        // The request is noted even when the kind does not match and an empty list goes back.
        asked.push_back(book);
        return book == kind_ ? grids() : std::vector<grid::DataGrid*>{};
    }
    int rows() { return grids()[0]->table().recordCount(); }
    // Every grid that took rows repainted exactly once, none row by row, none left suspended.
    void expectOneRepaintEach() {
        for (size_t i = 0; i < resets.size(); ++i) {
            // A grid that received no rows must not repaint at all. A filled one resets its model
            // once, which replaces the insert signals of single rows.
            const bool filled = grids()[i]->table().recordCount() > 0;
            EXPECT_EQ(resets[i]->count(), filled ? 1 : 0) << i;
            EXPECT_EQ(inserts[i]->count(), 0) << i;
            EXPECT_FALSE(grids()[i]->table().suspended()) << i;
        }
    }

    modules::DownloadedBook kind_;
    Book single;
    Book split;
    std::vector<std::unique_ptr<QSignalSpy>> resets;
    std::vector<std::unique_ptr<QSignalSpy>> inserts;
    std::vector<modules::DownloadedBook> asked;
    // Declared last, so it is destroyed first: the calls are taken back before the grids and spies
    // they use go away.
    const modules::ScopedAreaCalls<modules::BookCalls> installed{*this};
};

TEST(OrderBookDownload, BatchesOf1001UntilTheAnnouncedTotalEachRowShownOnce) {
    fakes::Settings settings;
    Books books(Book::Kind::Orders);
    Caches caches(2500);
    mdlMain::ExpectedOrderTotal() = 2500;
    mdlMain::ProcessOrderBookData(0, true);

    // The first batch covers rows 0 to 1000 and the second 1001 to 2001, but the third starts at
    // 2001 again. The counts therefore add up to 2501 for 2500 rows, and the table, keyed by order
    // number, shows the repeated row once.
    EXPECT_EQ(caches.starts, (std::vector<int32_t>{0, 1001, 2001}));
    EXPECT_EQ(caches.counts, (std::vector<int32_t>{1001, 1001, 499}));
    // The expected total has been lowered by the two full batches: 2500 - 2 * 1001 = 498.
    EXPECT_EQ(mdlMain::ExpectedOrderTotal(), 498);
    EXPECT_EQ(books.rows(), 2500);
    EXPECT_EQ(books.split.calls, books.single.calls);
    EXPECT_FALSE(books.single.refreshAsked || books.split.refreshAsked);
    books.expectOneRepaintEach();
    ASSERT_EQ(settings.lines.size(), 3);
    EXPECT_EQ(settings.lines[0], "3/1 Order Book Downloaded Max :1001, Start CNT : 0");
    EXPECT_EQ(settings.lines[2], "3/1 Order Book Downloaded Max :499, Start CNT : 2001");

    // Each row shows its own reference and its price text.
    const grid::MemTable& table = books.grids()[0]->table();
    ASSERT_GE(table.findKey("ORD7"), 0);
    EXPECT_EQ(table.value(table.findKey("ORD7"), 1).toString(), "REF7");
    EXPECT_EQ(table.value(table.findKey("ORD7"), 2).toString(), "1.5007");
    EXPECT_EQ(table.value(table.findKey("ORD6"), 2).toString(), "0");
}

TEST(OrderBookDownload, ACacheWithFewerRowsThanAnnouncedEndsTheDownload) {
    // An empty cache, one that ends inside the second batch, and one that ends exactly with it, as
    // 0 to 1000 and 1001 to 2001 make 2002 rows.
    for (const int held : {0, 1500, 2002}) {
        fakes::Settings settings;
        Books books(Book::Kind::Orders);
        Caches caches(held);
        mdlMain::ExpectedOrderTotal() = 3000;
        mdlMain::ProcessOrderBookData(0, true);
        // The bound on the calls guards against a loop that keeps asking because the announced
        // 3000 is never reached.
        EXPECT_LE(caches.starts.size(), 4u) << held;
        EXPECT_EQ(books.rows(), held);
        books.expectOneRepaintEach();
        EXPECT_TRUE(settings.lines.back().contains("the cache has no more rows")) << held;
    }
}

TEST(OrderBookDownload, ABulkBatchTakesOneCallAndKeepsTheExpectedTotal) {
    fakes::Settings settings;
    Books books(Book::Kind::Orders);
    Caches caches(0);
    caches.bulkCount = 12;
    caches.bulkRows = 12;
    mdlMain::ExpectedOrderTotal() = 5000;
    // With false the bulk calls are used. The expected total belongs to the batched download, so
    // it must still be 5000 afterwards.
    mdlMain::ProcessOrderBookData(12, false);
    EXPECT_EQ(caches.starts.size(), 1u);
    EXPECT_EQ(books.rows(), 12);
    EXPECT_EQ(mdlMain::ExpectedOrderTotal(), 5000);
    books.expectOneRepaintEach();
    ASSERT_EQ(settings.lines.size(), 1);
    EXPECT_EQ(settings.lines[0],
              "3/1 Bulk Order Data Downloaded Max :12, Start CNT : 0, Total Placed Orders : 12, "
              "RTN CNT : 12");

    // A count that grew after it was asked never overruns the array sized from it.
    caches.bulkCount = 3;
    caches.bulkRows = 40;
    mdlMain::ProcessOrderBookData(3, false);
    // The array sized from a count of 3 has room for 4 rows, so only 4 of the 40 are taken.
    EXPECT_EQ(caches.counts.back(), 4);
}

TEST(OrderBookDownload, AFailureIsReportedAndTheGridsAreReleased) {
    err::SetErrorReportMode(false);
    {
        Books books(Book::Kind::Orders);
        Caches caches(0);
        // A count of -1 makes the download fail with an error. The report must name the method,
        // and the grids must not stay suspended, or they would no longer repaint.
        caches.bulkCount = -1;
        mdlMain::ProcessOrderBookData(0, false);
        EXPECT_TRUE(err::ReportText().contains("Method: mdlMain.ProcessOrderBookData "));
        EXPECT_TRUE(err::ReportText().startsWith("Subscript out of range"));
        for (grid::DataGrid* g : books.grids()) {
            EXPECT_FALSE(g->table().suspended());
        }
    }
    {
        Books books(Book::Kind::Orders);
        // Only the split window fails, at its fifth call; the count read below is that of the
        // single window.
        books.split.failAt = 5;
        Caches caches(100);
        mdlMain::ExpectedOrderTotal() = 100;
        mdlMain::ProcessOrderBookData(0, true);
        EXPECT_TRUE(err::ReportText().startsWith("book window failed"));
        EXPECT_EQ(books.rows(), 5);  // the rows handed over before the failure stay
        for (grid::DataGrid* g : books.grids()) {
            EXPECT_FALSE(g->table().suspended());
        }
    }
}

TEST(TradeBookDownload, TheWorkedSequenceOf7000Trades) {
    Books books(Book::Kind::Trades);
    Caches caches(7000);
    mdlMain::ExpectedTradeTotal() = 7000;
    mdlMain::ProcessTradeBookData();
    // The same overlap as with orders: rows 0 to 3000, 3001 to 6001, then 6001 to 6999. That makes
    // 3001 + 3001 + 999 = 7001 rows handed over for 7000 trades.
    EXPECT_EQ(caches.starts, (std::vector<int32_t>{0, 3001, 6001}));
    EXPECT_EQ(caches.counts, (std::vector<int32_t>{3001, 3001, 999}));
    EXPECT_EQ(books.single.calls, 7001);  // row 6001 twice
    EXPECT_EQ(books.rows(), 7000);
    books.expectOneRepaintEach();
    const grid::MemTable& table = books.grids()[0]->table();
    EXPECT_EQ(table.value(table.findKey("TRD6001"), 2).toString(), "1.5");
}

TEST(BookDownload, EachKindAsksForItsOwnBooksAndWithoutThemAsksTheCacheNothing) {
    // Only trade books are installed, so the order download gets no grids and must return before
    // it touches the cache.
    Books trades(Book::Kind::Trades);
    Caches caches(10);
    mdlMain::ExpectedOrderTotal() = 10;
    mdlMain::ProcessOrderBookData(0, true);
    EXPECT_TRUE(caches.starts.empty());
    EXPECT_EQ(trades.rows(), 0);
    mdlMain::ExpectedTradeTotal() = 10;
    mdlMain::ProcessTradeBookData();
    EXPECT_EQ(trades.asked,
              (std::vector{modules::DownloadedBook::Orders, modules::DownloadedBook::Trades}));
    EXPECT_EQ(trades.rows(), 10);
}

TEST(TradeBookDownload, NothingExpectedTakesOneCallAndReleasesTheGrids) {
    Books books(Book::Kind::Trades);
    Caches caches(0);
    mdlMain::ExpectedTradeTotal() = 0;
    mdlMain::ProcessTradeBookData();
    // The fetch comes before the total is looked at, so even an expected total of 0 costs one
    // call.
    EXPECT_EQ(caches.starts.size(), 1u);
    EXPECT_EQ(books.rows(), 0);
    for (grid::DataGrid* g : books.grids()) {
        EXPECT_FALSE(g->table().suspended());
    }
}

TEST(RowRecords, ConversionsOfTheDeliveredRows) {
    rec::OrderRowRec order{};
    order.Percentage = 250;  // 2.5 -> 2, halves to even
    order.Price = 15000;
    // A negative price shows as "0", the same text as no price.
    order.AvgPrice = -1;
    // Prices are held in ten-thousandths: 123456 / 10000 = 12.3456.
    order.TriggerPrice = 123456;
    const char16_t ref[] = u"REF1";
    // The field is a non-const pointer, hence the cast.
    order.ReferenceId = const_cast<char16_t*>(ref);
    const mdlMain::CurrentOrderRecord o = mdlMain::OrderRecordFrom(order);
    EXPECT_EQ(o.Percentage, 2);
    EXPECT_EQ(o.PriceText, "1.5");
    EXPECT_EQ(o.AvgPriceText, "0");
    EXPECT_EQ(o.TriggerPriceText, "12.3456");
    EXPECT_EQ(o.ReferenceId, "REF1");
    // The record holds its own copy of the text, and the raw pointer is cleared so that nobody
    // follows it into the delivered row's memory.
    EXPECT_EQ(o.raw.ReferenceId, nullptr);
    order.Percentage = 350;
    // 3.5 goes up to 4 where 2.5 went down to 2, which tells rounding halves to even from plain
    // truncation or rounding up.
    EXPECT_EQ(mdlMain::OrderRecordFrom(order).Percentage, 4);

    rec::TradeRowRec trade{};
    // Both are scaled by 10000 and rounded the same way: 2.5 and 1.5 each become 2.
    trade.PriNum = 25000;
    trade.PriDem = 15000;
    trade.BrokerType = 9;
    trade.TradePrice = 0;
    const mdlMain::CurrentTradeRecord t = mdlMain::TradeRecordFrom(trade);
    EXPECT_EQ(t.PriNum, 2);
    EXPECT_EQ(t.PriDem, 2);
    EXPECT_EQ(t.raw.BrokerType, 9);  // the books show the broker type
    EXPECT_EQ(t.TradePriceText, "0");
}

}  // namespace
