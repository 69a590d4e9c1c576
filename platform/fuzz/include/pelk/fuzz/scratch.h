#pragma once
// What the fuzz targets of file readers share: a scratch path of their own process for the input
// as a file, a check that stops the run where an invariant fails, and a quiet platform log.
// Header-only; for fuzz targets and their corpus replays.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "pelk/platform/log.h"

namespace pelk::fuzz {

// <folder>/<stem><pid><extension>, the same for the whole run. The folder is the memory file
// system where there is one: a run writes the file thousands of times, and a reader that writes
// back syncs it to disk each time.
inline std::filesystem::path ScratchPath(std::string_view stem, std::string_view extension) {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path memory("/dev/shm");
        std::error_code error;
        return std::filesystem::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0
                   ? memory
                   : std::filesystem::temp_directory_path();
    }();
    return folder / (std::string(stem) + std::to_string(getpid()) + std::string(extension));
}

// The input as the whole content of the scratch file.
inline void WriteScratch(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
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
