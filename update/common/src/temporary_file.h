#pragma once
// A file written under a temporary name beside its target and renamed over it only when
// complete; an uncommitted file is removed when the object goes.

#include <cstddef>
#include <filesystem>
#include <string>

namespace pelk::update {

class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the temporary file (".<name>.XXXXXX" in the target's folder). False, with
    // error() set, when it cannot be created.
    bool Open();
    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    bool Write(const void* data, std::size_t size);
    // Makes the content durable and closes it (for its owner alone); the file keeps its temporary
    // name.
    bool Finish();
    // Finishes when still open, then renames the file over the target.
    bool Commit();

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    // "<what failed> <file>: <reason>" of the first failure.
    const std::string& Error() const { return error_; }

private:
    bool Fail(const char* what, const std::filesystem::path& file);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
};

}  // namespace pelk::update
