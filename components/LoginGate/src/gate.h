#pragma once
// LoginGate's handler and the state its parts share: the log-on, password-change and log-off
// requests; the log-on response and its session values; the start-of-day chain (system
// parameters, instrument list, system information with the master-file download, margin
// groups); the log-off and connection notices; the user-name query.
//
// Requests come on the main program's thread, replies on the link's threads. Every request and
// reply builds its own message objects; what later steps read of the last log-on response, the
// segment switches and the pending user code are kept under one short mutex, which is never held
// while publishing, downloading or sending NOTIFY.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fund_files.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/logon_messages.h"
#include "pelk/platform/library.h"
#include "pelk/records/logon.h"
#include "rights.h"

namespace pelk::logingate {

// Result codes of the log-on that the component itself gives.
inline constexpr int32_t kInvalidResponse = 97;  // a reply that does not unpack
inline constexpr int32_t kUserNotLoggedIn = 1;   // m_LogUserStatus "Not Logged In"
inline constexpr int32_t kInvestorFileEmpty = 98;
inline constexpr int32_t kUserNameEmpty = 99;
inline constexpr int32_t kMasterFileNotFound = 100;
inline constexpr int32_t kMasterFileNameEmpty = 101;
inline constexpr int32_t kNoProduct = 124;
inline constexpr int32_t kLocalMasterFiles = 8000;
inline constexpr int32_t kForcedLogoff = 1002;

// SettingStore, bound by name at the moment of each call. A call made before the store was
// loaded, or to an entry point it lacks, is skipped.
class SettingStore {
public:
    // Loads "SettingStore.dll" and keeps its id (0 when it did not load).
    void Load() { module_ = platform::LoadLibrary("SettingStore.dll"); }
    bool loaded() const { return module_ != 0; }

    template <typename Fn, typename... Args>
    bool Call(const char* name, Args... args) const {
        Fn* entry = Entry<Fn>(name);
        if (entry == nullptr) {
            return false;
        }
        entry(args...);
        return true;
    }
    template <typename R>
    R Get(const char* name, R fallback) const {
        auto* entry = Entry<R()>(name);
        return entry != nullptr ? entry() : fallback;
    }
    bool SetText(const char* name, std::string_view text) const {
        return Call<int32_t(const char*)>(name, std::string(text).c_str());
    }
    bool SetInt(const char* name, int32_t value) const {
        return Call<int32_t(int32_t)>(name, value);
    }

private:
    template <typename Fn>
    Fn* Entry(const char* name) const {
        const uint32_t module = module_;
        return module != 0 ? platform::BindProc<Fn>(module, name) : nullptr;
    }

    std::atomic<uint32_t> module_{0};
};

// Unpacks a reply body from its start; false when it is short or malformed.
template <typename M>
bool UnpackBody(common::ConstBytes body, M& message) {
    int offset = 0;
    return message.Unpack(body, &offset) >= 0;
}

// How the six strings of a log-on result are filled.
enum class ResultStrings {
    Blanks,   // blanks as wide as the main program's buffers
    Values,   // the maps, the terminal id and the participant of the response
    Success,  // "FF" three times, then the terminal id and the participant
    Space,    // " " each (log-off results)
    Empty,    // "" each
    Null,     // no strings (password-change result)
};

// Which integers of the response a result carries besides its code.
enum class ResultNumbers {
    None,            // all 0
    Status,          // the user status
    StatusAttempts,  // status and attempts
    All,             // status, expiry, last log-on date and time, attempts
    AllButTime,      // as All, time 0
};

class LoginGateHandler final : public common::BusinessHandler {
public:
    static LoginGateHandler& GetInstance();

    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override;

    // Topic callbacks, after the topic was narrowed; data may be null.
    int32_t OnGuiRequest(std::string_view topic, const void* data, size_t length);
    int32_t OnServerReply(std::string_view topic, const void* data, size_t length);
    int32_t OnSystemInfoReply(std::string_view topic, const void* data, size_t length);
    int32_t OnSystemParamReply(std::string_view topic, const void* data, size_t length);
    int32_t OnFilesUpdated(std::string_view topic, const void* data, size_t length);
    int32_t OnApplicationError(std::string_view topic, const void* data, size_t length);
    int32_t OnMenuSystemInfo(std::string_view topic, const void* data, size_t length);
    int32_t OnConnectionLost(std::string_view topic, const void* data, size_t length);
    int32_t OnReconnected(std::string_view topic, const void* data, size_t length);
    int32_t OnInstrumentList(std::string_view topic, const void* data, size_t length);
    int32_t OnMarginGroupReply(std::string_view topic, const void* data, size_t length);
    int32_t OnUserNameQuery(std::string_view topic, const void* data, size_t length);
    int32_t OnUserNameReply(std::string_view topic, const void* data, size_t length);

    void Log(std::string_view text) const { WriteLog(2, 2, text); }
    void LogError(std::string_view text) const { WriteLog(2, common::kLogErr, text); }
    template <typename... Args>
    void Logf(const char* format, Args... args) const {
        char text[1024];
        std::snprintf(text, sizeof text, format, args...);
        Log(text);
    }

private:
    // A reply record of the link: the response code and the body after it.
    struct Reply {
        int32_t responseCode = 0;
        common::ConstBytes body;
    };
    // False (with an ERR line) for a record shorter than its response code.
    bool ReadReply(std::string_view topic, const void* data, size_t length, Reply& reply) const;

    // Requests (requests.cpp).
    int32_t SendRequest(std::string_view code, std::string_view clientId,
                        const common::TBaseMessage* body, common::TLogonRequest* wipe = nullptr);
    // A request of the user on behalf of the last log-on's user, from the log-on's address.
    common::TLogonRequest UserRequest(int32_t requestType, std::string_view userName) const;
    int32_t SendLogonRequest(const records::LogonRequestRec& record);
    int32_t SendChangePasswordRequest(const records::ChangePasswordRec& record);
    int32_t SendLogoffRequest();
    int32_t SendHeaderOnlyRequest(std::string_view code);
    // A request of the chain whose answer is then awaited; the wait ends at once when nobody
    // took the request.
    int32_t SendAwaited(std::string_view code, std::atomic<bool>& awaiting);
    // True, once, when the reply is awaited; otherwise one journal line and false.
    static bool TakeAwaited(std::string_view topic, std::atomic<bool>& awaiting);
    int32_t SendSystemParamRequest();
    int32_t SendOrderDownloadRequest();
    int32_t SendUserNameRequest(const records::NameQueryRec& record);

    // Replies and notices (replies.cpp).
    int32_t HandleLogonResponse(common::ConstBytes body);
    int32_t HandleChangePasswordResponse(common::ConstBytes body);
    int32_t HandleUserStatus(common::ConstBytes body);
    int32_t HandleLogoffResponse(common::ConstBytes body, int32_t responseCode,
                                 std::string_view reason);
    int32_t ReportApplicationError();
    int32_t ReportConnectionLost();
    int32_t DeliverUserName(const Reply& reply);
    int32_t DeliverMarginGroups(common::ConstBytes body);
    void ApplyProductMap(uint16_t productMap);
    void ApplyRoleFile(const std::string& localFile);

    // The start-of-day chain (system_info.cpp).
    int32_t ApplyServerParameters(common::ConstBytes body);
    int32_t RequestSystemInfo();
    int32_t ApplyInstrumentList(common::ConstBytes body);
    int32_t HandleSystemInfo(common::ConstBytes body);
    int32_t UseLocalMasterFiles(common::ConstBytes body);
    bool DeliverSystemInfo(common::ConstBytes body);
    // GetFileDownload of ScripFiles for one file, fresh when asked from the menu; 100 when
    // ScripFiles is not bound.
    int32_t Download(const std::string& remote, const std::string& local, bool fresh);
    // The fund files one system information names.
    struct FundFileNames {
        std::string mf, pmf, nav, mfexh;
        bool Complete() const {
            return !mf.empty() && !pmf.empty() && !nav.empty() && !mfexh.empty();
        }
    };
    // False when the scheme file switched mutual funds off.
    bool ReadFundFiles(const std::string& folder, const FundFileNames& names);
    void WriteFundCatalog(const std::string& folder);
    void SwitchOff(std::initializer_list<bool SegmentSwitches::*> segments,
                   std::initializer_list<const char*> setters);
    // The segment of a product whose master file is missing, switched off, the user told.
    void SwitchOffProduct(int32_t product);

    // One system information being handled: where its files come from and go to, and what its
    // entries found.
    struct SystemInfoRun {
        std::string remoteFolder;
        std::string localFolder;
        std::string day;  // MMDD
        int32_t date = 0;
        int32_t maxOrderQty = 0;
        std::string eightByteValue;
        bool menu = false;
        FundFileNames funds;
        bool emptyName = false;
        bool safeFolder = true;           // the remote folder may go into an address
        std::vector<std::string> failed;  // the files that did not come, in the order asked
    };
    // Fetches a file of the server's folder into the data folder under its last component; a
    // name that is not a safe relative one is refused as a failed download.
    int32_t Fetch(SystemInfoRun& run, std::string_view name, bool fresh = false);
    // A file of the user's own (investor, settlor), fetched afresh. True when the user has it:
    // fetched now, or else his own last good copy. Another user's copy that the data folder
    // still holds under the same name is never taken for his.
    bool FetchOwn(SystemInfoRun& run, std::string_view name);
    void HandleSystemInfoEntry(SystemInfoRun& run, const common::TSysInfoRspEntries& entry);

    // Results and notices to the main program (replies.cpp).
    int32_t PublishResult(std::string_view topic, int32_t code, const common::TLogonResponse& from,
                          ResultNumbers numbers, ResultStrings strings) const;
    // The end of a log-on that failed: the log-on window's record, and the session no longer
    // logging on.
    int32_t PublishLogonFailure(int32_t code, const common::TLogonResponse& from,
                                ResultNumbers numbers,
                                ResultStrings strings = ResultStrings::Blanks);
    // The log-on is refused after the server opened its session: the session is ended first.
    void EndRefusedSession();
    // A step of the log-on chain refused: the log-on window gets the code, the user not
    // logged in.
    int32_t PublishChainRefusal(int32_t code);
    // A reply that did not unpack: the log-on or password window gets code 97 (for the other
    // replies only while a log-on is under way, since nobody else waits for them).
    void ReportInvalidReply(std::string_view topic);
    int32_t SendUserMessage(std::string_view text, int32_t kind = 4) const;
    int32_t PublishInt(std::string_view topic, int32_t value) const;
    // "UIMNUSYSEND": the end of a masters download from the menu, with the files that failed.
    void PublishMenuDownloadEnd(const std::vector<std::string>& failed) const;

    // Shared state.
    common::TLogonResponse LastResponse() const;
    SegmentSwitches Switches() const;
    bool LoggingOn() const { return store_.Get<uint8_t>("GetLoginStatus", 0) != 0; }
    void SetLoginStatus(int32_t value) const { store_.SetInt("SetLoginStatus", value); }

    mutable std::mutex mutex_;
    common::TLogonResponse lastResponse_;  // the last log-on or password-change response
    uint16_t roleMap_ = 0;                 // its role map, first byte high
    SegmentSwitches switches_;
    // The code of the user-name query that waits for its answer; none once answered.
    std::optional<std::string> pendingUserCode_;
    std::string localAddress_;  // the address the last log-on request carried

    // The chain's answers a request of ours waits for: the system parameters, the instrument
    // list and the system information change the session's addresses, limits and files, so an
    // answer nobody asked for is dropped.
    std::atomic<bool> awaitingSystemParams_{false};
    std::atomic<bool> awaitingInstrumentList_{false};
    std::atomic<bool> awaitingSystemInfo_{false};

    std::atomic<bool> menuDownloadFlag_{false};
    std::atomic<char> instrumentationFlag_{0};
    std::atomic<bool> chainRunning_{false};
    // The server opened a session for the log-on under way, which has not completed: refused
    // from here on, the log-on ends that session first.
    std::atomic<bool> chainSession_{false};
    // The log-off of such a session is on its way: its answer is no log-off of the user's.
    std::atomic<bool> endingRefusedSession_{false};
    std::atomic<bool> fundFilesRead_{false};
    SettingStore store_;
    std::atomic<uint32_t> requestGate_{0};

    std::mutex fundMutex_;
    FundCatalog fundCatalog_{[this](std::string_view text) { Log(text); }};
};

}  // namespace pelk::logingate
