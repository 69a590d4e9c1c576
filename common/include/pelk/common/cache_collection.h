#pragma once
// The collection base of the order, trade and position caches.
//
// A collection holds the cache's rows in the order they arrived, with an index by key (order
// reference, trade number) beside them, and the registrations of the books that asked for rows:
// registration key -> {row callback, asker identifier, filter}, in ascending key order.
//
// Every operation runs under the collection's one lock. The rows an operation produces for the
// books are copied, with their callback and asker, into an ordered outbox while the lock is
// held, and handed to SendToUI only after it is released, by whichever thread is first free to
// drain it. A row callback or NOTIFY therefore never runs under the lock (the main program's
// thread may itself be waiting for it), and deliveries keep the order the operations made them
// in. A thread that finds another one draining leaves its rows to that thread.
//
//   class TradeCollection final : public CacheCollection<EquityTrade> {
//       void SendToUI(const Delivery& d) override;  // build the row record, callback, NOTIFY
//   };
//   trades.Locked([&](Book& book) {
//       if (EquityTrade* stored = book.Find(trade.TradeNo)) { *stored = trade;
//       book.UpdateUI(*stored); } else book.AddClient(trade.TradeNo, trade);
//   });

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pelk/platform/window.h"
#include "pelk/records/framework.h"

namespace pelk::common {

// What a registered book wants to see.
template <typename Row>
class CacheFilter {
public:
    virtual ~CacheFilter() = default;
    virtual bool Match(const Row& row) const = 0;

protected:
    CacheFilter() = default;
};

template <typename Row, typename Key = std::string, typename RegKey = int32_t>
class CacheCollection {
public:
    using Filter = CacheFilter<Row>;
    using FilterPtr = std::unique_ptr<Filter>;
    using RowCallback = records::SnapshotRowCallback;

    // One row on its way to one book, as the operation saw it.
    struct Delivery {
        RowCallback callback = nullptr;
        int32_t asker = 0;   // the first argument of the callback
        int32_t window = 0;  // where NOTIFY goes after the row
        Row row;
    };

    struct Registration {
        RowCallback callback = nullptr;
        int32_t asker = 0;
        FilterPtr filter;
    };

    // The collection as an operation sees it, under the lock.
    class Book {
    public:
        // The stored row of the key, or null.
        Row* Find(const Key& key) {
            const auto it = c_.index_.find(key);
            return it == c_.index_.end() ? nullptr : it->second;
        }
        const Row* Find(const Key& key) const {
            const auto it = c_.index_.find(key);
            return it == c_.index_.end() ? nullptr : it->second;
        }
        bool Contains(const Key& key) const { return c_.index_.count(key) != 0; }

        // Appends the row under its key and offers it to every registration. A key stored
        // already then names the new row.
        Row& AddClient(const Key& key, Row row) {
            Row& stored = Append(std::move(row));
            c_.index_[key] = &stored;
            UpdateUI(stored);
            return stored;
        }
        // Appends a row that no key names.
        Row& AddClient(Row row) {
            Row& stored = Append(std::move(row));
            UpdateUI(stored);
            return stored;
        }
        // Removes the row of the key from the list and the index.
        bool RemoveClient(const Key& key) {
            const auto it = c_.index_.find(key);
            if (it == c_.index_.end()) {
                return false;
            }
            const Row* row = it->second;
            c_.index_.erase(it);
            std::erase_if(c_.rows_,
                          [row](const std::unique_ptr<Row>& p) { return p.get() == row; });
            return true;
        }
        // Empties the rows; the registrations stay.
        void ClearClients() {
            c_.index_.clear();
            c_.rows_.clear();
        }

        size_t size() const { return c_.rows_.size(); }
        Row& at(size_t position) { return *c_.rows_.at(position); }
        const Row& at(size_t position) const { return *c_.rows_.at(position); }
        // Calls f(row) for every row in list order.
        template <typename F>
        void ForEach(F&& f) {
            for (auto& row : c_.rows_) {
                f(*row);
            }
        }
        template <typename F>
        void ForEach(F&& f) const {
            for (const auto& row : c_.rows_) {
                f(static_cast<const Row&>(*row));
            }
        }

        // Offers the row, as it is now, to every registration whose filter matches it.
        void UpdateUI(const Row& row) {
            for (const auto& [key, reg] : c_.registrations_) {
                if (reg.filter && reg.filter->Match(row)) {
                    Offer(reg.callback, reg.asker, *reg.filter, row);
                }
            }
        }
        // Queues the row for one asker, when the collection's NotifyWindow lets it go.
        void Offer(RowCallback callback, int32_t asker, const Filter& filter, const Row& row) {
            if (const std::optional<int32_t> window = c_.NotifyWindow(asker, filter)) {
                Deliver(callback, asker, *window, row);
            }
        }
        // Queues the row for one asker unconditionally.
        void Deliver(RowCallback callback, int32_t asker, int32_t window, const Row& row) {
            const std::lock_guard lock(c_.outboxMutex_);
            c_.outbox_.push_back(Delivery{callback, asker, window, row});
        }
        // Offers every row of the list that the filter matches, in list order.
        void ApplyFilter(int32_t asker, RowCallback callback, const Filter& filter) {
            for (const auto& row : c_.rows_) {
                if (filter.Match(*row)) {
                    Offer(callback, asker, filter, *row);
                }
            }
        }

        const std::map<RegKey, Registration>& registrations() const { return c_.registrations_; }

    private:
        friend class CacheCollection;
        explicit Book(CacheCollection& c) : c_(c) {}
        Row& Append(Row row) {
            c_.rows_.push_back(std::make_unique<Row>(std::move(row)));
            return *c_.rows_.back();
        }
        CacheCollection& c_;
    };

    CacheCollection() = default;
    CacheCollection(const CacheCollection&) = delete;
    CacheCollection& operator=(const CacheCollection&) = delete;
    virtual ~CacheCollection() = default;

    // Runs f(Book&) under the lock, then drains what it queued.
    template <typename F>
    decltype(auto) Locked(F&& f) {
        const DrainOnExit drain{*this};
        const std::lock_guard lock(mutex_);
        Book book(*this);
        return f(book);
    }
    // Runs f(const Book&) under the lock; nothing is delivered.
    template <typename F>
    decltype(auto) Read(F&& f) const {
        const std::lock_guard lock(mutex_);
        const Book book(const_cast<CacheCollection&>(*this));
        return f(book);
    }

    // Registers the asker under key (a key registered already keeps its first callback and
    // takes the new filter), then hands it every row the filter matches, through the callback
    // given here.
    void AddToFilter(RegKey key, int32_t asker, RowCallback callback, FilterPtr filter) {
        Locked([&](Book& book) { AddToFilter(book, key, asker, callback, std::move(filter)); });
    }
    // The same inside an operation that holds the lock already.
    void AddToFilter(Book& book, RegKey key, int32_t asker, RowCallback callback,
                     FilterPtr filter) {
        const Filter& applied = Register(key, asker, callback, std::move(filter));
        ApplyFilter(book, asker, callback, applied);
    }
    void AddToFilter(int32_t asker, RowCallback callback,
                     FilterPtr filter) requires std::is_same_v<RegKey, int32_t> {
        AddToFilter(asker, asker, callback, std::move(filter));
    }
    // Hands the matching rows once, registering nothing.
    void ApplyFilterOnce(int32_t asker, RowCallback callback, const Filter& filter) {
        Locked([&](Book& book) { ApplyFilter(book, asker, callback, filter); });
    }
    // Removes the registration of the key; false when there is none.
    bool RemoveFromFilter(const RegKey& key) {
        const std::lock_guard lock(mutex_);
        return registrations_.erase(key) != 0;
    }
    // Empties the rows; the registrations stay.
    void ClearClients() {
        Locked([](Book& book) { book.ClearClients(); });
    }
    size_t RowCount() const {
        return Read([](const Book& book) { return book.size(); });
    }
    size_t RegistrationCount() const {
        const std::lock_guard lock(mutex_);
        return registrations_.size();
    }
    bool IsRegistered(const RegKey& key) const {
        const std::lock_guard lock(mutex_);
        return registrations_.count(key) != 0;
    }
    // A copy of the stored row of the key.
    std::optional<Row> FindCopy(const Key& key) const {
        return Read([&](const Book& book) -> std::optional<Row> {
            const Row* row = book.Find(key);
            return row ? std::optional<Row>(*row) : std::nullopt;
        });
    }

protected:
    // Builds the book's record of one row, hands it to the callback and sends NOTIFY. Runs
    // without the lock, on the draining thread, one delivery at a time in queue order.
    virtual void SendToUI(const Delivery& delivery) = 0;
    // Under the lock: the window NOTIFY goes to after a row for this asker, or nothing when the
    // row is not to be delivered now. The asker itself by default.
    virtual std::optional<int32_t> NotifyWindow(int32_t asker, const Filter& /*filter*/) const {
        return asker;
    }
    // Under the lock: what a new registration receives at once; every matching row of the list
    // by default.
    virtual void ApplyFilter(Book& book, int32_t asker, RowCallback callback,
                             const Filter& filter) {
        book.ApplyFilter(asker, callback, filter);
    }
    // The registration's filter after a new or replaced registration; under the lock.
    const Filter& Register(const RegKey& key, int32_t asker, RowCallback callback,
                           FilterPtr filter) {
        auto [it, added] = registrations_.try_emplace(key);
        if (added) {
            it->second.callback = callback;
            it->second.asker = asker;
        }
        it->second.filter = std::move(filter);
        return *it->second.filter;
    }

private:
    struct DrainOnExit {
        CacheCollection& c;
        ~DrainOnExit() { c.Drain(); }
    };

    void Drain() {
        {
            const std::lock_guard lock(outboxMutex_);
            if (draining_ || outbox_.empty()) {
                return;
            }
            draining_ = true;
        }
        for (;;) {
            std::optional<Delivery> next;
            {
                const std::lock_guard lock(outboxMutex_);
                if (outbox_.empty()) {
                    draining_ = false;
                    return;
                }
                next.emplace(std::move(outbox_.front()));
                outbox_.pop_front();
            }
            try {
                SendToUI(*next);
            } catch (...) {
                // A row that could not be built or delivered is dropped; the rest still go.
            }
        }
    }

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Row>> rows_;
    std::unordered_map<Key, Row*> index_;
    std::map<RegKey, Registration> registrations_;

    std::mutex outboxMutex_;
    std::deque<Delivery> outbox_;
    bool draining_ = false;
};

// The NOTIFY that follows a row: sent to the asker's window while a window titled "Client"
// exists (from another thread the platform queues it without making the sender wait).
inline void NotifyAsker(int32_t window, uintptr_t code) {
    static const uint32_t notify = platform::RegisterWindowMessage("NOTIFY");
    if (platform::FindWindow(nullptr, "Client") != 0) {
        platform::SendMessage(static_cast<uint32_t>(window), notify, code, 0);
    }
}

}  // namespace pelk::common
