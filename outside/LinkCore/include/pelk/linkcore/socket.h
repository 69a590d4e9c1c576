#pragma once
// TCP sockets for the link, the price stream and the simulator: connect with a time limit,
// loopback listeners, complete writes. Every call is safe on any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace pelk::wire {

// Owns one socket descriptor; closes it on destruction.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket(Socket&& o) noexcept : fd_(o.release()) {}
    Socket& operator=(Socket&& o) noexcept;
    ~Socket() { Close(); }

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Close();

private:
    int fd_ = -1;
};

class TlsContext;
struct TlsSession;
struct TlsSessionDeleter {
    void operator()(TlsSession* session) const;
};

// How long one send may wait for the peer to take bytes before the write fails (SO_SNDTIMEO):
// a server that stops reading must not hold a writer, and the bus lock it runs under, for
// ever. PELK_SEND_TIMEOUT_MS (a positive number) replaces it, for tests.
constexpr int kSendTimeoutMs = 5000;
int SendTimeoutMs();
// Sets the send time-out on the descriptor; false when the system refuses it.
bool SetSendTimeout(int fd, int timeoutMs);
// True for the errno of a send that gave up on its time-out.
bool SendTimedOut(int error);

// One connected descriptor shared by a reader thread, writers on any thread and closers: one
// writer at a time, every write limited by the send time-out, a shutdown from any thread wakes the
// reader, and the reader closes it at its end. The number is never closed while a writer holds it,
// so it cannot be reused under one. With StartTls every read and write goes through TLS; the calls
// stay the same.
class SharedSocket {
public:
    SharedSocket();
    SharedSocket(const SharedSocket&) = delete;
    SharedSocket& operator=(const SharedSocket&) = delete;
    ~SharedSocket();

    void Adopt(Socket socket);
    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

    // Runs the TLS handshake as client (verifying the server's certificate for host) or as
    // server. False with the reason when it fails or TLS is not built in.
    bool StartTls(const TlsContext& context, bool server, const std::string& host, int timeoutMs,
                  std::string* error);
    bool tls() const { return tls_ != nullptr; }
    // The send time-out set when the descriptor was adopted.
    int sendTimeoutMs() const { return sendTimeoutMs_; }

    // For the reader thread, the one that closes it: bytes read, 0 at the end of the stream,
    // -1 on an error, kReadTimedOut when nothing came within timeoutMs (-1: no limit).
    static constexpr long kReadTimedOut = -2;
    long Read(void* data, size_t size, int timeoutMs = -1);
    // For the reader thread, as Read (no limit) when it expects bytes soon: for at most micros
    // it first tries to read without sleeping (see SpinRead). Never spins over TLS, whose
    // buffered bytes the descriptor does not show.
    long ReadSoon(void* data, size_t size, int micros);

    // Writes every byte; on failure shuts the connection down, so the reader sees the end, and
    // leaves errno as the failed send set it (SendTimedOut tells a stalled peer).
    bool Write(const void* data, size_t size);
    // Runs fn(write) as the one writer, write(data, size) writing every byte; false when closed
    // or when fn returns false.
    template <typename Fn>
    bool WithWriter(Fn fn) {
        const std::lock_guard lock(sendMutex_);
        return fd_ >= 0 &&
               fn([this](const void* data, size_t size) { return WriteLocked(data, size); });
    }
    // As Write, but skipped when another writer is blocked.
    void TryWrite(const void* data, size_t size);
    void Shutdown();
    void Close();

private:
    bool WriteLocked(const void* data, size_t size);

    std::mutex lifeMutex_;  // shutdown and close
    std::mutex sendMutex_;  // one writer; held while the descriptor is closed
    int fd_ = -1;
    int sendTimeoutMs_ = kSendTimeoutMs;
    int64_t noSpinUntilNs_ = 0;  // the reader thread's own
    std::unique_ptr<TlsSession, TlsSessionDeleter> tls_;
};

// The first IPv4 address of a dotted quad or host name; false when none is found.
bool ResolveHost(std::string_view host, uint32_t& addressNetOrder);

// A TCP connection with TCP_NODELAY, or an invalid socket (error receives errno, or
// EHOSTUNREACH for a name that does not resolve, ETIMEDOUT after timeoutMs).
Socket ConnectTcp(std::string_view host, uint16_t port, int timeoutMs, int* error = nullptr);

// A listening TCP socket on 127.0.0.1 (port 0: an ephemeral port), SO_REUSEADDR.
Socket ListenLoopback(uint16_t port, int* error = nullptr);
// A UDP socket on the port that has joined the multicast group on the interface of the local
// address (any interface when it is not a dotted quad); invalid on failure.
Socket JoinUdpGroup(std::string_view group, uint16_t port, std::string_view interfaceAddress);
// The local port of a bound socket; 0 on failure.
uint16_t LocalPort(int fd);
// Blocks until a connection arrives or the listener is shut down; TCP_NODELAY is set.
Socket Accept(int listenFd);

void SetNoDelay(int fd);

// How long a reader that expects an answer polls for it before it sleeps: waking a sleeping
// reader costs about 10 us on loopback, a spin of tens of microseconds costs nothing while no
// answer is awaited. PELK_READ_SPIN_US (0 to 1000, 0 for never) sets it for every peer; by
// default loopbackMicros on a loopback connection and never elsewhere.
constexpr int kLoopbackSpinMicros = 50;
int ReadSpinMicros(int fd, int loopbackMicros = kLoopbackSpinMicros);
// Tries to read without sleeping (a non-blocking recv, which leaves the socket lock to the
// sender) until bytes come or micros have passed: what ReadSome returns, or
// SharedSocket::kReadTimedOut when nothing came. Between tries it yields the core. A yield that
// comes back kLateYieldMicros late means the core went to other work for a time slice: on a
// busy machine a spinning thread then waits behind that work when the bytes come, where a
// sleeping one is woken at once. Such a spin ends there, and none starts before noSpinUntilNs
// (steady clock), which it sets kBusySpinPauseMs ahead. Shorter delays, common on a machine
// with some other work, leave the spin on: it still beats a wake-up there.
constexpr int kLateYieldMicros = 200;
constexpr int kBusySpinPauseMs = 10;
long SpinRead(int fd, void* data, size_t size, int micros, int64_t& noSpinUntilNs);

// Writes every byte (MSG_NOSIGNAL, partial writes finished, EINTR retried).
bool WriteAll(int fd, const void* data, size_t size);
// One read; 0 at the end of the stream, below 0 on error (EINTR retried).
long ReadSome(int fd, void* data, size_t size);
// Waits until the socket is readable (or writable); false on time-out or error.
bool WaitReady(int fd, bool forWrite, int timeoutMs);
inline bool WaitReadable(int fd, int timeoutMs) {
    return WaitReady(fd, false, timeoutMs);
}
// Wakes every thread blocked on the socket (shutdown of both directions).
void ShutdownBoth(int fd);
// Closes with a reset instead of an orderly end (SO_LINGER 0).
void ResetAndClose(Socket& socket);

}  // namespace pelk::wire
