#include "pulled.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "state.h"

namespace scripmaster {
namespace {

namespace rec = pelk::records;

// Copies into a window's buffer of `characters` characters and a terminator.
void CopyText(char* buffer, std::string_view text, size_t characters) {
    CopyBounded(buffer, characters + 1, text);
}

// The integers of a pulled record come before its text references. Only the bytes up to the
// end of `last` are written, so the window's references and the padding before them stay as
// the window set them.
template <typename Rec>
void CopyIntegers(Rec& out, const Rec& from, int32_t Rec::*last) {
    const auto* begin = reinterpret_cast<const char*>(&from);
    const auto* end = reinterpret_cast<const char*>(&(from.*last)) + sizeof(int32_t);
    std::memcpy(&out, &from, static_cast<size_t>(end - begin));
}

// The same from a fixed text, copied as its whole place up to the window's capacity: the
// characters after its end are its terminator and padding, so no length needs finding.
template <size_t N>
void CopyFixed(char* buffer, const FixedText<N>& text, size_t characters) {
    const size_t n = std::min(N - 1, characters);
    std::memcpy(buffer, text.data, n);
    buffer[n] = '\0';
}

std::string_view OrBlank(std::string_view text) {
    return text.empty() ? " " : text;
}

}  // namespace

void PopulateMarketWatchRec(const QueuedPrice& q, void* caller) {
    auto& out = *static_cast<rec::PriceUpdateRec*>(caller);
    const rec::PriceUpdateRec& n = q.rec;
    const auto& capacity = rec::kPriceUpdateTextCapacity;
    CopyFixed(out.Series, q.series, capacity[0]);
    CopyText(out.DisplayName, TrimTrailingSpaces(q.name.view()), capacity[1]);
    CopyFixed(out.ContractText, q.contract, capacity[6]);
    CopyFixed(out.UniqueSymbol, q.unique, capacity[2]);
    CopyFixed(out.DerivMark, q.mark, capacity[3]);
    CopyFixed(out.SymbolStatus, q.status, capacity[7]);
    CopyFixed(out.SectorCode, q.sector, capacity[8]);
    CopyFixed(out.BoardCode, q.board, capacity[9]);
    CopyFixed(out.Spare, q.spare, capacity[10]);
    Component::Get().Logf(kLogRecord, "PopulateMarketWatchRec -->[%s]", q.name.c_str());
    const bool dayTrade = n.DayTradeUpdated >= 1;
    if (dayTrade) {
        CopyFixed(out.TotalTradedValue, q.tradedValue, capacity[5]);
    } else {
        CopyText(out.TotalTradedValue, " ", capacity[5]);
    }
    if (n.IpoBidUpdated == 1) {
        CopyFixed(out.IpoQty, q.ipoQty, capacity[4]);
    } else {
        CopyText(out.IpoQty, " ", capacity[4]);
    }
    // The integers go straight into the window's record, and the values a record does not
    // carry are cleared there.
    CopyIntegers(out, n, &rec::PriceUpdateRec::BuyAvgPrice);
    static_assert(
        offsetof(rec::PriceUpdateRec, TotalTrades) < offsetof(rec::PriceUpdateRec, BuyAvgPrice) &&
            offsetof(rec::PriceUpdateRec, LastUpdatedTime) <
                offsetof(rec::PriceUpdateRec, BuyAvgPrice) &&
            offsetof(rec::PriceUpdateRec, EverOpenInterestLow) <
                offsetof(rec::PriceUpdateRec, BuyAvgPrice) &&
            offsetof(rec::PriceUpdateRec, ForeignSell) < offsetof(rec::PriceUpdateRec, BuyAvgPrice),
        "the cleared values lie among the copied integers");
    if (!dayTrade) {
        out.TotalTrades = 0;
    }
    if (n.LastUpdatedTime < 0) {
        out.LastUpdatedTime = 0;
    }
    if (n.EverOpenInterestUpdated < 1) {
        out.EverOpenInterestHigh = 0;
        out.EverOpenInterestLow = 0;
    }
    if (n.ForeignTradeUpdated < 1) {
        out.ForeignBuy = 0;
        out.ForeignSell = 0;
    }
}

void PopulateDepthRec(const QueuedDepth& q, const std::array<std::string, 6>& lists, void* caller) {
    auto& out = *static_cast<rec::DepthUpdateRec*>(caller);
    CopyIntegers(out, q.rec, &rec::DepthUpdateRec::st_NoOfTrades);
    // The window's lists are kept as offer prices, quantities, orders, then the bid side.
    constexpr size_t kCap = rec::kDepthListCapacity;
    CopyText(out.st_BuyPriceList, lists[3], kCap);
    CopyText(out.st_BuyQtyList, lists[4], kCap);
    CopyText(out.st_BuyOrdersList, lists[5], kCap);
    CopyText(out.st_SellPriceList, lists[0], kCap);
    CopyText(out.st_SellQtyList, lists[1], kCap);
    CopyText(out.st_SellOrdersList, lists[2], kCap);
    Component::Get().Logf(kLogRecord, "No. bid Level %ld  No. Offer level %ld ",
                          static_cast<long>(q.rec.st_BuyLevels),
                          static_cast<long>(q.rec.st_SellLevels));
}

void PopulateSpreadDepthRec(const QueuedDepth& q, void* caller) {
    // The spread depth window's record ends after the net change percentage.
    CopyIntegers(*static_cast<rec::DepthUpdateRec*>(caller), q.rec,
                 &rec::DepthUpdateRec::st_NetChangePct);
}

void PopulateIpoQuoteRec(const QueuedIpo& q, void* caller) {
    auto& out = *static_cast<rec::IpoQuoteRec*>(caller);
    CopyIntegers(out, q.rec, &rec::IpoQuoteRec::TotalBuyQty);
    for (size_t i = 0; i < 5; ++i) {
        CopyText(out.BidQty[i], q.qty[i].view(), rec::kIpoQtyCapacity);
    }
}

void PopulateTickermsgRec(const QueuedTicker& q, void* caller) {
    auto& out = *static_cast<rec::TickerRec*>(caller);
    rec::TickerRec n = q.rec;
    n.TickTime = std::max(0, n.TickTime);
    CopyIntegers(out, n, &rec::TickerRec::TickDirection);
    CopyText(out.UniqueSymbol, q.unique.view(), rec::kTickerSymbolCapacity);
    Component::Get().Logf(kLogRecord,
                          "PopulateTickermsgRec Time[%ld] SYMBOL[%s] NETCHANGE[%d] LTP[%ld] "
                          "TickDirection[%ld]",
                          static_cast<long>(q.rec.TickTime), q.unique.c_str(), q.rec.NetChange,
                          static_cast<long>(q.rec.TickPrice),
                          static_cast<long>(q.rec.TickDirection));
    Component::Get().Log(kLogRecord, "inside populate ticker");
}

void PopulateOptionChainRec(const OptionRow& row, std::string_view expiry, void* caller) {
    auto& out = *static_cast<rec::OptionChainRec*>(caller);
    const bool underlying = row.rec.st_CPStrikePrice <= 0;
    CopyIntegers(out, row.rec, &rec::OptionChainRec::st_UndlKind);
    constexpr size_t kMonth = rec::kOptionMonthCapacity;
    constexpr size_t kSymbol = rec::kOptionSymbolCapacity;
    CopyText(out.st_UndlMonth1, OrBlank(row.month[0].view()), kMonth);
    CopyText(out.st_UndlMonth2, OrBlank(row.month[1].view()), kMonth);
    CopyText(out.st_UndlMonth3, OrBlank(row.month[2].view()), kMonth);
    CopyText(out.st_EquitySymbol, OrBlank(row.underlying.view()), kSymbol);
    CopyText(out.st_ChainMonth, OrBlank(expiry), kMonth);
    CopyText(out.st_CUniqueSymbol, underlying ? " " : OrBlank(row.callUnique.view()), kSymbol);
    CopyText(out.st_PUniqueSymbol, underlying ? " " : OrBlank(row.putUnique.view()), kSymbol);
    Component::Get().Logf(kLogRecord,
                          "in scripmaster piSource->st_PUniqueSymbol -->[%s] "
                          "piSource->st_CUniqueSymbol-->[%s]",
                          row.putUnique.c_str(), row.callUnique.c_str());
}

}  // namespace scripmaster
