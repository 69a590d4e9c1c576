#pragma once
// A wait bounded by the awaited answer: polls the condition until it holds or the generous cap
// passes, so a slow machine only waits longer and a missing answer fails cleanly.

#include <chrono>
#include <thread>

namespace pelk::testing {

template <typename Pred>
bool Eventually(Pred done, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace pelk::testing
