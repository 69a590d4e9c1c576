// The streaming price listener: one HTTP/1.1 POST per connection whose chunked body never ends,
// each chunk one request; answers are business messages in the chunks of a 200 reply.
#include <zlib.h>

#include <cstdio>
#include <thread>

#include "http_text.h"
#include "impl.h"

namespace pelk::sim {

namespace {

// Size of the header put before a business body. BusinessMessage fills bytes 6 to 9 and byte 11,
// and the others stay zero.
constexpr size_t kMwHeaderSize = 12;

// Writes the size in upper-case hex without padding, so 26 bytes give "1A\r\n". The buffer has
// room for the 16 digits of a 64-bit size, the line end and the terminator.
std::string ChunkHead(size_t size) {
    char text[32];
    std::snprintf(text, sizeof text, "%zX\r\n", size);
    return text;
}

// The data must not be empty: a chunk of size zero ends a chunked body, and the client would take
// the stream as finished.
void AppendChunk(std::vector<uint8_t>& out, std::span<const uint8_t> data) {
    const std::string head = ChunkHead(data.size());
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), data.begin(), data.end());
    out.push_back('\r');
    out.push_back('\n');
}

}  // namespace

// The big-endian length counts the header too: a 300-byte body gives 312, so bytes 6 to 9 are 00
// 00 01 38. The flag only labels the body; nothing is compressed here.
std::vector<uint8_t> BusinessMessage(std::span<const uint8_t> body, bool compressed) {
    std::vector<uint8_t> m(kMwHeaderSize + body.size());
    const auto len = static_cast<uint32_t>(m.size());
    m[6] = static_cast<uint8_t>(len >> 24);
    m[7] = static_cast<uint8_t>(len >> 16);
    m[8] = static_cast<uint8_t>(len >> 8);
    m[9] = static_cast<uint8_t>(len);
    m[11] = compressed ? 'Y' : 'N';
    std::copy(body.begin(), body.end(), m.begin() + kMwHeaderSize);
    return m;
}

// Joins the messages into one zlib stream without adding separators or lengths, so boundaries must
// be found in the messages themselves. Returns an empty vector when zlib fails.
std::vector<uint8_t> CompressMessages(const std::vector<std::vector<uint8_t>>& messages) {
    std::vector<uint8_t> plain;
    for (const auto& m : messages) {
        plain.insert(plain.end(), m.begin(), m.end());
    }
    // The worst-case size goes in as the buffer's capacity, and compress replaces it with the
    // bytes written, hence the resize below.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> out(size);
    if (compress(out.data(), &size, plain.data(), static_cast<uLong>(plain.size())) != Z_OK) {
        return {};
    }
    out.resize(size);
    return out;
}

void Simulator::Impl::WriteStream(Conn& c, const std::vector<std::vector<uint8_t>>& business) {
    StreamSplit split = StreamSplit::None;
    {
        // The mode is copied so that the mutex is not held through the socket writes and pauses.
        const std::lock_guard lock(mutex);
        split = streamSplit;
    }
    c.socket.WithWriter([&](const auto& write) {
        auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
        for (const auto& b : business) {
            std::vector<uint8_t> bytes;
            // With more than one byte neither half is empty, so no half becomes the zero chunk
            // that ends the body. 25 bytes split into 12 and 13.
            if (split == StreamSplit::Business && b.size() > 1) {
                // One business message over two chunks, written apart.
                const size_t half = b.size() / 2;
                AppendChunk(bytes, {b.data(), half});
                write(bytes.data(), bytes.size());
                pause();
                bytes.clear();
                AppendChunk(bytes, {b.data() + half, b.size() - half});
                write(bytes.data(), bytes.size());
                continue;
            }
            AppendChunk(bytes, b);
            // The cut falls in the encoded bytes, so the framing stays that of one chunk: a
            // 20-byte message takes 26 bytes with its size line and line ends, sent as 13 and 13.
            if (split == StreamSplit::Chunk && bytes.size() > 1) {
                // One chunk over two writes, so that it arrives in two receives.
                const size_t half = bytes.size() / 2;
                write(bytes.data(), half);
                pause();
                write(bytes.data() + half, bytes.size() - half);
                continue;
            }
            write(bytes.data(), bytes.size());
        }
        return true;
    });
}

void Simulator::Impl::ServeStream(std::shared_ptr<Conn> c) {
    std::string why;
    if (tls != nullptr && !c->socket.StartTls(*tls, true, {}, 5000, &why)) {
        Log("stream conn " + std::to_string(c->id) + ": TLS handshake failed: " + why);
        return;
    }
    http::RequestReader reader;
    http::RequestHead head;
    // The request comes whole within the wait; then the chunks as they come, each whole within
    // the wait of its first byte.
    reader.SetWaits(kWholeWait, kWholeWait);
    if (!reader.ReadHead(c->socket, head)) {
        if (reader.timedOut()) {
            Log("stream conn " + std::to_string(c->id) + ": no request whole within " +
                std::to_string(kWholeWait.count()) + " ms; closed");
        }
        return;
    }
    int status = 200;
    {
        const std::lock_guard lock(mutex);
        status = streamStatus;
    }
    Log("stream conn " + std::to_string(c->id) + ": " + head.method + " " + head.target + " -> " +
        std::to_string(status));
    // A configured status wins over the method check: with 503 set a GET gets 503, and with 200
    // set it gets 405.
    if (status != 200 || head.method != "POST") {
        const std::string answer = http::StatusLine(status != 200 ? status : 405) +
                                   "Content-Length: 0\r\nConnection: close\r\n\r\n";
        c->Write({answer.begin(), answer.end()});
        return;
    }
    const std::string answer = http::StatusLine(200) +
                               "Content-Type: application/octet-stream\r\n"
                               "Transfer-Encoding: chunked\r\nConnection: Keep-Alive\r\n\r\n";
    // WriteToStreams selects on this flag, so a refused connection receives no business messages.
    c->greeted = true;
    c->Write({answer.begin(), answer.end()});
    cv.notify_all();
    wire::Frame f;
    f.kind = wire::FrameKind::Request;
    reader.SetWaits(std::chrono::milliseconds(-1), kWholeWait);
    // Each chunk is handled on this thread before the next is read, so requests on one connection
    // keep their order. The loop ends when a chunk cannot be read.
    while (reader.ReadChunk(c->socket, f.payload)) {
        HandleRequest(c, f);
    }
}

namespace {

// Connections are written one after another, so split pauses add up: three split messages to two
// streams take at least 120 ms.
void WriteToStreams(Simulator::Impl& impl, const std::vector<std::vector<uint8_t>>& business) {
    for (const auto& c :
         impl.Matching([](const Conn& c) { return c.greeted && c.channel == Channel::Stream; })) {
        impl.WriteStream(*c, business);
    }
}

}  // namespace

// Three messages become one business message when compressed and three when plain. An empty plain
// list sends nothing.
void Simulator::StreamSend(const std::vector<std::vector<uint8_t>>& messages, bool compressed) {
    std::vector<std::vector<uint8_t>> business;
    if (compressed) {
        business.push_back(BusinessMessage(CompressMessages(messages), true));
    } else {
        for (const auto& m : messages) {
            business.push_back(BusinessMessage(m, false));
        }
    }
    WriteToStreams(*impl_, business);
}

// Sends the body as given, so for a compressed one the caller must have compressed it already.
void Simulator::StreamSendBody(std::span<const uint8_t> body, bool compressed) {
    WriteToStreams(*impl_, {BusinessMessage(body, compressed)});
}

}  // namespace pelk::sim
