#pragma once
// A small HTTP/1.1 server on 127.0.0.1 that serves the files of one folder by GET: the web and
// master-file download listener of pelksim, also usable alone in tests.
//
//   pelk::sim::HttpFileServer web({.folder = dataDir});
//   web.Start();                                  // ephemeral port unless options.port is set
//   fetch("http://127.0.0.1:" + std::to_string(web.port()) + "/kvobin/VersionModule.txt");
//   web.SetAnswer("/NSE0101.zip", HttpFileServer::Answer::Truncated);
//
// GET /a/b serves <folder>/a/b. The path is percent-decoded and the query dropped; a path with a
// ".." component, a backslash, a NUL or a control character, or one that resolves outside the
// folder (symbolic links included) gets 404, as does anything that is not a regular file.
// Paths given a page handler are answered by it instead, with the query's pairs decoded; the
// query is never part of a file path. A page handler also takes a form sent by POST
// (application/x-www-form-urlencoded, 64 KiB at most); any other POST is refused. Keep-alive
// connections are served until the client closes them. With a certificate and key in the options it
// speaks HTTPS only. "Accept" and "User-Agent" are recorded and logged. Every GET counts, also one
// whose answer the client never reads (the "closing request").

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pelk/linkcore/socket.h"

namespace pelk::sim {

class HttpFileServer {
public:
    struct Options {
        std::filesystem::path folder;
        uint16_t port = 0;  // 0: an ephemeral port
        // One line per request (method, path, status, Accept, User-Agent); none when empty.
        std::function<void(std::string_view)> log;
        // HTTPS when both are set: the certificate chain and key files (PEM).
        std::string tlsCertFile;
        std::string tlsKeyFile;
    };

    // Scenario answers for one path, in place of the file.
    enum class Answer {
        File,          // the file (the default)
        NotFound,      // 404
        Unauthorized,  // 401
        Redirect,      // 302 with Location: the given location
        Empty,         // 200 with an empty body
        Truncated,     // 200 announcing the whole length, half sent, then the connection closed
    };

    struct RequestRecord {
        std::string method;
        std::string path;  // decoded, without the query
        std::string accept;
        std::string userAgent;
        int status = 0;
    };

    // A page answered by code: the decoded path and the query's pairs (names and values
    // percent-decoded, "+" a space) in, and for a form sent by POST its fields, decoded the same
    // way; the status, content type and body out.
    struct PageRequest {
        std::string path;
        std::vector<std::pair<std::string, std::string>> query;
        std::string method = "GET";
        std::vector<std::pair<std::string, std::string>> form = {};
        // The value of the first pair of that name, if there is one.
        const std::string* Find(std::string_view name) const;
        // The same among the form's fields.
        const std::string* FindField(std::string_view name) const;
    };
    struct Page {
        int status = 200;
        std::string contentType = "text/html; charset=utf-8";
        std::string body;
    };
    using PageHandler = std::function<Page(const PageRequest&)>;

    explicit HttpFileServer(Options options);
    ~HttpFileServer();
    HttpFileServer(const HttpFileServer&) = delete;
    HttpFileServer& operator=(const HttpFileServer&) = delete;

    // False (with the reason) when the port cannot be bound or the TLS files cannot be used.
    bool Start(std::string* error = nullptr);
    // Closes the listener and every connection; waits for the server's threads.
    void Stop();
    uint16_t port() const;

    // path as the client sends it, beginning with "/".
    void SetAnswer(const std::string& path, Answer answer, std::string location = {});
    void ClearAnswers();
    // The handler for one decoded path ("/Charts.jsp"); a later one replaces an earlier one, an
    // empty one removes it. A scenario answer other than File or Truncated still comes first.
    void SetPage(const std::string& path, PageHandler handler);
    // Folders of users below this one ("/master/"): a GET of /master/<user>/<file> that the
    // user's folder holds no file for is served, recorded and answered by a scenario as
    // /master/<file>. A user's folder keeps only what is his own.
    void SetUserFolders(std::string folder);
    // Refused: connections are accepted and reset at once.
    void SetRefusing(bool refusing);

    // Serves a connection another listener accepted (after its TLS handshake, when it has one)
    // and found to open with a request line; alreadyRead holds what it read of it. Returns when
    // the client closes.
    void ServeConnection(wire::SharedSocket& socket, std::string alreadyRead);

    size_t RequestCount(std::string_view path) const;
    std::vector<RequestRecord> Requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pelk::sim
