#pragma once
// A disk that fills up: while alive, no regular file of the process may grow past the given
// size (RLIMIT_FSIZE). A write that crosses it is cut short and the next one fails, as on a
// full disk; the signal the limit raises is ignored so the write just reports its failure.

#include <sys/resource.h>

#include <csignal>

namespace pelk::testing {

class DiskFull {
public:
    explicit DiskFull(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cap = previous_;
        cap.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~DiskFull() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

}  // namespace pelk::testing
