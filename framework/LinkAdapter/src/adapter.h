#pragma once
// The adapter state shared by every part of LinkAdapter, its handler, and the bindings it uses:
// LinkCore (linked), SettingStore and PriceStream (bound by name).

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "pelk/common/business_handler.h"
#include "pelk/linkcore/link_core.h"

namespace pelk::linkadapter {

// Threads: the main program's, LinkCore's readers, PriceStream's receive thread, bus
// publishers and timers all read and write this state, so every value is atomic or guarded.
struct AdapterState {
    std::atomic<void*> appContext{nullptr};    // m_Appcontext
    std::atomic<void*> npAppContext{nullptr};  // m_NPAppcontext
    std::atomic<int32_t> convPort{0};          // m_ConvPort
    std::atomic<int32_t> nConvPort{0};         // m_NConvPort
    std::atomic<int32_t> proxyPort{0};         // m_ProxyPort
    std::atomic<int32_t> notifyInterval{0};    // m_NotifyInterval
    std::atomic<int32_t> bcastPort{0};         // m_BcastPort
    std::atomic<char> priceQryFlag{0};         // m_PriceQryFlag
    std::atomic<bool> sslEnable{false};
    std::atomic<bool> sysInfoSeen{false};
    std::atomic<bool> bcastJoined{false};
    std::atomic<bool> quitting{false};
    std::atomic<bool> onBackup{false};
    std::atomic<bool> npChannelUp{true};
    std::atomic<bool> ended{false};  // UnInitialise ran: no recovery starts, pauses end

    // The texts, behind one lock; read them as copies.
    struct Texts {
        std::string ipAddress;    // m_IPAddress
        std::string url;          // m_URL
        std::string nipAddress;   // m_NIPAddress
        std::string nurl;         // m_NURL
        std::string proxyIP;      // m_ProxyIP
        std::string bcastIP;      // m_BcastIP
        std::string bindBcastIP;  // m_BindBcastIP
    };
    Texts texts() const {
        const std::lock_guard lock(textMutex);
        return texts_;
    }
    template <typename Change>
    void SetTexts(Change change) {
        const std::lock_guard lock(textMutex);
        change(texts_);
    }

    // The mode, upper-cased, as the callers compare it.
    char Mode() const;

private:
    mutable std::mutex textMutex;
    Texts texts_;
};

AdapterState& State();
LinkCore& Link();

// SettingStore's entry points, bound by name once and kept (libraries are never unloaded). A
// missing library or entry point reads as 0 or empty, with one log line.
namespace settings {
std::string Text(const char* name);
int32_t Int(const char* name);
int16_t Short(const char* name);
uint8_t Byte(const char* name);
void SetText(const char* name, const std::string& value);
void SetInt(const char* name, int32_t value);
void SetQuerytype(char value);
}  // namespace settings

// PriceStream, bound by name at Initialise; each entry point may be absent.
namespace pricestream {
void Bind();
bool Present();
// 0 when connected; non-zero (and a failure) when PriceStream is absent.
int Initialize(const std::string& host, int32_t port, const std::string& url);
int Send(unsigned char* data, short length);
void Disconnect();
}  // namespace pricestream

class TCPHandler final : public pelk::common::BusinessHandler {
public:
    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    ~TCPHandler() override = default;
    int32_t Initialise() override;
    int32_t UnInitialise() override;
};

TCPHandler& Handler();

// Log lines of LinkAdapter: WriteLog type 2, severity 2.
void Log(const std::string& text);
// Whether the journal keeps the lines Log writes, so that a caller builds none it would drop.
bool Logging();
// Publishes on (topic, topic).
void Publish(std::string_view topic, const void* data, int32_t length);
void PublishByte(std::string_view topic);
void PublishInt(std::string_view topic, int32_t value);
// "APPLERR" with an AppErrorRec of the code and message code.
void PublishAppError(int32_t code, std::string_view messageCode);
// A line in the main program's message window (UIORDADDRSP, kind 4, prefix "    Pelk : ").
int32_t PostUserMessage(const std::string& text, int32_t kind = 4, int32_t prefixType = 1);

// Broadcast (3.105).
std::string LocalHostAddress(const std::string& current);
int32_t InitialiseBcast();
void JoinOnce();
int32_t LeaveBroadcast();
void LeaveAtQuit();
// The broadcast was lost without being left: told as -2000 on "MIDWARERR", then joined again
// (in price mode 'N') with attempts and pauses, or the dealer is sent to the Reconnect menu.
void BroadcastLost();
void RejoinBroadcast(int32_t attempts, int32_t pauseMs);

// Callbacks and errors (3.108).
int ClientCallBackImpl(void* ctx, unsigned char* data, short length);
int NotifyCallBackImpl(void* ctx, unsigned char* data, short length);
int BroadCastCallBackImpl(void* ctx, unsigned char* data, short length);
void ProcessError(int code);

// Reconnection (3.110).
void ProcessReconnection(int32_t flag);
void ProcessStreamConnect();
int32_t ReConnPersistAppContext(int32_t attempts, int32_t pauseMs, int32_t flag);
int32_t ReConnNonPersistAppContext(int32_t attempts, int32_t pauseMs, int32_t flag);
int32_t ReconnectPersistAppContext(int32_t attempts, int32_t pauseMs);
int32_t ReconnectNonPersistAppContext(int32_t attempts, int32_t pauseMs);
void StreamRecovery();
int32_t ReconnectCP();
// Opening and closing contexts with the adapter's settings.
int OpenPersistent(const std::string& host, int32_t port);
int OpenNonPersistent(const std::string& host, int32_t port);
void ShutdownPersistent();
void ShutdownNonPersistent();
int RegisterNotifications(void* context);

// One recovery at a time. A recovery asked for while another runs on another thread is queued
// and run by that thread when it has finished (the same thread may nest recoveries).
// Returns false when the work was queued instead of run.
bool RunRecovery(const char* name, std::function<void()> work);
// Like RunRecovery, but never queues: false at once when another thread is recovering.
bool TryRecovery(const char* name, const std::function<void()>& work);

// Pauses between attempts; a timer of the platform, so that tests can drive it with a fake
// clock. Ends at once when the adapter ends.
void Pause(int32_t ms);
// The adapter's end (UnInitialise, or LinkCore going at exit): recoveries are refused and running
// pauses end, so that no link thread stays busy; Initialise starts the work again.
void EndWork();

// The text without trailing blanks.
std::string Trimmed(std::string text);

}  // namespace pelk::linkadapter
