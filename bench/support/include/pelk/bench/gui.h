#pragma once
// What the benchmarks of the window layers share: the GUI thread's load over a run of its event
// loop, a repaint count and the main program with a QApplication on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QObject>

class QWidget;

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace pelk::bench {

// Counts the paint events of the objects it is installed on as an event filter.
class PaintCounter final : public QObject {
public:
    int count() const { return count_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int count_ = 0;
};

// How old records are when the window shows them: told of each record a window takes, with
// the time it was queued, it counts the age of the oldest one taken since the window's last
// repaint at each paint event of the objects it is installed on as an event filter.
class ShownAge final : public QObject {
public:
    using Clock = std::chrono::steady_clock;
    void taken(Clock::time_point queuedAt);
    bool eventFilter(QObject* watched, QEvent* event) override;
    double maxMs() const { return maxMs_; }
    double meanMs() const { return shown_ > 0 ? sumMs_ / static_cast<double>(shown_) : 0; }
    // Installs the counter on every widget under root.
    void watch(QWidget& root);

private:
    std::optional<Clock::time_point> oldest_;
    double maxMs_ = 0;
    double sumMs_ = 0;
    int64_t shown_ = 0;
};

// Calls batch every 10 ms on a thread of its own, until Stop or the end of the object.
class Every10ms {
public:
    explicit Every10ms(std::function<void()> batch);
    ~Every10ms();
    Every10ms(const Every10ms&) = delete;
    Every10ms& operator=(const Every10ms&) = delete;

    void Stop();

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The GUI thread over one run of its event loop.
struct GuiLoad {
    double wallNs = 0;
    double cpuNs = 0;   // the thread's CPU time
    double busyNs = 0;  // awake to about-to-block, summed over the run
    int64_t wakes = 0;  // the times the thread woke from waiting
};

// Runs the calling thread's event loop for ms milliseconds and measures it. The busy time needs
// the plain dispatcher (QT_NO_GLIB=1 before the application), which reports waking and blocking
// around every wait.
GuiLoad RunEventLoop(int ms);

// Runs the calling thread's event loop until `done` holds (asked every millisecond).
void RunEventLoopUntil(const std::function<bool()>& done);

// The counters busy_pct, gui_cpu_pct, wakes_per_s and repaints_per_s, and the run's wall time
// as the iteration's time.
void ReportGuiLoad(benchmark::State& state, const GuiLoad& load, int repaints);

// The records a run sent towards a window and those that reached it: the counters records_sent
// and records_reached (per second of wallNs when it is above 0, else in all), and a benchmark
// error when fewer than half of them reached it, so that an idle window is never measured as a
// fast one. False after the error.
bool ReportReached(benchmark::State& state, int64_t sent, int64_t reached, double wallNs = 0);

// Deletes now what closed windows left for deletion, so that the next measured event loop does
// not pay for the run before it.
void DestroyClosedWindows();

// Runs the benchmarks of argv with a QApplication, on the offscreen platform unless
// QT_QPA_PLATFORM names another, after the window areas installed themselves as at the
// program's start. Returns main's exit code.
int RunWithApplication(int argc, char** argv);

}  // namespace pelk::bench
