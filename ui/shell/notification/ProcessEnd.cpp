/*
 * Ends the process once a sent log-off has been answered or its time is up. EndProcess waits
 * first, then calls the replacement hook if one is set, else exits.
 */
#include "shell/notification/ProcessEnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "pelk/platform/process.h"
#include "shell/modules/MainState.h"
#include "shell/notification/Items.h"

namespace mdlMainGenericCode {
namespace {

std::function<void()>& EndHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<bool()>& LeftCheck() {
    static std::function<bool()> check;
    return check;
}

// The log-off has left once its answer is on its way back.
bool LogoffAnswered() {
    return notification::Road().UILOGOFP.pending();
}

}  // namespace

void SetEndProcessHook(std::function<void()> hook) {
    EndHook() = std::move(hook);
}

void SetLogoffLeftCheck(std::function<bool()> check) {
    LeftCheck() = std::move(check);
}

void WaitForLogoffToLeave(int maxMs) {
    // With no log-off sent there is nothing to wait for.
    if (!State().LogoffSent) {
        return;
    }
    const std::function<bool()> left = LeftCheck() ? LeftCheck() : LogoffAnswered;
    QElapsedTimer timer;
    timer.start();
    // The check comes before the clock, so an answer already there costs no turn; with maxMs 0 no
    // events are processed.
    while (!left() && timer.elapsed() < maxMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

void EndProcess() {
    WaitForLogoffToLeave();
    if (EndHook()) {
        EndHook()();
        // With a hook set, EndProcess returns to its caller.
        return;
    }
    platform::ExitProcessNow(0);
}

}  // namespace mdlMainGenericCode
