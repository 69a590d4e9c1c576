#pragma once
// A reply that only answers a request of ours. One that comes while nothing of ours waits for it
// (a server's repeat, a late answer to a request given up, a forged one) is dropped with one
// journal line and changes nothing.

#include <string_view>

namespace pelk::common {

// True when the reply is awaited; otherwise one line ("<component>: <topic> arrived while no
// request waits for it; dropped") and false.
bool TakeAwaitedReply(std::string_view component, std::string_view topic, bool awaited);

}  // namespace pelk::common
