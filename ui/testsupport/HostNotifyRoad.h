#pragma once
// For end-to-end window tests on a component host that keeps the NOTIFY messages its "Client"
// window received (the order road's host): each one goes on to the main program's notification
// road with its code, so the windows see the components' answers as the program would.

#include <QCoreApplication>

#include <chrono>
#include <cstddef>

#include "shell/notification/DispatchNotify.h"
#include "testsupport/RoadWait.h"

namespace uitest {

template <typename Host>
class HostNotifyRoad {
public:
    explicit HostNotifyRoad(Host& host) : host_(host) {}

    // Hands on the notifies that arrived since the last call, then runs the road.
    void Pump() {
        const auto seen = host_.Notifies();
        for (size_t i = handled_; i < seen.size(); ++i) {
            notification::DispatchNotify(seen[i].code, 0);
        }
        handled_ = seen.size();
        QCoreApplication::processEvents();
        notification::DispatchNotify(0, 0);
    }
    // Pumps until the condition holds or the time is up; true when it held.
    template <typename Condition>
    bool Until(Condition done, int ms = 10000) {
        return uitest::PumpUntil(
            done, [this] { Pump(); }, ms);
    }

private:
    Host& host_;
    size_t handled_ = 0;
};

}  // namespace uitest
