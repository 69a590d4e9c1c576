// Start-up and configuration: the handler's Initialise, the link settings of the registry and
// the exports InitialiseCPHandler, UnInitialiseCPHandler and InitialiseNotify.
#include <cstdlib>
#include <optional>

#include "adapter.h"
#include "pelk/common/link_settings.h"
#include "pelk/platform/export.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/net.h"
#include "pelk/platform/registry.h"

namespace pelk::linkadapter {
namespace {

constexpr const char* kLinkKey = "SOFTWARE\\Pelk\\LinkCore";
constexpr const char* kKvoKey = "SOFTWARE\\Pelk\\Kvo";

// A registry text; missing when the key, the value or the text is absent or empty.
std::optional<std::string> ReadText(const char* key, const char* name) {
    auto v = platform::ReadRegistryText(platform::Hive::LocalMachine, key, name);
    if (!v || v->empty()) {
        return std::nullopt;
    }
    return v;
}

// A text whose leading decimal number is negative counts as missing.
std::optional<std::string> ReadNonNegative(const char* key, const char* name) {
    auto v = ReadText(key, name);
    // Text without a leading number parses as 0 and so is not missing: "-5" is dropped, "abc" is
    // kept and later becomes 0.
    if (v && std::strtol(v->c_str(), nullptr, 10) < 0) {
        return std::nullopt;
    }
    return v;
}

// Reads the leading decimal digits and ignores what follows: "8080x" gives 8080, text without
// digits gives 0.
int32_t Number(const std::string& text) {
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

// A host name becomes its first IPv4 address; a name that does not resolve stays as it is.
std::string ResolveHostAddress(const std::string& host) {
    const std::string resolved = platform::ResolveIPv4(host);
    if (resolved == host && !platform::IsDottedQuad(host)) {
        Log("Not able to find the IP for the URL [ " + host + " ]");
    }
    return resolved;
}

// Runs on each Initialise. The non-persistent values fall back on the persistent ones, so those
// have to be read, stored and resolved first.
void ReadLinkSettings() {
    AdapterState& s = State();
    const auto ip = ReadText(kLinkKey, "IPAddress");
    const auto port = ReadNonNegative(kLinkKey, "ConvPORT");
    const auto url = ReadText(kLinkKey, "URL");
    const std::string cfg = ReadNonNegative(kKvoKey, "File_CFG").value_or("");
    // A missing or negative port leaves the one from an earlier start in place. In a process that
    // never had one it stays 0, which Initialise reports as 101.
    if (port) {
        s.convPort = Number(*port);
    }
    s.sslEnable = common::SslEnabled();
    // Only texts that were found replace the kept ones, so a missing IPAddress or URL does not
    // erase an earlier value.
    s.SetTexts([&](AdapterState::Texts& t) {
        if (ip) {
            t.ipAddress = *ip;
        }
        if (url) {
            t.url = *url;
        }
    });
    // Resolves the kept address, which may come from an earlier start, and does so outside
    // SetTexts because a name lookup can take long.
    const std::string resolved = ResolveHostAddress(s.texts().ipAddress);
    const auto nip = ReadText(kLinkKey, "NIPAddress");
    const auto nport = ReadNonNegative(kLinkKey, "NConvPORT");
    const auto nurl = ReadText(kLinkKey, "NURL");
    // Has to follow the update of convPort above, or the fallback would take the port of the
    // previous start.
    s.nConvPort = nport ? Number(*nport) : s.convPort.load();

    std::string proxyIP;
    int32_t proxyPort = 0;
    const std::string mode = settings::Text("GetProxySettings");
    // In modes other than "Manual" and "IE" the proxy stays empty with port 0, and Initialise then
    // logs a direct connection.
    if (mode == "Manual") {
        proxyIP = settings::Text("GetManualProxyIP");
        proxyPort = settings::Int("GetManualProxyPort");
    } else if (mode == "IE") {
        const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
        const auto enable =
            platform::ReadRegistryDword(platform::Hive::CurrentUser, key, "ProxyEnable");
        std::string server =
            platform::ReadRegistryText(platform::Hive::CurrentUser, key, "ProxyServer")
                .value_or("")
                .substr(0, 19);
        // Only the low byte of ProxyEnable counts; a missing value means that no proxy is used.
        if (enable && (*enable & 0xFF) != 0) {
            const auto colon = server.find(':');
            proxyIP = server.substr(0, colon);
            proxyPort = colon == std::string::npos ? 0 : Number(server.substr(colon + 1));
        }
    }
    s.proxyPort = proxyPort;
    s.SetTexts([&](AdapterState::Texts& t) {
        t.ipAddress = resolved;
        t.nipAddress = nip.value_or(resolved);
        // Reads t.url inside the same update, so it sees the URL stored above, or the kept one
        // when none was read.
        t.nurl = nurl.value_or(t.url);
        t.proxyIP = proxyIP;
    });
    settings::SetText("SetCFGPath", cfg);
}

// Returns 0 with an open context, 101 when no port is known, and otherwise the link's own result,
// of which only 100 brings up a box. It may be called again after UnInitialise or after a failed
// start.
int32_t TCPHandler::Initialise() {
    int32_t result = 100;
    State().ended = false;
    AttachDispatcher();
    Subscribe();
    ReadLinkSettings();
    // LinkCore before PriceStream is loaded, so that at exit PriceStream's receive threads are
    // joined while LinkCore, which their callbacks use, still lives.
    Link();
    pricestream::Bind();
    AdapterState& s = State();
    // A repeated start closes the previous context before it opens a new one. The handle is
    // cleared first and before the port is tested, so a return of 101 leaves none behind.
    if (void* old = s.appContext.exchange(nullptr)) {
        Link().ShutdownAppContext(old, 1);
    }
    if (s.convPort == 0) {
        platform::MessageBox(0, "Server Configuration Not Found", "Kvo", platform::MB_OK);
        return 101;
    }
    // The local texts keep the c_str pointers valid for the whole call.
    const auto t = s.texts();
    void* ctx = nullptr;
    result = Link().InitializeAppContext(t.ipAddress.c_str(), static_cast<short>(s.convPort),
                                         t.proxyIP.c_str(), static_cast<short>(s.proxyPort), true,
                                         &ctx, t.url.c_str(), ClientCallBackImpl, s.sslEnable);
    if (result == 0) {
        // Stored only on success; after a failure the handle stays null, and the send functions
        // take that as disconnected.
        s.appContext = ctx;
        if (t.proxyIP.empty()) {
            Log("Initialise-Persistent -->Reconnected successfully  From Server [" + t.ipAddress +
                "][" + std::to_string(s.convPort) + "]");
        } else {
            Log("Initialise-Persistent -->Reconnected successfully  From Proxy Server [" +
                t.proxyIP + "][" + std::to_string(s.proxyPort) + "]");
        }
    } else if (result == 100) {
        platform::MessageBox(0, "Unable to Connect Server", "Kvo", platform::MB_OK);
    }
    return result;
}

int32_t TCPHandler::UnInitialise() {
    // The work ends before the context is released: a recovery that is waiting between its
    // attempts must open nothing after this.
    EndWork();
    // The handle stays; the context behind it is gone.
    Link().ReleaseAppContext(State().appContext.load());
    return 0;
}

}  // namespace pelk::linkadapter

using namespace pelk::linkadapter;

// Passes on the result of Initialise unchanged: 0, 101 or the link's code.
PELK_EXPORT long InitialiseCPHandler() {
    return Handler().Initialise();
}

PELK_EXPORT long UnInitialiseCPHandler() {
    Handler().UnInitialise();
    return 0;
}

// Call this after InitialiseCPHandler has returned 0, since it uses the context opened there. It
// returns 0 whatever the call gives.
PELK_EXPORT long InitialiseNotify() {
    Link().CallNotification(State().appContext.load(), NotifyCallBackImpl);
    return 0;
}
