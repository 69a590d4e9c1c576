/*
 * Plays the server side of the link over loopback: one thread accepts, and one thread per
 * connection reads frames, answers HELLO as configured and queues the rest for the test. A
 * connection gets its index when its HELLO has been handled, so tests call WaitConnections before
 * they use that index in Send, Drop or WaitClosed. The state shared by these threads sits behind
 * mutex_, and cv_ is notified when a greeting, a frame or an end is recorded.
 */
#include "fake_server.h"

#include <sys/socket.h>

#include <chrono>

namespace pelk::testing {

using wire::Frame;
using wire::FrameKind;

FakeServer::FakeServer() {
    listener_ = wire::ListenLoopback(0);
    port_ = wire::LocalPort(listener_.fd());
    threads_.emplace_back([this] { AcceptLoop(); });
}

FakeServer::~FakeServer() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so AcceptLoop adds no thread after this block and the join loop
        // below can walk threads_ without the lock. The notify also releases readers stalled after
        // HELLO.
        stopping_ = true;
        cv_.notify_all();
        for (const auto& c : conns_) {
            wire::ShutdownBoth(c->socket.fd());
        }
    }
    wire::ShutdownBoth(listener_.fd());
    for (auto& t : threads_) {
        t.join();
    }
}

void FakeServer::AcceptLoop() {
    for (;;) {
        // Accepts outside the lock, since this blocks until a client comes or the listener is shut
        // down.
        wire::Socket s = wire::Accept(listener_.fd());
        const std::lock_guard lock(mutex_);
        if (!s.valid() || stopping_) {
            return;
        }
        auto c = std::make_shared<Conn>();
        c->socket = std::move(s);
        threads_.emplace_back([this, c] { ReadLoop(c); });
    }
}

void FakeServer::ReadLoop(std::shared_ptr<Conn> c) {
    wire::FrameReader reader;
    std::vector<uint8_t> buf(65536);
    Frame f;
    bool greeted = false;
    for (;;) {
        const long n = wire::ReadSome(c->socket.fd(), buf.data(), buf.size());
        if (n <= 0) {
            break;
        }
        reader.Feed({buf.data(), static_cast<size_t>(n)});
        if (reader.failed()) {
            break;  // garbage, as a real server would close
        }
        // One read can hold several frames or part of one, so the reader is emptied before the
        // next read.
        while (reader.Next(f) == wire::FrameReader::Result::Frame) {
            if (!greeted && f.kind == FrameKind::Hello) {
                greeted = true;
                if (hello_ == HelloAnswer::Close) {
                    // The connection is neither registered nor counted here, so WaitConnections
                    // does not see it.
                    wire::ShutdownBoth(c->socket.fd());
                    continue;
                }
                if (hello_ == HelloAnswer::Welcome) {
                    const auto w = wire::EncodeFrame(FrameKind::Welcome, {});
                    wire::WriteAll(c->socket.fd(), w.data(), w.size());
                } else if (hello_ == HelloAnswer::Status) {
                    const auto s = wire::EncodeFrame(FrameKind::Status, wire::StatusPayload(-100));
                    wire::WriteAll(c->socket.fd(), s.data(), s.size());
                }
                // The answer went out before this registration, so a client can finish opening
                // while the index does not exist yet.
                std::unique_lock lock(mutex_);
                conns_.push_back(c);
                ++greeted_;
                cv_.notify_all();
                if (stall_) {
                    cv_.wait(lock, [this] { return stopping_; });
                }
                // The greeting itself is not queued, so WaitFrame does not find it.
                continue;
            }
            if (f.kind == FrameKind::NotifyOn && autoAck_) {
                // Keeps the ACK from landing in the middle of a frame that the test is sending
                // through SendRaw.
                const std::lock_guard w(c->writeMutex);
                const auto ack = wire::EncodeFrame(FrameKind::Ack, {});
                wire::WriteAll(c->socket.fd(), ack.data(), ack.size());
            }
            const std::lock_guard lock(mutex_);
            frames_.push_back(f);
            cv_.notify_all();
        }
    }
    const std::lock_guard lock(mutex_);
    c->ended = true;
    cv_.notify_all();
}

// Call it before the client connects; a connection already accepted keeps its buffer size.
void FakeServer::SetStallAfterHello(bool on) {
    stall_ = on;
    // A small receive buffer, inherited by the connections accepted later, fills sooner.
    const int size = 4096;
    setsockopt(listener_.fd(), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

// Counts greetings since the start, not open connections: after two greetings and one close,
// waiting for 2 still succeeds at once.
bool FakeServer::WaitConnections(size_t n, int timeoutMs) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return greeted_ >= n; });
}

bool FakeServer::WaitFrame(FrameKind kind, Frame& out, int timeoutMs) {
    std::unique_lock lock(mutex_);
    // The predicate removes the frame it finds, and frames of other kinds keep their places. With
    // NotifyOn and Request queued, waiting for Request leaves NotifyOn for a later call.
    auto found = [&] {
        for (auto it = frames_.begin(); it != frames_.end(); ++it) {
            if (it->kind == kind) {
                out = std::move(*it);
                frames_.erase(it);
                return true;
            }
        }
        return false;
    };
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), found);
}

bool FakeServer::WaitClosed(size_t i, int timeoutMs) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                        [&] { return i < conns_.size() && conns_[i]->ended; });
}

void FakeServer::SendRaw(size_t i, const std::vector<uint8_t>& bytes) {
    std::shared_ptr<Conn> c;
    {
        // Only the lookup holds mutex_. A write can block on a slow client, and the reader threads
        // need the mutex to record frames meanwhile.
        const std::lock_guard lock(mutex_);
        c = conns_.at(i);
    }
    const std::lock_guard w(c->writeMutex);
    wire::WriteAll(c->socket.fd(), bytes.data(), bytes.size());
}

void FakeServer::Send(size_t i, FrameKind kind, const std::vector<uint8_t>& payload,
                      uint8_t flags) {
    SendRaw(i, wire::EncodeFrame(kind, payload, 'N', 'N', flags));
}

void FakeServer::Drop(size_t i) {
    const std::lock_guard lock(mutex_);
    // Shuts the socket down without closing it, so the descriptor stays valid for the reader
    // thread, which sees the end and sets ended.
    wire::ShutdownBoth(conns_.at(i)->socket.fd());
}

}  // namespace pelk::testing
