#pragma once
// The hidden platform window titled "Client" (class "STATIC"): the main program's identity on
// the bus. NOTIFY sent or posted to it from any thread runs DispatchNotify on the GUI thread;
// a send from another thread never waits (the window accepts it as a post), and identical
// pending posts merge. It has no widget.

#include <cstdint>
#include <functional>

namespace notification {

// GUI thread. Creates the window once and returns its handle.
uint32_t CreateNotifyWindow();
// After this FindWindow("Client") gives 0 and the bus only calls the callbacks.
void DestroyNotifyWindow();
uint32_t NotifyWindow();
// The registered message number of "NOTIFY".
uint32_t NotifyMessage();

// What the window does with WM_SYSCOMMAND.
void SetSysCommandHandler(std::function<void(uintptr_t wParam, intptr_t lParam)> handler);

// The window's handler: NOTIFY to DispatchNotify, WM_SYSCOMMAND to its handler, else 0.
intptr_t NotifyWndProc(uint32_t msg, uintptr_t wParam, intptr_t lParam);

}  // namespace notification
