/*
 * Puts a sink in the platform's log that appends each line to a mutex-guarded list, which the
 * query methods read. The sink holds its own reference to that list, so a call still running when
 * the capture ends writes to live memory.
 */
#include "pelk/testsupport/log_capture.h"

#include <algorithm>
#include <mutex>

namespace pelk::testing {

// Shared with the sink, which a thread may still be calling while the capture ends.
struct LogCapture::Shared {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : shared_(std::make_shared<Shared>()) {
    platform::SetLogSink([shared = shared_](platform::LogLevel level, std::string_view text) {
        const std::lock_guard lock(shared->mutex);
        shared->lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    platform::SetLogSink({});
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    const std::lock_guard lock(shared_->mutex);
    // Returns a copy, so the caller can walk it while other threads go on logging.
    return shared_->lines;
}

size_t LogCapture::count(platform::LogLevel level) const {
    // An empty fragment is found in every text, so only the level decides. No lock is taken here:
    // the other overload takes it, and the mutex is not recursive.
    return count(level, {});
}

size_t LogCapture::count(platform::LogLevel level, std::string_view fragment) const {
    const std::lock_guard lock(shared_->mutex);
    return static_cast<size_t>(
        std::count_if(shared_->lines.begin(), shared_->lines.end(), [&](const Line& line) {
            return line.level == level && line.text.find(fragment) != std::string::npos;
        }));
}

void LogCapture::clear() {
    const std::lock_guard lock(shared_->mutex);
    shared_->lines.clear();
}

}  // namespace pelk::testing
