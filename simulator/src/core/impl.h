#pragma once
// The simulator's inner state, shared by its source files.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "listen.h"
#include "pelk/linkcore/frame.h"
#include "pelk/linkcore/socket.h"
#include "pelk/linkcore/tls.h"
#include "pelk/sim/prng.h"
#include "pelk/sim/simulator.h"
#include "scheduler.h"

namespace pelk::sim {

// One accepted connection of the frame listeners or the stream listener.
struct Conn {
    int id = 0;
    std::string listener;
    Channel channel = Channel::Persistent;
    bool broadcast = false;
    wire::SharedSocket socket;
    std::atomic<bool> notifyOn{false};
    std::atomic<bool> greeted{false};
    std::shared_ptr<Session> session;  // guarded by Simulator::Impl::mutex

    bool Write(const std::vector<uint8_t>& bytes) {
        return socket.Write(bytes.data(), bytes.size());
    }
    bool SendFrame(wire::FrameKind kind, std::span<const uint8_t> payload, uint8_t flags = 0) {
        return Write(wire::EncodeFrame(kind, payload, 'N', 'N', flags));
    }
};

struct Listener {
    std::string name;
    wire::Socket socket;
    uint16_t port = 0;
    std::atomic<bool> refusing{false};
    std::atomic<size_t> held{0};  // its connections now
    std::thread thread;
};

enum class StreamSplit { None, Chunk, Business };

struct ControlEntry {
    std::string usage;
    ControlHandler run;
};

struct Simulator::Impl {
    explicit Impl(Simulator& owner, Options o);

    Simulator& self;
    Options options;
    Ports ports;
    std::unique_ptr<HttpFileServer> web;
    Scheduler scheduler;
    // The market clock runs this far ahead of the wall clock (see MarketClockShift).
    const std::chrono::milliseconds marketShift;
    int32_t tradingDay = 0;  // yyyymmdd of the market clock when the server was made
    std::atomic<bool> running{false};
    std::unique_ptr<wire::TlsContext> tls;  // the context and stream ports', when configured

    std::map<std::string, std::unique_ptr<Listener>> listeners;  // by name

    mutable std::mutex mutex;
    mutable std::condition_variable cv;
    std::map<int, std::shared_ptr<Conn>> conns;
    int nextConn = 1;
    ConnectionThreads connThreads;
    std::vector<std::shared_ptr<Session>> sessions;
    // Every context this run of the server has handed out, ended sessions' included: a request
    // naming any other belongs to no session this server knows (it ran before a restart).
    std::set<std::string> issuedContexts;
    int nextSession = 1;
    std::chrono::milliseconds sessionGrace{30000};
    std::map<std::string, RequestHandler> handlers;
    std::map<std::string, int> delays;
    std::set<std::string> drops;
    std::map<std::string, size_t> requestCounts;
    std::map<std::string, size_t> expectMarks;
    std::map<std::string, std::vector<uint8_t>> lastRequests;
    std::map<int, std::vector<std::vector<uint8_t>>> pendingNotes;  // by session number
    std::set<int> notifyLinked;  // sessions a notification connection has been bound to
    std::set<int> notesDue;      // sessions whose waiting notes are pushed at the notify interval
    // Held while notes leave, so that two senders keep their order.
    std::mutex notesSendMutex;
    bool pushNotes = false;
    int streamStatus = 200;
    StreamSplit streamSplit = StreamSplit::None;

    std::string controlToken;  // set at Start when the control port is on

    // Control commands by verb and name; their own lock, since handlers take the one above.
    std::mutex controlMutex;
    std::map<ControlVerb, std::map<std::string, ControlEntry>> controls;
    std::vector<std::function<void()>> stopActions;
    std::vector<std::function<void(const std::shared_ptr<Session>&)>> linkBackActions;

    int udpFd = -1;
    std::string udpHost;
    uint16_t udpPort = 0;

    void Log(const std::string& line) const {
        if (options.log) {
            options.log(line);
        }
    }
    // Whether a log sink is set: the lines of every request are built only for one.
    bool Logging() const { return static_cast<bool>(options.log); }

    bool OpenListener(const std::string& name, uint16_t port, std::string* error);
    void AcceptLoop(Listener& l);
    void StartConnThread(std::function<void()> fn);
    void ServeFrames(std::shared_ptr<Conn> c);
    void ServeStream(std::shared_ptr<Conn> c);
    // The control port's connections, all on the listener's thread; a command runs on a thread
    // of its own while it lasts.
    void ControlLoop(Listener& l);
    void WakeControl();
    struct ControlClients;
    std::mutex controlClientsMutex;
    std::shared_ptr<ControlClients> controlClients;  // while the control thread runs
    // The token of the root's token file, made when missing or not the owner's alone.
    bool LoadControlToken(std::string* error);
    // The scenario file a control client names, when it lies below the scenarios folder.
    std::optional<std::filesystem::path> ScenarioFile(const std::string& name,
                                                      std::string* why) const;
    void Forget(const std::shared_ptr<Conn>& c);
    // Ends the session after the grace period unless a connection has taken it up again.
    void EndUnlessReconnected(const std::shared_ptr<Session>& s);
    // Ends a session that expired or was superseded: its context is no longer known.
    void Expire(const std::shared_ptr<Session>& s);
    // A session that has any connection; the caller holds the mutex.
    bool Connected(const std::shared_ptr<Session>& s) const;
    void HandleRequest(const std::shared_ptr<Conn>& c, wire::Frame& f);
    void FlushNotes(const std::shared_ptr<Session>& s, const std::shared_ptr<Conn>& via,
                    wire::FrameKind kind);
    // Pushes the session's notes at the notify interval unless a request carries them first.
    void PushNotesWhenDue(const std::shared_ptr<Session>& s);
    std::shared_ptr<Conn> Newest(Channel channel) const;
    std::shared_ptr<Conn> NewestNotifyConn(const std::shared_ptr<Session>& s) const;
    std::vector<std::shared_ptr<Conn>> Matching(const std::function<bool(const Conn&)>& pred) const;
    void WriteStream(Conn& c, const std::vector<std::vector<uint8_t>>& businessMessages);

    void AddCoreControls();
    void AddCoreSwitches();
    void AddCoreInjections();
    void AddCoreDumps();
    std::string Execute(const std::vector<std::string>& words);
    std::string Help();
    // The registered command that words[first...] name.
    std::string RunControl(ControlVerb verb, const std::vector<std::string>& words, size_t first);
    void RunStopActions();
};

// Business messages of the stream: a 12-byte header (length at 6..9, 'Y' at 11 when compressed).
std::vector<uint8_t> BusinessMessage(std::span<const uint8_t> body, bool compressed);
// zlib compress of the concatenated messages; empty on failure.
std::vector<uint8_t> CompressMessages(const std::vector<std::vector<uint8_t>>& messages);

}  // namespace pelk::sim
