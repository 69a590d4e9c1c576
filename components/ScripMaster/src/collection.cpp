/*
 * Keeps the instrument records in memory, finds them by a text key, applies incoming price records
 * to them and passes the changes on to market windows and bus subscribers. UpdMktinfoColl finds
 * the record, stores the parts the feed sent, queues price alerts and chart ticks, and offers the
 * record to the window filters, whose queues getNextMsgToUI empties. State is changed under lock_,
 * and the window notices and price changes wait in outbox_ until DrainOutbox sends them after the
 * lock is released. Changes to filters_ take filtersGuard_ as well, inside lock_, so that a window
 * can pull its next record without lock_.
 */
#include "collection.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "master_line.h"
#include "pelk/common/checked_values.h"
#include "pelk/common/code_tables.h"
#include "pelk/platform/paths.h"
#include "persister.h"
#include "state.h"

namespace scripmaster {
namespace {

// Locks nest: AddIndexExpiry, for example, holds the lock while AddClient takes it again. Only a
// depth of 0 tells DrainOutbox that this thread is really out, so code here must lock through
// CollectionLock and not through ScopedLock directly.
thread_local int t_lockDepth = 0;

// The collection lock, counted per thread so that deliveries are made only once this thread
// holds it no more.
class CollectionLock {
public:
    // The member is initialised before the body runs, so a thread still waiting for the lock has
    // not been counted yet.
    explicit CollectionLock(SyncObject& sync) : lock_(&sync) { ++t_lockDepth; }
    // The depth falls just before lock_ itself is released, because members are destroyed after
    // this body. DrainOutbox must therefore be called after the scope of the lock, not from within
    // it.
    ~CollectionLock() { --t_lockDepth; }
    CollectionLock(const CollectionLock&) = delete;
    CollectionLock& operator=(const CollectionLock&) = delete;

private:
    ScopedLock lock_;
};

// Makes fixed columns by cutting as well as filling: at width 12, a text of 10 characters gains
// two blanks and one of 14 loses its last two.
std::string PadRight(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Dots, slashes and blanks are refused, so an accepted name stays a single part of a path.
bool IsChartNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace

// Stores the window's filter and then applies it, all under the collection lock. The filter must
// not be null, since it is dereferenced for ApplyFilter.
template <typename Filter>
int TBaseCollection<Filter>::AddToFilter(int32_t serviceId, intptr_t value, FilterPtr filter,
                                         RequestContext& context) {
    Component::Get().Log(kLogTrace, "TBaseCollection::AddToFilter -- start");
    CollectionLock lock(lock_);
    {
        // filtersGuard_ covers only the change to the map and is released before ApplyFilter, so a
        // window pulling records is not held up while the filter is filled.
        const std::unique_lock guard(filtersGuard_);
        // For an identifier already present, try_emplace changes nothing. The filter is then
        // replaced below, while the value of the first call stays in the entry.
        auto [it, inserted] = filters_.try_emplace(serviceId, Entry{value, filter});
        if (!inserted) {
            it->second.filter = filter;
        }
    }
    ApplyFilter(serviceId, value, *filter, context);
    Component::Get().Log(kLogTrace, "TBaseCollection::AddToFilter -- End");
    return 0;
}

// Reads the map without filtersGuard_. That is enough because the methods that change filters_
// hold the collection lock too. Gives null for an unknown window.
template <typename Filter>
typename TBaseCollection<Filter>::FilterPtr TBaseCollection<Filter>::GetFilter(int32_t serviceId) {
    Component::Get().Log(kLogTrace, "TBaseCollection::GetFilter -- start");
    Component::Get().Log(kLogInfo, "Inside GetFilter Begins");
    CollectionLock lock(lock_);
    const auto it = filters_.find(serviceId);
    Component::Get().Log(kLogInfo, "Inside GetFilter Ends");
    Component::Get().Log(kLogTrace, "TBaseCollection::GetFilter -- End");
    return it == filters_.end() ? nullptr : it->second.filter;
}

// Removing an unknown identifier does nothing. The filter argument is not used at this level;
// MarketInfoCollection needs it to lower the watcher counts.
template <typename Filter>
int TBaseCollection<Filter>::RemoveFromFilter(int32_t serviceId, const FilterPtr&) {
    Component::Get().Log(kLogTrace, "TBaseCollection::RemoveFromFilter -- start");
    CollectionLock lock(lock_);
    const std::unique_lock guard(filtersGuard_);
    filters_.erase(serviceId);
    Component::Get().Log(kLogTrace, "TBaseCollection::RemoveFromFilter -- End");
    return 0;
}

// The template's bodies are in this source file, so other files can link only to the instantiation
// made here. Another filter type needs a line of its own.
template class TBaseCollection<WatchFilter>;

MarketInfoCollection& MarketInfoCollection::Get() {
    static MarketInfoCollection collection;
    return collection;
}

// Takes ownership and returns null when the record was added. When the key is taken, the new
// record is handed back and the stored one stays as it was, so a result other than null means a
// duplicate.
std::unique_ptr<InstrumentRecord> MarketInfoCollection::AddClient(
    std::unique_ptr<InstrumentRecord> record) {
    record->UniqueNumber = LeadingNumber(record->UniqueSymbol.view());
    CollectionLock lock(lock_);
    // The index maps a key to a position in records_, here the one that the push below will fill.
    // Both steps must stay under one lock, and single records must not be removed from the vector,
    // or later positions would point at the wrong record.
    if (!index_.Insert(record->CollectionKey.view(), static_cast<uint32_t>(records_.size()))) {
        return record;
    }
    records_.push_back(std::move(record));
    orderedDirty_ = true;
    return nullptr;
}

// Takes no lock itself; the methods here call it with the lock held. The pointer stays valid when
// records_ grows, since the vector holds owners and not the records themselves. An unknown key
// gives null.
InstrumentRecord* MarketInfoCollection::FindInstrumentByKey(std::string_view key) const {
    key = TrimTrailingSpaces(key);
    const uint32_t* at = index_.Find(key);
    return at == nullptr ? nullptr : records_[*at].get();
}

// Joins code and symbol to the collection key: code "5" and symbol "11" look up "5-11". Without a
// code the symbol alone is the key.
InstrumentRecord* MarketInfoCollection::FindInstrumentByCode(std::string_view code,
                                                             std::string_view unique) const {
    if (code.empty()) {
        return FindInstrumentByKey(unique);
    }
    char key[96];
    // With at most 40 characters of code, the subtraction for the symbol cannot go below 55. The
    // joined key thus never passes the 96 bytes, and longer texts are cut.
    const size_t n = std::min(code.size(), size_t{40});
    const size_t m = std::min(unique.size(), sizeof key - n - 1);
    std::memcpy(key, code.data(), n);
    key[n] = '-';
    std::memcpy(key + n + 1, unique.data(), m);
    return FindInstrumentByKey({key, n + 1 + m});
}

// The cast is needed because this method is const and taking the lock changes the lock object.
size_t MarketInfoCollection::InstrumentCount() const {
    CollectionLock lock(const_cast<SyncObject&>(lock_));
    return records_.size();
}

// The argument is the number of records still to come, not the total. Only capacity changes.
void MarketInfoCollection::Reserve(size_t more) {
    CollectionLock lock(lock_);
    records_.reserve(records_.size() + more);
    index_.Reserve(index_.size() + more);
}

// Adds an expiry to an index record. With mark 0 a missing record is created first; with another
// mark an unknown key is ignored.
void MarketInfoCollection::AddIndexExpiry(std::string_view key, int32_t exchange,
                                          std::string_view expiryDate, int32_t expiryDay,
                                          int mark) {
    CollectionLock lock(lock_);
    InstrumentRecord* record = FindInstrumentByKey(key);
    if (record == nullptr) {
        if (mark != 0) {
            return;
        }
        auto created = std::make_unique<InstrumentRecord>();
        // "IDF" together with product 5 is what SetIndexValue and FirstExpiryOfUnderlying test
        // for, so a record created here is found by both.
        created->ProductCode.Set("IDF");
        created->DerivMark.Set("D");
        created->InstrumentClass = 4;
        created->CollectionKey.Set(key);
        created->Exchange = exchange;
        created->ProductIndex = 5;
        // The plain pointer is taken before the move and stays good, because AddClient stores this
        // same object. If AddClient hands the record back, it is destroyed at once, hence the
        // return without touching it.
        record = created.get();
        if (AddClient(std::move(created)) != nullptr) {
            return;
        }
    }
    record->DerivMark.Set("D");
    if (record->ExpiryList == nullptr) {
        record->ExpiryList = std::make_unique<std::map<std::string, std::string>>();
    }
    // A date that is already listed keeps its first day. The map is sorted by the date text, and
    // FirstExpiryOfUnderlying takes its first entry.
    record->ExpiryList->try_emplace(std::string(expiryDate), std::to_string(expiryDay));
}

// Stores a new index value as the last trade price. False means that the key is unknown or that
// its record is no index of this exchange. No window is notified from here.
bool MarketInfoCollection::SetIndexValue(std::string_view name, int32_t exchange, int32_t value) {
    CollectionLock lock(lock_);
    InstrumentRecord* record = FindInstrumentByKey(name);
    if (record == nullptr || record->ProductCode.view() != "IDF" || record->ProductIndex != 5 ||
        record->Exchange != exchange) {
        return false;
    }
    record->LastTradePrice = value;
    return true;
}

// Builds the list sorted by key only when records were added since the last call. Callers must
// hold the collection lock while they use the reference, as a later call may refill the same
// vector. The order is that of text, so "10-1" comes before "5-1".
const std::vector<InstrumentRecord*>& MarketInfoCollection::Ordered() const {
    if (orderedDirty_ || ordered_.size() != records_.size()) {
        ordered_.clear();
        ordered_.reserve(records_.size());
        for (const auto& r : records_) {
            ordered_.push_back(r.get());
        }
        std::sort(ordered_.begin(), ordered_.end(), [](const auto* a, const auto* b) {
            return a->CollectionKey.view() < b->CollectionKey.view();
        });
        orderedDirty_ = false;
    }
    return ordered_;
}

// ---- the live update ----

namespace {

// Side 0 is the offer, any other value the bid. The full depth is zeroed but stays allocated, and
// OfferLevels and BidLevels are left to the caller.
void ClearDepthSide(InstrumentRecord& r, int side) {
    if (side == 0) {
        r.OfferPrice = {};
        r.OfferQty = {};
        r.OfferOrders = {};
        r.FullOfferLevels = 0;
        if (r.Depth != nullptr) {
            r.Depth->offerPrice = {};
            r.Depth->offerQty = {};
            r.Depth->offerOrders = {};
        }
    } else {
        r.BidPrice = {};
        r.BidQty = {};
        r.BidOrders = {};
        r.FullBidLevels = 0;
        if (r.Depth != nullptr) {
            r.Depth->bidPrice = {};
            r.Depth->bidQty = {};
            r.Depth->bidOrders = {};
        }
    }
}

void ClearIpoLevels(InstrumentRecord& r) {
    if (r.Ipo != nullptr) {
        *r.Ipo = IpoPositions{};
    }
}

// Copies `count` levels of one side of the price record into the instrument.
void CopySide(InstrumentRecord& r, const pelk::records::DepthLevelSlot* slots, int32_t count,
              bool bid) {
    // The count must lie between 0 and 100, which UpdMktinfoColl ensures by clamping. With 8
    // levels, all 8 go to the full depth and the first 5 also to the best prices.
    const auto n = static_cast<size_t>(count);
    // The full depth is created at the first record with more than 5 levels and then kept, so
    // later short records are written there too.
    if (n > 5 && r.Depth == nullptr) {
        r.Depth = std::make_unique<FullDepth>();
    }
    auto& bestPrice = bid ? r.BidPrice : r.OfferPrice;
    auto& bestQty = bid ? r.BidQty : r.OfferQty;
    auto& bestOrders = bid ? r.BidOrders : r.OfferOrders;
    // The caller must set BidLevels or OfferLevels before the call. Were the value still 0, only
    // the first level would reach the best prices.
    const int16_t levels = bid ? r.BidLevels : r.OfferLevels;
    for (size_t i = 0; i < n; ++i) {
        const pelk::records::DepthLevelSlot& level = slots[i];
        if (r.Depth != nullptr) {
            (bid ? r.Depth->bidPrice : r.Depth->offerPrice)[i] = level.Price;
            (bid ? r.Depth->bidQty : r.Depth->offerQty)[i] = level.Quantity;
            (bid ? r.Depth->bidOrders : r.Depth->offerOrders)[i] = level.Orders;
        }
        if (i < 5 && (i == 0 || static_cast<int>(i) < levels)) {
            bestPrice[i] = level.Price;
            bestQty[i] = level.Quantity;
            bestOrders[i] = level.Orders;
        }
    }
    (bid ? r.FullBidLevels : r.FullOfferLevels) = count;
}

}  // namespace

// Applies one price record from the feed. The caller's record is changed as well: its token loses
// trailing blanks and a product of 0 may be replaced. The result is 0 also for an unknown
// instrument, which is skipped without a notice.
int MarketInfoCollection::UpdMktinfoColl(pelk::records::StockInfoRec& rec) {
    Component& component = Component::Get();
    // The token, trailing blanks removed in the caller's record too.
    char* tokenField = rec.Symbol;
    // The length is bounded by the field, as a token that fills it completely has no closing zero.
    size_t tokenLength = ::strnlen(tokenField, sizeof rec.Symbol);
    while (tokenLength > 0 && tokenField[tokenLength - 1] == ' ') {
        tokenField[--tokenLength] = '\0';
    }
    const std::string_view token(tokenField, tokenLength);
    component.Logf(kLogRecord,
                   "UpdateMKTInfoCollection [symbol --> (%.*s)] produc(%ld) tradefragment[%ld] "
                   "LTP[%ld]",
                   static_cast<int>(token.size()), token.data(), static_cast<long>(rec.Product),
                   static_cast<long>(rec.HasTrade), static_cast<long>(rec.TradePrice));

    // Finds the code that begins the key. Product 0 on exchange 3 uses "0" and keeps product 0. On
    // other exchanges it uses "9", and the matching product is written back to the record, where
    // QueueChartTick reads it for the chart prefix.
    int32_t product = rec.Product;
    std::string_view code;
    if (product != 0) {
        code = pelk::common::ProductToCode(product);
    } else if (rec.Exchange == 3) {
        code = "0";
    } else {
        code = "9";
        product = pelk::common::ProductFromCode("9");
        rec.Product = product;
    }

    {
        CollectionLock lock(lock_);
        InstrumentRecord* found = FindInstrumentByCode(code, token);
        if (found == nullptr) {
            return 0;
        }
        InstrumentRecord& r = *found;
        // The level counts describe this record alone, so they start from 0 each time. Prices
        // stored earlier stay until a side is cleared below.
        r.OfferLevels = 0;
        r.BidLevels = 0;
        r.ProductIndex = product;
        const int32_t seq = rec.SequenceNo;
        r.CurrentSeq = seq;
        // These two marks are reset for each record. The other Updated marks are set below but not
        // cleared in this method.
        r.TradeUpdated = 0;
        r.TickerFlag = 0;

        // A number below 1 restarts the count, and the next valid one becomes the new base without
        // any loss. After that, gaps are added up: from 10 to 14 gives 14 - 10 - 1 = 3 lost ticks.
        // Both numbers are at least 1 in that branch, so the subtraction cannot overflow.
        if (seq < 1) {
            r.LastSeq = 0;
            r.CurrentSeq = 0;
        } else if (r.LastSeq == 0) {
            r.LastSeq = seq;
            r.CurrentSeq = seq;
        } else {
            r.CurrentSeq = seq;
            // A feed that runs long, or numbers that jump about, stop the count at its ends.
            r.LostTicks = pelk::common::HeldSum(r.LostTicks, seq - r.LastSeq - 1);
            r.LastSeq = seq;
        }
        r.LastUpdatedTime = std::max(0, rec.LastUpdatedTime);

        // Counts from the publisher bound the copies: at most 100 levels, 5 IPO positions.
        constexpr auto kLevels = static_cast<int32_t>(pelk::records::kStockInfoLevels);
        const int32_t bidCount = std::clamp(rec.BidLevelCount, 0, kLevels);
        const int32_t offerCount = std::clamp(rec.OfferLevelCount, 0, kLevels);
        const bool bidFragment = rec.HasBid != 0;
        const bool ipoFragment = rec.HasIpoBid != 0;
        const bool offerFragment = rec.HasOffer != 0;
        const bool tradeFragment = rec.HasTrade != 0;
        // These hold the best prices from before the update and must be read before ClearDepthSide
        // zeroes them. They decide further down whether an alert is due.
        int32_t previousOffer = 0;
        int32_t previousBid = 0;
        int32_t previousTrade = 0;

        // The bid mark with no levels means that the side is empty now, so it is cleared. Without
        // the mark and without levels the stored bids stay.
        if (bidFragment && bidCount == 0) {
            ClearDepthSide(r, 1);
            r.BidUpdated = 1;
        }
        // The level count alone is enough to take the offers. The offer mark matters only for the
        // alert below.
        if (offerCount > 0) {
            r.OfferLevels = static_cast<int16_t>(offerCount);
            previousOffer = r.OfferPrice[0];
            ClearDepthSide(r, 0);
            CopySide(r, rec.Offer, offerCount, false);
            r.OfferUpdated = 1;
            component.Logf(kLogRecord, "Inside Update MKT Info  %ld , %ld , %d ",
                           static_cast<long>(r.OfferPrice[0]), static_cast<long>(r.OfferQty[0]),
                           static_cast<int>(r.OfferOrders[0]));
        }
        if (ipoFragment && bidCount == 0) {
            ClearDepthSide(r, 1);
            r.IpoUpdated = 1;
        }
        if (ipoFragment && bidCount > 0) {
            // The count may be as high as 100, while the record has only kStockInfoIpoLevels
            // positions. Without the smaller bound the loop would read past IpoBid.
            const int32_t positions =
                std::min(bidCount, static_cast<int32_t>(pelk::records::kStockInfoIpoLevels));
            r.OfferLevels = static_cast<int16_t>(bidCount);
            previousOffer = r.OfferPrice[0];
            // Old positions go first, so a shorter list leaves none of the previous ones behind.
            ClearIpoLevels(r);
            if (r.Ipo == nullptr) {
                r.Ipo = std::make_unique<IpoPositions>();
            }
            for (int32_t i = 0; i < positions; ++i) {
                if (i == 0 || i < r.OfferLevels) {
                    const auto at = static_cast<size_t>(i);
                    const pelk::records::IpoLevelSlot& p = rec.IpoBid[at];
                    r.Ipo->price[at] = p.Price;
                    r.Ipo->qty[at] = p.Quantity;
                    r.Ipo->bids[at] = p.BidCount;
                }
            }
            r.IpoUpdated = 1;
        }
        if (offerFragment && offerCount == 0) {
            ClearDepthSide(r, 0);
            r.OfferUpdated = 1;
        }
        if (bidCount > 0) {
            r.BidLevels = static_cast<int16_t>(bidCount);
            previousBid = r.BidPrice[0];
            ClearDepthSide(r, 1);
            CopySide(r, rec.Bid, bidCount, true);
            r.BidUpdated = 1;
            component.Logf(kLogRecord, "Inside Update MKT Info 2 %ld , %ld , %d ",
                           static_cast<long>(r.BidPrice[0]), static_cast<long>(r.BidQty[0]),
                           static_cast<int>(r.BidOrders[0]));
        }
        if (rec.HasTicker != 0) {
            r.TickerQty = rec.TickerQty;
            r.TickerPrice = rec.TickerPrice;
            r.TickerTime = rec.TickerTime;
            r.TickerNetChange = rec.TickerNetChange;
            r.TickerDirection = rec.TickerDirection;
            r.TickerFlag = 1;
            component.Logf(kLogRecord,
                           "UpdMktinfoColl - tickerfragement enabled -->> Symbol : %.*s , "
                           "TradeFragment :[%ld]  Qty[%ld]",
                           static_cast<int>(token.size()), token.data(),
                           static_cast<long>(r.TickerFlag), static_cast<long>(r.TickerQty));
            r.WatcherCount = 1;
        }
        if (tradeFragment) {
            // The previous trade price is read only while the ticker is active. Otherwise it stays
            // 0, and each trade at a price other than 0 counts as a change below.
            if (component.tickerActive.load(std::memory_order_relaxed)) {
                previousTrade = r.LastTradePrice;
                component.Logf(kLogRecord,
                               "UpdMktinfoColl - tickerflag -->> Symbol : %.*s , TradeFragment : "
                               "%ld ",
                               static_cast<int>(token.size()), token.data(),
                               static_cast<long>(rec.HasTrade));
                const int32_t change = rec.NetChangeValue;
                // The direction comes from the sign of the net change, not from the previous
                // trade: 1 for up, 2 for down, 0 for none.
                r.TickDirection = change < 0 ? 2 : (change > 0 ? 1 : 0);
            }
            r.LastTradeQty = rec.TradeQty;
            r.LastTradePrice = rec.TradePrice;
            r.LastTradeTime = rec.TradeTime;
            r.NetChange = rec.NetChangeValue;
            r.NetChangePct = rec.NetChangePct;
            component.Logf(kLogRecord, "UpdMktinfoColl Trade Time : %ld",
                           static_cast<long>(r.LastTradeTime));
            r.TradeUpdated = 1;
        }
        // From here on each mark guards its own group of fields. A mark of 0 leaves the stored
        // values alone, so a record that carries only part of the data does not wipe the rest.
        if (rec.HasVolume != 0) {
            r.TotalTradedQty = rec.TotalTradedQty;
            r.TotalBuyQty = rec.TotalBuyQty;
            r.TotalSellQty = rec.TotalSellQty;
            r.VolumeUpdated = 1;
        }
        if (rec.HasOpenPrice != 0) {
            r.OpenPrice = rec.OpenPrice;
            r.OpenUpdated = 1;
        }
        if (rec.HasClosePrice != 0) {
            r.ClosePrice = rec.ClosePrice;
            r.PrevClosePrice = rec.PrevClosePrice;
            r.CloseUpdated = 1;
        }
        if (rec.HasHighPrice != 0) {
            r.HighPrice = rec.HighPrice;
            r.HighUpdated = 1;
        }
        if (rec.HasLowPrice != 0) {
            r.LowPrice = rec.LowPrice;
            r.LowUpdated = 1;
        }
        if (rec.HasVwap != 0) {
            r.AvgPrice = rec.Vwap;
            r.AvgUpdated = 1;
        }
        if (rec.HasOpenInterest != 0) {
            r.OpenInterest = rec.OpenInterest;
            r.HighOI = rec.HighOpenInterest;
            r.LowOI = rec.LowOpenInterest;
            r.OIUpdated = 1;
        }
        if (rec.Has52WeekRange != 0) {
            r.High52 = rec.High52Week;
            r.Low52 = rec.Low52Week;
            r.Week52Updated = 1;
        }
        if (rec.HasCircuitFilter != 0) {
            r.Circuit = {rec.LowerCircuit, rec.UpperCircuit};
            r.CircuitUpdated = 1;
        }
        if (rec.HasEverOpenInterest != 0) {
            r.EverOIHigh = rec.EverOpenInterestHigh;
            r.EverOILow = rec.EverOpenInterestLow;
            r.EverOIUpdated = 1;
        }
        if (rec.HasDayTrade != 0) {
            r.TotalTrades = rec.TotalTrades;
            r.TotalTradedValue = rec.TotalTradedValue;
            r.DayTradeUpdated = 1;
        }
        if (rec.HasForeignTrade != 0) {
            r.ForeignBuy = rec.ForeignBuy;
            r.ForeignSell = rec.ForeignSell;
            r.ForeignUpdated = 1;
        }
        if (rec.HasSellVwap != 0) {
            r.SellAvgPrice = rec.SellVwap;
            component.Logf(kLogRecord, "SellVWAP Fragment is ON in ScripMaster [%ld]",
                           static_cast<long>(r.SellAvgPrice));
            r.SellAvgUpdated = 1;
        }
        if (rec.HasBuyVwap != 0) {
            r.BuyAvgPrice = rec.BuyVwap;
            component.Logf(kLogRecord, "BuyVWAP Fragment is ON in ScripMaster [%ld]",
                           static_cast<long>(r.BuyAvgPrice));
            r.BuyAvgUpdated = 1;
        }

        // Alerts and chart ticks need a watcher, while the window update further down also runs
        // for LiveWindows. The ticker window and option chains raise only that second count in
        // AddToFilter.
        if (r.WatcherCount > 0) {
            const int32_t tradePrice = rec.TradePrice;
            // Set under the outbox lock and acted on after it, so that formatting the chart line
            // does not keep outbox_ locked.
            bool chartTick = false;
            {
                std::lock_guard outbox(outboxMutex_);
                auto alert = [&](Delivery::Kind kind, int32_t changeKind, int32_t price) {
                    Delivery& d = outbox_.emplace_back();
                    d.kind = kind;
                    d.a = changeKind;
                    d.b = price;
                    CopyBounded(d.text, sizeof d.text, token);
                };
                // A changed trade price is queued twice, as an alert and as a plain change, and
                // DrainOutbox publishes the two under different names. Kind 2 is the trade, 1 the
                // offer and 0 the bid; the last two are sent as alerts only.
                if (tradeFragment && previousTrade != tradePrice) {
                    component.Logf(kLogRecord, "Inside LTP StockCollection gSymbol[%.*s]",
                                   static_cast<int>(token.size()), token.data());
                    alert(Delivery::Alert, 2, tradePrice);
                    alert(Delivery::Change, 2, tradePrice);
                    chartTick = rec.TradeTime > 0;
                }
                // Needs the offer mark, at least one level and a new best price. A best offer
                // going from 100 to 100 queues nothing, even if deeper levels changed.
                if (offerFragment && offerCount > 0 && previousOffer != r.OfferPrice[0]) {
                    component.Log(kLogRecord, "Inside Offer StockCollection");
                    alert(Delivery::Alert, 1, rec.Offer[0].Price);
                }
                if (bidFragment && bidCount > 0 && previousBid != r.BidPrice[0]) {
                    component.Log(kLogRecord, "Inside BId StockCollection");
                    alert(Delivery::Alert, 0, rec.Bid[0].Price);
                }
            }
            if (chartTick) {
                QueueChartTick(rec, r, token);
            }
        }
        // Runs after the outbox lock is released, since Notify takes that lock itself.
        if (r.WatcherCount > 0 || r.LiveWindows > 0) {
            UpdateUI(r);
        }
    }
    // Stands outside the scope of the collection lock on purpose: inside it, the depth would be
    // above 0 and nothing would be sent.
    DrainOutbox();
    return 0;
}

// Queues one chart line with columns of 12, 19, 19 and 19 characters and a line end, 70 characters
// in all. The collection lock is held by the caller, and graphLock_ is taken inside it.
void MarketInfoCollection::QueueChartTick(const pelk::records::StockInfoRec& rec,
                                          const InstrumentRecord& record, std::string_view token) {
    std::string time = std::to_string(rec.TradeTime);
    // Brings the time to six digits: 93015250 becomes 093015250 and then 093015, while 101530250
    // becomes 101530. Without the added zero, the first would be cut to 930152. Other lengths go
    // through unchanged.
    if (time.size() == 8) {
        time = "0" + time;
        time.resize(6);
    } else if (time.size() == 9 || time.size() == 10) {
        time.resize(6);
    }
    // Products outside this list leave the prefix empty. The tick is still queued, with a blank
    // first column.
    const int32_t product = rec.Product;
    std::string prefix;
    if (product == 0 || product == 1 || product == 2 || product == 5 || product == 7 ||
        product == 8 || product == 9) {
        prefix = std::to_string(product) + "-" + std::string(token);
    }
    // The quantity column carries the total traded so far, not that of this trade. A negative
    // total drops the tick.
    const int32_t quantity = rec.TotalTradedQty;
    if (quantity < 0) {
        return;
    }
    GraphTickRec tick;
    tick.line = PadRight(prefix, 12) + PadRight(time, 19) +
                PadRight(std::to_string(rec.TradePrice), 19) +
                PadRight(std::to_string(quantity), 19) + "\n";
    tick.prefix = prefix.substr(0, 15);
    // The tick holds the writer as well, and RemoveFromFilter keeps the record's writer while a
    // queued tick refers to it.
    tick.writer = record.ChartWriter;
    Component::Get().Logf(kLogRecord, "Graph data updated [%s] for symbol[%s]", tick.line.c_str(),
                          tick.prefix.c_str());
    ScopedLock graph(&graphLock_);
    graphTicks_.push_back(std::move(tick));
}

// Hands over the whole queue and leaves an empty one under a single lock, so the caller can write
// the ticks without holding up new ones.
std::deque<GraphTickRec> MarketInfoCollection::TakeGraphTicks() {
    ScopedLock graph(&graphLock_);
    return std::exchange(graphTicks_, {});
}

// ---- windows ----

void MarketInfoCollection::Notify(int32_t code, int32_t serviceId) {
    // Only queues the notice, so it may be called with the collection lock held. The public method
    // that leads here must call DrainOutbox once its lock is released.
    std::lock_guard outbox(outboxMutex_);
    Delivery& d = outbox_.emplace_back();
    d.kind = Delivery::NotifyWindow;
    d.a = code;
    d.b = serviceId;
}

// Sends the queued deliveries in order, one thread at a time. A thread that finds another one
// draining returns at once, as that one also takes what was added meanwhile.
void MarketInfoCollection::DrainOutbox() {
    if (t_lockDepth > 0) {
        return;  // the outermost holder drains when it lets go
    }
    {
        std::lock_guard outbox(outboxMutex_);
        if (draining_ || outbox_.empty()) {
            return;
        }
        draining_ = true;
    }
    Component& component = Component::Get();
    for (;;) {
        Delivery d;
        {
            std::lock_guard outbox(outboxMutex_);
            // The flag is cleared under the same lock that shows the queue empty. If the lock were
            // released in between, a delivery added then could be left behind, its own thread
            // having returned on seeing draining_ set.
            if (outbox_.empty()) {
                draining_ = false;
                return;
            }
            // The delivery is copied out and the lock released before it is sent. A receiver may
            // thus call back into the collection on this thread: what it queues is sent by this
            // same loop, not by a nested one.
            d = outbox_.front();
            outbox_.pop_front();
        }
        if (d.kind == Delivery::NotifyWindow) {
            component.PostNotify(d.a, d.b);
            continue;
        }
        pelk::records::PriceChangeRec change{};
        change.Kind = d.a;
        change.Price = d.b;
        // Copies the full size of Instrument, so the text in Delivery must be at least that large.
        std::memcpy(change.Instrument, d.text, sizeof change.Instrument);
        if (d.kind == Delivery::Alert) {
            component.Log(kLogRecord, "Inside AlertMsg in ScripMaster");
            component.Publish("PRCHNGA", &change, sizeof change);
        } else {
            component.Publish("PRCHNG", &change, sizeof change);
        }
    }
}

// Offers a changed record to the windows. The caller holds the collection lock, which keeps
// filters_ from changing during the loop, since its writers need that lock too.
void MarketInfoCollection::UpdateUI(InstrumentRecord& record) {
    for (auto& [serviceId, entry] : filters_) {
        WatchFilter& filter = *entry.filter;
        if (!filter.AcceptsForCode(record, filter.Code())) {
            continue;
        }
        // A window is notified only when Enqueue returns 1 or more.
        if (filter.Enqueue(record, *this, serviceId) >= 1) {
            Component::Get().Logf(kLogRecord,
                                  "Inside updateUI --> Posting Msg to serviceid [%ld], ",
                                  static_cast<long>(serviceId));
            Notify(filter.Code(), serviceId);
        }
    }
}

int MarketInfoCollection::AddToFilter(int32_t serviceId, intptr_t value, FilterPtr filter,
                                      RequestContext& context) {
    {
        CollectionLock lock(lock_);
        // ApplyFilter clears the mode, but the choice of the records to count below needs it, so
        // it is saved here and put back afterwards.
        const std::string mode = context.mode;
        TBaseCollection::AddToFilter(serviceId, value, filter, context);
        CountWindow(serviceId, filter.get());
        context.mode = mode;
        // The ticker window and option chains are left out of WatcherCount, so they cause no price
        // alerts or chart files. CountWindow has already counted them as live windows.
        if (serviceId != Component::Get().tickerWindowId.load() && context.mode != "OPTION") {
            std::vector<std::string> keys;
            if (context.mode == "SINGLE") {
                // A single request counts only the entry it added, because counting the whole
                // filter again would raise the other entries a second time.
                keys.push_back(context.singleEntry);
            } else {
                keys.assign(filter->Keys().begin(), filter->Keys().end());
            }
            for (const std::string& key : keys) {
                if (InstrumentRecord* record = FindInstrumentByKey(key)) {
                    ++record->WatcherCount;
                    // Tried again with each later watcher when no file could be opened before, for
                    // example because the folder was not set.
                    if (record->ChartWriter == nullptr) {
                        OpenChartWriter(*record, key);
                    }
                }
            }
        }
    }
    DrainOutbox();
    return 0;
}

// The chart file: statistics folder, process id, ".", the chart name, ".csv". The name comes
// from the key; a name with anything but letters, digits, "_" and "-" opens no file.
void MarketInfoCollection::OpenChartWriter(InstrumentRecord& record, std::string_view key) {
    const std::string folder = Component::Get().StatsFolder();
    if (folder.empty()) {
        return;
    }
    std::string name(key);
    const size_t dash = key.find('-');
    // Replaces the code at the start of the key by the chart's own prefix: "5-RELIANCE" becomes
    // "2-RELIANCE". A key without a dash or with an unlisted code keeps its text.
    if (dash != std::string_view::npos) {
        const int32_t code = LeadingNumber(key.substr(0, dash));
        const std::string symbol(key.substr(dash + 1));
        const char* prefix = code == 4    ? "1-"
                             : code == 5  ? "2-"
                             : code == 13 ? "5-"
                             : code == 14 ? "7-"
                             : code == 8  ? "8-"
                                          : nullptr;
        // The number must be written exactly as the code. "05-X" also reads as 5 but is not
        // converted, so it cannot end up with the chart name of "5-X".
        if (prefix != nullptr && key.substr(0, dash) == std::to_string(code)) {
            name = prefix + symbol;
        }
    }
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsChartNameChar)) {
        Component::Get().Logf(kLogInfo, "Chart file not opened for [%s]: name not allowed",
                              name.c_str());
        return;
    }
    // Only the low 16 bits of the process id go into the name: 70000 gives 4464.
    const uint32_t pid = static_cast<uint32_t>(Component::Get().processId.load()) & 0xFFFFu;
    const std::string path = folder + std::to_string(pid) + "." + name + ".csv";
    record.ChartWriter = std::make_shared<Persister>(platform::MapPath(path));
}

// Fills the window's queue with the present state of its records, so that it need not wait for the
// next price. Keys without a record are passed over. Called with the collection lock held.
int MarketInfoCollection::ApplyFilter(int32_t serviceId, intptr_t, WatchFilter& filter,
                                      RequestContext& context) {
    // Only the one entry is queued, so the lines that the window already shows are not sent again.
    if (context.mode == "SINGLE") {
        // The entry that the request added; the watch's first key when it names none.
        const std::string key =
            !context.singleEntry.empty()
                ? context.singleEntry
                : (filter.Keys().empty() ? std::string() : *filter.Keys().begin());
        context.mode.clear();
        if (InstrumentRecord* record = FindInstrumentByKey(key)) {
            if (filter.Enqueue(*record, *this, serviceId) == 1) {
                Notify(filter.Code(), serviceId);
            }
        }
        return 0;
    }
    // The loop runs over a copy of the keys, so it does not depend on the filter's own set while
    // Enqueue works on the filter.
    const std::vector<std::string> keys(filter.Keys().begin(), filter.Keys().end());
    for (const std::string& key : keys) {
        context.mode.clear();
        if (InstrumentRecord* record = FindInstrumentByKey(key)) {
            if (filter.Enqueue(*record, *this, serviceId) >= 1) {
                Notify(filter.Code(), serviceId);
            }
        }
    }
    return 0;
}

// Lowers the watcher count for each key of the filter, then removes the window. With a null filter
// the watcher counts and chart writers stay as they are.
int MarketInfoCollection::RemoveFromFilter(int32_t serviceId, const FilterPtr& filter) {
    {
        CollectionLock lock(lock_);
        if (filter != nullptr) {
            for (const std::string& key : filter->Keys()) {
                InstrumentRecord* record = FindInstrumentByKey(key);
                if (record == nullptr || --record->WatcherCount > 0) {
                    continue;
                }
                ScopedLock graph(&graphLock_);
                // A writer that queued ticks still refer to is kept on the record even though the
                // last watcher has gone. The check and the reset share graphLock_, so the queue
                // cannot change between them.
                const bool ticking =
                    std::any_of(graphTicks_.begin(), graphTicks_.end(), [&](const GraphTickRec& t) {
                        return t.writer != nullptr && t.writer == record->ChartWriter;
                    });
                if (!ticking) {
                    record->ChartWriter.reset();
                }
            }
        }
        TBaseCollection::RemoveFromFilter(serviceId, filter);
        CountWindow(serviceId, nullptr);
    }
    DrainOutbox();
    return 0;
}

// Removes the window and its live counts but, unlike RemoveFromFilter, leaves watcher counts and
// chart writers alone. It queues nothing, so it needs no drain.
void MarketInfoCollection::ForgetWindow(int32_t serviceId) {
    CollectionLock lock(lock_);
    TBaseCollection::RemoveFromFilter(serviceId, nullptr);
    CountWindow(serviceId, nullptr);
}

int MarketInfoCollection::ClearWindows() {
    CollectionLock lock(lock_);
    {
        const std::unique_lock guard(filtersGuard_);
        filters_.clear();
    }
    // The live counts are taken back from the remembered lists, which must happen before counted_
    // is emptied. Watcher counts are not touched.
    for (auto& [serviceId, records] : counted_) {
        for (InstrumentRecord* record : records) {
            --record->LiveWindows;
        }
    }
    counted_.clear();
    return 0;
}

// Counts a window afresh: what it added before is taken back, then the present keys are counted.
// Repeated calls for a growing filter therefore never count a record twice for the same key. A
// null filter only takes back.
void MarketInfoCollection::CountWindow(int32_t serviceId, const WatchFilter* filter) {
    auto& records = counted_[serviceId];
    // The remembered pointers are used and not the filter's keys, since those may have changed
    // since the last count.
    for (InstrumentRecord* record : records) {
        --record->LiveWindows;
    }
    records.clear();
    if (filter != nullptr) {
        for (const std::string& key : filter->Keys()) {
            // A key without a record is not counted now, nor when its record is added later, until
            // the window is counted again.
            if (InstrumentRecord* record = FindInstrumentByKey(key)) {
                ++record->LiveWindows;
                records.push_back(record);
            }
        }
    }
    if (records.empty()) {
        counted_.erase(serviceId);
    }
}

// Hands a window its next queued record. Only filtersGuard_ is taken, and shared, so a pull does
// not wait for a price update that holds the collection lock.
void MarketInfoCollection::getNextMsgToUI(int32_t serviceId, int32_t* status, void* callerRecord) {
    FilterPtr filter;
    {
        const std::shared_lock guard(filtersGuard_);
        const auto it = filters_.find(serviceId);
        if (it != filters_.end()) {
            filter = it->second.filter;
        }
    }
    if (filter == nullptr) {
        *status = -1;
        return;
    }
    Component& component = Component::Get();
    component.Logf(kLogRecord, "getNextMsgToUI ticker serviceid %ld, pram service id %ld",
                   static_cast<long>(component.tickerWindowId.load()),
                   static_cast<long>(serviceId));
    component.Log(kLogRecord, "Scripmaster - getNextMsgToUI");
    // With three records queued and none added, successive calls set the status to 2, 1, 0 and
    // then -1. A status of 0 thus still comes with a record.
    size_t left = 0;
    *status = filter->PopInto(callerRecord, &left) ? static_cast<int32_t>(left) : -1;
    if (serviceId == component.tickerWindowId.load()) {
        component.Logf(kLogRecord, "VC-CNT = %ld", static_cast<long>(*status));
    }
}

// Lists the instruments with lost ticks in key order. Negative counts, which repeated or falling
// sequence numbers can cause, are skipped like zero.
void MarketInfoCollection::GetTickLossReport(int32_t* status, char* text, size_t capacity) {
    std::string report;
    bool cut = false;
    {
        CollectionLock lock(lock_);
        for (const InstrumentRecord* r : Ordered()) {
            if (r->LostTicks <= 0) {
                continue;
            }
            const std::string entry = Format("%s|%d|%d|%d|", r->UniqueSymbol.c_str(), r->Exchange,
                                             r->ProductIndex, r->LostTicks);
            // The 1 added keeps room for the closing ";" and the 1 taken off for the final zero.
            // An entry goes in whole or not at all, and the first that does not fit ends the
            // report.
            if (report.size() + entry.size() + 1 > kTickLossCapacity - 1) {
                cut = true;
                break;
            }
            report += entry;
            Component::Get().Log(kLogInfo, "Inside tick loss function------->");
        }
    }
    if (cut) {
        Component::Get().Log(kLogInfo, "Tick loss report cut at 1024 characters");
    }
    *status = -1;
    // One ";" closes the whole report, so a report without losses is just ";". An entry looks like
    // "101|0|2|3|" for three lost ticks.
    report += ';';
    CopyBounded(text, capacity, report);
}

// Gives the month text of the first listed expiry, for a share or an index. The first matching
// record decides: if it has no expiries, the result is empty and the search ends.
std::string MarketInfoCollection::FirstExpiryOfUnderlying(std::string_view name) {
    CollectionLock lock(lock_);
    for (const InstrumentRecord* r : Ordered()) {
        const bool equity = r->ProductCode.view() != "IDF" && r->Symbol.view() == name &&
                            r->ProductIndex == 2 && r->Exchange == 0 && r->Series.view() == "EQ";
        const bool index = r->ProductCode.view() == "IDF" && r->CollectionKey.view() == name &&
                           r->ProductIndex == 5 && r->Exchange == 0;
        if (equity || index) {
            if (r->ExpiryList != nullptr && !r->ExpiryList->empty()) {
                return ExpiryMonthText(r->ExpiryList->begin()->first);
            }
            return {};
        }
    }
    return {};
}

// Collects the keys of one month's contracts, followed by the underlying share if there is one.
// With chooseExpiry the caller's expiry is replaced by the first listed one, but only when one is
// found, and the month used is returned through it.
std::vector<std::string> MarketInfoCollection::ListOptionContracts(std::string_view name,
                                                                   bool chooseExpiry,
                                                                   std::string& expiry) {
    if (chooseExpiry) {
        const std::string first = FirstExpiryOfUnderlying(name);
        if (!first.empty()) {
            expiry = first;
        }
    }
    expiry.resize(std::min<size_t>(expiry.size(), 9));
    std::vector<std::string> keys;
    CollectionLock lock(lock_);
    const auto& ordered = Ordered();
    // A calendar spread of the month is no contract of its chain: taken for the month's
    // future, it would put the difference of its legs on the future's line.
    const auto ofMonth = [&](const InstrumentRecord& r) {
        return r.Symbol.view() == name && r.ProductIndex != 2 && r.ExpiryMonth.view() == expiry &&
               r.ContractName.view().find("SPD") == std::string_view::npos;
    };
    // The chain's rows are its strikes: a month with weekly expiries gives it the nearest
    // one only, or two contracts of one strike would share a row and mix their prices.
    std::optional<std::string_view> nearest;
    // The first pass finds the smallest expiry date of the month, the second collects its
    // contracts. The view points into a record, so the collection lock must be held through both
    // passes.
    for (const InstrumentRecord* r : ordered) {
        if (ofMonth(*r) && (!nearest || r->ExpiryDate.view() < *nearest)) {
            nearest = r->ExpiryDate.view();
        }
    }
    for (const InstrumentRecord* r : ordered) {
        if (ofMonth(*r) && r->ExpiryDate.view() == nearest) {
            // A full list is returned at once and then lacks the underlying share.
            if (keys.size() == kMaxEntries) {
                Component::Get().Logf(kLogInfo, "Option chain of %.*s cut at %zu contracts",
                                      static_cast<int>(name.size()), name.data(), kMaxEntries);
                return keys;
            }
            keys.emplace_back(r->CollectionKey.view());
        }
    }
    // Only the first matching share is added. An index has no such record, so its list holds
    // contracts alone.
    for (const InstrumentRecord* r : ordered) {
        if (r->Symbol.view() == name && r->ProductIndex == 2 && r->Exchange == 0 &&
            r->Series.view() == "EQ") {
            if (keys.size() < kMaxEntries) {
                keys.emplace_back(r->CollectionKey.view());
            }
            break;
        }
    }
    return keys;
}

// Pointers to records given out earlier are invalid after this. counted_ and ordered_ hold such
// pointers, so they must be emptied together with records_.
void MarketInfoCollection::ClearForTests() {
    CollectionLock lock(lock_);
    {
        const std::unique_lock guard(filtersGuard_);
        filters_.clear();
    }
    counted_.clear();
    records_.clear();
    index_.Clear();
    ordered_.clear();
    ScopedLock graph(&graphLock_);
    graphTicks_.clear();
}

}  // namespace scripmaster
