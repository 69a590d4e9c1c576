// The component's spine: the handler, the exports, the bound entry points and the topic table.
#include <array>
#include <atomic>
#include <string>

#include "deriv_entry.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/records/link.h"

namespace deriventry {
namespace {

using CacheQueryFn = int32_t(const char*);

struct OrderCaches {
    std::atomic<CacheQueryFn*> isOrderCached{nullptr};
    std::atomic<CacheQueryFn*> getOrderTime{nullptr};
    std::atomic<CacheQueryFn*> isSPOrderCached{nullptr};
    std::atomic<CacheQueryFn*> getSPOrderTime{nullptr};
};

pelk::common::ScripLookups& ScripEntries() {
    static pelk::common::ScripLookups lookups;
    return lookups;
}
pelk::common::SettingLookups& SettingEntries() {
    static pelk::common::SettingLookups lookups;
    return lookups;
}
OrderCaches& Caches() {
    static OrderCaches caches;
    return caches;
}

void BindCache(const char* library, const char* exists, const char* time,
               std::atomic<CacheQueryFn*>& existsEntry, std::atomic<CacheQueryFn*>& timeEntry) {
    const uint32_t module = platform::LoadLibrary(library);
    existsEntry = module == 0 ? nullptr : platform::BindProc<CacheQueryFn>(module, exists);
    timeEntry = module == 0 ? nullptr : platform::BindProc<CacheQueryFn>(module, time);
}

// The existence query decides, since a cached order may have no exchange time yet; the time
// query serves only for a cache that predates it.
bool Cached(std::string_view orderNo, const std::atomic<CacheQueryFn*>& exists,
            const std::atomic<CacheQueryFn*>& time) {
    const std::string key(pelk::common::TrimPad(orderNo, ' '));
    if (CacheQueryFn* fn = exists.load()) {
        return fn(key.c_str()) != 0;
    }
    if (CacheQueryFn* fn = time.load()) {
        return fn(key.c_str()) != 0;
    }
    return false;
}

struct Topic {
    const char* code;
    pelk::records::TopicCallback callback;
};

constexpr std::array<Topic, 46> kTopics{{
    {"DRORADRQ", &OnRequest},  {"DRORADRP", &OnReply},    {"DRORARNO", &OnReply},
    {"DRORADNO", &OnReply},    {"DRORMORQ", &OnRequest},  {"DRORMORP", &OnReply},
    {"DRORRJRP", &OnReply},    {"DRORMOACPNO", &OnReply}, {"DRORMOREJNO", &OnReply},
    {"DRORCARQ", &OnRequest},  {"DRORCARP", &OnReply},    {"DRORCAREJRP", &OnReply},
    {"DRORCAACPNO", &OnReply}, {"DRORCAREJNO", &OnReply}, {"DRBULKDLRQ", &OnRequest},
    {"DRBULKDLRP", &OnReply},  {"DRTRDNOTIF", &OnTrade},  {"CUORADRP", &OnReply},
    {"CUORCARP", &OnReply},    {"CUORMORP", &OnReply},    {"CUORREJ", &OnReply},
    {"CUOMRJRP", &OnReply},    {"CUORRJRP", &OnReply},    {"CMORADRP", &OnReply},
    {"CMORMORP", &OnReply},    {"CMOMRJRP", &OnReply},    {"CMORRJRP", &OnReply},
    {"CMORCARP", &OnReply},    {"DRSPADRP", &OnReply},    {"CUSPADRP", &OnReply},
    {"DRSPRJRP", &OnReply},    {"DRSPMORP", &OnReply},    {"CUSPMORP", &OnReply},
    {"DRSPCARP", &OnReply},    {"CUSPCARP", &OnReply},    {"CUSMRJRP", &OnReply},
    {"CUSPRJRP", &OnReply},    {"SPORADRP", &OnReply},    {"SPORADNO", &OnReply},
    {"SPORADRO", &OnReply},    {"SPORMORP", &OnReply},    {"SPORMOAO", &OnReply},
    {"SPORMORO", &OnReply},    {"SPORCARP", &OnReply},    {"SPORCAAO", &OnReply},
    {"SPORCARO", &OnReply},
}};

}  // namespace

DerivEntryHandler& DerivEntryHandler::GetInstance() {
    return pelk::common::HandlerInstance<DerivEntryHandler>();
}

int32_t DerivEntryHandler::Subscribe() {
    for (const Topic& topic : kTopics) {
        SubscribeTopic(topic.code, topic.callback);
    }
    return 0;
}

// Everything subscribed is removed: the component's own identifier removes no other's.
int32_t DerivEntryHandler::UnSubscribe() {
    return UnSubscribeAll();
}

int32_t DerivEntryHandler::Initialise() {
    AttachDispatcher();
    // Bound before the subscriptions, so no callback finds an entry point unset.
    ScripEntries().Bind();
    SettingEntries().Bind();
    pelk::common::SetDisplayExchEntry(
        reinterpret_cast<pelk::common::GetDisplayExchFn*>(SettingEntries().DisplayExchEntry()));
    OrderCaches& caches = Caches();
    BindCache("DerivOrderBook.dll", "IsOrderCached", "GetOrderTime", caches.isOrderCached,
              caches.getOrderTime);
    BindCache("SpreadOrderBook.dll", "IsSPOrderCached", "GetSPOrderTime", caches.isSPOrderCached,
              caches.getSPOrderTime);
    return Subscribe();
}

int32_t DerivEntryHandler::UnInitialise() {
    UnSubscribe();
    return UnInitialiseTail();
}

const pelk::common::ScripLookups& Scrip() {
    return ScripEntries();
}
const pelk::common::SettingLookups& Settings() {
    return SettingEntries();
}

bool OrderCached(std::string_view orderNo) {
    return Cached(orderNo, Caches().isOrderCached, Caches().getOrderTime);
}
bool SpreadOrderCached(std::string_view orderNo) {
    return Cached(orderNo, Caches().isSPOrderCached, Caches().getSPOrderTime);
}

int32_t Publish(std::string_view topic, const void* data, int32_t length) {
    return DerivEntryHandler::GetInstance().SendMsg(topic, data, length);
}
void Log(std::string_view text) {
    DerivEntryHandler::GetInstance().WriteLog(2, 2, text);
}
void LogObject(const pelk::common::TBaseMessage& message) {
    DerivEntryHandler::GetInstance().WriteLogObject(2, 2, message);
}
void PublishLine(std::string_view text, int32_t kind, int32_t origin) {
    pelk::common::PublishOrderMessage(DerivEntryHandler::GetInstance(), text, kind, origin);
}

}  // namespace deriventry

PELK_EXPORT int32_t InitialiseDerivEntry() {
    return pelk::common::InitialiseHandler<deriventry::DerivEntryHandler>();
}

PELK_EXPORT int32_t UnInitialiseDerivEntry() {
    return pelk::common::UnInitialiseHandler<deriventry::DerivEntryHandler>();
}
