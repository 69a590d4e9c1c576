#pragma once
// What tests replace of the menu's session commands: the link's reconnect.

#include <cstdint>
#include <functional>

namespace web {

// ReconnectCPHandler of the link adapter by default; 0 means reconnected.
void SetReconnectHook(std::function<int32_t()> hook);

}  // namespace web
