#pragma once
// Creates a PELK_ROOT tree for a demo or test installation: the known folders and the registry
// file with the values the programs read.

#include <cstdint>
#include <filesystem>
#include <string>

namespace pelk::seed {

enum class Kind { Test, Demo };

struct Options {
    std::filesystem::path root;  // the folder that stands for "C:\"
    Kind kind = Kind::Test;
    uint16_t serverPort = 0;  // ConvPORT; 0 keeps the kind's default
};

// Creates the folders and writes the registry values of the kind. False (with a message on
// stderr) when the tree cannot be created.
bool SeedInstallation(const Options& options);

}  // namespace pelk::seed
