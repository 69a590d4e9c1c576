#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "pelk/common/persister.h"

namespace {

size_t Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
    }
    return n;
}

// The end of the process relies on it: every line queued before Flush is in the file after it,
// while the writer is still open.
TEST(Persister, FlushReturnsWithEveryQueuedLineWritten) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("persister_flush_" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(file);
    {
        pelk::common::Persister writer(file, 5);
        for (int i = 0; i < 2000; ++i) {
            writer.Persist("line " + std::to_string(i) + "\n");
        }
        writer.Flush();
        EXPECT_EQ(Lines(file), 2000u);
    }
    std::filesystem::remove(file);
}

}  // namespace
