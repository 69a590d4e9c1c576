#pragma once
// A tiny server for the LinkCore tests: answers HELLO as told, records every frame, and sends
// frames or raw bytes on demand.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pelk/linkcore/frame.h"
#include "pelk/linkcore/socket.h"

namespace pelk::testing {

class FakeServer {
public:
    enum class HelloAnswer { Welcome, Silent, Close, Status };

    FakeServer();
    ~FakeServer();

    uint16_t port() const { return port_; }
    void SetHelloAnswer(HelloAnswer a) { hello_ = a; }
    void SetAutoAck(bool on) { autoAck_ = on; }
    // After its WELCOME a connection reads nothing more: a server that has stopped reading.
    void SetStallAfterHello(bool on);

    // Waits until n connections said HELLO.
    bool WaitConnections(size_t n, int timeoutMs = 3000);
    // Waits for the next received frame of the kind (any connection), removing it.
    bool WaitFrame(wire::FrameKind kind, wire::Frame& out, int timeoutMs = 3000);
    // Waits until connection i has ended (the peer closed it).
    bool WaitClosed(size_t i, int timeoutMs = 3000);

    void SendRaw(size_t i, const std::vector<uint8_t>& bytes);
    void Send(size_t i, wire::FrameKind kind, const std::vector<uint8_t>& payload,
              uint8_t flags = 0);
    void Drop(size_t i);

private:
    struct Conn {
        wire::Socket socket;
        std::mutex writeMutex;
        bool ended = false;
    };
    void AcceptLoop();
    void ReadLoop(std::shared_ptr<Conn> c);

    wire::Socket listener_;
    uint16_t port_ = 0;
    HelloAnswer hello_ = HelloAnswer::Welcome;
    bool autoAck_ = true;
    bool stall_ = false;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::shared_ptr<Conn>> conns_;
    size_t greeted_ = 0;
    std::deque<wire::Frame> frames_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace pelk::testing
