#pragma once
// The notification dispatcher: what the Client window runs for every NOTIFY, on the GUI thread.
// Code 0 scans the rows of every topic in a fixed order; the row, header and market codes serve
// the books and the market windows; 7001 shows the pending-transaction window (NotifyCodes.h).
// Each row drains its mailbox (every item is popped before its consumer runs) and hands it to
// its window: the dealer books by the book row road, the session's rows by the session row road
// (SessionRows.h), the others by the operation registered under their name, once per item.
// Unknown codes do nothing.

#include <cstdint>

namespace notification {

void DispatchNotify(uintptr_t code, intptr_t id);

// Installs DispatchNotify behind the Client window and the WM_SYSCOMMAND line; the program's
// start-up calls it before the first window is made.
void InstallRoad();

}  // namespace notification
