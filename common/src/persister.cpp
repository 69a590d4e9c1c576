/*
 * Appends lines to a file from a background thread, so callers of Persist only queue text and do
 * not wait for the disk. Run takes lines off the queue in passes, writes them without holding the
 * lock and signals drained_, which Flush waits on before syncing. mutex_ guards the queue,
 * stopping_ and writing_, while a process-wide mutex guards the set of live writers that an exit
 * hook flushes.
 */
#include "pelk/common/persister.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include <set>

#include "pelk/platform/log.h"
#include "pelk/platform/process.h"

namespace pelk::common {
namespace {

constexpr size_t kLinesPerPass = 501;

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            platform::LogLine(platform::LogLevel::Err,
                              std::string("Persister: write failed: ") + std::strerror(errno));
            return;
        }
        // A write may accept only part of the text: if 60 of 100 bytes went out, the loop goes on
        // with the remaining 40.
        text.remove_prefix(static_cast<size_t>(n));
    }
}

// The writers open in the process: the end of the process flushes them before it exits.
std::mutex& LiveMutex() {
    static std::mutex m;
    return m;
}
std::set<Persister*>& Live() {
    static std::set<Persister*> live;
    return live;
}

void Enrol(Persister* writer) {
    // The static initialiser runs once, so the first writer adds the exit hook and later ones only
    // join the set.
    static const bool registered = [] {
        platform::AddExitFlush([] {
            const std::lock_guard lock(LiveMutex());
            for (Persister* p : Live()) {
                p->Flush();
            }
        });
        return true;
    }();
    (void)registered;
    const std::lock_guard lock(LiveMutex());
    Live().insert(writer);
}

}  // namespace

Persister::Persister(const std::filesystem::path& file, int16_t pauseMs) : pause_(pauseMs) {
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        platform::LogLine(
            platform::LogLevel::Err,
            "Persister: " + file.string() + " cannot be opened: " + std::strerror(errno));
    }
    worker_ = std::thread([this] { Run(); });
    Enrol(this);
}

Persister::~Persister() {
    {
        // The exit hook flushes under this same mutex, so once the entry is erased the hook cannot
        // touch a writer being destroyed.
        const std::lock_guard lock(LiveMutex());
        Live().erase(this);
    }
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    if (fd_ >= 0) {
        ::fsync(fd_);
        ::close(fd_);
    }
}

void Persister::Flush() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return (queue_.empty() && writing_ == 0) || stopping_; });
    if (fd_ >= 0) {
        ::fdatasync(fd_);
    }
}

void Persister::Persist(std::string_view line) {
    {
        const std::lock_guard lock(mutex_);
        // The text is copied, so the caller's buffer may go at once. No line end is added here or
        // in Run, so the line must bring its own.
        queue_.emplace_back(line);
    }
    wake_.notify_one();
}

void Persister::Run() {
    std::vector<std::string> pass;
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // While lines keep coming a pass takes 501 of them; at the end it takes all that
            // remain.
            const size_t take = stopping_ ? queue_.size() : std::min(queue_.size(), kLinesPerPass);
            for (size_t i = 0; i < take; ++i) {
                pass.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
            last = stopping_ && queue_.empty();
            // Set under the same lock that empties the queue, so Flush never takes an empty queue
            // for finished work while a pass is still being written.
            writing_ = pass.size();
        }
        // Without an open file the pass is dropped, which keeps the queue from growing and lets
        // Flush return.
        if (fd_ >= 0) {
            for (const std::string& line : pass) {
                WriteAll(fd_, line);
            }
            if (pass.size() >= kLinesPerPass) {
                ::fdatasync(fd_);
            }
        }
        pass.clear();
        {
            const std::lock_guard lock(mutex_);
            writing_ = 0;
        }
        drained_.notify_all();
        if (last) {
            return;
        }
        if (pause_ > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause_));
        }
    }
}

}  // namespace pelk::common
