#pragma once
// The wait of the end-to-end window roads: the road's own pump runs between two looks at the
// condition, so the answer waited for can arrive, until it holds or the time is up.

#include <chrono>
#include <thread>

namespace uitest {

template <typename Condition, typename Pump>
bool PumpUntil(Condition done, Pump pump, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace uitest
