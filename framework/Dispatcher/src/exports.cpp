// The bus's exported functions. Every argument comes by address, as the binders pass it.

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

thread_local SendBuffers t_sendBuffers;

class SendBufferLevel {
public:
    explicit SendBufferLevel(size_t length) : buffer_(t_sendBuffers.Enter()), length_(length) {}
    ~SendBufferLevel() {
        std::memset(buffer_, 0, length_);
        t_sendBuffers.Leave();
    }
    SendBufferLevel(const SendBufferLevel&) = delete;
    SendBufferLevel& operator=(const SendBufferLevel&) = delete;
    std::byte* data() const { return buffer_; }

private:
    std::byte* buffer_;
    size_t length_;
};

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

PELK_EXPORT int32_t SendMsg(const int32_t* id, const char* const* topic, const char* const* key,
                            const void* data, const int32_t* length) {
    if (!PairGiven(topic, key) || length == nullptr || *length < 0 ||
        (data == nullptr && *length > 0)) {
        return Refuse("SendMsg", topic != nullptr && *topic != nullptr ? *topic : "",
                      "missing argument or negative length");
    }
    const auto size = static_cast<size_t>(*length);
    if (size > kMaxDataBytes) {
        return Refuse("SendMsg", *topic,
                      std::to_string(size) + " bytes, at most " + std::to_string(kMaxDataBytes));
    }
    DeliveryJob job;
    if (!Dispatcher::getDispatcher().CurrentRecords(*topic, *key, job.records)) {
        return kNoSubscriber;
    }
    const SendBufferLevel buffer(size);
    if (size > 0) {
        std::memcpy(buffer.data(), data, size);
    }
    job.sender = id != nullptr ? *id : 0;
    job.data = buffer.data();
    job.lengthOrRowCallback = *length;
    Dispatcher::DeliverToSubscribers(job);
    return kOk;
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
