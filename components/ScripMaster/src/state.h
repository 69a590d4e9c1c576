#pragma once
// The component-wide state that the parts of the instrument master share: how it publishes,
// logs and notifies, and the few values set by the exports and the requests.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace scripmaster {

// Log types: 2 ordinary lines, 5 the per-record lines (the journal's trace type: written only
// at trace level 5, so that a price record never formats a line nobody reads), 10 entry and
// exit lines.
inline constexpr int32_t kLogInfo = 2;
inline constexpr int32_t kLogRecord = 5;
inline constexpr int32_t kLogTrace = 10;

// Request lists hold at most this many entries; the tick-loss report at most this many bytes.
inline constexpr size_t kMaxEntries = 1000;
inline constexpr size_t kTickLossCapacity = 1024;

class Component {
public:
    using Publisher = int32_t (*)(std::string_view topic, const void* data, int32_t len);
    using Writer = void (*)(int32_t type, std::string_view text);

    static Component& Get();

    // Installed by the handler once the bus and the log are bound (tests install their own).
    void SetPublisher(Publisher publisher);
    void SetWriter(Writer writer, int32_t traceLevel);

    // SendMsg on the topic (topic and key equal); 100 when nothing is bound.
    int32_t Publish(std::string_view topic, const void* data, int32_t length) const;
    bool LogAdmits(int32_t type) const {
        return type <= traceLevel_.load(std::memory_order_relaxed);
    }
    void Log(int32_t type, std::string_view text) const;
    template <typename... Args>
    void Logf(int32_t type, const char* format, Args... args) const;

    // Posts NOTIFY (code, service id) to the window given by GetWindowHandle.
    void PostNotify(int32_t code, int32_t serviceId) const;

    std::atomic<uint32_t> clientWindow{0};
    std::atomic<int32_t> processId{0};
    std::atomic<int32_t> tickerWindowId{0};
    std::atomic<bool> tickerActive{false};
    std::atomic<bool> linkDown{false};

    // Folders read at start-up, and the graph of the price chart.
    std::string StatsFolder() const;
    void SetStatsFolder(std::string folder);
    std::string GraphName() const;
    bool GraphEnded() const;
    void SetGraph(std::string name, bool ended);
    void EndGraph();

private:
    std::atomic<Publisher> publisher_{nullptr};
    std::atomic<Writer> writer_{nullptr};
    mutable std::mutex mutex_;  // guards the texts below
    std::atomic<int32_t> traceLevel_{3};
    std::string statsFolder_;
    std::string graphName_;
    bool graphEnded_ = false;
};

template <typename... Args>
void Component::Logf(int32_t type, const char* format, Args... args) const {
    if (!LogAdmits(type)) {
        return;
    }
    char buffer[1024];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    Log(type, std::string_view(
                  buffer, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1)));
}

}  // namespace scripmaster
