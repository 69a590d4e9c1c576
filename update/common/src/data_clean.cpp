#include "pelk/update/data_clean.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "pelk/platform/files.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/paths.h"
#include "pelk/update/registry_readers.h"

namespace pelk::update {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> g_aborted{false};

constexpr std::string_view kAllFiles = "*.*";
constexpr std::string_view kDefaultDataFolder = "C:\\Corvane\\Pelk\\Data\\";

int CheckNativePath(const fs::path& path) {
    if (path.filename().string().find_first_of("*?") != std::string::npos) {
        return -1;
    }
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    }
    if (S_ISREG(info.st_mode)) {
        return 1;
    }
    return S_ISDIR(info.st_mode) ? 2 : -1;
}

void DeleteOneFile(const fs::path& file) {
    if (!CanDelete(file)) {
        g_aborted = true;
        return;
    }
    std::error_code ec;
    fs::remove(file, ec);  // a file that cannot be deleted is passed over
}

// Every entry of the folder whose name matches the pattern (all of them for an empty one):
// regular files are deleted, folders walked; links and other entries are left alone.
// A delete acts only in a folder inside PELK_ROOT that is not "/", $HOME or the root itself.
void DeleteMatching(const fs::path& folder, std::string_view pattern) {
    if (!platform::IsDeletableFolder(folder)) {
        return;
    }
    std::error_code ec;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        if (!pattern.empty() && !platform::WildcardMatch(pattern, entry.filename().string())) {
            continue;
        }
        const fs::file_status status = fs::symlink_status(entry, ec);
        if (fs::is_regular_file(status)) {
            DeleteOneFile(entry);
        } else if (fs::is_directory(status)) {
            DeleteMatching(entry, {});
        }
    }
}

}  // namespace

void FileClean() {
    std::string folder;
    uint32_t size = 0;
    if (GetUCharKeyData(kMasterDownloadKey, "LOCALFILEPATH", folder, size) != 0) {
        folder = kDefaultDataFolder;
    }
    if (folder.back() != '\\' && folder.back() != '/') {
        folder += '\\';
    }
    DoDelete(folder + std::string(kAllFiles));
}

void DoDelete(std::string_view path) {
    const fs::path mapped = platform::MapPath(path);
    if (mapped.empty()) {
        return;
    }
    const int kind = CheckNativePath(mapped);
    if (kind == 1) {
        if (platform::IsDeletableFolder(mapped.parent_path())) {
            DeleteOneFile(mapped);
        }
    } else if (kind == 2) {
        DeleteMatching(mapped, {});
    } else if (mapped.filename().string() == kAllFiles) {
        DeleteMatching(mapped.parent_path(), {});
    } else {
        // Not there: every entry whose name begins with the last part of the path.
        DeleteMatching(mapped.parent_path(), mapped.filename().string() + std::string(kAllFiles));
    }
}

int CheckPath(std::string_view path) {
    const fs::path mapped = platform::MapPath(path);
    return mapped.empty() ? -1 : CheckNativePath(mapped);
}

bool CanDelete(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec || !fs::exists(status)) {
        return false;
    }
    if (!platform::IsReadOnlyFile(file)) {
        return true;
    }
    const std::string text = file.filename().string() + " is read olny. Do you want delete it?";
    switch (platform::MessageBox(0, text, "Warning",
                                 platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
        case platform::IDYES:
            fs::permissions(file, fs::perms::owner_write, fs::perm_options::add, ec);
            return !ec;
        case platform::IDCANCEL:
            g_aborted = true;
            return false;
        default:
            return false;
    }
}

bool DeleteAborted() {
    return g_aborted;
}

}  // namespace pelk::update
