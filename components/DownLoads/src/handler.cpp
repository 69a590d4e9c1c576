// The component's frame: the handler, the exports, the bindings, the topic table, and the
// common roads of every request and every message-window text.
#include <array>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "downloads.h"
#include "pelk/common/client_notify.h"
#include "pelk/common/req_header.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/records/link.h"

namespace downloads {
namespace {

// Built on first use and kept until the process ends. The non-const reference stays inside this
// file for Initialise to bind; other files get the const one from Scrip().
pelk::common::ScripLookups& ScripEntries() {
    static pelk::common::ScripLookups lookups;
    return lookups;
}
pelk::common::SettingLookups& SettingEntries() {
    static pelk::common::SettingLookups lookups;
    return lookups;
}

// The last user id read from the settings store. The mutex guards id because replies and readers
// may run on different threads, so id is touched only with it held.
struct UserId {
    std::mutex mutex;
    std::string id;
};
UserId& KeptUser() {
    static UserId kept;
    return kept;
}

struct Topic {
    const char* code;
    pelk::records::TopicCallback callback;
};

// The size must match the rows: a fifteenth row would not compile, but a missing one would leave
// an entry with a null code and callback for Subscribe to pass on.
constexpr std::array<Topic, 14> kTopics{{
    {"ORBDLDRQ", &OnOrderDownloadTrigger},
    {"ORBDLDRP", &OnDownloadReply},
    {"TRDDLDRP", &OnDownloadReply},
    {"INSINFREQ", &OnInstrumentInfoRequest},
    {"INSSPINFREQ", &OnSpreadInfoRequest},
    {"INSINFOP", &OnInstrumentInfoReply},
    {"APPLERR", &OnApplicationError},
    {"ALERTDLD", &OnAlertDownloadTrigger},
    {"ALTDLDRP", &OnAlertDownloadReply},
    {"CTODDWNP", &OnConversionDownloadReply},
    {"PRNEWDRP", &OnDownloadReply},
    {"CTODFAIL", &OnConversionDownloadFail},
    {"FNOINFOP", &OnContractInfoReply},
    {"SPDINFOP", &OnSpreadContractReply},
}};

// A request body and header of 1024 bytes at most, as RequestGate frames it.
constexpr size_t kTransportBlock = 4 + 1024;

}  // namespace

DownLoadsHandler& DownLoadsHandler::GetInstance() {
    return pelk::common::HandlerInstance<DownLoadsHandler>();
}

int32_t DownLoadsHandler::Subscribe() {
    int32_t result = 0;
    for (const Topic& topic : kTopics) {
        result = SubscribeTopic(topic.code, topic.callback);
    }
    return result;
}

int32_t DownLoadsHandler::UnSubscribe() {
    return UnSubscribeAll();
}

int32_t DownLoadsHandler::Initialise() {
    // exchange sets the flag and yields its old value in one atomic step, so of two simultaneous
    // callers just one goes on to bind and subscribe.
    if (initialised_.exchange(true)) {
        return 0;
    }
    AttachDispatcher();
    // Bound before the subscriptions, so that no callback finds an entry point unset.
    ScripEntries().Bind();
    SettingEntries().Bind();
    return Subscribe();
}

int32_t DownLoadsHandler::UnInitialise() {
    UnSubscribe();
    // Cleared after the topics are dropped, so that a later Initialise binds and subscribes again
    // instead of returning early.
    initialised_ = false;
    return UnInitialiseTail();
}

const pelk::common::ScripLookups& Scrip() {
    return ScripEntries();
}
const pelk::common::SettingLookups& Settings() {
    return SettingEntries();
}

int32_t Publish(std::string_view topic, const void* data, intptr_t length) {
    return DownLoadsHandler::GetInstance().SendMsg(topic, data, static_cast<int32_t>(length));
}

void Log(std::string_view text) {
    DownLoadsHandler::GetInstance().WriteLog(2, 2, text);
}

void LogError(std::string_view text) {
    platform::LogLine(platform::LogLevel::Err, text);
    Log(text);
}

void LogWarning(std::string_view text) {
    platform::LogLine(platform::LogLevel::Warn, text);
    Log(text);
}

void LogObject(const pelk::common::TBaseMessage& m) {
    DownLoadsHandler::GetInstance().WriteLogObject(2, 2, m);
}

void SendRequest(std::string_view code, std::string_view clientId,
                 const pelk::common::TBaseMessage* body) {
    // Allocated for each call, so requests sent from different threads share no buffer. It holds
    // 1028 bytes, zero filled.
    std::vector<uint8_t> block(kTransportBlock, 0);
    const int n = body == nullptr ? pelk::common::PackTransportBlock(block, code, clientId)
                                  : pelk::common::PackTransportBlock(block, code, clientId, *body);
    if (n <= 0) {
        LogError(std::string(code) + ": the request does not fit its block; not sent");
        return;
    }
    // Only the n packed bytes go out, not the whole block.
    Publish("PELKRETQ", block.data(), n);
}

void PostMessageText(std::string_view text, int32_t kind) {
    // Only the end is cut: "  done  " becomes "  done".
    const std::string cut(pelk::common::TrimPad(text, ' ', pelk::common::TrimMode::End));
    // The record carries a bare pointer to this text, so wide has to live until Publish returns.
    const platform::Bstr wide(cut);
    pelk::records::MessageTextRec rec{};
    rec.Kind = kind;
    rec.Text = wide.get();
    Publish("UIORDADDRSP", &rec, sizeof rec);
    pelk::common::NotifyClientWindow(0);
}

std::string RefreshUserId() {
    // The store is read before the lock is taken, so the mutex covers just the assignment. An id
    // longer than 15 characters is cut to its first 15; a shorter one passes unchanged.
    std::string id = Settings().GetUniqueUserID().substr(0, 15);
    UserId& kept = KeptUser();
    const std::lock_guard lock(kept.mutex);
    kept.id = id;
    return id;
}

std::string KeptUserId() {
    UserId& kept = KeptUser();
    const std::lock_guard lock(kept.mutex);
    // A copy made under the lock; it is empty until the first RefreshUserId.
    return kept.id;
}

int32_t Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so concurrent calls do not share a buffer.
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 124, 2 and 7 give 2024 * 10000 + 3 * 100 + 7 =
    // 20240307.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool SplitReply(std::string_view topic, const void* data, intptr_t length, ReplyRecord& out) {
    // Only the length is tested here, so the caller must rule out null data first. Exactly 4 bytes
    // is accepted and gives an empty body; 20 bytes give a body of 16.
    if (length < 4) {
        LogError(std::string(topic) + ": short record " + std::to_string(length) + " < 4");
        return false;
    }
    // Copied rather than cast, so data need not be aligned for an int32_t.
    std::memcpy(&out.responseCode, data, 4);
    out.body = pelk::common::AsBytes(static_cast<const uint8_t*>(data) + 4,
                                     static_cast<size_t>(length) - 4);
    return true;
}

}  // namespace downloads

PELK_EXPORT int32_t InitialiseDownLoads() {
    downloads::DownLoadsHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseDownLoads() {
    downloads::DownLoadsHandler::GetInstance().UnInitialise();
    return 0;
}
