#pragma once
// The process-wide bus: a registry of (topic, key) pairs, each with its subscriber records.
//
// The maps are guarded by one shared mutex. A pair's records are held as an immutable vector
// that subscribe and unsubscribe replace; a delivery takes the current vector and walks it with
// the lock released, so a record unlinked meanwhile stays alive until the delivery is done.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"
#include "pelk/records/framework.h"

// One subscription.
struct Subcribers {
    platform::Bstr topic;   // wide copy of the topic, bytes widened with sign extension
    platform::Bstr topic2;  // the same topic again (not the key)
    int32_t identifier = 0;
    pelk::records::TopicCallback callback = nullptr;
    bool uiTopic = false;  // the topic begins with "UI": NOTIFY follows each delivery
    // Serialises deliveries to this record; re-entrant so a callback may publish on its own pair.
    std::recursive_mutex lock;
    bool removed = false;  // set under lock by UnSubscribeTopic; no delivery starts afterwards
};

using SubscriberRecords = std::vector<std::shared_ptr<Subcribers>>;

// The subscribers of one pair, in the order of subscription. Never removed from the registry.
struct SubscriberList {
    std::shared_ptr<const SubscriberRecords> records = std::make_shared<SubscriberRecords>();
};

// What one publication hands to the delivery.
struct DeliveryJob {
    std::shared_ptr<const SubscriberRecords> records;
    int32_t sender = 0;                                 // kept, passed to no one
    void* data = nullptr;                               // SendMsg: the bus's copy
    pelk::records::SnapshotRequest* request = nullptr;  // GetSnapshot: the request
    intptr_t lengthOrRowCallback = 0;
};

class PELK_API Dispatcher {
public:
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    static Dispatcher& getDispatcher();

    int32_t ProcessSubcribtion(int32_t identifier, const char* topic, const char* key,
                               pelk::records::TopicCallback callback);
    int32_t UnSubscribe(int32_t identifier, const char* topic, const char* key);
    // The current records of the pair; false when the pair was never subscribed. generation,
    // when given, receives the registry's generation the answer belongs to.
    bool CurrentRecords(std::string_view topic, std::string_view key,
                        std::shared_ptr<const SubscriberRecords>& records,
                        uint64_t* generation = nullptr) const;
    // Counts every change of the registry: an answer of CurrentRecords stays the current one
    // for as long as the generation is the same.
    uint64_t Generation() const { return generation_.load(std::memory_order_acquire); }
    static int32_t DeliverToSubscribers(const DeliveryJob& job);
    int32_t LogMap() const;

    static uint32_t BSTRLen(const char16_t* text);
    // A malloc'ed narrow copy of the low bytes; the caller frees it.
    static char* BSTRtoChar(const char16_t* text);
    // A platform wide string; the caller frees it with SysFreeString.
    static char16_t* ChartoBSTR(const char* text);
    static void LogException(const char* text);

private:
    Dispatcher() = default;
    ~Dispatcher() = default;

    SubscriberList* getSubcriberList(std::string_view topic, std::string_view key) const;

    using KeyMap = std::map<std::string, SubscriberList, std::less<>>;
    mutable std::shared_mutex registryLock_;
    std::atomic<uint64_t> generation_{1};  // changed under the exclusive lock
    std::map<std::string, KeyMap, std::less<>> registry_;
    std::mutex exceptionLock_;  // LogException only
};
