#pragma once
// The batch download of the dealer order and trade books once an equity cache has loaded its
// rows: every row is handed to the single and the split book as a live row is (the current-row
// record, then the windows' CallResponse without refresh), with the books' grids suspended for
// the whole download and repainted once at its end. GUI thread only.

#include <QString>

#include <cstdint>

#include "pelk/platform/safearray.h"
#include "pelk/records/caches.h"

namespace mdlMain {

// The current-row records that the row callbacks and the download fill and the books'
// CallResponse reads: the row's fields (texts copied), the percentage in whole units and the
// prices also as text.
struct CurrentOrderRecord {
    pelk::records::OrderRowRec raw{};  // integers as delivered; string references are not kept
    int32_t Percentage = 0;            // raw.Percentage / 100, halves to even
    QString PriceText;                 // "1.5" for 15000; "0" when not above 0
    QString AvgPriceText;
    QString TriggerPriceText;
    QString OrderRef;
    QString InvestorId;
    QString Symbol;
    QString ExchangeOrderNo;
    QString Timestamp;
    QString Series;
    QString Settlor;
    QString BoardCode;
    QString ReferenceId;
};

struct CurrentTradeRecord {
    pelk::records::TradeRowRec raw{};  // integers, BrokerType (+64) included
    int32_t PriNum = 0;                // raw / 10000, halves to even
    int32_t PriDem = 0;
    QString TradePriceText;
    QString ReferenceNo;
    QString ClientId;
    QString Symbol;
    QString TradeNo;
    QString OrderNo;
    QString ExchangeOrderNo;
    QString ExchangeTradeNo;
    QString Series;
    QString UniqueSymbol;
    QString Settlor;
    QString ContractorId;
    QString ProductKey;
    QString ShortSellId;
};

// The conversions every delivered row goes through (the snapshot row callbacks too).
CurrentOrderRecord OrderRecordFrom(const pelk::records::OrderRowRec& row);
CurrentTradeRecord TradeRecordFrom(const pelk::records::TradeRowRec& row);
CurrentOrderRecord& CurrentOrder();
CurrentTradeRecord& CurrentTrade();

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
