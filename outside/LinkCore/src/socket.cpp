/*
 * Wraps IPv4 TCP and UDP sockets in an owning Socket handle, and adds SharedSocket, through which
 * several threads can use one connection. Connections from ConnectTcp or Accept come back as a
 * Socket, which Adopt takes over and StartTls can then encrypt. Reads take no lock, writes are
 * serialised by sendMutex_, and lifeMutex_ guards replacing, shutting down and closing the
 * descriptor. Where both mutexes are needed, lifeMutex_ is taken first. The free functions below
 * do the system calls and mostly report failure by return value, with errno holding the cause.
 */
#include "pelk/linkcore/socket.h"

#include "pelk/linkcore/tls.h"
#include "tls_session.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace pelk::wire {

Socket& Socket::operator=(Socket&& o) noexcept {
    if (this != &o) {
        // The old descriptor is closed before the new one is taken, so it cannot leak; the self
        // check above keeps a self-move from closing the live one.
        Close();
        fd_ = o.release();
    }
    return *this;
}

void Socket::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Clearing the field makes a second Close a no-op; otherwise it could close an unrelated
        // descriptor that had been given the same number.
        fd_ = -1;
    }
}

SharedSocket::SharedSocket() = default;

SharedSocket::~SharedSocket() {
    Close();
}

void SharedSocket::Adopt(Socket socket) {
    const std::lock_guard life(lifeMutex_);
    const std::lock_guard send(sendMutex_);
    // The temporary Socket closes the previous descriptor and does nothing when fd_ is -1. Holding
    // sendMutex_ means no writer is using that descriptor.
    Socket(fd_).Close();
    fd_ = socket.release();
    sendTimeoutMs_ = SendTimeoutMs();
    if (fd_ >= 0) {
        // The timeout limits how long one send can block, and with it how long a stalled peer can
        // keep a plain writer holding sendMutex_.
        SetSendTimeout(fd_, sendTimeoutMs_);
    }
}

long SharedSocket::Read(void* data, size_t size, int timeoutMs) {
    if (tls_ != nullptr) {
        return TlsRead(*tls_, fd_, data, size, timeoutMs);
    }
    if (timeoutMs >= 0 && !WaitReadable(fd_, timeoutMs)) {
        return kReadTimedOut;
    }
    return ReadSome(fd_, data, size);
}

long SharedSocket::ReadSoon(void* data, size_t size, int micros) {
    // Spinning is for plain connections only: a raw recv would take encrypted bytes away from the
    // TLS session. If the spin ends without data, the normal Read below takes over.
    if (tls_ == nullptr && micros > 0) {
        const long n = SpinRead(fd_, data, size, micros, noSpinUntilNs_);
        if (n != kReadTimedOut) {
            return n;
        }
    }
    return Read(data, size);
}

// The caller must hold sendMutex_, which keeps the bytes of two messages from mixing and tls_ from
// changing during the write.
bool SharedSocket::WriteLocked(const void* data, size_t size) {
    const bool ok = tls_ != nullptr ? TlsWrite(*tls_, fd_, data, size) : WriteAll(fd_, data, size);
    if (!ok) {
        const int error = errno;
        // A failed write may have sent part of a message, so the stream can no longer be
        // continued. Shutting it down also wakes a thread blocked reading. errno is saved around
        // the call because shutdown may overwrite it.
        ShutdownBoth(fd_);
        errno = error;
    }
    return ok;
}

bool SharedSocket::Write(const void* data, size_t size) {
    const std::lock_guard lock(sendMutex_);
    return fd_ >= 0 && WriteLocked(data, size);
}

// Gives up silently when another thread is writing, and reports no result, so it suits only data
// that may be lost. Once it has the lock, the send itself can still block.
void SharedSocket::TryWrite(const void* data, size_t size) {
    std::unique_lock lock(sendMutex_, std::try_to_lock);
    if (lock.owns_lock() && fd_ >= 0) {
        WriteLocked(data, size);
    }
}

void SharedSocket::Shutdown() {
    // Leaves sendMutex_ alone so that it need not wait for a blocked writer; lifeMutex_ keeps the
    // descriptor from being closed and its number reused meanwhile.
    const std::lock_guard lock(lifeMutex_);
    ShutdownBoth(fd_);
}

void SharedSocket::Close() {
    const std::lock_guard life(lifeMutex_);
    // Shutdown must come before taking sendMutex_: a writer blocked in send holds that mutex, and
    // the shutdown makes its send fail so it lets go. Only then are the session and descriptor
    // released.
    ShutdownBoth(fd_);
    const std::lock_guard send(sendMutex_);
    tls_.reset();
    Socket(fd_).Close();
    fd_ = -1;
}

bool SharedSocket::StartTls(const TlsContext& context, bool server, const std::string& host,
                            int timeoutMs, std::string* error) {
    // The handshake runs without sendMutex_, so nothing else should write until it is done. On
    // failure tls_ is unchanged and the descriptor stays open.
    auto session = TlsHandshake(context, fd_, server, host, timeoutMs, error);
    if (session == nullptr) {
        return false;
    }
    const std::lock_guard send(sendMutex_);
    tls_ = std::move(session);
    return true;
}

int SendTimeoutMs() {
    const char* text = std::getenv("PELK_SEND_TIMEOUT_MS");
    if (text == nullptr || *text == '\0') {
        return kSendTimeoutMs;
    }
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number from 1 to 3,600,000: "250" gives 250, while "250ms" and "0"
    // give the default.
    return *end == '\0' && value > 0 && value <= 3'600'000 ? static_cast<int>(value)
                                                           : kSendTimeoutMs;
}

bool SetSendTimeout(int fd, int timeoutMs) {
    timeval limit{};
    limit.tv_sec = timeoutMs / 1000;
    // timeval splits the limit: 2500 ms becomes 2 s and 500,000 µs.
    limit.tv_usec = static_cast<suseconds_t>(timeoutMs % 1000) * 1000;
    return setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0;
}

bool SendTimedOut(int error) {
    // An expired SO_SNDTIMEO makes send fail with EAGAIN or EWOULDBLOCK, not ETIMEDOUT.
    return error == EAGAIN || error == EWOULDBLOCK || error == ETIMEDOUT;
}

bool ResolveHost(std::string_view host, uint32_t& addressNetOrder) {
    const std::string name(host);
    in_addr a{};
    // A dotted address is parsed directly and needs no name lookup. For a name, the first IPv4
    // result is used; on failure the output is left untouched.
    if (inet_pton(AF_INET, name.c_str(), &a) == 1) {
        addressNetOrder = a.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || res == nullptr) {
        return false;
    }
    addressNetOrder = reinterpret_cast<const sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(res);
    return true;
}

int ReadSpinMicros(int fd, int loopbackMicros) {
    const char* text = std::getenv("PELK_READ_SPIN_US");
    if (text != nullptr && *text != '\0') {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        // A set variable overrides the loopback test for any peer. Malformed or out-of-range text,
        // such as "2000", turns spinning off instead of falling back to loopbackMicros.
        return *end == '\0' && value >= 0 && value <= 1000 ? static_cast<int>(value) : 0;
    }
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) {
        return 0;
    }
    bool loopback = false;
    if (peer.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&peer);
        loopback = (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    } else if (peer.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&peer);
        loopback = IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) != 0;
    }
    return loopback ? loopbackMicros : 0;
}

// Polls with non-blocking reads for up to the given time. Returns the byte count, 0 when the peer
// has closed, -1 on error, or kReadTimedOut if nothing came. noSpinUntilNs is a steady-clock time
// that the caller keeps between calls; until then spinning is skipped.
long SpinRead(int fd, void* data, size_t size, int micros, int64_t& noSpinUntilNs) {
    using Clock = std::chrono::steady_clock;
    const auto sinceEpochNs = [](Clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    };
    const auto tryRead = [&] {
        for (;;) {
            const ssize_t n = ::recv(fd, data, size, MSG_DONTWAIT);
            if (n >= 0) {
                return static_cast<long>(n);
            }
            if (errno != EINTR) {
                return errno == EAGAIN || errno == EWOULDBLOCK ? SharedSocket::kReadTimedOut : -1L;
            }
        }
    };
    auto now = Clock::now();
    if (fd < 0 || micros <= 0 || sinceEpochNs(now) < noSpinUntilNs) {
        return SharedSocket::kReadTimedOut;
    }
    const auto deadline = now + std::chrono::microseconds(micros);
    for (;;) {
        const long n = tryRead();
        // The deadline is tested after the read, so data that arrived during the last yield is
        // still picked up.
        if (n != SharedSocket::kReadTimedOut || now >= deadline) {
            return n;
        }
        // With more runnable threads than cores, the thread that writes the answer may be
        // queued on this very core: a spin that kept it would make the answer wait for the
        // whole spin. Yielding lets it run at once and keeps this thread awake.
        const auto before = Clock::now();
        sched_yield();
        now = Clock::now();
        // A late return from the yield shows the core is busy, so spinning is paused for
        // kBusySpinPauseMs and one last read is made.
        if (now - before > std::chrono::microseconds(kLateYieldMicros)) {
            noSpinUntilNs = sinceEpochNs(now + std::chrono::milliseconds(kBusySpinPauseMs));
            return tryRead();
        }
    }
}

void SetNoDelay(int fd) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Socket ConnectTcp(std::string_view host, uint16_t port, int timeoutMs, int* error) {
    auto fail = [error](int e) {
        if (error != nullptr) {
            *error = e;
        }
        return Socket();
    };
    uint32_t address = 0;
    if (!ResolveHost(host, address)) {
        return fail(EHOSTUNREACH);
    }
    // Non-blocking mode makes connect return at once with EINPROGRESS, so that poll can bound the
    // wait by timeoutMs.
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!s.valid()) {
        return fail(errno);
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = address;
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        if (errno != EINPROGRESS) {
            return fail(errno);
        }
        pollfd p{s.fd(), POLLOUT, 0};
        int r = 0;
        do {
            r = ::poll(&p, 1, timeoutMs);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {
            return fail(ETIMEDOUT);
        }
        // poll also reports a refused connection as ready, so SO_ERROR must be read to learn the
        // outcome.
        int soError = 0;
        socklen_t len = sizeof soError;
        if (r < 0 || getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &soError, &len) != 0 ||
            soError != 0) {
            return fail(soError != 0 ? soError : errno);
        }
    }
    const int flags = fcntl(s.fd(), F_GETFL);
    // Back to blocking mode, which ReadSome and WriteAll rely on: they treat EAGAIN as a failure.
    fcntl(s.fd(), F_SETFL, flags & ~O_NONBLOCK);
    SetNoDelay(s.fd());
    return s;
}

namespace {

// A socket of the type bound to address:port with SO_REUSEADDR; invalid (error set) on failure.
Socket BoundSocket(int type, uint32_t addressNetOrder, uint16_t port, int* error) {
    Socket s(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
    const int one = 1;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = addressNetOrder;
    // SO_REUSEADDR has to be set before bind to take effect. The checks stop at the first failure,
    // so errno belongs to that step.
    if (!s.valid() || setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0 ||
        ::bind(s.fd(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        if (error != nullptr) {
            *error = errno;
        }
        return Socket();
    }
    return s;
}

}  // namespace

// Reachable only from this machine over IPv4. With port 0 the system picks a free port, which
// LocalPort can report.
Socket ListenLoopback(uint16_t port, int* error) {
    Socket s = BoundSocket(SOCK_STREAM, htonl(INADDR_LOOPBACK), port, error);
    if (s.valid() && ::listen(s.fd(), 64) != 0) {
        if (error != nullptr) {
            *error = errno;
        }
        return Socket();
    }
    return s;
}

Socket JoinUdpGroup(std::string_view group, uint16_t port, std::string_view interfaceAddress) {
    ip_mreq m{};
    const std::string g(group);
    const std::string i(interfaceAddress);
    if (inet_pton(AF_INET, g.c_str(), &m.imr_multiaddr) != 1) {
        return Socket();
    }
    if (inet_pton(AF_INET, i.c_str(), &m.imr_interface) != 1) {
        // An empty or unparsable interface address leaves the choice of interface to the system,
        // whereas a bad group address is an error.
        m.imr_interface.s_addr = htonl(INADDR_ANY);
    }
    Socket s = BoundSocket(SOCK_DGRAM, htonl(INADDR_ANY), port, nullptr);
    if (!s.valid() || setsockopt(s.fd(), IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m) != 0) {
        return Socket();
    }
    return s;
}

uint16_t LocalPort(int fd) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        return 0;
    }
    return ntohs(sa.sin_port);
}

Socket Accept(int listenFd) {
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            SetNoDelay(fd);
            return Socket(fd);
        }
        // A client that gave up before being accepted (ECONNABORTED) is skipped; other errors end
        // the wait with an invalid Socket.
        if (errno != EINTR && errno != ECONNABORTED) {
            return Socket();
        }
    }
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        // send may take only part of the data: if 4 of 10 bytes go, the loop continues with the
        // other 6. MSG_NOSIGNAL turns a closed peer into an error instead of a process-ending
        // SIGPIPE.
        const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

long ReadSome(int fd, void* data, size_t size) {
    for (;;) {
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n >= 0 || errno != EINTR) {
            return static_cast<long>(n);
        }
    }
}

bool WaitReady(int fd, bool forWrite, int timeoutMs) {
    pollfd p{fd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        // Ready can also mean hang-up or error, which the following read or write then reports.
        // False covers both timeout and poll failure.
        if (r > 0) {
            return true;
        }
        if (r == 0 || errno != EINTR) {
            return false;
        }
    }
}

void ShutdownBoth(int fd) {
    if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
    }
}

void ResetAndClose(Socket& socket) {
    if (!socket.valid()) {
        return;
    }
    // Lingering for zero seconds makes close drop unsent data and reset the TCP connection instead
    // of ending it in the normal way.
    linger l{1, 0};
    setsockopt(socket.fd(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    socket.Close();
}

}  // namespace pelk::wire
