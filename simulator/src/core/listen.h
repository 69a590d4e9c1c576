#pragma once
// Taking a listening port on 127.0.0.1. The listeners ask for SO_REUSEADDR, so the server's own
// connections of a run before never keep it from its ports. A port can still be held by what
// another program left: a connection it made from that port (the ports of the row lie in the
// range the system hands out to outgoing connections) lingers in TIME-WAIT for up to a minute
// after it closed, and no socket option binds over it. Such a port comes free by itself, so the
// listener waits for it, saying once in the log what it waits for; a port that a program listens
// on, or that a live connection uses, fails at once with the reason.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pelk/linkcore/socket.h"

namespace pelk::sim {

enum class PortUse {
    Free,        // nothing holds it
    Closing,     // only connections that are closing (TIME-WAIT and the like)
    Connection,  // a live connection uses it as its own port
    Listener,    // a program listens on it
};

struct PortHolder {
    PortUse use = PortUse::Free;
    // "pid 1234 (name)" when the holder is a process of this user; empty otherwise.
    std::string program;
};

// What holds a TCP port of 127.0.0.1 (or of every address) now, from the system's socket table.
PortHolder HolderOf(uint16_t port);

// How long a port held only by closing connections is waited for: TIME-WAIT lasts 60 s.
inline constexpr std::chrono::seconds kClosingPortWait{65};

// A listening socket on 127.0.0.1:port (0: ephemeral), waiting while only closing connections
// hold it. On failure an invalid socket, and error says "<name> port <n>: <why>".
wire::Socket ListenWhenFree(uint16_t port, std::string_view name,
                            const std::function<void(const std::string&)>& log, std::string* error);

}  // namespace pelk::sim
