#pragma once
// Every window test runs with one QApplication on the offscreen platform, the C locale and a
// 1024 x 786 screen; it is created before the first test and removed after the last.

namespace uitest {

// Processes posted events until the condition holds or the time is up. True when it held.
template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 2000);

// Processes posted and due events for the given time (no sleeping in between).
void ProcessEventsFor(int ms);

}  // namespace uitest

#include <QCoreApplication>
#include <QElapsedTimer>

namespace uitest {

template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

}  // namespace uitest
