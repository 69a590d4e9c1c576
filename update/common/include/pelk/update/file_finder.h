#pragma once
// The folder walk of the module lists: every folder below a root in post-order (sub-folders
// before their parent, the root last), then every entry of those folders that matches a mask.
// Symbolic links are neither followed nor listed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::update {

// File attribute bits as the lists' producers knew them.
inline constexpr uint32_t kAttributeReadOnly = 0x01;
inline constexpr uint32_t kAttributeHidden = 0x02;
inline constexpr uint32_t kAttributeDirectory = 0x10;
inline constexpr uint32_t kAttributeNormal = 0x80;

struct FileEntry {
    std::string path;  // the folder as scanned, without trailing separators, "/" and the name
    std::string name;
    bool folder = false;
    uint32_t attributes = 0;
    uint64_t creationTime = 0;   // 100 ns units since 1601, UTC
    uint64_t lastWriteTime = 0;  // the same
    uint64_t size = 0;
};

// Removes trailing white space, then trailing separators: "\" where the text holds one, else
// "/".
void StripTrailingSeparators(std::string& text);

class TFileFinder {
public:
    TFileFinder() = default;
    virtual ~TFileFinder() = default;

    // Always true; appends the folders below the root (when recursive), then the root itself.
    bool SetRoot(std::string_view root, bool recursive);
    // Scans every listed folder; false when a scan failed (scanning stops there).
    bool FindFiles(std::string_view mask, bool takeFiles, bool takeFolders);

    const std::vector<std::string>& GetFolders() const { return folders_; }
    const std::vector<FileEntry>& GetFiles() const { return files_; }
    bool ClearFiles();
    bool ClearFolders();
    // key 1 path (ASCII case folded), 2 last-write time, 3 size; another key changes nothing.
    bool Sort(int key, bool descending);

private:
    bool CollectFolders(const std::string& folder);
    bool ScanFolder(std::string folder, std::string_view mask, bool takeFiles, bool takeFolders);

    std::string root_;
    std::vector<std::string> folders_;
    std::vector<FileEntry> files_;
};

}  // namespace pelk::update
