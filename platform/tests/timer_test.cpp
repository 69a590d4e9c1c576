/*
 * Exercises the timer queue from outside: firing, periods, re-arming, deletion, worker limits and
 * shutdown. Callbacks run on other threads, so the cases use latches to fix the order of events
 * and Counter to wait for a number of calls. Cases about exact due times install FakeClock and
 * move it by hand; the others run on real time with generous margins. Most callbacks capture
 * locals by reference, so a case has to know that its callbacks are finished before it returns, by
 * a waiting delete, a latch or a count.
 */
#include "pelk/platform/timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "pelk/testsupport/log_capture.h"

namespace {

using namespace std::chrono_literals;
using platform::CreateTimerQueueTimer;
using platform::DeleteTimerQueueTimer;
using platform::TimerId;
using platform::Wait;

// Counts events from any thread and lets the test wait for a count.
class Counter {
public:
    // Notifies with the mutex held, so a waiter cannot return from waitFor before notify_all is
    // done.
    void bump() {
        const std::lock_guard lock(mutex_);
        ++value_;
        cv_.notify_all();
    }
    // Returns true as soon as the count is at or past the value, and false on timeout. Cases use
    // it both ways: the long default for calls that must come, and kQuiet for calls that must not.
    bool waitFor(int value, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return value_ >= value; });
    }
    int value() {
        const std::lock_guard lock(mutex_);
        return value_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int value_ = 0;
};

// A steady clock that moves only when the test moves it; installed for the object's life.
class FakeClock : public platform::Clock {
public:
    FakeClock() { platform::SetClock(this); }
    ~FakeClock() override { platform::SetClock(nullptr); }
    // The offset is atomic, so any thread may ask for the time while the test moves it.
    std::chrono::steady_clock::time_point Now() override { return start_ + offset_.load(); }
    // The order matters. Callbacks due from the previous step finish first, so they do not see the
    // new time; then the offset moves; only then are the timers told, so that they read the new
    // time when they look. The load and store are separate steps, so only one thread may advance
    // the clock.
    void advance(std::chrono::milliseconds by) {
        platform::WaitForTimerCallbacks();
        offset_ = offset_.load() + by;
        platform::ClockAdvanced();
    }

private:
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::atomic<std::chrono::milliseconds> offset_{0ms};
};

// Long enough for a timer that should stay quiet to have fired if it were going to.
constexpr auto kQuiet = 50ms;

TEST(TimerQueue, PeriodicTimerKeepsFiringWhileAOneShotCallbackSleeps) {
    Counter periodic;
    std::atomic<int> before = 0;
    std::atomic<int> after = 0;
    // Counted down after the second reading is stored, so the test does not compare the two values
    // too early.
    std::latch slept(1);
    const TimerId ticker = CreateTimerQueueTimer(
        nullptr, [&] { periodic.bump(); }, 0, 20);
    const TimerId sleeper = CreateTimerQueueTimer(
        nullptr,
        [&] {
            before = periodic.value();
            std::this_thread::sleep_for(500ms);
            after = periodic.value();
            slept.count_down();
        },
        0, 0);
    ASSERT_NE(ticker, 0u);
    ASSERT_NE(sleeper, 0u);
    slept.wait();
    // A 500 ms sleep has room for about 25 ticks of 20 ms. Asking for 5 leaves slack for a loaded
    // machine, yet still fails if the sleeper holds up the ticker.
    EXPECT_GE(after - before, 5);
    // The ticker is still live and uses a local counter, so this delete waits for a call in
    // progress.
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, ticker, Wait::Yes));
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, sleeper));
}

TEST(TimerQueue, CallbacksOfOneTimerNeverOverlap) {
    pelk::testing::LogCapture log;
    Counter calls;
    std::atomic<int> inside = 0;
    std::atomic<int> most = 0;
    const TimerId id = CreateTimerQueueTimer(
        nullptr,
        [&] {
            // The increment yields the number of calls now inside, so two overlapping calls would
            // record 2.
            most = std::max(most.load(), ++inside);
            std::this_thread::sleep_for(30ms);
            --inside;
            calls.bump();
        },
        0, 5);
    ASSERT_TRUE(calls.waitFor(3));
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, id, Wait::Yes));
    EXPECT_EQ(most, 1);
    // Each call takes 30 ms against a period of 5 ms, so ticks fall due during a call; they are
    // dropped with a debug line.
    EXPECT_GE(log.count(platform::LogLevel::Debug, "tick skipped"), 1u);
}

TEST(TimerQueue, DeleteFromInsideTheOwnCallbackReturns) {
    for (const Wait wait : {Wait::No, Wait::Yes}) {
        Counter calls;
        std::atomic<TimerId> id = 0;
        // The timer is due at once, so the callback can start before the returned id is stored. It
        // waits on this latch until the id is there to delete.
        std::latch created(1);
        const std::string kept = "still alive after the delete";
        id = CreateTimerQueueTimer(
            nullptr,
            [&, kept, wait] {
                created.wait();
                EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, id, wait));
                // The first delete already took the timer out, even though its callback is still
                // running, so the second finds nothing.
                EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, id, wait));
                // The callback and what it captured live until it returns.
                EXPECT_EQ(kept, "still alive after the delete");
                calls.bump();
            },
            0, 10);
        created.count_down();
        ASSERT_TRUE(calls.waitFor(1));
        // With a period of 10 ms, several more ticks would come within the quiet time if the
        // delete had not ended them.
        EXPECT_FALSE(calls.waitFor(2, kQuiet));
    }
}

TEST(TimerQueue, AOneShotRearmedFromItsOwnCallbackFiresAgain) {
    Counter calls;
    std::atomic<TimerId> id = 0;
    std::latch created(1);
    id = CreateTimerQueueTimer(
        nullptr,
        [&] {
            created.wait();
            calls.bump();
            // Only the first call re-arms, so exactly two calls are expected in all.
            if (calls.value() == 1) {
                // Falls due at once, while this callback still runs: it runs when this returns.
                EXPECT_TRUE(platform::ChangeTimerQueueTimer(nullptr, id, 0, 0));
                std::this_thread::sleep_for(20ms);
            }
        },
        0, 0);
    created.count_down();
    EXPECT_TRUE(calls.waitFor(2));
    EXPECT_FALSE(calls.waitFor(3, kQuiet));
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, id, Wait::Yes));
}

TEST(TimerQueue, ACallbackIsDestroyedOutsideTheTimerLock) {
    // What a callback holds may use the timers as it goes (an object deleting its own timer).
    struct StopsAnother {
        TimerId other;
        ~StopsAnother() { DeleteTimerQueueTimer(nullptr, other); }
    };
    // Both timers are due in a minute, far beyond the length of the case, so only the deletes
    // matter.
    const TimerId other = CreateTimerQueueTimer(
        nullptr, [] {}, 60000, 0);
    auto holder = std::make_shared<StopsAnother>(other);
    const TimerId id = CreateTimerQueueTimer(
        nullptr, [holder] {}, 60000, 0);
    // Leaves the stored callback as the last owner, so deleting its timer is what runs the
    // destructor.
    holder.reset();
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, id));
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, other));  // the holder's destructor took it
}

TEST(TimerQueue, DeleteWithWaitWaitsForTheRunningCallbackAndWithoutDoesNot) {
    std::latch started(1);
    std::atomic<bool> finished = false;
    const TimerId waited = CreateTimerQueueTimer(
        nullptr,
        [&] {
            started.count_down();
            std::this_thread::sleep_for(100ms);
            finished = true;
        },
        0, 0);
    // Without this the delete could come before the callback starts, and there would be no running
    // call to wait for.
    started.wait();
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, waited, Wait::Yes));
    EXPECT_TRUE(finished);

    std::latch running(1);
    std::latch gate(1);
    std::latch done(1);
    const TimerId unwaited = CreateTimerQueueTimer(
        nullptr,
        [&] {
            running.count_down();
            gate.wait();
            done.count_down();
        },
        0, 0);
    running.wait();
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, unwaited, Wait::No));  // returns while it runs
    // The callback is held at the gate, so a delete that had waited for it would never have got
    // here.
    EXPECT_FALSE(done.try_wait());
    gate.count_down();
    // The callback uses the latches above, so the case stays until it has passed them.
    done.wait();
}

TEST(TimerQueue, FakeClockDrivesATwoThenThirtySecondTimer) {
    FakeClock clock;
    Counter fired;
    const TimerId graph = CreateTimerQueueTimer(
        nullptr, [&] { fired.bump(); }, 2000, 30000);
    ASSERT_NE(graph, 0u);
    // On the fake clock the first call is due at 2000 and the second at 32000. The steps stop one
    // millisecond short of each, at 1999 and 31999, to show that neither comes early.
    clock.advance(1999ms);
    EXPECT_FALSE(fired.waitFor(1, kQuiet));
    clock.advance(1ms);
    EXPECT_TRUE(fired.waitFor(1));
    clock.advance(29999ms);
    EXPECT_FALSE(fired.waitFor(2, kQuiet));
    clock.advance(1ms);
    EXPECT_TRUE(fired.waitFor(2));
    // Ticks missed while the clock jumped are skipped, not caught up.
    clock.advance(90000ms);
    // The jump from 32000 to 122000 passes the ticks at 62000, 92000 and 122000, but gives one
    // call. The next comes at 152000.
    EXPECT_TRUE(fired.waitFor(3));
    EXPECT_FALSE(fired.waitFor(4, kQuiet));
    clock.advance(30000ms);
    EXPECT_TRUE(fired.waitFor(4));
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, graph, Wait::Yes));
}

TEST(TimerQueue, UnderATestClockTheWaitCoversCallbacksThatFellDue) {
    FakeClock clock;
    // Repeated because a gap between a timer falling due and its callback being counted as pending
    // would show only now and then.
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> fired{false};
        const TimerId once = CreateTimerQueueTimer(
            nullptr, [&] { fired = true; }, 10, 0);
        ASSERT_NE(once, 0u);
        clock.advance(10ms);
        // No waiting on the callback itself: the timer system's own wait must cover it.
        platform::WaitForTimerCallbacks();
        ASSERT_TRUE(fired) << "round " << round;
        DeleteTimerQueueTimer(nullptr, once, Wait::Yes);
    }
}

TEST(TimerQueue, ChangeRearmsAndQueuesOwnTheirTimers) {
    FakeClock clock;
    Counter once;
    Counter ownQueue;
    Counter defaultQueue;
    const TimerId oneShot = CreateTimerQueueTimer(
        nullptr, [&] { once.bump(); }, 10000, 0);
    // Replaces the due time of 10000 with 1000. The step to 11000 below passes the old time, and a
    // second call there would mean that it was still armed.
    EXPECT_TRUE(platform::ChangeTimerQueueTimer(nullptr, oneShot, 1000, 0));
    clock.advance(1000ms);
    EXPECT_TRUE(once.waitFor(1));
    clock.advance(10000ms);
    EXPECT_FALSE(once.waitFor(2, kQuiet));
    // A fired one-shot can be armed again.
    EXPECT_TRUE(platform::ChangeTimerQueueTimer(platform::DefaultTimerQueue(), oneShot, 0, 0));
    EXPECT_TRUE(once.waitFor(2));

    platform::TimerQueue* queue = platform::CreateTimerQueue();
    const TimerId mine = CreateTimerQueueTimer(
        queue, [&] { ownQueue.bump(); }, 1000, 1000);
    const TimerId shared = CreateTimerQueueTimer(
        nullptr, [&] { defaultQueue.bump(); }, 1000, 1000);
    EXPECT_FALSE(DeleteTimerQueueTimer(queue, shared));  // not that queue's timer
    // The lookup works the other way round too: a timer of a separate queue is not found through
    // the default one.
    EXPECT_FALSE(platform::ChangeTimerQueueTimer(nullptr, mine, 0, 0));
    platform::DeleteTimerQueue(queue);
    // Deleting the queue took its timers with it, and the old queue pointer is now refused for
    // both deleting and creating.
    EXPECT_FALSE(DeleteTimerQueueTimer(queue, mine));
    EXPECT_EQ(CreateTimerQueueTimer(
                  queue, [] {}, 0, 0),
              0u);
    clock.advance(1000ms);
    EXPECT_TRUE(defaultQueue.waitFor(1));
    EXPECT_FALSE(ownQueue.waitFor(1, kQuiet));

    EXPECT_FALSE(platform::ChangeTimerQueueTimer(nullptr, 999999, 0, 0));
    // An empty callback is turned down with id 0, the value that stands for no timer.
    EXPECT_EQ(CreateTimerQueueTimer(nullptr, {}, 0, 0), 0u);
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, shared, Wait::Yes));
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, oneShot));
}

TEST(TimerQueue, CallbacksWaitForAWorkerWhenAllSixteenAreBusy) {
    pelk::testing::LogCapture log;
    Counter started;
    std::latch gate(1);
    Counter finished;
    std::vector<TimerId> ids;
    // One more than the sixteen workers. Each callback blocks at the gate, so the last has no
    // thread to run on until the gate opens.
    for (int i = 0; i < 17; ++i) {
        ids.push_back(CreateTimerQueueTimer(
            nullptr,
            [&] {
                started.bump();
                gate.wait();
                finished.bump();
            },
            0, 0));
    }
    ASSERT_TRUE(started.waitFor(16));
    EXPECT_FALSE(started.waitFor(17, kQuiet));
    // The shortage is logged once, for the one callback that had to wait.
    EXPECT_EQ(log.count(platform::LogLevel::Warn, "all 16 workers are busy"), 1u);
    gate.count_down();
    EXPECT_TRUE(finished.waitFor(17));
    for (const TimerId id : ids) {
        // A one-shot that has fired still exists until it is deleted, so each delete succeeds.
        EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, id));
    }
}

TEST(TimerQueue, AFailingCallbackIsLoggedAndTheTimerGoesOn) {
    pelk::testing::LogCapture log;
    Counter calls;
    const TimerId id = CreateTimerQueueTimer(
        nullptr,
        [&] {
            calls.bump();
            if (calls.value() == 1) {
                throw std::runtime_error("no server");
            }
        },
        0, 5);
    // A second call shows that the exception ended neither the timer nor the thread that ran it.
    EXPECT_TRUE(calls.waitFor(2));
    EXPECT_TRUE(DeleteTimerQueueTimer(nullptr, id, Wait::Yes));
    EXPECT_EQ(log.count(platform::LogLevel::Err, "no server"), 1u);
}

TEST(TimerQueue, StopAllTimersEndsEveryTimerForGood) {
    pelk::testing::LogCapture log;
    Counter ticks;
    Counter stopper;
    const TimerId ticker = CreateTimerQueueTimer(
        nullptr, [&] { ticks.bump(); }, 0, 5);
    ASSERT_TRUE(ticks.waitFor(1));
    // From inside a callback it does not wait for that callback.
    CreateTimerQueueTimer(
        nullptr,
        [&] {
            // Called on a thread that is itself running a callback, so waiting for all callbacks
            // here would never end.
            platform::StopAllTimers();
            stopper.bump();
        },
        0, 0);
    ASSERT_TRUE(stopper.waitFor(1));
    platform::StopAllTimers();
    const int stoppedAt = ticks.value();
    // At a period of 5 ms about ten ticks would fit into the quiet time if the ticker were still
    // alive.
    EXPECT_FALSE(ticks.waitFor(stoppedAt + 1, kQuiet));
    EXPECT_EQ(log.count(platform::LogLevel::Warn, "still run"), 0u);
    EXPECT_FALSE(DeleteTimerQueueTimer(nullptr, ticker));
    // Creation stays refused after the stop, so cases that need a timer have to run before this
    // one.
    EXPECT_EQ(CreateTimerQueueTimer(
                  nullptr, [] {}, 0, 0),
              0u);
    EXPECT_EQ(log.count(platform::LogLevel::Warn, "refused"), 1u);
}

TEST(TimerQueueDeathTest, ProcessEndsCleanlyWithTimersRunning) {
    // This style starts the test program afresh for the child, so the child does not inherit a
    // copy of a process whose timer threads are missing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with one timer ticking every millisecond and another callback asleep.
    // std::exit does not unwind the stack, so the latch stays in place while static objects are
    // torn down.
    EXPECT_EXIT(
        {
            std::latch started(1);
            CreateTimerQueueTimer(
                nullptr, [] {}, 0, 1);
            CreateTimerQueueTimer(
                nullptr,
                [&] {
                    started.count_down();
                    std::this_thread::sleep_for(200ms);
                },
                0, 0);
            started.wait();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
