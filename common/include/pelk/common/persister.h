#pragma once
// The trade books' queued file writer: lines are appended to a file by a thread of its own, in
// the order they were queued, at most 501 to a pass before the file is flushed. Destruction
// writes what is still queued, flushes and closes. A file that cannot be opened gives a writer
// that takes lines and writes nothing.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace pelk::common {

class Persister {
public:
    // Opens the file for appending (created when absent, never truncated); pauseMs is the rest
    // between passes while lines keep coming.
    Persister(const std::filesystem::path& file, int16_t pauseMs);
    ~Persister();
    Persister(const Persister&) = delete;
    Persister& operator=(const Persister&) = delete;

    // Queues a copy of the line.
    void Persist(std::string_view line);
    // Returns once every line queued so far is written and synced. The process's end runs it
    // for every writer still open.
    void Flush();
    bool IsOpen() const { return fd_ >= 0; }

private:
    void Run();

    int fd_ = -1;
    int16_t pause_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    size_t writing_ = 0;
    std::deque<std::string> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pelk::common
