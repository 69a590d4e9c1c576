#pragma once
// The nudge every component gives the main program: the registered window message "NOTIFY" sent
// to the hidden top-level window titled "Client", looked up each time; nothing when it does not
// exist. From a thread other than the window's the platform queues it without making the
// sender wait.

#include <cstdint>

namespace pelk::common {

// Sends NOTIFY with the first parameter code and the second 0. False when there is no window.
bool NotifyClientWindow(uintptr_t code = 0);

}  // namespace pelk::common
