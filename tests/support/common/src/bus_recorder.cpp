#include "pelk/common/testing/bus_recorder.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "pelk/platform/bstr.h"

namespace pelk::common::testing {
namespace {

// Not a module id and not a window handle: the bus sends no NOTIFY for it.
constexpr int32_t kRecorderId = 0x000F0001;

// One bus subscription per pair, shared by every recorder that records it, so a publication
// reaches each recorder exactly once.
struct Registry {
    std::mutex mutex;
    std::vector<BusRecorder*> recorders;
    std::map<std::pair<std::string, std::string>, int> pairs;
};

Registry& Shared() {
    static Registry* const registry = new Registry();
    return *registry;
}

int32_t OnTopic(const char16_t* topic, const char16_t* /*topic2*/, void* data, intptr_t length) {
    const std::string name = platform::NarrowLowBytes(topic);
    Registry& r = Shared();
    const std::lock_guard lock(r.mutex);
    for (BusRecorder* recorder : r.recorders) {
        if (recorder->Records(name)) {
            recorder->Deliver(name, data, length);
        }
    }
    return 0;
}

}  // namespace

BusRecorder::BusRecorder() {
    Registry& r = Shared();
    const std::lock_guard lock(r.mutex);
    r.recorders.push_back(this);
}

BusRecorder::~BusRecorder() {
    std::vector<std::pair<std::string, std::string>> toRemove;
    {
        Registry& r = Shared();
        const std::lock_guard lock(r.mutex);
        std::erase(r.recorders, this);
        for (const auto& pair : pairs_) {
            if (--r.pairs[pair] == 0) {
                r.pairs.erase(pair);
                toRemove.push_back(pair);
            }
        }
    }
    if (bound()) {
        for (const auto& [topic, key] : toRemove) {
            client_.UnSubscribe(kRecorderId, topic.c_str(), key.c_str());
        }
    }
}

bool BusRecorder::Record(std::string_view topic, std::string_view key) {
    if (!bound()) {
        return false;
    }
    const std::pair<std::string, std::string> pair{std::string(topic), std::string(key)};
    bool first = false;
    {
        Registry& r = Shared();
        const std::lock_guard lock(r.mutex);
        {
            const std::lock_guard own(mutex_);
            if (std::find(pairs_.begin(), pairs_.end(), pair) != pairs_.end()) {
                return true;
            }
            pairs_.push_back(pair);
        }
        first = ++r.pairs[pair] == 1;
    }
    return !first || client_.Subscribe(kRecorderId, pair.first.c_str(), pair.second.c_str(),
                                       &OnTopic) == records::kBusOk;
}

void BusRecorder::Forget(std::string_view topic, std::string_view key) {
    const std::pair<std::string, std::string> pair{std::string(topic), std::string(key)};
    bool last = false;
    {
        Registry& r = Shared();
        const std::lock_guard lock(r.mutex);
        {
            const std::lock_guard own(mutex_);
            const auto it = std::find(pairs_.begin(), pairs_.end(), pair);
            if (it == pairs_.end()) {
                return;
            }
            pairs_.erase(it);
        }
        last = --r.pairs[pair] == 0;
        if (last) {
            r.pairs.erase(pair);
        }
    }
    if (last && bound()) {
        client_.UnSubscribe(kRecorderId, pair.first.c_str(), pair.second.c_str());
    }
}

bool BusRecorder::RecordRows(std::string_view code, size_t ints, size_t refs) {
    {
        const std::lock_guard lock(mutex_);
        shapes_.push_back({std::string(code), ints, refs});
    }
    return Record(code);
}

std::vector<BusRecorder::Row> BusRecorder::Rows(std::string_view topic) const {
    const std::lock_guard lock(mutex_);
    std::vector<Row> out;
    for (const Message& m : messages_) {
        if (m.topic != topic) {
            continue;
        }
        Row row;
        for (const Shape& shape : shapes_) {
            if (shape.topic == topic) {
                row.ints.resize(std::min(shape.ints, m.data.size() / 4));
                if (!row.ints.empty()) {
                    std::memcpy(row.ints.data(), m.data.data(), row.ints.size() * 4);
                }
            }
        }
        row.texts = m.texts;
        out.push_back(std::move(row));
    }
    return out;
}

bool BusRecorder::Records(std::string_view topic) const {
    const std::lock_guard lock(mutex_);
    return std::any_of(pairs_.begin(), pairs_.end(),
                       [&](const auto& pair) { return pair.first == topic; });
}

void BusRecorder::Deliver(std::string_view topic, const void* data, intptr_t length) {
    const auto n = static_cast<size_t>(
        std::clamp<intptr_t>(length, 0, static_cast<intptr_t>(records::kMaxBusData)));
    Message message{std::string(topic), std::vector<uint8_t>(n), {}};
    if (n > 0 && data) {
        std::memcpy(message.data.data(), data, n);
    }
    {
        const std::lock_guard lock(mutex_);
        for (const Shape& shape : shapes_) {
            if (shape.topic != topic) {
                continue;
            }
            const size_t first = (shape.ints * 4 + 7) / 8 * 8;
            for (size_t i = 0; i < shape.refs && first + 8 * (i + 1) <= n; ++i) {
                const char16_t* text = nullptr;
                std::memcpy(&text, message.data.data() + first + 8 * i, sizeof text);
                message.texts.push_back(platform::NarrowLowBytes(text));
            }
        }
        messages_.push_back(std::move(message));
    }
    arrived_.notify_all();
}

std::vector<BusRecorder::Message> BusRecorder::Messages() const {
    const std::lock_guard lock(mutex_);
    return messages_;
}

std::vector<std::vector<uint8_t>> BusRecorder::Received(std::string_view topic) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::vector<uint8_t>> out;
    for (const Message& m : messages_) {
        if (m.topic == topic) {
            out.push_back(m.data);
        }
    }
    return out;
}

size_t BusRecorder::Count(std::string_view topic) const {
    const std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(messages_.begin(), messages_.end(),
                                             [&](const Message& m) { return m.topic == topic; }));
}

bool BusRecorder::WaitFor(std::string_view topic, size_t count,
                          std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] {
        return static_cast<size_t>(
                   std::count_if(messages_.begin(), messages_.end(),
                                 [&](const Message& m) { return m.topic == topic; })) >= count;
    });
}

void BusRecorder::Clear() {
    const std::lock_guard lock(mutex_);
    messages_.clear();
}

int32_t BusRecorder::Publish(std::string_view topic, std::string_view key, const void* data,
                             int32_t length) const {
    if (!bound()) {
        return -1;
    }
    const std::string t(topic);
    const std::string k(key);
    return client_.Send(kRecorderId, t.c_str(), k.c_str(), data, length);
}

}  // namespace pelk::common::testing
