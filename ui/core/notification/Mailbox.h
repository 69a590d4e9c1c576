#pragma once
// A mailbox per topic kind: bus callbacks (any thread) push owned copies of their records;
// the GUI thread drains them in order. Each push asks the pump for one dispatch of the
// mailbox's code, whether or not a NOTIFY follows, so every item is handled exactly once.
//
// Every push also takes a stamp from one counter shared by all mailboxes, so that the GUI
// thread can tell what arrived first across mailboxes: an end-of-answer item must not be
// handled while rows pushed before it still wait in another mailbox (a scan passes each
// mailbox once, and rows can land behind it while it moves on).

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>

#include "core/notification/NotifyPump.h"
#include "core/vb/ErrorHook.h"

namespace notification {

// What the mailboxes share whatever their items: the waiting count and the arrival order.
class MailboxBase {
public:
    static constexpr uint64_t kNone = std::numeric_limits<uint64_t>::max();

    MailboxBase(const MailboxBase&) = delete;
    MailboxBase& operator=(const MailboxBase&) = delete;

    // The "done flag": items are waiting. Read without the lock, so that a scan of many empty
    // mailboxes costs a load each.
    bool pending() const { return count_.load(std::memory_order_acquire) != 0; }
    size_t size() const { return count_.load(std::memory_order_acquire); }
    uint32_t code() const { return code_; }

    // GUI thread. The stamp of the oldest item not yet handled to its end: the one a drain is
    // handling, else the first waiting; kNone when there is neither.
    uint64_t oldest() const { return std::min(handling_, front_.load(std::memory_order_acquire)); }

    // GUI thread. An item of another mailbox waits behind this one's: asks for a dispatch of
    // `code` at the end of this mailbox's next drain that is not held back itself (the end of
    // the one running, when a modal loop inside its handler is the cause). Asking at once
    // would spin that modal loop through scans that cannot go on.
    void wakeWhenCaughtUp(uint32_t code) { wake_ = code; }

protected:
    explicit MailboxBase(uint32_t code) : code_(code) {}
    ~MailboxBase() = default;

    // Under the mailbox's lock, so that the stamps of one mailbox rise in order.
    static uint64_t NextStamp() {
        static std::atomic<uint64_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    const uint32_t code_;
    std::atomic<size_t> count_{0};
    std::atomic<uint64_t> front_{kNone};  // the first waiting item's stamp, set under the lock
    uint64_t handling_ = kNone;           // GUI thread
    bool draining_ = false;               // GUI thread
    std::optional<uint32_t> wake_;        // GUI thread
};

template <typename Item>
class Mailbox : public MailboxBase {
public:
    explicit Mailbox(uint32_t code) : MailboxBase(code) {}

    // Any thread. Never touches a widget.
    void push(Item item) {
        {
            const std::lock_guard lock(mutex_);
            const uint64_t stamp = NextStamp();
            items_.push_back({stamp, std::move(item)});
            if (items_.size() == 1) {
                front_.store(stamp, std::memory_order_release);
            }
            count_.fetch_add(1, std::memory_order_release);
        }
        NotifyPump::RequestDispatch(code_);
    }

    // Whether an item of the given stamp may be handled now; false leaves it waiting.
    using Due = std::function<bool(uint64_t stamp)>;

    // GUI thread. Pops the waiting items in order and hands each to `handle`, during which it
    // is current(). An error in one item is reported under "DispatchNotify.<row>" and the
    // drain goes on. A drain already running for this mailbox (a modal loop inside a
    // handler) returns at once; one that spends the pump's budget asks for another dispatch.
    // With `due`, the drain stops at the first item that is not due yet and leaves it waiting;
    // `due` asks whoever holds it back for the next dispatch.
    size_t drain(const QString& row, const std::function<void(const Item&)>& handle,
                 const Due& due = {}) {
        if (draining_) {
            return 0;
        }
        draining_ = true;
        // Built once per drain, not once per item.
        const QString label = QStringLiteral("DispatchNotify.") + row;
        size_t handled = 0;
        bool heldBack = false;
        while (true) {
            if (!NotifyPump::Budget::Take()) {
                if (pending()) {
                    NotifyPump::RequestDispatch(code_);
                }
                break;
            }
            const uint64_t front = front_.load(std::memory_order_acquire);
            if (front == kNone) {
                break;
            }
            if (due && !due(front)) {
                heldBack = true;
                break;
            }
            std::optional<Entry> entry;
            {
                const std::lock_guard lock(mutex_);
                if (items_.empty()) {
                    break;
                }
                entry.emplace(std::move(items_.front()));
                items_.pop_front();
                front_.store(items_.empty() ? kNone : items_.front().stamp,
                             std::memory_order_release);
                count_.fetch_sub(1, std::memory_order_release);
            }
            // Popped before it is handled: a nested loop inside the handler never sees it again.
            handling_ = entry->stamp;
            current_ = &entry->item;
            err::CatchAndReport(label, [&] { handle(entry->item); });
            current_ = nullptr;
            handling_ = kNone;
            ++handled;
        }
        draining_ = false;
        if (wake_ && !heldBack) {
            NotifyPump::RequestDispatch(*wake_);
            wake_.reset();
        }
        return handled;
    }

    // The item being handled, null outside a drain (GUI thread).
    const Item* current() const { return current_; }

private:
    struct Entry {
        uint64_t stamp;
        Item item;
    };
    mutable std::mutex mutex_;
    std::deque<Entry> items_;
    const Item* current_ = nullptr;
};

}  // namespace notification
