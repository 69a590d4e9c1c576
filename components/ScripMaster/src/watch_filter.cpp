/*
 * Turns instrument records into the record one window's kind expects, queues the results and hands
 * them out one per pull. Enqueue runs on the publisher's side and pushes what Convert returns;
 * PopInto runs on the window's side and fills the caller's record from the front of the queue. The
 * two price kinds are pulled through PopPrice, which swaps the whole queue into a second one, so
 * that pulls and pushes seldom meet on lock_. Where both locks are needed, takenLock_ comes before
 * lock_. The kind decides the conversion and the way of pulling, so it has to be set before
 * records are queued.
 */
#include "watch_filter.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "collection.h"
#include "pulled.h"
#include "state.h"

namespace scripmaster {
namespace {

// Kinds without a code of their own keep the current one: SetKind(5) after SetKind(1) leaves the
// code at 9998.
int32_t CodeOfKind(int32_t kind, int32_t current) {
    switch (kind) {
        case kKindMarketWatch:
            return 9999;
        case kKindDepth:
            return 9998;
        case kKindOptionChain:
            return 9997;
        case kKindTwoExchangeDepth:
            return 9996;
        case kKindIpoWatch:
            return 9994;
        case kKindIpoDepth:
            return 9995;
        case kKindSpreadDepth:
            return 9993;
        case kKindTicker:
            return 9992;
        default:
            return current;
    }
}

// The unique symbol the windows know an instrument by: a prefix by product, then the token.
std::string WindowUniqueSymbol(const InstrumentRecord& r, bool ticker) {
    // Null and "" differ here: null makes the whole symbol empty, "" gives the bare token. Token
    // 1234 of product 1 becomes "8-1234" on exchange 2, "1-1234" on exchange 0 and "1234" on
    // another exchange, while product 3 gives an empty text.
    const char* prefix = nullptr;
    switch (r.ProductIndex) {
        case 2:
            prefix = "2-";
            break;
        case 5:
            prefix = "5-";
            break;
        case 1:
        case 8:
            prefix = r.Exchange == 2 ? "8-" : (r.Exchange == 0 ? "1-" : "");
            break;
        case 0:
        case 9:
            prefix = r.Exchange == 4 ? "9-" : (r.Exchange == 3 ? "0-" : "");
            break;
        case 7:
            prefix = ticker ? nullptr : "7-";
            break;
        default:
            break;
    }
    return prefix == nullptr ? std::string() : prefix + std::string(r.UniqueSymbol.view());
}

// "ContractName from its eighth character on, '-', its first six characters".
std::string DerivativeContractText(std::string_view name) {
    // substr throws when its start lies past the end, so the start is limited to the name's
    // length. "ABCDEFGHIJ" becomes "HIJ-ABCDEF", and "ABC" becomes "-ABC".
    return std::string(name.substr(std::min<size_t>(7, name.size()))) + "-" +
           std::string(name.substr(0, 6));
}

// Fills the integers shared by the depth kinds. The "|" lists of the deeper levels are not part of
// the record here; FillDepthLists builds them apart.
void SetDepth(pelk::records::DepthUpdateRec& d, const InstrumentRecord& r) {
    d.st_Exchange = r.Exchange;
    for (size_t i = 0; i < 5; ++i) {
        d.st_SellPrice[i] = r.OfferPrice[i];
        d.st_BuyPrice[i] = r.BidPrice[i];
        d.st_SellQty[i] = r.OfferQty[i];
        d.st_BuyQty[i] = r.BidQty[i];
        d.st_BuyOrders[i] = r.BidOrders[i];
        d.st_SellOrders[i] = r.OfferOrders[i];
    }
    d.st_TotBuyQty = r.TotalBuyQty;
    d.st_TotSellQty = r.TotalSellQty;
    d.st_LTP = r.LastTradePrice;
    d.st_LTQ = r.LastTradeQty;
    d.st_Open = r.OpenPrice;
    d.st_High = r.HighPrice;
    d.st_Low = r.LowPrice;
    d.st_PrevClose = r.ClosePrice;  // the windows show the close price here
    d.st_ATP = r.AvgPrice;
    d.st_LTT = r.LastTradeTime;
    d.st_High52 = r.High52;
    d.st_Low52 = r.Low52;
    d.st_CircuitLow = r.Circuit[0];
    d.st_CircuitHigh = r.Circuit[1];
    d.st_Volume = r.TotalTradedQty;
    d.st_NetChange = r.NetChange;
    d.st_NetChangePct = r.NetChangePct;
    // The level count may exceed the five levels copied above; only a negative count is raised to
    // 0.
    d.st_BuyLevels = std::max(0, r.FullBidLevels);
    d.st_SellLevels = std::max(0, r.FullOfferLevels);
    d.st_SellVWAP = r.SellAvgPrice;
    d.st_BuyVWAP = r.BuyAvgPrice;
    d.st_NoOfTrades = r.TotalTrades;
}

// The record is not const because its product may be rewritten below. Enqueue calls this without
// holding lock_, so the caller has to keep other threads off the record meanwhile.
QueuedPrice ConvertPrice(InstrumentRecord& r) {
    // This has to come before the product tests below: with product 9 the record takes its
    // contract name as display name and the "9-" prefix. The change stays in the caller's record.
    if (r.Exchange == 4) {
        r.ProductIndex = 9;
    }
    QueuedPrice q;
    auto& p = q.rec;
    p.BidUpdated = r.BidUpdated;
    p.OfferUpdated = r.OfferUpdated;
    p.TradeUpdated = r.TradeUpdated;
    p.VolumeUpdated = r.VolumeUpdated;
    p.HighUpdated = r.HighUpdated;
    p.LowUpdated = r.LowUpdated;
    p.AvgPriceUpdated = r.AvgUpdated;
    p.OpenUpdated = r.OpenUpdated;
    p.CloseUpdated = r.CloseUpdated;
    p.Reserved36 = r.ReservedUpdated;
    p.OpenInterestUpdated = r.OIUpdated;
    p.IpoBidUpdated = r.IpoUpdated;
    p.EverOpenInterestUpdated = r.EverOIUpdated;
    p.DayTradeUpdated = r.DayTradeUpdated;
    p.ForeignTradeUpdated = r.ForeignUpdated;
    p.SellAvgUpdated = r.SellAvgUpdated;
    p.BuyAvgUpdated = r.BuyAvgUpdated;
    // For an IPO bid the quantity travels as text in ipoQty, so the integer quantity is set to 0,
    // while the best bid price is taken from the first IPO position.
    const bool ipo = r.IpoUpdated == 1;
    p.Exchange = r.Exchange;
    p.BestBidQty = ipo ? 0 : r.BidQty[0];
    p.BestOfferQty = r.OfferQty[0];
    for (size_t i = 0; i < 5; ++i) {
        p.LevelQty[i] = {r.BidQty[i], r.OfferQty[i]};
        p.LevelPrice[i] = {r.BidPrice[i], r.OfferPrice[i]};
        p.LevelOrders[i] = {r.BidOrders[i], r.OfferOrders[i]};
    }
    p.LastTradeQty = r.LastTradeQty;
    p.NetChangePct = r.NetChangePct;
    p.NetChangeValue = r.NetChange;
    p.BestBidPrice = ipo && r.Ipo != nullptr ? r.Ipo->price[0] : r.BidPrice[0];
    p.BestOfferPrice = r.OfferPrice[0];
    p.LastTradedPrice = r.LastTradePrice;
    p.LastTradedPrice2 = r.LastTradePrice;
    p.ClosePrice = r.ClosePrice;
    p.PrevClosePrice = r.PrevClosePrice;
    p.HighPrice = r.HighPrice;
    p.LowPrice = r.LowPrice;
    p.OpenInterest = r.OpenInterest;
    p.HighOpenInterest = r.HighOI;
    p.LowOpenInterest = r.LowOI;
    p.EverOpenInterestHigh = r.EverOIHigh;
    p.EverOpenInterestLow = r.EverOILow;
    p.OpenPrice = r.OpenPrice;
    p.AvgPrice = r.AvgPrice;
    p.TotalTradedQty = r.TotalTradedQty;
    p.TotalBuyQty = r.TotalBuyQty;
    p.TotalSellQty = r.TotalSellQty;
    p.TotalTrades = r.TotalTrades;
    p.LastTradeTime = r.LastTradeTime;
    p.LastUpdatedTime = r.LastUpdatedTime;
    p.ForeignBuy = r.ForeignBuy;
    p.ForeignSell = r.ForeignSell;
    p.FirstMasterValue = r.EqField17;
    p.Reserved312 = r.ReservedFlag;
    p.SellAvgPrice = r.SellAvgPrice;
    p.BuyAvgPrice = r.BuyAvgPrice;

    q.series.Set(r.Series.view());
    const std::string_view ipoSymbol = r.IpoSymbol != nullptr ? r.IpoSymbol->view() : "";
    if (r.ProductIndex == 5) {
        q.name.Set(r.ContractName.view());
        q.contract.Set(DerivativeContractText(r.ContractName.view()));
    } else if (ipoSymbol.find("-IPO", 1) != std::string_view::npos) {
        // The search starts at position 1, so "ABC -IPO" matches but a text that merely begins
        // with "-IPO" does not.
        q.name.Set(ipoSymbol);
        q.contract.Set(" ");
    } else {
        q.name.Set(r.Symbol.view());
        q.contract.Set(r.Symbol.view());
        q.status.Set(r.EqField12.view());
        q.sector.Set(r.EqField6.view());
        q.board.Set(r.BoardType.view());
        // These products keep the status, sector and board set above; only the name and the
        // contract text are replaced.
        if (r.ProductIndex == 0 || r.ProductIndex == 1 || r.ProductIndex == 8 ||
            r.ProductIndex == 9) {
            q.name.Set(r.ContractName.view());
            q.contract.Set(DerivativeContractText(r.ContractName.view()));
        }
    }
    q.unique.Set(WindowUniqueSymbol(r, false));
    q.mark.Set(r.DerivMark.view());
    q.ipoQty.Set(ipo && r.Ipo != nullptr ? std::to_string(r.Ipo->qty[0]) : std::string(" "));
    q.tradedValue.Set(r.DayTradeUpdated == 1 ? std::to_string(r.TotalTradedValue) : "0");
    return q;
}

// Writes "v1|v2|...|" and cuts it at the list capacity, which may fall inside a number. No levels
// give a single blank, not an empty text.
std::string DepthList(const int32_t* values, int32_t count) {
    if (count <= 0) {
        return " ";
    }
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        text += std::to_string(values[i]);
        text += '|';
    }
    return text.substr(0, pelk::records::kDepthListCapacity);
}

}  // namespace

bool WatchFilter::Accepts(const InstrumentRecord& record) const {
    if (keys_.contains(record.CollectionKey.view())) {
        return true;
    }
    // The keys are sorted, so "ALL" counts only while no smaller key stands before it. It lets
    // through just the records that carry a trade.
    return !keys_.empty() && *keys_.begin() == "ALL" && record.TradeUpdated == 1;
}

bool WatchFilter::AcceptsForCode(const InstrumentRecord& record, int32_t code) const {
    // Ticks go to the ticker window only, even when another window watches the same key.
    if (code != kTickerCode && record.TickerFlag == 1) {
        return false;
    }
    if (keys_.contains(record.CollectionKey.view())) {
        return true;
    }
    return !keys_.empty() && *keys_.begin() == "ALL" && code == kTickerCode &&
           record.TickerFlag == 1 && record.TickerPrice > 0 && record.TickerQty > 0;
}

void WatchFilter::SetKind(int32_t kind) {
    kind_ = kind;
    code_ = CodeOfKind(kind, code_);
}

// Takes the locks in the order PopPrice does; the reverse order could deadlock with a pull.
size_t WatchFilter::QueueSize() const {
    std::lock_guard taken(takenLock_);
    std::lock_guard lock(lock_);
    return taken_.size() + queue_.size();
}

// Every record is queued, even when its conversion is empty; the pull drops such entries. The
// returned size therefore counts them too.
size_t WatchFilter::Enqueue(InstrumentRecord& record, const MarketInfoCollection& collection,
                            int32_t serviceId) {
    // A price record is converted from the record alone, before the queue is taken: the window
    // pulling from it waits for the push only. The other kinds use the filter's own lists.
    std::optional<Queued> converted;
    if (kind_ == kKindMarketWatch || kind_ == kKindIpoWatch) {
        converted.emplace(Convert(record, collection));
    }
    std::lock_guard lock(lock_);
    // Read before the overflow branch and the push change the queue, as it decides whether this
    // record finds the window already told.
    const bool waiting = !queue_.empty();
    // Only queue_ is held to the cap; price records already swapped into taken_ do not count.
    if (queue_.size() >= kQueueCap) {
        // A window that stops pulling loses its oldest records, not the process its memory.
        queue_.pop_front();
        const auto now = std::chrono::steady_clock::now();
        if (now - lastOverflowWarning_ >= std::chrono::seconds(1)) {
            lastOverflowWarning_ = now;
            Component::Get().Logf(kLogInfo, "Queue of window %ld full: oldest record dropped",
                                  static_cast<long>(serviceId));
        }
    }
    // The kinds not converted above are converted here under lock_, because their conversion
    // writes the filter's depth lists or option rows.
    queue_.push_back(converted ? std::move(*converted) : Convert(record, collection));
    queued_.store(queue_.size(), std::memory_order_relaxed);
    // One notice for the records a window has not pulled yet: a window that takes its queue at
    // intervals is not woken for each record.
    const auto now = std::chrono::steady_clock::now();
    // With nothing pulled, records at 0, 50 and 250 ms return a size, 0 and a size again: the
    // third finds the last notice older than 200 ms.
    if (waiting && now - lastNotice_ < kRenotify) {
        return 0;
    }
    lastNotice_ = now;
    return queue_.size();
}

// An empty result means that the record has nothing for this kind, such as a tick for a depth
// window.
Queued WatchFilter::Convert(InstrumentRecord& r, const MarketInfoCollection& collection) {
    const bool ticker = r.TickerFlag == 1;
    switch (kind_) {
        case kKindMarketWatch:
        case kKindIpoWatch:
            return ticker ? Queued{} : Queued{ConvertPrice(r)};
        case kKindTicker: {
            const std::string unique = WindowUniqueSymbol(r, true);
            if (!ticker || r.TickerDirection < 0 || r.UniqueSymbol.empty()) {
                return {};
            }
            QueuedTicker q;
            q.rec.TickTime = r.TickerTime;
            q.rec.TickPrice = r.TickerPrice;
            q.rec.TickQty = r.TickerQty;
            q.rec.NetChange = r.TickerNetChange;
            q.rec.TickDirection = r.TickerDirection;
            q.unique.Set(unique);
            return q;
        }
        case kKindDepth:
        case kKindTwoExchangeDepth: {
            if (ticker) {
                return {};
            }
            QueuedDepth q;
            SetDepth(q.rec, r);
            // Replaces the filter's six lists at each conversion, which is why Enqueue holds lock_
            // here and PopInto reads them under it.
            FillDepthLists(r);
            return q;
        }
        case kKindSpreadDepth: {
            if (ticker) {
                return {};
            }
            QueuedDepth q;
            SetDepth(q.rec, r);
            return q;
        }
        case kKindIpoDepth: {
            if (ticker) {
                return {};
            }
            QueuedIpo q;
            q.rec.Exchange = r.Exchange;
            // Just one of the two loops runs. Without IPO data the prices and counts stay 0 and
            // the quantities read "0".
            for (size_t i = 0; i < 5 && r.Ipo != nullptr; ++i) {
                q.rec.BidPrice[i] = r.Ipo->price[i];
                q.rec.BidCount[i] = r.Ipo->bids[i];
                q.qty[i].Set(std::to_string(r.Ipo->qty[i]));
            }
            for (size_t i = 0; i < 5 && r.Ipo == nullptr; ++i) {
                q.qty[i].Set("0");
            }
            q.rec.TotalBuyQty = r.TotalBuyQty;
            return q;
        }
        case kKindOptionChain:
            return ticker ? Queued{} : ConvertOptionRow(r, collection);
        default:
            return {};
    }
}

void WatchFilter::FillDepthLists(const InstrumentRecord& r) {
    const FullDepth* d = r.Depth.get();
    // The order counts are copied to int32_t because DepthList reads that element type.
    std::array<int32_t, 5> bidOrders{}, offerOrders{};
    std::copy(r.BidOrders.begin(), r.BidOrders.end(), bidOrders.begin());
    std::copy(r.OfferOrders.begin(), r.OfferOrders.end(), offerOrders.begin());
    // Limits the counts to what the full-depth arrays hold. A count of 7 lists seven levels with
    // full depth and five without, since the record's own arrays have five.
    const int32_t offers =
        std::clamp(r.FullOfferLevels, 0, static_cast<int32_t>(FullDepth::kLevels));
    const int32_t bids = std::clamp(r.FullBidLevels, 0, static_cast<int32_t>(FullDepth::kLevels));
    // Without full depth the levels are the five best (no record brought more).
    const int32_t offerCount = d != nullptr ? offers : std::min(offers, 5);
    const int32_t bidCount = d != nullptr ? bids : std::min(bids, 5);
    depthLists_[0] = DepthList(d ? d->offerPrice.data() : r.OfferPrice.data(), offerCount);
    depthLists_[1] = DepthList(d ? d->offerQty.data() : r.OfferQty.data(), offerCount);
    depthLists_[2] = DepthList(d ? d->offerOrders.data() : offerOrders.data(), offerCount);
    depthLists_[3] = DepthList(d ? d->bidPrice.data() : r.BidPrice.data(), bidCount);
    depthLists_[4] = DepthList(d ? d->bidQty.data() : r.BidQty.data(), bidCount);
    depthLists_[5] = DepthList(d ? d->bidOrders.data() : bidOrders.data(), bidCount);
}

bool WatchFilter::PopInto(void* caller, size_t* left) {
    if (kind_ == kKindMarketWatch || kind_ == kKindIpoWatch) {
        return PopPrice(caller, left);
    }
    std::unique_lock lock(lock_);
    // These kinds get nothing; 5 is also the kind a filter has until SetKind is called.
    if (kind_ == 2 || kind_ == 5) {
        return false;
    }
    // Entries that the conversion left empty are dropped, never delivered as a record.
    while (!queue_.empty() && std::holds_alternative<std::monostate>(queue_.front())) {
        queue_.pop_front();
    }
    if (queue_.empty()) {
        return false;
    }
    // Moved out before pop_front, which only advances the head and leaves the slot to be
    // overwritten by a later push. The local copy is what allows the early unlock below.
    const Queued entry = std::move(queue_.front());
    queue_.pop_front();
    queued_.store(queue_.size(), std::memory_order_relaxed);
    if (left != nullptr) {
        *left = queue_.size();
    }
    Component& component = Component::Get();
    // The depth lists and the expiry belong to the filter; the other records are copied with
    // the queue free for the publisher.
    if (const auto* d = std::get_if<QueuedDepth>(&entry)) {
        if (kind_ == kKindSpreadDepth) {
            PopulateSpreadDepthRec(*d, caller);
        } else {
            PopulateDepthRec(*d, depthLists_, caller);
        }
        return true;
    }
    if (const auto* o = std::get_if<OptionRow>(&entry)) {
        PopulateOptionChainRec(*o, expiry_.view(), caller);
        return true;
    }
    lock.unlock();
    if (const auto* q = std::get_if<QueuedPrice>(&entry)) {
        PopulateMarketWatchRec(*q, caller);
    } else if (const auto* t = std::get_if<QueuedTicker>(&entry)) {
        PopulateTickermsgRec(*t, caller);
        component.Log(kLogRecord, "After populate ticker");
    } else if (const auto* i = std::get_if<QueuedIpo>(&entry)) {
        PopulateIpoQuoteRec(*i, caller);
    }
    return true;
}

// Holds takenLock_ throughout but lock_ only for the swap, so the publisher can push while the
// window's record is being filled.
bool WatchFilter::PopPrice(void* caller, size_t* left) {
    std::lock_guard taken(takenLock_);
    for (;;) {
        // Entries that the conversion left empty are dropped, never delivered as a record.
        while (!taken_.empty() && std::holds_alternative<std::monostate>(taken_.front())) {
            taken_.pop_front();
        }
        if (!taken_.empty()) {
            break;
        }
        // This lock ends with the loop pass. The next pass strips empty entries from the new batch
        // and swaps again if nothing is left of it.
        std::lock_guard lock(lock_);
        if (queue_.empty()) {
            return false;
        }
        taken_.swap(queue_);  // queue_ keeps the emptied storage for the publisher
        // Set under lock_, so that no push can slip between the swap and the reset of the count.
        queued_.store(0, std::memory_order_relaxed);
    }
    // Read where it lies: the window's record is filled before the entry is dropped.
    if (const auto* q = std::get_if<QueuedPrice>(&taken_.front())) {
        PopulateMarketWatchRec(*q, caller);
    }
    taken_.pop_front();
    // Reads the atomic count instead of locking the queue again; a push running at the same time
    // may or may not be included.
    if (left != nullptr) {
        *left = taken_.size() + queued_.load(std::memory_order_relaxed);
    }
    return true;
}

// Lists the keys in sorted order and leaves out those the collection does not know.
std::string WatchFilter::KeyList(const MarketInfoCollection& collection) const {
    std::string text;
    for (const std::string& key : keys_) {
        if (const InstrumentRecord* r = collection.FindInstrumentByKey(key)) {
            const std::string entry = std::to_string(r->Exchange) + "-" + key + "|";
            // Stops before an entry that would reach the limit, so no entry is split: 4990
            // characters and an entry of 12 end the list at 4990.
            if (text.size() + entry.size() >= 5000) {
                Component::Get().Log(kLogInfo, "KeyList cut at 5000 characters");
                break;
            }
            text += entry;
        }
    }
    return text;
}

}  // namespace scripmaster
