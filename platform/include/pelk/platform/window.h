#pragma once
// The process-wide window table: registered messages, FindWindow, SendMessage and PostMessage
// between libraries and the main program. Windows are entries with a 32-bit handle, a title, an
// owner thread and a handler; no widget is involved. The Qt main program pumps its windows from
// its event loop through the wake hook; headless programs and tests pump them themselves.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string_view>
#include <thread>

#include "pelk/platform/export.h"

namespace platform {

constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uint32_t WM_USER = 0x0400;

// Window handles lie in [kFirstWindowHandle, kLastWindowHandle], disjoint from module ids.
constexpr uint32_t kFirstWindowHandle = 0x00100000;
constexpr uint32_t kLastWindowHandle = 0x7FFFFFFF;

enum WindowFlags : uint32_t {
    kWindowNone = 0,
    // A send from another thread is queued as a post and returns 0 at once (the Client window).
    kWindowAsyncAccept = 1,
    // Identical pending posts (msg, wParam, lParam) merge into one.
    kWindowCoalesce = 2,
};

using WindowHandler =
    std::function<intptr_t(uint32_t window, uint32_t msg, uintptr_t wParam, intptr_t lParam)>;

// Registers a window owned by the calling thread. Returns its handle.
PELK_API uint32_t CreateWindow(std::string_view title, std::string_view className,
                               WindowHandler handler, uint32_t flags = kWindowNone);
// Removes the window; its queued items are dropped and a thread blocked sending to it gets 0.
PELK_API bool DestroyWindow(uint32_t window);
PELK_API bool IsWindow(uint32_t window);
// 0xC000 + n, one number per name (compared without case) for the whole process.
PELK_API uint32_t RegisterWindowMessage(std::string_view name);
// This process's windows only; the title is compared without case; className may be null.
PELK_API uint32_t FindWindow(const char* className, std::string_view title);

// 0 at once for a handle that is not a live window; a direct call on the owner thread; a post
// for an AsyncAccept window from another thread; otherwise a blocking send with a pumping wait.
PELK_API intptr_t SendMessage(uint32_t window, uint32_t msg, uintptr_t wParam, intptr_t lParam);
PELK_API bool PostMessage(uint32_t window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

// Called from any thread when a window owned by the thread has new queued items. Once it
// returns, the hook it replaced is no longer running anywhere.
PELK_API void SetWakeHook(std::thread::id owner, std::function<void()> hook);

// Runs up to maxItems queued items of the calling thread's windows (sent items first, then
// posted ones). Returns how many ran.
PELK_API size_t PumpMessages(size_t maxItems = static_cast<size_t>(-1));

// A headless message loop for the calling thread's windows; returns 0 when stop is requested.
PELK_API int RunMessageLoop(std::stop_token stop);

// Waits up to timeoutMs for queued items of the calling thread's windows and runs them.
// Returns how many ran. For tests that wait for a NOTIFY.
PELK_API size_t PumpMessagesFor(uint32_t timeoutMs);

}  // namespace platform
