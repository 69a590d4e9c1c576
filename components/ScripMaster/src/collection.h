#pragma once
// The market-information collection: every instrument of the masters with its live market
// information, the market windows registered on it, and the live update from price records.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "instrument.h"
#include "pelk/records/instruments.h"
#include "sync.h"
#include "text_index.h"
#include "watch_filter.h"

namespace scripmaster {

// What one request is doing; each request has its own, so concurrent requests on the
// snapshot threads never share it.
struct RequestContext {
    std::string mode;         // "MULTIPLE", "SINGLE", "REMOVE", "GETTICK", "OPTION" or empty
    std::string singleEntry;  // the converted entry of a single-instrument request
};

// The filter map of one collection under its lock: one filter per window service id.
template <typename Filter>
class TBaseCollection {
public:
    using FilterPtr = std::shared_ptr<Filter>;
    virtual ~TBaseCollection() = default;

    // Registers (or re-registers) a window, then hands it its clients through ApplyFilter.
    // A registered window keeps its first value and takes the new filter.
    virtual int AddToFilter(int32_t serviceId, intptr_t value, FilterPtr filter,
                            RequestContext& context);
    FilterPtr GetFilter(int32_t serviceId);
    // Forgets the window; the filter goes with its last reference.
    virtual int RemoveFromFilter(int32_t serviceId, const FilterPtr& filter);
    virtual int ApplyFilter(int32_t serviceId, intptr_t value, Filter& filter,
                            RequestContext& context) = 0;

    SyncObject& Lock() { return lock_; }

protected:
    struct Entry {
        intptr_t value;
        FilterPtr filter;
    };
    std::map<int32_t, Entry> filters_;
    SyncObject lock_;
    // Held, with the collection lock, by every change of filters_: a window pulling its records
    // reads its filter under this alone, instead of waiting for the price being applied.
    std::shared_mutex filtersGuard_;
};

class Persister;

struct GraphTickRec {
    std::string line;    // 70 characters: prefix, time, price, quantity, LF
    std::string prefix;  // "<product index>-<token>"
    std::shared_ptr<Persister> writer;
};

class MarketInfoCollection : public TBaseCollection<WatchFilter> {
public:
    static MarketInfoCollection& Get();

    // Takes the record unless its key is already there; then the record is handed back.
    std::unique_ptr<InstrumentRecord> AddClient(std::unique_ptr<InstrumentRecord> record);
    InstrumentRecord* FindInstrumentByCode(std::string_view code, std::string_view unique) const;
    InstrumentRecord* FindInstrumentByKey(std::string_view key) const;
    void AddIndexExpiry(std::string_view key, int32_t exchange, std::string_view expiryDate,
                        int32_t expiryDay, int mark);
    // The broadcast value of an index (1/10000) on its underlying record, for the option chain's
    // index line; false when no index underlying is kept under the name.
    bool SetIndexValue(std::string_view name, int32_t exchange, int32_t value);
    size_t InstrumentCount() const;
    // Room for this many more instruments (a load sizes the table once per file).
    void Reserve(size_t more);

    // One price record; the token and the product of the caller's record may be changed.
    int UpdMktinfoColl(pelk::records::StockInfoRec& price);

    int AddToFilter(int32_t serviceId, intptr_t value, FilterPtr filter,
                    RequestContext& context) override;
    int ApplyFilter(int32_t serviceId, intptr_t value, WatchFilter& filter,
                    RequestContext& context) override;
    int RemoveFromFilter(int32_t serviceId, const FilterPtr& filter) override;
    void ForgetWindow(int32_t serviceId);
    int ClearWindows();
    // Fills the caller's record with the window's next record; status -1 when none.
    void getNextMsgToUI(int32_t serviceId, int32_t* status, void* callerRecord);

    void GetTickLossReport(int32_t* status, char* text, size_t capacity);
    // Keys of an underlying's chain for one expiry, and the expiry chosen.
    std::vector<std::string> ListOptionContracts(std::string_view name, bool chooseExpiry,
                                                 std::string& expiry);
    std::string FirstExpiryOfUnderlying(std::string_view name);

    // The graph timer: every queued chart tick, oldest first, taken out of the list.
    std::deque<GraphTickRec> TakeGraphTicks();

    // Drops every instrument and window (tests start clean).
    void ClearForTests();

private:
    // Queues the record for every window that takes it; the caller holds the collection lock.
    void UpdateUI(InstrumentRecord& record);
    void Notify(int32_t code, int32_t serviceId);
    void QueueChartTick(const pelk::records::StockInfoRec& price, const InstrumentRecord& record,
                        std::string_view token);
    void OpenChartWriter(InstrumentRecord& record, std::string_view key);
    const std::vector<InstrumentRecord*>& Ordered() const;
    void DrainOutbox();
    // Counts the windows that name each instrument, so that every registered window (option
    // chains too, which change no watcher count) is fed live.
    void CountWindow(int32_t serviceId, const WatchFilter* filter);

    std::vector<std::unique_ptr<InstrumentRecord>> records_;
    TextIndex index_;
    mutable std::vector<InstrumentRecord*> ordered_;
    mutable bool orderedDirty_ = false;

    std::map<int32_t, std::vector<InstrumentRecord*>> counted_;

    SyncObject graphLock_;
    std::deque<GraphTickRec> graphTicks_;

    // Deliveries decided under the collection lock and made after it is released, in order.
    struct Delivery {
        enum Kind : uint8_t { Alert, Change, NotifyWindow } kind;
        int32_t a = 0;  // price-change kind, or NOTIFY code
        int32_t b = 0;  // price, or service id
        char text[sizeof(pelk::records::PriceChangeRec::Instrument)] = {};
    };
    std::mutex outboxMutex_;
    std::deque<Delivery> outbox_;
    bool draining_ = false;
};

}  // namespace scripmaster
