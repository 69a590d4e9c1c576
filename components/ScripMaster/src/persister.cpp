/*
 * Appends texts to a file that stays open for the object's lifetime. When the open fails, the
 * descriptor stays negative and later writes do nothing.
 */
#include "persister.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pelk/platform/log.h"

namespace scripmaster {

Persister::Persister(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // The texts for this file are lost; say so once instead of failing silently.
        platform::LogLine(platform::LogLevel::Warn,
                          "Persister: cannot open " + file.string() + ": texts will be lost");
    }
}

Persister::~Persister() {
    if (fd_ >= 0) {
        ::fdatasync(fd_);
        ::close(fd_);
    }
}

void Persister::Write(std::string_view text) {
    while (fd_ >= 0 && !text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // An error other than an interruption drops the rest of the text.
        if (n <= 0) {
            return;
        }
        // A short write is continued: 4 of 10 bytes written leaves 6.
        text.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace scripmaster
