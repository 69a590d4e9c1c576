#pragma once
// A plain HTTP/1.1 client for tests against pelksim's web server on 127.0.0.1: one request per
// connection, read until the server closes it.

#include <cstdint>
#include <string>

namespace pelk::sim {

struct HttpReply {
    int status = 0;  // 0 when nothing came back
    std::string head;
    std::string body;
};

// Sends the raw request text and returns all that came back.
std::string HttpExchange(uint16_t port, const std::string& request);
// GET of a target ("/path?query", sent as given) with "Connection: close".
HttpReply HttpGet(uint16_t port, const std::string& target);
// POST of a form's fields ("name=value&...", encoded by the caller) with "Connection: close".
HttpReply HttpPostForm(uint16_t port, const std::string& target, const std::string& form);

}  // namespace pelk::sim
