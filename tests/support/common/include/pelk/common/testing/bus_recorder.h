#pragma once
// Records what is published on chosen topics of the real bus (Dispatcher, bound by name), for
// tests of components: subscribe, run the component, then read or wait for the copies.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/dispatcher/client.h"

namespace pelk::common::testing {

class BusRecorder {
public:
    struct Message {
        std::string topic;
        std::vector<uint8_t> data;
        std::vector<std::string> texts;  // the strings of a row record, copied during delivery
    };
    // A row record of `ints` 32-bit integers followed by `refs` string references, as a test
    // reads it.
    struct Row {
        std::vector<int32_t> ints;
        std::vector<std::string> texts;
    };

    BusRecorder();
    ~BusRecorder();
    BusRecorder(const BusRecorder&) = delete;
    BusRecorder& operator=(const BusRecorder&) = delete;

    // Whether the bus library and its entry points were found.
    bool bound() const { return client_.bound(); }

    // Subscribes (topic, key) and keeps a copy of each publication on it.
    bool Record(std::string_view topic, std::string_view key);
    bool Record(std::string_view code) { return Record(code, code); }
    // Stops recording (topic, key); what was recorded stays.
    void Forget(std::string_view topic, std::string_view key);
    void Forget(std::string_view code) { Forget(code, code); }
    // Records a topic of row records: the strings are copied while the record is delivered.
    bool RecordRows(std::string_view code, size_t ints, size_t refs);
    std::vector<Row> Rows(std::string_view topic) const;

    std::vector<Message> Messages() const;
    std::vector<std::vector<uint8_t>> Received(std::string_view topic) const;
    size_t Count(std::string_view topic) const;
    // Waits until at least `count` publications of the topic were recorded.
    bool WaitFor(std::string_view topic, size_t count,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    void Clear();

    // Publishes through the bus under the recorder's identifier.
    int32_t Publish(std::string_view topic, std::string_view key, const void* data,
                    int32_t length) const;
    int32_t Publish(std::string_view code, const void* data, int32_t length) const {
        return Publish(code, code, data, length);
    }

    // Called by the shared topic callback for each publication on a recorded topic.
    void Deliver(std::string_view topic, const void* data, intptr_t length);
    bool Records(std::string_view topic) const;

private:
    pelk::bus::Client client_;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::pair<std::string, std::string>> pairs_;
    struct Shape {
        std::string topic;
        size_t ints;
        size_t refs;
    };
    std::vector<Shape> shapes_;
    std::vector<Message> messages_;
};

}  // namespace pelk::common::testing
