/*
 * Measures how windows and the GUI thread behave under load and turns the results into benchmark
 * counters. The two event filters only observe: they note paint events and pass them on.
 * RunEventLoop runs the calling thread's loop for a set time and fills a GuiLoad, which
 * ReportGuiLoad relates to the wall time, while ReportReached turns a run that delivered too
 * little into an error. Every10ms calls its batch on a second thread, so the batch runs alongside
 * the loop.
 */
#include "pelk/bench/gui.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/forms/InstallAreas.h"
#include "pelk/bench/support.h"

namespace pelk::bench {

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        ++count_;
    }
    return QObject::eventFilter(watched, event);
}

void ShownAge::taken(Clock::time_point queuedAt) {
    // Only the first record after a paint sets the time. Records queued at 0, 4 and 9 ms and
    // painted at 12 ms give one sample of 12 ms.
    if (!oldest_) {
        oldest_ = queuedAt;
    }
}

bool ShownAge::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && oldest_) {
        const double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - *oldest_).count();
        maxMs_ = std::max(maxMs_, ms);
        sumMs_ += ms;
        ++shown_;
        // Further paints add no sample until taken is called again, so several watched widgets
        // painting in one repaint count once.
        oldest_.reset();
    }
    return QObject::eventFilter(watched, event);
}

void ShownAge::watch(QWidget& root) {
    // findChildren descends through all levels but leaves out root itself, and widgets created
    // later are not watched.
    for (QWidget* part : root.findChildren<QWidget*>()) {
        part->installEventFilter(this);
    }
}

// stop_ is declared before thread_, so the flag is initialised before the thread that reads it
// starts.
Every10ms::Every10ms(std::function<void()> batch)
    : thread_([this, batch = std::move(batch)] {
          auto next = std::chrono::steady_clock::now();
          while (!stop_.load()) {
              batch();
              // Steps from the previous deadline and not from now, so a 3 ms batch is followed by
              // about 7 ms of sleep. After a batch longer than 10 ms the next calls follow at once
              // until the schedule is caught up.
              next += std::chrono::milliseconds(10);
              std::this_thread::sleep_until(next);
          }
      }) {}

Every10ms::~Every10ms() {
    Stop();
}

void Every10ms::Stop() {
    stop_ = true;
    // False after the first join, which lets the destructor follow an explicit Stop. The join
    // waits for a batch under way, so the batch itself must not call Stop.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void RunEventLoopUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(1);
    loop.exec();
}

GuiLoad RunEventLoop(int ms) {
    GuiLoad load;
    QElapsedTimer awakeAt;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const auto awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] {
        awakeAt.start();
        ++load.wakes;
    });
    const auto block = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        // A block before the first wake has no start to measure from.
        if (awakeAt.isValid()) {
            load.busyNs += static_cast<double>(awakeAt.nsecsElapsed());
            awakeAt.invalidate();
        }
    });

    QElapsedTimer wall;
    wall.start();
    const int64_t cpuBefore = ThreadCpuNs();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    load.wallNs = static_cast<double>(wall.nsecsElapsed());
    load.cpuNs = static_cast<double>(ThreadCpuNs() - cpuBefore);
    // The handlers hold references to locals of this call, and the dispatcher outlives it.
    QObject::disconnect(awake);
    QObject::disconnect(block);
    return load;
}

void ReportGuiLoad(benchmark::State& state, const GuiLoad& load, int repaints) {
    state.counters["busy_pct"] = 100.0 * load.busyNs / load.wallNs;
    state.counters["gui_cpu_pct"] = 100.0 * load.cpuNs / load.wallNs;
    state.counters["repaints_per_s"] = repaints * 1e9 / load.wallNs;
    state.counters["wakes_per_s"] = static_cast<double>(load.wakes) * 1e9 / load.wallNs;
    state.SetIterationTime(load.wallNs / 1e9);
}

void DestroyClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ReportReached(benchmark::State& state, int64_t sent, int64_t reached, double wallNs) {
    const double per = wallNs > 0 ? 1e9 / wallNs : 1.0;
    const char* unit = wallNs > 0 ? "_per_s" : "";
    state.counters[std::string("records_sent") + unit] = static_cast<double>(sent) * per;
    state.counters[std::string("records_reached") + unit] = static_cast<double>(reached) * per;
    // Of 100 records sent, 49 reached is an error and 50 is not; a run that sent none is an error
    // too.
    if (sent <= 0 || reached * 2 < sent) {
        const std::string why = "only " + std::to_string(reached) + " of the " +
                                std::to_string(sent) + " records sent reached the window";
        state.SkipWithError(why.c_str());
        return false;
    }
    return true;
}

int RunWithApplication(int argc, char** argv) {
    // Has to come before QApplication, whose constructor chooses the platform plugin.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    // As the program's main: every window area the benchmark links registers its windows, rows
    // and prices now, or the windows it opens take nothing.
    pelkui::InstallAreas();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace pelk::bench
