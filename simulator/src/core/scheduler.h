#pragma once
// Runs work at a time of the simulator's clock on one thread of its own. The clock is the steady
// clock plus an offset that "clock advance" moves, so advancing it brings due work forward.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace pelk::sim {

class Scheduler {
public:
    using Clock = std::chrono::steady_clock;
    Scheduler();
    ~Scheduler();
    void After(std::chrono::milliseconds delay, std::function<void()> work);
    void Advance(std::chrono::milliseconds by);
    std::chrono::milliseconds offset() const;
    Clock::time_point Now() const;
    void Stop();

private:
    void Run();
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::multimap<Clock::time_point, std::function<void()>> work_;
    std::chrono::milliseconds offset_{0};
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace pelk::sim
