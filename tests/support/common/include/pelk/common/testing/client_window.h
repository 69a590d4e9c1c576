#pragma once
// A headless "Client" window for tests: created on the test's thread, it records the first
// parameter of every NOTIFY it receives. A NOTIFY from another thread is queued to the window;
// WaitFor pumps the queue until the codes arrive.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include "pelk/platform/window.h"

namespace pelk::common::testing {

class ClientWindow {
public:
    ClientWindow()
        : notify_(platform::RegisterWindowMessage("NOTIFY")),
          handle_(platform::CreateWindow(
              "Client", "STATIC",
              [this](uint32_t, uint32_t msg, uintptr_t wParam, intptr_t) -> intptr_t {
                  if (msg == notify_) {
                      const std::lock_guard lock(mutex_);
                      codes_.push_back(wParam);
                  }
                  return 0;
              },
              platform::kWindowAsyncAccept)) {}
    ~ClientWindow() { platform::DestroyWindow(handle_); }
    ClientWindow(const ClientWindow&) = delete;
    ClientWindow& operator=(const ClientWindow&) = delete;

    uint32_t handle() const { return handle_; }

    // Runs what other threads queued and returns every code received so far.
    std::vector<uintptr_t> Codes() {
        platform::PumpMessages();
        const std::lock_guard lock(mutex_);
        return codes_;
    }
    // Pumps until at least n codes were received; false on time-out.
    bool WaitFor(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Codes().size() < n) {
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::milliseconds(0)) {
                return false;
            }
            platform::PumpMessagesFor(static_cast<uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
        }
        return true;
    }
    void Clear() {
        platform::PumpMessages();
        const std::lock_guard lock(mutex_);
        codes_.clear();
    }

private:
    const uint32_t notify_;
    std::mutex mutex_;
    std::vector<uintptr_t> codes_;
    const uint32_t handle_;
};

}  // namespace pelk::common::testing
