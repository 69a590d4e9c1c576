#pragma once
// A private installation for a fuzz target that loads the system's libraries by name: its own
// PELK_ROOT (an empty registry, its own logs and data folder), removed at exit, and message
// boxes answered with their default button at once, and the platform's own log lines (which
// bad input raises by the thousand) dropped. The folder of stand-in libraries comes
// first in PELK_LIBDIR, so that a library that would reach the network from what the input
// holds (ScripFiles' downloads) is found empty there and the component takes its failure road.
// Header-only; for fuzz targets and their corpus replays.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "pelk/platform/log.h"
#include "pelk/platform/msgbox.h"

namespace pelk::fuzz {

class Sandbox {
public:
    Sandbox() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelk-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("pelk fuzz sandbox");
            std::abort();
        }
        root_ = pattern;
        setenv("PELK_ROOT", root_.c_str(), 1);
        unsetenv("PELK_REGISTRY");
        const char* libdir = std::getenv("PELK_LIBDIR");
        std::string search = PELK_FUZZ_STUB_DIR;
        if (libdir != nullptr && *libdir != '\0') {
            search += std::string(":") + libdir;
        }
        setenv("PELK_LIBDIR", search.c_str(), 1);
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        platform::SetMessageBoxHook(
            [](const platform::MessageBoxRequest& r) { return platform::DefaultButton(r.flags); });
    }
    ~Sandbox() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

}  // namespace pelk::fuzz
