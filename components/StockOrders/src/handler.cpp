// The component's spine: the handler, the exports, the bound entry points, the topic table and
// the status-line publisher.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <string>

#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/records/link.h"
#include "stock_orders.h"

namespace stockorders {
namespace {

using OrderCacheQueryFn = int32_t(const char*);

struct OrderCaches {
    std::atomic<OrderCacheQueryFn*> getOrderTime{nullptr};
    std::atomic<OrderCacheQueryFn*> isOrderCached{nullptr};
    std::atomic<OrderCacheQueryFn*> getSPOrderTime{nullptr};
    std::atomic<OrderCacheQueryFn*> isSPOrderCached{nullptr};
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

// Binds an existence query of an order cache, or its time query when the library predates it.
void BindCache(const char* library, const char* exists, const char* time,
               std::atomic<OrderCacheQueryFn*>& existsEntry,
               std::atomic<OrderCacheQueryFn*>& timeEntry) {
    const uint32_t module = platform::LoadLibrary(library);
    existsEntry = module == 0 ? nullptr : platform::BindProc<OrderCacheQueryFn>(module, exists);
    timeEntry = module == 0 ? nullptr : platform::BindProc<OrderCacheQueryFn>(module, time);
}

// An order the cache holds may have no exchange time yet, so the existence query decides; the
// time query serves only when the existence query is missing.
bool Cached(std::string_view orderNo, const std::atomic<OrderCacheQueryFn*>& exists,
            const std::atomic<OrderCacheQueryFn*>& time) {
    const std::string key(pelk::common::TrimPad(orderNo, ' '));
    if (OrderCacheQueryFn* fn = exists.load()) {
        return fn(key.c_str()) != 0;
    }
    if (OrderCacheQueryFn* fn = time.load()) {
        return fn(key.c_str()) != 0;
    }
    return false;
}

struct Topic {
    const char* code;
    pelk::records::TopicCallback callback;
};

constexpr std::array<Topic, 20> kTopics{{
    {"EQORADRQ", &OnOrderRequest}, {"EQORADRP", &OnOrderReply},  {"EQORARNO", &OnOrderReply},
    {"EQORADNO", &OnOrderReply},   {"EQORTGNO", &OnOrderReply},  {"EQORMORQ", &OnOrderRequest},
    {"EQORMORP", &OnOrderReply},   {"EQORMONO", &OnOrderReply},  {"EQORCARQ", &OnOrderRequest},
    {"EQORCARP", &OnOrderReply},   {"OROWCHNO", &OnOrderReply},  {"EQORRJRP", &OnOrderReply},
    {"EQORRJNO", &OnOrderReply},   {"EQORCANO", &OnOrderReply},  {"BULKDLRQ", &OnOrderRequest},
    {"BULKDLRP", &OnOrderReply},   {"TRDEXCNO", &OnTradeNotice}, {"CONVDELV", &OnConvertRequest},
    {"CTODACRP", &OnOrderReply},   {"CTODACNO", &OnOrderReply},
}};

constexpr size_t kLineBuffer = 600;

}  // namespace

StockOrdersHandler& StockOrdersHandler::GetInstance() {
    return pelk::common::HandlerInstance<StockOrdersHandler>();
}

int32_t StockOrdersHandler::Subscribe() {
    int32_t result = 0;
    for (const Topic& topic : kTopics) {
        result = SubscribeTopic(topic.code, topic.callback);
    }
    return result;
}

int32_t StockOrdersHandler::UnSubscribe() {
    for (const Topic& topic : kTopics) {
        UnSubscribeTopic(topic.code);
    }
    return 0;
}

int32_t StockOrdersHandler::Initialise() {
    AttachDispatcher();
    // Bound before the subscriptions, so that no callback finds an entry point unset.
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

int32_t StockOrdersHandler::UnInitialise() {
    UnSubscribe();
    return UnInitialiseTail();
}

const pelk::common::ScripLookups& Scrip() {
    return ScripEntries();
}
const pelk::common::SettingLookups& Settings() {
    return SettingEntries();
}

bool DerivOrderCached(std::string_view orderNo) {
    return Cached(orderNo, Caches().isOrderCached, Caches().getOrderTime);
}
bool SpreadOrderCached(std::string_view orderNo) {
    return Cached(orderNo, Caches().isSPOrderCached, Caches().getSPOrderTime);
}

int32_t Publish(std::string_view topic, const void* data, int32_t length) {
    return StockOrdersHandler::GetInstance().SendMsg(topic, data, length);
}

void Log(std::string_view text) {
    StockOrdersHandler::GetInstance().WriteLog(2, 2, text);
}

bool Logging() {
    return StockOrdersHandler::GetInstance().Logs(2);
}

void LogObject(const pelk::common::TBaseMessage& message) {
    StockOrdersHandler::GetInstance().WriteLogObject(2, 2, message);
}

int32_t PublishOrderMessage(std::string_view text, int32_t kind, int32_t origin) {
    std::string line = origin == 2 ? "    Exch : " : "    Pelk : ";
    line.append(text.substr(0, kLineBuffer - 1 - std::min(line.size(), kLineBuffer - 1)));
    platform::Bstr wide(line);
    pelk::records::OrderMessageRec rec{};
    rec.Kind = kind;
    rec.Text = wide.get();
    Publish("UIORDADDRSP", &rec, sizeof rec);
    return 0;
}

bool UnpackBody(std::string_view code, ConstBytes body, pelk::common::TBaseMessage& message) {
    int offset = 0;
    if (message.Unpack(body, &offset) < 0) {
        platform::LogLine(platform::LogLevel::Err,
                          std::string(code) + ": the reply does not unpack; dropped");
        return false;
    }
    return true;
}

}  // namespace stockorders

PELK_EXPORT int32_t InitialiseStockOrders() {
    stockorders::StockOrdersHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseStockOrders() {
    stockorders::StockOrdersHandler::GetInstance().UnInitialise();
    return 0;
}
