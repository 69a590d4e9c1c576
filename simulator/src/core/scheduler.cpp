/*
 * One thread sleeps until the earliest entry of a time-ordered map is due and runs it; After,
 * Advance and Stop change the shared state under the mutex and wake that thread to look again.
 */
#include "scheduler.h"

namespace pelk::sim {

Scheduler::Scheduler() : thread_([this] { Run(); }) {}

Scheduler::~Scheduler() {
    Stop();
}

void Scheduler::Stop() {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        stopping_ = true;
        // Work not yet begun is discarded; work already running is waited for by the join.
        work_.clear();
    }
    cv_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void Scheduler::After(std::chrono::milliseconds delay, std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        work_.emplace(Clock::now() + offset_ + delay, std::move(work));
    }
    cv_.notify_all();
}

void Scheduler::Advance(std::chrono::milliseconds by) {
    {
        const std::lock_guard lock(mutex_);
        offset_ += by;
    }
    cv_.notify_all();
}

std::chrono::milliseconds Scheduler::offset() const {
    const std::lock_guard lock(mutex_);
    return offset_;
}

Scheduler::Clock::time_point Scheduler::Now() const {
    return Clock::now() + offset();
}

void Scheduler::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (work_.empty()) {
            cv_.wait(lock);
            continue;
        }
        const auto now = Clock::now() + offset_;
        const auto first = work_.begin();
        if (first->first > now) {
            cv_.wait_for(lock, first->first - now);
            continue;
        }
        // The function is moved out before its entry is erased, and runs with the mutex released
        // so that it can itself call After or Now.
        auto fn = std::move(first->second);
        work_.erase(first);
        lock.unlock();
        fn();
        lock.lock();
    }
}

}  // namespace pelk::sim
