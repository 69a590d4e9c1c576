// RequestGate's handler, its subscriptions and exports, and the shared small operations.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "gate.h"
#include "pelk/common/app_header.h"
#include "pelk/common/client_notify.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"

namespace pelk::requestgate {
namespace {

using common::AsBytes;

RequestGateHandler& Gate() {
    return RequestGateHandler::GetInstance();
}

void ReportFault(const char* format, const std::exception& e) {
    char text[512];
    std::snprintf(text, sizeof text, format, e.what());
    Gate().Log(text);
}

constexpr char kRequestFault[] = " Process Request Error..[%s]";
constexpr char kTimedFault[] = "Request send to Dispatcher Error..[%s]";

// A topic callback that hands the delivered bytes to one of the handler's roads; nothing
// happens without data, and a fault is logged with the road's text.
template <void (RequestGateHandler::*Road)(common::ConstBytes), const char* Fault>
int32_t OnBlock(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    try {
        (Gate().*Road)(AsBytes(data, static_cast<size_t>(length)));
    } catch (const std::exception& e) {
        ReportFault(Fault, e);
    }
    return 0;
}

int32_t OnError(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    try {
        Gate().OnErrorTopic(platform::NarrowLowBytes(topic),
                            AsBytes(data, data == nullptr ? 0 : static_cast<size_t>(length)));
    } catch (const std::exception& e) {
        ReportFault(kRequestFault, e);
    }
    return 0;
}

constexpr const char* kErrorTopics[] = {"INITAPPERR",  "SUBAPPERR", "REQAPPERR", "INITTUXERR",
                                        "SUBTUXERR",   "REQTUXERR", "MIDWARERR", "APPLERR",
                                        "MFILEUPDATE", "AFFILEDWLD"};

template <typename Fn>
void Bind(uint32_t library, Fn*& entry, const char* name) {
    entry = platform::BindProc<Fn>(library, name);
}

std::string TextOf(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

}  // namespace

RequestGateHandler& RequestGateHandler::GetInstance() {
    return common::HandlerInstance<RequestGateHandler>();
}

int32_t RequestGateHandler::Subscribe() {
    const int32_t result =
        SubscribeTopic("PELKRETQ", OnBlock<&RequestGateHandler::OnRequest, kRequestFault>);
    SubscribeTopic("PELKTMRETQ", OnBlock<&RequestGateHandler::OnTimedRequest, kTimedFault>);
    SubscribeTopic("RESMSG", OnBlock<&RequestGateHandler::ProcessResponse, kRequestFault>);
    for (const char* topic : kErrorTopics) {
        SubscribeTopic(topic, OnError);
    }
    return result;
}

int32_t RequestGateHandler::UnSubscribe() {
    for (const char* topic : {"PELKRETQ", "PELKTMRETQ", "RESMSG", "INITAPPERR", "SUBAPPERR",
                              "REQAPPERR", "INITTUXERR", "SUBTUXERR", "REQTUXERR", "MFILEUPDATE"}) {
        UnSubscribeTopic(topic);
    }
    return 0;
}

int32_t RequestGateHandler::Initialise() {
    // The settings store is bound before the first delivery can arrive.
    std::call_once(storeBound_, [this] { BindStore(); });
    AttachDispatcher();
    Subscribe();
    // Reached only through the bus; loaded so that it is present with the gate.
    platform::LoadLibrary("LinkAdapter.dll");
    const std::lock_guard lock(mutex_);
    LoadNonPersistentCodes();
    state_.sessionContext.clear();
    state_.timedRequestOutstanding = false;
    return 0;
}

int32_t RequestGateHandler::UnInitialise() {
    // Subscriptions, state and buffers stay until the process ends.
    return 0;
}

void RequestGateHandler::BindStore() {
    const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    if (store == 0) {
        return;
    }
    Store& s = store_;
    Bind(store, s.getUniqueUserID, "GetUniqueUserID");
    Bind(store, s.getErrorCode, "GetErrorCode");
    Bind(store, s.getCFGPath, "GetCFGPath");
    Bind(store, s.getAppMsgTypeDetail, "GetAppMsgTypeDetail");
    Bind(store, s.setSessionContext, "SetSessionContext");
    Bind(store, s.getInstrType, "GetInstrType");
    Bind(store, s.getIsInstrumentationEnable, "GetIsInstrumentationEnable");
    Bind(store, s.getIndicatorCount, "GetIndicatorCount");
    Bind(store, s.getReconnAttempts, "GetReconnAttempts");
    Bind(store, s.getOfficeID, "GetOfficeID");
    Bind(store, s.getPriceQryFlag, "GetPriceQryFlag");
    Bind(store, s.getQuerytype, "GetQuerytype");
    Bind(store, s.freeSettingText, "FreeSettingText");
}

void RequestGateHandler::Log(std::string_view text) const {
    WriteLog(2, common::kLogWarn, text);
}

void RequestGateHandler::LogError(std::string_view text) const {
    WriteLog(2, common::kLogErr, text);
}

int32_t RequestGateHandler::Publish(std::string_view topic, const void* data,
                                    int32_t length) const {
    return SendMsg(topic, topic, data, length);
}

void RequestGateHandler::EnableButtons() const {
    const int32_t zero = 0;
    Publish("ENBLREFSH", &zero, sizeof zero);
    Log("EnableButton all");
}

void RequestGateHandler::NotifyClient(uintptr_t code) const {
    common::NotifyClientWindow(code);
}

FrameIdentity RequestGateHandler::Identity() {
    FrameIdentity identity;
    identity.officeId = store_.OfficeID();
    identity.uniqueUserId = store_.UniqueUserID();
    const std::lock_guard lock(mutex_);
    identity.sessionContext = state_.sessionContext;
    return identity;
}

std::string RequestGateHandler::SessionContextCopy() {
    const std::lock_guard lock(mutex_);
    return state_.sessionContext;
}

// SettingStore through its entry points; a missing one reads as empty or 0.
std::string Store::UniqueUserID() const {
    return getUniqueUserID ? TextOf(getUniqueUserID()) : std::string();
}
std::string Store::ErrorCode(int32_t code) const {
    if (getErrorCode == nullptr) {
        return {};
    }
    char* text = getErrorCode(code);
    std::string copy = TextOf(text);
    if (text != nullptr && freeSettingText != nullptr) {
        freeSettingText(text);
    }
    return copy;
}
std::string Store::CFGPath() const {
    return getCFGPath ? TextOf(getCFGPath()) : std::string();
}
std::string Store::AppMsgTypeDetail(const std::string& code) const {
    return getAppMsgTypeDetail ? TextOf(getAppMsgTypeDetail(code.c_str())) : std::string();
}
void Store::SetSessionContext(const std::string& context) const {
    if (setSessionContext) {
        setSessionContext(context.c_str());
    }
}
std::string Store::InstrType() const {
    return getInstrType ? TextOf(getInstrType()) : std::string();
}
int32_t Store::IsInstrumentationEnable() const {
    return getIsInstrumentationEnable ? getIsInstrumentationEnable() : 0;
}
int16_t Store::IndicatorCount() const {
    return getIndicatorCount ? getIndicatorCount() : int16_t{0};
}
int32_t Store::ReconnAttempts() const {
    return getReconnAttempts ? getReconnAttempts() : 0;
}
std::string Store::OfficeID() const {
    return getOfficeID ? TextOf(getOfficeID()) : std::string();
}
char Store::PriceQryFlag() const {
    return getPriceQryFlag ? getPriceQryFlag() : '\0';
}
char Store::Querytype() const {
    return getQuerytype ? getQuerytype() : '\0';
}

}  // namespace pelk::requestgate

using pelk::requestgate::FrameFailure;
using pelk::requestgate::FramePath;
using pelk::requestgate::RequestGateHandler;

PELK_EXPORT int32_t InitialiseRequestGate() {
    RequestGateHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseRequestGate() {
    RequestGateHandler::GetInstance().UnInitialise();
    return 0;
}

// Frames an instrumentation block like the large path, but within 1024 bytes and with the
// registry's sender location. out must hold 82 + L - 20 bytes. Returns 1, or 0 (nothing
// written) for a block that cannot be framed.
PELK_EXPORT int32_t CreateBufferforNT(const char* block, char* out, int32_t* outLength) {
    RequestGateHandler& gate = RequestGateHandler::GetInstance();
    if (block == nullptr || out == nullptr || outLength == nullptr) {
        gate.LogError("CreateBufferforNT: missing argument");
        return 0;
    }
    uint32_t payload = 0;
    std::memcpy(&payload, block, sizeof payload);
    if (payload < pelk::requestgate::kReqHeaderBytes ||
        payload - pelk::requestgate::kReqHeaderBytes >
            pelk::requestgate::kFrameRoom - static_cast<size_t>(pelk::common::kAppHeaderBytes)) {
        gate.LogError("CreateBufferforNT: a block of " + std::to_string(payload) +
                      " bytes does not fit a frame of 1024 bytes; not framed");
        *outLength = 0;
        return 0;
    }
    uint8_t frame[pelk::requestgate::kFrameRoom];
    const auto result = pelk::requestgate::FrameRequest(
        pelk::common::AsBytes(block, payload + pelk::requestgate::kBlockLengthBytes),
        FramePath::Export, gate.Identity(), frame);
    if (!result.ok()) {
        *outLength = 0;
        return 0;
    }
    std::memcpy(out, frame, static_cast<size_t>(result.length));
    *outLength = result.length;
    return 1;
}

PELK_EXPORT int32_t SetInstrList(const char* code) {
    RequestGateHandler::GetInstance().SetInstrList(code == nullptr ? "" : code);
    return 0;
}

// A new 19-byte copy of the session context; the caller frees it.
PELK_EXPORT char* GetSessContext() {
    const std::string context = RequestGateHandler::GetInstance().SessionContextCopy();
    char* copy = static_cast<char*>(std::calloc(19, 1));
    if (copy != nullptr) {
        std::memcpy(copy, context.data(), std::min<size_t>(context.size(), 18));
    }
    return copy;
}
