#pragma once
// What the fuzz targets of file readers share: a scratch path of their own process for the input
// as a file, a check that stops the run where an invariant fails, and a quiet platform log.
// Header-only; for fuzz targets and their corpus replays.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "pelk/platform/log.h"

namespace pelk::fuzz {

// <temp>/<stem><pid><extension>, the same for the whole run.
inline std::filesystem::path ScratchPath(std::string_view stem, std::string_view extension) {
    return std::filesystem::temp_directory_path() /
           (std::string(stem) + std::to_string(getpid()) + std::string(extension));
}

inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Drops the platform's log lines, which bad input raises by the thousand; once per run.
inline void QuietLog() {
    static const bool quiet = [] {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
}

}  // namespace pelk::fuzz
