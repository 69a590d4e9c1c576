#pragma once
// An appending text-file writer. The direct form writes each text at once; the worker form
// queues texts and writes them on a thread of its own, in batches, and drains the queue when it
// is destroyed. Texts are written exactly as given: no line end or separator is added.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace scripmaster {

class Persister {
public:
    explicit Persister(const std::filesystem::path& file);
    Persister(const std::filesystem::path& file, int16_t intervalMs);
    virtual ~Persister();
    Persister(const Persister&) = delete;
    Persister& operator=(const Persister&) = delete;

    // Worker form: queues a copy of the text.
    void Persist(std::string_view text);
    // Direct form: one write call, at once. The owner never writes from two threads at once.
    void Write(std::string_view text);

    bool IsOpen() const { return fd_ >= 0; }
    const std::filesystem::path& FileName() const { return file_; }

private:
    void Run();
    void WriteAll(std::string_view text);

    std::filesystem::path file_;
    int fd_ = -1;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    bool stopping_ = false;
    int16_t interval_ = 0;
    std::thread worker_;
};

}  // namespace scripmaster
