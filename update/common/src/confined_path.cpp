#include "pelk/update/confined_path.h"

#include <system_error>

#include "pelk/platform/paths.h"

namespace pelk::update {

namespace fs = std::filesystem;

namespace {

// The canonical form of what exists of the path, without a trailing separator.
fs::path Resolved(const fs::path& path, std::error_code& ec) {
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (!resolved.empty() && !resolved.has_filename()) {
        resolved = resolved.parent_path();
    }
    return resolved;
}

}  // namespace

bool IsWithinFolder(const fs::path& folder, const fs::path& target, bool allowSame) {
    std::error_code ec;
    const fs::path base = Resolved(folder, ec);
    if (ec || base.empty()) {
        return false;
    }
    const fs::path inner = Resolved(target, ec);
    if (ec) {
        return false;
    }
    const fs::path relative = inner.lexically_relative(base);
    if (relative.empty()) {
        return false;
    }
    if (relative == ".") {
        return allowSame;
    }
    return *relative.begin() != "..";
}

std::optional<fs::path> RelativeEntryPath(std::string_view name, bool& isFolder) {
    isFolder = false;
    if (name.empty() || name.front() == '/' || name.front() == '\\') {
        return std::nullopt;
    }
    if (name.back() == '/' || name.back() == '\\') {
        isFolder = true;
        name.remove_suffix(1);
    }
    fs::path relative;
    while (true) {
        const auto cut = name.find_first_of("/\\");
        const std::string_view part = name.substr(0, cut);
        // IsPlainFileName refuses "", ".", "..", drives (":") and control characters.
        if (!platform::IsPlainFileName(part)) {
            return std::nullopt;
        }
        relative /= std::string(part);
        if (cut == std::string_view::npos) {
            break;
        }
        name.remove_prefix(cut + 1);
    }
    return relative;
}

std::string JoinInstallPath(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    const std::size_t start = path.size();
    path.append(relative);
    if (folder.starts_with("/")) {
        for (std::size_t i = start; i < path.size(); ++i) {
            if (path[i] == '\\') {
                path[i] = '/';
            }
        }
    }
    return path;
}

}  // namespace pelk::update
