#pragma once
// The HTTP/1.1 text the simulator's web and stream listeners read and write.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pelk/linkcore/socket.h"

namespace pelk::sim::http {

struct RequestHead {
    std::string method;
    std::string target;
    std::string version;
    std::map<std::string, std::string> headers;  // names in lower case
};

// Reads from a socket with its own buffer; what follows a head stays for the body.
class RequestReader {
public:
    // Bytes already read from the socket by someone else; they come first.
    void Prime(std::string bytes) { buffer_.insert(0, bytes); }
    // How long a read waits: for the first byte of the next head or chunk, and for the rest of
    // one once it has begun (its body included). -1: as long as it takes, as without a call. A
    // read that waited in vain fails, and timedOut() says so.
    void SetWaits(std::chrono::milliseconds first, std::chrono::milliseconds rest) {
        firstWait_ = first;
        restWait_ = rest;
    }
    bool timedOut() const { return timedOut_; }
    // False at the end of the stream, on an error, or on a head above 64 KiB.
    bool ReadHead(wire::SharedSocket& socket, RequestHead& head);
    // A body of the given length (the caller bounds it); false when the stream ends first.
    bool ReadBody(wire::SharedSocket& socket, size_t length, std::string& body);
    // The next chunk of a chunked body; false at its end, on an error or a malformed size line.
    bool ReadChunk(wire::SharedSocket& socket, std::vector<uint8_t>& chunk);

private:
    // A head or chunk begins: the bytes already here count as begun now.
    void Begin();
    bool Fill(wire::SharedSocket& socket);
    std::string buffer_;
    std::chrono::milliseconds firstWait_{-1};
    std::chrono::milliseconds restWait_{-1};
    bool begun_ = false;
    std::chrono::steady_clock::time_point begunAt_;
    bool timedOut_ = false;
};

std::string Header(const RequestHead& head, const std::string& lowerName);
// "%XX" decoded (a "%" without two hex digits stays as it is); "+" as a space when asked.
std::string PercentDecode(std::string_view text, bool plusIsSpace);
// Percent-decoded path without the query.
std::string DecodePath(const std::string& target);
// The query's "name=value" pairs in their order, both decoded, "+" read as a space; a pair
// without "=" has an empty value, empty pairs are left out.
std::vector<std::pair<std::string, std::string>> DecodeQuery(const std::string& target);
// The same for "name=value" pairs joined by "&" (a form's body).
std::vector<std::pair<std::string, std::string>> DecodePairs(std::string_view pairs);
// No "..", no backslash, no NUL or control character, no empty component.
bool IsSafeRelativePath(const std::string& path);
bool IsInside(const std::filesystem::path& base, const std::filesystem::path& file);
// "HTTP/1.1 <code> <reason>\r\n"
std::string StatusLine(int status);

}  // namespace pelk::sim::http
