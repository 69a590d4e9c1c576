// The streaming price connection: requests go out as the chunks of one never-ending HTTP POST,
// the chunked answer is read on a receive thread of the connection and every business message
// is handed to the reply callback.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "pelk/common/hex_dump.h"
#include "pelk/common/link_settings.h"
#include "pelk/common/log_binding.h"
#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/socket.h"
#include "pelk/linkcore/tls.h"
#include "pelk/platform/export.h"
#include "stream_parser.h"

namespace {

// Lines go through the layer's WriteLog binding, made again at each InitializePriceStream.
void Log(const std::string& text, int32_t type = 2) {
    pelk::common::LayerWriteLog(type, pelk::common::kLogWarn, text);
}

void LogError(const std::string& text) {
    pelk::common::LayerWriteLog(2, pelk::common::kLogErr, text);
}

bool Logging() {
    return pelk::common::BoundWriteLog() != nullptr;
}

// The client TLS context, made at the first secure open; null (with an ERR line) when the CA
// file cannot be read. Declared before the streams, whose sessions it must outlive.
class ClientTls {
public:
    const pelk::wire::TlsContext* Get() {
        const std::lock_guard lock(mutex_);
        if (context_ == nullptr) {
            std::string why;
            context_ = pelk::wire::TlsContext::Client({}, &why);
            if (context_ == nullptr) {
                LogError("StreamHandler :::: TLS: " + why);
            }
        }
        return context_.get();
    }

private:
    std::mutex mutex_;
    std::unique_ptr<pelk::wire::TlsContext> context_;
};

ClientTls gClientTls;

struct StreamContext {
    std::string host;
    uint16_t port = 0;
    pelk::wire::SharedSocket socket;
    std::atomic<bool> run{false};
    // Closed by a newer connection or at the library's end: no loss report.
    std::atomic<bool> replaced{false};
    std::atomic<LinkCallback> reply{nullptr};
    bool firstRequest = true;  // read and written by the one writer only
    std::thread receiver;      // set under Streams' lock, joined by it
    std::atomic<bool> finished{false};
};

// The current connection, and every receive thread not yet joined. A thread that has ended is
// joined at the next open or close, the others at the library's end, so that none runs on into
// freed state.
class Streams {
public:
    ~Streams() {
        std::vector<std::shared_ptr<StreamContext>> all;
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
            all.swap(threads_);
            current_ = nullptr;
        }
        for (const auto& c : all) {
            c->replaced = true;
            c->run = false;
            c->socket.Shutdown();
        }
        Join(all);
    }

    std::shared_ptr<StreamContext> Current() {
        const std::lock_guard lock(mutex_);
        return current_;
    }
    std::shared_ptr<StreamContext> Replace(std::shared_ptr<StreamContext> c) {
        const std::lock_guard lock(mutex_);
        return std::exchange(current_, std::move(c));
    }
    // Under the lock, so that a reaper never finds the thread unset. False once the library
    // ends, or when no thread can be made.
    bool Start(const std::shared_ptr<StreamContext>& c,
               void (*body)(std::shared_ptr<StreamContext>)) {
        const std::lock_guard lock(mutex_);
        if (ending_) {
            return false;
        }
        threads_.push_back(c);
        try {
            c->receiver = std::thread(body, c);
        } catch (const std::system_error&) {
            threads_.pop_back();
            return false;
        }
        return true;
    }
    void ReapEnded() {
        std::vector<std::shared_ptr<StreamContext>> ended;
        {
            const std::lock_guard lock(mutex_);
            const auto split = std::stable_partition(threads_.begin(), threads_.end(),
                                                     [](const auto& c) { return !c->finished; });
            ended.assign(std::make_move_iterator(split), std::make_move_iterator(threads_.end()));
            threads_.erase(split, threads_.end());
        }
        Join(ended);
    }

private:
    static void Join(const std::vector<std::shared_ptr<StreamContext>>& contexts) {
        for (const auto& c : contexts) {
            if (c->receiver.get_id() == std::this_thread::get_id()) {
                c->receiver.detach();  // the library ends from inside its own callback
            } else if (c->receiver.joinable()) {
                c->receiver.join();
            }
        }
    }

    std::mutex mutex_;
    std::shared_ptr<StreamContext> current_;  // m_objAppContext
    std::vector<std::shared_ptr<StreamContext>> threads_;
    bool ending_ = false;
};

Streams gStreams;

std::shared_ptr<StreamContext> Current() {
    return gStreams.Current();
}

// The session context (bytes 20..37 of each application header) never reaches the log.
std::vector<uint8_t> MaskContexts(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    size_t offset = 0;
    while (offset < copy.size()) {
        for (size_t i = offset + 20; i < offset + 38 && i < copy.size(); ++i) {
            copy[i] = '*';
        }
        if (offset + 12 > copy.size()) {
            break;
        }
        const uint8_t* p = copy.data() + offset + 8;
        const uint32_t len =
            (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
        if (len == 0 || len > copy.size() - offset) {
            break;
        }
        offset += len;
    }
    return copy;
}

void HexDump(std::span<const uint8_t> raw) {
    if (!Logging()) {
        return;
    }
    const auto bytes = MaskContexts(raw);
    Log("Hex dump Started");
    Log(std::to_string(bytes.size()));
    pelk::common::ForEachHexDumpLine(bytes, [](std::string_view line) { Log(std::string(line)); });
}

void Receive(std::shared_ptr<StreamContext> c) {
    pelk::pricestream::StreamParser parser;
    if (Logging()) {
        parser.onLog = [](const std::string& line) { Log(line); };
        parser.onInflated = HexDump;
    }
    parser.onMessage = [&c](std::span<const uint8_t> message) {
        if (const LinkCallback cb = c->reply.load()) {
            // The callback takes a non-const pointer; it receives a copy it may keep or change.
            std::vector<uint8_t> copy(message.begin(), message.end());
            cb(c.get(), copy.data(), static_cast<short>(copy.size()));
        }
    };
    std::vector<uint8_t> buffer(pelk::pricestream::kMaxChunk);
    for (;;) {
        if (!c->run) {
            Log("StreamHandler :::: Disconnected due to MsgLen recd ZERO");
            break;
        }
        const long n = c->socket.Read(buffer.data(), buffer.size());
        if (n <= 0) {
            Log("StreamHandler :::: Bytes recd ZERO");
            break;
        }
        Log("Total bytesread---> [" + std::to_string(n) + "]", 4);
        Log("Total bytesread---> [" + std::to_string(n) + "]");
        if (parser.Feed({buffer.data(), static_cast<size_t>(n)}) ==
            pelk::pricestream::StreamParser::Status::Failed) {
            Log("StreamHandler :::: " + parser.failure() + "; connection closed");
            break;
        }
    }
    c->run = false;
    c->socket.Close();
    if (!c->replaced) {
        if (const LinkCallback cb = c->reply.load()) {
            cb(c.get(), nullptr, linkcore::kNonPersistentLost);
        }
    }
    c->finished = true;
}

}  // namespace

PELK_EXPORT int InitializePriceStream(const char* host, short port, void*, LinkCallback reply) {
    pelk::common::BindWriteLog();
    gStreams.ReapEnded();
    auto c = std::make_shared<StreamContext>();
    c->host = host != nullptr ? host : "";
    c->port = static_cast<uint16_t>(port);
    c->reply = reply;
    const std::shared_ptr<StreamContext> old = gStreams.Replace(c);
    if (old != nullptr) {
        // One connection at a time: the old one ends without a loss report.
        old->replaced = true;
        old->run = false;
        old->socket.Shutdown();
    }
    // Every request carries the session context: under SSLEnableFlag it goes out over TLS only.
    const pelk::wire::TlsContext* tls = nullptr;
    if (pelk::common::SslEnabled()) {
        if (!pelk::wire::TlsAvailable()) {
            LogError("StreamHandler :::: SSL was asked for but this build has no TLS; not opened");
            return linkcore::kTlsUnavailable;
        }
        tls = gClientTls.Get();
        if (tls == nullptr) {
            return linkcore::kTlsFailed;
        }
    }
    uint32_t address = 0;
    if (!pelk::wire::ResolveHost(c->host, address)) {
        std::printf("gethostbyname failed\n");
        return 1;
    }
    int error = 0;
    pelk::wire::Socket s = pelk::wire::ConnectTcp(c->host, c->port, 2000, &error);
    if (!s.valid()) {
        Log("Stream Socket Not Conneted IP [" + c->host + "] , Port [" + std::to_string(c->port) +
            "], Socket Id =[-1]");
        return error != 0 ? error : 1;
    }
    const int fd = s.fd();
    c->socket.Adopt(std::move(s));
    std::string why;
    if (tls != nullptr &&
        !c->socket.StartTls(*tls, false, c->host, linkcore::kHandshakeTimeoutMs, &why)) {
        LogError("Stream Socket TLS with IP [" + c->host + "] , Port [" + std::to_string(c->port) +
                 "] failed: " + why);
        c->socket.Close();
        return linkcore::kTlsFailed;
    }
    // Read before the receive thread starts: it may close the socket at once.
    const bool secure = c->socket.tls();
    c->run = true;
    if (!gStreams.Start(c, Receive)) {
        c->run = false;
        c->socket.Close();
        return 1;
    }
    Log("Stream Socket Conneted IP [" + c->host + "] , Port [" + std::to_string(c->port) +
        "], Socket Id =[" + std::to_string(fd) + "]" + (secure ? " (TLS)" : ""));
    return 0;
}

PELK_EXPORT int SendRequest(unsigned char* data, short length, LinkCallback reply) {
    const auto c = Current();
    if (c != nullptr && reply != nullptr) {
        c->reply = reply;
    }
    if (c == nullptr || !c->run || data == nullptr || length <= 0) {
        Log("Stream Socket Not Conneted ");
        return 0;
    }
    const bool sent = c->socket.WithWriter([&](const auto& write) {
        std::string chunk;
        if (c->firstRequest) {
            c->firstRequest = false;
            chunk =
                "POST /kvoRequest HTTP/1.1\r\nHost: localhost\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n"
                "Connection: Keep-Alive\r\n\r\n";
        }
        char size[16];
        std::snprintf(size, sizeof size, "%X\r\n", static_cast<unsigned>(length));
        chunk += size;
        chunk.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        chunk += "\r\n";
        // A failed write shuts the connection down; the receive thread reports the loss.
        return write(chunk.data(), chunk.size());
    });
    if (!sent) {
        Log("Stream Socket Not Conneted ");
    }
    return sent ? 1 : 0;
}

PELK_EXPORT int DisconnectPriceStream() {
    gStreams.ReapEnded();
    if (Logging()) {
        Log("StreamHandler :::: Got Disconnect Request From Client");
    }
    if (const auto c = Current()) {
        Log("StreamHandler :::: Got Disconnect m_objAppContext is not NULL");
        c->run = false;
        Log("PriceStream Socket Close called--> ");
        c->socket.Shutdown();
        Log("PriceStream Socket after shutdown called--> ");
    }
    return 0;
}
