#pragma once
// pelksim as a library: every server of the workstation on 127.0.0.1 in one object. Tests start
// it on ephemeral ports; the pelksim program wraps it with a command line.
//
// Listeners: persistent primary and backup ports and the non-persistent port (the frame
// protocol of pelk/linkcore/frame.h; any of them takes either context kind), the broadcast
// channel, the streaming price connection (HTTP chunked), the web server (http_files.h) and the
// control port (a line protocol; the same commands as Command() and the scenario files).
//
// The control port answers only a client that proves it may read the simulator's root: its
// first line is the token of ControlTokenFile (64 hex digits, mode 0600, made at the first start;
// without a root the token lives in memory only, ControlToken()). The token line is answered
// "ok"; any other first line gets one error line and the connection is closed, and so does a
// connection that has not sent its first line within 3 s. It serves 16 connections that gave the
// token at a time (those yet to give it do not count), all on one thread; a command runs on a
// thread of its own while it lasts. "scenario load" reads only files below the scenarios folder
// (Options::scenarioFolder).
//
// Every port goes on accepting after a failed accept (no descriptor left): the failure is logged
// once with the port and the reason, and the port accepts again shortly after. A connection that
// sends nothing whole within 5 s (its first frame or request, or the rest of one it has begun) is
// closed; one quiet between frames is not. Each port holds at most 256 connections at a time.
//
// A port that only another program's closed connection still holds (TIME-WAIT) is waited for, up
// to a minute; Start fails at once, naming the port and why, when a program listens on it or a
// live connection uses it.
//
// Message families register handlers for their request codes (simulator/src/families); tests
// may add their own. Handlers run on the thread of the connection that brought the request.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/sim/app_message.h"
#include "pelk/sim/control.h"
#include "pelk/sim/http_files.h"

namespace pelk::sim {

struct Ports {
    uint16_t primary = 0;
    uint16_t backup = 0;
    uint16_t nonPersistent = 0;
    uint16_t broadcast = 0;
    uint16_t stream = 0;
    uint16_t web = 0;
    uint16_t control = 0;
};

struct Options {
    std::filesystem::path root;       // data the simulator reads and its state files
    std::filesystem::path webFolder;  // files the web server serves; empty: <root>/sim/web
    uint64_t seed = 1;
    Ports ports;              // 0: ephemeral
    bool controlPort = true;  // listen on the control port
    // What "scenario load <name>" reads: <name> below this folder. Empty: <root>/sim/scenarios.
    std::filesystem::path scenarioFolder;
    std::string udpGroup;  // "239.1.1.1:47200": broadcast blocks also as datagrams
    // TLS on the persistent, non-persistent and stream ports and HTTPS on the web port when both
    // are set: the certificate chain and key files (PEM).
    std::string tlsCertFile;
    std::string tlsKeyFile;
    // Log lines (frames by code, length, session number and direction; never a context or a
    // log-on body). None when empty.
    std::function<void(std::string_view)> log;
};

// Reads a "key = value" file (port.primary, port.backup, port.nonpersistent, port.broadcast,
// port.stream, port.web, port.control, seed, web.folder, scenario.folder, bcast.udp, tls.cert,
// tls.key) into options.
bool ReadConfigFile(const std::filesystem::path& file, Options& options, std::string* error);

// The control port's token below a root.
std::filesystem::path ControlTokenFile(const std::filesystem::path& root);

// Where a request came from and how answers go back.
enum class Channel { Persistent, NonPersistent, Stream };
// "persistent", "nonpersistent" or "stream", for logs and dumps.
const char* ChannelName(Channel channel);

// The notify interval the system parameters give the workstation: a notification waits at most
// this long for a request that may carry it before it is pushed.
inline constexpr int32_t kNotifyIntervalSeconds = 5;

struct Session {
    int number = 0;       // for logs
    std::string context;  // 18 printable characters; never logged
    std::string user;
    bool forceLogoffPending = false;  // the next reply carries 1002, then the session ends
    // The user logged on again elsewhere: the session ends once its notices have gone out.
    bool endAfterNotices = false;
};

class Simulator;

// One request as a handler sees it.
class Request {
public:
    virtual ~Request() = default;
    virtual std::span<const uint8_t> message() const = 0;  // header and body
    virtual const std::string& code() const = 0;
    virtual Channel channel() const = 0;
    virtual char mode1() const = 0;
    virtual char mode2() const = 0;
    virtual bool isLogon() const = 0;  // came in a LOGON frame
    // The session the connection is bound to; null before log-on.
    virtual std::shared_ptr<Session> session() const = 0;
    // Binds the connection to a session (log-on accepted).
    virtual void Bind(const std::shared_ptr<Session>& session) = 0;
    // Answers on the connection the request came on (or as a business message on the stream),
    // after the delay a scenario set for the request's code. The message is sent as built.
    virtual void Reply(std::vector<uint8_t> message) = 0;
    // A reply built from the request: header fields taken over, the session's context, the
    // simulator's date and time; a pending forced log-off gives 1002 and ends the session.
    virtual std::vector<uint8_t> BuildReply(std::string_view code, std::span<const uint8_t> body,
                                            int32_t responseCode = 0) = 0;
};

using RequestHandler = std::function<void(Request&)>;

// While one lives on a thread, the notifications it makes go to their sessions at once in
// either mode: they come from the market moving (a resting order filled), not from a request
// whose answer could carry them.
class UnpromptedNotices {
public:
    UnpromptedNotices();
    ~UnpromptedNotices();
    UnpromptedNotices(const UnpromptedNotices&) = delete;
    UnpromptedNotices& operator=(const UnpromptedNotices&) = delete;
};

class Simulator {
public:
    explicit Simulator(Options options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens every listener; false (with the reason) when one cannot be bound.
    bool Start(std::string* error = nullptr);
    void Stop();
    // The bound ports (after Start).
    const Ports& ports() const;
    const Options& options() const;

    // One control command; the answer is "ok", "error: <reason>" or the data asked for. The
    // simulator's own switches, injections and dump areas (families add more, control.h):
    //   set port.primary|port.backup|port.nonpersistent|port.broadcast|port.stream|port.web
    //       refuse|accept
    //   set delay <code> <ms>          set drop <code> [on|off]
    //   set stream.status <http status>   set stream.split none|chunk|business
    //   set notify push|piggyback      set web <path> file|404|401|302 <location>|empty|truncated
    //   inject drop persistent|nonpersistent|broadcast|stream|all
    //   inject status <code> [notify] [persistent|nonpersistent]
    //   inject oversize [persistent|nonpersistent]
    //   inject forcelogoff
    //   inject bcast <hex>             inject notify <hex>
    //   state dump sessions|connections|counters
    // and the other commands:
    //   send <code> [rc=<n>] [body=<hex>] [nonpersistent] [notify]
    //   expect <code> [<timeout ms>]   after <ms>      clock advance <ms>
    //   scenario load <name>           (a file below the scenarios folder)
    std::string Command(std::string_view line);
    // Runs a scenario file: one command per line, "#" comments, "end" stops it. False at the
    // first command that answers with an error: error names the file and line, never the file's
    // text; the line's answer goes to the log. The caller chooses the file: the control port's
    // "scenario load" confines it to the scenarios folder first.
    bool RunScenario(const std::filesystem::path& file, std::string* error = nullptr);
    // The first line a control port client sends (after Start).
    const std::string& ControlToken() const;

    // Families and tests: the handler for a request code (a later one replaces an earlier one).
    void Handle(std::string_view code, RequestHandler handler);
    // Families and tests: a control command by verb and name (control.h). The usage is what
    // follows the name in the error for arguments that do not fit.
    void AddControl(ControlVerb verb, std::string_view name, std::string usage,
                    ControlHandler handler);
    // Runs at Stop() and before the simulator goes: ends background work a family's command
    // started. Actions may run more than once.
    void AtStop(std::function<void()> action);
    // Runs when a reconnected link's notification connection is bound to its session, after the
    // notices that waited for it have gone out.
    void AtLinkBack(std::function<void(const std::shared_ptr<Session>&)> action);

    // Sessions. A context comes from the system's secure random source, never from the seed;
    // null when that source fails.
    std::shared_ptr<Session> CreateSession(std::string_view user);
    void EndSession(const std::shared_ptr<Session>& session);
    // Ends the session as soon as the notices waiting for it have gone out (at once when none
    // wait), at the latest after the grace period; its requests meanwhile only fetch them.
    void EndAfterNotices(const std::shared_ptr<Session>& session);
    // How long a session outlives its last connection, and a superseded one its notices
    // ("set session.grace <ms>"); 30 s unless set.
    void SetSessionGrace(std::chrono::milliseconds grace);
    // As a server that was stopped and started again: every connection dropped, every session
    // and every context handed out forgotten; a request naming an old context gets 1002.
    void Restart();
    std::shared_ptr<Session> FindSession(std::string_view context) const;
    std::vector<std::shared_ptr<Session>> Sessions() const;
    // The sessions the user holds now: his live ones, those superseded by a later log-on left
    // out. What happens to his orders meanwhile is told there, whichever session placed them.
    std::vector<std::shared_ptr<Session>> SessionsOf(std::string_view user) const;
    // A notification message for the session: piggy-backed as REPLY on its next request with
    // mode1 'Y', or pushed at once as NOTIFICATION to its newest connection that asked for
    // notifications (push mode, "set notify push"), or while an UnpromptedNotices lives on the
    // calling thread. One that no request has carried within the notify interval is pushed
    // then: no notice waits for the user's next request.
    void Notify(const std::shared_ptr<Session>& session, std::vector<uint8_t> message);
    void SetPushNotifications(bool push);

    // One broadcast block to every broadcast connection (and the UDP group when configured).
    void SendBroadcast(std::span<const uint8_t> block);
    // Business messages on every stream connection: one compressed body holding all the
    // messages, or one uncompressed business message per message.
    void StreamSend(const std::vector<std::vector<uint8_t>>& messages, bool compressed);
    // One business message whose body goes as given, marked compressed or not: a body that does
    // not inflate, for the client's bad-data path.
    void StreamSendBody(std::span<const uint8_t> body, bool compressed);

    // A request of the session served in the process, as if the session had sent it on a
    // connection: its handler runs at once and the replies it gives come back in order (its
    // notices go to the session as any others). The simulator's own web pages hand their
    // forms to the message families this way, so a form reaches the same books a request does.
    std::vector<std::vector<uint8_t>> Serve(const std::shared_ptr<Session>& session,
                                            const std::vector<uint8_t>& message);

    // Requests received per code since the start.
    size_t RequestCount(std::string_view code) const;
    // Waits until at least n requests of the code have arrived.
    bool WaitRequests(std::string_view code, size_t n, int timeoutMs) const;
    // The last request of the code (empty when none).
    std::vector<uint8_t> LastRequest(std::string_view code) const;
    // The body of that request, after its application header; empty when none came.
    std::vector<uint8_t> LastRequestBody(std::string_view code) const;
    // Live connections of a channel.
    size_t ConnectionCount(Channel channel) const;
    // Broadcast connections held now.
    size_t BroadcastConnectionCount() const;
    bool WaitConnections(Channel channel, size_t n, int timeoutMs) const;

    // The simulator's date (yyyymmdd) and time (hhmmssmmm), moved by "clock advance". The date
    // is the trading day the server opened on, for its whole life: a session still open at
    // midnight keeps the day's files and books, and the time stays at 23:59:59.999 from then on.
    int32_t Date() const;
    int32_t Time() const;
    HttpFileServer& web();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelk::sim
