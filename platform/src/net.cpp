#include "pelk/platform/net.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <string>

#include "pelk/platform/log.h"

namespace platform {
namespace {

// Frees the whole chain, so only its head may be owned; entries reached through ai_next are
// borrowed.
struct AddrInfoFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoFree>;

AddrInfoList LookUpIPv4(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address
    addrinfo* list = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) {
        return nullptr;
    }
    return AddrInfoList(list);
}

std::string TextOf(const addrinfo& entry) {
    char text[INET_ADDRSTRLEN] = {};
    // The cast holds because the hints ask for AF_INET alone.
    const auto* in = reinterpret_cast<const sockaddr_in*>(entry.ai_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) == nullptr) {
        return {};
    }
    return text;
}

}  // namespace

std::string LocalIPv4Last() {
    // Zeroed and filled one byte short, as gethostname need not end a cut name with a zero.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        LogLine(LogLevel::Warn, "the host name is not available; using 127.0.0.1");
        return "127.0.0.1";
    }
    const AddrInfoList list = LookUpIPv4(host);
    std::string last;
    int index = 0;
    for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
        std::string text = TextOf(*entry);
        if (text.empty()) {
            continue;
        }
        LogLine(LogLevel::Info, "Address " + std::to_string(index++) + ": " + text);
        // Overwritten on each turn, so the last readable address wins.
        last = std::move(text);
    }
    if (last.empty()) {
        LogLine(LogLevel::Warn,
                std::string("no IPv4 address for host ") + host + "; using 127.0.0.1");
        return "127.0.0.1";
    }
    return last;
}

std::string ResolveIPv4(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    const std::string text(name);
    const AddrInfoList list = LookUpIPv4(text);
    if (list) {
        std::string first = TextOf(*list);
        if (!first.empty()) {
            return first;
        }
    }
    return text;
}

bool IsDottedQuad(std::string_view text) {
    int parts = 0;
    size_t i = 0;
    while (parts < 4) {
        const size_t start = i;
        int value = 0;
        // At most three digits are taken, so value stays below 1000. In "1234.0.0.1" the 4 then
        // stands where a dot must be, and the text is refused.
        while (i < text.size() && i - start < 3 && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            ++i;
        }
        const size_t digits = i - start;
        // A leading zero is refused, because some parsers read "010" as octal 8.
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) {
            return false;
        }
        ++parts;
        if (parts < 4) {
            if (i >= text.size() || text[i] != '.') {
                return false;
            }
            ++i;
        }
    }
    return i == text.size();
}

}  // namespace platform
