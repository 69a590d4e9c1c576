#include "pelk/platform/timer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pelk/platform/log.h"

namespace platform {

// Only ever used as a key: queue pointers stay valid for the life of the process, so a stale one
// finds nothing instead of freed memory.
class TimerQueue {
public:
    bool deleted = false;
};

namespace {

using TimePoint = std::chrono::steady_clock::time_point;

constexpr size_t kInitialWorkers = 4;
constexpr size_t kMaxWorkers = 16;
constexpr auto kBackedUpWarnEvery = std::chrono::minutes(1);
// How long StopAllTimers waits for callbacks that are still running.
constexpr auto kStopBound = std::chrono::seconds(2);

struct TimerRecord {
    TimerId id = 0;
    TimerQueue* queue = nullptr;
    TimerCallback callback;
    // The rest is guarded by the system mutex.
    TimePoint due{};
    uint32_t periodMs = 0;
    bool armed = false;    // in the due set
    bool busy = false;     // waiting for a worker or running
    bool running = false;  // on a worker now
    bool deleted = false;
    bool fireWhenDone = false;  // a one-shot fell due while its previous callback ran
};

// The callback the calling worker thread is running, if any.
thread_local const TimerRecord* tRunning = nullptr;

// Log lines gathered under the lock and written after it is released, so that a log sink can
// never run inside the timer lock.
class PendingLines {
public:
    PendingLines() = default;
    PendingLines(const PendingLines&) = delete;
    PendingLines& operator=(const PendingLines&) = delete;
    ~PendingLines() { Flush(); }

    void Add(LogLevel level, std::string text) { lines_.emplace_back(level, std::move(text)); }
    void Flush() {
        for (const auto& [level, text] : lines_) {
            LogLine(level, text);
        }
        lines_.clear();
    }

private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
};

// The test clock, if one is set. Read under its own mutex so that SetClock(nullptr) returns only
// when no thread is still inside the old clock; the real clock needs no lock.
std::atomic<bool> gClockSet{false};
std::mutex gClockMutex;
Clock* gClock = nullptr;

class TimerSystem : public std::enable_shared_from_this<TimerSystem> {
public:
    TimerSystem() { queues_.push_back(std::make_unique<TimerQueue>()); }

    TimerQueue* DefaultQueue() {
        const std::lock_guard lock(mutex_);
        return queues_.front().get();
    }

    TimerQueue* NewQueue() {
        const std::lock_guard lock(mutex_);
        queues_.push_back(std::make_unique<TimerQueue>());
        return queues_.back().get();
    }

    TimerId Create(TimerQueue* queue, TimerCallback callback, uint32_t dueMs, uint32_t periodMs) {
        PendingLines log;
        const std::lock_guard lock(mutex_);
        if (stopped_) {
            log.Add(LogLevel::Warn, "CreateTimerQueueTimer refused: the timers are stopped");
            return 0;
        }
        queue = ResolveLocked(queue);
        if (queue == nullptr || !callback || !StartLocked(log)) {
            return 0;
        }
        auto record = std::make_shared<TimerRecord>();
        record->id = nextId_++;
        record->queue = queue;
        record->callback = std::move(callback);
        record->periodMs = periodMs;
        timers_.emplace(record->id, record);
        ArmLocked(*record, SteadyNow() + std::chrono::milliseconds(dueMs));
        return record->id;
    }

    bool Change(TimerQueue* queue, TimerId id, uint32_t dueMs, uint32_t periodMs) {
        const std::lock_guard lock(mutex_);
        const std::shared_ptr<TimerRecord> record = FindLocked(queue, id);
        if (!record) {
            return false;
        }
        DisarmLocked(*record);
        record->periodMs = periodMs;
        record->fireWhenDone = false;
        ArmLocked(*record, SteadyNow() + std::chrono::milliseconds(dueMs));
        return true;
    }

    bool Delete(TimerQueue* queue, TimerId id, Wait wait) {
        // Declared before the lock: the callback and what it holds are destroyed after it.
        std::shared_ptr<TimerRecord> record;
        std::unique_lock lock(mutex_);
        record = FindLocked(queue, id);
        if (!record) {
            return false;
        }
        DeleteLocked(record);
        // From inside its own callback a wait would never end.
        if (wait == Wait::Yes && tRunning != record.get()) {
            callbackDone_.wait(lock, [&] { return !record->busy; });
        }
        return true;
    }

    void DeleteQueue(TimerQueue* queue) {
        std::vector<std::shared_ptr<TimerRecord>> doomed;
        const std::lock_guard lock(mutex_);
        if (ResolveLocked(queue) != queue || queue == nullptr) {
            return;
        }
        for (const auto& [id, record] : timers_) {
            if (record->queue == queue) {
                doomed.push_back(record);
            }
        }
        for (const auto& record : doomed) {
            DeleteLocked(record);
        }
        if (queue != queues_.front().get()) {
            queue->deleted = true;
        }
    }

    // Deletes every timer for good and waits (bounded) for the callbacks that still run.
    void StopAll() {
        PendingLines log;
        std::vector<std::shared_ptr<TimerRecord>> doomed;
        std::unique_lock lock(mutex_);
        stopped_ = true;
        for (const auto& [id, record] : timers_) {
            doomed.push_back(record);
        }
        for (const auto& record : doomed) {
            DeleteLocked(record);
        }
        const size_t own = tRunning != nullptr ? 1 : 0;
        if (!callbackDone_.wait_for(lock, kStopBound, [&] { return runningCallbacks_ <= own; })) {
            log.Add(LogLevel::Warn, "StopAllTimers: " + std::to_string(runningCallbacks_ - own) +
                                        " timer callbacks still run");
        }
    }

    // At process exit: stops the timers, then ends the threads. A worker still inside a
    // callback is left to finish on its own; it holds the system alive until it does.
    void Shutdown() {
        StopAll();
        std::vector<std::thread> joinable;
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
            dispatcherWake_.notify_all();
            workerWake_.notify_all();
            if (dispatcher_.joinable()) {
                joinable.push_back(std::move(dispatcher_));
            }
            for (Worker& worker : workers_) {
                if (!worker.thread.joinable()) {
                    continue;
                }
                if (worker.busy || worker.thread.get_id() == std::this_thread::get_id()) {
                    worker.thread.detach();
                } else {
                    joinable.push_back(std::move(worker.thread));
                }
            }
        }
        for (std::thread& thread : joinable) {
            thread.join();
        }
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        const size_t own = tRunning != nullptr ? 1 : 0;
        // Under a test clock a timer that has fallen due but is not handed out yet counts as
        // busy too: the test must see its callback run once the clock has moved.
        const bool testClock = own == 0 && gClockSet.load(std::memory_order_acquire);
        callbackDone_.wait(lock, [&] {
            return runningCallbacks_ <= own && jobs_.empty() &&
                   (!testClock || due_.empty() || due_.begin()->first > SteadyNow());
        });
    }

    void Wake() {
        const std::lock_guard lock(mutex_);
        dispatcherWake_.notify_all();
    }

private:
    struct Worker {
        std::thread thread;
        bool busy = false;
    };

    TimerQueue* ResolveLocked(TimerQueue* queue) const {
        if (queue == nullptr) {
            return queues_.front().get();
        }
        for (const auto& known : queues_) {
            if (known.get() == queue) {
                return queue->deleted ? nullptr : queue;
            }
        }
        return nullptr;
    }

    std::shared_ptr<TimerRecord> FindLocked(TimerQueue* queue, TimerId id) const {
        const auto it = timers_.find(id);
        if (it == timers_.end() || it->second->queue != ResolveLocked(queue)) {
            return nullptr;
        }
        return it->second;
    }

    void ArmLocked(TimerRecord& record, TimePoint due) {
        record.due = due;
        record.armed = true;
        due_.emplace(due, record.id);
        dispatcherWake_.notify_all();
    }

    void DisarmLocked(TimerRecord& record) {
        if (record.armed) {
            due_.erase({record.due, record.id});
            record.armed = false;
        }
    }

    void DeleteLocked(const std::shared_ptr<TimerRecord>& record) {
        DisarmLocked(*record);
        record->deleted = true;
        record->fireWhenDone = false;
        if (record->busy && !record->running) {
            std::erase(jobs_, record);
            record->busy = false;
            callbackDone_.notify_all();
        }
        const TimerId id = record->id;
        timers_.erase(id);
    }

    // Starts the dispatcher and the first workers on first use.
    bool StartLocked(PendingLines& log) {
        if (started_) {
            return true;
        }
        try {
            dispatcher_ = std::thread([self = shared_from_this()] { self->DispatchLoop(); });
        } catch (const std::system_error& e) {
            log.Add(LogLevel::Err, std::string("timer queue: no dispatcher thread: ") + e.what());
            return false;
        }
        started_ = true;
        for (size_t i = 0; i < kInitialWorkers; ++i) {
            AddWorkerLocked(log);
        }
        return true;
    }

    void AddWorkerLocked(PendingLines& log) {
        Worker& worker = workers_.emplace_back();
        try {
            worker.thread =
                std::thread([self = shared_from_this(), &worker] { self->WorkerLoop(worker); });
        } catch (const std::system_error& e) {
            workers_.pop_back();
            log.Add(LogLevel::Err, std::string("timer queue: no worker thread: ") + e.what());
        }
    }

    void DispatchLoop() {
        PendingLines log;
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (due_.empty()) {
                dispatcherWake_.wait(lock);
                continue;
            }
            const TimePoint now = SteadyNow();
            const auto [due, id] = *due_.begin();
            if (due <= now) {
                due_.erase(due_.begin());
                const std::shared_ptr<TimerRecord> record = timers_.at(id);
                record->armed = false;
                FireLocked(record, now, log);
                callbackDone_.notify_all();
                lock.unlock();
                log.Flush();
                lock.lock();
            } else if (gClockSet.load(std::memory_order_acquire)) {
                // A test clock moves only when the test says so (ClockAdvanced).
                dispatcherWake_.wait(lock);
            } else {
                dispatcherWake_.wait_until(lock, due);
            }
        }
    }

    void FireLocked(const std::shared_ptr<TimerRecord>& record, TimePoint now, PendingLines& log) {
        if (record->periodMs > 0) {
            const auto period = std::chrono::milliseconds(record->periodMs);
            TimePoint next = record->due + period;
            if (next <= now) {
                next = now + period;
            }
            ArmLocked(*record, next);
        }
        if (!record->busy) {
            QueueJobLocked(record, log);
        } else if (record->periodMs > 0) {
            log.Add(LogLevel::Debug, "timer " + std::to_string(record->id) +
                                         ": tick skipped, the previous callback still runs");
        } else {
            record->fireWhenDone = true;
        }
    }

    void QueueJobLocked(const std::shared_ptr<TimerRecord>& record, PendingLines& log) {
        record->busy = true;
        jobs_.push_back(record);
        if (jobs_.size() > idleWorkers_) {
            if (workers_.size() < kMaxWorkers) {
                AddWorkerLocked(log);
            } else {
                const TimePoint now = SteadyNow();
                if (!lastBackedUpWarn_ || now - *lastBackedUpWarn_ >= kBackedUpWarnEvery) {
                    lastBackedUpWarn_ = now;
                    log.Add(LogLevel::Warn, "timer queue: all " + std::to_string(kMaxWorkers) +
                                                " workers are busy; " +
                                                std::to_string(jobs_.size()) +
                                                " callbacks wait for one");
                }
            }
        }
        workerWake_.notify_one();
    }

    void WorkerLoop(Worker& worker) {
        PendingLines log;
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idleWorkers_;
            workerWake_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
            --idleWorkers_;
            if (quit_) {
                return;
            }
            std::shared_ptr<TimerRecord> record = std::move(jobs_.front());
            jobs_.pop_front();
            worker.busy = true;
            record->running = true;
            ++runningCallbacks_;
            lock.unlock();
            Run(*record);
            lock.lock();
            worker.busy = false;
            record->running = false;
            record->busy = false;
            --runningCallbacks_;
            if (record->fireWhenDone && !record->deleted) {
                record->fireWhenDone = false;
                QueueJobLocked(record, log);
            }
            callbackDone_.notify_all();
            lock.unlock();
            record.reset();  // a deleted timer's callback is destroyed here, outside the lock
            log.Flush();
            lock.lock();
        }
    }

    static void Run(const TimerRecord& record) {
        tRunning = &record;
        try {
            record.callback();
        } catch (const std::exception& e) {
            LogLine(LogLevel::Err,
                    "timer " + std::to_string(record.id) + ": callback failed: " + e.what());
        } catch (...) {
            LogLine(LogLevel::Err, "timer " + std::to_string(record.id) + ": callback failed");
        }
        tRunning = nullptr;
    }

    std::mutex mutex_;
    std::condition_variable dispatcherWake_;
    std::condition_variable workerWake_;
    std::condition_variable callbackDone_;
    std::vector<std::unique_ptr<TimerQueue>> queues_;  // front: the default queue
    std::unordered_map<TimerId, std::shared_ptr<TimerRecord>> timers_;
    std::set<std::pair<TimePoint, TimerId>> due_;
    std::deque<std::shared_ptr<TimerRecord>> jobs_;
    std::list<Worker> workers_;
    std::thread dispatcher_;
    size_t idleWorkers_ = 0;
    size_t runningCallbacks_ = 0;
    TimerId nextId_ = 1;
    std::optional<TimePoint> lastBackedUpWarn_;
    bool started_ = false;
    bool stopped_ = false;
    bool quit_ = false;
};

// Built when the library loads, so that it outlives the statics of the libraries loaded later;
// workers hold it alive too.
const std::shared_ptr<TimerSystem> gSystem = std::make_shared<TimerSystem>();

// Built at the first timer, so that at exit it runs before the statics of everything built
// earlier (the libraries whose callbacks the timers run) are destroyed.
struct ShutdownAtExit {
    ShutdownAtExit() = default;
    ShutdownAtExit(const ShutdownAtExit&) = delete;
    ShutdownAtExit& operator=(const ShutdownAtExit&) = delete;
    ~ShutdownAtExit() { gSystem->Shutdown(); }
};

void EnsureShutdownAtExit() {
    static const ShutdownAtExit guard;
}

}  // namespace

TimerQueue* CreateTimerQueue() {
    return gSystem->NewQueue();
}

TimerQueue* DefaultTimerQueue() {
    return gSystem->DefaultQueue();
}

TimerId CreateTimerQueueTimer(TimerQueue* queue, TimerCallback callback, uint32_t dueMs,
                              uint32_t periodMs) {
    EnsureShutdownAtExit();
    return gSystem->Create(queue, std::move(callback), dueMs, periodMs);
}

bool ChangeTimerQueueTimer(TimerQueue* queue, TimerId id, uint32_t dueMs, uint32_t periodMs) {
    return gSystem->Change(queue, id, dueMs, periodMs);
}

bool DeleteTimerQueueTimer(TimerQueue* queue, TimerId id, Wait wait) {
    return gSystem->Delete(queue, id, wait);
}

void DeleteTimerQueue(TimerQueue* queue) {
    gSystem->DeleteQueue(queue);
}

void StopAllTimers() {
    gSystem->StopAll();
}

void SetClock(Clock* clock) {
    {
        const std::lock_guard lock(gClockMutex);
        gClock = clock;
        gClockSet.store(clock != nullptr, std::memory_order_release);
    }
    gSystem->Wake();
}

void ClockAdvanced() {
    gSystem->Wake();
}

void WaitForTimerCallbacks() {
    gSystem->WaitIdle();
}

std::chrono::steady_clock::time_point SteadyNow() {
    if (!gClockSet.load(std::memory_order_acquire)) {
        return std::chrono::steady_clock::now();
    }
    const std::lock_guard lock(gClockMutex);
    return gClock != nullptr ? gClock->Now() : std::chrono::steady_clock::now();
}

}  // namespace platform
