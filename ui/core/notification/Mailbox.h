#pragma once
// A mailbox per topic kind: bus callbacks (any thread) push owned copies of their records;
// the GUI thread drains them in order. Each push asks the pump for one dispatch of the
// mailbox's code, whether or not a NOTIFY follows, so every item is handled exactly once.

#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "core/err/ErrorHook.h"
#include "core/notification/NotifyPump.h"

namespace notification {

template <typename Item>
class Mailbox {
public:
    explicit Mailbox(uint32_t code) : code_(code) {}

    // Any thread. Never touches a widget.
    void push(Item item) {
        {
            const std::lock_guard lock(mutex_);
            items_.push_back(std::move(item));
            count_.fetch_add(1, std::memory_order_release);
        }
        NotifyPump::RequestDispatch(code_);
    }

    // The "done flag": items are waiting. Read without the lock, so that a scan of many empty
    // mailboxes costs a load each.
    bool pending() const { return count_.load(std::memory_order_acquire) != 0; }
    size_t size() const { return count_.load(std::memory_order_acquire); }
    uint32_t code() const { return code_; }

    // GUI thread. Pops the waiting items in order and hands each to `handle`, during which it
    // is current(). An error in one item is reported under "DispatchNotify.<row>" and the
    // drain goes on. A drain already running for this mailbox (a modal loop inside a
    // handler) returns at once; one that spends the pump's budget asks for another dispatch.
    size_t drain(const QString& row, const std::function<void(const Item&)>& handle) {
        if (draining_) {
            return 0;
        }
        draining_ = true;
        // Built once per drain, not once per item.
        const QString label = QStringLiteral("DispatchNotify.") + row;
        size_t handled = 0;
        while (true) {
            if (!NotifyPump::Budget::Take()) {
                if (pending()) {
                    NotifyPump::RequestDispatch(code_);
                }
                break;
            }
            std::optional<Item> item;
            {
                const std::lock_guard lock(mutex_);
                if (items_.empty()) {
                    break;
                }
                item.emplace(std::move(items_.front()));
                items_.pop_front();
                count_.fetch_sub(1, std::memory_order_release);
            }
            // Popped before it is handled: a nested loop inside the handler never sees it again.
            current_ = &*item;
            err::CatchAndReport(label, [&] { handle(*item); });
            current_ = nullptr;
            ++handled;
        }
        draining_ = false;
        return handled;
    }

    // The item being handled, null outside a drain (GUI thread).
    const Item* current() const { return current_; }

private:
    const uint32_t code_;
    mutable std::mutex mutex_;
    std::deque<Item> items_;
    std::atomic<size_t> count_{0};
    const Item* current_ = nullptr;
    bool draining_ = false;
};

}  // namespace notification
