#include "pelk/platform/exchange_clock.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

using std::chrono::milliseconds;

constexpr int64_t kDayMs = 24LL * 3600 * 1000;
constexpr int64_t kAcrossMidnightMs = 3600LL * 1000;
// How far back a reading may be held: more than an answer's second, less than a setting.
constexpr int64_t kHoldBackMs = 2000;

std::atomic<int64_t>& OffsetMs() {
    static std::atomic<int64_t> offset{0};
    return offset;
}

// Whether a server time was taken in this session.
std::atomic<bool>& Known() {
    static std::atomic<bool> known{false};
    return known;
}

// The latest reading of the session, in milliseconds since the epoch: no later reading is
// earlier, so that a line is never stamped before the line above it.
std::atomic<int64_t>& LastReadMs() {
    static std::atomic<int64_t> last{0};
    return last;
}

// The replies' and the notifications' threads both tell the time.
std::mutex& SetMutex() {
    static std::mutex mutex;
    return mutex;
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
    SetExchangeTimeOfDay(hhmmss, std::chrono::system_clock::now());
}

void SetExchangeTimeOfDay(int32_t hhmmss, std::chrono::system_clock::time_point receivedAt) {
    const int32_t h = hhmmss / 10000;
    const int32_t m = hhmmss / 100 % 100;
    const int32_t s = hhmmss % 100;
    if (hhmmss <= 0 || h > 23 || m > 59 || s > 59) {
        return;
    }
    // The server's second was cut from its milliseconds: the exchange stood somewhere in that
    // second when the time was taken.
    const int64_t exchange = ((h * 60LL + m) * 60 + s) * 1000;
    // The server sends no date: its day is this machine's, unless the two clocks stand within
    // an hour of each other across midnight. A server clock hours off on the same day (a
    // simulator's market clock) then keeps the server's date.
    int64_t low = exchange - LocalTimeOfDayMs(receivedAt);
    if (low > kDayMs - kAcrossMidnightMs) {
        low -= kDayMs;
    } else if (low < -(kDayMs - kAcrossMidnightMs)) {
        low += kDayMs;
    }
    const int64_t high = low + 999;
    const std::lock_guard lock(SetMutex());
    // The start of the second told is the earliest the exchange can stand at: the clock takes
    // it, and later seconds only move it on. Taken from the middle, it would read up to half a
    // second ahead of the server, and a line written before an answer would carry a later
    // second than the answer's own. An offset that already puts the exchange in that second
    // stays, so the clock does not run back between two answers.
    const int64_t now = OffsetMs().load(std::memory_order_relaxed);
    const bool first = !Known().load(std::memory_order_relaxed);
    const int64_t offset = first ? low : std::clamp(now, low, high);
    OffsetMs().store(offset, std::memory_order_relaxed);
    if (first) {
        // What was read before holds the machine's clock, not the exchange's.
        LastReadMs().store(0, std::memory_order_relaxed);
    }
    Known().store(true, std::memory_order_relaxed);
}

void ClearExchangeTime() {
    const std::lock_guard lock(SetMutex());
    OffsetMs().store(0, std::memory_order_relaxed);
    Known().store(false, std::memory_order_relaxed);
    LastReadMs().store(0, std::memory_order_relaxed);
}

milliseconds ExchangeOffset() {
    return milliseconds(OffsetMs().load(std::memory_order_relaxed));
}

std::chrono::system_clock::time_point ExchangeNow() {
    const int64_t reading =
        std::chrono::duration_cast<milliseconds>(
            (std::chrono::system_clock::now() + ExchangeOffset()).time_since_epoch())
            .count();
    // A server second that moved the clock back a little (the machine's clock ran ahead of the
    // server's): the clock stands until it has caught up. Moved back further, the server's
    // clock was set anew, and the clock follows it.
    int64_t last = LastReadMs().load(std::memory_order_relaxed);
    while (true) {
        if (reading <= last && last - reading <= kHoldBackMs) {
            return std::chrono::system_clock::time_point(milliseconds(last));
        }
        if (LastReadMs().compare_exchange_weak(last, reading, std::memory_order_relaxed)) {
            return std::chrono::system_clock::time_point(milliseconds(reading));
        }
    }
}

}  // namespace platform
