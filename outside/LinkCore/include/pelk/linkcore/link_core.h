#pragma once
// LinkCore: the client link library. Each context is one TCP connection to a server speaking the
// frame protocol of frame.h; the broadcast is one more connection (or a UDP group with
// PELK_BCAST=udp). Callbacks run on LinkCore's own threads: one reader thread per context, so
// deliveries on one context are serialised, and a callback may shut down its own context and
// open new ones. An explicit shutdown is never reported as a loss; a lost context is reported
// once, -1000 (persistent) or -2000 (non-persistent), to the reply callback given at the open.

#include <memory>

#include "pelk/platform/export.h"

// A positive length delivers that many bytes; 0 or below is a status code.
using LinkCallback = int (*)(void* context, unsigned char* data, short length);

namespace linkcore {

constexpr int kOk = 0;
// No connection, no WELCOME within 2 s, or the server closed during the handshake.
constexpr int kUnreachable = 100;
// A null out-handle, a null or dead context, an empty message.
constexpr int kBadArgument = 110;
// The server answered the handshake with something other than WELCOME.
constexpr int kHandshakeRefused = 111;
// SSL was asked for and this build has no TLS.
constexpr int kTlsUnavailable = 112;
// The TLS handshake failed: the server's certificate or name was not accepted, or no CA.
constexpr int kTlsFailed = 114;
// The send could not be written (the loss follows through the callback).
constexpr int kSendFailed = 113;

// Status codes delivered in the length argument.
constexpr short kPersistentLost = -1000;
constexpr short kNonPersistentLost = -2000;
constexpr short kMiddlewareRequestError = -202;

constexpr int kConnectTimeoutMs = 2000;
constexpr int kHandshakeTimeoutMs = 2000;

}  // namespace linkcore

class PELK_API LinkCore {
public:
    LinkCore();
    // Closes every context without reporting losses and waits for every reader thread, so that
    // no callback runs once it returns (a callback destroying the object is not waited for);
    // opens asked for meanwhile fail.
    ~LinkCore();
    LinkCore(const LinkCore&) = delete;
    // Copies nothing and returns its left operand.
    LinkCore& operator=(const LinkCore&);

    // Opens the persistent context. ssl: TLS, the server's certificate verified against
    // $PELK_CA_FILE (else the system's store); the proxy is logged and the connection goes
    // direct.
    int InitializeAppContext(const char* host, short port, const char* proxyHost, short proxyPort,
                             bool always, void** context, const char* url, LinkCallback reply,
                             bool ssl);
    // Opens the non-persistent context.
    int InitializeNPAppContext(const char* host, short port, const char* proxyHost, short proxyPort,
                               bool always, void** context, const char* url, LinkCallback reply,
                               bool ssl, int reserved);

    // One request; mode1 'Y' lets the server attach notifications, mode2 'Y' marks
    // instrumentation. The reply callback receives the answers of this context from now on.
    int SendMessageA(void* context, char mode1, char mode2, unsigned char* data, short length,
                     LinkCallback reply);
    // A log-on message; a null context sends nothing and returns non-zero.
    int SendLogonMessage(void* context, unsigned char* data, char mode, short length,
                         LinkCallback reply);
    // Registers for notifications on the context; 0 once the server acknowledges (from the
    // context's own reader thread, 0 as soon as the request is written).
    int CallNotification(void* context, LinkCallback notify);

    // Joins the broadcast channel: TCP to 127.0.0.1:port, or the UDP group mcastAddress:port
    // when PELK_BCAST=udp (bound to bindAddress when it is a dotted quad). A second join
    // replaces the first. A channel lost without being left is told to the callback as
    // kNonPersistentLost in the length, on the channel's reader thread.
    int InitBroadcast(void* context, const char* bindAddress, const char* mcastAddress, short port,
                      LinkCallback broadcast, bool hasGroup);
    // Leaves the broadcast; 0 also when it was not joined.
    int UNInitBroadcast(void* context, const char* bindAddress, const char* mcastAddress,
                        short port, LinkCallback broadcast, bool hasGroup);

    // Closes a context. From the context's own reader thread it only closes the socket; the
    // thread ends when its callback returns. Never waits for a reader thread.
    int ShutdownAppContext(void* context, int how);
    int ReleaseAppContext(void* context);

private:
    std::shared_ptr<struct LinkCoreState> state_;
};
