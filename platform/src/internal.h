#pragma once
// Helpers shared by the layer's own sources; not part of the public surface.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::internal {

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string ToLowerAscii(std::string_view text);

// Inline: the registry compares names with it on every cached read.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

// Names of the folder's entries that equal name without regard to case, sorted.
std::vector<std::string> EntriesMatchingNoCase(const std::filesystem::path& folder,
                                               std::string_view name);

// The final component of a name that may be a Windows or native path, without a trailing ".dll"
// (any case): "c:\x\Updater.dll" -> "Updater".
std::string LibraryBaseName(std::string_view name);

// What identifies one version of a file on disk.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::filesystem::path& file);
FileStamp StampOfFd(int fd);

// WriteFileAtomic that also gives the stamp of the file it put in place.
bool WriteFileAtomicStamped(const std::filesystem::path& file, std::string_view data, mode_t mode,
                            FileStamp* stamp);

}  // namespace platform::internal
