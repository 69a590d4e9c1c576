#pragma once
// What every generator family is given: where to write, how big, and the seed that makes the
// data repeatable (pelksim draws the same universe from the same seed).

#include <cstdint>
#include <filesystem>

namespace pelk::gen {

enum class Size { Small, Day, Bench150k };

struct Options {
    std::filesystem::path dataFolder;  // master files and downloads (LOCALFILEPATH)
    std::filesystem::path cfgFolder;   // configuration files (File_CFG)
    uint64_t seed = 1;
    Size size = Size::Small;
    int32_t sessionDate = 0;  // yyyymmdd; 0 means today
};

// The family of generated files, each written by one function of its own header.
using Family = bool (*)(const Options&);

}  // namespace pelk::gen
