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

pelk::common::ScripLookups& ScripEntries() {
    static pelk::common::ScripLookups lookups;
    return lookups;
}
pelk::common::SettingLookups& SettingEntries() {
    static pelk::common::SettingLookups lookups;
    return lookups;
}
pelk::common::OrderCacheLink& DerivCache() {
    static pelk::common::OrderCacheLink link;
    return link;
}
pelk::common::OrderCacheLink& SpreadCache() {
    static pelk::common::OrderCacheLink link;
    return link;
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
    DerivCache().Bind("DerivOrderBook.dll", "IsOrderCached", "GetOrderTime");
    SpreadCache().Bind("SpreadOrderBook.dll", "IsSPOrderCached", "GetSPOrderTime");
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
    return DerivCache().Holds(orderNo);
}
bool SpreadOrderCached(std::string_view orderNo) {
    return SpreadCache().Holds(orderNo);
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
