#include "http_text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "pelk/linkcore/socket.h"

namespace pelk::sim::http {
namespace {

constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxChunk = 1024 * 1024;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

void RequestReader::Begin() {
    begun_ = !buffer_.empty();
    begunAt_ = std::chrono::steady_clock::now();
}

bool RequestReader::Fill(wire::SharedSocket& socket) {
    using std::chrono::milliseconds;
    milliseconds wait = begun_ ? restWait_ : firstWait_;
    if (begun_ && wait.count() >= 0) {
        wait =
            std::max(milliseconds(0), std::chrono::ceil<milliseconds>(
                                          begunAt_ + restWait_ - std::chrono::steady_clock::now()));
    }
    char buf[16384];
    const int timeout =
        wait.count() < 0 ? -1 : static_cast<int>(std::min<int64_t>(wait.count(), INT_MAX));
    const long n = socket.Read(buf, sizeof buf, timeout);
    if (n == wire::SharedSocket::kReadTimedOut) {
        timedOut_ = true;
        return false;
    }
    if (n <= 0) {
        return false;
    }
    if (!begun_) {
        begun_ = true;
        begunAt_ = std::chrono::steady_clock::now();
    }
    buffer_.append(buf, static_cast<size_t>(n));
    return true;
}

bool RequestReader::ReadHead(wire::SharedSocket& socket, RequestHead& head) {
    Begin();
    size_t end = 0;
    while ((end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (buffer_.size() > kMaxHead || !Fill(socket)) {
            return false;
        }
    }
    const std::string text = buffer_.substr(0, end);
    buffer_.erase(0, end + 4);
    size_t lineEnd = text.find("\r\n");
    const std::string first = text.substr(0, lineEnd);
    const auto s1 = first.find(' ');
    const auto s2 = first.rfind(' ');
    if (s1 == std::string::npos || s2 == s1) {
        return false;
    }
    head = {};
    head.method = first.substr(0, s1);
    head.target = first.substr(s1 + 1, s2 - s1 - 1);
    head.version = first.substr(s2 + 1);
    while (lineEnd != std::string::npos) {
        const size_t from = lineEnd + 2;
        lineEnd = text.find("\r\n", from);
        const std::string line =
            text.substr(from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from);
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            head.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        }
    }
    return true;
}

bool RequestReader::ReadBody(wire::SharedSocket& socket, size_t length, std::string& body) {
    while (buffer_.size() < length) {
        if (!Fill(socket)) {
            return false;
        }
    }
    body = buffer_.substr(0, length);
    buffer_.erase(0, length);
    return true;
}

bool RequestReader::ReadChunk(wire::SharedSocket& socket, std::vector<uint8_t>& chunk) {
    Begin();
    size_t eol = 0;
    while ((eol = buffer_.find("\r\n")) == std::string::npos) {
        if (buffer_.size() > 32 || !Fill(socket)) {
            return false;
        }
    }
    const std::string sizeText = buffer_.substr(0, eol);
    char* endp = nullptr;
    const unsigned long size = std::strtoul(sizeText.c_str(), &endp, 16);
    if (sizeText.empty() || endp == sizeText.c_str() || size == 0 || size > kMaxChunk) {
        return false;
    }
    while (buffer_.size() < eol + 2 + size + 2) {
        if (!Fill(socket)) {
            return false;
        }
    }
    if (buffer_.compare(eol + 2 + size, 2, "\r\n") != 0) {
        return false;
    }
    chunk.assign(buffer_.begin() + static_cast<std::ptrdiff_t>(eol + 2),
                 buffer_.begin() + static_cast<std::ptrdiff_t>(eol + 2 + size));
    buffer_.erase(0, eol + 2 + size + 2);
    return true;
}

std::string Header(const RequestHead& head, const std::string& lowerName) {
    const auto it = head.headers.find(lowerName);
    return it == head.headers.end() ? std::string() : it->second;
}

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;  // a lone or malformed "%" stays as it came
        }
    }
    return out;
}

std::string DecodePath(const std::string& target) {
    return PercentDecode(std::string_view(target).substr(0, target.find('?')), false);
}

std::vector<std::pair<std::string, std::string>> DecodeQuery(const std::string& target) {
    const size_t mark = target.find('?');
    if (mark == std::string::npos) {
        return {};
    }
    return DecodePairs(std::string_view(target).substr(mark + 1));
}

std::vector<std::pair<std::string, std::string>> DecodePairs(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t from = 0;
    while (from <= query.size()) {
        size_t amp = query.find('&', from);
        if (amp == std::string_view::npos) {
            amp = query.size();
        }
        const std::string_view pair = query.substr(from, amp - from);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            out.emplace_back(PercentDecode(pair.substr(0, eq), true),
                             eq == std::string_view::npos
                                 ? std::string()
                                 : PercentDecode(pair.substr(eq + 1), true));
        }
        from = amp + 1;
    }
    return out;
}

bool IsSafeRelativePath(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    size_t from = 0;
    for (;;) {
        const size_t slash = path.find('/', from);
        const std::string part =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        for (const char c : part) {
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                return false;
            }
        }
        if (slash == std::string::npos) {
            return true;
        }
        from = slash + 1;
    }
}

bool IsInside(const std::filesystem::path& base, const std::filesystem::path& file) {
    auto b = base.begin();
    auto f = file.begin();
    for (; b != base.end(); ++b, ++f) {
        if (f == file.end() || *b != *f) {
            return false;
        }
    }
    return f != file.end();
}

std::string StatusLine(int status) {
    const char* reason = "OK";
    switch (status) {
        case 200:
            reason = "OK";
            break;
        case 302:
            reason = "Found";
            break;
        case 400:
            reason = "Bad Request";
            break;
        case 401:
            reason = "Unauthorized";
            break;
        case 403:
            reason = "Forbidden";
            break;
        case 404:
            reason = "Not Found";
            break;
        case 405:
            reason = "Method Not Allowed";
            break;
        case 413:
            reason = "Content Too Large";
            break;
        case 415:
            reason = "Unsupported Media Type";
            break;
        case 500:
            reason = "Internal Server Error";
            break;
        default:
            reason = "Status";
            break;
    }
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
}

}  // namespace pelk::sim::http
