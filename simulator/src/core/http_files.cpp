/*
 * Serves a folder over HTTP or HTTPS, with per-path answers and page handlers that can stand in
 * for the files. Start opens the listener and one accept thread, which gives each connection its
 * own thread; Stop unwinds these in the reverse direction. Each request runs through head, served
 * path, answer or page lookup, file read, record and write, in a loop for as long as the
 * connection is kept. The setters may be called while requests are served, because they share one
 * mutex with the connection threads, and a change takes effect from the next lookup.
 */
#include "pelk/sim/http_files.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "http_text.h"
#include "listen.h"
#include "pelk/linkcore/socket.h"
#include "pelk/linkcore/tls.h"

namespace pelk::sim {

namespace fs = std::filesystem;

// State shared by the accept thread, the connection threads and the caller. The listener, port and
// TLS context are set in Start before the accept thread exists, so the threads read them without
// the lock.
struct HttpFileServer::Impl {
    Options options;
    wire::Socket listener;
    uint16_t port = 0;
    // Atomic because the accept loop reads both flags without taking the mutex.
    std::atomic<bool> refusing{false};
    std::atomic<bool> stopping{false};
    std::thread acceptThread;

    // Guards answers, userFolders, pages, requests and conns. It is not recursive, so nothing that
    // locks it, such as ServedPath or Log callbacks that query the server, may run while it is
    // held.
    mutable std::mutex mutex;
    // A path without an entry is answered as Answer::File. The string is the Location value and is
    // sent only with a 302.
    std::map<std::string, std::pair<Answer, std::string>> answers;
    std::string userFolders;  // "/master/", or empty
    std::map<std::string, PageHandler> pages;
    std::vector<RequestRecord> requests;
    ConnectionThreads connThreads;
    // Connections whose threads have not finished yet. Ownership is shared with the thread, so
    // Stop can shut a socket down while that thread is still using it.
    std::vector<std::shared_ptr<wire::SharedSocket>> conns;
    std::unique_ptr<wire::TlsContext> tls;

    void Log(const std::string& line) const {
        if (options.log) {
            options.log(line);
        }
    }

    // The file a request path names inside the folder; empty when refused.
    fs::path Resolve(const std::string& path) const {
        // The leading slash is cut off because joining an absolute path with operator/ would
        // discard the base folder.
        if (path.empty() || path[0] != '/' || !http::IsSafeRelativePath(path.substr(1))) {
            return {};
        }
        std::error_code ec;
        const fs::path base = fs::weakly_canonical(options.folder, ec);
        if (ec) {
            return {};
        }
        // Symbolic links and ".." are resolved before the IsInside check, so a link in the folder
        // that points outside it is refused as well. A directory gives an empty path too, since
        // only regular files pass.
        const fs::path file = fs::weakly_canonical(base / path.substr(1), ec);
        if (ec || !http::IsInside(base, file) || !fs::is_regular_file(file, ec)) {
            return {};
        }
        return file;
    }

    // The path a request is served as: a file a user's folder lacks comes from the folder above.
    std::string ServedPath(std::string path) const {
        std::string folder;
        {
            // The folder is copied so that the disk lookup in Resolve runs without the lock.
            const std::lock_guard lock(mutex);
            folder = userFolders;
        }
        if (folder.empty() || !path.starts_with(folder)) {
            return path;
        }
        const std::string rest = path.substr(folder.size());
        const size_t slash = rest.find('/');
        // Only "folder/user/file" is mapped. With "/master/", the path "/master/u1/list.txt"
        // leaves "u1/list.txt", and if that file is not there it is served as "/master/list.txt".
        // "/master/list.txt" has no second part and "/master/u1/a/b.txt" has one too many, so both
        // stay as they are.
        if (slash == std::string::npos || slash == 0 || rest.find('/', slash + 1) != rest.npos ||
            !Resolve(path).empty()) {
            return path;
        }
        return folder + rest.substr(slash + 1);
    }

    // The handshake runs on the connection's own thread, so a slow client does not hold up the
    // accept loop. When it fails, no request is recorded.
    void Serve(wire::SharedSocket& socket) {
        std::string why;
        if (tls != nullptr && !socket.StartTls(*tls, true, {}, 5000, &why)) {
            Log("web: TLS handshake failed: " + why);
            return;
        }
        ServeRequests(socket, {});
    }

    // Answers requests until the head cannot be read, a write fails, or a response has to end the
    // connection. It does not close the socket; that is left to the caller.
    void ServeRequests(wire::SharedSocket& socket, std::string alreadyRead) {
        http::RequestReader reader;
        reader.Prime(std::move(alreadyRead));
        // The first request comes whole within the wait, each later one within the wait of its
        // first byte, after a quiet time no longer than a kept-alive connection's.
        reader.SetWaits(kWholeWait, kWholeWait);
        for (bool first = true;; first = false) {
            http::RequestHead head;
            if (!first) {
                reader.SetWaits(kKeepAliveWait, kWholeWait);
            }
            if (!reader.ReadHead(socket, head)) {
                if (reader.timedOut()) {
                    Log("web: no request whole in time; closed");
                }
                return;
            }
            // The record holds the path after ServedPath, and the lookups below use the same one.
            // An answer or page set for a user's path is therefore not found when the request
            // falls back to the folder above.
            RequestRecord rec{head.method, ServedPath(http::DecodePath(head.target)),
                              http::Header(head, "accept"), http::Header(head, "user-agent"), 0};
            std::string response;
            std::string body;
            bool truncate = false;
            std::string contentType = "application/octet-stream";
            std::pair<Answer, std::string> answer{Answer::File, {}};
            PageHandler page;
            {
                // The answer and the handler are copied out, so the handler runs without the lock
                // and may itself call the server's setters. Handlers can run on several connection
                // threads at once.
                const std::lock_guard lock(mutex);
                const auto it = answers.find(rec.path);
                if (it != answers.end()) {
                    answer = it->second;
                }
                const auto p = pages.find(rec.path);
                if (p != pages.end()) {
                    page = p->second;
                }
            }
            std::vector<std::pair<std::string, std::string>> form;
            bool readable = true;
            // A POST is taken only where a page is set. After 400 or 413 body bytes may still be
            // waiting and would be read as the next request's head, so the connection ends; after
            // 415 the body has been read in full and the connection can go on.
            if (head.method == "POST" && page) {
                rec.status = FormOf(reader, socket, head, form);
                readable = rec.status != 400 && rec.status != 413;
            } else if (head.method != "GET") {
                rec.status = 405;
                readable = false;  // what it sent along is not read
            }
            // A status set by now is a refusal and takes precedence over any answer configured for
            // the path.
            if (rec.status != 0) {
                contentType = "text/html; charset=utf-8";
                body =
                    "<!DOCTYPE html>\n<html><head><title>Refused</title></head>"
                    "<body><h1>The request is refused</h1></body></html>\n";
            } else {
                switch (answer.first) {
                    case Answer::NotFound:
                        rec.status = 404;
                        break;
                    case Answer::Unauthorized:
                        rec.status = 401;
                        break;
                    case Answer::Redirect:
                        rec.status = 302;
                        break;
                    case Answer::Empty:
                        rec.status = 200;
                        break;
                    case Answer::File:
                    case Answer::Truncated: {
                        truncate = answer.first == Answer::Truncated;
                        // A page replaces the file only for File and Truncated; the other answers
                        // win over it. The break keeps truncate, so a page's body can be cut short
                        // too.
                        if (page) {
                            const Page served =
                                page(PageRequest{rec.path, http::DecodeQuery(head.target),
                                                 head.method, std::move(form)});
                            rec.status = served.status;
                            contentType = served.contentType;
                            body = served.body;
                            break;
                        }
                        const fs::path file = Resolve(rec.path);
                        std::ifstream in(file, std::ios::binary);
                        if (file.empty() || !in) {
                            // A browser shows a page for it, as a real server's.
                            rec.status = 404;
                            contentType = "text/html; charset=utf-8";
                            body =
                                "<!DOCTYPE html>\n<html><head><title>Not found</title></head>"
                                "<body><h1>Not found</h1></body></html>\n";
                            // The 404 page is sent whole, even for a path set to Truncated.
                            truncate = false;
                            break;
                        }
                        body.assign(std::istreambuf_iterator<char>(in), {});
                        rec.status = 200;
                        break;
                    }
                }
            }
            response = http::StatusLine(rec.status);
            if (rec.status == 302) {
                response += "Location: " + answer.second + "\r\n";
            }
            // The length is always that of the full body. For a truncated answer of 1001 bytes,
            // 1001 is announced, 500 are sent and the connection ends, so the client sees a broken
            // transfer.
            response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
            response += "Content-Type: " + contentType + "\r\n\r\n";
            Log("web: " + rec.method + " " + rec.path + " -> " + std::to_string(rec.status) +
                " Accept: " + rec.accept + " User-Agent: " + rec.userAgent);
            {
                // Recorded before the write, so a client that has its response already finds the
                // request in Requests().
                const std::lock_guard lock(mutex);
                requests.push_back(rec);
            }
            if (truncate) {
                response.append(body, 0, body.size() / 2);
            } else {
                response += body;
            }
            if (!socket.Write(response.data(), response.size()) || truncate || !readable ||
                http::Header(head, "connection") == "close") {
                return;
            }
        }
    }

    // A form's fields from a POST's body; 0, or the status that refuses it. A body whose length
    // is missing, malformed or too long cannot be passed over: the connection ends after it.
    static int FormOf(http::RequestReader& reader, wire::SharedSocket& socket,
                      const http::RequestHead& head,
                      std::vector<std::pair<std::string, std::string>>& form) {
        constexpr size_t kMaxForm = 64 * 1024;
        const std::string length = http::Header(head, "content-length");
        // At most nine digits means at most 999999999, which stoul converts without overflowing.
        // The digit check also refuses signs and spaces.
        if (length.empty() || length.size() > 9 ||
            length.find_first_not_of("0123456789") != std::string::npos) {
            return 400;
        }
        const size_t size = std::stoul(length);
        // A body of exactly 65536 bytes is accepted; 65537 gives 413 without reading it.
        if (size > kMaxForm) {
            return 413;
        }
        std::string text;
        if (!reader.ReadBody(socket, size, text)) {
            return 400;
        }
        const std::string type = http::Header(head, "content-type");
        // Only the start is compared, so a parameter such as "; charset=utf-8" may follow.
        if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
            return 415;
        }
        form = http::DecodePairs(text);
        return 0;
    }

    void AcceptLoop() {
        const std::string where = "web port " + std::to_string(port);
        const auto log = [this](const std::string& line) { Log(line); };
        Acceptor acceptor(where, log);
        ConnectionBound bound(where, log);
        for (;;) {
            wire::Socket s = acceptor.Next(listener.fd(), [this] { return stopping.load(); });
            if (!s.valid()) {
                return;
            }
            // Refusing affects new connections only; those already open go on being served.
            if (refusing) {
                wire::ResetAndClose(s);
                continue;
            }
            auto conn = std::make_shared<wire::SharedSocket>();
            {
                // Counting and adding happen under one lock, so a connection thread that removes
                // its entry cannot change the count in between.
                const std::lock_guard lock(mutex);
                if (!bound.Admit(conns.size())) {
                    wire::ResetAndClose(s);
                    continue;
                }
                conn->Adopt(std::move(s));
                conns.push_back(conn);
            }
            connThreads.Start([this, conn] {
                Serve(*conn);
                conn->Close();
                const std::lock_guard l(mutex);
                conns.erase(std::find(conns.begin(), conns.end(), conn));
            });
        }
    }
};

HttpFileServer::HttpFileServer(Options options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
}

HttpFileServer::~HttpFileServer() {
    Stop();
}

bool HttpFileServer::Start(std::string* error) {
    // Either path being set turns TLS on. The certificate is loaded before listening, so a failure
    // here opens no port.
    if (!impl_->options.tlsCertFile.empty() || !impl_->options.tlsKeyFile.empty()) {
        impl_->tls =
            wire::TlsContext::Server(impl_->options.tlsCertFile, impl_->options.tlsKeyFile, error);
        if (impl_->tls == nullptr) {
            return false;
        }
    }
    impl_->listener = ListenWhenFree(
        impl_->options.port, "web", [this](const std::string& line) { impl_->Log(line); }, error);
    if (!impl_->listener.valid()) {
        return false;
    }
    // Read back from the socket, so port() gives the port actually bound. It must be set before
    // the thread starts, because AcceptLoop puts it in its log lines.
    impl_->port = wire::LocalPort(impl_->listener.fd());
    impl_->stopping = false;
    impl_->acceptThread = std::thread([this] { impl_->AcceptLoop(); });
    return true;
}

// Does nothing when the server is not running, so the destructor can call it after an explicit
// Stop. Answers, pages and recorded requests are kept.
void HttpFileServer::Stop() {
    if (!impl_->acceptThread.joinable()) {
        return;
    }
    // The flag is set before the shutdown, so the accept loop finds it when it wakes. The listener
    // is closed only after the join, since its descriptor is in use until then.
    impl_->stopping = true;
    wire::ShutdownBoth(impl_->listener.fd());
    impl_->acceptThread.join();
    impl_->listener.Close();
    {
        // With the accept thread gone, no connection can be added after this pass. The lock is
        // released before JoinAll because each connection thread needs it to remove its entry.
        const std::lock_guard lock(impl_->mutex);
        for (const auto& conn : impl_->conns) {
            conn->Shutdown();
        }
    }
    impl_->connThreads.JoinAll();
}

uint16_t HttpFileServer::port() const {
    return impl_->port;
}

void HttpFileServer::SetAnswer(const std::string& path, Answer answer, std::string location) {
    const std::lock_guard lock(impl_->mutex);
    // File is the default, so setting it removes the entry instead of storing one.
    if (answer == Answer::File) {
        impl_->answers.erase(path);
    } else {
        impl_->answers[path] = {answer, std::move(location)};
    }
}

void HttpFileServer::ClearAnswers() {
    const std::lock_guard lock(impl_->mutex);
    impl_->answers.clear();
}

void HttpFileServer::SetPage(const std::string& path, PageHandler handler) {
    const std::lock_guard lock(impl_->mutex);
    // An empty handler removes the page, and the path is served from the folder again.
    if (handler) {
        impl_->pages[path] = std::move(handler);
    } else {
        impl_->pages.erase(path);
    }
}

// Returns the first match when a name is repeated. The pointer leads into this request, so a
// handler must not keep it after returning; null means the name is absent, while a present name
// without a value gives an empty string.
const std::string* HttpFileServer::PageRequest::Find(std::string_view name) const {
    for (const auto& [key, value] : query) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

const std::string* HttpFileServer::PageRequest::FindField(std::string_view name) const {
    for (const auto& [key, value] : form) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

void HttpFileServer::SetUserFolders(std::string folder) {
    const std::lock_guard lock(impl_->mutex);
    impl_->userFolders = std::move(folder);
}

void HttpFileServer::SetRefusing(bool refusing) {
    impl_->refusing = refusing;
}

// Runs on the caller's thread and returns when the conversation ends. It does no TLS handshake,
// and the socket is not listed in conns, so Stop does not shut it down.
void HttpFileServer::ServeConnection(wire::SharedSocket& socket, std::string alreadyRead) {
    impl_->ServeRequests(socket, std::move(alreadyRead));
}

size_t HttpFileServer::RequestCount(std::string_view path) const {
    const std::lock_guard lock(impl_->mutex);
    return static_cast<size_t>(
        std::count_if(impl_->requests.begin(), impl_->requests.end(),
                      [&](const RequestRecord& r) { return r.path == path; }));
}

// Returns a copy, so the caller can go through it while new requests are being recorded.
std::vector<HttpFileServer::RequestRecord> HttpFileServer::Requests() const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

}  // namespace pelk::sim
