#include "pelk/sim/http_get.h"

#include "pelk/linkcore/socket.h"

namespace pelk::sim {

std::string HttpExchange(uint16_t port, const std::string& request) {
    wire::Socket s = wire::ConnectTcp("127.0.0.1", port, 2000);
    if (!s.valid()) {
        return {};  // reset before the connect was seen to complete: no answer either
    }
    wire::WriteAll(s.fd(), request.data(), request.size());
    std::string got;
    char buf[4096];
    while (wire::WaitReadable(s.fd(), 3000)) {
        const long n = wire::ReadSome(s.fd(), buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

namespace {

HttpReply ReplyOf(const std::string& raw) {
    HttpReply r;
    const auto end = raw.find("\r\n\r\n");
    r.head = raw.substr(0, end);
    r.body = end == std::string::npos ? "" : raw.substr(end + 4);
    if (raw.size() > 12) {
        r.status = std::stoi(raw.substr(9, 3));
    }
    return r;
}

}  // namespace

HttpReply HttpGet(uint16_t port, const std::string& target) {
    return ReplyOf(
        HttpExchange(port, "GET " + target +
                               " HTTP/1.1\r\nHost: x\r\nAccept: */*\r\nUser-Agent: test\r\n"
                               "Connection: close\r\n\r\n"));
}

HttpReply HttpPostForm(uint16_t port, const std::string& target, const std::string& form) {
    return ReplyOf(HttpExchange(
        port, "POST " + target +
                  " HTTP/1.1\r\nHost: x\r\nAccept: */*\r\nUser-Agent: test\r\n"
                  "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                  std::to_string(form.size()) + "\r\nConnection: close\r\n\r\n" + form));
}

}  // namespace pelk::sim
