#pragma once
// Creates a PELK_ROOT tree for a demo or test installation: the known folders and the registry
// file with the values the programs read.

#include <cstdint>
#include <filesystem>
#include <string>

namespace pelk::seed {

enum class Kind { Test, Demo };

// The trading server's port when none is given (the demo simulator listens there).
constexpr uint16_t kDefaultServerPort = 47100;

struct Options {
    std::filesystem::path root;  // the folder that stands for "C:\"
    Kind kind = Kind::Test;
    uint16_t serverPort = 0;  // ConvPORT; 0 keeps the kind's default
};

// Creates the folders and writes the registry values of the kind into <root>/registry.reg
// (values already there and not part of the seed are kept). False (with a message on stderr)
// when the tree cannot be created or the registry file not written.
bool SeedInstallation(const Options& options);

}  // namespace pelk::seed
