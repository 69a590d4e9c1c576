#include "pelk/common/tracked_alloc.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelk/platform/library.h"
#include "pelk/platform/log.h"

namespace pelk::common {
namespace {

// Set while this thread changes or reads the registry: the releases of the registry's own map
// nodes pass through the same operator delete and must not reach back into it.
thread_local bool tInsideRegistry = false;

class InsideRegistry {
public:
    InsideRegistry() : was_(tInsideRegistry) { tInsideRegistry = true; }
    ~InsideRegistry() { tInsideRegistry = was_; }
    InsideRegistry(const InsideRegistry&) = delete;
    InsideRegistry& operator=(const InsideRegistry&) = delete;

private:
    bool was_;
};

}  // namespace

#ifdef PELK_TRACK_ALLOCATIONS
// Defined beside the replaced operators: referring to it pulls them into every library that
// uses the registry, even when a runtime linked earlier (a sanitizer's) defines them too.
void TrackedOperatorsLinked();
#endif

void* TrackedNew(size_t size, const char* file, int line) {
    if constexpr (!kTrackAllocations) {
        (void)file;
        (void)line;
        return ::operator new(size);
    }
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        throw std::bad_alloc();
    }
    LeakRegistry::Instance().Add(block, file, line);
    return block;
}

void ForgetTrackedBlock(const void* block) noexcept {
    // The registry's own construction and map changes release blocks too.
    if (!tInsideRegistry) {
        LeakRegistry::Instance().Remove(block);
    }
}

LeakRegistry& LeakRegistry::Instance() {
    // The registry is not recorded in itself and lives as long as the process.
    static LeakRegistry* const registry = [] {
#ifdef PELK_TRACK_ALLOCATIONS
        TrackedOperatorsLinked();
#endif
        const InsideRegistry inside;
        return new LeakRegistry();
    }();
    return *registry;
}

LeakRegistry::LeakRegistry() {
    const uint32_t journal = platform::LoadLibrary("EventJournal.dll");
    if (journal != 0) {
        writeLog_ = platform::BindProc<WriteLogFn>(journal, "WriteLog");
    }
}

void LeakRegistry::Add(const void* block, const char* file, int32_t line) {
    if (tInsideRegistry) {
        return;
    }
    const InsideRegistry inside;
    const std::lock_guard lock(mutex_);
    blocks_[block] = Site{file, line};
}

void LeakRegistry::Remove(const void* block) {
    if (tInsideRegistry) {
        return;
    }
    const InsideRegistry inside;
    const std::lock_guard lock(mutex_);
    blocks_.erase(block);
}

size_t LeakRegistry::LiveCount() const {
    const InsideRegistry inside;
    const std::lock_guard lock(mutex_);
    return blocks_.size();
}

void LeakRegistry::Report(WriteLogFn* writeLog) {
    const InsideRegistry inside;
    std::vector<std::string> lines;
    {
        const std::lock_guard lock(mutex_);
        if (blocks_.empty()) {
            return;
        }
        char text[512];
        std::snprintf(text, sizeof text, " %d, memory leaks detected",
                      static_cast<int>(blocks_.size()));
        lines.emplace_back(text);
        for (const auto& [block, site] : blocks_) {
            std::snprintf(text, sizeof text, " File : %s, Line %d", site.file ? site.file : "",
                          site.line);
            lines.emplace_back(text);
        }
    }
    WriteLogFn* const write = writeLog ? writeLog : writeLog_;
    for (const std::string& line : lines) {
        if (write) {
            write(3, kLogErr, line.c_str());
        } else {
            platform::LogLine(platform::LogLevel::Err, line);
        }
    }
}

}  // namespace pelk::common
