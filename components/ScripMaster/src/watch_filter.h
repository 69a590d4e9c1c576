#pragma once
// One market window's registration: the instruments it watches, its kind, and the queue of
// records converted for it that the window pulls with MarketWatchCallBack.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "instrument.h"
#include "pelk/records/instruments.h"

namespace scripmaster {

class MarketInfoCollection;

// Queued copies, each a snapshot taken when it was queued: the window's record with its text
// references left null, and the texts it will copy into the window's buffers.
struct QueuedPrice {
    pelk::records::PriceUpdateRec rec{};
    FixedText<3> series;
    FixedText<50> name;
    FixedText<13> unique;
    FixedText<2> mark;
    FixedText<30> ipoQty;
    FixedText<30> tradedValue;
    FixedText<50> contract;
    FixedText<3> status;
    FixedText<5> sector;
    FixedText<3> board;
    FixedText<19> spare;
};
struct QueuedDepth {
    pelk::records::DepthUpdateRec rec{};
};
struct QueuedIpo {
    pelk::records::IpoQuoteRec rec{};
    std::array<FixedText<19>, 5> qty;
};
struct QueuedTicker {
    pelk::records::TickerRec rec{};
    FixedText<13> unique;
};
// One option-chain row (the window's own rows and the copies queued from them): the record's
// integers, then the texts the row owns.
struct OptionRow {
    pelk::records::OptionChainRec rec{};
    std::array<FixedText<9>, 3> month;
    FixedText<13> underlying;
    FixedText<9> expiry;  // stays empty: the delivered record carries the window's expiry
    FixedText<13> callUnique;
    FixedText<13> putUnique;
};
using Queued =
    std::variant<std::monostate, QueuedPrice, QueuedDepth, QueuedIpo, QueuedTicker, OptionRow>;

// Window kinds and their NOTIFY codes.
inline constexpr int32_t kKindMarketWatch = 0;
inline constexpr int32_t kKindDepth = 1;
inline constexpr int32_t kKindOptionChain = 3;
inline constexpr int32_t kKindTwoExchangeDepth = 4;
inline constexpr int32_t kKindIpoWatch = 6;
inline constexpr int32_t kKindIpoDepth = 7;
inline constexpr int32_t kKindSpreadDepth = 8;
inline constexpr int32_t kKindTicker = 9;
inline constexpr int32_t kTickerCode = 9992;

// A window's queue holds at most this many records; beyond it the oldest goes.
inline constexpr size_t kQueueCap = 100000;

// Records queued for a window, oldest first, in a ring that only grows: a record is larger than
// a deque's node, so a deque would allocate on every push and free on every pull.
class RecordQueue {
public:
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    Queued& front() { return slots_[head_]; }
    void pop_front() {
        head_ = head_ + 1 == slots_.size() ? 0 : head_ + 1;
        --size_;
    }
    void push_back(Queued&& record) {
        if (size_ == slots_.size()) {
            std::vector<Queued> grown(std::max<size_t>(16, slots_.size() * 2));
            for (size_t i = 0; i < size_; ++i) {
                grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
            }
            slots_ = std::move(grown);
            head_ = 0;
        }
        slots_[(head_ + size_) % slots_.size()] = std::move(record);
        ++size_;
    }
    void swap(RecordQueue& other) noexcept {
        slots_.swap(other.slots_);
        std::swap(head_, other.head_);
        std::swap(size_, other.size_);
    }

private:
    std::vector<Queued> slots_;
    size_t head_ = 0;
    size_t size_ = 0;
};

// The watched keys are changed and read under the collection lock; the queue, the option-chain
// rows and the depth lists under the filter's own lock, always taken after the collection lock.
class WatchFilter {
public:
    WatchFilter() = default;
    virtual ~WatchFilter() = default;
    WatchFilter(const WatchFilter&) = delete;
    WatchFilter& operator=(const WatchFilter&) = delete;

    virtual bool Accepts(const InstrumentRecord& record) const;
    virtual bool AcceptsForCode(const InstrumentRecord& record, int32_t code) const;

    void AddKey(std::string_view key) { keys_.emplace(key); }
    void RemoveKey(std::string_view key) { keys_.erase(std::string(key)); }
    const std::set<std::string, std::less<>>& Keys() const { return keys_; }
    void SetKind(int32_t kind);
    int32_t Kind() const { return kind_; }
    int32_t Code() const { return code_; }
    void SetExpiry(std::string_view expiry) { expiry_.Set(expiry); }

    size_t QueueSize() const;
    // Converts the record for this window and queues the result (also when it is nothing).
    // Returns the queue's size after it when the window is to be told, else 0: a record that
    // finds the queue empty tells it, and until the window pulls, that notice stands for the
    // records after it; a notice kRenotify old is given again, in case the window let it go.
    size_t Enqueue(InstrumentRecord& record, const MarketInfoCollection& collection,
                   int32_t serviceId);
    static constexpr std::chrono::milliseconds kRenotify{200};
    // Copies the oldest queued record into the caller's record; false when nothing was there.
    // `left` takes the number of records queued behind it.
    bool PopInto(void* callerRecord, size_t* left = nullptr);
    // "<exchange>-<key>|" for each watched key that names a known instrument.
    std::string KeyList(const MarketInfoCollection& collection) const;

private:
    Queued Convert(InstrumentRecord& record, const MarketInfoCollection& collection);
    Queued ConvertOptionRow(const InstrumentRecord& record, const MarketInfoCollection& collection);
    void FillDepthLists(const InstrumentRecord& record);
    // PopInto for the price kinds, from a batch taken at once.
    bool PopPrice(void* callerRecord, size_t* left);

    FixedText<10> expiry_;
    std::array<std::string, 6> depthLists_;  // offer prices, qty, orders; bid prices, qty, orders
    std::set<std::string, std::less<>> keys_;
    int32_t kind_ = 5;
    int32_t code_ = 0;
    RecordQueue queue_;
    mutable std::mutex lock_;
    // The price records a watch took from queue_ at once, handed out one by one: the window
    // pulling takes lock_ once per batch instead of once per record while the publisher pushes.
    // takenLock_ is taken before lock_.
    RecordQueue taken_;
    mutable std::mutex takenLock_;
    std::atomic<size_t> queued_{0};  // queue_.size(), for the count behind a batched record
    std::map<int32_t, OptionRow> rows_;
    std::chrono::steady_clock::time_point lastOverflowWarning_{};
    std::chrono::steady_clock::time_point lastNotice_{};
};

}  // namespace scripmaster
