// The control commands: the control port's line protocol, Simulator::Command and the scenario
// files all come here.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "impl.h"

namespace pelk::sim {

namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

bool ParseInt(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && end != nullptr && *end == '\0';
}

bool ParseHex(const std::string& text, std::vector<uint8_t>& out) {
    if (text.size() % 2 != 0) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        char* end = nullptr;
        const std::string pair = text.substr(i, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        if (*end != '\0') {
            return false;
        }
        out.push_back(static_cast<uint8_t>(v));
    }
    return true;
}

std::string Error(const std::string& why) {
    return "error: " + why;
}

}  // namespace

void Simulator::Impl::ServeControl(int fd) {
    std::string buffer;
    char chunk[4096];
    for (;;) {
        size_t eol = 0;
        while ((eol = buffer.find('\n')) != std::string::npos) {
            std::string line = buffer.substr(0, eol);
            buffer.erase(0, eol + 1);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const std::string answer = self.Command(line) + "\n";
            if (!wire::WriteAll(fd, answer.data(), answer.size())) {
                return;
            }
        }
        const long n = wire::ReadSome(fd, chunk, sizeof chunk);
        if (n <= 0 || buffer.size() > 65536) {
            return;
        }
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::string Simulator::Command(std::string_view line) {
    const auto words = Words(line);
    if (words.empty() || words[0][0] == '#') {
        return "ok";
    }
    impl_->Log("control: " + std::string(line));
    return impl_->Execute(words);
}

std::string Simulator::Impl::Execute(const std::vector<std::string>& w) {
    const auto arg = [&w](size_t i) { return i < w.size() ? w[i] : std::string(); };
    const auto has = [&w](const std::string& word) {
        return std::find(w.begin() + 1, w.end(), word) != w.end();
    };
    long number = 0;
    if (w[0] == "set") {
        const std::string what = arg(1);
        if (what.rfind("port.", 0) == 0) {
            const std::string name = what.substr(5);
            if (arg(2) != "refuse" && arg(2) != "accept") {
                return Error("set " + what + " refuse|accept");
            }
            const bool refuse = arg(2) == "refuse";
            if (name == "web") {
                web->SetRefusing(refuse);
                return "ok";
            }
            const auto it = listeners.find(name);
            if (it == listeners.end() || name == "control") {
                return Error("no listener " + name);
            }
            it->second->refusing = refuse;
            return "ok";
        }
        if (what == "delay" && ParseInt(arg(3), number) && !arg(2).empty()) {
            const std::lock_guard lock(mutex);
            delays[arg(2)] = static_cast<int>(number);
            return "ok";
        }
        if (what == "drop" && !arg(2).empty()) {
            const std::lock_guard lock(mutex);
            if (arg(3) == "off") {
                drops.erase(arg(2));
            } else {
                drops.insert(arg(2));
            }
            return "ok";
        }
        if (what == "stream.status" && ParseInt(arg(2), number)) {
            const std::lock_guard lock(mutex);
            streamStatus = static_cast<int>(number);
            return "ok";
        }
        if (what == "stream.split") {
            const std::lock_guard lock(mutex);
            if (arg(2) == "none") {
                streamSplit = StreamSplit::None;
            } else if (arg(2) == "chunk") {
                streamSplit = StreamSplit::Chunk;
            } else if (arg(2) == "business") {
                streamSplit = StreamSplit::Business;
            } else {
                return Error("set stream.split none|chunk|business");
            }
            return "ok";
        }
        if (what == "notify" && (arg(2) == "push" || arg(2) == "piggyback")) {
            self.SetPushNotifications(arg(2) == "push");
            return "ok";
        }
        if (what == "web" && !arg(2).empty()) {
            using A = HttpFileServer::Answer;
            const std::map<std::string, A> answers = {
                {"file", A::File},    {"404", A::NotFound}, {"401", A::Unauthorized},
                {"302", A::Redirect}, {"empty", A::Empty},  {"truncated", A::Truncated}};
            const auto it = answers.find(arg(3));
            if (it == answers.end()) {
                return Error("set web <path> file|404|401|302 <location>|empty|truncated");
            }
            web->SetAnswer(arg(2), it->second, arg(4));
            return "ok";
        }
        return Error("unknown switch " + what);
    }
    if (w[0] == "inject") {
        const std::string what = arg(1);
        if (what == "drop") {
            const std::string kind = arg(2);
            const auto victims = Matching([&kind](const Conn& c) {
                if (kind == "all") {
                    return true;
                }
                if (kind == "broadcast") {
                    return c.broadcast;
                }
                if (c.broadcast) {
                    return false;
                }
                return (kind == "persistent" && c.channel == Channel::Persistent) ||
                       (kind == "nonpersistent" && c.channel == Channel::NonPersistent) ||
                       (kind == "stream" && c.channel == Channel::Stream);
            });
            if (kind != "all" && kind != "broadcast" && kind != "persistent" &&
                kind != "nonpersistent" && kind != "stream") {
                return Error("inject drop persistent|nonpersistent|broadcast|stream|all");
            }
            for (const auto& c : victims) {
                c->socket.Shutdown();
            }
            return "ok " + std::to_string(victims.size());
        }
        if (what == "status" && ParseInt(arg(2), number)) {
            const auto c =
                Newest(has("nonpersistent") ? Channel::NonPersistent : Channel::Persistent);
            if (c == nullptr) {
                return Error("no connection");
            }
            c->SendFrame(wire::FrameKind::Status, wire::StatusPayload(static_cast<int16_t>(number)),
                         has("notify") ? wire::kStatusToNotify : 0);
            return "ok";
        }
        if (what == "oversize") {
            const auto c =
                Newest(has("nonpersistent") ? Channel::NonPersistent : Channel::Persistent);
            if (c == nullptr) {
                return Error("no connection");
            }
            ReplyFields f;
            f.code = "OVERSIZE";
            const std::vector<uint8_t> body(40000 - hdr::kSize, 'X');
            c->SendFrame(wire::FrameKind::Reply, BuildMessage(f, body));
            return "ok";
        }
        if (what == "forcelogoff") {
            const std::lock_guard lock(mutex);
            for (const auto& s : sessions) {
                s->forceLogoffPending = true;
            }
            return "ok";
        }
        std::vector<uint8_t> bytes;
        if (what == "bcast" && ParseHex(arg(2), bytes)) {
            self.SendBroadcast(bytes);
            return "ok";
        }
        if (what == "notify" && ParseHex(arg(2), bytes)) {
            for (const auto& s : self.Sessions()) {
                self.Notify(s, bytes);
            }
            return "ok";
        }
        return Error("unknown injection " + what);
    }
    if (w[0] == "send" && !arg(1).empty()) {
        ReplyFields f;
        f.code = arg(1);
        f.date = self.Date();
        f.time = self.Time();
        std::vector<uint8_t> body;
        for (size_t i = 2; i < w.size(); ++i) {
            if (w[i].rfind("rc=", 0) == 0 && ParseInt(w[i].substr(3), number)) {
                f.responseCode = static_cast<int32_t>(number);
            } else if (w[i].rfind("body=", 0) == 0 && !ParseHex(w[i].substr(5), body)) {
                return Error("body=<hex>");
            }
        }
        const auto c = Newest(has("nonpersistent") ? Channel::NonPersistent : Channel::Persistent);
        if (c == nullptr) {
            return Error("no connection");
        }
        {
            const std::lock_guard lock(mutex);
            if (c->session != nullptr) {
                f.sessionContext = c->session->context;
            }
        }
        c->SendFrame(has("notify") ? wire::FrameKind::Notification : wire::FrameKind::Reply,
                     BuildMessage(f, body));
        return "ok";
    }
    if (w[0] == "expect" && !arg(1).empty()) {
        long timeout = 5000;
        if (!arg(2).empty() && !ParseInt(arg(2), timeout)) {
            return Error("expect <code> [<timeout ms>]");
        }
        size_t mark = 0;
        {
            const std::lock_guard lock(mutex);
            mark = expectMarks[arg(1)];
        }
        if (!self.WaitRequests(arg(1), mark + 1, static_cast<int>(timeout))) {
            return Error("no " + arg(1) + " within " + std::to_string(timeout) + " ms");
        }
        const std::lock_guard lock(mutex);
        ++expectMarks[arg(1)];
        return "ok";
    }
    if (w[0] == "after" && ParseInt(arg(1), number) && number >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(number));
        return "ok";
    }
    if (w[0] == "clock" && arg(1) == "advance" && ParseInt(arg(2), number) && number >= 0) {
        scheduler.Advance(std::chrono::milliseconds(number));
        return "ok";
    }
    if (w[0] == "state" && arg(1) == "dump") {
        std::ostringstream out;
        const std::lock_guard lock(mutex);
        if (arg(2) == "sessions") {
            for (const auto& s : sessions) {
                out << "session " << s->number << " user " << s->user << "\n";
            }
        } else if (arg(2) == "connections") {
            for (const auto& [id, c] : conns) {
                out << "conn " << id << " " << c->listener << " "
                    << (c->broadcast                        ? "broadcast"
                        : c->channel == Channel::Stream     ? "stream"
                        : c->channel == Channel::Persistent ? "persistent"
                                                            : "nonpersistent")
                    << " session " << (c->session ? c->session->number : 0) << " notify "
                    << (c->notifyOn ? 1 : 0) << "\n";
            }
        } else if (arg(2) == "counters") {
            for (const auto& [code, n] : requestCounts) {
                out << "requests " << code << " " << n << "\n";
            }
        } else {
            return Error("state dump sessions|connections|counters");
        }
        return out.str() + "ok";
    }
    if (w[0] == "scenario" && arg(1) == "load" && !arg(2).empty()) {
        std::string why;
        return self.RunScenario(arg(2), &why) ? "ok" : Error(why);
    }
    return Error("unknown command " + w[0]);
}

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
        ++number;
        const auto words = Words(line);
        if (!words.empty() && words[0] == "end") {
            return true;
        }
        const std::string answer = Command(line);
        if (answer.rfind("error", 0) == 0) {
            if (error != nullptr) {
                *error = file.filename().string() + ":" + std::to_string(number) + ": " + line +
                         ": " + answer;
            }
            return false;
        }
    }
    return true;
}

bool ReadConfigFile(const std::filesystem::path& file, Options& options, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot read " + file.string();
        }
        return false;
    }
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
        const auto hash = line.find('#');
        line = line.substr(0, hash);
        const auto eq = line.find('=');
        const auto key = Words(line.substr(0, eq == std::string::npos ? line.size() : eq));
        if (key.empty()) {
            continue;
        }
        const auto value =
            eq == std::string::npos ? std::vector<std::string>() : Words(line.substr(eq + 1));
        long n = 0;
        const auto bad = [&] {
            if (error != nullptr) {
                *error = file.string() + ":" + std::to_string(number) + ": bad line";
            }
            return false;
        };
        if (key.size() != 1 || value.size() != 1) {
            return bad();
        }
        if (const auto it = ports.find(key[0]); it != ports.end()) {
            if (!ParseInt(value[0], n) || n < 0 || n > 65535) {
                return bad();
            }
            *it->second = static_cast<uint16_t>(n);
        } else if (key[0] == "seed") {
            options.seed = std::strtoull(value[0].c_str(), nullptr, 10);
        } else if (key[0] == "web.folder") {
            options.webFolder = value[0];
        } else if (key[0] == "bcast.udp") {
            options.udpGroup = value[0];
        } else if (key[0] == "tls.cert") {
            options.tlsCertFile = value[0];
        } else if (key[0] == "tls.key") {
            options.tlsKeyFile = value[0];
        } else {
            return bad();
        }
    }
    return true;
}

}  // namespace pelk::sim
