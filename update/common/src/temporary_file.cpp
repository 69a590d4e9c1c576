#include "temporary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "pelk/platform/eventlog.h"
#include "pelk/platform/files.h"

namespace pelk::update {

namespace fs = std::filesystem;

TemporaryFile::TemporaryFile(fs::path target) : target_(std::move(target)) {}

TemporaryFile::~TemporaryFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!committed_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
}

bool TemporaryFile::Fail(const char* what, const fs::path& file) {
    if (error_.empty()) {
        error_ = std::string(what) + " " + file.string() + ": " + platform::FormatMessage(errno);
    }
    return false;
}

bool TemporaryFile::Open() {
    if (fd_ >= 0) {
        return true;
    }
    std::string pattern =
        (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        return Fail("Unable to create the file", target_);
    }
    fd_ = fd;
    temporary_ = pattern;
    return true;
}

bool TemporaryFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0) {
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail("Unable to write the file", target_);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool TemporaryFile::Finish() {
    if (fd_ < 0) {
        return !temporary_.empty();
    }
    const bool durable =
        fchmod(fd_, static_cast<mode_t>(platform::kOwnerFileMode)) == 0 && fsync(fd_) == 0;
    if (!durable) {
        Fail("Unable to write the file", target_);
    }
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    return durable && (closed || Fail("Unable to write the file", target_));
}

bool TemporaryFile::Commit() {
    if (!Finish()) {
        return false;
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return Fail("Unable to replace the file", target_);
    }
    committed_ = true;
    return true;
}

}  // namespace pelk::update
