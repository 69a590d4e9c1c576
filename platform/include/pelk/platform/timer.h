#pragma once
// Timer queues. One dispatcher thread orders every timer by due time; callbacks run on a worker
// pool (4 threads, up to 16), never on the dispatcher. Callbacks of one timer never overlap: a
// periodic tick that falls due while the previous callback runs is skipped.

#include <chrono>
#include <cstdint>
#include <functional>

#include "pelk/platform/export.h"

namespace platform {

class TimerQueue;
using TimerId = uint64_t;
using TimerCallback = std::function<void()>;

enum class Wait { No, Yes };

PELK_API TimerQueue* CreateTimerQueue();
PELK_API TimerQueue* DefaultTimerQueue();

// One-shot when periodMs is 0; due 0 fires at once. A null queue means the default queue.
// Returns 0 when the timer cannot be created.
PELK_API TimerId CreateTimerQueueTimer(TimerQueue* queue, TimerCallback callback, uint32_t dueMs,
                                       uint32_t periodMs);
PELK_API bool ChangeTimerQueueTimer(TimerQueue* queue, TimerId id, uint32_t dueMs,
                                    uint32_t periodMs);
// Wait::No returns at once (a running callback finishes on its own). Wait::Yes waits for a
// running callback, except when called from that callback.
PELK_API bool DeleteTimerQueueTimer(TimerQueue* queue, TimerId id, Wait wait = Wait::No);
PELK_API void DeleteTimerQueue(TimerQueue* queue);

// Stops every timer of every queue for good (later timers are refused) and waits up to 2 s for
// callbacks that still run; called before library state is destroyed at exit.
PELK_API void StopAllTimers();

// A steady clock that tests can replace. After moving a fake clock, call ClockAdvanced().
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point Now() = 0;
};
// Null restores the real clock. Set it before creating the timers it is to drive; it must
// outlive its use (SetClock(nullptr) returns once no thread is still reading it).
PELK_API void SetClock(Clock* clock);
PELK_API void ClockAdvanced();
// Waits until no timer callback runs or waits for a worker. Tests that drive a fake clock call
// it before moving the clock again, so that a tick never meets the previous callback still busy.
PELK_API void WaitForTimerCallbacks();
PELK_API std::chrono::steady_clock::time_point SteadyNow();

}  // namespace platform
