#pragma once
// A tiny HTTP(S) server on loopback for the fetch tests: fixed replies by request target,
// replies broken off part way, and a log of what was asked.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelk::update::testing {

struct WebResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // e.g. {"Location", "..."}
    // Announce the whole body but send only this many bytes, then close the connection.
    std::optional<std::size_t> cutAfter;
    // Without a Content-Length the body ends where the connection does.
    bool announceLength = true;
};

struct WebRequest {
    std::string method;
    std::string target;                          // as sent: "/master/NSE0312.zip"
    std::map<std::string, std::string> headers;  // names in lower case
};

struct TlsFiles {
    std::filesystem::path authority;  // the test CA, for PELK_CA_FILE
    std::filesystem::path certificate;
    std::filesystem::path key;
};

// Writes a test CA and a server certificate for 127.0.0.1 and localhost signed by it into the
// folder. Nothing when the build has no TLS.
std::optional<TlsFiles> MakeTestCertificates(const std::filesystem::path& folder);

class TestWebServer {
public:
    // Plain HTTP, or HTTPS with the given files.
    explicit TestWebServer(std::optional<TlsFiles> tls = std::nullopt);
    ~TestWebServer();
    TestWebServer(const TestWebServer&) = delete;
    TestWebServer& operator=(const TestWebServer&) = delete;

    uint16_t port() const;
    // Unknown targets get 404.
    void Serve(const std::string& target, WebResponse response);
    std::vector<WebRequest> Requests() const;
    std::size_t CountRequests(std::string_view target) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace pelk::update::testing
