#include "pelk/update/web_file.h"

#include <curl/curl.h>
#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "pelk/platform/eventlog.h"
#include "pelk/platform/paths.h"
#include "pelk/update/update_log.h"
#include "pelk/update/zip_unpacker.h"
#include "temporary_file.h"

namespace pelk::update {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAcceptLine =
    "Accept: audio/x-aiff, audio/basic, audio/midi, audio/mpeg, audio/wav, image/jpeg, "
    "image/gif, image/jpg, image/png, image/mng, image/bmp, text/plain, text/html, text/htm";
constexpr const char* kUserAgentLine = "User-Agent: GetWebFile/1.0";
constexpr long kConnectTimeoutMs = 30000;
// A reply that delivers nothing for this long counts as broken off.
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirections = 10;
constexpr std::size_t kMaxErrorText = 1023;
constexpr const char* kUnknownError = "Some crazy unknown error";

struct CurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct ListCleanup {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;
using HeaderList = std::unique_ptr<curl_slist, ListCleanup>;

std::string TrimTrailingSpace(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    return text;
}

std::string UrlPart(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string result(text);
    curl_free(text);
    return result;
}

// scheme://host:port/path; the path is percent-encoded except its slashes. Nothing for a host
// that is not a plain host name or address.
std::optional<std::string> BuildUrl(bool secure, std::string_view host, uint16_t port,
                                    std::string_view path, bool encodePath) {
    if (host.empty() || host.find_first_of("/\\?#@ ") != std::string_view::npos) {
        return std::nullopt;
    }
    UrlHandle url(curl_url());
    if (!url) {
        return std::nullopt;
    }
    const std::string hostText(host);
    std::string pathText(path);
    if (pathText.empty() || pathText.front() != '/') {
        pathText.insert(pathText.begin(), '/');
    }
    const std::string portText = std::to_string(port);
    if (curl_url_set(url.get(), CURLUPART_SCHEME, secure ? "https" : "http", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_HOST, hostText.c_str(), 0) != CURLUE_OK ||
        (port != 0 && curl_url_set(url.get(), CURLUPART_PORT, portText.c_str(), 0) != CURLUE_OK) ||
        curl_url_set(url.get(), CURLUPART_PATH, pathText.c_str(),
                     encodePath ? CURLU_URLENCODE : 0) != CURLUE_OK) {
        return std::nullopt;
    }
    std::string result = UrlPart(url.get(), CURLUPART_URL);
    if (result.empty()) {
        return std::nullopt;
    }
    return result;
}

// The value of the last reply's "Location: " header, without its line end.
std::optional<std::string> FindLocation(const std::string& headers) {
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find('\n', start);
        if (end == std::string::npos) {
            end = headers.size();
        }
        std::string_view line(headers.data() + start, end - start);
        constexpr std::string_view kName = "location:";
        if (line.size() >= kName.size() &&
            strncasecmp(line.data(), kName.data(), kName.size()) == 0) {
            line.remove_prefix(kName.size());
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
                line.remove_prefix(1);
            }
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
                line.remove_suffix(1);
            }
            return std::string(line);
        }
        start = end + 1;
    }
    return std::nullopt;
}

// The location split into the request for it: the same mode's scheme, the location's host and
// port (its own, or its scheme's default) and path. Nothing for a relative location.
std::optional<std::string> RedirectUrl(bool secure, const std::string& location) {
    UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, location.c_str(),
                             CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    const std::string host = UrlPart(url.get(), CURLUPART_HOST);
    const std::string port = UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    std::string path = UrlPart(url.get(), CURLUPART_PATH);
    const std::string query = UrlPart(url.get(), CURLUPART_QUERY);
    const long portNumber = std::strtol(port.c_str(), nullptr, 10);
    if (host.empty() || portNumber <= 0 || portNumber > 65535) {
        return std::nullopt;
    }
    if (!query.empty()) {
        path += "?" + query;
    }
    UrlHandle target(curl_url());
    if (!target ||
        curl_url_set(target.get(), CURLUPART_SCHEME, secure ? "https" : "http", 0) != CURLUE_OK ||
        curl_url_set(target.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(target.get(), CURLUPART_PORT, port.c_str(), 0) != CURLUE_OK ||
        curl_url_set(target.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    const std::string result = UrlPart(target.get(), CURLUPART_URL);
    return result.empty() ? std::nullopt : std::optional<std::string>(result);
}

struct Reply {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string error;
    std::string headers;  // of the last response only
    bool oversized = false;
};

// What the body callback does with one exchange's reply.
struct Exchange {
    CURL* curl = nullptr;
    TemporaryFile* file = nullptr;  // receives the body of a 200 reply; null discards it
    bool closing = false;           // the closing request: its reply is not read
    uint64_t maxBytes = 0;
    uint64_t received = 0;  // of the 200 body
    bool oversized = false;
    std::string headers;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        exchange->headers.clear();  // a new response after a followed redirection
    }
    exchange->headers.append(line);
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    if (exchange->closing) {
        return 0;
    }
    long status = 0;
    curl_easy_getinfo(exchange->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200 || exchange->file == nullptr) {
        return size * count;
    }
    // The announced size is bounded by the library; a reply without one is counted here.
    exchange->received += size * count;
    if (exchange->received > exchange->maxBytes) {
        exchange->oversized = true;
        return 0;
    }
    if (!exchange->file->Open() || !exchange->file->Write(data, size * count)) {
        return 0;  // ends the transfer; the file's error is raised after it
    }
    return size * count;
}

// One HTTP session: the options of the fetch, shared by its requests.
class Session {
public:
    Session(std::string_view agent, std::string_view proxy, bool secure, uint64_t maxBytes)
        : secure_(secure), maxBytes_(maxBytes) {
        static std::once_flag initialised;
        std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        curl_.reset(curl_easy_init());
        if (!curl_) {
            throw WebFileError("The internet session could not be opened");
        }
        CURL* const curl = curl_.get();
        agent_ = std::string(agent);
        proxy_ = std::string(proxy);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer_);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirections);
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
        // Plain mode lets the library follow redirections; secure mode follows one by hand.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, secure ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (const char* authorities = std::getenv("PELK_CA_FILE");
            authorities != nullptr && *authorities != '\0') {
            curl_easy_setopt(curl, CURLOPT_CAINFO, authorities);
        }
        if (!agent_.empty()) {
            curl_easy_setopt(curl, CURLOPT_USERAGENT, agent_.c_str());
        }
        if (!proxy_.empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXY, proxy_.c_str());
            curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
        }
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    }

    bool secure() const { return secure_; }

    // A GET of the URL. The Accept line always; the user agent line only where the session's
    // agent name does not already name the client.
    Reply Get(const std::string& url, TemporaryFile* file, bool withUserAgent,
              bool closing = false) {
        CURL* const curl = curl_.get();
        HeaderList headers(curl_slist_append(nullptr, kAcceptLine));
        if (withUserAgent && agent_.empty()) {
            headers.reset(curl_slist_append(headers.release(), kUserAgentLine));
        }
        Exchange exchange{curl, file, closing, maxBytes_, 0, false, {}};
        errorBuffer_[0] = '\0';
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
        Reply reply;
        reply.code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
        reply.error = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(reply.code);
        reply.headers = std::move(exchange.headers);
        reply.oversized = exchange.oversized || reply.code == CURLE_FILESIZE_EXCEEDED;
        return reply;
    }

private:
    CurlHandle curl_;
    bool secure_;
    uint64_t maxBytes_;
    std::string agent_;
    std::string proxy_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

// The failure road of a transfer: the reason in the log and the debug trace, result 0.
uint32_t TransferFailed(std::string reason) {
    if (reason.empty()) {
        reason = kUnknownError;
    }
    if (reason.size() > kMaxErrorText) {
        reason.resize(kMaxErrorText);
    }
    WriteUpdateLog(reason);
    platform::OutputDebugString("File transfer failed!! - " + reason);
    return 0;
}

void RaiseIfFileFailed(const TemporaryFile& file) {
    if (!file.Error().empty()) {
        throw WebFileError(file.Error());
    }
}

// The failure of a transfer that passed the download bound, or of another failed transfer.
uint32_t TransferFailed(const Reply& reply, const std::string& serverPath, uint64_t maxBytes) {
    if (reply.oversized) {
        return TransferFailed("The file " + serverPath + " is larger than the " +
                              std::to_string(maxBytes) + " bytes a download may have");
    }
    return TransferFailed(reply.error);
}

bool Unpack(const fs::path& archive, const fs::path& folder, bool overwrite,
            const ArchiveLimits& limits) {
    CZipUnpacker unpacker(true, limits);
    if (!unpacker.Open(archive)) {
        return false;
    }
    const bool unpacked = unpacker.ExtractAll(true, overwrite, folder);
    unpacker.Close();
    return unpacked;
}

}  // namespace

bool IsArchivePath(std::string_view serverPath) {
    return TrimTrailingSpace(std::string(serverPath)).ends_with("zip");
}

uint32_t GetWebFile(std::string_view agentName, std::string_view server, uint16_t port,
                    std::string serverPath, std::string localPath, std::string unpackFolder,
                    std::string_view proxy, uint8_t secure, uint8_t overwrite) {
    return GetWebFileWithin(kTransferLimits, agentName, server, port, std::move(serverPath),
                            std::move(localPath), std::move(unpackFolder), proxy, secure,
                            overwrite);
}

uint32_t GetWebFileWithin(const TransferLimits& limits, std::string_view agentName,
                          std::string_view server, uint16_t port, std::string serverPath,
                          std::string localPath, std::string unpackFolder, std::string_view proxy,
                          uint8_t secure, uint8_t overwrite) {
    serverPath = TrimTrailingSpace(std::move(serverPath));
    localPath = TrimTrailingSpace(std::move(localPath));
    BindUpdateLog();
    const bool isArchive = IsArchivePath(serverPath);

    const fs::path local = platform::MapPath(localPath);
    if (local.empty() || local.filename().empty()) {
        throw WebFileError("Unable to create the file " + localPath + ": not a usable path");
    }
    const fs::path unpackTo = isArchive ? platform::MapPath(unpackFolder) : fs::path();
    if (isArchive && unpackTo.empty()) {
        throw WebFileError("Unable to unpack into " + unpackFolder + ": not a usable folder");
    }

    Session session(agentName, proxy, secure != 0, limits.maxDownloadBytes);
    const auto firstUrl = BuildUrl(session.secure(), server, port, serverPath, true);
    if (!firstUrl) {
        return TransferFailed("The server address " + std::string(server) + " is not valid");
    }

    TemporaryFile file(local);
    Reply reply = session.Get(*firstUrl, &file, true);
    RaiseIfFileFailed(file);
    if (reply.code != CURLE_OK) {
        return TransferFailed(reply, serverPath, limits.maxDownloadBytes);
    }
    uint32_t status = static_cast<uint32_t>(reply.status);
    if (status == 401) {
        return status;
    }
    if (status == 301 || status == 302 || status == 303) {
        const auto location = FindLocation(reply.headers);
        const auto nextUrl =
            location ? RedirectUrl(session.secure(), *location) : std::optional<std::string>();
        if (!nextUrl) {
            return 0;
        }
        reply = session.Get(*nextUrl, &file, false);
        RaiseIfFileFailed(file);
        if (reply.code != CURLE_OK) {
            return TransferFailed(reply, serverPath, limits.maxDownloadBytes);
        }
        status = static_cast<uint32_t>(reply.status);
        if (status != 200) {
            return status;
        }
    }

    if (status == 200) {
        // An empty reply still gives an (empty) file.
        if (!file.Open() || !file.Finish()) {
            RaiseIfFileFailed(file);
        }
        if (isArchive && !Unpack(file.TemporaryPath(), unpackTo, overwrite != 0, limits.archive)) {
            TransferFailed("The archive " + serverPath + " could not be unpacked");
            status = 0;
        } else if (!file.Commit()) {
            RaiseIfFileFailed(file);
        }
    }

    const Reply closing = session.Get(*firstUrl, nullptr, true, true);
    if (closing.code != CURLE_OK && closing.code != CURLE_WRITE_ERROR) {
        return TransferFailed(closing.error);
    }
    return status;
}

}  // namespace pelk::update
