// The zip unpacker on arbitrary archive bytes, under small bounds: whatever the archive holds,
// every file it leaves lies inside the target folder, no file is larger than an entry may be
// and all of them together stay within the archive's bound.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pelk/fuzz/scratch.h"
#include "pelk/update/zip_unpacker.h"

namespace fs = std::filesystem;

namespace {

constexpr pelk::update::ArchiveLimits kLimits{256 * 1024, 1024 * 1024, 200, 64 * 1024};

using pelk::fuzz::Require;

const fs::path& Work() {
    static const fs::path work = pelk::fuzz::ScratchPath("pelk_zip_fuzz_", "");
    return work;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path archive = Work() / "in.zip";
    const fs::path folder = Work() / "box" / "out";
    std::error_code ec;
    fs::remove_all(Work(), ec);
    fs::create_directories(folder);
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        pelk::update::CZipUnpackerBase unpacker(kLimits);
        if (unpacker.Open(archive)) {
            (void)unpacker.ExtractAll(true, true, folder);
            unpacker.Close();
        }
    }
    // Nothing beside the target folder, nothing but files and folders inside it.
    for (const auto& entry : fs::directory_iterator(Work() / "box")) {
        Require(entry.path() == folder);
    }
    uint64_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        Require(!entry.is_symlink());
        if (entry.is_regular_file()) {
            Require(entry.file_size() <= kLimits.maxEntryBytes);
            total += entry.file_size();
        }
    }
    Require(total <= kLimits.maxTotalBytes);
    fs::remove_all(Work(), ec);
    return 0;
}
