// The bus's exported functions. Every argument comes by address, as the binders pass it.

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "dispatcher.h"
#include "pelk/platform/log.h"
#include "pelk/platform/msgbox.h"

namespace {

constexpr auto kMaxDataBytes = static_cast<size_t>(pelk::records::kMaxBusData);
// Each copy of a subscribed topic went through a 25-byte buffer.
constexpr size_t kMaxTopicChars = 24;
constexpr int32_t kOk = pelk::records::kBusOk;
constexpr int32_t kNoSubscriber = pelk::records::kBusNoSubscriber;
constexpr int32_t kRefused = pelk::records::kBusRefused;

// Topics come from our own libraries, but a log line stays one short line whatever they hold.
std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 48));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return out;
}

int32_t Refuse(std::string_view call, std::string_view topic, std::string_view why) {
    platform::LogLine(platform::LogLevel::Err, std::string(call) + " \"" + Printable(topic) +
                                                   "\" refused: " + std::string(why));
    return kRefused;
}

bool PairGiven(const char* const* topic, const char* const* key) {
    return topic != nullptr && *topic != nullptr && key != nullptr && *key != nullptr;
}

// The zeroed 32 KB buffers of one thread, one per nesting level of SendMsg (a callback may
// publish again). Each publication copies its bytes in and zeroes them again afterwards, so a
// receiver reads zeros past the length without the whole buffer being cleared every time.
class SendBuffers {
public:
    std::byte* Enter() {
        if (depth_ == levels_.size()) {
            levels_.push_back(std::make_unique<std::byte[]>(kMaxDataBytes));
        }
        return levels_[depth_++].get();
    }
    void Leave() { --depth_; }

private:
    std::vector<std::unique_ptr<std::byte[]>> levels_;
    size_t depth_ = 0;
};

class SendBufferLevel {
public:
    SendBufferLevel(SendBuffers& buffers, size_t length)
        : buffers_(buffers), buffer_(buffers.Enter()), length_(length) {}
    ~SendBufferLevel() {
        std::memset(buffer_, 0, length_);
        buffers_.Leave();
    }
    SendBufferLevel(const SendBufferLevel&) = delete;
    SendBufferLevel& operator=(const SendBufferLevel&) = delete;
    std::byte* data() const { return buffer_; }

private:
    SendBuffers& buffers_;
    std::byte* buffer_;
    size_t length_;
};

// The pairs this thread published on lately, with their records as the registry had them: while
// the registry's generation is unchanged a publication needs neither its lock nor its maps. A
// record unsubscribed meanwhile is marked removed before the generation moves, and the delivery
// skips it, so a stale list never calls one.
class PairCache {
public:
    // The pair's current records (null when the pair was never subscribed).
    std::shared_ptr<const SubscriberRecords> Find(const char* topic, const char* key) {
        const Dispatcher& bus = Dispatcher::getDispatcher();
        const uint64_t generation = bus.Generation();
        for (Entry& e : entries_) {
            if (e.generation == generation && SameText(e.topic, topic) && SameText(e.key, key)) {
                return e.records;
            }
        }
        Entry& e = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        e.topic.assign(topic);
        e.key.assign(key);
        e.records.reset();
        bus.CurrentRecords(e.topic, e.key, e.records, &e.generation);
        return e.records;
    }

private:
    // A topic or key never holds a NUL, so a shorter text differs at its end.
    static bool SameText(const std::string& kept, const char* text) {
        for (const char c : kept) {
            if (*text++ != c) {
                return false;
            }
        }
        return *text == '\0';
    }

    struct Entry {
        uint64_t generation = 0;  // the registry's start at 1: an empty entry never matches
        std::string topic;
        std::string key;
        std::shared_ptr<const SubscriberRecords> records;
    };
    // Room for every pair one order reply publishes on (its records, book rows and message
    // lines): with fewer, the reply thread's pairs pushed one another out on every reply.
    std::array<Entry, 32> entries_;
    size_t next_ = 0;
};

// One thread-local object, reached once per publication.
struct ThreadBus {
    SendBuffers buffers;
    PairCache pairs;
};
thread_local ThreadBus t_bus;

// Everything a snapshot delivery owns: the copy of the request, the request and the job.
struct SnapshotDelivery {
    std::vector<std::byte> copy;
    pelk::records::SnapshotRequest request{};
    DeliveryJob job;
};

}  // namespace

// Declared with the binders' types, so that a definition that drifts from them does not build.
PELK_EXPORT pelk::records::SubscribeTopicFn SubscribeTopic;
PELK_EXPORT pelk::records::UnSubscribeTopicFn UnSubscribeTopic;
PELK_EXPORT pelk::records::SendMsgFn SendMsg;
PELK_EXPORT pelk::records::SendMsgFilledFn SendMsgFilled;
PELK_EXPORT pelk::records::GetSnapshotFn GetSnapshot;

PELK_EXPORT int32_t SubscribeTopic(const int32_t* id, const char* const* topic,
                                   const char* const* key, pelk::records::TopicCallback callback) {
    if (id == nullptr || !PairGiven(topic, key) || callback == nullptr) {
        return Refuse("SubscribeTopic", topic != nullptr && *topic != nullptr ? *topic : "",
                      "missing argument");
    }
    const size_t length = std::strlen(*topic);
    if (length > kMaxTopicChars) {
        return Refuse("SubscribeTopic", *topic,
                      "topic of " + std::to_string(length) + " characters, at most " +
                          std::to_string(kMaxTopicChars));
    }
    return Dispatcher::getDispatcher().ProcessSubcribtion(*id, *topic, *key, callback);
}

PELK_EXPORT int32_t UnSubscribeTopic(const int32_t* id, const char* const* topic,
                                     const char* const* key) {
    if (id == nullptr || !PairGiven(topic, key)) {
        return kOk;
    }
    return Dispatcher::getDispatcher().UnSubscribe(*id, *topic, *key);
}

namespace {

// The checks SendMsg makes of its arguments; 0 when they pass.
int32_t CheckSend(const char* call, const char* const* topic, const char* const* key,
                  const int32_t* length, bool dataGiven) {
    if (!PairGiven(topic, key) || length == nullptr || *length < 0 || (!dataGiven && *length > 0)) {
        return Refuse(call, topic != nullptr && *topic != nullptr ? *topic : "",
                      "missing argument or negative length");
    }
    const auto size = static_cast<size_t>(*length);
    if (size > kMaxDataBytes) {
        return Refuse(call, *topic,
                      std::to_string(size) + " bytes, at most " + std::to_string(kMaxDataBytes));
    }
    return kOk;
}

// Delivers the bytes a level of this thread's buffers holds to the pair's records.
int32_t Deliver(std::shared_ptr<const SubscriberRecords> records, const int32_t* id,
                std::byte* data, int32_t length) {
    if (records == nullptr) {
        return kNoSubscriber;
    }
    DeliveryJob job;
    job.records = std::move(records);
    job.sender = id != nullptr ? *id : 0;
    job.data = data;
    job.lengthOrRowCallback = length;
    Dispatcher::DeliverToSubscribers(job);
    return kOk;
}

}  // namespace

PELK_EXPORT int32_t SendMsg(const int32_t* id, const char* const* topic, const char* const* key,
                            const void* data, const int32_t* length) {
    if (const int32_t refused = CheckSend("SendMsg", topic, key, length, data != nullptr)) {
        return refused;
    }
    ThreadBus& thread = t_bus;
    std::shared_ptr<const SubscriberRecords> records = thread.pairs.Find(*topic, *key);
    if (records == nullptr) {
        return kNoSubscriber;
    }
    const auto size = static_cast<size_t>(*length);
    const SendBufferLevel buffer(thread.buffers, size);
    if (size > 0) {
        std::memcpy(buffer.data(), data, size);
    }
    return Deliver(std::move(records), id, buffer.data(), *length);
}

PELK_EXPORT int32_t SendMsgFilled(const int32_t* id, const char* const* topic,
                                  const char* const* key, const int32_t* length,
                                  pelk::records::FillRecordFn* fill, void* context) {
    if (const int32_t refused = CheckSend("SendMsgFilled", topic, key, length, fill != nullptr)) {
        return refused;
    }
    ThreadBus& thread = t_bus;
    const auto size = static_cast<size_t>(*length);
    // The fill runs whether or not the pair has subscribers, as a record built before SendMsg
    // would be: it may publish other records on the way.
    const SendBufferLevel buffer(thread.buffers, size);
    if (size > 0) {
        fill(context, buffer.data());
    }
    return Deliver(thread.pairs.Find(*topic, *key), id, buffer.data(), *length);
}

PELK_EXPORT int32_t GetSnapshot(const int32_t* id, const char* const* topic, const char* const* key,
                                const void* data, const int32_t* length, intptr_t rowCallback) {
    if (id == nullptr || !PairGiven(topic, key) || length == nullptr || *length < 0 ||
        (data == nullptr && *length > 0)) {
        return Refuse("GetSnapshot", topic != nullptr && *topic != nullptr ? *topic : "",
                      "missing argument or negative length");
    }
    auto delivery = std::make_unique<SnapshotDelivery>();
    if (!Dispatcher::getDispatcher().CurrentRecords(*topic, *key, delivery->job.records)) {
        platform::MessageBox(0, "No Subcription for the GetSnap Shot", "Send Msg", platform::MB_OK);
        return kNoSubscriber;
    }
    const auto* bytes = static_cast<const std::byte*>(data);
    delivery->copy.assign(bytes, bytes + *length);
    delivery->request.askerId = *id;
    delivery->request.data = delivery->copy.data();
    delivery->request.length = *length;
    delivery->job.sender = *id;
    delivery->job.request = &delivery->request;
    delivery->job.lengthOrRowCallback = rowCallback;
    try {
        std::thread([owned = std::move(delivery)] {
            Dispatcher::DeliverToSubscribers(owned->job);
        }).detach();
    } catch (const std::system_error& error) {
        // The job, the request and the copy went with the lambda; nothing was delivered.
        platform::LogLine(platform::LogLevel::Err, "GetSnapshot \"" + Printable(*topic) +
                                                       "\": no delivery thread: " + error.what());
    }
    return kOk;
}

PELK_EXPORT int32_t LogMap() {
    return Dispatcher::getDispatcher().LogMap();
}
