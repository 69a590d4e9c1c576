#pragma once
// The frame of every component library: one handler object of a class derived from
// BusinessHandler, started and ended by the exports Initialise<Name> and UnInitialise<Name>,
// with the bus and the log bound by name at run time.
//
//   class StockOrdersHandler final : public pelk::common::BusinessHandler { ... };
//   PELK_EXPORT int32_t InitialiseStockOrders() {
//       return pelk::common::InitialiseHandler<StockOrdersHandler>();
//   }
//
// Each component subscribes under its own module id, so one component's unsubscription never
// removes another's. The handler remembers what it subscribed: subscribing a pair again is a
// no-op, so Initialise may run twice, and UnSubscribeAll removes exactly what it subscribed.
// An entry point that did not bind is never called; the call writes an ERR line instead.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/log_binding.h"
#include "pelk/common/tracked_alloc.h"
#include "pelk/records/framework.h"

namespace pelk::common {

// The result of a bus or log call whose entry point did not bind.
inline constexpr int32_t kNotBound = -1;

// What LoadDispatcher bound. Any of them may be null.
struct FrameworkEntryPoints {
    uint32_t dispatcher = 0;
    uint32_t journal = 0;
    records::SubscribeTopicFn* subscribeTopic = nullptr;
    records::UnSubscribeTopicFn* unSubscribeTopic = nullptr;
    records::SendMsgFn* sendMsg = nullptr;
    WriteLogFn* writeLog = nullptr;
    WriteLogObjectFn* writeLogObject = nullptr;
};

class BusinessHandler {
public:
    BusinessHandler(const BusinessHandler&) = delete;
    BusinessHandler& operator=(const BusinessHandler&) = delete;

    // The component's SubscribeTopic calls.
    virtual int32_t Subscribe() = 0;
    // The component's UnSubscribeTopic calls; most components simply UnSubscribeAll().
    virtual int32_t UnSubscribe() = 0;
    // Loads "Dispatcher.dll" and "EventJournal.dll" and binds SubscribeTopic, SendMsg,
    // UnSubscribeTopic, WriteLog and WriteLogObject. Returns the bus library's id, 0 when it
    // could not be loaded (then nothing is bound).
    virtual uint32_t LoadDispatcher();
    virtual ~BusinessHandler() = default;
    virtual int32_t Initialise() = 0;
    virtual int32_t UnInitialise() = 0;

    // LoadDispatcher, called directly.
    uint32_t AttachDispatcher();
    // The last step of UnInitialise: the leak report in the tracking build. Returns 0.
    int32_t UnInitialiseTail();

    // The identifier of this component's subscriptions and publications: its own module id.
    int32_t BusId() const;
    FrameworkEntryPoints EntryPoints() const;

    // Subscribes (topic, key) once; a pair already subscribed by this handler is left as it is.
    int32_t SubscribeTopic(std::string_view topic, std::string_view key,
                           records::TopicCallback callback);
    int32_t SubscribeTopic(std::string_view code, records::TopicCallback callback) {
        return SubscribeTopic(code, code, callback);
    }
    // Removes a pair this handler subscribed; 0 for a pair it did not subscribe.
    int32_t UnSubscribeTopic(std::string_view topic, std::string_view key);
    int32_t UnSubscribeTopic(std::string_view code) { return UnSubscribeTopic(code, code); }
    // Removes everything this handler subscribed. Returns 0, or the first failing result.
    int32_t UnSubscribeAll();
    bool IsSubscribed(std::string_view topic, std::string_view key) const;

    // Publishes under the component's identifier: 0, 100 (no subscriber), 101 (refused) or
    // kNotBound.
    int32_t SendMsg(std::string_view topic, std::string_view key, const void* data,
                    int32_t length) const;
    int32_t SendMsg(std::string_view code, const void* data, int32_t length) const {
        return SendMsg(code, code, data, length);
    }
    // Lines of a type the journal drops at the trace level read when LoadDispatcher ran are
    // not passed on; Logs says so before a caller builds the text.
    void WriteLog(int32_t type, int32_t severity, std::string_view text) const;
    bool Logs(int32_t type) const;
    void WriteLogObject(int32_t type, int32_t severity, const TBaseMessage& message) const;

protected:
    BusinessHandler();

private:
    struct Subscription {
        std::string topic;
        std::string key;
        records::TopicCallback callback;
    };
    void ReportUnbound(const char* entryPoint, std::atomic<bool>& reported) const;

    std::atomic<uint32_t> dispatcher_{0};
    std::atomic<uint32_t> journal_{0};
    std::atomic<records::SubscribeTopicFn*> subscribeTopic_{nullptr};
    std::atomic<records::UnSubscribeTopicFn*> unSubscribeTopic_{nullptr};
    std::atomic<records::SendMsgFn*> sendMsg_{nullptr};
    std::atomic<WriteLogFn*> writeLog_{nullptr};
    // Above every type until LoadDispatcher reads it, so that nothing is held back before.
    std::atomic<int32_t> traceLevel_{INT32_MAX};
    std::atomic<WriteLogObjectFn*> writeLogObject_{nullptr};
    mutable std::atomic<bool> sendReported_{false};
    mutable std::atomic<bool> logReported_{false};
    mutable std::atomic<bool> logObjectReported_{false};

    mutable std::mutex mutex_;
    std::vector<Subscription> subscriptions_;
};

// The component's one handler, created on first use (as a tracked block) and never destroyed.
template <typename Handler>
Handler& HandlerInstance(CallSite where = {}) {
    static Handler* const instance = NewTracked<Handler>(where);
    return *instance;
}

// The bodies of Initialise<Name> and UnInitialise<Name>: both always return 0.
template <typename Handler>
int32_t InitialiseHandler(CallSite where = {}) {
    HandlerInstance<Handler>(where).Initialise();
    return 0;
}
template <typename Handler>
int32_t UnInitialiseHandler(CallSite where = {}) {
    HandlerInstance<Handler>(where).UnInitialise();
    return 0;
}

// GetDisplayExch of SettingStore: the display name of (exchange, product), " " when none.
using GetDisplayExchFn = const char*(int32_t exchange, int32_t product);
// The order components' Initialise binds it; null unbinds.
void SetDisplayExchEntry(GetDisplayExchFn* entry);
// The product under which the store files the display name of (product, exchange): product 1
// on exchange 2 as product 8, product 0 on exchange 4 as product 9, any other as itself.
int32_t DisplayExchProduct(int32_t product, int32_t exchange);
// The display text of (product, exchange) as the store files it; " " when the store has none or
// is not bound.
std::string GetDisplayExchangeName(int32_t product, int32_t exchange);

}  // namespace pelk::common
