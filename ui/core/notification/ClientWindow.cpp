#include "core/notification/ClientWindow.h"

#include <atomic>
#include <mutex>

#include "core/notification/NotifyPump.h"
#include "pelk/platform/window.h"

namespace notification {
namespace {

std::atomic<uint32_t> gWindow{0};
std::mutex gSysCommandMutex;
std::function<void(uintptr_t, intptr_t)> gSysCommand;

}  // namespace

uint32_t NotifyMessage() {
    static const uint32_t message = platform::RegisterWindowMessage("NOTIFY");
    return message;
}

intptr_t NotifyWndProc(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg == NotifyMessage()) {
        NotifyPump::Dispatch(wParam, lParam);
    } else if (msg == platform::WM_SYSCOMMAND) {
        std::function<void(uintptr_t, intptr_t)> handler;
        {
            const std::lock_guard lock(gSysCommandMutex);
            handler = gSysCommand;
        }
        if (handler) {
            handler(wParam, lParam);
        }
    }
    return 0;
}

uint32_t CreateNotifyWindow() {
    if (const uint32_t existing = gWindow.load(); existing != 0) {
        return existing;
    }
    const uint32_t window = platform::CreateWindow(
        "Client", "STATIC",
        [](uint32_t, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
            return NotifyWndProc(msg, wParam, lParam);
        },
        platform::kWindowAsyncAccept | platform::kWindowCoalesce);
    gWindow.store(window);
    return window;
}

void DestroyNotifyWindow() {
    if (const uint32_t window = gWindow.exchange(0); window != 0) {
        platform::DestroyWindow(window);
    }
}

uint32_t NotifyWindow() {
    return gWindow.load();
}

void SetSysCommandHandler(std::function<void(uintptr_t, intptr_t)> handler) {
    const std::lock_guard lock(gSysCommandMutex);
    gSysCommand = std::move(handler);
}

}  // namespace notification
