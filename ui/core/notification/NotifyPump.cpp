#include "core/notification/NotifyPump.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "core/vb/ErrorHook.h"
#include "pelk/platform/window.h"

namespace notification {
namespace {

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

std::atomic<NotifyPump*> gPump{nullptr};
std::atomic<bool> gWakePending{false};
std::thread::id gGuiThread;

std::mutex gDispatcherMutex;
Dispatcher gDispatcher;

std::mutex gPendingMutex;
std::vector<uint32_t> gPendingCodes;

// GUI thread only.
int gDispatchDepth = 0;
std::vector<std::function<void()>> gDispatchEnds;

}  // namespace

NotifyPump::NotifyPump() = default;

NotifyPump* NotifyPump::Instance() {
    return gPump.load();
}

void NotifyPump::Install() {
    if (gPump.load() != nullptr) {
        return;
    }
    gGuiThread = std::this_thread::get_id();
    auto* pump = new NotifyPump;
    pump->setObjectName(QStringLiteral("NotifyPump"));
    if (QCoreApplication::instance() != nullptr) {
        pump->setParent(QCoreApplication::instance());
    }
    gPump.store(pump);
    platform::SetWakeHook(gGuiThread, [] { Wake(); });
}

void NotifyPump::Uninstall() {
    NotifyPump* pump = gPump.exchange(nullptr);
    if (pump == nullptr) {
        return;
    }
    platform::SetWakeHook(gGuiThread, {});
    delete pump;
    gWakePending.store(false);
    const std::lock_guard lock(gPendingMutex);
    gPendingCodes.clear();
}

void NotifyPump::SetDispatcher(Dispatcher dispatcher) {
    const std::lock_guard lock(gDispatcherMutex);
    gDispatcher = std::move(dispatcher);
}

void NotifyPump::Dispatch(uintptr_t code, intptr_t id) {
    Dispatcher dispatcher;
    {
        const std::lock_guard lock(gDispatcherMutex);
        dispatcher = gDispatcher;
    }
    if (!dispatcher) {
        return;
    }
    {
        const Budget budget;
        ++gDispatchDepth;
        err::CatchAndReport(QStringLiteral("DispatchNotify"), [&] { dispatcher(code, id); });
        --gDispatchDepth;
    }
    // Those asked for during the dispatch, and any they ask for in turn.
    while (!gDispatchEnds.empty()) {
        std::vector<std::function<void()>> ends;
        ends.swap(gDispatchEnds);
        for (const std::function<void()>& done : ends) {
            err::CatchAndReport(QStringLiteral("DispatchNotify"), done);
        }
    }
}

bool NotifyPump::AtDispatchEnd(std::function<void()> done) {
    if (gDispatchDepth == 0) {
        return false;
    }
    gDispatchEnds.push_back(std::move(done));
    return true;
}

void NotifyPump::Wake() {
    NotifyPump* pump = gPump.load();
    if (pump != nullptr && !gWakePending.exchange(true)) {
        QCoreApplication::postEvent(pump, new QEvent(kWakeEvent));
    }
}

void NotifyPump::RequestDispatch(uint32_t code) {
    {
        const std::lock_guard lock(gPendingMutex);
        if (std::find(gPendingCodes.begin(), gPendingCodes.end(), code) != gPendingCodes.end()) {
            return;  // a dispatch of this code is already asked for
        }
        gPendingCodes.push_back(code);
    }
    Wake();
}

bool NotifyPump::event(QEvent* event) {
    if (event->type() != kWakeEvent) {
        return QObject::event(event);
    }
    gWakePending.store(false);
    const Budget budget(Budget::Scope::Fresh);
    platform::PumpMessages(Budget::kMaxItems);
    std::vector<uint32_t> codes;
    {
        const std::lock_guard lock(gPendingMutex);
        codes.swap(gPendingCodes);
    }
    for (const uint32_t code : codes) {
        Dispatch(code, 0);
    }
    return true;
}

NotifyPump::Budget::State& NotifyPump::Budget::Current() {
    static State state;  // GUI thread only
    return state;
}

NotifyPump::Budget::Budget(Scope scope) {
    State& current = Current();
    if (scope == Scope::Join && current.active) {
        return;
    }
    saved_ = current;
    restore_ = true;
    current = State{true, false, 0, std::chrono::steady_clock::now() + kMaxTime};
}

NotifyPump::Budget::~Budget() {
    if (restore_) {
        Current() = saved_;
    }
}

bool NotifyPump::Budget::Take() {
    State& current = Current();
    if (!current.active) {
        return true;  // a drain outside any dispatch has no limit
    }
    if (current.spent) {
        return false;
    }
    // The clock is read every 64 items: reading it per item would cost more than the item.
    if (++current.items > kMaxItems ||
        ((current.items & 63) == 0 && std::chrono::steady_clock::now() > current.deadline)) {
        current.spent = true;
        return false;
    }
    return true;
}

}  // namespace notification
