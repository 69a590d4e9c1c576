#pragma once
// Taking a listening port on 127.0.0.1. The listeners ask for SO_REUSEADDR, so the server's own
// connections of a run before never keep it from its ports. A port can still be held by what
// another program left: a connection it made from that port (the ports of the row lie in the
// range the system hands out to outgoing connections) lingers in TIME-WAIT for up to a minute
// after it closed, and no socket option binds over it. Such a port comes free by itself, so the
// listener waits for it, saying once in the log what it waits for; a port that a program listens
// on, or that a live connection uses, fails at once with the reason.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// How long a connection may take to send something whole: its first frame or request from
// when it was taken, and the rest of one it has begun. A connection that is quiet between two
// frames is never closed for it: a logged-on user who types nothing is not stalled.
inline constexpr std::chrono::milliseconds kWholeWait{5000};
// How long a web connection may stay quiet between two requests.
inline constexpr std::chrono::milliseconds kKeepAliveWait{30000};
// The connections a port holds at a time; further ones are closed as soon as they are taken.
inline constexpr size_t kMostConnections = 256;
// How long a listener waits after a failed accept before it accepts again.
inline constexpr std::chrono::milliseconds kAcceptRetry{100};

// Accepting on a listener while the server runs. A failed accept (no descriptor left, no memory
// for a socket) never ends it: the first failure of a run is logged with the port and the
// reason, the listener waits kAcceptRetry and accepts again, and the first accept that succeeds
// after failures says so.
class Acceptor {
public:
    Acceptor(std::string where, std::function<void(const std::string&)> log)
        : where_(std::move(where)), log_(std::move(log)) {}
    // The next connection; invalid only once stopped() is true.
    wire::Socket Next(int listenFd, const std::function<bool()>& stopped);
    // One accept on a listener that polls readable: invalid when it failed (logged as above),
    // and the caller polls the listener again after kAcceptRetry.
    wire::Socket Once(int listenFd);

private:
    void Failed(int error);
    void Taken();

    std::string where_;  // "primary port 47001"
    std::function<void(const std::string&)> log_;
    bool failing_ = false;
};

// Whether one more connection may be held beside `held`; the first refusal of a run is logged,
// and the first connection taken again says so.
class ConnectionBound {
public:
    ConnectionBound(std::string where, std::function<void(const std::string&)> log)
        : where_(std::move(where)), log_(std::move(log)) {}
    bool Admit(size_t held);

private:
    std::string where_;
    std::function<void(const std::string&)> log_;
    bool full_ = false;
};

// The threads of a listener's connections, one each while it lasts. Those that have ended are
// joined as new ones start, so that a long day keeps no thread of a connection long gone.
class ConnectionThreads {
public:
    ConnectionThreads() = default;
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;
    ~ConnectionThreads() { JoinAll(); }

    void Start(std::function<void()> fn);
    // Waits for every thread; the caller has ended their connections.
    void JoinAll();

private:
    struct One {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex mutex_;
    std::vector<One> threads_;
};

}  // namespace pelk::sim
