#pragma once
// An appending text-file writer: each text is written at once, exactly as given; no line end or
// separator is added.

#include <filesystem>
#include <string_view>

namespace scripmaster {

class Persister {
public:
    explicit Persister(const std::filesystem::path& file);
    ~Persister();
    Persister(const Persister&) = delete;
    Persister& operator=(const Persister&) = delete;

    // One write call, at once. The owner never writes from two threads at once.
    void Write(std::string_view text);

private:
    int fd_ = -1;
};

}  // namespace scripmaster
