#pragma once
// Zip archives for tests, written with minizip: plain, damaged and hostile ones.

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace pelk::update::testing {

struct ZipEntry {
    std::string name;     // stored as given: "a/b.dat", "dir/", "../x", "/abs"
    std::string content;  // ignored for folder entries
    std::tm stamp{};  // local date and time stored with the entry; zero means 2024-03-12 09:30:10
};

// Writes the archive; false when minizip refuses.
bool WriteZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries);

// An archive of one entry of that many MiB of zeros, about 1 KB of archive per MiB: the shape
// of a decompression bomb. Its declared size and checksum are true.
bool WriteInflatingZip(const std::filesystem::path& archive, const std::string& name,
                       unsigned inflatedMiB);

// The archive's bytes with one byte of the first entry's compressed data flipped, so that its
// checksum (or its inflation) fails while the archive still opens.
std::string DamageFirstEntry(const std::string& archiveBytes);

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

// Every regular file below the folder, as paths relative to it, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder);

}  // namespace pelk::update::testing
