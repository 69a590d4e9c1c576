#include "listen.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace pelk::sim {
namespace {

namespace fs = std::filesystem;

// The states of the system's socket table (include/net/tcp_states.h).
enum TcpState : int {
    kEstablished = 0x01,
    kSynSent = 0x02,
    kSynReceived = 0x03,
    kCloseWait = 0x08,
    kListen = 0x0A,
};

struct TableRow {
    int state = 0;
    std::string inode;
};

uint32_t Word(std::string_view hex) {
    return static_cast<uint32_t>(std::stoul(std::string(hex), nullptr, 16));
}

// Whether the table's address text (a word per four bytes, in the order the bytes lie in
// memory) is one a listener on 127.0.0.1 collides with: a loopback or the any address.
bool CollidesWithLoopback(std::string_view hex) {
    if (hex.size() == 8) {
        const uint32_t ip = ntohl(Word(hex));
        return ip == 0 || ip >> 24 == 127;
    }
    if (hex.size() != 32) {
        return false;
    }
    uint32_t w[4];
    for (size_t i = 0; i < 4; ++i) {
        w[i] = ntohl(Word(hex.substr(i * 8, 8)));
    }
    const bool any = (w[0] | w[1] | w[2] | w[3]) == 0;
    const bool mappedLoopback = w[0] == 0 && w[1] == 0 && w[2] == 0xFFFF && w[3] >> 24 == 127;
    return any || mappedLoopback;
}

std::vector<TableRow> RowsOnPort(const fs::path& table, uint16_t port) {
    std::vector<TableRow> out;
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        if (!(words >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
              timeout >> inode)) {
            continue;
        }
        const auto colon = local.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        try {
            if (Word(std::string_view(local).substr(colon + 1)) != port ||
                !CollidesWithLoopback(std::string_view(local).substr(0, colon))) {
                continue;
            }
            out.push_back({static_cast<int>(Word(state)), inode});
        } catch (const std::exception&) {
            continue;  // a line the table never writes
        }
    }
    return out;
}

// "pid 1234 (name)" of the process of this user that has the socket open; empty when none does.
std::string ProgramWith(const std::string& inode) {
    if (inode.empty() || inode == "0") {
        return {};
    }
    const std::string wanted = "socket:[" + inode + "]";
    std::error_code ec;
    for (const fs::directory_entry& proc : fs::directory_iterator("/proc", ec)) {
        const std::string pid = proc.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::error_code fdError;
        for (const fs::directory_entry& fd : fs::directory_iterator(proc.path() / "fd", fdError)) {
            std::error_code linkError;
            if (fs::read_symlink(fd.path(), linkError).string() == wanted) {
                std::string name;
                std::ifstream(proc.path() / "comm") >> name;
                return "pid " + pid + (name.empty() ? "" : " (" + name + ")");
            }
        }
    }
    return {};
}

}  // namespace

PortHolder HolderOf(uint16_t port) {
    PortHolder holder;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        for (const TableRow& row : RowsOnPort(table, port)) {
            PortUse use = PortUse::Closing;
            if (row.state == kListen) {
                use = PortUse::Listener;
            } else if (row.state == kEstablished || row.state == kSynSent ||
                       row.state == kSynReceived || row.state == kCloseWait) {
                use = PortUse::Connection;
            }
            if (use > holder.use) {
                holder.use = use;
                holder.program = ProgramWith(row.inode);
            }
        }
    }
    return holder;
}

wire::Socket ListenWhenFree(uint16_t port, std::string_view name,
                            const std::function<void(const std::string&)>& log,
                            std::string* error) {
    const std::string where = std::string(name) + " port " + std::to_string(port);
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = where + ": " + why;
        }
        return wire::Socket();
    };
    const auto deadline = std::chrono::steady_clock::now() + kClosingPortWait;
    bool told = false;
    for (;;) {
        int e = 0;
        wire::Socket s = wire::ListenLoopback(port, &e);
        if (s.valid()) {
            if (told && log) {
                log(where + ": free again, taken");
            }
            return s;
        }
        if (e != EADDRINUSE || port == 0) {
            return fail(std::strerror(e));
        }
        const PortHolder holder = HolderOf(port);
        const std::string who = holder.program.empty() ? "" : " (" + holder.program + ")";
        switch (holder.use) {
            case PortUse::Listener:
                return fail("another program listens on it" + who);
            case PortUse::Connection:
                return fail("a connection of another program uses it as its own port" + who);
            case PortUse::Closing:
            case PortUse::Free:
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return fail("still held by a closed connection after " +
                        std::to_string(kClosingPortWait.count()) + " s (" + std::strerror(e) + ")");
        }
        if (!told && log) {
            log(where +
                ": a connection another program closed holds it for up to a minute "
                "(TIME-WAIT); taken as soon as it is free");
            told = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

wire::Socket Acceptor::Next(int listenFd, const std::function<bool()>& stopped) {
    for (;;) {
        wire::Socket s = wire::Accept(listenFd);
        const int error = errno;
        if (stopped()) {
            return {};
        }
        if (s.valid()) {
            Taken();
            return s;
        }
        Failed(error);
        std::this_thread::sleep_for(kAcceptRetry);
    }
}

wire::Socket Acceptor::Once(int listenFd) {
    wire::Socket s = wire::Accept(listenFd);
    if (s.valid()) {
        Taken();
    } else {
        Failed(errno);
    }
    return s;
}

void Acceptor::Failed(int error) {
    if (!std::exchange(failing_, true) && log_) {
        log_(where_ + ": accept failed: " + std::strerror(error) + "; accepting again every " +
             std::to_string(kAcceptRetry.count()) + " ms");
    }
}

void Acceptor::Taken() {
    if (std::exchange(failing_, false) && log_) {
        log_(where_ + ": accepting again");
    }
}

bool ConnectionBound::Admit(size_t held) {
    if (held < kMostConnections) {
        if (std::exchange(full_, false) && log_) {
            log_(where_ + ": taking connections again");
        }
        return true;
    }
    if (!std::exchange(full_, true) && log_) {
        log_(where_ + ": " + std::to_string(kMostConnections) +
             " connections held; further ones closed until one ends");
    }
    return false;
}

void ConnectionThreads::Start(std::function<void()> fn) {
    std::vector<One> ended;
    {
        const std::lock_guard lock(mutex_);
        const auto from = std::partition(threads_.begin(), threads_.end(),
                                         [](const One& t) { return !t.done->load(); });
        ended.insert(ended.end(), std::make_move_iterator(from),
                     std::make_move_iterator(threads_.end()));
        threads_.erase(from, threads_.end());
        auto done = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back({std::thread([fn = std::move(fn), done] {
                                fn();
                                *done = true;
                            }),
                            done});
    }
    for (One& t : ended) {
        t.thread.join();
    }
}

void ConnectionThreads::JoinAll() {
    std::vector<One> all;
    {
        const std::lock_guard lock(mutex_);
        all.swap(threads_);
    }
    for (One& t : all) {
        t.thread.join();
    }
}

}  // namespace pelk::sim
