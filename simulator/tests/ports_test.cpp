// pelksim's ports after a restart and against what other programs hold: its own closed
// connections never keep it from its ports; a closed connection of another program that still
// holds one (TIME-WAIT) is waited for, and only a port another program really holds fails, at
// once, naming the port and why.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "pelk/linkcore/socket.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

using namespace std::chrono_literals;

sockaddr_in Loopback(uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A TCP socket bound to 127.0.0.1:port (0: any), with SO_REUSEADDR when asked.
wire::Socket Bound(uint16_t port, bool reuse) {
    wire::Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int one = 1;
    if (reuse) {
        ::setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    const sockaddr_in a = Loopback(port);
    EXPECT_EQ(::bind(s.fd(), reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    return s;
}

// What another program leaves behind when it closes a connection it made: a TIME-WAIT on the
// port it made it from. Returns that port; peer gets the port it was made to.
uint16_t ClosedConnectionOnAPort(uint16_t* peer) {
    wire::Socket listener = wire::ListenLoopback(0);
    *peer = wire::LocalPort(listener.fd());
    wire::Socket client = Bound(0, false);
    const uint16_t port = wire::LocalPort(client.fd());
    const sockaddr_in to = Loopback(*peer);
    EXPECT_EQ(::connect(client.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    wire::Socket accepted = wire::Accept(listener.fd());
    client.Close();  // the client closes first: the TIME-WAIT is on its side
    char byte = 0;
    EXPECT_EQ(::recv(accepted.fd(), &byte, 1, 0), 0);
    accepted.Close();
    return port;
}

// Ends that TIME-WAIT as the system allows: a connection attempt to it from its peer's port is
// answered with an acknowledgement the attempt resets, and the reset ends the TIME-WAIT.
void EndClosedConnection(uint16_t port, uint16_t peer) {
    wire::Socket s = Bound(peer, true);
    const sockaddr_in to = Loopback(port);
    ::connect(s.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

struct LogLines {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool Has(std::string_view text) {
        const std::lock_guard lock(mutex);
        for (const std::string& l : lines) {
            if (l.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

Options OnPorts(const Ports& ports, LogLines* log) {
    Options o;
    o.ports = ports;
    o.log = [log](std::string_view line) {
        const std::lock_guard lock(log->mutex);
        log->lines.emplace_back(line);
    };
    return o;
}

// Stopped with clients on every port (its side closes first, so the TIME-WAITs are its own),
// a simulator on the same ports comes up at once.
TEST(SimulatorPorts, TakesItsPortsBackAtOnceAfterAStop) {
    LogLines log;
    Simulator first(OnPorts({}, &log));
    ASSERT_TRUE(first.Start());
    const Ports ports = first.ports();
    std::vector<wire::Socket> clients;
    for (const uint16_t p : {ports.primary, ports.backup, ports.nonPersistent, ports.broadcast,
                             ports.stream, ports.web, ports.control}) {
        clients.push_back(wire::ConnectTcp("127.0.0.1", p, 2000));
        ASSERT_TRUE(clients.back().valid());
    }
    std::this_thread::sleep_for(100ms);
    first.Stop();
    Simulator again(OnPorts(ports, &log));
    std::string error;
    const auto before = std::chrono::steady_clock::now();
    ASSERT_TRUE(again.Start(&error)) << error;
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_EQ(again.ports().primary, ports.primary);
    EXPECT_EQ(again.ports().control, ports.control);
}

// A port that only another program's closed connection holds: the simulator waits, says so
// once, and takes the port as soon as it is free.
TEST(SimulatorPorts, WaitsForAPortAClosedConnectionOfAnotherProgramHolds) {
    uint16_t peer = 0;
    const uint16_t port = ClosedConnectionOnAPort(&peer);
    LogLines log;
    Ports ports;
    ports.backup = port;
    Simulator sim(OnPorts(ports, &log));
    std::string error;
    auto started = std::async(std::launch::async, [&] { return sim.Start(&error); });
    for (int i = 0; i < 100 && !log.Has("TIME-WAIT"); ++i) {
        ASSERT_EQ(started.wait_for(20ms), std::future_status::timeout) << error;
    }
    EXPECT_TRUE(log.Has("backup port " + std::to_string(port) +
                        ": a connection another program closed holds it"));
    EndClosedConnection(port, peer);
    ASSERT_EQ(started.wait_for(5s), std::future_status::ready);
    ASSERT_TRUE(started.get()) << error;
    EXPECT_EQ(sim.ports().backup, port);
}

// A port another program listens on fails at once, naming the port and the program.
TEST(SimulatorPorts, APortAnotherProgramListensOnFailsAtOnceNamingIt) {
    wire::Socket other = wire::ListenLoopback(0);
    const uint16_t port = wire::LocalPort(other.fd());
    LogLines log;
    Ports ports;
    ports.stream = port;
    Simulator sim(OnPorts(ports, &log));
    std::string error;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(sim.Start(&error));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_EQ(error.rfind("stream port " + std::to_string(port) +
                              ": another program listens on it (pid " + std::to_string(::getpid()),
                          0),
              0u)
        << error;
    EXPECT_FALSE(log.Has("TIME-WAIT"));
}

}  // namespace
}  // namespace pelk::sim
