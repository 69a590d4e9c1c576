#include "pelk/update/file_finder.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace pelk::update {

namespace fs = std::filesystem;

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpochDifference = 11'644'473'600ULL;

uint64_t FileTimeOf(const timespec& t) {
    return (static_cast<uint64_t>(t.tv_sec) + kEpochDifference) * 10'000'000ULL +
           static_cast<uint64_t>(t.tv_nsec) / 100;
}

// "*.*" takes every name, with or without a dot.
bool Matches(std::string_view mask, const std::string& name) {
    if (mask == "*.*" || mask == "*") {
        return true;
    }
    return fnmatch(std::string(mask).c_str(), name.c_str(), FNM_PERIOD) == 0;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

void StripTrailingSeparators(std::string& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    while (!text.empty()) {
        std::size_t last = text.rfind('\\');
        if (last == std::string::npos) {
            last = text.rfind('/');
        }
        if (last == std::string::npos || last + 1 != text.size()) {
            return;
        }
        text.pop_back();
    }
}

bool TFileFinder::SetRoot(std::string_view root, bool recursive) {
    root_ = std::string(root);
    StripTrailingSeparators(root_);
    if (recursive) {
        CollectFolders(root_);
    }
    folders_.push_back(root_);
    return true;
}

bool TFileFinder::CollectFolders(const std::string& folder) {
    try {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            std::error_code type;
            if (it->symlink_status(type).type() != fs::file_type::directory) {
                continue;
            }
            const std::string child = folder + "/" + it->path().filename().string();
            CollectFolders(child);
            folders_.push_back(child);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TFileFinder::FindFiles(std::string_view mask, bool takeFiles, bool takeFolders) {
    for (const std::string& folder : folders_) {
        if (!folder.empty() && !ScanFolder(folder, mask, takeFiles, takeFolders)) {
            return false;
        }
    }
    return true;
}

bool TFileFinder::ScanFolder(std::string folder, std::string_view mask, bool takeFiles,
                             bool takeFolders) {
    try {
        StripTrailingSeparators(folder);
        std::error_code ec;
        for (fs::directory_iterator it(folder + "/", ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const std::string path = folder + "/" + name;
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0 || !Matches(mask, name)) {
                continue;
            }
            const bool isFolder = S_ISDIR(st.st_mode);
            if (!(isFolder ? takeFolders : (takeFiles && S_ISREG(st.st_mode)))) {
                continue;
            }
            FileEntry entry;
            entry.path = path;
            entry.name = name;
            entry.folder = isFolder;
            entry.attributes = isFolder ? kAttributeDirectory : 0;
            if ((st.st_mode & S_IWUSR) == 0) {
                entry.attributes |= kAttributeReadOnly;
            }
            if (name.starts_with(".")) {
                entry.attributes |= kAttributeHidden;
            }
            if (entry.attributes == 0) {
                entry.attributes = kAttributeNormal;
            }
            entry.creationTime = FileTimeOf(st.st_ctim);
            entry.lastWriteTime = FileTimeOf(st.st_mtim);
            entry.size = static_cast<uint64_t>(st.st_size);
            files_.push_back(std::move(entry));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TFileFinder::ClearFiles() {
    files_.clear();
    return true;
}

bool TFileFinder::ClearFolders() {
    folders_.clear();
    return true;
}

bool TFileFinder::Sort(int key, bool descending) {
    const auto less = [key](const FileEntry& a, const FileEntry& b) {
        switch (key) {
            case 1:
                return Lower(a.path) < Lower(b.path);
            case 2:
                return a.lastWriteTime < b.lastWriteTime;
            default:
                return a.size < b.size;
        }
    };
    if (key < 1 || key > 3) {
        return true;
    }
    if (descending) {
        std::stable_sort(files_.begin(), files_.end(),
                         [&less](const FileEntry& a, const FileEntry& b) { return less(b, a); });
    } else {
        std::stable_sort(files_.begin(), files_.end(), less);
    }
    return true;
}

}  // namespace pelk::update
