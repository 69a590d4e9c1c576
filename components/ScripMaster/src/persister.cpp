#include "persister.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pelk/platform/log.h"

namespace scripmaster {

Persister::Persister(const std::filesystem::path& file) : file_(file) {
    fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // The texts for this file are lost; say so once instead of failing silently.
        platform::LogLine(platform::LogLevel::Warn,
                          "Persister: cannot open " + file_.string() + ": texts will be lost");
    }
}

Persister::Persister(const std::filesystem::path& file, int16_t intervalMs) : Persister(file) {
    interval_ = intervalMs;
    worker_ = std::thread([this] { Run(); });
}

Persister::~Persister() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    if (fd_ >= 0) {
        ::fdatasync(fd_);
        ::close(fd_);
    }
}

void Persister::Persist(std::string_view text) {
    std::lock_guard lock(lock_);
    queue_.emplace_back(text);
}

void Persister::Write(std::string_view text) {
    WriteAll(text);
}

void Persister::WriteAll(std::string_view text) {
    while (fd_ >= 0 && !text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
}

// Writes the queue in batches of at most limit + 1 texts, flushing after a full batch, and
// pauses between batches; once stopping, it drains everything without pausing.
void Persister::Run() {
    size_t limit = 500;
    std::unique_lock lock(lock_);
    for (;;) {
        size_t counter = 0;
        while (!queue_.empty()) {
            WriteAll(queue_.front());
            queue_.pop_front();
            if (counter >= limit) {
                if (fd_ >= 0) {
                    ::fdatasync(fd_);
                }
                break;
            }
            ++counter;
        }
        if (stopping_) {
            if (queue_.empty()) {
                return;
            }
            limit = queue_.size() + 1;
            continue;
        }
        wake_.wait_for(lock, std::chrono::milliseconds(interval_), [this] { return stopping_; });
    }
}

}  // namespace scripmaster
