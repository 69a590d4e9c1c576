// The control commands: the control port's line protocol, Simulator::Command and the scenario
// files all come here.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "impl.h"
#include "pelk/platform/files.h"

namespace pelk::sim {

namespace {

namespace fs = std::filesystem;

// Random bytes in a token; as text it is twice as long, 64 hex digits.
constexpr size_t kTokenBytes = 32;
// A client that has not sent the token gets no more room than a token line needs.
constexpr size_t kTokenLineRoom = 256;
// What an authorised client may send ahead of the commands it waits for.
constexpr size_t kCommandRoom = 65536;
// A connection that has not sent the token by then is closed; one that was refused is read for
// this long before its close.
constexpr std::chrono::milliseconds kControlTokenWait{3000};
// Counted from the refusal, so a client that sends no token at all is held for 3000 + 1600 ms.
constexpr std::chrono::milliseconds kControlDrain{1600};
// Connections that gave the token served at once; one more that gives it is answered with the
// refusal and closed. Those that have not are not counted: each is closed at its deadline.
constexpr size_t kMostControlClients = 16;

// Gives nothing unless the random source fills the whole array, so a token is never made from
// fewer random bytes. The raw bytes are wiped once they are turned into digits.
std::optional<std::string> NewToken() {
    unsigned char bytes[kTokenBytes];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        return std::nullopt;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 15];
    }
    explicit_bzero(bytes, sizeof bytes);
    return token;
}

// Takes lower-case digits only, the form NewToken writes; a token file edited to upper case is
// refused and LoadControlToken replaces it.
bool IsToken(std::string_view text) {
    return text.size() == 2 * kTokenBytes && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The file's token, when it is a plain file of this user that nobody else can read or write.
std::optional<std::string> ReadOwnToken(const fs::path& file) {
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link, which then counts as
    // having no token.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    // Room for the 64 digits, the newline and one byte more: a longer file fills all 66 bytes, is
    // still too long after the newline is taken off, and fails IsToken.
    char text[2 * kTokenBytes + 2] = {};
    // The checks ask the open descriptor and not the path, so they hold for the very file that is
    // read below. The mask 077 covers all permission bits of group and others: mode 0600 passes,
    // 0640 does not.
    const bool own = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                     (st.st_mode & 077) == 0;
    // A file that fails the checks is not read; the -1 leaves the token empty, and IsToken turns
    // that down.
    const ssize_t n = own ? ::read(fd, text, sizeof text) : -1;
    ::close(fd);
    std::string token(text, n > 0 ? static_cast<size_t>(n) : 0);
    explicit_bzero(text, sizeof text);
    if (!token.empty() && token.back() == '\n') {
        token.pop_back();
    }
    if (!IsToken(token)) {
        return std::nullopt;
    }
    return token;
}

// Compares in time that does not depend on where the texts differ.
bool SameToken(std::string_view given, std::string_view token) {
    // An empty token matches nothing, not even an empty line. The early return tells only that the
    // length is wrong.
    if (token.empty() || given.size() != token.size()) {
        return false;
    }
    // Collects the differing bits of all positions and is looked at once at the end, so the loop
    // runs its full length wherever the first difference lies.
    unsigned char diff = 0;
    for (size_t i = 0; i < token.size(); ++i) {
        diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    }
    return diff == 0;
}

// Splits at white space, any amount of it. There is no quoting, so a single argument cannot hold a
// space.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

// Two digits make one byte: "0a1f" gives 10 and 31. Empty text is accepted and gives no bytes.
// After a false return, out may hold the pairs converted before the bad one.
bool ParseHex(const std::string& text, std::vector<uint8_t>& out) {
    if (text.size() % 2 != 0) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        // strtol stops at the first character that is no digit, so "1g" leaves end on the "g" and
        // is refused.
        if (*end != '\0') {
            return false;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

bool Has(ControlArgs args, std::string_view word) {
    return std::find(args.begin(), args.end(), word) != args.end();
}

// The verb as it is typed, for the usage errors and the help text.
const char* VerbText(ControlVerb verb) {
    switch (verb) {
        case ControlVerb::Set:
            return "set";
        case ControlVerb::Inject:
            return "inject";
        case ControlVerb::Dump:
            return "state dump";
    }
    return "?";
}

// What the names after a verb are called in the "unknown ..." error.
const char* KindText(ControlVerb verb) {
    switch (verb) {
        case ControlVerb::Set:
            return "switch";
        case ControlVerb::Inject:
            return "injection";
        case ControlVerb::Dump:
            return "area";
    }
    return "?";
}

}  // namespace

// RunScenario recognises a failed command by the word "error" at the start of its answer, so
// failures have to be built here or begin the same way.
std::string ControlError(std::string_view why) {
    return "error: " + std::string(why);
}

// The whole word must be the number: "250" is taken, while "250ms" and an empty word give nothing.
// A minus sign is accepted, so callers that need a range check it themselves.
std::optional<long> ParseControlInt(std::string_view word) {
    const std::string text(word);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    return value;
}

// Nothing for any other word, which the caller turns into its usage error.
std::optional<bool> ParseOnOff(std::string_view word) {
    if (word == "on" || word == "off") {
        return word == "on";
    }
    return std::nullopt;
}

fs::path ControlTokenFile(const fs::path& root) {
    return root / "sim" / "control-token";
}

// Sets controlToken from the token file, or makes a new token. With a root, an existing file that
// passes ReadOwnToken is kept, so clients can go on using the same token after a restart of the
// program. False, with the reason, when no random bytes can be had or the file cannot be written.
bool Simulator::Impl::LoadControlToken(std::string* error) {
    const auto fail = [error](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    if (options.root.empty()) {
        auto token = NewToken();
        if (!token) {
            return fail("no random source for the control token");
        }
        controlToken = std::move(*token);
        return true;
    }
    const fs::path file = ControlTokenFile(options.root);
    if (auto token = ReadOwnToken(file)) {
        controlToken = std::move(*token);
        return true;
    }
    // Missing, or readable by others: a new one that only this user can read.
    auto token = NewToken();
    if (!token) {
        return fail("no random source for the control token");
    }
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the write below fails and
    // reports it.
    fs::create_directories(file.parent_path(), ec);
    // The newline makes the file a plain text line; ReadOwnToken takes it off again.
    if (!platform::WriteFileAtomic(file, *token + "\n",
                                   fs::perms::owner_read | fs::perms::owner_write)) {
        return fail("cannot write " + file.string() + ": " + std::strerror(errno));
    }
    // Taken over only after the file is written, so a failed write does not leave a token in
    // memory that no client could read.
    controlToken = std::move(*token);
    // The log names the file and not the token.
    Log("control: a new token in " + file.string());
    return true;
}

// Turns the name given to "scenario load" into a file below the scenarios folder. The name is
// checked twice: first as written, then with its links resolved, since either check alone would
// let some outside paths through. On failure why holds the reason, so it must not be null.
std::optional<fs::path> Simulator::Impl::ScenarioFile(const std::string& name,
                                                      std::string* why) const {
    // The folder set in the options goes first, then the one below the root; with neither set
    // there is nothing to load from.
    const fs::path folder = !options.scenarioFolder.empty() ? options.scenarioFolder
                            : options.root.empty()          ? fs::path()
                                                            : options.root / "sim" / "scenarios";
    if (folder.empty()) {
        *why = "no scenarios folder";
        return std::nullopt;
    }
    const fs::path asked(name);
    // Whole path parts are compared, so "a..b" is a valid name, while "x/../y" is refused although
    // it would stay inside. An absolute name has to be caught here because base / asked would drop
    // the base.
    if (asked.is_absolute() || std::any_of(asked.begin(), asked.end(),
                                           [](const fs::path& part) { return part == ".."; })) {
        *why = "a scenario is named by its path below the scenarios folder";
        return std::nullopt;
    }
    std::error_code ec;
    // The folder is resolved too: if it were reached through a link, its unresolved path would not
    // match the resolved path of a file in it.
    const fs::path base = fs::canonical(folder, ec);
    if (ec) {
        *why = "no scenarios folder " + folder.string();
        return std::nullopt;
    }
    // Links resolved: a link that leads out of the folder is refused like a path that does.
    const fs::path file = fs::canonical(base / asked, ec);
    // canonical fails for a path that does not exist, so a missing file and a folder get the same
    // answer.
    if (ec || !fs::is_regular_file(file, ec)) {
        *why = "no scenario " + name;
        return std::nullopt;
    }
    // With base /r/s, the file /r/s/a/b gives "a/b", and a link leading to /r/x gives "../x",
    // whose first part shows that it lies outside.
    const fs::path inside = file.lexically_relative(base);
    if (inside.empty() || *inside.begin() == "..") {
        *why = "scenario " + name + " lies outside the scenarios folder";
        return std::nullopt;
    }
    return file;
}

namespace {

// A control connection the control thread serves.
struct ControlClient {
    // A client starts as Token and becomes Ready with the right first line, then goes back and
    // forth between Ready and Busy with its commands. Draining is entered only from Token and ends
    // with the client's removal.
    enum class Stage {
        Token,     // its first line must be the token, before the deadline
        Ready,     // takes commands
        Busy,      // a command runs on the worker; what follows waits in the buffer
        Draining,  // refused: what it still sends is read and dropped until the deadline
    };
    wire::Socket socket;
    // Received bytes not yet taken as lines. While a command runs, the lines behind it stay here.
    std::string buffer;
    Stage stage = Stage::Token;
    // Has a meaning only in the stages Token and Draining; Ready and Busy have no time limit.
    std::chrono::steady_clock::time_point deadline;
    // Joinable from the start of a command until the control thread joins it. It must be joined
    // before it is assigned again or destroyed, as std::thread ends the program otherwise.
    std::thread worker;
};

}  // namespace

// What the control thread and its command workers share. Workers use only the done list, under
// doneMutex, and the wake descriptor; the map needs no lock because the control thread alone uses
// it. Each worker holds a shared_ptr to this.
struct Simulator::Impl::ControlClients {
    std::map<int, ControlClient> clients;  // by descriptor; the control thread's own
    std::mutex doneMutex;
    std::vector<int> done;  // descriptors whose command has answered
    int wake = -1;          // an eventfd the workers and Stop write to

    // Adds one to the eventfd's counter, which makes the control thread's poll return. Several
    // wakes before the next read merge into one, so the reader must handle the whole done list.
    void Wake() const {
        const uint64_t one = 1;
        [[maybe_unused]] const auto n = ::write(wake, &one, sizeof one);
    }
};

// The pointer is null before the loop has its eventfd and after the loop has ended; a wake then
// does nothing. The lock keeps the descriptor from being closed between the test and the write.
void Simulator::Impl::WakeControl() {
    const std::lock_guard lock(controlClientsMutex);
    if (controlClients) {
        controlClients->Wake();
    }
}

// The control port's thread: one poll over the listener, the wake descriptor and the clients that
// may send. A round handles finished commands first, then input, then deadlines, and accepts at
// most one connection last. Commands run on worker threads, which report back through the done
// list and Wake, so the stages and buffers are changed on this thread alone.
void Simulator::Impl::ControlLoop(Listener& l) {
    using Clock = std::chrono::steady_clock;
    using Stage = ControlClient::Stage;
    auto state = std::make_shared<ControlClients>();
    // Without its wake-up the port would take no connection: it is asked for until given.
    for (bool told = false; (state->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) < 0;) {
        // exchange gives the old value, so the failure is logged on the first turn and not on the
        // later ones.
        if (!std::exchange(told, true)) {
            Log(std::string("control: no eventfd (") + std::strerror(errno) +
                "); the control port takes connections once it has one");
        }
        // Looked at on every turn, so that stopping does not have to wait for an eventfd.
        if (!running) {
            return;
        }
        std::this_thread::sleep_for(kAcceptRetry);
    }
    {
        // Published only now that wake is a valid descriptor, since WakeControl writes to it
        // without checking.
        const std::lock_guard lock(controlClientsMutex);
        controlClients = state;
    }
    auto& clients = state->clients;
    // Answers with the error and moves the client to Draining. It does not remove the client,
    // because the callers still hold a reference to it or stand on it in the map; the deadline
    // pass of the loop removes it later.
    const auto refuse = [this](ControlClient& c, const std::string& why) {
        Log("control: " + why + "; closed");
        const std::string answer = ControlError(why) + "\n";
        wire::WriteAll(c.socket.fd(), answer.data(), answer.size());
        // The answer, then the end, before the close: closing on unread input would reset the
        // connection and could lose the answer. What the client still sends is read and
        // dropped, for a short while.
        ::shutdown(c.socket.fd(), SHUT_WR);
        c.stage = Stage::Draining;
        c.deadline = Clock::now() + kControlDrain;
        // The buffer may hold a token or part of one, so it is overwritten before it is emptied.
        explicit_bzero(c.buffer.data(), c.buffer.size());
        c.buffer.clear();
    };
    // Takes the client's complete lines while it is not waiting for a command.
    const auto takeLines = [&](int fd, ControlClient& c) {
        size_t eol = 0;
        // The stage is tested again for each line: once a command has started, the client is Busy
        // and the loop ends with the rest still in the buffer. The loop is taken up again when
        // that command is done, so one connection's commands run one after the other and are
        // answered in order.
        while ((c.stage == Stage::Token || c.stage == Stage::Ready) &&
               (eol = c.buffer.find('\n')) != std::string::npos) {
            std::string line = c.buffer.substr(0, eol);
            // Erasing only moves the remaining bytes, so the line, perhaps the token, is
            // overwritten first.
            explicit_bzero(c.buffer.data(), eol + 1);
            c.buffer.erase(0, eol + 1);
            // Clients that end lines with CR LF are accepted as well.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (c.stage == Stage::Token) {
                const bool authorised = SameToken(line, controlToken);
                explicit_bzero(line.data(), line.size());
                if (!authorised) {
                    refuse(c, "the first line must be the control token");
                    return;
                }
                // This client is still in the stage Token and does not count itself: with 15
                // others served it becomes the sixteenth, with 16 it is refused.
                const auto served = std::count_if(clients.begin(), clients.end(), [](auto& e) {
                    return e.second.stage == Stage::Ready || e.second.stage == Stage::Busy;
                });
                if (static_cast<size_t>(served) >= kMostControlClients) {
                    refuse(c, "the control port serves " + std::to_string(kMostControlClients) +
                                  " connections at most");
                    return;
                }
                c.stage = Stage::Ready;
                wire::WriteAll(fd, "ok\n", 3);
                // Not a return: a command sent right behind the token may already be in the
                // buffer, and no further input might come to bring it out.
                continue;
            }
            // Commands may wait (expect, after, a scenario): each runs on a thread of its own
            // while the others' connections go on being served.
            c.stage = Stage::Busy;
            // The worker gets the descriptor by value and does not touch the ControlClient. The
            // descriptor stays open for as long as it needs it, since a Busy client is not polled
            // and has no deadline, and so is not removed before its worker is joined.
            c.worker = std::thread([this, fd, state, line = std::move(line)] {
                const std::string answer = self.Command(line) + "\n";
                wire::WriteAll(fd, answer.data(), answer.size());
                {
                    const std::lock_guard lock(state->doneMutex);
                    // Reported after the answer is written, so the next command of this connection
                    // cannot answer before it.
                    state->done.push_back(fd);
                }
                // After the push, so that the woken control thread finds the entry in the list.
                state->Wake();
            });
        }
        // Reached when no complete line is left: more than 256 bytes without a line end cannot be
        // the start of a token line.
        if (c.stage == Stage::Token && c.buffer.size() > kTokenLineRoom) {
            refuse(c, "the first line must be the control token");
        }
    };
    char chunk[4096];
    Acceptor acceptor("control port " + std::to_string(l.port),
                      [this](const std::string& line) { Log(line); });
    ConnectionBound bound("control port " + std::to_string(l.port),
                          [this](const std::string& line) { Log(line); });
    // After a failed accept the listener is left out of the poll until then.
    auto acceptAgain = Clock::time_point::min();
    while (running) {
        // False during the pause after a failed accept. Without the pause, the connection still
        // waiting would make poll return at once, again and again.
        const bool accepting = Clock::now() >= acceptAgain;
        // A listener left out keeps its place, polled for nothing.
        std::vector<pollfd> polled = {{accepting ? l.socket.fd() : -1, POLLIN, 0},
                                      {state->wake, POLLIN, 0}};
        // The earliest moment something is due without any input: the end of the accept pause or a
        // client's deadline. The maximum stands for nothing due, and poll then waits without
        // limit.
        auto next = accepting ? Clock::time_point::max() : acceptAgain;
        for (auto& [fd, c] : clients) {
            // Input of a Busy client is left in the socket. If it were polled and not read, poll
            // would return at once until the command is done.
            if (c.stage != Stage::Busy) {
                polled.push_back({fd, POLLIN, 0});
            }
            if (c.stage == Stage::Token || c.stage == Stage::Draining) {
                next = std::min(next, c.deadline);
            }
        }
        int timeout = -1;
        if (next != Clock::time_point::max()) {
            // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and the loop
            // would spin until the deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
            // A deadline already past gives a negative rest, which poll would take as no limit; 0
            // makes it return at once.
            timeout = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        // An interrupted poll leaves revents at zero, so that round looks at the deadlines and
        // nothing else. Any other failure ends the loop and with it the control port.
        if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if (!running) {
            break;
        }
        // Entry 0 is the listener, entry 1 the wake descriptor, and the clients start at 2.
        if (polled[1].revents != 0) {
            uint64_t count = 0;
            // Sets the counter back to zero. This comes before the done list is taken: a worker
            // that finishes in between either is in the list already or wakes the next poll. The
            // other way round its wake could be lost.
            [[maybe_unused]] const auto n = ::read(state->wake, &count, sizeof count);
            std::vector<int> done;
            {
                const std::lock_guard lock(state->doneMutex);
                // Takes the whole list at once, so that joining and starting workers happens
                // without the lock.
                done.swap(state->done);
            }
            for (const int fd : done) {
                // The entry must exist, as a Busy client is not removed before it gets here.
                ControlClient& c = clients.at(fd);
                // The worker has little left to do after reporting, so this wait is short. It has
                // to come before takeLines, which may put a new thread in c.worker.
                c.worker.join();
                c.stage = Stage::Ready;
                // Lines that came in before or with the finished command may be waiting in the
                // buffer, and no input event will announce them.
                takeLines(fd, c);
            }
        }
        for (size_t i = 2; i < polled.size(); ++i) {
            if (polled[i].revents == 0) {
                continue;
            }
            const int fd = polled[i].fd;
            // polled was filled from the map and a descriptor stands in it once, so the client is
            // still there even if others were removed in this pass.
            ControlClient& c = clients.at(fd);
            const long n = wire::ReadSome(fd, chunk, sizeof chunk);
            // The size is tested before the new bytes are added, so a buffer can reach 65536 +
            // 4096 bytes at most. As a Ready client's complete lines are taken at once, only a
            // very long unfinished line, or much sent ahead during a command, gets that far; the
            // connection is then closed without an answer.
            if (n <= 0 || (c.stage != Stage::Draining && c.buffer.size() > kCommandRoom)) {
                clients.erase(fd);
                continue;
            }
            if (c.stage != Stage::Draining) {
                c.buffer.append(chunk, static_cast<size_t>(n));
                takeLines(fd, c);
            }
            // These bytes may have held the token, and chunk lives as long as the loop.
            explicit_bzero(chunk, static_cast<size_t>(n));
        }
        // Taken after the input was handled, so a token that arrived in this round counts even if
        // its deadline has just passed.
        const auto now = Clock::now();
        for (auto it = clients.begin(); it != clients.end();) {
            ControlClient& c = it->second;
            // refuse sets a new deadline 1600 ms ahead, so the test that follows does not remove
            // the client in the same pass and its answer has time to arrive.
            if (c.stage == Stage::Token && c.deadline <= now) {
                refuse(c, "no control token within " + std::to_string(kControlTokenWait.count()) +
                              " ms");
            }
            if (c.stage == Stage::Draining && c.deadline <= now) {
                // erase gives the next entry, so the loop must not step forward here.
                it = clients.erase(it);
                continue;
            }
            ++it;
        }
        // One connection a round is enough: poll reports the listener again while more are
        // waiting.
        if (polled[0].revents != 0) {
            wire::Socket s = acceptor.Once(l.socket.fd());
            // The loop may have been stopped during the accept.
            if (!running) {
                break;
            }
            if (!s.valid()) {
                acceptAgain = Clock::now() + kAcceptRetry;
                continue;
            }
            // A refusing port still accepts and then resets, so the client sees its connection
            // break off and does not hang in the backlog.
            if (l.refusing) {
                wire::ResetAndClose(s);
                continue;
            }
            // Counts the connections that do not take commands, new ones and refused ones. Those
            // that gave the token have their own limit in takeLines.
            const auto waiting = std::count_if(clients.begin(), clients.end(), [](auto& e) {
                return e.second.stage == Stage::Token || e.second.stage == Stage::Draining;
            });
            // Those that never give the token go at their deadline; meanwhile so many are held.
            if (!bound.Admit(static_cast<size_t>(waiting))) {
                wire::ResetAndClose(s);
                continue;
            }
            ControlClient c;
            c.socket = std::move(s);
            c.deadline = now + kControlTokenWait;
            // Read before the move, which takes the socket out of c.
            const int fd = c.socket.fd();
            clients[fd] = std::move(c);
        }
    }
    // The commands still running answer on connections being closed; their threads are awaited.
    for (auto& [fd, c] : clients) {
        wire::ShutdownBoth(fd);
    }
    // A command that waits, such as "expect", is not cut short here; its thread is joined when it
    // returns.
    for (auto& [fd, c] : clients) {
        if (c.worker.joinable()) {
            c.worker.join();
        }
    }
    // Only after the joins: destroying a client whose thread is still joinable would end the
    // program.
    clients.clear();
    // Held until the function returns, past the close of the eventfd, so WakeControl either writes
    // to an open descriptor or finds the pointer null.
    const std::lock_guard lock(controlClientsMutex);
    controlClients.reset();
    ::close(state->wake);
}

const std::string& Simulator::ControlToken() const {
    return impl_->controlToken;
}

// Blank lines and "#" comments answer "ok" and are not logged, so RunScenario can hand over the
// lines of a file as they are. The answer has no line end; the control port adds it.
std::string Simulator::Command(std::string_view line) {
    const auto words = Words(line);
    if (words.empty() || words[0][0] == '#') {
        return "ok";
    }
    // Logged before it runs, so a command that waits already shows in the log.
    impl_->Log("control: " + std::string(line));
    return impl_->Execute(words);
}

// A second registration of the same verb and name replaces the first. A call already running keeps
// the copy RunControl made. The name may be several words with single spaces between them.
void Simulator::AddControl(ControlVerb verb, std::string_view name, std::string usage,
                           ControlHandler handler) {
    const std::lock_guard lock(impl_->controlMutex);
    impl_->controls[verb][std::string(name)] = {std::move(usage), std::move(handler)};
}

// The actions run in the order they were added.
void Simulator::AtStop(std::function<void()> action) {
    const std::lock_guard lock(impl_->controlMutex);
    impl_->stopActions.push_back(std::move(action));
}

void Simulator::AtLinkBack(std::function<void(const std::shared_ptr<Session>&)> action) {
    const std::lock_guard lock(impl_->controlMutex);
    impl_->linkBackActions.push_back(std::move(action));
}

void Simulator::Impl::RunStopActions() {
    std::vector<std::function<void()>> actions;
    {
        const std::lock_guard lock(controlMutex);
        // Copied, so that an action runs without the lock and may itself register something. The
        // list is not emptied: a second call runs the same actions again, so they have to bear
        // that.
        actions = stopActions;
    }
    for (const auto& action : actions) {
        action();
    }
}

// Finds the registered command that the words from first on name, and runs it with the words left
// over. For "set port.primary refuse", "port.primary refuse" is tried first and not found, then
// "port.primary", which leaves "refuse" as the argument. The longest match wins, so a name may
// begin with another name.
std::string Simulator::Impl::RunControl(ControlVerb verb, const std::vector<std::string>& w,
                                        size_t first) {
    std::string name;
    ControlEntry entry;
    {
        const std::lock_guard lock(controlMutex);
        const auto& table = controls[verb];
        // The longest name that the words start with.
        for (size_t end = w.size(); end > first && !entry.run; --end) {
            name.clear();
            for (size_t i = first; i < end; ++i) {
                // Joined with single spaces, so the spacing of the typed line does not matter.
                name += (i > first ? " " : "") + w[i];
            }
            if (const auto it = table.find(name); it != table.end()) {
                // A copy, because the handler runs after the lock is released and the entry could
                // be replaced meanwhile.
                entry = it->second;
                first = end;
            }
        }
        if (!entry.run) {
            // The error lists all names registered for the verb, those of the message families
            // included.
            std::string known;
            for (const auto& [n, e] : table) {
                known += (known.empty() ? "" : ", ") + n;
            }
            return ControlError(std::string("unknown ") + KindText(verb) + " " +
                                (w.size() > first ? w[first] : std::string("(none)")) +
                                "; known: " + known);
        }
    }
    // Views the words in w without copying them, so the arguments are valid only during the call.
    // The lock is free by now, so a handler may take its time or register commands itself.
    const ControlArgs args(w.data() + first, w.size() - first);
    // An entry with an empty usage takes no arguments: given some, it is not called and the usage
    // error follows. A handler that returns nothing gets the same error.
    if (args.empty() || !entry.usage.empty()) {
        if (auto answer = entry.run(args)) {
            return std::move(*answer);
        }
    }
    // For a bad "set delay" this gives "error: usage: set delay <code> <ms>".
    return ControlError(std::string("usage: ") + VerbText(verb) + " " + name +
                        (entry.usage.empty() ? "" : " " + entry.usage));
}

// The simulator's own switches, injections and dump areas.
void Simulator::Impl::AddCoreControls() {
    AddCoreSwitches();
    AddCoreInjections();
    AddCoreDumps();
}

// What the ports accept, the delays and drops of replies, the session grace, the stream's
// status and split, the notices' road and the web server's answers.
void Simulator::Impl::AddCoreSwitches() {
    using V = ControlVerb;
    using Answer = std::optional<std::string>;
    for (const std::string name :
         {"primary", "backup", "nonpersistent", "broadcast", "stream", "web"}) {
        // The handler outlives the loop, so it keeps its own copy of the name.
        self.AddControl(V::Set, "port." + name, "refuse|accept",
                        [this, name](ControlArgs a) -> Answer {
                            if (a.size() != 1 || (a[0] != "refuse" && a[0] != "accept")) {
                                return std::nullopt;
                            }
                            const bool refuse = a[0] == "refuse";
                            // The web server keeps its own refusing flag and is not in the table
                            // of listeners.
                            if (name == "web") {
                                web->SetRefusing(refuse);
                                return "ok";
                            }
                            const auto it = listeners.find(name);
                            if (it == listeners.end()) {
                                return ControlError("no listener " + name);
                            }
                            // Sets the flag and no more; connections that are already open are not
                            // touched here.
                            it->second->refusing = refuse;
                            return "ok";
                        });
    }
    self.AddControl(V::Set, "delay", "<code> <ms>", [this](ControlArgs a) -> Answer {
        // The number is parsed only when there are two words, so a[1] is not read past the end. A
        // wrong count, text and a negative value all end in the usage error.
        const auto ms = a.size() == 2 ? ParseControlInt(a[1]) : std::nullopt;
        if (!ms || *ms < 0) {
            return std::nullopt;
        }
        const std::lock_guard lock(mutex);
        // The code is not compared with the known ones, so a delay can be set before any handler
        // for it exists.
        delays[a[0]] = static_cast<int>(*ms);
        return "ok";
    });
    self.AddControl(V::Set, "drop", "<code> [on|off]", [this](ControlArgs a) -> Answer {
        // "set drop <code>" alone means on. With no words at all this is also true, which is why
        // the next test asks for an empty list as well.
        const auto on = a.size() == 2 ? ParseOnOff(a[1]) : std::optional<bool>(true);
        if (a.empty() || a.size() > 2 || !on) {
            return std::nullopt;
        }
        const std::lock_guard lock(mutex);
        if (*on) {
            drops.insert(a[0]);
        } else {
            drops.erase(a[0]);
        }
        return "ok";
    });
    self.AddControl(V::Set, "session.grace", "<ms>", [this](ControlArgs a) -> Answer {
        // Zero is allowed; a negative time is not.
        const auto ms = a.size() == 1 ? ParseControlInt(a[0]) : std::nullopt;
        if (!ms || *ms < 0) {
            return std::nullopt;
        }
        self.SetSessionGrace(std::chrono::milliseconds(*ms));
        return "ok";
    });
    self.AddControl(V::Set, "stream.status", "<http status>", [this](ControlArgs a) -> Answer {
        const auto status = a.size() == 1 ? ParseControlInt(a[0]) : std::nullopt;
        if (!status) {
            return std::nullopt;
        }
        const std::lock_guard lock(mutex);
        streamStatus = static_cast<int>(*status);
        return "ok";
    });
    self.AddControl(V::Set, "stream.split", "none|chunk|business", [this](ControlArgs a) -> Answer {
        const std::map<std::string, StreamSplit, std::less<>> splits = {
            {"none", StreamSplit::None},
            {"chunk", StreamSplit::Chunk},
            {"business", StreamSplit::Business}};
        // A wrong number of words looks like an unknown one: both end the search at end() and give
        // the usage error.
        const auto it = a.size() == 1 ? splits.find(a[0]) : splits.end();
        if (it == splits.end()) {
            return std::nullopt;
        }
        const std::lock_guard lock(mutex);
        streamSplit = it->second;
        return "ok";
    });
    self.AddControl(V::Set, "notify", "push|piggyback", [this](ControlArgs a) -> Answer {
        if (a.size() != 1 || (a[0] != "push" && a[0] != "piggyback")) {
            return std::nullopt;
        }
        self.SetPushNotifications(a[0] == "push");
        return "ok";
    });
    self.AddControl(V::Set, "web", "<path> file|404|401|302 <location>|empty|truncated",
                    [this](ControlArgs a) -> Answer {
                        using A = HttpFileServer::Answer;
                        const std::map<std::string, A, std::less<>> answers = {
                            {"file", A::File},        {"404", A::NotFound},
                            {"401", A::Unauthorized}, {"302", A::Redirect},
                            {"empty", A::Empty},      {"truncated", A::Truncated}};
                        // The table is searched only when both path and answer are there; a single
                        // word falls into the same error as an unknown answer.
                        const auto it = a.size() >= 2 ? answers.find(a[1]) : answers.end();
                        if (it == answers.end() || a.size() > 3) {
                            return std::nullopt;
                        }
                        // The third word, the location for "302", is handed on as empty text when
                        // it is missing.
                        web->SetAnswer(a[0], it->second, a.size() == 3 ? a[2] : std::string());
                        return "ok";
                    });
}

// Connections dropped, a restart, status frames, an oversized reply, a forced log-off, and raw
// broadcasts and notices.
void Simulator::Impl::AddCoreInjections() {
    using V = ControlVerb;
    using Answer = std::optional<std::string>;
    self.AddControl(
        V::Inject, "drop", "persistent|nonpersistent|broadcast|stream|all",
        [this](ControlArgs a) -> Answer {
            // Broadcast connections carry a channel value too, so the three channel kinds rule
            // them out first; otherwise dropping "stream", for one, could also hit a broadcast
            // connection.
            const std::map<std::string, std::function<bool(const Conn&)>, std::less<>> kinds = {
                {"all", [](const Conn&) { return true; }},
                {"broadcast", [](const Conn& c) { return c.broadcast; }},
                {"persistent",
                 [](const Conn& c) { return !c.broadcast && c.channel == Channel::Persistent; }},
                {"nonpersistent",
                 [](const Conn& c) { return !c.broadcast && c.channel == Channel::NonPersistent; }},
                {"stream",
                 [](const Conn& c) { return !c.broadcast && c.channel == Channel::Stream; }}};
            const auto it = a.size() == 1 ? kinds.find(a[0]) : kinds.end();
            if (it == kinds.end()) {
                return std::nullopt;
            }
            const auto victims = Matching(it->second);
            for (const auto& c : victims) {
                // Shuts the socket down and leaves the connection's record in place.
                c->socket.Shutdown();
            }
            // The answer carries the number of connections hit, as in "ok 3", and "ok 0" when none
            // matched, which is no error for a scenario.
            return "ok " + std::to_string(victims.size());
        });
    self.AddControl(V::Inject, "restart", "", [this](ControlArgs a) -> Answer {
        if (!a.empty()) {
            return std::nullopt;
        }
        self.Restart();
        return "ok";
    });
    self.AddControl(
        V::Inject, "status", "<code> [notify] [persistent|nonpersistent]",
        [this](ControlArgs a) -> Answer {
            const auto code = a.empty() ? std::nullopt : ParseControlInt(a[0]);
            if (!code) {
                return std::nullopt;
            }
            // The words after the code may stand in any order. Without "nonpersistent" the newest
            // persistent connection is used.
            const auto c =
                Newest(Has(a, "nonpersistent") ? Channel::NonPersistent : Channel::Persistent);
            if (c == nullptr) {
                return ControlError("no connection");
            }
            // "notify" sets a flag on the same status frame; it does not choose another
            // connection.
            c->SendFrame(wire::FrameKind::Status, wire::StatusPayload(static_cast<int16_t>(*code)),
                         Has(a, "notify") ? wire::kStatusToNotify : 0);
            return "ok";
        });
    self.AddControl(
        V::Inject, "oversize", "[persistent|nonpersistent]", [this](ControlArgs a) -> Answer {
            const auto c =
                Newest(Has(a, "nonpersistent") ? Channel::NonPersistent : Channel::Persistent);
            if (c == nullptr) {
                return ControlError("no connection");
            }
            ReplyFields f;
            f.code = "OVERSIZE";
            // The header is taken off, so that the whole message, header and body, comes to 40000
            // bytes.
            const std::vector<uint8_t> body(40000 - hdr::kSize, 'X');
            c->SendFrame(wire::FrameKind::Reply, BuildMessage(f, body));
            return "ok";
        });
    self.AddControl(V::Inject, "forcelogoff", "", [this](ControlArgs) -> Answer {
        const std::lock_guard lock(mutex);
        // Marks the sessions that exist now; one created later is not affected.
        for (const auto& s : sessions) {
            s->forceLogoffPending = true;
        }
        return "ok";
    });
    self.AddControl(V::Inject, "bcast", "<hex>", [this](ControlArgs a) -> Answer {
        std::vector<uint8_t> bytes;
        if (a.size() != 1 || !ParseHex(a[0], bytes)) {
            return std::nullopt;
        }
        // The bytes go out as given, without a check that they form a valid block.
        self.SendBroadcast(bytes);
        return "ok";
    });
    self.AddControl(V::Inject, "notify", "<hex>", [this](ControlArgs a) -> Answer {
        std::vector<uint8_t> bytes;
        if (a.size() != 1 || !ParseHex(a[0], bytes)) {
            return std::nullopt;
        }
        // Sessions() hands back a list of its own, so the loop does not hold the simulator's lock
        // while it notifies.
        for (const auto& s : self.Sessions()) {
            self.Notify(s, bytes);
        }
        return "ok";
    });
}

// The sessions, the connections and the request counters.
void Simulator::Impl::AddCoreDumps() {
    using V = ControlVerb;
    using Answer = std::optional<std::string>;
    self.AddControl(V::Dump, "sessions", "", [this](ControlArgs) -> Answer {
        std::ostringstream out;
        const std::lock_guard lock(mutex);
        for (const auto& s : sessions) {
            // Number and user only: the context is left out on purpose, as it must not appear in
            // dumps or logs.
            out << "session " << s->number << " user " << s->user << "\n";
        }
        return out.str() + "ok";
    });
    self.AddControl(V::Dump, "connections", "", [this](ControlArgs) -> Answer {
        std::ostringstream out;
        const std::lock_guard lock(mutex);
        for (const auto& [id, c] : conns) {
            // The broadcast mark is tested before the channel, as in "inject drop". Session 0
            // means that the connection is not bound to one.
            out << "conn " << id << " " << c->listener << " "
                << (c->broadcast                        ? "broadcast"
                    : c->channel == Channel::Stream     ? "stream"
                    : c->channel == Channel::Persistent ? "persistent"
                                                        : "nonpersistent")
                << " session " << (c->session ? c->session->number : 0) << " notify "
                << (c->notifyOn ? 1 : 0) << "\n";
        }
        return out.str() + "ok";
    });
    self.AddControl(V::Dump, "counters", "", [this](ControlArgs) -> Answer {
        std::ostringstream out;
        const std::lock_guard lock(mutex);
        for (const auto& [code, n] : requestCounts) {
            out << "requests " << code << " " << n << "\n";
        }
        return out.str() + "ok";
    });
}

// Every command the control takes, one a line, the registered ones with their arguments.
std::string Simulator::Impl::Help() {
    std::ostringstream out;
    // These lines are written by hand, so a command added to Execute needs one here. The
    // registered commands below come from the tables and list themselves.
    out << "help\n"
           "scenario load <file>\n"
           "send <code> [rc=<n>] [body=<hex>] [notify] [nonpersistent]\n"
           "expect <code> [<timeout ms>]\n"
           "after <ms>\n"
           "clock advance <ms>\n";
    const std::lock_guard lock(controlMutex);
    for (const ControlVerb verb : {ControlVerb::Set, ControlVerb::Inject, ControlVerb::Dump}) {
        for (const auto& [name, entry] : controls[verb]) {
            out << VerbText(verb) << " " << name << (entry.usage.empty() ? "" : " ") << entry.usage
                << "\n";
        }
    }
    return out.str() + "ok";
}

// Needs at least one word; Command sees to that. The registered verbs go to RunControl, the others
// are handled here. A command whose arguments do not fit its test falls through to the last line
// and is answered as unknown, as "after" without a number is.
std::string Simulator::Impl::Execute(const std::vector<std::string>& w) {
    // A missing word reads as empty text, so the tests below need no check of the word count.
    const auto arg = [&w](size_t i) { return i < w.size() ? w[i] : std::string(); };
    if (w[0] == "help" && w.size() == 1) {
        return Help();
    }
    // Starts behind the command word itself.
    const auto has = [&w](const std::string& word) {
        return std::find(w.begin() + 1, w.end(), word) != w.end();
    };
    const auto number = [&arg](size_t i) { return ParseControlInt(arg(i)); };
    if (w[0] == "set") {
        return RunControl(ControlVerb::Set, w, 1);
    }
    if (w[0] == "inject") {
        return RunControl(ControlVerb::Inject, w, 1);
    }
    if (w[0] == "state" && arg(1) == "dump") {
        return RunControl(ControlVerb::Dump, w, 2);
    }
    if (w[0] == "send" && !arg(1).empty()) {
        ReplyFields f;
        f.code = arg(1);
        f.date = self.Date();
        f.time = self.Time();
        std::vector<uint8_t> body;
        for (size_t i = 2; i < w.size(); ++i) {
            const auto rc =
                w[i].rfind("rc=", 0) == 0 ? ParseControlInt(w[i].substr(3)) : std::nullopt;
            if (rc) {
                f.responseCode = static_cast<int32_t>(*rc);
            } else if (w[i].rfind("body=", 0) == 0 && !ParseHex(w[i].substr(5), body)) {
                return ControlError("body=<hex>");
            }
        }
        const auto c = Newest(has("nonpersistent") ? Channel::NonPersistent : Channel::Persistent);
        if (c == nullptr) {
            return ControlError("no connection");
        }
        {
            // Covers only the look at the session, which may change on another thread; the frame
            // is sent after the lock is released.
            const std::lock_guard lock(mutex);
            if (c->session != nullptr) {
                f.sessionContext = c->session->context;
            }
        }
        c->SendFrame(has("notify") ? wire::FrameKind::Notification : wire::FrameKind::Reply,
                     BuildMessage(f, body));
        return "ok";
    }
    // Waits for a request not yet claimed by an earlier "expect" of the same code. With the mark
    // at 0 it waits for a total of 1, the next for 2. If three requests came before the first
    // "expect", three of them in a row succeed at once.
    if (w[0] == "expect" && !arg(1).empty()) {
        const auto timeout = arg(2).empty() ? std::optional<long>(5000) : number(2);
        if (!timeout) {
            return ControlError("expect <code> [<timeout ms>]");
        }
        size_t mark = 0;
        {
            // Released before the wait, so that other threads can take the lock meanwhile.
            const std::lock_guard lock(mutex);
            mark = expectMarks[arg(1)];
        }
        if (!self.WaitRequests(arg(1), mark + 1, static_cast<int>(*timeout))) {
            return ControlError("no " + arg(1) + " within " + std::to_string(*timeout) + " ms");
        }
        const std::lock_guard lock(mutex);
        // Moves by one, not up to the present count, so the requests beyond it stay for later
        // ones. After a timeout the mark does not move, and the same request can still be waited
        // for.
        ++expectMarks[arg(1)];
        return "ok";
    }
    // Sleeps in real time on the calling thread; the simulator's clock is moved by "clock advance"
    // instead.
    if (const auto ms = number(1); w[0] == "after" && ms && *ms >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(*ms));
        return "ok";
    }
    if (const auto ms = number(2); w[0] == "clock" && arg(1) == "advance" && ms && *ms >= 0) {
        scheduler.Advance(std::chrono::milliseconds(*ms));
        return "ok";
    }
    if (w[0] == "scenario" && arg(1) == "load" && !arg(2).empty()) {
        std::string why;
        const auto file = ScenarioFile(arg(2), &why);
        if (!file) {
            return ControlError(why);
        }
        // The lines of the file come back through Command, so a scenario may load another one.
        return self.RunScenario(*file, &why) ? "ok" : ControlError(why);
    }
    return ControlError("unknown command " + w[0]);
}

// Runs the lines in order on the calling thread and goes no further after the first failure; what
// earlier lines changed stays changed. A file without "end" runs to its last line.
bool Simulator::RunScenario(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot read " + file.string();
        }
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments count too, so the number in an error is the one an editor
        // shows.
        ++number;
        const auto words = Words(line);
        if (!words.empty() && words[0] == "end") {
            return true;
        }
        const std::string answer = Command(line);
        if (answer.rfind("error", 0) == 0) {
            // The answer may quote the line, so only the owner's log gets it.
            const std::string where = file.filename().string() + ":" + std::to_string(number);
            impl_->Log("scenario " + where + ": " + answer);
            if (error != nullptr) {
                *error = where + ": the command failed (its answer is in the log)";
            }
            return false;
        }
    }
    return true;
}

// Settings go into options as they are read, so after a failure those from the lines before the
// bad one are already set. A key given twice keeps its last value.
bool ReadConfigFile(const std::filesystem::path& file, Options& options, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot read " + file.string();
        }
        return false;
    }
    // Points straight into options, so one branch below serves all port keys.
    const std::map<std::string, uint16_t*> ports = {
        {"port.primary", &options.ports.primary},
        {"port.backup", &options.ports.backup},
        {"port.nonpersistent", &options.ports.nonPersistent},
        {"port.broadcast", &options.ports.broadcast},
        {"port.stream", &options.ports.stream},
        {"port.web", &options.ports.web},
        {"port.control", &options.ports.control},
    };
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A "#" starts a comment anywhere in the line, so no value can hold one.
        const auto hash = line.find('#');
        line = line.substr(0, hash);
        const auto eq = line.find('=');
        // A line without "=" is taken whole as the key; it then has no value and is refused below,
        // unless it is blank.
        const auto key = Words(line.substr(0, eq == std::string::npos ? line.size() : eq));
        if (key.empty()) {
            continue;
        }
        const auto value =
            eq == std::string::npos ? std::vector<std::string>() : Words(line.substr(eq + 1));
        // Names the file and line but not the text of the line.
        const auto bad = [&] {
            if (error != nullptr) {
                *error = file.string() + ":" + std::to_string(number) + ": bad line";
            }
            return false;
        };
        // Key and value are one word each, so a path with a space in it is refused.
        if (key.size() != 1 || value.size() != 1) {
            return bad();
        }
        if (const auto it = ports.find(key[0]); it != ports.end()) {
            const auto n = ParseControlInt(value[0]);
            // Keeps the value within 16 bits before the cast, which would otherwise turn 65536
            // into 0, an ephemeral port.
            if (!n || *n < 0 || *n > 65535) {
                return bad();
            }
            *it->second = static_cast<uint16_t>(*n);
        } else if (key[0] == "seed") {
            options.seed = std::strtoull(value[0].c_str(), nullptr, 10);
        } else if (key[0] == "web.folder") {
            options.webFolder = value[0];
        } else if (key[0] == "scenario.folder") {
            options.scenarioFolder = value[0];
        } else if (key[0] == "bcast.udp") {
            options.udpGroup = value[0];
        } else if (key[0] == "tls.cert") {
            options.tlsCertFile = value[0];
        } else if (key[0] == "tls.key") {
            options.tlsKeyFile = value[0];
        } else {
            // An unknown key is an error, so a misspelt one does not leave its setting at the
            // default unnoticed.
            return bad();
        }
    }
    return true;
}

}  // namespace pelk::sim
