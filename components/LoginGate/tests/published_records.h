#pragma once
// A recorder of bus publications for the log-on tests: it keeps each publication's bytes and
// reads the strings its records reference while they are delivered (the publisher frees them
// afterwards).

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "pelk/dispatcher/client.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/logon.h"

namespace logingate_testing {

using Bytes = std::vector<uint8_t>;

// One publication: its bytes, and the strings its references held while it was delivered.
struct Publication {
    std::string topic;
    Bytes bytes;
    std::vector<std::string> texts;

    template <typename Rec>
    Rec As() const {
        Rec rec{};
        std::memcpy(&rec, bytes.data(), std::min(sizeof rec, bytes.size()));
        return rec;
    }
};

// Records the topics given, each with the offsets of its string references.
class Recorder {
public:
    static Recorder& Instance() {
        static Recorder recorder;
        return recorder;
    }
    // The recorder lives for the process: a topic is subscribed once, however many tests ask,
    // so that each publication is recorded once.
    void Record(const std::string& topic, std::vector<size_t> stringOffsets = {}) {
        bool subscribed = false;
        {
            const std::lock_guard lock(mutex_);
            subscribed = offsets_.count(topic) > 0;
            offsets_[topic] = std::move(stringOffsets);
        }
        if (!subscribed) {
            client_.Subscribe(kId, topic.c_str(), topic.c_str(), &Deliver);
        }
    }
    std::vector<Publication> Of(const std::string& topic) const {
        const std::lock_guard lock(mutex_);
        std::vector<Publication> out;
        for (const Publication& p : all_) {
            if (p.topic == topic) {
                out.push_back(p);
            }
        }
        return out;
    }
    std::vector<std::string> Topics() const {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const Publication& p : all_) {
            out.push_back(p.topic);
        }
        return out;
    }
    size_t Count(const std::string& topic) const { return Of(topic).size(); }
    // Waits until at least n publications of the topic were recorded.
    bool WaitFor(const std::string& topic, size_t n,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, timeout, [&] {
            return static_cast<size_t>(std::count_if(all_.begin(), all_.end(), [&](const auto& p) {
                       return p.topic == topic;
                   })) >= n;
        });
    }
    void Clear() {
        const std::lock_guard lock(mutex_);
        all_.clear();
    }
    int32_t Publish(const std::string& topic, const void* data, size_t length) const {
        return client_.Send(kId, topic.c_str(), topic.c_str(), data, static_cast<int32_t>(length));
    }

private:
    static constexpr int32_t kId = 0x0FF00;

    static int32_t Deliver(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
        Recorder& r = Instance();
        Publication p;
        p.topic = platform::NarrowLowBytes(topic);
        const auto* bytes = static_cast<const uint8_t*>(data);
        p.bytes.assign(bytes, bytes + length);
        const std::lock_guard lock(r.mutex_);
        for (const size_t offset : r.offsets_[p.topic]) {
            char16_t* text = nullptr;
            if (offset + sizeof text <= static_cast<size_t>(length)) {
                std::memcpy(&text, bytes + offset, sizeof text);
            }
            p.texts.push_back(text == nullptr ? "<null>" : platform::NarrowLowBytes(text));
        }
        r.all_.push_back(std::move(p));
        r.arrived_.notify_all();
        return 0;
    }

    pelk::bus::Client client_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::map<std::string, std::vector<size_t>> offsets_;
    std::vector<Publication> all_;
};

// The string offsets of the records the component publishes.
inline std::vector<size_t> ResultStrings() {
    using R = pelk::records::LogonResultRec;
    return {offsetof(R, FacilityMap), offsetof(R, ProductMap),      offsetof(R, RoleMap),
            offsetof(R, CtclId),      offsetof(R, ParticipantName), offsetof(R, ParticipantId)};
}

}  // namespace logingate_testing
