#pragma once
// What the equity and the derivative trade books share: the stored trade, the book keyed by the
// system trade number (a trade arriving twice is stored once and offered to the books again),
// the trade row of the main program's books, and the save of the book's lines to a file.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/cache_collection.h"
#include "pelk/common/lookups.h"
#include "pelk/common/trade_filter.h"
#include "pelk/records/caches.h"
#include "pelk/records/downloads.h"

namespace pelk::common {

// One trade of the day. Texts hold at most the widths their book gives them.
struct TradeEntry {
    std::string OrderNo;
    std::string TradeNo;  // the key, blanks removed
    std::string ExchangeOrderNo;
    std::string ExchangeTradeNo;
    std::string ClientId;
    std::string UserId;
    std::string UniqueSymbol;
    std::string Symbol;
    int32_t ProductType = 0;
    int32_t CIFCode = 0;
    int32_t Exchange = 0;
    int32_t PositionKind = 0;
    int32_t Side = 0;
    int32_t TradeQuantity = 0;
    int32_t TradePrice = 0;
    int64_t SettlementNo = 0;
    int32_t Brokerage = 0;
    int32_t TradeDate = 0;
    int32_t TradeTime = 0;  // hhmmssmmm
    int32_t TransDate = 0;
    int64_t ReferenceNo = 0;
    std::string Settlor;
    std::string ContractorId;
    int32_t BrokerType = 0;
    std::string ShortSellId;
};

// The first `width` characters of a text, with its blanks removed at both ends when trim is set.
std::string FieldText(std::string_view text, size_t width, bool trim = false);
// The same for a terminated text in a fixed field.
template <size_t N>
std::string FieldText(const char (&field)[N], size_t width, bool trim = false) {
    return FieldText(std::string_view(field, strnlen(field, N)), width, trim);
}

// How wide a book keeps the texts of a downloaded trade.
struct TradeTextWidths {
    size_t exchangeOrderNo;
    bool trimExchangeOrderNo;
    size_t exchangeTradeNo;
    size_t clientId;
    size_t uniqueSymbol;
    size_t contractorId;
    size_t shortSellId;  // 0: the book keeps none
};
// A trade of the start-of-day download ("TRDCACHE", "DRTRDDWLDCACHE"); the symbol is left to
// the book's own lookup.
TradeEntry TradeFromDownload(const records::TradeCacheRec& r, const TradeTextWidths& widths);

class TradeBook : public CacheCollection<TradeEntry> {
public:
    // Stores the trade under its number and offers it to the books: a new number is appended;
    // a known one takes every value of the new trade in its place, except the user and the
    // brokerage when keepUserAndBrokerage is set. beforeStore runs under the lock first.
    // Returns true for a trade number new to the book.
    template <typename F>
    bool Store(TradeEntry trade, bool keepUserAndBrokerage, F&& beforeStore) {
        return Locked([&](Book& book) {
            beforeStore();
            if (TradeEntry* stored = book.Find(trade.TradeNo)) {
                if (keepUserAndBrokerage) {
                    trade.UserId = stored->UserId;
                    trade.Brokerage = stored->Brokerage;
                }
                *stored = std::move(trade);
                book.UpdateUI(*stored);
                return false;
            }
            const std::string key = trade.TradeNo;
            book.AddClient(key, std::move(trade));
            return true;
        });
    }
    bool Store(TradeEntry trade, bool keepUserAndBrokerage) {
        return Store(std::move(trade), keepUserAndBrokerage, [] {});
    }
    // Copies of at most `count` trades from list position `start`.
    std::vector<TradeEntry> CopyRange(size_t start, size_t count) const;
};

// The looked-up fields of a trade row.
struct TradeRowLookups {
    int32_t displayProduct = 0;
    InstrumentFactors factors;
    std::string symbol;
    std::string series;
    std::string settlor;
    std::string contractor;
    std::string shortSellId;
};

// Fills the row from the trade: the integers, and the thirteen strings as new platform strings
// that whoever holds the row must free (FreeTradeRowStrings).
void FillTradeRow(records::TradeRowRec& row, const TradeEntry& trade,
                  const TradeRowLookups& looked);
void FreeTradeRowStrings(records::TradeRowRec& row);

// The ConversionStore record of a trade ("CTODTRD").
records::ConversionTradeRec ConversionTradeOf(const TradeEntry& trade);

// Appends the lines to the file through a queued writer, waits the half second the book's save
// gives the writer, then drains and closes it. A path that cannot be opened writes nothing.
void WriteTradeLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// "Buy", "Sell", "ShortSell" for sides 0, 1, 2; empty for any other.
std::string_view SideWord(int32_t side);

}  // namespace pelk::common
