// seed-registry [--test|--demo] --root DIR [--port N]
// Creates a test or demo installation below DIR: the known folders and registry.reg.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pelk/seed/seed.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: seed-registry [--test|--demo] --root DIR [--port N]\n");
    return 2;
}

// Accepts a decimal number only when the whole text is used up: "5555" passes, while "", "5555x"
// and "65536" fail. 0 is refused too, because in Options it means the default port. On failure
// *port keeps its value.
bool ParsePort(const char* text, uint16_t* port) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old error would be taken for a
    // bad port.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > 65535) {
        return false;
    }
    *port = static_cast<uint16_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    pelk::seed::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--test") {
            options.kind = pelk::seed::Kind::Test;
        } else if (arg == "--demo") {
            options.kind = pelk::seed::Kind::Demo;
        } else if (arg == "--root" && i + 1 < argc) {
            options.root = argv[++i];
        } else if (arg == "--port" && i + 1 < argc) {
            if (!ParsePort(argv[++i], &options.serverPort)) {
                std::fprintf(stderr, "seed-registry: the port must be a number from 1 to 65535\n");
                return 2;
            }
        } else {
            return Usage();
        }
    }
    if (options.root.empty()) {
        return Usage();
    }
    // Exit code 1 means that seeding failed; 2 is kept for a bad command line.
    return pelk::seed::SeedInstallation(options) ? 0 : 1;
}
