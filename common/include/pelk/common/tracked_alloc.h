#pragma once
// Tracked allocation, a build option of the layer (PELK_TRACK_ALLOCATIONS, off by default).
// In the tracking build every block allocated through TrackedNew is recorded with the file and
// line of its allocation in the library's LeakRegistry, every release forgets it, and the
// component's UnInitialise reports what is still allocated to the log's leak tracer. In the
// ordinary build TrackedNew is the ordinary allocation and the report does nothing.

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <utility>

#include "pelk/common/log_binding.h"

namespace pelk::common {

#ifdef PELK_TRACK_ALLOCATIONS
inline constexpr bool kTrackAllocations = true;
#else
inline constexpr bool kTrackAllocations = false;
#endif

// Allocates size bytes; throws std::bad_alloc ("bad allocation") when the heap is exhausted.
void* TrackedNew(size_t size, const char* file, int line);

// What the tracking build's operator delete calls before it frees a block.
void ForgetTrackedBlock(const void* block) noexcept;

// Where a call was written, taken at the call site as a default argument (clang 14 with
// libstdc++ 12 has no std::source_location).
struct CallSite {
    constexpr CallSite(const char* f = __builtin_FILE(), int l = __builtin_LINE())
        : file(f), line(l) {}
    const char* file;
    int line;
};

// Constructs a T in a tracked block. Freed with plain delete.
template <typename T, typename... Args>
T* NewTracked(CallSite where, Args&&... args) {
    void* block = TrackedNew(sizeof(T), where.file, where.line);
    try {
        return new (block) T(std::forward<Args>(args)...);
    } catch (...) {
        ::operator delete(block);
        throw;
    }
}

// One per component library; created on first use and never destroyed.
class LeakRegistry {
public:
    static LeakRegistry& Instance();

    void Add(const void* block, const char* file, int32_t line);
    void Remove(const void* block);
    // " %d, memory leaks detected", then " File : %s, Line %d" per live block in address order,
    // written with type 3 and severity 3 through the given WriteLog, else the one bound when the
    // registry was created, else as ERR lines on stderr. Nothing when no block is live. The
    // blocks stay recorded, so a later report lists them again.
    void Report(WriteLogFn* writeLog = nullptr);
    size_t LiveCount() const;

private:
    LeakRegistry();

    struct Site {
        const char* file;
        int32_t line;
    };
    mutable std::mutex mutex_;
    std::map<const void*, Site> blocks_;
    WriteLogFn* writeLog_ = nullptr;
};

}  // namespace pelk::common
