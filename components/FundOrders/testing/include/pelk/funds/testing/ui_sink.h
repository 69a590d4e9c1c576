#pragma once
// Records what FundOrders publishes for the main program: each record on a UI topic copied
// during its delivery into its integers and texts (the strings are the sender's and live only
// for the call), in the order of publication across all topics.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::funds::testing {

struct UiRow {
    std::string topic;
    std::vector<int32_t> ints;
    std::vector<std::string> texts;  // a null reference reads as "<null>"
};

class UiSink {
public:
    // Subscribes every topic the component publishes for the windows.
    UiSink();
    ~UiSink();
    UiSink(const UiSink&) = delete;
    UiSink& operator=(const UiSink&) = delete;

    std::vector<UiRow> Rows() const;
    std::vector<UiRow> Rows(std::string_view topic) const;
    size_t Count(std::string_view topic) const;
    bool WaitFor(std::string_view topic, size_t n,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    void Clear();
};

}  // namespace pelk::funds::testing
