#pragma once
// A steady clock that a test moves by hand, for the platform's timers. Install it with
// platform::SetClock before the timers it drives are created.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "pelk/platform/timer.h"

namespace pelk::common::testing {

class FakeClock final : public platform::Clock {
public:
    std::chrono::steady_clock::time_point Now() override {
        return start_ + std::chrono::milliseconds(elapsedMs_.load());
    }
    // Moves the clock once no timer callback is busy, and lets the callbacks that fall due run.
    void Advance(int64_t ms) {
        platform::WaitForTimerCallbacks();
        elapsedMs_ += ms;
        platform::ClockAdvanced();
        platform::WaitForTimerCallbacks();
    }

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::atomic<int64_t> elapsedMs_{0};
};

}  // namespace pelk::common::testing
