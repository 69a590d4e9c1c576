#pragma once
// Splits the answer of the streaming price connection: the HTTP status and headers, then chunks,
// each holding business messages (a 12-byte header, then one message or a zlib body holding
// several). State is per connection; every length is checked before it is used.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace pelk::pricestream {

constexpr size_t kMwHeaderSize = 12;
constexpr size_t kMaxBusinessMessage = 32767;  // the callback counts with 16 bits
constexpr size_t kMaxChunk = 131072;
constexpr size_t kMaxInflated = 32768;
constexpr size_t kMaxHead = 16384;

class StreamParser {
public:
    enum class Status { Ok, Failed };

    // One application message (or an uncompressed business body) to deliver.
    std::function<void(std::span<const uint8_t>)> onMessage;
    // A trace line (the stream's log texts); may be empty.
    std::function<void(const std::string&)> onLog;
    // Inflated bytes before they are delivered (for the hex dump); may be empty.
    std::function<void(std::span<const uint8_t>)> onInflated;

    // Feeds received bytes. Failed: the connection must be closed (a non-200 status, a
    // malformed chunk size, a chunk or business message outside its limits, the end chunk).
    Status Feed(std::span<const uint8_t> bytes);
    const std::string& failure() const { return failure_; }

private:
    Status Fail(std::string why);
    Status ParseBusiness(std::span<const uint8_t> chunk);
    // Builds a trace line only when someone listens.
    template <typename MakeText>
    void Trace(MakeText make) const {
        if (onLog) {
            onLog(make());
        }
    }

    enum class State { Head, Chunks, Failed };
    State state_ = State::Head;
    std::vector<uint8_t> chunkTail_;
    std::vector<uint8_t> businessTail_;
    std::vector<uint8_t> work_;
    std::vector<uint8_t> inflated_;
    std::string failure_;
};

}  // namespace pelk::pricestream
