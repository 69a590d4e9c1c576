#pragma once
// Records the platform's log lines for the life of the object (from any thread), in place of
// stderr. On destruction the lines go to stderr again. Captures do not nest.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/platform/log.h"

namespace pelk::testing {

class LogCapture {
public:
    struct Line {
        platform::LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // How many lines of the level were written.
    size_t count(platform::LogLevel level) const;
    // How many lines of the level contain the fragment.
    size_t count(platform::LogLevel level, std::string_view fragment) const;
    void clear();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace pelk::testing
