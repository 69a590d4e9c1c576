#pragma once
// What a cache's row callback delivered, kept for a test to read. Rows arrive on the cache's
// own threads, so every access locks; WaitFor blocks on a condition variable instead of polling.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace pelk::orders::testing {

template <typename Row>
class RowSink {
public:
    void Push(Row row) {
        {
            const std::lock_guard lock(mutex_);
            rows_.push_back(std::move(row));
        }
        arrived_.notify_all();
    }

    void Clear() {
        const std::lock_guard lock(mutex_);
        rows_.clear();
    }

    std::vector<Row> Rows() const {
        const std::lock_guard lock(mutex_);
        return rows_;
    }

    // The rows so far, leaving the sink empty.
    std::vector<Row> Take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(rows_, {});
    }

    // The rows once at least `count` have arrived, or whatever came within `limit`.
    std::vector<Row> WaitFor(size_t count,
                             std::chrono::milliseconds limit = std::chrono::seconds(1)) const {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, limit, [&] { return rows_.size() >= count; });
        return rows_;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<Row> rows_;
};

}  // namespace pelk::orders::testing
