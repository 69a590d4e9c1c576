#pragma once
// The batch download of the dealer order and trade books once an equity cache has loaded its
// rows: every row goes to the books as a live row does (the book row road, without refresh),
// with the books' grids suspended for the whole download and repainted once at its end. GUI
// thread only.

#include <QString>

#include <cstdint>

#include "core/notification/BookRows.h"
#include "pelk/platform/safearray.h"
#include "pelk/records/caches.h"

namespace mdlMain {

// The conversions every delivered row goes through (the snapshot row callbacks too).
CurrentOrderRecord OrderRecordFrom(const pelk::records::OrderRowRec& row);
CurrentTradeRecord TradeRecordFrom(const pelk::records::TradeRowRec& row);

// The totals the caches announced ("UIDWLDEND", "UITRDWLDEND"), counted down by the downloads.
int32_t& ExpectedOrderTotal();
int32_t& ExpectedTradeTotal();

// The caches' batch calls. Each fills at most the array's element count, from element 0, and
// writes the number of rows filled; the strings of the filled rows belong to the array.
class BookCaches {
public:
    virtual ~BookCaches() = default;
    virtual void DownloadData(platform::SafeArray& rows, int32_t& returned, int32_t& start) = 0;
    virtual void BulkDownloadDataCount(int32_t& count) = 0;
    virtual void BulkDownloadData(platform::SafeArray& rows, int32_t& returned, int32_t& start) = 0;
    virtual void TradeBookDownloadData(platform::SafeArray& rows, int32_t& returned,
                                       int32_t& start) = 0;
};
// The installed caches: by default StockOrderBook and StockTradeBook, bound by name at the first
// call (a missing library or entry point is error 53 or 453). Tests install their own; null
// restores the libraries. Returns the one it replaces (null for the libraries).
BookCaches* InstallBookCaches(BookCaches* caches);

// placedCount is only logged (bulk batches). download: the ordinary download after the cache's
// load (rows in batches of 1001 until the expected total is reached); false: the one batch of a
// bulk order, of the size the cache gives. A batch that brings no rows while rows are expected
// ends the download.
void ProcessOrderBookData(int32_t placedCount, bool download);
// The trade rows in batches of 3001 until the expected total is reached.
void ProcessTradeBookData();

}  // namespace mdlMain
