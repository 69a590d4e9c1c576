// Reconnection: after RECONN, after a lost context, from the Reconnect menu and when the price
// stream is asked for. Each path tries the primary host, then the backup, resumes
// notifications and sets up the price path of the mode.
#include "adapter.h"
#include "pelk/platform/export.h"
#include "pelk/records/link.h"

namespace pelk::linkadapter {
namespace {

std::string HostPort(const std::string& host, int32_t port) {
    return "[" + host + "][" + std::to_string(port) + "]";
}

// Success lines name the proxy when one is set.
std::string Where(const std::string& host, int32_t port) {
    const auto t = State().texts();
    return t.proxyIP.empty() ? HostPort(host, port) : HostPort(t.proxyIP, State().proxyPort);
}

// Mode 'S' falls back to price queries.
void StreamFailedToQueries() {
    settings::SetQuerytype('N');
    char expected = 'S';
    State().priceQryFlag.compare_exchange_strong(expected, 'Y');
}

// Once the link has ended (UnInitialise) a recovery still under way opens nothing more: its
// pauses end at once, and another attempt would bring the ended link back up.
bool LinkEnded() {
    return State().ended.load();
}

void WriteBackDownloadAddress(const std::string& host, int32_t port) {
    settings::SetText("SetDownLoadIPAddress", host);
    settings::SetInt("SetDownLoadIPPort", port);
}

}  // namespace

int OpenPersistent(const std::string& host, int32_t port) {
    AdapterState& s = State();
    const auto t = s.texts();
    void* ctx = nullptr;
    const int rc = Link().InitializeAppContext(
        host.c_str(), static_cast<short>(port), t.proxyIP.c_str(), static_cast<short>(s.proxyPort),
        true, &ctx, t.nurl.c_str(), ClientCallBackImpl, s.sslEnable);
    if (void* old = s.appContext.exchange(rc == 0 ? ctx : nullptr)) {
        Link().ShutdownAppContext(old, 1);
    }
    return rc;
}

int OpenNonPersistent(const std::string& host, int32_t port) {
    AdapterState& s = State();
    const auto t = s.texts();
    void* ctx = nullptr;
    const int rc = Link().InitializeNPAppContext(
        host.c_str(), static_cast<short>(port), t.proxyIP.c_str(), static_cast<short>(s.proxyPort),
        true, &ctx, t.url.c_str(), ClientCallBackImpl, s.sslEnable, 0);
    if (void* old = s.npAppContext.exchange(rc == 0 ? ctx : nullptr)) {
        Link().ShutdownAppContext(old, 1);
    }
    return rc;
}

void ShutdownPersistent() {
    if (void* ctx = State().appContext.exchange(nullptr)) {
        Link().ShutdownAppContext(ctx, 1);
    }
}

void ShutdownNonPersistent() {
    if (void* ctx = State().npAppContext.exchange(nullptr)) {
        Link().ShutdownAppContext(ctx, 1);
    }
}

int RegisterNotifications(void* context) {
    return Link().CallNotification(context, NotifyCallBackImpl);
}

int32_t ReConnPersistAppContext(int32_t attempts, int32_t pauseMs, int32_t flag) {
    AdapterState& s = State();
    ShutdownPersistent();
    Log("ReConnPersistAppContext Shut down");
    const std::string a = settings::Text("GetPrimaryIPAddress");
    const int32_t p = settings::Int("GetPrimaryIPPort");
    if (s.appContext.load() != nullptr || p == 0) {
        return 1;
    }
    for (int32_t i = 1; i <= attempts && !LinkEnded(); ++i) {
        const int rc = OpenPersistent(a, p);
        s.SetTexts([&](AdapterState::Texts& t) {
            t.ipAddress = a;
            t.nipAddress = a;
        });
        s.convPort = p;
        s.nConvPort = p;
        if (rc == 0) {
            int32_t result = 0;
            if (s.Mode() == 'N') {
                JoinOnce();
            } else {
                result = LeaveBroadcast();
            }
            if (flag != 0) {
                PostUserMessage(
                    "Reconnected Successfully - Please check your last transaction status");
            }
            RegisterNotifications(s.appContext.load());
            Log("Primary Host-Persistent -->Reconnected successfully  From Server  " + Where(a, p));
            return result;
        }
        Log("Primary Host-Persistent -->Reconnected error");
        Pause(pauseMs);
        if (flag == 0) {
            break;
        }
    }
    if (LinkEnded()) {
        return 1;
    }
    const std::string b = settings::Text("GetBackUpIPAddress");
    const int32_t q = settings::Int("GetBackUpIPPort");
    WriteBackDownloadAddress(b, q);
    for (int32_t j = 1; j <= attempts; ++j) {
        if (OpenPersistent(b, q) == 0) {
            s.onBackup = true;
            Log("Backup host -->Reconnected successfully From Server " + Where(b, q));
            Log("Reconnected Sucessfully--Persistant");
            const int result = RegisterNotifications(s.appContext.load());
            JoinOnce();
            return result;
        }
        Log("BackUp Host-Persistent -->Reconnected error");
        PostUserMessage("Please Reconnect using Menu File -->Reconnect");
    }
    return 1;
}

int32_t ReConnNonPersistAppContext(int32_t attempts, int32_t pauseMs, int32_t flag) {
    AdapterState& s = State();
    ShutdownNonPersistent();
    Log("ReConnNonPersistAppContext Shut down");
    const std::string q = settings::Text("GetPriceQryIPAddress");
    const int32_t r = settings::Int("GetPriceQryIPPort");
    const std::string a = settings::Text("GetPrimaryIPAddress");
    const int32_t p = settings::Int("GetPrimaryIPPort");
    const std::string streamHost = settings::Text("getStramQryIP");
    const int32_t streamPort = settings::Int("getStramQryPort");
    const bool skipPrimary = q == a && r == p && s.onBackup;
    if (s.npAppContext.load() != nullptr || r == 0) {
        return 1;
    }
    for (int32_t i = 1; !skipPrimary && i <= attempts && !LinkEnded(); ++i) {
        if (s.Mode() == 'S') {
            if (pricestream::Initialize(Trimmed(streamHost), streamPort, s.texts().url) == 0) {
                settings::SetQuerytype('Y');
                Log("After reconnect PriceStream --2");
                if (flag != 0) {
                    PublishByte("STRMDIS");
                    Log("After reconnect PriceStream and send request to rez");
                }
                return 0;
            }
        }
        StreamFailedToQueries();
        const char mode = s.Mode();
        const auto t = s.texts();
        const std::string host = mode == 'Y' ? q : t.ipAddress;
        const int32_t port = mode == 'Y' ? r : s.convPort.load();
        if (OpenNonPersistent(host, port) == 0) {
            if (mode != 'Y' && mode != 'S') {
                JoinOnce();
            }
            if (mode == 'Y') {
                s.SetTexts([&](AdapterState::Texts& texts) { texts.nipAddress = q; });
                s.nConvPort = r;
            }
            if (flag != 0) {
                PostUserMessage("Reconnected Successfully");
            }
            Log("NPAppContext -->Reconnected successfully  From Server " + Where(host, port));
            return 0;
        }
        Pause(pauseMs);
        if (flag == 0) {
            break;
        }
    }
    const std::string b = settings::Text("GetBackUpIPAddress");
    const int32_t bq = settings::Int("GetBackUpIPPort");
    if (LinkEnded()) {
        return 1;
    }
    if (OpenNonPersistent(b, bq) == 0) {
        if (flag != 0) {
            PostUserMessage("Reconnected Successfully --->");
        }
        Log("Backup host -->Reconnected successfully From Server " + Where(b, bq));
        Log("Reconnected Sucessfully--NonPersistant");
        JoinOnce();
        return 0;
    }
    s.npAppContext = nullptr;
    PostUserMessage("Please Reconnect using Menu File -->Reconnect");
    Log("Back UP Non-Persistent -->Reconnected error");
    return 1;
}

int32_t ReconnectPersistAppContext(int32_t attempts, int32_t pauseMs) {
    AdapterState& s = State();
    Log("INSIDE ReconnectPersistAppContext");
    if (s.appContext.load() == nullptr && s.convPort != 0) {
        const std::string host = s.texts().ipAddress;
        const int32_t port = s.convPort;
        for (int32_t i = 1; i <= attempts; ++i) {
            if (LinkEnded()) {
                return 1;
            }
            if (OpenPersistent(host, port) == 0) {
                RegisterNotifications(s.appContext.load());
                PublishAppError(202, "NOTIFREQ");
                PostUserMessage(
                    "Reconnected Successfully - Please check your last transaction status");
                Log("Persistent -->Reconnected successfully  From Server " + Where(host, port));
                const char mode = s.Mode();
                if (mode == 'N') {
                    JoinOnce();
                } else {
                    LeaveBroadcast();
                }
                if (settings::Byte("GetLoginStatus") != 0 && mode != 'S') {
                    PublishInt("APPRECS", 0);
                }
                return 0;
            }
            if (i < attempts) {
                PostUserMessage("Reconnection Failed");
            }
            Pause(pauseMs);
        }
        const std::string b = settings::Text("GetBackUpIPAddress");
        const int32_t q = settings::Int("GetBackUpIPPort");
        if (LinkEnded()) {
            return 1;
        }
        if (OpenPersistent(b, q) == 0) {
            PostUserMessage(
                "Reconnected Successfully -->> Please check your last transaction status");
            s.bcastJoined = false;
            const int registered = RegisterNotifications(s.appContext.load());
            Log("Back UP Persistent Count -->Reconnected successfully  From Server " + Where(b, q));
            if (s.Mode() == 'N') {
                JoinOnce();
            }
            PublishAppError(202, "NOTIFREQ");
            if (registered != 0) {
                PostUserMessage("Please Reconnect using Menu File -->Reconnect");
            }
        } else {
            PostUserMessage("Please Reconnect using Menu File -->Reconnect");
        }
    }
    PublishInt("APPRECS", 0);
    return 0;
}

int32_t ReconnectNonPersistAppContext(int32_t attempts, int32_t pauseMs) {
    AdapterState& s = State();
    if (s.npAppContext.load() == nullptr && s.nConvPort != 0) {
        const std::string host = s.texts().nipAddress;
        const int32_t port = s.nConvPort;
        for (int32_t i = 1; i <= attempts; ++i) {
            if (LinkEnded()) {
                return 1;
            }
            if (OpenNonPersistent(host, port) == 0) {
                PublishAppError(202, "PRICQRYQ");
                PostUserMessage("Reconnected Successfully");
                Log("NPersistent Count -->Reconnected successfully  From Server " +
                    Where(host, port));
                if (s.Mode() != 'Y') {
                    JoinOnce();
                } else {
                    LeaveBroadcast();
                }
                if (settings::Byte("GetLoginStatus") != 0) {
                    PublishInt("APPRECS", 0);
                }
                return 0;
            }
            if (i < attempts) {
                PostUserMessage("Reconnection Failed");
            }
            Pause(pauseMs);
        }
        const std::string b = settings::Text("GetBackUpIPAddress");
        const int32_t q = settings::Int("GetBackUpIPPort");
        if (LinkEnded()) {
            return 1;
        }
        if (OpenNonPersistent(b, q) == 0) {
            PostUserMessage("Reconnected Successfully");
            PublishAppError(202, "PRICQRYQ");
            Log("Back Up NPersistent Count -->Reconnected successfully  From Server " +
                Where(b, q));
            if (s.Mode() != 'Y') {
                InitialiseBcast();
            }
        } else {
            PostUserMessage("Please Reconnect using Menu File -->Reconnect");
        }
    }
    PublishInt("APPRECS", 0);
    return 0;
}

void StreamRecovery() {
    AdapterState& s = State();
    const std::string raw = settings::Text("getStramQryIP");
    const int32_t port = settings::Int("getStramQryPort");
    Log("Stream Inside -2000");
    Log(std::string("Inside -2000 [") + s.priceQryFlag.load() + "],[" + raw + "],[" +
        std::to_string(port) + "]");
    const std::string host = Trimmed(raw);
    bool connected = false;
    for (int attempt = 1; attempt <= 10 && !connected && !LinkEnded(); ++attempt) {
        connected = pricestream::Initialize(host, port, s.texts().url) == 0;
        if (!connected && attempt < 10) {
            Pause(500);
        }
    }
    if (connected) {
        settings::SetQuerytype('Y');
        Log("After reconnect PriceStream --1");
        Pause(200);
        PublishByte("STRMDIS");
        Log("After reconnect PriceStream and send request to rez");
        return;
    }
    if (LinkEnded()) {
        return;
    }
    StreamFailedToQueries();
    ReconnectNonPersistAppContext(7, 5000);
    Log("Inside Stream Reconnect");
}

void ProcessReconnection(int32_t flag) {
    RunRecovery("RECONN", [flag] {
        AdapterState& s = State();
        const int16_t status = settings::Short("GetConnStatus");
        const int32_t attempts = settings::Int("GetReconnAttempts");
        const int32_t pause = settings::Int("GetReconnAttemptsInterval");
        s.priceQryFlag = static_cast<char>(settings::Byte("GetPriceQryFlag"));
        s.notifyInterval = settings::Int("GetNotifyInterval");
        Log("Process Reconnection :lConnStatus --> " + std::to_string(status));
        Log("Process Reconnection :lflag --> " + std::to_string(flag));
        int32_t p = 0;
        int32_t q = 0;
        const char mode = s.Mode();
        if (status == 1 && flag == 0) {
            ShutdownPersistent();
            ShutdownNonPersistent();
            p = ReConnPersistAppContext(attempts, pause, 0);
            if (mode != 'S') {
                Log("pricequry socket closed");
                q = ReConnNonPersistAppContext(attempts, pause, 0);
            }
        } else if (status == 0 && flag == 0) {
            Log("before Pricequery Socket LConnStatus,lFlag zero");
            if (mode != 'S') {
                q = ReConnNonPersistAppContext(attempts, pause, 0);
            }
        }
        if (flag == 0) {
            if (p == 0 && q == 0) {
                if (mode != 'Y' && mode != 'S') {
                    JoinOnce();
                } else {
                    LeaveBroadcast();
                }
                PublishByte("RECONNSUC");
            } else {
                PublishByte("APPRECS");
            }
        } else if (flag == 1) {
            ShutdownPersistent();
            p = ReConnPersistAppContext(attempts, pause, 1);
            const int registered = RegisterNotifications(s.appContext.load());
            Log("within Persistent  Response -- > " + std::to_string(registered));
            PublishAppError(202, "NOTIFREQ");
        } else if (flag == 2) {
            ShutdownNonPersistent();
            p = ReConnNonPersistAppContext(attempts, pause, 2);
            RegisterNotifications(s.npAppContext.load());
            if (p == 0) {
                PublishAppError(202, "PRICQRYQ");
            }
        }
    });
}

void ProcessStreamConnect() {
    RunRecovery("STRMCONN", [] {
        AdapterState& s = State();
        s.priceQryFlag = static_cast<char>(settings::Byte("GetPriceQryFlag"));
        const std::string host = Trimmed(settings::Text("getStramQryIP"));
        const int32_t port = settings::Int("getStramQryPort");
        const std::string q = settings::Text("GetPriceQryIPAddress");
        const int32_t r = settings::Int("GetPriceQryIPPort");
        Log("<<<- in processStreamConnect ->>>");
        if (pricestream::Initialize(host, port, s.texts().url) == 0) {
            Log("<<<- in processStreamConnect sucess ->>>");
            settings::SetQuerytype('Y');
        } else {
            Log("<<<- in processStreamConnect faild and moved to pricequery ->>>");
            StreamFailedToQueries();
            if (s.Mode() == 'Y') {
                OpenNonPersistent(q, r);
            }
        }
        PublishByte("STRMDIS");
    });
}

int32_t ReconnectCP() {
    AdapterState& s = State();
    ShutdownPersistent();
    ShutdownNonPersistent();
    s.bcastJoined = false;
    const std::string b = settings::Text("GetBackUpIPAddress");
    const int32_t q = settings::Int("GetBackUpIPPort");
    WriteBackDownloadAddress(b, q);
    const auto t = s.texts();
    if (s.convPort != 0) {
        Log(s.sslEnable ? "SSFlag is enabled -- true" : "SSFlag is enabled -- false");
        if (OpenPersistent(t.ipAddress, s.convPort) == 0) {
            Log("ReconnectCPHandler-Persistent -->Reconnected successfully  From Server " +
                Where(t.ipAddress, s.convPort));
            RegisterNotifications(s.appContext.load());
            s.priceQryFlag = static_cast<char>(settings::Byte("GetPriceQryFlag"));
            if (s.Mode() != 'Y' && s.Mode() != 'S') {
                JoinOnce();
            }
            PublishAppError(202, "NOTIFREQ");
        } else {
            if (s.appContext.load() != nullptr) {
                Log("ReconnectCPHandler Primary Shut down");
                ShutdownPersistent();
            }
            if (OpenPersistent(b, q) != 0) {
                Log("m_Appcontext is NULL Connection Failed");
                return 1;
            }
            Log("ReconnectCPHandler Backup host -->Reconnected successfully From Server " +
                Where(b, q));
            Log("ReconnectCPHandler Reconnected Sucessfully--Persistant");
            RegisterNotifications(s.appContext.load());
            if (s.Mode() == 'N') {
                JoinOnce();
            } else {
                LeaveBroadcast();
            }
            PublishAppError(202, "NOTIFREQ");
        }
    }
    if (s.Mode() == 'S') {
        const std::string host = settings::Text("getStramQryIP");
        const int32_t port = settings::Int("getStramQryPort");
        if (pricestream::Initialize(host, port, t.url) == 0) {
            Log("PriceStream reconnected " + HostPort(host, port));
            settings::SetQuerytype('Y');
            PublishAppError(202, "PRICQRYQ");
            return 0;
        }
    }
    if (s.nConvPort != 0) {
        if (OpenNonPersistent(t.nipAddress, s.nConvPort) == 0) {
            StreamFailedToQueries();
            Log("ReconnectCPHandler -NPersistent -->Reconnected successfully  From Server " +
                Where(t.nipAddress, s.nConvPort));
            Log("ReconnectCPHandler Reconnected Sucessfully--Non Persistant");
            PublishAppError(202, "PRICQRYQ");
            return 0;
        }
        if (s.npAppContext.load() != nullptr) {
            Log("ReconnectCPHandler NP Primary Shut down");
            ShutdownNonPersistent();
        }
        const std::string b2 = settings::Text("GetBackUpIPAddress");
        const int32_t q2 = settings::Int("GetBackUpIPPort");
        WriteBackDownloadAddress(b2, q2);
        if (OpenNonPersistent(b2, q2) == 0) {
            Log("ReconnectCPHandler -NPersistent BackUP -->Reconnected successfully  From Server " +
                Where(b2, q2));
            PublishAppError(202, "PRICQRYQ");
            return 0;
        }
    }
    Log("ReconnectCPHandler -->connection succeeded");
    return 0;
}

}  // namespace pelk::linkadapter

using namespace pelk::linkadapter;

namespace {

// The exports run as recoveries of their own: never while another thread recovers.
long AsRecovery(const char* name, const std::function<long()>& work, long busy) {
    long result = busy;
    TryRecovery(name, [&] { result = work(); });
    return result;
}

}  // namespace

// While the link reconnects on its own the menu's Reconnect does not run, and says so: that is
// no failure of the link.
PELK_EXPORT long ReconnectCPHandler() {
    return AsRecovery("ReconnectCPHandler", ReconnectCP, pelk::records::kReconnectBusy);
}

PELK_EXPORT long ReConnPersistAppContext(int attempts, int pauseMs, int flag) {
    return AsRecovery(
        "ReConnPersistAppContext",
        [=] { return long{pelk::linkadapter::ReConnPersistAppContext(attempts, pauseMs, flag)}; },
        1);
}

PELK_EXPORT long ReConnNonPersistAppContext(int attempts, int pauseMs, char, int flag) {
    return AsRecovery(
        "ReConnNonPersistAppContext",
        [=] {
            return long{pelk::linkadapter::ReConnNonPersistAppContext(attempts, pauseMs, flag)};
        },
        1);
}

PELK_EXPORT long ReconnectPersistAppContext(int attempts, int pauseMs) {
    return AsRecovery(
        "ReconnectPersistAppContext",
        [=] { return long{pelk::linkadapter::ReconnectPersistAppContext(attempts, pauseMs)}; }, 0);
}

PELK_EXPORT long ReconnectNonPersistAppContext(int attempts, int pauseMs) {
    return AsRecovery(
        "ReconnectNonPersistAppContext",
        [=] { return long{pelk::linkadapter::ReconnectNonPersistAppContext(attempts, pauseMs)}; },
        0);
}
