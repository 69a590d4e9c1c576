/*
 * Runs the link's byte stream through OpenSSL on a connected descriptor. A TlsContext holds the
 * certificates and protocol settings, TlsHandshake makes a session from it and turns the
 * descriptor non-blocking, and TlsRead and TlsWrite then retry on that session, waiting in poll
 * with the mutex released so that a waiting reader does not hold up a writer. Without
 * PELK_WITH_TLS the same functions exist, but contexts and handshakes come back null with an error
 * text.
 */
#include "pelk/linkcore/tls.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "pelk/linkcore/socket.h"
#include "tls_session.h"

#ifdef PELK_WITH_TLS
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#endif

namespace pelk::wire {

#ifdef PELK_WITH_TLS

namespace {

// Reports the oldest entry of this thread's OpenSSL error queue and drops the rest, so a later
// failure is not described by leftovers. With an empty queue, as after a plain time-out, the text
// stays "unknown TLS error".
std::string LastTlsError() {
    char text[256] = "unknown TLS error";
    if (const unsigned long e = ERR_get_error()) {
        ERR_error_string_n(e, text, sizeof text);
    }
    ERR_clear_error();
    return text;
}

bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

// OpenSSL writes with write(2), which raises SIGPIPE on a closed connection; the link reports
// that as an error instead. Blocks the signal on this thread for the call and takes away one
// that became pending.
class NoSigPipe {
public:
    NoSigPipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE that was pending before the call belongs to someone else, so the destructor
        // must not consume it.
        hadPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    // Drains first and restores the mask last: unblocking with our SIGPIPE still pending would
    // deliver it. The zero time-out makes sigtimedwait a check that does not block.
    ~NoSigPipe() {
        if (!hadPending_) {
            const timespec zero{0, 0};
            while (sigtimedwait(&pipe_, nullptr, &zero) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    NoSigPipe(const NoSigPipe&) = delete;
    NoSigPipe& operator=(const NoSigPipe&) = delete;

private:
    sigset_t pipe_;
    sigset_t old_;
    bool hadPending_ = false;
};

// Waits for the direction OpenSSL asked for; false on time-out or error.
bool WaitFor(int fd, int sslError, int timeoutMs) {
    return WaitReady(fd, sslError == SSL_ERROR_WANT_WRITE, timeoutMs);
}

}  // namespace

// One SSL object; OpenSSL allows one caller at a time, so every call takes the mutex and no
// caller holds it while it waits in poll.
struct TlsSession {
    std::mutex mutex;
    SSL* ssl = nullptr;
    ~TlsSession() {
        // SSL_free leaves the descriptor open, because SSL_set_fd attaches it without ownership;
        // closing it stays with the caller.
        if (ssl != nullptr) {
            SSL_free(ssl);
        }
    }
};

bool TlsAvailable() {
    return true;
}

// Defined here because TlsSession is only forward-declared in the header, and delete needs the
// complete type to run its destructor.
void TlsSessionDeleter::operator()(TlsSession* session) const {
    delete session;
}

// Sessions may outlive the context: SSL_new takes its own reference on the SSL_CTX.
TlsContext::~TlsContext() {
    SSL_CTX_free(static_cast<SSL_CTX*>(native_));
}

std::unique_ptr<TlsContext> TlsContext::Client(const std::string& caFile, std::string* error) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (ctx == nullptr) {
        Fail(error, LastTlsError());
        return nullptr;
    }
    // Owns ctx from here on, so the early return below frees it.
    std::unique_ptr<TlsContext> out(new TlsContext(ctx));
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    std::string file = caFile;
    // The CA source is chosen in order: the argument, then PELK_CA_FILE, then OpenSSL's default
    // paths. A variable set to an empty text counts as unset.
    if (file.empty()) {
        const char* env = std::getenv("PELK_CA_FILE");
        file = env != nullptr ? env : "";
    }
    const int ok = file.empty() ? SSL_CTX_set_default_verify_paths(ctx)
                                : SSL_CTX_load_verify_locations(ctx, file.c_str(), nullptr);
    if (ok != 1) {
        Fail(error, "cannot load the CA file " + file + ": " + LastTlsError());
        return nullptr;
    }
    return out;
}

std::unique_ptr<TlsContext> TlsContext::Server(const std::string& certFile,
                                               const std::string& keyFile, std::string* error) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (ctx == nullptr) {
        Fail(error, LastTlsError());
        return nullptr;
    }
    std::unique_ptr<TlsContext> out(new TlsContext(ctx));
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // The key check comes last because it compares the two items loaded before it. The chain stops
    // at the first failure, so the error text describes that one.
    if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(ctx) != 1) {
        Fail(error, "cannot load " + certFile + " / " + keyFile + ": " + LastTlsError());
        return nullptr;
    }
    return out;
}

std::unique_ptr<TlsSession, TlsSessionDeleter> TlsHandshake(const TlsContext& context, int fd,
                                                            bool server, const std::string& host,
                                                            int timeoutMs, std::string* error) {
    std::unique_ptr<TlsSession, TlsSessionDeleter> session(new TlsSession);
    session->ssl = SSL_new(static_cast<SSL_CTX*>(context.native()));
    if (session->ssl == nullptr || SSL_set_fd(session->ssl, fd) != 1) {
        Fail(error, LastTlsError());
        return nullptr;
    }
    if (!server) {
        // The name (or address) the certificate must carry.
        X509_VERIFY_PARAM* param = SSL_get0_param(session->ssl);
        X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1) {
            X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
            SSL_set_tlsext_host_name(session->ssl, host.c_str());
        }
    }
    // Non-blocking mode makes OpenSSL return WANT_READ or WANT_WRITE instead of blocking in the
    // kernel; without it the deadline below could not be kept.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // One deadline covers the whole handshake, however many round trips it takes. With timeoutMs
    // 2000 and 1500 ms used up, the next wait gets 500 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int r = 0;
        {
            const NoSigPipe guard;
            r = server ? SSL_accept(session->ssl) : SSL_connect(session->ssl);
        }
        if (r == 1) {
            return session;
        }
        const int e = SSL_get_error(session->ssl, r);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if ((e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) || left <= 0 ||
            !WaitFor(fd, e, static_cast<int>(left))) {
            // A refused certificate is named by its verification result, which says more than the
            // queue's general handshake error.
            const long verify = SSL_get_verify_result(session->ssl);
            Fail(error, verify != X509_V_OK ? std::string("certificate not accepted: ") +
                                                  X509_verify_cert_error_string(verify)
                                            : "TLS handshake failed: " + LastTlsError());
            return nullptr;
        }
    }
}

// Returns the byte count, 0 at the end of the stream, -1 on an error, or kReadTimedOut when one
// wait passes without an event. The time-out applies to each poll, so a retry after a partial TLS
// record starts it afresh.
long TlsRead(TlsSession& session, int fd, void* data, size_t size, int timeoutMs) {
    for (;;) {
        int r = 0;
        int e = 0;
        {
            const std::lock_guard lock(session.mutex);
            const NoSigPipe guard;
            r = SSL_read(session.ssl, data, static_cast<int>(std::min<size_t>(size, 1 << 30)));
            // Must stay under the lock and directly after SSL_read, since the result depends on
            // the session's state and this thread's error queue.
            e = r > 0 ? SSL_ERROR_NONE : SSL_get_error(session.ssl, r);
            if (e != SSL_ERROR_NONE) {
                ERR_clear_error();
            }
        }
        if (r > 0) {
            return r;
        }
        if (e == SSL_ERROR_ZERO_RETURN) {
            return 0;
        }
        if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
            return -1;
        }
        pollfd p{fd, static_cast<short>(e == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
        const int w = ::poll(&p, 1, timeoutMs);
        if (w == 0) {
            return SharedSocket::kReadTimedOut;
        }
        // An interrupted poll falls through with revents still 0 and tries the read again.
        if (w < 0 && errno != EINTR) {
            return -1;
        }
        // A hang-up with POLLIN set still has bytes to fetch, so the loop reads them first;
        // without POLLIN nothing more can come and the stream has ended.
        if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (p.revents & POLLIN) == 0) {
            return 0;
        }
    }
}

// Returns true once every byte is accepted. After WANT_READ or WANT_WRITE, p and size are
// unchanged, as OpenSSL requires a retried SSL_write to repeat its arguments. The mutex covers one
// attempt, not the whole buffer.
bool TlsWrite(TlsSession& session, int fd, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        int r = 0;
        int e = 0;
        {
            const std::lock_guard lock(session.mutex);
            const NoSigPipe guard;
            r = SSL_write(session.ssl, p, static_cast<int>(std::min<size_t>(size, 1 << 30)));
            e = r > 0 ? SSL_ERROR_NONE : SSL_get_error(session.ssl, r);
            if (e != SSL_ERROR_NONE) {
                ERR_clear_error();
            }
        }
        if (r > 0) {
            p += r;
            size -= static_cast<size_t>(r);
            continue;
        }
        // A write that needs to read waits briefly: the reader thread may take those bytes.
        if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
            return false;
        }
        // Running out of time is fatal only when waiting to write. After 50 ms of waiting to read,
        // the write is simply tried again, because the reader thread may have taken the awaited
        // bytes and poll would then see nothing. ETIMEDOUT lets the caller tell a stalled peer
        // from other failures.
        if (!WaitFor(fd, e, e == SSL_ERROR_WANT_READ ? 50 : SendTimeoutMs()) &&
            e == SSL_ERROR_WANT_WRITE) {
            errno = ETIMEDOUT;
            return false;
        }
    }
    return true;
}

#else  // no TLS in this build

struct TlsSession {};

bool TlsAvailable() {
    return false;
}

void TlsSessionDeleter::operator()(TlsSession* session) const {
    delete session;
}

TlsContext::~TlsContext() = default;

std::unique_ptr<TlsContext> TlsContext::Client(const std::string&, std::string* error) {
    if (error != nullptr) {
        *error = "this build has no TLS";
    }
    return nullptr;
}

std::unique_ptr<TlsContext> TlsContext::Server(const std::string&, const std::string&,
                                               std::string* error) {
    // Shares the refusal in Client, which ignores its CA argument in this build.
    return Client({}, error);
}

std::unique_ptr<TlsSession, TlsSessionDeleter> TlsHandshake(const TlsContext&, int, bool,
                                                            const std::string&, int,
                                                            std::string* error) {
    if (error != nullptr) {
        *error = "this build has no TLS";
    }
    return nullptr;
}

long TlsRead(TlsSession&, int, void*, size_t, int) {
    return -1;
}
bool TlsWrite(TlsSession&, int, const void*, size_t) {
    return false;
}

#endif

}  // namespace pelk::wire
