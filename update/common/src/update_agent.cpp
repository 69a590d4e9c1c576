#include "pelk/update/update_agent.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace pelk::update {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 6144;
constexpr std::string_view kNotFound = "404 Not Found";

struct Download {
    const fs::path* local = nullptr;
    std::optional<std::ofstream> out;
    bool failed = false;
};

size_t OnChunk(char* data, size_t size, size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    const std::size_t bytes = size * count;
    const std::string_view text(data, strnlen(data, bytes));
    if (text.find(kNotFound) != std::string_view::npos) {
        download->failed = true;
        return 0;
    }
    if (!download->out) {
        download->out.emplace(*download->local, std::ios::binary | std::ios::trunc);
    }
    if (!*download->out || !download->out->write(data, static_cast<std::streamsize>(bytes))) {
        download->failed = true;
        return 0;
    }
    return bytes;
}

// One number piece of a version text: digits only.
std::optional<std::array<long, 4>> VersionNumbers(std::string_view text) {
    std::array<long, 4> numbers{};
    std::size_t count = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('.', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            if (count == 4 || piece.size() > 9 ||
                piece.find_first_not_of("0123456789") != std::string_view::npos) {
                return std::nullopt;
            }
            numbers[count++] = std::stol(std::string(piece));
        }
        start = end + 1;
    }
    if (count == 0) {
        return std::nullopt;
    }
    return numbers;
}

}  // namespace

TUpdateAgent::TUpdateAgent() {
    static std::once_flag initialised;
    static bool ready = false;
    std::call_once(initialised, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    connected_ = ready;
}

TUpdateAgent::~TUpdateAgent() = default;

bool TUpdateAgent::FormatFileTime(int descriptor, std::string& text) {
    struct stat st {};
    if (::fstat(descriptor, &st) != 0) {
        return false;
    }
    std::tm local{};
    if (localtime_r(&st.st_mtim.tv_sec, &local) == nullptr) {
        return false;
    }
    char buffer[kFileTimeTextSize];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%d  %02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    text = buffer;
    return true;
}

std::string TUpdateAgent::GetFileVersionText(const fs::path& file) const {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return " ";
    }
    std::string text = " ";
    FormatFileTime(fd, text);
    ::close(fd);
    return text;
}

int TUpdateAgent::DownloadFile(std::string& url, const fs::path& local) const {
    if (!IsConnected()) {
        return 1;
    }
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    char* canonical = nullptr;
    if (!parsed ||
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_URLENCODE) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_URL, &canonical, 0) != CURLUE_OK) {
        return 2;
    }
    url = canonical;
    curl_free(canonical);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        return 2;
    }
    Download download;
    download.local = &local;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_BUFFERSIZE, static_cast<long>(kChunk));
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "AutoUpdateAgent");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, OnChunk);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &download);
    const CURLcode code = curl_easy_perform(curl.get());
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
        code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL) {
        return 2;
    }
    if (code == CURLE_OK && !download.failed && !download.out) {
        std::ofstream empty(local, std::ios::binary | std::ios::trunc);  // an empty answer
        return empty ? 0 : 4;
    }
    return code == CURLE_OK && !download.failed ? 0 : 4;
}

int TUpdateAgent::CompareVersions(std::string_view a, std::string_view b) {
    const auto first = VersionNumbers(a);
    if (!first) {
        return -21;
    }
    const auto second = VersionNumbers(b);
    if (!second) {
        return -22;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if ((*first)[i] != (*second)[i]) {
            return (*first)[i] > (*second)[i] ? 1 : -1;
        }
    }
    return 0;
}

std::string TUpdateAgent::GetModulePath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

bool TUpdateAgent::ReplaceExecutable(const fs::path& current, const fs::path& replacement,
                                     bool atRestart) {
    if (atRestart) {
        return false;
    }
    const fs::path keep = current.parent_path() / "OldExecutable.bak";
    std::error_code ec;
    fs::remove(keep, ec);
    fs::rename(current, keep, ec);
    if (ec) {
        return false;
    }
    fs::rename(replacement, current, ec);
    return !ec;
}

}  // namespace pelk::update
