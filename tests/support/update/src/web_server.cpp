/*
 * Serves scripted replies from one background thread that accepts a connection, reads one request,
 * logs it, answers and closes. Connection hides whether the bytes travel plain or through TLS. The
 * test's thread sets replies and reads the log while the server runs, and State's mutex guards
 * both. With PELK_TEST_TLS the code also makes a small certificate authority and a server
 * certificate signed by it.
 */
#include "pelk/update/testing/web_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#ifdef PELK_TEST_TLS
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#endif

namespace pelk::update::testing {

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values, so each char is passed as unsigned.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        default:
            // Any other status, such as 500, gets this filler text; HTTP clients go by the number.
            return "Status";
    }
}

// One accepted connection, plain or TLS.
class Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    // The connection owns the accepted descriptor, so destroying the object is what ends the reply
    // for the client.
    virtual ~Connection() { ::close(fd_); }
    virtual bool Start() { return true; }
    // As with recv, 0 means the peer closed and a negative value means an error; Answer stops on
    // both.
    virtual long Read(char* buffer, std::size_t size) { return ::recv(fd_, buffer, size, 0); }
    virtual bool Send(std::string_view data) {
        // send may take only part of the data, so the loop goes on with the rest until all is
        // handed over or an error comes.
        while (!data.empty()) {
            // MSG_NOSIGNAL turns a write to a client that has hung up into an error return instead
            // of a SIGPIPE that would end the test program.
            const ssize_t sent = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

protected:
    int fd_;
};

#ifdef PELK_TEST_TLS
class TlsConnection : public Connection {
public:
    TlsConnection(int fd, SSL_CTX* context) : Connection(fd), ssl_(SSL_new(context)) {
        SSL_set_fd(ssl_, fd);
    }
    ~TlsConnection() override {
        // Runs before the base destructor closes the descriptor, so the closing TLS message can
        // still be sent. SSL_free does not close a descriptor given with SSL_set_fd.
        SSL_shutdown(ssl_);
        SSL_free(ssl_);
    }
    // A failed handshake, say from a client that does not trust the test authority, makes Run drop
    // the connection, and no request is logged.
    bool Start() override { return SSL_accept(ssl_) == 1; }
    long Read(char* buffer, std::size_t size) override {
        return SSL_read(ssl_, buffer, static_cast<int>(size));
    }
    bool Send(std::string_view data) override {
        // SSL_write is not defined for zero bytes, so empty data counts as sent. By default it
        // reports success only once the whole buffer is written, so no loop is needed.
        return data.empty() || SSL_write(ssl_, data.data(), static_cast<int>(data.size())) > 0;
    }

private:
    SSL* ssl_;
};
#endif

}  // namespace

// The thread works on this object by plain pointer, so it must stay at one address until the join.
// The listener, the port and the TLS context are set before the thread starts; only responses and
// requests need the mutex.
struct TestWebServer::State {
    int listener = -1;
    uint16_t port = 0;
    mutable std::mutex mutex;
    std::map<std::string, WebResponse> responses;
    std::vector<WebRequest> requests;
    std::jthread thread;
#ifdef PELK_TEST_TLS
    SSL_CTX* tls = nullptr;
#endif

    void Run(std::stop_token stop) {
        while (!stop.stop_requested()) {
            // Connections are served one after another; further clients wait in the listen queue.
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) {
                // The destructor's shutdown makes accept fail, and the stop request already made
                // tells that apart from a passing error, which is retried.
                if (stop.stop_requested()) {
                    return;
                }
                continue;
            }
            std::unique_ptr<Connection> connection;
#ifdef PELK_TEST_TLS
            if (tls != nullptr) {
                connection = std::make_unique<TlsConnection>(fd, tls);
            }
#endif
            if (!connection) {
                connection = std::make_unique<Connection>(fd);
            }
            if (connection->Start()) {
                Answer(*connection);
            }
        }
    }

    // One request per connection; every reply closes it.
    void Answer(Connection& connection) {
        std::string head;
        char buffer[4096];
        // The blank line may be split between two reads, so the whole head is searched each time.
        // A client that leaves before sending it is neither logged nor answered.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const long count = connection.Read(buffer, sizeof buffer);
            if (count <= 0) {
                return;
            }
            head.append(buffer, static_cast<std::size_t>(count));
        }
        WebRequest request;
        std::size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        // For "GET /a.zip HTTP/1.1" the blanks are at 3 and 10, so the method is the first 3
        // characters and the target the 6 from position 4.
        const std::size_t firstBlank = requestLine.find(' ');
        const std::size_t secondBlank = requestLine.find(' ', firstBlank + 1);
        request.method = requestLine.substr(0, firstBlank);
        request.target = requestLine.substr(firstBlank + 1, secondBlank - firstBlank - 1);
        while (true) {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            // A line end right at the start of a line is the blank line that closes the headers.
            if (lineEnd == std::string::npos || lineEnd == start) {
                break;
            }
            const std::string line = head.substr(start, lineEnd - start);
            const std::size_t colon = line.find(':');
            std::string value = line.substr(colon + 1);
            // For a value of blanks only, the search finds nothing and the erase clears the whole
            // value.
            value.erase(0, value.find_first_not_of(' '));
            // A header sent twice keeps its last value.
            request.headers[Lower(line.substr(0, colon))] = value;
        }
        WebResponse response;
        response.status = 404;
        {
            std::lock_guard lock(mutex);
            // Logged before the reply is sent, so a client that has its answer can rely on
            // Requests to show the request. Targets that end in 404 are logged too.
            requests.push_back(request);
            if (const auto found = responses.find(request.target); found != responses.end()) {
                // Copied under the lock, so sending needs no lock and Serve may replace the entry
                // meanwhile.
                response = found->second;
            }
        }
        std::string reply =
            "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
        for (const auto& [name, value] : response.headers) {
            reply += name + ": " + value + "\r\n";
        }
        if (response.announceLength) {
            // Gives the full size even when the body is cut: with 1000 bytes and a cutAfter of
            // 100, the client is told 1000, gets 100 and sees the connection close.
            reply += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        }
        reply += "Connection: close\r\n\r\n";
        // A cutAfter beyond the body's size sends the whole body.
        const std::size_t sent =
            std::min(response.body.size(), response.cutAfter.value_or(response.body.size()));
        connection.Send(reply + response.body.substr(0, sent));
    }
};

TestWebServer::TestWebServer(std::optional<TlsFiles> tls) : state_(std::make_unique<State>()) {
#ifdef PELK_TEST_TLS
    if (tls) {
        // The context is complete before the thread starts, since each accepted connection makes
        // its TLS session from it.
        state_->tls = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(state_->tls, tls->certificate.c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(state_->tls, tls->key.c_str(), SSL_FILETYPE_PEM);
    }
#else
    (void)tls;
#endif
    state_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(state_->listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays zero, which asks the system for a free one, so tests running side by side do
    // not collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(state_->listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(state_->listener, 16);
    socklen_t length = sizeof address;
    ::getsockname(state_->listener, reinterpret_cast<sockaddr*>(&address), &length);
    // getsockname has filled in the port the system chose; it arrives in network byte order.
    state_->port = ntohs(address.sin_port);
    // Started last, once the socket listens and everything Run reads is set.
    state_->thread =
        std::jthread([state = state_.get()](std::stop_token stop) { state->Run(stop); });
}

TestWebServer::~TestWebServer() {
    // The stop request must precede the shutdown, or Run would take the failing accept for a
    // passing error and try again.
    state_->thread.request_stop();
    ::shutdown(state_->listener, SHUT_RDWR);
    // The listener and the TLS context are released only after the join, because the thread uses
    // both until then.
    state_->thread.join();
    ::close(state_->listener);
#ifdef PELK_TEST_TLS
    SSL_CTX_free(state_->tls);
#endif
}

uint16_t TestWebServer::port() const {
    return state_->port;
}

void TestWebServer::Serve(const std::string& target, WebResponse response) {
    std::lock_guard lock(state_->mutex);
    // A second call for the same target replaces the reply, also while the server runs, so a test
    // can change an answer between two fetches.
    state_->responses[target] = std::move(response);
}

std::vector<WebRequest> TestWebServer::Requests() const {
    std::lock_guard lock(state_->mutex);
    return state_->requests;
}

std::size_t TestWebServer::CountRequests(std::string_view target) const {
    std::lock_guard lock(state_->mutex);
    // Compares the whole target as sent: "/a?x=1" does not count as "/a".
    return static_cast<std::size_t>(
        std::count_if(state_->requests.begin(), state_->requests.end(),
                      [&](const WebRequest& request) { return request.target == target; }));
}

#ifdef PELK_TEST_TLS
namespace {

// OpenSSL objects have their own free functions; these deleters let unique_ptr call them on every
// way out.
struct KeyCleanup {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateCleanup {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyCleanup>;
using Certificate = std::unique_ptr<X509, CertificateCleanup>;

void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    // The context tells OpenSSL which certificates are issuer and subject while it builds an
    // extension from text.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    // The certificate takes a copy, placed at the end by -1, so the extension made here still has
    // to be freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

Certificate MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer,
                            EVP_PKEY* issuerKey, long serial) {
    Certificate certificate(X509_new());
    // The stored version counts from zero, so 2 means X.509 v3, the version that allows
    // extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // Starting an hour in the past keeps a small clock difference from making the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7L * 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself as issuer; the caller then passes its own key
    // as issuerKey.
    X509* const signer = issuer != nullptr ? issuer : certificate.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
    if (issuer == nullptr) {
        AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        // Clients check the host they connected to against these names, so both the address and
        // localhost work.
        AddExtension(certificate.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signed last, because the signature covers every field and extension set above.
    X509_sign(certificate.get(), issuerKey, EVP_sha256());
    return certificate;
}

bool WritePem(const fs::path& file, X509* certificate, EVP_PKEY* key) {
    FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) {
        return false;
    }
    // Writes the certificate if there is one, otherwise the key. The null cipher leaves the key
    // unencrypted, so loading it asks for no password.
    const bool ok = certificate != nullptr ? PEM_write_X509(out, certificate) == 1
                                           : PEM_write_PrivateKey(out, key, nullptr, nullptr, 0,
                                                                  nullptr, nullptr) == 1;
    std::fclose(out);
    return ok;
}

}  // namespace

std::optional<TlsFiles> MakeTestCertificates(const fs::path& folder) {
    const Key authorityKey(EVP_EC_gen("P-256"));
    const Key serverKey(EVP_EC_gen("P-256"));
    if (!authorityKey || !serverKey) {
        return std::nullopt;
    }
    // The authority signs itself with its own key, and the server certificate below is signed with
    // that same key. The serials differ because one issuer must not use a number twice.
    const Certificate authority =
        MakeCertificate(authorityKey.get(), "Pelk Test CA", nullptr, authorityKey.get(), 1);
    const Certificate server =
        MakeCertificate(serverKey.get(), "127.0.0.1", authority.get(), authorityKey.get(), 2);
    TlsFiles files{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
    // The first file that cannot be written ends the chain. The authority's key is not written and
    // is gone when this function returns.
    if (!WritePem(files.authority, authority.get(), nullptr) ||
        !WritePem(files.certificate, server.get(), nullptr) ||
        !WritePem(files.key, nullptr, serverKey.get())) {
        return std::nullopt;
    }
    return files;
}
#else
std::optional<TlsFiles> MakeTestCertificates(const fs::path& /*folder*/) {
    return std::nullopt;
}
#endif

}  // namespace pelk::update::testing
