/*
 * Runs the simulated server: listener threads accept connections, and each connection gets a
 * thread that reads frames and hands requests to the handler registered for their code. Sessions,
 * connections, waiting notices and request counts are shared under one mutex, which is released
 * before anything is sent or a handler is called. Notices queue per session and leave with a
 * reply, at once, or when a timer on the scheduler's clock is due. A session that loses its last
 * connection is ended after a grace wait unless one comes back. Stop takes the threads down in a
 * fixed order.
 */
#include "pelk/sim/simulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <utility>

#include "../families/families.h"
#include "impl.h"
#include "listen.h"
#include "pelk/common/datetime.h"
#include "pelk/platform/files.h"

namespace pelk::sim {

using wire::Frame;
using wire::FrameKind;

const char* ChannelName(Channel c) {
    switch (c) {
        case Channel::Persistent:
            return "persistent";
        case Channel::NonPersistent:
            return "nonpersistent";
        case Channel::Stream:
            return "stream";
    }
    return "?";
}

namespace {

// How long a connection's reader spins for the next request after an answer, on loopback.
constexpr int kAfterAnswerSpinMicros = 300;

// How many UnpromptedNotices live on this thread.
thread_local int tUnprompted = 0;

std::string SessionText(const std::shared_ptr<Session>& s) {
    return s != nullptr ? std::to_string(s->number) : std::string("-");
}

// What a handler sees of one request.
// The code a refusal answers under: the request's, ending in 'P' where it ends in 'Q'.
std::string RefusalCode(std::string code) {
    // Codes that do not end in 'Q', the empty one included, pass through unchanged.
    if (!code.empty() && code.back() == 'Q') {
        code.back() = 'P';
    }
    return code;
}

class RequestImpl final : public Request {
public:
    // The frame is held by reference and is the one the reader loop fills again, so a RequestImpl
    // must not outlive the HandleRequest call that made it.
    RequestImpl(Simulator::Impl& impl, std::shared_ptr<Conn> conn, const Frame& frame,
                std::string code)
        : impl_(impl), conn_(std::move(conn)), frame_(frame), code_(std::move(code)) {}

    std::span<const uint8_t> message() const override { return frame_.payload; }
    const std::string& code() const override { return code_; }
    Channel channel() const override { return conn_->channel; }
    char mode1() const override { return frame_.mode1; }
    char mode2() const override { return frame_.mode2; }
    bool isLogon() const override { return frame_.kind == FrameKind::Logon; }
    std::shared_ptr<Session> session() const override {
        // Other threads change the connection's session, for instance EndSession and Restart, so
        // even this read takes the mutex.
        const std::lock_guard lock(impl_.mutex);
        return conn_->session;
    }
    void Bind(const std::shared_ptr<Session>& session) override {
        {
            const std::lock_guard lock(impl_.mutex);
            conn_->session = session;
        }
        impl_.Log("conn " + std::to_string(conn_->id) + " bound to session " +
                  SessionText(session));
        // A connection that asked for notifications before it had a session gets the waiting
        // notices now; one that asks later gets them from the NotifyOn case in ServeFrames.
        if (impl_.pushNotes && conn_->notifyOn) {
            impl_.FlushNotes(session, conn_, FrameKind::Notification);
        }
    }
    void Reply(std::vector<uint8_t> message) override {
        int delay = 0;
        {
            const std::lock_guard lock(impl_.mutex);
            // The delay is looked up by the code of the request, not by the code of the reply.
            const auto it = impl_.delays.find(code_);
            delay = it != impl_.delays.end() ? it->second : 0;
        }
        // The closure owns the message and shares the connection, because with a delay it runs on
        // the scheduler's thread after this request object is gone.
        auto send = [&impl = impl_, conn = conn_, m = std::move(message)] {
            if (impl.Logging()) {
                impl.Log("send REPLY " + MessageCode(m) + " len " + std::to_string(m.size()) +
                         " conn " + std::to_string(conn->id) + " " + ChannelName(conn->channel));
            }
            if (conn->channel == Channel::Stream) {
                impl.WriteStream(*conn, {BusinessMessage(m, false)});
            } else {
                conn->SendFrame(FrameKind::Reply, m);
            }
        };
        if (delay > 0) {
            // The delay counts on the scheduler's clock, so advancing that clock brings the reply
            // forward.
            impl_.scheduler.After(std::chrono::milliseconds(delay), std::move(send));
        } else {
            send();
        }
    }
    std::vector<uint8_t> BuildReply(std::string_view code, std::span<const uint8_t> body,
                                    int32_t responseCode) override {
        ReplyFields f = ReplyTo(frame_.payload, code);
        f.responseCode = responseCode;
        f.date = impl_.self.Date();
        f.time = impl_.self.Time();
        const auto s = session();
        if (s != nullptr) {
            f.sessionContext = s->context;
            bool force = false;
            {
                const std::lock_guard lock(impl_.mutex);
                // The flag is taken and cleared in one step under the mutex, so just one reply
                // carries the forced log-off even when two connections of the session are answered
                // at the same time.
                force = std::exchange(s->forceLogoffPending, false);
            }
            if (force) {
                // The caller's response code is overridden. The session context was copied into
                // the fields above, so the reply still names the session that ends here. The mutex
                // is released by now, since EndSession takes it.
                f.responseCode = 1002;
                impl_.self.EndSession(s);
            }
        }
        return BuildMessage(f, body);
    }

private:
    Simulator::Impl& impl_;
    std::shared_ptr<Conn> conn_;
    const Frame& frame_;
    std::string code_;
};

// A request the simulator serves in the process for a session, with no connection under it: the
// replies are collected for the caller.
class LocalRequest final : public Request {
public:
    LocalRequest(Simulator& self, std::shared_ptr<Session> session, std::span<const uint8_t> m,
                 std::string code)
        : self_(self), session_(std::move(session)), message_(m), code_(std::move(code)) {}

    std::span<const uint8_t> message() const override { return message_; }
    const std::string& code() const override { return code_; }
    Channel channel() const override { return Channel::Persistent; }
    char mode1() const override { return 'N'; }
    char mode2() const override { return 'N'; }
    bool isLogon() const override { return false; }
    std::shared_ptr<Session> session() const override { return session_; }
    void Bind(const std::shared_ptr<Session>& session) override { session_ = session; }
    // Replies are collected in the order the handler gives them, and the delays set per code do
    // not apply here.
    void Reply(std::vector<uint8_t> message) override { replies.push_back(std::move(message)); }
    std::vector<uint8_t> BuildReply(std::string_view code, std::span<const uint8_t> body,
                                    int32_t responseCode) override {
        ReplyFields f = ReplyTo(message_, code);
        f.responseCode = responseCode;
        f.date = self_.Date();
        f.time = self_.Time();
        // Unlike RequestImpl, this does not take a pending forced log-off: the flag stays set for
        // the session's next request over a connection.
        if (session_ != nullptr) {
            f.sessionContext = session_->context;
        }
        return BuildMessage(f, body);
    }

    std::vector<std::vector<uint8_t>> replies;

private:
    Simulator& self_;
    std::shared_ptr<Session> session_;
    std::span<const uint8_t> message_;
    std::string code_;
};

tm LocalTime(std::chrono::system_clock::time_point t) {
    return common::LocalCalendar(std::chrono::system_clock::to_time_t(t));
}

int32_t DayOf(const tm& t) {
    // Packs the day as yyyymmdd, so that later days are larger numbers. tm_year counts from 1900
    // and tm_mon from 0, hence the 1900 and the 1 added.
    return (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
}

// The generated day's orders, trades and exercises lie between the open and 15:30. Started
// earlier in the day, the market clock begins at 15:30 and runs on from there, so whatever
// happens now comes after the day's book (a book sorted by time shows it last, and a chart's
// times stay inside the trading day); later in the day it is the wall clock.
std::chrono::milliseconds MarketClockShift(std::chrono::system_clock::time_point now) {
    const tm t = LocalTime(now);
    const auto sinceMidnight = std::chrono::hours(t.tm_hour) + std::chrono::minutes(t.tm_min) +
                               std::chrono::seconds(t.tm_sec);
    const auto close = std::chrono::hours(15) + std::chrono::minutes(30);
    // Started at 09:10:20, the shift is 15:30:00 less 09:10:20, which is 6 h 19 min 40 s or
    // 22,780,000 ms. From 15:30 on it is 0.
    return sinceMidnight < close
               ? std::chrono::duration_cast<std::chrono::milliseconds>(close - sinceMidnight)
               : std::chrono::milliseconds(0);
}

// The market clock's shift of the day: the one a server of the same day kept is taken over, so
// that a server started again goes on with the day's clock; a new day's is kept.
std::chrono::milliseconds KeptClockShift(const std::filesystem::path& root,
                                         std::chrono::system_clock::time_point now) {
    const std::chrono::milliseconds fresh = MarketClockShift(now);
    // Without a root there is nowhere to keep the shift, so each start works it out anew.
    if (root.empty()) {
        return fresh;
    }
    const std::filesystem::path file = root / "sim" / "market-clock";
    std::ifstream in(file);
    long long day = 0;
    long long shift = -1;
    // The kept shift counts only if it parses, lies between 0 and less than 24 hours, and still
    // leads to the day written beside it. With the shift of 6 h 19 min 40 s from a start at
    // 09:10:20, a restart at 11:00 goes on at 17:19:40 instead of falling back to 15:30. Once the
    // shifted clock has passed midnight the day no longer matches, and a fresh shift replaces the
    // kept one.
    if (in >> day >> shift && shift >= 0 && shift < 24LL * 3600 * 1000 &&
        DayOf(LocalTime(now + std::chrono::milliseconds(shift))) == day) {
        return std::chrono::milliseconds(shift);
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The day written is that of the shifted clock, the same one the check above compares with.
    platform::WriteFileAtomic(file, std::to_string(DayOf(LocalTime(now + fresh))) + " " +
                                        std::to_string(fresh.count()) + "\n");
    return fresh;
}

}  // namespace

// The clock shift reads options.root, not o, which has been moved from by then; options therefore
// has to be initialised before marketShift.
Simulator::Impl::Impl(Simulator& owner, Options o)
    : self(owner),
      options(std::move(o)),
      marketShift(KeptClockShift(options.root, std::chrono::system_clock::now())) {
    // The trading day is fixed here from the shifted clock and stays for the life of the object:
    // Date returns it and Time is held inside it.
    tradingDay = DayOf(LocalTime(std::chrono::system_clock::now() + marketShift));
}

// Opens one named listener and starts its thread. On failure it returns false with the reason in
// error and starts nothing; listeners opened before it keep running until Stop.
bool Simulator::Impl::OpenListener(const std::string& name, uint16_t port, std::string* error) {
    auto l = std::make_unique<Listener>();
    l->name = name;
    l->socket = ListenWhenFree(
        port, name, [this](const std::string& line) { Log(line); }, error);
    if (!l->socket.valid()) {
        return false;
    }
    // The port is read back from the socket, because a requested port of 0 lets the system choose
    // one.
    l->port = wire::LocalPort(l->socket.fd());
    Listener& ref = *l;
    listeners[name] = std::move(l);
    // The thread keeps a reference to the Listener. The object is owned through a pointer, so it
    // stays at its address when the map grows.
    ref.thread = std::thread([this, &ref] {
        if (ref.name == "control") {
            ControlLoop(ref);
        } else {
            AcceptLoop(ref);
        }
    });
    return true;
}

void Simulator::Impl::StartConnThread(std::function<void()> fn) {
    connThreads.Start(std::move(fn));
}

// Runs on the listener's own thread until the server stops. What it accepts is refused by a
// scenario, refused because too many are held, or registered and given a thread.
void Simulator::Impl::AcceptLoop(Listener& l) {
    const std::string where = l.name + " port " + std::to_string(l.port);
    const auto log = [this](const std::string& line) { Log(line); };
    Acceptor acceptor(where, log);
    ConnectionBound bound(where, log);
    for (;;) {
        wire::Socket s = acceptor.Next(l.socket.fd(), [this] { return !running; });
        if (!s.valid()) {
            return;
        }
        if (l.refusing) {
            Log(l.name + ": connection refused (scenario)");
            wire::ResetAndClose(s);
            continue;
        }
        // held counts a connection from here until its thread has finished Forget, so a connection
        // that is still being cleaned up takes a place.
        if (!bound.Admit(l.held)) {
            wire::ResetAndClose(s);
            continue;
        }
        ++l.held;
        auto c = std::make_shared<Conn>();
        c->listener = l.name;
        c->socket.Adopt(std::move(s));
        // Stream connections have their channel from the listener. For the others this is a
        // placeholder until the greeting says which channel they are.
        c->channel = l.name == "stream" ? Channel::Stream : Channel::Persistent;
        {
            const std::lock_guard lock(mutex);
            c->id = nextConn++;
            // The connection is registered before its thread starts, so that Forget finds it there
            // and Stop can shut its socket down.
            conns[c->id] = c;
        }
        cv.notify_all();
        StartConnThread([this, c, &l] {
            if (c->channel == Channel::Stream) {
                ServeStream(c);
            } else {
                ServeFrames(c);
            }
            Forget(c);
            --l.held;
        });
    }
}

void Simulator::Impl::Forget(const std::shared_ptr<Conn>& c) {
    std::shared_ptr<Session> orphan;
    {
        const std::lock_guard lock(mutex);
        conns.erase(c->id);
        // The connection has just been taken out of conns, so Connected sees only the others: the
        // session is an orphan when this was its last one.
        if (c->session != nullptr && !Connected(c->session)) {
            orphan = c->session;
        }
    }
    cv.notify_all();
    c->socket.Close();
    // The grace wait is armed before the close is logged, so whoever moves the clock after
    // seeing the line moves it over the wait.
    if (orphan != nullptr) {
        EndUnlessReconnected(orphan);
    }
    Log("conn " + std::to_string(c->id) + " closed");
}

// Reads conns without locking, so the caller must hold the mutex, as Forget and the timer in
// EndUnlessReconnected do.
bool Simulator::Impl::Connected(const std::shared_ptr<Session>& s) const {
    return std::any_of(conns.begin(), conns.end(),
                       [&s](const auto& entry) { return entry.second->session == s; });
}

void Simulator::Impl::EndUnlessReconnected(const std::shared_ptr<Session>& s) {
    std::chrono::milliseconds grace{};
    {
        const std::lock_guard lock(mutex);
        grace = sessionGrace;
    }
    // The timer holds the session weakly, so waiting does not keep alive a session that was ended
    // by other means.
    std::weak_ptr<Session> weak = s;
    scheduler.After(grace, [this, weak] {
        const auto session = weak.lock();
        if (session == nullptr) {
            return;
        }
        {
            const std::lock_guard lock(mutex);
            const bool live =
                std::find(sessions.begin(), sessions.end(), session) != sessions.end();
            // What counts is the state when the timer fires: a session ended meanwhile is left
            // alone, and so is one that has a connection again. One marked to end after its
            // notices expires even while connected.
            if (!live || (Connected(session) && !session->endAfterNotices)) {
                return;
            }
        }
        Log("session " + std::to_string(session->number) + " expired");
        Expire(session);
    });
}

// Serves one connection from handshake to close. Returning from any point ends it: the thread that
// AcceptLoop started then runs Forget, which closes the socket and looks after the session.
void Simulator::Impl::ServeFrames(std::shared_ptr<Conn> c) {
    std::string why;
    // Broadcast connections stay plain even when the server has TLS.
    if (tls != nullptr && c->listener != "broadcast" &&
        !c->socket.StartTls(*tls, true, {}, 5000, &why)) {
        Log("conn " + std::to_string(c->id) + ": TLS handshake failed: " + why);
        return;
    }
    wire::FrameReader reader;
    std::vector<uint8_t> buffer(65536);
    Frame f;
    bool greeted = false;
    // After an answer the client's next request tends to follow soon: a spin for it saves the
    // wake from sleep, and an idle connection sleeps without spinning. The client reads the
    // answer and its notices and wakes its sender before it asks again, which takes longer
    // than the client's own spin on a machine with other work.
    const int spinMicros = wire::ReadSpinMicros(c->socket.fd(), kAfterAnswerSpinMicros);
    bool answered = false;
    // The start-up port also answers the update chain's web requests: a connection that opens
    // with "GET " (a frame length far above the limit) goes to the web server.
    std::string opening;
    // A connection sends its greeting whole within kWholeWait of being taken, and the rest of
    // a frame it has begun within kWholeWait: one that stalls would hold its thread for ever.
    // Between frames it may be quiet as long as it likes.
    using Clock = std::chrono::steady_clock;
    Clock::time_point begun = Clock::now();
    bool midFrame = false;
    for (;;) {
        long n = 0;
        if (!greeted || midFrame) {
            // The wait is what remains until a fixed deadline, not a new 5000 ms for each read:
            // when 3200 ms have passed, 1800 are left. A deadline already passed gives 0, and
            // rounding up keeps a last fraction of a millisecond from becoming 0.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(begun + kWholeWait - Clock::now());
            n = c->socket.Read(buffer.data(), buffer.size(),
                               static_cast<int>(std::max<int64_t>(0, left.count())));
            if (n == wire::SharedSocket::kReadTimedOut) {
                Log("conn " + std::to_string(c->id) + ": " +
                    (greeted ? "a frame begun and not finished" : "no greeting") + " within " +
                    std::to_string(kWholeWait.count()) + " ms; closed");
                return;
            }
        } else {
            n = c->socket.ReadSoon(buffer.data(), buffer.size(),
                                   std::exchange(answered, false) ? spinMicros : 0);
        }
        if (n <= 0) {
            return;
        }
        if (!greeted && c->listener == "primary" && opening.size() < 4) {
            opening.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
            // Fewer than four bytes that could still become "GET " are held back. "GE" waits for
            // more; if "T /" follows, the text is "GET /" and goes to the web server together with
            // the bytes already read.
            if (opening.size() < 4 && std::string_view("GET ").starts_with(opening)) {
                continue;
            }
            if (opening.starts_with("GET ")) {
                Log("conn " + std::to_string(c->id) + " on primary: web request");
                web->ServeConnection(c->socket, std::move(opening));
                return;
            }
            // Not a web request: all bytes held back so far go to the frame reader, so none is
            // lost. The four blanks set next make the size test above fail from then on.
            reader.Feed({reinterpret_cast<const uint8_t*>(opening.data()), opening.size()});
            opening.assign(4, ' ');  // decided: frames from here on
        } else {
            reader.Feed({buffer.data(), static_cast<size_t>(n)});
        }
        // One read may bring several frames or part of one, so frames are taken until the reader
        // needs more bytes.
        for (;;) {
            const auto r = reader.Next(f);
            if (r == wire::FrameReader::Result::Error) {
                Log("conn " + std::to_string(c->id) + ": garbled frame; closed");
                return;
            }
            if (r == wire::FrameReader::Result::NeedMore) {
                break;
            }
            if (!greeted) {
                wire::Hello hello;
                // The first frame must be a valid greeting; any other closes the connection
                // without an answer.
                if (f.kind != FrameKind::Hello || !wire::ParseHello(f.payload, hello)) {
                    Log("conn " + std::to_string(c->id) + ": no HELLO; closed");
                    return;
                }
                greeted = true;
                c->broadcast = hello.contextKind == wire::kBroadcast;
                c->channel = hello.contextKind == wire::kNonPersistent ? Channel::NonPersistent
                                                                       : Channel::Persistent;
                // Set before the Welcome leaves, so a client that has its Welcome is already
                // counted by ConnectionCount and may already be found by SendBroadcast.
                c->greeted = true;
                c->SendFrame(FrameKind::Welcome, {});
                Log("conn " + std::to_string(c->id) + " on " + c->listener + ": " +
                    (c->broadcast ? "broadcast" : ChannelName(c->channel)) + " url " + hello.url);
                cv.notify_all();
                continue;
            }
            switch (f.kind) {
                case FrameKind::Request:
                case FrameKind::Logon:
                    HandleRequest(c, f);
                    answered = true;
                    break;
                case FrameKind::NotifyOn: {
                    // The flag is set before the session is read. If no session is bound yet, Bind
                    // or HandleRequest sends the waiting notices once there is one.
                    c->notifyOn = true;
                    c->SendFrame(FrameKind::Ack, {});
                    std::shared_ptr<Session> s;
                    {
                        const std::lock_guard lock(mutex);
                        s = c->session;
                    }
                    Log("recv NOTIFY_ON conn " + std::to_string(c->id) + " session " +
                        SessionText(s));
                    if (s != nullptr && pushNotes) {
                        FlushNotes(s, c, FrameKind::Notification);
                    }
                    break;
                }
                case FrameKind::Bye:
                    Log("recv BYE conn " + std::to_string(c->id));
                    return;
                default:
                    Log(std::string("conn ") + std::to_string(c->id) + ": unexpected " +
                        wire::FrameKindName(f.kind) + " ignored");
                    break;
            }
        }
        if (reader.buffered() == 0) {
            midFrame = false;
        } else if (!std::exchange(midFrame, true)) {
            // The time is taken when the reader goes from empty to holding part of a frame. Later
            // pieces of that frame do not move it, so sending byte by byte does not stretch the
            // wait.
            begun = Clock::now();
        }
    }
}

// Finds the session and the handler under the mutex, then answers in a fixed order of precedence:
// superseded session, context never issued, dropped code, forced log-off, handler. The order
// matters, since a dropped code, for example, leaves a forced log-off pending for the next
// request.
void Simulator::Impl::HandleRequest(const std::shared_ptr<Conn>& c, Frame& f) {
    const std::string code = MessageCode(f.payload);
    if (code.empty()) {
        Log("conn " + std::to_string(c->id) + ": request of " + std::to_string(f.payload.size()) +
            " bytes, shorter than its header; ignored");
        return;
    }
    std::shared_ptr<Session> s;
    RequestHandler handler;
    bool dropped = false;
    bool unknownSession = false;
    bool boundNow = false;  // a reconnected link's notification connection, bound by this request
    bool relinked = false;  // and the session had one before
    {
        const std::lock_guard lock(mutex);
        // A connection without a session is bound by the context its request names, which is how a
        // reconnected client resumes. A log-on is left out, as its handler binds the session
        // itself.
        if (c->session == nullptr && f.kind == FrameKind::Request) {
            const std::string ctx = SessionContextOf(f.payload);
            for (const auto& candidate : sessions) {
                if (!ctx.empty() && candidate->context == ctx) {
                    c->session = candidate;
                    boundNow = c->notifyOn;
                    if (boundNow) {
                        // The insert fails when the session's number is already in the set, which
                        // means that it had a notification connection before this one.
                        relinked = !notifyLinked.insert(candidate->number).second;
                    }
                }
            }
            // An empty context is not unknown, as a request may come before any log-on. EndSession
            // leaves the context in the issued set, so a request naming a session ended that way
            // is not refused here; after Expire or Restart it is.
            unknownSession = !ctx.empty() && issuedContexts.count(ctx) == 0;
        }
        s = c->session;
        // Kept before the handler answers: a client that has the answer may read what it sent.
        lastRequests[code] = f.payload;
        dropped = drops.count(code) != 0;
        const auto it = handlers.find(code);
        if (it != handlers.end()) {
            // The handler is copied out so that it runs without the mutex, which session, Bind and
            // Reply take themselves.
            handler = it->second;
        }
    }
    if (Logging()) {
        Log(std::string("recv ") + wire::FrameKindName(f.kind) + " " + code + " len " +
            std::to_string(f.payload.size()) + " session " + SessionText(s) + " conn " +
            std::to_string(c->id) + " " + ChannelName(c->channel) + " modes " + f.mode1 + f.mode2);
    }
    bool superseded = false;
    bool forced = false;
    if (s != nullptr) {
        const std::lock_guard lock(mutex);
        superseded = s->endAfterNotices;
        forced = s->forceLogoffPending;
    }
    if (boundNow && s != nullptr && !superseded) {
        // What waited while the link was down goes to it now.
        FlushNotes(s, c, FrameKind::Notification);
        std::vector<std::function<void(const std::shared_ptr<Session>&)>> actions;
        if (relinked) {
            const std::lock_guard lock(controlMutex);
            // The actions are copied under their own mutex and run after it is released, so an
            // action may take its time or change the list.
            actions = linkBackActions;
        }
        for (const auto& action : actions) {
            action(s);
        }
    }
    if (superseded) {
        // The user has logged on elsewhere: this workstation gets its notice and nothing more.
        Log("request " + code + " of a superseded session: only its notices answered");
        // FlushNotes ends the session itself when notices were waiting, but returns early when
        // there were none. The Expire after it covers that case, and a second EndSession does
        // nothing.
        FlushNotes(s, c, FrameKind::Reply);
        Expire(s);
        s = nullptr;
    } else if (unknownSession) {
        // A server ends a session it does not hold with 1002, as for a forced log-off.
        Log("request " + code + " on a session this server never issued: refused with 1002");
        RequestImpl request(*this, c, f, code);
        request.Reply(request.BuildReply(RefusalCode(code), {}, 1002));
    } else if (dropped) {
        Log("request " + code + " dropped (scenario)");
    } else if (forced) {
        // The session is ended by this answer: what it asks is not done (an order of it never
        // reaches the book). The refusal carries the 1002 and ends the session.
        Log("request " + code + " of a session ended by a forced log-off: refused with 1002");
        RequestImpl request(*this, c, f, code);
        // BuildReply takes the pending flag and ends the session. The 1002 is passed as well,
        // because another connection's reply may have taken the flag since it was read above.
        request.Reply(request.BuildReply(RefusalCode(code), {}, 1002));
        s = nullptr;
    } else if (handler) {
        RequestImpl request(*this, c, f, code);
        handler(request);
        // Read again, because the handler may have bound a session, as a log-on does, or ended the
        // one there was.
        s = request.session();
    } else {
        Log("no handler for " + code);
    }
    // Counted once handled, so that a waiter sees the handler's answer already under way.
    {
        const std::lock_guard lock(mutex);
        // Dropped requests and those without a handler count too; only a message too short for its
        // header does not.
        ++requestCounts[code];
    }
    cv.notify_all();
    // With mode1 'Y' the request also asks for the session's waiting notices, which follow as
    // Reply frames on the same connection.
    if (f.mode1 == 'Y' && s != nullptr) {
        FlushNotes(s, c, FrameKind::Reply);
    }
}

void Simulator::Impl::PushNotesWhenDue(const std::shared_ptr<Session>& s) {
    {
        const std::lock_guard lock(mutex);
        // A session number in notesDue has a timer running, so many notices within one interval
        // share a single timer.
        if (!notesDue.insert(s->number).second) {
            return;
        }
    }
    const std::weak_ptr<Session> weak = s;
    scheduler.After(std::chrono::seconds(kNotifyIntervalSeconds), [this, weak, number = s->number] {
        {
            const std::lock_guard lock(mutex);
            // Cleared before anything is sent, so that a notice queued from now on can arm a new
            // timer. The call below that waits another interval needs this too, or its insert
            // would fail.
            notesDue.erase(number);
        }
        const auto session = weak.lock();
        if (session == nullptr) {
            return;
        }
        if (const auto c = NewestNotifyConn(session)) {
            FlushNotes(session, c, FrameKind::Notification);
            return;
        }
        // No connection takes them yet: they wait another interval, as long as the session
        // lives and they wait.
        bool waiting = false;
        {
            const std::lock_guard lock(mutex);
            const auto it = pendingNotes.find(number);
            waiting = it != pendingNotes.end() && !it->second.empty();
        }
        if (waiting) {
            PushNotesWhenDue(session);
        }
    });
}

// Takes all waiting notices of the session and sends them over one connection. The caller must not
// hold the mutex, which is taken here and again by Expire.
void Simulator::Impl::FlushNotes(const std::shared_ptr<Session>& s,
                                 const std::shared_ptr<Conn>& via, FrameKind kind) {
    std::vector<std::vector<uint8_t>> notes;
    // Held until the last notice is sent, so that two threads flushing at once cannot mix their
    // notices or change their order. It is taken before the mutex; the same order must be kept
    // elsewhere.
    const std::lock_guard sending(notesSendMutex);
    {
        const std::lock_guard lock(mutex);
        const auto it = pendingNotes.find(s->number);
        if (it == pendingNotes.end()) {
            // Nothing was waiting, so a session marked to end is not ended here; the caller sees
            // to that.
            return;
        }
        notes.swap(it->second);
        pendingNotes.erase(it);
    }
    // A server stamps a reply when it sends it: a notice held for the next poll or interval
    // goes with the time it leaves, which the workstation's clock follows.
    const int32_t date = self.Date();
    const int32_t time = self.Time();
    for (auto& m : notes) {
        // A message shorter than a header has no room for the stamps and goes out as it is.
        if (m.size() >= hdr::kSize) {
            WriteI32(m, hdr::kSendingDate, date);
            WriteI32(m, hdr::kSendingTime, time);
        }
        if (Logging()) {
            Log(std::string("send ") + wire::FrameKindName(kind) + " " + MessageCode(m) + " len " +
                std::to_string(m.size()) + " session " + std::to_string(s->number) + " conn " +
                std::to_string(via->id));
        }
        via->SendFrame(kind, m);
    }
    bool end = false;
    {
        const std::lock_guard lock(mutex);
        end = s->endAfterNotices;
    }
    if (end) {
        Expire(s);
    }
}

void Simulator::Impl::Expire(const std::shared_ptr<Session>& s) {
    // EndSession takes the mutex itself, so it has to come before the lock below.
    self.EndSession(s);
    // A workstation that still names it is told the server no longer holds it.
    const std::lock_guard lock(mutex);
    issuedContexts.erase(s->context);
}

// The predicate runs under the mutex, so it must not take it. The result shares ownership, which
// lets callers send after the lock is gone, even if a connection is forgotten meanwhile.
std::vector<std::shared_ptr<Conn>> Simulator::Impl::Matching(
    const std::function<bool(const Conn&)>& pred) const {
    std::vector<std::shared_ptr<Conn>> out;
    const std::lock_guard lock(mutex);
    for (const auto& [id, c] : conns) {
        if (pred(*c)) {
            out.push_back(c);
        }
    }
    return out;
}

std::shared_ptr<Conn> Simulator::Impl::Newest(Channel channel) const {
    const auto all = Matching(
        [channel](const Conn& c) { return c.greeted && !c.broadcast && c.channel == channel; });
    // Ids rise with each connection, so the last match is the newest as long as conns is walked in
    // order of id; NewestNotifyConn relies on the same.
    return all.empty() ? nullptr : all.back();
}

std::shared_ptr<Conn> Simulator::Impl::NewestNotifyConn(const std::shared_ptr<Session>& s) const {
    const auto all = Matching([&s](const Conn& c) { return c.session == s && c.notifyOn; });
    return all.empty() ? nullptr : all.back();
}

Simulator::Simulator(Options options) : impl_(std::make_unique<Impl>(*this, std::move(options))) {
    if (impl_->options.webFolder.empty() && !impl_->options.root.empty()) {
        impl_->options.webFolder = impl_->options.root / "sim" / "web";
    }
    HttpFileServer::Options web;
    web.folder = impl_->options.webFolder;
    web.port = impl_->options.ports.web;
    web.log = impl_->options.log;
    web.tlsCertFile = impl_->options.tlsCertFile;
    web.tlsKeyFile = impl_->options.tlsKeyFile;
    impl_->web = std::make_unique<HttpFileServer>(std::move(web));
    impl_->AddCoreControls();
    // Comes last, so the families find the web server and the core controls in place. No port is
    // open until Start.
    RegisterAllFamilies(*this);
}

Simulator::~Simulator() {
    Stop();
}

bool Simulator::Start(std::string* error) {
    Impl& m = *impl_;
    if (!m.options.tlsCertFile.empty() || !m.options.tlsKeyFile.empty()) {
        m.tls = wire::TlsContext::Server(m.options.tlsCertFile, m.options.tlsKeyFile, error);
        if (m.tls == nullptr) {
            return false;
        }
    }
    if (m.options.controlPort && !m.LoadControlToken(error)) {
        return false;
    }
    // Set before the first listener opens: AcceptLoop leaves as soon as it reads false, and Stop
    // would return early and not join the threads already started if a later port failed.
    m.running = true;
    const Ports& want = m.options.ports;
    // The chain stops at the first failure, so error keeps the reason of the port that failed.
    const bool ok = m.OpenListener("primary", want.primary, error) &&
                    m.OpenListener("backup", want.backup, error) &&
                    m.OpenListener("nonpersistent", want.nonPersistent, error) &&
                    m.OpenListener("broadcast", want.broadcast, error) &&
                    m.OpenListener("stream", want.stream, error) &&
                    (!m.options.controlPort || m.OpenListener("control", want.control, error)) &&
                    m.web->Start(error);
    if (!ok) {
        Stop();
        return false;
    }
    m.ports.primary = m.listeners["primary"]->port;
    m.ports.backup = m.listeners["backup"]->port;
    m.ports.nonPersistent = m.listeners["nonpersistent"]->port;
    m.ports.broadcast = m.listeners["broadcast"]->port;
    m.ports.stream = m.listeners["stream"]->port;
    m.ports.control = m.options.controlPort ? m.listeners["control"]->port : 0;
    m.ports.web = m.web->port();
    if (!m.options.udpGroup.empty()) {
        // Split at the last colon: "group:5000" gives the host "group" and port 5000. Without a
        // colon the whole text is the host and the port is 0.
        const auto colon = m.options.udpGroup.rfind(':');
        m.udpHost = m.options.udpGroup.substr(0, colon);
        m.udpPort = colon == std::string::npos
                        ? 0
                        : static_cast<uint16_t>(std::atoi(m.options.udpGroup.c_str() + colon + 1));
        m.udpFd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const unsigned char loop = 1;
        // For a multicast group, these two options send the datagrams out on the loopback
        // interface and deliver them to receivers on this machine.
        setsockopt(m.udpFd, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
        in_addr lo{};
        lo.s_addr = htonl(INADDR_LOOPBACK);
        setsockopt(m.udpFd, IPPROTO_IP, IP_MULTICAST_IF, &lo, sizeof lo);
    }
    m.Log("pelksim listening: primary " + std::to_string(m.ports.primary) + " backup " +
          std::to_string(m.ports.backup) + " nonpersistent " +
          std::to_string(m.ports.nonPersistent) + " broadcast " +
          std::to_string(m.ports.broadcast) + " stream " + std::to_string(m.ports.stream) +
          " web " + std::to_string(m.ports.web) + " control " + std::to_string(m.ports.control));
    return true;
}

void Simulator::Stop() {
    Impl& m = *impl_;
    // Also when never started: a command may have started a family's thread all the same.
    m.RunStopActions();
    // The exchange lets one caller through, so a second Stop, such as the destructor's, ends here.
    if (!m.running.exchange(false)) {
        return;
    }
    // First the scheduler, so that no delayed reply, notice or expiry starts while the rest is
    // taken down.
    m.scheduler.Stop();
    for (auto& [name, l] : m.listeners) {
        wire::ShutdownBoth(l->socket.fd());
    }
    m.WakeControl();
    // Once the accept threads are joined no new connection can appear, so the pass over conns
    // below reaches every one that is left.
    for (auto& [name, l] : m.listeners) {
        if (l->thread.joinable()) {
            l->thread.join();
        }
    }
    m.web->Stop();
    {
        const std::lock_guard lock(m.mutex);
        for (const auto& [id, c] : m.conns) {
            c->socket.Shutdown();
        }
    }
    // Joined outside the mutex, because each connection thread takes it in Forget before it ends;
    // waiting with it held would block for ever.
    m.connThreads.JoinAll();
    if (m.udpFd >= 0) {
        wire::Socket(m.udpFd).Close();
        m.udpFd = -1;
    }
}

const Ports& Simulator::ports() const {
    return impl_->ports;
}
const Options& Simulator::options() const {
    return impl_->options;
}
HttpFileServer& Simulator::web() {
    return *impl_->web;
}

void Simulator::Handle(std::string_view code, RequestHandler handler) {
    const std::lock_guard lock(impl_->mutex);
    impl_->handlers[std::string(code)] = std::move(handler);
}

// The context is what later requests name the session by. The result is null when no random text
// could be drawn, so the caller has to check it.
std::shared_ptr<Session> Simulator::CreateSession(std::string_view user) {
    auto s = std::make_shared<Session>();
    s->user = std::string(user);
    const std::lock_guard lock(impl_->mutex);
    s->context = SecurePrintable(hdr::kSessionContextSize);
    if (s->context.size() != hdr::kSessionContextSize) {
        impl_->Log("no secure random source: no session made");
        return nullptr;
    }
    s->number = impl_->nextSession++;
    impl_->issuedContexts.insert(s->context);
    impl_->sessions.push_back(s);
    return s;
}

void Simulator::Restart() {
    std::vector<std::shared_ptr<Conn>> all;
    {
        const std::lock_guard lock(impl_->mutex);
        impl_->sessions.clear();
        // With the issued contexts gone too, a client that still names its old session is refused
        // with 1002.
        impl_->issuedContexts.clear();
        impl_->pendingNotes.clear();
        impl_->notifyLinked.clear();
        for (const auto& [id, c] : impl_->conns) {
            // Unbinding first keeps Forget from seeing an orphan and arming a grace wait for a
            // session that is already gone.
            c->session = nullptr;
            all.push_back(c);
        }
    }
    for (const auto& c : all) {
        c->socket.Shutdown();
    }
    impl_->Log("restarted: " + std::to_string(all.size()) +
               " connections dropped, no session kept");
}

// Marks the session as superseded, which hides it from SessionsOf, then ends it at one of three
// times: after its notices are pushed, after the grace wait if they have no connection to go to,
// or at once if none wait.
void Simulator::EndAfterNotices(const std::shared_ptr<Session>& session) {
    bool waiting = false;
    {
        const std::lock_guard lock(impl_->mutex);
        session->endAfterNotices = true;
        const auto it = impl_->pendingNotes.find(session->number);
        waiting = it != impl_->pendingNotes.end() && !it->second.empty();
    }
    // A workstation that listens for notifications is told at once, even an idle one that asks
    // nothing; FlushNotes then ends the session.
    if (waiting) {
        if (const auto c = impl_->NewestNotifyConn(session)) {
            impl_->FlushNotes(session, c, FrameKind::Notification);
            return;
        }
    }
    if (waiting) {
        impl_->EndUnlessReconnected(session);
    } else {
        impl_->Expire(session);
    }
}

void Simulator::SetSessionGrace(std::chrono::milliseconds grace) {
    const std::lock_guard lock(impl_->mutex);
    // The grace is read when a wait is armed, so waits already running keep their old length.
    impl_->sessionGrace = grace;
}

// Drops the session, its waiting notices and its links to connections, which themselves stay open
// and may be bound again. Calling it twice is harmless.
void Simulator::EndSession(const std::shared_ptr<Session>& session) {
    {
        const std::lock_guard lock(impl_->mutex);
        auto& v = impl_->sessions;
        if (std::find(v.begin(), v.end(), session) == v.end()) {
            return;  // ended already
        }
        v.erase(std::remove(v.begin(), v.end(), session), v.end());
        impl_->pendingNotes.erase(session->number);
        for (const auto& [id, c] : impl_->conns) {
            if (c->session == session) {
                c->session = nullptr;
            }
        }
    }
    impl_->Log("session " + std::to_string(session->number) + " ended");
}

std::shared_ptr<Session> Simulator::FindSession(std::string_view context) const {
    const std::lock_guard lock(impl_->mutex);
    for (const auto& s : impl_->sessions) {
        if (!context.empty() && s->context == context) {
            return s;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Session>> Simulator::Sessions() const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->sessions;
}

std::vector<std::shared_ptr<Session>> Simulator::SessionsOf(std::string_view user) const {
    std::vector<std::shared_ptr<Session>> held;
    const std::lock_guard lock(impl_->mutex);
    for (const auto& s : impl_->sessions) {
        // Superseded sessions are left out, although they stay in the list until their notices are
        // gone.
        if (!user.empty() && s->user == user && !s->endAfterNotices) {
            held.push_back(s);
        }
    }
    return held;
}

// The message joins the queue even when it is pushed at once, so notices that already waited go
// out ahead of it.
void Simulator::Notify(const std::shared_ptr<Session>& session, std::vector<uint8_t> message) {
    if (session == nullptr) {
        return;
    }
    bool push = false;
    {
        const std::lock_guard lock(impl_->mutex);
        impl_->pendingNotes[session->number].push_back(std::move(message));
        push = impl_->pushNotes || tUnprompted > 0;
    }
    // With no connection to push to (the link is down), they wait for the next interval, when
    // the reconnected link may take them.
    const auto c = push ? impl_->NewestNotifyConn(session) : nullptr;
    if (c != nullptr) {
        impl_->FlushNotes(session, c, FrameKind::Notification);
    } else {
        impl_->PushNotesWhenDue(session);
    }
}

void Simulator::SetPushNotifications(bool push) {
    {
        const std::lock_guard lock(impl_->mutex);
        // Set before the flush, so a notice arriving meanwhile is pushed by Notify itself. Turning
        // pushing off sends nothing: what waits leaves with a poll or at the next interval.
        impl_->pushNotes = push;
    }
    if (push) {
        for (const auto& s : Sessions()) {
            if (const auto c = impl_->NewestNotifyConn(s)) {
                impl_->FlushNotes(s, c, FrameKind::Notification);
            }
        }
    }
}

void Simulator::SendBroadcast(std::span<const uint8_t> block) {
    // Encoded once and written to every broadcast connection. The datagram further down carries
    // the bare block, without the frame around it.
    const auto frame = wire::EncodeFrame(FrameKind::Bcast, block);
    for (const auto& c : impl_->Matching([](const Conn& c) { return c.greeted && c.broadcast; })) {
        c->Write(frame);
    }
    if (impl_->udpFd >= 0) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(impl_->udpPort);
        inet_pton(AF_INET, impl_->udpHost.c_str(), &sa.sin_addr);
        ::sendto(impl_->udpFd, block.data(), block.size(), 0,
                 reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    }
}

// Calls the handler on the caller's thread and returns its replies, none if the code has no
// handler. Drops, delays and the checks for superseded or ended sessions belong to HandleRequest
// and do not apply here.
std::vector<std::vector<uint8_t>> Simulator::Serve(const std::shared_ptr<Session>& session,
                                                   const std::vector<uint8_t>& message) {
    const std::string code = MessageCode(message);
    RequestHandler handler;
    {
        const std::lock_guard lock(impl_->mutex);
        impl_->lastRequests[code] = message;
        if (const auto it = impl_->handlers.find(code); it != impl_->handlers.end()) {
            handler = it->second;
        }
    }
    impl_->Log("serve " + code + " len " + std::to_string(message.size()) + " session " +
               SessionText(session) + " in the process");
    LocalRequest request(*this, session, message, code);
    if (handler) {
        handler(request);
    }
    {
        const std::lock_guard lock(impl_->mutex);
        ++impl_->requestCounts[code];
    }
    impl_->cv.notify_all();
    return std::move(request.replies);
}

size_t Simulator::RequestCount(std::string_view code) const {
    const std::lock_guard lock(impl_->mutex);
    const auto it = impl_->requestCounts.find(std::string(code));
    return it == impl_->requestCounts.end() ? 0 : it->second;
}

bool Simulator::WaitRequests(std::string_view code, size_t n, int timeoutMs) const {
    std::unique_lock lock(impl_->mutex);
    const std::string key(code);
    // The count runs from the start of the simulator, so n is a total and not a number of further
    // requests. HandleRequest and Serve wake this wait after each count.
    return impl_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        const auto it = impl_->requestCounts.find(key);
        return it != impl_->requestCounts.end() && it->second >= n;
    });
}

std::vector<uint8_t> Simulator::LastRequest(std::string_view code) const {
    const std::lock_guard lock(impl_->mutex);
    const auto it = impl_->lastRequests.find(std::string(code));
    return it == impl_->lastRequests.end() ? std::vector<uint8_t>() : it->second;
}

std::vector<uint8_t> Simulator::LastRequestBody(std::string_view code) const {
    const auto message = LastRequest(code);
    // A message that is just a header, or no message at all, has an empty body.
    if (message.size() <= hdr::kSize) {
        return {};
    }
    return {message.begin() + static_cast<long>(hdr::kSize), message.end()};
}

size_t Simulator::ConnectionCount(Channel channel) const {
    return impl_
        ->Matching(
            [channel](const Conn& c) { return c.greeted && !c.broadcast && c.channel == channel; })
        .size();
}

size_t Simulator::BroadcastConnectionCount() const {
    return impl_->Matching([](const Conn& c) { return c.broadcast; }).size();
}

bool Simulator::WaitConnections(Channel channel, size_t n, int timeoutMs) const {
    // A fixed deadline, so wake-ups for other connections do not lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(impl_->mutex);
    for (;;) {
        size_t count = 0;
        for (const auto& [id, c] : impl_->conns) {
            // Counted here rather than through Matching, which would take the mutex this wait
            // already holds.
            count += c->greeted && !c->broadcast && c->channel == channel ? 1 : 0;
        }
        if (count >= n) {
            return true;
        }
        if (impl_->cv.wait_until(lock, deadline) == std::cv_status::timeout) {
            return false;
        }
    }
}

UnpromptedNotices::UnpromptedNotices() {
    // A count and not a flag, so that scopes can nest. It belongs to the thread: Notify called on
    // another thread is not affected, and the object must be destroyed on the thread that made it.
    ++tUnprompted;
}

UnpromptedNotices::~UnpromptedNotices() {
    --tUnprompted;
}

int32_t Simulator::Date() const {
    return impl_->tradingDay;
}

// The time of day on the shifted clock, including what the scheduler's clock was advanced by, as
// hours, minutes, seconds and milliseconds in one number.
int32_t Simulator::Time() const {
    const auto now =
        std::chrono::system_clock::now() + impl_->marketShift + impl_->scheduler.offset();
    const tm t = LocalTime(now);
    if (DayOf(t) != impl_->tradingDay) {
        // Past the day's midnight: a later time would sort before the day's own.
        return 235959999;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    // At 15:30:07.250 this is ((15 * 100 + 30) * 100 + 7) * 1000 + 250 = 153007250. The largest
    // value, 235959999, fits in 32 bits.
    return ((t.tm_hour * 100 + t.tm_min) * 100 + t.tm_sec) * 1000 + static_cast<int32_t>(ms);
}

}  // namespace pelk::sim
