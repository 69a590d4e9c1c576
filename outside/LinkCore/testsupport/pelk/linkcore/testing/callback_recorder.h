#pragma once
// Records what a LinkCallback receives, for tests of LinkCore and of what stands on it. Each
// recorder is bound to one plain function through the Callback template below.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace pelk::testing {

struct Delivery {
    void* context = nullptr;
    std::vector<uint8_t> bytes;  // empty for a status code
    short length = 0;
    std::thread::id thread;
};

class CallbackRecorder {
public:
    void Add(void* ctx, const unsigned char* data, short len) {
        Delivery d{ctx, {}, len, std::this_thread::get_id()};
        if (data != nullptr && len > 0) {
            d.bytes.assign(data, data + len);
        }
        const std::lock_guard lock(mutex_);
        got_.push_back(std::move(d));
        cv_.notify_all();
    }
    bool WaitCount(size_t n, int timeoutMs = 3000) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return got_.size() >= n; });
    }
    std::vector<Delivery> All() {
        const std::lock_guard lock(mutex_);
        return got_;
    }
    size_t Count(short length) {
        const std::lock_guard lock(mutex_);
        size_t n = 0;
        for (const auto& d : got_) {
            n += d.length == length ? 1 : 0;
        }
        return n;
    }
    void Clear() {
        const std::lock_guard lock(mutex_);
        got_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Delivery> got_;
};

// A LinkCallback that records into the recorder it names: Record<gReplies>.
template <CallbackRecorder& recorder>
int Record(void* ctx, unsigned char* data, short len) {
    recorder.Add(ctx, data, len);
    return 0;
}

}  // namespace pelk::testing
