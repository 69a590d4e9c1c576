#pragma once
// A host for the tests and benchmarks of the derivative order and position caches: a private
// PELK_ROOT, the real bus, a window titled "Client", book windows that record the NOTIFYs they
// receive, optionally the instrument master loaded with a seeded universe, and the cache
// library loaded by name and started through its Initialise export.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pelk/dispatcher/client.h"
#include "pelk/gen/masters.h"
#include "pelk/platform/library.h"
#include "pelk/records/framework.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::dcache::testing {

class CacheHost {
public:
    struct Options {
        std::string library;     // "DerivOrderBook"
        std::string initialise;  // "InitialiseDerivOrderBook"
        bool instrumentMaster = false;
        bool clientWindow = true;
        // The journal started at trace level 2 before the cache, so that its lines are kept.
        bool journal = false;
    };
    explicit CacheHost(Options options);
    ~CacheHost();
    CacheHost(const CacheHost&) = delete;
    CacheHost& operator=(const CacheHost&) = delete;

    // Whether the bus, the cache and (when asked for) the instrument master are up.
    bool ready() const { return ready_; }
    uint32_t library() const { return library_; }
    template <typename Fn>
    Fn* Bind(const char* name) const {
        return platform::BindProc<Fn>(library_, name);
    }
    int32_t Call(const char* name) const;

    // Publishes on (topic, topic) under the host's identifier; the cache handles it before this
    // returns.
    int32_t Publish(std::string_view topic, const void* data, int32_t length) const;
    template <typename Rec>
    int32_t Publish(std::string_view topic, const Rec& rec) const {
        return Publish(topic, &rec, static_cast<int32_t>(sizeof rec));
    }
    // Asks for a snapshot as the window `asker` and waits until the cache's callback returned.
    bool Snapshot(std::string_view topic, int32_t asker, const void* request, int32_t length,
                  records::SnapshotRowCallback rows);

    // A window that records each NOTIFY it receives.
    int32_t NewBookWindow();
    void DestroyClientWindow();
    // The (window, first parameter) pairs received so far, after running what is queued.
    std::vector<std::pair<int32_t, uintptr_t>> Notifies();

    // What the journal's files under the host's root hold so far.
    std::string JournalText() const;

    // The seeded universe the instrument master was loaded with.
    const gen::Universe& universe() const { return universe_; }
    // ScripMaster's own answer, for expectations.
    std::string LookupText(const char* name, std::string_view text) const;
    std::string LookupText(const char* name, std::string_view text, int32_t product,
                           int32_t exchange) const;
    int32_t LookupNumber(const char* name, std::string_view text) const;
    // The first instrument of the segment that passes the test.
    const gen::Instrument* FindInstrument(
        gen::Segment segment, const std::function<bool(const gen::Instrument&)>& test) const;

private:
    bool LoadInstrumentMaster();

    Options options_;
    pelk::testing::TempRoot root_;
    bus::Client bus_;
    gen::Universe universe_;
    uint32_t library_ = 0;
    uint32_t scripMaster_ = 0;
    uint32_t client_ = 0;
    uint32_t notifyMessage_ = 0;
    std::vector<uint32_t> books_;
    bool ready_ = false;

    std::mutex mutex_;
    std::vector<std::pair<int32_t, uintptr_t>> notifies_;
};

// Collects the rows a cache hands to one row callback, decoded during the call (the record and
// its strings live only that long). One sink per row type at a time.
template <typename Row>
class RowSink {
public:
    using Decode = std::function<Row(const void* record)>;
    explicit RowSink(Decode decode) : decode_(std::move(decode)) { Current() = this; }
    ~RowSink() { Current() = nullptr; }
    RowSink(const RowSink&) = delete;
    RowSink& operator=(const RowSink&) = delete;

    static void Callback(int32_t asker, void* record) {
        RowSink* sink = Current();
        if (sink == nullptr) {
            return;
        }
        Row row = sink->decode_(record);
        {
            const std::lock_guard lock(sink->mutex_);
            sink->rows_.emplace_back(asker, std::move(row));
        }
        sink->arrived_.notify_all();
    }
    records::SnapshotRowCallback callback() const { return &RowSink::Callback; }

    std::vector<std::pair<int32_t, Row>> Take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(rows_, {});
    }
    size_t size() const {
        const std::lock_guard lock(mutex_);
        return rows_.size();
    }
    bool WaitFor(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, timeout, [&] { return rows_.size() >= count; });
    }

private:
    static RowSink*& Current() {
        static RowSink* current = nullptr;
        return current;
    }

    Decode decode_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::pair<int32_t, Row>> rows_;
};

// A row's text reference as narrow text; empty for none.
std::string Text(const char16_t* text);

}  // namespace pelk::dcache::testing
