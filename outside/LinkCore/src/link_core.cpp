#include "pelk/linkcore/link_core.h"

#include <poll.h>
#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "pelk/linkcore/frame.h"
#include "pelk/linkcore/socket.h"
#include "pelk/linkcore/tls.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"

using pelk::wire::Frame;
using pelk::wire::FrameKind;
using pelk::wire::FrameReader;
using pelk::wire::Socket;

namespace {

void Log(platform::LogLevel level, const std::string& text) {
    platform::LogLine(level, "LinkCore: " + text);
}

std::string Peer(const char* host, uint16_t port) {
    return std::string(host != nullptr ? host : "") + ":" + std::to_string(port);
}

// A proxy written as user:password@host keeps only the host in the log.
std::string WithoutCredentials(const char* text) {
    std::string s = text != nullptr ? text : "";
    const auto at = s.rfind('@');
    return at == std::string::npos ? s : s.substr(at + 1);
}

constexpr int64_t kAnswerExpectedNs = 1'000'000'000;

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Connection {
    pelk::wire::SharedSocket socket;
    std::atomic<bool> closing{false};
};

struct Context : Connection {
    uintptr_t handle = 0;
    char kind = pelk::wire::kPersistent;
    std::string peer;
    LinkCallback lossCallback = nullptr;
    std::atomic<LinkCallback> reply{nullptr};
    std::atomic<LinkCallback> notify{nullptr};
    // The reader thread, so that calls from inside its callbacks can tell. An id, not a
    // thread_local: dynamic TLS in a library loaded at run time trips LeakSanitizer's scan.
    std::atomic<std::thread::id> reader{};

    // Requests written and not yet answered, and when the last went out: while an answer is
    // owed the reader polls briefly before it sleeps (spinMicros, set before it starts). A
    // request never answered stops it kAnswerExpected after the last one.
    int spinMicros = 0;
    std::atomic<int32_t> owed{0};
    std::atomic<int64_t> lastRequestNs{0};

    // The reader sleeps in its wait after the last answer, so the spin alone never caught the
    // next one: every answer paid a wake-up after the server's work. A request wakes a sleeping
    // reader instead, so that its wake-up overlaps the server's work and its spin catches the
    // answer.
    std::atomic<bool> sleeping{false};
    int wakeFd = -1;  // an eventfd, while spinMicros > 0

    // Counted before the write, so that the reader already expects the answer it may read next.
    void RequestOwed() {
        lastRequestNs.store(SteadyNs(), std::memory_order_relaxed);
        owed.fetch_add(1, std::memory_order_seq_cst);
    }
    // After the write: waking a sleeping thread costs the writer microseconds (more on a virtual
    // machine), which held the request back when it came first. Woken now, the reader wakes up
    // while the server works.
    void WakeReader() {
        if (wakeFd >= 0 && sleeping.load(std::memory_order_seq_cst)) {
            const uint64_t one = 1;
            [[maybe_unused]] const auto ignored = ::write(wakeFd, &one, sizeof one);
        }
    }
    // Before a read that would sleep: waits for bytes or a request's wake. False when woken
    // with nothing to read yet (the caller spins for the answer first).
    bool WaitForBytesOrRequest() {
        if (wakeFd < 0 || socket.tls()) {
            return true;
        }
        sleeping.store(true, std::memory_order_seq_cst);
        if (AnswerExpected()) {
            sleeping.store(false, std::memory_order_relaxed);
            return false;
        }
        pollfd p[2] = {{socket.fd(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int r = ::poll(p, 2, -1);
        sleeping.store(false, std::memory_order_relaxed);
        if (r > 0 && (p[1].revents & POLLIN) != 0) {
            uint64_t count = 0;
            [[maybe_unused]] const auto ignored = ::read(wakeFd, &count, sizeof count);
        }
        // An error or hang-up on the socket is for the read to report.
        return r < 0 ? errno != EINTR : p[0].revents != 0;
    }
    ~Context() {
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
    }
    void Answered() {
        int32_t n = owed.load(std::memory_order_relaxed);
        while (n > 0 && !owed.compare_exchange_weak(n, n - 1, std::memory_order_relaxed)) {
        }
    }
    bool AnswerExpected() const {
        return spinMicros > 0 && owed.load(std::memory_order_acquire) > 0 &&
               SteadyNs() - lastRequestNs.load(std::memory_order_relaxed) < kAnswerExpectedNs;
    }

    std::mutex ackMutex;
    std::condition_variable ackCv;
    uint64_t acks = 0;
    bool ended = false;

    void* id() const { return reinterpret_cast<void*>(handle); }
};

struct Broadcast : Connection {
    LinkCallback callback = nullptr;
    void* context = nullptr;
    bool udp = false;
    // Held while a block is handed over: a close from another thread waits for it, so that
    // nothing the callback uses is taken down under it, and no block is handed over after.
    std::mutex handing;
    std::condition_variable handed;
    bool inHand = false;
    std::atomic<std::thread::id> reader{};
};

}  // namespace

struct LinkCoreState {
    std::mutex mutex;
    std::map<uintptr_t, std::shared_ptr<Context>> contexts;
    uintptr_t nextHandle = 0x1000;
    std::shared_ptr<Broadcast> broadcast;
    bool ending = false;                                // the destructor runs: nothing new opens
    std::unique_ptr<pelk::wire::TlsContext> clientTls;  // made at the first open with SSL

    // The client TLS context; null (with rc) when this build has none or it cannot be made.
    const pelk::wire::TlsContext* ClientTls(int& rc) {
        if (!pelk::wire::TlsAvailable()) {
            rc = linkcore::kTlsUnavailable;
            return nullptr;
        }
        const std::lock_guard lock(mutex);
        if (clientTls == nullptr) {
            std::string why;
            clientTls = pelk::wire::TlsContext::Client({}, &why);
            if (clientTls == nullptr) {
                Log(platform::LogLevel::Err, "TLS: " + why);
                rc = linkcore::kTlsFailed;
                return nullptr;
            }
        }
        return clientTls.get();
    }

    // Reader threads: joined once they have ended, so that none is left half-way at exit.
    std::mutex threadsMutex;
    std::condition_variable threadsCv;
    int running = 0;
    std::map<std::thread::id, std::thread> readers;
    std::vector<std::thread::id> ended;

    bool Ending() {
        const std::lock_guard lock(mutex);
        return ending;
    }
    std::shared_ptr<Context> Find(void* handle) {
        const std::lock_guard lock(mutex);
        const auto it = contexts.find(reinterpret_cast<uintptr_t>(handle));
        return it == contexts.end() ? nullptr : it->second;
    }
    std::shared_ptr<Context> Take(void* handle) {
        const std::lock_guard lock(mutex);
        const auto it = contexts.find(reinterpret_cast<uintptr_t>(handle));
        if (it == contexts.end()) {
            return nullptr;
        }
        auto c = it->second;
        contexts.erase(it);
        return c;
    }
    void ThreadEnded() {
        const std::lock_guard lock(threadsMutex);
        --running;
        ended.push_back(std::this_thread::get_id());
        threadsCv.notify_all();
    }
    // Joins the threads that have ended (they only return after ThreadEnded). Called with
    // threadsMutex held.
    void ReapEnded() {
        for (auto it = ended.begin(); it != ended.end();) {
            const auto r = readers.find(*it);
            if (r == readers.end()) {
                ++it;
                continue;
            }
            r->second.join();
            readers.erase(r);
            it = ended.erase(it);
        }
    }
};

namespace {

// Callbacks under way on the reader threads of every link, so that a host can wait for the
// last one to return before it takes down what the callbacks use.
std::atomic<int> g_callbacksInFlight{0};

struct InFlight {
    InFlight() { g_callbacksInFlight.fetch_add(1, std::memory_order_acq_rel); }
    ~InFlight() { g_callbacksInFlight.fetch_sub(1, std::memory_order_acq_rel); }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
};

// Delivers one application message, never truncated: above 32767 bytes a -202 goes instead.
void Deliver(LinkCallback cb, void* id, std::span<uint8_t> payload, const char* what) {
    if (cb == nullptr) {
        return;
    }
    if (payload.size() > pelk::wire::kMaxDeliverable) {
        Log(platform::LogLevel::Err, std::string(what) + " of " + std::to_string(payload.size()) +
                                         " bytes dropped (longer than 32767)");
        const InFlight busy;
        cb(id, nullptr, linkcore::kMiddlewareRequestError);
        return;
    }
    if (payload.empty()) {
        Log(platform::LogLevel::Warn, std::string("empty ") + what + " ignored");
        return;
    }
    const InFlight busy;
    cb(id, payload.data(), static_cast<short>(payload.size()));
}

void HandOverBlock(Broadcast& b, std::span<uint8_t> payload) {
    {
        const std::lock_guard lock(b.handing);
        if (b.closing) {
            return;
        }
        b.inHand = true;
    }
    Deliver(b.callback, b.context, payload, "broadcast block");
    {
        const std::lock_guard lock(b.handing);
        b.inHand = false;
    }
    b.handed.notify_all();
}

void Dispatch(Context& c, Frame& f) {
    switch (f.kind) {
        case FrameKind::Reply:
            c.Answered();
            Deliver(c.reply.load(), c.id(), f.payload, "reply");
            break;
        case FrameKind::Notification:
            Deliver(c.notify.load(), c.id(), f.payload, "notification");
            break;
        case FrameKind::Ack: {
            const std::lock_guard lock(c.ackMutex);
            ++c.acks;
            c.ackCv.notify_all();
            break;
        }
        case FrameKind::Status: {
            int16_t code = 0;
            if (!pelk::wire::ParseStatus(f.payload, code)) {
                Log(platform::LogLevel::Warn, "malformed STATUS frame ignored");
                break;
            }
            const bool toNotify = (f.flags & pelk::wire::kStatusToNotify) != 0;
            if (!toNotify) {
                c.Answered();
            }
            const LinkCallback cb = toNotify ? c.notify.load() : c.reply.load();
            if (cb != nullptr) {
                const InFlight busy;
                cb(c.id(), nullptr, code);
            }
            break;
        }
        case FrameKind::Welcome:
            break;
        default:
            Log(platform::LogLevel::Warn,
                std::string("unexpected ") + pelk::wire::FrameKindName(f.kind) + " frame ignored");
            break;
    }
}

// spin() tells whether an answer is expected, and for how many microseconds to spin for it.
// wait() runs before a read that would sleep; false sends the loop back to spin().
template <typename OnFrame, typename Spin, typename Wait>
void ReadFrames(pelk::wire::SharedSocket& socket, FrameReader& reader, OnFrame onFrame,
                bool& garbled, Spin spin, Wait wait) {
    std::vector<uint8_t> buffer(65536);
    Frame f;
    for (;;) {
        for (;;) {
            const auto r = reader.Next(f);
            if (r == FrameReader::Result::Frame) {
                onFrame(f);
                continue;
            }
            if (r == FrameReader::Result::Error) {
                garbled = true;
                return;
            }
            break;
        }
        const int micros = spin();
        if (micros <= 0 && !wait()) {
            continue;
        }
        const long n = socket.ReadSoon(buffer.data(), buffer.size(), micros);
        if (n <= 0) {
            return;
        }
        reader.Feed({buffer.data(), static_cast<size_t>(n)});
    }
}

void RunContextReader(std::shared_ptr<LinkCoreState> state, std::shared_ptr<Context> c,
                      FrameReader reader) {
    c->reader = std::this_thread::get_id();
    bool garbled = false;
    ReadFrames(
        c->socket, reader, [&c](Frame& f) { Dispatch(*c, f); }, garbled,
        [&c] { return c->AnswerExpected() ? c->spinMicros : 0; },
        [&c] { return c->WaitForBytesOrRequest(); });
    if (garbled) {
        Log(platform::LogLevel::Err, "garbled frame from " + c->peer + "; connection closed");
    }
    state->Take(c->id());
    c->socket.Close();
    if (!c->closing.exchange(true)) {
        const short code = c->kind == pelk::wire::kPersistent ? linkcore::kPersistentLost
                                                              : linkcore::kNonPersistentLost;
        Log(platform::LogLevel::Warn,
            "context to " + c->peer + " lost (" + std::to_string(code) + ")");
        if (c->lossCallback != nullptr) {
            const InFlight busy;
            c->lossCallback(c->id(), nullptr, code);
        }
    }
    {
        const std::lock_guard lock(c->ackMutex);
        c->ended = true;
        c->ackCv.notify_all();
    }
    state->ThreadEnded();
}

void RunBroadcastReader(std::shared_ptr<LinkCoreState> state, std::shared_ptr<Broadcast> b,
                        FrameReader reader) {
    b->reader = std::this_thread::get_id();
    if (b->udp) {
        std::vector<uint8_t> datagram(65536);
        for (;;) {
            const long n = b->socket.Read(datagram.data(), datagram.size());
            if (n <= 0 || b->closing) {
                break;
            }
            HandOverBlock(*b, {datagram.data(), static_cast<size_t>(n)});
        }
    } else {
        bool garbled = false;
        ReadFrames(
            b->socket, reader,
            [&b](Frame& f) {
                if (f.kind == FrameKind::Bcast) {
                    HandOverBlock(*b, f.payload);
                }
            },
            garbled, [] { return 0; }, [] { return true; });
        if (garbled) {
            Log(platform::LogLevel::Err, "garbled frame on the broadcast channel; closed");
        }
    }
    b->socket.Close();
    if (!b->closing.exchange(true)) {
        // Told like any other lost channel, so that the prices shown are not taken as live.
        Log(platform::LogLevel::Warn,
            "broadcast channel lost (" + std::to_string(linkcore::kNonPersistentLost) + ")");
        if (b->callback != nullptr) {
            const InFlight busy;
            b->callback(b->context, nullptr, linkcore::kNonPersistentLost);
        }
    }
    state->ThreadEnded();
}

// Connects (with TLS when a context is given), says HELLO and waits for WELCOME. Returns a
// LinkCore code; on success the socket and the reader (holding any bytes that followed WELCOME)
// are ready for the reader thread.
int Handshake(const char* host, uint16_t port, char kind, const char* url,
              const pelk::wire::TlsContext* tls, pelk::wire::SharedSocket& socket,
              FrameReader& reader) {
    int error = 0;
    const std::string name = host != nullptr ? host : "";
    Socket s = pelk::wire::ConnectTcp(name, port, linkcore::kConnectTimeoutMs, &error);
    if (!s.valid()) {
        Log(platform::LogLevel::Warn,
            "cannot reach " + Peer(host, port) + " (" + std::strerror(error) + ")");
        return linkcore::kUnreachable;
    }
    socket.Adopt(std::move(s));
    std::string why;
    if (tls != nullptr &&
        !socket.StartTls(*tls, false, name, linkcore::kHandshakeTimeoutMs, &why)) {
        Log(platform::LogLevel::Err, "TLS with " + Peer(host, port) + " failed: " + why);
        return linkcore::kTlsFailed;
    }
    const auto hello =
        pelk::wire::EncodeFrame(FrameKind::Hello, pelk::wire::HelloPayload(kind, url ? url : ""));
    if (!socket.Write(hello.data(), hello.size())) {
        return linkcore::kUnreachable;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(linkcore::kHandshakeTimeoutMs);
    std::vector<uint8_t> buffer(4096);
    Frame f;
    for (;;) {
        const auto r = reader.Next(f);
        if (r == FrameReader::Result::Frame) {
            if (f.kind == FrameKind::Welcome) {
                return linkcore::kOk;
            }
            Log(platform::LogLevel::Err, "server " + Peer(host, port) + " refused the open (" +
                                             pelk::wire::FrameKindName(f.kind) + ")");
            return linkcore::kHandshakeRefused;
        }
        if (r == FrameReader::Result::Error) {
            Log(platform::LogLevel::Err, "garbled handshake from " + Peer(host, port));
            return linkcore::kHandshakeRefused;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        const long n = left > 0 ? socket.Read(buffer.data(), buffer.size(), static_cast<int>(left))
                                : pelk::wire::SharedSocket::kReadTimedOut;
        if (n == pelk::wire::SharedSocket::kReadTimedOut) {
            Log(platform::LogLevel::Warn, "no WELCOME from " + Peer(host, port) + " within 2 s");
            return linkcore::kUnreachable;
        }
        if (n <= 0) {
            Log(platform::LogLevel::Warn, "server " + Peer(host, port) + " closed the open");
            return linkcore::kUnreachable;
        }
        reader.Feed({buffer.data(), static_cast<size_t>(n)});
    }
}

template <typename Fn>
bool StartThread(LinkCoreState& state, Fn fn) {
    // Held while the thread is made and filed, so that its end is always found filed.
    const std::lock_guard lock(state.threadsMutex);
    state.ReapEnded();
    try {
        std::thread t(std::move(fn));
        ++state.running;
        const auto id = t.get_id();
        state.readers.emplace(id, std::move(t));
        return true;
    } catch (const std::system_error& e) {
        Log(platform::LogLevel::Err, std::string("cannot start a reader thread: ") + e.what());
        return false;
    }
}

int OpenContext(const std::shared_ptr<LinkCoreState>& state, char kind, const char* host,
                short port, const char* proxyHost, short proxyPort, void** context, const char* url,
                LinkCallback reply, bool ssl) {
    if (context == nullptr) {
        return linkcore::kBadArgument;
    }
    *context = nullptr;
    if (state->Ending()) {
        return linkcore::kUnreachable;
    }
    const auto p = static_cast<uint16_t>(port);
    const pelk::wire::TlsContext* tls = nullptr;
    if (ssl) {
        int rc = linkcore::kOk;
        tls = state->ClientTls(rc);
        if (tls == nullptr) {
            Log(platform::LogLevel::Err, rc == linkcore::kTlsUnavailable
                                             ? "SSL was asked for " + Peer(host, p) +
                                                   " but this build has no TLS; not opened"
                                             : "no TLS context for " + Peer(host, p));
            return rc;
        }
    }
    if (proxyHost != nullptr && proxyHost[0] != '\0') {
        Log(platform::LogLevel::Info, "proxy " + WithoutCredentials(proxyHost) + ":" +
                                          std::to_string(static_cast<uint16_t>(proxyPort)) +
                                          " noted; connecting direct");
    }
    auto c = std::make_shared<Context>();
    FrameReader reader;
    const int rc = Handshake(host, p, kind, url, tls, c->socket, reader);
    if (rc != linkcore::kOk) {
        c->socket.Close();
        return rc;
    }
    c->kind = kind;
    c->peer = Peer(host, p);
    c->spinMicros = pelk::wire::ReadSpinMicros(c->socket.fd());
    if (c->spinMicros > 0) {
        c->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    c->lossCallback = reply;
    c->reply = reply;
    {
        const std::lock_guard lock(state->mutex);
        if (state->ending) {
            c->socket.Close();
            return linkcore::kUnreachable;
        }
        c->handle = state->nextHandle;
        state->nextHandle += 0x10;
        state->contexts[c->handle] = c;
    }
    if (!StartThread(*state, [state, c, r = std::move(reader)]() mutable {
            RunContextReader(state, c, std::move(r));
        })) {
        state->Take(c->id());
        c->closing = true;
        c->socket.Close();
        return linkcore::kUnreachable;
    }
    Log(platform::LogLevel::Info,
        std::string(kind == pelk::wire::kPersistent ? "persistent" : "non-persistent") +
            " context open to " + c->peer + (ssl ? " (TLS)" : "") +
            (url != nullptr && url[0] != '\0' ? std::string(" url ") + url : std::string()));
    *context = c->id();
    return linkcore::kOk;
}

int CloseContext(LinkCoreState& state, void* context) {
    const auto c = state.Take(context);
    if (c == nullptr) {
        return linkcore::kBadArgument;
    }
    c->closing = true;
    const auto bye = pelk::wire::EncodeFrame(FrameKind::Bye, {});
    c->socket.TryWrite(bye.data(), bye.size());
    // The reader thread closes the descriptor and ends; it is never waited for here.
    c->socket.Shutdown();
    Log(platform::LogLevel::Info, "context to " + c->peer + " closed");
    return linkcore::kOk;
}

void CloseBroadcast(LinkCoreState& state) {
    std::shared_ptr<Broadcast> b;
    {
        const std::lock_guard lock(state.mutex);
        b = std::move(state.broadcast);
    }
    if (b != nullptr) {
        b->closing = true;
        b->socket.Shutdown();
        // A block being handed over ends before the close returns (the quit's close, then the
        // program's end); the reader itself closing from its callback does not wait for itself.
        if (b->reader.load() != std::this_thread::get_id()) {
            std::unique_lock lock(b->handing);
            if (!b->handed.wait_for(lock, std::chrono::seconds(2), [&b] { return !b->inHand; })) {
                Log(platform::LogLevel::Warn,
                    "a broadcast block was still being handed over at the close");
            }
        }
    }
}

// The socket is shut down by then, so the loss follows through the context's callback.
void ReportSendFailure(const Context& c, int error) {
    if (pelk::wire::SendTimedOut(error)) {
        Log(platform::LogLevel::Err, "send to " + c.peer + " timed out after " +
                                         std::to_string(c.socket.sendTimeoutMs()) +
                                         " ms (the server takes nothing); connection closed");
    } else {
        Log(platform::LogLevel::Err,
            "send to " + c.peer + " failed (" + std::strerror(error) + "); connection closed");
    }
}

int SendFrame(LinkCoreState& state, void* context, FrameKind kind, char mode1, char mode2,
              const unsigned char* data, short length, LinkCallback reply) {
    const auto c = state.Find(context);
    if (c == nullptr || data == nullptr || length <= 0) {
        return linkcore::kBadArgument;
    }
    if (reply != nullptr) {
        c->reply = reply;
    }
    auto frame = pelk::wire::EncodeFrame(kind, {data, static_cast<size_t>(length)}, mode1, mode2);
    c->RequestOwed();
    const bool sent = c->socket.Write(frame.data(), frame.size());
    const int error = errno;
    c->WakeReader();
    // The frame may be a log-on or a password change: no copy stays behind in freed memory.
    explicit_bzero(frame.data(), frame.size());
    if (sent) {
        return linkcore::kOk;
    }
    ReportSendFailure(*c, error);
    return linkcore::kSendFailed;
}

bool UdpWanted() {
    const char* v = std::getenv("PELK_BCAST");
    return v != nullptr && std::strcmp(v, "udp") == 0;
}

}  // namespace

LinkCore::LinkCore() : state_(std::make_shared<LinkCoreState>()) {}

LinkCore::~LinkCore() {
    std::vector<uintptr_t> handles;
    {
        const std::lock_guard lock(state_->mutex);
        state_->ending = true;
        for (const auto& [h, c] : state_->contexts) {
            handles.push_back(h);
        }
    }
    for (const auto h : handles) {
        CloseContext(*state_, reinterpret_cast<void*>(h));
    }
    CloseBroadcast(*state_);
    // Callbacks use their owner's state, so every reader thread is joined before the owner goes
    // on; only the caller's own (a callback destroying its LinkCore) cannot be, and it holds
    // the shared state until it ends.
    const auto me = std::this_thread::get_id();
    std::unique_lock lock(state_->threadsMutex);
    const int own = state_->readers.count(me) != 0 ? 1 : 0;
    const auto othersEnded = [this, own] { return state_->running <= own; };
    if (!state_->threadsCv.wait_for(lock, std::chrono::seconds(2), othersEnded)) {
        Log(platform::LogLevel::Warn, "waiting for reader threads still in a callback");
        state_->threadsCv.wait(lock, othersEnded);
    }
    state_->ReapEnded();
    if (const auto it = state_->readers.find(me); it != state_->readers.end()) {
        it->second.detach();
        state_->readers.erase(it);
    }
}

LinkCore& LinkCore::operator=(const LinkCore&) {
    return *this;
}

int LinkCore::InitializeAppContext(const char* host, short port, const char* proxyHost,
                                   short proxyPort, bool, void** context, const char* url,
                                   LinkCallback reply, bool ssl) {
    return OpenContext(state_, pelk::wire::kPersistent, host, port, proxyHost, proxyPort, context,
                       url, reply, ssl);
}

int LinkCore::InitializeNPAppContext(const char* host, short port, const char* proxyHost,
                                     short proxyPort, bool, void** context, const char* url,
                                     LinkCallback reply, bool ssl, int) {
    return OpenContext(state_, pelk::wire::kNonPersistent, host, port, proxyHost, proxyPort,
                       context, url, reply, ssl);
}

int LinkCore::SendMessageA(void* context, char mode1, char mode2, unsigned char* data, short length,
                           LinkCallback reply) {
    return SendFrame(*state_, context, FrameKind::Request, mode1, mode2, data, length, reply);
}

int LinkCore::SendLogonMessage(void* context, unsigned char* data, char mode, short length,
                               LinkCallback reply) {
    return SendFrame(*state_, context, FrameKind::Logon, mode, 'N', data, length, reply);
}

int LinkCore::CallNotification(void* context, LinkCallback notify) {
    const auto c = state_->Find(context);
    if (c == nullptr) {
        return linkcore::kBadArgument;
    }
    c->notify = notify;
    uint64_t before = 0;
    {
        const std::lock_guard lock(c->ackMutex);
        before = c->acks;
    }
    const auto notifyOn = pelk::wire::EncodeFrame(FrameKind::NotifyOn, {});
    if (!c->socket.Write(notifyOn.data(), notifyOn.size())) {
        return linkcore::kSendFailed;
    }
    if (c->reader.load() == std::this_thread::get_id()) {
        return linkcore::kOk;  // the ACK can only be read once this callback returns
    }
    std::unique_lock lock(c->ackMutex);
    const bool acked =
        c->ackCv.wait_for(lock, std::chrono::milliseconds(linkcore::kHandshakeTimeoutMs),
                          [&] { return c->acks > before || c->ended; });
    return acked && c->acks > before ? linkcore::kOk : linkcore::kUnreachable;
}

int LinkCore::InitBroadcast(void* context, const char* bindAddress, const char* mcastAddress,
                            short port, LinkCallback broadcast, bool) {
    CloseBroadcast(*state_);
    if (state_->Ending()) {
        return linkcore::kUnreachable;
    }
    const auto p = static_cast<uint16_t>(port);
    auto b = std::make_shared<Broadcast>();
    b->callback = broadcast;
    b->context = context;
    FrameReader reader;
    if (UdpWanted()) {
        Socket s = pelk::wire::JoinUdpGroup(mcastAddress != nullptr ? mcastAddress : "", p,
                                            bindAddress != nullptr ? bindAddress : "");
        if (!s.valid()) {
            Log(platform::LogLevel::Warn, "cannot join the broadcast group " +
                                              Peer(mcastAddress, p) + " (" + std::strerror(errno) +
                                              ")");
            return linkcore::kUnreachable;
        }
        b->udp = true;
        b->socket.Adopt(std::move(s));
    } else {
        const int rc =
            Handshake("127.0.0.1", p, pelk::wire::kBroadcast, "", nullptr, b->socket, reader);
        if (rc != linkcore::kOk) {
            b->socket.Close();
            return rc;
        }
    }
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->ending) {
            b->socket.Close();
            return linkcore::kUnreachable;
        }
        state_->broadcast = b;
    }
    if (!StartThread(*state_, [state = state_, b, r = std::move(reader)]() mutable {
            RunBroadcastReader(state, b, std::move(r));
        })) {
        CloseBroadcast(*state_);
        b->socket.Close();
        return linkcore::kUnreachable;
    }
    Log(platform::LogLevel::Info, std::string("broadcast joined on ") +
                                      (b->udp ? Peer(mcastAddress, p) : Peer("127.0.0.1", p)));
    return linkcore::kOk;
}

int LinkCore::UNInitBroadcast(void*, const char*, const char*, short, LinkCallback, bool) {
    CloseBroadcast(*state_);
    return linkcore::kOk;
}

int LinkCore::ShutdownAppContext(void* context, int) {
    return CloseContext(*state_, context);
}

int LinkCore::ReleaseAppContext(void* context) {
    return CloseContext(*state_, context);
}

// How many link callbacks are under way now, over every link of the process.
extern "C" PELK_EXPORT int LinkCoreCallbacksInFlight() {
    return g_callbacksInFlight.load(std::memory_order_acquire);
}
