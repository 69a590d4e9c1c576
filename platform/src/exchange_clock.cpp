#include "pelk/platform/exchange_clock.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

using std::chrono::milliseconds;

constexpr int64_t kDayMs = 24LL * 3600 * 1000;

std::atomic<int64_t>& OffsetMs() {
    static std::atomic<int64_t> offset{0};
    return offset;
}

// Milliseconds since the local midnight of a machine time.
int64_t LocalTimeOfDayMs(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    const int64_t ms =
        std::chrono::duration_cast<milliseconds>(at.time_since_epoch()).count() % 1000;
    return ((tm.tm_hour * 60LL + tm.tm_min) * 60 + tm.tm_sec) * 1000 + (ms < 0 ? ms + 1000 : ms);
}

}  // namespace

void SetExchangeTimeOfDay(int32_t hhmmss) {
    const int32_t h = hhmmss / 10000;
    const int32_t m = hhmmss / 100 % 100;
    const int32_t s = hhmmss % 100;
    if (hhmmss <= 0 || h > 23 || m > 59 || s > 59) {
        return;
    }
    // The server's second was cut from its milliseconds: its middle is the nearer guess.
    const int64_t exchange = ((h * 60LL + m) * 60 + s) * 1000 + 500;
    int64_t offset = exchange - LocalTimeOfDayMs(std::chrono::system_clock::now());
    if (offset > kDayMs / 2) {
        offset -= kDayMs;
    } else if (offset <= -kDayMs / 2) {
        offset += kDayMs;
    }
    OffsetMs().store(offset, std::memory_order_relaxed);
}

void ClearExchangeTime() {
    OffsetMs().store(0, std::memory_order_relaxed);
}

milliseconds ExchangeOffset() {
    return milliseconds(OffsetMs().load(std::memory_order_relaxed));
}

std::chrono::system_clock::time_point ExchangeNow() {
    return std::chrono::system_clock::now() + ExchangeOffset();
}

}  // namespace platform
