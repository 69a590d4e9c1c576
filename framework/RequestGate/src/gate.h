#pragma once
// RequestGate's handler and the module state its parts share: the request intake and the timed
// path, the reply watch, the error topics with the price-query timer, and the routing lists.
//
// Request threads, the reply thread and a timer worker all run here at once. The state below is
// changed only under the module mutex; frames are built in buffers of each call; publishing,
// message boxes and NOTIFY happen after the mutex is released, since they re-enter the gate or
// wait on the main window.

#include <array>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config_file.h"
#include "framing.h"
#include "pelk/common/business_handler.h"
#include "pelk/platform/timer.h"

namespace pelk::requestgate {

using CodeSet = std::set<std::string, std::less<>>;

struct GateState {
    std::string sessionContext;            // SessionContext
    int16_t indicatorThreshold = 0;        // IndicatorThreshold
    int32_t pendingCount = 0;              // PendingCount
    bool sendAllowed = false;              // SendAllowed
    bool priceQueryPending = false;        // PriceQueryPending
    bool timedRequestOutstanding = false;  // TimedRequestOutstanding
    bool notifyStopped = false;            // NotifyStopped
    std::string lastRequestCode;           // LastRequestCode
    std::array<char, 21> lastOrderTag{};   // LastOrderTag
    CodeSet nonPersistentCodes;
    CodeSet instrumentedCodes;
    CodeSet indicatorExemptCodes;
    bool instrumentationIniLoaded = false;
    std::vector<std::string> instrumentationList;  // InstrumentationList
    std::string instrumentType;                    // InstrumentType
    char instrumentationFlag = 0;                  // InstrumentationFlag
    int32_t priceQueryTimeoutMs = 0;               // PriceQueryTimeoutMs
    int32_t subscribeCount = 0;                    // SubscribeCount
    int64_t logonFramed = 0;                       // log-on requests framed since load
    platform::TimerId priceQueryTimer = 0;         // PriceQueryTimer
    uint64_t priceQueryTimerEpoch = 0;             // tells a stale timeout from the current one
};

// SettingStore's entry points; a missing one reads as empty or 0.
struct Store {
    std::string UniqueUserID() const;
    std::string ErrorCode(int32_t code) const;
    std::string CFGPath() const;
    std::string AppMsgTypeDetail(const std::string& code) const;
    void SetSessionContext(const std::string& context) const;
    std::string InstrType() const;
    int32_t IsInstrumentationEnable() const;
    int16_t IndicatorCount() const;
    int32_t ReconnAttempts() const;
    std::string OfficeID() const;
    char PriceQryFlag() const;
    char Querytype() const;

    const char* (*getUniqueUserID)() = nullptr;
    char* (*getErrorCode)(int32_t) = nullptr;
    const char* (*getCFGPath)() = nullptr;
    const char* (*getAppMsgTypeDetail)(const char*) = nullptr;
    int32_t (*setSessionContext)(const char*) = nullptr;
    const char* (*getInstrType)() = nullptr;
    int32_t (*getIsInstrumentationEnable)() = nullptr;
    int16_t (*getIndicatorCount)() = nullptr;
    int32_t (*getReconnAttempts)() = nullptr;
    const char* (*getOfficeID)() = nullptr;
    char (*getPriceQryFlag)() = nullptr;
    char (*getQuerytype)() = nullptr;
    void (*freeSettingText)(char*) = nullptr;
};

class RequestGateHandler final : public common::BusinessHandler {
public:
    RequestGateHandler() = default;
    static RequestGateHandler& GetInstance();

    int32_t Subscribe() override;
    int32_t UnSubscribe() override;
    int32_t Initialise() override;
    int32_t UnInitialise() override;

    // Request intake (PELKRETQ) and the timed path (PELKTMRETQ).
    void OnRequest(common::ConstBytes block);
    void OnTimedRequest(common::ConstBytes block);
    // The reply watch (RESMSG).
    void ProcessResponse(common::ConstBytes message);
    // The error topics.
    void OnErrorTopic(std::string_view topic, common::ConstBytes data);

    // Part of CreateBufferforNT's frame that needs the module: the session context and the user.
    FrameIdentity Identity();
    std::string SessionContextCopy();
    void SetInstrList(std::string_view code);

    // Logs with type 2 and severity 2 (errors with severity 3).
    void Log(std::string_view text) const;
    void LogError(std::string_view text) const;
    // ENBLREFSH with 0, and "EnableButton all".
    void EnableButtons() const;
    void NotifyClient(uintptr_t code) const;
    // Publishes on (topic, topic).
    int32_t Publish(std::string_view topic, const void* data, int32_t length) const;

private:
    // Intake helpers.
    enum class Road { Small, Large };
    void ProcessRequest(common::ConstBytes block, const std::string& code, Road road, bool counted);
    void RefuseUnframed(const std::string& code, FrameFailure failure, bool counted);
    void ReleaseCount(bool counted);

    // Reply watch helpers.
    void OnSysInfo();

    // Error topics and the price-query timer.
    void ReportLinkError(int32_t value);
    void EnablePriceQueryTimer();
    void DisablePriceQueryTimer();
    void OnPriceQueryTimeout(uint64_t epoch);

    // Routing lists; the caller holds the mutex.
    void LoadNonPersistentCodes();
    void LoadCodeList(std::string_view name);

    void BindStore();

    std::mutex mutex_;
    GateState state_;
    TConfigFile config_{""};
    Store store_;
    std::once_flag storeBound_;
};

}  // namespace pelk::requestgate
