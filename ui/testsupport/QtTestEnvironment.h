#pragma once
// Every window test runs with one QApplication on the offscreen platform (or the desktop the run
// asks for, Desktop.h), the C locale and a 1024 x 786 screen; it is created before the first test
// and removed after the last.

#include <functional>

namespace uitest {

// Processes posted events until the condition holds or the time is up. True when it held.
template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 2000);

// Processes posted and due events for the given time (no sleeping in between).
void ProcessEventsFor(int ms);

// A test's own windows or procedures under the program's names, registered once the libraries
// the test links have installed theirs, so that they take those names' place. Returns true (for
// a namespace-scope constant).
bool AfterInstall(std::function<void()> registration);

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
