#pragma once
// A wait bounded by the awaited answer: polls the condition until it holds or the generous cap
// passes, so a slow machine only waits longer and a missing answer fails cleanly.

#include <chrono>
#include <thread>

namespace pelk::testing {

// The same wait with a step run between two looks at the condition: an end-to-end road hands
// on its messages there, so the answer it waits for can arrive.
template <typename Pred, typename Step>
bool Eventually(Pred done, Step step, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

template <typename Pred>
bool Eventually(Pred done, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    return Eventually(
        done, [] {}, timeout);
}

}  // namespace pelk::testing
